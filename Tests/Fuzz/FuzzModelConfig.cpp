// Model configurations (.amc), read from a file of the fuzz data folder into a model object.
#include "FuzzSupport.h"

#include "player/ModelConfig.h"

#include <Engine/Models/ModelObject.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  _pFileSystem->SetRoot(CTString(FuzzDataFolder().string()));
  SaveStringVar(CTFileName("Models\\Player\\Fuzz.amc"), FuzzText(pub, ct));
  for (BOOL bPreview : {FALSE, TRUE}) {
    CModelObject mo;
    CTString strName;
    try {
      LoadModelConfig_t(mo, CTFileName("Models\\Player\\Fuzz.amc"), strName, bPreview);
    } catch (const CTString &) {
    }
  }
  FuzzForget();
  return 0;
}
