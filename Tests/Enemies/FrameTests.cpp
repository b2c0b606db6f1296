// The frame the regular enemies share: the set-up record applied by the enemy base, the steps of Main around
// it, the component numbering, the kill texts and the message names. A double built on the frame alone shows
// the record's rules; the headman's tests show them on a real class.
#include "EnemiesFixture.h"
#include "Support/DoubleRecord.h"
#include "enemies/RegularEnemy.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Models/ModelObject.h>

namespace EnemiesTestClasses {

// An enemy whose Main is the frame's recipe with the record the test chooses.
class CFrameEnemy : public CEnemyBase {
public:
  EnemySetup m_es;
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    SetUpEnemy(m_es);
    StretchEnemyModel(*this, 1.25f);
    SetEnemySoundParameters(m_soSound);
    EnterMainLoop(*this);
    return TRUE;
  }
};
VX_TEST_DOUBLE_RECORD(CFrameEnemy, CEnemyBase_DLLClass, "Frame Enemy", TCI_FRAME_ENEMY);

} // namespace EnemiesTestClasses

namespace {

using namespace EnemiesTestClasses;

const char *const _strFrameClass = "Classes\\FrameEnemy.ecl";

class FrameTest : public EnemiesTest {
protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    _pClassRegistry->RegisterClass(_strFrameClass, &CFrameEnemy_DLLClass);
  }
  void TearDown() override {
    EnemiesTest::TearDown();
    _pClassRegistry->UnregisterClass(_strFrameClass);
  }
  CFrameEnemy *NewFrame(const EnemySetup &es, BOOL bTemplate = FALSE, FLOAT fStepHeight = -1.0f) {
    return NewOf<CFrameEnemy>(_strFrameClass, FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), [&](CFrameEnemy &en) {
      en.m_es = es;
      en.m_bTemplate = bTemplate;
      en.m_fStepHeight = fStepHeight;
    });
  }
};

const EnemySetup _esFull = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fHealth = 19.5f,
    .es_fDensity = 1100.0f,
    .es_tmMaxHoldBreath = 15.0f,
    .es_sptBlood = SPT_BONES,
    .es_dWalkSpeed = {2.5f},
    .es_dWalkRotateSpeed = {45.0f},
    .es_dAttackRunSpeed = {6.0f},
    .es_dAttackRotateSpeed = {245.0f},
    .es_dCloseRunSpeed = {7.0f},
    .es_dCloseRotateSpeed = {300.0f},
    .es_fAttackDistance = 45.0f,
    .es_fCloseDistance = 3.0f,
    .es_fStopDistance = 20.0f,
    .es_fAttackFireTime = 2.5f,
    .es_fCloseFireTime = 1.5f,
    .es_fWatchRange = 150.0f,
    .es_fLockOnTime = 0.5f,
    .es_fBlowUpLimit = 65.0f,
    .es_ctDebris = 6,
    .es_fDebrisSize = 1.5f,
    .es_bStoneDebris = TRUE,
    .es_fWoundThreshold = 20.0f,
    .es_fScore = 500.0f,
    .es_bBoss = TRUE,
    .es_fStepHeightUnset = 4.0f,
};

// Every field the record names lands in its framework field, with the body's collision and the alive flag.
TEST_F(FrameTest, RecordFillsTheFieldsItNames) {
  CFrameEnemy *pen = NewFrame(_esFull);
  EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000287UL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0x37C02UL);
  EXPECT_NE(pen->GetFlags() & ENF_ALIVE, 0UL);
  struct Case {
    const char *strField;
    FLOAT fGot, fWant;
  } const acCases[] = {
      {"health", pen->GetHealth(), 19.5f},
      {"maximal health", pen->m_fMaxHealth, 19.5f},
      {"density", pen->en_fDensity, 1100.0f},
      {"breath", pen->en_tmMaxHoldBreath, 15.0f},
      {"blood", (FLOAT)pen->m_sptType, (FLOAT)SPT_BONES},
      {"walk speed", pen->m_fWalkSpeed, 2.5f},
      {"walk rotation", pen->m_aWalkRotateSpeed, 45.0f},
      {"attack run speed", pen->m_fAttackRunSpeed, 6.0f},
      {"attack rotation", pen->m_aAttackRotateSpeed, 245.0f},
      {"close run speed", pen->m_fCloseRunSpeed, 7.0f},
      {"close rotation", pen->m_aCloseRotateSpeed, 300.0f},
      {"attack distance", pen->m_fAttackDistance, 45.0f},
      {"close distance", pen->m_fCloseDistance, 3.0f},
      {"stop distance", pen->m_fStopDistance, 20.0f},
      {"attack fire time", pen->m_fAttackFireTime, 2.5f},
      {"close fire time", pen->m_fCloseFireTime, 1.5f},
      {"watch range", pen->m_fIgnoreRange, 150.0f},
      {"lock-on time", pen->m_fLockOnEnemyTime, 0.5f},
      {"blow-up limit", pen->m_fBlowUpAmount, 65.0f},
      {"debris count", (FLOAT)pen->m_iBodyParts, 6.0f},
      {"debris size", pen->m_fBlowUpStretch, 1.5f},
      {"stone debris", (FLOAT)pen->m_bStoneDebris, 1.0f},
      {"wound threshold", pen->m_fDamageWounded, 20.0f},
      {"score", pen->m_iScore, 500.0f},
      {"boss", (FLOAT)pen->m_bBoss, 1.0f},
      {"step height", pen->m_fStepHeight, 4.0f},
  };
  for (const Case &c : acCases)
    EXPECT_FLOAT_EQ(c.fGot, c.fWant) << c.strField;
}

