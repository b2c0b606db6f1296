// How the larva takes damage, loses its arms at two thirds and one third of its health, recharges at its
// floor charger while the charger has power, and dies in a chain of explosions.
#include "bosses/MechaLarva.h"
#include "bosses/MechaLarvaCharger.h"
#include "common/ClassNames.h"
#include "common/EntityInfo.h"
#include "common/Reminder.h"
#include "common/TargetEvents.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/Debris.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

namespace {

// The arms' thresholds, as shares of the maximum health.
constexpr FLOAT RightArmShare = 0.6666f;
constexpr FLOAT LeftArmShare = 0.3333f;
// Bullets above this count two thirds; cannon balls half.
constexpr FLOAT BulletHitLarge = 100.0f;
constexpr FLOAT BulletFactor = 0.66f;
constexpr FLOAT CannonBallFactor = 0.5f;
// Sprays show blood three times in four, else sparks; their power by the hit.
constexpr FLOAT SprayHitLarge = 10.0f;
constexpr FLOAT SprayDamageLarge = 50.0f;

constexpr TIME RechargePeriod = 1.0f;
// The larva recharges standing over the charger, and wants to below this share of its start health, up to
// the share of its maximum where it stops.
constexpr FLOAT RechargeReach = 5.0f;
constexpr FLOAT RechargeWantedShare = 0.7f;
constexpr FLOAT RechargeDoneShare = 0.95f;

// The blasts rise from its middle, this high above its placement.
constexpr FLOAT BlastHeight = 4.4f;
constexpr TIME ArmBlastWait = 1.5f;
const FLOAT3D RightArmDebrisSpeed(12.0f, 15.0f, 0.0f);
const FLOAT3D LeftArmDebrisSpeed(-12.0f, 15.0f, 0.0f);
constexpr INDEX DeathExplosions = 8;
const FLOAT3D DeathDebrisSpeed(0.0f, 15.0f, 0.0f);
constexpr INDEX FleshPieces = 8;
constexpr COLOR DebrisColor = 0xFFFFFF00UL;

FLOAT RandomIn(CEntity &en, FLOAT fMin, FLOAT fMax) {
  return fMin + en.FRnd() * (fMax - fMin);
}
FLOAT3D RandomVector(CEntity &en, FLOAT fHalf) {
  const FLOAT fX = RandomIn(en, -fHalf, fHalf);
  const FLOAT fY = RandomIn(en, -fHalf, fHalf);
  const FLOAT fZ = RandomIn(en, -fHalf, fHalf);
  return FLOAT3D(fX, fY, fZ);
}
CPlacement3D Raised(const CPlacement3D &pl, FLOAT fHeight) {
  CPlacement3D plRaised = pl;
  plRaised.pl_PositionVector(2) += fHeight;
  return plRaised;
}
// A world speed as the debris launch takes it: in the frame of the piece's placement.
FLOAT3D InFrameOf(const CPlacement3D &pl, const FLOAT3D &vWorld) {
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  return !m * vWorld;
}

} // namespace

// --- damage ---

// The thresholds are tested against the damage the hit applies, scaled by the body and the session, so that a
// game multiplier above 1 cannot pass both thresholds at once or kill the larva while an arm explodes; with a
// multiplier of 1 the results are those of the unscaled amount.
FLOAT CMechaLarva::LimitedDamage(FLOAT fHealth, FLOAT fDamage, FLOAT fMaxHealth, BOOL bArmExploding) {
  const FLOAT fRight = RightArmShare * fMaxHealth;
  const FLOAT fLeft = LeftArmShare * fMaxHealth;
  const FLOAT fAfter = fHealth - fDamage;
  if (fHealth > fRight && fAfter < fLeft) return fHealth - fRight - 1.0f;
  if (!bArmExploding) return fHealth > fLeft && fAfter < 0.0f ? fHealth - 1.0f : fDamage;
  if (fHealth > fLeft && fAfter < fLeft) return fHealth - fLeft - 1.0f;
  if (fAfter < 0.0f) return fHealth - 1.0f;
  return fDamage;
}

