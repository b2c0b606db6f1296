// The hit-scan weapons: a shot creates a bullet, lets it cast its ray and damage what it hits, and destroys
// it within the one call; around it the weapon plays its animations, sounds, flare and feedback and spends
// its ammunition. The colts keep a magazine of six that refills for free.
#include "weapons/PlayerWeapons.h"

#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "projectiles/Bullet.h"
#include "weapons/PlayerWeaponsClass.h"
#include "weapons/PlayerWeaponsShots.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

#include <iterator>

namespace {

using WeaponShots::CoopGame;

// NORESTART lets a state ask for this animation again and again: one that is already running
// carries on instead of jumping back to its first frame.
constexpr ULONG WaitAnimFlags = AOF_LOOPING | AOF_NORESTART;
// Ray size for the colts and the sniper, and for shotgun pellets in a coop game; elsewhere pellets
// use the wider PelletRayWidth.
constexpr FLOAT BulletRayWidth = 0.1f;
constexpr FLOAT BulletRange = 500.0f;
constexpr FLOAT RangeSoundInterval = 0.5f;
constexpr FLOAT PelletRayWidth = 0.3f;
constexpr FLOAT SniperMissLength = 500.0f;
constexpr INDEX ColtMagazine = 6;
constexpr INDEX ColtFireBodyAnim = 4;
constexpr INDEX ColtLeftFireBodyAnim = 5;
constexpr INDEX ColtReloadAnim = 9;
constexpr INDEX ColtWaitAnim = 4;
constexpr INDEX ShotLightAnim = 4;
constexpr INDEX ShotgunFireBodyAnim = 16;
constexpr INDEX TommyGunFireBodyAnim = 17;
constexpr INDEX BurstLightAnim = 3;
constexpr INDEX StoppedLightAnim = 5;
constexpr TIME TommyGunShotTime = 0.1f;
// The burst's smoke counts at most this many bullets.
constexpr INDEX TommyGunSmokeCap = 100;
// The colt's shot ends this much before its animation, so a held trigger fires smoothly. Waits are kept at 0
// or more: one set before the world's start would never fire.
constexpr FLOAT ColtShotOverlap = 0.05f;
// Taken off the second gun's reload wait, so the magazine is full again a quarter second before
// that gun's animation ends.
constexpr FLOAT DoubleColtReloadOverlap = 0.25f;

// The kinds of the player's shell records.
const FLOAT3D BubbleOffset(0.2f, 0.0f, -0.31f);
const FLOAT3D BubbleSpeed(0.3f, 0.0f, 0.0f);
// Ahead of the gun in weapon space, where -Z points forward. Both shotguns start their smoke here.
const FLOAT3D MuzzleSmokeOffset(0.2f, 0.0f, -1.25f);

// Pellet patterns across the bullet's right and up axes, scaled by range and stretch.
constexpr FLOAT SingleShotgunPellets[][2] = {{-0.3f, 0.1f},  {0.0f, 0.1f},  {0.3f, 0.1f}, {-0.4f, -0.1f},
                                             {-0.1f, -0.1f}, {0.1f, -0.1f}, {0.4f, -0.1f}};
// Fourteen pellets in rows of 3, 4, 3 and 4. At range 500 and stretch 0.3 the scale is 150, so the
// outermost pellet at 0.4 aims 60 units to the side.
constexpr FLOAT DoubleShotgunPellets[][2] = {{-0.3f, 0.15f}, {0.0f, 0.15f},  {0.3f, 0.15f},   {-0.4f, 0.05f},
                                             {-0.1f, 0.05f}, {0.1f, 0.05f},  {0.4f, 0.05f},   {-0.3f, -0.05f},
                                             {0.0f, -0.05f}, {0.3f, -0.05f}, {-0.4f, -0.15f}, {-0.1f, -0.15f},
                                             {0.1f, -0.15f}, {0.4f, -0.15f}};

} // namespace

// --- the bullet operations ---

void CPlayerWeapons::CreateBullet(FLOAT fDamage) {
  // The bullet is born at m_plBullet, so that placement must be worked out before this call. If
  // creation fails, m_penBullet stays null and ShootPreparedBullet then does nothing.
  m_penBullet = static_cast<CBullet *>(CreateEntity(m_plBullet, CLASS_BULLET));
  if (m_penBullet == nullptr) return;
  EBulletInit eInit;
  eInit.penOwner = m_penPlayer;
  eInit.fDamage = fDamage;
  m_penBullet->Initialize(eInit);
}

