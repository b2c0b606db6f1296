#pragma once
// The key item's event, its kinds and their names. The item class comes with the pickups.
#include "common/EntityFrame.h"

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
