#pragma once
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "particles/Emiter.h"

#include <Engine/Sound/SoundObject.h>

// Fireworks states, in table order.
// clang-format off
#define CFireworks_STATES(PROCEDURE, WAIT)                \
  PROCEDURE(WRITTEN, 0x02680000, -1, Burst)               \
  WAIT(TIMER, 0x02680001, Burst_01, StateBurst_02)        \
  WAIT(WRITTEN, 0x02680002, Burst_02)                     \
  PROCEDURE(WRITTEN, 1, -1, Main)                         \
  WAIT(TIMER, 0x02680003, Main_01, StateMain_02)          \
  WAIT(WRITTEN, 0x02680004, Main_02)                      \
  WAIT(WRITTEN, 0x02680005, Main_03)                      \
  WAIT(WRITTEN, 0x02680006, Main_04)
// clang-format on

// An invisible launcher: each trigger sends up a rocket (a whizz), then a bang and a burst of sparks at a
// random point near it, which fly out, slow down, fall and fade.
class VARDEX_API CFireworks : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x26801,
    TEXTURE_MARKER = 0x26802,
    SOUND_WHIZZ = 0x26803,
    SOUND_BANG = 0x26804,
  };
  static constexpr INDEX SparksPerBurst = 128;

  FLOAT m_rRndRadius{};
  CSoundObject m_soWhizz;
  CSoundObject m_soBang;
  TIME m_tmExplosion{};
  CTString m_strName;
  TIME m_tmLastAnimated{};
  CEmiter m_emParticles;

  CFireworks();
  ~CFireworks() override;
  void SetDefaultProperties() override;
  void Read_t(CTStream *pstr) override;
  void Write_t(CTStream *pstr) override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  // Advances the sparks once a tick (only while drawn), then draws them.
  void RenderParticles() override;

  // How fast a spark of an age flies: fast at first, slowing towards a drift.
  static FLOAT SparkSpeed(TIME tmAge);

  VX_STATE_MEMBERS(CFireworks_STATES);
};
VX_DECLARE_CLASS_RECORD(CFireworks);
