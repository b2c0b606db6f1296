// Players of world files and the engine's client hooks: the player section, its scripted input at its ticks,
// connecting and disconnecting, and the copy hook.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Clients.h>
#include <Engine/Network/Network.h>
#include <Engine/Network/PlayerScript.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <gtest/gtest.h>

#include <vector>

namespace PlayerScriptTestClasses {

// A player that keeps every action it is handed, with the tick's time, and counts its hooks.
class CScriptedPlayer : public CPlayerEntity {
public:
  struct Applied {
    TIME ap_tm;
    CPlayerAction ap_pa;
  };
  std::vector<Applied> m_aapApplied;
  INDEX m_ctDisconnects = 0;
  std::vector<ULONG> m_aulCopyFlags;
  // Takes the source's m_iMark when Copy runs. It starts at 0, so a test gives the source a mark
  // other than 0 to tell a copy whose hook ran from one whose hook did not.
  INDEX m_iCopiedMark = 0;
  INDEX m_iMark = 0;

  // The base version is not called, so an action is recorded and has no other effect here. The
  // time is read from the world at the moment of the call, which lets the tests see in which tick
  // an action arrived.
  void ApplyAction(const CPlayerAction &pa, FLOAT) override {
    m_aapApplied.push_back(Applied{GetWorld()->CurrentTime(), pa});
  }
  // The counter goes up before Destroy, and it can be read afterwards only by a caller that still
  // holds the entity, as the disconnect test does with a CEntityPointer.
  void Disconnect() override {
    m_ctDisconnects++;
    Destroy();
  }
  // The cast is unchecked and needs the source to be a CScriptedPlayer too. The base version is
  // not called and m_iMark itself is left alone, so whatever else a copy shares with its source
  // was not brought over by this hook.
  void Copy(CEntity &enOther, ULONG ulFlags) override {
    m_aulCopyFlags.push_back(ulFlags);
    m_iCopiedMark = static_cast<CScriptedPlayer &>(enOther).m_iMark;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_TEST_DOUBLE_RECORD(CScriptedPlayer, CPlayerEntity_DLLClass, "Scripted Player", TCI_SCRIPTED_PLAYER);

// Something that is not a player, registered under the player's class file.
class CNotAPlayer : public CRationalEntity {
public:
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CNotAPlayer, CRationalEntity_DLLClass, "Not A Player", TCI_NOT_A_PLAYER);

// Notes at its timer the last action the player in slot 0 was handed, and when.
class CTimerWitness : public CRationalEntity {
public:
  // No tick has a negative time, so -1 remains visible if the timer never fires or finds no action
  // to note.
  TIME m_tmSeen = -1.0f;
  ULONG m_ulButtonsSeen = 0;
  // Takes only the timer event for itself. The rest goes to the base class, so the witness still
  // starts and runs as an ordinary rational entity.
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_ETimer) return CRationalEntity::HandleEvent(ee);
    const auto *penPlayer = static_cast<const CScriptedPlayer *>(GetWorld()->GetPlayerEntity(0));
    // An empty slot gives null, and a player that has not been handed an action yet has an empty
    // list, on which back() would be undefined.
    if (penPlayer != nullptr && !penPlayer->m_aapApplied.empty()) {
      m_tmSeen = penPlayer->m_aapApplied.back().ap_tm;
      m_ulButtonsSeen = penPlayer->m_aapApplied.back().ap_pa.pa_ulButtons;
    }
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CTimerWitness, CRationalEntity_DLLClass, "Timer Witness", 972);

// Gives each test a fresh world, while the network session, the class registry and the console are
// globals shared between tests. SetUp and TearDown therefore bring those back to a known state.
class PlayerScript : public testing::Test {
protected:
  CWorld m_wo;

