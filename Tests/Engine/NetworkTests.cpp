// The network side: session properties by offset, player slots and characters, prediction, name lookups,
// level changes, game and real time, sync checks and the seeding of rand().
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Stream.h>
#include <Engine/Network/CRC.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace NetworkTestClasses {

// A named thing with a value; it records the pair the engine tells it and adds a dependent to prediction.
class CNamed : public CRationalEntity {
public:
  // CNamed overrides no name getter, so the engine reaches this field through the property table
  // below; the name lookups and the dump depend on that entry.
  CTString m_strName;
  INDEX m_iValue = 0;
  CEntityPointer m_penDependent;
  // A plain pointer that the property table does not list. It stays null until the engine calls
  // SetPredictionPair, so the tests can tell whether each half of a pair was told of the other.
  CEntity *m_penToldPair = nullptr;

  CEntity *GetPredictionPair() override { return m_penToldPair; }
  void SetPredictionPair(CEntity *pen) override { m_penToldPair = pen; }
  // Passes the mark one link along m_penDependent. The next CNamed does the same, so a whole chain
  // is followed; a null dependent ends it.
  void AddDependentsToPrediction() override {
    if (m_penDependent != nullptr) m_penDependent->AddToPrediction();
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

// The labels here are also what the sync dump prints, such as "Dependent: ". Values listed here
// count in the extensive checksum only, as the m_iValue check further down shows.
VX_PROPERTIES(CNamed){
    VX_PROPERTY(EPT_STRING, nullptr, 0x03E00001, m_strName, "Name", 'N', 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x03E00002, m_iValue, "Value", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x03E00003, m_penDependent, "Dependent", 0, 0),
};
VX_NO_COMPONENTS(CNamed);
VX_STATES(CNamed){
    VX_STATE(1, -1, Main),
};
// The string "Named" is the class name that the dump puts in brackets after the entity's name, as
// in 'A'(Named).
VX_CLASS_RECORD_PLAIN(CNamed, VX_PROPERTY_COUNT(CNamed), 0, CRationalEntity_DLLClass, "Named", "", TCI_NAMED);

} // namespace NetworkTestClasses

using namespace NetworkTestClasses;

// Every test here works on the one global network object, while the worlds are locals of the test
// bodies and are gone before TearDown runs.
class NetworkTest : public ::testing::Test {
protected:
  // Tests leave the session changed: one ends with ga_bPredicting still TRUE, another with the
  // game finished. Resetting before and after keeps that from reaching the next test, in this
  // fixture or another.
  void SetUp() override { _pNetwork->ResetSession(); }
  void TearDown() override { _pNetwork->ResetSession(); }

