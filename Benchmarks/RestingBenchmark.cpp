// Bodies at rest: 1,000 boxes lying on a floor among pillars while a few walkers keep crossing the field,
// with sleeping bodies on and off (the second argument). Reports the tick's time per resting body and how
// many of them sleep. And resting piles: 500 bodies asleep among 3,000 brushes while something far away
// moves: a platform 200 m off going up and down, or a body falling faster than 30 m a tick.
#include "BoxModels.h"
#include "PositionHash.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/World/Physics.h>
#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr INDEX ctWalkers = 8;
constexpr INDEX ctPillars = 100;
// Ticks for the dropped boxes to land and come to rest before the measuring starts.
constexpr INDEX ctSettleTicks = 60;
// Ticks a walker walks one way before it turns.
constexpr INDEX ctLegTicks = 80;

struct CRestingField {
  std::vector<CMovableEntity *> rf_apenResting;
  std::vector<CMovableEntity *> rf_apenWalkers;
};

CMovableEntity *Box(CWorld &wo, const FLOAT3D &vPos) {
  auto *pen = static_cast<CMovableEntity *>(
      wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CMovableModelEntity_DLLClass));
  pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
  pen->SetCollisionFlags(ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1));
  return pen;
}

// Rows of boxes 3 m apart, with lanes 6 m wide every fourth row where the walkers go.
void BuildField(CWorld &wo, INDEX ctResting, CRestingField &rf) {
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-200, -1, -200), FLOAT3D(200, 0, 200))));
  for (INDEX i = 0; i < ctPillars; i++) {
    const FLOAT x = (FLOAT)(i % 10) * 16.0f - 80.0f, z = (FLOAT)(i / 10) * 16.0f - 78.0f;
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(x, 0, z), FLOAT3D(x + 1, 4, z + 1))));
  }
  for (INDEX i = 0; i < ctResting; i++) {
    const INDEX iRow = i / 32, iColumn = i % 32;
    const FLOAT z = (FLOAT)iRow * 3.0f + (FLOAT)(iRow / 4) * 6.0f - 80.0f;
    rf.rf_apenResting.push_back(Box(wo, FLOAT3D((FLOAT)iColumn * 3.0f - 47.5f, 0.5f, z)));
  }
  for (INDEX i = 0; i < ctWalkers; i++) {
    const FLOAT z = (FLOAT)(i % 8) * 18.0f - 80.0f + 4.0f * 3.0f - 1.5f;
    rf.rf_apenWalkers.push_back(Box(wo, FLOAT3D(-50.0f + 4.0f * (FLOAT)i, 0.5f, z)));
  }
}

void SteerWalkers(const CRestingField &rf, INDEX iTick) {
  const FLOAT fSpeed = (iTick / ctLegTicks) % 2 == 0 ? 5.0f : -5.0f;
  for (CMovableEntity *pen : rf.rf_apenWalkers)
    pen->SetDesiredTranslation(FLOAT3D(fSpeed, 0, 0));
}

} // namespace

