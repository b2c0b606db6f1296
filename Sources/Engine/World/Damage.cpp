/*
 * Deals damage to one victim or to the bodies near a blast, and turns it into events. Both CEntity
 * calls end in the victim's ReceiveDamage and log the hit afterwards when the world asks for it.
 * For a blast, the distance from the centre to the victim's box scales the amount. A live entity
 * lowers its health, sends itself an EDamage and, on the hit that takes it from above zero to zero
 * or less, an EDeath.
 */
#include <Engine/Entities/Entity.h>
#include <Engine/World/Damage.h>
#include <Engine/World/World.h>

#include <new>

const CEntityPropertyEnumValue DamageType_values[] = {
    {DMT_NONE, "None"},
    {DMT_EXPLOSION, "Explosion"},
    {DMT_PROJECTILE, "Projectile"},
    {DMT_CLOSERANGE, "Close range"},
    {DMT_BULLET, "Bullet"},
    {DMT_DROWNING, "Drowning"},
    {DMT_IMPACT, "Impact"},
    {DMT_SQUASHING, "Squashing"},
    {DMT_BURNING, "Burning"},
    {DMT_ACID, "Acid"},
    {DMT_TELEFRAG, "Telefrag"},
    {DMT_FREEZING, "Freezing"},
    {DMT_CANNONBALL, "Cannon ball"},
    {DMT_NUKE, "Nuke"},
    {DMT_SPIKES, "Spikes"},
    {DMT_ABYSS, "Abyss"},
    {DMT_HEAT, "Heat"},
    {DMT_DAMAGER, "Damager"},
    {DMT_CHAINSAW, "Chainsaw"},
};
// The count comes from the array itself, so a new row above needs no change here.
const CEntityPropertyEnumType DamageType_enum = {
    DamageType_values, (INDEX)(sizeof(DamageType_values) / sizeof(DamageType_values[0]))};

const char *DamageTypeName(DamageType dmtType) {
  const char *strName = DamageType_enum.NameForValue(dmtType);
  return strName != nullptr ? strName : "";
}

EDamage::EDamage() : CEntityEvent(EVENTCODE_EDamage) {}
// Gives a new heap object, or null when memory runs out, as the nothrow form does not throw.
CEntityEvent *EDamage::MakeCopy() {
  return new (std::nothrow) EDamage(*this);
}
EDeath::EDeath() : CEntityEvent(EVENTCODE_EDeath) {}
CEntityEvent *EDeath::MakeCopy() {
  return new (std::nothrow) EDeath(*this);
}

// Damage falls in a straight line between the two ranges: amount 100, hot spot 2, fall-off 10 and
// distance 4 give 100 * (10 - 4) / (10 - 2) = 75. With a fall-off no larger than the hot spot, the
// early returns settle the result before the division could meet a zero.
FLOAT RangeDamageAmount(FLOAT fAmount, FLOAT fDistance, FLOAT fHotSpotRange, FLOAT fFallOffRange) {
  if (fDistance <= fHotSpotRange) return fAmount;
  if (fDistance >= fFallOffRange) return 0.0f;
  return fAmount * (fFallOffRange - fDistance) / (fFallOffRange - fHotSpotRange);
}

// Clamping each coordinate gives the nearest point: from (5, 0, 0) to a box spanning -1 to 1 it is
// (1, 0, 0), at distance 4. A point inside, or an empty box, gives distance 0 and the point
// itself.
FLOAT DistanceToBox(const FLOAT3D &vPoint, const FLOATaabbox3D &box, FLOAT3D &vNearest) {
  vNearest = vPoint;
  if (box.IsEmpty()) return 0.0f;
  for (int i = 0; i < 3; i++)
    vNearest[i] = Clamp(vPoint[i], box.minvect[i], box.maxvect[i]);
  return (vNearest - vPoint).Length();
}

