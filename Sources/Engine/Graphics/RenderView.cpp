#include <Engine/Base/Shell.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Graphics/GfxLibrary.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Lights/LensFlare.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <map>

static CGfxLibrary _gfxDefault;
CGfxLibrary *_pGfx = &_gfxDefault;
COLOR _colViewSkyTop = 0x4A6C9AFF;
COLOR _colViewSkyBottom = 0xB8C8D8FF;
COLOR _colModelMarker = 0xC08040FF;
COLOR _colAttachmentMarker = 0x50D0E0FF;
FLOAT3D _vViewerLightDirection = FLOAT3D(0.0f, -1.0f, 0.0f);
COLOR _colViewerLight = 0xC0C0C000;
COLOR _colViewerAmbient = 0x40404000;
CModelRenderPrefs _mrpModelRenderPrefs;
BOOL _bStereoEnabled = FALSE;
FLOAT _fStereoEyeDistance = 0.064f;
INDEX _iStereoBuffer = 2;

namespace {
std::map<INDEX, RenderViewPass> &Passes() {
  static std::map<INDEX, RenderViewPass> mapPasses;
  return mapPasses;
}
INDEX _iNextPass = 1;

constexpr FLOAT ModelMarkerSize = 0.5f;
// Attachments (a head, a carried weapon, its parts) are smaller squares where they hang.
constexpr FLOAT AttachmentMarkerSize = 0.15f;
// A view model held before the eyes is drawn small: it stands a few decimetres away.
constexpr FLOAT WeaponMarkerSize = 0.06f;
constexpr FLOAT WeaponAttachmentMarkerSize = 0.02f;

CAnyProjection3D _aprModelView;
CDrawPort *_pdpModelView = nullptr;

// A square of the given size in metres around the point, if it is in front of the viewer.
void DrawMarker(CDrawPort &dp, const CProjection3D &pr, const FLOAT3D &vAbsolute, FLOAT fSize, COLOR col,
                CDrawCall dc) {
  if (!pr.IsVisible(vAbsolute)) return;
  FLOAT3D vScreen;
  pr.ProjectCoordinate(vAbsolute, vScreen);
  const FLOAT fHalf = Max(fSize * pr.PixelsPerMetreAt(vScreen(3)) / 2.0f, 0.5f);
  const FLOAT fI = vScreen(1), fJ = FLOAT(dp.GetHeight()) - vScreen(2);
  dc.dc_fI0 = fI - fHalf;
  dc.dc_fJ0 = fJ - fHalf;
  dc.dc_fI1 = fI + fHalf;
  dc.dc_fJ1 = fJ + fHalf;
  dc.dc_col = col;
  dp.Record(dc);
  dp.RasterFill(fI - fHalf, fJ - fHalf, fI + fHalf, fJ + fHalf, col);
}
// Each attachment of the model, all the way down, as a small square where it hangs: its position's placement
// on the model, then its own relative placement. The squares are recorded with the attached model's name.
void DrawAttachments(CDrawPort &dp, const CProjection3D &pr, const CModelObject &mo,
                     const CPlacement3D &plModel, UBYTE ubAlpha, FLOAT fSize = AttachmentMarkerSize) {
  const CModelData *pmd = mo.GetData();
  if (pmd == nullptr) return;
  for (const std::unique_ptr<CAttachmentModelObject> &pamo : mo.mo_aamoAttachments) {
    const INDEX iPosition = pamo->amo_iAttachedPosition;
    if (iPosition < 0 || iPosition >= pmd->GetAttachmentPositionsCt()) continue;
    CPlacement3D plAttachment = pamo->amo_plRelative;
    plAttachment.RelativeToAbsolute(pmd->md_aplAttachments[iPosition]);
    plAttachment.RelativeToAbsolute(plModel);
    const CModelObject &moAttached = pamo->amo_moModelObject;
    // A flare is hidden by stretching it to nothing.
    const FLOAT fStretch = Max(Max(Abs(moAttached.GetStretch()(1)), Abs(moAttached.GetStretch()(2))),
                               Abs(moAttached.GetStretch()(3)));
    if (fStretch <= 0.0f) continue;
    const UBYTE ubAttachedAlpha = UBYTE(ULONG(ubAlpha) * AlphaOf(moAttached.GetModelColor()) / 255);
    if (ubAttachedAlpha == 0) continue;
    CDrawCall dc;
    dc.dc_eKind = DCK_MODEL;
    dc.dc_strText = moAttached.GetName();
    dc.dc_plViewer = plAttachment;
    DrawMarker(dp, pr, plAttachment.pl_PositionVector, fSize * Min(fStretch, 1.0f),
               SetAlpha(_colAttachmentMarker, ubAttachedAlpha), dc);
    DrawAttachments(dp, pr, moAttached, plAttachment, ubAttachedAlpha, fSize);
  }
}

// A view model held before the eyes reaches into the view from beside it: it is drawn as the screen rectangle
// its frame box covers, of the part in front of the near plane.
void DrawViewModelBox(const CModelObject &mo, const CRenderModel &rm) {
  CDrawPort &dp = *_pdpModelView;
  const CProjection3D &pr = *_aprModelView;
  const COLOR col = SetAlpha(MulColors(_colModelMarker, rm.rm_colLight | CT_OPAQUE), AlphaOf(rm.rm_colBlend));
  if (AlphaOf(col) == 0) return;
  FLOATaabbox3D box;
  mo.GetCurrentFrameBBox(box);
  FLOAT fI0 = 1e9f, fJ0 = 1e9f, fI1 = -1e9f, fJ1 = -1e9f;
  bool bSeen = false;
  for (INDEX iCorner = 0; iCorner < 8; iCorner++) {
    CPlacement3D plCorner(FLOAT3D((iCorner & 1) ? box.maxvect(1) : box.minvect(1),
                                  (iCorner & 2) ? box.maxvect(2) : box.minvect(2),
                                  (iCorner & 4) ? box.maxvect(3) : box.minvect(3)),
                          ANGLE3D(0, 0, 0));
    plCorner.RelativeToAbsolute(rm.rm_plObject);
    if (!pr.IsVisible(plCorner.pl_PositionVector)) continue;
    FLOAT3D vScreen;
    pr.ProjectCoordinate(plCorner.pl_PositionVector, vScreen);
    const FLOAT fJ = FLOAT(dp.GetHeight()) - vScreen(2);
    fI0 = Min(fI0, vScreen(1));
    fI1 = Max(fI1, vScreen(1));
    fJ0 = Min(fJ0, fJ);
    fJ1 = Max(fJ1, fJ);
    bSeen = true;
  }
  if (!bSeen) return;
  CDrawCall dc;
  dc.dc_eKind = DCK_MODEL;
  dc.dc_strText = mo.GetName();
  dc.dc_plViewer = rm.rm_plObject;
  dc.dc_iFlags = INDEX(rm.rm_ulFlags);
  dc.dc_fI0 = fI0;
  dc.dc_fJ0 = fJ0;
  dc.dc_fI1 = fI1;
  dc.dc_fJ1 = fJ1;
  dc.dc_col = col;
  dp.Record(dc);
  dp.RasterFill(fI0, fJ0, fI1, fJ1, col);
}

// The lens flares of the world's lights the viewer sees: each element of a light's flare type is a square
// along the axis from the light's place on screen (position 0) through the screen's centre (1), its size a
// fraction of the screen's width, added in the light's colour (animated by its light animation), so a black
// light shows none. A light behind a brush shows no flare.
void DrawLensFlares(CWorld &wo, CEntity &enViewer, const CProjection3D &pr, CDrawPort &dp) {
  const FLOAT3D vViewer = pr.ViewerPlacementR().pl_PositionVector;
  const FLOAT fCentreI = FLOAT(dp.GetWidth()) / 2.0f, fCentreJ = FLOAT(dp.GetHeight()) / 2.0f;
  for (CLightSource *pls : GatherLightSources(wo)) {
    const CLensFlareType *plft = pls->ls_plftLensFlare;
    CEntity *pen = pls->ls_penEntity;
    if (plft == nullptr || pen == nullptr || pen == &enViewer) continue;
    CPlacement3D plLight;
    pen->GetLerpedPlacement(plLight);
    const FLOAT3D &vLight = plLight.pl_PositionVector;
    if (!pr.IsVisible(vLight)) continue;
    CCastRay crSight(&enViewer, vViewer, vLight);
    crSight.cr_ttHitModels = CCastRay::TT_NONE;
    wo.CastRay(crSight);
    if (crSight.HasHit()) continue;
    COLOR col = pls->ls_colColor;
    if (pls->ls_paoLightAnimation != nullptr && pls->ls_paoLightAnimation->HasData()) {
      col = MulColors(col, pls->ls_paoLightAnimation->GetFrameColor());
    }
    col = SetAlpha(col, 0xFF);
    if ((col & 0xFFFFFF00UL) == 0) continue;
    FLOAT3D vScreen;
    pr.ProjectCoordinate(vLight, vScreen);
    const FLOAT fLightI = vScreen(1), fLightJ = FLOAT(dp.GetHeight()) - vScreen(2);
    for (const COneLensFlare &olf : plft->lft_aolfFlares) {
      const FLOAT fI = Lerp(fLightI, fCentreI, olf.olf_fPosition);
      const FLOAT fJ = Lerp(fLightJ, fCentreJ, olf.olf_fPosition);
      const FLOAT fHalfI = Max(olf.olf_fSizeAcross * FLOAT(dp.GetWidth()) / 2.0f, 0.5f);
      const FLOAT fHalfJ = Max(olf.olf_fSizeDown * FLOAT(dp.GetWidth()) / 2.0f, 0.5f);
      CDrawCall dc;
      dc.dc_eKind = DCK_LENS_FLARE;
      dc.dc_strText = pen->GetName();
      dc.dc_col = col;
      dc.dc_fI0 = fI - fHalfI;
      dc.dc_fJ0 = fJ - fHalfJ;
      dc.dc_fI1 = fI + fHalfI;
      dc.dc_fJ1 = fJ + fHalfJ;
      dp.Record(dc);
      const FLOAT afI[4] = {dc.dc_fI0, dc.dc_fI1, dc.dc_fI1, dc.dc_fI0};
      const FLOAT afJ[4] = {dc.dc_fJ0, dc.dc_fJ0, dc.dc_fJ1, dc.dc_fJ1};
      dp.RasterQuad(afI, afJ, col, CRaster::PM_ADD);
    }
  }
}

} // namespace

