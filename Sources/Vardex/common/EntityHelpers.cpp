/*
 * Reads, moves, dresses and notifies entities on behalf of the entity classes, keeping no state
 * between calls. Body data comes out of an entity through EntityInfoOf and feeds the ray and push
 * helpers, both of which accept an entity that has none. Model setup runs from
 * AddAttachmentToModel into SetComponents, so an attachment is dressed by the same rules as the
 * model that carries it. Messages and noises leave as events, and what happens next is up to the
 * receivers. The blending and fading functions work on their arguments alone.
 */
#include "common/EntityHelpers.h"

#include "common/ClassNames.h"
#include "common/EntityInfo.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Quaternion.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <cmath>

namespace {

// The world's surface types these helpers tell apart.
enum SurfaceKind : INDEX {
  SURFACE_SAND = 9,
  SURFACE_WATER = 12,
  SURFACE_RED_SAND = 13,
  SURFACE_GRASS = 17,
  SURFACE_WOOD = 18,
  SURFACE_GRASS_SLIDING = 19,
  SURFACE_GRASS_NOIMPACT = 20,
  SURFACE_SNOW = 21,
};

// The cast is unchecked, so whatever GetEntityInfo hands out has to be an EntityInfo record. The
// result may be null and callers test it; pen itself must not be null.
const EntityInfo *EntityInfoOf(CEntity *pen) {
  return static_cast<const EntityInfo *>(pen->GetEntityInfo());
}

// Double precision keeps the rounding of the angle conversion small before two orientations are
// blended.
DOUBLEquat3D QuaternionOf(const ANGLE3D &a) {
  DOUBLEquat3D q;
  q.FromEuler(a);
  return q;
}

} // namespace

void GetEntityInfoPosition(CEntity *pen, const FLOAT *pfOffset, FLOAT3D &vPosition) {
  const CPlacement3D &pl = pen->GetPlacement();
  vPosition = pl.pl_PositionVector;
  if (pfOffset != nullptr) {
    FLOATmatrix3D mRotation;
    MakeRotationMatrixFast(mRotation, pl.pl_OrientationAngle);
    // The offset is turned by the entity's orientation before it is added, so an eye or aim spot
    // follows the body as it turns and tilts. Unrotated at (10, 0, 5), an offset of (0, 2, 0)
    // gives (10, 2, 5).
    vPosition += FLOAT3D(pfOffset[0], pfOffset[1], pfOffset[2]) * mRotation;
  }
}

void GetPositionCastRay(CEntity *pen, CEntity *penTarget, FLOAT3D &vSource, FLOAT3D &vTarget) {
  const EntityInfo *peiSource = EntityInfoOf(pen);
  const EntityInfo *peiTarget = EntityInfoOf(penTarget);
  // Each end falls back on its own: a body without a record passes a null offset, while the other
  // end still uses its spot.
  GetEntityInfoPosition(pen, peiSource != nullptr ? peiSource->vEyeSpot : nullptr, vSource);
  GetEntityInfoPosition(penTarget, peiTarget != nullptr ? peiTarget->vAimSpot : nullptr, vTarget);
}

// The three grass surfaces differ in number but share one spray. BulletHitForSurface groups the
// surfaces the same way, so a surface added here needs its case there too, or its spray and its
// hit mark will disagree.
EffectParticlesType EffectParticlesForSurface(INDEX iSurfaceType) {
  switch (iSurfaceType) {
  case SURFACE_SAND:
    return EPAT_SAND;
  case SURFACE_WATER:
    return EPAT_WATER;
  case SURFACE_RED_SAND:
    return EPAT_REDSAND;
  case SURFACE_GRASS:
  case SURFACE_GRASS_SLIDING:
  case SURFACE_GRASS_NOIMPACT:
    return EPAT_GRASS;
  case SURFACE_WOOD:
    return EPAT_WOOD;
  case SURFACE_SNOW:
    return EPAT_SNOW;
  default:
    return EPAT_STONE;
  }
}

BulletHitType BulletHitForSurface(INDEX iSurfaceType) {
  switch (iSurfaceType) {
  case SURFACE_SAND:
    return BHT_SAND;
  case SURFACE_WATER:
    return BHT_WATER;
  case SURFACE_RED_SAND:
    return BHT_REDSAND;
  case SURFACE_GRASS:
  case SURFACE_GRASS_SLIDING:
  case SURFACE_GRASS_NOIMPACT:
    return BHT_GRASS;
  case SURFACE_WOOD:
    return BHT_WOOD;
  case SURFACE_SNOW:
    return BHT_SNOW;
  default:
    return BHT_STONE;
  }
}

