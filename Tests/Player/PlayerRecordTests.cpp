// The player's record: what the registry-wide test cannot see (exact rows, defaults, flag bits, event codes,
// state ids and names).
#include "Support/TestLibrary.h"
#include "player/Player.h"
#include "player/PlayerHooks.h"

#include <Engine/Entities/PropertyIO.h>
#include <Engine/World/World.h>

#include <memory>
#include <string>

namespace {

class PlayerRecordTest : public LibraryTest {
protected:
  CWorld wo;
  CPlayer *penPlayer = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
  }
  static const CEntityProperty &Row(INDEX i) { return CPlayer_DLLClass.dec_aepProperties[i]; }
};

TEST_F(PlayerRecordTest, RecordNamesItsBaseHooksAndCounts) {
  const CDLLEntityClass &dec = CPlayer_DLLClass;
  EXPECT_STREQ(dec.dec_strName, "Player");
  EXPECT_STREQ(dec.dec_strThumbnail, "");
  EXPECT_EQ(dec.dec_iID, 401);
  EXPECT_EQ(dec.dec_pdecBase, &CPlayerEntity_DLLClass);
  EXPECT_EQ(dec.dec_ctProperties, 118);
  EXPECT_EQ(dec.dec_ctComponents, 91);
  EXPECT_EQ(dec.dec_ctHandlers, 164);
  EXPECT_EQ(dec.dec_OnInitClass, &CPlayer_ClassInitHook);
  EXPECT_EQ(dec.dec_OnEndClass, &CPlayer_ClassEndHook);
  // The player's resources are precached by the class-init hook, not by the record's precache hook.
  EXPECT_EQ(dec.dec_OnPrecache, &VxNoPrecache);
  const CDLLEntityClass *pdecFound = _pClassRegistry->FindClass("Classes\\Player.ecl");
  ASSERT_NE(pdecFound, nullptr);
  EXPECT_EQ(pdecFound->dec_iID, 401);
}

TEST_F(PlayerRecordTest, RowsKeepTheirPlaceIdTypeAndEditorLook) {
  struct Case {
    INDEX iRow;
    ULONG ulId;
    CEntityProperty::PropertyType ept;
  } aCases[] = {
      {0, 0x19101, CEntityProperty::EPT_STRING},   {1, 0x19102, CEntityProperty::EPT_COLOR},
      {6, 0x19107, CEntityProperty::EPT_INDEX},    {13, 0x1911a, CEntityProperty::EPT_ANIMOBJECT},
      {18, 0x19122, CEntityProperty::EPT_ENUM},    {21, 0x1912d, CEntityProperty::EPT_FLOAT},
      {22, 0x19125, CEntityProperty::EPT_FLOAT},   {41, 0x1913c, CEntityProperty::EPT_SOUNDOBJECT},
      {66, 0x19161, CEntityProperty::EPT_BOOL},    {76, 0x1915d, CEntityProperty::EPT_STRING},
      {99, 0x1919b, CEntityProperty::EPT_ANGLE3D}, {117, 0x191ff, CEntityProperty::EPT_ENTITYPTR},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.iRow);
    EXPECT_EQ(Row(c.iRow).ep_ulId, c.ulId);
    EXPECT_EQ(Row(c.iRow).ep_eptType, c.ept);
  }
  EXPECT_EQ(Row(18).ep_pepetEnum, &PlayerState_enum);
  // Only the name is shown in the editor.
  EXPECT_STREQ(Row(0).ep_strName, "Name");
  EXPECT_EQ(Row(0).ep_colColor, 0x7F0000FFu);
  EXPECT_EQ(Row(0).ep_chShortcut, 0);
  for (INDEX i = 1; i < CPlayer_DLLClass.dec_ctProperties; i++) {
    EXPECT_TRUE(Row(i).IsHidden()) << std::hex << Row(i).ep_ulId;
    EXPECT_EQ(Row(i).ep_colColor, 0u) << std::hex << Row(i).ep_ulId;
  }
}

TEST_F(PlayerRecordTest, DefaultsThatAreNotZero) {
  const struct {
    ULONG ulId;
    FLOAT fValue;
  } aFloats[] = {
      {0x19106, 1.0f},      {0x19139, -100.0f}, {0x19133, -1.0f}, {0x19136, -1.0f},
      {0x19178, -10000.0f}, {0x19187, -9.0f},   {0x19188, -9.0f}, {0x19189, -9.0f},
      {0x1918a, -1.0f},     {0x191a6, 30.0f},   {0x191a7, 30.0f}, {0x191a8, 40.0f},
      {0x191a9, 20.0f},     {0x191b5, 1.0f},    {0x191b6, 1.0f},  {0x191c0, -10.0f},
  };
  for (const auto &c : aFloats) {
    const CEntityProperty *pep = CPlayer_DLLClass.PropertyForId(c.ulId);
    ASSERT_NE(pep, nullptr) << std::hex << c.ulId;
    EXPECT_EQ(pep->ValueIn<FLOAT>(penPlayer), c.fValue) << std::hex << c.ulId;
  }
  EXPECT_EQ(penPlayer->m_strLastName, CTString("<unnamed player>"));
  EXPECT_EQ(penPlayer->m_bNextStepLeft, TRUE);
  EXPECT_EQ(penPlayer->m_ulPlayerFlags, 0u);
  EXPECT_EQ(penPlayer->m_psPosture, PlayerStateStand);
  EXPECT_FALSE(penPlayer->m_aoLight.HasData());
  // Every sound object belongs to the player and is silent.
  for (const CEntityProperty *pep : PropertyIO::AllProperties(&CPlayer_DLLClass)) {
    if (pep->ep_eptType != CEntityProperty::EPT_SOUNDOBJECT) continue;
    const CSoundObject &so = pep->ValueIn<CSoundObject>(penPlayer);
    EXPECT_EQ(so.GetOwner(), penPlayer) << std::hex << pep->ep_ulId;
    EXPECT_FALSE(so.IsPlaying()) << std::hex << pep->ep_ulId;
  }
}

