/*
 * Runs an enemy that never attacks and, when damaged, drops a copy of an item drawn from up to
 * five templates. ReceiveDamage takes the health off, then lets DropItem run if the minimum
 * interval since the last drop has passed. Movement comes from the framework's main loop, which
 * Main enters after setting up body, model, health and speeds; the attack states Fire and Hit
 * return as soon as they are entered. The walking, running and rotating hooks start one looping
 * sound, which DeathNotify ends.
 */
#include "enemies/Santa.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "common/ModelConfigReader.h"

#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

VX_PROPERTIES(CSanta){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16301, m_tmLastDrop, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16302, m_tmMinSpawnInterval, "Min spawn interval", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16303, m_fSantaHealth, "Santa Health", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x16304, m_soRunning, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x16305, m_bRunningPlaying, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1630A, m_penTemplate0, "Item template 0", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1630B, m_penTemplate1, "Item template 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1630C, m_penTemplate2, "Item template 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1630D, m_penTemplate3, "Item template 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1630E, m_penTemplate4, "Item template 4", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CSanta){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_SOUND, SOUND_RUNNING, "EFNMModelsZT\\CutSequences\\Santa\\Sounds\\Running.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModelsZT\\CutSequences\\Santa\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\CutSequences\\Santa\\Sounds\\Death.wav"),
};
VX_STATE_TABLE(CSanta);
VX_CLASS_RECORD_PLAIN(CSanta, VX_PROPERTY_COUNT(CSanta), VX_COMPONENT_COUNT(CSanta), CEnemyBase_DLLClass,
                      CLASSNAME_SANTA, "Thumbnails\\Santa.tbn", CSanta::ClassId);

EntityInfo CSanta::eiSanta = {EIBT_AIR, 100.0f, {0.0f, 1.6f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

const EnemySetup _esBody = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fDensity = 3000.0f,
    .es_tmMaxHoldBreath = 25.0f,
};
// Health is missing here because it comes from the designer's m_fSantaHealth; Main applies it in a
// record of its own.
const EnemySetup _esSanta = {
    .es_dWalkSpeed = {2.25f, 1.5f},
    .es_dWalkRotateSpeed = {550.0f, 20.0f},
    .es_dAttackRunSpeed = {4.5f, 1.5f},
    .es_dAttackRotateSpeed = {275.0f, 50.0f},
    .es_dCloseRunSpeed = {4.5f, 1.5f},
    .es_dCloseRotateSpeed = {275.0f, 50.0f},
    .es_fAttackDistance = 150.0f,
    .es_fCloseDistance = 5.0f,
    .es_fStopDistance = 4.5f,
    .es_fAttackFireTime = 0.5f,
    .es_fCloseFireTime = 1.0f,
    .es_fWatchRange = 300.0f,
    // Never wounded and never blown up.
    .es_fBlowUpLimit = 1e10f,
    .es_ctDebris = 30,
    .es_fWoundThreshold = 1e10f,
    .es_fScore = 1000.0f,
};

// Where a copy is made before it is moved above Santa: a corner far outside any level, spread so that two
// copies do not stand in each other.
constexpr FLOAT ParkingCorner = -32000.0f;
constexpr FLOAT ParkingSpread = 200.0f;
// The copy appears this far above Santa, along its up axis.
constexpr FLOAT DropLift = 1.5f;
constexpr FLOAT RunningFallOff = 500.0f;
constexpr FLOAT RunningHotSpot = 50.0f;
constexpr FLOAT SoundFallOff = 160.0f;
constexpr FLOAT SoundHotSpot = 50.0f;

} // namespace

CSanta::CSanta() = default;
CSanta::~CSanta() = default;

void CSanta::SetDefaultProperties() {
  // Far enough in the past that the first damage drops an item at once, even at time 0: 0 -
  // (-10000) is well over the interval of 1.
  m_tmLastDrop = -10000.0f;
  m_tmMinSpawnInterval = 1.0f;
  m_fSantaHealth = 100.0f;
  m_bRunningPlaying = FALSE;
  for (INDEX iSlot = 0; iSlot < ItemTemplates; iSlot++)
    Template(iSlot) = nullptr;
  VX_OWN_SOUND_OBJECTS(CSanta);
  m_soRunning.Stop();
  CEnemyBase::SetDefaultProperties();
}

// Maps a slot number to its property and returns a reference, so assigning to the result changes
// the property itself. The slot must lie from 0 to ItemTemplates - 1; it is not checked.
CEntityPointer &CSanta::Template(INDEX iSlot) {
  CEntityPointer *apen[ItemTemplates] = {&m_penTemplate0, &m_penTemplate1, &m_penTemplate2, &m_penTemplate3,
                                         &m_penTemplate4};
  return *apen[iSlot];
}

void CSanta::Precache() {
  CEnemyBase::Precache();
  // The range goes by component id, so a new sound is loaded ahead only if its id lies between
  // these two.
  PrecacheEnemySounds(GetClass(), SOUND_RUNNING, SOUND_DEATH);
}

BOOL CSanta::HandleEvent(const CEntityEvent &ee) {
  // TRUE marks the event as handled, so the framework's own handling never sees touches or damage.
  // Health still falls, through ReceiveDamage.
  if (ee.ee_slEvent == EVENTCODE_ETouch || ee.ee_slEvent == EVENTCODE_EDamage) return TRUE;
  return CEnemyBase::HandleEvent(ee);
}

