#include "items/MessageItem.h"

#include "common/LevelReports.h"
#include "particles/Particles.h"

#include <Engine/Entities/PhysicsEvents.h>

#include <cctype>

VX_DEFINE_EVENT(EMessageItem, EVENTCODE_EMessageItem)

VX_PROPERTIES(CMessageItem){
    VX_PROPERTY(EPT_STRING, nullptr, 0x32701, m_strMessageItemName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x32702, m_strMessageName, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x32703, m_fnmMessage, "Message", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x32704, m_iSoundComponent, "", 0, 0),
};
VX_COMPONENTS(CMessageItem){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_PARCHMENT, "EFNMModels\\Items\\Pergament\\Pergament.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PARCHMENT, "EFNMModels\\Items\\Pergament\\Pergament.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Items\\Flares\\Flare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Items\\Flares\\Flare.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_PICK, "EFNMSounds\\Items\\Key.wav"),
};
VX_STATE_TABLE(CMessageItem);
VX_CLASS_RECORD_PLAIN(CMessageItem, VX_PROPERTY_COUNT(CMessageItem), VX_COMPONENT_COUNT(CMessageItem),
                      CItem_DLLClass, "MessageItem", "Thumbnails\\MessageItem.tbn", 807);

namespace {

constexpr INDEX HolderAnim = 1;
constexpr INDEX CollisionBox = 0;
constexpr FLOAT RespawnWait = 10.0f;
const FLOAT3D FlarePosition(0.0f, 0.2f, 0.0f);
const FLOAT3D FlareStretch(1.0f, 1.0f, 0.3f);
constexpr FLOAT StarsSize = 0.9f;
constexpr FLOAT StarsHeight = 0.7f;
constexpr INDEX Stars = 32;

// A text file named from inside the data folder: no root, drive or way up out of it, and a ".txt" ending.
bool IsDataTextFile(const CTFileName &fnm) {
  const std::string &str = fnm.str_String;
  if (str.empty() || str[0] == '\\' || str[0] == '/' || str.find(':') != std::string::npos) return false;
  size_t iStart = 0;
  while (iStart <= str.size()) {
    const size_t iEnd = std::min(str.find_first_of("\\/", iStart), str.size());
    const std::string strPart = str.substr(iStart, iEnd - iStart);
    if (strPart.empty() || strPart == "." || strPart == "..") return false;
    iStart = iEnd + 1;
  }
  std::string strExt = fnm.FileExt().str_String;
  for (char &ch : strExt)
    ch = (char)std::tolower((unsigned char)ch);
  return strExt == ".txt";
}

} // namespace

CMessageItem::CMessageItem() = default;
CMessageItem::~CMessageItem() = default;

void CMessageItem::Precache() {
  GetClass()->PrecacheSound(SOUND_PICK);
}

void CMessageItem::SetDefaultProperties() {
  m_strMessageItemName = "MessageItem";
  m_strMessageName = "";
  m_fnmMessage = CTFileName();
  m_iSoundComponent = 0;
  CItem::SetDefaultProperties();
}

// Messages sparkle in every game mode, for the player who took one too.
void CMessageItem::RenderParticles() {
  if (GetRenderType() != RT_MODEL) return;
  Particles_Stardust(this, StarsSize, StarsHeight, PT_STAR08, Stars);
}

BOOL CMessageItem::FillEntityStatistics(CEntityStat *pes) {
  pes->es_strName = "Pergament";
  pes->es_ctCount = 1;
  pes->es_ctAmmount = 1;
  pes->es_fValue = 1.0f;
  pes->es_iScore = 0;
  return TRUE;
}

// The player reads the file it is given, so a level names only a text file of the data folder; an empty name
// is a parchment without a message, which the player takes all the same.
void CMessageItem::CheckMessage() {
  if (m_fnmMessage.IsEmpty() || IsDataTextFile(m_fnmMessage)) return;
  ReportLevelData(this, "Message",
                  FormatString("'%s' is not a text file of the data folder", m_fnmMessage.c_str()),
                  "cleared");
  m_fnmMessage = CTFileName();
}

void CMessageItem::SetupMessage() {
  SetRespawnWait(RespawnWait);
  m_strMessageName = m_fnmMessage.FileName();
  AddItem(MODEL_PARCHMENT, TEXTURE_PARCHMENT, 0, 0, 0);
  AddFlare(MODEL_FLARE, TEXTURE_FLARE, FlarePosition, FlareStretch);
  StretchItem(FLOAT3D(1, 1, 1));
  m_iSoundComponent = SOUND_PICK;
}

BOOL CMessageItem::Main(const CEntityEvent &) {
  CheckMessage();
  InitializeItem();
  SetHolder(HolderAnim, CollisionBox);
  SetupMessage();
  Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  return TRUE;
}

// Messages never stay: the first player to take one reads it.
BOOL CMessageItem::ItemCollected(const CEntityEvent &ee) {
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  EMessageItem eMessage;
  eMessage.fnmMessage = m_fnmMessage;
  return OfferItem(StateItemCollected, penPasser, eMessage, FALSE, nullptr, SOUND_PICK, 1.0f);
}
