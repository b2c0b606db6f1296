/*
 * Runs the model-based grunt and the behaviour it shares with the skeletal one, with the grunt's
 * type choosing health, speeds, laser, size and look. Main dresses the model, applies the set-up
 * values, stretches the body and then hands over to the enemy main loop. When the enemy attacks,
 * Fire picks the burst or the fan, and each attack is a chain of short states that shoot, set a
 * timer and jump to a wait. The shared half reaches the model only through StartGruntAnim,
 * PlaysGruntAnim and DeadBoxIndex, so it needs no knowledge of the model kind.
 */
#include "enemies/Grunt.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"

#include <Engine/Models/ModelObject.h>

VX_PROPERTIES(CGrunt){
    VX_PROPERTY(EPT_ENUM, &GruntType_enum, 0x15701, m_gtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1570A, m_soFire1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1570B, m_soFire2, "", 0, 0),
};
// The class and sound ids come from CGruntCommon, as the skeletal grunt lists them too; the model
// and texture ids are CGrunt's own.
VX_COMPONENTS(CGrunt){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRUNT, "EFNMModelsZT\\Enemies\\Grunt\\Grunt.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GUN_COMMANDER, "EFNMModelsZT\\Enemies\\Grunt\\Gun_Commander.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GUN, "EFNMModelsZT\\Enemies\\Grunt\\Gun.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SOLDIER, "EFNMModelsZT\\Enemies\\Grunt\\Soldier.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COMMANDER, "EFNMModelsZT\\Enemies\\Grunt\\Commander.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GUN_COMMANDER, "EFNMModelsZT\\Enemies\\Grunt\\Gun_Commander.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GUN, "EFNMModelsZT\\Enemies\\Grunt\\Gun.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Death.wav"),
};
VX_STATE_TABLE(CGrunt);
VX_CLASS_RECORD_PLAIN(CGrunt, VX_PROPERTY_COUNT(CGrunt), VX_COMPONENT_COUNT(CGrunt), CEnemyBase_DLLClass,
                      CLASSNAME_GRUNT, "Thumbnails\\Grunt.tbn", CGrunt::ClassId);

VX_ENUM_VALUES(GruntType){{GRT_SOLDIER, "Grunt soldier"}, {GRT_COMMANDER, "Grunt commander"}};
VX_DEFINE_ENUM(GruntType);

// Shot multiplies these by the type's stretch: the soldier's height of 1.36 becomes 1.36 × 1.2 =
// 1.632, the commander's 1.3 becomes 1.3 × 1.4 = 1.82.
const FLOAT3D CGruntCommon::vSoldierMuzzle(0.07f, 1.36f, -0.78f);
const FLOAT3D CGruntCommon::vCommanderMuzzle(0.1f, 1.3f, -0.6f);
// The heights are already stretched: 2.28 is 1.9 × 1.2 and 1.56 is 1.3 × 1.2, while the commander
// has the same 1.9 and 1.3 times 1.4. They are plain numbers, so a change of stretch must be
// carried over here by hand.
EntityInfo CGruntCommon::eiSoldier = {EIBT_FLESH, 200.0f, {0.0f, 2.28f, 0.0f}, {0.0f, 1.56f, 0.0f}};
EntityInfo CGruntCommon::eiCommander = {EIBT_FLESH, 250.0f, {0.0f, 2.66f, 0.0f}, {0.0f, 1.82f, 0.0f}};

namespace {

using C = CGruntCommon;

constexpr FLOAT SoldierStretch = 1.2f;
constexpr FLOAT CommanderStretch = 1.4f;
// The shortest wait before the first shot; both attacks add up to a quarter of a second at random.
constexpr TIME AttackReaction = 0.2f;
constexpr TIME FanSpacing = 0.035f;
constexpr ANGLE FanStep = 10.0f;
constexpr FLOAT DeadDensity = 500.0f;

// What both types share, then each type's values; speeds are base + spread × r, r drawn anew for each.
const EnemySetup _esGrunt = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fDensity = 2000.0f,
    .es_tmMaxHoldBreath = 5.0f,
};

