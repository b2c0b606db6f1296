// The model holder's record and tables, its set-up, stretch, shading and fade, and what the editor asks of
// it. Damage and breaking are in ModelHolder2Damage.cpp.
#include "presentation/ModelHolder2.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "common/LevelReports.h"
#include "common/SessionProperties.h"
#include "level/WorldBase.h"
#include "presentation/ModelDestruction.h"
#include "projectiles/BloodSpray.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <cmath>

VX_ENUM_VALUES(ShadowType){
    {ST_NONE, "None"},
    {ST_CLUSTER, "Cluster shadows"},
    {ST_POLYGONAL, "Polygonal"},
};
VX_DEFINE_ENUM(ShadowType);

VX_ENUM_VALUES(CustomShadingType){
    {CST_NONE, "None"},
    {CST_FULL_CUSTOMIZED, "Full customized"},
    {CST_CONSTANT_SHADING, "Constant shading"},
};
VX_DEFINE_ENUM(CustomShadingType);

namespace {
constexpr COLOR DestructionColor = 0x00000020UL;
constexpr COLOR DestroyTargetColor = 0xFFFFFFFFUL;
// White leaves a colour as it is when multiplied in, so it also marks a holder that has not burnt.
// SetDefaultProperties stores it and AdjustShadingParameters tests for it, so both must use the
// same value.
constexpr COLOR Unburnt = 0xFFFFFFFFUL;
// A mip factor this large leaves the model out of the frame.
constexpr FLOAT FadedOut = 3e38f;
// The fade distances become mip factors as the engine measures distance: 1024 units a metre, 0.003125 the
// factor of the standard view.
constexpr FLOAT MipDistanceScale = 1024.0f * 0.003125f;
// The stretch the editor may give an axis, by its absolute value.
constexpr FLOAT MinStretch = 0.01f;
constexpr FLOAT MaxStretch = 1000.0f;
} // namespace

// The high byte of each id is ClassId (210 is 0xD2) and the low byte tells the rows apart. A new
// row needs a low byte that is still free, counting those the two shared macros add: 0x07, 0x08,
// 0x0B to 0x11 and 0x15.
VX_PROPERTIES(CModelHolder2){
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xD201, m_fnModel, "Model", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xD202, m_fnTexture, "Texture", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xD216, m_fnReflection, "Reflection", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xD217, m_fnSpecular, "Specular", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xD218, m_fnBump, "Bump", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD203, m_fStretchAll, "StretchAll", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD204, m_fStretchX, "StretchX", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD205, m_fStretchY, "StretchY", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD206, m_fStretchZ, "StretchZ", 'Z', VISIBLE_COLOR),
    VX_HOLDER_NAME_ROWS(0xD200, "Colliding"),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD209, m_iModelAnimation, "Model animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD20A, m_iTextureAnimation, "Texture animation", 0, VISIBLE_COLOR),
    VX_HOLDER_SHADING_ROWS(0xD200, ShadowType_enum, CustomShadingType_enum, "Custom shading", ""),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xD212, m_fnmLightAnimation, "Light animation file", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD213, m_iLightAnimation, "Light animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0xD214, m_aoLightAnimation, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD219, m_bAttachments, "Attachments", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD21A, m_bActive, "Active", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD21F, m_fMipAdd, "Mip Add", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD220, m_fMipMul, "Mip Mul", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD221, m_fMipFadeDistLog, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD222, m_fMipFadeLenLog, "", 0, 0),
    VX_PROPERTY(EPT_RANGE, nullptr, 0xD223, m_fMipFadeDist, "Mip Fade Dist (Metric)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD224, m_fMipFadeLen, "Mip Fade Len (Metric)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD232, m_bRandomStretch, "Apply RND stretch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD234, m_fStretchRndX, "Stretch RND X (%)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD233, m_fStretchRndY, "Stretch RND Y (%)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD235, m_fStretchRndZ, "Stretch RND Z (%)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD236, m_fStretchRndAll, "Stretch RND All (%)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xD237, m_vRandomStretch, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD23C, m_penDestruction, "Destruction", 'Q', DestructionColor),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xD23D, m_vDamage, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD23E, m_tmLastDamage, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD23F, m_penDestroyTarget, "Destruction Target", 0,
                DestroyTargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD240, m_penLastDamager, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD241, m_tmSpraySpawned, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD242, m_fSprayDamage, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD243, m_penSpray, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD244, m_fMaxDamageAmmount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD246, m_fClassificationStretch, "Classification stretch", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD250, m_colBurning, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &DamageType_enum, 0xD25A, m_dmtLastDamageType, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD25B, m_fChainSawCutDamage, "Chain saw cut dammage", 'C',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xD25D, m_iFirstRandomAnimation, "First random animation", 'R',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD264, m_fMaxTessellationLevel, "Max tessellation level", 0,
                VISIBLE_COLOR),
};
VX_COMPONENTS(CModelHolder2){
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
};
VX_STATE_TABLE(CModelHolder2);
VX_CLASS_RECORD_PLAIN(CModelHolder2, VX_PROPERTY_COUNT(CModelHolder2), VX_COMPONENT_COUNT(CModelHolder2),
                      CRationalEntity_DLLClass, CLASSNAME_MODEL_HOLDER2, "Thumbnails\\ModelHolder.tbn",
                      CModelHolder2::ClassId);

