/*
 * Runs a storm on the level clock and sets off lightnings at random intervals while it lasts. Main
 * checks the lightning targets, finds the world settings controller and hands it the colours and
 * fade times; the start and end of the storm then live in that controller and are read back from
 * it here. The last Main state takes the start and stop events and calls Storm, or StormLoop
 * directly for a storm already at full strength. The loop waits tick by tick until a strike is
 * due, triggers one lightning, plans the next and returns once the storm is over.
 */
#include "world_fx/StormController.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/LevelReports.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Translation.h>
#include <Engine/World/Timer.h>

constexpr COLOR LightningColor = 0xFF00FFFFUL;

VX_PROPERTIES(CStormController){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E01, m_penWSC, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x25E02, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E03, m_fNotUsed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25E04, m_bStormActive, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E05, m_tmNextLightning, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E0A, m_apenLightning[0], "Lightning 1", 'T', LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E0B, m_apenLightning[1], "Lightning 2", 'Y', LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E0C, m_apenLightning[2], "Lightning 3", 'U', LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E0D, m_apenLightning[3], "Lightning 4", 'I', LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E0E, m_apenLightning[4], "Lightning 5", 'O', LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E0F, m_apenLightning[5], "Lightning 6", 'P', LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E10, m_apenLightning[6], "Lightning 7", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E11, m_apenLightning[7], "Lightning 8", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E12, m_apenLightning[8], "Lightning 9", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E13, m_apenLightning[9], "Lightning 10", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E14, m_apenLightning[10], "Lightning 11", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E15, m_apenLightning[11], "Lightning 12", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E16, m_apenLightning[12], "Lightning 13", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E17, m_apenLightning[13], "Lightning 14", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E18, m_apenLightning[14], "Lightning 15", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E19, m_apenLightning[15], "Lightning 16", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E1A, m_apenLightning[16], "Lightning 17", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E1B, m_apenLightning[17], "Lightning 18", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E1C, m_apenLightning[18], "Lightning 19", 0, LightningColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25E1D, m_apenLightning[19], "Lightning 20", 0, LightningColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E28, m_tmStormAppear, "Storm appear time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E29, m_tmStormDisappear, "Storm disappear time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E2A, m_tmFirstLightningDelay, "First lightning delay", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E2B, m_tmMaxLightningPeriod, "Max lightning period", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E2C, m_tmMinLightningPeriod, "Min lightning period", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25E2D, m_tmMaxStormPowerTime, "Max storm power time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25E32, m_colBlendStart, "Color blend start", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25E33, m_colBlendStop, "Color blend stop", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25E34, m_colShadeStart, "Color shade start", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25E35, m_colShadeStop, "Color shade stop", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CStormController){
    VX_COMPONENT(ECT_MODEL, MODEL_STORM_CONTROLLER, "EFNMModels\\Editor\\StormController.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STORM_CONTROLLER, "EFNMModels\\Editor\\StormController.tex"),
};
VX_STATE_TABLE(CStormController);
VX_CLASS_RECORD_PLAIN(CStormController, VX_PROPERTY_COUNT(CStormController),
                      VX_COMPONENT_COUNT(CStormController), CRationalEntity_DLLClass,
                      CLASSNAME_STORM_CONTROLLER, "Thumbnails\\StormController.tbn",
                      CStormController::ClassId);

namespace {
// A storm started by EStart has no planned end.
constexpr TIME NoEnd = 1000000.0f;
constexpr TIME StormLead = 10.0f;
// A full-strength start strikes first after this.
constexpr TIME EnvironmentFirstStrike = 2.0f;
// EEnvironmentStop puts the due strike off by this.
constexpr TIME StrikePostponement = 1.0f;

TIME Now() {
  return _pTimer->CurrentTick();
}
} // namespace

CStormController::CStormController() = default;
CStormController::~CStormController() = default;

void CStormController::SetDefaultProperties() {
  m_penWSC = nullptr;
  m_strName = "Storm controller";
  m_fNotUsed = 0.0f;
  m_bStormActive = FALSE;
  m_tmNextLightning = 0.0f;
  for (CEntityPointer &pen : m_apenLightning)
    pen = nullptr;
  m_tmStormAppear = 10.0f;
  m_tmStormDisappear = 10.0f;
  m_tmFirstLightningDelay = 10.0f;
  m_tmMaxLightningPeriod = 10.0f;
  m_tmMinLightningPeriod = 1.0f;
  m_tmMaxStormPowerTime = 120.0f;
  m_colBlendStart = 0xFFFFFF00UL;
  m_colBlendStop = 0xFFFFFFFFUL;
  m_colShadeStart = 0xFFFFFFFFUL;
  m_colShadeStop = 0x7F7F7FFFUL;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CStormController::GetName() const {
  return m_strName;
}

BOOL CStormController::IsTargetable() const {
  return TRUE;
}

// An empty slot is valid and passes silently; a target of another class is reported and the slot
// emptied, so that a strike cannot trigger it.
void CStormController::CheckLightning(CEntityPointer &penLightning) {
  CEntity *pen = penLightning.get();
  if (pen == nullptr || IsOfClass(pen, CLASSNAME_LIGHTNING)) return;
  ReportLevelData(
      this, "", FormatString(Translate("ETRSTarget '%s' is not of class Lightning!"), pen->GetName().c_str()),
      "cleared");
  penLightning = nullptr;
}

// The list ends at the first empty slot. With slots 1, 2 and 4 set the count is 2, and the
// lightning in slot 4 is not picked.
INDEX CStormController::CountLightnings() const {
  INDEX ct = 0;
  while (ct < LightningCount && m_apenLightning[ct] != nullptr)
    ct++;
  return ct;
}

// Plans the next strike, with shorter waits as the storm gains power. Power builds from
// m_tmFirstLightningDelay after the storm's start and is full m_tmMaxStormPowerTime later: with
// the defaults and a start at 0 s, from 10 s to 130 s.
TIME CStormController::NextLightningTime(TIME tmNow) {
  CWorldSettingsController *pwsc = VX_AS(CWorldSettingsController, m_penWSC);
  const TIME tmStart = pwsc != nullptr ? pwsc->m_tmStormStart : tmNow;
  const TIME tmPowerStart = tmStart + m_tmFirstLightningDelay;
  const TIME tmPowerFull = tmPowerStart + m_tmMaxStormPowerTime;
  const FLOAT fPower =
      tmNow >= tmPowerFull ? 1.0f : TimeFadeRatio(tmNow, tmPowerStart, tmPowerFull, 1.0f, 0.0f);
  // The part above the minimum is what shrinks with power. With the defaults of 10 and 1 it is 9 s
  // at power 0, giving a wait of about 8.9 to 11.1 s, and 0 at full power, where the wait is 1 s.
  const TIME tmPeriod = (m_tmMaxLightningPeriod - m_tmMinLightningPeriod) * (1.0f - fPower);
  // The interval varies by an eighth of the period either way.
  return tmNow + ((FRnd() - 0.5f) * 0.25f + 1.0f) * tmPeriod + m_tmMinLightningPeriod;
}

// The storm lasts on for m_tmStormDisappear after its end: with an end at 100 s and 10 s to fade,
// this holds until 110 s. Without a settings controller it is false.
BOOL CStormController::Storming(TIME tmNow) const {
  const CWorldSettingsController *pwsc = VX_AS(CWorldSettingsController, m_penWSC);
  return m_bStormActive && pwsc != nullptr && pwsc->m_tmStormEnd + m_tmStormDisappear > tmNow;
}

BOOL CStormController::Storm(const CEntityEvent &) {
  SetTimerAfter(StormLead);
  Jump(StateStorm, StateStorm_01, FALSE, EBegin());
  return TRUE;
}

// The first strike comes once the storm has appeared and the first lightning's delay has passed after that,
// on the level clock; not before the storm's lead is over.
BOOL CStormController::H0x025e0002_Storm_02(const CEntityEvent &) {
  const CWorldSettingsController *pwsc = VX_AS(CWorldSettingsController, m_penWSC);
  const TIME tmStart = pwsc != nullptr ? pwsc->m_tmStormStart : Now();
  // With the defaults and a start at 0 s the strike is due at 20 s. The later of the two times is
  // used, so short delays cannot put it in the past.
  m_tmNextLightning = Max(tmStart + m_tmStormAppear + m_tmFirstLightningDelay, Now());
  Jump(StateStorm_02, StateStormLoop, FALSE, EVoid());
  return TRUE;
}

// The loop's head: on while storming, else the storm is over.
BOOL CStormController::StormLoop(const CEntityEvent &) {
  if (!Storming(Now())) {
    m_bStormActive = FALSE;
    Return(StateStormLoop, EReturn());
    return TRUE;
  }
  Jump(StateStormLoop, StateStormLoop_02, FALSE, EInternal());
  return TRUE;
}

// Waiting a tick for the strike; a stop of the environment puts the strike off.
BOOL CStormController::H0x025e0004_StormLoop_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateStormLoop_01, StateStormLoop_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EEnvironmentStop:
    m_tmNextLightning += StrikePostponement;
    return TRUE;
  // Events not taken here are left to the calling state, so EStart and EStop are still served
  // while the loop waits.
  default:
    return FALSE;
  }
}

