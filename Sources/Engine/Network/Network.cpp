/*
 * Keeps the state of one session: a block of 32-bit properties, the slots that are played
 * remotely, queued level changes and the clocks. Game time adds the time of finished levels to the
 * time spent in the current world, real time is derived from game time through a factor, and
 * calendar time from real time. WorldCreated and WorldEnded attach and detach the world that the
 * clocks and entity lookups read; without one, lookups find nothing and game time stands still.
 */
#include <Engine/Base/Console.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cstring>

static CNetworkLibrary _netDefault;
CNetworkLibrary *_pNetwork = &_netDefault;

// Below this the real time of a tick would grow without bound.
static constexpr FLOAT MinRealTimeFactor = 0.001f;

INDEX CSessionState::GetPlayersCount() const {
  const CWorld *pwo = _pNetwork->ga_pwoWorld;
  if (pwo == nullptr) return 0;
  return (INDEX)std::count_if(pwo->wo_apenPlayers.begin(), pwo->wo_apenPlayers.end(),
                              [](const CPlayerEntity *pen) { return pen != nullptr; });
}

CNetworkLibrary::CNetworkLibrary() {
  ResetSession();
}

void CNetworkLibrary::ResetSession() {
  std::memset(ga_aubProperties, 0, sizeof(ga_aubProperties));
  ga_abRemoteSlots.clear();
  ga_alcLevelChanges.clear();
  ga_iPlaybackVersion = CurrentPlaybackVersion;
  ga_bPredicting = FALSE;
  ga_bDemoPlay = FALSE;
  ga_bGameFinished = FALSE;
  ga_tmEarlierLevels = 0.0f;
  // With a world still attached its start time is kept, so game time after the reset counts from
  // that world's start.
  if (ga_pwoWorld == nullptr) ga_tmWorldStart = 0.0f;
  ga_fRealTimeFactor = 1.0f;
  ga_tmRealAtFactor = 0.0f;
  ga_tmGameAtFactor = 0.0f;
  ga_slCalendarStart = 0;
  _pTimer->tm_fRealTimeFactor = 1.0f;
}

void CNetworkLibrary::CheckPropertyOffset_t(SLONG slOffset) const {
  // An offset must be a multiple of 4 with four bytes left in the block: 8 can pass, 6 cannot, and
  // the last valid one is SessionPropertiesSize - 4.
  if (slOffset < 0 || slOffset % 4 != 0 || slOffset + 4 > SessionPropertiesSize) {
    ThrowF_t("Session property offset %d is not a 32-bit field of the %d-byte block", (int)slOffset,
             (int)SessionPropertiesSize);
  }
}

SLONG CNetworkLibrary::GetSessionPropertyLONG(SLONG slOffset) const {
  CheckPropertyOffset_t(slOffset);
  SLONG sl;
  // Copying bytes avoids reading the byte array through a pointer of another type. The LONG and
  // FLOAT accessors share this block, so a field must be read with the type it was written with.
  std::memcpy(&sl, ga_aubProperties + slOffset, sizeof(sl));
  return sl;
}

void CNetworkLibrary::SetSessionPropertyLONG(SLONG slOffset, SLONG slValue) {
  CheckPropertyOffset_t(slOffset);
  std::memcpy(ga_aubProperties + slOffset, &slValue, sizeof(slValue));
}

FLOAT CNetworkLibrary::GetSessionPropertyFLOAT(SLONG slOffset) const {
  CheckPropertyOffset_t(slOffset);
  FLOAT f;
  std::memcpy(&f, ga_aubProperties + slOffset, sizeof(f));
  return f;
}

void CNetworkLibrary::SetSessionPropertyFLOAT(SLONG slOffset, FLOAT fValue) {
  CheckPropertyOffset_t(slOffset);
  std::memcpy(ga_aubProperties + slOffset, &fValue, sizeof(fValue));
}

BOOL CNetworkLibrary::IsPlayerLocal(CEntity *pen) const {
  if (pen == nullptr) return FALSE;
  // A predictor counts as the player it predicts. That player must also be the one its world holds
  // in the slot, otherwise it is not local.
  CEntity *penHead = pen->GetPredictionHead();
  CPlayerEntity *penPlayer = dynamic_cast<CPlayerEntity *>(penHead);
  if (penPlayer == nullptr || penPlayer->GetWorld() == nullptr) return FALSE;
  const INDEX iSlot = penPlayer->en_iPlayerSlot;
  if (penPlayer->GetWorld()->GetPlayerEntity(iSlot) != penPlayer) return FALSE;
  return IsSlotLocal(iSlot);
}

