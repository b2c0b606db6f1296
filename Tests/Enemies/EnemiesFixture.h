#pragma once
// Small worlds for the regular enemies: a floor of level geometry, player doubles that keep what the enemies
// give them, and the world's clock run by the test.
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "common/EngineFlags.h"
#include "common/EntityFrame.h"
#include "common/EntityInfo.h"
#include "common/Global.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

#include <vector>

namespace EnemiesTestClasses {

// After a wait, fells with one blast every entity the test chooses. The test sets the wait and the choice
// before it makes its world, so that a saved world and its straight run fell alike.
class CEnemiesFeller : public CRationalEntity {
public:
  static constexpr SLONG StateWait = TestStateId(TCI_ENEMIES_FELLER, 1);
  static TIME s_tmWait;
  static bool (*s_pChoose)(const CEntity *pen);
  static FLOAT s_fBlast;
  BOOL Main(const CEntityEvent &);
  BOOL Wait(const CEntityEvent &ee);
};

VX_DECLARE_CLASS_RECORD(CEnemiesFeller);

// Whether any state on the entity's stack lies from slFirst to slLast.
bool InStateRange(const CEntity *pen, SLONG slFirst, SLONG slLast);
// A world of a square floor at y = 0, fHalf either way, and a player double in slot 0, for worlds saved and
// continued.
void MakeFloorAndPlayer(CWorld &woMake, FLOAT fHalf, const FLOAT3D &vPlayer);

// The ticks of a straight run of the made world at which an entity the test asks about is where it wants to
// save (every iEvery-th tick of them), in order and once each. The question also sees what it asks.
template <class Make, class Ask>
std::vector<INDEX> SaveTicksWhere(const Make &pMake, INDEX ctTicks, INDEX iEvery, const Ask &pAsk) {
  std::vector<INDEX> aiSaveAt;
  _pNetwork->ResetSession();
  CWorld woStraight;
  pMake(woStraight);
  for (INDEX iTick = 1; iTick <= ctTicks; iTick++) {
    woStraight.Tick();
    bool bSave = false;
    for (CEntity *pen : woStraight.wo_apenEntities)
      bSave = (!pen->IsDestroyed() && pAsk(pen)) || bSave;
    if (bSave && iTick % iEvery == 0) aiSaveAt.push_back(iTick);
  }
  woStraight.Clear();
  return aiSaveAt;
}

// Saved at every iEvery-th tick of the made world's straight run at which an enemy of the record is in its
// volley (a state from slVolleyFirst to slVolleyLast) or dying (slDeathFirst to slDeathLast), and loaded, the
// world runs on as the straight run; the run has both moments.
template <class Make>
void ExpectSavedMidVolleyAndDyingRunsOn(const Make &pMake, INDEX ctTicks, INDEX iEvery,
                                        const CDLLEntityClass &dec, SLONG slVolleyFirst, SLONG slVolleyLast,
                                        SLONG slDeathFirst, SLONG slDeathLast) {
  bool bVolley = false, bDying = false;
  const std::vector<INDEX> aiSaveAt = SaveTicksWhere(pMake, ctTicks, iEvery, [&](const CEntity *pen) {
    if (VxAs<CEntity>(pen, dec) == nullptr) return false;
    const bool bInVolley = InStateRange(pen, slVolleyFirst, slVolleyLast);
    const bool bInDeath = InStateRange(pen, slDeathFirst, slDeathLast);
    bVolley |= bInVolley;
    bDying |= bInDeath;
    return bInVolley || bInDeath;
  });
  EXPECT_TRUE(bVolley);
  EXPECT_TRUE(bDying);
  ASSERT_FALSE(aiSaveAt.empty());
  SaveContinue::ExpectContinuesAsStraight(pMake, ctTicks, aiSaveAt);
}

class EnemiesTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override;
  void TearDown() override;
  // Gravity and a floor at y = 0, 200 m wide.
  void NewFloor();
  void NewSolid(const FLOATaabbox3D &box);
  CArenaPlayer *NewPlayer(INDEX iSlot, const FLOAT3D &vPos, const ANGLE3D &aAngles = ANGLE3D(0, 0, 0));
  CArenaInflictor *NewInflictor(const FLOAT3D &vPos);
  // An entity of a class file, placed and started with EVoid; the caller may set properties in pSetUp first.
  template <class Class, class SetUp>
  Class *NewOf(const char *strClassFile, const FLOAT3D &vPos, const ANGLE3D &aAngles, const SetUp &pSetUp) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, aAngles), CTFileName(strClassFile));
    pSetUp(*static_cast<Class *>(pen));
    pen->Initialize();
    return static_cast<Class *>(pen);
  }
  void Run(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
  void Deliver() { wo.HandleSentEvents(); }
  // The sounds played so far whose file name ends so, in order.
  static std::vector<const CSoundRecord *> PlaysOf(const char *strEnd);
};

// For worlds that are saved: saved worlds name their classes by file, so the player and geometry doubles are
// registered by file.
class EnemiesByFileTest : public EnemiesTest {
protected:
  static constexpr const char *PlayerClass = "Classes\\EnemiesPlayer.ecl";
  static constexpr const char *GeometryClass = "Classes\\EnemiesGeometry.ecl";
  void SetUp() override;
  void TearDown() override;
};

// Saved worlds on the fixture's floor, with the feller by file too, and the session's skill put back to easy
// after each test.
class EnemiesSavedTest : public EnemiesByFileTest {
protected:
  static constexpr const char *FellerClass = "Classes\\EnemiesFeller.ecl";
  void SetUp() override;
  void TearDown() override;
  static void SetSkill(INDEX iSkill);
};

} // namespace EnemiesTestClasses
