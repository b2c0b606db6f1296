/*
 * Runs a lava golem in three sizes, which may start out standing, folded into a box or hidden in a
 * plane. Main forces the type to lava, takes strength and worth from the size's record, sets
 * physics, flares and pose by the starting state, and enters the base class's main loop. When an
 * attack begins, InitializeAttack first brings a boxed or hidden golem into the Normal state
 * through a called procedure. m_EesCurrentState ties this together: the standing pose, the flames
 * and the way into an attack all depend on it. SplitSteps turns lost health into a number of
 * splits.
 */
#include "enemies/Elemental.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "particles/Particles.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

// Rows with a name can be set in the editor; those with an empty one are the golem's own running
// state. So m_EesState is the start chosen for the level, while m_EesCurrentState is what the
// golem is now. The engine saves and loads properties by these ids, so an id must stay with its
// field.
VX_PROPERTIES(CElemental){
    VX_PROPERTY(EPT_ENUM, &ElementalType_enum, 0x14201, m_EetType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &ElementalCharacter_enum, 0x14202, m_EecChar, "Character", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &ElementalState_enum, 0x14203, m_EesState, "State", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14204, m_bSpawnWhenHarmed, "Damage spawn", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14205, m_bSpawnOnBlowUp, "Blowup spawn", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &ElementalState_enum, 0x14206, m_EesCurrentState, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14207, m_bSplitCopy, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14208, m_bMovable, "Movable", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x14209, m_fLookRange, "Look range", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1420A, m_iFireCount, "Fire count", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1420B, m_fSpareFloat, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1420C, m_iSpareIndex, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1420D, m_fDensity, "Density", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x14214, m_penPosition1, "Position 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x14215, m_penPosition2, "Position 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x14216, m_penPosition3, "Position 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x14217, m_penPosition4, "Position 4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x14218, m_penPosition5, "Position 5", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x14219, m_penPosition6, "Position 6", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1421E, m_soBurning, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1421F, m_ctSplits, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14220, m_fDamagePerSplit, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14221, m_bHasFired, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14222, m_soSecond, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14223, m_soThird, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14224, m_iCountsAsKill, "", 0, 0),
};
// The code names models, textures, sounds and classes by these ids alone, so a file can be
// exchanged here without touching the methods.
VX_COMPONENTS(CElemental){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_TWISTER, "EFNMClasses\\Twister.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_WATER, "EFNMClasses\\Water.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_LAVA, "EFNMModels\\Enemies\\ElementalLava\\ElementalLava.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BODY_FLARE, "EFNMModels\\Enemies\\ElementalLava\\BodyFlare.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_HAND_FLARE, "EFNMModels\\Enemies\\ElementalLava\\HandFlare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LAVA, "EFNMModels\\Enemies\\ElementalLava\\Lava04Fx.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LAVA_DETAIL, "EFNMModels\\Enemies\\ElementalLava\\Detail.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Enemies\\ElementalLava\\Flare.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\ElementalLava\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\ElementalLava\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModels\\Enemies\\ElementalLava\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KICK, "EFNMModels\\Enemies\\ElementalLava\\Sounds\\Kick.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\ElementalLava\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LAVA_BURN, "EFNMModels\\Enemies\\ElementalLava\\Sounds\\LavaBurn.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ANGER, "EFNMModels\\Enemies\\ElementalLava\\Sounds\\Anger.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_GROW, "EFNMModelsZT\\Enemies\\ElementalLava\\Sounds\\Grow.wav"),
};
VX_STATE_TABLE(CElemental);
VX_CLASS_RECORD_PLAIN(CElemental, VX_PROPERTY_COUNT(CElemental), VX_COMPONENT_COUNT(CElemental),
                      CEnemyBase_DLLClass, CLASSNAME_ELEMENTAL, "Thumbnails\\Elemental.tbn",
                      CElemental::ClassId);

// The obsolete types stay listed so that their values still have a name; Main turns each of them
// into lava.
VX_ENUM_VALUES(ElementalType){{ELT_AIR, "obsolete"},
                              {ELT_ICE, "obsolete"},
                              {ELT_LAVA, "Lava"},
                              {ELT_STONE, "obsolete"},
                              {ELT_WATER, "obsolete"}};
