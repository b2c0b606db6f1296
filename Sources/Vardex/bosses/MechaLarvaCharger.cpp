/*
 * Runs the floor charger, which draws its power from up to six wall batteries. After set-up it
 * ignores events until a trigger arrives, then circles through Main_07, Main_05 and Main_06,
 * checking the batteries every half second. Main_05 also answers EActivateBeam, sent by the larva
 * or by CheckPower, by calling BeamUp or BeamDown, which return to it. m_bPowered records the
 * result of the last check, and m_bBeamActive tells both RenderParticles and the larva whether the
 * beam is up. Once a check finds no live battery, the power stays off.
 */
#include "bosses/MechaLarvaCharger.h"

#include "bosses/MechaLarvaBattery.h"
#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "particles/Particles.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <cstddef>

// clang-format off
VX_PROPERTIES(CMechaLarvaCharger){
    // Each battery slot has a row and an id of its own, so a change of BatteryCount needs matching
    // rows here. m_bPowered and m_bBeamActive are running state that Main_02 resets.
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15F01, m_bPowered, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15F02, m_bBeamActive, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15F03, m_fStretch, "Stretch", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x15F07, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x15F08, m_rSoundRange, "Sound Range", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15F0A, m_apenBatteries[0], "Wall Battery 01", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15F0B, m_apenBatteries[1], "Wall Battery 02", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15F0C, m_apenBatteries[2], "Wall Battery 03", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15F0D, m_apenBatteries[3], "Wall Battery 04", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15F0E, m_apenBatteries[4], "Wall Battery 05", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15F0F, m_apenBatteries[5], "Wall Battery 06", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15F14, m_bCustomShading, "Custom Shading", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x15F15, m_aShadingDirection, "Light direction", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x15F16, m_colLight, "Light Color", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x15F17, m_colAmbient, "Ambient Light Color", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15F32, m_soSound, "", 0, 0),
};
VX_COMPONENTS(CMechaLarvaCharger){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLOOR_CHARGER, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\FloorCharger.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLOOR_CHARGER, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\FloorCharger.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BEAM, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Beam.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BEAM, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Beam.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SPARKS, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\ElectricityBeams.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPARKS, "EFNMModelsZT\\Effects\\Laser\\Laser_Red.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_HUM, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Sounds\\FloorChargerHum.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SHUTDOWN, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Sounds\\FloorChargerShutdown.wav"),
};
// clang-format on
VX_STATE_TABLE(CMechaLarvaCharger);
VX_CLASS_RECORD_PLAIN(CMechaLarvaCharger, VX_PROPERTY_COUNT(CMechaLarvaCharger),
                      VX_COMPONENT_COUNT(CMechaLarvaCharger), CRationalEntity_DLLClass,
                      CLASSNAME_MECHA_LARVA_CHARGER, "Thumbnails\\MechaLarvaCharger.tbn", 351);

// Sent by the larva to raise or lower the beam and by CheckPower to lower it; Main_05 is the state
// that acts on it.
VX_DEFINE_EVENT(EActivateBeam, EVENTCODE_EActivateBeam)

namespace {

constexpr TIME SetUpDelay = 0.05f;
// Also the longest a dead battery can go unnoticed by the power state, give or take a tick.
constexpr TIME PowerCheckInterval = 0.5f;
constexpr FLOAT HumVolume = 2.0f;
// The arcs run between points this far above the charger and the battery.
constexpr FLOAT ArcLift = 0.2f;
constexpr INDEX ArcRays = 32;
constexpr FLOAT ArcKnees = 33.333332f;
constexpr FLOAT GlowEnd = 1000000.0f;
constexpr FLOAT GlowStep = 4.0f;
constexpr COLOR GlowColor = 0xFFFFFF00UL;

} // namespace

CMechaLarvaCharger::CMechaLarvaCharger() = default;
CMechaLarvaCharger::~CMechaLarvaCharger() = default;

void CMechaLarvaCharger::SetDefaultProperties() {
  m_bPowered = TRUE;
  m_bBeamActive = FALSE;
  m_fStretch = 1.0f;
  m_strName = "MechaLarva Floor Charger";
  m_rSoundRange = 100.0f;
  // Empty slots are allowed: LiveBattery returns null for them, and both loops over the slots skip
  // them.
  for (CEntityPointer &pen : m_apenBatteries)
    pen = nullptr;
  m_bCustomShading = FALSE;
  m_aShadingDirection = ANGLE3D(45.0f, 45.0f, 45.0f);
  m_colLight = 0xFFFFFF00UL;
  m_colAmbient = 0x00000000UL;
  VX_OWN_SOUND_OBJECTS(CMechaLarvaCharger);
  CRationalEntity::SetDefaultProperties();
}

