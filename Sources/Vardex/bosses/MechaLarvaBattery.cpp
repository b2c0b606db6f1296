/*
 * Runs a wall battery from level start to shutdown. Main builds the model and gives it its health,
 * and after a short wait Main_02 sets the burning threshold and hands over to Main_03, which waits
 * for death. Until then ReceiveDamage compares the health before and after each hit to find the
 * damage step it crosses, while RenderParticles reads the same health for fire and smoke. Death
 * leads to Shutdown, which clears m_bActive, the flag the floor charger reads to see whether it
 * still has power. The state then loops on a timer, so the entity and pointers to it stay valid.
 */
#include "bosses/MechaLarvaBattery.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "particles/Particles.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <algorithm>

VX_PROPERTIES(CMechaLarvaBattery){
    // m_fHealth is the starting health and stays fixed while the battery is hit; the live value is
    // the engine's, read through GetHealth. The ids have gaps, so a new row needs an unused id of
    // its own, not the one its position suggests.
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15F01, m_bActive, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15F02, m_fHealth, "Health", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15F03, m_fStretch, "Stretch", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15F04, m_fBurnThreshold, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15F05, m_penSpray, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15F06, m_tmSpraySpawned, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x15F07, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15F0A, m_bCustomShading, "Custom Shading", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x15F0B, m_aShadingDirection, "Light direction", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x15F0C, m_colLight, "Light Color", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x15F0D, m_colAmbient, "Ambient Light Color", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15F14, m_soSound, "", 0, 0),
};
// clang-format off
VX_COMPONENTS(CMechaLarvaBattery){
    // Both electricity attachments share one model and texture, and the plasma beam and
    // electricity textures come from folders other than the charger's, so a change to those files
    // shows elsewhere too.
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_WALL_CHARGER, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\WallCharger.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WALL_CHARGER, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\WallCharger.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BEAM, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Beam.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BEAM, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Beam.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_PLASMA_BEAM, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\PlasmaBeam.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PLASMA_BEAM, "EFNMModelsZT\\Effects\\Laser\\Laser_Red.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELECTRICITY, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Electricity.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELECTRICITY, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_SHUTDOWN, "EFNMModelsZT\\Enemies\\MechaLarva\\Charger\\Sounds\\WallChargerShutdown.wav"),
};
// clang-format on
VX_STATE_TABLE(CMechaLarvaBattery);
VX_CLASS_RECORD_PLAIN(CMechaLarvaBattery, VX_PROPERTY_COUNT(CMechaLarvaBattery),
                      VX_COMPONENT_COUNT(CMechaLarvaBattery), CRationalEntity_DLLClass,
                      CLASSNAME_MECHA_LARVA_BATTERY, "Thumbnails\\MechaLarvaBattery.tbn", 351);

namespace {

// The damage steps, as shares of the starting health; the first is also where burning starts.
constexpr FLOAT FirstStepShare = 0.66f;
constexpr FLOAT SecondStepShare = 0.33f;
// Sparks at most once in this many ticks.
constexpr INDEX SparkTicks = 8;
constexpr FLOAT SparkPower = 3.0f;
// Played once, finishing the cycle of what plays before.
constexpr ULONG StepAnimFlags = AOF_NORESTART | AOF_SMOOTHCHANGE;
// The wait between Main and Main_02, served by the timer state Main_01.
constexpr TIME SetUpDelay = 0.05f;
constexpr TIME IdleStep = 1.0f;

constexpr INDEX BlastCount = 3;
constexpr FLOAT BlastStretch = 1.5f;
constexpr FLOAT BlastSpread = 0.5f;
constexpr FLOAT BlastDamage = 25.0f;
constexpr FLOAT BlastHotSpot = 5.0f;
constexpr FLOAT BlastFallOff = 25.0f;

constexpr FLOAT BurningPower = 1.0f;
// Cap on the burning ratio. At zero health the ratio would be 1, and below zero it would pass 1;
// both end up here.
constexpr FLOAT MostBurning = 0.99f;
// Smoke once the health is under this.
constexpr FLOAT SmokeHealth = 1.0f;

} // namespace

