/*
 * Offers and delivers a computer message to a player. Two paths lead to it: OffersMessage answers
 * whether a player at a given distance can be offered the message, and a trigger in the waiting
 * state sends the message file's name to the player who caused it. Both depend on m_bActive, and
 * both check that the file opens through OpensFromData, but only the trigger path reports a
 * failure. NextInChain links holders through m_penNext.
 */
#include "presentation/MessageHolder.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/LevelReports.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Stream.h>

VX_PROPERTIES(CMessageHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xE201, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xE203, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xE202, m_fnmMessage, "Message", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE204, m_fDistance, "Distance", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE205, m_bActive, "Active", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE206, m_penNext, "Next", 'X', VISIBLE_COLOR),
};
VX_COMPONENTS(CMessageHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MessageHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\MessageHolder.tex"),
};
VX_STATE_TABLE(CMessageHolder);
VX_CLASS_RECORD_PLAIN(CMessageHolder, VX_PROPERTY_COUNT(CMessageHolder), VX_COMPONENT_COUNT(CMessageHolder),
                      CRationalEntity_DLLClass, CLASSNAME_MESSAGE_HOLDER, "Thumbnails\\MessageHolder.tbn",
                      226);

CMessageHolder::CMessageHolder() = default;
CMessageHolder::~CMessageHolder() = default;

void CMessageHolder::SetDefaultProperties() {
  m_strName = "MessageHolder";
  m_strDescription = "";
  m_fnmMessage = CTFileName();
  m_fDistance = 2.0f;
  m_bActive = TRUE;
  m_penNext = nullptr;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CMessageHolder::GetName() const {
  return m_strName;
}

const CTString &CMessageHolder::GetDescription() const {
  // Worked out again at each call, so it follows a changed message file.
  m_strDescription = m_fnmMessage.FileName();
  return m_strDescription;
}

BOOL CMessageHolder::IsTargetable() const {
  return TRUE;
}

// The file is opened through the engine, which keeps every name inside the data folder; the error it throws
// says why a file cannot be read.
static BOOL OpensFromData(const CTFileName &fnm, CTString &strWhy) {
  // Only opening is tested and nothing is read; the stream is local and ends with this block.
  try {
    CTFileStream strm;
    strm.Open_t(fnm);
    return TRUE;
  } catch (const CTString &strError) {
    strWhy = strError;
    return FALSE;
  }
}

// Asked while the player aims at the holder: it stays quiet, a delivery reports.
BOOL CMessageHolder::OffersMessage(FLOAT fDistance) const {
  CTString strWhy;
  // The file is opened last, so inactive or distant holders cost no file access. The limit itself
  // is outside: at the default 2.0, a distance of 1.9 is offered and 2.0 is not.
  return m_bActive && fDistance < m_fDistance && OpensFromData(m_fnmMessage, strWhy);
}

BOOL CMessageHolder::CanDeliver() const {
  CTString strWhy;
  if (OpensFromData(m_fnmMessage, strWhy)) return TRUE;
  ReportLevelData(this, "Message", strWhy, "not delivered");
  return FALSE;
}

const CMessageHolder *CMessageHolder::NextInChain() const {
  return VX_AS(CMessageHolder, m_penNext.get());
}

BOOL CMessageHolder::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_MARKER, TEXTURE_MARKER);
  // Main only sets up the marker; EBegin enters the waiting state, which then handles all further
  // events.
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// It can deliver again and again: the player keeps one copy of each message.
BOOL CMessageHolder::H0x00e20000_Main_01(const CEntityEvent &ee) {
  // Comes before the activity test below, so an inactive holder can still be switched on.
  if (SwitchActivity(ee, m_bActive)) return TRUE;
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger: {
    // An inactive holder still consumes the trigger; it is not kept for later.
    if (!m_bActive) return TRUE;
    CEntity *penPlayer = FixupCausedToPlayer(this, static_cast<const ETrigger &>(ee).penCauser.get(), TRUE);
    // The player is checked first, so a trigger that yields none neither opens the file nor
    // reports it.
    if (penPlayer == nullptr || !CanDeliver()) return TRUE;
    EComputerMessage eMessage;
    // The event carries the file's name, not its text.
    eMessage.fnmMessage = m_fnmMessage;
    penPlayer->SendEvent(eMessage);
    return TRUE;
  }
  default:
    return FALSE;
  }
}
