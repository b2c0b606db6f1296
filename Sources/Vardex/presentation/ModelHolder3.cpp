/*
 * Places a skeletal model in the world and keeps it there until it is destroyed. The property
 * table feeds InitModelHolder, which Main runs once: it loads the model, bounds the stretch, sets
 * the collision and shadow flags and makes the description. After that Main_01 takes events for
 * the rest of the holder's life, switching it between its active and inactive form or removing it.
 * Shading is not fixed at set-up: AdjustShadingParameters reads the properties each time it is
 * called.
 */
#include "presentation/ModelHolder3.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>

VX_ENUM_VALUES(SkaShadowType){
    {SST_NONE, "None"},
    {SST_CLUSTER, "Cluster shadows"},
    {SST_POLYGONAL, "Polygonal"},
};
VX_DEFINE_ENUM(SkaShadowType);

VX_ENUM_VALUES(SkaCustomShadingType){
    {SCST_NONE, "Automatic shading"},
    {SCST_CONSTANT_SHADING, "Constant shading"},
    {SCST_FULL_CUSTOMIZED, "Customized shading"},
};
VX_DEFINE_ENUM(SkaCustomShadingType);

namespace {
constexpr FLOAT MinStretch = 0.01f;
constexpr FLOAT MaxStretch = 1000.0f;
} // namespace

VX_PROPERTIES(CModelHolder3){
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xF201, m_fnModel, "Model file (.smc)", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF203, m_fStretchAll, "StretchAll", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0xF204, m_vStretchXYZ, "StretchXYZ", 'X', VISIBLE_COLOR),
    VX_HOLDER_NAME_ROWS(0xF200, "Collision"),
    VX_HOLDER_SHADING_ROWS(0xF200, SkaShadowType_enum, SkaCustomShadingType_enum, "Shading mode", "Shade. "),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xF21A, m_bActive, "Active", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF246, m_fClassificationStretch, "Classification stretch", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF264, m_fMaxTessellationLevel, "Max tessellation level", 0,
                VISIBLE_COLOR),
};
VX_NO_COMPONENTS(CModelHolder3);
VX_STATE_TABLE(CModelHolder3);
VX_CLASS_RECORD_PLAIN(CModelHolder3, VX_PROPERTY_COUNT(CModelHolder3), 0, CRationalEntity_DLLClass,
                      CLASSNAME_MODEL_HOLDER3, "Thumbnails\\ModelHolder3.tbn", CModelHolder3::ClassId);

CModelHolder3::CModelHolder3() = default;
CModelHolder3::~CModelHolder3() = default;

void CModelHolder3::SetDefaultProperties() {
  SetHolderRowDefaults(*this);
  m_fnModel = CTFileName();
  m_vStretchXYZ = ANGLE3D(1.0f, 1.0f, 1.0f);
  m_stClusterShadows = SST_CLUSTER;
  m_bTargetable = FALSE;
  m_cstCustomShading = SCST_NONE;
  m_bActive = TRUE;
  m_fClassificationStretch = 1.0f;
  m_fMaxTessellationLevel = 0.0f;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CModelHolder3::GetName() const {
  return m_strName;
}

const CTString &CModelHolder3::GetDescription() const {
  return m_strDescription;
}

BOOL CModelHolder3::IsTargetable() const {
  return m_bTargetable;
}

FLOAT3D CModelHolder3::GetClassificationBoxStretch() {
  return FLOAT3D(m_fClassificationStretch, m_fClassificationStretch, m_fClassificationStretch);
}

FLOAT CModelHolder3::GetMaxTessellationLevel() {
  return m_fMaxTessellationLevel;
}

// Only the properties change here; the model itself takes the new stretch when InitModelHolder
// runs, which also bounds it. The mirror is the sign of x, so mirroring twice undoes itself: 1
// becomes -1, then 1 again.
void CModelHolder3::MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) {
  m_fStretchAll *= fStretch;
  if (bMirrorX) m_vStretchXYZ(1) = -m_vStretchXYZ(1);
}

// It does not break.
void CModelHolder3::ReceiveDamage(CEntity *, DamageType, FLOAT, const FLOAT3D &, const FLOAT3D &) {}

BOOL CModelHolder3::FillEntityStatistics(CEntityStat *pes) {
  pes->es_strName = m_fnModel.FileName();
  pes->es_ctCount = 1;
  pes->es_ctAmmount = 1;
  pes->es_fValue = 0.0f;
  pes->es_iScore = 0;
  return TRUE;
}

