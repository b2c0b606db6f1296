/*
 * Keeps a running count that events drive and publishes itself to the level's music holder while
 * it counts. Main sets up a marker model, waits a moment on a timer and then settles in one
 * waiting state, whose handler turns start, trigger and stop events into StartCounting, CountOne
 * and StopCounting. m_iCount carries the phase as well as the number: -1 before the first start,
 * positive while running, 0 once finished. Starting and stopping both need a music holder and
 * change nothing without one.
 */
#include "enemy_ai/EnemyCounter.h"

#include "common/ClassNames.h"
#include "presentation/MusicHolder.h"

VX_PROPERTIES(CEnemyCounter){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15301, m_penMainMusicHolder, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x15302, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15304, m_iCountFrom, "Count start", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15305, m_iCount, "", 0, 0),
};
VX_COMPONENTS(CEnemyCounter){
    VX_COMPONENT(ECT_SOUND, SOUND_TICK, "EFNMSounds\\Menu\\Select.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CEnemyCounter);
VX_CLASS_RECORD_PLAIN(CEnemyCounter, VX_PROPERTY_COUNT(CEnemyCounter), VX_COMPONENT_COUNT(CEnemyCounter),
                      CRationalEntity_DLLClass, "EnemyCounter", "Thumbnails\\Counter.tbn", 339);

static constexpr TIME START_DELAY = 0.1f;

CEnemyCounter::CEnemyCounter() = default;
CEnemyCounter::~CEnemyCounter() = default;

void CEnemyCounter::SetDefaultProperties() {
  m_penMainMusicHolder = nullptr;
  m_strName = "";
  m_iCountFrom = 100;
  // Not 0, which means finished: the trigger handler starts a count by itself only from -1.
  m_iCount = -1;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CEnemyCounter::GetName() const {
  return m_strName;
}

BOOL CEnemyCounter::IsTargetable() const {
  return TRUE;
}

CMusicHolder *CEnemyCounter::GetMusicHolder() {
  // A failed search leaves the pointer null, so the next call searches again.
  if (m_penMainMusicHolder == nullptr) m_penMainMusicHolder = FindMusicHolder();
  CEntity *pen = m_penMainMusicHolder.get();
  return VX_AS(CMusicHolder, pen);
}

void CEnemyCounter::StartCounting() {
  CMusicHolder *penHolder = GetMusicHolder();
  if (penHolder == nullptr) return;
  penHolder->m_penCounter = this;
  // Starting during a count puts it back to the full number.
  m_iCount = m_iCountFrom;
}

void CEnemyCounter::CountOne() {
  // Stopping at 0 matters: one step further would give -1, which reads as never started.
  if (m_iCount > 0) m_iCount--;
}

// Clears the holder's counter even when a later counter registered since.
void CEnemyCounter::StopCounting() {
  CMusicHolder *penHolder = GetMusicHolder();
  if (penHolder == nullptr) return;
  m_iCount = 0;
  penHolder->m_penCounter = nullptr;
}

BOOL CEnemyCounter::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  SetTimerAfter(START_DELAY);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyCounter::H0x01530001_Main_02(const CEntityEvent &) {
  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// The counter stays here for good: it can be started again after it reached zero.
BOOL CEnemyCounter::H0x01530002_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStart:
    StartCounting();
    return TRUE;
  case EVENTCODE_ETrigger:
    // With m_iCountFrom at 3, the first trigger both starts the count and takes it to 2, and the
    // third reaches 0 and stops it. After that a trigger cannot restart it; only a start event
    // can.
    if (m_iCount == -1) StartCounting();
    CountOne();
    if (m_iCount == 0) StopCounting();
    return TRUE;
  case EVENTCODE_EStop:
    StopCounting();
    return TRUE;
  default:
    return FALSE;
  }
}
