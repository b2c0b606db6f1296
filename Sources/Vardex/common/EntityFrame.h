#pragma once
// The frame every entity class of the library is written in: export macro, table rows one per line, the class
// record, and the event pattern.
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Sound/SoundObject.h>

#include <cstddef>
#include <new>
#include <type_traits>

#define VARDEX_API __attribute__((visibility("default")))

// Hooks without work.
VARDEX_API void VxNoHook();
VARDEX_API void VxNoPrecache(CDLLEntityClass *pdec, INDEX iUser);
VARDEX_API void VxNoWorldHook(CWorld *pwo);

// The New hook: allocates and default-constructs; none when allocation fails.
template <class Class> CEntity *VxNew() {
  return new (std::nothrow) Class;
}

// --- property table ---
// VX_PROPERTIES(CClass) { VX_PROPERTY(...), ... };  one row per property, in the class's order.
// The rows live in a small struct of their own so that the row macros can name the class.
#define VX_PROPERTIES(Class)                                                                                 \
  struct Class##_Properties {                                                                                \
    using VxPropertyClass = Class;                                                                           \
    static CEntityProperty aep[];                                                                            \
  };                                                                                                         \
  CEntityProperty Class##_Properties::aep[] =
// type, enumeration record or nullptr, id, member, display name ("" = hidden), shortcut, colour
#define VX_PROPERTY(Type, Enum, Id, Member, Name, Shortcut, Color)                                           \
  CEntityProperty(CEntityProperty::Type, Enum, Id, (SLONG)offsetof(VxPropertyClass, Member), Name, Shortcut, \
                  Color, 0)
// The colour of the properties the world editor shows of an entity placed in the level.
constexpr COLOR VISIBLE_COLOR = 0x7F0000FFUL;
// The same with row flags (the light's float ranges carry 1).
#define VX_PROPERTY_FLAGS(Type, Enum, Id, Member, Name, Shortcut, Color, Flags)                              \
  CEntityProperty(CEntityProperty::Type, Enum, Id, (SLONG)offsetof(VxPropertyClass, Member), Name, Shortcut, \
                  Color, Flags)
// A class without properties keeps one default row and a count of 0.
#define VX_NO_PROPERTIES(Class)                                                                              \
  struct Class##_Properties {                                                                                \
    static CEntityProperty aep[1];                                                                           \
  };                                                                                                         \
  CEntityProperty Class##_Properties::aep[1] = {CEntityProperty()}
// The number of rows of a class's property table.
#define VX_PROPERTY_COUNT(Class) ((INDEX)ARRAYCOUNT(Class##_Properties::aep))

// Defaults: property members are value-initialised in the header ({}); their defaults stand only in the
// class's SetDefaultProperties, which sets every row of its table. VX_OWN_SOUND_OBJECTS(CClass) there gives
// each sound-object row of the class's own table to the entity, stopped.
#define VX_OWN_SOUND_OBJECTS(Class) VxOwnSoundObjects(this, Class##_Properties::aep, VX_PROPERTY_COUNT(Class))
VARDEX_API void VxOwnSoundObjects(CEntity *pen, const CEntityProperty *aep, INDEX ctRows);

// The ways the classes play their sounds: positioned in the world and fading with distance; looping; cutting
// off the sound the object played before; heard only by the local player.
constexpr ULONG SoundSingle = SOF_3D | SOF_VOLUMETRIC;
constexpr ULONG SoundLoop = SoundSingle | SOF_LOOP;
constexpr ULONG SoundReplacing = SoundSingle | SOF_REPLACE;
constexpr ULONG SoundLoopReplacing = SoundLoop | SOF_REPLACE;
constexpr ULONG SoundLocal = SoundSingle | SOF_LOCAL;

// --- component table ---
// The class names its component ids once, in its header (enum Component : ULONG {MODEL_AXIS = 0xCA01, ...});
// the rows name them, and so does every play and precache. The table's holder derives from the class only so
// that the rows see those names; it is never made.
#define VX_COMPONENTS(Class)                                                                                 \
  struct Class##_Components : Class {                                                                        \
    static CEntityComponent aec[];                                                                           \
  };                                                                                                         \
  CEntityComponent Class##_Components::aec[] =
// kind (ECT_TEXTURE, ECT_MODEL, ECT_CLASS, ECT_SOUND), id, file name with the "EFNM" marker
#define VX_COMPONENT(Kind, Id, FileName) CEntityComponent(CEntityComponent::Kind, Id, FileName)
#define VX_NO_COMPONENTS(Class)                                                                              \
  struct Class##_Components {                                                                                \
    static CEntityComponent aec[1];                                                                          \
  };                                                                                                         \
  CEntityComponent Class##_Components::aec[1] = {CEntityComponent()}
