/*
 * Turns a trigger on the marker into one command event for the boss it points to, and gives the
 * editor the marker's look, name and links. Main runs once to set up the model and the name, then
 * ends; from there on HandleEvent does the work, reading the properties afresh at each trigger. No
 * trigger leaves anything behind in the marker, so the same one can send its command again. The
 * action table feeds both the property list and the texts built from the action.
 */
#include "bosses/DevilMarker.h"

#include "bosses/Devil.h"
#include "common/ClassNames.h"

// The ids are not row positions: they jump from 0x15201 to 0x15204. The editor's labels count the
// destroy targets from 1, the members from 0, so "Destroy target 1" is m_penDestroyTarget0.
VX_PROPERTIES(CDevilMarker){
    VX_PROPERTY(EPT_ENUM, &DevilActionType_enum, 0x15201, m_datType, "Action", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15204, m_ctWaitIdles, "Wait idles", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15205, m_penDevil, "Devil", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15206, m_penTrigger, "Trigger", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15207, m_penDestroyTarget0, "Destroy target 1", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15208, m_penDestroyTarget1, "Destroy target 2", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x15209, m_fAttackRadius, "Attack radius", 'S', VISIBLE_COLOR),
};
// These ids are the header's Component values. They are separate from the property ids, although
// 0x15201 occurs in both tables.
VX_COMPONENTS(CDevilMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\EnemyMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\DevilMarker.tex"),
};
VX_STATE_TABLE(CDevilMarker);
// Both counts are taken from the tables above, so a new row needs no change here.
VX_CLASS_RECORD_PLAIN(CDevilMarker, VX_PROPERTY_COUNT(CDevilMarker), VX_COMPONENT_COUNT(CDevilMarker),
                      CMarker_DLLClass, CLASSNAME_DEVIL_MARKER, "Thumbnails\\EnemyMarker.tbn", 338);

// ActionName also reads these texts, so changing one changes the names and descriptions of markers
// with that action. DAT_PUNCH_LEFT, for example, names its marker "Punch left - obsolete".
VX_ENUM_VALUES(DevilActionType){
    {DAT_NONE, "None"},
    {DAT_WALK, "Walk"},
    {DAT_RISE, "Rise"},
    {DAT_ROAR, "Roar"},
    {DAT_PUNCH_LEFT, "Punch left - obsolete"},
    {DAT_PUNCH_RIGHT, "Punch right - obsolete"},
    {DAT_HIT_GROUND, "Hit ground"},
    {DAT_JUMP, "Jump"},
    {DAT_WAIT, "Wait"},
    {DAT_STOP_DESTROYING, "Stop destroying"},
    {DAT_NEXT_ACTION, "Next action"},
    {DAT_GRAB_LOWER_WEAPONS, "Grab lower weapons"},
    {DAT_STOP_MOVING, "Stop moving"},
    {DAT_JUMP_INTO_PYRAMID, "Jump into pyramid"},
    {DAT_SMASH_LEFT, "Smash left - obsolete"},
    {DAT_SMASH_RIGHT, "Smash right - obsolete"},
    {DAT_PUNCH, "Punch"},
    {DAT_SMASH, "Smash"},
    {DAT_FORCE_ATTACK_RADIUS, "Force attack radius"},
    {DAT_TELEPORT_INTO_PYRAMID, "Teleport into pyramid"},
    {DAT_DECREASE_ATTACK_RADIUS, "Decrease attack radius"},
};
VX_DEFINE_ENUM(DevilActionType);

namespace {
// The action's value name; none for a number the list does not have.
const char *ActionName(DevilActionType dat) {
  // A null name would otherwise reach the %s in GetDescription.
  const char *strName = DevilActionType_enum.NameForValue(dat);
  return strName != nullptr ? strName : "";
}
} // namespace

CDevilMarker::CDevilMarker() = default;
CDevilMarker::~CDevilMarker() = default;

