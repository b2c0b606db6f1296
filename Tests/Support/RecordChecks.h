#pragma once
// Checks that the record tests of the classes share: what a record says of its class, the id and type of
// its rows, the defaults of its float rows, and its handlers in the order of the source.
#include "common/EntityFrame.h"

#include <Engine/Base/Types.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/EntityClass.h>

#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <vector>

namespace RecordChecks {

// What a record says of its class, and the class file the registry finds it by.
struct Facts {
  const char *strName;
  INDEX iId;
  const CDLLEntityClass *pdecBase;
  INDEX ctProperties;
  INDEX ctComponents;
  INDEX ctHandlers;
  void (*pOnInitClass)();
  void (*pOnEndClass)();
  const char *strClassFile;
};

// The record against the facts: its name with no thumbnail, id, base, counts and class hooks, no precache
// hook of its own, and the registry finding it by its class file.
inline void ExpectRecord(const CDLLEntityClass &dec, const Facts &f) {
  EXPECT_STREQ(dec.dec_strName, f.strName);
  EXPECT_STREQ(dec.dec_strThumbnail, "");
  EXPECT_EQ(dec.dec_iID, f.iId);
  EXPECT_EQ(dec.dec_pdecBase, f.pdecBase);
  EXPECT_EQ(dec.dec_ctProperties, f.ctProperties);
  EXPECT_EQ(dec.dec_ctComponents, f.ctComponents);
  EXPECT_EQ(dec.dec_ctHandlers, f.ctHandlers);
  EXPECT_EQ(dec.dec_OnInitClass, f.pOnInitClass);
  EXPECT_EQ(dec.dec_OnEndClass, f.pOnEndClass);
  EXPECT_EQ(dec.dec_OnPrecache, &VxNoPrecache);
  const CDLLEntityClass *pdecFound = _pClassRegistry->FindClass(f.strClassFile);
  ASSERT_NE(pdecFound, nullptr);
  EXPECT_EQ(pdecFound->dec_iID, f.iId);
}

struct Row {
  INDEX iRow;
  ULONG ulId;
  CEntityProperty::PropertyType ept;
};

// Each row of the property table at its place, with its id and type.
inline void ExpectRows(const CDLLEntityClass &dec, const std::vector<Row> &arows) {
  for (const Row &r : arows) {
    SCOPED_TRACE(r.iRow);
    EXPECT_EQ(dec.dec_aepProperties[r.iRow].ep_ulId, r.ulId);
    EXPECT_EQ(dec.dec_aepProperties[r.iRow].ep_eptType, r.ept);
  }
}

struct FloatDefault {
  ULONG ulId;
  FLOAT fValue;
};

// The float rows of the ids hold their defaults in a new entity of the class.
inline void ExpectFloatDefaults(const CDLLEntityClass &dec, const CEntity *pen,
                                const std::vector<FloatDefault> &adefaults) {
  for (const FloatDefault &d : adefaults) {
    const CEntityProperty *pep = dec.PropertyForId(d.ulId);
    ASSERT_NE(pep, nullptr) << std::hex << d.ulId;
    EXPECT_EQ(pep->ValueIn<FLOAT>(pen), d.fValue) << std::hex << d.ulId;
  }
}

// A procedure's first row of the handler table, its state and its name.
struct Procedure {
  INDEX iRow;
  SLONG slState;
  const char *strName;
};

// The handlers stand in the order of the source: each procedure at its row with its state and name, the rows
// up to the next procedure its blocks, numbered from 01, whose states count on from slFirst by row with
// Main's row (state 1) left out; no row replaces a base state or has a state name.
inline void ExpectHandlersInSourceOrder(const CDLLEntityClass &dec, const std::vector<Procedure> &aProcedures,
                                        SLONG slFirst, INDEX iMainRow) {
  const CEventHandlerEntry *aehe = dec.dec_aeheHandlers;
  for (size_t i = 0; i < aProcedures.size(); i++) {
    const Procedure &p = aProcedures[i];
    SCOPED_TRACE(p.strName);
    EXPECT_EQ(aehe[p.iRow].ehe_slState, p.slState);
    EXPECT_STREQ(aehe[p.iRow].ehe_strHandler, p.strName);
    const INDEX iEnd = i + 1 < aProcedures.size() ? aProcedures[i + 1].iRow : dec.dec_ctHandlers;
    for (INDEX iRow = p.iRow + 1; iRow < iEnd; iRow++) {
      const SLONG slState = slFirst + (iRow < iMainRow ? iRow : iRow - 1);
      EXPECT_EQ(aehe[iRow].ehe_slState, slState);
      EXPECT_EQ(std::string(aehe[iRow].ehe_strHandler),
                FormatString("H0x%08x_%s_%02d", slState, p.strName, iRow - p.iRow).c_str());
    }
  }
  for (INDEX i = 0; i < dec.dec_ctHandlers; i++) {
    EXPECT_EQ(aehe[i].ehe_slBaseState, -1);
    EXPECT_STREQ(aehe[i].ehe_strName, "");
  }
}

} // namespace RecordChecks
