/*
 * Moves a set of upright boxes through fixed brushes and each other in steps of fQuantum. The
 * constructor files brushes into grid cells once, and Tick refiles the bodies before moving them
 * one by one through Sweep, which gives the first hit along a move. Bodies later in the list meet
 * the earlier ones where they have just moved to, so the list's order shapes the result. Sweep
 * relies on the body index that FileBodies builds, so it cannot run on a fresh object before that.
 */
#include "TightLoop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr FLOAT fCell = 16.0f;
constexpr FLOAT fQuantum = 0.05f;
constexpr FLOAT fSkin = 0.01f;
constexpr FLOAT fGravity = 30.0f;
constexpr FLOAT fAcceleration = 200.0f;

} // namespace

// Clamping files whatever lies outside the grid under an edge cell, so the index is valid for
// far-off positions too. With an arena of 100 the origin is -66 and there are 9 cells a side: 0
// gives cell 4, -500 gives cell 0.
INDEX CTightLoopBattle::CellOf(FLOAT f) const {
  return std::clamp((INDEX)std::floor((f - tl_fOrigin) / fCell), 0, tl_ctCells - 1);
}

CTightLoopBattle::CTightLoopBattle(const BattleLayout &bl) {
  // One spare cell on each side of the arena.
  tl_fOrigin = -bl.bl_fArena * 0.5f - fCell;
  tl_ctCells = (INDEX)std::ceil((bl.bl_fArena + 2 * fCell) / fCell);
  for (const BattleBox &bb : bl.bl_abbBrushes)
    tl_aboxBrushes.push_back(Box{{bb.bb_afMin[0], bb.bb_afMin[1], bb.bb_afMin[2]},
                                 {bb.bb_afMax[0], bb.bb_afMax[1], bb.bb_afMax[2]}});
  for (const BattleBody &bb : bl.bl_abbBodies)
    tl_abodBodies.push_back(Body{{bb.bb_afPosition[0], bb.bb_afPosition[1], bb.bb_afPosition[2]},
                                 {0, 0, 0},
                                 bb.bb_fHeading,
                                 bb.bb_fSpeed,
                                 bb.bb_fTurn,
                                 false});
  // Brushes by cell, counted first and then filled.
  const INDEX ctCells = tl_ctCells * tl_ctCells;
  std::vector<std::vector<INDEX>> aaiCells((size_t)ctCells);
  for (INDEX i = 0; i < (INDEX)tl_aboxBrushes.size(); i++) {
    const Box &box = tl_aboxBrushes[(size_t)i];
    const INDEX x0 = CellOf(box.b_afMin[0]), x1 = CellOf(box.b_afMax[0]);
    const INDEX z0 = CellOf(box.b_afMin[2]), z1 = CellOf(box.b_afMax[2]);
    // A brush over more than five cells on either axis stays out of the grid, or a floor would be
    // listed in nearly every cell.
    if (x1 - x0 > 4 || z1 - z0 > 4) {
      tl_aiLargeBrushes.push_back(i);
      continue;
    }
    for (INDEX x = x0; x <= x1; x++)
      for (INDEX z = z0; z <= z1; z++)
        aaiCells[(size_t)(x * tl_ctCells + z)].push_back(i);
  }
  // Cell c owns the entries from start[c] up to start[c + 1]; the extra last start closes the last
  // cell, and an empty cell has two equal starts.
  tl_aiBrushStart.push_back(0);
  for (const std::vector<INDEX> &ai : aaiCells) {
    tl_aiBrushCells.insert(tl_aiBrushCells.end(), ai.begin(), ai.end());
    tl_aiBrushStart.push_back((INDEX)tl_aiBrushCells.size());
  }
  // Sweep raises tl_ulStamp before using it, so its first stamp is 1 and no brush counts as tested
  // yet.
  tl_aulBrushStamp.assign(tl_aboxBrushes.size(), 0);
  tl_aiBodyStart.assign((size_t)ctCells + 1, 0);
  tl_aiBodyCells.assign(tl_abodBodies.size(), 0);
  tl_aiBodyCell.assign(tl_abodBodies.size(), 0);
}

void CTightLoopBattle::FileBodies() {
  std::fill(tl_aiBodyStart.begin(), tl_aiBodyStart.end(), 0);
  for (size_t i = 0; i < tl_abodBodies.size(); i++) {
    const INDEX iCell =
        CellOf(tl_abodBodies[i].b_afPos[0]) * tl_ctCells + CellOf(tl_abodBodies[i].b_afPos[2]);
    tl_aiBodyCell[i] = iCell;
    // Counted one place up, so that the running sum turns counts into starts: 2, 0 and 1 bodies
    // give 0, 2, 2, 3.
    tl_aiBodyStart[(size_t)iCell + 1]++;
  }
  for (size_t i = 1; i < tl_aiBodyStart.size(); i++)
    tl_aiBodyStart[i] += tl_aiBodyStart[i - 1];
  // Counting sort: each body into its cell's run.
  tl_aiBodyNext.assign(tl_aiBodyStart.begin(), tl_aiBodyStart.end() - 1);
  for (size_t i = 0; i < tl_abodBodies.size(); i++)
    tl_aiBodyCells[(size_t)tl_aiBodyNext[(size_t)tl_aiBodyCell[i]]++] = (INDEX)i;
}

