/*
 * Places a weapon in the world as an item, either set in the level or dropped, and offers it as an
 * EWeaponItem. The table _awkKinds describes how each weapon is put together from a base model and
 * attached parts, and SetupKind builds the item from the row that KindOf finds. Main turns the
 * obsolete type into the laser, builds the item and then chooses between two paths: a placed
 * weapon enters the base class's item loop directly, while a dropped one runs the same loop
 * beneath a state that sets a time limit. In both cases ItemCollected makes the offer to the
 * passer.
 */
#include "items/WeaponItem.h"

#include "common/EntityHelpers.h"
#include "common/Reminder.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>

// The weapon type is the one property added to those of the base item. It picks the table row, the
// weapons to precache and the weapon given to the player.
VX_PROPERTIES(CWeaponItem){
    VX_PROPERTY(EPT_ENUM, &WeaponItemType_enum, 0x32201, m_EwitType, "Type", 'Y', VISIBLE_COLOR),
};
// Ids named in _awkKinds must be found among these rows. The flare and the shared reflection and
// specular textures are not spelled out but come from the macro near the end. The chainsaw's teeth
// are listed here although no table row names them, because SetupKind hangs them by hand.
VX_COMPONENTS(CWeaponItem){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_COLT_ITEM, "EFNMModels\\Weapons\\Colt\\ColtItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_COLT_COCK, "EFNMModels\\Weapons\\Colt\\ColtCock.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_COLT_MAIN, "EFNMModels\\Weapons\\Colt\\ColtMain.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_COLT_BULLETS, "EFNMModels\\Weapons\\Colt\\ColtBullets.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_MAIN, "EFNMModels\\Weapons\\Colt\\ColtMain.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_COCK, "EFNMModels\\Weapons\\Colt\\ColtCock.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_BULLETS, "EFNMModels\\Weapons\\Colt\\ColtBullets.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SINGLESHOTGUN_ITEM,
                 "EFNMModels\\Weapons\\SingleShotgun\\SingleShotgunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SINGLESHOTGUN_SLIDER, "EFNMModels\\Weapons\\SingleShotgun\\Slider.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SINGLESHOTGUN_HANDLE, "EFNMModels\\Weapons\\SingleShotgun\\Handle.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SINGLESHOTGUN_BARRELS, "EFNMModels\\Weapons\\SingleShotgun\\Barrels.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SINGLESHOTGUN_HANDLE, "EFNMModels\\Weapons\\SingleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SINGLESHOTGUN_BARRELS,
                 "EFNMModels\\Weapons\\SingleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLESHOTGUN_ITEM,
                 "EFNMModels\\Weapons\\DoubleShotgun\\DoubleShotgunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLESHOTGUN_HANDLE,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunhandle.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLESHOTGUN_BARRELS,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunbarrels.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLESHOTGUN_SWITCH, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLESHOTGUN_HANDLE, "EFNMModels\\Weapons\\DoubleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLESHOTGUN_BARRELS,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLESHOTGUN_SWITCH, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_TOMMYGUN_ITEM, "EFNMModels\\Weapons\\TommyGun\\TommyGunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_TOMMYGUN_BODY, "EFNMModels\\Weapons\\TommyGun\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_TOMMYGUN_SLIDER, "EFNMModels\\Weapons\\TommyGun\\Slider.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TOMMYGUN_BODY, "EFNMModels\\Weapons\\TommyGun\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_MINIGUN_ITEM, "EFNMModels\\Weapons\\MiniGun\\MiniGunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_MINIGUN_BARRELS, "EFNMModels\\Weapons\\MiniGun\\Barrels.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_MINIGUN_BODY, "EFNMModels\\Weapons\\MiniGun\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_MINIGUN_ENGINE, "EFNMModels\\Weapons\\MiniGun\\Engine.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MINIGUN_BODY, "EFNMModels\\Weapons\\MiniGun\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKETLAUNCHER_ITEM,
                 "EFNMModels\\Weapons\\RocketLauncher\\RocketLauncherItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKETLAUNCHER_BODY, "EFNMModels\\Weapons\\RocketLauncher\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKETLAUNCHER_BODY, "EFNMModels\\Weapons\\RocketLauncher\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKETLAUNCHER_ROTATINGPART,
                 "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKETLAUNCHER_ROTATINGPART,
                 "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKETLAUNCHER_ROCKET,
                 "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKETLAUNCHER_ROCKET,
                 "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MINIGUN_BARRELS, "EFNMModels\\Weapons\\MiniGun\\Barrels.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADELAUNCHER_ITEM,
                 "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeLauncherItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADELAUNCHER_BODY, "EFNMModels\\Weapons\\GrenadeLauncher\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADELAUNCHER_MOVINGPIPE,
                 "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADELAUNCHER_GRENADE,
                 "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeBack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADELAUNCHER_BODY, "EFNMModels\\Weapons\\GrenadeLauncher\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADELAUNCHER_MOVINGPIPE,
                 "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SNIPER_ITEM, "EFNMModelsZT\\Weapons\\Sniper\\Sniper.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SNIPER_BODY, "EFNMModelsZT\\Weapons\\Sniper\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SNIPER_BODY, "EFNMModelsZT\\Weapons\\Sniper\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_ITEM, "EFNMModelsZT\\Weapons\\Flamer\\FlamerItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_BODY, "EFNMModelsZT\\Weapons\\Flamer\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_FUELRESERVOIR, "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_FLAME, "EFNMModelsZT\\Weapons\\Flamer\\Flame.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAMER_BODY, "EFNMModelsZT\\Weapons\\Flamer\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAMER_FLAME, "EFNMModelsZT\\Effects\\Flame\\Flame.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAMER_FUELRESERVOIR,
                 "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER_ITEM, "EFNMModels\\Weapons\\Laser\\LaserItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER_BODY, "EFNMModels\\Weapons\\Laser\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER_BARREL, "EFNMModels\\Weapons\\Laser\\Barrel.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LASER_BODY, "EFNMModels\\Weapons\\Laser\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LASER_BARREL, "EFNMModels\\Weapons\\Laser\\Barrel.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_ITEM, "EFNMModelsZT\\Weapons\\Chainsaw\\ChainsawItem.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_BODY, "EFNMModelsZT\\Weapons\\Chainsaw\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_BLADE, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_TEETH, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHAINSAW_BODY, "EFNMModelsZT\\Weapons\\Chainsaw\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHAINSAW_BLADE, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHAINSAW_TEETH, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNON_ITEM, "EFNMModels\\Weapons\\Cannon\\Cannon.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNON_BODY, "EFNMModels\\Weapons\\Cannon\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CANNON_BODY, "EFNMModels\\Weapons\\Cannon\\Body.tex"),
    VX_ITEM_FLARE_AND_SHINE_ROWS,
    VX_COMPONENT(ECT_SOUND, SOUND_PICK, "EFNMSounds\\Items\\Weapon.wav"),
};
VX_STATE_TABLE(CWeaponItem);
VX_CLASS_RECORD_PLAIN(CWeaponItem, VX_PROPERTY_COUNT(CWeaponItem), VX_COMPONENT_COUNT(CWeaponItem),
                      CItem_DLLClass, "Weapon Item", "Thumbnails\\WeaponItem.tbn", 802);

