/*
 * Declares the tables of the player's animator and precaches what it can hang on a player's body.
 * The property and component tables give each member and resource the id it goes by, and the class
 * record collects them with the state table. SetDefaultProperties puts a fresh entity into a
 * resting state, with no owner and no weapon shown. Precache follows the owner to its weapon
 * holder and passes the set of owned weapons to the static PrecacheWeaponAttachments. That one
 * loads the shared effects first, then the models and textures of each table row whose bit is in
 * the set.
 */
#include "player/PlayerAnimator.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/PlayerWeaponsEffects.h"
#include "weapons/WeaponPartComponents.h"

#include <vector>

// Each row ties an id to a member. The ids don't follow the row order throughout: 0x19613 stands
// between 0x19610 and 0x19611, so a new row needs an id checked against the whole table and not
// just the one above it. m_pmoAttachmentTarget has no row, so it isn't handled as a property.
VX_PROPERTIES(CPlayerAnimator){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19601, m_penOwnerPlayer, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19605, m_bOnGround, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19606, m_tmLastActivity, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19607, m_iSpare, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19608, m_bWaitLanding, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19609, m_bCrouching, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960A, m_ctCrouchDownWaits, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960B, m_ctRiseWaits, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960C, m_bChangingWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960D, m_bSwimming, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1960E, m_iFlareState, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1960F, m_iSecondFlareState, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19610, m_bFiring, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19613, m_tmFiringEnd, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19611, m_tmFlareShown, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19612, m_bAnimationFrozen, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19614, m_vLastPlayerPosition, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19615, m_fLastEyesOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19616, m_fEyesOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19617, m_fEyesSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961B, m_fLastWeaponOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961C, m_fWeaponOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961D, m_fWeaponSpeed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1961E, m_bSwaying, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961F, m_fLastSway, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19620, m_fSway, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19621, m_bSwayDown, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19622, m_bStrafingLeft, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19623, m_bStrafingRight, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19624, m_fLastLean, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19625, m_fLean, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19626, m_iShownWeapon, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19627, m_tmBodyAnimLength, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x196FF, m_penPredictionPair, "", 0, 0),
};
// The reminder class, then the weapon and item models hung on the body with their textures, the reflection
// and specular textures, and the muzzle flare.
VX_COMPONENTS(CPlayerAnimator){
    // Each row ties a Component id to the file it loads. The VX_WEAPON_PART_ROWS entries are
    // macros that come in from outside this table, so an id such as MODEL_COLT_COCK, which has no
    // row spelled out here, must be looked up there before a row is added for it.
    VX_COMPONENT(ECT_CLASS, CLASS_REMINDER, "EFNMClasses\\Reminder.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_KNIFE_ITEM, "EFNMModels\\Weapons\\Knife\\KnifeItem.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_KNIFE_ITEM, "EFNMModels\\Weapons\\Knife\\KnifeItem.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_COLT_ITEM, "EFNMModels\\Weapons\\Colt\\ColtItem.mdl"),
    VX_WEAPON_PART_ROWS_COLT,
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_BULLETS, "EFNMModels\\Weapons\\Colt\\ColtBullets.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_MAIN, "EFNMModels\\Weapons\\Colt\\ColtMain.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_COCK, "EFNMModels\\Weapons\\Colt\\ColtCock.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SINGLE_SHOTGUN_ITEM,
                 "EFNMModels\\Weapons\\SingleShotgun\\SingleShotgunItem.mdl"),
    VX_WEAPON_PART_ROWS_SINGLE_SHOTGUN,
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_ITEM,
                 "EFNMModels\\Weapons\\DoubleShotgun\\DoubleShotgunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_HANDLE,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunhandle.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_BARRELS,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunbarrels.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_SWITCH, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_HANDLE,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_BARRELS,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_SWITCH,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Switch.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_TOMMY_GUN_ITEM, "EFNMModels\\Weapons\\TommyGun\\TommyGunItem.mdl"),
    VX_WEAPON_PART_ROWS_TOMMY_GUN,
    VX_COMPONENT(ECT_MODEL, MODEL_MINI_GUN_ITEM, "EFNMModels\\Weapons\\MiniGun\\MiniGunItem.mdl"),
    VX_WEAPON_PART_ROWS_MINI_GUN,
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER_ITEM,
                 "EFNMModels\\Weapons\\RocketLauncher\\RocketLauncherItem.mdl"),
    VX_WEAPON_PART_ROWS_ROCKET_LAUNCHER,
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADE_LAUNCHER_ITEM,
                 "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeLauncherItem.mdl"),
    VX_WEAPON_PART_ROWS_GRENADE_LAUNCHER,
    VX_WEAPON_PART_ROWS_SNIPER,
    VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_ITEM, "EFNMModelsZT\\Weapons\\Flamer\\FlamerItem.mdl"),
    VX_WEAPON_PART_ROWS_FLAMER,
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAMER_FUEL_RESERVOIR,
                 "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER_ITEM, "EFNMModels\\Weapons\\Laser\\LaserItem.mdl"),
    VX_WEAPON_PART_ROWS_LASER,
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_FOR_PLAYER,
                 "EFNMModelsZT\\Weapons\\Chainsaw\\ChainsawForPlayer.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_BODY_FOR_PLAYER,
                 "EFNMModelsZT\\Weapons\\Chainsaw\\BodyForPlayer.mdl"),
    VX_WEAPON_PART_ROWS_CHAINSAW,
    VX_WEAPON_PART_ROWS_CANNON,
    VX_COMPONENT(ECT_MODEL, MODEL_AMON_GOLD, "EFNMModels\\Ages\\Egypt\\Gods\\Amon\\AmonGold.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_AMON_GOLD, "EFNMModels\\Ages\\Egypt\\Gods\\Amon\\AmonGold.tex"),
    VX_WEAPON_PART_ROWS_REFLECTIONS,
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_GOLD01, "EFNMModels\\ReflectionTextures\\Gold01.tex"),
    VX_WEAPON_PART_ROWS_SPECULARS,
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Effects\\Weapons\\Flare02\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Effects\\Weapons\\Flare02\\Flare.tex"),
};
VX_STATE_TABLE(CPlayerAnimator);
// The two counts are taken from the tables above, so rows can be added or removed there without
// touching this record.
VX_CLASS_RECORD_PLAIN(CPlayerAnimator, VX_PROPERTY_COUNT(CPlayerAnimator),
                      VX_COMPONENT_COUNT(CPlayerAnimator), CRationalEntity_DLLClass, "Player Animator", "",
                      406);

