/*
 * Builds an ammunition pickup from one row of a table and hands its contents to whoever touches
 * it. Main replaces the obsolete kind, prepares the item, lets SetupKind copy the row into the
 * model, amount and description, and then enters the item loop of CItem. The kind in m_EaitType is
 * the key to everything: sparkles, statistics and setup each look up their row through KindOf and
 * must cope with a kind that has none. The amount lives in m_fValue, which SetupKind fills,
 * AdjustDifficulty scales and ItemCollected sends, so scaling has to come after setup.
 */
#include "items/AmmoItem.h"

#include "common/SessionProperties.h"
#include "particles/Particles.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>

#include <cmath>

// The kind is the only property this class adds. The amount is no setting of its own, since
// SetupKind overwrites m_fValue from the table.
VX_PROPERTIES(CAmmoItem){
    VX_PROPERTY(EPT_ENUM, &AmmoItemType_enum, 0x32301, m_EaitType, "Type", 'Y', VISIBLE_COLOR),
};
// Ties the component ids to their files. The table of kinds names models and textures only by
// these ids, so a kind with a new look needs rows here as well as there.
VX_COMPONENTS(CAmmoItem){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SHELLS, "EFNMModels\\Items\\Ammo\\Shells\\Shells.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SHELLS, "EFNMModels\\Items\\Ammo\\Shells\\Shells.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BULLETS, "EFNMModels\\Items\\Ammo\\Bullets\\Bullets.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BULLETS, "EFNMModels\\Items\\Ammo\\Bullets\\Bullets.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKETS, "EFNMModels\\Items\\Ammo\\Rockets\\Rockets.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKET, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADES, "EFNMModels\\Items\\Ammo\\Grenades\\Grenades.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADE, "EFNMModels\\Items\\Ammo\\Grenades\\Grenade.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADES, "EFNMModels\\Items\\Ammo\\Grenades\\Grenades.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADE, "EFNMModels\\Weapons\\GrenadeLauncher\\Grenade\\Grenade.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELECTRICITY, "EFNMModels\\Items\\Ammo\\Electricity\\Electricity.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELECTRICITY_EFFECT, "EFNMModels\\Items\\Ammo\\Electricity\\Effect.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELECTRICITY_EFFECT2, "EFNMModels\\Items\\Ammo\\Electricity\\Effect2.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELECTRICITY, "EFNMModels\\Items\\Ammo\\Electricity\\Electricity.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELECTRICITY_EFFECT, "EFNMModels\\Items\\Ammo\\Electricity\\Effect.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNONBALL, "EFNMModels\\Items\\Ammo\\Cannonball\\Cannonball.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNONBALLS, "EFNMModels\\Items\\Ammo\\Cannonball\\CannonballQuad.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_IRONBALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\IronBall.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BACKPACK, "EFNMModels\\Items\\PowerUps\\BackPack\\BackPack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BACKPACK, "EFNMModels\\Items\\PowerUps\\BackPack\\BackPack.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRAVIXPACK, "EFNMModels\\Items\\PowerUps\\GravixPack\\GravixPack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRAVIXPACK, "EFNMModels\\Items\\PowerUps\\GravixPack\\GravixPack.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_NAPALM, "EFNMModelsZT\\Items\\Ammo\\Napalm\\Napalm.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_NAPALM, "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SNIPER_BULLETS,
                 "EFNMModelsZT\\Items\\Ammo\\SniperBullets\\SniperBullets.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SNIPER_BULLETS,
                 "EFNMModelsZT\\Items\\Ammo\\SniperBullets\\SniperBullets.tex"),
    VX_ITEM_FLARE_AND_SHINE_ROWS,
    VX_COMPONENT(ECT_SOUND, SOUND_PICK, "EFNMSounds\\Items\\Ammo.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEFAULT, "EFNMSounds\\Default.wav"),
};
VX_STATE_TABLE(CAmmoItem);
VX_CLASS_RECORD_PLAIN(CAmmoItem, VX_PROPERTY_COUNT(CAmmoItem), VX_COMPONENT_COUNT(CAmmoItem), CItem_DLLClass,
                      "Ammo Item", "Thumbnails\\AmmoItem.tbn", 803);

