#include "items/ArmorItem.h"

VX_DEFINE_EVENT(EArmor, EVENTCODE_EArmor)
