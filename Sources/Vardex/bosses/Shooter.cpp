/*
 * Fires wooden darts, fireballs, iron balls or bursts of flame from a placed model, one shot per
 * trigger or repeatedly between an activation and a deactivation. Main corrects the level's
 * settings first; after that the event state calls the firing states, which play the launch sound
 * and animations, create the projectile and return. Flame takes its own path, a timed series of
 * flames linked into a chain through m_penLastFlame. The event state writes m_bFiring and the
 * firing loop reads it, so stopping is a request that the loop honours at its next test. Damage is
 * handled beside all this and also throws a spray.
 */
#include "bosses/Shooter.h"

#include "common/ClassNames.h"
#include "common/LevelReports.h"
#include "presentation/ModelDestruction.h"
#include "presentation/SoundHolder.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/CannonBall.h"
#include "projectiles/Projectile.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

// The engine matches a property in a saved world by its type and id, so an entry can move within
// the table, but changing its id loses the value saved for it.
VX_PROPERTIES(CShooter){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15902, m_fShootingPeriod, "Shooting Period", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &FireType_enum, 0x15905, m_fitType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15907, m_fHealth, "Health", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15908, m_fCannonBallSize, "Cannon/fire ball size", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15909, m_fCannonBallPower, "Cannon/fire ball power", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x1590A, m_iModelPreFireAnimation, "Model pre-fire animation", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x1590B, m_iTexturePreFireAnimation, "Texture pre-fire animation", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x1590C, m_iModelPostFireAnimation, "Model post-fire animation", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x1590D, m_iTexturePostFireAnimation, "Texture post-fire animation",
                0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1590E, m_tmFlameBurstDuration, "Flame burst duration", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1590F, m_fRandomBeginWait, "Random begin wait time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15914, m_penSoundLaunch, "Sound launch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15915, m_soLaunch, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1591E, m_penLastFlame, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15932, m_bFiring, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15933, m_bIndestructible, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1593C, m_tmFlameStart, "", 0, 0),
};
VX_COMPONENTS(CShooter){
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_CANNON_BALL, "EFNMClasses\\CannonBall.ecl"),
};
VX_STATE_TABLE(CShooter);
VX_CLASS_RECORD_PLAIN(CShooter, VX_PROPERTY_COUNT(CShooter), VX_COMPONENT_COUNT(CShooter),
                      CModelHolder2_DLLClass, CLASSNAME_SHOOTER, "Thumbnails\\Shooter.tbn",
                      CShooter::ClassId);

VX_ENUM_VALUES(FireType){{FIT_WOODEN_DART, "Wooden dart"},
                         {FIT_FIRE, "Fire"},
                         {FIT_NONE, "-none-"},
                         {FIT_IRONBALL, "Ironball"},
                         {FIT_FIREBALL, "Fireball"}};
VX_DEFINE_ENUM(FireType);

namespace {

constexpr ULONG OnceAnim = 0;
// Hits closer together than this many ticks spray once.
constexpr INDEX SprayTicks = 8;
constexpr FLOAT StrongHit = 50.0f;
constexpr FLOAT MediumHit = 25.0f;
// A flame is launched after each such wait, so the default burst of one second gives about twenty
// flames.
constexpr TIME FlameSpacing = 0.05f;
// The flames start a little ahead of the shooter.
constexpr FLOAT FlameAhead = 0.1f;
// The random first wait of continuous firing is never shorter.
constexpr TIME ShortestBeginWait = 0.05f;
// An iron ball flies faster than its power by this much.
constexpr FLOAT BallSpeedAbovePower = 10.0f;

} // namespace

CShooter::CShooter() = default;
CShooter::~CShooter() = default;

