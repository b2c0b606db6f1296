// The demo world's level logic, seen from inside: the music holder counts the ceiling's secret, the player
// gets its score and secret once, the spike trap waits with the player as its cause while the state display
// hands its stack to the heads-up display, which prints it, and the trap runs out after it has fired; the
// torches light one after another.
#include "Support/HostSections.h"
#include "Support/TestLibrary.h"
#include "common/SessionProperties.h"
#include "enemies/Elemental.h"
#include "level/MovingBrush.h"
#include "level/Pendulum.h"
#include "level/Ship.h"
#include "level/Trigger.h"
#include "player/Player.h"
#include "player/PlayerHUD.h"
#include "presentation/Light.h"
#include "presentation/ModelHolder2.h"
#include "presentation/MusicHolder.h"
#include "presentation/ParticlesHolder.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Debris.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Shell.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/WorldFile.h>

#include <Engine/Math/Functions.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class DemoLevelTest : public LibraryTest {
protected:
  HostSections::CHostSections hs;
  CWorld wo;
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
    LoadWorldFile_t(wo, CTFileName("Worlds\\Demo.world"));
  }
  void TearDown() override {
    hud_bDumpStateStack = 0;
    SetStateStackEntity(nullptr);
    wo.Clear();
    _pNetwork->ResetSession();
  }
  void RunTo(TIME tm) {
    while (wo.CurrentTime() + 0.001f < tm) {
      wo.Tick();
    }
  }
  // The texts the heads-up display of the player draws.
  std::vector<std::string> HudTexts(CPlayer *pen) {
    CRaster ra(640, 480);
    CDrawPort dp(&ra);
    RenderPlayerHud(pen, &dp, FALSE, pen);
    std::vector<std::string> astr;
    for (const CDrawCall &dc : ra.ra_adcCalls)
      if (dc.dc_eKind == DCK_TEXT) astr.push_back(dc.dc_strText.str_String);
    return astr;
  }
};

bool HasTextStartingWith(const std::vector<std::string> &astr, const std::string &strStart) {
  for (const std::string &str : astr)
    if (str.rfind(strStart, 0) == 0) return true;
  return false;
}

TEST_F(DemoLevelTest, SecretScoreAndSpikeTrap) {
  auto *penSecret = dynamic_cast<CTrigger *>(wo.GetEntityWithName("Ceiling Secret"));
  auto *penTrap = dynamic_cast<CTrigger *>(wo.GetEntityWithName("Spike Trap"));
  ASSERT_NE(penSecret, nullptr);
  ASSERT_NE(penTrap, nullptr);
  CEntityPointer penKeepTrap(penTrap);
  RunTo(1.0f);
  auto *penPlayer = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(0));
  ASSERT_NE(penPlayer, nullptr);
  auto *penMusic = dynamic_cast<CMusicHolder *>(wo.GetEntityWithName("MusicHolder"));
  ASSERT_NE(penMusic, nullptr);
  EXPECT_EQ(penMusic->m_ctSecretsInWorld, 1);

  // Under the ceiling: counted once, one more to go (just before the headman behind the west wall falls, at
  // 4 s, with its own message and score).
  RunTo(3.95f);
  EXPECT_EQ(penSecret->m_iCountTmp, 1);
  EXPECT_EQ(penPlayer->m_strOverlayText, "1 more to go...");
  EXPECT_EQ(penPlayer->m_statsLevel.iScore, 0);
  // Out again: fired, its score and secret given once and spent. The headman's 100 goes to the player it
  // fought, whom its watcher chose by the world's shared random draws.
  RunTo(6.0f);
  auto *penOther = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(1));
  ASSERT_NE(penOther, nullptr);
  EXPECT_EQ(penPlayer->m_statsLevel.iScore + penOther->m_statsLevel.iScore, 100 + 100);
  EXPECT_GE(penPlayer->m_statsLevel.iScore, 100);
  EXPECT_EQ(penPlayer->m_statsLevel.iSecrets, 1);
  EXPECT_EQ(penPlayer->m_strOverlayText, "The way under the ceiling");
  EXPECT_EQ(penSecret->m_fScore, 0.0f);

  // In the pool: the trap waits with the player as its cause, and the display shows its stack.
  RunTo(10.0f);
  EXPECT_EQ(penTrap->m_penCaused.get(), penPlayer);
  EXPECT_EQ(GetStateStackEntity(), penTrap);
  EXPECT_FALSE(HasTextStartingWith(HudTexts(penPlayer), "-- stack of"));
  _pShell->Execute("hud_bDumpStateStack = 1;");
  const std::vector<std::string> astrTexts = HudTexts(penPlayer);
  EXPECT_TRUE(HasTextStartingWith(astrTexts, "-- stack of 'Spike Trap'(Trigger)@10s"));
  EXPECT_TRUE(HasTextStartingWith(astrTexts, "0x00cd0001 H0x00cd0001_FireTargets_01"));
  EXPECT_TRUE(HasTextStartingWith(astrTexts, "0x00cd0005 H0x00cd0005_Active_01"));
  EXPECT_GT(penPlayer->GetHealth(), 0.0f);

  // At 15.2 s the spikes kill the player; the trap has run out.
  RunTo(15.15f);
  EXPECT_GT(penPlayer->GetHealth(), 0.0f);
  RunTo(15.25f);
  EXPECT_LE(penPlayer->GetHealth(), 0.0f);
  EXPECT_TRUE(penTrap->IsDestroyed());
  // Nothing more is scored: the secret was given once.
  RunTo(20.0f);
  EXPECT_EQ(penPlayer->m_statsLevel.iSecrets, 1);
}

