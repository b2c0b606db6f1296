#pragma once
// The player entity: one per human player in a world. This header holds its record's members, flag bits,
// events, enumerations and the plain records other player files fill.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/Sound/SoundObject.h>

#include <vector>

class CPlayerAnimator;
class CPlayerWeapons;

// Bits of m_ulPlayerFlags.
// The player has its weapons and animator and accepts actions.
#define PLF_INITIALISED 0x001UL
// The body stood still on the previous tick.
#define PLF_STANDINGTURN 0x002UL
// Upward input was released, so an upward translation may start a jump.
#define PLF_UPRELEASED 0x004UL
// The weapon shown on the body must be synchronised at the next model rendering.
#define PLF_RESYNCWEAPON 0x008UL
// An automatic action drives the body itself: movement processing is skipped.
#define PLF_AUTOMOVING 0x010UL
// An automatic action wants only the waiting screen rendered.
#define PLF_DUMMYVIEWONLY 0x020UL
#define PLF_LEVELCHANGE 0x040UL
// An action was applied since the last movement; a player without one counts as unconnected.
#define PLF_ACTIONAPPLIED 0x080UL
// No client drives the player.
#define PLF_UNCONNECTED 0x100UL
#define PLF_LEVELTIMETAKEN 0x200UL
#define PLF_SNIPERZOOMED 0x400UL
#define PLF_RESPAWNWHEREDIED 0x800UL

// A female voice's sound component is the male one plus this.
#define PLAYER_FEMALE_SOUND_OFFSET 100

#define EVENTCODE_ECameraStart 0x01910000
#define EVENTCODE_ECameraStop 0x01910001
#define EVENTCODE_ERebirth 0x01910002
#define EVENTCODE_EDisconnected 0x01910003
#define EVENTCODE_EAutoAction 0x01910004

// A camera takes over the player's view.
class VARDEX_API ECameraStart : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ECameraStart);
  CEntityPointer penCameraEntity;
};
VX_DECLARE_EVENT_HELPERS(ECameraStart);

// The camera gives the view back.
class VARDEX_API ECameraStop : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ECameraStop);
  CEntityPointer penCameraEntity;
};
VX_DECLARE_EVENT_HELPERS(ECameraStop);

// Respawn now.
class VARDEX_API ERebirth : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ERebirth);
};
VX_DECLARE_EVENT_HELPERS(ERebirth);

// The player's client left.
class VARDEX_API EDisconnected : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EDisconnected);
};
VX_DECLARE_EVENT_HELPERS(EDisconnected);

// Start the automatic actions at this marker.
class VARDEX_API EAutoAction : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EAutoAction);
  CEntityPointer penStartMarker;
};
VX_DECLARE_EVENT_HELPERS(EAutoAction);

// Movement posture.
enum PlayerState : INDEX {
  PlayerStateStand = 0,
  PlayerStateCrouch = 1,
  PlayerStateSwim = 2,
  PlayerStateDive = 3,
  PlayerStateFall = 4,
};
VX_DECLARE_ENUM(PlayerState);

// Whose eyes the player's view looks through.
enum PlayerViewType : INDEX {
  PVT_OWNEYES = 0,
  PVT_DEATHVIEW = 1,
  PVT_SCENECAMERA = 2,
  PVT_THIRDPERSON = 3,
};
VX_DECLARE_ENUM(PlayerViewType);

// One ejected shell or bubble; a start time of -100 marks a free slot.
struct ShellLaunchData {
  // Per-kind parameter the weapons write (the smoke's size); unused for bubbles.
  FLOAT sld_fParameter = 0.0f;
  FLOAT3D sld_vPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D sld_vSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  // The player's up axis when stored.
  FLOAT3D sld_vUp = FLOAT3D(0.0f, 0.0f, 0.0f);
  TIME sld_tmStart = -100.0f;
  // 0 bullet case, 1 shotgun shell, 2 bubble, 3 smoke trail, 4 smoke puff.
  INDEX sld_iKind = 0;
};

