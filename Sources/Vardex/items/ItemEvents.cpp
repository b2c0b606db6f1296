/*
 * Builds the support code for the three pick-up events and gives the weapon and ammunition kinds
 * readable labels. Each label table is followed by the definition of the enum of the same name,
 * and its rows tie a label to the enum's value.
 */
#include "items/ItemEvents.h"

VX_DEFINE_EVENT(EWeaponItem, EVENTCODE_EWeaponItem)
VX_DEFINE_EVENT(EAmmoItem, EVENTCODE_EAmmoItem)
VX_DEFINE_EVENT(EAmmoPackItem, EVENTCODE_EAmmoPackItem)

VX_ENUM_VALUES(WeaponItemType){
    {WIT_COLT, "Colt"},
    {WIT_SINGLESHOTGUN, "Single shotgun"},
    {WIT_DOUBLESHOTGUN, "Double shotgun"},
    {WIT_TOMMYGUN, "Tommygun"},
    {WIT_MINIGUN, "Minigun"},
    {WIT_ROCKETLAUNCHER, "Rocket launcher"},
    {WIT_GRENADELAUNCHER, "Grenade launcher"},
    {WIT_SNIPER, "Sniper"},
    {WIT_FLAMER, "Flamer"},
    {WIT_LASER, "Laser"},
    {WIT_CHAINSAW, "Chainsaw"},
    {WIT_CANNON, "Cannon"},
    {WIT_OBSOLETE, "obsolete"},
};
VX_DEFINE_ENUM(WeaponItemType);

// Retired kinds keep their rows, so a value of 6, 8 or 9 still has a label.
VX_ENUM_VALUES(AmmoItemType){
    {AIT_SHELLS, "Shells"},
    {AIT_BULLETS, "Bullets"},
    {AIT_ROCKETS, "Rockets"},
    {AIT_GRENADES, "Grenades"},
    {AIT_ELECTRICITY, "Electricity"},
    {AIT_NUKEBALL, "obsolete"},
    {AIT_IRONBALLS, "IronBalls"},
    {AIT_GRAVIXPACK, "GravixPack - don't use"},
    {AIT_BACKPACK, "BackPack - don't use"},
    {AIT_NAPALM, "Napalm"},
    {AIT_SNIPERBULLETS, "Sniper bullets"},
};
VX_DEFINE_ENUM(AmmoItemType);
