#pragma once
// The engine flag words the library's classes set, each named once and checked against its number. This is
// the one file where such a word is written in hexadecimal (a scan test beside the include rules keeps it
// so); a class names the set it means. Where the engine names a bit the set is made of those names; the
// physics bits the engine keeps but does not name stay in the number, and the static_assert says which.
#include <Engine/Entities/CollisionFlags.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Lights/LightSource.h>

#include <initializer_list>

// --- collision classes ---
// What the library puts in each engine collision class (brushes are the engine's class 0).
enum VxCollisionClass : ULONG {
  CC_BRUSH = 0,
  CC_MODEL = 1,           // bodies: players, enemies, big debris, twisters
  CC_ENERGY_SHOT = 2,     // fire, lasers, flames and drops: they burn through what they pass
  CC_SOLID_SHOT = 3,      // rockets, grenades, bombs, cannon balls
  CC_PICKUP = 4,          // items and triggers a body walks into
  CC_CORPSE = 5,          // dead bodies, small debris and shells: brushes hold them, nothing else
  CC_PROP = 6,            // props of the level that bodies bump into
  CC_BLOCKING_CORPSE = 7, // remains that still block bodies
  CC_PLAYER = 8,
};
static_assert(ECF_CLASS(CC_BRUSH) == ECF_BRUSH);

constexpr ULONG VxCollisionTests(std::initializer_list<VxCollisionClass> accClasses) {
  ULONG ul = 0;
  for (VxCollisionClass cc : accClasses)
    ul |= ECF_TEST(cc);
  return ul;
}
constexpr ULONG VxCollisionPasses(std::initializer_list<VxCollisionClass> accClasses) {
  ULONG ul = 0;
  for (VxCollisionClass cc : accClasses)
    ul |= ECF_PASS(cc);
  return ul;
}

// --- physics ---
// Under gravity: pulled by it and turned to it.
constexpr ULONG EPF_GRAVITY = EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY;
static_assert(EPF_GRAVITY == 0x3UL);

// --- the living player ---
// Under gravity, breathing and kickable; 0x4 and 0x40000000 have no name in the engine.
constexpr ULONG EPF_PLAYER_BODY = EPF_GRAVITY | EPF_BREATHES | EPF_MOVABLE | 0x40000004UL;
static_assert(EPF_PLAYER_BODY == 0x40000287UL);
// A body that blocks, and is blocked by, brushes and other bodies; shots of every kind, pickups and props
// reach it, corpses do not.
constexpr ULONG ECF_PLAYER_BODY = ECF_CLASS(CC_MODEL) | ECF_CLASS(CC_PLAYER) |
                                  VxCollisionTests({CC_BRUSH, CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT,
                                                    CC_PICKUP, CC_PROP, CC_BLOCKING_CORPSE});
static_assert(ECF_PLAYER_BODY == 0x37D02UL);
// What makes brushes and bodies block a body: the cheat's ghost and an unconnected player go without it.
constexpr ULONG ECF_BLOCKING = VxCollisionTests({CC_BRUSH, CC_MODEL});
static_assert(ECF_BLOCKING == 0xC00UL);

// --- dead bodies ---
// A dead player's or enemy's body: under gravity, kickable; 0x4 and 0x20000000 have no engine name.
constexpr ULONG EPF_DEAD_BODY = EPF_GRAVITY | EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_DEAD_BODY == 0x20000207UL);
// It lies on brushes and shots still hit it.
constexpr ULONG ECF_DEAD_BODY =
    ECF_CLASS(CC_CORPSE) | VxCollisionTests({CC_BRUSH, CC_ENERGY_SHOT, CC_SOLID_SHOT});
static_assert(ECF_DEAD_BODY == 0x3420UL);
// A corpse or a piece of debris fading away: only brushes hold it.
constexpr ULONG ECF_CORPSE_ON_BRUSHES = ECF_CLASS(CC_CORPSE) | VxCollisionTests({CC_BRUSH});
static_assert(ECF_CORPSE_ON_BRUSHES == 0x420UL);
// Rays go through a dead body.
constexpr ULONG ENF_DEAD_BODY = ENF_SEETHROUGH;
static_assert(ENF_DEAD_BODY == 0x40UL);

