// The final boss's attacks: the volley chosen by its attack power (lasers, rockets, lava bombs, the
// electricity beam, the fire breath), the weapons turned onto the target and back, the close hit, and the run
// speeds that grow with the distance to the target.
#include "bosses/Devil.h"

#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "projectiles/Projectile.h"
#include "world_fx/Effector.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

namespace {

constexpr TIME Tick = CTimer::TickQuantum;
// The weapon geometry is in model units; the model is stretched this much.
constexpr FLOAT ModelUnit = 50.0f;

// Each weapon attachment's pivot in the boss's frame, and its muzzle in the attachment's own frame.
struct WeaponGeometry {
  // Both vectors are in model units and must be multiplied by ModelUnit before use: a pivot height
  // of 1.138410 stands for about 56.9 units above the boss's origin.
  FLOAT3D wg_vPivot;
  FLOAT3D wg_vMuzzle;
};
// The row order is the attachment order: m_iWeaponAttachment picks the row here and the attachment
// model in WeaponModel, so the two have to be changed together.
const WeaponGeometry WeaponGeometries[] = {
    {FLOAT3D(0.636260f, 1.138410f, -0.033062f), FLOAT3D(0.017257f, -0.123152f, -0.232228f)},
    {FLOAT3D(-0.703544f, 1.125820f, -0.329834f), FLOAT3D(0.035902f, -0.000491f, -0.394403f)},
    {FLOAT3D(-0.764868f, 1.279920f, -0.311084f), FLOAT3D(-0.004236f, -0.021678f, -0.506613f)},
    {FLOAT3D(0.654788f, 1.303180f, -0.259358f), FLOAT3D(0.000047f, 0.048339f, -0.475134f)},
};

// What the attack power makes of each attack: the volley size, the base's pause between attacks and the
// stretch of the pauses between shots. Player hunt roars instead; a power without a row attacks with nothing.
struct AttackPowerRow {
  DevilAttackPower apr_dap;
  // The laser multiplies this by LaserShotsPerVolley, so 2 means two rockets, bombs or bursts but
  // twenty laser shots.
  INDEX apr_ctVolley;
  TIME apr_tmFireTime;
  // A smaller factor means faster fire. Between rockets, for example, 0.5 + 0.3 * 1.0 gives 0.8 s
  // at low power and 0.5 + 0.3 * 0.1 gives 0.53 s at full power.
  FLOAT apr_fPauseStretcher;
};
// Fire also starts from this row, and AttackPowerOf falls back to it, so a way out that sets
// nothing else leaves a zero volley and a 10 s pause.
constexpr AttackPowerRow NoAttack = {DAP_NOT_ATTACKING, 0, 10.0f, 1.0f};
constexpr AttackPowerRow AttackPowers[] = {
    {DAP_LOW_POWER_ATTACK, 2, 5.0f, 1.0f},
    {DAP_MEDIUM_POWER_ATTACK, 3, 0.1f, 0.5f},
    {DAP_FULL_POWER_ATTACK, 4, 0.1f, 0.1f},
    NoAttack,
};
// At medium power the boss skips an attack to walk, at most once in this span and for half of it.
constexpr TIME WalkPauseSpan = 12.0f;
constexpr TIME WalkPause = WalkPauseSpan / 2.0f;
// While hunting the player it roars at most once in this span, and the base waits a while after each roar.
constexpr TIME RoarSpan = 10.0f;
constexpr TIME RoarFireTime = 7.5f;
constexpr TIME RoarFireTimeRandom = 5.0f;
// The attacks by draw; without the upper weapons only the first three come.
constexpr ULONG AttackDraws = 5;
// This counts the leading entries of the attack array in Fire. The three there use the lower
// weapons or the mouth; the two after them raise the upper weapons.
constexpr ULONG LowerWeaponsDraws = 3;

// The waits before each laser or rocket shot: the lock-on; a target beyond the cone ends it at once.
constexpr TIME LockOnStep = 0.05f;
constexpr ANGLE VolleyConeAngle = 30.0f;
// Written as the lock's start time, this lies so far in the past that the lock-on time counts as
// elapsed at the next check.
constexpr TIME LockOnBroken = -10000.0f;
// A count that ends any volley.
constexpr INDEX VolleyEnded = 10000;
// The raise animations are cut this much before their end, as the hold takes over smoothly.
constexpr TIME RaiseCut = 0.1f;
constexpr TIME RestTime = 0.25f;

// The laser: ten shots a volley step, each every other one leading the target by its whole velocity.
constexpr INDEX LaserShotsPerVolley = 10;
constexpr TIME LaserAdjustTime = 0.25f;
constexpr TIME LaserPause = 0.1f;
constexpr FLOAT LaserSpeed = 100.0f;
constexpr FLOAT LaserSmallLead = 0.25f;
// The rocket launcher.
constexpr TIME RocketAdjustTime = 0.5f;
constexpr TIME RocketPause = 0.5f;
constexpr TIME RocketPauseStretched = 0.3f;
constexpr FLOAT RocketSpeed = 60.0f;
// The lava gun: aimed anew before each bomb, its pitch by the distance, a bomb every shot period.
constexpr TIME LavaAdjustTime = 0.5f;
constexpr TIME ShotAdjustTime = 0.45f;
constexpr TIME ShotPeriod = 0.8f;
constexpr FLOAT LavaPitchFar = 20.0f;
// At LavaFarDistance or beyond the pitch is 20, halfway at 125 units it is 20 - 0.5 * 50 = -5, and
// at distance zero it is -30.
constexpr FLOAT LavaPitchRange = 50.0f;
constexpr FLOAT LavaFarDistance = 250.0f;
// The electricity beam: it builds up, then burns for its time, its end trailing the target.
constexpr TIME BeamAdjustTime = 0.5f;
constexpr TIME BeamBuildUp = 0.4f;
constexpr TIME BeamBurnTime = 0.75f;
// Over a full burn of 0.75 s the beam's end can travel at most about 7.5 units, so a target that
// keeps running outpaces it.
constexpr FLOAT BeamTrailSpeed = 10.0f;
// This must stay larger than the distance the beam's end moves in one tick, or the end would
// overshoot the target and swing back and forth.
constexpr FLOAT BeamOnTarget = 1.0f;
// BeamStep deals this in tick-sized portions, so a burst that hits for its full 0.75 s adds up to
// about 75.
constexpr FLOAT BeamDamagePerSecond = 100.0f;
constexpr TIME BeamSparksPeriod = 0.125f;
const FLOAT3D SparksDirection(0.0f, 2.0f, 0.0f);
constexpr TIME SparksLifeTime = 6.0f;
constexpr FLOAT BeamSparksSize = 0.025f;
// The fire breath: from the mouth, at a point below the target, its projectiles in a weaving pattern.
const FLOAT3D BreathMouth(0.035866f, 1.4f, -0.792264f);
constexpr FLOAT BreathTargetBelow = 20.0f;
constexpr TIME BreathPause = 0.45f;
constexpr ANGLE BreathHeadingSwing = 10.0f;
// The heading pattern repeats after 360 / 60 = 6 shots and the pitch pattern after 360 / 30 = 12,
// so a volley of four shows just the beginning of the weave.
constexpr ANGLE BreathHeadingStep = 60.0f;
constexpr ANGLE BreathPitchSwing = -20.0f;
constexpr ANGLE BreathPitchStep = 30.0f;
// The close hit: the fist comes down after its wind-up, here in the boss's frame.
constexpr TIME CloseHitWindUp = 1.4f;
constexpr FLOAT CloseHitShake = 5.0f;
constexpr FLOAT CloseHitDamage = 1000.0f;
const FLOAT3D CloseHitPoint(-0.149021f, 0.084463f, -0.294425f);
// The run speed by the distance to the target: slowest near, fastest far.
constexpr FLOAT SpeedNearDistance = 75.0f;
constexpr FLOAT SpeedFarDistance = 200.0f;
constexpr FLOAT SpeedNear = 6.0f;
constexpr FLOAT SpeedFar = 14.0f;

constexpr ULONG Smooth = AOF_SMOOTHCHANGE;
constexpr ULONG SmoothLooping = AOF_SMOOTHCHANGE | AOF_LOOPING;

// A time reached, as the engine's timers reach theirs: sums of tick lengths are not exact.
BOOL Reached(TIME tm) {
  // The tolerance is a thousandth of a tick. Without it, a sum that falls a hair short of the
  // wanted time would cost one more round, which in TurnWeaponStep would turn the weapon a step
  // too far.
  return _pTimer->CurrentTick() >= tm - Tick * 0.001f;
}

// The entity must not be null. One without entity info is still handled, by passing a null aim
// spot on to GetEntityInfoPosition.
FLOAT3D AimSpot(CEntity *pen) {
  const EntityInfo *pei = static_cast<const EntityInfo *>(pen->GetEntityInfo());
  FLOAT3D v;
  GetEntityInfoPosition(pen, pei != nullptr ? pei->vAimSpot : nullptr, v);
  return v;
}

// An entity that isn't movable counts as standing still, so a prediction made with this velocity
// adds no lead for it.
FLOAT3D VelocityOf(CEntity *pen) {
  const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(pen);
  return penMovable != nullptr ? penMovable->en_vCurrentTranslationAbsolute : FLOAT3D(0, 0, 0);
}

// The returned reference points into constants that live as long as the program, so callers may
// keep it.
const AttackPowerRow &AttackPowerOf(DevilAttackPower dap) {
  for (const AttackPowerRow &apr : AttackPowers) {
    if (apr.apr_dap == dap) return apr;
  }
  return NoAttack;
}

} // namespace

