/*
 * Builds declaration texts and keeps each with its variable's address until DeclareAll passes the
 * pairs to the shell, so _pShell must be set by then.
 */
#include "common/ConsoleVariables.h"

#include <Engine/Base/Shell.h>

#include <string>

CTString VxConsoleVariables::DeclarationText(ULONG ulFlags, const char *strWord, const char *strName,
                                             size_t ctElements) {
  std::string str;
  if (ulFlags & CV_PERSISTENT) str += "persistent ";
  if (ulFlags & CV_USER) str += "user ";
  if (ulFlags & CV_CONST) str += "const ";
  str += strWord;
  str += ' ';
  str += strName;
  // Zero marks a scalar, which gets no brackets.
  if (ctElements > 0) {
    str += '[';
    str += std::to_string(ctElements);
    str += ']';
  }
  str += ';';
  return CTString(str.c_str());
}

void VxConsoleVariables::Add(const CTString &strDeclaration, void *pvValue) {
  // Only the address is kept, so the variable must outlive its use here.
  cvl_acvVariables.push_back(VxConsoleVariable{strDeclaration, pvValue});
}

void VxConsoleVariables::DeclareAll() const {
  for (const VxConsoleVariable &cv : cvl_acvVariables)
    _pShell->DeclareSymbol(cv.cv_strDeclaration, cv.cv_pvValue);
}
