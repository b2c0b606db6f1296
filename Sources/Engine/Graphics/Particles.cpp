/*
 * Turns particle drawing calls into coloured quads on a draw port and keeps a log that can be
 * counted by name. Particle_PrepareSystem sets the port and projection in the shared state _ps;
 * the render functions then project their points at once and queue the pixel corners in _aprBatch.
 * The batch is drawn when the texture is prepared, on a flush or when the system ends, with the
 * texture and blend type held at that moment. RenderEntityParticles runs this cycle for each
 * entity that is neither destroyed nor hidden.
 */
#include <Engine/Entities/Entity.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstring>

std::vector<CParticleCall> _aprcParticleCalls;

namespace {
struct ParticleState {
  CDrawPort *ps_pdp = nullptr;
  CAnyProjection3D ps_apr;
  CEntity *ps_penViewer = nullptr;
  FLOAT ps_fMipFactor = 0.0f;
  CTextureObject *ps_ptoTexture = nullptr;
  INDEX ps_iBlendType = PBT_BLEND;
  bool ps_bSort = false;
};
ParticleState _ps;

// A primitive of the current batch, projected: port pixels (j from the top) and its view depth.
struct Projected {
  FLOAT pr_afI[4], pr_afJ[4];
  FLOAT pr_fDepth;
  COLOR pr_col;
  const char *pr_strName;
};
std::vector<Projected> _aprBatch;

// The returned reference points into a growing vector, so fill in the record before the next
// Record call, which may move the storage. The texture comes from the current state, which is why
// Particle_PrepareTexture sets it before recording.
CParticleCall &Record(const char *strName) {
  CParticleCall pc;
  pc.pc_strName = strName;
  pc.pc_ptoTexture = _ps.ps_ptoTexture;
  _aprcParticleCalls.push_back(std::move(pc));
  return _aprcParticleCalls.back();
}

bool Drawing() {
  return _ps.ps_pdp != nullptr && !_ps.ps_apr.IsEmpty();
}

// Projects the point; false when it lies before the near clip plane.
bool Project(const FLOAT3D &v, FLOAT &fI, FLOAT &fJ, FLOAT &fDepth) {
  const CProjection3D &pr = *_ps.ps_apr;
  if (!pr.IsVisible(v)) return false;
  FLOAT3D vScreen;
  pr.ProjectCoordinate(v, vScreen);
  fI = vScreen(1);
  // Screen y grows upwards while port rows grow downwards: in a port 480 high, y = 100 becomes j =
  // 380.
  fJ = FLOAT(_ps.ps_pdp->GetHeight()) - vScreen(2);
  fDepth = -vScreen(3);
  return true;
}

void Queue(const Projected &prj) {
  _aprBatch.push_back(prj);
}

void DrawBatch() {
  if (_ps.ps_bSort) {
    // Farthest first, so nearer quads blend over those behind them; the stable sort keeps
    // submission order at equal depth.
    std::stable_sort(_aprBatch.begin(), _aprBatch.end(),
                     [](const Projected &a, const Projected &b) { return a.pr_fDepth > b.pr_fDepth; });
  }
  if (_ps.ps_pdp != nullptr) {
    for (const Projected &prj : _aprBatch) {
      CDrawCall dc;
      dc.dc_eKind = DCK_PARTICLE;
      dc.dc_strText = prj.pr_strName;
      dc.dc_ptoTexture = _ps.ps_ptoTexture;
      dc.dc_col = prj.pr_col;
      for (INDEX k = 0; k < 4; k++) {
        dc.dc_afI[k] = prj.pr_afI[k];
        dc.dc_afJ[k] = prj.pr_afJ[k];
      }
      dc.dc_fI0 = *std::min_element(prj.pr_afI, prj.pr_afI + 4);
      dc.dc_fI1 = *std::max_element(prj.pr_afI, prj.pr_afI + 4);
      dc.dc_fJ0 = *std::min_element(prj.pr_afJ, prj.pr_afJ + 4);
      dc.dc_fJ1 = *std::max_element(prj.pr_afJ, prj.pr_afJ + 4);
      _ps.ps_pdp->Record(dc);
      // The state keeps the caller's value as given and the range is enforced here. The cast
      // relies on both enumerations sharing their numbering.
      const INDEX iBlend = Clamp(_ps.ps_iBlendType, INDEX(PBT_BLEND), INDEX(PBT_ADDALPHA));
      _ps.ps_pdp->RasterQuad(prj.pr_afI, prj.pr_afJ, prj.pr_col, CRaster::PixelMix(iBlend));
    }
  }
  _aprBatch.clear();
  _ps.ps_bSort = false;
}
} // namespace

INDEX CountParticleCalls(const char *strName) {
  return INDEX(std::count_if(_aprcParticleCalls.begin(), _aprcParticleCalls.end(),
                             [&](const CParticleCall &pc) { return pc.pc_strName == strName; }));
}

