/*
 * Runs the designer's chosen effect when the marker is triggered or, for one type, when it is
 * activated or deactivated. Main only dresses the marker and ends; from then on HandleEvent
 * receives the events and hands triggers to OnTrigger, which branches on the effect type. An
 * effect either acts directly on entities and the world settings controller, or goes through
 * SpawnEffector, which gives an effector its models and life time. Blends and triggered fades take
 * two triggers, one to spawn a waiting effector and one to start it, so m_penLastEffector must
 * survive between them.
 */
#include "world_fx/EffectMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/LevelReports.h"
#include "common/SessionProperties.h"
#include "world_fx/Effector.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/CTString.h>
#include <Engine/Graphics/Color.h>
#include <Engine/World/Timer.h>

#include <cstddef>

VX_ENUM_VALUES(EffectMarkerType){
    {EMT_NONE, "None"},
    {EMT_PLAYER_APPEAR, "Player appear"},
    {EMT_APPEAR_BIG_BLUE_FLARE, "Appear big blue flare"},
    {EMT_BLEND_MODELS, "Blend two models"},
    {EMT_DISAPPEAR_MODEL, "Disappear model"},
    {EMT_APPEAR_MODEL, "Appear model"},
    {EMT_HIDE_ENTITY, "Hide entity"},
    {EMT_SHOW_ENTITY, "Show entity"},
    {EMT_SHAKE_IT_BABY, "Shake it baby"},
    {EMT_APPEAR_OR_DISAPPEAR_MODEL, "Appear or Disappear model"},
    {EMT_TELEPORT, "Teleport"},
    {EMT_SET_PARENT, "Set parent"},
    {EMT_CLEAR_PARENT, "Clear parent"},
    {EMT_BASIC_EFFECT, "Basic effect"},
    {EMT_GLARE, "Glare"},
};
VX_DEFINE_ENUM(EffectMarkerType);