VX_DEFINE_ENUM(ElementalType);
VX_ENUM_VALUES(ElementalCharacter){{ELC_SMALL, "Small"}, {ELC_BIG, "Big"}, {ELC_LARGE, "Large"}};
VX_DEFINE_ENUM(ElementalCharacter);
VX_ENUM_VALUES(ElementalState){{ELS_NORMAL, "Normal"}, {ELS_BOX, "Box"}, {ELS_PLANE, "Plane"}};
VX_DEFINE_ENUM(ElementalState);

namespace {

using C = CElemental;

// The body by type (rows) and character (columns); a type past the table takes the last row, a character
// other than big and large the small column. Both spots lie on the vertical axis.
EntityInfo _aaeiBodies[5][3] = {
    {{EIBT_AIR, 50.0f, {0, 1.7f, 0}, {0, 1.0f, 0}},
     {EIBT_AIR, 200.0f, {0, 6.8f, 0}, {0, 4.0f, 0}},
     {EIBT_AIR, 800.0f, {0, 27.2f, 0}, {0, 16.0f, 0}}},
    {{EIBT_ICE, 400.0f, {0, 1.7f, 0}, {0, 1.0f, 0}},
     {EIBT_ICE, 1600.0f, {0, 6.8f, 0}, {0, 4.0f, 0}},
     {EIBT_ICE, 6400.0f, {0, 27.2f, 0}, {0, 16.0f, 0}}},
    {{EIBT_FIRE, 2000.0f, {0, 2.55f, 0}, {0, 1.5f, 0}},
     {EIBT_FIRE, 2800.0f, {0, 8.5f, 0}, {0, 5.0f, 0}},
     {EIBT_FIRE, 11200.0f, {0, 68.0f, 0}, {0, 40.0f, 0}}},
    {{EIBT_ROCK, 1000.0f, {0, 1.7f, 0}, {0, 1.0f, 0}},
     {EIBT_ROCK, 4000.0f, {0, 6.8f, 0}, {0, 4.0f, 0}},
     {EIBT_ROCK, 16000.0f, {0, 27.2f, 0}, {0, 16.0f, 0}}},
    {{EIBT_WATER, 500.0f, {0, 1.7f, 0}, {0, 1.0f, 0}},
     {EIBT_WATER, 2000.0f, {0, 6.8f, 0}, {0, 4.0f, 0}},
     {EIBT_WATER, 8000.0f, {0, 27.2f, 0}, {0, 16.0f, 0}}},
};

// A character's build, strength and worth.
struct ElementalKind {
  // The health that must be lost for one step in SplitSteps.
  FLOAT ek_fDamagePerSplit;
  EnemySetup ek_es;
};

// More damage than any elemental has health: its wounds come from the splits it forces, never from the
// framework's count during an attack.
constexpr FLOAT WoundThreshold = 1000000.0f;
// No damage push reaches it: it never blows up.
constexpr FLOAT BlowUpLimit = 1e30f;

// With 100 health against 1000000 per split, its damage never amounts to a whole step, so
// SplitSteps gives 0 for the small one.
const ElementalKind _ekSmall = {1000000.0f,
                                {.es_fHealth = 100.0f,
                                 .es_sptBlood = SPT_LAVASTONES,
                                 .es_dWalkSpeed = {1.5f, 1.0f},
                                 .es_dWalkRotateSpeed = {25.0f, 10.0f},
                                 .es_dAttackRunSpeed = {6.0f, 2.0f},
                                 .es_dAttackRotateSpeed = {500.0f, 50.0f},
                                 .es_dCloseRunSpeed = {4.0f, 3.0f},
                                 .es_dCloseRotateSpeed = {500.0f, 50.0f},
                                 .es_fAttackDistance = 100.0f,
                                 .es_fCloseDistance = 10.0f,
                                 .es_fStopDistance = 5.0f,
                                 .es_fAttackFireTime = 1.5f,
                                 .es_fCloseFireTime = 1.0f,
                                 .es_fWatchRange = 200.0f,
                                 .es_fScore = 500.0f,
                                 .es_bBoss = FALSE}};
// At 500 per split and 800 health, the first step comes when health is down to 300. A second needs
// 1000 lost, which only a killing hit that takes health to -200 or below can reach.
const ElementalKind _ekBig = {500.0f,
                              {.es_fHealth = 800.0f,
                               .es_sptBlood = SPT_LAVASTONES,
                               .es_dWalkSpeed = {1.5f, 1.0f},
                               .es_dWalkRotateSpeed = {25.0f, 10.0f},
                               .es_dAttackRunSpeed = {6.0f, 1.0f},
                               .es_dAttackRotateSpeed = {300.0f, 50.0f},
                               .es_dCloseRunSpeed = {2.0f, 2.0f},
                               .es_dCloseRotateSpeed = {300.0f, 50.0f},
                               .es_fAttackDistance = 150.0f,
                               .es_fCloseDistance = 20.0f,
                               .es_fStopDistance = 5.0f,
                               .es_fAttackFireTime = 0.5f,
                               .es_fCloseFireTime = 1.0f,
                               .es_fWatchRange = 400.0f,
                               .es_fScore = 2500.0f,
                               .es_bBoss = FALSE}};
// At 2000 per split and 10000 health there is a step at 8000, 6000, 4000, 2000 and 0, as far as
// MaxSplitSteps allows. This is the only size marked as a boss.
const ElementalKind _ekLarge = {2000.0f,
                                {.es_fHealth = 10000.0f,
                                 .es_sptBlood = SPT_SMALLLAVASTONES,
                                 .es_dWalkSpeed = {1.0f, 0.5f},
                                 .es_dWalkRotateSpeed = {25.0f, 10.0f},
                                 .es_dAttackRunSpeed = {2.0f, 1.0f},
                                 .es_dAttackRotateSpeed = {245.0f, 50.0f},
                                 .es_dCloseRunSpeed = {2.0f, 1.0f},
                                 .es_dCloseRotateSpeed = {245.0f, 50.0f},
                                 .es_fAttackDistance = 300.0f,
                                 .es_fCloseDistance = 60.0f,
                                 .es_fStopDistance = 30.0f,
                                 .es_fAttackFireTime = 0.5f,
                                 .es_fCloseFireTime = 1.0f,
                                 .es_fWatchRange = 600.0f,
                                 .es_fScore = 50000.0f,
                                 .es_bBoss = TRUE}};

// A character outside the three gets the small one's record, though CharacterStretch answers 0 for
// it and Main then leaves the model's size alone.
const ElementalKind &KindOf(ElementalCharacter elc) {
  switch (elc) {
  case ELC_LARGE:
    return _ekLarge;
  case ELC_BIG:
    return _ekBig;
  default:
    return _ekSmall;
  }
}

// AOF_NORESTART lets the standing and walking methods be called repeatedly without the loop
// starting over.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
constexpr FLOAT BurningPower = 0.25f;

// The sound ranges by character: the burning channel's, then the others'; the small one keeps the defaults.
struct SoundRange {
  FLOAT sr_fFallOff, sr_fHotSpot, sr_fVolume, sr_fPitch;
};
// In each record the sound fades to silence at the first distance and has full volume up to the
// second. The large one's voice is at its fullest up to 50 and gone at 400.
constexpr SoundRange _srLargeBurning = {400.0f, 0.0f, 1.0f, 1.0f};
constexpr SoundRange _srLargeVoice = {400.0f, 50.0f, 1.0f, 1.0f};
constexpr SoundRange _srBigBurning = {150.0f, 15.0f, 0.5f, 1.0f};
constexpr SoundRange _srBigVoice = {200.0f, 0.0f, 1.0f, 1.0f};

void SetRange(CSoundObject &so, const SoundRange &sr) {
  so.Set3DParameters(sr.sr_fFallOff, sr.sr_fHotSpot, sr.sr_fVolume, sr.sr_fPitch);
}

} // namespace

