#include "BossFixture.h"

namespace BossTestClasses {

VX_NO_PROPERTIES(CBossTestPlayer);
VX_NO_COMPONENTS(CBossTestPlayer);
VX_STATES(CBossTestPlayer){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CBossTestPlayer, 0, 0, CPlayer_DLLClass, "Boss Test Player", "", TCI_BOSS_TEST_PLAYER);

VX_NO_PROPERTIES(CCommandRecorder);
VX_NO_COMPONENTS(CCommandRecorder);
VX_STATES(CCommandRecorder){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CCommandRecorder, 0, 0, CEntity_DLLClass, "Command Recorder", "",
                      TCI_BOSS_TEST_RECORDER);

} // namespace BossTestClasses