// One row holds what the shared code looks up by type. A new type also needs a branch in Fire, a
// case in GetEntityInfo and a row in the looks table. The laser named here serves only precaching:
// the attack states name theirs themselves, so the two must be changed together.
struct GruntKind {
  GruntType gk_gtType;
  FLOAT gk_fStretch;
  ProjectileType gk_prtLaser;
  EnemySetup gk_es;
};

// clang-format off
const GruntKind _agkKinds[] = {
    {GRT_SOLDIER, SoldierStretch, PRT_GRUNT_PROJECTILE_SOL,
     {.es_fHealth = 40.0f,
      .es_dWalkSpeed = {2.5f, 1.0f}, .es_dWalkRotateSpeed = {500.0f, 10.0f},
      .es_dAttackRunSpeed = {6.5f, 1.0f}, .es_dAttackRotateSpeed = {245.0f, 50.0f},
      .es_dCloseRunSpeed = {6.5f, 1.0f}, .es_dCloseRotateSpeed = {245.0f, 50.0f},
      .es_fAttackDistance = 80.0f, .es_fCloseDistance = 0.0f, .es_fStopDistance = 8.0f,
      .es_fAttackFireTime = 2.0f, .es_fCloseFireTime = 1.0f, .es_fWatchRange = 200.0f,
      .es_fBlowUpLimit = 80.0f, .es_ctDebris = 4, .es_fWoundThreshold = 0.0f, .es_fScore = 500.0f}},
    // The commander leaves the framework's blow-up limit of 0: any kill bursts it where the session allows.
    {GRT_COMMANDER, CommanderStretch, PRT_GRUNT_PROJECTILE_COM,
     {.es_fHealth = 60.0f,
      .es_dWalkSpeed = {2.5f, 1.0f}, .es_dWalkRotateSpeed = {500.0f, 10.0f},
      .es_dAttackRunSpeed = {8.0f, 1.0f}, .es_dAttackRotateSpeed = {245.0f, 50.0f},
      .es_dCloseRunSpeed = {8.0f, 1.0f}, .es_dCloseRotateSpeed = {245.0f, 50.0f},
      .es_fAttackDistance = 90.0f, .es_fCloseDistance = 0.0f, .es_fStopDistance = 15.0f,
      .es_fAttackFireTime = 4.0f, .es_fCloseFireTime = 2.0f, .es_fWatchRange = 200.0f,
      .es_ctDebris = 5, .es_fWoundThreshold = 0.0f, .es_fScore = 800.0f}},
};
// clang-format on

// None for a type outside the enumeration.
const GruntKind *KindOf(GruntType gt) {
  for (const GruntKind &gk : _agkKinds)
    if (gk.gk_gtType == gt) return &gk;
  return nullptr;
}

} // namespace

// --- what both grunts share ---

CGruntCommon::CGruntCommon() = default;
CGruntCommon::~CGruntCommon() = default;

// Both the model's stretch and the muzzle offsets take their factor from here, which keeps the
// lasers leaving at the gun whatever the type.
FLOAT CGruntCommon::GetTypeStretch() const {
  const GruntKind *pgk = KindOf(GetGruntType());
  return pgk != nullptr ? pgk->gk_fStretch : 1.0f;
}

void CGruntCommon::SetUpGrunt() {
  // The shared values go in first and the type's row second. A stray type gets the shared physics,
  // density and breath, but no health, speeds or distances from here.
  SetUpEnemy(_esGrunt);
  if (const GruntKind *pgk = KindOf(GetGruntType())) SetUpEnemy(pgk->gk_es);
}

void CGruntCommon::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  // Only the laser this grunt will shoot is loaded ahead; a stray type shoots none and so loads
  // none.
  if (const GruntKind *pgk = KindOf(GetGruntType())) pdec->PrecacheClass(CLASS_PROJECTILE, pgk->gk_prtLaser);
  pdec->PrecacheSounds({SOUND_IDLE, SOUND_SIGHT, SOUND_WOUND, SOUND_FIRE, SOUND_DEATH});
}

