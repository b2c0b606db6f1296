#pragma once
#include <Engine/Base/CTFileName.h>

#include <vector>

class CEntity;
class CWorld;

// The session's state as the library asks about it.
class ENGINE_API CSessionState {
public:
  // Occupied player slots of the session's world.
  INDEX GetPlayersCount() const;
};

// A level change the library asked for; the host carries it out.
struct ENGINE_API CLevelChange {
  CTFileName lc_fnmWorld;
  BOOL lc_bStoreWorld = FALSE;
  INDEX lc_iUserData = 0;
  // The game time of the request.
  TIME lc_tmGameTime = 0.0f;
};

// The network side of the engine for a game on one machine: the session properties block, which player slots
// play here, prediction passes, game time and the real-time factor, level-change requests.
class ENGINE_API CNetworkLibrary {
public:
  // The session properties block's size: the game's record is read from it by byte offset.
  static constexpr SLONG SessionPropertiesSize = 512;
  // The playback version when no recording plays: newer than every older recording's.
  static constexpr INDEX CurrentPlaybackVersion = 8;

  // The library reads ga_iPlaybackVersion by its byte offset (52); the words before it are kept free for
  // that.
  ULONG ga_aulUnused[13] = {};
  // Version of the recording being played back; the library keeps older recordings' behaviour by it.
  INDEX ga_iPlaybackVersion = CurrentPlaybackVersion;

  CSessionState ga_sesSessionState;
  // The session's world: the first world made while there is none, until it goes.
  CWorld *ga_pwoWorld = nullptr;
  // True while a prediction pass runs; only predictors may change then.
  BOOL ga_bPredicting = FALSE;
  BOOL ga_bDemoPlay = FALSE;
  BOOL ga_bGameFinished = FALSE;
  std::vector<CLevelChange> ga_alcLevelChanges;

  CNetworkLibrary();

  // Clears the session: properties, remote slots, requests, game time and the real-time factor.
  void ResetSession();

  // --- session properties: a writable block the game fills and the library reads by offset ---
  void *GetSessionProperties() { return ga_aubProperties; }
  const void *GetSessionProperties() const { return ga_aubProperties; }
  // 32-bit fields by byte offset; an offset that is not a multiple of 4 or lies outside the block throws.
  SLONG GetSessionPropertyLONG(SLONG slOffset) const;
  void SetSessionPropertyLONG(SLONG slOffset, SLONG slValue);
  FLOAT GetSessionPropertyFLOAT(SLONG slOffset) const;
  void SetSessionPropertyFLOAT(SLONG slOffset, FLOAT fValue);

  // --- players ---
  // A player entity in one of its world's slots whose slot plays on this machine; a predictor answers
  // for the entity it predicts. Every slot is local until marked remote.
  BOOL IsPlayerLocal(CEntity *pen) const;
  void SetSlotLocal(INDEX iSlot, BOOL bLocal);
  BOOL IsSlotLocal(INDEX iSlot) const;
  BOOL IsPlayingDemo() const { return ga_bDemoPlay; }

  // --- named entities of the session's world ---
  CEntity *GetEntityWithName(const CTString &strName, INDEX iEntityWithThatName = 0) const;
  INDEX GetNumberOfEntitiesWithName(const CTString &strName) const;

  // --- prediction ---
  // Makes a predictor of the entity (a copy of its properties, states and motion, linked both ways and told
  // its pair); a predictor predicts the end of the chain, so asking again gives a chain one longer.
  CEntity *CreatePredictor(CEntity *pen);
  // Predictors for every entity of the session's world marked for prediction; the marks are cleared.
  void CreatePredictors();
  void DeletePredictors();

  // --- time ---
  // Time played in this session: earlier levels' worlds and the current world's time.
  TIME GetGameTime() const;
  // Game time passes at the factor times real time; the factor is kept above 0.001.
  FLOAT GetRealTimeFactor() const { return ga_fRealTimeFactor; }
  void SetRealTimeFactor(FLOAT fFactor);
  // Real seconds the session has taken so far, with each stretch of game time divided by its factor.
  TIME GetRealTime() const;
  // The real-time clock as a saved game keeps it: the factor and the real and game times at its last change.
  struct CSessionClock {
    FLOAT sc_fRealTimeFactor = 1.0f;
    TIME sc_tmRealAtFactor = 0.0f;
    TIME sc_tmGameAtFactor = 0.0f;
  };
  CSessionClock GetSessionClock() const { return {ga_fRealTimeFactor, ga_tmRealAtFactor, ga_tmGameAtFactor}; }
  void SetSessionClock(const CSessionClock &sc);
  // The calendar (seconds since 1970) as the session sees it: the time the session started, which the host
  // sets from its clock and which stays 0 otherwise (tests set their own), plus the session's real seconds.
  // The simulation reads no clock of its own, so a world's run repeats.
  void SetCalendarStart(SLONG slSeconds) { ga_slCalendarStart = slSeconds; }
  SLONG GetCalendarTime() const;

  // --- server listing (Network/ServerListing.cpp) ---
  // The players' part of the line a game server reports: each player of the session's world, in slot order,
  // appends its own fields.
  CTString GetGameServerPlayersInfo() const;

  // --- game flow ---
  // Recorded for the host, which changes the world.
  void ChangeLevel(const CTFileName &fnmWorld, BOOL bStoreWorld, INDEX iUserData);
  void SetGameFinished() { ga_bGameFinished = TRUE; }
  BOOL IsGameFinished() const { return ga_bGameFinished; }

  // The world calls these as it is made and ends; a level change hands the session from one world to the
  // next with them.
  void WorldCreated(CWorld *pwo);
  void WorldEnded(CWorld *pwo);

private:
  alignas(8) UBYTE ga_aubProperties[SessionPropertiesSize] = {};
  // Slot i plays here unless ga_abRemoteSlots[i] says otherwise.
  std::vector<bool> ga_abRemoteSlots;
  TIME ga_tmEarlierLevels = 0.0f;
  // The session world's time when it became the session's: a world a level change made goes on with the
  // clock of the one before, and only the time it runs itself counts.
  TIME ga_tmWorldStart = 0.0f;
  FLOAT ga_fRealTimeFactor = 1.0f;
  // The real and game time at the last change of the factor.
  TIME ga_tmRealAtFactor = 0.0f;
  TIME ga_tmGameAtFactor = 0.0f;
  SLONG ga_slCalendarStart = 0;
  void CheckPropertyOffset_t(SLONG slOffset) const;
};

ENGINE_API extern CNetworkLibrary *_pNetwork;
