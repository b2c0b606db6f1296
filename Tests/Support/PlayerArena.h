#pragma once
// Small arena worlds for the player's actions: a floor, what a test adds, and the real player joined in
// slot 0, driven tick by tick with packets the test composes.
#include "Support/TestLibrary.h"
#include "common/SessionProperties.h"
#include "player/Player.h"
#include "player/PlayerControls.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Shell.h>
#include <Engine/Network/Clients.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <string>

// The library's player joined in the slot as a client joins, run past its start-up (which stands it at the
// world's origin when no marker says where) and moved to the position; none when it cannot join.
inline CPlayer *JoinPlayerAt(CWorld &wo, INDEX iSlot, const FLOAT3D &vPos) {
  CClientJoin cj;
  cj.cj_pcCharacter = CPlayerCharacter(("Player " + std::to_string(iSlot)).c_str(), "");
  cj.cj_iSlot = iSlot;
  cj.cj_fnmBodyModel = CTFileName("Models\\Editor\\Axis.mdl");
  CPlayer *pen = dynamic_cast<CPlayer *>(ConnectPlayer_t(wo, cj));
  if (pen == nullptr) return nullptr;
  wo.RunUntil(wo.CurrentTime() + 0.25f);
  pen->SetPlacement(CPlacement3D(vPos, ANGLE3D(0, 0, 0)));
  return pen;
}

// Byte offsets of session fields the tests set.
constexpr SLONG SessionKindOffset = 0;
constexpr SLONG SessionCoopOffset = 12;
constexpr SLONG SessionSoloOffset = 16;
constexpr SLONG SessionSkillOffset = 28;
constexpr SLONG SessionCreditsOffset = 124;
constexpr SLONG SessionCreditsRemainingOffset = 128;

class PlayerArenaTest : public LibraryTest {
protected:
  CWorld wo;
  CPlayer *pen = nullptr;
  // What the game's composer accumulates: the packets carry the angles turned so far.
  ANGLE3D m_aTurned = ANGLE3D(0.0f, 0.0f, 0.0f);
  ANGLE3D m_aLooked = ANGLE3D(0.0f, 0.0f, 0.0f);

  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
    _pSound->ClearRecords();
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
  }

  // The arena: a 40 m floor at y = 0 with the given surface, a start marker at the position, the extra
  // world-file text, and the player joined there and in its main loop.
  void Arena(const FLOAT3D &vStart, const std::string &strExtra = "", INDEX iFloorSurface = 0) {
    const std::string strPlayer = "player \"Tester\"\n  slot 0\n  position " + std::to_string(vStart(1)) +
                                  " " + std::to_string(vStart(2)) + " " + std::to_string(vStart(3)) +
                                  "\n  model \"GravixTarro\"\n"
                                  "  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n";
    // The player starts at a marker there, as every player is placed; a cooperative game stands the first
    // player 3 m to the left of and in front of its marker.
    const CSessionProperties &sp = *GetSP();
    const FLOAT fGrid = sp.sp_bCoopGame && !sp.sp_bSoloGame ? 3.0f : 0.0f;
    const std::string strMarker = "entity \"Player Marker\"\n  position " +
                                  std::to_string(vStart(1) + fGrid) + " " + std::to_string(vStart(2)) + " " +
                                  std::to_string(vStart(3) + fGrid) + "\n  start\nend\n";
    const std::string strWorld = "brush\n  surface " + std::to_string(iFloorSurface) +
                                 "\n  box -20 -3 -20 20 0 20\nend\n" + strMarker + strExtra + strPlayer;
    LoadWorldText_t(wo, CTString(strWorld.c_str()), "arena.world");
    // The test drives the slot itself, not the section's (empty) script.
    wo.wo_apisInputScripts.clear();
    pen = static_cast<CPlayer *>(wo.GetPlayerEntity(0));
    ASSERT_NE(pen, nullptr);
    // Past the start-up, and past the half second after which a player fresh in the world may jump.
    Idle(0.6f);
    ASSERT_TRUE(pen->m_ulPlayerFlags & PLF_INITIALISED);
    // The colt in hand: the knife would speed the player up.
    ASSERT_NE(pen->GetPlayerWeapons(), nullptr);
    pen->GetPlayerWeapons()->m_iCurrentWeapon = WEAPON_COLT;
  }
  // One tick with a packet: translation, turning and view turning in degrees per second, buttons.
  void Tick(const FLOAT3D &vMove = FLOAT3D(0, 0, 0), ULONG ulButtons = 0,
            const ANGLE3D &aTurn = ANGLE3D(0, 0, 0), const ANGLE3D &aLook = ANGLE3D(0, 0, 0)) {
    m_aTurned += aTurn * CTimer::TickQuantum;
    m_aLooked += aLook * CTimer::TickQuantum;
    CPlayerAction pa;
    pa.pa_vTranslation = vMove;
    pa.pa_aRotation = m_aTurned;
    pa.pa_aViewRotation = m_aLooked;
    pa.pa_ulButtons = ulButtons;
    wo.SetPlayerAction(0, pa);
    wo.Tick();
  }
  void Ticks(INDEX ct, const FLOAT3D &vMove = FLOAT3D(0, 0, 0), ULONG ulButtons = 0) {
    for (INDEX i = 0; i < ct; i++)
      Tick(vMove, ulButtons);
  }
  void Idle(TIME tm) { Ticks((INDEX)(tm / CTimer::TickQuantum + 0.5f)); }
  FLOAT3D Pos() const { return pen->GetPlacement().pl_PositionVector; }
  // Another player of the arena, put where the test wants it once it has taken its start.
  void Place(INDEX iSlot, const FLOAT3D &vAt, ANGLE aHeading = 0.0f) {
    CEntity *penPlayer = wo.GetPlayerEntity(iSlot);
    ASSERT_NE(penPlayer, nullptr);
    penPlayer->Teleport(CPlacement3D(vAt, ANGLE3D(aHeading, 0.0f, 0.0f)), FALSE);
  }
  static INDEX Plays(const char *strFile) { return (INDEX)_pSound->FindPlays(CTFileName(strFile)).size(); }
  static void SetSession(SLONG slOffset, SLONG slValue) {
    _pNetwork->SetSessionPropertyLONG(slOffset, slValue);
  }
};
