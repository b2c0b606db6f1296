#include "presentation/HudPicHolder.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/ScreenTexts.h"
#include "common/SessionProperties.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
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

namespace {
constexpr TIME StartDelay = 0.05f;
} // namespace

CHudPicHolder::CHudPicHolder() = default;
CHudPicHolder::~CHudPicHolder() = default;

void CHudPicHolder::SetDefaultProperties() {
  m_strName = "Hud pic holder";
  m_strDescription = "";
  m_fnmMessage = CTFileName();
  m_tmFadeInStart = NotYet;
  m_tmFadeOutStart = NotYet;
  m_tmFadeInLen = 0.5f;
  m_tmFadeOutLen = 0.5f;
  m_tmAutoFadeOut = NoAutoFadeOut;
  m_fYRatio = 0.5f;
  m_fXRatio = 0.5f;
  m_fPictureStretch = 1.0f;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CHudPicHolder::GetName() const {
  return m_strName;
}

const CTString &CHudPicHolder::GetDescription() const {
  m_strDescription = m_fnmMessage.FileName();
  return m_strDescription;
}

BOOL CHudPicHolder::IsTargetable() const {
  return TRUE;
}

BOOL CHudPicHolder::IsImportant() const {
  return TRUE;
}

BOOL CHudPicHolder::LoadPicture() {
  m_bPictureError = FALSE;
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

void CHudPicHolder::Announce(BOOL bStart) {
  CEntity *penWsc = GetWSCEntity(this);
  if (penWsc == nullptr) return;
  EHudPicFX eHudPic;
  eHudPic.bStart = bStart;
  eHudPic.penHolder = this;
  penWsc->SendEvent(eHudPic);
}

FLOAT CHudPicHolder::DrawPicture(CEntity *, CDrawPort *pdp) {
  // The picture comes with the first frame, which draws it already.
  if (m_bPictureError) return 0.0f;
  if (!m_bPictureLoaded) {
    if (!LoadPicture()) {
      m_bPictureError = TRUE;
      return 0.0f;
    }
    m_bPictureLoaded = TRUE;
  }
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow < m_tmFadeInStart || tmNow > m_tmFadeOutStart + m_tmFadeOutLen) return 0.0f;
  const UBYTE ubAlpha =
      ScreenFadeAlpha(tmNow, m_tmFadeInStart, m_tmFadeOutStart, m_tmFadeInLen, m_tmFadeOutLen);
  // The aspect is kept in whole steps; a picture without texels has none and is not drawn.
  const INDEX iWidth = m_toPicture.GetWidth();
  const INDEX iHeight = m_toPicture.GetHeight();
  if (iWidth <= 0 || iHeight <= 0) return 0.0f;
  const INDEX iAspectX = iWidth > iHeight ? iWidth / iHeight : 1;
  const INDEX iAspectY = iWidth > iHeight ? 1 : iHeight / iWidth;
  const PIX pixViewW = pdp->GetWidth();
  const PIX pixViewH = pdp->GetHeight();
  const FLOAT s = pixViewH / 480.0f;
  const PIX pixW = ScreenPix(128.0f * m_fPictureStretch * s * iAspectX);
  const PIX pixH = ScreenPix(128.0f * m_fPictureStretch * s * iAspectY);
  const FLOAT fCentreX = pixViewW * m_fXRatio;
  const FLOAT fCentreY = pixViewH * m_fYRatio;
  const PIXaabbox2D box(
      PIXaabbox2D::VectorType(ScreenPix(fCentreX - pixW / 2), ScreenPix(fCentreY - pixH / 2)),
      PIXaabbox2D::VectorType(ScreenPix(fCentreX + pixW / 2), ScreenPix(fCentreY + pixH / 2)));
  pdp->PutTexture(&m_toPicture, box, 0xFFFFFF00UL | ubAlpha);
  return 1.0f;
}

BOOL CHudPicHolder::AutoFadeOut(const CEntityEvent &) {
  SetTimerAfter(m_tmAutoFadeOut);
  Jump(StateAutoFadeOut, StateAutoFadeOut_01, FALSE, EBegin());
  return TRUE;
}

BOOL CHudPicHolder::FadeOut(const CEntityEvent &) {
  m_tmFadeOutStart = _pTimer->CurrentTick();
  if (GetWSCEntity(this) == nullptr) {
    Jump(StateFadeOut, StateFadeOut_03, FALSE, EInternal());
    return TRUE;
  }
  SetTimerAfter(m_tmFadeOutLen);
  Jump(StateFadeOut, StateFadeOut_01, FALSE, EBegin());
  return TRUE;
}

BOOL CHudPicHolder::H0x00f10005_FadeOut_02(const CEntityEvent &) {
  Announce(FALSE);
  Jump(StateFadeOut_02, StateFadeOut_03, FALSE, EInternal());
  return TRUE;
}

BOOL CHudPicHolder::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_MARKER, TEXTURE_MARKER);
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CHudPicHolder::H0x00f10008_Main_02(const CEntityEvent &) {
  if (!LoadPicture()) {
    m_toPicture.SetData(nullptr);
    Return(StateMain_02, EVoid());
    return TRUE;
  }
  m_bPictureError = FALSE;
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CHudPicHolder::H0x00f10009_Main_03(const CEntityEvent &ee) {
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

BOOL CHudPicHolder::H0x00f1000a_Main_04(const CEntityEvent &) {
  m_toPicture.SetData(nullptr);
  Return(StateMain_04, EVoid());
  return TRUE;
}
