// The summoner's world run in the test: each reappearance lands on the disc of one of its three teleport
// markers, facing the player, with its staff sparkling; and the world saved at any moment runs on as the
// straight run, through its wait, its appearance, a teleport and a later stay.
#include "Support/SaveContinue.h"
#include "bosses/Summoner.h"
#include "particles/Particles.h"

#include <Engine/Math/Functions.h>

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
  while (wo.CurrentTime() < 60.0f) {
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
  EXPECT_GE(ctReappearances, 4);
  EXPECT_GE(setLandedOn.size(), 2u);
  EXPECT_FALSE(pen->m_emEmiter.em_aepParticles.empty());
  wo.Clear();
}

TEST_F(SummonerWorldTest, TheSummonerWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\Summoner.world")); },
                            400, {1, 23, 24, 25, 64, 65, 66, 86, 150, 160, 240, 287, 288, 330, 399});
}

} // namespace
