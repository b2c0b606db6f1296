/*
 * Turns a chosen key kind into a pick-up with its own name, model, flare and sparkle. Main
 * prepares the base item, then the holder, then the look of the kind, and hands control to the
 * base's ItemLoop. When a passer arrives, ItemCollected wraps the kind in an EKey and leaves the
 * outcome to the base's OfferItem. The kind's number indexes both the name table and the look
 * table, so the rows of both must keep the order of KeyItemType.
 */
#include "items/KeyItem.h"

#include "common/ClassNames.h"
#include "particles/Particles.h"

#include <Engine/Base/Translation.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>

VX_DEFINE_EVENT(EKey, EVENTCODE_EKey)

VX_ENUM_VALUES(KeyItemType){
    {KIT_BOOKOFWISDOM, "Book of wisdom"},
    {KIT_CROSSWOODEN, "Wooden cross"},
    {KIT_CROSSSILVER, "Silver cross"},
    {KIT_CROSSGOLD, "Gold cross"},
    {KIT_JAGUARGOLD, "Gold jaguar"},
    {KIT_HAWKWINGS01, "Hawk wings - part 1"},
    {KIT_HAWKWINGS02, "Hawk wings - part 2"},
    {KIT_HOLYGRAIL, "Holy grail"},
    {KIT_TABLET, "Tablet of wisdom"},
    {KIT_WINGEDLION, "Winged lion"},
    {KIT_ELEPHANTGOLD, "Gold elephant"},
    {KIT_STATUEHEAD01, "Gravixly scary ceremonial mask"},
    {KIT_STATUEHEAD02, "Hilariously happy ceremonial mask"},
    {KIT_STATUEHEAD03, "Ix Chel mask"},
    {KIT_KINGSTATUE, "Statue of King Tilmun"},
    {KIT_CRYSTALSKULL, "Crystal Skull"},
};
VX_DEFINE_ENUM(KeyItemType);

// The kinds that are never held are sorted out first. Each of the others has a bit of its own, as
// all kinds lie below 32: the gold cross, 3, gives 8 and the crystal skull, 15, gives 32768.
ULONG HeldKeyBit(KeyItemType kit) {
  if (kit == KIT_JAGUARGOLD || kit == KIT_HAWKWINGS01 || kit == KIT_HAWKWINGS02 || kit == KIT_TABLET)
    return 0;
  // The modulo keeps the shift within 0 to 31. A value of 35 would therefore share bit 3 with the
  // gold cross.
  return 1UL << ((ULONG)kit % 32UL);
}

CTString GetKeyName(KeyItemType kit) {
  // Row n names kind n. ETRS is the engine's mark for translatable text, so a new name needs it
  // too.
  static const char *const astrNames[] = {
      "ETRSBook of wisdom",
      "ETRSWooden cross",
      "ETRSSilver cross",
      "ETRSGold cross",
      "ETRSGold jaguar",
      "ETRSHawk wings - part 1",
      "ETRSHawk wings - part 2",
      "ETRSHoly grail",
      "ETRSTablet of wisdom",
      "ETRSWinged lion",
      "ETRSGold elephant",
      "ETRSGravixly scary ceremonial mask",
      "ETRSHilariously happy ceremonial mask",
      "ETRSIx Chel mask",
      "ETRSStatue of King Tilmun",
      "ETRSCrystal Skull",
  };
  // The kind is a designer's property and is checked before it becomes an index: 0 to 15 pass, -1
  // and 16 give the fallback name.
  if (kit < 0 || kit >= (INDEX)ARRAYCOUNT(astrNames)) return Translate("ETRSunknown item");
  return Translate(astrNames[kit]);
}

