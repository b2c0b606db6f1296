// Moving doors beside bodies at rest: 1,000 boxes lying in rows on a floor while doors of the library's
// moving brush class open and close on their routes between the rows, none (the first argument 0) or 20 of
// them. A door's move may wake only the bodies it could reach; the rest sleep through it. Reports the tick's
// time per resting body and how many of them sleep.
#include "BoxModels.h"
#include "PositionHash.h"

#include "level/MovingBrush.h"
#include "level/MovingBrushMarker.h"

#include <Engine/Entities/CollisionFlags.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr INDEX ctDoorBodies = 1000;
// Ticks for the boxes to land and the doors to start before the measuring starts.
constexpr INDEX ctDoorSettleTicks = 60;

CMovableEntity *RestingBox(CWorld &wo, const FLOAT3D &vPos) {
  auto *pen = static_cast<CMovableEntity *>(
      wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CMovableModelEntity_DLLClass));
  pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
  pen->SetCollisionFlags(ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1));
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.4f, 0, -0.4f), FLOAT3D(0.4f, 0.8f, 0.4f))};
  return pen;
}

// A door that slides up 3 m and down again for ever, waiting half a second at each end.
void Door(CWorld &wo, const FLOAT3D &vPos) {
  auto *penDown = static_cast<CMovingBrushMarker *>(
      wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CMovingBrushMarker_DLLClass));
  auto *penUp = static_cast<CMovingBrushMarker *>(
      wo.CreateEntity_t(CPlacement3D(vPos + FLOAT3D(0, 3, 0), ANGLE3D()), &CMovingBrushMarker_DLLClass));
  penDown->m_penTarget = penUp;
  penUp->m_penTarget = penDown;
  penDown->m_fWaitTime = penUp->m_fWaitTime = 0.5f;
  auto *penDoor =
      static_cast<CMovingBrush *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CMovingBrush_DLLClass));
  penDoor->m_penTarget = penDown;
  penDoor->m_bAutoStart = TRUE;
  penDoor->m_fSpeed = 1.5f;
  penDown->Initialize();
  penUp->Initialize();
  penDoor->Initialize();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-2, 0, -0.15f), FLOAT3D(2, 3, 0.15f))), penDoor);
}

} // namespace

static void BM_RestingBesideDoors(benchmark::State &state) {
  CWorld wo;
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-200, -1, -200), FLOAT3D(200, 0, 200))));
  std::vector<CMovableEntity *> apenResting;
  // Rows of 40 boxes 2 m apart, the rows 4 m apart; the doors stand in the lanes between every other row.
  for (INDEX i = 0; i < ctDoorBodies; i++) {
    const INDEX iRow = i / 40, iColumn = i % 40;
    apenResting.push_back(
        RestingBox(wo, FLOAT3D((FLOAT)iColumn * 2.0f - 40.0f, 0.5f, (FLOAT)iRow * 4.0f - 50.0f)));
  }
  const INDEX ctDoors = (INDEX)state.range(0);
  for (INDEX i = 0; i < ctDoors; i++)
    Door(wo, FLOAT3D((FLOAT)(i % 5) * 16.0f - 32.0f, 0, (FLOAT)(i / 5) * 24.0f - 48.0f));
  for (INDEX i = 0; i < ctDoorSettleTicks; i++)
    wo.Tick();
  state.SetLabel(PositionHash(apenResting));
  for (auto _ : state)
    MeasuredTick(wo);
  INDEX ctAsleep = 0;
  for (CMovableEntity *pen : apenResting)
    ctAsleep += pen->IsResting() ? 1 : 0;
  state.counters["ns/resting body"] =
      benchmark::Counter((double)state.iterations() * (double)apenResting.size() * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["asleep"] = (double)ctAsleep / (double)apenResting.size();
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RestingBesideDoors)->ArgNames({"doors"})->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);
