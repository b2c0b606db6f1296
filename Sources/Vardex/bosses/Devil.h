#pragma once
// The final boss: a giant that walks the city along its script markers, then fights with arm-mounted weapons,
// takes up the last fight in the pyramid, regenerates and can be finished only in the space ship's beam. It
// runs on the enemy framework, under an event loop of its own that stays at the bottom of its stack and goes
// back to fighting after every step it is ordered to take.
//
// Devil.cpp holds the record, Main, the event loop and the command and damage filters; the procedures the
// loop calls are split by concern: DevilScript.cpp (the walk, destruction, weapon grabs and the pyramid
// jump), DevilAttacks.cpp (the attacks), DevilRegeneration.cpp (regeneration, the ship's beam and death),
// DevilBody.cpp (footsteps, light, particles, animation and sound) and DevilDebug.cpp (the console traces).
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "enemy_ai/EnemyBase.h"
#include "level/ArchitectureEvents.h"

#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Sound/SoundObject.h>

#include <vector>

class CDevilMarker;
class CAttachmentModelObject;

#define EVENTCODE_ERegenerationImpuls 0x014C0001
#define EVENTCODE_EDevilCommand 0x014C0002

// The phase of the fight.
enum DevilState : INDEX {
  DS_NOT_EXISTING = 0,
  DS_DESTROYING_CITY = 1,
  DS_ENEMY = 2,
  DS_JUMPING_INTO_PYRAMID = 3,
  DS_PYRAMID_FIGHT = 4,
  DS_REGENERATION_IMPULSE = 5,
};
VX_DECLARE_ENUM(DevilState);

// How hard it attacks; there is no value 0.
enum DevilAttackPower : INDEX {
  DAP_PLAYER_HUNT = 1,
  DAP_LOW_POWER_ATTACK = 2,
  DAP_MEDIUM_POWER_ATTACK = 3,
  DAP_FULL_POWER_ATTACK = 4,
  DAP_NOT_ATTACKING = 5,
};
VX_DECLARE_ENUM(DevilAttackPower);

// What its script markers order it to do.
enum DevilCommandType : INDEX {
  DC_GRAB_LOWER_WEAPONS = 0,
  DC_FORCE_ACTION = 1,
  DC_STOP_MOVING = 2,
  DC_STOP_ATTACK = 3,
  DC_JUMP_INTO_PYRAMID = 4,
  DC_FORCE_ATTACK_RADIUS = 5,
  DC_DECREASE_ATTACK_RADIUS = 6,
  DC_TELEPORT_INTO_PYRAMID = 7,
};
VX_DECLARE_ENUM(DevilCommandType);

// The boss to itself: health is low, regenerate now.
class VARDEX_API ERegenerationImpuls : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ERegenerationImpuls);
};
VX_DECLARE_EVENT_HELPERS(ERegenerationImpuls);

// A script marker's order.
class VARDEX_API EDevilCommand : public CEntityEvent {
public:
  DevilCommandType eCommand = DC_GRAB_LOWER_WEAPONS;
  // The marker to act at next, or the one whose placement the pyramid jump lands on.
  CEntityPointer penEntity;
  FLOAT fRadius = 0.0f;
  FLOAT3D vPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  VX_EVENT_MEMBERS(EDevilCommand);
};
VX_DECLARE_EVENT_HELPERS(EDevilCommand);

