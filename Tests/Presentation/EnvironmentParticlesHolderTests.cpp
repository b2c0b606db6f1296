// The environment particles holder: rain and snow fading in and out around their start and stop, the
// growth settings it corrects at the start, its chain's target rule, and its textures, which load only from
// the data folder and are reported when they do not.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/EnvironmentParticlesHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstddef>
#include <string>

namespace {

// Drives a real holder entity in a small world and checks what it reports back. Events go through
// the world so that the holder stamps its start and stop times from world time, while the fades
// are then read at freely chosen moments by setting the global timer alone. Properties have to be
// set between creating a holder and initializing it, because initialization is where settings are
// corrected and textures loaded. The world and the timer are put back after each test.
class EnvironmentParticlesHolderTest : public LibraryTest {
protected:
  CWorld wo;
  void TearDown() override {
    wo.Clear();
    // The timer is global, so a time left by one test would otherwise carry over into the next.
    _pTimer->tm_CurrentTick = 0.0f;
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  // Returns the holder uninitialized, so a test can still set properties that Initialize reads.
  CEnvironmentParticlesHolder *NewHolder(EnvironmentParticlesHolderType eptType) {
    CEnvironmentParticlesHolder *pen = static_cast<CEnvironmentParticlesHolder *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\EnvironmentParticlesHolder.ecl")));
    pen->m_eptType = eptType;
    return pen;
  }
  void RunUntil(TIME tm) { wo.RunUntil(tm); }
  // Handles the queue at once, so the event takes effect at the current world time and not at a
  // later tick.
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  // The fades at a lerped time between ticks.
  static void At(TIME tm) {
    // Moves only the clock: no tick runs and no event is handled, so the time may also go
    // backwards over recorded starts and stops.
    _pTimer->tm_CurrentTick = tm;
    _pTimer->tm_fLerpFactor = 1.0f;
  }
};

struct FadeCase {
  TIME fc_tm;
  FLOAT fc_fFade;
};

TEST_F(EnvironmentParticlesHolderTest, RainAndSnowFadeInAfterTheStartAndOutAfterTheStop) {
  CEnvironmentParticlesHolder *pen = NewHolder(EPTH_RAIN);
  pen->Initialize();
  At(5.0f);
  EXPECT_EQ(pen->GetRainFade(), 0.0f);
  EXPECT_EQ(pen->GetSnowFade(), 0.0f);
  RunUntil(20.0f);
  Send(pen, EStart());
  RunUntil(50.0f);
  Send(pen, EStop());
  // Both falls follow the events whatever the type.
  const FadeCase afc[] = {{20.0f, 0.0f}, {25.0f, 0.5f}, {30.0f, 1.0f}, {40.0f, 1.0f},
                          {50.0f, 1.0f}, {55.0f, 0.5f}, {60.0f, 0.0f}, {70.0f, 0.0f}};
  // With the start at 20 and the stop at 50, time 25 gives 5 / 10 = 0.5 on the way in, and 55
  // gives 1 - 5 / 10 = 0.5 on the way out.
  for (const FadeCase &fc : afc) {
    At(fc.fc_tm);
    EXPECT_NEAR(pen->GetRainFade(), fc.fc_fFade, 1e-4f) << fc.fc_tm;
    EXPECT_NEAR(pen->GetSnowFade(), fc.fc_fFade, 1e-4f) << fc.fc_tm;
  }
  // A snow that takes longer to come fades by its own duration.
  pen->m_fSnowAppearLen = 20.0f;
  // Before the stop at 50 the fade-in still decides: 10 seconds of 20 give 0.5, where the
  // ten-second fade gave 1.
  At(30.0f);
  EXPECT_NEAR(pen->GetSnowFade(), 0.5f, 1e-4f);
}

TEST_F(EnvironmentParticlesHolderTest, AStopBeforeTheFadeInEndsFadesOutFromFull) {
  CEnvironmentParticlesHolder *pen = NewHolder(EPTH_SNOW);
  pen->Initialize();
  RunUntil(20.0f);
  Send(pen, EStart());
  RunUntil(25.0f);
  Send(pen, EStop());
  // Two seconds after the stop the fade is 1 - 2 / 10 = 0.8. It counts down from full, although
  // the fade-in had only reached 0.5 at the stop.
  At(27.0f);
  EXPECT_NEAR(pen->GetSnowFade(), 0.8f, 1e-4f);
  EXPECT_NEAR(pen->GetRainFade(), 0.8f, 1e-4f);
  At(35.0f);
  EXPECT_EQ(pen->GetSnowFade(), 0.0f);
  // Started again, it falls again.
  RunUntil(40.0f);
  // The new start must also drop the old stop time, or the finished fade-out would keep the fall
  // at zero.
  Send(pen, EStart());
  At(45.0f);
  EXPECT_NEAR(pen->GetSnowFade(), 0.5f, 1e-4f);
  EXPECT_EQ(pen->m_tmSnowEnd, CEnvironmentParticlesHolder::NotStopped);
}

TEST_F(EnvironmentParticlesHolderTest, TheStartCorrectsTheGrowthSettingsAndNamesTheType) {
  struct Case {
    FLOAT fRadius, fFade, fSink;
    FLOAT fFadeOut, fSinkOut;
  };
  // A fade radius above the rendering radius is lowered to it (80 becomes 50), a smaller one
  // stays, and the sink factor is clamped to 0 through 1.
  const Case acase[] = {
      {50.0f, 80.0f, 0.5f, 50.0f, 0.5f},
      {50.0f, 20.0f, -1.0f, 20.0f, 0.0f},
      {10.0f, 10.0f, 3.0f, 10.0f, 1.0f},
  };
  for (const Case &c : acase) {
    CEnvironmentParticlesHolder *pen = NewHolder(EPTH_GROWTH);
    pen->m_fGrowthRenderingRadius = c.fRadius;
    pen->m_fGrowthRenderingRadiusFade = c.fFade;
    pen->m_fParticlesSinkFactor = c.fSink;
    pen->Initialize();
    EXPECT_EQ(pen->m_fGrowthRenderingRadiusFade, c.fFadeOut) << c.fFade;
    EXPECT_EQ(pen->m_fParticlesSinkFactor, c.fSinkOut) << c.fSink;
    EXPECT_EQ(std::string(pen->GetDescription().c_str()), "Growth");
  }
  // The value 9 is outside the named types and must give an empty description.
  const std::pair<EnvironmentParticlesHolderType, const char *> aNames[] = {
      {EPTH_NONE, "None"}, {EPTH_RAIN, "Rain"}, {EPTH_SNOW, "Snow"}, {(EnvironmentParticlesHolderType)9, ""}};
  for (const auto &[eptType, strName] : aNames) {
    CEnvironmentParticlesHolder *pen = NewHolder(eptType);
    pen->Initialize();
    EXPECT_EQ(std::string(pen->GetDescription().c_str()), strName);
    // No fall until started.
    EXPECT_EQ(pen->m_tmRainStart, CEnvironmentParticlesHolder::NotStartedStart);
    EXPECT_EQ(pen->m_tmSnowEnd, CEnvironmentParticlesHolder::NotStartedEnd);
  }
}

TEST_F(EnvironmentParticlesHolderTest, OnlyAnotherHolderMayBeNextInTheChain) {
  CEnvironmentParticlesHolder *pen = NewHolder(EPTH_RAIN);
  CEnvironmentParticlesHolder *penNext = NewHolder(EPTH_SNOW);
  CEntity *penOther = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
  // The property asked about is identified by its byte offset in the class.
  const SLONG slNext = (SLONG)offsetof(CEnvironmentParticlesHolder, m_penNextHolder);
  EXPECT_TRUE(pen->IsTargetValid(slNext, penNext));
  EXPECT_FALSE(pen->IsTargetValid(slNext, penOther));
  EXPECT_FALSE(pen->IsTargetValid(slNext, nullptr));
  // Other properties are the engine's to judge.
  const SLONG slName = (SLONG)offsetof(CEnvironmentParticlesHolder, m_strName);
  // The expected answer comes from an entity of another class, so the test does not fix what the
  // engine decides.
  EXPECT_EQ(pen->IsTargetValid(slName, penOther), penOther->IsTargetValid(slName, penOther));
  EXPECT_TRUE(pen->IsTargetable());
  EXPECT_TRUE(pen->IsImportant());
}

TEST_F(EnvironmentParticlesHolderTest, TexturesThatDoNotLoadAreReportedAndLeftEmpty) {
  // A missing file, a path that climbs out of the data folder and one that starts at the root.
  const char *astrBad[] = {"Textures\\Nowhere\\Missing.tex", "..\\Outside.tex", "\\Root.tex"};
  for (const char *strBad : astrBad) {
    // Emptied for each path, so the count below covers this holder's two textures only.
    _pConsole->Clear();
    CEnvironmentParticlesHolder *pen = NewHolder(EPTH_GROWTH);
    pen->m_fnHeightMap = CTFileName(strBad);
    pen->m_fnTexture = CTFileName(strBad);
    pen->Initialize();
    const std::string strLog = _pConsole->con_strLog.c_str();
    // One warning each, with the engine's reason.
    size_t ct = 0;
    for (size_t i = strLog.find("WARNING: "); i != std::string::npos; i = strLog.find("WARNING: ", i + 1))
      ct++;
    EXPECT_EQ(ct, 2u) << strLog;
    EXPECT_NE(strLog.find("Cannot open file"), std::string::npos) << strLog;
    EXPECT_EQ(pen->m_moHeightMap.mo_toTexture.GetData(), nullptr);
    EXPECT_EQ(pen->m_moParticleTexture.mo_toTexture.GetData(), nullptr);
    CTextureData *ptd = nullptr;
    FLOATaabbox3D box;
    pen->GetHeightMapAndBox(ptd, box);
    EXPECT_EQ(ptd, nullptr);
  }
  // A map of the data folder loads, and the box moves with the holder.
  CEnvironmentParticlesHolder *pen = NewHolder(EPTH_RAIN);
  pen->m_fnHeightMap = CTFileName("Textures\\Interface\\ArenaEmblem.tex");
  pen->m_boxHeightMap = FLOATaabbox3D(FLOAT3D(-1, 0, -2), FLOAT3D(3, 4, 5));
  // With no rotation the box is only shifted: -1, 0, -2 plus 10, 20, 30 gives the corner 9, 20,
  // 28.
  pen->SetPlacement(CPlacement3D(FLOAT3D(10, 20, 30), ANGLE3D(0, 0, 0)));
  pen->Initialize();
  CTextureData *ptd = nullptr;
  FLOATaabbox3D box;
  pen->GetHeightMapAndBox(ptd, box);
  ASSERT_NE(ptd, nullptr);
  EXPECT_EQ(box.minvect, FLOAT3D(9, 20, 28));
  EXPECT_EQ(box.maxvect, FLOAT3D(13, 24, 35));
}

} // namespace
