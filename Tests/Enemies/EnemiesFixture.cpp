/*
 * Builds the small worlds the enemy tests run in, and the feller entity that strikes chosen
 * entities after a wait. The fixtures stack up: the base one resets the session around each test,
 * the next registers the doubles by class file, and the last adds the feller, a floor and a skill
 * setting. Each set-up runs its base first. The feller is steered through statics, which a test
 * sets before it makes its world.
 */
#include "EnemiesFixture.h"

#include "common/SessionProperties.h"

#include <cstddef>
#include <string>

namespace EnemiesTestClasses {

TIME CEnemiesFeller::s_tmWait = 3.0f;
bool (*CEnemiesFeller::s_pChoose)(const CEntity *pen) = nullptr;
FLOAT CEnemiesFeller::s_fBlast = 10000.0f;

// The timer is set here but answered in Wait: the jump swaps state 1 for StateWait and hands it
// EBegin first.
BOOL CEnemiesFeller::Main(const CEntityEvent &) {
  InitAsVoid();
  SetTimerAfter(s_tmWait);
  Jump(1, StateWait, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemiesFeller::Wait(const CEntityEvent &ee) {
  // Only the timer goes on to the blasts; EBegin returns TRUE with nothing done, and other events
  // return FALSE.
  if (ee.ee_slEvent != EVENTCODE_ETimer) return ee.ee_slEvent == EVENTCODE_EBegin;
  // Chosen first: what the blasts spawn joins the world.
  std::vector<CEntity *> apenChosen;
  // With no choice function set, nothing is chosen and the blast loop has nothing to do.
  for (CEntity *pen : GetWorld()->wo_apenEntities)
    if (!pen->IsDestroyed() && s_pChoose != nullptr && s_pChoose(pen)) apenChosen.push_back(pen);
  for (CEntity *pen : apenChosen)
    InflictDirectDamage(pen, this, DMT_EXPLOSION, s_fBlast, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
  return TRUE;
}

// The wait, choice and blast are statics, not properties, so a feller loaded from a saved world
// uses whatever the test has set at that moment.
VX_NO_PROPERTIES(CEnemiesFeller);
VX_NO_COMPONENTS(CEnemiesFeller);
VX_STATES(CEnemiesFeller){VX_STATE(1, -1, Main), VX_STATE(CEnemiesFeller::StateWait, -1, Wait)};
VX_CLASS_RECORD_PLAIN(CEnemiesFeller, 0, 0, CRationalEntity_DLLClass, "Enemies Feller", "",
                      TCI_ENEMIES_FELLER);

// Both ends count, so equal bounds ask for a single state; an empty stack gives false.
bool InStateRange(const CEntity *pen, SLONG slFirst, SLONG slLast) {
  for (INDEX i = 0; i < pen->GetStateCount(); i++)
    if (pen->GetStateAt(i) >= slFirst && pen->GetStateAt(i) <= slLast) return true;
  return false;
}

// The floor box is one unit thick with its top at y = 0: an fHalf of 60 covers -60 to 60 in x and
// z.
void MakeFloorAndPlayer(CWorld &woMake, FLOAT fHalf, const FLOAT3D &vPlayer) {
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-fHalf, -1, -fHalf), FLOAT3D(fHalf, 0, fHalf))),
                  penFloor);
  CEntity *penPlayer = woMake.CreateEntity_t(CPlacement3D(vPlayer, ANGLE3D(0, 0, 0)), &CArenaPlayer_DLLClass);
  penPlayer->Initialize();
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
}

void EnemiesTest::SetUp() {
  LibraryTest::SetUp();
  _pNetwork->ResetSession();
}

void EnemiesTest::TearDown() {
  wo.Clear();
  _pNetwork->ResetSession();
}

void EnemiesTest::NewSolid(const FLOATaabbox3D &box) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(box), pen);
}

void EnemiesTest::NewFloor() {
  NewSolid(FLOATaabbox3D(FLOAT3D(-100.0f, -1.0f, -100.0f), FLOAT3D(100.0f, 0.0f, 100.0f)));
}

CArenaPlayer *EnemiesTest::NewPlayer(INDEX iSlot, const FLOAT3D &vPos, const ANGLE3D &aAngles) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, aAngles), &CArenaPlayer_DLLClass);
  pen->Initialize();
  wo.SetPlayerEntity(iSlot, static_cast<CPlayerEntity *>(pen));
  return static_cast<CArenaPlayer *>(pen);
}

CArenaInflictor *EnemiesTest::NewInflictor(const FLOAT3D &vPos) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CArenaInflictor_DLLClass);
  pen->Initialize();
  return static_cast<CArenaInflictor *>(pen);
}

// Matches the end of the name, case included. The size check comes first because the unsigned
// subtraction would wrap for a name shorter than strEnd. The pointers refer to records, not
// copies, so use them before ClearRecords.
std::vector<const CSoundRecord *> EnemiesTest::PlaysOf(const char *strEnd) {
  std::vector<const CSoundRecord *> apsr;
  const std::string strWant = strEnd;
  for (const CSoundRecord &sr : _pSound->GetRecords()) {
    const std::string &str = sr.sr_fnmSound.str_String;
    if (sr.sr_eAction == CSoundRecord::SRA_PLAY && str.size() >= strWant.size() &&
        str.compare(str.size() - strWant.size(), strWant.size(), strWant) == 0)
      apsr.push_back(&sr);
  }
  return apsr;
}

void EnemiesByFileTest::SetUp() {
  EnemiesTest::SetUp();
  _pClassRegistry->RegisterClass(PlayerClass, &CArenaPlayer_DLLClass);
  _pClassRegistry->RegisterClass(GeometryClass, &CArenaGeometry_DLLClass);
}

// The base clears the world first, so its entities go while their classes are still registered.
void EnemiesByFileTest::TearDown() {
  EnemiesTest::TearDown();
  _pClassRegistry->UnregisterClass(PlayerClass);
  _pClassRegistry->UnregisterClass(GeometryClass);
}

void EnemiesSavedTest::SetUp() {
  EnemiesByFileTest::SetUp();
  _pClassRegistry->RegisterClass(FellerClass, &CEnemiesFeller_DLLClass);
  // Cleared here so that PlaysOf reports only sounds from this test.
  _pSound->ClearRecords();
  NewFloor();
}

void EnemiesSavedTest::TearDown() {
  SetSkill(0);
  EnemiesByFileTest::TearDown();
  _pClassRegistry->UnregisterClass(FellerClass);
  // The choice outlives the test as a static; reset, it cannot pick entities in a later one.
  CEnemiesFeller::s_pChoose = nullptr;
}

void EnemiesSavedTest::SetSkill(INDEX iSkill) {
  _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_iSkill), iSkill);
}

} // namespace EnemiesTestClasses
