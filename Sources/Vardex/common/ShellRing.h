#pragma once
// The player's ring of ejected shells and bubbles: the weapons write it, the player draws it through the
// particles. It sits on the ground floor so that the particles read it without the player's header.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>

// Number of slots in each of the player's three effect rings.
#define PLAYER_LAUNCH_RING_SIZE 32

// What one slot of the shell ring holds.
enum ShellKind : INDEX {
  SHK_BULLET_CASE = 0,
  SHK_SHOTGUN_SHELL = 1,
  SHK_BUBBLE = 2,
  SHK_SMOKE_TRAIL = 3,
  SHK_SMOKE_PUFF = 4,
};

// One ejected shell or bubble; a start time of -100 marks a free slot.
struct ShellLaunchData {
  // Per-kind parameter the weapons write (the smoke's size); unused for bubbles.
  FLOAT sld_fParameter = 0.0f;
  FLOAT3D sld_vPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D sld_vSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  // The player's up axis when stored.
  FLOAT3D sld_vUp = FLOAT3D(0.0f, 0.0f, 0.0f);
  TIME sld_tmStart = -100.0f;
  ShellKind sld_shkKind = SHK_BULLET_CASE;
};
