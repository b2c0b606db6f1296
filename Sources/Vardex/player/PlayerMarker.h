#pragma once
// Where players start, restart and arrive through world links. The player reads the marker's health, shield,
// weapons and messages when it is placed here; a trigger makes the marker the level's respawn point (a
// checkpoint) and may ask for an automatic save.
#include "common/Marker.h"

// Player marker states, in table order.
// clang-format off
#define CPlayerMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CPlayerMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x19401,
    TEXTURE_MARKER = 0x19402,
  };

  // Percent of the difficulty's maximum health.
  FLOAT m_fHealth{};
  FLOAT m_fShield{};
  INDEX m_iGiveWeapons{};
  INDEX m_iTakeWeapons{};
  CTString m_strGroup;
  BOOL m_bQuickStart{};
  BOOL m_bStartInComputer{};
  CEntityPointer m_penMessage;
  FLOAT m_fMaxAmmoRatio{};
  // When a player last started here, for the choice of deathmatch starts.
  TIME m_tmLastSpawned{};
  INDEX m_iTakeAmmo{};
  BOOL m_bNoRespawnInPlace{};

  CPlayerMarker();
  ~CPlayerMarker() override;
  void SetDefaultProperties() override;
  void Precache() override;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL IsImportant() const override;

  VX_STATE_MEMBERS(CPlayerMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CPlayerMarker);