// Final boss states, in table order; each concern's procedures are in its file (above).
// clang-format off
#define CDevil_STATES(PROCEDURE, WAIT)                                                      \
  PROCEDURE(WRITTEN, 0x014c0003, -1, WalkToActionMarker)                                    \
  WAIT(RETURNED, 0x014c0004, WalkToActionMarker_01, StateWalkToActionMarker_02)             \
  WAIT(WRITTEN, 0x014c0005, WalkToActionMarker_02)                                          \
  WAIT(WRITTEN, 0x014c0006, WalkToActionMarker_03)                                          \
  WAIT(WRITTEN, 0x014c0007, WalkToActionMarker_04)                                          \
  PROCEDURE(WRITTEN, 0x014c000a, -1, DestroyCity)                                           \
  WAIT(RETURNED, 0x014c000b, DestroyCity_01, StateDestroyCity_02)                           \
  WAIT(WRITTEN, 0x014c000c, DestroyCity_02)                                                 \
  WAIT(TIMER, 0x014c000d, DestroyCity_03, StateDestroyCity_02)                              \
  WAIT(RETURNED, 0x014c000e, DestroyCity_04, StateDestroyCity_05)                           \
  WAIT(WRITTEN, 0x014c000f, DestroyCity_05)                                                 \
  PROCEDURE(WRITTEN, 0x014c0032, -1, WaitCurrentAnimEnd)                                    \
  WAIT(TIMER, 0x014c0033, WaitCurrentAnimEnd_01, StateWaitCurrentAnimEnd_02)                \
  WAIT(WRITTEN, 0x014c0034, WaitCurrentAnimEnd_02)                                          \
  WAIT(TIMER, 0x014c0035, WaitCurrentAnimEnd_03, StateWaitCurrentAnimEnd_04)                \
  WAIT(RETURN, 0x014c0036, WaitCurrentAnimEnd_04, EReturn)                                  \
  PROCEDURE(WRITTEN, 0x014c0039, -1, StopWalking)                                           \
  WAIT(RETURNED, 0x014c003a, StopWalking_01, StateStopWalking_02)                           \
  WAIT(WRITTEN, 0x014c003b, StopWalking_02)                                                 \
  WAIT(TIMER, 0x014c003c, StopWalking_03, StateStopWalking_04)                              \
  WAIT(WRITTEN, 0x014c003d, StopWalking_04)                                                 \
  WAIT(RETURNED, 0x014c003e, StopWalking_05, StateStopWalking_06)                           \
  WAIT(RETURN, 0x014c003f, StopWalking_06, EReturn)                                         \
  PROCEDURE(WRITTEN, 0x014c0041, -1, FinishWalkOrIdle)                                      \
  WAIT(RETURNED, 0x014c0042, FinishWalkOrIdle_01, StateFinishWalkOrIdle_02)                 \
  WAIT(WRITTEN, 0x014c0043, FinishWalkOrIdle_02)                                            \
  WAIT(TIMER, 0x014c0044, FinishWalkOrIdle_03, StateFinishWalkOrIdle_04)                    \
  WAIT(RETURN, 0x014c0045, FinishWalkOrIdle_04, EReturn)                                    \
  WAIT(RETURNED, 0x014c0046, FinishWalkOrIdle_05, StateFinishWalkOrIdle_06)                 \
  WAIT(RETURN, 0x014c0047, FinishWalkOrIdle_06, EReturn)                                    \
  PROCEDURE(WRITTEN, 0x014c0051, -1, RiseUp)                                                \
  WAIT(RETURNED, 0x014c0052, RiseUp_01, StateRiseUp_02)                                     \
  WAIT(WRITTEN, 0x014c0053, RiseUp_02)                                                      \
  PROCEDURE(WRITTEN, 0x014c0054, -1, Celebrate)                                             \
  WAIT(RETURNED, 0x014c0055, Celebrate_01, StateCelebrate_02)                               \
  WAIT(WRITTEN, 0x014c0056, Celebrate_02)                                                   \
  WAIT(TIMER, 0x014c0057, Celebrate_03, StateCelebrate_04)                                  \
  WAIT(RETURN, 0x014c0058, Celebrate_04, EReturn)                                           \
  PROCEDURE(WRITTEN, 0x014c0059, -1, Roar)                                                  \
  WAIT(RETURNED, 0x014c005a, Roar_01, StateRoar_02)                                         \
  WAIT(WRITTEN, 0x014c005b, Roar_02)                                                        \
  WAIT(RETURNED, 0x014c005c, Roar_03, StateRoar_04)                                         \
  WAIT(WRITTEN, 0x014c005d, Roar_04)                                                        \
  WAIT(TIMER, 0x014c005e, Roar_05, StateRoar_06)                                            \
  WAIT(RETURN, 0x014c005f, Roar_06, EReturn)                                                \
  PROCEDURE(WRITTEN, 0x014c0060, -1, WoundedByBeam)                                         \
  WAIT(TIMER, 0x014c0061, WoundedByBeam_01, StateWoundedByBeam_02)                          \
  WAIT(WRITTEN, 0x014c0062, WoundedByBeam_02)                                               \
  WAIT(WRITTEN, 0x014c0063, WoundedByBeam_03)                                               \
  WAIT(WRITTEN, 0x014c0064, WoundedByBeam_04)                                               \
  WAIT(TIMER, 0x014c0065, WoundedByBeam_05, StateWoundedByBeam_06)                          \
  WAIT(WRITTEN, 0x014c0066, WoundedByBeam_06)                                               \
  PROCEDURE(WRITTEN, 0x014c006b, -1, HitBySpaceShipBeam)                                    \
  WAIT(WRITTEN, 0x014c006c, HitBySpaceShipBeam_01)                                          \
  WAIT(WRITTEN, 0x014c006d, HitBySpaceShipBeam_02)                                          \
  PROCEDURE(WRITTEN, 0x014c006e, -1, Smash)                                                 \
  WAIT(RETURNED, 0x014c006f, Smash_01, StateSmash_02)                                       \
  WAIT(WRITTEN, 0x014c0070, Smash_02)                                                       \
  WAIT(RETURNED, 0x014c0071, Smash_03, StateSmash_04)                                       \
  WAIT(WRITTEN, 0x014c0072, Smash_04)                                                       \
  WAIT(TIMER, 0x014c0073, Smash_05, StateSmash_06)                                          \
  WAIT(WRITTEN, 0x014c0074, Smash_06)                                                       \
  WAIT(TIMER, 0x014c0075, Smash_07, StateSmash_08)                                          \
  WAIT(WRITTEN, 0x014c0076, Smash_08)                                                       \
  WAIT(TIMER, 0x014c0077, Smash_09, StateSmash_10)                                          \
  WAIT(WRITTEN, 0x014c0078, Smash_10)                                                       \
  PROCEDURE(WRITTEN, 0x014c0079, -1, Punch)                                                 \
  WAIT(RETURNED, 0x014c007a, Punch_01, StatePunch_02)                                       \
  WAIT(WRITTEN, 0x014c007b, Punch_02)                                                       \
  WAIT(RETURNED, 0x014c007c, Punch_03, StatePunch_04)                                       \
  WAIT(WRITTEN, 0x014c007d, Punch_04)                                                       \
  WAIT(TIMER, 0x014c007e, Punch_05, StatePunch_06)                                          \
  WAIT(WRITTEN, 0x014c007f, Punch_06)                                                       \
  WAIT(TIMER, 0x014c0080, Punch_07, StatePunch_08)                                          \
  WAIT(WRITTEN, 0x014c0081, Punch_08)                                                       \
  WAIT(TIMER, 0x014c0082, Punch_09, StatePunch_10)                                          \
  WAIT(WRITTEN, 0x014c0083, Punch_10)                                                       \
  PROCEDURE(WRITTEN, 0x014c0084, -1, HitGround)                                             \
  WAIT(RETURNED, 0x014c0085, HitGround_01, StateHitGround_02)                               \
  WAIT(WRITTEN, 0x014c0086, HitGround_02)                                                   \
  WAIT(TIMER, 0x014c0087, HitGround_03, StateHitGround_04)                                  \
  WAIT(WRITTEN, 0x014c0088, HitGround_04)                                                   \
  PROCEDURE(WRITTEN, 0x014c0089, -1, GrabLowerWeapons)                                      \
  WAIT(RETURNED, 0x014c008a, GrabLowerWeapons_01, StateGrabLowerWeapons_02)                 \
  WAIT(WRITTEN, 0x014c008b, GrabLowerWeapons_02)                                            \
  WAIT(RETURNED, 0x014c008c, GrabLowerWeapons_03, StateGrabLowerWeapons_04)                 \
  WAIT(WRITTEN, 0x014c008d, GrabLowerWeapons_04)                                            \
  WAIT(TIMER, 0x014c008e, GrabLowerWeapons_05, StateGrabLowerWeapons_06)                    \
  WAIT(WRITTEN, 0x014c008f, GrabLowerWeapons_06)                                            \
  WAIT(RETURNED, 0x014c0090, GrabLowerWeapons_07, StateGrabLowerWeapons_08)                 \
  WAIT(RETURN, 0x014c0091, GrabLowerWeapons_08, EReturn)                                    \
  PROCEDURE(WRITTEN, 0x014c009b, -1, GrabBothWeapons)                                       \
  WAIT(RETURNED, 0x014c009c, GrabBothWeapons_01, StateGrabBothWeapons_02)                   \
  WAIT(WRITTEN, 0x014c009d, GrabBothWeapons_02)                                             \
  WAIT(RETURNED, 0x014c009e, GrabBothWeapons_03, StateGrabBothWeapons_04)                   \
  WAIT(WRITTEN, 0x014c009f, GrabBothWeapons_04)                                             \
  WAIT(TIMER, 0x014c00a0, GrabBothWeapons_05, StateGrabBothWeapons_06)                      \
  WAIT(WRITTEN, 0x014c00a1, GrabBothWeapons_06)                                             \
  WAIT(RETURNED, 0x014c00a2, GrabBothWeapons_07, StateGrabBothWeapons_08)                   \
  WAIT(WRITTEN, 0x014c00a3, GrabBothWeapons_08)                                             \
  WAIT(TIMER, 0x014c00a4, GrabBothWeapons_09, StateGrabBothWeapons_10)                      \
  WAIT(WRITTEN, 0x014c00a5, GrabBothWeapons_10)                                             \
  WAIT(RETURNED, 0x014c00a6, GrabBothWeapons_11, StateGrabBothWeapons_12)                   \
  WAIT(RETURN, 0x014c00a7, GrabBothWeapons_12, EReturn)                                     \
  PROCEDURE(WRITTEN, 0x014c00a8, CEnemyBase::StatePreMainLoop, PreMainLoop)                 \
  PROCEDURE(WRITTEN, 0x014c00a9, CEnemyBase::StateBeWounded, BeWounded)                     \
  WAIT(TIMER, 0x014c00aa, BeWounded_01, StateBeWounded_02)                                  \
  WAIT(RETURN, 0x014c00ab, BeWounded_02, EReturn)                                           \
  PROCEDURE(WRITTEN, 0x014c00ac, CEnemyBase::StateHit, Hit)                                 \
  WAIT(RETURNED, 0x014c00ad, Hit_01, StateHit_02)                                           \
  WAIT(WRITTEN, 0x014c00ae, Hit_02)                                                         \
  WAIT(RETURNED, 0x014c00af, Hit_03, StateHit_04)                                           \
  WAIT(WRITTEN, 0x014c00b0, Hit_04)                                                         \
  WAIT(TIMER, 0x014c00b1, Hit_05, StateHit_06)                                              \
  WAIT(WRITTEN, 0x014c00b2, Hit_06)                                                         \
  WAIT(TIMER, 0x014c00b3, Hit_07, StateHit_08)                                              \
  WAIT(RETURN, 0x014c00b4, Hit_08, EReturn)                                                 \
  PROCEDURE(WRITTEN, 0x014c00b5, CEnemyBase::StateInitializeAttack, InitializeAttack)       \
  PROCEDURE(WRITTEN, 0x014c00b6, CEnemyBase::StateFire, Fire)                               \
  PROCEDURE(WRITTEN, 0x014c00b7, -1, WaitForEnemyInSight)                                   \
  WAIT(WRITTEN, 0x014c00b8, WaitForEnemyInSight_01)                                         \
  WAIT(WRITTEN, 0x014c00b9, WaitForEnemyInSight_02)                                         \
  PROCEDURE(WRITTEN, 0x014c00bc, -1, AimWeapon)                                             \
  WAIT(WRITTEN, 0x014c00bd, AimWeapon_01)                                                   \
  WAIT(TIMER, 0x014c00be, AimWeapon_02, StateAimWeapon_01)                                  \
  PROCEDURE(WRITTEN, 0x014c00c1, -1, RestWeapon)                                            \
  WAIT(WRITTEN, 0x014c00c2, RestWeapon_01)                                                  \
  WAIT(TIMER, 0x014c00c3, RestWeapon_02, StateRestWeapon_01)                                \
  PROCEDURE(WRITTEN, 0x014c00c6, -1, LaserAttack)                                           \
  WAIT(RETURNED, 0x014c00c7, LaserAttack_01, StateLaserAttack_02)                           \
  WAIT(WRITTEN, 0x014c00c8, LaserAttack_02)                                                 \
  WAIT(TIMER, 0x014c00c9, LaserAttack_03, StateLaserAttack_04)                              \
  WAIT(WRITTEN, 0x014c00ca, LaserAttack_04)                                                 \
  WAIT(RETURNED, 0x014c00cb, LaserAttack_05, StateLaserAttack_06)                           \
  WAIT(WRITTEN, 0x014c00cc, LaserAttack_06)                                                 \
  WAIT(WRITTEN, 0x014c00cd, LaserAttack_07)                                                 \
  WAIT(RETURNED, 0x014c00ce, LaserAttack_08, StateLaserAttack_09)                           \
  WAIT(WRITTEN, 0x014c00cf, LaserAttack_09)                                                 \
  WAIT(TIMER, 0x014c00d0, LaserAttack_10, StateLaserAttack_11)                              \
  WAIT(WRITTEN, 0x014c00d1, LaserAttack_11)                                                 \
  WAIT(WRITTEN, 0x014c00d2, LaserAttack_12)                                                 \
  WAIT(RETURNED, 0x014c00d3, LaserAttack_13, StateLaserAttack_14)                           \
  WAIT(WRITTEN, 0x014c00d4, LaserAttack_14)                                                 \
  PROCEDURE(WRITTEN, 0x014c00d5, -1, RocketAttack)                                          \
  WAIT(RETURNED, 0x014c00d6, RocketAttack_01, StateRocketAttack_02)                         \
  WAIT(WRITTEN, 0x014c00d7, RocketAttack_02)                                                \
  WAIT(TIMER, 0x014c00d8, RocketAttack_03, StateRocketAttack_04)                            \
  WAIT(WRITTEN, 0x014c00d9, RocketAttack_04)                                                \
  WAIT(RETURNED, 0x014c00da, RocketAttack_05, StateRocketAttack_06)                         \
  WAIT(WRITTEN, 0x014c00db, RocketAttack_06)                                                \
  WAIT(WRITTEN, 0x014c00dc, RocketAttack_07)                                                \
  WAIT(RETURNED, 0x014c00dd, RocketAttack_08, StateRocketAttack_09)                         \
  WAIT(WRITTEN, 0x014c00de, RocketAttack_09)                                                \
  WAIT(TIMER, 0x014c00df, RocketAttack_10, StateRocketAttack_11)                            \
  WAIT(WRITTEN, 0x014c00e0, RocketAttack_11)                                                \
  WAIT(WRITTEN, 0x014c00e1, RocketAttack_12)                                                \
  WAIT(RETURNED, 0x014c00e2, RocketAttack_13, StateRocketAttack_14)                         \
  WAIT(WRITTEN, 0x014c00e3, RocketAttack_14)                                                \
  PROCEDURE(WRITTEN, 0x014c00e4, -1, LavaBombAttack)                                        \
  WAIT(RETURNED, 0x014c00e5, LavaBombAttack_01, StateLavaBombAttack_02)                     \
  WAIT(WRITTEN, 0x014c00e6, LavaBombAttack_02)                                              \
  WAIT(TIMER, 0x014c00e7, LavaBombAttack_03, StateLavaBombAttack_04)                        \
  WAIT(WRITTEN, 0x014c00e8, LavaBombAttack_04)                                              \
  WAIT(RETURNED, 0x014c00e9, LavaBombAttack_05, StateLavaBombAttack_06)                     \
  WAIT(WRITTEN, 0x014c00ea, LavaBombAttack_06)                                              \
  WAIT(WRITTEN, 0x014c00eb, LavaBombAttack_07)                                              \
  WAIT(RETURNED, 0x014c00ec, LavaBombAttack_08, StateLavaBombAttack_09)                     \
  WAIT(WRITTEN, 0x014c00ed, LavaBombAttack_09)                                              \
  WAIT(TIMER, 0x014c00ee, LavaBombAttack_10, StateLavaBombAttack_11)                        \
  WAIT(WRITTEN, 0x014c00ef, LavaBombAttack_11)                                              \
  WAIT(WRITTEN, 0x014c00f0, LavaBombAttack_12)                                              \
  WAIT(RETURNED, 0x014c00f1, LavaBombAttack_13, StateLavaBombAttack_14)                     \
  WAIT(WRITTEN, 0x014c00f2, LavaBombAttack_14)                                              \
  PROCEDURE(WRITTEN, 0x014c00f3, -1, ElectricityAttack)                                     \
  WAIT(RETURNED, 0x014c00f4, ElectricityAttack_01, StateElectricityAttack_02)               \
  WAIT(WRITTEN, 0x014c00f5, ElectricityAttack_02)                                           \
  WAIT(TIMER, 0x014c00f6, ElectricityAttack_03, StateElectricityAttack_04)                  \
  WAIT(WRITTEN, 0x014c00f7, ElectricityAttack_04)                                           \
  WAIT(WRITTEN, 0x014c00f8, ElectricityAttack_05)                                           \
  WAIT(RETURNED, 0x014c00f9, ElectricityAttack_06, StateElectricityAttack_07)               \
  WAIT(WRITTEN, 0x014c00fa, ElectricityAttack_07)                                           \
  WAIT(TIMER, 0x014c00fb, ElectricityAttack_08, StateElectricityAttack_09)                  \
  WAIT(WRITTEN, 0x014c00fc, ElectricityAttack_09)                                           \
  WAIT(WRITTEN, 0x014c00fd, ElectricityAttack_10)                                           \
  WAIT(TIMER, 0x014c00fe, ElectricityAttack_11, StateElectricityAttack_10)                  \
  WAIT(WRITTEN, 0x014c00ff, ElectricityAttack_12)                                           \
  WAIT(TIMER, 0x014c0100, ElectricityAttack_13, StateElectricityAttack_14)                  \
  WAIT(WRITTEN, 0x014c0101, ElectricityAttack_14)                                           \
  WAIT(WRITTEN, 0x014c0102, ElectricityAttack_15)                                           \
  WAIT(RETURNED, 0x014c0103, ElectricityAttack_16, StateElectricityAttack_17)               \
  WAIT(WRITTEN, 0x014c0104, ElectricityAttack_17)                                           \
  PROCEDURE(WRITTEN, 0x014c0106, -1, FireBreathAttack)                                      \
  WAIT(RETURNED, 0x014c0107, FireBreathAttack_01, StateFireBreathAttack_02)                 \
  WAIT(WRITTEN, 0x014c0108, FireBreathAttack_02)                                            \
  WAIT(RETURNED, 0x014c0109, FireBreathAttack_03, StateFireBreathAttack_04)                 \
  WAIT(WRITTEN, 0x014c010a, FireBreathAttack_04)                                            \
  WAIT(RETURNED, 0x014c010b, FireBreathAttack_05, StateFireBreathAttack_06)                 \
  WAIT(WRITTEN, 0x014c010c, FireBreathAttack_06)                                            \
  WAIT(WRITTEN, 0x014c010d, FireBreathAttack_07)                                            \
  WAIT(TIMER, 0x014c010e, FireBreathAttack_08, StateFireBreathAttack_09)                    \
  WAIT(WRITTEN, 0x014c010f, FireBreathAttack_09)                                            \
  WAIT(TIMER, 0x014c0110, FireBreathAttack_10, StateFireBreathAttack_11)                    \
  WAIT(WRITTEN, 0x014c0111, FireBreathAttack_11)                                            \
  WAIT(WRITTEN, 0x014c0112, FireBreathAttack_12)                                            \
  WAIT(RETURNED, 0x014c0113, FireBreathAttack_13, StateFireBreathAttack_14)                 \
  WAIT(WRITTEN, 0x014c0114, FireBreathAttack_14)                                            \
  PROCEDURE(WRITTEN, 0x014c0115, -1, JumpIntoPyramid)                                       \
  WAIT(TIMER, 0x014c0116, JumpIntoPyramid_01, StateJumpIntoPyramid_02)                      \
  WAIT(WRITTEN, 0x014c0117, JumpIntoPyramid_02)                                             \
  WAIT(WRITTEN, 0x014c0118, JumpIntoPyramid_03)                                             \
  WAIT(TIMER, 0x014c0119, JumpIntoPyramid_04, StateJumpIntoPyramid_03)                      \
  WAIT(TIMER, 0x014c011a, JumpIntoPyramid_05, StateJumpIntoPyramid_06)                      \
  WAIT(WRITTEN, 0x014c011b, JumpIntoPyramid_06)                                             \
  WAIT(TIMER, 0x014c011c, JumpIntoPyramid_07, StateJumpIntoPyramid_08)                      \
  WAIT(WRITTEN, 0x014c011d, JumpIntoPyramid_08)                                             \
  WAIT(RETURNED, 0x014c011e, JumpIntoPyramid_09, StateJumpIntoPyramid_10)                   \
  WAIT(WRITTEN, 0x014c011f, JumpIntoPyramid_10)                                             \
  PROCEDURE(WRITTEN, 0x014c0122, -1, TeleportIntoPyramid)                                   \
  WAIT(TIMER, 0x014c0123, TeleportIntoPyramid_01, StateTeleportIntoPyramid_02)              \
  WAIT(WRITTEN, 0x014c0124, TeleportIntoPyramid_02)                                         \
  WAIT(RETURNED, 0x014c0125, TeleportIntoPyramid_03, StateTeleportIntoPyramid_04)           \
  WAIT(WRITTEN, 0x014c0126, TeleportIntoPyramid_04)                                         \
  PROCEDURE(WRITTEN, 0x014c0127, -1, Regenerate)                                            \
  WAIT(WRITTEN, 0x014c0128, Regenerate_01)                                                  \
  WAIT(TIMER, 0x014c0129, Regenerate_02, StateRegenerate_03)                                \
  WAIT(WRITTEN, 0x014c012a, Regenerate_03)                                                  \
  WAIT(WRITTEN, 0x014c012b, Regenerate_04)                                                  \
  PROCEDURE(WRITTEN, 0x014c012c, CEnemyBase::StateStopAttack, StopAttack)                   \
  WAIT(RETURNED, 0x014c012d, StopAttack_01, CEnemyBase::StateStopAttack)                    \
  PROCEDURE(WRITTEN, 0x014c0130, -1, StartFighting)                                         \
  PROCEDURE(WRITTEN, 0x014c0131, -1, StartPyramidFight)                                     \
  PROCEDURE(WRITTEN, 0x014c0132, CEnemyBase::StateDeath, Death)                             \
  WAIT(TIMER, 0x014c0133, Death_01, StateDeath_02)                                          \
  WAIT(WRITTEN, 0x014c0134, Death_02)                                                       \
  WAIT(TIMER, 0x014c0135, Death_03, StateDeath_04)                                          \
  WAIT(WRITTEN, 0x014c0136, Death_04)                                                       \
  WAIT(TIMER, 0x014c0137, Death_05, StateDeath_06)                                          \
  WAIT(WRITTEN, 0x014c0138, Death_06)                                                       \
  WAIT(TIMER, 0x014c0139, Death_07, StateDeath_08)                                          \
  WAIT(WRITTEN, 0x014c013a, Death_08)                                                       \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                           \
  WAIT(TIMER, 0x014c013b, Main_01, StateMain_02)                                            \
  WAIT(WRITTEN, 0x014c013c, Main_02)                                                        \
  WAIT(WRITTEN, 0x014c013d, Main_03)                                                        \
  WAIT(WRITTEN, 0x014c013e, Main_04)                                                        \
  PROCEDURE(WRITTEN, 0x014c0141, -1, EventLoop)                                             \
  WAIT(WRITTEN, 0x014c0142, EventLoop_01)
