// The trigger: counting (use, tell, reuse), its wait, the firing's targets, range, score, secret and message,
// its limit of firings, and chains that come back to it.
#include "LevelFixture.h"
#include "Support/PlayerArena.h"
#include "level/Trigger.h"

#include <Engine/Base/Console.h>

namespace {

using namespace LevelTestClasses;

class TriggerTest : public LevelTest {
protected:
  CLevelPlayer *m_penPlayer = nullptr;
  CLevelReceiver *m_penTarget = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    m_penPlayer = NewPlayer(0, FLOAT3D(0, 0, 10));
    m_penTarget = NewReceiver(FLOAT3D(20, 0, 0));
  }
  CTrigger *NewTrigger() {
    CTrigger *pen = New<CTrigger>("Classes\\Trigger.ecl");
    pen->m_apenTarget[0] = m_penTarget;
    return pen;
  }
  // Starts it and lets its start-up delay pass.
  void Start(CTrigger *pen) {
    pen->Initialize();
    RunTo(wo.CurrentTime() + 0.2f);
  }
  void TriggerBy(CEntity *pen, CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    Send(pen, eTrigger);
  }
  INDEX Firings() const { return m_penTarget->m_rec.Count(EVENTCODE_ETrigger); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> astr;
    for (const Received &re : m_penPlayer->m_rec.rec_aReceived) {
      if (re.re_slEvent == EVENTCODE_ECenterMessage) astr.push_back(re.re_strText);
    }
    return astr;
  }
};

// "Count" 3 with "Count tell": 2 and 1 to go, then it fires; without "Count reuse" it stays used up, with it
// the count starts again.
TEST_F(TriggerTest, CountsTellsAndReuses) {
  for (BOOL bReuse : {FALSE, TRUE}) {
    SCOPED_TRACE(bReuse ? "reuse" : "once");
    m_penPlayer->m_rec = CRecord();
    m_penTarget->m_rec = CRecord();
    CTrigger *pen = NewTrigger();
    pen->m_iCount = 3;
    pen->m_bUseCount = TRUE;
    pen->m_bTellCount = TRUE;
    pen->m_bReuseCount = bReuse;
    Start(pen);
    std::vector<INDEX> actFirings;
    for (INDEX i = 0; i < 6; i++) {
      TriggerBy(pen, m_penPlayer);
      actFirings.push_back(Firings());
    }
    if (bReuse) {
      EXPECT_EQ(actFirings, (std::vector<INDEX>{0, 0, 1, 1, 1, 2}));
      EXPECT_EQ(Messages(), (std::vector<std::string>{"2 more to go...", "1 more to go...", "2 more to go...",
                                                      "1 more to go..."}));
    } else {
      EXPECT_EQ(actFirings, (std::vector<INDEX>{0, 0, 1, 1, 1, 1}));
      EXPECT_EQ(Messages(), (std::vector<std::string>{"2 more to go...", "1 more to go..."}));
    }
    EXPECT_EQ(m_penTarget->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, m_penPlayer);
  }
}

// "Count" 0 never fires on triggers; "Auto start" still fires it, and each activation resets the count.
TEST_F(TriggerTest, ZeroCountFiresOnlyByAutoStartAndActivationResetsTheCount) {
  CTrigger *pen = NewTrigger();
  pen->m_iCount = 0;
  pen->m_bUseCount = TRUE;
  pen->m_bAutoStart = TRUE;
  Start(pen);
  EXPECT_EQ(Firings(), 1);
  TriggerBy(pen, m_penPlayer);
  EXPECT_EQ(Firings(), 1);

  CTrigger *penTwo = NewTrigger();
  penTwo->m_iCount = 2;
  penTwo->m_bUseCount = TRUE;
  Start(penTwo);
  TriggerBy(penTwo, m_penPlayer);
  EXPECT_EQ(penTwo->m_iCountTmp, 1);
  Send(penTwo, EDeactivate());
  // Inactive, it ignores triggers, starts and deactivations.
  TriggerBy(penTwo, m_penPlayer);
  Send(penTwo, EStart());
  Send(penTwo, EDeactivate());
  EXPECT_EQ(Firings(), 1);
  EXPECT_FALSE(penTwo->m_bActive);
  Send(penTwo, EActivate());
  EXPECT_EQ(penTwo->m_iCountTmp, 2);
  TriggerBy(penTwo, m_penPlayer);
  EXPECT_EQ(Firings(), 1);
  TriggerBy(penTwo, m_penPlayer);
  EXPECT_EQ(Firings(), 2);
}

