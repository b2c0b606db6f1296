#pragma once
// The ammunition item: one kind of ammunition (two old pack kinds kept for old levels), its amount scaled by
// the session's ammunition factor, offered as an EAmmoItem; the player's weapons decide whether they take it.
#include "items/Item.h"
#include "items/ItemEvents.h"

#define CAmmoItem_STATES(PROCEDURE, WAIT) VX_ITEM_STATES(PROCEDURE, 0x03230001)

class VARDEX_API CAmmoItem : public CItem {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x32300,
    MODEL_SHELLS = 0x32301,
    TEXTURE_SHELLS = 0x32302,
    MODEL_BULLETS = 0x3230a,
    TEXTURE_BULLETS = 0x3230b,
    MODEL_ROCKETS = 0x32314,
    MODEL_ROCKET = 0x32315,
    TEXTURE_ROCKET = 0x32316,
    MODEL_GRENADES = 0x3231e,
    MODEL_GRENADE = 0x3231f,
    TEXTURE_GRENADES = 0x32320,
    TEXTURE_GRENADE = 0x32321,
    MODEL_ELECTRICITY = 0x32328,
    MODEL_ELECTRICITY_EFFECT = 0x32329,
    MODEL_ELECTRICITY_EFFECT2 = 0x3232a,
    TEXTURE_ELECTRICITY = 0x3232b,
    TEXTURE_ELECTRICITY_EFFECT = 0x3232c,
    MODEL_CANNONBALL = 0x32332,
    MODEL_CANNONBALLS = 0x32333,
    TEXTURE_IRONBALL = 0x32334,
    MODEL_BACKPACK = 0x3233c,
    TEXTURE_BACKPACK = 0x3233d,
    MODEL_GRAVIXPACK = 0x32346,
    TEXTURE_GRAVIXPACK = 0x32347,
    MODEL_NAPALM = 0x32350,
    TEXTURE_NAPALM = 0x32351,
    MODEL_SNIPER_BULLETS = 0x3235a,
    TEXTURE_SNIPER_BULLETS = 0x3235b,
    TEXTURE_FLARE = 0x32364,
    MODEL_FLARE = 0x32365,
    TEX_REFL_BWRIPLES01 = 0x323c8,
    TEX_REFL_BWRIPLES02 = 0x323c9,
    TEX_REFL_LIGHTMETAL01 = 0x323ca,
    TEX_REFL_LIGHTBLUEMETAL01 = 0x323cb,
    TEX_REFL_DARKMETAL = 0x323cc,
    TEX_REFL_PURPLE01 = 0x323cd,
    TEX_SPEC_WEAK = 0x323d2,
    TEX_SPEC_MEDIUM = 0x323d3,
    TEX_SPEC_STRONG = 0x323d4,
    SOUND_PICK = 0x323d5,
    SOUND_DEFAULT = 0x323d6,
  };

  AmmoItemType m_EaitType{};

  CAmmoItem();
  ~CAmmoItem() override;
  // SetupKind sets the model, value, respawn wait, description and flare of the kind.
  VX_ITEM_KIND_MEMBERS;

  VX_STATE_MEMBERS(CAmmoItem_STATES);
};
VX_DECLARE_CLASS_RECORD(CAmmoItem);
