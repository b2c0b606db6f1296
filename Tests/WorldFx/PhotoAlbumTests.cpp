// The photo album: its pages in order with the uncovered page on the right, the blank back a second into each
// turn, the last page left showing, back-to-back turns with no page wait, a second start from the first page,
// and an album saved mid-way through its pages and continued.
#include "Support/SaveContinue.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "world_fx/PhotoAlbum.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Album = CPhotoAlbum;

// What the album showed when a page began to turn and when its blank back came up.
struct Turn {
  TIME tmStart = -1.0f;
  SLONG idPage = 0;
  SLONG idUncovered = 0;
  TIME tmBlank = -1.0f;
};

class PhotoAlbumTest : public ClockedWorldTest {
protected:
  Album *MakeAlbum(FLOAT fPageWait) {
    LoadWorldText_t(wo,
                    "entity \"PhotoAlbum\"\n  name \"Album\"\n  \"Page wait\" = " +
                        std::to_string(fPageWait) + "\n  start\nend\n",
                    "album.world");
    return VX_AS(CPhotoAlbum, wo.GetEntityWithName("Album"));
  }

  // The texture data an attachment shows, none when the attachment is absent.
  static const CTextureData *PageShown(Album &en, INDEX iAttachment) {
    const CAttachmentModelObject *pamo = en.GetModelObject()->GetAttachmentModel(iAttachment);
    return pamo != nullptr ? pamo->amo_moModelObject.mo_toTexture.GetData() : nullptr;
  }

  // The page component whose texture an attachment shows, 0 when none of them.
  static SLONG PageId(Album &en, INDEX iAttachment) {
    const CTextureData *ptd = PageShown(en, iAttachment);
    if (ptd == nullptr) return 0;
    for (SLONG id = Album::TEXTURE_PAGE01; id <= SLONG(Album::TEXTURE_BLANK_PAGE); id++) {
      if (en.GetTextureDataForComponent(id) == ptd) return id;
    }
    return 0;
  }

  // Runs the world for a time, noting each turn.
  std::vector<Turn> Run(Album &en, TIME tmFor) {
    std::vector<Turn> aTurns;
    // A turn begins when a picture shows on the turning page after none or after a blank back (with no page
    // wait, one turn follows another within a tick).
    SLONG idBefore = 0;
    const INDEX ctTicks = INDEX(std::lround(tmFor / CTimer::TickQuantum));
    for (INDEX i = 0; i < ctTicks; i++) {
      wo.Tick();
      const bool bShown = PageShown(en, Album::AttachmentTurningPage) != nullptr;
      const SLONG idTurning = PageId(en, Album::AttachmentTurningPage);
      const bool bBlank = idTurning == SLONG(Album::TEXTURE_BLANK_PAGE);
      if (bShown && !bBlank && (idBefore == 0 || idBefore == SLONG(Album::TEXTURE_BLANK_PAGE))) {
        aTurns.push_back({_pTimer->CurrentTick(), idTurning, PageId(en, Album::AttachmentRightPage), -1.0f});
      } else if (bShown && bBlank && !aTurns.empty() && aTurns.back().tmBlank < 0.0f) {
        aTurns.back().tmBlank = _pTimer->CurrentTick();
      }
      idBefore = bShown ? idTurning : 0;
    }
    return aTurns;
  }
};

const std::vector<SLONG> _aidTurned = {Album::TEXTURE_PAGE01, Album::TEXTURE_PAGE02,    Album::TEXTURE_PAGE03,
                                       Album::TEXTURE_PAGE04, Album::TEXTURE_PAGE_JOKE, Album::TEXTURE_PAGE05,
                                       Album::TEXTURE_PAGE06};

// The book opens in 1.5 s, pauses 0.1 s, then each page waits and turns in 1.6 s (the stand-in's lengths).
TEST_F(PhotoAlbumTest, TurnsThePagesInOrderWithTheBlankBackASecondIn) {
  for (const FLOAT fPageWait : {0.5f, 0.0f}) {
    SCOPED_TRACE(fPageWait);
    Album *pen = MakeAlbum(fPageWait);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(PageId(*pen, Album::AttachmentLeftPage), Album::TEXTURE_BLANK_PAGE);
    EXPECT_EQ(PageId(*pen, Album::AttachmentRightPage), Album::TEXTURE_PAGE01);
    const TIME tmStart = _pTimer->CurrentTick();
    pen->SendEvent(EStart());
    const std::vector<Turn> aTurns = Run(*pen, 1.6f + 7 * (fPageWait + 1.6f) + 1.0f);
    ASSERT_EQ(aTurns.size(), _aidTurned.size());
    for (size_t i = 0; i < aTurns.size(); i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(aTurns[i].idPage, _aidTurned[i]);
      // The turn uncovers the next page on the right.
      EXPECT_EQ(aTurns[i].idUncovered, _aidTurned[i] + 1);
      const TIME tmExpected = tmStart + 1.6f + fPageWait + FLOAT(i) * (fPageWait + 1.6f);
      EXPECT_NEAR(aTurns[i].tmStart, tmExpected, 1.5f * CTimer::TickQuantum);
      EXPECT_NEAR(aTurns[i].tmBlank - aTurns[i].tmStart, 1.0f, 0.01f);
    }
    EXPECT_EQ(pen->m_iPage, INDEX(Album::TEXTURE_PAGE07));
    EXPECT_EQ(PageId(*pen, Album::AttachmentRightPage), Album::TEXTURE_PAGE07);
    EXPECT_EQ(PageShown(*pen, Album::AttachmentTurningPage), nullptr);
    wo.Clear();
  }
}

TEST_F(PhotoAlbumTest, ASecondStartTurnsAgainFromTheFirstPage) {
  Album *pen = MakeAlbum(0.5f);
  ASSERT_NE(pen, nullptr);
  pen->SendEvent(EStart());
  ASSERT_EQ(Run(*pen, 17.0f).size(), _aidTurned.size());
  pen->SendEvent(EStart());
  const std::vector<Turn> aTurns = Run(*pen, 17.0f);
  ASSERT_EQ(aTurns.size(), _aidTurned.size());
  EXPECT_EQ(aTurns.front().idPage, Album::TEXTURE_PAGE01);
  EXPECT_EQ(aTurns.back().idPage, Album::TEXTURE_PAGE06);
  EXPECT_EQ(PageId(*pen, Album::AttachmentRightPage), Album::TEXTURE_PAGE07);
}

TEST_F(PhotoAlbumTest, SavedMidWayRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(woMake,
                    "entity \"PhotoAlbum\"\n  name \"Album\"\n  \"Page wait\" = 0.3\n  start\nend\n"
                    "entity \"Trigger\"\n  name \"Open\"\n  \"Target 01\" = @Album\n"
                    "  \"Event type Target 01\" = \"Start event\"\n  \"Auto start\" = TRUE\n"
                    "  \"Wait\" = 0.5\n  start\nend\n",
                    "album.world");
  };
  // While the book opens, in a page wait, before and after a blank back, and after the last page.
  SaveContinue::ExpectContinuesAsStraight(pMake, 320, {20, 45, 62, 80, 100, 300});
}

} // namespace