CElemental::CElemental() = default;
CElemental::~CElemental() = default;

void CElemental::SetDefaultProperties() {
  // The default is not lava, so code that asks IsLava before Main has run gets a no unless the
  // type was set to lava.
  m_EetType = ELT_STONE;
  m_EecChar = ELC_SMALL;
  m_EesState = ELS_NORMAL;
  m_bSpawnWhenHarmed = TRUE;
  m_bSpawnOnBlowUp = TRUE;
  m_EesCurrentState = ELS_NORMAL;
  m_bSplitCopy = FALSE;
  m_bMovable = TRUE;
  m_fLookRange = 30.0f;
  m_iFireCount = 2;
  m_fSpareFloat = 0.0f;
  m_iSpareIndex = 0;
  m_fDensity = 10000.0f;
  m_penPosition1 = nullptr;
  m_penPosition2 = nullptr;
  m_penPosition3 = nullptr;
  m_penPosition4 = nullptr;
  m_penPosition5 = nullptr;
  m_penPosition6 = nullptr;
  m_ctSplits = 0;
  // So high that no split can be counted before Main puts in the size's own value.
  m_fDamagePerSplit = 1000000.0f;
  m_bHasFired = FALSE;
  // CountAsKill reads this: 1 counts the golem among the kills, 0 keeps it out.
  m_iCountsAsKill = 1;
  VX_OWN_SOUND_OBJECTS(CElemental);
  CEnemyBase::SetDefaultProperties();
}

