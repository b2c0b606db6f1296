// The particles holder: the effect each type draws with the holder's settings, nothing while inactive or for
// a type it does not know, the stretch clamps and the editor's mirror and stretch, the times activation sets,
// and the eruptions a lava holder renews at random periods.
#include "Support/ParticleFixture.h"
#include "presentation/ParticlesHolder.h"

#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Supplies a configured holder and a way to deliver events at once; the world, the clock and the
// recording of particle calls come from the base fixture.
class ParticlesHolderTest : public ParticleTest {
protected:
  // A holder started with settings that tell every argument apart.
  CParticlesHolder *NewHolder(ParticlesHolderType phtType, BOOL bActive = TRUE) {
    CParticlesHolder *pen = static_cast<CParticlesHolder *>(wo.CreateEntity_t(
        CPlacement3D(FLOAT3D(1, 2, 3), ANGLE3D(30, 0, 0)), CTFileName("Classes\\ParticlesHolder.ecl")));
    pen->m_phtType = phtType;
    pen->m_ptTexture = PT_STAR03;
    pen->m_iCount = 7;
    pen->m_fStretchAll = 2.0f;
    pen->m_fStretchX = 3.0f;
    pen->m_fStretchY = 4.0f;
    pen->m_fStretchZ = 5.0f;
    pen->m_fSize = 0.3f;
    pen->m_fParam1 = 1.5f;
    pen->m_fParam2 = 2.5f;
    pen->m_fParam3 = 3.5f;
    pen->m_fMipFactorDisappear = 6.0f;
    pen->m_bActive = bActive;
    // Initialize comes after the settings because it clamps the stretches and takes the first
    // eruption period from them. These values lie inside the clamps, so they reach the drawing
    // unchanged.
    pen->Initialize();
    return pen;
  }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    // SendEvent only queues the event; handling the queue here lets a test check the new state
    // without running the clock on.
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
};

// Pairs a type with the direct particle call that its holder must match, argument for argument.
struct DrawCase {
  ParticlesHolderType dc_phtType;
  std::function<void(CParticlesHolder *)> dc_fnExpected;
};

