/*
 * Draws a text file as lines that climb the player's view and reports how much of the view they
 * still fill. The position is worked out afresh from the clock and the speed at every draw, so no
 * scroll position is stored. The clock, the text and the state steps come from the shared screen
 * holder bases; this code adds the speed, the drawing and the test that ends the clock.
 */
#include "presentation/ScrollHolder.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/ScreenTexts.h"

#include <Engine/Graphics/DrawPort.h>

#include <algorithm>

VX_PROPERTIES(CScrollHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xEE01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xEE02, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xEE03, m_fnmMessage, "Scroll Text", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEE04, m_fTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEE06, m_fTimeOld, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEE05, m_fSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xEE0F, m_penEndScrollTrigger, "EndScroll trigger", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xEE14, m_bDataError, "", 0, 0),
};
VX_COMPONENTS(CScrollHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MessageHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\MessageHolder.tex"),
};
VX_STATE_TABLE(CScrollHolder);
VX_CLASS_RECORD_PLAIN(CScrollHolder, VX_PROPERTY_COUNT(CScrollHolder), VX_COMPONENT_COUNT(CScrollHolder),
                      CRationalEntity_DLLClass, CLASSNAME_SCROLL_HOLDER, "Thumbnails\\ScrollHolder.tbn", 238);

CScrollHolder::CScrollHolder() : CScreenTextHolder("SCRL") {}
CScrollHolder::~CScrollHolder() = default;

void CScrollHolder::SetDefaultProperties() {
  SetScreenDefaults("Scroll holder");
  m_fTime = 0.0f;
  m_fTimeOld = 0.0f;
  m_fSpeed = 1.0f;
  m_penEndScrollTrigger = nullptr;
  m_bDataError = FALSE;
  CRationalEntity::SetDefaultProperties();
}

FLOAT CScrollHolder::RenderScrollText(CEntity *, CDrawPort *pdp) {
  // The text was read at the start: the first frame draws already.
  if (m_bDataError) return 0.0f;
  const PIX pixH = pdp->GetHeight();
  const PIX pixW = pdp->GetWidth();
  const FLOAT t = ClockAtFrame();
  const PIX pixLine = SetUpLines(pdp);
  const INDEX ctOnScreen = pixH / pixLine;
  if (ctOnScreen <= 0) return 0.0f;
  const FLOAT fOffset = t * m_fSpeed;
  // Rows are placed by whole lines and pixY0 carries the rest. At 20 pixels a line and an offset
  // of 30.25, a whole part of 30 gives 600 - 605 = -5 pixels.
  const INDEX iOffset = ScreenPix(fOffset);
  const INDEX iFirst = iOffset - ctOnScreen;
  const PIX pixY0 = ScreenPix(iOffset * (FLOAT)pixLine - fOffset * pixLine);
  const INDEX ctLines = (INDEX)m_astrLines.size();
  BOOL bAny = FALSE;
  // Runs one row past what fits, as the shift leaves part of a line open at the bottom edge.
  for (INDEX i = 0; i <= ctOnScreen; i++) {
    const INDEX iLine = iFirst + i;
    if (iLine < 0 || iLine >= ctLines) continue;
    bAny = TRUE;
    pdp->PutTextC(m_astrLines[iLine], pixW / 2, pixY0 + i * pixLine, 0xFFFFFFFF);
  }
  if (!bAny) return 0.0f;
  // With 24 rows, 18 lines and iFirst at 6, 12 lines remain: 12 / 24 = 0.5. Early on iFirst is
  // negative and the ratio can pass 1, hence the cap.
  const FLOAT fFilled = FLOAT(ctLines - iFirst) / ctOnScreen;
  return std::min(fFilled, 1.0f);
}

// At speed 1 a text of 42 lines keeps the clock going until m_fTime reaches 60.
BOOL CScrollHolder::ClockRunsOn() const {
  return (m_astrLines.size() + RunOutLines) * m_fSpeed > m_fTime;
}

BOOL CScrollHolder::ScrollText(const CEntityEvent &) {
  Jump(StateScrollText, StateScrollText_03, FALSE, EInternal());
  return TRUE;
}
