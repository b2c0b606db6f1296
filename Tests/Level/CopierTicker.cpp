/*
 * Gives the copier tests a template whose progress shows in a number: starting it sets up a
 * collision box and a timer, and from then on its waiting state counts timer events. Count and
 * label are both listed as properties, so a test can compare them between template and copy.
 */
#include "CopierTicker.h"
#include "Support/TestClassIds.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/CollisionFlags.h>
#include <Engine/World/World.h>

namespace LevelTestClasses {

static constexpr TIME TICK_TIME = 0.1f;

void CLevelTicker::SetDefaultProperties() {
  m_iTicks = 0;
  m_strLabel = "";
  CMovableModelEntity::SetDefaultProperties();
}

BOOL CLevelTicker::Main(const CEntityEvent &) {
  InitAsModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1));
  // 1.5 high from the feet; the copier test expects a flash stretch of 3.0, twice this height.
  en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.5f, 0.5f))};
  SetTimerAfter(TICK_TIME);
  Jump(1, TestStateId(TCI_LEVEL_TICKER, 1), FALSE, EBegin());
  return TRUE;
}

BOOL CLevelTicker::H0x24220001_Main_01(const CEntityEvent &ee) {
  // Other events, such as the EBegin passed by the jump, neither count nor set the timer again.
  if (ee.ee_slEvent != EVENTCODE_ETimer) return TRUE;
  m_iTicks++;
  SetTimerAfter(TICK_TIME);
  return TRUE;
}

VX_PROPERTIES(CLevelTicker){
    VX_PROPERTY(EPT_INDEX, nullptr, (TCI_LEVEL_TICKER << 8) | 1, m_iTicks, "Ticks", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, (TCI_LEVEL_TICKER << 8) | 2, m_strLabel, "Label", 0, VISIBLE_COLOR),
};
VX_NO_COMPONENTS(CLevelTicker);
// The second id must match the one Main jumps to.
VX_STATES(CLevelTicker){VX_STATE(1, -1, Main),
                        VX_STATE(TestStateId(TCI_LEVEL_TICKER, 1), -1, H0x24220001_Main_01)};
VX_CLASS_RECORD_PLAIN(CLevelTicker, VX_PROPERTY_COUNT(CLevelTicker), 0, CMovableModelEntity_DLLClass,
                      "Level Ticker", "", TCI_LEVEL_TICKER);

void RegisterTickerClasses() {
  _pClassRegistry->RegisterClass("Classes\\LevelTicker.ecl", &CLevelTicker_DLLClass);
}

void UnregisterTickerClasses() {
  _pClassRegistry->UnregisterClass("Classes\\LevelTicker.ecl");
}

CEntity *NewWorldBase(CWorld &wo) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 0, 0), ANGLE3D()), CTFileName("Classes\\WorldBase.ecl"));
  pen->Initialize();
  return pen;
}

} // namespace LevelTestClasses
