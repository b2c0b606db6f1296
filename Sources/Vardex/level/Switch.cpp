/*
 * Turns a model into a switch that signals its targets. Main picks one of two modes for good, and
 * the mode waits for events and calls TurnOn or TurnOff. A move plays its animations, flips
 * m_bSwitchON, notifies the target and waits for the model animation to end. The modes clear
 * m_bUseable before calling a move and settle it again on EReturn, so a switch in motion cannot be
 * used.
 */
#include "level/Switch.h"

#include "common/ClassNames.h"
#include "common/TargetEvents.h"

#include <Engine/Models/ModelObject.h>

namespace {
constexpr COLOR SwitchTargetColor = 0x00007FFFUL;
constexpr ULONG OnceAnim = 0;
} // namespace

VX_PROPERTIES(CSwitch){
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD104, m_iModelONAnimation, "Model ON animation", 'D',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD105, m_iTextureONAnimation, "Texture ON animation", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD106, m_iModelOFFAnimation, "Model OFF animation", 'G',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD107, m_iTextureOFFAnimation, "Texture OFF animation", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD10A, m_penTarget, "ON-OFF Target", 'T', SwitchTargetColor),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xD10B, m_eetEvent, "ON  Event type", 'U', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xD10C, m_eetOffEvent, "OFF Event type", 'I', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD10D, m_penOffTarget, "OFF Target", 0, SwitchTargetColor),
    VX_PROPERTY(EPT_ENUM, &SwitchType_enum, 0xD112, m_swtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xD113, m_strMessage, "Message", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD114, m_bSwitchON, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD115, m_penCaused, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD116, m_bUseable, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD117, m_bInvisible, "Invisible", 0, VISIBLE_COLOR),
};
VX_NO_COMPONENTS(CSwitch);
VX_STATE_TABLE(CSwitch);
VX_CLASS_RECORD_PLAIN(CSwitch, VX_PROPERTY_COUNT(CSwitch), 0, CModelHolder2_DLLClass, CLASSNAME_SWITCH,
                      "Thumbnails\\Switch.tbn", CSwitch::ClassId);

VX_ENUM_VALUES(SwitchType){
    {SWT_ONCE, "Once"},
    {SWT_ONOFF, "On/Off"},
};
VX_DEFINE_ENUM(SwitchType);

CSwitch::CSwitch() = default;
CSwitch::~CSwitch() = default;

void CSwitch::SetDefaultProperties() {
  m_iModelONAnimation = 0;
  m_iTextureONAnimation = 0;
  m_iModelOFFAnimation = 0;
  m_iTextureOFFAnimation = 0;
  m_penTarget = nullptr;
  m_eetEvent = EET_START;
  m_eetOffEvent = EET_IGNORE;
  m_penOffTarget = nullptr;
  m_swtType = SWT_ONOFF;
  m_strMessage = "";
  m_bSwitchON = FALSE;
  m_penCaused = nullptr;
  // Not usable until a mode state starts and sets this.
  m_bUseable = FALSE;
  m_bInvisible = FALSE;
  CModelHolder2::SetDefaultProperties();
}

SLONG CSwitch::GetUsedMemory() {
  // The base class has already counted its own part, so only the size of the members added here
  // and the length of the message text are added.
  return CModelHolder2::GetUsedMemory() + SLONG(sizeof(CSwitch) - sizeof(CModelHolder2)) +
         SLONG(m_strMessage.Length());
}

const CTString &CSwitch::GetName() const {
  return CModelHolder2::GetName();
}

CEntity *CSwitch::GetTarget() const {
  return m_penTarget.get();
}

BOOL CSwitch::IsTargetable() const {
  return TRUE;
}

CAnimData *CSwitch::GetAnimData(SLONG slPropertyOffset) {
  CModelObject *pmo = GetModelObject();
  // Model animations are listed from the model's data and texture animations from its texture's
  // data. Without a model object both give null.
  if (slPropertyOffset == (SLONG)offsetof(CSwitch, m_iModelONAnimation) ||
      slPropertyOffset == (SLONG)offsetof(CSwitch, m_iModelOFFAnimation)) {
    return pmo != nullptr ? pmo->GetData() : nullptr;
  }
  if (slPropertyOffset == (SLONG)offsetof(CSwitch, m_iTextureONAnimation) ||
      slPropertyOffset == (SLONG)offsetof(CSwitch, m_iTextureOFFAnimation)) {
    return pmo != nullptr ? pmo->mo_toTexture.GetData() : nullptr;
  }
  return CModelHolder2::GetAnimData(slPropertyOffset);
}

BOOL CSwitch::IsUse(const CEntityEvent &ee) const {
  // The cast holds only for an ETrigger, so callers must check the event code first. A trigger
  // without a causer, or from one that is not alive, does not count as a use.
  const CEntity *penCause = static_cast<const ETrigger &>(ee).penCauser.get();
  return m_bUseable && penCause != nullptr && (penCause->GetFlags() & ENF_ALIVE);
}

TIME CSwitch::PlayAnimations(ANIMATION iModel, ANIMATION iTexture) {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return 0.0f;
  pmo->PlayAnim(iModel, OnceAnim);
  pmo->mo_toTexture.PlayAnim(iTexture, OnceAnim);
  // Only the model animation sets the length of the move; a longer texture animation is not waited
  // for.
  return pmo->GetAnimLength(iModel);
}

