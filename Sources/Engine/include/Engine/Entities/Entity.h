#pragma once
#include <Engine/Base/CTString.h>
#include <Engine/Entities/CollisionBoxList.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Entities/EntityEvent.h>
#include <Engine/Entities/EntityPointer.h>
#include <Engine/Entities/LastPositions.h>
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Placement.h>
#include <Engine/Math/Plane.h>
#include <Engine/World/Damage.h>

#include <memory>
#include <new>
#include <vector>

class CTStream;
class CWorld;
class CBrushPolygon;
class CFieldSettings;
struct CForceStrength;
struct CFogParameters;
struct CHazeParameters;
struct CMirrorParameters;
struct CGradientParameters;
class CPlayerEntity;
class CSoundObject;
class CLightSource;
class CModelObject;
class CModelInstance;
class CAnimData;
class CModelData;
class CTextureData;
class CAnimData;

// Entity flags.
#define ENF_SELECTED (1UL << 0)
#define ENF_ZONING (1UL << 1)
#define ENF_DELETED (1UL << 2)
#define ENF_ALIVE (1UL << 3)
// Off the movers: the engine neither moves the entity (its moving steps are skipped) nor interpolates it;
// CMovableEntity::AddToMovers puts it back.
#define ENF_OFFMOVERS (1UL << 4)
#define ENF_VALIDSHADINGINFO (1UL << 5)
// Rays go through it.
#define ENF_SEETHROUGH (1UL << 6)
#define ENF_FOUNDINGRIDSEARCH (1UL << 7)
#define ENF_CLUSTERSHADOWS (1UL << 8)
#define ENF_BACKGROUND (1UL << 9)
#define ENF_ANCHORED (1UL << 10)
#define ENF_HASPARTICLES (1UL << 11)
#define ENF_INVISIBLE (1UL << 12)
#define ENF_DYNAMICSHADOWS (1UL << 13)
#define ENF_NOTIFYLEVELCHANGE (1UL << 14)
#define ENF_CROSSESLEVELS (1UL << 15)
#define ENF_WILLBEPREDICTED (1UL << 19)
// Its brushes are gone from view and from rays while the entity stays in the world: a blown-up brush.
#define ENF_HIDDEN (1UL << 21)

// Flags of an entity copy (CEntity::Copy): the copy is a predictor.
#define COPY_PREDICTOR 0x4UL

// One row of the world statistics: what the entity is, how many it counts for, and its health and score.
struct CEntityStat {
  CTString es_strName;
  INDEX es_ctCount = 0;
  INDEX es_ctAmmount = 0;
  FLOAT es_fValue = 0.0f;
  INDEX es_iScore = 0;
};

// How an entity is shown.
enum RenderType : INDEX {
  RT_NONE = 0,
  RT_VOID = 1,
  RT_EDITORMODEL = 2,
  RT_MODEL = 3,
  RT_BRUSH = 4,
  RT_FIELDBRUSH = 5,
  RT_TERRAIN = 6,
  RT_EDITORMODELINSTANCE = 8,
  RT_MODELINSTANCE = 9,
};

// Base of every entity. Every entity has a state stack: Main runs at depth 0 and procedures called from it
// stand above; events go to the top state's handler first and then down the stack.
class ENGINE_API CEntity {
public:
  // Engine bookkeeping.
  ULONG en_ulFlags = 0;
  // The game modes and difficulties the level designer placed the entity for, one bit each; all by default.
  ULONG en_ulSpawnFlags = 0xFFFFFFFFUL;
  ULONG en_ulPhysicsFlags = 0;
  ULONG en_ulCollisionFlags = 0;
  RenderType en_RenderType = RT_NONE;
  CPlacement3D en_plPlacement;
  FLOATmatrix3D en_mRotation;
  CWorld *en_pwoWorld = nullptr;
  CDLLEntityClass *en_pdecClass = nullptr;
  ULONG en_ulID = 0;
  INDEX en_ctReferences = 0;
  // The entity's entry in its world's spatial grid (World/RangeQuery.cpp), -1 when it has none.
  INDEX en_iSpatialEntry = -1;
  // While the grid files the entity after a move, its absolute collision box as the move read it, which
  // GetBoundingBox gives instead of reading the box again; none otherwise.
  mutable const FLOATaabbox3D *en_pboxFilingCollision = nullptr;
  CEntity *en_penParent = nullptr;
  std::vector<CEntity *> en_apenChildren;
  // Placement relative to the parent, kept while parented.
  CPlacement3D en_plRelativeToParent;

