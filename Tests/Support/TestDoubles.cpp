#include "Support/TestDoubles.h"

BOOL CWaitingEnemy::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ESound) m_ctSounds++;
  return CEnemyBase::HandleEvent(ee);
}

BOOL CWaitingEnemy::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EVoid) return FALSE;
  InitAsModel();
  if (m_bBoxSet) en_aboxCollision = {m_boxBody};
  SetFlags(GetFlags() | ENF_ALIVE);
  if (m_fStartMaxHealth > 0.0f) m_fMaxHealth = m_fStartMaxHealth;
  if (m_fStartHealth > 0.0f) SetHealth(m_fStartHealth);
  return TRUE;
}

VX_NO_PROPERTIES(CWaitingEnemy);
VX_NO_COMPONENTS(CWaitingEnemy);
VX_STATES(CWaitingEnemy){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CWaitingEnemy, 0, 0, CEnemyBase_DLLClass, "Waiting Enemy", "", TCI_WAITING_ENEMY);

VX_NO_PROPERTIES(CSlotPlayer);
VX_NO_COMPONENTS(CSlotPlayer);
VX_STATES(CSlotPlayer){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CSlotPlayer, 0, 0, CPlayerEntity_DLLClass, "Slot Player", "", TCI_SLOT_PLAYER);