  void SetUp() override {
    _pNetwork->ResetSession();
    // From here on a player section or a join creates a CScriptedPlayer, which is what the
    // unchecked casts in Player() and in the tests rely on.
    _pClassRegistry->RegisterClass(PlayerClassFile, &CScriptedPlayer_DLLClass);
    // The tests count console lines, so lines left by an earlier test would spoil the counts.
    _pConsole->Clear();
  }
  void TearDown() override {
    // The world is a member and would be destroyed only after TearDown. Clearing it first lets its
    // players go while their class is still registered and the session still stands.
    m_wo.Clear();
    _pClassRegistry->UnregisterClass(PlayerClassFile);
    _pNetwork->ResetSession();
  }
  // A null entity stays null through the cast. Tests that are not sure of the player assert on the
  // result before they use it.
  CScriptedPlayer *Player(INDEX iSlot) { return static_cast<CScriptedPlayer *>(m_wo.GetPlayerEntity(iSlot)); }
  // Turns a thrown load error into a value that can be compared. The name given to the loader
  // comes back at the head of its messages, as in "p.wld:3: ". The world is not cleared first, so
  // successive loads add to the same one.
  CTString LoadError(const char *strText) {
    try {
      LoadWorldText_t(m_wo, strText, "p.wld");
    } catch (const CTString &strError) {
      return strError;
    }
    return "";
  }
};

TEST_F(PlayerScript, TheSectionConnectsThePlayerWithItsCharacterSlotAndPlacement) {
  // The position is written with brackets and commas and the angles without, so both ways of
  // writing a vector are read here. Slot 2 is used with slots 0 and 1 left empty.
  ASSERT_EQ(LoadError("player \"Scout\"\n"
                      "  slot 2\n"
                      "  position (1, 0, -3)\n"
                      "  angles 90 0 0\n"
                      "  team \"Blue\"\n"
                      "  model \"GravixTarro\"\n"
                      "  body \"Models\\Editor\\Axis.mdl\"\n"
                      "end\n"),
            "");
  CScriptedPlayer *pen = Player(2);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->GetMyPlayerIndex(), 2);
  // The expected character is made from the name and the team alone. The model name is therefore
  // checked on its own below.
  EXPECT_TRUE(pen->en_pcCharacter == CPlayerCharacter("Scout", "Blue"));
  EXPECT_STREQ(pen->en_pcCharacter.GetSettings().GetModelName().c_str(), "GravixTarro");
  EXPECT_EQ(pen->GetPlacement().pl_PositionVector, FLOAT3D(1, 0, -3));
  EXPECT_EQ(pen->GetPlacement().pl_OrientationAngle, ANGLE3D(90, 0, 0));
  ASSERT_NE(pen->GetModelObject(), nullptr);
  ASSERT_NE(pen->GetModelObject()->GetData(), nullptr);
  EXPECT_TRUE(_pNetwork->IsPlayerLocal(pen));
  // Started: Main is its state.
  EXPECT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'Scout' joined in slot 2"), 1);
}

TEST_F(PlayerScript, EachLineHoldsFromItsTickUntilTheNextAndChangesArePrinted) {
  ASSERT_EQ(LoadError("player \"Scout\"\n"
                      "  slot 0\n"
                      "  input\n"
                      "  at 0.1 move 0 0 -5\n"
                      "  at 0.25 move 0 0 -5 turn 30 0 0 look 0 -10 0 buttons 0x1 | 0x20\n"
                      "  at 0.25 buttons 0x1\n" // the later of two lines at one time wins
                      "  at 0.4\n"
                      "end\n"),
            "");
  m_wo.RunTicks(10);
  const std::vector<CScriptedPlayer::Applied> &aap = Player(0)->m_aapApplied;
  // One action for each tick, including those before the first line at 0.1, which get an empty
  // action.
  ASSERT_EQ(aap.size(), 10U);
  for (const CScriptedPlayer::Applied &ap : aap) {
    SCOPED_TRACE(ap.ap_tm);
    // A default action is what a tick gets before 0.1 and again from 0.4 on, where a line without
    // any parts lets go of everything.
    CPlayerAction paExpected;
    // The limits lie 0.01 below the times of the lines, so that rounding in the tick's time cannot
    // put it on the wrong side. A tick at 0.1 is above 0.09 and moves, while one at 0.25 is above
    // 0.24 and no longer does.
    if (ap.ap_tm > 0.09f && ap.ap_tm < 0.24f) paExpected.pa_vTranslation = FLOAT3D(0, 0, -5);
    // The second line at 0.25 replaces the first as a whole and is not merged with it: neither the
    // move nor button 0x20 is left, only 0x1.
    if (ap.ap_tm > 0.24f && ap.ap_tm < 0.39f) paExpected.pa_ulButtons = 0x1;
    EXPECT_TRUE(SameInput(ap.ap_pa, paExpected)) << DescribeInput(ap.ap_pa).c_str();
  }
  // There are four 'at' lines but three printed ones, because the line that was replaced at 0.25
  // never came to hold.
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'Scout' input at"), 3);
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'Scout' input at 0.10: move (0, 0, -5) turn (0, 0, 0) "
                                      "look (0, 0, 0) buttons 0x00000000"),
            1);
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'Scout' input at 0.25: move (0, 0, 0) turn (0, 0, 0) "
                                      "look (0, 0, 0) buttons 0x00000001"),
            1);
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'Scout' input at 0.40: move (0, 0, 0)"), 1);
}

