#include "MechaLarvaFixture.h"

namespace BossTestClasses {

VX_NO_PROPERTIES(CLarvaTriggerRecorder);
VX_NO_COMPONENTS(CLarvaTriggerRecorder);
VX_STATES(CLarvaTriggerRecorder){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CLarvaTriggerRecorder, 0, 0, CEntity_DLLClass, "Larva Trigger Recorder", "",
                      TCI_LARVA_TRIGGER_RECORDER);

VX_NO_PROPERTIES(CLarvaScoredPlayer);
VX_NO_COMPONENTS(CLarvaScoredPlayer);
VX_STATES(CLarvaScoredPlayer){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CLarvaScoredPlayer, 0, 0, CBossTestPlayer_DLLClass, "Larva Scored Player", "",
                      TCI_LARVA_SCORED_PLAYER);

} // namespace BossTestClasses