#define VX_COMPONENT_COUNT(Class) ((INDEX)ARRAYCOUNT(Class##_Components::aec))

// --- states ---
// A class lists its states once, in table order, one line each, in a macro named <Class>_STATES that takes
// the two row macros:
//
//   #define CReminder_STATES(PROCEDURE, WAIT)  (each line but the last ends in a backslash)
//     PROCEDURE(WRITTEN, 1, -1, Main)
//     WAIT(TIMER, 0x02bf0001, Main_01, StateMain_02)
//     WAIT(WRITTEN, 0x02bf0002, Main_02)
//
// PROCEDURE(Kind, Id, BaseId, Name) is a state procedure, handled by the member Name. BaseId is the base
// class's state it replaces, named by the base's id (CEnemyBase::StateDeath), or -1.
// WAIT(Kind, Id, Name, ...) is a wait block or continuation of the procedure above it, handled by
// H<Id>_<Name>. Its id is written in eight lower-case hexadecimal digits, as the handler's name carries it.
// Kind says how the handler's body comes about:
//   WRITTEN                          the class defines it: it holds the class's own rule;
//   PASS_ON                          not written yet: it passes every event on;
//   TIMER, Next[, Event]             takes its EBegin, goes on to Next at the timer, passes the rest on;
//   RETURNED, Next[, Event]          the same, but goes on at the EReturn of the procedure called before it;
//   CALL, Procedure, Next[, Event]   calls Procedure at its start, goes on to Next at the EEnd it ends with;
//   CALL_OVERRIDE, Procedure, Next[, Event]  the same, Procedure resolved to the class's override;
//   GOTO, Target[, Event]            goes on to Target at once;
//   GOTO_OVERRIDE, Target[, Event]   the same, Target resolved to the class's override;
//   RETURN, Event                    returns from the procedure with Event.
// Next, Procedure and Target are state ids (StateMain_02, CEnemyBase::StateDeath). Event names the class of
// the event the next state is entered with: EInternal unless named, EVoid for a call. Writing a state is
// turning its row into WRITTEN and defining its handler.
//
// In the class, VX_STATE_MEMBERS(<Class>_STATES) declares the handlers (defining those the rows make) and
// the named ids State<Name> (CPlayer::StateMain, CPlayer::StateMain_01); in the source,
// VX_STATE_TABLE(<Class>) builds the table.
#define VX_STATE_MEMBERS(States)                                                                             \
  enum StateId : SLONG { States(VX_STATE_ID_PROCEDURE, VX_STATE_ID_WAIT) };                                  \
  States(VX_STATE_DECLARE_PROCEDURE, VX_STATE_DECLARE_WAIT) static_assert(true)
#define VX_STATE_TABLE(Class)                                                                                \
  VX_STATES(Class) {                                                                                         \
    Class##_STATES(VX_STATE_ROW_PROCEDURE, VX_STATE_ROW_WAIT)                                                \
  }

// A table written row by row, VX_STATES(CClass){VX_STATE(Id, BaseId, Handler), ...}: for the small doubles
// that tests register, whose handlers are written in the class.
#define VX_STATES(Class)                                                                                     \
  struct Class##_States {                                                                                    \
    using VxStateClass = Class;                                                                              \
    static CEventHandlerEntry aehe[];                                                                        \
  };                                                                                                         \
  CEventHandlerEntry Class##_States::aehe[] =
#define VX_STATE(Id, BaseId, Handler) VX_STATE_ENTRY(Id, BaseId, Handler)

// The bodies the state rows make, one helper each. A wait block's helper returns what the handler does.
VARDEX_API BOOL VxGoOnAt(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slGoOnEvent,
                         SLONG slNextState, const CEntityEvent &eeNext);
VARDEX_API BOOL VxCallThenGoOn(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState,
                               SLONG slProcedure, BOOL bOverride, const CEntityEvent &eeInput,
                               SLONG slNextState);
VARDEX_API BOOL VxGoTo(CRationalEntity &en, SLONG slThisState, SLONG slTargetState, BOOL bOverride,
                       const CEntityEvent &eeInput);
VARDEX_API BOOL VxReturnWith(CRationalEntity &en, SLONG slThisState, const CEntityEvent &eeReturn);

// What follows a handler's name for each row kind: the declaration of a written one, or the made body.
#define VX_STATE_BODY_WRITTEN(Id) (const CEntityEvent &);
#define VX_STATE_BODY_PASS_ON(Id)                                                                            \
  (const CEntityEvent &) {                                                                                   \
    return FALSE;                                                                                            \
  }
#define VX_STATE_BODY_TIMER(Id, Next, ...)                                                                   \
  (const CEntityEvent &ee) {                                                                                 \
    return VxGoOnAt(*this, ee, Id, EVENTCODE_ETimer, Next,                                                   \
                    VX_EVENT_OR(EInternal __VA_OPT__(, ) __VA_ARGS__)());                                    \
  }
