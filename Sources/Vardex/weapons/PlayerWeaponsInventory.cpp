// The weapons a player carries and its ammunition: the inventory at a spawn and after a death, the items
// forwarded by the player, the dropped weapon, the cheats and the queries that decide what can be selected.
#include "common/ClassNames.h"
#include "weapons/PlayerWeapons.h"

#include "common/SessionProperties.h"
#include "items/WeaponItem.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// The eight ammunition kinds: their counters, base maxima, the mana a unit brings from a weapon and from an
// item, and their names.
struct AmmoKind {
  INDEX CPlayerWeapons::*piCount;
  INDEX CPlayerWeapons::*piMax;
  INDEX iBaseMax;
  INDEX iManaFromWeapon;
  INDEX iManaFromItem;
  const char *strName;
};
// The rows of _aakKinds and the array in ReceivePackAmmo follow this order; all three must change
// together, or items would fill the wrong counter.
enum AmmoKindIndex : INDEX {
  AK_BULLETS,
  AK_SHELLS,
  AK_ROCKETS,
  AK_GRENADES,
  AK_NAPALM,
  AK_CELLS,
  AK_CANNONBALLS,
  AK_SNIPERBULLETS,
  AK_COUNT,
};
constexpr AmmoKind _aakKinds[AK_COUNT] = {
    {&CPlayerWeapons::m_iBullets, &CPlayerWeapons::m_iMaxBullets, 500, 10, 10, "ETRSBullets"},
    {&CPlayerWeapons::m_iShells, &CPlayerWeapons::m_iMaxShells, 100, 70, 70, "ETRSShells"},
    {&CPlayerWeapons::m_iRockets, &CPlayerWeapons::m_iMaxRockets, 50, 150, 150, "ETRSRockets"},
    {&CPlayerWeapons::m_iGrenades, &CPlayerWeapons::m_iMaxGrenades, 50, 100, 150, "ETRSGrenades"},
    {&CPlayerWeapons::m_iNapalm, &CPlayerWeapons::m_iMaxNapalm, 500, 15, 200, "ETRSNapalm"},
    {&CPlayerWeapons::m_iCells, &CPlayerWeapons::m_iMaxCells, 400, 15, 250, "ETRSCells"},
    {&CPlayerWeapons::m_iCannonballs, &CPlayerWeapons::m_iMaxCannonballs, 30, 700, 700, "ETRSCannonballs"},
    {&CPlayerWeapons::m_iSniperBullets, &CPlayerWeapons::m_iMaxSniperBullets, 50, 10, 200,
     "ETRSSniper bullets"},
};
// The highest maximum the session's factor can give.
constexpr INDEX AmmoMaxLimit = 999;
constexpr INDEX KnifeAndColt = WeaponBit(WB_KNIFE) | WeaponBit(WB_COLT);
constexpr INDEX AllWeapons = 0x3fff;
// The colts count their rounds in m_iColtBullets and have no ammunition kind, so this is both
// their refill and their maximum.
constexpr INDEX ColtMagazine = 6;

// The kind a weapon fires and what a new weapon brings; kind -1 for weapons without ammunition.
struct WeaponAmmo {
  INDEX iKind;
  INDEX iDefault;
};
// The knife, both colts and the chainsaw get kind -1, so test the kind before indexing _aakKinds
// with it.
WeaponAmmo AmmoOfWeapon(INDEX iWeapon) {
  switch (iWeapon) {
  case WEAPON_SINGLESHOTGUN:
    return {AK_SHELLS, 10};
  case WEAPON_DOUBLESHOTGUN:
    return {AK_SHELLS, 20};
  case WEAPON_TOMMYGUN:
    return {AK_BULLETS, 50};
  case WEAPON_MINIGUN:
    return {AK_BULLETS, 100};
  case WEAPON_ROCKETLAUNCHER:
    return {AK_ROCKETS, 5};
  case WEAPON_GRENADELAUNCHER:
    return {AK_GRENADES, 5};
  case WEAPON_FLAMER:
    return {AK_NAPALM, 50};
  case WEAPON_LASER:
    return {AK_CELLS, 50};
  case WEAPON_SNIPER:
    return {AK_SNIPERBULLETS, 15};
  case WEAPON_IRONCANNON:
    return {AK_CANNONBALLS, 1};
  default:
    return {-1, 0};
  }
}

