#include "common/EntityFrame.h"

#include <Engine/Sound/SoundObject.h>

void VxNoHook() {}
void VxNoPrecache(CDLLEntityClass *, INDEX) {}
void VxNoWorldHook(CWorld *) {}

void VxOwnSoundObjects(CEntity *pen, const CEntityProperty *aep, INDEX ctRows) {
  for (INDEX iRow = 0; iRow < ctRows; iRow++) {
    if (aep[iRow].ep_eptType != CEntityProperty::EPT_SOUNDOBJECT) continue;
    CSoundObject &so = aep[iRow].ValueIn<CSoundObject>(pen);
    so.SetOwner(pen);
    so.Stop_internal();
  }
}
