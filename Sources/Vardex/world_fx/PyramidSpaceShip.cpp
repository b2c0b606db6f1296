/*
 * Flies a model ship along a closed ring of markers and answers the events that direct it. Main
 * builds the model and, after a short delay, settles in Main_03, where events start or stop the
 * flight or call the plate and beam procedures. StartPath checks the ring and puts the ship among
 * the movers, whose ticks run PreMoving, DoMoving and PostMoving. DoMoving asks NextSegment for
 * new end points, tangents and rotation controls when a segment is about to end, then places the
 * ship between them. m_bMoving keeps this going; m_bStopMoving, set by NextSegment, has PostMoving
 * end it.
 */
#include "world_fx/PyramidSpaceShip.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "common/PathQuaternions.h"
#include "common/TargetEvents.h"
#include "world_fx/Effector.h"
#include "world_fx/PyramidSpaceShipMarker.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cstddef>

namespace {
// The editor's colour of the two path properties.
constexpr COLOR PathColor = 0x7F7FFFFFUL;
} // namespace

// The whole current segment is stored with the ship: its times, end points, tangents and rotation
// controls. A game loaded in mid-segment can therefore fly on without working them out again. The
// ids tie stored values to properties and must not change.
VX_PROPERTIES(CPyramidSpaceShip){
    VX_PROPERTY(EPT_STRING, nullptr, 0x26101, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26103, m_fSpareA, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26105, m_penBeamHitTarget, "Beam hit target marker", 'T',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26106, m_penBeamHolder, "Beam model holder", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26107, m_tmBeamFadeStart, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26108, m_penHitPlaceFlare, "Hit place flare", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26109, m_tmBeamStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2610A, m_fRingsSpawned, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2610B, m_fSpareB, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x2610C, m_strSpare, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &PSSState_enum, 0x2610D, m_eState, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2610E, m_fStretch, "Stretch", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x26114, m_bStopMoving, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26115, m_penTarget, "Target", 'T', PathColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2611D, m_penFlyAwayTarget, "Fly away path marker", '0', PathColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26116, m_penPreviousMarker, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x26117, m_bMoving, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26118, m_fSpinAngle, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26119, m_fLastRotationSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2611A, m_fRotationSpeed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x2611B, m_bSpare, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2611C, m_tmRingStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2611E, m_tmSegmentStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2611F, m_tmSegmentDuration, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x26120, m_vPosition1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x26121, m_vPosition2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x26122, m_vTangent1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x26123, m_vTangent2, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0x26124, m_qRotation1, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0x26125, m_qRotation2, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0x26126, m_qControl1, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0x26127, m_qControl2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26128, m_fSpeed1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26129, m_fSpeed2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2612A, m_fSpeedTangent1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2612B, m_fSpeedTangent2, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x26132, m_soPlates, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x26133, m_soProbe, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x26134, m_soBeam, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x26135, m_soWarmup, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x26136, m_bHarmlessBeam, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x26137, m_bImmediate, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26138, m_fWaitAfterKillingBeam, "Wait after auto killing beam", 'W',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x2613C, m_bInvisible, "Invisible", 'I', VISIBLE_COLOR),
};
VX_COMPONENTS(CPyramidSpaceShip){
    VX_COMPONENT(ECT_MODEL, MODEL_SPACE_SHIP, "EFNMModels\\CutSequences\\SpaceShip\\SpaceShip.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BODY, "EFNMModels\\CutSequences\\SpaceShip\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BODY, "EFNMModels\\CutSequences\\SpaceShip\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_DOOR, "EFNMModels\\CutSequences\\SpaceShip\\Door.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOOR, "EFNMModels\\CutSequences\\SpaceShip\\Door.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BEAM_MACHINE, "EFNMModels\\CutSequences\\SpaceShip\\BeamMachine.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BEAM_MACHINE, "EFNMModels\\CutSequences\\SpaceShip\\BeamMachine.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BEAM_MACHINE_RIM,
                 "EFNMModels\\CutSequences\\SpaceShip\\BeamMachineRim.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BEAM_MACHINE_RIM,
                 "EFNMModels\\CutSequences\\SpaceShip\\BeamMachineRim.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_EFFECTOR, "EFNMClasses\\Effector.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FILLIN, "EFNMModels\\CutSequences\\SpaceShip\\Fillin.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_PLATES, "EFNMSounds\\CutSequences\\SpaceShip\\SSPlates.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_PROBE, "EFNMSounds\\CutSequences\\SpaceShip\\SSProbe.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LASER_BEAM, "EFNMSounds\\CutSequences\\SpaceShip\\LaserBeam.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WARMUP, "EFNMSounds\\CutSequences\\SpaceShip\\Warmup.wav"),
};
VX_STATE_TABLE(CPyramidSpaceShip);
VX_CLASS_RECORD_PLAIN(CPyramidSpaceShip, VX_PROPERTY_COUNT(CPyramidSpaceShip),
                      VX_COMPONENT_COUNT(CPyramidSpaceShip), CMovableModelEntity_DLLClass,
                      CLASSNAME_PYRAMID_SPACE_SHIP, "Thumbnails\\PyramidSpaceShip.tbn", 609);

