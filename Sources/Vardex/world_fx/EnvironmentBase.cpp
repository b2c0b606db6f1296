/*
 * Walks a creature along a chain of markers: it waits at a marker with that marker's animation,
 * takes over its speeds and default animation, then steers to the marker it targets. m_penTarget
 * is the place on the route and advances with each leg, so the helpers read the current marker
 * through it. The states work as a stack: ActiveEnvironment calls DoAction on top of its own wait,
 * and the start and stop events switch between ActiveEnvironment and StopEnvironment. A watcher
 * entity can send those events as players come and go. InitializeEnvironment has to run first,
 * because the rest relies on the model it creates.
 */
#include "world_fx/EnvironmentBase.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "enemy_ai/WatchPlayers.h"
#include "world_fx/EnvironmentMarker.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>

#include <cmath>

// The ids identify the properties in saved worlds, so an id that is changed or reused would lose
// or misread stored values. The entries with an empty name hold running state or derived text and
// are not meant for editing.
VX_PROPERTIES(CEnvironmentBase){
    VX_PROPERTY(EPT_STRING, nullptr, 0x38401, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x38402, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x38403, m_fDistance, "Range", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x38404, m_fStretch, "Stretch", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x38405, m_penTarget, "Target", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x38406, m_penWatcher, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x38407, m_fWatcherFrequency, "Watcher frequency", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x38408, m_vDesiredPosition, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x3840A, m_fMoveSpeed, "Move speed", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x3840B, m_fRotateSpeed, "Rotate speed", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x3840C, m_fMoveFrequency, "Move frequency", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x3840D, m_bUseWatcher, "Use watcher", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x3840E, m_bFlying, "Flying", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x38410, m_fWaitTime, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x38414, m_fnMdl, "Model", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x38415, m_fnTex, "Texture", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x38416, m_iAnim, "Animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x38419, m_fnAtt1Mdl, "Attachment 1 Model", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x3841A, m_fnAtt1Tex, "Attachment 1 Texture", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3841B, m_iAtt1Position, "Attachment 1 position", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x3841C, m_iAtt1Anim, "Attachment 1 animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x3841E, m_fnAtt2Mdl, "Attachment 2 Model", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x3841F, m_fnAtt2Tex, "Attachment 2 Texture", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x38420, m_iAtt2Position, "Attachment 2 position", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x38421, m_iAtt2Anim, "Attachment 2 animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x38423, m_fnAtt3Mdl, "Attachment 3 Model", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x38424, m_fnAtt3Tex, "Attachment 3 Texture", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x38425, m_iAtt3Position, "Attachment 3 position", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x38426, m_iAtt3Anim, "Attachment 3 animation", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CEnvironmentBase){
    VX_COMPONENT(ECT_CLASS, CLASS_WATCHPLAYERS, "EFNMClasses\\WatchPlayers.ecl"),
};
VX_STATE_TABLE(CEnvironmentBase);
VX_CLASS_RECORD_PLAIN(CEnvironmentBase, VX_PROPERTY_COUNT(CEnvironmentBase),
                      VX_COMPONENT_COUNT(CEnvironmentBase), CMovableEntity_DLLClass,
                      CLASSNAME_ENVIRONMENT_BASE, "Thumbnails\\EnvironmentBase.tbn", 900);

namespace {
// Animations loop; the one playing is not restarted when asked for again.
constexpr ULONG AnimLooping = AOF_LOOPING;
constexpr ULONG AnimLoopingKept = AOF_LOOPING | AOF_NORESTART;
// A flyer climbs and sinks at this part of its forward speed.
constexpr FLOAT ClimbPart = 0.1f;
// The first start comes 1 to 3 seconds after the level's, so that creatures do not all set off at once.
constexpr FLOAT FirstWaitMin = 1.0f;
constexpr FLOAT FirstWaitRandom = 2.0f;
} // namespace

CEnvironmentBase::CEnvironmentBase() = default;
CEnvironmentBase::~CEnvironmentBase() = default;

void CEnvironmentBase::SetDefaultProperties() {
  m_strName = "Base Environment";
  m_strDescription = "";
  m_fDistance = 100.0f;
  m_fStretch = 1.0f;
  m_penTarget = nullptr;
  m_penWatcher = nullptr;
  m_fWatcherFrequency = 2.0f;
  m_vDesiredPosition = FLOAT3D(0, 0, 0);
  m_fMoveSpeed = 2.0f;
  m_fRotateSpeed = 60.0f;
  m_fMoveFrequency = 0.5f;
  m_bUseWatcher = FALSE;
  m_bFlying = FALSE;
  m_fWaitTime = 0.0f;
  m_fnMdl = CTFileName(DefaultModel);
  m_fnTex = CTFileName();
  m_iAnim = 0;
  m_fnAtt1Mdl = CTFileName();
  m_fnAtt1Tex = CTFileName();
  m_iAtt1Position = 0;
  m_iAtt1Anim = 0;
  m_fnAtt2Mdl = CTFileName();
  m_fnAtt2Tex = CTFileName();
  m_iAtt2Position = 1;
  m_iAtt2Anim = 0;
  m_fnAtt3Mdl = CTFileName();
  m_fnAtt3Tex = CTFileName();
  // The same position as the second attachment's, so SetUpModel leaves the third out until one of
  // the two is moved.
  m_iAtt3Position = 1;
  m_iAtt3Anim = 0;
  CMovableEntity::SetDefaultProperties();
}

const CTString &CEnvironmentBase::GetName() const {
  return m_strName;
}

// The text is built again from the current target on each call, which replaces whatever
// m_strDescription held. The caller gets a reference to the member, so the text it sees changes
// with the next call.
const CTString &CEnvironmentBase::GetDescription() const {
  m_strDescription = TargetDescription(m_penTarget.get());
  return m_strDescription;
}

BOOL CEnvironmentBase::IsTargetable() const {
  return TRUE;
}

BOOL CEnvironmentBase::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CEnvironmentBase::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\EnvironmentMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

// Finds the model whose animations an animation property chooses from, by comparing the property's
// offset in the class. Attachments are looked up by position, so two properties with the same
// position get the same model's data. A position with no attachment falls through to the base
// class.
CAnimData *CEnvironmentBase::GetAnimData(SLONG slPropertyOffset) {
  CModelObject *pmo = GetModelObject();
  if (pmo != nullptr) {
    if (slPropertyOffset == (SLONG)offsetof(CEnvironmentBase, m_iAnim)) return pmo->GetData();
    const std::pair<SLONG, INDEX> aAttachments[] = {
        {(SLONG)offsetof(CEnvironmentBase, m_iAtt1Anim), m_iAtt1Position},
        {(SLONG)offsetof(CEnvironmentBase, m_iAtt2Anim), m_iAtt2Position},
        {(SLONG)offsetof(CEnvironmentBase, m_iAtt3Anim), m_iAtt3Position},
    };
    for (const auto &[slOffset, iPosition] : aAttachments) {
      if (slPropertyOffset != slOffset) continue;
      CAttachmentModelObject *pamo = pmo->GetAttachmentModel(iPosition);
      if (pamo != nullptr) return pamo->amo_moModelObject.GetData();
    }
  }
  return CMovableEntity::GetAnimData(slPropertyOffset);
}

CEnvironmentMarker *CEnvironmentBase::TargetMarker() const {
  return VX_AS(CEnvironmentMarker, m_penTarget);
}

// A target of another class is reported once and then cleared, so later calls simply find no
// target. The report reads the target's name and therefore has to come before the clearing.
BOOL CEnvironmentBase::CheckTarget() {
  if (m_penTarget == nullptr) return FALSE;
  if (CEntity::IsOfClass(m_penTarget, CLASSNAME_ENVIRONMENT_MARKER)) return TRUE;
  ReportLevelData(
      this, "Target",
      FormatString("Target '%s' is not of Environment Marker class!", m_penTarget->GetName().c_str()),
      "cleared");
  m_penTarget = nullptr;
  return FALSE;
}

// Moves m_penTarget one marker on, or leaves it alone and answers FALSE. On a route A, B, C
// starting at A, the calls give B, then C, then FALSE with C kept. A route that closes on itself
// never gives FALSE for want of a next marker.
BOOL CEnvironmentBase::NextMarker() {
  if (!CheckTarget()) return FALSE;
  CEnvironmentMarker *penMarker = TargetMarker();
  if (penMarker == nullptr || penMarker->m_penTarget == nullptr) return FALSE;
  m_penTarget = penMarker->m_penTarget;
  return TRUE;
}

// Picks a random point on a level disc around the marker, at the marker's height. With a range of
// 8 and random values 0.5 and 0.25, the radius is 4 and the angle 90 degrees, so the offset is
// about (0, 0, 4). The radius itself is drawn evenly, so points lie denser near the marker.
void CEnvironmentBase::CalcDestination() {
  const CEnvironmentMarker *penMarker = TargetMarker();
  if (penMarker == nullptr) return;
  const FLOAT fRadius = FRnd() * penMarker->m_fMarkerRange;
  const ANGLE aAngle = FRnd() * 360.0f;
  m_vDesiredPosition = penMarker->GetPlacement().pl_PositionVector +
                       FLOAT3D(CosFast(aAngle) * fRadius, 0.0f, SinFast(aAngle) * fRadius);
}

// Gives the turning speed that would finish the turn in one steering period, taking the shorter
// way round and limited to m_fRotateSpeed. With a period of 0.5 and a limit of 60, a heading of 10
// gives 20 degrees per second, 350 counts as -10 and gives -20, and 90 would give 180 but is held
// at 60.
FLOAT CEnvironmentBase::HeadingSpeed(ANGLE aHeading) const {
  aHeading = NormalizeAngle(aHeading);
  if (aHeading >= 180.0f) aHeading -= 360.0f;
  // Without a steering period the turn is as fast as allowed; no heading, no turn.
  const FLOAT fSpeed = m_fMoveFrequency > 0.0f ? aHeading / m_fMoveFrequency : Sgn(aHeading) * m_fRotateSpeed;
  return Clamp(fSpeed, -m_fRotateSpeed, m_fRotateSpeed);
}

// Sets the speeds for one steering step: full forward speed, along the creature's own negative Z
// axis, while it turns. The path is therefore a curve that straightens as the heading error
// shrinks. It does not slow down near the goal; MoveToMarker_01 decides when it has arrived.
void CEnvironmentBase::MoveToPosition() {
  FLOAT3D vDirection = m_vDesiredPosition - GetPlacement().pl_PositionVector;
  // Standing exactly on the goal gives a zero vector, which cannot be normalized.
  if (vDirection.Length() > 0.0f) vDirection.Normalize();
  SetDesiredRotation(ANGLE3D(HeadingSpeed(GetRelativeHeading(vDirection)), 0.0f, 0.0f));
  FLOAT3D vTranslation(0.0f, 0.0f, -m_fMoveSpeed);
  // Only the sign of the height difference counts, not the slope: at a move speed of 2 a flyer
  // climbs or sinks at 0.2 until it is level. A walker keeps 0 here.
  if (m_bFlying) vTranslation(2) = m_fMoveSpeed * ClimbPart * Sgn(vDirection(2));
  SetDesiredTranslation(vTranslation);
}

// The desired speeds stay in force until they are replaced, so without this the creature would
// keep moving and turning after its last steering step.
void CEnvironmentBase::StopMoving() {
  SetDesiredRotation(ANGLE3D(0, 0, 0));
  SetDesiredTranslation(FLOAT3D(0, 0, 0));
}

// A wait of 2 with a random part of 3 and a random value of 0.5 gives 3.5 seconds, or 4 when the
// marker asks for whole seconds. Rounding can also bring a wait below half a second down to 0,
// which DoAction_01 takes as no wait. Without a marker the previous value stays.
void CEnvironmentBase::CalcWaitTime() {
  const CEnvironmentMarker *penMarker = TargetMarker();
  if (penMarker == nullptr) return;
  m_fWaitTime = penMarker->m_fWaitTime + FRnd() * penMarker->m_fRandomTime;
  if (penMarker->m_bFixedAnimLength) m_fWaitTime = std::floor(m_fWaitTime + 0.5f);
}

// The marker's animation overwrites m_iAnim itself, so it stays the default on later legs until
// another marker changes it.
void CEnvironmentBase::ChangeDefaultAnim() {
  const CEnvironmentMarker *penMarker = TargetMarker();
  if (penMarker != nullptr && penMarker->m_bChangeDefaultAnim) m_iAnim = penMarker->m_iAnim;
}

// A marker speed of zero or less means no change. A speed taken over lasts beyond this marker, as
// the creature's own value is overwritten.
void CEnvironmentBase::ChangeBaseParameters() {
  const CEnvironmentMarker *penMarker = TargetMarker();
  if (penMarker == nullptr) return;
  if (penMarker->m_fMoveSpeed > 0.0f) m_fMoveSpeed = penMarker->m_fMoveSpeed;
  if (penMarker->m_fRotateSpeed > 0.0f) m_fRotateSpeed = penMarker->m_fRotateSpeed;
}

void CEnvironmentBase::PlayDefaultAnim() {
  StartModelAnim(m_iAnim, AnimLoopingKept);
}

void CEnvironmentBase::PlayMarkerAnimation() {
  const CEnvironmentMarker *penMarker = TargetMarker();
  if (penMarker != nullptr) StartModelAnim(penMarker->m_iAnim, AnimLoopingKept);
}

// A file that cannot be loaded costs only this attachment: the warning is given and the creature's
// setup goes on. The model object must already exist, since it is used here without a test.
void CEnvironmentBase::AddGuardedAttachment(INDEX iPosition, const CTFileName &fnmModel,
                                            const CTFileName &fnmTexture, ANIMATION iAnim) {
  try {
    AddAttachment(iPosition, fnmModel, fnmTexture);
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
    return;
  }
  CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(iPosition);
  if (pamo != nullptr) pamo->amo_moModelObject.PlayAnim(iAnim, AnimLooping);
}

void CEnvironmentBase::SetUpModel() {
  // The file is tried first, so that a bad name leaves no stand-in behind; no name at all means the default.
  CTFileName fnmModel = m_fnMdl.IsEmpty() ? CTFileName(DefaultModel) : m_fnMdl;
  try {
    CModelObject moTried;
    moTried.SetData_t(fnmModel);
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
    fnmModel = CTFileName(DefaultModel);
  }
  // The default model is not tried beforehand when it replaces a bad name, so its file has to be
  // present.
  SetModel(fnmModel);
  CModelObject &mo = *GetModelObject();
  mo.StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
  // Comes after the stretch, so that what the engine derives from the model's size takes the new
  // size into account.
  ModelChangeNotify();
  mo.PlayAnim(m_iAnim, AnimLooping);
  if (!m_fnTex.IsEmpty()) {
    try {
      mo.mo_toTexture.SetData_t(m_fnTex);
    } catch (const CTString &strError) {
      WarningMessage("%s", strError.c_str());
      mo.mo_toTexture.SetData(nullptr);
    }
  }
  // Clears what an earlier setup attached, so that running this again does not pile attachments
  // up.
  mo.RemoveAllAttachmentModels();
  AddGuardedAttachment(m_iAtt1Position, m_fnAtt1Mdl, m_fnAtt1Tex, m_iAtt1Anim);
  // An attachment that shares a position or a model file with one before it is left out.
  if (m_iAtt2Position != m_iAtt1Position && m_fnAtt2Mdl != m_fnAtt1Mdl)
    AddGuardedAttachment(m_iAtt2Position, m_fnAtt2Mdl, m_fnAtt2Tex, m_iAtt2Anim);
  // The comparison is with the properties of the first two, whether or not they were really
  // attached. If the second was left out for sharing the first one's model file, a third at the
  // second's position is still left out.
  if (m_iAtt3Position != m_iAtt1Position && m_iAtt3Position != m_iAtt2Position &&
      m_fnAtt3Mdl != m_fnAtt1Mdl && m_fnAtt3Mdl != m_fnAtt2Mdl)
    AddGuardedAttachment(m_iAtt3Position, m_fnAtt3Mdl, m_fnAtt3Tex, m_iAtt3Anim);
}

// InitAsModel creates the model object that SetUpModel fills, so it must come first.
void CEnvironmentBase::InitializeEnvironment() {
  InitAsModel();
  SetPhysicsFlags(EPF_ENVIRONMENT_CREATURE);
  SetCollisionFlags(ECF_ENVIRONMENT_CREATURE);
  SetUpModel();
  CheckTarget();
}

// The watcher's close event starts the creature and its far event stops it, with m_fDistance as
// the range. If it cannot be created, the creature carries on without one and m_penWatcher stays
// as it was.
void CEnvironmentBase::CreateWatcher() {
  CWatchPlayers *penWatcher = VX_AS(CWatchPlayers, CreateEntity(GetPlacement(), CLASS_WATCHPLAYERS));
  if (penWatcher == nullptr) return;
  // Set before its start, so that its first look already measures the creature's range.
  penWatcher->m_penOwner = this;
  penWatcher->m_tmWaitTime = m_fWatcherFrequency;
  penWatcher->m_fWatchDistance = m_fDistance;
  penWatcher->m_bRangeWatcher = FALSE;
  penWatcher->m_eetEventClose = EET_ENVIRONMENTSTART;
  penWatcher->m_eetEventFar = EET_ENVIRONMENTSTOP;
  penWatcher->Initialize(EVoid());
  m_penWatcher = penWatcher;
}

BOOL CEnvironmentBase::Main(const CEntityEvent &) {
  InitializeEnvironment();
  SetTimerAfter(FirstWaitMin + FirstWaitRandom * FRnd());
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// The watcher is created only after the first wait, so none of its events can arrive while Main is
// still waiting.
BOOL CEnvironmentBase::H0x0384001b_Main_02(const CEntityEvent &) {
  if (m_bUseWatcher) CreateWatcher();
  m_strDescription = "Environment base";
  Jump(StateMain_02, StateEnvironmentMainLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CEnvironmentBase::EnvironmentMainLoop(const CEntityEvent &) {
  Jump(StateEnvironmentMainLoop, StateEnvironmentMainLoop_01, FALSE, EBegin());
  return TRUE;
}

// Ends the creature together with its watcher, if it has one.
BOOL CEnvironmentBase::H0x03840019_EnvironmentMainLoop_02(const CEntityEvent &) {
  // The watcher does not take the end: it goes with the creature, so nothing watches for an entity gone.
  if (CEntity *penWatcher = m_penWatcher.get()) {
    penWatcher->SendEvent(EEnd());
    penWatcher->Destroy();
  }
  m_penWatcher = nullptr;
  Destroy();
  Return(StateEnvironmentMainLoop_02, EVoid());
  return TRUE;
}

// The timer is cleared so that a pending wait or steering step cannot fire into the stopped state.
// m_penTarget is kept, so a later start takes the route up from the marker last headed for instead
// of from the beginning.
BOOL CEnvironmentBase::StopEnvironment(const CEntityEvent &) {
  StopMoving();
  UnsetTimer();
  Jump(StateStopEnvironment, StateStopEnvironment_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnvironmentBase::H0x0384000a_StopEnvironment_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EEnvironmentStart:
    Jump(StateStopEnvironment_01, StateActiveEnvironment, FALSE, EVoid());
    return TRUE;
  default:
    // FALSE leaves the event to the states further down the stack.
    return FALSE;
  }
}

BOOL CEnvironmentBase::ActiveEnvironment(const CEntityEvent &) {
  UnsetTimer();
  Jump(StateActiveEnvironment, StateActiveEnvironment_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnvironmentBase::H0x03840007_ActiveEnvironment_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Call puts DoAction on top of this wait instead of replacing it, which keeps the wait on the
    // stack to receive a stop.
    Call(StateActiveEnvironment_01, StateDoAction, FALSE, EVoid());
    return TRUE;
  // Also while an action runs: the stop reaches this wait down the stack.
  case EVENTCODE_EEnvironmentStop:
    // The jump names this wait as the state being left, so whatever the action had stacked above
    // it is dropped as well.
    Jump(StateActiveEnvironment_01, StateStopEnvironment, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnvironmentBase::DoAction(const CEntityEvent &) {
  Jump(StateDoAction, StateDoAction_01, FALSE, EInternal());
  return TRUE;
}

// The head of the route loop, run for the marker the creature is at. The marker's animation plays
// only during a wait; with no wait, neither it nor a timer is started and the loop goes straight
// on.
BOOL CEnvironmentBase::H0x0384000d_DoAction_01(const CEntityEvent &) {
  CalcWaitTime();
  if (m_fWaitTime > 0.0f) {
    PlayMarkerAnimation();
    SetTimerAfter(m_fWaitTime);
    Jump(StateDoAction_01, StateDoAction_02, FALSE, EBegin());
  } else {
    Jump(StateDoAction_01, StateDoAction_04, FALSE, EInternal());
  }
  return TRUE;
}

// The marker's changes are taken over after its wait and before the next leg. The default
// animation is changed before it is played, or the leg would begin with the old one.
BOOL CEnvironmentBase::H0x03840010_DoAction_04(const CEntityEvent &) {
  ChangeDefaultAnim();
  ChangeBaseParameters();
  PlayDefaultAnim();
  Jump(StateDoAction_04, StateDoAction_05, FALSE, EBegin());
  return TRUE;
}

BOOL CEnvironmentBase::H0x03840012_DoAction_06(const CEntityEvent &) {
  const CEnvironmentMarker *penMarker = TargetMarker();
  // After a leg, m_penTarget is the marker just headed for. If that one has no next marker the
  // loop ends here, so the wait and the changes of a route's last marker are not carried out on
  // arrival.
  if (penMarker != nullptr && penMarker->m_penTarget != nullptr) {
    Jump(StateDoAction_06, StateDoAction_01, FALSE, EInternal());
  } else {
    // The end of the route: the creature stays there until it is stopped.
    UnsetTimer();
    Jump(StateDoAction_06, StateDoAction_07, FALSE, EBegin());
  }
  return TRUE;
}

// Takes only its own beginning. Everything else goes down the stack, which is how a stop reaches
// the wait in ActiveEnvironment_01.
BOOL CEnvironmentBase::H0x03840013_DoAction_07(const CEntityEvent &ee) {
  return ee.ee_slEvent == EVENTCODE_EBegin;
}

BOOL CEnvironmentBase::MoveToMarker(const CEntityEvent &) {
  if (!NextMarker()) {
    Jump(StateMoveToMarker, StateMoveToMarker_04, FALSE, EInternal());
    return TRUE;
  }
  // The random goal is drawn once per leg, so the steering steps all aim at the same point.
  CalcDestination();
  Jump(StateMoveToMarker, StateMoveToMarker_01, FALSE, EInternal());
  return TRUE;
}

// One steering step: test for arrival, aim again, then wait a period. The test comes only once a
// period, so the distance covered in between, 1 at a speed of 2 and a period of 0.5, should stay
// small against ArrivalDistance or the creature can step past its goal. The distance includes
// height, so a walker's marker has to lie near the level it walks on.
BOOL CEnvironmentBase::H0x03840001_MoveToMarker_01(const CEntityEvent &) {
  if ((m_vDesiredPosition - GetPlacement().pl_PositionVector).Length() <= ArrivalDistance) {
    Jump(StateMoveToMarker_01, StateMoveToMarker_04, FALSE, EInternal());
    return TRUE;
  }
  MoveToPosition();
  SetTimerAfter(m_fMoveFrequency);
  Jump(StateMoveToMarker_01, StateMoveToMarker_02, FALSE, EBegin());
  return TRUE;
}

// The common way out, for an arrival and for a route with no next marker, so the creature stands
// still in both cases before the caller goes on.
BOOL CEnvironmentBase::H0x03840004_MoveToMarker_04(const CEntityEvent &) {
  StopMoving();
  Return(StateMoveToMarker_04, EEnd());
  return TRUE;
}
