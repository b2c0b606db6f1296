// The quarry's boulder trap and meteor shower saved and continued: the stone waiting on its ledge, pushed
// off, in the air over the slope, landing, at the deflector, rolling to the quarryman, crushing him, waiting
// for the breaker and breaking; the shower opened, raining, its meteors in flight and blasting, and closed.
// Each save runs on as the straight run.
#include "Support/SaveContinue.h"

#include <Engine/Base/CTString.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

namespace {

class QuarryWorldTest : public LibraryTest {
protected:
  SaveContinue::CHostSections hs;
};

TEST_F(QuarryWorldTest, TheTrapAndTheShowerRunOnAsStraight) {
  SaveContinue::ExpectContinuesAsStraight(
      [](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\Quarry.world")); }, 300,
      {5, 22, 23, 30, 40, 67, 83, 84, 120, 193, 194, 200, 213, 214, 217, 226, 240, 246, 250, 260, 280});
}

} // namespace
