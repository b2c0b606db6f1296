// The minigun: its barrels spin up before it fires, it fires one bullet a tick while fire is held and bullets
// last, spins dry without them, and spins down slowly at the release. Barrel angle and speed outlive a burst,
// so a quick press again starts from the speed left.
#include "weapons/PlayerWeapons.h"

#include "common/SessionProperties.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeaponsClass.h"
#include "weapons/PlayerWeaponsShots.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

namespace {

using WeaponShots::CoopGame;

// Speeds are in degrees per second, so 500 is a little under one and a half turns of the barrels a
// second.
constexpr ANGLE MinigunFullSpeed = 500.0f;
// From rest to full speed in half a second; from full speed to rest in three.
constexpr ANGLE MinigunSpinUpRate = 1000.0f;
// A burst pressed again one second after the release finds 500 - 166.7 = 333.3 left and needs only
// about 0.17 s to regain full speed.
constexpr ANGLE MinigunSpinDownRate = 166.66667f;
constexpr INDEX MinigunFireBodyAnim = 27;
constexpr INDEX FiringLightAnim = 3;
constexpr INDEX StoppedLightAnim = 5;
constexpr INDEX BarrelsAttachment = 1;
// Bullets beyond 200 add no smoke: a burst leaves at most 200 / 10 = 20 trails.
constexpr INDEX MinigunSmokeCap = 200;
constexpr TIME DryWaitStep = 0.1f;

} // namespace

void CPlayerWeapons::RotateMinigun() {
  CAttachmentModelObject *pamo = m_moWeapon.GetAttachmentModel(BarrelsAttachment);
  if (pamo == nullptr) return;
  pamo->amo_plRelative.pl_OrientationAngle(3) =
      m_aMinigunLastRotation + (m_aMinigunRotation - m_aMinigunLastRotation) * _pTimer->GetLerpFactor();
}

// The old angle must be saved before the addition, because RotateMinigun interpolates between the
// two. The spin-up and spin-down steps call this before they change the speed, so a tick's turn
// uses the speed it began with. The angle is not wrapped at 360, which keeps both values on one
// scale.
void CPlayerWeapons::MinigunBarrelStep() {
  m_aMinigunLastRotation = m_aMinigunRotation;
  m_aMinigunRotation += m_aMinigunSpeed * CTimer::TickQuantum;
}

// Chooses between the two firing placements for smoke and cases. Without a player it answers
// FALSE, the first-person placement.
BOOL CPlayerWeapons::MinigunThirdPerson() const {
  const CPlayer *penPlayer = GetPlayer();
  return penPlayer != nullptr &&
         (penPlayer->m_penActiveCamera != nullptr || penPlayer->m_penThirdPersonView != nullptr);
}

// The firing animation, light and loop of a burst with bullets.
void CPlayerWeapons::MinigunStartFiring() {
  CPlayer *penPlayer = GetPlayer();
  // This loop runs on by itself. MiniGunFire_03 replaces it with silence when the bullets end, and
  // MiniGunFire_04 turns its volume to zero at the release.
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_MINI_GUN_FIRE, SoundLoop);
  PlayLightAnim(FiringLightAnim, AOF_LOOPING);
  BodyFireAnimation(MinigunFireBodyAnim, AOF_LOOPING);
}

// One trail for every ten bullets of the burst, from the barrels' end.
void CPlayerWeapons::MinigunSmoke() {
  CPlayer *penPlayer = GetPlayer();
  if (!hud_bShowWeapon || penPlayer == nullptr || PlayerDiving()) return;
  // Counts the burst from the bullets noted by MiniGunFire: 135 at the start and 100 now make 35
  // fired and three trails. Bullets picked up meanwhile lower the count, and a result under ten,
  // negative ones included, leaves no trail.
  const INDEX ctFired = Min(m_iBulletsOnFireStart - m_iBullets, MinigunSmokeCap);
  const FLOAT3D vPlayerSpeed = penPlayer->en_vCurrentTranslationAbsolute;
  const BOOL b3rdPerson = MinigunThirdPerson();
  for (INDEX iSmoke = 0; iSmoke < ctFired / 10; iSmoke++) {
    CPlacement3D plSmoke;
    if (b3rdPerson) {
      CalcWeaponPosition3rdPersonView(FLOAT3D(0.25f, 0.3f, -2.5f), plSmoke, FALSE);
    } else {
      CalcWeaponPosition(FLOAT3D(-0.06f, 0.0f, -0.6f), plSmoke, FALSE);
    }
    // Trail n starts n ticks late. Its position is moved ahead by what the player covers in that
    // time, so the trails stay with a running player instead of appearing behind.
    const TIME tmOffset = iSmoke * CTimer::TickQuantum;
    ShellLaunchData *psld =
        LaunchShellAt(SHK_SMOKE_TRAIL, plSmoke, FLOAT3D(-0.06f, FRnd() / 4.0f, -0.06f), FALSE);
    if (psld == nullptr) return;
    psld->sld_vPosition += vPlayerSpeed * tmOffset;
    psld->sld_vSpeed += vPlayerSpeed;
    psld->sld_tmStart += tmOffset;
    // Grows with the burst: 50 bullets give 1.75, and 200 or more give 4.75.
    psld->sld_fParameter = ctFired / 50.0f + 0.75f;
  }
}

