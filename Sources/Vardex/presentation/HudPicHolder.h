#pragma once
// A picture over the player's view, at a chosen place and size: started, it registers with the world settings
// controller and fades in; stopped, or after its "Auto fade out time", it fades out and unregisters. It waits
// for further starts.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

#include <Engine/Models/ModelObject.h>

class CDrawPort;

// Picture holder states, in table order.
// clang-format off
#define CHudPicHolder_STATES(PROCEDURE, WAIT)                      \
  PROCEDURE(WRITTEN, 0x00f10000, -1, AutoFadeOut)                  \
  WAIT(TIMER, 0x00f10001, AutoFadeOut_01, StateAutoFadeOut_02)     \
  WAIT(GOTO, 0x00f10002, AutoFadeOut_02, StateFadeOut)             \
  PROCEDURE(WRITTEN, 0x00f10003, -1, FadeOut)                      \
  WAIT(TIMER, 0x00f10004, FadeOut_01, StateFadeOut_02)             \
  WAIT(WRITTEN, 0x00f10005, FadeOut_02)                            \
  WAIT(RETURN, 0x00f10006, FadeOut_03, EReturn)                    \
  PROCEDURE(WRITTEN, 1, -1, Main)                                  \
  WAIT(TIMER, 0x00f10007, Main_01, StateMain_02)                   \
  WAIT(WRITTEN, 0x00f10008, Main_02)                               \
  WAIT(WRITTEN, 0x00f10009, Main_03)                               \
  WAIT(WRITTEN, 0x00f1000a, Main_04)
// clang-format on

class VARDEX_API CHudPicHolder : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xF101,
    TEXTURE_MARKER = 0xF102,
  };
  // "Auto fade out time" that leaves the text until it is stopped.
  static constexpr FLOAT NoAutoFadeOut = -1.0f;
  // The fade times of a holder not started yet, or not faded out since its start.
  static constexpr TIME NotYet = 1000000.0f;

  CTString m_strName;
  // Made from "Picture file" whenever it is asked for.
  mutable CTString m_strDescription;
  CTFileName m_fnmMessage;
  TIME m_tmFadeInStart{};
  TIME m_tmFadeOutStart{};
  FLOAT m_tmFadeInLen{};
  FLOAT m_tmFadeOutLen{};
  FLOAT m_tmAutoFadeOut{};
  // Centre as fractions of the view's height and width; the size factor.
  FLOAT m_fYRatio{};
  FLOAT m_fXRatio{};
  FLOAT m_fPictureStretch{};

  // The holder's own picture, taken by the drawing side; not saved, so a loaded game takes it again.
  CTextureObject m_toPicture;
  BOOL m_bPictureLoaded = FALSE;
  BOOL m_bPictureError = FALSE;

  CHudPicHolder();
  ~CHudPicHolder() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;

  // Draws the picture while it shows; 1 when it drew, else 0.
  FLOAT DrawPicture(CEntity *penThis, CDrawPort *pdp);

  VX_STATE_MEMBERS(CHudPicHolder_STATES);

private:
  BOOL LoadPicture();
  void Announce(BOOL bStart);
};
VX_DECLARE_CLASS_RECORD(CHudPicHolder);