VX_PROPERTIES(CEffectMarker){
    VX_PROPERTY(EPT_ENUM, &EffectMarkerType_enum, 0x26301, m_emtType, "Effect type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26302, m_penModel, "FX Entity 1", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26303, m_tmEffectLife, "FX Life time", 'L', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26304, m_penModel2, "FX Entity 2", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26305, m_penLastEffector, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26306, m_fShakeFalloff, "Shake fall off", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26307, m_fShakeFade, "Shake fade", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26308, m_fShakeIntensityY, "Shake intensity Y", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26309, m_fShakeFrequencyY, "Shake frequency Y", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2630A, m_fShakeIntensityB, "Shake intensity B", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2630B, m_fShakeFrequencyB, "Shake frequency B", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2630C, m_fShakeIntensityZ, "Shake intensity Z", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2630D, m_fShakeFrequencyZ, "Shake frequency Z", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BasicEffectType_enum, 0x26314, m_betType, "Basic effect type", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26315, m_fStretch, "Stretch", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x26316, m_colColor, "FX color", 'C', VISIBLE_COLOR),
};
VX_COMPONENTS(CEffectMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_EFFECTOR, "EFNMClasses\\Effector.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
};
VX_STATE_TABLE(CEffectMarker);
VX_CLASS_RECORD_PLAIN(CEffectMarker, VX_PROPERTY_COUNT(CEffectMarker), VX_COMPONENT_COUNT(CEffectMarker),
                      CMarker_DLLClass, CLASSNAME_EFFECT_MARKER, "Thumbnails\\EffectMarker.tbn", 611);

namespace {

// The glare's first fifth fades in and its last seven tenths fade out.
constexpr FLOAT GlareFadeIn = 0.2f;
constexpr FLOAT GlareFadeOut = 0.7f;
constexpr FLOAT BigBlueFlareSize = 1.0f;
constexpr COLOR BasicEffectColor = 0xFFFFFFFFUL;

// A model holder the fades and the portal can work on: of that very class.
bool IsModelHolder(const CEntity *pen) {
  // The null test comes first, so callers can pass an unset pointer and need no check of their
  // own.
  return pen != nullptr && CEntity::IsOfClass(pen, CLASSNAME_MODEL_HOLDER2);
}
// Dereferences its argument at once, so callers test the pointer first, here through
// IsModelHolder.
bool HasModel(const CEntity *pen) {
  return pen->GetModelObject() != nullptr;
}

// Whether the entity is the other or one of its ancestors.
bool IsAmongAncestors(const CEntity *pen, const CEntity *penOf) {
  // The walk begins at penOf itself, so an entity counts as among its own ancestors;
  // SetParentOfModel relies on this to refuse a holder as its own parent.
  for (const CEntity *penUp = penOf; penUp != nullptr; penUp = penUp->GetParent()) {
    if (penUp == pen) return true;
  }
  return false;
}

} // namespace

CEffectMarker::CEffectMarker() = default;
CEffectMarker::~CEffectMarker() = default;

void CEffectMarker::SetDefaultProperties() {
  m_emtType = EMT_NONE;
  m_penModel = nullptr;
  m_tmEffectLife = 10.0f;
  m_penModel2 = nullptr;
  m_penLastEffector = nullptr;
  m_fShakeFalloff = 250.0f;
  m_fShakeFade = 3.0f;
  m_fShakeIntensityY = 0.1f;
  m_fShakeFrequencyY = 5.0f;
  m_fShakeIntensityB = 2.5f;
  m_fShakeFrequencyB = 7.2f;
  m_fShakeIntensityZ = 0.0f;
  m_fShakeFrequencyZ = 5.0f;
  m_betType = BET_ROCKET;
  m_fStretch = 1.0f;
  m_colColor = 0xFFFFFF00UL;
  CMarker::SetDefaultProperties();
}

void CEffectMarker::Precache() {
  // The basic effect type goes along as the user value, so precaching can depend on which effect
  // this marker will spawn. Other marker types precache nothing here.
  if (m_emtType == EMT_BASIC_EFFECT) GetClass()->PrecacheClass(CLASS_BASIC_EFFECT, m_betType);
}

BOOL CEffectMarker::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  if (penTarget == nullptr) return FALSE;
  // Properties are told apart by their byte offset in the class. Any other pointer, such as the
  // target to hide or show, takes any entity that is not null.
  if (slPropertyOffset == (SLONG)offsetof(CEffectMarker, m_penModel) ||
      slPropertyOffset == (SLONG)offsetof(CEffectMarker, m_penModel2)) {
    return IsModelHolder(penTarget);
  }
  return TRUE;
}

BOOL CEffectMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // A marker that starts over has no effector to resume, so its next fade trigger spawns a new
  // one.
  m_penLastEffector = nullptr;
  Return(StateMain, EVoid());
  return TRUE;
}

BOOL CEffectMarker::HandleEvent(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETrigger:
    OnTrigger();
    break;
  case EVENTCODE_EActivate:
  case EVENTCODE_EDeactivate:
    // These events use the "now" effector types, which start their fade during setup and need no
    // second trigger. OnTrigger has no case for this marker type, so a trigger leaves it alone.
    if (m_emtType == EMT_APPEAR_OR_DISAPPEAR_MODEL && IsModelHolder(m_penModel) &&
        HasModel(m_penModel.get())) {
      const EffectorEffectType eType =
          ee.ee_slEvent == EVENTCODE_EActivate ? EFT_APPEAR_MODEL_NOW : EFT_DISAPPEAR_MODEL_NOW;
      m_penLastEffector = SpawnEffector(m_penModel->GetPlacement(), eType, m_penModel.get());
    }
    break;
  default:
    break;
  }
  // FALSE is returned even after an effect was performed, so the event stays available to whatever
  // handles it next.
  return FALSE;
}

