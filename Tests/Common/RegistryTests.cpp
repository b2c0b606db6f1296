// Walks every class record the library exports and checks what every class must keep.
#include "Support/TestLibrary.h"
#include "items/WeaponItem.h"
#include "player/Player.h"

#include <Engine/Base/Stream.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/World.h>

#include <malloc.h>
#include <map>
#include <set>
#include <string>

namespace {

class RegistryTest : public LibraryTest {};

// Property and component ids are class id << 8 | n with n from 1 (from 0 for the enemy counter's sound); a
// class with more rows than fit in a byte (the weapon holder) runs on into the next hundred, and its ids stay
// unique within the class and its bases.
bool IdOfClass(ULONG ulId, ULONG ulClass) {
  return ulId >= (ulClass << 8) && ulId < ((ulClass + 2) << 8);
}

// State ids that stand out of table order: a procedure listed above its wait blocks though its id is higher
// than theirs, which saved games and peers know, so it keeps it. Only these skip the rising order; they stay
// unique and carry their class id like every other.
const std::set<SLONG> _setStatesOutOfOrder = {CWeaponItem::StateDroppedWeapon};

std::vector<CTString> PropertyTexts(const CEntity *pen) {
  std::vector<CTString> astr;
  for (const CEntityProperty *pep : PropertyIO::AllProperties(pen->en_pdecClass)) {
    astr.push_back(FormatString("0x%X=", (unsigned)pep->ep_ulId) + PropertyIO::ValueText(pen, *pep));
  }
  return astr;
}

TEST_F(RegistryTest, LibraryExportsTheFrameClasses) {
  EXPECT_NE(_pClassRegistry->FindClass("Classes\\Global.ecl"), nullptr);
  EXPECT_NE(_pClassRegistry->FindClass("Classes\\Reminder.ecl"), nullptr);
  EXPECT_EQ(_pClassRegistry->FindClass("Classes\\NoSuchClass.ecl"), nullptr);
}

TEST_F(RegistryTest, EveryRecordKeepsTheTableRules) {
  ASSERT_FALSE(_pClassRegistry->LibraryClasses().empty());
  for (const CClassRegistry::Entry &e : _pClassRegistry->LibraryClasses()) {
    const CDLLEntityClass *pdec = e.cre_pdec;
    SCOPED_TRACE(e.cre_fnmClass.c_str());
    const ULONG ulClass = (ULONG)pdec->dec_iID;
    ASSERT_GE(pdec->dec_iID, 0);
    ASSERT_NE(pdec->dec_pdecBase, nullptr);
    ASSERT_NE(pdec->dec_strName, nullptr);
    ASSERT_NE(pdec->dec_strThumbnail, nullptr);
    for (auto pHook :
         {(void *)pdec->dec_New, (void *)pdec->dec_OnInitClass, (void *)pdec->dec_OnEndClass,
          (void *)pdec->dec_OnPrecache, (void *)pdec->dec_OnWorldInit, (void *)pdec->dec_OnSpare1,
          (void *)pdec->dec_OnWorldAnimate, (void *)pdec->dec_OnSpare2}) {
      EXPECT_NE(pHook, nullptr);
    }
    // Empty tables still point at one default row.
    ASSERT_NE(pdec->dec_aepProperties, nullptr);
    ASSERT_NE(pdec->dec_aecComponents, nullptr);
    ASSERT_NE(pdec->dec_aeheHandlers, nullptr);
    if (pdec->dec_ctProperties == 0) {
      EXPECT_EQ(pdec->dec_aepProperties[0].ep_ulId, 0u);
    }
    if (pdec->dec_ctComponents == 0) {
      EXPECT_EQ(pdec->dec_aecComponents[0].ec_ulId, 0u);
    }

    // Ids: class id << 8 | n, unique in the class and its bases, one space per kind of table.
    std::set<ULONG> setProperties, setComponents;
    for (const CDLLEntityClass *pdecIn = pdec; pdecIn != nullptr; pdecIn = pdecIn->dec_pdecBase) {
      for (INDEX i = 0; i < pdecIn->dec_ctProperties; i++) {
        const CEntityProperty &ep = pdecIn->dec_aepProperties[i];
        EXPECT_TRUE(setProperties.insert(ep.ep_ulId).second) << std::hex << ep.ep_ulId;
        if (pdecIn == pdec) {
          EXPECT_TRUE(IdOfClass(ep.ep_ulId, ulClass)) << std::hex << ep.ep_ulId;
        }
        const bool bNeedsEnum =
            ep.ep_eptType == CEntityProperty::EPT_ENUM || ep.ep_eptType == CEntityProperty::EPT_FLAGS;
        EXPECT_EQ(ep.ep_pepetEnum != nullptr, bNeedsEnum) << std::hex << ep.ep_ulId;
      }
      for (INDEX i = 0; i < pdecIn->dec_ctComponents; i++) {
        const CEntityComponent &ec = pdecIn->dec_aecComponents[i];
        EXPECT_TRUE(setComponents.insert(ec.ec_ulId).second) << std::hex << ec.ec_ulId;
        if (pdecIn == pdec) {
          EXPECT_TRUE(IdOfClass(ec.ec_ulId, ulClass)) << std::hex << ec.ec_ulId;
        }
        EXPECT_EQ(CTString(ec.ec_strFileName).FindSubstr("EFNM"), 0) << ec.ec_strFileName;
      }
    }

    // States: Main is 1; the others carry the class id, are unique, and increase along the table but for
    // the few ids kept out of order.
    SLONG slLast = -1;
    bool bHasMain = false;
    std::set<SLONG> setStates;
    for (INDEX i = 0; i < pdec->dec_ctHandlers; i++) {
      const CEventHandlerEntry &ehe = pdec->dec_aeheHandlers[i];
      EXPECT_NE(ehe.ehe_pHandler, nullptr);
      EXPECT_TRUE(setStates.insert(ehe.ehe_slState).second) << std::hex << ehe.ehe_slState;
      if (ehe.ehe_slState == 1) {
        bHasMain = true;
        continue;
      }
      EXPECT_EQ((ULONG)ehe.ehe_slState >> 16, ulClass) << std::hex << ehe.ehe_slState;
      if (_setStatesOutOfOrder.count(ehe.ehe_slState) == 0) {
        EXPECT_GT(ehe.ehe_slState, slLast) << std::hex << ehe.ehe_slState;
        slLast = ehe.ehe_slState;
      }
      if (ehe.ehe_slBaseState != -1) {
        EXPECT_NE(pdec->dec_pdecBase->HandlerForState(ehe.ehe_slBaseState), nullptr);
      }
    }
    // The abstract item class is the one class without a Main.
    if (std::string(pdec->dec_strName) != "Item") {
      EXPECT_TRUE(bHasMain);
    }
  }
}

// A procedure's first handler bears its name, each further one H0x<state>_<procedure>_<nn> with nn counted
// from 01 along the table; Main's row stands in id order, right before its first further handler.
TEST_F(RegistryTest, EveryHandlerIsNamedByItsProcedureAndMainStandsInIdOrder) {
  for (const CClassRegistry::Entry &e : _pClassRegistry->LibraryClasses()) {
    const CDLLEntityClass *pdec = e.cre_pdec;
    SCOPED_TRACE(e.cre_fnmClass.c_str());
    std::set<std::string> setProcedures;
    std::map<std::string, INDEX> mapFurther;
    INDEX iMainRow = -1, iFirstMainBlock = -1;
    for (INDEX i = 0; i < pdec->dec_ctHandlers; i++) {
      const CEventHandlerEntry &ehe = pdec->dec_aeheHandlers[i];
      const std::string strHandler = ehe.ehe_strHandler;
      if (strHandler.rfind("H0x", 0) != 0) {
        setProcedures.insert(strHandler);
        if (strHandler == "Main") iMainRow = i;
        continue;
      }
      // H0x + eight digits + '_' + procedure + '_' + two digits.
      ASSERT_GT(strHandler.size(), 15u) << strHandler;
      EXPECT_EQ(strHandler.substr(0, 11), FormatString("H0x%08x", (unsigned)ehe.ehe_slState).str_String)
          << strHandler;
      const std::string strProcedure = strHandler.substr(12, strHandler.size() - 15);
      EXPECT_EQ(setProcedures.count(strProcedure), 1u) << strHandler << ": no procedure above it";
      const INDEX iNumber = ++mapFurther[strProcedure];
      EXPECT_EQ(strHandler.substr(strHandler.size() - 3), FormatString("_%02d", iNumber).str_String)
          << strHandler;
      if (strProcedure == "Main" && iFirstMainBlock == -1) iFirstMainBlock = i;
    }
    if (iFirstMainBlock != -1) {
      EXPECT_EQ(iMainRow, iFirstMainBlock - 1);
    }
  }
}

TEST_F(RegistryTest, DefaultEntitySurvivesSaveLoadAndCopy) {
  for (const CClassRegistry::Entry &e : _pClassRegistry->LibraryClasses()) {
    SCOPED_TRACE(e.cre_fnmClass.c_str());
    CWorld wo;
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(), e.cre_pdec);
    ASSERT_NE(pen, nullptr);
    // Every row's member lies inside the entity object.
    const size_t ctSize = malloc_usable_size(pen);
    for (const CEntityProperty *pep : PropertyIO::AllProperties(e.cre_pdec)) {
      EXPECT_GE(pep->ep_slOffset, (SLONG)sizeof(void *)) << std::hex << pep->ep_ulId;
      EXPECT_LE((size_t)pep->ep_slOffset + CEntityProperty::SizeOfType(pep->ep_eptType), ctSize)
          << std::hex << pep->ep_ulId;
    }
    const std::vector<CTString> astrDefaults = PropertyTexts(pen);

    CEntity *penCopy = wo.CopyEntity(pen, CPlacement3D());
    EXPECT_EQ(PropertyTexts(penCopy), astrDefaults);

    CTMemoryStream strm;
    wo.Save_t(strm);
    strm.SetPos_t(0);
    CWorld woLoaded;
    woLoaded.Load_t(strm);
    ASSERT_EQ(woLoaded.GetEntitiesCount(), 2);
    CEntity *penLoaded = woLoaded.wo_apenEntities[0];
    // A loaded player shows its held weapon anew, without a property changed by the load.
    if (CPlayer *penPlayer = dynamic_cast<CPlayer *>(penLoaded)) {
      EXPECT_TRUE(penPlayer->m_bResyncWeaponAfterLoad);
    }
    EXPECT_EQ(PropertyTexts(penLoaded), astrDefaults);
    EXPECT_EQ(woLoaded.wo_apenEntities[0]->en_ulID, pen->en_ulID);
  }
}