// The score, truncated, and one secret go to the causing player on the first firing only; the message on
// every firing, as the designer wrote it even when it looks like a format.
TEST_F(TriggerTest, ScoreAndSecretOnceMessageEachTime) {
  CTrigger *pen = NewTrigger();
  pen->m_fScore = 100.9f;
  pen->m_strMessage = "100% %s%n found";
  Start(pen);
  TriggerBy(pen, m_penPlayer);
  TriggerBy(pen, m_penPlayer);
  EXPECT_EQ(Firings(), 2);
  EXPECT_EQ(m_penPlayer->m_rec.Count(EVENTCODE_EReceiveScore), 1);
  EXPECT_EQ(m_penPlayer->m_rec.Last(EVENTCODE_EReceiveScore)->re_iPoints, 100);
  EXPECT_EQ(m_penPlayer->m_rec.Count(EVENTCODE_ESecretFound), 1);
  EXPECT_EQ(pen->m_fScore, 0.0f);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"100% %s%n found", "100% %s%n found"}));
}

// The causing player is the library's player, farther from the trigger than the slot's double: the score, the
// secret and the message are its own, and the double, though nearer, gets none of them.
TEST_F(TriggerTest, TheCausingPlayerIsCreditedNotTheNearest) {
  CPlayer *penCause = JoinPlayerAt(wo, 1, FLOAT3D(0, 0, 30));
  ASSERT_NE(penCause, nullptr);
  CTrigger *pen = NewTrigger();
  pen->m_fScore = 40.0f;
  pen->m_strMessage = "Found";
  Start(pen);
  TriggerBy(pen, penCause);
  EXPECT_EQ(penCause->m_statsLevel.iScore, 40);
  EXPECT_EQ(penCause->m_statsLevel.iSecrets, 1);
  EXPECT_EQ(penCause->m_strOverlayText, "Found");
  EXPECT_EQ(m_penPlayer->m_rec.Count(EVENTCODE_EReceiveScore), 0);
  EXPECT_EQ(m_penPlayer->m_rec.Count(EVENTCODE_ECenterMessage), 0);
  EXPECT_EQ(m_penTarget->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penCause);
}

// A score too big for an integer gives the largest points, not what a plain cast makes of it.
TEST_F(TriggerTest, AHugeScoreIsClamped) {
  CTrigger *pen = NewTrigger();
  pen->m_fScore = 1e30f;
  Start(pen);
  // A start without a cause: the nearest player is credited.
  Send(pen, EStart());
  ASSERT_EQ(m_penPlayer->m_rec.Count(EVENTCODE_EReceiveScore), 1);
  EXPECT_EQ(m_penPlayer->m_rec.Last(EVENTCODE_EReceiveScore)->re_iPoints, 2147483647);
  EXPECT_EQ(m_penTarget->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, nullptr);
}

// "Max trigs" 2 destroys the trigger at the end of its second firing; 0 and -1 set no limit.
TEST_F(TriggerTest, MaxTrigs) {
  struct Case {
    INDEX iMax;
    INDEX ctFirings;
    bool bDestroyed;
  };
  for (const Case &c : {Case{2, 2, true}, Case{0, 4, false}, Case{-1, 4, false}, Case{1, 1, true}}) {
    SCOPED_TRACE(c.iMax);
    m_penTarget->m_rec = CRecord();
    CTrigger *pen = NewTrigger();
    pen->m_ctMaxTrigs = c.iMax;
    Start(pen);
    CEntityPointer penKeep(pen);
    for (INDEX i = 0; i < 4; i++)
      TriggerBy(pen, m_penPlayer);
    EXPECT_EQ(Firings(), c.ctFirings);
    EXPECT_EQ(pen->IsDestroyed(), c.bDestroyed);
  }
}