INDEX AddRenderViewPass(RenderViewPass pass) {
  const INDEX iHandle = _iNextPass++;
  Passes()[iHandle] = std::move(pass);
  return iHandle;
}

void RemoveRenderViewPass(INDEX iHandle) {
  Passes().erase(iHandle);
}

BOOL CEntity::AdjustShadingParameters(FLOAT3D &, COLOR &, COLOR &) {
  return FALSE;
}

void CEntity::AdjustMipFactor(FLOAT &) {}

FLOAT ModelMipFactor(FLOAT fDistance) {
  // The scale of a model's mip steps: a metre in a 1024-pixel view, 0.003125 of it per step.
  constexpr DOUBLE dScale = 1024.0 * 0.003125;
  return FLOAT(std::log2(std::max(DOUBLE(fDistance), 1e-3) * dScale));
}

FLOAT CEntity::GetDepthSortOffset() {
  return 0.0f;
}

void RenderView(CWorld &woWorld, CEntity &enViewer, CAnyProjection3D &prProjection, CDrawPort &dpDrawPort) {
  woWorld.RunWorldAnimationHooks();
  CDrawCall dc;
  dc.dc_eKind = DCK_VIEW;
  dc.dc_pwoWorld = &woWorld;
  dc.dc_penViewer = &enViewer;
  dc.dc_fI1 = FLOAT(dpDrawPort.GetWidth());
  dc.dc_fJ1 = FLOAT(dpDrawPort.GetHeight());
  if (!prProjection.IsEmpty()) {
    dc.dc_plViewer = prProjection->ViewerPlacementR();
    if (const CPerspectiveProjection3D *ppr = prProjection.GetPerspective()) dc.dc_fFOV = ppr->ppr_FOVWidth;
  }
  dpDrawPort.Record(dc);
  dpDrawPort.Fill(0, 0, dpDrawPort.GetWidth(), dpDrawPort.GetHeight(), _colViewSkyTop, _colViewSkyTop,
                  _colViewSkyBottom, _colViewSkyBottom);
  if (prProjection.IsEmpty()) return;

  // Entities are placed absolutely; the caller's projection keeps its object placement.
  CAnyProjection3D aprWorld = prProjection;
  aprWorld->ObjectPlacementL() = CPlacement3D();
  aprWorld->Prepare();
  const CProjection3D &pr = *aprWorld;
  RenderBrushes(woWorld, pr, dpDrawPort);
  for (CEntity *pen : woWorld.wo_apenEntities) {
    if (!gfx_bRenderModels) break;
    if (pen == &enViewer || (pen->GetFlags() & (ENF_DELETED | ENF_INVISIBLE))) continue;
    const RenderType rt = pen->GetRenderType();
    if (rt != RT_MODEL && rt != RT_MODELINSTANCE) continue;
    CPlacement3D plLerped;
    pen->GetLerpedPlacement(plLerped);
    FLOAT fMipFactor =
        ModelMipFactor((plLerped.pl_PositionVector - pr.ViewerPlacementR().pl_PositionVector).Length());
    pen->AdjustMipFactor(fMipFactor);
    if (fMipFactor >= MipFactorNotDrawn) continue;
    // The entity shades its model (a fading effect lowers its alpha); the marker takes the model's alpha.
    FLOAT3D vLightDirection = _vBrushLightDirection;
    COLOR colLight = 0, colAmbient = 0;
    pen->AdjustShadingParameters(vLightDirection, colLight, colAmbient);
    // The model the entity has drawn for it (a player's dressed body) rather than its own.
    const CModelObject *pmo = pen->GetModelForRendering();
    const COLOR colMarker =
        pmo != nullptr ? SetAlpha(_colModelMarker, AlphaOf(pmo->GetModelColor())) : _colModelMarker;
    if (AlphaOf(colMarker) == 0) continue;
    CDrawCall dcModel;
    dcModel.dc_eKind = DCK_MODEL;
    dcModel.dc_strText = pen->GetName();
    dcModel.dc_plViewer = plLerped;
    DrawMarker(dpDrawPort, pr, plLerped.pl_PositionVector, ModelMarkerSize, colMarker, dcModel);
    if (pmo != nullptr) DrawAttachments(dpDrawPort, pr, *pmo, plLerped, AlphaOf(colMarker));
  }
  RenderEntityParticles(woWorld, enViewer, prProjection, dpDrawPort);
  DrawLensFlares(woWorld, enViewer, pr, dpDrawPort);
  // A pass may remove itself while running.
  const std::map<INDEX, RenderViewPass> mapPasses = Passes();
  for (const auto &[iHandle, pass] : mapPasses)
    pass(woWorld, enViewer, prProjection, dpDrawPort);
}

