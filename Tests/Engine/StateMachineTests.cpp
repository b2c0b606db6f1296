// The state procedures: waits, jumps, calls and returns, pass-down, overrides, queued events and the cap.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StateMachineTestClasses {

// The order of these lines is what most tests compare. The log is shared by the classes here, so
// SetUp empties it, and tests that loop over cases empty it again for each.
std::vector<std::string> _astrLog;
void Log(const std::string &str) {
  _astrLog.push_back(str);
}

// The upper half is the class id, 990 = 0x03DE. Events and states of the class share one run of
// numbers in the lower half, events 0 to 2 and states 3 to 8, so a new one must take a free
// number.
constexpr SLONG EVENTCODE_EPoke = 0x03DE0000;
constexpr SLONG EVENTCODE_EJumpAway = 0x03DE0001;
constexpr SLONG EVENTCODE_ELoop = 0x03DE0002;

// The value tells pokes apart in the log; 99 is the one HandleEvent keeps for itself.
class EPoke : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EPoke);
  INDEX iValue = 0;
};
VX_DEFINE_EVENT(EPoke, EVENTCODE_EPoke)
class EJumpAway : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EJumpAway);
};
VX_DEFINE_EVENT(EJumpAway, EVENTCODE_EJumpAway)
class ELoop : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ELoop);
};
VX_DEFINE_EVENT(ELoop, EVENTCODE_ELoop)

// States of the test class, id 990.
constexpr SLONG STATE_Main_AfterCall = 0x03DE0003; // Main's continuation after calling Proc
constexpr SLONG STATE_Proc = 0x03DE0004;
constexpr SLONG STATE_Proc_Wait = 0x03DE0005;
constexpr SLONG STATE_Proc_Done = 0x03DE0006;
constexpr SLONG STATE_Away = 0x03DE0007;
constexpr SLONG STATE_Loop = 0x03DE0008;
// The derived class's replacement of Proc, id 991.
constexpr SLONG STATE_DerivedProc = 0x03DF0000;

// Main calls Proc, so the state stack holds Main's continuation at the bottom and Proc's current
// state on top. Each wait is a state with its own handler. A handler that returns FALSE passes the
// event to the state below it.
class CMachine : public CRationalEntity {
public:
  // Proc reads this as soon as Initialize runs Main, so a test that wants another wait sets it
  // before Initialize.
  FLOAT m_fProcWait = 0.3f;

  // Asked before the states: TRUE ends the event here, FALSE lets it go on to the top state.
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EPoke && static_cast<const EPoke &>(ee).iValue == 99) {
      Log("HandleEvent took 99");
      return TRUE;
    }
    return FALSE;
  }

  BOOL Main(const CEntityEvent &) {
    Log("Main");
    EPoke ePoke;
    ePoke.iValue = 1;
    // Only queues the poke. Main goes on to its call first, and the poke is handled when the world
    // next delivers sent events.
    SendEvent(ePoke);
    Log("Main sent");
    // The first state is where Main continues once the called one returns. TRUE is the override
    // flag, which lets a derived class put its own procedure in Proc's place.
    Call(STATE_Main_AfterCall, STATE_Proc, TRUE, EVoid());
    return TRUE;
  }
  BOOL H0x03de0003_Main_01(const CEntityEvent &ee) {
    switch (ee.ee_slEvent) {
    case EVENTCODE_EBegin:
      return TRUE;
    // Comes from the Return of Proc, or of its replacement, once the called procedure has left the
    // stack.
    case EVENTCODE_EReturn:
      Log("Main got EReturn");
      return TRUE;
    case EVENTCODE_EPoke:
      Log("Main saw poke " + std::to_string(static_cast<const EPoke &>(ee).iValue));
      return TRUE;
    case EVENTCODE_EJumpAway:
      // Names this state, not the top one, as the one being left, so whatever was called above it
      // ends too.
      Jump(STATE_Main_AfterCall, STATE_Away, FALSE, EVoid());
      return TRUE;
    case EVENTCODE_ELoop:
      Jump(STATE_Main_AfterCall, STATE_Loop, FALSE, EBegin());
      return TRUE;
    default:
      return FALSE;
    }
  }
  BOOL Proc(const CEntityEvent &) {
    Log("Proc");
    SetTimerAfter(m_fProcWait);
    // The wait receives EBegin at once, so its first log line appears before Initialize comes
    // back.
    Jump(STATE_Proc, STATE_Proc_Wait, FALSE, EBegin());
    return TRUE;
  }
  BOOL H0x03de0005_Proc_01(const CEntityEvent &ee) {
    switch (ee.ee_slEvent) {
    case EVENTCODE_EBegin:
      Log("Proc wait begins");
      return TRUE;
    case EVENTCODE_ETimer:
      Jump(STATE_Proc_Wait, STATE_Proc_Done, FALSE, EInternal());
      return TRUE;
    default:
      // The line is logged before the event goes down, so a poke leaves two lines: this one, then
      // Main's.
      Log("Proc wait passes");
      return FALSE;
    }
  }
  BOOL H0x03de0006_Proc_02(const CEntityEvent &) {
    Log("Proc done");
    // Removes Proc from the stack and hands EReturn to Main's continuation within the same tick.
    Return(STATE_Proc_Done, EReturn());
    return TRUE;
  }
  BOOL Away(const CEntityEvent &) {
    Log("Away");
    return TRUE;
  }
  // Jumps to itself for ever: the engine must stop it.
  BOOL Loop(const CEntityEvent &) {
    // Replaces the state by itself, so the stack does not grow; only the number of state changes
    // does, and that is what the cap counts.
    Jump(STATE_Loop, STATE_Loop, FALSE, EBegin());
    return TRUE;
  }
};

