/*
 * Gives the global class its record, ties each shared event to its code and gives the shared
 * enumerations their tables of values and names. An enumeration takes two steps here, a table of
 * rows and then a definition under the same type name. The numbers are fixed in the header, and
 * the rows refer to them by enumerator, except for the unnamed weapon bits. The class adds no data
 * to its base, and its one state ignores what it receives.
 */
#include "common/Global.h"

VX_NO_PROPERTIES(CGlobal);
VX_NO_COMPONENTS(CGlobal);
VX_STATE_TABLE(CGlobal);
VX_CLASS_RECORD_PLAIN(CGlobal, 0, 0, CEntity_DLLClass, "", "", 0);

// Rows follow the codes, counting from 0: EReminder stands tenth and has code 9,
// EHitBySpaceShipBeam stands last and has code 25. An event added here also needs its EVENTCODE_
// macro and its class in the header.
VX_DEFINE_EVENT(EStop, EVENTCODE_EStop)
VX_DEFINE_EVENT(EStart, EVENTCODE_EStart)
VX_DEFINE_EVENT(EActivate, EVENTCODE_EActivate)
VX_DEFINE_EVENT(EDeactivate, EVENTCODE_EDeactivate)
VX_DEFINE_EVENT(EEnvironmentStart, EVENTCODE_EEnvironmentStart)
VX_DEFINE_EVENT(EEnvironmentStop, EVENTCODE_EEnvironmentStop)
VX_DEFINE_EVENT(EEnd, EVENTCODE_EEnd)
VX_DEFINE_EVENT(ETrigger, EVENTCODE_ETrigger)
VX_DEFINE_EVENT(ETeleportMovingBrush, EVENTCODE_ETeleportMovingBrush)
VX_DEFINE_EVENT(EReminder, EVENTCODE_EReminder)
VX_DEFINE_EVENT(EStartAttack, EVENTCODE_EStartAttack)
VX_DEFINE_EVENT(EStopAttack, EVENTCODE_EStopAttack)
VX_DEFINE_EVENT(EStopBlindness, EVENTCODE_EStopBlindness)
VX_DEFINE_EVENT(EStopDeafness, EVENTCODE_EStopDeafness)
VX_DEFINE_EVENT(EReceiveScore, EVENTCODE_EReceiveScore)
VX_DEFINE_EVENT(EKilledEnemy, EVENTCODE_EKilledEnemy)
VX_DEFINE_EVENT(ESecretFound, EVENTCODE_ESecretFound)
VX_DEFINE_EVENT(ESound, EVENTCODE_ESound)
VX_DEFINE_EVENT(EScroll, EVENTCODE_EScroll)
VX_DEFINE_EVENT(ETextFX, EVENTCODE_ETextFX)
VX_DEFINE_EVENT(EHudPicFX, EVENTCODE_EHudPicFX)
VX_DEFINE_EVENT(ECredits, EVENTCODE_ECredits)
VX_DEFINE_EVENT(ECenterMessage, EVENTCODE_ECenterMessage)
VX_DEFINE_EVENT(EComputerMessage, EVENTCODE_EComputerMessage)
VX_DEFINE_EVENT(EVoiceMessage, EVENTCODE_EVoiceMessage)
VX_DEFINE_EVENT(EHitBySpaceShipBeam, EVENTCODE_EHitBySpaceShipBeam)

// One value per row, as the editor lists them.
// clang-format off
VX_ENUM_VALUES(BoolEType){
    {BET_TRUE, "True"},
    {BET_FALSE, "False"},
    {BET_IGNORE, "Ignore"},
};
// BET_TRUE is 0 and BET_FALSE is 1, the reverse of C++ truth values, so a BoolEType must be
// compared with its enumerators and not tested as a condition.
VX_DEFINE_ENUM(BoolEType);

