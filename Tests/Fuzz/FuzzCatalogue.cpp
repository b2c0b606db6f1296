// Resource descriptions: any text as the data folder's catalogue and as a model's side file.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  _pFileSystem->SetRoot(CTString(FuzzDataFolder().string()));
  const CTString strText = FuzzText(pub, ct);
  SaveStringVar(CTFileName(CResourceStock::CatalogueFile), strText);
  SaveStringVar(CTFileName("Models\\Side.mdl.txt"), strText);
  _pResourceStock->ReadCatalogue();
  for (const char *strFile :
       {"Models\\Side.mdl", "ModelsZT\\Player\\GravixTarro\\Player.mdl", "Models\\A.tex", "Models\\A.ani"}) {
    const CTFileName fnm(strFile);
    _pResourceStock->Obtain(CResourceStock::KindForFile(fnm), fnm);
  }
  FuzzForget();
  return 0;
}
