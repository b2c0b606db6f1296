#include "Support/TestDoubles.h"

#include "common/ClassNames.h"

BOOL CWaitingEnemy::Main(const CEntityEvent &) {
  InitAsVoid();
  SetFlags(GetFlags() | ENF_ALIVE);
  return TRUE;
}

VX_NO_PROPERTIES(CWaitingEnemy);
VX_NO_COMPONENTS(CWaitingEnemy);
VX_STATES(CWaitingEnemy){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CWaitingEnemy, 0, 0, CEnemyBase_DLLClass, "Waiting Enemy", "", TCI_WAITING_ENEMY);

VX_NO_PROPERTIES(CWaitingFinalBoss);
VX_NO_COMPONENTS(CWaitingFinalBoss);
VX_STATES(CWaitingFinalBoss){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CWaitingFinalBoss, 0, 0, CWaitingEnemy_DLLClass, CLASSNAME_DEVIL, "",
                      TCI_WAITING_FINAL_BOSS);

VX_NO_PROPERTIES(CSlotPlayer);
VX_NO_COMPONENTS(CSlotPlayer);
VX_STATES(CSlotPlayer){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CSlotPlayer, 0, 0, CPlayerEntity_DLLClass, "Slot Player", "", TCI_SLOT_PLAYER);
