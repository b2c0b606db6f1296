// The final boss's regeneration, the space ship's beam that holds it, and its own death sequence.
#include "bosses/Devil.h"
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Shell.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

namespace {
// Healing per second by health band; below the lowest band the boss orders itself the fast regeneration,
// at and above the highest it does not heal.
constexpr FLOAT ImpulseBelow = 5000.0f;
constexpr FLOAT HealthHigh = 7500.0f;
constexpr FLOAT HealthHigher = 10000.0f;
constexpr FLOAT HealthFull = 15000.0f;
constexpr FLOAT RegenerationLow = 295.9f * 0.75f;
constexpr FLOAT RegenerationMedium = 180.0f * 0.75f;
constexpr FLOAT RegenerationHigh = 180.0f * 0.25f;
// The healing rests this long after each hit of the beam.
constexpr TIME BeamPause = 0.5f;

// The fast regeneration: this much health over this time, whatever the maximum; its particles stop a
// moment before it ends.
constexpr TIME RegenerateTime = 4.0f;
constexpr FLOAT RegenerateHealth = 10000.0f;
constexpr TIME RegenerateParticlesEarly = 1.5f;

// The animations of the beam's wound, the regeneration and the idle stand.
constexpr INDEX AnimWoundStart = 25;
constexpr INDEX AnimWoundHold = 26;
constexpr INDEX AnimWoundEnd = 27;
constexpr INDEX AnimRegenerate = 28;
constexpr INDEX AnimIdle = 23;
// The wound's start and end are left this much before their last frame; the hold lasts at least this long
// after the last hit.
constexpr TIME WoundOverlap = 0.1f;

// The death: the fall, the far shake of this strength when it lands, the particles and the screen's glare,
// then the vanishing.
constexpr TIME DeathFallTime = 4.66f;
constexpr FLOAT DeathShakeStrength = 5.0f;
constexpr COLOR DeathGlareColor = 0xFFFFFF00UL;
constexpr TIME DeathGlareDelay = 1.5f;
constexpr TIME DeathGlareTime = 1.0f;
constexpr FLOAT DeathGlareFadeIn = 0.2f;
constexpr FLOAT DeathGlareFadeOut = 0.7f;
constexpr TIME DisappearTime = 0.25f;
} // namespace

void CDevil::RegenerationTick() {
  // The console's kill switch, only where enemies keep to one player.
  if (_pShell->GetINDEX("cht_bKillFinalBoss") != 0 && GetSP()->sp_bSoloGame) {
    _pShell->SetINDEX("cht_bKillFinalBoss", 0);
    SetHealth(-1.0f);
    // Below 0 no later hit would cross 0 and bring the death, so the boss sends it itself.
    EDeath eDeath;
    eDeath.eLastDamage.penInflictor = this;
    SendEvent(eDeath);
    return;
  }
  const FLOAT fHealth = GetHealth();
  if (m_dsDevilState == DS_REGENERATION_IMPULSE || fHealth <= 0.0f || fHealth >= HealthFull) return;
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow < m_tmHitBySpaceShipBeam + BeamPause) return;
  if (fHealth < ImpulseBelow) {
    SendEvent(ERegenerationImpuls());
    return;
  }
  const FLOAT fRate = fHealth < HealthHigh     ? RegenerationLow
                      : fHealth < HealthHigher ? RegenerationMedium
                                               : RegenerationHigh;
  SetHealth(fHealth + fRate * CTimer::TickQuantum);
}

void CDevil::StopFireBreath() {
  m_tmFireBreathStop = _pTimer->CurrentTick();
}

void CDevil::StopRegeneration() {
  m_tmRegenerationStop = _pTimer->CurrentTick();
}

// --- the fast regeneration ---

