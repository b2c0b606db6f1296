#pragma once
// The reader of model configuration files (".amc"), which dress a model object with its model, textures,
// animation and attachments. Defined with the player's appearance (player/ModelConfig.cpp); declared here for
// every class that dresses a model from such a file.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Models/ModelObject.h>

// Reads the file into the model object; the preview flag also reads the "PreviewOnly" blocks. Throws
// "<file> (<line>) : <error>" naming the file and line being read when the error arose (an included file's
// own). What was set before the error stays set.
VARDEX_API void LoadModelConfig_t(CModelObject &mo, const CTFileName &fnmFile, CTString &strName,
                                  BOOL bPreview);
// The same, printing the error on the console instead; 1 on success, 0 on failure.
VARDEX_API INDEX LoadModelConfig(CModelObject &mo, const CTFileName &fnmFile, CTString &strName,
                                 BOOL bPreview);
