// The player's computer messages: each message's kind from its folder, the list with its unread count, the
// announcement of a new message, the voice messages that are only played, and the cheat that hands out every
// message on disk.
#include "player/Player.h"
#include "presentation/MessageHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Stream.h>
#include <Engine/Network/PlayerCharacter.h>
#include <Engine/World/Timer.h>

#include <array>
#include <utility>
#include <vector>

CEntity *cmp_ppenDHPlayer = nullptr;
BOOL cmp_bUpdateInBackground = FALSE;

namespace {

// The first folder pattern a file name matches gives its kind; the order matters where folders nest.
constexpr std::array<std::pair<const char *, CompMsgKind>, 5> KindPatterns = {{
    {"*messages\\information*", CMK_INFORMATION},
    {"*messages\\weapons*", CMK_WEAPONS},
    {"*messages\\enemies*", CMK_ENEMIES},
    {"*messages\\background*", CMK_BACKGROUND},
    {"*messages\\statistics*", CMK_STATISTICS},
}};

// The announcement's chime comes this long before the prompt.
constexpr TIME AnnounceDelay = 2.0f;

// The folders the all-messages cheat empties, in order.
constexpr std::array<const char *, 7> CheatMessageDirs = {
    "Data\\Messages\\weapons\\",       "Data\\Messages\\enemies\\",      "DataZT\\Messages\\enemies\\",
    "DataZT\\Messages\\information\\", "DataZT\\Messages\\statistics\\", "DataZT\\Messages\\weapons\\",
    "DataZT\\Messages\\background\\",
};

} // namespace

// --- one message ---

void CCompMessageID::Clear() {
  cmi_fnmFile.Clear();
  cmi_ulHash = 0;
}

void CCompMessageID::NewMessage(const CTFileName &fnmMessage) {
  cmi_fnmFile = fnmMessage;
  cmi_ulHash = fnmMessage.GetHash();
  cmi_iKind = CMK_INFORMATION;
  bool bKnown = false;
  for (const auto &[strPattern, eKind] : KindPatterns) {
    if (fnmMessage.Matches(strPattern)) {
      cmi_iKind = eKind;
      bKnown = true;
      break;
    }
  }
  if (!bKnown) CPrintF("Unknown message type: %s\n", fnmMessage.c_str());
  cmi_bRead = FALSE;
}

void CCompMessageID::Write_t(CTStream &strm) const {
  strm << cmi_fnmFile << (SLONG)cmi_iKind << (SLONG)cmi_bRead;
}

void CCompMessageID::Read_t(CTStream &strm) {
  SLONG slKind = 0, slRead = 0;
  strm >> cmi_fnmFile >> slKind >> slRead;
  cmi_iKind = slKind;
  cmi_bRead = slRead;
  cmi_ulHash = cmi_fnmFile.GetHash();
}

// --- the player's list ---

BOOL CPlayer::HasMessage(const CTFileName &fnmMessage) const {
  const ULONG ulHash = fnmMessage.GetHash();
  for (const CCompMessageID &cmi : m_acmMessages) {
    if (cmi.cmi_ulHash == ulHash && cmi.cmi_fnmFile == fnmMessage) return TRUE;
  }
  return FALSE;
}

void CPlayer::ReceiveComputerMessage(const CTFileName &fnmMessage, ULONG ulFlags) {
  if (HasMessage(fnmMessage)) return;
  CCompMessageID &cmi = m_acmMessages.emplace_back();
  cmi.NewMessage(fnmMessage);
  cmi.cmi_bRead = (ulFlags & CMF_READ) != 0;
  if (cmi.cmi_bRead) return;
  m_ctUnreadMessages++;
  cmp_bUpdateInBackground = TRUE;
  if (ulFlags & CMF_ANNOUNCE) {
    // The prompt follows once no enemy fights (the actions of each tick).
    m_tmAnnounceDue = _pTimer->CurrentTick() + AnnounceDelay;
    m_soComputer.Set3DParameters(25.0f, 5.0f, 1.0f, 1.0f);
    PlaySound(m_soComputer, SOUND_INFO, SoundLocal);
  }
}

void CPlayer::SayVoiceMessage(const CTFileName &fnmMessage) {
  if (en_pcCharacter.GetSettings().ps_ulFlags & PSF_NOVOICEMESSAGES) return;
  SetSpeakMouthPitch();
  PlaySound(m_soVoiceMessage, fnmMessage, SoundSingle);
}

const CTFileName *CPlayer::AnalysableMessage(const CEntity *pen, FLOAT fDistance) const {
  const CMessageHolder *penHolder = VX_AS(CMessageHolder, pen);
  if (penHolder == nullptr || !penHolder->OffersMessage(fDistance)) return nullptr;
  return HasMessage(penHolder->m_fnmMessage) ? nullptr : &penHolder->m_fnmMessage;
}

void CPlayer::CheatAllMessagesDir(const CTFileName &fnmDir, ULONG ulFlags) {
  std::vector<CTFileName> afnmMessages;
  MakeDirList(afnmMessages, fnmDir, "*.txt", DLI_RECURSIVE);
  for (const CTFileName &fnm : afnmMessages)
    ReceiveComputerMessage(fnm, ulFlags);
}

void CPlayer::CheatAllMessages() {
  for (const char *strDir : CheatMessageDirs)
    CheatAllMessagesDir(CTFileName(strDir), 0);
}
