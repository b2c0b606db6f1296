#pragma once
// Fans one animation change out to up to ten model holders or lights, one after another: each target gets
// the change "Delay each" plus its own delay after the one before (the first after the hub received it). The
// relay stops at the first empty slot, passes on no ambient light animation, and drops a change that arrives
// while it runs.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

class EChangeAnim;

// clang-format off
#define CAnimationHub_STATES(PROCEDURE, WAIT)                          \
  PROCEDURE(WRITTEN, 0x00e40000, -1, RelayChange)                      \
  WAIT(TIMER, 0x00e40001, RelayChange_01, StateRelayChange_02)         \
  WAIT(GOTO, 0x00e40002, RelayChange_02, StateRelayChange_03)          \
  WAIT(WRITTEN, 0x00e40003, RelayChange_03)                            \
  WAIT(WRITTEN, 0x00e40004, RelayChange_04)                            \
  WAIT(GOTO, 0x00e40005, RelayChange_05, StateWaitChange)              \
  PROCEDURE(WRITTEN, 0x00e40006, -1, WaitChange)                       \
  WAIT(WRITTEN, 0x00e40007, WaitChange_01)                             \
  WAIT(GOTO, 0x00e40008, WaitChange_02, StateWaitChange_03)            \
  WAIT(GOTO, 0x00e40009, WaitChange_03, StateWaitChange_01, EBegin)    \
  WAIT(RETURN, 0x00e4000a, WaitChange_04, EVoid)                       \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CAnimationHub : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 228;
  static constexpr INDEX TargetCount = 10;
  enum Component : ULONG {
    MODEL_HUB = 0xE401,
    TEXTURE_HUB = 0xE402,
  };

  CTString m_strName;
  // "->" and the first target's name, made when asked.
  mutable CTString m_strDescription;
  FLOAT m_fDelayEach{};
  CEntityPointer m_apenTarget[TargetCount];
  FLOAT m_afDelay[TargetCount]{};
  // The change being relayed; the hub keeps no ambient light animation.
  INDEX m_iModelAnim{};
  BOOL m_bModelLoop{};
  INDEX m_iTextureAnim{};
  BOOL m_bTextureLoop{};
  INDEX m_iLightAnim{};
  BOOL m_bLightLoop{};
  COLOR m_colAmbient{};
  COLOR m_colDiffuse{};
  // The slot served next.
  INDEX m_iNextTarget{};

  CAnimationHub();
  ~CAnimationHub() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;

  // Keeps what the relay passes on.
  void StoreChange(const EChangeAnim &eChange);
  // The change each target receives.
  EChangeAnim StoredChange() const;

  VX_STATE_MEMBERS(CAnimationHub_STATES);
};
VX_DECLARE_CLASS_RECORD(CAnimationHub);
