#include <Engine/World/Timer.h>

static CTimer _timDefault;
CTimer *_pTimer = &_timDefault;
