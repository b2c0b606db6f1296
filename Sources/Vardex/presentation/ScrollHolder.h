#pragma once
// A text file scrolling up the player's view: a clocked screen holder whose clock ends once the last line has
// left the top; then it triggers its "EndScroll trigger".
#include "presentation/ScreenHolder.h"

class CDrawPort;

// Scroll holder states, in table order.
#define CScrollHolder_STATES(PROCEDURE, WAIT)                                                                \
  VX_CLOCKED_SCREEN_STATES(PROCEDURE, WAIT, 0x00ee, ScrollText, m_penEndScrollTrigger)

class VARDEX_API CScrollHolder : public CScreenTextHolder, public CScreenClock {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xEE01,
    TEXTURE_MARKER = 0xEE02,
  };
  using Announcement = EScroll;
  // Seconds the last line takes beyond the text's own lines to leave the screen, at speed 1.
  static constexpr FLOAT RunOutLines = 18.0f;

  // Lines per second.
  FLOAT m_fSpeed{};
  CEntityPointer m_penEndScrollTrigger;

  CScrollHolder();
  ~CScrollHolder() override;
  void SetDefaultProperties() override;

  // Draws the lines at the scroll's time; the part of the port the text still fills at the bottom, 0 once no
  // line is on screen.
  FLOAT RenderScrollText(CEntity *penThis, CDrawPort *pdp);

  BOOL ClockRunsOn() const;

  VX_STATE_MEMBERS(CScrollHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CScrollHolder);
