#pragma once
// The world's tables that its brush polygons name by index beside surfaces, contents and environments
// (Brush.h): how a polygon's texture moves, how it blends, and the illumination names lights choose from. The
// library's world-initialisation hook fills them; the world-animation hook moves the mappings and colours
// every frame.
#include <Engine/Base/CTString.h>
#include <Engine/Base/Types.h>
#include <Engine/Math/Vector.h>

// How a texture lies on a polygon, as the six numbers the renderer takes: texture u = s * md_fUoS + t *
// md_fUoT
// + md_fUOffset and v = s * md_fVoS + t * md_fVoT + md_fVOffset, with (s, t) a point in the polygon's own
// plane coordinates, in metres.
struct CMappingDefinitionUI;
struct ENGINE_API CMappingDefinition {
  FLOAT md_fUoS = 1.0f;
  FLOAT md_fUoT = 0.0f;
  FLOAT md_fVoS = 0.0f;
  FLOAT md_fVoT = 1.0f;
  FLOAT md_fUOffset = 0.0f;
  FLOAT md_fVOffset = 0.0f;
  // From the editor's description: u = (cos ru, sin ru) / su, v = (-sin rv, cos rv) / sv, then the offsets; a
  // stretch of 0 counts as 1. Nothing is allocated.
  void FromUI(const CMappingDefinitionUI &mdui);
};

// The editor's description of a mapping: the u axis turned by its rotation from s toward t, the v axis turned
// by its own from t toward -s (degrees), each axis's stretch (metres a texture spans) and the offsets.
struct ENGINE_API CMappingDefinitionUI {
  FLOAT mdui_aURotation = 0.0f;
  FLOAT mdui_aVRotation = 0.0f;
  FLOAT mdui_fUStretch = 1.0f;
  FLOAT mdui_fVStretch = 1.0f;
  FLOAT mdui_fUOffset = 0.0f;
  FLOAT mdui_fVOffset = 0.0f;
};

struct ENGINE_API CTextureTransformation {
  CTString tt_strName;
  CMappingDefinition tt_mdTransformation;
};

// Blending types of a polygon's texture.
enum : UBYTE {
  STXF_BLEND_OPAQUE = 0,
  STXF_BLEND_ALPHA = 16,
  STXF_BLEND_ADD = 32,
  STXF_BLEND_SHADE = 48,
};
struct ENGINE_API CTextureBlending {
  CTString tb_strName;
  UBYTE tb_ubBlendingType = STXF_BLEND_OPAQUE;
  COLOR tb_colMultiply = 0xFFFFFFFFUL;
};

struct ENGINE_API CIlluminationType {
  CTString it_strName;
};