// A record that names only some fields leaves the rest as the framework's defaults had them, so a class may
// apply a record shared by its kinds and then one per kind.
TEST_F(FrameTest, FieldsTheRecordLeavesOutKeepWhatTheEnemyHad) {
  CFrameEnemy *pen = NewFrame({.es_fHealth = 10.0f, .es_dAttackRunSpeed = {8.0f}});
  EXPECT_FLOAT_EQ(pen->GetHealth(), 10.0f);
  EXPECT_FLOAT_EQ(pen->m_fAttackRunSpeed, 8.0f);
  EXPECT_FLOAT_EQ(pen->m_fWalkSpeed, 1.0f);
  EXPECT_FLOAT_EQ(pen->m_fAttackDistance, 50.0f);
  EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 10.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, -100000.0f);
  EXPECT_FLOAT_EQ(pen->m_fBlowUpStretch, 2.0f);
  EXPECT_EQ(pen->m_sptType, SPT_BLOOD);
}

// Drawn speeds come from each entity's own draws, in the record's order; fixed ones draw nothing, so that
// adding a fixed speed does not change the drawn ones of the entities made after it.
TEST_F(FrameTest, DrawnSpeedsDifferPerEntityAndFixedOnesDrawNothing) {
  const EnemySetup esDrawn = {.es_dWalkSpeed = {1.5f, 1.0f}, .es_dAttackRunSpeed = {5.0f, 2.0f}};
  CFrameEnemy *pen1 = NewFrame(esDrawn);
  CFrameEnemy *pen2 = NewFrame(esDrawn);
  EXPECT_NE(pen1->m_fWalkSpeed, pen2->m_fWalkSpeed);
  EXPECT_NE(pen1->m_fAttackRunSpeed, pen2->m_fAttackRunSpeed);
  for (CFrameEnemy *pen : {pen1, pen2}) {
    EXPECT_GE(pen->m_fWalkSpeed, 1.5f);
    EXPECT_LT(pen->m_fWalkSpeed, 2.5f);
    EXPECT_GE(pen->m_fAttackRunSpeed, 5.0f);
    EXPECT_LT(pen->m_fAttackRunSpeed, 7.0f);
  }
  // The same two entities again after one with fixed speeds only: the same draws.
  auto speedsOfSecond = [&](bool bFixedBetween) {
    wo.Clear();
    wo.SetSeed(7);
    NewFrame(esDrawn);
    if (bFixedBetween) NewFrame({.es_dWalkSpeed = {3.0f}, .es_dCloseRunSpeed = {4.0f}});
    const CFrameEnemy *pen = NewFrame(esDrawn);
    return std::pair(pen->m_fWalkSpeed, pen->m_fAttackRunSpeed);
  };
  EXPECT_EQ(speedsOfSecond(true), speedsOfSecond(false));
}

// A template is set up by its Main and then does nothing: no watcher, nothing on its stack.
TEST_F(FrameTest, TemplateSetsUpAndStops) {
  NewFloor();
  NewPlayer(0, FLOAT3D(0, 0, -10));
  CFrameEnemy *pen = NewFrame(_esFull, TRUE);
  Run(2.0f);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 19.5f);
  EXPECT_FLOAT_EQ(pen->m_fAttackDistance, 45.0f);
  EXPECT_EQ(pen->m_penWatcher, nullptr);
  EXPECT_EQ(pen->m_penEnemy, nullptr);
  EXPECT_EQ(pen->GetStateCount(), 0);
  EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(1), 1.25f);
}

// "Step height" left at -1: the record's value where it gives one, else the framework's 2; a designer's
// value stays.
TEST_F(FrameTest, StepHeightLeftUnsetTakesTheRecordsOrTheFrameworks) {
  struct Case {
    std::optional<FLOAT> fRecord;
    FLOAT fDesigner;
    FLOAT fWant;
  } const acCases[] = {{4.0f, -1.0f, 4.0f}, {4.0f, 3.0f, 3.0f}, {std::nullopt, -1.0f, 2.0f}};
  for (const Case &c : acCases) {
    CFrameEnemy *pen = NewFrame({.es_fStepHeightUnset = c.fRecord}, FALSE, c.fDesigner);
    Run(0.2f);
    EXPECT_FLOAT_EQ(pen->m_fStepHeight, c.fWant) << c.fDesigner;
  }
}

// Both forms put the player's name where the text has it, inserted as it is, even with format characters in
// it; an empty text stays empty.
TEST_F(FrameTest, KillTextsInBothFormsNameThePlayerAsItIs) {
  struct Case {
    const char *strText;
    const char *strPlayer;
    const char *strWant;
  } const acCases[] = {
      {"ETRS%s was killed by a Dezir", "Scout", "Scout was killed by a Dezir"},
      {"ETRSA Demon executed %s", "Scout", "A Demon executed Scout"},
      {"ETRSA Demon executed %s", "100%s %d", "A Demon executed 100%s %d"},
      {"", "Scout", ""},
  };
  for (const Case &c : acCases)
    EXPECT_EQ(EnemyKillText(c.strText, c.strPlayer), CTString(c.strWant)) << c.strText;
}

TEST_F(FrameTest, ComponentNumbersAndMessageNamesFollowTheHabit) {
  EXPECT_EQ(EnemyComponents::Id(303, 1), 0x12F01UL);
  EXPECT_EQ(EnemyComponents::Model(303, 0), 0x12F0AUL);
  EXPECT_EQ(EnemyComponents::Sound(303, 8), 0x12F3AUL);
  EXPECT_EQ(EnemyMessageFile(EMF_DATA, "Bomber"), CTFileName("Data\\Messages\\Enemies\\Bomber.txt"));
  EXPECT_EQ(EnemyMessageFile(EMF_DATA_ZT, "Guffy"), CTFileName("DataZT\\Messages\\Enemies\\Guffy.txt"));
}

} // namespace
