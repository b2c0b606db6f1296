/*
 * Saves, loads, copies and prints the properties of an entity, reaching each value at its byte
 * offset inside the object. Writing, reading and copying sort a type in the same order: plain
 * words, text, entity pointer, then a handler from the registry; a type that fits none of them is
 * passed over. WriteProperties_t puts out a PRPS chunk with a count and, for each property, its
 * id, type, byte length and value. ReadProperties_t uses these to find the matching property or to
 * skip the bytes. Handlers must be registered before entities with such properties are handled.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Math/Quaternion.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>

namespace {
// The map is built on the first call, so registration also works from static initialisers,
// whatever order they run in.
std::map<INDEX, PropertyIO::ObjectPropertyType> &ObjectTypes() {
  static std::map<INDEX, PropertyIO::ObjectPropertyType> mapTypes;
  return mapTypes;
}

// The result points into the map. Nodes of a std::map stay where they are, so later registrations
// of other types leave it valid.
const PropertyIO::ObjectPropertyType *ObjectTypeFor(CEntityProperty::PropertyType ept) {
  auto it = ObjectTypes().find(ept);
  return it == ObjectTypes().end() ? nullptr : &it->second;
}

// Types whose value is plain data of a fixed size, written as 32-bit words.
size_t PlainWords(CEntityProperty::PropertyType ept) {
  // Zero means the type is not plain, and callers use the result directly as a condition. The
  // largest count, 6, is also the size of the local word buffers in this file, so a longer type
  // needs those enlarged first.
  switch (ept) {
  case CEntityProperty::EPT_ENUM:
  case CEntityProperty::EPT_BOOL:
  case CEntityProperty::EPT_FLOAT:
  case CEntityProperty::EPT_COLOR:
  case CEntityProperty::EPT_RANGE:
  case CEntityProperty::EPT_INDEX:
  case CEntityProperty::EPT_ANIMATION:
  case CEntityProperty::EPT_ILLUMINATIONTYPE:
  case CEntityProperty::EPT_ANGLE:
  case CEntityProperty::EPT_FLAGS:
    return 1;
  case CEntityProperty::EPT_FLOAT3D:
  case CEntityProperty::EPT_ANGLE3D:
    return 3;
  case CEntityProperty::EPT_FLOATQUAT3D:
    return 4;
  case CEntityProperty::EPT_FLOATAABBOX3D:
  case CEntityProperty::EPT_PLACEMENT3D:
    return 6;
  default:
    return 0;
  }
}

// Plain types made of floats only: a saved value of one must be finite.
bool IsAllFloats(CEntityProperty::PropertyType ept) {
  // Integer types stay out because every bit pattern is a legal value for them. An index of -1 is
  // 0xFFFFFFFF, which read as a float is a NaN and would be refused.
  switch (ept) {
  case CEntityProperty::EPT_FLOAT:
  case CEntityProperty::EPT_RANGE:
  case CEntityProperty::EPT_ANGLE:
  case CEntityProperty::EPT_FLOAT3D:
  case CEntityProperty::EPT_ANGLE3D:
  case CEntityProperty::EPT_FLOATQUAT3D:
  case CEntityProperty::EPT_FLOATAABBOX3D:
  case CEntityProperty::EPT_PLACEMENT3D:
    return true;
  default:
    return false;
  }
}

// Values of all four types are accessed through a CTString pointer, so CTFileName has to remain
// usable as a CTString at the same address.
bool IsText(CEntityProperty::PropertyType ept) {
  return ept == CEntityProperty::EPT_STRING || ept == CEntityProperty::EPT_STRINGTRANS ||
         ept == CEntityProperty::EPT_FILENAME || ept == CEntityProperty::EPT_FILENAMENODEP;
}

// The words of a plain value; the members are floats or 32-bit integers laid out one after the other.
void PlainToWords(const void *pvValue, size_t ctWords, ULONG *aulWords) {
  // Copying bytes keeps the exact bit pattern and avoids reading a float through an integer
  // pointer; 1.0f becomes 0x3F800000.
  std::memcpy(aulWords, pvValue, ctWords * sizeof(ULONG));
}
} // namespace

// This is the size in memory, not in a stream: an entity pointer takes sizeof(CEntityPointer) here
// but is saved as one ULONG.
size_t CEntityProperty::SizeOfType(PropertyType ept) {
  switch (ept) {
  case EPT_STRING:
  case EPT_STRINGTRANS:
    return sizeof(CTString);
  case EPT_FILENAME:
  case EPT_FILENAMENODEP:
    return sizeof(CTFileName);
  case EPT_ENTITYPTR:
    return sizeof(CEntityPointer);
  case EPT_FLOATAABBOX3D:
    return sizeof(FLOATaabbox3D);
  case EPT_PLACEMENT3D:
    return sizeof(CPlacement3D);
  case EPT_FLOATQUAT3D:
    return sizeof(FLOATquat3D);
  default:
    // A vector gives 3 words, so 12 bytes. Object types such as models and sounds have no plain
    // words and give 0.
    return PlainWords(ept) * sizeof(ULONG);
  }
}

const char *CEntityProperty::TypeName(PropertyType ept) {
  switch (ept) {
  case EPT_ENUM:
    return "enum";
  case EPT_BOOL:
    return "bool";
  case EPT_FLOAT:
    return "float";
  case EPT_COLOR:
    return "color";
  case EPT_STRING:
    return "string";
  case EPT_RANGE:
    return "range";
  case EPT_ENTITYPTR:
    return "entity";
  case EPT_FILENAME:
    return "filename";
  case EPT_INDEX:
    return "index";
  case EPT_ANIMATION:
    return "animation";
  case EPT_ILLUMINATIONTYPE:
    return "illumination";
  case EPT_FLOATAABBOX3D:
    return "box";
  case EPT_ANGLE:
    return "angle";
  case EPT_FLOAT3D:
    return "vector";
  case EPT_ANGLE3D:
    return "angle3d";
  case EPT_MODELOBJECT:
    return "model";
  case EPT_PLACEMENT3D:
    return "placement";
  case EPT_ANIMOBJECT:
    return "animobject";
  case EPT_FILENAMENODEP:
    return "worldfile";
  case EPT_SOUNDOBJECT:
    return "sound";
  case EPT_STRINGTRANS:
    return "message";
  case EPT_FLOATQUAT3D:
    return "quaternion";
  case EPT_FLAGS:
    return "flags";
  case EPT_MODELINSTANCE:
    return "modelinstance";
  default:
    return "none";
  }
}

namespace PropertyIO {

// Collects the class chain from the derived class up and then walks it backwards, so base class
// properties come first. With C derived from B and B from A, the order is A, B, C. A null class
// gives an empty list. The pointers refer to the classes' own tables and are good only as long as
// those are.
std::vector<const CEntityProperty *> AllProperties(const CDLLEntityClass *pdec) {
  std::vector<const CDLLEntityClass *> apdecChain;
  for (; pdec != nullptr; pdec = pdec->dec_pdecBase)
    apdecChain.push_back(pdec);
  std::vector<const CEntityProperty *> aep;
  for (auto it = apdecChain.rbegin(); it != apdecChain.rend(); ++it) {
    for (INDEX i = 0; i < (*it)->dec_ctProperties; i++)
      aep.push_back(&(*it)->dec_aepProperties[i]);
  }
  return aep;
}

// Writes the bare value with no header. A type without a handler writes nothing, and its property
// is then saved with length 0.
static void WriteValue_t(const CEntity *pen, const CEntityProperty &ep, CTStream &strm) {
  const void *pvValue = (const UBYTE *)pen + ep.ep_slOffset;
  if (const size_t ctWords = PlainWords(ep.ep_eptType)) {
    ULONG aulWords[6];
    PlainToWords(pvValue, ctWords, aulWords);
    for (size_t i = 0; i < ctWords; i++)
      strm.Write_t(aulWords[i]);
  } else if (IsText(ep.ep_eptType)) {
    strm.Write_t(*(const CTString *)pvValue);
  } else if (ep.ep_eptType == CEntityProperty::EPT_ENTITYPTR) {
    // A destroyed entity is not saved, so a pointer to one that is not released yet is none, now as after a
    // load.
    const CEntity *penTarget = ((const CEntityPointer *)pvValue)->get();
    // Id 0 stands for no entity, and ReadValue_t turns it back into a null pointer.
    strm.Write_t((ULONG)(penTarget != nullptr && !penTarget->IsDestroyed() ? penTarget->en_ulID : 0));
  } else if (const ObjectPropertyType *popt = ObjectTypeFor(ep.ep_eptType)) {
    popt->opt_pWrite(pvValue, strm);
  }
}

void WriteProperties_t(const CEntity *pen, CTStream &strm) {
  const std::vector<const CEntityProperty *> aep = AllProperties(pen->en_pdecClass);
  strm.WriteID_t("PRPS");
  strm.Write_t((SLONG)aep.size());
  for (const CEntityProperty *pep : aep) {
    // The length goes before the value but is known only after writing it, as strings and handlers
    // vary in size, so each value is first written to memory. A vector becomes id, type, 12 and
    // then 12 bytes. ReadProperties_t relies on this order.
    CTMemoryStream strmValue;
    WriteValue_t(pen, *pep, strmValue);
    strm.Write_t((ULONG)pep->ep_ulId);
    strm.Write_t((SLONG)pep->ep_eptType);
    strm.Write_t((SLONG)strmValue.GetStreamSize());
    strm.Write_t(strmValue.GetBuffer(), strmValue.GetStreamSize());
  }
}

// Replaces the value in place. The caller must already have checked that the stored type equals
// the type of ep, since the value itself carries no type.
static void ReadValue_t(CEntity *pen, const CEntityProperty &ep, CTStream &strm,
                        const std::function<CEntity *(ULONG)> &pResolve) {
  void *pvValue = (UBYTE *)pen + ep.ep_slOffset;
  if (const size_t ctWords = PlainWords(ep.ep_eptType)) {
    ULONG aulWords[6];
    for (size_t i = 0; i < ctWords; i++) {
      strm.Read_t(aulWords[i]);
      if (IsAllFloats(ep.ep_eptType) && !std::isfinite(std::bit_cast<FLOAT>(aulWords[i]))) {
        ThrowF_t("Bad number in property 0x%X of '%s' in %s", (unsigned)ep.ep_ulId,
                 pen->en_pdecClass->dec_strName, strm.GetDescription().c_str());
      }
    }
    // Stored only after all words have been read and checked, so a failure halfway leaves the old
    // value whole.
    std::memcpy(pvValue, aulWords, ctWords * sizeof(ULONG));
  } else if (IsText(ep.ep_eptType)) {
    strm.Read_t(*(CTString *)pvValue);
  } else if (ep.ep_eptType == CEntityProperty::EPT_ENTITYPTR) {
    ULONG ulID = 0;
    // The id is read even when pResolve is empty, to keep the stream in step; the pointer then
    // becomes null.
    strm.Read_t(ulID);
    *(CEntityPointer *)pvValue = (ulID != 0 && pResolve) ? pResolve(ulID) : nullptr;
  } else if (const ObjectPropertyType *popt = ObjectTypeFor(ep.ep_eptType)) {
    // The handler must consume exactly what its writer produced, because ReadProperties_t compares
    // the end position with the stored length.
    popt->opt_pRead(pvValue, strm);
  }
}

// Matches by id and not by position, so a class may gain, lose or reorder properties and still
// load older data. Properties absent from the stream keep their current values. When it throws,
// those already read stay changed.
void ReadProperties_t(CEntity *pen, CTStream &strm, const std::function<CEntity *(ULONG)> &pResolve) {
  strm.ExpectID_t("PRPS");
  SLONG ctProperties = 0;
  strm.Read_t(ctProperties);
  if (ctProperties < 0)
    ThrowF_t("Bad property count %d in %s", (int)ctProperties, strm.GetDescription().c_str());
  for (SLONG i = 0; i < ctProperties; i++) {
    ULONG ulId = 0;
    SLONG slType = 0, slLength = 0;
    strm.Read_t(ulId);
    strm.Read_t(slType);
    strm.Read_t(slLength);
    // Comparing with the bytes that remain keeps slEnd inside the stream: with 10 bytes left, a
    // length of 12 is refused.
    if (slLength < 0 || slLength > strm.GetStreamSize() - strm.GetPos_t()) {
      ThrowF_t("Bad length of property 0x%X in %s", (unsigned)ulId, strm.GetDescription().c_str());
    }
    const SLONG slEnd = strm.GetPos_t() + slLength;
    const CEntityProperty *pep = pen->en_pdecClass->PropertyForId(ulId);
    // The type must agree as well. An id whose type has changed is skipped instead of having its
    // bytes read as another kind of value.
    if (pep != nullptr && pep->ep_eptType == slType) ReadValue_t(pen, *pep, strm, pResolve);
    // Being off the end has two meanings. A property that was read and used a different number of
    // bytes is an error; one that was not read is simply stepped over.
    if (strm.GetPos_t() != slEnd) {
      if (pep != nullptr && pep->ep_eptType == slType) {
        // The byte count is worked back from the end: start 100, length 12 and position 104 give
        // 104 - 112 + 12 = 4.
        ThrowF_t("Property 0x%X of '%s' read %d bytes of %d in %s", (unsigned)ulId,
                 pen->en_pdecClass->dec_strName, (int)(strm.GetPos_t() - slEnd + slLength), (int)slLength,
                 strm.GetDescription().c_str());
      }
      strm.SetPos_t(slEnd);
    }
  }
}

// Offsets come from the source's class and are applied to both objects, so the target must be of
// that class or derived from it. Entity pointers are copied as they are, so both entities then
// refer to the same one.
void CopyProperties(CEntity *penTarget, const CEntity *penSource) {
  for (const CEntityProperty *pep : AllProperties(penSource->en_pdecClass)) {
    const void *pvSource = (const UBYTE *)penSource + pep->ep_slOffset;
    void *pvTarget = (UBYTE *)penTarget + pep->ep_slOffset;
    if (const size_t ctWords = PlainWords(pep->ep_eptType)) {
      std::memcpy(pvTarget, pvSource, ctWords * sizeof(ULONG));
    } else if (IsText(pep->ep_eptType)) {
      *(CTString *)pvTarget = *(const CTString *)pvSource;
    } else if (pep->ep_eptType == CEntityProperty::EPT_ENTITYPTR) {
      *(CEntityPointer *)pvTarget = *(const CEntityPointer *)pvSource;
    } else if (const ObjectPropertyType *popt = ObjectTypeFor(pep->ep_eptType)) {
      popt->opt_pCopy(pvTarget, pvSource);
    }
  }
}

// Makes text for people to read, not for loading back: %g keeps six significant digits, so
// 0.1234567 shows as 0.123457.
CTString ValueText(const CEntity *pen, const CEntityProperty &ep) {
  const void *pvValue = (const UBYTE *)pen + ep.ep_slOffset;
  switch (ep.ep_eptType) {
  case CEntityProperty::EPT_ENUM: {
    const INDEX iValue = *(const INDEX *)pvValue;
    // Without a name table, or for a value it does not list, the bare number is shown: 2 "Red"
    // against 2.
    const char *strName = ep.ep_pepetEnum != nullptr ? ep.ep_pepetEnum->NameForValue(iValue) : nullptr;
    return strName != nullptr ? FormatString("%d \"%s\"", (int)iValue, strName)
                              : FormatString("%d", (int)iValue);
  }
  case CEntityProperty::EPT_BOOL:
    return *(const BOOL *)pvValue ? "TRUE" : "FALSE";
  case CEntityProperty::EPT_FLOAT:
  case CEntityProperty::EPT_RANGE:
  case CEntityProperty::EPT_ANGLE:
    return FormatString("%g", *(const FLOAT *)pvValue);
  case CEntityProperty::EPT_COLOR:
  case CEntityProperty::EPT_FLAGS:
    return FormatString("0x%08X", *(const ULONG *)pvValue);
  case CEntityProperty::EPT_INDEX:
  case CEntityProperty::EPT_ANIMATION:
  case CEntityProperty::EPT_ILLUMINATIONTYPE:
    return FormatString("%d", *(const INDEX *)pvValue);
  case CEntityProperty::EPT_STRING:
  case CEntityProperty::EPT_STRINGTRANS:
  case CEntityProperty::EPT_FILENAME:
  case CEntityProperty::EPT_FILENAMENODEP:
    return "\"" + *(const CTString *)pvValue + "\"";
  case CEntityProperty::EPT_ENTITYPTR: {
    const CEntity *penTarget = ((const CEntityPointer *)pvValue)->get();
    // A destroyed target counts as none, just as in WriteValue_t.
    if (penTarget == nullptr || penTarget->IsDestroyed()) return "none";
    // An unnamed entity with id 17 shows as #17, one named Door as @Door.
    return penTarget->GetName().IsEmpty() ? FormatString("#%u", (unsigned)penTarget->en_ulID)
                                          : "@" + penTarget->GetName();
  }
  default:
    break;
  }
  // The plain types that get past the switch are vectors, angle triples, quaternions, boxes and
  // placements, all made of floats, so reading the words as FLOAT is right. A new plain type with
  // integers needs its own case above.
  if (const size_t ctWords = PlainWords(ep.ep_eptType)) {
    FLOAT af[6];
    std::memcpy(af, pvValue, ctWords * sizeof(FLOAT));
    CTString str = "(";
    for (size_t i = 0; i < ctWords; i++)
      str.AppendF(i == 0 ? "%g" : ", %g", af[i]);
    return str + ")";
  }
  if (const ObjectPropertyType *popt = ObjectTypeFor(ep.ep_eptType)) return popt->opt_pText(pvValue);
  return "";
}

// Registering a type again replaces its handler. A handler for a plain, text or entity pointer
// type would not be reached, as those are tested first.
void RegisterObjectPropertyType(CEntityProperty::PropertyType ept, const ObjectPropertyType &opt) {
  ObjectTypes()[ept] = opt;
}

} // namespace PropertyIO
