#pragma once
// What the renderer asks of the entities that sectors and polygons name by number (CEntity::GetFog,
// GetHaze, GetMirror, GetGradient): one record each, filled by the answering entity.
#include <Engine/Base/Types.h>
#include <Engine/Entities/EntityPointer.h>
#include <Engine/Math/Placement.h>
#include <Engine/Math/Vector.h>

// How fog and haze thicken with distance, and how fog thickens with height.
enum AttenuationType : INDEX {
  AT_LINEAR = 0,
  AT_EXP = 1,
  AT_EXP2 = 2,
};
enum GraduationType : INDEX {
  GT_CONSTANT = 0,
  GT_LINEAR = 1,
  GT_EXP = 2,
};

// A layered fog: the heights are measured along the direction, from the world's origin.
struct ENGINE_API CFogParameters {
  FLOAT3D fp_vFogDir;
  FLOAT fp_fH0 = 0.0f;
  FLOAT fp_fH1 = 0.0f;
  FLOAT fp_fH2 = 0.0f;
  FLOAT fp_fH3 = 0.0f;
  FLOAT fp_fFar = 0.0f;
  // Sizes of the fog texture along distance and along depth.
  INDEX fp_iSizeL = 0;
  INDEX fp_iSizeH = 0;
  COLOR fp_colColor = 0;
  AttenuationType fp_atType = AT_LINEAR;
  FLOAT fp_fDensity = 0.0f;
  GraduationType fp_gtType = GT_CONSTANT;
  FLOAT fp_fGraduation = 0.0f;
};

// Haze is seen from outside its sector too.
#define HPF_VISIBLEFROMOUTSIDE (1UL << 0)

// A distance haze, its colour for one view direction.
struct ENGINE_API CHazeParameters {
  ULONG hp_ulFlags = 0;
  FLOAT hp_fNear = 0.0f;
  FLOAT hp_fFar = 0.0f;
  INDEX hp_iSize = 0;
  COLOR hp_colColor = 0;
  AttenuationType hp_atType = AT_LINEAR;
  FLOAT hp_fDensity = 0.0f;
};

// A mirror reflects; a warp shows the view from its exit through its entrance.
enum WarpType : INDEX {
  WRT_MIRROR = 0,
  WRT_WARP = 1,
};
struct ENGINE_API CMirrorParameters {
  WarpType mp_ulMirrorType = WRT_MIRROR;
  CPlacement3D mp_plWarpIn;
  CPlacement3D mp_plWarpOut;
  CEntityPointer mp_penWarpViewer;
  // The exit view's field of view in degrees; negative keeps the viewer's.
  FLOAT mp_fWarpFOV = -1.0f;
};

// A colour gradient between two heights along the direction, for shadow shading.
struct ENGINE_API CGradientParameters {
  FLOAT3D gp_vGradientDir;
  FLOAT gp_fH0 = 0.0f;
  FLOAT gp_fH1 = 0.0f;
  BOOL gp_bDark = FALSE;
  COLOR gp_col0 = 0;
  COLOR gp_col1 = 0;
};
