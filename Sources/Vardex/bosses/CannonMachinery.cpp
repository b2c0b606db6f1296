/*
 * Gives wooden cannons their shared behaviour, from finding a player to bursting apart. A player
 * in the line of fire is aimed at, which yields a barrel pitch and records an aim point; the pitch
 * becomes a turning speed and a time, the angles advance by tick and are smoothed when drawn, and
 * the ball is then thrown at the recorded point. On death the kill is credited before the cannon
 * bursts. The free functions keep no state of their own between shots: angles, speeds and aim
 * point belong to the caller, who passes them in by reference. The wait handlers at the end route
 * events between a cannon's states.
 */
#include "bosses/CannonMachinery.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/TargetEvents.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/CannonBall.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

namespace CannonMachinery {

namespace {

// The barrel aims this much above the straight line, and this much more beyond the close range once the
// angle alone reaches the range's maximum.
constexpr ANGLE PitchMargin = 5.0f;
constexpr ANGLE FarExtraPitch = 10.0f;
// A player below the cannon is fired at nearly level.
constexpr ANGLE BelowPitch = 5.0f;
constexpr ANGLE ClampLow = 1.0f;
// The shot's height above the player's aim spot, in the ballistic solution.
constexpr FLOAT ShotHeightBelowAim = 2.0f;
// The framework fields a cannon stands by: it never moves, is never wounded and bursts into four pieces.
constexpr FLOAT StopDistance = 100.0f;
constexpr FLOAT BlowUpAmount = 100.0f;
constexpr INDEX BodyParts = 4;
constexpr FLOAT CannonDensity = 2000.0f;
// The debris burst: spread, upward speed, and a random share of the cannon's upward kick.
constexpr FLOAT DebrisSpread = 5.0f;
constexpr FLOAT DebrisUpSpeed = 2.0f;
constexpr FLOAT UpKickSpread = 10.0f;
constexpr FLOAT PushSoftening = 0.75f;
constexpr COLOR DebrisColor = 0xFFFFFF00UL;
constexpr COLOR EffectColor = 0xFFFFFFFFUL;
// Lengths below this count as zero, so that nothing is divided by them.
constexpr FLOAT TinyLength = 0.000001f;

// The fallback is returned as it is, so it has to be a unit vector already: WantedPitch takes
// angles from the result.
FLOAT3D NormalizedOr(const FLOAT3D &v, const FLOAT3D &vFallback) {
  return v.Length() < TinyLength ? vFallback : FLOAT3D(v).SafeNormalize();
}

} // namespace

void CCannonBody::SetDefaultProperties() {
  m_fHealth = 100.0f;
  m_fFiringRangeClose = 50.0f;
  m_fFiringRangeFar = 150.0f;
  m_fCannonSize = 2.0f;
  m_fMaxPitch = 20.0f;
  m_fViewAngle = 2.5f;
  m_bActive = TRUE;
  m_aBarrelRotateSpeed = ANGLE3D(0, 0, 0);
  m_fEnemyDistance = 0.0f;
  m_fWantedPitch = 0.0f;
  m_vFiringOffset = FLOAT3D(0, 0, 0);
  m_vAimPoint = FLOAT3D(0, 0, 0);
  m_aBarrelLast = ANGLE3D(0, 0, 0);
  m_aBarrel = ANGLE3D(0, 0, 0);
  CEnemyBase::SetDefaultProperties();
}

// The caller names the models its cannon bursts into; what the firing and the debris share is
// loaded here.
void CCannonBody::PrecacheCannon(std::initializer_list<ULONG> aidDebrisModels) {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  for (ULONG idModel : aidDebrisModels)
    pdec->PrecacheModel(idModel);
  pdec->PrecacheTexture(TEXTURE_DEBRIS_BALL);
  pdec->PrecacheSound(SOUND_FIRE);
  pdec->PrecacheClass(CLASS_CANNON_BALL);
}

// The damage is reduced before the base sees it, so whatever the base derives from it counts the
// smaller amount.
void CCannonBody::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, ReducedDamage(dmtType, fDamageAmmount), vHitPoint,
                            vDirection);
}