  // The name and value are set before Initialize, so the entity already has them when it starts.
  static CNamed *MakeNamed(CWorld &wo, const char *strName, INDEX iValue = 0) {
    CNamed *pen = static_cast<CNamed *>(wo.CreateEntity_t(CPlacement3D(), &CNamed_DLLClass));
    pen->m_strName = strName;
    pen->m_iValue = iValue;
    pen->Initialize();
    return pen;
  }
  // A negative slot gives a player entity that no slot refers to; such a player is never local and
  // its index is -1.
  static CPlayerEntity *MakePlayer(CWorld &wo, INDEX iSlot, const char *strName) {
    CPlayerEntity *pen =
        static_cast<CPlayerEntity *>(wo.CreateEntity_t(CPlacement3D(), &CPlayerEntity_DLLClass));
    pen->en_pcCharacter = CPlayerCharacter(strName, "Blue");
    if (iSlot >= 0) wo.SetPlayerEntity(iSlot, pen);
    return pen;
  }
};

TEST_F(NetworkTest, SessionPropertiesAreRawFieldsAtTheirOffsets) {
  // Fields of every kind the library reads: integers, booleans, floats, the visited-levels bit set.
  struct Field {
    // bFloat chooses which of the two values counts: fValue is written and compared when it is
    // true, slValue otherwise. The other one is just filler.
    SLONG slOffset;
    bool bFloat;
    SLONG slValue;
    FLOAT fValue;
  } afields[] = {{0, false, 1, 0},      {8, false, 1, 0},
                 {12, false, 1, 0},     {16, false, 1, 0},
                 {24, false, -1, 0},    {28, false, 3, 0},
                 {36, false, 1, 0},     {92, true, 0, 1.5f},
                 {116, true, 0, 0.25f}, {120, true, 0, 0.5f},
                 {128, false, 7, 0},    {136, false, 2, 0},
                 {140, false, 1, 0},    {148, false, (SLONG)0x80000001u, 0},
                 {152, false, 1, 0}};
  UBYTE *pubBlock = static_cast<UBYTE *>(_pNetwork->GetSessionProperties());
  // The fields are four bytes each and read in place by the library, so the block itself has to
  // start on a four-byte boundary.
  ASSERT_EQ((uintptr_t)pubBlock % 4, 0u);
  for (const Field &f : afields) {
    if (f.bFloat) {
      _pNetwork->SetSessionPropertyFLOAT(f.slOffset, f.fValue);
    } else {
      _pNetwork->SetSessionPropertyLONG(f.slOffset, f.slValue);
    }
  }
  // Reading starts only after all writes are done, so a write that disturbed a neighbour set
  // earlier would show, as 12 could do to 8. Spilling upwards is caught by the untouched offsets
  // below, such as 32 after 28 or 96 after 92.
  for (const Field &f : afields) {
    // The library's view: four bytes at the offset.
    if (f.bFloat) {
      FLOAT fRaw;
      std::memcpy(&fRaw, pubBlock + f.slOffset, 4);
      // Exact comparison works because 1.5, 0.25 and 0.5 have exact binary forms.
      EXPECT_EQ(fRaw, f.fValue) << "offset " << f.slOffset;
    } else {
      SLONG slRaw;
      std::memcpy(&slRaw, pubBlock + f.slOffset, 4);
      EXPECT_EQ(slRaw, f.slValue) << "offset " << f.slOffset;
    }
  }
  // Untouched fields between them stay 0; the library's own writes show through the accessors.
  for (SLONG slOffset : {4, 20, 32, 52, 96, 144, 156})
    EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(slOffset), 0);
  const SLONG slCreditsLeft = 3;
  // Writes through the raw pointer, past the accessors. Offset 128 held 7 from the table, so
  // reading 3 proves that the accessors keep no copy of their own.
  std::memcpy(pubBlock + 128, &slCreditsLeft, 4);
  EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(128), 3);

  _pNetwork->ResetSession();
  EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(24), 0);
}

TEST_F(NetworkTest, SessionPropertyOffsetsOutsideTheBlockThrow) {
  // -4 lies before the block and the size itself just past it. 2 and 153 lie inside but are not
  // multiples of four, and at size - 2 only two of the four bytes would fit.
  for (SLONG slOffset :
       {-4, 2, 153, CNetworkLibrary::SessionPropertiesSize - 2, CNetworkLibrary::SessionPropertiesSize}) {
    EXPECT_THROW(_pNetwork->SetSessionPropertyLONG(slOffset, 1), CTString) << slOffset;
    EXPECT_THROW(_pNetwork->GetSessionPropertyFLOAT(slOffset), CTString) << slOffset;
  }
  // The last whole field is still valid, so the upper limit is size - 4 inclusive.
  EXPECT_NO_THROW(_pNetwork->SetSessionPropertyLONG(CNetworkLibrary::SessionPropertiesSize - 4, 1));
}

TEST_F(NetworkTest, PlaybackVersionLiesAtByte52OfTheNetworkObject) {
  SLONG slRaw;
  // Reads from the object's own address, so a member added, removed or resized ahead of byte 52
  // fails here even though all C++ code still compiles.
  std::memcpy(&slRaw, reinterpret_cast<const UBYTE *>(_pNetwork) + 52, 4);
  EXPECT_EQ(slRaw, CNetworkLibrary::CurrentPlaybackVersion);
  EXPECT_GT(slRaw, 6);
}

