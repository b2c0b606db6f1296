// The bomb: range, the bosses spared, the flash and shakes it writes, the two passes and its end.
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"
#include "enemy_ai/EnemyBase.h"
#include "presentation/BackgroundViewer.h"
#include "weapons/GravixBomb.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/World/World.h>

namespace {

// Puts the bomb at the origin and enemies along the x axis, so an enemy's x is its distance from
// the blast. Time moves only through RunFor, which lets a test stop between the two passes.
class GravixBombTest : public LibraryTest {
protected:
  CWorld wo;
  CEntity *penOwner = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    penOwner = wo.CreateEntity_t(CPlacement3D(), &CRationalEntity_DLLClass);
  }
  void TearDown() override {
    wo.Clear();
    LibraryTest::TearDown();
  }
  CEnemyBase *NewEnemy(FLOAT fX, BOOL bBoss = FALSE) {
    CWaitingEnemy *pen = static_cast<CWaitingEnemy *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(fX, 0, 0), ANGLE3D(0, 0, 0)), &CWaitingEnemy_DLLClass));
    // Must come before Initialize, whose start-up reads it; set later, the enemy would not begin
    // at 50.
    pen->m_fStartHealth = 50.0f;
    pen->Initialize();
    pen->m_bBoss = bBoss;
    return pen;
  }
  CGravixBomb *NewBomb(CEntity *penBy) {
    CGravixBomb *pen = static_cast<CGravixBomb *>(wo.CreateEntity_t(CPlacement3D(), &CGravixBomb_DLLClass));
    EGravixBomb eBomb;
    eBomb.penOwner = penBy;
    // The owner travels in the starting event, so the bomb has already acted on it when this
    // returns.
    pen->Initialize(eBomb);
    return pen;
  }
  void RunFor(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
};

// The first pass falls between 1.4 and 1.6 s, the second by 1.9 s, and the bomb is gone by 3.9 s.
// One pass takes 150 health, from 50 to -100. The range includes 250 but not 250.01.
TEST_F(GravixBombTest, BlastHitsEnemiesInRangeButNotBossesTwiceThenEnds) {
  CEnemyBase *penNear = NewEnemy(250.0f);
  CEnemyBase *penFar = NewEnemy(250.01f);
  CEnemyBase *penBoss = NewEnemy(10.0f, TRUE);
  // Held by an entity pointer because the bomb is still asked about after it has ended.
  CEntityPointer penBomb = NewBomb(penOwner);
  EXPECT_TRUE(static_cast<CGravixBomb *>(penBomb.get())->m_soBlast.IsPlaying());
  RunFor(1.4f);
  EXPECT_EQ(penNear->GetHealth(), 50.0f);
  RunFor(0.2f);
  EXPECT_EQ(penNear->GetHealth(), -100.0f);
  EXPECT_EQ(penFar->GetHealth(), 50.0f);
  EXPECT_EQ(penBoss->GetHealth(), 50.0f);
  // One that comes within range before the second pass is hit by it only.
  penFar->SetPlacement(CPlacement3D(FLOAT3D(100, 0, 0), ANGLE3D(0, 0, 0)));
  RunFor(0.3f);
  // Two hits would have left -250, so -100 shows that exactly one pass reached it.
  EXPECT_EQ(penFar->GetHealth(), -100.0f);
  EXPECT_FALSE(penBomb->IsDestroyed());
  RunFor(2.0f);
  EXPECT_TRUE(penBomb->IsDestroyed());
}

TEST_F(GravixBombTest, WithoutAnOwnerTheBombEndsSilently) {
  CEnemyBase *penEnemy = NewEnemy(10.0f);
  CEntityPointer penBomb = NewBomb(nullptr);
  EXPECT_FALSE(static_cast<CGravixBomb *>(penBomb.get())->m_soBlast.IsPlaying());
  // No time has run yet: without an owner the bomb ends within Initialize. The 2 s that follow
  // cover both moments at which a blast would have struck.
  EXPECT_TRUE(penBomb->IsDestroyed());
  RunFor(2.0f);
  EXPECT_EQ(penEnemy->GetHealth(), 50.0f);
}

// The flash and both shakes go into the world's settings controller, which every view reads.
TEST_F(GravixBombTest, FlashAndShakesAreWrittenIntoTheSettingsController) {
  auto *penViewer = static_cast<CBackgroundViewer *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
  auto *penWsc = static_cast<CWorldSettingsController *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
  // The bomb is given no controller; it is found through the world's background viewer, so both
  // links must stand before the bomb starts.
  penViewer->m_penWorldSettingsController = penWsc;
  wo.SetBackgroundViewer(penViewer);
  RunFor(1.0f);
  // This fixture does not reset the shared clock, so the expected times are offsets from this
  // moment.
  const TIME tmStart = wo.CurrentTime();
  NewBomb(penOwner);
  // The flash is written at once but dated ahead, from 1 s to 3.8 s after the start, while the
  // first shake begins immediately.
  EXPECT_EQ(penWsc->m_colGlaring, 0xffffff00);
  EXPECT_FLOAT_EQ(penWsc->m_tmGlaringStarted, tmStart + 1.0f);
  EXPECT_FLOAT_EQ(penWsc->m_tmGlaringEnded, tmStart + 3.8f);
  EXPECT_FLOAT_EQ(penWsc->m_fGlaringFadeInRatio, 0.3f);
  EXPECT_FLOAT_EQ(penWsc->m_tmShakeStarted, tmStart);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityY, 0.4f);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, 10.0f);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeFalloff, 450.0f);
  EXPECT_TRUE(penWsc->m_bShakeFadeIn);
  // Stops just past 1.5 s, when the second shake has overwritten the first in the same fields with
  // doubled strength, 0.4 to 0.8 and 10 to 20, and no fade-in.
  RunFor(1.55f);
  EXPECT_FLOAT_EQ(penWsc->m_tmShakeStarted, tmStart + 1.5f);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityY, 0.8f);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, 20.0f);
  EXPECT_FLOAT_EQ(penWsc->m_fShakeFade, 2.0f);
  EXPECT_FALSE(penWsc->m_bShakeFadeIn);
}

} // namespace
