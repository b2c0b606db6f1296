// The player's life: start-up with its helper entities, the main loop that routes every event it receives,
// first spawn and respawn, connection, the engine's movement, copy and prediction hooks, and sync checks.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "level/Bouncer.h"
#include "player/ModelConfig.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "projectiles/Flame.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Base/Translation.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Network/CRC.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <bit>

namespace {

// Flags kept across a spawn: initialised, level start time taken, respawn where died.
constexpr ULONG FlagsKeptAtSpawn = PLF_INITIALISED | PLF_LEVELTIMETAKEN | PLF_RESPAWNWHEREDIED;

// Seconds that Main waits in Main_01 before Main_02 creates the helper entities; a disconnect in
// that time needs no clean-up of helpers.
constexpr TIME StartUpDelay = 0.2f;
// Every spawn places the player at its start marker as a fixed world link would.
constexpr INDEX WorldLinkFixed = 1;
// Filed as read at the first start: the statistics page is always on the computer.
const char *const StatisticsMessage = "EFNMData\\Messages\\Statistics\\Statistics.txt";
// The standing eye height above the body's origin.
const FLOAT3D StandingViewpoint(0.0f, 1.9f, 0.0f);
constexpr INDEX LightAnimAtStart = 5;
// Mana grows while the player stands still, slower the faster it moves, not at all from 20 m/s.
constexpr FLOAT ManaStillSpeed = 20.0f;
// The rate at a standstill. At 5 m/s the factor is 1 - 5/20 = 0.75, which leaves 15 mana per
// second.
constexpr FLOAT ManaPerSecond = 20.0f;
constexpr INDEX SkillTourist = -1;
// PostMoving adds one tick's length in health per tick, which is one point per second, until this
// value is reached.
constexpr FLOAT TouristMaxHealth = 200.0f;

// The views exist only part of the time and a helper may have failed to be created, so null is an
// ordinary argument here.
void DestroyIfAny(const CEntityPointer &pen) {
  if (pen != nullptr) pen->Destroy();
}

// The cast gives null both for an empty pointer and for an entity that is not movable, so one test
// covers the two cases.
void CallDoMoving(const CEntityPointer &pen) {
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(pen.get())) penMovable->DoMoving();
}

void CallPostMoving(const CEntityPointer &pen) {
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(pen.get())) penMovable->PostMoving();
}

} // namespace

// --- start-up ---