// A new marker has no boss, so it ignores triggers until one is set.
void CDevilMarker::SetDefaultProperties() {
  m_datType = DAT_NONE;
  m_ctWaitIdles = 2;
  m_penDevil = nullptr;
  m_penTrigger = nullptr;
  m_penDestroyTarget0 = nullptr;
  m_penDestroyTarget1 = nullptr;
  m_fAttackRadius = 100.0f;
  CMarker::SetDefaultProperties();
}

// Picks the command by the action, fills in only the fields that command uses, and sends it at the
// single exit below. TRUE means a command was sent; each refusal returns FALSE before anything
// reaches the boss.
BOOL CDevilMarker::HandleEvent(const CEntityEvent &ee) {
  // The boss is tested here once, which is why SendEvent below needs no test of its own.
  if (ee.ee_slEvent != EVENTCODE_ETrigger || m_penDevil == nullptr) return FALSE;
  EDevilCommand eCommand;
  switch (m_datType) {
  case DAT_NEXT_ACTION:
    // The command carries the next marker, not this one: if A targets B, a trigger on A sends B.
    // Without a target there is no action to force.
    if (m_penTarget == nullptr) return FALSE;
    eCommand.eCommand = DC_FORCE_ACTION;
    eCommand.penEntity = m_penTarget;
    break;
  case DAT_GRAB_LOWER_WEAPONS:
    eCommand.eCommand = DC_GRAB_LOWER_WEAPONS;
    break;
  case DAT_STOP_MOVING:
    eCommand.eCommand = DC_STOP_MOVING;
    break;
  case DAT_JUMP_INTO_PYRAMID:
    eCommand.eCommand = DC_JUMP_INTO_PYRAMID;
    // Here the marker sends itself, so the boss gets the marker that was triggered, not its
    // target.
    eCommand.penEntity = this;
    break;
  case DAT_TELEPORT_INTO_PYRAMID:
    eCommand.eCommand = DC_TELEPORT_INTO_PYRAMID;
    eCommand.penEntity = this;
    break;
  case DAT_FORCE_ATTACK_RADIUS:
    eCommand.eCommand = DC_FORCE_ATTACK_RADIUS;
    // Radius and centre travel together: the area lies around the marker's own position at the
    // time of the trigger.
    eCommand.fRadius = m_fAttackRadius;
    eCommand.vPosition = GetPlacement().pl_PositionVector;
    break;
  case DAT_DECREASE_ATTACK_RADIUS:
    // Carries no radius; m_fAttackRadius is read only for the forced radius above.
    eCommand.eCommand = DC_DECREASE_ATTACK_RADIUS;
    break;
  default:
    // The script's actions are read by the boss as it walks; a trigger makes nothing of them.
    return FALSE;
  }
  m_penDevil->SendEvent(eCommand);
  return TRUE;
}

// Rebuilds the text in m_strDescription at each call and returns a reference to it, so a later
// call changes what an earlier caller still refers to. An action without a name leaves the
// brackets empty.
const CTString &CDevilMarker::GetDescription() const {
  const char *strAction = ActionName(m_datType);
  if (m_penTarget != nullptr) {
    m_strDescription.PrintF("%s (%s)->%s", m_strName.c_str(), strAction, m_penTarget->GetName().c_str());
  } else {
    m_strDescription.PrintF("%s (%s)-><none>", m_strName.c_str(), strAction);
  }
  return m_strDescription;
}

// Names the property that links one marker to the next. DropsMarker gives the same name, so both
// speak of the same chain.
BOOL CDevilMarker::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CDevilMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\DevilMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

// The name always tells the action, whatever the designer typed.
BOOL CDevilMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  // No physics and no collision: the marker is a point in the level, not an obstacle.
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  m_strName = ActionName(m_datType);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // The state ends at once, so triggers are met by HandleEvent and not by a waiting state.
  Return(StateMain, EVoid());
  return TRUE;
}