void CShooter::SetDefaultProperties() {
  m_fShootingPeriod = 1.0f;
  m_fitType = FIT_WOODEN_DART;
  // Zero health is not a dead shooter: Main turns it into an indestructible one, which makes that
  // the default.
  m_fHealth = 0.0f;
  m_fCannonBallSize = 1.0f;
  m_fCannonBallPower = 10.0f;
  m_iModelPreFireAnimation = 0;
  m_iTexturePreFireAnimation = 0;
  m_iModelPostFireAnimation = 0;
  m_iTexturePostFireAnimation = 0;
  m_tmFlameBurstDuration = 1.0f;
  m_fRandomBeginWait = 0.0f;
  m_penSoundLaunch = nullptr;
  VX_OWN_SOUND_OBJECTS(CShooter);
  m_penLastFlame = nullptr;
  m_bFiring = FALSE;
  m_bIndestructible = FALSE;
  m_tmFlameStart = 0.0f;
  CModelHolder2::SetDefaultProperties();
}

// The flame's type is left to the first burst.
void CShooter::Precache() {
  CModelHolder2::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_SHOOTER_WOODEN_DART);
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_SHOOTER_FIREBALL);
  pdec->PrecacheClass(CLASS_CANNON_BALL);
}

const CTString &CShooter::GetName() const {
  return m_strName;
}

BOOL CShooter::IsTargetable() const {
  return TRUE;
}

// Tells the editor which animation list a property chooses from, recognising the property by its
// offset in the class. The model animations come from the model's data and the texture animations
// from the data of the texture on it; without a model both give null. A new animation property of
// this class needs its offset added here, or it falls through to the parent.
CAnimData *CShooter::GetAnimData(SLONG slPropertyOffset) {
  CModelObject *pmo = GetModelObject();
  if (slPropertyOffset == (SLONG)offsetof(CShooter, m_iModelPreFireAnimation) ||
      slPropertyOffset == (SLONG)offsetof(CShooter, m_iModelPostFireAnimation)) {
    return pmo != nullptr ? pmo->GetData() : nullptr;
  }
  if (slPropertyOffset == (SLONG)offsetof(CShooter, m_iTexturePreFireAnimation) ||
      slPropertyOffset == (SLONG)offsetof(CShooter, m_iTexturePostFireAnimation)) {
    return pmo != nullptr ? pmo->mo_toTexture.GetData() : nullptr;
  }
  return CModelHolder2::GetAnimData(slPropertyOffset);
}

// Goes straight to CEntity, stepping over whatever CModelHolder2 would draw here.
void CShooter::RenderParticles() {
  CEntity::RenderParticles();
}

void CShooter::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                             const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // An inflictor that is itself a shooter does no damage, so shooters set close together do not
  // wear each other down.
  if (m_bIndestructible || IsOfClass(penInflictor, CLASSNAME_SHOOTER)) return;
  const TIME tmNow = _pTimer->CurrentTick();
  CModelDestruction *pmd = GetDestruction();
  // At the engine's tick of 0.05 seconds this is 0.4 seconds between sprays. The small allowance
  // keeps a hit on exactly the eighth tick from being refused through float rounding. The limit
  // concerns the spray alone: hits in between still do their damage.
  if (pmd != nullptr && tmNow - m_tmSpraySpawned >= CTimer::TickQuantum * SprayTicks - 0.001f) {
    // The hit mirrored off the shooter's upright axis and sent down along it.
    const FLOAT3D vDown = -GetRotationMatrix().GetColumn(2);
    FLOAT3D vSide = vHitPoint - GetPlacement().pl_PositionVector;
    // Taking away the part along the axis leaves the direction from the axis out to the hit point.
    vSide -= vDown * (vSide % vDown);
    // A hit on the axis itself leaves almost no length, and normalizing it would divide by nearly
    // zero.
    if (vSide.Length() > 1e-4f) vSide.Normalize();
    vSide(1) /= 5.0f;
    CEntity *penSpray = CreateEntity(CPlacement3D(vHitPoint, ANGLE3D(0, 0, 0)), CLASS_BLOOD_SPRAY);
    m_penSpray = penSpray;
    if (penSpray != nullptr) {
      penSpray->SetParent(this);
      ESpawnSpray eSpawn;
      eSpawn.sptType = pmd->m_sptType;
      // Both limits are exclusive: damage of 60 gives power 3, exactly 50 gives 2, and exactly 25
      // gives 1.
      eSpawn.fDamagePower = fDamageAmmount > StrongHit ? 3.0f : fDamageAmmount > MediumHit ? 2.0f : 1.0f;
      eSpawn.fSizeMultiplier = 1.0f;
      // For an upright shooter hit at its +Z side by a shot flying along (0, 0, -1), vSide is (0,
      // 0, 1) and vDown is (0, -1, 0). The reflection gives (0, 0, 1) and the last term adds half
      // a unit upward, so the result is (0, 0.5, 1).
      eSpawn.vDirection = vDirection - vSide * (2.0f * (vDirection % vSide)) - vDown * 0.5f;
      eSpawn.penOwner = this;
      eSpawn.colCentralColor = 0xFFFFFFFFUL;
      penSpray->Initialize(eSpawn);
    }
    // The time is noted even when no spray could be created, so the next attempt waits out the
    // full interval too.
    m_tmSpraySpawned = tmNow;
  }
  CLiveEntity::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

