#pragma once
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Math/Vector.h>

// Crate bus states, in table order.
// clang-format off
#define CCrateBus_STATES(PROCEDURE, WAIT)         \
  PROCEDURE(WRITTEN, 0x01600000, -1, BlowUp)      \
  WAIT(WRITTEN, 0x01600001, BlowUp_01)            \
  WAIT(WRITTEN, 0x01600002, BlowUp_02)            \
  PROCEDURE(WRITTEN, 1, -1, Main)                 \
  WAIT(TIMER, 0x01600003, Main_01, StateMain_02)  \
  WAIT(WRITTEN, 0x01600004, Main_02)              \
  WAIT(WRITTEN, 0x01600005, Main_03)
// clang-format on

// A cut sequence's flying crate of figures, each wearing a head the designer may texture, idling out of
// step. It usually rides a moving parent, behind which it can draw an after-burner; stopped, it breaks its
// children, throws the heads, blows up along its length and is gone two seconds later.
class VARDEX_API CCrateBus : public CMovableModelEntity {
public:
  static constexpr ULONG ClassId = 352;
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x16001,
    CLASS_PROJECTILE = 0x16002,
    CLASS_SPAWNER_PROJECTILE = 0x16003,
    MODEL_FIGURE = 0x1600A,
    TEXTURE_FIGURE = 0x1600B,
    MODEL_BUS = 0x1600C,
    TEXTURE_BUS = 0x1600D,
    MODEL_HEAD = 0x1600E,
    TEXTURE_HEAD = 0x1600F,
  };
  // The figures, one at each of the bus model's attachment positions from 0 on; each wears its head at its
  // own position 0.
  static constexpr INDEX Figures = 24;
  static constexpr INDEX HeadAttachment = 0;
  // Every third seat blows up.
  static constexpr INDEX ExplosionSeatStep = 3;
  static constexpr INDEX EffectsPerExplosion = 3;

  BOOL m_bActive{};
  FLOAT m_fExplosionStretch{};
  FLOAT m_fSpare{};
  CTString m_strName;
  INDEX m_iHeadsLeft{};
  BOOL m_bAfterBurner{};
  FLOAT m_fStretch{};
  CTFileName m_afnHeadTexture[Figures];

  CCrateBus();
  ~CCrateBus() override;
  void SetDefaultProperties() override;
  void Precache() override;
  // Placed as it stands: the bus is carried by its parent, not interpolated as a mover.
  void GetLerpedPlacement(CPlacement3D &plLerped) const override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  // The after-burner behind the parent, once it is switched on and there is a parent.
  void RenderParticles() override;

  // Seat i relative to the bus's position (not turned with it) at a height, before the stretch: two rows of
  // twelve, at x -1 and +1, 2.8 apart along z from -14.5.
  static FLOAT3D SeatOffset(INDEX iFigure, FLOAT fHeight);
  // A figure's model object, none when it is not there.
  CModelObject *GetFigure(INDEX iFigure) const;
  // The head on a figure, none when either is not there.
  CModelObject *GetHead(INDEX iFigure) const;

  VX_STATE_MEMBERS(CCrateBus_STATES);

private:
  void InitializeHeads();
  void ThrowHead(INDEX iFigure);
  void SpawnExplosion(INDEX iFigure);
};
VX_DECLARE_CLASS_RECORD(CCrateBus);
