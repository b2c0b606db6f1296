#pragma once
// A brush that swings about its own banking axis as a damped pendulum: a trigger gives it a push, damage
// pushes it by the damage and by how squarely the hit strikes its side, and each tick pulls it back toward
// rest and damps its swing. Beyond "Maximum angle" it is not let swing further out. It takes no harm.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Pendulum states, in table order.
// clang-format off
#define CPendulum_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)         \
  WAIT(WRITTEN, 0x006a0000, Main_01)      \
  WAIT(WRITTEN, 0x006a0001, Main_02)
// clang-format on

class VARDEX_API CPendulum : public CMovableBrushEntity {
public:
  CTString m_strName;
  BOOL m_bDynamicShadows{};
  FLOAT m_fMaxAngle{};
  // Degrees per second of banking.
  FLOAT m_fSpeed{};
  FLOAT m_fDampFactor{};
  FLOAT m_fPendulumFactor{};
  FLOAT m_fImpulseFactor{};
  FLOAT m_fTriggerImpulse{};
  BOOL m_bActive{};

  CPendulum();
  ~CPendulum() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void PostMoving() override;

  VX_STATE_MEMBERS(CPendulum_STATES);
};
VX_DECLARE_CLASS_RECORD(CPendulum);