class CDerivedMachine : public CMachine {
public:
  // Returns without waiting, so Main has its EReturn before Initialize ends.
  BOOL DerivedProc(const CEntityEvent &) {
    Log("DerivedProc");
    Return(STATE_DerivedProc, EReturn());
    return TRUE;
  }
};

VX_NO_PROPERTIES(CMachine);
VX_NO_COMPONENTS(CMachine);
VX_STATES(CMachine){
    VX_STATE(1, -1, Main),
    VX_STATE(STATE_Main_AfterCall, -1, H0x03de0003_Main_01),
    VX_STATE(STATE_Proc, -1, Proc),
    VX_STATE(STATE_Proc_Wait, -1, H0x03de0005_Proc_01),
    VX_STATE(STATE_Proc_Done, -1, H0x03de0006_Proc_02),
    VX_STATE(STATE_Away, -1, Away),
    VX_STATE(STATE_Loop, -1, Loop),
};
VX_CLASS_RECORD_PLAIN(CMachine, 0, 0, CRationalEntity_DLLClass, "Machine", "", TCI_MACHINE);

VX_NO_PROPERTIES(CDerivedMachine);
VX_NO_COMPONENTS(CDerivedMachine);
VX_STATES(CDerivedMachine){
    // The second column names the base state that this one replaces; -1 in the other tables means
    // none.
    VX_STATE(STATE_DerivedProc, STATE_Proc, DerivedProc),
};
VX_CLASS_RECORD_PLAIN(CDerivedMachine, 0, 0, CMachine_DLLClass, "Derived Machine", "", TCI_DERIVED_MACHINE);

// Logs its timer by name and, when it fires, acts on another entity's timer.
class CTimerPeer : public CRationalEntity {
public:
  std::string m_strName;
  CRationalEntity *m_penOther = nullptr;
  // The last two differ in the time they set: the world's current time, or the very time the other
  // timer already had.
  enum Action { NONE, UNSET_OTHER, RESET_OTHER_TO_NOW, RESET_OTHER_TO_SAME } m_eAction = NONE;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    // The other events are left to Main, so only timers reach the log.
    if (ee.ee_slEvent != EVENTCODE_ETimer) return FALSE;
    Log(m_strName + " fired at tick " + std::to_string(GetWorld()->wo_iTick));
    if (m_eAction == UNSET_OTHER) m_penOther->UnsetTimer();
    if (m_eAction == RESET_OTHER_TO_NOW) m_penOther->SetTimerAt(GetWorld()->CurrentTime());
    if (m_eAction == RESET_OTHER_TO_SAME) m_penOther->SetTimerAt(m_penOther->GetTimerTime());
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CTimerPeer, CRationalEntity_DLLClass, "Timer Peer", TCI_TIMER_PEER);

