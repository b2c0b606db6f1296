/*
 * Logs the code of each event an entity receives, in order of arrival, so tests can count them
 * afterwards and check who caused the last trigger.
 */
#include "ModelHolderFixture.h"
#include "Support/DoubleRecord.h"

#include <algorithm>

namespace ModelHolderTestClasses {

BOOL CChildRecorder::HandleEvent(const CEntityEvent &ee) {
  m_aslEvents.push_back(ee.ee_slEvent);
  // The cast is valid only after this code check; a later trigger overwrites the cause.
  if (ee.ee_slEvent == EVENTCODE_ETrigger)
    m_penTriggeredBy = static_cast<const ETrigger &>(ee).penCauser.get();
  return FALSE;
}

INDEX CChildRecorder::Count(SLONG slEvent) const {
  return (INDEX)std::count(m_aslEvents.begin(), m_aslEvents.end(), slEvent);
}

} // namespace ModelHolderTestClasses

using namespace ModelHolderTestClasses;

VX_TEST_DOUBLE_RECORD(CChildRecorder, CRationalEntity_DLLClass, "Child Recorder", TCI_CHILD_RECORDER);
