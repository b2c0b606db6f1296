#pragma once
// The alien ship of the final fight's cut sequence: a large model that flies a closed ring of space-ship
// markers on a spline, stops over its target, opens its plates, fires a killing beam down at a marker and
// flies away along a second path. It moves itself: while on a path its DoMoving places it every tick through
// the markers' positions (a tension-continuity-bias cubic with a time per segment), their orientations
// (squad) and a spin about its heading; off a path it stands still, off the engine's movers.
#include "common/EntityFrame.h"
#include "world_fx/Effector.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/Quaternion.h>
#include <Engine/Math/Vector.h>

// The ship's state in the cut sequence.
enum PSSState : INDEX {
  PSSS_IDLE = 0,
  PSSS_MOVING = 1,
  PSSS_REACHED_DESTINATION = 2,
  PSSS_KILLING_BEAM_FIREING = 3,
  PSSS_KILLING_BEAM_DEACTIVATED = 4,
  PSSS_DOORS_CLOSED = 5,
};
VX_DECLARE_ENUM(PSSState);

#define EVENTCODE_EForcePathMarker 0x02610000
// Sent by a space-ship marker: fly the ring that starts at this marker.
class VARDEX_API EForcePathMarker : public CEntityEvent {
public:
  CEntityPointer penForcedPath;
  VX_EVENT_MEMBERS(EForcePathMarker);
};
VX_DECLARE_EVENT_HELPERS(EForcePathMarker);

// Pyramid space ship states, in table order: the automatic sequence, the plates, the killing beam
// (PyramidSpaceShipBeam.cpp) and the main loop that takes the level's orders.
// clang-format off
#define CPyramidSpaceShip_STATES(PROCEDURE, WAIT)                                           \
  PROCEDURE(WRITTEN, 0x02610001, -1, AutoKillingBeam)                                       \
  WAIT(RETURNED, 0x02610002, AutoKillingBeam_01, StateAutoKillingBeam_02)                   \
  WAIT(WRITTEN, 0x02610003, AutoKillingBeam_02)                                             \
  WAIT(RETURNED, 0x02610004, AutoKillingBeam_03, StateAutoKillingBeam_04)                   \
  WAIT(WRITTEN, 0x02610005, AutoKillingBeam_04)                                             \
  WAIT(TIMER, 0x02610006, AutoKillingBeam_05, StateAutoKillingBeam_06)                      \
  WAIT(WRITTEN, 0x02610007, AutoKillingBeam_06)                                             \
  WAIT(RETURNED, 0x02610008, AutoKillingBeam_07, StateAutoKillingBeam_08)                   \
  WAIT(WRITTEN, 0x02610009, AutoKillingBeam_08)                                             \
  WAIT(RETURNED, 0x0261000a, AutoKillingBeam_09, StateAutoKillingBeam_10)                   \
  WAIT(RETURN, 0x0261000b, AutoKillingBeam_10, EReturn)                                     \
  PROCEDURE(WRITTEN, 0x0261000c, -1, OpenPlates)                                            \
  PROCEDURE(WRITTEN, 0x0261000d, -1, ClosePlates)                                           \
  WAIT(TIMER, 0x0261000e, ClosePlates_01, StateClosePlates_02)                              \
  WAIT(WRITTEN, 0x0261000f, ClosePlates_02)                                                 \
  WAIT(WRITTEN, 0x02610010, ClosePlates_03)                                                 \
  PROCEDURE(WRITTEN, 0x02610011, -1, FireBeam)                                              \
  WAIT(TIMER, 0x02610012, FireBeam_01, StateFireBeam_02)                                    \
  WAIT(WRITTEN, 0x02610013, FireBeam_02)                                                    \
  WAIT(TIMER, 0x02610016, FireBeam_03, StateFireBeam_04)                                    \
  WAIT(WRITTEN, 0x02610017, FireBeam_04)                                                    \
  WAIT(TIMER, 0x0261001a, FireBeam_05, StateFireBeam_06)                                    \
  WAIT(WRITTEN, 0x0261001b, FireBeam_06)                                                    \
  WAIT(TIMER, 0x0261001d, FireBeam_07, StateFireBeam_08)                                    \
  WAIT(WRITTEN, 0x0261001e, FireBeam_08)                                                    \
  WAIT(WRITTEN, 0x0261001f, FireBeam_09)                                                    \
  WAIT(TIMER, 0x02610020, FireBeam_10, StateFireBeam_11)                                    \
  WAIT(WRITTEN, 0x02610021, FireBeam_11)                                                    \
  WAIT(WRITTEN, 0x02610022, FireBeam_12)                                                    \
  WAIT(WRITTEN, 0x02610025, FireBeam_13)                                                    \
  WAIT(TIMER, 0x02610026, FireBeam_14, StateFireBeam_15)                                    \
  WAIT(WRITTEN, 0x02610027, FireBeam_15)                                                    \
  WAIT(WRITTEN, 0x02610028, FireBeam_16)                                                    \
  WAIT(TIMER, 0x0261002a, FireBeam_17, StateFireBeam_18)                                    \
  WAIT(WRITTEN, 0x0261002b, FireBeam_18)                                                    \
  WAIT(TIMER, 0x0261002c, FireBeam_19, StateFireBeam_20)                                    \
  WAIT(WRITTEN, 0x0261002d, FireBeam_20)                                                    \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                           \
  WAIT(TIMER, 0x0261002e, Main_01, StateMain_02)                                            \
  WAIT(WRITTEN, 0x0261002f, Main_02)                                                        \
  WAIT(WRITTEN, 0x02610030, Main_03)
