#pragma once
// The small guided creature the larva launches from its tail: it drops to the floor and slides toward its
// launcher's enemy for twelve seconds, hurts what it touches and explodes; it can be shot down.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_ELaunchLarvaOffspring 0x01610000

class VARDEX_API ELaunchLarvaOffspring : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ELaunchLarvaOffspring);
  CEntityPointer penLauncher;
};
VX_DECLARE_EVENT_HELPERS(ELaunchLarvaOffspring);

// Offspring states, in table order.
// clang-format off
#define CLarvaOffspring_STATES(PROCEDURE, WAIT)                                          \
  PROCEDURE(WRITTEN, 0x01610001, -1, LarvaOffspringGuidedSlide)                          \
  WAIT(WRITTEN, 0x01610002, LarvaOffspringGuidedSlide_01)                                \
  WAIT(GOTO, 0x01610003, LarvaOffspringGuidedSlide_02, StateLarvaOffspringGuidedSlide_03) \
  WAIT(WRITTEN, 0x01610004, LarvaOffspringGuidedSlide_03)                                \
  WAIT(RETURN, 0x01610005, LarvaOffspringGuidedSlide_04, EEnd)                           \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                        \
  WAIT(CALL_OVERRIDE, 0x01610006, Main_01, StateLarvaOffspringGuidedSlide, StateMain_02) \
  WAIT(WRITTEN, 0x01610007, Main_02)
// clang-format on

class VARDEX_API CLarvaOffspring : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x16101,
    MODEL_OFFSPRING = 0x1610A,
    TEXTURE_OFFSPRING = 0x1610B,
    SOUND_SQUEAK = 0x1610C,
  };

  // Properties, in table order; their ids are kept in saved games.
  CEntityPointer m_penLauncher;
  CEntityPointer m_penTarget;
  TIME m_tmIgnoreLauncher{};
  TIME m_fFlyTime{};
  TIME m_tmStart{};
  FLOAT m_fDamageAmount{};
  FLOAT m_fRangeDamageAmount{};
  FLOAT m_fDamageHotSpotRange{};
  FLOAT m_fDamageFallOffRange{};
  FLOAT m_fSoundRange{};
  BOOL m_bExplode{};
  FLOAT m_aRotateSpeed{};
  TIME m_fCollisionChangeDelay{};
  CSoundObject m_soEffect;
  // Saved with the entity; nothing reads it.
  BOOL m_bFlag50{};
  CEntityPointer m_penPrediction;

  CLarvaOffspring();
  ~CLarvaOffspring() override;
  void SetDefaultProperties() override;
  void Precache() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void PreMoving() override;

  void InitializeProjectile();
  // The range damage of a hit and the noise enemies hear, each only when set.
  void ProjectileHit();
  // The hit, then direct damage to what it touched, by the launcher's damage multiplier.
  void ProjectileTouch(CEntity *penHit);
  // One guidance step toward the target's body spot; nothing changes without a target, or with the aim point
  // on the offspring itself.
  void SteerTowardTarget();
  // The blast, and the marks on a wall near enough.
  void LarvaTailExplosion();
  // Whether what it passes through is hit: not its launcher in the first second, never another offspring or
  // a twister.
  BOOL PassHits(CEntity *penOther) const;

  VX_STATE_MEMBERS(CLarvaOffspring_STATES);

private:
  void SpawnEffect(const CPlacement3D &pl, const CEntityEvent &eSpawn);
};
VX_DECLARE_CLASS_RECORD(CLarvaOffspring);
