// The weapon holder's state machine: Main records requests at the bottom of the stack, Idle dispatches to the
// change, the fire loop and the reload, Stopped switches the weapons off, and the fidgets while idle.
#include "weapons/PlayerWeapons.h"

#include "player/Player.h"
#include "player/PlayerAnimator.h"

#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

namespace {

// Idle asks for the held animation on each entry; AOF_NORESTART lets a loop that is already
// running go on instead of jumping back to its start.
constexpr ULONG DefaultAnimFlags = AOF_LOOPING | AOF_NORESTART | AOF_SMOOTHCHANGE;
// Without AOF_LOOPING a fidget plays through once.
constexpr ULONG BoringAnimFlags = AOF_SMOOTHCHANGE;
// The held animation of each weapon, by WeaponType.
constexpr INDEX _aiDefaultAnims[WEAPON_IRONCANNON + 1] = {-1, 3, 4, 4, 1, 3, 2, 1, 4, 2, 5, 5, 4, 4, 4};
// The laser's firing body animation and its flags.
constexpr INDEX LaserFireBodyAnim = 17;
constexpr ULONG LaserFireBodyFlags = AOF_LOOPING;
constexpr INDEX RocketAttachment = 2;
constexpr INDEX StoppedLightAnim = 5;

} // namespace

// --- animations ---

void CPlayerWeapons::PlayDefaultAnim() {
  const INDEX iWeapon = m_iCurrentWeapon;
  // Keeps the table's -1 for empty hands away from PlayAnim, and guards the table's upper end.
  if (iWeapon <= WEAPON_NONE || iWeapon > WEAPON_IRONCANNON) return;
  m_moWeapon.PlayAnim(_aiDefaultAnims[iWeapon], DefaultAnimFlags);
  if (iWeapon == WEAPON_DOUBLECOLT) m_moWeaponSecond.PlayAnim(_aiDefaultAnims[iWeapon], DefaultAnimFlags);
}

namespace {

// The length goes back to BoringWeaponAnimation, which sets its timer by it.
FLOAT PlayBoring(CModelObject &mo, INDEX iAnim) {
  mo.PlayAnim(iAnim, BoringAnimFlags);
  return mo.GetAnimLength(iAnim);
}

} // namespace

FLOAT CPlayerWeapons::KnifeBoring() {
  return PlayBoring(m_moWeapon, 3);
}
FLOAT CPlayerWeapons::ColtBoring() {
  return PlayBoring(m_moWeapon, IRnd() % 2 == 0 ? 7 : 8);
}
// Only one of the two guns moves, chosen at random.
FLOAT CPlayerWeapons::DoubleColtBoring() {
  const INDEX iAnim = IRnd() % 2 == 0 ? 7 : 8;
  // A second draw picks the gun, independent of the animation. The length returned belongs to the
  // gun that moves.
  return PlayBoring(IRnd() % 2 == 1 ? m_moWeapon : m_moWeaponSecond, iAnim);
}
FLOAT CPlayerWeapons::SingleShotgunBoring() {
  return PlayBoring(m_moWeapon, IRnd() % 2 == 0 ? 2 : 3);
}
FLOAT CPlayerWeapons::DoubleShotgunBoring() {
  // The remainder is 0 to 2, giving animation 4, 5 or 6.
  return PlayBoring(m_moWeapon, 4 + (INDEX)(IRnd() % 3));
}
FLOAT CPlayerWeapons::TommyGunBoring() {
  return PlayBoring(m_moWeapon, 3 + (INDEX)(IRnd() % 2));
}
FLOAT CPlayerWeapons::MiniGunBoring() {
  return PlayBoring(m_moWeapon, 2 + (INDEX)(IRnd() % 3));
}
FLOAT CPlayerWeapons::RocketLauncherBoring() {
  return PlayBoring(m_moWeapon, 5);
}
FLOAT CPlayerWeapons::GrenadeLauncherBoring() {
  return PlayBoring(m_moWeapon, 3);
}
FLOAT CPlayerWeapons::ChainsawBoring() {
  return PlayBoring(m_moWeapon, 6 + (INDEX)(IRnd() % 3));
}
FLOAT CPlayerWeapons::FlamerBoring() {
  // The mask keeps 0 to 3, so there are four fidgets here, 6 to 9, where a remainder by 3 would
  // give three.
  return PlayBoring(m_moWeapon, 6 + (INDEX)(IRnd() & 3));
}
FLOAT CPlayerWeapons::LaserBoring() {
  return PlayBoring(m_moWeapon, 5);
}
FLOAT CPlayerWeapons::SniperBoring() {
  return PlayBoring(m_moWeapon, 4);
}
FLOAT CPlayerWeapons::CannonBoring() {
  return PlayBoring(m_moWeapon, 5 + (INDEX)(IRnd() % 3));
}

