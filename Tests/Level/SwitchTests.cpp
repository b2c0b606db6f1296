// The switch: each mode's use (animation, event, usable flag), uses during the animation, triggers without a
// cause or from a dead entity, level orders (and an order into the position it has), the "OFF Target"
// fallback and the default OFF event, and breaking.
#include "LevelFixture.h"
#include "common/Global.h"
#include "level/Switch.h"
#include "presentation/ModelDestruction.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Damage.h>

namespace {

using namespace LevelTestClasses;

constexpr ANIMATION OnAnim = 1;
constexpr ANIMATION OffAnim = 2;
// A lever that moves on in half a second and off in three quarters.
constexpr const char *LeverModel = "Models\\Tests\\Switch\\Lever.mdl";

class SwitchTest : public LevelTest {
protected:
  CLevelReceiver *m_penOn = nullptr;
  CLevelReceiver *m_penOff = nullptr;
  CLevelMonster *m_penUser = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    _pResourceStock->Describe_t(
        CTFileName(LeverModel),
        {{"anim", "0", "1", "10"}, {"anim", "1", "0.5", "5"}, {"anim", "2", "0.75", "5"}}, "test", 1);
    m_penOn = NewReceiver(FLOAT3D(5, 0, 0));
    m_penOff = NewReceiver(FLOAT3D(-5, 0, 0));
    m_penUser = NewMonster(FLOAT3D(0, 0, 2));
    m_penUser->SetFlags(m_penUser->GetFlags() | ENF_ALIVE);
  }
  // Sends ON as a start and OFF as a stop, to two targets, unless the caller changes it before the start.
  template <class Change> CSwitch *NewSwitch(SwitchType swt, const Change &fnChange) {
    CSwitch *pen = New<CSwitch>("Classes\\Switch.ecl");
    pen->m_fnModel = CTFileName(LeverModel);
    pen->m_swtType = swt;
    pen->m_iModelONAnimation = OnAnim;
    pen->m_iModelOFFAnimation = OffAnim;
    pen->m_penTarget = m_penOn;
    pen->m_penOffTarget = m_penOff;
    pen->m_eetOffEvent = EET_STOP;
    fnChange(*pen);
    pen->Initialize();
    return pen;
  }
  CSwitch *NewSwitch(SwitchType swt) {
    return NewSwitch(swt, [](CSwitch &) {});
  }
  void Use(CSwitch *pen, CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    Send(pen, eTrigger);
  }
  static TIME AnimLength(CSwitch *pen, ANIMATION iAnim) {
    return pen->GetModelObject()->GetAnimLength(iAnim);
  }
  // Lets the running move end.
  void Finish(CSwitch *pen, ANIMATION iAnim) { RunTo(wo.CurrentTime() + AnimLength(pen, iAnim) + 0.1f); }
};

// A use turns either switch on: the ON animation plays, the ON event reaches "ON-OFF Target" with the user as
// cause, and the switch is unusable until the animation ends. Then a Once switch stays unusable; an On/Off
// switch takes the next use, which turns it off with the OFF event to "OFF Target".
TEST_F(SwitchTest, EachModeTakesTheUseItsWay) {
  struct Case {
    SwitchType swt;
    BOOL bUseableAfterOn;
    INDEX ctStopsAfterSecondUse;
  };
  for (const Case &c : {Case{SWT_ONCE, FALSE, 0}, Case{SWT_ONOFF, TRUE, 1}}) {
    SCOPED_TRACE(c.swt);
    CSwitch *pen = NewSwitch(c.swt);
    m_penOn->m_rec = {};
    m_penOff->m_rec = {};
    EXPECT_TRUE(pen->m_bUseable);
    ASSERT_GT(AnimLength(pen, OnAnim), 0.0f);
    Use(pen, m_penUser);
    EXPECT_TRUE(pen->m_bSwitchON);
    EXPECT_FALSE(pen->m_bUseable);
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), OnAnim);
    ASSERT_EQ(m_penOn->m_rec.Count(EVENTCODE_EStart), 1);
    EXPECT_EQ(m_penOn->m_rec.Last(EVENTCODE_EStart)->re_penCause, m_penUser);
    Finish(pen, OnAnim);
    EXPECT_EQ(pen->m_bUseable, c.bUseableAfterOn);

    Use(pen, m_penUser);
    EXPECT_EQ(m_penOff->m_rec.Count(EVENTCODE_EStop), c.ctStopsAfterSecondUse);
    EXPECT_EQ(pen->m_bSwitchON, c.ctStopsAfterSecondUse == 0);
    if (c.ctStopsAfterSecondUse > 0) {
      EXPECT_EQ(pen->GetModelObject()->GetAnim(), OffAnim);
      Finish(pen, OffAnim);
      EXPECT_TRUE(pen->m_bUseable);
    }
    EXPECT_EQ(m_penOn->m_rec.Count(EVENTCODE_EStart), 1);
    pen->Destroy();
  }
}

// While the animation runs a use is lost, not kept for later; so are triggers without a cause (as a range
// sends them) and from a dead entity.
TEST_F(SwitchTest, UsesDuringTheAnimationAndFromNoLivingCauseDoNothing) {
  CSwitch *pen = NewSwitch(SWT_ONOFF);
  CLevelMonster *penDead = NewMonster(FLOAT3D(0, 0, 4));
  Use(pen, nullptr);
  Use(pen, penDead);
  EXPECT_FALSE(pen->m_bSwitchON);
  EXPECT_TRUE(pen->m_bUseable);
  EXPECT_EQ(m_penOn->m_rec.Count(EVENTCODE_EStart), 0);

  Use(pen, m_penUser);
  RunTo(wo.CurrentTime() + AnimLength(pen, OnAnim) / 2.0f);
  Use(pen, m_penUser);
  Finish(pen, OnAnim);
  EXPECT_TRUE(pen->m_bSwitchON);
  EXPECT_TRUE(pen->m_bUseable);
  EXPECT_EQ(m_penOff->m_rec.Count(EVENTCODE_EStop), 0);
}

