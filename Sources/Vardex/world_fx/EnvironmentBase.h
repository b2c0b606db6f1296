#pragma once
// An ambient creature or object of the level's surroundings: it walks (or flies) a route of environment
// markers, waiting at each and playing the marker's animation, then heading for a random point near the next
// marker and turning smoothly onto it. It carries a model with up to three attachments, moves only while
// started, and can be started and stopped by a player watcher, so that it runs only while a player is near.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

class CEnvironmentMarker;

// Environment base states, in table order.
// clang-format off
#define CEnvironmentBase_STATES(PROCEDURE, WAIT)                                                     \
  PROCEDURE(WRITTEN, 0x03840000, -1, MoveToMarker)                                                  \
  WAIT(WRITTEN, 0x03840001, MoveToMarker_01)                                                        \
  WAIT(TIMER, 0x03840002, MoveToMarker_02, StateMoveToMarker_03)                                    \
  WAIT(GOTO, 0x03840003, MoveToMarker_03, StateMoveToMarker_01)                                     \
  WAIT(WRITTEN, 0x03840004, MoveToMarker_04)                                                        \
  WAIT(PASS_ON, 0x03840005, MoveToMarker_05)                                                        \
  PROCEDURE(WRITTEN, 0x03840006, -1, ActiveEnvironment)                                             \
  WAIT(WRITTEN, 0x03840007, ActiveEnvironment_01)                                                   \
  WAIT(PASS_ON, 0x03840008, ActiveEnvironment_02)                                                   \
  PROCEDURE(WRITTEN, 0x03840009, -1, StopEnvironment)                                               \
  WAIT(WRITTEN, 0x0384000a, StopEnvironment_01)                                                     \
  WAIT(PASS_ON, 0x0384000b, StopEnvironment_02)                                                     \
  PROCEDURE(WRITTEN, 0x0384000c, -1, DoAction)                                                      \
  WAIT(WRITTEN, 0x0384000d, DoAction_01)                                                            \
  WAIT(TIMER, 0x0384000e, DoAction_02, StateDoAction_03)                                            \
  WAIT(GOTO, 0x0384000f, DoAction_03, StateDoAction_04)                                             \
  WAIT(WRITTEN, 0x03840010, DoAction_04)                                                            \
  WAIT(CALL, 0x03840011, DoAction_05, StateMoveToMarker, StateDoAction_06)                          \
  WAIT(WRITTEN, 0x03840012, DoAction_06)                                                            \
  WAIT(WRITTEN, 0x03840013, DoAction_07)                                                            \
  WAIT(PASS_ON, 0x03840014, DoAction_08)                                                            \
  WAIT(PASS_ON, 0x03840015, DoAction_09)                                                            \
  WAIT(PASS_ON, 0x03840016, DoAction_10)                                                            \
  PROCEDURE(WRITTEN, 0x03840017, -1, EnvironmentMainLoop)                                           \
  WAIT(CALL, 0x03840018, EnvironmentMainLoop_01, StateStopEnvironment, StateEnvironmentMainLoop_02) \
  WAIT(WRITTEN, 0x03840019, EnvironmentMainLoop_02)                                                 \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                                   \
  WAIT(TIMER, 0x0384001a, Main_01, StateMain_02)                                                    \
  WAIT(WRITTEN, 0x0384001b, Main_02)
// clang-format on

class VARDEX_API CEnvironmentBase : public CMovableEntity {
public:
  enum Component : ULONG {
    CLASS_WATCHPLAYERS = 0x38401,
  };
  // The model shown when "Model" does not load.
  static constexpr const char *DefaultModel = "Models\\Editor\\Axis.mdl";
  // The creature has reached the point it walks to within this distance.
  static constexpr FLOAT ArrivalDistance = 5.0f;

  CTString m_strName;
  // Rebuilt from the target by every GetDescription.
  mutable CTString m_strDescription;
  RANGE m_fDistance{};
  FLOAT m_fStretch{};
  CEntityPointer m_penTarget;
  CEntityPointer m_penWatcher;
  FLOAT m_fWatcherFrequency{};
  FLOAT3D m_vDesiredPosition;
  FLOAT m_fMoveSpeed{};
  FLOAT m_fRotateSpeed{};
  FLOAT m_fMoveFrequency{};
  BOOL m_bUseWatcher{};
  BOOL m_bFlying{};
  FLOAT m_fWaitTime{};
  CTFileName m_fnMdl;
  CTFileName m_fnTex;
  ANIMATION m_iAnim{};
  CTFileName m_fnAtt1Mdl;
  CTFileName m_fnAtt1Tex;
  INDEX m_iAtt1Position{};
  ANIMATION m_iAtt1Anim{};
  CTFileName m_fnAtt2Mdl;
  CTFileName m_fnAtt2Tex;
  INDEX m_iAtt2Position{};
  ANIMATION m_iAtt2Anim{};
  CTFileName m_fnAtt3Mdl;
  CTFileName m_fnAtt3Tex;
  INDEX m_iAtt3Position{};
  ANIMATION m_iAtt3Anim{};

  CEnvironmentBase();
  ~CEnvironmentBase() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  // "->" and the target's name, or "-><none>".
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;

  // The route: "Target" steps on to its marker's own target; false, leaving it, at the route's end or with
  // no target, and false, clearing it with a report, for a target that is no environment marker.
  BOOL NextMarker();
  // A random point within the target's "Marker range" of it, at its height.
  void CalcDestination();
  // The turning speed onto a relative heading: the heading over "Move frequency", limited to "Rotate speed".
  FLOAT HeadingSpeed(ANGLE aHeading) const;
  void MoveToPosition();
  void StopMoving();
  void CalcWaitTime();
  void ChangeDefaultAnim();
  void ChangeBaseParameters();
  void PlayDefaultAnim();
  void PlayMarkerAnimation();
  void InitializeEnvironment();
  void CreateWatcher();

  VX_STATE_MEMBERS(CEnvironmentBase_STATES);

private:
  CEnvironmentMarker *TargetMarker() const;
  // "Target" cleared with a report when it is no environment marker; true when it is one.
  BOOL CheckTarget();
  // Loads the model, its texture and the attachments, each guarded: a file that does not load is reported and
  // the creature goes on with the editor's axis model, no texture, or without that attachment.
  void SetUpModel();
  void AddGuardedAttachment(INDEX iPosition, const CTFileName &fnmModel, const CTFileName &fnmTexture,
                            ANIMATION iAnim);
};
VX_DECLARE_CLASS_RECORD(CEnvironmentBase);