// These values are not event codes: EET_START is 0 while EVENTCODE_EStart is 1, and EET_STOP is 1
// while EVENTCODE_EStop is 0. A choice has to be translated by name into an event, and EET_IGNORE
// stands for sending none.
VX_ENUM_VALUES(EventEType){
    {EET_START, "Start event"},
    {EET_STOP, "Stop event"},
    {EET_TRIGGER, "Trigger event"},
    {EET_IGNORE, "Don't send event"},
    {EET_ACTIVATE, "Activate event"},
    {EET_DEACTIVATE, "Deactivate event"},
    {EET_ENVIRONMENTSTART, "Start environment event"},
    {EET_ENVIRONMENTSTOP, "Stop environment event"},
    {EET_STARTATTACK, "OBSOLETE! - Start attack event"},
    {EET_STOPATTACK, "OBSOLETE! - Stop attack event"},
    {EET_STOPBLINDNESS, "Stop blindness event"},
    {EET_STOPDEAFNESS, "Stop deafness event"},
    {EET_TELEPORTMOVINGBRUSH, "Teleport moving brush"},
};
VX_DEFINE_ENUM(EventEType);

// The trailing blanks are part of the names the editor lists and the world files use.
VX_ENUM_VALUES(EntityInfoBodyType){
    {EIBT_FLESH, "Flesh"},
    {EIBT_WATER, "Water"},
    {EIBT_ROCK, "Rock "},
    {EIBT_FIRE, "Fire "},
    {EIBT_AIR, "Air  "},
    {EIBT_BONES, "Bones"},
    {EIBT_WOOD, "Wood "},
    {EIBT_METAL, "Metal"},
    {EIBT_ROBOT, "Robot"},
    {EIBT_ICE, "Ice"},
};
VX_DEFINE_ENUM(EntityInfoBodyType);

VX_ENUM_VALUES(MessageSound){
    {MSS_NONE, "None"},
    {MSS_INFO, "Info"},
};
VX_DEFINE_ENUM(MessageSound);

// Values run from 1, so a star's value matches the number in its name, but the later ones do not:
// Boubble01 is 9 and Water01 is 11.
VX_ENUM_VALUES(ParticleTexture){
    {PT_STAR01, "Star01"},
    {PT_STAR02, "Star02"},
    {PT_STAR03, "Star03"},
    {PT_STAR04, "Star04"},
    {PT_STAR05, "Star05"},
    {PT_STAR06, "Star06"},
    {PT_STAR07, "Star07"},
    {PT_STAR08, "Star08"},
    {PT_BOUBBLE01, "Boubble01"},
    {PT_BOUBBLE02, "Boubble02"},
    {PT_WATER01, "Water01"},
    {PT_WATER02, "Water02"},
    {PT_SANDFLOW, "Sand flow"},
    {PT_WATERFLOW, "Water flow"},
    {PT_LAVAFLOW, "Lava flow"},
};
VX_DEFINE_ENUM(ParticleTexture);

VX_ENUM_VALUES(SoundType){
    {SOUND_NONE, ""},
    {SOUND_SAWENEMY, ""},
    {SOUND_WOUNDED, ""},
    {SOUND_PROJECTILEHIT, ""},
    {SOUND_PLAYERNOISE, ""},
};
VX_DEFINE_ENUM(SoundType);

VX_ENUM_VALUES(BulletHitType){
    {BHT_NONE, ""},
    {BHT_FLESH, ""},
    {BHT_STONE, ""},
    {BHT_SAND, ""},
    {BHT_WATER, ""},
    {BHT_UNDERWATER, ""},
    {BHT_FLESHGREEN, ""},
    {BHT_REDSAND, ""},
    {BHT_GRASS, ""},
    {BHT_WOOD, ""},
    {BHT_SNOW, ""},
};
VX_DEFINE_ENUM(BulletHitType);

// The surfaces this list shares with BulletHitType have other numbers there, because that list
// also counts two kinds of flesh: stone is 2 there and 1 here, wood 9 there and 7 here. Convert
// between them case by case, not with a cast.
VX_ENUM_VALUES(EffectParticlesType){
    {EPAT_NONE, ""},
    {EPAT_STONE, ""},
    {EPAT_SAND, ""},
    {EPAT_WATER, ""},
    {EPAT_UNDERWATER, ""},
    {EPAT_REDSAND, ""},
    {EPAT_GRASS, ""},
    {EPAT_WOOD, ""},
    {EPAT_SNOW, ""},
};
VX_DEFINE_ENUM(EffectParticlesType);

