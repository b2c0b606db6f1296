#pragma once
#include <Engine/Base/CTFileName.h>
#include <Engine/Base/Types.h>
#include <initializer_list>

class CEntity;
class CEntityEvent;
class CWorld;
struct CDLLEntityClass;

// The member function a state-handler row names: takes the event, returns 1 when it consumed it.
using CEntityHandler = BOOL (CEntity::*)(const CEntityEvent &ee);

// One value of an enumeration property.
struct CEntityPropertyEnumValue {
  SLONG epev_slValue;
  const char *epev_strName;
};

// An enumeration as the editor shows it: its value rows and their count.
struct ENGINE_API CEntityPropertyEnumType {
  const CEntityPropertyEnumValue *epet_aepevValues;
  INDEX epet_ctValues;

  // The name of a value, or none when the value is not named.
  const char *NameForValue(SLONG slValue) const;
  // The value with that name; false when there is none.
  bool ValueForName(const char *strName, SLONG &slValue) const;
};

// One row of a class's property table.
struct ENGINE_API CEntityProperty {
  enum PropertyType : INDEX {
    EPT_PARENT = 0, // not a real type: marks the default row of an empty table
    EPT_ENUM = 1,
    EPT_BOOL = 2,
    EPT_FLOAT = 3,
    EPT_COLOR = 4,
    EPT_STRING = 5,
    EPT_RANGE = 6,
    EPT_ENTITYPTR = 7,
    EPT_FILENAME = 8,
    EPT_INDEX = 9,
    EPT_ANIMATION = 10,
    EPT_ILLUMINATIONTYPE = 11,
    EPT_FLOATAABBOX3D = 12,
    EPT_ANGLE = 13,
    EPT_FLOAT3D = 14,
    EPT_ANGLE3D = 15,
    EPT_MODELOBJECT = 17,
    EPT_PLACEMENT3D = 18,
    EPT_ANIMOBJECT = 19,
    EPT_FILENAMENODEP = 20,
    EPT_SOUNDOBJECT = 21,
    EPT_STRINGTRANS = 22,
    EPT_FLOATQUAT3D = 23,
    EPT_FLAGS = 25,
    EPT_MODELINSTANCE = 26,
  };

  PropertyType ep_eptType = EPT_PARENT;
  const CEntityPropertyEnumType *ep_pepetEnum = nullptr;
  ULONG ep_ulId = 0;
  SLONG ep_slOffset = 0;
  const char *ep_strName = "";
  char ep_chShortcut = 0;
  COLOR ep_colColor = 0;
  ULONG ep_ulFlags = 0;

  constexpr CEntityProperty() = default;
  constexpr CEntityProperty(PropertyType ept, const CEntityPropertyEnumType *pepet, ULONG ulId,
                            SLONG slOffset, const char *strName, char chShortcut, COLOR colColor,
                            ULONG ulFlags)
      : ep_eptType(ept), ep_pepetEnum(pepet), ep_ulId(ulId), ep_slOffset(slOffset),
        ep_strName(strName ? strName : ""), ep_chShortcut(chShortcut), ep_colColor(colColor),
        ep_ulFlags(ulFlags) {}

  bool IsHidden() const { return ep_strName == nullptr || ep_strName[0] == 0; }
  // The member this row describes, inside the given entity.
  template <class Type> Type &ValueIn(CEntity *pen) const { return *(Type *)((UBYTE *)pen + ep_slOffset); }
  template <class Type> const Type &ValueIn(const CEntity *pen) const {
    return *(const Type *)((const UBYTE *)pen + ep_slOffset);
  }
  // Size in bytes of a member of this type (0 for types the engine does not know).
  static size_t SizeOfType(PropertyType ept);
  static const char *TypeName(PropertyType ept);
};

// One row of a class's component table: a resource or a class the class uses, named by id.
struct ENGINE_API CEntityComponent {
  enum ComponentType : INDEX {
    ECT_NONE = 0,
    ECT_TEXTURE = 1,
    ECT_MODEL = 2,
    ECT_CLASS = 3,
    ECT_SOUND = 4,
  };

  ComponentType ec_ectType = ECT_NONE;
  ULONG ec_ulId = 0;
  // The file name as stored, with the four-character file-name marker in front.
  const char *ec_strFileName = "";

