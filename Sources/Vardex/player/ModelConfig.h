#pragma once
// Model configuration files (".amc"): the text files that dress a model object with its model, textures,
// animation and attachments, and the player's appearance built from them.
#include "common/EntityFrame.h"
#include "common/ModelConfigReader.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Network/PlayerCharacter.h>

// The configuration every player falls back to; it must load.
VARDEX_API extern const char *const DefaultPlayerModelConfig;

// Nothing in the format ends an attachment chain or an include chain, and a file that includes itself would
// never end: readings deeper than these are refused.
constexpr INDEX ModelConfigMaxBlockDepth = 32;
constexpr INDEX ModelConfigMaxIncludeDepth = 16;

// A model name from the settings may come from a remote player: it must name a file in the player model
// folders, so it may not hold a separator, a drive colon, "..", or a control character.
VARDEX_API bool IsSafeModelName(const CTString &strName);
// The settings' configuration file: "ModelsZT\Player\<name>.amc" when it exists, else
// "Models\Player\<name>.amc"; an empty name for a model name that is not safe.
VARDEX_API CTFileName ModelConfigPath(const CPlayerSettings &ps);

// Clears the model object and dresses it as the character (none: the default configuration, which is fatal
// when it cannot load). 1 when a configuration loaded, the character's or the default; always 0 without a
// character.
VARDEX_API INDEX SetPlayerAppearance(CModelObject *pmo, CPlayerCharacter *ppc, CTString &strName,
                                     BOOL bPreview);
