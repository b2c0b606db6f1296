// Fire over a body: flames licking up a burning model's vertices (an entity's, or a bare model object's), and
// flames at the points a fire found on a burning brush.
#include "common/ClassNames.h"
#include "particles/Particles.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// Skeletal models are measured through their instance; burning takes render type 10 for one too.
constexpr INDEX RenderTypeSkaBurning = 10;
// The flames' last argument to the square: they are drawn twice as tall as wide.
constexpr FLOAT FlameRatio = 2.0f;

// Each sprite runs through the sheet's 32 frames (8 x 4) at 16 a second from an offset of its own.
void SetFlameFrame(SLONG c, FLOAT t) {
  const SLONG slFrame = TruncLow32(DOUBLE(32.0f * (RandomVector(c)(1) + 0.5f) + 16.0f * t)) & 31;
  Particle_SetTexturePart(128, 256, slFrame % 8, slFrame / 8);
}

// How a burning model's box shapes its flames.
struct FlameBox {
  // The box's height; a flat box gives the flames their height from a box one unit tall.
  FLOAT fb_fHeight;
  // 0 for a box diagonal of 2 or less, 1 from 12 on.
  FLOAT fb_fLarge;

  explicit FlameBox(const FLOATaabbox3D &box) {
    const FLOAT3D vSize = box.Size();
    fb_fHeight = vSize(2) > 0.0f ? vSize(2) : 1.0f;
    fb_fLarge = (Clamp(vSize.Length(), 2.0f, 12.0f) - 2.0f) / 10.0f;
  }
  FLOAT BaseSize() const { return 0.125f + 0.125f * (fb_fLarge + 1.0f) * (fb_fLarge + 1.0f); }
};

// Flames on every stride-th vertex of the buffer, taller the higher up the box the vertex lies; empties the
// buffer.
void FlamesOnVertices(const FLOAT3D &vOrigin, const FLOAT3D &vUp, const FlameBox &fb, FLOAT fSize,
                      FLOAT fStrength, bool bEveryOther, FLOAT t) {
  const INDEX ctVertices = INDEX(StackArray.size());
  const FLOAT fDensity = 1.0f - (FLOAT(Clamp(ctVertices, INDEX(500), INDEX(1000))) - 500.0f) / 500.0f;
  // Every second vertex of large sparse models up to every fourteenth of small dense ones.
  const INDEX iStride = bEveryOther ? 2 : INDEX((2.0f - fb.fb_fLarge - fDensity) * 6.0f + 2.0f);
  const COLOR col = GreyColor(ULONG(ClampedCast<INDEX>(255.0f * fStrength)), 255);
  PrepareParticleTexture(PTK_FIRE, PBT_ADD);
  for (INDEX i = 0; i < ctVertices; i += iStride) {
    const FLOAT3D &v = StackArray[size_t(i)];
    const FLOAT fFlame = fSize * (0.125f + 0.875f * (v(2) - vOrigin(2)) / fb.fb_fHeight) * fStrength;
    SetFlameFrame(i % RandomTableSize, t);
    Particle_RenderSquare(v + vUp * (2.0f * fFlame), fFlame, 0.0f, col, FlameRatio);
  }
  StackArray.clear();
  Particle_Flush();
}
} // namespace

void Particles_Burning(CEntity *pen, FLOAT fPower, FLOAT fStrength) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  pen->GetModelVerticesAbsolute(StackArray, 0.0f, 0.0f);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  FLOATaabbox3D box;
  const INDEX iRenderType = INDEX(pen->GetRenderType());
  if ((iRenderType == RT_MODELINSTANCE || iRenderType == RenderTypeSkaBurning) &&
      pen->GetModelInstance() != nullptr) {
    pen->GetModelInstance()->GetCurrentColisionBox(box);
  } else {
    box = pen->GetBoundingBox();
  }
  const FlameBox fb(box);
  const FLOAT fSize = Max(FLOAT(std::pow(box.Size()(2), 0.25f)), 1.0f) * fPower / 5.0f + fb.BaseSize();
  FlamesOnVertices(pl.pl_PositionVector, pen->GetRotationMatrix().GetColumn(2), fb, fSize, fStrength,
                   CEntity::IsOfClass(pen, CLASSNAME_ZEVIZIVE), t);
}

void Particles_Burning_Comp(CModelObject *pmo, FLOAT fSize, const CPlacement3D &plPlacement) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, plPlacement.pl_OrientationAngle);
  pmo->GetModelVertices(StackArray);
  for (FLOAT3D &v : StackArray)
    v = plPlacement.pl_PositionVector + m * v;
  FLOATaabbox3D box;
  pmo->GetAllFramesBBox(box);
  FlamesOnVertices(plPlacement.pl_PositionVector, m.GetColumn(2), FlameBox(box), fSize, 1.0f, false, t);
}

void Particles_BrushBurning(CEntity *penFlame, std::span<const FLOAT3D> avPoints, INDEX ctPoints,
                            const FLOAT3D &vPlaneNormal, FLOAT, FLOAT fStrength) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  StackArray.clear();
  CEntity *penBrush = penFlame->GetParent();
  if (penBrush == nullptr) return;
  CPlacement3D pl;
  penBrush->GetLerpedPlacement(pl);
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  const FLOAT f = Clamp(fStrength, 0.0f, 1.0f);
  FLOAT3D vG(0.0f, -1.0f, 0.0f);
  if (const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(penFlame)) {
    vG = penMovable->en_vGravityDir;
  }
  // Fire does not hang from a face turned downward.
  if (vG % vPlaneNormal > 0.0f) return;
  const FLOAT3D vAcross = vG * vPlaneNormal;
  const FLOAT3D vSide = vAcross.Length() > 0.01f ? FLOAT3D(vAcross * vG).SafeNormalize() : FLOAT3D(0, 0, 0);
  const SLONG slID = SLONG(penFlame->en_ulID);
  ctPoints = Clamp(ctPoints, INDEX(0), INDEX(avPoints.size()));
  PrepareParticleTexture(PTK_FIRE, PBT_ADD);
  for (INDEX i = 0; i < ctPoints; i++) {
    const SLONG c = WrapRandomIndex(i + slID);
    const FLOAT3D &r = RandomVector(c);
    const FLOAT fU = 0.25f + 0.3f * r(1);
    const FLOAT3D vFlame =
        m * avPoints[size_t(i)] + pl.pl_PositionVector - vG * (2.0f * fU * f) + vSide * (fU * f);
    const COLOR col =
        RGBAToColor(UBYTE(INDEX(255.0f * f)), UBYTE(INDEX(f * (224.0f + 32.0f * (r(2) + 0.5f)))),
                    UBYTE(INDEX(f * (224.0f + 32.0f * (r(3) + 0.5f)))), 255);
    SetFlameFrame(c, t);
    Particle_RenderSquare(vFlame, fU * f, 0.0f, col, FlameRatio);
  }
  Particle_Flush();
}
