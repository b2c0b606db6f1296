/*
 * Moves a running game from one world to another, carrying the entities flagged to cross. The new
 * level is loaded and checked first, while a failure can still leave the old world in place. Then
 * the old world's entities are told, the crossing ones are copied, and their links, parents,
 * player slots and scripts are joined up in the new world. Only then is the old world cleared and
 * the copies told that they have arrived.
 */
#include <Engine/Base/Console.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Network/Network.h>
#include <Engine/Network/PlayerScript.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <unordered_map>

namespace {

// The entities of the world that cross levels, in creation order; predictors stay (they are this machine's).
std::vector<CEntity *> CrossingEntities(const CWorld &wo) {
  std::vector<CEntity *> apen;
  for (CEntity *pen : wo.wo_apenEntities) {
    if ((pen->GetFlags() & ENF_CROSSESLEVELS) && !pen->IsDestroyed() && !pen->IsPredictor())
      apen.push_back(pen);
  }
  return apen;
}

// Handles the sent events before returning, so the caller goes on with their effects in place.
void SendToAnnouncing(CWorld &wo, const std::vector<CEntity *> &apen, SLONG slEvent) {
  for (CEntity *pen : apen) {
    if ((pen->GetFlags() & ENF_NOTIFYLEVELCHANGE) && !pen->IsDestroyed())
      pen->SendEvent(CEntityEvent(slEvent));
  }
  wo.HandleSentEvents();
}

} // namespace

void CWorld::ChangeLevelFrom_t(CWorld &woOld, const CTFileName &fnmWorld) {
  // The clock goes on, so that every time an entity keeps (its timer, the times in its properties) stays
  // true.
  const INDEX iTickBefore = wo_iTick;
  // Set before the load, so that what runs during it already reads the old world's time.
  wo_iTick = woOld.wo_iTick;
  _pTimer->tm_CurrentTick = woOld.CurrentTime();
  try {
    LoadWorldFile_t(*this, fnmWorld);
    for (CEntity *pen : CrossingEntities(woOld)) {
      CPlayerEntity *penPlayer = dynamic_cast<CPlayerEntity *>(pen);
      const INDEX iSlot = penPlayer != nullptr ? penPlayer->en_iPlayerSlot : -1;
      if (iSlot >= 0 && GetPlayerEntity(iSlot) != nullptr)
        ThrowF_t("%s: its own player takes slot %d, where a player crosses into it", fnmWorld.c_str(),
                 (int)iSlot);
    }
  } catch (...) {
    Clear();
    wo_iTick = iTickBefore;
    _pTimer->tm_CurrentTick = woOld.CurrentTime();
    throw;
  }

  SendToAnnouncing(woOld, woOld.wo_apenEntities, EVENTCODE_EPreLevelChange);
  // Gathered anew, as handling the event just sent may have changed which entities cross.
  const std::vector<CEntity *> apenOld = CrossingEntities(woOld);
  std::unordered_map<CEntity *, CEntity *> mapCrossed;
  std::vector<CEntity *> apenNew;
  // Every copy is made before any link is mapped, because two crossing entities may point at each
  // other.
  for (CEntity *pen : apenOld) {
    CEntity *penCopy = CopyEntity(pen, pen->GetPlacement());
    mapCrossed[pen] = penCopy;
    apenNew.push_back(penCopy);
  }
  const auto pMap = [&](CEntity *pen) -> CEntity * {
    auto it = mapCrossed.find(pen);
    return it != mapCrossed.end() ? it->second : nullptr;
  };
  for (size_t i = 0; i < apenOld.size(); i++) {
    CEntity *penOld = apenOld[i], *penNew = apenNew[i];
    CopyRunningState(*penNew, *penOld, TRUE, pMap);
    // Links among the crossing entities lead to their copies; links to what stays behind end with it.
    for (const CEntityProperty *pep : PropertyIO::AllProperties(penNew->en_pdecClass)) {
      if (pep->ep_eptType != CEntityProperty::EPT_ENTITYPTR) continue;
      CEntityPointer &pen = *(CEntityPointer *)((UBYTE *)penNew + pep->ep_slOffset);
      if (pen.get() != nullptr) pen = pMap(pen.get());
    }
    // A parent that stays behind, or no parent at all, maps to null and sets nothing here.
    if (CEntity *penParent = pMap(penOld->en_penParent)) penNew->SetParent(penParent);
    if (CPlayerEntity *penPlayer = dynamic_cast<CPlayerEntity *>(penOld)) {
      const INDEX iSlot = penPlayer->en_iPlayerSlot;
      // Only the entity that the old world holds for the slot takes it over, not another one with
      // the same slot number.
      if (iSlot >= 0 && woOld.GetPlayerEntity(iSlot) == penPlayer) {
        SetPlayerEntity(iSlot, static_cast<CPlayerEntity *>(penNew));
        if (iSlot < (INDEX)woOld.wo_apaActions.size())
          SetPlayerAction(iSlot, woOld.wo_apaActions[(size_t)iSlot]);
      }
    }
  }
  // A player's scripted input goes on with it.
  for (const std::shared_ptr<CPlayerInputScript> &pis : woOld.wo_apisInputScripts) {
    // Needs the slots filled by the loop above; a script whose slot has no player here is dropped.
    if (GetPlayerEntity(pis->pis_iSlot) != nullptr) wo_apisInputScripts.push_back(pis);
  }
  CPrintF("Level change to %s: %d entities cross\n", fnmWorld.c_str(), (int)apenNew.size());

  // Must follow all the copying, since the lists and the map hold plain pointers into the old
  // world.
  woOld.Clear();
  _pNetwork->WorldEnded(&woOld);
  _pNetwork->WorldCreated(this);
  SendToAnnouncing(*this, apenNew, EVENTCODE_EPostLevelChange);
}
