#include "common/SessionProperties.h"

#include "presentation/BackgroundViewer.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

static_assert(sizeof(CSessionProperties) <= (size_t)CNetworkLibrary::SessionPropertiesSize);

const CSessionProperties *GetSP() {
  return static_cast<const CSessionProperties *>(_pNetwork->GetSessionProperties());
}

// The record is the game's and handed out read-only; these two writes are the library's part of the deal.
static CSessionProperties &WritableSP() {
  return *const_cast<CSessionProperties *>(GetSP());
}

BOOL SpendRespawnCredit() {
  CSessionProperties &sp = WritableSP();
  if (sp.sp_iCredits == -1) return TRUE;
  if (sp.sp_iCreditsRemaining <= 0) return FALSE;
  sp.sp_iCreditsRemaining--;
  return TRUE;
}

void MarkLevelVisited(INDEX iLevel) {
  if (iLevel <= 0) return;
  WritableSP().sp_ulVisitedLevels |= (ULONG)1 << ((iLevel - 1) % 32);
}

CWorldSettingsController *GetWSC(CEntity *pen) {
  if (pen == nullptr || pen->GetWorld() == nullptr) return nullptr;
  // A saved game names the world's viewer by id, so the class is checked before the viewer is read.
  CEntity *penWorldViewer = pen->GetWorld()->GetBackgroundViewer();
  if (!CEntity::IsDerivedFromClass(penWorldViewer, "Background Viewer")) return nullptr;
  CBackgroundViewer *penViewer = static_cast<CBackgroundViewer *>(penWorldViewer);
  // A world file may name any entity there; only a controller is taken for one.
  CEntity *penController = penViewer->m_penWorldSettingsController.get();
  if (!CEntity::IsDerivedFromClass(penController, "WorldSettingsController")) return nullptr;
  return static_cast<CWorldSettingsController *>(penController);
}
