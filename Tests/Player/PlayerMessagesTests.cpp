// The player's computer messages and what it saves after the engine's data: kinds by folder, the list with
// its unread count and announcement, voice messages, and the chunk's round trip and its damaged forms.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "player/Player.h"

#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Stream.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/SavedWorld.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The tests fill a player's message list by calls, events, a cheat or saved bytes, and compare the
// files, read flags and unread count that result. JoinedPlayer runs a player into its main loop,
// where it already holds the statistics page; BarePlayer gives one that was never initialised and
// has an empty list, which suits loading. Write_t or a whole world save makes the chunks for the
// round trips, while the format and damage tests build theirs with WriteLong. The sound records
// and the background flag outlive a test, so SetUp clears them.
constexpr const char *StatisticsMessage = "Data\\Messages\\Statistics\\Statistics.txt";

class PlayerMessagesTest : public LibraryTest {
protected:
  CWorld wo;

  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
    _pSound->ClearRecords();
    wo.SetMaxPlayers(2);
    cmp_bUpdateInBackground = FALSE;
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
    cmp_bUpdateInBackground = FALSE;
  }
  CPlayer *JoinedPlayer(INDEX iSlot, const char *strName = "Tester") {
    CPlayer *pen = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    pen->en_pcCharacter = CPlayerCharacter(strName, "");
    wo.SetPlayerEntity(iSlot, pen);
    pen->SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
    pen->Initialize();
    wo.RunUntil(wo.CurrentTime() + 0.25f);
    return pen;
  }
  // A player that is not in play, for reading saved chunks into.
  CPlayer *BarePlayer() {
    return static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
  }
  // Keeps the order of the list, so comparing two results checks the order as well as the names.
  static std::vector<std::string> Files(const CPlayer &pl) {
    std::vector<std::string> astr;
    for (const CCompMessageID &cmi : pl.m_acmMessages)
      astr.push_back(cmi.cmi_fnmFile.str_String);
    return astr;
  }
};

// Appends the lowest byte first: 5 becomes 05 00 00 00. The shift is done on the unsigned value,
// so -1 gives four ff bytes.
void WriteLong(std::vector<UBYTE> &aub, SLONG sl) {
  for (INDEX i = 0; i < 4; i++)
    aub.push_back((UBYTE)((ULONG)sl >> (8 * i)));
}

TEST_F(PlayerMessagesTest, AMessagesKindFollowsItsFolder) {
  // The rows vary the root folder and the case of the kind's folder, neither of which may matter.
  // A path without a known folder still gets a kind, information, but with a warning.
  const struct {
    const char *strFile;
    INDEX iKind;
    bool bWarned;
  } acases[] = {
      {"Data\\Messages\\Information\\Egypt.txt", CMK_INFORMATION, false},
      {"DataZT\\Messages\\weapons\\Colt.txt", CMK_WEAPONS, false},
      {"Data\\Messages\\Enemies\\Beast.txt", CMK_ENEMIES, false},
      {"Data\\Messages\\background\\History.txt", CMK_BACKGROUND, false},
      {"Data\\Messages\\statistics\\Level.txt", CMK_STATISTICS, false},
      {"Data\\Texts\\Notes.txt", CMK_INFORMATION, true},
  };
  for (const auto &c : acases) {
    _pConsole->Clear();
    CCompMessageID cmi;
    // Set beforehand, so that the check below shows NewMessage clearing it.
    cmi.cmi_bRead = TRUE;
    cmi.NewMessage(CTFileName(c.strFile));
    EXPECT_EQ(cmi.cmi_iKind, c.iKind) << c.strFile;
    EXPECT_FALSE(cmi.cmi_bRead);
    EXPECT_EQ(cmi.cmi_ulHash, CTString(c.strFile).GetHash());
    EXPECT_EQ(_pConsole->CountLinesWith((std::string("Unknown message type: ") + c.strFile).c_str()),
              c.bWarned ? 1 : 0)
        << c.strFile;
  }
}

