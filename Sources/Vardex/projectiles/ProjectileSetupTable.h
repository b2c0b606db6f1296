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

  ProjectileType ps_prtType;
  ULONG ps_ulPhysicsFlags;
  ULONG ps_ulCollisionFlags;
  Look ps_lkLook;
  ULONG ps_idModel;
  ULONG ps_idTexture;
  ULONG ps_idReflection;
  ULONG ps_idSpecular;
  FLOAT ps_afStretch[3];
  LaunchKind ps_lkLaunch;
  FLOAT ps_fSpeed;
  ProjectileMovingType ps_pmtMovingType;
  FLOAT ps_fFlyTime;
  DamageVariant ps_dvVariant;
  FLOAT ps_afDirect[2];
  FLOAT ps_afRange[2];
  FLOAT ps_fHotSpot;
  FLOAT ps_fFallOff;
  FLOAT ps_fSoundRange;
  ULONG ps_ulFlags;
  FLOAT ps_fLingerTime;
  FLOAT ps_fHealth;
  FLOAT ps_tmBoxChangeDelay;
  FLOAT ps_tmFadeInTime;
  SpinKind ps_skSpin;
  FlightSound ps_fsSound;
  FLOAT ps_fGuidedSpeed;
  FLOAT ps_fRotationSpeed;

  // The damage of a two-valued cell in the current session.
  VARDEX_API FLOAT ChosenDamage(const FLOAT afDamage[2]) const;
};

// The row of a type; none for the types without a set-up.
VARDEX_API const ProjectileSetup *FindProjectileSetup(ProjectileType prtType);
VARDEX_API std::span<const ProjectileSetup> ProjectileSetups();