CModelHolder2::CModelHolder2() = default;
CModelHolder2::~CModelHolder2() = default;

// The shared helper fills the rows this class has in common with CModelHolder, and the lines after
// it fill the rest. Several values mean "off" to the code that reads them: a fade distance of -1
// gives no fade, a first random animation of -1 draws none, and random factors of 1 leave the
// stretch alone.
void CModelHolder2::SetDefaultProperties() {
  SetPlacedModelDefaults(*this);
  m_fnReflection = CTFileName();
  m_fnSpecular = CTFileName();
  m_fnBump = CTFileName();
  m_stClusterShadows = ST_CLUSTER;
  m_bTargetable = FALSE;
  m_cstCustomShading = CST_NONE;
  m_bAttachments = TRUE;
  m_bActive = TRUE;
  m_fMipAdd = 0.0f;
  m_fMipMul = 1.0f;
  m_fMipFadeDistLog = 0.0f;
  m_fMipFadeLenLog = 0.0f;
  m_fMipFadeDist = -1.0f;
  m_fMipFadeLen = -1.0f;
  m_bRandomStretch = FALSE;
  m_fStretchRndX = 0.2f;
  m_fStretchRndY = 0.2f;
  m_fStretchRndZ = 0.2f;
  m_fStretchRndAll = 0.0f;
  m_vRandomStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
  m_penDestruction = nullptr;
  m_vDamage = FLOAT3D(0.0f, 0.0f, 0.0f);
  // Far enough in the past that a first hit, even at time 0, starts the collected push afresh.
  m_tmLastDamage = -1000.0f;
  m_penDestroyTarget = nullptr;
  m_penLastDamager = nullptr;
  m_tmSpraySpawned = 0.0f;
  m_fSprayDamage = 0.0f;
  m_penSpray = nullptr;
  m_fMaxDamageAmmount = 0.0f;
  m_fClassificationStretch = 1.0f;
  m_colBurning = Unburnt;
  m_dmtLastDamageType = DMT_CHAINSAW;
  m_fChainSawCutDamage = 300.0f;
  m_iFirstRandomAnimation = -1;
  m_fMaxTessellationLevel = 0.0f;
  CRationalEntity::SetDefaultProperties();
}

void CModelHolder2::Precache() {
  GetClass()->PrecacheClass(CLASS_BLOOD_SPRAY, 0);
}

// The size difference counts only the members this class adds, since the base call answers for its
// own. The text of the strings lies outside the object, so its length is added separately.
SLONG CModelHolder2::GetUsedMemory() {
  const SLONG slStrings = m_fnModel.Length() + m_fnTexture.Length() + m_fnReflection.Length() +
                          m_fnSpecular.Length() + m_fnBump.Length() + m_strName.Length() +
                          m_strDescription.Length() + m_fnmLightAnimation.Length();
  return CRationalEntity::GetUsedMemory() + SLONG(sizeof(CModelHolder2) - sizeof(CRationalEntity)) +
         slStrings + SLONG(sizeof(CAnimObject));
}

