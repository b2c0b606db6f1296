// The shell: any text as console commands and as a file of persistent symbols, with the library's
// declarations in place. Each input starts from the shell as the library left it: what an input adds (its
// commands, values held for names nobody declared) goes with it, so the inputs do not pile up memory that
// the fuzzer would take for leaks and search for after every input.
#include "FuzzSupport.h"

#include <Engine/Base/Shell.h>
#include <Engine/Base/Stream.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  static const CShell shLoaded = *_pShell;
  const CTString strText = FuzzText(pub, ct);
  _pShell->Execute(strText);
  CTMemoryStream strm("fuzz symbols");
  strm.SetBytes(std::vector<UBYTE>(pub, pub + ct));
  _pShell->LoadPersistentSymbols(strm);
  *_pShell = shLoaded;
  FuzzForget();
  return 0;
}
