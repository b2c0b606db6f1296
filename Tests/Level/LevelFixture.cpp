/*
 * Supplies small test worlds whose entities record the events and damage that reach them. A test
 * places bodies, sends an event or runs the clock, and then reads the record of the entity it asks
 * about. The monster's and the receiver's handlers keep the event and answer TRUE without calling
 * a base class handler. The world is cleared after each test, and the session is reset both before
 * and after it.
 */
#include "LevelFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/PlayerArena.h"
#include "Support/TestClassIds.h"

#include <Engine/Entities/ClassRegistry.h>

namespace LevelTestClasses {

// The event code decides the cast, so a code paired with another event type would read the wrong
// fields. A code without a case is still kept, with a null cause, 0 points and no text.
void CRecord::Keep(const CEntityEvent &ee) {
  Received re{ee.ee_slEvent, nullptr, 0, ""};
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStart:
    re.re_penCause = static_cast<const EStart &>(ee).penCauser.get();
    break;
  case EVENTCODE_ETrigger:
    re.re_penCause = static_cast<const ETrigger &>(ee).penCauser.get();
    break;
  case EVENTCODE_EReceiveScore:
    re.re_iPoints = static_cast<const EReceiveScore &>(ee).iPoints;
    break;
  case EVENTCODE_ECenterMessage:
    re.re_strText = static_cast<const ECenterMessage &>(ee).strMessage.c_str();
    break;
  case EVENTCODE_EPass:
    re.re_penCause = static_cast<const EPass &>(ee).penOther.get();
    break;
  default:
    break;
  }
  rec_aReceived.push_back(re);
}

INDEX CRecord::Count(SLONG slEvent) const {
  INDEX ct = 0;
  for (const Received &re : rec_aReceived)
    ct += re.re_slEvent == slEvent;
  return ct;
}

// Searches from the newest entry back; null means that no such event came. The pointer goes into
// the vector, so the next Keep may leave it dangling.
const Received *CRecord::Last(SLONG slEvent) const {
  for (auto it = rec_aReceived.rbegin(); it != rec_aReceived.rend(); ++it) {
    if (it->re_slEvent == slEvent) return &*it;
  }
  return nullptr;
}

BOOL CLevelMonster::HandleEvent(const CEntityEvent &ee) {
  m_rec.Keep(ee);
  return TRUE;
}

void CLevelMonster::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamage, const FLOAT3D &,
                                  const FLOAT3D &) {
  // The hit is written down with the world's time and health is left alone, so the body outlasts
  // however many hits a test gives it.
  m_rec.rec_aDamage.push_back({penInflictor, dmtType, fDamage, GetWorld()->CurrentTime()});
}

BOOL CLevelReceiver::HandleEvent(const CEntityEvent &ee) {
  m_rec.Keep(ee);
  return TRUE;
}

VX_TEST_DOUBLE_RECORD(CLevelMonster, CMovableModelEntity_DLLClass, "Level Monster", TCI_LEVEL_MONSTER);

VX_TEST_DOUBLE_RECORD(CLevelReceiver, CEntity_DLLClass, "Level Receiver", TCI_LEVEL_RECEIVER);

} // namespace LevelTestClasses

using namespace LevelTestClasses;

void LevelTest::SetUp() {
  LibraryTest::SetUp();
  _pNetwork->ResetSession();
}

void LevelTest::TearDown() {
  wo.Clear();
  _pNetwork->ResetSession();
}

namespace {

template <class Body> Body *NewBody(CWorld &wo, CDLLEntityClass &dec, const FLOAT3D &vPos, ULONG ulFlags) {
  Body *pen = static_cast<Body *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &dec));
  pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
  pen->SetCollisionFlags(ulFlags);
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
  pen->InitAsVoid();
  // StartAll in the moving brush tests initializes only entities of type RT_NONE, so this keeps it
  // from starting the body.
  pen->en_RenderType = RT_MODEL;
  return pen;
}

} // namespace

CPlayer *LevelTest::NewPlayer(INDEX iSlot, const FLOAT3D &vPos) {
  CPlayer *pen = JoinPlayerAt(wo, iSlot, vPos);
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value; the caller
  // still gets the null pointer.
  EXPECT_NE(pen, nullptr) << "the player cannot join slot " << iSlot;
  return pen;
}

CLevelMonster *LevelTest::NewMonster(const FLOAT3D &vPos) {
  return NewBody<CLevelMonster>(wo, CLevelMonster_DLLClass, vPos, ulMonsterFlags);
}

CLevelReceiver *LevelTest::NewReceiver(const FLOAT3D &vPos) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CLevelReceiver_DLLClass);
  pen->Initialize();
  return static_cast<CLevelReceiver *>(pen);
}

void LevelTest::Floor() {
  // The level's geometry belongs to its world base.
  CEntity *penBase = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldBase.ecl"));
  penBase->Initialize();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50))), penBase);
}

void LevelTest::Send(CEntity *pen, const CEntityEvent &ee) {
  pen->SendEvent(ee);
  wo.HandleSentEvents();
}

void LevelTest::RunTo(TIME tm) {
  wo.RunUntil(tm);
}