// --- the weapons' ejected shells ---
constexpr ULONG EPF_EJECTED_SHELL = EPF_TRANSLATEDBYGRAVITY | EPF_MOVABLE | 0x60000000UL;
static_assert(EPF_EJECTED_SHELL == 0x60000202UL);
constexpr ULONG ECF_EJECTED_SHELL = ECF_CLASS(CC_CORPSE) | VxCollisionTests({CC_BRUSH, CC_PROP});
static_assert(ECF_EJECTED_SHELL == 0x10420UL);

// --- debris ---
constexpr ULONG EPF_DEBRIS = EPF_TRANSLATEDBYGRAVITY | EPF_MOVABLE | 0x60001004UL;
static_assert(EPF_DEBRIS == 0x60001206UL);
// A big piece collides with bodies as well until it settles.
constexpr ULONG ECF_BIG_DEBRIS =
    ECF_CLASS(CC_MODEL) | VxCollisionTests({CC_BRUSH, CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PICKUP,
                                            CC_PROP, CC_BLOCKING_CORPSE});
static_assert(ECF_BIG_DEBRIS == 0x37C02UL);
// The cannons: a heavy body standing where gravity puts it, blocking as a solid model does.
constexpr ULONG EPF_CANNON = EPF_PLAYER_BODY;
static_assert(EPF_CANNON == 0x40000287UL);
constexpr ULONG ECF_CANNON = ECF_BIG_DEBRIS;
static_assert(ECF_CANNON == 0x37C02UL);

// --- projectiles, by group ---
// Propelled shots that keep their speed: 0x4 and the top bits have no engine name.
constexpr ULONG EPF_PROJECTILE_PROPELLED = EPF_MOVABLE | 0xA0000004UL;
static_assert(EPF_PROJECTILE_PROPELLED == 0xA0000204UL);
constexpr ULONG EPF_PROJECTILE_PROPELLED_SLIDING = EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_PROJECTILE_PROPELLED_SLIDING == 0x20000204UL);
// Free shots under gravity that bounce.
constexpr ULONG EPF_PROJECTILE_BOUNCING = EPF_TRANSLATEDBYGRAVITY | EPF_MOVABLE | 0x60000004UL;
static_assert(EPF_PROJECTILE_BOUNCING == 0x60000206UL);
constexpr ULONG EPF_PROJECTILE_FALLING = EPF_TRANSLATEDBYGRAVITY | EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_PROJECTILE_FALLING == 0x20000206UL);
constexpr ULONG EPF_PROJECTILE_FALLING_ORIENTED = EPF_GRAVITY | EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_PROJECTILE_FALLING_ORIENTED == 0x20000207UL);
// A solid shot: hits brushes, bodies, solid shots, corpses and props; passes through bodies and solid shots
// (they get EPass).
constexpr ULONG ECF_SOLID_SHOT =
    ECF_CLASS(CC_SOLID_SHOT) |
    VxCollisionTests({CC_BRUSH, CC_MODEL, CC_SOLID_SHOT, CC_CORPSE, CC_PROP, CC_BLOCKING_CORPSE}) |
    VxCollisionPasses({CC_MODEL, CC_SOLID_SHOT});
static_assert(ECF_SOLID_SHOT == 0x00A3AC08UL);
// An energy shot: the same without hitting other shots, passing through bodies only.
constexpr ULONG ECF_ENERGY_SHOT =
    ECF_CLASS(CC_ENERGY_SHOT) |
    VxCollisionTests({CC_BRUSH, CC_MODEL, CC_CORPSE, CC_PROP, CC_BLOCKING_CORPSE}) |
    VxCollisionPasses({CC_MODEL});
