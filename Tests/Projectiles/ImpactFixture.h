#pragma once
// Impact-effect tests: a world with walls that are brush entities (they take damage and carry stains), bodies
// that describe themselves, the session's blood kind set for the test and put back after it.
#include "Support/TestLibrary.h"
#include "common/EntityInfo.h"
#include "common/SessionProperties.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <vector>

namespace ImpactTestClasses {

// What the test bodies describe themselves as.
inline const EntityInfo _eiFlesh = {EIBT_FLESH, 100, {0, 1.5f, 0}, {0, 1, 0}};
inline const EntityInfo _eiIce = {EIBT_ICE, 100, {0, 1.5f, 0}, {0, 1, 0}};

// A brush entity that keeps the damage it takes.
class CWall : public CRationalEntity {
public:
  std::vector<FLOAT> m_afDamage;
  BOOL Main(const CEntityEvent &) {
    InitAsBrush();
    // Of the brush class (0), tested by every class: what falls on it lands.
    SetCollisionFlags(0x000FFC01UL);
    return TRUE;
  }
  void ReceiveDamage(CEntity *, DamageType, FLOAT fAmount, const FLOAT3D &, const FLOAT3D &) override {
    m_afDamage.push_back(fAmount);
  }
};

// A model body of a given kind that keeps the damage it takes.
class CTarget : public CMovableModelEntity {
public:
  const EntityInfo *m_pei = nullptr;
  std::vector<FLOAT> m_afDamage;
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    // The stand-in model: 1 m wide, 2 m high, standing on its position.
    SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
    SetCollisionFlags(0x1UL);
    return TRUE;
  }
  void *GetEntityInfo() override { return const_cast<EntityInfo *>(m_pei); }
  void ReceiveDamage(CEntity *, DamageType, FLOAT fAmount, const FLOAT3D &, const FLOAT3D &) override {
    m_afDamage.push_back(fAmount);
  }
};

} // namespace ImpactTestClasses
VX_DECLARE_CLASS_RECORD(CWall);
VX_DECLARE_CLASS_RECORD(CTarget);

class ImpactTest : public LibraryTest {
protected:
  CWorld wo;
  INDEX iBloodKindBefore = 0;

  void SetUp() override;
  void TearDown() override { BloodKind() = iBloodKindBefore; }

  static INDEX &BloodKind() {
    return static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_iBloodKind;
  }
  // A box-shaped brush entity with one surface and polygon flags on every face.
  ImpactTestClasses::CWall *AddWall(const FLOATaabbox3D &box, INDEX iSurface = 0, ULONG ulFlags = 0);
  ImpactTestClasses::CTarget *AddTarget(const FLOAT3D &vPosition, const EntityInfo *pei,
                                        CDLLEntityClass *pdec = nullptr);
  CBasicEffect *Spawn(BasicEffectType bet, const FLOAT3D &vPosition,
                      const FLOAT3D &vNormal = FLOAT3D(0, 1, 0), const FLOAT3D &vStretch = FLOAT3D(1, 1, 1),
                      COLOR col = 0xFFFFFFFFUL);
  std::vector<CBasicEffect *> Effects() const;
  // Runs the world until its clock reaches the time.
  void RunTo(TIME tm) { wo.RunUntil(tm); }
};
