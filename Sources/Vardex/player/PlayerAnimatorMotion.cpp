// The animator's animations: the legs by movement and posture, the upper body by weapon, the reminders that
// end the animations played once, and the small motions of the view (sway, lean, soft eyes, breathing).
#include "common/Reminder.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/Network/PlayerCharacter.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

namespace {

// Animation flags the animator plays with: looping, and once (holding the last frame).
constexpr ULONG AnimLoop = 6;
// AnimLoop is this value with bit 2 added: 4 + 2 = 6.
constexpr ULONG AnimOnce = 4;

// The player model's animations. The moving ones come in pairs that the sign of the relative speed's z picks
// between.
enum PlayerAnimation : INDEX {
  // These numbers index the animations of the player's own model, which move the legs. The body is
  // a separate attached model with its own numbering, used as plain numbers in the body methods
  // below.
  ANIM_STAND = 1,
  ANIM_WALK_ZPOS = 2,
  ANIM_FAST_ZPOS = 3,
  ANIM_JUMPSTART = 4,
  ANIM_JUMPEND = 5,
  ANIM_TURNLEFT = 6,
  ANIM_TURNRIGHT = 7,
  ANIM_FAST_ZNEG = 8,
  ANIM_WALK_ZNEG = 9,
  ANIM_CROUCH = 10,
  ANIM_RISE = 11,
  ANIM_CROUCH_IDLE = 12,
  ANIM_CROUCH_TURNLEFT = 13,
  ANIM_CROUCH_TURNRIGHT = 14,
  ANIM_CROUCH_WALK_ZNEG = 15,
  ANIM_CROUCH_WALK_ZPOS = 16,
  ANIM_SWIM = 17,
  ANIM_SWIM_IDLE = 18,
};

// What a reminder the animator spawned ends.
enum AnimatorReminder : INDEX {
  // The number travels in the reminder's iValue and comes back to ReminderAction, so each value
  // needs a case there.
  REMINDER_LANDED = 0,
  REMINDER_CROUCHED = 1,
  REMINDER_RISEN = 2,
  REMINDER_WEAPON_CHANGED = 3,
  REMINDER_FIRED = 4,
};

// Without input or animation change this long, the weapons get bored.
constexpr TIME BoredomDelay = 10.0f;
// Movement thresholds, lengths of the desired translation and of the relative speed.
constexpr FLOAT SwimThreshold = 1.0f;
// Both the desired and the actual speed must pass a threshold. A player who wants 6 but only moves
// at 3 walks, and one who pushes against a wall without moving gets no walking animation.
constexpr FLOAT WalkThreshold = 2.0f;
constexpr FLOAT SprintThreshold = 5.0f;
constexpr FLOAT SwayThreshold = 1.0f;
constexpr FLOAT StrafeThreshold = 1.0f;
constexpr ANGLE TurnThreshold = 0.5f;
// Compared with the sum of the absolute components, not with a length.
constexpr FLOAT ActivityThreshold = 0.01f;

// The sway and lean steps per tick.
constexpr FLOAT SwayStep = 0.35f;
// Smaller than SwayStep, so the view settles gently: from a full sway of 1 it takes about ten
// ticks to come to rest.
constexpr FLOAT SwayReturnStep = 0.1f;
constexpr FLOAT LeanStep = 0.4f;
constexpr FLOAT SwayLeanFactor = 0.25f;
// The view's lean and sway together stay within 1.25, well inside this limit. On the body, where
// the bank is multiplied by 4, the limit is already reached at a view bank of 1.25.
constexpr FLOAT BankLimit = 5.0f;
constexpr FLOAT BodyBankFactor = 4.0f;

// The eyes' damping and how far they may move off their rest; each is clamped where it is used.
FLOAT _fEyesDamping = 0.4f;
// The limits are distances, so the lower ones are negated where they are applied.
FLOAT _fEyesUpLimit = 0.1f;
FLOAT _fEyesDownLimit = 0.4f;
FLOAT _fEyesWaterLimit = 0.1f;
constexpr TIME JumpEyesTime = 0.5f;
constexpr FLOAT BreathingAmplitude = 0.05f;

// The weapon classes of the upper body's animations.
INDEX WeaponAnimationOffset(INDEX iWeapon, BOOL bSwimming, INDEX iHandOffset, INDEX iOtherOffset) {
  // Swimming versions of the body animations lie a fixed distance behind the dry ones. With
  // offsets 6 and 5, a colt's animation 1 becomes 7 and a shotgun's 13 becomes 18. The two range
  // tests rely on the order of the weapon numbers, so a weapon added between them changes which
  // offset applies.
  if (!bSwimming) return 0;
  if (iWeapon >= WEAPON_KNIFE && iWeapon <= WEAPON_DOUBLECOLT) return iHandOffset;
  if (iWeapon >= WEAPON_SINGLESHOTGUN && iWeapon <= WEAPON_IRONCANNON) return iOtherOffset;
  return 0;
}

// A missing player or weapon holder counts as having no weapon, so callers needn't test for
// either.
INDEX CurrentWeaponOf(const CPlayer *penPlayer) {
  const CPlayerWeapons *penWeapons = penPlayer != nullptr ? penPlayer->GetPlayerWeapons() : nullptr;
  return penWeapons != nullptr ? (INDEX)penWeapons->m_iCurrentWeapon : WEAPON_NONE;
}

// Reads through the pointer without a test; callers must have ruled out null.
BOOL NoSway(const CPlayer *penPlayer) {
  return (penPlayer->en_pcCharacter.GetSettings().ps_ulFlags & PSF_NOSWAY) != 0;
}

// Moves a value towards zero by one step without passing it. With a step of 0.1, -0.35 becomes
// -0.25 and 0.05 becomes 0.
FLOAT Approach(FLOAT f, FLOAT fStep) {
  return f > 0.0f ? std::max(f - fStep, 0.0f) : std::min(f + fStep, 0.0f);
}

} // namespace