void CElemental::Precache() {
  CEnemyBase::Precache();
  // Only the base class's needs are precached for another type.
  if (!IsLava()) return;
  CDLLEntityClass *pdec = GetClass();
  // The large golem takes both kinds of bomb, the big one only the smaller kind, and each size the
  // stone.
  if (IsLarge()) pdec->PrecacheClass(CLASS_PROJECTILE, PRT_LAVAMAN_BIG_BOMB);
  if (IsLarge() || IsBig()) pdec->PrecacheClass(CLASS_PROJECTILE, PRT_LAVAMAN_BOMB);
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_LAVAMAN_STONE);
  for (ULONG idModel : {MODEL_LAVA, MODEL_BODY_FLARE, MODEL_HAND_FLARE})
    pdec->PrecacheModel(idModel);
  for (ULONG idTexture : {TEXTURE_LAVA, TEXTURE_LAVA_DETAIL, TEXTURE_FLARE})
    pdec->PrecacheTexture(idTexture);
  pdec->PrecacheSounds({SOUND_IDLE, SOUND_WOUND, SOUND_FIRE, SOUND_KICK, SOUND_DEATH, SOUND_ANGER,
                        SOUND_LAVA_BURN, SOUND_GROW});
}

// Flames in the Normal state only, dying out over the first second of the death fade.
void CElemental::RenderParticles() {
  // A boxed or hidden golem must not give itself away by burning.
  if (m_EesCurrentState != ELS_NORMAL) return;
  FLOAT fFade = 1.0f;
  // A start time of zero means that no fade has begun, so the flames burn in full. A quarter of a
  // second into the fade they are at 0.75, and from one second on at 0.
  if (m_fSpiritStartTime != 0.0f)
    fFade = 1.0f - Clamp(_pTimer->CurrentTick() - m_fSpiritStartTime, 0.0f, 1.0f);
  Particles_Burning(this, BurningPower, fFade);
}

// Both indices are forced into the table before use, so a bad property value cannot read past it.
// A big lava golem gets the third row's second record, with 2800 and the spots at 8.5 and 5.
void *CElemental::GetEntityInfo() {
  const INDEX iType = m_EetType >= ELT_AIR && m_EetType <= ELT_WATER ? INDEX(m_EetType) : INDEX(ELT_WATER);
  const INDEX iChar = m_EecChar == ELC_BIG || m_EecChar == ELC_LARGE ? INDEX(m_EecChar) : INDEX(ELC_SMALL);
  return &_aaeiBodies[iType][iChar];
}

BOOL CElemental::FillEntityStatistics(CEntityStat *pes) {
  // The base class fills in the name first, and type and size are added to its end, as in " Lava
  // Big". A value outside its range adds nothing, which also keeps the array index valid.
  CEnemyBase::FillEntityStatistics(pes);
  static const char *const astrTypes[] = {" Air", " Ice", " Lava", " Stone", " Water"};
  static const char *const astrSizes[] = {" Small", " Big", " Large"};
  if (m_EetType >= ELT_AIR && m_EetType <= ELT_WATER) pes->es_strName += astrTypes[m_EetType];
  if (m_EecChar >= ELC_SMALL && m_EecChar <= ELC_LARGE) pes->es_strName += astrSizes[m_EecChar];
  return TRUE;
}

