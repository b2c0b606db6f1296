#pragma once
// The particle drawing calls. Effects prepare the system for a port and projection, then for an entity, then
// draw batches of primitives: a texture (and its part), squares, lines and quads, then a flush. Every call is
// recorded in order (_aprcParticleCalls); while a system is prepared, the primitives are also projected into
// the port's image in their colour (textures are not sampled).
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Projection.h>

#include <vector>

class CEntity;
class CWorld;

using MEX = INDEX;

// The blend types the effects pass through unchanged.
enum ParticleBlendType {
  PBT_BLEND = 0,
  PBT_ADD = 1,
  PBT_MULTIPLY = 2,
  PBT_ADDALPHA = 3,
};

// One recorded call: its name and arguments in order (points, floats, integers, colours).
struct ENGINE_API CParticleCall {
  CTString pc_strName;
  std::vector<FLOAT3D> pc_avPoints;
  std::vector<FLOAT> pc_afValues;
  std::vector<INDEX> pc_aiValues;
  COLOR pc_col = 0;
  const CTextureObject *pc_ptoTexture = nullptr;
  const CEntity *pc_penEntity = nullptr;
};

ENGINE_API extern std::vector<CParticleCall> _aprcParticleCalls;
// Number of recorded calls with that name.
ENGINE_API INDEX CountParticleCalls(const char *strName);

ENGINE_API void Particle_PrepareSystem(CDrawPort *pdpDrawPort, CAnyProjection3D &prProjection);
ENGINE_API void Particle_EndSystem(BOOL bRestoreOrtho = TRUE);
// The entity's mip factor (how far away it is drawn), whether fog or haze applies, and the viewer.
ENGINE_API void Particle_PrepareEntity(FLOAT fMipFactor, BOOL bHasFog, BOOL bHasHaze, CEntity *penViewer);
ENGINE_API void Particle_PrepareTexture(CTextureObject *ptoTexture, INDEX iBlendType);
ENGINE_API void Particle_SetTexturePart(MEX mexWidth, MEX mexHeight, INDEX iColumn, INDEX iRow);
ENGINE_API void Particle_RenderSquare(const FLOAT3D &vPos, FLOAT fSize, ANGLE aRotation, COLOR col,
                                      FLOAT fYRatio = 1.0f);
ENGINE_API void Particle_RenderLine(const FLOAT3D &vPos0, const FLOAT3D &vPos1, FLOAT fWidth, COLOR col);
ENGINE_API void Particle_RenderQuad3D(const FLOAT3D &vPos0, const FLOAT3D &vPos1, const FLOAT3D &vPos2,
                                      const FLOAT3D &vPos3, COLOR col);
ENGINE_API void Particle_Flush();
ENGINE_API void Particle_Sort(BOOL b3D = FALSE);
ENGINE_API FLOAT Particle_GetMipFactor();
// Tests and the view set these; PrepareEntity sets the mip factor and the viewer too.
ENGINE_API void Particle_SetMipFactor(FLOAT fMipFactor);
ENGINE_API CEntity *Particle_GetViewer();
ENGINE_API void Particle_SetViewer(CEntity *penViewer);
// The number of the draw port the system is prepared for (0 without one).
ENGINE_API ULONG Particle_GetDrawPortID();
// The projection the system is prepared with (objects placed absolutely), none when it is prepared without.
ENGINE_API CProjection3D *Particle_GetProjection();
// The view's particle pass (RenderView runs it after the models): for every entity of the world that is not
// destroyed or hidden (ENF_HIDDEN), the viewer too, in creation order, prepares the system for the port and
// projection and the entity (Particle_PrepareEntity with the entity's mip factor), calls its RenderParticles
// and ends the system.
ENGINE_API void RenderEntityParticles(CWorld &woWorld, CEntity &enViewer, CAnyProjection3D &prProjection,
                                      CDrawPort &dpDrawPort);
// The mip factor of a point seen through a prepared projection: log2 of its distance from the viewer in
// metres, as seen in a 640-pixel-wide view with a 90 degree field (a wider or narrower view shifts it): 3 at
// 8 m.
ENGINE_API FLOAT ParticleMipFactor(const CProjection3D &prProjection, const FLOAT3D &vPoint);
// The prepared texture, blend type and texture part (width, height, column, row).
ENGINE_API CTextureObject *Particle_GetTexture();
ENGINE_API INDEX Particle_GetBlendType();
