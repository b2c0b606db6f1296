/*
 * Stands in the level as an editor marker and passes its track, volume and type to the music
 * holder each time it is triggered. Main builds the description and arms a short delay; Main_03
 * then takes the triggers, and ChangeMusic turns each one into an EChangeMusic event. No sound is
 * played here: the holder applies the event in its own wait.
 */
#include "presentation/MusicChanger.h"

#include "common/EntityHelpers.h"

#include <Engine/Base/Console.h>

VX_PROPERTIES(CMusicChanger){
    VX_PROPERTY(EPT_STRING, nullptr, 0xE101, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xE102, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xE103, m_fnMusic, "Music", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE104, m_fVolume, "Volume", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &MusicType_enum, 0xE105, m_mtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE106, m_bForceStart, "Force start", 'F', VISIBLE_COLOR),
};
VX_COMPONENTS(CMusicChanger){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MusicChanger.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\MusicChanger.tex"),
};
VX_STATE_TABLE(CMusicChanger);
VX_CLASS_RECORD_PLAIN(CMusicChanger, VX_PROPERTY_COUNT(CMusicChanger), VX_COMPONENT_COUNT(CMusicChanger),
                      CRationalEntity_DLLClass, "MusicChanger", "Thumbnails\\MusicChanger.tbn", 225);

VX_DEFINE_EVENT(EChangeMusic, EVENTCODE_EChangeMusic)

static constexpr TIME START_DELAY = 0.1f;

CMusicChanger::CMusicChanger() = default;
CMusicChanger::~CMusicChanger() = default;

void CMusicChanger::SetDefaultProperties() {
  m_strName = "";
  m_strDescription = "";
  m_fnMusic = CTFileName();
  m_fVolume = 1.0f;
  m_mtType = MT_EVENT;
  m_bForceStart = TRUE;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CMusicChanger::GetName() const {
  return m_strName;
}

const CTString &CMusicChanger::GetDescription() const {
  return m_strDescription;
}

BOOL CMusicChanger::IsTargetable() const {
  return TRUE;
}

BOOL CMusicChanger::IsImportant() const {
  return TRUE;
}

void CMusicChanger::ChangeMusic() {
  CMusicHolder *penMusic = FindMusicHolder();
  if (penMusic == nullptr) {
    CPrintF("No MusicHolder on this level, cannot change music!\n");
    return;
  }
  EChangeMusic eChange;
  eChange.mtType = m_mtType;
  // An empty name is sent as well: the holder then keeps its track and takes only the new volume,
  // and a forced start still counts.
  eChange.fnMusic = m_fnMusic;
  eChange.fVolume = m_fVolume;
  eChange.iForceStart = m_bForceStart;
  penMusic->SendEvent(eChange);
}

BOOL CMusicChanger::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_MARKER, TEXTURE_MARKER);
  // A type a world or saved game holds out of the list still names itself.
  const char *strType = MusicType_enum.NameForValue(m_mtType);
  // Made once at set-up from the properties, for example "heavy: Battle (0.5)".
  m_strDescription = FormatString("%s: %s (%g)", strType != nullptr ? strType : "?",
                                  m_fnMusic.FileName().c_str(), (double)m_fVolume);
  // The timer ends Main_01, Main_02 goes straight on to Main_03, and only there is a trigger
  // answered.
  SetTimerAfter(START_DELAY);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Triggered any number of times.
BOOL CMusicChanger::H0x00e10002_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger:
    ChangeMusic();
    return TRUE;
  default:
    // FALSE reports the event as not handled, unlike the model holders' waits, which take
    // everything.
    return FALSE;
  }
}
