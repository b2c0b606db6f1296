// Growth, rain and snow drawn around the viewer from the world's chain of environment-particle holders: the
// world settings controller names the first holder, each holder the next. Growth keeps its sprites in a cache
// per holder and draw port, rebuilt only when the viewer crosses a grid cell; rain and snow keep nothing.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/LibraryVariables.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "presentation/EnvironmentParticlesHolder.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <vector>

namespace {

using Holder = CEnvironmentParticlesHolder;

Holder *AsHolder(CEntity *pen) {
  return VX_AS(CEnvironmentParticlesHolder, pen);
}

CTextureObject *GrowthTexture(Holder &enHolder) {
  CTextureObject &to = enHolder.m_moParticleTexture.mo_toTexture;
  return to.GetData() != nullptr ? &to : nullptr;
}

// The range variable on use: it stays as the user set it.
FLOAT EnvironmentRange() {
  return Clamp(gfx_fEnvParticlesRange, 0.1f, 2.0f);
}

// --- growth ---

// Designer data that would make the grid unbounded is bounded: a grid reaches this many cells from the viewer
// at most, and a texture is cut into at most this many tiles across and down (at least one).
constexpr INDEX MaxGrowthCells = 256;
constexpr INDEX MaxGrowthTiles = 256;
// Growth does not stand on ground steeper than this (height per unit of map distance).
constexpr FLOAT MaxGrowthSlope = 1.5f;

// The visible items of one draw, sorted far to near; emptied after each draw.
std::vector<CGrowthItem> _agiSortBuffer;

CGrowthCacheList::iterator CacheFor(Holder &enHolder, ULONG ulDrawPortID) {
  return std::find_if(enHolder.m_lhGrowthCaches.begin(), enHolder.m_lhGrowthCaches.end(),
                      [&](const CGrowthCache &gc) { return gc.gc_ulDrawPortID == ulDrawPortID; });
}

void ReleaseCaches(Holder &enHolder, ULONG ulDrawPortID) {
  enHolder.m_lhGrowthCaches.remove_if(
      [&](const CGrowthCache &gc) { return gc.gc_ulDrawPortID == ulDrawPortID; });
}

// The map's height at a texel: 16 bits (green and blue) of a high-resolution map, else the blue byte.
FLOAT MapHeight(const CTextureData &td, INDEX iU, INDEX iW, bool bHighRes) {
  const ULONG ulTexel = td.GetTexel(iU, iW) >> 8;
  return FLOAT(bHighRes ? (ulTexel & 0xFFFF) : (ulTexel & 0xFF));
}

struct GrowthSettings {
  FLOAT gs_fFrequency;
  FLOAT gs_fRadius;
  FLOAT gs_fFadeRadius;
  bool gs_bHighRes;
  INDEX gs_ctTilesX;
  INDEX gs_ctTilesY;
  FLOAT gs_fMinSize;
  FLOAT gs_fMaxSize;
  FLOAT gs_fSink;

