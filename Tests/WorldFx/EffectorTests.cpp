// The effector: what each effect type plays (its light, its particles, the colours it gives the models it
// fades, its life), the falling ring, fades that wait for their trigger, the lightning's fade, the portal's
// rising beams found on a small model, the ring's precache, and an effector with a light saved and loaded.
#include "Support/ParticleFixture.h"
#include "Support/SaveContinue.h"
#include "common/Global.h"
#include "common/LensFlares.h"
#include "presentation/ModelHolder2.h"
#include "world_fx/Effector.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class EffectorTest : public ParticleTest {
protected:
  void SetUp() override {
    ParticleTest::SetUp();
    Reset();
  }
  void Reset() {
    wo.Clear();
    wo.wo_iTick = 0;
    SetTime(0.0f);
  }
  CModelHolder2 *NewHolder(const FLOAT3D &v, const ANGLE3D &a = ANGLE3D(0, 0, 0)) {
    auto *pen = static_cast<CModelHolder2 *>(wo.CreateEntity_t(CPlacement3D(v, a), &CModelHolder2_DLLClass));
    pen->Initialize();
    wo.HandleSentEvents();
    return pen;
  }
  CEffector *Spawn(const ESpawnEffector &eSpawn, const FLOAT3D &v = FLOAT3D(0, 1, 0)) {
    auto *pen = static_cast<CEffector *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), CTFileName("Classes\\Effector.ecl")));
    pen->Initialize(eSpawn);
    return pen;
  }
  static ESpawnEffector Spawning(EffectorEffectType eType, FLOAT tmLife = 0.9f) {
    ESpawnEffector eSpawn;
    eSpawn.eType = eType;
    eSpawn.tmLifeTime = tmLife;
    return eSpawn;
  }
  // The entity whose end is watched, and the time of the tick it ended in (-1 while it lives).
  CEntityPointer m_penWatched;
  TIME m_tmGone = -1.0f;
  void Watch(CEntity *pen) {
    m_penWatched = pen;
    m_tmGone = -1.0f;
  }
  void Tick() {
    wo.Tick();
    if (m_penWatched != nullptr && m_penWatched->IsDestroyed() && m_tmGone < 0.0f)
      m_tmGone = wo.CurrentTime();
  }
  // Ticks the world on to the time.
  void RunTo(TIME tm) {
    while (wo.CurrentTime() < tm - 0.001f)
      Tick();
  }
  // Ticks until the watched entity is gone; the time it went, or -1 when it outlives the limit.
  TIME RunUntilGone(TIME tmLimit = 20.0f) {
    while (m_tmGone < 0.0f && wo.CurrentTime() < tmLimit)
      Tick();
    return m_tmGone;
  }
  TIME RunUntilGone(CEntity *pen) {
    Watch(pen);
    return RunUntilGone();
  }
  void Trigger(CEntity *pen) {
    pen->SendEvent(ETrigger());
    wo.HandleSentEvents();
  }
  // The effector prepared for a frame at the current tick.
  static void Prepare(CEffector *pen) {
    FLOAT fMip = 3.0f;
    pen->AdjustMipFactor(fMip);
    EXPECT_EQ(fMip, 3.0f);
  }
  static INDEX Alpha(const CEntity *pen) { return AlphaOf(pen->GetModelObject()->GetModelColor()); }
};

// Every type started alike: life 0.9 s, size 2, 8 rays, a direction and a destination, two holders. The
// alphas are sampled after the set-up (0.1 s) and at the effect's start, middle and end: a waiting fade
// starts at its trigger (0.25 s), a fade "now" after the set-up, the others at their creation; -1 is a
// colour left untouched.
struct TypeCase {
  EffectorEffectType tc_eType;
  bool tc_bLight;
  // What it draws at mid-life; none draws nothing. The portal's beams have a test of their own.
  std::function<void(CEffector *)> tc_fnDraws;
  bool tc_bDrawsOwnWay;
  INDEX tc_aiModel1[4];
  INDEX tc_aiModel2[4];
  TIME tc_tmStart;
  TIME tc_tmGone;
};

