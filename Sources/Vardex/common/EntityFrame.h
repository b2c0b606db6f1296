#pragma once
// The frame every entity class of the library is written in: export macro, table rows one per line, the class
// record, and the event pattern.
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>

#include <cstddef>
#include <new>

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

// --- component table ---
#define VX_COMPONENTS(Class)                                                                                 \
  struct Class##_Components {                                                                                \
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

// --- state-handler table ---
#define VX_STATES(Class)                                                                                     \
  struct Class##_States {                                                                                    \
    using VxStateClass = Class;                                                                              \
    static CEventHandlerEntry aehe[];                                                                        \
  };                                                                                                         \
  CEventHandlerEntry Class##_States::aehe[] =
// state id, replaced base state or -1, handler member
#define VX_STATE(Id, BaseId, Handler)                                                                        \
  CEventHandlerEntry {                                                                                       \
    (SLONG)(Id), (SLONG)(BaseId), static_cast<CEntityHandler>(&VxStateClass::Handler), "", #Handler          \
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