void Particle_PrepareSystem(CDrawPort *pdpDrawPort, CAnyProjection3D &prProjection) {
  Record("Particle_PrepareSystem");
  _aprBatch.clear();
  _ps.ps_pdp = pdpDrawPort;
  _ps.ps_apr = prProjection;
  // Particles are placed absolutely.
  if (!_ps.ps_apr.IsEmpty()) {
    _ps.ps_apr->ObjectPlacementL() = CPlacement3D();
    // Has to follow the change of placement, since it works out the matrix and offset that Project
    // uses.
    _ps.ps_apr->Prepare();
  }
}

// Leftover quads are drawn while the port is still set. Texture, blend type, mip factor and viewer
// survive into the next system.
void Particle_EndSystem(BOOL bRestoreOrtho) {
  Record("Particle_EndSystem").pc_aiValues = {bRestoreOrtho};
  if (!_aprBatch.empty()) DrawBatch();
  _ps.ps_pdp = nullptr;
  _ps.ps_apr = CAnyProjection3D();
}

void Particle_PrepareEntity(FLOAT fMipFactor, BOOL bHasFog, BOOL bHasHaze, CEntity *penViewer) {
  CParticleCall &pc = Record("Particle_PrepareEntity");
  pc.pc_afValues = {fMipFactor};
  pc.pc_aiValues = {bHasFog, bHasHaze};
  pc.pc_penEntity = penViewer;
  _ps.ps_fMipFactor = fMipFactor;
  _ps.ps_penViewer = penViewer;
}

void Particle_PrepareTexture(CTextureObject *ptoTexture, INDEX iBlendType) {
  // Queued quads carry no texture or blend type of their own, so they must be drawn before these
  // two change.
  if (!_aprBatch.empty()) DrawBatch();
  _ps.ps_ptoTexture = ptoTexture;
  _ps.ps_iBlendType = iBlendType;
  Record("Particle_PrepareTexture").pc_aiValues = {iBlendType};
}

void Particle_SetTexturePart(MEX mexWidth, MEX mexHeight, INDEX iColumn, INDEX iRow) {
  Record("Particle_SetTexturePart").pc_aiValues = {mexWidth, mexHeight, iColumn, iRow};
}

// Only the centre is tested against the clip planes, so a square is kept or dropped whole. At 80
// pixels per metre, fSize 0.5 gives fPixels = 40 and a square 80 pixels across.
void Particle_RenderSquare(const FLOAT3D &vPos, FLOAT fSize, ANGLE aRotation, COLOR col, FLOAT fYRatio) {
  CParticleCall &pc = Record("Particle_RenderSquare");
  pc.pc_avPoints = {vPos};
  pc.pc_afValues = {fSize, aRotation, fYRatio};
  pc.pc_col = col;
  if (!Drawing()) return;
  Projected prj{{}, {}, 0, col, "Particle_RenderSquare"};
  FLOAT fI, fJ;
  if (!Project(vPos, fI, fJ, prj.pr_fDepth)) return;
  // The size is the distance from the centre to the sides.
  const FLOAT fPixels = fSize * _ps.ps_apr->PixelsPerMetreAt(-prj.pr_fDepth);
  const FLOAT fSin = Sin(aRotation), fCos = Cos(aRotation);
  const FLOAT afX[4] = {-1, 1, 1, -1}, afY[4] = {-1, -1, 1, 1};
  for (INDEX k = 0; k < 4; k++) {
    // The ratio is applied before the turn, so the stretch follows the square's own axis. As j
    // runs downwards, a small positive angle turns it clockwise on screen.
    const FLOAT fX = afX[k] * fPixels, fY = afY[k] * fPixels * fYRatio;
    prj.pr_afI[k] = fI + fX * fCos - fY * fSin;
    prj.pr_afJ[k] = fJ + fX * fSin + fY * fCos;
  }
  Queue(prj);
}

void Particle_RenderLine(const FLOAT3D &vPos0, const FLOAT3D &vPos1, FLOAT fWidth, COLOR col) {
  CParticleCall &pc = Record("Particle_RenderLine");
  pc.pc_avPoints = {vPos0, vPos1};
  pc.pc_afValues = {fWidth};
  pc.pc_col = col;
  if (!Drawing()) return;
  FLOAT fI0, fJ0, fD0, fI1, fJ1, fD1;
  if (!Project(vPos0, fI0, fJ0, fD0) || !Project(vPos1, fI1, fJ1, fD1)) return;
  const FLOAT fDepth = (fD0 + fD1) / 2.0f;
  const FLOAT fHalf = Max(fWidth * _ps.ps_apr->PixelsPerMetreAt(-fDepth), 1.0f) / 2.0f;
  const FLOAT fDI = fI1 - fI0, fDJ = fJ1 - fJ0;
  const FLOAT fLength = Sqrt(fDI * fDI + fDJ * fDJ);
  // Offset across the line, half its width long: a step of (30, 40) pixels has length 50, and
  // fHalf = 1 gives (-0.8, 0.6). Ends that meet on screen have no direction, so a fixed offset
  // avoids dividing by zero.
  const FLOAT fNI = fLength > 1e-6f ? -fDJ / fLength * fHalf : 0,
              fNJ = fLength > 1e-6f ? fDI / fLength * fHalf : fHalf;
  Queue(Projected{{fI0 + fNI, fI1 + fNI, fI1 - fNI, fI0 - fNI},
                  {fJ0 + fNJ, fJ1 + fNJ, fJ1 - fNJ, fJ0 - fNJ},
                  fDepth,
                  col,
                  "Particle_RenderLine"});
}