// --- spin-up ---

BOOL CPlayerWeapons::MiniGunSpinUp(const CEntityEvent &) {
  // AOF_NORESTART lets the animation run on when spin-up is entered again out of a spin-down.
  m_moWeapon.PlayAnim(1, AOF_LOOPING | AOF_NORESTART);
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) penAnimator->m_tmLastActivity = _pTimer->CurrentTick();
  m_vFarMark = FLOAT3D(32000.0f, 32000.0f, 32000.0f);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) {
    // Silence goes in before the volume is raised: after a release the firing loop may still be
    // running here at volume zero, and the next line would make it heard again.
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_SILENCE, SoundSingle);
    penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 2.0f, 1.0f);
    penPlayer->m_soWeaponSound2.Set3DParameters(50.0f, 5.0f, 1.0f, 1.0f);
    penPlayer->m_soWeaponSound3.Set3DParameters(50.0f, 5.0f, 1.0f, 1.0f);
    PlaySound(penPlayer->m_soWeaponSound3, SOUND_MINI_GUN_CLICK, SoundSingle);
    // Sound 2 follows the barrels through the phases: up here, the steady loop in MiniGunFire,
    // down in MiniGunSpinDown.
    PlaySound(penPlayer->m_soWeaponSound2, SOUND_MINI_GUN_ROTATE_UP, SoundSingle);
  }
  PlayLocalEffect("Minigun_rotateup");
  // Enters the loop at its test and leaves the speed as it is, so barrels already at full speed or
  // a fire button already released cost no extra tick.
  Jump(StateMiniGunSpinUp, StateMiniGunSpinUp_03, FALSE, EInternal());
  return TRUE;
}

// The last step may pass full speed; MiniGunSpinUp_04 trims it. If a step adds 50, a start from
// 480 reaches 530 and is cut to 500.
BOOL CPlayerWeapons::H0x01920069_MiniGunSpinUp_02(const CEntityEvent &) {
  MinigunBarrelStep();
  m_aMinigunSpeed += MinigunSpinUpRate * CTimer::TickQuantum;
  Jump(StateMiniGunSpinUp_02, StateMiniGunSpinUp_03, FALSE, EInternal());
  return TRUE;
}

// Loop test of the spin-up. Full speed and an early release both lead to MiniGunSpinUp_04, which
// asks HoldingFire again to tell them apart.
BOOL CPlayerWeapons::H0x0192006a_MiniGunSpinUp_03(const CEntityEvent &) {
  if (m_aMinigunSpeed < MinigunFullSpeed && HoldingFire()) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateMiniGunSpinUp_03, StateMiniGunSpinUp_01, FALSE, EBegin());
  } else {
    Jump(StateMiniGunSpinUp_03, StateMiniGunSpinUp_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192006b_MiniGunSpinUp_04(const CEntityEvent &) {
  m_aMinigunSpeed = Min(m_aMinigunSpeed, MinigunFullSpeed);
  // A short tap fires nothing and coasts from the speed reached: 200 takes 200 / 166.7 = 1.2 s to
  // stop.
  Jump(StateMiniGunSpinUp_04, HoldingFire() ? StateMiniGunFire : StateMiniGunSpinDown, FALSE, EVoid());
  return TRUE;
}

// --- firing ---

BOOL CPlayerWeapons::MiniGunFire(const CEntityEvent &) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr)
    PlaySound(penPlayer->m_soWeaponSound2, SOUND_MINI_GUN_ROTATE, SoundLoop | SOF_REPLACE);
  PlayLocalEffect("Minigun_rotate");
  if (HoldingFire() && m_iBullets > 0) MinigunStartFiring();
  // Must be noted before MiniGunFire_03 spends the first bullet, since MinigunSmoke measures the
  // burst from it.
  m_iBulletsOnFireStart = m_iBullets;
  Jump(StateMiniGunFire, StateMiniGunFire_03, FALSE, EInternal());
  return TRUE;
}