// A tick hands the players their actions before its timers fire: a timer due in the tick of a press sees it.
TEST_F(PlayerScript, TheTimersOfATickComeAfterItsActions) {
  ASSERT_EQ(LoadError("player \"Scout\"\n"
                      "  slot 0\n"
                      "  input\n"
                      "  at 0.25 buttons 0x1\n"
                      "end\n"),
            "");
  auto *pen = static_cast<CTimerWitness *>(m_wo.CreateEntity_t(CPlacement3D(), &CTimerWitness_DLLClass));
  pen->Initialize();
  // Due at exactly the time of the press, so both fall into one tick and their order decides what
  // the witness sees.
  pen->SetTimerAt(0.25f);
  m_wo.RunUntil(0.5f);
  // If timers fired before the actions, the last entry would belong to the tick before, with an
  // earlier time and no button.
  EXPECT_FLOAT_EQ(pen->m_tmSeen, 0.25f);
  EXPECT_EQ(pen->m_ulButtonsSeen, 0x1U);
}

TEST_F(PlayerScript, AllPartsOfALineReachThePlayer) {
  ASSERT_EQ(LoadError("player \"P\"\n  slot 0\n  input\n"
                      "  at 0 move (1, 2, 3) turn 30 0 0 look 0 -10 5 buttons 0x1 | 0x20\n"
                      "end\n"),
            "");
  m_wo.RunTicks(1);
  // A line at 0 already holds in the very first tick.
  ASSERT_EQ(Player(0)->m_aapApplied.size(), 1U);
  const CPlayerAction &pa = Player(0)->m_aapApplied[0].ap_pa;
  EXPECT_EQ(pa.pa_vTranslation, FLOAT3D(1, 2, 3));
  // Turning is per second: the packet carries the angles turned by the end of the tick.
  EXPECT_EQ(pa.pa_aRotation, ANGLE3D(30, 0, 0) * CTimer::TickQuantum);
  EXPECT_EQ(pa.pa_aViewRotation, ANGLE3D(0, -10, 5) * CTimer::TickQuantum);
  EXPECT_EQ(pa.pa_ulButtons, 0x21UL);
  m_wo.RunTicks(3);
  // The angles add up over the ticks: 1 tick before and 3 now make 4, so the first angle is 30
  // times the tick length times 4. The packet carries this running total, not the turn of a single
  // tick.
  EXPECT_EQ(Player(0)->m_aapApplied.back().ap_pa.pa_aRotation(1), 30.0f * CTimer::TickQuantum * 4);
  // The line did not change: it was printed once.
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'P' input at"), 1);
}