const CTString &CModelHolder2::GetName() const {
  return m_strName;
}

const CTString &CModelHolder2::GetDescription() const {
  return m_strDescription;
}

BOOL CModelHolder2::IsTargetable() const {
  return m_bTargetable;
}

FLOAT3D CModelHolder2::GetClassificationBoxStretch() {
  return FLOAT3D(m_fClassificationStretch, m_fClassificationStretch, m_fClassificationStretch);
}

FLOAT CModelHolder2::GetMaxTessellationLevel() {
  return m_fMaxTessellationLevel;
}

// A null result is the normal case of an unbreakable holder, so callers test for it before they
// read the body type, the health or the name.
CModelDestruction *CModelHolder2::GetDestruction() const {
  return VX_AS(CModelDestruction, m_penDestruction);
}

CAnimData *CModelHolder2::GetAnimData(SLONG slPropertyOffset) {
  CAnimData *pad = nullptr;
  // The return value decides here, not the pointer: a row that belongs to the holder but has no
  // data yet gives TRUE with a null pad, and that null is the answer. The base class is asked only
  // about other properties.
  if (PlacedModelAnimData(*this, slPropertyOffset, pad)) return pad;
  return CRationalEntity::GetAnimData(slPropertyOffset);
}

// Changes the properties only; the model takes the new size when ApplyStretch next runs, which
// also brings the values into range. The mirror goes into the x factor because ApplyStretch keeps
// the sign of an axis, while it raises a negative "StretchAll" to 0.01.
void CModelHolder2::MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) {
  m_fStretchAll *= fStretch;
  if (bMirrorX) m_fStretchX = -m_fStretchX;
}

// --- set-up ---

namespace {

// A designer's texture; an empty name is none. A file that is missing or outside the data folder throws its
// error text.
void LoadTexture_t(CTextureObject &to, const CTFileName &fnm) {
  // Clearing the data matters when set-up runs again: a texture whose name was emptied would
  // otherwise stay on the model.
  if (fnm.IsEmpty()) {
    to.SetData(nullptr);
    return;
  }
  to.SetData_t(fnm);
}

// The bare name of a file: no folder, no extension.
CTString Bare(const CTFileName &fnm) {
  return fnm.FileName();
}

} // namespace