// The speed is left alone while firing, so the barrels keep what MiniGunSpinUp_04 set, even when
// they spin dry.
BOOL CPlayerWeapons::H0x0192006e_MiniGunFire_02(const CEntityEvent &) {
  MinigunBarrelStep();
  Jump(StateMiniGunFire_02, StateMiniGunFire_03, FALSE, EInternal());
  return TRUE;
}

// One tick of firing. The release is tested first, so no bullet leaves once fire is let go or a
// weapon change is pending.
BOOL CPlayerWeapons::H0x0192006f_MiniGunFire_03(const CEntityEvent &) {
  if (!HoldingFire()) {
    Jump(StateMiniGunFire_03, StateMiniGunFire_04, FALSE, EInternal());
    return TRUE;
  }
  // Bullets arrived while spinning dry.
  if (!m_bHasAmmo && m_iBullets > 0) {
    MinigunStartFiring();
    PlayLocalEffect("Minigun_fire");
    m_bHasAmmo = TRUE;
  }
  // With one bullet left this tick still fires it; the next tick finds none and spins dry for as
  // long as fire is held.
  if (m_iBullets < 1) {
    // The flag is still TRUE only in the first dry tick, so the burst's smoke is let out once and
    // not on every tick that follows.
    if (m_bHasAmmo) MinigunSmoke();
    m_bHasAmmo = FALSE;
    CPlayer *penPlayer = GetPlayer();
    if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_SILENCE, SoundSingle);
    PlayLightAnim(StoppedLightAnim, AOF_LOOPING);
    CPlayerAnimator *penAnimator = GetAnimator();
    if (penAnimator != nullptr) penAnimator->FireAnimationOff();
  } else {
    const BOOL bCoop = CoopGame();
    FireMachineBullet(WeaponViewFireX[WEAPON_MINIGUN], WeaponViewFireY[WEAPON_MINIGUN], 750.0f, 10.0f,
                      bCoop ? 0.01f : 0.03f, bCoop ? 0.5f : 0.0f);
    DoRecoil();
    SpawnRangeSound(60.0f);
    DecrementAmmo(m_iBullets, 1);
    SetFlare(0, 2);
    LaunchMinigunCase();
  }
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMiniGunFire_03, StateMiniGunFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920070_MiniGunFire_04(const CEntityEvent &) {
  // After a dry spin the flag is FALSE and the smoke has already been let out by MiniGunFire_03.
  if (m_bHasAmmo) MinigunSmoke();
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) penAnimator->FireAnimationOff();
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 0.0f, 1.0f);
  PlayLightAnim(StoppedLightAnim, AOF_LOOPING);
  Jump(StateMiniGunFire_04, StateMiniGunSpinDown, FALSE, EVoid());
  return TRUE;
}

void CPlayerWeapons::LaunchMinigunCase() {
  CPlacement3D plCase;
  if (MinigunThirdPerson()) {
    CalcWeaponPosition3rdPersonView(FLOAT3D(0.2f, 0.2f, -0.31f), plCase, FALSE);
  } else {
    CalcWeaponPosition(FLOAT3D(0.2f, 0.0f, -0.31f), plCase, FALSE);
  }
  LaunchShellAt(SHK_BULLET_CASE, plCase, EjectSpeed(), TRUE);
  // A diving player also lets out a bubble, turned the same way as the case.
  if (!PlayerDiving()) return;
  CPlacement3D plBubble;
  CalcWeaponPosition(FLOAT3D(0.2f, 0.0f, -0.31f), plBubble, FALSE);
  plBubble.pl_OrientationAngle = plCase.pl_OrientationAngle;
  LaunchShellAt(SHK_BUBBLE, plBubble, FLOAT3D(0.3f, 0.0f, 0.0f), TRUE);
}

// --- spin-down ---