// The large elemental at the back of the arena: its anger's stomps shake the demo player's view; it rises,
// has fired by the time the shots in the player's name hurt it, and the big copies split off it land and
// rise.
TEST_F(DemoLevelTest, TheLavaGolemShakesTheViewAndSplits) {
  auto *penGolem = dynamic_cast<CElemental *>(wo.GetEntityWithName("Lava Golem"));
  ASSERT_NE(penGolem, nullptr);
  CEntityPointer penKeepGolem(penGolem);
  EXPECT_EQ(penGolem->m_EesCurrentState, ELS_BOX);
  RunTo(4.75f);
  auto *penPlayer = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(0));
  ASSERT_NE(penPlayer, nullptr);
  const CWorldSettingsController *pwsc = GetWSC(penGolem);
  ASSERT_NE(pwsc, nullptr);
  EXPECT_NEAR(pwsc->m_tmShakeStarted, 4.7f, 0.001f);
  EXPECT_EQ(pwsc->m_vShakePos, penGolem->GetPlacement().pl_PositionVector);
  // Shaken, the view banks.
  RunTo(4.8f);
  CPlacement3D plView = penPlayer->GetPlacement();
  penPlayer->ApplyShaking(plView);
  EXPECT_GT(std::fabs(plView.pl_OrientationAngle(3) - penPlayer->GetPlacement().pl_OrientationAngle(3)),
            0.1f);
  RunTo(10.0f);
  EXPECT_EQ(penGolem->m_EesCurrentState, ELS_NORMAL);
  EXPECT_TRUE(penGolem->m_bHasFired);
  EXPECT_FLOAT_EQ(penGolem->GetHealth(), penGolem->m_fMaxHealth);
  RunTo(29.0f);
  INDEX ctRisen = 0;
  for (CEntity *pen : wo.wo_apenEntities) {
    const CElemental *penCopy = dynamic_cast<const CElemental *>(pen);
    if (penCopy == nullptr || penCopy == penGolem || pen->IsDestroyed()) continue;
    EXPECT_EQ(penCopy->m_EecChar, ELC_BIG);
    ctRisen += penCopy->m_EesCurrentState == ELS_NORMAL ? 1 : 0;
  }
  EXPECT_GE(ctRisen, 3);
  EXPECT_GE(penGolem->m_ctSplits, 3);
  EXPECT_GT(penPlayer->GetHealth(), 0.0f);
}

} // namespace