// --- the choice of attack ---

BOOL CDevil::Fire(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  // The members are reset before any branch, so the walk and roar branches below can't leave the
  // volley of an earlier attack behind.
  m_iToFireProjectiles = NoAttack.apr_ctVolley;
  m_fAttackFireTime = NoAttack.apr_tmFireTime;
  m_fPauseStretcher = NoAttack.apr_fPauseStretcher;
  // The stored time lies WalkPause ahead, which doubles the gap: a walk chosen at 100 s stores
  // 106, and the next one can come after 112 s.
  if (m_dapAttackPower == DAP_MEDIUM_POWER_ATTACK && tmNow - m_fLastWalkTime > WalkPause) {
    m_fAttackFireTime = WalkPause;
    m_fLastWalkTime = tmNow + WalkPause;
    Return(StateFire, EReturn());
    return TRUE;
  }
  // The hunt ends here either way. When the last roar is too recent, Fire returns at once with the
  // 10 s pause set at the top.
  if (m_dapAttackPower == DAP_PLAYER_HUNT) {
    if (tmNow - m_tmLastAngry > RoarSpan) {
      m_fAttackFireTime = RoarFireTime + RoarFireTimeRandom * FRnd();
      m_tmLastAngry = tmNow;
      ChooseAnger();
      // A jump replaces this state rather than stacking on it, so when the roar returns, control
      // goes back to whoever called Fire. The attacks below are entered the same way.
      Jump(StateFire, StateRoar, FALSE, EVoid());
    } else {
      Return(StateFire, EReturn());
    }
    return TRUE;
  }
  const AttackPowerRow &apr = AttackPowerOf(m_dapAttackPower);
  // A zero count doesn't stop the draw: the chosen attack still goes through its opening and
  // closing steps, but its loop ends before the first shot.
  m_iToFireProjectiles = apr.apr_ctVolley;
  m_fAttackFireTime = apr.apr_tmFireTime;
  m_fPauseStretcher = apr.apr_fPauseStretcher;
  // The order matters: the draw without upper weapons takes the first LowerWeaponsDraws entries,
  // so an attack that needs those weapons has to stand after them.
  static constexpr SLONG aslAttacks[AttackDraws] = {StateLavaBombAttack, StateLaserAttack,
                                                    StateFireBreathAttack, StateRocketAttack,
                                                    StateElectricityAttack};
  ULONG ulAttack = IRnd() % AttackDraws;
  // A fresh draw keeps the three attacks about equally likely. Folding draws 3 and 4 back onto 0
  // and 1 would favour the lava bomb and the laser.
  if (!m_bHasUpperWeapons) ulAttack = IRnd() % LowerWeaponsDraws;
  Jump(StateFire, aslAttacks[ulAttack], FALSE, EVoid());
  return TRUE;
}

// --- weapon geometry ---

CEntity *CDevil::AttackTarget() const {
  // The result can be null, so the attack steps test it each time they ask instead of keeping a
  // pointer from one state to the next.
  return ExistingEntity(m_penEnemy);
}

