#pragma once
// A force field at the marker: gravity of one of four shapes, full up to "HotSpot" and falling linearly to
// nothing at "FallOff", plus a constant force-field part. A world base's gravity slot (or a router in it)
// names it; triggered, it points its target router to itself.
#include "common/Marker.h"

#include <Engine/World/Brush.h>

enum GravityType : INDEX {
  GT_PARALLEL = 0,
  GT_CENTRAL = 1,
  GT_CYLINDRICAL = 2,
  GT_TORUS = 3,
};
VX_DECLARE_ENUM(GravityType);

// Gravity marker states, in table order.
// clang-format off
#define CGravityMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CGravityMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xD401,
    TEXTURE_MARKER = 0xD402,
  };

  GravityType m_gtType{};
  FLOAT m_fStrength{};
  RANGE m_rFallOff{};
  RANGE m_rHotSpot{};
  RANGE m_rTorusR{};
  // Worked out by Main: the acceleration at full strength, the side it pulls to, the fall-off's slope.
  FLOAT m_fAcc{};
  FLOAT m_fSign{};
  FLOAT m_fStep{};
  ANGLE3D m_aForceDir;
  FLOAT m_fForceA{};
  FLOAT m_fForceV{};
  FLOAT3D m_vForceDir;

  CGravityMarker();
  ~CGravityMarker() override;
  void SetDefaultProperties() override;
  // ETrigger points the target router to this marker.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL IsImportant() const override;
  const CTString &GetForceName(INDEX iForce) override;
  // The gravity and the field at the point; the force number is not looked at.
  void GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                CForceStrength &fsField) override;

  // The gravity's acceleration at the distance d along its pull.
  FLOAT AccelerationAt(FLOAT fDistance) const;

  VX_STATE_MEMBERS(CGravityMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CGravityMarker);