void CMechaLarvaCharger::Precache() {
  CRationalEntity::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheModels({MODEL_SPARKS, MODEL_BEAM});
  pdec->PrecacheTextures({TEXTURE_SPARKS, TEXTURE_BEAM});
  pdec->PrecacheSounds({SOUND_HUM, SOUND_SHUTDOWN});
}

const CTString &CMechaLarvaCharger::GetName() const {
  return m_strName;
}

BOOL CMechaLarvaCharger::IsTargetable() const {
  return TRUE;
}

// Recognises the battery slots by byte offset, from the start of the array up to but not including
// its end, so slot 5 is still inside and the member after the array is not. This relies on the six
// pointers staying one array. Properties outside it follow the base class's rule.
BOOL CMechaLarvaCharger::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  const SLONG slFirst = (SLONG)offsetof(CMechaLarvaCharger, m_apenBatteries);
  const SLONG slEnd = slFirst + (SLONG)sizeof(m_apenBatteries);
  if (slPropertyOffset >= slFirst && slPropertyOffset < slEnd)
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_MECHA_LARVA_BATTERY);
  return CRationalEntity::IsTargetValid(slPropertyOffset, penTarget);
}

BOOL CMechaLarvaCharger::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight,
                                                 COLOR &colAmbient) {
  return LarvaArenaShading(m_bCustomShading, m_aShadingDirection, m_colLight, m_colAmbient, vLightDirection,
                           colLight, colAmbient);
}

// The base class is deliberately not called, so a hit takes no health and cannot set off a death.
void CMechaLarvaCharger::ReceiveDamage(CEntity *, DamageType, FLOAT, const FLOAT3D &, const FLOAT3D &) {}

// Goes by m_bActive and not by health, so a battery counts until its Shutdown state has run. An
// empty slot or an entity of another class gives null. The index is not checked and must lie in 0
// to BatteryCount - 1.
CEntity *CMechaLarvaCharger::LiveBattery(INDEX iSlot) const {
  CMechaLarvaBattery *penBattery = VX_AS(CMechaLarvaBattery, m_apenBatteries[iSlot]);
  return penBattery != nullptr && penBattery->m_bActive ? penBattery : nullptr;
}

// The first live battery settles the matter and ends the search; the lines after the loop run only
// when all six slots fail. They shut the charger down, so callers must not repeat the call once
// m_bPowered is false.
void CMechaLarvaCharger::CheckPower() {
  for (INDEX i = 0; i < BatteryCount; i++) {
    if (LiveBattery(i) != nullptr) {
      m_bPowered = TRUE;
      return;
    }
  }
  m_bPowered = FALSE;
  // Lowering goes through the event and not straight to the model, so that BeamDown removes the
  // attachment and clears m_bBeamActive together. If the beam is already down, Main_05 drops the
  // request.
  EActivateBeam eBeamDown;
  eBeamDown.bTurnOn = FALSE;
  SendEvent(eBeamDown);
  // Played on the same sound object as the looping hum, so it takes the hum's place.
  PlaySound(m_soSound, SOUND_SHUTDOWN, SOF_3D);
  RemoveAttachmentFromModel(*GetModelObject(), ATTACHMENT_SPARKS);
}

void CMechaLarvaCharger::RenderParticles() {
  // m_bBeamActive is enough here: losing power lowers the beam, which ends the arcs as well.
  if (!m_bBeamActive) return;
  const FLOAT3D vLift(0.0f, ArcLift, 0.0f);
  const FLOAT3D vFrom = GetPlacement().pl_PositionVector + vLift;
  // The glow pulses in radians of the lerped time: a visual beat of about a second and a half.
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  for (INDEX i = 0; i < BatteryCount; i++) {
    // Asked afresh for each frame, so a dying battery loses its arc at once and does not wait for
    // the next power check.
    CEntity *penBattery = LiveBattery(i);
    if (penBattery == nullptr) continue;
    Particles_SpiritBeam(vFrom, penBattery->GetPlacement().pl_PositionVector + vLift, ArcRays, 1.0f, 1.0f,
                         ArcKnees);
    // The sine swings the glow size between 0.5 and 1.5. Lerped time keeps the pulse smooth on
    // frames that fall between two ticks.
    Particles_ModelGlow(penBattery, GlowEnd, PT_STAR05, std::sin(4.0f * tmNow) * 0.5f + 1.0f, GlowStep, 0.0f,
                        GlowColor);
  }
}

