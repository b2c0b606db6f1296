// The behaviour every enemy runs: start-up, the outermost procedure, dormant and awake with their event
// tables, idling, the reflex pause on a new target, and the animation utilities the procedures use.
#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/TargetEvents.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/EnemyMarker.h"
#include "enemy_ai/Watcher.h"
#include "level/Bouncer.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

namespace {
// The enemy's own sound channel from start on.
constexpr FLOAT SoundFallOff = 80.0f;
constexpr FLOAT SoundHotSpot = 5.0f;
// A "Step height" of exactly this means the default step.
constexpr FLOAT StepHeightDefault = -1.0f;
constexpr FLOAT StepHeightDefaultValue = 2.0f;
// Added to the designer's heights for the engine's step-up and step-down.
constexpr FLOAT StepHeightMargin = 0.01f;
// Idling sounds come this often.
constexpr TIME IdleSoundMin = 5.0f;
constexpr TIME IdleSoundMax = 20.0f;

BOOL IsSkeletal(const CEntity *pen) {
  return pen->GetRenderType() == RT_MODELINSTANCE;
}
} // namespace

// --- animation utilities ---

FLOAT CEnemyBase::GetAnimLength(INDEX iAnim) {
  if (IsSkeletal(this))
    return GetModelInstance() != nullptr ? GetModelInstance()->GetAnimLength(iAnim) : 0.0f;
  return GetModelObject() != nullptr ? GetModelObject()->GetAnimLength(iAnim) : 0.0f;
}

FLOAT CEnemyBase::GetCurrentAnimLength() {
  if (IsSkeletal(this))
    return GetModelInstance() != nullptr ? GetModelInstance()->GetCurrentAnimLength() : 0.0f;
  return GetModelObject() != nullptr ? GetModelObject()->GetCurrentAnimLength() : 0.0f;
}

BOOL CEnemyBase::IsAnimFinished() {
  if (IsSkeletal(this)) return GetModelInstance() == nullptr || GetModelInstance()->IsAnimFinished();
  return GetModelObject() == nullptr || GetModelObject()->IsAnimFinished();
}

FLOAT CEnemyBase::GetPassedTime() {
  if (IsSkeletal(this)) return GetModelInstance() != nullptr ? GetModelInstance()->GetPassedTime() : 0.0f;
  return GetModelObject() != nullptr ? GetModelObject()->GetPassedTime() : 0.0f;
}

FLOAT3D CEnemyBase::GetModelStretch() {
  if (IsSkeletal(this)) {
    return GetModelInstance() != nullptr ? GetModelInstance()->mi_vStretch : FLOAT3D(1.0f, 1.0f, 1.0f);
  }
  return GetModelObject() != nullptr ? GetModelObject()->GetStretch() : FLOAT3D(1.0f, 1.0f, 1.0f);
}

void CEnemyBase::StretchModel(const FLOAT3D &vStretch) {
  if (IsSkeletal(this)) {
    if (GetModelInstance() != nullptr) GetModelInstance()->StretchModel(vStretch);
  } else if (GetModelObject() != nullptr) {
    GetModelObject()->StretchModel(vStretch);
  }
}

void CEnemyBase::StretchSingleModel(const FLOAT3D &vStretch) {
  if (IsSkeletal(this)) {
    if (GetModelInstance() != nullptr) GetModelInstance()->StretchModel(vStretch);
  } else if (GetModelObject() != nullptr) {
    GetModelObject()->StretchSingleModel(vStretch);
  }
}

// The random stretch is drawn once and kept in a property, so a saved game keeps the size.
void CEnemyBase::SizeModel() {
  FLOAT3D vStretch = GetModelStretch() * m_fStretchMultiplier;
  if (m_bApplyRandomStretch) {
    m_bApplyRandomStretch = FALSE;
    m_fRandomStretchMultiplier = 1.0f + (FRnd() - 0.5f) * m_fRandomStretchFactor;
  }
  vStretch *= m_fRandomStretchMultiplier;
  if (m_bResizeAttachments) {
    StretchModel(vStretch);
  } else {
    StretchSingleModel(vStretch);
  }
  ModelChangeNotify();
}

// --- start-up ---

BOOL CEnemyBase::MainLoop(const CEntityEvent &) {
  SizeModel();
  m_tmReflexMin = Max(m_tmReflexMin, 0.0f);
  m_tmReflexMax = Max(m_tmReflexMax, m_tmReflexMin);
  if (m_fStepHeight == StepHeightDefault) m_fStepHeight = StepHeightDefaultValue;
  // A template only waits to be copied by a spawner.
  if (m_bTemplate) {
    Return(StateMainLoop, EVoid());
    return TRUE;
  }
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMainLoop, StateMainLoop_01, FALSE, EBegin());
  return TRUE;
}

