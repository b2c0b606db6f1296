// The body of a player section, its settings and scripted input, in a world with a floor to walk on.
#include "FuzzSupport.h"

#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  {
    CWorld wo;
    const CTString strWorld =
        "brush\n  box -20 -1 -20 20 0 20\nend\nplayer \"Fuzz\"\n" + FuzzText(pub, ct) + "\nend\n";
    try {
      LoadWorldText_t(wo, strWorld, "fuzz.world");
      wo.RunTicks(20);
    } catch (const CTString &) {
    }
  }
  FuzzForget();
  return 0;
}
