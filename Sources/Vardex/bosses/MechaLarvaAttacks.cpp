// The larva's attacks: plasma salvos from its arms' guns, offspring from its tail and, with both arms gone,
// its two lasers, with their reminders and their drawing.
#include "bosses/LarvaOffspring.h"
#include "bosses/MechaLarva.h"
#include "bosses/MechaLarvaCharger.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/Reminder.h"
#include "particles/Particles.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

namespace {

// The laser emitters on the back arms, in the larva's frame before its stretch.
const FLOAT3D LeftLaserOffset(-2.2f, 4.58f, -3.57f);
const FLOAT3D RightLaserOffset(2.31f, 4.56f, -3.57f);
// The charging energy plays this high in the recharge pose.
const FLOAT3D EnergyOffset(0.0f, 4.4f, 0.0f);
const ANGLE3D OffspringAngle(0.0f, -10.0f, 0.0f);
// Offspring only above this share of the maximum health; and to fend off a player closer than this.
constexpr FLOAT OffspringHealthShare = 0.1f;
constexpr FLOAT CloseDefenceRadius = 9.0f;
constexpr TIME OffspringPeriod = 0.5f;
// Each gun reloads in two steps: its animation after the shot, its ball after the animation.
constexpr TIME GunReloadStep = 0.25f;
// Salvos by draw: 0 .. 3 fire that many, 7 and 8 launch an offspring (a volley of three in the pose).
constexpr ULONG SalvoDraws = 9;
constexpr INDEX MostSalvos = 3;
constexpr INDEX OffspringDraw = 6;
constexpr ULONG LaserDraws = 10;
constexpr TIME LaserWarning = 3.0f;
constexpr TIME LaserImpactsDelay = 0.35f;
constexpr TIME LasersOffDelay = 0.75f;
constexpr FLOAT LaserDamage = 25.0f;
constexpr FLOAT LaserBlastDamage = 25.0f;
constexpr FLOAT LaserBlastHotSpot = 5.0f;
constexpr FLOAT LaserBlastFallOff = 25.0f;
constexpr FLOAT LaserRayRadius = 0.1f;

} // namespace

// --- the attack ---

BOOL CMechaLarva::Fire(const CEntityEvent &) {
  CalcLaserPositions();
  if (!m_bLeftArmActive && !m_bRightArmActive) {
    Jump(StateFire, StateFire_14, FALSE, EInternal());
    return TRUE;
  }
  m_iShotsLeft = INDEX(IRnd() % SalvoDraws);
  if (m_iShotsLeft > OffspringDraw) {
    if (!m_bRechargePose && GetHealth() > OffspringHealthShare * m_fMaxHealth) {
      FireOffspring();
    } else if (m_bRechargePose) {
      m_iShotsLeft = MostSalvos;
    }
  }
  if (m_iShotsLeft > MostSalvos) {
    Return(StateFire, EReturn());
    return TRUE;
  }
  Jump(StateFire, StateFire_11, FALSE, EInternal());
  return TRUE;
}

