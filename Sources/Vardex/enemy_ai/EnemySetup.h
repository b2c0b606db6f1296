#pragma once
// The framework fields a regular enemy's Main fills, as one record whose fields are named where it is written
// (designated initialisers), applied by CEnemyBase::SetUpEnemy. A field the record leaves out keeps what the
// enemy has, so a class may apply a record shared by its kinds and then the record of the kind.
#include "common/Global.h"

#include <Engine/Base/Types.h>

#include <optional>

struct EnemySetup {
  // A speed drawn per entity: base + spread × r, r the entity's next random number in [0, 1); a spread of 0
  // draws nothing.
  struct Drawn {
    FLOAT d_fBase = 0.0f;
    FLOAT d_fSpread = 0.0f;
    bool d_bSet = true;
  };
  static constexpr Drawn Unset{0.0f, 0.0f, false};

  // The body: the physics flags with the enemy body's collision and the alive flag.
  std::optional<ULONG> es_ulPhysicsFlags{};
  // Health and maximal health alike.
  std::optional<FLOAT> es_fHealth{};
  std::optional<FLOAT> es_fDensity{};
  std::optional<TIME> es_tmMaxHoldBreath{};
  std::optional<SprayParticlesType> es_sptBlood{};
  // Drawn in this order: walk, attack run, close run, each speed before its turning speed (degrees per
  // second).
  Drawn es_dWalkSpeed = Unset;
  Drawn es_dWalkRotateSpeed = Unset;
  Drawn es_dAttackRunSpeed = Unset;
  Drawn es_dAttackRotateSpeed = Unset;
  Drawn es_dCloseRunSpeed = Unset;
  Drawn es_dCloseRotateSpeed = Unset;
  std::optional<FLOAT> es_fAttackDistance{};
  std::optional<FLOAT> es_fCloseDistance{};
  std::optional<FLOAT> es_fStopDistance{};
  std::optional<FLOAT> es_fAttackFireTime{};
  std::optional<FLOAT> es_fCloseFireTime{};
  // How far the watcher looks for players.
  std::optional<FLOAT> es_fWatchRange{};
  std::optional<FLOAT> es_fLockOnTime{};
  // A dead body blows up when its damage push is longer than this.
  std::optional<FLOAT> es_fBlowUpLimit{};
  std::optional<INDEX> es_ctDebris{};
  std::optional<FLOAT> es_fDebrisSize{};
  std::optional<BOOL> es_bStoneDebris{};
  // Damage absorbed before a wound reaction.
  std::optional<FLOAT> es_fWoundThreshold{};
  std::optional<FLOAT> es_fScore{};
  std::optional<BOOL> es_bBoss{};
  // "Step height" when the designer left it at -1.
  std::optional<FLOAT> es_fStepHeightUnset{};
};
