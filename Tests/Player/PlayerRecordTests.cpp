// The player's record: what the registry-wide test cannot see (exact rows, defaults, flag bits, event codes,
// state ids and names).
#include "Support/RecordChecks.h"
#include "Support/TestLibrary.h"
#include "player/Player.h"
#include "player/PlayerHooks.h"

#include <Engine/Entities/PropertyIO.h>
#include <Engine/World/World.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Holds a world and one player made straight from the class record. Nothing here calls Initialize,
// so the tests read the player exactly as creation leaves it. penPlayer points at an entity of wo
// and must not be used after that world is gone.
class PlayerRecordTest : public LibraryTest {
protected:
  CWorld wo;
  CPlayer *penPlayer = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
  }
  // The index is a place in the table, not a property id, and it is not checked, so callers keep
  // it below dec_ctProperties.
  static const CEntityProperty &Row(INDEX i) { return CPlayer_DLLClass.dec_aepProperties[i]; }
};

// The player's resources are precached by the class-init hook, not by the record's precache hook.
TEST_F(PlayerRecordTest, RecordNamesItsBaseHooksAndCounts) {
  // The figures tie in with the tests below. 401 is 0x191, which leads each property id (0x19101)
  // and event code (0x01910000). 118 properties make 117 the last row, and 164 handlers make 163
  // the last state.
  RecordChecks::ExpectRecord(CPlayer_DLLClass,
                             {"Player", 401, &CPlayerEntity_DLLClass, 118, 91, 164, &CPlayer_ClassInitHook,
                              &CPlayer_ClassEndHook, "Classes\\Player.ecl"});
}

TEST_F(PlayerRecordTest, RowsKeepTheirPlaceIdTypeAndEditorLook) {
  // Each entry is place, id and type. The place cannot be worked out from the id, because the rows
  // are not sorted by it: row 21 holds 0x1912d while row 22 holds 0x19125. A row inserted in the
  // middle therefore shifts the places after it even though the ids stay right.
  const std::vector<RecordChecks::Row> arows = {
      {0, 0x19101, CEntityProperty::EPT_STRING},   {1, 0x19102, CEntityProperty::EPT_COLOR},
      {6, 0x19107, CEntityProperty::EPT_INDEX},    {13, 0x1911a, CEntityProperty::EPT_ANIMOBJECT},
      {18, 0x19122, CEntityProperty::EPT_ENUM},    {21, 0x1912d, CEntityProperty::EPT_FLOAT},
      {22, 0x19125, CEntityProperty::EPT_FLOAT},   {41, 0x1913c, CEntityProperty::EPT_SOUNDOBJECT},
      {66, 0x19161, CEntityProperty::EPT_BOOL},    {76, 0x1915d, CEntityProperty::EPT_STRING},
      {99, 0x1919b, CEntityProperty::EPT_ANGLE3D}, {117, 0x191ff, CEntityProperty::EPT_ENTITYPTR},
  };
  RecordChecks::ExpectRows(CPlayer_DLLClass, arows);
  // An enumeration row needs more than its type: it must also point at the table that lists its
  // values.
  EXPECT_EQ(Row(18).ep_pepetEnum, &PlayerState_enum);
  // Only the name is shown in the editor.
  EXPECT_STREQ(Row(0).ep_strName, "Name");
  EXPECT_EQ(Row(0).ep_colColor, 0x7F0000FFu);
  EXPECT_EQ(Row(0).ep_chShortcut, 0);
  // Starts at 1 because row 0 is the visible one. A failure prints the property's id in
  // hexadecimal, the form used in the table above.
  for (INDEX i = 1; i < CPlayer_DLLClass.dec_ctProperties; i++) {
    EXPECT_TRUE(Row(i).IsHidden()) << std::hex << Row(i).ep_ulId;
    EXPECT_EQ(Row(i).ep_colColor, 0u) << std::hex << Row(i).ep_ulId;
  }
}

TEST_F(PlayerRecordTest, DefaultsThatAreNotZero) {
  // Pairs of property id and expected value. They hold only for a player that has not been
  // initialised or run, which is how SetUp leaves it.
  const std::vector<RecordChecks::FloatDefault> adefaults = {
      {0x19106, 1.0f},      {0x19139, -100.0f}, {0x19133, -1.0f}, {0x19136, -1.0f},
      {0x19178, -10000.0f}, {0x19187, -9.0f},   {0x19188, -9.0f}, {0x19189, -9.0f},
      {0x1918a, -1.0f},     {0x191a6, 30.0f},   {0x191a7, 30.0f}, {0x191a8, 40.0f},
      {0x191a9, 20.0f},     {0x191b5, 1.0f},    {0x191b6, 1.0f},  {0x191c0, -10.0f},
  };
  RecordChecks::ExpectFloatDefaults(CPlayer_DLLClass, penPlayer, adefaults);
  EXPECT_EQ(penPlayer->m_strLastName, CTString("<unnamed player>"));
  EXPECT_EQ(penPlayer->m_bNextStepLeft, TRUE);
  EXPECT_EQ(penPlayer->m_ulPlayerFlags, 0u);
  EXPECT_EQ(penPlayer->m_psPosture, PlayerStateStand);
  EXPECT_FALSE(penPlayer->m_aoLight.HasData());
  // Every sound object belongs to the player and is silent.
  for (const CEntityProperty *pep : PropertyIO::AllProperties(&CPlayer_DLLClass)) {
    // Sound objects are picked by type rather than by id, so a newly added one is checked without
    // changing this test.
    if (pep->ep_eptType != CEntityProperty::EPT_SOUNDOBJECT) continue;
    const CSoundObject &so = pep->ValueIn<CSoundObject>(penPlayer);
    EXPECT_EQ(so.GetOwner(), penPlayer) << std::hex << pep->ep_ulId;
    EXPECT_FALSE(so.IsPlaying()) << std::hex << pep->ep_ulId;
  }
}

