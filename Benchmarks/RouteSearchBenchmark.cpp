// Route searches per second over navigation-marker graphs of 500 and 2,000 markers: a grid of corridors
// with cross links, searched from random markers towards random goals, as enemies ask when they lose sight
// of their target.
#include "enemy_ai/NavigationMarker.h"

#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// With bWall, a wall down the middle column lets routes across only through the last row, so that searches
// flood the half they start in and their open list grows long.
void BuildGraph(CWorld &wo, INDEX ctMarkers, std::vector<CNavigationMarker *> &apnm, bool bWall = false) {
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
    const bool bWalled = bWall && i % ctSide == ctSide / 2 && i + ctSide < ctMarkers;
    if (bWalled) {
      apnm[i]->TargetPointer(iSlot++) = apnm[i + ctSide];
      continue;
    }
    if (i % ctSide + 1 < ctSide && i + 1 < ctMarkers) apnm[i]->TargetPointer(iSlot++) = apnm[i + 1];
    if (i + ctSide < ctMarkers) apnm[i]->TargetPointer(iSlot++) = apnm[i + ctSide];
    // Now and then a diagonal, and a gap that makes a wall.
    if (rnd() % 4 == 0 && i + ctSide + 1 < ctMarkers) apnm[i]->TargetPointer(iSlot++) = apnm[i + ctSide + 1];
  }
  for (CNavigationMarker *pnm : apnm)
    pnm->Initialize();
}

// Searches between the pairs the picker gives, as an enemy at the first marker would ask.
template <class PickPair> void RunSearches(benchmark::State &state, PickPair pickPair) {
  INDEX ctFound = 0;
  for (auto _ : state) {
    CNavigationMarker *pnmFrom, *pnmTo;
    pickPair(pnmFrom, pnmTo);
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

} // namespace

static void BM_RouteSearch(benchmark::State &state) {
  CWorld wo;
  std::vector<CNavigationMarker *> apnm;
  BuildGraph(wo, (INDEX)state.range(0), apnm);
  std::mt19937 rnd(12);
  RunSearches(state, [&](CNavigationMarker *&pnmFrom, CNavigationMarker *&pnmTo) {
    pnmFrom = apnm[rnd() % apnm.size()];
    pnmTo = apnm[rnd() % apnm.size()];
  });
}
BENCHMARK(BM_RouteSearch)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Across the wall, from a marker left of it to one right of it.
static void BM_RouteSearchAroundWall(benchmark::State &state) {
  CWorld wo;
  std::vector<CNavigationMarker *> apnm;
  BuildGraph(wo, (INDEX)state.range(0), apnm, true);
  INDEX ctSide = 1;
  while (ctSide * ctSide < (INDEX)apnm.size())
    ctSide++;
  const INDEX ctRows = (INDEX)apnm.size() / ctSide;
  std::mt19937 rnd(13);
  RunSearches(state, [&](CNavigationMarker *&pnmFrom, CNavigationMarker *&pnmTo) {
    pnmFrom = apnm[(INDEX)(rnd() % ctRows) * ctSide + (INDEX)(rnd() % (ctSide / 2))];
    pnmTo =
        apnm[(INDEX)(rnd() % ctRows) * ctSide + ctSide / 2 + 1 + (INDEX)(rnd() % (ctSide - ctSide / 2 - 1))];
  });
}
BENCHMARK(BM_RouteSearchAroundWall)->Arg(2000)->Unit(benchmark::kMicrosecond);
