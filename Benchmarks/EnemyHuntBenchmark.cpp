// The hunt: enemies of the least kind hunting one player across a field of crates and a grid of navigation
// markers (editor models, as the library makes them), each with its watcher, chasing, deciding and attacking.
// Reports ticks per second, the time per enemy and tick and heap allocations per enemy and tick, for 50, 200
// and 800 enemies, so that a cost growing faster than the count shows; the enemies and the player take their
// boxes from lists set on them or from their models (the second argument). The label is the hash of every
// enemy's position after the run.
#include "AllocationCounter.h"
#include "BoxModels.h"
#include "PositionHash.h"
#include "common/EntityInfo.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/NavigationMarker.h"
#include "enemy_ai/Watcher.h"
#include "presentation/MusicHolder.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr FLOAT ArenaHalf = 120.0f;
constexpr INDEX ctCrates = 300;
constexpr INDEX ctMarkersSide = 23; // 529 markers, about 10 m apart
constexpr INDEX ctWarmUpTicks = 40;
// Whether the hunt being built gives its enemies and player boxes from models.
bool _bModelBoxes = false;

// The box lists of the hunters, or a model with the same box.
void GiveBox(CEntity *pen, const FLOATaabbox3D &box) {
  if (_bModelBoxes) {
    GiveBoxModel(pen, box);
  } else {
    pen->InitAsModel();
    pen->en_aboxCollision = {box};
  }
}

// The player: a body that walks a wide circle, so that enemies chase and lose sight of it among the crates.
class CHuntedPlayer : public CPlayerEntity {
public:
  BOOL Main(const CEntityEvent &) {
    GiveBox(this, FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f)));
    SetFlags(GetFlags() | ENF_ALIVE);
    SetHealth(1e9f);
    SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
    SetCollisionFlags(0x37D02UL);
    SetDesiredTranslation(FLOAT3D(0, 0, -6));
    SetDesiredRotation(ANGLE3D(8, 0, 0));
    return TRUE;
  }
};

// The least enemy: walks, runs, decides and attacks; its attacks take no time.
class CHuntingEnemy : public CEnemyBase {
public:
  static constexpr SLONG StateHuntFire = 0x03F00001;
  static EntityInfo eiBody;
  void *GetEntityInfo() override { return &eiBody; }
  BOOL Main(const CEntityEvent &) {
    GiveBox(this, FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 2.0f, 0.5f)));
    SetPhysicsFlags(0x40000207UL);
    SetCollisionFlags(0x37C02UL);
    SetFlags(GetFlags() | ENF_ALIVE);
    SetHealth(100.0f);
    m_fMaxHealth = 100.0f;
    m_iScore = 100.0f;
    m_fAttackRunSpeed = 5.0f;
    m_aAttackRotateSpeed = 180.0f;
    m_fCloseRunSpeed = 5.0f;
    m_aCloseRotateSpeed = 180.0f;
    m_fCloseDistance = 3.0f;
    m_fAttackDistance = 30.0f;
    m_tmGiveUp = 1e6f;
    Jump(StateMain, StateMainLoop, FALSE, EVoid());
    return TRUE;
  }
  BOOL HuntFire(const CEntityEvent &) {
    Return(StateHuntFire, EReturn());
    return TRUE;
  }
};
EntityInfo CHuntingEnemy::eiBody = {EIBT_FLESH, 100.0f, {0.0f, 1.8f, 0.0f}, {0.0f, 1.0f, 0.0f}};

} // namespace

VX_NO_PROPERTIES(CHuntedPlayer);
VX_NO_COMPONENTS(CHuntedPlayer);
VX_STATES(CHuntedPlayer){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CHuntedPlayer, 0, 0, CPlayerEntity_DLLClass, "Player", "", 970);

VX_NO_PROPERTIES(CHuntingEnemy);
VX_NO_COMPONENTS(CHuntingEnemy);
VX_STATES(CHuntingEnemy){
    VX_STATE(CHuntingEnemy::StateHuntFire, CEnemyBase::StateFire, HuntFire),
    VX_STATE(1, -1, Main),
};
VX_CLASS_RECORD_PLAIN(CHuntingEnemy, 0, 0, CEnemyBase_DLLClass, "Hunting Enemy", "", 971);

