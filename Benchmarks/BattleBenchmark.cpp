// The battle: bodies walking in circles among crates in an arena, with idle marker-like entities, moving only
// or sensing (each body casts one ray ahead and asks for the entities within 30 m every tick). Each run
// reports ticks per second, heap allocations per body per tick and the ratio of its time to the tight-loop
// bound (TightLoop.cpp) doing the same moves with plain structs. Every battle comes in two forms: boxes as
// lists set on the entities, and boxes from models (the bodies' models and the markers' editor models), as
// the library's entities have them.
#include "AllocationCounter.h"
#include "BattleLayout.h"
#include "BoxModels.h"
#include "PositionHash.h"
#include "TightLoop.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Physics.h>
#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr ULONG ulBodyFlags = ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1);
// Ticks run before measuring, so that bodies have landed and buffers have grown.
constexpr INDEX ctWarmUpTicks = 40;

FLOATaabbox3D BoxOf(const BattleBox &bb) {
  return FLOATaabbox3D(FLOAT3D(bb.bb_afMin[0], bb.bb_afMin[1], bb.bb_afMin[2]),
                       FLOAT3D(bb.bb_afMax[0], bb.bb_afMax[1], bb.bb_afMax[2]));
}

CPlacement3D PlacementOf(const BattleBody &bb) {
  return CPlacement3D(FLOAT3D(bb.bb_afPosition[0], bb.bb_afPosition[1], bb.bb_afPosition[2]),
                      ANGLE3D(bb.bb_fHeading, 0, 0));
}

void BuildBattle(CWorld &wo, const BattleLayout &bl, std::vector<CMovableEntity *> &apenBodies,
                 bool bModels = false) {
  for (const BattleBox &bb : bl.bl_abbBrushes)
    wo.AddBrush(CBrush::BoxFaces(BoxOf(bb)));
  const FLOATaabbox3D boxBody(FLOAT3D(-BATTLE_BODY_HALF, 0, -BATTLE_BODY_HALF),
                              FLOAT3D(BATTLE_BODY_HALF, BATTLE_BODY_HEIGHT, BATTLE_BODY_HALF));
  for (const BattleBody &bb : bl.bl_abbBodies) {
    auto *pen =
        static_cast<CMovableEntity *>(wo.CreateEntity_t(PlacementOf(bb), &CMovableModelEntity_DLLClass));
    if (bModels) {
      GiveBoxModel(pen, boxBody);
    } else {
      pen->en_aboxCollision = {boxBody};
      pen->en_RenderType = RT_MODEL;
    }
    pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
    pen->SetCollisionFlags(ulBodyFlags);
    pen->SetDesiredTranslation(FLOAT3D(0, 0, -bb.bb_fSpeed));
    pen->SetDesiredRotation(ANGLE3D(bb.bb_fTurn, 0, 0));
    wo.wo_sgGrid.Update(pen);
    apenBodies.push_back(pen);
  }
  // Markers: entities that stand where they were put and do nothing.
  for (const BattleBody &bb : bl.bl_abbIdle) {
    CEntity *pen = wo.CreateEntity_t(PlacementOf(bb), &CEntity_DLLClass);
    if (bModels) GiveBoxModel(pen, MarkerBox(), true);
  }
}

void Sense(CWorld &wo, const std::vector<CMovableEntity *> &apenBodies, std::vector<CEntity *> &apenNear,
           INDEX &ctSeen) {
  for (CMovableEntity *pen : apenBodies) {
    CPlacement3D pl = pen->GetPlacement();
    pl.pl_PositionVector(2) += 1.5f;
    CCastRay cr(pen, pl, BATTLE_SENSE_RAY);
    wo.CastRay(cr);
    wo.FindEntitiesInSphere(pen->GetPlacement().pl_PositionVector, BATTLE_SENSE_RADIUS, apenNear);
    ctSeen += (INDEX)apenNear.size() + (cr.HasHit() ? 1 : 0);
  }
}

// Nanoseconds per tick of the tight-loop bound for the same layout, timed over enough ticks to be steady.
double BoundNanosecondsPerTick(const BattleLayout &bl) {
  CTightLoopBattle tl(bl);
  for (INDEX i = 0; i < ctWarmUpTicks; i++)
    tl.Tick();
  INDEX ctTicks = 0;
  const auto tmStart = std::chrono::steady_clock::now();
  auto tmNow = tmStart;
  while (ctTicks < 20 || tmNow - tmStart < std::chrono::milliseconds(200)) {
    tl.Tick();
    ctTicks++;
    tmNow = std::chrono::steady_clock::now();
  }
  benchmark::DoNotOptimize(tl.Checksum());
  return std::chrono::duration<double, std::nano>(tmNow - tmStart).count() / (double)ctTicks;
}

