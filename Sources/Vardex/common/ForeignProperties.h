#pragma once
// The one way to read a class that is not built yet: each entry names the class file it stands for, the
// property's id (or display name) and type, and the read gives none when the entity's class has no such
// property of that type. A class that exists is read through its members after a test of its record
// (VxAs in the frame); the registry test fails, naming the entry, once a class of an entry's file registers,
// so that no entry outlives its class. Writes go through ForeignSet alone.
#include "common/ClassNames.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Models/ModelObject.h>

#include <array>
#include <type_traits>

namespace ForeignProperties {

template <class Type> struct Entry {
  const char *fe_strClassFile;
  ULONG fe_ulId;          // 0 for a property known by its display name alone
  const char *fe_strName; // the display name for those, else nullptr
  CEntityProperty::PropertyType fe_eptType;
};

// ENTRY(name, C++ type, property type, class file, id, display name), one line each. Every class that was
// read this way is built now, so the list is empty.
#define VX_FOREIGN_PROPERTIES(ENTRY)

#define VX_FOREIGN_ENTRY(Name, Type, Ept, File, Id, DisplayName)                                             \
  inline constexpr Entry<Type> Name{File, Id, DisplayName, CEntityProperty::Ept};
VX_FOREIGN_PROPERTIES(VX_FOREIGN_ENTRY)
#undef VX_FOREIGN_ENTRY

// Every entry by name with its class file, for the registry test.
struct EntryName {
  const char *en_strEntry;
  const char *en_strClassFile;
};
#define VX_FOREIGN_ENTRY_COUNT(Name, Type, Ept, File, Id, DisplayName) +1
#define VX_FOREIGN_ENTRY_NAME(Name, Type, Ept, File, Id, DisplayName) EntryName{#Name, File},
inline constexpr std::array<EntryName, 0 VX_FOREIGN_PROPERTIES(VX_FOREIGN_ENTRY_COUNT)> _aenEntries{
    {VX_FOREIGN_PROPERTIES(VX_FOREIGN_ENTRY_NAME)}};
#undef VX_FOREIGN_ENTRY_NAME
#undef VX_FOREIGN_ENTRY_COUNT

// The row of the entity's class an entry names, none when it has no such property of that type.
template <class Type> const CEntityProperty *EntryRow(const CEntity *pen, const Entry<Type> &fe) {
  if (pen == nullptr || pen->GetClass() == nullptr) return nullptr;
  const CEntityProperty *pep = fe.fe_strName != nullptr ? pen->GetClass()->PropertyForName(fe.fe_strName)
                                                        : pen->GetClass()->PropertyForId(fe.fe_ulId);
  return pep != nullptr && pep->ep_eptType == fe.fe_eptType ? pep : nullptr;
}

// The value an entry names; none when the entity's class has no such property.
template <class Type> const Type *ForeignValue(const CEntity *pen, const Entry<Type> &fe) {
  const CEntityProperty *pep = EntryRow(pen, fe);
  return pep != nullptr ? &pep->ValueIn<Type>(pen) : nullptr;
}
// The same with a default for the missing property.
template <class Type>
Type ForeignValueOr(const CEntity *pen, const Entry<Type> &fe, std::type_identity_t<Type> tDefault) {
  const Type *pt = ForeignValue(pen, fe);
  return pt != nullptr ? *pt : tDefault;
}
// A resource object (a model the entity holds) to draw with; none when the class has no such property.
template <class Type> Type *ForeignObject(CEntity *pen, const Entry<Type> &fe) {
  const CEntityProperty *pep = EntryRow(pen, fe);
  return pep != nullptr ? &pep->ValueIn<Type>(pen) : nullptr;
}
// Sets the value an entry names; false, setting nothing, when the class has no such property.
template <class Type> bool ForeignSet(CEntity *pen, const Entry<Type> &fe, const Type &tValue) {
  const CEntityProperty *pep = EntryRow(pen, fe);
  if (pep == nullptr) return false;
  pep->ValueIn<Type>(pen) = tValue;
  return true;
}

} // namespace ForeignProperties