// Grows each obstacle by half the moving box's size and casts the box's centre through it as a
// ray. A half-width of 0.5 at 0, moving 2 towards a wall from 1 to 2, meets the grown span 0.5 to
// 2.5 at fraction 0.25.
void CTightLoopBattle::Sweep(INDEX iBody, const Box &box, const FLOAT afMove[3], Hit &hit) {
  hit = Hit{1.0f, -1, 0.0f};
  FLOAT afC[3], afE[3], afLo[3], afHi[3];
  for (int a = 0; a < 3; a++) {
    afC[a] = (box.b_afMin[a] + box.b_afMax[a]) * 0.5f;
    afE[a] = (box.b_afMax[a] - box.b_afMin[a]) * 0.5f;
    // The skin widens only this rough bound; the exact test below does without it.
    afLo[a] = std::min(box.b_afMin[a], box.b_afMin[a] + afMove[a]) - fSkin;
    afHi[a] = std::max(box.b_afMax[a], box.b_afMax[a] + afMove[a]) + fSkin;
  }
  auto test = [&](const FLOAT afMin[3], const FLOAT afMax[3]) {
    for (int a = 0; a < 3; a++)
      if (afMax[a] < afLo[a] || afMin[a] > afHi[a]) return;
    FLOAT tEnter = -1e30f, tExit = 1e30f;
    INDEX iAxis = -1;
    FLOAT fSign = 0;
    for (int a = 0; a < 3; a++) {
      const FLOAT lo = afMin[a] - afE[a], hi = afMax[a] + afE[a];
      if (afMove[a] == 0.0f) {
        // With no motion on this axis the spans must truly overlap: a box flush against a wall can
        // slide along it without a hit.
        if (afC[a] <= lo || afC[a] >= hi) return;
        continue;
      }
      FLOAT t0 = (lo - afC[a]) / afMove[a], t1 = (hi - afC[a]) / afMove[a];
      FLOAT s = -1.0f;
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1.0f;
      }
      // The box is inside only once it has entered on all axes, so the latest entry decides both
      // the fraction and the face that was hit.
      if (t0 > tEnter) {
        tEnter = t0;
        iAxis = a;
        fSign = s;
      }
      tExit = std::min(tExit, t1);
    }
    // A negative entry means the boxes already overlap or the obstacle lies behind, and neither
    // blocks the move. On equal fractions the obstacle tested first stays.
    if (iAxis < 0 || tEnter < 0.0f || tEnter > tExit || tEnter >= hit.h_fFraction) return;
    hit = Hit{tEnter, iAxis, fSign};
  };
  tl_ulStamp++;
  // Bodies are filed by their centre alone, so the search reaches a little further to find those
  // that jut out of a neighbouring cell.
  const INDEX x0 = CellOf(afLo[0] - 0.5f), x1 = CellOf(afHi[0] + 0.5f);
  const INDEX z0 = CellOf(afLo[2] - 0.5f), z1 = CellOf(afHi[2] + 0.5f);
  for (INDEX x = x0; x <= x1; x++) {
    for (INDEX z = z0; z <= z1; z++) {
      const INDEX iCell = x * tl_ctCells + z;
      for (INDEX j = tl_aiBrushStart[(size_t)iCell]; j < tl_aiBrushStart[(size_t)iCell + 1]; j++) {
        const INDEX iBrush = tl_aiBrushCells[(size_t)j];
        // A brush is listed in each cell it touches; the stamp lets one sweep test it once. Bodies
        // sit in a single cell and need none.
        if (tl_aulBrushStamp[(size_t)iBrush] == tl_ulStamp) continue;
        tl_aulBrushStamp[(size_t)iBrush] = tl_ulStamp;
        test(tl_aboxBrushes[(size_t)iBrush].b_afMin, tl_aboxBrushes[(size_t)iBrush].b_afMax);
      }
      for (INDEX j = tl_aiBodyStart[(size_t)iCell]; j < tl_aiBodyStart[(size_t)iCell + 1]; j++) {
        const INDEX iOther = tl_aiBodyCells[(size_t)j];
        if (iOther == iBody) continue;
        const Body &bod = tl_abodBodies[(size_t)iOther];
        const FLOAT afMin[3] = {bod.b_afPos[0] - BATTLE_BODY_HALF, bod.b_afPos[1],
                                bod.b_afPos[2] - BATTLE_BODY_HALF};
        const FLOAT afMax[3] = {bod.b_afPos[0] + BATTLE_BODY_HALF, bod.b_afPos[1] + BATTLE_BODY_HEIGHT,
                                bod.b_afPos[2] + BATTLE_BODY_HALF};
        test(afMin, afMax);
      }
    }
  }
  for (INDEX iBrush : tl_aiLargeBrushes)
    test(tl_aboxBrushes[(size_t)iBrush].b_afMin, tl_aboxBrushes[(size_t)iBrush].b_afMax);
}

