// The route search over navigation markers: A* with links weighted by the straight distance between markers
// and the straight distance to the goal as estimate.
#include "common/ClassNames.h"
#include "enemy_ai/NavigationMarker.h"

#include <Engine/World/Sectors.h>
#include <Engine/World/World.h>

#include <vector>

namespace {

// The closed list, and the open list as a linked list or a tree; both are empty between searches and shared
// by every search.
struct CClosedList {
  CPathNode *cl_ppnHead = nullptr;
  CPathNode *cl_ppnTail = nullptr;
};
CClosedList _clClosed;
CClosedList _clOpenShort;
CPathNode *_ppnOpenRoot = nullptr;
ULONG _ulOpenPriorities = 0;
bool _bOpenInTree = false;
INDEX _ctOpen = 0;
// Up to this many nodes walking the list costs less than keeping the tree.
INDEX _ctOpenTreeLength = 48;

void RemoveClosed(CPathNode *ppn) {
  if (!ppn->pn_bInClosed) return;
  CPathNode *ppnPrev = ppn->pn_ppnClosedPrev;
  CPathNode *ppnNext = ppn->pn_ppnClosedNext;
  (ppnPrev != nullptr ? ppnPrev->pn_ppnClosedNext : _clClosed.cl_ppnHead) = ppnNext;
  (ppnNext != nullptr ? ppnNext->pn_ppnClosedPrev : _clClosed.cl_ppnTail) = ppnPrev;
  ppn->pn_ppnClosedPrev = nullptr;
  ppn->pn_ppnClosedNext = nullptr;
  ppn->pn_bInClosed = false;
}

void AppendClosed(CPathNode *ppn) {
  ppn->pn_ppnClosedPrev = _clClosed.cl_ppnTail;
  ppn->pn_ppnClosedNext = nullptr;
  (_clClosed.cl_ppnTail != nullptr ? _clClosed.cl_ppnTail->pn_ppnClosedNext : _clClosed.cl_ppnHead) = ppn;
  _clClosed.cl_ppnTail = ppn;
  ppn->pn_bInClosed = true;
}

// --- the open list ---
// The list's order is exactly the order that inserting before the first node of a key not below one's own
// gives, including nodes whose key dropped while they waited, which keep their place; the tree only finds
// that first node without walking the list.

void UpdateMax(CPathNode *ppn) {
  FLOAT fMax = ppn->pn_fTotal;
  for (CPathNode *ppnChild : ppn->pn_appnOpenChild) {
    if (ppnChild != nullptr && ppnChild->pn_fOpenMaxTotal > fMax) fMax = ppnChild->pn_fOpenMaxTotal;
  }
  ppn->pn_fOpenMaxTotal = fMax;
}

void SetChild(CPathNode *ppn, INDEX iSide, CPathNode *ppnChild) {
  ppn->pn_appnOpenChild[iSide] = ppnChild;
  if (ppnChild != nullptr) ppnChild->pn_ppnOpenParent = ppn;
}

// The nodes of the first tree, then those of the second.
CPathNode *Merge(CPathNode *ppnA, CPathNode *ppnB) {
  if (ppnA == nullptr) return ppnB;
  if (ppnB == nullptr) return ppnA;
  if (ppnA->pn_ulOpenPriority > ppnB->pn_ulOpenPriority) {
    SetChild(ppnA, 1, Merge(ppnA->pn_appnOpenChild[1], ppnB));
    UpdateMax(ppnA);
    return ppnA;
  }
  SetChild(ppnB, 0, Merge(ppnA, ppnB->pn_appnOpenChild[0]));
  UpdateMax(ppnB);
  return ppnB;
}

// Splits the tree before its first node (in list order) whose key is not below fKey.
void SplitBefore(CPathNode *ppn, FLOAT fKey, CPathNode *&ppnLeft, CPathNode *&ppnRight) {
  if (ppn == nullptr) {
    ppnLeft = ppnRight = nullptr;
    return;
  }
  CPathNode *ppnChildLeft = ppn->pn_appnOpenChild[0];
  if (ppnChildLeft != nullptr && ppnChildLeft->pn_fOpenMaxTotal >= fKey) {
    CPathNode *ppnRest;
    SplitBefore(ppnChildLeft, fKey, ppnLeft, ppnRest);
    SetChild(ppn, 0, ppnRest);
    UpdateMax(ppn);
    ppnRight = ppn;
  } else if (ppn->pn_fTotal >= fKey) {
    ppnLeft = ppnChildLeft;
    ppn->pn_appnOpenChild[0] = nullptr;
    UpdateMax(ppn);
    ppnRight = ppn;
  } else {
    CPathNode *ppnRest;
    SplitBefore(ppn->pn_appnOpenChild[1], fKey, ppnRest, ppnRight);
    SetChild(ppn, 1, ppnRest);
    UpdateMax(ppn);
    ppnLeft = ppn;
  }
  if (ppnLeft != nullptr) ppnLeft->pn_ppnOpenParent = nullptr;
  if (ppnRight != nullptr) ppnRight->pn_ppnOpenParent = nullptr;
}

void PrepareOpen(CPathNode *ppn) {
  // A fixed sequence of spread priorities keeps the tree balanced and every run alike.
  _ulOpenPriorities = _ulOpenPriorities * 1664525u + 1013904223u;
  ppn->pn_ulOpenPriority = _ulOpenPriorities;
  ppn->pn_appnOpenChild[0] = ppn->pn_appnOpenChild[1] = nullptr;
  ppn->pn_ppnOpenParent = nullptr;
  ppn->pn_fOpenMaxTotal = ppn->pn_fTotal;
}

void AppendTree(CPathNode *ppn) {
  PrepareOpen(ppn);
  _ppnOpenRoot = Merge(_ppnOpenRoot, ppn);
  _ppnOpenRoot->pn_ppnOpenParent = nullptr;
}

void InsertTree(CPathNode *ppn) {
  PrepareOpen(ppn);
  CPathNode *ppnLeft, *ppnRight;
  SplitBefore(_ppnOpenRoot, ppn->pn_fTotal, ppnLeft, ppnRight);
  _ppnOpenRoot = Merge(Merge(ppnLeft, ppn), ppnRight);
  _ppnOpenRoot->pn_ppnOpenParent = nullptr;
}

// The greatest keys above a node whose key changed.
void KeyChangedTree(CPathNode *ppn) {
  for (; ppn != nullptr; ppn = ppn->pn_ppnOpenParent) {
    UpdateMax(ppn);
  }
}

void RemoveTree(CPathNode *ppn) {
  CPathNode *ppnParent = ppn->pn_ppnOpenParent;
  CPathNode *ppnJoined = Merge(ppn->pn_appnOpenChild[0], ppn->pn_appnOpenChild[1]);
  if (ppnParent == nullptr) {
    _ppnOpenRoot = ppnJoined;
    if (ppnJoined != nullptr) ppnJoined->pn_ppnOpenParent = nullptr;
  } else {
    SetChild(ppnParent, ppnParent->pn_appnOpenChild[0] == ppn ? 0 : 1, ppnJoined);
    KeyChangedTree(ppnParent);
  }
  ppn->pn_appnOpenChild[0] = ppn->pn_appnOpenChild[1] = nullptr;
  ppn->pn_ppnOpenParent = nullptr;
}

CPathNode *TreeHead() {
  CPathNode *ppn = _ppnOpenRoot;
  while (ppn != nullptr && ppn->pn_appnOpenChild[0] != nullptr)
    ppn = ppn->pn_appnOpenChild[0];
  return ppn;
}

// The short list, and moving it into the tree once it grows long.
void LinkShort(CPathNode *ppn, CPathNode *ppnBefore) {
  CPathNode *ppnPrev = ppnBefore != nullptr ? ppnBefore->pn_ppnOpenPrev : _clOpenShort.cl_ppnTail;
  ppn->pn_ppnOpenPrev = ppnPrev;
  ppn->pn_ppnOpenNext = ppnBefore;
  (ppnPrev != nullptr ? ppnPrev->pn_ppnOpenNext : _clOpenShort.cl_ppnHead) = ppn;
  (ppnBefore != nullptr ? ppnBefore->pn_ppnOpenPrev : _clOpenShort.cl_ppnTail) = ppn;
}

void UnlinkShort(CPathNode *ppn) {
  CPathNode *ppnPrev = ppn->pn_ppnOpenPrev;
  CPathNode *ppnNext = ppn->pn_ppnOpenNext;
  (ppnPrev != nullptr ? ppnPrev->pn_ppnOpenNext : _clOpenShort.cl_ppnHead) = ppnNext;
  (ppnNext != nullptr ? ppnNext->pn_ppnOpenPrev : _clOpenShort.cl_ppnTail) = ppnPrev;
  ppn->pn_ppnOpenPrev = ppn->pn_ppnOpenNext = nullptr;
}

void MoveShortToTree() {
  while (_clOpenShort.cl_ppnHead != nullptr) {
    CPathNode *ppn = _clOpenShort.cl_ppnHead;
    UnlinkShort(ppn);
    AppendTree(ppn);
  }
  _bOpenInTree = true;
}

void JoinedOpen(CPathNode *ppn) {
  ppn->pn_bInOpen = true;
  _ctOpen++;

  if (!_bOpenInTree && _ctOpen > _ctOpenTreeLength) MoveShortToTree();
}

void AppendOpen(CPathNode *ppn) {
  if (_bOpenInTree) {
    AppendTree(ppn);
  } else {
    LinkShort(ppn, nullptr);
  }
  JoinedOpen(ppn);
}

// Before the first node whose key is not below the node's own, so the newest of equal keys comes first.
void InsertByKey(CPathNode *ppn) {
  if (_bOpenInTree) {
    InsertTree(ppn);
  } else {
    CPathNode *ppnBefore = _clOpenShort.cl_ppnHead;
    while (ppnBefore != nullptr && ppnBefore->pn_fTotal < ppn->pn_fTotal)
      ppnBefore = ppnBefore->pn_ppnOpenNext;
    LinkShort(ppn, ppnBefore);
  }
  JoinedOpen(ppn);
}

// A waiting node's key dropped; it keeps its place.
void KeyChanged(CPathNode *ppn) {
  if (_bOpenInTree) KeyChangedTree(ppn);
}

void RemoveOpen(CPathNode *ppn) {
  if (!ppn->pn_bInOpen) return;
  if (_bOpenInTree) {
    RemoveTree(ppn);
  } else {
    UnlinkShort(ppn);
  }
  ppn->pn_bInOpen = false;
  _ctOpen--;
}

CPathNode *OpenHead() {
  return _bOpenInTree ? TreeHead() : _clOpenShort.cl_ppnHead;
}

// Deletes the nodes of the open list, then those of the closed list; the next search starts on a short list.
void DeleteNodes() {
  for (CPathNode *ppn = OpenHead(); ppn != nullptr; ppn = OpenHead()) {
    RemoveOpen(ppn);
    delete ppn;
  }
  _bOpenInTree = false;
  CPathNode *ppn = _clClosed.cl_ppnHead;
  while (ppn != nullptr) {
    CPathNode *ppnNext = ppn->pn_ppnClosedNext;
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
  AppendOpen(ppnStart);

  for (CPathNode *ppnCurrent = OpenHead(); ppnCurrent != nullptr; ppnCurrent = OpenHead()) {
    RemoveOpen(ppnCurrent);
    AppendClosed(ppnCurrent);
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
      RemoveClosed(ppnLink);
      // A node already waiting keeps its place when its cost drops.
      if (ppnLink->pn_bInOpen) {
        KeyChanged(ppnLink);
      } else {
        InsertByKey(ppnLink);
      }
    }
  }
  return false;
}

// The marker nearest the point among the markers in the entity's sectors; the first met, sector by sector in
// the world's order, wins a tie.
CNavigationMarker *ScanNearestMarker(CEntity *penThis, const std::vector<CBrushSector *> &absSectors,
                                     const FLOAT3D &vPoint) {
  CNavigationMarker *pnmNearest = nullptr;
  FLOAT fBest = 3e38f;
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

// The same marker as the scan, found by asking the world for the entities in a box around the point that
// grows until it holds the nearest candidate with room to spare; a tie goes to the marker in the earliest
// sector, then the earliest created, as in the scan.
CNavigationMarker *FindNearestMarker(CEntity *penThis, const FLOAT3D &vPoint) {
  // The lists keep their storage from one search to the next (a search made meanwhile takes lists of its
  // own).
  static thread_local std::vector<CBrushSector *> _absKept;
  static thread_local std::vector<CEntity *> _apenKept;
  struct CKept {
    std::vector<CBrushSector *> k_absSectors;
    std::vector<CEntity *> k_apenNear;
    CKept() {
      k_absSectors.swap(_absKept);
      k_apenNear.swap(_apenKept);
    }
    ~CKept() {
      k_absSectors.swap(_absKept);
      k_apenNear.swap(_apenKept);
    }
  } kept;
  std::vector<CBrushSector *> &absSectors = kept.k_absSectors;
  GetEntitySectors(penThis, absSectors);
  if (absSectors.empty()) return nullptr;
  FLOATaabbox3D boxAll(vPoint);
  for (CBrushSector *pbsc : absSectors)
    boxAll |= pbsc->GetBounds();
  const FLOAT3D vSize = boxAll.Size();
  const FLOAT fReach = Max(Max(vSize(1), vSize(2)), vSize(3));
  const CWorld &wo = *penThis->GetWorld();
  std::vector<CEntity *> &apenNear = kept.k_apenNear;
  for (FLOAT fRadius = 8.0f; fRadius < fReach; fRadius *= 4.0f) {
    FLOATaabbox3D box(vPoint);
    box.Expand(fRadius);
    wo.FindEntitiesInBox(box, apenNear);
    CNavigationMarker *pnmNearest = nullptr;
    FLOAT fBest = 3e38f;
    size_t iBestSector = 0;
    for (CEntity *pen : apenNear) {
      if (!CEntity::IsOfClass(pen, CLASSNAME_NAVIGATION_MARKER)) continue;
      const FLOAT fDistance = (pen->GetPlacement().pl_PositionVector - vPoint).Length();
      if (fDistance > fBest) continue;
      const FLOATaabbox3D boxEntity = pen->GetBoundingBox();
      size_t iSector = 0;
      while (iSector < absSectors.size() && !SectorHoldsBox(*absSectors[iSector], boxEntity))
        iSector++;
      if (iSector == absSectors.size()) continue;
      if (fDistance < fBest || iSector < iBestSector) {
        fBest = fDistance;
        iBestSector = iSector;
        pnmNearest = static_cast<CNavigationMarker *>(pen);
      }
    }
    // Every marker as near as the best lies in the box; the margin covers rounding at the box's faces.
    if (pnmNearest != nullptr && fBest * 1.01f + 0.01f < fRadius) return pnmNearest;
  }
  return ScanNearestMarker(penThis, absSectors, vPoint);
}

void NoMarker(const FLOAT3D &vSource, CEntity *&penMarker, FLOAT3D &vPath) {
  penMarker = nullptr;
  vPath = vSource;
}

} // namespace

CPathNode::CPathNode(CNavigationMarker *pnmMarker) : pn_pnmMarker(pnmMarker) {}

namespace {

// The storage of deleted nodes, for the next search's. Under the address sanitizer nodes come from the heap,
// so that a use after a search is still caught.
std::vector<void *> *KeptNodes() {
#if defined(__SANITIZE_ADDRESS__)
  return nullptr;
#else
  static thread_local struct CKeptNodes {
    std::vector<void *> kn_apv;
    ~CKeptNodes() {
      for (void *pv : kn_apv)
        ::operator delete(pv);
    }
  } _kn;
  return &_kn.kn_apv;
#endif
}

} // namespace

void *CPathNode::operator new(std::size_t size) {
  std::vector<void *> *papv = KeptNodes();
  if (size != sizeof(CPathNode) || papv == nullptr || papv->empty()) return ::operator new(size);
  void *pv = papv->back();
  papv->pop_back();
  return pv;
}

void CPathNode::operator delete(void *pv, std::size_t size) noexcept {
  if (pv == nullptr) return;
  std::vector<void *> *papv = KeptNodes();
  // A search holds at most one node per marker: as many are kept as the largest search made.
  if (size != sizeof(CPathNode) || papv == nullptr) {
    ::operator delete(pv);
    return;
  }
  try {
    papv->push_back(pv);
  } catch (...) {
    ::operator delete(pv);
  }
}

CPathNode::~CPathNode() {
  if (pn_pnmMarker != nullptr) pn_pnmMarker->m_ppnNode = nullptr;
  RemoveOpen(this);
  RemoveClosed(this);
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
  DeleteNodes();
}

INDEX PATH_SetOpenListTreeLength(INDEX ctNodes) {
  const INDEX ctOld = _ctOpenTreeLength;
  _ctOpenTreeLength = ctNodes;
  return ctOld;
}
