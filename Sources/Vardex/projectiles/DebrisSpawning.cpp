/*
 * Debris pieces are made here in three steps: create the entity, Initialize it with an
 * ESpawnDebris event, then launch and spin it. Debris_Spawn and Debris_Spawn_Independent look up
 * the model and textures by component id and take the rest of the look from one shared parameter
 * block, so Debris_Begin has to run before them. Debris_Spawn_Template reads a template's model
 * object instead and leaves the shared block alone. All three hand the piece back as an entity
 * pointer.
 */
#include "projectiles/DebrisSpawning.h"

#include "presentation/ModelHolder2.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

namespace {

// The burst's shared parameters; one thread, and every thrower sets them right before its spawns.
struct DebrisSpawnParams {
  EntityInfoBodyType dsp_eibtBodyType = (EntityInfoBodyType)0;
  DebrisParticlesType dsp_dptParticles = DebrisNoTrail;
  BasicEffectType dsp_betStain = BET_NONE;
  // Read by Debris_Spawn alone, as a factor on both the piece's size and its random spread.
  FLOAT dsp_fEntitySize = 0.0f;
  // A zero length here also switches off the random spread in Debris_Spawn.
  FLOAT3D dsp_vSpeed;
  FLOAT3D dsp_vSpawnerSpeed;
  FLOAT dsp_fSpreadFactor = 0.0f;
  FLOAT dsp_fUpSpeed = 0.0f;
  COLOR dsp_colDebris = 0;
};
DebrisSpawnParams _dspParams;

const char *const _strDebrisClass = "EFNMClasses\\Debris.ecl";

// CreateEntity_t throws when the class cannot be loaded. Nothing here catches that, so it reaches
// the caller of the spawn function.
CEntity *CreateDebris(CWorld *pwo, const CPlacement3D &pl) {
  return pwo->CreateEntity_t(pl, CTFileName(_strDebrisClass, MARKER_LENGTH));
}

// Id 0 names no texture: the piece goes without that layer.
CTextureData *TextureOrNone(CEntity *penComponents, SLONG idTextureComponent) {
  return idTextureComponent == 0 ? nullptr : penComponents->GetTextureDataForComponent(idTextureComponent);
}

// The fields Debris_Spawn and Debris_Spawn_Independent fill alike.
void FillFromComponents(ESpawnDebris &eSpawn, CEntity *penComponents, SLONG idModelComponent,
                        SLONG idTextureComponent, SLONG idReflectionTextureComponent,
                        SLONG idSpecularTextureComponent, SLONG idBumpTextureComponent, INDEX iModelAnim) {
  eSpawn.eibtBodyType = _dspParams.dsp_eibtBodyType;
  eSpawn.dptParticles = _dspParams.dsp_dptParticles;
  eSpawn.betStain = _dspParams.dsp_betStain;
  eSpawn.colDebris = _dspParams.dsp_colDebris;
  // The model id has no "none" value: unlike the texture ids, it is looked up even when it is 0.
  eSpawn.pmdModel = penComponents->GetModelDataForComponent(idModelComponent);
  eSpawn.ptdTexture = TextureOrNone(penComponents, idTextureComponent);
  eSpawn.ptdReflection = TextureOrNone(penComponents, idReflectionTextureComponent);
  eSpawn.ptdSpecular = TextureOrNone(penComponents, idSpecularTextureComponent);
  eSpawn.ptdBump = TextureOrNone(penComponents, idBumpTextureComponent);
  eSpawn.iModelAnim = iModelAnim;
  // The caller still has to set fSize. fDustStretch and penTemplate keep the event's defaults, 0
  // and null, so these pieces raise no dust fall and have no template.
  eSpawn.vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
  eSpawn.bCustomShading = FALSE;
  eSpawn.bImmaterialSoon = FALSE;
}

// Launches and spins a started piece; a class that is not movable is left where it is.
void LaunchDebris(CEntity *penDebris, const FLOAT3D &vSpeedRelative, CEntity *penLauncher,
                  const ANGLE3D &aRotation) {
  // The launcher is cast the same way below, so a null or immovable launcher reaches
  // LaunchAsFreeProjectile as null.
  CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(penDebris);
  if (penMovable == nullptr) return;
  penMovable->LaunchAsFreeProjectile(vSpeedRelative, dynamic_cast<CMovableEntity *>(penLauncher));
  penMovable->SetDesiredRotation(aRotation);
}

} // namespace

