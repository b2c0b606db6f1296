// Enemy markers: their start, defaults and the route rule.
#include "EnemyFixture.h"

#include "common/Marker.h"
#include "enemy_ai/EnemyMarker.h"

#include <cstddef>

namespace {

using namespace EnemyTestClasses;

class EnemyMarkerTest : public EnemyTest {
protected:
  // A given name is set before Initialize, so the marker starts with it; null leaves the default
  // name, which has become the class name by the time this returns.
  CEnemyMarker *NewMarker(const char *strName = nullptr) {
    CEnemyMarker *pen = static_cast<CEnemyMarker *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\EnemyMarker.ecl")));
    if (strName != nullptr) pen->m_strName = strName;
    pen->Initialize();
    return pen;
  }
};

TEST_F(EnemyMarkerTest, ADefaultNameBecomesTheClassName) {
  CEnemyMarker *pen = NewMarker();
  EXPECT_EQ(pen->GetName(), "Enemy Marker");
  EXPECT_EQ(NewMarker("Gate")->GetName(), "Gate");
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetStateCount(), 0);
  // Blind, deaf, run and fly leave an arriving enemy as it is until a designer says otherwise.
  for (BoolEType bet : {pen->m_betRunToMarker, pen->m_betFly, pen->m_betBlind, pen->m_betDeaf}) {
    EXPECT_EQ(bet, BET_IGNORE);
  }
  EXPECT_FALSE(pen->m_bStartTactics);
}

TEST_F(EnemyMarkerTest, TheRouteGoesOnlyToEnemyMarkers) {
  CEnemyMarker *pen = NewMarker();
  CEnemyMarker *penNext = NewMarker("Next");
  CEntity *penPlain = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
  // IsTargetValid is told which property is meant by its offset in the class, so the rule asked
  // here is the one for m_penTarget: another enemy marker passes, a plain marker and null do not.
  const SLONG slTarget = (SLONG)offsetof(CEnemyMarker, m_penTarget);
  EXPECT_TRUE(pen->IsTargetValid(slTarget, penNext));
  EXPECT_FALSE(pen->IsTargetValid(slTarget, penPlain));
  EXPECT_FALSE(pen->IsTargetValid(slTarget, nullptr));
  CTString strProperty;
  CTFileName fnmClass;
  EXPECT_TRUE(pen->MovesByTargetedRoute(strProperty));
  EXPECT_EQ(strProperty, "Target");
  // The string is the one already compared above, so only the class name is checked after this
  // call.
  EXPECT_TRUE(pen->DropsMarker(fnmClass, strProperty));
  EXPECT_EQ(fnmClass, CTFileName("Classes\\EnemyMarker.ecl"));
  // The description is made from the target's name, so a link to the marker named Next reads as an
  // arrow and that name.
  pen->m_penTarget = penNext;
  EXPECT_EQ(pen->GetDescription(), "->Next");
}

} // namespace