// Its own health, never the engine's live damage: no damage event, no push. Its own laser blasts and any
// other larva never hurt it, and nothing does while it is invulnerable.
void CMechaLarva::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (m_bInvulnerable || CEntity::IsOfClass(penInflictor, CLASSNAME_MECHA_LARVA)) return;
  if (dmtType == DMT_BULLET && fDamageAmmount > BulletHitLarge) {
    fDamageAmmount *= BulletFactor;
  } else if (dmtType == DMT_CANNONBALL) {
    fDamageAmmount *= CannonBallFactor;
  }
  const FLOAT fStrength =
      DamageStrength(static_cast<const EntityInfo *>(GetEntityInfo())->iBodyType, dmtType);
  FLOAT fDamage = GetGameDamageMultiplier() * fStrength * fDamageAmmount;
  fDamage = LimitedDamage(GetHealth(), fDamage, m_fMaxHealth, m_bArmExploding);
  if (fDamage == 0.0f) return;

  CEntity *penSpray = CreateEntity(CPlacement3D(vHitPoint, ANGLE3D(0, 0, 0)), CLASS_BLOOD_SPRAY);
  m_penSpray = penSpray;
  if (penSpray != nullptr) {
    ESpawnSpray eSpawn;
    if (IRnd() % 4 < 3) {
      eSpawn.sptType = SPT_BLOOD;
      penSpray->SetParent(this);
    } else {
      eSpawn.sptType = SPT_ELECTRICITYSPARKS;
    }
    eSpawn.fDamagePower = m_fMaxDamageAmmount > SprayHitLarge           ? 3.0f
                          : fDamage + m_fSprayDamage > SprayDamageLarge ? 2.0f
                                                                        : 1.0f;
    eSpawn.fSizeMultiplier = 1.0f;
    eSpawn.colCentralColor = 0xFFFFFFFFUL;
    eSpawn.penOwner = this;
    eSpawn.vDirection = DamageSprayDirection(vHitPoint, vDirection);
    penSpray->Initialize(eSpawn);
  }
  m_tmSpraySpawned = _pTimer->CurrentTick();
  m_fSprayDamage = 0.0f;
  m_fMaxDamageAmmount = 0.0f;

  SetHealth(GetHealth() - fDamage);
  if (GetHealth() <= 0.0f) SendEvent(EDeath());
  CondemnArms();
}

// Several hits in one tick would each pass the threshold before the arm's procedure starts: the mark keeps
// the event to one per arm.
void CMechaLarva::CondemnArms() {
  const FLOAT fHealth = GetHealth();
  auto Condemn = [this](INDEX iArm, BOOL &bCondemned) {
    bCondemned = TRUE;
    m_bArmExploding = TRUE;
    ELarvaArmDestroyed eArm;
    eArm.iArm = iArm;
    SendEvent(eArm);
  };
  if (m_bRightArmActive && !m_bRightArmCondemned && fHealth < RightArmShare * m_fMaxHealth)
    Condemn(RightArm, m_bRightArmCondemned);
  if (m_bLeftArmActive && !m_bLeftArmCondemned && fHealth < LeftArmShare * m_fMaxHealth)
    Condemn(LeftArm, m_bLeftArmCondemned);
}

// --- the arm procedure ---

void CMechaLarva::SpawnEffect(const CPlacement3D &pl, BasicEffectType bet, FLOAT fStretch) {
  CEntity *penEffect = CreateEntity(pl, CLASS_BASIC_EFFECT);
  if (penEffect == nullptr) return;
  ESpawnEffect eSpawn;
  eSpawn.betType = bet;
  eSpawn.colMultiplier = 0xFFFFFFFFUL;
  eSpawn.vStretch = FLOAT3D(fStretch, fStretch, fStretch);
  penEffect->Initialize(eSpawn);
}

