#include "level/GravityMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "level/GravityRouter.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>

VX_ENUM_VALUES(GravityType){
    {GT_PARALLEL, "Parallel"},
    {GT_CENTRAL, "Central"},
    {GT_CYLINDRICAL, "Cylindirical"},
    {GT_TORUS, "Torus"},
};
VX_DEFINE_ENUM(GravityType);

VX_PROPERTIES(CGravityMarker){
    VX_PROPERTY(EPT_ENUM, &GravityType_enum, 0xD401, m_gtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD402, m_fStrength, "Strength", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0xD403, m_rFallOff, "FallOff", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0xD404, m_rHotSpot, "HotSpot", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0xD405, m_rTorusR, "Torus Radius", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD40A, m_fAcc, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD40B, m_fSign, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD40C, m_fStep, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0xD414, m_aForceDir, "Forcefield Direction", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD415, m_fForceA, "Forcefield Acceleration", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD416, m_fForceV, "Forcefield Velocity", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xD417, m_vForceDir, "", 0, 0),
};
VX_COMPONENTS(CGravityMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\GravityMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\GravityMarker.tex"),
};
VX_STATE_TABLE(CGravityMarker);
VX_CLASS_RECORD_PLAIN(CGravityMarker, VX_PROPERTY_COUNT(CGravityMarker), VX_COMPONENT_COUNT(CGravityMarker),
                      CMarker_DLLClass, CLASSNAME_GRAVITY_MARKER, "Thumbnails\\GravityMarker.tbn", 212);

// "Strength" 1 pulls as the world's standard gravity does.
static constexpr FLOAT STANDARD_ACCELERATION = 30.0f;
// The speed the gravity accelerates a body to.
static constexpr FLOAT GRAVITY_VELOCITY = 70.0f;
// Nearer than this to the centre or axis the pull keeps its unnormalised direction.
static constexpr FLOAT NORMALIZE_DISTANCE = 0.01f;

CGravityMarker::CGravityMarker() = default;
CGravityMarker::~CGravityMarker() = default;

void CGravityMarker::SetDefaultProperties() {
  m_gtType = GT_PARALLEL;
  m_fStrength = 1.0f;
  m_rFallOff = 50.0f;
  m_rHotSpot = 50.0f;
  m_rTorusR = 100.0f;
  m_fAcc = 0.0f;
  m_fSign = 1.0f;
  m_fStep = 0.0f;
  m_aForceDir = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_fForceA = 0.0f;
  m_fForceV = 0.0f;
  m_vForceDir = FLOAT3D(1.0f, 0.0f, 0.0f);
  CMarker::SetDefaultProperties();
}

BOOL CGravityMarker::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_ETrigger) return FALSE;
  if (m_penTarget != nullptr) {
    EChangeGravity eChange;
    eChange.penNewGravity = this;
    m_penTarget->SendEvent(eChange);
  }
  return TRUE;
}

BOOL CGravityMarker::IsImportant() const {
  return TRUE;
}

const CTString &CGravityMarker::GetForceName(INDEX) {
  return m_strName;
}

FLOAT CGravityMarker::AccelerationAt(FLOAT fDistance) const {
  // A fall-off at or inside the hot spot has no slope: full strength up to "FallOff", none from it on.
  if (!(m_rFallOff > m_rHotSpot)) return fDistance < m_rFallOff ? m_fAcc : 0.0f;
  return Clamp((m_rFallOff - fDistance) * m_fStep, 0.0f, m_fAcc);
}

// The direction of v, or v itself this near the centre.
static FLOAT3D PullDirection(const FLOAT3D &v, FLOAT fDistance) {
  return fDistance > NORMALIZE_DISTANCE ? v / fDistance : v;
}

void CGravityMarker::GetForce(INDEX, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                              CForceStrength &fsField) {
  fsField.fs_vDirection = m_vForceDir;
  fsField.fs_fAcceleration = m_fForceA;
  fsField.fs_fVelocity = m_fForceV;
  fsGravity.fs_fVelocity = GRAVITY_VELOCITY;
  const FLOAT3D &vCenter = GetPlacement().pl_PositionVector;
  const FLOATmatrix3D &m = GetRotationMatrix();
  const FLOAT3D vUp = m.GetColumn(2);
  FLOAT fDistance = 0.0f;
  switch (m_gtType) {
  case GT_PARALLEL: {
    fsGravity.fs_vDirection = -vUp * m_fSign;
    // Signed along the pull: on the side it pulls away from the distance is negative, so full.
    fDistance = (vPoint - vCenter) % fsGravity.fs_vDirection;
    break;
  }
  case GT_CENTRAL: {
    const FLOAT3D v = (vCenter - vPoint) * m_fSign;
    fDistance = v.Length();
    fsGravity.fs_vDirection = PullDirection(v, fDistance);
    break;
  }
  case GT_CYLINDRICAL: {
    const FLOAT3D w = vCenter - vPoint;
    const FLOAT3D v = (w - vUp * (w % vUp)) * m_fSign;
    fDistance = v.Length();
    fsGravity.fs_vDirection = PullDirection(v, fDistance);
    break;
  }
  case GT_TORUS: {
    const FLOAT3D w = vPoint - vCenter;
    FLOAT3D vRing = w - vUp * (w % vUp);
    const FLOAT fAcross = vRing.Length();
    // On the axis every point of the ring is as near: the marker's own x axis picks one.
    vRing = fAcross > NORMALIZE_DISTANCE ? vRing / fAcross : FLOAT3D(m.GetColumn(1));
    const FLOAT3D v = (w - vRing * m_rTorusR) * m_fSign;
    fDistance = v.Length();
    fsGravity.fs_vDirection = PullDirection(v, fDistance);
    break;
  }
  default:
    fsGravity.fs_vDirection = FLOAT3D(0.0f, -1.0f, 0.0f);
    fsGravity.fs_fAcceleration = m_fAcc;
    return;
  }
  fsGravity.fs_fAcceleration = AccelerationAt(fDistance);
}

BOOL CGravityMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  if (m_strName == "Marker") m_strName = "Gravity Marker";
  m_fAcc = Abs(m_fStrength * STANDARD_ACCELERATION);
  m_fSign = m_fStrength >= 0.0f ? 1.0f : -1.0f;
  // No slope where the fall-off begins at or inside the hot spot (AccelerationAt makes a step of it).
  m_fStep = m_rFallOff > m_rHotSpot ? m_fAcc / (m_rFallOff - m_rHotSpot) : 0.0f;
  AnglesToDirectionVector(m_aForceDir, m_vForceDir);
  Return(StateMain, EVoid());
  return TRUE;
}
