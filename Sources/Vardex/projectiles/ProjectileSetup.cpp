// The set-up of each projectile type: its look, physics, launch, flight and damage, read from one row per
// type, with what a type does beyond its row in its own member.
#include "projectiles/Projectile.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "enemy_ai/EnemyBase.h"
#include "particles/Particles.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/ProjectileSetupTable.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <algorithm>

namespace {

using C = CProjectile;
using PS = ProjectileSetup;

// The engine's flags by group: physics, collision.
constexpr ULONG PhysA = EPF_PROJECTILE_PROPELLED, CollA = ECF_SOLID_SHOT;
// Bouncing bodies: the grenade, the bombs and the beasts' debris. The rows that use this pair
// launch as Free or FreeLobbed, so the throw gives the speed and nothing drives them on.
constexpr ULONG PhysB = EPF_PROJECTILE_BOUNCING, CollB = ECF_SOLID_SHOT;
// Slides along what it touches and collides as an energy shot: the player's flame and both
// dragonman fires.
constexpr ULONG PhysC = EPF_PROJECTILE_PROPELLED_SLIDING, CollC = ECF_ENERGY_SHOT;
// The same physics as PhysA with the energy collision in place of the solid one. Many of the
// enemies' fires and lasers use it.
constexpr ULONG PhysD = EPF_PROJECTILE_PROPELLED, CollD = ECF_ENERGY_SHOT;
// Falls and turns with its flight, though its rows, the firecracker and the wind, launch as
// Propelled.
constexpr ULONG PhysE = EPF_PROJECTILE_FALLING_ORIENTED, CollE = ECF_ENERGY_SHOT;
// The solid counterpart of PhysC, used by the elemental rocks and by guided bodies such as the
// beast's projectiles.
constexpr ULONG PhysF = EPF_PROJECTILE_PROPELLED_SLIDING, CollF = ECF_SOLID_SHOT;
// Falls without being turned along its path, which leaves the Tumble spin of the lava comet and
// the afterburner debris to show.
constexpr ULONG PhysG = EPF_PROJECTILE_FALLING, CollG = ECF_ENERGY_SHOT;
// Differs from PhysE in the collision alone; the larva's tail is its one row.
constexpr ULONG PhysH = EPF_PROJECTILE_FALLING_ORIENTED, CollH = ECF_SOLID_SHOT;

// Short names for the bits of ps_ulFlags. SetUpFlight turns them into m_bExplode, m_bHasLight,
// m_bCanHitSameType and m_bHitOnDeath, in that order, and a bit left out of a row clears its
// member.
constexpr ULONG E = PS::Explode, L = PS::Light, S = PS::SameType, D = PS::OnDeath;
// Marks a row whose projectile is given no health. It is compared for exact equality, so no real
// health may have this value.
constexpr FLOAT NoHealth = PS::NoHealth;
// Stands for the speed the spawner left in m_fLaunchSpeed, as in the grenade's row. A row that
// uses it needs that member set before the set-up runs.
constexpr FLOAT AtLaunchSpeed = PS::AtLaunchSpeed;
// Stands for the projectile's own m_fStretch; the meteor's row uses it. SetUpBody looks for it in
// the first of the three parts, and then applies m_fStretch to all three.
constexpr FLOAT AtStretch = PS::AtStretch;

// clang-format off
// One row a type, its fields named in their order: type and flags; look; launch and flight; damage and
// explosion; life and spin; flight sound and steering.
constexpr ProjectileSetup _apsSetups[] = {
    {.ps_prtType = PRT_ROCKET, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ROCKET, .ps_idTexture = C::TEXTURE_ROCKET,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 30,
     .ps_dvVariant = PS::Cooperative, .ps_afDirect = {100, 75}, .ps_afRange = {50, 75}, .ps_fHotSpot = 4,
     .ps_fFallOff = 8, .ps_fSoundRange = 50, .ps_ulFlags = E | L | S | D,
     .ps_fLingerTime = 1.125f, .ps_fHealth = 5, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f,
     .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_FLYING, .fs_fFallOff = 20, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 1}},
    {.ps_prtType = PRT_WALKER_ROCKET, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ROCKET, .ps_idTexture = C::TEXTURE_ROCKET,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 30,
     .ps_dvVariant = PS::Difficulty, .ps_afDirect = {100, 40}, .ps_afRange = {50, 20}, .ps_fHotSpot = 4,
     .ps_fFallOff = 8, .ps_fSoundRange = 50, .ps_ulFlags = E | L | S | D,
     .ps_fLingerTime = 1.125f, .ps_fHealth = 5, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f,
     .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_FLYING, .fs_fFallOff = 20, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 1}},
    {.ps_prtType = PRT_GRENADE, .ps_ulPhysicsFlags = PhysB, .ps_ulCollisionFlags = CollB,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_GRENADE, .ps_idTexture = C::TEXTURE_GRENADE,
     .ps_lkLaunch = PS::FreeLobbed, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveSlide,
     .ps_fFlyTime = 3,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {75, 75}, .ps_afRange = {100, 100}, .ps_fHotSpot = 4,
     .ps_fFallOff = 8, .ps_fSoundRange = 50, .ps_ulFlags = E | L | S | D,
     .ps_fHealth = 20, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f, .ps_skSpin = PS::GrenadeSpin},
    {.ps_prtType = PRT_FLAME, .ps_ulPhysicsFlags = PhysC, .ps_ulCollisionFlags = CollC,
     .ps_lkLook = PS::EditorModelSeeThrough, .ps_idModel = C::MODEL_FLAME,
     .ps_lkLaunch = PS::PropelledFlame, .ps_fSpeed = 25, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 1,
     .ps_dvVariant = PS::Cooperative, .ps_afDirect = {10, 4}, .ps_ulFlags = L,
     .ps_fLingerTime = 0.3f, .ps_fHealth = NoHealth, .ps_tmBoxChangeDelay = 0.1f, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_LASER_RAY, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_LASER,
     .ps_idTexture = C::TEXTURE_GREEN_LASER,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 120, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 3,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.025f,
     .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_CATMAN_FIRE, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_CATMAN_FIRE,
     .ps_idTexture = C::TEXTURE_CATMAN_FIRE,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 15, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {5, 5}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_HEADMAN_FIRECRACKER, .ps_ulPhysicsFlags = PhysE, .ps_ulCollisionFlags = CollE,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_HEADMAN_FIRECRACKER,
     .ps_idTexture = C::TEXTURE_HEADMAN_FIRECRACKER, .ps_afStretch = {0.75f, 0.75f, 0.75f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 25, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {4, 4},
     .ps_fHealth = NoHealth, .ps_skSpin = PS::BankJitter},
    {.ps_prtType = PRT_HEADMAN_ROCKETMAN, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_HEADMAN_BLADE,
     .ps_idTexture = C::TEXTURE_HEADMAN_BLADE, .ps_idReflection = C::TEXTURE_REFLECTION_LIGHT_BLUE_METAL01,
     .ps_idSpecular = C::TEXTURE_SPECULAR_MEDIUM, .ps_afStretch = {0.5f, 0.5f, 0.5f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {5, 5}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_HEADMAN_BOMBER, .ps_ulPhysicsFlags = PhysB, .ps_ulCollisionFlags = CollB,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_HEADMAN_BOMB, .ps_idTexture = C::TEXTURE_HEADMAN_BOMB,
     .ps_lkLaunch = PS::Free, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 2.5f,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_afRange = {15, 15}, .ps_fHotSpot = 1,
     .ps_fFallOff = 6, .ps_fSoundRange = 25, .ps_ulFlags = E | S | D,
     .ps_fHealth = 5, .ps_skSpin = PS::Tumble},
    {.ps_prtType = PRT_BONEMAN_FIRE, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_BONEMAN_FIRE,
     .ps_idTexture = C::TEXTURE_BONEMAN_FIRE,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10},
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_WOMAN_FIRE, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_WOMAN_FIRE,
     .ps_idTexture = C::TEXTURE_WOMAN_FIRE,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {8, 8}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_DRAGONMAN_FIRE, .ps_ulPhysicsFlags = PhysC, .ps_ulCollisionFlags = CollC,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_DRAGONMAN_FIRE,
     .ps_idTexture = C::TEXTURE_DRAGONMAN_FIRE1,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {7, 7}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_DRAGONMAN_STRONG_FIRE, .ps_ulPhysicsFlags = PhysC, .ps_ulCollisionFlags = CollC,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_DRAGONMAN_FIRE,
     .ps_idTexture = C::TEXTURE_DRAGONMAN_FIRE2,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 40, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {14, 14}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_STONEMAN_FIRE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_STONE, .ps_idTexture = C::TEXTURE_ELEM_STONE,
     .ps_afStretch = {0.4f, 0.4f, 0.4f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {7, 7}, .ps_ulFlags = D,
     .ps_fHealth = 10, .ps_skSpin = PS::RockSpin},
    {.ps_prtType = PRT_STONEMAN_BIG_FIRE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_STONE, .ps_idTexture = C::TEXTURE_ELEM_STONE,
     .ps_afStretch = {0.75f, 0.75f, 0.75f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 50, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {12.5f, 12.5f}, .ps_ulFlags = D,
     .ps_fHealth = 20, .ps_skSpin = PS::RockSpin},
    {.ps_prtType = PRT_STONEMAN_LARGE_FIRE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_STONE, .ps_idTexture = C::TEXTURE_ELEM_STONE,
     .ps_afStretch = {2.25f, 2.25f, 2.25f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 80, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20}, .ps_ulFlags = D,
     .ps_fHealth = 40, .ps_skSpin = PS::RockSpin},
    {.ps_prtType = PRT_LAVAMAN_STONE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_LAVA_STONE,
     .ps_idTexture = C::TEXTURE_ELEM_LAVA_STONE, .ps_afStretch = {0.4f, 0.4f, 0.4f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {7, 7}, .ps_ulFlags = D,
     .ps_fHealth = 10, .ps_skSpin = PS::RockSpin},
    {.ps_prtType = PRT_ICEMAN_FIRE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_ICE, .ps_idTexture = C::TEXTURE_ELEM_ICE,
     .ps_afStretch = {0.4f, 0.4f, 0.4f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {7, 7}, .ps_ulFlags = D,
     .ps_fHealth = 10, .ps_skSpin = PS::RockSpin},
    {.ps_prtType = PRT_ICEMAN_BIG_FIRE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_ICE, .ps_idTexture = C::TEXTURE_ELEM_ICE,
     .ps_afStretch = {0.75f, 0.75f, 0.75f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 50, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {12.5f, 12.5f}, .ps_ulFlags = D,
     .ps_fHealth = 20, .ps_skSpin = PS::RockSpin},
    {.ps_prtType = PRT_ICEMAN_LARGE_FIRE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_ICE, .ps_idTexture = C::TEXTURE_ELEM_ICE,
     .ps_afStretch = {2.25f, 2.25f, 2.25f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 80, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20}, .ps_ulFlags = D,
     .ps_fHealth = 40, .ps_skSpin = PS::RockSpin},
    {.ps_prtType = PRT_LAVAMAN_BIG_BOMB, .ps_ulPhysicsFlags = PhysB, .ps_ulCollisionFlags = CollB,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_LAVA_BOMB,
     .ps_idTexture = C::TEXTURE_ELEM_LAVA_BOMB, .ps_afStretch = {6, 6, 6},
     .ps_lkLaunch = PS::Free, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 20,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20}, .ps_afRange = {10, 10}, .ps_fHotSpot = 7.5f,
     .ps_fFallOff = 15, .ps_fSoundRange = 50, .ps_ulFlags = E | D,
     .ps_fLingerTime = 4, .ps_fHealth = 30, .ps_skSpin = PS::PitchSpin},
    {.ps_prtType = PRT_LAVAMAN_BOMB, .ps_ulPhysicsFlags = PhysB, .ps_ulCollisionFlags = CollB,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_LAVA_BOMB,
     .ps_idTexture = C::TEXTURE_ELEM_LAVA_BOMB, .ps_afStretch = {1.5f, 1.5f, 1.5f},
     .ps_lkLaunch = PS::Free, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 20,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_afRange = {5, 5}, .ps_fHotSpot = 5,
     .ps_fFallOff = 10, .ps_fSoundRange = 50, .ps_ulFlags = E | D,
     .ps_fLingerTime = 4, .ps_fHealth = 10, .ps_skSpin = PS::PitchSpin},
    {.ps_prtType = PRT_HUANMAN_FIRE, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_HUANMAN_FIRE,
     .ps_idTexture = C::TEXTURE_HUANMAN_FIRE, .ps_idReflection = C::TEXTURE_REFLECTION_LIGHT_METAL01,
     .ps_idSpecular = C::TEXTURE_SPECULAR_STRONG, .ps_afStretch = {0.5f, 0.5f, 0.5f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_FISHMAN_FIRE, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_FISHMAN_FIRE,
     .ps_idTexture = C::TEXTURE_FISHMAN_FIRE,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {5, 5}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_MANTAMAN_FIRE, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_MANTAMAN_FIRE,
     .ps_idTexture = C::TEXTURE_MANTAMAN_FIRE,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 35, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {7, 7}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_CYBORG_LASER, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_CYBORG_LASER,
     .ps_idTexture = C::TEXTURE_CYBORG_LASER,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 60, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 4,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {5, 5}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_CYBORG_BOMB, .ps_ulPhysicsFlags = PhysB, .ps_ulCollisionFlags = CollB,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_CYBORG_BOMB, .ps_idTexture = C::TEXTURE_CYBORG_BOMB,
     .ps_lkLaunch = PS::Free, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 2.5f,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_afRange = {15, 15}, .ps_fHotSpot = 1,
     .ps_fFallOff = 6, .ps_fSoundRange = 25, .ps_ulFlags = E | S | D,
     .ps_fHealth = 5, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_LAVA_COMET, .ps_ulPhysicsFlags = PhysG, .ps_ulCollisionFlags = CollG,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_LAVA, .ps_idTexture = C::TEXTURE_LAVA,
     .ps_lkLaunch = PS::Free, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {5, 5}, .ps_afRange = {5, 5}, .ps_fHotSpot = 1,
     .ps_fFallOff = 4, .ps_ulFlags = E,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::Tumble},
    {.ps_prtType = PRT_BEAST_PROJECTILE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_BEAST_FIRE, .ps_idTexture = C::TEXTURE_BEAST_FIRE,
     .ps_afStretch = {1.5f, 1.5f, 1.5f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 60, .ps_pmtMovingType = MoveGuided, .ps_fFlyTime = 10,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_ulFlags = D,
     .ps_fHealth = 10, .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_BEAST_FLYING, .fs_fFallOff = 20, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 1},
     .ps_fGuidedSpeed = 30, .ps_fRotationSpeed = 175},
    {.ps_prtType = PRT_BEAST_BIG_PROJECTILE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_BEAST_FIRE, .ps_idTexture = C::TEXTURE_BEAST_BIG_FIRE,
     .ps_afStretch = {2.5f, 2.5f, 2.5f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 60, .ps_pmtMovingType = MoveGuidedFast, .ps_fFlyTime = 10,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20},
     .ps_fHealth = 10000, .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_BEAST_FLYING, .fs_fFallOff = 50, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 0.75f},
     .ps_fGuidedSpeed = 90, .ps_fRotationSpeed = 100},
    {.ps_prtType = PRT_BEAST_DEBRIS, .ps_ulPhysicsFlags = PhysB, .ps_ulCollisionFlags = CollB,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_BEAST_FIRE, .ps_idTexture = C::TEXTURE_BEAST_FIRE,
     .ps_afStretch = {0.75f, 0.75f, 0.75f},
     .ps_lkLaunch = PS::Free, .ps_fSpeed = 20, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 10,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {0, 0}, .ps_ulFlags = D,
     .ps_fHealth = 1, .ps_skSpin = PS::NoSpin,
     .ps_fRotationSpeed = 100},
    {.ps_prtType = PRT_BEAST_BIG_DEBRIS, .ps_ulPhysicsFlags = PhysB, .ps_ulCollisionFlags = CollB,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_BEAST_FIRE, .ps_idTexture = C::TEXTURE_BEAST_BIG_FIRE,
     .ps_afStretch = {1, 1, 1},
     .ps_lkLaunch = PS::Free, .ps_fSpeed = 20, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 10,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {0, 0}, .ps_ulFlags = D,
     .ps_fHealth = 1, .ps_skSpin = PS::NoSpin,
     .ps_fRotationSpeed = 100},
    {.ps_prtType = PRT_DEVIL_LASER, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_CYBORG_LASER,
     .ps_idTexture = C::TEXTURE_CYBORG_LASER, .ps_afStretch = {4, 4, 2},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 100, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_DEVIL_ROCKET, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ROCKET, .ps_idTexture = C::TEXTURE_ROCKET,
     .ps_afStretch = {12, 12, 8},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 60, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 50,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {50, 50}, .ps_afRange = {50, 50}, .ps_fHotSpot = 2,
     .ps_fFallOff = 10, .ps_fSoundRange = 100, .ps_ulFlags = E | L | S | D,
     .ps_fLingerTime = 1.125f, .ps_fHealth = 25, .ps_tmBoxChangeDelay = 10000, .ps_tmFadeInTime = 0.05f,
     .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_FLYING, .fs_fFallOff = 100, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 1}},
    {.ps_prtType = PRT_DEVIL_GUIDED_PROJECTILE, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_BEAST_FIRE, .ps_idTexture = C::TEXTURE_BEAST_BIG_FIRE,
     .ps_afStretch = {2.5f, 2.5f, 2.5f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 80, .ps_pmtMovingType = MoveGuided, .ps_fFlyTime = 20,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20}, .ps_ulFlags = D,
     .ps_fHealth = 30, .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_FLYING, .fs_fFallOff = 250, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 0.75f},
     .ps_fGuidedSpeed = 30, .ps_fRotationSpeed = 100},
    {.ps_prtType = PRT_GRUNT_PROJECTILE_SOL, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_GRUNT_PROJECTILE,
     .ps_idTexture = C::TEXTURE_GRUNT_PROJECTILE_01,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 45, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 3,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.025f,
     .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_GRUNT_PROJECTILE_COM, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_GRUNT_PROJECTILE,
     .ps_idTexture = C::TEXTURE_GRUNT_PROJECTILE_02,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 55, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 3,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_ulFlags = L,
     .ps_fHealth = NoHealth, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.025f,
     .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_GUFFY_PROJECTILE, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_GUFFY_PROJECTILE,
     .ps_idTexture = C::TEXTURE_GUFFY_PROJECTILE, .ps_afStretch = {1, 1, 1},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 50, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 30,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_afRange = {10, 10}, .ps_fHotSpot = 4,
     .ps_fFallOff = 8, .ps_fSoundRange = 50, .ps_ulFlags = E | L,
     .ps_fLingerTime = 1.125f, .ps_fHealth = 10000, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f,
     .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_FLYING, .fs_fFallOff = 20, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 1}},
    {.ps_prtType = PRT_DEMON_FIREBALL, .ps_ulPhysicsFlags = PhysF, .ps_ulCollisionFlags = CollF,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_DEMON_FIREBALL,
     .ps_idTexture = C::TEXTURE_DEMON_FIREBALL, .ps_afStretch = {2.5f, 2.5f, 2.5f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 100, .ps_pmtMovingType = MoveGuidedFast, .ps_fFlyTime = 12,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20}, .ps_ulFlags = D,
     .ps_fHealth = 10000, .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_BEAST_FLYING, .fs_fFallOff = 50, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 0.75f},
     .ps_fGuidedSpeed = 90, .ps_fRotationSpeed = 200},
    {.ps_prtType = PRT_SHOOTER_WOODEN_DART, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_SHOOTER_WOODEN_DART,
     .ps_idTexture = C::TEXTURE_SHOOTER_WOODEN_DART,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 10,
     .ps_dvVariant = PS::Difficulty, .ps_afDirect = {10, 5}, .ps_ulFlags = D,
     .ps_fLingerTime = 1.125f, .ps_fHealth = 5, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f,
     .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_SHOOTER_FIREBALL, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_BEAST_FIRE, .ps_idTexture = C::TEXTURE_BEAST_BIG_FIRE,
     .ps_afStretch = {0.25f, 0.25f, 0.25f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 10,
     .ps_dvVariant = PS::Difficulty, .ps_afDirect = {15, 7.5f}, .ps_ulFlags = L | D,
     .ps_fLingerTime = 0.125f, .ps_fHealth = 5, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f,
     .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_SHOOTER_FLAME, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::ModelSeeThrough, .ps_idModel = C::MODEL_FLAME,
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 10, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 1,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {3, 3}, .ps_ulFlags = L,
     .ps_fLingerTime = 0.3f, .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_LARVA_PLASMA, .ps_ulPhysicsFlags = PhysD, .ps_ulCollisionFlags = CollD,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_LARVA_PLASMA_GUN,
     .ps_idTexture = C::TEXTURE_LARVA_PLASMA_GUN, .ps_afStretch = {2.5f, 2.5f, 2.5f},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 60, .ps_pmtMovingType = MoveFlyRebounding,
     .ps_fFlyTime = 30,
     .ps_dvVariant = PS::Cooperative, .ps_afDirect = {30, 25}, .ps_afRange = {30, 25}, .ps_fHotSpot = 4,
     .ps_fFallOff = 8, .ps_fSoundRange = 50, .ps_ulFlags = E | L,
     .ps_fLingerTime = 0.05f, .ps_fHealth = 100, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f,
     .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_FLYING, .fs_fFallOff = 20, .fs_fHotSpot = 2,
                     .fs_fVolume = 1, .fs_fPitch = 1}},
    {.ps_prtType = PRT_LARVA_TAIL_PROJECTILE, .ps_ulPhysicsFlags = PhysH, .ps_ulCollisionFlags = CollH,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_LARVA_TAIL, .ps_idTexture = C::TEXTURE_LARVA_TAIL,
     .ps_afStretch = {4, 4, 4},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 30, .ps_pmtMovingType = MoveGuidedSlide, .ps_fFlyTime = 12,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {10, 10}, .ps_ulFlags = D,
     .ps_fHealth = 10, .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_LARVA_TAIL, .fs_fFallOff = 50, .fs_fHotSpot = 10,
                     .fs_fVolume = 1, .fs_fPitch = 1},
     .ps_fRotationSpeed = 275},
    {.ps_prtType = PRT_AIRELEMENTAL_WIND, .ps_ulPhysicsFlags = PhysE, .ps_ulCollisionFlags = CollE,
     .ps_lkLook = PS::EditorModelSeeThrough, .ps_idModel = C::MODEL_AIRELEMENTAL_WIND,
     .ps_idTexture = C::TEXTURE_AIRELEMENTAL_WIND, .ps_afStretch = {3, 3, 3},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = 50, .ps_pmtMovingType = MoveSlide, .ps_fFlyTime = 5,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {20, 20},
     .ps_fHealth = NoHealth, .ps_skSpin = PS::NoSpin},
    {.ps_prtType = PRT_AFTERBURNER_DEBRIS, .ps_ulPhysicsFlags = PhysG, .ps_ulCollisionFlags = CollG,
     .ps_lkLook = PS::EditorModel, .ps_idModel = C::MODEL_MARKER, .ps_idTexture = C::TEXTURE_MARKER,
     .ps_lkLaunch = PS::Free, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveFly, .ps_fFlyTime = 10,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {0, 0}, .ps_ulFlags = E,
     .ps_fLingerTime = 2, .ps_fHealth = NoHealth, .ps_skSpin = PS::Tumble},
    {.ps_prtType = PRT_METEOR, .ps_ulPhysicsFlags = PhysA, .ps_ulCollisionFlags = CollA,
     .ps_lkLook = PS::Model, .ps_idModel = C::MODEL_ELEM_LAVA_BOMB,
     .ps_idTexture = C::TEXTURE_ELEM_LAVA_BOMB, .ps_afStretch = {AtStretch, AtStretch, AtStretch},
     .ps_lkLaunch = PS::Propelled, .ps_fSpeed = AtLaunchSpeed, .ps_pmtMovingType = MoveFly,
     .ps_fFlyTime = 30,
     .ps_dvVariant = PS::Fixed, .ps_afDirect = {100, 100}, .ps_afRange = {100, 100}, .ps_fHotSpot = 15,
     .ps_fFallOff = 30, .ps_fSoundRange = 100, .ps_ulFlags = E | S,
     .ps_fHealth = 100, .ps_tmBoxChangeDelay = 0.1f, .ps_tmFadeInTime = 0.05f, .ps_skSpin = PS::NoSpin,
     .ps_fsSound = {.fs_idSound = C::SOUND_FLYING, .fs_fFallOff = 250, .fs_fHotSpot = 10,
                     .fs_fVolume = 2, .fs_fPitch = 1}},
};
// clang-format on

