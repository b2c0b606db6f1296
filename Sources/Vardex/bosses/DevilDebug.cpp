// The final boss's console traces: the event loop's lines, and (to come with the console switches) the
// phase, power and animation traces and the data dump printed while it is drawn.
#include "bosses/Devil.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>

// The switch belongs to the player's class hook, so it is read through the shell.
void CDevil::TraceEventLoop(const char *strEvent) const {
  if (_pShell->GetINDEX("cht_bDebugFinalBoss") == 0) return;
  CPrintF("Main loop, event: %s\n", strEvent);
}
