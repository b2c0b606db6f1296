// The elemental's fight: the ranged attacks by character, the stomp with its range damage, view shake and
// shockwave, the large one's show of anger, the damage filter, splitting into smaller copies and their
// flight, and the death that splits off two more.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/ScreenShake.h"
#include "common/SessionProperties.h"
#include "enemies/Elemental.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

namespace {

constexpr ULONG OnceAnim = 0;
// The playing animation ends its cycle before the new one starts.
constexpr ULONG SmoothAnim = AOF_SMOOTHCHANGE;

// Where the shots leave the body, in its own frame, before the character's stretch.
const FLOAT3D _vLargeFirstBomb(1.01069f, 0.989616f, -1.39743f);
const FLOAT3D _vLargeSecondBomb(-0.39656f, 1.08619f, -1.34373f);
const FLOAT3D _vHandBomb(-0.432948f, 1.51133f, -0.476662f);
// Where a copy leaves the splitting body.
const FLOAT3D _vSplitStart(0.0171274f, 1.78397f, -0.291414f);
constexpr FLOAT LargeStretch = 40.0f;
constexpr FLOAT BigStretch = 5.0f;
constexpr FLOAT SmallStretch = 1.5f;

// The large one's throw: its pitch rises from -33.75 degrees at the body to 11.25 at this distance and on.
constexpr FLOAT LargeThrowReach = 150.0f;
// The big one lobs at a fixed pitch.
constexpr ANGLE BigThrowPitch = 20.0f;

constexpr TIME LargeFirstThrow = 0.95f;
constexpr TIME LargeSecondThrow = 1.065f;
constexpr TIME BigThrow = 0.9f;
constexpr TIME SmallShot = 0.8f;
// The throw's animation stands on this long after the big and the small one's shot.
constexpr TIME FireRecover = 0.9f;
constexpr TIME StompDelay = 0.6f;
constexpr TIME AngerDelay = 2.0f;
constexpr TIME AngerStompDelay = 0.7f;
constexpr TIME LandingTimeout = 10.0f;

// The stomp by character: range damage, the view shake's strength (0: none) and the shockwave's size.
struct Stomp {
  FLOAT st_fDamage, st_fHotSpot, st_fFallOff, st_fShake, st_fShockwave;
};
constexpr Stomp _stLarge = {150.0f, 7.5f, 60.0f, 5.0f, 10.0f};
constexpr Stomp _stBig = {75.0f, 5.0f, 20.0f, 2.0f, 3.0f};
constexpr Stomp _stSmall = {25.0f, 2.5f, 10.0f, 0.0f, 1.0f};

// Players' views shake within this distance of the stomp.
constexpr FLOAT ShakeFallOff = 450.0f;
constexpr FLOAT ShakeFade = 3.0f;
constexpr FLOAT ShakeFrequencyYZ = 5.0f;
constexpr FLOAT ShakeFrequencyB = 7.2f;
constexpr FLOAT ShakeIntensityY = 0.1f;
constexpr FLOAT ShakeIntensityB = 2.5f;
constexpr FLOAT ShockwaveRaise = 0.1f;

// The big one takes strong bullets at 40 per cent.
constexpr FLOAT StrongBullet = 100.0f;
constexpr FLOAT StrongBulletDivisor = 2.5f;

// A copy's throw out of the body, straight ahead in its own frame, and its tumble.
constexpr FLOAT LargeCopySpeed = 40.0f;
constexpr FLOAT BigCopySpeed = 20.0f;
constexpr FLOAT CopySprayPower = 4.0f;
constexpr FLOAT CopySpraySize = 0.5f;

// The render types whose bit 4 is set (brushes, field brushes, terrain): what a copy lands on.
constexpr ULONG LandingRenderTypes = RT_BRUSH;

const EntityInfo *BodyInfo(CEntity *pen) {
  return pen != nullptr ? static_cast<const EntityInfo *>(pen->GetEntityInfo()) : nullptr;
}

// The height of an entity's target spot; 0 without body information.
FLOAT AimHeight(CEntity *pen) {
  const EntityInfo *pei = BodyInfo(pen);
  return pei != nullptr ? pei->vAimSpot[1] : 0.0f;
}

FLOAT3D AimPoint(CEntity *pen) {
  const EntityInfo *pei = BodyInfo(pen);
  FLOAT3D vAim;
  GetEntityInfoPosition(pen, pei != nullptr ? pei->vAimSpot : nullptr, vAim);
  return vAim;
}

FLOAT3D SpeedOf(CEntity *pen) {
  const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(pen);
  return penMovable != nullptr ? penMovable->en_vCurrentTranslationAbsolute : FLOAT3D(0, 0, 0);
}

} // namespace