// Sparks of one melee hit.
struct BulletSprayLaunchData {
  INDEX bsl_iRandomSeed = 0;
  FLOAT3D bsl_vPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D bsl_vGravityDir = FLOAT3D(0.0f, 0.0f, 0.0f);
  EffectParticlesType bsl_eptKind = (EffectParticlesType)0;
  TIME bsl_tmStart = -100.0f;
  FLOAT3D bsl_vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
};

// Gore of one melee hit; the player's own view and other viewers see it at different positions.
struct GoreSprayLaunchData {
  FLOAT3D gsl_vOwnViewPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D gsl_vOtherViewPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D gsl_vGravityDir = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT gsl_fGravityA = 0.0f;
  SprayParticlesType gsl_sptKind = (SprayParticlesType)0;
  FLOATaabbox3D gsl_boxHit;
  FLOAT3D gsl_vSpillDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT gsl_fDamagePower = 0.0f;
  TIME gsl_tmStart = -100.0f;
  COLOR gsl_colBurn = 0;
};

// Number of slots in each of the player's three effect rings.
#define PLAYER_LAUNCH_RING_SIZE 32

// Score, kills, deaths, secrets and time of a level or a game; saved raw, so its layout is fixed.
struct PlayerStats {
  INDEX iScore = 0;
  INDEX iKills = 0;
  INDEX iDeaths = 0;
  INDEX iSecrets = 0;
  TIME tmTime = 0.0f;
};
static_assert(sizeof(PlayerStats) == 20);

// One computer message the player holds.
class VARDEX_API CCompMessageID {
public:
  // 0 information, 1 background, 2 weapons, 3 enemies, 4 statistics.
  INDEX cmi_iKind = 0;
  CTFileName cmi_fnmFile;
  BOOL cmi_bRead = FALSE;
  // Hash of the file name for quick comparison; never saved.
  ULONG cmi_ulHash = 0;
};

