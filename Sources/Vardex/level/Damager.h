#pragma once
// Inflicts a fixed damage of a chosen type each time it is triggered: on its "Entity to Damage", else on what
// caused the trigger; credited to the damager, or with "DamageFromTriggerer" to the cause. The same victim is
// not damaged twice within 0.1 second.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/World/Damage.h>

// Damager states, in table order.
// clang-format off
#define CDamager_STATES(PROCEDURE, WAIT)                      \
  PROCEDURE(WRITTEN, 1, -1, Main)                             \
  WAIT(WRITTEN, 0x00e50000, Main_01)                          \
  WAIT(GOTO, 0x00e50001, Main_02, StateMain_03)               \
  WAIT(GOTO, 0x00e50002, Main_03, StateMain_01, EBegin)
// clang-format on

class VARDEX_API CDamager : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xE501,
    TEXTURE_MARKER = 0xE502,
  };

  CTString m_strName;
  CTString m_strDescription;
  DamageType m_dmtType{};
  FLOAT m_fAmmount{};
  CEntityPointer m_penToDamage;
  BOOL m_bDamageFromTriggerer{};
  CEntityPointer m_penLastDamaged;
  FLOAT m_tmLastDamage{};

  CDamager();
  ~CDamager() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;

  // One trigger's damage, caused by penCause (may be none).
  void DamageOnce(CEntity *penCause);

  VX_STATE_MEMBERS(CDamager_STATES);
};
VX_DECLARE_CLASS_RECORD(CDamager);