// The kind an ammunition item fills; -1 for the packs and the obsolete kind.
INDEX KindOfAmmoItem(INDEX iType) {
  switch (iType) {
  case AIT_SHELLS:
    return AK_SHELLS;
  case AIT_BULLETS:
    return AK_BULLETS;
  case AIT_ROCKETS:
    return AK_ROCKETS;
  case AIT_GRENADES:
    return AK_GRENADES;
  case AIT_ELECTRICITY:
    return AK_CELLS;
  case AIT_IRONBALLS:
    return AK_CANNONBALLS;
  case AIT_NAPALM:
    return AK_NAPALM;
  case AIT_SNIPERBULLETS:
    return AK_SNIPERBULLETS;
  default:
    return -1;
  }
}

// Weapon 1 has bit 0, so the sniper, 13, gives 1 << 12 = 0x1000. Outside the range the result is
// 0: a mask test then fails and no negative shift happens.
constexpr INDEX WeaponBitOf(INDEX iWeapon) {
  return iWeapon >= WEAPON_KNIFE && iWeapon <= WEAPON_IRONCANNON ? (1 << (iWeapon - 1)) : 0;
}

// A weapon item's weapon, its name and its computer message, by item type.
struct WeaponItemInfo {
  WeaponType wtWeapon;
  const char *strName;
  const char *strMessage;
};
// The double colt has no row, because ReceiveWeapon turns a second colt into it. Both users of the
// table check the item type's range before indexing.
constexpr WeaponItemInfo _awiiWeaponItems[] = {
    {WEAPON_NONE, "", ""},
    {WEAPON_COLT, "ETRSShofield .45 w/ TMAR", "Data\\Messages\\Weapons\\colt.txt"},
    {WEAPON_SINGLESHOTGUN, "ETRS12 Gauge Pump Action Shotgun", "Data\\Messages\\Weapons\\singleshotgun.txt"},
    {WEAPON_DOUBLESHOTGUN, "ETRSDouble Barrel Coach Gun", "Data\\Messages\\Weapons\\doubleshotgun.txt"},
    {WEAPON_TOMMYGUN, "ETRSM1-A2 Tommygun", "Data\\Messages\\Weapons\\tommygun.txt"},
    {WEAPON_MINIGUN, "ETRSXM214-A Minigun", "Data\\Messages\\Weapons\\minigun.txt"},
    {WEAPON_ROCKETLAUNCHER, "ETRSXPML21 Rocket Launcher", "Data\\Messages\\Weapons\\rocketlauncher.txt"},
    {WEAPON_GRENADELAUNCHER, "ETRSMKIII Grenade Launcher", "Data\\Messages\\Weapons\\grenadelauncher.txt"},
    {WEAPON_SNIPER, "ETRSRAPTOR 16mm Sniper", "DataZT\\Messages\\Weapons\\sniper.txt"},
    {WEAPON_FLAMER, "ETRSXOP Flamethrower", "DataZT\\Messages\\Weapons\\flamer.txt"},
    {WEAPON_LASER, "ETRSXL2 Lasergun", "Data\\Messages\\Weapons\\laser.txt"},
    {WEAPON_CHAINSAW, "ETRS'Bonecracker' P-LAH Chainsaw", "DataZT\\Messages\\Weapons\\chainsaw.txt"},
    {WEAPON_IRONCANNON, "ETRSSBC Cannon", "Data\\Messages\\Weapons\\cannon.txt"},
};

// The weapon item a dropped weapon becomes, by WeaponType; the knife and no weapon drop a colt.
constexpr WeaponItemType _aiDroppedItemTypes[WEAPON_IRONCANNON + 1] = {
    WIT_COLT,          WIT_COLT,     WIT_COLT,    WIT_COLT,           WIT_SINGLESHOTGUN,
    WIT_DOUBLESHOTGUN, WIT_TOMMYGUN, WIT_MINIGUN, WIT_ROCKETLAUNCHER, WIT_GRENADELAUNCHER,
    WIT_CHAINSAW,      WIT_FLAMER,   WIT_LASER,   WIT_SNIPER,         WIT_CANNON,
};