  explicit GrowthSettings(const Holder &enHolder)
      : gs_fFrequency(enHolder.m_fGrowthRenderingStep), gs_fRadius(enHolder.m_fGrowthRenderingRadius),
        gs_fFadeRadius(enHolder.m_fGrowthRenderingRadiusFade),
        gs_bHighRes(enHolder.m_bGrowthHighresMap != FALSE),
        gs_ctTilesX(Clamp(enHolder.m_iGrowthMapX, INDEX(1), MaxGrowthTiles)),
        gs_ctTilesY(Clamp(enHolder.m_iGrowthMapY, INDEX(1), MaxGrowthTiles)),
        gs_fMinSize(enHolder.m_fGrowthMinSize), gs_fMaxSize(enHolder.m_fGrowthMaxSize),
        gs_fSink(enHolder.m_fParticlesSinkFactor) {}
};

// The item of the cell at whole-number place (X, Z), or none where the ground is too steep.
bool GrowthCell(const GrowthSettings &gs, const CTextureData &tdMap, const FLOATaabbox3D &box, SLONG slX,
                SLONG slZ, CGrowthItem &gi) {
  const FLOAT f = gs.gs_fFrequency;
  // Only the first 256 vectors of the table serve here.
  const ULONG ulHash = ULONG(slX) * 1234UL + ULONG(slZ);
  const FLOAT3D &vR = RandomVector(SLONG(ulHash & 0xFF));
  const FLOAT fPX = FLOAT(slX) + f * vR(1), fPZ = FLOAT(slZ) + f * vR(3);
  const FLOAT fHalf = Lerp(gs.gs_fMinSize, gs.gs_fMaxSize, vR(3) + 0.5f);
  const FLOAT3D vBoxSize = box.Size();
  const INDEX ctWidth = tdMap.GetPixWidth(), ctHeight = tdMap.GetPixHeight();
  FLOAT fU = (fPX - box.minvect(1)) / vBoxSize(1) * FLOAT(ctWidth);
  FLOAT fW = (fPZ - box.minvect(3)) / vBoxSize(3) * FLOAT(ctHeight);
  gi = CGrowthItem();
  if (!(fU > 0.0f && fU < FLOAT(ctWidth) && fW > 0.0f && fW < FLOAT(ctHeight))) return true;
  fU -= 0.5f;
  fW -= 0.5f;
  const INDEX iU0 = INDEX(std::floor(fU)), iU1 = INDEX(std::ceil(fU));
  const INDEX iW0 = INDEX(std::floor(fW)), iW1 = INDEX(std::ceil(fW));
  const bool bHigh = gs.gs_bHighRes;
  const FLOAT fH00 = MapHeight(tdMap, iU0, iW0, bHigh), fH10 = MapHeight(tdMap, iU1, iW0, bHigh);
  const FLOAT fH01 = MapHeight(tdMap, iU0, iW1, bHigh), fH11 = MapHeight(tdMap, iU1, iW1, bHigh);
  const FLOAT fLU = fU - FLOAT(iU0), fLW = fW - FLOAT(iW0);
  const FLOAT fH = Lerp(Lerp(fH00, fH10, fLU), Lerp(fH01, fH11, fLU), fLW);
  const FLOAT fUnit = vBoxSize(2) / (bHigh ? 65535.0f : 255.0f);
  const FLOAT fSlopeX = Max(Abs(fH00 - fH10), Abs(fH01 - fH11)) * fUnit * FLOAT(ctWidth) / vBoxSize(1);
  const FLOAT fSlopeZ = Max(Abs(fH00 - fH01), Abs(fH10 - fH11)) * fUnit * FLOAT(ctHeight) / vBoxSize(3);
  const FLOAT fSlope = Max(fSlopeX, fSlopeZ);
  FLOAT fY = fH * fUnit + box.minvect(2) + (bHigh ? fHalf : 0.0f);
  fY -= 2.0f * fHalf * gs.gs_fSink;
  if (fSlope > MaxGrowthSlope) return false;
  fY -= 0.75f * fHalf * fSlope;
  // The red byte picks the tile, the alpha byte shades it (0 grows nothing there).
  const ULONG ulTexel = tdMap.GetTexel(iU0, iW0);
  const ULONG ulTile = ((ulTexel >> 24) * ULONG(gs.gs_ctTilesX) * ULONG(gs.gs_ctTilesY)) >> 8;
  gi.gi_vPosition = FLOAT3D(fPX, fY, fPZ);
  gi.gi_fSize = fHalf;
  gi.gi_iTileX = INDEX(ulTile % ULONG(gs.gs_ctTilesX));
  gi.gi_iTileY = INDEX(ulTile / ULONG(gs.gs_ctTilesX));
  gi.gi_ubShade = UBYTE(ulTexel & 0xFF);
  return true;
}

void BuildGrowth(CGrowthCache &gc, const GrowthSettings &gs, const CTextureData &tdMap,
                 const FLOATaabbox3D &box, INDEX ctHalf) {
  gc.gc_agiItems.clear();
  // Density 0 builds nothing.
  if (gc.gc_fStep < 1.0f) return;
  const FLOAT f = gs.gs_fFrequency;
  const FLOAT3D &vV = gc.gc_vPosition;
  const SLONG slC0 = FloatToInt(vV(1) / f), slE0 = FloatToInt(vV(3) / f);
  // Thinning: density 0.25 keeps every second cell on each axis.
  const FLOAT fPeriod = std::sqrt(gc.gc_fStep);
  for (INDEX i = -ctHalf; i <= ctHalf; i++) {
    if (!(Abs(std::fmod(FLOAT(i + slC0), fPeriod)) < 1.0f)) continue;
    for (INDEX j = -ctHalf; j <= ctHalf; j++) {
      if (!(Abs(std::fmod(FLOAT(j + slE0), fPeriod)) < 1.0f)) continue;
      const SLONG slX = TruncLow32(DOUBLE(FLOAT(i) * f + vV(1)));
      const SLONG slZ = TruncLow32(DOUBLE(FLOAT(j) * f + vV(3)));
      CGrowthItem gi;
      if (GrowthCell(gs, tdMap, box, slX, slZ, gi)) {
        if (gc.gc_agiItems.size() == gc.gc_agiItems.capacity())
          gc.gc_agiItems.reserve(gc.gc_agiItems.size() + 256);
        gc.gc_agiItems.push_back(gi);
      }
    }
  }
}

void DrawGrowth(CGrowthCache &gc, const GrowthSettings &gs, CTextureObject &toGrowth,
                const CProjection3D &pr) {
  const FLOAT3D &vViewer = pr.ViewerPlacementR().pl_PositionVector;
  FLOATmatrix3D mViewer;
  MakeRotationMatrixFast(mViewer, pr.ViewerPlacementR().pl_OrientationAngle);
  // The viewer's back axis: depth grows in front of the viewer.
  const FLOAT3D vAxis = mViewer.GetColumn(3);
  const FLOAT fRange = EnvironmentRange();
  const FLOAT fFar = fRange * gs.gs_fRadius;
  const FLOAT fNear = fRange * (gs.gs_fRadius - gs.gs_fFadeRadius);
  for (CGrowthItem &gi : gc.gc_agiItems) {
    if (gi.gi_ubShade == 0) continue;
    gi.gi_fDepth = (vViewer - gi.gi_vPosition) % vAxis;
    if (gi.gi_fDepth <= 0.0f) continue;
    if (gi.gi_fDepth < fNear) {
      gi.gi_ubAlpha = 255;
    } else if (gi.gi_fDepth < fFar) {
      gi.gi_ubAlpha = UBYTE(Clamp((fFar - gi.gi_fDepth) / (fFar - fNear) * 255.0f, 0.0f, 255.0f));
    } else {
      continue;
    }
    _agiSortBuffer.push_back(gi);
  }
  if (_agiSortBuffer.empty()) return;
  // Far to near, depths a thousandth apart counting as one.
  std::stable_sort(
      _agiSortBuffer.begin(), _agiSortBuffer.end(), [](const CGrowthItem &a, const CGrowthItem &b) {
        return std::llround(DOUBLE(a.gi_fDepth) * 1000.0) > std::llround(DOUBLE(b.gi_fDepth) * 1000.0);
      });
  Particle_PrepareTexture(&toGrowth, PBT_BLEND);
  const MEX mexTileW = toGrowth.GetWidth() / gs.gs_ctTilesX;
  const MEX mexTileH = toGrowth.GetHeight() / gs.gs_ctTilesY;
  for (const CGrowthItem &gi : _agiSortBuffer) {
    Particle_SetTexturePart(mexTileW, mexTileH, gi.gi_iTileX, gi.gi_iTileY);
    const COLOR col = GreyColor(gi.gi_ubShade, gi.gi_ubAlpha);
    const FLOAT h = gi.gi_fSize;
    const FLOAT3D &v = gi.gi_vPosition;
    Particle_RenderQuad3D(v + FLOAT3D(-h, h, 0), v + FLOAT3D(-h, -h, 0), v + FLOAT3D(h, -h, 0),
                          v + FLOAT3D(h, h, 0), col);
    Particle_RenderQuad3D(v + FLOAT3D(0, h, -h), v + FLOAT3D(0, -h, -h), v + FLOAT3D(0, -h, h),
                          v + FLOAT3D(0, h, h), col);
  }
  Particle_Flush();
  _agiSortBuffer.clear();
}

// The first corner of the grid the drops or flakes fall in: ctGrids cells of g a side, centred on the viewer
// and snapped to the cells (its height to fYStep).
FLOAT3D FallOrigin(CEntity *penViewer, FLOAT g, INDEX ctGrids, FLOAT fYStep) {
  CPlacement3D plViewer;
  penViewer->GetLerpedPlacement(plViewer);
  FLOAT3D vO = plViewer.pl_PositionVector;
  vO(1) -= FLOAT(ctGrids) * g / 2.0f;
  vO(3) -= FLOAT(ctGrids) * g / 2.0f;
  SnapToGrid(vO(1), g);
  SnapToGrid(vO(2), fYStep);
  SnapToGrid(vO(3), g);
  return vO;
}

// The height map's texel under a point, false when the point lies outside the map.
bool TexelUnder(const CTextureData &td, const FLOATaabbox3D &box, FLOAT fX, FLOAT fZ, ULONG &ulTexel) {
  const FLOAT3D vSize = box.Size();
  const SLONG slU = TruncLow32(DOUBLE((fX - box.minvect(1)) / vSize(1) * FLOAT(td.GetPixWidth())));
  const SLONG slW = TruncLow32(DOUBLE((fZ - box.minvect(3)) / vSize(3) * FLOAT(td.GetPixHeight())));
  if (slU < 0 || slU >= td.GetPixWidth() || slW < 0 || slW >= td.GetPixHeight()) return false;
  ulTexel = td.GetTexel(slU, slW);
  return true;
}

} // namespace

