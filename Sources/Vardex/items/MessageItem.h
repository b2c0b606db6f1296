#pragma once
// The message item: a parchment that gives the player who takes it a computer message, offered as an
// EMessageItem; messages never stay.
#include "common/EntityFrame.h"
#include "items/Item.h"

#include <Engine/Base/CTFileName.h>

#define EVENTCODE_EMessageItem 0x03270000

class VARDEX_API EMessageItem : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EMessageItem);
  CTFileName fnmMessage;
};
VX_DECLARE_EVENT_HELPERS(EMessageItem);

#define CMessageItem_STATES(PROCEDURE, WAIT) VX_ITEM_STATES(PROCEDURE, 0x03270001)

class VARDEX_API CMessageItem : public CItem {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x32700,
    MODEL_PARCHMENT = 0x32701,
    TEXTURE_PARCHMENT = 0x32702,
    TEXTURE_FLARE = 0x327ff,
    MODEL_FLARE = 0x32800,
    SOUND_PICK = 0x3282d,
  };

  // The item's own name beside the base's "Name", which GetName gives.
  CTString m_strMessageItemName;
  // The file-name part of "Message".
  CTString m_strMessageName;
  CTFileName m_fnmMessage;
  // The pick-up sound.
  INDEX m_iSoundComponent{};

  CMessageItem();
  ~CMessageItem() override;
  void Precache() override;
  void SetDefaultProperties() override;
  void RenderParticles() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;

  // "Message" names a text file of the data folder, or else is refused with a report and emptied.
  void CheckMessage();
  // Model, respawn wait, flare and the message's name.
  void SetupMessage();

  VX_STATE_MEMBERS(CMessageItem_STATES);
};
VX_DECLARE_CLASS_RECORD(CMessageItem);
