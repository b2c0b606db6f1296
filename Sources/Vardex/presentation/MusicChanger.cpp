#include "presentation/MusicChanger.h"

VX_DEFINE_EVENT(EChangeMusic, EVENTCODE_EChangeMusic)
