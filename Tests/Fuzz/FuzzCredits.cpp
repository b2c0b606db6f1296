// Credits files: split into lines and read into entries, then drawn at a few times of their run.
#include "FuzzSupport.h"

#include "common/ScreenTexts.h"
#include "presentation/CreditsHolder.h"

#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/World/World.h>

// Feeds each input to a single credits holder, created on the first run and reused by later ones,
// so a run must replace the entries and times the previous one left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  static CWorld wo;
  static CCreditsHolder *pen = static_cast<CCreditsHolder *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\CreditsHolder.ecl")));
  try {
    pen->m_aceEntries = ReadCredits_t(
        SplitTextLines_t(std::string(reinterpret_cast<const char *>(pub), ct), "Fuzz.txt"), "Fuzz.txt");
  } catch (const CTString &) {
    // Text that cannot be read is drawn as an empty list instead of the previous input's entries.
    pen->m_aceEntries.clear();
  }
  pen->m_bDataLoaded = TRUE;
  CRaster ra(64, 48);
  CDrawPort dp(&ra);
  dp.Lock();
  for (FLOAT fTime : {0.0f, 0.7f, 3.0f, 9.5f, 1e6f}) {
    pen->m_fTime = pen->m_fTimeOld = fTime;
    pen->Credits_Render(pen, &dp);
  }
  dp.Unlock();
  FuzzForget();
  return 0;
}
