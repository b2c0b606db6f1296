#include "ModelHolderFixture.h"

#include <algorithm>

namespace ModelHolderTestClasses {

BOOL CChildRecorder::HandleEvent(const CEntityEvent &ee) {
  m_aslEvents.push_back(ee.ee_slEvent);
  if (ee.ee_slEvent == EVENTCODE_ETrigger)
    m_penTriggeredBy = static_cast<const ETrigger &>(ee).penCauser.get();
  return FALSE;
}

INDEX CChildRecorder::Count(SLONG slEvent) const {
  return (INDEX)std::count(m_aslEvents.begin(), m_aslEvents.end(), slEvent);
}

} // namespace ModelHolderTestClasses

using namespace ModelHolderTestClasses;

VX_NO_PROPERTIES(CChildRecorder);
VX_NO_COMPONENTS(CChildRecorder);
VX_STATES(CChildRecorder){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CChildRecorder, 0, 0, CRationalEntity_DLLClass, "Child Recorder", "",
                      TCI_CHILD_RECORDER);