void CElemental::SetNextAttackTime() {
  m_fShootTime = _pTimer->CurrentTick() + m_fAttackFireTime * (1.0f + FRnd() / 5.0f);
}

// --- the ranged attack ---

BOOL CElemental::Fire(const CEntityEvent &) {
  if (!IsLava()) {
    Return(StateFire, EReturn());
    return TRUE;
  }
  Jump(StateFire, StateLavaFire, TRUE, EVoid());
  return TRUE;
}

BOOL CElemental::LavaFire(const CEntityEvent &) {
  m_bHasFired = TRUE;
  if (!IsLarge()) {
    Jump(StateLavaFire, StateLavaFire_15, FALSE, EInternal());
    return TRUE;
  }
  StartModelAnim(ANIM_FIRE_LARGE, SmoothAnim);
  SetTimerAfter(TimeLeftInPreviousAnim() + LargeFirstThrow);
  Jump(StateLavaFire, StateLavaFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420005_LavaFire_02(const CEntityEvent &) {
  ThrowBigBomb(_vLargeFirstBomb * LargeStretch);
  PlaySound(m_soThird, SOUND_FIRE, SoundSingle);
  SetTimerAfter(LargeSecondThrow);
  Jump(StateLavaFire_02, StateLavaFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420007_LavaFire_04(const CEntityEvent &) {
  ThrowBigBomb(_vLargeSecondBomb * LargeStretch);
  PlaySound(m_soSecond, SOUND_FIRE, SoundSingle);
  StartModelAnim(ANIM_STAND, SmoothAnim);
  Call(StateLavaFire_05, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CElemental::H0x01420009_LavaFire_06(const CEntityEvent &) {
  MaybeSwitchToAnotherPlayer();
  SetNextAttackTime();
  Return(StateLavaFire_06, EReturn());
  return TRUE;
}

BOOL CElemental::H0x01420012_LavaFire_15(const CEntityEvent &) {
  if (!IsBig()) {
    Jump(StateLavaFire_15, StateLavaFire_13, FALSE, EInternal());
    return TRUE;
  }
  StartModelAnim(ANIM_FIRE, SmoothAnim);
  SetTimerAfter(TimeLeftInPreviousAnim() + BigThrow);
  Jump(StateLavaFire_15, StateLavaFire_07, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x0142000b_LavaFire_08(const CEntityEvent &) {
  ThrowBomb();
  PlaySound(m_soSound, SOUND_FIRE, SoundSingle);
  Jump(StateLavaFire_08, StateLavaFire_12, FALSE, EInternal());
  return TRUE;
}

BOOL CElemental::H0x01420010_LavaFire_13(const CEntityEvent &) {
  StartModelAnim(ANIM_FIRE, SmoothAnim);
  SetTimerAfter(TimeLeftInPreviousAnim() + SmallShot);
  Jump(StateLavaFire_13, StateLavaFire_09, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x0142000d_LavaFire_10(const CEntityEvent &) {
  ShootProjectile(PRT_LAVAMAN_STONE, _vHandBomb * SmallStretch, ANGLE3D(0, 0, 0));
  PlaySound(m_soSound, SOUND_FIRE, SoundSingle);
  Jump(StateLavaFire_10, StateLavaFire_11, FALSE, EInternal());
  return TRUE;
}

BOOL CElemental::H0x01420011_LavaFire_14(const CEntityEvent &) {
  SetTimerAfter(Max(GetAnimLength(ANIM_FIRE) - FireRecover, 0.0f));
  Jump(StateLavaFire_14, StateLavaFire_16, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420014_LavaFire_17(const CEntityEvent &) {
  StandingAnim();
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateLavaFire_17, StateLavaFire_18, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420016_LavaFire_19(const CEntityEvent &) {
  if (m_EecChar != ELC_SMALL) MaybeSwitchToAnotherPlayer();
  SetNextAttackTime();
  Return(StateLavaFire_19, EReturn());
  return TRUE;
}

// The large one's throw: from its hand, its pitch rising with the distance to the target.
void CElemental::ThrowBigBomb(const FLOAT3D &vOffset) {
  if (m_penEnemy == nullptr) return;
  const FLOAT3D vLaunch = GetPlacement().pl_PositionVector + GetRotationMatrix() * vOffset;
  const FLOAT fDistance = (m_penEnemy->GetPlacement().pl_PositionVector - vLaunch).Length();
  const ANGLE aPitch = (Min(fDistance / LargeThrowReach, 1.0f) - 0.75f) * 45.0f;
  LaunchBomb(vLaunch, AimHeight(m_penEnemy) - 2.0f, aPitch, vOffset, PRT_LAVAMAN_BIG_BOMB);
}

// The big one's lob: from its own position, at a fixed pitch, its hand's height above the target's spot.
void CElemental::ThrowBomb() {
  if (m_penEnemy == nullptr) return;
  LaunchBomb(GetPlacement().pl_PositionVector, BigStretch * _vHandBomb(2) - AimHeight(m_penEnemy) - 0.5f,
             BigThrowPitch, _vHandBomb * BigStretch, PRT_LAVAMAN_BOMB);
}

// A bomb thrown at a fixed pitch with the speed and lead that land it where the target will be.
void CElemental::LaunchBomb(const FLOAT3D &vShooter, FLOAT fShootHeight, ANGLE aPitch, const FLOAT3D &vOffset,
                            ProjectileType prt) {
  FLOAT fSpeed, fHeading;
  CalculateAngularLaunchParams(vShooter, fShootHeight, m_penEnemy->GetPlacement().pl_PositionVector,
                               SpeedOf(m_penEnemy), aPitch, fSpeed, fHeading);
  FLOAT3D vPosOffset = vOffset;
  ANGLE3D aOffset(fHeading, aPitch, 0.0f);
  CPlacement3D pl;
  PrepareFreeFlyingProjectile(pl, AimPoint(m_penEnemy), vPosOffset, aOffset);
  CEntity *penBomb = CreateEntity(pl, CLASS_PROJECTILE);
  if (penBomb == nullptr) return;
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = this;
  eLaunch.prtType = prt;
  eLaunch.fSpeed = fSpeed;
  eLaunch.fStretch = 0.0f;
  penBomb->Initialize(eLaunch);
}

// --- the close attack: the stomp ---

BOOL CElemental::Hit(const CEntityEvent &) {
  if (!IsLava()) {
    Return(StateHit, EReturn());
    return TRUE;
  }
  Jump(StateHit, StateLavaHit, TRUE, EVoid());
  return TRUE;
}

BOOL CElemental::LavaHit(const CEntityEvent &) {
  StartModelAnim(ANIM_STOMP, OnceAnim);
  SetTimerAfter(StompDelay);
  Jump(StateLavaHit, StateLavaHit_01, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420020_LavaHit_02(const CEntityEvent &) {
  StompDamage();
  PlaySound(m_soSecond, SOUND_KICK, SoundSingle);
  StartModelAnim(ANIM_STAND, SmoothAnim);
  Call(StateLavaHit_03, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

void CElemental::StompDamage() {
  FLOAT3D vCentre = GetPlacement().pl_PositionVector;
  if (m_penEnemy != nullptr) vCentre += m_penEnemy->GetRotationMatrix().GetColumn(2);
  const Stomp &st = IsLarge() ? _stLarge : IsBig() ? _stBig : _stSmall;
  InflictRangeDamage(this, DMT_IMPACT, st.st_fDamage, vCentre, st.st_fHotSpot, st.st_fFallOff);
  if (st.st_fShake > 0.0f) StartScreenShake(_pTimer->CurrentTick(), st.st_fShake);
  SpawnShockwave(st.st_fShockwave);
}

void CElemental::StartScreenShake(TIME tmStart, FLOAT fStrength) {
  ScreenShake ss;
  ss.ss_tmStart = tmStart;
  ss.ss_vPos = GetPlacement().pl_PositionVector;
  ss.ss_fFalloff = ShakeFallOff;
  ss.ss_fFade = ShakeFade;
  ss.ss_fIntensityZ = 0.0f;
  ss.ss_fFrequencyZ = ShakeFrequencyYZ;
  ss.ss_fIntensityY = fStrength * ShakeIntensityY;
  ss.ss_fFrequencyY = ShakeFrequencyYZ;
  ss.ss_fIntensityB = fStrength * ShakeIntensityB;
  ss.ss_fFrequencyB = ShakeFrequencyB;
  ss.ss_bFadeIn = FALSE;
  ::StartScreenShake(this, ss);
}

void CElemental::SpawnShockwave(FLOAT fStretch) {
  CPlacement3D pl = GetPlacement();
  pl.pl_PositionVector(2) += ShockwaveRaise;
  SpawnEnemyEffect(*this, CLASS_BASIC_EFFECT, pl, BET_CANNONSHOCKWAVE, FLOAT3D(0, 0, 0),
                   FLOAT3D(fStretch, fStretch, fStretch));
}

// --- the large one's show of anger as it becomes active ---

BOOL CElemental::ShowAnger(const CEntityEvent &) {
  SetTimerAfter(AngerDelay);
  Jump(StateShowAnger, StateShowAnger_01, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x0142003c_ShowAnger_02(const CEntityEvent &) {
  if (GetModelObject() != nullptr) GetModelObject()->PlayAnim(ANIM_ANGER, OnceAnim);
  PlaySound(m_soSound, SOUND_ANGER, SoundSingle);
  SetTimerAfter(Max(GetAnimLength(ANIM_ANGER) - CTimer::TickQuantum, 0.0f));
  Jump(StateShowAnger_02, StateShowAnger_03, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x0142003e_ShowAnger_04(const CEntityEvent &) {
  StartModelAnim(ANIM_STOMP, SmoothAnim);
  SetTimerAfter(AngerStompDelay);
  Jump(StateShowAnger_04, StateShowAnger_05, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420040_ShowAnger_06(const CEntityEvent &) {
  StompDamage();
  PlaySound(m_soSecond, SOUND_KICK, SoundSingle);
  SetTimerAfter(Max(GetAnimLength(ANIM_STOMP) - AngerStompDelay - CTimer::TickQuantum, 0.0f));
  Jump(StateShowAnger_06, StateShowAnger_07, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420042_ShowAnger_08(const CEntityEvent &) {
  StartModelAnim(ANIM_STOMP, OnceAnim);
  SetTimerAfter(StompDelay);
  Jump(StateShowAnger_08, StateShowAnger_09, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420044_ShowAnger_10(const CEntityEvent &) {
  StompDamage();
  PlaySound(m_soThird, SOUND_KICK, SoundSingle);
  SetTimerAfter(Max(GetAnimLength(ANIM_STOMP) - StompDelay - CTimer::TickQuantum, 0.0f));
  Jump(StateShowAnger_10, StateShowAnger_11, FALSE, EBegin());
  return TRUE;
}

// --- activation: a copy lands first, then the burning sound and the large one's anger ---

BOOL CElemental::PreMainLoop(const CEntityEvent &) {
  if (!m_bSplitCopy) {
    Jump(StatePreMainLoop, StatePreMainLoop_02, FALSE, EInternal());
    return TRUE;
  }
  m_bSplitCopy = FALSE;
  // A copy gives its score but is no kill of its own.
  m_iCountsAsKill = 0;
  Jump(StatePreMainLoop, StatePreMainLoop_01, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420048_PreMainLoop_01(const CEntityEvent &ee) {
  return CallThenGoOnAtReturn(ee, StatePreMainLoop_01, StateWaitForLanding, StatePreMainLoop_02);
}

BOOL CElemental::H0x0142004a_PreMainLoop_03(const CEntityEvent &) {
  if (IsLarge() || (IsBig() && IsLava())) PlaySound(m_soBurning, SOUND_LAVA_BURN, SoundLoop);
  if (IsLarge()) {
    Jump(StatePreMainLoop_03, StatePreMainLoop_04, FALSE, EBegin());
  } else {
    Jump(StatePreMainLoop_03, StatePreMainLoop_05, FALSE, EInternal());
  }
  return TRUE;
}

// Killed while it shows its anger, it dies: nothing below would take the death.
BOOL CElemental::H0x0142004b_PreMainLoop_04(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EDeath) {
    Jump(StatePreMainLoop_04, CEnemyBase::StateDie, TRUE, ee);
    return TRUE;
  }
  return CallThenGoOnAtReturn(ee, StatePreMainLoop_04, StateShowAnger, StatePreMainLoop_05);
}

BOOL CElemental::WaitForLanding(const CEntityEvent &) {
  SetPhysicsFlags(EPF_ENEMY_WALKING);
  SetTimerAfter(LandingTimeout);
  Jump(StateWaitForLanding, StateWaitForLanding_01, FALSE, EBegin());
  return TRUE;
}

// In flight the copy heeds nothing until it touches the level's geometry or the time runs out.
BOOL CElemental::H0x01420001_WaitForLanding_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    Jump(StateWaitForLanding_01, StateWaitForLanding_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch: {
    const CEntity *penOther = static_cast<const ETouch &>(ee).penOther;
    if (penOther == nullptr || (ULONG(penOther->GetRenderType()) & LandingRenderTypes) == 0) return TRUE;
    StopMoving();
    UnsetTimer();
    Jump(StateWaitForLanding_01, StateWaitForLanding_02, FALSE, EInternal());
    return TRUE;
  }
  default:
    return TRUE;
  }
}

// The throw is over: from here on the copy moves as a walker, no longer bouncing as a thrown body does.
BOOL CElemental::H0x01420002_WaitForLanding_02(const CEntityEvent &) {
  en_bFreeFlight = false;
  StartModelAnim(ANIM_APPEAR, OnceAnim);
  Return(StateWaitForLanding_02, EReturn());
  return TRUE;
}

// --- damage and splitting ---

// Nothing of an elemental's hurts an elemental, nor telefrag the large one; the big one shrugs off most of a
// strong bullet. Once it has fired, damage enough for a further split makes it wound itself, and the wound
// splits it. Dormant in the box or the plane it takes no damage at all.
void CElemental::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                               const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (CEntity::IsOfClass(penInflictor, CLASSNAME_ELEMENTAL)) return;
  if (IsLarge() && dmtType == DMT_TELEFRAG) return;
  if (IsBig() && dmtType == DMT_BULLET && fDamageAmmount > StrongBullet)
    fDamageAmmount /= StrongBulletDivisor;
  if (m_bHasFired && m_bSpawnWhenHarmed && (IsLarge() || IsBig()) && m_ctSplits < SplitSteps()) {
    SendEvent(EForceWound());
  }
  if (m_EesCurrentState != ELS_NORMAL) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

BOOL CElemental::BeWounded(const CEntityEvent &ee) {
  if (m_bHasFired) SpawnNewElemental();
  Jump(StateBeWounded, CEnemyBase::StateBeWounded, FALSE, ee);
  return TRUE;
}

void CElemental::SpawnNewElemental() {
  INDEX ctAllowed = SplitSteps();
  if (m_bSpawnOnBlowUp && (IsLarge() || IsBig()) && GetHealth() <= 0.0f) ctAllowed += DeathSplits;
  if (m_ctSplits >= ctAllowed) return;

  const FLOAT fHeading = 180.0f * FRnd() - 90.0f;
  const FLOAT fPitch = IsLarge() ? 30.0f * FRnd() + 30.0f : 20.0f * FRnd() + 40.0f;
  CPlacement3D pl(_vSplitStart * (IsLarge() ? LargeStretch : BigStretch), ANGLE3D(fHeading, fPitch, 0.0f));
  pl.RelativeToAbsolute(GetPlacement());
  CElemental *penCopy = nullptr;
  try {
    penCopy = static_cast<CElemental *>(GetWorld()->CreateEntity_t(pl, GetClass()));
  } catch (const CTString &) {
    return;
  }
  if (penCopy == nullptr) return;
  penCopy->m_EetType = m_EetType;
  penCopy->m_EecChar = IsLarge() ? ELC_BIG : ELC_SMALL;
  penCopy->m_EesState = ELS_BOX;
  penCopy->m_fDensity = m_fDensity;
  penCopy->m_colColor = m_colColor;
  penCopy->m_penEnemy = m_penEnemy;
  penCopy->m_ttTarget = m_ttTarget;
  penCopy->m_bSplitCopy = TRUE;
  penCopy->Initialize(EVoid());
  penCopy->LaunchAsFreeProjectile(FLOAT3D(0.0f, 0.0f, IsLarge() ? -LargeCopySpeed : -BigCopySpeed), this);
  penCopy->SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 360.0f * FRnd() - 180.0f));

  if (CEntity *penSpray = CreateEntity(pl, CLASS_BLOOD_SPRAY)) {
    penSpray->SetParent(penCopy);
    ESpawnSpray eSpawn;
    eSpawn.sptType = SPT_LAVASTONES;
    eSpawn.fDamagePower = CopySprayPower;
    eSpawn.fSizeMultiplier = CopySpraySize;
    eSpawn.vDirection = FLOAT3D(0.0f, -0.5f, 0.0f);
    eSpawn.penOwner = penCopy;
    eSpawn.colBurnColor = 0xFFFFFFFF;
    penSpray->Initialize(eSpawn);
  }
  m_ctSplits++;
}

// --- dying: two more copies, then the framework's death ---

BOOL CElemental::Death(const CEntityEvent &) {
  if (m_bSpawnOnBlowUp && (IsLarge() || IsBig())) {
    SpawnNewElemental();
    SpawnNewElemental();
  }
  Jump(StateDeath, StateDeath_01, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::H0x01420038_Death_02(const CEntityEvent &) {
  if (GetModelObject() != nullptr) GetModelObject()->mo_toBump.SetData(nullptr);
  Jump(StateDeath_02, StateDeath_03, FALSE, EInternal());
  return TRUE;
}