TEST_F(NetworkTest, LocalPlayersAreTheSlotsThatPlayHere) {
  CWorld wo;
  // Constructing a world makes it the network's current one. The other tests rely on this and
  // mostly never set ga_pwoWorld themselves.
  ASSERT_EQ(_pNetwork->ga_pwoWorld, &wo);
  CPlayerEntity *penFirst = MakePlayer(wo, 0, "Ann");
  CPlayerEntity *penSecond = MakePlayer(wo, 2, "Bob");
  CPlayerEntity *penSlotless = MakePlayer(wo, -1, "Cid");
  CNamed *penThing = MakeNamed(wo, "Thing");
  EXPECT_EQ(_pNetwork->ga_sesSessionState.GetPlayersCount(), 2);

  // No SetSlotLocal call was made yet: after a session reset, slots count as local until told
  // otherwise.
  EXPECT_TRUE(_pNetwork->IsPlayerLocal(penFirst));
  EXPECT_TRUE(_pNetwork->IsPlayerLocal(penSecond));
  EXPECT_FALSE(_pNetwork->IsPlayerLocal(penSlotless));
  EXPECT_FALSE(_pNetwork->IsPlayerLocal(penThing));
  EXPECT_FALSE(_pNetwork->IsPlayerLocal(nullptr));

  _pNetwork->SetSlotLocal(2, FALSE);
  EXPECT_TRUE(_pNetwork->IsPlayerLocal(penFirst));
  EXPECT_FALSE(_pNetwork->IsPlayerLocal(penSecond));
  _pNetwork->SetSlotLocal(2, TRUE);
  EXPECT_TRUE(_pNetwork->IsPlayerLocal(penSecond));

  // A player that left its slot plays nowhere.
  wo.SetPlayerEntity(0, nullptr);
  EXPECT_FALSE(_pNetwork->IsPlayerLocal(penFirst));
  // Emptying slot 0 does not move the others up; a player keeps its slot number.
  EXPECT_EQ(penSecond->GetMyPlayerIndex(), 2);
  EXPECT_EQ(penSlotless->GetMyPlayerIndex(), -1);
}

TEST_F(NetworkTest, CharacterKeepsItsSettingsAtByte24) {
  CPlayerCharacter pc("Ann", "Red");
  const UBYTE *pubRecord = reinterpret_cast<const UBYTE *>(&pc);
  // Compares the declared constant with where the compiler really puts the settings. The checks
  // below use the literal 24, so changing constant and layout together still fails.
  EXPECT_EQ(reinterpret_cast<const UBYTE *>(&pc.GetSettings()), pubRecord + CPlayerCharacter::SettingsOffset);

  CPlayerSettings &ps = pc.GetSettings();
  ps.ps_ulFlags = PSF_THIRDPERSONSTART | PSF_SINGLECLICKUSE;
  ps.ps_iCrossHairType = -1;
  // Sixteen characters fill the name field with no terminator; longer names are cut.
  ps.SetModelName("SixteenCharsLong");
  EXPECT_EQ(std::memcmp(pubRecord + 24, "SixteenCharsLong", 16), 0);
  // With all sixteen bytes used there is no zero to stop at, so the getter must limit itself to
  // the field's length.
  EXPECT_EQ(ps.GetModelName(), "SixteenCharsLong");
  ps.SetModelName("AMuchLongerModelName");
  EXPECT_EQ(ps.GetModelName(), "AMuchLongerModel");
  ps.SetModelName("Gunner");
  // The field last held "AMuchLongerModel". Six letters and ten zeros are expected, so the setter
  // must clear the rest and not leave "ongerModel" behind the new name.
  EXPECT_EQ(std::memcmp(pubRecord + 24, "Gunner\0\0\0\0\0\0\0\0\0\0", 16), 0);

  // The same player whatever its settings; another name is another player.
  CPlayerCharacter pcCopy = pc;
  EXPECT_TRUE(pcCopy == pc);
  EXPECT_EQ(pcCopy.GetSettings().ps_ulFlags, PSF_THIRDPERSONSTART | PSF_SINGLECLICKUSE);
  pcCopy.GetSettings().ps_ulFlags = 0;
  EXPECT_TRUE(pcCopy == pc);
  EXPECT_TRUE(CPlayerCharacter("Ann", "Red") == pc);
  EXPECT_FALSE(CPlayerCharacter("Bob", "Red") == pc);
  EXPECT_TRUE(CPlayerCharacter() == CPlayerCharacter());
  EXPECT_EQ(pc.GetNameForPrinting(), "Ann^r");
  EXPECT_EQ(pc.GetTeamForPrinting(), "Red^r");

  CWorld wo;
  // The entity gives the form for printing, with its ^r ending, not the bare name it was made
  // with.
  EXPECT_EQ(MakePlayer(wo, 0, "Ann")->GetPlayerName(), "Ann^r");
}

