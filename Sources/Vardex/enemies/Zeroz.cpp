/*
 * The attack is a loop of crouch and leap that runs until the base class says to cease.
 * PerformAttack_05 halts the creature and sets a random timer, PerformAttack_01 waits it out, and
 * PerformAttack_02 calls JumpAtTarget, whose return leads back to PerformAttack_05. Within the
 * leap, JumpAtTarget_03 steers and JumpAtTarget_01 waits for the next steering step or a touch,
 * passing m_vDesiredPosition and the desired translation along between them. Touching a player
 * drives health far below zero and sends EDeath, while the blow-up notice leads to Burst, which
 * m_bBurst holds to one run.
 */
#include "enemies/Zeroz.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "enemy_ai/Watcher.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CZeroz){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14F01, m_bBurst, "", 0, 0),
};
VX_COMPONENTS(CZeroz){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ZEROZ, "EFNMModels\\Enemies\\Zeroz\\Zeroz.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ZEROZ, "EFNMModels\\Enemies\\Zeroz\\Zeroz.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Zeroz\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_JUMP, "EFNMModels\\Enemies\\Zeroz\\Sounds\\Jump.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_JUMP_DEATH, "EFNMModels\\Enemies\\Zeroz\\Sounds\\JumpDeath.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Zeroz\\Sounds\\Sight.wav"),
};
VX_STATE_TABLE(CZeroz);
VX_CLASS_RECORD_PLAIN(CZeroz, VX_PROPERTY_COUNT(CZeroz), VX_COMPONENT_COUNT(CZeroz), CEnemyBase_DLLClass,
                      CLASSNAME_ZEROZ, "Thumbnails\\Zeroz.tbn", CZeroz::ClassId);

EntityInfo CZeroz::eiZeroz = {EIBT_FLESH, 100.0f, {0.0f, 1.3f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

const EnemySetup _esZeroz = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fHealth = 9.5f,
    .es_fDensity = 2000.0f,
    .es_tmMaxHoldBreath = 5.0f,
    .es_sptBlood = SPT_SLIME,
    .es_dWalkSpeed = {1.5f, 1.0f},
    .es_dWalkRotateSpeed = {500.0f, 10.0f},
    .es_dAttackRunSpeed = {15.0f, 5.0f},
    .es_dAttackRotateSpeed = {600.0f, 100.0f},
    .es_dCloseRunSpeed = {15.0f, 5.0f},
    .es_dCloseRotateSpeed = {360.0f},
    .es_fAttackDistance = 400.0f,
    .es_fCloseDistance = 250.0f,
    .es_fStopDistance = 0.0f,
    .es_fAttackFireTime = 2.0f,
    .es_fCloseFireTime = 0.5f,
    .es_fWatchRange = 500.0f,
    .es_fBlowUpLimit = 0.0f,
    .es_ctDebris = 0,
    .es_fDebrisSize = 2.0f,
    .es_fWoundThreshold = 0.0f,
    .es_fScore = 500.0f,
};

// The zeroz stops short: it lands where it leapt.
constexpr FLOAT ZerozDeceleration = 150.0f;
// Both the move frequency and the timer between two corrections in the air, so the heading is
// worked out about ten times a second.
constexpr TIME SteeringStep = 0.1f;
// A stain only under a body that lies on the floor.
constexpr FLOAT StainReach = 0.5f;

// What neither the crouch nor the leap heeds: noises and the watcher.
bool IsIgnoredNoise(const CEntityEvent &ee) {
  return ee.ee_slEvent == EVENTCODE_ESound || ee.ee_slEvent == EVENTCODE_EWatch;
}

} // namespace

CZeroz::CZeroz() = default;
CZeroz::~CZeroz() = default;

void CZeroz::SetDefaultProperties() {
  m_bBurst = FALSE;
  CEnemyBase::SetDefaultProperties();
}

void CZeroz::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  // The two ids are the ends of the sound enum, 0 and 3, with both jump sounds between them. A
  // sound added outside that run needs this call changed as well.
  PrecacheEnemySounds(pdec, SOUND_IDLE, SOUND_SIGHT);
  pdec->PrecacheClass(CLASS_BASIC_EFFECT, BET_ZEROZ_SPLASH_FX);
  pdec->PrecacheClass(CLASS_BLOOD_SPRAY, -1);
}

void *CZeroz::GetEntityInfo() {
  return &eiZeroz;
}

CTString CZeroz::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRS%s ate a marsh hopper", strPlayerName);
}

const CTFileName &CZeroz::GetComputerMessageName() const {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA, "Zeroz");
  return fnm;
}

// Every death bursts it, whatever the session allows.
BOOL CZeroz::ShouldBlowUp() {
  return TRUE;
}

