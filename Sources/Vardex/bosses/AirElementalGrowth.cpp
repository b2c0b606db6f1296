// The air elemental's growth through its stages, how far it has grown, and how it is drawn: the floating
// elemental stretched smoothly between ticks and its swirl of particles.
#include "bosses/AirElemental.h"

#include "common/GrowthRatio.h"
#include "particles/Particles.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr ULONG GrowingAnim = 4;
constexpr ULONG LoopingAnim = 2;
// The collision box changes a third of the way to the requested size.
constexpr FLOAT BoxChangeShare = 0.33f;
constexpr FLOAT HeadingTurnShare = 0.5f;
constexpr FLOAT ParticleGrowth = 6.0f;

} // namespace

FLOAT AirElementalGrowthRatio(CEntity *pen) {
  CAirElemental *penElemental = VX_AS(CAirElemental, pen);
  return penElemental != nullptr ? penElemental->GetGrowthRatio() : 0.0f;
}

FLOAT CAirElemental::GetGrowthRatio() {
  const FLOAT fRoom = m_fAttSizeEnd - m_fAttSizeBegin;
  const CAttachmentModelObject *pamo = ElementalModel();
  if (!(fRoom > 0.0f) || pamo == nullptr) return 0.0f;
  return (pamo->amo_moModelObject.GetStretch()(1) - m_fAttSizeBegin) / fRoom;
}

FLOAT CAirElemental::EffectiveGrowSpeed() const {
  return std::max(m_fGrowSpeed, SlowestGrowSpeed);
}

// --- the procedure ---

BOOL CAirElemental::Grow(const CEntityEvent &) {
  m_fStretch = m_fAttSizeCurrent;
  m_fLastStretch = m_fAttSizeCurrent;
  PlaySound(m_soSound, SOUND_ANGER, SoundSingle);
  if (CAttachmentModelObject *pamo = ElementalModel())
    pamo->amo_moModelObject.PlayAnim(ANIM_IDLE, GrowingAnim);
  StopRotating();
  m_bAttGrow = TRUE;
  Jump(StateGrow, StateGrow_01, FALSE, EInternal());
  return TRUE;
}

// One tick of the growth: it turns toward its enemy, stretches on, and takes the next collision box a third
// of the way.
BOOL CAirElemental::H0x015b001f_Grow_01(const CEntityEvent &) {
  if (!(m_fLastStretch < m_fAttSizeRequested)) {
    Jump(StateGrow_01, StateGrow_04, FALSE, EInternal());
    return TRUE;
  }
  if (m_penEnemy != nullptr) {
    const FLOAT3D vToEnemy = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    ANGLE aHeading = 0.0f;
    if (vToEnemy.Length() > 0.0f) {
      ANGLE3D aToEnemy;
      DirectionVectorToAnglesNoSnap(FLOAT3D(vToEnemy).SafeNormalize(), aToEnemy);
      aHeading = NormalizeAngle(aToEnemy(1) - GetPlacement().pl_OrientationAngle(1)) * HeadingTurnShare;
    }
    SetDesiredRotation(ANGLE3D(aHeading, 0.0f, 0.0f));
  }
  m_fLastStretch = m_fStretch;
  m_fStretch += EffectiveGrowSpeed() * _pTimer->TickQuantum;
  const FLOAT fBoxChange = m_fAttSizeCurrent + BoxChangeShare * (m_fAttSizeRequested - m_fAttSizeCurrent);
  if (m_fLastStretch <= fBoxChange && fBoxChange < m_fStretch) {
    if (m_iSize == GrowthStages - 1) {
      ForceCollisionBoxIndexChange(m_iSize + 1);
    } else {
      ChangeCollisionBoxIndexWhenPossible(m_iSize + 1);
    }
  }
  SetTimerAfter(_pTimer->TickQuantum);
  Jump(StateGrow_01, StateGrow_02, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b0022_Grow_04(const CEntityEvent &) {
  m_bAttGrow = FALSE;
  m_fAttSizeCurrent = agsStages[Clamp(m_iSize, INDEX(0), GrowthStages - 1)].gs_fSize;
  m_fGrowSpeed *= 2.0f;
  if (m_iSize == 1) GetModelObject()->PlayAnim(BODY_ANIM_GROWN, LoopingAnim);
  // The base's main loop starts a watcher of its own: the one it started before goes.
  if (m_penWatcher != nullptr) {
    m_penWatcher->SendEvent(EStop());
    m_penWatcher->SendEvent(EEnd());
    m_penWatcher = nullptr;
  }
  Jump(StateGrow_04, CEnemyBase::StateMainLoop, FALSE, EVoid());
  return TRUE;
}

// --- drawing ---

void CAirElemental::RenderParticles() {
  CAttachmentModelObject *pamo = ElementalModel();
  if (pamo != nullptr && m_bFloat) {
    const FLOAT fSine = std::sin(2.0f * _pTimer->GetLerpedCurrentTick());
    const FLOAT fLift = m_fAttSizeBegin > 0.0f ? m_fAttSizeCurrent * 2.0f / m_fAttSizeBegin : 0.0f;
    pamo->amo_plRelative.pl_PositionVector(2) = m_fAttPosY + fSine * fSine * fLift;
  }
  if (pamo != nullptr && m_bAttGrow) {
    const FLOAT fStretch = Lerp(m_fLastStretch, m_fStretch, _pTimer->GetLerpFactor());
    pamo->amo_moModelObject.StretchModel(FLOAT3D(fStretch, fStretch, fStretch));
  }
  if (m_bRenderParticles) {
    const FLOAT fSize = GetGrowthRatio() * ParticleGrowth + 1.0f;
    Particles_AirElemental(this, fSize, fSize, m_tmDeath, m_colParticles);
  }
}