// The order counts. The entity must be a model before SetModel, the animation count and automatic
// textures come from the loaded model, and the description reads the texture name that a change of
// model may have replaced. It can run again after a property changes, so each setting is both put
// on and taken off.
void CModelHolder2::InitModelHolder() {
  if (m_fnModel.IsEmpty()) m_fnModel = CTFileName(DefaultModel);
  for (CTFileName *pfnm : {&m_fnReflection, &m_fnSpecular, &m_fnBump}) {
    if (*pfnm == CTFileName(DefaultTexture)) *pfnm = CTFileName();
  }

  if (m_bActive) {
    InitAsModel();
  } else {
    InitAsEditorModel();
  }
  // A model that is missing or outside the data folder shows as the engine's stand-in, with its warning.
  SetModel(m_fnModel);
  CModelObject &mo = *GetModelObject();

  INDEX iAnimation = m_iModelAnimation;
  TIME tmPhase = 0.0f;
  // The draw covers the animations from the first random one to the last. With 8 animations and a
  // first of 5 there are 3 choices, and a draw of 0.5 gives 5 + 1 = 6. The clamp keeps a draw of
  // exactly 1 from stepping past the last animation.
  if (m_iFirstRandomAnimation >= 0) {
    const INDEX ctChoices = mo.GetAnimsCt() - m_iFirstRandomAnimation;
    iAnimation = m_iFirstRandomAnimation +
                 Clamp(INDEX(FRnd() * FLOAT(ctChoices)), INDEX(0), Max(ctChoices - 1, INDEX(0)));
    // A random start of up to 10 seconds keeps neighbouring holders with the same animation from
    // moving in step.
    tmPhase = FRnd() * 10.0f;
  }
  mo.PlayAnim(iAnimation, AOF_LOOPING);
  mo.OffsetPhase(tmPhase);

  // A designer who changes the model gets its own textures; a loaded world keeps those it has.
  if (m_fnmPreviousModel.IsEmpty()) m_fnmPreviousModel = m_fnModel;
  // On the first run the remembered name has just been filled in, so this test fails and the saved
  // textures stay. It passes only when a later run finds another model.
  if (m_fnmPreviousModel != m_fnModel) {
    m_fnmPreviousModel = m_fnModel;
    mo.AutoSetTextures();
    // The automatic textures are written back to the properties because the loads further down
    // read those; without this the old model's textures would be put over the new ones.
    m_fnTexture = mo.mo_toTexture.GetName();
    m_fnReflection = mo.mo_toReflection.GetName();
    m_fnSpecular = mo.mo_toSpecular.GetName();
    m_fnBump = mo.mo_toBump.GetName();
  }

  if (m_bAttachments) {
    mo.AutoSetAttachments();
  } else {
    mo.RemoveAllAttachmentModels();
  }

  // The first texture that does not load ends the loads; the holder goes on with what it has.
  try {
    LoadTexture_t(mo.mo_toTexture, m_fnTexture);
    // This stands inside the try, after the load, so a main texture that fails to load also leaves
    // its animation unstarted.
    mo.mo_toTexture.PlayAnim(m_iTextureAnimation, AOF_LOOPING);
    LoadTexture_t(mo.mo_toReflection, m_fnReflection);
    LoadTexture_t(mo.mo_toSpecular, m_fnSpecular);
    LoadTexture_t(mo.mo_toBump, m_fnBump);
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
  }

  ApplyStretch();
  ModelChangeNotify();

  SetPhysicsFlags(0);
  // Collision needs both settings, so an inactive holder has none even when it is marked as
  // colliding. SwitchHolderActive keeps to the same rule when the holder is switched later.
  SetCollisionFlags(m_bColliding && m_bActive ? ECF_MODEL_HOLDER : 0);
  ULONG ulFlags = GetFlags();
  // Each flag is set or cleared by its property and the entity's other flags are kept. Polygonal
  // shadows clear the cluster flag too; they show only in the result of AdjustShadingParameters.
  ulFlags = m_stClusterShadows == ST_CLUSTER ? ulFlags | ENF_CLUSTERSHADOWS : ulFlags & ~ENF_CLUSTERSHADOWS;
  ulFlags = m_bBackground ? ulFlags | ENF_BACKGROUND : ulFlags & ~ENF_BACKGROUND;
  SetFlags(ulFlags);

  // The file name is passed by reference and comes back empty if the load fails.
  LoadLightAnimation(m_aoLightAnimation, m_fnmLightAnimation, m_iLightAnimation);

  const CModelDestruction *pmd = GetDestruction();
  if (pmd != nullptr) {
    // For example, a model Tree.mdl with the texture Bark.tex and a destruction named Split gives
    // "Tree,Bark -> Split".
    m_strDescription = FormatString("%s,%s -> %s", Bare(m_fnModel).c_str(), Bare(m_fnTexture).c_str(),
                                    pmd->GetName().c_str());
  } else {
    m_strDescription =
        FormatString("%s,%s undestroyable", Bare(m_fnModel).c_str(), Bare(m_fnTexture).c_str());
  }
}

