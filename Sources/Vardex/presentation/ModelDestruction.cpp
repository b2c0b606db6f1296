/*
 * Supplies what a breaking model holder leaves behind: flying pieces, dust, breaking sounds and a
 * randomly drawn replacement. Main only clears unsuitable replacements and sets up the editor
 * marker; the rest runs when a holder calls in. SpawnDebris picks the kind of pieces from the
 * debris type, hands custom ones to SpawnCustomDebris and finishes with SpawnDust. The replacement
 * methods all rest on GetModelsCount, so they agree on which slots count. Breaking changes no
 * property here, which lets several holders share one destruction.
 */
#include "presentation/ModelDestruction.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "presentation/ModelHolder2.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <vector>

VX_DEFINE_EVENT(ERangeModelDestruction, EVENTCODE_ERangeModelDestruction)

void SendRangeModelDestruction(CEntity *pen) {
  // A copy: a child may leave the list while the events go out.
  const std::vector<CEntity *> apenChildren = pen->en_apenChildren;
  // The event is sent to direct children only; going deeper is up to each receiver. The entity
  // must not be null, as its child list is read unchecked.
  for (CEntity *penChild : apenChildren)
    penChild->SendEvent(ERangeModelDestruction());
}

VX_ENUM_VALUES(DestructionDebrisType){
    {DDT_STONE, "Stone"},
    {DDT_WOOD, "Wood"},
    {DDT_PALM, "Palm"},
    {DDT_CHILDREN_CUSTOM, "Custom (children)"},
};
VX_DEFINE_ENUM(DestructionDebrisType);

namespace {
constexpr COLOR ModelColor = 0xFF000080UL;
// The debris pieces are white; their textures colour them.
constexpr COLOR DebrisColor = 0xFFFFFF00UL;
// Number of stone animations to draw from: SpawnDebris picks 0 to 3.
constexpr INDEX StoneShapes = 4;
// The seven pieces of a palm: the animation and the height on the trunk of each.
struct PalmPiece {
  INDEX pp_iAnim;
  FLOAT pp_fHeight;
};
// The heights are shares of the holder's box, from 0.2 near the foot to 0.9 near the top. The
// number of entries fixes the number of pieces, so "Debris Count" has no effect on a palm.
constexpr PalmPiece _appPalm[] = {{0, 0.2f}, {1, 0.3f}, {2, 0.4f}, {3, 0.5f},
                                  {1, 0.6f}, {2, 0.8f}, {1, 0.9f}};
constexpr FLOAT PalmPushShare = 0.3f;
} // namespace

