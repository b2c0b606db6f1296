/*
 * Places a power-up in the world and offers it to whoever passes through it. The table _apkKinds,
 * indexed by m_puitType, holds what differs between the kinds, and the methods fetch their row
 * through KindOf, which gives null for a type the table does not hold. Main builds the item with
 * InitializeItem and SetupKind, then leaves it in the base class's item loop; ItemCollected
 * handles a pass and sends the type on in an EPowerUp. A new kind needs an enum value, a name for
 * it, its components and a row at the matching place in the table.
 */
#include "items/PowerUpItem.h"

#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "player/Player.h"

#include <Engine/Entities/PhysicsEvents.h>

VX_DEFINE_EVENT(EPowerUp, EVENTCODE_EPowerUp)

VX_ENUM_VALUES(PowerUpItemType){
    {PUIT_INVISIB, "Invisibility"}, {PUIT_INVULNER, "Invulnerability"}, {PUIT_DAMAGE, "GravixDamage"},
    {PUIT_SPEED, "GravixSpeed"},    {PUIT_BOMB, "GravixBomb"},
};
VX_DEFINE_ENUM(PowerUpItemType);

VX_PROPERTIES(CPowerUpItem){
    VX_PROPERTY(EPT_ENUM, &PowerUpItemType_enum, 0x32801, m_puitType, "Type", 'Y', VISIBLE_COLOR),
};
// The ids used in _apkKinds are looked up among these rows, so a model, texture or sound named
// there must be listed here too.
VX_COMPONENTS(CPowerUpItem){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_INVISIB, "EFNMModelsZT\\Items\\PowerUps\\Invisibility\\Invisibility.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_INVULNER,
                 "EFNMModelsZT\\Items\\PowerUps\\Invulnerability\\Invulnerability.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DAMAGE, "EFNMModelsZT\\Items\\PowerUps\\GravixDamage\\GravixDamage.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DAMAGE,
                 "EFNMModelsZT\\Items\\PowerUps\\GravixDamage\\GravixDamage.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SPEED, "EFNMModelsZT\\Items\\PowerUps\\GravixSpeed\\GravixSpeed.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPEED, "EFNMModelsZT\\Items\\PowerUps\\GravixSpeed\\GravixSpeed.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BOMB, "EFNMModelsZT\\Items\\PowerUps\\GravixBomb\\GravixBomb.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOMB, "EFNMModelsZT\\Items\\PowerUps\\GravixBomb\\GravixBomb.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_STRONG, "EFNMModelsZT\\SpecularTextures\\Strong.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_MEDIUM, "EFNMModelsZT\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_LIGHTMETAL01, "EFNMModelsZT\\ReflectionTextures\\LightMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_GOLD01, "EFNMModelsZT\\ReflectionTextures\\Gold01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEX_REFL_PURPLE01, "EFNMModelsZT\\ReflectionTextures\\Purple01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Items\\Flares\\Flare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Items\\Flares\\Flare.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_PICK, "EFNMSoundsZT\\Items\\PowerUp.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BOMB, "EFNMSoundsZT\\Items\\GravixBomb.wav"),
};
VX_STATE_TABLE(CPowerUpItem);
VX_CLASS_RECORD_PLAIN(CPowerUpItem, VX_PROPERTY_COUNT(CPowerUpItem), VX_COMPONENT_COUNT(CPowerUpItem),
                      CItem_DLLClass, "PowerUp Item", "Thumbnails\\PowerUpItem.tbn", 808);

