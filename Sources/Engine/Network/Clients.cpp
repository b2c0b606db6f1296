/*
 * Puts players into a world's slots, takes them out and changes their character. ConnectPlayer_t
 * refuses a negative or occupied slot before it creates anything, then fills the new entity,
 * enters it in the slot and starts it last. The other two functions look the player up by slot, do
 * nothing if the slot is empty, call the entity's own method and have the world handle sent events
 * before they return.
 */
#include <Engine/Base/Console.h>
#include <Engine/Network/Clients.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

const char *const PlayerClassFile = "Classes\\Player.ecl";

void CPlayerEntity::Disconnect() {}

void CPlayerEntity::CharacterChanged(const CPlayerCharacter &pcNew) {
  en_pcCharacter = pcNew;
}

CPlayerEntity *ConnectPlayer_t(CWorld &wo, const CClientJoin &cj) {
  if (cj.cj_iSlot < 0) ThrowF_t("Player slot %d does not exist", cj.cj_iSlot);
  if (wo.GetPlayerEntity(cj.cj_iSlot) != nullptr) ThrowF_t("Player slot %d is taken", cj.cj_iSlot);
  CEntity *pen = wo.CreateEntity_t(cj.cj_plStart, CTFileName(PlayerClassFile));
  CPlayerEntity *penPlayer = dynamic_cast<CPlayerEntity *>(pen);
  if (penPlayer == nullptr) {
    // The class name is copied before Destroy, because the message is built after the entity has
    // been given up.
    const CTString strClass = pen->GetClass()->dec_strName;
    pen->Destroy();
    ThrowF_t("Class '%s' of '%s' is no player class", strClass.c_str(), PlayerClassFile);
  }
  penPlayer->en_pcCharacter = cj.cj_pcCharacter;
  if (!cj.cj_fnmBodyModel.IsEmpty()) penPlayer->SetModel(cj.cj_fnmBodyModel);
  wo.SetPlayerEntity(cj.cj_iSlot, penPlayer);
  // The slot starts from a default action, not from input an earlier player may have left there.
  wo.SetPlayerAction(cj.cj_iSlot, CPlayerAction());
  _pNetwork->SetSlotLocal(cj.cj_iSlot, TRUE);
  CPrintF("Player '%s' joined in slot %d\n", cj.cj_pcCharacter.pc_strName.c_str(), cj.cj_iSlot);
  // The player's Main reads no initialisation event.
  penPlayer->Initialize(EVoid());
  return penPlayer;
}

void DisconnectPlayer(CWorld &wo, INDEX iSlot) {
  CPlayerEntity *pen = wo.GetPlayerEntity(iSlot);
  if (pen == nullptr) return;
  CEntityPointer penKeep(pen);
  CPrintF("Player '%s' left slot %d\n", pen->en_pcCharacter.pc_strName.c_str(), iSlot);
  wo.SetPlayerAction(iSlot, CPlayerAction());
  pen->Disconnect();
  wo.HandleSentEvents();
}

void ChangePlayerCharacter(CWorld &wo, INDEX iSlot, const CPlayerCharacter &pcNew) {
  CPlayerEntity *pen = wo.GetPlayerEntity(iSlot);
  if (pen == nullptr) return;
  pen->CharacterChanged(pcNew);
  wo.HandleSentEvents();
}
