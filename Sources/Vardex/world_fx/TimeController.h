#pragma once
// Slow motion and fast motion: fades the network's real-time factor to "Time speed" over "Fade in time" real
// seconds when started, back to 1 by itself "Auto clear stretch after..." game seconds later when that is
// set, and to 1 at once when stopped.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Time controller states, in table order.
// clang-format off
#define CTimeController_STATES(PROCEDURE, WAIT)                          \
  PROCEDURE(WRITTEN, 0x02650000, -1, FadeTimeFactor)                     \
  WAIT(WRITTEN, 0x02650001, FadeTimeFactor_01)                           \
  WAIT(TIMER, 0x02650002, FadeTimeFactor_02, StateFadeTimeFactor_03)     \
  WAIT(WRITTEN, 0x02650003, FadeTimeFactor_03)                           \
  PROCEDURE(WRITTEN, 0x02650005, -1, ApplyTimeStretch)                   \
  WAIT(WRITTEN, 0x02650006, ApplyTimeStretch_01)                         \
  WAIT(TIMER, 0x02650007, ApplyTimeStretch_02, StateApplyTimeStretch_03) \
  WAIT(WRITTEN, 0x02650008, ApplyTimeStretch_03)                         \
  WAIT(WRITTEN, 0x02650009, ApplyTimeStretch_04)                         \
  PROCEDURE(WRITTEN, 0x0265000d, -1, ClearTimeStretch)                   \
  WAIT(WRITTEN, 0x0265000e, ClearTimeStretch_01)                         \
  PROCEDURE(WRITTEN, 1, -1, Main)                                        \
  WAIT(TIMER, 0x02650010, Main_01, StateMain_02)                         \
  WAIT(WRITTEN, 0x02650011, Main_02)                                     \
  WAIT(RETURN, 0x02650012, Main_03, EVoid)
// clang-format on

class VARDEX_API CTimeController : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 613;
  // The speeds a controller gives the game: slower than a hundredth freezes it in effect, faster than a
  // hundredfold runs it away.
  static constexpr FLOAT MinTimeSpeed = 0.01f;
  static constexpr FLOAT MaxTimeSpeed = 100.0f;
  enum Component : ULONG {
    MODEL_TIME_CONTROLLER = 0x26501,
    TEXTURE_TIME_CONTROLLER = 0x26502,
  };

  FLOAT m_fTimeStretch{};
  FLOAT m_fFadeTime{};
  FLOAT m_tmAutoClear{};
  BOOL m_bAbsolute{};
  // Real seconds of the running fade.
  FLOAT m_fFadeElapsed{};
  FLOAT m_fNotUsed6{};
  CTString m_strName;
  FLOAT m_fFactorStart{};
  FLOAT m_fFactorTarget{};
  // The factor the controller gave the game last, which a loaded world gives it again.
  FLOAT m_fFactorSet{};

  CTimeController();
  ~CTimeController() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  void Read_t(CTStream *pstr) override;

  // "Time speed" within the range a controller gives.
  FLOAT TimeSpeed() const;

  VX_STATE_MEMBERS(CTimeController_STATES);

private:
  void SetFactor(FLOAT fFactor);
};
VX_DECLARE_CLASS_RECORD(CTimeController);
