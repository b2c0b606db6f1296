/*
 * Saves a whole world to a stream, loads it back, and copies entities through the same
 * engine-state writer and reader. Save_t builds the body in memory, with a class table first, then
 * geometry, entities, players, input, log and clock, and puts a tag, version, size and checksum
 * before it. Load_t checks those four, creates the entities from the class table so that saved IDs
 * can become pointers, reads the rest, then fixes child order, placements, the grid and the next
 * ID. Each Write helper has a Read partner that must take the same fields in the same order and
 * widths. A load that throws first puts world, tick and timer back.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/CRC.h>
#include <Engine/Network/Network.h>
#include <Engine/Network/PlayerScript.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

// 2: geometry, movement physics, players' characters and actions, prediction links; the body is checksummed.
// 3: children in order; predictors are not saved, so the prediction links are always 0.
// 4: every entity's model object and model instance; the players' scripted input; the log requests.
// 6: forces carry their speed; surface types their jump slope and walk damage, content types their control
// and
//    speed multipliers, swim damage and kill depth.
// 7: the log keeps the properties whose changes it prints, with the values it printed last.
static constexpr SLONG _slWorldVersion = 8;

namespace {

using CResolve = std::function<CEntity *(ULONG)>;

// Every float of the saved state: one that is not finite is damage that would reach every later tick.
void ReadFinite_t(CTStream &strm, FLOAT &f) {
  // The value lands in f before it is tested, so after a throw f no longer holds what it had.
  // Load_t copes by undoing the whole load.
  strm.Read_t(f);
  if (!std::isfinite(f)) ThrowF_t("Bad number %g in %s", (double)f, strm.GetDescription().c_str());
}

void WriteVector_t(CTStream &strm, const FLOAT3D &v) {
  for (INDEX i = 1; i <= 3; i++)
    strm.Write_t(v(i));
}

// Components are numbered from 1, and a vector takes 12 bytes in the stream. The minimum item
// sizes given to ReadCount_t are built from such sums.
void ReadVector_t(CTStream &strm, FLOAT3D &v) {
  for (INDEX i = 1; i <= 3; i++)
    ReadFinite_t(strm, v(i));
}

void WritePlacement_t(CTStream &strm, const CPlacement3D &pl) {
  WriteVector_t(strm, pl.pl_PositionVector);
  WriteVector_t(strm, pl.pl_OrientationAngle);
}

void ReadPlacement_t(CTStream &strm, CPlacement3D &pl) {
  ReadVector_t(strm, pl.pl_PositionVector);
  ReadVector_t(strm, pl.pl_OrientationAngle);
}

void WriteMatrix_t(CTStream &strm, const FLOATmatrix3D &m) {
  for (int iRow = 1; iRow <= 3; iRow++) {
    for (int iCol = 1; iCol <= 3; iCol++)
      strm.Write_t(m(iRow, iCol));
  }
}

// Nine floats, row by row. Swapping the loops here and not in WriteMatrix_t would load the
// transpose, which for a rotation is its inverse and would pass the finite check.
void ReadMatrix_t(CTStream &strm, FLOATmatrix3D &m) {
  for (int iRow = 1; iRow <= 3; iRow++) {
    for (int iCol = 1; iCol <= 3; iCol++)
      ReadFinite_t(strm, m(iRow, iCol));
  }
}

// Planes and boxes go member by member: their constructors would normalise and reorder.
void WritePlane_t(CTStream &strm, const FLOATplane3D &pl) {
  WriteVector_t(strm, pl.Normal());
  strm.Write_t(pl.pl_distance);
}

void ReadPlane_t(CTStream &strm, FLOATplane3D &pl) {
  for (INDEX i = 1; i <= 3; i++)
    ReadFinite_t(strm, pl(i));
  ReadFinite_t(strm, pl.pl_distance);
}

void WriteBox_t(CTStream &strm, const FLOATaabbox3D &box) {
  WriteVector_t(strm, box.minvect);
  WriteVector_t(strm, box.maxvect);
}

void ReadBox_t(CTStream &strm, FLOATaabbox3D &box) {
  ReadVector_t(strm, box.minvect);
  ReadVector_t(strm, box.maxvect);
}

void WriteBool_t(CTStream &strm, bool b) {
  strm.Write_t((UBYTE)(b ? 1 : 0));
}

// A byte above 1 is refused instead of being taken as true: it usually means that reader and
// writer have drifted apart, and this stops the load close to the place. strWhat only serves the
// message.
bool ReadBool_t(CTStream &strm, const char *strWhat) {
  UBYTE ub = 0;
  strm.Read_t(ub);
  if (ub > 1) ThrowF_t("Bad %s flag %u in %s", strWhat, (unsigned)ub, strm.GetDescription().c_str());
  return ub != 0;
}

// A count of items of at least slItemBytes each: a damaged count must not turn into a huge allocation.
SLONG ReadCount_t(CTStream &strm, SLONG slItemBytes, const char *strWhat) {
  // The limit is found by dividing the bytes left, because ct * slItemBytes could overflow. With
  // 100 bytes left and 24 bytes an item, 100 / 24 gives 4, so a count of 5 throws. Zero items
  // pass, and slItemBytes of 0 would drop the upper limit. The size must be a lower bound of what
  // one item takes in the stream: too small only loosens the check, too large refuses good data.
  SLONG ct = 0;
  strm.Read_t(ct);
  const SLONG slLeft = strm.GetStreamSize() - strm.GetPos_t();
  if (ct < 0 || (slItemBytes > 0 && ct > slLeft / slItemBytes))
    ThrowF_t("Bad %s count %d in %s", strWhat, (int)ct, strm.GetDescription().c_str());
  return ct;
}

// A destroyed entity is not saved: a link to one not released yet is saved as none, as it will load.
void WriteEntityID_t(CTStream &strm, const CEntity *pen) {
  strm.Write_t((ULONG)(pen != nullptr && !pen->IsDestroyed() ? pen->en_ulID : 0));
}

// What an unknown ID means is left to pResolve. The resolvers of Load_t and CopyRunningState both
// give null for 0 and for an ID they cannot find, so a lost link loads as none and raises no error
// here.
CEntity *ReadEntityID_t(CTStream &strm, const CResolve &pResolve) {
  ULONG ulID = 0;
  strm.Read_t(ulID);
  return pResolve(ulID);
}

void WriteForce_t(CTStream &strm, const CForceStrength &fs) {
  WriteVector_t(strm, fs.fs_vDirection);
  strm.Write_t(fs.fs_fAcceleration);
  strm.Write_t(fs.fs_fVelocity);
}

void ReadForce_t(CTStream &strm, CForceStrength &fs) {
  ReadVector_t(strm, fs.fs_vDirection);
  ReadFinite_t(strm, fs.fs_fAcceleration);
  ReadFinite_t(strm, fs.fs_fVelocity);
}

// --- geometry: tables, gravity, brushes and sectors ---

void WriteGeometry_t(const CWorld &wo, CTStream &strm) {
  // Only the source data of the geometry is written: local faces for brushes, local planes for
  // sectors, and the owners' IDs. Placed polygons are left out, because AddBrush and AddSector
  // build the geometry again on loading.
  strm.WriteID_t("GEOM");
  WriteForce_t(strm, wo.wo_fsGravity);
  strm.Write_t((SLONG)wo.wo_astSurfaceTypes.size());
  for (const CSurfaceType &st : wo.wo_astSurfaceTypes) {
    strm.Write_t(st.st_strName);
    strm.Write_t(st.st_fFriction);
    strm.Write_t(st.st_fStairsHeight);
    strm.Write_t(st.st_fClimbSlopeCos);
    strm.Write_t(st.st_fJumpSlopeCos);
    strm.Write_t((SLONG)st.st_iWalkDamageType);
    strm.Write_t(st.st_fWalkDamageAmount);
    strm.Write_t(st.st_tmWalkDamageDelay);
    strm.Write_t(st.st_tmWalkDamageFrequency);
    strm.Write_t(st.st_ulFlags);
  }
  strm.Write_t((SLONG)wo.wo_actContentTypes.size());
  for (const CContentType &ct : wo.wo_actContentTypes) {
    strm.Write_t(ct.ct_strName);
    strm.Write_t(ct.ct_ulFlags);
    strm.Write_t(ct.ct_fDensity);
    strm.Write_t(ct.ct_fFluidFriction);
    strm.Write_t(ct.ct_fDrowningDamageAmount);
    strm.Write_t(ct.ct_tmDrowningDamageDelay);
    strm.Write_t(ct.ct_fControlMultiplier);
    strm.Write_t(ct.ct_fSpeedMultiplier);
    strm.Write_t((SLONG)ct.ct_iSwimDamageType);
    strm.Write_t(ct.ct_fSwimDamageAmount);
    strm.Write_t(ct.ct_tmSwimDamageDelay);
    strm.Write_t(ct.ct_tmSwimDamageFrequency);
    strm.Write_t(ct.ct_fKillImmersion);
    strm.Write_t((SLONG)ct.ct_iKillDamageType);
  }
  strm.Write_t((SLONG)wo.wo_aetEnvironmentTypes.size());
  for (const CEnvironmentType &et : wo.wo_aetEnvironmentTypes) {
    strm.Write_t(et.et_strName);
    strm.Write_t((SLONG)et.et_iType);
    strm.Write_t(et.et_fSize);
  }
  // The order of the brushes is part of the format: WritePolygonIndex_t names a brush by its place
  // in this list, so the reader has to add them in the same order.
  strm.Write_t((SLONG)wo.wo_abrBrushes.size());
  for (const auto &pbr : wo.wo_abrBrushes) {
    strm.WriteID_t("BRSH");
    WriteEntityID_t(strm, pbr->br_penEntity.get());
    strm.Write_t((SLONG)pbr->br_abfLocalFaces.size());
    for (const CBrushFace &bf : pbr->br_abfLocalFaces) {
      WritePlane_t(strm, bf.bf_plPlane);
      strm.Write_t((SLONG)bf.bf_iSurfaceType);
      strm.Write_t(bf.bf_ulFlags);
    }
  }
  strm.Write_t((SLONG)wo.wo_absSectors.size());
  for (const auto &pbsc : wo.wo_absSectors) {
    strm.WriteID_t("SECT");
    WriteEntityID_t(strm, pbsc->bsc_penEntity.get());
    strm.Write_t((SLONG)pbsc->bsc_chLocal.ch_aplPlanes.size());
    for (const FLOATplane3D &pl : pbsc->bsc_chLocal.ch_aplPlanes)
      WritePlane_t(strm, pl);
    strm.Write_t(pbsc->bsc_strName);
    strm.Write_t((SLONG)pbsc->bsc_iContentType);
    strm.Write_t((SLONG)pbsc->bsc_iEnvironmentType);
    strm.Write_t((SLONG)pbsc->bsc_iForceType);
    // The force entity, the own-force flag and the force itself are written whether or not they
    // are in use. The record thus has no optional fields, and the reader needs no condition to
    // stay in step.
    WriteEntityID_t(strm, pbsc->bsc_penForce.get());
    WriteBool_t(strm, pbsc->bsc_bOwnForce);
    WriteForce_t(strm, pbsc->bsc_fsForce);
  }
}

void ReadGeometry_t(CWorld &wo, CTStream &strm, const CResolve &pResolve) {
  // The tables are filled straight into wo, so a throw halfway leaves them partly read. The caller
  // must be ready to undo that, as Load_t is. The owners must exist already, since brushes and
  // sectors resolve them here.
  strm.ExpectID_t("GEOM");
  ReadForce_t(strm, wo.wo_fsGravity);
  // 40 is nine fields of 4 bytes plus 4 bytes for the shortest name. The same sum gives 56 for a
  // content type and 12 for an environment type, so a field added to or taken from a record should
  // change its number too.
  wo.wo_astSurfaceTypes.resize((size_t)ReadCount_t(strm, 40, "surface type"));
  for (CSurfaceType &st : wo.wo_astSurfaceTypes) {
    strm.Read_t(st.st_strName);
    ReadFinite_t(strm, st.st_fFriction);
    ReadFinite_t(strm, st.st_fStairsHeight);
    ReadFinite_t(strm, st.st_fClimbSlopeCos);
    ReadFinite_t(strm, st.st_fJumpSlopeCos);
    // Read through an SLONG because the writer casts to SLONG. The width in the stream then stays
    // fixed whatever integer type the member has. The other indices and enums are read the same
    // way.
    SLONG slWalkDamageType = 0;
    strm.Read_t(slWalkDamageType);
    st.st_iWalkDamageType = slWalkDamageType;
    ReadFinite_t(strm, st.st_fWalkDamageAmount);
    ReadFinite_t(strm, st.st_tmWalkDamageDelay);
    ReadFinite_t(strm, st.st_tmWalkDamageFrequency);
    strm.Read_t(st.st_ulFlags);
  }
  wo.wo_actContentTypes.resize((size_t)ReadCount_t(strm, 56, "content type"));
  for (CContentType &ct : wo.wo_actContentTypes) {
    strm.Read_t(ct.ct_strName);
    strm.Read_t(ct.ct_ulFlags);
    ReadFinite_t(strm, ct.ct_fDensity);
    ReadFinite_t(strm, ct.ct_fFluidFriction);
    ReadFinite_t(strm, ct.ct_fDrowningDamageAmount);
    ReadFinite_t(strm, ct.ct_tmDrowningDamageDelay);
    ReadFinite_t(strm, ct.ct_fControlMultiplier);
    ReadFinite_t(strm, ct.ct_fSpeedMultiplier);
    SLONG slSwimDamageType = 0, slKillDamageType = 0;
    strm.Read_t(slSwimDamageType);
    ct.ct_iSwimDamageType = slSwimDamageType;
    ReadFinite_t(strm, ct.ct_fSwimDamageAmount);
    ReadFinite_t(strm, ct.ct_tmSwimDamageDelay);
    ReadFinite_t(strm, ct.ct_tmSwimDamageFrequency);
    ReadFinite_t(strm, ct.ct_fKillImmersion);
    strm.Read_t(slKillDamageType);
    ct.ct_iKillDamageType = slKillDamageType;
  }
  wo.wo_aetEnvironmentTypes.resize((size_t)ReadCount_t(strm, 12, "environment type"));
  for (CEnvironmentType &et : wo.wo_aetEnvironmentTypes) {
    SLONG slType = 0;
    strm.Read_t(et.et_strName);
    strm.Read_t(slType);
    ReadFinite_t(strm, et.et_fSize);
    et.et_iType = slType;
  }
  // 12 bytes are the BRSH tag, the owner's ID and the face count, which is what a brush without
  // faces takes. A face adds 24: a plane of 16, a surface type and flags.
  const SLONG ctBrushes = ReadCount_t(strm, 12, "brush");
  for (SLONG iBrush = 0; iBrush < ctBrushes; iBrush++) {
    strm.ExpectID_t("BRSH");
    CEntity *penOwner = ReadEntityID_t(strm, pResolve);
    std::vector<CBrushFace> abf((size_t)ReadCount_t(strm, 24, "brush face"));
    for (CBrushFace &bf : abf) {
      SLONG slSurface = 0;
      ReadPlane_t(strm, bf.bf_plPlane);
      strm.Read_t(slSurface);
      strm.Read_t(bf.bf_ulFlags);
      bf.bf_iSurfaceType = slSurface;
    }
    // Placed where the owner is now; every use re-places it once the owner's placement is read.
    wo.AddBrush(abf, penOwner);
  }
  // 12 covers only the tag, the owner and the plane count. A real sector takes more, so this is a
  // loose limit that still stops absurd counts.
  const SLONG ctSectors = ReadCount_t(strm, 12, "sector");
  for (SLONG iSector = 0; iSector < ctSectors; iSector++) {
    strm.ExpectID_t("SECT");
    CEntity *penOwner = ReadEntityID_t(strm, pResolve);
    std::vector<FLOATplane3D> apl((size_t)ReadCount_t(strm, 16, "sector plane"));
    for (FLOATplane3D &pl : apl)
      ReadPlane_t(strm, pl);
    CTString strName;
    SLONG slContent = 0, slEnvironment = 0, slForce = 0;
    strm.Read_t(strName);
    strm.Read_t(slContent);
    strm.Read_t(slEnvironment);
    strm.Read_t(slForce);
    CEntity *penForce = ReadEntityID_t(strm, pResolve);
    const bool bOwnForce = ReadBool_t(strm, "sector force");
    CForceStrength fs;
    ReadForce_t(strm, fs);
    // The whole record is read before the sector is made, so a bad field throws without leaving a
    // half-filled sector behind. What AddSector does not take as an argument is set on the sector
    // it returns.
    CBrushSector *pbsc = wo.AddSector(apl, slContent, slEnvironment, penOwner);
    pbsc->bsc_strName = strName;
    pbsc->bsc_iForceType = slForce;
    pbsc->bsc_penForce = penForce;
    pbsc->bsc_bOwnForce = bOwnForce;
    pbsc->bsc_fsForce = fs;
  }
}

// --- engine state of one entity beyond placement, states, health and timer ---

void WritePlayerAction_t(CTStream &strm, const CPlayerAction &pa) {
  WriteVector_t(strm, pa.pa_vTranslation);
  WriteVector_t(strm, pa.pa_aRotation);
  WriteVector_t(strm, pa.pa_aViewRotation);
  strm.Write_t(pa.pa_ulButtons);
  // Copied as raw bytes, so the array's size is part of the format. Changing it changes the length
  // of an action in the players' list and in the input scripts alike.
  strm.Write_t(pa.pa_aubEngineData, (SLONG)sizeof(pa.pa_aubEngineData));
}

void ReadPlayerAction_t(CTStream &strm, CPlayerAction &pa) {
  ReadVector_t(strm, pa.pa_vTranslation);
  ReadVector_t(strm, pa.pa_aRotation);
  ReadVector_t(strm, pa.pa_aViewRotation);
  strm.Read_t(pa.pa_ulButtons);
  strm.Read_t(pa.pa_aubEngineData, (SLONG)sizeof(pa.pa_aubEngineData));
}

// The world file's scripted input goes on where it was: its lines, the line last in force and the turning so
// far.
void WriteInputScripts_t(const CWorld &wo, CTStream &strm) {
  strm.WriteID_t("INPT");
  strm.Write_t((SLONG)wo.wo_apisInputScripts.size());
  for (const auto &pis : wo.wo_apisInputScripts) {
    strm.Write_t((SLONG)pis->pis_iSlot);
    strm.Write_t(pis->pis_strPlayerName);
    strm.Write_t((SLONG)pis->pis_asaActions.size());
    for (const CScriptedAction &sa : pis->pis_asaActions) {
      strm.Write_t(sa.sa_tmStart);
      WritePlayerAction_t(strm, sa.sa_paAction);
    }
    WritePlayerAction_t(strm, pis->pis_paLast);
    WriteVector_t(strm, pis->pis_aRotation);
    WriteVector_t(strm, pis->pis_aViewRotation);
  }
}

void ReadInputScripts_t(CWorld &wo, CTStream &strm) {
  strm.ExpectID_t("INPT");
  const SLONG ctScripts = ReadCount_t(strm, 12, "input script");
  // The scripts are gathered in a local list and moved into the world at the end, so a bad slot or
  // line throws with the world's own list still whole.
  std::vector<std::shared_ptr<CPlayerInputScript>> apis;
  for (SLONG iScript = 0; iScript < ctScripts; iScript++) {
    auto pis = std::make_shared<CPlayerInputScript>();
    SLONG slSlot = 0;
    strm.Read_t(slSlot);
    // The slot is checked against the current number of players, which is why Load_t calls
    // SetMaxPlayers before it comes here. With 4 players, slots 0 to 3 pass and 4 throws.
    if (slSlot < 0 || slSlot >= wo.GetMaxPlayers())
      ThrowF_t("Bad input script slot %d in %s", (int)slSlot, strm.GetDescription().c_str());
    pis->pis_iSlot = slSlot;
    strm.Read_t(pis->pis_strPlayerName);
    // 44 is the start time, three vectors and the buttons: 4 + 36 + 4. The engine data bytes come
    // on top, so this too is a lower bound.
    pis->pis_asaActions.resize((size_t)ReadCount_t(strm, 44, "input line"));
    for (CScriptedAction &sa : pis->pis_asaActions) {
      ReadFinite_t(strm, sa.sa_tmStart);
      ReadPlayerAction_t(strm, sa.sa_paAction);
    }
    ReadPlayerAction_t(strm, pis->pis_paLast);
    ReadVector_t(strm, pis->pis_aRotation);
    ReadVector_t(strm, pis->pis_aViewRotation);
    apis.push_back(pis);
  }
  wo.wo_apisInputScripts = std::move(apis);
}

// The world file's log requests, and what the players' log last told, so that a loaded world logs on alike.
void WriteLog_t(const CWorld &wo, CTStream &strm) {
  strm.WriteID_t("LOGS");
  WriteBool_t(strm, wo.wo_bLogSounds);
  WriteBool_t(strm, wo.wo_bLogPlayers);
  WriteBool_t(strm, wo.wo_bLogDamage);
  strm.Write_t((SLONG)wo.wo_astrLogEventClasses.size());
  for (const CTString &strClass : wo.wo_astrLogEventClasses)
    strm.Write_t(strClass);
  strm.Write_t((SLONG)wo.wo_astrLogThrowClasses.size());
  for (const CTString &strClass : wo.wo_astrLogThrowClasses)
    strm.Write_t(strClass);
  strm.Write_t((SLONG)wo.wo_alpsLoggedPlayers.size());
  for (const CWorld::CLoggedPlayerState &lps : wo.wo_alpsLoggedPlayers) {
    strm.Write_t((SLONG)lps.lps_iBox);
    WriteBool_t(strm, lps.lps_bOnGround);
    WriteBool_t(strm, lps.lps_bInFluid);
    strm.Write_t((SLONG)lps.lps_iLegsAnim);
    strm.Write_t((SLONG)lps.lps_iBodyAnim);
    strm.Write_t(lps.lps_strOnBody);
  }
  // The last printed values are keyed by entity ID, not by pointer, so they can be read back
  // without resolving anything. They still match after loading because the entities get their
  // saved IDs again.
  strm.Write_t((SLONG)wo.wo_alpLoggedProperties.size());
  for (const CWorld::CLoggedProperty &lp : wo.wo_alpLoggedProperties) {
    strm.Write_t(lp.lp_strClass);
    strm.Write_t((ULONG)lp.lp_ulId);
    strm.Write_t((SLONG)lp.lp_mapLast.size());
    for (const auto &[ulEntity, strValue] : lp.lp_mapLast) {
      strm.Write_t((ULONG)ulEntity);
      strm.Write_t(strValue);
    }
  }
}

void ReadLog_t(CWorld &wo, CTStream &strm) {
  strm.ExpectID_t("LOGS");
  wo.wo_bLogSounds = ReadBool_t(strm, "sound log");
  wo.wo_bLogPlayers = ReadBool_t(strm, "player log");
  wo.wo_bLogDamage = ReadBool_t(strm, "damage log");
  wo.wo_astrLogEventClasses.resize((size_t)ReadCount_t(strm, 4, "logged class"));
  for (CTString &strClass : wo.wo_astrLogEventClasses)
    strm.Read_t(strClass);
  wo.wo_astrLogThrowClasses.resize((size_t)ReadCount_t(strm, 4, "class of logged throws"));
  for (CTString &strClass : wo.wo_astrLogThrowClasses)
    strm.Read_t(strClass);
  // 18 is the smallest record: three animation and box indices and a string length at 4 bytes
  // each, plus two flags of one byte.
  wo.wo_alpsLoggedPlayers.resize((size_t)ReadCount_t(strm, 18, "logged player"));
  for (CWorld::CLoggedPlayerState &lps : wo.wo_alpsLoggedPlayers) {
    SLONG slBox = 0, slLegs = 0, slBody = 0;
    strm.Read_t(slBox);
    lps.lps_bOnGround = ReadBool_t(strm, "logged on-ground");
    lps.lps_bInFluid = ReadBool_t(strm, "logged in-fluid");
    strm.Read_t(slLegs);
    strm.Read_t(slBody);
    strm.Read_t(lps.lps_strOnBody);
    lps.lps_iBox = slBox;
    lps.lps_iLegsAnim = slLegs;
    lps.lps_iBodyAnim = slBody;
  }
  wo.wo_alpLoggedProperties.resize((size_t)ReadCount_t(strm, 12, "logged property"));
  for (CWorld::CLoggedProperty &lp : wo.wo_alpLoggedProperties) {
    strm.Read_t(lp.lp_strClass);
    strm.Read_t(lp.lp_ulId);
    // resize keeps elements that were there before, so the map is emptied to hold nothing but
    // saved values. Should an ID come twice in the stream, the later value wins.
    lp.lp_mapLast.clear();
    const SLONG ctEntities = ReadCount_t(strm, 8, "logged property value");
    for (SLONG i = 0; i < ctEntities; i++) {
      ULONG ulEntity = 0;
      CTString strValue;
      strm.Read_t(ulEntity);
      strm.Read_t(strValue);
      lp.lp_mapLast[ulEntity] = strValue;
    }
  }
}

// The world is needed only for the stood-on polygon, which is saved as indices into its brushes.
// Everything else comes from the entity.
void WriteMovable_t(const CWorld &wo, CTStream &strm, const CMovableEntity &en) {
  WriteVector_t(strm, en.en_vDesiredTranslationRelative);
  WriteVector_t(strm, en.en_aDesiredRotationRelative);
  WriteVector_t(strm, en.en_vCurrentTranslationAbsolute);
  WriteVector_t(strm, en.en_aCurrentRotationAbsolute);
  WritePlacement_t(strm, en.en_plLastPlacement);
  // These nine floats carry no tags, so their order must match the list in ReadMovable_t exactly.
  // Two swapped names would load without an error and give each member the other's value.
  for (FLOAT f : {en.en_fAcceleration, en.en_fDeceleration, en.en_fStepUpHeight, en.en_fStepDnHeight,
                  en.en_fBounceDampParallel, en.en_fBounceDampNormal, en.en_fCollisionSpeedLimit,
                  en.en_fCollisionDamageFactor, en.en_fDensity}) {
    strm.Write_t(f);
  }
  WriteVector_t(strm, en.en_vGravityDir);
  strm.Write_t(en.en_fGravityA);
  WriteEntityID_t(strm, en.en_penReference.get());
  wo.WritePolygonIndex_t(strm, en.en_pbpoStandOn);
  WriteVector_t(strm, en.en_vReferencePlane);
  WriteBool_t(strm, en.en_bOnGround);
  // This time and those below are written as they stand, not relative to the current tick. They
  // keep their meaning after loading because the saved tick is restored as well.
  strm.Write_t(en.en_tmJumped);
  strm.Write_t((SLONG)en.en_iUpContent);
  strm.Write_t((SLONG)en.en_iDnContent);
  strm.Write_t(en.en_fImmersionFactor);
  strm.Write_t(en.en_tmMaxHoldBreath);
  strm.Write_t(en.en_tmLastBreathed);
  strm.Write_t(en.en_tmLastDrowningDamage);
  strm.Write_t(en.en_tmWalkDamageSince);
  strm.Write_t(en.en_tmLastWalkDamage);
  strm.Write_t(en.en_tmSwimDamageSince);
  strm.Write_t(en.en_tmLastSwimDamage);
  WriteVector_t(strm, en.en_vMovedLastTick);
  strm.Write_t((SLONG)en.en_iWantedCollisionBox);
  WriteBool_t(strm, en.en_bFreeFlight);
  WriteEntityID_t(strm, en.en_penLauncher.get());
  strm.Write_t(en.en_tmFakeJumpControlUntil);
}

void ReadMovable_t(const CWorld &wo, CTStream &strm, CMovableEntity &en, const CResolve &pResolve) {
  ReadVector_t(strm, en.en_vDesiredTranslationRelative);
  ReadVector_t(strm, en.en_aDesiredRotationRelative);
  ReadVector_t(strm, en.en_vCurrentTranslationAbsolute);
  ReadVector_t(strm, en.en_aCurrentRotationAbsolute);
  ReadPlacement_t(strm, en.en_plLastPlacement);
  // Pointers are listed here because an initializer list of floats would hold constant copies, and
  // reading into those could not reach the entity.
  for (FLOAT *pf : {&en.en_fAcceleration, &en.en_fDeceleration, &en.en_fStepUpHeight, &en.en_fStepDnHeight,
                    &en.en_fBounceDampParallel, &en.en_fBounceDampNormal, &en.en_fCollisionSpeedLimit,
                    &en.en_fCollisionDamageFactor, &en.en_fDensity}) {
    ReadFinite_t(strm, *pf);
  }
  ReadVector_t(strm, en.en_vGravityDir);
  ReadFinite_t(strm, en.en_fGravityA);
  en.en_penReference = ReadEntityID_t(strm, pResolve);
  // The brushes must be in the world by now, or the range check in ReadPolygonIndex_t would refuse
  // a good index. This is why geometry comes before the entities in the body.
  en.en_pbpoStandOn = wo.ReadPolygonIndex_t(strm);
  ReadVector_t(strm, en.en_vReferencePlane);
  en.en_bOnGround = ReadBool_t(strm, "on-ground");
  ReadFinite_t(strm, en.en_tmJumped);
  SLONG slUp = 0, slDn = 0, slWanted = -1;
  strm.Read_t(slUp);
  strm.Read_t(slDn);
  en.en_iUpContent = slUp;
  en.en_iDnContent = slDn;
  ReadFinite_t(strm, en.en_fImmersionFactor);
  ReadFinite_t(strm, en.en_tmMaxHoldBreath);
  ReadFinite_t(strm, en.en_tmLastBreathed);
  ReadFinite_t(strm, en.en_tmLastDrowningDamage);
  ReadFinite_t(strm, en.en_tmWalkDamageSince);
  ReadFinite_t(strm, en.en_tmLastWalkDamage);
  ReadFinite_t(strm, en.en_tmSwimDamageSince);
  ReadFinite_t(strm, en.en_tmLastSwimDamage);
  ReadVector_t(strm, en.en_vMovedLastTick);
  strm.Read_t(slWanted);
  en.en_iWantedCollisionBox = slWanted;
  en.en_bFreeFlight = ReadBool_t(strm, "free-flight");
  en.en_penLauncher = ReadEntityID_t(strm, pResolve);
  ReadFinite_t(strm, en.en_tmFakeJumpControlUntil);
}

// The three byte arrays go out whole with no length before them, so their sizes are part of the
// format and a change of one calls for a new world version.
void WriteCharacter_t(CTStream &strm, const CPlayerCharacter &pc) {
  strm.Write_t(pc.pc_aubGUID, (SLONG)sizeof(pc.pc_aubGUID));
  strm.Write_t(pc.pc_aubUnused, (SLONG)sizeof(pc.pc_aubUnused));
  strm.Write_t(pc.pc_aubAppearance, (SLONG)sizeof(pc.pc_aubAppearance));
  strm.Write_t(pc.pc_strName);
  strm.Write_t(pc.pc_strTeam);
}

void ReadCharacter_t(CTStream &strm, CPlayerCharacter &pc) {
  strm.Read_t(pc.pc_aubGUID, (SLONG)sizeof(pc.pc_aubGUID));
  strm.Read_t(pc.pc_aubUnused, (SLONG)sizeof(pc.pc_aubUnused));
  strm.Read_t(pc.pc_aubAppearance, (SLONG)sizeof(pc.pc_aubAppearance));
  strm.Read_t(pc.pc_strName);
  strm.Read_t(pc.pc_strTeam);
}

// Collision boxes, prediction, movement physics, the player's character and view: what the class table does
// not hold.
void WriteEngineState_t(const CWorld &wo, CTStream &strm, const CEntity &en) {
  // The base part comes first, then a part for movable entities, then one for players, each chosen
  // by dynamic_cast. Nothing in the stream tells which parts follow, so the reader must be given
  // an entity of the same class, as both Load_t and CopyRunningState do.
  WriteMatrix_t(strm, en.en_mRotation);
  strm.Write_t((SLONG)en.en_aboxCollision.size());
  for (const FLOATaabbox3D &box : en.en_aboxCollision)
    WriteBox_t(strm, box);
  strm.Write_t((SLONG)en.en_iCollisionBox);
  WriteBool_t(strm, en.en_bPredictable);
  strm.Write_t(en.en_tmPredictionTime);
  // Predictors are this machine's own and are not saved: a loaded world has none.
  WriteEntityID_t(strm, nullptr);
  WriteEntityID_t(strm, nullptr);
  // A flag goes ahead of the optional model, so that the reader knows whether model data follows.
  // The model instance below is handled alike.
  WriteBool_t(strm, en.en_pmoModelObject != nullptr);
  if (en.en_pmoModelObject != nullptr) en.en_pmoModelObject->Write_t(strm);
  WriteBool_t(strm, en.en_pmiModelInstance != nullptr);
  if (en.en_pmiModelInstance != nullptr) en.en_pmiModelInstance->Write_t(strm);
  if (const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(&en))
    WriteMovable_t(wo, strm, *penMovable);
  if (const CPlayerEntity *penPlayer = dynamic_cast<const CPlayerEntity *>(&en)) {
    WriteCharacter_t(strm, penPlayer->en_pcCharacter);
    strm.Write_t(penPlayer->en_tmPing);
    WritePlacement_t(strm, penPlayer->en_plViewpoint);
    WritePlacement_t(strm, penPlayer->en_plLastViewpoint);
  }
}

// The rotation is handed back through mRotation and not stored in the entity, because each caller
// treats it differently: Load_t applies it after all parents are linked, CopyRunningState drops
// it.
void ReadEngineState_t(const CWorld &wo, CTStream &strm, CEntity &en, FLOATmatrix3D &mRotation,
                       const CResolve &pResolve) {
  ReadMatrix_t(strm, mRotation);
  // The boxes are read into a local list first, so a bad number leaves the entity's own boxes as
  // they were. The saved list then replaces them whole, even when it is empty.
  std::vector<FLOATaabbox3D> aboxCollision((size_t)ReadCount_t(strm, 24, "collision box"));
  for (FLOATaabbox3D &box : aboxCollision)
    ReadBox_t(strm, box);
  en.en_aboxCollision = aboxCollision;
  SLONG slBox = 0;
  strm.Read_t(slBox);
  en.en_iCollisionBox = slBox;
  en.en_bPredictable = ReadBool_t(strm, "predictable");
  ReadFinite_t(strm, en.en_tmPredictionTime);
  // Both IDs are read only to move past them. The two links are cleared below whatever the stream
  // says.
  ReadEntityID_t(strm, pResolve);
  ReadEntityID_t(strm, pResolve);
  en.en_penPredictor = nullptr;
  en.en_penPredicted = nullptr;
  // A model the class set when it was made (or none) gives way to the saved one.
  en.en_pmoModelObject.reset();
  if (ReadBool_t(strm, "model object")) {
    // A new object is made and read into, never the one held before. The pointer is shared, so
    // reading into an existing object would change it for its other holders as well.
    en.en_pmoModelObject = std::make_shared<CModelObject>();
    en.en_pmoModelObject->Read_t(strm);
  }
  en.en_pmiModelInstance.reset();
  if (ReadBool_t(strm, "model instance")) {
    en.en_pmiModelInstance = std::make_shared<CModelInstance>();
    en.en_pmiModelInstance->Read_t(strm);
  }
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(&en))
    ReadMovable_t(wo, strm, *penMovable, pResolve);
  if (CPlayerEntity *penPlayer = dynamic_cast<CPlayerEntity *>(&en)) {
    ReadCharacter_t(strm, penPlayer->en_pcCharacter);
    ReadFinite_t(strm, penPlayer->en_tmPing);
    ReadPlacement_t(strm, penPlayer->en_plViewpoint);
    ReadPlacement_t(strm, penPlayer->en_plLastViewpoint);
  }
}

} // namespace

// Turns a pointer into two indices by looking for the brush whose polygon array spans the address.
// A pointer to the third polygon of the second brush is written as 1 and 2. Null, or a polygon of
// no brush in this world, is written as -1 and -1.
void CWorld::WritePolygonIndex_t(CTStream &strm, const CBrushPolygon *pbpo) const {
  SLONG slBrush = -1, slPolygon = -1;
  for (size_t iBrush = 0; pbpo != nullptr && iBrush < wo_abrBrushes.size(); iBrush++) {
    const std::vector<CBrushPolygon> &abpo = wo_abrBrushes[iBrush]->br_abpoPolygons;
    if (!abpo.empty() && pbpo >= abpo.data() && pbpo < abpo.data() + abpo.size()) {
      slBrush = (SLONG)iBrush;
      slPolygon = (SLONG)(pbpo - abpo.data());
      break;
    }
  }
  strm.Write_t(slBrush);
  strm.Write_t(slPolygon);
}

// Only the pair -1, -1 means no polygon; a single -1 is refused like any index out of range. The
// result points into the brush's own vector, so it is good only as long as that vector is not
// resized.
CBrushPolygon *CWorld::ReadPolygonIndex_t(CTStream &strm) const {
  SLONG slBrush = -1, slPolygon = -1;
  strm.Read_t(slBrush);
  strm.Read_t(slPolygon);
  if (slBrush == -1 && slPolygon == -1) return nullptr;
  if (slBrush < 0 || slBrush >= (SLONG)wo_abrBrushes.size() || slPolygon < 0 ||
      slPolygon >= (SLONG)wo_abrBrushes[(size_t)slBrush]->br_abpoPolygons.size()) {
    ThrowF_t("Bad polygon %d of brush %d in %s", (int)slPolygon, (int)slBrush, strm.GetDescription().c_str());
  }
  return &wo_abrBrushes[(size_t)slBrush]->br_abpoPolygons[(size_t)slPolygon];
}

void CWorld::Save_t(CTStream &strm) {
  // Sent events have no place in the saved format, so they are handled before anything is written.
  // This can change the world, and it must stay ahead of the lines that write the tick, the random
  // seed and the next ID.
  HandleSentEvents();
  // The body is written first so that its size and checksum can stand before it.
  CTMemoryStream strmBody(strm.GetDescription());
  strmBody.Write_t(wo_strName);
  strmBody.Write_t(wo_fnmFileName);
  strmBody.Write_t((SLONG)wo_iTick);
  strmBody.Write_t(wo_ulRandomSeed);
  strmBody.Write_t(wo_ulNextEntityID);
  // Geometry of destroyed entities must not come back as ownerless solids.
  RemoveDestroyedGeometry();
  // One fixed list serves both the class table and the entity records. The loader pairs them by
  // position alone, so the two loops must run over the same entities in the same order.
  std::vector<CEntity *> apenSaved;
  std::copy_if(wo_apenEntities.begin(), wo_apenEntities.end(), std::back_inserter(apenSaved),
               [](CEntity *pen) { return !pen->IsPredictor(); });
  // The class table first, so that loading can create every entity before resolving references.
  strmBody.Write_t((SLONG)apenSaved.size());
  for (CEntity *pen : apenSaved) {
    const CTFileName fnmClass = _pClassRegistry->ClassFileName(pen->en_pdecClass);
    // An entity without a class file could not be created on loading. The body is still in memory
    // at this point, so the throw leaves strm without a byte written.
    if (fnmClass.IsEmpty())
      ThrowF_t("Cannot save entity %u: its class '%s' has no class file", (unsigned)pen->en_ulID,
               pen->en_pdecClass->dec_strName);
    strmBody.Write_t(fnmClass);
    strmBody.Write_t(pen->en_ulID);
  }
  // Geometry before the entities, so that a stood-on polygon can be read as brush and polygon index.
  WriteGeometry_t(*this, strmBody);
  for (CEntity *pen : apenSaved) {
    strmBody.WriteID_t("ENTY");
    // The fields of a record, from the flags to the class's own data, are untagged. A new one
    // needs the same place in Load_t and a new world version.
    strmBody.Write_t(pen->en_ulFlags);
    strmBody.Write_t(pen->en_ulPhysicsFlags);
    strmBody.Write_t(pen->en_ulCollisionFlags);
    strmBody.Write_t((SLONG)pen->en_RenderType);
    WritePlacement_t(strmBody, pen->en_plPlacement);
    WriteEntityID_t(strmBody, pen->en_penParent);
    WritePlacement_t(strmBody, pen->en_plRelativeToParent);
    // Predictors are left out here as they are from the list of saved entities; otherwise the
    // loader would meet a child ID it cannot resolve and refuse the file.
    std::vector<ULONG> aulChildren;
    for (CEntity *penChild : pen->en_apenChildren) {
      if (!penChild->IsPredictor()) aulChildren.push_back(penChild->en_ulID);
    }
    strmBody.Write_t((SLONG)aulChildren.size());
    for (ULONG ulChild : aulChildren)
      strmBody.Write_t(ulChild);
    strmBody.Write_t((SLONG)pen->en_aslStateStack.size());
    for (SLONG sl : pen->en_aslStateStack)
      strmBody.Write_t(sl);
    const CLiveEntity *penLive = dynamic_cast<const CLiveEntity *>(pen);
    // An entity that is not live writes a health of 0, and one that is not rational writes a timer
    // of -1. All records thus have both fields, and the loader drops them where the class has no
    // use for them.
    strmBody.Write_t(penLive != nullptr ? penLive->en_fHealth : 0.0f);
    const CRationalEntity *penRational = dynamic_cast<const CRationalEntity *>(pen);
    strmBody.Write_t(penRational != nullptr ? penRational->en_timeTimer : -1.0f);
    WriteEngineState_t(*this, strmBody, *pen);
    PropertyIO::WriteProperties_t(pen, strmBody);
    pen->Write_t(&strmBody);
  }
  // The place in this list is the player's slot, so empty slots are written too, as ID 0.
  strmBody.Write_t((SLONG)wo_apenPlayers.size());
  for (CPlayerEntity *pen : wo_apenPlayers)
    WriteEntityID_t(strmBody, pen);
  strmBody.Write_t((SLONG)wo_apaActions.size());
  for (const CPlayerAction &pa : wo_apaActions)
    WritePlayerAction_t(strmBody, pa);
  WriteEntityID_t(strmBody, wo_penBackgroundViewer);
  WriteInputScripts_t(*this, strmBody);
  WriteLog_t(*this, strmBody);
  // The session's real-time clock runs apart from the game's after a change of its factor (slow motion):
  // a saved game keeps it, or real-time stamps taken after the load would jump.
  const CNetworkLibrary::CSessionClock sc =
      _pNetwork->ga_pwoWorld == this ? _pNetwork->GetSessionClock() : CNetworkLibrary::CSessionClock();
  // A world that the network is not running has no session clock, so the values of a default one
  // are written. They pass the same check on loading, which demands a factor above 0.
  strmBody.Write_t(sc.sc_fRealTimeFactor);
  strmBody.Write_t(sc.sc_tmRealAtFactor);
  strmBody.Write_t(sc.sc_tmGameAtFactor);
  strmBody.WriteID_t("WEND");

  // The checksum covers the body only. The tag, version and size before it are checked one by one
  // in Load_t.
  ULONG ulCRC;
  CRC_Start(ulCRC);
  CRC_AddBlock(ulCRC, strmBody.GetBuffer(), strmBody.GetStreamSize());
  CRC_Finish(ulCRC);
  strm.WriteID_t("WRLD");
  strm.Write_t(_slWorldVersion);
  strm.Write_t((SLONG)strmBody.GetStreamSize());
  strm.Write_t(ulCRC);
  strm.Write_t(strmBody.GetBuffer(), strmBody.GetStreamSize());
}

void CWorld::Load_t(CTStream &strm) {
  // Besides mixing two worlds, leftovers would break the pairing by position: the entity list and
  // the brush list must hold exactly what this load adds, in the order it was added.
  if (!wo_apenEntities.empty() || !wo_abrBrushes.empty() || !wo_absSectors.empty())
    ThrowF_t("Cannot load %s into a world that is not empty", strm.GetDescription().c_str());
  // A damaged stream loads nothing.
  const CRestorePoint rp(*this);
  // The tick and the global timer are noted beside the restore point and set again after it, since
  // the load moves both to the saved time early on.
  const INDEX iTickBefore = wo_iTick;
  const TIME tmTimerBefore = _pTimer->tm_CurrentTick;
  auto pRestore = [&]() {
    rp.Restore(*this);
    wo_iTick = iTickBefore;
    _pTimer->tm_CurrentTick = tmTimerBefore;
  };
  try {
    strm.ExpectID_t("WRLD");
    SLONG slVersion = 0;
    strm.Read_t(slVersion);
    // This only picks the clearer message: no older version is converted. At version 8, a stream
    // marked 1 to 7 is called an earlier build, while 0, a negative number or 9 is called unknown.
    if (slVersion > 0 && slVersion < _slWorldVersion) {
      ThrowF_t("%s is a world saved by an earlier build (version %d; this build reads version %d)",
               strm.GetDescription().c_str(), (int)slVersion, (int)_slWorldVersion);
    }
    if (slVersion != _slWorldVersion)
      ThrowF_t("Unknown world version %d in %s", (int)slVersion, strm.GetDescription().c_str());
    SLONG slBodySize = 0;
    ULONG ulSavedCRC = 0;
    strm.Read_t(slBodySize);
    strm.Read_t(ulSavedCRC);
    // Tested before the buffer is allocated, so a damaged size can neither ask for more memory
    // than the stream has bytes nor turn negative values into a huge size_t.
    if (slBodySize < 0 || slBodySize > strm.GetStreamSize() - strm.GetPos_t()) {
      ThrowF_t("The saved world in %s is cut short: %d bytes expected, %d left",
               strm.GetDescription().c_str(), (int)slBodySize, (int)(strm.GetStreamSize() - strm.GetPos_t()));
    }
    std::vector<UBYTE> aubBody((size_t)slBodySize);
    strm.Read_t(aubBody.data(), slBodySize);
    ULONG ulCRC;
    CRC_Start(ulCRC);
    CRC_AddBlock(ulCRC, aubBody.data(), slBodySize);
    CRC_Finish(ulCRC);
    if (ulCRC != ulSavedCRC)
      ThrowF_t("The saved world in %s is damaged (checksum mismatch)", strm.GetDescription().c_str());
    // The body is read from its own memory stream, so ReadCount_t measures against the end of the
    // body and not of the outer stream. The description is passed on so that errors still name the
    // real source.
    CTMemoryStream strmBody(strm.GetDescription());
    strmBody.SetBytes(std::move(aubBody));

    strmBody.Read_t(wo_strName);
    strmBody.Read_t(wo_fnmFileName);
    SLONG slTick = 0;
    strmBody.Read_t(slTick);
    if (slTick < 0) ThrowF_t("Bad tick %d in %s", (int)slTick, strm.GetDescription().c_str());
    // The saved time holds before any entity is made or read: what a class stamps while it loads must not
    // depend on what ran before.
    wo_iTick = slTick;
    _pTimer->tm_CurrentTick = CurrentTime();
    strmBody.Read_t(wo_ulRandomSeed);
    ULONG ulNextID = 0;
    // Held aside until the end, because CreateEntity_t moves the world's own counter on while the
    // entities are being made.
    strmBody.Read_t(ulNextID);
    const SLONG ctEntities = ReadCount_t(strmBody, 8, "entity");
    std::unordered_map<ULONG, CEntity *> mapEntities;
    for (SLONG i = 0; i < ctEntities; i++) {
      CTFileName fnmClass;
      ULONG ulID = 0;
      strmBody.Read_t(fnmClass);
      strmBody.Read_t(ulID);
      // Created at a default placement and under an ID of the world's choosing; both are replaced
      // by the saved ones, the ID at once, the placement when the entity's record is read.
      CEntity *pen = CreateEntity_t(CPlacement3D(), fnmClass);
      pen->en_ulID = ulID;
      // ID 0 stands for no entity, and IDs from FirstPredictorID up are kept for predictors.
      // emplace runs only when both tests pass, and reports a repeated ID by returning false in
      // its second part.
      if (ulID == 0 || ulID >= FirstPredictorID || !mapEntities.emplace(ulID, pen).second)
        ThrowF_t("Bad or repeated entity id %u in %s", (unsigned)ulID, strm.GetDescription().c_str());
    }
    const CResolve pResolve = [&](ULONG ulID) -> CEntity * {
      auto it = mapEntities.find(ulID);
      return it == mapEntities.end() ? nullptr : it->second;
    };
    // This place in the order is forced from both sides: owners and force entities must exist
    // before it, and the entity records after it refer to polygons of these brushes.
    ReadGeometry_t(*this, strmBody, pResolve);
    struct SavedPlacement {
      CPlacement3D sp_pl;
      FLOATmatrix3D sp_m;
      CPlacement3D sp_plRelative;
    };
    std::vector<SavedPlacement> aspPlacements;
    std::vector<std::vector<ULONG>> aaulChildren;
    // Entry i belongs to row i of the class table, and the placements and child lists gathered
    // below use the same index. Being a copy, the list stays steady even if reading an entity
    // changes the world's own.
    const std::vector<CEntity *> apenLoaded = wo_apenEntities;
    for (CEntity *pen : apenLoaded) {
      strmBody.ExpectID_t("ENTY");
      strmBody.Read_t(pen->en_ulFlags);
      // The library sets ENF_ALIVE; a destroyed entity is never saved.
      if (pen->en_ulFlags & ENF_DELETED)
        ThrowF_t("Entity %u is marked destroyed in %s", (unsigned)pen->en_ulID,
                 strm.GetDescription().c_str());
      strmBody.Read_t(pen->en_ulPhysicsFlags);
      strmBody.Read_t(pen->en_ulCollisionFlags);
      SLONG slRenderType = 0;
      strmBody.Read_t(slRenderType);
      pen->en_RenderType = (RenderType)slRenderType;
      SavedPlacement sp;
      ReadPlacement_t(strmBody, sp.sp_pl);
      pen->SetPlacement(sp.sp_pl);
      CEntity *penParent = ReadEntityID_t(strmBody, pResolve);
      ReadPlacement_t(strmBody, sp.sp_plRelative);
      // The parent may stand later in the list and not be placed yet, so what SetParent works out
      // from placements is provisional. It also links children in the order of loading. Both are
      // put right after all records are read.
      if (penParent != nullptr) pen->SetParent(penParent);
      std::vector<ULONG> &aulChildren = aaulChildren.emplace_back((size_t)ReadCount_t(strmBody, 4, "child"));
      for (ULONG &ulChild : aulChildren)
        strmBody.Read_t(ulChild);
      const SLONG ctStates = ReadCount_t(strmBody, 4, "state");
      pen->en_aslStateStack.resize((size_t)ctStates);
      for (SLONG &sl : pen->en_aslStateStack)
        strmBody.Read_t(sl);
      FLOAT fHealth = 0.0f;
      TIME tmTimer = -1.0f;
      // Both values are read for every entity, live or not, to keep the place in the stream. They
      // are used only where the class has the member.
      ReadFinite_t(strmBody, fHealth);
      ReadFinite_t(strmBody, tmTimer);
      if (CLiveEntity *penLive = dynamic_cast<CLiveEntity *>(pen)) penLive->en_fHealth = fHealth;
      if (CRationalEntity *penRational = dynamic_cast<CRationalEntity *>(pen))
        penRational->SetTimerAt(tmTimer);
      ReadEngineState_t(*this, strmBody, *pen, sp.sp_m, pResolve);
      PropertyIO::ReadProperties_t(pen, strmBody, pResolve);
      pen->Read_t(&strmBody);
      aspPlacements.push_back(sp);
    }
    const SLONG ctPlayers = ReadCount_t(strmBody, 4, "player");
    // Must come before the slots are filled and before ReadInputScripts_t, which tests its slots
    // against this number.
    SetMaxPlayers(ctPlayers);
    for (SLONG i = 0; i < ctPlayers; i++) {
      ULONG ulID = 0;
      strmBody.Read_t(ulID);
      if (ulID == 0) continue;
      // Stricter than other links: an ID that resolves to nothing gives null here too, so a player
      // slot naming a lost entity throws, where another reference would just become none.
      CPlayerEntity *penPlayer = dynamic_cast<CPlayerEntity *>(pResolve(ulID));
      if (penPlayer == nullptr) {
        ThrowF_t("Player slot %d names entity %u, which is not a player, in %s", (int)i, (unsigned)ulID,
                 strm.GetDescription().c_str());
      }
      // Only the slots already filled need a look. If entity 12 is named in slots 0 and 2, the
      // match is found at i = 2 with iOther = 0.
      for (SLONG iOther = 0; iOther < i; iOther++) {
        if (GetPlayerEntity(iOther) == penPlayer) {
          ThrowF_t("Player %u is named in slots %d and %d in %s", (unsigned)ulID, (int)iOther, (int)i,
                   strm.GetDescription().c_str());
        }
      }
      SetPlayerEntity(i, penPlayer);
    }
    // The size in memory stands in for the size in the stream, so it must not exceed what
    // WritePlayerAction_t writes for one action, or a good file could be refused.
    wo_apaActions.resize((size_t)ReadCount_t(strmBody, (SLONG)sizeof(CPlayerAction), "player action"));
    for (CPlayerAction &pa : wo_apaActions)
      ReadPlayerAction_t(strmBody, pa);
    SetBackgroundViewer(ReadEntityID_t(strmBody, pResolve));
    ReadInputScripts_t(*this, strmBody);
    ReadLog_t(*this, strmBody);
    CNetworkLibrary::CSessionClock sc;
    // Read into a local and handed to the network only as the last step, since pRestore does not
    // put the session clock back. A factor of 0 or less is refused along with numbers that are not
    // finite.
    strmBody.Read_t(sc.sc_fRealTimeFactor);
    strmBody.Read_t(sc.sc_tmRealAtFactor);
    strmBody.Read_t(sc.sc_tmGameAtFactor);
    if (!std::isfinite(sc.sc_fRealTimeFactor) || sc.sc_fRealTimeFactor <= 0.0f ||
        !std::isfinite(sc.sc_tmRealAtFactor) || !std::isfinite(sc.sc_tmGameAtFactor)) {
      ThrowF_t("Bad real-time clock (factor %g) in %s", (double)sc.sc_fRealTimeFactor,
               strm.GetDescription().c_str());
    }
    // The end tag and the test for leftover bytes catch a reader that took too few or too many
    // bytes, even though the checksum was right.
    strmBody.ExpectID_t("WEND");
    if (!strmBody.AtEOF())
      ThrowF_t("Unexpected data after the world's end in %s", strm.GetDescription().c_str());

    // Children in their saved order; the list must name exactly the entities that gave this one as parent.
    for (size_t i = 0; i < apenLoaded.size(); i++) {
      CEntity *penParent = apenLoaded[i];
      std::vector<CEntity *> apenChildren;
      for (ULONG ulChild : aaulChildren[i]) {
        CEntity *penChild = pResolve(ulChild);
        if (penChild == nullptr || penChild->en_penParent != penParent ||
            std::find(apenChildren.begin(), apenChildren.end(), penChild) != apenChildren.end()) {
          ThrowF_t("Bad child %u of entity %u in %s", (unsigned)ulChild, (unsigned)penParent->en_ulID,
                   strm.GetDescription().c_str());
        }
        apenChildren.push_back(penChild);
      }
      // The names that got this far are distinct and are all children of this entity, so equal
      // counts prove that the two sets are the same. If three entities name it as parent and its
      // list holds two, 2 differs from 3 and the load fails.
      if (apenChildren.size() != penParent->en_apenChildren.size())
        ThrowF_t("Children of entity %u missing from its list in %s", (unsigned)penParent->en_ulID,
                 strm.GetDescription().c_str());
      penParent->en_apenChildren = std::move(apenChildren);
    }
    // Placements as saved, bit for bit: a parent placed after its children would have moved them.
    for (size_t i = 0; i < apenLoaded.size(); i++) {
      apenLoaded[i]->en_plPlacement = aspPlacements[i].sp_pl;
      apenLoaded[i]->en_mRotation = aspPlacements[i].sp_m;
      apenLoaded[i]->en_plRelativeToParent = aspPlacements[i].sp_plRelative;
    }
    // Must follow the pass above: until then the owners' placements were provisional, and the
    // geometry was first placed when its owners still stood at the default placement.
    for (auto &pbr : wo_abrBrushes)
      pbr->UpdatePlacement();
    for (auto &pbsc : wo_absSectors)
      pbsc->UpdatePlacement();
    // The grid is not saved: it is filed again from where everything now is, in creation order.
    wo_sgGrid.Clear();
    for (CEntity *pen : wo_apenEntities)
      wo_sgGrid.Add(pen);
    // A saved next id at or below a loaded id would hand that id out again.
    ULONG ulHighestID = 0;
    for (const auto &[ulID, pen] : mapEntities)
      ulHighestID = std::max(ulHighestID, ulID);
    // With a saved next ID of 10 and a highest loaded ID of 12, the next becomes 13; with a saved
    // 20 it stays 20. The result must stay below the predictors' range, or the two kinds of ID
    // would meet.
    wo_ulNextEntityID = std::max(ulNextID, ulHighestID + 1);
    if (wo_ulNextEntityID >= FirstPredictorID)
      ThrowF_t("Bad next entity id %u in %s", (unsigned)ulNextID, strm.GetDescription().c_str());
    if (_pNetwork->ga_pwoWorld == this) _pNetwork->SetSessionClock(sc);
  } catch (const CTString &strError) {
    // The world is put back before the message is looked at, so both ways out of this block leave
    // it as it was before the call.
    pRestore();
    // Errors from inside (a class not found, a brush that closes no volume) say which stream they came from
    // too.
    if (strError.str_String.find(strm.GetDescription().str_String) != std::string::npos) throw;
    throw CTString(strm.GetDescription() + ": " + strError);
  } catch (...) {
    // Errors that are not strings, such as a failed allocation, undo the load as well and go on
    // unchanged.
    pRestore();
    throw;
  }
}

// Makes an entity of the same class at plNew and copies properties, physics and collision flags
// and the render type. It does not itself set health, states or timer; CopyRunningState does that.
// The original is only read here.
CEntity *CWorld::CopyEntity(CEntity *penOriginal, const CPlacement3D &plNew, ULONG ulCopyFlags) {
  CEntity *penCopy = CreateEntity_t(plNew, penOriginal->en_pdecClass);
  if (ulCopyFlags & COPY_PREDICTOR) {
    // Creation took one ordinary ID, which is given back, and the copy gets one from the
    // predictors' range, counted downwards. If the next ID was 50, it is 50 again afterwards, so
    // making predictors does not shift the IDs of later real entities.
    wo_ulNextEntityID--;
    penCopy->en_ulID = wo_ulNextPredictorID--;
  }
  // Properties go first, so the class's own Copy finds them in place and can change them. The
  // flags below are set after it and override whatever it did to them.
  PropertyIO::CopyProperties(penCopy, penOriginal);
  penCopy->Copy(*penOriginal, ulCopyFlags);
  penCopy->en_ulPhysicsFlags = penOriginal->en_ulPhysicsFlags;
  penCopy->en_ulCollisionFlags = penOriginal->en_ulCollisionFlags;
  penCopy->en_RenderType = penOriginal->en_RenderType;
  // Filed again with what it now is.
  wo_sgGrid.Update(penCopy);
  return penCopy;
}

// Gives enCopy the state in which enOriginal is running. Both must be of the same class: the saved
// form does not say which parts it holds, and the casts below rely on it. pMap decides, for an
// entity the original refers to, which one the copy refers to, or none when it returns null.
void CWorld::CopyRunningState(CEntity &enCopy, const CEntity &enOriginal, BOOL bCopyFlags,
                              const std::function<CEntity *(CEntity *)> &pMap) {
  // The save's own writer and reader, so that a copy holds all a loaded entity does. Polygons are written as
  // this world's: one of another world's brushes is none here.
  CTMemoryStream strm("copy of an entity");
  WriteEngineState_t(*this, strm, enOriginal);
  // Writing left the position at the end, so it goes back to the start before the same bytes are
  // read.
  strm.SetPos_t(0);
  const CWorld *pwoOriginal = enOriginal.GetWorld();
  // IDs belong to the original's world and are looked up there, then passed through pMap. A link
  // to a destroyed entity was written as 0 and so arrives as null.
  const CResolve pResolve = [&](ULONG ulID) -> CEntity * {
    CEntity *pen = ulID != 0 && pwoOriginal != nullptr ? pwoOriginal->EntityFromID(ulID) : nullptr;
    return pen != nullptr ? pMap(pen) : nullptr;
  };
  // The copy keeps the placement it was made at.
  FLOATmatrix3D mSaved;
  ReadEngineState_t(*this, strm, enCopy, mSaved, pResolve);
  // The two masked flags concern the original alone and are not handed on, so a copy starts
  // neither selected nor marked for prediction. Without bCopyFlags the copy keeps the flags it
  // has.
  if (bCopyFlags) enCopy.en_ulFlags = enOriginal.en_ulFlags & ~(ENF_WILLBEPREDICTED | ENF_SELECTED);
  enCopy.en_aslStateStack = enOriginal.en_aslStateStack;
  // The type is tested on the original only, and the copy is then cast without a test, which holds
  // because both have the same class.
  if (const CLiveEntity *penLive = dynamic_cast<const CLiveEntity *>(&enOriginal))
    static_cast<CLiveEntity &>(enCopy).en_fHealth = penLive->en_fHealth;
  if (const CRationalEntity *penRational = dynamic_cast<const CRationalEntity *>(&enOriginal))
    static_cast<CRationalEntity &>(enCopy).SetTimerAt(penRational->en_timeTimer);
  // The collision boxes may have changed since the copy was last filed in the grid, so it is filed
  // again once all of its state is in place.
  wo_sgGrid.Update(&enCopy);
}

// Copies an entity with its running state. The mapping returns its argument, so the copy refers to
// the same entities as the original; a link from the original to itself leads from the copy back
// to the original, not to the copy.
CEntity *CWorld::CopyEntityInWorld(CEntity *penOriginal, const CPlacement3D &plNew, BOOL bCopyFlags) {
  CEntity *penCopy = CopyEntity(penOriginal, plNew);
  CopyRunningState(*penCopy, *penOriginal, bCopyFlags, [](CEntity *pen) { return pen; });
  return penCopy;
}