namespace {

// One kind of ammunition: its look, its amount, its sparkles and its row in the world statistics (its
// worth per unit against health).
struct CAmmoKind {
  AmmoItemType ak_ait;
  const char *ak_strDescription;
  FLOAT ak_fValue;
  SLONG ak_idModel, ak_idTexture, ak_idReflection, ak_idSpecular;
  FLOAT3D ak_vFlarePosition;
  FLOAT3D ak_vFlareStretch;
  FLOAT ak_fStretch;
  FLOAT ak_fSparklesSize, ak_fSparklesHeight;
  INDEX ak_ctSparkles;
  const char *ak_strStatistics;
  FLOAT ak_fWorth;
};

using CA = CAmmoItem;
// Rows are found by ak_ait, so their order is free, but of two rows with the same kind only the
// first would be used. AIT_NUKEBALL has no row, which is why it is handled apart wherever it can
// still occur.
const CAmmoKind _aakKinds[] = {
    {AIT_SHELLS, "Shells", 10, CA::MODEL_SHELLS, CA::TEXTURE_SHELLS, 0, 0, FLOAT3D(0, 0.25f, 0),
     FLOAT3D(1.5f, 1.5f, 0.75f), 0.75f, 0.75f, 0.75f, 4, "Shells", 70},
    {AIT_BULLETS, "Bullets", 50, CA::MODEL_BULLETS, CA::TEXTURE_BULLETS, 0, 0, FLOAT3D(0, 0.6f, 0),
     FLOAT3D(3, 3, 1), 0.75f, 1.125f, 0.75f, 6, "Bullets", 10},
    {AIT_ROCKETS, "Rockets", 5, CA::MODEL_ROCKETS, CA::TEXTURE_ROCKET, 0, 0, FLOAT3D(0, 0.6f, 0),
     FLOAT3D(2, 2, 0.75f), 0.75f, 1.125f, 0.9375f, 6, "Rockets", 150},
    {AIT_GRENADES, "Grenades", 5, CA::MODEL_GRENADES, CA::TEXTURE_GRENADES, 0, 0, FLOAT3D(0, 0.6f, 0),
     FLOAT3D(4, 4, 1), 0.75f, 1.5f, 0.9375f, 6, "Grenades", 150},
    {AIT_ELECTRICITY, "Electricity", 50, CA::MODEL_ELECTRICITY, CA::TEXTURE_ELECTRICITY,
     CA::TEXTURE_ELECTRICITY_EFFECT, CA::TEXTURE_ELECTRICITY_EFFECT, FLOAT3D(0, 0.6f, 0), FLOAT3D(3, 3, 0.8f),
     0.75f, 1.125f, 0.84375f, 6, "Electricity", 250},
    {AIT_IRONBALLS, "Iron balls", 4, CA::MODEL_CANNONBALLS, CA::TEXTURE_IRONBALL, CA::TEX_REFL_DARKMETAL,
     CA::TEX_SPEC_WEAK, FLOAT3D(0, 0.75f, 0), FLOAT3D(5, 5, 1.3f), 0.75f, 1.5f, 0.9375f, 8, "Ironballs", 700},
    {AIT_GRAVIXPACK, "GravixPack", 1, CA::MODEL_GRAVIXPACK, CA::TEXTURE_GRAVIXPACK, 0, 0,
     FLOAT3D(0, 0.75f, 0), FLOAT3D(2, 2, 1.3f), 0.5f, 1.5f, 1.25f, 10, "GravixPack", 100000},
    {AIT_BACKPACK, "BackPack", 1, CA::MODEL_BACKPACK, CA::TEXTURE_BACKPACK, 0, 0, FLOAT3D(0, 0.75f, 0),
     FLOAT3D(2, 2, 1.3f), 0.5f, 1.5f, 1.25f, 10, "BackPack", 100000},
    {AIT_NAPALM, "Napalm", 100, CA::MODEL_NAPALM, CA::TEXTURE_NAPALM, CA::TEX_REFL_LIGHTMETAL01,
     CA::TEX_SPEC_MEDIUM, FLOAT3D(0, 0.75f, 0), FLOAT3D(3, 3, 1), 1.25f, 1.5f, 1.25f, 10, "Napalm", 200},
    {AIT_SNIPERBULLETS, "Sniper bullets", 5, CA::MODEL_SNIPER_BULLETS, CA::TEXTURE_SNIPER_BULLETS,
     CA::TEX_REFL_LIGHTMETAL01, CA::TEX_SPEC_MEDIUM, FLOAT3D(0, 0.75f, 0), FLOAT3D(3, 3, 1), 1.25f, 1.125f,
     0.9375f, 6, "Sniper bullets", 200},
};

// Gives null for a kind without a row, so each caller has to test the result. The pointer leads
// into the constant table and stays valid.
const CAmmoKind *KindOf(AmmoItemType ait) {
  for (const CAmmoKind &ak : _aakKinds) {
    if (ak.ak_ait == ait) return &ak;
  }
  return nullptr;
}

constexpr INDEX HolderAnim = 2;
constexpr INDEX CollisionBox = 1;
constexpr FLOAT RespawnWait = 30.0f;
// The rockets stand in the item model's first five places, each turning.
constexpr INDEX RocketPlaces = 5;
constexpr INDEX RocketAnim = 1;
// The obsolete kind's sparkles, as it drew them before it became shells at the start.
constexpr FLOAT ObsoleteSparklesSize = 0.9375f;
constexpr FLOAT ObsoleteSparklesHeight = 0.75f;
constexpr INDEX ObsoleteSparkles = 4;

// These kinds are set up and offered like the others; only the sound and the console warning in
// ItemCollected depend on this test.
bool IsOldPack(AmmoItemType ait) {
  return ait == AIT_GRAVIXPACK || ait == AIT_BACKPACK;
}

} // namespace