VX_DEFINE_EVENT(EAnimatorInit, EVENTCODE_EAnimatorInit)

CPlayerAnimator::CPlayerAnimator() = default;
CPlayerAnimator::~CPlayerAnimator() = default;

// Gives every property its resting value. Most are zero, but a few need a value that can't be
// mistaken for a real one, or a start other than zero. m_pmoAttachmentTarget isn't set here; it
// gets its null from the member initializer in the class.
void CPlayerAnimator::SetDefaultProperties() {
  m_penOwnerPlayer = nullptr;
  m_bOnGround = FALSE;
  m_tmLastActivity = 0.0f;
  m_iSpare = 0;
  m_bWaitLanding = FALSE;
  m_bCrouching = FALSE;
  m_ctCrouchDownWaits = 0;
  m_ctRiseWaits = 0;
  m_bChangingWeapon = FALSE;
  m_bSwimming = FALSE;
  // Both flare states start at 1 and not at 0, unlike the other index next to them, m_iSpare.
  m_iFlareState = 1;
  m_iSecondFlareState = 1;
  m_bFiring = FALSE;
  // A time before the start of the game clock. The handler of the firing reminder compares the
  // current tick with this value, so with -1 no firing animation counts as still running.
  m_tmFiringEnd = -1.0f;
  m_tmFlareShown = -1.0f;
  m_bAnimationFrozen = FALSE;
  m_vLastPlayerPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fLastEyesOffset = 0.0f;
  m_fEyesOffset = 0.0f;
  m_fEyesSpeed = 0.0f;
  m_fLastWeaponOffset = 0.0f;
  m_fWeaponOffset = 0.0f;
  m_fWeaponSpeed = 0.0f;
  m_bSwaying = FALSE;
  m_fLastSway = 0.0f;
  m_fSway = 0.0f;
  m_bSwayDown = FALSE;
  m_bStrafingLeft = FALSE;
  m_bStrafingRight = FALSE;
  m_fLastLean = 0.0f;
  m_fLean = 0.0f;
  // No weapon has the number -1, so this differs even from WEAPON_NONE and can't be taken for a
  // weapon already on the body.
  m_iShownWeapon = -1;
  // Stays -1 until SetBodyAnimation has really started an animation. FireAnimation reads it right
  // after such a start to time its reminder.
  m_tmBodyAnimLength = -1.0f;
  m_penPredictionPair = nullptr;
  CRationalEntity::SetDefaultProperties();
}

