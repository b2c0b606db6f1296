#pragma once
// Test support: the host's own world-file sections, read as the host reads them, so that a world runs in a
// test (or is saved for a fuzz seed) as the host runs it: "session" fills the session record, "shots" fires
// bullets and throws debris, each at its time. Standing effects are the host's drawing aids and are left
// out. Shots are kept by time and entity name alone, so the same list serves a loaded world.
#include "common/Global.h"
#include "common/Marker.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Bullet.h"
#include "projectiles/Debris.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cstdlib>
#include <vector>

namespace HostSections {

inline FLOAT Number(const CWorldFileToken &tok) {
  return (FLOAT)std::strtod(tok.wft_strText.c_str(), nullptr);
}

inline void ReadSession(CWorld &, const CWorldFileBlock &wfb) {
  struct Field {
    const char *strName;
    SLONG slOffset;
    bool bFloat;
  };
  static const Field afFields[] = {{"sp_bSoloGame", 16, false},
                                   {"sp_bAmmoItemsRemain", 64, false},
                                   {"sp_bHealthArmourItemsRemain", 68, false},
                                   {"sp_bHealthItems", 76, false},
                                   {"sp_bArmourItems", 80, false},
                                   {"sp_bUnlimitedAmmo", 84, false},
                                   {"sp_fDamageToPlayers", 100, true},
                                   {"sp_fAmmoFactor", 104, true}};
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

// A shot: a bullet from one entity toward another with its damage, or a burst of debris pieces.
struct CTestShot {
  bool ts_bBullet = true;
  CTString ts_strFrom;
  CTString ts_strTo;
  FLOAT ts_tmAt = 0.0f;
  FLOAT ts_fValue = 0.0f;
};

inline std::vector<CTestShot> &Shots() {
  static std::vector<CTestShot> ats;
  return ats;
}

inline void ReadShots(CWorld &, const CWorldFileBlock &wfb) {
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
    CTestShot ts;
    ts.ts_bBullet = atok[0].wft_strText == "bullet";
    size_t i = 1;
    ts.ts_strFrom = atok[i++].wft_strText;
    if (ts.ts_bBullet) ts.ts_strTo = atok[i++].wft_strText;
    ts.ts_tmAt = Number(atok[i++]);
    ts.ts_fValue = Number(atok[i]);
    Shots().push_back(ts);
  }
}

// Due at this tick: the host fires at the first tick whose time reaches the shot's.
inline bool DueNow(const CWorld &wo, FLOAT tmAt) {
  const TIME tmNow = wo.CurrentTime() + 0.001f;
  return tmAt <= tmNow && tmAt > tmNow - CTimer::TickQuantum;
}

// Fires the shots due at this tick as the host does: a bullet without owner, traced and destroyed at once; a
// burst of stone pieces of the marker's model, trailing smoke.
inline void FireShots(CWorld &wo) {
  for (const CTestShot &ts : Shots()) {
    if (!DueNow(wo, ts.ts_tmAt)) continue;
    CEntity *penFrom = wo.GetEntityWithName(ts.ts_strFrom);
    if (penFrom == nullptr) continue;
    if (!ts.ts_bBullet) {
      Debris_Begin(EIBT_ROCK, DebrisSmokeTrail, BET_EXPLOSIONSTAIN, 1.0f, FLOAT3D(0, 4, 0), FLOAT3D(0, 0, 0),
                   1.5f, 2.0f, 0x807060FFUL);
      for (INDEX i = 0; i < (INDEX)ts.ts_fValue; i++) {
        Debris_Spawn(penFrom, penFrom, CMarker::MODEL_AXIS, CMarker::TEXTURE_VECTOR, 0, 0, 0, 0, 0.3f,
                     FLOAT3D(0.5f, 0.5f, 0.5f));
      }
      continue;
    }
    CEntity *penTo = wo.GetEntityWithName(ts.ts_strTo);
    if (penTo == nullptr) continue;
    const FLOAT3D vFrom = penFrom->GetPlacement().pl_PositionVector;
    const FLOAT3D vTo = penTo->GetPlacement().pl_PositionVector;
    CPlacement3D plMuzzle(vFrom, ANGLE3D());
    DirectionVectorToAnglesNoSnap(vTo - vFrom, plMuzzle.pl_OrientationAngle);
    auto *penBullet = static_cast<CBullet *>(wo.CreateEntity_t(plMuzzle, &CBullet_DLLClass));
    penBullet->Initialize();
    penBullet->SetDamage(ts.ts_fValue);
    penBullet->CalcTarget((vTo - vFrom).Length() + 5.0f);
    penBullet->LaunchBullet(TRUE, FALSE, TRUE);
    penBullet->DestroyBullet();
  }
  wo.HandleSentEvents();
}

// The host's sections, read while a test runs.
class CHostSections {
public:
  CHostSections() {
    RegisterWorldFileSection("session", ReadSession);
    RegisterWorldFileSection("shots", ReadShots);
    RegisterWorldFileSection("particles", [](CWorld &, const CWorldFileBlock &) {});
  }
  ~CHostSections() {
    for (const char *strSection : {"session", "particles", "shots"})
      UnregisterWorldFileSection(strSection);
    Shots().clear();
  }
};

// What the host does before each tick.
inline void BeforeTick(CWorld &wo) {
  FireShots(wo);
}

} // namespace HostSections
