/*
 * Turns the armour type set in the editor into a working pick-up. A table with one row per kind
 * holds the look, points, respawn wait, sparks and sound; SetupKind copies most of the row into
 * the item, and the later methods look the row up again by m_EaitType. Main has to set up the
 * holder model before anything can be attached to it, then hands control to the item loop of
 * CItem. When a player touches the armour, that loop calls ItemCollected, which packs the points
 * into an EArmor and leaves the sound, the removal and the respawn to OfferItem.
 */
#include "items/ArmorItem.h"

#include "common/SessionProperties.h"
#include "particles/Particles.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>

VX_DEFINE_EVENT(EArmor, EVENTCODE_EArmor)

VX_ENUM_VALUES(ArmorItemType){
    {ARIT_SHARD, "Shard"},   {ARIT_SMALL, "Small"}, {ARIT_MEDIUM, "Medium"},
    {ARIT_STRONG, "Strong"}, {ARIT_SUPER, "Super"}, {ARIT_HELM, "Helm"},
};
VX_DEFINE_ENUM(ArmorItemType);

VX_PROPERTIES(CArmorItem){
    // The one property here with an editor name. The other two are derived from it by SetupKind,
    // so a change to them by hand is overwritten when Main runs.
    VX_PROPERTY(EPT_ENUM, &ArmorItemType_enum, 0x32401, m_EaitType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x32402, m_bOverTopArmor, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x32403, m_iSoundComponent, "", 0, 0),
};
VX_COMPONENTS(CArmorItem){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SHARD, "EFNMModels\\Items\\Armor\\Armor_1.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SHARD, "EFNMModels\\Items\\Armor\\Armor_1.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SMALL, "EFNMModels\\Items\\Armor\\Armor_25.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SMALL, "EFNMModels\\Items\\Armor\\Armor_25.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_MEDIUM, "EFNMModels\\Items\\Armor\\Armor_50.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MEDIUM, "EFNMModels\\Items\\Armor\\Armor_50.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_STRONG, "EFNMModels\\Items\\Armor\\Armor_100.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STRONG, "EFNMModels\\Items\\Armor\\Armor_100.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SUPER, "EFNMModels\\Items\\Armor\\Armor_200.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SUPER, "EFNMModels\\Items\\Armor\\Armor_200.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HELM, "EFNMModelsZT\\Items\\Armor\\Armor_5.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HELM, "EFNMModelsZT\\Items\\Armor\\Armor_5.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Items\\Flares\\Flare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Items\\Flares\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_LIGHTMETAL01, "EFNMModels\\ReflectionTextures\\LightMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_MEDIUM, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_SHARD, "EFNMSounds\\Items\\ArmourShard.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SMALL, "EFNMSounds\\Items\\ArmourSmall.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MEDIUM, "EFNMSounds\\Items\\ArmourMedium.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_STRONG, "EFNMSounds\\Items\\ArmourStrong.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SUPER, "EFNMSounds\\Items\\ArmourSuper.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_HELM, "EFNMSoundsZT\\Items\\ArmourHelm.wav"),
};
VX_STATE_TABLE(CArmorItem);
VX_CLASS_RECORD_PLAIN(CArmorItem, VX_PROPERTY_COUNT(CArmorItem), VX_COMPONENT_COUNT(CArmorItem),
                      CItem_DLLClass, "Armor Item", "Thumbnails\\ArmorItem.tbn", 804);