void BeginModelRenderingView(CAnyProjection3D &prProjection, CDrawPort *pdp) {
  _aprModelView = prProjection;
  _pdpModelView = pdp;
  if (!_aprModelView.IsEmpty()) {
    _aprModelView->ObjectPlacementL() = CPlacement3D();
    _aprModelView->Prepare();
  }
}

void EndModelRenderingView(BOOL) {
  _aprModelView = CAnyProjection3D();
  _pdpModelView = nullptr;
}

void RenderModelInView(const CTFileName &fnmModel, const CRenderModel &rm) {
  if (_pdpModelView == nullptr || _aprModelView.IsEmpty() || !gfx_bRenderModels) return;
  CDrawCall dc;
  dc.dc_eKind = DCK_MODEL;
  dc.dc_strText = fnmModel;
  dc.dc_plViewer = rm.rm_plObject;
  dc.dc_iFlags = INDEX(rm.rm_ulFlags);
  const COLOR col = SetAlpha(MulColors(_colModelMarker, rm.rm_colLight | CT_OPAQUE), AlphaOf(rm.rm_colBlend));
  if (AlphaOf(col) == 0) return;
  const FLOAT fSize = (rm.rm_ulFlags & RMF_WEAPON) ? WeaponMarkerSize : ModelMarkerSize;
  DrawMarker(*_pdpModelView, *_aprModelView, rm.rm_plObject.pl_PositionVector, fSize, col, dc);
}