// The weapon auto-select modes of the player's settings.
enum WeaponAutoSelect : INDEX {
  WAS_NEW = 0,
  WAS_NEVER = 1,
  WAS_ALWAYS = 2,
  WAS_BETTER = 3,
};

// Counts from items and world files saturate instead of overflowing.
void AddCount(INDEX &iCount, INDEX iAdded) {
  iCount = ClampedCast<INDEX>((DOUBLE)iCount + (DOUBLE)iAdded);
}

// A tenth of the units times their mana value, truncated.
INDEX ManaFor(INDEX iUnits, INDEX iManaPerUnit) {
  // Five rockets at 150 make 750 and so 75 mana. The product is formed in double because a large
  // count times 700 would overflow an INDEX.
  return ClampedCast<INDEX>((DOUBLE)((FLOAT)((DOUBLE)iUnits * iManaPerUnit) * 0.1f));
}

FLOAT SessionAmmoFactor() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr ? psp->sp_fAmmoFactor : 1.0f;
}

BOOL UnlimitedAmmo() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_bUnlimitedAmmo;
}

} // namespace

ULONG WeaponBitsOfItem(INDEX iWeaponItemType) {
  if (iWeaponItemType < WIT_COLT || iWeaponItemType > WIT_CANNON) return 0;
  return (ULONG)WeaponBitOf(_awiiWeaponItems[iWeaponItemType].wtWeapon);
}

// The steps build on each other: the weapon mask, the ammunition of new weapons, the new maxima,
// the taking of ammunition, and last the choice of weapon, which depends on mask and counts. A
// kind in the take mask ends at 0 even when a new weapon has just brought some.
void CPlayerWeapons::InitializeWeapons(INDEX iGiveWeapons, INDEX iTakeWeapons, INDEX iTakeAmmo,
                                       FLOAT fMaxAmmoRatio) {
  ResetWeaponMovingOffset();
  const INDEX iOldWeapons = m_iAvailableWeapons;
  // Taking comes before giving, so a weapon in both masks stays. Old 0x13, take 0x10 and give 0x8
  // make 0xb. The knife and the colt cannot be taken away.
  m_iAvailableWeapons = ((iOldWeapons & ~iTakeWeapons) | iGiveWeapons | KnifeAndColt) & AllWeapons;
  // New weapons bring their ammunition against the maxima as they stood before this spawn.
  for (INDEX iWeapon = WEAPON_KNIFE; iWeapon <= WEAPON_IRONCANNON; iWeapon++) {
    const INDEX iBit = WeaponBitOf(iWeapon);
    if ((m_iAvailableWeapons & iBit) && !(iOldWeapons & iBit))
      AddDefaultAmmoForWeapon(iWeapon, fMaxAmmoRatio);
  }
  // A factor below 1 does not lower the maxima. With 1.5 the cells go from 400 to 600; with 2 the
  // bullets would reach 1000 and are held at 999.
  const FLOAT fFactor = std::max(SessionAmmoFactor(), 1.0f);
  for (const AmmoKind &ak : _aakKinds) {
    const double dMax = std::ceil((double)ak.iBaseMax * fFactor);
    this->*ak.piMax = (INDEX)std::min(dMax, (double)AmmoMaxLimit);
  }
  // Bit 0x40 of the take mask stands for a kind that no longer exists.
  static constexpr INDEX aiTakeKinds[] = {AK_BULLETS, AK_SHELLS, AK_ROCKETS,     AK_GRENADES,     AK_NAPALM,
                                          AK_CELLS,   -1,        AK_CANNONBALLS, AK_SNIPERBULLETS};
  for (INDEX iBit = 0; iBit < (INDEX)ARRAYCOUNT(aiTakeKinds); iBit++) {
    // The bit number indexes aiTakeKinds, not the kinds themselves: 0x80 is bit 7 and clears the
    // cannonballs, which are kind 6. The -1 entry must not reach _aakKinds.
    if ((iTakeAmmo & (1 << iBit)) && aiTakeKinds[iBit] >= 0) this->*_aakKinds[aiTakeKinds[iBit]].piCount = 0;
  }
  Precache();
  m_aMinigunRotation = 0.0f;
  m_aMinigunLastRotation = 0.0f;
  m_aMinigunSpeed = 0.0f;
  // The chosen weapon is in hand at once, without its change animation.
  SelectNewWeapon();
  // SelectNewWeapon writes just the wanted weapon and the change flag. Copying the one and
  // clearing the other puts the weapon in hand with no change left pending.
  m_iCurrentWeapon = m_iWantedWeapon;
  wpn_iCurrent = m_iCurrentWeapon;
  m_bChangeWeapon = FALSE;
  SetCurrentWeaponModel();
  PlayDefaultAnim();
  if (CPlayerAnimator *penAnimator = GetAnimator()) {
    penAnimator->RemoveWeapon();
    penAnimator->SetWeapon();
  }
}