static_assert(ECF_ENERGY_SHOT == 0x00238C04UL);

// --- the flame that sticks to what it burns ---
constexpr ULONG EPF_FLAME = EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_FLAME == 0x20000205UL);
constexpr ULONG ECF_FLAME = ECF_CLASS(CC_ENERGY_SHOT) | VxCollisionTests({CC_MODEL, CC_BLOCKING_CORPSE}) |
                            VxCollisionPasses({CC_MODEL, CC_BLOCKING_CORPSE});
static_assert(ECF_FLAME == 0x08220804UL);

// --- the cannon ball ---
constexpr ULONG ECF_CANNON_BALL = ECF_CLASS(CC_SOLID_SHOT) |
                                  VxCollisionTests({CC_BRUSH, CC_MODEL, CC_SOLID_SHOT, CC_CORPSE, CC_PROP}) |
                                  VxCollisionPasses({CC_MODEL, CC_CORPSE, CC_PROP});
static_assert(ECF_CANNON_BALL == 0x0621AC08UL);

// --- the twister and the spawner's flight ---
constexpr ULONG EPF_TWISTER = EPF_GRAVITY | EPF_MOVABLE | 0x40000020UL;
static_assert(EPF_TWISTER == 0x40000223UL);
// It catches what it passes: bodies, shots, pickups and corpses go through it with EPass.
constexpr ULONG ECF_TWISTER =
    ECF_CLASS(CC_MODEL) |
    VxCollisionTests({CC_BRUSH, CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PICKUP, CC_CORPSE}) |
    VxCollisionPasses({CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PICKUP, CC_CORPSE});
static_assert(ECF_TWISTER == 0x03E0FC02UL);
constexpr ULONG EPF_SPAWNER_FLIGHT = EPF_GRAVITY | EPF_MOVABLE;
static_assert(EPF_SPAWNER_FLIGHT == 0x203UL);
constexpr ULONG ECF_SPAWNER_FLIGHT =
    ECF_CLASS(CC_MODEL) | VxCollisionTests({CC_BRUSH}) |
    VxCollisionPasses({CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PICKUP, CC_CORPSE});
static_assert(ECF_SPAWNER_FLIGHT == 0x03E00402UL);

// --- a flyer's two ways of moving: the bits kept, then the bits set ---
constexpr ULONG EPF_FLYER_GROUND_KEEP = ULONG(~(EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE | 0x20000004UL));
static_assert(EPF_FLYER_GROUND_KEEP == 0xDFFFFDFAUL);
constexpr ULONG EPF_FLYER_GROUND_SET = EPF_GRAVITY | EPF_MOVABLE | 0x40000004UL;
static_assert(EPF_FLYER_GROUND_SET == 0x40000207UL);
constexpr ULONG EPF_FLYER_AIR_KEEP = ULONG(~(EPF_GRAVITY | EPF_MOVABLE | 0x40000004UL));
static_assert(EPF_FLYER_AIR_KEEP == 0xBFFFFDF8UL);
constexpr ULONG EPF_FLYER_AIR_SET = EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_FLYER_AIR_SET == 0x20000205UL);

// --- the regular enemies' bodies ---
// A walking enemy: under gravity, kickable, holding no breath; 0x4 and 0x40000000 have no engine name.
constexpr ULONG EPF_ENEMY_WALKING = EPF_GRAVITY | EPF_MOVABLE | 0x40000004UL;
static_assert(EPF_ENEMY_WALKING == 0x40000207UL);
// Hovering, flying and most armed walkers breathe as the player does.
constexpr ULONG EPF_ENEMY_BREATHING = EPF_GRAVITY | EPF_BREATHES | EPF_MOVABLE | 0x40000004UL;
static_assert(EPF_ENEMY_BREATHING == 0x40000287UL);
// A swimmer; 0x104 and 0x20000000 have no engine name.
constexpr ULONG EPF_ENEMY_SWIMMING = EPF_GRAVITY | EPF_MOVABLE | 0x20000104UL;
static_assert(EPF_ENEMY_SWIMMING == 0x20000307UL);
// An elemental dormant in its box: turned to gravity but not pulled by it.
constexpr ULONG EPF_ELEMENTAL_BOX = EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE;
static_assert(EPF_ELEMENTAL_BOX == 0x201UL);
// Every regular enemy's body: blocked by brushes, bodies and props, reached by shots and pickups.
constexpr ULONG ECF_ENEMY_BODY = ECF_BIG_DEBRIS;
static_assert(ECF_ENEMY_BODY == 0x37C02UL);