// "Wait" 5: a second trigger during the wait is lost; a deactivation during it abandons the firing.
TEST_F(TriggerTest, WaitDropsTriggersAndADeactivationAbandonsTheFiring) {
  CTrigger *pen = NewTrigger();
  pen->m_fWaitTime = 5.0f;
  Start(pen);
  const TIME tmStart = wo.CurrentTime();
  TriggerBy(pen, m_penPlayer);
  RunTo(tmStart + 1.0f);
  TriggerBy(pen, m_penPlayer);
  RunTo(tmStart + 4.9f);
  EXPECT_EQ(Firings(), 0);
  RunTo(tmStart + 5.2f);
  EXPECT_EQ(Firings(), 1);
  RunTo(tmStart + 12.0f);
  EXPECT_EQ(Firings(), 1);

  TriggerBy(pen, m_penPlayer);
  RunTo(wo.CurrentTime() + 2.0f);
  Send(pen, EDeactivate());
  RunTo(wo.CurrentTime() + 10.0f);
  EXPECT_EQ(Firings(), 1);
  EXPECT_FALSE(pen->m_bActive);
  EXPECT_EQ(pen->GetStateCount(), 1);
}

// "Auto start" with "Active" false fires only when activated, and then at once.
TEST_F(TriggerTest, AutoStartWaitsForActivation) {
  CTrigger *pen = NewTrigger();
  pen->m_bAutoStart = TRUE;
  pen->m_bActive = FALSE;
  Start(pen);
  RunTo(2.0f);
  EXPECT_EQ(Firings(), 0);
  Send(pen, EActivate());
  EXPECT_EQ(Firings(), 1);
}

// The range event reaches what stands within "Send Range" of the trigger on every axis; a range of 0 is
// raised to 0.01 at the start.
TEST_F(TriggerTest, RangeBox) {
  CTrigger *pen = NewTrigger();
  pen->m_apenTarget[0] = nullptr;
  pen->m_eetRange = EET_STOP;
  pen->m_fSendRange = 2.0f;
  CLevelReceiver *penIn = NewReceiver(FLOAT3D(1.5f, -1.5f, 1.9f));
  CLevelReceiver *penOut = NewReceiver(FLOAT3D(0.0f, 0.0f, 2.5f));
  Start(pen);
  TriggerBy(pen, m_penPlayer);
  EXPECT_EQ(penIn->m_rec.Count(EVENTCODE_EStop), 1);
  EXPECT_EQ(penOut->m_rec.Count(EVENTCODE_EStop), 0);

  CTrigger *penZero = NewTrigger();
  penZero->m_fSendRange = 0.0f;
  Start(penZero);
  EXPECT_FLOAT_EQ(penZero->m_fSendRange, 0.01f);
}

// A trigger that targets itself, and a ring of two without a wait, end within the tick: the cap on state
// changes stops them with its report.
TEST_F(TriggerTest, SelfTargetingAndRingsEndWithTheCapReport) {
  CTrigger *penSelf = NewTrigger();
  penSelf->m_apenTarget[1] = penSelf;
  Start(penSelf);
  _pConsole->Clear();
  TriggerBy(penSelf, m_penPlayer);
  EXPECT_GT(Firings(), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("state changes in one tick"), 1);

  CTrigger *penA = NewTrigger();
  CTrigger *penB = NewTrigger();
  penA->m_apenTarget[1] = penB;
  penB->m_apenTarget[1] = penA;
  Start(penA);
  Start(penB);
  _pConsole->Clear();
  TriggerBy(penA, m_penPlayer);
  EXPECT_GE(_pConsole->CountLinesWith("state changes in one tick"), 1);
  // A start into its own range box comes back to it as a trigger.
  CTrigger *penRange = NewTrigger();
  penRange->m_eetRange = EET_START;
  penRange->SetPlacement(CPlacement3D(FLOAT3D(50, 0, 0), ANGLE3D()));
  Start(penRange);
  _pConsole->Clear();
  TriggerBy(penRange, m_penPlayer);
  EXPECT_EQ(_pConsole->CountLinesWith("state changes in one tick"), 1);
  // The next tick goes on as usual.
  RunTo(wo.CurrentTime() + 0.5f);
  const INDEX ctBefore = Firings();
  TriggerBy(penSelf, m_penPlayer);
  EXPECT_GT(Firings(), ctBefore);
}

} // namespace