void CNetworkLibrary::SetSlotLocal(INDEX iSlot, BOOL bLocal) {
  if (iSlot < 0) return;
  // Flags are stored as "remote", so the slots added by growing, and those past the end, count as
  // local. Marking slot 3 remote in an empty list makes four entries, with 0 to 2 still local.
  if ((size_t)iSlot >= ga_abRemoteSlots.size()) ga_abRemoteSlots.resize((size_t)iSlot + 1, false);
  ga_abRemoteSlots[(size_t)iSlot] = !bLocal;
}

BOOL CNetworkLibrary::IsSlotLocal(INDEX iSlot) const {
  if (iSlot < 0) return FALSE;
  return (size_t)iSlot >= ga_abRemoteSlots.size() || !ga_abRemoteSlots[(size_t)iSlot];
}

CEntity *CNetworkLibrary::GetEntityWithName(const CTString &strName, INDEX iEntityWithThatName) const {
  return ga_pwoWorld != nullptr ? ga_pwoWorld->GetEntityWithName(strName, iEntityWithThatName) : nullptr;
}

INDEX CNetworkLibrary::GetNumberOfEntitiesWithName(const CTString &strName) const {
  return ga_pwoWorld != nullptr ? ga_pwoWorld->GetNumberOfEntitiesWithName(strName) : 0;
}

TIME CNetworkLibrary::GetGameTime() const {
  return ga_tmEarlierLevels + (ga_pwoWorld != nullptr ? ga_pwoWorld->CurrentTime() - ga_tmWorldStart : 0.0f);
}

void CNetworkLibrary::SetRealTimeFactor(FLOAT fFactor) {
  // Real time so far is settled at the old factor before the new one applies.
  ga_tmRealAtFactor = GetRealTime();
  // This must come after the line above, since GetRealTime still needs the old game time mark and
  // the old factor.
  ga_tmGameAtFactor = GetGameTime();
  ga_fRealTimeFactor = std::max(fFactor, MinRealTimeFactor);
  _pTimer->tm_fRealTimeFactor = ga_fRealTimeFactor;
}

void CNetworkLibrary::SetSessionClock(const CSessionClock &sc) {
  ga_fRealTimeFactor = std::max(sc.sc_fRealTimeFactor, MinRealTimeFactor);
  ga_tmRealAtFactor = sc.sc_tmRealAtFactor;
  ga_tmGameAtFactor = sc.sc_tmGameAtFactor;
  _pTimer->tm_fRealTimeFactor = ga_fRealTimeFactor;
}

TIME CNetworkLibrary::GetRealTime() const {
  // The factor is game seconds per real second. If it became 2 when both clocks stood at 10, then
  // at game time 20 the real time is 10 + 10 / 2 = 15.
  return ga_tmRealAtFactor + (GetGameTime() - ga_tmGameAtFactor) / ga_fRealTimeFactor;
}

SLONG CNetworkLibrary::GetCalendarTime() const {
  return ga_slCalendarStart + (SLONG)GetRealTime();
}

void CNetworkLibrary::ChangeLevel(const CTFileName &fnmWorld, BOOL bStoreWorld, INDEX iUserData) {
  CLevelChange lc;
  lc.lc_fnmWorld = fnmWorld;
  lc.lc_bStoreWorld = bStoreWorld;
  lc.lc_iUserData = iUserData;
  lc.lc_tmGameTime = GetGameTime();
  // The change is only queued here, with the game time at which it was asked for.
  ga_alcLevelChanges.push_back(lc);
}

void CNetworkLibrary::WorldCreated(CWorld *pwo) {
  // The first world stays attached until its own WorldEnded; worlds created meanwhile are ignored.
  if (ga_pwoWorld != nullptr) return;
  ga_pwoWorld = pwo;
  ga_tmWorldStart = pwo->CurrentTime();
}

void CNetworkLibrary::WorldEnded(CWorld *pwo) {
  if (ga_pwoWorld != pwo) return;
  // The game clock goes on in the next level's world.
  ga_tmEarlierLevels += pwo->CurrentTime() - ga_tmWorldStart;
  // From here GetGameTime returns the sum alone, so the clock does not jump: 100 seconds earlier
  // plus a world that ran from 5 to 65 gives 160 before and after.
  ga_pwoWorld = nullptr;
}
