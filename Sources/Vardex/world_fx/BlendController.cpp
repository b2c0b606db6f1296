/*
 * Turns activation and deactivation events into timestamps held by the world settings controller,
 * with the blend type choosing which field is written. The marker keeps no time of its own, so
 * markers of the same type in one world write to the same fields and the last event wins. Main
 * only sets up the editor model and finishes; the work is done in HandleEvent, which returns FALSE
 * on each path.
 */
#include "world_fx/BlendController.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/SessionProperties.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/World/Timer.h>

VX_ENUM_VALUES(BlendControllerType){
    {BCT_NONE, "None"},
    {BCT_PYRAMID_PLATES_APPEAR, "Appear pyramid plates"},
    {BCT_ACTIVATE_PLATE_1, "Activate plate 1"},
    {BCT_ACTIVATE_PLATE_2, "Activate plate 2"},
    {BCT_ACTIVATE_PLATE_3, "Activate plate 3"},
    {BCT_ACTIVATE_PLATE_4, "Activate plate 4"},
    {BCT_PYRAMID_MORPH_ROOM, "Pyramid morph room"},
};
VX_DEFINE_ENUM(BlendControllerType);

VX_PROPERTIES(CBlendController){
    VX_PROPERTY(EPT_ENUM, &BlendControllerType_enum, 0x26401, m_bctType, "Blend type", 'Y', VISIBLE_COLOR),
};
VX_COMPONENTS(CBlendController){
    VX_COMPONENT(ECT_MODEL, MODEL_BLEND_CONTROLLER, "EFNMModels\\Editor\\BlendController.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLEND_CONTROLLER, "EFNMModels\\Editor\\BlendController.tex"),
};
VX_STATE_TABLE(CBlendController);
VX_CLASS_RECORD_PLAIN(CBlendController, VX_PROPERTY_COUNT(CBlendController),
                      VX_COMPONENT_COUNT(CBlendController), CMarker_DLLClass, CLASSNAME_BLEND_CONTROLLER,
                      "Thumbnails\\BlendController.tbn", CBlendController::ClassId);

namespace {
// A plate's deactivation time while it is active.
constexpr TIME NotDeactivated = 1000000.0f;
} // namespace

CBlendController::CBlendController() = default;
CBlendController::~CBlendController() = default;

void CBlendController::SetDefaultProperties() {
  m_bctType = BCT_NONE;
  CMarker::SetDefaultProperties();
}

BOOL CBlendController::IsImportant() const {
  return TRUE;
}

BOOL CBlendController::HandleEvent(const CEntityEvent &ee) {
  const bool bActivate = ee.ee_slEvent == EVENTCODE_EActivate;
  if (!bActivate && ee.ee_slEvent != EVENTCODE_EDeactivate) return FALSE;
  // A world without a settings controller has nowhere to keep the time, so the event passes
  // without effect.
  CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr) return FALSE;
  const TIME tmNow = _pTimer->CurrentTick();
  // Each plate's activation and deactivation times.
  struct Plate {
    TIME *pl_ptmActivated;
    TIME *pl_ptmDeactivated;
  };
  // The rows must stay in the order of the plate values in BlendControllerType, because the type
  // is turned into an index below. The pointers lead into the controller and are used only during
  // this call.
  const Plate aplPlates[] = {
      {&pwsc->m_tmActivatedPlate1, &pwsc->m_tmDeactivatedPlate1},
      {&pwsc->m_tmActivatedPlate2, &pwsc->m_tmDeactivatedPlate2},
      {&pwsc->m_tmActivatedPlate3, &pwsc->m_tmDeactivatedPlate3},
      {&pwsc->m_tmActivatedPlate4, &pwsc->m_tmDeactivatedPlate4},
  };
  switch (m_bctType) {
  case BCT_PYRAMID_PLATES_APPEAR:
    // The appearance runs one way: deactivation leaves its time untouched, as it does for the
    // morph room.
    if (bActivate) pwsc->m_tmPyramidPlatesAppear = tmNow;
    break;
  case BCT_ACTIVATE_PLATE_1:
  case BCT_ACTIVATE_PLATE_2:
  case BCT_ACTIVATE_PLATE_3:
  case BCT_ACTIVATE_PLATE_4: {
    // BCT_ACTIVATE_PLATE_3 is 4 and BCT_ACTIVATE_PLATE_1 is 2, which gives index 2, the third row.
    const Plate &pl = aplPlates[m_bctType - BCT_ACTIVATE_PLATE_1];
    // Activation also pushes the deactivation time far ahead, replacing one left from an earlier
    // round. Deactivation keeps the activation time, so both ends of the round stay readable.
    if (bActivate) {
      *pl.pl_ptmActivated = tmNow;
      *pl.pl_ptmDeactivated = NotDeactivated;
    } else {
      *pl.pl_ptmDeactivated = tmNow;
    }
    break;
  }
  case BCT_PYRAMID_MORPH_ROOM:
    if (bActivate) pwsc->m_tmPyramidMorphRoomActivated = tmNow;
    break;
  default:
    break;
  }
  return FALSE;
}

BOOL CBlendController::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_BLEND_CONTROLLER);
  SetModelMainTexture(TEXTURE_BLEND_CONTROLLER);
  Return(StateMain, EVoid());
  return TRUE;
}
