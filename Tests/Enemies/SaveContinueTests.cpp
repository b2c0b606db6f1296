// Regular enemies saved mid-attack and loaded run on as the straight run, bit for bit: a fire cracker in its
// volley and a bomber with the bomb in its hand or in flight, a kamikaze in its run and at its blast, a guffy
// between its shots and its pause, a zeroz in its crouch and its leaps, a woman carrying her kamikaze in and
// letting it go.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "enemies/Guffy.h"
#include "enemies/Headman.h"
#include "enemies/Woman.h"
#include "enemies/Zeroz.h"

namespace {

using namespace EnemiesTestClasses;

class EnemiesSaveContinueTest : public EnemiesByFileTest {};

void MakeArena(CWorld &woMake, const std::vector<std::pair<HeadmanType, FLOAT3D>> &aHeadmen) {
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-60, -1, -60), FLOAT3D(60, 0, 60))), penFloor);
  CEntity *penPlayer =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -22), ANGLE3D(0, 0, 0)), &CArenaPlayer_DLLClass);
  penPlayer->Initialize();
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
  for (const auto &[hdt, vPos] : aHeadmen) {
    CHeadman *pen = static_cast<CHeadman *>(
        woMake.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\Headman.ecl")));
    pen->m_hdtType = hdt;
    pen->Initialize();
  }
}

void MakeVolleyAndThrow(CWorld &woMake) {
  MakeArena(woMake, {{HDT_FIRECRACKER, FLOAT3D(-6, 0, 0)}, {HDT_BOMBER, FLOAT3D(6, 0, 0)}});
}

void MakeKamikazeRun(CWorld &woMake) {
  MakeArena(woMake, {{HDT_KAMIKAZE, FLOAT3D(0, 0, 8)}});
}

void MakeGuffyPair(CWorld &woMake) {
  MakeArena(woMake, {});
  CEntity *pen = woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 10), ANGLE3D(0, 0, 0)),
                                       CTFileName("Classes\\Guffy.ecl"));
  pen->Initialize();
}

void MakeZerozLeaps(CWorld &woMake) {
  MakeArena(woMake, {});
  CEntity *pen = woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)),
                                       CTFileName("Classes\\Zeroz.ecl"));
  pen->Initialize();
}

void MakeCarrierFlight(CWorld &woMake) {
  MakeArena(woMake, {});
  CWoman *pen = static_cast<CWoman *>(woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 40), ANGLE3D(0, 0, 0)),
                                                            CTFileName("Classes\\Woman.ecl")));
  pen->m_bKamikazeCarrier = TRUE;
  pen->m_EeftType = EFT_FLY_ONLY;
  pen->Initialize();
}

bool IsIn(const CEntity *pen, SLONG slFirst, SLONG slLast) {
  for (INDEX i = 0; i < pen->GetStateCount(); i++)
    if (pen->GetStateAt(i) >= slFirst && pen->GetStateAt(i) <= slLast) return true;
  return false;
}

// The ticks of a straight run at which some headman is where the test wants it, a few of them.
template <class Make, class Test>
std::vector<INDEX> TicksWhere(const Make &pMake, INDEX ctTicks, const Test &pTest) {
  _pNetwork->ResetSession();
  CWorld wo;
  pMake(wo);
  std::vector<INDEX> aiTicks;
  for (INDEX iTick = 1; iTick <= ctTicks; iTick++) {
    wo.Tick();
    for (CEntity *pen : wo.wo_apenEntities) {
      const CHeadman *penHeadman = VX_AS(CHeadman, pen);
      if (penHeadman != nullptr && !pen->IsDestroyed() && pTest(*penHeadman)) {
        aiTicks.push_back(iTick);
        break;
      }
    }
  }
  wo.Clear();
  // Every third of them, so that each stage is saved at least once.
  std::vector<INDEX> aiChosen;
  for (size_t i = 0; i < aiTicks.size(); i += 3)
    aiChosen.push_back(aiTicks[i]);
  return aiChosen;
}

TEST_F(EnemiesSaveContinueTest, VolleyAndThrowRunOnAsStraight) {
  const std::vector<INDEX> aiVolley = TicksWhere(&MakeVolleyAndThrow, 120, [](const CHeadman &en) {
    return IsIn(&en, CHeadman::StateFirecrackerAttack, CHeadman::StateFirecrackerAttack_16);
  });
  const std::vector<INDEX> aiThrow = TicksWhere(&MakeVolleyAndThrow, 120, [](const CHeadman &en) {
    return IsIn(&en, CHeadman::StateBomberAttack_04, CHeadman::StateBomberAttack_08);
  });
  ASSERT_FALSE(aiVolley.empty());
  ASSERT_FALSE(aiThrow.empty());
  std::vector<INDEX> aiSaveAt = aiVolley;
  aiSaveAt.insert(aiSaveAt.end(), aiThrow.begin(), aiThrow.end());
  std::sort(aiSaveAt.begin(), aiSaveAt.end());
  aiSaveAt.erase(std::unique(aiSaveAt.begin(), aiSaveAt.end()), aiSaveAt.end());
  SaveContinue::ExpectContinuesAsStraight(&MakeVolleyAndThrow, 120, aiSaveAt);
}

