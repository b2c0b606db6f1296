/*
 * Collects the library's console variables in one list and declares them all in a single call.
 */
#include "common/LibraryVariables.h"

#include "common/ConsoleVariables.h"

namespace {
// Defined above the variables that name it, because objects in one file are initialised in order
// of definition.
VxConsoleVariables _cvlLibrary;
} // namespace

VX_CONSOLE_VARIABLE(_cvlLibrary, CV_PERSISTENT | CV_USER, INDEX, ent_bReportBrokenChains) = 0;
VX_CONSOLE_VARIABLE(_cvlLibrary, CV_PERSISTENT | CV_USER, FLOAT, ent_tmZedovaIn) = 0.5f;
VX_CONSOLE_VARIABLE(_cvlLibrary, CV_PERSISTENT | CV_USER, FLOAT, ent_tmZedovaOut) = 0.75f;
VX_CONSOLE_VARIABLE(_cvlLibrary, CV_PERSISTENT | CV_USER, FLOAT, ent_tmZedovaFade) = 0.5f;
VX_CONSOLE_VARIABLE(_cvlLibrary, CV_PERSISTENT | CV_USER, FLOAT, gfx_fEnvParticlesDensity) = 1.0f;
VX_CONSOLE_VARIABLE(_cvlLibrary, CV_PERSISTENT | CV_USER, FLOAT, gfx_fEnvParticlesRange) = 1.0f;

void DeclareLibraryVariables(void) {
  _cvlLibrary.DeclareAll();
}