  // The state stack (state ids, Main at the bottom) and the depth whose handler is running, -1 when none.
  std::vector<SLONG> en_aslStateStack;
  INDEX en_iHandlerDepth = -1;
  // State changes made in the tick en_iStateChangesTick, for the runaway cap.
  INDEX en_ctStateChanges = 0;
  INDEX en_iStateChangesTick = -1;

  CEntity();
  CEntity(const CEntity &) = delete;
  CEntity &operator=(const CEntity &) = delete;
  virtual ~CEntity();

  // --- virtual operations the classes override ---
  virtual void SetDefaultProperties();
  // The entity's name: the value of its "Name" property where it has one.
  virtual const CTString &GetName() const;
  virtual const CTString &GetDescription() const;
  // Sees every event first; returns 1 to consume it.
  virtual BOOL HandleEvent(const CEntityEvent &ee);
  // Extra data after the engine's own, for classes that keep more than their properties.
  virtual void Read_t(CTStream *pstr);
  virtual void Write_t(CTStream *pstr);
  virtual void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                             const FLOAT3D &vHitPoint, const FLOAT3D &vDirection);
  // An item offers itself by its item event; true when the entity takes it. Nothing takes items by default.
  virtual BOOL ReceiveItem(const CEntityEvent &ee);
  virtual void GetLerpedPlacement(CPlacement3D &plLerped) const;
  virtual void OnEnd();
  virtual SLONG GetUsedMemory();
  // The body description the library's classes give (their EntityInfo record); none for the engine's own.
  virtual void *GetEntityInfo();
  // What the world editor asks of an entity: its target, whether others may target it, whether it is a
  // marker or important, whether a target may go into a property, and how it extends a route of markers.
  virtual CEntity *GetTarget() const;
  virtual BOOL IsTargetable() const;
  virtual BOOL IsMarker() const;
  virtual BOOL IsImportant() const;
  virtual BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const;
  virtual BOOL MovesByTargetedRoute(CTString &strTargetProperty) const;
  virtual BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const;
  // The animations the editor offers for an animation property (named by its offset in the entity); none by
  // default.
  virtual CAnimData *GetAnimData(SLONG slPropertyOffset);
  // The editor's copy of an entity stretched by a factor and, when asked, mirrored along x; nothing by
  // default.
  virtual void MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX);
  // The factor on each axis by which the entity's box counts larger when the editor sorts it into sectors;
  // 1 by default.
  virtual FLOAT3D GetClassificationBoxStretch();
  // The finest tessellation the renderer may give the entity's model; 0 (none) by default.
  virtual FLOAT GetMaxTessellationLevel();
  // The point of the entity's box (its model's current frame, else its collision box) at a ratio 0..1 per
  // axis, in world space; lerped between ticks when asked.
  void GetEntityPointRatio(const FLOAT3D &vRatio, FLOAT3D &vPoint, BOOL bLerped = FALSE) const;
  // Entity copies: called on the copy after the table copy, for what the table does not hold.
  virtual void Copy(CEntity &enOther, ULONG ulFlags);
  // Loads what the entity will need besides its class's precache; nothing by default.
  virtual void Precache();
  // The entity's row of the world statistics; false (no row) by default.
  virtual BOOL FillEntityStatistics(CEntityStat *pes);

  // --- identity ---
  CDLLEntityClass *GetClass() const { return en_pdecClass; }
  CWorld *GetWorld() const { return en_pwoWorld; }
  ULONG GetFlags() const { return en_ulFlags; }
  void SetFlags(ULONG ulFlags) { en_ulFlags = ulFlags; }
  ULONG GetPhysicsFlags() const { return en_ulPhysicsFlags; }
  void SetPhysicsFlags(ULONG ulFlags) { en_ulPhysicsFlags = ulFlags; }
  ULONG GetCollisionFlags() const { return en_ulCollisionFlags; }
  // Tells the world's grid, which keeps the flags for collision queries.
  void SetCollisionFlags(ULONG ulFlags);
  RenderType GetRenderType() const { return en_RenderType; }
  bool IsDestroyed() const { return (en_ulFlags & ENF_DELETED) != 0; }
  // The class file this entity's class is known by ("Classes\Reminder.ecl").
  CTFileName GetClassFileName() const;
  // Class tests by display name: exactly this class / this class or a derived one. Null-safe.
  static bool IsOfClass(const CEntity *pen, const char *strClassName);
  static bool IsDerivedFromClass(const CEntity *pen, const char *strClassName);

  // --- reference counting (CEntityPointer uses these) ---
  void AddReference() { en_ctReferences++; }
  void RemReference();

  // --- placement ---
  const CPlacement3D &GetPlacement() const { return en_plPlacement; }
  const FLOATmatrix3D &GetRotationMatrix() const { return en_mRotation; }
  // Sets placement and rotation matrix at once, with no physics; children follow.
  void SetPlacement(const CPlacement3D &pl);
  // Every placement change goes through it; a class that must know of its moves overrides it.
  virtual void SetPlacement_internal(const CPlacement3D &pl, const FLOATmatrix3D &m, BOOL bNear);
  // The entity's box in world space: a model's frame box when the entity keeps no collision boxes of its own,
  // else its collision box; a brush entity, whose brushes are filed apart, is the point of its position.
  virtual FLOATaabbox3D GetBoundingBox() const;

  // --- parents ---
  void SetParent(CEntity *penNewParent);
  CEntity *GetParent() const { return en_penParent; }
  // The first child whose class has that display name (or derives from it); none when there is none.
  CEntity *GetChildOfClass(const char *strClass) const;

  // --- life ---
  void InitAsVoid();
  // Starts the entity: runs Main with the init event, at once.
  void Initialize(const CEntityEvent &ee = EVoid());
  void Destroy();
  // Stops the entity's behaviour (its state stack and timer) and leaves it in the world, ready to be
  // initialised again.
  void End();
  // Ends the procedure that is running (markers end Main this way).
  void Return(SLONG slThisState, const CEntityEvent &eeReturn);

  // --- events ---
  // Queued; delivered after the sending handler returns, in the order sent.
  void SendEvent(const CEntityEvent &ee);
  // Queued to every entity whose position lies inside the box.
  void SendEventInRange(const CEntityEvent &ee, const FLOATaabbox3D &boxRange);
  // The engine delivers one event: HandleEvent first, then the state stack from the top down.
  void DeliverEvent(const CEntityEvent &ee);

  // --- damage (World/Damage.cpp) ---
  // Calls the victim's ReceiveDamage; the inflictor may be none.
  void InflictDirectDamage(CEntity *penToDamage, CEntity *penInflictor, DamageType dmtType,
                           FLOAT fDamageAmmount, const FLOAT3D &vHitPoint, const FLOAT3D &vDirection);
  // Every live entity (the inflictor too) whose box comes nearer the centre than the fall-off range, in
  // creation order; no line of sight. Amount by RangeDamageAmount.
  void InflictRangeDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                          const FLOAT3D &vCenter, FLOAT fHotSpotRange, FLOAT fFallOffRange);

  // --- geometry, collision and teleport (World/PhysicsWorld.cpp) ---
  // Collision boxes relative to the position: the set list, else the model's (SetCollisionBoxProvider), else
  // a default box; the current one is en_iCollisionBox.
  CCollisionBoxList en_aboxCollision{this};
  INDEX en_iCollisionBox = 0;
  virtual INDEX GetCollisionBoxesCount() const;
  virtual FLOATaabbox3D GetCollisionBoxRelative(INDEX iBox) const;
  // The current collision box in world space.
  FLOATaabbox3D GetCollisionBoxAbsolute() const;
  // Shows the entity by the brushes it owns (CWorld::AddBrush with it as owner); they move with it.
  void InitAsBrush();
  // The joined bounds of the brushes it owns, in its own frame; false (and the box left) when it owns none.
  BOOL GetBrushBoundsRelative(FLOATaabbox3D &boxRelative) const;
  // Tells the world that what the entity is for collision changed (its brushes, boxes or flags): it is
  // filed again, and what stood on it looks for ground anew at its next move.
  void NotifyCollisionChanged();
  // The entity's brushes as a volume (World/FieldBrush.cpp): by the collision-flag rule a mover it lets pass
  // goes through and the field gets EPass with it each tick they overlap; one it blocks is stopped as by a
  // wall.
  void InitAsFieldBrush();
  // An entity whose box overlaps one of this entity's brushes now and that the filter accepts: the hint
  // first while it qualifies, else the first in the world's order; none when none does.
  CEntity *TouchingEntity(BOOL (*pFilter)(CEntity *), CEntity *penHint);
  // How the editor draws a field brush; none for entities that are no fields.
  virtual CFieldSettings *GetFieldSettings();
  // Moves at once; with bTelefrag, entities whose boxes are in the way take telefrag damage.
  void Teleport(const CPlacement3D &plNew, BOOL bTelefrag = TRUE);
  // The force at a point for a sector's force type: the world base and gravity markers answer it.
  virtual void GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                        CForceStrength &fsField);
  // The other numbered questions about a force, a fog, a haze, a mirror or a gradient that sectors and
  // polygons name (World/EffectQueries.cpp): the name the editor lists, the entity that controls the force,
  // and the parameters, false when there are none. Empty names and no answers by default.
  virtual const CTString &GetForceName(INDEX iForce);
  virtual CEntity *GetForceController(INDEX iForce);
  virtual const CTString &GetFogName(INDEX iFog);
  virtual BOOL GetFog(INDEX iFog, CFogParameters &fpFog);
  virtual const CTString &GetHazeName(INDEX iHaze);
  virtual BOOL GetHaze(INDEX iHaze, CHazeParameters &hpHaze, FLOAT3D &vViewDir);
  virtual const CTString &GetMirrorName(INDEX iMirror);
  virtual BOOL GetMirror(INDEX iMirror, CMirrorParameters &mpMirror);
  virtual const CTString &GetGradientName(INDEX iGradient);
  virtual BOOL GetGradient(INDEX iGradient, CGradientParameters &gpGradient);
  // Bits that tweak the visibility of the entity's brushes; 0 by default.
  virtual ULONG GetVisTweaks();
  // How opaque the entity's brushes are drawn; 1 by default.
  virtual FLOAT GetOpacity();
  // The shadows the renderer made with the gradient of this number must be made again; the world keeps the
  // request (CWorld::wo_augUncachedGradients).
  void UncacheShadowsForGradient(INDEX iGradient);
  // The force this entity controls has changed: bodies take it from their next move, and resting ones wake.
  void NotifyGravityChanged();
  // The brush polygon nearest to the entity's position, the nearest point on it, its plane and the distance
  // from that point to the polygon's nearest edge; none when the world has no brushes.
  CBrushPolygon *GetNearestPolygon(FLOAT3D &vPoint, FLOATplane3D &plPlane, FLOAT &fDistanceToEdge);
  CBrushPolygon *GetNearestPolygon(FLOAT3D &vPoint, FLOATplane3D &plPlane);

  // --- sound and light (Sound/EntitySound.cpp, Lights/LightSource.cpp) ---
  // Plays a sound component of the entity's class, or a file, on the object; the object's owner becomes this
  // entity when it has none.
  void PlaySound(CSoundObject &so, SLONG idSoundComponent, SLONG slPlayType);
  void PlaySound(CSoundObject &so, const CTFileName &fnmSound, SLONG slPlayType);
  void PlaySoundA(CSoundObject &so, SLONG idSoundComponent, SLONG slPlayType) {
    PlaySound(so, idSoundComponent, slPlayType);
  }
  void PlaySoundA(CSoundObject &so, const CTFileName &fnmSound, SLONG slPlayType) {
    PlaySound(so, fnmSound, slPlayType);
  }
  // Seconds a sound component plays (0 with a warning for a component the class lacks).
  TIME GetSoundLength(SLONG idSoundComponent);
  // The light the renderer lights with this frame; none by default.
  virtual CLightSource *GetLightSource();
  // The model object the renderer draws for this entity: its own, unless the class draws another.
  virtual CModelObject *GetModelForRendering() { return en_pmoModelObject.get(); }
  // Draws the entity's particles through the Particle_ calls; the view has the particle system prepared for
  // the entity (Graphics/Particles.cpp). Nothing by default.
  virtual void RenderParticles();
  // Asked each frame before the entity's model is drawn: the entity may change its model's colour and, when
  // it returns true, the light direction and colours it is shaded with. Nothing by default.
  virtual BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient);
  // Asked each frame before the entity's model is drawn, with the model's mip factor (ModelMipFactor); the
  // entity may change its model's attachments and the factor. A factor of MipFactorNotDrawn or more leaves
  // the model out of the frame. Nothing by default.
  virtual void AdjustMipFactor(FLOAT &fMipFactor);
  // Metres the entity's model is moved toward the viewer when translucent models are sorted; 0 by default.
  virtual FLOAT GetDepthSortOffset();

  // --- last positions (Entities/LastPositions.cpp) ---
  // The history of the entity's positions, one a tick, made by the first call with the count it holds at
  // most; later calls return the same history, brought up to the current tick.
  CLastPositions *GetLastPositions(INDEX ctPositions);
  std::unique_ptr<CLastPositions> en_plpLastPositions;
  // Each placement change records the position into the history, when there is one.
  void RecordLastPosition();

  // --- creation ---
  // Creates an entity of the class named by one of this class's class components, in this world.
  CEntity *CreateEntity(const CPlacement3D &plPlacement, SLONG idClassComponent);
  INDEX GetMaxPlayers();
  CPlayerEntity *GetPlayerEntity(INDEX iPlayer);

  // --- random numbers from the world's seeded generator ---
  ULONG IRnd();
  FLOAT FRnd();

  // --- state stack ---
  INDEX GetStateCount() const { return (INDEX)en_aslStateStack.size(); }
  SLONG GetStateAt(INDEX i) const { return en_aslStateStack[(size_t)i]; }
  // "0x02bf0001 H0x02bf0001_Main_01" lines, top first.
  CTString PrintStackDebug() const;

  // --- model (Sources/Engine/Models/EntityModel.cpp) ---
  std::shared_ptr<CModelObject> en_pmoModelObject;
  std::shared_ptr<CModelInstance> en_pmiModelInstance;
  // A visible model / a model shown only in the editor; both keep the model object the entity has.
  void InitAsModel();
  void InitAsEditorModel();
  void SwitchToModel();
  void SwitchToEditorModel();
  void InitAsSkaModel();
  void InitAsSkaEditorModel();
  // From a model or texture component of the class; a missing file gives its stand-in and a warning.
  void SetModel(SLONG idModelComponent);
  BOOL SetModel(const CTFileName &fnmModel);
  void SetModelMainTexture(SLONG idTextureComponent);
  void SetSkaModel_t(const CTFileName &fnmModel);
  // Falls back to "Models\Editor\Ska\Axis.smc" with a warning; false when it had to.
  BOOL SetSkaModel(const CTFileName &fnmModel);
  void StartModelAnim(INDEX iAnim, ULONG ulFlags);
  // Attaches a model with its texture (none for an empty name) at a position of the entity's model; an empty
  // model name or a position the model does not have attaches nothing. Throws the error text of a file that
  // cannot be loaded, attaching nothing.
  void AddAttachment(INDEX iAttachment, const CTFileName &fnmModel, const CTFileName &fnmTexture);
  // Refresh after the model changed: the collision box index is kept within the new model's boxes.
  void ModelChangeNotify();
  CModelObject *GetModelObject() const { return en_pmoModelObject.get(); }
  CModelInstance *GetModelInstance() const { return en_pmiModelInstance.get(); }
  CModelData *GetModelDataForComponent(SLONG idModelComponent);
  CTextureData *GetTextureDataForComponent(SLONG idTextureComponent);
  // The entity's collision boxes in its own frame, from its model or model instance; empty for none.
  std::vector<FLOATaabbox3D> GetModelCollisionBoxes() const;
  // The model's vertices in world space (a skeletal model's for the model-instance render types), each
  // pushed out from the model's centre line by the offset.
  void GetModelVerticesAbsolute(std::vector<FLOAT3D> &avVertices, FLOAT fNormalOffset,
                                FLOAT fMipFactor) const;

  // --- network: prediction and sync checks (Network/Prediction.cpp, Network/Sync.cpp) ---
  // Without prediction every entity is its own head and tail. The links do not own: ending either side ends
  // the link, and a predicted entity's end ends its predictor.
  CEntity *en_penPredictor = nullptr;
  CEntity *en_penPredicted = nullptr;
  BOOL en_bPredictable = FALSE;
  TIME en_tmPredictionTime = 0.0f;
  BOOL IsPredictor() const;
  BOOL IsPredicted() const;
  // The copy predicting this entity / the entity this copy predicts; none when there is none.
  CEntity *GetPredictor() const { return en_penPredictor; }
  CEntity *GetPredicted() const { return en_penPredicted; }
  // The first and the last entity of the prediction chain this entity is in.
  CEntity *GetPredictionHead() const;
  CEntity *GetPredictionTail() const;
  BOOL IsPredictionHead() const { return !IsPredictor(); }
  // False while a prediction pass runs, for every entity but the predictors.
  BOOL IsAllowedForPrediction() const;
  void SetPredictable(BOOL bPredictable) { en_bPredictable = bPredictable; }
  BOOL IsPredictable() const { return en_bPredictable; }
  // Marks the entity (ENF_WILLBEPREDICTED) and its dependents for the next prediction.
  void AddToPrediction();
  virtual CEntity *GetPredictionPair();
  virtual void SetPredictionPair(CEntity *penPair);
  virtual void SetPredictionTime(TIME tmAdvance);
  virtual TIME GetPredictionTime();
  virtual FLOAT GetPredictionRange();
  virtual void AddDependentsToPrediction();
  // Adds the state every machine must share; higher levels add more (states, properties).
  virtual void ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck);
  virtual void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck);
  // Destroy calls it: the entity leaves its prediction chain.
  void EndPrediction();

