/*
 * Flies an invisible projectile, seen only by its particle trail, that on touch puts a live copy
 * of a template enemy where it hit. Main takes the owner and template from the launch event, sets
 * up physics and model, and hands control to a chain of states: one waits for a touch, the next
 * spawns the enemy and the blast and starts a timer, and the last destroys the entity. The
 * template itself is never moved or changed; it is only copied.
 */
#include "projectiles/SpawnerProjectile.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "enemy_ai/EnemyBase.h"
#include "particles/Particles.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

VX_PROPERTIES(CSpawnerProjectile){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1FB01, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1FB02, m_penTemplate, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB04, m_fTemplateHeight, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB05, m_fRandomPhase, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1FB06, m_bSpawned, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB07, m_tmSpareTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB08, m_tmSpawnTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB09, m_tmStartTime, "", 0, 0),
};
VX_COMPONENTS(CSpawnerProjectile){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_INVISIBLE,
                 "EFNMModelsZT\\Enemies\\Summoner\\SpawnerProjectile\\Invisible.mdl"),
};
VX_STATE_TABLE(CSpawnerProjectile);
VX_CLASS_RECORD(CSpawnerProjectile, VX_PROPERTY_COUNT(CSpawnerProjectile),
                VX_COMPONENT_COUNT(CSpawnerProjectile), CMovableModelEntity_DLLClass,
                CLASSNAME_SPAWNER_PROJECTILE, "", 507, &VxNoHook, &VxNoHook, &PrecacheSpawnerProjectile,
                &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(ESpawnerProjectile, EVENTCODE_ESpawnerProjectile)

namespace {

constexpr TIME TrailFadeTime = 4.0f;
// Copies first appear with X and Y each between -32000 and -31800; a draw of 0.5 gives -31900. The
// spread makes it unlikely that two copies share a spot.
constexpr FLOAT HiddenCorner = -32000.0f;
constexpr FLOAT HiddenSpread = 200.0f;
constexpr INDEX BlueGradient = 1;

} // namespace

void PrecacheSpawnerProjectile(CDLLEntityClass *pdec, INDEX) {
  pdec->PrecacheClass(CSpawnerProjectile::CLASS_BASIC_EFFECT, BET_CANNON);
  pdec->PrecacheModel(CSpawnerProjectile::MODEL_INVISIBLE);
}

CSpawnerProjectile::CSpawnerProjectile() = default;
CSpawnerProjectile::~CSpawnerProjectile() = default;

void CSpawnerProjectile::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_penTemplate = nullptr;
  m_fTemplateHeight = 0.0f;
  m_fRandomPhase = 0.0f;
  m_bSpawned = FALSE;
  m_tmSpareTime = 0.25f;
  m_tmSpawnTime = 0.0f;
  m_tmStartTime = 0.0f;
  CMovableModelEntity::SetDefaultProperties();
}

void CSpawnerProjectile::RenderParticles() {
  Particles_AfterBurner(this, m_tmStartTime, 1.0f, BlueGradient);
}

