// Where the player enters play: the choice of start marker at every spawn and level change, what the marker
// gives, the teleport flash, the states that answer a level change, and the state that holds the player when
// the game is over.
#include "common/ClassNames.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "common/WorldChangeRecord.h"
#include "player/ModelConfig.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerMarker.h"
#include "presentation/MessageHolder.h"
#include "presentation/MusicHolder.h"
#include "projectiles/BasicEffect.h"
#include "weapons/PlayerWeapons.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Translation.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// How the player arrives: a fixed link puts it at the start marker, a relative one keeps its
// placement relative to the link. Health depends on this too.
constexpr INDEX LinkTypeFixed = 1;
constexpr INDEX LinkTypeRelative = 2;
// Where a player waits, out of everyone's way, while its start is chosen.
constexpr FLOAT ParkingPlace = 32000.0f;
constexpr FLOAT ParkingSpacing = 100.0f;
constexpr FLOAT StandingEyeHeight = 1.9f;
// What stands this near a placed player is told of it.
constexpr FLOAT TeleportNoticeRange = 200.0f;
// A deathmatch start is free again this long after a player started at it.
constexpr TIME StartReuseDelay = 1.0f;
// Larger than any real distance, so the first other player measured replaces it; with no other
// player in the game all markers tie at this value.
constexpr FLOAT NoPlayerDistance = 3e38f;
constexpr INDEX PlayModeDemo = -1;

// The marker named so, when it is a player marker.
CPlayerMarker *PlayerMarkerNamed(const CTString &strName) {
  CEntity *pen = _pNetwork->GetEntityWithName(strName);
  // A name that belongs to some other kind of entity counts as not found, so the caller moves on
  // to its next choice.
  return VX_AS(CPlayerMarker, pen);
}

CMusicHolder *MusicHolderOf(const CEntityPointer &pen) {
  return VX_AS(CMusicHolder, pen);
}

} // namespace

// The level number a world's file name starts with: two digits, each of which may be followed by '_', and a
// '_' after the second ("12_Temple" and "1_2_Temple" are both level 12); -1 for digits that are missing.
INDEX LevelNumberOfWorld(const CTString &strBaseName) {
  // The digits start at -1, so a missing one spoils the sum: "12Temple" lacks the closing '_' and
  // gives 10 - 1 = 9, and "Temple" gives -11. No such result is a key in the table of
  // RemapLevelNames, which turns them into -1.
  const char *pch = strBaseName.c_str();
  INDEX aiDigits[2] = {-1, -1};
  for (INDEX &iDigit : aiDigits) {
    if (!std::isdigit((unsigned char)*pch)) break;
    iDigit = *pch++ - '0';
    if (*pch == '_') pch++;
  }
  if (aiDigits[1] >= 0 && pch[-1] != '_') aiDigits[1] = -1;
  return aiDigits[0] * 10 + aiDigits[1];
}

// Replaces the file name's number with the level's place in the sequence, in the caller's
// variable: 15 becomes 6 and 21 becomes 7. A number not in the table becomes -1, which
// TeleportPlayer takes as no level to mark.
void CPlayer::RemapLevelNames(INDEX &iLevel) {
  static const INDEX aiMap[][2] = {{10, 1}, {11, 2}, {12, 3},  {13, 4},  {14, 5},  {15, 6}, {21, 7},
                                   {22, 8}, {23, 9}, {24, 10}, {31, 11}, {32, 12}, {33, 13}};
  for (const auto &aiPair : aiMap) {
    if (aiPair[0] == iLevel) {
      iLevel = aiPair[1];
      return;
    }
  }
  iLevel = -1;
}

