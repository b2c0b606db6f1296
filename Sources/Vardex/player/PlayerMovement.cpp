// The player's tick: the input packet becomes turning speeds, buttons and movement; postures with their
// collision boxes and eye heights; walking, swimming and diving; and the sounds they make.
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "player/PlayerActions.h"
#include "player/PlayerControls.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>

using namespace PlayerActions;

namespace {

constexpr FLOAT PlayerAcceleration = 100.0f;
constexpr FLOAT PlayerDeceleration = 60.0f;
constexpr FLOAT EyeHeightStand = 1.9f;
constexpr FLOAT EyeHeightCrouch = 0.7f;
constexpr FLOAT EyeHeightSwim = 0.4f;
constexpr FLOAT EyeHeightDive = 0.0f;
constexpr FLOAT EyeHeightFall = 1.9f;
// Indices of the collision boxes in the player's model, so the numbers have to follow the order of
// the boxes there.
constexpr INDEX BoxStand = 0;
constexpr INDEX BoxCrouch = 1;
constexpr INDEX BoxSwim = 2;
constexpr INDEX BoxSwimSmall = 3;
// Peers send packets: a turn of more than this in one tick is taken as this much.
constexpr ANGLE MaxTurnPerTick = 180.0f;
// Slow input keeps the feet on stairs going down; fast input leaves edges.
constexpr FLOAT SlowStepDown = 1.5f;
constexpr FLOAT FastStepDown = -1.0f;
// Shorter hops, stairs and small drops keep the standing or crouching posture; only a longer time
// off the ground becomes a fall.
constexpr TIME AirborneFallDelay = 0.5f;
// Applies after leaving the water and after reaching the surface: upward and downward input is
// ignored for this long.
constexpr TIME NoSwimUpDelay = 0.5f;
constexpr TIME WoundDecayTime = 4.0f;
constexpr TIME BreathLowAir = 20.0f;
constexpr TIME BreathDelay = 2.0f;
constexpr FLOAT RunSpeed = 5.0f;
constexpr FLOAT WalkSpeed = 2.0f;
constexpr ANGLE BodyTurnLimit = 45.0f;
constexpr ANGLE SwimPitchLimit = -30.0f;
constexpr TIME UsePromptDelay = 1.0f;
constexpr TIME UsePromptLength = 5.0f;
// Surface types of the world base whose steps sound their own.
constexpr INDEX SurfaceSand = 9;
constexpr INDEX SurfaceRedSand = 13;
constexpr INDEX SurfaceGrass = 17;
constexpr INDEX SurfaceWood = 18;
constexpr INDEX SurfaceGrassSliding = 19;
constexpr INDEX SurfaceGrassNoImpact = 20;
constexpr INDEX SurfaceSnow = 21;

bool IsSwimming(PlayerState ps) {
  return ps == PlayerStateSwim || ps == PlayerStateDive;
}

// A value from a peer's packet: what is not a finite number counts as 0.
FLOAT Finite(FLOAT f) {
  return std::isfinite(f) ? f : 0.0f;
}

// This tick's turn from the accumulated angles the packet carries: a component that is not finite turns
// nothing and leaves the applied angle as it was; any other is bounded.
ANGLE3D TurnSinceApplied(const ANGLE3D &aPacket, ANGLE3D &aApplied) {
  ANGLE3D aTurn(0.0f, 0.0f, 0.0f);
  for (INDEX i = 1; i <= 3; i++) {
    if (!std::isfinite(aPacket(i))) continue;
    // Packets carry running totals, so the turn is the difference: 370 after 350 turns 20 degrees.
    // A lost packet therefore loses no rotation.
    const ANGLE aDelta = aPacket(i) - aApplied(i);
    // Two finite angles can still differ by more than a float holds, and such a difference turns
    // nothing.
    aTurn(i) = std::isfinite(aDelta) ? Clamp(aDelta, -MaxTurnPerTick, MaxTurnPerTick) : 0.0f;
    // The full packet value is stored, not the bounded turn: a leap from 0 to 500 turns 180
    // degrees, and the remaining 320 are dropped instead of being made up in later ticks.
    aApplied(i) = aPacket(i);
  }
  return aTurn;
}

FLOAT3D RotatedBy(const ANGLE3D &a, const FLOAT3D &v) {
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, a);
  return m * v;
}