CAmmoItem::CAmmoItem() = default;
CAmmoItem::~CAmmoItem() = default;

void CAmmoItem::Precache() {
  // Requests the pickup sound ahead of time, so that the first pickup does not have to wait for it
  // to load.
  GetClass()->PrecacheSound(SOUND_PICK);
}

void CAmmoItem::SetDefaultProperties() {
  m_EaitType = AIT_SHELLS;
  CItem::SetDefaultProperties();
}

void CAmmoItem::RenderParticles() {
  // Sparkles are drawn only for an item rendered as a model, in a play mode of 0 or below, and
  // when item particles are switched on.
  if (GetRenderType() != RT_MODEL || GetSP()->sp_iPlayMode > 0 || !ShowItemParticles()) return;
  // Must come before the lookup: this kind has no row, so KindOf would give null and nothing would
  // be drawn.
  if (m_EaitType == AIT_NUKEBALL) {
    Particles_Spiral(this, ObsoleteSparklesSize, ObsoleteSparklesHeight, PT_STAR04, ObsoleteSparkles);
    return;
  }
  const CAmmoKind *pak = KindOf(m_EaitType);
  if (pak == nullptr) return;
  Particles_Spiral(this, pak->ak_fSparklesSize, pak->ak_fSparklesHeight, PT_STAR04, pak->ak_ctSparkles);
}

// A kind the table does not know gets a row of its own, worth nothing, rather than an unset one.
BOOL CAmmoItem::FillEntityStatistics(CEntityStat *pes) {
  const CAmmoKind *pak = KindOf(m_EaitType);
  pes->es_strName = pak != nullptr ? pak->ak_strStatistics : "Ammo";
  pes->es_ctCount = 1;
  pes->es_ctAmmount = ClampedCast<INDEX>(m_fValue);
  // The worth follows the current amount: 10 shells at 70 each give 700, and 50 units of
  // electricity at 250 give 12500. If the amount has been scaled, the worth is scaled with it.
  pes->es_fValue = pak != nullptr ? m_fValue * pak->ak_fWorth : 0.0f;
  pes->es_iScore = 0;
  return TRUE;
}

// The session's factor scales the amount up to the next whole unit; a factor past all reason gives a defined
// amount.
void CAmmoItem::AdjustDifficulty() {
  const CSessionProperties &sp = *GetSP();
  // Five rockets at a factor of 0.5 give 2.5, which becomes 3, so a small positive factor still
  // leaves at least one unit. The result replaces m_fValue, so a second call would scale the
  // scaled amount again.
  m_fValue = (FLOAT)ClampedCast<INDEX>(std::ceil(DOUBLE(m_fValue) * DOUBLE(sp.sp_fAmmoFactor)));
  // With unlimited ammunition the item is removed, unless it has a target; such an item stays in
  // the level.
  if (sp.sp_bUnlimitedAmmo && m_penTarget == nullptr) Destroy();
}

