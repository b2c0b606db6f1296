/*
 * Folds the state of a world into a CRC and writes the same state as text, so that machines can
 * compare checksums and then look for the difference. The world contributes its tick and random
 * seed, then each entity in list order; each class calls its base before adding its own field. A
 * check level above 0 adds the state stack and the properties. A CRC depends on order, so the
 * sequence of additions must be the same on all machines.
 */
#include <Engine/Base/Stream.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Network/CRC.h>
#include <Engine/World/World.h>

#include <bit>

namespace {
struct CRCTable {
  ULONG aul[256];
};
// Builds the reflected CRC-32 table, one entry per byte value. For 128, seven plain shifts leave
// 1, and the eighth step shifts that out and leaves 0xEDB88320.
constexpr CRCTable MakeCRCTable() {
  CRCTable table{};
  for (ULONG i = 0; i < 256; i++) {
    ULONG ul = i;
    for (INDEX iBit = 0; iBit < 8; iBit++)
      ul = (ul & 1) ? (ul >> 1) ^ 0xEDB88320u : ul >> 1;
    table.aul[i] = ul;
  }
  return table;
}
constexpr CRCTable _crcTable = MakeCRCTable();
} // namespace

// The table is computed at compile time, so static initializers elsewhere can already use it
// through this reference.
const ULONG (&crc_aulCRCTable)[256] = _crcTable.aul;

// Marks that rendering, editing or this machine's prediction set: they differ between machines.
static constexpr ULONG LocalFlags = ENF_SELECTED | ENF_VALIDSHADINGINFO | ENF_WILLBEPREDICTED;

// Gives the exact bits, because %g rounds: 3f800000 and 3f800001 both print as 1 but are different
// floats.
static ULONG Bits(FLOAT f) {
  return std::bit_cast<ULONG>(f);
}

void CEntity::ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) {
  CRC_AddLONG(ulCRC, en_ulID);
  CRC_AddLONG(ulCRC, en_ulFlags & ~LocalFlags);
  CRC_AddLONG(ulCRC, en_ulPhysicsFlags);
  CRC_AddLONG(ulCRC, en_ulCollisionFlags);
  for (INDEX i = 1; i <= 3; i++)
    CRC_AddFLOAT(ulCRC, en_plPlacement.pl_PositionVector(i));
  for (INDEX i = 1; i <= 3; i++)
    CRC_AddFLOAT(ulCRC, en_plPlacement.pl_OrientationAngle(i));
  if (iExtensiveSyncCheck <= 0) return;
  // The depth goes in before the states, which marks where the stack ends and the property data
  // begin.
  CRC_AddLONG(ulCRC, (ULONG)en_aslStateStack.size());
  for (SLONG slState : en_aslStateStack)
    CRC_AddLONG(ulCRC, (ULONG)slState);
  // Hashes the bytes that WriteProperties_t produces, so a change to that format also changes the
  // checksum.
  CTMemoryStream strm("sync check");
  PropertyIO::WriteProperties_t(this, strm);
  CRC_AddBlock(ulCRC, strm.GetBuffer(), strm.GetStreamSize());
}

// Follows the order of ChecksumForSync, so a field added there belongs here too. Name and class
// are printed only to identify the entity.
void CEntity::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  strm.FPrintF_t("id: %05u '%s'(%s)\n", (unsigned)en_ulID, GetName().c_str(),
                 en_pdecClass != nullptr ? en_pdecClass->dec_strName : "?");
  strm.FPrintF_t("flags: %08x physics: %08x collision: %08x\n", (unsigned)(en_ulFlags & ~LocalFlags),
                 (unsigned)en_ulPhysicsFlags, (unsigned)en_ulCollisionFlags);
  const FLOAT3D &v = en_plPlacement.pl_PositionVector;
  const ANGLE3D &a = en_plPlacement.pl_OrientationAngle;
  strm.FPrintF_t("position: %g, %g, %g (%08x, %08x, %08x)\n", (double)v(1), (double)v(2), (double)v(3),
                 (unsigned)Bits(v(1)), (unsigned)Bits(v(2)), (unsigned)Bits(v(3)));
  strm.FPrintF_t("angles: %g, %g, %g (%08x, %08x, %08x)\n", (double)a(1), (double)a(2), (double)a(3),
                 (unsigned)Bits(a(1)), (unsigned)Bits(a(2)), (unsigned)Bits(a(3)));
  if (iExtensiveSyncCheck <= 0) return;
  strm.PutString_t("states:");
  for (SLONG slState : en_aslStateStack)
    strm.FPrintF_t(" 0x%08x", (unsigned)slState);
  strm.PutString_t("\n");
  for (const CEntityProperty *pep : PropertyIO::AllProperties(en_pdecClass)) {
    strm.FPrintF_t("  0x%08x %s: %s\n", (unsigned)pep->ep_ulId,
                   pep->ep_strName != nullptr ? pep->ep_strName : "",
                   PropertyIO::ValueText(this, *pep).c_str());
  }
}

// Health counts at every check level: the early return in the base method ends only the base part.
void CLiveEntity::ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) {
  CEntity::ChecksumForSync(ulCRC, iExtensiveSyncCheck);
  CRC_AddFLOAT(ulCRC, en_fHealth);
}

void CLiveEntity::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  CEntity::DumpSync_t(strm, iExtensiveSyncCheck);
  strm.FPrintF_t("health: %g(%08x)\n", (double)en_fHealth, (unsigned)Bits(en_fHealth));
}

void CRationalEntity::ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) {
  CLiveEntity::ChecksumForSync(ulCRC, iExtensiveSyncCheck);
  CRC_AddFLOAT(ulCRC, en_timeTimer);
}

void CRationalEntity::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  CLiveEntity::DumpSync_t(strm, iExtensiveSyncCheck);
  strm.FPrintF_t("timer: %g(%08x)\n", (double)en_timeTimer, (unsigned)Bits(en_timeTimer));
}

// The same entities in a different list order give a different checksum.
void CWorld::ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) {
  CRC_AddLONG(ulCRC, (ULONG)wo_iTick);
  CRC_AddLONG(ulCRC, wo_ulRandomSeed);
  // Predictors live on one machine only.
  for (CEntity *pen : wo_apenEntities) {
    if (!pen->IsPredictor()) pen->ChecksumForSync(ulCRC, iExtensiveSyncCheck);
  }
}

void CWorld::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  strm.FPrintF_t("world tick: %d seed: %08x entities: %d\n", (int)wo_iTick, (unsigned)wo_ulRandomSeed,
                 (int)GetEntitiesCount());
  for (CEntity *pen : wo_apenEntities) {
    if (pen->IsPredictor()) continue;
    strm.PutString_t("\n");
    pen->DumpSync_t(strm, iExtensiveSyncCheck);
  }
}