TEST_F(NetworkTest, WithoutPredictionEveryEntityIsItsOwnHeadAndTail) {
  CWorld wo;
  CNamed *pen = MakeNamed(wo, "Thing");
  EXPECT_FALSE(pen->IsPredictor());
  EXPECT_FALSE(pen->IsPredicted());
  EXPECT_EQ(pen->GetPredictor(), nullptr);
  EXPECT_EQ(pen->GetPredicted(), nullptr);
  // Head and tail fall back to the entity itself, unlike GetPredictor and GetPredicted, which give
  // null when there is no pair.
  EXPECT_EQ(pen->GetPredictionHead(), pen);
  EXPECT_EQ(pen->GetPredictionTail(), pen);
  EXPECT_TRUE(pen->IsPredictionHead());
  EXPECT_TRUE(pen->IsAllowedForPrediction());
  EXPECT_FALSE(pen->IsPredictable());
  pen->SetPredictable(TRUE);
  EXPECT_TRUE(pen->IsPredictable());
  // During a prediction pass only predictors may change.
  _pNetwork->ga_bPredicting = TRUE;
  EXPECT_FALSE(pen->IsAllowedForPrediction());
}

TEST_F(NetworkTest, TestMadePredictorPairsWithItsEntity) {
  CWorld wo;
  CPlayerEntity *penPlayer = MakePlayer(wo, 1, "Ann");
  // The slot is made remote first, so that the checks on the player's predictor below can see it
  // follow the slot both ways.
  _pNetwork->SetSlotLocal(1, FALSE);
  CNamed *pen = MakeNamed(wo, "Thing", 5);
  pen->SetPlacement(CPlacement3D(FLOAT3D(1.0f, 2.0f, 3.0f), ANGLE3D(90.0f, 0.0f, 0.0f)));
  pen->SetHealth(40.0f);
  pen->SetTimerAt(2.0f);

  CEntity *penPredictor = _pNetwork->CreatePredictor(pen);
  ASSERT_NE(penPredictor, nullptr);
  EXPECT_TRUE(penPredictor->IsPredictor());
  EXPECT_TRUE(pen->IsPredicted());
  EXPECT_EQ(pen->GetPredictor(), penPredictor);
  EXPECT_EQ(penPredictor->GetPredicted(), pen);
  // In a pair the real entity is the head and the predictor the tail, whichever of the two is
  // asked.
  EXPECT_EQ(pen->GetPredictionTail(), penPredictor);
  EXPECT_EQ(penPredictor->GetPredictionHead(), pen);
  EXPECT_TRUE(pen->IsPredictionHead());
  EXPECT_FALSE(penPredictor->IsPredictionHead());
  EXPECT_EQ(pen->m_penToldPair, penPredictor);
  EXPECT_EQ(static_cast<CNamed *>(penPredictor)->m_penToldPair, pen);
  // The copy stands where the entity stands, in the same state.
  CNamed *penCopy = static_cast<CNamed *>(penPredictor);
  EXPECT_EQ(penCopy->GetPlacement(), pen->GetPlacement());
  EXPECT_EQ(penCopy->m_iValue, 5);
  EXPECT_EQ(penCopy->GetHealth(), 40.0f);
  EXPECT_EQ(penCopy->GetTimerTime(), 2.0f);
  EXPECT_EQ(penCopy->GetStateCount(), pen->GetStateCount());
  _pNetwork->ga_bPredicting = TRUE;
  EXPECT_TRUE(penPredictor->IsAllowedForPrediction());
  EXPECT_FALSE(pen->IsAllowedForPrediction());
  _pNetwork->ga_bPredicting = FALSE;

  // Lookups and sync checks see the level's entity only.
  EXPECT_EQ(wo.GetNumberOfEntitiesWithName("Thing"), 1);
  EXPECT_EQ(wo.GetEntityWithName("Thing", 0), pen);

  // A player's predictor answers for the player.
  CEntity *penPlayerPredictor = _pNetwork->CreatePredictor(penPlayer);
  // The predictor was never put in a slot. Its locality, index and name come from the player it
  // predicts.
  EXPECT_FALSE(_pNetwork->IsPlayerLocal(penPlayerPredictor));
  _pNetwork->SetSlotLocal(1, TRUE);
  EXPECT_TRUE(_pNetwork->IsPlayerLocal(penPlayerPredictor));
  EXPECT_EQ(static_cast<CPlayerEntity *>(penPlayerPredictor)->GetMyPlayerIndex(), 1);
  EXPECT_EQ(static_cast<CPlayerEntity *>(penPlayerPredictor)->GetPlayerName(), "Ann^r");

  // The predictor ends with the entity it predicts.
  CEntityPointer penHold(penPredictor);
  // penHold keeps the predictor's object alive, so its flags can still be read once it is
  // destroyed.
  pen->Destroy();
  EXPECT_TRUE(penHold->IsDestroyed());
  EXPECT_FALSE(penHold->IsPredictor());
  _pNetwork->DeletePredictors();
  EXPECT_FALSE(penPlayer->IsPredicted());
  // The entity and its predictor are destroyed and the player's predictor is deleted, which leaves
  // just the player.
  EXPECT_EQ(wo.GetEntitiesCount(), 1);
}

