// Route searches per second over navigation-marker graphs of 500 and 2,000 markers: a grid of corridors
// with cross links, searched from random markers towards random goals, as enemies ask when they lose sight
// of their target.
#include "enemy_ai/NavigationMarker.h"

#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void BuildGraph(CWorld &wo, INDEX ctMarkers, std::vector<CNavigationMarker *> &apnm) {
  INDEX ctSide = 1;
  while (ctSide * ctSide < ctMarkers)
    ctSide++;
  const FLOAT fSpan = (FLOAT)ctSide * 5.0f;
  wo.AddSector(
      CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-10, -10, -10), FLOAT3D(fSpan + 10, 10, fSpan + 10))), 0);
  std::mt19937 rnd(704);
  for (INDEX i = 0; i < ctMarkers; i++) {
    // Jittered so that routes differ in length and few keys tie.
    const FLOAT fX = (FLOAT)(i % ctSide) * 5.0f + (FLOAT)(rnd() % 100) * 0.01f;
    const FLOAT fZ = (FLOAT)(i / ctSide) * 5.0f + (FLOAT)(rnd() % 100) * 0.01f;
    apnm.push_back(static_cast<CNavigationMarker *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(fX, 0, fZ), ANGLE3D(0, 0, 0)), &CNavigationMarker_DLLClass)));
  }
  for (INDEX i = 0; i < ctMarkers; i++) {
    INDEX iSlot = 0;
    if (i % ctSide + 1 < ctSide && i + 1 < ctMarkers) apnm[i]->TargetPointer(iSlot++) = apnm[i + 1];
    if (i + ctSide < ctMarkers) apnm[i]->TargetPointer(iSlot++) = apnm[i + ctSide];
    // Now and then a diagonal, and a gap that makes a wall.
    if (rnd() % 4 == 0 && i + ctSide + 1 < ctMarkers) apnm[i]->TargetPointer(iSlot++) = apnm[i + ctSide + 1];
  }
  for (CNavigationMarker *pnm : apnm)
    pnm->Initialize();
}

} // namespace

static void BM_RouteSearch(benchmark::State &state) {
  CWorld wo;
  std::vector<CNavigationMarker *> apnm;
  BuildGraph(wo, (INDEX)state.range(0), apnm);
  std::mt19937 rnd(12);
  INDEX ctFound = 0;
  for (auto _ : state) {
    CNavigationMarker *pnmFrom = apnm[rnd() % apnm.size()];
    CNavigationMarker *pnmTo = apnm[rnd() % apnm.size()];
    CEntity *penMarker = pnmFrom;
    FLOAT3D vPath;
    PATH_FindNextMarker(pnmFrom, pnmFrom->GetPlacement().pl_PositionVector,
                        pnmTo->GetPlacement().pl_PositionVector, penMarker, vPath);
    ctFound += penMarker != nullptr ? 1 : 0;
    benchmark::DoNotOptimize(vPath);
  }
  state.counters["searches/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.counters["found"] = (double)ctFound / (double)state.iterations();
}
BENCHMARK(BM_RouteSearch)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