// Null both when there is no owner and when the owner isn't a CPlayer, so the callers' single null
// test covers the two cases.
CPlayer *CPlayerAnimator::GetPlayer() const {
  return dynamic_cast<CPlayer *>(m_penOwnerPlayer.get());
}

// Looked up anew on each call and not stored, and null as soon as one link of the chain is
// missing.
CModelObject *CPlayerAnimator::GetBody() const {
  const CPlayer *penPlayer = GetPlayer();
  CModelObject *pmo = penPlayer != nullptr ? penPlayer->GetModelObject() : nullptr;
  CAttachmentModelObject *pamo = pmo != nullptr ? pmo->GetAttachmentModel(0) : nullptr;
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

CModelObject *CPlayerAnimator::GetHead() const {
  CModelObject *pmoBody = GetBody();
  CAttachmentModelObject *pamo = pmoBody != nullptr ? pmoBody->GetAttachmentModel(0) : nullptr;
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// Returns the motion state to rest. The flags must be cleared before the last two calls, because
// SetBodyAnimation ignores requests while a weapon change or a shot is marked. m_bAnimationFrozen
// is left as it is.
void CPlayerAnimator::Initialize() {
  m_bOnGround = TRUE;
  m_bWaitLanding = FALSE;
  m_bCrouching = FALSE;
  m_ctCrouchDownWaits = 0;
  m_ctRiseWaits = 0;
  m_bChangingWeapon = FALSE;
  m_bSwimming = FALSE;
  m_bFiring = FALSE;
  m_fLastEyesOffset = m_fEyesOffset = m_fEyesSpeed = 0.0f;
  m_fLastWeaponOffset = m_fWeaponOffset = m_fWeaponSpeed = 0.0f;
  m_bSwaying = FALSE;
  m_fLastSway = m_fSway = 0.0f;
  m_bSwayDown = FALSE;
  m_bStrafingLeft = FALSE;
  m_bStrafingRight = FALSE;
  m_fLastLean = m_fLean = 0.0f;
  SetWeapon();
  // The legs' number 1 is handed to the body here; in the body's own list, 1 is the still
  // animation with the knife or colts.
  SetBodyAnimation(ANIM_STAND, AnimLoop);
}

// --- the upper body ---

void CPlayerAnimator::SetBodyAnimation(INDEX iAnimation, ULONG ulFlags) {
  // A weapon change or a shot owns the upper body until its flag is cleared. AnimatePlayer asks
  // for the still animation on nearly every tick, and without this test it would cut the other two
  // short.
  if (m_bChangingWeapon || m_bFiring) return;
  CModelObject *pmoBody = GetBody();
  if (pmoBody == nullptr) return;
  pmoBody->PlayAnim(iAnimation, ulFlags);
  // Only updated when an animation was started; after a refused request it still holds the
  // previous length.
  m_tmBodyAnimLength = pmoBody->GetAnimLength(iAnimation);
}

// Picks one of four numbers by the current weapon and shifts it for swimming. The offset isn't
// added without a weapon, so iNone is used as given even in water.
void CPlayerAnimator::BodyAnimationTemplate(INDEX iNone, INDEX iColt, INDEX iHandWeapon, INDEX iHeavyWeapon,
                                            ULONG ulFlags) {
  const INDEX iWeapon = CurrentWeaponOf(GetPlayer());
  INDEX iAnimation;
  switch (iWeapon) {
  case WEAPON_NONE:
    iAnimation = iNone;
    break;
  case WEAPON_KNIFE:
  case WEAPON_COLT:
  case WEAPON_DOUBLECOLT:
    iAnimation = iColt + WeaponAnimationOffset(iWeapon, m_bSwimming, 6, 5);
    break;
  case WEAPON_MINIGUN:
  case WEAPON_ROCKETLAUNCHER:
  case WEAPON_GRENADELAUNCHER:
  case WEAPON_CHAINSAW:
  case WEAPON_IRONCANNON:
    iAnimation = iHeavyWeapon + WeaponAnimationOffset(iWeapon, m_bSwimming, 6, 5);
    break;
  case WEAPON_SINGLESHOTGUN:
  case WEAPON_DOUBLESHOTGUN:
  case WEAPON_TOMMYGUN:
  case WEAPON_FLAMER:
  case WEAPON_LASER:
  case WEAPON_SNIPER:
    iAnimation = iHandWeapon + WeaponAnimationOffset(iWeapon, m_bSwimming, 6, 5);
    break;
  default:
    // A weapon number not listed above leaves the body's present animation running.
    return;
  }
  SetBodyAnimation(iAnimation, ulFlags);
}

// With a minigun this plays 23 on land and 23 + 5 = 28 while swimming.
void CPlayerAnimator::BodyStillAnimation() {
  BodyAnimationTemplate(48, 1, 13, 23, AnimLoop);
}

// Differs from the still animation only without a weapon, 52 against 48.
void CPlayerAnimator::BodyWalkAnimation() {
  BodyAnimationTemplate(52, 1, 13, 23, AnimLoop);
}

// Clears both locks so that its own request gets through, then sets the weapon change lock to keep
// the movement animations off. It spawns no reminder, so the lock stays until something else
// clears it, such as the weapon-changed reminder, a shot or Initialize.
void CPlayerAnimator::BodyPushAnimation() {
  m_bFiring = FALSE;
  m_bChangingWeapon = FALSE;
  BodyAnimationTemplate(48, 2, 14, 24, 0);
  m_bChangingWeapon = TRUE;
}

void CPlayerAnimator::FireAnimation(INDEX iAnimation, ULONG ulFlags) {
  // Callers pass the dry number; the swimming shift is added here because this path doesn't go
  // through BodyAnimationTemplate.
  iAnimation += WeaponAnimationOffset(CurrentWeaponOf(GetPlayer()), m_bSwimming, 6, 5);
  m_bFiring = FALSE;
  m_bChangingWeapon = FALSE;
  SetBodyAnimation(iAnimation, ulFlags);
  // A looping shot has no natural end, so it gets no reminder; FireAnimationOff ends it.
  if (!(ulFlags & AOF_LOOPING)) {
    SpawnReminder(this, m_tmBodyAnimLength, REMINDER_FIRED);
    // Guards against the reminder of an earlier shot. A shot at 10.0 lasting 0.5 ends at 10.5; a
    // second at 10.3 moves the end to 10.8. The first reminder arrives at 10.5, finds the end
    // still ahead and leaves the flag set, and the second one clears it.
    m_tmFiringEnd = _pTimer->CurrentTick() + m_tmBodyAnimLength;
  }
  // Set only after the request above, which would otherwise be refused.
  m_bFiring = TRUE;
}

// Plays nothing itself: the next body request is simply let through again.
void CPlayerAnimator::FireAnimationOff() {
  m_bFiring = FALSE;
}

// --- the legs ---

void CPlayerAnimator::AnimatePlayer() {
  // Chooses the legs from three exclusive cases, which are swimming, standing on the ground and
  // being in the air, then handles boredom and the sway flags for all three. AnimateBanking later
  // turns those flags into motion.
  CPlayer *penPlayer = GetPlayer();
  if (m_bAnimationFrozen || penPlayer == nullptr) return;
  const TIME tmNow = _pTimer->CurrentTick();

  const FLOAT3D vDesired = penPlayer->en_vDesiredTranslationRelative;
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, penPlayer->GetPlacement().pl_OrientationAngle);
  // The speed is kept in world axes; this turns it into the player's own, so that components 1 and
  // 3 can be read as sideways and lengthwise and compared with the desired translation.
  const FLOAT3D vSpeed = penPlayer->en_vCurrentTranslationAbsolute * !m;
  const ANGLE3D aRotation = penPlayer->en_aDesiredRotationRelative;
  const auto AbsSum = [](const FLOAT3D &v) { return std::fabs(v(1)) + std::fabs(v(2)) + std::fabs(v(3)); };
  if (AbsSum(vDesired) > ActivityThreshold || AbsSum(aRotation) > ActivityThreshold) m_tmLastActivity = tmNow;
  const FLOAT fDesired = vDesired.Length();
  const FLOAT fSpeed = vSpeed.Length();
  const auto Legs = [&](INDEX iAnimation, ULONG ulFlags) { penPlayer->StartModelAnim(iAnimation, ulFlags); };

  if (m_bSwimming) {
    Legs(fDesired > SwimThreshold && fSpeed > SwimThreshold ? ANIM_SWIM : ANIM_SWIM_IDLE, AnimLoop);
    BodyStillAnimation();
  } else if (m_bOnGround) {
    // Jumped in the last tick: the physics keeps the time of the tick it took off in.
    const TIME tmSinceJump = tmNow - penPlayer->en_tmJumped;
    // The one percent on top of a tick leaves room for rounding in the time difference.
    if (tmSinceJump >= 0.0f && tmSinceJump <= CTimer::TickQuantum * 1.01f) {
      m_bOnGround = FALSE;
      Legs(ANIM_JUMPSTART, AnimOnce);
      BodyStillAnimation();
      m_tmLastActivity = tmNow;
    } else if (!m_bWaitLanding && !m_ctCrouchDownWaits && !m_ctRiseWaits) {
      const BOOL bZPos = vSpeed(3) >= 0.0f;
      INDEX iLegs = -1;
      if (m_bCrouching) {
        if (fDesired > WalkThreshold && fSpeed > WalkThreshold) {
          iLegs = bZPos ? ANIM_CROUCH_WALK_ZPOS : ANIM_CROUCH_WALK_ZNEG;
        } else if (aRotation(1) > TurnThreshold) {
          iLegs = ANIM_CROUCH_TURNLEFT;
        } else if (aRotation(1) < -TurnThreshold) {
          iLegs = ANIM_CROUCH_TURNRIGHT;
        } else {
          // Idle poses don't refresh m_tmLastActivity, so a player who just crouches or stands
          // still moves towards boredom.
          Legs(ANIM_CROUCH_IDLE, AnimLoop);
          BodyStillAnimation();
        }
      } else {
        if (fDesired > SprintThreshold && fSpeed > SprintThreshold) {
          iLegs = bZPos ? ANIM_FAST_ZPOS : ANIM_FAST_ZNEG;
        } else if (fDesired > WalkThreshold && fSpeed > WalkThreshold) {
          iLegs = bZPos ? ANIM_WALK_ZPOS : ANIM_WALK_ZNEG;
        } else if (aRotation(1) > TurnThreshold) {
          iLegs = ANIM_TURNLEFT;
        } else if (aRotation(1) < -TurnThreshold) {
          iLegs = ANIM_TURNRIGHT;
        } else {
          Legs(ANIM_STAND, AnimLoop);
          BodyStillAnimation();
        }
      }
      // Still -1 when an idle pose was played above; otherwise the player walks or turns, which
      // counts as activity.
      if (iLegs >= 0) {
        Legs(iLegs, AnimLoop);
        BodyStillAnimation();
        m_tmLastActivity = tmNow;
      }
    }
  } else if (penPlayer->IsOnGround()) {
    // Standing on something again (the world's own brushes are no entity to refer to).
    m_bOnGround = TRUE;
    Legs(ANIM_JUMPEND, AnimOnce);
    BodyStillAnimation();
    const CModelObject *pmo = penPlayer->GetModelObject();
    SpawnReminder(this, pmo != nullptr ? pmo->GetAnimLength(ANIM_JUMPEND) : 0.0f, REMINDER_LANDED);
    // Holds the legs. While this flag or one of the crouch and rise counts is set, the ground case
    // picks no new animation, as a looping pose would replace the landing on the very next tick.
    m_bWaitLanding = TRUE;
  }

  if (tmNow - m_tmLastActivity > BoredomDelay) {
    // Restarting the clock makes the event come once per delay and not on every tick after it.
    m_tmLastActivity = tmNow;
    if (penPlayer->m_penWeaponsEntity != nullptr) penPlayer->m_penWeaponsEntity->SendEvent(EBoringWeapon());
  }

  if (m_bOnGround && fDesired > SwayThreshold && fSpeed > SwayThreshold) {
    m_bSwaying = TRUE;
    // Wish and actual movement must agree in direction. A desired sideways 3 with an actual 0.5,
    // as when blocked by a wall, gives no lean.
    if (vDesired(1) > StrafeThreshold && vSpeed(1) > StrafeThreshold) {
      m_bStrafingRight = TRUE;
      m_bStrafingLeft = FALSE;
    } else if (vDesired(1) < -StrafeThreshold && vSpeed(1) < -StrafeThreshold) {
      m_bStrafingLeft = TRUE;
      m_bStrafingRight = FALSE;
    } else {
      m_bStrafingLeft = FALSE;
      m_bStrafingRight = FALSE;
    }
  } else {
    m_bSwaying = FALSE;
    m_bStrafingLeft = FALSE;
    m_bStrafingRight = FALSE;
  }
}

// Needs the player to have a model, whose animation length times the reminder.
void CPlayerAnimator::Crouch() {
  CPlayer *penPlayer = GetPlayer();
  if (m_bAnimationFrozen || penPlayer == nullptr) return;
  penPlayer->StartModelAnim(ANIM_CROUCH, AnimOnce);
  SpawnReminder(this, penPlayer->GetModelObject()->GetAnimLength(ANIM_CROUCH), REMINDER_CROUCHED);
  // A count and not a flag, because a quick crouch, rise and crouch leaves two of these reminders
  // under way; the legs are released only when the last one has arrived.
  m_ctCrouchDownWaits++;
  m_bCrouching = TRUE;
}

// The mirror of Crouch, with a count of its own so that overlapping reminders of both kinds are
// kept apart.
void CPlayerAnimator::Rise() {
  CPlayer *penPlayer = GetPlayer();
  if (m_bAnimationFrozen || penPlayer == nullptr) return;
  penPlayer->StartModelAnim(ANIM_RISE, AnimOnce);
  SpawnReminder(this, penPlayer->GetModelObject()->GetAnimLength(ANIM_RISE), REMINDER_RISEN);
  m_ctRiseWaits++;
  m_bCrouching = FALSE;
}

// Recordings older than these versions kept the crouch through a fall, or through swimming and standing.
void CPlayerAnimator::Fall() {
  CPlayer *penPlayer = GetPlayer();
  if (m_bAnimationFrozen || penPlayer == nullptr) return;
  penPlayer->StartModelAnim(ANIM_JUMPSTART, AnimOnce);
  if (_pNetwork->ga_iPlaybackVersion > 6) m_bCrouching = FALSE;
  // Sends AnimatePlayer to its airborne case, which plays the landing once the player touches
  // ground.
  m_bOnGround = FALSE;
}

void CPlayerAnimator::Swim() {
  CPlayer *penPlayer = GetPlayer();
  if (m_bAnimationFrozen || penPlayer == nullptr) return;
  penPlayer->StartModelAnim(ANIM_SWIM, AnimLoop);
  if (_pNetwork->ga_iPlaybackVersion > 2) m_bCrouching = FALSE;
  // Also shifts the body animations to their swimming versions from the next request on.
  m_bSwimming = TRUE;
}

void CPlayerAnimator::Stand() {
  CPlayer *penPlayer = GetPlayer();
  if (m_bAnimationFrozen || penPlayer == nullptr) return;
  penPlayer->StartModelAnim(ANIM_STAND, AnimLoop);
  if (_pNetwork->ga_iPlaybackVersion > 2) m_bCrouching = FALSE;
  m_bSwimming = FALSE;
}

// --- the view's small motions ---

void CPlayerAnimator::StoreLast() {
  // Must run before the player moves: AnimateSoftEyes measures the height change from this
  // position, and ChangeView blends from the values stored below to the new ones.
  if (const CPlayer *penPlayer = GetPlayer())
    m_vLastPlayerPosition = penPlayer->GetPlacement().pl_PositionVector;
  m_fLastEyesOffset = m_fEyesOffset;
  m_fLastWeaponOffset = m_fWeaponOffset;
  m_fLastSway = m_fSway;
  m_fLastLean = m_fLean;
}

void CPlayerAnimator::AnimateBanking() {
  const CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  // Sway swings between -1 and 1 while the player moves. From rest it goes 0.35, 0.7, then 1.05
  // cut to 1, where it turns around.
  if (m_bSwaying) {
    if (m_bSwayDown) {
      m_fSway -= SwayStep;
      if (m_fSway < -1.0f) {
        m_fSway = -1.0f;
        m_bSwayDown = FALSE;
      }
    } else {
      m_fSway += SwayStep;
      if (m_fSway > 1.0f) {
        m_fSway = 1.0f;
        m_bSwayDown = TRUE;
      }
    }
    // Left leans positive, right negative, and the full lean is reached on the third tick: 0.4,
    // 0.8, 1.
    if (m_bStrafingLeft) m_fLean = std::min(m_fLean + LeanStep, 1.0f);
    if (m_bStrafingRight) m_fLean = std::max(m_fLean - LeanStep, -1.0f);
  } else {
    // Standing still or airborne, both values run back to zero, the lean faster than the sway.
    m_fSway = Approach(m_fSway, SwayReturnStep);
    m_fLean = Approach(m_fLean, LeanStep);
  }
  if (NoSway(penPlayer)) {
    m_fSway = 0.0f;
    m_fLean = 0.0f;
  }
}

void CPlayerAnimator::AnimateSoftEyes() {
  const CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, penPlayer->GetPlacement().pl_OrientationAngle);
  const FLOAT3D vUp = m.GetColumn(2);
  // Height gained since StoreLast, measured along the player's own up axis, so it also holds for a
  // tilted player.
  FLOAT fDY = (penPlayer->GetPlacement().pl_PositionVector - m_vLastPlayerPosition) % vUp;
  // Shortly after a jump the rise is left out and the view goes up with the player at once; only
  // downward movement is softened.
  if (_pTimer->CurrentTick() - penPlayer->en_tmJumped < JumpEyesTime) fDY = std::min(fDY, 0.0f);
  // Moves the eyes against the step, so the view first stays where it was. A step up of 0.3 gives
  // -0.3, which the damping then works off. The weapon follows downward steps only.
  m_fEyesOffset -= fDY;
  m_fWeaponOffset -= std::min(fDY, 0.0f);

  const FLOAT fDamping = std::clamp(_fEyesDamping, 0.0f, 1.0f);
  const auto Damp = [fDamping](FLOAT &fOffset, FLOAT &fSpeed) {
    // A damped spring towards zero. With damping 0.4, an offset of -0.3 at rest gets a speed of
    // 0.12 * 0.6 = 0.072 and becomes -0.228, then about -0.130 on the next tick.
    fSpeed = (fSpeed - fDamping * fOffset) * (1.0f - fDamping);
    fOffset += fSpeed;
  };
  Damp(m_fEyesOffset, m_fEyesSpeed);
  Damp(m_fWeaponOffset, m_fWeaponSpeed);

  const FLOAT fUp = std::clamp(_fEyesUpLimit, 0.0f, 2.0f);
  const FLOAT fDown = std::clamp(_fEyesDownLimit, 0.0f, 2.0f);
  const FLOAT fWater = std::clamp(_fEyesWaterLimit, 0.0f, 2.0f);
  const FLOAT fLow = m_bSwimming ? -fWater : -fDown;
  const FLOAT fHigh = m_bSwimming ? fWater : fUp;
  // Clamped after the damping, so a large drop or step can't leave the eyes outside the limits for
  // even one frame.
  m_fEyesOffset = std::clamp(m_fEyesOffset, fLow, fHigh);
  m_fWeaponOffset = std::clamp(m_fWeaponOffset, fLow, fHigh);
}