class VARDEX_API CPlayer : public CPlayerEntity {
public:
  // Properties, in table order; their ids are kept in saved games and read by other classes.
  CTString m_strLastName;
  ULONG m_ulPreviousButtons = 0;
  FLOAT m_fArmor = 0.0f;
  CTString m_strLinkGroup;
  ULONG m_ulHeldKeys = 0;
  FLOAT m_fSpawnMaxHealth = 0.0f;
  ULONG m_ulPlayerFlags = 0;
  CEntityPointer m_penWeaponsEntity;
  CEntityPointer m_penAnimatorEntity;
  CEntityPointer m_penViewEntity;
  CEntityPointer m_penThirdPersonView;
  INDEX m_iViewKind = 0;
  INDEX m_iSavedViewKind = 0;
  CAnimObject m_aoLight;
  FLOAT m_fWoundStrength = 0.0f;
  TIME m_tmLastWound = 0.0f;
  TIME m_tmWoundSound = 0.0f;
  INDEX m_iGenderIndex = 0;
  PlayerState m_psPosture = PlayerStateStand;
  TIME m_tmAirborne = 0.0f;
  TIME m_tmSurfaceSwimStart = 0.0f;
  TIME m_tmWaterLeft = 0.0f;
  TIME m_tmLastStepSound = 0.0f;
  BOOL m_bNextStepLeft = FALSE;
  TIME m_tmNextBubbles = 0.0f;
  TIME m_tmLastBreath = 0.0f;
  CEntityPointer m_penActiveCamera;
  CTString m_strOverlayText;
  TIME m_tmOverlayTextEnd = 0.0f;
  BOOL m_bAnnounceWaiting = FALSE;
  TIME m_tmUsePrompt = 0.0f;
  TIME m_tmAnnounceDue = 0.0f;
  BOOL m_bComputerOpened = FALSE;
  TIME m_tmAnnounceStarted = 0.0f;
  CEntityPointer m_penMusic;
  TIME m_tmLastImpact = 0.0f;
  FLOAT m_fImpactPeak = 0.0f;
  FLOAT3D m_vImpactDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  TIME m_tmLastBloodSpray = 0.0f;
  FLOAT m_fBloodSprayDamage = 0.0f;
  CEntityPointer m_penBloodSpray;
  CSoundObject m_soWeaponSound1;
  CSoundObject m_soWeaponSound2;
  CSoundObject m_soWeaponSound3;
  CSoundObject m_soWeaponSound4;
  CSoundObject m_soAction;
  CSoundObject m_soPowerUpWarning;
  CSoundObject m_soVoice;
  CSoundObject m_soStepLeft;
  CSoundObject m_soStepRight;
  CSoundObject m_soWaterSplash;
  CSoundObject m_soUnderwaterLoop;
  CSoundObject m_soBubbles;
  CSoundObject m_soComputer;
  CSoundObject m_soFanfare;
  CSoundObject m_soVoiceMessage;
  CSoundObject m_soZoom;
  INDEX m_iMana = 0;
  FLOAT m_fManaFraction = 0.0f;
  INDEX m_iHiScoreTarget = 0;
  INDEX m_iHiScoreBeaten = 0;
  TIME m_tmAverageLatency = 0.0f;
  TIME m_tmLatencySnapshot = 0.0f;
  TIME m_tmLatencySum = 0.0f;
  INDEX m_ctLatencySamples = 0;
  BOOL m_bLevelFinished = FALSE;
  BOOL m_bGameFinished = FALSE;
  INDEX m_iRespawnState = 0;
  TIME m_tmLastSpawn = 0.0f;
  FLOAT3D m_vDeathPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D m_aDeathOrientation = FLOAT3D(0.0f, 0.0f, 0.0f);
  TIME m_tmLevelStatTime = 0.0f;
  INDEX m_iLevelStatValue = 0;
  INDEX m_iLevelStartRealTime = 0;
  INDEX m_iLevelEndRealTime = 0;
  TIME m_tmGameStartGameTime = 0.0f;
  CTString m_strLastLevelStats;
  CEntityPointer m_penCurrentActionMarker;
  FLOAT m_fAutoMoveSpeed = 0.0f;
  INDEX m_iStoredWeapon = 0;
  FLOAT3D m_vAutoTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  TIME m_tmAppearStart = 0.0f;
  TIME m_tmAppearFade = 0.0f;
  TIME m_tmPickupNotice = 0.0f;
  CTString m_strPickupName;
  FLOAT m_fPickupAmount = 0.0f;
  FLOAT m_fPickupValue = 0.0f;
  INDEX m_iShownHealth = 0;
  INDEX m_iShownArmor = 0;
  INDEX m_iShownAmmo = 0;
  TIME m_tmHealthChanged = 0.0f;
  TIME m_tmArmorChanged = 0.0f;
  TIME m_tmAmmoChanged = 0.0f;
  TIME m_tmAutoMinigunStart = 0.0f;
  FLOAT3D m_vStainPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  ANGLE3D m_aAppliedRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  ANGLE3D m_aAppliedViewRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  FLOAT3D m_vSpareVector = FLOAT3D(0.0f, 0.0f, 0.0f);
  ANGLE3D m_aComposedRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  ANGLE3D m_aComposedViewRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  FLOAT3D m_vComposedTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  TIME m_tmInvisibleUntil = 0.0f;
  TIME m_tmInvulnerableUntil = 0.0f;
  TIME m_tmDamageBoostUntil = 0.0f;
  TIME m_tmSpeedBoostUntil = 0.0f;
  TIME m_tmInvisibleDuration = 0.0f;
  TIME m_tmInvulnerableDuration = 0.0f;
  TIME m_tmDamageBoostDuration = 0.0f;
  TIME m_tmSpeedBoostDuration = 0.0f;
  TIME m_tmShakeEnd = 0.0f;
  FLOAT m_fShakeAmplitude = 0.0f;
  FLOAT m_fShakeSpeed = 0.0f;
  FLOAT m_fShakeOffsetX = 0.0f;
  FLOAT m_fShakeOffsetZ = 0.0f;
  INDEX m_iBombs = 0;
  INDEX m_iBombsBeforeLast = 0;
  TIME m_tmLastBomb = 0.0f;
  CEntityPointer m_penPredictionPair;