// Shared by both moves. Apart from the timer and death, events are swallowed, so an EStart, EStop
// or use that comes during a move is lost and not kept for later. Death is passed down to the
// calling mode.
BOOL CSwitch::MoveWait(const CEntityEvent &ee, SLONG slThisState, SLONG slDone) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    Jump(slThisState, slDone, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EDeath:
    return FALSE;
  default:
    return TRUE;
  }
}

// --- the moves ---

// A switch ordered into the position it has returns at once, but with EReturn: the mode then makes it
// usable as after a finished move, where a plain return would leave it unusable until some later move.
BOOL CSwitch::TurnOn(const CEntityEvent &) {
  if (m_bSwitchON) {
    Return(StateTurnOn, EReturn());
    return TRUE;
  }
  const TIME tmAnim = PlayAnimations(m_iModelONAnimation, m_iTextureONAnimation);
  // The position flips and the target is told as the move begins, not when the animation ends.
  m_bSwitchON = TRUE;
  SendToTarget(m_penTarget.get(), m_eetEvent, m_penCaused.get());
  SetTimerAfter(tmAnim);
  Jump(StateTurnOn, StateTurnOn_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSwitch::H0x00d10001_TurnOn_01(const CEntityEvent &ee) {
  return MoveWait(ee, StateTurnOn_01, StateTurnOn_02);
}

BOOL CSwitch::TurnOff(const CEntityEvent &) {
  if (!m_bSwitchON) {
    Return(StateTurnOff, EReturn());
    return TRUE;
  }
  const TIME tmAnim = PlayAnimations(m_iModelOFFAnimation, m_iTextureOFFAnimation);
  m_bSwitchON = FALSE;
  // Without an OFF target of its own, the switch sends the OFF event to the ON target.
  CEntity *penOff = m_penOffTarget != nullptr ? m_penOffTarget.get() : m_penTarget.get();
  SendToTarget(penOff, m_eetOffEvent, m_penCaused.get());
  SetTimerAfter(tmAnim);
  Jump(StateTurnOff, StateTurnOff_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSwitch::H0x00d10004_TurnOff_01(const CEntityEvent &ee) {
  return MoveWait(ee, StateTurnOff_01, StateTurnOff_02);
}

// --- the modes ---

BOOL CSwitch::OnceMode(const CEntityEvent &) {
  // Uses are accepted from here on. A use turns the switch on, and the EReturn that follows leaves
  // it unusable; an EStop then turns it off, and the next EReturn makes it usable again.
  m_bUseable = TRUE;
  Jump(StateOnceMode, StateOnceMode_01, FALSE, EBegin());
  return TRUE;
}

// Usable is cleared before each call, so that the EReturn the call may give at once has the last word.
BOOL CSwitch::H0x00d10007_OnceMode_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStop:
    m_bUseable = FALSE;
    Call(StateOnceMode_01, StateTurnOff, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EStart:
    m_bUseable = FALSE;
    Call(StateOnceMode_01, StateTurnOn, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_ETrigger:
    // A trigger that is not a use is still reported as handled, so it goes no further.
    if (IsUse(ee)) {
      m_bUseable = FALSE;
      m_penCaused = static_cast<const ETrigger &>(ee).penCauser;
      Call(StateOnceMode_01, StateTurnOn, FALSE, EVoid());
    }
    return TRUE;
  case EVENTCODE_EReturn:
    // Once on, it stays out of the player's reach until level logic turns it off.
    m_bUseable = !m_bSwitchON;
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CSwitch::OnOffMode(const CEntityEvent &) {
  m_bUseable = TRUE;
  Jump(StateOnOffMode, StateOnOffMode_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSwitch::H0x00d1000a_OnOffMode_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStop:
    m_bUseable = FALSE;
    Call(StateOnOffMode_01, StateTurnOff, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EStart:
    m_bUseable = FALSE;
    Call(StateOnOffMode_01, StateTurnOn, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_ETrigger:
    if (IsUse(ee)) {
      m_bUseable = FALSE;
      m_penCaused = static_cast<const ETrigger &>(ee).penCauser;
      // Each accepted use reverses the position, while EStart and EStop ask for a fixed one and
      // change nothing if the switch is already there.
      Call(StateOnOffMode_01, m_bSwitchON ? StateTurnOff : StateTurnOn, FALSE, EVoid());
    }
    return TRUE;
  case EVENTCODE_EReturn:
    m_bUseable = TRUE;
    return TRUE;
  case EVENTCODE_EDeath:
    // Death during a move also ends up here, as MoveWait lets it through. Without a destruction
    // set the event is absorbed and the switch carries on.
    if (GetDestruction() != nullptr) Jump(StateOnOffMode_01, CModelHolder2::StateDie, TRUE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

// --- start ---

BOOL CSwitch::Main(const CEntityEvent &) {
  InitModelHolder();
  // Must follow InitModelHolder, which sets up the model that is replaced here.
  if (m_bInvisible) SwitchToEditorModel();
  // Every type other than SWT_ONOFF runs as a once switch.
  if (m_swtType == SWT_ONOFF) {
    Jump(StateMain, StateOnOffMode, FALSE, EVoid());
  } else {
    Jump(StateMain, StateOnceMode, FALSE, EVoid());
  }
  return TRUE;
}
