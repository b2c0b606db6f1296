#pragma once
// Test support: loads libVardex.so into the class registry once per test binary, as the engine does.
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <vector>

inline void EnsureLibraryLoaded() {
  static bool bLoaded = false;
  if (!bLoaded) {
    // Resources are named from the data folder, whose catalogue describes the stand-ins the classes load.
    _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
    _pClassRegistry->LoadLibrary_t(VARDEX_LIBRARY_PATH);
    bLoaded = true;
  }
}

// The entities of a class (or one derived from it) in the world that are not destroyed, in creation order.
template <class Class> std::vector<Class *> LiveEntities(const CWorld &wo, const CDLLEntityClass &dec) {
  std::vector<Class *> apen;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (Class *penOf = VxAs<Class>(pen, dec); penOf != nullptr && !pen->IsDestroyed()) apen.push_back(penOf);
  }
  return apen;
}

// A fixture with the library loaded and a clean console.
class LibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureLibraryLoaded();
    _pConsole->Clear();
  }
};

// A fixture with a world of its own on the shared timer, which stands at 0 (on a whole tick) when the test
// starts and is put back so after it, so that what a test runs does not carry into the next.
class ClockedWorldTest : public LibraryTest {
protected:
  CWorld wo;
  static void ResetClock() {
    _pTimer->tm_CurrentTick = 0.0f;
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  void SetUp() override {
    LibraryTest::SetUp();
    ResetClock();
  }
  void TearDown() override {
    wo.Clear();
    ResetClock();
  }
};
