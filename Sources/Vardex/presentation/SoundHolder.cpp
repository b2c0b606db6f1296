/*
 * Plays one sound file at the place of an editor-visible marker, driven by events. Main first
 * brings the radii and volume into range and folds the switches into m_iPlayType, which Play later
 * hands to the sound object. Both ways out of Main, straight on or through the level-start wait,
 * meet in Main_03 and end in Main_04, the long wait where start, stop, end and breakage events are
 * answered.
 */
#include "presentation/SoundHolder.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "presentation/ModelDestruction.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// A holder placed in the level waits this long for the level to begin; one made after StartedTime has
// passed plays at once.
constexpr TIME LevelStartWait = 0.5f;
constexpr TIME StartedTime = 0.1f;
} // namespace

VX_PROPERTIES(CSoundHolder){
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xCC01, m_fnSound, "Sound", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0xCC02, m_rFallOff, "Fall-off", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0xCC03, m_rHotSpot, "Hot-spot", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCC04, m_fVolume, "Volume", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCC06, m_bLoop, "Looping", 'L', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCC07, m_bSurround, "Surround", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCC08, m_bVolumetric, "Volumetric", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xCC09, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xCC0A, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCC0B, m_bAutoStart, "Auto start", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xCC0C, m_iPlayType, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0xCC0D, m_soSound, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCC0E, m_bDestroyable, "Destroyable", 'Q', VISIBLE_COLOR),
};
VX_COMPONENTS(CSoundHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\SoundHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\SoundHolder.tex"),
};
VX_STATE_TABLE(CSoundHolder);
VX_CLASS_RECORD_PLAIN(CSoundHolder, VX_PROPERTY_COUNT(CSoundHolder), VX_COMPONENT_COUNT(CSoundHolder),
                      CRationalEntity_DLLClass, CLASSNAME_SOUND_HOLDER, "Thumbnails\\SoundHolder.tbn",
                      CSoundHolder::ClassId);

CSoundHolder::CSoundHolder() = default;
CSoundHolder::~CSoundHolder() = default;

// A new holder loops and waits for EStart, since auto start is off. Main replaces the play type of
// 0 set here before the first Play.
void CSoundHolder::SetDefaultProperties() {
  m_fnSound = CTFileName(DefaultSound);
  m_rFallOff = 100.0f;
  m_rHotSpot = 50.0f;
  m_fVolume = 1.0f;
  m_bLoop = TRUE;
  m_bSurround = FALSE;
  m_bVolumetric = TRUE;
  m_strName = "";
  m_strDescription = "";
  m_bAutoStart = FALSE;
  m_iPlayType = 0;
  m_bDestroyable = FALSE;
  VX_OWN_SOUND_OBJECTS(CSoundHolder);
  CRationalEntity::SetDefaultProperties();
}

void CSoundHolder::Precache() {
  m_aps.Precache(m_fnSound);
}

// An estimate that follows the text: the lengths of the two strings and of the file name are added
// to the base figure and a fixed amount.
SLONG CSoundHolder::GetUsedMemory() {
  return CRationalEntity::GetUsedMemory() + m_strName.Length() + m_strDescription.Length() +
         m_fnSound.Length() + 304;
}

const CTString &CSoundHolder::GetName() const {
  return m_strName;
}

const CTString &CSoundHolder::GetDescription() const {
  return m_strDescription;
}

BOOL CSoundHolder::IsTargetable() const {
  return TRUE;
}

// Both radii take the same factor, so their ratio holds: 100 and 50 stretched by 2 become 200 and
// 100. Mirroring changes neither.
void CSoundHolder::MirrorAndStretch(FLOAT fStretch, BOOL) {
  m_rFallOff *= fStretch;
  m_rHotSpot *= fStretch;
}

// The engine keeps the file to the data folder: a name outside it warns and plays nothing.
void CSoundHolder::Play() {
  // Set again at every play, so radii or volume changed since the last one take effect.
  m_soSound.Set3DParameters(m_rFallOff, m_rHotSpot, m_fVolume, 1.0f);
  PlaySound(m_soSound, m_fnSound, m_iPlayType);
}

BOOL CSoundHolder::Main(const CEntityEvent &) {
  // The order matters: the hot spot is raised to 0 first, then the fall-off is raised to the hot
  // spot. A fall-off of 20 with a hot spot of 50 ends as 50 and 50.
  if (m_rHotSpot < 0.0f) m_rHotSpot = 0.0f;
  if (m_rFallOff < m_rHotSpot) m_rFallOff = m_rHotSpot;
  m_fVolume = Clamp(m_fVolume, 0.0f, MaxVolume);

  m_iPlayType = SOF_3D;
  if (m_bLoop) m_iPlayType |= SOF_LOOP;
  if (m_bSurround) m_iPlayType |= SOF_SURROUND;
  if (m_bVolumetric) m_iPlayType |= SOF_VOLUMETRIC;

  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // The editor shows the reach: the larger the fall-off, the larger the marker.
  const FLOAT fSize = Max(FLOAT(std::log2(m_rFallOff)), 1.0f);
  // A fall-off of 100 gives a size of about 6.6. Fall-offs up to 2 give 1, and so does 0, whose
  // logarithm is minus infinity.
  GetModelObject()->StretchModel(FLOAT3D(fSize, fSize, fSize));
  ModelChangeNotify();

  m_strDescription = m_fnSound.FileName();

  // A holder made at tick 3.0 goes straight to Main_03; one made at tick 0 goes there after half a
  // second.
  if (_pTimer->CurrentTick() > StartedTime) {
    Jump(StateMain, StateMain_03, FALSE, EInternal());
  } else {
    SetTimerAfter(LevelStartWait);
    Jump(StateMain, StateMain_01, FALSE, EBegin());
  }
  return TRUE;
}

BOOL CSoundHolder::H0x00cc0002_Main_03(const CEntityEvent &) {
  // Main_04 ends by an event and not by time, so no moment is set for the timer.
  SetTimerAt(-1.0f);
  Jump(StateMain_03, StateMain_04, FALSE, EBegin());
  return TRUE;
}

// After a model it hangs on breaks, the holder leaves its wait and takes no event again; only a
// "Destroyable" one stops its sound.
BOOL CSoundHolder::H0x00cc0003_Main_04(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  // Sent by the jump from Main_03, so auto start plays as the wait opens. EStart plays whether or
  // not auto start is set.
  case EVENTCODE_EBegin:
    if (m_bAutoStart) Play();
    return TRUE;
  case EVENTCODE_EStart:
    Play();
    return TRUE;
  case EVENTCODE_EStop:
    m_soSound.Stop();
    return TRUE;
  case EVENTCODE_EEnd:
    // The timer is cleared before the state is left; Main_05 then destroys the holder.
    UnsetTimer();
    Jump(StateMain_04, StateMain_05, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ERangeModelDestruction:
    if (m_bDestroyable) m_soSound.Stop();
    Return(StateMain_04, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CSoundHolder::H0x00cc0004_Main_05(const CEntityEvent &) {
  Destroy();
  Return(StateMain_05, EVoid());
  return TRUE;
}