  // Not in the property table: rebuilt or saved by the player's own code.
  ShellLaunchData m_asldShells[PLAYER_LAUNCH_RING_SIZE];
  INDEX m_iNextShell = 0;
  BulletSprayLaunchData m_absldBulletSprays[PLAYER_LAUNCH_RING_SIZE];
  INDEX m_iNextBulletSpray = 0;
  GoreSprayLaunchData m_agsldGoreSprays[PLAYER_LAUNCH_RING_SIZE];
  INDEX m_iNextGoreSpray = 0;
  // Action buttons: this tick, the previous tick, newly pressed and newly released.
  ULONG m_ulButtonsNow = 0;
  ULONG m_ulButtonsBefore = 0;
  ULONG m_ulNewButtons = 0;
  ULONG m_ulReleasedButtons = 0;
  BOOL m_bZoomHold = FALSE;
  CSoundListener m_slListener;
  CLightSource m_lsLight;
  std::vector<CCompMessageID> m_acmMessages;
  INDEX m_ctUnreadMessages = 0;
  PlayerStats m_statsLevel;
  PlayerStats m_statsLevelTotal;
  PlayerStats m_statsGame;
  PlayerStats m_statsGameTotal;
  TIME m_tmPredictionTime = 0.0f;
  // Carries the player's appearance; drawn in place of the entity's own model.
  CModelObject m_moRender;

  CPlayer();
  ~CPlayer() override;
  void SetDefaultProperties() override;

  // The gender's variant of a male voice sound component.
  INDEX GenderSound(INDEX iSound) const { return iSound + PLAYER_FEMALE_SOUND_OFFSET * m_iGenderIndex; }
  CPlayerWeapons *GetPlayerWeapons() const;
  CPlayerAnimator *GetPlayerAnimator() const;

