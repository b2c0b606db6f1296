// The meteor shower: the bounds it corrects at its start, nothing before it is started and after it is
// stopped, its launch rate over many ticks by density on a seeded world, and every meteor flying the one
// direction at the one speed onto the ring; a shower saved and continued.
#include "Support/SaveContinue.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "projectiles/Projectile.h"
#include "world_fx/MeteorShower.h"

#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Judges a seeded shower by the projectiles that turn up in the world's entity list. In the first
// four tests Load builds the world and sets pen, and Run ticks it and records each new projectile
// in m_amtMeteors, which the assertions read; Send delivers the start or stop in between. A test
// that loads more than once must empty the world, the seen ids and the records first. The last
// test keeps no records and leaves the comparison to SaveContinue.
const FLOAT3D ShowerAt(10.0f, 2.0f, -5.0f);

class MeteorShowerTest : public ClockedWorldTest {
protected:
  CMeteorShower *pen = nullptr;
  // By entity id: a meteor that is gone leaves its address to the next.
  std::set<ULONG> m_setSeen;
  // Each meteor as it was first seen, after the tick that launched it.
  struct Meteor {
    ProjectileType m_prtType;
    // Only compared with pen, never followed.
    const CEntity *m_penLauncher;
    FLOAT m_fStretch;
    FLOAT3D m_vSpeed;
    FLOAT3D m_vPosition;
  };
  std::vector<Meteor> m_amtMeteors;

  void Load(const std::string &strProperties) {
    // The position has to equal ShowerAt, from which RingDistance measures.
    const std::string str = "seed 7\nentity \"MeteorShower\"\n  name \"Shower\"\n  position 10 2 -5\n" +
                            strProperties + "  start\nend\n";
    LoadWorldText_t(wo, CTString(str.c_str()), "shower.world");
    pen = VX_AS(CMeteorShower, wo.GetEntityWithName("Shower"));
    ASSERT_NE(pen, nullptr);
    // Past its start delay, which lets a start sent sooner by.
    wo.Tick();
    wo.Tick();
  }
  void Send(const CEntityEvent &ee) {
    pen->SendEvent(ee);
    // Handled at once, so the order already holds for the next tick and the counts come out exact.
    wo.HandleSentEvents();
  }
  void Run(INDEX ctTicks) {
    for (INDEX i = 0; i < ctTicks; i++) {
      wo.Tick();
      for (const CEntity *penAny : wo.wo_apenEntities) {
        const CProjectile *penMeteor = VX_AS(CProjectile, penAny);
        // insert gives false for an id already seen, so a meteor in flight over many ticks is
        // counted once.
        if (penMeteor == nullptr || !m_setSeen.insert(penMeteor->en_ulID).second) continue;
        // Copied now, since the meteor flies on and may be gone when the test looks.
        m_amtMeteors.push_back({penMeteor->m_prtType, penMeteor->m_penLauncher.get(), penMeteor->m_fStretch,
                                penMeteor->en_vCurrentTranslationAbsolute,
                                penMeteor->GetPlacement().pl_PositionVector});
      }
    }
  }
  // How far from the shower's axis the meteor's line passes the height of its ring.
  FLOAT RingDistance(const Meteor &mt) const {
    FLOAT3D vDirection;
    AnglesToDirectionVector(pen->m_aAngle, vDirection);
    const FLOAT3D vFrom = mt.m_vPosition;
    // Steps along the line to the ring's height, 2.05: from height 52.05 with a vertical direction
    // of -0.5, t = -50 / -0.5 = 100. Any point on the line gives the same crossing, so the tick
    // already flown does not matter. The direction must not be level, or this divides by zero.
    const FLOAT t = (ShowerAt(2) + 0.05f - vFrom(2)) / vDirection(2);
    const FLOAT3D vOnRing = vFrom + vDirection * t - ShowerAt;
    return std::sqrt(vOnRing(1) * vOnRing(1) + vOnRing(3) * vOnRing(3));
  }
};

TEST_F(MeteorShowerTest, ItCorrectsCrossedBoundsAtItsStart) {
  Load("  \"Min. Stretch\" = 3\n  \"Max. Stretch\" = 2\n  \"Safe Area\" = 60\n  \"Area\" = 40\n");
  // The lower bound gives way to the upper: 3 and 2 become 2 and 2, 60 and 40 become 40 and 40.
  EXPECT_EQ(pen->m_fMinStretch, 2.0f);
  EXPECT_EQ(pen->m_rSafeArea, 40.0f);
}

TEST_F(MeteorShowerTest, NothingFallsBeforeItIsStartedOrAfterItIsStopped) {
  Load("  \"Density (1-100)\" = 100\n");
  Run(40);
  EXPECT_TRUE(m_amtMeteors.empty());
  Send(EEnvironmentStart());
  Run(10);
  // At density 100 each tick launches one, so ten ticks give exactly ten.
  EXPECT_EQ(m_amtMeteors.size(), 10u);
  Send(EEnvironmentStop());
  Run(20);
  // The records add up over runs, so still ten means none came after the stop.
  EXPECT_EQ(m_amtMeteors.size(), 10u);
}