FLOAT3D CPlayer::GetTeleportingOffset() {
  const CSessionProperties &sp = *GetSP();
  if (!sp.sp_bCoopGame || sp.sp_bSoloGame) return FLOAT3D(0.0f, 0.1f, 0.0f);
  // Up to sixteen players on a 4 by 4 grid, 2 m apart, around the marker.
  const INDEX iPlayer = GetMyPlayerIndex();
  // Player 0 gets (-3, 0.1, -3) and player 5, in column 1 of row 1, gets (-1, 0.1, -1). Each index
  // below 16 has its own cell, so players arriving together do not overlap.
  return FLOAT3D(2.0f * (FLOAT)(iPlayer % 4) - 3.0f, 0.1f, 2.0f * (FLOAT)(iPlayer / 4) - 3.0f);
}

CEntity *CPlayer::GetDeathmatchStartMarker() {
  const CTString strName = "Player Start - ";
  const INDEX ctMarkers = _pNetwork->GetNumberOfEntitiesWithName(strName);
  if (ctMarkers == 0) return nullptr;
  // A lone marker is returned without a look at its class or its last use; the caller checks the
  // class.
  if (ctMarkers == 1) return _pNetwork->GetEntityWithName(strName, 0);

  // Farthest from every player first; a random one of the farther half, the next free one from there.
  struct Candidate {
    FLOAT fDistance;
    CPlayerMarker *penMarker;
  };
  std::vector<Candidate> acCandidates;
  for (INDEX iMarker = 0; iMarker < ctMarkers; iMarker++) {
    CEntity *pen = _pNetwork->GetEntityWithName(strName, iMarker);
    // The static cast below relies on this check. One entity of another class under this name ends
    // the search with no marker at all.
    if (!IsOfClass(pen, CLASSNAME_PLAYER_MARKER)) return nullptr;
    FLOAT fDistance = NoPlayerDistance;
    for (INDEX iPlayer = 0; iPlayer < GetMaxPlayers(); iPlayer++) {
      const CEntity *penPlayer = GetPlayerEntity(iPlayer);
      // The player being placed does not count, or its own position would push markers away from
      // it.
      if (penPlayer == nullptr || penPlayer == this) continue;
      const FLOAT fThis =
          (penPlayer->GetPlacement().pl_PositionVector - pen->GetPlacement().pl_PositionVector).Length();
      fDistance = std::min(fDistance, fThis);
    }
    acCandidates.push_back({fDistance, static_cast<CPlayerMarker *>(pen)});
  }
  // Markers at equal distance keep their order by name index, so the list is the same for the same
  // positions.
  std::stable_sort(acCandidates.begin(), acCandidates.end(),
                   [](const Candidate &a, const Candidate &b) { return a.fDistance > b.fDistance; });
  const INDEX ctCandidates = (INDEX)acCandidates.size();
  // At least two candidates are left here, so the divisor is never zero. With five markers it is
  // 2, and the pick is one of the two farthest.
  const INDEX iStart = (INDEX)(IRnd() % (ULONG)(ctCandidates / 2));
  const TIME tmNow = _pTimer->CurrentTick();
  INDEX iMarker = iStart;
  // The walk wraps around and may go on into the nearer half. When no marker is free it ends back
  // at iStart, and that one is used in spite of its recent start.
  do {
    if (acCandidates[iMarker].penMarker->m_tmLastSpawned + StartReuseDelay < tmNow) break;
    iMarker = (iMarker + 1) % ctCandidates;
  } while (iMarker != iStart);
  return acCandidates[iMarker].penMarker;
}

// The marker's chain of message holders, each handing the player its message once, whether it is active or
// not. A chain that comes back on itself stops where it closes.
void CPlayer::ReceiveMarkerMessages(CEntity *penFirst) {
  // Holds the holders already visited, as a chain may close on a later link and not just on its
  // first.
  std::vector<const CMessageHolder *> apenSeen;
  for (const CMessageHolder *pen = VX_AS(CMessageHolder, penFirst); pen != nullptr;
       pen = pen->NextInChain()) {
    if (std::find(apenSeen.begin(), apenSeen.end(), pen) != apenSeen.end()) break;
    apenSeen.push_back(pen);
    if (!HasMessage(pen->m_fnmMessage) && pen->CanDeliver()) ReceiveComputerMessage(pen->m_fnmMessage, 0);
  }
}

