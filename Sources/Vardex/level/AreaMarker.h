#pragma once
// Marks an axis-aligned box of the level, relative to the marker's position and not turned with it, for
// another entity to count in (the summoner boss).
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/AABBox.h>

// Area marker states, in table order.
// clang-format off
#define CAreaMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CAreaMarker : public CEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xCA01,
    TEXTURE_MARKER = 0xCA02,
  };

  CTString m_strName;
  CTString m_strDescription;
  FLOATaabbox3D m_boxArea;

  CAreaMarker();
  ~CAreaMarker() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;

  // The box in the world: "Area box" moved by the marker's position.
  void GetAreaBox(FLOATaabbox3D &box) const;

  VX_STATE_MEMBERS(CAreaMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CAreaMarker);
