/*
 * Reads a credits text into entries and draws them over the screen block by block. ReadContent
 * parses the file through ReadCredits_t, and Credits_Render loads the font on its first frame,
 * finds the block that belongs to the clock's time and draws it with a fade. An entry with a wait
 * of 0 shares the screen with the ones after it, up to the next that has a wait. The entries are
 * no property of the entity, so Write_t, Read_t and Copy carry them by hand.
 */
#include "presentation/CreditsHolder.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/ScreenTexts.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Graphics/DrawPort.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

VX_PROPERTIES(CCreditsHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xF001, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xF002, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xF003, m_fnmMessage, "Scroll Text", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF004, m_fTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF006, m_fTimeOld, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xF005, m_fEntryCount, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xF00A, m_bEnd, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xF00F, m_penEndCreditsTrigger, "EndCredits trigger", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xF014, m_bDataError, "", 0, 0),
};
VX_COMPONENTS(CCreditsHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MessageHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\MessageHolder.tex"),
};
VX_STATE_TABLE(CCreditsHolder);
VX_CLASS_RECORD_PLAIN(CCreditsHolder, VX_PROPERTY_COUNT(CCreditsHolder), VX_COMPONENT_COUNT(CCreditsHolder),
                      CRationalEntity_DLLClass, CLASSNAME_CREDITS_HOLDER, "Thumbnails\\ScrollHolder.tbn",
                      240);

namespace {

constexpr const char *EntriesChunkID = "CRED";
constexpr const char *CreditsFontFile = "Fonts\\Display3-normal.fnt";
// Numbers beyond this are not taken: no credits entry is that large, and drawing would overflow.
constexpr FLOAT MaxCreditNumber = 1e6f;
// The saved size of an entry without its texts' bytes.
constexpr SLONG SavedEntryBytes = 3 * 4 + 5 * 4;

// An integer at the start of the text (after spaces, as a scan would); where it ended goes to pchEnd.
bool ReadInteger(const char *pch, INDEX &i, const char *&pchEnd) {
  char *pchAfter = nullptr;
  // strtol reports a number out of range only through errno and does not reset it, so an old error
  // has to be cleared first.
  errno = 0;
  const long l = std::strtol(pch, &pchAfter, 10);
  pchEnd = pchAfter;
  // The limit is checked on the long, before the cast, because a long can be wider than INDEX. On
  // failure i keeps its old value, which ReadPosition relies on.
  if (pchAfter == pch || errno == ERANGE || l < -(long)MaxCreditNumber || l > (long)MaxCreditNumber) {
    return false;
  }
  i = (INDEX)l;
  return true;
}

bool ReadNumber(const CTString &str, FLOAT &f) {
  const char *pch = str.c_str();
  char *pchAfter = nullptr;
  const FLOAT fRead = std::strtof(pch, &pchAfter);
  // An overflowing number comes back as infinity and is refused with the texts "inf" and "nan"; f
  // then keeps what it had.
  if (pchAfter == pch || !std::isfinite(fRead) || std::fabs(fRead) > MaxCreditNumber) return false;
  f = fRead;
  return true;
}

// "x,y": each that reads is taken, as a scan of the pair takes the first when the second fails.
void ReadPosition(const CTString &str, CCreditEntry &ce) {
  const char *pchEnd = nullptr;
  // "320,240" sets both. "320,abc" sets x to 320 and keeps the previous entry's y; a text that
  // does not start with a number changes neither.
  if (!ReadInteger(str.c_str(), ce.ce_iX, pchEnd)) return;
  if (*pchEnd != ',') return;
  ReadInteger(pchEnd + 1, ce.ce_iY, pchEnd);
}

} // namespace