void Particles_Growth(CEntity *, CTextureData *ptdHeightMap, const FLOATaabbox3D &boxHeightMap,
                      CEntity *penHolder, ULONG ulDrawPortID) {
  Holder *pen = AsHolder(penHolder);
  if (pen == nullptr) return;
  CTextureObject *ptoGrowth = GrowthTexture(*pen);
  if (ptoGrowth == nullptr || _pTimer->CurrentTick() == 0.0f || ptdHeightMap == nullptr) return;
  const CProjection3D *ppr = Particle_GetProjection();
  if (ppr == nullptr) return;
  const GrowthSettings gs(*pen);
  // A grid without spacing has no cells.
  if (!(gs.gs_fFrequency > 0.0f)) return;

  // The density is kept within 0..1 in the variable itself.
  gfx_fEnvParticlesDensity =
      std::isnan(gfx_fEnvParticlesDensity) ? 0.0f : Clamp(gfx_fEnvParticlesDensity, 0.0f, 1.0f);
  const FLOAT fDensity = gfx_fEnvParticlesDensity;
  const FLOAT fStep = fDensity > 0.0f ? 1.0f / fDensity : 0.0f;
  FLOAT3D vV = ppr->ViewerPlacementR().pl_PositionVector;
  SnapToGrid(vV(1), gs.gs_fFrequency);
  SnapToGrid(vV(3), gs.gs_fFrequency);
  vV(2) = 0.0f;
  const DOUBLE dHalf = DOUBLE(EnvironmentRange()) * DOUBLE(gs.gs_fRadius) / DOUBLE(gs.gs_fFrequency);
  const INDEX ctHalf = std::isnan(dHalf) ? 0 : INDEX(Clamp(dHalf, 0.0, DOUBLE(MaxGrowthCells)));

  auto it = CacheFor(*pen, ulDrawPortID);
  bool bBuild = true;
  if (it == pen->m_lhGrowthCaches.end()) {
    pen->m_lhGrowthCaches.push_back(CGrowthCache{ulDrawPortID, vV, fStep, {}});
    it = std::prev(pen->m_lhGrowthCaches.end());
  } else if (it->gc_vPosition == vV && it->gc_fStep == fStep) {
    bBuild = false;
  } else {
    it->gc_vPosition = vV;
    it->gc_fStep = fStep;
  }
  if (bBuild) BuildGrowth(*it, gs, *ptdHeightMap, boxHeightMap, ctHalf);
  DrawGrowth(*it, gs, *ptoGrowth, *ppr);
}

