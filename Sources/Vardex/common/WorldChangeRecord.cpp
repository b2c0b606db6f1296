/*
 * Defines the one shared record, which starts with a zero placement.
 */
#include "common/WorldChangeRecord.h"

WorldChangeRecord::WorldChangeRecord() : wcr_plLink(FLOAT3D(0.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f)) {}

WorldChangeRecord _wcrWorldChange;
