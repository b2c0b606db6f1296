#pragma once
// The brush entity doors, lifts, platforms, turning machinery and breakable walls are made of. It travels a
// route of moving brush markers leg by leg, steering its speeds every tick so that it lands exactly on each
// marker's position and angles, and takes over the parameters each marker carries for the next leg. It
// starts on its own, on an order, a touch or damage; it can bank (turn about its own axis without end), hurt
// what blocks or touches it, relay touches and damage as events, jump to its route's end on a teleport order
// and, with health, blow up into stone debris, breaking what hangs on it.
//
// For classes built on it: the brush steers only through its desired translation and rotation, set in
// PreMoving from the leg (m_vDesiredTranslation, m_aDesiredRotation); the engine then moves it, carrying what
// stands on it and pushing what is in its way, and sends EBlock when something cannot give way.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "presentation/ModelDestruction.h"

#include <Engine/Base/CTString.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/EffectParameters.h>

enum BlockAction : INDEX {
  BA_NONE = 0,
  BA_BOUNCE = 1,
  BA_SKIPMARKER = 2,
};
VX_DECLARE_ENUM(BlockAction);

enum TouchOrDamageEvent : INDEX {
  TDE_TOUCHONLY = 0,
  TDE_DAMAGEONLY = 1,
  TDE_BOTH = 2,
};
VX_DECLARE_ENUM(TouchOrDamageEvent);

// The brush's own order to start moving, sent when it is damaged with "Move on damage".
#define EVENTCODE_EHit 0x00650000
class VARDEX_API EHit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EHit);
};
VX_DECLARE_EVENT_HELPERS(EHit);

// To what hangs on a brush that blows up (stains and flames on it end).
#define EVENTCODE_EBrushDestroyed 0x00650001
class VARDEX_API EBrushDestroyed : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EBrushDestroyed);
};
VX_DECLARE_EVENT_HELPERS(EBrushDestroyed);

// Moving brush states, in table order.
// clang-format off
#define CMovingBrush_STATES(PROCEDURE, WAIT)                                 \
  PROCEDURE(WRITTEN, 0x00650002, -1, MoveToMarker)                           \
  WAIT(WRITTEN, 0x00650003, MoveToMarker_01)                                 \
  WAIT(RETURN, 0x00650004, MoveToMarker_02, EEnd)                            \
  PROCEDURE(WRITTEN, 0x00650005, -1, BounceObstructed)                       \
  WAIT(TIMER, 0x00650006, BounceObstructed_01, StateBounceObstructed_02)     \
  WAIT(WRITTEN, 0x00650007, BounceObstructed_02)                             \
  PROCEDURE(WRITTEN, 0x00650008, -1, MoveBrush)                              \
  WAIT(WRITTEN, 0x00650009, MoveBrush_01)                                    \
  WAIT(GOTO, 0x0065000a, MoveBrush_02, StateMoveBrush_03)                    \
  WAIT(GOTO, 0x0065000b, MoveBrush_03, StateMoveBrush_04)                    \
  WAIT(WRITTEN, 0x0065000c, MoveBrush_04)                                    \
  WAIT(WRITTEN, 0x0065000d, MoveBrush_05)                                    \
  WAIT(CALL, 0x0065000e, MoveBrush_06, StateMoveToMarker, StateMoveBrush_07) \
  WAIT(WRITTEN, 0x0065000f, MoveBrush_07)                                    \
  WAIT(WRITTEN, 0x00650010, MoveBrush_08)                                    \
  WAIT(WRITTEN, 0x00650011, MoveBrush_09)                                    \
  WAIT(WRITTEN, 0x00650012, MoveBrush_10)                                    \
  PROCEDURE(WRITTEN, 0x00650013, -1, TeleportToStopMarker)                   \
  PROCEDURE(WRITTEN, 1, -1, Main)                                            \
  WAIT(TIMER, 0x00650014, Main_01, StateMain_02)                             \
  WAIT(WRITTEN, 0x00650015, Main_02)                                         \
  WAIT(WRITTEN, 0x00650016, Main_03)
// clang-format on