// Ticks pass until the strike is due (or the storm is over), then one more.
BOOL CStormController::H0x025e0005_StormLoop_02(const CEntityEvent &) {
  // The timer is set before the choice because both branches go on to wait for it: one to look
  // again a tick later, the other to strike.
  SetTimerAfter(CTimer::TickQuantum);
  const TIME tmNow = Now();
  if (tmNow < m_tmNextLightning && Storming(tmNow)) {
    Jump(StateStormLoop_02, StateStormLoop_01, FALSE, EBegin());
  } else {
    Jump(StateStormLoop_02, StateStormLoop_03, FALSE, EBegin());
  }
  return TRUE;
}

// A strike while the storm is not ending; an ending storm is over.
BOOL CStormController::H0x025e0007_StormLoop_04(const CEntityEvent &) {
  const CWorldSettingsController *pwsc = VX_AS(CWorldSettingsController, m_penWSC);
  const TIME tmNow = Now();
  // This test is stricter than Storming. After a stop at 100 s with 10 s to fade, Storming holds
  // until 110 s, but a strike due at 104 s finds 90 less than 104, so it is dropped and the storm
  // ends there.
  if (pwsc != nullptr && pwsc->m_tmStormEnd - m_tmStormDisappear >= tmNow) {
    // The next strike is planned even when there is no lightning to trigger; otherwise the old
    // time would stay due and the loop would come back here on every pass.
    m_tmNextLightning = NextLightningTime(tmNow);
    const INDEX ct = CountLightnings();
    // The count must be above 0, as it is the divisor; the cast makes the remainder unsigned, so
    // the index falls in 0..ct-1.
    if (ct > 0) SendToTarget(m_apenLightning[IRnd() % (ULONG)ct].get(), EET_TRIGGER, nullptr);
  } else {
    m_bStormActive = FALSE;
  }
  Jump(StateStormLoop_04, StateStormLoop, FALSE, EInternal());
  return TRUE;
}

