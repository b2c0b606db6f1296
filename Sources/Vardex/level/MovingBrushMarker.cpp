/*
 * Makes the marker a passive carrier of values that acts on nothing by itself. The property table
 * exposes the values to the editor, and SetDefaultProperties fills many of them with a mark for
 * "not set": -1, no entity or an ignore setting. The brush's LoadMarkerParameters tests for such
 * marks when it takes the marker over, so defaults and tests have to agree. Main only sets up the
 * editor model and ends.
 */
#include "level/MovingBrushMarker.h"

#include "common/ClassNames.h"

#define TARGET_COLOR 0x007F00FFUL

// The hexadecimal number identifies a property in saved worlds, so it has to stay with its
// property. The link to the next marker is not listed here because it comes from CMarker.
VX_PROPERTIES(CMovingBrushMarker){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6601, m_bInverseRotate, "Inverse Rotate", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6602, m_fSpeed, "Speed", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6603, m_fWaitTime, "Wait time", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6604, m_bStopMoving, "Stop moving", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BoolEType_enum, 0x6606, m_betMoveOnTouch, "Move on touch", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6607, m_fBlockDamage, "Block damage", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6608, m_fRotationSpeed, "Banking rotation speed", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6609, m_bBankingClockwise, "Banking rotation clockwise", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x660E, m_bNoRotation, "Don't use marker orientation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x660A, m_eetMarkerEvent, "Marker Event - Type", 'J',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x660B, m_penMarkerEvent, "Marker Event - Target", 'K', TARGET_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x6610, m_eetTouchEvent, "Touch Event - Type", 'U',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6611, m_penTouchEvent, "Touch Event - Target", 'I', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6614, m_penSoundStart, "Sound start entity", 'Q', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6615, m_penSoundStop, "Sound stop entity", 'Z', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6616, m_penSoundFollow, "Sound follow entity", 'F', TARGET_COLOR),
};
VX_COMPONENTS(CMovingBrushMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MovingBrushMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\GravityMarker.tex"),
};
VX_STATE_TABLE(CMovingBrushMarker);
VX_CLASS_RECORD_PLAIN(CMovingBrushMarker, VX_PROPERTY_COUNT(CMovingBrushMarker),
                      VX_COMPONENT_COUNT(CMovingBrushMarker), CMarker_DLLClass, CLASSNAME_MOVING_BRUSH_MARKER,
                      "Thumbnails\\MovingBrushMarker.tbn", 102);

CMovingBrushMarker::CMovingBrushMarker() = default;
CMovingBrushMarker::~CMovingBrushMarker() = default;

void CMovingBrushMarker::SetDefaultProperties() {
  m_bInverseRotate = FALSE;
  m_fSpeed = -1.0f;
  // The mark is -1 because 0 is a real setting here: it removes the brush's wait. Block damage and
  // banking speed work alike, while a speed of 0 is ignored just as -1 is.
  m_fWaitTime = -1.0f;
  m_bStopMoving = FALSE;
  m_betMoveOnTouch = BET_IGNORE;
  m_fBlockDamage = -1.0f;
  m_fRotationSpeed = -1.0f;
  // Matters only once a banking speed is set: 4 seconds a turn becomes 4 on the brush when this is
  // TRUE and -4 when it is FALSE.
  m_bBankingClockwise = TRUE;
  m_bNoRotation = FALSE;
  m_eetMarkerEvent = EET_IGNORE;
  m_penMarkerEvent = nullptr;
  m_eetTouchEvent = EET_IGNORE;
  // The brush takes the touch event's type only together with a target, so a type set alone
  // changes nothing.
  m_penTouchEvent = nullptr;
  m_penSoundStart = nullptr;
  m_penSoundStop = nullptr;
  m_penSoundFollow = nullptr;
  CMarker::SetDefaultProperties();
}

SLONG CMovingBrushMarker::GetUsedMemory() {
  return CMarker::GetUsedMemory() + (SLONG)(sizeof(CMovingBrushMarker) - sizeof(CMarker));
}

BOOL CMovingBrushMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\MovingBrushMarker.ecl", MARKER_LENGTH);
  // Has to match the name of the property that links markers, so that each newly dropped one
  // continues the chain.
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CMovingBrushMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // No state is left waiting, since the brush reads the marker's fields directly.
  Return(StateMain, EVoid());
  return TRUE;
}
