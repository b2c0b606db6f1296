/*
 * Drives an enemy that walks up to its target and greets it where other enemies would fire. Main
 * builds the model and sets the senses, then hands control to the base class's main loop, which
 * works through the animation, sound and state overrides here. Greet drops the target and shuts
 * the senses down, and WalkingAnim opens them again once enough time has passed since
 * m_tmLastGreetTime. SleepingStart, Sleep and WakeUp form a separate chain that runs before the
 * main loop and holds a sleeper until it is triggered. The sounds started here share m_soSound,
 * and m_bWalkSoundPlaying records whether the latest of them was a walk sound.
 */
#include "enemies/BigHead.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

// Entries with an empty name and zero flags hold running state, such as the last greeting time;
// the named ones are the designer's settings.
VX_PROPERTIES(CBigHead){
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x15401, m_fnmHeadTex, "Head texture", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x15402, m_fnmNameSound, "Name sound", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15403, m_tmLastGreetTime, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &BigHeadType_enum, 0x15404, m_bhtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15405, m_bIgnorePlayer, "Ignore player", 'I', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15406, m_bWalkSoundPlaying, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15407, m_bSleeping, "Sleeping", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15408, m_tmWalkingSound, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15409, m_fWalkSoundFrequency, "Walk sound frequency", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CBigHead){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BIG_HEAD, "EFNMModelsZT\\Enemies\\Zedova\\Zedova.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BIG_HEAD, "EFNMModelsZT\\Enemies\\Zedova\\Zedova.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEAD, "EFNMModelsZT\\Enemies\\Zedova\\Head.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_HORNS, "EFNMModelsZT\\Enemies\\Zedova\\Horns.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HORNS, "EFNMModelsZT\\Enemies\\Zedova\\Horns.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_AURA, "EFNMModelsZT\\Enemies\\Zedova\\Aura.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_AURA, "EFNMModelsZT\\Enemies\\Zedova\\Aura.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Zedova\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Zedova\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Zedova\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Zedova\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_COME_TO_DADDY, "EFNMModelsZT\\Enemies\\Zedova\\Sounds\\ComeToDaddy.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_PEACE_WITH_YOU, "EFNMModelsZT\\Enemies\\Zedova\\Sounds\\PeaceWithYou.wav"),
};
VX_STATE_TABLE(CBigHead);
VX_CLASS_RECORD_PLAIN(CBigHead, VX_PROPERTY_COUNT(CBigHead), VX_COMPONENT_COUNT(CBigHead),
                      CEnemyBase_DLLClass, CLASSNAME_BIG_HEAD, "Thumbnails\\Zedova.tbn", CBigHead::ClassId);

VX_ENUM_VALUES(BigHeadType){
    {BHT_NORMAL, "Normal"},
    {BHT_ZOMBIE, "Zombie"},
    {BHT_SAINT, "Saint"},
};
VX_DEFINE_ENUM(BigHeadType);

EntityInfo CBigHead::eiBigHead = {EIBT_FLESH, 200.0f, {0.0f, 1.5f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

// Firing means greeting here, so the short fire times let Greet be tried again soon after it found
// the target too far away.
const EnemySetup _esBigHead = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fHealth = 20.0f,
    .es_fDensity = 2000.0f,
    .es_tmMaxHoldBreath = 5.0f,
    .es_dWalkSpeed = {1.5f, 1.0f},
    .es_dWalkRotateSpeed = {500.0f, 10.0f},
    .es_dAttackRunSpeed = {6.0f, 2.0f},
    .es_dAttackRotateSpeed = {245.0f, 50.0f},
    .es_dCloseRunSpeed = {6.0f, 2.0f},
    .es_dCloseRotateSpeed = {245.0f, 50.0f},
    .es_fAttackDistance = 50.0f,
    .es_fCloseDistance = 0.0f,
    .es_fStopDistance = 5.0f,
    .es_fAttackFireTime = 0.1f,
    .es_fCloseFireTime = 0.1f,
    .es_fWatchRange = 200.0f,
    .es_fBlowUpLimit = 65.0f,
    .es_ctDebris = 4,
    .es_fDebrisSize = 2.0f,
    .es_fWoundThreshold = 1.0f,
    .es_fScore = 0.0f,
};

// With AOF_NORESTART, asking again for the animation that already runs does not throw it back to
// its first frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
constexpr ULONG SleepAnim = AOF_NORESTART;
constexpr FLOAT SenseRange = 10.0f;
// It greets a target within a little more than its stop distance.
constexpr FLOAT GreetReach = 1.1f;
// It may notice players again this long after a greeting.
constexpr TIME InterestRegained = 30.0f;
constexpr FLOAT BodyStretch = 0.6f;

} // namespace

