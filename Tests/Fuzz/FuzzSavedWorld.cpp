// Saved worlds. The checksum is set right before loading, so that changed bytes reach the body's readers
// instead of stopping at the checksum; a world that loads runs a few ticks.
#include "FuzzSupport.h"

#include <Engine/Base/Stream.h>
#include <Engine/Network/CRC.h>
#include <Engine/World/World.h>

#include <vector>

namespace {
// Chunk id, version, body size and checksum come before the body.
constexpr size_t BodyOffset = 16;
constexpr size_t ChecksumOffset = 12;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  std::vector<UBYTE> aub(pub, pub + ct);
  if (aub.size() >= BodyOffset) {
    ULONG ulCRC;
    CRC_Start(ulCRC);
    CRC_AddBlock(ulCRC, aub.data() + BodyOffset, (SLONG)(aub.size() - BodyOffset));
    CRC_Finish(ulCRC);
    for (size_t i = 0; i < 4; i++)
      aub[ChecksumOffset + i] = (UBYTE)(ulCRC >> (8 * i));
  }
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