void Particle_RenderQuad3D(const FLOAT3D &vPos0, const FLOAT3D &vPos1, const FLOAT3D &vPos2,
                           const FLOAT3D &vPos3, COLOR col) {
  CParticleCall &pc = Record("Particle_RenderQuad3D");
  pc.pc_avPoints = {vPos0, vPos1, vPos2, vPos3};
  pc.pc_col = col;
  if (!Drawing()) return;
  Projected prj{{}, {}, 0, col, "Particle_RenderQuad3D"};
  const FLOAT3D *apv[4] = {&vPos0, &vPos1, &vPos2, &vPos3};
  for (INDEX k = 0; k < 4; k++) {
    FLOAT fDepth;
    if (!Project(*apv[k], prj.pr_afI[k], prj.pr_afJ[k], fDepth)) return;
    // The mean of the corner depths is the sorting depth; one rejected corner discards the whole
    // quad.
    prj.pr_fDepth += fDepth / 4.0f;
  }
  Queue(prj);
}

void Particle_Flush() {
  Record("Particle_Flush");
  DrawBatch();
}

// Covers quads already queued as well as later ones; the sorting itself waits for DrawBatch, which
// then clears the request.
void Particle_Sort(BOOL b3D) {
  Record("Particle_Sort").pc_aiValues = {b3D};
  _ps.ps_bSort = true;
}

FLOAT Particle_GetMipFactor() {
  return _ps.ps_fMipFactor;
}

void Particle_SetMipFactor(FLOAT fMipFactor) {
  _ps.ps_fMipFactor = fMipFactor;
}

CEntity *Particle_GetViewer() {
  return _ps.ps_penViewer;
}

void Particle_SetViewer(CEntity *penViewer) {
  _ps.ps_penViewer = penViewer;
}

ULONG Particle_GetDrawPortID() {
  return _ps.ps_pdp != nullptr ? _ps.ps_pdp->GetID() : 0;
}

// Don't hold the pointer past Particle_EndSystem, which replaces the projection it refers to.
CProjection3D *Particle_GetProjection() {
  return _ps.ps_apr.IsEmpty() ? nullptr : &*_ps.ps_apr;
}

CTextureObject *Particle_GetTexture() {
  return _ps.ps_ptoTexture;
}

INDEX Particle_GetBlendType() {
  return _ps.ps_iBlendType;
}

void CEntity::RenderParticles() {}

// Rises by one for each doubling of distance and falls by one for each doubling of magnification.
// In the reference view 8 m gives log2(8 / 1) = 3; at twice the pixels per metre it is log2(8 / 2)
// = 2. The projection must be prepared beforehand.
FLOAT ParticleMipFactor(const CProjection3D &prProjection, const FLOAT3D &vPoint) {
  // A metre at 1 m in a 640-pixel-wide view with a 90 degree field.
  constexpr FLOAT fReferencePixels = 320.0f;
  const FLOAT fDistance = Max((vPoint - prProjection.ViewerPlacementR().pl_PositionVector).Length(), 1e-3f);
  const FLOAT fScale = prProjection.PixelsPerMetreAt(-1.0f) / fReferencePixels;
  return FLOAT(std::log2(DOUBLE(fDistance) / DOUBLE(Max(fScale, 1e-6f))));
}

void RenderEntityParticles(CWorld &woWorld, CEntity &enViewer, CAnyProjection3D &prProjection,
                           CDrawPort &dpDrawPort) {
  if (prProjection.IsEmpty()) return;
  CAnyProjection3D aprPrepared = prProjection;
  aprPrepared->ObjectPlacementL() = CPlacement3D();
  aprPrepared->Prepare();
  // An entity may create or destroy others while it draws; those made now wait for the next frame.
  std::vector<CEntityPointer> apenEntities(woWorld.wo_apenEntities.begin(), woWorld.wo_apenEntities.end());
  for (CEntityPointer &pen : apenEntities) {
    // A hidden entity shows no particles, as it shows no model.
    if (pen->IsDestroyed() || (pen->GetFlags() & ENF_HIDDEN) != 0) continue;
    CPlacement3D plLerped;
    pen->GetLerpedPlacement(plLerped);
    // Each entity gets a system of its own, so its leftover quads are drawn before the next entity
    // starts.
    Particle_PrepareSystem(&dpDrawPort, prProjection);
    Particle_PrepareEntity(ParticleMipFactor(*aprPrepared, plLerped.pl_PositionVector), FALSE, FALSE,
                           &enViewer);
    pen->RenderParticles();
    Particle_EndSystem();
  }
}
