/*
 * Turns event types chosen as property values into real events and sends them, either to one
 * target or to the entities in a box. Both senders build the event through EventForType, and send
 * nothing when it returns none. Beside them, SetBoolFromBoolEType applies an optional setting, and
 * FixupCausedToPlayer finds a player to stand as the cause when a chain of triggers has lost its
 * own.
 */
#include "common/TargetEvents.h"

#include "common/ClassNames.h"
#include "common/SessionProperties.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Translation.h>

#include <memory>

namespace {

// The event of a type, with the cause filled where the type carries one; none for a type without an event.
std::unique_ptr<CEntityEvent> EventForType(EventEType eetEventType, CEntity *penCaused,
                                           bool bTeleportAllowed) {
  // Only the start and trigger events take penCaused; for the other types it is dropped. The
  // caller owns the event, which is freed when the sending function returns.
  switch (eetEventType) {
  case EET_START: {
    auto pee = std::make_unique<EStart>();
    pee->penCauser = penCaused;
    return pee;
  }
  case EET_STOP:
    return std::make_unique<EStop>();
  case EET_TRIGGER: {
    auto pee = std::make_unique<ETrigger>();
    pee->penCauser = penCaused;
    return pee;
  }
  case EET_ACTIVATE:
    return std::make_unique<EActivate>();
  case EET_DEACTIVATE:
    return std::make_unique<EDeactivate>();
  case EET_ENVIRONMENTSTART:
    return std::make_unique<EEnvironmentStart>();
  case EET_ENVIRONMENTSTOP:
    return std::make_unique<EEnvironmentStop>();
  case EET_STARTATTACK:
    return std::make_unique<EStartAttack>();
  case EET_STOPATTACK:
    return std::make_unique<EStopAttack>();
  case EET_STOPBLINDNESS:
    return std::make_unique<EStopBlindness>();
  case EET_STOPDEAFNESS:
    return std::make_unique<EStopDeafness>();
  case EET_TELEPORTMOVINGBRUSH:
    // Only a single target can be teleported.
    if (bTeleportAllowed) return std::make_unique<ETeleportMovingBrush>();
    return nullptr;
  default:
    return nullptr;
  }
}

} // namespace

void SendToTarget(CEntity *penSendEvent, EventEType eetEventType, CEntity *penCaused) {
  if (penSendEvent == nullptr) return;
  std::unique_ptr<CEntityEvent> pee = EventForType(eetEventType, penCaused, true);
  if (pee != nullptr) penSendEvent->SendEvent(*pee);
}

void SendInRange(CEntity *penSource, EventEType eetEventType, const FLOATaabbox3D &boxRange) {
  // No cause is passed, so start and trigger events sent to a range arrive with a null penCauser.
  std::unique_ptr<CEntityEvent> pee = EventForType(eetEventType, nullptr, false);
  if (pee != nullptr) penSource->SendEventInRange(*pee, boxRange);
}

void SetBoolFromBoolEType(BOOL &bSet, BoolEType bet) {
  // Any value other than true or false leaves bSet as the caller had it.
  switch (bet) {
  case BET_TRUE:
    bSet = TRUE;
    break;
  case BET_FALSE:
    bSet = FALSE;
    break;
  default:
    break;
  }
}

CEntity *FixupCausedToPlayer(CEntity *penThis, CEntity *penCaused, BOOL bWarning) {
  // A cause that is already a player is returned before any warning or search.
  if (penCaused != nullptr && CEntity::IsOfClass(penCaused, CLASSNAME_PLAYER)) return penCaused;

  // Read through the shell: the variable belongs to the player's class hook.
  if (bWarning && (_pShell->GetINDEX("ent_bReportBrokenChains") != 0 || GetSP()->sp_bEditorTest)) {
    CPrintF(Translate("ETRSWARNING: Triggering chain broken, entity: %s-%s(%s)\n").c_str(),
            penThis->GetName().c_str(), penThis->GetDescription().c_str(),
            penThis->GetClassFileName().c_str());
  }

  const INDEX ctPlayers = penThis->GetMaxPlayers();
  if (ctPlayers == 0) return nullptr;

  const FLOAT3D &vThis = penThis->GetPlacement().pl_PositionVector;
  // Close to the largest float, so the first player found at any ordinary distance replaces it.
  // Distances of 12, 7 and 7 in slots 0 to 2 pick slot 1.
  FLOAT fBestDistance = 3e38f;
  CEntity *penBest = nullptr;
  for (INDEX iPlayer = 0; iPlayer < ctPlayers; iPlayer++) {
    CEntity *penPlayer = penThis->GetPlayerEntity(iPlayer);
    // Slots can be empty; when all of them are, the result stays null, so callers must expect a
    // null even after the fix-up.
    if (penPlayer == nullptr) continue;
    const FLOAT fDistance = (penPlayer->GetPlacement().pl_PositionVector - vThis).Length();
    // Strictly nearer: a tie keeps the lower slot.
    if (fDistance < fBestDistance) {
      fBestDistance = fDistance;
      penBest = penPlayer;
    }
  }
  return penBest;
}