// Arguments: bodies, arena size in metres, sensing (0 or 1), idle entities, boxes from models (0 or 1).
void BM_Battle(benchmark::State &state) {
  const BattleLayout bl =
      MakeBattleLayout((INDEX)state.range(0), (FLOAT)state.range(1), (INDEX)state.range(3));
  const bool bSensing = state.range(2) != 0;
  const double dBound = BoundNanosecondsPerTick(bl);
  CWorld wo;
  std::vector<CMovableEntity *> apenBodies;
  BuildBattle(wo, bl, apenBodies, state.range(4) != 0);
  std::vector<CEntity *> apenNear;
  INDEX ctSeen = 0;
  for (INDEX i = 0; i < ctWarmUpTicks; i++) {
    wo.Tick();
    if (bSensing) Sense(wo, apenBodies, apenNear, ctSeen);
  }
  // The bits of every body's position after the warm-up: the same in every build of the engine.
  state.SetLabel(PositionHash(apenBodies));
  const std::size_t ctAllocationsBefore = HeapAllocationCount();
  const auto tmStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    MeasuredTick(wo);
    if (bSensing) Sense(wo, apenBodies, apenNear, ctSeen);
  }
  const double dEngine =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - tmStart).count() /
      (double)state.iterations();
  const double dBodyTicks = (double)state.iterations() * (double)apenBodies.size();
  benchmark::DoNotOptimize(ctSeen);
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.counters["us/body"] = dEngine / 1000.0 / (double)apenBodies.size();
  state.counters["allocs/body/tick"] = (double)(HeapAllocationCount() - ctAllocationsBefore) / dBodyTicks;
  // Moving only compares with the bound; sensing adds work the bound does not do.
  if (!bSensing) state.counters["x bound"] = dEngine / dBound;
}
// Each battle with box lists, then with boxes from models, side by side.
void BattleArgs(benchmark::internal::Benchmark *pb) {
  pb->ArgNames({"bodies", "arena", "sense", "idle", "model"});
  for (const auto &aArgs : std::vector<std::vector<int64_t>>{{201, 120, 0, 500},
                                                             {201, 120, 1, 500},
                                                             {201, 400, 0, 500},
                                                             {201, 400, 1, 500},
                                                             {100, 400, 0, 500},
                                                             {400, 400, 0, 500},
                                                             {800, 400, 0, 500},
                                                             {1600, 400, 0, 500},
                                                             {1600, 400, 1, 500}}) {
    for (int64_t iModel : {0, 1})
      pb->Args({aArgs[0], aArgs[1], aArgs[2], aArgs[3], iModel});
  }
}
BENCHMARK(BM_Battle)->Apply(BattleArgs)->Unit(benchmark::kMicrosecond);

// The tight-loop bound alone, for the record.
void BM_TightLoopBound(benchmark::State &state) {
  CTightLoopBattle tl(MakeBattleLayout((INDEX)state.range(0), (FLOAT)state.range(1)));
  for (auto _ : state)
    tl.Tick();
  benchmark::DoNotOptimize(tl.Checksum());
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TightLoopBound)
    ->ArgNames({"bodies", "arena"})
    ->Args({201, 120})
    ->Args({201, 400})
    ->Unit(benchmark::kMicrosecond);

// Idle entities: what an entity that does nothing costs per tick, among a few moving bodies (their queries
// make the world look at its entities): the tick with the idle entities less the tick without, per entity.
double NanosecondsPerTick(CWorld &wo, INDEX ctTicks) {
  const auto tmStart = std::chrono::steady_clock::now();
  wo.RunTicks(ctTicks);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - tmStart).count() /
         (double)ctTicks;
}

