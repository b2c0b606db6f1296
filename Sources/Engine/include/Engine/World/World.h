#pragma once
#include <Engine/Base/CTFileName.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/World/Brush.h>
#include <Engine/World/BrushGrid.h>
#include <Engine/World/RangeQuery.h>
#include <Engine/World/WorldTables.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CTStream;
class CCastRay;
class CMovableEntity;
class CRationalEntity;
class CPlayerInputScript;

// The world: its entities in creation order, the queue of sent events, the timers and the tick loop.
class ENGINE_API CWorld {
public:
  // The extension of the world files the engine loads (Worlds/README.md).
  static constexpr const char *WorldFileExtension = ".world";
  // The most state changes one entity may make in one tick before the engine stops it and reports a loop.
  static constexpr INDEX MaxStateChangesPerTick = 512;

  CTString wo_strName;
  CTFileName wo_fnmFileName;
  // The world's name as its file gives it (may carry a translation marker).
  const CTString &GetName() const { return wo_strName; }
  // Entities in creation order; the world holds a reference on each.
  std::vector<CEntity *> wo_apenEntities;
  // Index of the tick that runs next; the world's time is wo_iTick * quantum.
  INDEX wo_iTick = 0;
  ULONG wo_ulRandomSeed = 0x2A7E9F13;
  ULONG wo_ulNextEntityID = 1;
  // Player slots; empty slots hold none.
  std::vector<CPlayerEntity *> wo_apenPlayers;
  // Range queries (World/RangeQuery.cpp): every entity of the world filed by where it is. Whoever changes an
  // entity's box without moving it calls wo_sgGrid.Update on it.
  CSpatialGrid wo_sgGrid;

  CWorld();
  ~CWorld();
  CWorld(const CWorld &) = delete;
  CWorld &operator=(const CWorld &) = delete;

  // --- creation and destruction ---
  // By class file ("Classes\Reminder.ecl"); throws an error text when the class cannot be found or made.
  CEntity *CreateEntity_t(const CPlacement3D &pl, const CTFileName &fnmClass);
  CEntity *CreateEntity_t(const CPlacement3D &pl, CDLLEntityClass *pdec);
  // Removes every entity.
  void Clear();

  // --- lookups ---
  CEntity *GetEntityWithName(const CTString &strName, INDEX iEntityWithThatName = 0) const;
  INDEX GetNumberOfEntitiesWithName(const CTString &strName) const;
  CEntity *EntityFromID(ULONG ulID) const;
  INDEX GetEntitiesCount() const { return (INDEX)wo_apenEntities.size(); }
  // The movable entities among them, in creation order.
  const std::vector<CMovableEntity *> &Movers() const { return wo_apenMovers; }

  // --- player slots ---
  void SetMaxPlayers(INDEX ctSlots);
  INDEX GetMaxPlayers() const { return (INDEX)wo_apenPlayers.size(); }
  void SetPlayerEntity(INDEX iSlot, CPlayerEntity *pen);
  CPlayerEntity *GetPlayerEntity(INDEX iSlot) const;

  // --- scripted player input (Network/PlayerScript.cpp) ---
  // Scripts of the world file's players; each tick, before the players' actions are applied, every script
  // sets its slot's action and prints it when it changes.
  std::vector<std::shared_ptr<CPlayerInputScript>> wo_apisInputScripts;
  void ApplyInputScripts();

