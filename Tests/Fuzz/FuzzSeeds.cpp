// Writes the fuzz targets' seed corpora from the repository's own files: world files, the player sections in
// them, saved games of the project's worlds at many ticks, a player's message chunk, the model
// configurations, the library's persistent symbols, the resource catalogue and the screen texts. Usage:
// FuzzSeeds DIR (one folder per target inside DIR).
#include "FuzzSupport.h"
#include "Support/HostSections.h"
#include "bosses/Summoner.h"
#include "particles/Emiter.h"
#include "player/Player.h"
#include "world_fx/Fireworks.h"

#include <Engine/Base/Shell.h>
#include <Engine/Base/Stream.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream oss;
  oss << file.rdbuf();
  return oss.str();
}

void WriteSeed(const fs::path &pathDir, const std::string &strName, const std::string &strData) {
  fs::create_directories(pathDir);
  std::ofstream(pathDir / strName, std::ios::binary) << strData;
}

// The lines between each "player" line and its "end".
std::vector<std::string> PlayerBodies(const std::string &strWorld) {
  std::vector<std::string> astrBodies;
  std::istringstream iss(strWorld);
  std::string strLine, strBody;
  bool bInPlayer = false;
  while (std::getline(iss, strLine)) {
    const size_t iFirst = strLine.find_first_not_of(" \t");
    const std::string strTrimmed = iFirst == std::string::npos ? "" : strLine.substr(iFirst);
    if (!bInPlayer && strTrimmed.rfind("player ", 0) == 0) {
      bInPlayer = true;
      strBody.clear();
    } else if (bInPlayer && strTrimmed.rfind("end", 0) == 0) {
      bInPlayer = false;
      astrBodies.push_back(strBody);
    } else if (bInPlayer) {
      strBody += strLine + "\n";
    }
  }
  return astrBodies;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: FuzzSeeds DIR\n");
    return 2;
  }
  const fs::path pathOut = argv[1];
  const fs::path pathSource = VARDEX_SOURCE_DIR;
  FuzzLoadLibrary();

  for (const fs::directory_entry &de : fs::directory_iterator(pathSource / "Worlds")) {
    if (de.path().extension() != ".world") continue;
    const std::string strWorld = ReadFile(de.path());
    WriteSeed(pathOut / "WorldFile", de.path().filename().string(), strWorld);
    const std::vector<std::string> astrBodies = PlayerBodies(strWorld);
    for (size_t i = 0; i < astrBodies.size(); i++)
      WriteSeed(pathOut / "PlayerScript", de.path().stem().string() + std::to_string(i), astrBodies[i]);
  }

  {
    // Saves of the project's worlds at many ticks, run with the host's sections as the host runs them: the
    // player just spawned, mid-run, with its weapons, with a rocket and a grenade in flight.
    const HostSections::CHostSections hs;
    const struct {
      const char *strWorld;
      const char *strName;
      std::vector<INDEX> aiTicks;
    } aWorlds[] = {{"Worlds\\Demo.world", "Demo", {1, 40, 100, 200, 345, 372, 400, 412, 418, 440}},
                   {"Worlds\\CutSequence.world", "CutSequence", {1, 21, 60, 130}},
                   {"Worlds\\FinalBoss.world", "FinalBoss", {1, 30, 41, 90, 110}},
                   {"Worlds\\FinalFight.world", "FinalFight", {1, 100, 200, 400, 700, 890}},
                   {"Worlds\\Larva.world", "Larva", {1, 20, 40, 96, 383}}};
    for (const auto &w : aWorlds) {
      _pNetwork->ResetSession();
      CWorld wo;
      LoadWorldFile_t(wo, CTFileName(w.strWorld));
      for (INDEX iTick = 1; iTick <= w.aiTicks.back(); iTick++) {
        wo.Tick();
        if (std::find(w.aiTicks.begin(), w.aiTicks.end(), iTick) == w.aiTicks.end()) continue;
        CTMemoryStream strm("seed save");
        wo.Save_t(strm);
        const std::vector<UBYTE> aub = strm.GetBytes();
        WriteSeed(pathOut / "SavedWorld", std::string(w.strName) + std::to_string(iTick) + ".sav",
                  std::string(aub.begin(), aub.end()));
      }
      wo.Clear();
    }
    _pNetwork->ResetSession();
  }

  {
    // The summoner's world saved as it stands in its arena with its staff sparkling: its sparks are born in
    // the frames it is drawn in, so each tick of the run draws it.
    const HostSections::CHostSections hs;
    _pNetwork->ResetSession();
    CWorld wo;
    LoadWorldFile_t(wo, CTFileName("Worlds\\Summoner.world"));
    CSummoner *pen = VX_AS(CSummoner, wo.GetEntityWithName("Summoner"));
    for (INDEX iTick = 1; iTick <= 100; iTick++) {
      wo.Tick();
      if (pen != nullptr) pen->RenderParticles();
    }
    CTMemoryStream strm("seed save");
    wo.Save_t(strm);
    const std::vector<UBYTE> aub = strm.GetBytes();
    WriteSeed(pathOut / "SavedWorld", "SummonerSparkling.sav", std::string(aub.begin(), aub.end()));
    wo.Clear();
    _pNetwork->ResetSession();
  }

  {
    // Fireworks with two bursts of sparks in flight; the sparks move only in the frames they are drawn in, so
    // each tick of the run draws them.
    const HostSections::CHostSections hs;
    _pNetwork->ResetSession();
    CWorld wo;
    LoadWorldText_t(
        wo,
        "seed 3\nentity \"Fireworks\"\n  name \"Rockets\"\n  start\nend\n"
        "entity \"Trigger\"\n  name \"Fire\"\n  \"Target 01\" = @Rockets\n  \"Auto start\" = TRUE\n"
        "  \"Wait\" = 0.2\n  start\nend\n",
        "fireworks.world");
    CFireworks *pen = VX_AS(CFireworks, wo.GetEntityWithName("Rockets"));
    for (INDEX iTick = 1; iTick <= 80; iTick++) {
      wo.Tick();
      if (pen == nullptr) continue;
      if (iTick == 30) pen->SendEvent(ETrigger());
      pen->RenderParticles();
    }
    CTMemoryStream strm("seed save");
    wo.Save_t(strm);
    const std::vector<UBYTE> aub = strm.GetBytes();
    WriteSeed(pathOut / "SavedWorld", "FireworksSparks.sav", std::string(aub.begin(), aub.end()));
    wo.Clear();
    _pNetwork->ResetSession();
  }

  {
    // A player's chunk with messages of every kind, one of them unread, and some statistics.
    CWorld wo;
    CPlayer *pen = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    for (const char *strMessage :
         {"Data\\Messages\\Information\\Egypt.txt", "Data\\Messages\\Enemies\\Beast.txt",
          "DataZT\\Messages\\weapons\\Colt.txt", "Data\\Texts\\Notes.txt"})
      pen->ReceiveComputerMessage(CTFileName(strMessage), CMF_READ);
    pen->ReceiveComputerMessage(CTFileName("Data\\Messages\\Statistics\\Level.txt"), 0);
    pen->m_statsLevel = PlayerStats{1200, 7, 1, 2, 75.5f};
    pen->m_statsGame = PlayerStats{9000, 40, 3, 9, 812.25f};
    CTMemoryStream strm("player");
    pen->Write_t(&strm);
    const std::vector<UBYTE> aub = strm.GetBytes();
    WriteSeed(pathOut / "PlayerStream", "Player.msgs", std::string(aub.begin(), aub.end()));
    wo.Clear();
  }

  for (const fs::directory_entry &de : fs::recursive_directory_iterator(pathSource / "ModelsZT")) {
    if (de.path().extension() == ".amc")
      WriteSeed(pathOut / "ModelConfig", de.path().filename().string(), ReadFile(de.path()));
  }

  {
    CTMemoryStream strm("symbols");
    _pShell->SavePersistentSymbols_t(strm);
    const std::vector<UBYTE> aub = strm.GetBytes();
    WriteSeed(pathOut / "Shell", "Persistent.ini", std::string(aub.begin(), aub.end()));
  }

  WriteSeed(pathOut / "Catalogue", "Resources.txt", ReadFile(pathSource / "Resources.txt"));

  {
    // A fireworks emitter with a spark in flight and one not yet born.
    CEmiter em;
    em.em_bInitialized = TRUE;
    em.em_iEmiterType = ET_FIREWORKS01;
    em.AddParticle(FLOAT3D(0, 1, 0), FLOAT3D(2, 8, 0), 0.0f, 90.0f, 0.5f, 2.0f, 0.25f, 0xFF8040FFUL);
    em.AddParticle(FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 0), 0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 0xFFFFFFFFUL);
    CTMemoryStream strm("emitter");
    em.Write_t(strm);
    const std::vector<UBYTE> aub = strm.GetBytes();
    WriteSeed(pathOut / "Emiter", "Fireworks.emt", std::string(aub.begin(), aub.end()));
  }
  {
    // The data folder's texts, and hostile ones: empty, header only, a wrong header or keyword, the end
    // inside an entry, huge and non-finite numbers, a long line, NUL bytes, CR LF, many entries.
    for (const auto &de : fs::recursive_directory_iterator(pathSource / "Data")) {
      if (de.path().extension() != ".txt") continue;
      WriteSeed(pathOut / "Credits", de.path().filename().string(), ReadFile(de.path()));
      WriteSeed(pathOut / "TextLines", de.path().filename().string(), ReadFile(de.path()));
    }
    const std::string strEntry = "--\nENTRY\n320,100\n1\nCENTER\nA\nB\nC\n5\n";
    std::string strMany = "CREDITS\n";
    for (INDEX i = 0; i < 2000; i++)
      strMany += strEntry;
    const std::pair<const char *, std::string> aHostile[] = {
        {"Empty.txt", ""},
        {"HeaderOnly.txt", "CREDITS\n"},
        {"WrongHeader.txt", "CREDIT\n" + strEntry},
        {"WrongKeyword.txt", "CREDITS\n--\nENTRIES\n"},
        {"EndInsideEntry.txt", "CREDITS\n--\nENTRY\n320,100\n1\n"},
        {"HugeNumbers.txt", "CREDITS\n--\nENTRY\n2147483647,-2147483648\n1e38\nRIGHT\nA\nB\nC\n1e30\n"},
        {"NonFinite.txt", "CREDITS\n--\nENTRY\nnan,inf\ninf\nLEFT\nA\nB\nC\nnan\n"},
        {"LongLine.txt", "CREDITS\n--\nENTRY\n1,1\n1\nLEFT\n" + std::string(5000, 'x') + "\nB\nC\n1\n"},
        {"Nul.txt", std::string("CREDITS\n--\nENTRY\n1,") + '\0' + "1\n"},
        {"CrLf.txt", "CREDITS\r\n--\r\nENTRY\r\n1,1\r\n1\r\nCENTER\r\nA\r\nB\r\nC\r\n2\r\nEND\r\n"},
        {"ManyEntries.txt", strMany},
    };
    for (const auto &[strName, strText] : aHostile) {
      WriteSeed(pathOut / "Credits", strName, strText);
      WriteSeed(pathOut / "TextLines", strName, strText);
    }
  }
  std::printf("Seeds written to %s\n", pathOut.string().c_str());
  return 0;
}