bool CooperativeGame() {
  // Without session properties the game counts as not cooperative, so Cooperative rows fall to
  // their second damage value.
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_bCoopGame;
}

// True for any skill above 0. Without session properties the answer is false, which picks the
// lower damage in the Difficulty rows.
bool AboveEasiest() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_iSkill > 0;
}

} // namespace

// Several members use the result without a null test, so the rows they name must stay in the
// table. SetUp does test it.
const ProjectileSetup *FindProjectileSetup(ProjectileType prtType) {
  // The first row of a type wins; a second row for the same type would never be reached.
  for (const ProjectileSetup &ps : _apsSetups) {
    if (ps.ps_prtType == prtType) return &ps;
  }
  // Reached for a type that has no row, and for a number that names no type.
  return nullptr;
}

// A view of the table itself, not a copy. It stays valid for the whole run, and a row added to the
// table appears in it with no further change.
std::span<const ProjectileSetup> ProjectileSetups() {
  return _apsSetups;
}

// One variant governs both the direct and the range damage of a row. The player's rocket, {100,
// 75} and {50, 75}, deals 100 direct and 50 range in a cooperative game, and 75 of each otherwise.
// The shooter's dart, {10, 5} by Difficulty, deals 10 above the lowest skill and 5 on it.
FLOAT ProjectileSetup::ChosenDamage(const FLOAT afDamage[2]) const {
  switch (ps_dvVariant) {
  case Cooperative:
    return CooperativeGame() ? afDamage[0] : afDamage[1];
  case Difficulty:
    return AboveEasiest() ? afDamage[0] : afDamage[1];
  // The second value of a Fixed row is not read, and an unknown variant is treated as Fixed.
  case Fixed:
  default:
    return afDamage[0];
  }
}

