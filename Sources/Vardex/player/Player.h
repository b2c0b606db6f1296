#pragma once
// The player entity: one per human player in a world. This header holds its record's members, flag bits,
// events, enumerations and the plain records other player files fill.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "common/ShellRing.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/Sound/SoundObject.h>

#include <vector>

class CAnyProjection3D;
class CDrawPort;
class CPerspectiveProjection3D;
class CPlayerAnimator;
class CPlayerWeapons;

// Bits of m_ulPlayerFlags.
// The player has its weapons and animator and accepts actions.
#define PLF_INITIALISED 0x001UL
// The body stood still on the previous tick.
#define PLF_STANDINGTURN 0x002UL
// Upward input was released, so an upward translation may start a jump.
#define PLF_UPRELEASED 0x004UL
// The weapon shown on the body must be synchronised at the next model rendering.
#define PLF_RESYNCWEAPON 0x008UL
// An automatic action drives the body itself: movement processing is skipped.
#define PLF_AUTOMOVING 0x010UL
// An automatic action wants only the waiting screen rendered.
#define PLF_DUMMYVIEWONLY 0x020UL
#define PLF_LEVELCHANGE 0x040UL
// An action was applied since the last movement; a player without one counts as unconnected.
#define PLF_ACTIONAPPLIED 0x080UL
// No client drives the player.
#define PLF_UNCONNECTED 0x100UL
#define PLF_LEVELTIMETAKEN 0x200UL
#define PLF_SNIPERZOOMED 0x400UL
#define PLF_RESPAWNWHEREDIED 0x800UL

// A female voice's sound component is the male one plus this.
#define PLAYER_FEMALE_SOUND_OFFSET 100

#define EVENTCODE_ECameraStart 0x01910000
#define EVENTCODE_ECameraStop 0x01910001
#define EVENTCODE_ERebirth 0x01910002
#define EVENTCODE_EDisconnected 0x01910003
#define EVENTCODE_EAutoAction 0x01910004

// A camera takes over the player's view.
class VARDEX_API ECameraStart : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ECameraStart);
  CEntityPointer penCameraEntity;
};
VX_DECLARE_EVENT_HELPERS(ECameraStart);

// The camera gives the view back.
class VARDEX_API ECameraStop : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ECameraStop);
  CEntityPointer penCameraEntity;
};
VX_DECLARE_EVENT_HELPERS(ECameraStop);

// Respawn now.
class VARDEX_API ERebirth : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ERebirth);
};
VX_DECLARE_EVENT_HELPERS(ERebirth);

// The player's client left.
class VARDEX_API EDisconnected : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EDisconnected);
};
VX_DECLARE_EVENT_HELPERS(EDisconnected);

// Start the automatic actions at this marker.
class VARDEX_API EAutoAction : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EAutoAction);
  CEntityPointer penStartMarker;
};
VX_DECLARE_EVENT_HELPERS(EAutoAction);

// Movement posture.
enum PlayerState : INDEX {
  PlayerStateStand = 0,
  PlayerStateCrouch = 1,
  PlayerStateSwim = 2,
  PlayerStateDive = 3,
  PlayerStateFall = 4,
};
VX_DECLARE_ENUM(PlayerState);

// Whose eyes the player's view looks through.
enum PlayerViewType : INDEX {
  PVT_OWNEYES = 0,
  PVT_DEATHVIEW = 1,
  PVT_SCENECAMERA = 2,
  PVT_THIRDPERSON = 3,
};
VX_DECLARE_ENUM(PlayerViewType);

// Sparks of one melee hit.
struct BulletSprayLaunchData {
  INDEX bsl_iRandomSeed = 0;
  FLOAT3D bsl_vPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D bsl_vGravityDir = FLOAT3D(0.0f, 0.0f, 0.0f);
  EffectParticlesType bsl_eptKind = (EffectParticlesType)0;
  TIME bsl_tmStart = -100.0f;
  FLOAT3D bsl_vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
};

// Gore of one melee hit; the player's own view and other viewers see it at different positions.
struct GoreSprayLaunchData {
  FLOAT3D gsl_vOwnViewPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D gsl_vOtherViewPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D gsl_vGravityDir = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT gsl_fGravityA = 0.0f;
  SprayParticlesType gsl_sptKind = (SprayParticlesType)0;
  FLOATaabbox3D gsl_boxHit;
  FLOAT3D gsl_vSpillDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT gsl_fDamagePower = 0.0f;
  TIME gsl_tmStart = -100.0f;
  COLOR gsl_colBurn = 0;
};

// Score, kills, deaths, secrets and time of a level or a game; saved raw, so its layout is fixed.
struct PlayerStats {
  INDEX iScore = 0;
  INDEX iKills = 0;
  INDEX iDeaths = 0;
  INDEX iSecrets = 0;
  TIME tmTime = 0.0f;
};
static_assert(sizeof(PlayerStats) == 20);

// Kinds of computer message, by the folder the message's file lies in.
enum CompMsgKind : INDEX {
  CMK_INFORMATION = 0,
  CMK_BACKGROUND = 1,
  CMK_WEAPONS = 2,
  CMK_ENEMIES = 3,
  CMK_STATISTICS = 4,
};

// One computer message the player holds.
class VARDEX_API CCompMessageID {
public:
  INDEX cmi_iKind = CMK_INFORMATION;
  CTFileName cmi_fnmFile;
  BOOL cmi_bRead = FALSE;
  // Hash of the file name for quick comparison; never saved.
  ULONG cmi_ulHash = 0;

  void Clear();
  // A new unread message of the file, its kind taken from its folder.
  void NewMessage(const CTFileName &fnmMessage);
  // One entry of the saved message list: file name, kind, read flag.
  void Write_t(CTStream &strm) const;
  void Read_t(CTStream &strm);
};