// Places the player for a spawn or a level change. It parks the player, picks a marker, settles
// health, mana, armor and weapons, moves the player there and then refreshes its looks. m_penMusic
// and m_strLinkGroup must be up to date before the call, since the choice of marker reads both.
void CPlayer::TeleportPlayer(INDEX iLinkType) {
  const CSessionProperties &sp = *GetSP();
  const TIME tmNow = _pTimer->CurrentTick();

  INDEX iLevel = LevelNumberOfWorld(GetWorld()->wo_fnmFileName.FileName());
  RemapLevelNames(iLevel);
  if (iLevel > 0) MarkLevelVisited(iLevel);

  // Out of the way while the start is chosen, standing.
  const CPlacement3D plOld = GetPlacement();
  // The old placement is taken before this move because a relative link needs it later. Parking
  // places differ by player index, so player 3 waits at x = 32300, clear of the others.
  const FLOAT fParking = ParkingPlace + ParkingSpacing * (FLOAT)GetMyPlayerIndex();
  Teleport(CPlacement3D(FLOAT3D(fParking, ParkingPlace, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f)), TRUE);
  ForceCollisionBoxIndexChange(0);
  en_plViewpoint.pl_PositionVector(2) = StandingEyeHeight;
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) {
    penAnimator->m_bAnimationFrozen = FALSE;
    penAnimator->Stand();
  }
  m_psPosture = PlayerStateStand;
  const FLOAT3D vOffset = GetTeleportingOffset();

  CPlayerMarker *penMarker = nullptr;
  BOOL bSetHealth = FALSE;
  BOOL bAdjustHealth = FALSE;
  // The request is good for one spawn. It is cleared whatever the game mode, so it cannot steer a
  // later one.
  const INDEX iRequested = m_iRequestedStartMarker;
  m_iRequestedStartMarker = -1;
  if (sp.sp_bCoopGame) {
    if (iRequested < 0) {
      const CMusicHolder *penMusic = MusicHolderOf(m_penMusic);
      CPlayerMarker *penRespawn =
          penMusic != nullptr ? VX_AS(CPlayerMarker, penMusic->m_penRespawnMarker) : nullptr;
      // A respawn on the same level goes back to the remembered marker. During a level change the
      // link group must decide instead, so that marker is passed over.
      if (penRespawn != nullptr && !(m_ulPlayerFlags & PLF_LEVELCHANGE)) {
        penMarker = penRespawn;
        bSetHealth = TRUE;
      }
    } else {
      CTString strName;
      strName.PrintF("Player Start - %d", (int)iRequested);
      penMarker = PlayerMarkerNamed(strName);
      // The trigger goes to the requested marker itself; its target is triggered separately, once
      // the player has been moved.
      if (penMarker != nullptr) penMarker->SendEvent(ETrigger());
      bSetHealth = TRUE;
    }
    if (penMarker == nullptr && sp.sp_bEditorTest && m_strLinkGroup == "") {
      penMarker = PlayerMarkerNamed("Player Quick Start");
      bSetHealth = TRUE;
    }
    if (penMarker == nullptr) {
      // An empty group gives the plain "Player Start - " name and the marker's health. With a
      // named group, a fixed link tops health up and a relative link leaves it as it was.
      penMarker = PlayerMarkerNamed(CTString("Player Start - ") + m_strLinkGroup);
      bSetHealth = m_strLinkGroup == "";
      bAdjustHealth = !bSetHealth && iLinkType == LinkTypeFixed;
    }
    if (penMarker == nullptr) {
      // The group has no marker of its own, so the ungrouped start serves and the player begins
      // afresh, even if a link brought it here.
      penMarker = PlayerMarkerNamed("Player Start - ");
      bSetHealth = TRUE;
      bAdjustHealth = FALSE;
    }
    // A player reborn after its death has no health to top up: it starts as the marker says.
    if (bAdjustHealth && GetHealth() <= 0.0f) {
      bSetHealth = TRUE;
      bAdjustHealth = FALSE;
    }
  } else {
    CEntity *pen = GetDeathmatchStartMarker();
    penMarker = VX_AS(CPlayerMarker, pen);
    bSetHealth = TRUE;
    // Stamped at once, so that another player starting within the next second is steered to a
    // different marker.
    if (penMarker != nullptr) penMarker->m_tmLastSpawned = tmNow;
  }

  // A death that allows it is undone where it happened, unless the start says otherwise; the flag never
  // outlives the spawn it was meant for.
  const BOOL bInPlace =
      (m_ulPlayerFlags & PLF_RESPAWNWHEREDIED) && penMarker != nullptr && !penMarker->m_bNoRespawnInPlace;
  m_ulPlayerFlags &= ~PLF_RESPAWNWHEREDIED;
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  // Only the player's values and placement are restored here: weapons stay as they are, and the
  // marker's messages and target are left alone.
  if (bInPlace) {
    SetHealth(MaxHealth());
    m_iMana = sp.sp_iStartMana;
    m_fArmor = 0.0f;
    Teleport(CPlacement3D(m_vDeathPosition, m_aDeathOrientation), TRUE);
  } else if (penMarker != nullptr) {
    if (CMusicHolder *penMusic = MusicHolderOf(m_penMusic)) {
      // The first marker used while the holder has none becomes the respawn point; later starts do
      // not overwrite it.
      if (penMusic->m_penRespawnMarker == nullptr) penMusic->m_penRespawnMarker = penMarker;
    }
    if (bSetHealth) {
      // The marker's health is a percentage: with a maximum of 200, a value of 50 gives 100.
      SetHealth(MaxHealth() * penMarker->m_fHealth / 100.0f);
      m_iMana = sp.sp_iStartMana;
      m_fArmor = penMarker->m_fShield;
    } else if (bAdjustHealth && GetHealth() < MaxHealth()) {
      // Adds half the maximum without going over it: with a maximum of 100, 30 becomes 80 and 70
      // becomes 100. Health already above the maximum is not cut, as the condition skips it.
      SetHealth(std::min(GetHealth() + MaxHealth() / 2.0f, MaxHealth()));
    }
    if (penMarker->m_bStartInComputer && sp.sp_bSoloGame && _pNetwork->IsPlayerLocal(this)) {
      cmp_ppenPlayer = this;
      cmp_bInitialStart = TRUE;
    }
    ReceiveMarkerMessages(penMarker->m_penMessage.get());
    if (penWeapons != nullptr) {
      if (sp.sp_bCoopGame) {
        // With unlimited ammo the marker may still take weapons, but takes no ammo. Outside
        // cooperative play, below, it only gives.
        penWeapons->InitializeWeapons(penMarker->m_iGiveWeapons, penMarker->m_iTakeWeapons,
                                      sp.sp_bUnlimitedAmmo ? 0 : penMarker->m_iTakeAmmo,
                                      penMarker->m_fMaxAmmoRatio);
      } else {
        penWeapons->InitializeWeapons(penMarker->m_iGiveWeapons, 0, 0, penMarker->m_fMaxAmmoRatio);
      }
    }
    CPlacement3D plNew(vOffset, ANGLE3D(0.0f, 0.0f, 0.0f));
    if (iLinkType == LinkTypeRelative) {
      // The old placement is expressed relative to the link and then applied to the marker, and
      // the grid offset is dropped. Without rotation, a player 2 m past the link along x arrives 2
      // m past the marker along x.
      plNew = plOld;
      plNew.AbsoluteToRelative(_wcrWorldChange.wcr_plLink);
      plNew.RelativeToAbsolute(penMarker->GetPlacement());
    } else if (iLinkType == LinkTypeFixed) {
      plNew.RelativeToAbsolute(penMarker->GetPlacement());
    }
    Teleport(plNew, TRUE);
    // Sent after the move, so whatever the trigger starts finds the player already at the marker.
    SendToTarget(penMarker->m_penTarget.get(), EET_TRIGGER, this);
  } else {
    // Without any marker the player still enters play, with full health, near the world's origin.
    SetHealth(MaxHealth());
    m_iMana = sp.sp_iStartMana;
    m_fArmor = 0.0f;
    if (penWeapons != nullptr) penWeapons->InitializeWeapons(0, 0, 0, 0.0f);
    Teleport(CPlacement3D(vOffset, ANGLE3D(0.0f, 0.0f, 0.0f)), TRUE);
  }

  // Read after the move, so the notice covers the surroundings of the new place: a box reaching
  // 200 m from the player along each axis.
  const FLOAT3D &vPos = GetPlacement().pl_PositionVector;
  const FLOAT3D vRange(TeleportNoticeRange, TeleportNoticeRange, TeleportNoticeRange);
  SendEventInRange(ETeleport(), FLOATaabbox3D(vPos - vRange, vPos + vRange));
  ForceFullStop();
  m_fSpawnMaxHealth = MaxHealth();

  if (sp.sp_bSoloGame && sp.sp_iPlayMode != PlayModeDemo) {
    // A world without a settings controller allows the quick save; only a controller that forbids
    // it prevents it.
    const CWorldSettingsController *penWSC = GetWSC(this);
    if (penWSC == nullptr || !penWSC->m_bNoQuickSave) _pShell->Execute("gam_bQuickSave=1;");
  }
  // The level clock starts once while the flag stays set. A respawn must not restart it, because
  // the level time in the statistics is counted from this value.
  if (!(m_ulPlayerFlags & PLF_LEVELTIMETAKEN)) {
    m_ulPlayerFlags |= PLF_LEVELTIMETAKEN;
    m_tmGameStartGameTime = _pNetwork->GetGameTime();
  }

  CTString strDefaultName;
  SetPlayerAppearance(GetModelObject(), nullptr, strDefaultName, FALSE);
  ValidateCharacter();
  CTString strName;
  // The name filled in by this call is what ParseGender reads, so the order matters; the name from
  // the first call is not used.
  SetPlayerAppearance(&m_moRender, &en_pcCharacter, strName, FALSE);
  ParseGender(strName);
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->SetWeapon();
  m_ulPlayerFlags |= PLF_RESYNCWEAPON;

  // The flash is created at the player's current placement, so it has to follow the final move.
  SpawnTeleport();
  SwitchToModel();
  m_tmLastSpawn = tmNow;
  en_tmLastBreathed = tmNow + 0.1f;
}