// HoldWeapon chooses the attachment. Callers must accept null and then do without the model.
CAttachmentModelObject *CDevil::WeaponModel() const {
  const CModelObject *pmo = GetModelObject();
  return pmo != nullptr ? pmo->GetAttachmentModel(m_iWeaponAttachment) : nullptr;
}

// The angles live in the attachment model itself, where TurnWeaponStep changes them, so what is
// read here is the weapon's pose at this moment.
ANGLE3D CDevil::WeaponAngles() const {
  const CAttachmentModelObject *pamo = WeaponModel();
  return pamo != nullptr ? pamo->amo_plRelative.pl_OrientationAngle : ANGLE3D(0, 0, 0);
}

// The offset is turned by the weapon's present angles and added to the pivot, which doesn't move
// as the weapon turns. For row 0 unturned, the muzzle's x is (0.636260 + 0.017257) * 50, about
// 32.7. An index outside the table gives the boss's origin.
FLOAT3D CDevil::WeaponPoint(const FLOAT3D &vInAttachment) const {
  if (m_iWeaponAttachment < 0 || m_iWeaponAttachment >= INDEX(ARRAYCOUNT(WeaponGeometries))) {
    return FLOAT3D(0, 0, 0);
  }
  const WeaponGeometry &wg = WeaponGeometries[m_iWeaponAttachment];
  FLOATmatrix3D mWeapon;
  MakeRotationMatrixFast(mWeapon, WeaponAngles());
  return wg.wg_vPivot * ModelUnit + mWeapon * (vInAttachment * ModelUnit);
}

// The point is rotated first and moved afterwards, so it has to be in the boss's frame and already
// scaled by ModelUnit.
FLOAT3D CDevil::BossToWorld(const FLOAT3D &vInBoss) const {
  return GetPlacement().pl_PositionVector + GetRotationMatrix() * vInBoss;
}

FLOAT3D CDevil::WeaponPivot() const {
  return WeaponPoint(FLOAT3D(0, 0, 0));
}

FLOAT3D CDevil::WeaponPivotAbsolute() const {
  return BossToWorld(WeaponPivot());
}

FLOAT3D CDevil::MuzzlePosition() const {
  // The index is tested here as well as in WeaponPoint, because the table is read for the muzzle
  // before WeaponPoint is called.
  if (m_iWeaponAttachment < 0 || m_iWeaponAttachment >= INDEX(ARRAYCOUNT(WeaponGeometries))) {
    return FLOAT3D(0, 0, 0);
  }
  return WeaponPoint(WeaponGeometries[m_iWeaponAttachment].wg_vMuzzle);
}

FLOAT3D CDevil::MuzzlePositionAbsolute() const {
  return BossToWorld(MuzzlePosition());
}

// --- sounds and flashes ---

void CDevil::PlayWeaponSound(ULONG idSoundComponent) {
  // Taking the channels in turn lets a shot's sound ring on while the next ones start; it is cut
  // off when its channel comes round again five sounds later.
  CSoundObject *apso[] = {&m_soWeapon0, &m_soWeapon1, &m_soWeapon2, &m_soWeapon3, &m_soWeapon4};
  const INDEX ctChannels = INDEX(ARRAYCOUNT(apso));
  // A saved index out of range starts over at the first channel.
  if (m_iNextWeaponSound < 0 || m_iNextWeaponSound >= ctChannels) m_iNextWeaponSound = 0;
  PlaySound(*apso[m_iNextWeaponSound], idSoundComponent, SOF_3D);
  // From the last channel, (4 + 1) % 5 leads back to 0.
  m_iNextWeaponSound = (m_iNextWeaponSound + 1) % ctChannels;
}

void CDevil::WeaponFlash() {
  // The flash loops, so it goes on between the shots of a volley until StopWeaponSound puts the
  // light back to rest.
  PlayLightAnim(LIGHT_ANIM_FLASH, AOF_LOOPING);
}

void CDevil::StopWeaponSound() {
  m_soSound.Stop();
  PlayLightAnim(LIGHT_ANIM_REST, 0);
}

// --- shots ---

void CDevil::ShootAtPredicted(ProjectileType prtType, FLOAT fSpeed, FLOAT fLead, const ANGLE3D &aOffset) {
  // The lead scales the target's velocity: 1 aims where it will be, 0 where it stands, and a
  // negative value behind it. Without a target no projectile is made, though the caller still
  // plays its sound and flash.
  CEntity *penTarget = AttackTarget();
  if (penTarget == nullptr) return;
  // Never aimed below the boss's own feet.
  const FLOAT3D vPredicted =
      CalculatePredictedPosition(MuzzlePositionAbsolute(), penTarget->GetPlacement().pl_PositionVector,
                                 fSpeed, VelocityOf(penTarget) * fLead, GetPlacement().pl_PositionVector(2));
  // The aim point also becomes the boss's desired position. The shot takes the muzzle in the
  // boss's frame, while the prediction above needed it in the world.
  m_vDesiredPosition = vPredicted;
  ShootPredictedProjectile(prtType, vPredicted, MuzzlePosition(), aOffset);
}

void CDevil::ShootLaser(FLOAT fLead, ANGLE aPitchOffset) {
  PlayWeaponSound(SOUND_LASER);
  ShootAtPredicted(PRT_DEVIL_LASER, LaserSpeed, fLead, ANGLE3D(0.0f, aPitchOffset, 0.0f));
  WeaponFlash();
}

void CDevil::ShootRocket(FLOAT fLead) {
  PlayWeaponSound(SOUND_ROCKET_LAUNCHER);
  ShootAtPredicted(PRT_DEVIL_ROCKET, RocketSpeed, fLead, ANGLE3D(0.0f, 0.0f, 0.0f));
  WeaponFlash();
}

