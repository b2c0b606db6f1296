/*
 * Takes a boss from an unseen wait through fighting to death, and turns its lost health into
 * triggers and growth. Main builds the model, waits for a trigger and plays the appearance; then
 * AirElementalLoop calls the base enemy's loop and stays beneath it on the state stack.
 * ReceiveDamage fills m_iSize and m_fAttSizeRequested and sends EElementalGrow, on which the loop
 * calls the growth. Die carries the killer in m_penDeathInflictor through its timed steps to the
 * base's death. Timed steps share one form: arm the timer, then Jump into a wait that the state
 * table leads onward.
 */
#include "bosses/AirElemental.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Translation.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

// One row per health-mark trigger: mark i (0..9) is property 20 + i.
#define VX_AIR_TRIGGER(i, Name)                                                                              \
  VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B14 + (i), m_apenTriggers[i], Name, 0, VISIBLE_COLOR)

// The ten trigger rows take ids 0x15B14 to 0x15B1D, right up to m_fAttSizeCurrent at 0x15B1E, so
// an eleventh trigger at the next id would collide with it.
VX_PROPERTIES(CAirElemental){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B02, m_bFloat, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B03, m_fAttPosY, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B0A, m_bInvulnerable, "", 0, 0),
    VX_AIR_TRIGGER(0, "AirBoss 90% Trigger"),
    VX_AIR_TRIGGER(1, "AirBoss 80% Trigger"),
    VX_AIR_TRIGGER(2, "AirBoss 70% Trigger"),
    VX_AIR_TRIGGER(3, "AirBoss 60% Trigger"),
    VX_AIR_TRIGGER(4, "AirBoss 50% Trigger"),
    VX_AIR_TRIGGER(5, "AirBoss 40% Trigger"),
    VX_AIR_TRIGGER(6, "AirBoss 30% Trigger"),
    VX_AIR_TRIGGER(7, "AirBoss 20% Trigger"),
    VX_AIR_TRIGGER(8, "AirBoss 10% Trigger"),
    VX_AIR_TRIGGER(9, "AirBoss 05% Trigger"),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B1E, m_fAttSizeCurrent, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B1F, m_fAttSizeBegin, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B20, m_fAttSizeEnd, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B21, m_fAttSizeRequested, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B22, m_bAttGrow, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B23, m_iSize, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B24, m_fLastStretch, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B25, m_fStretch, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B2F, m_fGrowSpeed, "AirBoss Grow Speed", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B2B, m_tmWindNextFire, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B2C, m_fWindFireTimeMin, "AirBoss Wind Fire Min. Time", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B2D, m_fWindFireTimeMax, "AirBoss Wind Fire Max. Time", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B2E, m_iWind, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B32, m_bDyingExplosion, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B33, m_tmDeath, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B34, m_fDeathWait, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15B3C, m_vWindBlastFirePosBegin, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15B3D, m_vWindBlastFirePosEnd, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B46, m_fSpareValue, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B5A, m_penDeathInflictor, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B5B, m_bRenderParticles, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15B64, m_soFire, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15B65, m_soExplosion, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x15B6E, m_colParticles, "Color of particles", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CAirElemental){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_TWISTER, "EFNMClasses\\Twister.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BODY, "EFNMModelsZT\\Enemies\\AirElemental\\AirElemental.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEMENTAL, "EFNMModelsZT\\Enemies\\AirElemental\\Elemental.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELEMENTAL, "EFNMModelsZT\\Enemies\\AirElemental\\Elemental.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DETAIL, "EFNMModelsZT\\Enemies\\AirElemental\\Detail.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_BLAST_FIRE, "EFNMModelsZT\\Enemies\\AirElemental\\Sounds\\BlastFire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModelsZT\\Enemies\\AirElemental\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ANGER, "EFNMModelsZT\\Enemies\\AirElemental\\Sounds\\Anger.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\AirElemental\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_EXPLOSION, "EFNMModelsZT\\Enemies\\AirElemental\\Sounds\\Explosion.wav"),
};
VX_STATE_TABLE(CAirElemental);
VX_CLASS_RECORD_PLAIN(CAirElemental, VX_PROPERTY_COUNT(CAirElemental), VX_COMPONENT_COUNT(CAirElemental),
                      CEnemyBase_DLLClass, CLASSNAME_AIR_ELEMENTAL, "Thumbnails\\AirElemental.tbn", 347);