// Automatic shading passes the caller's light, colours and direction through untouched. The result
// is TRUE for polygonal as well as cluster shadows, while InitModelHolder sets the cluster flag
// for the cluster type alone.
BOOL CModelHolder3::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  switch (m_cstCustomShading) {
  case SCST_CONSTANT_SHADING:
    ConstantShading(colLight, colAmbient);
    break;
  case SCST_FULL_CUSTOMIZED:
    colLight = m_colLight;
    colAmbient = m_colAmbient;
    AnglesToDirectionVector(m_aShadingDirection, vLightDirection);
    // The angles give the opposite of the direction handed back, so the vector is turned round
    // after the conversion.
    vLightDirection = -vLightDirection;
    break;
  default:
    break;
  }
  return m_stClusterShadows != SST_NONE;
}

void CModelHolder3::InitModelHolder() {
  // The property itself is overwritten, so the description made below names the axis model. A
  // failed load differs: it leaves m_fnModel as it was.
  if (m_fnModel.IsEmpty()) m_fnModel = CTFileName(AxisModel);
  if (m_bActive) {
    InitAsSkaModel();
  } else {
    InitAsSkaEditorModel();
  }
  // A designer's model that is missing or outside the data folder: the axis in its place, the name kept.
  try {
    SetSkaModel_t(m_fnModel);
  } catch (const CTString &strError) {
    WarningMessage(Translate("ETRSCannot load ska model '%s':\n%s").c_str(), m_fnModel.c_str(),
                   strError.c_str());
    SetSkaModel(CTFileName(AxisModel));
  }

  for (INDEX i = 1; i <= 3; i++)
    m_vStretchXYZ(i) = SignedHolderStretch(m_vStretchXYZ(i));
  // The overall stretch carries no sign, so mirroring belongs to the axes alone. Zero or a
  // negative value becomes 0.01, and 5000 becomes 1000.
  m_fStretchAll = Clamp(m_fStretchAll, MinStretch, MaxStretch);
  if (CModelInstance *pmi = GetModelInstance()) {
    // Axes of (-1, 1, 2) with an overall stretch of 3 give (-3, 3, 6): mirrored in x and twice as
    // long in z.
    pmi->StretchModel(FLOAT3D(m_vStretchXYZ(1), m_vStretchXYZ(2), m_vStretchXYZ(3)) * m_fStretchAll);
  }
  ModelChangeNotify();

  SetPhysicsFlags(0);
  // A holder that starts inactive gets no collision even when m_bColliding is set; the property
  // keeps the wish for a later activation.
  SetCollisionFlags(m_bColliding && m_bActive ? ECF_MODEL_HOLDER : 0);
  ULONG ulFlags = GetFlags();
  // Each flag is set or cleared explicitly, so a bit left from an earlier set-up cannot outlive a
  // changed property.
  ulFlags = m_stClusterShadows == SST_CLUSTER ? ulFlags | ENF_CLUSTERSHADOWS : ulFlags & ~ENF_CLUSTERSHADOWS;
  ulFlags = m_bBackground ? ulFlags | ENF_BACKGROUND : ulFlags & ~ENF_BACKGROUND;
  SetFlags(ulFlags);

  m_strDescription = m_fnModel.FileName();
}

// --- the states ---

BOOL CModelHolder3::Main(const CEntityEvent &) {
  InitModelHolder();
  // A time of -1 arms no timer: the wait below is driven by events alone.
  SetTimerAt(-1.0f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Every event is taken; the wait never ends.
BOOL CModelHolder3::H0x00f20001_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EActivate:
    SwitchHolderActive(*this, TRUE, m_bColliding);
    // Kept in step with the switch above, because InitModelHolder chooses the kind of model and
    // the collision from it.
    m_bActive = TRUE;
    return TRUE;
  case EVENTCODE_EDeactivate:
    SwitchHolderActive(*this, FALSE, m_bColliding);
    m_bActive = FALSE;
    return TRUE;
  case EVENTCODE_ERangeModelDestruction:
    // What it hangs on has gone: it goes with what hangs on it.
    SendRangeModelDestruction(this);
    Destroy();
    return TRUE;
  default:
    return TRUE;
  }
}

// The message goes out before Destroy, while this holder can still be named as the thing that has
// gone.
BOOL CModelHolder3::Die(const CEntityEvent &) {
  SendRangeModelDestruction(this);
  Destroy();
  Return(StateDie, EVoid());
  return TRUE;
}
