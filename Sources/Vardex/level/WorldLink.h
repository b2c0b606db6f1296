#pragma once
// The level exit: when triggered it fills the world-change record (its group, its placement at that moment,
// its link type) and asks for the change to its world, where the player arrives at the start named after the
// group.
#include "common/Marker.h"

#include <Engine/Base/CTFileName.h>

enum WorldLinkType : INDEX {
  WLT_FIXED = 1,
  WLT_RELATIVE = 2,
};
VX_DECLARE_ENUM(WorldLinkType);

// World link states, in table order.
// clang-format off
#define CWorldLink_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CWorldLink : public CMarker {
public:
  enum Component : ULONG {
    MODEL_WORLD_LINK = 0xD601,
    TEXTURE_WORLD_LINK = 0xD602,
  };

  CTString m_strGroup;
  CTFileName m_fnmWorld;
  BOOL m_bStoreWorld{};
  WorldLinkType m_EwltType{};

  CWorldLink();
  ~CWorldLink() override;
  void SetDefaultProperties() override;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL IsImportant() const override;

  // Why "World" cannot be changed to (a world that every machine would load from level data); empty when it
  // can.
  CTString WorldRefusal() const;
  // Fills the record and asks for the change; a refused world asks for nothing.
  void ExitLevel();

  VX_STATE_MEMBERS(CWorldLink_STATES);
};
VX_DECLARE_CLASS_RECORD(CWorldLink);
