#pragma once
// Small worlds for the enemy framework: bodies of the player class in slots, a plain enemy, a test enemy that
// replaces base states, and walls.
#include "Support/PlayerClassBody.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/Watcher.h"
#include "player/Player.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

#include <vector>

namespace EnemyTestClasses {

// A body of the library's player class with a box around its position, for the enemies to take for a
// player (a score goes to the nearest player of the class).
class CEnemyTestPlayer : public CPlayerClassBody {
public:
  CEnemyTestPlayer() { m_boxBody = FLOATaabbox3D(FLOAT3D(-0.5f, -1.0f, -0.5f), FLOAT3D(0.5f, 1.0f, 0.5f)); }
};

// Something in the way: a body of no class the enemy cares for.
class CEnemyTestBlocker : public CRationalEntity {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-1.0f, -2.0f, -1.0f), FLOAT3D(1.0f, 2.0f, 1.0f))};
    return TRUE;
  }
};

// Records every event the enemy gets, and which of its replacements ran.
class CTestEnemy : public CEnemyBase {
public:
  static constexpr SLONG StateTestFire = TestStateId(TCI_TEST_ENEMY, 1);
  static constexpr SLONG StateTestHit = TestStateId(TCI_TEST_ENEMY, 2);
  static constexpr SLONG StateTestBeIdle = TestStateId(TCI_TEST_ENEMY, 3);
  static constexpr SLONG StateTestMain_01 = TestStateId(TCI_TEST_ENEMY, 4);
  std::vector<SLONG> m_aslEvents;
  std::vector<CTString> m_astrRan;
  FLOAT m_fCrushHealth = 0.0f;
  // The state that EDeactivate calls.
  SLONG m_slStateToCall = StateMoveToDestination;

  FLOAT GetCrushHealth() override { return m_fCrushHealth; }

  BOOL HandleEvent(const CEntityEvent &ee) override {
    m_aslEvents.push_back(ee.ee_slEvent);
    return CEnemyBase::HandleEvent(ee);
  }
  INDEX CountEvents(SLONG slEvent) const {
    INDEX ct = 0;
    for (SLONG sl : m_aslEvents)
      ct += sl == slEvent ? 1 : 0;
    return ct;
  }
  // The test drives the states with events: ETrigger calls Fire with the override, EStart without it, EStop
  // calls Hit with it, EActivate jumps to ReturnToStartPosition, EDeactivate calls m_slStateToCall.
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, -1.0f, -0.5f), FLOAT3D(0.5f, 1.0f, 0.5f))};
    SetFlags(GetFlags() | ENF_ALIVE);
    Jump(StateMain, StateTestMain_01, FALSE, EBegin());
    return TRUE;
  }
  BOOL TestMain_01(const CEntityEvent &ee) {
    switch (ee.ee_slEvent) {
    case EVENTCODE_ETrigger:
      Call(StateTestMain_01, StateFire, TRUE, EVoid());
      return TRUE;
    case EVENTCODE_EStart:
      Call(StateTestMain_01, StateFire, FALSE, EVoid());
      return TRUE;
    case EVENTCODE_EStop:
      Call(StateTestMain_01, StateHit, TRUE, EVoid());
      return TRUE;
    case EVENTCODE_EActivate:
      Call(StateTestMain_01, StateReturnToStartPosition, TRUE, EVoid());
      return TRUE;
    case EVENTCODE_EDeactivate:
      Call(StateTestMain_01, m_slStateToCall, TRUE, EVoid());
      return TRUE;
    case EVENTCODE_EReturn:
      m_astrRan.push_back("returned");
      return TRUE;
    default:
      return ee.ee_slEvent == EVENTCODE_EBegin;
    }
  }
  BOOL TestFire(const CEntityEvent &) {
    m_astrRan.push_back("fire");
    Return(StateTestFire, EReturn());
    return TRUE;
  }
  BOOL TestHit(const CEntityEvent &) {
    m_astrRan.push_back("hit");
    Return(StateTestHit, EReturn());
    return TRUE;
  }
  BOOL TestBeIdle(const CEntityEvent &) {
    m_astrRan.push_back("idle");
    Return(StateTestBeIdle, EReturn());
    return TRUE;
  }
};

VX_DECLARE_CLASS_RECORD(CEnemyTestPlayer);
VX_DECLARE_CLASS_RECORD(CEnemyTestBlocker);
VX_DECLARE_CLASS_RECORD(CTestEnemy);

// The world the enemy tests build in, with the doubles registered and a clean session.
class EnemyTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override;
  void TearDown() override;
  CEnemyTestPlayer *NewPlayer(INDEX iSlot, const FLOAT3D &vPos);
  CEnemyTestBlocker *NewBlocker(const FLOAT3D &vPos);
  // Faces -z, the way an entity with no rotation looks.
  CTestEnemy *NewEnemy(const FLOAT3D &vPos, const ANGLE3D &aAngles = ANGLE3D(0, 0, 0));
  CWatcher *NewWatcher(CEnemyBase *penOwner);
  void NewWall(const FLOATaabbox3D &box);
  // Delivers what was sent.
  void Deliver() { wo.HandleSentEvents(); }
};

} // namespace EnemyTestClasses