BOOL CStormController::Main(const CEntityEvent &) {
  for (CEntityPointer &pen : m_apenLightning)
    CheckLightning(pen);
  InitAsEditorMarker(this, MODEL_STORM_CONTROLLER, TEXTURE_STORM_CONTROLLER);
  SetTimerAfter(0.1f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Without the world's settings controller the storm controller stays idle for good.
BOOL CStormController::H0x025e0009_Main_02(const CEntityEvent &) {
  CWorldSettingsController *pwsc = GetWSC(this);
  m_penWSC = pwsc;
  if (pwsc == nullptr) {
    Return(StateMain_02, EVoid());
    return TRUE;
  }
  // These are copied once, so a later change to this controller's own fields does not reach the
  // settings controller. Where several storm controllers share one, the last to get here decides
  // its colours and times.
  pwsc->m_colBlendStart = m_colBlendStart;
  pwsc->m_colBlendStop = m_colBlendStop;
  pwsc->m_colShadeStart = m_colShadeStart;
  pwsc->m_colShadeStop = m_colShadeStop;
  pwsc->m_tmStormAppearTime = m_tmStormAppear;
  pwsc->m_tmStormDisappearTime = m_tmStormDisappear;
  m_bStormActive = FALSE;
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Starts and stops reach this wait during a storm too; everything else is consumed here.
BOOL CStormController::H0x025e000a_Main_03(const CEntityEvent &ee) {
  CWorldSettingsController *pwsc = VX_AS(CWorldSettingsController, m_penWSC);
  if (pwsc == nullptr) return TRUE;
  const TIME tmNow = Now();
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStop:
    // Moving the end to now does not stop the loop at once, since Storming still holds for
    // m_tmStormDisappear. Outside a storm the event changes nothing.
    if (m_bStormActive) pwsc->m_tmStormEnd = tmNow;
    return TRUE;
  case EVENTCODE_EStart:
    // A second start during a storm is swallowed, so it cannot move the start time or plan the
    // strikes anew.
    if (m_bStormActive) return TRUE;
    pwsc->m_tmStormStart = tmNow;
    pwsc->m_tmStormEnd = NoEnd;
    m_bStormActive = TRUE;
    Call(StateMain_03, StateStorm, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EEnvironmentStart:
    // The start is put back by the appear time, so the storm counts as fully appeared at once. At
    // 100 s with the defaults the start is 90 s and the first strike is due at 102 s, with no wait
    // for the lead.
    pwsc->m_tmStormStart = tmNow - m_tmStormAppear;
    pwsc->m_tmStormEnd = NoEnd;
    m_bStormActive = TRUE;
    m_tmNextLightning = tmNow + EnvironmentFirstStrike;
    Call(StateMain_03, StateStormLoop, FALSE, EVoid());
    return TRUE;
  default:
    return TRUE;
  }
}
