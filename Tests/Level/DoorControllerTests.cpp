// The door controller: each type's passes and triggers (who may open, what is sent with which cause, the
// message), the key used up, activation of the automatic door, a key no player holds, the description by
// targets, and stretching.
#include "LevelFixture.h"
#include "common/Global.h"
#include "level/DoorController.h"

#include <Engine/Base/Console.h>

#include <string>
#include <vector>

namespace {

using namespace LevelTestClasses;

// A designer's text that a format would mangle.
constexpr const char *LockedText = "Locked: 100% %s";

class DoorControllerTest : public LevelTest {
protected:
  CPlayer *m_penPlayer = nullptr;
  CLevelMonster *m_penMonster = nullptr;
  CLevelMonster *m_penDead = nullptr;
  CLevelReceiver *m_penLeaf1 = nullptr;
  CLevelReceiver *m_penLeaf2 = nullptr;
  CLevelReceiver *m_penLocked = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    Floor();
    m_penPlayer = NewPlayer(0, FLOAT3D(0, 0, 5));
    m_penMonster = NewMonster(FLOAT3D(3, 0, 5));
    m_penMonster->SetFlags(m_penMonster->GetFlags() | ENF_ALIVE);
    m_penDead = NewMonster(FLOAT3D(-3, 0, 5));
    m_penLeaf1 = NewReceiver(FLOAT3D(1, 0, 0));
    m_penLeaf2 = NewReceiver(FLOAT3D(-1, 0, 0));
    m_penLocked = NewReceiver(FLOAT3D(0, 0, -3));
  }
  CDoorController *NewDoor(DoorType dt, BOOL bPlayersOnly = TRUE, KeyItemType kit = KIT_CROSSGOLD) {
    auto *pen = New<CDoorController>("Classes\\DoorController.ecl");
    pen->m_dtType = dt;
    pen->m_bPlayersOnly = bPlayersOnly;
    pen->m_kitKey = kit;
    pen->m_penTarget1 = m_penLeaf1;
    pen->m_penTarget2 = m_penLeaf2;
    pen->m_penLockedTarget = m_penLocked;
    pen->m_strLockedMessage = LockedText;
    pen->Initialize();
    RunTo(wo.CurrentTime() + 0.2f);
    return pen;
  }
  void Pass(CDoorController *pen, CEntity *penPasser) {
    EPass ePass;
    ePass.penOther = penPasser;
    Send(pen, ePass);
  }
  void Trigger(CDoorController *pen, CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    Send(pen, eTrigger);
  }
  CEntity *Who(char ch) const {
    return ch == 'p' ? (CEntity *)m_penPlayer : ch == 'm' ? (CEntity *)m_penMonster : (CEntity *)m_penDead;
  }
};

// Steps: "P" passes, "T" triggers; then who: the player, a living monster or a dead one.
TEST_F(DoorControllerTest, EachTypeOpensForWhomItShould) {
  struct Case {
    const char *strName;
    DoorType dt;
    BOOL bPlayersOnly;
    BOOL bHoldsKey;
    std::vector<std::string> astrSteps;
    INDEX ctOpened;
    char chOpenedBy;
    INDEX ctLocked;
    BOOL bMessage;
  };
  const Case acases[] = {
      {"auto, players only", DT_AUTO, TRUE, FALSE, {"Pm", "Pp", "Pp"}, 2, 'p', 0, FALSE},
      {"auto, anyone alive", DT_AUTO, FALSE, FALSE, {"Pd", "Pm"}, 1, 'm', 0, FALSE},
      {"triggered", DT_TRIGGERED, TRUE, FALSE, {"Pp", "Tm", "Pp", "Tp"}, 1, 'm', 1, TRUE},
      {"triggered, a monster passing", DT_TRIGGERED, TRUE, FALSE, {"Pm", "Pd"}, 0, ' ', 0, FALSE},
      {"triggered auto", DT_TRIGGEREDAUTO, TRUE, FALSE, {"Pp", "Tm", "Pp", "Pp"}, 2, 'p', 1, TRUE},
      {"triggered auto, anyone alive", DT_TRIGGEREDAUTO, FALSE, FALSE, {"Pm", "Pd"}, 0, ' ', 1, TRUE},
      {"locked, with the key", DT_LOCKED, FALSE, TRUE, {"Pm", "Pp", "Pp"}, 2, 'p', 0, FALSE},
      {"locked, without it", DT_LOCKED, TRUE, FALSE, {"Pp", "Tm", "Pp"}, 0, ' ', 2, FALSE},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strName);
    m_penPlayer->m_ulHeldKeys = c.bHoldsKey ? 1UL << KIT_CROSSGOLD : 0;
    m_penPlayer->m_strOverlayText = "";
    for (CLevelReceiver *pen : {m_penLeaf1, m_penLeaf2, m_penLocked})
      pen->m_rec = {};
    CDoorController *pen = NewDoor(c.dt, c.bPlayersOnly);
    for (const std::string &strStep : c.astrSteps) {
      if (strStep[0] == 'P') {
        Pass(pen, Who(strStep[1]));
      } else {
        Trigger(pen, Who(strStep[1]));
      }
    }
    EXPECT_EQ(m_penLeaf1->m_rec.Count(EVENTCODE_ETrigger), c.ctOpened);
    EXPECT_EQ(m_penLeaf2->m_rec.Count(EVENTCODE_ETrigger), c.ctOpened);
    // Every opening carries its opener as the cause, the key's too, so a chain behind the leaves is credited.
    for (const Received &re : m_penLeaf1->m_rec.rec_aReceived) {
      if (re.re_slEvent == EVENTCODE_ETrigger) {
        EXPECT_EQ(re.re_penCause, Who(c.chOpenedBy));
      }
    }
    ASSERT_EQ(m_penLocked->m_rec.Count(EVENTCODE_ETrigger), c.ctLocked);
    if (c.ctLocked > 0) {
      // The one refused is the cause: the player, or the monster first in the table's refusals.
      EXPECT_EQ(m_penLocked->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, Who(c.astrSteps[0][1]));
    }
    // Shown as written, for three seconds, to the passer or, for a monster, the nearest player.
    EXPECT_EQ(m_penPlayer->m_strOverlayText, c.bMessage ? LockedText : "");
    pen->Destroy();
  }
}