namespace {

// One kind of power-up: its look, sound and feedback, its sparkles and its row in the world statistics.
struct CPowerUpKind {
  const char *pk_strDescription;
  FLOAT pk_fRespawn;
  // Component ids. A 0 for the reflection or the specular texture means that the kind goes without
  // it; invisibility and invulnerability wear a reflection texture as their base texture.
  SLONG pk_idModel, pk_idTexture, pk_idReflection, pk_idSpecular;
  FLOAT pk_fStretch;
  SLONG pk_idSound;
  // Key handed to OfferItem as the pick-up feedback; several kinds may share one.
  const char *pk_strFeedback;
  // Atomic orbits for the bomb, stardust for the others.
  BOOL pk_bAtomic;
  FLOAT pk_fSparklesSize, pk_fSparklesHeight;
  ParticleTexture pk_ptTexture;
  INDEX pk_ctSparkles;
  const char *pk_strStatistics;
};

using CP = CPowerUpItem;
// The row's place is the PowerUpItemType value, and nothing in a row repeats the type, so rows
// must stay in enum order: PUIT_BOMB is 4 and has to find the bomb in the fifth row.
const CPowerUpKind _apkKinds[] = {
    {"Invisibility", 40.0f, CP::MODEL_INVISIB, CP::TEX_REFL_LIGHTMETAL01, 0, CP::TEX_SPEC_STRONG, 0.75f,
     CP::SOUND_PICK, "PU_Invulnerability", FALSE, 1.5f, 0.75f, PT_STAR08, 320, "PowerUp invisibility"},
    {"Invulnerability", 60.0f, CP::MODEL_INVULNER, CP::TEX_REFL_GOLD01, CP::TEX_REFL_LIGHTMETAL01,
     CP::TEX_SPEC_MEDIUM, 0.75f, CP::SOUND_PICK, "PU_Invulnerability", FALSE, 1.5f, 0.75f, PT_STAR08, 192,
     "PowerUp invulnerability"},
    {"GravixDamage", 40.0f, CP::MODEL_DAMAGE, CP::TEXTURE_DAMAGE, 0, CP::TEX_SPEC_STRONG, 0.75f,
     CP::SOUND_PICK, "PU_Invulnerability", FALSE, 0.75f, 0.5625f, PT_STAR08, 128, "PowerUp gravix damage"},
    {"GravixSpeed", 40.0f, CP::MODEL_SPEED, CP::TEXTURE_SPEED, 0, 0, 0.75f, CP::SOUND_PICK, "PU_FastShoes",
     FALSE, 0.75f, 0.5625f, PT_STAR08, 128, "PowerUp gravix speed"},
    {"Gravix Bomb!", 40.0f, CP::MODEL_BOMB, CP::TEXTURE_BOMB, 0, 0, 3.0f, CP::SOUND_BOMB, "PU_GravixBomb",
     TRUE, 1.5f, 1.9f, PT_STAR05, 12, "Gravix Bomb!"},
};

// Gives the row of a type, or null; callers must handle the null.
const CPowerUpKind *KindOf(PowerUpItemType puit) {
  // With five rows the types 0 to 4 pass, while -1 or 5 gives null instead of reading outside the
  // table.
  if (puit < 0 || puit >= (INDEX)ARRAYCOUNT(_apkKinds)) return nullptr;
  return &_apkKinds[puit];
}

constexpr INDEX HolderAnim = 1;
constexpr INDEX CollisionBox = 2;
const FLOAT3D FlarePosition(0.0f, 0.2f, 0.0f);
const FLOAT3D FlareStretch(1.0f, 1.0f, 0.3f);
// Power-ups are heard louder than the other items.
constexpr FLOAT PickVolume = 2.0f;

} // namespace

CPowerUpItem::CPowerUpItem() = default;
CPowerUpItem::~CPowerUpItem() = default;

// Loads the one sound its own kind plays: SOUND_BOMB for the bomb, SOUND_PICK for the other four.
// A type without a row loads nothing here.
void CPowerUpItem::Precache() {
  if (const CPowerUpKind *ppk = KindOf(m_puitType)) GetClass()->PrecacheSound((ULONG)ppk->pk_idSound);
}

void CPowerUpItem::SetDefaultProperties() {
  m_puitType = PUIT_INVULNER;
  CItem::SetDefaultProperties();
}

