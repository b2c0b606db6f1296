/*
 * Draws a few lines of text centred in the player's view, with an opacity that follows the fade
 * times. The screen text base supplies the lines and their height, and the fade base decides
 * whether the text shows at a given tick and how strongly. Rendering asks the fade first, then
 * lays out the block, and reports 1 or 0 to its caller.
 */
#include "presentation/TextFXHolder.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/ScreenTexts.h"

#include <Engine/Graphics/DrawPort.h>

#include <algorithm>

VX_PROPERTIES(CTextFXHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xEF01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xEF02, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xEF03, m_fnmMessage, "Text file", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEF04, m_tmFadeInStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEF05, m_tmFadeOutStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEF06, m_tmFadeInLen, "Fade in time", 'I', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEF07, m_tmFadeOutLen, "Fade out time", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEF08, m_tmAutoFadeOut, "Auto fade out time", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xEF14, m_bDataError, "", 0, 0),
};
VX_COMPONENTS(CTextFXHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MessageHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\MessageHolder.tex"),
};
VX_STATE_TABLE(CTextFXHolder);
VX_CLASS_RECORD_PLAIN(CTextFXHolder, VX_PROPERTY_COUNT(CTextFXHolder), VX_COMPONENT_COUNT(CTextFXHolder),
                      CRationalEntity_DLLClass, CLASSNAME_TEXTFX_HOLDER, "Thumbnails\\TextFXHodler.tbn", 239);

CTextFXHolder::CTextFXHolder() : CScreenTextHolder("TXFX") {}
CTextFXHolder::~CTextFXHolder() = default;

void CTextFXHolder::SetDefaultProperties() {
  SetScreenDefaults("Text FX holder");
  SetFadeDefaults();
  m_bDataError = FALSE;
  CRationalEntity::SetDefaultProperties();
}

FLOAT CTextFXHolder::TextFX_Render(CEntity *, CDrawPort *pdp) {
  // The text was read at the start: the first frame draws already.
  if (m_bDataError) return 0.0f;
  const TIME tmNow = _pTimer->CurrentTick();
  // Tested before the layout, so a text that is faded out costs no line set-up.
  if (!FadeShows(tmNow)) return 0.0f;
  const PIX pixH = pdp->GetHeight();
  const PIX pixW = pdp->GetWidth();
  const PIX pixLine = SetUpLines(pdp);
  // Lines that do not fit are dropped from the end: a port 480 high with lines of 20 shows the
  // first 24 of 30.
  const INDEX ctLines = std::min<INDEX>((INDEX)m_astrLines.size(), pixH / pixLine);
  // Reached with an empty text or a port lower than one line.
  if (ctLines <= 0) return 0.0f;
  // Three lines of 20 in a port 480 high start at 240 - 30 = 210 and end at 270. Dividing by 2.0f
  // keeps the half line of an odd count.
  const PIX pixY0 = ScreenPix(pixH / 2 - ctLines / 2.0f * pixLine);
  const UBYTE ubAlpha = FadeAlpha(tmNow);
  for (INDEX i = 0; i < ctLines; i++) {
    // The low byte of the colour is its alpha, so white at alpha 128 is 0xFFFFFF80.
    pdp->PutTextC(m_astrLines[i], pixW / 2, pixY0 + i * pixLine, 0xFFFFFF00UL | ubAlpha);
  }
  return 1.0f;
}
