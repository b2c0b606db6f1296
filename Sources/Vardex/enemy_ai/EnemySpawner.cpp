/*
 * Places enemies in a ring around itself, by copying a template or by moving one existing enemy.
 * Main repairs the designer's settings, waits a tick, applies the session's rules and then calls
 * the procedure for the spawner's type. Those procedures differ in what starts a group and what
 * follows it, but all except the teleporter make their enemies through SpawnGroup, which counts
 * down a shared total. When the total is spent, an EEnd event is handed down from caller to caller
 * until Main destroys the spawner. Enemy deaths arrive as triggers and are counted in HandleEvent,
 * before the current state sees them.
 */
#include "enemy_ai/EnemySpawner.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/LevelReports.h"
#include "common/SessionProperties.h"
#include "enemy_ai/EnemyBase.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

VX_PROPERTIES(CEnemySpawner){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13001, m_penTarget, "Template Target", 'T', 0x0000FF20),
    VX_PROPERTY(EPT_STRING, nullptr, 0x13002, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x13003, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x13006, m_fInnerCircle, "Circle inner", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x13007, m_fOuterCircle, "Circle outer", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13009, m_tmDelay, "Delay initial", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13010, m_tmSingleWait, "Delay single", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13005, m_tmGroupWait, "Delay group", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x13011, m_ctGroupSize, "Count group", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x13008, m_ctTotal, "Count total", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1300D, m_penPatrol, "Patrol target", 'P', 0x7FFF7FFF),
    VX_PROPERTY(EPT_ENUM, &EnemySpawnerType_enum, 0x1300F, m_estType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13012, m_bTelefrag, "Telefrag", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13013, m_bSpawnEffect, "SpawnEffect", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13014, m_bDoubleInGravixMode, "Double in gravix mode", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13015, m_penGravixTemplate, "Template for Gravix", 0, 0xFF000020),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13016, m_bFirstSpawn, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x13032, m_soSpawn, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x13033, m_iInGroup, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x13034, m_iEnemiesTriggered, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1303C, m_penTacticsHolder, "Tactics Holder", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1303D, m_bTacticsAutostart, "Tactics autostart", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CEnemySpawner){
    VX_COMPONENT(ECT_MODEL, MODEL_SPAWNER, "EFNMModels\\Editor\\EnemySpawner.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPAWNER, "EFNMModels\\Editor\\EnemySpawner.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
};
VX_STATE_TABLE(CEnemySpawner);
VX_CLASS_RECORD_PLAIN(CEnemySpawner, VX_PROPERTY_COUNT(CEnemySpawner), VX_COMPONENT_COUNT(CEnemySpawner),
                      CRationalEntity_DLLClass, CLASSNAME_ENEMY_SPAWNER, "Thumbnails\\EnemySpawner.tbn", 304);

// These names also appear in the text GetDescription builds. The obsolete entry still has a value
// because levels may hold it; Main turns it into MaintainGroup.
VX_ENUM_VALUES(EnemySpawnerType){
    {EST_SIMPLE, "Simple"},
    {EST_RESPAWNER, "Respawner"},
    {EST_DESTROYABLE, "Destroyable"},
    {EST_TRIGGERED, "Triggered"},
    {EST_TELEPORTER, "Teleporter"},
    {EST_OBSOLETE, "OBSOLETE - Don't use!"},
    {EST_MAINTAINGROUP, "MaintainGroup"},
    {EST_RESPAWNERBYGROUP, "RespawnerByGroup"},
};
VX_DEFINE_ENUM(EnemySpawnerType);

namespace {

// Stands in for a single or group wait of zero or less, since those two go to the timer without a
// further check.
constexpr TIME ShortestDelay = 0.05f;
// The pause after each respawner group, before the spawner looks for its next cause to spawn.
constexpr TIME RespawnRest = 0.1f;
// The copy is made out of everyone's way, then teleported in.
constexpr FLOAT HiddenCorner = -32000.0f;
// Each copy gets random x and y coordinates between -32000 and -31800, which makes it unlikely
// that two copies share a spot.
constexpr FLOAT HiddenSpread = 200.0f;
constexpr FLOAT SpawnHeight = 0.05f;
constexpr INDEX HardestSkill = 3;
constexpr SLONG SpawnerMemory = 332;

CEnemyBase *AsEnemy(CEntity *pen) {
  return VX_AS(CEnemyBase, pen);
}

// The largest distance from the body's axis to the edge of its collision boxes on the floor.
FLOAT FloorRadius(const CEntity &en) {
  // Only components 1 and 3 are read, as 2 is the height. A box from -0.5 to 0.8 in x and from
  // -1.2 to 0.4 in z gives 1.2. It is the largest extent along one axis, not the distance to a
  // corner. A body without boxes gives 0.
  FLOAT fRadius = 0.0f;
  for (INDEX iBox = 0; iBox < en.GetCollisionBoxesCount(); iBox++) {
    const FLOATaabbox3D box = en.GetCollisionBoxRelative(iBox);
    for (FLOAT f : {box.Min()(1), box.Max()(1), box.Min()(3), box.Max()(3)})
      fRadius = std::max(fRadius, std::fabs(f));
  }
  return fRadius;
}

const char *TypeName(EnemySpawnerType est) {
  const char *strName = EnemySpawnerType_enum.NameForValue(est);
  // An unlisted value yields an empty string, so GetDescription never appends a null pointer.
  return strName != nullptr ? strName : "";
}

} // namespace

CEnemySpawner::CEnemySpawner() = default;
CEnemySpawner::~CEnemySpawner() = default;

void CEnemySpawner::Precache() {
  GetClass()->PrecacheClass(CLASS_BASIC_EFFECT, BET_TELEPORT);
}

void CEnemySpawner::SetDefaultProperties() {
  m_penTarget = nullptr;
  m_strDescription = "";
  m_strName = "Enemy spawner";
  m_fInnerCircle = 0.0f;
  m_fOuterCircle = 0.0f;
  m_tmDelay = 0.0f;
  m_tmSingleWait = 0.1f;
  m_tmGroupWait = 0.1f;
  m_ctGroupSize = 1;
  m_ctTotal = 1;
  m_penPatrol = nullptr;
  m_estType = EST_SIMPLE;
  m_bTelefrag = FALSE;
  m_bSpawnEffect = TRUE;
  m_bDoubleInGravixMode = FALSE;
  m_penGravixTemplate = nullptr;
  // Stays set until the first group is done; it decides whether the initial delay or the group
  // delay applies and how deaths are counted.
  m_bFirstSpawn = TRUE;
  m_iInGroup = 0;
  m_iEnemiesTriggered = 0;
  m_penTacticsHolder = nullptr;
  m_bTacticsAutostart = TRUE;
  VX_OWN_SOUND_OBJECTS(CEnemySpawner);
  CRationalEntity::SetDefaultProperties();
}

SLONG CEnemySpawner::GetUsedMemory() {
  return CRationalEntity::GetUsedMemory() + (SLONG)m_strDescription.Length() + (SLONG)m_strName.Length() +
         SpawnerMemory;
}

// Deaths of the enemies it spawned come as triggers caused by them.
BOOL CEnemySpawner::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger &&
      CEntity::IsDerivedFromClass(static_cast<const ETrigger &>(ee).penCauser.get(), CLASSNAME_ENEMY_BASE) &&
      (m_estType == EST_MAINTAINGROUP || m_estType == EST_RESPAWNERBYGROUP)) {
    // Counted before the event is passed on, so a state woken by this same trigger already finds
    // the new number. The test goes by the causer's class; other spawner types leave the count at
    // zero.
    m_iEnemiesTriggered++;
  }
  return CRationalEntity::HandleEvent(ee);
}