// The first line is CREDITS. Each entry then takes nine lines: a separator whose content is not
// looked at, ENTRY, position, scale, alignment, three texts and the wait. The list ends at END or
// with the file; a file that stops inside an entry throws.
std::vector<CCreditEntry> ReadCredits_t(const std::vector<CTString> &astrLines, const CTString &strName) {
  if (astrLines.empty() || !(TrimmedRight(astrLines[0]) == "CREDITS")) {
    ThrowF_t("%s line 1: expected CREDITS", strName.c_str());
  }
  std::vector<CCreditEntry> ace;
  // What a field that does not read keeps.
  CCreditEntry cePrevious;
  size_t i = 1;
  const auto NextLine = [&](const char *strWhat) -> const CTString & {
    if (i >= astrLines.size()) {
      // The missing line has not been counted yet, hence i + 1 to number lines from 1.
      ThrowF_t("%s line %d: the file ends inside an entry, expected %s", strName.c_str(), int(i + 1),
               strWhat);
    }
    return astrLines[i++];
  };
  while (i < astrLines.size()) {
    // The separator; a file may end after it.
    i++;
    if (i >= astrLines.size()) break;
    const CTString strKeyword = TrimmedRight(astrLines[i++]);
    if (strKeyword == "END") break;
    // Here i has already moved past the keyword, so it is that line's number counted from 1.
    if (!(strKeyword == "ENTRY")) ThrowF_t("%s line %d: expected ENTRY or END", strName.c_str(), int(i));
    // Starting from the previous entry lets position, scale and wait carry over when their lines
    // do not read. Alignment and texts are set anew for each entry, and an unknown alignment word
    // means left.
    CCreditEntry ce = cePrevious;
    ReadPosition(NextLine("a position"), ce);
    ReadNumber(NextLine("a scale"), ce.ce_fScale);
    const CTString strAlign = TrimmedRight(NextLine("an alignment"));
    ce.ce_iAlign = strAlign == "CENTER"  ? CCreditEntry::ALIGN_CENTER
                   : strAlign == "RIGHT" ? CCreditEntry::ALIGN_RIGHT
                                         : CCreditEntry::ALIGN_LEFT;
    ce.ce_strTitle = NextLine("the first text line");
    ce.ce_strName = NextLine("the second text line");
    ce.ce_strQuote = NextLine("the third text line");
    ReadNumber(NextLine("a wait"), ce.ce_fWait);
    ace.push_back(ce);
    cePrevious = ce;
  }
  return ace;
}

CCreditsHolder::CCreditsHolder() = default;
CCreditsHolder::~CCreditsHolder() = default;

void CCreditsHolder::SetDefaultProperties() {
  SetScreenDefaults("Credits holder");
  m_fTime = 0.0f;
  m_fTimeOld = 0.0f;
  m_fEntryCount = 0.0f;
  m_bEnd = FALSE;
  m_penEndCreditsTrigger = nullptr;
  m_bDataError = FALSE;
  CRationalEntity::SetDefaultProperties();
}

// Read_t takes the fields back in exactly this order and with these types, so the two have to
// change together, along with SavedEntryBytes.
void CCreditsHolder::Write_t(CTStream *pstr) {
  CRationalEntity::Write_t(pstr);
  pstr->WriteID_t(EntriesChunkID);
  *pstr << (SLONG)m_aceEntries.size();
  for (const CCreditEntry &ce : m_aceEntries) {
    *pstr << ce.ce_strTitle << ce.ce_strName << ce.ce_strQuote << (SLONG)ce.ce_iAlign << (SLONG)ce.ce_iX
          << (SLONG)ce.ce_iY << ce.ce_fScale << ce.ce_fWait;
  }
}

void CCreditsHolder::Read_t(CTStream *pstr) {
  CRationalEntity::Read_t(pstr);
  pstr->ExpectID_t(EntriesChunkID);
  SLONG ct = 0;
  *pstr >> ct;
  const SLONG slLeft = pstr->GetStreamSize() - pstr->GetPos_t();
  // An entry takes at least 32 bytes: three string lengths and five values of 4 bytes. With 320
  // bytes left, at most 10 entries can follow, so a damaged count is refused before memory is
  // reserved for it.
  if (ct < 0 || ct > slLeft / SavedEntryBytes) {
    ThrowF_t("Bad credits entry count %d in %s", int(ct), pstr->GetDescription().c_str());
  }
  // Reading into a local list keeps the present entries whole when the stream throws halfway.
  std::vector<CCreditEntry> aceRead((size_t)ct);
  for (CCreditEntry &ce : aceRead) {
    SLONG slAlign = 0, slX = 0, slY = 0;
    *pstr >> ce.ce_strTitle >> ce.ce_strName >> ce.ce_strQuote >> slAlign >> slX >> slY >> ce.ce_fScale >>
        ce.ce_fWait;
    ce.ce_iAlign = slAlign;
    ce.ce_iX = slX;
    ce.ce_iY = slY;
  }
  m_aceEntries = std::move(aceRead);
  // Makes the next drawn frame load the font again, as it is not part of the stream.
  m_bDataLoaded = FALSE;
}

void CCreditsHolder::Copy(CEntity &enOther, ULONG ulFlags) {
  CRationalEntity::Copy(enOther, ulFlags);
  // The other entity has to be a CCreditsHolder, as the cast does not check it.
  m_aceEntries = static_cast<CCreditsHolder &>(enOther).m_aceEntries;
}

BOOL CCreditsHolder::ReadContent() {
  // The old entries go first, so a file that fails to load leaves none behind. The count and the
  // error flag change only after a full read.
  m_aceEntries.clear();
  try {
    if (m_fnmMessage.IsEmpty()) ThrowF_t("No credits file given");
    m_aceEntries = ReadCredits_t(LoadTextLines_t(m_fnmMessage), m_fnmMessage);
  } catch (const CTString &strError) {
    CPrintF("%s\n", strError.c_str());
    CPrintF("Error loading credits file '%s'!\n", m_fnmMessage.c_str());
    return FALSE;
  }
  m_fEntryCount = (FLOAT)m_aceEntries.size();
  m_bDataError = FALSE;
  return TRUE;
}