// Leaves the maxima and the weapon in hand alone; InitializeWeapons settles both at a spawn.
void CPlayerWeapons::ClearWeapons() {
  m_iAvailableWeapons = KnifeAndColt;
  m_iColtBullets = ColtMagazine;
  for (const AmmoKind &ak : _aakKinds)
    this->*ak.piCount = 0;
}

// Gives the larger of the weapon's default and the given share of the maximum. A rocket launcher
// brings 5 rockets at ratio 0, and 25, worth 375 mana, at ratio 0.5 of 50. The mana counts the
// full amount even when the clamp then cuts the counter.
void CPlayerWeapons::AddDefaultAmmoForWeapon(INDEX iWeapon, FLOAT fMaxAmmoRatio) {
  const WeaponAmmo wa = AmmoOfWeapon(iWeapon);
  if (wa.iKind >= 0) {
    const AmmoKind &ak = _aakKinds[wa.iKind];
    const INDEX iAmount = std::max(wa.iDefault, ClampedCast<INDEX>(fMaxAmmoRatio * (FLOAT)(this->*ak.piMax)));
    AddCount(this->*ak.piCount, iAmount);
    AddManaToPlayer(ManaFor(iAmount, ak.iManaFromWeapon));
  }
  ClampAllAmmo();
}

// Caps from above and sets no lower bound. The methods that add ammunition may overshoot and call
// this afterwards.
void CPlayerWeapons::ClampAllAmmo() {
  for (const AmmoKind &ak : _aakKinds)
    this->*ak.piCount = std::min(this->*ak.piCount, this->*ak.piMax);
}

void CPlayerWeapons::AddManaToPlayer(INDEX iMana) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  AddCount(penPlayer->m_iMana, iMana);
  penPlayer->m_fPickupValue += (FLOAT)iMana;
}

// Does not stop at zero: the caller must know that iCount units are there.
void CPlayerWeapons::DecrementAmmo(INDEX &iCounter, INDEX iCount) {
  if (!UnlimitedAmmo()) iCounter -= iCount;
}

// The double shotgun needs two shells, so with one shell left the single shotgun qualifies and the
// double does not. The colts qualify even at zero rounds in m_iColtBullets, and a number without a
// kind gives FALSE.
BOOL CPlayerWeapons::HasAmmo(INDEX iWeapon) const {
  switch (iWeapon) {
  case WEAPON_KNIFE:
  case WEAPON_COLT:
  case WEAPON_DOUBLECOLT:
  case WEAPON_CHAINSAW:
    return TRUE;
  case WEAPON_DOUBLESHOTGUN:
    return m_iShells >= 2;
  default: {
    const WeaponAmmo wa = AmmoOfWeapon(iWeapon);
    return wa.iKind >= 0 && this->*_aakKinds[wa.iKind].piCount > 0;
  }
  }
}

// More than a query: on success it records the wanted weapon and raises the change flag, so call
// it just when a switch is meant. For the weapon already in hand it returns TRUE and changes
// nothing.
BOOL CPlayerWeapons::WeaponSelectOk(INDEX iWeapon) {
  if (!(m_iAvailableWeapons & WeaponBitOf(iWeapon)) || !HasAmmo(iWeapon)) return FALSE;
  if (iWeapon != m_iCurrentWeapon) {
    m_iWantedWeapon = (WeaponType)iWeapon;
    m_bChangeWeapon = TRUE;
  }
  return TRUE;
}

