// Reports of bad level data name the entity's class, name and position, the property and what was done.
#include "Support/TestLibrary.h"
#include "common/LevelReports.h"
#include "common/Marker.h"

#include <Engine/World/World.h>

namespace {

// Each test reports a problem on one marker and compares the warning the console recorded with the
// full expected text. SetUp places and names that marker in the fixture's world, so the position
// and name in every expected line come from there.
class LevelReportsTest : public LibraryTest {
protected:
  CWorld wo;
  CMarker *penMarker = nullptr;

  void SetUp() override {
    LibraryTest::SetUp();
    penMarker = static_cast<CMarker *>(wo.CreateEntity_t(CPlacement3D(FLOAT3D(15.0f, 0.0f, -1.5f), ANGLE3D()),
                                                         CTFileName("Classes\\Marker.ecl")));
    penMarker->m_strName = "Route 2";
  }
};

TEST_F(LevelReportsTest, AReportNamesTheEntityThePropertyAndWhatWasDone) {
  struct Case {
    const char *strProperty;
    const char *strDone;
    const char *strExpected;
  };
  // An empty property drops the ", Target" part and an empty strDone drops the bracketed ending,
  // each with its separator. The position 15.0, 0.0, -1.5 is printed as (15, 0, -1.5), without
  // trailing zeros.
  const Case acs[] = {
      {"Target", "cleared",
       "Marker 'Route 2' at (15, 0, -1.5), Target: Target 'Door' is not of ShipMarker class! (cleared)"},
      {"", "ignored",
       "Marker 'Route 2' at (15, 0, -1.5): Target 'Door' is not of ShipMarker class! (ignored)"},
      {"Target", "", "Marker 'Route 2' at (15, 0, -1.5), Target: Target 'Door' is not of ShipMarker class!"},
  };
  for (const Case &c : acs) {
    // Warnings add up in the console, so it is emptied for each case to let the count of one hold.
    _pConsole->Clear();
    ReportLevelData(penMarker, c.strProperty, "Target 'Door' is not of ShipMarker class!", c.strDone);
    ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
    EXPECT_STREQ(_pConsole->con_astrWarnings[0].c_str(), c.strExpected);
    EXPECT_EQ(_pConsole->CountLinesWith(c.strExpected), 1);
  }
}

TEST_F(LevelReportsTest, TheProblemTextIsPrintedAsItStands) {
  // A percent sign in a level's text is not a format.
  ReportLevelData(penMarker, "Name", "100% wrong", "");
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_STREQ(_pConsole->con_astrWarnings[0].c_str(), "Marker 'Route 2' at (15, 0, -1.5), Name: 100% wrong");
}

} // namespace