// Second half of every shot: it expects a bullet made by one of the Prepare methods, and the
// callback decides how the bullet is spread and how often it is launched.
template <class Launch> void CPlayerWeapons::ShootPreparedBullet(FLOAT fRange, FLOAT fSize, Launch fnLaunch) {
  if (m_penBullet == nullptr) return;
  // The straight aim comes first, because the callbacks that spread the shot work from it.
  m_penBullet->CalcTarget(fRange);
  m_penBullet->m_fBulletSize = fSize;
  fnLaunch(*m_penBullet);
  m_penBullet->DestroyBullet();
  // The pointer is cleared along with the bullet, so between shots m_penBullet never refers to a
  // destroyed entity.
  m_penBullet = nullptr;
}

// First half of a shot. The order matters: CreateBullet reads the placement that
// CalcWeaponPosition writes.
void CPlayerWeapons::PrepareBullet(FLOAT fX, FLOAT fY, FLOAT fDamage) {
  CalcWeaponPosition(FLOAT3D(fX, fY, 0.0f), m_plBullet, TRUE);
  CreateBullet(fDamage);
}

void CPlayerWeapons::FireOneBullet(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage) {
  PrepareBullet(fX, fY, fDamage);
  ShootPreparedBullet(fRange, BulletRayWidth, [](CBullet &bl) { bl.LaunchBullet(TRUE, FALSE, TRUE); });
}

// Imprecision turns the firing placement at random; the start is kept for the trail.
void CPlayerWeapons::PrepareSniperBullet(FLOAT fX, FLOAT fY, FLOAT fDamage, FLOAT fImprecision) {
  CalcWeaponPositionImprecise(FLOAT3D(fX, fY, 0.0f), m_plBullet, TRUE, fImprecision);
  CreateBullet(fDamage);
  if (m_penBullet == nullptr) return;
  // Taken before the launch, since the bullet is gone once ShootPreparedBullet returns. Without a
  // bullet the previous source stays.
  m_vBulletSource = m_penBullet->GetPlacement().pl_PositionVector;
}

void CPlayerWeapons::FireSniperBullet(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage, FLOAT fImprecision) {
  PrepareSniperBullet(fX, fY, fDamage, fImprecision);
  ShootPreparedBullet(fRange, BulletRayWidth, [this](CBullet &bl) {
    bl.LaunchBullet(TRUE, FALSE, TRUE);
    // A shot into nothing draws its trail far ahead.
    if (bl.m_vHitPoint == FLOAT3D(0.0f, 0.0f, 0.0f)) {
      // A hit point of all zeros stands for no hit. The trail then runs 500 units along the
      // bullet's own forward axis, even though the ray itself was cast over 1000 or 1500.
      m_vBulletTarget = m_vBulletSource + bl.GetRotationMatrix() * FLOAT3D(0.0f, 0.0f, -SniperMissLength);
    } else {
      m_vBulletTarget = bl.m_vHitPoint;
    }
  });
}

// All pellets come from one bullet, each spread from the same aim; only the first two make hit sounds.
void CPlayerWeapons::FireBullets(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage, INDEX ctPellets,
                                 const FLOAT (*afPellets)[2], FLOAT fStretch, FLOAT fJitter) {
  PrepareBullet(fX, fY, fDamage);
  // Pattern offsets are fractions of the range. The single shotgun has 500 * 0.2 = 100, so a
  // pellet at -0.3 aims 30 units to the left and a jitter of 0.03 adds up to a 3 unit scatter
  // setting.
  const FLOAT fScale = fRange * fStretch;
  ShootPreparedBullet(fRange, CoopGame() ? BulletRayWidth : PelletRayWidth, [&](CBullet &bl) {
    for (INDEX iPellet = 0; iPellet < ctPellets; iPellet++) {
      bl.CalcJitterTargetFixed(afPellets[iPellet][0] * fScale, afPellets[iPellet][1] * fScale,
                               fJitter * fScale);
      // The first argument switches the hit sound, so pellets 0 and 1 are heard and the others
      // only do damage.
      bl.LaunchBullet(iPellet < 2, FALSE, TRUE);
    }
  });
}

void CPlayerWeapons::FireMachineBullet(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage, FLOAT fJitter,
                                       FLOAT fBulletSize) {
  PrepareBullet(fX, fY, fDamage);
  // Jitter grows with range: 0.03 at 500 gives 15 and 0.01 gives 5. There is no fixed pattern as
  // with the shotguns, just the random offset around the aim.
  ShootPreparedBullet(fRange, fBulletSize, [&](CBullet &bl) {
    bl.CalcJitterTarget(fJitter * fRange);
    bl.LaunchBullet(TRUE, FALSE, TRUE);
  });
}