TEST_F(MeteorShowerTest, TheDensityIsTheChanceInAHundredEachTick) {
  struct Case {
    INDEX iDensity;
    // The bands lie around 2000 * density / 100: 200 give or take 40 at 10, 1000 give or take 80
    // at 50, each at least about three standard deviations. Densities below 0 and above 100 act as
    // 0 and 100.
    size_t ctLeast, ctMost;
  } acs[] = {{0, 0, 0}, {-5, 0, 0}, {10, 160, 240}, {50, 920, 1080}, {100, 2000, 2000}, {150, 2000, 2000}};
  for (const Case &cs : acs) {
    SCOPED_TRACE(cs.iDensity);
    wo.Clear();
    // Ids left from the case before would hide new meteors that carry the same numbers.
    m_setSeen.clear();
    m_amtMeteors.clear();
    Load("  \"Density (1-100)\" = " + std::to_string(cs.iDensity) +
         "\n  \"Launch distance\" = 50\n  \"Speed\" = 10\n");
    Send(EEnvironmentStart());
    Run(2000);
    EXPECT_GE(m_amtMeteors.size(), cs.ctLeast);
    EXPECT_LE(m_amtMeteors.size(), cs.ctMost);
  }
}

TEST_F(MeteorShowerTest, EveryMeteorFliesOneWayAtOneSpeedOntoTheRing) {
  struct Case {
    FLOAT fSafe, fArea;
  } acs[] = {{10.0f, 50.0f}, {20.0f, 20.0f}};
  for (const Case &cs : acs) {
    SCOPED_TRACE(cs.fSafe);
    wo.Clear();
    m_setSeen.clear();
    m_amtMeteors.clear();
    Load("  \"Density (1-100)\" = 100\n  \"Shoot Angle\" = 30 -60 0\n  \"Speed\" = 200\n"
         "  \"Min. Stretch\" = 2\n  \"Max. Stretch\" = 3\n  \"Safe Area\" = " +
         std::to_string(cs.fSafe) + "\n  \"Area\" = " + std::to_string(cs.fArea) + "\n");
    Send(EEnvironmentStart());
    Run(30);
    // Stops here on a wrong count; with no meteors the starting values of fLeast and fMost would
    // pass both ring checks.
    ASSERT_EQ(m_amtMeteors.size(), 30u);
    FLOAT3D vDirection;
    AnglesToDirectionVector(ANGLE3D(30.0f, -60.0f, 0.0f), vDirection);
    FLOAT fLeast = 1e9f, fMost = 0.0f;
    for (const Meteor &mt : m_amtMeteors) {
      EXPECT_EQ(mt.m_prtType, PRT_METEOR);
      EXPECT_EQ(mt.m_penLauncher, pen);
      EXPECT_GE(mt.m_fStretch, 2.0f);
      EXPECT_LE(mt.m_fStretch, 3.0f);
      const FLOAT3D &v = mt.m_vSpeed;
      EXPECT_NEAR(v.Length(), 200.0f, 1e-2f);
      // The dot product of two unit vectors is 1 only when they point the same way.
      EXPECT_NEAR((v / v.Length()) % vDirection, 1.0f, 1e-5f);
      const FLOAT fRing = RingDistance(mt);
      fLeast = std::min(fLeast, fRing);
      fMost = std::max(fMost, fRing);
    }
    EXPECT_GE(fLeast, cs.fSafe - 0.01f);
    EXPECT_LE(fMost, cs.fArea + 0.01f);
    // With equal bounds the ring is a single circle and has no spread to check; from 10 to 50 the
    // distances must spread over more than 20.
    if (cs.fSafe < cs.fArea) {
      EXPECT_GT(fMost - fLeast, (cs.fArea - cs.fSafe) / 2.0f);
    }
  }
}

TEST_F(MeteorShowerTest, AShowerSavedAndContinuedRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(woMake,
                    "seed 5\n"
                    "brush\n  box -80 -2 -80 80 0 80\nend\n"
                    "entity \"MeteorShower\"\n  name \"Shower\"\n  \"Density (1-100)\" = 30\n"
                    "  \"Launch distance\" = 60\n  \"Speed\" = 60\n  \"Shoot Angle\" = 0 -70 0\nend\n"
                    "entity \"Trigger\"\n  name \"Go\"\n  \"Target 01\" = @Shower\n"
                    "  \"Event type Target 01\" = \"Start environment event\"\n"
                    "  \"Auto start\" = TRUE\n  \"Wait\" = 0.5\n  start\nend\n"
                    "start @Shower\n",
                    "shower.world");
  };
  // The trigger waits 0.5 s, ten ticks of 0.05 s, so the save at 5 falls before the shower starts
  // and the others after it.
  SaveContinue::ExpectContinuesAsStraight(pMake, 60, {5, 11, 20, 33, 47});
}

} // namespace
