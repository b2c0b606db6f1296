// The emanating particles' saved chunk: any bytes read as an emitter's "EMT0" chunk, then stepped, drawn and
// written again.
#include "FuzzSupport.h"

#include "particles/Emiter.h"

#include <Engine/Base/Stream.h>
#include <Engine/Graphics/Particles.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  CTMemoryStream strm("fuzz emitter");
  strm.SetBytes(std::vector<UBYTE>(pub, pub + ct));
  CEmiter em;
  try {
    em.Read_t(strm);
  } catch (const CTString &) {
    return 0;
  }
  em.AnimateParticles();
  em.RenderParticles();
  CTMemoryStream strmOut;
  em.Write_t(strmOut);
  _aprcParticleCalls.clear();
  FuzzForget();
  return 0;
}
