#pragma once
// The invisible camera that looks at a player from outside: the third-person view and the death view.
#include "common/EntityFrame.h"
#include "common/Global.h"

#define EVENTCODE_EViewInit 0x01930000

// How a view places itself: 0 follows a dead body, 3 is the third-person view; 1 and 2 get no placement rule.
enum ViewType : INDEX {
  VT_PLAYERDEATH = 0,
  VT_PLAYERREBIRTH = 1,
  VT_CAMERATARGET = 2,
  VT_3RDPERSONVIEW = 3,
};
VX_DECLARE_ENUM(ViewType);

// Starts a view of its owner; the camera is carried along but not read by the view.
class VARDEX_API EViewInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EViewInit);
  CEntityPointer penOwner;
  CEntityPointer penCamera;
  ViewType vtViewType = VT_PLAYERDEATH;
  BOOL bFrozen = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EViewInit);

// PlayerView states, in table order.
// clang-format off
#define CPlayerView_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)           \
  WAIT(WRITTEN, 0x01930001, Main_01)        \
  WAIT(WRITTEN, 0x01930002, Main_02)
// clang-format on

class VARDEX_API CPlayerView : public CMovableEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    MODEL_AXIS = 0x19301,
    TEXTURE_VECTOR = 0x19302,
  };

  // Properties, in table order.
  CEntityPointer m_penOwnerPlayer;
  INDEX m_iViewMode{};
  FLOAT m_fCameraDistance{};
  FLOAT3D m_vBackAxis{};
  FLOAT3D m_vStartTarget{};
  BOOL m_bFrozen{};
  CEntityPointer m_penPredictionPair;

  CPlayerView();
  ~CPlayerView() override;
  void SetDefaultProperties() override;

  // Places the view behind the owner's eyes, pulled in where walls are in the way; in third person it looks
  // at the point the owner's weapons aim at.
  void SetCameraPosition();

  void GetLerpedPlacement(CPlacement3D &plLerped) const override;
  void RenderParticles() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void AddDependentsToPrediction() override;
  void PreMoving() override;
  void DoMoving() override;
  void PostMoving() override;

  VX_STATE_MEMBERS(CPlayerView_STATES);
};
VX_DECLARE_CLASS_RECORD(CPlayerView);