  constexpr CEntityComponent() = default;
  constexpr CEntityComponent(ComponentType ect, ULONG ulId, const char *strFileName)
      : ec_ectType(ect), ec_ulId(ulId), ec_strFileName(strFileName ? strFileName : "") {}

  // The file this component names (marker skipped).
  CTFileName FileName() const;
  static const char *TypeName(ComponentType ect);
};

// One row of a class's state-handler table.
struct CEventHandlerEntry {
  SLONG ehe_slState = 0;
  // The base class's state this handler replaces, or -1.
  SLONG ehe_slBaseState = -1;
  CEntityHandler ehe_pHandler = nullptr;
  // The state's name: empty in every row of the library.
  const char *ehe_strName = "";
  // The handler function's own name, kept for stack trails.
  const char *ehe_strHandler = "";
};

// The class record: eighteen fields in this order; the engine reads tables, names, ids and hooks from it.
struct ENGINE_API CDLLEntityClass {
  CEntityProperty *dec_aepProperties;
  INDEX dec_ctProperties;
  CEventHandlerEntry *dec_aeheHandlers;
  INDEX dec_ctHandlers;
  CEntityComponent *dec_aecComponents;
  INDEX dec_ctComponents;
  const char *dec_strName;
  const char *dec_strThumbnail;
  INDEX dec_iID;
  CDLLEntityClass *dec_pdecBase;
  CEntity *(*dec_New)(void);
  void (*dec_OnInitClass)(void);
  void (*dec_OnEndClass)(void);
  void (*dec_OnPrecache)(CDLLEntityClass *pdec, INDEX iUser);
  void (*dec_OnWorldInit)(CWorld *pwo);
  void (*dec_OnSpare1)(void);
  void (*dec_OnWorldAnimate)(CWorld *pwo);
  void (*dec_OnSpare2)(void);

  // This class or a class derived from it has the given display name.
  bool IsDerivedFrom(const char *strName) const;
  bool IsDerivedFrom(const CDLLEntityClass *pdec) const;
  // Lookups through this class and its bases (most derived first).
  const CEntityProperty *PropertyForId(ULONG ulId) const;
  const CEntityProperty *PropertyForName(const char *strName) const;
  const CEntityComponent *ComponentForId(ULONG ulId) const;
  const CEntityComponent *ComponentForTypeAndId(CEntityComponent::ComponentType ect, ULONG ulId) const;
  // The record a class component names, found as the engine finds classes; none when the component is
  // absent or names no known class.
  CDLLEntityClass *ClassForComponent(ULONG ulId) const;
  // The handler of a state id, looked up in this class and then its bases; none when absent.
  const CEventHandlerEntry *HandlerForState(SLONG slState) const;
  // The state that runs for a state id when a jump or call asks for the most derived replacement.
  SLONG ResolveOverride(SLONG slState) const;
  // Name text for a state, for debug stack display.
  const char *HandlerNameForState(SLONG slState) const;

  // Precaching: loads and keeps a component's resource (a class component is resolved to its record).
  void PrecacheModel(ULONG ulId);
  void PrecacheTexture(ULONG ulId);
  void PrecacheSound(ULONG ulId);
  void PrecacheClass(ULONG ulId, INDEX iUser = -1);
  // The same for several components of one kind.
  void PrecacheModels(std::initializer_list<ULONG> aulIds);
  void PrecacheTextures(std::initializer_list<ULONG> aulIds);
  void PrecacheSounds(std::initializer_list<ULONG> aulIds);
};

// The engine's base class records.
extern "C" {
ENGINE_API extern CDLLEntityClass CEntity_DLLClass;
ENGINE_API extern CDLLEntityClass CRationalEntity_DLLClass;
ENGINE_API extern CDLLEntityClass CLiveEntity_DLLClass;
ENGINE_API extern CDLLEntityClass CMovableEntity_DLLClass;
ENGINE_API extern CDLLEntityClass CMovableModelEntity_DLLClass;
ENGINE_API extern CDLLEntityClass CMovableBrushEntity_DLLClass;
ENGINE_API extern CDLLEntityClass CPlayerEntity_DLLClass;
}