  // --- the run's log, asked for by the world file's log lines (World/WorldLog.cpp) ---
  // Every sound played, events delivered to entities of these classes (display names, derived classes
  // too), throws of entities of these, and each player's place and posture box every second and whenever its
  // box, ground or water changes.
  bool wo_bLogSounds = false;
  std::vector<CTString> wo_astrLogEventClasses;
  std::vector<CTString> wo_astrLogThrowClasses;
  // Entities of these classes starting (Initialize) and ending (Destroy).
  std::vector<CTString> wo_astrLogLifeClasses;
  bool wo_bLogPlayers = false;
  bool wo_bLogDamage = false;
  struct CLoggedPlayerState {
    INDEX lps_iBox = -1;
    bool lps_bOnGround = false;
    bool lps_bInFluid = false;
    // The legs' animation (the player model's) and the upper body's (its attachment 0), -1 without a model.
    INDEX lps_iLegsAnim = -1;
    INDEX lps_iBodyAnim = -1;
    // What hangs on the upper body: each attachment's position and model file.
    CTString lps_strOnBody;
  };
  std::vector<CLoggedPlayerState> wo_alpsLoggedPlayers;
  // A property whose changes are printed for the entities of a class (or a derived one): the text of the
  // value each entity showed at the end of the last tick, by entity id. The id ShadingLogId stands for the
  // shading each entity gives its model, looked at only on whole seconds.
  struct CLoggedProperty {
    static constexpr ULONG ShadingLogId = 0;
    CTString lp_strClass;
    ULONG lp_ulId = 0;
    std::map<ULONG, CTString> lp_mapLast;
  };
  std::vector<CLoggedProperty> wo_alpLoggedProperties;
  // The console lines of the log; the tick and the event queue call them.
  void LogEvent(const CEntity &enTarget, const CEntityEvent &ee) const;
  void LogPlayers();
  void LogProperties();
  void LogDamage(const CEntity &enVictim, const CEntity *penInflictor, DamageType dmtType,
                 FLOAT fAmount) const;
  void LogThrow(const CEntity &enThrown, const CEntity *penLauncher, FLOAT fSpeed) const;
  void LogLife(const CEntity &en, bool bStarts) const;

  // --- background viewer: the entity the world's background is viewed from ---
  // Not owned: it is forgotten when that entity is destroyed.
  CEntity *wo_penBackgroundViewer = nullptr;
  void SetBackgroundViewer(CEntity *pen) { wo_penBackgroundViewer = pen; }
  CEntity *GetBackgroundViewer() const { return wo_penBackgroundViewer; }

  // --- events ---
  void QueueEvent(CEntity *penTarget, const CEntityEvent &ee);
  // Delivers queued events until none is left (events sent meanwhile are delivered too).
  void HandleSentEvents();

  // --- time ---
  // Lists an entity whose timer has been set (CRationalEntity::SetTimerAt does), so that the tick looks at
  // those only.
  void AddToTimers(CRationalEntity *pen);
  TIME CurrentTime() const;
  // Runs one tick: each player's action, then the timers due by its time fire, then movers move; queued
  // events are delivered after each step.
  void Tick();
  void RunTicks(INDEX ctTicks);
  // Runs ticks until the world's time reaches tmUntil.
  void RunUntil(TIME tmUntil);

  // --- random numbers: a seeded generator, the same sequence for the same world ---
  ULONG Rnd();
  void SetSeed(ULONG ulSeed) { wo_ulRandomSeed = ulSeed; }
  // Every tick seeds the C run time's rand() from the generator and the tick's number, so the library's
  // rand() draws repeat too, and a world loaded from a save draws as the straight run did.
  bool wo_bCRandSeeded = false;
  // Seeds it now, unless it is already (for what draws before the first tick: a picture, the particle
  // tables).
  void SeedCRand();