// A slime stain under a body that lies on a brush; none in a world without one.
void CZeroz::LeaveStain(BOOL) {
  FLOAT3D vPoint;
  FLOATplane3D plPlane;
  if (GetNearestPolygon(vPoint, plPlane) == nullptr) return;
  // The nearest polygon may be far below a body that died in mid-leap. At 0.5 or more from the
  // entity's origin no stain is left.
  if ((vPoint - GetPlacement().pl_PositionVector).Length() >= StainReach) return;
  const FLOAT fSize = GetBoundingBox().Size().Length();
  const FLOAT3D vNormal = (FLOAT3D)plPlane;
  // The stain is lifted off the surface along its normal by 0.01 to 0.03, since (0 + 0.5) / 50 =
  // 0.01 and (1 + 0.5) / 50 = 0.03. This keeps it from lying in the same plane as the polygon, and
  // the random part keeps overlapping stains apart. Its width and height follow the diagonal of
  // the bounding box: a diagonal of 2 gives 1.5 each way.
  SpawnEnemyEffect(*this, CLASS_BASIC_EFFECT,
                   CPlacement3D(vPoint + vNormal * ((FRnd() + 0.5f) / 50.0f), ANGLE3D(0, 0, 0)),
                   BET_ZEROZ_STAIN, vNormal, FLOAT3D(0.75f * fSize, 0.75f * fSize, 1.0f));
}

void CZeroz::RunningAnim() {
  StartModelAnim(ANIM_LEAP, 0);
}

void CZeroz::BlowUpNotify() {
  Burst();
}

void CZeroz::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CZeroz::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}

void CZeroz::Burst() {
  if (m_bBurst) return;
  // Set before anything is spawned, so a repeated notice does nothing even when the spray could
  // not be created. The splash below does not depend on the spray.
  m_bBurst = TRUE;
  if (CEntity *penSpray = CreateEntity(GetPlacement(), CLASS_BLOOD_SPRAY)) {
    penSpray->SetParent(this);
    ESpawnSpray eSpray;
    eSpray.sptType = SPT_SLIME;
    eSpray.fSizeMultiplier = 2.0f;
    eSpray.fDamagePower = 1.0f;
    // The spray carries on in the direction of flight at an eighth of the speed: a body moving at
    // 16 gives a vector of length 2.
    eSpray.vDirection = en_vCurrentTranslationAbsolute / 8.0f;
    eSpray.penOwner = this;
    eSpray.colBurnColor = 0xFFFFFFFF;
    penSpray->Initialize(eSpray);
  }
  SpawnEnemyEffect(*this, CLASS_BASIC_EFFECT, GetPlacement(), BET_ZEROZ_SPLASH_FX, FLOAT3D(0, 0, 0),
                   FLOAT3D(0, 0, 0));
}

// --- the attack loop: crouch, leap, again ---

BOOL CZeroz::PerformAttack(const CEntityEvent &) {
  // Enters the loop at its test, so an attack that should already cease ends before the first
  // crouch.
  Jump(StatePerformAttack, StatePerformAttack_05, FALSE, EInternal());
  return TRUE;
}

BOOL CZeroz::H0x014f0005_PerformAttack_05(const CEntityEvent &) {
  if (ShouldCeaseAttack()) {
    // The target is dropped before the state that returns, so the caller resumes without one.
    SetTargetNone();
    Jump(StatePerformAttack_05, StatePerformAttack_06, FALSE, EInternal());
    return TRUE;
  }
  // Standing still is the crouch: without these two lines the push and turn of the last leap would
  // go on through the wait. The timer then runs from 0.25 to 0.65 seconds, drawn anew for each
  // leap.
  SetDesiredTranslation(FLOAT3D(0, 0, 0));
  SetDesiredRotation(ANGLE3D(0, 0, 0));
  SetTimerAfter(0.25f + 0.4f * FRnd());
  Jump(StatePerformAttack_05, StatePerformAttack_01, FALSE, EBegin());
  return TRUE;
}

BOOL CZeroz::H0x014f0001_PerformAttack_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETimer) {
    Jump(StatePerformAttack_01, StatePerformAttack_02, FALSE, EInternal());
    return TRUE;
  }
  // Noises and watcher events are reported as handled, so they cannot break off the crouch. Other
  // events return FALSE, which leaves them unhandled by this state.
  return ee.ee_slEvent == EVENTCODE_EBegin || IsIgnoredNoise(ee);
}

BOOL CZeroz::H0x014f0002_PerformAttack_02(const CEntityEvent &) {
  // The leap resumes at PerformAttack_03, which takes the loop through PerformAttack_04 back to
  // the test in PerformAttack_05.
  Call(StatePerformAttack_03, StateJumpAtTarget, TRUE, EVoid());
  return TRUE;
}

// --- the leap ---

