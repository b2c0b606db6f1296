#pragma once
// Test support: the host's own world-file section, read as the host reads it, so that a world runs in a
// test (or is saved for a fuzz seed) as the host runs it: "session" fills the session record.
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cstdlib>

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

// The host's section, read while a test runs.
class CHostSections {
public:
  CHostSections() { RegisterWorldFileSection("session", ReadSession); }
  ~CHostSections() { UnregisterWorldFileSection("session"); }
};

} // namespace HostSections