// The cast only fits the engine's return type. The data is constant, so callers may read through
// the pointer but not write.
void *CCannonBody::GetEntityInfo() {
  return const_cast<EntityInfo *>(&eiCannon);
}

// The flag is cleared after the base's step, so that it doesn't survive if that step sets it.
void CCannonBody::PostMoving() {
  CMovableModelEntity::PostMoving();
  SetFlags(GetFlags() & ~ENF_OFFMOVERS);
}

CTString CCannonBody::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  CTString str;
  str.PrintF(Translate("ETRSA Cannon killed %s").c_str(), strPlayerName.c_str());
  return str;
}

// No value means the player is out of range. With ranges 50 and 150 and a maximum pitch of 20, a
// player at distance 100 and 4 degrees off the front gives 4 + 50 * 20 / 100 = 14 degrees; at 22
// degrees off, it is 22 + 10 + 10 = 42 before the clamp. Equal ranges never reach the division,
// since each distance is then either within the close range or beyond the far one.
std::optional<ANGLE> WantedPitch(const FLOAT3D &vToPlayer, const FLOAT3D &vFront, const FLOAT3D &vUp,
                                 FLOAT fDistance, const PitchRule &pr) {
  if (fDistance > pr.pr_fFarRange) return std::nullopt;
  const FLOAT3D vDir = NormalizedOr(vToPlayer, vFront);
  if (vDir % vUp < 0.0f) return BelowPitch;
  // Rounding can push the product of two unit vectors just past 1, where acos has no result, hence
  // the clamp.
  const ANGLE aAngle = AngleRad(std::acos(Clamp(vDir % vFront, -1.0f, 1.0f)));
  if (fDistance <= pr.pr_fCloseRange) return aAngle + PitchMargin;
  ANGLE aWanted =
      aAngle + (fDistance - pr.pr_fCloseRange) * pr.pr_aMaxPitch / (pr.pr_fFarRange - pr.pr_fCloseRange);
  if (aAngle >= pr.pr_aMaxPitch) aWanted += FarExtraPitch;
  return Clamp(aWanted, ClampLow, pr.pr_aClampHigh);
}

// Sets vAimPoint only when there is a pitch to aim at; otherwise the point of the last aiming
// stays. FireCannonBall later throws at this point, however far the player has moved since.
std::optional<ANGLE> AimAt(CEnemyBase &en, FLOAT fEnemyDistance, const FLOAT3D &vFiringOffset,
                           const FLOATmatrix3D &mSweep, const PitchRule &pr, FLOAT3D &vAimPoint) {
  CEntity *penPlayer = en.m_penEnemy.get();
  if (penPlayer == nullptr) return std::nullopt;
  const FLOAT3D vPlayer = penPlayer->GetPlacement().pl_PositionVector;
  const FLOAT3D vToPlayer = vPlayer - en.GetPlacement().pl_PositionVector + vFiringOffset;
  const std::optional<ANGLE> oaWanted =
      WantedPitch(vToPlayer, SweepFront(en, mSweep), CannonUp(en), fEnemyDistance, pr);
  if (oaWanted.has_value()) vAimPoint = vPlayer;
  return oaWanted;
}

// Built on the first call and kept, so the reference stays valid. Given as mSweep, it leaves the
// cannon's own front unchanged.
const FLOATmatrix3D &IdentityMatrix() {
  static const FLOATmatrix3D _mIdentity = [] {
    FLOATmatrix3D m;
    MakeRotationMatrixFast(m, ANGLE3D(0, 0, 0));
    return m;
  }();
  return _mIdentity;
}