namespace {

// One kind of armour: its look, what it gives, its sparks and its row in the world statistics.
struct CArmorKind {
  const char *ak_strName;
  INDEX ak_iCollisionBox;
  // Armour points, copied to m_fValue and sent to the player in EArmor.
  FLOAT ak_fValue;
  BOOL ak_bOverTop;
  // Seconds until the armour comes back, used when the item has no respawn time of its own.
  FLOAT ak_fRespawn;
  // The shard and the helm give 0 as reflection, an id that no component in the list above
  // carries.
  SLONG ak_idModel, ak_idTexture, ak_idReflection;
  FLOAT3D ak_vFlarePosition;
  FLOAT3D ak_vFlareStretch;
  // One factor for all three axes, so the model keeps its proportions.
  FLOAT ak_fStretch;
  SLONG ak_idSound;
  const char *ak_strFeedback;
  FLOAT ak_fSparksSize, ak_fSparksHeight;
  INDEX ak_ctSparks;
  const char *ak_strStatistics;
};

using CA = CArmorItem;
// The rows stand in the order of ArmorItemType, because KindOf uses the type as the index:
// ARIT_STRONG is 3 and row 3 is "Strong". A new kind needs its row at the place its number gives.
const CArmorKind _aakKinds[] = {
    {"Shard", 0, 1.0f, TRUE, 10.0f, CA::MODEL_SHARD, CA::TEXTURE_SHARD, 0, FLOAT3D(0, 0.4f, 0),
     FLOAT3D(1, 1, 0.3f), 0.5625f, CA::SOUND_SHARD, "PU_ArmourShard", 0.5625f, 0.5625f, 8, "Armor shard"},
    {"Small", 1, 25.0f, FALSE, 10.0f, CA::MODEL_SMALL, CA::TEXTURE_SMALL, CA::TEX_REFL_LIGHTMETAL01,
     FLOAT3D(0, 0.6f, 0), FLOAT3D(2, 2, 0.5f), 2.0f, CA::SOUND_SMALL, "PU_ArmourSmall", 0.75f, 0.75f, 32,
     "Armor small"},
    {"Medium", 1, 50.0f, FALSE, 25.0f, CA::MODEL_MEDIUM, CA::TEXTURE_MEDIUM, CA::TEX_REFL_LIGHTMETAL01,
     FLOAT3D(0, 1, 0), FLOAT3D(3, 3, 0.5f), 2.0f, CA::SOUND_MEDIUM, "PU_ArmourMedium", 1.125f, 1.125f, 64,
     "Armor medium"},
    {"Strong", 1, 100.0f, FALSE, 60.0f, CA::MODEL_STRONG, CA::TEXTURE_STRONG, CA::TEX_REFL_LIGHTMETAL01,
     FLOAT3D(0, 0.75f, 0), FLOAT3D(3.5f, 3.5f, 1), 2.5f, CA::SOUND_STRONG, "PU_ArmourStrong", 1.5f, 0.9375f,
     96, "Armor strong"},
    {"Super", 1, 200.0f, TRUE, 120.0f, CA::MODEL_SUPER, CA::TEXTURE_SUPER, CA::TEX_REFL_LIGHTMETAL01,
     FLOAT3D(0, 0.75f, 0), FLOAT3D(3, 3, 1), 2.5f, CA::SOUND_SUPER, "PU_ArmourSuper", 1.875f, 1.125f, 128,
     "Armor super"},
    {"Helm", 0, 5.0f, FALSE, 10.0f, CA::MODEL_HELM, CA::TEXTURE_HELM, 0, FLOAT3D(0, 0.5f, 0),
     FLOAT3D(1.5f, 1.5f, 0.4f), 0.65625f, CA::SOUND_HELM, "PU_ArmourHelm", 0.65625f, 0.65625f, 16,
     "Armor helm"},
};

// Gives the row for a type, or null for a number outside the table such as -1 or 6. The callers
// test for null and then skip their work or use a neutral value.
const CArmorKind *KindOf(ArmorItemType ait) {
  if (ait < 0 || ait >= (INDEX)ARRAYCOUNT(_aakKinds)) return nullptr;
  return &_aakKinds[ait];
}

// The holder's animation under every kind of armour.
constexpr INDEX HolderAnim = 1;
// The sparks fade out beyond this mip factor.
constexpr FLOAT SparksMipLimit = 7.0f;
// The statistics count armour at twice its points against health.
constexpr FLOAT ArmorWorth = 2.0f;

} // namespace

CArmorItem::CArmorItem() = default;
CArmorItem::~CArmorItem() = default;

void CArmorItem::Precache() {
  if (const CArmorKind *pak = KindOf(m_EaitType)) GetClass()->PrecacheSound((ULONG)pak->ak_idSound);
}

