#pragma once
// The health item: a pill, a small, medium or large pack or the super health, which offers the player an
// EHealth when it passes through; the player decides whether it takes it.
#include "items/Item.h"

#define EVENTCODE_EHealth 0x03210000

class VARDEX_API EHealth : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EHealth);
  FLOAT fHealth = 0.0f;
  // The health may pass the normal maximum, up to the top limit.
  BOOL bOverTopHealth = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EHealth);

enum HealthItemType : INDEX {
  HIT_PILL = 0,
  HIT_SMALL = 1,
  HIT_MEDIUM = 2,
  HIT_LARGE = 3,
  HIT_SUPER = 4,
};
VX_DECLARE_ENUM(HealthItemType);

// Health item states, in table order.
#define CHealthItem_STATES(PROCEDURE, WAIT) VX_ITEM_STATES(PROCEDURE, 0x03210001)

class VARDEX_API CHealthItem : public CItem {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x32100,
    MODEL_PILL = 0x32101,
    TEXTURE_PILL = 0x32102,
    TEXTURE_PILL_BUMP = 0x32103,
    MODEL_SMALL = 0x3210a,
    TEXTURE_SMALL = 0x3210b,
    MODEL_MEDIUM = 0x32114,
    TEXTURE_MEDIUM = 0x32115,
    MODEL_LARGE = 0x3211e,
    TEXTURE_LARGE = 0x3211f,
    MODEL_SUPER = 0x32128,
    TEXTURE_SUPER = 0x32129,
    TEX_SPEC_STRONG = 0x32132,
    TEX_SPEC_MEDIUM = 0x32133,
    TEX_REFL_LIGHTMETAL01 = 0x32134,
    TEX_REFL_GOLD01 = 0x32135,
    TEX_REFL_PURPLE01 = 0x32136,
    TEXTURE_FLARE = 0x32137,
    MODEL_FLARE = 0x32138,
    SOUND_PILL = 0x3222d,
    SOUND_SMALL = 0x3222e,
    SOUND_MEDIUM = 0x3222f,
    SOUND_LARGE = 0x32230,
    SOUND_SUPER = 0x32231,
  };

  HealthItemType m_EhitType{};
  BOOL m_bOverTopHealth{};
  // The pick-up sound of the kind.
  INDEX m_iSoundComponent{};

  CHealthItem();
  ~CHealthItem() override;
  // SetupKind sets the model, value, respawn wait, description, flare and sound of the kind.
  VX_ITEM_KIND_MEMBERS;

  VX_STATE_MEMBERS(CHealthItem_STATES);
};
VX_DECLARE_CLASS_RECORD(CHealthItem);
