/*
 * Gives the shared doubles their start-up, event handling and class records. Each Main turns its
 * entity into a model, brush or void and sets the flags or health it needs. Event and damage
 * overrides note what arrived in public members, then hand it to the base class, so a test can
 * read the tally while normal handling still runs.
 */
#include "Support/TestDoubles.h"
#include "Support/DoubleRecord.h"

BOOL CWaitingEnemy::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ESound) m_ctSounds++;
  return CEnemyBase::HandleEvent(ee);
}

BOOL CWaitingEnemy::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EVoid) return FALSE;
  InitAsModel();
  if (m_bBoxSet) en_aboxCollision = {m_boxBody};
  SetFlags(GetFlags() | ENF_ALIVE);
  // The test's values take effect only if they are set before Initialize, because this runs once,
  // on the starting event.
  if (m_fStartMaxHealth > 0.0f) m_fMaxHealth = m_fStartMaxHealth;
  if (m_fStartHealth > 0.0f) SetHealth(m_fStartHealth);
  return TRUE;
}

VX_TEST_DOUBLE_RECORD(CWaitingEnemy, CEnemyBase_DLLClass, "Waiting Enemy", TCI_WAITING_ENEMY);

VX_TEST_DOUBLE_RECORD(CSlotPlayer, CPlayerEntity_DLLClass, "Slot Player", TCI_SLOT_PLAYER);

EntityInfo CArenaPlayer::eiBody = {EIBT_FLESH, 80.0f, {0.0f, 1.7f, 0.0f}, {0.0f, 1.0f, 0.0f}};

BOOL CArenaPlayer::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EReceiveScore) m_iScore += static_cast<const EReceiveScore &>(ee).iPoints;
  if (ee.ee_slEvent == EVENTCODE_EKilledEnemy) m_ctKills++;
  if (ee.ee_slEvent == EVENTCODE_EComputerMessage)
    m_afnmMessages.push_back(static_cast<const EComputerMessage &>(ee).fnmMessage);
  return CPlayerEntity::HandleEvent(ee);
}

void CArenaPlayer::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamage,
                                 const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // Recorded before the base class acts, so this is the amount passed in, whatever the base makes
  // of it.
  m_afDamage.push_back(fDamage);
  m_admtDamage.push_back(dmtType);
  CPlayerEntity::ReceiveDamage(penInflictor, dmtType, fDamage, vHitPoint, vDirection);
}

FLOAT CArenaPlayer::TotalDamage(DamageType dmt) const {
  FLOAT f = 0.0f;
  for (size_t i = 0; i < m_afDamage.size(); i++)
    f += m_admtDamage[i] == dmt ? m_afDamage[i] : 0.0f;
  return f;
}

BOOL CArenaPlayer::Main(const CEntityEvent &) {
  InitAsModel();
  en_aboxCollision = {StandingBodyBox()};
  SetCollisionFlags(ECF_PLAYER_BODY);
  SetFlags(GetFlags() | ENF_ALIVE);
  SetHealth(100000.0f);
  return TRUE;
}

BOOL CArenaGeometry::Main(const CEntityEvent &) {
  InitAsBrush();
  // Sets bit 0 and bits 10 to 19, which is 0xFFC01.
  SetCollisionFlags(0x1UL | (0x3FFUL << 10));
  return TRUE;
}

BOOL CArenaInflictor::Main(const CEntityEvent &) {
  InitAsVoid();
  return TRUE;
}

VX_TEST_DOUBLE_RECORD(CArenaPlayer, CPlayerEntity_DLLClass, "Player", TCI_ARENA_PLAYER);

VX_TEST_DOUBLE_RECORD(CArenaGeometry, CEntity_DLLClass, "Arena Geometry", TCI_ARENA_GEOMETRY);

VX_TEST_DOUBLE_RECORD(CArenaInflictor, CRationalEntity_DLLClass, "Arena Inflictor", TCI_ARENA_INFLICTOR);