CBigHead::CBigHead() = default;
CBigHead::~CBigHead() = default;

void CBigHead::SetDefaultProperties() {
  m_fnmHeadTex = CTFileName();
  m_fnmNameSound = CTFileName();
  // Far enough back that a fresh one counts as long past its last greeting: at tick 0 the gap is
  // 100 seconds, over the 30 that WalkingAnim asks for.
  m_tmLastGreetTime = -100.0f;
  m_bhtType = BHT_NORMAL;
  m_bIgnorePlayer = FALSE;
  m_bWalkSoundPlaying = FALSE;
  m_bSleeping = FALSE;
  m_tmWalkingSound = -100.0f;
  m_fWalkSoundFrequency = 5.0f;
  CEnemyBase::SetDefaultProperties();
}

void CBigHead::Precache() {
  CEnemyBase::Precache();
  // The two ids are the ends of a range, so a new sound must get an id between them to be loaded
  // here.
  PrecacheEnemySounds(GetClass(), SOUND_IDLE, SOUND_PEACE_WITH_YOU);
  m_apsNameSound.Precache(m_fnmNameSound);
  m_aptHeadTexture.Precache(m_fnmHeadTex);
}

// A big head that ignores players does not even feel their touch.
BOOL CBigHead::HandleEvent(const CEntityEvent &ee) {
  // TRUE reports the touch as handled, so the base class does not see it. Touches by other things,
  // or with no entity behind them, go on as usual.
  if (m_bIgnorePlayer && ee.ee_slEvent == EVENTCODE_ETouch) {
    const CEntity *penOther = static_cast<const ETouch &>(ee).penOther.get();
    if (penOther != nullptr && IsOfClass(penOther, CLASSNAME_PLAYER)) return TRUE;
  }
  return CEnemyBase::HandleEvent(ee);
}

void *CBigHead::GetEntityInfo() {
  return &eiBigHead;
}

INDEX CBigHead::WalkAnim() const {
  switch (m_bhtType) {
  case BHT_ZOMBIE:
    return ANIM_WALK_ZOMBIE;
  case BHT_SAINT:
    return ANIM_WALK_SAINT;
  default:
    return ANIM_WALK;
  }
}

// The normal kind leaves through the default case, before any state changes. For the others, with
// a frequency of 5 and a sound played at 10, a call at 15 is still silent and one just after it
// plays. If another sound cleared the flag at 12, the next call plays at once.
void CBigHead::WalkSound() {
  ULONG idSound;
  switch (m_bhtType) {
  case BHT_ZOMBIE:
    idSound = SOUND_COME_TO_DADDY;
    break;
  case BHT_SAINT:
    idSound = SOUND_PEACE_WITH_YOU;
    break;
  default:
    return;
  }
  const TIME tmNow = _pTimer->CurrentTick();
  if (m_bWalkSoundPlaying && tmNow - m_tmWalkingSound <= m_fWalkSoundFrequency) return;
  PlaySound(m_soSound, idSound, SoundSingle);
  m_bWalkSoundPlaying = TRUE;
  m_tmWalkingSound = tmNow;
}