TEST_F(ParticlesHolderTest, EachTypeDrawsItsEffectWithTheHoldersSettingsInOrder) {
  using P = CParticlesHolder;
  // In these calls 1.0 and 9.0 as times are the start and stop set in the loop below. The
  // waterfall row, for example, reads count 7, overall stretch 2, axis stretches 3, 4 and 5, size
  // 0.3, disappear factor 6 and first parameter 1.5.
  const DrawCase adc[] = {
      {PHT_SPIRAL, [](P *p) { Particles_Spiral(p, 2.0f, 1.0f, PT_STAR03, 7); }},
      {PHT_EMANATE, [](P *p) { Particles_Emanate(p, 2.0f, 1.0f, PT_STAR03, 7, 6.0f); }},
      {PHT_STARDUST, [](P *p) { Particles_Stardust(p, 2.0f, 1.0f, PT_STAR03, 7); }},
      {PHT_ATOMIC, [](P *p) { Particles_Atomic(p, 2.0f, 1.0f, PT_STAR03, 7); }},
      {PHT_RISING, [](P *p) { Particles_Rising(p, 1.0f, 9.0f, 2.0f, 3.0f, 4.0f, 5.0f, 0.3f, PT_STAR03, 7); }},
      {PHT_FOUNTAIN, [](P *p) { Particles_Fountain(p, 2.0f, 1.0f, PT_STAR03, 7); }},
      {PHT_SMOKE, [](P *p) { Particles_GrenadeTrail(p); }},
      {PHT_BLOOD, [](P *p) { Particles_BloodTrail(p); }},
      {PHT_EMANATEPLANE,
       [](P *p) { Particles_EmanatePlane(p, 3.0f, 4.0f, 5.0f, 0.3f, 1.5f, 2.5f, PT_STAR03, 7, 6.0f); }},
      {PHT_SANDFLOW, [](P *p) { Particles_SandFlow(p, 2.0f, 0.3f, 1.5f, 1.0f, 9.0f, 7); }},
      {PHT_WATERFLOW, [](P *p) { Particles_WaterFlow(p, 2.0f, 0.3f, 1.5f, 1.0f, 9.0f, 7); }},
      {PHT_LAVAFLOW, [](P *p) { Particles_LavaFlow(p, 2.0f, 0.3f, 1.5f, 1.0f, 9.0f, 7); }},
      {PHT_LAVAERUPTING, [](P *p) { Particles_LavaErupting(p, 2.0f, 0.3f, 3.0f, 4.0f, 5.0f, 1.0f); }},
      {PHT_WATERFALLFOAM,
       [](P *p) { Particles_WaterfallFoam(p, 3.0f, 4.0f, 5.0f, 0.3f, 1.5f, 2.5f, 3.5f, 7); }},
      {PHT_CHIMNEYSMOKE, [](P *p) { Particles_ChimneySmoke(p, 7, 2.0f, 6.0f); }},
      {PHT_WATERFALL, [](P *p) { Particles_Waterfall(p, 7, 2.0f, 3.0f, 4.0f, 5.0f, 0.3f, 6.0f, 1.5f); }},
      {PHT_TWISTER, [](P *p) { Particles_Twister(p, 1.0f, 0.0f, 1000000.0f, 1.0f); }},
      {PHT_ROCKETMOTOR,
       [](P *p) { Particles_RocketMotorBurning(p, 7.0f, FLOAT3D(3.0f, 4.0f, 5.0f), 0.3f, 7.0f); }},
      {PHT_COLLECTENERGY, [](P *p) { Particles_CollectEnergy(p, 1.0f, 3.0f); }},
  };
  ASSERT_EQ(std::size(adc), 19u);
  // Blood trails are drawn only with blood on (2: red).
  const INDEX iBlood = BloodKind();
  BloodKind() = 2;
  for (const DrawCase &dc : adc) {
    SCOPED_TRACE("type " + std::to_string(dc.dc_phtType));
    CParticlesHolder *pen = NewHolder(dc.dc_phtType);
    // The trails follow the holder's last positions.
    Particles_GrenadeTrail_Prepare(pen);
    Walk(pen, {FLOAT3D(1, 2, 3), FLOAT3D(1, 3, 3), FLOAT3D(1, 4, 3)});
    // Set by hand after the start, since Initialize has already written 0 and -10000. The drawing
    // time of 2 then falls between start and stop.
    pen->m_tmStarted = 1.0f;
    pen->m_tmStopped = 9.0f;
    SetTime(2.0f);
    const std::vector<CParticleCall> apcHolder = CallsOf([&] { pen->RenderParticles(); });
    // Without this check a type that drew nothing would pass whenever the expected call drew
    // nothing too, as two empty lists match.
    EXPECT_FALSE(apcHolder.empty());
    // Both recordings use the same holder at the same time, so a difference points to the effect
    // chosen or its arguments.
    EXPECT_TRUE(SameParticleCalls(apcHolder, CallsOf([&] { dc.dc_fnExpected(pen); })));
    // Inactive, it draws nothing.
    pen->m_bActive = FALSE;
    EXPECT_TRUE(CallsOf([&] { pen->RenderParticles(); }).empty());
    wo.Clear();
  }
  // The checks inside the loop are not fatal, so a mismatch still gets here and the blood setting
  // does not leak into other tests.
  BloodKind() = iBlood;
  // Nor does a type outside the nineteen.
  for (INDEX iType : {0, 20, -1}) {
    // The holder is active, so an empty recording is due to its type and not to its state.
    CParticlesHolder *pen = NewHolder((ParticlesHolderType)iType);
    SetTime(2.0f);
    EXPECT_TRUE(CallsOf([&] { pen->RenderParticles(); }).empty()) << iType;
  }
}

struct StretchCase {
  FLOAT sc_fIn;
  FLOAT sc_fOut;
};

