#pragma once
// The projectile's launch event and types; the class itself comes with the projectiles.
#include "common/EntityFrame.h"

#define EVENTCODE_ELaunchProjectile 0x01F50000

// Every kind of projectile; the numbers between name no type.
enum ProjectileType : INDEX {
  PRT_ROCKET = 0,
  PRT_GRENADE = 1,
  PRT_FLAME = 2,
  PRT_LASER_RAY = 3,
  PRT_WALKER_ROCKET = 4,
  PRT_CATMAN_FIRE = 10,
  PRT_HEADMAN_FIRECRACKER = 11,
  PRT_HEADMAN_ROCKETMAN = 12,
  PRT_HEADMAN_BOMBERMAN = 13,
  PRT_BONEMAN_FIRE = 14,
  PRT_WOMAN_FIRE = 15,
  PRT_DRAGONMAN_FIRE = 16,
  PRT_DRAGONMAN_STRONG_FIRE = 17,
  PRT_STONEMAN_FIRE = 18,
  PRT_STONEMAN_BIG_FIRE = 19,
  PRT_STONEMAN_LARGE_FIRE = 20,
  PRT_LAVAMAN_BIG_BOMB = 21,
  PRT_LAVAMAN_BOMB = 22,
  PRT_LAVAMAN_STONE = 23,
  PRT_ICEMAN_FIRE = 27,
  PRT_ICEMAN_BIG_FIRE = 28,
  PRT_ICEMAN_LARGE_FIRE = 29,
  PRT_HUANMAN_FIRE = 41,
  PRT_FISHMAN_FIRE = 42,
  PRT_MANTAMAN_FIRE = 43,
  PRT_CYBORG_LASER = 44,
  PRT_CYBORG_BOMB = 45,
  PRT_LAVA_COMET = 50,
  PRT_BEAST_PROJECTILE = 51,
  PRT_BEAST_BIG_PROJECTILE = 52,
  PRT_BEAST_DEBRIS = 53,
  PRT_BEAST_BIG_DEBRIS = 54,
  PRT_DEVIL_LASER = 55,
  PRT_DEVIL_ROCKET = 56,
  PRT_DEVIL_GUIDED_PROJECTILE = 57,
  PRT_GRUNT_PROJECTILE_SOL = 60,
  PRT_GRUNT_PROJECTILE_COM = 64,
  PRT_GUFFY_PROJECTILE = 61,
  PRT_DEMON_FIREBALL = 62,
  PRT_DEMON_FIREBALL_DEBRIS = 63,
  PRT_SHOOTER_WOODEN_DART = 70,
  PRT_SHOOTER_FIREBALL = 71,
  PRT_SHOOTER_FLAME = 72,
  PRT_LARVA_PLASMA = 73,
  PRT_LARVA_TAIL_PROJECTILE = 74,
  PRT_AIRELEMENTAL_WIND = 75,
  PRT_AFTERBURNER_DEBRIS = 76,
  PRT_METEOR = 77,
};
VX_DECLARE_ENUM(ProjectileType);

// Starts a projectile of a type at its placement, flying in the launcher's name.
class VARDEX_API ELaunchProjectile : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ELaunchProjectile);
  CEntityPointer penLauncher;
  ProjectileType prtType = PRT_ROCKET;
  // Only the types thrown at a caller-given speed read it.
  FLOAT fSpeed = 0.0f;
  FLOAT fStretch = 0.0f;
};
VX_DECLARE_EVENT_HELPERS(ELaunchProjectile);
