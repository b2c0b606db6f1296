#pragma once
// The static cannon: the rotating cannon's machine without the mechanism. Its barrel sits on the base and
// never turns in heading; every watch cycle it looks for a living player in front of it, in range and in
// sight, elevates the barrel, throws one iron ball and waits its shooting period.
#include "bosses/CannonMachinery.h"

// Static cannon states, in table order: active, death, the barrel's turn, the aim and shot, the watch loop
// (the wait, the target check, the attack and the period, then the cycle's end back to its head), inactive,
// and the end of Main.
// clang-format off
#define CCannonStatic_STATES(PROCEDURE, WAIT)                                          \
  PROCEDURE(WRITTEN, 0x01590000, -1, CannonActive)                                     \
  WAIT(WRITTEN, 0x01590001, CannonActive_01)                                           \
  WAIT(PASS_ON, 0x01590002, CannonActive_02)                                           \
  PROCEDURE(WRITTEN, 0x01590003, -1, CannonDie)                                        \
  PROCEDURE(WRITTEN, 0x01590004, -1, RotateBarrel)                                     \
  WAIT(TIMER, 0x01590005, RotateBarrel_01, StateRotateBarrel_02)                       \
  WAIT(WRITTEN, 0x01590006, RotateBarrel_02)                                           \
  PROCEDURE(WRITTEN, 0x01590007, -1, AimAndFire)                                       \
  WAIT(WRITTEN, 0x01590008, AimAndFire_01)                                             \
  WAIT(WRITTEN, 0x01590009, AimAndFire_02)                                             \
  PROCEDURE(WRITTEN, 0x0159000a, -1, CannonMainLoop)                                   \
  WAIT(TIMER, 0x0159000b, CannonMainLoop_01, StateCannonMainLoop_02)                   \
  WAIT(WRITTEN, 0x0159000c, CannonMainLoop_02)                                         \
  WAIT(WRITTEN, 0x0159000d, CannonMainLoop_03)                                         \
  WAIT(TIMER, 0x0159000e, CannonMainLoop_04, StateCannonMainLoop_05)                   \
  WAIT(GOTO, 0x0159000f, CannonMainLoop_05, StateCannonMainLoop_06)                    \
  WAIT(GOTO, 0x01590010, CannonMainLoop_06, StateCannonMainLoop_07)                    \
  WAIT(GOTO, 0x01590011, CannonMainLoop_07, StateCannonMainLoop_08)                    \
  WAIT(GOTO, 0x01590012, CannonMainLoop_08, StateCannonMainLoop_09)                    \
  WAIT(WRITTEN, 0x01590013, CannonMainLoop_09)                                         \
  WAIT(PASS_ON, 0x01590014, CannonMainLoop_10)                                         \
  PROCEDURE(WRITTEN, 0x01590015, -1, CannonInactive)                                   \
  WAIT(WRITTEN, 0x01590016, CannonInactive_01)                                         \
  WAIT(PASS_ON, 0x01590017, CannonInactive_02)                                         \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                      \
  WAIT(TIMER, 0x01590018, Main_01, StateMain_02)                                       \
  WAIT(WRITTEN, 0x01590019, Main_02)
// clang-format on

class VARDEX_API CCannonStatic : public CannonMachinery::CCannonBody {
public:
  static constexpr ULONG ClassId = 345;
  // Its own parts' component ids beside the shared ones.
  enum Component : ULONG {
    MODEL_BARREL = 0x1590B,
    TEXTURE_BARREL = 0x15915,
    MODEL_DEBRIS_BARREL = 0x1591E,
    MODEL_DEBRIS_WHEEL = 0x1591F,
    MODEL_DEBRIS_WOOD = 0x15920,
  };
  // The barrel hangs on the base at its attachment 0.
  static constexpr INDEX BarrelAttachment = 0;

  // Its own properties; the table gives the order of all.
  FLOAT m_fShootingPeriod{};
  // Kept with the entity; nothing reads it.
  INDEX m_iReserved{};

  CCannonStatic();
  ~CCannonStatic() override;
  void SetDefaultProperties() override;

  void Precache() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void PreMoving() override;
  const CTFileName &GetComputerMessageName() const override;

  // Main puts the barrel on the turret.
  void AttachParts();
  // The muzzle relative to the cannon's position, from the barrel's angles at the last tick.
  void UpdateFiringOffset();

  VX_STATE_MEMBERS(CCannonStatic_STATES);
  // The watch loop's head, the cycle's wait.
  static constexpr SLONG StateWatchHead = StateCannonMainLoop_09;
};
VX_DECLARE_CLASS_RECORD(CCannonStatic);
