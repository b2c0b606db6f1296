#include "ScriptedEvents.h"

#include <Engine/Base/Console.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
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

// The library's events, made by their own exported constructors so that the library receives its own
// types. Their fields follow the event code as the library declares them; the probes below have the same
// fields, and so give their places.
class CWeaponItemProbe : public CEntityEvent {
public:
  INDEX wip_iWeapon = 0;
  INDEX wip_iAmmo = 0;
  BOOL wip_bDropped = FALSE;
  CWeaponItemProbe() : CEntityEvent(0) {}
};

template <class Probe, class Field> size_t OffsetIn(Field Probe::*pField) {
  static const Probe probe;
  return (size_t)(reinterpret_cast<const UBYTE *>(&(probe.*pField)) -
                  reinterpret_cast<const UBYTE *>(&probe));
}

// One event of the library's, built in storage the host keeps; none when the library lacks the class.
class CLibraryEvent {
public:
  explicit CLibraryEvent(const char *strConstructor) {
    using ConstructorFn = void (*)(void *);
    const auto pConstruct = reinterpret_cast<ConstructorFn>(dlsym(RTLD_DEFAULT, strConstructor));
    if (pConstruct == nullptr) return;
    pConstruct(le_aub);
    le_pee = std::launder(reinterpret_cast<CEntityEvent *>(le_aub));
  }
  ~CLibraryEvent() {
    if (le_pee != nullptr) le_pee->~CEntityEvent();
  }
  CLibraryEvent(const CLibraryEvent &) = delete;
  CLibraryEvent &operator=(const CLibraryEvent &) = delete;
  CEntityEvent *Get() const { return le_pee; }
  template <class Type> Type &Field(size_t iOffset) { return *reinterpret_cast<Type *>(le_aub + iOffset); }

private:
  alignas(std::max_align_t) UBYTE le_aub[64];
  CEntityEvent *le_pee = nullptr;
};

enum EventKind { EK_WEAPON };

struct CScriptedEvent {
  CWorld *se_pwo;
  EventKind se_ek;
  INDEX se_iSlot;
  FLOAT se_tmAt;
  // The weapon item's kind.
  FLOAT se_fValue;
  bool se_bSent;
};

std::vector<CScriptedEvent> _aseEvents;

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

void ReadEvents_t(CWorld &wo, const CWorldFileBlock &wfb) {
  std::vector<CScriptedEvent> aseRead;
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
    auto fail = [&](const char *strWhat) {
      WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "%s", strWhat);
    };
    CScriptedEvent se{&wo, EK_WEAPON, 0, 0.0f, 0.0f, false};
    const CTString &strKind = atok[0].wft_strText;
    if (strKind != "weapon") fail("expected weapon");
    if (atok.size() != 4) fail("expected: weapon slot time kind");
    const double dSlot = NumberOf(atok[1], fail);
    if (dSlot < 0 || dSlot > 31 || dSlot != std::floor(dSlot)) fail("expected a slot from 0 to 31");
    se.se_iSlot = (INDEX)dSlot;
    se.se_tmAt = (FLOAT)NumberOf(atok[2], fail);
    if (!(se.se_tmAt >= 0.0f)) fail("the time must be 0 or more");
    se.se_fValue = (FLOAT)NumberOf(atok[3], fail);
    if (!(se.se_fValue >= 0.0f)) fail("the value must be 0 or more");
    // The weapon item kinds run from the colt (1) to the cannon (12).
    if ((se.se_fValue < 1 || se.se_fValue > 12 || se.se_fValue != std::floor(se.se_fValue))) {
      fail("expected a weapon item kind from 1 to 12");
    }
    aseRead.push_back(se);
  }
  for (CScriptedEvent &se : aseRead)
    _aseEvents.push_back(se);
}

void Send(CWorld &wo, const CScriptedEvent &se) {
  CPlayerEntity *penPlayer = wo.GetPlayerEntity(se.se_iSlot);
  if (penPlayer == nullptr || penPlayer->IsDestroyed()) {
    CPrintF("No player in slot %d for the event\n", (int)se.se_iSlot);
    return;
  }
  const CTString strPlayer = penPlayer->GetCharacter().pc_strName;
  switch (se.se_ek) {
  case EK_WEAPON: {
    CLibraryEvent eItem("_ZN11EWeaponItemC1Ev");
    if (eItem.Get() == nullptr) return;
    eItem.Field<INDEX>(OffsetIn(&CWeaponItemProbe::wip_iWeapon)) = (INDEX)se.se_fValue;
    // As a weapon item sends it: the weapon's own ammunition.
    eItem.Field<INDEX>(OffsetIn(&CWeaponItemProbe::wip_iAmmo)) = -1;
    const BOOL bTaken = penPlayer->ReceiveItem(*eItem.Get());
    CPrintF("Weapon item %d offered to '%s': %s\n", (int)se.se_fValue, strPlayer.c_str(),
            bTaken ? "taken" : "refused");
    break;
  }
  }
}

} // namespace

void RegisterScriptedEvents() {
  RegisterWorldFileSection("session", ReadSession_t, true);
  RegisterWorldFileSection("events", ReadEvents_t, true);
}

void SendScriptedEvents(CWorld &wo) {
  for (CScriptedEvent &se : _aseEvents) {
    if (se.se_pwo != &wo || se.se_bSent || wo.CurrentTime() + 0.001f < se.se_tmAt) continue;
    se.se_bSent = true;
    Send(wo, se);
  }
  wo.HandleSentEvents();
}

void EndScriptedEvents(CWorld &wo) {
  std::erase_if(_aseEvents, [&](const CScriptedEvent &se) { return se.se_pwo == &wo; });
}
