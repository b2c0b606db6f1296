/*
 * Gives the player's weapons entity its data and its links to other entities. The tables tie
 * property ids to members and component ids to resource files, and the class record joins their
 * counts to the base class and the class name. SetDefaultProperties then gives each listed
 * property its starting value. The rest works on three of those properties: GetPlayer and
 * GetAnimator start from m_penPlayer, the prediction pair is kept in m_penPrediction, and
 * AddDependentsToPrediction follows m_penPlayer and m_penFlame. A pointer may be null at any time,
 * so the code here tests before it dereferences.
 */
#include "weapons/PlayerWeapons.h"

#include "player/Player.h"
#include "weapons/WeaponPartComponents.h"

// Rows stand as the class has always listed them; ids are not sorted.
VX_PROPERTIES(CPlayerWeapons){
    // A row gives the value type, the enumeration's descriptor or null, the id and the member. The
    // type must suit the member's declaration: TIME and ANGLE members such as m_tmAimStarted and
    // m_aMinigunSpeed are listed as EPT_FLOAT. Ids are kept in saved games, so an existing one
    // must keep its number and its meaning, and a new row needs an id that no other row has.
    // m_penBullet and m_plBullet have no row because they last only for a shot.
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19201, m_penPlayer, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19202, m_bFireWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19203, m_bHasAmmo, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WeaponType_enum, 0x19204, m_iCurrentWeapon, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WeaponType_enum, 0x19205, m_iWantedWeapon, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WeaponType_enum, 0x19206, m_iPreviousWeapon, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1920B, m_iAvailableWeapons, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1920C, m_bChangeWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1920D, m_bReloadWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1920E, m_bMirrorFire, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1920F, m_iAnim, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19210, m_fAnimWaitTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19211, m_tmRangeSoundSpawned, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19217, m_bSpareFlag, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19218, m_fSniperFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1921C, m_fSniperLastFOV, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x19212, m_strTargetText, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19213, m_tmAimStarted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19214, m_tmShowNameUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19215, m_tmSnoopingStarted, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19216, m_penSnooped, "", 0, 0),
    VX_PROPERTY(EPT_MODELOBJECT, nullptr, 0x19219, m_moWeapon, "", 0, 0),
    VX_PROPERTY(EPT_MODELOBJECT, nullptr, 0x1921A, m_moWeaponSecond, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1921B, m_tmWeaponSelect, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1921E, m_penRayHit, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1921F, m_fRayHitDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19220, m_fTargetHealth, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19221, m_vRayHit, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19222, m_vRayHitLast, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19223, m_vBulletSource, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19224, m_vBulletTarget, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19228, m_iBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19229, m_iMaxBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922A, m_iShells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922B, m_iMaxShells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922C, m_iRockets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922D, m_iMaxRockets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922E, m_iGrenades, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922F, m_iMaxGrenades, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19230, m_iNapalm, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19231, m_iMaxNapalm, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19232, m_iCells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19233, m_iMaxCells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19234, m_iCannonballs, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19235, m_iMaxCannonballs, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19236, m_iSniperBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19237, m_iMaxSniperBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192D2, m_iKnifeStance, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192D7, m_iColtBullets, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192DC, m_aMinigunRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192DD, m_aMinigunLastRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192DE, m_aMinigunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x192E6, m_vFarMark, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192E7, m_iBulletsOnFireStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192E9, m_fSniperMaxFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192EA, m_fSniperMinFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192EB, m_fSniperZoomStep, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x192EC, m_bSniping, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192ED, m_fSniperFirstZoomFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192EE, m_tmLastSniperFire, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x192F0, m_penFlame, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192F5, m_iLaserBarrel, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192FB, m_iFlare, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192FC, m_iSecondFlare, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19304, m_fChargePullOld, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19305, m_fChargePull, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19306, m_tmChargeStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1930E, m_tmFlamerStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1930F, m_tmFlamerStop, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19310, m_tmLastChainsawSpray, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x192FF, m_penPrediction, "", 0, 0),
};
// Maps the ids of the Component enumeration to resource files. Some weapon parts have no row
// written out here: MODEL_COLT_COCK, for example, is named only in the enumeration, and the
// VX_WEAPON_PART_ROWS macros stand where such rows belong. Keep each macro in its place, since the
// enumeration is declared in table order.
VX_COMPONENTS(CPlayerWeapons){
    // The first argument must match the kind of file: ECT_CLASS goes with .ecl, ECT_MODEL with
    // .mdl, ECT_TEXTURE with .tex and ECT_SOUND with .wav. Component ids may equal property ids,
    // as 0x19201 is both this class and m_penPlayer; the two tables are numbered apart.
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BULLET, "EFNMClasses\\Bullet.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PLAYER_WEAPONS_EFFECTS, "EFNMClasses\\PlayerWeaponsEffects.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PIPEBOMB, "EFNMClasses\\Pipebomb.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_SPIRIT_BEAM_RAY, "EFNMClasses\\SpiritBeamRay.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_CANNON_BALL, "EFNMClasses\\CannonBall.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_WEAPON_ITEM, "EFNMClasses\\WeaponItem.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HAND, "EFNMModels\\Weapons\\Hand.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_KNIFE_ITEM, "EFNMModels\\Weapons\\Knife\\KnifeItem.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_KNIFE_ITEM, "EFNMModels\\Weapons\\Knife\\KnifeItem.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_KNIFE, "EFNMModels\\Weapons\\Knife\\Knife.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_KNIFE_BACK, "EFNMModels\\Weapons\\Knife\\Sounds\\Back.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KNIFE_HIGH, "EFNMModels\\Weapons\\Knife\\Sounds\\High.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KNIFE_LONG, "EFNMModels\\Weapons\\Knife\\Sounds\\Long.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KNIFE_LOW, "EFNMModels\\Weapons\\Knife\\Sounds\\Low.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_COLT, "EFNMModels\\Weapons\\Colt\\Colt.mdl"),
    VX_WEAPON_PART_ROWS_COLT,
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_MAIN, "EFNMModels\\Weapons\\Colt\\ColtMain.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_COCK, "EFNMModels\\Weapons\\Colt\\ColtCock.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COLT_BULLETS, "EFNMModels\\Weapons\\Colt\\ColtBullets.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_COLT_FIRE, "EFNMModels\\Weapons\\Colt\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_COLT_RELOAD, "EFNMModels\\Weapons\\Colt\\Sounds\\Reload.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_SINGLE_SHOTGUN, "EFNMModels\\Weapons\\SingleShotgun\\SingleShotgun.mdl"),
    VX_WEAPON_PART_ROWS_SINGLE_SHOTGUN,
    VX_COMPONENT(ECT_SOUND, SOUND_SINGLE_SHOTGUN_FIRE,
                 "EFNMModels\\Weapons\\SingleShotgun\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN, "EFNMModels\\Weapons\\DoubleShotgun\\DoubleShotgun.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_HANDLE,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunhandle.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_BARRELS,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunbarrels.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_AMMO, "EFNMModels\\Weapons\\DoubleShotgun\\Ammo.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_SWITCH, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOUBLE_SHOTGUN_HAND_WITH_AMMO,
                 "EFNMModels\\Weapons\\DoubleShotgun\\HandWithAmmo.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_HANDLE,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_BARRELS,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_AMMO, "EFNMModels\\Weapons\\DoubleShotgun\\Ammo.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_SWITCH,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Switch.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_DOUBLE_SHOTGUN_FIRE,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DOUBLE_SHOTGUN_RELOAD,
                 "EFNMModels\\Weapons\\DoubleShotgun\\Sounds\\Reload.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_TOMMY_GUN, "EFNMModels\\Weapons\\TommyGun\\TommyGun.mdl"),
    VX_WEAPON_PART_ROWS_TOMMY_GUN,
    VX_COMPONENT(ECT_SOUND, SOUND_TOMMY_GUN_FIRE, "EFNMModels\\Weapons\\TommyGun\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_MINI_GUN, "EFNMModels\\Weapons\\MiniGun\\MiniGun.mdl"),
    VX_WEAPON_PART_ROWS_MINI_GUN,
    VX_COMPONENT(ECT_SOUND, SOUND_MINI_GUN_FIRE, "EFNMModels\\Weapons\\MiniGun\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MINI_GUN_ROTATE, "EFNMModels\\Weapons\\MiniGun\\Sounds\\Rotate.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MINI_GUN_ROTATE_UP, "EFNMModels\\Weapons\\MiniGun\\Sounds\\RotateUp.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MINI_GUN_ROTATE_DOWN,
                 "EFNMModels\\Weapons\\MiniGun\\Sounds\\RotateDown.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MINI_GUN_CLICK, "EFNMModels\\Weapons\\MiniGun\\Sounds\\Click.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER, "EFNMModels\\Weapons\\RocketLauncher\\RocketLauncher.mdl"),
    VX_WEAPON_PART_ROWS_ROCKET_LAUNCHER,
    VX_COMPONENT(ECT_SOUND, SOUND_ROCKET_LAUNCHER_FIRE,
                 "EFNMModels\\Weapons\\RocketLauncher\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADE_LAUNCHER,
                 "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeLauncher.mdl"),
    VX_WEAPON_PART_ROWS_GRENADE_LAUNCHER,
    VX_COMPONENT(ECT_SOUND, SOUND_GRENADE_LAUNCHER_FIRE,
                 "EFNMModels\\Weapons\\GrenadeLauncher\\Sounds\\_Fire.wav"),
    VX_WEAPON_PART_ROWS_SNIPER,
    VX_COMPONENT(ECT_SOUND, SOUND_SNIPER_FIRE, "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLAMER, "EFNMModelsZT\\Weapons\\Flamer\\Flamer.mdl"),
    VX_WEAPON_PART_ROWS_FLAMER,
    VX_COMPONENT(ECT_SOUND, SOUND_FLAMER_FIRE, "EFNMModelsZT\\Weapons\\Flamer\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FLAMER_START, "EFNMModelsZT\\Weapons\\Flamer\\Sounds\\Start.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FLAMER_STOP, "EFNMModelsZT\\Weapons\\Flamer\\Sounds\\Stop.wav"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAMER_FUEL_RESERVOIR,
                 "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER, "EFNMModels\\Weapons\\Laser\\Laser.mdl"),
    VX_WEAPON_PART_ROWS_LASER,
    VX_COMPONENT(ECT_SOUND, SOUND_LASER_FIRE, "EFNMModels\\Weapons\\Laser\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW, "EFNMModelsZT\\Weapons\\Chainsaw\\Chainsaw.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_BODY, "EFNMModelsZT\\Weapons\\Chainsaw\\Body.mdl"),
    VX_WEAPON_PART_ROWS_CHAINSAW,
    VX_COMPONENT(ECT_SOUND, SOUND_CHAINSAW_FIRE, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CHAINSAW_BEGIN_FIRE,
                 "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\BeginFire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CHAINSAW_END_FIRE, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\EndFire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CHAINSAW_BRING_UP, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\BringUp.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CHAINSAW_IDLE, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CHAINSAW_BRING_DOWN,
                 "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\BringDown.wav"),
    VX_WEAPON_PART_ROWS_CANNON,
    VX_COMPONENT(ECT_SOUND, SOUND_CANNON_FIRE, "EFNMModels\\Weapons\\Cannon\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CANNON_PREPARE, "EFNMModels\\Weapons\\Cannon\\Sounds\\Prepare.wav"),
    VX_WEAPON_PART_ROWS_REFLECTIONS,
    VX_WEAPON_PART_ROWS_SPECULARS,
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Effects\\Weapons\\Flare01\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Effects\\Weapons\\Flare01\\Flare.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_SILENCE, "EFNMSounds\\Misc\\Silence.wav"),
};
// The states themselves are listed in CPlayerWeapons_STATES in the header, with the id and
// successor of each, so a state is added or reordered there and not here.
VX_STATE_TABLE(CPlayerWeapons);
// The class-level set-up runs from the player's class hook, so the weapons' own hooks have no work.
VX_CLASS_RECORD_PLAIN(CPlayerWeapons, VX_PROPERTY_COUNT(CPlayerWeapons), VX_COMPONENT_COUNT(CPlayerWeapons),
                      CRationalEntity_DLLClass, "Player Weapons", "", 402);

// The event codes run from 0x01920000 to 0x01920006, and the state ids of the same class go on
// from 0x01920007. A further event therefore cannot simply take the next number, which already
// belongs to ChangeWeapon.
VX_DEFINE_EVENT(EWeaponsInit, EVENTCODE_EWeaponsInit)
VX_DEFINE_EVENT(ESelectWeapon, EVENTCODE_ESelectWeapon)
VX_DEFINE_EVENT(EBoringWeapon, EVENTCODE_EBoringWeapon)
VX_DEFINE_EVENT(EFireWeapon, EVENTCODE_EFireWeapon)
VX_DEFINE_EVENT(EReleaseWeapon, EVENTCODE_EReleaseWeapon)
VX_DEFINE_EVENT(EReloadWeapon, EVENTCODE_EReloadWeapon)
VX_DEFINE_EVENT(EWeaponChanged, EVENTCODE_EWeaponChanged)

// The editor shows these values by number.
// clang-format off
VX_ENUM_VALUES(WeaponType){
    {WEAPON_NONE, ""},
    {WEAPON_KNIFE, ""},
    {WEAPON_COLT, ""},
    {WEAPON_DOUBLECOLT, ""},
    {WEAPON_SINGLESHOTGUN, ""},
    {WEAPON_DOUBLESHOTGUN, ""},
    {WEAPON_TOMMYGUN, ""},
    {WEAPON_MINIGUN, ""},
    {WEAPON_ROCKETLAUNCHER, ""},
    {WEAPON_GRENADELAUNCHER, ""},
    {WEAPON_CHAINSAW, ""},
    {WEAPON_FLAMER, ""},
    {WEAPON_LASER, ""},
    {WEAPON_SNIPER, ""},
    {WEAPON_IRONCANNON, ""},
    {WEAPON_LAST, ""},
};
// clang-format on
VX_DEFINE_ENUM(WeaponType);

// Construction alone leaves the numbers at zero through the members' brace initialisers, so
// m_iCurrentWeapon is WEAPON_NONE and the ammunition maxima are 0. The entity is usable only after
// SetDefaultProperties has run.
CPlayerWeapons::CPlayerWeapons() = default;
CPlayerWeapons::~CPlayerWeapons() = default;

// Assigns every property of the table, in the table's order, and then lets the base class set its
// own. A property added to the table needs a line here too, or it keeps the zero from its
// declaration. m_penBullet and m_plBullet are not touched.
void CPlayerWeapons::SetDefaultProperties() {
  // Until an owner is stored, GetPlayer and GetAnimator both answer null, and callers have to cope
  // with that.
  m_penPlayer = nullptr;
  m_bFireWeapon = FALSE;
  m_bHasAmmo = FALSE;
  // Current, wanted and previous weapon start equal, so no change of weapon is pending. The knife
  // must also be in m_iAvailableWeapons, which is set just below.
  m_iCurrentWeapon = WEAPON_KNIFE;
  m_iWantedWeapon = WEAPON_KNIFE;
  m_iPreviousWeapon = WEAPON_KNIFE;
  // A set of bits, not a count: weapon w is bit w-1. The knife is weapon 1, so its bit is 1 << 0 =
  // 1. Adding the colt, weapon 2, would set 1 << 1 = 2 and make the value 3.
  m_iAvailableWeapons = 1;
  m_bChangeWeapon = FALSE;
  m_bReloadWeapon = FALSE;
  m_bMirrorFire = FALSE;
  m_iAnim = 0;
  m_fAnimWaitTime = 0.0f;
  m_tmRangeSoundSpawned = 0.0f;
  m_bSpareFlag = FALSE;
  // Both angles start at m_fSniperMaxFOV, the unzoomed view, so the present and the last field of
  // view agree. Change these together with that limit.
  m_fSniperFOV = 90.0f;
  m_fSniperLastFOV = 90.0f;
  m_strTargetText = "";
  // These three times start before zero instead of at it. At time 1 a start of 0 would look only 1
  // second old, while -99 gives 1 - (-99) = 100 seconds, so nothing seems to have just begun. The
  // name's display time has likewise already run out.
  m_tmAimStarted = -99.0f;
  m_tmShowNameUntil = -99.0f;
  m_tmSnoopingStarted = -99.0f;
  m_penSnooped = nullptr;
  // Neither model object has model data until a weapon's model is set up, so code that reads them
  // must allow for an empty one.
  m_moWeapon.SetData(nullptr);
  m_moWeaponSecond.SetData(nullptr);
  m_tmWeaponSelect = 0.0f;
  m_penRayHit = nullptr;
  // With no entity hit yet, the distance still holds a positive value, so it says nothing about a
  // hit by itself; m_penRayHit tells whether there is one.
  m_fRayHitDistance = 100.0f;
  m_fTargetHealth = 0.0f;
  m_vRayHit = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vRayHitLast = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vBulletSource = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vBulletTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  // Each kind of ammunition has a count and a maximum side by side. The counts start empty, and
  // the maxima are only starting values, since InitializeWeapons sets them again by the session's
  // factor. Code that raises a count must keep it within its own maximum.
  m_iBullets = 0;
  m_iMaxBullets = 500;
  m_iShells = 0;
  m_iMaxShells = 100;
  m_iRockets = 0;
  m_iMaxRockets = 50;
  m_iGrenades = 0;
  m_iMaxGrenades = 50;
  m_iNapalm = 0;
  m_iMaxNapalm = 500;
  m_iCells = 0;
  m_iMaxCells = 400;
  m_iCannonballs = 0;
  m_iMaxCannonballs = 30;
  m_iSniperBullets = 0;
  m_iMaxSniperBullets = 50;
  m_iKnifeStance = 1;
  // The colt's rounds are counted apart from the pools above: they start at 6 instead of 0, and no
  // maximum property stands beside them.
  m_iColtBullets = 6;
  // The barrels are drawn between the last two ticks' angles. Equal angles and no speed keep them
  // still in the first frames; a differing pair would show as a turn nobody asked for.
  m_aMinigunRotation = 0.0f;
  m_aMinigunLastRotation = 0.0f;
  m_aMinigunSpeed = 0.0f;
  // The value stands on each axis, so the point's distance from the origin is about 55,426 and not
  // 32,000.
  m_vFarMark = FLOAT3D(32000.0f, 32000.0f, 32000.0f);
  m_iBulletsOnFireStart = 0;
  // These are angles, not magnifications, so the maximum is the widest view and the minimum the
  // closest. The first zoom angle set below, 53.1, must stay between 14.2 and 90.
  m_fSniperMaxFOV = 90.0f;
  m_fSniperMinFOV = 14.2f;
  m_fSniperZoomStep = 2.0f;
  m_bSniping = FALSE;
  m_fSniperFirstZoomFOV = 53.1f;
  m_tmLastSniperFire = 0.0f;
  m_penFlame = nullptr;
  m_iLaserBarrel = 0;
  m_iFlare = 1;
  m_iSecondFlare = 1;
  // The old and the new pull start equal at zero, so the weapon is drawn at its resting place
  // until a charge moves it.
  m_fChargePullOld = 0.0f;
  m_fChargePull = 0.0f;
  m_tmChargeStart = 0.0f;
  // Both times lie far ahead of any ordinary session, with the start before the stop: a million
  // seconds is over 11 days. Zero would make the flame seem to have started and stopped already.
  m_tmFlamerStart = 1000000.0f;
  m_tmFlamerStop = 1000000000.0f;
  m_tmLastChainsawSpray = 0.0f;
  // Null means that no prediction partner is linked; SetPredictionPair stores one later.
  m_penPrediction = nullptr;
  // The base class runs last, so where it sets a property that is also set above, its value is the
  // one that stays. Without this call the inherited properties would miss their defaults.
  CRationalEntity::SetDefaultProperties();
}

// A world file or saved game can point m_penPlayer at any entity, so the class is checked.
CPlayer *CPlayerWeapons::GetPlayer() const {
  // This may be null, as it is after SetDefaultProperties, and the cast below has to deal with
  // that as well as with a wrong class.
  CEntity *pen = m_penPlayer.get();
  return VX_AS(CPlayer, pen);
}

// Goes through GetPlayer, so the class check there covers this method too. A null answer can mean
// that there is no player, that the owner is of another class, or that the player has no animator
// to give.
CPlayerAnimator *CPlayerWeapons::GetAnimator() const {
  const CPlayer *penPlayer = GetPlayer();
  return penPlayer != nullptr ? penPlayer->GetPlayerAnimator() : nullptr;
}

// Hands out the stored partner as a plain pointer, null when none is linked.
CEntity *CPlayerWeapons::GetPredictionPair() {
  return m_penPrediction.get();
}

// Replaces the earlier link without telling the earlier partner; passing null clears it. The link
// is a listed property, unlike the bullet pointer.
void CPlayerWeapons::SetPredictionPair(CEntity *penPair) {
  m_penPrediction = penPair;
}

// Brings the entities that the weapons act on into prediction along with them. The two pointers
// are tested separately, so a missing flame does not keep the player out, nor the other way round.
void CPlayerWeapons::AddDependentsToPrediction() {
  // Uses the stored pointer directly and not GetPlayer, because AddToPrediction is called on a
  // plain entity and needs no CPlayer.
  if (m_penPlayer != nullptr) m_penPlayer->AddToPrediction();
  // The flame pointer starts null and may well be unset when this runs, so the test is part of the
  // normal path and not just a guard against bad data.
  if (m_penFlame != nullptr) m_penFlame->AddToPrediction();
}
