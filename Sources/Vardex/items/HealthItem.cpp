/*
 * Makes a health pick-up out of the type set in the editor, driven by a table with one row per
 * kind. Main prepares the holder, lets SetupKind copy the row's values and attach its models, and
 * then enters the item loop shared through CItem. A touch comes back from that loop to
 * ItemCollected, which offers the player an EHealth built from m_fValue and m_bOverTopHealth.
 * Those two fields are therefore valid only after SetupKind. Particles, statistics and precaching
 * go back to the table by m_EhitType.
 */
#include "items/HealthItem.h"

#include "common/ClassNames.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Models/ModelObject.h>

VX_DEFINE_EVENT(EHealth, EVENTCODE_EHealth)

VX_ENUM_VALUES(HealthItemType){
    {HIT_PILL, "Pill"},   {HIT_SMALL, "Small"}, {HIT_MEDIUM, "Medium"},
    {HIT_LARGE, "Large"}, {HIT_SUPER, "Super"},
};
VX_DEFINE_ENUM(HealthItemType);

VX_PROPERTIES(CHealthItem){
    // The choice that decides everything else: the two unnamed properties below are filled from
    // its row in SetupKind.
    VX_PROPERTY(EPT_ENUM, &HealthItemType_enum, 0x32101, m_EhitType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x32102, m_bOverTopHealth, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x32103, m_iSoundComponent, "", 0, 0),
};
VX_COMPONENTS(CHealthItem){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_PILL, "EFNMModels\\Items\\Health\\Pill\\Pill.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PILL, "EFNMModels\\Items\\Health\\Pill\\Pill.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PILL_BUMP, "EFNMModels\\Items\\Health\\Pill\\PillBump.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SMALL, "EFNMModels\\Items\\Health\\Small\\Small.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SMALL, "EFNMModels\\Items\\Health\\Small\\Small.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_MEDIUM, "EFNMModels\\Items\\Health\\Medium\\Medium.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MEDIUM, "EFNMModels\\Items\\Health\\Medium\\Medium.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LARGE, "EFNMModels\\Items\\Health\\Large\\Large.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LARGE, "EFNMModels\\Items\\Health\\Large\\Large.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SUPER, "EFNMModels\\Items\\Health\\Super\\Super.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SUPER, "EFNMModels\\Items\\Health\\Super\\Super.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_STRONG, "EFNMModels\\SpecularTextures\\Strong.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_MEDIUM, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_LIGHTMETAL01, "EFNMModels\\ReflectionTextures\\LightMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_GOLD01, "EFNMModels\\ReflectionTextures\\Gold01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_PURPLE01, "EFNMModels\\ReflectionTextures\\Purple01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Items\\Flares\\Flare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Items\\Flares\\Flare.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_PILL, "EFNMSounds\\Items\\HealthPill.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SMALL, "EFNMSounds\\Items\\HealthSmall.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MEDIUM, "EFNMSounds\\Items\\HealthMedium.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LARGE, "EFNMSounds\\Items\\HealthLarge.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SUPER, "EFNMSounds\\Items\\HealthSuper.wav"),
};
VX_STATE_TABLE(CHealthItem);
VX_CLASS_RECORD_PLAIN(CHealthItem, VX_PROPERTY_COUNT(CHealthItem), VX_COMPONENT_COUNT(CHealthItem),
                      CItem_DLLClass, "Health Item", "Thumbnails\\HealthItem.tbn", 801);

