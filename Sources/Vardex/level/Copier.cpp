/*
 * Places a copy of the target entity at the copier's own position each time a trigger is taken.
 * Main sets up the editor model and enters the waiting states; a trigger there runs CopyTarget,
 * and a short timed pause follows. The copy is first made at a far parking place and then
 * teleported in, so the teleport's telefrag choice and the flash apply to a finished entity.
 */
#include "level/Copier.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "projectiles/BasicEffect.h"

#include <Engine/World/World.h>

#define TARGET_COLOR 0x8C2717FFUL

VX_PROPERTIES(CCopier){
    VX_PROPERTY(EPT_STRING, nullptr, 0xE101, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xE103, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE102, m_penTarget, "Target", 'T', TARGET_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE104, m_bSpawnEffect, "Spawn Effect", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE105, m_bTelefrag, "Telefrag", 'F', VISIBLE_COLOR),
};
VX_COMPONENTS(CCopier){
    VX_COMPONENT(ECT_MODEL, MODEL_COPIER, "EFNMModels\\Editor\\Copier.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_COPIER, "EFNMModels\\Editor\\Copier.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
};
VX_STATE_TABLE(CCopier);
VX_CLASS_RECORD_PLAIN(CCopier, VX_PROPERTY_COUNT(CCopier), VX_COMPONENT_COUNT(CCopier),
                      CRationalEntity_DLLClass, CLASSNAME_COPIER, "Thumbnails\\Copier.tbn", 225);

// Triggers that arrive in this long after a copy are not taken.
static constexpr TIME PAUSE_AFTER_COPY = 0.1f;
// Where a copy is made before it is moved to the copier: a corner far outside any level, spread so that two
// copies do not stand in each other.
static constexpr FLOAT PARKING_CORNER = -32000.0f;
static constexpr FLOAT PARKING_SPREAD = 200.0f;
// The copy stands this far above the copier, along its up axis.
static constexpr FLOAT COPY_LIFT = 0.05f;

CCopier::CCopier() = default;
CCopier::~CCopier() = default;

void CCopier::SetDefaultProperties() {
  m_strName = "Copier";
  m_strDescription = "";
  m_penTarget = nullptr;
  m_bSpawnEffect = TRUE;
  m_bTelefrag = TRUE;
  CRationalEntity::SetDefaultProperties();
}

// Counts the members beyond the base by size and adds the characters of the two strings, which are
// held outside the object.
SLONG CCopier::GetUsedMemory() {
  return CRationalEntity::GetUsedMemory() + (SLONG)(sizeof(CCopier) - sizeof(CRationalEntity)) +
         (SLONG)m_strName.Length() + (SLONG)m_strDescription.Length();
}

const CTString &CCopier::GetName() const {
  return m_strName;
}

// Rebuilt on each call, so it follows a changed target. The text is kept in a member because a
// reference is returned; the next call overwrites it.
const CTString &CCopier::GetDescription() const {
  m_strDescription = TargetDescription(m_penTarget.get());
  return m_strDescription;
}

CEntity *CCopier::GetTarget() const {
  return m_penTarget.get();
}

BOOL CCopier::IsTargetable() const {
  return TRUE;
}

// A missing or destroyed target ends the copy silently, while one that CopyRefusal gives a reason
// against is reported to the level's maker. An empty reason means the copy may go on.
void CCopier::CopyTarget() {
  CEntity *penTemplate = m_penTarget.get();
  if (penTemplate == nullptr || penTemplate->IsDestroyed()) return;
  const CTString strRefused = CopyRefusal(penTemplate);
  if (!strRefused.IsEmpty()) {
    ReportLevelData(this, "Target",
                    FormatString("Target '%s' is %s: it is not copied", penTemplate->GetName().c_str(),
                                 strRefused.c_str()),
                    "ignored");
    return;
  }
  // Two separate statements fix which draw comes first; as arguments of one call their order would
  // be open. Draws of 0.5 and 0.25 park the copy at X -31950 and Y -31900.
  const FLOAT fR1 = FRnd();
  const FLOAT fR2 = FRnd();
  const CPlacement3D plParking(
      FLOAT3D(PARKING_CORNER + PARKING_SPREAD * fR2, PARKING_CORNER + PARKING_SPREAD * fR1, 0.0f),
      ANGLE3D(0.0f, 0.0f, 0.0f));
  CEntity *penCopy = GetWorld()->CopyEntityInWorld(penTemplate, plParking, TRUE);
  if (penCopy == nullptr) return;

  // Starts from the copier's whole placement, so the copy also takes its orientation. An upright
  // copier at height 10 puts the copy at 10.05; a tilted one shifts it along the tilt.
  CPlacement3D plCopy = GetPlacement();
  plCopy.pl_PositionVector += GetRotationMatrix().GetColumn(2) * COPY_LIFT;
  penCopy->Teleport(plCopy, m_bTelefrag);

  // The flash is fitted to the copy but stands at the copier's placement, without the lift.
  if (m_bSpawnEffect) {
    if (CEntity *penEffect = CreateEntity(GetPlacement(), CLASS_BASIC_EFFECT))
      penEffect->Initialize(TeleportFlashFor(*penCopy));
  }
}

BOOL CCopier::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(ECF_PASSABLE_MARKER);
  SetModel(MODEL_COPIER);
  SetModelMainTexture(TEXTURE_COPIER);
  Jump(StateMain, StateMain_05, FALSE, EInternal());
  return TRUE;
}

// Other events are taken and dropped, and the state goes on waiting. A trigger without a target
// copies nothing but still leads into the pause.
BOOL CCopier::H0x00e10000_Main_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) {
    if (m_penTarget != nullptr) CopyTarget();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
  }
  return TRUE;
}

// Sets the timer before the jump, so the 0.1 s count from the end of the copy.
BOOL CCopier::H0x00e10001_Main_02(const CEntityEvent &) {
  SetTimerAfter(PAUSE_AFTER_COPY);
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}