void CEntity::InflictDirectDamage(CEntity *penToDamage, CEntity *penInflictor, DamageType dmtType,
                                  FLOAT fDamageAmmount, const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (penToDamage == nullptr || penToDamage->IsDestroyed()) return;
  // The victim may destroy itself or the inflictor; both stay valid objects until the call ends.
  CEntityPointer penVictim(penToDamage);
  CEntityPointer penKeepInflictor(penInflictor);
  penToDamage->ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
  if (CWorld *pwo = penToDamage->GetWorld(); pwo != nullptr && pwo->wo_bLogDamage) {
    pwo->LogDamage(*penToDamage, penInflictor, dmtType, fDamageAmmount);
  }
}

void CEntity::InflictRangeDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                 const FLOAT3D &vCenter, FLOAT fHotSpotRange, FLOAT fFallOffRange) {
  CWorld *pwo =
      en_pwoWorld != nullptr ? en_pwoWorld : (penInflictor != nullptr ? penInflictor->en_pwoWorld : nullptr);
  if (pwo == nullptr) return;
  // A fall-off range below the hot spot must not shrink the search, since the hot spot still deals
  // full damage.
  const FLOAT fReach = Max(fHotSpotRange, fFallOffRange);
  std::vector<CEntity *> apenInRange;
  pwo->FindEntitiesInSphere(vCenter, fReach, apenInRange);
  // Victims are chosen before any is hurt: what the damage spawns or moves does not change who is hit. A
  // blast reaches bodies, the live entities that take part in collision; holders, animators and effects,
  // which collide with nothing, are out of its reach, and so are fields, volumes that bodies pass.
  std::vector<CEntityPointer> apenVictims;
  for (CEntity *pen : apenInRange) {
    if (dynamic_cast<CLiveEntity *>(pen) != nullptr && pen->GetCollisionFlags() != 0 &&
        pen->GetRenderType() != RT_FIELDBRUSH)
      apenVictims.emplace_back(pen);
  }
  CEntityPointer penKeepInflictor(penInflictor);
  for (const CEntityPointer &penVictim : apenVictims) {
    // Damage to an earlier victim may have destroyed this one.
    if (penVictim->IsDestroyed()) continue;
    FLOATaabbox3D boxVictim = penVictim->GetBoundingBox();
    // Adding the position keeps the box from being empty, which would count as distance 0 and
    // bring full damage at any range.
    boxVictim |= penVictim->GetPlacement().pl_PositionVector;
    FLOAT3D vHitPoint;
    const FLOAT fDistance = DistanceToBox(vCenter, boxVictim, vHitPoint);
    const FLOAT fAmount = RangeDamageAmount(fDamageAmmount, fDistance, fHotSpotRange, fFallOffRange);
    if (fAmount == 0.0f) continue;
    // Away from the blast; straight up for a victim whose position is the centre itself.
    FLOAT3D vDirection = penVictim->GetPlacement().pl_PositionVector - vCenter;
    vDirection.SafeNormalize();
    if (vDirection.Length() == 0.0f) vDirection = FLOAT3D(0.0f, 1.0f, 0.0f);
    penVictim->ReceiveDamage(penInflictor, dmtType, fAmount, vHitPoint, vDirection);
    if (pwo->wo_bLogDamage) pwo->LogDamage(*penVictim, penInflictor, dmtType, fAmount);
  }
}

void CLiveEntity::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (IsDestroyed()) return;
  // Read before the subtraction, so that a body already dead does not die again: 30 health less 50
  // sends EDeath at -20, and the next hit sends EDamage alone.
  const bool bWasAlive = en_fHealth > 0.0f;
  en_fHealth -= fDamageAmmount;

  EDamage eDamage;
  eDamage.penInflictor = penInflictor;
  eDamage.dmtType = dmtType;
  eDamage.fAmount = fDamageAmmount;
  eDamage.vHitPoint = vHitPoint;
  eDamage.vDirection = vDirection;
  SendEvent(eDamage);
  if (bWasAlive && en_fHealth <= 0.0f) {
    EDeath eDeath;
    eDeath.eLastDamage = eDamage;
    SendEvent(eDeath);
  }
}