// Returns the new enemy, or null if there is no usable template, the copy fails or the copy
// destroys itself while starting. The copy is restarted at the hidden corner and moved to the
// projectile only once it has survived that.
CEntity *CSpawnerProjectile::SpawnEnemy() {
  CEntity *penTemplate = m_penTemplate.get();
  // The template may be gone, or never have been an enemy: then the flight ends with the blast alone.
  if (penTemplate == nullptr || penTemplate->IsDestroyed() ||
      !CEntity::IsDerivedFromClass(penTemplate, CLASSNAME_ENEMY_BASE)) {
    return nullptr;
  }
  // Two statements fix the order of the random draws; as arguments of one call, their order would
  // be up to the compiler.
  const FLOAT fY = HiddenCorner + HiddenSpread * FRnd();
  const FLOAT fX = HiddenCorner + HiddenSpread * FRnd();
  const CPlacement3D plHidden(FLOAT3D(fX, fY, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
  CEntityPointer penCopy = GetWorld()->CopyEntityInWorld(penTemplate, plHidden, TRUE);
  if (penCopy == nullptr) return nullptr;
  // The copy arrives with the template's state, so it is ended first and initialized afresh below.
  // The template mark must be cleared in between, so that start-up already sees an ordinary enemy.
  penCopy->End();
  CEnemyBase *penEnemy = static_cast<CEnemyBase *>(penCopy.get());
  penEnemy->m_bTemplate = FALSE;
  penCopy->Initialize(EVoid());
  if (penCopy->IsDestroyed()) return nullptr;
  penCopy->Teleport(GetPlacement(), FALSE);
  // Tactics start after the teleport, so they begin from the place of impact and not from the
  // hidden corner.
  if (CEntity::IsOfClass(penEnemy->m_penTacticsHolder, CLASSNAME_TACTICS_HOLDER)) penEnemy->StartTacticsNow();
  return penCopy;
}

void CSpawnerProjectile::SpawnEffects() {
  for (BasicEffectType bet : {BET_BOMB, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE}) {
    ESpawnEffect eSpawnEffect;
    eSpawnEffect.betType = bet;
    eSpawnEffect.vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
    eSpawnEffect.colMultiplier = 0xFFFFFFFFUL;
    // An effect that cannot be created is skipped, and the others still appear.
    if (CEntity *penEffect = CreateEntity(GetPlacement(), CLASS_BASIC_EFFECT))
      penEffect->Initialize(eSpawnEffect);
  }
}

// An event of another type leaves owner and template as they were; the projectile still flies.
BOOL CSpawnerProjectile::Main(const CEntityEvent &ee) {
  // By type, not by code: the twister's init event carries the same one.
  if (const ESpawnerProjectile *peInit = dynamic_cast<const ESpawnerProjectile *>(&ee)) {
    m_penOwner = peInit->penOwner;
    m_penTemplate = peInit->penTemplate;
  }
  m_fRandomPhase = 5.0f * FRnd();
  if (m_penTemplate != nullptr) {
    // A fifth of the template's eye height: eyes at 2.0 give 0.4. Without entity info the height
    // stays 0.
    if (const EntityInfo *pei = static_cast<const EntityInfo *>(m_penTemplate->GetEntityInfo()))
      m_fTemplateHeight = 0.2f * pei->vEyeSpot[1];
  }
  m_tmStartTime = _pTimer->CurrentTick();
  InitAsModel();
  SetPhysicsFlags(EPF_SPAWNER_FLIGHT);
  SetCollisionFlags(ECF_SPAWNER_FLIGHT);
  SetFlags(GetFlags() | ENF_SEETHROUGH);
  SetModel(MODEL_INVISIBLE);
  Particles_AfterBurner_Prepare(this);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Nothing but a touch ends the flight; damage and every other event are swallowed.
BOOL CSpawnerProjectile::H0x01fb0001_Main_01(const CEntityEvent &ee) {
  // What was touched is not examined here; the collision flags set in Main decide which touches
  // arise.
  if (ee.ee_slEvent == EVENTCODE_ETouch) Jump(StateMain_01, StateMain_02, FALSE, EInternal());
  return TRUE;
}

BOOL CSpawnerProjectile::H0x01fb0002_Main_02(const CEntityEvent &) {
  m_bSpawned = TRUE;
  m_tmSpawnTime = _pTimer->CurrentTick();
  // The result is not needed: the blast and the fade follow whether or not an enemy appeared.
  SpawnEnemy();
  SpawnEffects();
  SwitchToEditorModel();
  // The entity outlives the impact by four seconds, as RenderParticles can draw the trail only
  // while it exists.
  SetTimerAfter(TrailFadeTime);
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CSpawnerProjectile::H0x01fb0004_Main_04(const CEntityEvent &) {
  Destroy();
  return TRUE;
}
