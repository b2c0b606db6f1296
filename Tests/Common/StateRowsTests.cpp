// The state rows that make the common wait bodies: how each goes on, with which event, and what it passes
// on. A small class runs one row kind at a time; a class derived from it replaces the procedure the rows call
// and go to, so that the override kinds show which procedure they reach.
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/World/World.h>

#include <vector>

namespace StateRowsTestClasses {

// clang-format off
#define CRowsDouble_STATES(PROCEDURE, WAIT)                                       \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                 \
  WAIT(TIMER, 0x03c00001, Timer, StateRecord)                                     \
  WAIT(TIMER, 0x03c00002, TimerBegin, StateRecord, EBegin)                        \
  WAIT(RETURNED, 0x03c00003, Returned, StateRecord)                               \
  WAIT(CALL, 0x03c00004, CallEnd, StateCalled, StateRecord)                       \
  WAIT(CALL_OVERRIDE, 0x03c00005, CallOverride, StateCalled, StateRecord, EBegin) \
  WAIT(GOTO, 0x03c00006, GoTo, StateRecord)                                       \
  WAIT(GOTO_OVERRIDE, 0x03c00007, GoToOverride, StateCalled, EVoid)               \
  WAIT(CALL, 0x03c00008, CallReturner, StateReturner, StateRecord)                \
  WAIT(WRITTEN, 0x03c00009, Record)                                               \
  PROCEDURE(WRITTEN, 0x03c0000a, -1, Called)                                      \
  PROCEDURE(WRITTEN, 0x03c0000b, -1, Returner)                                    \
  WAIT(RETURN, 0x03c0000c, ReturnEnd, EEnd)
// The third argument names the state that this procedure replaces; the base class's procedures
// have -1 there, as they replace none.
#define CRowsDerived_STATES(PROCEDURE, WAIT)                            \
  PROCEDURE(WRITTEN, 0x03c10001, CRowsDouble::StateCalled, CalledAgain)
// clang-format on

// Main goes to the state the test names; Record and the procedures keep every event they are handed.
class CRowsDouble : public CRationalEntity {
public:
  // Has to be set before Initialize, because Main reads it there to choose the state to run.
  SLONG m_slStart = 0;
  std::vector<SLONG> m_aslRecorded;
  // Holds what Called was handed except EReturn, which it turns down before recording.
  std::vector<SLONG> m_aslCalled;
  // Makes the State constants and the handler declarations from the row list; a wait's handler
  // carries its id and name, as in H0x03c00001_Timer.
  VX_STATE_MEMBERS(CRowsDouble_STATES);
};
// Inherits the base's rows and replaces one procedure, so where the same row leads elsewhere in
// this class, the replacement is the cause.
class CRowsDerived : public CRowsDouble {
public:
  std::vector<SLONG> m_aslCalledAgain;
  VX_STATE_MEMBERS(CRowsDerived_STATES);
};

VX_NO_PROPERTIES(CRowsDouble);
VX_NO_COMPONENTS(CRowsDouble);
VX_STATE_TABLE(CRowsDouble);
VX_CLASS_RECORD_PLAIN(CRowsDouble, 0, 0, CRationalEntity_DLLClass, "Rows Double", "", TCI_ROWS_DOUBLE);
VX_NO_PROPERTIES(CRowsDerived);
VX_NO_COMPONENTS(CRowsDerived);
VX_STATE_TABLE(CRowsDerived);
// Names the base's class record as its parent, which links the replacement row to the procedure it
// replaces.
VX_CLASS_RECORD_PLAIN(CRowsDerived, 0, 0, CRowsDouble_DLLClass, "Rows Derived", "", TCI_ROWS_DERIVED);

BOOL CRowsDouble::Main(const CEntityEvent &) {
  // The chosen state takes the place of StateMain on the stack and is entered with EBegin, which
  // is why the waits must accept that event as their start.
  Jump(StateMain, m_slStart, FALSE, EBegin());
  return TRUE;
}

// Takes every event and stays in its state, so a stray second event would lengthen the list and
// fail the comparisons with a single entry.
BOOL CRowsDouble::H0x03c00009_Record(const CEntityEvent &ee) {
  m_aslRecorded.push_back(ee.ee_slEvent);
  return TRUE;
}

// Returns with EEnd at its timer; passes a return on, to its caller's wait.
BOOL CRowsDouble::Called(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EReturn) return FALSE;
  m_aslCalled.push_back(ee.ee_slEvent);
  // EEnd goes to the wait that made the call, and it is the event CallEnd goes on at. The timer
  // event is recorded first, so it is kept even though the procedure ends here.
  if (ee.ee_slEvent == EVENTCODE_ETimer) Return(StateCalled, EEnd());
  return TRUE;
}