TEST_F(PlayerRecordTest, NewPlayerHasFreeEffectRingsAndNoZoomHold) {
  // One index walks the three rings because they share PLAYER_LAUNCH_RING_SIZE. An unused entry is
  // told by a start of -100 and not by 0, so zeroing the arrays would not be enough.
  for (INDEX i = 0; i < PLAYER_LAUNCH_RING_SIZE; i++) {
    EXPECT_EQ(penPlayer->m_asldShells[i].sld_tmStart, -100.0f);
    EXPECT_EQ(penPlayer->m_absldBulletSprays[i].bsl_tmStart, -100.0f);
    EXPECT_EQ(penPlayer->m_agsldGoreSprays[i].gsl_tmStart, -100.0f);
  }
  EXPECT_EQ(penPlayer->m_iNextShell, 0);
  EXPECT_EQ(penPlayer->m_bZoomHold, FALSE);
  EXPECT_EQ(penPlayer->m_tmPredictionTime, 0.0f);
  EXPECT_EQ(penPlayer->m_ctUnreadMessages, 0);
}

TEST_F(PlayerRecordTest, FlagBitsEventCodesAndEnumerations) {
  // The order of this array is the expectation: each flag's place is its bit. PLF_INITIALISED at
  // place 0 must be 1, and PLF_RESPAWNWHEREDIED at place 11 must be 0x800. A new flag belongs at
  // the end.
  const ULONG aulFlags[] = {PLF_INITIALISED, PLF_STANDINGTURN,   PLF_UPRELEASED,   PLF_RESYNCWEAPON,
                            PLF_AUTOMOVING,  PLF_DUMMYVIEWONLY,  PLF_LEVELCHANGE,  PLF_ACTIONAPPLIED,
                            PLF_UNCONNECTED, PLF_LEVELTIMETAKEN, PLF_SNIPERZOOMED, PLF_RESPAWNWHEREDIED};
  for (size_t i = 0; i < ARRAYCOUNT(aulFlags); i++)
    EXPECT_EQ(aulFlags[i], 1UL << i) << i;

  // Events and states share one run of numbers under the class id. The five events take 0 to 4,
  // which is why the first procedure, Wounded, has 0x01910005.
  EXPECT_EQ(ECameraStart().ee_slEvent, 0x01910000);
  EXPECT_EQ(ECameraStop().ee_slEvent, 0x01910001);
  EXPECT_EQ(ERebirth().ee_slEvent, 0x01910002);
  EXPECT_EQ(EDisconnected().ee_slEvent, 0x01910003);
  EXPECT_EQ(EAutoAction().ee_slEvent, 0x01910004);
  // A queued copy keeps its entity and counts the reference.
  {
    EAutoAction eAction;
    eAction.penStartMarker = penPlayer;
    // Read after eAction has taken its own reference, so the difference of one below belongs to
    // the copy alone.
    const INDEX ctBefore = penPlayer->en_ctReferences;
    std::unique_ptr<CEntityEvent> peeCopy(eAction.MakeCopy());
    EXPECT_EQ(static_cast<EAutoAction &>(*peeCopy).penStartMarker.get(), penPlayer);
    EXPECT_EQ(penPlayer->en_ctReferences, ctBefore + 1);
  }

  // These two stop the test on a mismatch, since the loop and the constants below rely on the
  // tables having this length.
  ASSERT_EQ(PlayerState_enum.epet_ctValues, 5);
  ASSERT_EQ(PlayerViewType_enum.epet_ctValues, 4);
  for (INDEX i = 0; i < PlayerState_enum.epet_ctValues; i++) {
    EXPECT_EQ(PlayerState_enum.epet_aepevValues[i].epev_slValue, i);
    EXPECT_STREQ(PlayerState_enum.epet_aepevValues[i].epev_strName, "");
  }
  EXPECT_EQ(PlayerStateFall, 4);
  EXPECT_EQ(PVT_THIRDPERSON, 3);
}