// --- entity flags the engine does not name ---
// The entity lights itself with its own light direction and colours.
constexpr ULONG ENF_CUSTOM_SHADING = 0x400000UL;
// A brush polygon that takes no stains.
constexpr ULONG BPOF_NO_STAIN = 0x400000UL;
// The spawn flag of an entity kept in every game mode.
constexpr ULONG SPF_KEEP_ALWAYS = 0x10000UL;

// --- lights ---
// A light that moves with its entity and casts no shadows.
constexpr ULONG LSF_MOVING_NO_SHADOWS = LSF_NOSHADOWS | LSF_DYNAMIC;
static_assert(LSF_MOVING_NO_SHADOWS == 0xA0UL);

// --- textures ---
// How particle textures, the height map and the heads-up display's textures are asked to be kept (the engine
// only remembers the request).
constexpr ULONG TEX_FORCE_PARTICLES = 0x60UL;
constexpr ULONG TEX_FORCE_HEIGHT_MAP = 0x860UL;
constexpr ULONG TEX_FORCE_HUD = 0x40UL;

// --- the touch field ---
// A brush volume that bodies pass through with EPass.
constexpr ULONG ECF_TOUCH_FIELD = ECF_BRUSH | VxCollisionTests({CC_MODEL}) | VxCollisionPasses({CC_MODEL});
static_assert(ECF_TOUCH_FIELD == 0x200801UL);
// One that stops bodies as a wall, while players and shots of both kinds pass it.
constexpr ULONG ECF_TOUCH_FIELD_BLOCKING =
    ECF_BRUSH | VxCollisionTests({CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PLAYER}) |
    VxCollisionPasses({CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PLAYER});
static_assert(ECF_TOUCH_FIELD_BLOCKING == 0x10C43801UL);

// --- the world base ---
// The level's static brushes: bodies, shots of both kinds, pickups and corpses of both kinds stop at them.
constexpr ULONG ECF_WORLD_BRUSH = ECF_BRUSH | VxCollisionTests({CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT,
                                                                CC_PICKUP, CC_CORPSE, CC_BLOCKING_CORPSE});
static_assert(ECF_WORLD_BRUSH == 0x2F801UL);
// --- moving brushes and destroyable architecture ---
// A brush that moves by its own steering; 0x70 and 0x80000000 have no engine name.
constexpr ULONG EPF_MOVING_BRUSH = EPF_MOVABLE | 0x80000070UL;
static_assert(EPF_MOVING_BRUSH == 0x80000270UL);
// It stops what the world's brushes stop.
constexpr ULONG ECF_MOVING_BRUSH = ECF_WORLD_BRUSH;
// A very big brush while it runs its route; 0x80000000 has no engine name.
constexpr ULONG ECF_VERY_BIG_BRUSH = ECF_MOVING_BRUSH | 0x80000000UL;
static_assert(ECF_VERY_BIG_BRUSH == 0x8002F801UL);
// --- ships, pendulums and jump pads ---
// A ship steers itself as a moving brush does; 0x10 and 0x80000000 have no engine name.
constexpr ULONG EPF_SHIP = EPF_MOVABLE | 0x80000010UL;
static_assert(EPF_SHIP == 0x80000210UL);
constexpr ULONG ECF_SHIP = ECF_WORLD_BRUSH;
// A jump pad does not move; 0x400 has no engine name.
constexpr ULONG EPF_BOUNCER = 0x400UL;
constexpr ULONG ECF_BOUNCER = ECF_WORLD_BRUSH;
// --- the pickups ---
// An item falls under gravity, or floats where it was placed; 0x4 and 0x20000000 have no engine name.
constexpr ULONG EPF_ITEM_FALLING = EPF_GRAVITY | EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_ITEM_FALLING == 0x20000207UL);
constexpr ULONG EPF_ITEM_FLOATING = EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE | 0x20000004UL;
static_assert(EPF_ITEM_FLOATING == 0x20000205UL);
// It lies on brushes, and bodies pass through it with EPass.
constexpr ULONG ECF_ITEM =
    ECF_CLASS(CC_PICKUP) | VxCollisionTests({CC_BRUSH, CC_MODEL}) | VxCollisionPasses({CC_MODEL});