const CTString &CEnemySpawner::GetName() const {
  return m_strName;
}

const CTString &CEnemySpawner::GetDescription() const {
  CTString &strDescription = const_cast<CEnemySpawner *>(this)->m_strDescription;
  strDescription = TypeName(m_estType);
  if (m_penTarget == nullptr) {
    strDescription += "-><none>";
  } else if (m_penGravixTemplate == nullptr) {
    strDescription += "->" + m_penTarget->GetName();
  } else {
    strDescription += "->" + m_penTarget->GetName() + ", " + m_penGravixTemplate->GetName();
  }
  return strDescription;
}

CEntity *CEnemySpawner::GetTarget() const {
  return m_penTarget.get();
}

BOOL CEnemySpawner::IsTargetable() const {
  return TRUE;
}

BOOL CEnemySpawner::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  if (slPropertyOffset == (SLONG)offsetof(CEnemySpawner, m_penTarget) ||
      slPropertyOffset == (SLONG)offsetof(CEnemySpawner, m_penGravixTemplate)) {
    // The answer depends on the current type, so changing the type can turn a valid target into an
    // invalid one. UsableTemplate therefore asks again at the moment of spawning.
    const CEnemyBase *penEnemy = AsEnemy(penTarget);
    if (penEnemy == nullptr) return FALSE;
    // A teleporter moves a living enemy; every other type copies a template.
    return m_estType == EST_TELEPORTER ? !penEnemy->m_bTemplate : penEnemy->m_bTemplate;
  }
  if (slPropertyOffset == (SLONG)offsetof(CEnemySpawner, m_penPatrol)) {
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_ENEMY_MARKER);
  }
  if (slPropertyOffset == (SLONG)offsetof(CEnemySpawner, m_penTacticsHolder)) {
    return CEntity::IsOfClass(penTarget, CLASSNAME_TACTICS_HOLDER);
  }
  return CRationalEntity::IsTargetValid(slPropertyOffset, penTarget);
}

