#pragma once
// What an answer remembered for a class rests on: the class and each of its bases with one of its tables (its
// handlers, its properties: the rows and their count, members of the record), so that a record copied or
// made anew at the same place is told apart.
#include <Engine/Entities/EntityClass.h>

template <auto Rows, auto Count> class CClassChain {
public:
  static constexpr INDEX MaxDepth = 8;

  // Whether the chain is the class's as it is now.
  bool Holds(const CDLLEntityClass *pdecClass) const {
    INDEX iDepth = 0;
    for (const CDLLEntityClass *pdec = pdecClass; pdec != nullptr; pdec = pdec->dec_pdecBase, iDepth++) {
      if (iDepth >= cc_ctDepth || cc_apdec[iDepth] != pdec || cc_apRows[iDepth] != pdec->*Rows ||
          cc_act[iDepth] != pdec->*Count)
        return false;
    }
    return iDepth == cc_ctDepth;
  }
  // Takes the class's chain; false (and holding nothing) when it is too deep to keep.
  bool Take(const CDLLEntityClass *pdecClass) {
    INDEX iDepth = 0;
    for (const CDLLEntityClass *pdec = pdecClass; pdec != nullptr; pdec = pdec->dec_pdecBase, iDepth++) {
      if (iDepth >= MaxDepth) {
        cc_ctDepth = -1;
        return false;
      }
      cc_apdec[iDepth] = pdec;
      cc_apRows[iDepth] = pdec->*Rows;
      cc_act[iDepth] = pdec->*Count;
    }
    cc_ctDepth = iDepth;
    return true;
  }

private:
  const CDLLEntityClass *cc_apdec[MaxDepth] = {};
  const void *cc_apRows[MaxDepth] = {};
  INDEX cc_act[MaxDepth] = {};
  // -1 while it holds nothing.
  INDEX cc_ctDepth = -1;
};
