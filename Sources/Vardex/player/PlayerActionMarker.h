#pragma once
// A step of a cut sequence: designers chain these markers through their target, each naming one thing the
// player does. A trigger caused by a player starts the chain for that player; the player reads the markers as
// it goes, so the marker itself stays passive.
#include "common/Marker.h"

// What the player does at an action marker.
enum PlayerAutoAction : INDEX {
  PAA_RUN = 1,
  PAA_WAIT = 2,
  PAA_USEITEM = 3,
  PAA_STOREWEAPON = 4,
  PAA_DRAWWEAPON = 5,
  PAA_LOOKAROUND = 6,
  PAA_RUNANDSTOP = 7,
  PAA_RECORDSTATS = 8,
  PAA_ENDOFGAME = 9,
  PAA_SHOWSTATS = 10,
  PAA_APPEARING = 11,
  PAA_WAITFOREVER = 12,
  PAA_TELEPORT = 13,
  PAA_PICKITEM = 14,
  PAA_FALLDOWN = 15,
  PAA_FALLTOABYSS = 16,
  PAA_RELEASEPLAYER = 17,
  PAA_STARTCOMPUTER = 18,
  PAA_TRAVELINGINBEAM = 19,
  PAA_LOGOFIREMINIGUN = 20,
  PAA_STARTCREDITS = 21,
  PAA_STARTINTROSCROLL = 22,
  PAA_STOPSCROLLER = 23,
  PAA_NOGRAVITY = 24,
  PAA_TURNONGRAVITY = 25,
  PAA_LOGO_FIRE_MINIGUN = 26,
  PAA_LOGO_DRAW_WEAPON = 27,
  PAA_STOPANDWAIT = 28,
};
VX_DECLARE_ENUM(PlayerAutoAction);

// Action marker states, in table order.
// clang-format off
#define CPlayerActionMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CPlayerActionMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x19701,
    TEXTURE_MARKER = 0x19702,
  };

  PlayerAutoAction m_eAction{};
  // Seconds of the timed actions; never below 0.05 once the marker runs.
  TIME m_tmWait{};
  CEntityPointer m_penDoorForItem;
  CEntityPointer m_penTrigger;
  // Factor on the player's forward speed for the runs.
  FLOAT m_fSpeed{};
  CEntityPointer m_penItemToPick;

  CPlayerActionMarker();
  ~CPlayerActionMarker() override;
  void SetDefaultProperties() override;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  // "name (action)->target", or "name (action)-><none>".
  const CTString &GetDescription() const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;

  VX_STATE_MEMBERS(CPlayerActionMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CPlayerActionMarker);
