#pragma once
// How far an air elemental has grown, which the twisters it carries grow with. Defined with the elemental
// (bosses/AirElementalGrowth.cpp), so that the twister can read it without knowing the class.
#include "common/EntityFrame.h"

// The elemental's growth from its first size toward its last, 0 to 1; 0 for an entity that is no air
// elemental, and for none.
VARDEX_API FLOAT AirElementalGrowthRatio(CEntity *pen);