void KickEntity(CEntity *penTarget, FLOAT3D vSpeed) {
  if (penTarget == nullptr || !penTarget->IsAllowedForPrediction()) return;
  if (!(penTarget->GetPhysicsFlags() & EPF_MOVABLE)) return;
  const EntityInfo *pei = EntityInfoOf(penTarget);
  if (pei == nullptr) return;
  // The standard bodies weigh nothing: a push on them would give an unbounded speed, so it does nothing.
  if (!(pei->fBodyMass > 0.0f)) return;
  // The cast is still needed after the flag test, because the speed field belongs to
  // CMovableEntity and the flag alone does not prove the class.
  CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(penTarget);
  if (penMovable == nullptr) return;
  // The push replaces the current speed and does not add to it. A push of 10 gives 10 at mass 100,
  // 5 at mass 200 and 20 at mass 50.
  penMovable->en_vCurrentTranslationAbsolute = vSpeed * (100.0f / pei->fBodyMass);
  // An entity at rest may have left the engine's list of movers; it has to be on it for the new
  // speed to take effect.
  penMovable->AddToMovers();
}

// The three optional textures are assigned even when their id is 0, so a model object that is used
// again does not keep a reflection, specular or bump texture from its earlier look. The model and
// main texture ids are looked up without such a test.
void SetComponents(CEntity *pen, CModelObject &mo, SLONG idModelComponent, SLONG idTextureComponent,
                   SLONG idReflectionTextureComponent, SLONG idSpecularTextureComponent,
                   SLONG idBumpTextureComponent) {
  mo.SetData(pen->GetModelDataForComponent(idModelComponent));
  mo.mo_toTexture.SetData(pen->GetTextureDataForComponent(idTextureComponent));
  mo.mo_toReflection.SetData(idReflectionTextureComponent != 0
                                 ? pen->GetTextureDataForComponent(idReflectionTextureComponent)
                                 : nullptr);
  mo.mo_toSpecular.SetData(idSpecularTextureComponent != 0
                               ? pen->GetTextureDataForComponent(idSpecularTextureComponent)
                               : nullptr);
  mo.mo_toBump.SetData(idBumpTextureComponent != 0 ? pen->GetTextureDataForComponent(idBumpTextureComponent)
                                                   : nullptr);
}

void AddAttachmentToModel(CEntity *pen, CModelObject &mo, INDEX iAttachment, SLONG idModelComponent,
                          SLONG idTextureComponent, SLONG idReflectionTextureComponent,
                          SLONG idSpecularTextureComponent, SLONG idBumpTextureComponent) {
  // A position the model does not have takes nothing, quietly.
  CAttachmentModelObject *pamo = mo.AddAttachmentModel(iAttachment);
  if (pamo == nullptr) return;
  // The attachment holds a model object of its own, which is filled from the components of pen.
  SetComponents(pen, pamo->amo_moModelObject, idModelComponent, idTextureComponent,
                idReflectionTextureComponent, idSpecularTextureComponent, idBumpTextureComponent);
}

void RemoveAttachmentFromModel(CModelObject &mo, INDEX iAttachment) {
  mo.RemoveAttachmentModel(iAttachment);
}

BOOL SetTextureFromFile(CModelObject &mo, const CTFileName &fnmTexture) {
  try {
    mo.mo_toTexture.SetData_t(fnmTexture);
    return TRUE;
  } catch (const CTString &strError) {
    // The error goes through a format of its own, so a percent sign in a file name is printed and
    // not read as a conversion. The exception ends here, and callers see only the result.
    CPrintF("%s\n", strError.c_str());
    return FALSE;
  }
}

void PrintCenterMessage(CEntity *penThis, CEntity *penCaused, const CTString &strMessage, TIME tmLength,
                        MessageSound mssSound) {
  CEntity *penReceiver = FixupCausedToPlayer(penThis, penCaused, TRUE);
  // Without a player there is nobody to show it to.
  if (penReceiver == nullptr) return;
  ECenterMessage eMessage;
  eMessage.strMessage = strMessage;
  eMessage.tmLength = tmLength;
  eMessage.msSound = mssSound;
  penReceiver->SendEvent(eMessage);
}

void SpawnRangeSound(CEntity *penPlayer, CEntity *penThis, SoundType stType, FLOAT fRange) {
  if (!CEntity::IsDerivedFromClass(penPlayer, CLASSNAME_PLAYER)) return;
  ESound eSound;
  eSound.stSound = stType;
  // The noise is credited to the player even though it sounds at penThis, which may be another
  // entity.
  eSound.penOwner = penPlayer;
  const FLOAT3D vCenter = penThis->GetPlacement().pl_PositionVector;
  const FLOAT3D vExtent(fRange, fRange, fRange);
  // The range is a box and not a sphere: with fRange 10 a corner lies about 17.3 away from the
  // centre and is still inside.
  penThis->SendEventInRange(eSound, FLOATaabbox3D(vCenter - vExtent, vCenter + vExtent));
}

