#include "WorldRun.h"
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>

#include "Host.h"
#include "Options.h"
#include "SessionSection.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Console text with each line led by the time of the tick that printed it: "[  1.25] text".
class CTickLog {
public:
  // The world is the one the run is in at the time: a level change replaces it.
  CTickLog(const std::unique_ptr<CWorld> &pwo, bool bQuiet) : tl_pwo(pwo), tl_bQuiet(bQuiet) {}
  ~CTickLog() { Flush(); }

  void Write(const char *strText) {
    if (tl_bQuiet || !ShowConsoleText(strText)) return;
    for (const char *pch = strText; *pch != 0; pch++) {
      if (tl_bLineStart) {
        std::printf("[%6.2f] ", (double)tl_pwo->CurrentTime());
        tl_bLineStart = false;
      }
      std::fputc(*pch, stdout);
      if (*pch == '\n') tl_bLineStart = true;
    }
  }
  // Ends a line left open, so that what follows starts on its own.
  void Flush() {
    if (!tl_bLineStart) std::fputc('\n', stdout);
    tl_bLineStart = true;
  }

private:
  const std::unique_ptr<CWorld> &tl_pwo;
  bool tl_bQuiet;
  bool tl_bLineStart = true;
};

// The world file to open: the path as given from the current folder, else as a name in the data folder.
struct CWorldSource {
  // The name inside the data folder when the file lies in it; the file system opens it as the engine would.
  CTFileName ws_fnmData;
  // Otherwise the host path, whose text is read here.
  CTString ws_strHostPath;
};

bool IsInside(const fs::path &pathFile, const fs::path &pathDir, fs::path &pathRelative) {
  std::error_code ec;
  const fs::path pathCanonicalDir = fs::weakly_canonical(pathDir, ec);
  if (ec) return false;
  const fs::path pathCanonicalFile = fs::weakly_canonical(pathFile, ec);
  if (ec) return false;
  pathRelative = pathCanonicalFile.lexically_relative(pathCanonicalDir);
  return !pathRelative.empty() && *pathRelative.begin() != "..";
}

CTFileName DataName(const fs::path &pathRelative) {
  std::string str = pathRelative.generic_string();
  std::replace(str.begin(), str.end(), '/', '\\');
  return CTFileName(CTString(str));
}

CWorldSource FindWorld_t(const CTString &strWorld, const fs::path &pathDataDir) {
  std::error_code ec;
  fs::path pathFile(strWorld.str_String);
  if (!fs::is_regular_file(pathFile, ec)) {
    const fs::path pathInData = pathDataDir / pathFile;
    if (pathFile.is_relative() && fs::is_regular_file(pathInData, ec)) {
      pathFile = pathInData;
    } else if (fs::is_directory(pathFile, ec) ||
               (pathFile.is_relative() && fs::is_directory(pathInData, ec))) {
      ThrowF_t("Cannot open world file '%s': it is a folder", strWorld.c_str());
    } else {
      ThrowF_t("Cannot open world file '%s': no such file here or in '%s'", strWorld.c_str(),
               pathDataDir.string().c_str());
    }
  }
  CWorldSource ws;
  fs::path pathRelative;
  if (IsInside(pathFile, pathDataDir, pathRelative)) {
    ws.ws_fnmData = DataName(pathRelative);
  } else {
    ws.ws_strHostPath = strWorld;
  }
  return ws;
}

void LoadWorld_t(CWorld &wo, const CWorldSource &ws) {
  if (!ws.ws_fnmData.IsEmpty()) {
    LoadWorldFile_t(wo, ws.ws_fnmData);
    return;
  }
  std::ifstream file(ws.ws_strHostPath.c_str(), std::ios::binary);
  if (!file) ThrowF_t("Cannot open world file '%s'", ws.ws_strHostPath.c_str());
  std::ostringstream ossText;
  ossText << file.rdbuf();
  LoadWorldText_t(wo, CTString(ossText.str()), ws.ws_strHostPath);
}