// The entries marked "CC:" feed SpawnCustomDebris; stone, wood and palm pieces are made without
// them.
VX_PROPERTIES(CModelDestruction){
    VX_PROPERTY(EPT_STRING, nullptr, 0xD901, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xD902, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD90A, m_penModel0, "Model 0", 'M', ModelColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD90B, m_penModel1, "Model 1", 0, ModelColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD90C, m_penModel2, "Model 2", 0, ModelColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD90D, m_penModel3, "Model 3", 0, ModelColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD90E, m_penModel4, "Model 4", 0, ModelColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD914, m_fHealth, "Health", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &DestructionDebrisType_enum, 0xD916, m_eDebrisType, "Debris", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xD917, m_ctDebris, "Debris Count", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD918, m_fDebrisSize, "Debris Size", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EntityInfoBodyType_enum, 0xD919, m_eibtBodyType, "Body Type", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &SprayParticlesType_enum, 0xD91A, m_sptType, "Particle Type", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD91B, m_fParticleSize, "Particle Size", 'Z', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD91C, m_bRequireExplosion, "Requires Explosion", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD91D, m_fDebrisLaunchPower, "CC: Debris Launch Power", 'L',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &DebrisParticlesType_enum, 0xD91E, m_dptParticles, "CC: Trail particles", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BasicEffectType_enum, 0xD91F, m_betStain, "CC: Leave stain", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD920, m_fLaunchCone, "CC: Launch cone", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD921, m_fRndRotH, "CC: Rotation heading", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD922, m_fRndRotP, "CC: Rotation pitch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD923, m_fRndRotB, "CC: Rotation banking", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD924, m_fParticleLaunchPower, "Particle Launch Power", 'P',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD925, m_colParticles, "Central Particle Color", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xD928, m_iStartAnim, "Start anim", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD929, m_bDebrisImmaterialASAP, "Immaterial ASAP", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xD932, m_ctDustsOnBreak, "Dusts Count", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD933, m_fDustMinHeightRatio, "Dust Min Height Ratio", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD934, m_fDustMaxHeightRatio, "Dust Max Height Ratio", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD935, m_fDustStretch, "Dust Stretch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD936, m_fDebrisDustRandom, "Dust Debris Random", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD937, m_fDebrisDustStretch, "Dust Debris Stretch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD938, m_penShake, "Shake marker", 'A', VISIBLE_COLOR),
};
VX_COMPONENTS(CModelDestruction){
    VX_COMPONENT(ECT_MODEL, MODEL_MODELDESTRUCTION, "EFNMModels\\Editor\\ModelDestruction.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MODELDESTRUCTION, "EFNMModels\\Editor\\ModelDestruction.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_WOOD, "EFNMModels\\Effects\\Debris\\Wood01\\Wood.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WOOD, "EFNMModels\\Effects\\Debris\\Wood01\\Wood.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BRANCH, "EFNMModelsZT\\Effects\\Debris\\Tree\\Tree.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BRANCH, "EFNMModelsZT\\Plants\\Tree01\\Tree01.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.tex"),
};
VX_STATE_TABLE(CModelDestruction);
VX_CLASS_RECORD_PLAIN(CModelDestruction, VX_PROPERTY_COUNT(CModelDestruction),
                      VX_COMPONENT_COUNT(CModelDestruction), CEntity_DLLClass, CLASSNAME_MODEL_DESTRUCTION,
                      "Thumbnails\\ModelDestruction.tbn", CModelDestruction::ClassId);

CModelDestruction::CModelDestruction() = default;
CModelDestruction::~CModelDestruction() = default;

void CModelDestruction::SetDefaultProperties() {
  m_strName = "ModelDestruction";
  m_strDescription = "";
  m_penModel0 = nullptr;
  m_penModel1 = nullptr;
  m_penModel2 = nullptr;
  m_penModel3 = nullptr;
  m_penModel4 = nullptr;
  m_fHealth = 50.0f;
  m_eDebrisType = DDT_STONE;
  m_ctDebris = 3;
  m_fDebrisSize = 1.0f;
  m_eibtBodyType = EIBT_ROCK;
  m_sptType = SPT_NONE;
  m_fParticleSize = 1.0f;
  m_bRequireExplosion = FALSE;
  m_fDebrisLaunchPower = 1.0f;
  m_dptParticles = DebrisNoTrail;
  m_betStain = BET_NONE;
  m_fLaunchCone = 45.0f;
  m_fRndRotH = 720.0f;
  m_fRndRotP = 720.0f;
  m_fRndRotB = 720.0f;
  m_fParticleLaunchPower = 1.0f;
  m_colParticles = 0xFFFFFFFFUL;
  // -1 means no start animation, so 0 stays usable as the first one.
  m_iStartAnim = -1;
  m_bDebrisImmaterialASAP = TRUE;
  m_ctDustsOnBreak = 1;
  m_fDustMinHeightRatio = 0.1f;
  m_fDustMaxHeightRatio = 0.6f;
  m_fDustStretch = 1.0f;
  m_fDebrisDustRandom = 0.25f;
  m_fDebrisDustStretch = 1.0f;
  m_penShake = nullptr;
  CEntity::SetDefaultProperties();
}

// Loads only what the chosen debris type needs. Palm shares the wood model and texture, and custom
// pieces come from the child holders rather than from this class's components, so they need no
// case here.
void CModelDestruction::Precache() {
  GetClass()->PrecacheClass(CLASS_BASIC_EFFECT, BET_EXPLOSIONSTAIN);
  switch (m_eDebrisType) {
  case DDT_STONE:
    GetClass()->PrecacheModel(MODEL_STONE);
    GetClass()->PrecacheTexture(TEXTURE_STONE);
    break;
  case DDT_WOOD:
  case DDT_PALM:
    GetClass()->PrecacheModel(MODEL_WOOD);
    GetClass()->PrecacheTexture(TEXTURE_WOOD);
    break;
  default:
    break;
  }
}

const CTString &CModelDestruction::GetName() const {
  return m_strName;
}

// Rebuilds the text at each call, which is why the member is mutable; the returned reference shows
// the new text after the next call. "Model 0" can be read without a check in the later branches,
// because a count above zero means that the first slot is set.
const CTString &CModelDestruction::GetDescription() const {
  const INDEX ctModels = GetModelsCount();
  if (ctModels == 0) {
    m_strDescription = FormatString("(%g): no more", (double)m_fHealth);
  } else if (ctModels == 1) {
    m_strDescription = FormatString("(%g): %s", (double)m_fHealth, m_penModel0->GetName().c_str());
  } else {
    m_strDescription =
        FormatString("(%g): %s,...(%d)", (double)m_fHealth, m_penModel0->GetName().c_str(), (int)ctModels);
  }
  return m_strDescription;
}

BOOL CModelDestruction::IsTargetable() const {
  return TRUE;
}

BOOL CModelDestruction::IsImportant() const {
  return TRUE;
}

// The editor asks by property offset which animations to offer. "Start anim" is played on a
// replacement, so its list comes from "Model 0"; without that model, or if it has no model object,
// there is no list. Other properties are left to the base class.
CAnimData *CModelDestruction::GetAnimData(SLONG slPropertyOffset) {
  if (slPropertyOffset == (SLONG)offsetof(CModelDestruction, m_iStartAnim)) {
    const CModelObject *pmo = m_penModel0 != nullptr ? m_penModel0->GetModelObject() : nullptr;
    return pmo != nullptr ? pmo->GetData() : nullptr;
  }
  return CEntity::GetAnimData(slPropertyOffset);
}

// --- the replacements ---

const CEntityPointer &CModelDestruction::ModelSlot(INDEX iModel) const {
  const CEntityPointer *apen[MaxModels] = {&m_penModel0, &m_penModel1, &m_penModel2, &m_penModel3,
                                           &m_penModel4};
  return *apen[Clamp(iModel, INDEX(0), INDEX(MaxModels - 1))];
}

INDEX CModelDestruction::GetModelsCount() const {
  INDEX ct = 0;
  // A gap hides what follows it: with models 0, 1 and 3 set the count is 2, and "Model 3" is never
  // drawn. The bound is tested first, since ModelSlot would clamp an index of 5 back to the last
  // slot and the loop would not end.
  while (ct < MaxModels && ModelSlot(ct) != nullptr)
    ct++;
  return ct;
}

CEntity *CModelDestruction::GetModel(INDEX iModel) const {
  const INDEX ctModels = GetModelsCount();
  if (ctModels == 0) return nullptr;
  // With two models set, index 7 gives "Model 1". The count is above zero here, so the upper bound
  // is never negative.
  return ModelSlot(Clamp(iModel, INDEX(0), ctModels - 1)).get();
}

CEntity *CModelDestruction::PickNextModel() {
  const INDEX ctModels = GetModelsCount();
  // Also keeps the modulo below from dividing by zero.
  if (ctModels == 0) return nullptr;
  // With three models a draw of 7 gives 7 % 3 = 1, so "Model 1".
  return GetModel(INDEX(IRnd() % ULONG(ctModels)));
}

// Takes the pointer by reference so that it can clear the property itself. An unset slot passes
// without a report. Clearing a slot also takes the later ones out of the count, as GetModelsCount
// stops there.
void CModelDestruction::CheckOneModelTarget(CEntityPointer &penModel) {
  if (penModel == nullptr || IsOfClass(penModel.get(), CLASSNAME_MODEL_HOLDER2)) return;
  // Reported before the pointer is cleared, because the message needs the model's name.
  ReportLevelData(this, "", FormatString("Model '%s' is not ModelHolder2!", penModel->GetName().c_str()),
                  "cleared");
  penModel = nullptr;
}

// --- the debris ---

void CModelDestruction::SpawnDebris(CModelHolder2 *penmh) {
  if (penmh == nullptr) return;
  const FLOATaabbox3D box = penmh->GetBoundingBox();
  // The longest side of the box stands for the size of the entity, while the dust needs the
  // vertical side alone. A box of 2 by 6 by 1 gives 6 for both; one of 8 by 3 by 1 gives 8 and 3.
  const FLOAT fEntitySize = box.Size().MaxNorm();
  const FLOAT fHeight = box.Size()(2);
  const FLOAT3D vNone(0.0f, 0.0f, 0.0f);

  switch (m_eDebrisType) {
  case DDT_STONE:
    // Debris_Begin sets what the following Debris_Spawn calls have in common, so it must come
    // before the loop.
    Debris_Begin(EIBT_ROCK, DebrisNoTrail, BET_NONE, fEntitySize, vNone, vNone, 1.0f, 0.0f, DebrisColor);
    for (INDEX i = 0; i < m_ctDebris; i++) {
      FLOAT3D vRatio;
      // Between 0.1 and 0.9 of the box on each axis, which keeps the pieces off its faces.
      // Separate statements fix the order of the random draws; as arguments of one constructor
      // call their order would be left to the compiler.
      vRatio(3) = 0.1f + 0.8f * FRnd();
      vRatio(2) = 0.1f + 0.8f * FRnd();
      vRatio(1) = 0.1f + 0.8f * FRnd();
      const INDEX iShape = INDEX(IRnd() % ULONG(StoneShapes));
      Debris_Spawn(penmh, this, MODEL_STONE, TEXTURE_STONE, 0, 0, 0, iShape, m_fDebrisSize, vRatio);
    }
    break;
  case DDT_WOOD:
    Debris_Begin(EIBT_WOOD, DebrisNoTrail, BET_NONE, fEntitySize, vNone, vNone, 1.0f, 0.0f, DebrisColor);
    for (INDEX i = 0; i < m_ctDebris; i++) {
      Debris_Spawn(penmh, this, MODEL_WOOD, TEXTURE_WOOD, 0, 0, 0, 0, m_fDebrisSize,
                   FLOAT3D(0.5f, 0.5f, 0.5f));
    }
    break;
  case DDT_PALM:
    // The pieces of a palm carry on 0.3 of the damage push gathered in the holder, so the trunk
    // falls away from the blows. Stone and wood get no such push.
    Debris_Begin(EIBT_WOOD, DebrisNoTrail, BET_NONE, fEntitySize, penmh->m_vDamage * PalmPushShare, vNone,
                 1.0f, 0.0f, DebrisColor);
    for (const PalmPiece &pp : _appPalm) {
      Debris_Spawn(penmh, this, MODEL_WOOD, TEXTURE_WOOD, 0, 0, 0, pp.pp_iAnim, m_fDebrisSize,
                   FLOAT3D(0.5f, pp.pp_fHeight, 0.5f));
    }
    break;
  case DDT_CHILDREN_CUSTOM:
    SpawnCustomDebris(*penmh);
    break;
  default:
    break;
  }
  // Runs after every debris type, custom pieces included.
  SpawnDust(*penmh, fHeight);
}

void CModelDestruction::SpawnCustomDebris(CModelHolder2 &mh) {
  // Walks a copy, since copying and spawning entities below may alter the child list.
  const std::vector<CEntity *> apenChildren = en_apenChildren;
  for (CEntity *penChild : apenChildren) {
    if (IsOfClass(penChild, CLASSNAME_MODEL_HOLDER2)) {
      const CModelObject *pmoTemplate = penChild->GetModelObject();
      const CModelObject *pmoHolder = mh.GetModelObject();
      // Without both model objects there is no stretch to read, so this piece is skipped and the
      // others go on.
      if (pmoTemplate == nullptr || pmoHolder == nullptr) continue;
      // The templates' arrangement around the destruction, reproduced around the holder and scaled with it.
      const FLOAT3D vHolderStretch = pmoHolder->GetStretch();
      // The offset is scaled while it is relative to the destruction, so that it follows the
      // holder's own axes. A template 2 units above the destruction ends up 3 units above a holder
      // stretched by 1.5.
      CPlacement3D pl = penChild->GetPlacement();
      pl.AbsoluteToRelative(GetPlacement());
      for (INDEX i = 1; i <= 3; i++)
        pl.pl_PositionVector(i) *= vHolderStretch(i);
      pl.RelativeToAbsolute(mh.GetPlacement());

      ANGLE3D aLaunch;
      // A pitch of 90 degrees is straight up, and the cone is split evenly around it: the default
      // 45 gives 67.5 to 112.5 degrees. The random heading then turns the tilt to any side.
      aLaunch(2) = 90.0f + (FRnd() - 0.5f) * m_fLaunchCone;
      aLaunch(1) = 360.0f * FRnd();
      aLaunch(3) = 0.0f;
      FLOAT3D vLaunch;
      AnglesToDirectionVector(aLaunch, vLaunch);
      // The direction has unit length, so the launch power becomes the length of the vector.
      vLaunch *= m_fDebrisLaunchPower;

      ANGLE3D aSpin;
      // Pitch and banking reach half their property to either side, heading the full value: with
      // 720 in each, up to 360 degrees against 720.
      aSpin(3) = (FRnd() - 0.5f) * m_fRndRotB;
      aSpin(2) = (FRnd() - 0.5f) * m_fRndRotP;
      aSpin(1) = (FRnd() - 0.5f) * 2.0f * m_fRndRotH;

      // The share of pieces that trail dust: with 0.25 about one in four gets the stretch, the
      // others get 0 for none.
      const FLOAT fDust = FRnd() < m_fDebrisDustRandom ? m_fDebrisDustStretch : 0.0f;
      const FLOAT3D vTemplateStretch = pmoTemplate->GetStretch();
      const FLOAT3D vStretch(vHolderStretch(1) * vTemplateStretch(1), vHolderStretch(2) * vTemplateStretch(2),
                             vHolderStretch(3) * vTemplateStretch(3));
      Debris_Spawn_Template(m_eibtBodyType, m_dptParticles, m_betStain, &mh, this, penChild, vStretch, 1.0f,
                            pl, vLaunch, aSpin, m_bDebrisImmaterialASAP, fDust, mh.m_colBurning);
    } else if (IsOfClass(penChild, CLASSNAME_SOUND_HOLDER)) {
      // A breaking sound that plays where each holder breaks.
      CEntity *penSound = GetWorld()->CopyEntityInWorld(penChild, mh.GetPlacement());
      if (penSound == nullptr) continue;
      // The copy is detached and then started, so it plays on its own at the holder's place while
      // the original child stays as the source for the next holder.
      penSound->SetParent(nullptr);
      penSound->SendEvent(EStart());
    }
  }
}

void CModelDestruction::SpawnDust(CModelHolder2 &mh, FLOAT fHeight) {
  // Also keeps the step below from being divided by zero.
  if (m_ctDustsOnBreak <= 0) return;
  const FLOAT fLowest = fHeight * m_fDustMinHeightRatio;
  // The range is cut into as many steps as there are dusts, and each dust sits at the lower end of
  // its step. With height 10, ratios 0.1 and 0.6 and five dusts they appear at 1, 2, 3, 4 and 5; a
  // single one appears at 1.
  const FLOAT fStep = (fHeight * m_fDustMaxHeightRatio - fLowest) / FLOAT(m_ctDustsOnBreak);
  for (INDEX i = 0; i < m_ctDustsOnBreak; i++) {
    CPlacement3D pl = mh.GetPlacement();
    // Measured from the holder's origin along the world's vertical axis, whatever way the holder
    // is tilted.
    pl.pl_PositionVector(2) += fLowest + FLOAT(i) * fStep;
    CEntity *penDust = CreateEntity(pl, CLASS_BASIC_EFFECT);
    if (penDust == nullptr) continue;
    ESpawnEffect eDust;
    eDust.betType = BET_DUST_FALL;
    eDust.vNormal = FLOAT3D(0.0f, 1.0f, 0.0f);
    eDust.vStretch = FLOAT3D(m_fDustStretch, m_fDustStretch, m_fDustStretch);
    eDust.colMultiplier = 0xFFFFFFFFUL;
    penDust->Initialize(eDust);
  }
}

BOOL CModelDestruction::Main(const CEntityEvent &) {
  // The loop goes over addresses so that a clearing reaches the properties and not copies of them.
  for (CEntityPointer *ppen : {&m_penModel0, &m_penModel1, &m_penModel2, &m_penModel3, &m_penModel4})
    CheckOneModelTarget(*ppen);
  InitAsEditorMarker(this, MODEL_MODELDESTRUCTION, TEXTURE_MODELDESTRUCTION);
  Return(StateMain, EVoid());
  return TRUE;
}