bool IsLocal(CPlayer *pen) {
  return _pNetwork->IsPlayerLocal(pen) != FALSE;
}

// Changes to the wanted posture when its collision box fits; the posture stays as it was when it does not.
void ChangePosture(CPlayer &pl, PlayerState psWanted, TIME tmNow) {
  switch (psWanted) {
  case PlayerStateStand:
    if (pl.ChangeCollisionBoxIndexNow(BoxStand)) {
      pl.en_plViewpoint.pl_PositionVector(2) = EyeHeightStand;
      // The old posture decides the animation, so it has to be read before it is overwritten
      // below.
      if (pl.m_psPosture == PlayerStateCrouch) {
        AnimatorRise(pl);
      } else {
        AnimatorStand(pl);
      }
      pl.m_psPosture = PlayerStateStand;
    }
    break;
  case PlayerStateCrouch:
    if (pl.ChangeCollisionBoxIndexNow(BoxCrouch)) {
      pl.m_psPosture = PlayerStateCrouch;
      pl.en_plViewpoint.pl_PositionVector(2) = EyeHeightCrouch;
      AnimatorCrouch(pl);
    }
    break;
  case PlayerStateSwim:
  case PlayerStateDive:
    // The small box is tried first because it fits in more places; the larger swimming box follows
    // when there is room for it.
    if (pl.ChangeCollisionBoxIndexNow(BoxSwimSmall)) {
      pl.ChangeCollisionBoxIndexWhenPossible(BoxSwim);
      pl.m_psPosture = psWanted;
      pl.en_plViewpoint.pl_PositionVector(2) = psWanted == PlayerStateSwim ? EyeHeightSwim : EyeHeightDive;
      AnimatorSwim(pl);
      // Starts the pause in which ActiveActions ignores vertical input at the surface.
      if (psWanted == PlayerStateSwim) pl.m_tmSurfaceSwimStart = tmNow;
    }
    break;
  case PlayerStateFall:
    // Falling uses the box and eye height of standing, so stepping off an edge does not jerk the
    // view.
    if (pl.ChangeCollisionBoxIndexNow(BoxStand)) {
      pl.m_psPosture = PlayerStateFall;
      pl.en_plViewpoint.pl_PositionVector(2) = EyeHeightFall;
      AnimatorFall(pl);
    }
    break;
  }
}

// The sounds of a change of posture: into and out of the water, under and up, landing.
void PlayPostureSounds(CPlayer &pl, PlayerState psOld, TIME tmNow) {
  // Runs after the change, so m_psPosture is already the new posture. The tests are not exclusive:
  // a fall straight into a dive plays the splash and also starts the underwater loop.
  const bool bWasIn = IsSwimming(psOld), bIsIn = IsSwimming(pl.m_psPosture);
  if (!bWasIn && bIsIn) pl.PlaySound(pl.m_soWaterSplash, pl.GenderSound(CPlayer::SOUND_WATER_ENTER), SOF_3D);
  if (bWasIn && !bIsIn) {
    pl.PlaySound(pl.m_soWaterSplash, pl.GenderSound(CPlayer::SOUND_WATER_LEAVE), SOF_3D);
    pl.m_tmWaterLeft = tmNow;
  }
  if (psOld == PlayerStateSwim && pl.m_psPosture == PlayerStateDive) {
    pl.PlaySound(pl.m_soStepLeft, pl.GenderSound(CPlayer::SOUND_DIVE_IN), SOF_3D);
    if (IsLocal(&pl)) Haptic_PlayEffect("DiveIn");
    // Counts as a left stroke. PlayMovementSounds flips this flag first, so the next stroke sounds
    // on the right channel after a full delay and does not cut this sound off.
    pl.m_bNextStepLeft = TRUE;
    pl.m_tmLastStepSound = tmNow;
  } else if (psOld == PlayerStateDive && pl.m_psPosture == PlayerStateSwim) {
    pl.PlaySound(pl.m_soStepLeft, pl.GenderSound(CPlayer::SOUND_DIVE_OUT), SOF_3D);
    pl.m_bNextStepLeft = TRUE;
    pl.m_tmLastStepSound = tmNow;
  }
  if (psOld == PlayerStateFall &&
      (pl.m_psPosture == PlayerStateStand || pl.m_psPosture == PlayerStateCrouch)) {
    pl.PlaySound(pl.m_soStepLeft, pl.GenderSound(CPlayer::SOUND_LAND), SOF_3D);
    if (IsLocal(&pl)) Haptic_PlayEffect("Land");
  }
  // The function is called only when the posture changes, so the loop starts once per dive and is
  // stopped by the change that ends it.
  if (pl.m_psPosture == PlayerStateDive) {
    pl.m_soUnderwaterLoop.Set3DParameters(50.0f, 10.0f, 0.25f, 1.0f);
    pl.PlaySound(pl.m_soUnderwaterLoop, CPlayer::SOUND_UNDERWATER, SOF_LOOP | SoundLocal);
  } else if (psOld == PlayerStateDive) {
    pl.m_soUnderwaterLoop.Stop();
  }
}