// Health and far range are references because unusable values are corrected in the caller's own
// fields: a health of 0 or less becomes 1, and a far range of 30 with a close range of 50 becomes
// 51.
void SetUpCannon(CEnemyBase &en, FLOAT &fHealth, FLOAT fCloseRange, FLOAT &fFarRange, FLOAT fFireTime,
                 FLOAT fScore, FLOAT fSize) {
  en.m_fWalkSpeed = 0.0f;
  en.m_aWalkRotateSpeed = 0.0f;
  en.m_fAttackRunSpeed = 0.0f;
  en.m_aAttackRotateSpeed = 0.0f;
  en.m_fCloseRunSpeed = 0.0f;
  en.m_aCloseRotateSpeed = 0.0f;
  en.m_fStopDistance = StopDistance;
  en.m_fBlowUpAmount = BlowUpAmount;
  en.m_iBodyParts = BodyParts;
  en.m_fDamageWounded = 0.0f;
  en.m_iScore = fScore;
  en.m_sptType = SPT_WOOD;
  en.m_fAttackFireTime = fFireTime;
  en.m_fCloseFireTime = fFireTime;
  if (fHealth <= 0.0f) fHealth = 1.0f;
  en.m_fMaxHealth = fHealth;
  en.SetHealth(fHealth);
  if (fFarRange < fCloseRange) fFarRange = fCloseRange + 1.0f;
  en.en_fDensity = CannonDensity;
  if (CModelObject *pmo = en.GetModelObject()) pmo->StretchModel(FLOAT3D(fSize, fSize, fSize));
  // This follows the stretching, so that what the engine derives from the model's size matches the
  // new size.
  en.ModelChangeNotify();
  en.StandingAnim();
}

// Compares the sideways part of the direction with the sine of the view angle, which is thus the
// half-width to each side. At 2.5 degrees the limit is about 0.044: a level player 10 units ahead
// passes when 0.4 to the side and fails at 0.5. Since a player straight behind has no sideways
// part either, the front is tested as well.
BOOL IsInLineOfFire(const CEntity &enCannon, CEntity *penPlayer, const FLOATmatrix3D &mSweep,
                    ANGLE aViewAngle) {
  if (penPlayer == nullptr) return FALSE;
  const FLOAT3D vSide = mSweep * (enCannon.GetRotationMatrix() * FLOAT3D(1.0f, 0.0f, 0.0f));
  const FLOAT3D vFront = SweepFront(enCannon, mSweep);
  const FLOAT3D vToPlayer =
      penPlayer->GetPlacement().pl_PositionVector - enCannon.GetPlacement().pl_PositionVector;
  if (vToPlayer.Length() < TinyLength) return FALSE;
  const FLOAT3D vDir = NormalizedOr(vToPlayer, vFront);
  return CosFast(90.0f - aViewAngle) > std::fabs(vDir % vSide) && vDir % vFront > 0.0f;
}

// Returns the first fitting player in slot order, not the nearest. The sight test comes last
// because it has to trace through the world, while the others are plain arithmetic.
CEntity *FindPlayerInSight(CEnemyBase &en, FLOAT fFarRange, const FLOATmatrix3D &mSweep, ANGLE aViewAngle) {
  for (INDEX iSlot = 0; iSlot < en.GetMaxPlayers(); iSlot++) {
    CEntity *penPlayer = en.GetPlayerEntity(iSlot);
    if (penPlayer == nullptr) continue;
    if (!(DistanceTo(&en, penPlayer) < fFarRange)) continue;
    if (!IsInLineOfFire(en, penPlayer, mSweep, aViewAngle)) continue;
    if (!en.IsVisible(penPlayer)) continue;
    return penPlayer;
  }
  return nullptr;
}

// Accepts null, so the result of a search or an enemy pointer can be passed straight in.
// FindPlayerInSight doesn't look at these flags.
BOOL MayAttack(const CEntity *penPlayer) {
  return penPlayer != nullptr && (penPlayer->GetFlags() & ENF_ALIVE) &&
         !(penPlayer->GetFlags() & ENF_DELETED);
}

// The cannon's rotation is applied first and the sweep on top, so mSweep has to be a turn in world
// axes. Minus z is the front.
FLOAT3D SweepFront(const CEntity &enCannon, const FLOATmatrix3D &mSweep) {
  return mSweep * (enCannon.GetRotationMatrix() * FLOAT3D(0.0f, 0.0f, -1.0f));
}