static void BM_RestingBodies(benchmark::State &state) {
  CWorld wo;
  wo.wo_bSleepingBodies = state.range(1) != 0;
  CRestingField rf;
  BuildField(wo, (INDEX)state.range(0), rf);
  INDEX iTick = 0;
  for (; iTick < ctSettleTicks; iTick++) {
    SteerWalkers(rf, iTick);
    wo.Tick();
  }
  for (auto _ : state) {
    SteerWalkers(rf, iTick++);
    wo.Tick();
  }
  INDEX ctAsleep = 0;
  for (CMovableEntity *pen : rf.rf_apenResting)
    ctAsleep += pen->IsResting() ? 1 : 0;
  state.counters["ns/resting body"] =
      benchmark::Counter((double)state.iterations() * (double)rf.rf_apenResting.size() * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The share of resting bodies asleep after the last tick.
  state.counters["asleep"] = (double)ctAsleep / (double)rf.rf_apenResting.size();
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RestingBodies)
    ->ArgNames({"resting", "sleep"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

namespace {

constexpr INDEX ctPileBodies = 500;
constexpr INDEX ctPileBrushes = 3000;
// Ticks the platform goes one way before it turns.
constexpr INDEX ctPlatformLegTicks = 40;
// The faller's speed as it starts from the top (m/s): 35 m a tick.
constexpr FLOAT fFallSpeed = 700.0f;
constexpr FLOAT fFallTop = 5000.0f;

} // namespace

// Arguments: what moves (0 the platform, 1 the faller), boxes from models (0 or 1).
static void BM_RestingPile(benchmark::State &state) {
  const bool bFaller = state.range(0) != 0, bModels = state.range(1) != 0;
  CWorld wo;
  // A floor 600 m across with pillars 11 m apart all over it but where the pile lies.
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-300, -1, -300), FLOAT3D(300, 0, 300))));
  INDEX ctBrushes = 1;
  for (INDEX i = 0; ctBrushes < ctPileBrushes; i++) {
    const FLOAT x = (FLOAT)(i % 54) * 11.0f - 295.0f, z = (FLOAT)(i / 54) * 11.0f - 295.0f;
    if (Abs(x) < 40.0f && Abs(z) < 40.0f) continue;
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(x, 0, z), FLOAT3D(x + 1, 3, z + 1))));
    ctBrushes++;
  }
  const FLOATaabbox3D boxBody(FLOAT3D(-0.4f, 0, -0.4f), FLOAT3D(0.4f, 0.8f, 0.4f));
  std::vector<CMovableEntity *> apenPile;
  for (INDEX i = 0; i < ctPileBodies; i++) {
    const FLOAT x = (FLOAT)(i % 25) * 2.0f - 24.0f, z = (FLOAT)(i / 25) * 2.0f - 19.0f;
    CMovableEntity *pen = Box(wo, FLOAT3D(x, 0.5f, z));
    if (bModels) {
      GiveBoxModel(pen, boxBody);
    } else {
      pen->en_aboxCollision = {boxBody};
    }
    apenPile.push_back(pen);
  }
  CMovableEntity *penMover;
  if (bFaller) {
    // Off the floor's edge, where nothing stops it.
    penMover = Box(wo, FLOAT3D(-350, fFallTop, 0));
    penMover->en_aboxCollision = {boxBody};
  } else {
    penMover = static_cast<CMovableEntity *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(200, 0, 0), ANGLE3D()), &CMovableBrushEntity_DLLClass));
    penMover->InitAsBrush();
    penMover->SetCollisionFlags(ECF_BRUSH | ECF_TEST(1));
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-2, 0, -2), FLOAT3D(2, 0.5f, 2))), penMover);
  }
  INDEX iTick = 0;
  auto move = [&]() {
    if (bFaller) {
      // From the top again once far below, fast from the start.
      if (iTick % 300 == 0) {
        penMover->Teleport(CPlacement3D(FLOAT3D(-350, fFallTop, 0), ANGLE3D()), FALSE);
        penMover->en_vCurrentTranslationAbsolute = FLOAT3D(0, -fFallSpeed, 0);
      }
    } else {
      const FLOAT fSpeed = (iTick / ctPlatformLegTicks) % 2 == 0 ? 1.0f : -1.0f;
      penMover->SetDesiredTranslation(FLOAT3D(0, fSpeed, 0));
    }
    iTick++;
  };
  for (INDEX i = 0; i < ctSettleTicks; i++) {
    move();
    wo.Tick();
  }
  state.SetLabel(PositionHash(apenPile));
  for (auto _ : state) {
    move();
    MeasuredTick(wo);
  }
  INDEX ctAsleep = 0;
  for (CMovableEntity *pen : apenPile)
    ctAsleep += pen->IsResting() ? 1 : 0;
  state.counters["ns/sleeper"] =
      benchmark::Counter((double)state.iterations() * (double)apenPile.size() * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["asleep"] = (double)ctAsleep / (double)apenPile.size();
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RestingPile)
    ->ArgNames({"faller", "model"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