// m_eState is what Main_03 consults to choose the answer to a trigger. StartPath sets moving,
// PostMoving sets reached destination, and EDeactivate sets the deactivated beam.
VX_ENUM_VALUES(PSSState){
    {PSSS_IDLE, "Idle"},
    {PSSS_MOVING, "Moving"},
    {PSSS_REACHED_DESTINATION, "Reached destination"},
    {PSSS_KILLING_BEAM_FIREING, "Killing beam fireing"},
    {PSSS_KILLING_BEAM_DEACTIVATED, "Killing beam deactivated"},
    {PSSS_DOORS_CLOSED, "Doors closed"},
};
VX_DEFINE_ENUM(PSSState);

VX_DEFINE_EVENT(EForcePathMarker, EVENTCODE_EForcePathMarker)

namespace {
// The ship's sounds carry far.
constexpr FLOAT SoundFallOff = 1000.0f;
// Full volume reaches this far; from here the sound fades until SoundFallOff.
constexpr FLOAT SoundHotSpot = 250.0f;
// The ship's model is made this large in each axis, times the square of "Stretch".
const FLOAT3D ModelSize(200.0f, 100.0f, 200.0f);
// The plates' attachments and the body's.
constexpr INDEX AttachmentBody = 0;
// Attachments 3 to 10 are the eight plates, all made from the same door model.
constexpr INDEX AttachmentFirstPlate = 3;
constexpr INDEX AttachmentLastPlate = 10;
// The ship takes every segment as a whole: the engine's movement neither speeds nor slows it.
constexpr FLOAT PathAcceleration = 1000000.0f;
// A segment is left up to this many ticks before its end, so the next begins on time.
constexpr FLOAT EarlySwitchTicks = 1.5f;
// Before its first tick the ship waits this long, so the holders it names have started.
constexpr TIME StartDelay = 0.25f;

// A marker of the ship's ring, none when the entity is missing, gone or of another class.
CPyramidSpaceShipMarker *RingMarker(CEntity *pen) {
  // An entity pointer can still hold an entity that has been destroyed, so a pointer that is not
  // null is no proof that the marker is usable.
  CPyramidSpaceShipMarker *penMarker = VX_AS(CPyramidSpaceShipMarker, pen);
  return penMarker != nullptr && !penMarker->IsDestroyed() ? penMarker : nullptr;
}
// The marker a ring marker targets, none when either is missing.
CPyramidSpaceShipMarker *NextOf(CPyramidSpaceShipMarker *pen) {
  // Null passes through, so calls can be chained and only the last result needs a check.
  return pen != nullptr ? RingMarker(pen->m_penTarget.get()) : nullptr;
}
// Markers store Euler angles, while the path blends quaternions.
FLOATquat3D OrientationOf(const CEntity &en) {
  FLOATquat3D q;
  q.FromEuler(en.GetPlacement().pl_OrientationAngle);
  return q;
}
} // namespace

CPyramidSpaceShip::CPyramidSpaceShip() = default;
CPyramidSpaceShip::~CPyramidSpaceShip() = default;