VX_DEFINE_EVENT(EElementalGrow, EVENTCODE_EElementalGrow)

const FLOAT CAirElemental::afTriggerMarks[TriggerCount] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f,
                                                           0.4f, 0.3f, 0.2f, 0.1f, 0.05f};
// Marks must fall from row to row: ReceiveDamage takes row i + 1 as the lower limit while stage i
// grows. With 15000 health the stages start below 12000, 9000 and 6000, and each doubles the size,
// from the initial 12.5 to 25, 50 and 100.
const CAirElemental::GrowthStage CAirElemental::agsStages[GrowthStages] = {
    {0.8f, 25.0f},
    {0.6f, 50.0f},
    {0.4f, 100.0f},
};

namespace {

constexpr FLOAT ElementalHealth = 15000.0f;
constexpr FLOAT ElementalScore = 500000.0f;
constexpr FLOAT NeverWounded = 1000000.0f;
constexpr FLOAT ElementalDensity = 10000.0f;
// A time far ahead stands for "no death under way"; Die replaces it with the tick at which the
// death animation ends.
constexpr FLOAT NotDying = 1000000.0f;
constexpr FLOAT CannonBallShare = 0.6f;
constexpr COLOR NeverDarkened = 0xFFFFFFFFUL;
// Its sounds carry across its arena.
constexpr FLOAT SoundFallOff = 600.0f;
// Full volume up to this distance, then fading until SoundFallOff.
constexpr FLOAT SoundHotSpot = 150.0f;
constexpr FLOAT SoundVolume = 2.0f;
// The animation flags the model is started with: looping, and the idle one kept going.
constexpr ULONG LoopingAnim = 2;
constexpr ULONG IdleAnim = 6;
constexpr ULONG WoundAnim = 0;
constexpr ULONG OnceAnim = 4;
constexpr TIME FirstWindFireDelay = 10.0f;
// The death timer runs out this much before the animation ends, so the explosion starts while the
// last pose is still moving.
constexpr TIME DeathAnimCut = 0.1f;
constexpr FLOAT DeathWait = 4.0f;
constexpr TIME FadeTime = 2.0f;

// The body heights are written from the first size by Main.
EntityInfo _eiAirElemental = {EIBT_AIR, 1500.0f, {0.0f, 1.7f * 12.5f, 0.0f}, {0.0f, 12.5f, 0.0f}};

// Kinds of damage wind does not feel.
bool IsImmuneTo(DamageType dmtType) {
  switch (dmtType) {
  case DMT_CLOSERANGE:
  case DMT_BULLET:
  case DMT_IMPACT:
  case DMT_TELEFRAG:
  case DMT_CHAINSAW:
    return true;
  // A damage type not listed above gets through, so a new one hurts the elemental unless it is
  // added here.
  default:
    return false;
  }
}

} // namespace

CAirElemental::CAirElemental() = default;
CAirElemental::~CAirElemental() = default;

void CAirElemental::SetDefaultProperties() {
  m_bFloat = FALSE;
  m_fAttPosY = 0.0f;
  m_bInvulnerable = FALSE;
  for (CEntityPointer &pen : m_apenTriggers)
    pen = nullptr;
  m_fAttSizeCurrent = 0.0f;
  // The begin and end sizes frame the stage table: 12.5 is half the first stage's size and 100 is
  // the last stage's. Change them together with agsStages.
  m_fAttSizeBegin = 12.5f;
  m_fAttSizeEnd = 100.0f;
  m_fAttSizeRequested = 0.0f;
  m_bAttGrow = FALSE;
  m_iSize = 0;
  m_fLastStretch = 0.0f;
  m_fStretch = 0.0f;
  m_fGrowSpeed = 2.0f;
  m_tmWindNextFire = 0.0f;
  m_fWindFireTimeMin = 10.0f;
  m_fWindFireTimeMax = 20.0f;
  m_iWind = 0;
  m_bDyingExplosion = FALSE;
  m_tmDeath = NotDying;
  m_fDeathWait = 0.0f;
  m_vWindBlastFirePosBegin = FLOAT3D(-0.44f, 0.7f, -0.94f);
  m_vWindBlastFirePosEnd = FLOAT3D(0.64f, 0.37f, -0.52f);
  m_fSpareValue = 0.0f;
  m_penDeathInflictor = nullptr;
  m_bRenderParticles = FALSE;
  VX_OWN_SOUND_OBJECTS(CAirElemental);
  m_colParticles = 0xFFFFFFFFUL;
  // The base's defaults come last and may overwrite base fields set above, so this class gives its
  // own values for those in Main.
  CEnemyBase::SetDefaultProperties();
}