BOOL CMechaLarva::ArmExplosion(const CEntityEvent &) {
  m_bMovementAllowed = FALSE;
  const BOOL bRight = m_iExplodingArm == RightArm;
  const CPlacement3D &plLarva = GetPlacement();
  const FLOATmatrix3D mLarva = GetRotationMatrix();
  // Where the arm and its gun hang, through the body's attachment positions.
  FLOATmatrix3D mRotation;
  mRotation.Diagonal(1.0f);
  FLOAT3D vPosition(0.0f, 0.0f, 0.0f);
  CModelObject &mo = *GetModelObject();
  const INDEX iAttachment = bRight ? ATTACHMENT_RIGHT_ARM : ATTACHMENT_LEFT_ARM;
  mo.GetAttachmentTransformations(iAttachment, mRotation, vPosition);
  m_plArmDebris = CPlacement3D(plLarva.pl_PositionVector + mLarva * vPosition, plLarva.pl_OrientationAngle);
  if (!bRight) m_plArmDebris.pl_OrientationAngle(1) += 180.0f;
  if (const CAttachmentModelObject *pamoArm = mo.GetAttachmentModel(iAttachment))
    pamoArm->amo_moModelObject.GetAttachmentTransformations(ARM_PLASMA_GUN, mRotation, vPosition);
  m_plGunDebris = CPlacement3D(plLarva.pl_PositionVector + mLarva * vPosition, plLarva.pl_OrientationAngle);

  m_vDebrisSpeed = bRight ? RightArmDebrisSpeed : LeftArmDebrisSpeed;
  SendToTarget(bRight ? m_penArmBlow1Target : m_penArmBlow2Target, EET_TRIGGER,
               FixupCausedToPlayer(this, m_penEnemy, TRUE));
  for (FLOAT3D *pv : {&m_aArmDebrisRotation, &m_aGunDebrisRotation}) {
    const FLOAT fH = RandomIn(*this, -180.0f, 180.0f);
    const FLOAT fP = RandomIn(*this, -180.0f, 180.0f);
    const FLOAT fB = RandomIn(*this, -180.0f, 180.0f);
    *pv = FLOAT3D(fH, fP, fB);
  }
  m_vDebrisSpeed = mLarva * m_vDebrisSpeed;
  (bRight ? m_bRightArmActive : m_bLeftArmActive) = FALSE;
  PlaySound(m_soArm, SOUND_ARM_DESTROY, SOF_3D);

  LarvaShake(_pTimer->CurrentTick(), 0.5f, FALSE);
  SpawnEffect(Raised(plLarva, BlastHeight), BET_CANNON, 0.5f * m_fStretch);
  SetTimerAfter(0.15f + 0.25f * FRnd());
  Jump(StateArmExplosion, StateArmExplosion_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0005_ArmExplosion_02(const CEntityEvent &) {
  LarvaShake(_pTimer->CurrentTick(), 0.5f, FALSE);
  const FLOAT3D vMid = (m_plArmDebris.pl_PositionVector + m_plGunDebris.pl_PositionVector) / 2.0f;
  SpawnEffect(CPlacement3D(vMid, m_plArmDebris.pl_OrientationAngle), BET_CANNON, m_fStretch);
  SetTimerAfter(0.15f + 0.15f * FRnd());
  Jump(StateArmExplosion_02, StateArmExplosion_03, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0007_ArmExplosion_04(const CEntityEvent &) {
  LarvaShake(_pTimer->CurrentTick(), 1.0f, FALSE);
  SpawnEffect(Raised(GetPlacement(), BlastHeight), BET_CANNON, 1.5f * m_fStretch);
  SpawnEffect(m_plGunDebris, BET_ROCKET, 1.5f * m_fStretch);
  SpawnArmDebris();
  RemoveArm(m_iExplodingArm);
  SetTimerAfter(ArmBlastWait);
  Jump(StateArmExplosion_04, StateArmExplosion_05, FALSE, EBegin());
  return TRUE;
}

// The EBegin restarts the main loop from the event loop, which this procedure ended.
BOOL CMechaLarva::H0x015a0009_ArmExplosion_06(const CEntityEvent &) {
  m_bArmExploding = FALSE;
  m_bMovementAllowed = TRUE;
  SendEvent(EBegin());
  Return(StateArmExplosion_06, EReturn());
  return TRUE;
}

void CMechaLarva::SpawnArmDebris() {
  Debris_Begin(EIBT_FLESH, DebrisBloodTrail, BET_BLOODSTAIN, 1.0f, m_vDebrisSpeed,
               en_vCurrentTranslationAbsolute, 5.0f, 2.0f, DebrisColor);
  const FLOAT3D vSpeed = m_vDebrisSpeed + en_vCurrentTranslationAbsolute;
  Debris_Spawn_Independent(this, this, MODEL_ARM, TEXTURE_ARM, 0, 0, 0, 0, m_fStretch, m_plArmDebris,
                           InFrameOf(m_plArmDebris, vSpeed), ANGLE3D(m_aArmDebrisRotation));
  const FLOAT3D vGunSpeed = vSpeed + RandomVector(*this, 2.0f);
  Debris_Spawn_Independent(this, this, MODEL_PLASMA_GUN, TEXTURE_PLASMA_GUN, 0, 0, 0, 0, m_fStretch,
                           m_plGunDebris, InFrameOf(m_plGunDebris, vGunSpeed), ANGLE3D(m_aGunDebrisRotation));
}

// --- recharging ---

void CMechaLarva::RechargeStep() {
  if (!ChargerHasPower()) {
    // The batteries are gone: no more recharging in this fight.
    m_bRechargeNeeded = FALSE;
    m_ltTarget = LT_ENEMY;
    ELarvaRechargePose ePose;
    ePose.bStart = FALSE;
    SendEvent(ePose);
  } else {
    SpawnReminder(this, RechargePeriod, REMINDER_RECHARGE);
  }

  auto *penCharger = VX_AS(CMechaLarvaCharger, m_penRecharger);
  if (m_bMovementAllowed && m_bRechargeNeeded && penCharger != nullptr &&
      HorizontalDistance(this, penCharger) < RechargeReach) {
    if (!m_bRechargePose) {
      ELarvaRechargePose ePose;
      ePose.bStart = TRUE;
      SendEvent(ePose);
    } else if (!penCharger->m_bBeamActive) {
      EActivateBeam eBeam;
      eBeam.bTurnOn = TRUE;
      penCharger->SendEvent(eBeam);
    } else {
      if (!m_bFirstRechargeDone) {
        SendToTarget(m_penFirstRechargeTarget, EET_TRIGGER, FixupCausedToPlayer(this, m_penEnemy, TRUE));
        m_bFirstRechargeDone = TRUE;
      }
      SetHealth(Min(GetHealth() + m_fRechargePerSecond, m_fMaxHealth * m_fMaxRechargeFactor));
      if (GetHealth() > RechargeDoneShare * m_fMaxHealth) {
        m_ltTarget = LT_ENEMY;
        m_bRechargeNeeded = FALSE;
        EActivateBeam eBeam;
        eBeam.bTurnOn = FALSE;
        penCharger->SendEvent(eBeam);
        ELarvaRechargePose ePose;
        ePose.bStart = FALSE;
        SendEvent(ePose);
      }
    }
    return;
  }
  if (GetHealth() < RechargeWantedShare * m_fLarvaHealth) {
    if (ChargerHasPower()) {
      m_bRechargeNeeded = TRUE;
      m_ltTarget = LT_RECHARGER;
    } else {
      m_ltTarget = LT_ENEMY;
    }
  }
}

// --- death ---

BOOL CMechaLarva::Die(const CEntityEvent &ee) {
  m_penDeathInflictor =
      ee.ee_slEvent == EVENTCODE_EDeath ? static_cast<const EDeath &>(ee).eLastDamage.penInflictor : nullptr;
  m_bMovementAllowed = FALSE;
  m_iExplosionsLeft = DeathExplosions;
  PlaySound(m_soVoice, SOUND_DEATH, SOF_3D);
  m_soLaser.Stop();
  Jump(StateDie, StateDie_03, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarva::H0x015a000d_Die_03(const CEntityEvent &) {
  if (m_iExplosionsLeft-- < 1) {
    Jump(StateDie_03, StateDie_04, FALSE, EInternal());
    return TRUE;
  }
  LarvaShake(_pTimer->CurrentTick(), 0.5f, FALSE);
  const FLOAT fStretch = (0.7f + 0.7f * FRnd()) * m_fStretch;
  const FLOAT fX = RandomIn(*this, -1.0f, 1.0f);
  const FLOAT fY = BlastHeight + RandomIn(*this, -1.5f, 1.5f);
  const FLOAT fZ = RandomIn(*this, -1.0f, 1.0f);
  const FLOAT3D vAt = GetPlacement().pl_PositionVector + FLOAT3D(fX, fY, fZ) * m_fStretch;
  SpawnEffect(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), BET_CANNON, fStretch);
  SetTimerAfter(0.35f + 0.05f * FRnd());
  Jump(StateDie_03, StateDie_01, FALSE, EBegin());
  return TRUE;
}

// The final blast, the debris, the charger's beam off, the designer's target; then the base's death credits
// the killer and removes the larva.
BOOL CMechaLarva::H0x015a000e_Die_04(const CEntityEvent &) {
  const FLOAT3D vPos = GetPlacement().pl_PositionVector;
  LarvaShake(_pTimer->CurrentTick(), 2.0f, FALSE);
  for (const FLOAT3D &vOffset :
       {FLOAT3D(0.0f, 2.9f, 1.5f), FLOAT3D(-1.0f, 4.2f, -1.5f), FLOAT3D(1.0f, 6.1f, 0.1f)}) {
    SpawnEffect(CPlacement3D(vPos + vOffset * m_fStretch, ANGLE3D(0, 0, 0)), BET_CANNON, 2.0f * m_fStretch);
  }
  SpawnEffect(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), BET_ROCKET, 1.0f);

  m_vDebrisSpeed = DeathDebrisSpeed;
  const CPlacement3D plDebris = Raised(GetPlacement(), BlastHeight);
  Debris_Begin(EIBT_FLESH, DebrisBloodTrail, BET_BLOODSTAIN, 1.0f, m_vDebrisSpeed,
               en_vCurrentTranslationAbsolute, 5.0f, 2.0f, DebrisColor);
  Debris_Spawn_Independent(this, this, MODEL_DEBRIS_BODY, TEXTURE_BODY, 0, 0, 0, 0, m_fStretch, plDebris,
                           InFrameOf(plDebris, m_vDebrisSpeed), ANGLE3D(45.0f, 230.0f, 0.0f));
  for (const auto &[idModel, aRotation] :
       {std::pair{SLONG(MODEL_DEBRIS_TAIL01), ANGLE3D(15.0f, 130.0f, 0.0f)},
        std::pair{SLONG(MODEL_DEBRIS_TAIL02), ANGLE3D(145.0f, 30.0f, 0.0f)}}) {
    const FLOAT3D vSpeed = m_vDebrisSpeed + RandomVector(*this, 2.0f);
    Debris_Spawn_Independent(this, this, idModel, TEXTURE_BODY, 0, 0, 0, 0, m_fStretch, plDebris,
                             InFrameOf(plDebris, vSpeed), aRotation);
  }
  for (INDEX i = 0; i < FleshPieces; i++) {
    const FLOAT fX = 0.2f + 0.6f * FRnd();
    const FLOAT fY = 4.6f + 0.6f * FRnd();
    const FLOAT fZ = 0.2f + 0.6f * FRnd();
    Debris_Spawn(this, this, MODEL_DEBRIS_FLESH, TEXTURE_DEBRIS_FLESH, 0, 0, 0, 0, m_fStretch,
                 FLOAT3D(fX, fY, fZ));
  }
  SpawnEffect(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), BET_EXPLOSION_DEBRIS, 1.0f);
  SpawnEffect(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), BET_EXPLOSION_SMOKE, 1.0f);

  if (m_penRecharger != nullptr) {
    EActivateBeam eBeam;
    eBeam.bTurnOn = FALSE;
    m_penRecharger->SendEvent(eBeam);
  }
  SendToTarget(m_penLarvaDeathTarget, EET_TRIGGER, FixupCausedToPlayer(this, m_penEnemy, TRUE));
  EDeath eDeath;
  eDeath.eLastDamage.penInflictor = m_penDeathInflictor;
  Jump(StateDie_04, CEnemyBase::StateDie, FALSE, eDeath);
  return TRUE;
}