// Saved levels refer to a property by its id, so an id has to stay with its member.
VX_PROPERTIES(CKeyItem){
    VX_PROPERTY(EPT_ENUM, &KeyItemType_enum, 0x32501, m_kitType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x32503, m_iSoundComponent, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x32505, m_fSize, "Size", 0, VISIBLE_COLOR),
};
// The wooden and the metal cross use the same model file under two ids and differ only in their
// textures.
VX_COMPONENTS(CKeyItem){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BOOK, "EFNMModelsZT\\Items\\Keys\\BookOfWisdom\\Book.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOOK, "EFNMModelsZT\\Items\\Keys\\BookOfWisdom\\Book.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CROSS_WOODEN, "EFNMModelsZT\\Items\\Keys\\Cross\\Cross.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CROSS_WOODEN, "EFNMModelsZT\\Items\\Keys\\Cross\\CrossWooden.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CROSS_METAL, "EFNMModelsZT\\Items\\Keys\\Cross\\Cross.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CROSS_METAL, "EFNMModelsZT\\Items\\Keys\\Cross\\CrossMetal.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CROSS_GOLD, "EFNMModelsZT\\Items\\Keys\\GoldCross\\Cross.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CROSS_GOLD, "EFNMModelsZT\\Items\\Keys\\GoldCross\\Cross.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_JAGUAR, "EFNMModelsZT\\Items\\Keys\\GoldJaguar\\Jaguar.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_WING_RIGHT, "EFNMModelsZT\\Items\\Keys\\HawkWings\\WingRight.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_WING_LEFT, "EFNMModelsZT\\Items\\Keys\\HawkWings\\WingLeft.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WINGS, "EFNMModelsZT\\Items\\Keys\\HawkWings\\Wings.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRAIL, "EFNMModelsZT\\Items\\Keys\\HolyGrail\\Grail.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRAIL, "EFNMModelsZT\\Items\\Keys\\HolyGrail\\Grail.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_TABLES, "EFNMModelsZT\\Items\\Keys\\TablesOfWisdom\\Tables.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TABLES, "EFNMModelsZT\\Items\\Keys\\TablesOfWisdom\\Tables.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_WINGED_LION, "EFNMModelsZT\\Items\\Keys\\WingLion\\WingLion.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEPHANT, "EFNMModelsZT\\Items\\Keys\\GoldElephant\\Elephant.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_STATUE01, "EFNMModelsZT\\Items\\Keys\\Statue01\\Statue.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STATUE01, "EFNMModelsZT\\Items\\Keys\\Statue01\\Statue.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_STATUE02, "EFNMModelsZT\\Items\\Keys\\Statue02\\Statue.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STATUE02, "EFNMModelsZT\\Items\\Keys\\Statue02\\Statue.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_STATUE03, "EFNMModelsZT\\Items\\Keys\\Statue03\\Statue.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STATUE03, "EFNMModelsZT\\Items\\Keys\\Statue03\\Statue.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_KING_STATUE, "EFNMModelsZT\\Items\\Keys\\ManStatue\\Statue.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CRYSTAL_SKULL, "EFNMModelsZT\\Items\\Keys\\CrystalSkull\\Skull.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CRYSTAL_SKULL, "EFNMModelsZT\\Items\\Keys\\CrystalSkull\\Skull.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModelsZT\\Items\\Flares\\Flare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModelsZT\\Items\\Flares\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_GOLD, "EFNMModelsZT\\ReflectionTextures\\Gold01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_METAL, "EFNMModelsZT\\ReflectionTextures\\LightMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_MEDIUM, "EFNMModelsZT\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_STRONG, "EFNMModelsZT\\SpecularTextures\\Strong.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_KEY, "EFNMSounds\\Items\\Key.wav"),
};
VX_STATE_TABLE(CKeyItem);
VX_CLASS_RECORD_PLAIN(CKeyItem, VX_PROPERTY_COUNT(CKeyItem), VX_COMPONENT_COUNT(CKeyItem), CItem_DLLClass,
                      CLASSNAME_KEY_ITEM, "Thumbnails\\KeyItem.tbn", 805);

