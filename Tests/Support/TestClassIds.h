#pragma once
// The class ids of the test doubles, handed out here so that no two doubles of the tests share one: a
// double's state ids are made from its class id (class id << 16 | n), and a double registered under a
// class file stands for that class in every test of its binary. A new double takes the next id.
#include <Engine/Base/Types.h>

enum TestClassId : INDEX {
  // Tests/Support: the shared doubles.
  TCI_WAITING_ENEMY = 9000,
  TCI_SLOT_PLAYER = 9002,
  TCI_MELEE_TEST_WALKER,
  // Tests/Common (the state rows' doubles keep the ids their handler names are written with)
  TCI_ROWS_DOUBLE = 960,
  TCI_ROWS_DERIVED = 961,
  TCI_HELPER_BODY = 9100,
  TCI_PLAIN_THING = 9101,
  TCI_REMINDER_OWNER = 9102,
  TCI_TARGET_EVENTS_RECEIVER = 9103,
  // Tests/Engine (the state machine's, the model's, the persistence's and the world integrity's doubles keep
  // the ids their state ids and handler names are written with)
  TCI_WIDE_MODEL_BODY = 9105,
  TCI_VICTIM = 9106,
  TCI_TALL_BODY = 9107,
  TCI_LAMP = 9108,
  TCI_ANIMATED = 992,
  TCI_NAMED = 9109,
  TCI_SPARKLER = 9110,
  TCI_PERSIST_BOX = 1995,
  TCI_PERSIST_DOOR = 1996,
  TCI_PERSIST_PLAYER = 9111,
  TCI_PHYS_BODY = 9112,
  TCI_PHYS_PLATFORM = 9113,
  TCI_PHYS_FIELD = 9159,
  TCI_SCRIPTED_PLAYER = 9114,
  TCI_NOT_A_PLAYER = 9115,
  TCI_PROBE = 9116,
  TCI_STRETCHING_BODY = 9117,
  TCI_VANISHING_BODY = 9165,
  TCI_SOUND_MAKER = 9118,
  TCI_MACHINE = 990,
  TCI_DERIVED_MACHINE = 991,
  TCI_TIMER_PEER = 9119,
  TCI_PIECE = 1880,
  TCI_TIMER_SPINNER = 9120,
  TCI_WALKER = 9121,
  // Tests/Player
  TCI_NAMED_LIKE_PLAYER = 9160,
  TCI_EVENT_LOG = 9122,
  TCI_WEAPONS_RECORDER = 9124,
  TCI_QUIET_ENTITY = 9125,
  TCI_INIT_RECORDER = 9127,
  // Tests/Projectiles
  TCI_BALL_BODY = 9131,
  TCI_THROWER = 9135,
  TCI_WALL = 9137,
  TCI_TARGET = 9138,
  TCI_BODY = 9139,
  TCI_TEST_FLAME = 9140,
  TCI_HIT_RECORDING_ENEMY = 9141,
  // Tests/EnemyAI
  TCI_ENEMY_TEST_PLAYER = 9148,
  TCI_ENEMY_TEST_BLOCKER = 9149,
  TCI_TEST_ENEMY = 9150,
  TCI_MINIMAL_ENEMY = 9151,
  TCI_MINIMAL_FLYER = 9154,
  TCI_MINIMAL_DIVER = 9155,
  TCI_MINIMAL_CHARGER = 9156,
  TCI_PILE_BODY = 9161,
  // Tests/Level
  TCI_LEVEL_MONSTER = 9163,
  TCI_LEVEL_RECEIVER = 9164,
  // Tests/Support: the arena's stand-ins; Tests/Enemies: the frame enemy
  TCI_ARENA_PLAYER = 9350,
  TCI_ARENA_GEOMETRY = 9351,
  TCI_FRAME_ENEMY = 9352,
  TCI_ARENA_INFLICTOR = 9353,
  // Tests/Level: the world base and gravity
  TCI_FALLING_CRATE = 9400,
  // Tests/Items
  TCI_ITEM_TAKER = 9300,
  TCI_ITEM_TARGET = 9301,
  TCI_ITEM_BYSTANDER = 9302,
  TCI_MIP_RECORDER = 9303,
  // Tests/Level: teleports, copiers and world links
  TCI_LEVEL_TICKER = 9250,
  // Tests/Engine: level changes
  TCI_CROSSING_BODY = 9252,
  TCI_STAYING_MARK = 9253,
  // Tests/Bosses
  TCI_BOSS_TEST_PLAYER = 9500,
  TCI_BOSS_TEST_RECORDER = 9501,
  // Tests/Enemies: the scorpman's and the walker's
  TCI_SCORPMAN_RECORDER = 9650,
  TCI_SCORPMAN_WAKER = 9651,
  // Tests/Enemies: the beast's, the demon's and Santa's
  TCI_SANTA_TEMPLATE = 10301,
  TCI_SANTA_HURTER = 10302,
  TCI_ENEMIES_FELLER = 10303,
  // Tests/Level and Tests/Presentation: the level commands' and the placed models' doubles
  TCI_STATISTICS_ROW = 10100,
  TCI_CHILD_RECORDER = 10101,
  // Tests/Level: moving brushes and destroyable architecture
  TCI_BRUSH_BULL = 10200,
  // Tests/Enemies: the elemental's
  TCI_ELEMENTAL_HURTER = 10400,
  // Tests/WorldFx: the space ship's
  TCI_SHIP_TRIGGER_RECEIVER = 10500,
  // Tests/Bosses: the summoner's
  TCI_SUMMONER_TEST_ENEMY = 10900,
  // Tests/Engine: the view's prepared editor models
  TCI_VIEW_PROBE = 11800,
  // Tests/Bosses: the larva boss's
  TCI_LARVA_TRIGGER_RECORDER = 12000,
  TCI_LARVA_SCORED_PLAYER = 12001,
  // Tests/Level: the ship's sail
  TCI_SHIP_SAIL = 11400,
  // Tests/Enemies: the chargers'
  TCI_CHARGER_BODY = 11900,
  TCI_CHARGER_NO_BODY = 11901,
  TCI_CHARGER_PLAYER = 11902,
  // Tests/Bosses: the summoner's summonings and death
  TCI_SUMMONER_SCORED_PLAYER = 12100,
  TCI_SUMMONER_TRIGGER_RECORDER = 12101,
  // Tests/WorldFx: the rolling stone's
  TCI_STONE_VICTIM = 12200,
  TCI_STONE_DEATH_TARGET = 12201,
  // Tests/Bosses: the final boss's script
  TCI_DEVIL_SCRIPT_RECORDER = 12500,
  // Tests/WorldFx: the final fight's
  TCI_BEAM_VICTIM = 12700,
  // Tests/Bosses: the air elemental's
  TCI_AIR_MARK_RECORDER = 12800,
  // Tests/WorldFx: the crate bus's
  TCI_CRATE_BUS_NEIGHBOUR = 12900,
  // Tests/Engine: the bodies filed after their moves
  TCI_FILING_SWAP_BODY = 14000,
};
// A double's state id n.
constexpr SLONG TestStateId(TestClassId tci, SLONG slNumber) {
  return (SLONG(tci) << 16) | slNumber;
}