TEST_F(PlayerMessagesTest, TheListKeepsEachFileOnceAndCountsWhatIsUnread) {
  CPlayer *pen = JoinedPlayer(0);
  // The first start files the statistics page, already read.
  EXPECT_EQ(Files(*pen), std::vector<std::string>({StatisticsMessage}));
  EXPECT_EQ(pen->m_ctUnreadMessages, 0);
  EXPECT_FALSE(cmp_bUpdateInBackground);

  const CTFileName fnmRead("Data\\Messages\\Information\\Read.txt");
  // A message that arrives as read is listed but neither counted nor a reason to update in the
  // background.
  pen->ReceiveComputerMessage(fnmRead, CMF_READ);
  EXPECT_TRUE(pen->HasMessage(fnmRead));
  EXPECT_EQ(pen->m_ctUnreadMessages, 0);
  EXPECT_FALSE(cmp_bUpdateInBackground);

  const CTFileName fnmQuiet("Data\\Messages\\Enemies\\Quiet.txt");
  pen->ReceiveComputerMessage(fnmQuiet, 0);
  EXPECT_EQ(pen->m_ctUnreadMessages, 1);
  EXPECT_TRUE(cmp_bUpdateInBackground);
  // Without an announcing flag a message is counted in silence: no announcement falls due and no
  // sound is played.
  EXPECT_EQ(pen->m_tmAnnounceDue, 0.0f);
  EXPECT_TRUE(_pSound->FindPlays(CTFileName("Sounds\\Player\\Info.wav")).empty());

  // A second arrival changes nothing, not even the read flag.
  pen->ReceiveComputerMessage(fnmQuiet, CMF_READ);
  // The reverse case: a message already read does not become unread again.
  pen->ReceiveComputerMessage(fnmRead, 0);
  EXPECT_EQ(pen->m_acmMessages.size(), 3u);
  // The statistics page is at 0, so Read.txt is at 1 and Quiet.txt at 2.
  EXPECT_FALSE(pen->m_acmMessages[2].cmi_bRead);
  EXPECT_TRUE(pen->m_acmMessages[1].cmi_bRead);
  EXPECT_EQ(pen->m_ctUnreadMessages, 1);
  EXPECT_FALSE(pen->HasMessage(CTFileName("Data\\Messages\\Enemies\\Other.txt")));
}

TEST_F(PlayerMessagesTest, AnEventAnnouncesANewMessageAndAVoiceMessageIsOnlyPlayed) {
  CPlayer *pen = JoinedPlayer(0);
  EComputerMessage eMessage;
  eMessage.fnmMessage = CTFileName("Data\\Messages\\Weapons\\Cannon.txt");
  pen->SendEvent(eMessage);
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->HasMessage(eMessage.fnmMessage));
  EXPECT_EQ(pen->m_ctUnreadMessages, 1);
  // Unlike the direct calls with no flags, the event makes an announcement due 2 s from now and
  // plays the sound at once.
  EXPECT_NEAR(pen->m_tmAnnounceDue, _pTimer->CurrentTick() + 2.0f, 0.001f);
  const auto apsrInfo = _pSound->FindPlays(CTFileName("Sounds\\Player\\Info.wav"));
  ASSERT_EQ(apsrInfo.size(), 1u);
  EXPECT_EQ(apsrInfo[0]->sr_ulFlags, SOF_3D | SOF_VOLUMETRIC | SOF_LOCAL);
  EXPECT_EQ(apsrInfo[0]->sr_psoObject, &pen->m_soComputer);

  const CTFileName fnmVoice("Sounds\\Voices\\Hello.wav");
  EVoiceMessage eVoice;
  eVoice.fnmMessage = fnmVoice;
  pen->SendEvent(eVoice);
  wo.HandleSentEvents();
  const auto apsrVoice = _pSound->FindPlays(fnmVoice);
  ASSERT_EQ(apsrVoice.size(), 1u);
  // The voice has a sound object of its own, apart from the one the computer's sound uses.
  EXPECT_EQ(apsrVoice[0]->sr_psoObject, &pen->m_soVoiceMessage);
  EXPECT_FALSE(pen->HasMessage(fnmVoice));

  // A player who turned voice messages off hears none.
  pen->en_pcCharacter.GetSettings().ps_ulFlags |= PSF_NOVOICEMESSAGES;
  pen->SendEvent(eVoice);
  wo.HandleSentEvents();
  // The records are not cleared in between, so the one play is still that of the first voice
  // message.
  EXPECT_EQ(_pSound->FindPlays(fnmVoice).size(), 1u);
}

