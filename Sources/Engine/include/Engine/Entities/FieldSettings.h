#pragma once
// How the world editor draws an entity's field brushes: a texture and a colour.
#include <Engine/Graphics/Color.h>
#include <Engine/Models/ModelObject.h>

class ENGINE_API CFieldSettings {
public:
  CTextureObject fs_toTexture;
  COLOR fs_colColor = 0;
};
