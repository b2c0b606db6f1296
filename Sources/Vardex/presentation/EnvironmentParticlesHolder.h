#pragma once
// One area of weather or ground growth drawn around the viewer: growth planted over a height map, rain or
// snow falling over a box. Holders form a chain that the world settings controller heads; the viewer-local
// particle pass walks it every frame and asks each holder for its map, box and fall strength. The holder
// keeps the settings, its two textures, the times rain and snow start and stop, and the growth caches the
// pass builds for it.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "particles/GrowthCache.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Math/AABBox.h>
#include <Engine/Models/ModelObject.h>

enum EnvironmentParticlesHolderType : INDEX {
  EPTH_NONE = 0,
  EPTH_GROWTH = 1,
  EPTH_RAIN = 2,
  EPTH_SNOW = 3,
};
VX_DECLARE_ENUM(EnvironmentParticlesHolderType);

// Environment particles holder states, in table order.
// clang-format off
#define CEnvironmentParticlesHolder_STATES(PROCEDURE, WAIT)  \
  PROCEDURE(WRITTEN, 1, -1, Main)                            \
  WAIT(WRITTEN, 0x00ed0000, Main_01)                         \
  WAIT(PASS_ON, 0x00ed0001, Main_02)
// clang-format on

class VARDEX_API CEnvironmentParticlesHolder : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_ENVIRONMENT_PARTICLES_HOLDER = 0xED01,
    TEXTURE_ENVIRONMENT_PARTICLES_HOLDER = 0xED02,
  };
  // Rain and snow times of a holder not started yet, and the end of a fall not stopped.
  static constexpr FLOAT NotStartedStart = 99999.0f;
  static constexpr FLOAT NotStartedEnd = 100000.0f;
  static constexpr FLOAT NotStopped = 1000000.0f;

  CTString m_strName;
  CTString m_strDescription;
  CTFileName m_fnHeightMap;
  FLOATaabbox3D m_boxHeightMap;
  EnvironmentParticlesHolderType m_eptType{};
  CEntityPointer m_penNextHolder;
  FLOAT m_tmRainStart{};
  FLOAT m_tmRainEnd{};
  FLOAT m_tmSnowStart{};
  FLOAT m_tmSnowEnd{};
  CModelObject m_moHeightMap;
  CModelObject m_moParticleTexture;
  CTFileName m_fnTexture;
  FLOAT m_fGrowthRenderingStep{};
  FLOAT m_fGrowthRenderingRadius{};
  FLOAT m_fGrowthRenderingRadiusFade{};
  BOOL m_bGrowthHighresMap{};
  INDEX m_iGrowthMapX{};
  INDEX m_iGrowthMapY{};
  FLOAT m_fGrowthMinSize{};
  FLOAT m_fGrowthMaxSize{};
  FLOAT m_fParticlesSinkFactor{};
  FLOAT m_fRainAppearLen{};
  FLOAT m_fSnowAppearLen{};

  // One cache per draw port, filled and emptied by the viewer-local pass; neither saved nor copied.
  CGrowthCacheList m_lhGrowthCaches;

  CEnvironmentParticlesHolder();
  ~CEnvironmentParticlesHolder() override;
  void Precache() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  // Rain's and snow's strength (0 to 1) at the lerped current tick: fading in over the start duration after
  // the start, out over it after the end.
  FLOAT GetRainFade() const;
  FLOAT GetSnowFade() const;
  // The height map's texture data (none without a map), kept resident, and the box moved by the holder's
  // position.
  void GetHeightMapAndBox(CTextureData *&ptdHeightMap, FLOATaabbox3D &boxHeightMap) const;

  VX_STATE_MEMBERS(CEnvironmentParticlesHolder_STATES);

private:
  // Loads a texture of the data folder into the model object's texture; a file that cannot be loaded is
  // reported and leaves it empty.
  void LoadTexture(const CTFileName &fnm, CModelObject &mo);
};
VX_DECLARE_CLASS_RECORD(CEnvironmentParticlesHolder);
