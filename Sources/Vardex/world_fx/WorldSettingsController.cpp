/*
 * Keeps the state of world-wide effects in one entity per world, which other code finds through
 * the world's background viewer and then reads or writes directly. Storm times written from
 * outside are turned into a strength by GetStormFactor, StartScreenShake copies a whole shake into
 * the fields, and HandleEvent records which screen holder of each kind is active. Main only
 * prepares the entity and returns, so nothing here runs over time: effects are described by their
 * start and end times, and readers work out the present state from the clock.
 */
#include "world_fx/WorldSettingsController.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/ScreenShake.h"
#include "common/SessionProperties.h"
#include "presentation/BackgroundViewer.h"

#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstddef>

// The entries with an empty name are run-time state and not settings for the level designer. They
// are listed as properties so that a loaded game finds its storm, shake, flash and holders again.
VX_PROPERTIES(CWorldSettingsController){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D01, m_tmStormStart, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x25D02, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D03, m_tmLightningStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D04, m_fLightningPower, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D05, m_tmStormEnd, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D06, m_tmPyramidPlatesAppear, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D07, m_tmActivatedPlate1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D08, m_tmDeactivatedPlate1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D09, m_tmActivatedPlate2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D0A, m_tmDeactivatedPlate2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D0B, m_tmActivatedPlate3, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D0C, m_tmDeactivatedPlate3, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D0D, m_tmActivatedPlate4, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D0E, m_tmDeactivatedPlate4, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D0F, m_tmPyramidMorphRoomActivated, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D14, m_tmShakeStarted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25D15, m_vShakePos, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D16, m_fShakeFalloff, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D17, m_fShakeFade, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D18, m_fShakeIntensityY, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D19, m_fShakeFrequencyY, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D1A, m_fShakeIntensityB, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D1B, m_fShakeFrequencyB, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D1F, m_fShakeIntensityZ, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D20, m_fShakeFrequencyZ, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25D21, m_bShakeFadeIn, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25D1C, m_penEnvPartHolder, "Environment Particles Holder", 'T',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25D1D, m_bNoQuickSave, "No QuickSave on level start", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D29, m_tmGlaringStarted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D2A, m_tmGlaringEnded, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D2B, m_fGlaringFadeInRatio, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D2C, m_fGlaringFadeOutRatio, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25D2D, m_colGlaring, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25D32, m_colBlendStart, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25D33, m_colBlendStop, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25D34, m_colShadeStart, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25D35, m_colShadeStop, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25D37, m_bApplyShadingToModels, "Apply shading to models", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D3E, m_tmStormAppearTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25D3F, m_tmStormDisappearTime, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25D46, m_penScrollHolder, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25D47, m_penTextFXHolder, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25D48, m_penCreditsHolder, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25D49, m_penHudPicFXHolder, "", 0, 0),
};
VX_COMPONENTS(CWorldSettingsController){
    VX_COMPONENT(ECT_MODEL, MODEL_WORLD_SETTINGS_CONTROLLER,
                 "EFNMModels\\Editor\\WorldSettingsController.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WORLD_SETTINGS_CONTROLLER,
                 "EFNMModels\\Editor\\WorldSettingsController.tex"),
};
VX_STATE_TABLE(CWorldSettingsController);
VX_CLASS_RECORD_PLAIN(CWorldSettingsController, VX_PROPERTY_COUNT(CWorldSettingsController),
                      VX_COMPONENT_COUNT(CWorldSettingsController), CEntity_DLLClass,
                      "WorldSettingsController", "Thumbnails\\WorldSettingsController.tbn", 605);

CWorldSettingsController::CWorldSettingsController() = default;
CWorldSettingsController::~CWorldSettingsController() = default;

