#pragma once
// Helpers every entity class calls: body points, hit effects, fire, pushes, model setup, centre messages,
// noises enemies hear, placement interpolation and fade ratios. The hit effects and fire create projectile
// classes and are defined with them (projectiles/EffectSpawning.cpp).
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Math/Placement.h>

class CModelObject;

// The entity's position, plus the offset pfOffset (three floats in the entity's own frame) when given.
VARDEX_API void GetEntityInfoPosition(CEntity *pen, const FLOAT *pfOffset, FLOAT3D &vPosition);
// From the first entity's eye spot to the second's aim spot; an entity without body information gives its
// plain position.
VARDEX_API void GetPositionCastRay(CEntity *pen, CEntity *penTarget, FLOAT3D &vSource, FLOAT3D &vTarget);

// The spray and the bullet hit of a world surface type; every surface not named is stone.
VARDEX_API EffectParticlesType EffectParticlesForSurface(INDEX iSurfaceType);
VARDEX_API BulletHitType BulletHitForSurface(INDEX iSurfaceType);
// The visible mark of a hit: a blood spill for flesh (one hit in two, nearer than 25 m), a stain otherwise.
// vDistance runs from the shooter to the hit.
VARDEX_API void SpawnBulletHitEffect(CEntity *pen, BulletHitType bhtType, BOOL bSound,
                                     const FLOAT3D &vHitNormal, const FLOAT3D &vHitPoint,
                                     const FLOAT3D &vDirection, const FLOAT3D &vDistance);

// Sets penAttach on fire in penOwner's name; a burning model keeps its one flame, which is lit again.
// None when the owner would burn itself or there is nothing to burn.
VARDEX_API CEntityPointer SpawnFlame(CEntity *penOwner, CEntity *penAttach, const FLOAT3D &vPosition);
// Sets the speed of a kickable entity to the push times 100 over its body mass.
VARDEX_API void KickEntity(CEntity *penTarget, FLOAT3D vSpeed);

// The model object's model and textures from the entity's components; an id of 0 clears that texture.
VARDEX_API void SetComponents(CEntity *pen, CModelObject &mo, SLONG idModelComponent,
                              SLONG idTextureComponent, SLONG idReflectionTextureComponent,
                              SLONG idSpecularTextureComponent, SLONG idBumpTextureComponent);
VARDEX_API void AddAttachmentToModel(CEntity *pen, CModelObject &mo, INDEX iAttachment,
                                     SLONG idModelComponent, SLONG idTextureComponent,
                                     SLONG idReflectionTextureComponent, SLONG idSpecularTextureComponent,
                                     SLONG idBumpTextureComponent);
VARDEX_API void RemoveAttachmentFromModel(CModelObject &mo, INDEX iAttachment);
// A designer's texture file loaded onto the model object through the resource files, inside the data folder
// only. A file that is refused, missing or broken prints its error and leaves the texture as it was; false
// then.
VARDEX_API BOOL SetTextureFromFile(CModelObject &mo, const CTFileName &fnmTexture);

// Shows a text in the centre of the screen of the player the cause is credited to; dropped when there is
// none.
VARDEX_API void PrintCenterMessage(CEntity *penThis, CEntity *penCaused, const CTString &strMessage,
                                   TIME tmLength, MessageSound mssSound);
// A noise that the entities within fRange of penThis (on every axis) hear; only players make them.
VARDEX_API void SpawnRangeSound(CEntity *penPlayer, CEntity *penThis, SoundType stType, FLOAT fRange);

// Position linearly, orientation along the shorter arc.
VARDEX_API CPlacement3D LerpPlacementsPrecise(const CPlacement3D &pl0, const CPlacement3D &pl1, FLOAT fRatio);
// 0 outside (tmStart, tmEnd), rising over the first fFadeIn of the span, falling over the last fFadeOut, 1
// between.
VARDEX_API FLOAT TimeFadeRatio(TIME tm, TIME tmStart, TIME tmEnd, FLOAT fFadeIn, FLOAT fFadeOut);
// Exactly v0 at 0 and v1 at 1, v0 + (v1 - v0) * fRatio between.
VARDEX_API FLOAT3D LerpVector(const FLOAT3D &v0, const FLOAT3D &v1, FLOAT fRatio);
VARDEX_API FLOAT DistanceTo(CEntity *penFrom, CEntity *penTo);

// The start of a marker seen only in the editor: an editor model of the class's model and texture
// components, without physics or collision.
VARDEX_API void InitAsEditorMarker(CEntity *pen, SLONG idModelComponent, SLONG idTextureComponent);
// A switch of activity: EActivate sets the flag, EDeactivate clears it; true when the event was one of them.
VARDEX_API BOOL SwitchActivity(const CEntityEvent &ee, BOOL &bActive);

// Debugging aids for the console: the entity's state stack, and a console dump that gives none.
VARDEX_API CTString PrintStack(CEntity *pen);
VARDEX_API const char *PrintConsole();

// The description the editor shows of an entity that points at a target: "->" and the target's name, or
// "-><none>".
VARDEX_API CTString TargetDescription(const CEntity *penTarget);

// What an entity that may not be copied into its world is ("a player", or a class of which a world holds
// one); empty for one that may. The copier and whatever else copies templates ask it first.
VARDEX_API CTString CopyRefusal(CEntity *pen);

// The entity while it is in the world, none once it is destroyed: a saved world keeps no destroyed entity, so
// a pointer that outlives its entity reads as none after a load, and reads as none before it too.
VARDEX_API CEntity *ExistingEntity(const CEntityPointer &pen);