namespace {

// The yard's door opens on the ceiling's secret, its lift carries the health item up to the ledge, and the
// panel before the ceiling blows up under the player's rocket.
TEST_F(DemoLevelTest, TheSecretOpensTheDoorTheLiftCarriesItsCargoAndTheRocketBlowsUpThePanel) {
  auto *penDoor = dynamic_cast<CMovingBrush *>(wo.GetEntityWithName("North Door"));
  auto *penLift = dynamic_cast<CMovingBrush *>(wo.GetEntityWithName("North Lift"));
  auto *penPanel = dynamic_cast<CMovingBrush *>(wo.GetEntityWithName("Ceiling Panel"));
  CEntity *penCargo = wo.GetEntityWithName("Lift Cargo");
  ASSERT_NE(penDoor, nullptr);
  ASSERT_NE(penLift, nullptr);
  ASSERT_NE(penPanel, nullptr);
  ASSERT_NE(penCargo, nullptr);
  CEntityPointer penKeepPanel(penPanel);
  RunTo(1.0f);
  EXPECT_FLOAT_EQ(penLift->GetPlacement().pl_PositionVector(2), 0.0f);
  RunTo(3.5f);
  EXPECT_FLOAT_EQ(penLift->GetPlacement().pl_PositionVector(2), 3.0f);
  EXPECT_NEAR(penCargo->GetPlacement().pl_PositionVector(2), 3.3f, 0.02f);
  RunTo(5.5f);
  EXPECT_FLOAT_EQ(penDoor->GetPlacement().pl_PositionVector(2), 0.0f);
  RunTo(6.4f);
  EXPECT_GT(penDoor->GetPlacement().pl_PositionVector(2), 1.0f);
  RunTo(7.5f);
  EXPECT_FLOAT_EQ(penDoor->GetPlacement().pl_PositionVector(2), 3.0f);
  RunTo(18.9f);
  EXPECT_NE(penPanel->GetCollisionFlags(), 0u);
  RunTo(19.0f);
  EXPECT_EQ(penPanel->GetCollisionFlags(), 0u);
  EXPECT_NE(penPanel->GetFlags() & ENF_HIDDEN, 0u);
  INDEX ctStones = 0;
  for (CEntity *pen : wo.wo_apenEntities)
    ctStones += CEntity::IsOfClass(pen, "Debris") && !pen->IsDestroyed();
  EXPECT_GE(ctStones, 6);
}

// The demo's torches, dark at first, light one after another from west to east from the cue at 1 s on: each
// placed model takes its flicker, looping, and each light the torch's orange, a fifth of a second after the
// one before.
TEST_F(DemoLevelTest, TheTorchesLightOneAfterAnother) {
  _pLightRecorder->Clear();
  RunTo(0.9f);
  for (INDEX i = 1; i <= 5; i++) {
    const CLight *penFlame = VX_AS(CLight, wo.GetEntityWithName(FormatString("Torch flame %d", (int)i)));
    ASSERT_NE(penFlame, nullptr);
    EXPECT_EQ(penFlame->m_colColor, 0u);
  }
  RunTo(3.0f);
  TIME tmLast = 0.0f;
  for (INDEX i = 1; i <= 5; i++) {
    SCOPED_TRACE(i);
    const CModelHolder2 *penTorch =
        VX_AS(CModelHolder2, wo.GetEntityWithName(FormatString("Torch %d", (int)i)));
    const CLight *penFlame = VX_AS(CLight, wo.GetEntityWithName(FormatString("Torch flame %d", (int)i)));
    ASSERT_NE(penTorch, nullptr);
    EXPECT_EQ(penTorch->m_aoLightAnimation.GetAnim(), 1);
    EXPECT_NE(penTorch->m_aoLightAnimation.ao_ulFlags & AOF_LOOPING, 0u);
    EXPECT_EQ(penFlame->m_colColor, 0xFFA04000u);
    const CLightHandOver *plho = nullptr;
    for (const CLightHandOver &lho : _pLightRecorder->lr_alhoHandOvers)
      if (lho.lho_ulEntityID == penFlame->en_ulID && lho.lho_bDiscarded) plho = &lho;
    ASSERT_NE(plho, nullptr);
    EXPECT_NE(plho->lho_lsDescription.ls_plftLensFlare, nullptr);
    if (i > 1) {
      EXPECT_NEAR(plho->lho_tmTime - tmLast, 0.2f, 1e-3f);
    }
    tmLast = plho->lho_tmTime;
  }
}

// The harbour yard: the courier jumps onto the waiting ship, which sets out with it on board, rocking, and
// stops in the south harbour with its sail rolled up; the jump pad throws the courier onto the ledge, where
// the pendulum, triggered as it lands, swings and settles, and the courier's rocket swings it again; it
// leaves by the pad home before the level change.
TEST_F(DemoLevelTest, TheCourierRidesTheShipIsThrownOntoTheLedgeAndRocketsThePendulum) {
  auto *penShip = dynamic_cast<CShip *>(wo.GetEntityWithName("Ferry"));
  auto *penPendulum = dynamic_cast<CPendulum *>(wo.GetEntityWithName("Harbour Pendulum"));
  CEntity *penSail = wo.GetEntityWithName("Ship Sail");
  CEntity *penCourier = wo.GetPlayerEntity(2);
  ASSERT_NE(penShip, nullptr);
  ASSERT_NE(penPendulum, nullptr);
  ASSERT_NE(penSail, nullptr);
  ASSERT_NE(penCourier, nullptr);
  auto pos = [](const CEntity *pen) { return pen->GetPlacement().pl_PositionVector; };
  RunTo(19.0f);
  EXPECT_FALSE(penShip->m_bMoving);
  EXPECT_EQ(penSail->GetModelObject()->ao_iCurrentAnim, penShip->m_iSailWaveingAnim);
  RunTo(19.2f);
  EXPECT_TRUE(penShip->m_bMoving);
  EXPECT_EQ(penSail->GetModelObject()->ao_iCurrentAnim, penShip->m_iSailSailAnim);
  const FLOAT fHealth = static_cast<CLiveEntity *>(penCourier)->GetHealth();
  ANGLE aMostBanking = 0;
  while (wo.CurrentTime() < 24.0f) {
    RunTo(wo.CurrentTime() + 0.05f);
    aMostBanking = Max(aMostBanking, Abs(penShip->GetPlacement().pl_OrientationAngle(3)));
    // Riding on deck.
    EXPECT_EQ(static_cast<CMovableEntity *>(penCourier)->en_penReference.get(), penShip);
  }
  EXPECT_GT(aMostBanking, 1.0f);
  EXPECT_EQ(static_cast<CLiveEntity *>(penCourier)->GetHealth(), fHealth);
  RunTo(25.0f);
  EXPECT_FALSE(penShip->m_bMoving);
  EXPECT_EQ(penSail->GetModelObject()->ao_iCurrentAnim, penShip->m_iSailUpAnim);
  EXPECT_LT(pos(penShip)(3), -334.0f);
  EXPECT_EQ(penPendulum->m_fSpeed, 0.0f);
  RunTo(28.0f);
  EXPECT_NEAR(pos(penCourier)(2), 3.0f, 0.05f);
  EXPECT_NE(penPendulum->GetPlacement().pl_OrientationAngle(3), 0.0f);
  // Settling when the rocket strikes.
  RunTo(30.15f);
  EXPECT_LT(Abs(penPendulum->m_fSpeed), 5.0f);
  RunTo(30.25f);
  EXPECT_GT(Abs(penPendulum->m_fSpeed), 8.0f);
  RunTo(31.0f);
  EXPECT_NEAR(pos(penCourier)(3), 21.0f, 0.5f);
}

// The shots at the far wall and the pool: the stone block breaks at 1.6 s into eight stone pieces that fall,
// and the smoke beside it starts; the target on the ledge, turned about, leaves two holes in the far wall (5
// and 6 s) and, turned back, one under the water on the pool's floor (7 s), and ends facing the pool again
// where it stood.
TEST_F(DemoLevelTest, TheBlockBreaksIntoFallingStonesAndTheTargetsShotsLeaveHoles) {
  CEntityPointer penBlock(wo.GetEntityWithName("Stone Block"));
  auto *penSmoke = dynamic_cast<CParticlesHolder *>(wo.GetEntityWithName("Smoke Stand"));
  ASSERT_NE(penBlock, nullptr);
  ASSERT_NE(penSmoke, nullptr);
  const FLOAT3D vBlock = penBlock->GetPlacement().pl_PositionVector;
  auto pieces = [&]() {
    std::vector<CEntity *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (!pen->IsDestroyed() && dynamic_cast<CDebris *>(pen) != nullptr &&
          (pen->GetPlacement().pl_PositionVector - vBlock).Length() < 6.0f)
        apen.push_back(pen);
    }
    return apen;
  };
  RunTo(1.55f);
  EXPECT_FALSE(penBlock->IsDestroyed());
  EXPECT_TRUE(pieces().empty());
  EXPECT_FALSE(penSmoke->m_bActive);
  RunTo(1.65f);
  EXPECT_TRUE(penBlock->IsDestroyed());
  EXPECT_TRUE(penSmoke->m_bActive);
  const std::vector<CEntity *> apenPieces = pieces();
  ASSERT_EQ(apenPieces.size(), 8U);
  std::vector<CEntityPointer> apenKeep(apenPieces.begin(), apenPieces.end());
  std::vector<FLOAT> afHeights;
  for (CEntity *pen : apenPieces)
    afHeights.push_back(pen->GetPlacement().pl_PositionVector(2));
  RunTo(2.2f);
  for (size_t i = 0; i < apenPieces.size(); i++)
    EXPECT_LT(apenPieces[i]->GetPlacement().pl_PositionVector(2), afHeights[i] - 0.5f) << i;

