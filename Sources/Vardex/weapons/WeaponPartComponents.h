/*
 * Supplies runs of component table rows, one macro for each weapon and two for the shared
 * reflection and specular textures. A macro expands to rows separated by commas with none after
 * the last, so the table that uses it writes the comma that follows. Nothing is declared here: ids
 * and VX_COMPONENT are looked up where a macro is expanded, so a class that takes a macro must
 * declare each id in it, even for a part it does not show. Since the lines are joined by
 * backslashes, a line comment inside a macro would swallow the rows after it.
 */
#pragma once
// The part models and textures that both the weapon in view (CPlayerWeapons) and the weapon on the body
// (CPlayerAnimator) take, as rows of their component tables in the order both keep. Each row names its id
// as a component of the table it stands in, so each class gives the part its own id.
#include "common/EntityFrame.h"

// Models only. A class that draws the Colt with textures of its own has to give them separate rows
// in its table, outside this macro.
#define VX_WEAPON_PART_ROWS_COLT                                                                             \
  VX_COMPONENT(ECT_MODEL, MODEL_COLT_COCK, "EFNMModels\\Weapons\\Colt\\ColtCock.mdl"),                       \
      VX_COMPONENT(ECT_MODEL, MODEL_COLT_MAIN, "EFNMModels\\Weapons\\Colt\\ColtMain.mdl"),                   \
      VX_COMPONENT(ECT_MODEL, MODEL_COLT_BULLETS, "EFNMModels\\Weapons\\Colt\\ColtBullets.mdl")
// The handle and the barrels come with a texture each, while the slider has just its model row.
// The models stand first and the textures after them, so a new part goes into both groups rather
// than at the end.
#define VX_WEAPON_PART_ROWS_SINGLE_SHOTGUN                                                                   \
  VX_COMPONENT(ECT_MODEL, MODEL_SINGLE_SHOTGUN_SLIDER, "EFNMModels\\Weapons\\SingleShotgun\\Slider.mdl"),    \
      VX_COMPONENT(ECT_MODEL, MODEL_SINGLE_SHOTGUN_HANDLE,                                                   \
                   "EFNMModels\\Weapons\\SingleShotgun\\Handle.mdl"),                                        \
      VX_COMPONENT(ECT_MODEL, MODEL_SINGLE_SHOTGUN_BARRELS,                                                  \
                   "EFNMModels\\Weapons\\SingleShotgun\\Barrels.mdl"),                                       \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_SINGLE_SHOTGUN_HANDLE,                                               \
                   "EFNMModels\\Weapons\\SingleShotgun\\Handle.tex"),                                        \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_SINGLE_SHOTGUN_BARRELS,                                              \
                   "EFNMModels\\Weapons\\SingleShotgun\\Barrels.tex")
// Two models share one texture row, which is named for the body. Code that attaches the slider has
// to choose its texture id itself, as no row here is named for it.
#define VX_WEAPON_PART_ROWS_TOMMY_GUN                                                                        \
  VX_COMPONENT(ECT_MODEL, MODEL_TOMMY_GUN_BODY, "EFNMModels\\Weapons\\TommyGun\\Body.mdl"),                  \
      VX_COMPONENT(ECT_MODEL, MODEL_TOMMY_GUN_SLIDER, "EFNMModels\\Weapons\\TommyGun\\Slider.mdl"),          \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_TOMMY_GUN_BODY, "EFNMModels\\Weapons\\TommyGun\\Body.tex")
