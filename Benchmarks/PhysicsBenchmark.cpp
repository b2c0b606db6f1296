// Ticks per second of a world with 500 moving boxes among 200 brushes, and ray casts per second through it;
// the last argument turns the world's grids off (0) to measure the scan of every brush and entity.
#include <Engine/Entities/MovableEntity.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Physics.h>
#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BuildWorld(CWorld &wo, INDEX ctBoxes, INDEX ctBrushes, std::vector<CEntity *> &apenBoxes) {
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-200, -1, -200), FLOAT3D(200, 0, 200))));
  // Pillars on a grid.
  for (INDEX i = 1; i < ctBrushes; i++) {
    const FLOAT x = (FLOAT)(i % 14) * 28.0f - 182.0f, z = (FLOAT)(i / 14) * 28.0f - 182.0f;
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(x, 0, z), FLOAT3D(x + 2, 4, z + 2))));
  }
  for (INDEX i = 0; i < ctBoxes; i++) {
    const FLOAT x = (FLOAT)(i % 25) * 14.0f - 175.0f, z = (FLOAT)(i / 25) * 17.0f - 170.0f;
    CMovableEntity *pen = static_cast<CMovableEntity *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(x, 1.0f, z), ANGLE3D((FLOAT)(i * 37 % 360), 0, 0)),
                          &CMovableModelEntity_DLLClass));
    pen->SetPhysicsFlags(0x3);
    pen->SetCollisionFlags(ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1));
    pen->SetDesiredTranslation(FLOAT3D(0, 0, -5));
    pen->SetDesiredRotation(ANGLE3D(15, 0, 0));
    apenBoxes.push_back(pen);
  }
}

} // namespace

static void BM_TicksWithMovingBoxes(benchmark::State &state) {
  CWorld wo;
  wo.wo_bAcceleratedQueries = state.range(2) != 0;
  std::vector<CEntity *> apenBoxes;
  BuildWorld(wo, (INDEX)state.range(0), (INDEX)state.range(1), apenBoxes);
  for (auto _ : state) {
    wo.Tick();
  }
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TicksWithMovingBoxes)->Args({500, 200, 1})->Args({500, 200, 0})->Unit(benchmark::kMillisecond);

// Each box casts a 100 m ray ahead of it, thin and thick in turn.
static void BM_RayCastsAmongMovingBoxes(benchmark::State &state) {
  CWorld wo;
  wo.wo_bAcceleratedQueries = state.range(2) != 0;
  std::vector<CEntity *> apenBoxes;
  BuildWorld(wo, (INDEX)state.range(0), (INDEX)state.range(1), apenBoxes);
  wo.RunTicks(20);
  INDEX ctHits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < apenBoxes.size(); i++) {
      CPlacement3D pl = apenBoxes[i]->GetPlacement();
      pl.pl_PositionVector(2) += 0.5f;
      CCastRay cr(apenBoxes[i], pl, 100.0f);
      cr.cr_fTestR = i % 2 == 0 ? 0.0f : 0.2f;
      wo.CastRay(cr);
      ctHits += cr.HasHit() ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(ctHits);
  state.counters["rays/s"] =
      benchmark::Counter((double)state.iterations() * (double)apenBoxes.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RayCastsAmongMovingBoxes)
    ->Args({500, 200, 1})
    ->Args({500, 200, 0})
    ->Unit(benchmark::kMillisecond);
