// The scroll's and the text effect's text files: split into lines, then drawn as a scroll and as a centred
// block.
#include "FuzzSupport.h"

#include "common/ScreenTexts.h"
#include "presentation/ScrollHolder.h"
#include "presentation/TextFXHolder.h"

#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/World/World.h>

// Draws each input's lines through both holders into a 64 by 48 raster. The world and its two
// entities are built on the first input and reused, so the lines and times are set afresh before
// drawing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  // Function statics are built when first reached, here after the library that supplies the entity
  // classes is loaded.
  static CWorld wo;
  static CScrollHolder *penScroll = static_cast<CScrollHolder *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\ScrollHolder.ecl")));
  static CTextFXHolder *penText = static_cast<CTextFXHolder *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\TextFXHolder.ecl")));
  std::vector<CTString> astr;
  // A refused text leaves astr empty, so both holders still draw, with no lines.
  try {
    astr = SplitTextLines_t(std::string(reinterpret_cast<const char *>(pub), ct), "Fuzz.txt");
  } catch (const CTString &) {
  }
  penScroll->m_astrLines = astr;
  penText->m_astrLines = astr;
  penText->m_tmFadeInStart = 0.0f;
  CRaster ra(64, 48);
  CDrawPort dp(&ra);
  dp.Lock();
  for (FLOAT fTime : {0.0f, 2.5f, 40.0f}) {
    // With both times equal, any blend between them gives exactly fTime.
    penScroll->m_fTime = penScroll->m_fTimeOld = fTime;
    penScroll->RenderScrollText(penScroll, &dp);
  }
  penText->TextFX_Render(penText, &dp);
  dp.Unlock();
  FuzzForget();
  return 0;
}
