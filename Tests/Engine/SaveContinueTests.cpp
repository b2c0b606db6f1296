// The project's worlds saved at many ticks and loaded run on as the straight run, bit for bit.
#include "Support/SaveContinue.h"

namespace {

using namespace SaveContinue;

class SaveContinueTest : public LibraryTest {
protected:
  CHostSections hs;
  void TearDown() override { _pNetwork->ResetSession(); }
};

// The player spawns at the first tick; the lightning strikes at 1 s, the electric box sparks from 1.3 s and
// the stone block breaks into falling pieces at 1.6 s; the target on the ledge turns and fires at the far
// wall at 5 and 6 s and into the pool at 7 s; the player gets its weapons at 17 s, fires a rocket at 18.5 s
// and a grenade at 20.65 s, which flies until it bursts. In the harbour yard the courier rides the ship
// from 19.15 s, is thrown by the jump pad at about 26.5 s and lands on the ledge, where the pendulum swings,
// and its rocket strikes the pendulum at 30.2 s.
TEST_F(SaveContinueTest, DemoWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\Demo.world")); }, 610,
                            {1,   2,   20,  29,  33,  40,  70,  93,  100, 119, 141, 305,
                             341, 371, 400, 412, 414, 418, 425, 440, 533, 545, 560, 602});
}

// After the chain, the props: the crate bus's trail comes on at 9.1 s, the fireworks burst at 10.6 s and
// 11.6 s, the album turns its first page at 11.2 s, the bus blows up at 12.1 s and is gone at 14.1 s.
TEST_F(SaveContinueTest, CutSequenceWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\CutSequence.world")); },
                            300, {1, 2, 21, 30, 60, 95, 130, 182, 200, 212, 225, 242, 243, 262, 282, 290});
}

} // namespace