void Particles_Rain(CEntity *penViewer, FLOAT fGridSize, INDEX ctGrids, FLOAT fFactor,
                    CTextureData *ptdHeightMap, const FLOATaabbox3D &boxHeightMap) {
  const FLOAT g = fGridSize;
  const FLOAT3D vO = FallOrigin(penViewer, g, ctGrids, g);
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_RAINDROP, PBT_BLEND);
  Particle_SetTexturePart(512, 4096, 0, 0);
  const FLOAT3D vBoxSize = boxHeightMap.Size();
  const COLOR col = GreyColor(ULONG(64.0f + 64.0f * RandomVector(0)(3)), ULONG(TruncLow32(fFactor * 255.0f)));
  const FLOAT fLength = 1.75f + RandomVector(0)(2);
  for (INDEX j = 0; j < ctGrids; j++) {
    const SLONG slKZ = WrapRandomIndex(TruncLow32(DOUBLE(FLOAT(j) + vO(3))));
    const FLOAT fRowZ = vO(3) + g * (FLOAT(j) + RandomVectorFloat(3 * slKZ + 3));
    for (INDEX i = 0; i < ctGrids; i++) {
      const SLONG slKX = WrapRandomIndex(TruncLow32(DOUBLE(FLOAT(i) + vO(1))));
      FLOAT fX = vO(1) + g * (FLOAT(i) + RandomVector(slKX)(2));
      // Far from the origin the product wraps; the hash stays within the table.
      const ULONG ulR = ULONG(TruncLow32(DOUBLE(Abs(fX) + 2.0f + Abs(fRowZ)))) * 262147UL;
      const FLOAT fU = RandomVector(SLONG(ulR & 1023))(3);
      const FLOAT fV = (1.0f + 0.1f * RandomVector(slKZ)(3)) * t + fU;
      const SLONG slCycle = TruncLow32(DOUBLE(fV));
      const FLOAT fPhase = fV - FLOAT(slCycle);
      const FLOAT3D &vCycle = RandomVector(slCycle);
      fX += vCycle(2);
      const FLOAT fZ = fRowZ + vCycle(3);
      const FLOAT fTop = vO(2) + 16.0f * (1.0f - fPhase);
      FLOAT fBottom = fTop - fLength;
      // Drops outside the map fall whole.
      ULONG ulTexel = 0;
      if (ptdHeightMap != nullptr && TexelUnder(*ptdHeightMap, boxHeightMap, fX, fZ, ulTexel)) {
        const FLOAT fGround = FLOAT((ulTexel >> 8) & 0xFF) / 255.0f * vBoxSize(2) + boxHeightMap.minvect(2);
        if (fTop <= fGround) continue;
        fBottom = Max(fBottom, fGround);
      }
      Particle_RenderLine(FLOAT3D(fX, fTop, fZ), FLOAT3D(fX, fBottom, fZ), 0.0125f, col);
    }
  }
  Particle_Flush();
}