void CPlayer::SpawnTeleport() {
  if (GetSP()->sp_bSoloGame) return;
  // A solo game returned above, so the flash appears only with other kinds of play; if the effect
  // cannot be created, the spawn goes on without it.
  if (CEntity *penEffect = CreateEntity(GetPlacement(), CLASS_BASIC_EFFECT))
    penEffect->Initialize(TeleportFlashFor(*this));
}

// --- level change ---

// The level was visited: "1" in a file named like the world with ".vis", inside the data folder only.
void CPlayer::MarkWorldVisited() {
  const CTFileName fnmVisited = GetWorld()->wo_fnmFileName.ChangeExt(".vis");
  try {
    // Called for its exception alone: a path that is refused ends in a warning here, before
    // anything is written.
    _pFileSystem->FullPath_t(fnmVisited);
  } catch (const CTString &strError) {
    WarningMessage(Translate("ETRSLevel not marked as visited: %s"), strError.c_str());
    return;
  }
  SaveStringVar(fnmVisited, "1");
}

// Answers a level change for a living player. The music holder and the link group come first
// because TeleportPlayer reads them, and UpdateLevelStats needs the new holder as well.
// PLF_LEVELCHANGE is cleared only at the end, since TeleportPlayer tests it to pass over the
// respawn marker.
BOOL CPlayer::WorldChange(const CEntityEvent &) {
  if (GetSP()->sp_bSoloGame) MarkWorldVisited();
  FindMusicHolder();
  m_strLinkGroup = _wcrWorldChange.wcr_strGroup;
  TeleportPlayer(_wcrWorldChange.wcr_iLinkType);
  SetupLightSource();
  if (CPlayerWeapons *penWeapons = GetPlayerWeapons()) {
    // The zoom starts again from its widest view, so a scope in use on the old level does not
    // carry over.
    penWeapons->m_fSniperFOV = penWeapons->m_fSniperMaxFOV;
    penWeapons->m_fSniperLastFOV = penWeapons->m_fSniperMaxFOV;
    penWeapons->m_bSniping = FALSE;
  }
  m_ulPlayerFlags &= ~PLF_SNIPERZOOMED;
  PlaySound(m_soAction, SOUND_SILENCE, SOF_3D);
  UpdateLevelStats();
  m_ulPlayerFlags |= PLF_INITIALISED;
  m_ulPlayerFlags &= ~PLF_LEVELCHANGE;
  Return(StateWorldChange, EVoid());
  return TRUE;
}

