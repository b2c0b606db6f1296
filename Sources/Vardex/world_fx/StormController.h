#pragma once
// Runs a thunderstorm over a level: it hands the storm's colours and fade times to the world settings
// controller at the start, marks each storm's start and end there (the world base darkens and tints the world
// by them), and fires the level's lightnings at random, ever more often as the storm grows.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Storm controller states, in table order. Storm waits its ten seconds and hands over to StormLoop, whose
// strikes come at the times it draws; Main's wait takes the starts and stops, during a storm too.
// clang-format off
#define CStormController_STATES(PROCEDURE, WAIT)            \
  PROCEDURE(WRITTEN, 0x025e0000, -1, Storm)                 \
  WAIT(TIMER, 0x025e0001, Storm_01, StateStorm_02)          \
  WAIT(WRITTEN, 0x025e0002, Storm_02)                       \
  PROCEDURE(WRITTEN, 0x025e0003, -1, StormLoop)             \
  WAIT(WRITTEN, 0x025e0004, StormLoop_01)                   \
  WAIT(WRITTEN, 0x025e0005, StormLoop_02)                   \
  WAIT(TIMER, 0x025e0006, StormLoop_03, StateStormLoop_04)  \
  WAIT(WRITTEN, 0x025e0007, StormLoop_04)                   \
  PROCEDURE(WRITTEN, 1, -1, Main)                           \
  WAIT(TIMER, 0x025e0008, Main_01, StateMain_02)            \
  WAIT(WRITTEN, 0x025e0009, Main_02)                        \
  WAIT(WRITTEN, 0x025e000a, Main_03)                        \
  WAIT(RETURN, 0x025e000b, Main_04, EVoid)
// clang-format on

class VARDEX_API CStormController : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 606;
  static constexpr INDEX LightningCount = 20;
  enum Component : ULONG {
    MODEL_STORM_CONTROLLER = 0x25E01,
    TEXTURE_STORM_CONTROLLER = 0x25E02,
  };

  CEntityPointer m_penWSC;
  CTString m_strName;
  FLOAT m_fNotUsed{};
  BOOL m_bStormActive{};
  // Level time of the next strike.
  FLOAT m_tmNextLightning{};
  CEntityPointer m_apenLightning[LightningCount];
  FLOAT m_tmStormAppear{};
  FLOAT m_tmStormDisappear{};
  FLOAT m_tmFirstLightningDelay{};
  FLOAT m_tmMaxLightningPeriod{};
  FLOAT m_tmMinLightningPeriod{};
  FLOAT m_tmMaxStormPowerTime{};
  COLOR m_colBlendStart{};
  COLOR m_colBlendStop{};
  COLOR m_colShadeStart{};
  COLOR m_colShadeStop{};

  CStormController();
  ~CStormController() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;

  // Clears a slot that holds anything but a lightning, with a warning.
  void CheckLightning(CEntityPointer &penLightning);
  // The set slots from the first on, up to the first empty one.
  INDEX CountLightnings() const;
  // The time of the strike after one now: shorter as the storm's power grows.
  TIME NextLightningTime(TIME tmNow);

  VX_STATE_MEMBERS(CStormController_STATES);

private:
  // Still storming: active, and the end (if any) not yet faded out.
  BOOL Storming(TIME tmNow) const;
};
VX_DECLARE_CLASS_RECORD(CStormController);
