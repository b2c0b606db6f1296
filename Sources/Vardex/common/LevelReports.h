#pragma once
// Reports of bad level data, for the classes that check what a world file or the editor gave them (targets of
// the wrong class, values out of range). Each report names the entity, so the level can be mended:
//
//   Marker 'Route 2' at (15, 0, -15), Target: Target 'Door' is not of ShipMarker class! (cleared)
//
// It is a warning (WarningMessage): the console shows it and tests read it.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// pen: the entity whose data is wrong; strProperty: the property's display name, or "" when the problem is
// not one property's; strProblem: the class's own message, as it stands; strDone: what the class did about it
// ("cleared", "ignored"), or "".
VARDEX_API void ReportLevelData(const CEntity *pen, const char *strProperty, const CTString &strProblem,
                                const char *strDone);
// The report's text, as ReportLevelData prints it.
VARDEX_API CTString LevelDataReport(const CEntity *pen, const char *strProperty, const CTString &strProblem,
                                    const char *strDone);