TEST_F(EnemiesSaveContinueTest, KamikazeRunRunsOnAsStraight) {
  std::vector<INDEX> aiSaveAt =
      TicksWhere(&MakeKamikazeRun, 80, [](const CHeadman &en) { return en.m_bAttackSound != FALSE; });
  ASSERT_FALSE(aiSaveAt.empty());
  // And right after the blast, which ends the kamikaze in the tick it comes, while its effects are under way.
  const INDEX iLastRunning = aiSaveAt.back() + 2;
  aiSaveAt.push_back(iLastRunning + 1);
  aiSaveAt.push_back(iLastRunning + 2);
  std::sort(aiSaveAt.begin(), aiSaveAt.end());
  aiSaveAt.erase(std::unique(aiSaveAt.begin(), aiSaveAt.end()), aiSaveAt.end());
  SaveContinue::ExpectContinuesAsStraight(&MakeKamikazeRun, 80, aiSaveAt);
}

TEST_F(EnemiesSaveContinueTest, GuffyBetweenItsShotsRunsOnAsStraight) {
  std::vector<INDEX> aiSaveAt;
  {
    _pNetwork->ResetSession();
    CWorld wo;
    MakeGuffyPair(wo);
    for (INDEX iTick = 1; iTick <= 100; iTick++) {
      wo.Tick();
      for (CEntity *pen : wo.wo_apenEntities)
        if (VX_AS(CGuffy, pen) != nullptr && IsIn(pen, CGuffy::StateFire, CGuffy::StateFire_06) &&
            iTick % 2 == 0)
          aiSaveAt.push_back(iTick);
    }
    wo.Clear();
  }
  ASSERT_FALSE(aiSaveAt.empty());
  SaveContinue::ExpectContinuesAsStraight(&MakeGuffyPair, 100, aiSaveAt);
}

TEST_F(EnemiesSaveContinueTest, ZerozLeapingRunsOnAsStraight) {
  std::vector<INDEX> aiSaveAt;
  {
    _pNetwork->ResetSession();
    CWorld wo;
    MakeZerozLeaps(wo);
    for (INDEX iTick = 1; iTick <= 120; iTick++) {
      wo.Tick();
      for (CEntity *pen : wo.wo_apenEntities)
        if (VX_AS(CZeroz, pen) != nullptr &&
            IsIn(pen, CZeroz::StateJumpAtTarget, CZeroz::StateJumpAtTarget_03) && iTick % 2 == 0)
          aiSaveAt.push_back(iTick);
    }
    wo.Clear();
  }
  ASSERT_FALSE(aiSaveAt.empty());
  SaveContinue::ExpectContinuesAsStraight(&MakeZerozLeaps, 120, aiSaveAt);
}

// Saved while she carries it, as she lets it go and while the released kamikaze runs.
TEST_F(EnemiesSaveContinueTest, CarrierAndHerKamikazeRunOnAsStraight) {
  std::vector<INDEX> aiSaveAt;
  {
    _pNetwork->ResetSession();
    CWorld wo;
    MakeCarrierFlight(wo);
    bool bReleased = false;
    for (INDEX iTick = 1; iTick <= 120; iTick++) {
      wo.Tick();
      bool bHeadman = false;
      for (CEntity *pen : wo.wo_apenEntities)
        bHeadman = bHeadman || (VX_AS(CHeadman, pen) != nullptr && !pen->IsDestroyed());
      if (bHeadman && !bReleased) aiSaveAt.push_back(iTick);
      bReleased = bReleased || bHeadman;
      if (iTick % 10 == 0) aiSaveAt.push_back(iTick);
    }
    wo.Clear();
    EXPECT_TRUE(bReleased);
  }
  std::sort(aiSaveAt.begin(), aiSaveAt.end());
  aiSaveAt.erase(std::unique(aiSaveAt.begin(), aiSaveAt.end()), aiSaveAt.end());
  SaveContinue::ExpectContinuesAsStraight(&MakeCarrierFlight, 120, aiSaveAt);
}

} // namespace
