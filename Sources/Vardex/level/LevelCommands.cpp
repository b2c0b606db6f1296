/*
 * Implements three console commands over the session's world, each of which prints a message and
 * stops if there is no world. The statistics command gathers per-entity records into rows merged
 * by name and then writes them as a text table. The brush command walks every mip of every brush,
 * and the safety check prints its findings without changing any entity.
 */
#include "level/LevelCommands.h"

#include "common/ClassNames.h"
#include "presentation/BackgroundViewer.h"
#include "presentation/ModelHolder2.h"
#include "presentation/SoundHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <vector>

namespace {

// The statistics list of one run, in the order the names first come.
using StatisticsRows = std::vector<CEntityStat>;

// Linear search by name. The pointer goes into the vector, so it must be used before the next
// push_back, which may move the rows.
CEntityStat *FindStatisticsRow(StatisticsRows &aes, const CTString &strName) {
  for (CEntityStat &es : aes) {
    if (es.es_strName == strName) return &es;
  }
  return nullptr;
}

// Names are the level's: they go into the lines as arguments, never as formats.
void WriteStatistics_t(const StatisticsRows &aes) {
  // Failures in the _t calls leave as a CTString exception, which MakeWorldStatistics catches and
  // prints; its "Dumped to" line is then skipped.
  CTFileStream strm;
  strm.Create_t(CTFileName(StatisticsFile), CTStream::CM_TEXT);
  strm.PutLine_t(
      FormatString("%-40s: %8s %8s %10s %10s", "name", "count", "ammount", "health", "score").c_str());
  for (const CEntityStat &es : aes) {
    strm.PutLine_t(FormatString("%-40s: %8d %8d %10g %10d", es.es_strName.c_str(), (int)es.es_ctCount,
                                (int)es.es_ctAmmount, (double)es.es_fValue, (int)es.es_iScore)
                       .c_str());
  }
  strm.Flush_t();
  strm.Close();
}

CWorld *CurrentWorld() {
  return _pNetwork->ga_pwoWorld;
}

const FLOAT3D &PositionOf(const CEntity *pen) {
  return pen->GetPlacement().pl_PositionVector;
}

} // namespace

void MakeWorldStatistics() {
  CWorld *pwo = CurrentWorld();
  if (pwo == nullptr) {
    CPrintF("No current world.\n");
    return;
  }
  StatisticsRows aes;
  // The loop runs over a copy of the pointer list, so a change to the world's own list cannot
  // upset the iteration.
  const std::vector<CEntity *> apen = pwo->wo_apenEntities;
  for (CEntity *pen : apen) {
    if (pen->IsDestroyed()) continue;
    // Every query starts from an empty record: an entity may leave fields it does not know.
    CEntityStat es;
    if (!pen->FillEntityStatistics(&es)) continue;
    // The record's amount, value and score are per piece, so each is weighted by the count. A
    // record with count 3, amount 10, value 2.5 and score 100 adds 3, 30, 7.5 and 300 to its row.
    const INDEX ct = es.es_ctCount;
    if (CEntityStat *pesRow = FindStatisticsRow(aes, es.es_strName)) {
      pesRow->es_ctCount += ct;
      pesRow->es_ctAmmount += es.es_ctAmmount * ct;
      pesRow->es_fValue += FLOAT(ct) * es.es_fValue;
      pesRow->es_iScore += es.es_iScore * ct;
    } else {
      // A first record becomes the row itself, so it is turned into totals here; its count already
      // is one and stays as it is.
      es.es_ctAmmount *= ct;
      es.es_fValue *= FLOAT(ct);
      es.es_iScore *= ct;
      aes.push_back(es);
    }
  }
  try {
    WriteStatistics_t(aes);
    CPrintF("Dumped to '%s'\n", StatisticsFile);
  } catch (const CTString &strError) {
    CPrintF("Error: %s\n", strError.c_str());
  }
}

void ReoptimizeAllBrushes() {
  CWorld *pwo = CurrentWorld();
  if (pwo == nullptr) {
    CPrintF("No current world.\n");
    return;
  }
  for (const std::unique_ptr<CBrush> &pbr : pwo->wo_abrBrushes) {
    for (CBrushMip &bm : pbr->GetBrushMips())
      bm.Reoptimize();
  }
  CPrintF("All brushes reoptimized.\n");
}

void DoLevelSafetyChecks() {
  CPrintF("\n****  BEGIN Level safety checking  ****\n\n");
  CWorld *pwo = CurrentWorld();
  if (pwo == nullptr) {
    CPrintF("Error - no current world.\n");
    // This exit comes after the BEGIN banner, so without a world the END banner is not printed.
    return;
  }
  const std::vector<CEntity *> apen = pwo->wo_apenEntities;

  CPrintF("STEP 1 - Checking model holders...\n");
  for (CEntity *pen : apen) {
    if (!CEntity::IsOfClass(pen, CLASSNAME_MODEL_HOLDER2)) continue;
    const CModelHolder2 *pmh = VX_AS(CModelHolder2, pen);
    // The cast result is tested first, since the second test reads through it.
    if (pmh == nullptr || pmh->m_penDestruction != nullptr) continue;
    const FLOAT3D &v = PositionOf(pen);
    CPrintF("  model holder '%s' at (%2.2f, %2.2f, %2.2f) has no destruction\n", pmh->m_strName.c_str(),
            (double)v(1), (double)v(2), (double)v(3));
  }

  CPrintF("STEP 2 - Checking sound holders...\n");
  for (CEntity *pen : apen) {
    if (!CEntity::IsOfClass(pen, CLASSNAME_SOUND_HOLDER)) continue;
    const CSoundHolder *psh = VX_AS(CSoundHolder, pen);
    if (psh == nullptr || psh->m_fnSound != CTFileName(CSoundHolder::DefaultSound)) continue;
    const FLOAT3D &v = PositionOf(pen);
    CPrintF("  sound holder '%s' at (%2.2f, %2.2f, %2.2f) has default sound!\n", psh->m_strName.c_str(),
            (double)v(1), (double)v(2), (double)v(3));
  }

  CPrintF("STEP 3 - Checking other important entities...\n");
  // A missing background viewer and a viewer without a controller both end in the same error line,
  // as the cast gives null for the first.
  const CBackgroundViewer *pbv = VX_AS(CBackgroundViewer, pwo->GetBackgroundViewer());
  if (pbv != nullptr && pbv->m_penWorldSettingsController != nullptr) {
    CPrintF("\n  OK! World settings controller exists!\n");
  } else {
    CPrintF("\n  ERROR! World settings controller does not exist (or isn't connected to the background "
            "viewer)!\n");
  }
  CPrintF("\n****  END Level safety checking  ****\n");
}