// --- engine overrides ---

void CAirElemental::Read_t(CTStream *pstr) {
  CEnemyBase::Read_t(pstr);
  // The emitter must be read at the same place in the stream where Write_t puts it, after the
  // entity's data, or everything read later is shifted.
  m_emEmiter.Read_t(*pstr);
}

void CAirElemental::Write_t(CTStream *pstr) {
  CMovableModelEntity::Write_t(pstr);
  m_emEmiter.Write_t(*pstr);
}

void CAirElemental::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheClass(CLASS_TWISTER);
  pdec->PrecacheClass(CLASS_BLOOD_SPRAY);
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_AIRELEMENTAL_WIND);
  pdec->PrecacheModels({MODEL_BODY, MODEL_ELEMENTAL});
  pdec->PrecacheTextures({TEXTURE_ELEMENTAL});
  pdec->PrecacheSounds({SOUND_BLAST_FIRE, SOUND_FIRE, SOUND_ANGER, SOUND_DEATH, SOUND_EXPLOSION});
}

BOOL CAirElemental::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  return CMovableModelEntity::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CAirElemental::PreMoving() {
  // Calls the movable model's version directly, so anything CEnemyBase would do before a move is
  // passed over.
  CMovableModelEntity::PreMoving();
}

void CAirElemental::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                  const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // Holds while the appearance plays: the blow is dropped whole, with no effects, triggers or
  // growth.
  if (m_bInvulnerable) return;
  const FLOAT fHealth = GetHealth();
  // An estimate of the health this blow will cost, used just for the growth check below; the base
  // is still given the unscaled amount.
  const FLOAT fEffective =
      DamageStrength(_eiAirElemental.iBodyType, dmtType) * fDamageAmmount * GetGameDamageMultiplier();

  // While it grows it takes the blow's effects, but no blow takes it below the next stage's mark (the last
  // stage: below 1).
  if (m_bAttGrow) {
    // m_iSize is the stage now growing. In stage 0 the limit is 0.6 * 15000 = 9000: at 9100 health
    // a blow worth 300 would leave 8800, so the health is put back to 9100. A blow worth 50 leaves
    // 9050 and goes on to the normal path. In the last stage iNext is 3, outside the table, and
    // the limit is 1.
    const INDEX iNext = m_iSize + 1;
    const FLOAT fFloor =
        iNext >= 1 && iNext < GrowthStages ? agsStages[iNext].gs_fHealthMark * m_fMaxHealth : 1.0f;
    if (fHealth - fEffective < fFloor) {
      CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
      // Must follow the base call, which takes the health off. Returning here also skips the
      // marks, as no health was lost in the end.
      SetHealth(fHealth);
      return;
    }
  }

  // Returns before the base is called, so such a blow has no side effects either.
  if (CEntity::IsOfClass(penInflictor, CLASSNAME_AIR_ELEMENTAL) || IsImmuneTo(dmtType)) return;
  if (dmtType == DMT_CANNONBALL) fDamageAmmount *= CannonBallShare;

  // Health is read on both sides of the base call, so the marks follow what was really lost, after
  // any scaling the base applies.
  const FLOAT fBefore = GetHealth();
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
  const FLOAT fAfter = GetHealth();

  // A mark counts when health goes from at or above it to strictly below. For 13500, a blow from
  // 13600 to 13400 crosses it; landing exactly on 13500 does not, but the next loss does. No mark
  // is therefore missed or counted twice while health only falls.
  auto crossed = [&](FLOAT fMark) {
    const FLOAT fAt = fMark * m_fMaxHealth;
    return fAfter < fAt && fAt <= fBefore;
  };
  // One blow can cross several marks: 14000 to 11000 fires the 90% and 80% triggers. A killing
  // blow fires those it passes too, unlike the growth loop below.
  for (INDEX i = 0; i < TriggerCount; i++) {
    if (crossed(afTriggerMarks[i]) && m_apenTriggers[i] != nullptr) {
      SendToTarget(m_apenTriggers[i], EET_TRIGGER, FixupCausedToPlayer(this, m_penEnemy, TRUE));
    }
  }
  // A blow that kills it grows nothing: its death comes first.
  for (INDEX i = 0; i < GrowthStages && fAfter > 0.0f; i++) {
    if (!crossed(agsStages[i].gs_fHealthMark)) continue;
    // The event carries no size, so the request is kept in these fields. If one blow crosses two
    // stages, the later one overwrites the earlier: from 12500 to 8900 the request ends as size
    // 50, stage 1.
    m_fAttSizeRequested = agsStages[i].gs_fSize;
    m_iSize = i;
    SendEvent(EElementalGrow());
  }
  // Set after the base call, so it replaces whatever colour that call left.
  m_colBurning = NeverDarkened;
}