// Goes straight to its RETURN row, so the procedure is ended from a state it jumped to and not
// from its first one.
BOOL CRowsDouble::Returner(const CEntityEvent &) {
  Jump(StateReturner, StateReturnEnd, FALSE, EInternal());
  return TRUE;
}

// Unlike Called it never returns, so once entered it stays on top of the stack for the test to
// see.
BOOL CRowsDerived::CalledAgain(const CEntityEvent &ee) {
  m_aslCalledAgain.push_back(ee.ee_slEvent);
  return TRUE;
}

} // namespace StateRowsTestClasses

namespace {

using namespace StateRowsTestClasses;

class StateRowsTest : public LibraryTest {
protected:
  CWorld wo;
  // The start state is stored between creation and Initialize, since Initialize runs Main. Rows
  // that go on at once have already done so when this returns, so tests can look at the stack
  // directly. The cast is unchecked: Class must match the class record passed in.
  template <class Class> Class *Start(CDLLEntityClass &dec, SLONG slStart) {
    Class *pen = static_cast<Class *>(wo.CreateEntity_t(CPlacement3D(), &dec));
    pen->m_slStart = slStart;
    pen->Initialize();
    return pen;
  }
  // Lists the states from the outermost to the innermost, so a waiting caller comes before the
  // procedure it called.
  static std::vector<SLONG> Stack(const CEntity &en) {
    std::vector<SLONG> asl;
    for (INDEX i = 0; i < en.GetStateCount(); i++)
      asl.push_back(en.GetStateAt(i));
    return asl;
  }
  using Stack_t = std::vector<SLONG>;
  using Events = std::vector<SLONG>;
};

TEST_F(StateRowsTest, TimerWaitsTakeTheirStartPassTheRestOnAndGoOnAtTheTimerWithTheirEvent) {
  struct Case {
    SLONG slWait;
    SLONG slEntered;
  };
  // A row without an event argument enters the next state with EInternal; one that names EBegin
  // enters it with EBegin.
  for (const Case &c : {Case{CRowsDouble::StateTimer, EVENTCODE_EInternal},
                        Case{CRowsDouble::StateTimerBegin, EVENTCODE_EBegin}}) {
    SCOPED_TRACE(c.slWait);
    CRowsDouble *pen = Start<CRowsDouble>(CRowsDouble_DLLClass, c.slWait);
    pen->SetTimerAfter(0.5f);
    // Neither event may end the wait: five ticks later, with the timer still running, the state
    // must be unchanged.
    pen->SendEvent(EReturn());
    pen->SendEvent(EVoid());
    wo.RunTicks(5);
    EXPECT_EQ(Stack(*pen), Stack_t{c.slWait});
    wo.RunTicks(10);
    EXPECT_EQ(Stack(*pen), Stack_t{CRowsDouble::StateRecord});
    // A single entry also shows that the two earlier events were not held back and handed to
    // Record.
    EXPECT_EQ(pen->m_aslRecorded, Events{c.slEntered});
    // The row's handler: its start taken, anything else passed on.
    EXPECT_TRUE(pen->H0x03c00001_Timer(EBegin()));
    EXPECT_FALSE(pen->H0x03c00001_Timer(EReturn()));
  }
}

TEST_F(StateRowsTest, AReturnedWaitGoesOnAtTheReturnNotAtItsTimer) {
  CRowsDouble *pen = Start<CRowsDouble>(CRowsDouble_DLLClass, CRowsDouble::StateReturned);
  // This timer runs out within the five ticks, and the wait must outlast it, as only EReturn ends
  // it.
  pen->SetTimerAfter(0.1f);
  wo.RunTicks(5);
  EXPECT_EQ(Stack(*pen), Stack_t{CRowsDouble::StateReturned});
  pen->SendEvent(EReturn());
  wo.HandleSentEvents();
  EXPECT_EQ(Stack(*pen), Stack_t{CRowsDouble::StateRecord});
  EXPECT_EQ(pen->m_aslRecorded, Events{EVENTCODE_EInternal});
}

TEST_F(StateRowsTest, ACallRowCallsAtItsStartAndGoesOnAtTheEndOnly) {
  CRowsDouble *pen = Start<CRowsDouble>(CRowsDouble_DLLClass, CRowsDouble::StateCallEnd);
  EXPECT_EQ(Stack(*pen), (Stack_t{CRowsDouble::StateCallEnd, CRowsDouble::StateCalled}));
  // A plain call row enters its procedure with EVoid, while the override row in the table names
  // EBegin for it.
  EXPECT_EQ(pen->m_aslCalled, Events{EVENTCODE_EVoid});
  // A return of another kind does not end the call's wait.
  pen->SendEvent(EReturn());
  wo.HandleSentEvents();
  EXPECT_EQ(Stack(*pen), (Stack_t{CRowsDouble::StateCallEnd, CRowsDouble::StateCalled}));
  // The timer event reaches Called on top of the stack, which returns EEnd to the waiting row.
  // Record is then entered with the row's own EInternal and not with that EEnd.
  pen->SetTimerAfter(0.1f);
  wo.RunTicks(5);
  EXPECT_EQ(Stack(*pen), Stack_t{CRowsDouble::StateRecord});
  EXPECT_EQ(pen->m_aslRecorded, Events{EVENTCODE_EInternal});
}

TEST_F(StateRowsTest, AReturnRowEndsTheCalledProcedureWithItsEvent) {
  CRowsDouble *pen = Start<CRowsDouble>(CRowsDouble_DLLClass, CRowsDouble::StateCallReturner);
  // No tick is needed: the call, the jump to ReturnEnd, the return with EEnd and the step to
  // Record all happen inside Start.
  EXPECT_EQ(Stack(*pen), Stack_t{CRowsDouble::StateRecord});
  EXPECT_EQ(pen->m_aslRecorded, Events{EVENTCODE_EInternal});
}

TEST_F(StateRowsTest, AGoToRowGoesOnAtOnceWithItsEvent) {
  CRowsDouble *pen = Start<CRowsDouble>(CRowsDouble_DLLClass, CRowsDouble::StateGoTo);
  EXPECT_EQ(Stack(*pen), Stack_t{CRowsDouble::StateRecord});
  EXPECT_EQ(pen->m_aslRecorded, Events{EVENTCODE_EInternal});
}

TEST_F(StateRowsTest, OverrideRowsReachTheDerivedClassReplacementAndPlainRowsDoNot) {
  // The row names the base's StateCalled, but for an object of the derived class the jump ends in
  // StateCalledAgain.
  CRowsDerived *penGoTo = Start<CRowsDerived>(CRowsDerived_DLLClass, CRowsDouble::StateGoToOverride);
  EXPECT_EQ(Stack(*penGoTo), Stack_t{CRowsDerived::StateCalledAgain});
  EXPECT_EQ(penGoTo->m_aslCalledAgain, Events{EVENTCODE_EVoid});

  CRowsDerived *penCall = Start<CRowsDerived>(CRowsDerived_DLLClass, CRowsDouble::StateCallOverride);
  // Only the called procedure is replaced; the wait below it keeps the base class's state, and the
  // row's EBegin goes to the replacement.
  EXPECT_EQ(Stack(*penCall), (Stack_t{CRowsDouble::StateCallOverride, CRowsDerived::StateCalledAgain}));
  EXPECT_EQ(penCall->m_aslCalledAgain, Events{EVENTCODE_EBegin});

  // The same object class with a plain call row: the base's procedure runs although a replacement
  // exists.
  CRowsDerived *penPlain = Start<CRowsDerived>(CRowsDerived_DLLClass, CRowsDouble::StateCallEnd);
  EXPECT_EQ(Stack(*penPlain), (Stack_t{CRowsDouble::StateCallEnd, CRowsDouble::StateCalled}));
  EXPECT_TRUE(penPlain->m_aslCalledAgain.empty());

  // In the class that has no replacement, the override kinds reach the procedure itself.
  CRowsDouble *penBase = Start<CRowsDouble>(CRowsDouble_DLLClass, CRowsDouble::StateGoToOverride);
  EXPECT_EQ(Stack(*penBase), Stack_t{CRowsDouble::StateCalled});
  EXPECT_EQ(penBase->m_aslCalled, Events{EVENTCODE_EVoid});
}

} // namespace
