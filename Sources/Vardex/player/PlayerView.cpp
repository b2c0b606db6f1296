#include "player/PlayerView.h"

VX_PROPERTIES(CPlayerView){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19301, m_penOwnerPlayer, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19302, m_iViewMode, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19303, m_fCameraDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19304, m_vBackAxis, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19305, m_vStartTarget, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19306, m_bFrozen, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x193FF, m_penPredictionPair, "", 0, 0),
};
VX_COMPONENTS(CPlayerView){
    VX_COMPONENT(ECT_MODEL, MODEL_AXIS, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_VECTOR, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CPlayerView);
VX_CLASS_RECORD_PLAIN(CPlayerView, VX_PROPERTY_COUNT(CPlayerView), VX_COMPONENT_COUNT(CPlayerView),
                      CMovableEntity_DLLClass, "Player View", "", 403);

VX_DEFINE_EVENT(EViewInit, EVENTCODE_EViewInit)

// The editor shows these values by number.
VX_ENUM_VALUES(ViewType){
    {VT_PLAYERDEATH, ""},
    {VT_PLAYERREBIRTH, ""},
    {VT_CAMERATARGET, ""},
    {VT_3RDPERSONVIEW, ""},
};
VX_DEFINE_ENUM(ViewType);

CPlayerView::CPlayerView() = default;
CPlayerView::~CPlayerView() = default;

void CPlayerView::SetDefaultProperties() {
  m_penOwnerPlayer = nullptr;
  m_iViewMode = 0;
  m_fCameraDistance = 1.0f;
  m_vBackAxis = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vStartTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_bFrozen = FALSE;
  m_penPredictionPair = nullptr;
  CMovableEntity::SetDefaultProperties();
}

// The camera's placement and its wait come with its own code; until then the view only takes its start-up
// event and passes every other event on.
BOOL CPlayerView::Main(const CEntityEvent &ee) {
  return ee.ee_slEvent == EVENTCODE_EBegin;
}

BOOL CPlayerView::H0x01930001_Main_01(const CEntityEvent &) {
  return FALSE;
}

BOOL CPlayerView::H0x01930002_Main_02(const CEntityEvent &) {
  return FALSE;
}