// A salvo: the left gun, then the right, each only while its arm is on.
BOOL CMechaLarva::H0x015a001a_Fire_11(const CEntityEvent &) {
  if (m_iShotsLeft <= 0) {
    Jump(StateFire_11, StateFire_12, FALSE, EInternal());
  } else if (m_bLeftArmActive) {
    FireGun(LeftArm);
    SetTimerAfter(GunReloadStep);
    Jump(StateFire_11, StateFire_01, FALSE, EBegin());
  } else {
    Jump(StateFire_11, StateFire_05, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CMechaLarva::H0x015a0011_Fire_02(const CEntityEvent &) {
  if (CModelObject *pmo = GunModel(LeftArm)) pmo->PlayAnim(GUN_RELOAD, 0);
  SetTimerAfter(GunReloadStep);
  Jump(StateFire_02, StateFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0013_Fire_04(const CEntityEvent &) {
  ReloadGun(LeftArm);
  Jump(StateFire_04, StateFire_05, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0014_Fire_05(const CEntityEvent &) {
  if (!m_bRightArmActive) {
    Jump(StateFire_05, StateFire_10, FALSE, EInternal());
    return TRUE;
  }
  FireGun(RightArm);
  SetTimerAfter(GunReloadStep);
  Jump(StateFire_05, StateFire_06, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0016_Fire_07(const CEntityEvent &) {
  if (CModelObject *pmo = GunModel(RightArm)) pmo->PlayAnim(GUN_RELOAD, 0);
  SetTimerAfter(GunReloadStep);
  Jump(StateFire_07, StateFire_08, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0018_Fire_09(const CEntityEvent &) {
  ReloadGun(RightArm);
  Jump(StateFire_09, StateFire_10, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0019_Fire_10(const CEntityEvent &) {
  m_iShotsLeft--;
  Jump(StateFire_10, StateFire_11, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarva::H0x015a001b_Fire_12(const CEntityEvent &) {
  CheckPlayerSwitch();
  Jump(StateFire_12, StateFire_13, FALSE, EInternal());
  return TRUE;
}

// With both arms gone: now and then an offspring, and a laser shot at most every laser interval, warned of.
BOOL CMechaLarva::H0x015a001d_Fire_14(const CEntityEvent &) {
  m_iShotsLeft = INDEX(IRnd() % LaserDraws);
  if (m_iShotsLeft > OffspringDraw && !m_bRechargePose && GetHealth() > OffspringHealthShare * m_fMaxHealth) {
    FireOffspring();
  }
  const TIME tmNow = _pTimer->CurrentTick();
  if (m_iShotsLeft <= MostSalvos && tmNow > m_tmNextLaser) {
    PlaySound(m_soLaser, SOUND_LASER_CHARGE, SOF_3D);
    SpawnReminder(this, LaserWarning, REMINDER_LASER_SHOT);
    m_tmNextLaser = tmNow + m_fMinLaserInterval;
  }
  CheckPlayerSwitch();
  Return(StateFire_14, EReturn());
  return TRUE;
}

CModelObject *CMechaLarva::GunModel(INDEX iArm) const {
  return iArm == LeftArm ? GetLeftGunModel() : GetRightGunModel();
}

void CMechaLarva::FireGun(INDEX iArm) {
  const BOOL bLeft = iArm == LeftArm;
  PlaySound(bLeft ? m_soFire1 : m_soFire2, SOUND_FIRE_PLASMA, SOF_3D);
  ShootProjectile(PRT_LARVA_PLASMA, bLeft ? m_vLeftGunPos : m_vRightGunPos, ANGLE3D(0, 0, 0));
  if (CModelObject *pmo = GunModel(iArm)) RemoveAttachmentFromModel(*pmo, GUN_PLASMA_BALL);
}

void CMechaLarva::ReloadGun(INDEX iArm) {
  CModelObject *pmo = GunModel(iArm);
  if (pmo == nullptr) return;
  AddAttachmentToModel(this, *pmo, GUN_PLASMA_BALL, MODEL_PLASMA_BALL, TEXTURE_PLASMA_BALL, 0, 0, 0);
  if (CAttachmentModelObject *pamo = pmo->GetAttachmentModel(GUN_PLASMA_BALL))
    pamo->amo_moModelObject.StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
}

// --- offspring ---

void CMechaLarva::LaunchOffspring() {
  if (m_penEnemy == nullptr) return;
  const EntityInfo *pei = static_cast<const EntityInfo *>(m_penEnemy->GetEntityInfo());
  FLOAT3D vTarget;
  GetEntityInfoPosition(m_penEnemy, pei != nullptr ? pei->vAimSpot : nullptr, vTarget);
  CPlacement3D plLaunch;
  FLOAT3D vOffset = m_vTailPos;
  ANGLE3D aOffset = OffspringAngle;
  PreparePropelledProjectile(plLaunch, vTarget, vOffset, aOffset);
  CEntity *penOffspring = CreateEntity(plLaunch, CLASS_LARVA_OFFSPRING);
  if (penOffspring == nullptr) return;
  ELaunchLarvaOffspring eLaunch;
  eLaunch.penLauncher = this;
  penOffspring->Initialize(eLaunch);
}

void CMechaLarva::FireOffspring() {
  PlaySound(m_soFire3, SOUND_FIRE_TAIL, SOF_3D);
  LaunchOffspring();
}

// Every half second: an offspring against a player that comes close, or now and then against an enemy out of
// sight; none at or below a tenth of its health.
void CMechaLarva::OffspringStep() {
  FindPlayer();
  const BOOL bHealthy = GetHealth() > OffspringHealthShare * m_fMaxHealth;
  if (bHealthy && AnyPlayerCloserThan(CloseDefenceRadius)) {
    CalcLaserPositions();
    FireOffspring();
  } else if (m_penEnemy != nullptr && bHealthy && !IsVisible(m_penEnemy) && IRnd() % 6 == 5) {
    CalcLaserPositions();
    FireOffspring();
  }
  SpawnReminder(this, OffspringPeriod, REMINDER_OFFSPRING);
}

// --- the lasers ---

void CMechaLarva::CalcLaserPositions() {
  const FLOAT3D &vPos = GetPlacement().pl_PositionVector;
  const FLOATmatrix3D &m = GetRotationMatrix();
  m_vLeftLaserPos = vPos + m * (LeftLaserOffset * m_fStretch);
  m_vRightLaserPos = vPos + m * (RightLaserOffset * m_fStretch);
}

// The shot comes even when the enemy was lost during the warning; the impacts come only when the larva may
// still move.
void CMechaLarva::LaserShotStep() {
  if (m_bMovementAllowed && m_bLasersDeployed) CastLasers();
  SpawnReminder(this, LaserImpactsDelay, REMINDER_LASER_IMPACTS);
}

void CMechaLarva::LaserImpactsStep() {
  if (m_bMovementAllowed) LaserImpacts();
  SpawnReminder(this, LasersOffDelay, REMINDER_LASERS_OFF);
}

void CMechaLarva::LasersOffStep() {
  m_bLeftLaserOn = FALSE;
  m_bRightLaserOn = FALSE;
}

void CMechaLarva::CastLasers() {
  if (m_penEnemy == nullptr) return;
  const FLOAT3D vTarget =
      IsVisible(m_penEnemy) ? m_penEnemy->GetPlacement().pl_PositionVector : m_vPlayerSpotted;
  struct Laser {
    const FLOAT3D &vFrom;
    BOOL &bOn;
    FLOAT3D &vEnd;
  } aLasers[] = {{m_vLeftLaserPos, m_bLeftLaserOn, m_vLeftLaserTarget},
                 {m_vRightLaserPos, m_bRightLaserOn, m_vRightLaserTarget}};
  for (Laser &l : aLasers) {
    CCastRay cr(this, l.vFrom, vTarget);
    cr.cr_fTestR = LaserRayRadius;
    cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
    cr.cr_bHitPortals = FALSE;
    cr.cr_bPhysical = FALSE;
    GetWorld()->CastRay(cr);
    // A brush that no entity owns (a world file's) stops the beam as the level's would, with no one to burn.
    l.bOn = cr.HasHit();
    if (!l.bOn) continue;
    l.vEnd = cr.cr_vHit;
    CEntity *penHit = cr.cr_penHit;
    if (penHit == nullptr) continue;
    FLOAT3D vBack = l.vFrom - cr.cr_vHit;
    vBack = vBack.Length() > 0.0f ? vBack.SafeNormalize() : FLOAT3D(0, 0, 1);
    penHit->InflictDirectDamage(penHit, this, DMT_BURNING, LaserDamage, FLOAT3D(0, 0, 0), vBack);
    // Through a model the beam runs on to the architecture behind it.
    if (penHit->GetRenderType() != RT_BRUSH) {
      cr.cr_ttHitModels = CCastRay::TT_NONE;
      GetWorld()->ContinueCast(cr);
      if (cr.HasHit()) l.vEnd = cr.cr_vHit;
    }
  }
}

void CMechaLarva::LaserImpacts() {
  for (const auto &[bOn, vEnd] :
       {std::pair{m_bLeftLaserOn, m_vLeftLaserTarget}, std::pair{m_bRightLaserOn, m_vRightLaserTarget}}) {
    if (!bOn) continue;
    const CPlacement3D pl(vEnd, ANGLE3D(0, 0, 0));
    for (BasicEffectType bet : {BET_CANNON, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE})
      SpawnEffect(pl, bet, 0.5f * m_fStretch);
    InflictRangeDamage(this, DMT_EXPLOSION, LaserBlastDamage, vEnd, LaserBlastHotSpot, LaserBlastFallOff);
  }
}

void CMechaLarva::RenderParticles() {
  if (m_bLeftLaserOn || m_bRightLaserOn) {
    CPlacement3D plLerped;
    GetLerpedPlacement(plLerped);
    FLOATmatrix3D m;
    MakeRotationMatrixFast(m, plLerped.pl_OrientationAngle);
    if (m_bLeftLaserOn)
      Particles_MechaLarvaLaser(this, plLerped.pl_PositionVector + m * (LeftLaserOffset * m_fStretch),
                                m_vLeftLaserTarget);
    if (m_bRightLaserOn)
      Particles_MechaLarvaLaser(this, plLerped.pl_PositionVector + m * (RightLaserOffset * m_fStretch),
                                m_vRightLaserTarget);
  }
  const CMechaLarvaCharger *penCharger = VX_AS(CMechaLarvaCharger, m_penRecharger);
  if (m_bRechargePose && penCharger != nullptr && penCharger->m_bBeamActive)
    Particles_LarvaEnergy(this, EnergyOffset * m_fStretch);
}