namespace {

// A part hung on the item model, at its place, with its shine.
struct CWeaponPart {
  // Attachment position on the item model. It decides where the part goes, so the order of the
  // parts within a row does not: the colt's main body is listed third but sits at position 0.
  INDEX wp_iPosition;
  // Component ids; the flamer's flame has 0 for both reflection and specular, which leaves it
  // without shine.
  SLONG wp_idModel, wp_idTexture, wp_idReflection, wp_idSpecular;
};

// Size of the parts array in each row. The rocket launcher fills it completely with a body, a
// rotating part and four rockets, so a weapon with seven parts needs a larger value.
constexpr INDEX MaxParts = 6;

// One weapon as an item: its parts, its size and its wait before it comes back.
struct CWeaponKind {
  // Repeats the type that the row's place implies, so that KindOf can tell when the table and the
  // enum have drifted apart.
  WeaponItemType wk_wit;
  const char *wk_strDescription;
  // The base model that carries the parts, and its texture. SetupKind adds it without reflection
  // or specular; the shine belongs to the parts.
  SLONG wk_idModel, wk_idTexture;
  CWeaponPart wk_awpParts[MaxParts];
  // Number of entries of wk_awpParts in use. It must agree with the list above it: a smaller count
  // drops the last parts, a larger one makes SetupKind attach zeroed entries with model id 0.
  INDEX wk_ctParts;
  // One factor for all three axes, from 1.75 for the minigun to 4.5 for the colt.
  FLOAT wk_fStretch;
  FLOAT wk_fRespawnWait;
};

using CW = CWeaponItem;
// Eleven of the twelve weapons share this wait; the cannon takes three times as long.
constexpr FLOAT RespawnWait = 10.0f;
constexpr FLOAT CannonRespawnWait = 30.0f;
// Twelve rows, one for each weapon from the colt to the cannon, in enum order. A part may borrow
// another part's texture, as the shotgun's slider does with the barrels' texture, and a model may
// be hung several times, as the laser's barrel is at positions 1 to 4. SetupKind also refers to
// positions in the sniper and chainsaw rows by number, so changing those positions means changing
// the code there as well.
const CWeaponKind _awkKinds[] = {
    {WIT_COLT,
     "Colt",
     CW::MODEL_COLT_ITEM,
     CW::TEXTURE_COLT_MAIN,
     {{1, CW::MODEL_COLT_BULLETS, CW::TEXTURE_COLT_BULLETS, CW::TEX_REFL_LIGHTBLUEMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_COLT_COCK, CW::TEXTURE_COLT_COCK, CW::TEX_REFL_LIGHTBLUEMETAL01, CW::TEX_SPEC_MEDIUM},
      {0, CW::MODEL_COLT_MAIN, CW::TEXTURE_COLT_MAIN, CW::TEX_REFL_LIGHTBLUEMETAL01, CW::TEX_SPEC_MEDIUM}},
     3,
     4.5f,
     RespawnWait},
    {WIT_SINGLESHOTGUN,
     "Single Shotgun",
     CW::MODEL_SINGLESHOTGUN_ITEM,
     CW::TEXTURE_SINGLESHOTGUN_HANDLE,
     {{1, CW::MODEL_SINGLESHOTGUN_BARRELS, CW::TEXTURE_SINGLESHOTGUN_BARRELS, CW::TEX_REFL_DARKMETAL,
       CW::TEX_SPEC_WEAK},
      {0, CW::MODEL_SINGLESHOTGUN_HANDLE, CW::TEXTURE_SINGLESHOTGUN_HANDLE, CW::TEX_REFL_DARKMETAL,
       CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_SINGLESHOTGUN_SLIDER, CW::TEXTURE_SINGLESHOTGUN_BARRELS, CW::TEX_REFL_DARKMETAL,
       CW::TEX_SPEC_MEDIUM}},
     3,
     3.5f,
     RespawnWait},
    {WIT_DOUBLESHOTGUN,
     "Double Shotgun",
     CW::MODEL_DOUBLESHOTGUN_ITEM,
     CW::TEXTURE_DOUBLESHOTGUN_HANDLE,
     {{1, CW::MODEL_DOUBLESHOTGUN_BARRELS, CW::TEXTURE_DOUBLESHOTGUN_BARRELS, CW::TEX_REFL_BWRIPLES01,
       CW::TEX_SPEC_MEDIUM},
      {0, CW::MODEL_DOUBLESHOTGUN_HANDLE, CW::TEXTURE_DOUBLESHOTGUN_HANDLE, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_DOUBLESHOTGUN_SWITCH, CW::TEXTURE_DOUBLESHOTGUN_SWITCH, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM}},
     3,
     3.0f,
     RespawnWait},
    {WIT_TOMMYGUN,
     "Tommygun",
     CW::MODEL_TOMMYGUN_ITEM,
     CW::TEXTURE_TOMMYGUN_BODY,
     {{0, CW::MODEL_TOMMYGUN_BODY, CW::TEXTURE_TOMMYGUN_BODY, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {1, CW::MODEL_TOMMYGUN_SLIDER, CW::TEXTURE_TOMMYGUN_BODY, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM}},
     2,
     3.0f,
     RespawnWait},
    {WIT_MINIGUN,
     "Minigun",
     CW::MODEL_MINIGUN_ITEM,
     CW::TEXTURE_MINIGUN_BODY,
     {{1, CW::MODEL_MINIGUN_BARRELS, CW::TEXTURE_MINIGUN_BARRELS, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {0, CW::MODEL_MINIGUN_BODY, CW::TEXTURE_MINIGUN_BODY, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_MINIGUN_ENGINE, CW::TEXTURE_MINIGUN_BARRELS, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM}},
     3,
     1.75f,
     RespawnWait},
    {WIT_ROCKETLAUNCHER,
     "Rocket launcher",
     CW::MODEL_ROCKETLAUNCHER_ITEM,
     CW::TEXTURE_ROCKETLAUNCHER_BODY,
     {{0, CW::MODEL_ROCKETLAUNCHER_BODY, CW::TEXTURE_ROCKETLAUNCHER_BODY, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {1, CW::MODEL_ROCKETLAUNCHER_ROTATINGPART, CW::TEXTURE_ROCKETLAUNCHER_ROTATINGPART,
       CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_ROCKETLAUNCHER_ROCKET, CW::TEXTURE_ROCKETLAUNCHER_ROCKET, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {3, CW::MODEL_ROCKETLAUNCHER_ROCKET, CW::TEXTURE_ROCKETLAUNCHER_ROCKET, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {4, CW::MODEL_ROCKETLAUNCHER_ROCKET, CW::TEXTURE_ROCKETLAUNCHER_ROCKET, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {5, CW::MODEL_ROCKETLAUNCHER_ROCKET, CW::TEXTURE_ROCKETLAUNCHER_ROCKET, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM}},
     6,
     2.5f,
     RespawnWait},
    {WIT_GRENADELAUNCHER,
     "Grenade launcher",
     CW::MODEL_GRENADELAUNCHER_ITEM,
     CW::TEXTURE_GRENADELAUNCHER_BODY,
     {{1, CW::MODEL_GRENADELAUNCHER_BODY, CW::TEXTURE_GRENADELAUNCHER_BODY, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_GRENADELAUNCHER_MOVINGPIPE, CW::TEXTURE_GRENADELAUNCHER_MOVINGPIPE,
       CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {0, CW::MODEL_GRENADELAUNCHER_GRENADE, CW::TEXTURE_GRENADELAUNCHER_MOVINGPIPE,
       CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM}},
     3,
     2.5f,
     RespawnWait},
    {WIT_SNIPER,
     "Sniper",
     CW::MODEL_SNIPER_ITEM,
     CW::TEXTURE_SNIPER_BODY,
     {{0, CW::MODEL_SNIPER_BODY, CW::TEXTURE_SNIPER_BODY, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM}},
     1,
     3.0f,
     RespawnWait},
    {WIT_FLAMER,
     "Flamer",
     CW::MODEL_FLAMER_ITEM,
     CW::TEXTURE_FLAMER_BODY,
     {{0, CW::MODEL_FLAMER_BODY, CW::TEXTURE_FLAMER_BODY, CW::TEX_REFL_BWRIPLES02, CW::TEX_SPEC_MEDIUM},
      {1, CW::MODEL_FLAMER_FUELRESERVOIR, CW::TEXTURE_FLAMER_FUELRESERVOIR, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_FLAMER_FLAME, CW::TEXTURE_FLAMER_FLAME, 0, 0}},
     3,
     2.5f,
     RespawnWait},
    {WIT_LASER,
     "Laser",
     CW::MODEL_LASER_ITEM,
     CW::TEXTURE_LASER_BODY,
     {{0, CW::MODEL_LASER_BODY, CW::TEXTURE_LASER_BODY, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {1, CW::MODEL_LASER_BARREL, CW::TEXTURE_LASER_BARREL, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {2, CW::MODEL_LASER_BARREL, CW::TEXTURE_LASER_BARREL, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {3, CW::MODEL_LASER_BARREL, CW::TEXTURE_LASER_BARREL, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {4, CW::MODEL_LASER_BARREL, CW::TEXTURE_LASER_BARREL, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM}},
     5,
     2.5f,
     RespawnWait},
    {WIT_CHAINSAW,
     "Chainsaw",
     CW::MODEL_CHAINSAW_ITEM,
     CW::TEXTURE_CHAINSAW_BODY,
     {{0, CW::MODEL_CHAINSAW_BODY, CW::TEXTURE_CHAINSAW_BODY, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM},
      {1, CW::MODEL_CHAINSAW_BLADE, CW::TEXTURE_CHAINSAW_BLADE, CW::TEX_REFL_LIGHTMETAL01,
       CW::TEX_SPEC_MEDIUM}},
     2,
     2.0f,
     RespawnWait},
    {WIT_CANNON,
     "Cannon",
     CW::MODEL_CANNON_ITEM,
     CW::TEXTURE_CANNON_BODY,
     {{0, CW::MODEL_CANNON_BODY, CW::TEXTURE_CANNON_BODY, CW::TEX_REFL_LIGHTMETAL01, CW::TEX_SPEC_MEDIUM}},
     1,
     3.0f,
     CannonRespawnWait},
};

// The table holds the kinds from the colt to the cannon in order.
const CWeaponKind *KindOf(WeaponItemType wit) {
  // The cannon's value must be the colt's plus 11, since this range test is what keeps the index
  // below within the twelve rows.
  if (wit < WIT_COLT || wit > WIT_CANNON) return nullptr;
  // The index is the distance from the colt: WIT_COLT gives row 0, and the tommygun, in row 3,
  // must have the colt's value plus 3.
  const CWeaponKind *pwk = &_awkKinds[wit - WIT_COLT];
  // A row that names another type is refused, so an enum out of step with the table gives no model
  // instead of the wrong weapon.
  return pwk->wk_wit == wit ? pwk : nullptr;
}

// Animation and collision box of the item holder, the same for all weapons; Main hands both to
// SetHolder.
constexpr INDEX HolderAnim = 3;
constexpr INDEX CollisionBox = 2;
// The sniper's body shows its scope folded out; the chainsaw's blade carries the teeth.
constexpr INDEX SniperBodyAnim = 1;
// Must equal the blade's position in the chainsaw row, where the body has 0 and the blade 1.
constexpr INDEX ChainsawBladePosition = 1;
// Counted on the blade's own model, not on the item model, so it does not clash with the body at
// position 0.
constexpr INDEX ChainsawTeethPosition = 0;
// All weapons share one flare place and size, whatever their own stretch.
const FLOAT3D FlarePosition(0.0f, 0.6f, 0.0f);
const FLOAT3D FlareStretch(3.0f, 3.0f, 0.3f);
constexpr FLOAT SparklesSize = 1.5f;
constexpr FLOAT SparklesHeight = 1.5f;
constexpr INDEX Sparkles = 12;
// The weapon items' ammunition: the weapon's own default amount.
constexpr INDEX DefaultAmmo = -1;

} // namespace

CWeaponItem::CWeaponItem() = default;
CWeaponItem::~CWeaponItem() = default;

// The obsolete kind starts as the laser, so it precaches the laser.
void CWeaponItem::Precache() {
  // One pick-up sound serves all weapon types.
  GetClass()->PrecacheSound(SOUND_PICK);
  // Goes through the weapon's bit to load what the weapon itself needs, beyond the item's look.
  // The type is mapped here without being changed, so the result is right even if this runs before
  // Main has replaced the obsolete type.
  PrecacheWeaponsByBits(WeaponBitsOfItem(m_EwitType == WIT_OBSOLETE ? WIT_LASER : m_EwitType));
}

// A newly created item is a colt until its "Type" is set.
void CWeaponItem::SetDefaultProperties() {
  m_EwitType = WIT_COLT;
  CItem::SetDefaultProperties();
}

void CWeaponItem::RenderParticles() {
  // No sparkles unless the item is rendered as a model, the play mode is 0 or below and
  // ShowItemParticles agrees.
  if (GetRenderType() != RT_MODEL || GetSP()->sp_iPlayMode > 0 || !ShowItemParticles()) return;
  // The same orbits for all weapons; unlike the power-ups, they do not depend on the type.
  Particles_Atomic(this, SparklesSize, SparklesHeight, PT_STAR07, Sparkles);
}

// Reports one item with a value of 1 and no score. The name is the description that SetupKind
// copies from the table, so it is the weapon's name once Main has run.
BOOL CWeaponItem::FillEntityStatistics(CEntityStat *pes) {
  pes->es_strName = m_strDescription;
  pes->es_ctCount = 1;
  pes->es_ctAmmount = 1;
  pes->es_fValue = 1.0f;
  pes->es_iScore = 0;
  return TRUE;
}

// Assembles the item from its table row in a fixed order: wait and description, base model, parts,
// additions for the sniper and the chainsaw, stretch, and last the flare. Main must have called
// InitializeItem and SetHolder before.
void CWeaponItem::SetupKind() {
  if (const CWeaponKind *pwk = KindOf(m_EwitType)) {
    SetRespawnWait(pwk->wk_fRespawnWait);
    m_strDescription = pwk->wk_strDescription;
    // The base model has to be there before the loop, which hangs the parts on it.
    AddItem(pwk->wk_idModel, pwk->wk_idTexture, 0, 0, 0);
    // Runs over the entries in use, not over MaxParts: the sniper has 1 of 6, so the five zeroed
    // entries behind it are left alone.
    for (INDEX i = 0; i < pwk->wk_ctParts; i++) {
      const CWeaponPart &wp = pwk->wk_awpParts[i];
      AddItemAttachment(wp.wp_iPosition, wp.wp_idModel, wp.wp_idTexture, wp.wp_idReflection, wp.wp_idSpecular,
                        0);
    }
    // Position 0 is where the sniper row puts the body, which must already be attached for the
    // animation to apply to it.
    if (m_EwitType == WIT_SNIPER) SetItemAttachmentAnim(0, SniperBodyAnim);
    // The table can describe just those parts that hang on the item model. The teeth hang on the
    // blade, one level deeper, so they are added here, after the loop has attached the blade.
    if (m_EwitType == WIT_CHAINSAW) {
      CModelObject *pmoItem = ItemModel();
      CAttachmentModelObject *pamoBlade =
          pmoItem != nullptr ? pmoItem->GetAttachmentModel(ChainsawBladePosition) : nullptr;
      // If the item has no model or the blade is not attached, the teeth are left out and the rest
      // of the item is still built.
      if (pamoBlade != nullptr) {
        // The three zeros leave the teeth without reflection, specular and bump textures.
        AddAttachmentToModel(this, pamoBlade->amo_moModelObject, ChainsawTeethPosition, MODEL_CHAINSAW_TEETH,
                             TEXTURE_CHAINSAW_TEETH, 0, 0, 0);
      }
    }
    StretchItem(FLOAT3D(pwk->wk_fStretch, pwk->wk_fStretch, pwk->wk_fStretch));
  }
  // Stands outside the test above, so a type without a row still gets its flare, though no model,
  // description or wait from here.
  AddFlare(MODEL_FLARE, TEXTURE_FLARE, FlarePosition, FlareStretch);
}

BOOL CWeaponItem::Main(const CEntityEvent &) {
  // Must come before SetupKind, because the table has no row for the obsolete type. The property
  // itself is overwritten, so ItemCollected later offers a laser too.
  if (m_EwitType == WIT_OBSOLETE) m_EwitType = WIT_LASER;
  InitializeItem();
  SetHolder(HolderAnim, CollisionBox);
  SetupKind();
  // m_bDropped separates a weapon left behind in play from one placed in the level. SetupKind has
  // run in both cases, so the dropped path starts with its respawn wait already set.
  if (m_bDropped) {
    // Goes to DroppedWeapon, which passes straight on to the state that starts the time limit.
    Jump(StateMain, StateDroppedWeapon, FALSE, EVoid());
  } else {
    // A placed weapon has no time limit and stays in the base class's loop.
    Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  }
  return TRUE;
}

// Every player accepts a weapon item; a placed one stays for the others in a weapons-stay session.
BOOL CWeaponItem::ItemCollected(const CEntityEvent &ee) {
  // The event has to be an EPass; the cast does not check it.
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  EWeaponItem eWeapon;
  // Carries the item's type, not a slot or bit of the player's weapons; the receiver has to
  // translate it.
  eWeapon.iWeapon = m_EwitType;
  eWeapon.iAmmo = DefaultAmmo;
  // Lets the receiver tell a dropped weapon from a placed one.
  eWeapon.bDropped = m_bDropped;
  // All three must hold for the item to stay. In a session where weapons remain, a placed plain
  // item stays, but a dropped one still goes with the player who takes it; otherwise one drop
  // could arm everybody.
  const BOOL bStays = GetSP()->sp_bWeaponItemsRemain && !m_bDropped && IsPlain();
  // The pick-up sound plays at volume 1.0, half that of the power-ups.
  return OfferItem(StateItemCollected, penPasser, eWeapon, bStays, "PU_Weapon", SOUND_PICK, 1.0f);
}

// A mere entry point: it does no work of its own and moves on to the waiting state, whose EBegin
// does the setting up.
BOOL CWeaponItem::DroppedWeapon(const CEntityEvent &) {
  Jump(StateDroppedWeapon, StateDroppedWeapon_01, FALSE, EBegin());
  return TRUE;
}

// The item waits as a placed one does, under a reminder that ends it after its respawn wait.
BOOL CWeaponItem::H0x03220002_DroppedWeapon_01(const CEntityEvent &ee) {
  // Receives events while the item loop runs as a called state above it. Pick-ups are left to that
  // loop; this state adds the time limit.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The reminder has to be started before the call, so that the time is already running while
    // the item lies waiting to be taken.
    SpawnReminder(this, m_fRespawnTime, 0);
    // Call and not Jump: this state stays beneath the loop and can still receive the reminder.
    // After a Jump the EReminder case would no longer be reached.
    Call(StateDroppedWeapon_01, CItem::StateItemLoop, FALSE, EVoid());
    return TRUE;
  // The reminder's value is not looked at, so whichever EReminder arrives here ends the wait.
  case EVENTCODE_EReminder:
    // The item is not destroyed here. It sends itself an EEnd, which this state does not handle
    // and leaves to the item loop above it.
    SendEvent(EEnd());
    return TRUE;
  default:
    return FALSE;
  }
}
