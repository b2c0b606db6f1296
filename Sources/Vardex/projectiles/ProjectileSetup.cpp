// The set-up of each projectile type: its look, physics, launch, flight and damage, read from one row per
// type, with what a type does beyond its row in its own member.
#include "projectiles/Projectile.h"

#include "common/ClassNames.h"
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
constexpr ULONG PhysA = 0xA0000204UL, CollA = 0x00A3AC08UL;
constexpr ULONG PhysB = 0x60000206UL, CollB = 0x00A3AC08UL;
constexpr ULONG PhysC = 0x20000204UL, CollC = 0x00238C04UL;
constexpr ULONG PhysD = 0xA0000204UL, CollD = 0x00238C04UL;
constexpr ULONG PhysE = 0x20000207UL, CollE = 0x00238C04UL;
constexpr ULONG PhysF = 0x20000204UL, CollF = 0x00A3AC08UL;
constexpr ULONG PhysG = 0x20000206UL, CollG = 0x00238C04UL;
constexpr ULONG PhysH = 0x20000207UL, CollH = 0x00A3AC08UL;

constexpr ULONG E = PS::Explode, L = PS::Light, S = PS::SameType, D = PS::OnDeath;
constexpr FLOAT NoHealth = PS::NoHealth;
constexpr FLOAT AtLaunchSpeed = PS::AtLaunchSpeed;
constexpr FLOAT AtStretch = PS::AtStretch;