namespace {

// The row's model and its flags.
void SetUpBody(CProjectile &pr, const ProjectileSetup &ps) {
  // The entity must be initialised as a model before a model, texture or stretch can be given to
  // it, so this choice comes first. The editor kinds are for types whose show in the game is left
  // to their particles, such as the player's flame.
  if (ps.ps_lkLook == PS::EditorModel || ps.ps_lkLook == PS::EditorModelSeeThrough) {
    pr.InitAsEditorModel();
  } else {
    pr.InitAsModel();
  }
  pr.SetPhysicsFlags(ps.ps_ulPhysicsFlags);
  pr.SetCollisionFlags(ps.ps_ulCollisionFlags);
  // Added to the flags the entity already has, so that nothing set before is lost.
  if (ps.ps_lkLook == PS::ModelSeeThrough || ps.ps_lkLook == PS::EditorModelSeeThrough) {
    pr.SetFlags(pr.GetFlags() | ENF_SEETHROUGH);
  }
  // Either extra texture sends the row through SetComponents, which fills in the model object that
  // SetModel has prepared. The headman's blade and the huanman's fire take this way.
  if (ps.ps_idReflection != 0 || ps.ps_idSpecular != 0) {
    pr.SetModel(ps.ps_idModel);
    SetComponents(&pr, *pr.GetModelObject(), ps.ps_idModel, ps.ps_idTexture, ps.ps_idReflection,
                  ps.ps_idSpecular, 0);
  } else {
    pr.SetModel(ps.ps_idModel);
    // Texture 0 means that the model gets none, as in the two flame rows; no call is made for it.
    if (ps.ps_idTexture != 0) pr.SetModelMainTexture(ps.ps_idTexture);
  }
  // A first part of 0 means that the row gives no stretch and the model keeps its size. The other
  // two parts are not looked at, so a row that stretches at all needs a first part other than 0,
  // and so does the AtStretch mark.
  if (ps.ps_afStretch[0] != 0.0f) {
    FLOAT3D vStretch(ps.ps_afStretch[0], ps.ps_afStretch[1], ps.ps_afStretch[2]);
    // A meteor with an m_fStretch of 3 becomes (3, 3, 3). Spawners must set that member before the
    // set-up.
    if (ps.ps_afStretch[0] == AtStretch) vStretch = FLOAT3D(pr.m_fStretch, pr.m_fStretch, pr.m_fStretch);
    pr.GetModelObject()->StretchModel(vStretch);
    // Follows the stretch because the engine has to learn of the model's new extents.
    pr.ModelChangeNotify();
  }
}

// The launch, the spin, the flight sound and the row's numbers.
void SetUpFlight(CProjectile &pr, const ProjectileSetup &ps) {
  // Null when there is no launcher or when it is not a movable entity. The launch calls below then
  // get null, and the flame gets no extra speed.
  CMovableEntity *penLauncher = dynamic_cast<CMovableEntity *>(pr.m_penLauncher.get());
  // A row's own speed wins over the spawner's: a rocket flies at 30 whatever m_fLaunchSpeed holds,
  // while a bomb takes the value from there.
  const FLOAT fSpeed = ps.ps_fSpeed == AtLaunchSpeed ? pr.m_fLaunchSpeed : ps.ps_fSpeed;
  switch (ps.ps_lkLaunch) {
  case PS::Propelled:
    // Forward is the negative z axis of the projectile itself, so a speed of 30 becomes (0, 0,
    // -30). The projectile must already face its target.
    pr.LaunchAsPropelledProjectile(FLOAT3D(0.0f, 0.0f, -fSpeed), penLauncher);
    break;
  case PS::PropelledFlame: {
    // A running player throws the flame faster, never slower.
    const FLOAT3D vForward = -pr.GetRotationMatrix().GetColumn(3);
    // The % of two vectors is their dot product, here the part of the launcher's speed that goes
    // along the flame. Running sideways gives 0 and running backward a negative value.
    const FLOAT fRunning =
        penLauncher != nullptr ? penLauncher->en_vCurrentTranslationAbsolute % vForward : 0.0f;
    // The row's 25 becomes 35 for a player who runs forward at 10, and stays 25 for one who backs
    // away at 10, because the negative part is cut to 0.
    pr.LaunchAsPropelledProjectile(FLOAT3D(0.0f, 0.0f, -(fSpeed + std::max(fRunning, 0.0f))), penLauncher);
    break;
  }
  case PS::Free:
  case PS::FreeLobbed: {
    // FreeLobbed adds 5 upward to the throw: a launch speed of 20 gives (0, 5, -20). The grenade
    // is the one row thrown this way.
    const FLOAT3D vSpeed(0.0f, ps.ps_lkLaunch == PS::FreeLobbed ? 5.0f : 0.0f, -fSpeed);
    pr.LaunchAsFreeProjectile(vSpeed, penLauncher);
    // Free flight steers by nothing; the launch speed is kept as the desired one, which the slide's
    // slowed-down test compares with.
    pr.SetDesiredTranslation(vSpeed);
    break;
  }
  }

  // The spin: random parts drawn in the order written.
  ANGLE3D aRotation(0.0f, 0.0f, 0.0f);
  // Angles count from 1 as heading, pitch and bank. No spin here touches the heading, so none of
  // them turns the body to the side.
  switch (ps.ps_skSpin) {
  case PS::GrenadeSpin:
    // FRnd gives 0 to 1, so the bank runs from -125 to 125 degrees a second, to either side.
    aRotation(3) = pr.FRnd() * 250.0f - 125.0f;
    // From 120 to 240, so the pitch never comes out at zero or reversed and a grenade always
    // tumbles the same way. Each draw is its own statement, which fixes their order; swapping them
    // would give other spins from the same random sequence.
    aRotation(2) = pr.FRnd() * 120.0f + 120.0f;
    break;
  case PS::BankJitter:
    // A slight roll of at most 10 degrees a second to either side.
    aRotation(3) = pr.FRnd() * 20.0f - 10.0f;
    break;
  case PS::Tumble:
    // Bank and pitch are drawn apart, each from -180 to 180, so two bombs thrown together tumble
    // differently.
    aRotation(3) = pr.FRnd() * 360.0f - 180.0f;
    aRotation(2) = pr.FRnd() * 360.0f - 180.0f;
    break;
  case PS::PitchSpin:
    // The same range as Tumble but without the bank, so a lava bomb rolls end over end.
    aRotation(2) = pr.FRnd() * 360.0f - 180.0f;
    break;
  case PS::RockSpin:
    // Up to 900 degrees a second, or two and a half turns, about the axis of flight. Nothing is
    // added to the pitch.
    aRotation(3) = pr.FRnd() * 1800.0f - 900.0f;
    break;
  case PS::NoSpin:
  default:
    break;
  }
  // NoSpin sets zero here too, so a projectile does not keep a rotation it had before.
  pr.SetDesiredRotation(aRotation);

  // Sound 0 means a silent flight. Otherwise the 3D range, volume and pitch are set before the
  // sound starts, so it is not heard with old values, and it loops because the length of the
  // flight is not known.
  if (ps.ps_fsSound.fs_idSound != 0) {
    const ProjectileSetup::FlightSound &fs = ps.ps_fsSound;
    pr.m_soSound.Set3DParameters(fs.fs_fFallOff, fs.fs_fHotSpot, fs.fs_fVolume, fs.fs_fPitch);
    pr.PlaySoundA(pr.m_soSound, fs.fs_idSound, SOF_3D | SOF_LOOP);
  }

  // From here on the row's numbers are copied into the projectile. A member that wants another
  // value, as the meteor does for its linger time, must set it after this function.
  pr.m_fFlyTime = ps.ps_fFlyTime;
  // The damage is chosen once, at launch. A change of the session's settings does not alter a
  // projectile already in flight.
  pr.m_fDirectDamage = ps.ChosenDamage(ps.ps_afDirect);
  pr.m_fRangeDamage = ps.ChosenDamage(ps.ps_afRange);
  pr.m_fDamageHotSpot = ps.ps_fHotSpot;
  pr.m_fDamageFallOff = ps.ps_fFallOff;
  pr.m_fSoundRange = ps.ps_fSoundRange;
  pr.m_bExplode = (ps.ps_ulFlags & PS::Explode) != 0;
  // Sets the flag and no more: the light's colour and range come from SetupLightSource, which
  // finds them by the type.
  pr.m_bHasLight = (ps.ps_ulFlags & PS::Light) != 0;
  pr.m_bCanHitSameType = (ps.ps_ulFlags & PS::SameType) != 0;
  pr.m_bHitOnDeath = (ps.ps_ulFlags & PS::OnDeath) != 0;
  pr.m_fLingerTime = ps.ps_fLingerTime;
  pr.m_tmBoxChangeDelay = ps.ps_tmBoxChangeDelay;
  pr.m_tmFadeInTime = ps.ps_tmFadeInTime;
  // Here 0 means not given, so the projectile keeps the value it had. The larva's tail uses this:
  // its row gives a rotation speed of 275 and no guided speed.
  if (ps.ps_fGuidedSpeed != 0.0f) pr.m_fGuidedSpeed = ps.ps_fGuidedSpeed;
  if (ps.ps_fRotationSpeed != 0.0f) pr.m_fRotationSpeed = ps.ps_fRotationSpeed;
  // Without this call the health stays as it was. Rows with a health can differ widely, from 1 for
  // the beasts' debris to 10000 for the demon's fireball.
  if (ps.ps_fHealth != NoHealth) pr.SetHealth(ps.ps_fHealth);
  // Only stores how the projectile will move; nothing in the set-up starts that movement.
  pr.m_pmtMovingType = ps.ps_pmtMovingType;
}

// The plain way to set up a type. The body comes first because the launch acts on an entity that
// has its model and physics. Members that attach parts to the model call the two halves themselves
// and do their work in between.
void SetUp(CProjectile &pr, ProjectileType prtRow) {
  const ProjectileSetup *pps = FindProjectileSetup(prtRow);
  // Without a row the projectile is left untouched: no model and no launch.
  if (pps == nullptr) return;
  SetUpBody(pr, *pps);
  SetUpFlight(pr, *pps);
}

// Guided types chase what their enemy launcher is after.
void TakeLaunchersTarget(CProjectile &pr) {
  // Read once, at the set-up: if the enemy later turns to someone else, the projectile keeps its
  // first target. With a launcher that is no enemy, m_penTarget stays as it was.
  CEntity *penLauncher = pr.m_penLauncher.get();
  if (const CEnemyBase *penEnemy = VX_AS(CEnemyBase, penLauncher)) pr.m_penTarget = penEnemy->m_penEnemy;
}

// Does nothing without a model object, so it belongs after the body's set-up. Flags of 0 play the
// animation once; AOF_LOOPING repeats it.
void PlayModelAnim(CProjectile &pr, INDEX iAnim, ULONG ulFlags) {
  if (pr.GetModelObject() != nullptr) pr.GetModelObject()->PlayAnim(iAnim, ulFlags);
}

// Uses the model object without a test, so SetUpBody must have run. The zeros leave the attachment
// without further textures; iPosition is a place defined by the main model.
void AttachComponents(CProjectile &pr, INDEX iPosition, SLONG idModel, SLONG idTexture) {
  AddAttachmentToModel(&pr, *pr.GetModelObject(), iPosition, idModel, idTexture, 0, 0, 0);
}

} // namespace