// The view of the world as a player sees it (the one named, else the first), with its heads-up display (or,
// before there is a player, from the first entity), drawn into a picture file.
void WritePicture_t(CWorld &wo, const CWorldRunOptions &wro) {
  CPlayerEntity *penPlayer = nullptr;
  for (INDEX iSlot = 0; iSlot < wo.GetMaxPlayers() && penPlayer == nullptr; iSlot++) {
    penPlayer = wo.GetPlayerEntity(iSlot);
    if (penPlayer != nullptr && !wro.wro_strViewPlayer.IsEmpty() &&
        penPlayer->en_pcCharacter.pc_strName != wro.wro_strViewPlayer) {
      penPlayer = nullptr;
    }
  }
  if (penPlayer == nullptr && !wro.wro_strViewPlayer.IsEmpty()) {
    ThrowF_t("--player: no player named '%s' at %.2f s to take the picture from",
             wro.wro_strViewPlayer.c_str(), (double)wo.CurrentTime());
  }
  CEntity *penViewer = penPlayer;
  if (penViewer == nullptr && !wo.wo_apenEntities.empty()) penViewer = wo.wo_apenEntities[0];
  if (penViewer == nullptr) ThrowF_t("The world has no entity to view it from");
  CRaster ra(wro.wro_pixWidth, wro.wro_pixHeight);
  CDrawPort dp(&ra);
  dp.Lock();
  if (penPlayer != nullptr) {
    // The game's view of its player; bit 0 of the user data asks for the heads-up display, and any user
    // data marks a real game view.
    penPlayer->RenderGameView(&dp, reinterpret_cast<void *>(wro.wro_bHud ? 1 : 2));
  } else {
    CPerspectiveProjection3D pr;
    pr.FOVL() = 90.0f;
    pr.ScreenBBoxL() =
        FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D((FLOAT)wro.wro_pixWidth, (FLOAT)wro.wro_pixHeight));
    pr.AspectRatioL() = 1.0f;
    penViewer->GetLerpedPlacement(pr.ViewerPlacementL());
    CAnyProjection3D apr;
    apr = pr;
    RenderView(wo, *penViewer, apr, dp);
  }
  dp.Unlock();
  dp.WritePNG_t(wro.wro_strPng);
  std::printf("Picture of the view from entity %u at %.2f s written to %s\n", (unsigned)penViewer->en_ulID,
              (double)wo.CurrentTime(), wro.wro_strPng.c_str());
}

struct CRunCounts {
  INDEX rc_ctEntities;
  ULONG rc_ulNextID;
  size_t rc_ctWarnings;
};

CRunCounts Counts(const CWorld &wo) {
  return CRunCounts{wo.GetEntitiesCount(), wo.wo_ulNextEntityID, _pConsole->con_astrWarnings.size()};
}

// Entities made and ended over the worlds of a run: each world counts from when the run entered it.
struct CRunTally {
  INDEX rt_ctCreated = 0;
  INDEX rt_ctDestroyed = 0;
  INDEX rt_ctLevelChanges = 0;
  void AddWorld(const CRunCounts &rcEntered, const CRunCounts &rcLeft) {
    const INDEX ctCreated = (INDEX)(rcLeft.rc_ulNextID - rcEntered.rc_ulNextID);
    rt_ctCreated += ctCreated;
    rt_ctDestroyed += rcEntered.rc_ctEntities + ctCreated - rcLeft.rc_ctEntities;
  }
};

// Carries out the last level change the tick asked for, if any: the run goes on in the new world. A world
// that cannot be loaded is told, and the run stays where it is.
void ChangeLevelIfAsked(std::unique_ptr<CWorld> &pwo, size_t &ctChangesSeen, CRunCounts &rcEntered,
                        CRunTally &rt) {
  const std::vector<CLevelChange> &alc = _pNetwork->ga_alcLevelChanges;
  if (alc.size() <= ctChangesSeen) return;
  const CTFileName fnmWorld = alc.back().lc_fnmWorld;
  ctChangesSeen = alc.size();
  auto pwoNew = std::make_unique<CWorld>();
  const CRunCounts rcLeft = Counts(*pwo);
  try {
    pwoNew->ChangeLevelFrom_t(*pwo, fnmWorld);
  } catch (const CTString &strError) {
    WarningMessage("The level change to %s failed: %s", fnmWorld.c_str(), strError.c_str());
    return;
  }
  rt.AddWorld(rcEntered, rcLeft);
  rt.rt_ctLevelChanges++;
  pwo = std::move(pwoNew);
  rcEntered = Counts(*pwo);
}

} // namespace

CTString DemoWorldPath(const CTString &strDataDir) {
  const fs::path pathInData = fs::path(strDataDir.str_String) / "Worlds" / "Demo.world";
  std::error_code ec;
  if (fs::is_regular_file(pathInData, ec)) return CTString(pathInData.string());
  const CTString strExeDir = ExecutableDir();
  if (!strExeDir.IsEmpty()) {
    const fs::path pathBeside = fs::path(strExeDir.str_String) / "Worlds" / "Demo.world";
    if (fs::is_regular_file(pathBeside, ec)) return CTString(pathBeside.string());
  }
  return CTString();
}