// A death in the start-up, before the behaviour that takes it is on the stack, is not lost: the enemy dies
// at once.
BOOL CEnemyBase::H0x01360070_MainLoop_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateMainLoop_01, StateMainLoop_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EDeath:
    Jump(StateMainLoop_01, StateDie, TRUE, ee);
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemyBase::H0x01360071_MainLoop_02(const CEntityEvent &) {
  CEntity *penWatcher = CreateEntity(GetPlacement(), CLASS_WATCHER);
  m_penWatcher = penWatcher;
  if (penWatcher != nullptr) {
    EWatcherInit eInit;
    eInit.penOwner = this;
    penWatcher->Initialize(eInit);
  }
  // The enemy starts walking at the marker after the one it was given.
  if (const CEnemyMarker *penMarker = VX_AS(CEnemyMarker, m_penMarker)) m_penMarker = penMarker->m_penTarget;
  m_vStartPosition = GetPlacement().pl_PositionVector;
  m_soSound.Set3DParameters(SoundFallOff, SoundHotSpot, 1.0f, 1.0f);
  en_fStepUpHeight = m_fStepHeight + StepHeightMargin;
  en_fStepDnHeight = m_fFallHeight + StepHeightMargin;
  EnemyPostInit();
  AdjustDifficulty();
  SetPredictable(TRUE);
  Call(StateMainLoop_03, StatePreMainLoop, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyBase::H0x01360072_MainLoop_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateMainLoop_03, StateStandardBehavior, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EDeath:
    Jump(StateMainLoop_03, StateDie, TRUE, ee);
    return TRUE;
  default:
    return FALSE;
  }
}

// --- the outermost behaviour: at the bottom of the stack for the enemy's whole life ---

BOOL CEnemyBase::StandardBehavior(const CEntityEvent &) {
  UnsetTimer();
  Jump(StateStandardBehavior, StateStandardBehavior_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360075_StandardBehavior_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateStandardBehavior_01, m_penEnemy != nullptr ? StateActive : StateInactive, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EStopBlindness:
    m_bBlind = FALSE;
    return TRUE;
  case EVENTCODE_EStopDeafness:
    m_bDeaf = FALSE;
    return TRUE;
  case EVENTCODE_ETouch: {
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    IfTargetCrushed(eTouch.penOther, (FLOAT3D)eTouch.plCollision);
    if (IsOfClass(eTouch.penOther.get(), CLASSNAME_BOUNCER)) JumpFromBouncer(this, eTouch.penOther.get());
    return TRUE;
  }
  case EVENTCODE_EWatchNow:
    if (m_penWatcher != nullptr) m_penWatcher->SendEvent(ee);
    return TRUE;
  case EVENTCODE_EDeath:
    Jump(StateStandardBehavior_01, StateDie, TRUE, ee);
    return TRUE;
  default:
    return FALSE;
  }
}

// --- awake ---