CTString CElemental::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRS%s was killed by a Lava Golem", strPlayerName);
}

BOOL CElemental::CountAsKill() {
  return m_iCountsAsKill != 0;
}

const CTFileName &CElemental::GetComputerMessageName() const {
  // Built at the first call and kept from then on, so the returned reference stays valid.
  static const CTFileName fnmLava = EnemyMessageFile(EMF_DATA, "ElementalLava");
  return fnmLava;
}

// The body simply vanishes: no debris, no notification.
void CElemental::BlowUp() {
  SwitchToEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
}

// The empty override means that no stain is left, whatever the argument.
void CElemental::LeaveStain(BOOL) {}

// The pose follows m_EesCurrentState, so that must be set before the call. Main does so, and both
// ways out of hiding set it to Normal.
void CElemental::StandingAnim() {
  if (!IsLava()) return;
  switch (m_EesCurrentState) {
  case ELS_BOX:
    StartModelAnim(ANIM_BOX, LoopAnim);
    break;
  case ELS_PLANE:
    StartModelAnim(ANIM_PLANE, LoopAnim);
    break;
  default:
    StartModelAnim(ANIM_STAND, LoopAnim);
    break;
  }
}

void CElemental::StandingAnimFight() {
  StartModelAnim(ANIM_STAND_FIGHT, LoopAnim);
}

void CElemental::WalkingAnim() {
  if (!IsLava()) return;
  // The large golem has no walk of its own here: it glides in the standing animation. Running and
  // turning come through this method too, so the choice holds for all three.
  StartModelAnim(IsLarge() ? ANIM_STAND : IsBig() ? ANIM_WALK_BIG : ANIM_WALK_SMALL, LoopAnim);
}
void CElemental::RunningAnim() {
  if (IsLava()) WalkingAnim();
}
void CElemental::RotatingAnim() {
  if (IsLava()) WalkingAnim();
}

INDEX CElemental::AnimForDamage(FLOAT) {
  if (!IsLava()) return 0;
  static const INDEX aiWounds[] = {ANIM_WOUND_1, ANIM_WOUND_2, ANIM_WOUND_3};
  // IRnd draws on the world's own random sequence, which keeps the choice the same on all machines
  // of a network game. The chosen animation is returned so that the caller can tell which of the
  // three is playing.
  const INDEX iAnim = aiWounds[IRnd() % 3];
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

INDEX CElemental::AnimForDeath() {
  StartModelAnim(ANIM_DEATH, OnceAnim);
  return ANIM_DEATH;
}

void CElemental::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
// Silent: the empty override plays nothing when a target is sighted.
void CElemental::SightSound() {}
void CElemental::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CElemental::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

// The burning channel gets its own range and the other three share one. For the large golem the
// burning has no hot spot and so weakens from the first step away, while its voice holds up to 50.
void CElemental::EnemyPostInit() {
  if (!IsLava() || (!IsLarge() && !IsBig())) return;
  SetRange(m_soBurning, IsLarge() ? _srLargeBurning : _srBigBurning);
  for (CSoundObject *pso : {&m_soSound, &m_soSecond, &m_soThird})
    SetRange(*pso, IsLarge() ? _srLargeVoice : _srBigVoice);
}

// The lava row of _aaeiBodies has these factors worked in: its spots lie at 1.7 and 1.0 times the
// stretch, so 5 gives 8.5 and 5, and 40 gives 68 and 40. Change both together. The 0 for an
// unknown character tells Main not to stretch.
FLOAT CElemental::CharacterStretch() const {
  switch (m_EecChar) {
  case ELC_SMALL:
    return 1.5f;
  case ELC_BIG:
    return 5.0f;
  case ELC_LARGE:
    return 40.0f;
  default:
    return 0.0f;
  }
}

void CElemental::AddFlares() {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  // The three flares are put on and taken off together, so finding the body's is enough to know
  // that all are there. A second call therefore adds none twice.
  if (IsLava() && pmo->GetAttachmentModel(BodyFlare) == nullptr) {
    AddAttachmentToModel(this, *pmo, BodyFlare, MODEL_BODY_FLARE, TEXTURE_FLARE, 0, 0, 0);
    AddAttachmentToModel(this, *pmo, LeftHandFlare, MODEL_HAND_FLARE, TEXTURE_FLARE, 0, 0, 0);
    AddAttachmentToModel(this, *pmo, RightHandFlare, MODEL_HAND_FLARE, TEXTURE_FLARE, 0, 0, 0);
  }
  // The new flares take the body's size.
  StretchModel(GetModelStretch());
  ModelChangeNotify();
}

// Main calls this before it looks at the starting state, so a golem that starts as a box or a
// plane carries no flares.
void CElemental::RemoveFlares() {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr || !IsLava()) return;
  for (INDEX iFlare : {BodyFlare, LeftHandFlare, RightHandFlare})
    RemoveAttachmentFromModel(*pmo, iFlare);
}

