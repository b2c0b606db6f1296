/*
 * Builds plain-text listings of the entity classes in the class registry: a table with one line
 * per class, and a full description of a single class. SortedLibraryClasses takes the entries from
 * the registry, and ClassTable and FindLibraryClass work on such a list, the latter returning an
 * entry that ClassDescription can describe. The description joins a small record of the class with
 * its properties, components and states, each laid out by a text table that measures its columns
 * before printing. Everything is returned as a string, and property defaults come from an entity
 * created in a temporary world.
 */
#include "ClassListing.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <strings.h>

namespace {

CTString Quoted(const char *str) {
  // A null string prints as "", the same as an empty one; quotes inside the text are not escaped.
  return CTString("\"") + (str != nullptr ? str : "") + "\"";
}
CTString Decimal(INDEX i) {
  return FormatString("%d", (int)i);
}
CTString Hex(ULONG ul) {
  return FormatString("0x%08X", (unsigned)ul);
}

CTString BaseName(const CDLLEntityClass *pdec) {
  return pdec->dec_pdecBase != nullptr ? Quoted(pdec->dec_pdecBase->dec_strName) : CTString("(none)");
}

// A file name as the editor shows it: without the stored marker.
CTString ShownFileName(const char *strStored) {
  CTString str = strStored != nullptr ? strStored : "";
  str.RemovePrefix(FILENAME_MARKER);
  return str;
}

// Rows of cells, each column as wide as its widest cell, two blanks between columns; notes are lines that
// stand outside the columns, under the row before them.
class CTextTable {
public:
  void AddRow(std::vector<CTString> astrCells) { tt_arowRows.push_back(Row{std::move(astrCells), false}); }
  void AddNote(const CTString &strLine) { tt_arowRows.push_back(Row{{strLine}, true}); }

