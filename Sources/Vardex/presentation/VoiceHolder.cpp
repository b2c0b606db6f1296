/*
 * Sends a sound file as a voice message to a player when triggered, a limited or unlimited number
 * of times. Main sets up the marker and enters the one waiting state, where activity switches and
 * triggers are handled. m_ctMaxTrigs is itself counted down, so it holds what is left and not what
 * the designer entered.
 */
#include "presentation/VoiceHolder.h"

#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/TargetEvents.h"

VX_PROPERTIES(CVoiceHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xE701, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xE703, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xE702, m_fnmMessage, "Message", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE705, m_bActive, "Active", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xE706, m_ctMaxTrigs, "Max trigs", 'X', VISIBLE_COLOR),
};
VX_COMPONENTS(CVoiceHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\VoiceHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\VoiceHolder.tex"),
};
VX_STATE_TABLE(CVoiceHolder);
VX_CLASS_RECORD_PLAIN(CVoiceHolder, VX_PROPERTY_COUNT(CVoiceHolder), VX_COMPONENT_COUNT(CVoiceHolder),
                      CRationalEntity_DLLClass, "VoiceHolder", "Thumbnails\\VoiceHolder.tbn", 231);

CVoiceHolder::CVoiceHolder() = default;
CVoiceHolder::~CVoiceHolder() = default;

// Starts active with one trigger, so an unchanged holder speaks once and is gone.
void CVoiceHolder::SetDefaultProperties() {
  m_strName = "VoiceHolder";
  m_strDescription = "";
  m_fnmMessage = CTFileName();
  m_bActive = TRUE;
  m_ctMaxTrigs = 1;
  CRationalEntity::SetDefaultProperties();
}

void CVoiceHolder::Precache() {
  m_aps.Precache(m_fnmMessage);
}

const CTString &CVoiceHolder::GetName() const {
  return m_strName;
}

// Rebuilds the cached string at each call, so the returned reference shows the file name as of the
// latest call.
const CTString &CVoiceHolder::GetDescription() const {
  m_strDescription = m_fnmMessage.FileName();
  return m_strDescription;
}

BOOL CVoiceHolder::IsTargetable() const {
  return TRUE;
}

// The sound goes through the player's own play, which the engine keeps to the data folder.
void CVoiceHolder::PlayMessage(CEntity *penCaused) {
  CEntity *penPlayer = FixupCausedToPlayer(this, penCaused, TRUE);
  // With no player found nothing is sent, yet the caller still counts the trigger.
  if (penPlayer == nullptr) return;
  EVoiceMessage eMessage;
  eMessage.fnmMessage = m_fnmMessage;
  penPlayer->SendEvent(eMessage);
}

BOOL CVoiceHolder::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_MARKER, TEXTURE_MARKER);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// A trigger while inactive is taken and not counted.
BOOL CVoiceHolder::H0x00e70000_Main_01(const CEntityEvent &ee) {
  // Goes first: an event that switches the activity is finished here and does not reach the cases
  // below.
  if (SwitchActivity(ee, m_bActive)) return TRUE;
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger:
    if (!m_bActive) return TRUE;
    // Sent before the count goes down, so the last permitted trigger is heard too.
    PlayMessage(static_cast<const ETrigger &>(ee).penCauser.get());
    // From 3 the count runs 2, 1, 0 and the third trigger removes the holder. A count that starts
    // at 0 or below skips this block and has no end.
    if (m_ctMaxTrigs > 0) {
      m_ctMaxTrigs--;
      if (m_ctMaxTrigs == 0) {
        Destroy();
        UnsetTimer();
        // Main_02 just returns, which ends the state after the holder is destroyed.
        Jump(StateMain_01, StateMain_02, FALSE, EInternal());
      }
    }
    return TRUE;
  default:
    return FALSE;
  }
}
