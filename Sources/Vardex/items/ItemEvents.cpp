#include "items/ItemEvents.h"

VX_DEFINE_EVENT(EWeaponItem, EVENTCODE_EWeaponItem)
VX_DEFINE_EVENT(EAmmoItem, EVENTCODE_EAmmoItem)
VX_DEFINE_EVENT(EAmmoPackItem, EVENTCODE_EAmmoPackItem)
