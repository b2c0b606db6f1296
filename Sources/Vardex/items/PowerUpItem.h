#pragma once
// The power-up item: invisibility, invulnerability, damage, speed or a bomb, offered as an EPowerUp. It stays
// for every player to take once whatever the session says, unless "PickupOnce" or "Respawn" is set; a bomb
// is refused to a player who holds three already.
#include "items/Item.h"

#define EVENTCODE_EPowerUp 0x03280000

enum PowerUpItemType : INDEX {
  PUIT_INVISIB = 0,
  PUIT_INVULNER = 1,
  PUIT_DAMAGE = 2,
  PUIT_SPEED = 3,
  PUIT_BOMB = 4,
};
VX_DECLARE_ENUM(PowerUpItemType);

class VARDEX_API EPowerUp : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EPowerUp);
  PowerUpItemType puitType = PUIT_INVISIB;
};
VX_DECLARE_EVENT_HELPERS(EPowerUp);

// Power-up item states, in table order.
#define CPowerUpItem_STATES(PROCEDURE, WAIT) VX_ITEM_STATES(PROCEDURE, 0x03280001)

class VARDEX_API CPowerUpItem : public CItem {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x32800,
    MODEL_INVISIB = 0x32801,
    MODEL_INVULNER = 0x3280a,
    MODEL_DAMAGE = 0x32814,
    TEXTURE_DAMAGE = 0x32815,
    MODEL_SPEED = 0x3281e,
    TEXTURE_SPEED = 0x3281f,
    MODEL_BOMB = 0x32828,
    TEXTURE_BOMB = 0x32829,
    TEX_SPEC_STRONG = 0x32832,
    TEX_SPEC_MEDIUM = 0x32833,
    TEX_REFL_LIGHTMETAL01 = 0x32834,
    TEX_REFL_GOLD01 = 0x32835,
    TEX_REFL_PURPLE01 = 0x32836,
    TEXTURE_FLARE = 0x32837,
    MODEL_FLARE = 0x32838,
    SOUND_PICK = 0x3292d,
    SOUND_BOMB = 0x32931,
  };
  // A player holding this many bombs takes no more.
  static constexpr INDEX MAX_BOMBS = 3;

  PowerUpItemType m_puitType{};

  CPowerUpItem();
  ~CPowerUpItem() override;
  void Precache() override;
  void SetDefaultProperties() override;
  void RenderParticles() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;

  // Model, respawn wait, description and flare of the kind.
  void SetupKind();

  VX_STATE_MEMBERS(CPowerUpItem_STATES);
};
VX_DECLARE_CLASS_RECORD(CPowerUpItem);
