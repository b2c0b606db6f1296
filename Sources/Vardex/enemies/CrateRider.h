#pragma once
// The crate rider: a prop for cut sequences built as an enemy. A hovering crate carries two riders, each
// wearing a head whose texture the designer may choose. It has no attack, is blind, moves slowly wherever the
// framework takes it (along its markers, say) with the designer's drive sound, and dies at the first damage,
// breaking into stone where the session allows blow-ups.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

// Crate rider states, in table order.
// clang-format off
#define CCrateRider_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CCrateRider : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 341;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_DEBRIS = EnemyComponents::Id(ClassId, 0x02),
    CLASS_BLOOD_SPRAY = EnemyComponents::Id(ClassId, 0x03),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x04),
    MODEL_RIDER = EnemyComponents::Model(ClassId, 0),
    TEXTURE_RIDER = EnemyComponents::Model(ClassId, 1),
    MODEL_HEAD = EnemyComponents::Model(ClassId, 2),
    MODEL_CRATE = EnemyComponents::Model(ClassId, 3),
    TEXTURE_CRATE = EnemyComponents::Model(ClassId, 4),
    TEXTURE_BRIDGE_BUMP = EnemyComponents::Model(ClassId, 5),
  };
  // The crate's animations and the riders'.
  enum Animation : INDEX {
    ANIM_CRATE_STAND = 0,
    ANIM_CRATE_MOVE = 1,
    ANIM_RIDER0_MOVE = 8,
    ANIM_RIDER1_MOVE = 9,
    ANIM_RIDER0_STAND = 10,
    ANIM_RIDER1_STAND = 11,
  };
  static constexpr INDEX Riders = 2;
  // Each rider wears its head at this attachment position of its own.
  static constexpr INDEX HeadAttachment = 0;
  static EntityInfo eiCrateRider;

  // Properties, in table order.
  CTFileName m_fnmHeadTex0;
  CTFileName m_fnmHeadTex1;
  CTFileName m_fnmDriveSound;

  // Keep the heads' textures and the drive sound loaded while the crate lives.
  CAutoPrecacheTexture m_aptHeadTex0;
  CAutoPrecacheTexture m_aptHeadTex1;
  CAutoPrecacheSound m_apsDriveSound;

  CCrateRider();
  ~CCrateRider() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void *GetEntityInfo() override;
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;

  // A rider's model object at the crate's attachment position, none when it is not there.
  CModelObject *GetRider(INDEX iRider) const;

  VX_STATE_MEMBERS(CCrateRider_STATES);

private:
  // Seats a rider at its position with its head, textured from the file when one is named and loads.
  void AddRider(INDEX iRider, const CTFileName &fnmHeadTexture);
  void PlayRiderAnims(INDEX iRider0, INDEX iRider1, ULONG ulFlags);
};
VX_DECLARE_CLASS_RECORD(CCrateRider);
