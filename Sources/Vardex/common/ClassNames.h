#pragma once
// The display names that classes are tested by (CEntity::IsOfClass, IsDerivedFromClass), one constant per
// name. Each is the display name in its class's record, and the records of the classes built so far are made
// from these constants, so a test can never spell a name the record does not have.
inline constexpr const char *CLASSNAME_PLAYER = "Player";
inline constexpr const char *CLASSNAME_ENEMY_BASE = "Enemy Base";
inline constexpr const char *CLASSNAME_ENEMY_MARKER = "Enemy Marker";
inline constexpr const char *CLASSNAME_NAVIGATION_MARKER = "NavigationMarker";
inline constexpr const char *CLASSNAME_ENEMY_SPAWNER = "Enemy Spawner";
inline constexpr const char *CLASSNAME_WATCHER = "Watcher";
inline constexpr const char *CLASSNAME_TACTICS_HOLDER = "TacticsHolder";
inline constexpr const char *CLASSNAME_MUSIC_HOLDER = "MusicHolder";
inline constexpr const char *CLASSNAME_MODEL_HOLDER2 = "ModelHolder2";
inline constexpr const char *CLASSNAME_MOVING_BRUSH = "Moving Brush";
inline constexpr const char *CLASSNAME_DESTROYABLE_ARCHITECTURE = "DestroyableArchitecture";
inline constexpr const char *CLASSNAME_TRIGGER = "Trigger";
inline constexpr const char *CLASSNAME_WOMAN = "Woman";
inline constexpr const char *CLASSNAME_MECHA_LARVA = "MechaLarva";
inline constexpr const char *CLASSNAME_MECHA_LARVA_BATTERY = "MechaLarvaBattery";
inline constexpr const char *CLASSNAME_FLAME = "Flame";
inline constexpr const char *CLASSNAME_CANNON_BALL = "Cannon ball";
inline constexpr const char *CLASSNAME_TWISTER = "Twister";
inline constexpr const char *CLASSNAME_PROJECTILE = "Projectile";
inline constexpr const char *CLASSNAME_DEMON = "Demon";
inline constexpr const char *CLASSNAME_AIR_ELEMENTAL = "AirElemental";
inline constexpr const char *CLASSNAME_PLAYER_WEAPONS = "Player Weapons";
inline constexpr const char *CLASSNAME_SHOOTER = "Shooter";
inline constexpr const char *CLASSNAME_PLAYER_ACTION_MARKER = "PlayerActionMarker";
inline constexpr const char *CLASSNAME_KEY_ITEM = "KeyItem";
inline constexpr const char *CLASSNAME_SPAWNER_PROJECTILE = "SpawnerProjectile";
inline constexpr const char *CLASSNAME_SPINNER = "Spinner";
inline constexpr const char *CLASSNAME_ITEM = "Item";
inline constexpr const char *CLASSNAME_WATER = "Water";
inline constexpr const char *CLASSNAME_DEVIL_PROJECTILE = "Devil projectile";
inline constexpr const char *CLASSNAME_BACKGROUND_VIEWER = "Background Viewer";
inline constexpr const char *CLASSNAME_WORLD_SETTINGS_CONTROLLER = "WorldSettingsController";
inline constexpr const char *CLASSNAME_PLAYER_ANIMATOR = "Player Animator";
inline constexpr const char *CLASSNAME_PLAYER_MARKER = "Player Marker";
inline constexpr const char *CLASSNAME_MESSAGE_HOLDER = "MessageHolder";
inline constexpr const char *CLASSNAME_SWITCH = "Switch";
inline constexpr const char *CLASSNAME_ENVIRONMENT_PARTICLES_HOLDER = "EnvironmentParticlesHolder";
inline constexpr const char *CLASSNAME_SOUND_HOLDER = "SoundHolder";
inline constexpr const char *CLASSNAME_BOUNCER = "Bouncer";
inline constexpr const char *CLASSNAME_DEVIL = "Devil";
inline constexpr const char *CLASSNAME_BEAST = "Beast";
inline constexpr const char *CLASSNAME_BONEMAN = "Boneman";
inline constexpr const char *CLASSNAME_ZEROZ = "Zeroz";
inline constexpr const char *CLASSNAME_ELEMENTAL = "Elemental";
inline constexpr const char *CLASSNAME_WALKER = "Walker";
inline constexpr const char *CLASSNAME_CANNON_ROTATING = "CannonRotating";
inline constexpr const char *CLASSNAME_CANNON_STATIC = "CannonStatic";
inline constexpr const char *CLASSNAME_PYRAMID_SPACE_SHIP = "PyramidSpaceShip";
inline constexpr const char *CLASSNAME_ZEVIZIVE = "Zevizive";
inline constexpr const char *CLASSNAME_HEADMAN = "Headman";
inline constexpr const char *CLASSNAME_GUFFY = "Guffy";
inline constexpr const char *CLASSNAME_EYEMAN = "Eyeman";
inline constexpr const char *CLASSNAME_FISH = "Fish";
inline constexpr const char *CLASSNAME_BIG_HEAD = "BigHead";
inline constexpr const char *CLASSNAME_GRUNT = "Grunt";
inline constexpr const char *CLASSNAME_GRUNT_SKA = "GruntSka";
// The world base, gravity and the presentation markers its slots hold.
inline constexpr const char *CLASSNAME_WORLD_BASE = "WorldBase";
inline constexpr const char *CLASSNAME_GRAVITY_MARKER = "Gravity Marker";
inline constexpr const char *CLASSNAME_GRAVITY_ROUTER = "Gravity Router";
inline constexpr const char *CLASSNAME_FOG_MARKER = "Fog Marker";
inline constexpr const char *CLASSNAME_HAZE_MARKER = "Haze Marker";
inline constexpr const char *CLASSNAME_MIRROR_MARKER = "Mirror Marker";
inline constexpr const char *CLASSNAME_GRADIENT_MARKER = "Gradient Marker";
inline constexpr const char *CLASSNAME_TELEPORT = "Teleport";
inline constexpr const char *CLASSNAME_COPIER = "Copier";
inline constexpr const char *CLASSNAME_WORLD_LINK = "World link";
// The final boss's script markers.
inline constexpr const char *CLASSNAME_DEVIL_MARKER = "Devil Marker";
// The scorpman (the walker's name stands above).
inline constexpr const char *CLASSNAME_SCORPMAN = "Scorpman";
// The holders of texts and pictures over the player's view.
inline constexpr const char *CLASSNAME_SCROLL_HOLDER = "ScrollHolder";
inline constexpr const char *CLASSNAME_CREDITS_HOLDER = "CreditsHolder";
inline constexpr const char *CLASSNAME_TEXTFX_HOLDER = "TextFXHolder";
inline constexpr const char *CLASSNAME_HUDPIC_HOLDER = "HudPicHolder";
// Santa (the beast's and the demon's names stand above).
inline constexpr const char *CLASSNAME_SANTA = "Santa";
// The placed models' destruction.
inline constexpr const char *CLASSNAME_MODEL_DESTRUCTION = "ModelDestruction";
// The moving brush's route markers and the effector that plays the knocked-down architecture's destruction.
inline constexpr const char *CLASSNAME_MOVING_BRUSH_MARKER = "Moving Brush Marker";
inline constexpr const char *CLASSNAME_EFFECTOR = "Effector";
// the particle holders and the ambient creatures of the environment
inline constexpr const char *CLASSNAME_PARTICLES_HOLDER = "ParticlesHolder";
inline constexpr const char *CLASSNAME_ENVIRONMENT_BASE = "Environment Base";
inline constexpr const char *CLASSNAME_ENVIRONMENT_MARKER = "Environment Marker";
// The pyramid space ship's path markers (the ship's own name stands above).
inline constexpr const char *CLASSNAME_PYRAMID_SPACE_SHIP_MARKER = "Pyramid Space Ship Marker";
// The cinematic camera and the markers of its moving shots.
inline constexpr const char *CLASSNAME_CAMERA = "Camera";
inline constexpr const char *CLASSNAME_CAMERA_MARKER = "Camera Marker";
// The larva's floor charger and offspring (its wall battery's name stands above).
inline constexpr const char *CLASSNAME_MECHA_LARVA_CHARGER = "MechaLarvaCharger";
inline constexpr const char *CLASSNAME_LARVA_OFFSPRING = "LarvaOffspring";
// The summoner and its markers.
inline constexpr const char *CLASSNAME_SUMMONER = "Summoner";
inline constexpr const char *CLASSNAME_SUMMONER_MARKER = "SummonerMarker";
// The plain and skeletal model holders.
inline constexpr const char *CLASSNAME_MODEL_HOLDER = "ModelHolder";
inline constexpr const char *CLASSNAME_MODEL_HOLDER3 = "ModelHolder3";
// The designers' switchboard of scripted effects (the effector's name stands above).
inline constexpr const char *CLASSNAME_EFFECT_MARKER = "Effect Marker";
// The placed light and the animation changes it and the model holders take.
inline constexpr const char *CLASSNAME_LIGHT = "Light";
inline constexpr const char *CLASSNAME_ANIMATION_CHANGER = "AnimationChanger";
inline constexpr const char *CLASSNAME_ANIMATION_HUB = "AnimationHub";
// The storm and its lightnings, slow motion and the scripted blendings; the marker the bolts aim at.
inline constexpr const char *CLASSNAME_STORM_CONTROLLER = "Storm controller";
inline constexpr const char *CLASSNAME_LIGHTNING = "Lightning";
inline constexpr const char *CLASSNAME_TIME_CONTROLLER = "TimeController";
inline constexpr const char *CLASSNAME_BLEND_CONTROLLER = "Blend controller";
inline constexpr const char *CLASSNAME_MARKER = "Marker";
// The door controller and the eruptor (the switch's name stands above).
inline constexpr const char *CLASSNAME_DOOR_CONTROLLER = "DoorController";
inline constexpr const char *CLASSNAME_ERUPTOR = "Eruptor";
// The engine's player class, which the ship tells a player by; ships, their markers and pendulums (the
// bouncer's name stands above).
inline constexpr const char *CLASSNAME_PLAYER_ENTITY = "PlayerEntity";
inline constexpr const char *CLASSNAME_SHIP = "Ship";
inline constexpr const char *CLASSNAME_SHIP_MARKER = "Ship Marker";
inline constexpr const char *CLASSNAME_PENDULUM = "Pendulum";
// The chainsaw freak and the crate rider (the zevizive's name stands above).
inline constexpr const char *CLASSNAME_CHAINSAW_FREAK = "ChainsawFreak";
inline constexpr const char *CLASSNAME_CRATE_RIDER = "CrateRider";
// The rolling stone and the meteor shower.
inline constexpr const char *CLASSNAME_ROLLING_STONE = "RollingStone";
inline constexpr const char *CLASSNAME_METEOR_SHOWER = "MeteorShower";
// Cut sequence props.
inline constexpr const char *CLASSNAME_PHOTO_ALBUM = "PhotoAlbum";
inline constexpr const char *CLASSNAME_FIREWORKS = "Fireworks";
// The cut sequence's flying crate of figures.
inline constexpr const char *CLASSNAME_CRATE_BUS = "CrateBus";

