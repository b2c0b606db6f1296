// The shell: any text as console commands and as a file of persistent symbols, with the library's
// declarations in place.
#include "FuzzSupport.h"

#include <Engine/Base/Shell.h>
#include <Engine/Base/Stream.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  const CTString strText = FuzzText(pub, ct);
  _pShell->Execute(strText);
  CTMemoryStream strm("fuzz symbols");
  strm.SetBytes(std::vector<UBYTE>(pub, pub + ct));
  _pShell->LoadPersistentSymbols(strm);
  FuzzForget();
  return 0;
}
