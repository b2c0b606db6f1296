// Ticks per second of a world with 500 moving boxes among 200 brushes.
#include <Engine/Entities/MovableEntity.h>
#include <Engine/World/Physics.h>
#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

static void BM_TicksWithMovingBoxes(benchmark::State &state) {
  CWorld wo;
  const INDEX ctBoxes = (INDEX)state.range(0);
  const INDEX ctBrushes = (INDEX)state.range(1);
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
  }
  for (auto _ : state) {
    wo.Tick();
  }
  state.counters["ticks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TicksWithMovingBoxes)->Args({500, 200})->Unit(benchmark::kMillisecond);
