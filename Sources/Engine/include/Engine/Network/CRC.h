#pragma once
#include <Engine/Base/Types.h>

#include <bit>

// CRC-32 (polynomial 0xEDB88320) over the values of a sync check; multi-byte values go in from their most
// significant byte, so the result does not depend on the host's byte order.
ENGINE_API extern const ULONG (&crc_aulCRCTable)[256];

inline void CRC_Start(ULONG &ulCRC) {
  ulCRC = 0xFFFFFFFFu;
}
inline void CRC_AddBYTE(ULONG &ulCRC, UBYTE ub) {
  ulCRC = (ulCRC >> 8) ^ crc_aulCRCTable[(UBYTE)ulCRC ^ ub];
}
inline void CRC_AddWORD(ULONG &ulCRC, UWORD uw) {
  CRC_AddBYTE(ulCRC, (UBYTE)(uw >> 8));
  CRC_AddBYTE(ulCRC, (UBYTE)uw);
}
inline void CRC_AddLONG(ULONG &ulCRC, ULONG ul) {
  CRC_AddBYTE(ulCRC, (UBYTE)(ul >> 24));
  CRC_AddBYTE(ulCRC, (UBYTE)(ul >> 16));
  CRC_AddBYTE(ulCRC, (UBYTE)(ul >> 8));
  CRC_AddBYTE(ulCRC, (UBYTE)ul);
}
// The float's bits, so that -0 and 0 or two NaNs differ like the bytes do.
inline void CRC_AddFLOAT(ULONG &ulCRC, FLOAT f) {
  CRC_AddLONG(ulCRC, std::bit_cast<ULONG>(f));
}
inline void CRC_AddBlock(ULONG &ulCRC, const UBYTE *pubBlock, SLONG slSize) {
  for (SLONG i = 0; i < slSize; i++)
    CRC_AddBYTE(ulCRC, pubBlock[i]);
}
inline void CRC_Finish(ULONG &ulCRC) {
  ulCRC = ~ulCRC;
}