  // --- sync checks (Network/Sync.cpp): tick, generator and every entity but predictors, in creation order
  // ---
  void ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck);
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck);

  // --- persistence: entities (class, engine state, physics, properties, states, timer), geometry, players
  // ---
  void Save_t(CTStream &strm);
  // Loads into an empty world; throws an error text on malformed data and leaves the world as it was.
  void Load_t(CTStream &strm);
  // A copy of an entity in this world (properties copied by the class's table, then the copy's Copy with the
  // flags); not initialised.
  CEntity *CopyEntity(CEntity *penOriginal, const CPlacement3D &plNew, ULONG ulCopyFlags = 0);
  // --- level changes (World/LevelChange.cpp) ---
  // Carries a level change out into this world, empty and not yet the session's: its clock is set to go on
  // from woOld's, the world file is loaded (a failure throws and leaves both worlds as they were), the
  // entities of woOld that announce it (ENF_NOTIFYLEVELCHANGE) receive EPreLevelChange, those that cross
  // levels (ENF_CROSSESLEVELS: the players and what they keep) are copied over as CopyEntityInWorld copies,
  // their links to each other kept and those to what stays behind cleared, players into the slots they held
  // with their scripted input, and woOld is cleared. The session then runs this world, and the crossed
  // entities that announce it receive EPostLevelChange.
  void ChangeLevelFrom_t(CWorld &woOld, const CTFileName &fnmWorld);
  // Saved games (World/WorldPersistence.cpp): a polygon pointer as brush and polygon index, -1 -1 for none.
  // Reading throws on indices this world's brushes do not have.
  void WritePolygonIndex_t(CTStream &strm, const CBrushPolygon *pbpo) const;
  CBrushPolygon *ReadPolygonIndex_t(CTStream &strm) const;

  // --- range queries (World/RangeQuery.cpp); results in creation order, destroyed entities left out ---
  // Entities whose position lies in the box (faces included).
  void FindEntitiesInBox(const FLOATaabbox3D &box, std::vector<CEntity *> &apenInside) const;
  // Entities whose bounding box touches the box.
  void FindEntitiesNearBox(const FLOATaabbox3D &box, std::vector<CEntity *> &apenNear) const;
  // Entities whose bounding box comes within the radius of the centre.
  void FindEntitiesInSphere(const FLOAT3D &vCenter, FLOAT fRadius, std::vector<CEntity *> &apenInside) const;

  // --- geometry, physics and ray casts (World/PhysicsWorld.cpp, World/CastRay.cpp) ---
  // The brush archive: every brush in the order added, each with its mips (CBrush::GetBrushMips).
  std::vector<std::unique_ptr<CBrush>> wo_abrBrushes;
  std::vector<std::unique_ptr<CBrushSector>> wo_absSectors;
  std::vector<CSurfaceType> wo_astSurfaceTypes;
  std::vector<CContentType> wo_actContentTypes;
  std::vector<CEnvironmentType> wo_aetEnvironmentTypes;
  // The loaded library classes' world hooks: the initialisation runs when the world is made (the tables a
  // world file or a saved game brings then stand over its rows), the animation before each RenderView.
  void RunWorldInitHooks();
  void RunWorldAnimationHooks();
  // What polygons name besides (World/WorldTables.h): texture movements, blendings and illumination names.
  std::vector<CTextureTransformation> wo_attTextureTransformations;
  std::vector<CTextureBlending> wo_atbTextureBlendings;
  std::vector<CIlluminationType> wo_aitIlluminationTypes;
  // Gravity where no sector gives a force.
  CForceStrength wo_fsGravity = {FLOAT3D(0.0f, -1.0f, 0.0f), 30.0f};
  // Each player slot's action for the next tick.
  std::vector<CPlayerAction> wo_apaActions;
  // A brush from its faces (in the owner's frame; absolute when none); throws when they close no volume.
  CBrush *AddBrush(const std::vector<CBrushFace> &abfFaces, CEntity *penOwner = nullptr);
  CBrushSector *AddSector(const std::vector<FLOATplane3D> &aplVolume, INDEX iContentType,
                          INDEX iEnvironmentType = 0, CEntity *penOwner = nullptr);
  void ClearGeometry();
  // The last-added sector holding the point; none outside every sector.
  CBrushSector *GetSectorFromPoint(const FLOAT3D &vPoint) const;
  const CContentType &GetContentType(INDEX iContent) const;
  const CSurfaceType &GetSurfaceType(INDEX iSurface) const;
  // Gravity and field force at a point, from the sector's force entity, its own field or the world's gravity.
  void GetForce(const FLOAT3D &vPoint, CForceStrength &fsGravity, CForceStrength &fsField) const;
  void SetPlayerAction(INDEX iSlot, const CPlayerAction &pa);
  // The slot's client sends nothing, as a stalled client does: its player gets no ApplyAction until the
  // slot's next SetPlayerAction.
  void WithholdPlayerAction(INDEX iSlot);
  std::vector<bool> wo_abActionsWithheld;
  // Casts a ray; fills the hit fields of crRay.
  void CastRay(CCastRay &crRay);
  // Casts the same ray on past its last hit.
  void ContinueCast(CCastRay &crRay);
  // A copy of an entity in this world that goes on as the original does: CopyEntity, then what a load gives
  // an entity beside its properties (collision boxes, model, motion, the player's character and view), its
  // state stack, health and timer, and with bCopyFlags its entity flags. It is not initialised again: it runs
  // on from where the original stands (a spawner that wants a fresh start ends it and initialises it).
  CEntity *CopyEntityInWorld(CEntity *penOriginal, const CPlacement3D &plNew, BOOL bCopyFlags = TRUE);
  // Hands every player in slot order the action held for its slot (the tick does this first, before the
  // timers fire and the movers move).
  void ApplyPlayerActions();

  // --- accelerated collision queries and ray casts (World/PhysicsWorld.cpp, World/CastRay.cpp) ---
  // Off, they scan every brush and entity as they once did; tests and benchmarks compare the two.
  bool wo_bAcceleratedQueries = true;
  // Brushes by where they are, filed by AddBrush and emptied by ClearGeometry.
  CBrushGrid wo_bgBrushGrid;

  // --- geometry of destroyed entities and predictor ids (World/PhysicsWorld.cpp, Network/Prediction.cpp) ---
  // Removes the brushes and sectors of destroyed entities, files the rest in the brush grid again and lets go
  // of stood-on polygons that went with them. The end of the tick and saving call it; polygon pointers such
  // as ray results are valid until then.
  void RemoveDestroyedGeometry();
  // Predictors are this machine's own: their ids count down from the top and never advance wo_ulNextEntityID,
  // so every machine numbers the level's entities alike. Saved and loaded ids stay below the first of them.
  static constexpr ULONG FirstPredictorID = 0x80000000u;
  ULONG wo_ulNextPredictorID = 0xFFFFFFFFu;

  // --- resting bodies (Entities/MovableRest.cpp) ---
  // A body that a full step left exactly as it was sleeps through later steps while nothing it depends on
  // changes; off, every body takes the full step (tests compare the two).
  bool wo_bSleepingBodies = true;
  // Counts the force changes entities announced (CEntity::NotifyGravityChanged): a body at rest wakes at one.
  ULONG wo_ulGravityChanges = 0;

  // --- what the renderer was asked to make again (World/EffectQueries.cpp) ---
  // Each CEntity::UncacheShadowsForGradient, in order: the asking entity's id and the gradient number.
  struct CUncachedGradient {
    ULONG ug_ulEntityID;
    INDEX ug_iGradient;
  };
  std::vector<CUncachedGradient> wo_augUncachedGradients;
  // Events queued and not yet delivered: a step that queues none sent nothing.
  size_t QueuedEventsCount() const { return wo_aseSentEvents.size() - wo_iNextSentEvent; }

  // What an empty world holds besides entities and geometry: name, file name, seed, next id, gravity, the
  // surface, content and environment tables, player slots and their actions. A load takes it before it starts
  // and, when it fails, empties the world and puts it back, so a failed load leaves the world as it was.
  class ENGINE_API CRestorePoint {
  public:
    explicit CRestorePoint(const CWorld &wo);
    void Restore(CWorld &wo) const;

  private:
    CTString rp_strName;
    CTFileName rp_fnmFileName;
    ULONG rp_ulRandomSeed;
    ULONG rp_ulNextEntityID;
    CForceStrength rp_fsGravity;
    INDEX rp_ctSlots;
    std::vector<CSurfaceType> rp_astSurfaceTypes;
    std::vector<CContentType> rp_actContentTypes;
    std::vector<CEnvironmentType> rp_aetEnvironmentTypes;
    std::vector<CPlayerAction> rp_apaActions;
  };