// --- Main's dispatch ---

void CProjectile::SetUpByType() {
  // The spawner's values must be in place before this: the type, the launcher, and for some types
  // the launch speed and stretch. A new type needs a case here as well as a row in the table, and
  // a light row too if it has the Light flag.
  switch (m_prtType) {
  case PRT_ROCKET:
    PlayerRocket();
    break;
  case PRT_GRENADE:
    PlayerGrenade();
    break;
  case PRT_FLAME:
    PlayerFlame();
    break;
  case PRT_LASER_RAY:
    PlayerLaserRay();
    break;
  case PRT_WALKER_ROCKET:
    WalkerRocket();
    break;
  case PRT_CATMAN_FIRE:
    CatmanProjectile();
    break;
  case PRT_HEADMAN_FIRECRACKER:
    HeadmanFirecracker();
    break;
  case PRT_HEADMAN_ROCKETMAN:
    HeadmanRocketman();
    break;
  case PRT_HEADMAN_BOMBER:
    HeadmanBomber();
    break;
  case PRT_BONEMAN_FIRE:
    BonemanProjectile();
    break;
  case PRT_WOMAN_FIRE:
    WomanProjectile();
    break;
  case PRT_DRAGONMAN_FIRE:
    // The argument picks between two rows: 0 the plain fire, 1 the strong one.
    DragonmanProjectile(0);
    break;
  case PRT_DRAGONMAN_STRONG_FIRE:
    DragonmanProjectile(1);
    break;
  case PRT_STONEMAN_FIRE:
    // The arguments are size, then kind: (2, 0) is the large stone and (1, 2) the big ice.
    ElementalRock(0, 0);
    break;
  case PRT_STONEMAN_BIG_FIRE:
    ElementalRock(1, 0);
    break;
  case PRT_STONEMAN_LARGE_FIRE:
    ElementalRock(2, 0);
    break;
  case PRT_LAVAMAN_BIG_BOMB:
  // Both bombs share one member without arguments, which tells them apart by m_prtType.
  case PRT_LAVAMAN_BOMB:
    LavaManBomb();
    break;
  case PRT_LAVAMAN_STONE:
    // Kind 1 has a single row, so the size is 0 and has no effect.
    ElementalRock(0, 1);
    break;
  case PRT_ICEMAN_FIRE:
    ElementalRock(0, 2);
    break;
  case PRT_ICEMAN_BIG_FIRE:
    ElementalRock(1, 2);
    break;
  case PRT_ICEMAN_LARGE_FIRE:
    ElementalRock(2, 2);
    break;
  case PRT_HUANMAN_FIRE:
    HuanmanProjectile();
    break;
  case PRT_FISHMAN_FIRE:
    FishmanProjectile();
    break;
  case PRT_MANTAMAN_FIRE:
    MantamanProjectile();
    break;
  case PRT_CYBORG_LASER:
    CyborgLaser();
    break;
  case PRT_CYBORG_BOMB:
    CyborgBomb();
    break;
  case PRT_LAVA_COMET:
    LavaBall();
    break;
  case PRT_BEAST_PROJECTILE:
    BeastProjectile();
    break;
  case PRT_BEAST_BIG_PROJECTILE:
    BeastBigProjectile();
    break;
  case PRT_BEAST_DEBRIS:
    BeastDebris();
    break;
  case PRT_BEAST_BIG_DEBRIS:
    BeastBigDebris();
    break;
  case PRT_DEVIL_LASER:
    DevilLaser();
    break;
  case PRT_DEVIL_ROCKET:
    DevilRocket();
    break;
  case PRT_DEVIL_GUIDED_PROJECTILE:
    DevilGuidedProjectile();
    break;
  case PRT_GRUNT_PROJECTILE_SOL:
    GruntSoldierLaser();
    break;
  case PRT_GUFFY_PROJECTILE:
    GuffyProjectile();
    break;
  case PRT_DEMON_FIREBALL:
    DemonFireball();
    break;
  case PRT_GRUNT_PROJECTILE_COM:
    GruntCommanderLaser();
    break;
  case PRT_SHOOTER_WOODEN_DART:
    ShooterWoodenDart();
    break;
  case PRT_SHOOTER_FIREBALL:
    ShooterFireball();
    break;
  case PRT_SHOOTER_FLAME:
    ShooterFlame();
    break;
  case PRT_LARVA_PLASMA:
    LarvaPlasma();
    break;
  case PRT_LARVA_TAIL_PROJECTILE:
    LarvaTail();
    break;
  case PRT_AIRELEMENTAL_WIND:
    WindBlast();
    break;
  case PRT_AFTERBURNER_DEBRIS:
    AfterburnerDebris();
    break;
  case PRT_METEOR:
    Meteor();
    break;
  // The fireball's debris, and numbers that name no type, get nothing: they end at once.
  default:
    break;
  }
}