void CModelObject::SetupModelRendering(CRenderModel &rm) const {
  rm.rm_colBlend =
      SetAlpha(rm.rm_colBlend, UBYTE(ULONG(AlphaOf(rm.rm_colBlend)) * AlphaOf(mo_colBlendColor) / 255));
}

void CModelObject::RenderModel(const CRenderModel &rm) const {
  if (_pdpModelView == nullptr || _aprModelView.IsEmpty() || GetData() == nullptr || !gfx_bRenderModels)
    return;
  const bool bWeapon = (rm.rm_ulFlags & RMF_WEAPON) != 0;
  if (bWeapon) {
    DrawViewModelBox(*this, rm);
  } else {
    RenderModelInView(GetName(), rm);
  }
  DrawAttachments(*_pdpModelView, *_aprModelView, *this, rm.rm_plObject, AlphaOf(rm.rm_colBlend),
                  bWeapon ? WeaponAttachmentMarkerSize : AttachmentMarkerSize);
}

void CPlayerEntity::RenderGameView(CDrawPort *pdp, void *) {
  if (pdp != nullptr) RenderPlayerEyesView(*this, *pdp);
}

void RenderPlayerEyesView(CPlayerEntity &enPlayer, CDrawPort &dpDrawPort) {
  CWorld *pwo = enPlayer.GetWorld();
  if (pwo == nullptr) return;
  CPerspectiveProjection3D pr;
  pr.FOVL() = 90.0f;
  pr.ScreenBBoxL() =
      FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D((FLOAT)dpDrawPort.GetWidth(), (FLOAT)dpDrawPort.GetHeight()));
  pr.AspectRatioL() = 1.0f;
  CPlacement3D plBody;
  enPlayer.GetLerpedPlacement(plBody);
  CPlacement3D plEyes = enPlayer.en_plViewpoint;
  plEyes.RelativeToAbsolute(plBody);
  pr.ViewerPlacementL() = plEyes;
  CAnyProjection3D apr;
  apr = pr;
  RenderView(*pwo, enPlayer, apr, dpDrawPort);
}

BOOL Stereo_IsEnabled() {
  return _bStereoEnabled;
}

void Stereo_SetBuffer(INDEX iEye) {
  _iStereoBuffer = iEye;
}

void Stereo_AdjustProjection(CAnyProjection3D &prProjection, INDEX iEye, FLOAT fFactor) {
  if (!_bStereoEnabled || prProjection.IsEmpty() || (iEye != 0 && iEye != 1)) return;
  const FLOAT fShift = (iEye == 0 ? -0.5f : 0.5f) * _fStereoEyeDistance * fFactor;
  prProjection->ViewerPlacementL().Translate_OwnSystem(FLOAT3D(fShift, 0, 0));
}