// Lost health divided by the damage per split, with the fraction dropped: 800 full and 250 left at
// 500 per split is 1.1, so one step. Health above the maximum gives a negative number and ends at
// 0. The cast is clamped before the range is applied, so a huge quotient cannot overflow the
// integer. m_fDamagePerSplit must not be zero.
INDEX CElemental::SplitSteps() const {
  const DOUBLE dSteps = (DOUBLE(m_fMaxHealth) - DOUBLE(GetHealth())) / DOUBLE(m_fDamagePerSplit);
  return Clamp(ClampedCast<INDEX>(dSteps), INDEX(0), MaxSplitSteps);
}

// The passed time is negative while a scheduled animation has yet to start, and its size is the
// wait that remains: -0.3 gives 0.3. Once the animation runs, the answer is 0.
FLOAT CElemental::TimeLeftInPreviousAnim() {
  return Max(-GetPassedTime(), 0.0f);
}

// The body of a wait state that runs a procedure and then moves on. EBegin starts the procedure
// with this state left as the place to come back to; the procedure's EReturn arrives here and
// leads to the next state. Other events get FALSE, meaning not handled here.
BOOL CElemental::CallThenGoOnAtReturn(const CEntityEvent &ee, SLONG slThisState, SLONG slProcedure,
                                      SLONG slNextState) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(slThisState, slProcedure, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(slThisState, slNextState, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// --- leaving the box or the plane as the attack begins ---

BOOL CElemental::InitializeAttack(const CEntityEvent &) {
  if (m_EesCurrentState == ELS_BOX) {
    // Entered with EBegin because CallThenGoOnAtReturn starts the procedure on that event alone;
    // with EInternal the state would sit and wait.
    Jump(StateInitializeAttack, StateInitializeAttack_01, FALSE, EBegin());
  } else {
    Jump(StateInitializeAttack, StateInitializeAttack_07, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CElemental::H0x0142002b_InitializeAttack_01(const CEntityEvent &ee) {
  return CallThenGoOnAtReturn(ee, StateInitializeAttack_01, StateRiseFromBox, StateInitializeAttack_02);
}

BOOL CElemental::H0x01420031_InitializeAttack_07(const CEntityEvent &) {
  // Tested apart from the box. A golem in the Normal state fails both tests and goes straight on
  // to state 04 without any animation.
  if (m_EesCurrentState == ELS_PLANE) {
    Jump(StateInitializeAttack_07, StateInitializeAttack_03, FALSE, EBegin());
  } else {
    Jump(StateInitializeAttack_07, StateInitializeAttack_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CElemental::H0x0142002d_InitializeAttack_03(const CEntityEvent &ee) {
  return CallThenGoOnAtReturn(ee, StateInitializeAttack_03, StateAppearFromPlane, StateInitializeAttack_04);
}

BOOL CElemental::RiseFromBox(const CEntityEvent &) {
  // Set first, since flames and pose go by it; it also keeps the next InitializeAttack from
  // raising the golem again.
  m_EesCurrentState = ELS_NORMAL;
  SetPhysicsFlags(EPF_ENEMY_WALKING);
  ChangeCollisionBoxIndexWhenPossible(0);
  // Played on the second channel, so it does not cut off a voice sound on m_soSound.
  PlaySound(m_soSecond, SOUND_GROW, SoundSingle);
  StartModelAnim(ANIM_WALK_BIG, OnceAnim);
  AddFlares();
  // The wait lasts exactly as long as the animation, so the attack does not begin before the golem
  // is up.
  SetTimerAfter(GetAnimLength(ANIM_WALK_BIG));
  Jump(StateRiseFromBox, StateRiseFromBox_01, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::AppearFromPlane(const CEntityEvent &) {
  m_EesCurrentState = ELS_NORMAL;
  // Main turned the hidden golem into an editor model, which the game does not draw. It must
  // become a real model again before the animation and the flares are of any use.
  SwitchToModel();
  SetPhysicsFlags(EPF_ENEMY_WALKING);
  ChangeCollisionBoxIndexWhenPossible(0);
  PlaySound(m_soSecond, SOUND_GROW, SoundSingle);
  StartModelAnim(ANIM_APPEAR, OnceAnim);
  AddFlares();
  SetTimerAfter(GetAnimLength(ANIM_APPEAR));
  Jump(StateAppearFromPlane, StateAppearFromPlane_01, FALSE, EBegin());
  return TRUE;
}

BOOL CElemental::Main(const CEntityEvent &) {
  // The later code can count on lava from here on: IsLava holds for the pose, the flares and the
  // wounds.
  if (m_EetType != ELT_LAVA) m_EetType = ELT_LAVA;
  InitAsModel();
  // The values common to all sizes come first; the size's own record follows once the model is
  // set.
  SetUpEnemy({.es_ulPhysicsFlags = m_bMovable ? EPF_ENEMY_WALKING : EPF_MOVABLE,
              .es_fDensity = m_fDensity,
              .es_fWoundThreshold = WoundThreshold});
  m_fDamagePerSplit = 1000000.0f;
  m_bHasFired = FALSE;
  // Cleared before the size's record is applied, which sets es_bBoss for the large golem.
  m_bBoss = FALSE;
  m_fBlowUpAmount = BlowUpLimit;
  if (GetModelObject() != nullptr)
    SetComponents(this, *GetModelObject(), MODEL_LAVA, TEXTURE_LAVA, 0, 0, TEXTURE_LAVA_DETAIL);
  ModelChangeNotify();
  const ElementalKind &ek = KindOf(m_EecChar);
  SetUpEnemy(ek.ek_es);
  m_fDamagePerSplit = ek.ek_fDamagePerSplit;

  // An unmovable golem always starts in the Normal state and spawns nothing, whatever the level
  // says. It also needs at least one shot: a fire count of 0 is reported and becomes 1, while the
  // default of 2 stays.
  if (!m_bMovable) {
    m_EesState = ELS_NORMAL;
    m_bSpawnWhenHarmed = FALSE;
    m_bSpawnOnBlowUp = FALSE;
    if (m_iFireCount < 1) {
      ReportLevelData(this, "Fire count", Translate("ETRSFire count must be greater than zero"), "set to 1");
      m_iFireCount = 1;
    }
  }

  m_EesCurrentState = m_EesState;
  // Starts from a bare body; of the three states only Normal puts the flares back on.
  RemoveFlares();
  switch (m_EesCurrentState) {
  case ELS_BOX:
    SetPhysicsFlags(EPF_ELEMENTAL_BOX);
    break;
  case ELS_PLANE:
    SetPhysicsFlags(EPF_MOVABLE);
    // Hides the golem until AppearFromPlane switches it back.
    SwitchToEditorModel();
    break;
  default:
    SetPhysicsFlags(EPF_ENEMY_WALKING);
    AddFlares();
    break;
  }
  // Has to follow the switch above, as the pose is chosen by the current state.
  StandingAnim();
  const FLOAT fStretch = CharacterStretch();
  // Comes after the flares are attached, so body and flares are stretched together.
  if (fStretch > 0.0f) StretchEnemyModel(*this, fStretch);
  // Comes last, because the main loop relies on everything set above.
  EnterMainLoop(*this);
  return TRUE;
}
