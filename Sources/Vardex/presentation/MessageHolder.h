#pragma once
// One computer message: a text file of the data folder that reaches a player's computer when the holder is
// triggered, when the player analyses it (points at it from closer than "Distance" and presses use, while it
// is active), or when the player starts at a marker whose chain of holders, followed through "Next", holds
// it.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

// Message holder states, in table order.
// clang-format off
#define CMessageHolder_STATES(PROCEDURE, WAIT)   \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(WRITTEN, 0x00e20000, Main_01)             \
  WAIT(RETURN, 0x00e20001, Main_02, EVoid)
// clang-format on

class VARDEX_API CMessageHolder : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xE201,
    TEXTURE_MARKER = 0xE202,
  };

  CTString m_strName;
  // Made from "Message" whenever it is asked for.
  mutable CTString m_strDescription;
  CTFileName m_fnmMessage;
  FLOAT m_fDistance{};
  BOOL m_bActive{};
  CEntityPointer m_penNext;

  CMessageHolder();
  ~CMessageHolder() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;

  // Whether a player fDistance away may analyse the holder: active, near enough, and its file there to read.
  BOOL OffersMessage(FLOAT fDistance) const;
  // Whether the message file opens from the data folder; when it does not, the engine's reason is reported
  // as the holder's and nothing is to be delivered.
  BOOL CanDeliver() const;
  // The next holder of a chain; none at its end or when "Next" is not a message holder.
  const CMessageHolder *NextInChain() const;

  VX_STATE_MEMBERS(CMessageHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CMessageHolder);