// Wakes the enemies around the player, at most once per half second whatever fires.
void CPlayerWeapons::SpawnRangeSound(FLOAT fRange) {
  const TIME tmNow = _pTimer->CurrentTick();
  // The stamp is shared by all weapons, and the first noise decides the range: a louder shot
  // within the half second is dropped, not merged. After a sound at 10.0 the next one needs a time
  // later than 10.5.
  if (tmNow <= m_tmRangeSoundSpawned + RangeSoundInterval) return;
  m_tmRangeSoundSpawned = tmNow;
  ::SpawnRangeSound(m_penPlayer, m_penPlayer, SOUND_PLAYERNOISE, fRange);
}

// Haptics belong to the machine the player sits at, so the effect is skipped for players who are
// not local.
void CPlayerWeapons::PlayLocalEffect(const char *strEffect) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr && _pNetwork->IsPlayerLocal(penPlayer)) Haptic_PlayEffect(strEffect);
}

void CPlayerWeapons::BodyFireAnimation(INDEX iAnim, ULONG ulFlags) {
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) penAnimator->FireAnimation(iAnim, ulFlags);
}

// --- colt ---

INDEX CPlayerWeapons::ColtShot(INDEX iWeapon, FLOAT fDamage, FLOAT fNoiseRange) {
  // Shared by the single colt and the right gun of the pair. It returns the animation it picked,
  // because the callers time their waits by that animation's length.
  BodyFireAnimation(ColtFireBodyAnim, 0);
  FireOneBullet(WeaponViewFireX[iWeapon], WeaponViewFireY[iWeapon], BulletRange, fDamage);
  DoRecoil();
  SpawnRangeSound(fNoiseRange);
  PlayLocalEffect("Colt_fire");
  // There is no check for zero here. The count stays valid because each fire procedure ends in
  // ReloadIfEmpty, which refills the magazine before another shot can be taken.
  m_iColtBullets--;
  SetFlare(0, 2);
  PlayLightAnim(ShotLightAnim, 0);
  // One of the three fire animations, 1 to 3, at random.
  const INDEX iAnim = 1 + (INDEX)(IRnd() % 3);
  m_moWeapon.PlayAnim(iAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_COLT_FIRE, SoundSingle);
  return iAnim;
}

// TRUE means that the reload procedure has already been ended with Return, so the caller must
// leave at once without setting a timer or jumping.
BOOL CPlayerWeapons::MagazineFull(SLONG slReload) {
  if (m_iColtBullets != ColtMagazine) return FALSE;
  Return(slReload, EEnd());
  return TRUE;
}

BOOL CPlayerWeapons::RefillMagazine(SLONG slThisState) {
  // The count changes only at the end of a reload, after its waits. A partly used magazine goes to
  // six as well, and no ammunition count is reduced for it.
  m_iColtBullets = ColtMagazine;
  Return(slThisState, EEnd());
  return TRUE;
}

// An empty magazine reloads in place of the shot: the reload's return ends the fire state's call.
BOOL CPlayerWeapons::ReloadIfEmpty(SLONG slThisState, SLONG slReload) {
  // The sixth shot takes the count from 1 to 0 and leads into the reload; with one to five left
  // the fire procedure simply returns.
  if (m_iColtBullets == 0) {
    Jump(slThisState, slReload, FALSE, EBegin());
  } else {
    Return(slThisState, EEnd());
  }
  return TRUE;
}

