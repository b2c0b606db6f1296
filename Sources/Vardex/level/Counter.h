#pragma once
// A countdown for timed level events: triggered, it counts from "Count start" down to zero ever faster, shows
// the count bit by bit on up to ten models with a tick that rises in pitch, and at zero triggers its "Zero
// target" and stops for good.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/Sound/SoundObject.h>

// Counter states, in table order.
// clang-format off
#define CCounter_STATES(PROCEDURE, WAIT)                            \
  PROCEDURE(WRITTEN, 0x00e80000, -1, RunCountdown)                  \
  WAIT(TIMER, 0x00e80001, RunCountdown_01, StateRunCountdown_02)    \
  WAIT(GOTO, 0x00e80002, RunCountdown_02, StateRunCountdown_03)     \
  WAIT(WRITTEN, 0x00e80003, RunCountdown_03)                        \
  PROCEDURE(WRITTEN, 1, -1, Main)                                   \
  WAIT(TIMER, 0x00e80005, Main_01, StateMain_02)                    \
  WAIT(WRITTEN, 0x00e80006, Main_02)                                \
  WAIT(WRITTEN, 0x00e80007, Main_03)                                \
  WAIT(RETURN, 0x00e80008, Main_04, EVoid)
// clang-format on

class VARDEX_API CCounter : public CRationalEntity {
public:
  enum Component : ULONG {
    SOUND_TICK = 0xE800,
    MODEL_MARKER = 0xE801,
    TEXTURE_MARKER = 0xE802,
  };
  static constexpr INDEX BIT_COUNT = 10;

  FLOAT m_fCountdownSpeed{};
  CEntityPointer m_penZeroTarget;
  FLOAT m_fCount{};
  // Game time of the trigger that started the countdown; -1 before any.
  FLOAT m_tmStart{};
  CTString m_strName;
  CSoundObject m_soTick;
  INDEX m_iCountFrom{};
  CEntityPointer m_apenBit[BIT_COUNT];

  CCounter();
  ~CCounter() override;
  void Precache() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;

  // The count on the bit models, and the tick's pitch.
  void ShowCount();
  // The count's decrement this tick.
  FLOAT Decrement() const;
  // The highest count, at least 0.
  FLOAT CountTop() const;

  VX_STATE_MEMBERS(CCounter_STATES);
};
VX_DECLARE_CLASS_RECORD(CCounter);
