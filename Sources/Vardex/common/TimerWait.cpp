/*
 * Answers one event for a waiting state: TRUE means it was consumed, and only the timer moves the
 * entity on.
 */
#include "common/TimerWait.h"

BOOL VxWaitForTimer(CRationalEntity *pen, const CEntityEvent &ee, SLONG slThisState, SLONG slNextState) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    pen->Jump(slThisState, slNextState, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}