// Barrels, body and engine are separate models, so the barrels can be attached and turned apart
// from the rest. Textures are listed for the body and the barrels; the engine has none under its
// own name. Note that the texture rows put the body first, while the model rows begin with the
// barrels.
#define VX_WEAPON_PART_ROWS_MINI_GUN                                                                         \
  VX_COMPONENT(ECT_MODEL, MODEL_MINI_GUN_BARRELS, "EFNMModels\\Weapons\\MiniGun\\Barrels.mdl"),              \
      VX_COMPONENT(ECT_MODEL, MODEL_MINI_GUN_BODY, "EFNMModels\\Weapons\\MiniGun\\Body.mdl"),                \
      VX_COMPONENT(ECT_MODEL, MODEL_MINI_GUN_ENGINE, "EFNMModels\\Weapons\\MiniGun\\Engine.mdl"),            \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_MINI_GUN_BODY, "EFNMModels\\Weapons\\MiniGun\\Body.tex"),            \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_MINI_GUN_BARRELS, "EFNMModels\\Weapons\\MiniGun\\Barrels.tex")
// Here each model is followed directly by its texture, unlike the single shotgun's grouped rows.
// The three pairs are the body, the rotating part and the rocket. The rocket's files lie in a
// Projectile folder below the launcher's, so moving the launcher's folder changes these two paths
// as well.
#define VX_WEAPON_PART_ROWS_ROCKET_LAUNCHER                                                                  \
  VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER_BODY, "EFNMModels\\Weapons\\RocketLauncher\\Body.mdl"),      \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET_LAUNCHER_BODY,                                                \
                   "EFNMModels\\Weapons\\RocketLauncher\\Body.tex"),                                         \
      VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER_ROTATING_PART,                                           \
                   "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.mdl"),                                 \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET_LAUNCHER_ROTATING_PART,                                       \
                   "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.tex"),                                 \
      VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER_ROCKET,                                                  \
                   "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.mdl"),                           \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET_LAUNCHER_ROCKET,                                              \
                   "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.tex")
// The body and the moving pipe have a model and a texture each. The back of the grenade is a model
// row only, so its texture has to be chosen by whoever attaches it.
#define VX_WEAPON_PART_ROWS_GRENADE_LAUNCHER                                                                 \
  VX_COMPONENT(ECT_MODEL, MODEL_GRENADE_LAUNCHER_BODY, "EFNMModels\\Weapons\\GrenadeLauncher\\Body.mdl"),    \
      VX_COMPONENT(ECT_MODEL, MODEL_GRENADE_LAUNCHER_MOVING_PIPE,                                            \
                   "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.mdl"),                                  \
      VX_COMPONENT(ECT_MODEL, MODEL_GRENADE_LAUNCHER_GRENADE_BACK,                                           \
                   "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeBack.mdl"),                                 \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADE_LAUNCHER_BODY,                                               \
                   "EFNMModels\\Weapons\\GrenadeLauncher\\Body.tex"),                                        \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE,                                        \
                   "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.tex")
// The sniper has two model rows, one plain and one for the body, and a single texture named for
// the body. The files lie under the ModelsZT folder, not under Models like those of the Colt, so
// the folder cannot be assumed from the weapon rows above.
#define VX_WEAPON_PART_ROWS_SNIPER                                                                           \
  VX_COMPONENT(ECT_MODEL, MODEL_SNIPER, "EFNMModelsZT\\Weapons\\Sniper\\Sniper.mdl"),                        \
      VX_COMPONENT(ECT_MODEL, MODEL_SNIPER_BODY, "EFNMModelsZT\\Weapons\\Sniper\\Body.mdl"),                 \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_SNIPER_BODY, "EFNMModelsZT\\Weapons\\Sniper\\Body.tex")
// The last texture breaks the pattern in two ways: its id is TEXTURE_FLAME without the weapon's
// name, and its file comes from the Effects folder instead of the Flamer folder. The fuel
// reservoir has a model row but no texture row of its own.
#define VX_WEAPON_PART_ROWS_FLAMER                                                                           \
  VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_BODY, "EFNMModelsZT\\Weapons\\Flamer\\Body.mdl"),                     \
      VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_FUEL_RESERVOIR,                                                   \
                   "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.mdl"),                                      \
      VX_COMPONENT(ECT_MODEL, MODEL_FLAMER_FLAME, "EFNMModelsZT\\Weapons\\Flamer\\Flame.mdl"),               \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAMER_BODY, "EFNMModelsZT\\Weapons\\Flamer\\Body.tex"),             \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAME, "EFNMModelsZT\\Effects\\Flame\\Flame.tex")
