#pragma once
// The events and enumerations every part of the library understands. They belong to the empty class CGlobal
// (class id 0), so their codes are 0 to 25.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

// Global states, in table order.
// clang-format off
#define CGlobal_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

// Owns the global events and enumerations; the library never creates one.
class VARDEX_API CGlobal : public CEntity {
public:
  ~CGlobal() override;
  void SetDefaultProperties() override;

  VX_STATE_MEMBERS(CGlobal_STATES);
};
VX_DECLARE_CLASS_RECORD(CGlobal);

// Set, clear or leave a flag.
enum BoolEType : INDEX {
  BET_TRUE = 0,
  BET_FALSE = 1,
  BET_IGNORE = 2,
};
VX_DECLARE_ENUM(BoolEType);

// The event a designer chooses for a target to receive.
enum EventEType : INDEX {
  EET_START = 0,
  EET_STOP = 1,
  EET_TRIGGER = 2,
  EET_IGNORE = 3,
  EET_ACTIVATE = 4,
  EET_DEACTIVATE = 5,
  EET_ENVIRONMENTSTART = 6,
  EET_ENVIRONMENTSTOP = 7,
  EET_STARTATTACK = 8,
  EET_STOPATTACK = 9,
  EET_STOPBLINDNESS = 10,
  EET_STOPDEAFNESS = 11,
  EET_TELEPORTMOVINGBRUSH = 12,
};
VX_DECLARE_ENUM(EventEType);

// What a body is made of. 0 is deliberately not a body kind: a cleared value names none.
enum EntityInfoBodyType : INDEX {
  EIBT_FLESH = 1,
  EIBT_WATER = 2,
  EIBT_ROCK = 3,
  EIBT_FIRE = 4,
  EIBT_AIR = 5,
  EIBT_BONES = 6,
  EIBT_WOOD = 7,
  EIBT_METAL = 8,
  EIBT_ROBOT = 9,
  EIBT_ICE = 10,
};
VX_DECLARE_ENUM(EntityInfoBodyType);

// The notice sound a centre message arrives with.
enum MessageSound : INDEX {
  MSS_NONE = 0,
  MSS_INFO = 1,
};
VX_DECLARE_ENUM(MessageSound);

// A shared particle texture for item and holder particles; there is no texture 0.
enum ParticleTexture : INDEX {
  PT_STAR01 = 1,
  PT_STAR02 = 2,
  PT_STAR03 = 3,
  PT_STAR04 = 4,
  PT_STAR05 = 5,
  PT_STAR06 = 6,
  PT_STAR07 = 7,
  PT_STAR08 = 8,
  PT_BOUBBLE01 = 9,
  PT_BOUBBLE02 = 10,
  PT_WATER01 = 11,
  PT_WATER02 = 12,
  PT_SANDFLOW = 13,
  PT_WATERFLOW = 14,
  PT_LAVAFLOW = 15,
};
VX_DECLARE_ENUM(ParticleTexture);

// What made a noise; the hearers only take its owner as a possible target.
enum SoundType : INDEX {
  SOUND_NONE = 0,
  SOUND_SAWENEMY = 1,
  SOUND_WOUNDED = 2,
  SOUND_PROJECTILEHIT = 3,
  SOUND_PLAYERNOISE = 4,
};
VX_DECLARE_ENUM(SoundType);

// What a bullet hit, for its impact effects.
enum BulletHitType : INDEX {
  BHT_NONE = 0,
  BHT_FLESH = 1,
  BHT_STONE = 2,
  BHT_SAND = 3,
  BHT_WATER = 4,
  BHT_UNDERWATER = 5,
  BHT_FLESHGREEN = 6,
  BHT_REDSAND = 7,
  BHT_GRASS = 8,
  BHT_WOOD = 9,
  BHT_SNOW = 10,
};
VX_DECLARE_ENUM(BulletHitType);

// The colour and texture set of a bullet or melee hit spray.
enum EffectParticlesType : INDEX {
  EPAT_NONE = 0,
  EPAT_STONE = 1,
  EPAT_SAND = 2,
  EPAT_WATER = 3,
  EPAT_UNDERWATER = 4,
  EPAT_REDSAND = 5,
  EPAT_GRASS = 6,
  EPAT_WOOD = 7,
  EPAT_SNOW = 8,
};
VX_DECLARE_ENUM(EffectParticlesType);

