#pragma once
// The ammunition pack: a backpack with the designer's count of eight kinds of ammunition, offered at once as
// an EAmmoPackItem; the player's weapons take what they can carry.
#include "items/Item.h"
#include "items/ItemEvents.h"

enum AmmoPackType : INDEX {
  APT_CUSTOM = 1,
  APT_GRAVIX = 2,
};
VX_DECLARE_ENUM(AmmoPackType);

#define CAmmoPack_STATES(PROCEDURE, WAIT) VX_ITEM_STATES(PROCEDURE, 0x03260001)

class VARDEX_API CAmmoPack : public CItem {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x32600,
    MODEL_BACKPACK = 0x3263c,
    TEXTURE_BACKPACK = 0x3263d,
    MODEL_GRAVIXPACK = 0x32646,
    TEXTURE_GRAVIXPACK = 0x32647,
    TEXTURE_FLARE = 0x32664,
    MODEL_FLARE = 0x32665,
    SOUND_PICK = 0x326d5,
  };

  AmmoPackType m_aptPackType{};
  INDEX m_iShells{};
  INDEX m_iBullets{};
  INDEX m_iRockets{};
  INDEX m_iGrenades{};
  INDEX m_iNapalm{};
  INDEX m_iElectricity{};
  INDEX m_iIronBalls{};
  INDEX m_iSniperBullets{};

  CAmmoPack();
  ~CAmmoPack() override;
  void Precache() override;
  void SetDefaultProperties() override;
  void RenderParticles() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;
  void AdjustDifficulty() override;

  // Each count into what a pack may hold.
  void ClampCounts();
  // Model, value, respawn wait and the description of what it holds.
  void SetupPack();

  VX_STATE_MEMBERS(CAmmoPack_STATES);
};
VX_DECLARE_CLASS_RECORD(CAmmoPack);