private:
  struct SentEvent {
    CEntityPointer se_penTarget;
    std::unique_ptr<CEntityEvent> se_pee;
  };
  // Events waiting from wo_iNextSentEvent on; emptied when all are delivered, keeping its storage.
  std::vector<SentEvent> wo_aseSentEvents;
  size_t wo_iNextSentEvent = 0;
  bool wo_bHandlingEvents = false;
  // Destroyed entities, released when no handler can still be running on them.
  std::vector<CEntity *> wo_apenDestroyed;
  // Movable entities in creation order, and the entities whose timer may be set (in no order); destroyed
  // entities leave both.
  std::vector<CMovableEntity *> wo_apenMovers;
  std::vector<CRationalEntity *> wo_apenTimers;
  // Scratch of the tick, keeping its storage: the movers of this tick and the timers due in it.
  struct DueTimer {
    CEntityPointer dt_pen;
    TIME dt_tmTimer;
    ULONG dt_ulOrder;
    ULONG dt_ulChanges;
  };
  std::vector<CEntityPointer> wo_apenMoving;
  std::vector<DueTimer> wo_adtDue;
  friend class CEntity;
  // Gives enCopy, just made in this world, what CopyEntityInWorld copies beside the properties. References
  // the engine state holds are taken through pMap (an entity of enOriginal's world to its counterpart here).
  void CopyRunningState(CEntity &enCopy, const CEntity &enOriginal, BOOL bCopyFlags,
                        const std::function<CEntity *(CEntity *)> &pMap);
  void RemoveDestroyed(CEntity *pen);
  void ReleaseDestroyed();
  void FireTimers();
};
