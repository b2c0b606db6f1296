#pragma once
// Properties of classes built elsewhere that this library reads by id, and the typed read: none when the
// entity's class has no such property of that type (the class is missing or changed).
#include <Engine/Base/CTFileName.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/EntityClass.h>

namespace ForeignProperties {

constexpr ULONG MovingBrushSwitch = 0x650f; // entity pointer: the switch that moves the brush
constexpr ULONG SwitchMessage = 0xd113;     // string: shown while the player aims at the switch
constexpr ULONG SwitchUsable = 0xd116;      // hidden boolean: the player can use the switch now
constexpr ULONG MessageHolderMessage = 0xe202;
constexpr ULONG MessageHolderDistance = 0xe204;
constexpr ULONG MessageHolderActive = 0xe205;
constexpr ULONG CameraOnBreak = 0xdc06;       // entity pointer: triggered when the watching player is hurt
constexpr ULONG ActionMarkerAction = 0x19701; // enumeration: what the player does at the action marker
// Properties known by their display name alone.
constexpr const char *MessageHolderNext = "Next"; // entity pointer: the next holder of a chain

template <class Type>
const Type *PropertyValue(const CEntity *pen, ULONG ulId, CEntityProperty::PropertyType eptType) {
  if (pen == nullptr || pen->GetClass() == nullptr) return nullptr;
  const CEntityProperty *pep = pen->GetClass()->PropertyForId(ulId);
  if (pep == nullptr || pep->ep_eptType != eptType) return nullptr;
  return reinterpret_cast<const Type *>(reinterpret_cast<const UBYTE *>(pen) + pep->ep_slOffset);
}

// The same by display name.
template <class Type>
const Type *PropertyValue(const CEntity *pen, const char *strName, CEntityProperty::PropertyType eptType) {
  if (pen == nullptr || pen->GetClass() == nullptr) return nullptr;
  const CEntityProperty *pep = pen->GetClass()->PropertyForName(strName);
  if (pep == nullptr || pep->ep_eptType != eptType) return nullptr;
  return reinterpret_cast<const Type *>(reinterpret_cast<const UBYTE *>(pen) + pep->ep_slOffset);
}

// The message an active message holder offers to a player fDistance away, within the holder's range; none
// otherwise.
inline const CTFileName *MessageHolderOffer(const CEntity *pen, FLOAT fDistance) {
  if (!CEntity::IsOfClass(pen, "MessageHolder")) return nullptr;
  const FLOAT *pfRange = PropertyValue<FLOAT>(pen, MessageHolderDistance, CEntityProperty::EPT_FLOAT);
  const BOOL *pbActive = PropertyValue<BOOL>(pen, MessageHolderActive, CEntityProperty::EPT_BOOL);
  const CTFileName *pfnmMessage =
      PropertyValue<CTFileName>(pen, MessageHolderMessage, CEntityProperty::EPT_FILENAME);
  if (pfRange == nullptr || pbActive == nullptr || pfnmMessage == nullptr) return nullptr;
  return fDistance < *pfRange && *pbActive ? pfnmMessage : nullptr;
}

} // namespace ForeignProperties