// Every section reads its numbers as the entity blocks do: a float must fit a FLOAT, a whole number must be
// whole and in its range. A file that fails after its sections grew the content table or the player slots
// leaves both as they were.
TEST_F(PlayerScript, EverySectionReadsNumbersAlikeAndAFailureTakesItsSectionsBack) {
  struct Case {
    const char *strText;
    const char *strWhere;
    const char *strWhat;
  } aCases[] = {
      {"player \"P\"\n  slot 0\n  angles 1e39 0 0\nend\n", "p.wld:3: ", "number 1e39 is too large"},
      {"player \"P\"\n  slot 0\n  position 0 -1e39 0\nend\n", "p.wld:3: ", "number -1e39 is too large"},
      {"player \"P\"\n  slot 4294967296\nend\n", "p.wld:2: ", "number 4294967296 is out of range"},
      {"player \"P\"\n  slot 0\n  input\n  at 1 move 0 0 1e39\nend\n",
       "p.wld:4: ", "number 1e39 is too large"},
      {"player \"P\"\n  slot 0\n  input\n  at 1e39\nend\n", "p.wld:4: ", "number 1e39 is too large"},
      {"brush\n  surface 3e9\n  box 0 0 0 1 1 1\nend\n",
       "p.wld:2: ", "expected a surface type number, found 3e9"},
      {"brush\n  surface 2147483648\nend\n", "p.wld:2: ", "number 2147483648 is out of range"},
      {"brush\n  flags 0x100000000\nend\n", "p.wld:2: ", "out of range for polygon flags"},
      {"brush\n  flags -1\nend\n", "p.wld:2: ", "out of range for polygon flags"},
      {"brush\n  box 0 0 0 1e39 1 1\nend\n", "p.wld:2: ", "number 1e39 is too large"},
      {"sector\n  box 0 0 0 1 1 1\n  content 1e10\nend\n", "p.wld:3: ", "expected a content type number"},
      {"sector\n  box 0 0 0 1 1 1\n  gravity 0 -1 0 1e39\nend\n", "p.wld:3: ", "number 1e39 is too large"},
      {"content 2.5 \"Water\" 0xA\n", "p.wld:1: ", "expected a content type number (0 to 255), found 2.5"},
      {"content 256 \"Water\" 0xA\n", "p.wld:1: ", "number 256 is out of range"},
      {"content 1 \"Water\" 0xA 1e39\n", "p.wld:1: ", "number 1e39 is too large"},
      {"sound \"Sounds\\x.wav\" length 1e39\n", "p.wld:1: ", "number 1e39 is too large"},
      {"resource \"Models\\x.mdl\"\n  anim 0 1e39 10\nend\n", "p.wld:2: ", "number 1e39 is too large"},
      {"resource \"Models\\x.mdl\"\n  anim 4294967296 1 10\nend\n",
       "p.wld:2: ", "expected an animation number"},
      {"resource \"Models\\x.mdl\"\n\n  anim 0 1 0\nend\n", "p.wld:3: ", "frame count must be above 0"},
      {"resource \"Models\\x.mdl\"\n  colors 0 0.1 -1\nend\n",
       "p.wld:2: ", "expected a colour (0 to 0xFFFFFFFF)"},
  };
  // Sections before the bad one put a content type and a player into the world.
  const CTString strGood = "content 7 \"Slime\" 0x2\nplayer \"Q\"\n  slot 5\nend\n";
  // With two slots, the good player in slot 5 forces the slots to grow, so a failed load has
  // something to take back.
  m_wo.SetMaxPlayers(2);
  const size_t ctContents = m_wo.wo_actContentTypes.size();
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strText);
    const CTString strError = LoadError(c.strText);
    EXPECT_TRUE(strError.HasPrefix(c.strWhere)) << strError.c_str();
    // FindSubstr gives the position of the match, so 0 or more means the text was found.
    EXPECT_GE(strError.FindSubstr(c.strWhat), 0) << strError.c_str();
    // The good sections take up four lines, which moves "p.wld:3: " to "p.wld:7: ". Only the
    // message is compared this time, not the place.
    const CTString strAfterGood = LoadError((strGood + c.strText).c_str());
    EXPECT_GE(strAfterGood.FindSubstr(c.strWhat), 0) << strAfterGood.c_str();
    // The world is not cleared between rows. A player left behind would show in this count and
    // would also hold slot 5 against the next row.
    EXPECT_EQ(m_wo.GetEntitiesCount(), 0);
    EXPECT_EQ(m_wo.GetMaxPlayers(), 2);
    EXPECT_EQ(m_wo.wo_actContentTypes.size(), ctContents);
  }
}

// The last slot, the widest button word and a model name of the full 16 characters load whole.
TEST_F(PlayerScript, TheLastSlotTheWidestButtonsAndAFullModelNameLoad) {
  // Slots count from 0, so 32 players make 31 the last slot, and 32 is refused at the end of the
  // test.
  m_wo.SetMaxPlayers(32);
  ASSERT_EQ(LoadError("player \"P\"\n  slot 31\n  model \"SixteenLetters!!\"\n  input\n"
                      "  at 0 buttons 0xFFFFFFFF\nend\n"),
            "");
  ASSERT_NE(Player(31), nullptr);
  EXPECT_STREQ(Player(31)->en_pcCharacter.GetSettings().GetModelName().c_str(), "SixteenLetters!!");
  m_wo.RunTicks(1);
  ASSERT_EQ(Player(31)->m_aapApplied.size(), 1U);
  EXPECT_EQ(Player(31)->m_aapApplied[0].ap_pa.pa_ulButtons, 0xFFFFFFFFUL);
  m_wo.Clear();
  EXPECT_GE(LoadError("player \"P\"\n  slot 32\nend\n").FindSubstr("p.wld:2: number 32 is out of range"), 0);
}