void *CAirElemental::GetEntityInfo() {
  // One record serves every air elemental, so a change made through this pointer shows in all of
  // them.
  return &_eiAirElemental;
}

// --- the enemy interface ---

CTString CAirElemental::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  CTString str;
  str.PrintF(Translate("ETRS%s was -*blown away*- by an Air Elemental").c_str(), strPlayerName.c_str());
  return str;
}

const CTFileName &CAirElemental::GetComputerMessageName() const {
  // Static, so the returned reference stays valid after the call.
  static const CTFileName fnm("EFNMDataZT\\Messages\\Enemies\\AirElemental.txt", MARKER_LENGTH);
  return fnm;
}

// Main sets the scales itself, and the base must not size the model over them.
void CAirElemental::SizeModel() {}
// The body does not burst; Death fades it out.
void CAirElemental::BlowUp() {}

// Null when there is no model or the attachment is gone, so each caller checks before use. The
// const_cast is there to call the non-const GetModelObject.
CAttachmentModelObject *CAirElemental::ElementalModel() const {
  CModelObject *pmo = const_cast<CAirElemental *>(this)->GetModelObject();
  return pmo != nullptr ? pmo->GetAttachmentModel(ElementalAttachment) : nullptr;
}

// Standing, walking, running and turning all end here, so the idle is requested again and again;
// IdleAnim lets a running loop continue instead of starting over.
void CAirElemental::StandingAnim() {
  if (CAttachmentModelObject *pamo = ElementalModel()) pamo->amo_moModelObject.PlayAnim(ANIM_IDLE, IdleAnim);
}
void CAirElemental::StandingAnimFight() {
  StandingAnim();
}
void CAirElemental::WalkingAnim() {
  StandingAnim();
}
void CAirElemental::RunningAnim() {
  WalkingAnim();
}
void CAirElemental::RotatingAnim() {
  WalkingAnim();
}

// The amount does not matter: every wound gets the idle, played without looping.
INDEX CAirElemental::AnimForDamage(FLOAT) {
  if (CAttachmentModelObject *pamo = ElementalModel()) pamo->amo_moModelObject.PlayAnim(ANIM_IDLE, WoundAnim);
  return ANIM_IDLE;
}

// Die plays ANIM_DEATH itself, so the base's request for a death animation is answered with the
// idle.
INDEX CAirElemental::AnimForDeath() {
  if (CAttachmentModelObject *pamo = ElementalModel()) pamo->amo_moModelObject.PlayAnim(ANIM_IDLE, WoundAnim);
  return ANIM_IDLE;
}

void CAirElemental::IdleSound() {}
void CAirElemental::WoundSound() {}

void CAirElemental::EnemyPostInit() {
  for (CSoundObject *pso : {&m_soFire, &m_soExplosion, &m_soSound})
    pso->Set3DParameters(SoundFallOff, SoundHotSpot, SoundVolume, 1.0f);
}

// --- start-up ---