TEST_F(NetworkTest, AddToPredictionMarksDependentsOnce) {
  CWorld wo;
  CNamed *penA = MakeNamed(wo, "A");
  CNamed *penB = MakeNamed(wo, "B");
  // Each names the other: the mark stops the recursion.
  penA->m_penDependent = penB;
  penB->m_penDependent = penA;
  penA->AddToPrediction();
  EXPECT_TRUE(penA->GetFlags() & ENF_WILLBEPREDICTED);
  EXPECT_TRUE(penB->GetFlags() & ENF_WILLBEPREDICTED);
  // Makes a predictor for each marked entity and takes the mark off, so a later pass starts
  // unmarked.
  _pNetwork->CreatePredictors();
  EXPECT_TRUE(penA->IsPredicted());
  EXPECT_TRUE(penB->IsPredicted());
  EXPECT_FALSE(penA->GetFlags() & ENF_WILLBEPREDICTED);
  // Two entities and one predictor for each. This count includes predictors, unlike the lookups by
  // name.
  EXPECT_EQ(wo.GetEntitiesCount(), 4);
}

TEST_F(NetworkTest, NameLookupCountsInCreationOrder) {
  CWorld wo;
  std::vector<CNamed *> apen = {MakeNamed(wo, "Player Start - "), MakeNamed(wo, "MusicHolder"),
                                MakeNamed(wo, "Player Start - "), MakeNamed(wo, "Player Start - ")};
  EXPECT_EQ(_pNetwork->GetNumberOfEntitiesWithName("Player Start - "), 3);
  EXPECT_EQ(_pNetwork->GetEntityWithName("Player Start - ", 0), apen[0]);
  EXPECT_EQ(_pNetwork->GetEntityWithName("Player Start - ", 1), apen[2]);
  EXPECT_EQ(_pNetwork->GetEntityWithName("Player Start - ", 2), apen[3]);
  // An index past the last match gives null; it is not clamped.
  EXPECT_EQ(_pNetwork->GetEntityWithName("Player Start - ", 3), nullptr);
  EXPECT_EQ(_pNetwork->GetEntityWithName("MusicHolder"), apen[1]);
  // Names are matched by case.
  EXPECT_EQ(_pNetwork->GetEntityWithName("musicholder"), nullptr);
  EXPECT_EQ(_pNetwork->GetNumberOfEntitiesWithName("Nobody"), 0);
  // A destroyed entity drops out and the later ones move up.
  apen[0]->Destroy();
  EXPECT_EQ(_pNetwork->GetNumberOfEntitiesWithName("Player Start - "), 2);
  EXPECT_EQ(_pNetwork->GetEntityWithName("Player Start - ", 0), apen[2]);
}