TEST_F(PlayerRecordTest, StatesStandInSourceOrderWithMainBeforeItsBlocks) {
  // Procedures and the row of their first handler; the rows between are their blocks, numbered from 01.
  const std::vector<RecordChecks::Procedure> aProcedures = {
      {0, 0x01910005, "Wounded"},
      {1, 0x01910006, "WorldChange"},
      {2, 0x01910007, "WorldChangeDead"},
      {5, 0x0191000a, "Death"},
      {8, 0x0191000d, "TheEnd"},
      {11, 0x01910010, "FirstInit"},
      {12, 0x01910011, "Rebirth"},
      {13, 0x01910012, "AutoGoToMarker"},
      {18, 0x01910017, "AutoGoToMarkerAndStop"},
      {23, 0x0191001c, "AutoUseItem"},
      {30, 0x01910023, "AutoPickItem"},
      {35, 0x01910028, "AutoFallDown"},
      {38, 0x0191002b, "AutoFallToAbys"},
      {41, 0x0191002e, "AutoLookAround"},
      {46, 0x01910033, "AutoTeleport"},
      {47, 0x01910034, "AutoAppear"},
      {56, 0x0191003d, "TravellingInBeam"},
      {59, 0x01910040, "LogoFireMinigun"},
      {68, 0x01910049, "AutoStoreWeapon"},
      {73, 0x0191004e, "DoAutoActions"},
      {159, 1, "Main"},
  };
  // Up to row 158 a state's id is 0x01910005 plus its row: row 73 is 0x49, which gives 0x0191004e
  // for DoAutoActions. Main at row 159 has the id 1 and uses up no number.
  RecordChecks::ExpectHandlersInSourceOrder(CPlayer_DLLClass, aProcedures, 0x01910000 + 5, 159);
  // Because Main takes no number, the blocks after it are one lower than their row suggests: row
  // 163 gives 163 + 4 = 167, or 0xa7, and not 0xa8.
  EXPECT_EQ(CPlayer_DLLClass.dec_aeheHandlers[163].ehe_slState, 0x019100a7);
}

TEST_F(PlayerRecordTest, ComponentsKeepTheirFilesAndTheFemaleVoiceFollowsTheMale) {
  const CDLLEntityClass &dec = CPlayer_DLLClass;
  // Component ids are counted apart from property ids: 0x19101 is also the id of property row 0.
  EXPECT_EQ(dec.dec_aecComponents[0].ec_ulId, 0x19101u);
  EXPECT_EQ(dec.dec_aecComponents[0].ec_ectType, CEntityComponent::ECT_CLASS);
  EXPECT_STREQ(dec.dec_aecComponents[0].ec_strFileName, "EFNMClasses\\PlayerWeapons.ecl");
  EXPECT_STREQ(dec.ComponentForId(0x191ce)->ec_strFileName,
               "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\QuickZoom.wav");
  EXPECT_STREQ(dec.ComponentForId(0x1915c)->ec_strFileName, "EFNMSoundsZT\\Player\\BlowUp.wav");
  // 0x5c is 92, the first number past the loop below. This sound has no female twin, so nothing
  // may be found 100 higher.
  EXPECT_EQ(dec.ComponentForId(0x1915c + 100), nullptr);

  INDEX ctMale = 0;
  for (INDEX iSound = 50; iSound < 92; iSound++) {
    const CEntityComponent *pecMale = dec.ComponentForId(0x19100 + iSound);
    // Not every number from 50 to 91 is in use. The gaps are passed over, and the count of 32 at
    // the end keeps a lost male sound from going unnoticed as one more gap.
    if (pecMale == nullptr) continue;
    ctMale++;
    SCOPED_TRACE(iSound);
    const CEntityComponent *pecFemale = dec.ComponentForId(0x19100 + iSound + PLAYER_FEMALE_SOUND_OFFSET);
    ASSERT_NE(pecFemale, nullptr);
    EXPECT_EQ(pecFemale->ec_ectType, CEntityComponent::ECT_SOUND);
    // The female file keeps the male one's name and extension, while its directory is replaced as
    // a whole, wherever the male file lies.
    EXPECT_EQ(CTString(pecFemale->ec_strFileName), "EFNMSoundsZT\\Player\\Female\\" +
                                                       pecMale->FileName().FileName() +
                                                       pecMale->FileName().FileExt());
  }
  EXPECT_EQ(ctMale, 32);
}

TEST_F(PlayerRecordTest, GenderSoundTurnsMaleNumbersIntoFemaleOnes) {
  EXPECT_EQ(penPlayer->GenderSound(50), 50);
  penPlayer->m_iGenderIndex = 1;
  EXPECT_EQ(penPlayer->GenderSound(50), 150);
  // The offset of 100 works on a full component id as well as on a bare number: 0x56 is 86, and 86
  // + 100 = 186 is 0xba.
  EXPECT_EQ(penPlayer->GenderSound(0x19156), 0x191ba);
}

} // namespace