void CPyramidSpaceShip::SetDefaultProperties() {
  m_strName = "Pyramid Space Ship";
  m_fSpareA = 0.0f;
  m_penBeamHitTarget = nullptr;
  m_penBeamHolder = nullptr;
  m_tmBeamFadeStart = -1.0f;
  m_penHitPlaceFlare = nullptr;
  m_tmBeamStart = -1.0f;
  m_fRingsSpawned = 0.0f;
  m_fSpareB = 0.0f;
  m_strSpare = "";
  m_eState = PSSS_IDLE;
  m_fStretch = 1.0f;
  m_bStopMoving = FALSE;
  m_penTarget = nullptr;
  m_penFlyAwayTarget = nullptr;
  m_penPreviousMarker = nullptr;
  m_bMoving = FALSE;
  m_fSpinAngle = 0.0f;
  m_fLastRotationSpeed = 0.0f;
  m_fRotationSpeed = 0.0f;
  m_bSpare = TRUE;
  m_tmRingStart = 0.0f;
  m_tmSegmentStart = 0.0f;
  m_tmSegmentDuration = 0.0f;
  m_vPosition1 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vPosition2 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vTangent1 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vTangent2 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_qRotation1 = FLOATquat3D();
  m_qRotation2 = FLOATquat3D();
  m_qControl1 = FLOATquat3D();
  m_qControl2 = FLOATquat3D();
  m_fSpeed1 = 0.0f;
  m_fSpeed2 = 0.0f;
  m_fSpeedTangent1 = 0.0f;
  m_fSpeedTangent2 = 0.0f;
  VX_OWN_SOUND_OBJECTS(CPyramidSpaceShip);
  m_bHarmlessBeam = FALSE;
  m_bImmediate = FALSE;
  m_fWaitAfterKillingBeam = 1.0f;
  m_bInvisible = FALSE;
  CMovableModelEntity::SetDefaultProperties();
}

void CPyramidSpaceShip::Precache() {
  CMovableModelEntity::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheModels(
      {MODEL_SPACE_SHIP, MODEL_BODY, MODEL_DOOR, MODEL_BEAM_MACHINE, MODEL_BEAM_MACHINE_RIM, MODEL_FILLIN});
  pdec->PrecacheTextures({TEXTURE_BODY, TEXTURE_DOOR, TEXTURE_BEAM_MACHINE, TEXTURE_BEAM_MACHINE_RIM});
  // The effects of the beam's build-up and fall.
  for (EffectorEffectType eType :
       {EFT_SIZING_RING_FLARE, EFT_SIZING_BIG_BLUE_FLARE, EFT_LIGHTNING, EFT_MOVING_RING})
    pdec->PrecacheClass(CLASS_EFFECTOR, eType);
  pdec->PrecacheSounds({SOUND_PLATES, SOUND_PROBE, SOUND_LASER_BEAM, SOUND_WARMUP});
}

const CTString &CPyramidSpaceShip::GetName() const {
  return m_strName;
}

// The text is rebuilt in m_strDescription on each call, so the returned reference changes with the
// next one.
const CTString &CPyramidSpaceShip::GetDescription() const {
  if (m_penTarget != nullptr) {
    m_strDescription.PrintF("->%s", m_penTarget->GetName().c_str());
  } else {
    m_strDescription = "-><none>";
  }
  return m_strDescription;
}

BOOL CPyramidSpaceShip::IsTargetable() const {
  return TRUE;
}

BOOL CPyramidSpaceShip::MovesByTargetedRoute(CTString &strTargetProperty) const {
  // This must equal the name given to m_penTarget in the property table, as must the one in
  // DropsMarker: the editor looks the property up by that name.
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CPyramidSpaceShip::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\PyramidSpaceShipMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

// The property is recognised by its offset in the class. The two path properties take only ring
// markers, the other pointers take any entity, and null is refused for all of them.
BOOL CPyramidSpaceShip::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  if (penTarget == nullptr) return FALSE;
  if (slPropertyOffset == (SLONG)offsetof(CPyramidSpaceShip, m_penTarget) ||
      slPropertyOffset == (SLONG)offsetof(CPyramidSpaceShip, m_penFlyAwayTarget)) {
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_PYRAMID_SPACE_SHIP_MARKER);
  }
  return TRUE;
}

// --- the path ---