TEST_F(NetworkTest, LevelChangesAreRecordedWithTheGameTime) {
  CWorld wo;
  wo.RunTicks(20);
  _pNetwork->ChangeLevel(CTFileName("Levels\\02_Tower.wld"), TRUE, 0);
  ASSERT_EQ(_pNetwork->ga_alcLevelChanges.size(), 1u);
  const CLevelChange &lc = _pNetwork->ga_alcLevelChanges[0];
  EXPECT_EQ(lc.lc_fnmWorld, CTFileName("Levels\\02_Tower.wld"));
  EXPECT_EQ(lc.lc_bStoreWorld, TRUE);
  EXPECT_EQ(lc.lc_iUserData, 0);
  // Twenty ticks of 0.05 s each make one second of game time.
  EXPECT_FLOAT_EQ(lc.lc_tmGameTime, 1.0f);
  EXPECT_FALSE(_pNetwork->IsGameFinished());
  _pNetwork->SetGameFinished();
  EXPECT_TRUE(_pNetwork->IsGameFinished());
}

TEST_F(NetworkTest, GameTimeGoesOnOverLevelsAndRealTimeFollowsTheFactor) {
  {
    CWorld woFirst;
    woFirst.RunTicks(20);
    EXPECT_FLOAT_EQ(_pNetwork->GetGameTime(), 1.0f);
    // Slow motion: a game second takes two real seconds.
    _pNetwork->SetRealTimeFactor(0.5f);
    woFirst.RunTicks(20);
    EXPECT_FLOAT_EQ(_pNetwork->GetGameTime(), 2.0f);
    // One second at factor 1 plus one game second at factor 0.5, which takes 1 / 0.5 = 2 real
    // seconds, gives 3.
    EXPECT_FLOAT_EQ(_pNetwork->GetRealTime(), 3.0f);
  }
  CWorld woSecond;
  EXPECT_EQ(_pNetwork->ga_pwoWorld, &woSecond);
  woSecond.RunTicks(10);
  EXPECT_FLOAT_EQ(_pNetwork->GetGameTime(), 2.5f);
  // The factor outlives the first world: ten ticks are 0.5 game seconds, thus one more real
  // second, 3 + 1 = 4.
  EXPECT_FLOAT_EQ(_pNetwork->GetRealTime(), 4.0f);
  // The session's calendar runs with its real time, from the start the host gives it.
  EXPECT_EQ(_pNetwork->GetCalendarTime(), 4);
  _pNetwork->SetCalendarStart(1700000000);
  EXPECT_EQ(_pNetwork->GetCalendarTime(), 1700000004);
  // Real time is game time divided by the factor, so a factor of 0 must not be stored as it is.
  _pNetwork->SetRealTimeFactor(0.0f);
  EXPECT_GT(_pNetwork->GetRealTimeFactor(), 0.0f);
}