void CTightLoopBattle::Tick() {
  FileBodies();
  for (INDEX i = 0; i < (INDEX)tl_abodBodies.size(); i++) {
    Body &bod = tl_abodBodies[(size_t)i];
    bod.b_fHeading += bod.b_fTurn * fQuantum;
    const FLOAT fRad = bod.b_fHeading * 3.14159265f / 180.0f;
    const FLOAT afWanted[2] = {-std::sin(fRad) * bod.b_fSpeed, -std::cos(fRad) * bod.b_fSpeed};
    // Steering across gravity toward the wanted velocity, then gravity.
    FLOAT dx = afWanted[0] - bod.b_afVel[0], dz = afWanted[1] - bod.b_afVel[2];
    // Velocity across the ground changes by at most 200 * 0.05 = 10 a tick; a wanted change of 20
    // is halved, keeping its direction.
    const FLOAT fDelta = std::sqrt(dx * dx + dz * dz), fMax = fAcceleration * fQuantum;
    if (fDelta > fMax) {
      dx *= fMax / fDelta;
      dz *= fMax / fDelta;
    }
    bod.b_afVel[0] += dx;
    bod.b_afVel[2] += dz;
    bod.b_afVel[1] -= fGravity * fQuantum;
    // Uses the ground probe of the tick before, so a standing body gathers no falling speed.
    if (bod.b_bOnGround && bod.b_afVel[1] < 0.0f) bod.b_afVel[1] = 0.0f;
    FLOAT afMove[3] = {bod.b_afVel[0] * fQuantum, bod.b_afVel[1] * fQuantum, bod.b_afVel[2] * fQuantum};
    for (INDEX iSlide = 0; iSlide < 4; iSlide++) {
      if (std::fabs(afMove[0]) + std::fabs(afMove[1]) + std::fabs(afMove[2]) < 1e-6f) break;
      const Box box{{bod.b_afPos[0] - BATTLE_BODY_HALF, bod.b_afPos[1], bod.b_afPos[2] - BATTLE_BODY_HALF},
                    {bod.b_afPos[0] + BATTLE_BODY_HALF, bod.b_afPos[1] + BATTLE_BODY_HEIGHT,
                     bod.b_afPos[2] + BATTLE_BODY_HALF}};
      Hit hit;
      Sweep(i, box, afMove, hit);
      // Stops just short of the contact, so that the next sweep starts outside the obstacle and
      // not in it, where it would be ignored.
      const FLOAT fGo = hit.h_iAxis < 0 ? 1.0f : std::max(hit.h_fFraction - 1e-3f, 0.0f);
      for (int a = 0; a < 3; a++)
        bod.b_afPos[a] += afMove[a] * fGo;
      if (hit.h_iAxis < 0) break;
      for (int a = 0; a < 3; a++)
        afMove[a] *= 1.0f - fGo;
      // What is left of the move goes on along the face. A hit at 0.25 leaves 0.751 of the other
      // two axes for the next sweep; after four sweeps the remainder is dropped.
      afMove[hit.h_iAxis] = 0.0f;
      bod.b_afVel[hit.h_iAxis] = 0.0f;
    }
    // Ground probe.
    const Box box{{bod.b_afPos[0] - BATTLE_BODY_HALF, bod.b_afPos[1], bod.b_afPos[2] - BATTLE_BODY_HALF},
                  {bod.b_afPos[0] + BATTLE_BODY_HALF, bod.b_afPos[1] + BATTLE_BODY_HEIGHT,
                   bod.b_afPos[2] + BATTLE_BODY_HALF}};
    // A straight drop of 0.02 can only hit on the vertical axis, so a brush or another body below
    // counts as ground alike.
    const FLOAT afDown[3] = {0.0f, -2.0f * fSkin, 0.0f};
    Hit hit;
    Sweep(i, box, afDown, hit);
    bod.b_bOnGround = hit.h_iAxis == 1;
  }
}

double CTightLoopBattle::Checksum() const {
  double d = 0.0;
  for (const Body &bod : tl_abodBodies)
    d += bod.b_afPos[0] + bod.b_afPos[1] + bod.b_afPos[2];
  return d;
}