// The limits are written back into the properties, so the editor's values and the model agree. The
// random factors are kept in m_vRandomStretch, so a later call without a new order repeats the
// same size instead of drawing another.
void CModelHolder2::ApplyStretch() {
  m_fStretchX = SignedHolderStretch(m_fStretchX);
  m_fStretchY = SignedHolderStretch(m_fStretchY);
  m_fStretchZ = SignedHolderStretch(m_fStretchZ);
  m_fStretchAll = Clamp(m_fStretchAll, MinStretch, MaxStretch);

  if (m_bRandomStretch) {
    m_bRandomStretch = FALSE;
    // A share of at most 1 keeps the drawn factors from going below 0, so chance cannot mirror the
    // model. A share of 0.2 gives factors from 0.8 to 1.2; a draw of 0.75 gives 1 + 0.2 * 0.5 =
    // 1.1.
    for (FLOAT *pf : {&m_fStretchRndX, &m_fStretchRndY, &m_fStretchRndZ, &m_fStretchRndAll})
      *pf = Clamp(*pf, 0.0f, 1.0f);
    // Drawn x, y, z, then the factor of all three.
    m_vRandomStretch(1) = 1.0f + m_fStretchRndX * (2.0f * FRnd() - 1.0f);
    m_vRandomStretch(2) = 1.0f + m_fStretchRndY * (2.0f * FRnd() - 1.0f);
    m_vRandomStretch(3) = 1.0f + m_fStretchRndZ * (2.0f * FRnd() - 1.0f);
    // The number is drawn even when this share is 0, so an order takes four draws from the
    // generator whatever the settings.
    const FLOAT fAll = 1.0f + m_fStretchRndAll * (2.0f * FRnd() - 1.0f);
    m_vRandomStretch *= fAll;
  }

  CModelObject *pmo = GetModelObject();
  // The properties are already clamped and the random order already carried out by this point,
  // with or without a model.
  if (pmo == nullptr) return;
  // The limits hold for each property, not for the product: 2 for all, -3 for x and a random 1.1
  // stretch x by -6.6.
  pmo->StretchModel(FLOAT3D(m_fStretchAll * m_fStretchX * m_vRandomStretch(1),
                            m_fStretchAll * m_fStretchY * m_vRandomStretch(2),
                            m_fStretchAll * m_fStretchZ * m_vRandomStretch(3)));
  ModelChangeNotify();
}

// Turns the two distances into the logarithmic units AdjustMipFactor compares. The scale is 3.2,
// so a distance of 10 gives log2(32) = 5, and a length of 10 gives log2(64) - 5 = 1.
// InitModelHolder does not call this, so whoever changes the distances must.
void CModelHolder2::SetUpMipFade() {
  // With the length no greater than the distance, the end is at most twice the start, so the
  // logarithmic length is at most 1.
  if (m_fMipFadeLen > m_fMipFadeDist) m_fMipFadeLen = m_fMipFadeDist;
  if (m_fMipFadeDist > 0.0f) {
    m_fMipFadeDistLog = std::log2(m_fMipFadeDist * MipDistanceScale);
    m_fMipFadeLenLog = std::log2((m_fMipFadeDist + m_fMipFadeLen) * MipDistanceScale) - m_fMipFadeDistLog;
  } else {
    // AdjustMipFactor takes a start of 0 as no fade at all.
    m_fMipFadeDistLog = 0.0f;
    m_fMipFadeLenLog = 0.0f;
  }
}

// --- each rendered frame ---

namespace {

// The colour's red, green and blue scaled by the factors (0..1), truncated; alpha 0.
COLOR ScaledColor(COLOR col, const FLOAT (&afFactor)[3]) {
  UBYTE aub[3];
  ColorToRGB(col, aub[0], aub[1], aub[2]);
  for (INDEX i = 0; i < 3; i++)
    aub[i] = UBYTE(FLOAT(aub[i]) * afFactor[i]);
  return RGBToColor(aub[0], aub[1], aub[2]);
}

} // namespace

// The lower limit is tested first, so 0 and -0.005 both become 0.01, while -3 stays and -2000
// becomes -1000.
FLOAT SignedHolderStretch(FLOAT f) {
  if (std::fabs(f) < MinStretch) return MinStretch;
  if (std::fabs(f) > MaxStretch) return f < 0.0f ? -MaxStretch : MaxStretch;
  return f;
}

