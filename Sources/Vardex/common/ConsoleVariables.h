#pragma once
// Console variables stated once: where a variable is defined it is also listed for the shell, and the type
// word of its declaration text comes from its C++ type, so the two cannot disagree.
//
//   In the source, the list before its variables, then the variables:
//     VxConsoleVariables _cvlHud;
//     VX_CONSOLE_VARIABLE(_cvlHud, CV_PERSISTENT | CV_USER, FLOAT, hud_fScaling) = 1.0f;
//     VX_CONSOLE_ARRAY(_cvlHud, CV_USER, FLOAT, hud_afSizes, 4) = {};
//   In the class-init hook, _cvlHud.DeclareAll() hands the shell the declarations, in list order:
//     persistent user FLOAT hud_fScaling;
//     user FLOAT hud_afSizes[4];
//
// Only INDEX (BOOL) and FLOAT variables and arrays of them exist; any other type does not compile.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

#include <cstddef>
#include <type_traits>
#include <vector>

// Declaration flags, written in this order before the type word.
enum ConsoleVariableFlags : ULONG {
  CV_NONE = 0,
  CV_PERSISTENT = 1,
  CV_USER = 2,
  CV_CONST = 4,
};

template <class Type> struct VxShellType {
  static_assert(sizeof(Type) == 0, "a console variable is an INDEX or a FLOAT");
};
template <> struct VxShellType<INDEX> {
  static constexpr const char *strWord = "INDEX";
  static constexpr size_t ctElements = 0;
};
template <> struct VxShellType<FLOAT> {
  static constexpr const char *strWord = "FLOAT";
  static constexpr size_t ctElements = 0;
};
template <class Type, size_t ct> struct VxShellType<Type[ct]> {
  static constexpr const char *strWord = VxShellType<Type>::strWord;
  static constexpr size_t ctElements = ct;
  static_assert(VxShellType<Type>::ctElements == 0, "a console array has one dimension");
};

struct VxConsoleVariable {
  CTString cv_strDeclaration;
  void *cv_pvValue;
};

// The console variables of one part of the library, in the order they are listed.
class VARDEX_API VxConsoleVariables {
public:
  template <class Type> bool Add(ULONG ulFlags, const char *strName, Type &tValue) {
    Add(DeclarationText(ulFlags, VxShellType<std::remove_cv_t<Type>>::strWord, strName,
                        VxShellType<std::remove_cv_t<Type>>::ctElements),
        (void *)&tValue);
    return true;
  }
  // Declares every variable to the shell, in list order.
  void DeclareAll() const;
  const std::vector<VxConsoleVariable> &Variables() const { return cvl_acvVariables; }

  static CTString DeclarationText(ULONG ulFlags, const char *strWord, const char *strName, size_t ctElements);

private:
  void Add(const CTString &strDeclaration, void *pvValue);
  std::vector<VxConsoleVariable> cvl_acvVariables;
};

// Defines the variable (the initialiser follows the macro) and lists it.
#define VX_CONSOLE_VARIABLE(List, Flags, Type, Name)                                                         \
  extern Type Name;                                                                                          \
  [[maybe_unused]] static const bool Name##_bListed = (List).Add((Flags), #Name, Name);                      \
  Type Name
#define VX_CONSOLE_ARRAY(List, Flags, Type, Name, Count)                                                     \
  extern Type Name[Count];                                                                                   \
  [[maybe_unused]] static const bool Name##_bListed = (List).Add((Flags), #Name, Name);                      \
  Type Name[Count]
// Lists a member of a block of variables that lives elsewhere (the control block).
#define VX_CONSOLE_FIELD(List, Flags, Block, Field) (List).Add((Flags), #Field, (Block).Field)