// Thrown at the gun's pitch with the speed that lands it where the target will be.
void CDevil::ShootLavaBomb() {
  PlayWeaponSound(SOUND_LAVA_BOMB);
  CEntity *penTarget = AttackTarget();
  if (penTarget == nullptr) return;
  // The pitch is fixed by the gun as AimWeapon left it, and the launch speed is worked out to suit
  // it. Aiming therefore has to come before the shot.
  const ANGLE aPitch = WeaponAngles()(2);
  FLOAT fSpeed = 0.0f;
  FLOAT fHeading = 0.0f;
  // The last two arguments are filled in by the call: the speed goes into the launch event and the
  // heading into the angle offset.
  CalculateAngularLaunchParams(MuzzlePositionAbsolute(), 0.0f, penTarget->GetPlacement().pl_PositionVector,
                               VelocityOf(penTarget), aPitch, fSpeed, fHeading);
  FLOAT3D vOffset = MuzzlePosition();
  ANGLE3D aOffset(fHeading, aPitch, 0.0f);
  CPlacement3D plBomb;
  PrepareFreeFlyingProjectile(plBomb, AimSpot(penTarget), vOffset, aOffset);
  CEntity *penBomb = CreateEntity(plBomb, CLASS_PROJECTILE);
  if (penBomb == nullptr) return;
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = this;
  eLaunch.prtType = PRT_LAVAMAN_BIG_BOMB;
  eLaunch.fSpeed = fSpeed;
  penBomb->Initialize(eLaunch);
}

// --- the steps the attacks share ---

void CDevil::RaiseWeapons(Animation iRaise, SLONG slThisState, SLONG slNextState) {
  // The timer is set before the jump, so the next state has just to wait for it. The caller passes
  // in both state numbers, which lets the lower and the upper weapons share this step.
  StartModelAnim(iRaise, Smooth);
  SetTimerAfter(GetAnimLength(iRaise) - RaiseCut);
  Jump(slThisState, slNextState, FALSE, EBegin());
}

void CDevil::HoldWeapon(Animation iHold, WeaponAttachment iWeapon, TIME tmAdjust) {
  // The hold loops because aiming and firing take a varying time. The weapon and the adjust time
  // stored here are what AimWeapon reads, so this has to run before AimWeapon is called.
  StartModelAnim(iHold, SmoothLooping);
  m_iWeaponAttachment = iWeapon;
  m_fAdjustWeaponTime = tmAdjust;
}

void CDevil::EndVolleyOutOfCone() {
  CEntity *penTarget = AttackTarget();
  // Losing the target counts as being out of the cone. The count set below is far above the
  // largest volley, 10 * 4 = 40 laser shots, so the attack's loop test fails on its next pass and
  // the weapon goes to rest.
  if (penTarget == nullptr || !IsInFrustum(penTarget, CosFast(VolleyConeAngle))) {
    m_iFiredProjectiles = VolleyEnded;
  }
}

void CDevil::EndAttackEffects() {
  m_bRenderBeam = FALSE;
  // FireBreathAttack_12 writes the current tick as the stop time. From then on this test fails,
  // and the breath's ending is left to the attack's own last step.
  if (m_tmFireBreathStop > _pTimer->CurrentTick()) {
    StopFireBreath();
    m_soFootR.Stop();
  }
}

// --- the wait before a shot ---

