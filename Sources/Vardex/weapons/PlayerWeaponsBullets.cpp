// The hit-scan weapons: a shot creates a bullet, lets it cast its ray and damage what it hits, and destroys
// it within the one call; around it the weapon plays its animations, sounds, flare and feedback and spends
// its ammunition. The colts keep a magazine of six that refills for free.
#include "weapons/PlayerWeapons.h"

#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "projectiles/Bullet.h"
#include "weapons/PlayerWeaponsClass.h"
#include "weapons/PlayerWeaponsPassOns.h"

#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

namespace {

constexpr ULONG SoundSingle = SOF_3D | SOF_VOLUMETRIC;
constexpr ULONG WaitAnimFlags = AOF_LOOPING | AOF_NORESTART;
constexpr FLOAT BulletRayWidth = 0.1f;
constexpr FLOAT BulletRange = 500.0f;
constexpr FLOAT RangeSoundInterval = 0.5f;
constexpr INDEX ColtMagazine = 6;
constexpr INDEX ColtFireBodyAnim = 4;
constexpr INDEX ColtLeftFireBodyAnim = 5;
constexpr INDEX ColtReloadAnim = 9;
constexpr INDEX ColtWaitAnim = 4;
constexpr INDEX ShotLightAnim = 4;
// The colt's shot ends this much before its animation, so a held trigger fires smoothly. Waits are kept at 0
// or more: one set before the world's start would never fire.
constexpr FLOAT ColtShotOverlap = 0.05f;
constexpr FLOAT DoubleColtReloadOverlap = 0.25f;

BOOL CoopGame() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_bCoopGame;
}

// A wait block of a shot: the timer set before it goes on to the next step, other events pass on down.
BOOL TimedWait(CPlayerWeapons &plw, SLONG slThis, SLONG slNext, const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    plw.Jump(slThis, slNext, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

} // namespace

// --- the bullet operations ---

void CPlayerWeapons::PrepareBullet(FLOAT fX, FLOAT fY, FLOAT fDamage) {
  CalcWeaponPosition(FLOAT3D(fX, fY, 0.0f), m_plBullet, TRUE);
  m_penBullet = static_cast<CBullet *>(CreateEntity(m_plBullet, CLASS_BULLET));
  if (m_penBullet == nullptr) return;
  EBulletInit eInit;
  eInit.penOwner = m_penPlayer;
  eInit.fDamage = fDamage;
  m_penBullet->Initialize(eInit);
}

void CPlayerWeapons::FireOneBullet(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage) {
  PrepareBullet(fX, fY, fDamage);
  if (m_penBullet == nullptr) return;
  m_penBullet->CalcTarget(fRange);
  m_penBullet->m_fBulletSize = BulletRayWidth;
  m_penBullet->LaunchBullet(TRUE, FALSE, TRUE);
  m_penBullet->DestroyBullet();
  m_penBullet = nullptr;
}

// Wakes the enemies around the player, at most once per half second whatever fires.
void CPlayerWeapons::SpawnRangeSound(FLOAT fRange) {
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow <= m_tmRangeSoundSpawned + RangeSoundInterval) return;
  m_tmRangeSoundSpawned = tmNow;
  ::SpawnRangeSound(m_penPlayer, m_penPlayer, SOUND_PLAYERNOISE, fRange);
}

void CPlayerWeapons::PlayLocalEffect(const char *strEffect) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr && _pNetwork->IsPlayerLocal(penPlayer)) Haptic_PlayEffect(strEffect);
}

void CPlayerWeapons::BodyFireAnimation(INDEX iAnim, ULONG ulFlags) {
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) WeaponsPassOns::AnimatorFireAnimation(*penAnimator, iAnim, ulFlags);
}

// --- colt ---