// The left and the right sound of a stride.
struct StepSounds {
  INDEX ss_iLeft;
  INDEX ss_iRight;
};

// Steps on foot by the surface, strokes in the water.
void PlayMovementSounds(CPlayer &pl, TIME tmNow) {
  const CWorld &wo = *pl.GetWorld();
  // Both the wanted and the real speed must pass. Pushing against a wall (wanted 10, real 0) is
  // silent, being carried without input is silent too, and wanted 10 with real 3 sounds like
  // walking.
  const FLOAT fDesiredSpeed = pl.GetDesiredTranslation().Length();
  const FLOAT fSpeed = pl.en_vCurrentTranslationAbsolute.Length();
  const bool bOnFoot = pl.m_psPosture == PlayerStateStand || pl.m_psPosture == PlayerStateCrouch;
  const bool bRunning = bOnFoot && fDesiredSpeed > RunSpeed && fSpeed > RunSpeed;
  const bool bWalking = bOnFoot && !bRunning && fDesiredSpeed > WalkSpeed && fSpeed > WalkSpeed;
  const bool bStroking = fDesiredSpeed > WalkSpeed && fSpeed > WalkSpeed;
  const bool bDiving = pl.m_psPosture == PlayerStateDive && bStroking;
  const bool bSwimming = pl.m_psPosture == PlayerStateSwim && bStroking;
  StepSounds ssSteps = {CPlayer::SOUND_WALK_L, CPlayer::SOUND_WALK_R};
  // Wading: water this shallow is not yet swum in, which begins at an immersion of 0.5, and its
  // sound goes before that of the ground.
  if ((wo.GetContentType(pl.en_iDnContent).ct_ulFlags & CTF_SWIMMABLE) && pl.en_fImmersionFactor >= 0.1f) {
    ssSteps = {CPlayer::SOUND_WALK_WATER_L, CPlayer::SOUND_WALK_WATER_R};
  } else if (pl.en_pbpoStandOn != nullptr) {
    switch (pl.en_pbpoStandOn->bpo_iSurfaceType) {
    case SurfaceSand:
    case SurfaceRedSand:
      ssSteps = {CPlayer::SOUND_WALK_SAND_L, CPlayer::SOUND_WALK_SAND_R};
      break;
    case SurfaceGrass:
    case SurfaceGrassSliding:
    case SurfaceGrassNoImpact:
      ssSteps = {CPlayer::SOUND_WALK_GRASS_L, CPlayer::SOUND_WALK_GRASS_R};
      break;
    case SurfaceWood:
      ssSteps = {CPlayer::SOUND_WALK_WOOD_L, CPlayer::SOUND_WALK_WOOD_R};
      break;
    case SurfaceSnow:
      ssSteps = {CPlayer::SOUND_WALK_SNOW_L, CPlayer::SOUND_WALK_SNOW_R};
      break;
    default:
      break;
    }
  }
  // A negative delay stands for no sound, as when falling or standing still. The sign has to be
  // tested below, because the elapsed time would exceed -1 on every tick.
  FLOAT fDelay = -1.0f;
  if (bRunning) {
    fDelay = plr_fRunSoundDelay;
  } else if (bWalking) {
    fDelay = plr_fWalkSoundDelay;
  } else if (bDiving) {
    fDelay = plr_fDiveSoundDelay;
    ssSteps = {CPlayer::SOUND_DIVE, CPlayer::SOUND_DIVE_2};
  } else if (bSwimming) {
    fDelay = plr_fSwimSoundDelay;
    ssSteps = {CPlayer::SOUND_SWIM_L, CPlayer::SOUND_SWIM_R};
  }
  if (fDelay >= 0.0f && tmNow - pl.m_tmLastStepSound > fDelay) {
    pl.m_tmLastStepSound = tmNow;
    pl.m_bNextStepLeft = !pl.m_bNextStepLeft;
    if (pl.m_bNextStepLeft) {
      pl.PlaySound(pl.m_soStepLeft, pl.GenderSound(ssSteps.ss_iLeft), SOF_3D);
    } else {
      pl.PlaySound(pl.m_soStepRight, pl.GenderSound(ssSteps.ss_iRight), SOF_3D);
    }
  }
}

} // namespace

