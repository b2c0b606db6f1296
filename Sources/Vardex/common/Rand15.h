#pragma once
// Visual randomness from the C run time, in the 0..32767 the effects' arithmetic is written for: rand() here
// reaches far beyond that, so every class that scales rand() by 32767 draws through these instead.
#include "common/EntityFrame.h"

// Fifteen bits of rand(): 0..32767.
VARDEX_API INDEX Rand15();
// Rand15() / 32767: 0..1, both ends included.
VARDEX_API FLOAT RandUnit();