// clang-format on

class VARDEX_API CPyramidSpaceShip : public CMovableModelEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    MODEL_SPACE_SHIP = 0x26101,
    MODEL_BODY = 0x26102,
    TEXTURE_BODY = 0x26103,
    MODEL_DOOR = 0x26104,
    TEXTURE_DOOR = 0x26105,
    MODEL_BEAM_MACHINE = 0x26106,
    TEXTURE_BEAM_MACHINE = 0x26107,
    MODEL_BEAM_MACHINE_RIM = 0x26108,
    TEXTURE_BEAM_MACHINE_RIM = 0x26109,
    CLASS_EFFECTOR = 0x2610A,
    MODEL_FILLIN = 0x2610B,
    SOUND_PLATES = 0x26114,
    SOUND_PROBE = 0x26115,
    SOUND_LASER_BEAM = 0x26116,
    SOUND_WARMUP = 0x26117,
  };

  CTString m_strName;
  FLOAT m_fSpareA{};
  // The killing beam (the cut sequence's): where it strikes, the two model holders that show it and its
  // flare, and its times (-1 while off or not fading).
  CEntityPointer m_penBeamHitTarget;
  CEntityPointer m_penBeamHolder;
  TIME m_tmBeamFadeStart{};
  CEntityPointer m_penHitPlaceFlare;
  TIME m_tmBeamStart{};
  FLOAT m_fRingsSpawned{};
  FLOAT m_fSpareB{};
  CTString m_strSpare;
  PSSState m_eState{};
  // Size factor of the ship and its effects.
  FLOAT m_fStretch{};
  // The ship stops at the end of this tick.
  BOOL m_bStopMoving{};
  // First marker of the flight, later the marker the ship flies towards.
  CEntityPointer m_penTarget;
  // First marker of the path taken after the plates close.
  CEntityPointer m_penFlyAwayTarget;
  // The marker the ship flew from.
  CEntityPointer m_penPreviousMarker;
  // The ship follows its path.
  BOOL m_bMoving{};
  // Spin about the ship's heading, in degrees, and the spin of this tick and of the one before.
  FLOAT m_fSpinAngle{};
  FLOAT m_fLastRotationSpeed{};
  FLOAT m_fRotationSpeed{};
  BOOL m_bSpare{};
  TIME m_tmRingStart{};
  // The segment flown now: its start and duration, end points, tangents, orientations and their squad
  // controls, and the spin speed's own cubic. Worked out once when the segment begins.
  TIME m_tmSegmentStart{};
  TIME m_tmSegmentDuration{};
  FLOAT3D m_vPosition1;
  FLOAT3D m_vPosition2;
  FLOAT3D m_vTangent1;
  FLOAT3D m_vTangent2;
  FLOATquat3D m_qRotation1;
  FLOATquat3D m_qRotation2;
  FLOATquat3D m_qControl1;
  FLOATquat3D m_qControl2;
  FLOAT m_fSpeed1{};
  FLOAT m_fSpeed2{};
  FLOAT m_fSpeedTangent1{};
  FLOAT m_fSpeedTangent2{};
  CSoundObject m_soPlates;
  CSoundObject m_soProbe;
  CSoundObject m_soBeam;
  CSoundObject m_soWarmup;
  BOOL m_bHarmlessBeam{};
  BOOL m_bImmediate{};
  FLOAT m_fWaitAfterKillingBeam{};
  // The ship stays an editor model when activated.
  BOOL m_bInvisible{};

  // At most this many markers make a ring.
  static constexpr INDEX MaxRingMarkers = 500;

  CPyramidSpaceShip();
  ~CPyramidSpaceShip() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  // "->" and the name of "Target", or "-><none>".
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  // "Target" and "Fly away path marker" take space-ship markers; the other entity properties any entity.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  // --- the path ---
  // Starts the flight on the ring that starts at penMarker: the next tick leaves penMarker (its trigger is
  // sent) towards the marker it targets. A ring needs at least 2 and at most MaxRingMarkers markers, each
  // targeting the next and the last the first; a ring that is not one is reported and not started, and the
  // ship goes on as it was, "Target" kept. No marker clears "Target" and starts nothing.
  void StartPath(CEntity *penMarker);
  // Only the previous placement, the one the engine interpolates from: the ship's own movement needs no more.
  void PreMoving() override;
  // One tick of the path: the next segment when this one is (all but) flown, then the ship's placement on it.
  void DoMoving() override;
  // The stop at a stop marker, at the end of the tick.
  void PostMoving() override;
  // The beam's fade and the flicker of its flare, written into the two holders' models; never shades the
  // ship itself.
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;

  VX_STATE_MEMBERS(CPyramidSpaceShip_STATES);

