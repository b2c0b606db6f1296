#pragma once
// A short text in the middle of the player's view: a fading screen holder.
#include "presentation/ScreenHolder.h"

class CDrawPort;

// Text-effect holder states, in table order.
#define CTextFXHolder_STATES(PROCEDURE, WAIT) VX_FADING_SCREEN_STATES(PROCEDURE, WAIT, 0x00ef)

class VARDEX_API CTextFXHolder : public CScreenTextHolder, public CScreenFade {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xEF01,
    TEXTURE_MARKER = 0xEF02,
  };
  using Announcement = ETextFX;

  CTextFXHolder();
  ~CTextFXHolder() override;
  void SetDefaultProperties() override;

  // Draws the centred block while it shows; 1 when it drew, else 0.
  FLOAT TextFX_Render(CEntity *penThis, CDrawPort *pdp);

  VX_STATE_MEMBERS(CTextFXHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CTextFXHolder);
