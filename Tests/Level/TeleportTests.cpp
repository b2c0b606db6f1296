// The teleport: who it takes, where it puts them and with what flash, the stop, the pause after a teleport,
// switching it off and on, and the height it keeps.
#include "LevelFixture.h"
#include "common/EngineFlags.h"
#include "level/Teleport.h"
#include "projectiles/BasicEffect.h"

namespace {

using namespace LevelTestClasses;

class TeleportTest : public LevelTest {
protected:
  CLevelReceiver *m_penDestination = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    Floor();
    m_penDestination = NewReceiver(FLOAT3D(-20, 0, 10));
    m_penDestination->SetPlacement(CPlacement3D(FLOAT3D(-20, 0, 10), ANGLE3D(90, 0, 0)));
  }
  // A teleport at x = 5 on the bodies' way along +x.
  CTeleport *NewTeleport(BOOL bPlayersOnly = TRUE, BOOL bForceStop = FALSE, BOOL bTarget = TRUE) {
    CTeleport *pen = New<CTeleport>("Classes\\Teleport.ecl", FLOAT3D(5, 0, 0));
    pen->m_penTarget = bTarget ? m_penDestination : nullptr;
    pen->m_bPlayersOnly = bPlayersOnly;
    pen->m_bForceStop = bForceStop;
    pen->Initialize();
    return pen;
  }
  void Pass(CTeleport *pen, CEntity *penPasser) {
    EPass ePass;
    ePass.penOther = penPasser;
    Send(pen, ePass);
  }
  BOOL AtDestination(const CEntity *pen) const {
    return (pen->GetPlacement().pl_PositionVector - m_penDestination->GetPlacement().pl_PositionVector)
               .Length() < 0.5f;
  }
  std::vector<CBasicEffect *> Flashes() const {
    std::vector<CBasicEffect *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      CBasicEffect *penEffect = VX_AS(CBasicEffect, pen);
      if (penEffect != nullptr && penEffect->m_betType == BET_TELEPORT) apen.push_back(penEffect);
    }
    return apen;
  }
};

// Walking bodies: the monster walks through a players-only teleport; a player walking in arrives at the
// target with its heading, under a flash centred there and sized by its box (1 x 1.8 x 1: twice 1.8).
TEST_F(TeleportTest, PlayersOnlyTakesThePlayerAndLeavesAMonster) {
  NewTeleport();
  // Bodies that meet pickups, as the library's players and monsters do.
  CLevelMonster *penMonster = NewMonster(FLOAT3D(0, 0, 0));
  penMonster->SetCollisionFlags(ulMonsterFlags | ECF_TEST(CC_PICKUP));
  penMonster->SetDesiredTranslation(FLOAT3D(5, 0, 0));
  // The boxes overlap the teleport's (2 wide, 3 high, 2 deep) from x = 3.5 on.
  RunTo(2.0f);
  EXPECT_GT(penMonster->GetPlacement().pl_PositionVector(1), 7.0f);
  EXPECT_FALSE(AtDestination(penMonster));
  CLevelPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  penPlayer->SetCollisionFlags(ulPlayerFlags | ECF_TEST(CC_PICKUP));
  penPlayer->SetDesiredTranslation(FLOAT3D(5, 0, 0));
  while (wo.CurrentTime() < 4.0f && penPlayer->GetPlacement().pl_PositionVector(1) > -10.0f)
    wo.RunTicks(1);
  ASSERT_TRUE(AtDestination(penPlayer)) << penPlayer->GetPlacement().pl_PositionVector(1);
  EXPECT_FLOAT_EQ(penPlayer->GetPlacement().pl_OrientationAngle(1), 90.0f);
  const std::vector<CBasicEffect *> apenFlashes = Flashes();
  ASSERT_EQ(apenFlashes.size(), 1u);
  EXPECT_EQ(apenFlashes[0]->GetPlacement().pl_PositionVector,
            m_penDestination->GetPlacement().pl_PositionVector);
  EXPECT_FLOAT_EQ(apenFlashes[0]->m_vStretch(1), 3.6f);
}