// --- one tick's packet ---

void CPlayer::ApplyAction(const CPlayerAction &paOriginal, FLOAT tmLatency) {
  // Packets that arrive before start-up is done or during a level change are dropped whole; they
  // do not even update the applied angles.
  if (!(m_ulPlayerFlags & PLF_INITIALISED)) return;
  // Gravity and blocking must be back before the packet moves the body.
  if (m_ulPlayerFlags & PLF_UNCONNECTED) SetConnected();
  m_ulPlayerFlags |= PLF_ACTIONAPPLIED;

  CPlayerAction paAction = paOriginal;
  ANGLE3D aRotation = TurnSinceApplied(paOriginal.pa_aRotation, m_aAppliedRotation);
  ANGLE3D aViewRotation = TurnSinceApplied(paOriginal.pa_aViewRotation, m_aAppliedViewRotation);
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  // Turning slows as the zoom narrows.
  if ((m_ulPlayerFlags & PLF_SNIPERZOOMED) && penWeapons != nullptr) {
    // A narrower view turns more slowly: a field of 20 out of at most 80 gives a quarter of the
    // turn. A maximum of 0 gives no finite ratio, and the turn then stays as it is.
    const FLOAT fZoom = penWeapons->m_fSniperFOV / penWeapons->m_fSniperMaxFOV;
    if (std::isfinite(fZoom)) {
      aRotation *= fZoom;
      aViewRotation *= fZoom;
    }
  }
  // Degrees of this tick become degrees per second, the unit of desired rotation: 9 degrees in a
  // tick of 0.05 s are 180 per second. ActiveActions multiplies by the tick again for the view.
  paAction.pa_aRotation = aRotation / CTimer::TickQuantum;
  paAction.pa_aViewRotation = aViewRotation / CTimer::TickQuantum;

  // A predictor stands for the player it predicts.
  CEntity *penControlled = IsPredictor() && GetPredicted() != nullptr ? GetPredicted() : this;
  SetPredictable(!_pNetwork->IsPlayerLocal(penControlled));
  if (!IsPredictor()) CheckGameEnd();

  FLOAT3D &vTranslation = paAction.pa_vTranslation;
  // Has to come before the clamps: comparisons with NaN are false, so a NaN could slip past the
  // limits.
  for (INDEX i = 1; i <= 3; i++)
    vTranslation(i) = Finite(vTranslation(i));
  vTranslation(1) = Clamp(vTranslation(1), -PlayerSideSpeed, PlayerSideSpeed);
  vTranslation(2) = Clamp(vTranslation(2), -PlayerUpSpeed, PlayerUpSpeed);
  vTranslation(3) = Clamp(vTranslation(3), -PlayerForwardSpeed, PlayerBackwardSpeed);
  // Dividing by 1.99 instead of 2 puts input of exactly half the full speed on the slow side in
  // spite of rounding.
  const bool bSlow =
      Abs(vTranslation(3)) < PlayerForwardSpeed / 1.99f && Abs(vTranslation(1)) < PlayerSideSpeed / 1.99f;
  en_fStepDnHeight = bSlow ? SlowStepDown : FastStepDown;
  // The separate limits would let diagonal movement go faster than straight ahead. Were both
  // limits 10, input of 10 on each axis would have length 14.1 and be scaled to 7.07 each. The
  // length is taken once, so both axes shrink by the same factor and the direction stays.
  const FLOAT fHorizontal = FLOAT2D(vTranslation(1), vTranslation(3)).Length();
  if (fHorizontal > PlayerForwardSpeed) {
    vTranslation(1) *= PlayerForwardSpeed / fHorizontal;
    vTranslation(3) *= PlayerForwardSpeed / fHorizontal;
  }

  m_ulButtonsNow = paAction.pa_ulButtons;
  // Edges come from comparing two ticks: with 0b011 before and 0b110 now, 0b100 is new and 0b001
  // released. m_ulPreviousButtons may be overwritten only after it is read here.
  m_ulButtonsBefore = m_ulPreviousButtons;
  m_ulNewButtons = m_ulButtonsNow & ~m_ulButtonsBefore;
  m_ulReleasedButtons = m_ulButtonsBefore & ~m_ulButtonsNow;
  m_ulPreviousButtons = m_ulButtonsNow;

  // Saved before this tick's turn changes the viewpoint, so that the old and the new view are both
  // at hand.
  en_plLastViewpoint = en_plViewpoint;

  // Holding zoom narrows the rifle's view step by step down to its least field of view.
  if (penWeapons != nullptr && penWeapons->m_iCurrentWeapon == WEAPON_SNIPER) {
    if (m_bZoomHold && (m_ulPlayerFlags & PLF_SNIPERZOOMED)) {
      penWeapons->m_fSniperLastFOV = penWeapons->m_fSniperFOV;
      penWeapons->m_fSniperFOV -= penWeapons->m_fSniperZoomStep;
      if (penWeapons->m_fSniperFOV < penWeapons->m_fSniperMinFOV) {
        // Last and current value are made equal, so nothing that blends between the two keeps on
        // zooming at the limit.
        penWeapons->m_fSniperFOV = penWeapons->m_fSniperMinFOV;
        penWeapons->m_fSniperLastFOV = penWeapons->m_fSniperMinFOV;
        PlaySound(m_soZoom, SOUND_SILENCE, SOF_3D);
        if (IsLocal(this)) Haptic_StopEffect("SniperZoom");
      }
    }
    if (m_ulReleasedButtons & ButtonZoomHold) {
      penWeapons->m_fSniperLastFOV = penWeapons->m_fSniperFOV;
      PlaySound(m_soZoom, SOUND_SILENCE, SOF_3D);
      if (IsLocal(this)) Haptic_StopEffect("SniperZoom");
    }
  }

  if (GetFlags() & ENF_ALIVE) {
    if (m_penCurrentActionMarker != nullptr) {
      AutoActions(paAction);
    } else {
      AliveActions(paAction);
    }
  } else {
    DeathActions(paAction);
  }

  // A computer message waits until no enemy fights the player, then prompts once.
  const TIME tmNow = _pTimer->CurrentTick();
  const TIME tmNear = CTimer::TickQuantum * 2.0f;
  // Times are matched within two ticks because floats seldom meet exactly. A message received at
  // 10 is due at 12, and with no enemy about its prompt comes at about 13. During a fight
  // m_bAnnounceWaiting holds it back.
  if (Abs(tmNow - m_tmAnnounceDue) < tmNear) {
    m_tmAnnounceDue = 0.0f;
    m_bAnnounceWaiting = TRUE;
    m_tmUsePrompt = 0.0f;
  }
  if (m_bAnnounceWaiting && !IsFuss()) {
    m_bAnnounceWaiting = FALSE;
    m_tmUsePrompt = tmNow + UsePromptDelay;
    m_tmAnnounceStarted = tmNow;
  }
  if (Abs(tmNow - m_tmUsePrompt) < tmNear) {
    m_bAnnounceWaiting = FALSE;
    m_tmAnnounceDue = 0.0f;
    if (!m_bComputerOpened && GetSP()->sp_bSoloGame) {
      PrintCenterMessage(this, this, Translate("ETRSPress USE to read the message!"), UsePromptLength,
                         MSS_NONE);
    }
  }

  if (CheatsEnabled()) Cheats();
  // The go-to-marker cheat asks for one respawn: the request is taken here in every kind of game.
  if (CheatsEnabled() && cht_iGoToMarker >= 0 && (GetFlags() & ENF_ALIVE)) {
    // Rebirth returns to the saved view kind, so the current one is saved first to survive the
    // jump to the marker.
    m_iSavedViewKind = m_iViewKind;
    m_iRequestedStartMarker = cht_iGoToMarker;
    cht_iGoToMarker = -1;
    SendEvent(ERebirth());
  }

  UpdateLatency(tmLatency);
  CheckHighScore();
}

