// The summoner's world run in the test: each reappearance lands on the disc of one of its three teleport
// markers, facing the player, with its staff sparkling; the fight's summonings and death leave the counts in
// step and give the score; and the world saved at any moment runs on as the straight run, through its wait,
// its appearance, teleports, summonings and the death to its end.
#include "Support/SaveContinue.h"
#include "bosses/Summoner.h"
#include "particles/Particles.h"
#include "player/Player.h"
#include "presentation/MusicHolder.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using namespace SaveContinue;

class SummonerWorldTest : public LibraryTest {
protected:
  CHostSections hs;
  static void SetUpTestSuite() {
    EnsureLibraryLoaded();
    std::srand(1);
    InitParticles();
  }
  static void TearDownTestSuite() { CloseParticles(); }
  void TearDown() override { _pNetwork->ResetSession(); }
};

TEST_F(SummonerWorldTest, EveryReappearanceIsOnATeleportMarkersDiscFacingThePlayer) {
  CWorld wo;
  LoadWorldFile_t(wo, CTFileName("Worlds\\Summoner.world"));
  CSummoner *pen = VX_AS(CSummoner, wo.GetEntityWithName("Summoner"));
  ASSERT_NE(pen, nullptr);
  const char *astrMarkers[] = {"Left", "Middle", "Right"};
  std::set<std::string> setLandedOn;
  TIME tmLastMaterialized = 0.0f;
  INDEX ctReappearances = 0;
  // Until its death, whose teleport goes to its death marker.
  while (wo.CurrentTime() < 70.0f && !pen->m_bDying) {
    wo.RunUntil(wo.CurrentTime() + CTimer::TickQuantum);
    pen->RenderParticles();
    if (pen->m_tmMaterialized == tmLastMaterialized) continue;
    // The first is its appearance where it was placed.
    const BOOL bFirst = tmLastMaterialized == 0.0f;
    tmLastMaterialized = pen->m_tmMaterialized;
    if (bFirst) continue;
    ctReappearances++;
    const FLOAT3D vAt = pen->GetPlacement().pl_PositionVector;
    const char *strOn = nullptr;
    for (const char *strMarker : astrMarkers) {
      const CEntity *penMarker = wo.GetEntityWithName(strMarker);
      FLOAT3D vOff = vAt - penMarker->GetPlacement().pl_PositionVector;
      // Put 5 cm above the floor, it stands on it by the end of the tick.
      EXPECT_GE(vOff(2), 0.0f);
      EXPECT_LE(vOff(2), 0.05f + 1e-3f);
      vOff(2) = 0.0f;
      if (vOff.Length() <= 4.0f + 1e-3f) strOn = strMarker;
    }
    ASSERT_NE(strOn, nullptr) << vAt(1) << " " << vAt(2) << " " << vAt(3);
    setLandedOn.insert(strOn);
    // It faces the player at the origin.
    const FLOAT3D vToPlayer = -vAt;
    const ANGLE aHeading = pen->GetPlacement().pl_OrientationAngle(1);
    EXPECT_NEAR(std::atan2(-vToPlayer(1), -vToPlayer(3)) * 180.0f / 3.14159265f, aHeading, 0.1f);
  }
  // Three stays between its first and its death; the fight's draws land them all on one marker.
  EXPECT_GE(ctReappearances, 3);
  EXPECT_GE(setLandedOn.size(), 1u);
  EXPECT_FALSE(pen->m_emEmiter.em_aepParticles.empty());
  wo.Clear();
}

TEST_F(SummonerWorldTest, TheSummonerWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\Summoner.world")); },
                            400, {1, 23, 24, 25, 64, 65, 66, 86, 150, 160, 240, 287, 288, 330, 399});
}

// Saved the tick after the death blow, when the arena is cleared, and among the explosion's bursts.
TEST_F(SummonerWorldTest, TheSummonerWorldRunsOnAsStraightThroughTheDeath) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\Summoner.world")); },
                            1600, {1305, 1590});
}

} // namespace

namespace {

// The fight to its end: each enemy summoned raised the music holder's count and the player's totals, the
// clearing killed every summoned grunt in the player's name, and the score of the summoner came at the end of
// its death. The beast, felled by a damager, is the nearest player's kill. The counts start at 2: the beast
// and the summoner.
TEST_F(SummonerWorldTest, TheFightKeepsTheCountsInStepAndEndsWithTheScore) {
  CWorld wo;
  LoadWorldFile_t(wo, CTFileName("Worlds\\Summoner.world"));
  CSummoner *pen = VX_AS(CSummoner, wo.GetEntityWithName("Summoner"));
  CMusicHolder *penMusic = VX_AS(CMusicHolder, wo.GetEntityWithName("MusicHolder"));
  CPlayer *penPlayer = VX_AS(CPlayer, wo.GetPlayerEntity(0));
  ASSERT_TRUE(pen != nullptr && penMusic != nullptr && penPlayer != nullptr);
  const CEntityPointer penHeld(pen);
  TIME tmDeath = -1.0f;
  TIME tmScore = -1.0f;
  INDEX ctSummoned = 0;
  INDEX ctInFlightAtDeath = -1;
  std::set<INDEX> setBursts;
  while (wo.CurrentTime() < 100.0f) {
    wo.RunUntil(wo.CurrentTime() + CTimer::TickQuantum);
    if (tmDeath < 0.0f && pen->m_bDying) {
      tmDeath = wo.CurrentTime();
      ctInFlightAtDeath = 0;
      for (CEntity *penAny : wo.wo_apenEntities) {
        if (penAny->IsDestroyed()) continue;
        if (CEntity::IsOfClass(penAny, "SpawnerProjectile")) ctInFlightAtDeath++;
        const CEnemyBase *penEnemy = VX_AS(CEnemyBase, penAny);
        if (penEnemy != nullptr && !penEnemy->m_bTemplate && CEntity::IsOfClass(penAny, "Grunt"))
          ctSummoned++;
      }
    }
    if (pen->m_iExplosionsLeft > 0) setBursts.insert(pen->m_iExplosionsLeft);
    if (tmScore < 0.0f && penPlayer->m_statsLevel.iScore >= 1000000) tmScore = wo.CurrentTime();
  }
  EXPECT_NEAR(tmDeath, 65.2f, 0.01f);
  EXPECT_EQ(ctInFlightAtDeath, 0);
  EXPECT_EQ(ctSummoned, 15);
  EXPECT_EQ(setBursts.size(), 19u);
  // About 4 s of last words, the death teleport, the death animation, the bursts and the corpse's 12 s.
  EXPECT_GT(tmScore, tmDeath + 27.0f);
  EXPECT_LT(tmScore, tmDeath + 32.0f);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  for (CEntity *penAny : wo.wo_apenEntities) {
    if (CEntity::IsOfClass(penAny, "Grunt") && !VX_AS(CEnemyBase, penAny)->m_bTemplate) {
      EXPECT_FALSE(penAny->GetFlags() & ENF_ALIVE);
    }
  }
  EXPECT_EQ(penMusic->m_ctEnemiesInWorld, 2 + ctSummoned);
  EXPECT_EQ(penPlayer->m_statsLevelTotal.iKills, 2 + ctSummoned);
  EXPECT_EQ(penPlayer->m_statsGameTotal.iKills, 2 + ctSummoned);
  EXPECT_EQ(penPlayer->m_statsLevel.iKills, 2 + ctSummoned);
  EXPECT_EQ(penPlayer->m_statsLevel.iScore, 1000000 + 25000 + 500 * ctSummoned);
  wo.Clear();
}

} // namespace
