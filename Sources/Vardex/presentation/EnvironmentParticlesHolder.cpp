/*
 * Drives one area of growth, rain or snow, holding its settings and answering the questions asked
 * while it is drawn. Main loads the two textures, bounds the settings and marks both falls as not
 * started, then hands over to Main_01, which waits for start and stop events. Those events only
 * write tick times. The fades are worked out from these times at each question, so nothing has to
 * be advanced per tick. The getters rely on Main having run, since it sets the times and fills the
 * height map's texture.
 */
#include "presentation/EnvironmentParticlesHolder.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>

// The names double as text for the holder itself: Main copies the one matching its type into the
// description.
VX_ENUM_VALUES(EnvironmentParticlesHolderType){
    {EPTH_NONE, "None"},
    {EPTH_GROWTH, "Growth"},
    {EPTH_RAIN, "Rain"},
    {EPTH_SNOW, "Snow"},
};
VX_DEFINE_ENUM(EnvironmentParticlesHolderType);

// Entries with an empty name are those the code fills itself: the description and the four times
// in Main, the times again in Main_01, and the two model objects through LoadTexture.
VX_PROPERTIES(CEnvironmentParticlesHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xED01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xED06, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xED02, m_fnHeightMap, "Height map", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOATAABBOX3D, nullptr, 0xED03, m_boxHeightMap, "Height map box", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EnvironmentParticlesHolderType_enum, 0xED04, m_eptType, "Type", 'Y',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xED05, m_penNextHolder, "Next env. particles holder", 'T',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED0A, m_tmRainStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED0B, m_tmRainEnd, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED0C, m_tmSnowStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED0D, m_tmSnowEnd, "", 0, 0),
    VX_PROPERTY(EPT_MODELOBJECT, nullptr, 0xED14, m_moHeightMap, "", 0, 0),
    VX_PROPERTY(EPT_MODELOBJECT, nullptr, 0xED16, m_moParticleTexture, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xED28, m_fnTexture, "Particle Texture", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED32, m_fGrowthRenderingStep, "Growth frequency", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED33, m_fGrowthRenderingRadius, "Growth radius", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED34, m_fGrowthRenderingRadiusFade, "Growth fade radius", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xED35, m_bGrowthHighresMap, "Growth high res map", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xED36, m_iGrowthMapX, "Growth map tiles X", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xED37, m_iGrowthMapY, "Growth map tiles Y", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED38, m_fGrowthMinSize, "Growth min. size", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED39, m_fGrowthMaxSize, "Growth max. size", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED3A, m_fParticlesSinkFactor, "Growth sink factor", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED46, m_fRainAppearLen, "Rain start duration", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xED47, m_fSnowAppearLen, "Snow start duration", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CEnvironmentParticlesHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_ENVIRONMENT_PARTICLES_HOLDER,
                 "EFNMModelsZT\\Editor\\EnvironmentParticlesHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ENVIRONMENT_PARTICLES_HOLDER,
                 "EFNMModelsZT\\Editor\\EnvironmentParticlesHolder.tex"),
};
VX_STATE_TABLE(CEnvironmentParticlesHolder);
VX_CLASS_RECORD_PLAIN(CEnvironmentParticlesHolder, VX_PROPERTY_COUNT(CEnvironmentParticlesHolder),
                      VX_COMPONENT_COUNT(CEnvironmentParticlesHolder), CRationalEntity_DLLClass,
                      CLASSNAME_ENVIRONMENT_PARTICLES_HOLDER, "Thumbnails\\EnvironmentParticlesHolder.tbn",
                      237);

