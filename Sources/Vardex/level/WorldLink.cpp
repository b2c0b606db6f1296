/*
 * Turns a trigger event into a change of level, after checking that the target world can be
 * loaded. HandleEvent passes the trigger to ExitLevel, which asks WorldRefusal first and writes
 * the shared _wcrWorldChange only when the answer is empty. Main just gives the marker its editor
 * look and name and then ends, so the link acts through HandleEvent and not through a running
 * state.
 */
#include "level/WorldLink.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/LevelReports.h"
#include "common/WorldChangeRecord.h"

#include <Engine/Base/FileSystem.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cctype>

VX_ENUM_VALUES(WorldLinkType){
    {WLT_FIXED, "Fixed"},
    {WLT_RELATIVE, "Relative"},
};
VX_DEFINE_ENUM(WorldLinkType);

VX_PROPERTIES(CWorldLink){
    VX_PROPERTY(EPT_STRING, nullptr, 0xD601, m_strGroup, "Group", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAMENODEP, nullptr, 0xD602, m_fnmWorld, "World", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD603, m_bStoreWorld, "Store world", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &WorldLinkType_enum, 0xD604, m_EwltType, "Type", 'Y', VISIBLE_COLOR),
};
VX_COMPONENTS(CWorldLink){
    VX_COMPONENT(ECT_MODEL, MODEL_WORLD_LINK, "EFNMModels\\Editor\\WorldLink.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WORLD_LINK, "EFNMModels\\Editor\\WorldLink.tex"),
};
VX_STATE_TABLE(CWorldLink);
VX_CLASS_RECORD_PLAIN(CWorldLink, VX_PROPERTY_COUNT(CWorldLink), VX_COMPONENT_COUNT(CWorldLink),
                      CMarker_DLLClass, CLASSNAME_WORLD_LINK, "Thumbnails\\WorldLink.tbn", 214);

CWorldLink::CWorldLink() = default;
CWorldLink::~CWorldLink() = default;

void CWorldLink::SetDefaultProperties() {
  m_strGroup = "";
  m_fnmWorld = "";
  m_bStoreWorld = FALSE;
  m_EwltType = WLT_RELATIVE;
  CMarker::SetDefaultProperties();
}

BOOL CWorldLink::IsImportant() const {
  return TRUE;
}

CTString CWorldLink::WorldRefusal() const {
  if (m_fnmWorld.IsEmpty()) return "no world is named";
  std::string strExt = m_fnmWorld.FileExt().str_String;
  // An extension typed in capitals passes too, as long as CWorld::WorldFileExtension itself is
  // lowercase. The lambda takes an unsigned char because tolower is undefined for negative values.
  std::transform(strExt.begin(), strExt.end(), strExt.begin(),
                 [](unsigned char ch) { return std::tolower(ch); });
  if (strExt != CWorld::WorldFileExtension)
    return FormatString("it is not a world file (%s)", CWorld::WorldFileExtension);
  // A throw becomes the refusal text, so a bad path ends in ExitLevel's report and no exception
  // leaves the event handler.
  try {
    _pFileSystem->Normalize_t(m_fnmWorld);
  } catch (const CTString &strError) {
    return strError;
  }
  if (!FileExists(m_fnmWorld)) return "there is no such world file in the data folder";
  return CTString();
}

void CWorldLink::ExitLevel() {
  const CTString strRefusal = WorldRefusal();
  if (!strRefusal.IsEmpty()) {
    ReportLevelData(
        this, "World",
        FormatString("World '%s' cannot be changed to: %s", m_fnmWorld.c_str(), strRefusal.c_str()),
        "no level change");
    return;
  }
  // The record is filled before the change is requested, so it already describes this link when
  // ChangeLevel runs.
  _wcrWorldChange.wcr_strGroup = m_strGroup;
  _wcrWorldChange.wcr_plLink = GetPlacement();
  _wcrWorldChange.wcr_iLinkType = m_EwltType;
  _pNetwork->ChangeLevel(m_fnmWorld, m_bStoreWorld, 0);
}

BOOL CWorldLink::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_ETrigger) return FALSE;
  // The trigger counts as handled even if the world is refused.
  ExitLevel();
  return TRUE;
}

BOOL CWorldLink::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_WORLD_LINK);
  SetModelMainTexture(TEXTURE_WORLD_LINK);
  // The name is built here, so a later change of m_strGroup shows only after Main runs again.
  m_strName = "World link - " + m_strGroup;
  Return(StateMain, EVoid());
  return TRUE;
}