// The material of a gore or material spray.
enum SprayParticlesType : INDEX {
  SPT_NONE = 0,
  SPT_BLOOD = 1,
  SPT_BONES = 2,
  SPT_FEATHER = 3,
  SPT_STONES = 4,
  SPT_WOOD = 5,
  SPT_SLIME = 6,
  SPT_LAVASTONES = 7,
  SPT_ELECTRICITYSPARKS = 8,
  SPT_BEASTPROJECTILESPRAY = 9,
  SPT_SMALLLAVASTONES = 10,
  SPT_AIR = 11,
  SPT_ELECTRICITYNOBLOOD = 12,
  SPT_PLASMA = 13,
  SPT_GOO = 14,
  SPT_TREE01 = 15,
  SPT_COLOREDSTONE = 16,
};
VX_DECLARE_ENUM(SprayParticlesType);

// Bit numbers of a weapon set: bit w-1 stands for weapon w. Bits 14 to 31 are unnamed.
enum WeaponBits : INDEX {
  WB_KNIFE = 0,
  WB_COLT = 1,
  WB_DOUBLECOLT = 2,
  WB_SINGLESHOTGUN = 3,
  WB_DOUBLESHOTGUN = 4,
  WB_TOMMYGUN = 5,
  WB_MINIGUN = 6,
  WB_ROCKETLAUNCHER = 7,
  WB_GRENADELAUNCHER = 8,
  WB_CHAINSAW = 9,
  WB_FLAMER = 10,
  WB_LASER = 11,
  WB_SNIPER = 12,
  WB_IRONCANNON = 13,
};
VX_DECLARE_ENUM(WeaponBits);
// The bit of a weapon set that stands for the weapon.
constexpr ULONG WeaponBit(WeaponBits wb) {
  return 1UL << wb;
}

// The upper sixteen bits of the engine's classification bit set; the lower ones are the engine's own.
enum ClasificationBits : INDEX {
  CB_16 = 16,
  CB_17 = 17,
  CB_18 = 18,
  CB_19 = 19,
  CB_20 = 20,
  CB_21 = 21,
  CB_22 = 22,
  CB_23 = 23,
  CB_24 = 24,
  CB_25 = 25,
  CB_26 = 26,
  CB_27 = 27,
  CB_28 = 28,
  CB_29 = 29,
  CB_30 = 30,
  CB_31 = 31,
};
VX_DECLARE_ENUM(ClasificationBits);

// The sixteen bits of the engine's visibility bit set.
enum VisibilityBits : INDEX {
  VB_00 = 0,
  VB_01 = 1,
  VB_02 = 2,
  VB_03 = 3,
  VB_04 = 4,
  VB_05 = 5,
  VB_06 = 6,
  VB_07 = 7,
  VB_08 = 8,
  VB_09 = 9,
  VB_10 = 10,
  VB_11 = 11,
  VB_12 = 12,
  VB_13 = 13,
  VB_14 = 14,
  VB_15 = 15,
};
VX_DECLARE_ENUM(VisibilityBits);

#define EVENTCODE_EStop 0x00000000
#define EVENTCODE_EStart 0x00000001
#define EVENTCODE_EActivate 0x00000002
#define EVENTCODE_EDeactivate 0x00000003
#define EVENTCODE_EEnvironmentStart 0x00000004
#define EVENTCODE_EEnvironmentStop 0x00000005
#define EVENTCODE_EEnd 0x00000006
#define EVENTCODE_ETrigger 0x00000007
#define EVENTCODE_ETeleportMovingBrush 0x00000008
#define EVENTCODE_EReminder 0x00000009
#define EVENTCODE_EStartAttack 0x0000000A
#define EVENTCODE_EStopAttack 0x0000000B
#define EVENTCODE_EStopBlindness 0x0000000C
#define EVENTCODE_EStopDeafness 0x0000000D
#define EVENTCODE_EReceiveScore 0x0000000E
#define EVENTCODE_EKilledEnemy 0x0000000F
#define EVENTCODE_ESecretFound 0x00000010
#define EVENTCODE_ESound 0x00000011
#define EVENTCODE_EScroll 0x00000012
#define EVENTCODE_ETextFX 0x00000013
#define EVENTCODE_EHudPicFX 0x00000014
#define EVENTCODE_ECredits 0x00000015
#define EVENTCODE_ECenterMessage 0x00000016
#define EVENTCODE_EComputerMessage 0x00000017
#define EVENTCODE_EVoiceMessage 0x00000018
#define EVENTCODE_EHitBySpaceShipBeam 0x00000019

class VARDEX_API EStop : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStop);
};
VX_DECLARE_EVENT_HELPERS(EStop);

