/*
 * Waits for an entity to pass into the box, moves it to the target's placement with a flash, then
 * pauses briefly before it waits again. Main runs the setup once; after that control circles from
 * Main_01 through the timer states to Main_05, which enters Main_01 again. A pass is judged by
 * Takes before anything is moved, and m_bActive, switched by events in Main_01, is one of its
 * conditions.
 */
#include "level/Teleport.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>

#include <algorithm>

#define TARGET_COLOR 0x8C2717FFUL

VX_PROPERTIES(CTeleport){
    VX_PROPERTY(EPT_STRING, nullptr, 0xDB01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xDB03, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDB02, m_penTarget, "Target", 'T', TARGET_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDB04, m_fWidth, "Width", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDB05, m_fHeight, "Height", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDB06, m_bActive, "Active", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDB07, m_bPlayersOnly, "Players only", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDB08, m_bForceStop, "Force stop", 'F', VISIBLE_COLOR),
};
VX_COMPONENTS(CTeleport){
    VX_COMPONENT(ECT_MODEL, MODEL_TELEPORT, "EFNMModels\\Editor\\Teleport.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TELEPORT, "EFNMModels\\Editor\\Teleport.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
};
VX_STATE_TABLE(CTeleport);
VX_CLASS_RECORD_PLAIN(CTeleport, VX_PROPERTY_COUNT(CTeleport), VX_COMPONENT_COUNT(CTeleport),
                      CRationalEntity_DLLClass, CLASSNAME_TELEPORT, "Thumbnails\\Teleport.tbn", 219);

// What arrives in this long after a teleport is not taken.
static constexpr TIME PAUSE_AFTER_TELEPORT = 0.1f;

CTeleport::CTeleport() = default;
CTeleport::~CTeleport() = default;

void CTeleport::SetDefaultProperties() {
  m_strName = "Teleport";
  m_strDescription = "";
  m_penTarget = nullptr;
  m_fWidth = 2.0f;
  m_fHeight = 3.0f;
  m_bActive = TRUE;
  m_bPlayersOnly = TRUE;
  m_bForceStop = FALSE;
  CRationalEntity::SetDefaultProperties();
}

SLONG CTeleport::GetUsedMemory() {
  return CRationalEntity::GetUsedMemory() + (SLONG)(sizeof(CTeleport) - sizeof(CRationalEntity)) +
         (SLONG)m_strName.Length() + (SLONG)m_strDescription.Length();
}

const CTString &CTeleport::GetName() const {
  return m_strName;
}

// The text is rebuilt from the current target on each call and kept in a mutable member, so a
// reference held from an earlier call shows the new text.
const CTString &CTeleport::GetDescription() const {
  m_strDescription = TargetDescription(m_penTarget.get());
  return m_strDescription;
}

CEntity *CTeleport::GetTarget() const {
  return m_penTarget.get();
}

BOOL CTeleport::IsTargetable() const {
  return TRUE;
}

BOOL CTeleport::IsImportant() const {
  return TRUE;
}

void CTeleport::TeleportEntity(CEntity *pen, const CPlacement3D &pl) {
  pen->Teleport(pl, TRUE);
  // If no effect entity is created, the move still stands, just without a flash.
  if (CEntity *penEffect = CreateEntity(pl, CLASS_BASIC_EFFECT))
    penEffect->Initialize(TeleportFlashFor(*pen));
}

BOOL CTeleport::Takes(CEntity *pen) const {
  // A yes promises a target, which Main_01 relies on when it reads the target's placement.
  if (pen == nullptr || m_penTarget == nullptr || !m_bActive) return FALSE;
  return !m_bPlayersOnly || IsOfClass(pen, CLASSNAME_PLAYER);
}

BOOL CTeleport::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(ECF_PASSABLE_MARKER);
  // The box is at least as high as it is wide: width 4 and height 3 gives height 4, while the
  // default 2 by 3 stays. The raised value is kept in the property.
  m_fHeight = std::max(m_fHeight, m_fWidth);
  GetModelObject()->StretchModel(FLOAT3D(m_fWidth, m_fHeight, m_fWidth));
  SetModel(MODEL_TELEPORT);
  ModelChangeNotify();
  SetModelMainTexture(TEXTURE_TELEPORT);
  Jump(StateMain, StateMain_05, FALSE, EInternal());
  return TRUE;
}

BOOL CTeleport::H0x00db0000_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EActivate:
    m_bActive = TRUE;
    return TRUE;
  case EVENTCODE_EDeactivate:
    m_bActive = FALSE;
    return TRUE;
  case EVENTCODE_EPass: {
    CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
    if (!Takes(penPasser)) return TRUE;
    TeleportEntity(penPasser, m_penTarget->GetPlacement());
    // The movable flag must be checked before the cast to CMovableEntity; other entities are moved
    // but not stopped.
    if (m_bForceStop && (penPasser->GetPhysicsFlags() & EPF_MOVABLE))
      static_cast<CMovableEntity *>(penPasser)->ForceFullStop();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  }
  // Other events, the entering EBegin included, are swallowed and change nothing.
  default:
    return TRUE;
  }
}

BOOL CTeleport::H0x00db0001_Main_02(const CEntityEvent &) {
  // The pause holds for the whole box, not just for the entity moved: a second player passing in
  // 0.05 seconds after the first stays where he is.
  SetTimerAfter(PAUSE_AFTER_TELEPORT);
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}