// Without custom shading the three outputs are left untouched, so the light the caller passed in
// stays in force. A caller must therefore hand in initialised values and not rely on this to fill
// them.
BOOL LarvaArenaShading(BOOL bCustomShading, const ANGLE3D &aLightDirection, COLOR colLight, COLOR colAmbient,
                       FLOAT3D &vLightDirection, COLOR &colLightOut, COLOR &colAmbientOut) {
  if (bCustomShading) {
    colLightOut = colLight;
    colAmbientOut = colAmbient;
    AnglesToDirectionVector(aLightDirection, vLightDirection);
    vLightDirection = -vLightDirection;
  }
  return TRUE;
}

CMechaLarvaBattery::CMechaLarvaBattery() = default;
CMechaLarvaBattery::~CMechaLarvaBattery() = default;

void CMechaLarvaBattery::SetDefaultProperties() {
  m_bActive = TRUE;
  m_fHealth = 100.0f;
  m_fStretch = 1.0f;
  // Zero keeps the fire off until Main_02 sets the real threshold, since a health of zero or more
  // is never below it.
  m_fBurnThreshold = 0.0f;
  m_penSpray = nullptr;
  m_tmSpraySpawned = 0.0f;
  m_strName = "MechaLarva Wall Battery";
  m_bCustomShading = FALSE;
  m_aShadingDirection = ANGLE3D(45.0f, 45.0f, 45.0f);
  m_colLight = 0xFFFFFF00UL;
  m_colAmbient = 0x00000000UL;
  VX_OWN_SOUND_OBJECTS(CMechaLarvaBattery);
  CRationalEntity::SetDefaultProperties();
}

void CMechaLarvaBattery::Precache() {
  CRationalEntity::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheSound(SOUND_SHUTDOWN);
  pdec->PrecacheModels({MODEL_WALL_CHARGER, MODEL_PLASMA_BEAM, MODEL_ELECTRICITY});
  pdec->PrecacheTextures({TEXTURE_WALL_CHARGER, TEXTURE_PLASMA_BEAM, TEXTURE_ELECTRICITY});
}

const CTString &CMechaLarvaBattery::GetName() const {
  return m_strName;
}

// Designers point the charger at it.
BOOL CMechaLarvaBattery::IsTargetable() const {
  return TRUE;
}

// The members go in as the wanted light and the renderer's own references as the outputs, so the
// stored settings are not changed by rendering.
BOOL CMechaLarvaBattery::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight,
                                                 COLOR &colAmbient) {
  return LarvaArenaShading(m_bCustomShading, m_aShadingDirection, m_colLight, m_colAmbient, vLightDirection,
                           colLight, colAmbient);
}

void CMechaLarvaBattery::RenderParticles() {
  const FLOAT fHealth = GetHealth();
  // Strictly below, while the damage step in ReceiveDamage also counts equality: with 100 starting
  // health, a battery at exactly 66 has lost its beam but does not burn yet.
  if (fHealth < m_fBurnThreshold) {
    // The ratio grows from 0 at the threshold as health falls: with a threshold of 66, a health of
    // 33 gives 1 - 33 / 66 = 0.5. The test for a positive threshold avoids a division by zero when
    // health is negative before Main_02 has run.
    const FLOAT fRatio = m_fBurnThreshold > 0.0f ? 1.0f - fHealth / m_fBurnThreshold : MostBurning;
    Particles_Burning(this, BurningPower, std::min(fRatio, MostBurning));
  }
  if (fHealth < SmokeHealth) {
    Particles_Smoke(this, FLOAT3D(0.0f, 0.0f, 0.25f) * m_fStretch, 100, 6.0f, 0.4f, 4.0f * m_fStretch, 2.5f);
  }
}