// clang-format on

class VARDEX_API CDevil : public CEnemyBase {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_BASE = 0x14C00,
    CLASS_PROJECTILE = 0x14C01,
    CLASS_EFFECTOR = 0x14C02,
    MODEL_DEVIL = 0x14C0A,
    TEXTURE_DEVIL = 0x14C0B,
    MODEL_LASER = 0x14C14,
    TEXTURE_LASER = 0x14C15,
    MODEL_ROCKET_LAUNCHER = 0x14C16,
    TEXTURE_ROCKET_LAUNCHER = 0x14C17,
    MODEL_PROJECTILE_GUN = 0x14C18,
    TEXTURE_PROJECTILE_GUN = 0x14C19,
    MODEL_ELECTRICITY_GUN = 0x14C1A,
    TEXTURE_ELECTRICITY_GUN = 0x14C1B,
    SOUND_ANGER01 = 0x14C3C,
    SOUND_ANGER02 = 0x14C3D,
    SOUND_ATTACK_CLOSE = 0x14C3E,
    SOUND_CELEBRATE01 = 0x14C3F,
    SOUND_DEATH = 0x14C41,
    SOUND_GRAB_WEAPONS_LOWER = 0x14C42,
    SOUND_GRAB_WEAPONS_UPPER = 0x14C43,
    SOUND_GETUP = 0x14C44,
    SOUND_IDLE = 0x14C45,
    SOUND_PUNCH = 0x14C46,
    SOUND_SMASH = 0x14C47,
    SOUND_WALK_LEFT = 0x14C48,
    SOUND_WALK_RIGHT = 0x14C49,
    SOUND_WOUND = 0x14C4A,
    SOUND_ATTACK_BREATH_START = 0x14C4B,
    SOUND_BREATH_PROJECTILE = 0x14C4C,
    SOUND_ATTACK_BREATH_END = 0x14C4D,
    SOUND_HEAL = 0x14C4E,
    SOUND_ROCKET_LAUNCHER = 0x14C4F,
    SOUND_LASER = 0x14C50,
    SOUND_LAVA_BOMB = 0x14C51,
    SOUND_SPIRIT_BEAM = 0x14C52,
    SOUND_ATTACK_BREATH = 0x14C53,
    SOUND_ENTER = 0x14C54,
    SOUND_DEATH_PARTICLES = 0x14C55,
    SOUND_DISAPPEAR = 0x14C56,
  };

  // The model's animations the boss's procedures start.
  enum Animation : INDEX {
    ANIM_INTRO_POSE = 0,
    ANIM_WAIT_FOR_TRIGGER = 1,
    ANIM_WALK_START = 20,
    ANIM_WALK = 21,
    ANIM_WALK_STOP = 22,
    ANIM_IDLE = 23,
    ANIM_WOUND = 26,
    ANIM_DEATH = 29,
    // The attacks': raising, holding and lowering the lower and the upper weapons, the close hit, the breath.
    ANIM_LOWER_WEAPONS_RAISE = 10,
    ANIM_LOWER_WEAPONS_HOLD = 11,
    ANIM_LOWER_WEAPONS_LOWER = 12,
    ANIM_UPPER_WEAPONS_RAISE = 13,
    ANIM_UPPER_WEAPONS_HOLD = 14,
    ANIM_UPPER_WEAPONS_LOWER = 15,
    ANIM_ATTACK_CLOSE = 16,
    ANIM_BREATH_START = 17,
    ANIM_BREATH = 18,
    ANIM_BREATH_END = 19,
  };
  // The weapon attachments.
  enum WeaponAttachment : INDEX {
    WEAPON_LASER = 0,
    WEAPON_PROJECTILE_GUN = 1,
    WEAPON_ELECTRICITY_GUN = 2,
    WEAPON_ROCKET_LAUNCHER = 3,
  };
  // The light's animations: at rest, and the flash of a weapon firing.
  enum LightAnimation : INDEX {
    LIGHT_ANIM_FLASH = 3,
    LIGHT_ANIM_REST = 5,
  };
  // A start time never reached: the effect is off.
  static constexpr FLOAT EffectOff = 3e38f;

  // Properties, in table order; their ids are kept in saved games.
  INDEX m_iWeaponAttachment{};
  FLOAT m_aWeaponPitchStep{};
  FLOAT m_aWeaponHeadingStep{};
  FLOAT m_fFireTime{};
  CAnimObject m_aoLightAnimation;
  // The current script marker.
  CEntityPointer m_penAction;
  INDEX m_iFiredProjectiles{};
  INDEX m_iToFireProjectiles{};
  FLOAT m_fPauseStretcher{};
  FLOAT m_tmLastPause{};
  DevilState m_dsDevilState{};
  FLOAT m_tmLastAngry{};
  // Where the marker that ordered the jump or teleport into the pyramid stands.
  CPlacement3D m_plPyramidTarget;
  FLOAT m_tmPhaseStart{};
  DevilState m_dsLastPrintedState{};
  DevilAttackPower m_dapAttackPower{};
  DevilAttackPower m_dapLastPrintedPower{};
  BOOL m_bHasUpperWeapons{};
  FLOAT3D m_vBeamSource{};
  FLOAT3D m_vBeamTarget{};
  BOOL m_bRenderBeam{};
  FLOAT m_fAdjustWeaponTime{};
  BOOL m_bWasOnceInMainLoop{};
  FLOAT m_tmHitBySpaceShipBeam{};
  CSoundObject m_soFootL;
  CSoundObject m_soFootR;
  FLOAT m_fLastWalkTime{};
  FLOAT m_tmFireBreathStart{};
  FLOAT m_tmFireBreathStop{};
  FLOAT3D m_vFireBreathSource{};
  FLOAT3D m_vFireBreathTarget{};
  FLOAT m_tmRegenerationStart{};
  FLOAT m_tmRegenerationStop{};
  FLOAT m_tmNextFXTime{};
  INDEX m_iNextWeaponSound{};
  CSoundObject m_soWeapon0;
  CSoundObject m_soWeapon1;
  CSoundObject m_soWeapon2;
  CSoundObject m_soWeapon3;
  CSoundObject m_soWeapon4;
  INDEX m_iAngerAnim{};
  INDEX m_iAngerSound{};
  FLOAT m_tmDeathTime{};
  INDEX m_iLastPrintedAnim{};
  INDEX m_iLastPrintedNextAnim{};
  DevilState m_dsStateBeforeRegeneration{};
  CSoundObject m_soExtra;
  CSoundObject m_soGrabLower;
  CSoundObject m_soGrabUpper;
  CSoundObject m_soEnter;
  // A static figure of the intro: it stands, takes no damage and never fights.
  BOOL m_bForIntro{};

  // Not saved: set up again after a load (Read_t).
  CLightSource m_lsLightSource;

  CDevil();
  ~CDevil() override;
  void SetDefaultProperties() override;

  // --- engine overrides (Devil.cpp) ---
  void Read_t(CTStream *pstr) override;
  void Precache() override;
  // The radius commands, then the enemy base's handling of every event.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  CLightSource *GetLightSource() override;
  // Only script markers.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;
  // Harmed only while it fights, never by telefrag or by itself; in the city fight a hit takes at most half
  // the health, and none below 1000.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  void PostMoving() override;
  // Fixed shading (DevilBody.cpp).
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  // The beam, the fire breath, the regeneration and the death (DevilBody.cpp).
  void RenderParticles() override;

  // --- the enemy interface ---
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  FLOAT GetCrushHealth() override;
  BOOL ForcesCannonballToExplode() override;
  FLOAT GetLockRotationSpeed() override;
  // The attacks' distance-dependent speeds (DevilAttacks.cpp).
  void SetSpeedsToDesiredPosition(const FLOAT3D &vPosDelta, FLOAT fPosDist, BOOL bGoingToPlayer) override;

  // --- the attacks (DevilAttacks.cpp) ---
  // The pivot and the muzzle of the weapon attachment in use, in the boss's frame and in the world; the
  // muzzle turns with the attachment's angles. Any other attachment number pivots at the boss's origin.
  FLOAT3D WeaponPivot() const;
  FLOAT3D WeaponPivotAbsolute() const;
  FLOAT3D MuzzlePosition() const;
  FLOAT3D MuzzlePositionAbsolute() const;
  // The weapon sounds play in turn on the five weapon sound objects.
  void PlayWeaponSound(ULONG idSoundComponent);
  void WeaponFlash();
  void StopWeaponSound();
  // Lead: the share of the target's velocity the shot leads it by; the laser's pitch offset in degrees.
  void ShootLaser(FLOAT fLead, ANGLE aPitchOffset);
  void ShootRocket(FLOAT fLead);
  void ShootLavaBomb();
  // An order that takes the boss out of a running attack ends its beam and breath (the weapon keeps its
  // angles).
  void EndAttackEffects();

  // --- the script (DevilScript.cpp) ---
  // The marker the script stands at: the "Action" when it is a script marker, else none.
  CDevilMarker *GetActionMarker() const;
  // Draws the roar the next Roar plays: its animation and sound.
  void ChooseAnger();
  // The two physics the boss moves with: scripted through the city, and fighting.
  void SetScriptPhysics();
  void SetFightPhysics();
  // The arm weapons as model attachments: the laser and projectile gun, the rocket launcher and
  // electricity gun; RemoveWeapons takes all four off.
  void AttachLowerWeapons();
  void AttachUpperWeapons();
  void RemoveWeapons();
  // The end of the jump or teleport into the pyramid: armed, at medium power, roaming anywhere.
  void EnterPyramidFight();

  // --- the body (DevilBody.cpp) ---
  void SetupLightSource();
  void PlayLightAnim(INDEX iAnim, ULONG ulFlags);
  // The footsteps' shake, damage and sound; first in PostMoving.
  void FootStep();
  // Range damage under a point given in the boss's frame.
  void FootDamage(const FLOAT3D &vOffset);
  // The world settings controller's screen shake from the boss, felt near or far; nothing without a
  // controller.
  void ScreenShake(TIME tmStart, FLOAT fStrength);
  void ScreenShakeFar(TIME tmStart, FLOAT fStrength);
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;

  // --- regeneration (DevilRegeneration.cpp) ---
  // The per-tick healing and the order to regenerate; last in PostMoving.
  void RegenerationTick();
  // End the fire breath and the regeneration now (their particles fade out).
  void StopFireBreath();
  void StopRegeneration();

  // --- the console traces (DevilDebug.cpp) ---
  // The line the event loop prints of an event it takes, when the final-boss trace is on.
  void TraceEventLoop(const char *strEvent) const;
  // The traces and the dump the console switches ask for; first in AdjustShadingParameters, so only a boss
  // that is drawn prints.
  void PrintConsoleTraces();
  void TracePhase();
  void TraceAnimations();
  void DumpData() const;

  VX_STATE_MEMBERS(CDevil_STATES);

