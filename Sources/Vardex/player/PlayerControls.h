#pragma once
// The local players' controls and the composer that turns them into input packets for the game executable.
#include "common/EntityFrame.h"

#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/PlayerCharacter.h>

#include <cstddef>

// Bits of an input packet's button word.
constexpr ULONG ButtonFire = 0x1;
constexpr ULONG ButtonReload = 0x2;
constexpr ULONG ButtonWeaponNext = 0x4;
constexpr ULONG ButtonWeaponPrev = 0x8;
constexpr ULONG ButtonWeaponFlip = 0x10;
constexpr ULONG ButtonUse = 0x20;
constexpr ULONG ButtonComputer = 0x40;
constexpr ULONG ButtonThirdPerson = 0x80;
constexpr ULONG ButtonCenterView = 0x100;
constexpr ULONG ButtonZoomHold = 0x200;
constexpr ULONG ButtonSniperZoomIn = 0x400;
constexpr ULONG ButtonSniperZoomOut = 0x800;
constexpr ULONG ButtonSniperUse = 0x1000;
constexpr ULONG ButtonFireBomb = 0x2000;
// The selected weapon's number lives in bits 14 to 18.
constexpr INDEX SelectedWeaponShift = 14;
constexpr ULONG SelectedWeaponField = 0x1FUL << SelectedWeaponShift;

// Full speeds of the player's input, metres per second.
constexpr FLOAT PlayerForwardSpeed = 10.0f;
constexpr FLOAT PlayerBackwardSpeed = 10.0f;
constexpr FLOAT PlayerSideSpeed = 10.0f;
constexpr FLOAT PlayerUpSpeed = 11.0f;

// The control console variables as one block; the game reads and writes it through ctl_pvPlayerControls, so
// its layout is fixed.
struct ControlState {
  // Reserved for the game; never read or written here.
  FLOAT ctl_afReserved[9];
  INDEX ctl_bMoveForward;
  INDEX ctl_bMoveBackward;
  INDEX ctl_bMoveLeft;
  INDEX ctl_bMoveRight;
  INDEX ctl_bMoveUp;
  INDEX ctl_bMoveDown;
  INDEX ctl_bTurnLeft;
  INDEX ctl_bTurnRight;
  INDEX ctl_bTurnUp;
  INDEX ctl_bTurnDown;
  INDEX ctl_bTurnBankingLeft;
  INDEX ctl_bTurnBankingRight;
  INDEX ctl_bCenterView;
  INDEX ctl_bLookLeft;
  INDEX ctl_bLookRight;
  INDEX ctl_bLookUp;
  INDEX ctl_bLookDown;
  INDEX ctl_bLookBankingLeft;
  INDEX ctl_bLookBankingRight;
  // Indices 1 to 29 select a weapon.
  INDEX ctl_bSelectWeapon[30 + 1];
  INDEX ctl_bWeaponNext;
  INDEX ctl_bWeaponPrev;
  INDEX ctl_bWeaponFlip;
  INDEX ctl_bWalk;
  INDEX ctl_bStrafe;
  INDEX ctl_bFire;
  INDEX ctl_bReload;
  INDEX ctl_bUse;
  INDEX ctl_bComputer;
  INDEX ctl_bUseOrComputer;
  // ctl_bUseOrComputer at the previous composition, to see it become set.
  INDEX ctl_bUseOrComputerLast;
  INDEX ctl_b3rdPersonView;
  INDEX ctl_bSniperZoomIn;
  INDEX ctl_bSniperZoomOut;
  INDEX ctl_bFireBomb;
};
static_assert(sizeof(ControlState) == 296);
static_assert(offsetof(ControlState, ctl_bMoveForward) == 36);
static_assert(offsetof(ControlState, ctl_bTurnLeft) == 60);
static_assert(offsetof(ControlState, ctl_bCenterView) == 84);
static_assert(offsetof(ControlState, ctl_bLookLeft) == 88);
static_assert(offsetof(ControlState, ctl_bSelectWeapon) == 112);
static_assert(offsetof(ControlState, ctl_bWeaponNext) == 236);
static_assert(offsetof(ControlState, ctl_bWalk) == 248);
static_assert(offsetof(ControlState, ctl_bUseOrComputerLast) == 276);
static_assert(offsetof(ControlState, ctl_b3rdPersonView) == 280);
static_assert(offsetof(ControlState, ctl_bFireBomb) == 292);

VARDEX_API extern ControlState _ctlControlState;

// Control settings (persistent console variables).
VARDEX_API extern FLOAT ctl_tmComputerDoubleClick;
VARDEX_API extern FLOAT ctl_fButtonRotationSpeedH;
VARDEX_API extern FLOAT ctl_fButtonRotationSpeedP;
VARDEX_API extern FLOAT ctl_fButtonRotationSpeedB;
VARDEX_API extern FLOAT ctl_fAxisStrafingModifier;

// Declares the block's variables and the control settings to the shell.
VARDEX_API void DeclareControlSymbols();

// What the composer accumulates on the player entity; the angles grow without bound.
struct ComposedMotion {
  ANGLE3D &cm_aRotation;
  ANGLE3D &cm_aViewRotation;
  FLOAT3D &cm_vTranslation;
};

// Steps before the player is known: view turning folded into turning, strafing, centring, axis scaling.
VARDEX_API void PrepareAxisInput(CPlayerAction &pa);
// The rest of a composition for a found player: accumulation, and unless iFlag is set, buttons and the
// packet's final rotations.
VARDEX_API void ComposeForPlayer(ComposedMotion cm, const CPlayerSettings &ps, CPlayerAction &pa,
                                 INDEX iFlag);
// Real time of the last press of ctl_bUseOrComputer; far in the past at start so the first press is a single
// click.
VARDEX_API extern TIME LastUseClickTime;

// qsort comparison that puts larger floats first.
VARDEX_API int CompareFloatsDescending(const void *pv0, const void *pv1);

extern "C" {
// Fills the packet of the local player of the character; with iFlag set, only accumulates the turning.
VARDEX_API void ctl_ComposeActionPacket(const CPlayerCharacter &pc, CPlayerAction &paAction, INDEX iFlag);
VARDEX_API extern void *ctl_pvPlayerControls;
VARDEX_API extern const SLONG ctl_slPlayerControlsSize;
}