namespace {

// One kind of health: its look, what it gives, its sparkles and its row in the world statistics.
struct CHealthKind {
  const char *hk_strName;
  INDEX hk_iCollisionBox;
  // Health points, copied to m_fValue and sent in EHealth.
  FLOAT hk_fValue;
  BOOL hk_bOverTop;
  // The wait in seconds that SetRespawnWait uses when the item has no custom time.
  FLOAT hk_fRespawn;
  // A 0 stands where a kind has no such texture: the pill and the super health have no reflection,
  // and the pill alone has a bump texture.
  SLONG hk_idModel, hk_idTexture, hk_idReflection, hk_idSpecular, hk_idBump;
  FLOAT3D hk_vFlarePosition;
  FLOAT3D hk_vFlareStretch;
  FLOAT hk_fStretch;
  SLONG hk_idSound;
  const char *hk_strFeedback;
  FLOAT hk_fStarsSize, hk_fStarsHeight;
  INDEX hk_ctStars;
  const char *hk_strStatistics;
};

using CH = CHealthItem;
// Indexed by HealthItemType, so the order of the rows must follow the enum: HIT_LARGE is 3 and
// finds "Large". Rows in another order would give a type the look and points of a different one.
const CHealthKind _ahkKinds[] = {
    {"Pill", 0, 1.0f, TRUE, 10.0f, CH::MODEL_PILL, CH::TEXTURE_PILL, 0, CH::TEX_SPEC_STRONG,
     CH::TEXTURE_PILL_BUMP, FLOAT3D(0, 0.2f, 0), FLOAT3D(1, 1, 0.3f), 0.75f, CH::SOUND_PILL, "PU_HealthPill",
     0.675f, 0.525f, 32, "Health pill"},
    {"Small", 1, 10.0f, FALSE, 10.0f, CH::MODEL_SMALL, CH::TEXTURE_SMALL, CH::TEX_REFL_LIGHTMETAL01,
     CH::TEX_SPEC_MEDIUM, 0, FLOAT3D(0, 0.4f, 0), FLOAT3D(2, 2, 0.4f), 0.75f, CH::SOUND_SMALL,
     "PU_HealthSmall", 0.75f, 0.5625f, 128, "Health small"},
    {"Medium", 1, 25.0f, FALSE, 25.0f, CH::MODEL_MEDIUM, CH::TEXTURE_MEDIUM, CH::TEX_REFL_LIGHTMETAL01,
     CH::TEX_SPEC_MEDIUM, 0, FLOAT3D(0, 0.6f, 0), FLOAT3D(2.5f, 2.5f, 0.5f), 1.125f, CH::SOUND_MEDIUM,
     "PU_HealthMedium", 0.75f, 0.5625f, 128, "Health medium"},
    {"Large", 1, 50.0f, FALSE, 60.0f, CH::MODEL_LARGE, CH::TEXTURE_LARGE, CH::TEX_REFL_GOLD01,
     CH::TEX_SPEC_STRONG, 0, FLOAT3D(0, 0.8f, 0), FLOAT3D(2.8f, 2.8f, 1), 0.9f, CH::SOUND_LARGE,
     "PU_HealthLarge", 1.5f, 0.75f, 192, "Health large"},
    {"Super", 1, 100.0f, TRUE, 120.0f, CH::MODEL_SUPER, CH::TEXTURE_SUPER, 0, CH::TEX_SPEC_MEDIUM, 0,
     FLOAT3D(0, 1, 0), FLOAT3D(3, 3, 1), 0.75f, CH::SOUND_SUPER, "PU_HealthSuper", 1.725f, 1.125f, 320,
     "Health super"},
};

// The kind's row; none for a value that names no kind.
const CHealthKind *KindOf(HealthItemType hit) {
  // Both ends are tested before the table is read, so 5 or -1 gives null instead of memory outside
  // the array.
  if (hit < 0 || hit >= (INDEX)ARRAYCOUNT(_ahkKinds)) return nullptr;
  return &_ahkKinds[hit];
}

// The holder's animation under every health item, and the super health's own.
constexpr INDEX HolderAnim = 1;
constexpr INDEX SuperAnim = 0;

} // namespace

CHealthItem::CHealthItem() = default;
CHealthItem::~CHealthItem() = default;

void CHealthItem::Precache() {
  // Loads just the sound this item can play; an unknown type loads none.
  if (const CHealthKind *phk = KindOf(m_EhitType)) GetClass()->PrecacheSound((ULONG)phk->hk_idSound);
}

void CHealthItem::SetDefaultProperties() {
  // A new item is a small health until another type is set.
  m_EhitType = HIT_SMALL;
  m_bOverTopHealth = FALSE;
  m_iSoundComponent = 0;
  CItem::SetDefaultProperties();
}

