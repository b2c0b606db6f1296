// The final boss's body: the footsteps of its walk (damage under the foot, a shake, a sound, once a step),
// the two shake writers, its fixed shading, its particles by their times, and its animation and sound hooks.
#include "BossFixture.h"
#include "Support/ParticleFixture.h"
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <functional>
#include <vector>

namespace {

class DevilBodyTest : public DevilTest {
protected:
  static void SetUpTestSuite() {
    EnsureLibraryLoaded();
    InitParticles();
  }
  static void TearDownTestSuite() { CloseParticles(); }
  // A body at the point, with health to lose.
  CLiveEntity *Victim(const FLOAT3D &v) {
    auto *pen = static_cast<CLiveEntity *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CLiveEntity_DLLClass));
    pen->SetHealth(5000.0f);
    pen->SetCollisionFlags(ECF_ENEMY_BODY);
    return pen;
  }
  // The times the controller's shake started anew, tick by tick over the span.
  std::vector<TIME> ShakesOver(TIME tmSpan) {
    std::vector<TIME> atm;
    const TIME tmEnd = wo.CurrentTime() + tmSpan;
    while (wo.CurrentTime() < tmEnd - 0.001f) {
      const TIME tmBefore = penWsc->m_tmShakeStarted;
      wo.Tick();
      if (penWsc->m_tmShakeStarted != tmBefore) atm.push_back(penWsc->m_tmShakeStarted);
    }
    return atm;
  }
};

::testing::AssertionResult Times(const std::vector<TIME> &atm, const std::vector<TIME> &atmWanted) {
  bool bSame = atm.size() == atmWanted.size();
  for (size_t i = 0; bSame && i < atm.size(); i++)
    bSame = std::fabs(atm[i] - atmWanted[i]) < 1e-3f;
  if (bSame) return ::testing::AssertionSuccess();
  auto Text = [](const std::vector<TIME> &a) {
    std::string str;
    for (TIME tm : a)
      str += std::to_string(tm) + " ";
    return str;
  };
  return ::testing::AssertionFailure() << Text(atm) << "is not " << Text(atmWanted);
}

// A walk cycle of 3.3 s steps left 0.4 s and right 2.05 s into it: each step hurts what stands under that
// foot, shakes the screen from the boss and sounds once, however often the step is looked at; the walk's
// stop steps at 0.6 s and 1.7 s.
TEST_F(DevilBodyTest, EachStepOfAWalkHurtsShakesAndSoundsOnce) {
  Controller();
  CDevil *pen = NewDevil();
  // Under the left foot (50 model units to the metre), and far from both.
  CLiveEntity *penUnder = Victim(FLOAT3D(0.374725f, 0.077671f, 0.075425f) * 50.0f);
  CLiveEntity *penAway = Victim(FLOAT3D(-200, 0, 0));
  wo.wo_bLogSounds = true;
  Run(0.5f);
  _pConsole->Clear();
  const TIME tmWalk = wo.CurrentTime();
  pen->StartModelAnim(CDevil::ANIM_WALK, AOF_LOOPING);
  EXPECT_TRUE(Times(ShakesOver(3.3f), {tmWalk + 0.4f, tmWalk + 2.05f}));
  // Looked at again and again, a step that has been taken is not taken twice.
  for (INDEX i = 0; i < 3; i++)
    pen->FootStep();
  EXPECT_EQ(_pConsole->CountLinesWith("Sounds\\WalkL.wav"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Sounds\\WalkR.wav"), 1);
  EXPECT_LT(penUnder->GetHealth(), 5000.0f - 999.0f);
  EXPECT_EQ(penAway->GetHealth(), 5000.0f);
  EXPECT_EQ(penWsc->m_vShakePos, pen->GetPlacement().pl_PositionVector);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityY, 0.1f);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, 2.5f);
  EXPECT_EQ(penWsc->m_fShakeFalloff, 400.0f);

  const TIME tmStop = wo.CurrentTime();
  pen->StartModelAnim(CDevil::ANIM_WALK_STOP, 0);
  EXPECT_TRUE(Times(ShakesOver(2.0f), {tmStop + 0.6f, tmStop + 1.7f}));
  // Standing, it takes no step.
  pen->StandingAnim();
  EXPECT_TRUE(ShakesOver(4.0f).empty());
}

// A shake from elsewhere that started less than 0.1 s before a step swallows that step; without a settings
// controller the boss walks silently and harmlessly.
TEST_F(DevilBodyTest, AnEarlierShakeSwallowsAStepAndWithoutAControllerThereIsNone) {
  Controller();
  CDevil *pen = NewDevil();
  Run(0.5f);
  const TIME tmWalk = wo.CurrentTime();
  pen->StartModelAnim(CDevil::ANIM_WALK, AOF_LOOPING);
  Run(0.3f);
  penWsc->m_tmShakeStarted = tmWalk + 0.35f;
  EXPECT_TRUE(Times(ShakesOver(3.0f), {tmWalk + 2.05f}));

  wo.Clear();
  CDevil *penAlone = NewDevil();
  CLiveEntity *penUnder = Victim(FLOAT3D(0.374725f, 0.077671f, 0.075425f) * 50.0f);
  wo.wo_bLogSounds = true;
  _pConsole->Clear();
  penAlone->StartModelAnim(CDevil::ANIM_WALK, AOF_LOOPING);
  Run(3.5f);
  EXPECT_EQ(_pConsole->CountLinesWith("Sounds\\Walk"), 0);
  EXPECT_EQ(penUnder->GetHealth(), 5000.0f);
}