namespace {
// Until set, a fall counts as over long ago.
constexpr FLOAT NoTime = -1.0f;

// Strength of a fall at t: a ramp up after the start, full strength, then a ramp down after the
// end. With start 100, end 200 and duration 10, t = 105 gives 0.5, t = 150 gives 1, t = 203 gives
// 0.7 and t = 210 gives 0.
FLOAT FallFade(TIME t, TIME tmStart, TIME tmEnd, FLOAT fDuration) {
  if (t <= tmStart || t >= tmEnd + fDuration) return 0.0f;
  // A duration of 0 never gets to the divisions below: the first test has already returned for t
  // at or before the start and at or after the end, so what is left falls through to full
  // strength.
  if (t <= tmStart + fDuration || t >= tmEnd) {
    const FLOAT f = t > tmEnd ? 1.0f - (t - tmEnd) / fDuration : (t - tmStart) / fDuration;
    return Clamp(f, 0.0f, 1.0f);
  }
  return 1.0f;
}
} // namespace

CEnvironmentParticlesHolder::CEnvironmentParticlesHolder() = default;
CEnvironmentParticlesHolder::~CEnvironmentParticlesHolder() = default;

// Forces the height map's data ahead of its first use; a holder with no map has null data here and
// skips it.
void CEnvironmentParticlesHolder::Precache() {
  if (CTextureData *ptd = m_moHeightMap.mo_toTexture.GetData()) ptd->Force(TEX_FORCE_HEIGHT_MAP);
}

void CEnvironmentParticlesHolder::SetDefaultProperties() {
  m_strName = "Env. particles holder";
  m_strDescription = "";
  m_fnHeightMap = CTFileName();
  m_boxHeightMap = FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(1, 1, 1));
  m_eptType = EPTH_NONE;
  m_penNextHolder = nullptr;
  // These four values last only until Main, which replaces them all before the holder waits for
  // events.
  m_tmRainStart = NoTime;
  m_tmRainEnd = NoTime;
  m_tmSnowStart = NoTime;
  m_tmSnowEnd = NoTime;
  // Both model objects serve only as carriers for a texture: their model data stays null and the
  // code here reads nothing but mo_toTexture.
  m_moHeightMap.SetData(nullptr);
  m_moHeightMap.mo_toTexture.SetData(nullptr);
  m_moParticleTexture.SetData(nullptr);
  m_moParticleTexture.mo_toTexture.SetData(nullptr);
  m_fnTexture = CTFileName();
  m_fGrowthRenderingStep = 1.0f;
  m_fGrowthRenderingRadius = 50.0f;
  m_fGrowthRenderingRadiusFade = 50.0f;
  m_bGrowthHighresMap = TRUE;
  m_iGrowthMapX = 1;
  m_iGrowthMapY = 1;
  m_fGrowthMinSize = 1.0f;
  m_fGrowthMaxSize = 1.0f;
  m_fParticlesSinkFactor = 0.0f;
  m_fRainAppearLen = 10.0f;
  m_fSnowAppearLen = 10.0f;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CEnvironmentParticlesHolder::GetName() const {
  return m_strName;
}

const CTString &CEnvironmentParticlesHolder::GetDescription() const {
  return m_strDescription;
}

BOOL CEnvironmentParticlesHolder::IsTargetable() const {
  return TRUE;
}

BOOL CEnvironmentParticlesHolder::IsImportant() const {
  return TRUE;
}

// Limits the next-holder link to entities of this same class, so that whoever walks the chain can
// treat each link as a holder. Other properties keep the base class's rule.
BOOL CEnvironmentParticlesHolder::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  if (slPropertyOffset == (SLONG)offsetof(CEnvironmentParticlesHolder, m_penNextHolder)) {
    return CEntity::IsOfClass(penTarget, CLASSNAME_ENVIRONMENT_PARTICLES_HOLDER);
  }
  return CRationalEntity::IsTargetValid(slPropertyOffset, penTarget);
}

FLOAT CEnvironmentParticlesHolder::GetRainFade() const {
  return FallFade(_pTimer->GetLerpedCurrentTick(), m_tmRainStart, m_tmRainEnd, m_fRainAppearLen);
}

FLOAT CEnvironmentParticlesHolder::GetSnowFade() const {
  return FallFade(_pTimer->GetLerpedCurrentTick(), m_tmSnowStart, m_tmSnowEnd, m_fSnowAppearLen);
}

