#pragma once
// Rendering a world's view into a draw port, the model-rendering view, and stereo rendering.
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Projection.h>

#include <functional>

class CWorld;
class CEntity;
class CPlayerEntity;

// Records the view (world, viewer, projection) in the port's raster and draws it into the image: a sky
// gradient, then the world's brushes (RenderBrushes), then every visible model entity other than the viewer
// as a marker square at its lerped position in the alpha of the model it renders (GetModelForRendering), with
// a smaller square for each of that model's attachments where it hangs (editor models and invisible or hidden
// entities are not drawn, nor a model whose entity's AdjustMipFactor gives MipFactorNotDrawn or more), then
// the particles and every registered render pass in order. Editor models are asked AdjustMipFactor and
// AdjustShadingParameters all the same, before any model is drawn.
ENGINE_API void RenderView(CWorld &woWorld, CEntity &enViewer, CAnyProjection3D &prProjection,
                           CDrawPort &dpDrawPort);

// The mip factor a model is drawn at, from its distance to the viewer in metres: log2(distance x 1024 x
// 0.003125), 5 at 10 m and 7 at 40 m. The entity's AdjustMipFactor may change it before the model is drawn.
ENGINE_API FLOAT ModelMipFactor(FLOAT fDistance);
// A mip factor from which a model is left out of the frame.
constexpr FLOAT MipFactorNotDrawn = 1e30f;

// A render pass runs inside RenderView after the built-in drawing; areas hook their drawing in here
// (models, particles) without the view knowing them. Returns a handle for RemoveRenderViewPass.
using RenderViewPass = std::function<void(CWorld &, CEntity &, CAnyProjection3D &, CDrawPort &)>;
ENGINE_API INDEX AddRenderViewPass(RenderViewPass pass);
ENGINE_API void RemoveRenderViewPass(INDEX iHandle);

// Sky colours of the view's background, top and bottom.
ENGINE_API extern COLOR _colViewSkyTop;
ENGINE_API extern COLOR _colViewSkyBottom;
// Colours of the marker drawn for a model entity and of those drawn for its model's attachments.
ENGINE_API extern COLOR _colModelMarker;
ENGINE_API extern COLOR _colAttachmentMarker;

// --- brushes in the world view (Graphics/BrushRendering.cpp) ---
// Draws every brush polygon facing the viewer (fixed brushes, and those of visible brush entities where their
// owners stand now) as a flat polygon, clipped at the near and far planes and painted far to near by the
// farthest view depth of what is left after clipping; then the faces of water sectors (content types with
// CTF_SWIMMABLE) in translucent _colBrushWater, sorted with the rest. From inside a water sector its faces
// are seen from within. The projection's object placement is ignored: geometry is absolute.
ENGINE_API void RenderBrushes(CWorld &woWorld, const CProjection3D &prProjection, CDrawPort &dpDrawPort);
// The direction the brushes' light travels (any length) and the ambient part of their shading (0..1).
ENGINE_API extern FLOAT3D _vBrushLightDirection;
ENGINE_API extern FLOAT _fBrushAmbient;
// Colour of water faces; its alpha is how much of what lies behind shows through.
ENGINE_API extern COLOR _colBrushWater;
// The unlit colour of a surface type: grey for standard and unknown surfaces, tints for the surface indices
// the library's world base names (sand, water, red sand, grass, wood, snow).
ENGINE_API COLOR BrushSurfaceColor(INDEX iSurfaceType);
// The colour lit for a face with the normal: ambient plus the diffuse part of the light; alpha kept.
ENGINE_API COLOR ShadeBrushColor(COLOR col, const FLOAT3D &vNormal);

// --- the model-rendering view ---
// Light of the viewer, for models drawn in view space (the held weapon).
ENGINE_API extern FLOAT3D _vViewerLightDirection;
ENGINE_API extern COLOR _colViewerLight;
ENGINE_API extern COLOR _colViewerAmbient;

// Render types of the model-rendering prefs: textured, and shaded by the light per pixel (the first-person
// weapon's).
#define MRP_TEXTURED 0x080UL
#define MRP_SHADED 0x400UL

class ENGINE_API CModelRenderPrefs {
public:
  ULONG mrp_ulRenderType = 0;
  void SetRenderType(ULONG ulType) { mrp_ulRenderType = ulType; }
  ULONG GetRenderType() const { return mrp_ulRenderType; }
};
ENGINE_API extern CModelRenderPrefs _mrpModelRenderPrefs;

// Flags of a rendered model: a view model held in front of the eyes (drawn as a small marker).
#define RMF_WEAPON 0x100UL

// How one model is drawn: where, lit how, and its blend colour (alpha fades it).
class ENGINE_API CRenderModel {
public:
  CPlacement3D rm_plObject;
  FLOAT3D rm_vLightDirection = FLOAT3D(0, -1, 0);
  COLOR rm_colLight = 0x80808000;
  COLOR rm_colAmbient = 0x40404000;
  COLOR rm_colBlend = 0xFFFFFFFF;
  ULONG rm_ulFlags = 0;

  void SetObjectPlacement(const CPlacement3D &pl) { rm_plObject = pl; }
};

// Starts drawing models into the port through the projection; models drawn until the end are recorded
// and drawn as markers.
ENGINE_API void BeginModelRenderingView(CAnyProjection3D &prProjection, CDrawPort *pdp);
ENGINE_API void EndModelRenderingView(BOOL bRestoreOrtho = TRUE);
// Draws a model (by its file name) in the current model-rendering view; nothing outside one.
ENGINE_API void RenderModelInView(const CTFileName &fnmModel, const CRenderModel &rm);
// A model object's own drawing (CModelObject::RenderModel) is this: the model, then each attachment where it
// hangs, all the way down; attachments stretched to nothing are not drawn.

// The engine's default game view of a player (CPlayerEntity::RenderGameView): the world from the player's
// eyes, across the whole port at a 90-degree field of view.
ENGINE_API void RenderPlayerEyesView(CPlayerEntity &enPlayer, CDrawPort &dpDrawPort);

// --- stereo ---
// Stereo rendering is off unless this is set; with it, each eye's view moves half the eye distance sideways.
ENGINE_API extern BOOL _bStereoEnabled;
ENGINE_API extern FLOAT _fStereoEyeDistance;
// The buffer drawn into last: 0 left eye, 1 right eye, 2 both.
ENGINE_API extern INDEX _iStereoBuffer;
ENGINE_API BOOL Stereo_IsEnabled();
ENGINE_API void Stereo_SetBuffer(INDEX iEye);
// Moves the projection's viewer for the eye (0 left, 1 right) by fFactor times half the eye distance.
ENGINE_API void Stereo_AdjustProjection(CAnyProjection3D &prProjection, INDEX iEye, FLOAT fFactor);