void CPyramidSpaceShip::StartPath(CEntity *penMarker) {
  m_eState = PSSS_MOVING;
  if (penMarker == nullptr) {
    m_penTarget = nullptr;
    return;
  }
  // A refusal names the marker the path would have begun at. The callers return straight after it,
  // before the target, the segment times or m_bMoving are touched.
  auto Refuse = [&](const char *strProblem) {
    ReportLevelData(this, "", strProblem,
                    FormatString("the path from '%s' not started", penMarker->GetName().c_str()).c_str());
  };
  CPyramidSpaceShipMarker *penFirst = RingMarker(penMarker);
  CPyramidSpaceShipMarker *penLast = NextOf(penFirst);
  // One check covers a first marker of the wrong class, a first marker without a successor and one
  // that targets itself. Two markers that target each other are the smallest ring accepted.
  if (penLast == nullptr || penLast == penFirst) {
    Refuse("Space ship path requires at least 2 markers in order to work!");
    return;
  }
  // Walked to the marker that closes the ring, counting the first.
  INDEX ctMarkers = 2;
  // The ring must close at the first marker itself. With A to B to C and back to B, the walk would
  // circle between B and C for ever, and only the count ends it. A ring of exactly MaxRingMarkers
  // still passes.
  while (penLast->m_penTarget.get() != penFirst) {
    penLast = NextOf(penLast);
    if (penLast == nullptr) {
      Refuse("Space ship path - broken link!");
      return;
    }
    if (++ctMarkers > MaxRingMarkers) {
      Refuse("Space ship path - invalid marker loop!");
      return;
    }
  }
  // The first tick leaves the first marker: a path begins with a segment of no time.
  m_penTarget = penFirst;
  // With a start of now and a duration of 0, the early switch in DoMoving holds on the next tick,
  // so NextSegment loads the first real segment before anything is divided by the duration.
  m_tmSegmentStart = _pTimer->CurrentTick();
  m_tmSegmentDuration = 0.0f;
  m_bStopMoving = FALSE;
  // The marker that closes the ring comes before the first one, and the first segment needs it as
  // its M0.
  m_penPreviousMarker = penLast;
  m_bMoving = TRUE;
  AddToMovers();
}

// The picture is drawn between the last and the current placement, so the old one must be kept
// before DoMoving changes it.
void CPyramidSpaceShip::PreMoving() {
  en_plLastPlacement = GetPlacement();
}

void CPyramidSpaceShip::DoMoving() {
  if (!m_bMoving) return;
  // With ticks of 0.05 seconds the switch comes 0.075 seconds early. A segment due to end at 12.0
  // is left on the tick at 11.95, and the next one, starting at 12.0 and lasting 2 seconds, begins
  // with t = -0.025.
  const TIME tmNow = _pTimer->CurrentTick();
  if (m_tmSegmentStart + m_tmSegmentDuration - EarlySwitchTicks * CTimer::TickQuantum < tmNow &&
      !NextSegment()) {
    StopOnBrokenRing();
    return;
  }
  // Slightly below 0 on a segment's first tick, as segments are taken early. Only segments shorter than the
  // early switch leave the ship later than a segment's end, as it takes one a tick: it is then at the marker
  // the segment ends at, not out along the cubic's run past it.
  const FLOAT t = std::min((tmNow - m_tmSegmentStart) / m_tmSegmentDuration, 1.0f);
  const PathSpline::HermiteWeights h = PathSpline::Hermite(t);
  const FLOAT3D vPosition = PathSpline::HermiteValue(h, m_vPosition1, m_vPosition2, m_vTangent1, m_vTangent2);
  // The spin speed follows the same curve weights as the position, so it changes smoothly from one
  // marker's value to the next one's.
  const FLOAT fRotationSpeed =
      PathSpline::HermiteValue(h, m_fSpeed1, m_fSpeed2, m_fSpeedTangent1, m_fSpeedTangent2);

  FLOATmatrix3D mOrientation;
  PathQuaternion::Squad(t, m_qRotation1, m_qRotation2, m_qControl1, m_qControl2).ToMatrix(mOrientation);
  // The spin turns the ship about the vertical on top of its orientation.
  FLOATmatrix3D mSpin;
  // The angle used here was summed up to the previous tick; this tick's speed is added only at the
  // end and shows in the next placement.
  MakeRotationMatrixFast(mSpin, ANGLE3D(m_fSpinAngle, 0.0f, 0.0f));
  en_vNextPosition = vPosition;
  en_mNextRotation = mSpin * mOrientation;
  CacheNearPolygons();
  CPlacement3D plNew;
  plNew.pl_PositionVector = en_vNextPosition;
  DecomposeRotationMatrixNoSnap(plNew.pl_OrientationAngle, en_mNextRotation);
  // Placing the ship also takes the position into its history of last positions.
  SetPlacement_internal(plNew, en_mNextRotation, TRUE);

  m_fLastRotationSpeed = m_fRotationSpeed;
  m_fRotationSpeed = fRotationSpeed;
  // Added once a tick, so the speed is in degrees per tick: 0.5 makes 10 degrees a second at 20
  // ticks a second.
  m_fSpinAngle += m_fRotationSpeed;
}