// Without "Players only" a monster goes too; without a target nothing goes, whatever passes.
TEST_F(TeleportTest, AMonsterGoesWhenAllMayAndNothingGoesWithoutATarget) {
  CTeleport *penAll = NewTeleport(FALSE);
  CLevelMonster *penMonster = NewMonster(FLOAT3D(5, 0, 0));
  Pass(penAll, penMonster);
  EXPECT_TRUE(AtDestination(penMonster));

  CTeleport *penNowhere = NewTeleport(FALSE, FALSE, FALSE);
  CLevelPlayer *penPlayer = NewPlayer(0, FLOAT3D(5, 0, 0));
  CLevelMonster *penOther = NewMonster(FLOAT3D(5, 0, 0));
  Pass(penNowhere, penPlayer);
  Pass(penNowhere, penOther);
  EXPECT_EQ(penPlayer->GetPlacement().pl_PositionVector, FLOAT3D(5, 0, 0));
  EXPECT_EQ(penOther->GetPlacement().pl_PositionVector, FLOAT3D(5, 0, 0));
  EXPECT_EQ(Flashes().size(), 1u);
}

// A running player arrives standing with "Force stop", and keeps its speed without it.
TEST_F(TeleportTest, ForceStopStopsTheArrival) {
  for (BOOL bForceStop : {FALSE, TRUE}) {
    SCOPED_TRACE(bForceStop);
    CTeleport *pen = NewTeleport(TRUE, bForceStop);
    CLevelPlayer *penPlayer = NewPlayer(0, FLOAT3D(4, 0, 0));
    penPlayer->SetPhysicsFlags(penPlayer->GetPhysicsFlags() | EPF_MOVABLE);
    penPlayer->SetDesiredTranslation(FLOAT3D(5, 0, 0));
    penPlayer->en_vCurrentTranslationAbsolute = FLOAT3D(5, 0, 0);
    Pass(pen, penPlayer);
    ASSERT_TRUE(AtDestination(penPlayer));
    EXPECT_EQ(penPlayer->en_vCurrentTranslationAbsolute.Length(), bForceStop ? 0.0f : 5.0f);
    EXPECT_EQ(penPlayer->en_vDesiredTranslationRelative.Length(), bForceStop ? 0.0f : 5.0f);
    penPlayer->Destroy();
    pen->Destroy();
  }
}

// A pass within the tenth of a second after a teleport is lost, not kept for later; the next one after it
// is taken.
TEST_F(TeleportTest, APassDuringThePauseIsLost) {
  CTeleport *pen = NewTeleport();
  CLevelPlayer *penFirst = NewPlayer(0, FLOAT3D(5, 0, 0));
  CLevelPlayer *penSecond = NewPlayer(1, FLOAT3D(5, 0, 2));
  Pass(pen, penFirst);
  ASSERT_TRUE(AtDestination(penFirst));
  wo.RunTicks(1);
  Pass(pen, penSecond);
  RunTo(0.5f);
  EXPECT_FALSE(AtDestination(penSecond));
  Pass(pen, penSecond);
  EXPECT_TRUE(AtDestination(penSecond));
}

// Deactivated, a passing player stays; activated again, it goes.
TEST_F(TeleportTest, DeactivateAndActivate) {
  CTeleport *pen = NewTeleport();
  CLevelPlayer *penPlayer = NewPlayer(0, FLOAT3D(5, 0, 0));
  Send(pen, EDeactivate());
  Pass(pen, penPlayer);
  EXPECT_FALSE(AtDestination(penPlayer));
  EXPECT_FALSE(pen->m_bActive);
  Send(pen, EActivate());
  Pass(pen, penPlayer);
  EXPECT_TRUE(AtDestination(penPlayer));
}

// A teleport lower than it is wide is made as high as it is wide; its box follows the two.
TEST_F(TeleportTest, HeightIsRaisedToWidth) {
  struct Case {
    FLOAT fWidth, fHeight, fExpectedHeight;
  };
  for (const Case &c : {Case{2, 1, 2}, Case{2, 3, 3}, Case{4, 4, 4}}) {
    SCOPED_TRACE(c.fHeight);
    CTeleport *pen = New<CTeleport>("Classes\\Teleport.ecl", FLOAT3D(5, 0, 0));
    pen->m_fWidth = c.fWidth;
    pen->m_fHeight = c.fHeight;
    pen->Initialize();
    EXPECT_EQ(pen->m_fHeight, c.fExpectedHeight);
    const FLOAT3D vSize = pen->GetBoundingBox().Size();
    EXPECT_NEAR(vSize(2), c.fExpectedHeight, 1e-4f);
    EXPECT_NEAR(vSize(1), c.fWidth, 1e-4f);
  }
}

} // namespace
