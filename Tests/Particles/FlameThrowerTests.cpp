// The flame-thrower stream: segments queued along their curve and drawn in one batch, the queue's fixed size,
// the nozzle's burst building up and dying out, and the shooter's short flame fading with age.
#include "Support/ParticleFixture.h"

#include <Engine/Math/Placement.h>

#include <cmath>

namespace {

class FlameThrowerTest : public ParticleTest {
protected:
  void TearDown() override {
    Particles_FlameThrowerQueue();
    ParticleTest::TearDown();
  }
  static CPlacement3D At(const FLOAT3D &v) { return CPlacement3D(v, ANGLE3D(0, 0, 0)); }
  // The squares the queue draws, emptied.
  static std::vector<const CParticleCall *> DrawQueue() {
    _aprcParticleCalls.clear();
    Particles_FlameThrowerQueue();
    return Calls("Particle_RenderSquare");
  }
};

const FLOAT3D vFar(0, 0, -4), vNear(0, 0, 0), vForward(0, 0, -1);

TEST_F(FlameThrowerTest, ASegmentQueuesASpriteEveryHundredthOfAgeFromTheOldestAtTheFarEnd) {
  Particles_FlameThrower(At(vFar), At(vNear), vForward, vForward, 0.5f, 0.25f, 7, FALSE);
  const INDEX ctQueued = Particles_FlameThrowerQueueCount();
  EXPECT_NEAR(ctQueued, 26, 1);
  // Nothing is drawn until the viewer's pass.
  EXPECT_EQ(Squares(), 0);
  const std::vector<const CParticleCall *> apc = DrawQueue();
  ASSERT_EQ((INDEX)apc.size(), ctQueued);
  // The oldest sprite: at the far end, spread by its age and risen by its cube, at its size.
  const FLOAT t = 0.5f;
  const FLOAT3D vOldest = vFar + RandomVector(7) * t + FLOAT3D(0, 2 * t * t * t, 0);
  for (INDEX i = 1; i <= 3; i++)
    EXPECT_NEAR(apc[0]->pc_avPoints[0](i), vOldest(i), 1e-4f);
  EXPECT_NEAR(apc[0]->pc_afValues[0], 0.075f + 3.555f * t + 0.4f * t * t, 1e-4f);
  // The youngest near the near end.
  EXPECT_NEAR(apc.back()->pc_avPoints[0](3), 0.0f, 0.5f);
  EXPECT_EQ(Particles_FlameThrowerQueueCount(), 0);
}

TEST_F(FlameThrowerTest, TheViewersPassDrawsTheFramesFlamesAfterTheEnvironmentAndEmptiesTheQueue) {
  CEntity *penViewer = Spawn(FLOAT3D(0, 0, 0));
  Particles_FlameThrower(At(vFar), At(vNear), vForward, vForward, 0.2f, 0.0f, 0, FALSE);
  const INDEX ctQueued = Particles_FlameThrowerQueueCount();
  ASSERT_GT(ctQueued, 0);
  Particles_ViewerLocal(penViewer);
  EXPECT_EQ(Squares(), ctQueued);
  EXPECT_EQ(Textures().back(), Tex(PTK_FLAME_THROWER02));
  EXPECT_EQ(Particles_FlameThrowerQueueCount(), 0);
}

TEST_F(FlameThrowerTest, SegmentsOfNoSpanOrRunningBackwardQueueOneOrNoSprite) {
  Particles_FlameThrower(At(vFar), At(vNear), vForward, vForward, 0.1f, 0.2f, 0, FALSE);
  EXPECT_EQ(Particles_FlameThrowerQueueCount(), 0);
  Particles_FlameThrower(At(vFar), At(vNear), vForward, vForward, 0.2f, 0.2f, 0, FALSE);
  ASSERT_EQ(Particles_FlameThrowerQueueCount(), 1);
  const std::vector<const CParticleCall *> apc = DrawQueue();
  ASSERT_EQ(apc.size(), 1u);
  EXPECT_TRUE(std::isfinite(apc[0]->pc_avPoints[0](3)));
  EXPECT_NEAR(apc[0]->pc_avPoints[0](3), vFar(3), 0.5f);
}

TEST_F(FlameThrowerTest, TheQueueKeepsAtMostItsSizeAndDropsTheRest) {
  // Twenty seconds of age: two thousand sprites, more than the queue holds.
  Particles_FlameThrower(At(vFar), At(vNear), vForward, vForward, 20.0f, 0.0f, 0, FALSE);
  Particles_FlameThrower(At(vFar), At(vNear), vForward, vForward, 0.5f, 0.0f, 0, FALSE);
  EXPECT_EQ(Particles_FlameThrowerQueueCount(), 1024);
  EXPECT_EQ(DrawQueue().size(), 1024u);
  // An empty queue draws nothing, not even its texture.
  _aprcParticleCalls.clear();
  Particles_FlameThrowerQueue();
  EXPECT_TRUE(_aprcParticleCalls.empty());
}

TEST_F(FlameThrowerTest, TheNozzleBurstBuildsUpOverTwoSecondsAndDiesOutOverTwoMore) {
  struct Case {
    TIME tmNow;
    INDEX ctMin;
    INDEX ctMax;
  };
  // Started at 10, stopped at 20.
  for (const Case &c :
       {Case{9.0f, 0, 0}, Case{11.0f, 1, 32}, Case{15.0f, 64, 64}, Case{21.0f, 1, 32}, Case{22.0f, 0, 0}}) {
    SCOPED_TRACE(c.tmNow);
    SetTime(c.tmNow);
    _aprcParticleCalls.clear();
    Particles_FlameThrowerStart(At(vNear), 10.0f, 20.0f);
    EXPECT_GE(Squares(), c.ctMin);
    EXPECT_LE(Squares(), c.ctMax);
  }
}

TEST_F(FlameThrowerTest, AShooterFlameOlderThanASecondIsDrawnFullyTransparent) {
  struct Case {
    FLOAT fAge;
    bool bSeen;
  };
  // Past seven seconds its random index runs past the table's end, and stays within it.
  for (const Case &c : {Case{0.3f, true}, Case{1.5f, false}, Case{9.0f, false}}) {
    SCOPED_TRACE(c.fAge);
    _aprcParticleCalls.clear();
    Particles_ShooterFlame(At(vFar), At(vNear), c.fAge, c.fAge);
    const std::vector<const CParticleCall *> apc = Calls("Particle_RenderSquare");
    ASSERT_EQ(apc.size(), 10u);
    for (const CParticleCall *pc : apc) {
      EXPECT_EQ(Alpha(pc->pc_col) != 0, c.bSeen);
      EXPECT_TRUE(std::isfinite(pc->pc_avPoints[0](1)));
    }
  }
}

} // namespace