BOOL CZeroz::JumpAtTarget(const CEntityEvent &) {
  // The target can be lost during the crouch. Returning at once sends control back to the loop's
  // test.
  if (m_penEnemy == nullptr) {
    Return(StateJumpAtTarget, EReturn());
    return TRUE;
  }
  // Taken once, at take-off. The steering uses this point and not the target itself, so a target
  // that moves away during the leap is not followed.
  m_vDesiredPosition = m_penEnemy->GetPlacement().pl_PositionVector;
  m_fMoveFrequency = SteeringStep;
  if (CalcPlaneDist(m_penEnemy) >= LongLeapDistance) {
    // With m_fCloseRunSpeed at 15, a long leap goes 15 to 17.5 forward, 5 to 10 up and up to 5 to
    // either side. The lunge below goes 22.5 forward and 10 up with no sideways part, and the hop
    // 5.625 forward and 5 up. Forward is negative z.
    const FLOAT fSide = 10.0f * (FRnd() - 0.5f);
    const FLOAT fUp = 5.0f + 5.0f * FRnd();
    const FLOAT fForward = m_fCloseRunSpeed + 2.5f * FRnd();
    SetDesiredTranslation(FLOAT3D(fSide, fUp, -fForward));
    RunningAnim();
    PlaySound(m_soSound, SOUND_JUMP, SoundSingle);
  } else if (IsInFrustum(m_penEnemy, Cos(LeapCone))) {
    SetDesiredTranslation(FLOAT3D(0.0f, 10.0f, -1.5f * m_fCloseRunSpeed));
    PlaySound(m_soSound, SOUND_JUMP_DEATH, SoundSingle);
    StartModelAnim(ANIM_LEAP, 0);
  } else {
    // A hop to turn toward a target off to the side.
    SetDesiredTranslation(FLOAT3D(0.0f, 5.0f, -1.5f * m_fCloseRunSpeed / 4.0f));
    PlaySound(m_soSound, SOUND_JUMP, SoundSingle);
    StartModelAnim(ANIM_LEAP, 0);
  }
  Jump(StateJumpAtTarget, StateJumpAtTarget_03, FALSE, EInternal());
  return TRUE;
}

// Turns toward where the target stood while the leap keeps its push.
BOOL CZeroz::H0x014f000a_JumpAtTarget_03(const CEntityEvent &) {
  m_fMoveSpeed = 0.0f;
  m_aRotateSpeed = m_aCloseRotateSpeed;
  // SetDesiredMovement works out a translation of its own, here from a move speed of zero, and
  // would wipe out the leap's push. The push is therefore read before the call and put back after
  // it, which leaves only the turning in effect.
  const FLOAT3D vLeap = GetDesiredTranslation();
  SetDesiredMovement();
  SetDesiredTranslation(vLeap);
  SetTimerAfter(SteeringStep);
  Jump(StateJumpAtTarget_03, StateJumpAtTarget_01, FALSE, EBegin());
  return TRUE;
}

// Landing on a brush ends the leap; landing on a player hurts it and bursts the zeroz, with no killer named,
// so that the player it leapt at is credited. Other bodies touched in the air change nothing.
BOOL CZeroz::H0x014f0008_JumpAtTarget_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    Jump(StateJumpAtTarget_01, StateJumpAtTarget_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch: {
    CEntity *penOther = static_cast<const ETouch &>(ee).penOther.get();
    if (penOther == nullptr) return TRUE;
    if ((penOther->GetRenderType() & RT_BRUSH) != 0) {
      // The steering timer is still running at landing. Left alone, it could fire in the next
      // crouch and end that wait too early.
      UnsetTimer();
      Return(StateJumpAtTarget_01, EReturn());
      return TRUE;
    }
    // The health test makes the landing count once: health is negative after the first touch, so
    // further touches before the death is handled hurt nobody.
    if (CEntity::IsDerivedFromClass(penOther, CLASSNAME_PLAYER) && GetHealth() > 0.0f) {
      InflictDirectDamage(penOther, this, DMT_IMPACT, LandingDamage, GetPlacement().pl_PositionVector,
                          -en_vGravityDir);
      SetHealth(-10000.0f);
      m_vDamageSum = FLOAT3D(0.0f, 10000.0f, 0.0f);
      SendEvent(EDeath());
    }
    return TRUE;
  }
  default:
    return ee.ee_slEvent == EVENTCODE_EBegin || IsIgnoredNoise(ee);
  }
}

BOOL CZeroz::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esZeroz);
  // The model has to be in place before it is stretched and before StandingAnim starts an
  // animation on it.
  SetEnemyModel(*this, MODEL_ZEROZ, TEXTURE_ZEROZ);
  en_fDeceleration = ZerozDeceleration;
  StretchEnemyModel(*this, 1.25f);
  StandingAnim();
  EnterMainLoop(*this);
  return TRUE;
}