void CPyramidSpaceShip::PostMoving() {
  // The stop is carried out here, after DoMoving has placed the ship on the first tick of the
  // segment that leaves the stop marker. That puts it practically at the marker.
  if (!m_bMoving || !m_bStopMoving) return;
  m_bMoving = FALSE;
  SetFlags(GetFlags() | ENF_OFFMOVERS);
  m_eState = PSSS_REACHED_DESTINATION;
  // With last and current placement equal, a ship that no longer moves is drawn at rest instead of
  // between two places.
  en_plLastPlacement = GetPlacement();
}

// Moves the window of four markers on by one and loads the segment between the middle two. In a
// ring A, B, C, D the first call takes D, A, B, C and the second A, B, C, D; in a ring of two the
// outer markers are the inner ones again. Returns FALSE with nothing changed when the window
// cannot be filled.
BOOL CPyramidSpaceShip::NextSegment() {
  // The segment from M1 to M2 is shaped by its neighbours M0 and M3 as well.
  CPyramidSpaceShipMarker *pen0 = RingMarker(m_penPreviousMarker.get());
  CPyramidSpaceShipMarker *pen1 = RingMarker(m_penTarget.get());
  CPyramidSpaceShipMarker *pen2 = NextOf(pen1);
  CPyramidSpaceShipMarker *pen3 = NextOf(pen2);
  // A valid M3 implies valid M1 and M2, since NextOf gives null for null, so these two tests cover
  // all four markers. They come before the trigger, so a broken ring sets nothing off.
  if (pen0 == nullptr || pen3 == nullptr) return FALSE;

  // The trigger belongs to the marker being reached, and is sent as its outgoing segment is
  // loaded.
  if (pen1->m_penTrigger != nullptr) SendToTarget(pen1->m_penTrigger.get(), EET_TRIGGER, nullptr);
  m_penTarget = pen2;
  m_penPreviousMarker = pen1;

  // Each orientation on the near side of the one before, so that the ship turns the short way.
  const FLOATquat3D q0 = OrientationOf(*pen0);
  FLOATquat3D q1 = OrientationOf(*pen1);
  FLOATquat3D q2 = OrientationOf(*pen2);
  FLOATquat3D q3 = OrientationOf(*pen3);
  // A quaternion and its negative stand for the same orientation, but blending towards the wrong
  // one takes the long way round. The signs must be settled before m_qRotation1, m_qRotation2 and
  // the controls are taken from them.
  PathSpline::TakeShortestArcs(q0, q1, q2, q3);

  // The start moves on by the planned duration, not to the current time, so early switches do not
  // add up and the flight keeps to the markers' timetable.
  m_tmSegmentStart += m_tmSegmentDuration;
  // A marker's time is that of the segment leaving it, so M1 gives the duration here.
  m_tmSegmentDuration = pen1->m_fDeltaTime;
  m_vPosition1 = pen1->GetPlacement().pl_PositionVector;
  m_vPosition2 = pen2->GetPlacement().pl_PositionVector;
  m_fSpeed1 = pen1->m_fRotationSpeed;
  m_fSpeed2 = pen2->m_fRotationSpeed;
  m_qRotation1 = q1;
  m_qRotation2 = q2;

  // The weights combine the shape settings of both end markers with the durations of the three
  // neighbouring segments. Position, spin speed and orientation all use this one set, which keeps
  // their curves in step.
  const PathSpline::TcbWeights w = PathSpline::SegmentWeights(
      pen1->m_fTension, pen1->m_fContinuity, pen1->m_fBias, pen2->m_fTension, pen2->m_fContinuity,
      pen2->m_fBias, pen0->m_fDeltaTime, pen1->m_fDeltaTime, pen2->m_fDeltaTime);
  PathSpline::Tangents(w, pen0->GetPlacement().pl_PositionVector, m_vPosition1, m_vPosition2,
                       pen3->GetPlacement().pl_PositionVector, m_vTangent1, m_vTangent2);
  PathSpline::Tangents(w, pen0->m_fRotationSpeed, m_fSpeed1, m_fSpeed2, pen3->m_fRotationSpeed,
                       m_fSpeedTangent1, m_fSpeedTangent2);
  PathSpline::SquadControls(w, q0, q1, q2, q3, m_qControl1, m_qControl2);

  // Only a ship that has stopped spinning stops at a stop marker.
  if (pen1->m_bStopMoving && m_fRotationSpeed == 0.0f) m_bStopMoving = TRUE;
  return TRUE;
}