VX_ENUM_VALUES(SprayParticlesType){
    {SPT_NONE, "None"},
    {SPT_BLOOD, "Blood"},
    {SPT_BONES, "Bones"},
    {SPT_FEATHER, "Feather"},
    {SPT_STONES, "Stones"},
    {SPT_WOOD, "Wood"},
    {SPT_SLIME, "Slime"},
    {SPT_LAVASTONES, "Lava Stones"},
    {SPT_ELECTRICITYSPARKS, "Electricity sparks"},
    {SPT_BEASTPROJECTILESPRAY, "Beast projectile spray"},
    {SPT_SMALLLAVASTONES, "Small Lava Stones"},
    {SPT_AIR, "Air"},
    {SPT_ELECTRICITYNOBLOOD, "Electricity w/o blood"},
    {SPT_PLASMA, "Plasma"},
    {SPT_GOO, "Goo"},
    {SPT_TREE01, "Tree 01"},
    {SPT_COLOREDSTONE, "Colored stone"},
};
VX_DEFINE_ENUM(SprayParticlesType);

// Bits 14 to 31 carry no weapon; they keep their rows, unnamed.
VX_ENUM_VALUES(WeaponBits){
    {WB_KNIFE, "Knife"},
    {WB_COLT, "Colt"},
    {WB_DOUBLECOLT, "Double colt"},
    {WB_SINGLESHOTGUN, "Single shotgun"},
    {WB_DOUBLESHOTGUN, "Double shotgun"},
    {WB_TOMMYGUN, "Tommygun"},
    {WB_MINIGUN, "Minigun"},
    {WB_ROCKETLAUNCHER, "Rocket launcher"},
    {WB_GRENADELAUNCHER, "Grenade launcher"},
    {WB_CHAINSAW, "Chainsaw"},
    {WB_FLAMER, "Flamer"},
    {WB_LASER, "Laser"},
    {WB_SNIPER, "Sniper"},
    {WB_IRONCANNON, "Ironcannon"},
    {14, ""},
    {15, ""},
    {16, ""},
    {17, ""},
    {18, ""},
    {19, ""},
    {20, ""},
    {21, ""},
    {22, ""},
    {23, ""},
    {24, ""},
    {25, ""},
    {26, ""},
    {27, ""},
    {28, ""},
    {29, ""},
    {30, ""},
    {31, ""},
};
// Each value is a shift count, not a mask: WB_TOMMYGUN is 5, and WeaponBit turns it into 1 << 5,
// which is 32.
VX_DEFINE_ENUM(WeaponBits);

// Rows start at 16, which keeps the engine's own lower bits out of the list. These are bit numbers
// too: CB_16 means the mask 0x10000.
VX_ENUM_VALUES(ClasificationBits){
    {CB_16, "Bit 16"},
    {CB_17, "Bit 17"},
    {CB_18, "Bit 18"},
    {CB_19, "Bit 19"},
    {CB_20, "Bit 20"},
    {CB_21, "Bit 21"},
    {CB_22, "Bit 22"},
    {CB_23, "Bit 23"},
    {CB_24, "Bit 24"},
    {CB_25, "Bit 25"},
    {CB_26, "Bit 26"},
    {CB_27, "Bit 27"},
    {CB_28, "Bit 28"},
    {CB_29, "Bit 29"},
    {CB_30, "Bit 30"},
    {CB_31, "Bit 31"},
};
VX_DEFINE_ENUM(ClasificationBits);

VX_ENUM_VALUES(VisibilityBits){
    {VB_00, "Bit 00"},
    {VB_01, "Bit 01"},
    {VB_02, "Bit 02"},
    {VB_03, "Bit 03"},
    {VB_04, "Bit 04"},
    {VB_05, "Bit 05"},
    {VB_06, "Bit 06"},
    {VB_07, "Bit 07"},
    {VB_08, "Bit 08"},
    {VB_09, "Bit 09"},
    {VB_10, "Bit 10"},
    {VB_11, "Bit 11"},
    {VB_12, "Bit 12"},
    {VB_13, "Bit 13"},
    {VB_14, "Bit 14"},
    {VB_15, "Bit 15"},
};
VX_DEFINE_ENUM(VisibilityBits);
// clang-format on

CGlobal::~CGlobal() = default;

void CGlobal::SetDefaultProperties() {
  // The class declares no properties, so the base's defaults are all there is to set.
  CEntity::SetDefaultProperties();
}

// Takes every event and does nothing with it.
BOOL CGlobal::Main(const CEntityEvent &) {
  return TRUE;
}
