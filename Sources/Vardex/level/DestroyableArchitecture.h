#pragma once
// Architecture that breaks: a brush entity that explosions (or only the damager) blow up into stones like a
// moving brush, and that the final boss knocks down as a scripted obelisk or pylon, its nine modelled parts
// thrown as debris while an effector plays the destruction. It carries one gradient slot of its own.
#include "common/EntityFrame.h"
#include "world_fx/Effector.h"

#include <Engine/Base/CTString.h>
#include <Engine/World/EffectParameters.h>

// Destroyable architecture states, in table order.
// clang-format off
#define CDestroyableArchitecture_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)                        \
  WAIT(WRITTEN, 0x006b0000, Main_01)                     \
  WAIT(WRITTEN, 0x006b0001, Main_02)
// clang-format on

class VARDEX_API CDestroyableArchitecture : public CMovableBrushEntity {
public:
  enum Component : ULONG {
    TEXTURE_OBELISK = 0x6B0A,
    MODEL_OBELISK01 = 0x6B0B,
    TEXTURE_PYLON = 0x6B14,
    MODEL_PYLON01 = 0x6B15,
    CLASS_DEBRIS = 0x6B1E,
    CLASS_EFFECTOR = 0x6B1F,
    MODEL_STONE = 0x6B20,
    TEXTURE_STONE = 0x6B21,
  };
  // The parts an obelisk or a pylon breaks into.
  static constexpr INDEX PARTS = 9;
  struct CPart {
    SLONG pa_idModel;
    SLONG pa_idTexture;
    // From the brush's position, before "Stretch".
    FLOAT3D pa_vOffset;
  };
  static const CPart aObeliskParts[PARTS];
  static const CPart aPylonParts[PARTS];

  CTString m_strName;
  // Below 0 no damage destroys it.
  FLOAT m_fHealth{};
  EffectorEffectType m_etType{};
  // The final boss's blow.
  FLOAT3D m_vDamageDir;
  FLOAT m_fStretch{};
  CEntityPointer m_penGradient;
  COLOR m_colDebrises{};
  INDEX m_ctDebrises{};
  FLOAT m_fCandyEffect{};
  FLOAT m_fCubeFactor{};
  BOOL m_bBlowupByDamager{};
  FLOAT m_fDustStretch{};

  CDestroyableArchitecture();
  ~CDestroyableArchitecture() override;
  void Precache() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  // "Gradient" takes gradient markers only.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;
  // Gradient 1 is the slot's marker; no other.
  const CTString &GetGradientName(INDEX iGradient) override;
  BOOL GetGradient(INDEX iGradient, CGradientParameters &gpGradient) override;
  // Explosions only (or the damager only) take its health.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;

  void BlowUp();
  // The nine parts thrown by the final boss's blow, the obelisk's or the pylon's.
  void ThrowParts(const CPart (&aParts)[PARTS], BOOL bPylon);
  void SpawnEffector(EffectorEffectType etType, const FLOAT3D &vDirection);

  VX_STATE_MEMBERS(CDestroyableArchitecture_STATES);
};
VX_DECLARE_CLASS_RECORD(CDestroyableArchitecture);
