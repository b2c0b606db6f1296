/*
 * Draws one picture over the player's view, centred at a fraction of the view and sized against a
 * screen 480 lines high. DrawPicture does the work: it takes the texture through LoadPicture on
 * first use, asks the fade whether and how strongly to show at the current tick, and puts the
 * texture into a box. m_bPictureLoaded and m_bPictureError carry the outcome of the load between
 * frames, so later frames do not go back to the file. ReadContent runs the same load but leaves
 * m_bPictureLoaded alone, so it does not stand in for the load made by the drawing side.
 */
#include "presentation/HudPicHolder.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/ScreenTexts.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CHudPicHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xF101, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xF102, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xF103, m_fnmMessage, "Picture file", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF104, m_tmFadeInStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF105, m_tmFadeOutStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF106, m_tmFadeInLen, "Fade in time", 'I', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF107, m_tmFadeOutLen, "Fade out time", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF108, m_tmAutoFadeOut, "Auto fade out time", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF109, m_fYRatio, "Vertical position ratio", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF10A, m_fXRatio, "Horizontal position ratio", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF10B, m_fPictureStretch, "Picture stretch", 'S', VISIBLE_COLOR),
};
VX_COMPONENTS(CHudPicHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MessageHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\MessageHolder.tex"),
};
VX_STATE_TABLE(CHudPicHolder);
VX_CLASS_RECORD_PLAIN(CHudPicHolder, VX_PROPERTY_COUNT(CHudPicHolder), VX_COMPONENT_COUNT(CHudPicHolder),
                      CRationalEntity_DLLClass, CLASSNAME_HUDPIC_HOLDER, "Thumbnails\\HudPicHolder.tbn", 241);

CHudPicHolder::CHudPicHolder() = default;
CHudPicHolder::~CHudPicHolder() = default;

void CHudPicHolder::SetDefaultProperties() {
  SetScreenDefaults("Hud pic holder");
  SetFadeDefaults();
  m_fYRatio = 0.5f;
  m_fXRatio = 0.5f;
  m_fPictureStretch = 1.0f;
  CRationalEntity::SetDefaultProperties();
}

BOOL CHudPicHolder::LoadPicture() {
  m_bPictureError = FALSE;
  // An unset file name fails quietly; only a file that cannot be loaded prints to the console.
  if (m_fnmMessage.IsEmpty()) return FALSE;
  try {
    m_toPicture.SetData_t(m_fnmMessage);
    return TRUE;
  } catch (const CTString &strError) {
    CPrintF("%s\n", strError.c_str());
    m_toPicture.SetData(nullptr);
    return FALSE;
  }
}

BOOL CHudPicHolder::ReadContent() {
  if (!LoadPicture()) return FALSE;
  m_bPictureError = FALSE;
  return TRUE;
}

void CHudPicHolder::DropContent() {
  m_toPicture.SetData(nullptr);
}

FLOAT CHudPicHolder::DrawPicture(CEntity *, CDrawPort *pdp) {
  // The picture comes with the first frame, which draws it already.
  if (m_bPictureError) return 0.0f;
  if (!m_bPictureLoaded) {
    if (!LoadPicture()) {
      // Must follow the call, because LoadPicture clears this flag on entry. Once set, it stops
      // the file being tried, and its error printed, on each frame.
      m_bPictureError = TRUE;
      return 0.0f;
    }
    m_bPictureLoaded = TRUE;
  }
  const TIME tmNow = _pTimer->CurrentTick();
  if (!FadeShows(tmNow)) return 0.0f;
  const UBYTE ubAlpha = FadeAlpha(tmNow);
  // The aspect is kept in whole steps; a picture without texels has none and is not drawn.
  const INDEX iWidth = m_toPicture.GetWidth();
  const INDEX iHeight = m_toPicture.GetHeight();
  if (iWidth <= 0 || iHeight <= 0) return 0.0f;
  // Whole-number division: 512x128 gives 4 by 1, 128x256 gives 1 by 2, and 300x200 gives 1 by 1,
  // so it is drawn square.
  const INDEX iAspectX = iWidth > iHeight ? iWidth / iHeight : 1;
  const INDEX iAspectY = iWidth > iHeight ? 1 : iHeight / iWidth;
  const PIX pixViewW = pdp->GetWidth();
  const PIX pixViewH = pdp->GetHeight();
  // At stretch 1, a 1280x960 view gives s = 2, so a square picture is 256 pixels wide and high;
  // with both ratios 0.5 its box runs from 512,352 to 768,608.
  const FLOAT s = pixViewH / 480.0f;
  const PIX pixW = ScreenPix(128.0f * m_fPictureStretch * s * iAspectX);
  const PIX pixH = ScreenPix(128.0f * m_fPictureStretch * s * iAspectY);
  const FLOAT fCentreX = pixViewW * m_fXRatio;
  const FLOAT fCentreY = pixViewH * m_fYRatio;
  const PIXaabbox2D box(
      PIXaabbox2D::VectorType(ScreenPix(fCentreX - pixW / 2), ScreenPix(fCentreY - pixH / 2)),
      PIXaabbox2D::VectorType(ScreenPix(fCentreX + pixW / 2), ScreenPix(fCentreY + pixH / 2)));
  // White in the upper three bytes leaves the picture's colours as they are; the low byte is the
  // fade's alpha.
  pdp->PutTexture(&m_toPicture, box, 0xFFFFFF00UL | ubAlpha);
  return 1.0f;
}