// Reads the two frames the animation lies between, blends them channel by channel and uses the
// result as a factor from 0 to 1. Both colours get the same factors, so the balance between light
// and ambient stays nearly the same.
void AnimatedShadingColors(CAnimObject &aoLight, COLOR &colLight, COLOR &colAmbient) {
  const CAnimData *pad = aoLight.GetData();
  if (pad == nullptr) return;
  INDEX iFrame0 = 0, iFrame1 = 0;
  FLOAT fRatio = 0.0f;
  aoLight.GetFrame(iFrame0, iFrame1, fRatio);
  const INDEX iAnim = aoLight.GetAnim();
  UBYTE aub0[3], aub1[3];
  ColorToRGB(pad->GetFrameColor(iAnim, iFrame0), aub0[0], aub0[1], aub0[2]);
  ColorToRGB(pad->GetFrameColor(iAnim, iFrame1), aub1[0], aub1[1], aub1[2]);
  FLOAT afFactor[3];
  for (INDEX i = 0; i < 3; i++) {
    // The blend is cut to a whole byte before it becomes a factor. From 200 to 100 at a ratio of
    // 0.25 it is 175, a factor of about 0.686, which turns a channel of 128 into 87.
    const INDEX iByte = INDEX(FLOAT(aub0[i]) + FLOAT(INDEX(aub1[i]) - INDEX(aub0[i])) * fRatio);
    afFactor[i] = FLOAT(iByte) / 255.0f;
  }
  colLight = ScaledColor(colLight, afFactor);
  colAmbient = ScaledColor(colAmbient, afFactor);
}

void ConstantShading(COLOR &colLight, COLOR &colAmbient) {
  UBYTE aubLight[3], aubAmbient[3];
  ColorToRGB(colLight, aubLight[0], aubLight[1], aubLight[2]);
  ColorToRGB(colAmbient, aubAmbient[0], aubAmbient[1], aubAmbient[2]);
  UBYTE aub[3];
  // The sum is made in INDEX and capped before it goes back to a byte: 200 + 100 gives 255, where
  // a plain byte would wrap to 44.
  for (INDEX i = 0; i < 3; i++)
    aub[i] = UBYTE(Min(INDEX(aubLight[i]) + INDEX(aubAmbient[i]), INDEX(255)));
  colAmbient = RGBToColor(aub[0], aub[1], aub[2]);
  colLight = C_BLACK;
}

// Activating a holder that does not collide leaves its physics and collision flags as they are;
// deactivating clears them for both kinds.
void SwitchHolderActive(CEntity &en, BOOL bActive, BOOL bColliding) {
  if (bActive) {
    en.SwitchToModel();
    if (bColliding) {
      en.SetPhysicsFlags(0);
      en.SetCollisionFlags(ECF_MODEL_HOLDER);
    }
  } else {
    en.SwitchToEditorModel();
    en.SetPhysicsFlags(0);
    en.SetCollisionFlags(0);
  }
}

void LoadLightAnimation(CAnimObject &aoLight, CTFileName &fnmLight, ANIMATION iAnim) {
  if (fnmLight.IsEmpty()) {
    aoLight.SetData(nullptr);
  } else {
    try {
      aoLight.SetData_t(fnmLight);
    } catch (const CTString &strError) {
      WarningMessage(Translate("ETRSCannot load '%s': %s").c_str(), fnmLight.c_str(), strError.c_str());
      // With the name emptied as well as the data, the next set-up takes the empty branch and does
      // not repeat the failed load and its warning.
      fnmLight = CTFileName();
      aoLight.SetData(nullptr);
    }
  }
  if (aoLight.HasData()) aoLight.PlayAnim(iAnim, AOF_LOOPING);
}