namespace {

// One weapon's share of the precaching: the bit that stands for it in a weapon set, and the
// component ids to load when that bit is present. The ids must have rows in the component table,
// as they are resolved through the animator's class.
struct AttachmentPrecache {
  ULONG ulBit;
  std::vector<CPlayerAnimator::Component> aeModels;
  std::vector<CPlayerAnimator::Component> aeTextures;
};
// The double colt has no bit here, the colt's covers it; the flamer's fuel-reservoir texture is not attached.
using enum CPlayerAnimator::Component;
// Weapon w has bit w-1, so the colt, weapon 2, has 0x2 and the single shotgun, weapon 4, has 0x8.
// A set of 0x12 is 0x10 plus 0x2 and picks the double shotgun and colt rows. A weapon given a new
// attachment in the animator needs its model and textures added to its row here as well, or they
// are not loaded ahead of use by this table.
const AttachmentPrecache _aapWeapons[] = {
    {WeaponBit(WB_KNIFE), {MODEL_KNIFE_ITEM}, {TEXTURE_KNIFE_ITEM}},
    {0x2,
     {MODEL_COLT_ITEM, MODEL_COLT_COCK, MODEL_COLT_MAIN, MODEL_COLT_BULLETS},
     {TEXTURE_COLT_BULLETS, TEXTURE_COLT_MAIN, TEXTURE_COLT_COCK}},
    {0x8,
     {MODEL_SINGLE_SHOTGUN_ITEM, MODEL_SINGLE_SHOTGUN_SLIDER, MODEL_SINGLE_SHOTGUN_HANDLE,
      MODEL_SINGLE_SHOTGUN_BARRELS},
     {TEXTURE_SINGLE_SHOTGUN_HANDLE, TEXTURE_SINGLE_SHOTGUN_BARRELS}},
    {0x10,
     {MODEL_DOUBLE_SHOTGUN_ITEM, MODEL_DOUBLE_SHOTGUN_HANDLE, MODEL_DOUBLE_SHOTGUN_BARRELS,
      MODEL_DOUBLE_SHOTGUN_SWITCH},
     {TEXTURE_DOUBLE_SHOTGUN_HANDLE, TEXTURE_DOUBLE_SHOTGUN_BARRELS, TEXTURE_DOUBLE_SHOTGUN_SWITCH}},
    {WeaponBit(WB_TOMMYGUN),
     {MODEL_TOMMY_GUN_ITEM, MODEL_TOMMY_GUN_BODY, MODEL_TOMMY_GUN_SLIDER},
     {TEXTURE_TOMMY_GUN_BODY}},
    {0x40,
     {MODEL_MINI_GUN_ITEM, MODEL_MINI_GUN_BARRELS, MODEL_MINI_GUN_BODY, MODEL_MINI_GUN_ENGINE},
     {TEXTURE_MINI_GUN_BODY, TEXTURE_MINI_GUN_BARRELS}},
    {0x80,
     {MODEL_ROCKET_LAUNCHER_ITEM, MODEL_ROCKET_LAUNCHER_BODY, MODEL_ROCKET_LAUNCHER_ROTATING_PART,
      MODEL_ROCKET_LAUNCHER_ROCKET},
     {TEXTURE_ROCKET_LAUNCHER_BODY, TEXTURE_ROCKET_LAUNCHER_ROTATING_PART, TEXTURE_ROCKET_LAUNCHER_ROCKET}},
    {0x100,
     {MODEL_GRENADE_LAUNCHER_ITEM, MODEL_GRENADE_LAUNCHER_BODY, MODEL_GRENADE_LAUNCHER_MOVING_PIPE,
      MODEL_GRENADE_LAUNCHER_GRENADE_BACK},
     {TEXTURE_GRENADE_LAUNCHER_BODY, TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE}},
    {0x200,
     {MODEL_CHAINSAW_FOR_PLAYER, MODEL_CHAINSAW_BODY_FOR_PLAYER, MODEL_CHAINSAW_BLADE, MODEL_CHAINSAW_TEETH},
     {TEXTURE_CHAINSAW_BODY, TEXTURE_CHAINSAW_BLADE, TEXTURE_CHAINSAW_TEETH}},
    {0x400,
     {MODEL_FLAMER_ITEM, MODEL_FLAMER_BODY, MODEL_FLAMER_FUEL_RESERVOIR, MODEL_FLAMER_FLAME},
     {TEXTURE_FLAMER_BODY, TEXTURE_FLAME}},
    {0x800,
     {MODEL_LASER_ITEM, MODEL_LASER_BODY, MODEL_LASER_BARREL},
     {TEXTURE_LASER_BODY, TEXTURE_LASER_BARREL}},
    {WeaponBit(WB_SNIPER), {MODEL_SNIPER, MODEL_SNIPER_BODY}, {TEXTURE_SNIPER_BODY}},
    {WeaponBit(WB_IRONCANNON), {MODEL_CANNON, MODEL_CANNON_BODY}, {TEXTURE_CANNON_BODY}},
};

} // namespace

