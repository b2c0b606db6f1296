// What the player takes of the items it touches: health and armour up to the difficulty's caps, keys once,
// messages, power-ups and bombs; weapons and ammunition go on to its weapons. The items play their own
// sounds; the player only decides and keeps the pick-up notice.
#include "common/SessionProperties.h"
#include "items/ArmorItem.h"
#include "items/HealthItem.h"
#include "items/ItemEvents.h"
#include "items/KeyItem.h"
#include "items/MessageItem.h"
#include "items/PowerUpItem.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

namespace {

// Notices of the same kind within this time add up.
constexpr TIME PickupNoticeTime = 2.0f;
// A message from an item arrives unread and announced.
constexpr ULONG MessageAnnounced = 2;

// A value raised by an item up to its cap; false when it would not rise past the next whole point.
bool RaiseByItem(FLOAT &fValue, FLOAT fAdd, FLOAT fCap) {
  const FLOAT fNew = std::min(fValue + fAdd, fCap);
  if (std::ceil(fValue) >= std::ceil(fNew)) return false;
  fValue = fNew;
  return true;
}

} // namespace

BOOL CPlayer::ReceiveItem(const CEntityEvent &ee) {
  const CSessionProperties &sp = *GetSP();
  const TIME tmNow = _pTimer->CurrentTick();
  switch (ee.ee_slEvent) {
  case EVENTCODE_EHealth: {
    const EHealth &eHealth = static_cast<const EHealth &>(ee);
    FLOAT fHealth = GetHealth();
    if (!RaiseByItem(fHealth, eHealth.fHealth, eHealth.bOverTopHealth ? TopHealth() : MaxHealth()))
      return FALSE;
    SetHealth(fHealth);
    ItemPicked(Translate("ETRSHealth"), eHealth.fHealth);
    m_iMana = ClampedAdd(m_iMana, ClampedCast<INDEX>(eHealth.fHealth));
    m_fPickupValue += eHealth.fHealth;
    return TRUE;
  }
  case EVENTCODE_EArmor: {
    const EArmor &eArmor = static_cast<const EArmor &>(ee);
    if (!RaiseByItem(m_fArmor, eArmor.fArmor, eArmor.bOverTopArmor ? TopArmor() : MaxArmor())) return FALSE;
    ItemPicked(Translate("ETRSArmor"), eArmor.fArmor);
    m_iMana = ClampedAdd(m_iMana, ClampedCast<INDEX>(eArmor.fArmor));
    m_fPickupValue += eArmor.fArmor;
    return TRUE;
  }
  case EVENTCODE_EMessageItem:
    ReceiveComputerMessage(static_cast<const EMessageItem &>(ee).fnmMessage, MessageAnnounced);
    ItemPicked(Translate("ETRSAncient papyrus"), 0.0f);
    return TRUE;
  case EVENTCODE_EWeaponItem:
  case EVENTCODE_EAmmoItem:
  case EVENTCODE_EAmmoPackItem: {
    CPlayerWeapons *penWeapons = GetPlayerWeapons();
    if (penWeapons == nullptr) return FALSE;
    if (ee.ee_slEvent == EVENTCODE_EWeaponItem)
      return penWeapons->ReceiveWeapon(static_cast<const EWeaponItem &>(ee));
    if (ee.ee_slEvent == EVENTCODE_EAmmoItem)
      return penWeapons->ReceiveAmmo(static_cast<const EAmmoItem &>(ee));
    return penWeapons->ReceivePackAmmo(static_cast<const EAmmoPackItem &>(ee));
  }
  case EVENTCODE_EKey: {
    if (m_penCurrentActionMarker != nullptr) return FALSE;
    const KeyItemType kit = static_cast<const EKey &>(ee).kitType;
    // The kinds only announced have no bit, so they are never refused.
    const ULONG ulKey = HeldKeyBit(kit);
    if (m_ulHeldKeys & ulKey) return FALSE;
    m_ulHeldKeys |= ulKey;
    const CTString strKey = GetKeyName(kit);
    ItemPicked(strKey, 0.0f);
    if (sp.sp_bCoopGame && !sp.sp_bSoloGame) {
      CPrintF(Translate("ETRS^cFFFFFF%s - %s^r\n"), GetPlayerName().c_str(), strKey.c_str());
    }
    return TRUE;
  }
  case EVENTCODE_EPowerUp:
    switch (static_cast<const EPowerUp &>(ee).puitType) {
    case PUIT_INVISIB:
      m_tmInvisibleUntil = tmNow + m_tmInvisibleDuration;
      ItemPicked(Translate("ETRS^cABE3FFInvisibility"), 0.0f);
      return TRUE;
    case PUIT_INVULNER:
      m_tmInvulnerableUntil = tmNow + m_tmInvulnerableDuration;
      ItemPicked(Translate("ETRS^c00B440Invulnerability"), 0.0f);
      return TRUE;
    case PUIT_DAMAGE:
      m_tmDamageBoostUntil = tmNow + m_tmDamageBoostDuration;
      ItemPicked(Translate("ETRS^cFF0000Gravix Damage!"), 0.0f);
      return TRUE;
    case PUIT_SPEED:
      m_tmSpeedBoostUntil = tmNow + m_tmSpeedBoostDuration;
      ItemPicked(Translate("ETRS^cFF9400Gravix Speed"), 0.0f);
      return TRUE;
    case PUIT_BOMB:
      m_iBombs = ClampedAdd(m_iBombs, (INDEX)1);
      ItemPicked(Translate("ETRS^cFF0000Gravix Bomb!"), 0.0f);
      if (sp.sp_bCoopGame) {
        EComputerMessage eMessage;
        eMessage.fnmMessage = CTFileName("EFNMDataZT\\Messages\\Weapons\\gravixbomb.txt", MARKER_LENGTH);
        SendEvent(eMessage);
      }
      return TRUE;
    default:
      return FALSE;
    }
  default:
    return FALSE;
  }
}

void CPlayer::ItemPicked(const CTString &strName, FLOAT fAmount) {
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow - m_tmPickupNotice > PickupNoticeTime) {
    m_strPickupName = "";
    m_fPickupValue = 0.0f;
  }
  if (strName != m_strPickupName) {
    m_strPickupName = strName;
    m_fPickupAmount = 0.0f;
  }
  m_fPickupAmount += fAmount;
  m_tmPickupNotice = tmNow;
}
