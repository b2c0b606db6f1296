#pragma once
// Test support: the host's own world-file sections, read as the host reads them, so that a world runs in a
// test (or is saved for a fuzz seed) as the host runs it: "session" fills the session record, "events" gives
// players items, hurts them and triggers entities at their times. Shots and standing effects are the host's
// drawing aids and are left out. The events are sent by time alone, so the same list serves a loaded world.
#include "common/Global.h"
#include "items/ArmorItem.h"
#include "items/HealthItem.h"
#include "items/ItemEvents.h"

#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cstdlib>
#include <vector>

namespace HostSections {

struct CTestEvent {
  CTString te_strKind;
  CTString te_strEntity;
  INDEX te_iSlot = 0;
  FLOAT te_tmAt = 0.0f;
  FLOAT te_fValue = 0.0f;
  INDEX te_iExtra = 0;
};

inline std::vector<CTestEvent> &Events() {
  static std::vector<CTestEvent> ate;
  return ate;
}

inline FLOAT Number(const CWorldFileToken &tok) {
  return (FLOAT)std::strtod(tok.wft_strText.c_str(), nullptr);
}

inline void ReadSession(CWorld &, const CWorldFileBlock &wfb) {
  struct Field {
    const char *strName;
    SLONG slOffset;
    bool bFloat;
  };
  static const Field afFields[] = {{"sp_bSoloGame", 16, false}, {"sp_fDamageToPlayers", 100, true}};
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    for (const Field &f : afFields) {
      if (wfl.wfl_atokTokens[0].wft_strText != f.strName) continue;
      const FLOAT fValue = Number(wfl.wfl_atokTokens[1]);
      if (f.bFloat)
        _pNetwork->SetSessionPropertyFLOAT(f.slOffset, fValue);
      else
        _pNetwork->SetSessionPropertyLONG(f.slOffset, (SLONG)fValue);
    }
  }
}

inline void ReadEvents(CWorld &, const CWorldFileBlock &wfb) {
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
    CTestEvent te;
    te.te_strKind = atok[0].wft_strText;
    size_t i = 1;
    if (atok[1].wft_eKind == CWorldFileToken::WFT_REFERENCE) te.te_strEntity = atok[i++].wft_strText;
    te.te_iSlot = (INDEX)Number(atok[i++]);
    te.te_tmAt = Number(atok[i++]);
    if (i < atok.size() && atok[i].wft_eKind == CWorldFileToken::WFT_NUMBER) te.te_fValue = Number(atok[i++]);
    if (i < atok.size())
      te.te_iExtra = atok[i].wft_eKind == CWorldFileToken::WFT_NUMBER ? (INDEX)Number(atok[i]) : 1;
    Events().push_back(te);
  }
}

// Sends the events due at this tick, as the host does before each tick.
inline void SendEvents(CWorld &wo) {
  const TIME tmNow = wo.CurrentTime() + 0.001f;
  for (const CTestEvent &te : Events()) {
    if (te.te_tmAt > tmNow || te.te_tmAt <= tmNow - CTimer::TickQuantum) continue;
    CPlayerEntity *penPlayer = wo.GetPlayerEntity(te.te_iSlot);
    if (penPlayer == nullptr) continue;
    CEntity *pen = te.te_strEntity.IsEmpty() ? nullptr : wo.GetEntityWithName(te.te_strEntity);
    if (te.te_strKind == "health") {
      EHealth e;
      e.fHealth = te.te_fValue;
      e.bOverTopHealth = te.te_iExtra != 0;
      penPlayer->ReceiveItem(e);
    } else if (te.te_strKind == "armor") {
      EArmor e;
      e.fArmor = te.te_fValue;
      e.bOverTopArmor = te.te_iExtra != 0;
      penPlayer->ReceiveItem(e);
    } else if (te.te_strKind == "weapon") {
      EWeaponItem e;
      e.iWeapon = (INDEX)te.te_fValue;
      e.iAmmo = -1;
      penPlayer->ReceiveItem(e);
    } else if (te.te_strKind == "trigger" && pen != nullptr) {
      ETrigger e;
      e.penCauser = penPlayer;
      pen->SendEvent(e);
    } else if (te.te_strKind == "damage" && pen != nullptr) {
      const FLOAT3D vAt = penPlayer->GetPlacement().pl_PositionVector;
      FLOAT3D vDirection = vAt - pen->GetPlacement().pl_PositionVector;
      vDirection.SafeNormalize();
      pen->InflictDirectDamage(penPlayer, pen, (DamageType)te.te_iExtra, te.te_fValue, vAt, vDirection);
    }
  }
  wo.HandleSentEvents();
}

// The host's sections, read while a test runs.
class CHostSections {
public:
  CHostSections() {
    RegisterWorldFileSection("session", ReadSession);
    RegisterWorldFileSection("events", ReadEvents);
    for (const char *strSection : {"particles", "shots"})
      RegisterWorldFileSection(strSection, [](CWorld &, const CWorldFileBlock &) {});
  }
  ~CHostSections() {
    for (const char *strSection : {"session", "events", "particles", "shots"})
      UnregisterWorldFileSection(strSection);
    Events().clear();
  }
};

} // namespace HostSections