protected:
  // Runs the handler of a state at a depth; false when the state has no handler anywhere in the class.
  bool RunStateHandler(INDEX iDepth, SLONG slState, const CEntityEvent &ee, BOOL &bResult);
  // Counts one state change; false (and a report) when the entity is over the cap for this tick.
  bool CountStateChange(const char *strWhat, SLONG slTarget);
  INDEX CurrentHandlerDepth() const;
  // Moves the procedure at the running depth to another state.
  void JumpFromDepth(INDEX iDepth, SLONG slTarget, BOOL bOverride, const CEntityEvent &ee);
  friend class CWorld;
  friend class CEntityPointer;
};

// An entity with health.
class ENGINE_API CLiveEntity : public CEntity {
public:
  FLOAT en_fHealth = 0.0f;

  CLiveEntity();
  ~CLiveEntity() override;
  FLOAT GetHealth() const { return en_fHealth; }
  void SetHealth(FLOAT fHealth) { en_fHealth = fHealth; }
  // Sync checks (Network/Sync.cpp): the health too.
  void ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) override;
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) override;
  // Damage (World/Damage.cpp): lowers health, sends EDamage, and EDeath on the hit that takes health
  // from above 0 to 0 or below.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
};

// An entity with a timer and the full state procedures.
class ENGINE_API CRationalEntity : public CLiveEntity {
public:
  // The time the timer fires, or -1 when none is set. Set it through SetTimerAt and UnsetTimer: the world
  // lists the entities whose timer is set (en_bTimerListed).
  TIME en_timeTimer = -1.0f;
  bool en_bTimerListed = false;
  // Counts every setting and clearing of the timer, so that the tick can tell a timer set again to the same
  // time from one left alone.
  ULONG en_ulTimerChanges = 0;

  CRationalEntity();
  ~CRationalEntity() override;

  void Jump(SLONG slThisState, SLONG slTargetState, BOOL bOverride, const CEntityEvent &eeInput);
  // Calls a procedure. slThisState is the state this procedure is in while the called one runs: the
  // handler that receives the event it returns with.
  void Call(SLONG slThisState, SLONG slTargetState, BOOL bOverride, const CEntityEvent &eeInput);
  void Return(SLONG slThisState, const CEntityEvent &eeReturn);
  void SetTimerAfter(TIME tmDelta);
  // A negative time means no timer.
  void SetTimerAt(TIME tmAbsolute);
  void UnsetTimer();
  TIME GetTimerTime() const { return en_timeTimer; }
  // Sync checks (Network/Sync.cpp): the timer too.
  void ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) override;
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) override;
  void OnEnd() override;
};

// The engine's default constructor for its own records' New hooks.
template <class Type> CEntity *NewEntityOfClass() {
  return new (std::nothrow) Type;
}