BOOL CDevil::WaitForEnemyInSight(const CEntityEvent &) {
  // Movement stops here but rotation doesn't, so the boss can go on turning towards the target
  // until the lock-on is over.
  StopMoving();
  ChargeAnim();
  m_fLockStartTime = _pTimer->CurrentTick();
  Jump(StateWaitForEnemyInSight, StateWaitForEnemyInSight_01, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00b8_WaitForEnemyInSight_01(const CEntityEvent &) {
  // This state and the next take turns every LockOnStep until the time has passed. A lock-on time
  // of zero ends the wait at once, before the target's direction has been looked at.
  if (Reached(m_fLockStartTime + GetPropA(m_fLockOnEnemyTime))) {
    // The turning stops before control goes back to the attack, so its pause and shot follow with
    // the turn halted.
    StopRotating();
    Return(StateWaitForEnemyInSight_01, EReturn());
    return TRUE;
  }
  m_fMoveFrequency = LockOnStep;
  SetTimerAfter(LockOnStep);
  Jump(StateWaitForEnemyInSight_01, StateWaitForEnemyInSight_02, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c00b9_WaitForEnemyInSight_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin: {
    CEntity *penTarget = AttackTarget();
    // The desired position is renewed at each step, so the boss keeps turning after a player who
    // moves during the lock-on.
    if (penTarget != nullptr) m_vDesiredPosition = PlayerDestinationPos();
    if (penTarget == nullptr || !IsInPlaneFrustum(penTarget, CosFast(VolleyConeAngle))) {
      // A target that is gone or outside the cone cuts the wait short but doesn't cancel the shot.
      // The attack still fires, and EndVolleyOutOfCone afterwards decides whether the volley goes
      // on.
      m_fLockStartTime = LockOnBroken;
      // The timer set in the previous state is still pending, and left alone it would reach a
      // later state as an unexpected timer event.
      UnsetTimer();
      Jump(StateWaitForEnemyInSight_02, StateWaitForEnemyInSight_01, FALSE, EInternal());
    }
    return TRUE;
  }
  case EVENTCODE_ETimer:
    Jump(StateWaitForEnemyInSight_02, StateWaitForEnemyInSight_01, FALSE, EInternal());
    return TRUE;
  default:
    // Events not handled here are reported as such, so states further down the stack can still
    // react to them.
    return FALSE;
  }
}

// --- turning the weapon onto the target and back ---

void CDevil::TurnWeaponOver(const ANGLE3D &aWanted, TIME tmAdjust) {
  m_fFireTime = _pTimer->CurrentTick() + tmAdjust;
  // A turn of 0.5 s at a tick of 0.05 s takes 10 steps, so 90 degrees become 9 per step. The lower
  // bound of one prevents a division by zero and a step larger than the whole turn.
  const FLOAT fSteps = Max(tmAdjust / Tick, 1.0f);
  // Differences are normalized before they are divided: from 170 to -170 the raw difference is
  // -340, which becomes 20, so the weapon doesn't swing almost all the way round.
  const ANGLE3D aNow = WeaponAngles();
  // The short way round.
  m_aWeaponHeadingStep = NormalizeAngle(aWanted(1) - aNow(1)) / fSteps;
  m_aWeaponPitchStep = NormalizeAngle(aWanted(2) - aNow(2)) / fSteps;
}

BOOL CDevil::TurnWeaponStep() {
  // The end is decided by time and not by angle. With 10 steps planned, the calls at ticks 0 to 9
  // each turn the weapon and the call at tick 10 returns TRUE. After FALSE a timer is running, and
  // the caller must jump to a state that waits for it.
  if (Reached(m_fFireTime)) return TRUE;
  // A missing model doesn't stop the clock, so the attack carries on with its usual timing.
  if (CAttachmentModelObject *pamo = WeaponModel()) {
    pamo->amo_plRelative.pl_OrientationAngle(1) += m_aWeaponHeadingStep;
    pamo->amo_plRelative.pl_OrientationAngle(2) += m_aWeaponPitchStep;
  }
  SetTimerAfter(Tick);
  return FALSE;
}

// The direction from the pivot to the target in the boss's frame; the lava gun instead pitches by the
// distance, down at a target at its feet, up at one far off.
BOOL CDevil::AimWeapon(const CEntityEvent &) {
  // Starting from the present angles means that without a target the steps are zero: the weapon
  // holds still, and the state still takes its full adjust time.
  ANGLE3D aWanted = WeaponAngles();
  if (CEntity *penTarget = AttackTarget()) {
    const FLOAT3D vPivot = WeaponPivotAbsolute();
    CPlacement3D plAim(vPivot, ANGLE3D(0, 0, 0));
    DirectionVectorToAnglesNoSnap(penTarget->GetPlacement().pl_PositionVector - vPivot,
                                  plAim.pl_OrientationAngle);
    // The direction is found in world space, but attachment angles are relative to the boss, so it
    // has to be brought into the boss's frame before use.
    plAim.AbsoluteToRelative(GetPlacement());
    aWanted = plAim.pl_OrientationAngle;
    if (m_iWeaponAttachment == WEAPON_PROJECTILE_GUN) {
      // The cap at 1 keeps fNear from going negative beyond LavaFarDistance, where the pitch would
      // otherwise climb above LavaPitchFar.
      const FLOAT fNear = 1.0f - Min(CalcDist(penTarget) / LavaFarDistance, 1.0f);
      aWanted(2) = LavaPitchFar - fNear * LavaPitchRange;
    }
  }
  TurnWeaponOver(aWanted, m_fAdjustWeaponTime);
  Jump(StateAimWeapon, StateAimWeapon_01, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00bd_AimWeapon_01(const CEntityEvent &) {
  // This state and the tick wait after it repeat until the turn is done, and the return then
  // resumes the attack that asked for the aim.
  if (TurnWeaponStep()) {
    Return(StateAimWeapon_01, EReturn());
  } else {
    Jump(StateAimWeapon_01, StateAimWeapon_02, FALSE, EBegin());
  }
  return TRUE;
}

BOOL CDevil::RestWeapon(const CEntityEvent &) {
  // Zero angles are the weapon's unturned pose. The same stepping as for aiming is used, so the
  // weapon swings back over RestTime instead of snapping.
  TurnWeaponOver(ANGLE3D(0, 0, 0), RestTime);
  Jump(StateRestWeapon, StateRestWeapon_01, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00c2_RestWeapon_01(const CEntityEvent &) {
  if (TurnWeaponStep()) {
    Return(StateRestWeapon_01, EReturn());
  } else {
    Jump(StateRestWeapon_01, StateRestWeapon_02, FALSE, EBegin());
  }
  return TRUE;
}

// --- the laser: volleys of shots, each after a lock-on ---

BOOL CDevil::LaserAttack(const CEntityEvent &) {
  // The first argument is the state to resume once the called one returns. The attack thus runs:
  // finish the walk, raise, hold and aim, loop over the shots from step 07 to 11, rest the weapon,
  // return.
  Call(StateLaserAttack_01, StateFinishWalkOrIdle, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00c8_LaserAttack_02(const CEntityEvent &) {
  RaiseWeapons(ANIM_LOWER_WEAPONS_RAISE, StateLaserAttack_02, StateLaserAttack_03);
  return TRUE;
}

BOOL CDevil::H0x014c00ca_LaserAttack_04(const CEntityEvent &) {
  HoldWeapon(ANIM_LOWER_WEAPONS_HOLD, WEAPON_LASER, LaserAdjustTime);
  Call(StateLaserAttack_05, StateAimWeapon, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00cc_LaserAttack_06(const CEntityEvent &) {
  WeaponFlash();
  m_iFiredProjectiles = 0;
  Jump(StateLaserAttack_06, StateLaserAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00cd_LaserAttack_07(const CEntityEvent &) {
  // The volley counts 2, 3 and 4 become 20, 30 and 40 shots. A count of zero, or one set to
  // VolleyEnded, goes straight on to resting the weapon.
  if (m_iFiredProjectiles < LaserShotsPerVolley * m_iToFireProjectiles) {
    Call(StateLaserAttack_08, StateWaitForEnemyInSight, FALSE, EVoid());
  } else {
    Jump(StateLaserAttack_07, StateLaserAttack_12, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDevil::H0x014c00cf_LaserAttack_09(const CEntityEvent &) {
  // The pause is 0.1 s at low power, 0.05 s at medium and 0.01 s at full, and it comes on top of
  // the lock-on before the shot.
  m_tmLastPause = LaserPause * m_fPauseStretcher;
  SetTimerAfter(m_tmLastPause);
  Jump(StateLaserAttack_09, StateLaserAttack_10, FALSE, EBegin());
  return TRUE;
}

// Every other shot leads the target by its whole velocity, the others by a small random part of it.
BOOL CDevil::H0x014c00d1_LaserAttack_11(const CEntityEvent &) {
  // The first shot has count 0 and takes the small lead, between -0.125 and 0.125 of the velocity;
  // the second leads fully. Running straight on or stopping short therefore doesn't avoid both
  // kinds.
  const FLOAT fLead = (m_iFiredProjectiles % 2 == 1) ? 1.0f : LaserSmallLead * (FRnd() - 0.5f);
  // This scatters the shots by up to half a degree up or down.
  const ANGLE aPitch = FRnd() - 0.5f;
  ShootLaser(fLead, aPitch);
  // The count rises after the lead was chosen from its parity and before the cone test, which may
  // overwrite it to end the volley.
  m_iFiredProjectiles++;
  EndVolleyOutOfCone();
  Jump(StateLaserAttack_11, StateLaserAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00d2_LaserAttack_12(const CEntityEvent &) {
  Call(StateLaserAttack_13, StateRestWeapon, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00d4_LaserAttack_14(const CEntityEvent &) {
  // This ends the flash begun in step 06, which would otherwise go on looping after the attack.
  StopWeaponSound();
  MaybeSwitchToAnotherPlayer();
  // Since Fire jumped into the attack, this return goes back to the caller of Fire.
  Return(StateLaserAttack_14, EReturn());
  return TRUE;
}

// --- the rocket launcher: the laser's volley, a rocket a step, with longer pauses ---

BOOL CDevil::RocketAttack(const CEntityEvent &) {
  Call(StateRocketAttack_01, StateFinishWalkOrIdle, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00d7_RocketAttack_02(const CEntityEvent &) {
  RaiseWeapons(ANIM_UPPER_WEAPONS_RAISE, StateRocketAttack_02, StateRocketAttack_03);
  return TRUE;
}

BOOL CDevil::H0x014c00d9_RocketAttack_04(const CEntityEvent &) {
  HoldWeapon(ANIM_UPPER_WEAPONS_HOLD, WEAPON_ROCKET_LAUNCHER, RocketAdjustTime);
  Call(StateRocketAttack_05, StateAimWeapon, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00db_RocketAttack_06(const CEntityEvent &) {
  WeaponFlash();
  m_iFiredProjectiles = 0;
  Jump(StateRocketAttack_06, StateRocketAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00dc_RocketAttack_07(const CEntityEvent &) {
  // Unlike the laser's, this count isn't multiplied, so the volley is 2 to 4 rockets.
  if (m_iFiredProjectiles < m_iToFireProjectiles) {
    Call(StateRocketAttack_08, StateWaitForEnemyInSight, FALSE, EVoid());
  } else {
    Jump(StateRocketAttack_07, StateRocketAttack_12, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDevil::H0x014c00de_RocketAttack_09(const CEntityEvent &) {
  // The fixed half second isn't stretched, so even at full power the pause stays above it: 0.8 s
  // at low power, 0.65 s at medium and 0.53 s at full.
  m_tmLastPause = RocketPause + RocketPauseStretched * m_fPauseStretcher;
  SetTimerAfter(m_tmLastPause);
  Jump(StateRocketAttack_09, StateRocketAttack_10, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c00e0_RocketAttack_11(const CEntityEvent &) {
  m_iFiredProjectiles++;
  // A lead of 1 is used for each rocket, with none of the laser's alternation or scatter.
  ShootRocket(1.0f);
  EndVolleyOutOfCone();
  Jump(StateRocketAttack_11, StateRocketAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00e1_RocketAttack_12(const CEntityEvent &) {
  Call(StateRocketAttack_13, StateRestWeapon, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00e3_RocketAttack_14(const CEntityEvent &) {
  StopWeaponSound();
  MaybeSwitchToAnotherPlayer();
  Return(StateRocketAttack_14, EReturn());
  return TRUE;
}

// --- the lava gun: a bomb after each fresh aim ---

BOOL CDevil::LavaBombAttack(const CEntityEvent &) {
  Call(StateLavaBombAttack_01, StateFinishWalkOrIdle, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00e6_LavaBombAttack_02(const CEntityEvent &) {
  RaiseWeapons(ANIM_LOWER_WEAPONS_RAISE, StateLavaBombAttack_02, StateLavaBombAttack_03);
  return TRUE;
}

BOOL CDevil::H0x014c00e8_LavaBombAttack_04(const CEntityEvent &) {
  HoldWeapon(ANIM_LOWER_WEAPONS_HOLD, WEAPON_PROJECTILE_GUN, LavaAdjustTime);
  Call(StateLavaBombAttack_05, StateAimWeapon, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00ea_LavaBombAttack_06(const CEntityEvent &) {
  m_iFiredProjectiles = 0;
  Jump(StateLavaBombAttack_06, StateLavaBombAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00eb_LavaBombAttack_07(const CEntityEvent &) {
  if (m_iFiredProjectiles < m_iToFireProjectiles) {
    // This replaces the longer time of the first aim, so the aims before the bombs are a little
    // quicker.
    m_fAdjustWeaponTime = ShotAdjustTime;
    Call(StateLavaBombAttack_08, StateAimWeapon, FALSE, EVoid());
  } else {
    Jump(StateLavaBombAttack_07, StateLavaBombAttack_12, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDevil::H0x014c00ed_LavaBombAttack_09(const CEntityEvent &) {
  ShootLavaBomb();
  // Aiming took 0.45 s, so waiting the remaining 0.35 s gives one bomb per ShotPeriod.
  // ShotAdjustTime must stay below ShotPeriod for this to be a real wait.
  SetTimerAfter(ShotPeriod - m_fAdjustWeaponTime);
  Jump(StateLavaBombAttack_09, StateLavaBombAttack_10, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c00ef_LavaBombAttack_11(const CEntityEvent &) {
  m_iFiredProjectiles++;
  EndVolleyOutOfCone();
  Jump(StateLavaBombAttack_11, StateLavaBombAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00f0_LavaBombAttack_12(const CEntityEvent &) {
  Call(StateLavaBombAttack_13, StateRestWeapon, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00f2_LavaBombAttack_14(const CEntityEvent &) {
  StartModelAnim(ANIM_LOWER_WEAPONS_LOWER, Smooth);
  MaybeSwitchToAnotherPlayer();
  Return(StateLavaBombAttack_14, EReturn());
  return TRUE;
}

// --- the electricity gun: bursts of a beam whose end trails the target ---

BOOL CDevil::ElectricityAttack(const CEntityEvent &) {
  Call(StateElectricityAttack_01, StateFinishWalkOrIdle, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00f5_ElectricityAttack_02(const CEntityEvent &) {
  RaiseWeapons(ANIM_UPPER_WEAPONS_RAISE, StateElectricityAttack_02, StateElectricityAttack_03);
  return TRUE;
}

BOOL CDevil::H0x014c00f7_ElectricityAttack_04(const CEntityEvent &) {
  HoldWeapon(ANIM_UPPER_WEAPONS_HOLD, WEAPON_ELECTRICITY_GUN, BeamAdjustTime);
  // No aim is requested here, as the loop that follows aims before each burst, the first included.
  m_iFiredProjectiles = 0;
  Jump(StateElectricityAttack_04, StateElectricityAttack_05, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00f8_ElectricityAttack_05(const CEntityEvent &) {
  if (m_iFiredProjectiles < m_iToFireProjectiles) {
    m_fAdjustWeaponTime = ShotAdjustTime;
    Call(StateElectricityAttack_06, StateAimWeapon, FALSE, EVoid());
  } else {
    Jump(StateElectricityAttack_05, StateElectricityAttack_15, FALSE, EInternal());
  }
  return TRUE;
}

// The beam starts at the muzzle as it is now and stays there for the burst.
BOOL CDevil::H0x014c00fa_ElectricityAttack_07(const CEntityEvent &) {
  m_vBeamSource = MuzzlePositionAbsolute();
  // The beam's end is set before the build-up, so the target has 0.4 s to leave this spot before
  // the beam burns there. If the target is gone, the end of the previous burst is kept.
  if (CEntity *penTarget = AttackTarget()) m_vBeamTarget = AimSpot(penTarget);
  SetTimerAfter(BeamBuildUp);
  Jump(StateElectricityAttack_07, StateElectricityAttack_08, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c00fc_ElectricityAttack_09(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  m_bRenderBeam = TRUE;
  m_tmPhaseStart = tmNow;
  // A time already in the past lets the first BeamStep throw sparks at once.
  m_tmNextFXTime = tmNow - Tick;
  PlayWeaponSound(SOUND_SPIRIT_BEAM);
  Jump(StateElectricityAttack_09, StateElectricityAttack_10, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c00fd_ElectricityAttack_10(const CEntityEvent &) {
  // The beam steps once per tick until the burn time is over: at a tick of 0.05 s that makes 15
  // steps.
  if (Reached(m_tmPhaseStart + BeamBurnTime)) {
    Jump(StateElectricityAttack_10, StateElectricityAttack_12, FALSE, EInternal());
    return TRUE;
  }
  BeamStep();
  SetTimerAfter(Tick);
  Jump(StateElectricityAttack_10, StateElectricityAttack_11, FALSE, EBegin());
  return TRUE;
}

void CDevil::BeamStep() {
  const TIME tmNow = _pTimer->CurrentTick();
  if (CEntity *penTarget = AttackTarget()) {
    const FLOAT3D vToTarget = AimSpot(penTarget) - m_vBeamTarget;
    // Within this distance the end stays put. Beyond it the end moves by 10 * Tick, 0.5 units at a
    // tick of 0.05 s, which is less than the distance left, so it can't pass the target.
    if (vToTarget.Length() > BeamOnTarget) {
      m_vBeamTarget += FLOAT3D(vToTarget).SafeNormalize() * (BeamTrailSpeed * Tick);
    }
  }
  // The ray runs from the fixed source to the trailing end and not to the target, so moving away
  // from the end is what saves the target from the beam.
  CCastRay crBeam(this, m_vBeamSource, m_vBeamTarget);
  crBeam.cr_bHitPortals = FALSE;
  crBeam.cr_bPhysical = FALSE;
  crBeam.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  GetWorld()->CastRay(crBeam);
  // Whatever the ray meets first takes the damage, so something standing between the muzzle and
  // the target shields it.
  if (crBeam.cr_penHit != nullptr) {
    const FLOAT3D vDirection = FLOAT3D(m_vBeamSource - m_vBeamTarget).SafeNormalize();
    // Scaling by the tick keeps the damage per second the same if the tick length changes; at 0.05
    // s it is 5 per step. The direction passed points from the beam's end back to its source.
    InflictDirectDamage(crBeam.cr_penHit, this, DMT_BULLET, BeamDamagePerSecond * Tick, FLOAT3D(0, 0, 0),
                        vDirection);
  }
  // Sparks come at random gaps of 0.125 to 0.25 s at the beam's end, whether or not the ray hit
  // something.
  if (tmNow > m_tmNextFXTime) {
    m_tmNextFXTime = tmNow + BeamSparksPeriod + BeamSparksPeriod * FRnd();
    SpawnHitGroundEffector(CPlacement3D(m_vBeamTarget, ANGLE3D(0, 0, 0)), BeamSparksSize);
  }
}

void CDevil::SpawnHitGroundEffector(const CPlacement3D &pl, FLOAT fSize) {
  CEntity *penEffector = CreateEntity(pl, CLASS_EFFECTOR);
  if (penEffector == nullptr) return;
  ESpawnEffector eSpawn;
  eSpawn.eType = EFT_HIT_GROUND;
  eSpawn.vDirection = SparksDirection;
  eSpawn.tmLifeTime = SparksLifeTime;
  eSpawn.fSize = fSize;
  // The effector does its work from the event, so type, direction, life time and size have to be
  // filled in before this call.
  penEffector->Initialize(eSpawn);
}

BOOL CDevil::H0x014c00ff_ElectricityAttack_12(const CEntityEvent &) {
  m_soSound.Stop();
  // The beam goes dark before the rest of the shot period is waited out. A whole burst takes 0.45
  // s to aim, 0.4 s to build up, 0.75 s to burn and 0.35 s to pause, 1.95 s together.
  m_bRenderBeam = FALSE;
  SetTimerAfter(ShotPeriod - m_fAdjustWeaponTime);
  Jump(StateElectricityAttack_12, StateElectricityAttack_13, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0101_ElectricityAttack_14(const CEntityEvent &) {
  m_iFiredProjectiles++;
  EndVolleyOutOfCone();
  Jump(StateElectricityAttack_14, StateElectricityAttack_05, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c0102_ElectricityAttack_15(const CEntityEvent &) {
  Call(StateElectricityAttack_16, StateRestWeapon, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0104_ElectricityAttack_17(const CEntityEvent &) {
  StartModelAnim(ANIM_UPPER_WEAPONS_LOWER, Smooth);
  MaybeSwitchToAnotherPlayer();
  Return(StateElectricityAttack_17, EReturn());
  return TRUE;
}

// --- the fire breath: guided projectiles from the mouth in a weaving pattern, whatever the cone ---

BOOL CDevil::FireBreathAttack(const CEntityEvent &) {
  Call(StateFireBreathAttack_01, StateFinishWalkOrIdle, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0108_FireBreathAttack_02(const CEntityEvent &) {
  StartModelAnim(ANIM_BREATH_START, Smooth);
  // A smooth change lets the running animation finish first, so the attack waits until the new one
  // has really begun. The next step does the same, which keeps the sounds in time with the
  // movement.
  Call(StateFireBreathAttack_03, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c010a_FireBreathAttack_04(const CEntityEvent &) {
  PlaySound(m_soFootL, SOUND_ATTACK_BREATH_START, SOF_3D);
  StartModelAnim(ANIM_BREATH, Smooth);
  Call(StateFireBreathAttack_05, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c010c_FireBreathAttack_06(const CEntityEvent &) {
  // This sound loops, so it has to be stopped by hand: the attack's last step does it, and
  // EndAttackEffects when the attack is broken off during the breath.
  PlaySound(m_soFootR, SOUND_ATTACK_BREATH, SOF_3D | SOF_LOOP);
  m_iFiredProjectiles = 0;
  m_tmFireBreathStart = _pTimer->CurrentTick();
  m_tmFireBreathStop = EffectOff;
  // Source and target are taken once, at the start of the breath, and aren't updated while it
  // burns.
  m_vFireBreathSource = BossToWorld(BreathMouth * ModelUnit);
  if (CEntity *penTarget = AttackTarget()) {
    m_vFireBreathTarget =
        penTarget->GetPlacement().pl_PositionVector - FLOAT3D(0.0f, BreathTargetBelow, 0.0f);
  }
  Jump(StateFireBreathAttack_06, StateFireBreathAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c010d_FireBreathAttack_07(const CEntityEvent &) {
  if (m_iFiredProjectiles < m_iToFireProjectiles) {
    // The pause is remembered because the wait after the shot is what it leaves of ShotPeriod:
    // 0.45 s before and 0.35 s after.
    m_tmLastPause = BreathPause;
    SetTimerAfter(m_tmLastPause);
    Jump(StateFireBreathAttack_07, StateFireBreathAttack_08, FALSE, EBegin());
  } else {
    Jump(StateFireBreathAttack_07, StateFireBreathAttack_12, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDevil::H0x014c010f_FireBreathAttack_09(const CEntityEvent &) {
  const FLOAT fShot = FLOAT(m_iFiredProjectiles);
  // Shots 0 to 3 get headings of 10, 5, -5 and -10 degrees and pitches of 0, -10, about -17.3 and
  // -20, so a full volley sweeps from one side to the other while its pitch offset falls.
  const ANGLE3D aWeave(BreathHeadingSwing * Cos(BreathHeadingStep * fShot),
                       BreathPitchSwing * Sin(BreathPitchStep * fShot), 0.0f);
  ShootProjectile(PRT_DEVIL_GUIDED_PROJECTILE, BreathMouth * ModelUnit, aWeave);
  PlayWeaponSound(SOUND_BREATH_PROJECTILE);
  SetTimerAfter(ShotPeriod - m_tmLastPause);
  Jump(StateFireBreathAttack_09, StateFireBreathAttack_10, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0111_FireBreathAttack_11(const CEntityEvent &) {
  // There is no cone test after this, so the breath fires its whole volley even when the target
  // has moved behind the boss.
  m_iFiredProjectiles++;
  Jump(StateFireBreathAttack_11, StateFireBreathAttack_07, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c0112_FireBreathAttack_12(const CEntityEvent &) {
  // The effect is marked as over before the wait for the animation's end, while the looping sound
  // goes on until the last step.
  m_tmFireBreathStop = _pTimer->CurrentTick();
  Call(StateFireBreathAttack_13, StateWaitCurrentAnimEnd, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0114_FireBreathAttack_14(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_ATTACK_BREATH_END, SOF_3D);
  m_soFootR.Stop();
  StartModelAnim(ANIM_BREATH_END, Smooth);
  MaybeSwitchToAnotherPlayer();
  Return(StateFireBreathAttack_14, EReturn());
  return TRUE;
}

// --- the close hit: the fist on the ground, shaking it, hurting the target and what stands under the fist
// ---

BOOL CDevil::Hit(const CEntityEvent &) {
  // The running animation is allowed to end first, so the blow starts from a finished pose.
  Call(StateHit_01, StateWaitCurrentAnimEnd, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00ae_Hit_02(const CEntityEvent &) {
  StartModelAnim(ANIM_ATTACK_CLOSE, Smooth);
  Call(StateHit_03, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00b0_Hit_04(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_ATTACK_CLOSE, SOF_3D);
  // The wind-up is counted from the moment the animation has begun, which step 02 waited for, so
  // the damage falls together with the fist.
  SetTimerAfter(CloseHitWindUp);
  Jump(StateHit_04, StateHit_05, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c00b2_Hit_06(const CEntityEvent &) {
  ScreenShake(_pTimer->CurrentTick(), CloseHitShake);
  CEntity *penTarget = AttackTarget();
  // The distance is measured at the moment of impact and not when the hit was chosen, so a target
  // that gets out of m_fCloseDistance during the 1.4 s escapes this damage.
  if (penTarget != nullptr && CalcDist(penTarget) < m_fCloseDistance) {
    InflictDirectDamage(penTarget, this, DMT_IMPACT, CloseHitDamage,
                        penTarget->GetPlacement().pl_PositionVector, FLOAT3D(0, 1, 0));
  }
  // This is separate from the hit on the target and goes by the place where the fist lands, given
  // in the boss's frame.
  FootDamage(CloseHitPoint * ModelUnit);
  SetTimerAfter(GetAnimLength(ANIM_UPPER_WEAPONS_HOLD) - Tick);
  Jump(StateHit_06, StateHit_07, FALSE, EBegin());
  return TRUE;
}

// --- the run speeds ---

void CDevil::SetSpeedsToDesiredPosition(const FLOAT3D &vPosDelta, FLOAT fPosDist, BOOL bGoingToPlayer) {
  // Without a target the speeds from the last call stay in force.
  if (CEntity *penTarget = AttackTarget()) {
    const FLOAT fDistance = CalcDist(penTarget);
    const FLOAT fFar =
        Clamp((fDistance - SpeedNearDistance) / (SpeedFarDistance - SpeedNearDistance), 0.0f, 1.0f);
    // At 75 units or less the speed is 6, at 200 or more it is 14, and at 137.5 the factor is 0.5
    // and the speed 10. The clamp keeps it inside that range.
    const FLOAT fSpeed = SpeedNear + (SpeedFar - SpeedNear) * fFar;
    m_fAttackRunSpeed = fSpeed;
    // Both run speeds get the same value, so changing between the attack run and the close run
    // causes no jump in speed.
    m_fCloseRunSpeed = fSpeed;
    // The switch belongs to the player's class hook, so it is read through the shell.
    if (_pShell->GetINDEX("cht_bDebugFinalBoss") != 0) CPrintF("Enm dist:%g, Speed=%g\n", fDistance, fSpeed);
  }
  // The base class comes last, so that it works with the speeds just set.
  CEnemyBase::SetSpeedsToDesiredPosition(vPosDelta, fPosDist, bGoingToPlayer);
}
