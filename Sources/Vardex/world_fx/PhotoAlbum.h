#pragma once
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Sound/SoundObject.h>

// Photo album states, in table order.
// clang-format off
#define CPhotoAlbum_STATES(PROCEDURE, WAIT)                       \
  PROCEDURE(WRITTEN, 0x02660000, -1, TurnPages)                   \
  WAIT(TIMER, 0x02660001, TurnPages_01, StateTurnPages_02)        \
  WAIT(WRITTEN, 0x02660002, TurnPages_02)                         \
  WAIT(TIMER, 0x02660003, TurnPages_03, StateTurnPages_04)        \
  WAIT(WRITTEN, 0x02660004, TurnPages_04)                         \
  WAIT(WRITTEN, 0x02660005, TurnPages_05)                         \
  WAIT(TIMER, 0x02660006, TurnPages_06, StateTurnPages_07)        \
  WAIT(WRITTEN, 0x02660007, TurnPages_07)                         \
  WAIT(TIMER, 0x02660008, TurnPages_08, StateTurnPages_09)        \
  WAIT(WRITTEN, 0x02660009, TurnPages_09)                         \
  WAIT(TIMER, 0x0266000a, TurnPages_10, StateTurnPages_11)        \
  WAIT(WRITTEN, 0x0266000b, TurnPages_11)                         \
  WAIT(WRITTEN, 0x0266000c, TurnPages_12)                         \
  PROCEDURE(WRITTEN, 1, -1, Main)                                 \
  WAIT(WRITTEN, 0x0266000d, Main_01)
// clang-format on

// A cut sequence's book: started, it opens and turns its pages one by one, each with a flip sound.
class VARDEX_API CPhotoAlbum : public CMovableModelEntity {
public:
  // Components, in table order; the page textures are consecutive, in the order they are shown.
  enum Component : ULONG {
    MODEL_BOOK = 0x2660A,
    TEXTURE_BOOK = 0x2660B,
    MODEL_PAGE = 0x2660C,
    TEXTURE_PAGE01 = 0x2660D,
    TEXTURE_PAGE02 = 0x2660E,
    TEXTURE_PAGE03 = 0x2660F,
    TEXTURE_PAGE04 = 0x26610,
    TEXTURE_PAGE_JOKE = 0x26611,
    TEXTURE_PAGE05 = 0x26612,
    TEXTURE_PAGE06 = 0x26613,
    TEXTURE_PAGE07 = 0x26614,
    TEXTURE_BLANK_PAGE = 0x26615,
    SOUND_PAGE_FLIP = 0x26632,
  };
  // The left-hand page, the right-hand page and the page being turned.
  static constexpr INDEX AttachmentLeftPage = 0;
  static constexpr INDEX AttachmentRightPage = 1;
  static constexpr INDEX AttachmentTurningPage = 2;

  FLOAT m_fStretch{};
  CTString m_strName;
  INDEX m_iPage{};
  FLOAT m_fPageWait{};
  CSoundObject m_soPage;

  CPhotoAlbum();
  ~CPhotoAlbum() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;

  VX_STATE_MEMBERS(CPhotoAlbum_STATES);

private:
  void StretchBook();
  void SetPageTexture(INDEX iAttachment, SLONG idTexture);
};
VX_DECLARE_CLASS_RECORD(CPhotoAlbum);
