#pragma once
#include <Engine/Base/CTFileName.h>
#include <Engine/Entities/EntityClass.h>

#include <vector>

// Finds class records the way the engine does: by the exported C<Class>_DLLClass symbols of the loaded
// library, and by class file names ("Classes\Reminder.ecl" names CReminder).
class ENGINE_API CClassRegistry {
public:
  struct Entry {
    CTFileName cre_fnmClass;
    CDLLEntityClass *cre_pdec;
    // Registered by hand (a test's small stand-in) rather than found in a library.
    bool cre_bRegistered;
  };

  // Loads a library, finds every class record it exports and runs their class-initialisation hooks.
  // Throws an error text when the library cannot be loaded. Loading a library twice does nothing.
  void LoadLibrary_t(const CTString &strPath);
  // Runs the class-end hooks of every loaded library and unloads them.
  void UnloadLibraries();
  // Registers a record under a class file name; a registered record wins over the library's, and a
  // registered none hides the library's class (tests use it to make a class missing).
  void RegisterClass(const CTFileName &fnmClass, CDLLEntityClass *pdec);
  void UnregisterClass(const CTFileName &fnmClass);

  CDLLEntityClass *FindClass(const CTFileName &fnmClass) const;
  // The class file a record is known by; built from its symbol name when it came from a library.
  CTFileName ClassFileName(const CDLLEntityClass *pdec) const;
  // Every record found in loaded libraries, in symbol name order.
  const std::vector<Entry> &LibraryClasses() const { return cr_aeLibrary; }
  // Every record registered by hand, in registration order.
  const std::vector<Entry> &RegisteredClasses() const { return cr_aeRegistered; }
  // The file name of a loaded library's record symbol: "CReminder_DLLClass" -> "Classes\Reminder.ecl".
  static CTFileName ClassFileForSymbol(const CTString &strSymbol);
  // The symbol a class file's record is exported under: "Classes\Reminder.ecl" -> "CReminder_DLLClass".
  static CTString SymbolForClassFile(const CTFileName &fnmClass);
  // Exported names of a library's dynamic symbols that end with the suffix (from its ELF symbol table).
  static std::vector<CTString> ListExportedSymbols_t(const CTString &strPath, const char *strSuffix);

private:
  struct Library {
    CTString lib_strPath;
    void *lib_hHandle;
  };
  std::vector<Library> cr_alibLibraries;
  std::vector<Entry> cr_aeLibrary;
  std::vector<Entry> cr_aeRegistered;
};

ENGINE_API extern CClassRegistry *_pClassRegistry;
