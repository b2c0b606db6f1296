#pragma once
// Switches one of the pyramid level's scripted world blendings (the plates' appearance, each plate's
// activation, the morph room) by writing the time into the world settings controller on activation and
// deactivation; the world base turns the times into blendings every frame.
#include "common/Marker.h"

enum BlendControllerType : INDEX {
  BCT_NONE = 0,
  BCT_PYRAMID_PLATES_APPEAR = 1,
  BCT_ACTIVATE_PLATE_1 = 2,
  BCT_ACTIVATE_PLATE_2 = 3,
  BCT_ACTIVATE_PLATE_3 = 4,
  BCT_ACTIVATE_PLATE_4 = 5,
  BCT_PYRAMID_MORPH_ROOM = 6,
};
VX_DECLARE_ENUM(BlendControllerType);

// clang-format off
#define CBlendController_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CBlendController : public CMarker {
public:
  static constexpr ULONG ClassId = 612;
  enum Component : ULONG {
    MODEL_BLEND_CONTROLLER = 0x26401,
    TEXTURE_BLEND_CONTROLLER = 0x26402,
  };

  BlendControllerType m_bctType{};

  CBlendController();
  ~CBlendController() override;
  void SetDefaultProperties() override;
  // Writes the times and lets the event go on.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL IsImportant() const override;

  VX_STATE_MEMBERS(CBlendController_STATES);
};
VX_DECLARE_CLASS_RECORD(CBlendController);