class VARDEX_API EStart : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStart);
  CEntityPointer penCauser;
};
VX_DECLARE_EVENT_HELPERS(EStart);

class VARDEX_API EActivate : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EActivate);
};
VX_DECLARE_EVENT_HELPERS(EActivate);

class VARDEX_API EDeactivate : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EDeactivate);
};
VX_DECLARE_EVENT_HELPERS(EDeactivate);

class VARDEX_API EEnvironmentStart : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EEnvironmentStart);
};
VX_DECLARE_EVENT_HELPERS(EEnvironmentStart);

class VARDEX_API EEnvironmentStop : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EEnvironmentStop);
};
VX_DECLARE_EVENT_HELPERS(EEnvironmentStop);

// An end notice; also the result with which called procedures return.
class VARDEX_API EEnd : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EEnd);
};
VX_DECLARE_EVENT_HELPERS(EEnd);

class VARDEX_API ETrigger : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ETrigger);
  CEntityPointer penCauser;
};
VX_DECLARE_EVENT_HELPERS(ETrigger);

// Sends a moving brush straight to its target marker.
class VARDEX_API ETeleportMovingBrush : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ETeleportMovingBrush);
};
VX_DECLARE_EVENT_HELPERS(ETeleportMovingBrush);

// The value a reminder sends back to its owner.
class VARDEX_API EReminder : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EReminder);
  INDEX iValue = 0;
};
VX_DECLARE_EVENT_HELPERS(EReminder);

class VARDEX_API EStartAttack : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStartAttack);
};
VX_DECLARE_EVENT_HELPERS(EStartAttack);

class VARDEX_API EStopAttack : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStopAttack);
};
VX_DECLARE_EVENT_HELPERS(EStopAttack);

class VARDEX_API EStopBlindness : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStopBlindness);
};
VX_DECLARE_EVENT_HELPERS(EStopBlindness);

class VARDEX_API EStopDeafness : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStopDeafness);
};
VX_DECLARE_EVENT_HELPERS(EStopDeafness);

class VARDEX_API EReceiveScore : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EReceiveScore);
  INDEX iPoints = 0;
};
VX_DECLARE_EVENT_HELPERS(EReceiveScore);

class VARDEX_API EKilledEnemy : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EKilledEnemy);
};
VX_DECLARE_EVENT_HELPERS(EKilledEnemy);

class VARDEX_API ESecretFound : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESecretFound);
};
VX_DECLARE_EVENT_HELPERS(ESecretFound);

// A noise that enemies in range hear; the owner is the entity that made it.
class VARDEX_API ESound : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESound);
  SoundType stSound = SOUND_NONE;
  CEntityPointer penOwner;
};
VX_DECLARE_EVENT_HELPERS(ESound);

// The four screen-holder events: the holder starts (1) or stops (0) showing its layer.
class VARDEX_API EScroll : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EScroll);
  BOOL bStart = FALSE;
  CEntityPointer penHolder;
};
VX_DECLARE_EVENT_HELPERS(EScroll);

class VARDEX_API ETextFX : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ETextFX);
  BOOL bStart = FALSE;
  CEntityPointer penHolder;
};
VX_DECLARE_EVENT_HELPERS(ETextFX);

class VARDEX_API EHudPicFX : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EHudPicFX);
  BOOL bStart = FALSE;
  CEntityPointer penHolder;
};
VX_DECLARE_EVENT_HELPERS(EHudPicFX);

class VARDEX_API ECredits : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ECredits);
  BOOL bStart = FALSE;
  CEntityPointer penHolder;
};
VX_DECLARE_EVENT_HELPERS(ECredits);

// A text for the centre of the player's screen, shown for tmLength seconds.
class VARDEX_API ECenterMessage : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ECenterMessage);
  CTString strMessage;
  TIME tmLength = 0.0f;
  MessageSound msSound = MSS_NONE;
};
VX_DECLARE_EVENT_HELPERS(ECenterMessage);

class VARDEX_API EComputerMessage : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EComputerMessage);
  CTFileName fnmMessage;
};
VX_DECLARE_EVENT_HELPERS(EComputerMessage);

class VARDEX_API EVoiceMessage : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EVoiceMessage);
  CTFileName fnmMessage;
};
VX_DECLARE_EVENT_HELPERS(EVoiceMessage);

class VARDEX_API EHitBySpaceShipBeam : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EHitBySpaceShipBeam);
};
VX_DECLARE_EVENT_HELPERS(EHitBySpaceShipBeam);
