/*
 * Gives the projectile tests their launcher, recording bodies and a simple flame in place of the
 * real one. SetUp registers the test flame under the flame's class file, so whatever a hit sets
 * alight is a CTestFlame, and TearDown restores the earlier class. Launch starts a projectile at
 * once, and the list methods then read the world for what it left behind.
 */
#include "ProjectileFixture.h"
#include "Support/TestClassIds.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/World/World.h>

namespace {
const char *const FlameClassFile = "Classes\\Flame.ecl";
}

using namespace ImpactTestClasses;
using namespace ProjectileTestClasses;

VX_NO_PROPERTIES(CBody);
VX_NO_COMPONENTS(CBody);
VX_STATES(CBody){VX_STATE(1, -1, Main), VX_STATE(CBody::StateIdle, -1, Idle)};
VX_CLASS_RECORD_PLAIN(CBody, 0, 0, CMovableModelEntity_DLLClass, "Test Body", "", TCI_BODY);

BOOL CBody::Main(const CEntityEvent &) {
  InitAsModel();
  // The stand-in model: 1 m wide, 2 m high, standing on its position.
  SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
  SetCollisionFlags(ModelCollision);
  // Main hands over to Idle, which takes EBegin and leaves all other events unhandled.
  Jump(1, StateIdle, FALSE, EBegin());
  return TRUE;
}

VX_NO_PROPERTIES(CTestFlame);
VX_NO_COMPONENTS(CTestFlame);
VX_STATES(CTestFlame){VX_STATE(1, -1, Main), VX_STATE(CTestFlame::StateIdle, -1, Idle)};
// It bears the class name "Flame", by which Flames finds it.
VX_CLASS_RECORD_PLAIN(CTestFlame, 0, 0, CRationalEntity_DLLClass, "Flame", "", TCI_TEST_FLAME);

BOOL CTestFlame::Main(const CEntityEvent &ee) {
  // The starting event is passed on as it is, so if it is a lighting, Idle counts it.
  Jump(1, StateIdle, FALSE, ee);
  return TRUE;
}

BOOL CTestFlame::Idle(const CEntityEvent &ee) {
  // The code is checked before the cast below, which holds for EFlame only.
  if (ee.ee_slEvent != EVENTCODE_EFlame) return ee.ee_slEvent == EVENTCODE_EBegin;
  const EFlame &eFlame = static_cast<const EFlame &>(ee);
  m_penOwner = eFlame.penOwner;
  m_penAttach = eFlame.penAttach;
  // Only the first lighting hangs the flame on its body; later ones renew the owner and the target
  // and raise the count.
  if (m_ctLit++ == 0) SetParent(m_penAttach.get());
  return TRUE;
}

FLOAT CBody::TotalDamage() const {
  FLOAT f = 0.0f;
  for (FLOAT fDamage : m_afDamage)
    f += fDamage;
  return f;
}

CBody *ProjectileTest::AddBody(const FLOAT3D &vPosition, const EntityInfo *pei, CDLLEntityClass *pdec) {
  CBody *pen = static_cast<CBody *>(
      wo.CreateEntity_t(CPlacement3D(vPosition, ANGLE3D()), pdec != nullptr ? pdec : &CBody_DLLClass));
  pen->m_pei = pei;
  pen->Initialize();
  return pen;
}

void ProjectileTest::SetUp() {
  ImpactTest::SetUp();
  bCoopBefore = sp.sp_bCoopGame;
  iSkillBefore = sp.sp_iSkill;
  sp.sp_bCoopGame = TRUE;
  sp.sp_iSkill = 2;
  // Off to the side and out of every flight.
  penLauncher = AddBody(FLOAT3D(50, 0, 50), nullptr);
  // May be null if no flame class is registered yet; TearDown tells the two cases apart.
  pdecFlameBefore = _pClassRegistry->FindClass(FlameClassFile);
  _pClassRegistry->RegisterClass(FlameClassFile, &CTestFlame_DLLClass);
}

void ProjectileTest::TearDown() {
  // The world is emptied first, so that no test flame outlives the registration of its class.
  wo.Clear();
  if (pdecFlameBefore != nullptr) {
    _pClassRegistry->RegisterClass(FlameClassFile, pdecFlameBefore);
  } else {
    _pClassRegistry->UnregisterClass(FlameClassFile);
  }
  sp.sp_bCoopGame = bCoopBefore;
  sp.sp_iSkill = iSkillBefore;
  ImpactTest::TearDown();
}

CProjectile *ProjectileTest::Launch(ProjectileType prt, const CPlacement3D &pl, CEntity *penBy, FLOAT fSpeed,
                                    FLOAT fStretch) {
  CProjectile *pen = static_cast<CProjectile *>(wo.CreateEntity_t(pl, &CProjectile_DLLClass));
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = penBy != nullptr ? penBy : penLauncher;
  eLaunch.prtType = prt;
  eLaunch.fSpeed = fSpeed;
  eLaunch.fStretch = fStretch;
  // The launch happens inside this call: a projectile started within a wall has already exploded
  // on return.
  pen->Initialize(eLaunch);
  return pen;
}

std::vector<CTestFlame *> ProjectileTest::Flames() const {
  std::vector<CTestFlame *> apen;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, "Flame"))
      apen.push_back(static_cast<CTestFlame *>(pen));
  }
  return apen;
}

std::vector<CProjectile *> ProjectileTest::Projectiles() const {
  std::vector<CProjectile *> apen;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, "Projectile"))
      apen.push_back(static_cast<CProjectile *>(pen));
  }
  return apen;
}

std::vector<BasicEffectType> ProjectileTest::EffectTypes() const {
  std::vector<BasicEffectType> abet;
  for (CBasicEffect *pen : Effects())
    abet.push_back(pen->m_betType);
  return abet;
}

INDEX ProjectileTest::CountOfClass(const char *strClass) const {
  INDEX ct = 0;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, strClass)) ct++;
  }
  return ct;
}