void *CGruntCommon::GetEntityInfo() {
  // Gives the address of a static record that all grunts of the type share, so a write through it
  // would change every one of them.
  switch (GetGruntType()) {
  case GRT_SOLDIER:
    return &eiSoldier;
  case GRT_COMMANDER:
    return &eiCommander;
  default:
    return nullptr;
  }
}

CTString CGruntCommon::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRSA Grunt sent %s into the halls of Valhalla", strPlayerName);
}

const CTFileName &CGruntCommon::GetComputerMessageName() const {
  // Built once, on the first call, and kept, because the method returns a reference that must
  // outlive it. A stray type gets the soldier's message.
  static const CTFileName fnmSoldier = EnemyMessageFile(EMF_DATA_ZT, "GruntSoldier");
  static const CTFileName fnmCommander = EnemyMessageFile(EMF_DATA_ZT, "GruntCommander");
  return GetGruntType() == GRT_COMMANDER ? fnmCommander : fnmSoldier;
}

// The grunt has no walking or turning animation, so the running one stands in for both.
void CGruntCommon::WalkingAnim() {
  RunningAnim();
}

void CGruntCommon::RotatingAnim() {
  RunningAnim();
}

void CGruntCommon::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CGruntCommon::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CGruntCommon::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CGruntCommon::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

// The lasers are heard further than the voice.
void CGruntCommon::EnemyPostInit() {
  // Full volume within 50 metres, fading to silence at 160.
  for (CSoundObject *pso : {&m_soFire1, &m_soFire2})
    pso->Set3DParameters(160.0f, 50.0f, 1.0f, 1.0f);
}

void CGruntCommon::StandingAnim() {
  StartGruntAnim(GA_STAND);
}

void CGruntCommon::RunningAnim() {
  StartGruntAnim(GA_RUN);
}

INDEX CGruntCommon::AnimForDamage(FLOAT) {
  return StartGruntAnim(GA_WOUND);
}

INDEX CGruntCommon::AnimForDeath() {
  // The % is a dot product, positive when the summed damage pushes the way the grunt faces. A hit
  // from behind, say a push of (0, 0, -3) on a heading of (0, 0, -1), gives 3 and a forward fall.
  // A push exactly from the side, or none at all, gives 0 and falls forward too.
  return StartGruntAnim(m_vDamageSum % GetHeadingDirection(0.0f) >= 0.0f ? GA_DEATH_FORWARD
                                                                         : GA_DEATH_BACKWARD);
}

// The backward fall is asked first: on a skeleton both may play, and then its dust comes.
FLOAT CGruntCommon::WaitForDust(FLOAT3D &vStretch) {
  // The stretch is filled in before the tests, so it is set even when neither death plays and the
  // result is -1.
  vStretch = FLOAT3D(1.0f, 1.0f, 2.0f);
  if (PlaysGruntAnim(GA_DEATH_BACKWARD)) return 0.5f;
  if (PlaysGruntAnim(GA_DEATH_FORWARD)) return 1.0f;
  return -1.0f;
}

void CGruntCommon::DeathNotify() {
  // The box index comes from the model kind, since the two number their boxes differently. The
  // density drops from 2000 to a quarter of that, which makes the body more buoyant in liquid.
  ChangeCollisionBoxIndexWhenPossible(DeadBoxIndex());
  en_fDensity = DeadDensity;
}

void CGruntCommon::Shot(ProjectileType prt, const FLOAT3D &vMuzzle, ANGLE aHeading, CSoundObject &so,
                        TIME tmAfter, SLONG slThisState, SLONG slNextState) {
  // The steps of one shot in either attack. The timer is set before the jump because the state
  // jumped to is a timer wait, which then leads to the next shot or the end. The heading is
  // relative to the grunt, with 0 straight ahead.
  StartGruntAnim(GA_FIRE);
  ShootProjectile(prt, vMuzzle * GetTypeStretch(), ANGLE3D(aHeading, 0.0f, 0.0f));
  PlaySound(so, SOUND_FIRE, SoundSingle);
  SetTimerAfter(tmAfter);
  Jump(slThisState, slNextState, FALSE, EBegin());
}