TEST_F(ParticlesHolderTest, StretchesAreClampedAtTheStartAndStretchTheEditorModel) {
  // An axis beyond 100 either way is cut to 100 and keeps its sign, so -500 gives -100. One closer
  // to zero than 0.01 becomes plus 0.01, even from -0.005.
  const StretchCase ascAxis[] = {{-0.005f, 0.01f}, {0.005f, 0.01f}, {-500.0f, -100.0f}, {500.0f, 100.0f},
                                 {-3.0f, -3.0f},   {0.5f, 0.5f},    {0.0f, 0.01f}};
  for (const StretchCase &sc : ascAxis) {
    CParticlesHolder *pen = static_cast<CParticlesHolder *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\ParticlesHolder.ecl")));
    pen->m_fStretchX = pen->m_fStretchY = pen->m_fStretchZ = sc.sc_fIn;
    pen->m_fStretchAll = 2.0f;
    pen->Initialize();
    EXPECT_EQ(pen->m_fStretchX, sc.sc_fOut) << sc.sc_fIn;
    EXPECT_EQ(pen->m_fStretchY, sc.sc_fOut) << sc.sc_fIn;
    EXPECT_EQ(pen->m_fStretchZ, sc.sc_fOut) << sc.sc_fIn;
    ASSERT_NE(pen->GetModelObject(), nullptr);
    // The model gets the overall stretch times the clamped axis, and the product is not clamped
    // again: 500 becomes 100, then 200 on the model.
    EXPECT_EQ(pen->GetModelObject()->GetStretch(), FLOAT3D(2, 2, 2) * sc.sc_fOut) << sc.sc_fIn;
  }
  // The overall stretch has no sign to keep.
  const StretchCase ascAll[] = {{0.001f, 0.01f}, {-4.0f, 0.01f}, {200.0f, 100.0f}, {7.0f, 7.0f}};
  // Here a negative value falls to the lower limit, so -4 gives 0.01, whereas -3 on an axis stays
  // as it is.
  for (const StretchCase &sc : ascAll) {
    CParticlesHolder *pen = static_cast<CParticlesHolder *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\ParticlesHolder.ecl")));
    pen->m_fStretchAll = sc.sc_fIn;
    pen->Initialize();
    EXPECT_EQ(pen->m_fStretchAll, sc.sc_fOut) << sc.sc_fIn;
  }
  // The editor's copy: stretched by 2 the overall stretch doubles; mirrored, x changes sign.
  CParticlesHolder *pen = NewHolder(PHT_SPIRAL);
  pen->MirrorAndStretch(2.0f, FALSE);
  EXPECT_EQ(pen->m_fStretchAll, 4.0f);
  EXPECT_EQ(pen->m_fStretchX, 3.0f);
  // A factor of 1 shows the mirror alone: x goes from 3 to -3 while the overall stretch stays at
  // the 4 left by the first call.
  pen->MirrorAndStretch(1.0f, TRUE);
  EXPECT_EQ(pen->m_fStretchAll, 4.0f);
  EXPECT_EQ(pen->m_fStretchX, -3.0f);
  EXPECT_EQ(pen->m_fStretchY, 4.0f);
}

