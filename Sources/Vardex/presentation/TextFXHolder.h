#pragma once
// A short text in the middle of the player's view: started, it registers with the world settings controller
// and fades in; stopped, or after its "Auto fade out time", it fades out and unregisters. It waits for
// further starts.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

#include <vector>

class CDrawPort;

// Text-effect holder states, in table order.
// clang-format off
#define CTextFXHolder_STATES(PROCEDURE, WAIT)                      \
  PROCEDURE(WRITTEN, 0x00ef0000, -1, AutoFadeOut)                  \
  WAIT(TIMER, 0x00ef0001, AutoFadeOut_01, StateAutoFadeOut_02)     \
  WAIT(GOTO, 0x00ef0002, AutoFadeOut_02, StateFadeOut)             \
  PROCEDURE(WRITTEN, 0x00ef0003, -1, FadeOut)                      \
  WAIT(TIMER, 0x00ef0004, FadeOut_01, StateFadeOut_02)             \
  WAIT(WRITTEN, 0x00ef0005, FadeOut_02)                            \
  WAIT(RETURN, 0x00ef0006, FadeOut_03, EReturn)                    \
  PROCEDURE(WRITTEN, 1, -1, Main)                                  \
  WAIT(TIMER, 0x00ef0007, Main_01, StateMain_02)                   \
  WAIT(WRITTEN, 0x00ef0008, Main_02)                               \
  WAIT(WRITTEN, 0x00ef0009, Main_03)                               \
  WAIT(WRITTEN, 0x00ef000a, Main_04)
// clang-format on

class VARDEX_API CTextFXHolder : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xEF01,
    TEXTURE_MARKER = 0xEF02,
  };
  // "Auto fade out time" that leaves the text until it is stopped.
  static constexpr FLOAT NoAutoFadeOut = -1.0f;
  // The fade times of a holder not started yet, or not faded out since its start.
  static constexpr TIME NotYet = 1000000.0f;

  CTString m_strName;
  // Made from "Text file" whenever it is asked for.
  mutable CTString m_strDescription;
  CTFileName m_fnmMessage;
  TIME m_tmFadeInStart{};
  TIME m_tmFadeOutStart{};
  FLOAT m_tmFadeInLen{};
  FLOAT m_tmFadeOutLen{};
  FLOAT m_tmAutoFadeOut{};
  BOOL m_bDataError{};

  // The text, read once at the start and kept with the holder (and in its saved game).
  std::vector<CTString> m_astrLines;

  CTextFXHolder();
  ~CTextFXHolder() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  void Read_t(CTStream *pstr) override;
  void Write_t(CTStream *pstr) override;
  void Copy(CEntity &enOther, ULONG ulFlags) override;

  // Draws the centred block while it shows; 1 when it drew, else 0.
  FLOAT TextFX_Render(CEntity *penThis, CDrawPort *pdp);

  VX_STATE_MEMBERS(CTextFXHolder_STATES);

private:
  BOOL LoadText();
  void Announce(BOOL bStart);
};
VX_DECLARE_CLASS_RECORD(CTextFXHolder);
