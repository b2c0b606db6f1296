#pragma once
#include <Engine/Entities/Entity.h>

#include <functional>

class CTStream;

// Saving, loading, copying and printing an entity's properties, driven by its class's property table.
// Each value is written as id, type and byte length, so a saved entity can be read by a class whose table
// has since gained or lost rows: unknown ids are skipped, missing ones keep their defaults.
namespace PropertyIO {
// Every property of the class and its bases, base first.
ENGINE_API std::vector<const CEntityProperty *> AllProperties(const CDLLEntityClass *pdec);

ENGINE_API void WriteProperties_t(const CEntity *pen, CTStream &strm);
// Entity pointers were written as entity ids; pResolve turns them back (none for 0 or unknown ids).
ENGINE_API void ReadProperties_t(CEntity *pen, CTStream &strm,
                                 const std::function<CEntity *(ULONG)> &pResolve);
// Copies every property of penSource into penTarget of the same class.
ENGINE_API void CopyProperties(CEntity *penTarget, const CEntity *penSource);
// The value as text, as the editor lists it ("1.5", "\"text\"", "@name", "0x7F0000FF", "(1, 2, 3)").
ENGINE_API CTString ValueText(const CEntity *pen, const CEntityProperty &ep);

// Object-valued properties (model, animation and sound objects, model instances) are written, read and
// copied by the area that owns their type.
struct ObjectPropertyType {
  void (*opt_pWrite)(const void *pvValue, CTStream &strm);
  void (*opt_pRead)(void *pvValue, CTStream &strm);
  void (*opt_pCopy)(void *pvTarget, const void *pvSource);
  CTString (*opt_pText)(const void *pvValue);
  // Size of the member, for the layout checks.
  size_t opt_ctSize = 0;
};
ENGINE_API void RegisterObjectPropertyType(CEntityProperty::PropertyType ept, const ObjectPropertyType &opt);
} // namespace PropertyIO
