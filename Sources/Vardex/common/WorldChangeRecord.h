#pragma once
// What a player needs across a level change: the triggered world link's group, placement and link type. The
// world link fills it before it asks for the change; the player reads it in the new world.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/Placement.h>

struct VARDEX_API WorldChangeRecord {
  // The player starts at "Player Start - " and this group name.
  CTString wcr_strGroup;
  CPlacement3D wcr_plLink;
  // 1 fixed, 2 relative; 0 while no world link has been triggered.
  INDEX wcr_iLinkType = 0;

  WorldChangeRecord();
};

// The one record; it lives as long as the library and keeps the last level change's values.
VARDEX_API extern WorldChangeRecord _wcrWorldChange;