// --- the members ---

void CProjectile::PlayerRocket() {
  SetUp(*this, PRT_ROCKET);
}

// This row matches the player's rocket except in its damage. The difficulty decides here, with 100
// direct and 50 range above the lowest skill and 40 and 20 on it, where the player's rocket goes
// by whether the game is cooperative.
void CProjectile::WalkerRocket() {
  SetUp(*this, PRT_WALKER_ROCKET);
}

void CProjectile::PlayerGrenade() {
  SetUp(*this, PRT_GRENADE);
  // A bouncing body that slows as it rolls; steering means nothing to it.
  en_fAcceleration = 0.0f;
  en_fDeceleration = 25.0f;
  // The bounce is damped separately along the surface and away from it, so rolling and hopping die
  // down at their own rates.
  en_fBounceDampParallel = 0.6f;
  en_fBounceDampNormal = 0.75f;
  // The impact speed above which the engine deals collision damage; the factor below scales that
  // damage.
  en_fCollisionSpeedLimit = 45.0f;
  en_fCollisionDamageFactor = 10.0f;
}

// The model is an editor one without a texture, so what is seen in the game is the stream
// DrawFlameStream makes. The row has no Explode flag and no range damage: a flame hurts what it
// touches, by 10 in a cooperative game and by 4 otherwise.
void CProjectile::PlayerFlame() {
  SetUp(*this, PRT_FLAME);
}

