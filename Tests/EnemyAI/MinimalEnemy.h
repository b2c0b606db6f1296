#pragma once
// The least enemy that runs the whole framework: a body with health, score and speeds that enters the enemy
// base's main loop, fires a projectile and hits at close range.
#include "EnemyFixture.h"
#include "Support/TestClassIds.h"
#include "common/EntityInfo.h"
#include "level/WorldBase.h"
#include "projectiles/Projectile.h"

#include <Engine/Entities/MovableEntity.h>

#include <vector>

namespace EnemyTestClasses {

// Walking physics and the collision of a model that brushes, bodies and projectiles stop.
constexpr ULONG MinimalEnemyPhysics = 0x40000207UL;
constexpr ULONG MinimalEnemyCollision = 0x37C02UL;
constexpr ULONG SolidPlayerCollision = 0x37D02UL;

class CMinimalEnemy : public CEnemyBase {
public:
  static constexpr SLONG StateMinimalFire = TestStateId(TCI_MINIMAL_ENEMY, 1);
  static constexpr SLONG StateMinimalHit = TestStateId(TCI_MINIMAL_ENEMY, 2);
  static EntityInfo eiBody;
  // When each attack came, and what the fire attack launched.
  std::vector<TIME> m_atmFired;
  std::vector<TIME> m_atmHit;
  std::vector<CEntityPointer> m_apenLaunched;
  FLOAT m_fStartHealth = 100.0f;
  // The body it describes; none for a body without information.
  const EntityInfo *m_pei = &eiBody;
  INDEX m_ctSightSounds = 0;
  INDEX m_ctWoundSounds = 0;

  void *GetEntityInfo() override { return const_cast<EntityInfo *>(m_pei); }
  // The references the table does not hold end with the entity, as the table's do.
  void OnEnd() override {
    m_apenLaunched.clear();
    CEnemyBase::OnEnd();
  }
  // The dust its death raises: the delay (none when negative) and the cloud's size.
  TIME m_tmDustDelay = -1.0f;
  FLOAT3D m_vDustSize = FLOAT3D(1, 1, 1);
  FLOAT WaitForDust(FLOAT3D &vStretch) override {
    if (m_tmDustDelay >= 0.0f) vStretch = m_vDustSize;
    return m_tmDustDelay;
  }
  void SightSound() override { m_ctSightSounds++; }
  void WoundSound() override { m_ctWoundSounds++; }
  // Whether a state is on the stack now.
  bool IsIn(SLONG slState) const {
    for (INDEX i = 0; i < GetStateCount(); i++)
      if (GetStateAt(i) == slState) return true;
    return false;
  }

  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 2.0f, 0.5f))};
    SetPhysicsFlags(MinimalEnemyPhysics);
    SetCollisionFlags(MinimalEnemyCollision);
    SetFlags(GetFlags() | ENF_ALIVE);
    SetHealth(m_fStartHealth);
    m_fMaxHealth = m_fStartHealth;
    m_iScore = 500.0f;
    m_fWalkSpeed = 2.0f;
    m_fAttackRunSpeed = 4.0f;
    m_aAttackRotateSpeed = 180.0f;
    m_fCloseRunSpeed = 4.0f;
    m_aCloseRotateSpeed = 180.0f;
    m_fAttackDistance = 50.0f;
    m_fCloseDistance = 3.0f;
    m_fAttackFireTime = 2.0f;
    m_fCloseFireTime = 1.0f;
    m_fBlowUpAmount = 80.0f;
    StandingAnim();
    Jump(StateMain, StateMainLoop, FALSE, EVoid());
    return TRUE;
  }
  BOOL MinimalFire(const CEntityEvent &) {
    m_atmFired.push_back(GetWorld()->CurrentTime());
    m_apenLaunched.push_back(ShootProjectile(PRT_WOMAN_FIRE, FLOAT3D(0.0f, 1.0f, -1.0f), ANGLE3D(0, 0, 0)));
    Return(StateMinimalFire, EReturn());
    return TRUE;
  }
  BOOL MinimalHit(const CEntityEvent &) {
    m_atmHit.push_back(GetWorld()->CurrentTime());
    Return(StateMinimalHit, EReturn());
    return TRUE;
  }
};

VX_DECLARE_CLASS_RECORD(CMinimalEnemy);

// The fixture with the minimal enemy registered.
class MinimalEnemyTest : public EnemyTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Placed, set up by the caller, then started.
  CMinimalEnemy *PlaceMinimal(const FLOAT3D &vPos, const ANGLE3D &aAngles = ANGLE3D(0, 0, 0));
  CMinimalEnemy *NewMinimal(const FLOAT3D &vPos, const ANGLE3D &aAngles = ANGLE3D(0, 0, 0));
  // A player double that the projectiles stop at.
  CEnemyTestPlayer *NewSolidPlayer(INDEX iSlot, const FLOAT3D &vPos) {
    CEnemyTestPlayer *pen = NewPlayer(iSlot, vPos);
    pen->SetCollisionFlags(SolidPlayerCollision);
    return pen;
  }
  // A box of level geometry.
  void NewSolid(const FLOATaabbox3D &box);
  // A floor at y = 0, 60 m wide, of level geometry.
  void NewFloor();
  void Run(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
};

} // namespace EnemyTestClasses