  // Works in two passes, because a column's width is known only after every row has been seen.
  // Cells "ID" and "0x00000001" in one column give a width of 10, so "ID" is followed by 8 blanks
  // of padding and the 2 between columns.
  CTString Text(const char *strIndent) const {
    std::vector<size_t> actWidths;
    for (const Row &row : tt_arowRows) {
      // Notes are left out of the measuring, or one long note would widen the first column for all
      // rows.
      if (row.row_bNote) continue;
      // Rows may differ in length; the widths grow to the longest row.
      if (actWidths.size() < row.row_astrCells.size()) actWidths.resize(row.row_astrCells.size(), 0);
      for (size_t i = 0; i < row.row_astrCells.size(); i++) {
        actWidths[i] = std::max(actWidths[i], (size_t)row.row_astrCells[i].Length());
      }
    }
    CTString strText;
    for (const Row &row : tt_arowRows) {
      strText += strIndent;
      if (row.row_bNote) {
        strText += row.row_astrCells[0] + "\n";
        continue;
      }
      for (size_t i = 0; i < row.row_astrCells.size(); i++) {
        // The last cell ends the line unpadded, so lines carry no trailing blanks from padding.
        if (i + 1 == row.row_astrCells.size()) {
          strText += row.row_astrCells[i] + "\n";
        } else {
          strText.AppendF("%-*s  ", (int)actWidths[i], row.row_astrCells[i].c_str());
        }
      }
    }
    return strText;
  }

private:
  struct Row {
    std::vector<CTString> row_astrCells;
    bool row_bNote;
  };
  std::vector<Row> tt_arowRows;
};

// The class whose table holds the row: the class itself or one of its bases.
const CDLLEntityClass *OwnerOfProperty(const CDLLEntityClass *pdec, const CEntityProperty *pep) {
  // Finds the owner by address, so pep must point into a class's property table itself; a copy of
  // the row would match no class and give null.
  for (; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    if (pep >= pdec->dec_aepProperties && pep < pdec->dec_aepProperties + pdec->dec_ctProperties) return pdec;
  }
  return nullptr;
}

// The values go in as notes, so this must be called right after the property's own row is added. A
// flags value 3 named "Open" reads: bit 3 = "Open"; in an enumeration the word "bit" is missing.
void AddEnumValues(CTextTable &tt, const CEntityProperty &ep) {
  if (ep.ep_pepetEnum == nullptr) {
    tt.AddNote("    (no enumeration record)");
    return;
  }
  const bool bFlags = ep.ep_eptType == CEntityProperty::EPT_FLAGS;
  for (INDEX i = 0; i < ep.ep_pepetEnum->epet_ctValues; i++) {
    const CEntityPropertyEnumValue &epev = ep.ep_pepetEnum->epet_aepevValues[i];
    // Flags rows name a bit by its number, enumeration rows a value.
    tt.AddNote(FormatString("    %s%d = %s", bFlags ? "bit " : "", (int)epev.epev_slValue,
                            Quoted(epev.epev_strName).c_str()));
  }
}

CTString PropertiesText(const CDLLEntityClass *pdecClass) {
  const std::vector<const CEntityProperty *> aep = PropertyIO::AllProperties(pdecClass);
  CTString strText = FormatString("\nProperties: %d\n", (int)aep.size());
  if (aep.empty()) return strText;

  // Defaults are read from an entity made the way a world makes one, which runs SetDefaultProperties.
  CWorld woScratch;
  // Stays null when the entity cannot be created; the error is then printed and each default shows
  // as "-", while the rest of the table is still listed.
  const CEntity *penDefault = nullptr;
  try {
    penDefault = woScratch.CreateEntity_t(CPlacement3D(), const_cast<CDLLEntityClass *>(pdecClass));
  } catch (const CTString &strError) {
    strText.AppendF("  (no default values: %s)\n", strError.c_str());
  }

  CTextTable tt;
  tt.AddRow({"ID", "NAME", "TYPE", "SHORTCUT", "COLOR", "DEFAULT"});
  for (const CEntityProperty *pep : aep) {
    CTString strDefault = penDefault != nullptr ? PropertyIO::ValueText(penDefault, *pep) : CTString("-");
    const CDLLEntityClass *pdecOwner = OwnerOfProperty(pdecClass, pep);
    // Only inherited properties name their owner. The default is the last column, so the added
    // text does not widen the others.
    if (pdecOwner != nullptr && pdecOwner != pdecClass)
      strDefault += "  (from " + Quoted(pdecOwner->dec_strName) + ")";
    tt.AddRow({Hex(pep->ep_ulId), pep->IsHidden() ? CTString("(hidden)") : Quoted(pep->ep_strName),
               CEntityProperty::TypeName(pep->ep_eptType),
               pep->ep_chShortcut != 0 ? FormatString("'%c'", pep->ep_chShortcut) : CTString("-"),
               Hex(pep->ep_colColor), strDefault});
    if (pep->ep_eptType == CEntityProperty::EPT_ENUM || pep->ep_eptType == CEntityProperty::EPT_FLAGS) {
      AddEnumValues(tt, *pep);
    }
  }
  return strText + tt.Text("  ");
}

CTString ComponentsText(const CDLLEntityClass *pdec) {
  CTString strText = FormatString("\nComponents: %d\n", (int)pdec->dec_ctComponents);
  if (pdec->dec_ctComponents == 0) return strText;
  CTextTable tt;
  tt.AddRow({"KIND", "ID", "FILE"});
  for (INDEX i = 0; i < pdec->dec_ctComponents; i++) {
    const CEntityComponent &ec = pdec->dec_aecComponents[i];
    tt.AddRow({CEntityComponent::TypeName(ec.ec_ectType), Hex(ec.ec_ulId), ec.FileName()});
  }
  return strText + tt.Text("  ");
}

CTString StatesText(const CDLLEntityClass *pdec) {
  CTString strText = FormatString("\nStates: %d\n", (int)pdec->dec_ctHandlers);
  if (pdec->dec_ctHandlers == 0) return strText;
  CTextTable tt;
  tt.AddRow({"ID", "BASE", "HANDLER"});
  for (INDEX i = 0; i < pdec->dec_ctHandlers; i++) {
    const CEventHandlerEntry &ehe = pdec->dec_aeheHandlers[i];
    // -1 is written as such, since Hex would turn it into 0xFFFFFFFF.
    tt.AddRow({Hex((ULONG)ehe.ehe_slState),
               ehe.ehe_slBaseState == -1 ? CTString("-1") : Hex((ULONG)ehe.ehe_slBaseState),
               ehe.ehe_strHandler != nullptr ? ehe.ehe_strHandler : ""});
  }
  return strText + tt.Text("  ");
}

} // namespace