TEST_F(PlayerScript, BadSectionsNameFileAndLineAndLoadNothing) {
  // A fault in a line is reported on that line. A fault of the section as a whole, such as a
  // missing 'slot' or 'end', is reported on the line that opens it.
  struct Case {
    const char *strText;
    const char *strWhere;
    const char *strWhat;
  } aCases[] = {
      {"player\n  slot 0\nend\n", "p.wld:1: ", "expected the player's name in quotes"},
      {"player \"\"\n  slot 0\nend\n", "p.wld:1: ", "a player needs a name"},
      {"player \"P\"\n  position 0 0 0\nend\n", "p.wld:1: ", "player 'P' needs a 'slot' line"},
      {"player \"P\"\n  slot -1\nend\n", "p.wld:2: ", "number -1 is out of range for a slot from 0 to 31"},
      {"player \"P\"\n  slot 1.5\nend\n", "p.wld:2: ", "expected a slot from 0 to 31, found 1.5"},
      {"player \"P\"\n  slot 0\n  slot 1\nend\n", "p.wld:3: ", "'slot' is given twice"},
      {"player \"P\"\n  slot 0\n  position 1 2\nend\n", "p.wld:3: ", "expected the position as x y z"},
      {"player \"P\"\n  slot 0\n  model \"SeventeenLetters!\"\nend\n",
       "p.wld:3: ", "a model name has at most 16 characters"},
      {"player \"P\"\n  slot 0\n  team Blue\nend\n", "p.wld:3: ", "expected the team's name in quotes"},
      {"player \"P\"\n  slot 0\n  colour 1\nend\n", "p.wld:3: ", "expected slot, position, angles, team"},
      {"player \"P\"\n  slot 0\n  at 1 move 0 0 1\nend\n",
       "p.wld:3: ", "the 'at' lines follow an 'input' line"},
      {"player \"P\"\n  slot 0\n  input\n  slot 1\nend\n", "p.wld:4: ", "settings come before its input"},
      {"player \"P\"\n  slot 0\n  input\n  at 2\n  at 1\nend\n", "p.wld:5: ", "input times may not go back"},
      {"player \"P\"\n  slot 0\n  input\n  at -1\nend\n", "p.wld:4: ", "input times are not negative"},
      {"player \"P\"\n  slot 0\n  input\n  at\nend\n", "p.wld:4: ", "expected the time in seconds"},
      {"player \"P\"\n  slot 0\n  input\n  at 1 run 0 0 1\nend\n",
       "p.wld:4: ", "expected move, turn, look or buttons"},
      {"player \"P\"\n  slot 0\n  input\n  at 1 move 0 0\nend\n", "p.wld:4: ", "expected move as x y z"},
      {"player \"P\"\n  slot 0\n  input\n  at 1 move 0 0 1 move 0 0 1\nend\n",
       "p.wld:4: ", "'move' is given twice"},
      {"player \"P\"\n  slot 0\n  input\n  at 1 buttons \"Fire\"\nend\n",
       "p.wld:4: ", "expected the buttons as a number"},
      {"player \"P\"\n  slot 0\n  input\n  at 1 buttons 0x1 |\nend\n",
       "p.wld:4: ", "expected the buttons as a number"},
      {"player \"P\"\n  slot 0\n  input\n  at 1 buttons 0x100000000\nend\n",
       "p.wld:4: ", "a button word (a whole number from 0 to 0xFFFFFFFF)"},
      {"player \"A\"\n  slot 0\nend\nplayer \"B\"\n  slot 0\nend\n", "p.wld:5: ", "Player slot 0 is taken"},
      {"player \"P\"\n  slot 0\n", "p.wld:1: ", ""},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strText);
    const CTString strError = LoadError(c.strText);
    EXPECT_EQ(strError.FindSubstr(c.strWhere), 0) << strError.c_str();
    EXPECT_GE(strError.FindSubstr(c.strWhat), 0) << strError.c_str();
    EXPECT_EQ(m_wo.GetEntitiesCount(), 0);
    // In the row with two players, "A" is complete before "B" fails on its slot. The failure has
    // to take "A" out again as well.
    EXPECT_EQ(m_wo.GetPlayerEntity(0), nullptr);
    // Rows that fail after their 'input' line must not leave a script behind for a player that
    // does not exist.
    EXPECT_TRUE(m_wo.wo_apisInputScripts.empty());
    m_wo.Clear();
  }
}