void CProjectile::PlayerLaserRay() {
  SetUp(*this, PRT_LASER_RAY);
  // Comes after SetUp, which creates the model it plays on. It plays once.
  PlayModelAnim(*this, 1, 0);
}

// The slowest of the rows with a fixed speed apart from the shooter's flame: 15 for 5 seconds, or
// about 75 metres in all.
void CProjectile::CatmanProjectile() {
  SetUp(*this, PRT_CATMAN_FIRE);
}

// Launched as propelled but with falling physics, so it starts straight and then drops. Its jitter
// is at most 10 degrees a second of bank.
void CProjectile::HeadmanFirecracker() {
  SetUp(*this, PRT_HEADMAN_FIRECRACKER);
}

void CProjectile::HeadmanRocketman() {
  // Used without a null test, so this type's row must exist.
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_HEADMAN_ROCKETMAN);
  SetUpBody(*this, ps);
  // Positions 0, 1 and 2 are places on the blade's model, so the count has to agree with that
  // model. The flames are attached before the launch.
  for (INDEX iBlade = 0; iBlade < 3; iBlade++)
    AttachComponents(*this, iBlade, MODEL_HEADMAN_BLADE_FLAME, TEXTURE_HEADMAN_BLADE_FLAME);
  SetUpFlight(*this, ps);
}