void CWorldSettingsController::SetDefaultProperties() {
  m_tmStormStart = -1.0f;
  m_strName = "World settings controller";
  m_tmLightningStart = -1.0f;
  m_fLightningPower = 1.0f;
  m_tmStormEnd = -1.0f;
  // At 1,000,000 seconds, over eleven days of level time, these moments lie beyond any normal
  // play, so a plain comparison with the clock finds them still to come.
  m_tmPyramidPlatesAppear = 1e6f;
  m_tmActivatedPlate1 = 1e6f;
  m_tmDeactivatedPlate1 = 1e6f;
  m_tmActivatedPlate2 = 1e6f;
  m_tmDeactivatedPlate2 = 1e6f;
  m_tmActivatedPlate3 = 1e6f;
  m_tmDeactivatedPlate3 = 1e6f;
  m_tmActivatedPlate4 = 1e6f;
  m_tmDeactivatedPlate4 = 1e6f;
  m_tmPyramidMorphRoomActivated = 1e6f;
  // A time below zero can't be a real level time, so it marks that no shake has been started.
  m_tmShakeStarted = -1.0f;
  m_vShakePos = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fShakeFalloff = 100.0f;
  m_fShakeFade = 1.0f;
  m_fShakeIntensityY = 1.0f;
  m_fShakeFrequencyY = 1.0f;
  m_fShakeIntensityB = 1.0f;
  m_fShakeFrequencyB = 1.0f;
  m_fShakeIntensityZ = 1.0f;
  m_fShakeFrequencyZ = 1.0f;
  m_bShakeFadeIn = FALSE;
  m_penEnvPartHolder = nullptr;
  m_bNoQuickSave = FALSE;
  m_tmGlaringStarted = -1.0f;
  m_tmGlaringEnded = -1.0f;
  m_fGlaringFadeInRatio = 0.1f;
  m_fGlaringFadeOutRatio = 0.1f;
  m_colGlaring = 0xFFFFFF00;
  // Colours are 0xRRGGBBAA. The blend goes from white with zero alpha, which is invisible, to
  // opaque white, and the shade from white to mid grey; a storm controller replaces all four with
  // its own.
  m_colBlendStart = 0xFFFFFF00;
  m_colBlendStop = 0xFFFFFFFF;
  m_colShadeStart = 0xFFFFFFFF;
  m_colShadeStop = 0x7F7F7FFF;
  m_bApplyShadingToModels = FALSE;
  m_tmStormAppearTime = 10.0f;
  m_tmStormDisappearTime = 10.0f;
  m_penScrollHolder = nullptr;
  m_penTextFXHolder = nullptr;
  m_penCreditsHolder = nullptr;
  m_penHudPicFXHolder = nullptr;
  CEntity::SetDefaultProperties();
}

namespace {

// A start makes the sender the active holder of its kind; a stop clears it only when it comes from that
// holder.
template <class Event> void RegisterHolder(CEntityPointer &penActive, const CEntityEvent &ee) {
  // The cast is unchecked, so the caller must have matched the event code to this event type
  // first.
  const Event eHolder = static_cast<const Event &>(ee);
  // If A starts, then B starts, then A stops, B stays active, because the stop doesn't come from
  // the holder in the slot. The replaced holder is not remembered: when B stops, the slot is empty
  // even if A is still running.
  if (eHolder.bStart) {
    penActive = eHolder.penHolder;
  } else if (penActive == eHolder.penHolder) {
    penActive = nullptr;
  }
}

} // namespace

// Each kind of holder has its own slot, so credits and a scroll can be active together, while two
// scrolls compete for one. Other events return FALSE as not handled.
BOOL CWorldSettingsController::HandleEvent(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EScroll:
    RegisterHolder<EScroll>(m_penScrollHolder, ee);
    return TRUE;
  case EVENTCODE_ETextFX:
    RegisterHolder<ETextFX>(m_penTextFXHolder, ee);
    return TRUE;
  case EVENTCODE_EHudPicFX:
    RegisterHolder<EHudPicFX>(m_penHudPicFXHolder, ee);
    return TRUE;
  case EVENTCODE_ECredits:
    RegisterHolder<ECredits>(m_penCreditsHolder, ee);
    return TRUE;
  default:
    return FALSE;
  }
}

const CTString &CWorldSettingsController::GetName() const {
  return m_strName;
}
BOOL CWorldSettingsController::IsTargetable() const {
  return TRUE;
}
BOOL CWorldSettingsController::IsImportant() const {
  return TRUE;
}

BOOL CWorldSettingsController::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  // The property is recognised by its offset within the class, so this test must name the very
  // member that the property table lists.
  if (slPropertyOffset == (SLONG)offsetof(CWorldSettingsController, m_penEnvPartHolder)) {
    return CEntity::IsOfClass(penTarget, CLASSNAME_ENVIRONMENT_PARTICLES_HOLDER);
  }
  // Any entity will do for the others, as for every entity property.
  return TRUE;
}

