#pragma once
// A voice message for the player who sets it off: triggered while active, it sends its sound file to that
// player (the nearest one when something else caused the trigger), and after "Max trigs" plays it removes
// itself.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Sound/SoundLibrary.h>

// Voice holder states, in table order.
// clang-format off
#define CVoiceHolder_STATES(PROCEDURE, WAIT)   \
  PROCEDURE(WRITTEN, 1, -1, Main)              \
  WAIT(WRITTEN, 0x00e70000, Main_01)           \
  WAIT(RETURN, 0x00e70001, Main_02, EVoid)
// clang-format on

class VARDEX_API CVoiceHolder : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xE701,
    TEXTURE_MARKER = 0xE702,
  };

  CTString m_strName;
  // Made from "Message" whenever it is asked for.
  mutable CTString m_strDescription;
  CTFileName m_fnmMessage;
  BOOL m_bActive{};
  // Plays left; 0 or less is no limit.
  INDEX m_ctMaxTrigs{};

  // Keeps "Message" loaded while the holder lives.
  CAutoPrecacheSound m_aps;

  CVoiceHolder();
  ~CVoiceHolder() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;

  // Sends the message to the player behind the cause.
  void PlayMessage(CEntity *penCaused);

  VX_STATE_MEMBERS(CVoiceHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CVoiceHolder);