#define VX_STATE_BODY_RETURNED(Id, Next, ...)                                                                \
  (const CEntityEvent &ee) {                                                                                 \
    return VxGoOnAt(*this, ee, Id, EVENTCODE_EReturn, Next,                                                  \
                    VX_EVENT_OR(EInternal __VA_OPT__(, ) __VA_ARGS__)());                                    \
  }
#define VX_STATE_BODY_CALL(Id, Procedure, Next, ...)                                                         \
  (const CEntityEvent &ee) {                                                                                 \
    return VxCallThenGoOn(*this, ee, Id, Procedure, FALSE, VX_EVENT_OR(EVoid __VA_OPT__(, ) __VA_ARGS__)(),  \
                          Next);                                                                             \
  }
#define VX_STATE_BODY_CALL_OVERRIDE(Id, Procedure, Next, ...)                                                \
  (const CEntityEvent &ee) {                                                                                 \
    return VxCallThenGoOn(*this, ee, Id, Procedure, TRUE, VX_EVENT_OR(EVoid __VA_OPT__(, ) __VA_ARGS__)(),   \
                          Next);                                                                             \
  }
#define VX_STATE_BODY_GOTO(Id, Target, ...)                                                                  \
  (const CEntityEvent &) {                                                                                   \
    return VxGoTo(*this, Id, Target, FALSE, VX_EVENT_OR(EInternal __VA_OPT__(, ) __VA_ARGS__)());            \
  }
#define VX_STATE_BODY_GOTO_OVERRIDE(Id, Target, ...)                                                         \
  (const CEntityEvent &) {                                                                                   \
    return VxGoTo(*this, Id, Target, TRUE, VX_EVENT_OR(EInternal __VA_OPT__(, ) __VA_ARGS__)());             \
  }
#define VX_STATE_BODY_RETURN(Id, Event)                                                                      \
  (const CEntityEvent &) {                                                                                   \
    return VxReturnWith(*this, Id, Event());                                                                 \
  }
// The event a row names, else the kind's default: VX_EVENT_OR(EInternal) is EInternal,
// VX_EVENT_OR(EInternal, EBegin) is EBegin.
#define VX_EVENT_OR(Default, ...) VX_EVENT_OR_FIRST(__VA_ARGS__ __VA_OPT__(, ) Default)
#define VX_EVENT_OR_FIRST(First, ...) First
#define VX_WAIT_HANDLER(Id, Name) H##Id##_##Name
#define VX_STATE_ID_PROCEDURE(Kind, Id, BaseId, Name) State##Name = (Id),
#define VX_STATE_ID_WAIT(Kind, Id, Name, ...) State##Name = (Id),
#define VX_STATE_DECLARE_PROCEDURE(Kind, Id, BaseId, Name) BOOL Name VX_STATE_BODY_##Kind(Id)
#define VX_STATE_DECLARE_WAIT(Kind, Id, Name, ...)                                                           \
  BOOL VX_WAIT_HANDLER(Id, Name) VX_STATE_BODY_##Kind(Id __VA_OPT__(, ) __VA_ARGS__)
#define VX_STATE_ROW_PROCEDURE(Kind, Id, BaseId, Name) VX_STATE_ROW(Id, BaseId, Name),
#define VX_STATE_ROW_WAIT(Kind, Id, Name, ...)                                                               \
  VX_STATE_ROW(VxWaitId(Id, VX_STRING(VX_WAIT_HANDLER(Id, Name))), -1, VX_WAIT_HANDLER(Id, Name)),
#define VX_STATE_ROW(Id, BaseId, Handler) VX_STATE_ENTRY(Id, BaseId, Handler)
#define VX_STATE_ENTRY(Id, BaseId, Handler)                                                                  \
  CEventHandlerEntry {                                                                                       \
    (SLONG)(Id), (SLONG)(BaseId), static_cast<CEntityHandler>(&VxStateClass::Handler), "", #Handler          \
  }
#define VX_STRING(Text) VX_STRING_(Text)
#define VX_STRING_(Text) #Text

// A wait handler's name is "H0x" and its id in eight lower-case hexadecimal digits; anything else does not
// compile.
consteval SLONG VxWaitId(SLONG slId, const char *strHandler) {
  const char *strDigits = "0123456789abcdef";
  if (strHandler[0] != 'H' || strHandler[1] != '0' || strHandler[2] != 'x') throw "wait handler name";
  for (INDEX i = 0; i < 8; i++) {
    if (strHandler[3 + i] != strDigits[((ULONG)slId >> (28 - 4 * i)) & 0xF]) throw "wait id digits";
  }
  if (strHandler[11] != '_') throw "wait id digits";
  return slId;
}