class StateMachineTest : public ::testing::Test {
protected:
  CWorld wo;
  void SetUp() override {
    _astrLog.clear();
    _pConsole->Clear();
  }
  // Initialize runs Main straight away, so the log and the state stack are already filled on
  // return. The cast also holds for CDerivedMachine, which is a CMachine.
  CMachine *Start(CDLLEntityClass *pdec) {
    CMachine *pen = static_cast<CMachine *>(wo.CreateEntity_t(CPlacement3D(), pdec));
    pen->Initialize(EVoid());
    return pen;
  }
  // Sends and delivers in one step, so the log can be read right after the call.
  void Poke(CEntity *pen, INDEX iValue) {
    EPoke ePoke;
    ePoke.iValue = iValue;
    pen->SendEvent(ePoke);
    wo.HandleSentEvents();
  }
};

TEST_F(StateMachineTest, CallWaitsAndReturnsToTheCallersContinuation) {
  CMachine *pen = Start(&CMachine_DLLClass);
  // Main ran at once, called Proc, which entered its wait; the self-sent poke is still queued.
  EXPECT_EQ(_astrLog, (std::vector<std::string>{"Main", "Main sent", "Proc", "Proc wait begins"}));
  // Index 0 is the bottom of the stack, the caller; the running procedure is last.
  ASSERT_EQ(pen->GetStateCount(), 2);
  EXPECT_EQ(pen->GetStateAt(0), STATE_Main_AfterCall);
  EXPECT_EQ(pen->GetStateAt(1), STATE_Proc_Wait);

  // The queued poke reaches the wait, which passes it down to Main's continuation.
  wo.HandleSentEvents();
  EXPECT_EQ(_astrLog.back(), "Main saw poke 1");
  EXPECT_EQ(_astrLog[_astrLog.size() - 2], "Proc wait passes");

  // The timer of 0.3 s is not a multiple of the tick: it fires at the first tick at or after it (0.3 = tick
  // 6).
  wo.RunTicks(5);
  // Tick 5 is at 0.25 s, before the 0.3 s of the timer.
  EXPECT_EQ(pen->GetStateCount(), 2);
  wo.Tick();
  // One tick carries the whole chain: the timer ends the wait, Proc finishes, and Main receives
  // EReturn.
  EXPECT_EQ(_astrLog[_astrLog.size() - 2], "Proc done");
  EXPECT_EQ(_astrLog.back(), "Main got EReturn");
  ASSERT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), STATE_Main_AfterCall);
}

TEST_F(StateMachineTest, TimerFiresAtTheFirstTickAtOrAfterItsTime) {
  struct Case {
    FLOAT fWait;
    INDEX iTick;
  } acases[] = {{0.05f, 1}, {0.18f, 4}, {0.3f, 6}, {1.0f, 20}};
  // 0.18 s falls between tick 3 at 0.15 s and tick 4 at 0.2 s, so it fires at 4. The others lie on
  // a tick and fire there, not one later.
  for (const Case &c : acases) {
    // A world of its own starts each case at tick 0 with no entities left over.
    CWorld woCase;
    _astrLog.clear();
    CMachine *pen = static_cast<CMachine *>(woCase.CreateEntity_t(CPlacement3D(), &CMachine_DLLClass));
    pen->m_fProcWait = c.fWait;
    pen->Initialize(EVoid());
    INDEX iFired = -1;
    // Forty ticks are 2 s, twice the longest wait; a timer that does not fire leaves -1 and fails
    // the comparison instead of looping on.
    for (INDEX iTick = 1; iTick <= 40 && iFired < 0; iTick++) {
      woCase.Tick();
      // For the 0.05 s wait the poke Main sent itself must be handled before the timer in tick 1,
      // or the poke's line would come last and hide the return.
      if (!_astrLog.empty() && _astrLog.back() == "Main got EReturn") iFired = iTick;
    }
    EXPECT_EQ(iFired, c.iTick) << "wait " << c.fWait;
  }
}