BOOL CPlayerWeapons::FireColt(const CEntityEvent &) {
  BodyFireAnimation(ColtFireBodyAnim, 0);
  FireOneBullet(WeaponViewFireX[WEAPON_COLT], WeaponViewFireY[WEAPON_COLT], BulletRange,
                CoopGame() ? 10.0f : 20.0f);
  DoRecoil();
  SpawnRangeSound(40.0f);
  PlayLocalEffect("Colt_fire");
  m_iColtBullets--;
  SetFlare(0, 2);
  PlayLightAnim(ShotLightAnim, 0);
  const INDEX iAnim = 1 + (INDEX)(IRnd() % 3);
  m_moWeapon.PlayAnim(iAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_COLT_FIRE, SoundSingle);
  SetTimerAfter(ClampDn(m_moWeapon.GetAnimLength(iAnim) - ColtShotOverlap, 0.0f));
  Jump(StateFireColt, StateFireColt_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192003c_FireColt_01(const CEntityEvent &ee) {
  return TimedWait(*this, StateFireColt_01, StateFireColt_02, ee);
}

// An empty magazine reloads in place of the shot: the reload's return ends the fire state's call.
BOOL CPlayerWeapons::H0x0192003d_FireColt_02(const CEntityEvent &) {
  m_moWeapon.PlayAnim(ColtWaitAnim, WaitAnimFlags);
  if (m_iColtBullets == 0) {
    Jump(StateFireColt_02, StateReloadColt, FALSE, EBegin());
  } else {
    Return(StateFireColt_02, EEnd());
  }
  return TRUE;
}

BOOL CPlayerWeapons::ReloadColt(const CEntityEvent &) {
  if (m_iColtBullets == ColtMagazine) {
    Return(StateReloadColt, EEnd());
    return TRUE;
  }
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound2, SOUND_COLT_RELOAD, SoundSingle);
  m_moWeapon.PlayAnim(ColtReloadAnim, 0);
  PlayLocalEffect("Colt_reload");
  SetTimerAfter(m_moWeapon.GetAnimLength(ColtReloadAnim));
  Jump(StateReloadColt, StateReloadColt_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192003f_ReloadColt_01(const CEntityEvent &ee) {
  return TimedWait(*this, StateReloadColt_01, StateReloadColt_02, ee);
}

BOOL CPlayerWeapons::H0x01920040_ReloadColt_02(const CEntityEvent &) {
  m_iColtBullets = ColtMagazine;
  Return(StateReloadColt_02, EEnd());
  return TRUE;
}

// --- double colt: only the right gun takes a cartridge, so a full magazine gives twelve shots ---

BOOL CPlayerWeapons::FireDoubleColt(const CEntityEvent &) {
  BodyFireAnimation(ColtFireBodyAnim, 0);
  FireOneBullet(WeaponViewFireX[WEAPON_DOUBLECOLT], WeaponViewFireY[WEAPON_DOUBLECOLT], BulletRange, 10.0f);
  DoRecoil();
  SpawnRangeSound(50.0f);
  PlayLocalEffect("Colt_fire");
  m_iColtBullets--;
  SetFlare(0, 2);
  PlayLightAnim(ShotLightAnim, 0);
  m_iAnim = 1 + (INDEX)(IRnd() % 3);
  m_moWeapon.PlayAnim(m_iAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_COLT_FIRE, SoundSingle);
  SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim) / 2.0f);
  Jump(StateFireDoubleColt, StateFireDoubleColt_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920042_FireDoubleColt_01(const CEntityEvent &ee) {
  return TimedWait(*this, StateFireDoubleColt_01, StateFireDoubleColt_02, ee);
}

// The left gun: its shot is the right gun's mirrored sideways.
BOOL CPlayerWeapons::H0x01920043_FireDoubleColt_02(const CEntityEvent &) {
  BodyFireAnimation(ColtLeftFireBodyAnim, 0);
  m_bMirrorFire = TRUE;
  FireOneBullet(WeaponViewFireX[WEAPON_DOUBLECOLT], WeaponViewFireY[WEAPON_DOUBLECOLT], BulletRange, 10.0f);
  m_bMirrorFire = FALSE;
  DoRecoil();
  PlayLocalEffect("Colt_fire");
  m_iSecondFlare = 2;
  CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator != nullptr) penAnimator->m_iSecondFlareState = 2;
  PlayLightAnim(ShotLightAnim, 0);
  m_moWeaponSecond.PlayAnim(m_iAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound2, SOUND_COLT_FIRE, SoundSingle);
  SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim) / 2.0f);
  Jump(StateFireDoubleColt_02, StateFireDoubleColt_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920044_FireDoubleColt_03(const CEntityEvent &ee) {
  return TimedWait(*this, StateFireDoubleColt_03, StateFireDoubleColt_04, ee);
}

BOOL CPlayerWeapons::H0x01920045_FireDoubleColt_04(const CEntityEvent &) {
  if (m_iColtBullets == 0) {
    Jump(StateFireDoubleColt_04, StateReloadDoubleColt, FALSE, EBegin());
  } else {
    Return(StateFireDoubleColt_04, EEnd());
  }
  return TRUE;
}

BOOL CPlayerWeapons::ReloadDoubleColt(const CEntityEvent &) {
  if (m_iColtBullets == ColtMagazine) {
    Return(StateReloadDoubleColt, EEnd());
    return TRUE;
  }
  m_moWeapon.PlayAnim(ColtReloadAnim, 0);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound3, SOUND_COLT_RELOAD, SoundSingle);
  SetTimerAfter(m_moWeapon.GetAnimLength(ColtReloadAnim) / 2.0f);
  Jump(StateReloadDoubleColt, StateReloadDoubleColt_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920047_ReloadDoubleColt_01(const CEntityEvent &ee) {
  return TimedWait(*this, StateReloadDoubleColt_01, StateReloadDoubleColt_02, ee);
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

BOOL CPlayerWeapons::H0x01920049_ReloadDoubleColt_03(const CEntityEvent &ee) {
  return TimedWait(*this, StateReloadDoubleColt_03, StateReloadDoubleColt_04, ee);
}

BOOL CPlayerWeapons::H0x0192004a_ReloadDoubleColt_04(const CEntityEvent &) {
  m_iColtBullets = ColtMagazine;
  Return(StateReloadDoubleColt_04, EEnd());
  return TRUE;
}
