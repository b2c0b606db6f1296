// The enemy counter: counting down triggers and showing the count through the level's music holder.
#include "EnemyFixture.h"

#include "common/Marker.h"
#include "enemy_ai/EnemyCounter.h"
#include "presentation/MusicHolder.h"

namespace {

using namespace EnemyTestClasses;

class EnemyCounterTest : public EnemyTest {
protected:
  CMusicHolder *NewMusicHolder() {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MusicHolder.ecl"));
    pen->Initialize();
    return static_cast<CMusicHolder *>(pen);
  }
  CEnemyCounter *NewCounter(INDEX iCountFrom) {
    CEnemyCounter *pen = static_cast<CEnemyCounter *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\EnemyCounter.ecl")));
    pen->m_iCountFrom = iCountFrom;
    pen->Initialize();
    return pen;
  }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    Deliver();
  }
};

TEST_F(EnemyCounterTest, TheFirstTriggerStartsAndCounts) {
  CMusicHolder *penHolder = NewMusicHolder();
  CEnemyCounter *pen = NewCounter(5);
  EXPECT_EQ(pen->m_iCount, -1);
  wo.RunUntil(0.5f);
  Send(pen, ETrigger());
  EXPECT_EQ(pen->m_iCount, 4);
  EXPECT_EQ(penHolder->m_penCounter.get(), pen);
  for (INDEX i = 0; i < 3; i++)
    Send(pen, ETrigger());
  EXPECT_EQ(pen->m_iCount, 1);
  EXPECT_EQ(penHolder->m_penCounter.get(), pen);
  // The trigger that reaches zero takes the bar away; one more stops it again.
  Send(pen, ETrigger());
  EXPECT_EQ(pen->m_iCount, 0);
  EXPECT_EQ(penHolder->m_penCounter, nullptr);
  penHolder->m_penCounter = pen;
  Send(pen, ETrigger());
  EXPECT_EQ(pen->m_iCount, 0);
  EXPECT_EQ(penHolder->m_penCounter, nullptr);
  // It can be started again.
  Send(pen, EStart());
  EXPECT_EQ(pen->m_iCount, 5);
  EXPECT_EQ(penHolder->m_penCounter.get(), pen);
}

TEST_F(EnemyCounterTest, TheLaterCounterIsShownAndAnyStopClearsIt) {
  CMusicHolder *penHolder = NewMusicHolder();
  CEnemyCounter *penFirst = NewCounter(3);
  CEnemyCounter *penSecond = NewCounter(7);
  wo.RunUntil(0.5f);
  Send(penFirst, EStart());
  Send(penSecond, EStart());
  EXPECT_EQ(penHolder->m_penCounter.get(), penSecond);
  Send(penFirst, EStop());
  EXPECT_EQ(penHolder->m_penCounter, nullptr);
  EXPECT_EQ(penFirst->m_iCount, 0);
  EXPECT_EQ(penSecond->m_iCount, 7);
}

// Without a music holder, or with only something else of its name, a counter cannot start and counts nothing.
TEST_F(EnemyCounterTest, NoMusicHolderNoCount) {
  CMarker *penDecoy =
      static_cast<CMarker *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl")));
  penDecoy->m_strName = "MusicHolder";
  CEnemyCounter *pen = NewCounter(5);
  wo.RunUntil(0.5f);
  Send(pen, EStart());
  EXPECT_EQ(pen->m_iCount, -1);
  Send(pen, ETrigger());
  Send(pen, ETrigger());
  EXPECT_EQ(pen->m_iCount, -1);
  Send(pen, EStop());
  EXPECT_EQ(pen->m_iCount, -1);
  EXPECT_EQ(pen->m_penMainMusicHolder, nullptr);
}

} // namespace