BOOL CPlayer::Main(const CEntityEvent &) {
  m_iLevelStartRealTime = _pNetwork->GetCalendarTime();
  m_ctUnreadMessages = 0;
  // The EPreLevelChange and EPostLevelChange cases of the main loop depend on these flags: the
  // entity is told of a level change and goes along to the next level.
  SetFlags(GetFlags() | ENF_NOTIFYLEVELCHANGE | ENF_CROSSESLEVELS);
  InitAsEditorModel();
  CTString strDefaultName;
  // The entity's own model gets the default look, with no character given. The character's own
  // look goes into m_moRender below, and only the name returned by that second call reaches
  // ParseGender.
  SetPlayerAppearance(GetModelObject(), nullptr, strDefaultName, FALSE);
  ValidateCharacter();
  CTString strName;
  SetPlayerAppearance(&m_moRender, &en_pcCharacter, strName, FALSE);
  ParseGender(strName);
  // A player whose appearance left it without a model never joins.
  if (GetModelObject() == nullptr || GetModelObject()->GetData() == nullptr) {
    Return(StateMain, EVoid());
    return TRUE;
  }
  ModelChangeNotify();
  // The timer must be set before the jump, because Main_01 moves on only when ETimer arrives.
  SetTimerAfter(StartUpDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Waits for the start-up timer. Events other than the three listed are reported as unhandled, so
// damage or a touch has no effect before the player has joined.
BOOL CPlayer::H0x019100a4_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EDisconnected:
    // Gone before it joined: nothing was created yet.
    Destroy();
    Return(StateMain_01, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

// Runs through in one go without waiting for an event, then enters the main loop with EBegin,
// which calls FirstInit. A predictor that gets here removes itself before it creates a weapons or
// animator entity of its own.
BOOL CPlayer::H0x019100a5_Main_02(const CEntityEvent &) {
  if (IsPredictor()) {
    Destroy();
    Return(StateMain_02, EVoid());
    return TRUE;
  }
  SwitchToModel();
  // ApplyAction drops each packet until this flag is set. EPreLevelChange clears it again, which
  // stops input during the change.
  m_ulPlayerFlags |= PLF_INITIALISED;
  // ActiveActions works out the air left from this: with 60 seconds, the drowning sounds start
  // once more than 40 seconds have passed since the last breath.
  en_tmMaxHoldBreath = 60.0f;
  en_fDensity = 1000.0f;
  ModelChangeNotify();

  CEntity *penWeapons = CreateEntity(GetPlacement(), CLASS_PLAYER_WEAPONS);
  m_penWeaponsEntity = penWeapons;
  // Creation may yield null. The pointer is stored either way, so code that uses a helper has to
  // test it first, as the methods below do.
  if (penWeapons != nullptr) {
    EWeaponsInit eInitWeapons;
    eInitWeapons.penOwner = this;
    penWeapons->Initialize(eInitWeapons);
  }
  CEntity *penAnimator = CreateEntity(GetPlacement(), CLASS_PLAYER_ANIMATOR);
  m_penAnimatorEntity = penAnimator;
  if (penAnimator != nullptr) {
    EAnimatorInit eInitAnimator;
    eInitAnimator.penPlayer = this;
    penAnimator->Initialize(eInitAnimator);
  }

  // The arguments are falloff distance, full-volume distance, volume and pitch: the voice carries
  // 50 m, a footstep only 20 m.
  m_soVoice.Set3DParameters(50.0f, 10.0f, 1.0f, 1.0f);
  m_soStepLeft.Set3DParameters(20.0f, 2.0f, 1.0f, 1.0f);
  m_soStepRight.Set3DParameters(20.0f, 2.0f, 1.0f, 1.0f);
  m_soWaterSplash.Set3DParameters(25.0f, 5.0f, 1.0f, 1.0f);
  m_soComputer.Set3DParameters(25.0f, 5.0f, 1.0f, 1.0f);
  m_soZoom.Set3DParameters(25.0f, 5.0f, 1.0f, 1.0f);

  SetupLightSource();
  // Without its animation the light simply does not pulse.
  try {
    m_aoLight.SetData_t(CTFileName("EFNMAnimations\\BasicEffects.ani", MARKER_LENGTH));
  } catch (const CTString &strError) {
    WarningMessage(Translate("ETRSCannot load Animations\\BasicEffects.ani: %s"), strError.c_str());
  }
  PlayLightAnim(LightAnimAtStart, AOF_LOOPING);

  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// --- the main loop ---

BOOL CPlayer::H0x019100a6_Main_03(const CEntityEvent &ee) {
  // Cases that use Call run another state on top of this one and come back here when it returns;
  // the rest finish at once. TRUE means the event was taken, even where nothing was done with it.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateMain_03, StateFirstInit, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_ERebirth:
    Call(StateMain_03, StateRebirth, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EDisconnected:
    UnsetTimer();
    Jump(StateMain_03, StateMain_04, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EAutoAction:
    // While this marker is set, ApplyAction hands the packet to AutoActions instead of
    // AliveActions.
    m_penCurrentActionMarker = static_cast<const EAutoAction &>(ee).penStartMarker;
    Call(StateMain_03, StateDoAutoActions, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_ECameraStart:
    m_penActiveCamera = static_cast<const ECameraStart &>(ee).penCameraEntity;
    // An automatic action moves the body by itself and must go on under a camera. Otherwise the
    // last desired speeds are cleared, so that the player does not run on unseen.
    if (m_penCurrentActionMarker == nullptr) {
      SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
      SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
    }
    // AliveActions skips ButtonsActions while a camera is active, so the weapons are told here to
    // let go.
    if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(EReleaseWeapon());
    return TRUE;
  case EVENTCODE_ECameraStop:
    // Only the camera in use may end the view: a late stop from an earlier camera leaves a newer
    // one running.
    if (static_cast<const ECameraStop &>(ee).penCameraEntity == m_penActiveCamera)
      m_penActiveCamera = nullptr;
    return TRUE;
  case EVENTCODE_EDamage:
    Call(StateMain_03, StateWounded, FALSE, ee);
    return TRUE;
  case EVENTCODE_EDeath:
    Call(StateMain_03, StateDeath, FALSE, ee);
    return TRUE;
  case EVENTCODE_EPostLevelChange:
    // A solo game takes the normal path even for a dead player; in other games the dead have their
    // own.
    if (GetSP()->sp_bSoloGame || (GetFlags() & ENF_ALIVE)) {
      Call(StateMain_03, StateWorldChange, FALSE, ee);
    } else {
      Call(StateMain_03, StateWorldChangeDead, FALSE, ee);
    }
    return TRUE;
  case EVENTCODE_EPreLevelChange:
    // Without the first flag ApplyAction ignores packets; without the second the next level takes
    // its own start time.
    m_ulPlayerFlags &= ~(PLF_INITIALISED | PLF_LEVELTIMETAKEN);
    m_ulPlayerFlags |= PLF_LEVELCHANGE;
    return TRUE;
  case EVENTCODE_EBreath: {
    // The longer the breath was held, the stronger the gasp: 0.1 gives the first sound, 0.2 up to
    // just under 0.8 the second, and 0.8 or more the third.
    const FLOAT fBreath = static_cast<const EBreath &>(ee).fBreathDelay;
    // The male voice's sound; GenderSound picks the player's own.
    const Component eSound =
        fBreath < 0.2f ? SOUND_INHALE00 : (fBreath < 0.8f ? SOUND_INHALE01 : SOUND_INHALE02);
    PlaySound(m_soVoice, GenderSound(eSound), SOF_3D);
    return TRUE;
  }
  case EVENTCODE_ETouch:
    // Touches by other entities are taken as well, but without effect.
    if (IsOfClass(static_cast<const ETouch &>(ee).penOther.get(), CLASSNAME_BOUNCER)) {
      JumpFromBouncer(this, static_cast<const ETouch &>(ee).penOther.get());
      // The drowning sounds leave a random mouth pitch behind, so it is reset before the voice is
      // used for a jump.
      SetDefaultMouthPitch();
      PlaySound(m_soVoice, GenderSound(SOUND_JUMP), SOF_3D);
      if (_pNetwork->IsPlayerLocal(this)) Haptic_PlayEffect("Jump");
    }
    return TRUE;
  case EVENTCODE_EReceiveScore: {
    // Scores count unscaled; the session's multiplier applies only to the mana the player is worth.
    const INDEX iPoints = static_cast<const EReceiveScore &>(ee).iPoints;
    m_statsLevel.iScore += iPoints;
    m_statsGame.iScore += iPoints;
    // Product and sum are both clamped to the range of INDEX, so a huge score cannot wrap the mana
    // round. 1000 points at a multiplier of 0.5 add 500 mana.
    m_iMana = ClampedAdd(m_iMana, ClampedCast<INDEX>(iPoints * GetSP()->sp_fManaPerPoint));
    CheckHighScore();
    return TRUE;
  }
  case EVENTCODE_EKilledEnemy:
    m_statsLevel.iKills += 1;
    m_statsGame.iKills += 1;
    return TRUE;
  case EVENTCODE_ESecretFound:
    m_statsLevel.iSecrets += 1;
    m_statsGame.iSecrets += 1;
    return TRUE;
  case EVENTCODE_ECenterMessage: {
    const ECenterMessage &eMessage = static_cast<const ECenterMessage &>(ee);
    m_strOverlayText = eMessage.strMessage;
    // Stored as a point in time, not a length: a 5 second message that arrives at 100 ends at 105.
    // A new message replaces the current one at once.
    m_tmOverlayTextEnd = _pTimer->CurrentTick() + eMessage.tmLength;
    if (eMessage.msSound == MSS_INFO) {
      m_soComputer.Set3DParameters(25.0f, 5.0f, 1.0f, 1.0f);
      PlaySound(m_soComputer, SOUND_INFO, SoundLocal);
    }
    return TRUE;
  }
  case EVENTCODE_EComputerMessage:
    ReceiveComputerMessage(static_cast<const EComputerMessage &>(ee).fnmMessage, CMF_ANNOUNCE);
    return TRUE;
  case EVENTCODE_EVoiceMessage:
    SayVoiceMessage(static_cast<const EVoiceMessage &>(ee).fnmMessage);
    return TRUE;
  case EVENTCODE_EEnd:
    // Taken without effect, so a respawn request from DeathActions that arrives when the player is
    // already back in this loop changes nothing.
    return TRUE;
  case EVENTCODE_EWeaponChanged:
    // Changing weapons ends sniping in every place that tracks it: the weapons' flag, the player's
    // flag, the zoom sound and the haptic effect. The player's part is reset even when there is no
    // weapons entity.
    if (CPlayerWeapons *penWeapons = dynamic_cast<CPlayerWeapons *>(m_penWeaponsEntity.get())) {
      penWeapons->m_bSniping = FALSE;
    }
    m_ulPlayerFlags &= ~PLF_SNIPERZOOMED;
    // Playing silence on the zoom channel replaces a zoom sound that is still running there.
    PlaySound(m_soZoom, SOUND_SILENCE, SOF_3D);
    if (_pNetwork->IsPlayerLocal(this)) Haptic_StopEffect("SniperZoom");
    return TRUE;
  default:
    return FALSE;
  }
}

// --- leaving ---

BOOL CPlayer::H0x019100a7_Main_04(const CEntityEvent &) {
  if (!IsPredictor() && m_ulHeldKeys != 0) {
    // The last living player in slot order gets the keys, so that a cooperative game can still be finished.
    CPlayer *penReceiver = nullptr;
    for (INDEX iPlayer = 0; iPlayer < GetMaxPlayers(); iPlayer++) {
      CPlayer *penOther = dynamic_cast<CPlayer *>(GetPlayerEntity(iPlayer));
      if (penOther == nullptr || penOther == this) continue;
      if ((penOther->GetFlags() & ENF_ALIVE) && !(penOther->GetFlags() & ENF_DELETED)) penReceiver = penOther;
    }
    if (penReceiver != nullptr) {
      // Merged bit by bit, so the receiver loses none of its own keys: 0b011 and 0b110 give 0b111.
      penReceiver->m_ulHeldKeys |= m_ulHeldKeys;
      // Disconnect has already emptied the character, so the leaving player's name comes from the
      // copy it saved.
      CPrintF(Translate("ETRS%s leaving, all keys transfered to %s\n"), m_strLastName.c_str(),
              penReceiver->GetPlayerName().c_str());
    }
  }
  SpawnTeleport();
  // The helpers go first: destroying the player releases its pointers to them.
  DestroyIfAny(m_penWeaponsEntity);
  DestroyIfAny(m_penAnimatorEntity);
  DestroyIfAny(m_penViewEntity);
  DestroyIfAny(m_penThirdPersonView);
  Destroy();
  Return(StateMain_04, EVoid());
  return TRUE;
}

// --- spawning ---

BOOL CPlayer::FirstInit(const CEntityEvent &) {
  m_bZoomHold = FALSE;
  // Death or a camera may have changed the view, so each spawn goes back to the saved kind.
  // Whoever asks for a respawn must save the kind first if it is to last.
  m_iViewKind = m_iSavedViewKind;
  if (m_penViewEntity != nullptr) {
    // The view entity is told to end itself and the pointer is dropped at once, so DeathActions
    // stops turning the view around the body.
    m_penViewEntity->SendEvent(EEnd());
    m_penViewEntity = nullptr;
  }
  FindMusicHolder();
  UpdateLevelStats();
  InitializePlayer();
  // Read from the start, it raises neither the unread count nor an announcement.
  // ReceiveComputerMessage skips a message already in the list, so a repeated start adds no second
  // copy.
  ReceiveComputerMessage(CTFileName(StatisticsMessage, MARKER_LENGTH), CMF_READ);
  if (en_pcCharacter.GetSettings().ps_ulFlags & PSF_THIRDPERSONSTART) ChangePlayerView();
  Return(StateFirstInit, EVoid());
  return TRUE;
}

// Serves a respawn after death and also the go-to-marker cheat, which sends ERebirth to a living
// player. Weapons are cleared before InitializePlayer, since that places the player at a marker
// that may hand out new ones; clearing them afterwards would take those away again.
BOOL CPlayer::Rebirth(const CEntityEvent &) {
  m_bZoomHold = FALSE;
  m_iViewKind = m_iSavedViewKind;
  // A respawn where the player died keeps what it carried.
  if (!(m_ulPlayerFlags & PLF_RESPAWNWHEREDIED)) {
    if (CPlayerWeapons *penWeapons = GetPlayerWeapons()) penWeapons->ClearWeapons();
  }
  if (m_penViewEntity != nullptr) {
    m_penViewEntity->SendEvent(EEnd());
    m_penViewEntity = nullptr;
  }
  // A flame on the body is a child entity and would travel with the player to the new start, so it
  // is put out at once.
  if (CEntity *penFlame = GetChildOfClass("Flame")) {
    EStopFlaming eStop;
    eStop.bNow = TRUE;
    penFlame->SendEvent(eStop);
  }
  InitializePlayer();
  Return(StateRebirth, EReturn());
  return TRUE;
}

// The reset shared by FirstInit and Rebirth. The effect times are set to 0, which lies in the past
// for the tests against the current tick, so no boost survives. Placement comes last, when body,
// flags and helpers are ready for it.
void CPlayer::InitializePlayer() {
  en_plViewpoint = CPlacement3D(StandingViewpoint, ANGLE3D(0.0f, 0.0f, 0.0f));
  en_plLastViewpoint = en_plViewpoint;
  // An AND with the kept bits drops all others, among them zoom, level change and PLF_UPRELEASED;
  // a held up key therefore gives no jump until it is let go.
  m_ulPlayerFlags &= FlagsKeptAtSpawn;
  m_tmAirborne = 0.0f;
  m_psPosture = PlayerStateStand;
  m_fWoundStrength = 0.0f;
  m_tmLastWound = 0.0f;
  m_tmInvisibleUntil = 0.0f;
  m_tmInvulnerableUntil = 0.0f;
  m_tmDamageBoostUntil = 0.0f;
  m_tmSpeedBoostUntil = 0.0f;
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->Initialize();
  if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(EStart());
  // Written whole instead of merged, so bits changed in the last life or by SetUnconnected do not
  // carry over.
  SetPhysicsFlags(EPF_PLAYER_BODY);
  SetCollisionFlags(ECF_PLAYER_BODY);
  // From here on ApplyAction takes the branch for the living, and PostMoving lets mana grow again.
  SetFlags(GetFlags() | ENF_ALIVE);
  StartModelAnim(1, AOF_LOOPING);
  TeleportPlayer(WorldLinkFixed);
}

// --- connection ---

void CPlayer::SetUnconnected() {
  // PostMoving calls this on every tick without a packet; the test makes the stop happen once per
  // gap. Until SetConnected, the body hangs without gravity and blocks nobody.
  if (m_ulPlayerFlags & PLF_UNCONNECTED) return;
  m_ulPlayerFlags |= PLF_UNCONNECTED;
  ForceFullStop();
  SetPhysicsFlags(GetPhysicsFlags() & ~EPF_GRAVITY);
  SetCollisionFlags(GetCollisionFlags() & ~ECF_BLOCKING);
  en_plViewpoint.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  en_plLastViewpoint.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  StartModelAnim(1, 0);
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->BodyWalkAnimation();
}

// Called by ApplyAction with the first packet after a gap. It gives back gravity and blocking
// only; the view angles stay at zero and new turns are added from there.
void CPlayer::SetConnected() {
  if (!(m_ulPlayerFlags & PLF_UNCONNECTED)) return;
  m_ulPlayerFlags &= ~PLF_UNCONNECTED;
  SetPhysicsFlags(GetPhysicsFlags() | EPF_GRAVITY);
  SetCollisionFlags(GetCollisionFlags() | ECF_BLOCKING);
}

void CPlayer::Disconnect() {
  // The name must be saved before the character is replaced, because Main_04 prints it later.
  m_strLastName = GetPlayerName();
  en_pcCharacter = CPlayerCharacter();
  SendEvent(EDisconnected());
}

void CPlayer::UpdateLatency(FLOAT tmLatency) {
  const TIME tmNow = _pNetwork->GetRealTime();
  if (tmNow - m_tmLatencySnapshot < hud_tmLatencySnapshot) {
    m_tmLatencySum += tmLatency;
    m_ctLatencySamples++;
  } else {
    // A period without samples has no average of its own: the previous one stands.
    if (m_ctLatencySamples > 0) m_tmAverageLatency = m_tmLatencySum / (FLOAT)m_ctLatencySamples;
    m_tmLatencySum = 0.0f;
    m_ctLatencySamples = 0;
    m_tmLatencySnapshot = tmNow;
  }
  if (_pNetwork->IsPlayerLocal(this)) {
    en_tmPing = m_tmAverageLatency;
    net_tmLatencyAvg = m_tmAverageLatency;
  }
}

// --- the engine's movement hooks ---

void CPlayer::PreMoving() {
  // Has to run before the base class moves the body, so that the animator keeps the values of the
  // previous tick.
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->StoreLast();
  CPlayerEntity::PreMoving();
}

// The views move after the body, so that they follow its placement of this tick and not of the
// last.
void CPlayer::DoMoving() {
  CPlayerEntity::DoMoving();
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->AnimateBanking();
  CallDoMoving(m_penViewEntity);
  CallDoMoving(m_penThirdPersonView);
}

void CPlayer::PostMoving() {
  CPlayerEntity::PostMoving();
  SetFlags(GetFlags() & ~ENF_OFFMOVERS);
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->AnimateSoftEyes();
  if (GetFlags() & ENF_ALIVE) {
    const FLOAT fSpeed = en_vCurrentTranslationAbsolute.Length();
    // The fraction carries what is less than one point. At 5 m/s and a tick of 0.05 s each tick
    // adds 0.75: the second reaches 1.5, pays out 1 and keeps 0.5. The max stops speeds above 20
    // m/s from draining mana.
    m_fManaFraction += std::max(1.0f - fSpeed / ManaStillSpeed, 0.0f) * ManaPerSecond * CTimer::TickQuantum;
    const INDEX iWhole = ClampedCast<INDEX>(m_fManaFraction);
    m_iMana = ClampedAdd(m_iMana, iWhole);
    m_fManaFraction -= (FLOAT)iWhole;
    // Health already above the limit fails this test, so the min below never cuts it down.
    if (GetSP()->sp_iSkill == SkillTourist && GetHealth() < TouristMaxHealth) {
      SetHealth(std::min(GetHealth() + CTimer::TickQuantum, TouristMaxHealth));
    }
  }
  if (CPlayerWeapons *penWeapons = GetPlayerWeapons()) penWeapons->UpdateTargetingInfo();
  CallPostMoving(m_penThirdPersonView);
  CallPostMoving(m_penViewEntity);
  // No action since the last movement: the client is gone for now.
  if (!(m_ulPlayerFlags & PLF_ACTIONAPPLIED)) SetUnconnected();
  // Cleared after the test, so ApplyAction must set it anew before the next PostMoving or the
  // player counts as unconnected.
  m_ulPlayerFlags &= ~PLF_ACTIONAPPLIED;
}

// --- copies and prediction ---

void CPlayer::Copy(CEntity &enOther, ULONG ulFlags) {
  const CPlayer &plOther = static_cast<const CPlayer &>(enOther);
  m_moRender = plOther.m_moRender;
  m_statsLevel = plOther.m_statsLevel;
  m_statsLevelTotal = plOther.m_statsLevelTotal;
  m_statsGame = plOther.m_statsGame;
  m_statsGameTotal = plOther.m_statsGameTotal;
  // In both branches the list and its unread count change together, since the count describes the
  // list.
  if (ulFlags & COPY_PREDICTOR) {
    // A predictor draws the shells it ejects itself, but reads no messages.
    std::copy(std::begin(plOther.m_asldShells), std::end(plOther.m_asldShells), std::begin(m_asldShells));
    m_iNextShell = plOther.m_iNextShell;
    m_acmMessages.clear();
    m_ctUnreadMessages = 0;
  } else {
    m_acmMessages = plOther.m_acmMessages;
    m_ctUnreadMessages = plOther.m_ctUnreadMessages;
  }
}

CEntity *CPlayer::GetPredictionPair() {
  return m_penPredictionPair.get();
}

void CPlayer::SetPredictionPair(CEntity *penPair) {
  m_penPredictionPair = penPair;
}

void CPlayer::SetPredictionTime(TIME tmAdvance) {
  // Kept as a point in time: an advance of 0.2 at tick time 30 is stored as 30.2, and
  // GetPredictionTime returns that sum.
  m_tmPredictionTime = _pTimer->CurrentTick() + tmAdvance;
}

TIME CPlayer::GetPredictionTime() {
  return m_tmPredictionTime;
}

FLOAT CPlayer::GetPredictionRange() {
  return cli_fPredictPlayersRange;
}

// Helpers and views have to be predicted along with the player, or predicted ticks would work on
// the real ones.
void CPlayer::AddDependentsToPrediction() {
  for (const CEntityPointer *ppen :
       {&m_penWeaponsEntity, &m_penAnimatorEntity, &m_penViewEntity, &m_penThirdPersonView}) {
    if (*ppen != nullptr) (*ppen)->AddToPrediction();
  }
}

CTString CPlayer::GetPredictName() const {
  if (IsPredicted()) return "PREDICTED";
  if (IsPredictor()) return "predictor";
  if (GetFlags() & ENF_WILLBEPREDICTED) return "WILLBEPREDICTED";
  return "no prediction";
}

// --- sync checks ---

void CPlayer::ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) {
  // The result depends on the order of the values, so every peer must add the same fields in the
  // same order. A field added here belongs in DumpSync_t too.
  CPlayerEntity::ChecksumForSync(ulCRC, iExtensiveSyncCheck);
  CRC_AddLONG(ulCRC, (ULONG)m_statsLevel.iScore);
  CRC_AddLONG(ulCRC, (ULONG)m_iMana);
  if (iExtensiveSyncCheck > 0) CRC_AddFLOAT(ulCRC, m_fManaFraction);
  CRC_AddFLOAT(ulCRC, m_fArmor);
}

void CPlayer::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  CPlayerEntity::DumpSync_t(strm, iExtensiveSyncCheck);
  strm.FPrintF_t("Score: %d\n", m_statsLevel.iScore);
  strm.FPrintF_t("m_iMana:  %d\n", m_iMana);
  // The bits are printed beside the value because %g rounds to six digits: two peers may show the
  // same number and still differ. 1.0 prints as 1(3f800000).
  strm.FPrintF_t("m_fManaFraction: %g(%08x)\n", m_fManaFraction, std::bit_cast<ULONG>(m_fManaFraction));
  strm.FPrintF_t("m_fArmor: %g(%08x)\n", m_fArmor, std::bit_cast<ULONG>(m_fArmor));
}
