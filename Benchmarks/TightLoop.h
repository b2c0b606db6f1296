#pragma once
// The bound the engine is measured against: the battle's moves done with plain structs, a flat grid and no
// allocation (steering, gravity, a swept box sliding along what it hits, a ground probe).
#include "BattleLayout.h"

#include <vector>

class CTightLoopBattle {
public:
  explicit CTightLoopBattle(const BattleLayout &bl);
  void Tick();
  // Sum of positions, so that the work cannot be optimised away.
  double Checksum() const;

private:
  struct Box {
    FLOAT b_afMin[3], b_afMax[3];
  };
  struct Body {
    FLOAT b_afPos[3], b_afVel[3];
    FLOAT b_fHeading, b_fSpeed, b_fTurn;
    bool b_bOnGround;
  };
  struct Hit {
    FLOAT h_fFraction;
    INDEX h_iAxis;
    FLOAT h_fSign;
  };
  FLOAT tl_fOrigin;
  INDEX tl_ctCells;
  std::vector<Box> tl_aboxBrushes;
  std::vector<Body> tl_abodBodies;
  // Cells on x and z as offsets into one index array (brushes filed once, bodies each tick).
  std::vector<INDEX> tl_aiBrushStart, tl_aiBrushCells;
  std::vector<INDEX> tl_aiBodyStart, tl_aiBodyCells, tl_aiBodyCell, tl_aiBodyNext;
  // Brushes larger than a few cells, checked by every query.
  std::vector<INDEX> tl_aiLargeBrushes;
  std::vector<ULONG> tl_aulBrushStamp;
  ULONG tl_ulStamp = 0;

  INDEX CellOf(FLOAT f) const;
  void FileBodies();
  void Sweep(INDEX iBody, const Box &box, const FLOAT afMove[3], Hit &hit);
};