class NetworkSyncTest : public NetworkTest {
protected:
  // Makes the same calls in the same order for any world, which is what lets two worlds be
  // compared. Three ticks are 0.15 s, so B's timer at 0.5 s is still pending.
  static void Populate(CWorld &wo) {
    CNamed *penA = MakeNamed(wo, "A", 1);
    penA->SetPlacement(CPlacement3D(FLOAT3D(1.0f, 0.0f, -4.0f), ANGLE3D(30.0f, 0.0f, 0.0f)));
    CNamed *penB = MakeNamed(wo, "B", 2);
    penB->m_penDependent = penA;
    penB->SetHealth(100.0f);
    penB->SetTimerAfter(0.5f);
    wo.RunTicks(3);
  }
  static ULONG Checksum(CWorld &wo, INDEX iExtensive) {
    ULONG ulCRC;
    CRC_Start(ulCRC);
    wo.ChecksumForSync(ulCRC, iExtensive);
    CRC_Finish(ulCRC);
    return ulCRC;
  }
};

TEST_F(NetworkSyncTest, CRCMatchesTheStandardCheckValue) {
  ULONG ulCRC;
  CRC_Start(ulCRC);
  CRC_AddBlock(ulCRC, reinterpret_cast<const UBYTE *>("123456789"), 9);
  CRC_Finish(ulCRC);
  EXPECT_EQ(ulCRC, 0xCBF43926u);
  // Longs go in from the most significant byte.
  ULONG ulLong, ulBytes;
  CRC_Start(ulLong);
  // 0x31 to 0x34 are the characters '1' to '4'. Adding the long's memory as it lies on a
  // little-endian machine would give "4321" and another checksum.
  CRC_AddLONG(ulLong, 0x31323334u);
  CRC_Start(ulBytes);
  CRC_AddBlock(ulBytes, reinterpret_cast<const UBYTE *>("1234"), 4);
  EXPECT_EQ(ulLong, ulBytes);
}

TEST_F(NetworkSyncTest, IdenticalWorldsGiveEqualChecksumsAndAChangeShows) {
  // woTwo is built last and so becomes the network's world; the test has to point the network back
  // to woOne before it makes predictors there.
  CWorld woOne, woTwo;
  Populate(woOne);
  Populate(woTwo);
  for (INDEX iExtensive : {0, 1})
    EXPECT_EQ(Checksum(woOne, iExtensive), Checksum(woTwo, iExtensive));
  // Predictors and prediction marks are this machine's own.
  _pNetwork->ga_pwoWorld = &woOne;
  woOne.GetEntityWithName("A")->AddToPrediction();
  _pNetwork->CreatePredictors();
  // woOne now holds an extra entity, A's predictor, and must still match woTwo, which has none.
  EXPECT_EQ(Checksum(woOne, 1), Checksum(woTwo, 1));

  const ULONG ulBefore = Checksum(woTwo, 0);
  const ULONG ulBeforeExtensive = Checksum(woTwo, 1);
  CNamed *penB = static_cast<CNamed *>(woTwo.GetEntityWithName("B"));
  // A property shows only in the extensive check; health shows in both.
  penB->m_iValue = 3;
  EXPECT_EQ(Checksum(woTwo, 0), ulBefore);
  EXPECT_NE(Checksum(woTwo, 1), ulBeforeExtensive);
  // Puts the value back, so that the next difference can come from health alone.
  penB->m_iValue = 2;
  penB->SetHealth(99.0f);
  EXPECT_NE(Checksum(woTwo, 0), ulBefore);
  penB->SetHealth(100.0f);
  // The checksum depends on the present values, not on how they came about.
  EXPECT_EQ(Checksum(woTwo, 0), ulBefore);
  woTwo.Tick();
  // One tick is enough to change the result, so checksums can only be compared between worlds at
  // the same tick.
  EXPECT_NE(Checksum(woTwo, 0), ulBefore);
}