TEST_F(StateMachineTest, HandleEventSeesEventsFirst) {
  CMachine *pen = Start(&CMachine_DLLClass);
  // Delivers the poke from Main first, so that only the 99 can write to the cleared log.
  wo.HandleSentEvents();
  _astrLog.clear();
  Poke(pen, 99);
  // No line from Proc's wait or from Main: the event did not reach the states.
  EXPECT_EQ(_astrLog, (std::vector<std::string>{"HandleEvent took 99"}));
}

TEST_F(StateMachineTest, JumpFromALowerHandlerEndsTheProceduresAboveIt) {
  CMachine *pen = Start(&CMachine_DLLClass);
  wo.HandleSentEvents();
  pen->SendEvent(EJumpAway());
  wo.HandleSentEvents();
  EXPECT_EQ(_astrLog.back(), "Away");
  // Both Proc's wait and Main's continuation are gone, and Away stands alone in their place.
  ASSERT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), STATE_Away);
}

TEST_F(StateMachineTest, OverrideRunsTheDerivedReplacement) {
  CMachine *pen = Start(&CDerivedMachine_DLLClass);
  // DerivedProc took Proc's place, so neither Proc nor its wait logged anything.
  EXPECT_EQ(_astrLog, (std::vector<std::string>{"Main", "Main sent", "DerivedProc", "Main got EReturn"}));
  EXPECT_EQ(pen->GetStateCount(), 1);
  // Without the override flag the base state runs, and lookups of base states go through the bases.
  EXPECT_EQ(CDerivedMachine_DLLClass.ResolveOverride(STATE_Proc), STATE_DerivedProc);
  EXPECT_NE(CDerivedMachine_DLLClass.HandlerForState(STATE_Proc), nullptr);
  EXPECT_STREQ(CDerivedMachine_DLLClass.HandlerNameForState(STATE_Proc_Wait), "H0x03de0005_Proc_01");
}

// A record and its base, copies of the plain entity's with one table of each set, for tests that change
// their tables.
template <class Row>
static void MakeChain(CDLLEntityClass &decBase, CDLLEntityClass &dec, Row *CDLLEntityClass::*pRows,
                      INDEX CDLLEntityClass::*pCount, Row *aBase, INDEX ctBase, Row *aClass, INDEX ctClass) {
  // Copying a complete record fills the fields the test does not care about. The base link is then
  // cut, so a lookup that misses in decBase ends there.
  decBase = CEntity_DLLClass;
  decBase.dec_pdecBase = nullptr;
  // The member pointers choose which table is set, handlers or properties, so one helper serves
  // both tests.
  decBase.*pRows = aBase;
  decBase.*pCount = ctBase;
  dec = decBase;
  // Points at the caller's own object, so decBase must live as long as dec is used.
  dec.dec_pdecBase = &decBase;
  dec.*pRows = aClass;
  dec.*pCount = ctClass;
}

TEST_F(StateMachineTest, LookupsFollowARecordWhoseTablesOrBaseChange) {
  // A record changed in place (or a copy made where another stood) answers by what it holds now, however
  // often it was asked before.
  CEventHandlerEntry aeheFirst[] = {{0x11, -1, nullptr, "", "first"}, {0x12, 0x21, nullptr, "", "first"}};
  CEventHandlerEntry aeheSecond[] = {{0x11, -1, nullptr, "", "second"}, {0x13, 0x21, nullptr, "", "second"}};
  CEventHandlerEntry aeheBase[] = {{0x21, -1, nullptr, "", "base"}, {0x22, -1, nullptr, "", "base"}};
  CDLLEntityClass decBase, dec;
  MakeChain(decBase, dec, &CDLLEntityClass::dec_aeheHandlers, &CDLLEntityClass::dec_ctHandlers, aeheBase, 2,
            aeheFirst, 2);
  // Asked several times so that a remembered answer would already be in place when the tables
  // change below.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(dec.HandlerForState(0x11), &aeheFirst[0]);
    EXPECT_EQ(dec.HandlerForState(0x22), &aeheBase[1]);
    EXPECT_EQ(dec.ResolveOverride(0x21), 0x12);
  }
  dec.dec_aeheHandlers = aeheSecond;
  EXPECT_EQ(dec.HandlerForState(0x11), &aeheSecond[0]);
  EXPECT_EQ(dec.ResolveOverride(0x21), 0x13);
  // With a count of 1 the row that replaces 0x21 is out of the table, and the state resolves to
  // itself.
  dec.dec_ctHandlers = 1;
  EXPECT_EQ(dec.ResolveOverride(0x21), 0x21);
  decBase.dec_ctHandlers = 1;
  // The base's second row is cut off in the same way, so 0x22 is found nowhere.
  EXPECT_EQ(dec.HandlerForState(0x22), nullptr);
  // 0x21 is still in the base's table, but dec no longer leads there.
  dec.dec_pdecBase = nullptr;
  EXPECT_EQ(dec.HandlerForState(0x21), nullptr);
}