void CCreditsHolder::DropContent() {
  m_aceEntries.clear();
  m_aceEntries.shrink_to_fit();
}

BOOL CCreditsHolder::ClockRunsOn() const {
  return !m_bEnd;
}

// Returns 1 for the frame that loaded the font and 0 for the others, also when loading failed. A
// failure sets m_bDataError, so the load is not tried and reported again every frame; a later
// successful ReadContent clears it.
FLOAT CCreditsHolder::Credits_Render(CEntity *, CDrawPort *pdp) {
  if (m_bDataError) return 0.0f;
  // The credits were read at the start; the font comes with the first frame, which draws already.
  const FLOAT fLoaded = m_bDataLoaded ? 0.0f : 1.0f;
  if (!m_bDataLoaded) {
    try {
      m_fdCreditsFont.Load_t(CTFileName(CreditsFontFile));
    } catch (const CTString &strError) {
      CPrintF("%s\n", strError.c_str());
      m_aceEntries.clear();
      m_bDataError = TRUE;
      return 0.0f;
    }
    m_bDataLoaded = TRUE;
  }
  const FLOAT t = ClockAtFrame();
  // Positions are laid out for a height of 480 and both axes scale by the height: on 960 lines an
  // x of 320 becomes 640.
  const FLOAT s = pdp->GetHeight() / 480.0f;
  // The block of the time: it starts at B, where the waits before it end, and lasts its own wait.
  const size_t ct = m_aceEntries.size();
  FLOAT fEnd = 0.0f, fStart = 0.0f;
  size_t iFirst = 0;
  // With waits of 0, 4, 0 and 3 and a time of 5, the first block ends at 4, so iFirst becomes 2
  // and fStart 4; the last entry takes fEnd to 7 and stops the search. Entries 2 and 3 are drawn
  // from 4 on and are gone by 6.
  for (size_t j = 0; j < ct; j++) {
    if (m_aceEntries[j].ce_fWait == 0.0f) continue;
    fEnd += m_aceEntries[j].ce_fWait;
    if (fEnd > t) break;
    iFirst = j + 1;
    fStart = fEnd;
    // The last block's time is over and nothing is drawn any more.
    if (iFirst >= ct) return fLoaded;
  }
  // Catches an empty list, for which the loop does not run.
  if (iFirst >= ct) return fLoaded;
  // Gone a second before the next block comes.
  const FLOAT fFade = TimeFadeRatio(t, fStart, fEnd - 1.0f, 0.2f, 0.2f);
  // White, with the fade in the lowest byte as opacity: 0.5 gives 127.
  const COLOR col = 0xFFFFFF00UL | (UBYTE)(INDEX)(fFade * 255.0f);
  pdp->SetTextAspect(1.0f);
  for (size_t j = iFirst; j < ct; j++) {
    const CCreditEntry &ce = m_aceEntries[j];
    const PIX pixX = ScreenPix(ce.ce_iX * s);
    FLOAT fY = ce.ce_iY * s;
    const BOOL bCenter = ce.ce_iAlign == CCreditEntry::ALIGN_CENTER;
    // Reads fY by reference, so each call draws at the height reached so far. Rounding to pixels
    // happens only here, and fY itself stays exact, so errors do not add up over the lines.
    const auto Put = [&](const CTString &str, CFontData *pfd, FLOAT fScaling) {
      pdp->SetFont(pfd);
      pdp->SetTextScaling(s * ce.ce_fScale * fScaling);
      const PIX pixY = ScreenPix(fY);
      if (bCenter) {
        pdp->PutTextC(str, pixX, pixY, col);
      } else if (ce.ce_iAlign == CCreditEntry::ALIGN_RIGHT) {
        pdp->PutTextR(str, pixX, pixY, col);
      } else {
        pdp->PutText(str, pixX, pixY, col);
      }
    };
    CFontData *pfdSmall = bCenter ? &m_fdCreditsFont : _pfdDisplayFont;
    Put(ce.ce_strTitle, _pfdDisplayFont, 1.2f);
    // At a scale of 1 on 480 lines the second text stands 21.6 below the first, and the third 33
    // below the second.
    fY += ce.ce_fScale * 1.2f * s * 15.0f * 1.2f;
    Put(ce.ce_strName, pfdSmall, 2.0f);
    fY += ce.ce_fScale * 2.0f * s * 15.0f * 1.1f;
    Put(ce.ce_strQuote, pfdSmall, 0.75f);
    // The entry with a wait closes the block; the next one belongs to a later time.
    if (ce.ce_fWait != 0.0f) break;
  }
  return fLoaded;
}

// Ignores the event it is started with and goes straight on to the clock's next state.
BOOL CCreditsHolder::RunClock(const CEntityEvent &) {
  Jump(StateRunClock, StateRunClock_03, FALSE, EInternal());
  return TRUE;
}
