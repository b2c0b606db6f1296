// The record a world link leaves for the player across a level change.
#include "Support/TestLibrary.h"
#include "common/WorldChangeRecord.h"

namespace {

class WorldChangeRecordTest : public LibraryTest {};

// Before any world link has been triggered (a new or a loaded game) the record is empty; link type 0 is
// neither fixed nor relative. Runs before the test below writes it.
TEST_F(WorldChangeRecordTest, EmptyUntilAWorldLinkFillsIt) {
  EXPECT_EQ(_wcrWorldChange.wcr_strGroup, "");
  EXPECT_EQ(_wcrWorldChange.wcr_plLink, CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)));
  EXPECT_EQ(_wcrWorldChange.wcr_iLinkType, 0);
}

TEST_F(WorldChangeRecordTest, KeepsTheLastLinksValues) {
  const CPlacement3D plFirst(FLOAT3D(1, 2, 3), ANGLE3D(90, 0, 0));
  const CPlacement3D plSecond(FLOAT3D(-4, 0.5f, 7), ANGLE3D(10, 20, 30));
  _wcrWorldChange.wcr_strGroup = "North";
  _wcrWorldChange.wcr_plLink = plFirst;
  _wcrWorldChange.wcr_iLinkType = 1;
  // A second link in the same tick overwrites the first.
  _wcrWorldChange.wcr_strGroup = "South";
  _wcrWorldChange.wcr_plLink = plSecond;
  _wcrWorldChange.wcr_iLinkType = 2;
  // One record: the library's own object is the one read here.
  const WorldChangeRecord &wcr = _wcrWorldChange;
  EXPECT_EQ(wcr.wcr_strGroup, "South");
  EXPECT_EQ(wcr.wcr_plLink, plSecond);
  EXPECT_EQ(wcr.wcr_iLinkType, 2);
}

} // namespace
