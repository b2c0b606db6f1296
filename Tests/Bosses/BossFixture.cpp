/*
 * Defines the class records through which the boss tests create their player and command recorder.
 */
#include "BossFixture.h"
#include "Support/DoubleRecord.h"

namespace BossTestClasses {

VX_TEST_DOUBLE_RECORD(CBossTestPlayer, CPlayer_DLLClass, "Boss Test Player", TCI_BOSS_TEST_PLAYER);

VX_TEST_DOUBLE_RECORD(CCommandRecorder, CEntity_DLLClass, "Command Recorder", TCI_BOSS_TEST_RECORDER);

} // namespace BossTestClasses
