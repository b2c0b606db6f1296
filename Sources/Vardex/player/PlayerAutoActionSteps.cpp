// The timed actions of a cut sequence, each a procedure that the chain calls and that returns to it. A step
// that waits sets the timer and jumps to its wait block; the block goes on to the next step at the timer and
// passes every other event on.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "player/PlayerActionMarker.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerAutoActions.h"
#include "player/PlayerControls.h"
#include "weapons/PlayerWeapons.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

namespace {

// Legs: standing, walking backwards, running and walking forward.
constexpr INDEX PlayerStand = 1;
constexpr INDEX PlayerWalkBack = 2;
constexpr INDEX PlayerRun = 8;
constexpr INDEX PlayerWalk = 9;

// The model object of a key item's first attachment, the key the player shows in its hand.
CModelObject *KeyInHand(CEntity *penItem) {
  // Null for anything but a key item, and for a key with no model or no first attachment. The
  // pointer leads into the item's own attachment, so it belongs to the item.
  if (!CEntity::IsOfClass(penItem, CLASSNAME_KEY_ITEM)) return nullptr;
  CModelObject *pmo = penItem->GetModelObject();
  if (pmo == nullptr) return nullptr;
  CAttachmentModelObject *pamo = pmo->GetAttachmentModel(0);
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// A marker may leave its door unset, so a null target is passed over. The event names the player
// as the one who passes.
void SendPass(CEntity *penTo, CPlayer &pl) {
  if (penTo == nullptr) return;
  EPass ePass;
  ePass.penOther = &pl;
  penTo->SendEvent(ePass);
}

// With no marker the distance is 0, which both runs read as having arrived, so they end instead of
// waiting on.
FLOAT DistanceToMarker(const CPlayer &pl) {
  const CEntity *penMarker = pl.m_penCurrentActionMarker.get();
  if (penMarker == nullptr) return 0.0f;
  return (penMarker->GetPlacement().pl_PositionVector - pl.GetPlacement().pl_PositionVector).Length();
}

// Running or walking by the speed, blended in unless the legs stand.
void StartRunAnimation(CPlayer &pl) {
  ULONG ulFlags = AOF_LOOPING | AOF_NORESTART;
  const CModelObject *pmo = pl.GetModelObject();
  if (pmo != nullptr && pmo->GetAnim() != PlayerStand) ulFlags |= AOF_SMOOTHCHANGE;
  if (CPlayerAnimator *penAnimator = pl.GetPlayerAnimator()) penAnimator->BodyWalkAnimation();
  // The speed is PlayerForwardSpeed times the marker's m_fSpeed, so a marker speed of 0.6 runs,
  // while exactly 0.5 still walks.
  pl.StartModelAnim(pl.m_fAutoMoveSpeed > PlayerForwardSpeed / 2.0f ? PlayerRun : PlayerWalk, ulFlags);
}

} // namespace

// A wait of tm seconds from state slFrom in wait block slWait.
#define AUTO_WAIT(slFrom, slWait, tm)                                                                        \
  do {                                                                                                       \
    SetTimerAfter(tm);                                                                                       \
    Jump(slFrom, slWait, FALSE, EBegin());                                                                   \
  } while (false)

// --- Run: on toward the marker until within a metre; the speed stays for the next ---

BOOL CPlayer::AutoGoToMarker(const CEntityEvent &) {
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->m_bFiring = FALSE;
  StartRunAnimation(*this);
  Jump(StateAutoGoToMarker, StateAutoGoToMarker_01, FALSE, EInternal());
  return TRUE;
}
BOOL CPlayer::H0x01910013_AutoGoToMarker_01(const CEntityEvent &) {
  // Nothing moves the player here. AutoActions steers toward the current marker on each tick while
  // m_fAutoMoveSpeed is above zero, and this state only tests how far is left.
  if (DistanceToMarker(*this) > 1.0f) {
    AUTO_WAIT(StateAutoGoToMarker_01, StateAutoGoToMarker_02, CTimer::TickQuantum);
  } else {
    Jump(StateAutoGoToMarker_01, StateAutoGoToMarker_04, FALSE, EInternal());
  }
  return TRUE;
}
// --- RunAndStop: on until the next tick would pass the marker, then a dead stop ---

BOOL CPlayer::AutoGoToMarkerAndStop(const CEntityEvent &) {
  StartRunAnimation(*this);
  Jump(StateAutoGoToMarkerAndStop, StateAutoGoToMarkerAndStop_01, FALSE, EInternal());
  return TRUE;
}
BOOL CPlayer::H0x01910018_AutoGoToMarkerAndStop_01(const CEntityEvent &) {
  // The limit is two ticks of travel: at a speed of 10 and a tick of 0.05 seconds the run ends 1
  // metre out. AutoActions also caps this action's speed at the remaining distance per tick, so
  // the marker is not overshot in between.
  if (DistanceToMarker(*this) > 2.0f * m_fAutoMoveSpeed * CTimer::TickQuantum) {
    AUTO_WAIT(StateAutoGoToMarkerAndStop_01, StateAutoGoToMarkerAndStop_02, CTimer::TickQuantum);
  } else {
    Jump(StateAutoGoToMarkerAndStop_01, StateAutoGoToMarkerAndStop_04, FALSE, EInternal());
  }
  return TRUE;
}
BOOL CPlayer::H0x0191001b_AutoGoToMarkerAndStop_04(const CEntityEvent &) {
  // AutoActions steers only while this is above zero; from here on it moves the player by
  // m_vAutoTranslation instead.
  m_fAutoMoveSpeed = 0.0f;
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->BodyStillAnimation();
  StartModelAnim(PlayerStand, AOF_LOOPING | AOF_NORESTART);
  ForceFullStop();
  // DoAutoActions_01 moves on to the next marker only on an EReturn. Any other event would go
  // through to the main loop and leave the chain where it is.
  Return(StateAutoGoToMarkerAndStop_04, EReturn());
  return TRUE;
}

// --- UseItem: the item comes out, the door is passed, the item goes back ---

BOOL CPlayer::AutoUseItem(const CEntityEvent &) {
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->BodyPullItemAnimation();
  AUTO_WAIT(StateAutoUseItem, StateAutoUseItem_01, 0.2f);
  return TRUE;
}
BOOL CPlayer::H0x0191001e_AutoUseItem_02(const CEntityEvent &) {
  // The marker is used without a null test. The loop head checks its class before calling an
  // action, and the loop tail replaces it only after the action has returned.
  CPlayerActionMarker *penMarker = GetActionMarker();
  if (CModelObject *pmoKey = KeyInHand(penMarker->m_penItemToPick.get())) {
    if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->SetItem(pmoKey);
  }
  AUTO_WAIT(StateAutoUseItem_02, StateAutoUseItem_03, 2.0f);
  return TRUE;
}
BOOL CPlayer::H0x01910020_AutoUseItem_04(const CEntityEvent &) {
  CPlayerActionMarker *penMarker = GetActionMarker();
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->BodyRemoveItem();
  if (penMarker->m_penTrigger != nullptr) SendToTarget(penMarker->m_penTrigger.get(), EET_TRIGGER, this);
  SendPass(penMarker->m_penDoorForItem.get(), *this);
  AUTO_WAIT(StateAutoUseItem_04, StateAutoUseItem_05, 1.05f);
  return TRUE;
}
BOOL CPlayer::H0x01910022_AutoUseItem_06(const CEntityEvent &) {
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->BodyRemoveItem();
  Return(StateAutoUseItem_06, EReturn());
  return TRUE;
}

// --- PickItem: the player bends, takes the key and is given it ---

BOOL CPlayer::AutoPickItem(const CEntityEvent &) {
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->BodyPickItemAnimation();
  StartModelAnim(29, 0);
  AUTO_WAIT(StateAutoPickItem, StateAutoPickItem_01, 1.2f);
  return TRUE;
}
BOOL CPlayer::H0x01910025_AutoPickItem_02(const CEntityEvent &) {
  CPlayerActionMarker *penMarker = GetActionMarker();
  // The loop tail leaves PAA_PICKITEM out when it sends triggers, because the trigger goes out
  // here, at the moment the key is taken.
  if (penMarker->m_penTrigger != nullptr) SendToTarget(penMarker->m_penTrigger.get(), EET_TRIGGER, this);
  CEntity *penItem = penMarker->m_penItemToPick.get();
  // Showing the key and giving it hang on the same test: an item that is no key, or has no
  // attached model, is neither shown nor sent the pass, yet the step still waits and ends as
  // usual.
  if (CModelObject *pmoKey = KeyInHand(penItem)) {
    if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->SetItem(pmoKey);
    SendPass(penItem, *this);
  }
  // The marker's wait comes on top of a fixed 2.4 seconds, so a wait of 1 holds the key up for 3.4
  // seconds.
  AUTO_WAIT(StateAutoPickItem_02, StateAutoPickItem_03, penMarker->m_tmWait + 2.4f);
  return TRUE;
}
BOOL CPlayer::H0x01910027_AutoPickItem_04(const CEntityEvent &) {
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->BodyRemoveItem();
  Return(StateAutoPickItem_04, EReturn());
  return TRUE;
}

// --- the falls ---

BOOL CPlayer::AutoFallDown(const CEntityEvent &) {
  StartModelAnim(28, 0);
  AutoBodyAnimation(*this, 54, 0);
  // The marker's wait decides when this fall ends, not the length of the animation. A short wait
  // cuts the fall off.
  AUTO_WAIT(StateAutoFallDown, StateAutoFallDown_01, GetActionMarker()->m_tmWait);
  return TRUE;
}
BOOL CPlayer::AutoFallToAbys(const CEntityEvent &) {
  // Both animations loop, so the fall can fill whatever wait the marker gives.
  StartModelAnim(30, AOF_LOOPING);
  AutoBodyAnimation(*this, 56, AOF_LOOPING);
  AUTO_WAIT(StateAutoFallToAbys, StateAutoFallToAbys_01, GetActionMarker()->m_tmWait);
  return TRUE;
}
// --- LookAround: a few steps back, then a look around ---

BOOL CPlayer::AutoLookAround(const CEntityEvent &) {
  StartModelAnim(PlayerWalkBack, 0);
  // Forward is negative Z, so this moves backwards, at a third of the forward speed: 12 would give
  // 4. AutoActions reads it only while m_fAutoMoveSpeed is not above zero, so a plain run just
  // before, which keeps its speed, would override the steps back.
  m_vAutoTranslation = FLOAT3D(0.0f, 0.0f, PlayerForwardSpeed / 4.0f / 0.75f);
  AutoBodyAnimation(*this, 52, 0);
  AUTO_WAIT(StateAutoLookAround, StateAutoLookAround_01, AutoPlayerAnimationLength(*this) / 2.0f);
  return TRUE;
}
BOOL CPlayer::H0x01910030_AutoLookAround_02(const CEntityEvent &) {
  // AutoActions applies this translation on every tick and does not clear it, so without the reset
  // the player would go on backing away during the look around.
  m_vAutoTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  StartModelAnim(PlayerStand, 0);
  AutoBodyAnimation(*this, 51, 0);
  AUTO_WAIT(StateAutoLookAround_02, StateAutoLookAround_03, AutoBodyAnimationLength(*this) + 0.1f);
  return TRUE;
}
BOOL CPlayer::AutoTeleport(const CEntityEvent &) {
  // There is nothing to wait for, so the procedure returns in the same step and the chain goes on
  // at once.
  TeleportToAutoMarker(GetActionMarker());
  Return(StateAutoTeleport, EReturn());
  return TRUE;
}

// --- Appearing: the player spins in unseen, fades in and lands ---

BOOL CPlayer::AutoAppear(const CEntityEvent &) {
  SwitchToEditorModel();
  Teleport(GetActionMarker()->GetPlacement(), TRUE);
  // Without gravity the player hangs at the marker through both five second waits, until
  // AutoAppear_04 turns it on again.
  SetPhysicsFlags(GetPhysicsFlags() & ~EPF_GRAVITY);
  // While this flag is set AutoActions does not call ActiveActions, so its steering cannot replace
  // the spin set on the next line.
  m_ulPlayerFlags |= PLF_AUTOMOVING;
  SetDesiredRotation(ANGLE3D(60.0f, 0.0f, 0.0f));
  StartModelAnim(27, AOF_LOOPING);
  AutoBodyAnimation(*this, 53, AOF_LOOPING);
  m_tmAppearStart = _pTimer->CurrentTick();
  AUTO_WAIT(StateAutoAppear, StateAutoAppear_01, 5.0f);
  return TRUE;
}
BOOL CPlayer::H0x01910036_AutoAppear_02(const CEntityEvent &) {
  SwitchToModel();
  m_tmAppearFade = _pTimer->CurrentTick();
  AUTO_WAIT(StateAutoAppear_02, StateAutoAppear_03, 5.0f);
  return TRUE;
}
BOOL CPlayer::H0x01910038_AutoAppear_04(const CEntityEvent &) {
  // The fade may stop just short of its end, so the low byte, the alpha, is forced to full:
  // 0x80808040 becomes 0x808080FF.
  if (CModelObject *pmo = GetModelObject()) pmo->SetModelColor(pmo->GetModelColor() | 0xFF);
  SetPhysicsFlags(GetPhysicsFlags() | EPF_GRAVITY);
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
  // Hands movement back to AutoActions. If the flag stayed set, later run markers would not move
  // the player.
  m_ulPlayerFlags &= ~PLF_AUTOMOVING;
  StartModelAnim(31, 0);
  AutoBodyAnimation(*this, 57, 0);
  // The length is asked for after the landing animation has started, so that the wait fits that
  // animation and not the spin.
  AUTO_WAIT(StateAutoAppear_04, StateAutoAppear_05, AutoPlayerAnimationLength(*this));
  return TRUE;
}
BOOL CPlayer::H0x0191003a_AutoAppear_06(const CEntityEvent &) {
  StartModelAnim(32, AOF_SMOOTHCHANGE);
  AutoBodyAnimation(*this, 58, AOF_SMOOTHCHANGE);
  AUTO_WAIT(StateAutoAppear_06, StateAutoAppear_07, AutoPlayerAnimationLength(*this));
  return TRUE;
}
// --- TravelingInBeam: up and away, spinning, then gone ---

BOOL CPlayer::TravellingInBeam(const CEntityEvent &) {
  Teleport(GetActionMarker()->GetPlacement(), TRUE);
  SetPhysicsFlags(GetPhysicsFlags() & ~EPF_GRAVITY);
  m_ulPlayerFlags |= PLF_AUTOMOVING;
  SetDesiredRotation(ANGLE3D(60.0f, 0.0f, 0.0f));
  // The climb needs gravity off and PLF_AUTOMOVING set, as above. At 20 metres a second for 8
  // seconds it covers about 160 metres if nothing is in the way.
  SetDesiredTranslation(FLOAT3D(0.0f, 20.0f, 0.0f));
  StartModelAnim(27, AOF_LOOPING);
  AutoBodyAnimation(*this, 53, AOF_LOOPING);
  AUTO_WAIT(StateTravellingInBeam, StateTravellingInBeam_01, 8.0f);
  return TRUE;
}
BOOL CPlayer::H0x0191003f_TravellingInBeam_02(const CEntityEvent &) {
  // Gravity stays off and PLF_AUTOMOVING stays set after the return. A later marker has to undo
  // them, as the appearing action does.
  SwitchToEditorModel();
  Return(StateTravellingInBeam_02, EReturn());
  return TRUE;
}

// --- the logo sequences: the minigun fires while the view sweeps, then the screen shakes ---

BOOL CPlayer::LogoFireMinigun(const CEntityEvent &) {
  CPlacement3D plTo(FLOAT3D(0.0f, 0.01f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
  plTo.RelativeToAbsolute(GetActionMarker()->GetPlacement());
  Teleport(plTo, TRUE);
  en_plViewpoint.pl_OrientationAngle(1) = 20.0f;
  // The last viewpoint is set as well, so the view starts at the 20 degree heading instead of
  // being blended there from the old one.
  en_plLastViewpoint = en_plViewpoint;
  StartModelAnim(34, AOF_LOOPING);
  // Starts the sweep in AutoActions, whose slow turn begins 0.75 seconds later, so 1.75 seconds of
  // it have run when the trigger is released.
  m_tmAutoMinigunStart = _pTimer->CurrentTick();
  if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(EFireWeapon());
  AUTO_WAIT(StateLogoFireMinigun, StateLogoFireMinigun_01, 2.5f);
  return TRUE;
}
BOOL CPlayer::H0x01910042_LogoFireMinigun_02(const CEntityEvent &) {
  if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(EReleaseWeapon());
  AutoBodyAnimation(*this, 23, 0);
  AUTO_WAIT(StateLogoFireMinigun_02, StateLogoFireMinigun_03, 0.5f);
  return TRUE;
}
BOOL CPlayer::H0x01910044_LogoFireMinigun_04(const CEntityEvent &) {
  CWorld *pwo = GetWorld();
  // Without a background viewer or a settings controller there is no shake, but the sequence still
  // keeps its timing.
  if (pwo != nullptr && pwo->GetBackgroundViewer() != nullptr) {
    if (CWorldSettingsController *pwsc = GetWSC(this)) {
      pwsc->m_tmShakeStarted = _pTimer->CurrentTick();
      pwsc->m_vShakePos = GetPlacement().pl_PositionVector;
      pwsc->m_fShakeFalloff = 250.0f;
      pwsc->m_fShakeFade = 3.0f;
      pwsc->m_fShakeIntensityY = 0.0f;
      pwsc->m_fShakeIntensityB = 0.0f;
      pwsc->m_fShakeIntensityZ = 0.2f;
      // Only the Z shake has an intensity, so no frequency is set for the other two.
      pwsc->m_fShakeFrequencyZ = 5.0f;
      pwsc->m_bShakeFadeIn = FALSE;
    }
  }
  // The value -1 means no sweep. A start time left here would keep AutoActions turning the view
  // through the waits that follow.
  m_tmAutoMinigunStart = -1.0f;
  AUTO_WAIT(StateLogoFireMinigun_04, StateLogoFireMinigun_05, 5.0f);
  return TRUE;
}
BOOL CPlayer::H0x01910046_LogoFireMinigun_06(const CEntityEvent &) {
  // The haptics end five seconds after the shake began. Another five seconds pass before the end,
  // which makes about 13 for the whole sequence.
  Haptic_StopEffect();
  AUTO_WAIT(StateLogoFireMinigun_06, StateLogoFireMinigun_07, 5.0f);
  return TRUE;
}
// --- StoreWeapon: the weapon goes away until a marker or the player brings one up ---

BOOL CPlayer::AutoStoreWeapon(const CEntityEvent &) {
  CPlayerAnimator *penAnimator = GetPlayerAnimator();
  if (penAnimator != nullptr) penAnimator->BodyAnimationTemplate(48, 40, 42, 44, 0);
  // The template call above sets this length, so it must come first. With no animator the wait is
  // zero and the step still goes on.
  AUTO_WAIT(StateAutoStoreWeapon, StateAutoStoreWeapon_01,
            penAnimator != nullptr ? penAnimator->m_tmBodyAnimLength : 0.0f);
  return TRUE;
}
BOOL CPlayer::H0x0191004b_AutoStoreWeapon_02(const CEntityEvent &) {
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  CPlayerAnimator *penAnimator = GetPlayerAnimator();
  if (penWeapons != nullptr) {
    // The number is kept before the current weapon is cleared, since the code below still needs
    // it. PAA_RELEASEPLAYER later sees WEAPON_NONE and selects the best weapon.
    m_iStoredWeapon = penWeapons->m_iCurrentWeapon;
    penWeapons->m_iCurrentWeapon = WEAPON_NONE;
    penWeapons->m_iWantedWeapon = WEAPON_NONE;
  }
  m_soAction.Stop();
  if (penAnimator != nullptr) {
    penAnimator->SyncWeapon();
    // The current weapon is already none, so the stored one is named here just before
    // RemoveWeapon.
    penAnimator->m_iShownWeapon = m_iStoredWeapon;
    penAnimator->RemoveWeapon();
    penAnimator->SyncWeapon();
    // The putting-away animation is the stored weapon's.
    if (penWeapons != nullptr) penWeapons->m_iCurrentWeapon = (WeaponType)m_iStoredWeapon;
    penAnimator->BodyAnimationTemplate(48, 41, 43, 45, AOF_SMOOTHCHANGE);
    // The stored weapon is current only for the template call. Left in place, it would make the
    // player count as armed, and PAA_RELEASEPLAYER would bring nothing up.
    if (penWeapons != nullptr) penWeapons->m_iCurrentWeapon = WEAPON_NONE;
  }
  // The second template call has replaced the length, so this waits for the second half of the
  // animation.
  AUTO_WAIT(StateAutoStoreWeapon_02, StateAutoStoreWeapon_03,
            penAnimator != nullptr ? penAnimator->m_tmBodyAnimLength : 0.0f);
  return TRUE;
}