namespace {

// Each key kind's look, in the order of the kinds.
struct CKeyLook {
  // Component ids of CKeyItem; 0 stands where a kind has no reflection or specular texture.
  SLONG kl_idModel, kl_idTexture, kl_idReflection, kl_idSpecular;
};
using CK = CKeyItem;
// The golden animals and the king's statue have no texture of their own, so the gold reflection
// texture also serves as their base texture. A row left out in the middle would shift the look of
// every later kind without an error.
const CKeyLook _aklLooks[] = {
    {CK::MODEL_BOOK, CK::TEXTURE_BOOK, 0, 0},
    {CK::MODEL_CROSS_WOODEN, CK::TEXTURE_CROSS_WOODEN, 0, 0},
    {CK::MODEL_CROSS_METAL, CK::TEXTURE_CROSS_METAL, CK::TEX_REFL_METAL, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_CROSS_GOLD, CK::TEXTURE_CROSS_GOLD, CK::TEX_REFL_GOLD, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_JAGUAR, CK::TEX_REFL_GOLD, CK::TEX_REFL_GOLD, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_WING_RIGHT, CK::TEXTURE_WINGS, 0, 0},
    {CK::MODEL_WING_LEFT, CK::TEXTURE_WINGS, 0, 0},
    {CK::MODEL_GRAIL, CK::TEXTURE_GRAIL, CK::TEX_REFL_METAL, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_TABLES, CK::TEXTURE_TABLES, CK::TEX_REFL_METAL, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_WINGED_LION, CK::TEX_REFL_GOLD, CK::TEX_REFL_GOLD, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_ELEPHANT, CK::TEX_REFL_GOLD, CK::TEX_REFL_GOLD, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_STATUE01, CK::TEXTURE_STATUE01, 0, 0},
    {CK::MODEL_STATUE02, CK::TEXTURE_STATUE02, 0, 0},
    {CK::MODEL_STATUE03, CK::TEXTURE_STATUE03, 0, 0},
    {CK::MODEL_KING_STATUE, CK::TEX_REFL_GOLD, CK::TEX_REFL_GOLD, CK::TEX_SPEC_MEDIUM},
    {CK::MODEL_CRYSTAL_SKULL, CK::TEXTURE_CRYSTAL_SKULL, CK::TEX_REFL_METAL, CK::TEX_SPEC_MEDIUM},
};

constexpr INDEX HolderAnim = 1;
constexpr INDEX CollisionBox = 2;
// Applies only while "Respawn Time" is not above 0; a designer's 25 replaces the 10.
constexpr FLOAT RespawnWait = 10.0f;
// The large golden animals carry a larger flare, higher.
bool IsLargeAnimal(KeyItemType kit) {
  // The winged lion has the same gold textures but keeps the small flare.
  return kit == KIT_JAGUARGOLD || kit == KIT_ELEPHANTGOLD;
}
constexpr INDEX KeyStars = 64;

} // namespace

CKeyItem::CKeyItem() = default;
CKeyItem::~CKeyItem() = default;

// Loads the pick-up sound ahead of its first use, so that taking a key does not have to wait for
// it.
void CKeyItem::Precache() {
  GetClass()->PrecacheSound(SOUND_KEY);
}

void CKeyItem::SetDefaultProperties() {
  m_kitType = KIT_BOOKOFWISDOM;
  m_iSoundComponent = 0;
  // SetupKind stretches the holder by this on all three axes, so the neutral value is 1; the 0
  // from the member's initialiser would shrink the key to nothing.
  m_fSize = 1.0f;
  CItem::SetDefaultProperties();
}

BOOL CKeyItem::IsImportant() const {
  return TRUE;
}

