#pragma once
#include <Engine/Base/CTString.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Entities/EntityEvent.h>
#include <Engine/Entities/EntityPointer.h>
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Placement.h>

#include <new>
#include <vector>

class CTStream;
class CWorld;
class CPlayerEntity;

// Entity flags.
#define ENF_SELECTED (1UL << 0)
#define ENF_ZONING (1UL << 1)
#define ENF_DELETED (1UL << 2)
#define ENF_ALIVE (1UL << 3)
#define ENF_INRENDERING (1UL << 4)
#define ENF_VALIDSHADINGINFO (1UL << 5)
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
  ULONG en_ulPhysicsFlags = 0;
  ULONG en_ulCollisionFlags = 0;
  RenderType en_RenderType = RT_NONE;
  CPlacement3D en_plPlacement;
  FLOATmatrix3D en_mRotation;
  CWorld *en_pwoWorld = nullptr;
  CDLLEntityClass *en_pdecClass = nullptr;
  ULONG en_ulID = 0;
  INDEX en_ctReferences = 0;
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
  virtual void ReceiveDamage(CEntity *penInflictor, INDEX dmtType, FLOAT fDamageAmmount, const FLOAT3D &vHitPoint,
                             const FLOAT3D &vDirection);
  virtual void GetLerpedPlacement(CPlacement3D &plLerped) const;
  virtual void OnEnd();
  virtual SLONG GetUsedMemory();

  // --- identity ---
  CDLLEntityClass *GetClass() const { return en_pdecClass; }
  CWorld *GetWorld() const { return en_pwoWorld; }
  ULONG GetFlags() const { return en_ulFlags; }
  void SetFlags(ULONG ulFlags) { en_ulFlags = ulFlags; }
  ULONG GetPhysicsFlags() const { return en_ulPhysicsFlags; }
  void SetPhysicsFlags(ULONG ulFlags) { en_ulPhysicsFlags = ulFlags; }
  ULONG GetCollisionFlags() const { return en_ulCollisionFlags; }
  void SetCollisionFlags(ULONG ulFlags) { en_ulCollisionFlags = ulFlags; }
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
  void SetPlacement_internal(const CPlacement3D &pl, const FLOATmatrix3D &m, BOOL bNear);
  // The entity's box in world space (a point at its position until it has a shape).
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
  // Ends the procedure that is running (markers end Main this way).
  void Return(SLONG slThisState, const CEntityEvent &eeReturn);

  // --- events ---
  // Queued; delivered after the sending handler returns, in the order sent.
  void SendEvent(const CEntityEvent &ee);
  // Queued to every entity whose position lies inside the box.
  void SendEventInRange(const CEntityEvent &ee, const FLOATaabbox3D &boxRange);
  // The engine delivers one event: HandleEvent first, then the state stack from the top down.
  void DeliverEvent(const CEntityEvent &ee);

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
};

// An entity with a timer and the full state procedures.
class ENGINE_API CRationalEntity : public CLiveEntity {
public:
  // The time the timer fires, or -1 when none is set.
  TIME en_timeTimer = -1.0f;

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
  void OnEnd() override;
};

// The engine's default constructor for its own records' New hooks.
template <class Type> CEntity *NewEntityOfClass() { return new (std::nothrow) Type; }