// Gives null both when no holder is set and when the entity set is of another class; Main tells
// the two apart by looking at the pointer as well.
CSoundHolder *CShooter::GetLaunchSoundHolder() const {
  return VX_AS(CSoundHolder, m_penSoundLaunch);
}

void CShooter::PlayLaunchSound() {
  const CSoundHolder *penHolder = GetLaunchSoundHolder();
  if (penHolder == nullptr) return;
  // Range and volume are read from the holder at each launch, so a change made to the holder is
  // heard from the next shot on.
  m_soLaunch.Set3DParameters(penHolder->m_rFallOff, penHolder->m_rHotSpot, penHolder->m_fVolume, 1.0f);
  PlaySound(m_soLaunch, penHolder->m_fnSound, penHolder->m_iPlayType);
}

// Launches the single projectiles. Flame does not come through here, because FireOnce has already
// sent it to the burst, and the type without a projectile ends in the default case: its sound and
// animations play, but nothing is launched.
void CShooter::Shoot() {
  switch (m_fitType) {
  case FIT_WOODEN_DART:
  case FIT_FIREBALL:
    if (CEntity *pen = CreateEntity(GetPlacement(), CLASS_PROJECTILE)) {
      ELaunchProjectile eLaunch;
      eLaunch.penLauncher = this;
      eLaunch.prtType = m_fitType == FIT_WOODEN_DART ? PRT_SHOOTER_WOODEN_DART : PRT_SHOOTER_FIREBALL;
      pen->Initialize(eLaunch);
    }
    break;
  case FIT_IRONBALL:
    if (CEntity *pen = CreateEntity(GetPlacement(), CLASS_CANNON_BALL)) {
      ELaunchCannonBall eLaunch;
      eLaunch.penLauncher = this;
      eLaunch.cbtType = IronBall;
      // With the power held between 0 and 100 by Main, the speed runs from 10 to 110, so a ball of
      // no power still leaves the shooter.
      eLaunch.fLaunchSpeed = m_fCannonBallPower + BallSpeedAbovePower;
      eLaunch.fSize = m_fCannonBallSize;
      pen->Initialize(eLaunch);
    }
    break;
  default:
    break;
  }
}

// Each flame links to the one after it and the newest to the shooter, so the jet runs from the shooter
// through every flame; a flame being removed is left out of the chain.
void CShooter::LaunchFlame() {
  FLOAT3D vFacing;
  AnglesToDirectionVector(GetPlacement().pl_OrientationAngle, vFacing);
  CPlacement3D plFlame = GetPlacement();
  plFlame.pl_PositionVector += vFacing * FlameAhead;
  CEntity *penFlame = CreateEntity(plFlame, CLASS_PROJECTILE);
  // When creation fails, m_penLastFlame stays as it was, so the next flame joins the chain where
  // this one would have.
  if (penFlame == nullptr) return;
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = this;
  eLaunch.prtType = PRT_SHOOTER_FLAME;
  penFlame->Initialize(eLaunch);
  // The first flame of a burst finds null here, since FlameBurst clears the pointer, and so has no
  // earlier flame to link.
  if (CProjectile *penLast = VX_AS(CProjectile, m_penLastFlame)) {
    if (!(penLast->GetFlags() & ENF_DELETED)) penLast->m_penChainLink = penFlame;
  }
  if (CProjectile *penNew = VX_AS(CProjectile, penFlame)) penNew->m_penChainLink = this;
  m_penLastFlame = penFlame;
}

