#include "level/AnimationChanger.h"

VX_DEFINE_EVENT(EChangeAnim, EVENTCODE_EChangeAnim)
