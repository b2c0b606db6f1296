// The projectile weapons: the rocket launcher, the grenade launcher and the cannon (both charged while fire
// is held, the weapon drawn back by shrinking steps), the flamer's chain of flames and the laser's four
// barrels. Each shot creates its projectile from the weapons' class components and starts it; the projectile
// flies and hits on its own.
#include "weapons/PlayerWeapons.h"

#include "player/Player.h"
#include "projectiles/CannonBall.h"
#include "projectiles/Projectile.h"
#include "weapons/PlayerWeaponsClass.h"
#include "weapons/PlayerWeaponsShots.h"

#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {

using WeaponShots::CoopGame;

constexpr INDEX LauncherFireBodyAnim = 26;
constexpr INDEX LoadedRocketAttachment = 2;
// The shot animation is waited out in two parts: this much until the rocket in front vanishes,
// then the remainder until it is loaded again.
constexpr TIME RocketHideDelay = 0.05f;
// With a tick of 0.05 s this limit is 15 ticks of charge, which bounds the power handed to
// FireGrenade.
constexpr TIME GrenadeChargeLimit = 0.75f;
constexpr FLOAT GrenadePullStep = 0.125f;
constexpr FLOAT GrenadeSpringFactor = 10.0f;
constexpr TIME GrenadePause = 0.25f;
constexpr TIME CannonChargeLimit = 1.0f;
constexpr FLOAT CannonPullStep = 0.25f;
constexpr FLOAT CannonSpringFactor = 2.0f;
constexpr TIME FlamerStartStep = 0.05f;
constexpr TIME FlamerShotTime = 0.1f;
constexpr TIME LaserShotTime = 0.1f;
// Forward is the negative third axis, so this puts the start of the flame 0.15 ahead of the
// weapon's firing point.
constexpr FLOAT FlameNozzleZ = -0.15f;

// Barrel offsets added to the laser's firing offsets: across, up standing, up crouching.
constexpr FLOAT LaserBarrels[4][3] = {
    {0.0f, 0.0f, 0.0f}, {-0.1f, -0.3f, -0.1f}, {0.8f, 0.0f, 0.0f}, {0.9f, -0.3f, -0.1f}};

// Whole tick quanta since a tick time. Tick times are whole quanta, but their float difference is not: two
// ticks may come out as 1.9999993, so it is rounded, not truncated.
INDEX TicksSince(TIME tmSince) {
  // Division by the tick length turns seconds into a count, and that count is what the charging
  // weapons use as their power.
  return (INDEX)std::lround((_pTimer->CurrentTick() - tmSince) / CTimer::TickQuantum);
}

// The time of the whole ticks since a tick time.
TIME ChargedFor(TIME tmSince) {
  // Multiplying the rounded count back lets the charge loops compare whole ticks with their
  // limits. A raw difference of 0.7499997 would still be below 0.75 and would let the grenade
  // launcher charge one tick too long.
  return (TIME)TicksSince(tmSince) * CTimer::TickQuantum;
}

} // namespace

// --- launches ---

CEntity *CPlayerWeapons::CreateFromWeapon(const FLOAT3D &vOffset, SLONG idClass) {
  // The offset is turned into a placement first, since the entity is created right at that
  // placement. The callers test the result for null before they initialize it.
  CPlacement3D plLaunch;
  CalcWeaponPosition(vOffset, plLaunch, TRUE);
  return CreateEntity(plLaunch, idClass);
}

// X and Y come from the per-weapon tables, so the weapon index must be valid for both. Only the
// flamer passes a depth of its own; the others start at depth 0.
static FLOAT3D FireOffset(INDEX iWeapon, FLOAT fZ = 0.0f) {
  return FLOAT3D(WeaponViewFireX[iWeapon], WeaponViewFireY[iWeapon], fZ);
}

