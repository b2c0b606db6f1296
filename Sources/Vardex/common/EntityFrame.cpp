#include "common/EntityFrame.h"

void VxNoHook() {}
void VxNoPrecache(CDLLEntityClass *, INDEX) {}
void VxNoWorldHook(CWorld *) {}