int RunWorld(const CWorldRunOptions &wro) {
  CTString strWorld = wro.wro_strWorld;
  if (strWorld.IsEmpty()) {
    strWorld = DemoWorldPath(wro.wro_strDataDir);
    if (strWorld.IsEmpty()) {
      std::fprintf(stderr, "vardex: the demo world is neither in '%s/Worlds' nor beside the program\n",
                   wro.wro_strDataDir.c_str());
      return HEC_FAILED;
    }
  }
  // Resources are named relative to the data folder, the one holding Worlds/.
  _pFileSystem->SetRoot(wro.wro_strDataDir);

  // The one clock reading of a run: the session's calendar starts now, as a game's session would.
  _pNetwork->SetCalendarStart((SLONG)std::time(nullptr));
  // The world the run is in; a level change replaces it.
  std::unique_ptr<CWorld> pwo = std::make_unique<CWorld>();
  RegisterSessionSection();
  const size_t ctWarningsBefore = _pConsole->con_astrWarnings.size();
  // Level changes asked for before the run are not this run's.
  size_t ctChangesSeen = _pNetwork->ga_alcLevelChanges.size();
  CRunTally rt;
  CTickLog tl(pwo, wro.wro_bQuiet);
  {
    CConsoleOutput co([&](const char *strText) { tl.Write(strText); }, !wro.wro_bQuiet);
    try {
      LoadWorld_t(*pwo, FindWorld_t(strWorld, fs::path(wro.wro_strDataDir.str_String)));
      // A file with nothing in it, not even the world's name, is one left empty or not the one meant.
      if (pwo->wo_strName.IsEmpty() && pwo->wo_apenEntities.empty() && pwo->wo_abrBrushes.empty() &&
          pwo->wo_absSectors.empty()) {
        ThrowF_t("%s:1: the world file is empty: no world, entity, brush or sector", strWorld.c_str());
      }
    } catch (const CTString &strError) {
      tl.Flush();
      std::fflush(stdout);
      std::fprintf(stderr, "vardex: %s\n", strError.c_str());
      return HEC_FAILED;
    }

    const CRunCounts rcStart = Counts(*pwo);
    CRunCounts rcEntered = rcStart;
    const CTString strName =
        pwo->wo_strName.IsEmpty() ? CTString(fs::path(strWorld.str_String).stem().string()) : pwo->wo_strName;
    const TIME tmStart = pwo->CurrentTime();
    std::printf("Running world \"%s\" for %d ticks (%.2f s)\n", strName.c_str(), (int)wro.wro_ctTicks,
                (double)(wro.wro_ctTicks * CTimer::TickQuantum));
    bool bPictureTaken = wro.wro_strPng.IsEmpty();
    try {
      for (INDEX iTick = 0; iTick < wro.wro_ctTicks; iTick++) {
        if (!bPictureTaken && wro.wro_tmFrame >= 0.0f &&
            pwo->CurrentTime() + CTimer::TickQuantum * 0.5f >= wro.wro_tmFrame) {
          tl.Flush();
          WritePicture_t(*pwo, wro);
          bPictureTaken = true;
        }
        pwo->Tick();
        ChangeLevelIfAsked(pwo, ctChangesSeen, rcEntered, rt);
      }
      tl.Flush();
      if (!bPictureTaken) WritePicture_t(*pwo, wro);
    } catch (const CTString &strError) {
      tl.Flush();
      std::fflush(stdout);
      std::fprintf(stderr, "vardex: %s\n", strError.c_str());
      return HEC_FAILED;
    }
    tl.Flush();
    const CRunCounts rcEnd = Counts(*pwo);
    rt.AddWorld(rcEntered, rcEnd);
    const TIME tmEnd = pwo->CurrentTime();
    const CTString strLastWorld = pwo->wo_fnmFileName;
    // The world ends while its console output is in place, in case an entity says something as it goes.
    pwo->Clear();
    tl.Flush();

    std::printf("Summary\n");
    std::printf("  world:             \"%s\" (%s)\n", strName.c_str(), strWorld.c_str());
    if (rt.rt_ctLevelChanges > 0)
      std::printf("  level changes:     %d, the last to %s\n", (int)rt.rt_ctLevelChanges,
                  strLastWorld.c_str());
    std::printf("  ticks run:         %d\n", (int)wro.wro_ctTicks);
    std::printf("  simulated time:    %.2f s\n", (double)(tmEnd - tmStart));
    std::printf("  entities at start: %d\n", (int)rcStart.rc_ctEntities);
    std::printf("  entities at end:   %d\n", (int)rcEnd.rc_ctEntities);
    std::printf("  created:           %d\n", (int)rt.rt_ctCreated);
    std::printf("  destroyed:         %d\n", (int)rt.rt_ctDestroyed);
    std::printf("  warnings:          %d\n", (int)(rcEnd.rc_ctWarnings - ctWarningsBefore));
    if (MissingResourcesCount() > 0) {
      std::printf("  missing resources: %d (stand-ins used; --verbose lists them)\n",
                  (int)MissingResourcesCount());
    }
  }
  return HEC_OK;
}