TEST_F(PlayerScript, ConnectingRefusesTakenSlotsAndClassesThatAreNoPlayers) {
  CClientJoin cj;
  cj.cj_pcCharacter = CPlayerCharacter("One", "");
  ConnectPlayer_t(m_wo, cj);
  // The join still has the slot it had in the first call, which is now taken.
  EXPECT_THROW(ConnectPlayer_t(m_wo, cj), CTString);
  cj.cj_iSlot = -1;
  EXPECT_THROW(ConnectPlayer_t(m_wo, cj), CTString);
  // Only the first player is there: a refused join leaves no half-made entity in the world.
  EXPECT_EQ(m_wo.GetEntitiesCount(), 1);

  // Replaces what SetUp registered under the same file. TearDown unregisters by file, so it
  // removes this class just as well.
  _pClassRegistry->RegisterClass(PlayerClassFile, &CNotAPlayer_DLLClass);
  // A slot that is free and in range, so that the class is the only ground left for refusing.
  cj.cj_iSlot = 1;
  // The message is checked too, so the throw is caught by hand, and ADD_FAILURE reports a call
  // that returns.
  try {
    ConnectPlayer_t(m_wo, cj);
    ADD_FAILURE() << "a class that is no player connected";
  } catch (const CTString &strError) {
    EXPECT_GE(strError.FindSubstr("is no player class"), 0) << strError.c_str();
  }
  EXPECT_EQ(m_wo.GetEntitiesCount(), 1);
  EXPECT_EQ(m_wo.GetPlayerEntity(1), nullptr);
}

TEST_F(PlayerScript, DisconnectingCallsThePlayersHookAndEndsItsScript) {
  ASSERT_EQ(LoadError("player \"Scout\"\n  slot 0\n  input\n  at 0 move 0 0 -1\n  at 0.2 move 0 0 -2\nend\n"),
            "");
  m_wo.RunTicks(2);
  // Keeps hold of the player, so that its counter and its destroyed state can still be read after
  // it has left its slot.
  CEntityPointer pen(Player(0));
  DisconnectPlayer(m_wo, 0);
  EXPECT_EQ(static_cast<CScriptedPlayer *>(pen.get())->m_ctDisconnects, 1);
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(m_wo.GetPlayerEntity(0), nullptr);
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'Scout' left slot 0"), 1);
  m_wo.RunTicks(4);
  // The line at 0.2 s is never printed: nobody plays it.
  EXPECT_EQ(_pConsole->CountLinesWith("Player 'Scout' input at"), 1);
  // Slot 0 has been emptied and slot 7 never had a player. Disconnecting either must simply
  // return.
  DisconnectPlayer(m_wo, 0);
  DisconnectPlayer(m_wo, 7);
}

TEST_F(PlayerScript, CopiesAndPredictorsRunTheCopyHookWithTheirFlags) {
  CClientJoin cj;
  CScriptedPlayer *pen = static_cast<CScriptedPlayer *>(ConnectPlayer_t(m_wo, cj));
  // Differs from the 0 that m_iCopiedMark starts with, so the loop below proves that the hook saw
  // this source.
  pen->m_iMark = 7;
  pen->en_plViewpoint = CPlacement3D(FLOAT3D(0, 1.9f, 0), ANGLE3D(10, 0, 0));
  auto *penCopy = static_cast<CScriptedPlayer *>(m_wo.CopyEntity(pen, pen->GetPlacement()));
  auto *penInWorld = static_cast<CScriptedPlayer *>(m_wo.CopyEntityInWorld(pen, pen->GetPlacement()));
  auto *penPredictor = static_cast<CScriptedPlayer *>(_pNetwork->CreatePredictor(pen));
  ASSERT_NE(penPredictor, nullptr);
  for (CScriptedPlayer *penOther : {penCopy, penInWorld, penPredictor})
    EXPECT_EQ(penOther->m_iCopiedMark, 7);
  // Comparing whole lists also checks that the hook ran exactly once. The braces make a list with
  // the single element 0, not an empty one.
  EXPECT_EQ(penCopy->m_aulCopyFlags, std::vector<ULONG>{0UL});
  EXPECT_EQ(penInWorld->m_aulCopyFlags, std::vector<ULONG>{0UL});
  EXPECT_EQ(penPredictor->m_aulCopyFlags, std::vector<ULONG>{COPY_PREDICTOR});
  // A predictor looks from where the player looks.
  EXPECT_EQ(penPredictor->en_plViewpoint.pl_OrientationAngle, ANGLE3D(10, 0, 0));
}

} // namespace PlayerScriptTestClasses
