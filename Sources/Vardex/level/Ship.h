#pragma once
// A brush boat that sails a route of ship markers. It rolls its sail down and waits with the sail waving
// until it is started or a player steps on it; then it sails toward each marker in turn, turning toward it at
// a limited rate and rocking from side to side, taking over what each marker sets for the next leg, and stops
// at a harbour marker, where it rolls the sail up until it is triggered to set out again. The sail is a model
// entity of its own whose animations the ship plays. What blocks it is hurt.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// The ship's own word that it has reached a harbour.
#define EVENTCODE_EHarbor 0x00670000
class VARDEX_API EHarbor : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EHarbor);
};
VX_DECLARE_EVENT_HELPERS(EHarbor);

// Ship states, in table order.
// clang-format off
#define CShip_STATES(PROCEDURE, WAIT)                          \
  PROCEDURE(WRITTEN, 0x00670001, -1, SailToHarbor)             \
  WAIT(TIMER, 0x00670002, SailToHarbor_01, StateSailToHarbor_02) \
  WAIT(WRITTEN, 0x00670003, SailToHarbor_02)                   \
  WAIT(WRITTEN, 0x00670004, SailToHarbor_03)                   \
  WAIT(WRITTEN, 0x00670005, SailToHarbor_04)                   \
  WAIT(WRITTEN, 0x00670006, SailToHarbor_05)                   \
  WAIT(GOTO, 0x00670007, SailToHarbor_06, StateWaitInHarbor)   \
  PROCEDURE(WRITTEN, 0x00670008, -1, WaitInHarbor)             \
  WAIT(WRITTEN, 0x00670009, WaitInHarbor_01)                   \
  WAIT(GOTO, 0x0067000a, WaitInHarbor_02, StateSailToHarbor)   \
  PROCEDURE(WRITTEN, 1, -1, Main)                              \
  WAIT(TIMER, 0x0067000b, Main_01, StateMain_02)               \
  WAIT(WRITTEN, 0x0067000c, Main_02)                           \
  WAIT(WRITTEN, 0x0067000d, Main_03)                           \
  WAIT(RETURN, 0x0067000e, Main_04, EVoid)
// clang-format on

class VARDEX_API CShip : public CMovableBrushEntity {
public:
  CTString m_strName;
  mutable CTString m_strDescription;
  CEntityPointer m_penTarget;
  FLOAT m_fSpeed{};
  FLOAT m_fRotation{};
  FLOAT m_fRockingV{};
  FLOAT m_fRockingA{};
  FLOAT m_fAcceleration{};
  // Whether it sails toward "Target"; else it only rocks.
  BOOL m_bMoving{};
  // +1 or -1: the way the rocking turns the ship's banking.
  FLOAT m_fRockSign{};
  FLOAT m_tmSpare{};
  CEntityPointer m_penSail;
  ANIMATION m_iSailUpAnim{};
  ANIMATION m_iSailDownAnim{};
  ANIMATION m_iSailSailAnim{};
  ANIMATION m_iSailWaveingAnim{};
  // A marker's change of the rocking, blended over m_tmRockingChange seconds from m_tmRockingChangeStart.
  FLOAT m_fOriginalRockingV{};
  FLOAT m_fOriginalRockingA{};
  FLOAT m_fNextRockingV{};
  FLOAT m_fNextRockingA{};
  FLOAT m_tmRockingChange{};
  FLOAT m_tmRockingChangeStart{};

  CShip();
  ~CShip() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;
  void PreMoving() override;

  // The banking rate of the rocking (degrees per second), turning its way round at the ends of the swing.
  FLOAT RockingSpeed();
  // Each tick's steering toward "Target"; bMayArrive false steers on without counting an arrival, so that a
  // marker reached takes the ship one marker further at most in a step.
  void SteerToTarget(BOOL bMayArrive = TRUE);
  void ArriveAtMarker();
  void StartSailing();
  void StopSailing();

  VX_STATE_MEMBERS(CShip_STATES);

private:
  // The sail's model object, none without a sail.
  CModelObject *SailModel() const;
  void PlaySailAnim(INDEX iAnim, ULONG ulFlags);
};
VX_DECLARE_CLASS_RECORD(CShip);
