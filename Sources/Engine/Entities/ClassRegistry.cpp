/*
 * Finds entity class records by class file name and class file names by record. Records are either
 * registered by hand or found in shared libraries, where the ELF symbol table is searched for
 * names with the record suffix before the library is loaded and the names are resolved. Both
 * lookups go through the registered entries first, so a registered class hides a library class of
 * the same name. Class start hooks run when a library is loaded, and end hooks when the libraries
 * are let go.
 */
#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <utility>

static CClassRegistry _crDefault;
CClassRegistry *_pClassRegistry = &_crDefault;

static const char *const _strRecordSuffix = "_DLLClass";

// Cuts the suffix and then one leading C: "CEnemy_DLLClass" becomes "CEnemy", then "Enemy", and
// gives "Classes\Enemy.ecl". A symbol that is nothing but the suffix is not cut.
CTFileName CClassRegistry::ClassFileForSymbol(const CTString &strSymbol) {
  std::string str = strSymbol.str_String;
  const size_t ctSuffix = std::strlen(_strRecordSuffix);
  if (str.size() > ctSuffix && str.compare(str.size() - ctSuffix, ctSuffix, _strRecordSuffix) == 0) {
    str.resize(str.size() - ctSuffix);
  }
  if (!str.empty() && str[0] == 'C') str.erase(0, 1);
  return CTFileName(CTString("Classes\\" + str + ".ecl"));
}

// Goes the other way: the file name "Enemy" gives "CEnemy_DLLClass". The C is added without a
// check, so a symbol that had none does not come back the same.
CTString CClassRegistry::SymbolForClassFile(const CTFileName &fnmClass) {
  // Appended piece by piece: GCC's -O3 misreads a literal added to a string as an overlapping copy.
  std::string str = "C";
  str += fnmClass.FileName().str_String;
  str += _strRecordSuffix;
  return CTString(std::move(str));
}

// Reads the names of the defined dynamic symbols of an ELF shared object from its section table.
std::vector<CTString> CClassRegistry::ListExportedSymbols_t(const CTString &strPath, const char *strSuffix) {
  // Opened at its end, so that tellg gives the size.
  std::ifstream file(strPath.c_str(), std::ios::binary | std::ios::ate);
  if (!file) ThrowF_t("Cannot open library '%s'", strPath.c_str());
  // In one read: a library built with debug information runs to tens of megabytes.
  const std::streamoff slSize = file.tellg();
  std::vector<char> aData(slSize > 0 ? (size_t)slSize : 0);
  file.seekg(0);
  if (!file.read(aData.data(), (std::streamsize)aData.size())) {
    ThrowF_t("Cannot read library '%s'", strPath.c_str());
  }
  // Checks a range of the file without adding offset and length, since damaged values could make
  // the sum wrap round and pass.
  auto fits = [&](size_t iOffset, size_t ctBytes) {
    return iOffset <= aData.size() && ctBytes <= aData.size() - iOffset;
  };
  Elf64_Ehdr ehdr;
  if (!fits(0, sizeof(ehdr))) ThrowF_t("'%s' is not a library (too short)", strPath.c_str());
  std::memcpy(&ehdr, aData.data(), sizeof(ehdr));
  if (std::memcmp(ehdr.e_ident, ELFMAG, SELFMAG) != 0 || ehdr.e_ident[EI_CLASS] != ELFCLASS64) {
    ThrowF_t("'%s' is not a 64-bit ELF library", strPath.c_str());
  }
  // The table is copied below as an array of Elf64_Shdr, so the entry size has to match exactly.
  if (ehdr.e_shentsize != sizeof(Elf64_Shdr) ||
      !fits(ehdr.e_shoff, (size_t)ehdr.e_shnum * sizeof(Elf64_Shdr))) {
    ThrowF_t("'%s' has a damaged section table", strPath.c_str());
  }
  std::vector<Elf64_Shdr> ashdr(ehdr.e_shnum);
  std::memcpy(ashdr.data(), aData.data() + ehdr.e_shoff, ashdr.size() * sizeof(Elf64_Shdr));

  std::vector<CTString> astrNames;
  const size_t ctSuffix = std::strlen(strSuffix);
  for (const Elf64_Shdr &shdr : ashdr) {
    // The sh_link of a dynamic symbol table is the index of the section that holds its names.
    if (shdr.sh_type != SHT_DYNSYM || shdr.sh_link >= ashdr.size()) continue;
    const Elf64_Shdr &shdrStrings = ashdr[shdr.sh_link];
    if (!fits(shdr.sh_offset, shdr.sh_size) || !fits(shdrStrings.sh_offset, shdrStrings.sh_size)) {
      ThrowF_t("'%s' has a damaged symbol table", strPath.c_str());
    }
    const size_t ctSymbols = shdr.sh_size / sizeof(Elf64_Sym);
    for (size_t i = 0; i < ctSymbols; i++) {
      Elf64_Sym sym;
      // Copied out because the offset in the file need not be aligned for an Elf64_Sym.
      std::memcpy(&sym, aData.data() + shdr.sh_offset + i * sizeof(Elf64_Sym), sizeof(sym));
      // Undefined symbols are those the library wants from elsewhere, not its own.
      if (sym.st_shndx == SHN_UNDEF || sym.st_name >= shdrStrings.sh_size) continue;
      // Class records are data objects; functions with a fitting name are passed over.
      if (ELF64_ST_TYPE(sym.st_info) != STT_OBJECT) continue;
      const char *pchName = aData.data() + shdrStrings.sh_offset + sym.st_name;
      // Bounded by the string table, so a last name without a terminator does not run on past it.
      const size_t ctLen = strnlen(pchName, shdrStrings.sh_size - sym.st_name);
      // Only plain identifiers: tools add their own symbols beside ours (sanitizers' "__odr_asan.X").
      const bool bIdentifier = std::all_of(pchName, pchName + ctLen, [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
      });
      // The name must be longer than the suffix, which keeps the pointer below inside the name.
      if (bIdentifier && ctLen > ctSuffix &&
          std::memcmp(pchName + ctLen - ctSuffix, strSuffix, ctSuffix) == 0) {
        astrNames.emplace_back(std::string(pchName, ctLen));
      }
    }
  }
  // Sorting makes the order of entries and hooks independent of the order in the symbol table.
  std::sort(astrNames.begin(), astrNames.end());
  return astrNames;
}

