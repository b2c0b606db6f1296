// Grunts and bonemen saved mid-attack and loaded run on as the straight run, bit for bit: a soldier in its
// burst and a commander and a skeletal commander in their fans, a boneman in its leap and in its punches.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "enemies/Boneman.h"
#include "enemies/Grunt.h"
#include "enemies/GruntSka.h"

namespace GruntBonemanContinue {

using namespace EnemiesTestClasses;

class GruntBonemanSaveContinueTest : public EnemiesByFileTest {};

void MakeFloorAndPlayer(CWorld &woMake, const FLOAT3D &vPlayer) {
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-60, -1, -60), FLOAT3D(60, 0, 60))), penFloor);
  CEntity *penPlayer = woMake.CreateEntity_t(CPlacement3D(vPlayer, ANGLE3D(0, 0, 0)), &CArenaPlayer_DLLClass);
  penPlayer->Initialize();
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
}

void MakeSquad(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, FLOAT3D(0, 0, -30));
  CGrunt *penSoldier = static_cast<CGrunt *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(-8, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Grunt.ecl")));
  penSoldier->m_gtType = GRT_SOLDIER;
  penSoldier->Initialize();
  CGrunt *penCommander = static_cast<CGrunt *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Grunt.ecl")));
  penCommander->m_gtType = GRT_COMMANDER;
  penCommander->Initialize();
  CGruntSka *penSkeletal = static_cast<CGruntSka *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(8, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\GruntSka.ecl")));
  penSkeletal->m_gstType = GRS_COMMANDER;
  penSkeletal->Initialize();
}

// The boneman starts 7 m off its target: it leaps, lands by it and punches.
void MakeBoneman(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, FLOAT3D(0, 0, -7));
  woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Boneman.ecl"))
      ->Initialize();
}

bool IsIn(const CEntity *pen, SLONG slFirst, SLONG slLast) {
  for (INDEX i = 0; i < pen->GetStateCount(); i++)
    if (pen->GetStateAt(i) >= slFirst && pen->GetStateAt(i) <= slLast) return true;
  return false;
}

// Every other tick of a straight run at which some enemy is in one of the state ranges.
template <class Make>
std::vector<INDEX> TicksWhere(const Make &pMake, INDEX ctTicks,
                              const std::vector<std::pair<SLONG, SLONG>> &aRanges) {
  _pNetwork->ResetSession();
  CWorld wo;
  pMake(wo);
  std::vector<INDEX> aiTicks;
  for (INDEX iTick = 1; iTick <= ctTicks; iTick++) {
    wo.Tick();
    bool bIn = false;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (pen->IsDestroyed()) continue;
      for (const auto &[slFirst, slLast] : aRanges)
        bIn = bIn || IsIn(pen, slFirst, slLast);
    }
    if (bIn) aiTicks.push_back(iTick);
  }
  wo.Clear();
  std::vector<INDEX> aiChosen;
  for (size_t i = 0; i < aiTicks.size(); i += 2)
    aiChosen.push_back(aiTicks[i]);
  return aiChosen;
}

TEST_F(GruntBonemanSaveContinueTest, GruntsMidVolleyRunOnAsStraight) {
  const std::vector<INDEX> aiSaveAt =
      TicksWhere(&MakeSquad, 100,
                 {{CGruntCommon::StateSoldierAttack, CGruntCommon::StateSoldierAttack_06},
                  {CGruntCommon::StateCommanderAttack, CGruntCommon::StateCommanderAttack_12}});
  ASSERT_GE(aiSaveAt.size(), 3U);
  SaveContinue::ExpectContinuesAsStraight(&MakeSquad, 100, aiSaveAt);
}

TEST_F(GruntBonemanSaveContinueTest, BonemanMidLeapAndPunchRunsOnAsStraight) {
  const std::vector<INDEX> aiSaveAt =
      TicksWhere(&MakeBoneman, 100,
                 {{CBoneman::StateJumpKick, CBoneman::StateJumpKick_04},
                  {CEnemyBase::StateChargeHitEnemy, CEnemyBase::StateChargeHitEnemy_05},
                  {CBoneman::StatePunch, CBoneman::StatePunch_08}});
  ASSERT_GE(aiSaveAt.size(), 3U);
  SaveContinue::ExpectContinuesAsStraight(&MakeBoneman, 100, aiSaveAt);
}

} // namespace GruntBonemanContinue
