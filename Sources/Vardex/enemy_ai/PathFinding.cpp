// The route search over navigation markers: A* with links weighted by the straight distance between markers
// and the straight distance to the goal as estimate.
#include "common/ClassNames.h"
#include "enemy_ai/NavigationMarker.h"

#include <Engine/World/Sectors.h>
#include <Engine/World/World.h>

#include <vector>

namespace {

// The two lists every search shares; both are empty between searches.
struct CPathList {
  CPathNode *pl_ppnHead = nullptr;
  CPathNode *pl_ppnTail = nullptr;
};
CPathList _plOpen;
CPathList _plClosed;

// A list's links in a node.
CPathNode *&Prev(CPathList &pl, CPathNode *ppn) {
  return &pl == &_plOpen ? ppn->pn_ppnOpenPrev : ppn->pn_ppnClosedPrev;
}
CPathNode *&Next(CPathList &pl, CPathNode *ppn) {
  return &pl == &_plOpen ? ppn->pn_ppnOpenNext : ppn->pn_ppnClosedNext;
}
bool &InList(CPathList &pl, CPathNode *ppn) {
  return &pl == &_plOpen ? ppn->pn_bInOpen : ppn->pn_bInClosed;
}

void Remove(CPathList &pl, CPathNode *ppn) {
  if (!InList(pl, ppn)) return;
  CPathNode *ppnPrev = Prev(pl, ppn);
  CPathNode *ppnNext = Next(pl, ppn);
  (ppnPrev != nullptr ? Next(pl, ppnPrev) : pl.pl_ppnHead) = ppnNext;
  (ppnNext != nullptr ? Prev(pl, ppnNext) : pl.pl_ppnTail) = ppnPrev;
  Prev(pl, ppn) = nullptr;
  Next(pl, ppn) = nullptr;
  InList(pl, ppn) = false;
}

// Puts the node before ppnBefore, or at the end when that is none.
void InsertBefore(CPathList &pl, CPathNode *ppn, CPathNode *ppnBefore) {
  CPathNode *ppnPrev = ppnBefore != nullptr ? Prev(pl, ppnBefore) : pl.pl_ppnTail;
  Prev(pl, ppn) = ppnPrev;
  Next(pl, ppn) = ppnBefore;
  (ppnPrev != nullptr ? Next(pl, ppnPrev) : pl.pl_ppnHead) = ppn;
  (ppnBefore != nullptr ? Prev(pl, ppnBefore) : pl.pl_ppnTail) = ppn;
  InList(pl, ppn) = true;
}

// Before the first node whose key is not below the node's own, so the newest of equal keys comes first.
void InsertByKey(CPathNode *ppn) {
  CPathNode *ppnAt = _plOpen.pl_ppnHead;
  while (ppnAt != nullptr && ppnAt->pn_fTotal < ppn->pn_fTotal) {
    ppnAt = ppnAt->pn_ppnOpenNext;
  }
  InsertBefore(_plOpen, ppn, ppnAt);
}

void DeleteList(CPathList &pl) {
  CPathNode *ppn = pl.pl_ppnHead;
  while (ppn != nullptr) {
    CPathNode *ppnNext = Next(pl, ppn);
    delete ppn;
    ppn = ppnNext;
  }
}

FLOAT Distance(CNavigationMarker *pnmA, CNavigationMarker *pnmB) {
  return (pnmA->GetPlacement().pl_PositionVector - pnmB->GetPlacement().pl_PositionVector).Length();
}

bool FindPath(CNavigationMarker *pnmStart, CNavigationMarker *pnmGoal) {
  CPathNode *ppnStart = pnmStart->GetPathNode();
  CPathNode *ppnGoal = pnmGoal->GetPathNode();
  ppnStart->pn_fCost = 0.0f;
  ppnStart->pn_fHeuristic = Distance(pnmStart, pnmGoal);
  ppnStart->pn_fTotal = ppnStart->pn_fCost + ppnStart->pn_fHeuristic;
  InsertBefore(_plOpen, ppnStart, nullptr);

  while (_plOpen.pl_ppnHead != nullptr) {
    CPathNode *ppnCurrent = _plOpen.pl_ppnHead;
    Remove(_plOpen, ppnCurrent);
    InsertBefore(_plClosed, ppnCurrent, nullptr);
    if (ppnCurrent == ppnGoal) return true;

    for (INDEX i = 0;; i++) {
      CPathNode *ppnLink = ppnCurrent->GetLink(i);
      if (ppnLink == nullptr) break;
      const FLOAT fCost = ppnCurrent->pn_fCost + Distance(ppnCurrent->pn_pnmMarker, ppnLink->pn_pnmMarker);
      if ((ppnLink->pn_bInOpen || ppnLink->pn_bInClosed) && fCost >= ppnLink->pn_fCost) continue;
      ppnLink->pn_ppnParent = ppnCurrent;
      ppnLink->pn_fCost = fCost;
      ppnLink->pn_fHeuristic = Distance(ppnLink->pn_pnmMarker, pnmGoal);
      ppnLink->pn_fTotal = ppnLink->pn_fCost + ppnLink->pn_fHeuristic;
      Remove(_plClosed, ppnLink);
      // A node already waiting keeps its place when its cost drops.
      if (!ppnLink->pn_bInOpen) InsertByKey(ppnLink);
    }
  }
  return false;
}

// The marker nearest the point among the markers in the entity's sectors; the first met wins a tie.
CNavigationMarker *FindNearestMarker(CEntity *penThis, const FLOAT3D &vPoint) {
  CNavigationMarker *pnmNearest = nullptr;
  FLOAT fBest = 3e38f;
  std::vector<CBrushSector *> absSectors;
  GetEntitySectors(penThis, absSectors);
  std::vector<CEntity *> apenInSector;
  for (CBrushSector *pbsc : absSectors) {
    GetSectorEntities(*penThis->GetWorld(), *pbsc, apenInSector);
    for (CEntity *pen : apenInSector) {
      if (!CEntity::IsOfClass(pen, CLASSNAME_NAVIGATION_MARKER)) continue;
      const FLOAT fDistance = (pen->GetPlacement().pl_PositionVector - vPoint).Length();
      if (fDistance < fBest) {
        fBest = fDistance;
        pnmNearest = static_cast<CNavigationMarker *>(pen);
      }
    }
  }
  return pnmNearest;
}

void NoMarker(const FLOAT3D &vSource, CEntity *&penMarker, FLOAT3D &vPath) {
  penMarker = nullptr;
  vPath = vSource;
}

} // namespace