CPlacement3D LerpPlacementsPrecise(const CPlacement3D &pl0, const CPlacement3D &pl1, FLOAT fRatio) {
  CPlacement3D pl;
  const FLOAT3D &v0 = pl0.pl_PositionVector;
  const FLOAT3D &v1 = pl1.pl_PositionVector;
  // The ends are returned exactly, not through the rounding of the blend.
  if (fRatio == 0.0f) {
    pl.pl_PositionVector = v0;
  } else if (fRatio == 1.0f) {
    pl.pl_PositionVector = v1;
  } else {
    pl.pl_PositionVector = v0 + (v1 - v0) * fRatio;
  }
  // Blending quaternions avoids the jump that blending angles would make at the wrap: from heading
  // 350 to 10, halfway is 0 and not 180. The orientation takes this path at ratios 0 and 1 too, so
  // its angles there can differ from the input by rounding.
  const DOUBLEquat3D q =
      Slerp<DOUBLE>(fRatio, QuaternionOf(pl0.pl_OrientationAngle), QuaternionOf(pl1.pl_OrientationAngle));
  FLOATmatrix3D m;
  q.ToMatrix(m);
  DecomposeRotationMatrixNoSnap(pl.pl_OrientationAngle, m);
  return pl;
}

// In floating point v0 + (v1 - v0) can miss v1 slightly, hence the separate ends. The ratio is not
// clamped: from 2 to 10, 0.25 gives 4 and 1.5 gives 14.
FLOAT3D LerpVector(const FLOAT3D &v0, const FLOAT3D &v1, FLOAT fRatio) {
  if (fRatio == 0.0f) return v0;
  if (fRatio == 1.0f) return v1;
  return v0 + (v1 - v0) * fRatio;
}

FLOAT TimeFadeRatio(TIME tm, TIME tmStart, TIME tmEnd, FLOAT fFadeIn, FLOAT fFadeOut) {
  // This also covers an empty or reversed span, so the division below never sees a zero length.
  if (tm <= tmStart || tm >= tmEnd) return 0.0f;
  const FLOAT f = (tm - tmStart) / (tmEnd - tmStart);
  FLOAT fRatio;
  // A fade of length 0 skips its branch, which keeps its division from running. Over 10 to 20 with
  // fades 0.2 and 0.25, time 11 gives 0.1 / 0.2 = 0.5 and time 19 gives 0.1 / 0.25 = 0.4. Where
  // the fades overlap, the rise wins because it is tested first.
  if (f < fFadeIn) {
    fRatio = f / fFadeIn;
  } else if (f > 1.0f - fFadeOut) {
    fRatio = (1.0f - f) / fFadeOut;
  } else {
    return 1.0f;
  }
  return Clamp(fRatio, 0.0f, 1.0f);
}

// Measured between the entities' origins, without regard to their size or their eye and aim spots.
FLOAT DistanceTo(CEntity *penFrom, CEntity *penTo) {
  return (penFrom->GetPlacement().pl_PositionVector - penTo->GetPlacement().pl_PositionVector).Length();
}

void InitAsEditorMarker(CEntity *pen, SLONG idModelComponent, SLONG idTextureComponent) {
  pen->InitAsEditorModel();
  // The flags are cleared after the initialisation, so they hold whatever it has set.
  pen->SetPhysicsFlags(0);
  pen->SetCollisionFlags(0);
  pen->SetModel(idModelComponent);
  pen->SetModelMainTexture(idTextureComponent);
}

// For other events bActive stays untouched, so a caller can pass on to its own handling when this
// gives FALSE.
BOOL SwitchActivity(const CEntityEvent &ee, BOOL &bActive) {
  if (ee.ee_slEvent != EVENTCODE_EActivate && ee.ee_slEvent != EVENTCODE_EDeactivate) return FALSE;
  bActive = ee.ee_slEvent == EVENTCODE_EActivate;
  return TRUE;
}

CTString PrintStack(CEntity *pen) {
  return pen != nullptr ? pen->PrintStackDebug() : CTString();
}

const char *PrintConsole() {
  return nullptr;
}

CTString TargetDescription(const CEntity *penTarget) {
  return penTarget != nullptr ? "->" + penTarget->GetName() : CTString("-><none>");
}

// Classes of which a world holds one, that a second of would confuse the level.
static constexpr const char *_astrSingletonClasses[] = {
    CLASSNAME_WORLD_BASE,
    CLASSNAME_BACKGROUND_VIEWER,
    CLASSNAME_WORLD_SETTINGS_CONTROLLER,
    CLASSNAME_MUSIC_HOLDER,
};

// Derived classes count as their base, and the text then names the listed base class. Callers test
// for an empty result to learn that copying is allowed.
CTString CopyRefusal(CEntity *pen) {
  const bool bPlayer = CEntity::IsDerivedFromClass(pen, CLASSNAME_PLAYER);
  if (bPlayer) return "a player";
  for (const char *strClass : _astrSingletonClasses) {
    const bool bSingleton = CEntity::IsDerivedFromClass(pen, strClass);
    if (bSingleton) return FormatString("a %s, of which a world holds one", strClass);
  }
  return CTString();
}

// The result is a plain pointer that holds no reference, so it should not be kept in place of the
// CEntityPointer.
CEntity *ExistingEntity(const CEntityPointer &pen) {
  return pen != nullptr && !pen->IsDestroyed() ? pen.get() : nullptr;
}