// Builds the model only; the sparks come with power in Main_04 and the beam with BeamUp. Zero
// collision flags set it apart from the battery, which has flags of its own so that it can be hit.
BOOL CMechaLarvaCharger::Main(const CEntityEvent &) {
  InitAsModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetFlags(GetFlags() | ENF_ALIVE);
  SetModel(MODEL_FLOOR_CHARGER);
  SetModelMainTexture(TEXTURE_FLOOR_CHARGER);
  GetModelObject()->StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
  ModelChangeNotify();
  SetTimerAfter(SetUpDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// No power until the trigger.
BOOL CMechaLarvaCharger::H0x015f0004_Main_02(const CEntityEvent &) {
  // The second distance is half the range the designer set: the default of 100 gives 100 and 50.
  m_soSound.Set3DParameters(m_rSoundRange, m_rSoundRange / 2.0f, HumVolume, 1.0f);
  // Overrides the default of TRUE, so that the larva cannot take the charger for powered before
  // the fight has begun.
  m_bPowered = FALSE;
  m_bBeamActive = FALSE;
  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Consumes all events but acts only on the trigger, so a beam order that comes too early is lost
// and not kept for later.
BOOL CMechaLarvaCharger::H0x015f0005_Main_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) Jump(StateMain_03, StateMain_04, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarvaCharger::H0x015f0006_Main_04(const CEntityEvent &) {
  // The first check after the trigger. If no battery lives, CheckPower has already shut the
  // charger down, and the test below then keeps the sparks and the hum from starting.
  CheckPower();
  if (m_bPowered) {
    CModelObject &mo = *GetModelObject();
    AddAttachmentToModel(this, mo, ATTACHMENT_SPARKS, MODEL_SPARKS, TEXTURE_SPARKS, 0, 0, 0);
    CAttachmentModelObject *pamo = mo.GetAttachmentModel(ATTACHMENT_SPARKS);
    // The attachment is added after Main stretched the charger's model, so it needs the stretch
    // applied to itself.
    if (pamo != nullptr) pamo->amo_moModelObject.StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
    PlaySound(m_soSound, SOUND_HUM, SOF_3D | SOF_LOOP);
  }
  Jump(StateMain_04, StateMain_07, FALSE, EInternal());
  return TRUE;
}

// The resting state of the running charger. EBegin arrives from Main_07 and EReturn from BeamUp or
// BeamDown; both are accepted without action, and the timer started in Main_07 goes on to end the
// wait.
BOOL CMechaLarvaCharger::H0x015f0007_Main_05(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
  case EVENTCODE_EReturn:
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateMain_05, StateMain_06, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EActivateBeam: {
    // An order that would leave the beam as it is changes nothing.
    const BOOL bTurnOn = static_cast<const EActivateBeam &>(ee).bTurnOn;
    // Call and not Jump, because the beam procedures end with Return and need this state to come
    // back to. Comparing with m_bBeamActive keeps a repeated order from adding a second beam
    // attachment.
    if (bTurnOn && !m_bBeamActive) {
      Call(StateMain_05, StateBeamUp, TRUE, EVoid());
    } else if (!bTurnOn && m_bBeamActive) {
      Call(StateMain_05, StateBeamDown, TRUE, EVoid());
    }
    return TRUE;
  }
  default:
    return FALSE;
  }
}

// Once unpowered the check stops: new batteries never power it again.
BOOL CMechaLarvaCharger::H0x015f0008_Main_06(const CEntityEvent &) {
  // Without this test an unpowered charger would play its shutdown sound again on every round.
  if (m_bPowered) CheckPower();
  // The loop goes on even without power, since Main_05 must still receive the order to lower the
  // beam.
  Jump(StateMain_06, StateMain_07, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarvaCharger::H0x015f0009_Main_07(const CEntityEvent &) {
  // Started anew on each round, so the next check comes half a second after the last one has
  // finished.
  SetTimerAfter(PowerCheckInterval);
  Jump(StateMain_07, StateMain_05, FALSE, EBegin());
  return TRUE;
}

// Adds the beam and stretches it to the charger's size, then returns to Main_05 within the same
// event. The null test covers an attachment that could not be added.
BOOL CMechaLarvaCharger::BeamUp(const CEntityEvent &) {
  CModelObject &mo = *GetModelObject();
  AddAttachmentToModel(this, mo, ATTACHMENT_BEAM, MODEL_BEAM, TEXTURE_BEAM, 0, 0, 0);
  CAttachmentModelObject *pamo = mo.GetAttachmentModel(ATTACHMENT_BEAM);
  if (pamo != nullptr)
    pamo->amo_moModelObject.StretchModelRelative(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
  // Starts the arcs and glows, and lets the larva heal: its recharge step sends the raising order
  // while this is false and adds health only once it is true.
  m_bBeamActive = TRUE;
  Return(StateBeamUp, EReturn());
  return TRUE;
}

// Undoes BeamUp. Main_05 calls it only while m_bBeamActive is set, so there is a raised beam to
// take down, and clearing the flag allows a later order to raise it again.
BOOL CMechaLarvaCharger::BeamDown(const CEntityEvent &) {
  RemoveAttachmentFromModel(*GetModelObject(), ATTACHMENT_BEAM);
  m_bBeamActive = FALSE;
  Return(StateBeamDown, EReturn());
  return TRUE;
}
