#pragma once
// Credits over the player's view: blocks of entries, each block at its own place, size and alignment, shown
// for its time with a fade in and out. A clocked screen holder whose clock runs until it is stopped; then it
// triggers its "EndCredits trigger".
#include "presentation/ScreenHolder.h"

#include <Engine/Graphics/Font.h>

#include <vector>

class CDrawPort;

// One entry of a credits file: up to three lines, where and how large they are drawn, and how long the block
// it ends stays (0: it belongs to the block of the entries after it).
struct VARDEX_API CCreditEntry {
  enum Align : INDEX { ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3 };
  CTString ce_strTitle;
  CTString ce_strName;
  CTString ce_strQuote;
  INDEX ce_iAlign = ALIGN_LEFT;
  // In 1/480 of the view's height.
  INDEX ce_iX = 0;
  INDEX ce_iY = 0;
  FLOAT ce_fScale = 1.0f;
  FLOAT ce_fWait = 0.0f;
};

// Reads a credits file's lines (the first "CREDITS", then entries until "END" or the end); throws
// "<name> line <n>: <why>" for a wrong header or keyword or a file ending inside an entry. A number that does
// not read keeps the previous entry's; the first entry's are position 0,0, scale 1, wait 0.
VARDEX_API std::vector<CCreditEntry> ReadCredits_t(const std::vector<CTString> &astrLines,
                                                   const CTString &strName);

// Credits holder states, in table order.
#define CCreditsHolder_STATES(PROCEDURE, WAIT)                                                               \
  VX_CLOCKED_SCREEN_STATES(PROCEDURE, WAIT, 0x00f0, RunClock, m_penEndCreditsTrigger)

class VARDEX_API CCreditsHolder : public CScreenHolder, public CScreenClock {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xF001,
    TEXTURE_MARKER = 0xF002,
  };
  using Announcement = ECredits;

  FLOAT m_fEntryCount{};
  // Ends the clock when set; the holder never sets it itself.
  BOOL m_bEnd{};
  CEntityPointer m_penEndCreditsTrigger;
  BOOL m_bDataError{};

  // The drawing side has its font; not saved, so a loaded game loads it again.
  BOOL m_bDataLoaded = FALSE;
  CFontData m_fdCreditsFont;
  // The credits, read once at the start and kept with the holder (and in its saved game) until it ends.
  std::vector<CCreditEntry> m_aceEntries;

  CCreditsHolder();
  ~CCreditsHolder() override;
  void SetDefaultProperties() override;
  void Read_t(CTStream *pstr) override;
  void Write_t(CTStream *pstr) override;
  void Copy(CEntity &enOther, ULONG ulFlags) override;

  // Draws the block of the credits' time; 1 on the frame that loads the font, which draws too, else 0.
  FLOAT Credits_Render(CEntity *penThis, CDrawPort *pdp);

  // A file that does not read as credits is reported, and the holder ends.
  BOOL ReadContent();
  void DropContent();
  BOOL ClockRunsOn() const;

  VX_STATE_MEMBERS(CCreditsHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CCreditsHolder);