void CBigHead::OwnSound(ULONG idSound) {
  PlaySound(m_soSound, idSound, SoundSingle);
  m_bWalkSoundPlaying = FALSE;
}

void CBigHead::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
}

void CBigHead::WalkingAnim() {
  StartModelAnim(WalkAnim(), LoopAnim);
  WalkSound();
  // A greeting at 100 keeps the senses shut up to and including 130. The test of m_bIgnorePlayer
  // keeps the deafness and zero range that Main gave to those who ignore players. Only hearing and
  // range come back; m_bBlind stays set.
  if (!m_bIgnorePlayer && _pTimer->CurrentTick() - m_tmLastGreetTime > InterestRegained) {
    m_fSenseRange = SenseRange;
    m_bDeaf = FALSE;
  }
}

void CBigHead::RunningAnim() {
  StartModelAnim(WalkAnim(), LoopAnim);
  WalkSound();
}

void CBigHead::RotatingAnim() {
  RunningAnim();
}

INDEX CBigHead::AnimForDamage(FLOAT) {
  // The index started is also the one returned, so the caller knows which animation is playing.
  // The size of the damage makes no difference.
  StartModelAnim(ANIM_WOUND, OnceAnim);
  return ANIM_WOUND;
}

INDEX CBigHead::AnimForDeath() {
  StartModelAnim(ANIM_DEATH, OnceAnim);
  return ANIM_DEATH;
}

void CBigHead::DeathNotify() {
  // A quarter of the density of 2000 it had while alive.
  en_fDensity = 500.0f;
}

void CBigHead::IdleSound() {
  if (!m_bIgnorePlayer) OwnSound(SOUND_IDLE);
}
void CBigHead::SightSound() {
  OwnSound(SOUND_SIGHT);
}
void CBigHead::WoundSound() {
  OwnSound(SOUND_WOUND);
}
void CBigHead::DeathSound() {
  OwnSound(SOUND_DEATH);
}

// The head's texture is level data: loaded through the resource files, inside the data folder only; a file
// that is refused, missing or broken leaves the default head.
void CBigHead::SetUpHead() {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  // The default head goes on first, so each early return below still leaves a complete figure. The
  // attachment must also exist before its model can be looked up for the new texture.
  AddAttachmentToModel(this, *pmo, HeadAttachment, MODEL_HEAD, TEXTURE_BIG_HEAD, 0, 0, 0);
  if (m_fnmHeadTex.IsEmpty()) return;
  CAttachmentModelObject *pamo = pmo->GetAttachmentModel(HeadAttachment);
  if (pamo == nullptr) return;
  SetTextureFromFile(pamo->amo_moModelObject, m_fnmHeadTex);
}

// --- the greeting, in place of fire ---

BOOL CBigHead::Greet(const CEntityEvent &) {
  // The null test must come first, since CalcDist needs a target. With a stop distance of 5 the
  // greeting reaches 5.5; beyond that the state returns at once and changes nothing, so the
  // approach can go on.
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) > m_fStopDistance * GreetReach) {
    Return(StateGreet, EReturn());
    return TRUE;
  }
  if (!m_fnmNameSound.IsEmpty()) {
    PlaySound(m_soSound, m_fnmNameSound, SoundSingle);
    // This sound comes from a file name and so bypasses OwnSound; the flag has to be cleared here
    // by hand.
    m_bWalkSoundPlaying = FALSE;
  }
  // With the senses left open it could pick the same target again right after dropping it. The
  // time stored here starts the wait that WalkingAnim checks.
  m_bBlind = TRUE;
  m_bDeaf = TRUE;
  m_fSenseRange = 0.0f;
  m_tmLastGreetTime = _pTimer->CurrentTick();
  SetTargetNone();
  StartModelAnim(ANIM_GREET, OnceAnim);
  // The next state waits for this timer, so the greeting plays to its end before Greet_02 runs.
  SetTimerAfter(GetAnimLength(ANIM_GREET));
  Jump(StateGreet, StateGreet_01, FALSE, EBegin());
  return TRUE;
}

