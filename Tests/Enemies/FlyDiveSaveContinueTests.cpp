// The eyeman, the fish and the big head saved in their attacks and loaded run on as the straight run, bit for
// bit: an eyeman biting in the air and one punching on the ground with its mumble under way, a fish winding
// up and discharging with its glow on, big heads asleep and greeting.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "enemies/BigHead.h"
#include "enemies/Eyeman.h"
#include "enemies/Fish.h"

// A named namespace: the test binary is built as one unit with the other enemies' save tests.
namespace FlyDiveSaveContinue {

using namespace EnemiesTestClasses;

class FlyDiveSaveContinueTest : public EnemiesByFileTest {};

// A floor and a player a little way off, who walks into reach and back out.
void MakeFloorAndPlayer(CWorld &woMake, FLOAT fAhead) {
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-60, -1, -60), FLOAT3D(60, 0, 60))), penFloor);
  CEntity *penPlayer =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -fAhead), ANGLE3D(0, 0, 0)), &CArenaPlayer_DLLClass);
  penPlayer->Initialize();
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
}

void MakeEyemen(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 12.0f);
  for (const auto &[eft, vPos] :
       {std::pair{EFT_FLY_ONLY, FLOAT3D(-4, 0, 6)}, {EFT_GROUND_ONLY, FLOAT3D(4, 0, 6)}}) {
    CEyeman *pen = static_cast<CEyeman *>(
        woMake.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\Eyeman.ecl")));
    pen->m_EeftType = eft;
    pen->Initialize();
  }
}

void MakeFish(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 4.0f);
  CFish *pen = static_cast<CFish *>(woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 2), ANGLE3D(0, 0, 0)),
                                                          CTFileName("Classes\\Fish.ecl")));
  pen->m_bInLiquid = FALSE;
  pen->Initialize();
}

// One big head asleep through the run, and one awake that walks up and greets.
void MakeBigHeads(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 4.0f);
  for (const auto &[bSleeping, vPos] : {std::pair{TRUE, FLOAT3D(-2, 0, 2)}, {FALSE, FLOAT3D(2, 0, 6)}}) {
    CBigHead *pen = static_cast<CBigHead *>(
        woMake.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\BigHead.ecl")));
    pen->m_bSleeping = bSleeping;
    pen->m_bhtType = BHT_ZOMBIE;
    pen->Initialize();
  }
}

bool IsIn(const CEntity *pen, SLONG slFirst, SLONG slLast) {
  for (INDEX i = 0; i < pen->GetStateCount(); i++)
    if (pen->GetStateAt(i) >= slFirst && pen->GetStateAt(i) <= slLast) return true;
  return false;
}

// The ticks of a straight run at which the test's condition holds for some entity, and every tenth tick.
template <class Holds> std::vector<INDEX> TicksWhere(void (*pMake)(CWorld &), INDEX ctTicks, Holds holds) {
  std::vector<INDEX> aiTicks;
  _pNetwork->ResetSession();
  CWorld wo;
  pMake(wo);
  INDEX ctHeld = 0;
  for (INDEX iTick = 1; iTick <= ctTicks; iTick++) {
    wo.Tick();
    bool bHolds = false;
    for (CEntity *pen : wo.wo_apenEntities)
      bHolds = bHolds || (!pen->IsDestroyed() && holds(pen));
    ctHeld += bHolds ? 1 : 0;
    if ((bHolds && ctHeld % 2 == 1) || iTick % 10 == 0) aiTicks.push_back(iTick);
  }
  wo.Clear();
  EXPECT_GT(ctHeld, 0);
  return aiTicks;
}

TEST_F(FlyDiveSaveContinueTest, EyemenBitingAndPunchingRunOnAsStraight) {
  const std::vector<INDEX> aiSaveAt = TicksWhere(&MakeEyemen, 160, [](const CEntity *pen) {
    return IsIn(pen, CEyeman::StateFlyHit, CEyeman::StateGroundHit_06) ||
           (VX_AS(CEyeman, pen) != nullptr && VX_AS(CEyeman, pen)->m_bMumbleSoundPlaying);
  });
  SaveContinue::ExpectContinuesAsStraight(&MakeEyemen, 160, aiSaveAt);
}

TEST_F(FlyDiveSaveContinueTest, FishDischargingRunsOnAsStraight) {
  const std::vector<INDEX> aiSaveAt = TicksWhere(&MakeFish, 100, [](const CEntity *pen) {
    const CFish *penFish = VX_AS(CFish, pen);
    return penFish != nullptr &&
           (penFish->m_bAttackingByElectricity || IsIn(pen, CFish::StateDiveHit, CFish::StateDiveHit_06));
  });
  SaveContinue::ExpectContinuesAsStraight(&MakeFish, 100, aiSaveAt);
}

TEST_F(FlyDiveSaveContinueTest, BigHeadsAsleepAndGreetingRunOnAsStraight) {
  const std::vector<INDEX> aiSaveAt = TicksWhere(&MakeBigHeads, 120, [](const CEntity *pen) {
    return IsIn(pen, CBigHead::StateGreet, CBigHead::StateSleepingStart_03);
  });
  SaveContinue::ExpectContinuesAsStraight(&MakeBigHeads, 120, aiSaveAt);
}

} // namespace FlyDiveSaveContinue
