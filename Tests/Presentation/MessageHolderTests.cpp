// The message holder with the real player: delivery on trigger, one copy of a message however often it
// comes, analysing only while active and near, a start marker's chain delivering past "Active", and files
// that do not open from the data folder.
#include "Support/PlayerArena.h"
#include "common/Global.h"
#include "player/PlayerMarker.h"
#include "presentation/MessageHolder.h"

#include <Engine/Base/Console.h>

#include <string>
#include <vector>

namespace {

constexpr const char *FirstMessage = "Tests\\Data\\Messages\\Information\\First.txt";
constexpr const char *SecondMessage = "Tests\\Data\\Messages\\Information\\Second.txt";
constexpr const char *ThirdMessage = "Tests\\Data\\Messages\\Information\\Third.txt";

class MessageHolderTest : public PlayerArenaTest {
protected:
  CMessageHolder *NewHolder(const char *strFile, const FLOAT3D &vAt = FLOAT3D(0, 0, -1)) {
    CMessageHolder *penHolder = static_cast<CMessageHolder *>(
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), CTFileName("Classes\\MessageHolder.ecl")));
    penHolder->m_fnmMessage = CTFileName(strFile);
    penHolder->Initialize();
    return penHolder;
  }
  void Send(CEntity *penTo, const CEntityEvent &ee) {
    penTo->SendEvent(ee);
    wo.HandleSentEvents();
  }
  void TriggerBy(CEntity *penHolder, CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    Send(penHolder, eTrigger);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> astr;
    for (const CCompMessageID &cmi : pen->m_acmMessages)
      astr.push_back(cmi.cmi_fnmFile.c_str());
    return astr;
  }
  // The player aims at the entity from the distance and presses use.
  void UseAt(CEntity *penAimed, FLOAT fDistance) {
    CPlayerWeapons *penWeapons = pen->GetPlayerWeapons();
    penWeapons->m_penRayHit = penAimed;
    penWeapons->m_fRayHitDistance = fDistance;
    pen->UsePressed(FALSE);
  }
};

// Each trigger sends the message; the player keeps one copy and announces it once.
TEST_F(MessageHolderTest, ATriggerDeliversAndADuplicateIsKeptOnce) {
  Arena(FLOAT3D(0, 0, 0));
  wo.wo_astrLogEventClasses.push_back("Player");
  CMessageHolder *penHolder = NewHolder(FirstMessage);
  const size_t ctBefore = pen->m_acmMessages.size();
  _pSound->ClearRecords();
  TriggerBy(penHolder, pen);
  TriggerBy(penHolder, pen);
  EXPECT_EQ(_pConsole->CountLinesWith("Event EComputerMessage to Player"), 2);
  ASSERT_EQ(pen->m_acmMessages.size(), ctBefore + 1);
  EXPECT_EQ(Messages().back(), FirstMessage);
  EXPECT_EQ(pen->m_ctUnreadMessages, 1);
  EXPECT_EQ(Plays("Sounds\\Player\\Info.wav"), 1);
  // Deactivated, a trigger delivers nothing; activated, it delivers again.
  CMessageHolder *penSecond = NewHolder(SecondMessage);
  Send(penSecond, EDeactivate());
  TriggerBy(penSecond, pen);
  EXPECT_FALSE(pen->HasMessage(CTFileName(SecondMessage)));
  Send(penSecond, EActivate());
  TriggerBy(penSecond, nullptr);
  EXPECT_TRUE(pen->HasMessage(CTFileName(SecondMessage)));
}