FLOAT3D CannonUp(const CEntity &enCannon) {
  return enCannon.GetRotationMatrix() * FLOAT3D(0.0f, 1.0f, 0.0f);
}

// Gives the seconds the turn takes: a difference of -9 sets the speed to -BarrelTurnSpeed and
// returns 9 / BarrelTurnSpeed. Within the tolerance it returns nothing and leaves the speed as it
// was. The speed isn't cleared here, so the caller has to end the turn when the time is up.
std::optional<TIME> StartBarrelTurn(ANGLE3D &aBarrelRotateSpeed, ANGLE aWanted, ANGLE aBarrelPitch) {
  const ANGLE aDiff = aWanted - aBarrelPitch;
  if (std::fabs(aDiff) < PitchTolerance) return std::nullopt;
  aBarrelRotateSpeed = ANGLE3D(0.0f, aDiff > 0.0f ? BarrelTurnSpeed : -BarrelTurnSpeed, 0.0f);
  return std::fabs(aDiff) / BarrelTurnSpeed;
}

// No lead: the ball is thrown where the player stood when the cannon aimed.
CEntity *FireCannonBall(CEnemyBase &en, ULONG idCannonBallClass, CEntity *penPlayer,
                        const FLOAT3D &vFiringOffset, const FLOAT3D &vAimPoint, ANGLE aPitch) {
  if (penPlayer == nullptr) return nullptr;
  const FLOAT3D vShooting = en.GetPlacement().pl_PositionVector + vFiringOffset;
  const EntityInfo *peiPlayer = static_cast<const EntityInfo *>(penPlayer->GetEntityInfo());
  const FLOAT fAimHeight = peiPlayer != nullptr ? peiPlayer->vAimSpot[1] : 0.0f;
  FLOAT fLaunchSpeed = 0.0f, fRelativeHeading = 0.0f;
  // The pitch is given, so the solution yields the speed and heading that bring the ball to
  // vAimPoint. The zero vector is the target's speed.
  en.CalculateAngularLaunchParams(vShooting, fAimHeight - ShotHeightBelowAim, vAimPoint, FLOAT3D(0, 0, 0),
                                  aPitch, fLaunchSpeed, fRelativeHeading);
  FLOAT3D vTarget;
  GetEntityInfoPosition(penPlayer, peiPlayer != nullptr ? peiPlayer->vAimSpot : nullptr, vTarget);
  FLOAT3D vOffset = vFiringOffset;
  ANGLE3D aOffset(fRelativeHeading, aPitch, 0.0f);
  CPlacement3D plBall;
  en.PrepareFreeFlyingProjectile(plBall, vTarget, vOffset, aOffset);
  CEntity *penBall = en.CreateEntity(plBall, idCannonBallClass);
  if (penBall == nullptr) return nullptr;
  ELaunchCannonBall eLaunch;
  eLaunch.penLauncher = &en;
  eLaunch.cbtType = IronBall;
  eLaunch.fLaunchSpeed = fLaunchSpeed;
  eLaunch.fSize = 1.0f;
  penBall->Initialize(eLaunch);
  return penBall;
}

// Only bullets above the threshold are halved; one exactly at it counts in full, as does any other
// kind of damage.
FLOAT ReducedDamage(DamageType dmtType, FLOAT fAmount) {
  return dmtType == DMT_BULLET && fAmount > BulletHalvingThreshold ? fAmount / 2.0f : fAmount;
}

