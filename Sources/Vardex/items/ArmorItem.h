#pragma once
// The armour item: a shard, a small, medium, strong or super armour or a helm, which offers the player an
// EArmor when it passes through; the player decides whether it takes it.
#include "items/Item.h"

#define EVENTCODE_EArmor 0x03240000

class VARDEX_API EArmor : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EArmor);
  FLOAT fArmor = 0.0f;
  // The armour may pass the normal maximum, up to the top limit.
  BOOL bOverTopArmor = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EArmor);

enum ArmorItemType : INDEX {
  ARIT_SHARD = 0,
  ARIT_SMALL = 1,
  ARIT_MEDIUM = 2,
  ARIT_STRONG = 3,
  ARIT_SUPER = 4,
  ARIT_HELM = 5,
};
VX_DECLARE_ENUM(ArmorItemType);

// Armour item states, in table order.
#define CArmorItem_STATES(PROCEDURE, WAIT) VX_ITEM_STATES(PROCEDURE, 0x03240001)

class VARDEX_API CArmorItem : public CItem {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x32400,
    MODEL_SHARD = 0x32401,
    TEXTURE_SHARD = 0x32402,
    MODEL_SMALL = 0x3240a,
    TEXTURE_SMALL = 0x3240b,
    MODEL_MEDIUM = 0x32414,
    TEXTURE_MEDIUM = 0x32415,
    MODEL_STRONG = 0x32416,
    TEXTURE_STRONG = 0x32417,
    MODEL_SUPER = 0x32428,
    TEXTURE_SUPER = 0x32429,
    MODEL_HELM = 0x32432,
    TEXTURE_HELM = 0x32433,
    TEXTURE_FLARE = 0x32464,
    MODEL_FLARE = 0x32465,
    TEX_REFL_LIGHTMETAL01 = 0x324c8,
    TEX_SPEC_MEDIUM = 0x324d2,
    SOUND_SHARD = 0x3252d,
    SOUND_SMALL = 0x3252e,
    SOUND_MEDIUM = 0x3252f,
    SOUND_STRONG = 0x32530,
    SOUND_SUPER = 0x32531,
    SOUND_HELM = 0x32532,
  };

  ArmorItemType m_EaitType{};
  BOOL m_bOverTopArmor{};
  // The pick-up sound of the kind.
  INDEX m_iSoundComponent{};

  CArmorItem();
  ~CArmorItem() override;
  // SetupKind sets the model, value, respawn wait, description, flare and sound of the kind.
  VX_ITEM_KIND_MEMBERS;

  VX_STATE_MEMBERS(CArmorItem_STATES);
};
VX_DECLARE_CLASS_RECORD(CArmorItem);