// Player states, in table order.
// clang-format off
#define CPlayer_STATES(PROCEDURE, WAIT)                                            \
  PROCEDURE(WRITTEN, 0x01910005, -1, Wounded)                                      \
  PROCEDURE(WRITTEN, 0x01910006, -1, WorldChange)                                  \
  PROCEDURE(WRITTEN, 0x01910007, -1, WorldChangeDead)                              \
  WAIT(WRITTEN, 0x01910008, WorldChangeDead_01)                                    \
  WAIT(WRITTEN, 0x01910009, WorldChangeDead_02)                                    \
  PROCEDURE(WRITTEN, 0x0191000a, -1, Death)                                        \
  WAIT(WRITTEN, 0x0191000b, Death_01)                                              \
  WAIT(RETURN, 0x0191000c, Death_02, ERebirth)                                     \
  PROCEDURE(WRITTEN, 0x0191000d, -1, TheEnd)                                       \
  WAIT(WRITTEN, 0x0191000e, TheEnd_01)                                             \
  WAIT(RETURN, 0x0191000f, TheEnd_02, EVoid)                                       \
  PROCEDURE(WRITTEN, 0x01910010, -1, FirstInit)                                    \
  PROCEDURE(WRITTEN, 0x01910011, -1, Rebirth)                                      \
  PROCEDURE(WRITTEN, 0x01910012, -1, AutoGoToMarker)                               \
  WAIT(WRITTEN, 0x01910013, AutoGoToMarker_01)                                     \
  WAIT(TIMER, 0x01910014, AutoGoToMarker_02, StateAutoGoToMarker_01)               \
  WAIT(PASS_ON, 0x01910015, AutoGoToMarker_03)                                     \
  WAIT(RETURN, 0x01910016, AutoGoToMarker_04, EReturn)                             \
  PROCEDURE(WRITTEN, 0x01910017, -1, AutoGoToMarkerAndStop)                        \
  WAIT(WRITTEN, 0x01910018, AutoGoToMarkerAndStop_01)                              \
  WAIT(TIMER, 0x01910019, AutoGoToMarkerAndStop_02, StateAutoGoToMarkerAndStop_01) \
  WAIT(PASS_ON, 0x0191001a, AutoGoToMarkerAndStop_03)                              \
  WAIT(WRITTEN, 0x0191001b, AutoGoToMarkerAndStop_04)                              \
  PROCEDURE(WRITTEN, 0x0191001c, -1, AutoUseItem)                                  \
  WAIT(TIMER, 0x0191001d, AutoUseItem_01, StateAutoUseItem_02)                     \
  WAIT(WRITTEN, 0x0191001e, AutoUseItem_02)                                        \
  WAIT(TIMER, 0x0191001f, AutoUseItem_03, StateAutoUseItem_04)                     \
  WAIT(WRITTEN, 0x01910020, AutoUseItem_04)                                        \
  WAIT(TIMER, 0x01910021, AutoUseItem_05, StateAutoUseItem_06)                     \
  WAIT(WRITTEN, 0x01910022, AutoUseItem_06)                                        \
  PROCEDURE(WRITTEN, 0x01910023, -1, AutoPickItem)                                 \
  WAIT(TIMER, 0x01910024, AutoPickItem_01, StateAutoPickItem_02)                   \
  WAIT(WRITTEN, 0x01910025, AutoPickItem_02)                                       \
  WAIT(TIMER, 0x01910026, AutoPickItem_03, StateAutoPickItem_04)                   \
  WAIT(WRITTEN, 0x01910027, AutoPickItem_04)                                       \
  PROCEDURE(WRITTEN, 0x01910028, -1, AutoFallDown)                                 \
  WAIT(TIMER, 0x01910029, AutoFallDown_01, StateAutoFallDown_02)                   \
  WAIT(RETURN, 0x0191002a, AutoFallDown_02, EReturn)                               \
  PROCEDURE(WRITTEN, 0x0191002b, -1, AutoFallToAbys)                               \
  WAIT(TIMER, 0x0191002c, AutoFallToAbys_01, StateAutoFallToAbys_02)               \
  WAIT(RETURN, 0x0191002d, AutoFallToAbys_02, EReturn)                             \
  PROCEDURE(WRITTEN, 0x0191002e, -1, AutoLookAround)                               \
  WAIT(TIMER, 0x0191002f, AutoLookAround_01, StateAutoLookAround_02)               \
  WAIT(WRITTEN, 0x01910030, AutoLookAround_02)                                     \
  WAIT(TIMER, 0x01910031, AutoLookAround_03, StateAutoLookAround_04)               \
  WAIT(RETURN, 0x01910032, AutoLookAround_04, EReturn)                             \
  PROCEDURE(WRITTEN, 0x01910033, -1, AutoTeleport)                                 \
  PROCEDURE(WRITTEN, 0x01910034, -1, AutoAppear)                                   \
  WAIT(TIMER, 0x01910035, AutoAppear_01, StateAutoAppear_02)                       \
  WAIT(WRITTEN, 0x01910036, AutoAppear_02)                                         \
  WAIT(TIMER, 0x01910037, AutoAppear_03, StateAutoAppear_04)                       \
  WAIT(WRITTEN, 0x01910038, AutoAppear_04)                                         \
  WAIT(TIMER, 0x01910039, AutoAppear_05, StateAutoAppear_06)                       \
  WAIT(WRITTEN, 0x0191003a, AutoAppear_06)                                         \
  WAIT(TIMER, 0x0191003b, AutoAppear_07, StateAutoAppear_08)                       \
  WAIT(RETURN, 0x0191003c, AutoAppear_08, EReturn)                                 \
  PROCEDURE(WRITTEN, 0x0191003d, -1, TravellingInBeam)                             \
  WAIT(TIMER, 0x0191003e, TravellingInBeam_01, StateTravellingInBeam_02)           \
  WAIT(WRITTEN, 0x0191003f, TravellingInBeam_02)                                   \
  PROCEDURE(WRITTEN, 0x01910040, -1, LogoFireMinigun)                              \
  WAIT(TIMER, 0x01910041, LogoFireMinigun_01, StateLogoFireMinigun_02)             \
  WAIT(WRITTEN, 0x01910042, LogoFireMinigun_02)                                    \
  WAIT(TIMER, 0x01910043, LogoFireMinigun_03, StateLogoFireMinigun_04)             \
  WAIT(WRITTEN, 0x01910044, LogoFireMinigun_04)                                    \
  WAIT(TIMER, 0x01910045, LogoFireMinigun_05, StateLogoFireMinigun_06)             \
  WAIT(WRITTEN, 0x01910046, LogoFireMinigun_06)                                    \
  WAIT(TIMER, 0x01910047, LogoFireMinigun_07, StateLogoFireMinigun_08)             \
  WAIT(RETURN, 0x01910048, LogoFireMinigun_08, EReturn)                            \
  PROCEDURE(WRITTEN, 0x01910049, -1, AutoStoreWeapon)                              \
  WAIT(TIMER, 0x0191004a, AutoStoreWeapon_01, StateAutoStoreWeapon_02)             \
  WAIT(WRITTEN, 0x0191004b, AutoStoreWeapon_02)                                    \
  WAIT(TIMER, 0x0191004c, AutoStoreWeapon_03, StateAutoStoreWeapon_04)             \
  WAIT(RETURN, 0x0191004d, AutoStoreWeapon_04, EReturn)                            \
  PROCEDURE(WRITTEN, 0x0191004e, -1, DoAutoActions)                                \
  WAIT(WRITTEN, 0x0191004f, DoAutoActions_01)                                      \
  WAIT(TIMER, 0x01910050, DoAutoActions_02, StateDoAutoActions_82)                 \
  WAIT(WRITTEN, 0x01910051, DoAutoActions_03)                                      \
  WAIT(WRITTEN, 0x01910052, DoAutoActions_04)                                      \
  WAIT(PASS_ON, 0x01910053, DoAutoActions_05)                                      \
  WAIT(PASS_ON, 0x01910054, DoAutoActions_06)                                      \
  WAIT(PASS_ON, 0x01910055, DoAutoActions_07)                                      \
  WAIT(PASS_ON, 0x01910056, DoAutoActions_08)                                      \
  WAIT(PASS_ON, 0x01910057, DoAutoActions_09)                                      \
  WAIT(PASS_ON, 0x01910058, DoAutoActions_10)                                      \
  WAIT(PASS_ON, 0x01910059, DoAutoActions_11)                                      \
  WAIT(PASS_ON, 0x0191005a, DoAutoActions_12)                                      \
  WAIT(PASS_ON, 0x0191005b, DoAutoActions_13)                                      \
  WAIT(PASS_ON, 0x0191005c, DoAutoActions_14)                                      \
  WAIT(PASS_ON, 0x0191005d, DoAutoActions_15)                                      \
  WAIT(PASS_ON, 0x0191005e, DoAutoActions_16)                                      \
  WAIT(PASS_ON, 0x0191005f, DoAutoActions_17)                                      \
  WAIT(PASS_ON, 0x01910060, DoAutoActions_18)                                      \
  WAIT(PASS_ON, 0x01910061, DoAutoActions_19)                                      \
  WAIT(PASS_ON, 0x01910062, DoAutoActions_20)                                      \
  WAIT(PASS_ON, 0x01910063, DoAutoActions_21)                                      \
  WAIT(PASS_ON, 0x01910064, DoAutoActions_22)                                      \
  WAIT(PASS_ON, 0x01910065, DoAutoActions_23)                                      \
  WAIT(PASS_ON, 0x01910066, DoAutoActions_24)                                      \
  WAIT(PASS_ON, 0x01910067, DoAutoActions_25)                                      \
  WAIT(PASS_ON, 0x01910068, DoAutoActions_26)                                      \
  WAIT(PASS_ON, 0x01910069, DoAutoActions_27)                                      \
  WAIT(PASS_ON, 0x0191006a, DoAutoActions_28)                                      \
  WAIT(PASS_ON, 0x0191006b, DoAutoActions_29)                                      \
  WAIT(PASS_ON, 0x0191006c, DoAutoActions_30)                                      \
  WAIT(PASS_ON, 0x0191006d, DoAutoActions_31)                                      \
  WAIT(PASS_ON, 0x0191006e, DoAutoActions_32)                                      \
  WAIT(PASS_ON, 0x0191006f, DoAutoActions_33)                                      \
  WAIT(PASS_ON, 0x01910070, DoAutoActions_34)                                      \
  WAIT(PASS_ON, 0x01910071, DoAutoActions_35)                                      \
  WAIT(PASS_ON, 0x01910072, DoAutoActions_36)                                      \
  WAIT(PASS_ON, 0x01910073, DoAutoActions_37)                                      \
  WAIT(PASS_ON, 0x01910074, DoAutoActions_38)                                      \
  WAIT(PASS_ON, 0x01910075, DoAutoActions_39)                                      \
  WAIT(PASS_ON, 0x01910076, DoAutoActions_40)                                      \
  WAIT(PASS_ON, 0x01910077, DoAutoActions_41)                                      \
  WAIT(PASS_ON, 0x01910078, DoAutoActions_42)                                      \
  WAIT(PASS_ON, 0x01910079, DoAutoActions_43)                                      \
  WAIT(PASS_ON, 0x0191007a, DoAutoActions_44)                                      \
  WAIT(PASS_ON, 0x0191007b, DoAutoActions_45)                                      \
  WAIT(PASS_ON, 0x0191007c, DoAutoActions_46)                                      \
  WAIT(PASS_ON, 0x0191007d, DoAutoActions_47)                                      \
  WAIT(PASS_ON, 0x0191007e, DoAutoActions_48)                                      \
  WAIT(PASS_ON, 0x0191007f, DoAutoActions_49)                                      \
  WAIT(PASS_ON, 0x01910080, DoAutoActions_50)                                      \
  WAIT(PASS_ON, 0x01910081, DoAutoActions_51)                                      \
  WAIT(PASS_ON, 0x01910082, DoAutoActions_52)                                      \
  WAIT(PASS_ON, 0x01910083, DoAutoActions_53)                                      \
  WAIT(PASS_ON, 0x01910084, DoAutoActions_54)                                      \
  WAIT(PASS_ON, 0x01910085, DoAutoActions_55)                                      \
  WAIT(PASS_ON, 0x01910086, DoAutoActions_56)                                      \
  WAIT(PASS_ON, 0x01910087, DoAutoActions_57)                                      \
  WAIT(PASS_ON, 0x01910088, DoAutoActions_58)                                      \
  WAIT(PASS_ON, 0x01910089, DoAutoActions_59)                                      \
  WAIT(PASS_ON, 0x0191008a, DoAutoActions_60)                                      \
  WAIT(PASS_ON, 0x0191008b, DoAutoActions_61)                                      \
  WAIT(PASS_ON, 0x0191008c, DoAutoActions_62)                                      \
  WAIT(PASS_ON, 0x0191008d, DoAutoActions_63)                                      \
  WAIT(PASS_ON, 0x0191008e, DoAutoActions_64)                                      \
  WAIT(PASS_ON, 0x0191008f, DoAutoActions_65)                                      \
  WAIT(PASS_ON, 0x01910090, DoAutoActions_66)                                      \
  WAIT(PASS_ON, 0x01910091, DoAutoActions_67)                                      \
  WAIT(PASS_ON, 0x01910092, DoAutoActions_68)                                      \
  WAIT(PASS_ON, 0x01910093, DoAutoActions_69)                                      \
  WAIT(PASS_ON, 0x01910094, DoAutoActions_70)                                      \
  WAIT(PASS_ON, 0x01910095, DoAutoActions_71)                                      \
  WAIT(PASS_ON, 0x01910096, DoAutoActions_72)                                      \
  WAIT(PASS_ON, 0x01910097, DoAutoActions_73)                                      \
  WAIT(PASS_ON, 0x01910098, DoAutoActions_74)                                      \
  WAIT(PASS_ON, 0x01910099, DoAutoActions_75)                                      \
  WAIT(PASS_ON, 0x0191009a, DoAutoActions_76)                                      \
  WAIT(PASS_ON, 0x0191009b, DoAutoActions_77)                                      \
  WAIT(PASS_ON, 0x0191009c, DoAutoActions_78)                                      \
  WAIT(PASS_ON, 0x0191009d, DoAutoActions_79)                                      \
  WAIT(PASS_ON, 0x0191009e, DoAutoActions_80)                                      \
  WAIT(PASS_ON, 0x0191009f, DoAutoActions_81)                                      \
  WAIT(WRITTEN, 0x019100a0, DoAutoActions_82)                                      \
  WAIT(PASS_ON, 0x019100a1, DoAutoActions_83)                                      \
  WAIT(WRITTEN, 0x019100a2, DoAutoActions_84)                                      \
  WAIT(WRITTEN, 0x019100a3, DoAutoActions_85)                                      \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                  \
  WAIT(WRITTEN, 0x019100a4, Main_01)                                               \
  WAIT(WRITTEN, 0x019100a5, Main_02)                                               \
  WAIT(WRITTEN, 0x019100a6, Main_03)                                               \
  WAIT(WRITTEN, 0x019100a7, Main_04)