// The killer: the player the death names, else the player the cannon fired at, else the one the level's
// rule picks.
void CreditDeath(CEnemyBase &en, const CEntityEvent &eeDeath) {
  // The cannon stops counting as alive before any event goes out, so those who react to its death
  // find it dead.
  en.SetFlags(en.GetFlags() & ~ENF_ALIVE);
  CEntity *penKiller = nullptr;
  if (eeDeath.ee_slEvent == EVENTCODE_EDeath)
    penKiller = static_cast<const EDeath &>(eeDeath).eLastDamage.penInflictor;
  if (!CEntity::IsOfClass(penKiller, CLASSNAME_PLAYER)) penKiller = en.m_penEnemy.get();
  if (!CEntity::IsOfClass(penKiller, CLASSNAME_PLAYER))
    penKiller = FixupCausedToPlayer(&en, penKiller, FALSE);
  // Without a killer nobody gets the score, but the death target and the spawner below are still
  // told.
  if (penKiller != nullptr) {
    EReceiveScore eScore;
    eScore.iPoints = ClampedCast<INDEX>(en.m_iScore);
    penKiller->SendEvent(eScore);
    if (en.CountAsKill()) penKiller->SendEvent(EKilledEnemy());
    if (en.GetComputerMessageName() != "") {
      EComputerMessage eMessage;
      eMessage.fnmMessage = en.GetComputerMessageName();
      penKiller->SendEvent(eMessage);
    }
  }
  SendToTarget(en.m_penDeathTarget, en.m_eetDeathType, penKiller);
  if (en.m_penSpawner != nullptr) SendToTarget(en.m_penSpawner, EET_TRIGGER, &en);
}

// Takes fBlowUpAmount off the damage's length and softens the rest by its square root: a sum of
// 500 with an amount of 100 leaves 400, giving a speed of 400 / 20 * 0.75 = 15. The upward kick is
// added afterwards and so isn't softened.
FLOAT3D BlowUpSpeed(const FLOAT3D &vDamageSum, FLOAT fBlowUpAmount, FLOAT fUpKick) {
  FLOAT3D vSpeed(0.0f, 0.0f, 0.0f);
  const FLOAT fSum = vDamageSum.Length();
  if (fSum > TinyLength) {
    const FLOAT3D vBeyond = vDamageSum - vDamageSum * (fBlowUpAmount / fSum);
    const FLOAT fBeyond = vBeyond.Length();
    if (fBeyond > TinyLength) vSpeed = vBeyond / std::sqrt(fBeyond) * PushSoftening;
  }
  vSpeed(2) += fUpKick;
  return vSpeed;
}

void BlowUpCannon(CEnemyBase &en, FLOAT fKickBase, FLOAT fSize, std::span<const CannonDebris> acd,
                  ULONG idBasicEffectClass) {
  const FLOAT3D vSpeed =
      BlowUpSpeed(en.m_vDamageSum, en.m_fBlowUpAmount, fKickBase + UpKickSpread * en.FRnd());
  FLOAT3D vSpawnerSpeed = en.en_vCurrentTranslationAbsolute;
  // Removes the part of the speed along gravity: (3, -8, 0) with gravity along (0, -1, 0) becomes
  // (3, 0, 0), so the debris inherits only the sideways motion.
  vSpawnerSpeed -= en.en_vGravityDir * (vSpawnerSpeed % en.en_vGravityDir);
  Debris_Begin(EIBT_WOOD, DebrisNoTrail, BET_NONE, 1.0f, vSpeed, vSpawnerSpeed, DebrisSpread, DebrisUpSpeed,
               DebrisColor);
  for (const CannonDebris &cd : acd) {
    // Separate statements fix the order of the draws. Each axis gets a share between 0.2 and 0.8.
    const FLOAT f1 = en.FRnd();
    const FLOAT f2 = en.FRnd();
    const FLOAT f3 = en.FRnd();
    const FLOAT3D vRatio(0.2f + 0.6f * f1, 0.2f + 0.6f * f2, 0.2f + 0.6f * f3);
    Debris_Spawn(&en, &en, cd.cd_idModel, cd.cd_idTexture, 0, 0, 0, 0, fSize * cd.cd_fSizeShare, vRatio);
  }
  const FLOAT fStretch = en.m_fBlowUpStretch;
  for (BasicEffectType bet : {BET_CANNON, BET_CANNONSHOCKWAVE}) {
    CEntity *penEffect = en.CreateEntity(en.GetPlacement(), idBasicEffectClass);
    // One effect that can't be created doesn't keep the other from appearing.
    if (penEffect == nullptr) continue;
    ESpawnEffect eSpawn;
    eSpawn.betType = bet;
    eSpawn.vStretch = FLOAT3D(fStretch, fStretch, fStretch);
    eSpawn.colMultiplier = EffectColor;
    penEffect->Initialize(eSpawn);
  }
  // The cannon is hidden and loses its physics and collision only now, because the debris is
  // spawned from it while it is still whole.
  en.SwitchToEditorModel();
  en.SetPhysicsFlags(0);
  en.SetCollisionFlags(0);
}