// Works in two steps: the chosen shading replaces or rearranges the engine's colours, then burning
// darkens the result, whichever shading was chosen. A burnt holder returns TRUE even when its
// shadows are set to none; otherwise the shadow setting decides.
BOOL CModelHolder2::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  switch (m_cstCustomShading) {
  case CST_FULL_CUSTOMIZED: {
    // The animation and the world's shade act on copies. Scaling the members themselves would
    // darken the designer's colours further with each call.
    COLOR colOwnLight = m_colLight;
    COLOR colOwnAmbient = m_colAmbient;
    AnimatedShadingColors(m_aoLightAnimation, colOwnLight, colOwnAmbient);
    const CWorldSettingsController *pwsc = GetWSC(this);
    const CWorld *pwo = GetWorld();
    // The world's shade applies only when its controller asks for it, and the size test keeps the
    // index inside the world's table of blendings.
    if (pwsc != nullptr && pwsc->m_bApplyShadingToModels && pwo != nullptr &&
        (INDEX)pwo->wo_atbTextureBlendings.size() > WorldBlendingWscShade) {
      const COLOR colShade = pwo->wo_atbTextureBlendings[(size_t)WorldBlendingWscShade].tb_colMultiply;
      colOwnLight = MulColors(colOwnLight, colShade);
      colOwnAmbient = MulColors(colOwnAmbient, colShade);
    }
    colLight = colOwnLight;
    colAmbient = colOwnAmbient;
    AnglesToDirectionVector(m_aShadingDirection, vLightDirection);
    vLightDirection = -vLightDirection;
    break;
  }
  case CST_CONSTANT_SHADING:
    // The direction is left alone, as a black light adds nothing from any side.
    ConstantShading(colLight, colAmbient);
    break;
  default:
    break;
  }
  if (m_colBurning != Unburnt) {
    colLight = MulColors(colLight, m_colBurning);
    colAmbient = MulColors(colAmbient, m_colBurning);
    return TRUE;
  }
  return m_stClusterShadows != ST_NONE;
}

// The model is left out beyond the start value and fades in over the logarithmic length just below
// it. With a start of 5 and a length of 1, a factor of 5.2 drops the model, 4.5 gives an alpha of
// 127, and 4 or less gives 255. The fade compares the engine's own factor, so "Mip Mul" and "Mip
// Add" do not move it.
void CModelHolder2::AdjustMipFactor(FLOAT &fMipFactor) {
  if (m_fMipFadeDistLog > 0.0f) {
    CModelObject *pmo = GetModelObject();
    if (pmo == nullptr) return;
    if (fMipFactor > m_fMipFadeDistLog) {
      fMipFactor = FadedOut;
      // Returning here keeps the multiplier and addition from pulling the huge factor back into
      // the visible range.
      return;
    }
    FLOAT fFade = m_fMipFadeDistLog - fMipFactor;
    if (m_fMipFadeLenLog > 0.0f) {
      fFade /= m_fMipFadeLenLog;
    } else if (fFade > 0.0f) {
      fFade = 1.0f;
    }
    fFade = Clamp(fFade, 0.0f, 1.0f);
    // Only the alpha is replaced; the model's red, green and blue stay as they were.
    pmo->SetModelColor(SetAlpha(pmo->GetModelColor(), UBYTE(INDEX(fFade * 255.0f))));
  }
  fMipFactor = fMipFactor * m_fMipMul + m_fMipAdd;
}

// --- the body and the statistics ---

void *CModelHolder2::GetEntityInfo() {
  // The body type comes from the destruction, so a holder without one falls back on the base
  // class. The cast only drops const to fit the return type; the record is meant for reading.
  const CModelDestruction *pmd = GetDestruction();
  if (pmd == nullptr) return CRationalEntity::GetEntityInfo();
  return const_cast<EntityInfo *>(GetStdEntityInfo(pmd->m_eibtBodyType));
}

// Each holder counts as one under a name made of its bare file names, so those with the same model
// and texture read alike, such as "Tree, Bark (destroyable)". Its value is the destruction's
// health, or 0 if it cannot break.
BOOL CModelHolder2::FillEntityStatistics(CEntityStat *pes) {
  const CModelDestruction *pmd = GetDestruction();
  pes->es_strName = Bare(m_fnModel) + ", " + Bare(m_fnTexture);
  if (pmd != nullptr) pes->es_strName += " (destroyable)";
  pes->es_ctCount = 1;
  pes->es_ctAmmount = 1;
  pes->es_fValue = pmd != nullptr ? pmd->m_fHealth : 0.0f;
  pes->es_iScore = 0;
  return TRUE;
}
