/*
 * Defines the class records that the header declares for both test doubles; NewRecorder hands the
 * trigger recorder's to CreateEntity_t.
 */
#include "MechaLarvaFixture.h"
#include "Support/DoubleRecord.h"

namespace BossTestClasses {

VX_TEST_DOUBLE_RECORD(CLarvaTriggerRecorder, CEntity_DLLClass, "Larva Trigger Recorder",
                      TCI_LARVA_TRIGGER_RECORDER);

VX_TEST_DOUBLE_RECORD(CLarvaScoredPlayer, CBossTestPlayer_DLLClass, "Larva Scored Player",
                      TCI_LARVA_SCORED_PLAYER);

} // namespace BossTestClasses