void CPlayerAnimator::ChangeView(CPlacement3D &plView) {
  const CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  // Frames fall between ticks, so each motion is blended from its stored last value to its current
  // one.
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  const auto Lerp = [fLerp](FLOAT f0, FLOAT f1) { return f0 + (f1 - f0) * fLerp; };
  if (!NoSway(penPlayer)) {
    const FLOAT fSway = Lerp(m_fLastSway, m_fSway);
    // Squaring the sway would lose its direction, so the sign is put back. A sway of 0.5 gives
    // 0.0625 and one of -1 gives -0.25, which keeps the motion faint near the middle.
    const FLOAT fSign = fSway > 0.0f ? 1.0f : (fSway < 0.0f ? -1.0f : 0.0f);
    plView.pl_OrientationAngle(3) += std::clamp(
        Lerp(m_fLastLean, m_fLean) + fSign * fSway * fSway * SwayLeanFactor, -BankLimit, BankLimit);
  }
  const FLOAT tm = _pTimer->GetLerpedCurrentTick();
  // The three axes swing at different rates, so the drift in water doesn't look like one repeated
  // movement. The no-sway setting doesn't affect it.
  if (m_bSwimming) {
    plView.pl_OrientationAngle(1) += 2.0f * std::sin(0.9f * tm);
    plView.pl_OrientationAngle(2) += 2.0f * std::sin(1.7f * tm);
    plView.pl_OrientationAngle(3) += 2.0f * std::sin(2.5f * tm);
  }
  // Soft eyes and breathing share one clamp, so together they can't move the view by more than 1
  // up or down.
  plView.pl_PositionVector(2) +=
      std::clamp(Lerp(m_fLastEyesOffset, m_fEyesOffset) +
                     std::sin(1.5f * tm) * BreathingAmplitude * plr_fBreathingStrength,
                 -1.0f, 1.0f);
}

