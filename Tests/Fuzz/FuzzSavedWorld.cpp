// Saved worlds. The body's size and checksum are set right before loading, so that changed, added or cut
// bytes reach the body's readers instead of stopping at the frame; a world that loads runs a few ticks.
#include "FuzzSupport.h"

#include <Engine/Base/Stream.h>
#include <Engine/World/SavedWorld.h>
#include <Engine/World/World.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  std::vector<UBYTE> aub(pub, pub + ct);
  ResealSavedWorld(aub);
  {
    CWorld wo;
    CTMemoryStream strm("fuzz save");
    strm.SetBytes(std::move(aub));
    try {
      wo.Load_t(strm);
      wo.RunTicks(4);
    } catch (const CTString &) {
    }
  }
  FuzzForget();
  return 0;
}
