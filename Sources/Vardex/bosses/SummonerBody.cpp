// The summoner's staff sparkles and the stars it dissolves into.
#include "bosses/Summoner.h"

#include "particles/ParticleFrame.h"
#include "particles/Particles.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {

constexpr TIME DisappearStarsLength = 4.0f;
constexpr INDEX SparksPerTick = 2;
constexpr FLOAT SparkSpeed = 8.0f;
constexpr FLOAT SparkSpin = 360.0f;
constexpr TIME SparkLife = 2.5f;
constexpr FLOAT SparkStretch = 1.0f;
constexpr COLOR SparkColor = 0xFFFF7FFFUL;

} // namespace

// The sparks are born in the frames the summoner is drawn in, at most once a tick. Their randomness is the
// particles' own tables, read by the tick, so a drawn frame never takes a number from the world's generator.
void CSummoner::RenderParticles() {
  const TIME tmNow = _pTimer->CurrentTick();
  if (m_tmDisappearStart < tmNow && tmNow < m_tmDisappearStart + DisappearStarsLength) {
    Particles_SummonerDisappear(this, m_tmDisappearStart);
  }
  if (tmNow > m_tmLastEmission) {
    if (!m_bInvulnerable && !m_bExploded && GetHealth() > 0.0f && GetModelObject() != nullptr) {
      const CAttachmentModelObject *pamoStaff = GetModelObject()->GetAttachmentModel(StaffAttachment);
      FLOATmatrix3D mStaff;
      MakeRotationMatrix(mStaff, pamoStaff != nullptr ? pamoStaff->amo_plRelative.pl_OrientationAngle
                                                      : ANGLE3D(0.0f, 0.0f, 0.0f));
      FLOAT3D vTip = pamoStaff != nullptr ? pamoStaff->amo_plRelative.pl_PositionVector : FLOAT3D(0, 0, 0);
      const FLOAT3D &vStretch = GetModelObject()->GetStretch();
      vTip = FLOAT3D(vTip(1) * vStretch(1), vTip(2) * vStretch(2), vTip(3) * vStretch(3));
      const FLOAT3D vPos = GetPlacement().pl_PositionVector + GetRotationMatrix() * vTip;
      const SLONG slTick = SLONG(std::lround(tmNow / _pTimer->TickQuantum));
      for (INDEX i = 0; i < SparksPerTick; i++) {
        const SLONG slRandom = slTick * SparksPerTick + i;
        const FLOAT3D &r = RandomVector(slRandom);
        const FLOAT u = r(1) + 0.5f, v = r(2) + 0.5f, w = r(3) + 0.5f;
        FLOAT3D vSpeed = FLOAT3D(u - 0.4f, v - 0.4f, -0.5f - w).SafeNormalize() * SparkSpeed;
        vSpeed = GetRotationMatrix() * (mStaff * vSpeed);
        const FLOAT fRot = (RandomFloat(slRandom) / 10.0f - 0.5f) * 360.0f;
        m_emEmiter.AddParticle(vPos, vSpeed, fRot, SparkSpin, tmNow + FLOAT(i) * _pTimer->TickQuantum / 2.0f,
                               SparkLife, SparkStretch, SparkColor);
      }
    }
    m_emEmiter.em_vG = CEmiter::GetGravity(this) / 2.0f;
    m_emEmiter.AnimateParticles();
    m_tmLastEmission = tmNow;
  }
  m_emEmiter.RenderParticles();
}