void CPlayerAnimator::BodyAndHeadOrientation(CPlacement3D &plView) {
  const CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  CAttachmentModelObject *pamoBody =
      penPlayer->GetModelObject() != nullptr ? penPlayer->GetModelObject()->GetAttachmentModel(0) : nullptr;
  if (pamoBody == nullptr) return;
  ANGLE3D a = plView.pl_OrientationAngle;
  // A player who isn't alive no longer follows the view; body and head return to their neutral
  // angles.
  if (!(penPlayer->GetFlags() & ENF_ALIVE)) a = ANGLE3D(0.0f, 0.0f, 0.0f);
  // A view bank of 1 tilts the body by 4, and one of 2 would give 8 but is held at 5.
  const ANGLE aBank = std::clamp(a(3) * BodyBankFactor, -BankLimit, BankLimit);
  a(3) = aBank;
  pamoBody->amo_plRelative.pl_OrientationAngle = a;
  // The head hangs on the body and already turns with it, so it gets the bank alone and no heading
  // or pitch.
  if (CAttachmentModelObject *pamoHead = pamoBody->amo_moModelObject.GetAttachmentModel(0)) {
    pamoHead->amo_plRelative.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, aBank);
  }
}

// --- the states ---

BOOL CPlayerAnimator::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EAnimatorInit) {
    m_penOwnerPlayer = static_cast<const EAnimatorInit &>(ee).penPlayer;
  }
  InitAsVoid();
  SetFlags(GetFlags() | ENF_CROSSESLEVELS);
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  // Starts the boredom delay now, so an animator created late in a game doesn't report boredom on
  // its first tick.
  m_tmLastActivity = _pTimer->CurrentTick();
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Reached only from the waiting state below and only with a reminder, which the cast relies on. It
// undoes what the spawning method set, then returns to waiting.
BOOL CPlayerAnimator::ReminderAction(const CEntityEvent &ee) {
  switch (static_cast<const EReminder &>(ee).iValue) {
  case REMINDER_LANDED:
    m_bWaitLanding = FALSE;
    break;
  case REMINDER_CROUCHED:
    m_ctCrouchDownWaits--;
    break;
  case REMINDER_RISEN:
    m_ctRiseWaits--;
    break;
  case REMINDER_WEAPON_CHANGED:
    m_bChangingWeapon = FALSE;
    break;
  case REMINDER_FIRED:
    // A firing animation started since keeps the flag.
    if (_pTimer->CurrentTick() >= m_tmFiringEnd) m_bFiring = FALSE;
    break;
  default:
    break;
  }
  Return(StateReminderAction, EVoid());
  return TRUE;
}

// The state the animator spends its life in. Its work is done by direct method calls, so only
// reminders and the end event matter here; other events are reported as not handled.
BOOL CPlayerAnimator::H0x01960002_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EReminder:
    Call(StateMain_01, StateReminderAction, TRUE, ee);
    return TRUE;
  case EVENTCODE_EEnd:
    // The end event leads on to the last state, where the entity destroys itself.
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CPlayerAnimator::H0x01960003_Main_02(const CEntityEvent &) {
  Destroy();
  Return(StateMain_02, EVoid());
  return TRUE;
}