  auto *penTarget = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(1));
  ASSERT_NE(penTarget, nullptr);
  // Where it looks: its body's heading and its view's turn from it.
  auto looking = [&]() {
    return penTarget->GetPlacement().pl_OrientationAngle(1) +
           penTarget->en_plViewpoint.pl_OrientationAngle(1);
  };
  const FLOAT3D vTarget = penTarget->GetPlacement().pl_PositionVector;
  const FLOAT aLooking = looking();
  RunTo(7.05f);
  std::vector<FLOAT3D> avWall, avPool;
  for (CEntity *pen : wo.wo_apenEntities) {
    const CBasicEffect *penEffect = dynamic_cast<const CBasicEffect *>(pen);
    if (penEffect == nullptr || pen->IsDestroyed()) continue;
    const FLOAT3D v = pen->GetPlacement().pl_PositionVector;
    if (penEffect->m_betType == BET_BULLETSTAINSTONE && v(3) < -19.5f) avWall.push_back(v);
    // (The host's world base makes the pool's content water, and the hole one under water; this fixture
    // runs without it.)
    const bool bHole =
        penEffect->m_betType == BET_BULLETSTAINSTONE || penEffect->m_betType == BET_BULLETSTAINUNDERWATER;
    if (bHole && v(2) < -1.0f) avPool.push_back(v);
  }
  ASSERT_EQ(avWall.size(), 2U);
  // Left of the target, so the demo player sees them beside it, the second farther left.
  EXPECT_LT(avWall[0](1), -0.5f);
  EXPECT_LT(avWall[1](1), avWall[0](1) - 1.5f);
  ASSERT_EQ(avPool.size(), 1U);
  EXPECT_NEAR(avPool[0](2), -1.5f, 0.2f);
  EXPECT_GT(avPool[0](3), -14.0f);
  EXPECT_LT(avPool[0](3), -4.0f);
  // Clear of the demo player in the pool.
  const FLOAT3D vPlayer = wo.GetPlayerEntity(0)->GetPlacement().pl_PositionVector;
  EXPECT_GT(std::fabs(avPool[0](1) - vPlayer(1)), 2.0f);
  RunTo(7.5f);
  EXPECT_EQ(penTarget->GetPlacement().pl_PositionVector, vTarget);
  EXPECT_NEAR(std::fmod(looking() - aLooking + 720.0f, 360.0f), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(penTarget->en_plViewpoint.pl_OrientationAngle(2), 0.0f);
}

} // namespace
