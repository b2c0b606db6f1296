#pragma once
// The key item: one of sixteen artefacts that the player keeps as a key for doors and other level logic,
// offered as an EKey; keys never stay. With the key kinds and their names.
#include "common/EntityFrame.h"
#include "items/Item.h"

#include <Engine/Base/CTString.h>

#define EVENTCODE_EKey 0x03250000

enum KeyItemType : INDEX {
  KIT_BOOKOFWISDOM = 0,
  KIT_CROSSWOODEN = 1,
  KIT_CROSSSILVER = 2,
  KIT_CROSSGOLD = 3,
  KIT_JAGUARGOLD = 4,
  KIT_HAWKWINGS01 = 5,
  KIT_HAWKWINGS02 = 6,
  KIT_HOLYGRAIL = 7,
  KIT_TABLET = 8,
  KIT_WINGEDLION = 9,
  KIT_ELEPHANTGOLD = 10,
  KIT_STATUEHEAD01 = 11,
  KIT_STATUEHEAD02 = 12,
  KIT_STATUEHEAD03 = 13,
  KIT_KINGSTATUE = 14,
  KIT_CRYSTALSKULL = 15,
};
VX_DECLARE_ENUM(KeyItemType);

class VARDEX_API EKey : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EKey);
  KeyItemType kitType = KIT_BOOKOFWISDOM;
};
VX_DECLARE_EVENT_HELPERS(EKey);

// The translated display name of a key kind; "unknown item" for a value that names none.
VARDEX_API CTString GetKeyName(KeyItemType kit);
// The bit a player holds a key of the kind by (its held keys, a door's key test): 1 shifted by the kind,
// taken modulo 32; 0 for the kinds that are announced when picked but never held (the gold jaguar, both hawk
// wings and the tablet of wisdom).
VARDEX_API ULONG HeldKeyBit(KeyItemType kit);

#define CKeyItem_STATES(PROCEDURE, WAIT) VX_ITEM_STATES(PROCEDURE, 0x03250001)

class VARDEX_API CKeyItem : public CItem {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x32500,
    MODEL_BOOK = 0x32501,
    TEXTURE_BOOK = 0x32502,
    MODEL_CROSS_WOODEN = 0x32505,
    TEXTURE_CROSS_WOODEN = 0x32506,
    MODEL_CROSS_METAL = 0x32507,
    TEXTURE_CROSS_METAL = 0x32508,
    MODEL_CROSS_GOLD = 0x3250a,
    TEXTURE_CROSS_GOLD = 0x3250b,
    MODEL_JAGUAR = 0x3250f,
    MODEL_WING_RIGHT = 0x32514,
    MODEL_WING_LEFT = 0x32515,
    TEXTURE_WINGS = 0x32516,
    MODEL_GRAIL = 0x3251e,
    TEXTURE_GRAIL = 0x3251f,
    MODEL_TABLES = 0x32523,
    TEXTURE_TABLES = 0x32524,
    MODEL_WINGED_LION = 0x32528,
    MODEL_ELEPHANT = 0x3252d,
    MODEL_STATUE01 = 0x32532,
    TEXTURE_STATUE01 = 0x32533,
    MODEL_STATUE02 = 0x32534,
    TEXTURE_STATUE02 = 0x32535,
    MODEL_STATUE03 = 0x32536,
    TEXTURE_STATUE03 = 0x32537,
    MODEL_KING_STATUE = 0x3253a,
    MODEL_CRYSTAL_SKULL = 0x3253c,
    TEXTURE_CRYSTAL_SKULL = 0x3253d,
    TEXTURE_FLARE = 0x325fa,
    MODEL_FLARE = 0x325fb,
    TEX_REFL_GOLD = 0x325fc,
    TEX_REFL_METAL = 0x325fd,
    TEX_SPEC_MEDIUM = 0x325fe,
    TEX_SPEC_STRONG = 0x325ff,
    SOUND_KEY = 0x3262c,
  };

  KeyItemType m_kitType{};
  // The pick-up sound.
  INDEX m_iSoundComponent{};
  // The whole holder's stretch.
  FLOAT m_fSize{};

  CKeyItem();
  ~CKeyItem() override;
  void Precache() override;
  void SetDefaultProperties() override;
  BOOL IsImportant() const override;
  void RenderParticles() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;

  // Model, respawn wait, description, flare and size of the kind.
  void SetupKind();

  VX_STATE_MEMBERS(CKeyItem_STATES);
};
VX_DECLARE_CLASS_RECORD(CKeyItem);
