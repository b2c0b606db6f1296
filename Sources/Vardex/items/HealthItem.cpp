#include "items/HealthItem.h"

VX_DEFINE_EVENT(EHealth, EVENTCODE_EHealth)