BOOL CEnemySpawner::FillEntityStatistics(CEntityStat *pes) {
  if (m_penTarget == nullptr) return FALSE;
  m_penTarget->FillEntityStatistics(pes);
  // The target fills in the record for a single enemy; the count is then replaced by the number
  // this spawner is set to produce.
  pes->es_ctCount = m_ctTotal;
  pes->es_strName += " (spawned)";
  if (m_penGravixTemplate != nullptr) pes->es_strName += " (has gravix)";
  return TRUE;
}

CEntity *CEnemySpawner::UsableTemplate() const {
  CEntity *pen = m_penTarget.get();
  // A template destroyed since the level started is as good as none.
  if (pen == nullptr || pen->IsDestroyed()) return nullptr;
  return IsTargetValid((SLONG)offsetof(CEnemySpawner, m_penTarget), pen) ? pen : nullptr;
}

CPlacement3D CEnemySpawner::SpawnPlacement(FLOAT fFloorRadius) {
  // Both radii are adjusted by the body's size so that the body, not just its centre, stays inside
  // the ring. With circles of 4 and 10 and a body radius of 1 the centre lies between 5 and 9; a
  // random 0.5 gives 7. When the ring is too narrow the inner radius is cut to the outer one, and
  // circles of 0 put the enemy on the spawner itself.
  const FLOAT fOuter = std::max(m_fOuterCircle - fFloorRadius, 0.0f);
  const FLOAT fInner = std::min(fFloorRadius + m_fInnerCircle, fOuter);
  const FLOAT fDistance = fInner + FRnd() * (fOuter - fInner);
  const FLOAT fAngle = RadAngle(FRnd() * 360.0f);
  // Position and angles are relative to the spawner, so the enemy also takes over the direction
  // the spawner faces.
  CPlacement3D pl(FLOAT3D(std::cos(fAngle) * fDistance, SpawnHeight, std::sin(fAngle) * fDistance),
                  ANGLE3D(0.0f, 0.0f, 0.0f));
  pl.RelativeToAbsolute(GetPlacement());
  return pl;
}