TEST_F(PlayerMessagesTest, TheAllMessagesCheatHandsOutEveryTextFileUnderTheMessageFolders) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that share the temporary folder apart.
  const fs::path pathRoot = fs::temp_directory_path() / ("vardex-messages-" + std::to_string(::getpid()));
  // Two files must stay out: Notes.doc for its extension and Stray.txt for its folder. Knife.txt
  // shows that folders below a kind's folder are searched too.
  for (const char *strFile : {"Data/Messages/weapons/Colt.txt", "Data/Messages/weapons/Old/Knife.txt",
                              "Data/Messages/weapons/Notes.doc", "DataZT/Messages/background/History.txt",
                              "Data/Texts/Stray.txt"}) {
    fs::create_directories((pathRoot / strFile).parent_path());
    std::ofstream(pathRoot / strFile) << "text\n";
  }
  CPlayer *pen = BarePlayer();
  const CTString strRoot = _pFileSystem->GetRoot();
  _pFileSystem->SetRoot(pathRoot.string().c_str());
  pen->CheatAllMessages();
  // The root is put back and the files are removed before the checks, so neither is left behind
  // when a check fails.
  _pFileSystem->SetRoot(strRoot);
  fs::remove_all(pathRoot);
  EXPECT_EQ(Files(*pen), std::vector<std::string>({"Data\\Messages\\weapons\\Colt.txt",
                                                   "Data\\Messages\\weapons\\Old\\Knife.txt",
                                                   "DataZT\\Messages\\background\\History.txt"}));
  EXPECT_EQ(pen->m_ctUnreadMessages, 3);
  EXPECT_EQ(pen->m_tmAnnounceDue, 0.0f);
}

TEST_F(PlayerMessagesTest, MessagesAndStatisticsComeBackFromTheSavedChunk) {
  CPlayer *pen = JoinedPlayer(0);
  pen->ReceiveComputerMessage(CTFileName("Data\\Messages\\Enemies\\Beast.txt"), CMF_READ);
  // One read and one unread message, so that a lost or constant flag would show.
  pen->ReceiveComputerMessage(CTFileName("Data\\Messages\\Weapons\\Colt.txt"), 0);
  // The four records differ from one another, so reading them back in the wrong order would be
  // noticed.
  pen->m_statsLevel = PlayerStats{120, 7, 1, 2, 75.5f};
  pen->m_statsLevelTotal = PlayerStats{0, 10, 0, 3, 0.0f};
  pen->m_statsGame = PlayerStats{900, 40, 3, 9, 812.25f};
  pen->m_statsGameTotal = PlayerStats{0, 55, 0, 12, 0.0f};
  CTMemoryStream strm;
  pen->Write_t(&strm);

  strm.SetPos_t(0);
  CPlayer *penLoaded = BarePlayer();
  penLoaded->Read_t(&strm);
  // Reading must use up exactly what was written, or whatever follows the player in a save would
  // be read from the wrong place.
  EXPECT_TRUE(strm.AtEOF());
  EXPECT_EQ(Files(*penLoaded), Files(*pen));
  ASSERT_EQ(penLoaded->m_acmMessages.size(), 3u);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(penLoaded->m_acmMessages[i].cmi_iKind, pen->m_acmMessages[i].cmi_iKind);
    EXPECT_EQ(penLoaded->m_acmMessages[i].cmi_bRead, pen->m_acmMessages[i].cmi_bRead);
    EXPECT_EQ(penLoaded->m_acmMessages[i].cmi_ulHash, pen->m_acmMessages[i].cmi_ulHash);
  }
  // The chunk has no place for the unread count, so it is worked out again from the read flags:
  // one of three.
  EXPECT_EQ(penLoaded->m_ctUnreadMessages, 1);
  EXPECT_TRUE(penLoaded->HasMessage(CTFileName("Data\\Messages\\Weapons\\Colt.txt")));
  for (const auto &[pstatsSaved, pstatsLoaded] :
       {std::pair{&pen->m_statsLevel, &penLoaded->m_statsLevel},
        std::pair{&pen->m_statsLevelTotal, &penLoaded->m_statsLevelTotal},
        std::pair{&pen->m_statsGame, &penLoaded->m_statsGame},
        std::pair{&pen->m_statsGameTotal, &penLoaded->m_statsGameTotal}}) {
    // The bytes can be compared because a record is five fields of four bytes, with no padding
    // between them.
    EXPECT_EQ(std::memcmp(pstatsSaved, pstatsLoaded, sizeof(PlayerStats)), 0);
  }
  // The held weapon goes back on the rebuilt render model at the next rendering; the saved flags stay as
  // they were.
  EXPECT_TRUE(penLoaded->m_bResyncWeaponAfterLoad);
  EXPECT_FALSE(penLoaded->m_ulPlayerFlags & PLF_RESYNCWEAPON);
}

