#pragma once
#include <Engine/Base/CTFileName.h>

#include <vector>

// The data folder every resource name is relative to. Names use the library's backslashes; a name may not
// be absolute nor climb out of the root with "..", so data can never reach files outside the folder.
class ENGINE_API CFileSystem {
public:
  CFileSystem();

  // An empty root means the current directory.
  void SetRoot(const CTString &strDir);
  const CTString &GetRoot() const { return fs_strRoot; }

  // The host path of a data file name ("Models\Body.mdl" -> "<root>/Models/Body.mdl"); throws a text naming
  // the file for an absolute name or one that leaves the root.
  CTString FullPath_t(const CTFileName &fnm) const;
  // The name without ".", "..", doubled or trailing separators, in backslash form; throws like FullPath_t.
  CTFileName Normalize_t(const CTFileName &fnm) const;
  // True for an existing file or folder; false for names that FullPath_t would refuse.
  bool Exists(const CTFileName &fnm) const;
  // Files (not folders) in the folder whose name part matches the wildcard pattern, as data names in
  // backslash form, sorted so that listings are the same on every host.
  std::vector<CTFileName> ListFiles_t(const CTFileName &fnmDir, const char *strPattern,
                                      bool bRecursive = false) const;

private:
  CTString fs_strRoot;
};

ENGINE_API extern CFileSystem *_pFileSystem;

ENGINE_API bool FileExists(const CTFileName &fnm);

#define DLI_RECURSIVE (1UL << 0)
// Fills the list with the files under the folder matching the pattern; DLI_RECURSIVE descends into
// sub-folders. A folder that cannot be read gives an empty list.
ENGINE_API void MakeDirList(std::vector<CTFileName> &afnm, const CTFileName &fnmDir, const char *strPattern,
                            ULONG ulFlags);

// Whole small text files through the file system. Failures are printed on the console: a missing file
// loads as the empty text, a failed save leaves the old file as it was.
ENGINE_API void SaveStringVar(const CTFileName &fnm, const CTString &str);
ENGINE_API CTString LoadStringVar(const CTFileName &fnm);