// The entity exists before it knows its launcher, type and speed: Initialize hands these over in
// the launch event. A null result means nothing was created, and only FireFlame looks at it,
// because it has links to keep.
CEntity *CPlayerWeapons::LaunchProjectile(const FLOAT3D &vOffset, ProjectileType prtType, FLOAT fSpeed) {
  CEntity *penProjectile = CreateFromWeapon(vOffset, CLASS_PROJECTILE);
  if (penProjectile == nullptr) return nullptr;
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = m_penPlayer;
  eLaunch.prtType = prtType;
  eLaunch.fSpeed = fSpeed;
  penProjectile->Initialize(eLaunch);
  return penProjectile;
}

void CPlayerWeapons::FireRocket() {
  LaunchProjectile(FireOffset(WEAPON_ROCKETLAUNCHER), PRT_ROCKET, 0.0f);
}

// The speed grows by 5 for each tick of charge: a tap with 0 ticks gives 20, and 15 ticks give 20
// + 75 = 95.
void CPlayerWeapons::FireGrenade(INDEX iPower) {
  LaunchProjectile(FireOffset(WEAPON_GRENADELAUNCHER), PRT_GRENADE, 20.0f + 5.0f * (FLOAT)iPower);
}

// The newest flame is tied to the nozzle, each older one to the next newer: the projectiles draw one stream
// along the links.
void CPlayerWeapons::FireFlame() {
  // Without a new flame the method leaves at once, and the chain and m_penFlame stay as they were.
  CEntity *penNew = LaunchProjectile(FireOffset(WEAPON_FLAMER, FlameNozzleZ), PRT_FLAME, 0.0f);
  if (penNew == nullptr) return;
  // m_penFlame must still hold the previous flame here, so it is overwritten only at the end. The
  // cast gives null for the first flame of a burst, and a flame that has already been destroyed is
  // not linked.
  if (auto *penOld = dynamic_cast<CProjectile *>(m_penFlame.get());
      penOld != nullptr && !penOld->IsDestroyed()) {
    penOld->m_penChainLink = penNew;
  }
  // The new flame points at the weapons entity itself, which makes it the nozzle end until the
  // next flame takes its place.
  if (auto *penFlame = dynamic_cast<CProjectile *>(penNew)) penFlame->m_penChainLink = this;
  m_penFlame = penNew;
}

void CPlayerWeapons::FireLaserRay() {
  // The mask keeps the index within the four rows of LaserBarrels. The barrel is only read here;
  // the calling state moves it on after the shot.
  const INDEX iBarrel = m_iLaserBarrel & 3;
  const CPlayer *penPlayer = GetPlayer();
  // Without a player the standing heights are used. Barrel 3 adds 0.9 across and -0.3 up when
  // standing, but only -0.1 up when crouching.
  const BOOL bCrouching = penPlayer != nullptr && penPlayer->m_psPosture == PlayerStateCrouch;
  const FLOAT3D vOffset = FireOffset(WEAPON_LASER) +
                          FLOAT3D(LaserBarrels[iBarrel][0], LaserBarrels[iBarrel][bCrouching ? 2 : 1], 0.0f);
  LaunchProjectile(vOffset, PRT_LASER_RAY, 0.0f);
}

// The launch speed is 60 plus 4 for each tick of charge: 0 ticks give 60, and 20 ticks give 60 +
// 80 = 140.
void CPlayerWeapons::FireCannonBall(INDEX iPower) {
  CEntity *penBall = CreateFromWeapon(FireOffset(WEAPON_IRONCANNON), CLASS_CANNON_BALL);
  if (penBall == nullptr) return;
  ELaunchCannonBall eLaunch;
  eLaunch.penLauncher = m_penPlayer;
  eLaunch.cbtType = IronBall;
  eLaunch.fLaunchSpeed = 60.0f + 4.0f * (FLOAT)iPower;
  eLaunch.fSize = 3.0f;
  penBall->Initialize(eLaunch);
}

// --- rocket launcher ---