// The weapon in hand decides the list, and the first entry that is owned and has ammunition wins.
// With a rocket launcher, no rockets or grenades, and a minigun with 30 bullets, it asks for the
// minigun. The knife ends each list and needs no ammunition, so the search succeeds while the
// knife is owned. The chainsaw, the sniper and the cannon are in no list.
void CPlayerWeapons::SelectNewWeapon() {
  static constexpr INDEX aiBullets[] = {WEAPON_MINIGUN,       WEAPON_TOMMYGUN,   WEAPON_DOUBLESHOTGUN,
                                        WEAPON_SINGLESHOTGUN, WEAPON_DOUBLECOLT, WEAPON_COLT,
                                        WEAPON_KNIFE};
  static constexpr INDEX aiLaunchers[] = {
      WEAPON_ROCKETLAUNCHER, WEAPON_GRENADELAUNCHER, WEAPON_MINIGUN, WEAPON_TOMMYGUN, WEAPON_DOUBLESHOTGUN,
      WEAPON_SINGLESHOTGUN,  WEAPON_DOUBLECOLT,      WEAPON_COLT,    WEAPON_KNIFE};
  static constexpr INDEX aiEnergy[] = {WEAPON_LASER,      WEAPON_FLAMER,        WEAPON_MINIGUN,
                                       WEAPON_TOMMYGUN,   WEAPON_DOUBLESHOTGUN, WEAPON_SINGLESHOTGUN,
                                       WEAPON_DOUBLECOLT, WEAPON_COLT,          WEAPON_KNIFE};
  static constexpr INDEX aiKnife[] = {WEAPON_KNIFE};
  std::span<const INDEX> aiPreference;
  switch (m_iCurrentWeapon) {
  case WEAPON_ROCKETLAUNCHER:
  case WEAPON_GRENADELAUNCHER:
  case WEAPON_IRONCANNON:
    aiPreference = aiLaunchers;
    break;
  case WEAPON_CHAINSAW:
  case WEAPON_FLAMER:
  case WEAPON_LASER:
    aiPreference = aiEnergy;
    break;
  default:
    aiPreference = m_iCurrentWeapon > WEAPON_IRONCANNON ? std::span<const INDEX>(aiKnife) : aiBullets;
  }
  for (INDEX iWeapon : aiPreference) {
    if (WeaponSelectOk(iWeapon)) return;
  }
}

// Maps a weapon to its group, 1 to 8, and GetStrongerWeapon maps a group to one member: the
// tommygun gives 4, and 4 gives the minigun. Neither checks what the player owns.
INDEX CPlayerWeapons::GetSelectedWeapon(INDEX iWeapon) {
  switch (iWeapon) {
  case WEAPON_KNIFE:
  case WEAPON_CHAINSAW:
    return 1;
  case WEAPON_COLT:
  case WEAPON_DOUBLECOLT:
    return 2;
  case WEAPON_SINGLESHOTGUN:
  case WEAPON_DOUBLESHOTGUN:
    return 3;
  case WEAPON_TOMMYGUN:
  case WEAPON_MINIGUN:
    return 4;
  case WEAPON_ROCKETLAUNCHER:
  case WEAPON_GRENADELAUNCHER:
    return 5;
  case WEAPON_FLAMER:
  case WEAPON_SNIPER:
    return 6;
  case WEAPON_LASER:
    return 7;
  case WEAPON_IRONCANNON:
    return 8;
  default:
    return 0;
  }
}

INDEX CPlayerWeapons::GetStrongerWeapon(INDEX iGroup) {
  static constexpr INDEX aiStronger[] = {WEAPON_NONE,          WEAPON_CHAINSAW, WEAPON_DOUBLECOLT,
                                         WEAPON_DOUBLESHOTGUN, WEAPON_MINIGUN,  WEAPON_ROCKETLAUNCHER,
                                         WEAPON_FLAMER,        WEAPON_LASER,    WEAPON_IRONCANNON};
  return iGroup >= 0 && iGroup < (INDEX)ARRAYCOUNT(aiStronger) ? aiStronger[iGroup] : WEAPON_NONE;
}

