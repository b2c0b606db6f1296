#pragma once
#include <Engine/Base/CTString.h>

// Texts shown to the user are stored with the "ETRS" marker in front. There is one language, so the
// translation is the identity: both skip the first iOffset characters, and a text shorter than that is empty.
ENGINE_API CTString Translate(const char *str, INDEX iOffset = 4);
// Returns a pointer into the given text, so it lives as long as that text.
ENGINE_API const char *TranslateConst(const char *str, INDEX iOffset = 0);