void CPlayer::PreapplyAction(const CPlayerAction &) {}

void CPlayer::RoundViewAngle(ANGLE &aAngle, ANGLE aLimit) {
  aAngle = Clamp(aAngle, -aLimit, aLimit);
}

// --- alive ---

void CPlayer::AliveActions(const CPlayerAction &pa) {
  CPlayerAction paAction = pa;
  if (m_penActiveCamera != nullptr) {
    // The camera has the view: the body stands still, and fire or use leaves the camera.
    paAction.pa_vTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
    paAction.pa_aRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
    paAction.pa_aViewRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
    // Only a fresh press counts, so fire held down since before the camera started does not end it
    // at once.
    if (m_ulNewButtons & (ButtonFire | ButtonUse)) m_penActiveCamera = nullptr;
  } else {
    ButtonsActions(paAction);
  }
  // Called even under a camera, with zero input, so that posture, water, breath and animation
  // carry on.
  ActiveActions(paAction);

  const TIME tmSinceWound = _pTimer->CurrentTick() - m_tmLastWound;
  if (tmSinceWound < WoundDecayTime) {
    // Each tick scales what the tick before left, so the strength falls faster than a straight
    // line and is 0 after 4 seconds. One second after the wound the factor is 0.75.
    m_fWoundStrength *= 1.0f - tmSinceWound / WoundDecayTime;
  } else {
    m_fWoundStrength = 0.0f;
  }
}