void CEnvironmentParticlesHolder::GetHeightMapAndBox(CTextureData *&ptdHeightMap,
                                                     FLOATaabbox3D &boxHeightMap) const {
  // The pointer may come back null, so a caller has to test it before reading the map; the box is
  // filled either way.
  ptdHeightMap = m_moHeightMap.mo_toTexture.GetData();
  if (ptdHeightMap != nullptr) ptdHeightMap->Force(TEX_FORCE_HEIGHT_MAP);
  // Only the position moves the box, so turning the holder has no effect on it. The default box
  // from 0,0,0 to 1,1,1 on a holder at 10,0,5 becomes 10,0,5 to 11,1,6.
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  boxHeightMap = FLOATaabbox3D(m_boxHeightMap.minvect + vPosition, m_boxHeightMap.maxvect + vPosition);
}

void CEnvironmentParticlesHolder::LoadTexture(const CTFileName &fnm, CModelObject &mo) {
  // A texture is optional: an empty name is no error, so no load is tried and no warning appears.
  if (fnm.IsEmpty()) return;
  try {
    mo.mo_toTexture.SetData_t(fnm);
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
    // Clearing the texture after a failed load is what lets Precache and GetHeightMapAndBox rely
    // on a plain null test.
    mo.mo_toTexture.SetData(nullptr);
  }
}

BOOL CEnvironmentParticlesHolder::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  LoadTexture(m_fnHeightMap, m_moHeightMap);
  LoadTexture(m_fnTexture, m_moParticleTexture);
  // The fade radius may not exceed the growth radius: a fade of 80 with a radius of 50 is stored
  // as 50.
  if (m_fGrowthRenderingRadiusFade > m_fGrowthRenderingRadius)
    m_fGrowthRenderingRadiusFade = m_fGrowthRenderingRadius;
  m_fParticlesSinkFactor = Clamp(m_fParticlesSinkFactor, 0.0f, 1.0f);
  SetModel(MODEL_ENVIRONMENT_PARTICLES_HOLDER);
  SetModelMainTexture(TEXTURE_ENVIRONMENT_PARTICLES_HOLDER);
  // With the start at 99999, FallFade returns 0 at its first test for any earlier tick, so neither
  // rain nor snow shows before an EStart.
  m_tmRainStart = NotStartedStart;
  m_tmRainEnd = NotStartedEnd;
  m_tmSnowStart = NotStartedStart;
  m_tmSnowEnd = NotStartedEnd;
  // A type value with no entry in the table gives a null name, and the description is then left
  // empty.
  const char *strType = EnvironmentParticlesHolderType_enum.NameForValue(m_eptType);
  m_strDescription = strType != nullptr ? strType : "";
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Takes the EBegin sent by Main's jump without acting on it, then turns EStart and EStop into
// times. Other events are refused with FALSE.
BOOL CEnvironmentParticlesHolder::H0x00ed0000_Main_01(const CEntityEvent &ee) {
  const FLOAT tmNow = _pTimer->CurrentTick();
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  // Both falls are set whatever the type: the pass reads the one the type names.
  case EVENTCODE_EStart:
    // The far-off end keeps FallFade out of its fade-out branch until a stop arrives. A start
    // during a running fall begins the fade anew from 0.
    m_tmRainStart = tmNow;
    m_tmRainEnd = NotStopped;
    m_tmSnowStart = tmNow;
    m_tmSnowEnd = NotStopped;
    return TRUE;
  case EVENTCODE_EStop:
    // The start times stay, as the fade still needs them. A fall started at 50 and stopped at 80
    // with a duration of 10 is at 0.5 at tick 85 and gone at 90. A stop before any start leaves
    // the start at 99999, so the strength remains 0.
    m_tmRainEnd = tmNow;
    m_tmSnowEnd = tmNow;
    return TRUE;
  default:
    return FALSE;
  }
}