BOOL CPlayerWeapons::FireRocketLauncher(const CEntityEvent &) {
  // When this returns TRUE the shot is over before anything has been played or created, and the
  // path for an empty weapon ends in the _06 handler below.
  if (ShortOfAmmo(m_iRockets, 1, StateFireRocketLauncher, StateFireRocketLauncher_06)) return TRUE;
  BodyFireAnimation(LauncherFireBodyAnim, 0);
  m_moWeapon.PlayAnim(3, 0);
  FireRocket();
  DoRecoil();
  SpawnRangeSound(20.0f);
  PlayLocalEffect("Rocketlauncher_fire");
  DecrementAmmo(m_iRockets, 1);
  if (CPlayer *penPlayer = GetPlayer()) {
    // If the previous rocket's sound is still playing on the first object, the second one is used,
    // so two quick shots overlap instead of cutting each other off.
    CSoundObject &so =
        penPlayer->m_soWeaponSound1.IsPlaying() ? penPlayer->m_soWeaponSound2 : penPlayer->m_soWeaponSound1;
    PlaySound(so, SOUND_ROCKET_LAUNCHER_FIRE, SoundSingle);
  }
  SetTimerAfter(RocketHideDelay);
  // In these handlers a step that has set a timer jumps with EBegin to the state that waits for
  // it, while a step that goes straight on jumps with EInternal or EVoid. Keep the pairing when
  // adding a step.
  Jump(StateFireRocketLauncher, StateFireRocketLauncher_01, FALSE, EBegin());
  return TRUE;
}

