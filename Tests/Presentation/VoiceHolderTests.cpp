// The voice holder with the real player: its "Max trigs", triggers while deactivated, the player a trigger
// of something else reaches, files the engine does not play, and a countdown saved and continued.
#include "Support/PlayerArena.h"
#include "Support/SaveContinue.h"
#include "common/Global.h"
#include "presentation/VoiceHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/EntityPointer.h>

#include <string>
#include <vector>

namespace {

// A second player 20 m away, at a start of its own.
constexpr const char *FarPlayerText =
    "entity \"Player Marker\"\n  position 0 0 -20\n  start\nend\n"
    "player \"Far\"\n  slot 1\n  position 0 0 -20\n  angles 0 0 0\n  model \"GravixTarro\"\n"
    "  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n";

class VoiceHolderTest : public PlayerArenaTest {
protected:
  CVoiceHolder *NewHolder(const char *strFile, const FLOAT3D &vAt = FLOAT3D(0, 0, 0)) {
    CVoiceHolder *penHolder = static_cast<CVoiceHolder *>(
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), CTFileName("Classes\\VoiceHolder.ecl")));
    penHolder->m_fnmMessage = CTFileName(strFile);
    penHolder->Initialize();
    return penHolder;
  }
  void TriggerBy(CEntity *penHolder, CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    penHolder->SendEvent(eTrigger);
    wo.HandleSentEvents();
  }
  // The voice messages the player played, by file.
  static INDEX Spoken(const CPlayer *penPlayer, const char *strFile = nullptr) {
    INDEX ct = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords()) {
      ct += sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_psoObject == &penPlayer->m_soVoiceMessage &&
            (strFile == nullptr || sr.sr_fnmSound == CTFileName(strFile));
    }
    return ct;
  }
};

// "Max trigs" plays left: the last play removes the holder; 0 or less never runs out.
TEST_F(VoiceHolderTest, MaxTrigsCountsThePlays) {
  Arena(FLOAT3D(0, 0, 0));
  struct Case {
    INDEX ctMaxTrigs;
    INDEX ctPlays;       // of five triggers
    INDEX iRemovedAfter; // the trigger that removes it, 0 for none
  };
  const Case acases[] = {{1, 1, 1}, {3, 3, 3}, {0, 5, 0}, {-2, 5, 0}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.ctMaxTrigs);
    const std::string strFile = "Sounds\\Voices\\Limit" + std::to_string(c.ctMaxTrigs) + ".wav";
    CEntityPointer penHolder = NewHolder(strFile.c_str());
    static_cast<CVoiceHolder *>(penHolder.get())->m_ctMaxTrigs = c.ctMaxTrigs;
    INDEX iRemovedAfter = 0;
    for (INDEX i = 1; i <= 5; i++) {
      TriggerBy(penHolder.get(), pen);
      if (iRemovedAfter == 0 && penHolder->IsDestroyed()) iRemovedAfter = i;
    }
    EXPECT_EQ(Spoken(pen, strFile.c_str()), c.ctPlays);
    EXPECT_EQ(iRemovedAfter, c.iRemovedAfter);
  }
}

// A deactivated holder takes triggers without playing or counting them; activated again, it plays its two.
TEST_F(VoiceHolderTest, TriggersWhileDeactivatedAreNotCounted) {
  Arena(FLOAT3D(0, 0, 0));
  CEntityPointer penHolder = NewHolder("Sounds\\Voices\\Twice.wav");
  CVoiceHolder &vh = *static_cast<CVoiceHolder *>(penHolder.get());
  vh.m_ctMaxTrigs = 2;
  penHolder->SendEvent(EDeactivate());
  for (INDEX i = 0; i < 3; i++)
    TriggerBy(penHolder.get(), pen);
  EXPECT_EQ(Spoken(pen), 0);
  EXPECT_EQ(vh.m_ctMaxTrigs, 2);
  penHolder->SendEvent(EActivate());
  TriggerBy(penHolder.get(), pen);
  EXPECT_FALSE(penHolder->IsDestroyed());
  TriggerBy(penHolder.get(), pen);
  EXPECT_EQ(Spoken(pen), 2);
  EXPECT_TRUE(penHolder->IsDestroyed());
}

// A trigger caused by something that is no player speaks to the player nearest the holder; one caused by a
// player speaks to that player, however far.
TEST_F(VoiceHolderTest, ANonPlayerCauseReachesTheNearestPlayer) {
  Arena(FLOAT3D(0, 0, 0), FarPlayerText);
  CPlayer *penFar = static_cast<CPlayer *>(wo.GetPlayerEntity(1));
  ASSERT_NE(penFar, nullptr);
  Place(1, FLOAT3D(0, 0, -20));
  CVoiceHolder *penHolder = NewHolder("Sounds\\Voices\\Near.wav", FLOAT3D(0, 0, -15));
  penHolder->m_ctMaxTrigs = 0;
  CEntity *penCause = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
  TriggerBy(penHolder, penCause);
  EXPECT_EQ(Spoken(penFar), 1);
  EXPECT_EQ(Spoken(pen), 0);
  TriggerBy(penHolder, nullptr);
  EXPECT_EQ(Spoken(penFar), 2);
  TriggerBy(penHolder, pen);
  EXPECT_EQ(Spoken(pen), 1);
  EXPECT_EQ(Spoken(penFar), 2);
}