namespace {

void BuildHunt(CWorld &wo, INDEX ctEnemies, std::vector<CEntity *> &apenEnemies) {
  // The classes the enemies make from their components, by file, as the library registers them.
  _pClassRegistry->RegisterClass("Classes\\Watcher.ecl", &CWatcher_DLLClass);
  std::mt19937 rnd(310);
  auto coord = [&](FLOAT fHalf) { return ((FLOAT)(rnd() % 10000) / 10000.0f * 2.0f - 1.0f) * fHalf; };
  wo.AddBrush(
      CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-ArenaHalf, -1, -ArenaHalf), FLOAT3D(ArenaHalf, 0, ArenaHalf))));
  wo.AddSector(CConvexHull::BoxPlanes(
                   FLOATaabbox3D(FLOAT3D(-ArenaHalf, -1, -ArenaHalf), FLOAT3D(ArenaHalf, 20, ArenaHalf))),
               0);
  for (INDEX i = 1; i < ctCrates; i++) {
    const FLOAT3D vAt(coord(ArenaHalf - 10), 0, coord(ArenaHalf - 10));
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(vAt - FLOAT3D(1.5f, 0, 1.5f), vAt + FLOAT3D(1.5f, 3, 1.5f))));
  }
  std::vector<CNavigationMarker *> apnm;
  const FLOAT fStep = 2.0f * (ArenaHalf - 5) / (FLOAT)(ctMarkersSide - 1);
  for (INDEX i = 0; i < ctMarkersSide * ctMarkersSide; i++) {
    const FLOAT3D vAt(-ArenaHalf + 5 + fStep * (FLOAT)(i % ctMarkersSide), 0.5f,
                      -ArenaHalf + 5 + fStep * (FLOAT)(i / ctMarkersSide));
    apnm.push_back(static_cast<CNavigationMarker *>(
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), &CNavigationMarker_DLLClass)));
  }
  for (INDEX i = 0; i < (INDEX)apnm.size(); i++) {
    INDEX iSlot = 0;
    if (i % ctMarkersSide + 1 < ctMarkersSide) apnm[i]->TargetPointer(iSlot++) = apnm[i + 1];
    if (i + ctMarkersSide < (INDEX)apnm.size()) apnm[i]->TargetPointer(iSlot++) = apnm[i + ctMarkersSide];
  }
  for (CNavigationMarker *pnm : apnm)
    pnm->Initialize();

  CEntity *penPlayer =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 40), ANGLE3D(0, 0, 0)), &CHuntedPlayer_DLLClass);
  penPlayer->Initialize();
  wo.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
  for (INDEX i = 0; i < ctEnemies; i++) {
    const FLOAT3D vAt(coord(ArenaHalf - 5), 0.1f, coord(ArenaHalf - 5));
    CEntity *pen =
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(coord(180.0f), 0, 0)), &CHuntingEnemy_DLLClass);
    pen->Initialize();
    apenEnemies.push_back(pen);
  }
}

} // namespace

static void BM_EnemyHunt(benchmark::State &state) {
  CWorld wo;
  std::vector<CEntity *> apenEnemies;
  _bModelBoxes = state.range(1) != 0;
  BuildHunt(wo, (INDEX)state.range(0), apenEnemies);
  for (INDEX i = 0; i < ctWarmUpTicks; i++)
    wo.Tick();
  const std::size_t ctAllocationsBefore = HeapAllocationCount();
  const auto tmStart = std::chrono::steady_clock::now();
  for (auto _ : state)
    MeasuredTick(wo);
  const double dMicroseconds =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - tmStart).count();
  const std::size_t ctAllocations = HeapAllocationCount() - ctAllocationsBefore;
  state.SetLabel(PositionHash(apenEnemies));
  INDEX ctHunting = 0;
  for (CEntity *pen : apenEnemies)
    ctHunting += static_cast<CEnemyBase *>(pen)->m_penEnemy != nullptr ? 1 : 0;
  const double dTicks = (double)state.iterations();
  state.counters["ticks/s"] = benchmark::Counter(dTicks, benchmark::Counter::kIsRate);
  state.counters["us/tick"] = dMicroseconds / dTicks;
  state.counters["us/enemy/tick"] = dMicroseconds / dTicks / (double)apenEnemies.size();
  state.counters["hunting"] = (double)ctHunting / (double)apenEnemies.size();
  state.counters["allocs/enemy/tick"] = (double)ctAllocations / dTicks / (double)apenEnemies.size();
  wo.Clear();
  _pClassRegistry->UnregisterClass("Classes\\Watcher.ecl");
}
// The same 20 s of the hunt at every size, so that each measures the same phase of the chase.
BENCHMARK(BM_EnemyHunt)
    ->ArgNames({"enemies", "model"})
    ->ArgsProduct({{50, 200, 800}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400);
