#pragma once
// The plain placed model: one model with one texture, a stretch, model and texture animations, collision,
// cluster shadows, background and a custom shading whose colours a light animation may scale. It sets itself
// up once and then only answers the engine's rendering questions; it takes no event and no damage.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Models/AnimObject.h>

// clang-format off
#define CModelHolder_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CModelHolder : public CEntity {
public:
  static constexpr ULONG ClassId = 203;

  // Properties, in table order.
  CTFileName m_fnModel;
  CTFileName m_fnTexture;
  // Each kept within 0.01 to 100: this holder does not mirror.
  FLOAT m_fStretchAll{};
  FLOAT m_fStretchX{};
  FLOAT m_fStretchY{};
  FLOAT m_fStretchZ{};
  CTString m_strName;
  // Made at set-up: model and texture.
  CTString m_strDescription;
  BOOL m_bColliding{};
  ANIMATION m_iModelAnimation{};
  ANIMATION m_iTextureAnimation{};
  BOOL m_bClusterShadows{};
  BOOL m_bBackground{};
  BOOL m_bCustomShading{};
  ANGLE3D m_aShadingDirection{};
  COLOR m_colLight{};
  COLOR m_colAmbient{};
  CTFileName m_fnmLightAnimation;
  ANIMATION m_iLightAnimation{};
  // Its frames are colours that scale the custom light and ambient colours.
  CAnimObject m_aoLightAnimation;

  // "Model" at the last set-up, so that a changed model takes its own texture; not saved.
  CTFileName m_fnmPreviousModel;

  CModelHolder();
  ~CModelHolder() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;

  // Sets the holder up from its properties (Main).
  void InitModelHolder();

  VX_STATE_MEMBERS(CModelHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CModelHolder);
