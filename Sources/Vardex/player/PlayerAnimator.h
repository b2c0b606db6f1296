#pragma once
// The entity that drives a player's model: legs, upper body, body and head turn, and the small motions of
// the first-person view. It has no model of its own.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Math/Vector.h>

class CModelObject;

#define EVENTCODE_EAnimatorInit 0x01960000

// Starts the animator of a player.
class VARDEX_API EAnimatorInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EAnimatorInit);
  CEntityPointer penPlayer;
};
VX_DECLARE_EVENT_HELPERS(EAnimatorInit);

// PlayerAnimator states, in table order.
// clang-format off
#define CPlayerAnimator_STATES(PROCEDURE, WAIT)      \
  PROCEDURE(WRITTEN, 0x01960001, -1, ReminderAction) \
  PROCEDURE(WRITTEN, 1, -1, Main)                    \
  WAIT(WRITTEN, 0x01960002, Main_01)                 \
  WAIT(WRITTEN, 0x01960003, Main_02)
// clang-format on

class VARDEX_API CPlayerAnimator : public CRationalEntity {
public:
  // Properties, in table order; their ids are kept in saved games.
  CEntityPointer m_penOwnerPlayer;
  BOOL m_bOnGround = FALSE;
  TIME m_tmLastActivity = 0.0f;
  INDEX m_iSpare = 0;
  BOOL m_bWaitLanding = FALSE;
  BOOL m_bCrouching = FALSE;
  // Saved as booleans, counted as numbers.
  BOOL m_ctCrouchDownWaits = 0;
  BOOL m_ctRiseWaits = 0;
  BOOL m_bChangingWeapon = FALSE;
  BOOL m_bSwimming = FALSE;
  INDEX m_iFlareState = 0;
  INDEX m_iSecondFlareState = 0;
  BOOL m_bFiring = FALSE;
  TIME m_tmFiringEnd = 0.0f;
  TIME m_tmFlareShown = 0.0f;
  BOOL m_bAnimationFrozen = FALSE;
  FLOAT3D m_vLastPlayerPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT m_fLastEyesOffset = 0.0f;
  FLOAT m_fEyesOffset = 0.0f;
  FLOAT m_fEyesSpeed = 0.0f;
  FLOAT m_fLastWeaponOffset = 0.0f;
  FLOAT m_fWeaponOffset = 0.0f;
  FLOAT m_fWeaponSpeed = 0.0f;
  BOOL m_bSwaying = FALSE;
  FLOAT m_fLastSway = 0.0f;
  FLOAT m_fSway = 0.0f;
  BOOL m_bSwayDown = FALSE;
  BOOL m_bStrafingLeft = FALSE;
  BOOL m_bStrafingRight = FALSE;
  FLOAT m_fLastLean = 0.0f;
  FLOAT m_fLean = 0.0f;
  INDEX m_iShownWeapon = 0;
  TIME m_tmBodyAnimLength = 0.0f;
  CEntityPointer m_penPredictionPair;

  // Not a property: the model object the next weapon attachment is added to.
  CModelObject *m_pmoAttachmentTarget = nullptr;

  CPlayerAnimator();
  ~CPlayerAnimator() override;
  void SetDefaultProperties() override;

  // Precaches what the animator hangs on the player model for the weapons of the set (bit w-1 for weapon w),
  // and what it shows whatever the weapon.
  static void PrecacheWeaponAttachments(ULONG ulWeaponBits);

  // Every state the animator has, in table order.
  VX_STATE_MEMBERS(CPlayerAnimator_STATES);
};
VX_DECLARE_CLASS_RECORD(CPlayerAnimator);
