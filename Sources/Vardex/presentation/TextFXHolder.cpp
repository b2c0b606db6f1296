#include "presentation/TextFXHolder.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/ScreenTexts.h"
#include "common/SessionProperties.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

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

namespace {
constexpr const char *LinesChunkID = "TXFX";
constexpr TIME StartDelay = 0.05f;
} // namespace

CTextFXHolder::CTextFXHolder() = default;
CTextFXHolder::~CTextFXHolder() = default;

void CTextFXHolder::SetDefaultProperties() {
  m_strName = "Text FX holder";
  m_strDescription = "";
  m_fnmMessage = CTFileName();
  m_tmFadeInStart = NotYet;
  m_tmFadeOutStart = NotYet;
  m_tmFadeInLen = 0.5f;
  m_tmFadeOutLen = 0.5f;
  m_tmAutoFadeOut = NoAutoFadeOut;
  m_bDataError = FALSE;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CTextFXHolder::GetName() const {
  return m_strName;
}

const CTString &CTextFXHolder::GetDescription() const {
  m_strDescription = m_fnmMessage.FileName();
  return m_strDescription;
}

BOOL CTextFXHolder::IsTargetable() const {
  return TRUE;
}

BOOL CTextFXHolder::IsImportant() const {
  return TRUE;
}

void CTextFXHolder::Write_t(CTStream *pstr) {
  CRationalEntity::Write_t(pstr);
  pstr->WriteID_t(LinesChunkID);
  WriteTextLines_t(*pstr, m_astrLines);
}

void CTextFXHolder::Read_t(CTStream *pstr) {
  CRationalEntity::Read_t(pstr);
  pstr->ExpectID_t(LinesChunkID);
  ReadTextLines_t(*pstr, m_astrLines);
}

void CTextFXHolder::Copy(CEntity &enOther, ULONG ulFlags) {
  CRationalEntity::Copy(enOther, ulFlags);
  m_astrLines = static_cast<CTextFXHolder &>(enOther).m_astrLines;
}

BOOL CTextFXHolder::LoadText() {
  m_astrLines.clear();
  if (m_fnmMessage.IsEmpty()) return FALSE;
  try {
    m_astrLines = LoadTextLines_t(m_fnmMessage);
    return TRUE;
  } catch (const CTString &strError) {
    CPrintF("%s\n", strError.c_str());
    return FALSE;
  }
}

void CTextFXHolder::Announce(BOOL bStart) {
  CEntity *penWsc = GetWSCEntity(this);
  if (penWsc == nullptr) return;
  ETextFX eTextFX;
  eTextFX.bStart = bStart;
  eTextFX.penHolder = this;
  penWsc->SendEvent(eTextFX);
}

FLOAT CTextFXHolder::TextFX_Render(CEntity *, CDrawPort *pdp) {
  // The text was read at the start: the first frame draws already.
  if (m_bDataError) return 0.0f;
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow < m_tmFadeInStart || tmNow > m_tmFadeOutStart + m_tmFadeOutLen) return 0.0f;
  const PIX pixH = pdp->GetHeight();
  const PIX pixW = pdp->GetWidth();
  const FLOAT s = pixH / 360.0f;
  pdp->SetFont(_pfdDisplayFont);
  pdp->SetTextScaling(s);
  pdp->SetTextAspect(1.0f);
  // A port too low for a whole line still gets lines of a pixel.
  const PIX pixLine = std::max<PIX>(1, (PIX)std::floor(s * 20.0f));
  const INDEX ctLines = std::min<INDEX>((INDEX)m_astrLines.size(), pixH / pixLine);
  if (ctLines <= 0) return 0.0f;
  const PIX pixY0 = ScreenPix(pixH / 2 - ctLines / 2.0f * pixLine);
  const UBYTE ubAlpha =
      ScreenFadeAlpha(tmNow, m_tmFadeInStart, m_tmFadeOutStart, m_tmFadeInLen, m_tmFadeOutLen);
  for (INDEX i = 0; i < ctLines; i++) {
    pdp->PutTextC(m_astrLines[i], pixW / 2, pixY0 + i * pixLine, 0xFFFFFF00UL | ubAlpha);
  }
  return 1.0f;
}

BOOL CTextFXHolder::AutoFadeOut(const CEntityEvent &) {
  SetTimerAfter(m_tmAutoFadeOut);
  Jump(StateAutoFadeOut, StateAutoFadeOut_01, FALSE, EBegin());
  return TRUE;
}

BOOL CTextFXHolder::FadeOut(const CEntityEvent &) {
  m_tmFadeOutStart = _pTimer->CurrentTick();
  if (GetWSCEntity(this) == nullptr) {
    Jump(StateFadeOut, StateFadeOut_03, FALSE, EInternal());
    return TRUE;
  }
  SetTimerAfter(m_tmFadeOutLen);
  Jump(StateFadeOut, StateFadeOut_01, FALSE, EBegin());
  return TRUE;
}

BOOL CTextFXHolder::H0x00ef0005_FadeOut_02(const CEntityEvent &) {
  Announce(FALSE);
  Jump(StateFadeOut_02, StateFadeOut_03, FALSE, EInternal());
  return TRUE;
}

BOOL CTextFXHolder::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_MARKER, TEXTURE_MARKER);
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CTextFXHolder::H0x00ef0008_Main_02(const CEntityEvent &) {
  if (!LoadText()) {
    m_astrLines.clear();
    Return(StateMain_02, EVoid());
    return TRUE;
  }
  m_bDataError = FALSE;
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CTextFXHolder::H0x00ef0009_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
  case EVENTCODE_EReturn:
    return TRUE;
  case EVENTCODE_EStart:
    if (GetWSCEntity(this) == nullptr) return TRUE;
    m_tmFadeInStart = _pTimer->CurrentTick();
    // A holder that faded out before shows again.
    m_tmFadeOutStart = NotYet;
    Announce(TRUE);
    if (m_tmAutoFadeOut != NoAutoFadeOut) {
      Call(StateMain_03, StateAutoFadeOut, FALSE, EVoid());
    } else {
      // A fade-out under way would unregister the text just started again.
      UnsetTimer();
      Jump(StateMain_03, StateMain_03, FALSE, EBegin());
    }
    return TRUE;
  case EVENTCODE_EStop:
    Call(StateMain_03, StateFadeOut, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CTextFXHolder::H0x00ef000a_Main_04(const CEntityEvent &) {
  m_astrLines.clear();
  Return(StateMain_04, EVoid());
  return TRUE;
}
