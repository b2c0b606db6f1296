#pragma once
// Test support: loads libVardex.so into the class registry once per test binary, as the engine does.
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Entities/ClassRegistry.h>

#include <gtest/gtest.h>

inline void EnsureLibraryLoaded() {
  static bool bLoaded = false;
  if (!bLoaded) {
    // Resources are named from the data folder, whose catalogue describes the stand-ins the classes load.
    _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
    _pClassRegistry->LoadLibrary_t(VARDEX_LIBRARY_PATH);
    bLoaded = true;
  }
}

// A fixture with the library loaded and a clean console.
class LibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureLibraryLoaded();
    _pConsole->Clear();
  }
};
