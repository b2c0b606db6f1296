/*
 * Lets a player be put under scripted control from a point in the level. The marker carries out no
 * action itself: it stores an action code with its parameters, and when a trigger event caused by
 * a player arrives, it sends that player an event pointing back at the marker. Main sets it up
 * once as an editor model and then ends its state, so later work happens in HandleEvent. The enum
 * table supplies the action names that GetDescription puts in its text.
 */
#include "player/PlayerActionMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "player/Player.h"

VX_ENUM_VALUES(PlayerAutoAction){
    {PAA_RUN, "Run"},
    {PAA_WAIT, "Wait"},
    {PAA_USEITEM, "UseItem"},
    {PAA_STOREWEAPON, "StoreWeapon"},
    {PAA_DRAWWEAPON, "DrawWeapon"},
    {PAA_LOOKAROUND, "LookAround"},
    {PAA_RUNANDSTOP, "RunAndStop"},
    {PAA_RECORDSTATS, "RecordStats"},
    {PAA_ENDOFGAME, "EndOfGame"},
    {PAA_SHOWSTATS, "ShowStats"},
    {PAA_APPEARING, "Appearing"},
    {PAA_WAITFOREVER, "WaitForever"},
    {PAA_TELEPORT, "Teleport"},
    {PAA_PICKITEM, "PickItem"},
    {PAA_FALLDOWN, "FallDown"},
    {PAA_FALLTOABYSS, "FallToAbyss"},
    {PAA_RELEASEPLAYER, "ReleasePlayer"},
    {PAA_STARTCOMPUTER, "StartComputer"},
    {PAA_TRAVELINGINBEAM, "TravelingInBeam"},
    {PAA_LOGOFIREMINIGUN, "LogoFireMinigun"},
    {PAA_STARTCREDITS, "StartCredits"},
    {PAA_STARTINTROSCROLL, "StartIntroScroll"},
    {PAA_STOPSCROLLER, "StopScroller"},
    {PAA_NOGRAVITY, "NoGravity"},
    {PAA_TURNONGRAVITY, "TurnOnGravity"},
    {PAA_LOGO_FIRE_MINIGUN, "GX Logo Fire"},
    {PAA_LOGO_DRAW_WEAPON, "GX Logo draw weapon"},
    {PAA_STOPANDWAIT, "StopAndWait"},
};
VX_DEFINE_ENUM(PlayerAutoAction);

// Each identifier is the class record's number 407 (0x197) shifted left by eight bits plus a
// running index, so the first is 0x19701 and the sixth 0x19706.
VX_PROPERTIES(CPlayerActionMarker){
    VX_PROPERTY(EPT_ENUM, &PlayerAutoAction_enum, 0x19701, m_eAction, "Action", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19702, m_tmWait, "Wait", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19703, m_penDoorForItem, "Door for item", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19704, m_penTrigger, "Trigger", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19705, m_fSpeed, "Speed", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19706, m_penItemToPick, "Item to pick", 'I', VISIBLE_COLOR),
};
VX_COMPONENTS(CPlayerActionMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\PlayerActionMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\PlayerActionMarker.tex"),
};
VX_STATE_TABLE(CPlayerActionMarker);
VX_CLASS_RECORD_PLAIN(CPlayerActionMarker, VX_PROPERTY_COUNT(CPlayerActionMarker),
                      VX_COMPONENT_COUNT(CPlayerActionMarker), CMarker_DLLClass,
                      CLASSNAME_PLAYER_ACTION_MARKER, "Thumbnails\\PlayerActionMarker.tbn", 407);

CPlayerActionMarker::CPlayerActionMarker() = default;
CPlayerActionMarker::~CPlayerActionMarker() = default;

// The zero wait set here does not survive Main, which raises it to its minimum.
void CPlayerActionMarker::SetDefaultProperties() {
  m_eAction = PAA_RUN;
  m_tmWait = 0.0f;
  m_penDoorForItem = nullptr;
  m_penTrigger = nullptr;
  m_fSpeed = 1.0f;
  m_penItemToPick = nullptr;
  CMarker::SetDefaultProperties();
}

// A trigger is consumed whoever caused it; only a player's starts the chain.
BOOL CPlayerActionMarker::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_ETrigger) return FALSE;
  CEntity *penCauser = static_cast<const ETrigger &>(ee).penCauser.get();
  if (IsDerivedFromClass(penCauser, CLASSNAME_PLAYER)) {
    // The player receives a pointer to this marker, not a copy of its settings.
    EAutoAction eAction;
    eAction.penStartMarker = this;
    penCauser->SendEvent(eAction);
  }
  return TRUE;
}

const CTString &CPlayerActionMarker::GetDescription() const {
  const char *strAction = PlayerAutoAction_enum.NameForValue(m_eAction);
  // A null pointer must not reach the %s below, so an action without a table entry shows as empty
  // parentheses.
  if (strAction == nullptr) strAction = "";
  if (m_penTarget != nullptr) {
    m_strDescription.PrintF("%s (%s)->%s", m_strName.c_str(), strAction, m_penTarget->GetName().c_str());
  } else {
    m_strDescription.PrintF("%s (%s)-><none>", m_strName.c_str(), strAction);
  }
  return m_strDescription;
}

BOOL CPlayerActionMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\PlayerActionMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CPlayerActionMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // The property itself is overwritten: 0.0 or a negative wait becomes 0.05, while 2.0 stays as it
  // is.
  if (m_tmWait < 0.05f) m_tmWait = 0.05f;
  Return(StateMain, EVoid());
  return TRUE;
}