// The rocket in front leaves with the shot and is loaded again by the end of the animation.
BOOL CPlayerWeapons::H0x0192007d_FireRocketLauncher_02(const CEntityEvent &) {
  if (CAttachmentModelObject *pamo = m_moWeapon.GetAttachmentModel(LoadedRocketAttachment)) {
    // A scale of zero makes the attached rocket invisible without removing the attachment, so the
    // later step can simply scale it back.
    pamo->amo_moModelObject.StretchModel(FLOAT3D(0.0f, 0.0f, 0.0f));
  }
  // The delay already spent is taken off, so both waits together last as long as animation 3: for
  // 1.2 s that is 0.05 + 1.15. The clamp prevents a negative wait if the animation is shorter than
  // the delay.
  SetTimerAfter(ClampDn(m_moWeapon.GetAnimLength(3) - RocketHideDelay, 0.0f));
  Jump(StateFireRocketLauncher_02, StateFireRocketLauncher_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192007f_FireRocketLauncher_04(const CEntityEvent &) {
  if (CAttachmentModelObject *pamo = m_moWeapon.GetAttachmentModel(LoadedRocketAttachment)) {
    pamo->amo_moModelObject.StretchModel(FLOAT3D(1.0f, 1.0f, 1.0f));
  }
  // The ammunition was already taken when the rocket left, so a count below 1 here means that shot
  // was the last.
  return EndShot(m_iRockets < 1, StateFireRocketLauncher_04, StateFireRocketLauncher_05);
}

BOOL CPlayerWeapons::H0x01920081_FireRocketLauncher_06(const CEntityEvent &) {
  return EndEmpty(StateFireRocketLauncher_06, StateFireRocketLauncher_05);
}

// --- grenade launcher: charge, throw, spring back, pause ---
// The minigun's saved angles hold the charge: its start, the pull-back step, and the start again for the
// power.

BOOL CPlayerWeapons::FireGrenadeLauncher(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  // Both fields take the same start time. The first one times the charge and is overwritten at the
  // shot, the second is read for the grenade's power.
  m_aMinigunRotation = tmNow;
  m_aMinigunSpeed = tmNow;
  // Pull and step start from zero, so a charge released before its first tick leaves nothing to
  // spring back.
  m_aMinigunLastRotation = 0.0f;
  m_fChargePull = 0.0f;
  m_tmChargeStart = tmNow;
  Jump(StateFireGrenadeLauncher, StateFireGrenadeLauncher_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920085_FireGrenadeLauncher_03(const CEntityEvent &) {
  // The charge goes on tick by tick while fire is held and the limit is not reached. Either
  // condition failing throws the grenade, so holding fire does not keep it back for good.
  if (HoldingFire() && ChargedFor(m_aMinigunRotation) < GrenadeChargeLimit) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateFireGrenadeLauncher_03, StateFireGrenadeLauncher_01, FALSE, EBegin());
  } else {
    Jump(StateFireGrenadeLauncher_03, StateFireGrenadeLauncher_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920084_FireGrenadeLauncher_02(const CEntityEvent &) {
  // This runs a tick after the test, so the first step is taken with one tick of charge on the
  // clock.
  ChargeStep(GrenadePullStep);
  Jump(StateFireGrenadeLauncher_02, StateFireGrenadeLauncher_03, FALSE, EInternal());
  return TRUE;
}

void CPlayerWeapons::ChargeStep(FLOAT fStep) {
  // The divisor grows with each tick, so the weapon slows down as it is drawn back. With the
  // grenade launcher's 0.125 the first steps are 0.125 / 3 = 0.042, then 0.125 / 4 = 0.031, then
  // 0.025. The last step is kept, because SpringStep starts from it.
  const INDEX iTick = TicksSince(m_aMinigunRotation);
  m_aMinigunLastRotation = fStep / (FLOAT)(iTick + 2);
  m_fChargePullOld = m_fChargePull;
  m_fChargePull += m_aMinigunLastRotation;
}

void CPlayerWeapons::SpringStep(FLOAT fFactor) {
  // The way back begins with the size of the last pull step and multiplies it each tick, so it
  // speeds up. After 15 grenade ticks the pull is about 0.242 and the step 0.0074; with factor 10
  // the pull becomes 0.235, then 0.161, then 0. The clamp stops it from overshooting the rest
  // position.
  m_fChargePullOld = m_fChargePull;
  m_fChargePull = ClampDn(m_fChargePull - m_aMinigunLastRotation, 0.0f);
  m_aMinigunLastRotation *= fFactor;
}

BOOL CPlayerWeapons::H0x01920086_FireGrenadeLauncher_04(const CEntityEvent &) {
  // The charge start is cleared before the ammunition test, so it is reset even when there is no
  // grenade to throw.
  m_tmChargeStart = 0.0f;
  if (ShortOfAmmo(m_iGrenades, 1, StateFireGrenadeLauncher_04, StateFireGrenadeLauncher_15)) return TRUE;
  // The power is the whole ticks since the charge began, so it has to be read before any later
  // step writes a new start time.
  FireGrenade(TicksSince(m_aMinigunSpeed));
  SpawnRangeSound(10.0f);
  PlayLocalEffect("Gnadelauncher");
  DecrementAmmo(m_iGrenades, 1);
  if (CPlayer *penPlayer = GetPlayer())
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_GRENADE_LAUNCHER_FIRE, SoundSingle);
  BodyFireAnimation(LauncherFireBodyAnim, 0);
  m_aMinigunRotation = _pTimer->CurrentTick();
  // Old and current pull are made equal, as the weapon does not move in this step; the first
  // SpringStep separates them again.
  m_fChargePullOld = m_fChargePull;
  Jump(StateFireGrenadeLauncher_04, StateFireGrenadeLauncher_07, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920089_FireGrenadeLauncher_07(const CEntityEvent &) {
  // The spring-back repeats once a tick until the pull is gone. A pull above zero implies that at
  // least one ChargeStep has run, so the step is not zero and the loop ends.
  if (m_fChargePull > 0.0f) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateFireGrenadeLauncher_07, StateFireGrenadeLauncher_05, FALSE, EBegin());
  } else {
    Jump(StateFireGrenadeLauncher_07, StateFireGrenadeLauncher_08, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920088_FireGrenadeLauncher_06(const CEntityEvent &) {
  SpringStep(GrenadeSpringFactor);
  Jump(StateFireGrenadeLauncher_06, StateFireGrenadeLauncher_07, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192008a_FireGrenadeLauncher_08(const CEntityEvent &) {
  ResetWeaponMovingOffset();
  // After the last grenade another weapon is selected and the pause is skipped; otherwise the next
  // charge has to wait for GrenadePause.
  if (m_iGrenades < 1) {
    SelectNewWeapon();
    Jump(StateFireGrenadeLauncher_08, StateFireGrenadeLauncher_14, FALSE, EInternal());
  } else {
    Jump(StateFireGrenadeLauncher_08, StateFireGrenadeLauncher_13, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192008f_FireGrenadeLauncher_13(const CEntityEvent &) {
  SetTimerAfter(GrenadePause);
  Jump(StateFireGrenadeLauncher_13, StateFireGrenadeLauncher_09, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920091_FireGrenadeLauncher_15(const CEntityEvent &) {
  return EndEmpty(StateFireGrenadeLauncher_15, StateFireGrenadeLauncher_14);
}

// --- flamer: start, ten flames a second while fire is held, stop ---

BOOL CPlayerWeapons::FlamerStart(const CEntityEvent &) {
  // The start animation is played in full before the first flame leaves in the _02 handler.
  m_tmFlamerStart = _pTimer->CurrentTick();
  m_moWeapon.PlayAnim(1, 0);
  SetTimerAfter(m_moWeapon.GetAnimLength(1));
  Jump(StateFlamerStart, StateFlamerStart_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920094_FlamerStart_02(const CEntityEvent &) {
  if (CPlayer *penPlayer = GetPlayer()) {
    // The 3D parameters are set before each sound starts. The fire loop and the start sound use
    // separate objects, so the loop can begin under the start sound.
    penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 2.0f, 0.31f);
    penPlayer->m_soWeaponSound3.Set3DParameters(50.0f, 5.0f, 2.0f, 0.3f);
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_FLAMER_FIRE, SoundLoop);
    PlayLocalEffect("FlamethrowerFire");
    PlaySound(penPlayer->m_soWeaponSound3, SOUND_FLAMER_START, SoundSingle);
    PlayLocalEffect("FlamethrowerStart");
  }
  // The first flame already costs one unit of napalm and is thrown outside the fire loop, which is
  // then entered after a shorter wait than the one between later flames.
  FireFlame();
  DecrementAmmo(m_iNapalm, 1);
  SetTimerAfter(FlamerStartStep);
  Jump(StateFlamerStart_02, StateFlamerStart_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::FlamerFire(const CEntityEvent &) {
  Jump(StateFlamerFire, StateFlamerFire_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192009a_FlamerFire_03(const CEntityEvent &) {
  // Fire and napalm are tested before every flame, so the count does not go below zero here. The
  // wait follows the flame, so the first pass through the loop throws one without delay.
  if (HoldingFire() && m_iNapalm > 0) {
    FireFlame();
    DecrementAmmo(m_iNapalm, 1);
    SpawnRangeSound(30.0f);
    SetTimerAfter(FlamerShotTime);
    Jump(StateFlamerFire_03, StateFlamerFire_01, FALSE, EBegin());
  } else {
    Jump(StateFlamerFire_03, StateFlamerFire_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192009b_FlamerFire_04(const CEntityEvent &) {
  // Running dry is only recorded here. The change of weapon waits until the stop animation has
  // finished, in the _02 handler of the stop.
  if (m_iNapalm < 1) m_bHasAmmo = FALSE;
  Jump(StateFlamerFire_04, StateFlamerStop, FALSE, EVoid());
  return TRUE;
}

// The last flame is thrown free of charge and of the nozzle.
BOOL CPlayerWeapons::FlamerStop(const CEntityEvent &) {
  m_tmFlamerStop = _pTimer->CurrentTick();
  // The stop sound goes to the object that carries the fire loop, so it replaces the loop and ends
  // it.
  if (CPlayer *penPlayer = GetPlayer())
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_FLAMER_STOP, SoundReplacing);
  StopLocalEffect("FlamethrowerFire");
  PlayLocalEffect("FlamethrowerStop");
  FireFlame();
  // FireFlame has just tied the previous flame to this last one and this one to the nozzle.
  // Cutting that link and forgetting the flame lets the stream fly off, and keeps the next burst
  // from being joined to it.
  if (auto *penLast = dynamic_cast<CProjectile *>(m_penFlame.get());
      penLast != nullptr && !penLast->IsDestroyed()) {
    penLast->m_penChainLink = nullptr;
    m_penFlame = nullptr;
  }
  m_moWeapon.PlayAnim(2, 0);
  SetTimerAfter(m_moWeapon.GetAnimLength(2));
  Jump(StateFlamerStop, StateFlamerStop_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192009e_FlamerStop_02(const CEntityEvent &) {
  if (m_iNapalm < 1) SelectNewWeapon();
  Jump(StateFlamerStop_02, StateIdle, FALSE, EVoid());
  return TRUE;
}

// --- laser: one shot per call, the four barrels in turn ---

BOOL CPlayerWeapons::FireLaser(const CEntityEvent &) {
  // The cell is checked before the wait of 0.1 s, and the shot itself follows in the _02 handler.
  if (ShortOfAmmo(m_iCells, 1, StateFireLaser, StateFireLaser_04)) return TRUE;
  SetTimerAfter(LaserShotTime);
  Jump(StateFireLaser, StateFireLaser_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200ad_FireLaser_02(const CEntityEvent &) {
  // The animation loops and is not restarted, so it runs on smoothly although this handler asks
  // for it at every shot.
  m_moWeapon.PlayAnim(1, AOF_LOOPING | AOF_NORESTART);
  FireLaserRay();
  PlayLocalEffect("Laser_fire");
  DecrementAmmo(m_iCells, 1);
  SpawnRangeSound(20.0f);
  // Barrel by barrel: its attachment and its own sound object, so the shots do not cut each other off.
  const INDEX iBarrel = m_iLaserBarrel & 3;
  // Barrels 0 to 3 are attachments 1 to 4 of the weapon model.
  if (CAttachmentModelObject *pamo = m_moWeapon.GetAttachmentModel(1 + iBarrel))
    pamo->amo_moModelObject.PlayAnim(1, 0);
  if (CPlayer *penPlayer = GetPlayer()) {
    CSoundObject *const apso[4] = {&penPlayer->m_soWeaponSound1, &penPlayer->m_soWeaponSound3,
                                   &penPlayer->m_soWeaponSound4, &penPlayer->m_soWeaponSound2};
    PlaySound(*apso[iBarrel], SOUND_LASER_FIRE, SoundSingle);
  }
  // The barrel advances only after the ray, the attachment and the sound have used it, so that all
  // three belong to the same barrel; after 3 it returns to 0.
  m_iLaserBarrel = (m_iLaserBarrel + 1) % 4;
  return EndShot(m_iCells < 1, StateFireLaser_02, StateFireLaser_03);
}

BOOL CPlayerWeapons::H0x019200af_FireLaser_04(const CEntityEvent &) {
  return EndEmpty(StateFireLaser_04, StateFireLaser_03);
}

// --- cannon: charge, fire, recoil, idle ---
// Charge and shot sounds alternate between two objects each by the parity of the cannonball count, so that a
// new shot does not cut off the last.

CSoundObject *CPlayerWeapons::CannonChargeSound() {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return nullptr;
  // The count must not change between the start of the charge and the shot, or the second call
  // would return the other object and the charge sound would not be muted.
  return (m_iCannonballs & 1) ? &penPlayer->m_soWeaponSound1 : &penPlayer->m_soWeaponSound2;
}

BOOL CPlayerWeapons::CannonFireStart(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  m_tmChargeStart = tmNow;
  m_aMinigunRotation = tmNow;
  m_aMinigunLastRotation = 0.0f;
  m_fChargePull = 0.0f;
  // The sound object is looked up from the current count, and its parameters are set before it
  // plays.
  if (CSoundObject *psoCharge = CannonChargeSound()) {
    psoCharge->Set3DParameters(50.0f, 5.0f, 3.0f, 1.0f);
    PlaySound(*psoCharge, SOUND_CANNON_PREPARE, SoundSingle);
  }
  PlayLocalEffect("Canon_prepare");
  Jump(StateCannonFireStart, StateCannonFireStart_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200b3_CannonFireStart_03(const CEntityEvent &) {
  // With a tick of 0.05 s the charge ends after 20 ticks at the latest, even if fire is still
  // held.
  if (HoldingFire() && ChargedFor(m_aMinigunRotation) < CannonChargeLimit) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateCannonFireStart_03, StateCannonFireStart_01, FALSE, EBegin());
  } else {
    Jump(StateCannonFireStart_03, StateCannonFireStart_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200b2_CannonFireStart_02(const CEntityEvent &) {
  ChargeStep(CannonPullStep);
  Jump(StateCannonFireStart_02, StateCannonFireStart_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200b4_CannonFireStart_04(const CEntityEvent &) {
  m_tmChargeStart = 0.0f;
  // The third parameter is the volume, so this silences the charge sound. It comes before the test
  // below, which mutes the sound also when no shot follows.
  if (CSoundObject *psoCharge = CannonChargeSound()) psoCharge->Set3DParameters(50.0f, 5.0f, 0.0f, 1.0f);
  // Nothing is fired once the cannon has been put away during the charge.
  if (m_iCannonballs <= 0 || m_iCurrentWeapon != WEAPON_IRONCANNON) {
    Jump(StateCannonFireStart_04, StateCannonFireStart_10, FALSE, EInternal());
    return TRUE;
  }
  // The power is taken before m_aMinigunRotation is reused for the time of the shot further down.
  const INDEX iPower = TicksSince(m_aMinigunRotation);
  BodyFireAnimation(LauncherFireBodyAnim, 0);
  if (CPlayer *penPlayer = GetPlayer()) {
    CSoundObject &soShot = (m_iCannonballs & 1) ? penPlayer->m_soWeaponSound3 : penPlayer->m_soWeaponSound4;
    // A stronger shot is louder: 2.0 without charge, 3.0 after 20 ticks. Outside cooperative games
    // it also gets larger distance parameters.
    const FLOAT fVolume = 2.0f + 0.05f * (FLOAT)iPower;
    if (CoopGame()) {
      soShot.Set3DParameters(100.0f, 25.0f, fVolume, 1.0f);
    } else {
      soShot.Set3DParameters(150.0f, 30.0f, fVolume, 1.0f);
    }
    PlaySound(soShot, SOUND_CANNON_FIRE, SoundSingle);
  }
  m_moWeapon.PlayAnim(1, 0);
  FireCannonBall(iPower);
  PlayLocalEffect("Canon");
  // The ball is taken off only after both sound choices, since each of them depends on whether the
  // count is odd or even.
  DecrementAmmo(m_iCannonballs, 1);
  SpawnRangeSound(30.0f);
  // From here on the field holds the time of the shot, against which the recoil loop measures the
  // fire animation.
  m_aMinigunRotation = _pTimer->CurrentTick();
  m_fChargePullOld = m_fChargePull;
  Jump(StateCannonFireStart_04, StateCannonFireStart_07, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200b7_CannonFireStart_07(const CEntityEvent &) {
  // The loop ends when the weapon is back in place and the fire animation has run its length,
  // whichever takes longer. From a full charge the doubling step needs about six ticks; after that
  // the clamp in SpringStep holds the pull at zero.
  if (m_fChargePull > 0.0f || _pTimer->CurrentTick() - m_aMinigunRotation < m_moWeapon.GetAnimLength(1)) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateCannonFireStart_07, StateCannonFireStart_05, FALSE, EBegin());
  } else {
    Jump(StateCannonFireStart_07, StateCannonFireStart_08, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200b6_CannonFireStart_06(const CEntityEvent &) {
  SpringStep(CannonSpringFactor);
  Jump(StateCannonFireStart_06, StateCannonFireStart_07, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200b8_CannonFireStart_08(const CEntityEvent &) {
  ResetWeaponMovingOffset();
  // The weapon is checked again because it may have changed during the recoil, and a choice
  // already made should not be replaced.
  if (m_iCannonballs < 1 && m_iCurrentWeapon == WEAPON_IRONCANNON) SelectNewWeapon();
  Jump(StateCannonFireStart_08, StateCannonFireStart_09, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200ba_CannonFireStart_10(const CEntityEvent &) {
  return EndEmpty(StateCannonFireStart_10, StateCannonFireStart_09);
}