BOOL CPlayer::WorldChangeDead(const CEntityEvent &) {
  // The place of death belongs to the old world, so a rebirth in the new one must not use it.
  m_ulPlayerFlags &= ~PLF_RESPAWNWHEREDIED;
  FindMusicHolder();
  Jump(StateWorldChangeDead, StateWorldChangeDead_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayer::H0x01910008_WorldChangeDead_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The rebirth runs as a called state. Its EReturn comes back to this handler, which then moves
    // on to the closing step; other events are left unhandled here.
    Call(StateWorldChangeDead_01, StateRebirth, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateWorldChangeDead_01, StateWorldChangeDead_02, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

// Finishes what WorldChange does for a living player, once the rebirth is over. PLF_LEVELCHANGE
// has not been cleared by these states until now.
BOOL CPlayer::H0x01910009_WorldChangeDead_02(const CEntityEvent &) {
  SetupLightSource();
  UpdateLevelStats();
  m_ulPlayerFlags |= PLF_INITIALISED;
  m_ulPlayerFlags &= ~PLF_LEVELCHANGE;
  Return(StateWorldChangeDead_02, EVoid());
  return TRUE;
}

// --- the end of the game ---

BOOL CPlayer::TheEnd(const CEntityEvent &) {
  const CSessionProperties &sp = *GetSP();
  // Playing back a recording leaves this setting alone.
  if (!_pNetwork->IsPlayingDemo() && sp.sp_bSoloGame) _pShell->Execute("gam_iRecordHighScore=0;");
  if (sp.sp_iSkill == 3) _pShell->Execute("tarro_bZedovaActivated=1;");
  if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(EReleaseWeapon());
  SetFlags(GetFlags() & ~ENF_ALIVE);
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
  StartModelAnim(1, 0);
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator())
    penAnimator->BodyAnimationTemplate(52, 1, 13, 23, 6);
  en_plViewpoint.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_bGameFinished = TRUE;
  SetGameEnd();
  SetTimerAt(-1.0f);
  Jump(StateTheEnd, StateTheEnd_01, FALSE, EBegin());
  return TRUE;
}

// The three events answered with FALSE are left to handling outside this state, so scores, kills
// and messages can still arrive. Everything else is reported as handled and so has no effect,
// which keeps the player here.
BOOL CPlayer::H0x0191000e_TheEnd_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EReceiveScore:
  case EVENTCODE_EKilledEnemy:
  case EVENTCODE_ECenterMessage:
    return FALSE;
  default:
    return TRUE;
  }
}