// Creates one spray at the hit point with a fixed power, whatever the damage was. m_penSpray keeps
// the newest spray and becomes null when creation fails.
void CMechaLarvaBattery::SpawnSparks(const FLOAT3D &vHitPoint) {
  CEntity *penSpray = CreateEntity(CPlacement3D(vHitPoint, ANGLE3D(0.0f, 0.0f, 0.0f)), CLASS_BLOOD_SPRAY);
  m_penSpray = penSpray;
  if (penSpray == nullptr) return;
  // Parented so that the sparks follow the battery; Initialize comes last, once the event is
  // completely filled in.
  penSpray->SetParent(this);
  ESpawnSpray eSpawn;
  eSpawn.sptType = SPT_ELECTRICITYNOBLOOD;
  eSpawn.fDamagePower = SparkPower;
  eSpawn.fSizeMultiplier = 1.0f;
  eSpawn.vDirection = FLOAT3D(0.0f, 1.0f, 0.0f);
  eSpawn.penOwner = this;
  eSpawn.colBurnColor = 0xFFFFFFFFUL;
  penSpray->Initialize(eSpawn);
}

void CMechaLarvaBattery::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                       const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // A battery at exactly zero still passes, so only a health already below zero ends the handling
  // here.
  if (GetHealth() < 0.0f) return;
  // Its own blasts would carry a hit that crosses one step past the next without showing it.
  if (penInflictor == this) return;
  const TIME tmNow = _pTimer->CurrentTick();
  // Burning damage neither sparks nor restarts the spark interval, so a burning battery still
  // sparks on the next ordinary hit. The limit covers the sparks alone: hits inside the interval
  // still do their damage.
  if (dmtType != DMT_BURNING && tmNow - CTimer::TickQuantum * SparkTicks >= m_tmSpraySpawned) {
    SpawnSparks(vHitPoint);
    m_tmSpraySpawned = tmNow;
  }

  // Must be read before the base class applies the damage. The step test needs both values, and
  // afterwards the old one is gone.
  const FLOAT fOldHealth = GetHealth();
  CRationalEntity::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
  const FLOAT fNewHealth = GetHealth();

  const FLOAT fFirst = FirstStepShare * m_fHealth;
  const FLOAT fSecond = SecondStepShare * m_fHealth;
  // A step belongs to the one hit that takes health from above its limit to it or below. With 100
  // starting health the limits are 66 and 33: a hit from 70 to 60 plays the first step, and a
  // later one from 60 to 50 plays nothing because the old health was already under 66. One hit
  // plays at most one step.
  if (fNewHealth <= fFirst && fOldHealth > fFirst) {
    RemoveBatteryAttachment(ATTACHMENT_BEAM);
    GetModelObject()->PlayAnim(ANIM_FIRST_DAMAGE, StepAnimFlags);
    SpawnBatteryExplosions();
  } else if (fNewHealth <= fSecond && fOldHealth > fSecond) {
    RemoveBatteryAttachment(ATTACHMENT_PLASMA_BEAM);
    GetModelObject()->PlayAnim(ANIM_SECOND_DAMAGE, StepAnimFlags);
    SpawnBatteryExplosions();
  }
}

// Used by both damage steps and by Shutdown. The blast effects are only visual; the damage is
// dealt once after the loop, so changing BlastCount alters the look and not the harm.
void CMechaLarvaBattery::SpawnBatteryExplosions() {
  ESpawnEffect eSpawn;
  eSpawn.betType = BET_CANNON;
  eSpawn.colMultiplier = 0xFFFFFFFFUL;
  eSpawn.vStretch = FLOAT3D(1.0f, 1.0f, 1.0f) * (BlastStretch * m_fStretch);
  CPlacement3D pl = GetPlacement();
  for (INDEX i = 0; i < BlastCount; i++) {
    // The offsets add up: the first blast sits at the battery's placement, the second one random
    // offset away and the third two. They are added to the world position, so the spread does not
    // turn with the battery.
    if (i > 0) pl.pl_PositionVector += FLOAT3D(BlastSpread * FRnd(), BlastSpread * FRnd(), 0.0f);
    CEntity *penEffect = CreateEntity(pl, CLASS_BASIC_EFFECT);
    if (penEffect != nullptr) penEffect->Initialize(eSpawn);
  }
  // Centred on the battery's own placement, since pl has drifted by now. The battery is passed as
  // the inflictor, which is what lets ReceiveDamage recognise and drop its own blast.
  InflictRangeDamage(this, DMT_EXPLOSION, BlastDamage, GetPlacement().pl_PositionVector, BlastHotSpot,
                     BlastFallOff);
}