void Debris_Begin(EntityInfoBodyType eibtBodyType, DebrisParticlesType dptParticles, BasicEffectType betStain,
                  FLOAT fEntitySize, const FLOAT3D &vSpeed, const FLOAT3D &vSpawnerSpeed, FLOAT fSpreadFactor,
                  FLOAT fUpSpeed, COLOR colDebris) {
  // All nine fields are overwritten, so nothing of an earlier burst carries over.
  _dspParams.dsp_eibtBodyType = eibtBodyType;
  _dspParams.dsp_dptParticles = dptParticles;
  _dspParams.dsp_betStain = betStain;
  _dspParams.dsp_fEntitySize = fEntitySize;
  _dspParams.dsp_vSpeed = vSpeed;
  _dspParams.dsp_vSpawnerSpeed = vSpawnerSpeed;
  _dspParams.dsp_fSpreadFactor = fSpreadFactor;
  _dspParams.dsp_fUpSpeed = fUpSpeed;
  _dspParams.dsp_colDebris = colDebris;
}

CEntityPointer Debris_Spawn(CEntity *penSpawner, CEntity *penComponents, SLONG idModelComponent,
                            SLONG idTextureComponent, SLONG idReflectionTextureComponent,
                            SLONG idSpecularTextureComponent, SLONG idBumpTextureComponent, INDEX iModelAnim,
                            FLOAT fSize, const FLOAT3D &vPosRatio) {
  FLOAT3D vPosition;
  penSpawner->GetEntityPointRatio(vPosRatio, vPosition);
  CEntityPointer penDebris = CreateDebris(penSpawner->GetWorld(), CPlacement3D(vPosition, ANGLE3D()));

  ESpawnDebris eSpawn;
  FillFromComponents(eSpawn, penComponents, idModelComponent, idTextureComponent,
                     idReflectionTextureComponent, idSpecularTextureComponent, idBumpTextureComponent,
                     iModelAnim);
  // With an entity size of 4, an fSize of 0.5 gives 2. An fSize of 0 gives exactly 1, without the
  // entity size as a factor.
  eSpawn.fSize = fSize == 0.0f ? 1.0f : fSize * _dspParams.dsp_fEntitySize;
  penDebris->Initialize(eSpawn);

  // Without a speed there is no spread; the six draws are made all the same, in this order.
  const FLOAT fRange = _dspParams.dsp_vSpeed.Length() == 0.0f ? 0.0f : _dspParams.dsp_fEntitySize;
  // The most a launch speed can stray on each axis. An entity size of 2 and a spread factor of 1.5
  // give 3; a draw of 0.75 then adds (1.5 - 1) * 3 = 1.5.
  const FLOAT fSpread = fRange * _dspParams.dsp_fSpreadFactor;
  FLOAT3D vRandom;
  vRandom(1) = (penSpawner->FRnd() * 2.0f - 1.0f) * fSpread;
  vRandom(2) = (penSpawner->FRnd() * 2.0f - 1.0f) * fSpread;
  vRandom(3) = (penSpawner->FRnd() * 2.0f - 1.0f) * fSpread;
  ANGLE3D aRotation;
  // The spin on each axis lies between -180 and 180 degrees per second; a draw of 0.75 gives 90.
  aRotation(1) = penSpawner->FRnd() * 360.0f - 180.0f;
  aRotation(2) = penSpawner->FRnd() * 360.0f - 180.0f;
  aRotation(3) = penSpawner->FRnd() * 360.0f - 180.0f;

  // Column 2 of the rotation matrix is the thrower's up axis in world space, so a tilted thrower
  // throws its debris up along its own body.
  const FLOAT3D vUp = penSpawner->GetRotationMatrix().GetColumn(2);
  const FLOAT3D vSpeed =
      _dspParams.dsp_vSpawnerSpeed + _dspParams.dsp_vSpeed + vRandom + vUp * _dspParams.dsp_fUpSpeed;
  // The speed is passed on unconverted: the piece was created with default angles rather than the
  // thrower's, so no turn into its frame is made as in Debris_Spawn_Template.
  LaunchDebris(penDebris, vSpeed, penSpawner, aRotation);
  return penDebris;
}

