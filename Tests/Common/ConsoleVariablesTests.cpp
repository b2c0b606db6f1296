// Console variables stated once: the declaration text the shell receives is built from the flags and the C++
// type, in the order the variables are defined.
#include "Support/TestLibrary.h"
#include "common/ConsoleVariables.h"

#include <Engine/Base/Shell.h>

namespace {
VxConsoleVariables _cvlTest;
} // namespace

VX_CONSOLE_VARIABLE(_cvlTest, CV_PERSISTENT | CV_USER, FLOAT, tst_fScale) = 1.5f;
VX_CONSOLE_VARIABLE(_cvlTest, CV_NONE, INDEX, tst_bHidden) = 1;
VX_CONSOLE_VARIABLE(_cvlTest, CV_USER | CV_CONST, FLOAT, tst_tmReadOnly) = 0.0f;
// BOOL and TIME are INDEX and FLOAT to the shell.
VX_CONSOLE_VARIABLE(_cvlTest, CV_USER, BOOL, tst_bFlag) = 0;
VX_CONSOLE_ARRAY(_cvlTest, CV_PERSISTENT | CV_USER, FLOAT, tst_afTable, 3) = {1.0f, 2.0f, 3.0f};

namespace {

TEST(ConsoleVariablesTest, TextsComeFromFlagsAndTypesInDefinitionOrder) {
  std::vector<std::string> astrTexts;
  for (const VxConsoleVariable &cv : _cvlTest.Variables())
    astrTexts.push_back(cv.cv_strDeclaration.c_str());
  EXPECT_EQ(astrTexts, (std::vector<std::string>{
                           "persistent user FLOAT tst_fScale;",
                           "INDEX tst_bHidden;",
                           "user const FLOAT tst_tmReadOnly;",
                           "user INDEX tst_bFlag;",
                           "persistent user FLOAT tst_afTable[3];",
                       }));
  EXPECT_EQ(_cvlTest.Variables()[4].cv_pvValue, (void *)tst_afTable);
}

TEST(ConsoleVariablesTest, TheShellSeesTheVariablesThemselves) {
  _cvlTest.DeclareAll();
  EXPECT_FLOAT_EQ(_pShell->GetFLOAT("tst_fScale"), 1.5f);
  EXPECT_FLOAT_EQ(_pShell->GetFLOAT("tst_afTable", 2), 3.0f);
  _pShell->SetINDEX("tst_bFlag", 1);
  EXPECT_EQ(tst_bFlag, 1);
}

} // namespace
