#pragma once
#include <Engine/Base/Types.h>

#include <vector>

class CAnimObject;
class CEntity;
class CLensFlareType;
class CWorld;

// Light-source flags.
#define LSF_DIRECTIONAL (1UL << 0)
#define LSF_POINT (1UL << 1)
#define LSF_DIFFUSION (1UL << 2)
#define LSF_DARKLIGHT (1UL << 3)
#define LSF_SUBSTRACTSECTORAMBIENT (1UL << 4)
// Lights what moves, casting no shadows on the world (the lights entities carry).
#define LSF_NOSHADOWS (1UL << 5)
#define LSF_LENSFLAREONLY (1UL << 6)
#define LSF_DYNAMIC (1UL << 7)

// A light as the renderer takes it from an entity (CEntity::GetLightSource). The record points at its lens
// flare and animation objects without owning them: they belong to the library or the entity.
class ENGINE_API CLightSource {
public:
  ULONG ls_ulFlags = 0;
  // Full intensity within the hot spot, none beyond the fall-off (metres).
  RANGE ls_rHotSpot = 0.0f;
  RANGE ls_rFallOff = 0.0f;
  FLOAT ls_fNearClipDistance = 0.1f;
  FLOAT ls_fFarClipDistance = 0.01f;
  // 32-bit RGBA, red in the high byte.
  COLOR ls_colColor = 0;
  COLOR ls_colAmbient = 0;
  // Which polygons (by their illumination number) the light lights; 0 for all.
  UBYTE ls_ubPolygonalMask = 0;
  CLensFlareType *ls_plftLensFlare = nullptr;
  CAnimObject *ls_paoLightAnimation = nullptr;
  CAnimObject *ls_paoAmbientLightAnimation = nullptr;
  // The entity the light belongs to; set before the record is handed over.
  CEntity *ls_penEntity = nullptr;

  // Replaces this light with the description; shadows the old light cast are discarded.
  void SetLightSource(const CLightSource &lsNew);
  // The first hand-over: nothing was lit before, so nothing is discarded.
  void SetLightSourceWithNoDiscarding(const CLightSource &lsNew);

private:
  void HandOver(const CLightSource &lsNew, bool bDiscard);
};

// One hand-over of a light-source description, as recorded.
struct ENGINE_API CLightHandOver {
  TIME lho_tmTime = 0.0f;
  ULONG lho_ulEntityID = 0;
  // The light source that received the description (for comparing only) and a copy of what it received.
  const CLightSource *lho_plsTarget = nullptr;
  CLightSource lho_lsDescription;
  bool lho_bDiscarded = false;
};

// The lights of a world as the renderer gathers them each frame, and the hand-over recorder.
class ENGINE_API CLightRecorder {
public:
  std::vector<CLightHandOver> lr_alhoHandOvers;
  void Clear() { lr_alhoHandOvers.clear(); }
};

ENGINE_API extern CLightRecorder *_pLightRecorder;

// What the renderer sees of a world's lights now: every entity's answer to GetLightSource that is not none,
// in entity order.
ENGINE_API std::vector<CLightSource *> GatherLightSources(CWorld &wo);
