// The console cheats, applied each tick while the session allows them.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "enemy_ai/EnemyBase.h"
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

// One-shot cheats: true once when set, and cleared.
bool TakeSwitch(INDEX &iSwitch) {
  if (iSwitch == 0) return false;
  iSwitch = 0;
  return true;
}

} // namespace

// Cheats pause while an automatic action runs. ReceiveDamage asks this too, so god mode pauses
// with them.
BOOL CPlayer::CheatsEnabled() const {
  const CSessionProperties &sp = *GetSP();
  return (sp.sp_iSessionKind == SessionKindCheatsAllowed || sp.sp_bEditorTest) &&
         m_penCurrentActionMarker == nullptr;
}

// Brings the entity's flags into line with the cheat variables, then runs the one-shot cheats.
// Ghost includes flying, but flying alone keeps collisions.
void CPlayer::Cheats() {
  const bool bFree = cht_bFly || cht_bGhost;
  // Gravity is switched only when the flags disagree with the cheats, because the switch also
  // zeroes the view angles. Done on every tick, that would hold the view level.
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
  // The cheat and the timed invisibility share one entity flag, so it is cleared only when neither
  // applies.
  if (cht_bInvisible || m_tmInvisibleUntil > _pTimer->CurrentTick()) {
    SetFlags(GetFlags() | ENF_INVISIBLE);
  } else {
    SetFlags(GetFlags() & ~ENF_INVISIBLE);
  }

  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  // TakeSwitch comes first in the condition, so the request is used up even when there is no
  // weapons entity.
  if (TakeSwitch(cht_bGiveAll) && penWeapons != nullptr) penWeapons->CheatGiveAll();
  if (TakeSwitch(cht_bKillAll)) KillAllEnemies();
  if (TakeSwitch(cht_bOpen) && penWeapons != nullptr) penWeapons->CheatOpen();
  if (TakeSwitch(cht_bAllMessages)) CheatAllMessages();
  // The health is set, not added to: 200 at skill 0 or below, 100 above it.
  if (TakeSwitch(cht_bRefresh)) SetHealth(GetSP()->sp_iSkill <= 0 ? RefreshHealthEasy : RefreshHealth);
}

void CPlayer::KillAllEnemies() {
  // The victims are chosen first: damage may destroy entities and change the world's list.
  std::vector<CEntityPointer> apenVictims;
  for (CEntity *pen : GetWorld()->wo_apenEntities) {
    const CEnemyBase *penEnemy = VX_AS(CEnemyBase, pen);
    if (pen->IsDestroyed() || penEnemy == nullptr || IsOfClass(pen, CLASSNAME_DEVIL)) continue;
    // Enemies whose m_penEnemy is empty are left alone.
    if (penEnemy->m_penEnemy != nullptr) apenVictims.emplace_back(pen);
  }
  for (const CEntityPointer &penVictim : apenVictims) {
    const CLiveEntity *penLive = dynamic_cast<const CLiveEntity *>(penVictim.get());
    // Damage to an earlier victim may have destroyed this one, so it is checked again.
    if (penLive == nullptr || penVictim->IsDestroyed()) continue;
    // One point more than the health: an enemy with 250 is dealt 251.
    InflictDirectDamage(penVictim.get(), this, DMT_BULLET, penLive->GetHealth() + 1.0f,
                        penVictim->GetPlacement().pl_PositionVector, FLOAT3D(0.0f, 1.0f, 0.0f));
  }
}