// Swaps the two members of a group, so a second call leads back to the first weapon. The laser and
// the cannon are alone in their groups and return themselves. Ownership and ammunition are not
// checked.
INDEX CPlayerWeapons::GetAltWeapon(INDEX iWeapon) {
  switch (iWeapon) {
  case WEAPON_KNIFE:
    return WEAPON_CHAINSAW;
  case WEAPON_CHAINSAW:
    return WEAPON_KNIFE;
  case WEAPON_COLT:
    return WEAPON_DOUBLECOLT;
  case WEAPON_DOUBLECOLT:
    return WEAPON_COLT;
  case WEAPON_SINGLESHOTGUN:
    return WEAPON_DOUBLESHOTGUN;
  case WEAPON_DOUBLESHOTGUN:
    return WEAPON_SINGLESHOTGUN;
  case WEAPON_TOMMYGUN:
    return WEAPON_MINIGUN;
  case WEAPON_MINIGUN:
    return WEAPON_TOMMYGUN;
  case WEAPON_ROCKETLAUNCHER:
    return WEAPON_GRENADELAUNCHER;
  case WEAPON_GRENADELAUNCHER:
    return WEAPON_ROCKETLAUNCHER;
  case WEAPON_FLAMER:
    return WEAPON_SNIPER;
  case WEAPON_SNIPER:
    return WEAPON_FLAMER;
  case WEAPON_LASER:
    return WEAPON_LASER;
  case WEAPON_IRONCANNON:
    return WEAPON_IRONCANNON;
  default:
    return WEAPON_NONE;
  }
}

INDEX CPlayerWeapons::GetAmmo() const {
  if (m_iCurrentWeapon == WEAPON_COLT || m_iCurrentWeapon == WEAPON_DOUBLECOLT) return m_iColtBullets;
  const WeaponAmmo wa = AmmoOfWeapon(m_iCurrentWeapon);
  return wa.iKind >= 0 ? this->*_aakKinds[wa.iKind].piCount : 0;
}

// Can return 0, as for the knife, so a caller that divides by it must check first.
INDEX CPlayerWeapons::GetMaxAmmo() const {
  switch (m_iCurrentWeapon) {
  case WEAPON_COLT:
  case WEAPON_DOUBLECOLT:
    return ColtMagazine;
  // The chainsaw shows the napalm's maximum, as it always has.
  case WEAPON_CHAINSAW:
    return m_iMaxNapalm;
  default: {
    const WeaponAmmo wa = AmmoOfWeapon(m_iCurrentWeapon);
    return wa.iKind >= 0 ? this->*_aakKinds[wa.iKind].piMax : 0;
  }
  }
}

BOOL CPlayerWeapons::ReceiveWeapon(const EWeaponItem &ee) {
  // Types outside the table give nothing: no bit above the cannon's can be set.
  if (ee.iWeapon < WIT_COLT || ee.iWeapon > WIT_CANNON) return TRUE;
  const WeaponItemInfo &wii = _awiiWeaponItems[ee.iWeapon];
  INDEX iWeapon = wii.wtWeapon;
  // A second colt becomes the double colt. From here on iWeapon may differ from the item's own
  // weapon, while the name and the message stay the colt's.
  if (iWeapon == WEAPON_COLT && (m_iAvailableWeapons & WeaponBitOf(WEAPON_COLT))) iWeapon = WEAPON_DOUBLECOLT;
  // The mask from before the pickup is needed below: once the bit is set, a new weapon can no
  // longer be told from one already held.
  const INDEX iOldWeapons = m_iAvailableWeapons;
  m_iAvailableWeapons |= WeaponBitOf(iWeapon);
  Precache();
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr) penPlayer->ItemPicked(Translate(wii.strName), 0.0f);
  const CSessionProperties *psp = GetSP();
  if (psp != nullptr && psp->sp_bCoopGame && m_penPlayer != nullptr) {
    EComputerMessage eMessage;
    eMessage.fnmMessage = CTFileName(wii.strMessage);
    m_penPlayer->SendEvent(eMessage);
  }
  AddDefaultAmmoForWeapon(iWeapon, 0.0f);
  const INDEX iMode = penPlayer != nullptr ? penPlayer->en_pcCharacter.GetSettings().ps_iWeaponAutoSelect : 0;
  BOOL bSwitch = FALSE;
  // WeaponSelectOk changes state, so the mode is settled first and the call is skipped when no
  // switch is wanted. The mode that forbids switching falls to the default.
  switch (iMode) {
  case WAS_NEW:
    bSwitch = !(iOldWeapons & WeaponBitOf(iWeapon));
    break;
  case WAS_ALWAYS:
    bSwitch = TRUE;
    break;
  case WAS_BETTER:
    bSwitch = FindRemapedPos(iWeapon) > FindRemapedPos(m_iCurrentWeapon);
    break;
  default:
    break;
  }
  // The idle wait takes the begin event and starts the change at once.
  if (bSwitch && WeaponSelectOk(iWeapon)) SendEvent(EBegin());
  return TRUE;
}