TEST_F(PlayerMessagesTest, AnEmptyListSavesAsTheIdAZeroCountAndTheStatistics) {
  CPlayer *pen = BarePlayer();
  // Four different bytes, so that the byte order can be seen in the result.
  pen->m_statsGame.iScore = 0x01020304;
  CTMemoryStream strm;
  pen->Write_t(&strm);
  // The ID and the count take 8 bytes, and four records of 20 bytes each make the 80 that follow.
  // The third record therefore begins at 8 + 2 x 20.
  std::vector<UBYTE> aubExpected = {'M', 'S', 'G', 'S'};
  WriteLong(aubExpected, 0);
  aubExpected.resize(aubExpected.size() + 80, 0);
  // The game's score opens the third record, little-endian.
  aubExpected[8 + 40] = 0x04;
  aubExpected[8 + 41] = 0x03;
  aubExpected[8 + 42] = 0x02;
  aubExpected[8 + 43] = 0x01;
  EXPECT_EQ(strm.GetBytes(), aubExpected);

  strm.SetPos_t(0);
  CPlayer *penLoaded = BarePlayer();
  // Gives the loading player an entry of its own, to show that loading replaces the list and does
  // not add to it.
  penLoaded->ReceiveComputerMessage(CTFileName("Data\\Messages\\Enemies\\Beast.txt"), 0);
  penLoaded->Read_t(&strm);
  EXPECT_TRUE(penLoaded->m_acmMessages.empty());
  EXPECT_EQ(penLoaded->m_ctUnreadMessages, 0);
  EXPECT_EQ(penLoaded->m_statsGame.iScore, 0x01020304);
}