BOOL CAirElemental::Main(const CEntityEvent &) {
  // The body is never drawn, and until its trigger nothing touches it.
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetFlags(GetFlags() | ENF_ALIVE);
  en_fDensity = ElementalDensity;

  m_fDamageWounded = NeverWounded;
  m_sptType = SPT_AIR;
  m_bBoss = TRUE;
  SetHealth(ElementalHealth);
  // The marks are fractions of m_fMaxHealth, so it has to match the starting health.
  m_fMaxHealth = ElementalHealth;
  // Zero here also makes both run speeds zero below, which keeps the boss in place; only the
  // turning speeds, 245 to 255, remain.
  m_fWalkSpeed = 0.0f;
  m_aWalkRotateSpeed = 245.0f + 10.0f * FRnd();
  m_fAttackRunSpeed = m_fWalkSpeed;
  m_aAttackRotateSpeed = m_aWalkRotateSpeed;
  m_fCloseRunSpeed = m_fWalkSpeed;
  m_aCloseRotateSpeed = m_aWalkRotateSpeed;
  m_fAttackDistance = 500.0f;
  m_fCloseDistance = 60.0f;
  m_fStopDistance = 30.0f;
  m_fAttackFireTime = 4.0f;
  m_fCloseFireTime = 4.0f;
  m_fIgnoreRange = 1000.0f;
  m_iScore = ElementalScore;
  // Index 1 is the height here: with a first size of 12.5 the eyes are at 21.25 and the aim point
  // at 12.5.
  _eiAirElemental.vEyeSpot[1] = 1.7f * m_fAttSizeBegin;
  _eiAirElemental.vAimSpot[1] = m_fAttSizeBegin;

  SetModel(MODEL_BODY);
  AddAttachmentToModel(this, *GetModelObject(), ElementalAttachment, MODEL_ELEMENTAL, TEXTURE_ELEMENTAL, 0, 0,
                       TEXTURE_DETAIL);
  CAttachmentModelObject *pamo = ElementalModel();
  // The attachment's resting height, taken before floating can move it. This vector counts from 1,
  // so (2) is the height.
  m_fAttPosY = pamo != nullptr ? pamo->amo_plRelative.pl_PositionVector(2) : 0.0f;
  StandingAnim();
  m_fAttSizeCurrent = m_fAttSizeBegin;
  GetModelObject()->StretchModel(FLOAT3D(1.0f, 1.0f, 1.0f));
  ModelChangeNotify();
  // The size goes on the attachment alone; the body stays at scale 1.
  if (pamo != nullptr)
    pamo->amo_moModelObject.StretchModel(FLOAT3D(m_fAttSizeBegin, m_fAttSizeBegin, m_fAttSizeBegin));
  m_bRenderParticles = FALSE;
  // One tick passes before StateMain_02, which the state table enters when this timer ends.
  SetTimerAfter(_pTimer->TickQuantum);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b0027_Main_02(const CEntityEvent &) {
  m_emEmiter.Initialize(this);
  m_emEmiter.em_iEmiterType = ET_AIR_ELEMENTAL;
  m_tmDeath = NotDying;
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Invisible and immaterial until its trigger, it takes no other event.
BOOL CAirElemental::H0x015b0028_Main_03(const CEntityEvent &ee) {
  // Returning TRUE swallows the event, including the EBegin this wait is entered with.
  if (ee.ee_slEvent != EVENTCODE_ETrigger) return TRUE;
  SetCollisionFlags(ECF_AIR_ELEMENTAL);
  SetPhysicsFlags(EPF_AIR_ELEMENTAL);
  CAttachmentModelObject *pamo = ElementalModel();
  if (pamo != nullptr) pamo->amo_moModelObject.PlayAnim(ANIM_APPEAR, OnceAnim);
  m_bRenderParticles = TRUE;
  // Collision is already on, so this flag is what protects it until StateMain_05.
  m_bInvulnerable = TRUE;
  // Without the attachment the wait is zero and the start-up still goes on.
  SetTimerAfter(pamo != nullptr ? pamo->amo_moModelObject.GetAnimLength(ANIM_APPEAR) : 0.0f);
  Jump(StateMain_03, StateMain_04, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b002a_Main_05(const CEntityEvent &) {
  ChangeCollisionBoxIndexWhenPossible(0);
  GetModelObject()->PlayAnim(BODY_ANIM_APPEARED, LoopingAnim);
  if (CAttachmentModelObject *pamo = ElementalModel())
    pamo->amo_moModelObject.PlayAnim(ANIM_IDLE, LoopingAnim);
  m_bInvulnerable = FALSE;
  m_bFloat = TRUE;
  // Counted from the end of the appearance: if that is tick time 50, the value is 60.
  m_tmWindNextFire = _pTimer->CurrentTick() + FirstWindFireDelay;
  Jump(StateMain_05, StateAirElementalLoop, FALSE, EVoid());
  return TRUE;
}

// --- the loop at the bottom of its stack ---

BOOL CAirElemental::AirElementalLoop(const CEntityEvent &) {
  Jump(StateAirElementalLoop, StateAirElementalLoop_01, FALSE, EBegin());
  return TRUE;
}

// The base main loop runs above this wait; a growth called from here ends it, and starts it again when done.
BOOL CAirElemental::H0x015b0024_AirElementalLoop_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The base loop sits on top and gets events first; what it leaves unhandled comes down to this
    // wait.
    Call(StateAirElementalLoop_01, CEnemyBase::StateMainLoop, FALSE, EVoid());
    return TRUE;
  // By type, not by code: the summoner's teleport carries the same one.
  case EVENTCODE_EElementalGrow:
    if (dynamic_cast<const EElementalGrow *>(&ee) != nullptr)
      Call(StateAirElementalLoop_01, StateGrow, FALSE, EVoid());
    return TRUE;
  // A death while the base loop is not above (a blow in the tick a growth starts) must not be lost; one from
  // a blow the growth's floor took back is none.
  case EVENTCODE_EDeath:
    // The event is passed along because Die reads the killer from it.
    if (GetHealth() <= 0.0f) Jump(StateAirElementalLoop_01, StateDie, FALSE, ee);
    return TRUE;
  default:
    return TRUE;
  }
}

// --- the base states it replaces ---

BOOL CAirElemental::Hit(const CEntityEvent &) {
  // There is no separate close attack: a hit uses the same attacks as firing.
  Jump(StateHit, StateFire, FALSE, EVoid());
  return TRUE;
}

BOOL CAirElemental::Die(const CEntityEvent &ee) {
  // Kept in a property because the event is gone by the time StateDie_04 builds a new one. Entered
  // with any other event, there is no killer to name.
  m_penDeathInflictor = ee.ee_slEvent == EVENTCODE_EDeath
                            ? static_cast<const EDeath &>(ee).eLastDamage.penInflictor.get()
                            : nullptr;
  m_bAttGrow = FALSE;
  StopRotating();
  PlaySound(m_soFire, SOUND_DEATH, SoundSingle);
  CAttachmentModelObject *pamo = ElementalModel();
  const TIME tmDeathAnim = pamo != nullptr ? pamo->amo_moModelObject.GetAnimLength(ANIM_DEATH) : 0.0f;
  if (pamo != nullptr) pamo->amo_moModelObject.PlayAnim(ANIM_DEATH, OnceAnim);
  m_tmDeath = _pTimer->CurrentTick() + tmDeathAnim;
  m_bFloat = FALSE;
  // A 3 second animation gives a timer of 2.9 while m_tmDeath stays at 3; with no attachment, 0 -
  // 0.1 is raised to 0.
  SetTimerAfter(Max(tmDeathAnim - DeathAnimCut, 0.0f));
  Jump(StateDie, StateDie_01, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b0003_Die_02(const CEntityEvent &) {
  PlaySound(m_soExplosion, SOUND_EXPLOSION, SoundSingle);
  m_bDyingExplosion = TRUE;
  // The body remains for these four seconds after the explosion begins, before the base's death
  // runs.
  m_fDeathWait = DeathWait;
  SetTimerAfter(m_fDeathWait);
  Jump(StateDie_02, StateDie_03, FALSE, EBegin());
  return TRUE;
}

// The base's own death gives the score and the notices.
BOOL CAirElemental::H0x015b0005_Die_04(const CEntityEvent &) {
  EDeath eDeath;
  eDeath.eLastDamage.penInflictor = m_penDeathInflictor;
  Jump(StateDie_04, CEnemyBase::StateDie, FALSE, eDeath);
  return TRUE;
}

BOOL CAirElemental::Death(const CEntityEvent &) {
  m_bFadeOut = TRUE;
  m_fFadeStartTime = _pTimer->CurrentTick();
  m_fFadeTime = FadeTime;
  // The timer equals the fade, so the base's death state, called next by the table, starts when
  // the fade is complete.
  SetTimerAfter(FadeTime);
  Jump(StateDeath, StateDeath_01, FALSE, EBegin());
  return TRUE;
}