BOOL CBigHead::H0x01540002_Greet_02(const CEntityEvent &) {
  // The greeting animation does not loop, so a standing one takes over. The state after this
  // returns EReconsiderBehavior, and the choice of what to do next is made without a target.
  StandingAnim();
  Jump(StateGreet_02, StateGreet_03, FALSE, EVoid());
  return TRUE;
}

// --- asleep until triggered ---

BOOL CBigHead::Sleep(const CEntityEvent &) {
  StartModelAnim(ANIM_SLEEP, SleepAnim);
  // Sleep ends by an event and not by time, so a timer still pending is dropped.
  UnsetTimer();
  Jump(StateSleep, StateSleep_01, FALSE, EBegin());
  return TRUE;
}

// Everything but a trigger and death is slept through; death goes on to the sleeping start below.
BOOL CBigHead::H0x01540005_Sleep_01(const CEntityEvent &ee) {
  // The default case also takes the EBegin sent on entry. FALSE leaves the death to the calling
  // state, SleepingStart_01.
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETrigger:
    Jump(StateSleep_01, StateSleep_02, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EDeath:
    return FALSE;
  default:
    return TRUE;
  }
}

BOOL CBigHead::WakeUp(const CEntityEvent &) {
  SightSound();
  StartModelAnim(ANIM_WAKE_UP, OnceAnim);
  // Once the animation is over the procedure returns EReturn, which SleepingStart_01 takes as the
  // end of the sleep.
  SetTimerAfter(GetAnimLength(ANIM_WAKE_UP));
  Jump(StateWakeUp, StateWakeUp_01, FALSE, EBegin());
  return TRUE;
}

BOOL CBigHead::SleepingStart(const CEntityEvent &) {
  if (!m_bSleeping) {
    Return(StateSleepingStart, EReturn());
    return TRUE;
  }
  // Cleared before the call, so a later pass through this state does not put it to sleep again.
  m_bSleeping = FALSE;
  UnsetTimer();
  Call(StateSleepingStart_01, StateSleep, TRUE, EVoid());
  return TRUE;
}

// While it sleeps a death starts its dying at once; the sleep's end goes on.
BOOL CBigHead::H0x0154000b_SleepingStart_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EDeath:
    // The event itself is passed along, so the dying state gets the details of this death.
    Jump(StateSleepingStart_01, CEnemyBase::StateDie, FALSE, ee);
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateSleepingStart_01, StateSleepingStart_02, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CBigHead::H0x0154000c_SleepingStart_02(const CEntityEvent &) {
  UnsetTimer();
  Jump(StateSleepingStart_02, StateSleepingStart_03, FALSE, EVoid());
  return TRUE;
}

BOOL CBigHead::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esBigHead);
  SetEnemyModel(*this, MODEL_BIG_HEAD, TEXTURE_BIG_HEAD);
  // Needs the model object from the calls above, because the head is attached to it.
  SetUpHead();
  if (m_bhtType == BHT_ZOMBIE) AddEnemyAttachment(*this, HornsAttachment, MODEL_HORNS, TEXTURE_HORNS);
  if (m_bhtType == BHT_SAINT) AddEnemyAttachment(*this, AuraAttachment, MODEL_AURA, TEXTURE_AURA);
  // Without sight it notices others by hearing or within the sense range of 10; one that ignores
  // players loses both of these too.
  m_bBlind = TRUE;
  m_fSenseRange = SenseRange;
  if (m_bIgnorePlayer) {
    m_bDeaf = TRUE;
    m_fSenseRange = 0.0f;
  }
  StretchEnemyModel(*this, BodyStretch);
  StandingAnim();
  EnterMainLoop(*this);
  return TRUE;
}