// Health falls by the plain rule; the framework's scaling, blood, push and blow-up share do not apply.
void CSanta::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                           const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  CLiveEntity::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
  const TIME tmNow = _pTimer->CurrentTick();
  // The interval limits only the cry and the drop, as the damage is already taken. With an
  // interval of 1, hits at 5.0, 5.4 and 6.0 drop at 5.0 and 6.0. The time is renewed even if
  // DropItem then finds nothing to copy.
  if (tmNow - m_tmLastDrop < m_tmMinSpawnInterval) return;
  WoundSound();
  m_tmLastDrop = tmNow;
  DropItem();
}

// The slot is drawn among the filled ones, so that every template the designer gave drops alike, wherever
// it sits.
void CSanta::DropItem() {
  INDEX aiFilled[ItemTemplates];
  INDEX ctFilled = 0;
  for (INDEX iSlot = 0; iSlot < ItemTemplates; iSlot++)
    if (Template(iSlot) != nullptr) aiFilled[ctFilled++] = iSlot;
  if (ctFilled == 0) return;
  // With slots 1 and 3 filled, aiFilled starts with 1, 3 and the remainder by 2 picks one of them.
  // The test for zero above also keeps this from dividing by zero.
  const INDEX iSlot = aiFilled[IRnd() % ULONG(ctFilled)];
  CEntity *penTemplate = Template(iSlot).get();
  // The pointer can still hold an entity that was destroyed during play. The drop is then skipped
  // and no other slot is drawn.
  if (penTemplate->IsDestroyed()) return;
  const CTString strRefused = CopyRefusal(penTemplate);
  if (!strRefused.IsEmpty()) {
    const CTString strProperty = FormatString("Item template %d", (int)iSlot);
    ReportLevelData(this, strProperty.c_str(),
                    FormatString("Template '%s' is %s: it is not copied", penTemplate->GetName().c_str(),
                                 strRefused.c_str()),
                    "ignored");
    return;
  }
  // Two statements fix which random number goes to which axis; as constructor arguments their
  // order of evaluation would be unspecified. Draws of 0.5 and 0.25 give -31900 and -31950.
  const FLOAT fX = FRnd();
  const FLOAT fY = FRnd();
  const CPlacement3D plParking(
      FLOAT3D(ParkingCorner + ParkingSpread * fX, ParkingCorner + ParkingSpread * fY, 0.0f),
      ANGLE3D(0.0f, 0.0f, 0.0f));
  CEntity *penCopy = GetWorld()->CopyEntityInWorld(penTemplate, plParking, TRUE);
  if (penCopy == nullptr) return;
  CPlacement3D plDrop = GetPlacement();
  plDrop.pl_PositionVector += GetRotationMatrix().GetColumn(2) * DropLift;
  // FALSE keeps the arriving copy from telefragging whatever stands there, Santa himself included.
  penCopy->Teleport(plDrop, FALSE);
}

void *CSanta::GetEntityInfo() {
  return &eiSanta;
}

const CTFileName &CSanta::GetComputerMessageName() const {
  static const CTFileName fnmNone;
  return fnmNone;
}

void CSanta::LeaveStain(BOOL) {}

void CSanta::StandingAnim() {}
void CSanta::WalkingAnim() {
  StartRunningSound();
}
void CSanta::RunningAnim() {
  StartRunningSound();
}
void CSanta::RotatingAnim() {
  StartRunningSound();
}

INDEX CSanta::AnimForDamage(FLOAT) {
  return 0;
}
INDEX CSanta::AnimForDeath() {
  return 0;
}

void CSanta::DeathNotify() {
  // The editor model is not drawn in the game, so the body vanishes at death. The looping sound
  // has to be stopped explicitly or it would outlast him.
  SwitchToEditorModel();
  SetCollisionFlags(ECF_ENEMY_BODY);
  StopRunningSound();
}

void CSanta::IdleSound() {}
void CSanta::SightSound() {}
// Shares m_soSound with the death sound, so the later of the two cuts off the earlier; the running
// loop has its own sound object and plays on.
void CSanta::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CSanta::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

void CSanta::EnemyPostInit() {
  m_soSound.Set3DParameters(SoundFallOff, SoundHotSpot, 1.0f, 1.0f);
}

// Once started, it runs on until death: standing does not stop it.
void CSanta::StartRunningSound() {
  StartLoopingSound(*this, m_soRunning, m_bRunningPlaying, SOUND_RUNNING);
}

// Stops the channel even when the flag says it is silent, so that a stop is never missed.
void CSanta::StopRunningSound() {
  m_soRunning.Stop();
  m_bRunningPlaying = FALSE;
}

// Ends the state on entry and hands control back to its caller with EReturn, so no attack takes
// place.
BOOL CSanta::Fire(const CEntityEvent &) {
  Return(StateFire, EReturn());
  return TRUE;
}

BOOL CSanta::Hit(const CEntityEvent &) {
  Return(StateHit, EReturn());
  return TRUE;
}

// A configuration that cannot be read is told on the console by its reader; Santa goes on with what the
// model object holds.
BOOL CSanta::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esBody);
  // InitAsModel must come first, as the configuration is read into the model object it prepares.
  // SizeModel follows once the model and the set-up records are in place.
  if (CModelObject *pmo = GetModelObject()) {
    CTString strName;
    LoadModelConfig(*pmo, CTFileName(ModelConfigFile), strName, FALSE);
  }
  SetUpEnemy({.es_fHealth = m_fSantaHealth});
  SetUpEnemy(_esSanta);
  SizeModel();
  m_soRunning.Set3DParameters(RunningFallOff, RunningHotSpot, 1.0f, 1.0f);
  // Must be FALSE before the main loop starts, or StartLoopingSound would take the sound as
  // already playing and stay silent.
  m_bRunningPlaying = FALSE;
  EnterMainLoop(*this);
  return TRUE;
}
