/*
 * Converts per-axis rotation, stretch and offset settings into the linear S/T coefficients of a
 * mapping.
 */
#include <Engine/Math/Functions.h>
#include <Engine/World/WorldTables.h>

void CMappingDefinition::FromUI(const CMappingDefinitionUI &mdui) {
  // Zero stretch counts as 1, avoiding division by zero; a stretch of 2 halves the coefficients.
  const FLOAT fU = mdui.mdui_fUStretch != 0.0f ? mdui.mdui_fUStretch : 1.0f;
  const FLOAT fV = mdui.mdui_fVStretch != 0.0f ? mdui.mdui_fVStretch : 1.0f;
  md_fUoS = Cos(mdui.mdui_aURotation) / fU;
  md_fUoT = Sin(mdui.mdui_aURotation) / fU;
  // Equal U and V angles give perpendicular axes, since this row is (-sin, cos).
  md_fVoS = -Sin(mdui.mdui_aVRotation) / fV;
  md_fVoT = Cos(mdui.mdui_aVRotation) / fV;
  md_fUOffset = mdui.mdui_fUOffset;
  md_fVOffset = mdui.mdui_fVOffset;
}
