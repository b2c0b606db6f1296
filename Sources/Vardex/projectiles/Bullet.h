#pragma once
// The hit-scan shot: a shooter makes one at the muzzle, aims it, casts one ray per launch through the world
// (damaging what it crosses and leaving the impact effects) and destroys it, all in one handler.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>
#include <Engine/World/Damage.h>

#define EVENTCODE_EBulletInit 0x01F60000

// Starts a bullet: whose shot it is and the damage of one hit before the owner's multiplier.
class VARDEX_API EBulletInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EBulletInit);
  CEntityPointer penOwner;
  FLOAT fDamage = 0.0f;
};
VX_DECLARE_EVENT_HELPERS(EBulletInit);

// clang-format off
#define CBullet_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CBullet : public CEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x1F601,
  };

  CEntityPointer m_penOwner;
  FLOAT m_fDamage{};
  FLOAT3D m_vTarget{};
  FLOAT3D m_vTargetBase{};
  // Where the last launch that hit something hit; kept when a launch hits nothing (the sniper reads it).
  FLOAT3D m_vHitPoint{};
  INDEX m_iSpare{};
  DamageType m_eDamageType{};
  FLOAT m_fBulletSize{};
  // Not saved (a bullet lives within one handler): whether the last launch hit anything, so that its trail
  // runs to the target rather than to a stale hit point.
  BOOL m_bLaunchHit = FALSE;

  CBullet();
  ~CBullet() override;
  void SetDefaultProperties() override;

  void SetDamage(FLOAT fDamage);
  void CalcTarget(FLOAT fRange);
  void CalcTarget(CEntity *penTarget, FLOAT fRange);
  void CalcJitterTarget(FLOAT fR);
  void CalcJitterTargetFixed(FLOAT fX, FLOAT fY, FLOAT fJitter);
  void LaunchBullet(BOOL bSound, BOOL bTrail, BOOL bHitFX);
  void SpawnTrail();
  void DestroyBullet();

  VX_STATE_MEMBERS(CBullet_STATES);
};
VX_DECLARE_CLASS_RECORD(CBullet);

// The class's precache hook: the hit marks and the trail bullets leave.
VARDEX_API void PrecacheBullet(CDLLEntityClass *pdec, INDEX iUser);