// A file the engine will not play (none, one outside the data folder) plays nothing, with the engine's
// warning; the holder still counts the play.
TEST_F(VoiceHolderTest, FilesOutsideTheDataFolderPlayNothing) {
  Arena(FLOAT3D(0, 0, 0));
  struct Case {
    const char *strFile;
    const char *strWarning;
  };
  const Case acases[] = {
      {"", "Cannot play a sound without a file name"},
      {"Sounds\\..\\..\\Secret.wav", "the path leaves the data folder"},
      {"/etc/passwd", "Cannot use absolute path"},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strFile);
    _pConsole->Clear();
    CEntityPointer penHolder = NewHolder(c.strFile);
    TriggerBy(penHolder.get(), pen);
    EXPECT_EQ(Spoken(pen), 0);
    EXPECT_EQ(_pConsole->CountLinesWith(c.strWarning), 1) << _pConsole->con_strLog.c_str();
    EXPECT_TRUE(penHolder->IsDestroyed());
  }
}

// A holder counting its plays down, triggered with the player as the cause, saved and continued; a music
// change fading in and a message delivered on the way. The player appears in a touch field at 0.2 s, which
// sets off a trigger of cues, each its own trigger that waits its time: the voice at 0.5, 1.2, 1.7 and 2.2 s,
// the fanfare at 0.8 and the message at 1 s.
TEST_F(VoiceHolderTest, ACountdownSavedRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    std::string strCues = "entity \"Touch Field\"\n  name \"Start Field\"\n  \"Enter Target\" = @Cues\n"
                          "  \"Exit check time\" = 0.5\n  start\nend\n"
                          "brush @\"Start Field\"\n  box -1 0 -1 1 2 1\nend\n"
                          "entity \"Trigger\"\n  name \"Cues\"\n";
    struct Cue {
      const char *strTarget;
      const char *strWait;
    };
    const Cue acues[] = {{"Voice", "0.3"}, {"Fanfare", "0.6"}, {"Notes", "0.8"},
                         {"Voice", "1"},   {"Voice", "1.5"},   {"Voice", "2"}};
    for (size_t i = 0; i < std::size(acues); i++)
      strCues += "  \"Target 0" + std::to_string(i + 1) + "\" = @Cue" + std::to_string(i + 1) + "\n";
    strCues += "  start\nend\n";
    for (size_t i = 0; i < std::size(acues); i++) {
      strCues += "entity \"Trigger\"\n  name \"Cue" + std::to_string(i + 1) + "\"\n  \"Target 01\" = @" +
                 acues[i].strTarget + "\n  \"Wait\" = " + acues[i].strWait + "\n  start\nend\n";
    }
    LoadWorldText_t(
        woMake,
        ("brush\n  box -20 -3 -20 20 0 20\nend\n"
         "entity \"Player Marker\"\n  position 0 0 0\n  start\nend\n"
         "entity \"VoiceHolder\"\n  name \"Voice\"\n  position 0 1 -4\n"
         "  \"Message\" = \"Sounds\\\\Voices\\\\Countdown.wav\"\n  \"Max trigs\" = 3\n  start\nend\n"
         "entity \"MusicHolder\"\n  name \"MusicHolder\"\n"
         "  \"Music Light\" = \"Music\\\\Light.ogg\"\n  start\nend\n"
         "entity \"MusicChanger\"\n  name \"Fanfare\"\n  \"Music\" = \"Music\\\\Fanfare.ogg\"\n"
         "  start\nend\n"
         "entity \"MessageHolder\"\n  name \"Notes\"\n"
         "  \"Message\" = \"Tests\\\\Data\\\\Messages\\\\Information\\\\First.txt\"\n  start\nend\n" +
         strCues +
         "player \"Tester\"\n  slot 0\n  position 0 0 0\n  model \"GravixTarro\"\n"
         "  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n")
            .c_str(),
        "countdown.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 60, {5, 10, 11, 17, 20, 21, 24, 30, 34, 35, 45});
}

// Its precache keeps the message's sound by name.
TEST_F(VoiceHolderTest, PrecacheKeepsTheMessage) {
  Arena(FLOAT3D(0, 0, 0));
  CVoiceHolder *penHolder = NewHolder("Sounds\\Voices\\Kept.wav");
  penHolder->Precache();
  ASSERT_NE(penHolder->m_aps.GetData(), nullptr);
  EXPECT_EQ(penHolder->m_aps.GetData()->GetName(), CTFileName("Sounds\\Voices\\Kept.wav"));
}

} // namespace