CPathNode::CPathNode(CNavigationMarker *pnmMarker) : pn_pnmMarker(pnmMarker) {}

CPathNode::~CPathNode() {
  if (pn_pnmMarker != nullptr) pn_pnmMarker->m_ppnNode = nullptr;
  Remove(_plOpen, this);
  Remove(_plClosed, this);
}

const CTString &CPathNode::GetName() const {
  static const CTString strNone = "<none>";
  return pn_pnmMarker != nullptr ? pn_pnmMarker->GetName() : strNone;
}

CPathNode *CPathNode::GetLink(INDEX i) {
  if (pn_pnmMarker == nullptr) return nullptr;
  CNavigationMarker *pnmLink = pn_pnmMarker->GetLink(i);
  return pnmLink != nullptr ? pnmLink->GetPathNode() : nullptr;
}

void PATH_FindFirstMarker(CEntity *penThis, const FLOAT3D &vSource, const FLOAT3D &vDestination,
                          CEntity *&penMarker, FLOAT3D &vPath) {
  CNavigationMarker *pnmSource = FindNearestMarker(penThis, vSource);
  CNavigationMarker *pnmDestination = FindNearestMarker(penThis, vDestination);
  if (pnmSource == nullptr || pnmDestination == nullptr || pnmSource == pnmDestination) {
    NoMarker(vSource, penMarker, vPath);
    return;
  }
  penMarker = pnmSource;
  vPath = pnmSource->GetPlacement().pl_PositionVector;
}

void PATH_FindNextMarker(CEntity *penThis, const FLOAT3D &vSource, const FLOAT3D &vDestination,
                         CEntity *&penMarker, FLOAT3D &vPath) {
  // Without a current marker there is no route to go on with.
  if (!CEntity::IsOfClass(penMarker, CLASSNAME_NAVIGATION_MARKER)) {
    NoMarker(vSource, penMarker, vPath);
    return;
  }
  CNavigationMarker *pnmCurrent = static_cast<CNavigationMarker *>(penMarker);
  CNavigationMarker *pnmGoal = FindNearestMarker(penThis, vDestination);
  if (pnmGoal == nullptr || pnmGoal == pnmCurrent) {
    NoMarker(vSource, penMarker, vPath);
    return;
  }
  if (FindPath(pnmCurrent, pnmGoal)) {
    CPathNode *ppn = pnmGoal->m_ppnNode;
    while (ppn->pn_ppnParent != nullptr && ppn->pn_ppnParent->pn_pnmMarker != pnmCurrent) {
      ppn = ppn->pn_ppnParent;
    }
    penMarker = ppn->pn_pnmMarker;
    vPath = ppn->pn_pnmMarker->GetPlacement().pl_PositionVector;
  } else {
    // The goal's node never joined a list.
    delete pnmGoal->m_ppnNode;
    NoMarker(vSource, penMarker, vPath);
  }
  DeleteList(_plOpen);
  DeleteList(_plClosed);
}
