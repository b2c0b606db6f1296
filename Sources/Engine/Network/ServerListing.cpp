// What a game server reports about its players: the engine asks each player entity for its own fields.
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

void CPlayerEntity::GetGameServerPlayerInfo(INDEX, CTString &) {}

CTString CNetworkLibrary::GetGameServerPlayersInfo() const {
  CTString strInfo;
  if (ga_pwoWorld == nullptr) return strInfo;
  for (INDEX iSlot = 0; iSlot < ga_pwoWorld->GetMaxPlayers(); iSlot++) {
    if (CPlayerEntity *pen = ga_pwoWorld->GetPlayerEntity(iSlot))
      pen->GetGameServerPlayerInfo(iSlot, strInfo);
  }
  return strInfo;
}