// An entity with two texts, either of which a record may name "Name".
class CTwoTexts : public CEntity {
public:
  CTString m_strFirst = "first", m_strSecond = "second";
};

TEST_F(StateMachineTest, NamesFollowARecordWhosePropertiesOrBaseChange) {
  // The name row is remembered by class: a record whose tables change answers by what it holds now.
  CTwoTexts en;
  // The offset is measured on a live object, because offsetof is not guaranteed for a class with
  // virtual methods.
  const SLONG slFirst = (SLONG)((UBYTE *)&en.m_strFirst - (UBYTE *)&en);
  const SLONG slSecond = (SLONG)((UBYTE *)&en.m_strSecond - (UBYTE *)&en);
  CEntityProperty aepFirst[] = {{CEntityProperty::EPT_STRING, nullptr, 1, slFirst, "Name", 0, 0, 0}};
  CEntityProperty aepSecond[] = {{CEntityProperty::EPT_STRING, nullptr, 1, slSecond, "Name", 0, 0, 0}};
  CEntityProperty aepOther[] = {{CEntityProperty::EPT_STRING, nullptr, 2, slFirst, "Description", 0, 0, 0}};
  CDLLEntityClass decBase, dec;
  // The class says the name is the first text and its base says the second, so the answer shows
  // which row was used.
  MakeChain(decBase, dec, &CDLLEntityClass::dec_aepProperties, &CDLLEntityClass::dec_ctProperties, aepSecond,
            1, aepFirst, 1);
  en.en_pdecClass = &dec;
  for (int i = 0; i < 3; i++)
    EXPECT_STREQ(en.GetName().c_str(), "first");
  dec.dec_aepProperties = aepSecond;
  EXPECT_STREQ(en.GetName().c_str(), "second");
  // Without a row of its own, the base's.
  dec.dec_aepProperties = aepOther;
  EXPECT_STREQ(en.GetName().c_str(), "second");
  dec.dec_ctProperties = 0;
  EXPECT_STREQ(en.GetName().c_str(), "second");
  decBase.dec_aepProperties = aepOther;
  // Neither table has a row called Name now, which gives an empty name and no error.
  EXPECT_STREQ(en.GetName().c_str(), "");
  decBase.dec_aepProperties = aepFirst;
  EXPECT_STREQ(en.GetName().c_str(), "first");
  dec.dec_pdecBase = nullptr;
  EXPECT_STREQ(en.GetName().c_str(), "");
  // The records were declared after the entity and are destroyed before it, so the entity must not
  // still point at one.
  en.en_pdecClass = nullptr;
}

TEST_F(StateMachineTest, RunawayStateChangesAreCappedAndReported) {
  CMachine *pen = Start(&CMachine_DLLClass);
  wo.HandleSentEvents();
  // Goes through Proc's wait to Main's continuation, which jumps to Loop.
  pen->SendEvent(ELoop());
  wo.HandleSentEvents();
  // However many jumps were tried, one warning is expected, and it names the state by number and
  // handler.
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  const CTString &strWarning = _pConsole->con_astrWarnings[0];
  EXPECT_NE(strWarning.FindSubstr("state changes in one tick"), -1) << strWarning.c_str();
  EXPECT_NE(strWarning.FindSubstr("0x03de0008 Loop"), -1) << strWarning.c_str();
  // Next tick the entity may change states again (and is stopped again).
  wo.Tick();
  EXPECT_EQ(pen->GetStateAt(0), STATE_Loop);
}