CEntityPointer Debris_Spawn_Independent(CEntity *penSpawner, CEntity *penComponents, SLONG idModelComponent,
                                        SLONG idTextureComponent, SLONG idReflectionTextureComponent,
                                        SLONG idSpecularTextureComponent, SLONG idBumpTextureComponent,
                                        INDEX iModelAnim, FLOAT fSize, CPlacement3D plAbsolute,
                                        FLOAT3D vLaunchSpeed, ANGLE3D aRotationSpeed) {
  // Of the shared parameters only body type, trail, stain and colour matter here; placement, speed
  // and spin come from the arguments.
  CEntityPointer penDebris = CreateDebris(penSpawner->GetWorld(), plAbsolute);
  ESpawnDebris eSpawn;
  FillFromComponents(eSpawn, penComponents, idModelComponent, idTextureComponent,
                     idReflectionTextureComponent, idSpecularTextureComponent, idBumpTextureComponent,
                     iModelAnim);
  // Taken as given: neither the entity size nor the replacement of 0 by 1 applies here.
  eSpawn.fSize = fSize;
  penDebris->Initialize(eSpawn);
  LaunchDebris(penDebris, vLaunchSpeed, penSpawner, aRotationSpeed);
  return penDebris;
}

CEntityPointer Debris_Spawn_Template(EntityInfoBodyType eibtBodyType, DebrisParticlesType dptParticles,
                                     BasicEffectType betStain, CEntity *penmhDestroyed,
                                     CEntity * /*penComponents*/, CEntity *penmhTemplate, FLOAT3D vStretch,
                                     FLOAT /*fSize*/, CPlacement3D plAbsolute, FLOAT3D vLaunchSpeed,
                                     ANGLE3D aRotationSpeed, BOOL bImmaterialSoon, FLOAT fDustStretch,
                                     COLOR colDebris) {
  // Callers must expect an empty pointer from this early return. It comes before anything is
  // created, so no half-made piece is left in the world.
  if (penmhTemplate == nullptr || penmhTemplate->GetModelObject() == nullptr) return CEntityPointer();
  const CModelObject &moTemplate = *penmhTemplate->GetModelObject();
  // A holder that breaks is the usual launcher; without one the piece still flies from the template's world.
  CWorld *pwo = penmhDestroyed != nullptr ? penmhDestroyed->GetWorld() : penmhTemplate->GetWorld();
  CEntityPointer penDebris = CreateDebris(pwo, plAbsolute);

  ESpawnDebris eSpawn;
  eSpawn.eibtBodyType = eibtBodyType;
  eSpawn.dptParticles = dptParticles;
  eSpawn.betStain = betStain;
  // Model, textures and animation are read from the template's live model object, so the piece
  // shows what the template shows at this moment.
  eSpawn.pmdModel = moTemplate.GetData();
  eSpawn.ptdTexture = moTemplate.mo_toTexture.GetData();
  eSpawn.ptdReflection = moTemplate.mo_toReflection.GetData();
  eSpawn.ptdSpecular = moTemplate.mo_toSpecular.GetData();
  eSpawn.ptdBump = moTemplate.mo_toBump.GetData();
  eSpawn.iModelAnim = moTemplate.GetAnim();
  eSpawn.colDebris = colDebris;
  eSpawn.fSize = 1.0f;
  eSpawn.vStretch = vStretch;
  eSpawn.bImmaterialSoon = bImmaterialSoon;
  eSpawn.fDustStretch = fDustStretch;
  eSpawn.penTemplate = penmhTemplate;
  // The cast gives null when there is no destroyed entity or it is not a CModelHolder2. The piece
  // then keeps the event's default of no custom shading, as it does for every shading type but
  // CST_FULL_CUSTOMIZED.
  const CModelHolder2 *pmhDestroyed = VX_AS(CModelHolder2, penmhDestroyed);
  if (pmhDestroyed != nullptr && pmhDestroyed->m_cstCustomShading == CST_FULL_CUSTOMIZED) {
    eSpawn.bCustomShading = TRUE;
    eSpawn.aShadingDirection = pmhDestroyed->m_aShadingDirection;
    eSpawn.colCustomAmbient = pmhDestroyed->m_colAmbient;
    eSpawn.colCustomDiffuse = pmhDestroyed->m_colLight;
  }
  penDebris->Initialize(eSpawn);

  // The launch wants a speed in the piece's own frame. The transposed rotation matrix is its
  // inverse and turns the world speed into that frame: for an upright piece facing world -X, a
  // speed of (-10, 0, 0) becomes (0, 0, -10), straight ahead.
  const FLOAT3D vSpeedRelative = !penDebris->GetRotationMatrix() * vLaunchSpeed;
  LaunchDebris(penDebris, vSpeedRelative, penmhDestroyed, aRotationSpeed);
  return penDebris;
}