void CHealthItem::RenderParticles() {
  // The sparkles need the item in its normal model, so they stop while a taken item waits hidden.
  // A player who has already taken a staying item gets them only if the particle setting allows
  // it.
  if (GetRenderType() != RT_MODEL || GetSP()->sp_iPlayMode > 0 || !ShowItemParticles()) return;
  const CHealthKind *phk = KindOf(m_EhitType);
  if (phk == nullptr) return;
  Particles_Stardust(this, phk->hk_fStarsSize, phk->hk_fStarsHeight, PT_STAR08, phk->hk_ctStars);
}

BOOL CHealthItem::FillEntityStatistics(CEntityStat *pes) {
  const CHealthKind *phk = KindOf(m_EhitType);
  // An unknown type is still listed, under a general name.
  pes->es_strName = phk != nullptr ? phk->hk_strStatistics : "Health";
  pes->es_ctCount = 1;
  // The cast drops fractions, which loses nothing with the whole numbers of the table.
  pes->es_ctAmmount = (INDEX)m_fValue;
  pes->es_fValue = m_fValue;
  pes->es_iScore = 0;
  return TRUE;
}

// A session without health items keeps only those a level's logic needs.
void CHealthItem::AdjustDifficulty() {
  // Runs from the start of the item loop, after SetupKind; that loop checks for the destruction
  // before it goes on.
  if (!GetSP()->sp_bHealthItems && m_penTarget == nullptr) Destroy();
}

void CHealthItem::SetupKind() {
  const CHealthKind *phk = KindOf(m_EhitType);
  // With an unknown type nothing below happens: no holder animation, no model and no new values.
  if (phk == nullptr) return;
  SetHolderAnim(HolderAnim);
  ForceCollisionBoxIndexChange(phk->hk_iCollisionBox);
  m_fValue = phk->hk_fValue;
  m_bOverTopHealth = phk->hk_bOverTop;
  // Settles m_fRespawnTime for the text below. A small health reads "Small - H:10  T:10", but
  // "T:5" with a custom time of 5.
  SetRespawnWait(phk->hk_fRespawn);
  m_strDescription = FormatString("%s - H:%g  T:%g", phk->hk_strName, m_fValue, m_fRespawnTime);
  // The model must be attached before StretchItem and the super animation, since both reach it
  // through ItemModel.
  AddItem(phk->hk_idModel, phk->hk_idTexture, phk->hk_idReflection, phk->hk_idSpecular, phk->hk_idBump);
  AddFlare(MODEL_FLARE, TEXTURE_FLARE, phk->hk_vFlarePosition, phk->hk_vFlareStretch);
  StretchItem(FLOAT3D(phk->hk_fStretch, phk->hk_fStretch, phk->hk_fStretch));
  if (m_EhitType == HIT_SUPER) {
    // The item model is missing if the attachment could not be made, hence the test.
    if (CModelObject *pmoItem = ItemModel()) pmoItem->PlayAnim(SuperAnim, AOF_LOOPING);
  }
  m_iSoundComponent = (INDEX)phk->hk_idSound;
}

BOOL CHealthItem::Main(const CEntityEvent &) {
  // Comes first because SetupKind hangs its models on the holder that this sets.
  InitializeItem();
  SetupKind();
  // Main ends here for good: the jump replaces it with the shared loop, and the kind comes back in
  // through ItemCollected.
  Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CHealthItem::ItemCollected(const CEntityEvent &ee) {
  // The event is an EPass, as the item loop calls this state for no other event.
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  EHealth eHealth;
  eHealth.fHealth = m_fValue;
  eHealth.bOverTopHealth = m_bOverTopHealth;
  const CHealthKind *phk = KindOf(m_EhitType);
  // A missing row gives no feedback name, which PlayPickup takes as no haptic effect. The stay
  // rule is the same as for armour, under one session setting.
  return OfferItem(StateItemCollected, penPasser, eHealth, GetSP()->sp_bHealthArmourItemsRemain && IsPlain(),
                   phk != nullptr ? phk->hk_strFeedback : nullptr, m_iSoundComponent, 1.0f);
}