// The key is used up, the other keys kept, and the door stays open to passers as an automatic one.
TEST_F(DoorControllerTest, ALockedDoorTakesOnlyItsKeyAndTurnsAutomatic) {
  m_penPlayer->m_ulHeldKeys = (1UL << KIT_CROSSGOLD) | (1UL << KIT_CRYSTALSKULL);
  CDoorController *pen = NewDoor(DT_LOCKED);
  Pass(pen, m_penPlayer);
  EXPECT_EQ(m_penPlayer->m_ulHeldKeys, 1UL << KIT_CRYSTALSKULL);
  EXPECT_EQ(pen->en_aslStateStack.back(), CDoorController::StateAutoDoor_02);
  Send(pen, EDeactivate());
  Pass(pen, m_penPlayer);
  EXPECT_EQ(m_penLeaf1->m_rec.Count(EVENTCODE_ETrigger), 1);
  Send(pen, EActivate());
  Pass(pen, m_penPlayer);
  EXPECT_EQ(m_penLeaf1->m_rec.Count(EVENTCODE_ETrigger), 2);
}

// An automatic door that starts inactive opens nothing until activated, and nothing again once deactivated.
TEST_F(DoorControllerTest, AnInactiveAutomaticDoorWaitsForActivation) {
  auto *pen = New<CDoorController>("Classes\\DoorController.ecl");
  pen->m_penTarget1 = m_penLeaf1;
  pen->m_bActive = FALSE;
  pen->Initialize();
  RunTo(wo.CurrentTime() + 0.2f);
  Pass(pen, m_penPlayer);
  EXPECT_EQ(m_penLeaf1->m_rec.Count(EVENTCODE_ETrigger), 0);
  Send(pen, EActivate());
  EXPECT_TRUE(pen->m_bActive);
  Pass(pen, m_penPlayer);
  EXPECT_EQ(m_penLeaf1->m_rec.Count(EVENTCODE_ETrigger), 1);
  Send(pen, EDeactivate());
  EXPECT_FALSE(pen->m_bActive);
  Pass(pen, m_penPlayer);
  EXPECT_EQ(m_penLeaf1->m_rec.Count(EVENTCODE_ETrigger), 1);
}

// A locked door asking for a key the player is only told of is reported at its start.
TEST_F(DoorControllerTest, AKeyNoPlayerHoldsIsReported) {
  for (KeyItemType kit : {KIT_JAGUARGOLD, KIT_HAWKWINGS01, KIT_HAWKWINGS02, KIT_TABLET, KIT_CROSSGOLD}) {
    SCOPED_TRACE(kit);
    _pConsole->Clear();
    NewDoor(DT_LOCKED, TRUE, kit)->Destroy();
    EXPECT_EQ(_pConsole->CountLinesWith("is announced to the player but never held"),
              kit == KIT_CROSSGOLD ? 0 : 1);
  }
  _pConsole->Clear();
  NewDoor(DT_AUTO, TRUE, KIT_TABLET);
  EXPECT_EQ(_pConsole->CountLinesWith("never held"), 0);
}

TEST_F(DoorControllerTest, TheDescriptionNamesTheFirstTargetOrBoth) {
  struct Case {
    BOOL b1, b2;
    const char *strDescription;
  };
  // Named targets: two more controllers.
  auto *penLeft = New<CDoorController>("Classes\\DoorController.ecl");
  auto *penRight = New<CDoorController>("Classes\\DoorController.ecl");
  penLeft->m_strName = "Left";
  penRight->m_strName = "Right";
  auto *pen = New<CDoorController>("Classes\\DoorController.ecl");
  for (const Case &c : {Case{TRUE, TRUE, "->Left,Right"}, Case{TRUE, FALSE, "->Left"},
                        Case{FALSE, TRUE, "-><none>"}, Case{FALSE, FALSE, "-><none>"}}) {
    pen->m_penTarget1 = c.b1 ? penLeft : nullptr;
    pen->m_penTarget2 = c.b2 ? penRight : nullptr;
    EXPECT_EQ(pen->GetDescription(), c.strDescription);
  }
}

TEST_F(DoorControllerTest, StretchingScalesTheBoxAndMirroringDoesNot) {
  auto *pen = New<CDoorController>("Classes\\DoorController.ecl");
  pen->MirrorAndStretch(2.0f, TRUE);
  EXPECT_FLOAT_EQ(pen->m_fWidth, 4.0f);
  EXPECT_FLOAT_EQ(pen->m_fHeight, 6.0f);
}

} // namespace
