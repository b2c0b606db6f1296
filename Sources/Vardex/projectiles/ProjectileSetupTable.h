#pragma once
// The set-up row of each projectile type: what its set-up member gives it before anything of its own.
#include "projectiles/Projectile.h"

#include <span>

struct ProjectileSetup {
  // How the projectile is shown: a model, or an editor model the game does not draw; rays may pass it.
  enum Look { Model, ModelSeeThrough, EditorModel, EditorModelSeeThrough };
  // Propelled keeps its speed in its own frame; free flies under gravity and bounces. The lobbed launch adds
  // 5 m/s upward; the flame adds the launcher's forward speed.
  enum LaunchKind { Propelled, PropelledFlame, Free, FreeLobbed };
  // The two damage values are for a cooperative game and otherwise, or above the easiest difficulty and
  // otherwise; a fixed damage has the first.
  enum DamageVariant { Fixed, Cooperative, Difficulty };
  // The desired rotation at launch, by its random parts.
  enum SpinKind { NoSpin, GrenadeSpin, BankJitter, Tumble, PitchSpin, RockSpin };
  enum Flags : ULONG { Explode = 1, Light = 2, SameType = 4, OnDeath = 8 };
  static constexpr FLOAT NoHealth = -1.0f;
  // The speed and the stretch of the launch event.
  static constexpr FLOAT AtLaunchSpeed = -1.0f;
  static constexpr FLOAT AtStretch = -1.0f;

  struct FlightSound {
    ULONG fs_idSound = 0;
    FLOAT fs_fFallOff = 0.0f;
    FLOAT fs_fHotSpot = 0.0f;
    FLOAT fs_fVolume = 0.0f;
    FLOAT fs_fPitch = 0.0f;
  };

  // A row names its fields; a field it leaves out is 0 (no texture, no stretch, no damage, no explosion,
  // no flag, no linger, no flight sound, the default guided speed).
  ProjectileType ps_prtType{};
  ULONG ps_ulPhysicsFlags = 0;
  ULONG ps_ulCollisionFlags = 0;
  Look ps_lkLook{};
  ULONG ps_idModel = 0;
  ULONG ps_idTexture = 0;
  ULONG ps_idReflection = 0;
  ULONG ps_idSpecular = 0;
  // 0: the model as it is.
  FLOAT ps_afStretch[3] = {};
  LaunchKind ps_lkLaunch{};
  FLOAT ps_fSpeed = 0.0f;
  ProjectileMovingType ps_pmtMovingType{};
  FLOAT ps_fFlyTime = 0.0f;
  DamageVariant ps_dvVariant{};
  // Direct and range damage: first and second value of the variant.
  FLOAT ps_afDirect[2] = {};
  FLOAT ps_afRange[2] = {};
  FLOAT ps_fHotSpot = 0.0f;
  FLOAT ps_fFallOff = 0.0f;
  FLOAT ps_fSoundRange = 0.0f;
  ULONG ps_ulFlags = 0;
  FLOAT ps_fLingerTime = 0.0f;
  FLOAT ps_fHealth = 0.0f;
  FLOAT ps_tmBoxChangeDelay = 0.0f;
  FLOAT ps_tmFadeInTime = 0.0f;
  // The rotation at launch.
  SpinKind ps_skSpin{};
  FlightSound ps_fsSound{};
  // 0: the default.
  FLOAT ps_fGuidedSpeed = 0.0f;
  FLOAT ps_fRotationSpeed = 0.0f;

  // The damage of a two-valued cell in the current session.
  VARDEX_API FLOAT ChosenDamage(const FLOAT afDamage[2]) const;
};

// The row of a type; none for the types without a set-up.
VARDEX_API const ProjectileSetup *FindProjectileSetup(ProjectileType prtType);
VARDEX_API std::span<const ProjectileSetup> ProjectileSetups();
