#pragma once
// The entity that drives a player's model: legs, upper body, body and head turn, and the small motions of
// the first-person view. It has no model of its own.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Math/Vector.h>

class CModelObject;
class CPlayer;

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
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_REMINDER = 0x19601,
    MODEL_KNIFE_ITEM = 0x19614,
    TEXTURE_KNIFE_ITEM = 0x19616,
    MODEL_COLT_ITEM = 0x1961E,
    MODEL_COLT_COCK = 0x1961F,
    MODEL_COLT_MAIN = 0x19620,
    MODEL_COLT_BULLETS = 0x19621,
    TEXTURE_COLT_BULLETS = 0x19622,
    TEXTURE_COLT_MAIN = 0x19623,
    TEXTURE_COLT_COCK = 0x19624,
    MODEL_SINGLE_SHOTGUN_ITEM = 0x19628,
    MODEL_SINGLE_SHOTGUN_SLIDER = 0x19629,
    MODEL_SINGLE_SHOTGUN_HANDLE = 0x1962A,
    MODEL_SINGLE_SHOTGUN_BARRELS = 0x1962B,
    TEXTURE_SINGLE_SHOTGUN_HANDLE = 0x1962C,
    TEXTURE_SINGLE_SHOTGUN_BARRELS = 0x1962D,
    MODEL_DOUBLE_SHOTGUN_ITEM = 0x19632,
    MODEL_DOUBLE_SHOTGUN_HANDLE = 0x19633,
    MODEL_DOUBLE_SHOTGUN_BARRELS = 0x19634,
    MODEL_DOUBLE_SHOTGUN_SWITCH = 0x19636,
    TEXTURE_DOUBLE_SHOTGUN_HANDLE = 0x19638,
    TEXTURE_DOUBLE_SHOTGUN_BARRELS = 0x19639,
    TEXTURE_DOUBLE_SHOTGUN_SWITCH = 0x1963A,
    MODEL_TOMMY_GUN_ITEM = 0x19646,
    MODEL_TOMMY_GUN_BODY = 0x19647,
    MODEL_TOMMY_GUN_SLIDER = 0x19648,
    TEXTURE_TOMMY_GUN_BODY = 0x19649,
    MODEL_MINI_GUN_ITEM = 0x19650,
    MODEL_MINI_GUN_BARRELS = 0x19651,
    MODEL_MINI_GUN_BODY = 0x19652,
    MODEL_MINI_GUN_ENGINE = 0x19653,
    TEXTURE_MINI_GUN_BODY = 0x19654,
    TEXTURE_MINI_GUN_BARRELS = 0x19663,
    MODEL_ROCKET_LAUNCHER_ITEM = 0x1965A,
    MODEL_ROCKET_LAUNCHER_BODY = 0x1965B,
    TEXTURE_ROCKET_LAUNCHER_BODY = 0x1965C,
    MODEL_ROCKET_LAUNCHER_ROTATING_PART = 0x1965D,
    TEXTURE_ROCKET_LAUNCHER_ROTATING_PART = 0x1965E,
    MODEL_ROCKET_LAUNCHER_ROCKET = 0x1965F,
    TEXTURE_ROCKET_LAUNCHER_ROCKET = 0x19660,
    MODEL_GRENADE_LAUNCHER_ITEM = 0x19664,
    MODEL_GRENADE_LAUNCHER_BODY = 0x19665,
    MODEL_GRENADE_LAUNCHER_MOVING_PIPE = 0x19666,
    MODEL_GRENADE_LAUNCHER_GRENADE_BACK = 0x19667,
    TEXTURE_GRENADE_LAUNCHER_BODY = 0x19668,
    TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE = 0x19669,
    MODEL_SNIPER = 0x1966E,
    MODEL_SNIPER_BODY = 0x1966F,
    TEXTURE_SNIPER_BODY = 0x19670,
    MODEL_FLAMER_ITEM = 0x19682,
    MODEL_FLAMER_BODY = 0x19683,
    MODEL_FLAMER_FUEL_RESERVOIR = 0x19684,
    MODEL_FLAMER_FLAME = 0x19685,
    TEXTURE_FLAMER_BODY = 0x19686,
    TEXTURE_FLAME = 0x19687,
    TEXTURE_FLAMER_FUEL_RESERVOIR = 0x19688,
    MODEL_LASER_ITEM = 0x1968C,
    MODEL_LASER_BODY = 0x1968D,
    MODEL_LASER_BARREL = 0x1968E,
    TEXTURE_LASER_BODY = 0x1968F,
    TEXTURE_LASER_BARREL = 0x19690,
    MODEL_CHAINSAW_FOR_PLAYER = 0x19696,
    MODEL_CHAINSAW_BODY_FOR_PLAYER = 0x19697,
    MODEL_CHAINSAW_BLADE = 0x19698,
    MODEL_CHAINSAW_TEETH = 0x19699,
    TEXTURE_CHAINSAW_BODY = 0x1969A,
    TEXTURE_CHAINSAW_BLADE = 0x1969B,
    TEXTURE_CHAINSAW_TEETH = 0x1969C,
    MODEL_CANNON = 0x196AA,
    MODEL_CANNON_BODY = 0x196AB,
    TEXTURE_CANNON_BODY = 0x196AD,
    MODEL_AMON_GOLD = 0x196B4,
    TEXTURE_AMON_GOLD = 0x196B5,
    TEXTURE_REFLECTION_BW_RIPLES01 = 0x196C8,
    TEXTURE_REFLECTION_BW_RIPLES02 = 0x196C9,
    TEXTURE_REFLECTION_LIGHT_METAL01 = 0x196CA,
    TEXTURE_REFLECTION_LIGHT_BLUE_METAL01 = 0x196CB,
    TEXTURE_REFLECTION_DARK_METAL = 0x196CC,
    TEXTURE_REFLECTION_PURPLE01 = 0x196CD,
    TEXTURE_REFLECTION_GOLD01 = 0x196CE,
    TEXTURE_SPECULAR_WEAK = 0x196D2,
    TEXTURE_SPECULAR_MEDIUM = 0x196D3,
    TEXTURE_SPECULAR_STRONG = 0x196D4,
    MODEL_FLARE = 0x196FA,
    TEXTURE_FLARE = 0x196FB,
  };

  // Properties, in table order; their ids are kept in saved games.
  CEntityPointer m_penOwnerPlayer;
  BOOL m_bOnGround{};
  TIME m_tmLastActivity{};
  INDEX m_iSpare{};
  BOOL m_bWaitLanding{};
  BOOL m_bCrouching{};
  // Saved as booleans, counted as numbers.
  BOOL m_ctCrouchDownWaits{};
  BOOL m_ctRiseWaits{};
  BOOL m_bChangingWeapon{};
  BOOL m_bSwimming{};
  INDEX m_iFlareState{};
  INDEX m_iSecondFlareState{};
  BOOL m_bFiring{};
  TIME m_tmFiringEnd{};
  TIME m_tmFlareShown{};
  BOOL m_bAnimationFrozen{};
  FLOAT3D m_vLastPlayerPosition{};
  FLOAT m_fLastEyesOffset{};
  FLOAT m_fEyesOffset{};
  FLOAT m_fEyesSpeed{};
  FLOAT m_fLastWeaponOffset{};
  FLOAT m_fWeaponOffset{};
  FLOAT m_fWeaponSpeed{};
  BOOL m_bSwaying{};
  FLOAT m_fLastSway{};
  FLOAT m_fSway{};
  BOOL m_bSwayDown{};
  BOOL m_bStrafingLeft{};
  BOOL m_bStrafingRight{};
  FLOAT m_fLastLean{};
  FLOAT m_fLean{};
  INDEX m_iShownWeapon{};
  TIME m_tmBodyAnimLength{};
  CEntityPointer m_penPredictionPair;

  // Not a property: the model object the next weapon attachment is added to.
  CModelObject *m_pmoAttachmentTarget = nullptr;

  CPlayerAnimator();
  ~CPlayerAnimator() override;
  void SetDefaultProperties() override;

  // Precaches what the animator hangs on the player model for the weapons of the set (bit w-1 for weapon w),
  // and what it shows whatever the weapon.
  static void PrecacheWeaponAttachments(ULONG ulWeaponBits);
  void Precache() override;

  // --- the animations (PlayerAnimatorMotion.cpp) ---
  CPlayer *GetPlayer() const;
  // The body is attachment 0 of the player's model, the head attachment 0 of the body.
  CModelObject *GetBody() const;
  CModelObject *GetHead() const;
  void Initialize();
  // By movement and posture, each tick of the player's actions.
  void AnimatePlayer();
  void Crouch();
  void Rise();
  void Fall();
  void Swim();
  void Stand();
  // The upper body by weapon: the animation without a weapon, with the knife or colts, with the other hand
  // weapons, with the heavy weapons.
  void SetBodyAnimation(INDEX iAnimation, ULONG ulFlags);
  void BodyAnimationTemplate(INDEX iNone, INDEX iColt, INDEX iHandWeapon, INDEX iHeavyWeapon, ULONG ulFlags);
  void BodyStillAnimation();
  void BodyWalkAnimation();
  void BodyPushAnimation();
  void FireAnimation(INDEX iAnimation, ULONG ulFlags);
  void FireAnimationOff();
  // The view's small motions: stored before moving, banking while moving, the soft eyes after it.
  void StoreLast();
  void AnimateBanking();
  void AnimateSoftEyes();
  void ChangeView(CPlacement3D &plView);
  void BodyAndHeadOrientation(CPlacement3D &plView);

  // --- the weapon or item on the body and the muzzle flares (PlayerAnimatorWeapons.cpp) ---
  // The render body: attachment 0 of the player's render model.
  CModelObject *GetBodyRen() const;
  void SetComponents(CModelObject *pmo, ULONG ulModel, ULONG ulTexture, ULONG ulReflection, ULONG ulSpecular,
                     ULONG ulBump);
  void AddAttachmentModel(CModelObject *pmo, INDEX iAttachment, ULONG ulModel, ULONG ulTexture,
                          ULONG ulReflection, ULONG ulSpecular, ULONG ulBump);
  void AddWeaponAttachment(INDEX iAttachment, ULONG ulModel, ULONG ulTexture, ULONG ulReflection,
                           ULONG ulSpecular, ULONG ulBump);
  void SetAttachment(INDEX iAttachment);
  void SetWeapon();
  void RemoveWeapon();
  // Mirrors the body's attachments 1 to 13 into the render body.
  void SyncWeapon();
  void SetItem(CModelObject *pmo);
  void BodyRemoveItem();
  void BodyPullAnimation();
  void BodyPullItemAnimation();
  void BodyPickItemAnimation();
  void ShowFlare(INDEX iAttachment1, INDEX iAttachment2, INDEX iAttachment3);
  void HideFlare(INDEX iAttachment1, INDEX iAttachment2, INDEX iAttachment3);
  void ControlFlareAttachment();
  void OnPreRender();

  // Every state the animator has, in table order.
  VX_STATE_MEMBERS(CPlayerAnimator_STATES);
};
VX_DECLARE_CLASS_RECORD(CPlayerAnimator);
