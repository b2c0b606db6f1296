#pragma once
// Particle tests: the library and the shared particle textures loaded, a world to place entities in, and the
// recorded particle calls read back by name.
#include "Support/TestLibrary.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstdlib>
#include <functional>
#include <vector>

// The session's blood kind, which blood trails and sprays follow.
inline INDEX &BloodKind() {
  return static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_iBloodKind;
}

// Whether two drawings made the same particle calls, argument for argument.
inline bool SameParticleCalls(const std::vector<CParticleCall> &apc0,
                              const std::vector<CParticleCall> &apc1) {
  if (apc0.size() != apc1.size()) return false;
  for (size_t i = 0; i < apc0.size(); i++) {
    const CParticleCall &pc0 = apc0[i], &pc1 = apc1[i];
    if (pc0.pc_strName != pc1.pc_strName || pc0.pc_avPoints != pc1.pc_avPoints ||
        pc0.pc_afValues != pc1.pc_afValues || pc0.pc_aiValues != pc1.pc_aiValues ||
        pc0.pc_col != pc1.pc_col || pc0.pc_ptoTexture != pc1.pc_ptoTexture)
      return false;
  }
  return true;
}

// The particle calls a drawing makes, and none left recorded after it.
inline std::vector<CParticleCall> CallsOf(const std::function<void()> &fnDraw) {
  _aprcParticleCalls.clear();
  fnDraw();
  std::vector<CParticleCall> apc = _aprcParticleCalls;
  _aprcParticleCalls.clear();
  return apc;
}

class ParticleTest : public LibraryTest {
protected:
  CWorld wo;

  static void SetUpTestSuite() {
    EnsureLibraryLoaded();
    std::srand(1);
    InitParticles();
  }
  static void TearDownTestSuite() { CloseParticles(); }

  void SetUp() override {
    LibraryTest::SetUp();
    Particle_SetMipFactor(0.0f);
    SetTime(0.0f);
    _aprcParticleCalls.clear();
  }
  void TearDown() override {
    wo.Clear();
    _aprcParticleCalls.clear();
  }

  static void SetTime(TIME tm) {
    _pTimer->tm_CurrentTick = tm;
    _pTimer->tm_fLerpFactor = 1.0f;
  }

  CMovableModelEntity *Spawn(const FLOAT3D &vPosition, const ANGLE3D &aAngles = ANGLE3D(0, 0, 0)) {
    return static_cast<CMovableModelEntity *>(
        wo.CreateEntity_t(CPlacement3D(vPosition, aAngles), &CMovableModelEntity_DLLClass));
  }

  // Moves the entity to each position in turn, one tick apart, so its history holds them (newest last).
  void Walk(CEntity *pen, const std::vector<FLOAT3D> &avPositions) {
    for (const FLOAT3D &v : avPositions) {
      wo.wo_iTick++;
      pen->SetPlacement(CPlacement3D(v, pen->GetPlacement().pl_OrientationAngle));
    }
  }

  static std::vector<const CParticleCall *> Calls(const char *strName) {
    std::vector<const CParticleCall *> apc;
    for (const CParticleCall &pc : _aprcParticleCalls) {
      if (pc.pc_strName == strName) apc.push_back(&pc);
    }
    return apc;
  }
  static INDEX Squares() { return CountParticleCalls("Particle_RenderSquare"); }
  static INDEX Lines() { return CountParticleCalls("Particle_RenderLine"); }
  // The textures prepared, in order.
  static std::vector<const CTextureObject *> Textures() {
    std::vector<const CTextureObject *> apto;
    for (const CParticleCall &pc : _aprcParticleCalls) {
      if (pc.pc_strName == "Particle_PrepareTexture") apto.push_back(pc.pc_ptoTexture);
    }
    return apto;
  }
  static const CTextureObject *Tex(ParticleTextureKey ptk) { return &ParticleTextureObject(ptk); }
  static ULONG Alpha(COLOR col) { return col & 0xFF; }
};