// The far shake differs from the near one only in its fall-off and fade; both start when told.
TEST_F(DevilBodyTest, TheShakeWritersFillTheControllersShake) {
  Controller();
  CDevil *pen = PlaceDevil(FLOAT3D(3, 0, -7));
  pen->Initialize();
  struct Writer {
    std::function<void(TIME, FLOAT)> fnShake;
    FLOAT fFalloff, fFade;
  };
  for (const Writer &w : {Writer{[&](TIME tm, FLOAT f) { pen->ScreenShake(tm, f); }, 400.0f, 3.0f},
                          Writer{[&](TIME tm, FLOAT f) { pen->ScreenShakeFar(tm, f); }, 2048.0f, 2.0f}}) {
    penWsc->m_bShakeFadeIn = TRUE;
    w.fnShake(12.5f, 5.0f);
    EXPECT_EQ(penWsc->m_tmShakeStarted, 12.5f);
    EXPECT_EQ(penWsc->m_vShakePos, FLOAT3D(3, 0, -7));
    EXPECT_EQ(penWsc->m_fShakeFalloff, w.fFalloff);
    EXPECT_EQ(penWsc->m_fShakeFade, w.fFade);
    EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityY, 0.5f);
    EXPECT_EQ(penWsc->m_fShakeFrequencyY, 5.0f);
    EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, 12.5f);
    EXPECT_FLOAT_EQ(penWsc->m_fShakeFrequencyB, 7.2f);
    EXPECT_EQ(penWsc->m_fShakeIntensityZ, 0.0f);
    EXPECT_EQ(penWsc->m_fShakeFrequencyZ, 5.0f);
    EXPECT_FALSE(penWsc->m_bShakeFadeIn);
  }
}

// The beam while it is shown; the fire breath and the regeneration from their start until they have
// stopped and drawn nothing more, when they switch themselves off; the death's lines for 4 s from its time.
TEST_F(DevilBodyTest, ItsParticlesRunByTheirTimes) {
  CDevil *pen = NewDevil();
  auto SetTime = [](TIME tm) {
    _pTimer->tm_CurrentTick = tm;
    _pTimer->tm_fLerpFactor = 1.0f;
  };
  const auto BaseOnly = CallsOf([&] { pen->CEnemyBase::RenderParticles(); });
  SetTime(10.0f);
  EXPECT_TRUE(SameParticleCalls(CallsOf([&] { pen->RenderParticles(); }), BaseOnly));

  pen->m_bRenderBeam = TRUE;
  pen->m_vBeamSource = FLOAT3D(0, 10, 0);
  pen->m_vBeamTarget = FLOAT3D(0, 10, -30);
  // Each effect's calls, then the enemy base's.
  const auto With = [&](const std::function<void()> &fnEffect) {
    return CallsOf([&] {
      fnEffect();
      pen->CEnemyBase::RenderParticles();
    });
  };
  std::vector<CParticleCall> apcWanted =
      With([] { Particles_SpiritBeam(FLOAT3D(0, 10, 0), FLOAT3D(0, 10, -30), 24, 2.0f, 2.0f, 96.0f); });
  EXPECT_GT(apcWanted.size(), BaseOnly.size());
  EXPECT_TRUE(SameParticleCalls(CallsOf([&] { pen->RenderParticles(); }), apcWanted));
  pen->m_bRenderBeam = FALSE;

  pen->m_tmRegenerationStart = 9.0f;
  pen->m_tmRegenerationStop = 9.5f;
  apcWanted = With([&] { Particles_Regeneration(pen, 9.0f, 9.5f, 1.0f, FALSE); });
  EXPECT_TRUE(SameParticleCalls(CallsOf([&] { pen->RenderParticles(); }), apcWanted));
  // Long after its stop it draws nothing more and goes off.
  SetTime(60.0f);
  CallsOf([&] { pen->RenderParticles(); });
  EXPECT_EQ(pen->m_tmRegenerationStart, CDevil::EffectOff);

  pen->m_tmDeathTime = 58.0f;
  apcWanted = With([&] { Particles_Regeneration(pen, 58.0f, 60.0f, 0.25f, TRUE); });
  EXPECT_GT(apcWanted.size(), BaseOnly.size());
  EXPECT_TRUE(SameParticleCalls(CallsOf([&] { pen->RenderParticles(); }), apcWanted));
  SetTime(62.0f);
  EXPECT_TRUE(SameParticleCalls(CallsOf([&] { pen->RenderParticles(); }), BaseOnly));
  SetTime(0.0f);
}