// Returns FALSE in one case: a single kind that is already full. Unlimited ammunition and unknown
// types return TRUE with nothing added.
BOOL CPlayerWeapons::ReceiveAmmo(const EAmmoItem &ee) {
  if (UnlimitedAmmo()) return TRUE;
  const INDEX iKind = KindOfAmmoItem(ee.EaitType);
  if (iKind >= 0) {
    const AmmoKind &ak = _aakKinds[iKind];
    if (this->*ak.piCount >= this->*ak.piMax) {
      this->*ak.piCount = this->*ak.piMax;
      return FALSE;
    }
    AddCount(this->*ak.piCount, ee.iQuantity);
    if (CPlayer *penPlayer = GetPlayer()) {
      penPlayer->ItemPicked(Translate(ak.strName), FLOAT(ee.iQuantity));
    }
    AddManaToPlayer(ManaFor(ee.iQuantity, ak.iManaFromItem));
  } else if (ee.EaitType == AIT_GRAVIXPACK || ee.EaitType == AIT_BACKPACK) {
    // The packs scale by the session's factor as it stands.
    const FLOAT fFactor = SessionAmmoFactor();
    // Scales what is added, not the count already there: at factor 2 a backpack brings 40 shells,
    // 400 bullets and 10 rockets.
    auto Add = [&](INDEX iKindAdded, INDEX iValue) {
      INDEX &iCount = this->*_aakKinds[iKindAdded].piCount;
      iCount = ClampedCast<INDEX>((FLOAT)iCount + (FLOAT)iValue * fFactor);
    };
    if (ee.EaitType == AIT_GRAVIXPACK) {
      // The amounts equal the base maxima of these six kinds. Napalm and sniper bullets are left
      // out, and this pack gives no notice and no mana.
      Add(AK_SHELLS, 100);
      Add(AK_BULLETS, 500);
      Add(AK_GRENADES, 50);
      Add(AK_ROCKETS, 50);
      Add(AK_CELLS, 400);
      Add(AK_CANNONBALLS, 30);
    } else {
      Add(AK_SHELLS, 20);
      Add(AK_BULLETS, 200);
      Add(AK_ROCKETS, 5);
      if (CPlayer *penPlayer = GetPlayer()) {
        penPlayer->ItemPicked(Translate("ETRSAmmo pack"), 0.0f);
      }
      AddManaToPlayer(10000000);
    }
  }
  ClampAllAmmo();
  return TRUE;
}

