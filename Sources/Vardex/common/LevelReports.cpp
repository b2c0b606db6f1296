/*
 * Builds a one-line text about an entity's bad data and sends it to the console as a warning.
 */
#include "common/LevelReports.h"

#include <Engine/Base/Console.h>

CTString LevelDataReport(const CEntity *pen, const char *strProperty, const CTString &strProblem,
                         const char *strDone) {
  CTString strReport;
  if (pen != nullptr) {
    const FLOAT3D &v = pen->GetPlacement().pl_PositionVector;
    strReport = FormatString("%s '%s' at (%g, %g, %g)", pen->GetClass()->dec_strName, pen->GetName().c_str(),
                             (double)v(1), (double)v(2), (double)v(3));
  } else {
    strReport = "No entity";
  }
  // Null and "" both leave the part out, together with its comma; the note on what was done
  // follows the same rule.
  if (strProperty != nullptr && strProperty[0] != 0) strReport += FormatString(", %s", strProperty);
  strReport += FormatString(": %s", strProblem.c_str());
  if (strDone != nullptr && strDone[0] != 0) strReport += FormatString(" (%s)", strDone);
  return strReport;
}

void ReportLevelData(const CEntity *pen, const char *strProperty, const CTString &strProblem,
                     const char *strDone) {
  // Passed as an argument, not as the format, so a percent sign in an entity's name prints as it
  // is.
  WarningMessage("%s", LevelDataReport(pen, strProperty, strProblem, strDone).c_str());
}