void CPlayer::ActiveActions(const CPlayerAction &pa) {
  const TIME tmNow = _pTimer->CurrentTick();
  const FLOAT fQuantum = CTimer::TickQuantum;
  FLOAT3D vTranslation = pa.pa_vTranslation;
  const ANGLE3D aRotation = pa.pa_aRotation;
  const BOOL bCoop = GetSP()->sp_bCoopGame;

  // 0 means that the cheat is off, not that movement stops.
  if (cht_fTranslationMultiplier != 0.0f && CheatsEnabled()) vTranslation *= cht_fTranslationMultiplier;
  // The factors multiply, and they come after the limits in ApplyAction, which bound the input and
  // not the boosts. Outside cooperative games, forward 10 with knife and speed boost gives 10 *
  // 1.3 * 2 * 1.35 = 35.1.
  if (CurrentWeapon(*this) == WEAPON_KNIFE && !bCoop) vTranslation *= 1.3f;
  if (m_tmSpeedBoostUntil > tmNow && m_fAutoMoveSpeed == 0.0f) {
    vTranslation(1) *= 2.0f;
    vTranslation(3) *= 2.0f;
  }
  en_fAcceleration = PlayerAcceleration;
  en_fDeceleration = PlayerDeceleration;
  if (!bCoop) {
    vTranslation(1) *= 1.35f;
    vTranslation(3) *= 1.35f;
  }

  // The posture the body wants.
  const CWorld &wo = *GetWorld();
  const bool bHeadWater =
      (wo.GetContentType(en_iUpContent).ct_ulFlags & CTF_SWIMMABLE) && en_fImmersionFactor <= 0.99f;
  const bool bFeetWater =
      (wo.GetContentType(en_iDnContent).ct_ulFlags & CTF_SWIMMABLE) && en_fImmersionFactor >= 0.5f;
  PlayerState psWanted;
  if (bHeadWater || bFeetWater) {
    m_ulPlayerFlags |= PLF_UPRELEASED;
    // Feet in water at an immersion of 0.3 still walk, at 0.6 they swim, and from 0.99 on they
    // dive. Water around the head means diving even when the body is not fully under.
    psWanted = (en_fImmersionFactor >= 0.99f || bHeadWater) ? PlayerStateDive : PlayerStateSwim;
  } else {
    // Ownerless world brushes are no entity, so standing is told by the ground contact.
    if (IsOnGround()) {
      m_tmAirborne = 0.0f;
    } else {
      m_tmAirborne += fQuantum;
    }
    if (vTranslation(2) < 0.1f) m_ulPlayerFlags |= PLF_UPRELEASED;
    if (m_tmAirborne >= AirborneFallDelay) {
      psWanted = PlayerStateFall;
    } else if (vTranslation(2) < -0.01f) {
      psWanted = PlayerStateCrouch;
    } else {
      psWanted = PlayerStateStand;
    }
  }

  // A body that gravity does not move takes its input directly and skips postures, water, view
  // limits and sounds.
  if (!(GetPhysicsFlags() & EPF_TRANSLATEDBYGRAVITY)) {
    SetDesiredRotation(aRotation);
    StartModelAnim(1, AOF_LOOPING | AOF_NORESTART);
    SetDesiredTranslation(vTranslation);
    return;
  }

  const PlayerState psOld = m_psPosture;
  if (psWanted != m_psPosture) ChangePosture(*this, psWanted, tmNow);
  // Compared anew because ChangePosture may refuse when the box does not fit; then there is no
  // sound, and the change is tried again next tick.
  if (m_psPosture != psOld) PlayPostureSounds(*this, psOld, tmNow);

  // The engine jumped the body in the last tick.
  if (tmNow >= en_tmJumped - fQuantum * 0.01f && tmNow <= en_tmJumped + fQuantum * 1.01f && !IsOnGround()) {
    // The window around en_tmJumped is one tick with one percent to spare at each end, so rounding
    // of the times cannot miss the jump.
    SetDefaultMouthPitch();
    PlaySound(m_soVoice, GenderSound(SOUND_JUMP), SOF_3D);
    if (IsLocal(this)) Haptic_PlayEffect("Jump");
    m_ulPlayerFlags &= ~PLF_UPRELEASED;
  }

  // Lighter than water while swimming, so that the body floats up.
  const bool bFloats = m_psPosture == PlayerStateSwim || psWanted == PlayerStateSwim ||
                       (psWanted == PlayerStateDive && m_psPosture != PlayerStateDive);
  en_fDensity = bFloats ? 500.0f : 1000.0f;

  if (tmNow >= m_tmNextBubbles) {
    // The time of the next bubbles moves on in every posture, 5 to 6 seconds ahead, so they may
    // come some seconds after a dive begins.
    if (m_psPosture == PlayerStateDive) {
      PlaySound(m_soBubbles, SOUND_BUBBLES, SoundLocal);
      m_soBubbles.Set3DParameters(25.0f, 5.0f, 2.0f, Lerp(0.5f, 1.5f, FRnd()));
      SpawnBubbles(5 + (INDEX)(FRnd() * 5.0f));
    }
    m_tmNextBubbles = tmNow + 5.0f + FRnd();
  }

  if (m_psPosture == PlayerStateCrouch) {
    // Applied after the boosts, so they count when crouching too: 10 becomes 4. The vertical part
    // is cleared because down was the request to crouch, not a movement.
    vTranslation /= 2.5f;
    vTranslation(2) = 0.0f;
  }
  // Forward under water goes where the eyes look; at the surface only a steep look down leaves it.
  const ANGLE aViewPitch = en_plViewpoint.pl_OrientationAngle(2);
  if (IsSwimming(m_psPosture)) {
    const ANGLE aPitch = (m_psPosture == PlayerStateDive || aViewPitch <= SwimPitchLimit) ? aViewPitch : 0.0f;
    const FLOAT fForward = vTranslation(3);
    vTranslation(3) = 0.0f;
    // Forward is negative z. Speed -10 at a pitch of -30 degrees becomes about -5 in y and -8.7 in
    // z, and the halving below leaves a descent of 2.5.
    vTranslation += RotatedBy(ANGLE3D(0.0f, aPitch, 0.0f), FLOAT3D(0.0f, 0.0f, fForward));
    vTranslation(2) *= 0.5f;
    if ((m_psPosture == PlayerStateSwim && tmNow - m_tmSurfaceSwimStart < NoSwimUpDelay) ||
        tmNow - m_tmWaterLeft < NoSwimUpDelay) {
      vTranslation(2) = 0.0f;
    }
  } else if (tmNow - m_tmWaterLeft < NoSwimUpDelay) {
    vTranslation(2) = 0.0f;
  }
  // No new jump until the up input was released.
  if (!(m_ulPlayerFlags & PLF_UPRELEASED) && vTranslation(2) > 0.0f) vTranslation(2) = 0.0f;

  SetDesiredTranslation(vTranslation);
  en_plViewpoint.Rotate_HPB(aRotation * fQuantum);
  // Pitch stops at straight up and straight down, so the view cannot tip over backwards.
  RoundViewAngle(en_plViewpoint.pl_OrientationAngle(2), 90.0f);
  RoundViewAngle(en_plViewpoint.pl_OrientationAngle(3), 45.0f);

  // The body follows the view: at once while moving, beyond 45 degrees while standing.
  ANGLE &aViewHeading = en_plViewpoint.pl_OrientationAngle(1);
  if (vTranslation.Length() > 0.1f) {
    // The body turns by the view's whole heading within one tick, and the heading relative to the
    // body then becomes 0, so the direction of sight stays the same.
    SetDesiredRotation(ANGLE3D(aViewHeading / fQuantum, 0.0f, 0.0f));
    if (m_ulPlayerFlags & PLF_STANDINGTURN) {
      m_ulPlayerFlags &= ~PLF_STANDINGTURN;
      // On the first step after a standing turn the body still points the old way, so the movement
      // itself is turned to go where the player looks.
      SetDesiredTranslation(RotatedBy(ANGLE3D(aViewHeading, 0.0f, 0.0f), vTranslation));
    }
    aViewHeading = 0.0f;
  } else {
    m_ulPlayerFlags |= PLF_STANDINGTURN;
    SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
    if (aViewHeading > BodyTurnLimit) {
      // Only the part beyond the limit turns the body: at a heading of 60 degrees it turns 15 and
      // the view stays 45 ahead of it.
      SetDesiredRotation(ANGLE3D((aViewHeading - BodyTurnLimit) / fQuantum, 0.0f, 0.0f));
      aViewHeading = BodyTurnLimit;
    } else if (aViewHeading < -BodyTurnLimit) {
      SetDesiredRotation(ANGLE3D((aViewHeading + BodyTurnLimit) / fQuantum, 0.0f, 0.0f));
      aViewHeading = -BodyTurnLimit;
    }
  }

  PlayMovementSounds(*this, tmNow);
  // With 60 seconds of breath and 45 since the last one, 15 are left, which is below 20, so a
  // drowning sound plays at most once every 2 seconds.
  const TIME tmAirLeft = en_tmMaxHoldBreath - (tmNow - en_tmLastBreathed);
  if (tmAirLeft < BreathLowAir && tmNow - m_tmLastBreath > BreathDelay) {
    m_tmLastBreath = tmNow;
    SetRandomMouthPitch(0.9f, 1.1f);
    PlaySound(m_soVoice, GenderSound(SOUND_DROWN), SOF_3D);
  }

  // Comes last, so that it sees the posture and the desired movement settled above.
  AnimatorAnimatePlayer(*this);
}

