#pragma once
// Turns a mirror surface into a warp: what is seen through it is the view from the marker's "Target" (the
// exit; the marker itself without one), still, banking or twirling. A mirror slot of a world base names it.
#include "common/Marker.h"

#include <Engine/World/EffectParameters.h>

enum WarpRotation : INDEX {
  WR_NONE = 0,
  WR_BANKING = 1,
  WR_TWIRLING = 2,
};
VX_DECLARE_ENUM(WarpRotation);

// Mirror marker states, in table order.
// clang-format off
#define CMirrorMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CMirrorMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_WARP_ENTRANCE = 0xDA01,
    TEXTURE_WARP_ENTRANCE = 0xDA02,
    MODEL_WARP_EXIT = 0xDA03,
    TEXTURE_WARP_EXIT = 0xDA04,
  };

  WarpRotation m_wrRotation{};
  FLOAT m_fRotationSpeed{};

  CMirrorMarker();
  ~CMirrorMarker() override;
  void SetDefaultProperties() override;
  BOOL IsImportant() const override;

  const CTString &GetMirrorName() const { return m_strName; }
  // A warp from the marker's lerped placement to the exit's, turned by the rotation at the lerped time.
  void GetMirror(CMirrorParameters &mpMirror) const;

  VX_STATE_MEMBERS(CMirrorMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CMirrorMarker);
