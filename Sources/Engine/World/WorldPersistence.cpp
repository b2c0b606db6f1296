#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <unordered_map>

static constexpr SLONG _slWorldVersion = 1;

static void WritePlacement_t(CTStream &strm, const CPlacement3D &pl) {
  for (INDEX i = 1; i <= 3; i++)
    strm.Write_t(pl.pl_PositionVector(i));
  for (INDEX i = 1; i <= 3; i++)
    strm.Write_t(pl.pl_OrientationAngle(i));
}

static void ReadPlacement_t(CTStream &strm, CPlacement3D &pl) {
  for (INDEX i = 1; i <= 3; i++)
    strm.Read_t(pl.pl_PositionVector(i));
  for (INDEX i = 1; i <= 3; i++)
    strm.Read_t(pl.pl_OrientationAngle(i));
}

void CWorld::Save_t(CTStream &strm) {
  HandleSentEvents();
  strm.WriteID_t("WRLD");
  strm.Write_t(_slWorldVersion);
  strm.Write_t(wo_strName);
  strm.Write_t(wo_fnmFileName);
  strm.Write_t((SLONG)wo_iTick);
  strm.Write_t(wo_ulRandomSeed);
  strm.Write_t(wo_ulNextEntityID);
  // The class table first, so that loading can create every entity before resolving references.
  strm.Write_t((SLONG)wo_apenEntities.size());
  for (CEntity *pen : wo_apenEntities) {
    const CTFileName fnmClass = _pClassRegistry->ClassFileName(pen->en_pdecClass);
    if (fnmClass.IsEmpty())
      ThrowF_t("Cannot save entity %u: its class '%s' has no class file", (unsigned)pen->en_ulID,
               pen->en_pdecClass->dec_strName);
    strm.Write_t(fnmClass);
    strm.Write_t(pen->en_ulID);
  }
  for (CEntity *pen : wo_apenEntities) {
    strm.WriteID_t("ENTY");
    strm.Write_t(pen->en_ulFlags);
    strm.Write_t(pen->en_ulPhysicsFlags);
    strm.Write_t(pen->en_ulCollisionFlags);
    strm.Write_t((SLONG)pen->en_RenderType);
    WritePlacement_t(strm, pen->en_plPlacement);
    strm.Write_t((ULONG)(pen->en_penParent != nullptr ? pen->en_penParent->en_ulID : 0));
    WritePlacement_t(strm, pen->en_plRelativeToParent);
    strm.Write_t((SLONG)pen->en_aslStateStack.size());
    for (SLONG sl : pen->en_aslStateStack)
      strm.Write_t(sl);
    const CLiveEntity *penLive = dynamic_cast<const CLiveEntity *>(pen);
    strm.Write_t(penLive != nullptr ? penLive->en_fHealth : 0.0f);
    const CRationalEntity *penRational = dynamic_cast<const CRationalEntity *>(pen);
    strm.Write_t(penRational != nullptr ? penRational->en_timeTimer : -1.0f);
    PropertyIO::WriteProperties_t(pen, strm);
    pen->Write_t(&strm);
  }
  strm.Write_t((SLONG)wo_apenPlayers.size());
  for (CPlayerEntity *pen : wo_apenPlayers)
    strm.Write_t((ULONG)(pen != nullptr ? pen->en_ulID : 0));
  strm.Write_t((ULONG)(wo_penBackgroundViewer != nullptr ? wo_penBackgroundViewer->en_ulID : 0));
  strm.WriteID_t("WEND");
}