TEST_F(EffectorTest, EachTypePlaysItsEffectAndEndsItself) {
  const FLOAT3D vOwn(0, 1, 0), vDirection(0, 2, 0), vDestination(0, 10, -20);
  const INDEX U = -1;
  const TypeCase atc[] = {
      {EFT_NONE, false, nullptr, false, {U, U, U, U}, {U, U, U, U}, 0.0f, 1.1f},
      {EFT_DESTROY_OBELISK,
       false,
       [](CEffector *p) { Particles_DestroyingObelisk(p, 0.0f); },
       false,
       {U, U, U, U},
       {U, U, U, U},
       0.0f,
       1.1f},
      {EFT_DESTROY_PYLON,
       false,
       [&](CEffector *p) { Particles_DestroyingPylon(p, vDirection, 0.0f); },
       false,
       {U, U, U, U},
       {U, U, U, U},
       0.0f,
       1.1f},
      {EFT_HIT_GROUND,
       false,
       [](CEffector *p) { Particles_HitGround(p, 0.0f, 2.0f); },
       false,
       {U, U, U, U},
       {U, U, U, U},
       0.0f,
       1.1f},
      {EFT_LIGHTNING,
       false,
       [&](CEffector *) { Particles_SpiritBeam(vOwn, vDestination, 8, 2.0f, 1.0f, 33.333332f); },
       false,
       {U, U, U, U},
       {U, U, U, U},
       0.0f,
       1.1f},
      {EFT_SIZING_BIG_BLUE_FLARE, true, nullptr, false, {U, U, U, U}, {U, U, U, U}, 0.0f, 1.1f},
      {EFT_SIZING_RING_FLARE, true, nullptr, false, {U, U, U, U}, {U, U, U, U}, 0.0f, 1.1f},
      // Below its destination, the ring has no life time.
      {EFT_MOVING_RING, false, nullptr, false, {U, U, U, U}, {U, U, U, U}, 0.0f, 0.1f},
      {EFT_PORTAL_LIGHTNING, false, nullptr, true, {U, U, U, U}, {U, U, U, U}, 0.0f, 1.1f},
      {EFT_MORPH_MODELS, false, nullptr, false, {255, 255, 127, 0}, {0, 0, 128, 255}, 0.25f, 1.35f},
      {EFT_DISAPPEAR_MODEL, false, nullptr, false, {255, 255, 127, 0}, {U, U, U, U}, 0.25f, 1.35f},
      {EFT_APPEAR_MODEL, false, nullptr, false, {0, 0, 127, 255}, {U, U, U, U}, 0.25f, 1.35f},
      {EFT_DISAPPEAR_MODEL_NOW, false, nullptr, false, {255, 255, 127, 0}, {U, U, U, U}, 0.1f, 1.1f},
      {EFT_APPEAR_MODEL_NOW, false, nullptr, false, {0, 0, 127, 255}, {U, U, U, U}, 0.1f, 1.1f},
  };
  for (const TypeCase &tc : atc) {
    SCOPED_TRACE(EffectorEffectType_enum.NameForValue(tc.tc_eType));
    Reset();
    CModelHolder2 *penModel1 = NewHolder(FLOAT3D(0, 0, 0));
    CModelHolder2 *penModel2 = NewHolder(FLOAT3D(5, 0, 0));
    ESpawnEffector eSpawn = Spawning(tc.tc_eType);
    eSpawn.vDirection = vDirection;
    eSpawn.vDestination = vDestination;
    eSpawn.fSize = 2.0f;
    eSpawn.ctCount = 8;
    eSpawn.penModel = penModel1;
    eSpawn.penModel2 = penModel2;
    CEffector *pen = Spawn(eSpawn, vOwn);
    Watch(pen);
    const TIME atmSamples[4] = {0.1f, tc.tc_tmStart, tc.tc_tmStart + 0.45f, tc.tc_tmStart + 0.9f};
    for (INDEX iSample = 0; iSample < 4; iSample++) {
      RunTo(atmSamples[iSample]);
      if (iSample == 0) {
        EXPECT_EQ(pen->GetLightSource() != nullptr, tc.tc_bLight);
      }
      if (tc.tc_tmStart == 0.25f && wo.CurrentTime() > 0.249f && pen->m_bWaitForTrigger) Trigger(pen);
      if (!pen->IsDestroyed()) Prepare(pen);
      for (INDEX iModel = 0; iModel < 2; iModel++) {
        const INDEX iWanted = (iModel == 0 ? tc.tc_aiModel1 : tc.tc_aiModel2)[iSample];
        EXPECT_EQ(Alpha(iModel == 0 ? penModel1 : penModel2), iWanted == U ? 255 : iWanted)
            << "model " << iModel + 1 << " at " << wo.CurrentTime();
      }
      if (iSample != 2 || pen->IsDestroyed()) continue;
      const std::vector<CParticleCall> apcDrawn = CallsOf([&] { pen->RenderParticles(); });
      if (tc.tc_bDrawsOwnWay) {
        EXPECT_FALSE(apcDrawn.empty());
      } else if (tc.tc_fnDraws == nullptr) {
        EXPECT_TRUE(apcDrawn.empty());
      } else {
        EXPECT_FALSE(apcDrawn.empty());
        EXPECT_TRUE(SameParticleCalls(apcDrawn, CallsOf([&] { tc.tc_fnDraws(pen); })));
      }
    }
    EXPECT_FLOAT_EQ(RunUntilGone(), tc.tc_tmGone);
    // The colours stay where they were last written.
    EXPECT_EQ(Alpha(penModel1), tc.tc_aiModel1[3] == U ? 255 : tc.tc_aiModel1[3]);
  }
}