void Particles_Snow(CEntity *penViewer, FLOAT fGridSize, INDEX ctGrids, FLOAT fFactor,
                    CTextureData *ptdHeightMap, const FLOATaabbox3D &boxHeightMap, FLOAT tmStart) {
  const FLOAT g = fGridSize;
  const FLOAT3D vO = FallOrigin(penViewer, g, ctGrids, 16.0f);
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  FLOAT fAge = t - tmStart;
  FLOAT fAgeSnapped = fAge;
  SnapToGrid(fAgeSnapped, 8.0f);
  // The layers drift down 2 units a second and wrap every 8 seconds.
  const FLOAT fPhase = (fAge - fAgeSnapped) / 8.0f;
  PrepareParticleTexture(PTK_SNOWDROP, PBT_BLEND);
  Particle_SetTexturePart(512, 512, 0, 0);
  const FLOAT3D vBoxSize = boxHeightMap.Size();
  const COLOR col = GreyColor(255, ULONG(TruncLow32(fFactor * 255.0f)));
  const FLOAT fFlake = 0.2f + 0.1f * RandomVector(0)(2);
  for (INDEX j = 0; j < ctGrids; j++) {
    const SLONG slKZ = WrapRandomIndex(TruncLow32(DOUBLE(FLOAT(j) * g + vO(3))));
    for (INDEX i = 0; i < ctGrids; i++) {
      const SLONG slKX = WrapRandomIndex(TruncLow32(DOUBLE(FLOAT(i) * g + vO(1))));
      const SLONG k = WrapRandomIndex(slKZ + 37 * slKX);
      const FLOAT fTop = vO(2) + 32.0f + 16.0f * RandomVector(k)(2);
      const SLONG k2 = WrapRandomIndex(k + 2);
      const FLOAT fSwingPhase = 360.0f * RandomVector(k2)(2);
      const FLOAT fSwingX = 2.0f * RandomVector(k2)(3);
      const FLOAT fSwingZ = 2.0f * RandomVectorFloat(3 * k2 + 3);
      const FLOAT fX = vO(1) + g * (FLOAT(i) + RandomVectorFloat(3 * k + 3)) +
                       fSwingX * FLOAT(std::sin(3.0f * t + fSwingPhase));
      const FLOAT fZ =
          vO(3) + g * (FLOAT(j) + RandomVector(k)(3)) + fSwingZ * FLOAT(std::cos(3.0f * t + fSwingPhase));
      const FLOAT fRotation = 360.0f * t * RandomVector(k + 1)(2);
      FLOAT fGround = -std::numeric_limits<FLOAT>::infinity();
      if (ptdHeightMap != nullptr) {
        // Snow does not fall outside the map.
        ULONG ulTexel = 0;
        if (!TexelUnder(*ptdHeightMap, boxHeightMap, fX, fZ, ulTexel)) continue;
        fGround = FLOAT((ulTexel >> 8) & 0xFFFF) / 65535.0f * vBoxSize(2) + boxHeightMap.minvect(2);
      }
      for (INDEX n = 0; n < 3; n++) {
        const FLOAT fY = fTop - 16.0f * FLOAT(n) - 16.0f * fPhase;
        if (fY <= fGround) continue;
        const FLOAT fSize = Min(fFlake, fY - fGround);
        Particle_RenderSquare(FLOAT3D(fX, fY, fZ), fSize, fRotation, col, 1.0f);
      }
    }
  }
  Particle_Flush();
}