// First looks for a kind that the pack brings and that has room, and returns FALSE with nothing
// changed if there is none. Otherwise it adds all counts and clamps them, so a full kind loses
// just its surplus.
BOOL CPlayerWeapons::ReceivePackAmmo(const EAmmoPackItem &ee) {
  if (UnlimitedAmmo()) return TRUE;
  const INDEX aiPack[AK_COUNT] = {ee.iBullets, ee.iShells,      ee.iRockets,   ee.iGrenades,
                                  ee.iNapalm,  ee.iElectricity, ee.iIronBalls, ee.iSniperBullets};
  // The notice lists the kinds in the pack's own order.
  static constexpr INDEX aiPackOrder[AK_COUNT] = {AK_SHELLS, AK_BULLETS, AK_ROCKETS,     AK_GRENADES,
                                                  AK_NAPALM, AK_CELLS,   AK_CANNONBALLS, AK_SNIPERBULLETS};
  BOOL bUseful = FALSE;
  for (INDEX iKind = 0; iKind < AK_COUNT; iKind++) {
    const AmmoKind &ak = _aakKinds[iKind];
    if (aiPack[iKind] >= 1 && this->*ak.piCount < this->*ak.piMax) bUseful = TRUE;
  }
  if (!bUseful) return FALSE;
  for (INDEX iKind = 0; iKind < AK_COUNT; iKind++)
    AddCount(this->*_aakKinds[iKind].piCount, aiPack[iKind]);
  ClampAllAmmo();
  CTString strNotice;
  INDEX ctListed = 0;
  for (INDEX iKind : aiPackOrder) {
    // The notice tells what the pack holds, not what fitted, so a kind that was already full is
    // still listed.
    if (aiPack[iKind] == 0) continue;
    CTString strLonger;
    // strNotice is read as an argument here, so the result goes into a second string. Ten shells
    // and then 50 bullets give " 10 Shells, 50 Bullets,"; the last comma is removed after the
    // loop.
    strLonger.PrintF("%s %d %s,", strNotice.c_str(), (int)aiPack[iKind],
                     Translate(_aakKinds[iKind].strName).c_str());
    strNotice = strLonger;
    ctListed++;
  }
  if (!strNotice.IsEmpty() && strNotice.str_String.back() == ',') strNotice.str_String.pop_back();
  if (ctListed > 4) strNotice = Translate("ETRSAmmo pack");
  if (CPlayer *penPlayer = GetPlayer()) penPlayer->ItemPicked(strNotice, 0.0f);
  return TRUE;
}

// Spawns an item for the weapon in hand at the player's placement. The inventory is not touched:
// the weapon's bit and ammunition stay until another method clears them.
void CPlayerWeapons::DropWeapon() {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  CWeaponItem *penItem = VX_AS(CWeaponItem, CreateEntity(penPlayer->GetPlacement(), CLASS_WEAPON_ITEM));
  if (penItem == nullptr) return;
  const INDEX iWeapon = m_iCurrentWeapon;
  // The type and the dropped flag are set before Initialize, which starts the item's own code.
  penItem->m_EwitType =
      iWeapon >= 0 && iWeapon <= WEAPON_IRONCANNON ? _aiDroppedItemTypes[iWeapon] : WIT_COLT;
  penItem->m_bDropped = TRUE;
  penItem->Initialize(EVoid());
  // The throw is given in the player's frame, 5 to the right, 10 up and 7.5 ahead, since -z points
  // forward; the matrix turns it into world directions.
  penItem->GiveImpulseTranslationAbsolute(penPlayer->GetRotationMatrix() * FLOAT3D(5.0f, 10.0f, -7.5f));
}

void CPlayerWeapons::CheatOpen() {
  if (IsOfClass(m_penRayHit.get(), CLASSNAME_MOVING_BRUSH)) m_penRayHit->SendEvent(ETrigger());
}

// Fills each kind to its present maximum. It adds no mana, does not refill the colt's magazine and
// keeps the weapon in hand.
void CPlayerWeapons::CheatGiveAll() {
  m_iAvailableWeapons = AllWeapons;
  for (const AmmoKind &ak : _aakKinds)
    this->*ak.piCount = this->*ak.piMax;
  Precache();
}

void CPlayerWeapons::ResetWeaponMovingOffset() {
  m_fChargePullOld = 0.0f;
  m_fChargePull = 0.0f;
  m_tmChargeStart = 0.0f;
}

// Passes the whole mask, so call it after m_iAvailableWeapons has changed, as the spawn, a pickup
// and the cheat do.
void CPlayerWeapons::Precache() {
  PrecacheWeaponsByBits((ULONG)m_iAvailableWeapons);
}
