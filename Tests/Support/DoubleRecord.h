#pragma once
// The record of a small test double: no properties or components of its own, and its Main the one state.
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#define VX_TEST_DOUBLE_RECORD(Class, BaseRecord, DisplayName, ClassId)                                       \
  VX_NO_PROPERTIES(Class);                                                                                   \
  VX_NO_COMPONENTS(Class);                                                                                   \
  VX_STATES(Class){VX_STATE(1, -1, Main)};                                                                   \
  VX_CLASS_RECORD_PLAIN(Class, 0, 0, BaseRecord, DisplayName, "", ClassId)