// The cyborg's bomb has the same flight, damage and health. Besides the look, only the spin
// differs: this one tumbles and that one does not.
void CProjectile::HeadmanBomber() {
  SetUp(*this, PRT_HEADMAN_BOMBER);
}

// Moves by MoveSlide, unlike the woman's fire, which has the same speed and fly time but uses
// MoveFly. It has no Light flag, so GetLightSource gives null for it.
void CProjectile::BonemanProjectile() {
  SetUp(*this, PRT_BONEMAN_FIRE);
}

void CProjectile::WomanProjectile() {
  SetUp(*this, PRT_WOMAN_FIRE);
}

// Anything but 0 picks the strong fire, which flies at 40 instead of 30 and deals 14 instead of 7.
// The two share a model and differ in texture.
void CProjectile::DragonmanProjectile(INDEX iType) {
  SetUp(*this, iType == 0 ? PRT_DRAGONMAN_FIRE : PRT_DRAGONMAN_STRONG_FIRE);
}

// Kind 0 stone, 1 lava stone (of one size only), 2 ice pyramid; size 0 to 2.
void CProjectile::ElementalRock(INDEX iSize, INDEX iType) {
  // The size is added to a type number below, so a value outside 0 to 2 would land on some other
  // type. A size of 5 becomes 2.
  iSize = Clamp(iSize, (INDEX)0, (INDEX)2);
  // The row for kind 1, whatever the size. A kind other than 0, 1 or 2 would also get this row,
  // but without the flare.
  ProjectileType prtRow = PRT_LAVAMAN_STONE;
  // Relies on the plain, big and large types standing next to each other in the enum, in that
  // order: PRT_STONEMAN_FIRE + 2 must be PRT_STONEMAN_LARGE_FIRE. The ice line below needs the
  // same.
  if (iType == 0) prtRow = (ProjectileType)(PRT_STONEMAN_FIRE + iSize);
  if (iType == 2) prtRow = (ProjectileType)(PRT_ICEMAN_FIRE + iSize);
  const ProjectileSetup &ps = *FindProjectileSetup(prtRow);
  SetUpBody(*this, ps);
  // Attached between the body and the launch, since the flare needs the finished model.
  if (iType == 1) AttachComponents(*this, 0, MODEL_ELEM_LAVA_STONE_FLARE, TEXTURE_ELEM_LAVA_STONE_FLARE);
  SetUpFlight(*this, ps);
  // Rocks hit hard on no collision of their own.
  en_fCollisionSpeedLimit = 1000.0f;
  // The fastest rock row flies at 80, far below the limit of 1000. The zero factor takes away the
  // damage even if an impact were to pass that limit.
  en_fCollisionDamageFactor = 0.0f;
}

void CProjectile::LavaManBomb() {
  // The row is found by the projectile's own type, not by a fixed name, so this member suits the
  // two lava bombs and no type without a row.
  const ProjectileSetup &ps = *FindProjectileSetup(m_prtType);
  SetUpBody(*this, ps);
  // Both sizes get the same flare at the same place.
  AttachComponents(*this, 0, MODEL_ELEM_LAVA_BOMB_FLARE, TEXTURE_ELEM_LAVA_BOMB_FLARE);
  SetUpFlight(*this, ps);
  // The big bomb trails glowing stones.
  if (m_prtType == PRT_LAVAMAN_BIG_BOMB)
    SpawnSpray(this, SPT_LAVASTONES, 4.0f, 0.5f, FLOAT3D(0.0f, -0.5f, 0.0f));
}

void CProjectile::HuanmanProjectile() {
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_HUANMAN_FIRE);
  // This row has a reflection and a specular texture, so the body is built through SetComponents
  // before the flare is added.
  SetUpBody(*this, ps);
  AttachComponents(*this, 0, MODEL_HUANMAN_FLARE, TEXTURE_HUANMAN_FLARE);
  SetUpFlight(*this, ps);
}

