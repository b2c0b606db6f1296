#pragma once
#include <Engine/Base/CTString.h>

// What `vardex run` does; later options (pictures, players' input) add fields here.
struct CWorldRunOptions {
  // The world file as the user named it; empty for the demo world.
  CTString wro_strWorld;
  // The data folder: resources, the demo world, and worlds named inside it.
  CTString wro_strDataDir = VARDEX_DATA_DIR;
  INDEX wro_ctTicks = 0;
  // Console text is not shown; the summary still is.
  bool wro_bQuiet = false;
  // Each missing resource file is listed instead of counted.
  bool wro_bVerbose = false;
  // A picture of the view written at wro_tmFrame (negative: after the last tick), when a file is named.
  CTString wro_strPng;
  TIME wro_tmFrame = -1.0f;
  // A player's picture shows its heads-up display.
  bool wro_bHud = true;
  // The player by name whose view the picture shows; empty for the first player.
  CTString wro_strViewPlayer;
  INDEX wro_pixWidth = 640;
  INDEX wro_pixHeight = 480;
};

// Where the demo world is read from: Worlds/Demo.world in the data folder, else Worlds/Demo.world beside the
// executable. Empty when neither exists.
CTString DemoWorldPath(const CTString &strDataDir);

// Loads the world, runs its ticks while printing the console with tick times, then prints the summary.
// Returns the exit code: HEC_FAILED when the world cannot be loaded (the error names file and line).
int RunWorld(const CWorldRunOptions &wro);
