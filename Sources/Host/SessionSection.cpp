#include "SessionSection.h"

#include <Engine/Base/Console.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The game's session record, by the byte offsets the game and the library share, with the values the game
// offers for each field.
struct CSessionField {
  const char *sf_strName;
  SLONG sf_slOffset;
  bool sf_bFloat;
  double sf_dMin;
  double sf_dMax;
};
constexpr double _dMany = 1e6;
constexpr CSessionField _asfFields[] = {
    {"sp_bCoopGame", 12, false, 0, 1},
    {"sp_bSoloGame", 16, false, 0, 1},
    {"sp_bFragScoring", 20, false, 0, 1},
    // -1 tourist to 3 the hardest.
    {"sp_iSkill", 28, false, -1, 3},
    {"sp_bTeamDamage", 56, false, 0, 1},
    // Ammunition, health and armour items stay for each player to take once; health and armour items are
    // placed at all; ammunition never runs out.
    {"sp_bAmmoItemsRemain", 64, false, 0, 1},
    {"sp_bHealthArmourItemsRemain", 68, false, 0, 1},
    {"sp_bHealthItems", 76, false, 0, 1},
    {"sp_bArmourItems", 80, false, 0, 1},
    {"sp_bUnlimitedAmmo", 84, false, 0, 1},
    {"sp_bRespawnWhereDied", 88, false, 0, 1},
    {"sp_fDamageToPlayers", 100, true, 0, _dMany},
    // What an ammunition item's amount is multiplied by.
    {"sp_fAmmoFactor", 104, true, 0, _dMany},
    {"sp_iStartMana", 112, false, 0, _dMany},
    // -1 unlimited.
    {"sp_iCredits", 124, false, -1, _dMany},
    {"sp_iCreditsRemaining", 128, false, 0, _dMany},
    {"sp_tmSpawnShield", 132, true, 0, _dMany},
    // None, green, red, flowers.
    {"sp_iBloodKind", 136, false, 0, 3},
    {"sp_bBlowUps", 140, false, 0, 1},
};

double NumberOf(const CWorldFileToken &tok, const std::function<void(const char *)> &fail) {
  char *pchEnd = nullptr;
  const double d =
      tok.wft_eKind == CWorldFileToken::WFT_NUMBER ? std::strtod(tok.wft_strText.c_str(), &pchEnd) : 0;
  if (pchEnd == nullptr || *pchEnd != 0 || !std::isfinite(d)) fail("expected a number");
  if (std::fabs(d) > 1e6) fail("the number is too large");
  return d;
}

void ReadSession_t(CWorld &, const CWorldFileBlock &wfb) {
  struct CSetting {
    const CSessionField *s_psf;
    double s_dValue;
  };
  std::vector<CSetting> asSettings;
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
    auto fail = [&](const char *strWhat) {
      WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "%s", strWhat);
    };
    if (atok.size() != 2) fail("expected: field value");
    const CSessionField *psf =
        std::find_if(std::begin(_asfFields), std::end(_asfFields),
                     [&](const CSessionField &sf) { return atok[0].wft_strText == sf.sf_strName; });
    if (psf == std::end(_asfFields)) fail("not a session field the host knows");
    const double d = NumberOf(atok[1], fail);
    if (!psf->sf_bFloat && d != std::floor(d)) fail("the field takes a whole number");
    if (d < psf->sf_dMin || d > psf->sf_dMax) {
      WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "%s must lie between %g and %g, not %g",
                       psf->sf_strName, psf->sf_dMin, psf->sf_dMax, d);
    }
    asSettings.push_back({psf, d});
  }
  for (const CSetting &s : asSettings) {
    if (s.s_psf->sf_bFloat) {
      _pNetwork->SetSessionPropertyFLOAT(s.s_psf->sf_slOffset, (FLOAT)s.s_dValue);
    } else {
      _pNetwork->SetSessionPropertyLONG(s.s_psf->sf_slOffset, (SLONG)s.s_dValue);
    }
  }
}

} // namespace

void RegisterSessionSection() {
  RegisterWorldFileSection("session", ReadSession_t, true);
}
