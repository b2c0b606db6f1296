/*
 * Plays a book that opens and turns its pages through a chain of timed states. Main builds the
 * closed book with a left and a right page and then waits; a start event calls TurnPages, which
 * opens the book, pauses and enters a loop. A round of the loop waits, hangs a third page on the
 * book, lets it turn, blanks it part-way and takes it off again. m_iPage carries the current page
 * from round to round. Timed waits are entered with EBegin once the timer is set, while steps that
 * follow at once are entered with EInternal.
 */
#include "world_fx/PhotoAlbum.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"

#include <Engine/Models/ModelObject.h>

namespace {
constexpr COLOR AlbumColor = 0x7F0000FFUL;
// The book's animations: closed, opening; the pages': closed left, opening left, turning, closed right,
// opening right.
constexpr INDEX AnimBookClosed = 0;
constexpr INDEX AnimBookOpen = 1;
constexpr INDEX AnimLeftClosed = 0;
constexpr INDEX AnimLeftOpen = 2;
constexpr INDEX AnimPageTurn = 2;
constexpr INDEX AnimRightClosed = 3;
constexpr INDEX AnimRightOpen = 4;
// After the book has opened, before the first page wait.
constexpr TIME OpenPause = 0.1f;
// How long into a turn the turning page shows its blank back.
constexpr TIME BlankBackAfter = 1.0f;
} // namespace

// The engine matches stored values to properties by these ids, so a property must keep its id.
// Rows with an empty name hold running state and are not offered in the editor.
VX_PROPERTIES(CPhotoAlbum){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26601, m_fStretch, "Stretch", 'S', AlbumColor),
    VX_PROPERTY(EPT_STRING, nullptr, 0x26602, m_strName, "Name", 'N', AlbumColor),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x26603, m_iPage, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26604, m_fPageWait, "Page wait", 'W', AlbumColor),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x2660A, m_soPage, "", 0, 0),
};
// The ids from TEXTURE_PAGE01 to TEXTURE_BLANK_PAGE must stay without a gap: Precache walks them
// as a range, and a turn finds the page beneath as m_iPage + 1.
VX_COMPONENTS(CPhotoAlbum){
    VX_COMPONENT(ECT_MODEL, MODEL_BOOK, "EFNMModelsZT\\CutSequences\\Book\\Book.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOOK, "EFNMModelsZT\\CutSequences\\Book\\Book.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_PAGE, "EFNMModelsZT\\CutSequences\\Book\\CoverPages.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE01, "EFNMModelsZT\\CutSequences\\Book\\Page01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE02, "EFNMModelsZT\\CutSequences\\Book\\Page02.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE03, "EFNMModelsZT\\CutSequences\\Book\\Page03.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE04, "EFNMModelsZT\\CutSequences\\Book\\Page04.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE_JOKE, "EFNMModelsZT\\CutSequences\\Book\\PageJoke.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE05, "EFNMModelsZT\\CutSequences\\Book\\Page05.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE06, "EFNMModelsZT\\CutSequences\\Book\\Page06.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PAGE07, "EFNMModelsZT\\CutSequences\\Book\\Page07.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLANK_PAGE, "EFNMModelsZT\\CutSequences\\Book\\Blank_Page.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_PAGE_FLIP, "EFNMModelsZT\\CutSequences\\Book\\Sounds\\PageFlip.wav"),
};
VX_STATE_TABLE(CPhotoAlbum);
VX_CLASS_RECORD_PLAIN(CPhotoAlbum, VX_PROPERTY_COUNT(CPhotoAlbum), VX_COMPONENT_COUNT(CPhotoAlbum),
                      CMovableModelEntity_DLLClass, CLASSNAME_PHOTO_ALBUM, "Thumbnails\\PhotoAlbum.tbn", 614);

CPhotoAlbum::CPhotoAlbum() = default;
CPhotoAlbum::~CPhotoAlbum() = default;