void CMechaLarvaBattery::RemoveBatteryAttachment(INDEX iAttachment) {
  RemoveAttachmentFromModel(*GetModelObject(), iAttachment);
}

// Sets up everything that can be seen or hit, then leaves the rest to Main_02 after the delay.
BOOL CMechaLarvaBattery::Main(const CEntityEvent &) {
  InitAsModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(ECF_LARVA_BATTERY);
  SetFlags(GetFlags() | ENF_ALIVE);
  SetModel(MODEL_WALL_CHARGER);
  SetModelMainTexture(TEXTURE_WALL_CHARGER);
  CModelObject &mo = *GetModelObject();
  AddAttachmentToModel(this, mo, ATTACHMENT_BEAM, MODEL_BEAM, TEXTURE_BEAM, 0, 0, 0);
  AddAttachmentToModel(this, mo, ATTACHMENT_PLASMA_BEAM, MODEL_PLASMA_BEAM, TEXTURE_PLASMA_BEAM, 0, 0, 0);
  AddAttachmentToModel(this, mo, ATTACHMENT_ELECTRICITY_1, MODEL_ELECTRICITY, TEXTURE_ELECTRICITY, 0, 0, 0);
  AddAttachmentToModel(this, mo, ATTACHMENT_ELECTRICITY_2, MODEL_ELECTRICITY, TEXTURE_ELECTRICITY, 0, 0, 0);
  mo.StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
  ModelChangeNotify();
  // Copies the starting health into the engine's live health. The step limits and burning
  // threshold are shares of the same m_fHealth, so they stay in proportion whatever value is set.
  SetHealth(m_fHealth);
  SetTimerAfter(SetUpDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarvaBattery::H0x015f0006_Main_02(const CEntityEvent &) {
  m_soSound.Set3DParameters(100.0f, 50.0f, 3.5f, 1.0f);
  m_bActive = TRUE;
  // The same share as the first damage step; for a starting health of 100 it is 66. It is stored
  // because RenderParticles needs it on each frame and because zero marks a battery not set up
  // yet.
  m_fBurnThreshold = FirstStepShare * m_fHealth;
  GetModelObject()->PlayAnim(ANIM_IDLE, 0);
  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// The living state. It accepts its own EBegin, leaves for Shutdown on EDeath and reports other
// events as unhandled.
BOOL CMechaLarvaBattery::H0x015f0007_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EDeath:
    Jump(StateMain_03, StateShutdown, TRUE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CMechaLarvaBattery::Shutdown(const CEntityEvent &) {
  // From here the charger's LiveBattery no longer returns this battery, so its arc and glow stop
  // at the next rendered frame and its next power check passes over it.
  m_bActive = FALSE;
  // The two damage steps deal with the beam and plasma beam; the electricity stays on through both
  // and goes only now.
  RemoveBatteryAttachment(ATTACHMENT_ELECTRICITY_1);
  RemoveBatteryAttachment(ATTACHMENT_ELECTRICITY_2);
  PlaySound(m_soSound, SOUND_SHUTDOWN, SOF_3D);
  GetModelObject()->PlayAnim(ANIM_SHUTDOWN, StepAnimFlags);
  SpawnBatteryExplosions();
  Jump(StateShutdown, StateShutdown_01, FALSE, EInternal());
  return TRUE;
}

// The battery is never removed: it idles on, a second at a time.
BOOL CMechaLarvaBattery::H0x015f0001_Shutdown_01(const CEntityEvent &) {
  // Shutdown_02 waits for this timer and Shutdown_03 leads back here, which closes the loop.
  SetTimerAfter(IdleStep);
  Jump(StateShutdown_01, StateShutdown_02, FALSE, EBegin());
  return TRUE;
}
