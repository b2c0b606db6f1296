#pragma once
// The cannon ball: a heavy free-flying ball that bounces off the world, crushes through what its impact kills
// and explodes on what it does not, the iron ball once, the nuke ball in a chain of blasts.
#include "common/EntityFrame.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Math/Placement.h>
#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_ELaunchCannonBall 0x01FA0000
#define EVENTCODE_EForceExplode 0x01FA0001

// The exported names are empty.
enum CannonBallType : INDEX {
  IronBall = 0,
  NukeBall = 1,
};
VX_DECLARE_ENUM(CannonBallType);

// Fires a cannon ball from where it stands, along its forward direction.
class VARDEX_API ELaunchCannonBall : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ELaunchCannonBall);
  // The damage is done in its name.
  CEntityPointer penLauncher;
  CannonBallType cbtType = IronBall;
  FLOAT fLaunchSpeed = 0.0f;
  // The model's stretch on every axis.
  FLOAT fSize = 0.0f;
};
VX_DECLARE_EVENT_HELPERS(ELaunchCannonBall);

// Ends the ball's flight: it explodes.
class VARDEX_API EForceExplode : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EForceExplode);
};
VX_DECLARE_EVENT_HELPERS(EForceExplode);

// Cannon ball states, in table order: the flight, its bounce phase, and the nuke ball's chain of blasts, each
// blast followed by its wait.
// clang-format off
#define CCannonBall_STATES(PROCEDURE, WAIT)                  \
  PROCEDURE(WRITTEN, 1, -1, Main)                            \
  PROCEDURE(WRITTEN, 0x01fa0002, -1, Bounce)                 \
  WAIT(WRITTEN, 0x01fa0003, Bounce_01)                       \
  WAIT(WRITTEN, 0x01fa0004, Bounce_02)                       \
  WAIT(WRITTEN, 0x01fa0005, Main_01)                         \
  WAIT(WRITTEN, 0x01fa0006, Main_02)                         \
  WAIT(CALL, 0x01fa0007, Main_03, StateBounce, StateMain_04) \
  WAIT(WRITTEN, 0x01fa0008, Main_04)                         \
  WAIT(WRITTEN, 0x01fa0023, Main_05)                         \
  WAIT(TIMER, 0x01fa0024, Main_06, StateMain_07)             \
  WAIT(WRITTEN, 0x01fa0025, Main_07)                         \
  WAIT(TIMER, 0x01fa0026, Main_08, StateMain_09)             \
  WAIT(WRITTEN, 0x01fa0027, Main_09)                         \
  WAIT(TIMER, 0x01fa0028, Main_10, StateMain_11)             \
  WAIT(WRITTEN, 0x01fa0029, Main_11)                         \
  WAIT(TIMER, 0x01fa002a, Main_12, StateMain_13)             \
  WAIT(WRITTEN, 0x01fa002b, Main_13)                         \
  WAIT(TIMER, 0x01fa002c, Main_14, StateMain_15)             \
  WAIT(WRITTEN, 0x01fa002d, Main_15)                         \
  WAIT(TIMER, 0x01fa002e, Main_16, StateMain_17)             \
  WAIT(WRITTEN, 0x01fa002f, Main_17)                         \
  WAIT(TIMER, 0x01fa0030, Main_18, StateMain_19)             \
  WAIT(WRITTEN, 0x01fa0031, Main_19)                         \
  WAIT(TIMER, 0x01fa0032, Main_20, StateMain_21)             \
  WAIT(WRITTEN, 0x01fa0033, Main_21)                         \
  WAIT(TIMER, 0x01fa0034, Main_22, StateMain_23)             \
  WAIT(WRITTEN, 0x01fa0035, Main_23)                         \
  WAIT(TIMER, 0x01fa0036, Main_24, StateMain_25)             \
  WAIT(WRITTEN, 0x01fa0037, Main_25)                         \
  WAIT(TIMER, 0x01fa0038, Main_26, StateMain_27)             \
  WAIT(WRITTEN, 0x01fa0039, Main_27)                         \
  WAIT(TIMER, 0x01fa003a, Main_28, StateMain_29)             \
  WAIT(WRITTEN, 0x01fa003b, Main_29)
// clang-format on

class VARDEX_API CCannonBall : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x1FA01,
    CLASS_LIGHT = 0x1FA02,
    MODEL_BALL = 0x1FA0A,
    TEXTURE_NUKE_BALL = 0x1FA0B,
    SOUND_BOUNCE = 0x1FA0C,
    TEXTURE_IRON_BALL = 0x1FA0D,
    TEXTURE_BALL_REFLECTION = 0x1FAC8,
    TEXTURE_BALL_SPECULAR = 0x1FAD3,
  };
  static constexpr INDEX BounceChannels = 5;

  CEntityPointer m_penLauncher;
  FLOAT m_fLaunchSpeed{};
  FLOAT m_fSize{};
  TIME m_tmIgnoreLauncherUntil{};
  TIME m_tmStart{};
  INDEX m_iNextBounceChannel{};
  BOOL m_bBounceDone{};
  CSoundObject m_asoBounce[BounceChannels];
  CannonBallType m_cbtType{};
  TIME m_tmFadeIn{};
  FLOAT m_fBoxChangeDelay{};
  TIME m_tmExplodeDeadline{};

  CCannonBall();
  ~CCannonBall() override;
  void SetDefaultProperties() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;
  void PreMoving() override;
  void PostMoving() override;

  // Sets the ball up as a model and throws it.
  void Initialize();
  // The impact's damage, by the ball's speed.
  FLOAT CalculateDamageToInflict() const;
  // Hurts what the ball meets; true when the ball must explode on it.
  BOOL BallTouchExplode(CEntity *penHit);
  // One blast: the explosion at an offset, and on a wall or floor near the ball a stain and a shock wave.
  void Explosion(const FLOAT3D &vCenter, const FLOAT3D &vStretchExplosion, const FLOAT3D &vStretchShockwave,
                 const FLOAT3D &vStretchUnused, BOOL bHasExplosion, BOOL bHasShockWave, BOOL bHasStain,
                 BOOL bHasLight);
  void RangeDamage();
  void SpawnEffect(const CPlacement3D &plEffect, const ESpawnEffect &eSpawn);
  // fImpact is the ball's speed away from what it hit, along the contact's normal.
  void BounceSound(FLOAT fImpact);

  VX_STATE_MEMBERS(CCannonBall_STATES);

private:
  void EndBounce();
  // The nuke ball's blast iBlast, then its wait (or the ball's end after the last).
  BOOL NukeBlast(INDEX iBlast, SLONG slThisState, SLONG slWaitState);
};
VX_DECLARE_CLASS_RECORD(CCannonBall);
VARDEX_API void PrecacheCannonBall(CDLLEntityClass *pdec, INDEX iUser);
