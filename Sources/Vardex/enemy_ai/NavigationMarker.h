#pragma once
// A node of the graph that enemies find their way through: up to six links to neighbouring markers, made
// two-way when the marker starts. The route search runs over these links (PATH_FindFirstMarker,
// PATH_FindNextMarker).
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

#include <cstddef>

class CNavigationMarker;

// One search node per marker that a search touches; the search creates and deletes them.
class VARDEX_API CPathNode {
public:
  CNavigationMarker *pn_pnmMarker;
  // The node's place in the open list. A short list is linked through prev and next; a long one is kept in a
  // tree (in-order is list order) whose nodes know the greatest key below them, so that inserting by key and
  // taking the head cost a logarithm.
  CPathNode *pn_ppnOpenPrev = nullptr;
  CPathNode *pn_ppnOpenNext = nullptr;
  CPathNode *pn_ppnOpenParent = nullptr;
  CPathNode *pn_appnOpenChild[2] = {nullptr, nullptr};
  ULONG pn_ulOpenPriority = 0;
  FLOAT pn_fOpenMaxTotal = 0.0f;
  bool pn_bInOpen = false;
  // The node's place in the closed list.
  CPathNode *pn_ppnClosedPrev = nullptr;
  CPathNode *pn_ppnClosedNext = nullptr;
  bool pn_bInClosed = false;
  CPathNode *pn_ppnParent = nullptr;
  FLOAT pn_fCost = 0.0f;
  FLOAT pn_fHeuristic = 0.0f;
  FLOAT pn_fTotal = 0.0f;

  explicit CPathNode(CNavigationMarker *pnmMarker);
  // Clears the marker's node and leaves whichever list holds the node.
  ~CPathNode();
  CPathNode(const CPathNode &) = delete;
  CPathNode &operator=(const CPathNode &) = delete;
  // Searches make and delete nodes by the hundred: their storage is kept for the next search.
  static void *operator new(std::size_t size);
  static void operator delete(void *pv, std::size_t size) noexcept;

  // The marker's name; "<none>" without a marker.
  const CTString &GetName() const;
  // The node of the marker's link i (made on demand), or none.
  CPathNode *GetLink(INDEX i);
};

// Navigation marker states, in table order.
// clang-format off
#define CNavigationMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CNavigationMarker : public CEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x2C001,
    TEXTURE_MARKER = 0x2C002,
  };
  static constexpr INDEX LinkCount = 6;

  CTString m_strName;
  RANGE m_fMarkerRange{};
  CEntityPointer m_penTarget0;
  CEntityPointer m_penTarget1;
  CEntityPointer m_penTarget2;
  CEntityPointer m_penTarget3;
  CEntityPointer m_penTarget4;
  CEntityPointer m_penTarget5;
  // Not saved: the node of the search running now, none between searches.
  CPathNode *m_ppnNode = nullptr;

  CNavigationMarker();
  ~CNavigationMarker() override;
  void SetDefaultProperties() override;
  void Read_t(CTStream *pstr) override;
  void Copy(CEntity &enOther, ULONG ulFlags) override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  BOOL IsMarker() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  void *GetEntityInfo() override;

  CPathNode *GetPathNode();
  CEntityPointer &TargetPointer(INDEX i);
  CNavigationMarker *Target(INDEX i);
  // Target(i) for i in 0..5; slots are not compacted, so an empty slot ends the links.
  CNavigationMarker *GetLink(INDEX i);

  VX_STATE_MEMBERS(CNavigationMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CNavigationMarker);

// The first marker of a route from the source towards the destination, among the markers in the entity's
// sectors; none, with the source as position, when the nearest markers to both are one or missing.
VARDEX_API void PATH_FindFirstMarker(CEntity *penThis, const FLOAT3D &vSource, const FLOAT3D &vDestination,
                                     CEntity *&penMarker, FLOAT3D &vPath);
// The marker after penMarker on the shortest route towards the marker nearest the destination; none, with
// the source as position, without a current marker, a goal or a route.
VARDEX_API void PATH_FindNextMarker(CEntity *penThis, const FLOAT3D &vSource, const FLOAT3D &vDestination,
                                    CEntity *&penMarker, FLOAT3D &vPath);
// Open lists longer than this many nodes move from a linked list into a tree; routes are the same either way.
// Returns the previous length.
VARDEX_API INDEX PATH_SetOpenListTreeLength(INDEX ctNodes);
