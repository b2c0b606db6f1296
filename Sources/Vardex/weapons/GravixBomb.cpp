/*
 * Sets off a blast around itself that kills ordinary enemies in two passes, with sound, glare and
 * shaking to go with it. Main needs an EGravixBomb event with an owner; without one it jumps
 * straight to Main_07, which destroys the bomb. Otherwise a rising shake builds up for 1.5 s,
 * Main_02 turns it into a stronger fading one and makes the first pass, and Main_04 makes the
 * second a quarter of a second later. Glare and shake are written into the world settings
 * controller, not kept here.
 */
#include "weapons/GravixBomb.h"

#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "enemy_ai/EnemyBase.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

namespace {

constexpr FLOAT BlastRange = 250.0f;
// Every enemy in range gets this much more than its health.
constexpr FLOAT BlastOverkill = 100.0f;
constexpr FLOAT ShakeDistance = 450.0f;
constexpr COLOR GlareColour = 0xffffff00;

} // namespace

VX_PROPERTIES(CGravixBomb){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x16201, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x16214, m_soBlast, "", 0, 0),
};
VX_COMPONENTS(CGravixBomb){
    VX_COMPONENT(ECT_SOUND, CGravixBomb::SOUND_BLOW, "EFNMSoundsZT\\Weapons\\GravixBombBlow.wav"),
};
VX_STATE_TABLE(CGravixBomb);
VX_CLASS_RECORD(CGravixBomb, VX_PROPERTY_COUNT(CGravixBomb), VX_COMPONENT_COUNT(CGravixBomb),
                CRationalEntity_DLLClass, "Gravix Bomb", "", 354, &VxNoHook, &VxNoHook,
                &CGravixBomb_PrecacheHook, &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(EGravixBomb, EVENTCODE_EGravixBomb)

void CGravixBomb_PrecacheHook(CDLLEntityClass *pdec, INDEX) {
  pdec->PrecacheSound(CGravixBomb::SOUND_BLOW);
}

CGravixBomb::CGravixBomb() = default;
CGravixBomb::~CGravixBomb() = default;

void CGravixBomb::SetDefaultProperties() {
  m_penOwner = nullptr;
  VX_OWN_SOUND_OBJECTS(CGravixBomb);
  CRationalEntity::SetDefaultProperties();
}

// The controller holds one shake, so each call replaces the one before. The intensity is scaled
// per axis: 4 gives 0.4 for Y and 10 for B, and Z stays still.
void CGravixBomb::ScreenShake(TIME tmStart, FLOAT fIntensity, FLOAT fDecay, BOOL bRising) {
  CWorldSettingsController *pwsc = GetWSC(this);
  // Without a controller the shake is dropped and the blast goes on.
  if (pwsc == nullptr) return;
  pwsc->m_tmShakeStarted = tmStart;
  pwsc->m_vShakePos = GetPlacement().pl_PositionVector;
  pwsc->m_fShakeFalloff = ShakeDistance;
  pwsc->m_fShakeFade = fDecay;
  pwsc->m_fShakeIntensityY = 0.1f * fIntensity;
  pwsc->m_fShakeFrequencyY = 5.0f;
  pwsc->m_fShakeIntensityB = 2.5f * fIntensity;
  pwsc->m_fShakeFrequencyB = 7.2f;
  pwsc->m_fShakeIntensityZ = 0.0f;
  pwsc->m_fShakeFrequencyZ = 5.0f;
  pwsc->m_bShakeFadeIn = bRising;
}

// The times are absolute: called with a delay of 1 and a duration of 2.8, the glare runs from 1 s
// to 3.8 s after the call. The bomb's three timers add up to 3.5 s, so the glare may outlast it.
void CGravixBomb::Flash(TIME tmDelay, TIME tmDuration, FLOAT fFadeIn, FLOAT fFadeOut) {
  CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr) return;
  pwsc->m_colGlaring = GlareColour;
  pwsc->m_tmGlaringStarted = _pTimer->CurrentTick() + tmDelay;
  pwsc->m_tmGlaringEnded = pwsc->m_tmGlaringStarted + tmDuration;
  pwsc->m_fGlaringFadeInRatio = fFadeIn;
  pwsc->m_fGlaringFadeOutRatio = fFadeOut;
}

// Bosses are spared; nothing but enemies is touched.
void CGravixBomb::DamagePass() {
  // Iterates over a copy, because a killed enemy may add or remove entities, and changing the
  // world's own list would invalidate the loop.
  const std::vector<CEntity *> apenEntities = GetWorld()->wo_apenEntities;
  for (CEntity *pen : apenEntities) {
    CEnemyBase *penEnemy = VX_AS(CEnemyBase, pen);
    if (penEnemy == nullptr) continue;
    // The range is inclusive: an enemy at exactly 250 is still hit.
    if (penEnemy->m_bBoss == 1 || DistanceTo(this, penEnemy) > BlastRange) continue;
    // An enemy with 300 health takes 400. The bomb itself is named as the source, not its owner.
    InflictDirectDamage(penEnemy, this, DMT_EXPLOSION, penEnemy->GetHealth() + BlastOverkill,
                        penEnemy->GetPlacement().pl_PositionVector, FLOAT3D(0.0f, 1.0f, 0.0f));
  }
}

BOOL CGravixBomb::Main(const CEntityEvent &ee) {
  InitAsVoid();
  // The event code is compared before the cast, since a static_cast checks nothing itself.
  const EGravixBomb *peBomb =
      ee.ee_slEvent == EVENTCODE_EGravixBomb ? static_cast<const EGravixBomb *>(&ee) : nullptr;
  if (peBomb == nullptr || peBomb->penOwner == nullptr) {
    Jump(StateMain, StateMain_07, FALSE, EInternal());
    return TRUE;
  }
  m_penOwner = peBomb->penOwner;
  m_soBlast.Set3DParameters(500.0f, 250.0f, 3.0f, 1.0f);
  PlaySound(m_soBlast, SOUND_BLOW, SOF_3D);
  // Whether the owner is a local player differs between machines, so the haptic effect plays just
  // where that player sits.
  if (_pNetwork->IsPlayerLocal(m_penOwner.get())) Haptic_PlayEffect("GravixBombBlow");
  Flash(1.0f, 2.8f, 0.3f, 0.3f);
  ScreenShake(_pTimer->CurrentTick(), 4.0f, 1.0f, TRUE);
  // Sound and shake lead the first damage by 1.5 s, and the glare starts half a second before it.
  SetTimerAfter(1.5f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CGravixBomb::H0x01620002_Main_02(const CEntityEvent &) {
  // Overwrites the rising shake with twice the intensity and lets it fade out from here.
  ScreenShake(_pTimer->CurrentTick(), 8.0f, 2.0f, FALSE);
  DamagePass();
  SetTimerAfter(0.25f);
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Whoever survived the first pass or came within range since is hit again.
BOOL CGravixBomb::H0x01620004_Main_04(const CEntityEvent &) {
  DamagePass();
  // Keeps the bomb, and with it the sound object it owns, in the world for a while after the last
  // damage.
  SetTimerAfter(1.75f);
  Jump(StateMain_04, StateMain_05, FALSE, EBegin());
  return TRUE;
}

// Both the normal course and a start without an owner end here.
BOOL CGravixBomb::H0x01620007_Main_07(const CEntityEvent &) {
  Destroy();
  Return(StateMain_07, EVoid());
  return TRUE;
}