// Each name with the class file of the class that carries it, for the check that a record and its constant
// agree once the class exists.
struct VxClassName {
  const char *cn_strName;
  const char *cn_strClassFile;
};
inline constexpr VxClassName _acnClassNames[] = {
    {CLASSNAME_PLAYER, "Classes\\Player.ecl"},
    {CLASSNAME_PLAYER_ACTION_MARKER, "Classes\\PlayerActionMarker.ecl"},
    {CLASSNAME_KEY_ITEM, "Classes\\KeyItem.ecl"},
    {CLASSNAME_ENEMY_BASE, "Classes\\EnemyBase.ecl"},
    {CLASSNAME_ENEMY_MARKER, "Classes\\EnemyMarker.ecl"},
    {CLASSNAME_NAVIGATION_MARKER, "Classes\\NavigationMarker.ecl"},
    {CLASSNAME_ENEMY_SPAWNER, "Classes\\EnemySpawner.ecl"},
    {CLASSNAME_WATCHER, "Classes\\Watcher.ecl"},
    {CLASSNAME_TACTICS_HOLDER, "Classes\\TacticsHolder.ecl"},
    {CLASSNAME_MUSIC_HOLDER, "Classes\\MusicHolder.ecl"},
    {CLASSNAME_MODEL_HOLDER2, "Classes\\ModelHolder2.ecl"},
    {CLASSNAME_MOVING_BRUSH, "Classes\\MovingBrush.ecl"},
    {CLASSNAME_DESTROYABLE_ARCHITECTURE, "Classes\\DestroyableArchitecture.ecl"},
    {CLASSNAME_TRIGGER, "Classes\\Trigger.ecl"},
    {CLASSNAME_WOMAN, "Classes\\Woman.ecl"},
    {CLASSNAME_MECHA_LARVA, "Classes\\MechaLarva.ecl"},
    {CLASSNAME_MECHA_LARVA_BATTERY, "Classes\\MechaLarvaBattery.ecl"},
    {CLASSNAME_FLAME, "Classes\\Flame.ecl"},
    {CLASSNAME_CANNON_BALL, "Classes\\CannonBall.ecl"},
    {CLASSNAME_TWISTER, "Classes\\Twister.ecl"},
    {CLASSNAME_PROJECTILE, "Classes\\Projectile.ecl"},
    {CLASSNAME_DEMON, "Classes\\Demon.ecl"},
    {CLASSNAME_AIR_ELEMENTAL, "Classes\\AirElemental.ecl"},
    {CLASSNAME_PLAYER_WEAPONS, "Classes\\PlayerWeapons.ecl"},
    {CLASSNAME_SHOOTER, "Classes\\Shooter.ecl"},
    {CLASSNAME_SPAWNER_PROJECTILE, "Classes\\SpawnerProjectile.ecl"},
    {CLASSNAME_SPINNER, "Classes\\Spinner.ecl"},
    {CLASSNAME_ITEM, "Classes\\Item.ecl"},
    {CLASSNAME_WATER, "Classes\\Water.ecl"},
    {CLASSNAME_DEVIL_PROJECTILE, "Classes\\DevilProjectile.ecl"},
    {CLASSNAME_BACKGROUND_VIEWER, "Classes\\BackgroundViewer.ecl"},
    {CLASSNAME_WORLD_SETTINGS_CONTROLLER, "Classes\\WorldSettingsController.ecl"},
    {CLASSNAME_PLAYER_ANIMATOR, "Classes\\PlayerAnimator.ecl"},
    {CLASSNAME_PLAYER_MARKER, "Classes\\PlayerMarker.ecl"},
    {CLASSNAME_MESSAGE_HOLDER, "Classes\\MessageHolder.ecl"},
    {CLASSNAME_SWITCH, "Classes\\Switch.ecl"},
    {CLASSNAME_ENVIRONMENT_PARTICLES_HOLDER, "Classes\\EnvironmentParticlesHolder.ecl"},
    {CLASSNAME_SOUND_HOLDER, "Classes\\SoundHolder.ecl"},
    {CLASSNAME_BOUNCER, "Classes\\Bouncer.ecl"},
    {CLASSNAME_DEVIL, "Classes\\Devil.ecl"},
    {CLASSNAME_BEAST, "Classes\\Beast.ecl"},
    {CLASSNAME_BONEMAN, "Classes\\Boneman.ecl"},
    {CLASSNAME_ZEROZ, "Classes\\Zeroz.ecl"},
    {CLASSNAME_ELEMENTAL, "Classes\\Elemental.ecl"},
    {CLASSNAME_WALKER, "Classes\\Walker.ecl"},
    {CLASSNAME_CANNON_ROTATING, "Classes\\CannonRotating.ecl"},
    {CLASSNAME_CANNON_STATIC, "Classes\\CannonStatic.ecl"},
    {CLASSNAME_PYRAMID_SPACE_SHIP, "Classes\\PyramidSpaceShip.ecl"},
    {CLASSNAME_ZEVIZIVE, "Classes\\Zevizive.ecl"},
    {CLASSNAME_HEADMAN, "Classes\\Headman.ecl"},
    {CLASSNAME_GUFFY, "Classes\\Guffy.ecl"},
    {CLASSNAME_EYEMAN, "Classes\\Eyeman.ecl"},
    {CLASSNAME_FISH, "Classes\\Fish.ecl"},
    {CLASSNAME_BIG_HEAD, "Classes\\BigHead.ecl"},
    {CLASSNAME_GRUNT, "Classes\\Grunt.ecl"},
    {CLASSNAME_GRUNT_SKA, "Classes\\GruntSka.ecl"},
    {CLASSNAME_WORLD_BASE, "Classes\\WorldBase.ecl"},
    {CLASSNAME_GRAVITY_MARKER, "Classes\\GravityMarker.ecl"},
    {CLASSNAME_GRAVITY_ROUTER, "Classes\\GravityRouter.ecl"},
    {CLASSNAME_FOG_MARKER, "Classes\\FogMarker.ecl"},
    {CLASSNAME_HAZE_MARKER, "Classes\\HazeMarker.ecl"},
    {CLASSNAME_MIRROR_MARKER, "Classes\\MirrorMarker.ecl"},
    {CLASSNAME_GRADIENT_MARKER, "Classes\\GradientMarker.ecl"},
    {CLASSNAME_TELEPORT, "Classes\\Teleport.ecl"},
    {CLASSNAME_COPIER, "Classes\\Copier.ecl"},
    {CLASSNAME_WORLD_LINK, "Classes\\WorldLink.ecl"},
    {CLASSNAME_DEVIL_MARKER, "Classes\\DevilMarker.ecl"},
    {CLASSNAME_SCORPMAN, "Classes\\Scorpman.ecl"},
    {CLASSNAME_SCROLL_HOLDER, "Classes\\ScrollHolder.ecl"},
    {CLASSNAME_CREDITS_HOLDER, "Classes\\CreditsHolder.ecl"},
    {CLASSNAME_TEXTFX_HOLDER, "Classes\\TextFXHolder.ecl"},
    {CLASSNAME_HUDPIC_HOLDER, "Classes\\HudPicHolder.ecl"},
    {CLASSNAME_SANTA, "Classes\\Santa.ecl"},
    {CLASSNAME_MODEL_DESTRUCTION, "Classes\\ModelDestruction.ecl"},
    {CLASSNAME_MOVING_BRUSH_MARKER, "Classes\\MovingBrushMarker.ecl"},
    {CLASSNAME_EFFECTOR, "Classes\\Effector.ecl"},
    {CLASSNAME_PARTICLES_HOLDER, "Classes\\ParticlesHolder.ecl"},
    {CLASSNAME_ENVIRONMENT_BASE, "Classes\\EnvironmentBase.ecl"},
    {CLASSNAME_ENVIRONMENT_MARKER, "Classes\\EnvironmentMarker.ecl"},
    {CLASSNAME_PYRAMID_SPACE_SHIP_MARKER, "Classes\\PyramidSpaceShipMarker.ecl"},
    {CLASSNAME_CAMERA, "Classes\\Camera.ecl"},
    {CLASSNAME_CAMERA_MARKER, "Classes\\CameraMarker.ecl"},
    {CLASSNAME_MECHA_LARVA_CHARGER, "Classes\\MechaLarvaCharger.ecl"},
    {CLASSNAME_LARVA_OFFSPRING, "Classes\\LarvaOffspring.ecl"},
    {CLASSNAME_SUMMONER, "Classes\\Summoner.ecl"},
    {CLASSNAME_SUMMONER_MARKER, "Classes\\SummonerMarker.ecl"},
    {CLASSNAME_MODEL_HOLDER, "Classes\\ModelHolder.ecl"},
    {CLASSNAME_MODEL_HOLDER3, "Classes\\ModelHolder3.ecl"},
    {CLASSNAME_EFFECT_MARKER, "Classes\\EffectMarker.ecl"},
    {CLASSNAME_LIGHT, "Classes\\Light.ecl"},
    {CLASSNAME_ANIMATION_CHANGER, "Classes\\AnimationChanger.ecl"},
    {CLASSNAME_ANIMATION_HUB, "Classes\\AnimationHub.ecl"},
    {CLASSNAME_STORM_CONTROLLER, "Classes\\StormController.ecl"},
    {CLASSNAME_LIGHTNING, "Classes\\Lightning.ecl"},
    {CLASSNAME_TIME_CONTROLLER, "Classes\\TimeController.ecl"},
    {CLASSNAME_BLEND_CONTROLLER, "Classes\\BlendController.ecl"},
    {CLASSNAME_MARKER, "Classes\\Marker.ecl"},
    {CLASSNAME_DOOR_CONTROLLER, "Classes\\DoorController.ecl"},
    {CLASSNAME_ERUPTOR, "Classes\\Eruptor.ecl"},
    {CLASSNAME_SHIP, "Classes\\Ship.ecl"},
    {CLASSNAME_SHIP_MARKER, "Classes\\ShipMarker.ecl"},
    {CLASSNAME_PENDULUM, "Classes\\Pendulum.ecl"},
    {CLASSNAME_CHAINSAW_FREAK, "Classes\\ChainsawFreak.ecl"},
    {CLASSNAME_CRATE_RIDER, "Classes\\CrateRider.ecl"},
    {CLASSNAME_ROLLING_STONE, "Classes\\RollingStone.ecl"},
    {CLASSNAME_METEOR_SHOWER, "Classes\\MeteorShower.ecl"},
    {CLASSNAME_PHOTO_ALBUM, "Classes\\PhotoAlbum.ecl"},
    {CLASSNAME_FIREWORKS, "Classes\\Fireworks.ecl"},
    {CLASSNAME_CRATE_BUS, "Classes\\CrateBus.ecl"},
};
