#pragma once
// The frame of a saved world as CWorld::Save_t writes it, for tools and tests that change a saved body on
// purpose and want its damage found by the body's readers rather than by the checksum.
#include <Engine/Base/Types.h>
#include <Engine/Network/CRC.h>

#include <cstddef>
#include <vector>

// The id "WRLD", the version, the body's size and its checksum stand before the body.
constexpr size_t SavedWorldSizeOffset = 8;
constexpr size_t SavedWorldChecksumOffset = 12;
constexpr size_t SavedWorldBodyOffset = 16;

// Sets the saved size and checksum to those of the body, all that follows the frame, so that a body made
// longer or shorter is read too; bytes too short to hold the frame stay as they are.
inline void ResealSavedWorld(std::vector<UBYTE> &aub) {
  if (aub.size() < SavedWorldBodyOffset) return;
  const ULONG ulSize = (ULONG)(aub.size() - SavedWorldBodyOffset);
  for (size_t i = 0; i < 4; i++)
    aub[SavedWorldSizeOffset + i] = (UBYTE)(ulSize >> (8 * i));
  ULONG ulCRC;
  CRC_Start(ulCRC);
  CRC_AddBlock(ulCRC, aub.data() + SavedWorldBodyOffset, (SLONG)(aub.size() - SavedWorldBodyOffset));
  CRC_Finish(ulCRC);
  for (size_t i = 0; i < 4; i++)
    aub[SavedWorldChecksumOffset + i] = (UBYTE)(ulCRC >> (8 * i));
}