// Level logic forces the positions: a Once switch the player turned on is turned off by EStop, which sends
// the OFF event and makes it usable again; EStart turns it on without a user and leaves it unusable.
TEST_F(SwitchTest, LevelOrdersTurnAOnceSwitchOffAndOnAgain) {
  CSwitch *pen = NewSwitch(SWT_ONCE);
  Use(pen, m_penUser);
  Finish(pen, OnAnim);
  EXPECT_FALSE(pen->m_bUseable);
  Send(pen, EStop());
  EXPECT_FALSE(pen->m_bSwitchON);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), OffAnim);
  ASSERT_EQ(m_penOff->m_rec.Count(EVENTCODE_EStop), 1);
  EXPECT_FALSE(pen->m_bUseable);
  Finish(pen, OffAnim);
  EXPECT_TRUE(pen->m_bUseable);
  Send(pen, EStart());
  EXPECT_TRUE(pen->m_bSwitchON);
  EXPECT_EQ(m_penOn->m_rec.Count(EVENTCODE_EStart), 2);
  Finish(pen, OnAnim);
  EXPECT_FALSE(pen->m_bUseable);
}

// An order into the position the switch has sends nothing and leaves it as a finished move would: an On/Off
// switch usable, a Once switch that is on unusable, one that is off usable.
TEST_F(SwitchTest, AnOrderIntoThePositionItHasLeavesItAsAFinishedMoveWould) {
  struct Case {
    SwitchType swt;
    BOOL bOn;
    BOOL bUseable;
  };
  for (const Case &c : {Case{SWT_ONOFF, TRUE, TRUE}, Case{SWT_ONOFF, FALSE, TRUE},
                        Case{SWT_ONCE, TRUE, FALSE}, Case{SWT_ONCE, FALSE, TRUE}}) {
    SCOPED_TRACE(testing::Message() << c.swt << " on " << c.bOn);
    CSwitch *pen = NewSwitch(c.swt);
    if (c.bOn) {
      Send(pen, EStart());
      Finish(pen, OnAnim);
    }
    m_penOn->m_rec = {};
    m_penOff->m_rec = {};
    if (c.bOn) {
      Send(pen, EStart());
    } else {
      Send(pen, EStop());
    }
    wo.RunTicks(1);
    EXPECT_EQ(pen->m_bSwitchON, c.bOn);
    EXPECT_EQ(pen->m_bUseable, c.bUseable);
    EXPECT_TRUE(m_penOn->m_rec.rec_aReceived.empty());
    EXPECT_TRUE(m_penOff->m_rec.rec_aReceived.empty());
    pen->Destroy();
  }
}

// Without "OFF Target" the OFF event goes to "ON-OFF Target"; with the default "OFF Event type" turning off
// sends nothing.
TEST_F(SwitchTest, TheOffEventFallsBackToTheOnOffTargetAndIsNoneByDefault) {
  CSwitch *penFallBack = NewSwitch(SWT_ONOFF, [](CSwitch &en) { en.m_penOffTarget = nullptr; });
  CSwitch *penDefault = NewSwitch(SWT_ONOFF, [](CSwitch &en) { en.m_eetOffEvent = EET_IGNORE; });
  for (CSwitch *pen : {penFallBack, penDefault}) {
    Use(pen, m_penUser);
    Finish(pen, OnAnim);
    Use(pen, m_penUser);
    EXPECT_FALSE(pen->m_bSwitchON);
  }
  EXPECT_EQ(m_penOn->m_rec.Count(EVENTCODE_EStop), 1);
  EXPECT_EQ(m_penOff->m_rec.Count(EVENTCODE_EStop), 0);
  EXPECT_EQ(m_penOn->m_rec.Last(EVENTCODE_EStop)->re_penCause, nullptr);
}

// An On/Off switch with a destruction breaks at its death, even during a move, and triggers its destruction
// target; a Once switch, and one without a destruction, stay.
TEST_F(SwitchTest, OnlyABreakableOnOffSwitchBreaks) {
  auto *penDestruction = New<CModelDestruction>("Classes\\ModelDestruction.ecl", FLOAT3D(0, 10, 0));
  penDestruction->Initialize();
  struct Case {
    SwitchType swt;
    BOOL bDestruction;
    BOOL bMoving;
    BOOL bBreaks;
  };
  for (const Case &c : {Case{SWT_ONOFF, TRUE, FALSE, TRUE}, Case{SWT_ONOFF, TRUE, TRUE, TRUE},
                        Case{SWT_ONOFF, FALSE, FALSE, FALSE}, Case{SWT_ONCE, TRUE, FALSE, FALSE}}) {
    SCOPED_TRACE(testing::Message() << c.swt << " destruction " << c.bDestruction << " moving " << c.bMoving);
    m_penOff->m_rec = {};
    CSwitch *pen = NewSwitch(c.swt, [&](CSwitch &en) {
      en.m_penDestruction = c.bDestruction ? penDestruction : nullptr;
      en.m_penDestroyTarget = m_penOff;
    });
    if (c.bMoving) Use(pen, m_penUser);
    Send(pen, EDeath());
    EXPECT_EQ(pen->IsDestroyed(), c.bBreaks);
    EXPECT_EQ(m_penOff->m_rec.Count(EVENTCODE_ETrigger), c.bBreaks ? 1 : 0);
    if (!pen->IsDestroyed()) pen->Destroy();
  }
}

} // namespace