// clang-format on

class CPlayerActionMarker;

class VARDEX_API CPlayer : public CPlayerEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_PLAYER_WEAPONS = 0x19101,
    CLASS_PLAYER_ANIMATOR = 0x19102,
    CLASS_PLAYER_VIEW = 0x19103,
    CLASS_BASIC_EFFECT = 0x19104,
    CLASS_BLOOD_SPRAY = 0x19105,
    CLASS_GRAVIX_BOMB = 0x19106,
    SOUND_SILENCE = 0x191C8,
    SOUND_SNIPER_ZOOM = 0x191C9,
    SOUND_SNIPER_QUICK_ZOOM = 0x191CE,
    SOUND_INFO = 0x191CA,
    SOUND_UNDERWATER = 0x191CB,
    SOUND_BUBBLES = 0x191CC,
    SOUND_POWER_UP_BEEP = 0x191CD,
    MODEL_FLESH = 0x191D2,
    MODEL_APPLE = 0x191D3,
    MODEL_BANANA = 0x191D4,
    MODEL_CHEESE_BURGER = 0x191D5,
    MODEL_LOLLY_POP = 0x191D6,
    MODEL_ORANGE = 0x191D7,
    TEXTURE_FLESH_RED = 0x191DC,
    TEXTURE_FLESH_GREEN = 0x191DD,
    TEXTURE_APPLE = 0x191DE,
    TEXTURE_BANANA = 0x191DF,
    TEXTURE_CHEESE_BURGER = 0x191E0,
    TEXTURE_LOLLY_POP = 0x191E1,
    TEXTURE_ORANGE = 0x191E2,
    // The male voice; GenderSound gives its female twin, PLAYER_FEMALE_SOUND_OFFSET further on.
    SOUND_WATER_ENTER = 0x19132,
    SOUND_WATER_LEAVE = 0x19133,
    SOUND_WALK_L = 0x19134,
    SOUND_WALK_R = 0x19135,
    SOUND_SWIM_L = 0x19136,
    SOUND_SWIM_R = 0x19137,
    SOUND_DIVE = 0x19138,
    SOUND_DIVE_2 = 0x19139,
    SOUND_DIVE_IN = 0x1913A,
    SOUND_DIVE_OUT = 0x1913B,
    SOUND_DROWN = 0x1913C,
    SOUND_INHALE00 = 0x1913D,
    SOUND_JUMP = 0x1913E,
    SOUND_LAND = 0x1913F,
    SOUND_DEATH = 0x19142,
    SOUND_DEATH_WATER = 0x19143,
    SOUND_WALK_WATER_L = 0x19146,
    SOUND_WALK_WATER_R = 0x19147,
    SOUND_INHALE01 = 0x19148,
    SOUND_INHALE02 = 0x19149,
    SOUND_WALK_SAND_L = 0x1914B,
    SOUND_WALK_SAND_R = 0x1914C,
    SOUND_WOUND_WEAK = 0x19150,
    SOUND_WOUND_MEDIUM = 0x19151,
    SOUND_WOUND_STRONG = 0x19152,
    SOUND_WOUND_WATER = 0x19155,
    SOUND_WALK_GRASS_L = 0x19156,
    SOUND_WALK_GRASS_R = 0x19157,
    SOUND_WALK_WOOD_L = 0x19158,
    SOUND_WALK_WOOD_R = 0x19159,
    SOUND_WALK_SNOW_L = 0x1915A,
    SOUND_WALK_SNOW_R = 0x1915B,
    SOUND_BLOW_UP = 0x1915C,
    // The female voice.
    SOUND_FEMALE_WATER_ENTER = 0x19196,
    SOUND_FEMALE_WATER_LEAVE = 0x19197,
    SOUND_FEMALE_WALK_L = 0x19198,
    SOUND_FEMALE_WALK_R = 0x19199,
    SOUND_FEMALE_SWIM_L = 0x1919A,
    SOUND_FEMALE_SWIM_R = 0x1919B,
    SOUND_FEMALE_DIVE = 0x1919C,
    SOUND_FEMALE_DIVE_2 = 0x1919D,
    SOUND_FEMALE_DIVE_IN = 0x1919E,
    SOUND_FEMALE_DIVE_OUT = 0x1919F,
    SOUND_FEMALE_DROWN = 0x191A0,
    SOUND_FEMALE_INHALE00 = 0x191A1,
    SOUND_FEMALE_JUMP = 0x191A2,
    SOUND_FEMALE_LAND = 0x191A3,
    SOUND_FEMALE_DEATH = 0x191A6,
    SOUND_FEMALE_DEATH_WATER = 0x191A7,
    SOUND_FEMALE_WALK_WATER_L = 0x191AA,
    SOUND_FEMALE_WALK_WATER_R = 0x191AB,
    SOUND_FEMALE_INHALE01 = 0x191AC,
    SOUND_FEMALE_INHALE02 = 0x191AD,
    SOUND_FEMALE_WALK_SAND_L = 0x191AF,
    SOUND_FEMALE_WALK_SAND_R = 0x191B0,
    SOUND_FEMALE_WOUND_WEAK = 0x191B4,
    SOUND_FEMALE_WOUND_MEDIUM = 0x191B5,
    SOUND_FEMALE_WOUND_STRONG = 0x191B6,
    SOUND_FEMALE_WOUND_WATER = 0x191B9,
    SOUND_FEMALE_WALK_GRASS_L = 0x191BA,
    SOUND_FEMALE_WALK_GRASS_R = 0x191BB,
    SOUND_FEMALE_WALK_WOOD_L = 0x191BC,
    SOUND_FEMALE_WALK_WOOD_R = 0x191BD,
    SOUND_FEMALE_WALK_SNOW_L = 0x191BE,
    SOUND_FEMALE_WALK_SNOW_R = 0x191BF,
  };

  // Properties, in table order; their ids are kept in saved games and read by other classes. Their defaults
  // are set by SetDefaultProperties alone.
  CTString m_strLastName;
  ULONG m_ulPreviousButtons{};
  FLOAT m_fArmor{};
  CTString m_strLinkGroup;
  ULONG m_ulHeldKeys{};
  FLOAT m_fSpawnMaxHealth{};
  ULONG m_ulPlayerFlags{};
  CEntityPointer m_penWeaponsEntity;
  CEntityPointer m_penAnimatorEntity;
  CEntityPointer m_penViewEntity;
  CEntityPointer m_penThirdPersonView;
  INDEX m_iViewKind{};
  INDEX m_iSavedViewKind{};
  CAnimObject m_aoLight;
  FLOAT m_fWoundStrength{};
  TIME m_tmLastWound{};
  TIME m_tmWoundSound{};
  INDEX m_iGenderIndex{};
  PlayerState m_psPosture{};
  TIME m_tmAirborne{};
  TIME m_tmSurfaceSwimStart{};
  TIME m_tmWaterLeft{};
  TIME m_tmLastStepSound{};
  BOOL m_bNextStepLeft{};
  TIME m_tmNextBubbles{};
  TIME m_tmLastBreath{};
  CEntityPointer m_penActiveCamera;
  CTString m_strOverlayText;
  TIME m_tmOverlayTextEnd{};
  BOOL m_bAnnounceWaiting{};
  TIME m_tmUsePrompt{};
  TIME m_tmAnnounceDue{};
  BOOL m_bComputerOpened{};
  TIME m_tmAnnounceStarted{};
  CEntityPointer m_penMusic;
  TIME m_tmLastImpact{};
  FLOAT m_fImpactPeak{};
  FLOAT3D m_vImpactDirection{};
  TIME m_tmLastBloodSpray{};
  FLOAT m_fBloodSprayDamage{};
  CEntityPointer m_penBloodSpray;
  CSoundObject m_soWeaponSound1;
  CSoundObject m_soWeaponSound2;
  CSoundObject m_soWeaponSound3;
  CSoundObject m_soWeaponSound4;
  CSoundObject m_soAction;
  CSoundObject m_soPowerUpWarning;
  CSoundObject m_soVoice;
  CSoundObject m_soStepLeft;
  CSoundObject m_soStepRight;
  CSoundObject m_soWaterSplash;
  CSoundObject m_soUnderwaterLoop;
  CSoundObject m_soBubbles;
  CSoundObject m_soComputer;
  CSoundObject m_soFanfare;
  CSoundObject m_soVoiceMessage;
  CSoundObject m_soZoom;
  INDEX m_iMana{};
  FLOAT m_fManaFraction{};
  INDEX m_iHiScoreTarget{};
  INDEX m_iHiScoreBeaten{};
  TIME m_tmAverageLatency{};
  TIME m_tmLatencySnapshot{};
  TIME m_tmLatencySum{};
  INDEX m_ctLatencySamples{};
  BOOL m_bLevelFinished{};
  BOOL m_bGameFinished{};
  INDEX m_iRespawnState{};
  TIME m_tmLastSpawn{};
  FLOAT3D m_vDeathPosition{};
  FLOAT3D m_aDeathOrientation{};
  TIME m_tmLevelStatTime{};
  INDEX m_iLevelStatValue{};
  INDEX m_iLevelStartRealTime{};
  INDEX m_iLevelEndRealTime{};
  TIME m_tmGameStartGameTime{};
  CTString m_strLastLevelStats;
  CEntityPointer m_penCurrentActionMarker;
  FLOAT m_fAutoMoveSpeed{};
  INDEX m_iStoredWeapon{};
  FLOAT3D m_vAutoTranslation{};
  TIME m_tmAppearStart{};
  TIME m_tmAppearFade{};
  TIME m_tmPickupNotice{};
  CTString m_strPickupName;
  FLOAT m_fPickupAmount{};
  FLOAT m_fPickupValue{};
  INDEX m_iShownHealth{};
  INDEX m_iShownArmor{};
  INDEX m_iShownAmmo{};
  TIME m_tmHealthChanged{};
  TIME m_tmArmorChanged{};
  TIME m_tmAmmoChanged{};
  TIME m_tmAutoMinigunStart{};
  FLOAT3D m_vStainPosition{};
  ANGLE3D m_aAppliedRotation{};
  ANGLE3D m_aAppliedViewRotation{};
  FLOAT3D m_vSpareVector{};
  ANGLE3D m_aComposedRotation{};
  ANGLE3D m_aComposedViewRotation{};
  FLOAT3D m_vComposedTranslation{};
  TIME m_tmInvisibleUntil{};
  TIME m_tmInvulnerableUntil{};
  TIME m_tmDamageBoostUntil{};
  TIME m_tmSpeedBoostUntil{};
  TIME m_tmInvisibleDuration{};
  TIME m_tmInvulnerableDuration{};
  TIME m_tmDamageBoostDuration{};
  TIME m_tmSpeedBoostDuration{};
  TIME m_tmShakeEnd{};
  FLOAT m_fShakeAmplitude{};
  FLOAT m_fShakeSpeed{};
  FLOAT m_fShakeOffsetX{};
  FLOAT m_fShakeOffsetZ{};
  INDEX m_iBombs{};
  INDEX m_iBombsBeforeLast{};
  TIME m_tmLastBomb{};
  CEntityPointer m_penPredictionPair;

  // Not in the property table: rebuilt or saved by the player's own code.
  ShellLaunchData m_asldShells[PLAYER_LAUNCH_RING_SIZE];
  INDEX m_iNextShell = 0;
  BulletSprayLaunchData m_absldBulletSprays[PLAYER_LAUNCH_RING_SIZE];
  INDEX m_iNextBulletSpray = 0;
  GoreSprayLaunchData m_agsldGoreSprays[PLAYER_LAUNCH_RING_SIZE];
  INDEX m_iNextGoreSpray = 0;
  // Action buttons: this tick, the previous tick, newly pressed and newly released.
  ULONG m_ulButtonsNow = 0;
  ULONG m_ulButtonsBefore = 0;
  ULONG m_ulNewButtons = 0;
  ULONG m_ulReleasedButtons = 0;
  BOOL m_bZoomHold = FALSE;
  CSoundListener m_slListener;
  CLightSource m_lsLight;
  std::vector<CCompMessageID> m_acmMessages;
  INDEX m_ctUnreadMessages = 0;
  PlayerStats m_statsLevel;
  PlayerStats m_statsLevelTotal;
  PlayerStats m_statsGame;
  PlayerStats m_statsGameTotal;
  TIME m_tmPredictionTime = 0.0f;
  // Carries the player's appearance; drawn in place of the entity's own model.
  CModelObject m_moRender;
  // A loaded player's render model is rebuilt without the held weapon, which the next rendering puts back.
  // Not a player flag: the flags are saved state, and a load must not change them.
  bool m_bResyncWeaponAfterLoad = false;

  CPlayer();
  ~CPlayer() override;
  void SetDefaultProperties() override;

  // The gender's variant of a male voice sound component (SOUND_JUMP gives SOUND_FEMALE_JUMP for a female
  // voice).
  INDEX GenderSound(INDEX iSound) const { return iSound + PLAYER_FEMALE_SOUND_OFFSET * m_iGenderIndex; }
  CPlayerWeapons *GetPlayerWeapons() const;
  CPlayerAnimator *GetPlayerAnimator() const;
  // This player's bit of _ulPlayerRenderingMask.
  ULONG RenderingBit() const { return 1UL << (GetMyPlayerIndex() & 31); }

  // --- life in the world (PlayerLifecycle.cpp) ---
  // Puts the player into play at each first spawn and respawn.
  void InitializePlayer();
  // A player no client drives stands still without physics or collision until actions arrive again.
  void SetUnconnected();
  void SetConnected();
  BOOL IsConnected() const { return (m_ulPlayerFlags & PLF_UNCONNECTED) == 0; }
  // Averages the packets' latencies over periods of hud_tmLatencySnapshot seconds.
  void UpdateLatency(FLOAT tmLatency);
  CTString GetPredictName() const;
  // The client left: remember its name and let the main loop take the player out.
  void Disconnect() override;
  // What an entity copy needs besides the property table: the render model, the statistics, and either the
  // shell ring (a copy for prediction, ulFlags & COPY_PREDICTOR) or the computer messages.
  void Copy(CEntity &enOther, ULONG ulFlags) override;
  void ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) override;
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void SetPredictionTime(TIME tmAdvance) override;
  TIME GetPredictionTime() override;
  FLOAT GetPredictionRange() override;
  void AddDependentsToPrediction() override;
  void PreMoving() override;
  void DoMoving() override;
  void PostMoving() override;

  // --- actions of each tick (PlayerMovement.cpp) ---
  void ApplyAction(const CPlayerAction &pa, FLOAT tmLatency) override;
  void PreapplyAction(const CPlayerAction &pa);
  // The phases of an action; the packet's rotations are speeds in degrees per second by now.
  void AliveActions(const CPlayerAction &pa);
  void ActiveActions(const CPlayerAction &pa);
  void DeathActions(const CPlayerAction &pa);
  // Keeps an angle within minus to plus the limit.
  static void RoundViewAngle(ANGLE &aAngle, ANGLE aLimit);

  // --- buttons, use and cheats (PlayerButtons.cpp, PlayerCheats.cpp) ---
  // Turns this tick's pressed and released buttons into events and effects; may change the packet.
  void ButtonsActions(CPlayerAction &paAction);
  // Uses what the crosshair points at; with bOrComputer set, opens the computer when nothing was used.
  void UsePressed(BOOL bOrComputer);
  void ComputerPressed();
  // One sniper zoom step: in when bZoomIn is set, else out.
  void ApplySniperZoom(BOOL bZoomIn);
  void CheckGameEnd();
  void SetGameEnd();
  void PlayPowerUpSound();
  BOOL CheatsEnabled() const;
  void Cheats();
  // Kills every enemy that fights someone, the final boss excepted.
  void KillAllEnemies();
  // The numbered start marker the next respawn goes to, taken from the go-to-marker cheat; -1 for none.
  INDEX m_iRequestedStartMarker = -1;

  // The switch between the own eyes and the third-person view (PlayerButtons.cpp).
  void ChangePlayerView();

  // --- what the player's view shows and hears (PlayerRendering.cpp) ---
  // The world from the eyes, a scene camera or the outside view, the screen layers and the heads-up display;
  // a player not yet in play shows the waiting screen.
  void RenderGameView(CDrawPort *pdp, void *pvUserData) override;
  void RenderDummyView(CDrawPort *pdp);
  void RenderPlayerView(CDrawPort *pdp, BOOL bShowHUD);
  void RenderCameraView(CDrawPort *pdp, BOOL bListen);
  // The projection of this frame's view and whom it is seen through; the camera's fade colour (0 for none).
  void SetupView(CDrawPort *pdp, CAnyProjection3D &apr, CEntity *&penViewer, CPlacement3D &plViewer,
                 COLOR &colBlend, BOOL bCamera);
  void GetLerpedAbsoluteViewPlacement(CPlacement3D &plView);
  CEntity *GetViewEntity();
  void ApplyShaking(CPlacement3D &plViewer);
  // The world's glare colour, its alpha the strength now; 0 for none.
  COLOR GetWorldGlaring();
  void ListenFromEntity(CEntity *penListener, const CPlacement3D &plSound);
  void RenderScroll(CDrawPort *pdp);
  void RenderTextFX(CDrawPort *pdp);
  void RenderCredits(CDrawPort *pdp);
  void RenderHudPicFX(CDrawPort *pdp);
  // A point given relative to the view, made absolute; from the own eyes while an outside view is really
  // used.
  void GetLerpedWeaponPosition(const FLOAT3D &vRel, CPlacement3D &pl);

  // --- how the player looks from outside, its light, its effects and its voice (PlayerAppearance.cpp) ---
  // The render model, faded by the appearing, the spawn shield's blinking, the connection and invisibility.
  CModelObject *GetModelForRendering() override;
  CLightSource *GetLightSource() override;
  // Outside cooperative games no player stands in the dark: the ambient light has a floor.
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void SetupLightSource();
  void PlayLightAnim(INDEX iAnim, ULONG ulFlags);
  void RenderParticles() override;
  void RenderSniperResidue();
  // Both melee spray rings; other viewers (bThirdPerson) see them weaker.
  void RenderChainsawParticles(BOOL bThirdPerson);
  void SpawnBubbles(INDEX ctBubbles);
  void AddBouble(const FLOAT3D &vPosition, const FLOAT3D &vSpeedRelative);
  void AddBulletSpray(const FLOAT3D &vPosition, EffectParticlesType eptType, const FLOAT3D &vDirection);
  void AddGoreSpray(const FLOAT3D &vOwnViewPosition, const FLOAT3D &vOtherViewPosition,
                    SprayParticlesType sptType, const FLOAT3D &vSpilDirection, const FLOATaabbox3D &boxHit,
                    FLOAT fDamagePower, COLOR colBurn);
  void ClearShellLaunchData();
  void ClearBulletSprayLaunchData();
  void ClearGoreSprayLaunchData();
  void SetDefaultMouthPitch();
  void SetRandomMouthPitch(FLOAT fLow, FLOAT fHigh);
  void SetSpeakMouthPitch();
  // The client's new name, team or settings: announced, the appearance redressed, the view switched.
  void CharacterChanged(const CPlayerCharacter &pcNew) override;
  // A single player's appearance name is always empty.
  void ValidateCharacter();
  // Takes a "#male#" or "#female#" marker off the appearance name and sets the voice by it; male without one.
  void ParseGender(CTString &strName);
  void FindMusicHolder();

  // --- statistics (PlayerStatistics.cpp) and their pages (PlayerStatsPages.cpp) ---
  // The level's record restarts and the level's available kills and secrets join the game's.
  void UpdateLevelStats();
  // Closes the level's record: its time, the time bonus and a block of the per-level text.
  void RecordEndOfLevelData();
  // True while an enemy of the level fights; a new message's announcement waits for the calm.
  BOOL IsFuss();
  void CheckHighScore();
  TIME GetStatsInGameTimeLevel();
  TIME GetStatsInGameTimeGame();
  TIME GetStatsRealWorldTime();
  CTString GetStatsRealWorldStarted();
  void GetGameServerPlayerInfo(INDEX iPlayer, CTString &strOut) override;
  // The computer's statistics: CST_SHORT gives one line, any other type the page for the session's kind,
  // laid out for the line width (at most 60).
  void GetStats(CTString &strStats, INDEX iCompStatType, INDEX iLineWidth);
  void GetShortStats(CTString &strStats);
  // iMode 0 a single player's page, 1 one's own page in a cooperative game, 2 another player's.
  void GetDetailStatsSP(CTString &strStats, INDEX iMode);
  void GetDetailStatsCoop(CTString &strStats);
  void GetDetailStatsDM(CTString &strStats);

  // --- computer messages (PlayerMessages.cpp) and persistence (PlayerPersistence.cpp) ---
  BOOL HasMessage(const CTFileName &fnmMessage) const;
  // ulFlags: CMF_READ stores the message read, CMF_ANNOUNCE announces an unread one.
  void ReceiveComputerMessage(const CTFileName &fnmMessage, ULONG ulFlags);
  void SayVoiceMessage(const CTFileName &fnmMessage);
  // The message of a message holder the player aims at from fDistance away, when the holder offers it for
  // analysing and the player does not have it yet; none otherwise.
  const CTFileName *AnalysableMessage(const CEntity *pen, FLOAT fDistance) const;
  void CheatAllMessagesDir(const CTFileName &fnmDir, ULONG ulFlags);
  void CheatAllMessages();
  // After the engine's data: the chunk of the message list and the four statistics records.
  void Write_t(CTStream *pstr) override;
  void Read_t(CTStream *pstr) override;

  // --- the heads-up display (PlayerHUD*.cpp) ---
  // The weapon, the crosshair, the screen blend, then the panels of the viewed (or snooped) player.
  void RenderHUD(CPerspectiveProjection3D &prProjection, CDrawPort *pdp, FLOAT3D vViewerLightDirection,
                 COLOR colViewerLight, COLOR colViewerAmbient, BOOL bRenderWeapon, INDEX iEye);

  // --- cut sequences (PlayerAutoActions.cpp) ---
  // Steers the player along the action markers instead of its own input while a sequence runs.
  void AutoActions(const CPlayerAction &pa);
  CPlayerActionMarker *GetActionMarker() const;

  // --- damage and death (PlayerDamage.cpp) ---
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  // The push and the blood of a hit that reached health.
  void DamageImpact(DamageType dmtType, FLOAT fDamageAmmount, const FLOAT3D &vHitPoint,
                    const FLOAT3D &vDirection);
  BOOL ShouldBlowUp();
  void BlowUp();
  virtual void LeaveStain(BOOL bGrow);
  // The body by posture.
  void *GetEntityInfo() override;
  // Marks a death by a player or an enemy for a respawn where it happened, when the session allows it.
  void CheckDeathForRespawnInPlace(const EDeath &eDeath);
  // The obituary, the frag score and the death count of a death in a multi-player game.
  void ScoreDeath(const EDeath &eDeath);
  // Moves the dead player to the teleport marker of a cut sequence (with the automatic actions).
  void TeleportToAutoMarker(const CEntity *penMarker);

  // --- respawn, level change and teleports (PlayerRespawn.cpp) ---
  // Places the player at its start: at every spawn with a fixed link, after a level change with the link's.
  void TeleportPlayer(INDEX iLinkType);
  CEntity *GetDeathmatchStartMarker();
  FLOAT3D GetTeleportingOffset();
  static void RemapLevelNames(INDEX &iLevel);
  void ReceiveMarkerMessages(CEntity *penFirst);
  void SpawnTeleport();
  void MarkWorldVisited();

  // --- items (PlayerItems.cpp) ---
  BOOL ReceiveItem(const CEntityEvent &ee) override;
  void ItemPicked(const CTString &strName, FLOAT fAmount);

  // Every state the player has, in table order.
  VX_STATE_MEMBERS(CPlayer_STATES);
};
VX_DECLARE_CLASS_RECORD(CPlayer);