private:
  mutable CTString m_strDescription;
  // Takes the segment that starts at "Target"; false, with nothing changed, when a link of the markers it
  // needs is missing.
  BOOL NextSegment();
  // The flight ends where the ship is: its ring lost a link on the way.
  void StopOnBrokenRing();
  // --- the plates and the beam (PyramidSpaceShipBeam.cpp) ---
  // The effectors of the beam's build-up and fall.
  void SpawnRingFlares();
  void SpawnRimLightnings();
  void SpawnBigBlueFlare();
  void SpawnTargetLightning();
  void SpawnMovingRing();
  // The two model holders that show the beam and the flare where it strikes; the hides also clear the
  // beam's times.
  void ShowBeam();
  void HideBeam();
  void ShowHitPlaceFlare();
  void HideHitPlaceFlare();
  // The beam's damage of one tick to what its ray from the ship to the target marker hits.
  void BeamDamageTick();
  // What the beam's ray passes through: the ship's own holders and effectors.
  BOOL IsOwnEffect(const CEntity *pen) const;
  // The beam's point under the ship, in world space, without the ship's rotation.
  FLOAT3D BeamPoint() const;
  // A point of the ship's own frame in world space.
  FLOAT3D RelativePoint(const FLOAT3D &vRelative) const;
  CEntity *SpawnEffector(const FLOAT3D &vPosition, ESpawnEffector &eSpawn);
  // Plays an animation on each of the eight plates.
  void PlayPlatesAnim(INDEX iAnim);
  // Adds the beam machine's or the fill-in's attachment, stretched with the ship.
  void AddStretchedAttachment(INDEX iAttachment, SLONG idModel, SLONG idTexture);
};
VX_DECLARE_CLASS_RECORD(CPyramidSpaceShip);