// clang-format off
// type, physics, collision, look, model, texture, reflection, specular, stretch (0: none), launch, speed,
// moving type, fly time, damage variant, direct (first, second), range (first, second), hot spot, fall-off,
// sound range, flags, linger, health, box change delay, fade-in, rotation at launch, flight sound (component,
// fall-off, hot spot, volume, pitch), guided speed (0: default), rotation speed
constexpr ProjectileSetup _apsSetups[] = {
  {PRT_ROCKET, PhysA, CollA, PS::Model, C::MODEL_ROCKET, C::TEXTURE_ROCKET, 0, 0, {0, 0, 0}, PS::Propelled, 30, MoveFly, 30, PS::Cooperative, {100, 75}, {50, 75}, 4, 8, 50, E | L | S | D, 1.125f, 5, 0.1f, 0.05f, PS::NoSpin, {C::SOUND_FLYING, 20, 2, 1, 1}, 0, 0},
  {PRT_WALKER_ROCKET, PhysA, CollA, PS::Model, C::MODEL_ROCKET, C::TEXTURE_ROCKET, 0, 0, {0, 0, 0}, PS::Propelled, 30, MoveFly, 30, PS::Difficulty, {100, 40}, {50, 20}, 4, 8, 50, E | L | S | D, 1.125f, 5, 0.1f, 0.05f, PS::NoSpin, {C::SOUND_FLYING, 20, 2, 1, 1}, 0, 0},
  {PRT_GRENADE, PhysB, CollB, PS::Model, C::MODEL_GRENADE, C::TEXTURE_GRENADE, 0, 0, {0, 0, 0}, PS::FreeLobbed, AtLaunchSpeed, MoveSlide, 3, PS::Fixed, {75, 75}, {100, 100}, 4, 8, 50, E | L | S | D, 0, 20, 0.1f, 0.05f, PS::GrenadeSpin, {}, 0, 0},
  {PRT_FLAME, PhysC, CollC, PS::EditorModelSeeThrough, C::MODEL_FLAME, 0, 0, 0, {0, 0, 0}, PS::PropelledFlame, 25, MoveSlide, 1, PS::Cooperative, {10, 4}, {0, 0}, 0, 0, 0, L, 0.3f, NoHealth, 0.1f, 0, PS::NoSpin, {}, 0, 0},
  {PRT_LASER_RAY, PhysA, CollA, PS::ModelSeeThrough, C::MODEL_LASER, C::TEXTURE_GREEN_LASER, 0, 0, {0, 0, 0}, PS::Propelled, 120, MoveFly, 3, PS::Fixed, {20, 20}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0.1f, 0.025f, PS::NoSpin, {}, 0, 0},
  {PRT_CATMAN_FIRE, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_CATMAN_FIRE, C::TEXTURE_CATMAN_FIRE, 0, 0, {0, 0, 0}, PS::Propelled, 15, MoveFly, 5, PS::Fixed, {5, 5}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_HEADMAN_FIRECRACKER, PhysE, CollE, PS::ModelSeeThrough, C::MODEL_HEADMAN_FIRECRACKER, C::TEXTURE_HEADMAN_FIRECRACKER, 0, 0, {0.75f, 0.75f, 0.75f}, PS::Propelled, 25, MoveSlide, 5, PS::Fixed, {4, 4}, {0, 0}, 0, 0, 0, 0, 0, NoHealth, 0, 0, PS::BankJitter, {}, 0, 0},
  {PRT_HEADMAN_ROCKETMAN, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_HEADMAN_BLADE, C::TEXTURE_HEADMAN_BLADE, C::TEXTURE_REFLECTION_LIGHT_BLUE_METAL01, C::TEXTURE_SPECULAR_MEDIUM, {0.5f, 0.5f, 0.5f}, PS::Propelled, 30, MoveFly, 5, PS::Fixed, {5, 5}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_HEADMAN_BOMBER, PhysB, CollB, PS::Model, C::MODEL_HEADMAN_BOMB, C::TEXTURE_HEADMAN_BOMB, 0, 0, {0, 0, 0}, PS::Free, AtLaunchSpeed, MoveFly, 2.5f, PS::Fixed, {10, 10}, {15, 15}, 1, 6, 25, E | S | D, 0, 5, 0, 0, PS::Tumble, {}, 0, 0},
  {PRT_BONEMAN_FIRE, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_BONEMAN_FIRE, C::TEXTURE_BONEMAN_FIRE, 0, 0, {0, 0, 0}, PS::Propelled, 30, MoveSlide, 5, PS::Fixed, {10, 10}, {0, 0}, 0, 0, 0, 0, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_WOMAN_FIRE, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_WOMAN_FIRE, C::TEXTURE_WOMAN_FIRE, 0, 0, {0, 0, 0}, PS::Propelled, 30, MoveFly, 5, PS::Fixed, {8, 8}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_DRAGONMAN_FIRE, PhysC, CollC, PS::ModelSeeThrough, C::MODEL_DRAGONMAN_FIRE, C::TEXTURE_DRAGONMAN_FIRE1, 0, 0, {0, 0, 0}, PS::Propelled, 30, MoveFly, 5, PS::Fixed, {7, 7}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_DRAGONMAN_STRONG_FIRE, PhysC, CollC, PS::ModelSeeThrough, C::MODEL_DRAGONMAN_FIRE, C::TEXTURE_DRAGONMAN_FIRE2, 0, 0, {0, 0, 0}, PS::Propelled, 40, MoveFly, 5, PS::Fixed, {14, 14}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_STONEMAN_FIRE, PhysF, CollF, PS::Model, C::MODEL_ELEM_STONE, C::TEXTURE_ELEM_STONE, 0, 0, {0.4f, 0.4f, 0.4f}, PS::Propelled, 30, MoveSlide, 5, PS::Fixed, {7, 7}, {0, 0}, 0, 0, 0, D, 0, 10, 0, 0, PS::RockSpin, {}, 0, 0},
  {PRT_STONEMAN_BIG_FIRE, PhysF, CollF, PS::Model, C::MODEL_ELEM_STONE, C::TEXTURE_ELEM_STONE, 0, 0, {0.75f, 0.75f, 0.75f}, PS::Propelled, 50, MoveSlide, 5, PS::Fixed, {12.5f, 12.5f}, {0, 0}, 0, 0, 0, D, 0, 20, 0, 0, PS::RockSpin, {}, 0, 0},
  {PRT_STONEMAN_LARGE_FIRE, PhysF, CollF, PS::Model, C::MODEL_ELEM_STONE, C::TEXTURE_ELEM_STONE, 0, 0, {2.25f, 2.25f, 2.25f}, PS::Propelled, 80, MoveSlide, 5, PS::Fixed, {20, 20}, {0, 0}, 0, 0, 0, D, 0, 40, 0, 0, PS::RockSpin, {}, 0, 0},
  {PRT_LAVAMAN_STONE, PhysF, CollF, PS::Model, C::MODEL_ELEM_LAVA_STONE, C::TEXTURE_ELEM_LAVA_STONE, 0, 0, {0.4f, 0.4f, 0.4f}, PS::Propelled, 30, MoveSlide, 5, PS::Fixed, {7, 7}, {0, 0}, 0, 0, 0, D, 0, 10, 0, 0, PS::RockSpin, {}, 0, 0},
  {PRT_ICEMAN_FIRE, PhysF, CollF, PS::Model, C::MODEL_ELEM_ICE, C::TEXTURE_ELEM_ICE, 0, 0, {0.4f, 0.4f, 0.4f}, PS::Propelled, 30, MoveSlide, 5, PS::Fixed, {7, 7}, {0, 0}, 0, 0, 0, D, 0, 10, 0, 0, PS::RockSpin, {}, 0, 0},
  {PRT_ICEMAN_BIG_FIRE, PhysF, CollF, PS::Model, C::MODEL_ELEM_ICE, C::TEXTURE_ELEM_ICE, 0, 0, {0.75f, 0.75f, 0.75f}, PS::Propelled, 50, MoveSlide, 5, PS::Fixed, {12.5f, 12.5f}, {0, 0}, 0, 0, 0, D, 0, 20, 0, 0, PS::RockSpin, {}, 0, 0},
  {PRT_ICEMAN_LARGE_FIRE, PhysF, CollF, PS::Model, C::MODEL_ELEM_ICE, C::TEXTURE_ELEM_ICE, 0, 0, {2.25f, 2.25f, 2.25f}, PS::Propelled, 80, MoveSlide, 5, PS::Fixed, {20, 20}, {0, 0}, 0, 0, 0, D, 0, 40, 0, 0, PS::RockSpin, {}, 0, 0},
  {PRT_LAVAMAN_BIG_BOMB, PhysB, CollB, PS::Model, C::MODEL_ELEM_LAVA_BOMB, C::TEXTURE_ELEM_LAVA_BOMB, 0, 0, {6, 6, 6}, PS::Free, AtLaunchSpeed, MoveFly, 20, PS::Fixed, {20, 20}, {10, 10}, 7.5f, 15, 50, E | D, 4, 30, 0, 0, PS::PitchSpin, {}, 0, 0},
  {PRT_LAVAMAN_BOMB, PhysB, CollB, PS::Model, C::MODEL_ELEM_LAVA_BOMB, C::TEXTURE_ELEM_LAVA_BOMB, 0, 0, {1.5f, 1.5f, 1.5f}, PS::Free, AtLaunchSpeed, MoveFly, 20, PS::Fixed, {10, 10}, {5, 5}, 5, 10, 50, E | D, 4, 10, 0, 0, PS::PitchSpin, {}, 0, 0},
  {PRT_HUANMAN_FIRE, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_HUANMAN_FIRE, C::TEXTURE_HUANMAN_FIRE, C::TEXTURE_REFLECTION_LIGHT_METAL01, C::TEXTURE_SPECULAR_STRONG, {0.5f, 0.5f, 0.5f}, PS::Propelled, 30, MoveFly, 5, PS::Fixed, {10, 10}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_FISHMAN_FIRE, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_FISHMAN_FIRE, C::TEXTURE_FISHMAN_FIRE, 0, 0, {0, 0, 0}, PS::Propelled, 30, MoveFly, 5, PS::Fixed, {5, 5}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_MANTAMAN_FIRE, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_MANTAMAN_FIRE, C::TEXTURE_MANTAMAN_FIRE, 0, 0, {0, 0, 0}, PS::Propelled, 35, MoveFly, 5, PS::Fixed, {7, 7}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_CYBORG_LASER, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_CYBORG_LASER, C::TEXTURE_CYBORG_LASER, 0, 0, {0, 0, 0}, PS::Propelled, 60, MoveFly, 4, PS::Fixed, {5, 5}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_CYBORG_BOMB, PhysB, CollB, PS::Model, C::MODEL_CYBORG_BOMB, C::TEXTURE_CYBORG_BOMB, 0, 0, {0, 0, 0}, PS::Free, AtLaunchSpeed, MoveFly, 2.5f, PS::Fixed, {10, 10}, {15, 15}, 1, 6, 25, E | S | D, 0, 5, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_LAVA_COMET, PhysG, CollG, PS::Model, C::MODEL_LAVA, C::TEXTURE_LAVA, 0, 0, {0, 0, 0}, PS::Free, AtLaunchSpeed, MoveFly, 5, PS::Fixed, {5, 5}, {5, 5}, 1, 4, 0, E, 0, NoHealth, 0, 0, PS::Tumble, {}, 0, 0},
  {PRT_BEAST_PROJECTILE, PhysF, CollF, PS::Model, C::MODEL_BEAST_FIRE, C::TEXTURE_BEAST_FIRE, 0, 0, {1.5f, 1.5f, 1.5f}, PS::Propelled, 60, MoveGuided, 10, PS::Fixed, {10, 10}, {0, 0}, 0, 0, 0, D, 0, 10, 0, 0, PS::NoSpin, {C::SOUND_BEAST_FLYING, 20, 2, 1, 1}, 30, 175},
  {PRT_BEAST_BIG_PROJECTILE, PhysF, CollF, PS::Model, C::MODEL_BEAST_FIRE, C::TEXTURE_BEAST_BIG_FIRE, 0, 0, {2.5f, 2.5f, 2.5f}, PS::Propelled, 60, MoveGuidedFast, 10, PS::Fixed, {20, 20}, {0, 0}, 0, 0, 0, 0, 0, 10000, 0, 0, PS::NoSpin, {C::SOUND_BEAST_FLYING, 50, 2, 1, 0.75f}, 90, 100},
  {PRT_BEAST_DEBRIS, PhysB, CollB, PS::Model, C::MODEL_BEAST_FIRE, C::TEXTURE_BEAST_FIRE, 0, 0, {0.75f, 0.75f, 0.75f}, PS::Free, 20, MoveFly, 10, PS::Fixed, {0, 0}, {0, 0}, 0, 0, 0, D, 0, 1, 0, 0, PS::NoSpin, {}, 0, 100},
  {PRT_BEAST_BIG_DEBRIS, PhysB, CollB, PS::Model, C::MODEL_BEAST_FIRE, C::TEXTURE_BEAST_BIG_FIRE, 0, 0, {1, 1, 1}, PS::Free, 20, MoveFly, 10, PS::Fixed, {0, 0}, {0, 0}, 0, 0, 0, D, 0, 1, 0, 0, PS::NoSpin, {}, 0, 100},
  {PRT_DEVIL_LASER, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_CYBORG_LASER, C::TEXTURE_CYBORG_LASER, 0, 0, {4, 4, 2}, PS::Propelled, 100, MoveFly, 5, PS::Fixed, {10, 10}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_DEVIL_ROCKET, PhysA, CollA, PS::Model, C::MODEL_ROCKET, C::TEXTURE_ROCKET, 0, 0, {12, 12, 8}, PS::Propelled, 60, MoveFly, 50, PS::Fixed, {50, 50}, {50, 50}, 2, 10, 100, E | L | S | D, 1.125f, 25, 10000, 0.05f, PS::NoSpin, {C::SOUND_FLYING, 100, 2, 1, 1}, 0, 0},
  {PRT_DEVIL_GUIDED_PROJECTILE, PhysF, CollF, PS::Model, C::MODEL_BEAST_FIRE, C::TEXTURE_BEAST_BIG_FIRE, 0, 0, {2.5f, 2.5f, 2.5f}, PS::Propelled, 80, MoveGuided, 20, PS::Fixed, {20, 20}, {0, 0}, 0, 0, 0, D, 0, 30, 0, 0, PS::NoSpin, {C::SOUND_FLYING, 250, 2, 1, 0.75f}, 30, 100},
  {PRT_GRUNT_PROJECTILE_SOL, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_GRUNT_PROJECTILE, C::TEXTURE_GRUNT_PROJECTILE_01, 0, 0, {0, 0, 0}, PS::Propelled, 45, MoveFly, 3, PS::Fixed, {10, 10}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0.1f, 0.025f, PS::NoSpin, {}, 0, 0},
  {PRT_GRUNT_PROJECTILE_COM, PhysD, CollD, PS::ModelSeeThrough, C::MODEL_GRUNT_PROJECTILE, C::TEXTURE_GRUNT_PROJECTILE_02, 0, 0, {0, 0, 0}, PS::Propelled, 55, MoveFly, 3, PS::Fixed, {10, 10}, {0, 0}, 0, 0, 0, L, 0, NoHealth, 0.1f, 0.025f, PS::NoSpin, {}, 0, 0},
  {PRT_GUFFY_PROJECTILE, PhysD, CollD, PS::Model, C::MODEL_GUFFY_PROJECTILE, C::TEXTURE_GUFFY_PROJECTILE, 0, 0, {1, 1, 1}, PS::Propelled, 50, MoveFly, 30, PS::Fixed, {10, 10}, {10, 10}, 4, 8, 50, E | L, 1.125f, 10000, 0.1f, 0.05f, PS::NoSpin, {C::SOUND_FLYING, 20, 2, 1, 1}, 0, 0},
  {PRT_DEMON_FIREBALL, PhysF, CollF, PS::Model, C::MODEL_DEMON_FIREBALL, C::TEXTURE_DEMON_FIREBALL, 0, 0, {2.5f, 2.5f, 2.5f}, PS::Propelled, 100, MoveGuidedFast, 12, PS::Fixed, {20, 20}, {0, 0}, 0, 0, 0, D, 0, 10000, 0, 0, PS::NoSpin, {C::SOUND_BEAST_FLYING, 50, 2, 1, 0.75f}, 90, 200},
  {PRT_SHOOTER_WOODEN_DART, PhysA, CollA, PS::Model, C::MODEL_SHOOTER_WOODEN_DART, C::TEXTURE_SHOOTER_WOODEN_DART, 0, 0, {0, 0, 0}, PS::Propelled, 30, MoveFly, 10, PS::Difficulty, {10, 5}, {0, 0}, 0, 0, 0, D, 1.125f, 5, 0.1f, 0.05f, PS::NoSpin, {}, 0, 0},
  {PRT_SHOOTER_FIREBALL, PhysA, CollA, PS::Model, C::MODEL_BEAST_FIRE, C::TEXTURE_BEAST_BIG_FIRE, 0, 0, {0.25f, 0.25f, 0.25f}, PS::Propelled, 30, MoveFly, 10, PS::Difficulty, {15, 7.5f}, {0, 0}, 0, 0, 0, L | D, 0.125f, 5, 0.1f, 0.05f, PS::NoSpin, {}, 0, 0},
  {PRT_SHOOTER_FLAME, PhysA, CollA, PS::ModelSeeThrough, C::MODEL_FLAME, 0, 0, 0, {0, 0, 0}, PS::Propelled, 10, MoveFly, 1, PS::Fixed, {3, 3}, {0, 0}, 0, 0, 0, L, 0.3f, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_LARVA_PLASMA, PhysD, CollD, PS::Model, C::MODEL_LARVA_PLASMA_GUN, C::TEXTURE_LARVA_PLASMA_GUN, 0, 0, {2.5f, 2.5f, 2.5f}, PS::Propelled, 60, MoveFlyRebounding, 30, PS::Cooperative, {30, 25}, {30, 25}, 4, 8, 50, E | L, 0.05f, 100, 0.1f, 0.05f, PS::NoSpin, {C::SOUND_FLYING, 20, 2, 1, 1}, 0, 0},
  {PRT_LARVA_TAIL_PROJECTILE, PhysH, CollH, PS::Model, C::MODEL_LARVA_TAIL, C::TEXTURE_LARVA_TAIL, 0, 0, {4, 4, 4}, PS::Propelled, 30, MoveGuidedSlide, 12, PS::Fixed, {10, 10}, {0, 0}, 0, 0, 0, D, 0, 10, 0, 0, PS::NoSpin, {C::SOUND_LARVA_TAIL, 50, 10, 1, 1}, 0, 275},
  {PRT_AIRELEMENTAL_WIND, PhysE, CollE, PS::EditorModelSeeThrough, C::MODEL_AIRELEMENTAL_WIND, C::TEXTURE_AIRELEMENTAL_WIND, 0, 0, {3, 3, 3}, PS::Propelled, 50, MoveSlide, 5, PS::Fixed, {20, 20}, {0, 0}, 0, 0, 0, 0, 0, NoHealth, 0, 0, PS::NoSpin, {}, 0, 0},
  {PRT_AFTERBURNER_DEBRIS, PhysG, CollG, PS::EditorModel, C::MODEL_MARKER, C::TEXTURE_MARKER, 0, 0, {0, 0, 0}, PS::Free, AtLaunchSpeed, MoveFly, 10, PS::Fixed, {0, 0}, {0, 0}, 0, 0, 0, E, 2, NoHealth, 0, 0, PS::Tumble, {}, 0, 0},
  {PRT_METEOR, PhysA, CollA, PS::Model, C::MODEL_ELEM_LAVA_BOMB, C::TEXTURE_ELEM_LAVA_BOMB, 0, 0, {AtStretch, AtStretch, AtStretch}, PS::Propelled, AtLaunchSpeed, MoveFly, 30, PS::Fixed, {100, 100}, {100, 100}, 15, 30, 100, E | S, 0, 100, 0.1f, 0.05f, PS::NoSpin, {C::SOUND_FLYING, 250, 10, 2, 1}, 0, 0},
};
// clang-format on