// --- Main ---

BOOL CPlayerWeapons::Main(const CEntityEvent &ee) {
  // Started with anything but its init event (a world file can do that), it has no owner.
  if (ee.ee_slEvent == EVENTCODE_EWeaponsInit) m_penPlayer = static_cast<const EWeaponsInit &>(ee).penOwner;
  // The holder has no body in the world; its weapon models are drawn separately by
  // RenderWeaponModel.
  InitAsVoid();
  // Main_01 and Stopped_01 depend on the level change events that the first flag asks for; the
  // second carries the holder into the next level.
  SetFlags(GetFlags() | ENF_NOTIFYLEVELCHANGE | ENF_CROSSESLEVELS);
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  // The model has to be in place before the held animation is started on it.
  SetCurrentWeaponModel();
  PlayDefaultAnim();
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// The outer wait: what the running procedure does not take ends here.
BOOL CPlayerWeapons::H0x019200cf_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Call leaves Main_01 on the stack beneath Idle, which is how events refused higher up arrive
    // here.
    Call(StateMain_01, StateIdle, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_ESelectWeapon:
    // Reached while something other than Idle_01 runs, for instance a shot. The wish is just
    // recorded, and Idle acts on it when it next begins.
    SelectWeaponChange(static_cast<const ESelectWeapon &>(ee).iWeapon);
    return TRUE;
  case EVENTCODE_EFireWeapon:
    m_bFireWeapon = TRUE;
    return TRUE;
  case EVENTCODE_EReleaseWeapon:
    // A release during a shot comes through here, and the fire loop finds out at its next test.
    m_bFireWeapon = FALSE;
    return TRUE;
  case EVENTCODE_EReloadWeapon:
    m_bReloadWeapon = TRUE;
    return TRUE;
  case EVENTCODE_EPreLevelChange:
    // Dropped so that a trigger held at the exit does not start a shot in the next level.
    m_bFireWeapon = FALSE;
    // Calling from Main_01 discards whatever ran above it, so a shot or a change is cut short and
    // Stopped takes its place.
    Call(StateMain_01, StateStopped, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EStop:
    Call(StateMain_01, StateStopped, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EEnd:
    // A timer left running by the interrupted procedure must not fire once the holder is on its
    // way out.
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CPlayerWeapons::H0x019200d0_Main_02(const CEntityEvent &) {
  Destroy();
  Return(StateMain_02, EVoid());
  return TRUE;
}

// --- Idle ---

BOOL CPlayerWeapons::Idle(const CEntityEvent &) {
  // Procedures come back to Idle rather than Idle_01, so that EBegin is sent and the recorded
  // requests are looked at again.
  Jump(StateIdle, StateIdle_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200ca_Idle_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    PlayDefaultAnim();
    // Requests recorded while another procedure ran are served in this order: change, fire,
    // reload. With a change and a held trigger both pending, the new weapon comes up first. With
    // none pending the state waits.
    if (m_bChangeWeapon) {
      Jump(StateIdle_01, StateChangeWeapon, FALSE, EVoid());
    } else if (m_bFireWeapon) {
      Jump(StateIdle_01, StateFire, FALSE, EVoid());
    } else if (m_bReloadWeapon) {
      Jump(StateIdle_01, StateReload, FALSE, EVoid());
    }
    return TRUE;
  case EVENTCODE_ESelectWeapon:
    // Handled here and not left to Main_01, because from Idle the change can start at once. A
    // refused selection leaves the flag down and the weapon idle.
    SelectWeaponChange(static_cast<const ESelectWeapon &>(ee).iWeapon);
    if (m_bChangeWeapon) Jump(StateIdle_01, StateChangeWeapon, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EBoringWeapon:
    // A call, not a jump, so Idle_01 stays beneath the fidget and can still take a selection or a
    // shot that the fidget passes on.
    Call(StateIdle_01, StateBoringWeaponAnimation, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EFireWeapon:
    Jump(StateIdle_01, StateFire, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EReloadWeapon:
    Jump(StateIdle_01, StateReload, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

// --- Fire ---

BOOL CPlayerWeapons::Fire(const CEntityEvent &) {
  CPlayer *penPlayer = GetPlayer();
  // Cuts the weapon's previous sound off.
  if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_SILENCE, SoundSingle);
  m_tmWeaponSelect = 0.0f;
  // Idle_01 takes the fire event itself, so Main_01 does not get to set the flag, and without it
  // the loop's first test could fail.
  m_bFireWeapon = TRUE;
  // Kept in a member because Fire_15 tests it before each round of the loop.
  m_bHasAmmo = HasAmmo(m_iCurrentWeapon);
  if (!m_bHasAmmo) {
    // The empty weapon asks for a replacement, and Idle starts the change if one was requested.
    SelectNewWeapon();
    Jump(StateFire, StateIdle, FALSE, EVoid());
    return TRUE;
  }
  Setup3DSoundParameters();
  // Weapons with a fire cycle of their own leave here.
  switch (m_iCurrentWeapon) {
  case WEAPON_MINIGUN:
    Jump(StateFire, StateMiniGunSpinUp, FALSE, EBegin());
    return TRUE;
  case WEAPON_FLAMER:
    Jump(StateFire, StateFlamerStart, FALSE, EBegin());
    return TRUE;
  case WEAPON_CHAINSAW:
    Jump(StateFire, StateChainsawFire, FALSE, EBegin());
    return TRUE;
  case WEAPON_IRONCANNON:
    Jump(StateFire, StateCannonFireStart, FALSE, EBegin());
    return TRUE;
  case WEAPON_TOMMYGUN:
    Jump(StateFire, StateFire_01, FALSE, EBegin());
    return TRUE;
  case WEAPON_LASER:
    // The laser's body animation loops for the whole burst, so it is started once here and ended
    // in Fire_16.
    if (CPlayerAnimator *penAnimator = GetAnimator()) {
      penAnimator->FireAnimation(LaserFireBodyAnim, LaserFireBodyFlags);
    }
    break;
  default:
    break;
  }
  Jump(StateFire, StateFire_12, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920029_Fire_12(const CEntityEvent &) {
  m_vFarMark = FLOAT3D(32000.0f, 32000.0f, 32000.0f);
  // Reset once before the loop and not in it, so the barrel count can carry on from shot to shot
  // and a new burst begins at 0.
  m_iLaserBarrel = 0;
  Jump(StateFire_12, StateFire_15, FALSE, EInternal());
  return TRUE;
}

// The loop's call: each shot is the weapon's own fire procedure.
BOOL CPlayerWeapons::H0x0192002a_Fire_13(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin: {
    // Stays -1 for weapons without a single-shot procedure, which then leave the loop through
    // Fire_16.
    SLONG slShot = -1;
    switch (m_iCurrentWeapon) {
    case WEAPON_KNIFE:
      slShot = StateSwingKnife;
      break;
    case WEAPON_COLT:
      slShot = StateFireColt;
      break;
    case WEAPON_DOUBLECOLT:
      slShot = StateFireDoubleColt;
      break;
    case WEAPON_SINGLESHOTGUN:
      slShot = StateFireSingleShotgun;
      break;
    case WEAPON_DOUBLESHOTGUN:
      slShot = StateFireDoubleShotgun;
      break;
    case WEAPON_TOMMYGUN:
      slShot = StateFireTommyGun;
      break;
    case WEAPON_SNIPER:
      slShot = StateFireSniper;
      break;
    case WEAPON_ROCKETLAUNCHER:
      slShot = StateFireRocketLauncher;
      break;
    case WEAPON_GRENADELAUNCHER:
      slShot = StateFireGrenadeLauncher;
      break;
    case WEAPON_LASER:
      slShot = StateFireLaser;
      break;
    default:
      break;
    }
    if (slShot < 0) {
      Jump(StateFire_13, StateFire_16, FALSE, EInternal());
    } else {
      // Fire_13 stays beneath the shot, whose closing EEnd arrives in the case below.
      Call(StateFire_13, slShot, FALSE, EBegin());
    }
    return TRUE;
  }
  case EVENTCODE_EEnd:
    Jump(StateFire_13, StateFire_14, FALSE, EInternal());
    return TRUE;
  default:
    // Other events pass down to Main_01, so a release or a selection is noted while the shot runs.
    return FALSE;
  }
}

// The loop's test: fire held, no change asked for and ammunition left.
BOOL CPlayerWeapons::H0x0192002c_Fire_15(const CEntityEvent &) {
  // The test comes before the shot, so the loop can end without firing.
  if (HoldingFire() && m_bHasAmmo) {
    // Refreshed for each shot, so a long burst keeps counting as activity.
    if (CPlayerAnimator *penAnimator = GetAnimator()) penAnimator->m_tmLastActivity = _pTimer->CurrentTick();
    Jump(StateFire_15, StateFire_13, FALSE, EBegin());
  } else {
    Jump(StateFire_15, StateFire_16, FALSE, EInternal());
  }
  return TRUE;
}

// The way out of the loop: weapons with something to wind down go to their own stopping state, the
// others straight to Idle.
BOOL CPlayerWeapons::H0x0192002d_Fire_16(const CEntityEvent &) {
  switch (m_iCurrentWeapon) {
  case WEAPON_TOMMYGUN:
    Jump(StateFire_16, StateTommyGunStop, FALSE, EBegin());
    return TRUE;
  case WEAPON_MINIGUN:
    Jump(StateFire_16, StateMiniGunSpinDown, FALSE, EBegin());
    return TRUE;
  case WEAPON_FLAMER:
    Jump(StateFire_16, StateFlamerStop, FALSE, EBegin());
    return TRUE;
  case WEAPON_LASER:
    // Ends the looping animation that Fire started.
    if (CPlayerAnimator *penAnimator = GetAnimator()) penAnimator->FireAnimationOff();
    break;
  default:
    break;
  }
  Jump(StateFire_16, StateIdle, FALSE, EVoid());
  return TRUE;
}

// --- Reload ---

BOOL CPlayerWeapons::Reload(const CEntityEvent &) {
  // Cleared first; otherwise Idle would find the request still pending and start the reload over.
  m_bReloadWeapon = FALSE;
  if (m_iCurrentWeapon == WEAPON_COLT) {
    Jump(StateReload, StateReload_01, FALSE, EBegin());
  } else if (m_iCurrentWeapon == WEAPON_DOUBLECOLT) {
    Jump(StateReload, StateReload_03, FALSE, EBegin());
  } else {
    // Other weapons have no reload steps and go directly to the end.
    Jump(StateReload, StateReload_05, FALSE, EInternal());
  }
  return TRUE;
}

// --- the knife's stance and the cannon ---

BOOL CPlayerWeapons::ChangeKnifeStand(const CEntityEvent &) {
  Return(StateChangeKnifeStand, EEnd());
  return TRUE;
}

BOOL CPlayerWeapons::ChangeToIronCannon(const CEntityEvent &) {
  m_iPreviousWeapon = m_iCurrentWeapon;
  m_iCurrentWeapon = WEAPON_IRONCANNON;
  // Current and wanted are set together, so no change appears to be pending, and neither PutDown
  // nor BringUp is run.
  m_iWantedWeapon = WEAPON_IRONCANNON;
  Return(StateChangeToIronCannon, EEnd());
  return TRUE;
}

// --- the fidget ---

BOOL CPlayerWeapons::BoringWeaponAnimation(const CEntityEvent &) {
  // Remains 0 for empty hands, which skips the timed wait and goes directly to the last state.
  FLOAT fLength = 0.0f;
  switch (m_iCurrentWeapon) {
  case WEAPON_KNIFE:
    fLength = KnifeBoring();
    break;
  case WEAPON_COLT:
    fLength = ColtBoring();
    break;
  case WEAPON_DOUBLECOLT:
    fLength = DoubleColtBoring();
    break;
  case WEAPON_SINGLESHOTGUN:
    fLength = SingleShotgunBoring();
    break;
  case WEAPON_DOUBLESHOTGUN:
    fLength = DoubleShotgunBoring();
    break;
  case WEAPON_TOMMYGUN:
    fLength = TommyGunBoring();
    break;
  case WEAPON_MINIGUN:
    fLength = MiniGunBoring();
    break;
  case WEAPON_ROCKETLAUNCHER:
    fLength = RocketLauncherBoring();
    break;
  case WEAPON_GRENADELAUNCHER:
    fLength = GrenadeLauncherBoring();
    break;
  case WEAPON_CHAINSAW:
    fLength = ChainsawBoring();
    break;
  case WEAPON_FLAMER:
    fLength = FlamerBoring();
    break;
  case WEAPON_LASER:
    fLength = LaserBoring();
    break;
  case WEAPON_SNIPER:
    fLength = SniperBoring();
    break;
  case WEAPON_IRONCANNON:
    fLength = CannonBoring();
    break;
  default:
    break;
  }
  if (fLength > 0.0f) {
    // The fidget holds the state for exactly its own length.
    SetTimerAfter(fLength);
    Jump(StateBoringWeaponAnimation, StateBoringWeaponAnimation_01, FALSE, EBegin());
  } else {
    Jump(StateBoringWeaponAnimation, StateBoringWeaponAnimation_03, FALSE, EInternal());
  }
  return TRUE;
}

// --- Stopped ---

BOOL CPlayerWeapons::Stopped(const CEntityEvent &) {
  // The rocket launcher's fire shrinks its rocket while it reloads.
  if (m_iCurrentWeapon == WEAPON_ROCKETLAUNCHER) {
    if (CAttachmentModelObject *pamo = m_moWeapon.GetAttachmentModel(RocketAttachment)) {
      // Stopping can cut that reload short, so the rocket gets its full size back here.
      pamo->amo_moModelObject.StretchModel(FLOAT3D(1.0f, 1.0f, 1.0f));
    }
  }
  ResetWeaponMovingOffset();
  if (CPlayer *penPlayer = GetPlayer()) {
    // The procedure that would have ended its own sounds may have been discarded, so all four are
    // silenced here.
    penPlayer->m_soWeaponSound1.Stop();
    penPlayer->m_soWeaponSound2.Stop();
    penPlayer->m_soWeaponSound3.Stop();
    penPlayer->m_soWeaponSound4.Stop();
  }
  PlayLightAnim(StoppedLightAnim, 0);
  Jump(StateStopped, StateStopped_01, FALSE, EBegin());
  return TRUE;
}

// Everything is swallowed while stopped; the rebirth or a finished level change resumes.
BOOL CPlayerWeapons::H0x019200cd_Stopped_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EStart || ee.ee_slEvent == EVENTCODE_EPostLevelChange) {
    Jump(StateStopped_01, StateStopped_02, FALSE, EInternal());
  }
  // Nothing reaches Main_01 from here: a selection or a trigger press made while stopped is lost,
  // not saved for later.
  return TRUE;
}