// Its own light: grey, short-ranged, moving without shadows, owned by the boss and animated by its light
// animation, which rests after the start and flashes when a weapon fires; without light animation data the
// flash plays nothing.
TEST_F(DevilBodyTest, ItsLightRestsAndFlashes) {
  CDevil *pen = NewDevil();
  Run(0.2f);
  const CLightSource *pls = pen->GetLightSource();
  ASSERT_NE(pls, nullptr);
  EXPECT_EQ(pls->ls_ulFlags, 0xA0UL);
  EXPECT_EQ(pls->ls_rHotSpot, 2.0f);
  EXPECT_EQ(pls->ls_rFallOff, 8.0f);
  EXPECT_EQ(pls->ls_colColor, RGBToColor(128, 128, 128));
  EXPECT_EQ(pls->ls_plftLensFlare, nullptr);
  EXPECT_EQ(pls->ls_ubPolygonalMask, 0);
  EXPECT_EQ(pls->ls_penEntity, pen);
  ASSERT_EQ(pls->ls_paoLightAnimation, &pen->m_aoLightAnimation);
  ASSERT_TRUE(pen->m_aoLightAnimation.HasData());
  EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), CDevil::LIGHT_ANIM_REST);
  pen->PlayLightAnim(CDevil::LIGHT_ANIM_FLASH, AOF_LOOPING);
  EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), CDevil::LIGHT_ANIM_FLASH);
  EXPECT_TRUE(pen->m_aoLightAnimation.ao_ulFlags & AOF_LOOPING);
  pen->PlayLightAnim(CDevil::LIGHT_ANIM_REST, 0);
  pen->m_aoLightAnimation.SetData(nullptr);
  pen->PlayLightAnim(CDevil::LIGHT_ANIM_FLASH, AOF_LOOPING);
  EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), CDevil::LIGHT_ANIM_REST);
}

// Shading is fixed: lit from above in a warm light over a dark ambient. The hooks play their animations and
// sounds, and a death stops the fire breath and the regeneration.
TEST_F(DevilBodyTest, ItsShadingAnimationAndSoundHooks) {
  CDevil *pen = NewDevil();
  Run(0.2f);
  FLOAT3D vLight(1, 2, 3);
  COLOR colLight = 0, colAmbient = 0;
  EXPECT_FALSE(pen->AdjustShadingParameters(vLight, colLight, colAmbient));
  EXPECT_EQ(vLight, FLOAT3D(0, 270, 0));
  EXPECT_EQ(colLight, 0xFFEB9100UL);
  EXPECT_EQ(colAmbient, 0x20202000UL);

  const CModelObject &mo = *pen->GetModelObject();
  pen->StandingAnim();
  EXPECT_EQ(mo.GetAnim(), CDevil::ANIM_IDLE);
  pen->WalkingAnim();
  EXPECT_EQ(mo.GetAnim(), CDevil::ANIM_WALK_START);
  pen->RunningAnim();
  EXPECT_EQ(mo.GetAnim(), CDevil::ANIM_WALK);
  // Walking already, it walks on.
  const TIME tmWalkStart = mo.ao_tmAnimStart;
  pen->RotatingAnim();
  EXPECT_EQ(mo.ao_tmAnimStart, tmWalkStart);
  EXPECT_EQ(pen->AnimForDamage(100.0f), CDevil::ANIM_WOUND);
  EXPECT_EQ(mo.GetAnim(), CDevil::ANIM_WOUND);
  EXPECT_EQ(pen->AnimForDeath(), CDevil::ANIM_DEATH);
  EXPECT_EQ(mo.GetAnim(), CDevil::ANIM_DEATH);
  // An intro figure never walks.
  CDevil *penIntro = NewDevil(TRUE);
  const INDEX iIntroAnim = penIntro->GetModelObject()->GetAnim();
  penIntro->WalkingAnim();
  EXPECT_EQ(penIntro->GetModelObject()->GetAnim(), iIntroAnim);

  wo.wo_bLogSounds = true;
  _pConsole->Clear();
  pen->IdleSound();
  pen->SightSound();
  pen->WoundSound();
  pen->DeathSound();
  for (const char *strSound : {"Sounds\\Idle.wav", "Sounds\\Wound.wav", "Sounds\\Death.wav"})
    EXPECT_EQ(_pConsole->CountLinesWith(strSound), 1) << strSound;
  EXPECT_EQ(_pConsole->CountLinesWith("Sound "), 3);

  pen->m_tmFireBreathStop = 1000.0f;
  pen->m_tmRegenerationStop = 1000.0f;
  pen->DeathNotify();
  EXPECT_EQ(pen->m_tmFireBreathStop, _pTimer->CurrentTick());
  EXPECT_EQ(pen->m_tmRegenerationStop, _pTimer->CurrentTick());
}

} // namespace
