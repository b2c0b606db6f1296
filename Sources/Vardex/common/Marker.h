#pragma once
// The base of every marker: an invisible point with a name and a target that designers chain into routes.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

// Marker states, in table order.
// clang-format off
#define CMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CMarker : public CEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    MODEL_AXIS = 0xCA01,
    TEXTURE_VECTOR = 0xCA02,
  };

  CTString m_strName;
  // Rebuilt from the target by every GetDescription.
  mutable CTString m_strDescription;
  CEntityPointer m_penTarget;

  CMarker();
  ~CMarker() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  // "->" and the target's name, or "-><none>"; kept in the description property too.
  const CTString &GetDescription() const override;
  // The entity's own answers for the editor's routes. The engine's entity base does not ask these yet, so the
  // marker introduces them.
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  BOOL IsMarker() const override;
  // The property a route follows.
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  // The class the editor drops along a route, and the property that links the dropped marker.
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;

  VX_STATE_MEMBERS(CMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CMarker);