static_assert(ECF_ITEM == 0x200C10UL);

// --- teleports and copiers ---
// An editor box that bodies pass into with EPass.
constexpr ULONG ECF_PASSABLE_MARKER =
    ECF_CLASS(CC_PICKUP) | VxCollisionTests({CC_MODEL}) | VxCollisionPasses({CC_MODEL});
static_assert(ECF_PASSABLE_MARKER == 0x200810UL);

// --- the final boss ---
// Walking its script through the city: turned to gravity but not pulled by it, and bodies pass through it;
// 0x4 and 0x40000000 have no engine name.
constexpr ULONG EPF_BOSS_SCRIPTED = EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE | 0x40000004UL;
static_assert(EPF_BOSS_SCRIPTED == 0x40000205UL);
constexpr ULONG ECF_BOSS_SCRIPTED =
    ECF_CLASS(CC_PICKUP) | VxCollisionTests({CC_MODEL}) | VxCollisionPasses({CC_MODEL});
static_assert(ECF_BOSS_SCRIPTED == 0x200810UL);
// Fighting: a body under gravity that blocks, and is blocked by, brushes, bodies, shots and props.
constexpr ULONG EPF_BOSS_FIGHT = EPF_GRAVITY | EPF_MOVABLE | 0x40000004UL;
static_assert(EPF_BOSS_FIGHT == 0x40000207UL);
constexpr ULONG ECF_BOSS_FIGHT =
    ECF_CLASS(CC_MODEL) | VxCollisionTests({CC_BRUSH, CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PICKUP,
                                            CC_PROP, CC_BLOCKING_CORPSE});
static_assert(ECF_BOSS_FIGHT == 0x37C02UL);

// --- the model holders ---
// A placed model that is solid: a prop that bodies, shots of both kinds, pickups, corpses of both kinds and
// other props stop at.
constexpr ULONG ECF_MODEL_HOLDER =
    ECF_CLASS(CC_PROP) | VxCollisionTests({CC_MODEL, CC_ENERGY_SHOT, CC_SOLID_SHOT, CC_PICKUP, CC_CORPSE,
                                           CC_PROP, CC_BLOCKING_CORPSE});
static_assert(ECF_MODEL_HOLDER == 0x3F840UL);

// --- the ambient creatures of the environment ---
// Walking or flying its route on its own steering: kickable but free of gravity, a body like an enemy's;
// 0x4 and 0x40000000 have no engine name.
constexpr ULONG EPF_ENVIRONMENT_CREATURE = EPF_MOVABLE | 0x40000004UL;
static_assert(EPF_ENVIRONMENT_CREATURE == 0x40000204UL);
constexpr ULONG ECF_ENVIRONMENT_CREATURE = ECF_ENEMY_BODY;
static_assert(ECF_ENVIRONMENT_CREATURE == 0x37C02UL);

// --- the pyramid space ship ---
// It places itself (no gravity), kickable; a solid prop that bodies, shots, pickups and corpses of both kinds
// stop at.
constexpr ULONG EPF_SPACE_SHIP = EPF_MOVABLE;
static_assert(EPF_SPACE_SHIP == 0x200UL);
constexpr ULONG ECF_SPACE_SHIP = ECF_MODEL_HOLDER;
static_assert(ECF_SPACE_SHIP == 0x3F840UL);