// The bit of the player whose view is being rendered (1 << its index), 0 between renders.
VARDEX_API extern ULONG _ulPlayerRenderingMask;
// The projection of the last player view set up; the particle effects read it.
VARDEX_API extern CAnyProjection3D _aprPlayerViewProjection;

// Flags of CPlayer::ReceiveComputerMessage.
#define CMF_READ (1UL << 0)
#define CMF_ANNOUNCE (1UL << 1)

extern "C" {
// The player whose computer a second display shows.
VARDEX_API extern CEntity *cmp_ppenDHPlayer;
// Set whenever an unread message arrives; the game clears it.
VARDEX_API extern BOOL cmp_bUpdateInBackground;
}

extern "C" {
// The player whose computer the game is to open; the library fills it, the game empties it.
VARDEX_API extern CEntity *cmp_ppenPlayer;
// The computer opens at the start of a level.
VARDEX_API extern INDEX cmp_bInitialStart;
}

// The player's caps of health and armour by the session's difficulty: normal and with over-top items.
VARDEX_API FLOAT TopHealth();
VARDEX_API FLOAT MaxHealth();
VARDEX_API FLOAT TopArmor();
VARDEX_API FLOAT MaxArmor();
// The session's difficulty as the statistics name it.
VARDEX_API CTString PlayerDifficultyName();
// The obituary of a player's death on the console.
VARDEX_API void PrintDeathMessage(CPlayer *penVictim, const EDeath &eDeath);
// The level a world's base name stands for ("12_Name" or "1_2_Name" is 12), -1 without two digits.
VARDEX_API INDEX LevelNumberOfWorld(const CTString &strBaseName);