class VARDEX_API CMovingBrush : public CMovableBrushEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x6504,
    MODEL_STONE = 0x650E,
    TEXTURE_STONE = 0x650F,
    CLASS_DEBRIS = 0x6510,
  };
  static constexpr INDEX MIRROR_SLOTS = 5;

  CTString m_strName;
  mutable CTString m_strDescription;
  CEntityPointer m_penTarget;
  BOOL m_bAutoStart{};
  // The leg's time in seconds.
  FLOAT m_fSpeed{};
  FLOAT m_fWaitTime{};
  BOOL m_bMoveOnTouch{};
  BlockAction m_ebaAction{};
  FLOAT m_fBlockDamage{};
  BOOL m_bPlayersOnly{};
  BOOL m_bDynamicShadows{};
  BOOL m_bVeryBigBrush{};
  EventEType m_eetTouchEvent{};
  CEntityPointer m_penTouchEvent;
  // Not read here: the player's use and the weapons' aim take a moving brush that names a switch for it.
  CEntityPointer m_penSwitch;
  EventEType m_eetUnusedEvent{};
  CEntityPointer m_penUnusedTarget;
  // Seconds a banking turn takes; the sign is its direction, 0 none.
  FLOAT m_fRotationSpeed{};
  TouchOrDamageEvent m_tdeSendEventOnDamage{};
  // The brush's own state.
  BOOL m_bMoveToMarker{};
  FLOAT3D m_vDesiredTranslation;
  ANGLE3D m_aDesiredRotation;
  BOOL m_bInverseRotate{};
  BOOL m_bStopMoving{};
  BOOL m_bMoving{};
  BOOL m_bSkipMarker{};
  BOOL m_bValidMarker{};
  FLOAT m_fXSign{};
  FLOAT m_fYSign{};
  FLOAT m_fZSign{};
  ANGLE m_aHSign{};
  ANGLE m_aPSign{};
  ANGLE m_aBSign{};
  FLOAT3D m_vUnusedTranslation;
  ANGLE3D m_aUnusedRotation;
  FLOAT m_fUnusedSpeed{};
  ANGLE m_aUnusedH{};
  ANGLE m_aUnusedP{};
  ANGLE m_aUnusedB{};
  CEntityPointer m_penSoundStart;
  CEntityPointer m_penSoundStop;
  CEntityPointer m_penSoundFollow;
  CSoundObject m_soStart;
  CSoundObject m_soStop;
  CSoundObject m_soFollow;
  CEntityPointer m_apenMirror[MIRROR_SLOTS];
  // Below 0 the brush cannot be destroyed.
  FLOAT m_fHealth{};
  BOOL m_bBlowupByBull{};
  EventEType m_eetBlowupEvent{};
  CEntityPointer m_penBlowupEvent;
  BOOL m_bZoning{};
  BOOL m_bMoveOnDamage{};
  FLOAT m_fTouchDamage{};
  COLOR m_colDebrises{};
  INDEX m_ctDebrises{};
  FLOAT m_fCandyEffect{};
  FLOAT m_fCubeFactor{};
  BOOL m_bBlowupByDamager{};
  BOOL m_bBankingActive{};
  BOOL m_bResumeMovement{};
  BOOL m_bNoRotation{};
  ULONG m_cbClassificationBits{};
  ULONG m_vbVisibilityBits{};
  BOOL m_bNonExplosiveDamage{};

  CMovingBrush();
  ~CMovingBrush() override;
  void Precache() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  // The standard forces only.
  void GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                CForceStrength &fsField) override;
  // The standard mirrors, then the brush's own five slots.
  const CTString &GetMirrorName(INDEX iMirror) override;
  BOOL GetMirror(INDEX iMirror, CMirrorParameters &mpMirror) override;
  ULONG GetVisTweaks() override;
  // MovingBrushDamage.cpp: starting on damage, the touch event on damage, and the filters of what may
  // take its health.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  // MovingBrushRoute.cpp: the steering toward the leg's marker.
  void PreMoving() override;

  // Whether the entity may set off the brush's touch reactions.
  BOOL CanReact(CEntity *pen) const;
  // Takes over what the target marker carries for the leg that starts at it; false when it is no marker of
  // a route or ends one.
  BOOL LoadMarkerParameters();
  void StartBanking();
  void StopBanking();
  // The turn the other way round, for a marker with "Inverse Rotate".
  ANGLE AdjustInverseRotation(ANGLE a) const;
  void PlayStartSound();
  void PlayStopSound();
  void PlayFollowSound();
  // The leg's time: "Speed", but never shorter than a tick.
  FLOAT LegTime() const;
  // What blocking does in the main loop and during a leg alike: the damage and, on a bounce, the turn back.
  void HurtBlocker(const CEntityEvent &ee);
  void ReverseLeg(BOOL bReverseBanking);
  // The route's end: collision back from a very big brush's, the route no longer active.
  void EndRoute();
  // A target destroyed is no target.
  void ForgetDestroyedTarget();
  // A stop order during a wait or a leg.
  void StopOnOrder();
  // Sets the desired translation from a world-space velocity.
  void SteerAbsolute(const FLOAT3D &vTranslation);
  // Blows up into stones (MovingBrushDamage.cpp).
  void BlowUp(const CEntityEvent &eeDeath);

  VX_STATE_MEMBERS(CMovingBrush_STATES);
};
VX_DECLARE_CLASS_RECORD(CMovingBrush);

// Every entity parented to the brush gets the event; copies are taken first, since a child may leave.
VARDEX_API void SendToChildren(CEntity *penParent, const CEntityEvent &ee);
// Stones out of a brush's box, as a blown-up brush throws them: n pieces of the model and texture.
VARDEX_API void ThrowBrushStones(CEntity *penBrush, INDEX ctDebrises, FLOAT fCubeFactor, FLOAT fBlowPower,
                                 COLOR colDebrises, SLONG idModel, SLONG idTexture);
// After a blow-up: the brush takes its defaults, tells the engine its collision changed and lies hidden
// without collision.
VARDEX_API void LeaveBrushRemains(CMovableBrushEntity *penBrush);