BOOL CDevil::Regenerate(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  m_dsStateBeforeRegeneration = m_dsDevilState;
  m_dsDevilState = DS_REGENERATION_IMPULSE;
  StartModelAnim(AnimRegenerate, 0);
  PlaySound(m_soSound, SOUND_HEAL, SoundSingle);
  StopFireBreath();
  m_tmRegenerationStart = tmNow;
  m_tmRegenerationStop = tmNow + RegenerateTime - RegenerateParticlesEarly;
  m_tmPhaseStart = tmNow;
  Jump(StateRegenerate, StateRegenerate_01, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c0128_Regenerate_01(const CEntityEvent &) {
  if (_pTimer->CurrentTick() < m_tmPhaseStart + RegenerateTime) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateRegenerate_01, StateRegenerate_02, FALSE, EBegin());
  } else {
    Jump(StateRegenerate_01, StateRegenerate_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDevil::H0x014c012a_Regenerate_03(const CEntityEvent &) {
  SetHealth(GetHealth() + RegenerateHealth / RegenerateTime * CTimer::TickQuantum);
  Jump(StateRegenerate_03, StateRegenerate_01, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c012b_Regenerate_04(const CEntityEvent &) {
  m_dsDevilState = m_dsStateBeforeRegeneration;
  Return(StateRegenerate_04, EReturn());
  return TRUE;
}

// --- the space ship's beam ---

BOOL CDevil::HitBySpaceShipBeam(const CEntityEvent &) {
  // A hit during the fast regeneration ends it here: the boss takes its phase back, else it would stay
  // in the regeneration's phase, beyond harm and healing, for good.
  if (m_dsDevilState == DS_REGENERATION_IMPULSE) m_dsDevilState = m_dsStateBeforeRegeneration;
  UnsetTimer();
  Call(StateHitBySpaceShipBeam_01, StateWoundedByBeam, FALSE, EVoid());
  return TRUE;
}

// The hits that the wound's own waits leave keep the healing paused.
BOOL CDevil::H0x014c006c_HitBySpaceShipBeam_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EHitBySpaceShipBeam:
    m_tmHitBySpaceShipBeam = _pTimer->CurrentTick();
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateHitBySpaceShipBeam_01, StateHitBySpaceShipBeam_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CDevil::H0x014c006d_HitBySpaceShipBeam_02(const CEntityEvent &) {
  UnsetTimer();
  Return(StateHitBySpaceShipBeam_02, EReturn());
  return TRUE;
}

BOOL CDevil::WoundedByBeam(const CEntityEvent &) {
  StopMoving();
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
  StartModelAnim(AnimWoundStart, AOF_SMOOTHCHANGE);
  SetTimerAfter(GetAnimLength(AnimWoundStart) - WoundOverlap);
  Jump(StateWoundedByBeam, StateWoundedByBeam_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0062_WoundedByBeam_02(const CEntityEvent &) {
  StartModelAnim(AnimWoundHold, AOF_LOOPING | AOF_SMOOTHCHANGE);
  SetTimerAfter(WoundOverlap);
  Jump(StateWoundedByBeam_02, StateWoundedByBeam_03, FALSE, EBegin());
  return TRUE;
}

// The boss holds its wound while the beam keeps hitting it.
BOOL CDevil::H0x014c0063_WoundedByBeam_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EHitBySpaceShipBeam:
    m_tmHitBySpaceShipBeam = _pTimer->CurrentTick();
    SetTimerAfter(WoundOverlap);
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateWoundedByBeam_03, StateWoundedByBeam_04, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CDevil::H0x014c0064_WoundedByBeam_04(const CEntityEvent &) {
  StartModelAnim(AnimWoundEnd, AOF_SMOOTHCHANGE);
  SetTimerAfter(GetAnimLength(AnimWoundEnd) - WoundOverlap);
  Jump(StateWoundedByBeam_04, StateWoundedByBeam_05, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0066_WoundedByBeam_06(const CEntityEvent &) {
  StartModelAnim(AnimIdle, AOF_LOOPING | AOF_SMOOTHCHANGE);
  Return(StateWoundedByBeam_06, EReturn());
  return TRUE;
}

// --- the death ---

BOOL CDevil::Death(const CEntityEvent &) {
  SetFlags(GetFlags() & ~ENF_ALIVE);
  StopFireBreath();
  StopRegeneration();
  StopMoving();
  DeathSound();
  SetCollisionFlags(ECF_BOSS_FIGHT);
  AnimForDeath();
  SetTimerAfter(DeathFallTime);
  Jump(StateDeath, StateDeath_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0134_Death_02(const CEntityEvent &) {
  ScreenShakeFar(_pTimer->CurrentTick(), DeathShakeStrength);
  SetTimerAfter(GetAnimLength(ANIM_DEATH) - DeathFallTime);
  Jump(StateDeath_02, StateDeath_03, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0136_Death_04(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  m_tmDeathTime = tmNow;
  if (CWorldSettingsController *pwsc = GetWSC(this)) {
    pwsc->m_colGlaring = DeathGlareColor;
    pwsc->m_tmGlaringStarted = tmNow + DeathGlareDelay;
    pwsc->m_tmGlaringEnded = pwsc->m_tmGlaringStarted + DeathGlareTime;
    pwsc->m_fGlaringFadeInRatio = DeathGlareFadeIn;
    pwsc->m_fGlaringFadeOutRatio = DeathGlareFadeOut;
  }
  SetTimerAfter(DeathGlareDelay);
  Jump(StateDeath_04, StateDeath_05, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0138_Death_06(const CEntityEvent &) {
  PlaySound(m_soFootL, SOUND_DISAPPEAR, SoundSingle);
  SetTimerAfter(DisappearTime);
  Jump(StateDeath_06, StateDeath_07, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c013a_Death_08(const CEntityEvent &) {
  SwitchToEditorModel();
  PlaySound(m_soFootR, SOUND_DEATH_PARTICLES, SOF_3D);
  Return(StateDeath_08, EEnd());
  return TRUE;
}