// Analysing: a holder offers its message only while active, from closer than its "Distance", and only what
// the player does not have; use takes it.
TEST_F(MessageHolderTest, AnalysingOnlyWhileActiveAndNear) {
  Arena(FLOAT3D(0, 0, 0));
  CMessageHolder *penHolder = NewHolder(FirstMessage);
  penHolder->m_fDistance = 3.0f;
  struct Case {
    const char *strWhat;
    BOOL bActive;
    FLOAT fDistance;
  };
  const Case acases[] = {
      {"at the distance", TRUE, 3.0f},
      {"far", TRUE, 10.0f},
      {"inactive", FALSE, 1.0f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    if (c.bActive) {
      Send(penHolder, EActivate());
    } else {
      Send(penHolder, EDeactivate());
    }
    EXPECT_EQ(pen->AnalysableMessage(penHolder, c.fDistance), nullptr);
    UseAt(penHolder, c.fDistance);
    EXPECT_FALSE(pen->HasMessage(CTFileName(FirstMessage)));
  }
  Send(penHolder, EActivate());
  const CTFileName *pfnmOffered = pen->AnalysableMessage(penHolder, 2.9f);
  ASSERT_NE(pfnmOffered, nullptr);
  EXPECT_EQ(*pfnmOffered, CTFileName(FirstMessage));
  UseAt(penHolder, 2.9f);
  EXPECT_TRUE(pen->HasMessage(CTFileName(FirstMessage)));
  EXPECT_EQ(pen->AnalysableMessage(penHolder, 1.0f), nullptr);
  // Other entities offer nothing.
  EXPECT_EQ(pen->AnalysableMessage(pen, 1.0f), nullptr);
}

// Aimed at from near, an active holder prompts "Analyze" and use hands its message over; then the prompt
// goes. The targeting ray passes by editor models, so the holder here is shown as a model for the ray to
// find it.
TEST_F(MessageHolderTest, AimedAtItPromptsAndUseTakesTheMessage) {
  Arena(FLOAT3D(0, 0, 0));
  CMessageHolder *penHolder = NewHolder(FirstMessage, FLOAT3D(0, 1.7f, -1.2f));
  penHolder->InitAsModel();
  CPlayerWeapons *penWeapons = pen->GetPlayerWeapons();
  Tick();
  ASSERT_EQ(penWeapons->m_penRayHit, penHolder);
  EXPECT_EQ(penWeapons->m_strTargetText, "Analyze");
  penWeapons->m_strTargetText = "";
  Tick(FLOAT3D(0, 0, 0), 0x20);
  EXPECT_TRUE(pen->HasMessage(CTFileName(FirstMessage)));
  Ticks(2);
  EXPECT_EQ(penWeapons->m_strTargetText, "");
}

// A start marker's chain: every holder's message reaches the starting player, inactive ones too, each once;
// a chain that comes back on itself ends there.
TEST_F(MessageHolderTest, AStartMarkersChainDeliversPastActive) {
  Arena(FLOAT3D(0, 0, 0));
  CMessageHolder *penFirst = NewHolder(FirstMessage);
  CMessageHolder *penSecond = NewHolder(SecondMessage);
  CMessageHolder *penThird = NewHolder(ThirdMessage);
  penFirst->m_penNext = penSecond;
  penSecond->m_penNext = penThird;
  penThird->m_penNext = penFirst;
  Send(penFirst, EDeactivate());
  Send(penSecond, EDeactivate());
  CPlayerMarker *penMarker = static_cast<CPlayerMarker *>(wo.GetEntityWithName("Player Start - "));
  ASSERT_NE(penMarker, nullptr);
  penMarker->m_penMessage = penFirst;
  const size_t ctBefore = pen->m_acmMessages.size();
  pen->TeleportPlayer(1);
  pen->TeleportPlayer(1);
  const std::vector<std::string> astr = Messages();
  ASSERT_EQ(astr.size(), ctBefore + 3);
  EXPECT_EQ(std::vector<std::string>(astr.end() - 3, astr.end()),
            (std::vector<std::string>{FirstMessage, SecondMessage, ThirdMessage}));
}

// A file that does not open from the data folder (none named, missing, outside the folder, a folder) is
// reported with the engine's reason and delivered by no way; a chain goes on past it.
TEST_F(MessageHolderTest, AFileThatDoesNotOpenIsReportedAndNotDelivered) {
  Arena(FLOAT3D(0, 0, 0));
  struct Case {
    const char *strFile;
    const char *strReason;
  };
  const Case acases[] = {
      {"", "Cannot open a file without a file name"},
      {"Tests\\Data\\Messages\\Information\\Missing.txt", "Cannot open file"},
      {"..\\Outside.txt", "the path leaves the data folder"},
      {"/etc/hostname", "Cannot use absolute path"},
      {"Tests\\Data\\Messages", "it is a folder"},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strFile);
    _pConsole->Clear();
    const size_t ctBefore = pen->m_acmMessages.size();
    CMessageHolder *penHolder = NewHolder(c.strFile);
    TriggerBy(penHolder, pen);
    EXPECT_EQ(pen->m_acmMessages.size(), ctBefore);
    EXPECT_EQ(_pConsole->CountLinesWith(c.strReason), 1) << _pConsole->con_strLog.c_str();
    EXPECT_EQ(_pConsole->CountLinesWith("MessageHolder 'MessageHolder' at (0, 0, -1), Message:"), 1)
        << _pConsole->con_strLog.c_str();
    EXPECT_EQ(pen->AnalysableMessage(penHolder, 1.0f), nullptr);
    UseAt(penHolder, 1.0f);
    EXPECT_EQ(pen->m_acmMessages.size(), ctBefore);
    penHolder->Destroy();
  }
  CMessageHolder *penBad = NewHolder("Tests\\Data\\Messages\\Information\\Missing.txt");
  CMessageHolder *penGood = NewHolder(SecondMessage);
  penBad->m_penNext = penGood;
  static_cast<CPlayerMarker *>(wo.GetEntityWithName("Player Start - "))->m_penMessage = penBad;
  pen->TeleportPlayer(1);
  EXPECT_TRUE(pen->HasMessage(CTFileName(SecondMessage)));
  EXPECT_FALSE(pen->HasMessage(CTFileName("Tests\\Data\\Messages\\Information\\Missing.txt")));
}

} // namespace