// --- Fire: the attack of the type; a stray type attacks with nothing ---

BOOL CGruntCommon::Fire(const CEntityEvent &) {
  // The soldier goes to the block that calls its attack; EBegin starts such a wait block. Any
  // other type is passed on to Fire_08 for the next test. Both attacks come back through Fire_06
  // and Fire_07, which returns to the caller.
  if (GetGruntType() == GRT_SOLDIER) {
    Jump(StateFire, StateFire_01, FALSE, EBegin());
  } else {
    Jump(StateFire, StateFire_08, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CGruntCommon::H0x01570008_Fire_08(const CEntityEvent &) {
  if (GetGruntType() == GRT_COMMANDER) {
    Jump(StateFire_08, StateFire_03, FALSE, EBegin());
  } else {
    // A stray type skips both calls: Fire_05 leads on through Fire_06 to the return, so the attack
    // ends without a shot.
    Jump(StateFire_08, StateFire_05, FALSE, EInternal());
  }
  return TRUE;
}

// --- the soldier's burst ---

BOOL CGruntCommon::SoldierAttack(const CEntityEvent &) {
  StandingAnimFight();
  // Waits between 0.2 and 0.45 seconds, drawn anew for each attack, so that a group of grunts does
  // not fire in step.
  SetTimerAfter(FRnd() * 0.25f + AttackReaction);
  Jump(StateSoldierAttack, StateSoldierAttack_01, FALSE, EBegin());
  return TRUE;
}

BOOL CGruntCommon::H0x0157000b_SoldierAttack_02(const CEntityEvent &) {
  // The second laser follows 0.15 to 0.25 seconds later.
  Shot(PRT_GRUNT_PROJECTILE_SOL, vSoldierMuzzle, 0.0f, m_soFire1, FRnd() * 0.1f + 0.15f,
       StateSoldierAttack_02, StateSoldierAttack_03);
  return TRUE;
}

BOOL CGruntCommon::H0x0157000d_SoldierAttack_04(const CEntityEvent &) {
  // Uses the other channel, so the first laser's sound is not cut off. The pause of up to a third
  // of a second comes before the attack returns.
  Shot(PRT_GRUNT_PROJECTILE_SOL, vSoldierMuzzle, 0.0f, m_soFire2, FRnd() * 0.333f, StateSoldierAttack_04,
       StateSoldierAttack_05);
  return TRUE;
}

// --- the commander's fan: from the left, 10 degrees apart; the last two sound on the same channel ---

BOOL CGruntCommon::CommanderAttack(const CEntityEvent &) {
  StandingAnimFight();
  SetTimerAfter(FRnd() * 0.25f + AttackReaction);
  Jump(StateCommanderAttack, StateCommanderAttack_01, FALSE, EBegin());
  return TRUE;
}

// The five shots leave at headings -20, -10, 0, 10 and 20 degrees. With 0.035 seconds between them
// the whole fan is out in 4 × 0.035 = 0.14 seconds.
BOOL CGruntCommon::H0x01570012_CommanderAttack_02(const CEntityEvent &) {
  Shot(PRT_GRUNT_PROJECTILE_COM, vCommanderMuzzle, -2.0f * FanStep, m_soFire1, FanSpacing,
       StateCommanderAttack_02, StateCommanderAttack_03);
  return TRUE;
}
BOOL CGruntCommon::H0x01570014_CommanderAttack_04(const CEntityEvent &) {
  Shot(PRT_GRUNT_PROJECTILE_COM, vCommanderMuzzle, -FanStep, m_soFire2, FanSpacing, StateCommanderAttack_04,
       StateCommanderAttack_05);
  return TRUE;
}
BOOL CGruntCommon::H0x01570016_CommanderAttack_06(const CEntityEvent &) {
  Shot(PRT_GRUNT_PROJECTILE_COM, vCommanderMuzzle, 0.0f, m_soFire1, FanSpacing, StateCommanderAttack_06,
       StateCommanderAttack_07);
  return TRUE;
}
BOOL CGruntCommon::H0x01570018_CommanderAttack_08(const CEntityEvent &) {
  Shot(PRT_GRUNT_PROJECTILE_COM, vCommanderMuzzle, FanStep, m_soFire2, FanSpacing, StateCommanderAttack_08,
       StateCommanderAttack_09);
  return TRUE;
}
// The last shot waits up to half a second instead of the fan's spacing, as what follows is the end
// of the attack.
BOOL CGruntCommon::H0x0157001a_CommanderAttack_10(const CEntityEvent &) {
  Shot(PRT_GRUNT_PROJECTILE_COM, vCommanderMuzzle, 2.0f * FanStep, m_soFire2, FRnd() * 0.5f,
       StateCommanderAttack_10, StateCommanderAttack_11);
  return TRUE;
}

// --- the grunt on its model ---

namespace {

// The framework may ask for the same loop again and again; without the no-restart flag each
// request would throw it back to its first frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// By GruntAnim.
const INDEX _aiAnims[] = {CGrunt::ANIM_STAND, CGrunt::ANIM_RUN,           CGrunt::ANIM_WOUND,
                          CGrunt::ANIM_FIRE,  CGrunt::ANIM_DEATH_FORWARD, CGrunt::ANIM_DEATH_BACKWARD};

// What only the model-based grunt needs by type: its texture, its gun and the attachment position
// the gun hangs on, which differs between the two.
struct GruntLook {
  GruntType gl_gtType;
  ULONG gl_idTexture;
  INDEX gl_iGunPosition;
  ULONG gl_idGun;
  ULONG gl_idGunTexture;
};
const GruntLook _aglLooks[] = {
    {GRT_SOLDIER, CGrunt::TEXTURE_SOLDIER, 1, CGrunt::MODEL_GUN, CGrunt::TEXTURE_GUN},
    {GRT_COMMANDER, CGrunt::TEXTURE_COMMANDER, 0, CGrunt::MODEL_GUN_COMMANDER, CGrunt::TEXTURE_GUN_COMMANDER},
};

} // namespace

CGrunt::CGrunt() = default;
CGrunt::~CGrunt() = default;

void CGrunt::SetDefaultProperties() {
  m_gtType = GRT_SOLDIER;
  VX_OWN_SOUND_OBJECTS(CGrunt);
  CEnemyBase::SetDefaultProperties();
}

INDEX CGrunt::StartGruntAnim(GruntAnim ga) {
  const INDEX iAnim = _aiAnims[ga];
  // Standing and running loop. The others play once and start over when asked for again, so each
  // shot begins the firing animation anew.
  StartModelAnim(iAnim, ga == GA_STAND || ga == GA_RUN ? LoopAnim : OnceAnim);
  return iAnim;
}

BOOL CGrunt::PlaysGruntAnim(GruntAnim ga) {
  return GetModelObject() != nullptr && GetModelObject()->GetAnim() == _aiAnims[ga];
}

BOOL CGrunt::Main(const CEntityEvent &) {
  InitAsModel();
  SetModel(MODEL_GRUNT);
  // A stray type matches no row and stays without texture and gun.
  for (const GruntLook &gl : _aglLooks) {
    if (gl.gl_gtType != m_gtType) continue;
    SetModelMainTexture(gl.gl_idTexture);
    AddEnemyAttachment(*this, gl.gl_iGunPosition, gl.gl_idGun, gl.gl_idGunTexture);
  }
  SetUpGrunt();
  // Stretching comes before ModelChangeNotify, so that the engine takes up the final size.
  if (KindOf(m_gtType) != nullptr) StretchEnemyModel(*this, GetTypeStretch());
  ModelChangeNotify();
  StandingAnim();
  EnterMainLoop(*this);
  return TRUE;
}