void CPhotoAlbum::SetDefaultProperties() {
  m_fStretch = 1.0f;
  m_strName = "Photo album";
  // Not a page number but a texture component id once the turning starts; -1 stands for none until
  // then.
  m_iPage = -1;
  m_fPageWait = 0.5f;
  m_soPage.SetOwner(this);
  CMovableModelEntity::SetDefaultProperties();
}

void CPhotoAlbum::Precache() {
  CMovableModelEntity::Precache();
  CDLLEntityClass *pdec = GetClass();
  // The bound is included, so the blank page is loaded along with the eight picture pages.
  for (SLONG idTexture = TEXTURE_PAGE01; idTexture <= SLONG(TEXTURE_BLANK_PAGE); idTexture++)
    pdec->PrecacheTexture(idTexture);
  pdec->PrecacheSound(SOUND_PAGE_FLIP);
}

const CTString &CPhotoAlbum::GetName() const {
  return m_strName;
}

BOOL CPhotoAlbum::IsTargetable() const {
  return TRUE;
}

BOOL CPhotoAlbum::IsImportant() const {
  return TRUE;
}

// Stretching a model also stretches the attachments it has at that moment, so this must be called
// again after a page is added.
void CPhotoAlbum::StretchBook() {
  GetModelObject()->StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
}

// Does nothing when the book has no such attachment, so callers need not check for the page first.
void CPhotoAlbum::SetPageTexture(INDEX iAttachment, SLONG idTexture) {
  if (CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(iAttachment))
    pamo->amo_moModelObject.SetTextureData(GetTextureDataForComponent(idTexture));
}