// A ring that was whole in StartPath can lose a marker during the flight. Unlike a stop at a
// marker, this leaves m_eState alone, so the ship does not count as having reached its destination
// and a trigger will not open the plates.
void CPyramidSpaceShip::StopOnBrokenRing() {
  ReportLevelData(this, "Target", "Space ship path - broken link!", "flight stopped");
  m_bMoving = FALSE;
  SetFlags(GetFlags() | ENF_OFFMOVERS);
  en_plLastPlacement = GetPlacement();
}

// --- the main loop ---

BOOL CPyramidSpaceShip::Main(const CEntityEvent &) {
  // As an editor model the ship is not seen in play until EActivate switches it to a real model.
  InitAsEditorModel();
  SetPhysicsFlags(EPF_SPACE_SHIP);
  SetCollisionFlags(ECF_SPACE_SHIP);
  m_bImmediate = FALSE;
  en_fAcceleration = PathAcceleration;
  en_fDeceleration = PathAcceleration;
  m_soPlates.Set3DParameters(SoundFallOff, SoundHotSpot, 1.0f, 1.0f);
  m_soProbe.Set3DParameters(SoundFallOff, SoundHotSpot, 1.0f, 1.0f);
  m_soBeam.Set3DParameters(SoundFallOff, SoundHotSpot, 2.0f, 1.0f);
  m_soWarmup.Set3DParameters(SoundFallOff, SoundHotSpot, 2.0f, 1.0f);
  SetModel(MODEL_SPACE_SHIP);
  SetModelMainTexture(TEXTURE_BODY);
  CModelObject &mo = *GetModelObject();
  AddAttachmentToModel(this, mo, AttachmentBody, MODEL_BODY, TEXTURE_BODY, 0, 0, 0);
  for (INDEX iPlate = AttachmentFirstPlate; iPlate <= AttachmentLastPlate; iPlate++)
    AddAttachmentToModel(this, mo, iPlate, MODEL_DOOR, TEXTURE_DOOR, 0, 0, 0);
  // The stretch counts squared: 1 gives 200 by 100 by 200, 2 gives 800 by 400 by 800, and 0.5
  // gives 50 by 25 by 50. It is applied after the attachments are added, so that the body and
  // plates take it too.
  mo.StretchModel(ModelSize * (m_fStretch * m_fStretch));
  ModelChangeNotify();
  m_bMoving = FALSE;
  m_eState = PSSS_IDLE;
  m_bHarmlessBeam = FALSE;
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x0261002f_Main_02(const CEntityEvent &) {
  HideBeam();
  HideHitPlaceFlare();
  UnsetTimer();
  // EBegin is the first event Main_03 sees, and it is taken there without action.
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// The ship lives until the world ends, taking its orders here.
BOOL CPyramidSpaceShip::H0x02610030_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EActivate:
    // An invisible ship still flies its path and answers events; only the switch to a visible
    // model is left out.
    if (!m_bInvisible) SwitchToModel();
    StartPath(m_penTarget.get());
    return TRUE;
  case EVENTCODE_EDeactivate:
    // The next beam is harmless.
    m_eState = PSSS_KILLING_BEAM_DEACTIVATED;
    return TRUE;
  case EVENTCODE_EEnvironmentStart:
    Call(StateMain_03, StateAutoKillingBeam, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EEnvironmentStop:
    // The ship stops where it is, its state kept.
    m_bMoving = FALSE;
    return TRUE;
  // The same event means different things along the way: plates open once the destination is
  // reached, and the beam fires in either of the two beam states. In any other state, such as in
  // flight, the trigger is taken without effect.
  case EVENTCODE_ETrigger:
    if (m_eState == PSSS_REACHED_DESTINATION) {
      Call(StateMain_03, StateOpenPlates, FALSE, EVoid());
    } else if (m_eState == PSSS_KILLING_BEAM_FIREING || m_eState == PSSS_KILLING_BEAM_DEACTIVATED) {
      Call(StateMain_03, StateFireBeam, FALSE, EVoid());
    }
    return TRUE;
  case EVENTCODE_EForcePathMarker:
    // A ship that was never started keeps to its start.
    if (m_eState != PSSS_IDLE) StartPath(static_cast<const EForcePathMarker &>(ee).penForcedPath.get());
    return TRUE;
  // A called procedure ends here, and the ship goes on waiting in this state for its next order.
  case EVENTCODE_EReturn:
    return TRUE;
  default:
    return FALSE;
  }
}