  // --- life in the world (PlayerLifecycle.cpp) ---
  // Puts the player into play at each first spawn and respawn.
  void InitializePlayer();
  // A player no client drives stands still without physics or collision until actions arrive again.
  void SetUnconnected();
  void SetConnected();
  BOOL IsConnected() const { return (m_ulPlayerFlags & PLF_UNCONNECTED) == 0; }
  // Averages the packets' latencies over periods of hud_tmLatencySnapshot seconds.
  void UpdateLatency(FLOAT tmLatency);
  CTString GetPredictName() const;
  // The client left: remember its name and let the main loop take the player out.
  void Disconnect() override;
  // What an entity copy needs besides the property table: the render model, the statistics, and either the
  // shell ring (a copy for prediction, ulFlags & COPY_PREDICTOR) or the computer messages.
  void Copy(CEntity &enOther, ULONG ulFlags) override;
  void ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) override;
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void SetPredictionTime(TIME tmAdvance) override;
  TIME GetPredictionTime() override;
  FLOAT GetPredictionRange() override;
  void AddDependentsToPrediction() override;
  void PreMoving() override;
  void DoMoving() override;
  void PostMoving() override;

  // --- actions of each tick (PlayerMovement.cpp) ---
  void ApplyAction(const CPlayerAction &pa, FLOAT tmLatency) override;
  void PreapplyAction(const CPlayerAction &pa);
  // The phases of an action; the packet's rotations are speeds in degrees per second by now.
  void AliveActions(const CPlayerAction &pa);
  void ActiveActions(const CPlayerAction &pa);
  void DeathActions(const CPlayerAction &pa);
  // Keeps an angle within minus to plus the limit.
  static void RoundViewAngle(ANGLE &aAngle, ANGLE aLimit);

  // --- buttons, use and cheats (PlayerButtons.cpp, PlayerCheats.cpp) ---
  // Turns this tick's pressed and released buttons into events and effects; may change the packet.
  void ButtonsActions(CPlayerAction &paAction);
  // Uses what the crosshair points at; with bOrComputer set, opens the computer when nothing was used.
  void UsePressed(BOOL bOrComputer);
  void ComputerPressed();
  // One sniper zoom step: in when bZoomIn is set, else out.
  void ApplySniperZoom(BOOL bZoomIn);
  void CheckGameEnd();
  void SetGameEnd();
  void PlayPowerUpSound();
  BOOL CheatsEnabled() const;
  void Cheats();
  // Kills every enemy that fights someone, the final boss excepted.
  void KillAllEnemies();
  // The numbered start marker the next respawn goes to, taken from the go-to-marker cheat; -1 for none.
  INDEX m_iRequestedStartMarker = -1;

  // --- calls into the player's later behaviour (PlayerPassOns.cpp); each does the least until it is built ---
  void AutoActions(const CPlayerAction &pa);
  void ChangePlayerView();
  BOOL HasMessage(const CTFileName &fnmMessage) const;
  void ReceiveComputerMessage(const CTFileName &fnmMessage, ULONG ulFlags);
  void CheatAllMessages();
  void CheckHighScore();
  BOOL IsFuss();
  void SetDefaultMouthPitch();
  void SetRandomMouthPitch(FLOAT fLow, FLOAT fHigh);
  void SpawnBubbles(INDEX ctBubbles);

  // Every state the player has, in table order.
  BOOL Wounded(const CEntityEvent &ee);
  BOOL WorldChange(const CEntityEvent &ee);
  BOOL WorldChangeDead(const CEntityEvent &ee);
  BOOL H0x01910008_WorldChangeDead_01(const CEntityEvent &ee);
  BOOL H0x01910009_WorldChangeDead_02(const CEntityEvent &ee);
  BOOL Death(const CEntityEvent &ee);
  BOOL H0x0191000b_Death_01(const CEntityEvent &ee);
  BOOL H0x0191000c_Death_02(const CEntityEvent &ee);
  BOOL TheEnd(const CEntityEvent &ee);
  BOOL H0x0191000e_TheEnd_01(const CEntityEvent &ee);
  BOOL H0x0191000f_TheEnd_02(const CEntityEvent &ee);
  BOOL FirstInit(const CEntityEvent &ee);
  BOOL Rebirth(const CEntityEvent &ee);
  BOOL AutoGoToMarker(const CEntityEvent &ee);
  BOOL H0x01910013_AutoGoToMarker_01(const CEntityEvent &ee);
  BOOL H0x01910014_AutoGoToMarker_02(const CEntityEvent &ee);
  BOOL H0x01910015_AutoGoToMarker_03(const CEntityEvent &ee);
  BOOL H0x01910016_AutoGoToMarker_04(const CEntityEvent &ee);
  BOOL AutoGoToMarkerAndStop(const CEntityEvent &ee);
  BOOL H0x01910018_AutoGoToMarkerAndStop_01(const CEntityEvent &ee);
  BOOL H0x01910019_AutoGoToMarkerAndStop_02(const CEntityEvent &ee);
  BOOL H0x0191001a_AutoGoToMarkerAndStop_03(const CEntityEvent &ee);
  BOOL H0x0191001b_AutoGoToMarkerAndStop_04(const CEntityEvent &ee);
  BOOL AutoUseItem(const CEntityEvent &ee);
  BOOL H0x0191001d_AutoUseItem_01(const CEntityEvent &ee);
  BOOL H0x0191001e_AutoUseItem_02(const CEntityEvent &ee);
  BOOL H0x0191001f_AutoUseItem_03(const CEntityEvent &ee);
  BOOL H0x01910020_AutoUseItem_04(const CEntityEvent &ee);
  BOOL H0x01910021_AutoUseItem_05(const CEntityEvent &ee);
  BOOL H0x01910022_AutoUseItem_06(const CEntityEvent &ee);
  BOOL AutoPickItem(const CEntityEvent &ee);
  BOOL H0x01910024_AutoPickItem_01(const CEntityEvent &ee);
  BOOL H0x01910025_AutoPickItem_02(const CEntityEvent &ee);
  BOOL H0x01910026_AutoPickItem_03(const CEntityEvent &ee);
  BOOL H0x01910027_AutoPickItem_04(const CEntityEvent &ee);
  BOOL AutoFallDown(const CEntityEvent &ee);
  BOOL H0x01910029_AutoFallDown_01(const CEntityEvent &ee);
  BOOL H0x0191002a_AutoFallDown_02(const CEntityEvent &ee);
  BOOL AutoFallToAbys(const CEntityEvent &ee);
  BOOL H0x0191002c_AutoFallToAbys_01(const CEntityEvent &ee);
  BOOL H0x0191002d_AutoFallToAbys_02(const CEntityEvent &ee);
  BOOL AutoLookAround(const CEntityEvent &ee);
  BOOL H0x0191002f_AutoLookAround_01(const CEntityEvent &ee);
  BOOL H0x01910030_AutoLookAround_02(const CEntityEvent &ee);
  BOOL H0x01910031_AutoLookAround_03(const CEntityEvent &ee);
  BOOL H0x01910032_AutoLookAround_04(const CEntityEvent &ee);
  BOOL AutoTeleport(const CEntityEvent &ee);
  BOOL AutoAppear(const CEntityEvent &ee);
  BOOL H0x01910035_AutoAppear_01(const CEntityEvent &ee);
  BOOL H0x01910036_AutoAppear_02(const CEntityEvent &ee);
  BOOL H0x01910037_AutoAppear_03(const CEntityEvent &ee);
  BOOL H0x01910038_AutoAppear_04(const CEntityEvent &ee);
  BOOL H0x01910039_AutoAppear_05(const CEntityEvent &ee);
  BOOL H0x0191003a_AutoAppear_06(const CEntityEvent &ee);
  BOOL H0x0191003b_AutoAppear_07(const CEntityEvent &ee);
  BOOL H0x0191003c_AutoAppear_08(const CEntityEvent &ee);
  BOOL TravellingInBeam(const CEntityEvent &ee);
  BOOL H0x0191003e_TravellingInBeam_01(const CEntityEvent &ee);
  BOOL H0x0191003f_TravellingInBeam_02(const CEntityEvent &ee);
  BOOL LogoFireMinigun(const CEntityEvent &ee);
  BOOL H0x01910041_LogoFireMinigun_01(const CEntityEvent &ee);
  BOOL H0x01910042_LogoFireMinigun_02(const CEntityEvent &ee);
  BOOL H0x01910043_LogoFireMinigun_03(const CEntityEvent &ee);
  BOOL H0x01910044_LogoFireMinigun_04(const CEntityEvent &ee);
  BOOL H0x01910045_LogoFireMinigun_05(const CEntityEvent &ee);
  BOOL H0x01910046_LogoFireMinigun_06(const CEntityEvent &ee);
  BOOL H0x01910047_LogoFireMinigun_07(const CEntityEvent &ee);
  BOOL H0x01910048_LogoFireMinigun_08(const CEntityEvent &ee);
  BOOL AutoStoreWeapon(const CEntityEvent &ee);
  BOOL H0x0191004a_AutoStoreWeapon_01(const CEntityEvent &ee);
  BOOL H0x0191004b_AutoStoreWeapon_02(const CEntityEvent &ee);
  BOOL H0x0191004c_AutoStoreWeapon_03(const CEntityEvent &ee);
  BOOL H0x0191004d_AutoStoreWeapon_04(const CEntityEvent &ee);
  BOOL DoAutoActions(const CEntityEvent &ee);
  BOOL H0x0191004f_DoAutoActions_01(const CEntityEvent &ee);
  BOOL H0x01910050_DoAutoActions_02(const CEntityEvent &ee);
  BOOL H0x01910051_DoAutoActions_03(const CEntityEvent &ee);
  BOOL H0x01910052_DoAutoActions_04(const CEntityEvent &ee);
  BOOL H0x01910053_DoAutoActions_05(const CEntityEvent &ee);
  BOOL H0x01910054_DoAutoActions_06(const CEntityEvent &ee);
  BOOL H0x01910055_DoAutoActions_07(const CEntityEvent &ee);
  BOOL H0x01910056_DoAutoActions_08(const CEntityEvent &ee);
  BOOL H0x01910057_DoAutoActions_09(const CEntityEvent &ee);
  BOOL H0x01910058_DoAutoActions_10(const CEntityEvent &ee);
  BOOL H0x01910059_DoAutoActions_11(const CEntityEvent &ee);
  BOOL H0x0191005a_DoAutoActions_12(const CEntityEvent &ee);
  BOOL H0x0191005b_DoAutoActions_13(const CEntityEvent &ee);
  BOOL H0x0191005c_DoAutoActions_14(const CEntityEvent &ee);
  BOOL H0x0191005d_DoAutoActions_15(const CEntityEvent &ee);
  BOOL H0x0191005e_DoAutoActions_16(const CEntityEvent &ee);
  BOOL H0x0191005f_DoAutoActions_17(const CEntityEvent &ee);
  BOOL H0x01910060_DoAutoActions_18(const CEntityEvent &ee);
  BOOL H0x01910061_DoAutoActions_19(const CEntityEvent &ee);
  BOOL H0x01910062_DoAutoActions_20(const CEntityEvent &ee);
  BOOL H0x01910063_DoAutoActions_21(const CEntityEvent &ee);
  BOOL H0x01910064_DoAutoActions_22(const CEntityEvent &ee);
  BOOL H0x01910065_DoAutoActions_23(const CEntityEvent &ee);
  BOOL H0x01910066_DoAutoActions_24(const CEntityEvent &ee);
  BOOL H0x01910067_DoAutoActions_25(const CEntityEvent &ee);
  BOOL H0x01910068_DoAutoActions_26(const CEntityEvent &ee);
  BOOL H0x01910069_DoAutoActions_27(const CEntityEvent &ee);
  BOOL H0x0191006a_DoAutoActions_28(const CEntityEvent &ee);
  BOOL H0x0191006b_DoAutoActions_29(const CEntityEvent &ee);
  BOOL H0x0191006c_DoAutoActions_30(const CEntityEvent &ee);
  BOOL H0x0191006d_DoAutoActions_31(const CEntityEvent &ee);
  BOOL H0x0191006e_DoAutoActions_32(const CEntityEvent &ee);
  BOOL H0x0191006f_DoAutoActions_33(const CEntityEvent &ee);
  BOOL H0x01910070_DoAutoActions_34(const CEntityEvent &ee);
  BOOL H0x01910071_DoAutoActions_35(const CEntityEvent &ee);
  BOOL H0x01910072_DoAutoActions_36(const CEntityEvent &ee);
  BOOL H0x01910073_DoAutoActions_37(const CEntityEvent &ee);
  BOOL H0x01910074_DoAutoActions_38(const CEntityEvent &ee);
  BOOL H0x01910075_DoAutoActions_39(const CEntityEvent &ee);
  BOOL H0x01910076_DoAutoActions_40(const CEntityEvent &ee);
  BOOL H0x01910077_DoAutoActions_41(const CEntityEvent &ee);
  BOOL H0x01910078_DoAutoActions_42(const CEntityEvent &ee);
  BOOL H0x01910079_DoAutoActions_43(const CEntityEvent &ee);
  BOOL H0x0191007a_DoAutoActions_44(const CEntityEvent &ee);
  BOOL H0x0191007b_DoAutoActions_45(const CEntityEvent &ee);
  BOOL H0x0191007c_DoAutoActions_46(const CEntityEvent &ee);
  BOOL H0x0191007d_DoAutoActions_47(const CEntityEvent &ee);
  BOOL H0x0191007e_DoAutoActions_48(const CEntityEvent &ee);
  BOOL H0x0191007f_DoAutoActions_49(const CEntityEvent &ee);
  BOOL H0x01910080_DoAutoActions_50(const CEntityEvent &ee);
  BOOL H0x01910081_DoAutoActions_51(const CEntityEvent &ee);
  BOOL H0x01910082_DoAutoActions_52(const CEntityEvent &ee);
  BOOL H0x01910083_DoAutoActions_53(const CEntityEvent &ee);
  BOOL H0x01910084_DoAutoActions_54(const CEntityEvent &ee);
  BOOL H0x01910085_DoAutoActions_55(const CEntityEvent &ee);
  BOOL H0x01910086_DoAutoActions_56(const CEntityEvent &ee);
  BOOL H0x01910087_DoAutoActions_57(const CEntityEvent &ee);
  BOOL H0x01910088_DoAutoActions_58(const CEntityEvent &ee);
  BOOL H0x01910089_DoAutoActions_59(const CEntityEvent &ee);
  BOOL H0x0191008a_DoAutoActions_60(const CEntityEvent &ee);
  BOOL H0x0191008b_DoAutoActions_61(const CEntityEvent &ee);
  BOOL H0x0191008c_DoAutoActions_62(const CEntityEvent &ee);
  BOOL H0x0191008d_DoAutoActions_63(const CEntityEvent &ee);
  BOOL H0x0191008e_DoAutoActions_64(const CEntityEvent &ee);
  BOOL H0x0191008f_DoAutoActions_65(const CEntityEvent &ee);
  BOOL H0x01910090_DoAutoActions_66(const CEntityEvent &ee);
  BOOL H0x01910091_DoAutoActions_67(const CEntityEvent &ee);
  BOOL H0x01910092_DoAutoActions_68(const CEntityEvent &ee);
  BOOL H0x01910093_DoAutoActions_69(const CEntityEvent &ee);
  BOOL H0x01910094_DoAutoActions_70(const CEntityEvent &ee);
  BOOL H0x01910095_DoAutoActions_71(const CEntityEvent &ee);
  BOOL H0x01910096_DoAutoActions_72(const CEntityEvent &ee);
  BOOL H0x01910097_DoAutoActions_73(const CEntityEvent &ee);
  BOOL H0x01910098_DoAutoActions_74(const CEntityEvent &ee);
  BOOL H0x01910099_DoAutoActions_75(const CEntityEvent &ee);
  BOOL H0x0191009a_DoAutoActions_76(const CEntityEvent &ee);
  BOOL H0x0191009b_DoAutoActions_77(const CEntityEvent &ee);
  BOOL H0x0191009c_DoAutoActions_78(const CEntityEvent &ee);
  BOOL H0x0191009d_DoAutoActions_79(const CEntityEvent &ee);
  BOOL H0x0191009e_DoAutoActions_80(const CEntityEvent &ee);
  BOOL H0x0191009f_DoAutoActions_81(const CEntityEvent &ee);
  BOOL H0x019100a0_DoAutoActions_82(const CEntityEvent &ee);
  BOOL H0x019100a1_DoAutoActions_83(const CEntityEvent &ee);
  BOOL H0x019100a2_DoAutoActions_84(const CEntityEvent &ee);
  BOOL H0x019100a3_DoAutoActions_85(const CEntityEvent &ee);
  BOOL Main(const CEntityEvent &ee);
  BOOL H0x019100a4_Main_01(const CEntityEvent &ee);
  BOOL H0x019100a5_Main_02(const CEntityEvent &ee);
  BOOL H0x019100a6_Main_03(const CEntityEvent &ee);
  BOOL H0x019100a7_Main_04(const CEntityEvent &ee);
};
VX_DECLARE_CLASS_RECORD(CPlayer);

extern "C" {
// The player whose computer the game is to open; the library fills it, the game empties it.
VARDEX_API extern CEntity *cmp_ppenPlayer;
}
