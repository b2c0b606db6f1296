// World files: any text either loads, and then runs a few ticks, or fails with a file:line error.
#include "FuzzSupport.h"

#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  {
    CWorld wo;
    try {
      LoadWorldText_t(wo, FuzzText(pub, ct), "fuzz.world");
      // Some damage shows only when the world runs: a player placed at infinity moves at its first tick.
      wo.RunTicks(4);
    } catch (const CTString &) {
    }
  }
  FuzzForget();
  return 0;
}
