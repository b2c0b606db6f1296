// The final boss's body: its light, footsteps, shakes, shading, particles, animations and sounds.
#include "bosses/Devil.h"

#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
constexpr RANGE LightHotSpot = 2.0f;
constexpr RANGE LightFallOff = 8.0f;
constexpr UBYTE LightGrey = 128;

// A walk animation's steps: when each foot comes down, counted from the start of the walk cycle (the walk
// loop's length for both), and where, in model units of the boss's frame.
struct FootSteps {
  CDevil::Animation fs_iAnim;
  TIME fs_tmLeft;
  TIME fs_tmRight;
};
constexpr FootSteps WalkSteps = {CDevil::ANIM_WALK, 0.4f, 2.05f};
constexpr FootSteps WalkStopSteps = {CDevil::ANIM_WALK_STOP, 0.6f, 1.7f};
constexpr FLOAT ModelUnit = 50.0f;
const FLOAT3D LeftFoot(0.374725f, 0.077671f, 0.075425f);
const FLOAT3D RightFoot(-0.402306f, 0.08646f, 0.292397f);
// A step counts once: a shake that started later than this before the step's time swallows it.
constexpr TIME StepShakeMargin = 0.1f;
constexpr FLOAT StepStrength = 1.0f;
// What a foot crushes under it.
constexpr FLOAT FootDamageAmount = 1000.0f;
constexpr FLOAT FootDamageRange = 12.5f;

// The shakes: felt within their fall-off, fading over their fade.
struct Shake {
  FLOAT sh_fFalloff;
  FLOAT sh_fFade;
};
constexpr Shake NearShake = {400.0f, 3.0f};
constexpr Shake FarShake = {2048.0f, 2.0f};

// Lit from straight above in a warm light.
const FLOAT3D ShadingDirection(0.0f, 270.0f, 0.0f);
constexpr COLOR ShadingAmbient = RGBToColor(32, 32, 32);
constexpr COLOR ShadingLight = RGBToColor(255, 235, 145);

// The electricity beam's rays, and the death's rising lines over their life.
constexpr INDEX BeamRays = 24;
constexpr FLOAT BeamSize = 2.0f;
constexpr FLOAT BeamPower = 2.0f;
constexpr FLOAT BeamKnees = 96.0f;
constexpr TIME DeathLinesFor = 2.0f;
constexpr TIME DeathParticlesFor = 4.0f;
constexpr FLOAT DeathLinesHeight = 0.25f;

void WriteShake(CWorldSettingsController &wsc, const CEntity &en, TIME tmStart, FLOAT fStrength,
                const Shake &sh) {
  wsc.m_tmShakeStarted = tmStart;
  wsc.m_vShakePos = en.GetPlacement().pl_PositionVector;
  wsc.m_fShakeFalloff = sh.sh_fFalloff;
  wsc.m_fShakeFade = sh.sh_fFade;
  wsc.m_fShakeIntensityZ = 0.0f;
  wsc.m_fShakeFrequencyZ = 5.0f;
  wsc.m_fShakeIntensityY = 0.1f * fStrength;
  wsc.m_fShakeFrequencyY = 5.0f;
  wsc.m_fShakeIntensityB = 2.5f * fStrength;
  wsc.m_fShakeFrequencyB = 7.2f;
  wsc.m_bShakeFadeIn = FALSE;
}
} // namespace

// --- the light ---

void CDevil::SetupLightSource() {
  CLightSource ls;
  ls.ls_ulFlags = LSF_MOVING_NO_SHADOWS;
  ls.ls_rHotSpot = LightHotSpot;
  ls.ls_rFallOff = LightFallOff;
  ls.ls_colColor = RGBToColor(LightGrey, LightGrey, LightGrey);
  ls.ls_ubPolygonalMask = 0;
  ls.ls_plftLensFlare = nullptr;
  ls.ls_paoLightAnimation = &m_aoLightAnimation;
  ls.ls_penEntity = this;
  m_lsLightSource.SetLightSource(ls);
}

void CDevil::PlayLightAnim(INDEX iAnim, ULONG ulFlags) {
  if (m_aoLightAnimation.HasData()) m_aoLightAnimation.PlayAnim(iAnim, ulFlags);
}

// --- footsteps and shakes ---

