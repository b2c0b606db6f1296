#pragma once
// Projectile tests: the impact tests' small world (brush walls that keep their damage, bodies of a kind), a
// launcher standing aside, and the session's game mode and difficulty set for the test and put back after it.
#include "ImpactFixture.h"
#include "common/SessionProperties.h"
#include "projectiles/Flame.h"
#include "projectiles/Projectile.h"

#include <Engine/Lights/LightSource.h>

#include <vector>

namespace ProjectileTestClasses {

// A model body of a given kind that keeps the damage it takes and otherwise waits; it collides as a model
// does (as players do), so projectiles pass through it.
class CBody : public CMovableModelEntity {
public:
  static constexpr ULONG ModelCollision = 0x37D02UL;
  static constexpr SLONG StateIdle = 0x03E10001;
  const EntityInfo *m_pei = nullptr;
  std::vector<FLOAT> m_afDamage;
  std::vector<DamageType> m_adtTypes;
  // The noises heard, by kind.
  std::vector<SoundType> m_astHeard;
  BOOL Main(const CEntityEvent &);
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_ESound) m_astHeard.push_back(static_cast<const ESound &>(ee).stSound);
    return CMovableModelEntity::HandleEvent(ee);
  }
  BOOL Idle(const CEntityEvent &ee) { return ee.ee_slEvent == EVENTCODE_EBegin; }
  void *GetEntityInfo() override { return const_cast<EntityInfo *>(m_pei); }
  void ReceiveDamage(CEntity *, DamageType dmt, FLOAT fAmount, const FLOAT3D &, const FLOAT3D &) override {
    m_afDamage.push_back(fAmount);
    m_adtTypes.push_back(dmt);
  }
  FLOAT TotalDamage() const;
};

// The flame a hit sets: it hangs on what burns and counts the times it was lit.
class CTestFlame : public CRationalEntity {
public:
  static constexpr SLONG StateIdle = 0x03E20001;
  CEntityPointer m_penOwner;
  CEntityPointer m_penAttach;
  INDEX m_ctLit = 0;
  BOOL Main(const CEntityEvent &ee);
  BOOL Idle(const CEntityEvent &ee);
};

} // namespace ProjectileTestClasses
VX_DECLARE_CLASS_RECORD(CBody);
VX_DECLARE_CLASS_RECORD(CTestFlame);

class ProjectileTest : public ImpactTest {
protected:
  CSessionProperties &sp = *const_cast<CSessionProperties *>(GetSP());
  BOOL bCoopBefore = FALSE;
  INDEX iSkillBefore = 0;
  ProjectileTestClasses::CBody *penLauncher = nullptr;
  // The flame class the test's flames stand in for, given back after the test.
  CDLLEntityClass *pdecFlameBefore = nullptr;

  void SetUp() override;
  void TearDown() override;

  // A projectile of the type at the placement (its heading and pitch give the flight), in the launcher's
  // name unless another is given.
  CProjectile *Launch(ProjectileType prt, const CPlacement3D &pl, CEntity *penBy = nullptr,
                      FLOAT fSpeed = 0.0f, FLOAT fStretch = 0.0f);
  // Flying along -z from the point.
  CProjectile *LaunchAt(ProjectileType prt, const FLOAT3D &vFrom, CEntity *penBy = nullptr,
                        FLOAT fSpeed = 0.0f) {
    return Launch(prt, CPlacement3D(vFrom, ANGLE3D(0, 0, 0)), penBy, fSpeed);
  }
  ProjectileTestClasses::CBody *AddBody(const FLOAT3D &vPosition, const EntityInfo *pei,
                                        CDLLEntityClass *pdec = nullptr);
  std::vector<ProjectileTestClasses::CTestFlame *> Flames() const;
  std::vector<CProjectile *> Projectiles() const;
  std::vector<BasicEffectType> EffectTypes() const;
  INDEX CountOfClass(const char *strClass) const;
  void RunFor(TIME tm) { RunTo(wo.CurrentTime() + tm); }
};
