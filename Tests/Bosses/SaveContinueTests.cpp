// The final boss's world saved and loaded runs on as the straight run, bit for bit: while the boss waits for
// its trigger, while its script holds, as a command starts the fight (its main loop's first tick still to
// come), in the pyramid fight, and with its script walked again there.
#include "Support/SaveContinue.h"

namespace {

using namespace SaveContinue;

class DevilSaveContinueTest : public LibraryTest {
protected:
  CHostSections hs;
  void TearDown() override { _pNetwork->ResetSession(); }
};

TEST_F(DevilSaveContinueTest, TheBossWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\FinalBoss.world")); },
                            140, {1, 3, 10, 19, 20, 21, 30, 40, 41, 42, 55, 80, 81, 90, 100, 101, 120});
}

} // namespace