TEST_F(StateMachineTest, EventsToADestroyedEntityAreDropped) {
  CMachine *pen = Start(&CMachine_DLLClass);
  wo.HandleSentEvents();
  _astrLog.clear();
  // A counted reference, so that the object can still be looked at after Destroy.
  CEntityPointer penKeep(pen);
  Poke(pen, 5);
  EXPECT_EQ(_astrLog.size(), 2u);
  _astrLog.clear();
  // Queued before the entity is destroyed, so the check has to be made on delivery, not on
  // sending.
  pen->SendEvent(EPoke());
  pen->Destroy();
  wo.HandleSentEvents();
  EXPECT_TRUE(_astrLog.empty());
  EXPECT_TRUE(penKeep->IsDestroyed());
  EXPECT_EQ(wo.GetEntitiesCount(), 0);
  wo.Tick();
  // The object lives on while referenced.
  EXPECT_EQ(penKeep->en_ctReferences, 1);
}

TEST_F(StateMachineTest, TimersDueInOneTickFireEarliestFirst) {
  // Tick 3 is at 0.15 s: both are due then, the one made later is earlier.
  CTimerPeer *penLate = static_cast<CTimerPeer *>(wo.CreateEntity_t(CPlacement3D(), &CTimerPeer_DLLClass));
  CTimerPeer *penEarly = static_cast<CTimerPeer *>(wo.CreateEntity_t(CPlacement3D(), &CTimerPeer_DLLClass));
  penLate->m_strName = "late";
  penEarly->m_strName = "early";
  // Both times lie after tick 2 at 0.1 s and no later than tick 3. The later one belongs to the
  // entity made first, so firing in order of creation would show up as a wrong log.
  penLate->SetTimerAt(0.14f);
  penEarly->SetTimerAt(0.11f);
  wo.RunTicks(4);
  EXPECT_EQ(_astrLog, (std::vector<std::string>{"early fired at tick 3", "late fired at tick 3"}));
}

TEST_F(StateMachineTest, AHandlerThatClearsOrSetsAnotherDueTimerAgainStopsItFiringInThatTick) {
  struct Case {
    const char *strWhat;
    CTimerPeer::Action eAction;
    std::vector<std::string> astrLog;
  } aCases[] = {
      {"cleared", CTimerPeer::UNSET_OTHER, {"first fired at tick 2"}},
      {"set again to the tick's time",
       CTimerPeer::RESET_OTHER_TO_NOW,
       {"first fired at tick 2", "second fired at tick 3"}},
      {"set again to the same time",
       CTimerPeer::RESET_OTHER_TO_SAME,
       {"first fired at tick 2", "second fired at tick 3"}},
  };
  // The second timer is already due when the first handler touches it. Setting it again, even to a
  // time that is due now, puts it off to tick 3; clearing it means it does not fire at all.
  for (const Case &c : aCases) {
    CWorld woCase;
    _astrLog.clear();
    auto *penFirst = static_cast<CTimerPeer *>(woCase.CreateEntity_t(CPlacement3D(), &CTimerPeer_DLLClass));
    auto *penSecond = static_cast<CTimerPeer *>(woCase.CreateEntity_t(CPlacement3D(), &CTimerPeer_DLLClass));
    penFirst->m_strName = "first";
    penSecond->m_strName = "second";
    penFirst->m_penOther = penSecond;
    penFirst->m_eAction = c.eAction;
    // Both due at tick 2; the first made fires first.
    penFirst->SetTimerAt(0.1f);
    penSecond->SetTimerAt(0.1f);
    // Runs past tick 3, so a put-off timer has time to fire, and a second firing or a cleared
    // timer coming back would be logged.
    woCase.RunTicks(5);
    EXPECT_EQ(_astrLog, c.astrLog) << c.strWhat;
  }
}

} // namespace StateMachineTestClasses