bool CooperativeGame() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_bCoopGame;
}

bool AboveEasiest() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_iSkill > 0;
}

} // namespace

const ProjectileSetup *FindProjectileSetup(ProjectileType prtType) {
  for (const ProjectileSetup &ps : _apsSetups) {
    if (ps.ps_prtType == prtType) return &ps;
  }
  return nullptr;
}

std::span<const ProjectileSetup> ProjectileSetups() {
  return _apsSetups;
}

FLOAT ProjectileSetup::ChosenDamage(const FLOAT afDamage[2]) const {
  switch (ps_dvVariant) {
  case Cooperative:
    return CooperativeGame() ? afDamage[0] : afDamage[1];
  case Difficulty:
    return AboveEasiest() ? afDamage[0] : afDamage[1];
  case Fixed:
  default:
    return afDamage[0];
  }
}

namespace {

// The row's model and its flags.
void SetUpBody(CProjectile &pr, const ProjectileSetup &ps) {
  if (ps.ps_lkLook == PS::EditorModel || ps.ps_lkLook == PS::EditorModelSeeThrough) {
    pr.InitAsEditorModel();
  } else {
    pr.InitAsModel();
  }
  pr.SetPhysicsFlags(ps.ps_ulPhysicsFlags);
  pr.SetCollisionFlags(ps.ps_ulCollisionFlags);
  if (ps.ps_lkLook == PS::ModelSeeThrough || ps.ps_lkLook == PS::EditorModelSeeThrough) {
    pr.SetFlags(pr.GetFlags() | ENF_SEETHROUGH);
  }
  if (ps.ps_idReflection != 0 || ps.ps_idSpecular != 0) {
    pr.SetModel(ps.ps_idModel);
    SetComponents(&pr, *pr.GetModelObject(), ps.ps_idModel, ps.ps_idTexture, ps.ps_idReflection,
                  ps.ps_idSpecular, 0);
  } else {
    pr.SetModel(ps.ps_idModel);
    if (ps.ps_idTexture != 0) pr.SetModelMainTexture(ps.ps_idTexture);
  }
  if (ps.ps_afStretch[0] != 0.0f) {
    FLOAT3D vStretch(ps.ps_afStretch[0], ps.ps_afStretch[1], ps.ps_afStretch[2]);
    if (ps.ps_afStretch[0] == AtStretch) vStretch = FLOAT3D(pr.m_fStretch, pr.m_fStretch, pr.m_fStretch);
    pr.GetModelObject()->StretchModel(vStretch);
    pr.ModelChangeNotify();
  }
}

// The launch, the spin, the flight sound and the row's numbers.
void SetUpFlight(CProjectile &pr, const ProjectileSetup &ps) {
  CMovableEntity *penLauncher = dynamic_cast<CMovableEntity *>(pr.m_penLauncher.get());
  const FLOAT fSpeed = ps.ps_fSpeed == AtLaunchSpeed ? pr.m_fLaunchSpeed : ps.ps_fSpeed;
  switch (ps.ps_lkLaunch) {
  case PS::Propelled:
    pr.LaunchAsPropelledProjectile(FLOAT3D(0.0f, 0.0f, -fSpeed), penLauncher);
    break;
  case PS::PropelledFlame: {
    // A running player throws the flame faster, never slower.
    const FLOAT3D vForward = -pr.GetRotationMatrix().GetColumn(3);
    const FLOAT fRunning =
        penLauncher != nullptr ? penLauncher->en_vCurrentTranslationAbsolute % vForward : 0.0f;
    pr.LaunchAsPropelledProjectile(FLOAT3D(0.0f, 0.0f, -(fSpeed + std::max(fRunning, 0.0f))), penLauncher);
    break;
  }
  case PS::Free:
  case PS::FreeLobbed: {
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
  switch (ps.ps_skSpin) {
  case PS::GrenadeSpin:
    aRotation(3) = pr.FRnd() * 250.0f - 125.0f;
    aRotation(2) = pr.FRnd() * 120.0f + 120.0f;
    break;
  case PS::BankJitter:
    aRotation(3) = pr.FRnd() * 20.0f - 10.0f;
    break;
  case PS::Tumble:
    aRotation(3) = pr.FRnd() * 360.0f - 180.0f;
    aRotation(2) = pr.FRnd() * 360.0f - 180.0f;
    break;
  case PS::PitchSpin:
    aRotation(2) = pr.FRnd() * 360.0f - 180.0f;
    break;
  case PS::RockSpin:
    aRotation(3) = pr.FRnd() * 1800.0f - 900.0f;
    break;
  case PS::NoSpin:
  default:
    break;
  }
  pr.SetDesiredRotation(aRotation);

  if (ps.ps_fsSound.fs_idSound != 0) {
    const ProjectileSetup::FlightSound &fs = ps.ps_fsSound;
    pr.m_soSound.Set3DParameters(fs.fs_fFallOff, fs.fs_fHotSpot, fs.fs_fVolume, fs.fs_fPitch);
    pr.PlaySoundA(pr.m_soSound, fs.fs_idSound, SOF_3D | SOF_LOOP);
  }

  pr.m_fFlyTime = ps.ps_fFlyTime;
  pr.m_fDirectDamage = ps.ChosenDamage(ps.ps_afDirect);
  pr.m_fRangeDamage = ps.ChosenDamage(ps.ps_afRange);
  pr.m_fDamageHotSpot = ps.ps_fHotSpot;
  pr.m_fDamageFallOff = ps.ps_fFallOff;
  pr.m_fSoundRange = ps.ps_fSoundRange;
  pr.m_bExplode = (ps.ps_ulFlags & PS::Explode) != 0;
  pr.m_bHasLight = (ps.ps_ulFlags & PS::Light) != 0;
  pr.m_bCanHitSameType = (ps.ps_ulFlags & PS::SameType) != 0;
  pr.m_bHitOnDeath = (ps.ps_ulFlags & PS::OnDeath) != 0;
  pr.m_fLingerTime = ps.ps_fLingerTime;
  pr.m_tmBoxChangeDelay = ps.ps_tmBoxChangeDelay;
  pr.m_tmFadeInTime = ps.ps_tmFadeInTime;
  if (ps.ps_fGuidedSpeed != 0.0f) pr.m_fGuidedSpeed = ps.ps_fGuidedSpeed;
  if (ps.ps_fRotationSpeed != 0.0f) pr.m_fRotationSpeed = ps.ps_fRotationSpeed;
  if (ps.ps_fHealth != NoHealth) pr.SetHealth(ps.ps_fHealth);
  pr.m_pmtMovingType = ps.ps_pmtMovingType;
}

void SetUp(CProjectile &pr, ProjectileType prtRow) {
  const ProjectileSetup *pps = FindProjectileSetup(prtRow);
  if (pps == nullptr) return;
  SetUpBody(pr, *pps);
  SetUpFlight(pr, *pps);
}

// Guided types chase what their enemy launcher is after.
void TakeLaunchersTarget(CProjectile &pr) {
  CEntity *penLauncher = pr.m_penLauncher.get();
  if (CEntity::IsDerivedFromClass(penLauncher, CLASSNAME_ENEMY_BASE)) {
    pr.m_penTarget = static_cast<CEnemyBase *>(penLauncher)->m_penEnemy;
  }
}

void PlayModelAnim(CProjectile &pr, INDEX iAnim, ULONG ulFlags) {
  if (pr.GetModelObject() != nullptr) pr.GetModelObject()->PlayAnim(iAnim, ulFlags);
}

void AddAttachment(CProjectile &pr, INDEX iPosition, SLONG idModel, SLONG idTexture) {
  AddAttachmentToModel(&pr, *pr.GetModelObject(), iPosition, idModel, idTexture, 0, 0, 0);
}

} // namespace

// --- Main's dispatch ---

void CProjectile::SetUpByType() {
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
    DragonmanProjectile(0);
    break;
  case PRT_DRAGONMAN_STRONG_FIRE:
    DragonmanProjectile(1);
    break;
  case PRT_STONEMAN_FIRE:
    ElementalRock(0, 0);
    break;
  case PRT_STONEMAN_BIG_FIRE:
    ElementalRock(1, 0);
    break;
  case PRT_STONEMAN_LARGE_FIRE:
    ElementalRock(2, 0);
    break;
  case PRT_LAVAMAN_BIG_BOMB:
  case PRT_LAVAMAN_BOMB:
    LavaManBomb();
    break;
  case PRT_LAVAMAN_STONE:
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

void CProjectile::WalkerRocket() {
  SetUp(*this, PRT_WALKER_ROCKET);
}

void CProjectile::PlayerGrenade() {
  SetUp(*this, PRT_GRENADE);
  // A bouncing body that slows as it rolls; steering means nothing to it.
  en_fAcceleration = 0.0f;
  en_fDeceleration = 25.0f;
  en_fBounceDampParallel = 0.6f;
  en_fBounceDampNormal = 0.75f;
  en_fCollisionSpeedLimit = 45.0f;
  en_fCollisionDamageFactor = 10.0f;
}

void CProjectile::PlayerFlame() {
  SetUp(*this, PRT_FLAME);
}

void CProjectile::PlayerLaserRay() {
  SetUp(*this, PRT_LASER_RAY);
  PlayModelAnim(*this, 1, 0);
}

void CProjectile::CatmanProjectile() {
  SetUp(*this, PRT_CATMAN_FIRE);
}

void CProjectile::HeadmanFirecracker() {
  SetUp(*this, PRT_HEADMAN_FIRECRACKER);
}

void CProjectile::HeadmanRocketman() {
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_HEADMAN_ROCKETMAN);
  SetUpBody(*this, ps);
  for (INDEX iBlade = 0; iBlade < 3; iBlade++)
    AddAttachment(*this, iBlade, MODEL_HEADMAN_BLADE_FLAME, TEXTURE_HEADMAN_BLADE_FLAME);
  SetUpFlight(*this, ps);
}

void CProjectile::HeadmanBomber() {
  SetUp(*this, PRT_HEADMAN_BOMBER);
}

void CProjectile::BonemanProjectile() {
  SetUp(*this, PRT_BONEMAN_FIRE);
}

void CProjectile::WomanProjectile() {
  SetUp(*this, PRT_WOMAN_FIRE);
}

void CProjectile::DragonmanProjectile(INDEX iType) {
  SetUp(*this, iType == 0 ? PRT_DRAGONMAN_FIRE : PRT_DRAGONMAN_STRONG_FIRE);
}

// Kind 0 stone, 1 lava stone (of one size only), 2 ice pyramid; size 0 to 2.
void CProjectile::ElementalRock(INDEX iSize, INDEX iType) {
  iSize = Clamp(iSize, (INDEX)0, (INDEX)2);
  ProjectileType prtRow = PRT_LAVAMAN_STONE;
  if (iType == 0) prtRow = (ProjectileType)(PRT_STONEMAN_FIRE + iSize);
  if (iType == 2) prtRow = (ProjectileType)(PRT_ICEMAN_FIRE + iSize);
  const ProjectileSetup &ps = *FindProjectileSetup(prtRow);
  SetUpBody(*this, ps);
  if (iType == 1) AddAttachment(*this, 0, MODEL_ELEM_LAVA_STONE_FLARE, TEXTURE_ELEM_LAVA_STONE_FLARE);
  SetUpFlight(*this, ps);
  // Rocks hit hard on no collision of their own.
  en_fCollisionSpeedLimit = 1000.0f;
  en_fCollisionDamageFactor = 0.0f;
}

void CProjectile::LavaManBomb() {
  const ProjectileSetup &ps = *FindProjectileSetup(m_prtType);
  SetUpBody(*this, ps);
  AddAttachment(*this, 0, MODEL_ELEM_LAVA_BOMB_FLARE, TEXTURE_ELEM_LAVA_BOMB_FLARE);
  SetUpFlight(*this, ps);
  // The big bomb trails glowing stones.
  if (m_prtType == PRT_LAVAMAN_BIG_BOMB)
    SpawnSpray(this, SPT_LAVASTONES, 4.0f, 0.5f, FLOAT3D(0.0f, -0.5f, 0.0f));
}

void CProjectile::HuanmanProjectile() {
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_HUANMAN_FIRE);
  SetUpBody(*this, ps);
  AddAttachment(*this, 0, MODEL_HUANMAN_FLARE, TEXTURE_HUANMAN_FLARE);
  SetUpFlight(*this, ps);
}

void CProjectile::FishmanProjectile() {
  SetUp(*this, PRT_FISHMAN_FIRE);
}

void CProjectile::MantamanProjectile() {
  SetUp(*this, PRT_MANTAMAN_FIRE);
}

void CProjectile::CyborgLaser() {
  SetUp(*this, PRT_CYBORG_LASER);
}

void CProjectile::CyborgBomb() {
  SetUp(*this, PRT_CYBORG_BOMB);
}

void CProjectile::LavaBall() {
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_LAVA_COMET);
  SetUpBody(*this, ps);
  AddAttachment(*this, 0, MODEL_LAVA_FLARE, TEXTURE_LAVA_FLARE);
  SetUpFlight(*this, ps);
}

