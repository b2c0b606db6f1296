#pragma once
// What every fuzz target shares: the library loaded as the engine loads it, the project's data folder, and a
// console that does not grow from one input to the next.
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Models/Resources.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

inline void FuzzLoadLibrary() {
  static const bool bLoaded = [] {
    _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
    _pClassRegistry->LoadLibrary_t(VARDEX_LIBRARY_PATH);
    return true;
  }();
  (void)bLoaded;
}

// What one input left behind: console text and resource descriptions.
inline void FuzzForget() {
  _pConsole->Clear();
  _pResourceStock->Clear();
}

inline CTString FuzzText(const uint8_t *pub, size_t ct) {
  return CTString(std::string(reinterpret_cast<const char *>(pub), ct));
}

// A data folder of this process's own, for inputs that must be files; the project's models and catalogue are
// linked into it so that what the inputs name can be found.
inline const std::filesystem::path &FuzzDataFolder() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path pathDir =
        std::filesystem::temp_directory_path() / ("vardex-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(pathDir / "Models" / "Player");
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(VARDEX_SOURCE_DIR) / "ModelsZT",
                                              pathDir / "ModelsZT", ec);
    return pathDir;
  }();
  return path;
}
