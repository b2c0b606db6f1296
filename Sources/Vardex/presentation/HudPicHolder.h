#pragma once
// A picture over the player's view, at a chosen place and size: a fading screen holder.
#include "presentation/ScreenHolder.h"

#include <Engine/Models/ModelObject.h>

class CDrawPort;

// Picture holder states, in table order.
#define CHudPicHolder_STATES(PROCEDURE, WAIT) VX_FADING_SCREEN_STATES(PROCEDURE, WAIT, 0x00f1)

class VARDEX_API CHudPicHolder : public CScreenHolder, public CScreenFade {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xF101,
    TEXTURE_MARKER = 0xF102,
  };
  using Announcement = EHudPicFX;

  // Centre as fractions of the view's height and width; the size factor.
  FLOAT m_fYRatio{};
  FLOAT m_fXRatio{};
  FLOAT m_fPictureStretch{};

  // The holder's own picture, taken by the drawing side; not saved, so a loaded game takes it again.
  CTextureObject m_toPicture;
  BOOL m_bPictureLoaded = FALSE;
  BOOL m_bPictureError = FALSE;

  CHudPicHolder();
  ~CHudPicHolder() override;
  void SetDefaultProperties() override;

  // Draws the picture while it shows; 1 when it drew, else 0.
  FLOAT DrawPicture(CEntity *penThis, CDrawPort *pdp);

  // The picture is only tried at the start: the drawing side takes it.
  BOOL ReadContent();
  void DropContent();

  VX_STATE_MEMBERS(CHudPicHolder_STATES);

private:
  BOOL LoadPicture();
};
VX_DECLARE_CLASS_RECORD(CHudPicHolder);
