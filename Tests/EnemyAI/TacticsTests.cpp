// Tactics holders and changers: the trigger stamp, the pause between triggers, and what a changer writes.
#include "EnemyFixture.h"

#include "enemy_ai/TacticsChanger.h"
#include "enemy_ai/TacticsHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/World/Timer.h>

namespace {

using namespace EnemyTestClasses;

// Builds a holder and a changer in the shared test world, sends them ETrigger events and reads
// back the fields the triggers leave behind. A trigger takes effect only when Deliver has run, and
// what it does depends on world time, so each test moves the clock with RunUntil or RunTicks
// before the triggers it cares about. The changer's own fields are the source and the holder's
// fields the target of each write that is checked.
class TacticsTest : public EnemyTest {
protected:
  CTacticsHolder *NewHolder() {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\TacticsHolder.ecl"));
    pen->Initialize();
    return static_cast<CTacticsHolder *>(pen);
  }
  // The target, tactic and parameters are set before Initialize, so the changer starts up
  // complete. The five parameters all differ, so a value written to the wrong one shows up.
  CTacticsChanger *NewChanger(CEntity *penHolder) {
    CTacticsChanger *pen = static_cast<CTacticsChanger *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\TacticsChanger.ecl")));
    pen->m_penTacticsHolder = penHolder;
    pen->m_tctType = TCT_DAMP_ANGLE_STRAFE;
    pen->m_fParam1 = 30.0f;
    pen->m_fParam2 = 60.0f;
    pen->m_fParam3 = 0.5f;
    pen->m_fParam4 = 2.0f;
    pen->m_fParam5 = 5.0f;
    pen->Initialize();
    return pen;
  }
};

TEST_F(TacticsTest, AFreshHolderHasNoTactic) {
  CTacticsHolder *pen = NewHolder();
  EXPECT_EQ(pen->m_tctType, TCT_NONE);
  EXPECT_EQ(pen->GetName(), "TacticsHolder");
  EXPECT_EQ(pen->GetDescription(), "");
  EXPECT_EQ(pen->m_tmLastActivation, 0.0f);
  EXPECT_STREQ(TacticType_enum.NameForValue(TCT_STATIC_RANDOM_V_DISTANCE), "Static random V distance");
}

// A trigger stamps the time; one within the next 0.1 s is passed on and changes nothing.
TEST_F(TacticsTest, TheHolderTakesOneTriggerPerPause) {
  CTacticsHolder *pen = NewHolder();
  wo.RunUntil(1.0f);
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_FLOAT_EQ(pen->m_tmLastActivation, 1.0f);
  // One tick does not outlast the pause, so the stamp must stay at 1.0.
  wo.RunTicks(1);
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_FLOAT_EQ(pen->m_tmLastActivation, 1.0f);
  wo.RunUntil(1.5f);
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_FLOAT_EQ(pen->m_tmLastActivation, 1.5f);
}

TEST_F(TacticsTest, TheChangerWritesItsTacticOncePerPause) {
  CTacticsHolder *penHolder = NewHolder();
  CTacticsChanger *pen = NewChanger(penHolder);
  // Still in its start-up pause: the trigger is passed on.
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_EQ(penHolder->m_tctType, TCT_NONE);
  wo.RunUntil(1.0f);
  // Both triggers are handled at the same world time: the first one writes, and the second falls
  // into the pause that the first began.
  pen->SendEvent(ETrigger());
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_EQ(penHolder->m_tctType, TCT_DAMP_ANGLE_STRAFE);
  EXPECT_EQ(penHolder->m_fParam1, 30.0f);
  EXPECT_EQ(penHolder->m_fParam5, 5.0f);
  // The test sends the holder no trigger of its own, so the stamp comes by way of the changer.
  EXPECT_FLOAT_EQ(penHolder->m_tmLastActivation, 1.0f);
  // The clock still stands at 1.0, so this new value is not taken over yet. That the holder keeps
  // 30 also shows that it has a copy and does not read the changer's field.
  pen->m_fParam1 = 45.0f;
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_EQ(penHolder->m_fParam1, 30.0f);
  wo.RunUntil(2.0f);
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_EQ(penHolder->m_fParam1, 45.0f);
  EXPECT_FLOAT_EQ(penHolder->m_tmLastActivation, 2.0f);
}

// The property can name anything: an entity of another class is reported and left untouched.
TEST_F(TacticsTest, TheChangerWritesIntoNothingButAHolder) {
  // The decoy is itself a changer, with fields named like the holder's. A write that skipped the
  // class check would show as 30 in place of 7.
  CTacticsChanger *penOther = NewChanger(nullptr);
  penOther->m_strName = "Decoy";
  penOther->m_tctType = TCT_NONE;
  penOther->m_fParam1 = 7.0f;
  CTacticsChanger *pen = NewChanger(penOther);
  wo.RunUntil(1.0f);
  // Emptied so that the single warning counted below can only come from this trigger.
  _pConsole->Clear();
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_EQ(penOther->m_fParam1, 7.0f);
  EXPECT_EQ(penOther->m_tctType, TCT_NONE);
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr(
                "Tactics holder: Target 'Decoy' is not of TacticsHolder class! (ignored)"),
            -1)
      << _pConsole->con_astrWarnings[0].c_str();
  // No holder at all: nothing happens.
  CTacticsChanger *penNone = NewChanger(nullptr);
  // This changer was made at 1.0 s and has a start-up pause of its own to get past.
  wo.RunUntil(2.0f);
  penNone->SendEvent(ETrigger());
  Deliver();
  // Still only the decoy's warning: an empty target is passed over silently.
  EXPECT_EQ(_pConsole->con_astrWarnings.size(), 1u);
}

} // namespace
