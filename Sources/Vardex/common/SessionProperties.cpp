#include "common/SessionProperties.h"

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
