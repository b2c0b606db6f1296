// A class not built yet is read through its foreign-property entries; once a class of an entry's file
// registers, the entry must go (the class is read through its members), and this test names it.
#include "Support/TestLibrary.h"
#include "common/ForeignProperties.h"

#include <Engine/Entities/ClassRegistry.h>

namespace {

class ForeignPropertiesTest : public LibraryTest {};

TEST_F(ForeignPropertiesTest, NoEntryStandsForAClassThatExists) {
  for (const ForeignProperties::EntryName &en : ForeignProperties::_aenEntries) {
    EXPECT_EQ(_pClassRegistry->FindClass(en.en_strClassFile), nullptr)
        << "ForeignProperties::" << en.en_strEntry << " stands for " << en.en_strClassFile
        << ", which the library now has: read it through its members";
  }
}

} // namespace
