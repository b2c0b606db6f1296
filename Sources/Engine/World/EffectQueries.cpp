// The numbered questions of the renderer and the physics that an entity answers, with the engine's empty
// answers, and the requests that go the other way.
#include <Engine/Entities/Entity.h>
#include <Engine/World/EffectParameters.h>
#include <Engine/World/World.h>

namespace {
const CTString &EmptyName() {
  static const CTString strEmpty;
  return strEmpty;
}
} // namespace

const CTString &CEntity::GetForceName(INDEX) {
  return EmptyName();
}
CEntity *CEntity::GetForceController(INDEX) {
  return nullptr;
}
const CTString &CEntity::GetFogName(INDEX) {
  return EmptyName();
}
BOOL CEntity::GetFog(INDEX, CFogParameters &) {
  return FALSE;
}
const CTString &CEntity::GetHazeName(INDEX) {
  return EmptyName();
}
BOOL CEntity::GetHaze(INDEX, CHazeParameters &, FLOAT3D &) {
  return FALSE;
}
const CTString &CEntity::GetMirrorName(INDEX) {
  return EmptyName();
}
BOOL CEntity::GetMirror(INDEX, CMirrorParameters &) {
  return FALSE;
}
const CTString &CEntity::GetGradientName(INDEX) {
  return EmptyName();
}
BOOL CEntity::GetGradient(INDEX, CGradientParameters &) {
  return FALSE;
}
ULONG CEntity::GetVisTweaks() {
  return 0;
}
FLOAT CEntity::GetOpacity() {
  return 1.0f;
}

void CEntity::UncacheShadowsForGradient(INDEX iGradient) {
  if (en_pwoWorld == nullptr) return;
  en_pwoWorld->wo_augUncachedGradients.push_back({en_ulID, iGradient});
}

void CEntity::NotifyGravityChanged() {
  if (en_pwoWorld == nullptr) return;
  en_pwoWorld->wo_ulGravityChanges++;
}