// --- the effector ---
// It moves only by its own desired translation (the falling ring), and bodies pass through its editor box;
// rays go through it.
constexpr ULONG EPF_EFFECTOR = EPF_MOVABLE;
static_assert(EPF_EFFECTOR == 0x200UL);
constexpr ULONG ECF_EFFECTOR = ECF_PASSABLE_MARKER;
static_assert(ECF_EFFECTOR == 0x200810UL);
constexpr ULONG ENF_EFFECTOR = ENF_SEETHROUGH;
static_assert(ENF_EFFECTOR == 0x40UL);
// Its flare lights show only their lens flares.
constexpr ULONG LSF_EFFECTOR_FLARE = LSF_LENSFLAREONLY;
static_assert(LSF_EFFECTOR_FLARE == 0x40UL);

// --- the cinematic camera ---
// It places itself; a body box that passes through brushes.
constexpr ULONG EPF_CAMERA = EPF_MOVABLE;
static_assert(EPF_CAMERA == 0x200UL);
constexpr ULONG ECF_CAMERA =
    ECF_CLASS(CC_MODEL) | VxCollisionTests({CC_BRUSH}) | VxCollisionPasses({CC_BRUSH});
static_assert(ECF_CAMERA == 0x100402UL);
// --- the larva's arena and offspring ---
// A wall battery stands still as a body that bodies, shots, pickups and props stop at.
constexpr ULONG ECF_LARVA_BATTERY = ECF_BIG_DEBRIS;
static_assert(ECF_LARVA_BATTERY == 0x37C02UL);
// An offspring falls to the floor and slides on, turned to gravity; it is a body that bodies pass through
// (they get EPass).
constexpr ULONG EPF_LARVA_OFFSPRING = EPF_PROJECTILE_FALLING_ORIENTED;
static_assert(EPF_LARVA_OFFSPRING == 0x20000207UL);
constexpr ULONG ECF_LARVA_OFFSPRING = ECF_BIG_DEBRIS | VxCollisionPasses({CC_MODEL});
static_assert(ECF_LARVA_OFFSPRING == 0x237C02UL);
// The larva boss flies free of gravity, turned to it, breathing, kickable; 0x4, 0x20 and 0x20000000 have no
// engine name. It is a body like an enemy's.
constexpr ULONG EPF_MECHA_LARVA = EPF_ORIENTEDBYGRAVITY | EPF_BREATHES | EPF_MOVABLE | 0x20000024UL;
static_assert(EPF_MECHA_LARVA == 0x200002A5UL);
constexpr ULONG ECF_MECHA_LARVA = ECF_ENEMY_BODY;
static_assert(ECF_MECHA_LARVA == 0x37C02UL);

// --- the rolling stone and the meteor shower ---
// A boulder bouncing under gravity, kickable, as a bouncing shot; a body that bodies, shots, pickups and
// props stop at.
constexpr ULONG EPF_ROLLING_STONE = EPF_PROJECTILE_BOUNCING;
static_assert(EPF_ROLLING_STONE == 0x60000206UL);
constexpr ULONG ECF_ROLLING_STONE = ECF_BIG_DEBRIS;
static_assert(ECF_ROLLING_STONE == 0x37C02UL);

// --- the air elemental ---
// Once it has appeared: a fighting boss's body under gravity; bodies, shots and pickups pass through it as
// through a twister.
constexpr ULONG EPF_AIR_ELEMENTAL = EPF_BOSS_FIGHT;
static_assert(EPF_AIR_ELEMENTAL == 0x40000207UL);
constexpr ULONG ECF_AIR_ELEMENTAL = ECF_TWISTER;
static_assert(ECF_AIR_ELEMENTAL == 0x03E0FC02UL);
