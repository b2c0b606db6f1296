#pragma once
// The game session's settings record and the way to the world settings controller.
#include "common/EntityFrame.h"

#include <cstddef>

class CWorldSettingsController;

// The settings record the game fills before a session starts; the engine hands it out as a block. The game
// owns its layout: every field sits at a fixed byte offset, and the words this library does not know keep
// their place as unused fields.
class CSessionProperties {
public:
  INDEX sp_iSessionKind;
  ULONG sp_ulUnused04;
  BOOL sp_bEditorTest;
  BOOL sp_bCoopGame;
  BOOL sp_bSoloGame;
  BOOL sp_bFragScoring;
  INDEX sp_iPlayMode;
  // -1 tourist, 0 easy, 1 normal, 2 hard, 3 the hardest; other values play as normal.
  INDEX sp_iSkill;
  ULONG sp_ulUnused32;
  BOOL sp_bZedovaMode;
  INDEX sp_iScoreGoal;
  INDEX sp_iFragGoal;
  INDEX sp_iMatchMinutes;
  ULONG sp_ulUnused52;
  BOOL sp_bTeamDamage;
  BOOL sp_bWeaponItemsRemain;
  BOOL sp_bAmmoItemsRemain;
  BOOL sp_bHealthArmourItemsRemain;
  BOOL sp_bWholeGame;
  BOOL sp_bHealthItems;
  BOOL sp_bArmourItems;
  BOOL sp_bUnlimitedAmmo;
  BOOL sp_bRespawnWhereDied;
  FLOAT sp_fEnemySpeedFactor;
  ULONG sp_ulUnused96;
  FLOAT sp_fDamageToPlayers;
  FLOAT sp_fAmmoFactor;
  FLOAT sp_fManaPerPoint;
  INDEX sp_iStartMana;
  FLOAT sp_fEnemyToughness;
  FLOAT sp_fEnemyToughnessPerPlayer;
  // -1 unlimited, 0 no credit rules, above 0 a count.
  INDEX sp_iCredits;
  INDEX sp_iCreditsRemaining;
  FLOAT sp_tmSpawnShield;
  INDEX sp_iBloodKind;
  BOOL sp_bBlowUps;
  ULONG sp_ulUnused144;
  ULONG sp_ulVisitedLevels;
  BOOL sp_bExtraSpawns;
};

static_assert(offsetof(CSessionProperties, sp_iSessionKind) == 0);
static_assert(offsetof(CSessionProperties, sp_bEditorTest) == 8);
static_assert(offsetof(CSessionProperties, sp_bCoopGame) == 12);
static_assert(offsetof(CSessionProperties, sp_bSoloGame) == 16);
static_assert(offsetof(CSessionProperties, sp_bFragScoring) == 20);
static_assert(offsetof(CSessionProperties, sp_iPlayMode) == 24);
static_assert(offsetof(CSessionProperties, sp_iSkill) == 28);
static_assert(offsetof(CSessionProperties, sp_bZedovaMode) == 36);
static_assert(offsetof(CSessionProperties, sp_iScoreGoal) == 40);
static_assert(offsetof(CSessionProperties, sp_iFragGoal) == 44);
static_assert(offsetof(CSessionProperties, sp_iMatchMinutes) == 48);
static_assert(offsetof(CSessionProperties, sp_bTeamDamage) == 56);
static_assert(offsetof(CSessionProperties, sp_bWeaponItemsRemain) == 60);
static_assert(offsetof(CSessionProperties, sp_bAmmoItemsRemain) == 64);
static_assert(offsetof(CSessionProperties, sp_bHealthArmourItemsRemain) == 68);
static_assert(offsetof(CSessionProperties, sp_bWholeGame) == 72);
static_assert(offsetof(CSessionProperties, sp_bHealthItems) == 76);
static_assert(offsetof(CSessionProperties, sp_bArmourItems) == 80);
static_assert(offsetof(CSessionProperties, sp_bUnlimitedAmmo) == 84);
static_assert(offsetof(CSessionProperties, sp_bRespawnWhereDied) == 88);
static_assert(offsetof(CSessionProperties, sp_fEnemySpeedFactor) == 92);
static_assert(offsetof(CSessionProperties, sp_fDamageToPlayers) == 100);
static_assert(offsetof(CSessionProperties, sp_fAmmoFactor) == 104);
static_assert(offsetof(CSessionProperties, sp_fManaPerPoint) == 108);
static_assert(offsetof(CSessionProperties, sp_iStartMana) == 112);
static_assert(offsetof(CSessionProperties, sp_fEnemyToughness) == 116);
static_assert(offsetof(CSessionProperties, sp_fEnemyToughnessPerPlayer) == 120);
static_assert(offsetof(CSessionProperties, sp_iCredits) == 124);
static_assert(offsetof(CSessionProperties, sp_iCreditsRemaining) == 128);
static_assert(offsetof(CSessionProperties, sp_tmSpawnShield) == 132);
static_assert(offsetof(CSessionProperties, sp_iBloodKind) == 136);
static_assert(offsetof(CSessionProperties, sp_bBlowUps) == 140);
static_assert(offsetof(CSessionProperties, sp_ulVisitedLevels) == 148);
static_assert(offsetof(CSessionProperties, sp_bExtraSpawns) == 152);

// The current session's record, from the engine's network object; it exists for the whole session.
VARDEX_API const CSessionProperties *GetSP();

// The two fields the library writes back into the game's record.
// A respawn in a session with credits (sp_iCredits not 0): true when it may go on; a counted credit is spent.
VARDEX_API BOOL SpendRespawnCredit();
// Marks level n (1 and up) as entered: bit (n - 1) mod 32; n of 0 or less marks nothing.
VARDEX_API void MarkLevelVisited(INDEX iLevel);

// The world settings controller of the entity's world: the one its background viewer names, or none. Defined
// with the controller (world_fx/WorldSettingsController.cpp).
VARDEX_API CWorldSettingsController *GetWSC(CEntity *pen);
// The same controller as an entity, for those that only send it events.
VARDEX_API CEntity *GetWSCEntity(CEntity *pen);