void CClassRegistry::LoadLibrary_t(const CTString &strPath) {
  // A path already loaded is left alone, so its hooks do not run twice. Paths are compared as
  // given.
  for (const Library &lib : cr_alibLibraries) {
    if (lib.lib_strPath == strPath) return;
  }
  // Read before dlopen, so a file that is no usable library throws before any of its start-up code
  // can run.
  const std::vector<CTString> astrSymbols = ListExportedSymbols_t(strPath, _strRecordSuffix);
  // RTLD_NOW makes unresolved functions fail here and not at their first call; RTLD_GLOBAL lets
  // the RTLD_DEFAULT lookup below and later libraries see the symbols.
  void *hLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (hLibrary == nullptr) ThrowF_t("Cannot load library '%s': %s", strPath.c_str(), dlerror());
  cr_alibLibraries.push_back(Library{strPath, hLibrary});
  std::vector<CDLLEntityClass *> apdecNew;
  for (const CTString &strSymbol : astrSymbols) {
    // The global scope first: a program that links the library may hold the record's one live copy (the
    // linker copies data a program refers to), and the library's own code then uses that copy too.
    CDLLEntityClass *pdec = static_cast<CDLLEntityClass *>(dlsym(RTLD_DEFAULT, strSymbol.c_str()));
    if (pdec == nullptr) pdec = static_cast<CDLLEntityClass *>(dlsym(hLibrary, strSymbol.c_str()));
    if (pdec == nullptr) continue;
    cr_aeLibrary.push_back(Entry{ClassFileForSymbol(strSymbol), pdec, false});
    apdecNew.push_back(pdec);
  }
  // The hooks wait until the new records are all entered, so a hook can already find the other
  // classes of its library.
  for (CDLLEntityClass *pdec : apdecNew) {
    if (pdec->dec_OnInitClass != nullptr) pdec->dec_OnInitClass();
  }
}

void CClassRegistry::UnloadLibraries() {
  // End hooks run in reverse order of entry, so classes of a later library end before those of an
  // earlier one.
  for (auto it = cr_aeLibrary.rbegin(); it != cr_aeLibrary.rend(); ++it) {
    if (it->cre_pdec->dec_OnEndClass != nullptr) it->cre_pdec->dec_OnEndClass();
  }
  cr_aeLibrary.clear();
  // The libraries stay mapped: entities and static records of a test process may still refer to them.
  cr_alibLibraries.clear();
}

void CClassRegistry::RegisterClass(const CTFileName &fnmClass, CDLLEntityClass *pdec) {
  // Removing the old entry first keeps one registered record per name; the newest one counts.
  UnregisterClass(fnmClass);
  cr_aeRegistered.push_back(Entry{fnmClass, pdec, true});
}

void CClassRegistry::UnregisterClass(const CTFileName &fnmClass) {
  std::erase_if(cr_aeRegistered, [&](const Entry &e) { return e.cre_fnmClass == fnmClass; });
}

// Among libraries the entry loaded first wins. An unknown name gives null.
CDLLEntityClass *CClassRegistry::FindClass(const CTFileName &fnmClass) const {
  for (const Entry &e : cr_aeRegistered) {
    if (e.cre_fnmClass == fnmClass) return e.cre_pdec;
  }
  for (const Entry &e : cr_aeLibrary) {
    if (e.cre_fnmClass == fnmClass) return e.cre_pdec;
  }
  return nullptr;
}

// Compares the record's address, not its contents; an unknown record gives an empty name.
CTFileName CClassRegistry::ClassFileName(const CDLLEntityClass *pdec) const {
  for (const Entry &e : cr_aeRegistered) {
    if (e.cre_pdec == pdec) return e.cre_fnmClass;
  }
  for (const Entry &e : cr_aeLibrary) {
    if (e.cre_pdec == pdec) return e.cre_fnmClass;
  }
  return CTFileName();
}
