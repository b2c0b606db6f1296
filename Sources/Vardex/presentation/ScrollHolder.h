#pragma once
// A text file scrolling up the player's view: started, it registers with the world settings controller and
// runs its own clock, at real-time pace in slow motion, until the last line has left the top or it is
// stopped; then it unregisters, lets its text go and triggers its "EndScroll trigger". It runs once.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

#include <vector>

class CDrawPort;

// Scroll holder states, in table order.
// clang-format off
#define CScrollHolder_STATES(PROCEDURE, WAIT)                       \
  PROCEDURE(WRITTEN, 0x00ee0000, -1, ScrollText)                    \
  WAIT(TIMER, 0x00ee0001, ScrollText_01, StateScrollText_02)        \
  WAIT(WRITTEN, 0x00ee0002, ScrollText_02)                          \
  WAIT(WRITTEN, 0x00ee0003, ScrollText_03)                          \
  WAIT(RETURN, 0x00ee0004, ScrollText_04, EStop)                    \
  PROCEDURE(WRITTEN, 1, -1, Main)                                   \
  WAIT(TIMER, 0x00ee0005, Main_01, StateMain_02)                    \
  WAIT(WRITTEN, 0x00ee0006, Main_02)                                \
  WAIT(WRITTEN, 0x00ee0007, Main_03)                                \
  WAIT(WRITTEN, 0x00ee0008, Main_04)
// clang-format on

class VARDEX_API CScrollHolder : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xEE01,
    TEXTURE_MARKER = 0xEE02,
  };
  // Seconds the last line takes beyond the text's own lines to leave the screen, at speed 1.
  static constexpr FLOAT RunOutLines = 18.0f;

  CTString m_strName;
  // Made from "Scroll Text" whenever it is asked for.
  mutable CTString m_strDescription;
  CTFileName m_fnmMessage;
  FLOAT m_fTime{};
  FLOAT m_fTimeOld{};
  // Lines per second.
  FLOAT m_fSpeed{};
  CEntityPointer m_penEndScrollTrigger;
  BOOL m_bDataError{};

  // The text, read once at the start and kept with the holder (and in its saved game) until the scroll ends.
  std::vector<CTString> m_astrLines;

  CScrollHolder();
  ~CScrollHolder() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  void Read_t(CTStream *pstr) override;
  void Write_t(CTStream *pstr) override;
  void Copy(CEntity &enOther, ULONG ulFlags) override;

  // Draws the lines at the scroll's time; the part of the port the text still fills at the bottom, 0 once no
  // line is on screen.
  FLOAT RenderScrollText(CEntity *penThis, CDrawPort *pdp);

  VX_STATE_MEMBERS(CScrollHolder_STATES);

private:
  BOOL LoadText();
};
VX_DECLARE_CLASS_RECORD(CScrollHolder);