TEST_F(PlayerRecordTest, NewPlayerHasFreeEffectRingsAndNoZoomHold) {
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
  const ULONG aulFlags[] = {PLF_INITIALISED, PLF_STANDINGTURN,   PLF_UPRELEASED,   PLF_RESYNCWEAPON,
                            PLF_AUTOMOVING,  PLF_DUMMYVIEWONLY,  PLF_LEVELCHANGE,  PLF_ACTIONAPPLIED,
                            PLF_UNCONNECTED, PLF_LEVELTIMETAKEN, PLF_SNIPERZOOMED, PLF_RESPAWNWHEREDIED};
  for (size_t i = 0; i < ARRAYCOUNT(aulFlags); i++)
    EXPECT_EQ(aulFlags[i], 1UL << i) << i;

  EXPECT_EQ(ECameraStart().ee_slEvent, 0x01910000);
  EXPECT_EQ(ECameraStop().ee_slEvent, 0x01910001);
  EXPECT_EQ(ERebirth().ee_slEvent, 0x01910002);
  EXPECT_EQ(EDisconnected().ee_slEvent, 0x01910003);
  EXPECT_EQ(EAutoAction().ee_slEvent, 0x01910004);
  // A queued copy keeps its entity and counts the reference.
  {
    EAutoAction eAction;
    eAction.penStartMarker = penPlayer;
    const INDEX ctBefore = penPlayer->en_ctReferences;
    std::unique_ptr<CEntityEvent> peeCopy(eAction.MakeCopy());
    EXPECT_EQ(static_cast<EAutoAction &>(*peeCopy).penStartMarker.get(), penPlayer);
    EXPECT_EQ(penPlayer->en_ctReferences, ctBefore + 1);
  }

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
  const CEventHandlerEntry *aehe = CPlayer_DLLClass.dec_aeheHandlers;
  // Procedures and the row of their first handler; the rows between are their blocks, numbered from 01.
  const struct {
    INDEX iRow;
    SLONG slState;
    const char *strName;
  } aProcedures[] = {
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
  for (size_t i = 0; i < ARRAYCOUNT(aProcedures); i++) {
    const auto &p = aProcedures[i];
    SCOPED_TRACE(p.strName);
    EXPECT_EQ(aehe[p.iRow].ehe_slState, p.slState);
    EXPECT_STREQ(aehe[p.iRow].ehe_strHandler, p.strName);
    const INDEX iEnd =
        i + 1 < ARRAYCOUNT(aProcedures) ? aProcedures[i + 1].iRow : CPlayer_DLLClass.dec_ctHandlers;
    for (INDEX iRow = p.iRow + 1; iRow < iEnd; iRow++) {
      const SLONG slState = 0x01910000 + 5 + (iRow < 159 ? iRow : iRow - 1);
      EXPECT_EQ(aehe[iRow].ehe_slState, slState);
      EXPECT_EQ(std::string(aehe[iRow].ehe_strHandler),
                FormatString("H0x%08x_%s_%02d", slState, p.strName, iRow - p.iRow).c_str());
    }
  }
  for (INDEX i = 0; i < CPlayer_DLLClass.dec_ctHandlers; i++) {
    EXPECT_EQ(aehe[i].ehe_slBaseState, -1);
    EXPECT_STREQ(aehe[i].ehe_strName, "");
  }
  EXPECT_EQ(aehe[163].ehe_slState, 0x019100a7);
}

TEST_F(PlayerRecordTest, ComponentsKeepTheirFilesAndTheFemaleVoiceFollowsTheMale) {
  const CDLLEntityClass &dec = CPlayer_DLLClass;
  EXPECT_EQ(dec.dec_aecComponents[0].ec_ulId, 0x19101u);
  EXPECT_EQ(dec.dec_aecComponents[0].ec_ectType, CEntityComponent::ECT_CLASS);
  EXPECT_STREQ(dec.dec_aecComponents[0].ec_strFileName, "EFNMClasses\\PlayerWeapons.ecl");
  EXPECT_STREQ(dec.ComponentForId(0x191ce)->ec_strFileName,
               "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\QuickZoom.wav");
  EXPECT_STREQ(dec.ComponentForId(0x1915c)->ec_strFileName, "EFNMSoundsZT\\Player\\BlowUp.wav");
  EXPECT_EQ(dec.ComponentForId(0x1915c + 100), nullptr);

  INDEX ctMale = 0;
  for (INDEX iSound = 50; iSound < 92; iSound++) {
    const CEntityComponent *pecMale = dec.ComponentForId(0x19100 + iSound);
    if (pecMale == nullptr) continue;
    ctMale++;
    SCOPED_TRACE(iSound);
    const CEntityComponent *pecFemale = dec.ComponentForId(0x19100 + iSound + PLAYER_FEMALE_SOUND_OFFSET);
    ASSERT_NE(pecFemale, nullptr);
    EXPECT_EQ(pecFemale->ec_ectType, CEntityComponent::ECT_SOUND);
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
  EXPECT_EQ(penPlayer->GenderSound(0x19156), 0x191ba);
}

} // namespace
