// The player's own part of a saved game, the chunk of its messages and statistics, read into a player; a
// chunk that reads is then shown on every statistics page, which reads all of it.
#include "FuzzSupport.h"
#include "player/Player.h"
#include "player/PlayerStatistics.h"

#include <Engine/Base/Stream.h>
#include <Engine/World/World.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pub, size_t ct) {
  FuzzLoadLibrary();
  {
    CWorld wo;
    wo.SetMaxPlayers(1);
    CPlayer *pen = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    wo.SetPlayerEntity(0, pen);
    CTMemoryStream strm("fuzz player");
    strm.SetBytes(std::vector<UBYTE>(pub, pub + ct));
    try {
      pen->Read_t(&strm);
      CTString strStats;
      for (INDEX iType : {CST_SHORT, CST_DETAIL})
        pen->GetStats(strStats, iType, 60);
      for (const CCompMessageID &cmi : pen->m_acmMessages)
        (void)pen->HasMessage(cmi.cmi_fnmFile);
    } catch (const CTString &) {
    }
    wo.Clear();
  }
  FuzzForget();
  return 0;
}