void CDevil::FootStep() {
  const CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  const TIME tmNow = _pTimer->CurrentTick();
  const TIME tmCycle = pmo->GetAnimLength(ANIM_WALK);
  // The start of the walk cycle: of the walk that still plays out before the next animation, or of the one
  // that plays now.
  const FootSteps *pfs = nullptr;
  TIME tmCycleStart = 0.0f;
  for (const FootSteps *pfsRow : {&WalkSteps, &WalkStopSteps}) {
    if (pmo->GetLastAnim() == pfsRow->fs_iAnim && pmo->ao_tmAnimStart > tmNow) {
      tmCycleStart = pmo->ao_tmAnimStart - tmCycle;
    } else if (pmo->GetAnim() == pfsRow->fs_iAnim && pmo->ao_tmAnimStart <= tmNow) {
      tmCycleStart = pmo->ao_tmAnimStart;
    } else {
      continue;
    }
    pfs = pfsRow;
    break;
  }
  if (pfs == nullptr || !(tmCycle > 0.0f)) return;
  CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr) return;
  const TIME tmThisCycle = tmCycleStart + std::floor((tmNow - tmCycleStart) / tmCycle) * tmCycle;
  const TIME tmLeft = tmThisCycle + pfs->fs_tmLeft;
  const TIME tmRight = tmThisCycle + pfs->fs_tmRight;
  if (tmNow >= tmRight && tmRight - StepShakeMargin > pwsc->m_tmShakeStarted) {
    FootDamage(RightFoot * ModelUnit);
    ScreenShake(tmRight, StepStrength);
    PlaySound(m_soFootR, SOUND_WALK_RIGHT, SOF_3D);
  } else if (tmNow >= tmLeft && pwsc->m_tmShakeStarted < tmLeft - StepShakeMargin) {
    FootDamage(LeftFoot * ModelUnit);
    ScreenShake(tmLeft, StepStrength);
    PlaySound(m_soFootL, SOUND_WALK_LEFT, SOF_3D);
  }
}

void CDevil::FootDamage(const FLOAT3D &vOffset) {
  const FLOAT3D vPoint = GetPlacement().pl_PositionVector + GetRotationMatrix() * vOffset;
  InflictRangeDamage(this, DMT_IMPACT, FootDamageAmount, vPoint, FootDamageRange, FootDamageRange);
}

void CDevil::ScreenShake(TIME tmStart, FLOAT fStrength) {
  if (CWorldSettingsController *pwsc = GetWSC(this)) WriteShake(*pwsc, *this, tmStart, fStrength, NearShake);
}

void CDevil::ScreenShakeFar(TIME tmStart, FLOAT fStrength) {
  if (CWorldSettingsController *pwsc = GetWSC(this)) WriteShake(*pwsc, *this, tmStart, fStrength, FarShake);
}

// --- shading and particles ---

BOOL CDevil::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  PrintConsoleTraces();
  vLightDirection = ShadingDirection;
  colAmbient = ShadingAmbient;
  colLight = ShadingLight;
  return CEntity::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CDevil::RenderParticles() {
  const TIME tmNow = _pTimer->CurrentTick();
  if (m_bRenderBeam)
    Particles_SpiritBeam(m_vBeamSource, m_vBeamTarget, BeamRays, BeamSize, BeamPower, BeamKnees);
  // Each effect switches itself off once it has stopped and faded out.
  if (tmNow > m_tmFireBreathStart) {
    const INDEX ctFlames = Particles_FireBreath(this, m_vFireBreathSource, m_vFireBreathTarget,
                                                m_tmFireBreathStart, m_tmFireBreathStop);
    if (ctFlames == 0 && tmNow > m_tmFireBreathStop) m_tmFireBreathStart = EffectOff;
  }
  if (tmNow > m_tmRegenerationStart) {
    const INDEX ctLines =
        Particles_Regeneration(this, m_tmRegenerationStart, m_tmRegenerationStop, 1.0f, FALSE);
    if (ctLines == 0 && tmNow > m_tmRegenerationStop) m_tmRegenerationStart = EffectOff;
  }
  if (m_tmDeathTime != -1.0f && tmNow > m_tmDeathTime && tmNow < m_tmDeathTime + DeathParticlesFor) {
    Particles_Regeneration(this, m_tmDeathTime, m_tmDeathTime + DeathLinesFor, DeathLinesHeight, TRUE);
  }
  CEnemyBase::RenderParticles();
}

// --- animations and sounds ---

void CDevil::StandingAnim() {
  StartModelAnim(ANIM_IDLE, AOF_LOOPING | AOF_NORESTART | AOF_SMOOTHCHANGE);
}

// The walk starts with its first step and goes on into its loop.
void CDevil::WalkingAnim() {
  const CModelObject *pmo = GetModelObject();
  if (m_bForIntro || pmo == nullptr || pmo->GetAnim() == ANIM_WALK) return;
  if (pmo->GetAnim() == ANIM_WALK_START) {
    StartModelAnim(ANIM_WALK, AOF_LOOPING | AOF_SMOOTHCHANGE);
  } else {
    StartModelAnim(ANIM_WALK_START, AOF_SMOOTHCHANGE);
  }
}

void CDevil::RunningAnim() {
  WalkingAnim();
}

void CDevil::RotatingAnim() {
  WalkingAnim();
}

INDEX CDevil::AnimForDamage(FLOAT) {
  StartModelAnim(ANIM_WOUND, 0);
  return ANIM_WOUND;
}

INDEX CDevil::AnimForDeath() {
  StartModelAnim(ANIM_DEATH, 0);
  return ANIM_DEATH;
}

void CDevil::DeathNotify() {
  StopFireBreath();
  StopRegeneration();
}

void CDevil::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SOF_3D);
}

void CDevil::SightSound() {}

void CDevil::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SOF_3D);
}

void CDevil::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}