TEST_F(ParticlesHolderTest, ActivationSetsTheTimesAndIsTakenOnlyInTheOtherState) {
  CParticlesHolder *pen = NewHolder(PHT_RISING);
  // At the start the times are the level's, whatever the state.
  EXPECT_EQ(pen->m_tmStarted, 0.0f);
  EXPECT_EQ(pen->m_tmStopped, -10000.0f);
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CParticlesHolder::StateActive_02);
  CParticlesHolder *penOff = NewHolder(PHT_RISING, FALSE);
  EXPECT_EQ(penOff->m_tmStarted, 0.0f);
  EXPECT_EQ(penOff->m_tmStopped, -10000.0f);
  EXPECT_EQ(penOff->GetStateAt(penOff->GetStateCount() - 1), CParticlesHolder::StateInactive_01);

  // The clock moves off zero first, so an activation wrongly taken would show as a start time of
  // 3.
  wo.RunUntil(3.0f);
  // An activation while active is not taken.
  Send(pen, EActivate());
  EXPECT_EQ(pen->m_tmStarted, 0.0f);
  EXPECT_TRUE(pen->m_bActive);
  Send(pen, EDeactivate());
  EXPECT_FLOAT_EQ(pen->m_tmStopped, 3.0f);
  EXPECT_FALSE(pen->m_bActive);
  EXPECT_TRUE(CallsOf([&] { pen->RenderParticles(); }).empty());
  // Another second passes so that a repeated deactivation, if taken, would move the stop time from
  // 3 to 4.
  wo.RunUntil(4.0f);
  // Nor a deactivation while inactive.
  Send(pen, EDeactivate());
  EXPECT_FLOAT_EQ(pen->m_tmStopped, 3.0f);
  Send(pen, EActivate());
  EXPECT_FLOAT_EQ(pen->m_tmStarted, 4.0f);
  // Activation also puts the stop time 10000 seconds ahead, 4 + 10000 here, replacing the 3 left
  // by the deactivation.
  EXPECT_FLOAT_EQ(pen->m_tmStopped, 10004.0f);
  EXPECT_TRUE(pen->m_bActive);
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CParticlesHolder::StateActive_02);
  // The inactive one starts likewise.
  Send(penOff, EActivate());
  EXPECT_TRUE(penOff->m_bActive);
  EXPECT_FLOAT_EQ(penOff->m_tmStarted, 4.0f);
}

TEST_F(ParticlesHolderTest, EruptingLavaStartsAnEruptionEveryFixedPlusRandomPeriod) {
  // The fixed seed gives the same random periods on each run.
  wo.SetSeed(7);
  CParticlesHolder *penLava = NewHolder(PHT_LAVAERUPTING);
  // From here a period is 5 seconds plus a random part of up to 2. The wait already running still
  // comes from the fixture's 2.5 and 3.5.
  penLava->m_fParam2 = 5.0f;
  penLava->m_fParam3 = 2.0f;
  // The first period was drawn at the start with the designer's values.
  CParticlesHolder *penFlow = NewHolder(PHT_LAVAFLOW);
  std::vector<FLOAT> atmEruptions;
  // This runs 1200 ticks, one minute at twenty ticks a second.
  for (INDEX i = 0; i < 20 * 60; i++) {
    wo.Tick();
    // An eruption shows only as a changed start time. The initial 0 is skipped because it is the
    // level's start and not an eruption.
    if (atmEruptions.empty() || penLava->m_tmStarted != atmEruptions.back()) {
      if (penLava->m_tmStarted != 0.0f) atmEruptions.push_back(penLava->m_tmStarted);
    }
  }
  // Even the slowest case gives eight: the first within about 6 seconds, then seven more at up to
  // 7.05 seconds each, ending near 55. It also guards the indexing below.
  ASSERT_GE(atmEruptions.size(), 8u);
  bool bSpread = false;
  // Starting at 1 compares recorded eruptions with each other, which leaves out the first wait
  // with its older settings.
  for (size_t i = 1; i < atmEruptions.size(); i++) {
    const FLOAT fPeriod = atmEruptions[i] - atmEruptions[i - 1];
    EXPECT_GE(fPeriod, 5.0f - 1e-3f) << i;
    // The extra 0.05 is one tick, since a wait can end only on a tick.
    EXPECT_LE(fPeriod, 7.0f + 0.05f + 1e-3f) << i;
    // One period more than 0.2 away from the first is enough to rule out a constant period, and
    // that gap is wider than tick rounding.
    bSpread |= Abs(fPeriod - (atmEruptions[1] - atmEruptions[0])) > 0.2f;
  }
  EXPECT_TRUE(bSpread);
  // The erupting blobs fall under the holder's own gravity; other types keep their start.
  EXPECT_EQ(penLava->en_fGravityA, 30.0f);
  EXPECT_NEAR(penLava->en_vGravityDir(2), -1.0f, 1e-5f);
  // The lava flow holder ran through the same minute with its start time unchanged, so the renewal
  // does not touch it.
  EXPECT_EQ(penFlow->m_tmStarted, 0.0f);
}

} // namespace