void Particles_ViewerLocal(CEntity *penViewer) {
  CWorldSettingsController *penWSC = GetWSC(penViewer);
  Holder *pen = penWSC != nullptr ? AsHolder(penWSC->m_penEnvPartHolder.get()) : nullptr;
  const FLOATaabbox3D boxViewer = penViewer->GetBoundingBox();
  const ULONG ulDrawPort = Particle_GetDrawPortID();
  const FLOAT fRange = EnvironmentRange();
  // A chain that comes back to a holder it has passed ends there.
  std::vector<const CEntity *> apenWalked;
  while (pen != nullptr && std::find(apenWalked.begin(), apenWalked.end(), pen) == apenWalked.end()) {
    apenWalked.push_back(pen);
    CTextureData *ptdHeightMap = nullptr;
    FLOATaabbox3D box;
    pen->GetHeightMapAndBox(ptdHeightMap, box);
    FLOATaabbox3D boxMeet = box;
    if (pen->m_eptType == EPTH_GROWTH) {
      const FLOAT fWiden = fRange * pen->m_fGrowthRenderingRadius + 5.0f;
      boxMeet.minvect -= FLOAT3D(fWiden, fWiden, fWiden);
      boxMeet.maxvect += FLOAT3D(fWiden, fWiden, fWiden);
    }
    if (boxViewer.HasContactWith(boxMeet)) {
      if (pen->m_eptType == EPTH_GROWTH) {
        Particles_Growth(penViewer, ptdHeightMap, box, pen, ulDrawPort);
      } else if (pen->m_eptType == EPTH_RAIN) {
        const FLOAT fFade = pen->GetRainFade();
        if (fFade != 0.0f) Particles_Rain(penViewer, 1.25f, 32, fFade, ptdHeightMap, box);
      } else if (pen->m_eptType == EPTH_SNOW) {
        const FLOAT fFade = pen->GetSnowFade();
        if (fFade != 0.0f) Particles_Snow(penViewer, 2.0f, 32, fFade, ptdHeightMap, box, pen->m_tmSnowStart);
      }
    } else if (pen->m_eptType == EPTH_GROWTH) {
      ReleaseCaches(*pen, ulDrawPort);
    }
    pen = AsHolder(pen->m_penNextHolder.get());
  }
  // The frame's flame-thrower sprites, after the environment, in one batch.
  Particles_FlameThrowerQueue();
}

void CloseEnvironmentParticles() {
  _agiSortBuffer.clear();
  _agiSortBuffer.shrink_to_fit();
}