BOOL CEnemyBase::Active(const CEntityEvent &) {
  m_fDamageLeft = 0.0f;
  UnsetTimer();
  Jump(StateActive, StateActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360069_Active_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStop:
    Jump(StateActive_01, StateInactive, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_ETrigger:
    if (SetTargetSoft(FixupCausedToPlayer(this, static_cast<const ETrigger &>(ee).penCauser, TRUE))) {
      SightSound();
      SendEvent(EReconsiderBehavior());
    }
    return TRUE;
  case EVENTCODE_EStartAttack:
  case EVENTCODE_EStopAttack:
    return TRUE;
  case EVENTCODE_ESound: {
    CEntity *penHeard = static_cast<const ESound &>(ee).penOwner;
    if (!m_bDeaf && penHeard != nullptr && IsVisible(penHeard) && SetTargetSoft(penHeard)) {
      Call(StateActive_01, StateNewEnemySpotted, TRUE, EVoid());
    }
    return TRUE;
  }
  // Every called procedure that ends leads to a new choice.
  case EVENTCODE_EReturn:
  case EVENTCODE_EBegin:
  case EVENTCODE_ERestartAttack:
    SendEvent(EReconsiderBehavior());
    return TRUE;
  case EVENTCODE_ETouch:
    if (SetTargetHard(static_cast<const ETouch &>(ee).penOther)) {
      SightSound();
      SendEvent(EReconsiderBehavior());
    }
    return FALSE;
  case EVENTCODE_EDamage: {
    const EDamage &eDamage = static_cast<const EDamage &>(ee);
    SetTargetHard(eDamage.penInflictor);
    m_fDamageLeft -= eDamage.fAmount;
    if (m_fDamageLeft < 0.001f) {
      m_fDamageLeft = m_fDamageWounded;
      WoundedNotify(eDamage.dmtType);
      WoundSound();
      Call(StateActive_01, StateBeWounded, TRUE, eDamage);
    }
    return TRUE;
  }
  case EVENTCODE_EReconsiderBehavior:
    if (m_penEnemy != nullptr) {
      Call(StateActive_01, StateAttackEnemy, TRUE, EVoid());
    } else if (m_penMarker != nullptr) {
      Call(StateActive_01, StateMoveThroughMarkers, TRUE, EVoid());
    } else if (m_bOnStartPosition) {
      m_bOnStartPosition = FALSE;
      Call(StateActive_01, StateBeIdle, TRUE, EVoid());
    } else {
      Call(StateActive_01, StateReturnToStartPosition, TRUE, EVoid());
    }
    return TRUE;
  case EVENTCODE_EForceWound:
    Call(StateActive_01, StateBeWounded, TRUE, EDamage());
    return TRUE;
  case EVENTCODE_EWatch:
    if (SetTargetSoft(static_cast<const EWatch &>(ee).penSeen)) {
      if (m_bBlind && m_bTacticsStartOnSense) StartTacticsNow();
      Call(StateActive_01, StateNewEnemySpotted, TRUE, EVoid());
    }
    return TRUE;
  default:
    return FALSE;
  }
}

// --- dormant ---

BOOL CEnemyBase::Inactive(const CEntityEvent &) {
  StopMoving();
  StandingAnim();
  if (m_penWatcher != nullptr) m_penWatcher->SendEvent(EStart());
  UnsetTimer();
  Jump(StateInactive, StateInactive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x0136006c_Inactive_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStart:
  case EVENTCODE_EReturn:
    Jump(StateInactive_01, StateActive, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_ETrigger:
    if (SetTargetSoft(FixupCausedToPlayer(this, static_cast<const ETrigger &>(ee).penCauser, TRUE))) {
      Jump(StateInactive_01, StateActive, TRUE, EVoid());
    }
    return TRUE;
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EDamage: {
    // Damage by anything but a player leaves the enemy dormant, so that its watcher and the level's
    // triggers can still wake it.
    const EDamage &eDamage = static_cast<const EDamage &>(ee);
    if (SetTargetHard(eDamage.penInflictor)) {
      WoundedNotify(eDamage.dmtType);
      WoundSound();
      Call(StateInactive_01, StateBeWounded, TRUE, eDamage);
    }
    return TRUE;
  }
  default:
    return FALSE;
  }
}

// --- idling ---

BOOL CEnemyBase::BeIdle(const CEntityEvent &) {
  if (m_penWatcher != nullptr) m_penWatcher->SendEvent(EStart());
  StandingAnim();
  Jump(StateBeIdle, StateBeIdle_01, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x01360013_BeIdle_01(const CEntityEvent &) {
  SetTimerAfter(Lerp(IdleSoundMin, IdleSoundMax, FRnd()));
  Jump(StateBeIdle_01, StateBeIdle_02, FALSE, EBegin());
  return TRUE;
}

// Idles until an event handled below moves the enemy on.
BOOL CEnemyBase::H0x01360015_BeIdle_03(const CEntityEvent &) {
  IdleSound();
  Jump(StateBeIdle_03, StateBeIdle_01, FALSE, EInternal());
  return TRUE;
}

// --- the reflex pause on spotting a target ---

BOOL CEnemyBase::NewEnemySpotted(const CEntityEvent &) {
  const TIME tmReflex = Max(Lerp(m_tmReflexMin, m_tmReflexMax, FRnd()), 0.0f);
  if (tmReflex >= CTimer::TickQuantum) {
    StopMoving();
    StandingAnim();
    SetTimerAfter(tmReflex);
    Jump(StateNewEnemySpotted, StateNewEnemySpotted_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateNewEnemySpotted, StateNewEnemySpotted_02, FALSE, EInternal());
  return TRUE;
}

// The pause ignores everything but the timer, damage, the ship's beam and death: an enemy killed while it
// pauses must still die.
BOOL CEnemyBase::H0x01360026_NewEnemySpotted_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    Jump(StateNewEnemySpotted_01, StateNewEnemySpotted_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EHitBySpaceShipBeam:
  case EVENTCODE_EDamage:
  case EVENTCODE_EDeath:
    return FALSE;
  default:
    return TRUE;
  }
}

BOOL CEnemyBase::H0x01360027_NewEnemySpotted_02(const CEntityEvent &) {
  SightSound();
  Return(StateNewEnemySpotted_02, EReturn());
  return TRUE;
}