TEST_F(NetworkSyncTest, DumpListsEveryEntityWithItsValues) {
  CWorld wo;
  Populate(wo);
  CTMemoryStream strm;
  wo.DumpSync_t(strm, 1);
  const std::vector<UBYTE> &aub = strm.GetBytes();
  const std::string strDump(aub.begin(), aub.end());
  EXPECT_NE(strDump.find("world tick: 3 seed: "), std::string::npos) << strDump;
  EXPECT_NE(strDump.find("id: 00001 'A'(Named)\n"), std::string::npos) << strDump;
  // Each number is followed by its raw bits, c0800000 being -4, so differences too small for the
  // decimals still show.
  EXPECT_NE(strDump.find("position: 1, 0, -4 (3f800000, 00000000, c0800000)\n"), std::string::npos)
      << strDump;
  EXPECT_NE(strDump.find("health: 100(42c80000)\n"), std::string::npos) << strDump;
  // The timer is given as the world time when it fires. The time left after three ticks would be
  // 0.35.
  EXPECT_NE(strDump.find("timer: 0.5(3f000000)\n"), std::string::npos) << strDump;
  EXPECT_NE(strDump.find("Dependent: "), std::string::npos) << strDump;
}

TEST_F(NetworkTest, RandIsSeededFromTheWorldAtItsFirstTick) {
  auto Draws = [](ULONG ulSeed) {
    CWorld wo;
    wo.SetSeed(ulSeed);
    // Puts rand() in the same state on each call. If the tick did not seed it, seeds 77 and 78
    // would draw alike and the last check would fail.
    std::srand(12345);
    wo.Tick();
    std::vector<int> ai;
    for (INDEX i = 0; i < 4; i++)
      ai.push_back(std::rand());
    // Later ticks seed it anew, the same for the same world.
    wo.Tick();
    ai.push_back(std::rand());
    return ai;
  };
  const std::vector<int> aiFirst = Draws(77);
  std::rand();
  EXPECT_EQ(Draws(77), aiFirst);
  EXPECT_NE(Draws(78), aiFirst);
}

// What a tick draws from rand() depends on the world alone: a world loaded from a save draws as the straight
// run, whatever was drawn between its ticks (the frames drawn) before or after the save.
TEST_F(NetworkTest, RandDrawsTheSameInAWorldLoadedFromASave) {
  // The save is taken after two ticks, so both runs then cover the same three ticks, the loaded
  // world without ever being given the seed by the test.
  CWorld wo;
  wo.SetSeed(91);
  wo.Tick();
  wo.Tick();
  CTMemoryStream strm("rand save");
  wo.Save_t(strm);
  const std::vector<UBYTE> aubSaved = strm.GetBytes();
  std::vector<int> aiStraight;
  for (INDEX iTick = 0; iTick < 3; iTick++) {
    // Only the straight run draws these extra numbers. The results can agree only if each tick
    // seeds rand() anew.
    for (INDEX i = 0; i < 5; i++)
      std::rand();
    wo.Tick();
    aiStraight.push_back(std::rand());
  }
  CWorld woLoaded;
  CTMemoryStream strmLoad("rand save");
  strmLoad.SetBytes(aubSaved);
  woLoaded.Load_t(strmLoad);
  std::vector<int> aiLoaded;
  for (INDEX iTick = 0; iTick < 3; iTick++) {
    woLoaded.Tick();
    aiLoaded.push_back(std::rand());
  }
  EXPECT_EQ(aiLoaded, aiStraight);
  // Not one value over and over.
  EXPECT_NE(aiStraight[0], aiStraight[1]);
}