std::vector<CClassRegistry::Entry> SortedLibraryClasses() {
  std::vector<CClassRegistry::Entry> aeClasses = _pClassRegistry->LibraryClasses();
  std::stable_sort(aeClasses.begin(), aeClasses.end(),
                   [](const CClassRegistry::Entry &a, const CClassRegistry::Entry &b) {
                     // Ids come first and names settle equal ids; entries equal in both keep the
                     // registry's order, as the sort is stable.
                     if (a.cre_pdec->dec_iID != b.cre_pdec->dec_iID)
                       return a.cre_pdec->dec_iID < b.cre_pdec->dec_iID;
                     return CTString(a.cre_pdec->dec_strName) < CTString(b.cre_pdec->dec_strName);
                   });
  return aeClasses;
}

CTString ClassTable(const std::vector<CClassRegistry::Entry> &aeClasses) {
  // Fixed columns, so that a new class is a one-line change of a stored listing.
  const char *strFormat = "%4s  %-30s  %-28s  %5s  %5s  %6s  %s\n";
  CTString strText = FormatString(strFormat, "ID", "NAME", "BASE", "PROPS", "COMPS", "STATES", "CLASS FILE");
  for (const CClassRegistry::Entry &e : aeClasses) {
    const CDLLEntityClass *pdec = e.cre_pdec;
    // Numbers are passed as text because the heading and the rows share one format of strings. The
    // widths are minimums: a longer name shifts the rest of its own line only. PROPS counts the
    // class's own table, while PropertiesText also lists inherited properties, so the two counts
    // can differ.
    strText.AppendF(strFormat, Decimal(pdec->dec_iID).c_str(), Quoted(pdec->dec_strName).c_str(),
                    BaseName(pdec).c_str(), Decimal(pdec->dec_ctProperties).c_str(),
                    Decimal(pdec->dec_ctComponents).c_str(), Decimal(pdec->dec_ctHandlers).c_str(),
                    e.cre_fnmClass.c_str());
  }
  strText.AppendF("%d classes\n", (int)aeClasses.size());
  return strText;
}

// The result points into aeClasses, so it is valid only while that vector lives and is not
// changed; null when nothing matches.
const CClassRegistry::Entry *FindLibraryClass(const std::vector<CClassRegistry::Entry> &aeClasses,
                                              const CTString &strName) {
  // The display name is exact; file names and symbols are matched regardless of case and slash direction.
  for (const CClassRegistry::Entry &e : aeClasses) {
    // All display names are tried before any file name, so an exact name wins over an earlier
    // class whose file or symbol would match.
    if (strName == e.cre_pdec->dec_strName) return &e;
  }
  CTString strWanted = strName;
  std::replace(strWanted.str_String.begin(), strWanted.str_String.end(), '/', '\\');
  auto same = [&](const CTString &strKey) { return strcasecmp(strKey.c_str(), strWanted.c_str()) == 0; };
  for (const CClassRegistry::Entry &e : aeClasses) {
    const CTFileName &fnm = e.cre_fnmClass;
    // With a class file Classes\Door.ecl, "classes/door.ecl", "door" and "cdoor" all find it. When
    // several classes match, the first in the list is taken.
    if (same(fnm) || same(fnm.FileName() + fnm.FileExt()) || same(fnm.FileName()) ||
        same(CClassRegistry::SymbolForClassFile(fnm)) || same("C" + fnm.FileName())) {
      return &e;
    }
  }
  return nullptr;
}

CTString ClassDescription(const CClassRegistry::Entry &eClass) {
  const CDLLEntityClass *pdecClass = eClass.cre_pdec;
  CTString strBases;
  // Starts at the direct base and walks to the root, giving for example: "B" (id 2) < "A" (id 1).
  // A class without a base leaves the text empty, which the record shows as (none).
  for (const CDLLEntityClass *pdec = pdecClass->dec_pdecBase; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    strBases.AppendF("%s%s (id %d)", strBases.IsEmpty() ? "" : " < ", Quoted(pdec->dec_strName).c_str(),
                     (int)pdec->dec_iID);
  }
  CTextTable ttRecord;
  ttRecord.AddRow({"class file", eClass.cre_fnmClass});
  ttRecord.AddRow({"symbol", CClassRegistry::SymbolForClassFile(eClass.cre_fnmClass)});
  ttRecord.AddRow({"id", Decimal(pdecClass->dec_iID)});
  ttRecord.AddRow({"base", strBases.IsEmpty() ? CTString("(none)") : strBases});
  ttRecord.AddRow({"thumbnail", Quoted(ShownFileName(pdecClass->dec_strThumbnail))});

  return FormatString("Class %s\n", Quoted(pdecClass->dec_strName).c_str()) + ttRecord.Text("  ") +
         PropertiesText(pdecClass) + ComponentsText(pdecClass) + StatesText(pdecClass);
}