// --- the class record ---
// Counts: VX_PROPERTY_COUNT / VX_COMPONENT_COUNT, or 0 for a table that holds only its default row.
#define VX_CLASS_RECORD(Class, ctProperties, ctComponents, BaseRecord, DisplayName, Thumbnail, ClassId,      \
                        InitHook, EndHook, PrecacheHook, WorldInitHook, WorldAnimateHook)                    \
  extern "C" VARDEX_API CDLLEntityClass Class##_DLLClass;                                                    \
  CDLLEntityClass Class##_DLLClass = {Class##_Properties::aep,                                               \
                                      (INDEX)(ctProperties),                                                 \
                                      Class##_States::aehe,                                                  \
                                      (INDEX)ARRAYCOUNT(Class##_States::aehe),                               \
                                      Class##_Components::aec,                                               \
                                      (INDEX)(ctComponents),                                                 \
                                      DisplayName,                                                           \
                                      Thumbnail,                                                             \
                                      ClassId,                                                               \
                                      &BaseRecord,                                                           \
                                      &VxNew<Class>,                                                         \
                                      InitHook,                                                              \
                                      EndHook,                                                               \
                                      PrecacheHook,                                                          \
                                      WorldInitHook,                                                         \
                                      &VxNoHook,                                                             \
                                      WorldAnimateHook,                                                      \
                                      &VxNoHook}
// A record whose hooks do nothing.
#define VX_CLASS_RECORD_PLAIN(Class, ctProperties, ctComponents, BaseRecord, DisplayName, Thumbnail,         \
                              ClassId)                                                                       \
  VX_CLASS_RECORD(Class, ctProperties, ctComponents, BaseRecord, DisplayName, Thumbnail, ClassId, &VxNoHook, \
                  &VxNoHook, &VxNoPrecache, &VxNoWorldHook, &VxNoWorldHook)
#define VX_DECLARE_CLASS_RECORD(Class) extern "C" VARDEX_API CDLLEntityClass Class##_DLLClass

// Another class's entity, read through its members: the entity as CClass when its class is the record's or
// one derived from it, none otherwise. The record, not the display name, decides, so an entity of another
// class that carries the same name is never cast.
template <class Class, class Entity> auto VxAs(Entity *pen, const CDLLEntityClass &dec) {
  using Result = std::conditional_t<std::is_const_v<Entity>, const Class *, Class *>;
  const bool bOf = pen != nullptr && pen->GetClass() != nullptr && pen->GetClass()->IsDerivedFrom(&dec);
  return bOf ? static_cast<Result>(pen) : Result(nullptr);
}
#define VX_AS(Class, pen) VxAs<Class>(VxEntityOf(pen), Class##_DLLClass)
inline CEntity *VxEntityOf(CEntity *pen) {
  return pen;
}
inline const CEntity *VxEntityOf(const CEntity *pen) {
  return pen;
}
inline CEntity *VxEntityOf(const CEntityPointer &pen) {
  return pen.get();
}

// --- events ---
// In the header: the class with its fields, then VX_DECLARE_EVENT_HELPERS(EName).
#define VX_DECLARE_EVENT_HELPERS(Event) VARDEX_API void ClearToDefault(Event &ee)
// In the source: the default constructor with the code, MakeCopy and ClearToDefault.
#define VX_DEFINE_EVENT(Event, Code)                                                                         \
  Event::Event() : CEntityEvent(Code) {}                                                                     \
  CEntityEvent *Event::MakeCopy() {                                                                          \
    return new (std::nothrow) Event(*this);                                                                  \
  }                                                                                                          \
  void ClearToDefault(Event &ee) {                                                                           \
    ee = Event();                                                                                            \
  }
// The members every event class declares.
#define VX_EVENT_MEMBERS(Event)                                                                              \
  Event();                                                                                                   \
  CEntityEvent *MakeCopy() override

// --- enumerations ---
// In the header: the enum type, then VX_DECLARE_ENUM(EnumName).
#define VX_DECLARE_ENUM(Enum)                                                                                \
  VARDEX_API extern CEntityPropertyEnumValue Enum##_values[];                                                \
  VARDEX_API extern CEntityPropertyEnumType Enum##_enum;                                                     \
  inline void ClearToDefault(Enum &e) {                                                                      \
    e = (Enum)0;                                                                                             \
  }
// In the source: VX_ENUM_VALUES(Enum) { {0, "Name"}, ... };  VX_DEFINE_ENUM(Enum);
#define VX_ENUM_VALUES(Enum) CEntityPropertyEnumValue Enum##_values[] =
#define VX_DEFINE_ENUM(Enum)                                                                                 \
  CEntityPropertyEnumType Enum##_enum = {Enum##_values, (INDEX)ARRAYCOUNT(Enum##_values)}
