#pragma once
// The rotating cannon: a turret whose mechanism sweeps its arc back and forth, resting at each reversal. A
// living player in range, in the narrow window around the sweep and in plain sight stops the sweep; the
// barrel turns to a pitch chosen by the distance and an iron ball is thrown at the player. It uses none of
// the enemy base's states: its own watch loop runs while it is active. The machinery it shares with the
// static cannon is in CannonMachinery.
#include "bosses/CannonMachinery.h"

// Rotating cannon states, in table order: active, the watch loop (the wait, the sweep step with its rest, the
// target check and the aim, then the cycle's end back to its head), death, the barrel's turn, the aim and
// shot, inactive, and the end of Main.
// clang-format off
#define CCannonRotating_STATES(PROCEDURE, WAIT)                                        \
  PROCEDURE(WRITTEN, 0x01590000, -1, CannonActive)                                     \
  WAIT(WRITTEN, 0x01590001, CannonActive_01)                                           \
  WAIT(PASS_ON, 0x01590002, CannonActive_02)                                           \
  PROCEDURE(WRITTEN, 0x01590003, -1, CannonMainLoop)                                   \
  WAIT(TIMER, 0x01590004, CannonMainLoop_01, StateCannonMainLoop_02)                   \
  WAIT(WRITTEN, 0x01590005, CannonMainLoop_02)                                         \
  WAIT(TIMER, 0x01590006, CannonMainLoop_03, StateCannonMainLoop_04)                   \
  WAIT(GOTO, 0x01590007, CannonMainLoop_04, StateCannonMainLoop_05)                    \
  WAIT(WRITTEN, 0x01590008, CannonMainLoop_05)                                         \
  WAIT(WRITTEN, 0x01590009, CannonMainLoop_06)                                         \
  WAIT(GOTO, 0x0159000a, CannonMainLoop_07, StateCannonMainLoop_08)                    \
  WAIT(GOTO, 0x0159000b, CannonMainLoop_08, StateCannonMainLoop_09)                    \
  WAIT(GOTO, 0x0159000c, CannonMainLoop_09, StateCannonMainLoop_10)                    \
  WAIT(GOTO, 0x0159000d, CannonMainLoop_10, StateCannonMainLoop_11)                    \
  WAIT(WRITTEN, 0x0159000e, CannonMainLoop_11)                                         \
  WAIT(PASS_ON, 0x0159000f, CannonMainLoop_12)                                         \
  PROCEDURE(WRITTEN, 0x01590010, -1, CannonDie)                                        \
  PROCEDURE(WRITTEN, 0x01590011, -1, RotateBarrel)                                     \
  WAIT(TIMER, 0x01590012, RotateBarrel_01, StateRotateBarrel_02)                       \
  WAIT(WRITTEN, 0x01590013, RotateBarrel_02)                                           \
  PROCEDURE(WRITTEN, 0x01590014, -1, AimAndFire)                                       \
  WAIT(WRITTEN, 0x01590015, AimAndFire_01)                                             \
  WAIT(WRITTEN, 0x01590016, AimAndFire_02)                                             \
  PROCEDURE(WRITTEN, 0x01590017, -1, CannonInactive)                                   \
  WAIT(WRITTEN, 0x01590018, CannonInactive_01)                                         \
  WAIT(PASS_ON, 0x01590019, CannonInactive_02)                                         \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                      \
  WAIT(TIMER, 0x0159001a, Main_01, StateMain_02)                                       \
  WAIT(WRITTEN, 0x0159001b, Main_02)
// clang-format on

class VARDEX_API CCannonRotating : public CannonMachinery::CCannonBody {
public:
  static constexpr ULONG ClassId = 345;
  // Its own parts' component ids beside the shared ones.
  enum Component : ULONG {
    MODEL_MECHANISM = 0x1590B,
    MODEL_BARREL = 0x1590C,
    TEXTURE_MECHANISM = 0x15915,
    TEXTURE_BARREL = 0x15916,
    MODEL_DEBRIS_BARREL = 0x1591E,
    MODEL_DEBRIS_MECHANISM = 0x1591F,
    MODEL_DEBRIS_TURRET = 0x15920,
  };
  // The mechanism hangs on the turret, the barrel on the mechanism, each at its attachment 0.
  static constexpr INDEX MechanismAttachment = 0;
  static constexpr INDEX BarrelAttachment = 0;

  // Its own properties; the table gives the order of all.
  FLOAT m_fWaitAfterFire{};
  FLOAT m_fScanAngle{};
  FLOAT m_fRotationSpeed{};
  ANGLE3D m_aMechanismRotateSpeed{};
  FLOAT m_fSweepDirection{};
  FLOAT m_tmLastShot{};
  ANGLE3D m_aMechanismLast{};
  ANGLE3D m_aMechanism{};

  CCannonRotating();
  ~CCannonRotating() override;
  void SetDefaultProperties() override;

  void Precache() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void PreMoving() override;
  const CTFileName &GetComputerMessageName() const override;

  // The mechanism's turn as a matrix, from its angles at the last tick.
  FLOATmatrix3D SweepMatrix() const;
  // Main puts the mechanism and the barrel on the turret.
  void AttachParts();
  // The muzzle relative to the cannon's position, from the attachments' angles at the last tick.
  void UpdateFiringOffset();

  VX_STATE_MEMBERS(CCannonRotating_STATES);
  // The watch loop's head, the cycle's wait.
  static constexpr SLONG StateWatchHead = StateCannonMainLoop_11;
};
VX_DECLARE_CLASS_RECORD(CCannonRotating);
