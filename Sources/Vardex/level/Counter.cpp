/*
 * Counts a number down in steps that grow with time and shows it in binary on the models linked as
 * bits. After a short start delay the top count is shown and the entity waits in Main_03 for a
 * trigger, which restores the count, stamps the time and calls RunCountdown. That procedure loops
 * through a one-tick timer, subtracting and showing, until the count is exactly 0, then returns to
 * Main_03, which fires the zero target. The stamp must be set before the call, since the step size
 * is measured from it.
 */
#include "level/Counter.h"

#include "common/TargetEvents.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#define TARGET_COLOR 0xFFFFFF80
#define BIT_COLOR 0xFF000030

VX_PROPERTIES(CCounter){
    // The bit slots are listed one by one, so a change to BIT_COUNT needs matching rows here.
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE801, m_fCountdownSpeed, "Countdown speed", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE802, m_penZeroTarget, "Zero target", 'T', TARGET_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE803, m_fCount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE804, m_tmStart, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0xE805, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0xE806, m_soTick, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xE807, m_iCountFrom, "Count start", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE80A, m_apenBit[0], "Bit 0", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE80B, m_apenBit[1], "Bit 1", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE80C, m_apenBit[2], "Bit 2", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE80D, m_apenBit[3], "Bit 3", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE80E, m_apenBit[4], "Bit 4", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE80F, m_apenBit[5], "Bit 5", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE810, m_apenBit[6], "Bit 6", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE811, m_apenBit[7], "Bit 7", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE812, m_apenBit[8], "Bit 8", 0, BIT_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE813, m_apenBit[9], "Bit 9", 0, BIT_COLOR),
};
VX_COMPONENTS(CCounter){
    VX_COMPONENT(ECT_SOUND, SOUND_TICK, "EFNMSounds\\Menu\\Select.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CCounter);
VX_CLASS_RECORD_PLAIN(CCounter, VX_PROPERTY_COUNT(CCounter), VX_COMPONENT_COUNT(CCounter),
                      CRationalEntity_DLLClass, "Counter", "Thumbnails\\Counter.tbn", 232);

static constexpr TIME START_DELAY = 0.1f;
// Keeps the count moving at the first step, when no time has passed since the trigger and the ramp
// alone would give 0.
static constexpr FLOAT MIN_DECREMENT = 0.01f;
static constexpr FLOAT MAX_DECREMENT = 1.0f;
static constexpr FLOAT LOW_PITCH = 1.0f;
static constexpr FLOAT TOP_PITCH = 3.0f;

CCounter::CCounter() = default;
CCounter::~CCounter() = default;

void CCounter::Precache() {
  GetClass()->PrecacheSound(SOUND_TICK);
  CRationalEntity::Precache();
}

void CCounter::SetDefaultProperties() {
  m_fCountdownSpeed = 12.0f;
  m_penZeroTarget = nullptr;
  m_fCount = 0.0f;
  m_tmStart = -1.0f;
  m_strName = "";
  // 1023 is ten bits all set, the largest number the ten bit models can show.
  m_iCountFrom = 1023;
  for (INDEX i = 0; i < BIT_COUNT; i++)
    m_apenBit[i] = nullptr;
  VX_OWN_SOUND_OBJECTS(CCounter);
  CRationalEntity::SetDefaultProperties();
}

const CTString &CCounter::GetName() const {
  return m_strName;
}

BOOL CCounter::IsTargetable() const {
  return TRUE;
}

BOOL CCounter::IsImportant() const {
  return TRUE;
}

// Also the upper bound of the clamp in RunCountdown_03, so it must not fall below that clamp's
// lower bound of 0.
FLOAT CCounter::CountTop() const {
  return (FLOAT)ClampDn(m_iCountFrom, (INDEX)0);
}

// A speed of 0 or less has no time to grow over: the whole step at once.
FLOAT CCounter::Decrement() const {
  if (m_fCountdownSpeed <= 0.0f) return MAX_DECREMENT;
  const FLOAT fSince = _pTimer->CurrentTick() - m_tmStart;
  // The step grows in line with time: at a speed of 12 it is 0.01 up to 0.12 seconds after the
  // trigger, 0.5 at 6 seconds and 1 from 12 seconds on.
  return Clamp(fSince / m_fCountdownSpeed, MIN_DECREMENT, MAX_DECREMENT);
}

// Pitch runs from 1 at the full count through 2 at half to 3 at zero. Bit i of the whole count
// picks texture animation 0 or 1 on model i: a count of 5 lights bits 0 and 2. Empty slots and
// models without a texture are skipped.
void CCounter::ShowCount() {
  // A start of 0 or less is at zero already: the top pitch.
  const FLOAT fPitch = m_iCountFrom > 0
                           ? Clamp(((FLOAT)m_iCountFrom - m_fCount) / (FLOAT)m_iCountFrom * 2.0f + LOW_PITCH,
                                   LOW_PITCH, TOP_PITCH)
                           : TOP_PITCH;
  const INDEX iCount = ClampedCast<INDEX>(m_fCount);
  for (INDEX i = 0; i < BIT_COUNT; i++) {
    CEntity *penBit = m_apenBit[i].get();
    if (penBit == nullptr) continue;
    CModelObject *pmo = penBit->GetModelObject();
    if (pmo == nullptr || pmo->mo_toTexture.GetData() == nullptr) continue;
    // Read before PlayAnim replaces it, as the tick below depends on the change.
    const INDEX iOldAnim = pmo->mo_toTexture.GetAnim();
    const INDEX iNewAnim = (iCount >> i) & 1;
    pmo->mo_toTexture.PlayAnim(iNewAnim, 0);
    m_soTick.Set3DParameters(200.0f, 100.0f, 1.0f, fPitch);
    // Bit 0 flips whenever the count moves by one, so it alone drives the tick; without a usable
    // model in that slot the counter is silent. A tick still playing is not restarted.
    if (i == 0 && iNewAnim != iOldAnim && !m_soTick.IsPlaying()) PlaySound(m_soTick, SOUND_TICK, SoundSingle);
  }
}

BOOL CCounter::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  SetTimerAfter(START_DELAY);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CCounter::H0x00e80006_Main_02(const CEntityEvent &) {
  UnsetTimer();
  m_fCount = CountTop();
  ShowCount();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CCounter::H0x00e80007_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger:
    m_fCount = CountTop();
    ShowCount();
    m_tmStart = _pTimer->CurrentTick();
    // RunCountdown's EReturn comes back to this same state and is handled below.
    Call(StateMain_03, StateRunCountdown, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    SendToTarget(m_penZeroTarget.get(), EET_TRIGGER, nullptr);
    Jump(StateMain_03, StateMain_04, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CCounter::RunCountdown(const CEntityEvent &) {
  // Enters at the subtracting state, past the timer wait, so the first step does not wait a tick.
  Jump(StateRunCountdown, StateRunCountdown_03, FALSE, EInternal());
  return TRUE;
}

BOOL CCounter::H0x00e80003_RunCountdown_03(const CEntityEvent &) {
  // The clamp yields exactly 0 once a step overshoots, as with 0.4 minus 1, which makes the exact
  // comparison below reliable. A start of 0 or less finishes on this first step.
  m_fCount = Clamp(m_fCount - Decrement(), 0.0f, CountTop());
  ShowCount();
  if (m_fCount != 0.0f) {
    SetTimerAfter(_pTimer->TickQuantum);
    Jump(StateRunCountdown_03, StateRunCountdown_01, FALSE, EBegin());
    return TRUE;
  }
  Return(StateRunCountdown_03, EReturn());
  return TRUE;
}
