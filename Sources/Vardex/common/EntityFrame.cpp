/*
 * Supplies the run-time side of the class tables: empty hooks for class records, sound-object
 * setup for defaults, and the bodies that state rows expand to. Each state helper receives the
 * handler's own state id, has the entity jump, call or return from it, and tells by its result
 * whether the event was taken.
 */
#include "common/EntityFrame.h"

#include "common/Global.h"

#include <Engine/Sound/SoundObject.h>

void VxNoHook() {}
void VxNoPrecache(CDLLEntityClass *, INDEX) {}
void VxNoWorldHook(CWorld *) {}

void VxOwnSoundObjects(CEntity *pen, const CEntityProperty *aep, INDEX ctRows) {
  for (INDEX iRow = 0; iRow < ctRows; iRow++) {
    // The row's offset is read as a CSoundObject below, so rows of other types must be skipped.
    if (aep[iRow].ep_eptType != CEntityProperty::EPT_SOUNDOBJECT) continue;
    CSoundObject &so = aep[iRow].ValueIn<CSoundObject>(pen);
    so.SetOwner(pen);
    so.Stop_internal();
  }
}

BOOL VxGoOnAt(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slGoOnEvent,
              SLONG slNextState, const CEntityEvent &eeNext) {
  // Taken without a jump, so the state goes on waiting for slGoOnEvent.
  if (ee.ee_slEvent == EVENTCODE_EBegin) return TRUE;
  if (ee.ee_slEvent != slGoOnEvent) return FALSE;
  en.Jump(slThisState, slNextState, FALSE, eeNext);
  return TRUE;
}

BOOL VxCallThenGoOn(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slProcedure,
                    BOOL bOverride, const CEntityEvent &eeInput, SLONG slNextState) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    en.Call(slThisState, slProcedure, bOverride, eeInput);
    return TRUE;
  case EVENTCODE_EEnd:
    en.Jump(slThisState, slNextState, FALSE, EInternal());
    return TRUE;
  // An EReturn also lands here, so only EEnd leads to slNextState.
  default:
    return FALSE;
  }
}

// It takes no event to test, so the first one to reach the state makes the jump.
BOOL VxGoTo(CRationalEntity &en, SLONG slThisState, SLONG slTargetState, BOOL bOverride,
            const CEntityEvent &eeInput) {
  en.Jump(slThisState, slTargetState, bOverride, eeInput);
  return TRUE;
}

BOOL VxReturnWith(CRationalEntity &en, SLONG slThisState, const CEntityEvent &eeReturn) {
  en.Return(slThisState, eeReturn);
  return TRUE;
}