void CEffectMarker::OnTrigger() {
  switch (m_emtType) {
  case EMT_PLAYER_APPEAR:
    if (IsModelHolder(m_penModel) && HasModel(m_penModel.get())) {
      // This effector is not remembered: each trigger adds another portal with its own life time,
      // where a fade would be restarted.
      SpawnEffector(m_penModel->GetPlacement(), EFT_PORTAL_LIGHTNING, m_penModel.get());
    }
    break;
  case EMT_APPEAR_BIG_BLUE_FLARE:
    // The flare stands at the marker itself and needs no holder. The effector multiplies its light
    // ranges by the size, so 1 gives a hot spot of 500 and a fall-off of 1000.
    SpawnEffector(GetPlacement(), EFT_SIZING_BIG_BLUE_FLARE, nullptr, nullptr, BigBlueFlareSize);
    break;
  case EMT_BLEND_MODELS:
    // Only the class is tested here; whether both holders have a model is tested in
    // StartOrTriggerFade, and only when a new effector is needed.
    if (IsModelHolder(m_penModel) && IsModelHolder(m_penModel2)) {
      StartOrTriggerFade(EFT_MORPH_MODELS, m_penModel.get(), m_penModel2.get());
    }
    break;
  case EMT_DISAPPEAR_MODEL:
  case EMT_APPEAR_MODEL:
    if (IsModelHolder(m_penModel)) {
      StartOrTriggerFade(m_emtType == EMT_DISAPPEAR_MODEL ? EFT_DISAPPEAR_MODEL : EFT_APPEAR_MODEL,
                         m_penModel.get(), nullptr);
    }
    break;
  case EMT_HIDE_ENTITY:
    if (m_penTarget != nullptr) m_penTarget->SetFlags(m_penTarget->GetFlags() | ENF_HIDDEN);
    break;
  case EMT_SHOW_ENTITY:
    if (m_penTarget != nullptr) m_penTarget->SetFlags(m_penTarget->GetFlags() & ~ENF_HIDDEN);
    break;
  case EMT_SHAKE_IT_BABY:
    // The shake lives in the controller, not in this marker, so a new trigger overwrites the
    // values of a shake still running. Without a controller nothing happens.
    if (CWorldSettingsController *pwsc = GetWSC(this)) {
      pwsc->m_tmShakeStarted = _pTimer->CurrentTick();
      pwsc->m_vShakePos = GetPlacement().pl_PositionVector;
      pwsc->m_fShakeFalloff = m_fShakeFalloff;
      pwsc->m_fShakeFade = m_fShakeFade;
      pwsc->m_fShakeIntensityY = m_fShakeIntensityY;
      pwsc->m_fShakeFrequencyY = m_fShakeFrequencyY;
      pwsc->m_fShakeIntensityB = m_fShakeIntensityB;
      pwsc->m_fShakeFrequencyB = m_fShakeFrequencyB;
      pwsc->m_fShakeIntensityZ = m_fShakeIntensityZ;
      pwsc->m_fShakeFrequencyZ = m_fShakeFrequencyZ;
      // Written on each trigger, so a fade-in setting left in the controller by an earlier shake
      // cannot carry over into this one.
      pwsc->m_bShakeFadeIn = FALSE;
    }
    break;
  case EMT_TELEPORT:
    if (m_penModel != nullptr && m_penModel2 != nullptr)
      m_penModel->Teleport(m_penModel2->GetPlacement(), FALSE);
    break;
  case EMT_SET_PARENT:
    SetParentOfModel();
    break;
  case EMT_CLEAR_PARENT:
    if (m_penModel != nullptr) m_penModel->SetParent(nullptr);
    break;
  case EMT_BASIC_EFFECT:
    if (CEntity *penEffect = CreateEntity(GetPlacement(), CLASS_BASIC_EFFECT)) {
      ESpawnEffect eSpawn;
      eSpawn.betType = m_betType;
      eSpawn.vStretch = FLOAT3D(m_fStretch, m_fStretch, m_fStretch);
      // The colour is always this constant; "FX color" is used by the glare alone.
      eSpawn.colMultiplier = BasicEffectColor;
      penEffect->Initialize(eSpawn);
    }
    break;
  case EMT_GLARE:
    if (CWorldSettingsController *pwsc = GetWSC(this)) {
      pwsc->m_colGlaring = m_colColor;
      pwsc->m_tmGlaringStarted = _pTimer->CurrentTick();
      // The end is absolute, while the fade ratios are shares of the whole span. With a life time
      // of 10 and a start at 100, the glare ends at 110: it fades in until 102, holds until 103
      // and fades out over the last 7 seconds.
      pwsc->m_tmGlaringEnded = pwsc->m_tmGlaringStarted + m_tmEffectLife;
      pwsc->m_fGlaringFadeInRatio = GlareFadeIn;
      pwsc->m_fGlaringFadeOutRatio = GlareFadeOut;
    }
    break;
  default:
    break;
  }
}