// Shares its light row with the huanman's and mantaman's fires, so a change to that light shows on
// all three.
void CProjectile::FishmanProjectile() {
  SetUp(*this, PRT_FISHMAN_FIRE);
}

// Slightly faster than the fishman's fire, 35 against 30, and stronger, 7 against 5.
void CProjectile::MantamanProjectile() {
  SetUp(*this, PRT_MANTAMAN_FIRE);
}

// The devil's laser uses the same model and texture, so a change to either shows in both.
void CProjectile::CyborgLaser() {
  SetUp(*this, PRT_CYBORG_LASER);
}

void CProjectile::CyborgBomb() {
  SetUp(*this, PRT_CYBORG_BOMB);
}

void CProjectile::LavaBall() {
  // The comet falls freely at the spawner's launch speed, so m_fLaunchSpeed must be set before
  // this.
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_LAVA_COMET);
  SetUpBody(*this, ps);
  AttachComponents(*this, 0, MODEL_LAVA_FLARE, TEXTURE_LAVA_FLARE);
  SetUpFlight(*this, ps);
}

void CProjectile::BeastProjectile() {
  SetUp(*this, PRT_BEAST_PROJECTILE);
  // The target is needed because the row moves by MoveGuided. This projectile has 10 health and
  // the OnDeath flag, so m_bHitOnDeath is set.
  TakeLaunchersTarget(*this);
}

// Unlike the small one it has no flags at all, so m_bHitOnDeath is false, and its health is 10000.
// It is guided faster, at 90 against 30, but turns more slowly, at 100 against 175.
void CProjectile::BeastBigProjectile() {
  SetUp(*this, PRT_BEAST_BIG_PROJECTILE);
  TakeLaunchersTarget(*this);
}

void CProjectile::BeastDebris() {
  SetUp(*this, PRT_BEAST_DEBRIS);
  // The remainder is 0 to 4, so one of the animations 1 to 5 is started and 0 is never used: a
  // draw of 13 gives 3, and so animation 4.
  if (GetModelObject() != nullptr) GetModelObject()->StartAnim(1 + (INDEX)(IRnd() % 5));
}

// The same choice among animations 1 to 5 as for the small debris. The row differs in its texture
// and in its stretch of 1 against 0.75. Both rows deal no damage.
void CProjectile::BeastBigDebris() {
  SetUp(*this, PRT_BEAST_BIG_DEBRIS);
  if (GetModelObject() != nullptr) GetModelObject()->StartAnim(1 + (INDEX)(IRnd() % 5));
}

// The cyborg's laser stretched by (4, 4, 2), at speed 100 instead of 60 and with 10 damage instead
// of 5. Its light is a row of its own with a wider falloff.
void CProjectile::DevilLaser() {
  SetUp(*this, PRT_DEVIL_LASER);
}

// The rocket model stretched by (12, 12, 8). Its box change delay of 10000 is far beyond the fly
// time of 50, so the delay does not run out in flight.
void CProjectile::DevilRocket() {
  SetUp(*this, PRT_DEVIL_ROCKET);
}

void CProjectile::DevilGuidedProjectile() {
  SetUp(*this, PRT_DEVIL_GUIDED_PROJECTILE);
  // Follows SetUp like the other guided types. If the launcher is no enemy, the devil's projectile
  // still launches but takes no target from it.
  TakeLaunchersTarget(*this);
}

// The commander's shot has the same model, damage and fly time; this one is slower, 45 against 55,
// and has its own texture.
void CProjectile::GruntSoldierLaser() {
  SetUp(*this, PRT_GRUNT_PROJECTILE_SOL);
  PlayModelAnim(*this, 0, 0);
}

void CProjectile::GruntCommanderLaser() {
  SetUp(*this, PRT_GRUNT_PROJECTILE_COM);
  PlayModelAnim(*this, 0, 0);
}

void CProjectile::GuffyProjectile() {
  SetUp(*this, PRT_GUFFY_PROJECTILE);
  // Looped, where the grunts' shots play once: this one can fly for 30 seconds, theirs for 3.
  PlayModelAnim(*this, 0, AOF_LOOPING);
}

// Like the beast's big projectile it moves by MoveGuidedFast at 90, but it turns twice as fast, at
// 200, and has the OnDeath flag.
void CProjectile::DemonFireball() {
  SetUp(*this, PRT_DEMON_FIREBALL);
  TakeLaunchersTarget(*this);
}

// Deals 10 above the lowest skill and 5 on it. It has no light, but leaves a rocket trail at a
// quarter of the usual size.
void CProjectile::ShooterWoodenDart() {
  SetUp(*this, PRT_SHOOTER_WOODEN_DART);
}

// The beast's fire model at a quarter of its size. The damage goes by difficulty, 15 or 7.5, and
// the fireball hits without range damage.
void CProjectile::ShooterFireball() {
  SetUp(*this, PRT_SHOOTER_FIREBALL);
}

// Launches as plain Propelled, so a moving launcher adds no speed, unlike the player's flame. The
// row names no texture.
void CProjectile::ShooterFlame() {
  SetUp(*this, PRT_SHOOTER_FLAME);
}

void CProjectile::LarvaPlasma() {
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_LARVA_PLASMA);
  SetUpBody(*this, ps);
  // Attached at position 1 of the plasma gun model, where the other single attachments use 0.
  AttachComponents(*this, 1, MODEL_LARVA_PROJECTILE, TEXTURE_LARVA_PROJECTILE);
  SetUpFlight(*this, ps);
  // The row has no field for a bounce count, so it is set here for the rebounding flight the row
  // asks for.
  m_iBouncesLeft = 4;
}

// The row sets a rotation speed of 275 but no guided speed, so the projectile's own m_fGuidedSpeed
// stays in force.
void CProjectile::LarvaTail() {
  SetUp(*this, PRT_LARVA_TAIL_PROJECTILE);
  TakeLaunchersTarget(*this);
}

// An editor model, so the blast itself is drawn by RenderParticles. That effect is sized by
// m_fStretch, while the model's stretch of 3 comes from the row, so changing one does not change
// the other.
void CProjectile::WindBlast() {
  SetUp(*this, PRT_AIRELEMENTAL_WIND);
}

void CProjectile::AfterburnerDebris() {
  // Prepares the afterburner's trail before the projectile is launched and before RenderParticles
  // first draws it. The meteor keeps the same order.
  Particles_AfterBurner_Prepare(this);
  SetUp(*this, PRT_AFTERBURNER_DEBRIS);
}

void CProjectile::Meteor() {
  // This row takes both its size and its speed from the spawner, so m_fStretch and m_fLaunchSpeed
  // must be set first.
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_METEOR);
  SetUpBody(*this, ps);
  Particles_AfterBurner_Prepare(this);
  // Must come before the linger time is set below, because SetUpFlight writes m_fLingerTime from
  // the row and would overwrite it. A blast sound of 3 seconds gives a linger time of 3.25.
  SetUpFlight(*this, ps);
  // It lives on, invisible, until its blast has been heard out.
  m_fLingerTime = GetSoundLength(SOUND_METEOR_BLAST) + 0.25f;
}