void CEnemySpawner::SpawnEntity(BOOL bCopy) {
  // The result is known to be a CEnemyBase, which is what makes the static casts below valid.
  // Without a usable template nothing is spawned.
  CEntity *penTemplate = UsableTemplate();
  if (penTemplate == nullptr) return;

  CEntityPointer penEnemy;
  if (bCopy) {
    const FLOAT fX = HiddenCorner + HiddenSpread * FRnd();
    const FLOAT fY = HiddenCorner + HiddenSpread * FRnd();
    const CPlacement3D plHidden(FLOAT3D(fX, fY, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
    penEnemy = GetWorld()->CopyEntityInWorld(penTemplate, plHidden, TRUE);
    if (penEnemy == nullptr) return;
    // The copy is ended and later initialised anew, so that the fields set in between are in place
    // when it starts. Setting them after Initialize would be too late for its start-up.
    penEnemy->End();
    CEnemyBase *penCopy = static_cast<CEnemyBase *>(penEnemy.get());
    penCopy->m_bTemplate = FALSE;
    // These types need to hear of deaths or replace their enemies, so the copy is told who made
    // it. Copies from other types get no link back.
    if (m_estType == EST_RESPAWNER || m_estType == EST_MAINTAINGROUP || m_estType == EST_RESPAWNERBYGROUP) {
      penCopy->m_penSpawner = this;
    }
    if (m_penPatrol != nullptr) penCopy->m_penMarker = m_penPatrol;
    penEnemy->Initialize(EVoid());
  } else {
    penEnemy = penTemplate;
    // The enemy itself is moved, not copied. Dropping the pointer makes a second move impossible,
    // while the local pointer keeps it at hand for the rest of the method.
    m_penTarget = nullptr;
  }
  // Its start may have ended it already.
  if (penEnemy->IsDestroyed()) return;

  // Measured on the started enemy rather than the template, so the ring is fitted to the collision
  // boxes it really has.
  const CPlacement3D plSpawn = SpawnPlacement(FloorRadius(*penEnemy));
  penEnemy->Teleport(plSpawn, m_bTelefrag);

  if (m_bSpawnEffect) {
    if (CEntity *penEffect = CreateEntity(plSpawn, CLASS_BASIC_EFFECT))
      penEffect->Initialize(TeleportFlashFor(*penEnemy));
  }

  // Applies to copied and moved enemies alike. The holder is assigned before the start call, which
  // would otherwise run without it.
  if (CEntity::IsOfClass(m_penTacticsHolder, CLASSNAME_TACTICS_HOLDER)) {
    CEnemyBase *penSpawned = static_cast<CEnemyBase *>(penEnemy.get());
    penSpawned->m_penTacticsHolder = m_penTacticsHolder;
    if (m_bTacticsAutostart) penSpawned->StartTacticsNow();
  }
}

// --- waiting ---

BOOL CEnemySpawner::WaitForStart(const CEntityEvent &ee, SLONG slThisState, SLONG slNextState) {
  // EBegin only confirms the wait. Events other than a start or trigger are declined and so reach
  // the calling states; that is how an EStop gets to Main_03 while a spawner is still waiting.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStart:
  case EVENTCODE_ETrigger:
    Jump(slThisState, slNextState, FALSE, EBegin());
    return TRUE;
  default:
    return FALSE;
  }
}

void CEnemySpawner::WaitIfPositive(SLONG slThisState, TIME tm, SLONG slWaitState, SLONG slNextState) {
  // A delay of zero or less skips the wait state altogether and costs no timer.
  if (tm > 0.0f) {
    SetTimerAfter(tm);
    Jump(slThisState, slWaitState, FALSE, EBegin());
  } else {
    Jump(slThisState, slNextState, FALSE, EBegin());
  }
}

// --- one group ---

BOOL CEnemySpawner::SpawnGroup(const CEntityEvent &) {
  m_iInGroup = 0;
  Jump(StateSpawnGroup, StateSpawnGroup_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300001_SpawnGroup_01(const CEntityEvent &) {
  // A spent total spawns nothing more, however the spawner was set up.
  if (m_ctTotal <= 0) {
    Return(StateSpawnGroup_01, EEnd());
    return TRUE;
  }
  SpawnEntity(TRUE);
  // The total goes down for each attempt, even when SpawnEntity found no usable template, so the
  // spawner still runs out. The last enemy leaves through EEnd without a further wait.
  m_ctTotal--;
  if (m_ctTotal <= 0) {
    Return(StateSpawnGroup_01, EEnd());
    return TRUE;
  }
  m_iInGroup++;
  // Each enemy spawned pays off one counted death. The first group of a RespawnerByGroup replaces
  // nobody, so deaths during it are kept for the next group.
  if (m_iEnemiesTriggered > 0 && !(m_estType == EST_RESPAWNERBYGROUP && m_bFirstSpawn)) m_iEnemiesTriggered--;
  // MaintainGroup works with a group size of 1 and goes on while deaths are open. With 5 noted at
  // the start, the count falls 4, 3, 2, 1, 0 and the group ends after the fifth enemy; a death
  // meanwhile adds one more.
  if (m_iInGroup < m_ctGroupSize || (m_estType == EST_MAINTAINGROUP && m_iEnemiesTriggered > 0)) {
    SetTimerAfter(m_tmSingleWait);
    Jump(StateSpawnGroup_01, StateSpawnGroup_02, FALSE, EBegin());
    return TRUE;
  }
  Return(StateSpawnGroup_01, EReturn());
  return TRUE;
}

// This state and the three after it accept whatever event arrives and stay where they are.
BOOL CEnemySpawner::H0x01300004_SpawnGroup_04(const CEntityEvent &) {
  return TRUE;
}
BOOL CEnemySpawner::H0x01300010_SpawnSimple_11(const CEntityEvent &) {
  return TRUE;
}
BOOL CEnemySpawner::H0x01300032_SpawnRespawner_27(const CEntityEvent &) {
  return TRUE;
}
BOOL CEnemySpawner::H0x0130003c_SpawnWhileActive_06(const CEntityEvent &) {
  return TRUE;
}

// --- Simple: every enemy, group after group, from the first start ---

BOOL CEnemySpawner::SpawnSimple(const CEntityEvent &) {
  Jump(StateSpawnSimple, StateSpawnSimple_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300006_SpawnSimple_01(const CEntityEvent &ee) {
  return WaitForStart(ee, StateSpawnSimple_01, StateSpawnSimple_02);
}

BOOL CEnemySpawner::H0x01300007_SpawnSimple_02(const CEntityEvent &) {
  // The initial delay is taken once, between the start event and the first group.
  WaitIfPositive(StateSpawnSimple_02, m_tmDelay, StateSpawnSimple_03, StateSpawnSimple_04);
  return TRUE;
}

// A spent group's EEnd is returned on down to Main, which ends the spawner.
BOOL CEnemySpawner::H0x01300009_SpawnSimple_04(const CEntityEvent &ee) {
  // With a total of 10 and groups of 4, two groups end with EReturn and are followed by the group
  // wait. The third spends the total on its second enemy and ends with EEnd.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateSpawnSimple_04, StateSpawnGroup, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    SetTimerAfter(m_tmGroupWait);
    Jump(StateSpawnSimple_04, StateSpawnSimple_05, FALSE, EBegin());
    return TRUE;
  case EVENTCODE_EEnd:
    UnsetTimer();
    Return(StateSpawnSimple_04, EEnd());
    return TRUE;
  default:
    return FALSE;
  }
}

// --- Teleporter: the named enemy moves into the ring once ---

BOOL CEnemySpawner::SpawnTeleporter(const CEntityEvent &) {
  Jump(StateSpawnTeleporter, StateSpawnTeleporter_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300012_SpawnTeleporter_01(const CEntityEvent &ee) {
  return WaitForStart(ee, StateSpawnTeleporter_01, StateSpawnTeleporter_02);
}

BOOL CEnemySpawner::H0x01300013_SpawnTeleporter_02(const CEntityEvent &) {
  WaitIfPositive(StateSpawnTeleporter_02, m_tmDelay, StateSpawnTeleporter_03, StateSpawnTeleporter_04);
  return TRUE;
}

BOOL CEnemySpawner::H0x01300015_SpawnTeleporter_04(const CEntityEvent &) {
  SpawnEntity(FALSE);
  // Main_03 does not destroy the spawner on EReturn as it does on EEnd, so the spawner remains
  // after the move, without a target.
  Return(StateSpawnTeleporter_04, EReturn());
  return TRUE;
}

// --- Respawner, Triggered, MaintainGroup, RespawnerByGroup: a group per start, trigger or death ---

BOOL CEnemySpawner::SpawnRespawner(const CEntityEvent &) {
  Jump(StateSpawnRespawner, StateSpawnRespawner_01, FALSE, EBegin());
  return TRUE;
}

// Deaths that came while the last group was spawned are replaced at once.
BOOL CEnemySpawner::H0x01300018_SpawnRespawner_01(const CEntityEvent &ee) {
  // The first group still needs a real start, even though MaintainGroup begins with open deaths in
  // its count. From the second round on, open deaths count as the start.
  if (ee.ee_slEvent == EVENTCODE_EBegin && !m_bFirstSpawn && m_iEnemiesTriggered > 0) {
    Jump(StateSpawnRespawner_01, StateSpawnRespawner_02, FALSE, EBegin());
    return TRUE;
  }
  return WaitForStart(ee, StateSpawnRespawner_01, StateSpawnRespawner_02);
}

BOOL CEnemySpawner::H0x01300019_SpawnRespawner_02(const CEntityEvent &) {
  // Later rounds pass a zero here, because the initial delay belongs to the first group only.
  WaitIfPositive(StateSpawnRespawner_02, m_bFirstSpawn ? m_tmDelay : 0.0f, StateSpawnRespawner_03,
                 StateSpawnRespawner_04);
  return TRUE;
}

BOOL CEnemySpawner::H0x0130001b_SpawnRespawner_04(const CEntityEvent &) {
  // This type waits until a whole group is dead. With groups of 4, a third death leads only to the
  // rest step; the fourth leads to the group wait and a new group. The first group depends on no
  // deaths and is spawned directly.
  if (m_estType == EST_RESPAWNERBYGROUP) {
    if (m_bFirstSpawn) {
      Jump(StateSpawnRespawner_04, StateSpawnRespawner_06, FALSE, EBegin());
    } else if (m_iEnemiesTriggered >= m_ctGroupSize) {
      WaitIfPositive(StateSpawnRespawner_04, m_tmGroupWait, StateSpawnRespawner_05, StateSpawnRespawner_06);
    } else {
      Jump(StateSpawnRespawner_04, StateSpawnRespawner_07, FALSE, EBegin());
    }
    return TRUE;
  }
  // The other types spawn their first group without the group wait, as the initial delay has
  // already passed.
  WaitIfPositive(StateSpawnRespawner_04, m_bFirstSpawn ? 0.0f : m_tmGroupWait, StateSpawnRespawner_05,
                 StateSpawnRespawner_06);
  return TRUE;
}

BOOL CEnemySpawner::H0x0130001d_SpawnRespawner_06(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateSpawnRespawner_06, StateSpawnGroup, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateSpawnRespawner_06, StateSpawnRespawner_07, FALSE, EBegin());
    return TRUE;
  case EVENTCODE_EEnd:
    UnsetTimer();
    Return(StateSpawnRespawner_06, EEnd());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemySpawner::H0x0130001e_SpawnRespawner_07(const CEntityEvent &) {
  // Main_03 has set this already; keeping it at 1 leaves the number of later replacements to the
  // count of deaths.
  if (m_estType == EST_MAINTAINGROUP) m_ctGroupSize = 1;
  // From here on the initial delay is skipped, the group wait applies and open deaths are acted
  // on.
  m_bFirstSpawn = FALSE;
  SetTimerAfter(RespawnRest);
  Jump(StateSpawnRespawner_07, StateSpawnRespawner_08, FALSE, EBegin());
  return TRUE;
}

// --- Destroyable: groups while activated ---

BOOL CEnemySpawner::SpawnDestroyable(const CEntityEvent &) {
  Jump(StateSpawnDestroyable, StateSpawnDestroyable_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300041_SpawnDestroyable_01(const CEntityEvent &ee) {
  // Sits below the activation procedures on the state stack, so it gets the events they decline.
  // EStop ends the spawning with EReturn and leaves the spawner in place; EEnd is handed on for
  // Main_03 to destroy it.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateSpawnDestroyable_01, StateWaitActivation, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EStop:
    UnsetTimer();
    Return(StateSpawnDestroyable_01, EReturn());
    return TRUE;
  case EVENTCODE_EEnd:
    UnsetTimer();
    Return(StateSpawnDestroyable_01, EEnd());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemySpawner::WaitActivation(const CEntityEvent &) {
  Jump(StateWaitActivation, StateWaitActivation_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300034_WaitActivation_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EActivate:
    Jump(StateWaitActivation_01, StateWaitActivation_02, FALSE, EBegin());
    return TRUE;
  // An EDeactivate that comes while the spawner is inactive is declined here too and goes down to
  // Main_03, which destroys the spawner.
  default:
    return FALSE;
  }
}

BOOL CEnemySpawner::H0x01300035_WaitActivation_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateWaitActivation_02, StateSpawnWhileActive, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EDeactivate:
    // The group or its wait above ends with the jump; so does its timer.
    UnsetTimer();
    // What is left of the total survives the pause: 10 with 3 spawned resumes at 7. The group does
    // not, since SpawnGroup counts from zero again at the next activation.
    Jump(StateWaitActivation_02, StateWaitActivation_01, FALSE, EBegin());
    return TRUE;
  case EVENTCODE_EEnd:
    UnsetTimer();
    Return(StateWaitActivation_02, EEnd());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemySpawner::SpawnWhileActive(const CEntityEvent &) {
  Jump(StateSpawnWhileActive, StateSpawnWhileActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300037_SpawnWhileActive_01(const CEntityEvent &ee) {
  // EReturn leads to the group wait and EEnd goes on down. EDeactivate is declined, so
  // WaitActivation_02 below can break off the spawning.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateSpawnWhileActive_01, StateSpawnGroup, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    SetTimerAfter(m_tmGroupWait);
    Jump(StateSpawnWhileActive_01, StateSpawnWhileActive_02, FALSE, EBegin());
    return TRUE;
  case EVENTCODE_EEnd:
    UnsetTimer();
    Return(StateSpawnWhileActive_01, EEnd());
    return TRUE;
  default:
    return FALSE;
  }
}

// --- Main ---

BOOL CEnemySpawner::Main(const CEntityEvent &) {
  InitAsEditorModel();
  // The spawner itself takes no part in physics or collision, so enemies can appear on top of it.
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_SPAWNER);
  SetModelMainTexture(TEXTURE_SPAWNER);

  // The initial delay is left out of this repair, since WaitIfPositive copes with zero.
  if (m_tmSingleWait <= 0.0f) m_tmSingleWait = ShortestDelay;
  if (m_tmGroupWait <= 0.0f) m_tmGroupWait = ShortestDelay;
  // Keeps the inner circle within the outer one before any spawn uses them.
  if (m_fInnerCircle > m_fOuterCircle) m_fInnerCircle = m_fOuterCircle;
  if (m_estType == EST_OBSOLETE) m_estType = EST_MAINTAINGROUP;
  for (auto [ppen, strProperty] :
       {std::pair{&m_penTarget, "Template Target"}, std::pair{&m_penGravixTemplate, "Template for Gravix"}}) {
    // Only the class is checked here; whether the enemy is a template is tested when it is used.
    // Clearing the pointer here means later code meets either an enemy or null.
    if (*ppen != nullptr && AsEnemy(ppen->get()) == nullptr) {
      CTString strProblem;
      strProblem.PrintF("Target '%s' is of wrong class!", (*ppen)->GetName().c_str());
      ReportLevelData(this, strProperty, strProblem, "cleared");
      *ppen = nullptr;
    }
  }
  // The remaining set-up happens one tick later, in the states after this one.
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300044_Main_02(const CEntityEvent &) {
  const CSessionProperties *psp = GetSP();
  // Outside a solo game the spawner removes itself unless extra spawns are on or its flags say to
  // keep it. No type procedure has started by then, so nothing has been spawned.
  if (!psp->sp_bExtraSpawns && !psp->sp_bSoloGame && !(en_ulSpawnFlags & SPF_KEEP_ALWAYS)) {
    Destroy();
    return TRUE;
  }
  if (psp->sp_iSkill == HardestSkill) {
    // Group and total double together, so the number of groups stays the same: 3 of 6 becomes 6 of
    // 12. The replacement template works without doubling, and doubling without it.
    if (m_bDoubleInGravixMode) {
      m_ctGroupSize *= 2;
      m_ctTotal *= 2;
    }
    if (m_penGravixTemplate != nullptr) m_penTarget = m_penGravixTemplate;
  }
  // Must follow the doubling and precede Main_03, which sets the group size to 1. A size of 3
  // doubled to 6 is noted here as six enemies to spawn at the first start.
  if (m_estType == EST_MAINTAINGROUP) m_iEnemiesTriggered = m_ctGroupSize;
  m_bFirstSpawn = TRUE;
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemySpawner::H0x01300045_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Respawner, Triggered and RespawnerByGroup share one procedure, which tells them apart by
    // type. The calls allow overrides, and this state stays below them to receive what they
    // decline.
    switch (m_estType) {
    case EST_SIMPLE:
      Call(StateMain_03, StateSpawnSimple, TRUE, EVoid());
      break;
    case EST_TELEPORTER:
      Call(StateMain_03, StateSpawnTeleporter, TRUE, EVoid());
      break;
    case EST_RESPAWNER:
    case EST_TRIGGERED:
    case EST_RESPAWNERBYGROUP:
      Call(StateMain_03, StateSpawnRespawner, TRUE, EVoid());
      break;
    case EST_MAINTAINGROUP:
      m_ctGroupSize = 1;
      Call(StateMain_03, StateSpawnRespawner, TRUE, EVoid());
      break;
    case EST_DESTROYABLE:
      Call(StateMain_03, StateSpawnDestroyable, TRUE, EVoid());
      break;
    default:
      break;
    }
    return TRUE;
  // These reach the spawner only when the called procedure declines or returns them. Destroyable
  // answers EStop itself, and EDeactivate while it is active.
  case EVENTCODE_EStop:
  case EVENTCODE_EDeactivate:
  case EVENTCODE_EEnd:
    Destroy();
    return TRUE;
  default:
    return FALSE;
  }
}