void CProjectile::BeastProjectile() {
  SetUp(*this, PRT_BEAST_PROJECTILE);
  TakeLaunchersTarget(*this);
}

void CProjectile::BeastBigProjectile() {
  SetUp(*this, PRT_BEAST_BIG_PROJECTILE);
  TakeLaunchersTarget(*this);
}

void CProjectile::BeastDebris() {
  SetUp(*this, PRT_BEAST_DEBRIS);
  if (GetModelObject() != nullptr) GetModelObject()->StartAnim(1 + (INDEX)(IRnd() % 5));
}

void CProjectile::BeastBigDebris() {
  SetUp(*this, PRT_BEAST_BIG_DEBRIS);
  if (GetModelObject() != nullptr) GetModelObject()->StartAnim(1 + (INDEX)(IRnd() % 5));
}

void CProjectile::DevilLaser() {
  SetUp(*this, PRT_DEVIL_LASER);
}

void CProjectile::DevilRocket() {
  SetUp(*this, PRT_DEVIL_ROCKET);
}

void CProjectile::DevilGuidedProjectile() {
  SetUp(*this, PRT_DEVIL_GUIDED_PROJECTILE);
  TakeLaunchersTarget(*this);
}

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
  PlayModelAnim(*this, 0, AOF_LOOPING);
}