namespace {

// What both waits take alike: the death leaves for the death procedure with its event, and the change of
// activity (an activation or a deactivation) for the other wait.
BOOL LeaveWait(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slLeaveEvent,
               SLONG slOtherWait, SLONG slDie) {
  // The death event is passed on whole, since the killer is read from it later.
  if (ee.ee_slEvent == EVENTCODE_EDeath) {
    en.Jump(slThisState, slDie, TRUE, ee);
    return TRUE;
  }
  if (ee.ee_slEvent == slLeaveEvent) {
    en.Jump(slThisState, slOtherWait, TRUE, EVoid());
    return TRUE;
  }
  return FALSE;
}

} // namespace

// The main loop is called on the begin event, not jumped to, so this wait stays beneath it and
// gets the events the loop leaves. FALSE tells the caller that an event wasn't taken.
BOOL ActiveWait(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slMainLoop,
                SLONG slInactive, SLONG slDie) {
  if (ee.ee_slEvent == EVENTCODE_EBegin) {
    en.Call(slThisState, slMainLoop, TRUE, EVoid());
    return TRUE;
  }
  return LeaveWait(en, ee, slThisState, EVENTCODE_EDeactivate, slInactive, slDie);
}

// Returns TRUE whatever came, so an inactive cannon swallows everything but its death and its
// activation.
BOOL InactiveWait(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slActive,
                  SLONG slDie) {
  LeaveWait(en, ee, slThisState, EVENTCODE_EActivate, slActive, slDie);
  return TRUE;
}

// Runs a procedure to its end: the begin event calls it, and its return moves on to slNextState.
// Other events are left untaken.
BOOL CallThenGoOn(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slProcedure,
                  SLONG slNextState) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    en.Call(slThisState, slProcedure, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    en.Jump(slThisState, slNextState, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// Blends each angle by plain numbers, so the two must not be wrapped between ticks: from 359 to 1
// the part would swing back through 180. Halfway from 10 to 12 it is drawn at 11.
void LerpAttachment(CModelObject *pmo, INDEX iAttachment, const ANGLE3D &aLast, const ANGLE3D &aNow) {
  if (pmo == nullptr) return;
  CAttachmentModelObject *pamo = pmo->GetAttachmentModel(iAttachment);
  if (pamo == nullptr) return;
  pamo->amo_plRelative.pl_OrientationAngle = LerpVector(aLast, aNow, _pTimer->GetLerpFactor());
}

// Adds the attachment's relative position to its place in the model data. Neither the model's
// stretch nor the entity's rotation is applied. The index is checked against the data too, as it
// reads a second array there; anything missing gives the zero vector.
FLOAT3D AttachmentPosition(const CModelObject *pmo, INDEX iAttachment) {
  if (pmo == nullptr) return FLOAT3D(0, 0, 0);
  const CAttachmentModelObject *pamo = pmo->GetAttachmentModel(iAttachment);
  const CModelData *pmd = pmo->GetData();
  if (pamo == nullptr || pmd == nullptr || iAttachment >= pmd->GetAttachmentPositionsCt())
    return FLOAT3D(0, 0, 0);
  return pmd->md_aplAttachments[(size_t)iAttachment].pl_PositionVector +
         pamo->amo_plRelative.pl_PositionVector;
}

// The old angle has to be saved before the new one moves, or LerpAttachment has nothing to blend.
// Call it at zero speed too: that is how aLast catches up with aNow once a turn has ended. The
// speed is per second, so 20 with a tick of 0.05 adds 1 degree.
void AdvanceAngles(ANGLE3D &aLast, ANGLE3D &aNow, const ANGLE3D &aSpeed) {
  aLast = aNow;
  aNow += aSpeed * CTimer::TickQuantum;
}

} // namespace CannonMachinery
