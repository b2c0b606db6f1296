#pragma once
// An invisible helper that lifts and spins a body a twister caught, for a moment; a caught player is tossed
// without being turned and stays immune to twisters a little longer.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>

#define EVENTCODE_ESpinnerInit 0x015C0000

class VARDEX_API ESpinnerInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpinnerInit);
  CEntityPointer penCaught;
  CEntityPointer penTwister;
  // Angular speeds, heading first.
  FLOAT3D aSpin;
  TIME tmSpinTime = 0.0f;
  FLOAT fLiftSpeed = 0.0f;
  BOOL bPlayerMode = FALSE;
  TIME tmPlayerSpinTime = 0.0f;
};
VX_DECLARE_EVENT_HELPERS(ESpinnerInit);

// clang-format off
#define CSpinner_STATES(PROCEDURE, WAIT)         \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x015c0001, Main_01, StateMain_02) \
  WAIT(GOTO, 0x015c0002, Main_02, StateMain_03)  \
  WAIT(WRITTEN, 0x015c0003, Main_03)             \
  WAIT(WRITTEN, 0x015c0004, Main_04)             \
  WAIT(TIMER, 0x015c0005, Main_05, StateMain_06) \
  WAIT(GOTO, 0x015c0006, Main_06, StateMain_07)  \
  WAIT(WRITTEN, 0x015c0007, Main_07)
// clang-format on

class VARDEX_API CSpinner : public CRationalEntity {
public:
  CEntityPointer m_penCaught;
  FLOAT3D m_aSpinSpeed;
  FLOAT3D m_vLift;
  TIME m_tmEndTime{};
  FLOAT3D m_vLastVelocity;
  BOOL m_bPlayerMode{};
  TIME m_tmImmunityTime{};
  TIME m_tmStartTime{};
  FLOAT3D m_vForwardSpeed;

  CSpinner();
  ~CSpinner() override;
  void SetDefaultProperties() override;

  VX_STATE_MEMBERS(CSpinner_STATES);

private:
  CMovableEntity *Caught() const;
};
VX_DECLARE_CLASS_RECORD(CSpinner);
