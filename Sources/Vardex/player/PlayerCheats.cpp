// The console cheats, applied each tick while the session allows them.
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "player/PlayerActions.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <vector>

using namespace PlayerActions;

namespace {

constexpr INDEX SessionKindCheatsAllowed = 1;
// Health the refresh cheat gives: twice as much on the easiest skills.
constexpr FLOAT RefreshHealth = 100.0f;
constexpr FLOAT RefreshHealthEasy = 200.0f;
// The enemy base's entity-pointer property of the entity it fights.
constexpr ULONG PropertyEnemyTarget = 0x13603;

// One-shot cheats: true once when set, and cleared.
bool TakeSwitch(INDEX &iSwitch) {
  if (iSwitch == 0) return false;
  iSwitch = 0;
  return true;
}

bool FightsSomeone(const CEntity *pen) {
  const CEntityProperty *pep = pen->GetClass()->PropertyForId(PropertyEnemyTarget);
  if (pep == nullptr || pep->ep_eptType != CEntityProperty::EPT_ENTITYPTR) return false;
  const CEntityPointer &penTarget =
      *reinterpret_cast<const CEntityPointer *>(reinterpret_cast<const UBYTE *>(pen) + pep->ep_slOffset);
  return penTarget != nullptr;
}

} // namespace

BOOL CPlayer::CheatsEnabled() const {
  const CSessionProperties &sp = *GetSP();
  return (sp.sp_iSessionKind == SessionKindCheatsAllowed || sp.sp_bEditorTest) &&
         m_penCurrentActionMarker == nullptr;
}

void CPlayer::Cheats() {
  const bool bFree = cht_bFly || cht_bGhost;
  if (bFree && (GetPhysicsFlags() & EPF_ORIENTEDBYGRAVITY)) {
    SetPhysicsFlags(GetPhysicsFlags() & ~EPF_GRAVITY);
    en_plViewpoint.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  } else if (!bFree && !(GetPhysicsFlags() & EPF_ORIENTEDBYGRAVITY)) {
    SetPhysicsFlags(GetPhysicsFlags() | EPF_GRAVITY);
    en_plViewpoint.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  }
  if (cht_bGhost && (GetCollisionFlags() & ECF_BLOCKING)) {
    SetCollisionFlags(GetCollisionFlags() & ~ECF_BLOCKING);
  } else if (!cht_bGhost && !(GetCollisionFlags() & ECF_BLOCKING)) {
    SetCollisionFlags(GetCollisionFlags() | ECF_BLOCKING);
  }
  if (cht_bInvisible || m_tmInvisibleUntil > _pTimer->CurrentTick()) {
    SetFlags(GetFlags() | ENF_INVISIBLE);
  } else {
    SetFlags(GetFlags() & ~ENF_INVISIBLE);
  }

  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  if (TakeSwitch(cht_bGiveAll) && penWeapons != nullptr) penWeapons->CheatGiveAll();
  if (TakeSwitch(cht_bKillAll)) KillAllEnemies();
  if (TakeSwitch(cht_bOpen) && penWeapons != nullptr) penWeapons->CheatOpen();
  if (TakeSwitch(cht_bAllMessages)) CheatAllMessages();
  if (TakeSwitch(cht_bRefresh)) SetHealth(GetSP()->sp_iSkill <= 0 ? RefreshHealthEasy : RefreshHealth);
}

void CPlayer::KillAllEnemies() {
  // The victims are chosen first: damage may destroy entities and change the world's list.
  std::vector<CEntityPointer> apenVictims;
  for (CEntity *pen : GetWorld()->wo_apenEntities) {
    if (pen->IsDestroyed() || !IsDerivedFromClass(pen, "Enemy Base") || IsOfClass(pen, "Devil")) continue;
    if (FightsSomeone(pen)) apenVictims.emplace_back(pen);
  }
  for (const CEntityPointer &penVictim : apenVictims) {
    const CLiveEntity *penLive = dynamic_cast<const CLiveEntity *>(penVictim.get());
    if (penLive == nullptr || penVictim->IsDestroyed()) continue;
    InflictDirectDamage(penVictim.get(), this, DMT_BULLET, penLive->GetHealth() + 1.0f,
                        penVictim->GetPlacement().pl_PositionVector, FLOAT3D(0.0f, 1.0f, 0.0f));
  }
}
