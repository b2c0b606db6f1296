#include "presentation/ScrollHolder.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/ScreenTexts.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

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

namespace {
constexpr const char *LinesChunkID = "SCRL";
constexpr TIME StartDelay = 0.05f;
} // namespace

CScrollHolder::CScrollHolder() = default;
CScrollHolder::~CScrollHolder() = default;

void CScrollHolder::SetDefaultProperties() {
  m_strName = "Scroll holder";
  m_strDescription = "";
  m_fnmMessage = CTFileName();
  m_fTime = 0.0f;
  m_fTimeOld = 0.0f;
  m_fSpeed = 1.0f;
  m_penEndScrollTrigger = nullptr;
  m_bDataError = FALSE;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CScrollHolder::GetName() const {
  return m_strName;
}

const CTString &CScrollHolder::GetDescription() const {
  m_strDescription = m_fnmMessage.FileName();
  return m_strDescription;
}

BOOL CScrollHolder::IsTargetable() const {
  return TRUE;
}

BOOL CScrollHolder::IsImportant() const {
  return TRUE;
}

void CScrollHolder::Write_t(CTStream *pstr) {
  CRationalEntity::Write_t(pstr);
  pstr->WriteID_t(LinesChunkID);
  WriteTextLines_t(*pstr, m_astrLines);
}

void CScrollHolder::Read_t(CTStream *pstr) {
  CRationalEntity::Read_t(pstr);
  pstr->ExpectID_t(LinesChunkID);
  ReadTextLines_t(*pstr, m_astrLines);
}

void CScrollHolder::Copy(CEntity &enOther, ULONG ulFlags) {
  CRationalEntity::Copy(enOther, ulFlags);
  m_astrLines = static_cast<CScrollHolder &>(enOther).m_astrLines;
}

// Read once: what the scroll runs by and what it draws are the same text, whatever the file does later.
BOOL CScrollHolder::LoadText() {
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

FLOAT CScrollHolder::RenderScrollText(CEntity *, CDrawPort *pdp) {
  // The text was read at the start: the first frame draws already.
  if (m_bDataError) return 0.0f;
  const PIX pixH = pdp->GetHeight();
  const PIX pixW = pdp->GetWidth();
  const FLOAT t = m_fTimeOld + (m_fTime - m_fTimeOld) * _pTimer->GetLerpFactor();
  const FLOAT s = pixH / 360.0f;
  pdp->SetFont(_pfdDisplayFont);
  pdp->SetTextScaling(s);
  pdp->SetTextAspect(1.0f);
  // A port too low for a whole line still gets lines of a pixel.
  const PIX pixLine = std::max<PIX>(1, (PIX)std::floor(s * 20.0f));
  const INDEX ctOnScreen = pixH / pixLine;
  if (ctOnScreen <= 0) return 0.0f;
  const FLOAT fOffset = t * m_fSpeed;
  const INDEX iOffset = ScreenPix(fOffset);
  const INDEX iFirst = iOffset - ctOnScreen;
  const PIX pixY0 = ScreenPix(iOffset * (FLOAT)pixLine - fOffset * pixLine);
  const INDEX ctLines = (INDEX)m_astrLines.size();
  BOOL bAny = FALSE;
  for (INDEX i = 0; i <= ctOnScreen; i++) {
    const INDEX iLine = iFirst + i;
    if (iLine < 0 || iLine >= ctLines) continue;
    bAny = TRUE;
    pdp->PutTextC(m_astrLines[iLine], pixW / 2, pixY0 + i * pixLine, 0xFFFFFFFF);
  }
  if (!bAny) return 0.0f;
  const FLOAT fFilled = FLOAT(ctLines - iFirst) / ctOnScreen;
  return std::min(fFilled, 1.0f);
}

BOOL CScrollHolder::ScrollText(const CEntityEvent &) {
  Jump(StateScrollText, StateScrollText_03, FALSE, EInternal());
  return TRUE;
}

// Real seconds, not game seconds: slow motion does not slow the text.
BOOL CScrollHolder::H0x00ee0002_ScrollText_02(const CEntityEvent &) {
  m_fTimeOld = m_fTime;
  m_fTime += _pTimer->TickQuantum / _pNetwork->GetRealTimeFactor();
  Jump(StateScrollText_02, StateScrollText_03, FALSE, EInternal());
  return TRUE;
}

BOOL CScrollHolder::H0x00ee0003_ScrollText_03(const CEntityEvent &) {
  if ((m_astrLines.size() + RunOutLines) * m_fSpeed > m_fTime) {
    SetTimerAfter(_pTimer->TickQuantum);
    Jump(StateScrollText_03, StateScrollText_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateScrollText_03, StateScrollText_04, FALSE, EInternal());
  return TRUE;
}

BOOL CScrollHolder::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_MARKER, TEXTURE_MARKER);
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// A text that cannot be read ends the holder: it never shows.
BOOL CScrollHolder::H0x00ee0006_Main_02(const CEntityEvent &) {
  if (!LoadText()) {
    m_astrLines.clear();
    Return(StateMain_02, EVoid());
    return TRUE;
  }
  m_bDataError = FALSE;
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CScrollHolder::H0x00ee0007_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStart: {
    // Without a controller the clock and the end trigger still run; nothing is drawn.
    if (CEntity *penWsc = GetWSCEntity(this)) {
      m_fTime = 0.0f;
      m_fTimeOld = 0.0f;
      EScroll eScroll;
      eScroll.bStart = TRUE;
      eScroll.penHolder = this;
      penWsc->SendEvent(eScroll);
    }
    Call(StateMain_03, StateScrollText, FALSE, EVoid());
    return TRUE;
  }
  case EVENTCODE_EStop: {
    if (CEntity *penWsc = GetWSCEntity(this)) {
      EScroll eScroll;
      eScroll.bStart = FALSE;
      eScroll.penHolder = this;
      penWsc->SendEvent(eScroll);
    }
    UnsetTimer();
    Jump(StateMain_03, StateMain_04, FALSE, EInternal());
    return TRUE;
  }
  default:
    return FALSE;
  }
}

BOOL CScrollHolder::H0x00ee0008_Main_04(const CEntityEvent &) {
  m_astrLines.clear();
  m_astrLines.shrink_to_fit();
  if (m_penEndScrollTrigger != nullptr) {
    SendToTarget(m_penEndScrollTrigger.get(), EET_TRIGGER, FixupCausedToPlayer(this, nullptr, FALSE));
  }
  Return(StateMain_04, EVoid());
  return TRUE;
}
