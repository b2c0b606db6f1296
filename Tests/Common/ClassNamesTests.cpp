// The display names classes are tested by must be the names their records carry: a test that spells a name
// no record has is silently never true.
#include "Support/TestLibrary.h"
#include "common/ClassNames.h"

#include <Engine/Entities/ClassRegistry.h>

namespace {

class ClassNamesTest : public LibraryTest {};

TEST_F(ClassNamesTest, EveryNameIsItsRecordsOnceTheClassExists) {
  INDEX ctFound = 0;
  for (const VxClassName &cn : _acnClassNames) {
    SCOPED_TRACE(cn.cn_strClassFile);
    const CDLLEntityClass *pdec = _pClassRegistry->FindClass(cn.cn_strClassFile);
    if (pdec == nullptr) continue;
    ctFound++;
    EXPECT_STREQ(pdec->dec_strName, cn.cn_strName);
  }
  EXPECT_GE(ctFound, 6);
}

TEST_F(ClassNamesTest, EachNameIsListedOnce) {
  for (const VxClassName &cn : _acnClassNames) {
    INDEX ct = 0;
    for (const VxClassName &cnOther : _acnClassNames)
      ct += std::string(cn.cn_strName) == cnOther.cn_strName;
    EXPECT_EQ(ct, 1) << cn.cn_strName;
  }
}

} // namespace