// Compares the clock with the storm's start and end and the two fade lengths. With start 100,
// appear time 10, end 160 and disappear time 20, the strength is 0.5 at 105, 1 at 130, 0.5 at 170
// and 0 from 180 on. The lerped tick makes it change smoothly between game ticks. The order of the
// tests matters, as the later ones rely on the earlier ones having returned.
FLOAT CWorldSettingsController::GetStormFactor() {
  const TIME t = _pTimer->GetLerpedCurrentTick();
  const TIME s = m_tmStormStart;
  const TIME e = m_tmStormEnd;
  const TIME a = m_tmStormAppearTime;
  const TIME d = m_tmStormDisappearTime;
  // Covers the waiting state too: Main puts the start at 99999, so the strength stays 0 until a
  // storm writes its own time.
  if (t <= s) return 0.0f;
  if (t >= e + d) return 0.0f;
  if (s + a < t && t < e) return 1.0f;
  // With no disappear time the storm is over at e and the test above already said so.
  if (t > e) return 1.0f - (t - e) / d;
  // With no appear time the storm is at full strength as soon as it starts.
  if (a <= 0.0f) return 1.0f;
  // Only the fade in is left here, and the appear time is above zero, so the division is sound: 3
  // seconds into an appear time of 10 gives 0.3.
  return (t - s) / a;
}

BOOL CWorldSettingsController::Main(const CEntityEvent &) {
  // The credits and picture holders stay as loaded.
  m_penScrollHolder = nullptr;
  // Cleared along with the scroll holder, so no text effect counts as active until one registers
  // again through its event.
  m_penTextFXHolder = nullptr;
  InitAsEditorModel();
  // The model is just a marker for the editor; without physics and collision flags the entity
  // neither moves nor blocks anything.
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_WORLD_SETTINGS_CONTROLLER);
  SetModelMainTexture(TEXTURE_WORLD_SETTINGS_CONTROLLER);
  // No storm shows until a storm controller writes its times.
  m_tmStormStart = 99999.0f;
  // Main must overwrite the defaults of -1, which would read as a storm that has just ended: at
  // time 0, with a disappear time of 10, the strength would be 1 - 1 / 10 = 0.9.
  m_tmStormEnd = 100000.0f;
  // No waiting state follows. The holder events are taken by HandleEvent itself, which needs no
  // running procedure.
  Return(StateMain, EVoid());
  return TRUE;
}

// Declared with the session properties, which every class reads; it needs the controller and the viewer.
CWorldSettingsController *GetWSC(CEntity *pen) {
  // An entity that is not in a world has no controller. Null is an ordinary result here, so
  // callers must test for it before they touch a field.
  if (pen == nullptr || pen->GetWorld() == nullptr) return nullptr;
  // A saved game names the world's viewer by id, so the class is checked before the viewer is read.
  CBackgroundViewer *penViewer = VX_AS(CBackgroundViewer, pen->GetWorld()->GetBackgroundViewer());
  if (penViewer == nullptr) return nullptr;
  // A world file may name any entity there; only a controller is taken for one.
  return VX_AS(CWorldSettingsController, penViewer->m_penWorldSettingsController);
}

// Gives the same controller, or null, as a plain entity, for callers that know only the base
// class.
CEntity *GetWSCEntity(CEntity *pen) {
  return GetWSC(pen);
}

// Starts a shake for the whole world that pen is in. There is room for one shake, so a new one
// replaces a running one at once instead of adding to it. Without a controller nothing is written
// and the result is FALSE.
BOOL StartScreenShake(CEntity *pen, const ScreenShake &ss) {
  CWorldSettingsController *pwsc = GetWSC(pen);
  if (pwsc == nullptr) return FALSE;
  // All the shake's fields are written together, because one left out would keep its value from
  // the previous shake and mix the two.
  pwsc->m_tmShakeStarted = ss.ss_tmStart;
  pwsc->m_vShakePos = ss.ss_vPos;
  pwsc->m_fShakeFalloff = ss.ss_fFalloff;
  pwsc->m_fShakeFade = ss.ss_fFade;
  pwsc->m_fShakeIntensityY = ss.ss_fIntensityY;
  pwsc->m_fShakeFrequencyY = ss.ss_fFrequencyY;
  pwsc->m_fShakeIntensityB = ss.ss_fIntensityB;
  pwsc->m_fShakeFrequencyB = ss.ss_fFrequencyB;
  pwsc->m_fShakeIntensityZ = ss.ss_fIntensityZ;
  pwsc->m_fShakeFrequencyZ = ss.ss_fFrequencyZ;
  pwsc->m_bShakeFadeIn = ss.ss_bFadeIn;
  return TRUE;
}