void CWorld::Load_t(CTStream &strm) {
  if (!wo_apenEntities.empty())
    ThrowF_t("Cannot load %s into a world that is not empty", strm.GetDescription().c_str());
  try {
    strm.ExpectID_t("WRLD");
    SLONG slVersion = 0;
    strm.Read_t(slVersion);
    if (slVersion != _slWorldVersion)
      ThrowF_t("Unknown world version %d in %s", (int)slVersion, strm.GetDescription().c_str());
    strm.Read_t(wo_strName);
    strm.Read_t(wo_fnmFileName);
    SLONG slTick = 0;
    strm.Read_t(slTick);
    strm.Read_t(wo_ulRandomSeed);
    ULONG ulNextID = 0;
    strm.Read_t(ulNextID);
    SLONG ctEntities = 0;
    strm.Read_t(ctEntities);
    if (ctEntities < 0) ThrowF_t("Bad entity count in %s", strm.GetDescription().c_str());
    std::unordered_map<ULONG, CEntity *> mapEntities;
    for (SLONG i = 0; i < ctEntities; i++) {
      CTFileName fnmClass;
      ULONG ulID = 0;
      strm.Read_t(fnmClass);
      strm.Read_t(ulID);
      CEntity *pen = CreateEntity_t(CPlacement3D(), fnmClass);
      pen->en_ulID = ulID;
      if (!mapEntities.emplace(ulID, pen).second)
        ThrowF_t("Entity id %u twice in %s", (unsigned)ulID, strm.GetDescription().c_str());
    }
    auto pResolve = [&](ULONG ulID) -> CEntity * {
      auto it = mapEntities.find(ulID);
      return it == mapEntities.end() ? nullptr : it->second;
    };
    const std::vector<CEntity *> apenLoaded = wo_apenEntities;
    for (CEntity *pen : apenLoaded) {
      strm.ExpectID_t("ENTY");
      strm.Read_t(pen->en_ulFlags);
      strm.Read_t(pen->en_ulPhysicsFlags);
      strm.Read_t(pen->en_ulCollisionFlags);
      SLONG slRenderType = 0;
      strm.Read_t(slRenderType);
      pen->en_RenderType = (RenderType)slRenderType;
      CPlacement3D pl;
      ReadPlacement_t(strm, pl);
      pen->SetPlacement(pl);
      ULONG ulParent = 0;
      strm.Read_t(ulParent);
      CPlacement3D plRelative;
      ReadPlacement_t(strm, plRelative);
      if (CEntity *penParent = pResolve(ulParent)) {
        pen->SetParent(penParent);
        pen->en_plRelativeToParent = plRelative;
      }
      SLONG ctStates = 0;
      strm.Read_t(ctStates);
      if (ctStates < 0 || ctStates > 4096) ThrowF_t("Bad state count in %s", strm.GetDescription().c_str());
      pen->en_aslStateStack.resize((size_t)ctStates);
      for (SLONG &sl : pen->en_aslStateStack)
        strm.Read_t(sl);
      FLOAT fHealth = 0.0f;
      TIME tmTimer = -1.0f;
      strm.Read_t(fHealth);
      strm.Read_t(tmTimer);
      if (CLiveEntity *penLive = dynamic_cast<CLiveEntity *>(pen)) penLive->en_fHealth = fHealth;
      if (CRationalEntity *penRational = dynamic_cast<CRationalEntity *>(pen))
        penRational->en_timeTimer = tmTimer;
      PropertyIO::ReadProperties_t(pen, strm, pResolve);
      pen->Read_t(&strm);
    }
    SLONG ctPlayers = 0;
    strm.Read_t(ctPlayers);
    if (ctPlayers < 0 || ctPlayers > 256) ThrowF_t("Bad player count in %s", strm.GetDescription().c_str());
    SetMaxPlayers(ctPlayers);
    for (SLONG i = 0; i < ctPlayers; i++) {
      ULONG ulID = 0;
      strm.Read_t(ulID);
      SetPlayerEntity(i, dynamic_cast<CPlayerEntity *>(pResolve(ulID)));
    }
    ULONG ulViewer = 0;
    strm.Read_t(ulViewer);
    SetBackgroundViewer(pResolve(ulViewer));
    strm.ExpectID_t("WEND");
    wo_iTick = slTick;
    wo_ulNextEntityID = ulNextID;
    _pTimer->tm_CurrentTick = CurrentTime();
  } catch (...) {
    // A damaged file loads nothing.
    Clear();
    throw;
  }
}

CEntity *CWorld::CopyEntity(CEntity *penOriginal, const CPlacement3D &plNew) {
  CEntity *penCopy = CreateEntity_t(plNew, penOriginal->en_pdecClass);
  PropertyIO::CopyProperties(penCopy, penOriginal);
  penCopy->en_ulPhysicsFlags = penOriginal->en_ulPhysicsFlags;
  penCopy->en_ulCollisionFlags = penOriginal->en_ulCollisionFlags;
  penCopy->en_RenderType = penOriginal->en_RenderType;
  return penCopy;
}