CEntity *CEffectMarker::SpawnEffector(const CPlacement3D &pl, EffectorEffectType eType, CEntity *penModel,
                                      CEntity *penModel2, FLOAT fSize) {
  CEntity *penEffector = CreateEntity(pl, CLASS_EFFECTOR);
  if (penEffector == nullptr) return nullptr;
  // The event must be filled before Initialize, because the effector's Main copies these fields
  // from it. Direction, destination and count are not set here and keep the event's own defaults.
  ESpawnEffector eSpawn;
  eSpawn.eType = eType;
  eSpawn.tmLifeTime = m_tmEffectLife;
  // Of the effector types spawned by this marker, only the big blue flare reads the size, so the
  // others can leave it at 0.
  eSpawn.fSize = fSize;
  eSpawn.penModel = penModel;
  eSpawn.penModel2 = penModel2;
  penEffector->Initialize(eSpawn);
  return penEffector;
}

// The remembered effector ends itself once its fade is over; the marker then forgets it, and the next
// trigger plays the effect again with a new one, rather than going on sending to an effector that is gone.
void CEffectMarker::StartOrTriggerFade(EffectorEffectType eType, CEntity *penModel, CEntity *penModel2) {
  // The pointer can still be set after the effector has destroyed itself, so testing for null
  // alone is not enough.
  if (m_penLastEffector != nullptr && m_penLastEffector->IsDestroyed()) m_penLastEffector = nullptr;
  if (m_penLastEffector != nullptr) {
    // The effector keeps the models and type it was spawned with; this call's arguments are not
    // used. With a life time of 10, a trigger at 20 starts a waiting fade due to end at 30, and
    // another at 25 restarts it to end at 35.
    m_penLastEffector->SendEvent(ETrigger());
    return;
  }
  // penModel2 is null for the one-model fades and is then skipped. If a model is lacking, nothing
  // is remembered, so the next trigger tries again.
  if (!HasModel(penModel) || (penModel2 != nullptr && !HasModel(penModel2))) return;
  // The new effector waits after its setup, holding the models at the fade's starting look: a
  // disappearing one whole, an appearing one fully transparent.
  m_penLastEffector = SpawnEffector(penModel->GetPlacement(), eType, penModel, penModel2);
}

// "FX Entity 2" becomes the parent of "FX Entity 1", unless 1 is 2 or among 2's parents: that cycle would
// never end a placement update.
void CEffectMarker::SetParentOfModel() {
  if (m_penModel == nullptr || m_penModel2 == nullptr) return;
  // If entity 2 already hangs under entity 1, the walk up from 2 reaches 1 and the request is
  // refused, leaving both parents as they were.
  if (IsAmongAncestors(m_penModel.get(), m_penModel2.get())) {
    ReportLevelData(this, "FX Entity 2",
                    FormatString("Entity '%s' is '%s' itself or hangs under it: it cannot be its parent!",
                                 m_penModel2->GetName().c_str(), m_penModel->GetName().c_str()),
                    "ignored");
    return;
  }
  m_penModel->SetParent(m_penModel2.get());
}
