#include "projectiles/BloodSpray.h"

VX_DEFINE_EVENT(ESpawnSpray, EVENTCODE_ESpawnSpray)