void CPowerUpItem::RenderParticles() {
  // Sparkles are drawn just for an item rendered as a model, in play mode 0 or below, and while
  // ShowItemParticles allows them.
  if (GetRenderType() != RT_MODEL || GetSP()->sp_iPlayMode > 0 || !ShowItemParticles()) return;
  const CPowerUpKind *ppk = KindOf(m_puitType);
  if (ppk == nullptr) return;
  if (ppk->pk_bAtomic) {
    Particles_Atomic(this, ppk->pk_fSparklesSize, ppk->pk_fSparklesHeight, ppk->pk_ptTexture,
                     ppk->pk_ctSparkles);
  } else {
    Particles_Stardust(this, ppk->pk_fSparklesSize, ppk->pk_fSparklesHeight, ppk->pk_ptTexture,
                       ppk->pk_ctSparkles);
  }
}

// Reads the name from the table and not from m_strDescription, so it does not depend on SetupKind
// having run; a type without a row is counted as "PowerUp".
BOOL CPowerUpItem::FillEntityStatistics(CEntityStat *pes) {
  const CPowerUpKind *ppk = KindOf(m_puitType);
  pes->es_strName = ppk != nullptr ? ppk->pk_strStatistics : "PowerUp";
  pes->es_ctCount = 1;
  pes->es_ctAmmount = 1;
  pes->es_fValue = 0.0f;
  pes->es_iScore = 0;
  return TRUE;
}

// Dresses the item from its row. It relies on InitializeItem having been called first, as Main
// does; for a type without a row it changes nothing, so there is no model and no flare.
void CPowerUpItem::SetupKind() {
  const CPowerUpKind *ppk = KindOf(m_puitType);
  if (ppk == nullptr) return;
  SetHolderAnim(HolderAnim);
  ForceCollisionBoxIndexChange(CollisionBox);
  SetRespawnWait(ppk->pk_fRespawn);
  m_strDescription = ppk->pk_strDescription;
  AddItem(ppk->pk_idModel, ppk->pk_idTexture, ppk->pk_idReflection, ppk->pk_idSpecular, 0);
  AddFlare(MODEL_FLARE, TEXTURE_FLARE, FlarePosition, FlareStretch);
  // The same factor goes on all three axes, which keeps the proportions: 0.75 for four kinds and
  // 3.0 for the bomb.
  StretchItem(FLOAT3D(ppk->pk_fStretch, ppk->pk_fStretch, ppk->pk_fStretch));
}

BOOL CPowerUpItem::Main(const CEntityEvent &) {
  InitializeItem();
  SetupKind();
  // From here the base class's loop runs the item, and Main is not returned to.
  Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CPowerUpItem::ItemCollected(const CEntityEvent &ee) {
  // The event has to be an EPass, as the cast does not check it.
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  // A player full of bombs is not marked: once it has thrown one it may take this.
  const CPlayer *penPlayer = VX_AS(CPlayer, penPasser);
  // With MAX_BOMBS at 3, a player with 2 bombs gets the offer and one with 3 does not. Returning
  // before OfferItem means no event, sound or feedback. A passer that is not a player skips this
  // test and goes on to the offer.
  if (m_puitType == PUIT_BOMB && penPlayer != nullptr && penPlayer->m_iBombs >= MAX_BOMBS) {
    Return(StateItemCollected, EVoid());
    return TRUE;
  }
  EPowerUp ePowerUp;
  ePowerUp.puitType = m_puitType;
  const CPowerUpKind *ppk = KindOf(m_puitType);
  // IsPlain alone decides whether the item stays; the session's settings are not asked here. A
  // type without a row is still offered, without feedback and with the common pick-up sound.
  return OfferItem(StateItemCollected, penPasser, ePowerUp, IsPlain(),
                   ppk != nullptr ? ppk->pk_strFeedback : nullptr,
                   ppk != nullptr ? ppk->pk_idSound : (SLONG)SOUND_PICK, PickVolume);
}