// Works without an animator instance, from nothing but the weapon set, which is why it goes
// through the class record. An empty set is valid: the shared part is still loaded and every row
// of the weapon table is skipped.
void CPlayerAnimator::PrecacheWeaponAttachments(ULONG ulWeaponBits) {
  CDLLEntityClass &dec = CPlayerAnimator_DLLClass;
  for (Component eTexture :
       {TEXTURE_REFLECTION_BW_RIPLES01, TEXTURE_REFLECTION_BW_RIPLES02, TEXTURE_REFLECTION_LIGHT_METAL01,
        TEXTURE_REFLECTION_LIGHT_BLUE_METAL01, TEXTURE_REFLECTION_DARK_METAL, TEXTURE_REFLECTION_PURPLE01,
        TEXTURE_SPECULAR_WEAK, TEXTURE_SPECULAR_MEDIUM, TEXTURE_SPECULAR_STRONG}) {
    dec.PrecacheTexture(eTexture);
  }
  // From the flare to the weapon shells, these don't depend on the set, so they are requested
  // before any bit is tested.
  dec.PrecacheModel(MODEL_FLARE);
  dec.PrecacheTexture(TEXTURE_FLARE);
  dec.PrecacheModel(MODEL_AMON_GOLD);
  dec.PrecacheTexture(TEXTURE_AMON_GOLD);
  dec.PrecacheTexture(TEXTURE_REFLECTION_GOLD01);
  dec.PrecacheClass(CLASS_REMINDER);
  PrecacheWeaponShells();
  for (const AttachmentPrecache &ap : _aapWeapons) {
    // The rows are tested one by one and the loop never stops early, so a set with several bits
    // loads several weapons. Bits that match no row are ignored without an error.
    if (!(ulWeaponBits & ap.ulBit)) continue;
    for (Component eModel : ap.aeModels)
      dec.PrecacheModel(eModel);
    for (Component eTexture : ap.aeTextures)
      dec.PrecacheTexture(eTexture);
  }
}

// What the weapons the player owns hang on its body.
void CPlayerAnimator::Precache() {
  // The owner may be unset, and a player may have no weapon holder yet. Both cases end in a null
  // penWeapons.
  const CPlayer *penPlayer = GetPlayer();
  const CPlayerWeapons *penWeapons = penPlayer != nullptr ? penPlayer->GetPlayerWeapons() : nullptr;
  // Without a holder the set is 0, which still loads the flare, the reflections and the other
  // shared resources. The signed property is cast because the set is treated purely as bits.
  PrecacheWeaponAttachments(penWeapons != nullptr ? (ULONG)penWeapons->m_iAvailableWeapons : 0);
}