// The ring takes its model and size, falls at its speed, fades in over its first fifth and out over its last
// tenth, and lives as long as its fall to its destination's height takes.
TEST_F(EffectorTest, TheRingFallsToItsDestinationFadingInAndOut) {
  ESpawnEffector eSpawn = Spawning(EFT_MOVING_RING);
  eSpawn.vDestination = FLOAT3D(30, 1, 7);
  CEffector *pen = Spawn(eSpawn, FLOAT3D(0, 1101, 0));
  RunTo(0.1f);
  EXPECT_FLOAT_EQ(pen->m_tmLifeTime, 2.0f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_NE(std::string(pen->GetModelObject()->GetName().c_str()).find("PowerRing.mdl"), std::string::npos);
  EXPECT_EQ(pen->GetModelObject()->GetStretch(), FLOAT3D(36, 72, 36));
  RunTo(0.2f);
  const FLOAT fHeight = pen->GetPlacement().pl_PositionVector(2);
  Tick();
  EXPECT_NEAR(fHeight - pen->GetPlacement().pl_PositionVector(2), CEffector::RingSpeed * CTimer::TickQuantum,
              1e-2f);
  struct Shade {
    TIME tm;
    COLOR col;
  };
  for (const Shade &s : {Shade{0.2f, 0x7F7F7F7FUL}, Shade{1.0f, 0xFFFFFFFFUL}, Shade{1.95f, 0x3F3F3F3FUL}}) {
    SetTime(s.tm);
    FLOAT3D vLight;
    COLOR colLight = 0, colAmbient = 0;
    EXPECT_FALSE(pen->AdjustShadingParameters(vLight, colLight, colAmbient));
    EXPECT_EQ(pen->GetModelObject()->GetModelColor(), s.col) << s.tm;
  }
  EXPECT_FLOAT_EQ(RunUntilGone(pen), 2.1f);
}

// A waiting fade waits for ever; its trigger starts it, a second trigger starts it again from the beginning.
// A trigger changes nothing for an effect that does not wait.
TEST_F(EffectorTest, TriggersStartAndRestartAWaitingFade) {
  CModelHolder2 *penModel = NewHolder(FLOAT3D(0, 0, 0));
  ESpawnEffector eSpawn = Spawning(EFT_DISAPPEAR_MODEL);
  eSpawn.penModel = penModel;
  CEffector *penWaiting = Spawn(eSpawn);
  CEffector *penFading = Spawn(eSpawn);
  CEffector *penPlain = Spawn(Spawning(EFT_NONE));
  RunTo(0.25f);
  Trigger(penFading);
  Trigger(penPlain);
  RunTo(0.7f);
  Prepare(penFading);
  EXPECT_EQ(Alpha(penModel), 127);
  RunTo(0.75f);
  Trigger(penFading);
  EXPECT_EQ(penFading->m_tmStarted, 0.75f);
  Prepare(penFading);
  EXPECT_EQ(Alpha(penModel), 255);
  EXPECT_FLOAT_EQ(RunUntilGone(penPlain), 1.1f);
  EXPECT_FLOAT_EQ(RunUntilGone(penFading), 1.85f);
  RunTo(10.0f);
  ASSERT_FALSE(penWaiting->IsDestroyed());
  EXPECT_EQ(penWaiting->m_tmStarted, CEffector::WaitingForTrigger);
  Prepare(penWaiting);
  EXPECT_EQ(Alpha(penModel), 255);
}

// A fade "now" starts on the life loop's beat; with a life time of whole beats the loop ends it in the tick
// its fade ends, before a frame has shown the end. Drawn every tick, its models still end faded all the way.
TEST_F(EffectorTest, AFadeEndingWithItsLifeLoopLeavesItsModelsFadedAllTheWay) {
  struct Fade {
    EffectorEffectType eType;
    INDEX iAlphaAtEnd;
  };
  for (const Fade &f : {Fade{EFT_DISAPPEAR_MODEL_NOW, 0}, Fade{EFT_APPEAR_MODEL_NOW, 255}}) {
    SCOPED_TRACE(f.eType);
    Reset();
    CModelHolder2 *penModel = NewHolder(FLOAT3D(0, 0, 0));
    ESpawnEffector eSpawn = Spawning(f.eType, 1.0f);
    eSpawn.penModel = penModel;
    CEffector *pen = Spawn(eSpawn);
    Watch(pen);
    while (m_tmGone < 0.0f) {
      Prepare(pen);
      Tick();
    }
    EXPECT_FLOAT_EQ(m_tmGone, 1.1f);
    EXPECT_EQ(Alpha(penModel), f.iAlphaAtEnd);
  }
}

// Without the models it works on, an effect touches nothing and still lives out its life time.
TEST_F(EffectorTest, AnEffectWithoutItsModelsDoesNothingVisible) {
  CModelHolder2 *penModel = NewHolder(FLOAT3D(0, 0, 0));
  ESpawnEffector eMorph = Spawning(EFT_MORPH_MODELS);
  eMorph.penModel = penModel;
  CEffector *penMorph = Spawn(eMorph);
  CEffector *penAppear = Spawn(Spawning(EFT_APPEAR_MODEL_NOW));
  CEffector *penPortal = Spawn(Spawning(EFT_PORTAL_LIGHTNING));
  const CEntityPointer apenKept[] = {penAppear, penPortal};
  RunTo(0.25f);
  Trigger(penMorph);
  RunTo(0.7f);
  for (CEffector *pen : {penMorph, penAppear, penPortal}) {
    Prepare(pen);
    EXPECT_TRUE(CallsOf([&] { pen->RenderParticles(); }).empty());
  }
  EXPECT_EQ(Alpha(penModel), 255);
  EXPECT_FLOAT_EQ(RunUntilGone(penMorph), 1.35f);
  for (const CEntityPointer &pen : apenKept)
    EXPECT_TRUE(pen->IsDestroyed());
}

// The rays reach full power a quarter into their life and fade over its last quarter; without a life time
// they are not drawn at all (the power would divide by it).
TEST_F(EffectorTest, TheLightningRaysFadeInAndOutOverTheirLife) {
  CEffector *pen = Spawn(Spawning(EFT_LIGHTNING, 1.0f));
  pen->m_vDestination = FLOAT3D(0, 20, 0);
  pen->m_ctCount = 4;
  const FLOAT afFade[][2] = {{0.0f, 0.0f},  {0.125f, 0.5f}, {0.25f, 1.0f}, {0.5f, 1.0f},
                             {0.75f, 1.0f}, {0.875f, 0.5f}, {1.0f, 0.0f},  {1.5f, 0.0f}};
  for (const auto &af : afFade) {
    SetTime(af[0]);
    EXPECT_FLOAT_EQ(pen->RayFade(), af[1]) << af[0];
  }
  for (FLOAT tmLife : {0.0f, -1.0f}) {
    pen->m_tmLifeTime = tmLife;
    for (TIME tm : {0.0f, 0.05f}) {
      SetTime(tm);
      EXPECT_TRUE(CallsOf([&] { pen->RenderParticles(); }).empty()) << tmLife << " at " << tm;
    }
  }
}

// A portal holder turned a quarter, with vertices on its left side at heights 0, 4 and 8 (the middle one
// further out), one on its centre line and one on its right, which the search passes by. Its beams rise
// from the bottom every 0.75 s at 2 m/s: each runs across at its height between the points found on the
// left edge and their mirror images, fading in over its first 0.6 m, within the effect's life fade.
TEST_F(EffectorTest, ThePortalsBeamsRiseAcrossItsModel) {
  const char *strPortal = "Models\\Test\\EffectorPortal.mdl";
  _pResourceStock->Describe_t(CTFileName(strPortal),
                              {{"vertex", "-1", "0", "0"},
                               {"vertex", "-2", "4", "0"},
                               {"vertex", "-1", "8", "0"},
                               {"vertex", "0", "1", "0"},
                               {"vertex", "1", "3", "0"}},
                              "test", 1);
  CModelHolder2 *penPortal = NewHolder(FLOAT3D(10, 0, -5), ANGLE3D(90, 0, 0));
  ASSERT_TRUE(penPortal->SetModel(CTFileName(strPortal)));
  ESpawnEffector eSpawn = Spawning(EFT_PORTAL_LIGHTNING, 10.0f);
  eSpawn.penModel = penPortal;
  CEffector *pen = Spawn(eSpawn);
  const FLOAT3D vCentre = penPortal->GetPlacement().pl_PositionVector;
  const FLOATmatrix3D &m = penPortal->GetRotationMatrix();
  // The beam at a height whose left end lies x across, with its power.
  auto Beam = [&](FLOAT fHeight, FLOAT fX, FLOAT fPower) {
    Particles_SpiritBeam(vCentre + m * FLOAT3D(fX, fHeight, 0), vCentre + m * FLOAT3D(-fX, fHeight, 0), 16,
                         0.325f, fPower, 5.0f);
  };
  // The vertices come pushed 0.05 out from the centre line: -1.05, -2.05, -1.05.
  struct Frame {
    TIME tm;
    std::function<void()> fnBeams;
  };
  const Frame afr[] = {
      // 4 m meets the middle vertex; 2.5 m and 1 m lie between the lowest two.
      {2.0f,
       [&] {
         Beam(4.0f, -2.05f, 1.0f);
         Beam(2.5f, -1.675f, 1.0f);
         Beam(1.0f, -1.3f, 1.0f);
       }},
      // Early in the effect's life (its fade 0.9), the lowest beam still fading in at 0.3 m.
      {0.9f,
       [&] {
         Beam(1.8f, -1.5f, 0.9f);
         Beam(0.3f, -1.125f, 0.45f);
       }},
      // At 5 s the beams at 7, 8.5 and 10 m have risen out; 5.5 m lies between the upper two.
      {5.0f,
       [&] {
         Beam(5.5f, -1.675f, 1.0f);
         Beam(4.0f, -2.05f, 1.0f);
         Beam(2.5f, -1.675f, 1.0f);
         Beam(1.0f, -1.3f, 1.0f);
       }},
  };
  for (const Frame &fr : afr) {
    SCOPED_TRACE(fr.tm);
    SetTime(fr.tm);
    const std::vector<CParticleCall> apcDrawn = CallsOf([&] { pen->RenderParticles(); });
    const std::vector<CParticleCall> apcWanted = CallsOf(fr.fnBeams);
    ASSERT_EQ(apcDrawn.size(), apcWanted.size());
    for (size_t i = 0; i < apcDrawn.size(); i++) {
      ASSERT_EQ(apcDrawn[i].pc_avPoints.size(), apcWanted[i].pc_avPoints.size());
      for (size_t iPoint = 0; iPoint < apcDrawn[i].pc_avPoints.size(); iPoint++) {
        EXPECT_NEAR((apcDrawn[i].pc_avPoints[iPoint] - apcWanted[i].pc_avPoints[iPoint]).Length(), 0.0f,
                    1e-3f);
      }
      // The power may differ in its last bit, the grey by one step.
      EXPECT_NEAR(INDEX(apcDrawn[i].pc_col >> 24), INDEX(apcWanted[i].pc_col >> 24), 1);
    }
  }
}

TEST_F(EffectorTest, OnlyTheRingPrecachesItsModelAndTexture) {
  for (INDEX iType = EFT_NONE; iType <= EFT_APPEAR_MODEL_NOW; iType++) {
    _pResourceStock->ClearPrecached();
    CEffector_DLLClass.dec_OnPrecache(&CEffector_DLLClass, iType);
    EXPECT_EQ(_pResourceStock->GetPrecachedCount(), iType == EFT_MOVING_RING ? 2 : 0) << iType;
  }
  _pResourceStock->ClearPrecached();
}

// The flare lights: the big blue one's ranges grow with its size; the ring flare's are fixed. Each shows
// only its flare and plays its animation once. Saved and loaded, the effector builds its light again with
// the animation where it was, and ends when the straight run's does.
TEST_F(EffectorTest, AFlareLightIsBuiltAgainWhenLoaded) {
  struct Flare {
    EffectorEffectType eType;
    FLOAT fSize;
    RANGE rHotSpot, rFallOff;
    INDEX iAnim;
  };
  for (const Flare &f : {Flare{EFT_SIZING_BIG_BLUE_FLARE, 2.0f, 1000.0f, 2000.0f, 1},
                         Flare{EFT_SIZING_RING_FLARE, 2.0f, 100.0f, 300.0f, 0}}) {
    SCOPED_TRACE(f.eType);
    Reset();
    ESpawnEffector eSpawn = Spawning(f.eType, 3.0f);
    eSpawn.fSize = f.fSize;
    CEffector *pen = Spawn(eSpawn);
    EXPECT_EQ(pen->GetLightSource(), nullptr);
    RunTo(0.5f);
    CLightSource *pls = pen->GetLightSource();
    ASSERT_NE(pls, nullptr);
    EXPECT_EQ(pls->ls_ulFlags, (ULONG)LSF_LENSFLAREONLY);
    EXPECT_EQ(pls->ls_colColor, 0xFFFFFFFFUL);
    EXPECT_EQ(pls->ls_rHotSpot, f.rHotSpot);
    EXPECT_EQ(pls->ls_rFallOff, f.rFallOff);
    EXPECT_EQ(pls->ls_penEntity, pen);
    EXPECT_EQ(pls->ls_plftLensFlare,
              LensFlareForLight(f.eType == EFT_SIZING_BIG_BLUE_FLARE ? LFI_BLUE_STAR_BLUE_REFLECTIONS
                                                                     : LFI_WHITE_GLOW_STAR_NO_GLARE));
    EXPECT_EQ(pls->ls_paoLightAnimation, &pen->m_aoLightAnimation);
    EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), f.iAnim);
    EXPECT_EQ(pen->m_aoLightAnimation.ao_ulFlags & AOF_LOOPING, 0u);
    const TIME tmAnimStart = pen->m_aoLightAnimation.ao_tmAnimStart;
    const ULONG ulID = pen->en_ulID;
    const std::vector<UBYTE> aubSaved = SaveContinue::Save(wo);
    const TIME tmGone = RunUntilGone(pen);
    EXPECT_FLOAT_EQ(tmGone, 3.1f);

    CWorld woLoaded;
    SaveContinue::Load(woLoaded, aubSaved);
    auto *penLoaded = static_cast<CEffector *>(woLoaded.EntityFromID(ulID));
    ASSERT_NE(penLoaded, nullptr);
    CLightSource *plsLoaded = penLoaded->GetLightSource();
    ASSERT_NE(plsLoaded, nullptr);
    EXPECT_EQ(plsLoaded->ls_rHotSpot, f.rHotSpot);
    EXPECT_EQ(plsLoaded->ls_rFallOff, f.rFallOff);
    EXPECT_EQ(plsLoaded->ls_penEntity, penLoaded);
    EXPECT_EQ(plsLoaded->ls_paoLightAnimation, &penLoaded->m_aoLightAnimation);
    EXPECT_EQ(penLoaded->m_aoLightAnimation.GetAnim(), f.iAnim);
    EXPECT_EQ(penLoaded->m_aoLightAnimation.ao_tmAnimStart, tmAnimStart);
    CEntityPointer penKept(penLoaded);
    while (!penKept->IsDestroyed() && woLoaded.CurrentTime() < 10.0f)
      woLoaded.Tick();
    EXPECT_FLOAT_EQ(woLoaded.CurrentTime(), tmGone);
    woLoaded.Clear();
  }
}

} // namespace