// --- dead ---

void CPlayer::DeathActions(const CPlayerAction &pa) {
  // The dead look around from where the body lies.
  if (m_penViewEntity != nullptr) {
    // One metre above the body's origin; InitializePlayer puts the standing eye height back at the
    // next spawn.
    en_plViewpoint.pl_PositionVector = FLOAT3D(0.0f, 1.0f, 0.0f);
    en_plViewpoint.pl_OrientationAngle += pa.pa_aRotation * CTimer::TickQuantum;
  }

  // Predictors are kept out, since a respawn, a spent credit or a quick load must happen once and
  // for the real player only.
  if (m_iRespawnState == 2 && (m_ulReleasedButtons & ButtonFire) && !IsPredictor()) {
    const CSessionProperties &sp = *GetSP();
    if (sp.sp_bSoloGame) {
      _pShell->Execute("gam_bQuickLoad=1;");
    } else if (sp.sp_bCoopGame) {
      // Reload held while fire is released gives up the respawn at the place of death; Rebirth
      // then also clears the weapons.
      if (m_ulButtonsNow & ButtonReload) m_ulPlayerFlags &= ~PLF_RESPAWNWHEREDIED;
      // With 0 credits, releasing fire does nothing in a cooperative game. A negative number can
      // respawn but prints no remainder, as that is shown only above 0.
      if (sp.sp_iCredits != 0) {
        if (SpendRespawnCredit()) {
          CPrintF(Translate("ETRS%s is riding the gun again\n"), GetPlayerName().c_str());
          SendEvent(EEnd());
          if (sp.sp_iCredits > 0) {
            if (sp.sp_iCreditsRemaining > 0) {
              CPrintF(Translate("ETRS  %d credits left\n"), sp.sp_iCreditsRemaining);
            } else {
              CPrintF("%s", Translate("ETRS  no more credits left!\n").c_str());
            }
          }
        } else {
          CPrintF(Translate("ETRS%s rests in peace - out of credits\n"), GetPlayerName().c_str());
        }
      }
    } else {
      SendEvent(EEnd());
    }
  }
  // A respawn needs fire up once after death, then a fresh press and release.
  if (m_iRespawnState == 1 && !(m_ulButtonsNow & ButtonFire)) m_iRespawnState = 2;
}