// --- start ---

BOOL CShooter::Main(const CEntityEvent &) {
  InitModelHolder();
  if (m_fHealth > 0.0f) {
    SetHealth(m_fHealth);
  } else {
    SetHealth(IndestructibleHealth);
    m_bIndestructible = TRUE;
  }
  // The level may hold any number here; a size of 0 becomes 0.1 and a power of 500 becomes 100
  // before the first shot uses them.
  m_fCannonBallSize = Clamp(m_fCannonBallSize, 0.1f, 10.0f);
  m_fCannonBallPower = Clamp(m_fCannonBallPower, 0.0f, 100.0f);
  // A pointer that is set but yields no holder is of the wrong class. It is reported and cleared
  // once here, and the shooter then fires silently. The destruction below is treated the same way.
  if (m_penSoundLaunch != nullptr && GetLaunchSoundHolder() == nullptr) {
    WarningMessage("Entity '%s' is not of class SoundHolder!", m_penSoundLaunch->GetName().c_str());
    m_penSoundLaunch = nullptr;
  }
  if (m_penDestruction != nullptr && GetDestruction() == nullptr) {
    WarningMessage("Entity '%s' is not of class ModelDestruction!", m_penDestruction->GetName().c_str());
    m_penDestruction = nullptr;
  }
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// --- one shot ---

BOOL CShooter::FireOnce(const CEntityEvent &) {
  // A jump, not a call: the burst takes the place of this state, so its return goes directly to
  // whoever called FireOnce.
  if (m_fitType == FIT_FIRE) {
    Jump(StateFireOnce, StateFlameBurst, TRUE, EVoid());
    return TRUE;
  }
  PlayLaunchSound();
  CModelObject *pmo = GetModelObject();
  TIME tmPreFire = 0.0f;
  if (pmo != nullptr) {
    pmo->PlayAnim(m_iModelPreFireAnimation, OnceAnim);
    pmo->mo_toTexture.PlayAnim(m_iTexturePreFireAnimation, OnceAnim);
    // The wait before the shot follows the model's animation alone; a longer texture animation
    // does not delay it. Without a model the wait is zero.
    tmPreFire = pmo->GetAnimLength(m_iModelPreFireAnimation);
  }
  SetTimerAfter(tmPreFire);
  Jump(StateFireOnce, StateFireOnce_01, FALSE, EBegin());
  return TRUE;
}

BOOL CShooter::H0x01590002_FireOnce_02(const CEntityEvent &) {
  // The projectile leaves only now, after the pre-fire wait, and the post-fire animation then
  // holds up the end of the shot in the same way.
  Shoot();
  CModelObject *pmo = GetModelObject();
  TIME tmPostFire = 0.0f;
  if (pmo != nullptr) {
    pmo->PlayAnim(m_iModelPostFireAnimation, OnceAnim);
    pmo->mo_toTexture.PlayAnim(m_iTexturePostFireAnimation, OnceAnim);
    tmPostFire = pmo->GetAnimLength(m_iModelPostFireAnimation);
  }
  SetTimerAfter(tmPostFire);
  Jump(StateFireOnce_02, StateFireOnce_03, FALSE, EBegin());
  return TRUE;
}

// --- continuous firing: the flag is tested only before each shot ---

BOOL CShooter::FireLoop(const CEntityEvent &) {
  if (m_fRandomBeginWait > 0.0f) {
    // A begin wait of 2 gives a first delay between 0.05 and 2.05 seconds, so shooters activated
    // together need not fire in step.
    SetTimerAfter(FRnd() * m_fRandomBeginWait + ShortestBeginWait);
    Jump(StateFireLoop, StateFireLoop_01, FALSE, EBegin());
  } else {
    Jump(StateFireLoop, StateFireLoop_03, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CShooter::H0x0159000a_FireLoop_05(const CEntityEvent &) {
  SetTimerAfter(m_fShootingPeriod);
  Jump(StateFireLoop_05, StateFireLoop_06, FALSE, EBegin());
  return TRUE;
}

BOOL CShooter::H0x0159000d_FireLoop_08(const CEntityEvent &) {
  // The flag is read anew for each round, so a deactivation does not cut off the period already
  // running.
  if (m_bFiring) {
    Jump(StateFireLoop_08, StateFireLoop_04, FALSE, EBegin());
  } else {
    Jump(StateFireLoop_08, StateFireLoop_09, FALSE, EInternal());
  }
  return TRUE;
}

// --- the flame burst ---

BOOL CShooter::FlameBurst(const CEntityEvent &) {
  PlayLaunchSound();
  // Forgetting the last flame keeps a new burst from being chained to flames of the previous one
  // that are still flying.
  m_penLastFlame = nullptr;
  m_tmFlameStart = _pTimer->CurrentTick();
  // The burst begins at the time test and not at a launch, so a duration of zero produces no flame
  // at all.
  Jump(StateFlameBurst, StateFlameBurst_03, FALSE, EInternal());
  return TRUE;
}

BOOL CShooter::H0x01590011_FlameBurst_02(const CEntityEvent &) {
  LaunchFlame();
  Jump(StateFlameBurst_02, StateFlameBurst_03, FALSE, EInternal());
  return TRUE;
}

BOOL CShooter::H0x01590012_FlameBurst_03(const CEntityEvent &) {
  // The wait belongs to this test, and the launch comes back here at once, so the spacing is
  // applied once per flame.
  if (_pTimer->CurrentTick() < m_tmFlameStart + m_tmFlameBurstDuration) {
    SetTimerAfter(FlameSpacing);
    Jump(StateFlameBurst_03, StateFlameBurst_01, FALSE, EBegin());
  } else {
    Jump(StateFlameBurst_03, StateFlameBurst_04, FALSE, EInternal());
  }
  return TRUE;
}

// The newest flame lets go of the shooter: the jet ends at it.
BOOL CShooter::H0x01590013_FlameBurst_04(const CEntityEvent &) {
  // The pointer is null when the burst launched nothing, and there is then no link to cut.
  if (CProjectile *penLast = VX_AS(CProjectile, m_penLastFlame)) penLast->m_penChainLink = nullptr;
  Return(StateFlameBurst_04, EEnd());
  return TRUE;
}

// --- the shooter's events ---

BOOL CShooter::ShooterMainLoop(const CEntityEvent &) {
  Jump(StateShooterMainLoop, StateShooterMainLoop_01, FALSE, EBegin());
  return TRUE;
}

// Reached from inside a shot or a loop as well, so a deactivation ends continuous firing after the current
// shot and period, and a trigger while firing continuously is ignored.
BOOL CShooter::H0x01590015_ShooterMainLoop_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EActivate:
    // The flag must be up before the loop starts, since the loop tests it to decide whether to go
    // on.
    m_bFiring = TRUE;
    Call(StateShooterMainLoop_01, StateFireLoop, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EDeactivate:
    m_bFiring = FALSE;
    return TRUE;
  case EVENTCODE_ETrigger:
    // Calling from this state drops the states running above it, so without the test a trigger
    // would replace continuous firing with a single shot.
    if (!m_bFiring) Call(StateShooterMainLoop_01, StateFireOnce, TRUE, EVoid());
    return TRUE;
  // A finished shot or loop reports back with this event; taking it keeps the shooter waiting here
  // for the next one.
  case EVENTCODE_EReturn:
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EDeath:
    if (GetDestruction() != nullptr) {
      // A jump leaves the event state for good, so a dying shooter takes no further triggers here.
      Jump(StateShooterMainLoop_01, CModelHolder2::StateDie, TRUE, EVoid());
    } else {
      Destroy();
    }
    return TRUE;
  default:
    // Events not named above are reported as unhandled.
    return FALSE;
  }
}