// A sound object that belongs to no entity, or to another, plays at the wrong place or not at all.
TEST_F(RegistryTest, EverySoundObjectRowBelongsToItsEntity) {
  for (const CClassRegistry::Entry &e : _pClassRegistry->LibraryClasses()) {
    SCOPED_TRACE(e.cre_fnmClass.c_str());
    CWorld wo;
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(), e.cre_pdec);
    CEntity *penCopy = wo.CopyEntity(pen, CPlacement3D());
    CTMemoryStream strm;
    wo.Save_t(strm);
    strm.SetPos_t(0);
    CWorld woLoaded;
    woLoaded.Load_t(strm);
    for (const CEntityProperty *pep : PropertyIO::AllProperties(e.cre_pdec)) {
      if (pep->ep_eptType != CEntityProperty::EPT_SOUNDOBJECT) continue;
      SCOPED_TRACE(FormatString("0x%X", (unsigned)pep->ep_ulId).c_str());
      EXPECT_EQ(pep->ValueIn<CSoundObject>(pen).GetOwner(), pen);
      EXPECT_EQ(pep->ValueIn<CSoundObject>(penCopy).GetOwner(), penCopy);
      CEntity *penLoaded = woLoaded.wo_apenEntities[0];
      EXPECT_EQ(pep->ValueIn<CSoundObject>(penLoaded).GetOwner(), penLoaded);
    }
  }
}

} // namespace
