#pragma once
// The wait block that many classes write the same way: consume the EBegin it is entered with, go on to the
// next block when the timer fires, and pass every other event on down the state stack.
#include "common/EntityFrame.h"

VARDEX_API BOOL VxWaitForTimer(CRationalEntity *pen, const CEntityEvent &ee, SLONG slThisState,
                               SLONG slNextState);
