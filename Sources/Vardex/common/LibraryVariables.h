#pragma once
// The console variables of the whole library (entities in general and the world's graphics), which any
// subsystem reads. The player's class-init hook declares them, after its own.
#include "common/EntityFrame.h"

VARDEX_API extern INDEX ent_bReportBrokenChains;
VARDEX_API extern FLOAT ent_tmZedovaIn;
VARDEX_API extern FLOAT ent_tmZedovaOut;
VARDEX_API extern FLOAT ent_tmZedovaFade;

VARDEX_API extern FLOAT gfx_fEnvParticlesDensity;
VARDEX_API extern FLOAT gfx_fEnvParticlesRange;

// Declares the variables above to the shell, in this order.
VARDEX_API void DeclareLibraryVariables(void);