private:
  // The event loop's orders (Devil.cpp).
  void CarryOutCommand(const EDevilCommand &eCommand);
  // The script's step at the current marker, from whichever of DestroyCity's states it is taken
  // (DevilScript.cpp).
  void CarryOutAction();
  // The smash and the punch: the blow's animation, its sound and the two targets knocked down after their
  // waits.
  struct Blow;
  static const Blow &BlowOf(SLONG slProcedure);
  void BlowStep(SLONG slProcedure, INDEX iStep);
  // The walk-stop played out (to a little before its end), then on to slWait.
  void StepToAHalt(SLONG slThis, SLONG slWait);
  // The roar that follows the jump's landing or the teleport, then on to slWait.
  void LandingRoar(SLONG slThis, SLONG slWait);
  // The markers the script reached in the tick it last moved on in, so that a chain of markers that take no
  // time and lead back into themselves ends instead of spinning; not saved, since it only holds within one
  // tick.
  INDEX m_iScriptTick = -1;
  std::vector<const CEntity *> m_apenReachedThisTick;

  // The attacks' steps (DevilAttacks.cpp).
  CEntity *AttackTarget() const;
  CAttachmentModelObject *WeaponModel() const;
  ANGLE3D WeaponAngles() const;
  // A point given in the weapon attachment's frame, in the boss's frame.
  FLOAT3D WeaponPoint(const FLOAT3D &vInAttachment) const;
  FLOAT3D BossToWorld(const FLOAT3D &vInBoss) const;
  // The weapon's steps toward the angles, over the adjust time from now on.
  void TurnWeaponOver(const ANGLE3D &aWanted, TIME tmAdjust);
  // One tick of a weapon turn; true once it has taken its time.
  BOOL TurnWeaponStep();
  void ShootAtPredicted(ProjectileType prtType, FLOAT fSpeed, FLOAT fLead, const ANGLE3D &aOffset);
  // The lower or upper weapons raised: the raise animation, then the timer that ends it.
  void RaiseWeapons(Animation iRaise, SLONG slThisState, SLONG slNextState);
  void HoldWeapon(Animation iHold, WeaponAttachment iWeapon, TIME tmAdjust);
  // A volley ends once its target is more than the volley cone off the boss's facing (or gone).
  void EndVolleyOutOfCone();
  // The beam's end trails the target, and what its ray meets first is hurt.
  void BeamStep();
  void SpawnHitGroundEffector(const CPlacement3D &pl, FLOAT fSize);
};
VX_DECLARE_CLASS_RECORD(CDevil);