// Holds one barrel model and one barrel texture. A weapon that shows several barrels can attach
// the same component more than once, so further barrels need no further rows.
#define VX_WEAPON_PART_ROWS_LASER                                                                            \
  VX_COMPONENT(ECT_MODEL, MODEL_LASER_BODY, "EFNMModels\\Weapons\\Laser\\Body.mdl"),                         \
      VX_COMPONENT(ECT_MODEL, MODEL_LASER_BARREL, "EFNMModels\\Weapons\\Laser\\Barrel.mdl"),                 \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_LASER_BODY, "EFNMModels\\Weapons\\Laser\\Body.tex"),                 \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_LASER_BARREL, "EFNMModels\\Weapons\\Laser\\Barrel.tex")
// Blade and teeth are separate models with separate textures, which lets the teeth be animated or
// have their texture changed apart from the blade. The body appears here as a texture only; its
// model id is not among these rows.
#define VX_WEAPON_PART_ROWS_CHAINSAW                                                                         \
  VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_BLADE, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.mdl"),               \
      VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW_TEETH, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.mdl"),           \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHAINSAW_BODY, "EFNMModelsZT\\Weapons\\Chainsaw\\Body.tex"),         \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHAINSAW_BLADE, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.tex"),       \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHAINSAW_TEETH, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.tex")
// Both model ids end in similar names: MODEL_CANNON loads Cannon.mdl and MODEL_CANNON_BODY loads
// Body.mdl. The one texture row belongs to the body by name.
#define VX_WEAPON_PART_ROWS_CANNON                                                                           \
  VX_COMPONENT(ECT_MODEL, MODEL_CANNON, "EFNMModels\\Weapons\\Cannon\\Cannon.mdl"),                          \
      VX_COMPONENT(ECT_MODEL, MODEL_CANNON_BODY, "EFNMModels\\Weapons\\Cannon\\Body.mdl"),                   \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_CANNON_BODY, "EFNMModels\\Weapons\\Cannon\\Body.tex")
// Textures shared between weapons, not owned by one of them, so a table takes this macro once,
// however many weapons it lists. Taking it again would repeat the same ids in the table. The
// spelling of RIPLES matches the file names and has to be kept in the paths.
#define VX_WEAPON_PART_ROWS_REFLECTIONS                                                                      \
  VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_BW_RIPLES01,                                                  \
               "EFNMModels\\ReflectionTextures\\BWRiples01.tex"),                                            \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_BW_RIPLES02,                                              \
                   "EFNMModels\\ReflectionTextures\\BWRiples02.tex"),                                        \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_LIGHT_METAL01,                                            \
                   "EFNMModels\\ReflectionTextures\\LightMetal01.tex"),                                      \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_LIGHT_BLUE_METAL01,                                       \
                   "EFNMModels\\ReflectionTextures\\LightBlueMetal01.tex"),                                  \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_DARK_METAL,                                               \
                   "EFNMModels\\ReflectionTextures\\DarkMetal.tex"),                                         \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_PURPLE01, "EFNMModels\\ReflectionTextures\\Purple01.tex")
// Three strengths of specular texture, shared between weapons in the same way as the reflections
// and likewise taken once for a table.
#define VX_WEAPON_PART_ROWS_SPECULARS                                                                        \
  VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_WEAK, "EFNMModels\\SpecularTextures\\Weak.tex"),                \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_MEDIUM, "EFNMModels\\SpecularTextures\\Medium.tex"),        \
      VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_STRONG, "EFNMModels\\SpecularTextures\\Strong.tex")
