#include "projectiles/Flame.h"

VX_DEFINE_EVENT(EFlame, EVENTCODE_EFlame)
VX_DEFINE_EVENT(EStopFlaming, EVENTCODE_EStopFlaming)
