/*
 * Keeps a camera behind a player's eyes, pulled in where walls are in the way. EViewInit hands
 * over the owner, the view mode and whether the view is frozen; Main sets the entity up and sends
 * itself EStart, which places it for the first time. After that each movement step saves the old
 * placement in DoMoving and computes the new one in PostMoving through SetCameraPosition, and
 * GetLerpedPlacement blends the two for the frame. EEnd destroys the view.
 */
#include "player/PlayerView.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "particles/Particles.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Graphics/Particles.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

VX_PROPERTIES(CPlayerView){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19301, m_penOwnerPlayer, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19302, m_iViewMode, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19303, m_fCameraDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19304, m_vBackAxis, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19305, m_vStartTarget, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19306, m_bFrozen, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x193FF, m_penPredictionPair, "", 0, 0),
};
VX_COMPONENTS(CPlayerView){
    VX_COMPONENT(ECT_MODEL, MODEL_AXIS, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_VECTOR, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CPlayerView);
VX_CLASS_RECORD_PLAIN(CPlayerView, VX_PROPERTY_COUNT(CPlayerView), VX_COMPONENT_COUNT(CPlayerView),
                      CMovableEntity_DLLClass, "Player View", "", 403);

VX_DEFINE_EVENT(EViewInit, EVENTCODE_EViewInit)

// The editor shows these values by number.
VX_ENUM_VALUES(ViewType){
    {VT_PLAYERDEATH, ""},
    {VT_PLAYERREBIRTH, ""},
    {VT_CAMERATARGET, ""},
    {VT_3RDPERSONVIEW, ""},
};
VX_DEFINE_ENUM(ViewType);

CPlayerView::CPlayerView() = default;
CPlayerView::~CPlayerView() = default;

void CPlayerView::SetDefaultProperties() {
  m_penOwnerPlayer = nullptr;
  m_iViewMode = 0;
  m_fCameraDistance = 1.0f;
  m_vBackAxis = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vStartTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_bFrozen = FALSE;
  m_penPredictionPair = nullptr;
  CMovableEntity::SetDefaultProperties();
}

namespace {

// Where the views stand behind the eyes before walls pull them in.
constexpr FLOAT ThirdPersonDistance = 4.2f;
// The death view starts closer than the third-person one and keeps the direction of the owner's
// viewpoint.
constexpr FLOAT DeathViewDistance = 3.5f;
constexpr FLOAT ThirdPersonPitchDown = 12.0f;
constexpr FLOAT ThirdPersonRaise = 1.0f;
// How far the side probes stand off the view line, and how far the view keeps off what a probe hits.
constexpr FLOAT ProbeOffset = 1.0f;
// Taken off the hit distance, so the camera does not touch the surface: a hit at 3.0 leaves 2.5.
constexpr FLOAT WallClearance = 0.5f;
// A wall faced head-on pulls the view in further, up to this much.
constexpr FLOAT SlantPull = 0.25f;

// Gives the world's origin when the owner is missing, is no CPlayer or has no weapons; the casts
// take a null pointer and yield null.
FLOAT3D WeaponsAimPoint(CEntity *penOwner) {
  const CPlayer *penPlayer = dynamic_cast<const CPlayer *>(penOwner);
  const CPlayerWeapons *penWeapons = penPlayer != nullptr ? penPlayer->GetPlayerWeapons() : nullptr;
  return penWeapons != nullptr ? penWeapons->m_vRayHit : FLOAT3D(0.0f, 0.0f, 0.0f);
}

} // namespace

void CPlayerView::SetCameraPosition() {
  CPlayerEntity *penOwner = dynamic_cast<CPlayerEntity *>(m_penOwnerPlayer.get());
  // Without a player entity as owner there is nothing to place the view by, and it stays where it
  // is.
  if (penOwner == nullptr) return;

  CPlacement3D pl = penOwner->en_plViewpoint;
  FLOAT fDistance = 1.0f;
  BOOL bLookAt = FALSE;
  if (m_iViewMode == VT_3RDPERSONVIEW) {
    pl.pl_OrientationAngle(2) -= ThirdPersonPitchDown;
    pl.pl_PositionVector(2) += ThirdPersonRaise;
    fDistance = ThirdPersonDistance;
    bLookAt = TRUE;
  } else if (m_iViewMode == VT_PLAYERDEATH) {
    fDistance = DeathViewDistance;
  }
  // The viewpoint's own roll is dropped while the angles are still relative to the owner, so a
  // tilted head does not tilt the camera.
  pl.pl_OrientationAngle(3) = 0.0f;
  pl.RelativeToAbsolute(penOwner->GetPlacement());

  const EntityInfo *pei = static_cast<const EntityInfo *>(penOwner->GetEntityInfo());
  FLOAT3D vBase;
  GetEntityInfoPosition(penOwner, pei != nullptr ? pei->vEyeSpot : nullptr, vBase);

  // The camera looks along the negative third axis, so the third column points backwards and going
  // along it moves the view away from what it sees.
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  const FLOAT3D vRight = m.GetColumn(1);
  const FLOAT3D vUp = m.GetColumn(2);
  const FLOAT3D vBack = m.GetColumn(3);

  const FLOAT3D vBehind = vBase + vBack * fDistance;
  // Four probes around the view line and one on it. A single ray could pass an edge or a corner
  // that would still cut into the picture.
  const FLOAT3D avProbes[] = {vBehind + vUp * ProbeOffset, vBehind - vUp * ProbeOffset,
                              vBehind + vRight * ProbeOffset, vBehind - vRight * ProbeOffset, vBehind};
  FLOAT fSlant = 0.0f;
  for (const FLOAT3D &vProbe : avProbes) {
    // The rays start at the eyes, so the first thing hit is what would stand between the player
    // and the camera. Portals do not stop them, and models count by their collision boxes.
    CCastRay crRay(penOwner, vBase, vProbe);
    crRay.cr_bHitPortals = FALSE;
    crRay.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
    GetWorld()->CastRay(crRay);
    if (!crRay.HasHit()) continue;
    // The shortest distance of the five probes wins.
    fDistance = std::min(fDistance, crRay.cr_fHitDistance - WallClearance);
    if (crRay.cr_pbpoBrushPolygon != nullptr) {
      // The product of wall normal and ray is 1 for a wall faced head-on and near 0 for one
      // grazed. Head-on adds the full 0.25, at 45 degrees about 0.18; models have no polygon and
      // add nothing.
      const FLOAT3D vRay = (vProbe - vBase).SafeNormalize();
      fSlant = std::max(fSlant, std::fabs(crRay.cr_plHitPlane.Normal() % vRay) * SlantPull);
    }
  }
  // In third person, a wall hit head-on at 3.0 gives 2.5 less 0.25, so 2.25. With a wall closer
  // than the clearance the result would be negative and put the camera in front of the eyes; 0
  // keeps it at them.
  fDistance = std::max(fDistance - fSlant, 0.0f);
  m_fCameraDistance = fDistance;
  pl.pl_PositionVector = vBase + vBack * fDistance;

  if (bLookAt) {
    // Points from the aim point to the camera, since the third axis is the backward one. It
    // depends on the final position, so it has to come after the pull-in.
    FLOAT3D vLookBack = pl.pl_PositionVector - WeaponsAimPoint(penOwner);
    if (vLookBack.Length() > 0.01f) {
      vLookBack.Normalize();
    } else {
      // Camera and aim point coincide, and a vector this short has no usable direction; the view
      // looks straight down instead.
      vLookBack = FLOAT3D(0.0f, 1.0f, 0.0f);
    }
    FLOAT3D vLookUp = vUp;
    // Within about 26 degrees of the line of sight the up axis is too close to parallel for the
    // cross product to give a steady right axis, so the old forward direction takes its place.
    if (std::fabs(vLookUp % vLookBack) > 0.9f) vLookUp = -vBack;
    // Right is up cross back, and up is then rebuilt as back cross right, so the three axes are
    // perpendicular again even though the first up was only a rough guess.
    const FLOAT3D vLookRight = (vLookUp * vLookBack).Normalize();
    vLookUp = (vLookBack * vLookRight).Normalize();
    m_vBackAxis = vLookBack;
    for (INDEX i = 1; i <= 3; i++) {
      m(i, 1) = vLookRight(i);
      m(i, 2) = vLookUp(i);
      m(i, 3) = vLookBack(i);
    }
    // The placement holds angles, so they are taken back from the matrix; both go to
    // SetPlacement_internal and have to describe the same rotation.
    DecomposeRotationMatrixNoSnap(pl.pl_OrientationAngle, m);
  }

  // A frozen view stays where it is and looks straight down at the body.
  if (m_bFrozen) {
    pl.pl_PositionVector = GetPlacement().pl_PositionVector;
    pl.pl_OrientationAngle = ANGLE3D(0.0f, -90.0f, 0.0f);
    m_fCameraDistance = (pl.pl_PositionVector - penOwner->GetPlacement().pl_PositionVector).Length();
    // The matrix still holds the computed view and must be rebuilt to match the angles just set.
    MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  }
  SetPlacement_internal(pl, m, TRUE);
}

// Predictors and ordinary entities take different blend factors from the timer. The result is only
// right while DoMoving has stored the previous placement before PostMoving set the new one.
void CPlayerView::GetLerpedPlacement(CPlacement3D &plLerped) const {
  const FLOAT fLerp = IsPredictor() ? _pTimer->GetLerpFactor() : _pTimer->GetLerpFactor2();
  plLerped = LerpPlacementsPrecise(en_plLastPlacement, en_plPlacement, fLerp);
}

// The environment particles (growth, rain, snow) around the view when it is what the world is seen from.
void CPlayerView::RenderParticles() {
  if (Particle_GetViewer() == this) Particles_ViewerLocal(this);
}

CEntity *CPlayerView::GetPredictionPair() {
  return m_penPredictionPair.get();
}

void CPlayerView::SetPredictionPair(CEntity *penPair) {
  m_penPredictionPair = penPair;
}

// The view is placed from its owner, so predicting the view needs the owner predicted too.
void CPlayerView::AddDependentsToPrediction() {
  if (m_penOwnerPlayer != nullptr) m_penOwnerPlayer->AddToPrediction();
}

void CPlayerView::PreMoving() {}

// No physics: the view is placed, not moved.
void CPlayerView::DoMoving() {
  en_plLastPlacement = en_plPlacement;
}

void CPlayerView::PostMoving() {
  SetCameraPosition();
}

// The mode and the owner must be stored before the rest, since AddToMovers depends on the mode and
// the placement on EStart needs both. An event other than EViewInit leaves them as they are.
BOOL CPlayerView::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EViewInit) {
    const EViewInit &eInit = static_cast<const EViewInit &>(ee);
    m_penOwnerPlayer = eInit.penOwner;
    m_iViewMode = eInit.vtViewType;
    m_bFrozen = eInit.bFrozen;
  }
  InitAsEditorModel();
  SetFlags(GetFlags() | ENF_CROSSESLEVELS);
  SetPhysicsFlags(EPF_MOVABLE);
  SetCollisionFlags(0);
  SetModel(MODEL_AXIS);
  SetModelMainTexture(TEXTURE_VECTOR);
  // The third-person view is moved by its owner alone; the death view is a mover of its own as well.
  if (m_iViewMode == VT_PLAYERDEATH) AddToMovers();
  SendEvent(EStart());
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerView::H0x01930001_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStart:
    SetCameraPosition();
    // The first placement has no predecessor; without this copy the first frames would blend from
    // wherever the entity was created.
    en_plLastPlacement = en_plPlacement;
    m_vStartTarget = WeaponsAimPoint(m_penOwnerPlayer.get());
    return TRUE;
  case EVENTCODE_EEnd:
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  default:
    // Every other event is taken without effect.
    return TRUE;
  }
}

BOOL CPlayerView::H0x01930002_Main_02(const CEntityEvent &) {
  Destroy();
  Return(StateMain_02, EVoid());
  return TRUE;
}