void CProjectile::DemonFireball() {
  SetUp(*this, PRT_DEMON_FIREBALL);
  TakeLaunchersTarget(*this);
}

void CProjectile::ShooterWoodenDart() {
  SetUp(*this, PRT_SHOOTER_WOODEN_DART);
}

void CProjectile::ShooterFireball() {
  SetUp(*this, PRT_SHOOTER_FIREBALL);
}

void CProjectile::ShooterFlame() {
  SetUp(*this, PRT_SHOOTER_FLAME);
}

void CProjectile::LarvaPlasma() {
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_LARVA_PLASMA);
  SetUpBody(*this, ps);
  AddAttachment(*this, 1, MODEL_LARVA_PROJECTILE, TEXTURE_LARVA_PROJECTILE);
  SetUpFlight(*this, ps);
  m_iBouncesLeft = 4;
}

void CProjectile::LarvaTail() {
  SetUp(*this, PRT_LARVA_TAIL_PROJECTILE);
  TakeLaunchersTarget(*this);
}

void CProjectile::WindBlast() {
  SetUp(*this, PRT_AIRELEMENTAL_WIND);
}

void CProjectile::AfterburnerDebris() {
  Particles_AfterBurner_Prepare(this);
  SetUp(*this, PRT_AFTERBURNER_DEBRIS);
}

void CProjectile::Meteor() {
  const ProjectileSetup &ps = *FindProjectileSetup(PRT_METEOR);
  SetUpBody(*this, ps);
  Particles_AfterBurner_Prepare(this);
  SetUpFlight(*this, ps);
  // It lives on, invisible, until its blast has been heard out.
  m_fLingerTime = GetSoundLength(SOUND_METEOR_BLAST) + 0.25f;
}