BOOL CPhotoAlbum::TurnPages(const CEntityEvent &) {
  CModelObject &mo = *GetModelObject();
  mo.PlayAnim(AnimBookOpen, 0);
  if (CAttachmentModelObject *pamo = mo.GetAttachmentModel(AttachmentLeftPage))
    pamo->amo_moModelObject.PlayAnim(AnimLeftOpen, 0);
  if (CAttachmentModelObject *pamo = mo.GetAttachmentModel(AttachmentRightPage))
    pamo->amo_moModelObject.PlayAnim(AnimRightOpen, 0);
  // The flip is at full volume within 500 units and fades out towards 1000.
  m_soPage.Set3DParameters(1000.0f, 500.0f, 2.0f, 1.0f);
  PlaySound(m_soPage, SOUND_PAGE_FLIP, SOF_3D);
  // The wait lasts as long as the cover's own animation, so a changed model needs no new timing
  // here.
  SetTimerAfter(mo.GetAnimLength(AnimBookOpen));
  Jump(StateTurnPages, StateTurnPages_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPhotoAlbum::H0x02660002_TurnPages_02(const CEntityEvent &) {
  SetTimerAfter(OpenPause);
  Jump(StateTurnPages_02, StateTurnPages_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPhotoAlbum::H0x02660004_TurnPages_04(const CEntityEvent &) {
  m_iPage = TEXTURE_PAGE01;
  Jump(StateTurnPages_04, StateTurnPages_05, FALSE, EInternal());
  return TRUE;
}

// Head of the page loop. The last page is uncovered but never turned: at 0x26613 (TEXTURE_PAGE06)
// there is one more turn, which reveals 0x26614 (TEXTURE_PAGE07), and on the next pass the loop
// ends. That makes seven turns for eight pages.
BOOL CPhotoAlbum::H0x02660005_TurnPages_05(const CEntityEvent &) {
  if (m_iPage < (INDEX)TEXTURE_PAGE07 && m_fPageWait <= 0.0f) {
    // No page wait: the next turn begins in this tick, not in the next.
    Jump(StateTurnPages_05, StateTurnPages_07, FALSE, EInternal());
  } else if (m_iPage < (INDEX)TEXTURE_PAGE07) {
    SetTimerAfter(m_fPageWait);
    Jump(StateTurnPages_05, StateTurnPages_06, FALSE, EBegin());
  } else {
    Jump(StateTurnPages_05, StateTurnPages_12, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPhotoAlbum::H0x02660007_TurnPages_07(const CEntityEvent &) {
  CModelObject &mo = *GetModelObject();
  // The turning page starts with the picture that the right-hand page has shown so far, which
  // hides the change of texture beneath it.
  AddAttachmentToModel(this, mo, AttachmentTurningPage, MODEL_PAGE, m_iPage, 0, 0, 0);
  StretchBook();
  if (CAttachmentModelObject *pamo = mo.GetAttachmentModel(AttachmentTurningPage))
    pamo->amo_moModelObject.PlayAnim(AnimPageTurn, 0);
  PlaySound(m_soPage, SOUND_PAGE_FLIP, SOF_3D);
  // The right-hand page shows the page the turn uncovers.
  SetPageTexture(AttachmentRightPage, m_iPage + 1);
  SetTimerAfter(BlankBackAfter);
  Jump(StateTurnPages_07, StateTurnPages_08, FALSE, EBegin());
  return TRUE;
}

BOOL CPhotoAlbum::H0x02660009_TurnPages_09(const CEntityEvent &) {
  SetPageTexture(AttachmentTurningPage, TEXTURE_BLANK_PAGE);
  const CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(AttachmentTurningPage);
  // The wait is what is left of the turn after the first second: a turn of 2.5 seconds leaves 1.5.
  // Without the attachment the length counts as 0 and the round ends at once.
  const FLOAT fTurn = pamo != nullptr ? pamo->amo_moModelObject.GetAnimLength(AnimPageTurn) : 0.0f;
  if (fTurn > BlankBackAfter) {
    SetTimerAfter(fTurn - BlankBackAfter);
    Jump(StateTurnPages_09, StateTurnPages_10, FALSE, EBegin());
  } else {
    // A turn no longer than the blank back's moment ends at once.
    Jump(StateTurnPages_09, StateTurnPages_11, FALSE, EInternal());
  }
  return TRUE;
}

// The left-hand page has been blank since Main and the turned page now shows its blank back, so
// taking it off leaves a blank page on that side. The attachment slot is then free for the next
// turn.
BOOL CPhotoAlbum::H0x0266000b_TurnPages_11(const CEntityEvent &) {
  RemoveAttachmentFromModel(*GetModelObject(), AttachmentTurningPage);
  m_iPage++;
  Jump(StateTurnPages_11, StateTurnPages_05, FALSE, EInternal());
  return TRUE;
}

// Returning hands control back to Main_01, which receives it as EReturn.
BOOL CPhotoAlbum::H0x0266000c_TurnPages_12(const CEntityEvent &) {
  Return(StateTurnPages_12, EVoid());
  return TRUE;
}

BOOL CPhotoAlbum::Main(const CEntityEvent &) {
  InitAsModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_BOOK);
  SetModelMainTexture(TEXTURE_BOOK);
  CModelObject &mo = *GetModelObject();
  AddAttachmentToModel(this, mo, AttachmentLeftPage, MODEL_PAGE, TEXTURE_BLANK_PAGE, 0, 0, 0);
  // The right-hand page begins with the picture that the first turn will carry away.
  AddAttachmentToModel(this, mo, AttachmentRightPage, MODEL_PAGE, TEXTURE_PAGE01, 0, 0, 0);
  mo.StartAnim(AnimBookClosed);
  if (CAttachmentModelObject *pamo = mo.GetAttachmentModel(AttachmentLeftPage))
    pamo->amo_moModelObject.PlayAnim(AnimLeftClosed, 0);
  if (CAttachmentModelObject *pamo = mo.GetAttachmentModel(AttachmentRightPage))
    pamo->amo_moModelObject.PlayAnim(AnimRightClosed, 0);
  StretchBook();
  // Called last, once model, textures, attachments and stretch are in place, so that the engine
  // takes in the finished book.
  ModelChangeNotify();
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// The album lives until the world ends; each start turns the pages again from the first.
BOOL CPhotoAlbum::H0x0266000d_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStart:
    Call(StateMain_01, StateTurnPages, TRUE, EVoid());
    return TRUE;
  // The end of a page run is taken here without a jump, so the album stays in this wait, ready for
  // another start.
  case EVENTCODE_EReturn:
  case EVENTCODE_EBegin:
    return TRUE;
  default:
    return FALSE;
  }
}