void BM_IdleEntities(benchmark::State &state) {
  const INDEX ctIdle = (INDEX)state.range(0);
  const bool bModels = state.range(1) != 0;
  constexpr INDEX ctBodies = 20;
  CWorld woWithout, woWith;
  std::vector<CMovableEntity *> apenBodies;
  BuildBattle(woWithout, MakeBattleLayout(ctBodies, 400, 0), apenBodies, bModels);
  BuildBattle(woWith, MakeBattleLayout(ctBodies, 400, ctIdle), apenBodies, bModels);
  woWithout.RunTicks(ctWarmUpTicks);
  woWith.RunTicks(ctWarmUpTicks);
  double dWithout = 0.0, dWith = 0.0;
  for (auto _ : state) {
    dWithout += NanosecondsPerTick(woWithout, 20);
    dWith += NanosecondsPerTick(woWith, 20);
  }
  state.counters["ns/idle"] = (dWith - dWithout) / (double)state.iterations() / (double)ctIdle;
}
BENCHMARK(BM_IdleEntities)
    ->ArgNames({"idle", "model"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// The dense battle after its warm-up, with what its sensing fills.
struct CDenseBattle {
  CWorld db_wo;
  std::vector<CMovableEntity *> db_apenBodies;
  std::vector<CEntity *> db_apenNear;
  INDEX db_ctSeen = 0;

  explicit CDenseBattle(bool bModels) {
    BuildBattle(db_wo, MakeBattleLayout(201, 120), db_apenBodies, bModels);
    db_wo.RunTicks(ctWarmUpTicks);
  }
};

// Sphere queries of 30 m and ray casts of 50 m from every body of the dense battle, frozen mid-run.
void BM_BattleQueries(benchmark::State &state) {
  const bool bRays = state.range(0) != 0;
  CDenseBattle db(state.range(1) != 0);
  CWorld &wo = db.db_wo;
  INDEX &ctSeen = db.db_ctSeen;
  for (auto _ : state) {
    for (CMovableEntity *pen : db.db_apenBodies) {
      if (bRays) {
        CPlacement3D pl = pen->GetPlacement();
        pl.pl_PositionVector(2) += 1.5f;
        CCastRay cr(pen, pl, BATTLE_SENSE_RAY);
        wo.CastRay(cr);
        ctSeen += cr.HasHit() ? 1 : 0;
      } else {
        wo.FindEntitiesInSphere(pen->GetPlacement().pl_PositionVector, BATTLE_SENSE_RADIUS, db.db_apenNear);
        ctSeen += (INDEX)db.db_apenNear.size();
      }
    }
  }
  benchmark::DoNotOptimize(ctSeen);
  state.counters[bRays ? "rays/s" : "queries/s"] = benchmark::Counter(
      (double)state.iterations() * (double)db.db_apenBodies.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleQueries)
    ->ArgNames({"rays", "model"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The sensing of the dense battle alone (each body's ray, then its sphere query), frozen or timed between
// the ticks of the running battle: what sensing costs as the battle does it, beside BM_BattleQueries.
void BM_BattleSensing(benchmark::State &state) {
  const bool bTicking = state.range(0) != 0;
  CDenseBattle db(state.range(1) != 0);
  for (auto _ : state) {
    if (bTicking) {
      state.PauseTiming();
      db.db_wo.Tick();
      state.ResumeTiming();
    }
    Sense(db.db_wo, db.db_apenBodies, db.db_apenNear, db.db_ctSeen);
  }
  benchmark::DoNotOptimize(db.db_ctSeen);
  state.counters["bodies/s"] = benchmark::Counter(
      (double)state.iterations() * (double)db.db_apenBodies.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleSensing)
    ->ArgNames({"ticking", "model"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The dense battle with every tenth body put beyond the arena's floor, so that it falls for the whole run
// (a minute of ticks): the ticks should cost about the same all along. Reports the median tick, the slowest
// tick and the 99th percentile as multiples of the median (by processor time), and the position hash after
// the run.
void BM_BattleFalling(benchmark::State &state) {
  BattleLayout bl = MakeBattleLayout(201, 120);
  for (size_t i = 0; i < bl.bl_abbBodies.size(); i += 10)
    bl.bl_abbBodies[i].bb_afPosition[0] = bl.bl_fArena * 0.5f + 20.0f;
  CWorld wo;
  std::vector<CMovableEntity *> apenBodies;
  BuildBattle(wo, bl, apenBodies, state.range(0) != 0);
  wo.RunTicks(ctWarmUpTicks);
  // Each tick by the processor time it took, which a shared machine's other work leaves out.
  std::vector<double> adTicks;
  for (auto _ : state) {
    const std::clock_t clStart = std::clock();
    MeasuredTick(wo);
    adTicks.push_back((double)(std::clock() - clStart) * 1e6 / (double)CLOCKS_PER_SEC);
  }
  state.SetLabel(PositionHash(apenBodies));
  std::vector<double> adSorted = adTicks;
  std::sort(adSorted.begin(), adSorted.end());
  const double dMedian = adSorted[adSorted.size() / 2];
  state.counters["median us"] = dMedian;
  state.counters["max x median"] = adSorted.back() / dMedian;
  state.counters["p99 x median"] = adSorted[adSorted.size() * 99 / 100] / dMedian;
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleFalling)
    ->ArgName("model")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

} // namespace