void CArmorItem::SetDefaultProperties() {
  // A new item is a shard until another type is set. Its points stay at the 0 of CItem until
  // SetupKind has run.
  m_EaitType = ARIT_SHARD;
  m_bOverTopArmor = FALSE;
  m_iSoundComponent = 0;
  CItem::SetDefaultProperties();
}

void CArmorItem::RenderParticles() {
  // After a pick-up the item shows its editor model, so the first test also stops the sparks while
  // it waits to respawn.
  if (GetRenderType() != RT_MODEL || GetSP()->sp_iPlayMode > 0 || !ShowItemParticles()) return;
  const CArmorKind *pak = KindOf(m_EaitType);
  if (pak == nullptr) return;
  Particles_Emanate(this, pak->ak_fSparksSize, pak->ak_fSparksHeight, PT_STAR04, pak->ak_ctSparks,
                    SparksMipLimit);
}

BOOL CArmorItem::FillEntityStatistics(CEntityStat *pes) {
  const CArmorKind *pak = KindOf(m_EaitType);
  pes->es_strName = pak != nullptr ? pak->ak_strStatistics : "Armor";
  pes->es_ctCount = 1;
  // A strong armour gives an amount of 100 and a value of 200. Before SetupKind has run both are
  // 0.
  pes->es_ctAmmount = (INDEX)m_fValue;
  pes->es_fValue = m_fValue * ArmorWorth;
  pes->es_iScore = 0;
  return TRUE;
}

// A session without armour keeps only the armour a level's logic needs.
void CArmorItem::AdjustDifficulty() {
  // The item loop calls this before it takes any pick-up and tests IsDestroyed right afterwards,
  // so a removed armour goes no further.
  if (!GetSP()->sp_bArmourItems && m_penTarget == nullptr) Destroy();
}

void CArmorItem::SetupKind() {
  const CArmorKind *pak = KindOf(m_EaitType);
  // An unknown type leaves the holder without armour on it and the values as they were.
  if (pak == nullptr) return;
  ForceCollisionBoxIndexChange(pak->ak_iCollisionBox);
  m_fValue = pak->ak_fValue;
  m_bOverTopArmor = pak->ak_bOverTop;
  // Has to come before the description, which prints the resulting wait: a medium armour without a
  // custom time reads "Medium - H:50  T:25".
  SetRespawnWait(pak->ak_fRespawn);
  m_strDescription = FormatString("%s - H:%g  T:%g", pak->ak_strName, m_fValue, m_fRespawnTime);
  AddItem(pak->ak_idModel, pak->ak_idTexture, pak->ak_idReflection, TEX_SPEC_MEDIUM, 0);
  AddFlare(MODEL_FLARE, TEXTURE_FLARE, pak->ak_vFlarePosition, pak->ak_vFlareStretch);
  // Works on the model that AddItem has just attached; called earlier it would find none and do
  // nothing.
  StretchItem(FLOAT3D(pak->ak_fStretch, pak->ak_fStretch, pak->ak_fStretch));
  m_iSoundComponent = (INDEX)pak->ak_idSound;
}

BOOL CArmorItem::Main(const CEntityEvent &) {
  InitializeItem();
  SetHolderAnim(HolderAnim);
  SetupKind();
  Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CArmorItem::ItemCollected(const CEntityEvent &ee) {
  // The cast relies on the item loop, which calls this state with the EPass it received.
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  EArmor eArmor;
  eArmor.fArmor = m_fValue;
  eArmor.bOverTopArmor = m_bOverTopArmor;
  const CArmorKind *pak = KindOf(m_EaitType);
  // Armour stays in place for other players when the session asks for it and the item is plain;
  // otherwise a successful pick-up hides it.
  return OfferItem(StateItemCollected, penPasser, eArmor, GetSP()->sp_bHealthArmourItemsRemain && IsPlain(),
                   pak != nullptr ? pak->ak_strFeedback : nullptr, m_iSoundComponent, 1.0f);
}