// Keys sparkle in every game mode.
void CKeyItem::RenderParticles() {
  if (GetRenderType() != RT_MODEL || !ShowItemParticles()) return;
  // The stars are chosen apart from the flare: the gold elephant has the jaguar's large flare but
  // takes the default stars here. A new kind has to be considered in both places.
  switch (m_kitType) {
  case KIT_BOOKOFWISDOM:
  case KIT_HOLYGRAIL:
  case KIT_CRYSTALSKULL:
    Particles_Stardust(this, 1.0f, 0.5f, PT_STAR08, KeyStars);
    break;
  case KIT_JAGUARGOLD:
    Particles_Stardust(this, 2.0f, 2.0f, PT_STAR08, KeyStars);
    break;
  default:
    Particles_Stardust(this, 1.5f, 1.1f, PT_STAR08, KeyStars);
    break;
  }
}

// Each key counts as one piece of value 1 without score. The name comes from the kind, so
// different keys are told apart in the statistics.
BOOL CKeyItem::FillEntityStatistics(CEntityStat *pes) {
  pes->es_strName = GetKeyName(m_kitType);
  pes->es_ctCount = 1;
  pes->es_ctAmmount = 1;
  pes->es_fValue = 1.0f;
  pes->es_iScore = 0;
  return TRUE;
}

// Needs the holder that InitializeItem makes, because AddItem hangs the key's model on it.
void CKeyItem::SetupKind() {
  SetRespawnWait(RespawnWait);
  m_strDescription = GetKeyName(m_kitType);
  // A kind outside the table gets no model, flare or sound component, but it still has its respawn
  // wait, the description "unknown item" and its size.
  if (m_kitType >= 0 && m_kitType < (INDEX)ARRAYCOUNT(_aklLooks)) {
    const CKeyLook &kl = _aklLooks[m_kitType];
    AddItem(kl.kl_idModel, kl.kl_idTexture, kl.kl_idReflection, kl.kl_idSpecular, 0);
    // The large flare is twice as wide and high and sits at 0.5 instead of 0.2; its depth stays
    // 0.3. The choice has no effect on a respawning or dropped key, which gets no flare.
    if (IsLargeAnimal(m_kitType)) {
      AddFlare(MODEL_FLARE, TEXTURE_FLARE, FLOAT3D(0, 0.5f, 0), FLOAT3D(2, 2, 0.3f));
    } else {
      AddFlare(MODEL_FLARE, TEXTURE_FLARE, FLOAT3D(0, 0.2f, 0), FLOAT3D(1, 1, 0.3f));
    }
    // Comes after AddItem, since there is no item model to stretch before it. The model stays at
    // its natural size, and the designer's size is applied to the holder below.
    StretchItem(FLOAT3D(1, 1, 1));
    m_iSoundComponent = SOUND_KEY;
  }
  // The holder alone: what hangs on it keeps its own stretch and grows with it.
  if (CModelObject *pmo = GetModelObject()) {
    // One factor for all three axes keeps the proportions: a size of 2 doubles the key in each
    // direction.
    pmo->StretchSingleModel(FLOAT3D(m_fSize, m_fSize, m_fSize));
    // The stretch was set directly on the model object, so the entity must be told, or what it
    // derived from the old size would remain in use.
    ModelChangeNotify();
  }
}

BOOL CKeyItem::Main(const CEntityEvent &) {
  // Comes first, because the holder settings and the kind's look both work on the model made here.
  InitializeItem();
  SetHolder(HolderAnim, CollisionBox);
  SetupKind();
  // FALSE enters the base's ItemLoop itself, without looking for a state that overrides it. The
  // jump comes last, so the key is complete before it waits for players.
  Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  return TRUE;
}

// Keys never stay: the first player to take one has it.
BOOL CKeyItem::ItemCollected(const CEntityEvent &ee) {
  // The cast is unchecked, so this procedure may only be entered with an EPass.
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  EKey eKey;
  // Kinds that are never held are offered like the others; only HeldKeyBit sets them apart.
  eKey.kitType = m_kitType;
  // The state passed is the one being left, from which OfferItem moves on: back to the wait if the
  // passer refuses the key, otherwise to hiding, the target and the respawn or end.
  return OfferItem(StateItemCollected, penPasser, eKey, FALSE, "PU_Key", SOUND_KEY, 1.0f);
}