BOOL CPlayerWeapons::FireColt(const CEntityEvent &) {
  const INDEX iAnim = ColtShot(WEAPON_COLT, CoopGame() ? 10.0f : 20.0f, 40.0f);
  // An animation of 0.60 seconds gives a wait of 0.55; one shorter than the overlap gives 0.
  SetTimerAfter(ClampDn(m_moWeapon.GetAnimLength(iAnim) - ColtShotOverlap, 0.0f));
  Jump(StateFireColt, StateFireColt_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192003d_FireColt_02(const CEntityEvent &) {
  // The gun goes back to its waiting pose before the magazine is checked, so this pose also shows
  // when no reload follows.
  m_moWeapon.PlayAnim(ColtWaitAnim, WaitAnimFlags);
  return ReloadIfEmpty(StateFireColt_02, StateReloadColt);
}

BOOL CPlayerWeapons::ReloadColt(const CEntityEvent &) {
  // A full magazine has nothing to reload, so this must come before any sound or animation starts.
  if (MagazineFull(StateReloadColt)) return TRUE;
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound2, SOUND_COLT_RELOAD, SoundSingle);
  m_moWeapon.PlayAnim(ColtReloadAnim, 0);
  PlayLocalEffect("Colt_reload");
  SetTimerAfter(m_moWeapon.GetAnimLength(ColtReloadAnim));
  Jump(StateReloadColt, StateReloadColt_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920040_ReloadColt_02(const CEntityEvent &) {
  return RefillMagazine(StateReloadColt_02);
}

// --- double colt: only the right gun takes a cartridge, so a full magazine gives twelve shots ---

BOOL CPlayerWeapons::FireDoubleColt(const CEntityEvent &) {
  // The animation is kept in a member because the left gun plays the same one in a later state,
  // where a local variable would be gone.
  m_iAnim = ColtShot(WEAPON_DOUBLECOLT, 10.0f, 50.0f);
  // The left gun fires halfway through the right gun's animation. With 0.6 seconds the shots are
  // 0.3 apart, and the second half of the wait follows the left shot.
  SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim) / 2.0f);
  Jump(StateFireDoubleColt, StateFireDoubleColt_01, FALSE, EBegin());
  return TRUE;
}

// The left gun: its shot is the right gun's mirrored sideways.
BOOL CPlayerWeapons::H0x01920043_FireDoubleColt_02(const CEntityEvent &) {
  BodyFireAnimation(ColtLeftFireBodyAnim, 0);
  // Raised for this one shot only. Left on, it would also mirror the shots of the right gun that
  // follow.
  m_bMirrorFire = TRUE;
  FireOneBullet(WeaponViewFireX[WEAPON_DOUBLECOLT], WeaponViewFireY[WEAPON_DOUBLECOLT], BulletRange, 10.0f);
  m_bMirrorFire = FALSE;
  DoRecoil();
  PlayLocalEffect("Colt_fire");
  // SetFlare serves the first gun; the second has its own flare state, which is set both in the
  // weapon and in the body's animator.
  m_iSecondFlare = 2;
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) penAnimator->m_iSecondFlareState = 2;
  PlayLightAnim(ShotLightAnim, 0);
  m_moWeaponSecond.PlayAnim(m_iAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  // The left gun has its own sound channel, so its shot does not cut off the right gun's, which
  // may still be playing on the first.
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound2, SOUND_COLT_FIRE, SoundSingle);
  SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim) / 2.0f);
  Jump(StateFireDoubleColt_02, StateFireDoubleColt_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920045_FireDoubleColt_04(const CEntityEvent &) {
  return ReloadIfEmpty(StateFireDoubleColt_04, StateReloadDoubleColt);
}

BOOL CPlayerWeapons::ReloadDoubleColt(const CEntityEvent &) {
  if (MagazineFull(StateReloadDoubleColt)) return TRUE;
  m_moWeapon.PlayAnim(ColtReloadAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  // Reload sounds use channels three and four, leaving the tails of the last two shots on one and
  // two.
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound3, SOUND_COLT_RELOAD, SoundSingle);
  // The guns reload staggered. For an animation of 2.0 seconds the left starts at 1.0 and waits
  // 1.75, so the magazine is refilled at 2.75, while the left gun would finish at 3.0.
  SetTimerAfter(m_moWeapon.GetAnimLength(ColtReloadAnim) / 2.0f);
  Jump(StateReloadDoubleColt, StateReloadDoubleColt_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920048_ReloadDoubleColt_02(const CEntityEvent &) {
  m_moWeaponSecond.PlayAnim(ColtReloadAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound4, SOUND_COLT_RELOAD, SoundSingle);
  PlayLocalEffect("Colt_reload");
  SetTimerAfter(ClampDn(m_moWeapon.GetAnimLength(ColtReloadAnim) - DoubleColtReloadOverlap, 0.0f));
  Jump(StateReloadDoubleColt_02, StateReloadDoubleColt_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192004a_ReloadDoubleColt_04(const CEntityEvent &) {
  return RefillMagazine(StateReloadDoubleColt_04);
}

// --- shells, smoke and bubbles in the player's ring ---

ShellLaunchData *CPlayerWeapons::LaunchShell(ShellKind shkKind, const FLOAT3D &vOffset, const FLOAT3D &vSpeed,
                                             BOOL bPlayerUp) {
  CPlacement3D plShell;
  // The offset is in weapon space; the placement that comes out holds the world position and the
  // weapon's orientation, which LaunchShellAt uses to turn the speed.
  CalcWeaponPosition(vOffset, plShell, FALSE);
  return LaunchShellAt(shkKind, plShell, vSpeed, bPlayerUp);
}

ShellLaunchData *CPlayerWeapons::LaunchShellAt(ShellKind shkKind, const CPlacement3D &plShell,
                                               const FLOAT3D &vSpeed, BOOL bPlayerUp) {
  CPlayer *penPlayer = GetPlayer();
  // Nothing is launched while the weapon is hidden or without a player. Callers that go on to
  // change the record must check for null.
  if (!hud_bShowWeapon || penPlayer == nullptr) return nullptr;
  FLOATmatrix3D mRot;
  MakeRotationMatrixFast(mRot, plShell.pl_OrientationAngle);
  // Cases and shotgun shells take the player's up direction, while smoke puffs take that of the
  // weapon, which tilts with the aim.
  const FLOATmatrix3D &mUp = bPlayerUp ? penPlayer->GetRotationMatrix() : mRot;
  ShellLaunchData &sld = penPlayer->m_asldShells[penPlayer->m_iNextShell];
  sld.sld_vPosition = plShell.pl_PositionVector;
  sld.sld_vSpeed = mRot * vSpeed;
  // The second column of a rotation matrix is its up axis in world space.
  sld.sld_vUp = FLOAT3D(mUp(1, 2), mUp(2, 2), mUp(3, 2));
  sld.sld_tmStart = _pTimer->CurrentTick();
  sld.sld_shkKind = shkKind;
  // The index wraps round, so a new launch overwrites the oldest record once the ring is full.
  penPlayer->m_iNextShell = (penPlayer->m_iNextShell + 1) % PLAYER_LAUNCH_RING_SIZE;
  // This points into the ring itself, so the caller can still adjust the record, but should not
  // keep the pointer: later launches reuse the slot.
  return &sld;
}

BOOL CPlayerWeapons::PlayerDiving() const {
  const CPlayer *penPlayer = GetPlayer();
  return penPlayer != nullptr && penPlayer->m_psPosture == PlayerStateDive;
}

// Cases and shotgun shells fly off to the right and up, a little apart each time.
FLOAT3D CPlayerWeapons::EjectSpeed() {
  // The draws are separate statements to fix their order; as arguments of one call they could be
  // evaluated in any order. The speed comes out at 2 to 3 right, 5 to 6 up and 2 to 3 backward or
  // forward along -Z.
  const FLOAT fR1 = FRnd();
  const FLOAT fR2 = FRnd();
  const FLOAT fR3 = FRnd();
  return FLOAT3D(2.0f + fR1, 5.0f + fR2, -2.0f - fR3);
}

// A bubble follows the case when under water.
void CPlayerWeapons::LaunchBulletCase(const FLOAT3D &vOffset) {
  LaunchShell(SHK_BULLET_CASE, vOffset, EjectSpeed(), TRUE);
  if (PlayerDiving()) LaunchShell(SHK_BUBBLE, BubbleOffset, BubbleSpeed, TRUE);
}

// --- the steps every fire procedure takes ---

BOOL CPlayerWeapons::ShortOfAmmo(INDEX iAmmo, INDEX iNeeded, SLONG slProcedure, SLONG slEmpty) {
  // TRUE means the jump to the empty state is made and the caller must return without firing. A
  // double shotgun with one shell left ends here, since 1 is less than 2.
  if (iAmmo >= iNeeded) return FALSE;
  Jump(slProcedure, slEmpty, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::EndShot(BOOL bSpent, SLONG slThisState, SLONG slEnd) {
  // Another weapon is chosen as soon as the last usable round is gone, not when the trigger is
  // next pulled.
  if (bSpent) SelectNewWeapon();
  Jump(slThisState, slEnd, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::EndEmpty(SLONG slThisState, SLONG slEnd) {
  // Clearing both flags marks the weapon as out of ammunition and stops the firing. It then leaves
  // through the same end state as a normal shot.
  m_bHasAmmo = FALSE;
  m_bFireWeapon = FALSE;
  Jump(slThisState, slEnd, FALSE, EInternal());
  return TRUE;
}

// --- shotguns ---

BOOL CPlayerWeapons::FireSingleShotgun(const CEntityEvent &) {
  // This must come before any effect, so that an empty gun neither flashes nor sounds and the
  // count cannot go below zero.
  if (ShortOfAmmo(m_iShells, 1, StateFireSingleShotgun, StateFireSingleShotgun_06)) return TRUE;
  const BOOL bCoop = CoopGame();
  BodyFireAnimation(ShotgunFireBodyAnim, 0);
  FireBullets(WeaponViewFireX[WEAPON_SINGLESHOTGUN], WeaponViewFireY[WEAPON_SINGLESHOTGUN], BulletRange,
              10.0f, std::size(SingleShotgunPellets), SingleShotgunPellets, 0.2f, 0.03f);
  DoRecoil();
  SpawnRangeSound(60.0f);
  PlayLocalEffect("Snglshotgun_fire");
  DecrementAmmo(m_iShells, 1);
  SetFlare(0, 2);
  PlayLightAnim(ShotLightAnim, 0);
  // Kept in a member, because the next state subtracts the first wait from this animation's
  // length.
  m_iAnim = bCoop ? 6 : 7;
  m_moWeapon.PlayAnim(m_iAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_SINGLE_SHOTGUN_FIRE, SoundSingle);
  if (PlayerDiving()) {
    LaunchShell(SHK_BUBBLE, BubbleOffset, BubbleSpeed, FALSE);
  } else {
    LaunchShell(SHK_SMOKE_PUFF, MuzzleSmokeOffset, FLOAT3D(0.0f, 0.0f, -12.5f), FALSE);
  }
  // H0x0192004d_FireSingleShotgun_02 repeats these two values as fFirstWait; change them in both
  // places or the shot no longer lasts as long as its animation.
  SetTimerAfter(bCoop ? 0.5f : 0.375f);
  Jump(StateFireSingleShotgun, StateFireSingleShotgun_01, FALSE, EBegin());
  return TRUE;
}

// The spent shell comes out; the shot lasts the whole fire animation.
BOOL CPlayerWeapons::H0x0192004d_FireSingleShotgun_02(const CEntityEvent &) {
  LaunchShell(SHK_SHOTGUN_SHELL, BubbleOffset, EjectSpeed(), TRUE);
  const FLOAT fFirstWait = CoopGame() ? 0.5f : 0.375f;
  // In coop, an animation of 1.2 seconds leaves 0.7 after the first 0.5.
  SetTimerAfter(ClampDn(m_moWeapon.GetAnimLength(m_iAnim) - fFirstWait, 0.0f));
  Jump(StateFireSingleShotgun_02, StateFireSingleShotgun_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192004f_FireSingleShotgun_04(const CEntityEvent &) {
  return EndShot(m_iShells < 1, StateFireSingleShotgun_04, StateFireSingleShotgun_05);
}

BOOL CPlayerWeapons::H0x01920051_FireSingleShotgun_06(const CEntityEvent &) {
  return EndEmpty(StateFireSingleShotgun_06, StateFireSingleShotgun_05);
}

BOOL CPlayerWeapons::FireDoubleShotgun(const CEntityEvent &) {
  if (ShortOfAmmo(m_iShells, 2, StateFireDoubleShotgun, StateFireDoubleShotgun_06)) return TRUE;
  const BOOL bCoop = CoopGame();
  BodyFireAnimation(ShotgunFireBodyAnim, 0);
  FireBullets(WeaponViewFireX[WEAPON_DOUBLESHOTGUN], WeaponViewFireY[WEAPON_DOUBLESHOTGUN], BulletRange,
              10.0f, std::size(DoubleShotgunPellets), DoubleShotgunPellets, 0.3f, 0.03f);
  DoRecoil();
  SpawnRangeSound(70.0f);
  PlayLocalEffect("Dblshotgun_fire");
  DecrementAmmo(m_iShells, 2);
  SetFlare(0, 2);
  PlayLightAnim(ShotLightAnim, 0);
  m_iAnim = bCoop ? 1 : 2;
  m_moWeapon.PlayAnim(m_iAnim, 0);
  // The second model runs the same animation in step with the first.
  m_moWeaponSecond.PlayAnim(m_iAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) {
    penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 1.5f, 1.0f);
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_DOUBLE_SHOTGUN_FIRE, SoundSingle);
  }
  // Two records: the second a copy of the first moving the other way.
  const BOOL bDiving = PlayerDiving();
  ShellLaunchData *psld =
      bDiving ? LaunchShell(SHK_BUBBLE, FLOAT3D(-0.11f, 0.1f, -0.3f), FLOAT3D(-0.1f, 0.0f, 0.01f), FALSE)
              : LaunchShell(SHK_SMOKE_PUFF, MuzzleSmokeOffset, FLOAT3D(-1.0f, 0.0f, -12.5f), FALSE);
  if (psld != nullptr) {
    // Taken by value, so the second record can be filled from it. A non-null record also proves
    // that penPlayer is set, which is why it is used below without a check.
    const ShellLaunchData sldFirst = *psld;
    FLOATmatrix3D mRot;
    CPlacement3D plShell;
    // Only the orientation is needed here, to turn the second speed into world space; the position
    // comes with the copy.
    CalcWeaponPosition(bDiving ? FLOAT3D(-0.11f, 0.1f, -0.3f) : MuzzleSmokeOffset, plShell, FALSE);
    MakeRotationMatrixFast(mRot, plShell.pl_OrientationAngle);
    ShellLaunchData &sldSecond = penPlayer->m_asldShells[penPlayer->m_iNextShell];
    sldSecond = sldFirst;
    sldSecond.sld_vSpeed = mRot * (bDiving ? FLOAT3D(0.1f, 0.0f, -0.2f) : FLOAT3D(1.0f, 0.0f, -12.5f));
    // This record is written straight into the ring, so the index has to be moved on by hand, just
    // as LaunchShellAt does.
    penPlayer->m_iNextShell = (penPlayer->m_iNextShell + 1) % PLAYER_LAUNCH_RING_SIZE;
  }
  SetTimerAfter(bCoop ? 0.25f : 0.15f);
  Jump(StateFireDoubleShotgun, StateFireDoubleShotgun_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920054_FireDoubleShotgun_02(const CEntityEvent &) {
  CPlayer *penPlayer = GetPlayer();
  // The shells of this shot are already taken off, so the reload is heard only if another double
  // shot is possible.
  if (m_iShells >= 2 && penPlayer != nullptr)
    PlaySound(penPlayer->m_soWeaponSound2, SOUND_DOUBLE_SHOTGUN_RELOAD, SoundSingle);
  // The same values as the wait set in FireDoubleShotgun; the two must stay equal.
  const FLOAT fFirstWait = CoopGame() ? 0.25f : 0.15f;
  SetTimerAfter(ClampDn(m_moWeapon.GetAnimLength(m_iAnim) - fFirstWait, 0.0f));
  Jump(StateFireDoubleShotgun_02, StateFireDoubleShotgun_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920056_FireDoubleShotgun_04(const CEntityEvent &) {
  // A single shell left counts as spent, since this gun always fires two.
  return EndShot(m_iShells <= 1, StateFireDoubleShotgun_04, StateFireDoubleShotgun_05);
}

BOOL CPlayerWeapons::H0x01920058_FireDoubleShotgun_06(const CEntityEvent &) {
  return EndEmpty(StateFireDoubleShotgun_06, StateFireDoubleShotgun_05);
}

// --- tommygun: one firing loop sound for the whole burst, smoke in proportion to the bullets at the end ---

BOOL CPlayerWeapons::TommyGunStart(const CEntityEvent &) {
  // TommyGunStop subtracts the remaining bullets from this to find how many the burst fired.
  m_iBulletsOnFireStart = m_iBullets;
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) {
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_SILENCE, SoundSingle);
    // TommyGunStop leaves this channel at volume 0, so the volume must be set again before the
    // loop starts.
    penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 1.5f, 1.0f);
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_TOMMY_GUN_FIRE, SoundLoop);
  }
  PlayLightAnim(BurstLightAnim, AOF_LOOPING);
  BodyFireAnimation(TommyGunFireBodyAnim, AOF_LOOPING);
  Return(StateTommyGunStart, EEnd());
  return TRUE;
}

BOOL CPlayerWeapons::TommyGunStop(const CEntityEvent &) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr && !PlayerDiving()) {
    // If bullets were picked up during the burst the difference can be zero or negative, and the
    // loop below then makes no smoke.
    const INDEX ctFired = Min(m_iBulletsOnFireStart - m_iBullets, TommyGunSmokeCap);
    const FLOAT3D vPlayerSpeed = penPlayer->en_vCurrentTranslationAbsolute;
    // The division is in floating point, so the number of puffs rounds up: 1 bullet gives one, 13
    // give three, and the cap of 100 gives seventeen.
    for (INDEX iSmoke = 0; iSmoke < ctFired / 6.0f; iSmoke++) {
      ShellLaunchData *psld =
          LaunchShell(SHK_SMOKE_TRAIL, FLOAT3D(-0.06f, 0.1f, -0.6f), FLOAT3D(-0.06f, 0.0f, -0.06f), FALSE);
      // The conditions for a launch do not change within the loop, so once one fails the rest
      // would too.
      if (psld == nullptr) break;
      // Each puff starts one tick after the one before and is shifted by the distance the player
      // covers in that time, so the trail keeps up with a moving gun.
      const TIME tmOffset = iSmoke * CTimer::TickQuantum;
      psld->sld_vPosition += vPlayerSpeed * tmOffset;
      psld->sld_vSpeed += vPlayerSpeed;
      psld->sld_tmStart += tmOffset;
      // Grows with the burst: 15 bullets give 0.7 and the full 100 about 1.83.
      psld->sld_fParameter = ctFired / 75.0f + 0.5f;
    }
  }
  // The firing loop is silenced by setting its volume to 0.
  if (penPlayer != nullptr) penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 0.0f, 1.0f);
  PlayLightAnim(StoppedLightAnim, 0);
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) penAnimator->FireAnimationOff();
  // Unlike TommyGunStart, which returns to its caller, this goes straight to the idle state.
  Jump(StateTommyGunStop, StateIdle, FALSE, EVoid());
  return TRUE;
}

BOOL CPlayerWeapons::FireTommyGun(const CEntityEvent &) {
  if (ShortOfAmmo(m_iBullets, 1, StateFireTommyGun, StateFireTommyGun_04)) return TRUE;
  const BOOL bCoop = CoopGame();
  // The body animation, light and firing sound are not started here: TommyGunStart sets them once
  // for the burst, and this runs for each bullet. In coop the spread is a third as wide and the
  // bullet thicker.
  FireMachineBullet(WeaponViewFireX[WEAPON_TOMMYGUN], WeaponViewFireY[WEAPON_TOMMYGUN], BulletRange, 10.0f,
                    bCoop ? 0.01f : 0.03f, bCoop ? 0.5f : 0.0f);
  SpawnRangeSound(50.0f);
  PlayLocalEffect("Tommygun_fire");
  DecrementAmmo(m_iBullets, 1);
  SetFlare(0, 2);
  m_moWeapon.PlayAnim(1, WaitAnimFlags);
  LaunchBulletCase(BubbleOffset);
  SetTimerAfter(TommyGunShotTime);
  Jump(StateFireTommyGun, StateFireTommyGun_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192005d_FireTommyGun_02(const CEntityEvent &) {
  return EndShot(m_iBullets < 1, StateFireTommyGun_02, StateFireTommyGun_03);
}

BOOL CPlayerWeapons::H0x0192005f_FireTommyGun_04(const CEntityEvent &) {
  return EndEmpty(StateFireTommyGun_04, StateFireTommyGun_03);
}

// --- sniper: zoomed it fires from the view centre, farther, harder and without imprecision ---

BOOL CPlayerWeapons::FireSniper(const CEntityEvent &) {
  if (ShortOfAmmo(m_iSniperBullets, 1, StateFireSniper, StateFireSniper_06)) return TRUE;
  const BOOL bCoop = CoopGame();
  // Read once, so that the aim, range, damage and flare of one shot all follow the same mode.
  const BOOL bZoomed = m_bSniping;
  const FLOAT fDamage = bZoomed ? (bCoop ? 300.0f : 90.0f) : (bCoop ? 75.0f : 30.0f);
  FireSniperBullet(bZoomed ? 0.0f : WeaponViewFireX[WEAPON_SNIPER],
                   bZoomed ? 0.0f : WeaponViewFireY[WEAPON_SNIPER], bZoomed ? 1500.0f : 1000.0f, fDamage,
                   bZoomed ? 0.0f : 5.0f);
  m_tmLastSniperFire = _pTimer->CurrentTick();
  SpawnRangeSound(50.0f);
  PlayLocalEffect("SniperFire");
  DecrementAmmo(m_iSniperBullets, 1);
  // The zoomed shot leaves from the view centre and shows no muzzle flare.
  if (!bZoomed) SetFlare(0, 2);
  PlayLightAnim(ShotLightAnim, 0);
  m_moWeapon.PlayAnim(3, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) {
    if (bCoop) {
      penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 1.5f, 1.0f);
    } else {
      // Outside coop the shot carries five times as far, with a falloff distance of 250 instead of
      // 50.
      penPlayer->m_soWeaponSound1.Set3DParameters(250.0f, 75.0f, 1.5f, 1.0f);
    }
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_SNIPER_FIRE, SoundSingle);
  }
  // The sniper's waits are fixed rather than taken from the animation: 1.0 second here and 0.35
  // after the case comes out, 1.35 between shots.
  SetTimerAfter(1.0f);
  Jump(StateFireSniper, StateFireSniper_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920062_FireSniper_02(const CEntityEvent &) {
  // The case leaves a second after the shot and from nearer the player than LaunchBulletCase's
  // usual callers use, so it is launched here with its own offset.
  LaunchShell(SHK_BULLET_CASE, FLOAT3D(0.2f, 0.0f, -0.15f), EjectSpeed(), TRUE);
  if (PlayerDiving()) LaunchShell(SHK_BUBBLE, BubbleOffset, BubbleSpeed, TRUE);
  SetTimerAfter(0.35f);
  Jump(StateFireSniper_02, StateFireSniper_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920064_FireSniper_04(const CEntityEvent &) {
  // The check waits until the whole cycle is over, so the weapon is not switched while the last
  // case is still being ejected.
  return EndShot(m_iSniperBullets < 1, StateFireSniper_04, StateFireSniper_05);
}

BOOL CPlayerWeapons::H0x01920066_FireSniper_06(const CEntityEvent &) {
  return EndEmpty(StateFireSniper_06, StateFireSniper_05);
}
