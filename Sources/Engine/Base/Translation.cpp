/*
 * Skips the first iOffset bytes of a text and returns the rest, or an empty text if it is null or
 * shorter.
 */
#include <Engine/Base/Translation.h>

#include <cstring>

const char *TranslateConst(const char *str, INDEX iOffset) {
  if (str == nullptr) return "";
  if (iOffset <= 0) return str;
  const size_t ctLen = std::strlen(str);
  if (ctLen < (size_t)iOffset) return str + ctLen;
  return str + iOffset;
}

CTString Translate(const char *str, INDEX iOffset) {
  return CTString(TranslateConst(str, iOffset));
}
