/*
 * Maps file names relative to a data folder onto disk paths below fs_strRoot, and lists, saves and
 * loads files there. Names pass through Normalize_t, which throws a CTString for one that would
 * leave the folder; FullPath_t builds on it. Exists and the free functions catch that error and
 * turn it into a plain result or a console line.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Stream.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

static CFileSystem _fsDefault;
CFileSystem *_pFileSystem = &_fsDefault;

CFileSystem::CFileSystem() : fs_strRoot(".") {}

void CFileSystem::SetRoot(const CTString &strDir) {
  // An empty folder means the current one. The loop below stops at one character, so a root of "/"
  // survives.
  fs_strRoot = strDir.IsEmpty() ? CTString(".") : strDir;
  // A trailing separator would double up when names are appended.
  while (fs_strRoot.Length() > 1 && fs_strRoot.str_String.back() == '/')
    fs_strRoot.str_String.pop_back();
}

static bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}

// Works on the text alone and does not look at the disk. "Data/./A\..\B.txt" becomes "Data\B.txt":
// both separators are read, backslashes are written, and empty parts and "." drop out.
CTFileName CFileSystem::Normalize_t(const CTFileName &fnm) const {
  const std::string &str = fnm.str_String;
  const bool bDrive = str.size() >= 2 && str[1] == ':';
  if ((!str.empty() && IsSeparator(str[0])) || bDrive) {
    ThrowF_t("Cannot use absolute path \"%s\": files are named relative to the data folder", fnm.c_str());
  }
  std::vector<std::string> astrParts;
  size_t iStart = 0;
  // The end itself is included, so the last part is handled without a separator behind it.
  while (iStart <= str.size()) {
    size_t iEnd = iStart;
    while (iEnd < str.size() && !IsSeparator(str[iEnd]))
      iEnd++;
    const std::string strPart = str.substr(iStart, iEnd - iStart);
    if (strPart == "..") {
      // Checked part by part, so "a/../../b" fails at the second step up although a name follows.
      if (astrParts.empty()) ThrowF_t("Cannot use \"%s\": the path leaves the data folder", fnm.c_str());
      astrParts.pop_back();
    } else if (!strPart.empty() && strPart != ".") {
      astrParts.push_back(strPart);
    }
    iStart = iEnd + 1;
  }
  CTFileName fnmResult;
  for (size_t i = 0; i < astrParts.size(); i++) {
    if (i > 0) fnmResult += "\\";
    fnmResult += astrParts[i].c_str();
  }
  return fnmResult;
}

CTString CFileSystem::FullPath_t(const CTFileName &fnm) const {
  CTString strPath = Normalize_t(fnm);
  // An empty name, or one that cancels itself out like "a\..", stands for the root folder.
  if (strPath.IsEmpty()) return fs_strRoot;
  std::replace(strPath.str_String.begin(), strPath.str_String.end(), '\\', '/');
  return fs_strRoot + "/" + strPath;
}

// True for folders as well as files. A name that Normalize_t refuses counts as not there.
bool CFileSystem::Exists(const CTFileName &fnm) const {
  try {
    std::error_code ec;
    return fs::exists(fs::path(FullPath_t(fnm).str_String), ec);
  } catch (const CTString &) {
    return false;
  }
}

// A refused folder name throws, but a folder that is missing or cannot be read gives an empty
// list. The pattern is held against the file name alone, so "*.txt" also finds "Sub\A.txt" in a
// recursive search. Results are relative to the root, not to fnmDir, and can be passed straight
// back in.
std::vector<CTFileName> CFileSystem::ListFiles_t(const CTFileName &fnmDir, const char *strPattern,
                                                 bool bRecursive) const {
  const CTFileName fnmBase = Normalize_t(fnmDir);
  const fs::path pathDir(FullPath_t(fnmBase).str_String);
  const CTString strPrefix = fnmBase.IsEmpty() ? CTString() : fnmBase + "\\";
  std::vector<CTFileName> afnm;
  std::error_code ec;
  auto addEntry = [&](const fs::directory_entry &de) {
    std::error_code ecEntry;
    if (!de.is_regular_file(ecEntry)) return;
    const CTString strName(de.path().filename().string());
    if (!strName.Matches(strPattern)) return;
    std::string strRelative = de.path().lexically_relative(pathDir).generic_string();
    std::replace(strRelative.begin(), strRelative.end(), '/', '\\');
    afnm.push_back(CTFileName(strPrefix + strRelative.c_str()));
  };
  if (bRecursive) {
    // Stepping with increment(ec) ends the walk on an error and keeps the files found so far,
    // where ++ would throw.
    for (fs::recursive_directory_iterator it(pathDir, ec), itEnd; !ec && it != itEnd; it.increment(ec)) {
      addEntry(*it);
    }
  } else {
    for (fs::directory_iterator it(pathDir, ec), itEnd; !ec && it != itEnd; it.increment(ec))
      addEntry(*it);
  }
  // Directory order is unspecified, so sorting makes the list repeatable.
  std::sort(afnm.begin(), afnm.end());
  return afnm;
}

bool FileExists(const CTFileName &fnm) {
  return _pFileSystem->Exists(fnm);
}

void MakeDirList(std::vector<CTFileName> &afnm, const CTFileName &fnmDir, const char *strPattern,
                 ULONG ulFlags) {
  // Cleared first, so the caller gets an empty list when the name is refused.
  afnm.clear();
  try {
    afnm = _pFileSystem->ListFiles_t(fnmDir, strPattern, (ulFlags & DLI_RECURSIVE) != 0);
  } catch (const CTString &strError) {
    CPrintF("%s\n", strError.c_str());
  }
}

// Errors go to the console only; the caller gets no sign of a failed save.
void SaveStringVar(const CTFileName &fnm, const CTString &str) {
  // Written beside the target and renamed over it, so a failed save never leaves half a file.
  const CTFileName fnmTemp = fnm + ".tmp";
  try {
    {
      // The inner block closes the stream before the rename, which Windows can refuse for a file
      // still open.
      CTFileStream strm;
      strm.Create_t(fnmTemp);
      strm.Write_t(str.c_str(), str.Length());
      strm.Flush_t();
      strm.Close();
    }
    std::error_code ec;
    fs::rename(_pFileSystem->FullPath_t(fnmTemp).str_String, _pFileSystem->FullPath_t(fnm).str_String, ec);
    if (ec) ThrowF_t("Cannot replace file \"%s\": %s", fnm.c_str(), ec.message().c_str());
  } catch (const CTString &strError) {
    CPrintF("Cannot save \"%s\": %s\n", fnm.c_str(), strError.c_str());
    std::error_code ec;
    // Exists comes first because it does not throw for a refused name, while FullPath_t would
    // throw out of this handler.
    if (_pFileSystem->Exists(fnmTemp)) fs::remove(_pFileSystem->FullPath_t(fnmTemp).str_String, ec);
  }
}

// A failed load returns an empty string, the same as an empty file; only the console line tells
// them apart.
CTString LoadStringVar(const CTFileName &fnm) {
  try {
    CTFileStream strm;
    strm.Open_t(fnm);
    CTString str;
    // Read_t writes straight into the string's buffer, so it must have its full size beforehand.
    str.str_String.resize((size_t)strm.GetStreamSize());
    strm.Read_t(str.str_String.data(), strm.GetStreamSize());
    return str;
  } catch (const CTString &strError) {
    CPrintF("Cannot load \"%s\": %s\n", fnm.c_str(), strError.c_str());
    return CTString();
  }
}
