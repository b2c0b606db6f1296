#pragma once
// A point of a moving brush's route. Markers chain through "Target"; a brush that reaches one takes over what
// it carries for the leg that starts there (its time, the wait, rotation and banking, the block damage, the
// touch event, the sounds) and sends its marker event. A value left at its default keeps the brush's own.
#include "common/Global.h"
#include "common/Marker.h"

// Moving brush marker states, in table order.
// clang-format off
#define CMovingBrushMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CMovingBrushMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x6601,
    TEXTURE_MARKER = 0x6602,
  };

  BOOL m_bInverseRotate{};
  // Below 0 (seconds) the brush keeps its leg time, its wait, its block damage and its banking.
  FLOAT m_fSpeed{};
  FLOAT m_fWaitTime{};
  BOOL m_bStopMoving{};
  BoolEType m_betMoveOnTouch{};
  FLOAT m_fBlockDamage{};
  FLOAT m_fRotationSpeed{};
  BOOL m_bBankingClockwise{};
  BOOL m_bNoRotation{};
  EventEType m_eetMarkerEvent{};
  CEntityPointer m_penMarkerEvent;
  EventEType m_eetTouchEvent{};
  CEntityPointer m_penTouchEvent;
  CEntityPointer m_penSoundStart;
  CEntityPointer m_penSoundStop;
  CEntityPointer m_penSoundFollow;

  CMovingBrushMarker();
  ~CMovingBrushMarker() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;

  VX_STATE_MEMBERS(CMovingBrushMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CMovingBrushMarker);