TEST_F(PlayerMessagesTest, ADamagedChunkFailsWithTheEnginesErrorAndLeavesThePlayerAsItWas) {
  // One good entry, as the chunk writes it.
  std::vector<UBYTE> aubEntry;
  const std::string strFile = "Data\\Messages\\Enemies\\Beast.txt";
  // An entry is the length of the name, its characters without an ending zero, the kind and the
  // read flag, here 0 for unread.
  WriteLong(aubEntry, (SLONG)strFile.size());
  aubEntry.insert(aubEntry.end(), strFile.begin(), strFile.end());
  WriteLong(aubEntry, CMK_ENEMIES);
  WriteLong(aubEntry, 0);
  const std::vector<UBYTE> aubStats(80, 0);
  // The count and the number of entries are given separately, so that a chunk can claim more than
  // it holds.
  auto Chunk = [&](const char *strID, SLONG ctMessages, INDEX ctEntries) {
    std::vector<UBYTE> aub(strID, strID + 4);
    WriteLong(aub, ctMessages);
    for (INDEX i = 0; i < ctEntries; i++)
      aub.insert(aub.end(), aubEntry.begin(), aubEntry.end());
    aub.insert(aub.end(), aubStats.begin(), aubStats.end());
    return aub;
  };
  // A count of 5 is refused before any entry is read, while 2 passes that check and fails later.
  // The second entry then comes out of the 80 zero bytes: an empty name, a kind and a flag take
  // 12, which leaves 68 for statistics that need 80.
  const struct {
    const char *strCase;
    std::vector<UBYTE> aub;
    const char *strError;
  } acases[] = {
      {"no chunk", Chunk("EMT0", 1, 1), "Expected ID \"MSGS\" but found \"EMT0\" in saved player"},
      {"nothing after the engine's data", {}, "Reading past the end of \"saved player\""},
      {"a negative count", Chunk("MSGS", -1, 1), "Bad message count -1 in saved player"},
      {"a huge count", Chunk("MSGS", 0x7fffffff, 1), "Bad message count 2147483647 in saved player"},
      {"more than the stream holds", Chunk("MSGS", 5, 1), "Bad message count 5 in saved player"},
      {"a cut entry", Chunk("MSGS", 2, 1), "Reading past the end of \"saved player\""},
  };
  for (const auto &c : acases) {
    SCOPED_TRACE(c.strCase);
    CPlayer *pen = BarePlayer();
    // This message and the score of 77 are what the player must still have after the failure; a
    // list or record replaced too early would show in the checks below.
    pen->ReceiveComputerMessage(CTFileName("Data\\Messages\\Weapons\\Colt.txt"), 0);
    pen->m_statsGame.iScore = 77;
    // The name given to the stream appears in the error texts.
    CTMemoryStream strm("saved player");
    strm.SetBytes(c.aub);
    try {
      pen->Read_t(&strm);
      ADD_FAILURE() << "read without an error";
    } catch (const CTString &strError) {
      // Finding the text at position 0 tests for a prefix, so the error may say more after it.
      EXPECT_EQ(strError.str_String.rfind(c.strError, 0), 0u) << strError;
    }
    EXPECT_EQ(Files(*pen), std::vector<std::string>({"Data\\Messages\\Weapons\\Colt.txt"}));
    EXPECT_EQ(pen->m_ctUnreadMessages, 1);
    EXPECT_EQ(pen->m_statsGame.iScore, 77);
  }
}

TEST_F(PlayerMessagesTest, AWorldSaveCarriesThePlayersMessages) {
  CPlayer *pen = JoinedPlayer(0);
  pen->ReceiveComputerMessage(CTFileName("Data\\Messages\\Weapons\\Colt.txt"), 0);
  pen->m_statsGame.iKills = 12;
  CTMemoryStream strm;
  // The whole world is saved here, so the chunk has to be found again behind the engine's own data
  // for the player.
  wo.Save_t(strm);
  strm.SetPos_t(0);
  CWorld woLoaded;
  woLoaded.Load_t(strm);
  CPlayer *penLoaded = dynamic_cast<CPlayer *>(woLoaded.GetPlayerEntity(0));
  ASSERT_NE(penLoaded, nullptr);
  EXPECT_EQ(Files(*penLoaded), Files(*pen));
  EXPECT_EQ(penLoaded->m_ctUnreadMessages, 1);
  EXPECT_EQ(penLoaded->m_statsGame.iKills, 12);
  woLoaded.Clear();

  // A damaged count fails the whole load with the chunk's error, and the world loads nothing of the save.
  std::vector<UBYTE> aub = strm.GetBytes();
  const std::string strBytes(aub.begin(), aub.end());
  // With one player in the world there is one message chunk to find; its ID marks where the damage
  // goes.
  const size_t iChunk = strBytes.find("MSGS");
  ASSERT_NE(iChunk, std::string::npos);
  // The count is the four bytes right after the ID's four letters, and ff in all of them reads as
  // -1.
  for (size_t i = 0; i < 4; i++)
    aub[iChunk + 4 + i] = 0xff;
  // The damage is the chunk's, not the file's: the checksum agrees.
  ResealSavedWorld(aub);
  CTMemoryStream strmDamaged("damaged save");
  strmDamaged.SetBytes(aub);
  CWorld woDamaged;
  try {
    woDamaged.Load_t(strmDamaged);
    ADD_FAILURE() << "loaded a damaged count";
  } catch (const CTString &strError) {
    EXPECT_EQ(strError.str_String.rfind("Bad message count -1 in damaged save", 0), 0u) << strError;
  }
  // The error comes while the player is being read, yet no entity may remain in the world.
  EXPECT_EQ(woDamaged.GetEntitiesCount(), 0);
}

} // namespace