void CAmmoItem::SetupKind() {
  const CAmmoKind *pak = KindOf(m_EaitType);
  // A kind without a row gets no model, flare or description here, and its amount and respawn wait
  // stay as they were.
  if (pak == nullptr) return;
  // Sets the amount afresh on each call and so discards any earlier scaling. The description below
  // is built from this table amount, for example "Shells: 10".
  m_fValue = pak->ak_fValue;
  SetRespawnWait(RespawnWait);
  m_strDescription = FormatString("%s: %d", pak->ak_strDescription, (int)m_fValue);
  // Sets the item's own model first, because the attachments added below go into the numbered
  // places of that model.
  AddItem(pak->ak_idModel, pak->ak_idTexture, pak->ak_idReflection, pak->ak_idSpecular, 0);
  if (m_EaitType == AIT_ROCKETS) {
    for (INDEX i = 0; i < RocketPlaces; i++) {
      // The attachment has to be in its place before the next line can give it an animation.
      AddItemAttachment(i, MODEL_ROCKET, TEXTURE_ROCKET, 0, 0, 0);
      SetItemAttachmentAnim(i, RocketAnim);
    }
  } else if (m_EaitType == AIT_ELECTRICITY) {
    // Places 0 and 1 share one effect model and place 2 has the other; all three use the same
    // texture.
    AddItemAttachment(0, MODEL_ELECTRICITY_EFFECT, TEXTURE_ELECTRICITY_EFFECT, 0, 0, 0);
    AddItemAttachment(1, MODEL_ELECTRICITY_EFFECT, TEXTURE_ELECTRICITY_EFFECT, 0, 0, 0);
    AddItemAttachment(2, MODEL_ELECTRICITY_EFFECT2, TEXTURE_ELECTRICITY_EFFECT, 0, 0, 0);
  }
  AddFlare(MODEL_FLARE, TEXTURE_FLARE, pak->ak_vFlarePosition, pak->ak_vFlareStretch);
  StretchItem(FLOAT3D(pak->ak_fStretch, pak->ak_fStretch, pak->ak_fStretch));
}

BOOL CAmmoItem::Main(const CEntityEvent &) {
  // Has to happen before SetupKind, which would find no row for the obsolete kind and leave the
  // item without a model or an amount. From here on the item is shells for pickup and statistics
  // too.
  if (m_EaitType == AIT_NUKEBALL) m_EaitType = AIT_SHELLS;
  InitializeItem();
  SetHolder(HolderAnim, CollisionBox);
  SetupKind();
  Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CAmmoItem::ItemCollected(const CEntityEvent &ee) {
  // The cast is unchecked, so this state may be entered only with an EPass event.
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  EAmmoItem eAmmo;
  eAmmo.EaitType = m_EaitType;
  // The event carries a whole number, while the amount is kept as a float.
  eAmmo.iQuantity = ClampedCast<INDEX>(m_fValue);
  // The item stays for other players only if the session says so and IsPlain agrees. The value is
  // worked out once, so the offer and the steps after the pickup follow the same decision.
  const BOOL bStays = GetSP()->sp_bAmmoItemsRemain && IsPlain();
  // A refused offer ends the procedure here, before any sound is played or the item is used up.
  if (!IsTakenBy(penPasser, eAmmo, bStays)) {
    Return(StateItemCollected, EVoid());
    return TRUE;
  }
  // The old packs still work in old levels, but say that they should be replaced.
  if (IsOldPack(m_EaitType)) {
    PlayPickup(penPasser, "PU_Ammo", SOUND_DEFAULT, 1.0f);
    CPrintF("^cFF0000^f5Warning!!! Replace old gravix pack with new, BackPack entity!^r\n");
    // Stores the length of the normal pickup sound, although the default sound was played. It
    // comes after PlayPickup, so this value is the one that stands when GoOnAfterPickup runs.
    m_fPickSoundLen = GetSoundLength(SOUND_PICK);
  } else {
    PlayPickup(penPasser, "PU_Ammo", SOUND_PICK, 1.0f);
  }
  return GoOnAfterPickup(StateItemCollected, penPasser, bStays);
}