BOOL CPlayerWeapons::MiniGunSpinDown(const CEntityEvent &) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) {
    PlaySound(penPlayer->m_soWeaponSound4, SOUND_MINI_GUN_CLICK, SoundSingle);
    PlaySound(penPlayer->m_soWeaponSound2, SOUND_MINI_GUN_ROTATE_DOWN, SoundSingle | SOF_REPLACE);
    // The effect runs on the machine of the player who holds the gun, so other machines in a
    // network game have nothing to stop.
    if (_pNetwork->IsPlayerLocal(penPlayer)) Haptic_StopEffect("Minigun_rotate");
  }
  PlayLocalEffect("Minigun_rotatedown");
  Jump(StateMiniGunSpinDown, StateMiniGunSpinDown_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920073_MiniGunSpinDown_02(const CEntityEvent &) {
  MinigunBarrelStep();
  // May fall below zero; MiniGunSpinDown_03 takes that as stopped and MiniGunSpinDown_04 lifts it
  // back to zero.
  m_aMinigunSpeed -= MinigunSpinDownRate * CTimer::TickQuantum;
  // Stands before the test of m_bChangeWeapon, so that a change asked for in this tick ends the
  // spin-down in the same tick.
  if (m_iBullets < 1) SelectNewWeapon();
  // A weapon change stops the barrels at once.
  if (m_bChangeWeapon) {
    m_aMinigunSpeed = 0.0f;
    // Equal angles hold the barrels still. Left apart, RotateMinigun would go on sliding between
    // them, as no further step brings them together.
    m_aMinigunLastRotation = m_aMinigunRotation;
    CPlayerAnimator *penAnimator = GetAnimator();
    if (penAnimator != nullptr) penAnimator->FireAnimationOff();
    Jump(StateMiniGunSpinDown_02, StateIdle, FALSE, EVoid());
    return TRUE;
  }
  Jump(StateMiniGunSpinDown_02, StateMiniGunSpinDown_03, FALSE, EInternal());
  return TRUE;
}

// Loop test of the spin-down. Fire pressed with bullets left breaks it early and keeps the speed;
// without bullets the barrels coast to rest even while fire is held.
BOOL CPlayerWeapons::H0x01920074_MiniGunSpinDown_03(const CEntityEvent &) {
  if (m_aMinigunSpeed > 0.0f && !(HoldingFire() && m_iBullets > 0)) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateMiniGunSpinDown_03, StateMiniGunSpinDown_01, FALSE, EBegin());
  } else {
    Jump(StateMiniGunSpinDown_03, StateMiniGunSpinDown_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920075_MiniGunSpinDown_04(const CEntityEvent &) {
  m_aMinigunSpeed = Max(m_aMinigunSpeed, 0.0f);
  m_aMinigunLastRotation = m_aMinigunRotation;
  // Spin-up goes on from the speed left: from 300 it needs only (500 - 300) / 1000 = 0.2 s.
  if (HoldingFire() && m_iBullets > 0) {
    Jump(StateMiniGunSpinDown_04, StateMiniGunSpinUp, FALSE, EVoid());
    return TRUE;
  }
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) penAnimator->m_tmLastActivity = _pTimer->CurrentTick();
  if (m_iBullets < 1) {
    Jump(StateMiniGunSpinDown_04, StateMiniGunSpinDown_07, FALSE, EInternal());
  } else {
    Jump(StateMiniGunSpinDown_04, StateMiniGunSpinDown_09, FALSE, EInternal());
  }
  return TRUE;
}

// Out of bullets: waits while fire is still held before another weapon is chosen.
BOOL CPlayerWeapons::H0x01920078_MiniGunSpinDown_07(const CEntityEvent &) {
  if (HoldingFire()) {
    // Fire is looked at ten times a second. A pending weapon change also makes HoldingFire FALSE
    // and so ends the wait.
    SetTimerAfter(DryWaitStep);
    Jump(StateMiniGunSpinDown_07, StateMiniGunSpinDown_05, FALSE, EBegin());
  } else {
    Jump(StateMiniGunSpinDown_07, StateMiniGunSpinDown_08, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920079_MiniGunSpinDown_08(const CEntityEvent &) {
  SelectNewWeapon();
  Jump(StateMiniGunSpinDown_08, StateMiniGunSpinDown_09, FALSE, EInternal());
  return TRUE;
}
