// The summoner's long death: it clears its arena, says its last words, teleports to its death place, shakes
// the ground, bursts into cloth and flesh and a falling row of flashes, and only when its corpse has waited
// does the enemy base's death give the score.
#include "bosses/Summoner.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/ScreenShake.h"
#include "common/TargetEvents.h"
#include "level/AreaMarker.h"
#include "projectiles/DebrisSpawning.h"
#include "projectiles/SpawnerProjectile.h"

#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <vector>

namespace {

constexpr ULONG OnceAnim = 32;
constexpr TIME LastWordsLength = 4.0f;
constexpr TIME DeathAnimCut = 0.25f;
constexpr TIME CorpseWait = 12.0f;
constexpr TIME DeathTeleportHidden = 2.0f;
constexpr TIME DeathTeleportShown = 0.5f;
constexpr INDEX Explosions = 20;
constexpr INDEX DebrisPieces = 15;
constexpr INDEX ClothModels = 3;
constexpr FLOAT DebrisSpeed = 70.0f;
constexpr FLOAT FleshSize = 0.33f;
constexpr FLOAT BurstSize = 0.333f;
constexpr FLOAT ArenaDeathAmount = 10000.0f;
const FLOAT3D ProjectileFlashStretch(2.0f, 2.0f, 2.0f);
constexpr COLOR White = 0xFFFFFFFFUL;
// The shakes: felt within 450 m, dying down in 3 s.
constexpr FLOAT ShakeFalloff = 450.0f;
constexpr FLOAT ShakeFade = 3.0f;

} // namespace

// --- the procedure ---

BOOL CSummoner::Die(const CEntityEvent &ee) {
  m_bDying = TRUE;
  // The procedure can also be entered by an event other than EDeath; the inflictor then stays
  // null.
  CEntity *penInflictor = nullptr;
  if (ee.ee_slEvent == EVENTCODE_EDeath)
    penInflictor = static_cast<const EDeath &>(ee).eLastDamage.penInflictor;
  m_penDeathInflictor = penInflictor;
  // Chosen once and kept, because ChooseKiller falls back on the current enemy, which may change
  // in the course of the death. The triggers at its start, at the burst and at its end thus all
  // pass on the same entity.
  m_penKiller = ChooseKiller(penInflictor);
  StopRotating();
  KillEnemiesInArea(penInflictor);
  StartModelAnim(ANIM_LAST_WORDS, OnceAnim);
  PlaySound(m_soVoice, SOUND_LASTWORDS, SoundSingle);
  SetTimerAfter(LastWordsLength);
  Jump(StateDie, StateDie_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b0016_Die_02(const CEntityEvent &) {
  Call(StateDie_03, StateDeathTeleport, FALSE, EVoid());
  return TRUE;
}

// DeathTeleport has returned to the wait at Die_03, which leads here. This second sweep is needed
// because the first reached just what was in the area then: an enemy that came in during the last
// words and the teleport would otherwise outlive its summoner.
BOOL CSummoner::H0x015b0018_Die_04(const CEntityEvent &) {
  KillEnemiesInArea(m_penDeathInflictor);
  ShakeScreen(_pTimer->CurrentTick(), 0.25f, TRUE);
  PlaySound(m_soVoice, SOUND_TREMORS, SoundSingle);
  // Taken after the teleport, so it is the place of the death and not that of the last fight.
  m_vDeathPosition = GetPlacement().pl_PositionVector;
  SendToTarget(m_penBeginDeathTarget, EET_TRIGGER, m_penKiller);
  PlaySound(m_soEffect, SOUND_DEATH, SoundSingle);
  StartModelAnim(ANIM_DEATH, OnceAnim);
  // The burst cuts off the animation's last 0.25 s: one of 3 s gives a wait of 2.75 s, one shorter
  // than the cut gives 0 and not a negative time.
  SetTimerAfter(std::max(GetAnimLength(ANIM_DEATH) - DeathAnimCut, 0.0f));
  Jump(StateDie_04, StateDie_05, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b001a_Die_06(const CEntityEvent &) {
  // The body disappears before the pieces fly, so that they seem to be what is left of it. The
  // entity itself has to live on: the bursts, the shakes and the last trigger still come from it.
  SwitchToEditorModel();
  SpawnBasicEffect(GetPlacement(), MakeEffect(BET_SUMMONERSTAREXPLOSION, FLOAT3D(1.0f, 1.0f, 1.0f), White));
  m_tmExplosion = _pTimer->CurrentTick();
  m_fCorpseWait = CorpseWait;
  // From here RenderParticles adds no staff sparks; those already born are still moved and drawn.
  m_bExploded = TRUE;
  ShakeScreen(_pTimer->CurrentTick(), 5.0f, FALSE);
  PlaySound(m_soVoice, SOUND_EXPLODE, SoundSingle);
  ExplosionDebris();
  SendToTarget(m_penExplodeTarget, EET_TRIGGER, m_penKiller);
  PlaySound(m_soEffect, SOUND_CHIMES, SoundSingle);
  m_iExplosionsLeft = Explosions;
  // The first burst needs no timer. After it Die_07 and the wait at Die_08 take turns until the
  // counter runs out.
  Jump(StateDie_06, StateDie_07, FALSE, EInternal());
  return TRUE;
}

// One burst of falling size after another, nineteen in all; then the corpse waits.
BOOL CSummoner::H0x015b001b_Die_07(const CEntityEvent &) {
  // The old value decides, the lowered one gives the size. From 20, the first burst is 19 * 0.333
  // = 6.3 times the stretch and the last 0.333 times; the call that finds 1 left makes none and
  // starts the corpse's wait.
  const INDEX iBefore = m_iExplosionsLeft--;
  if (iBefore <= 1) {
    SetTimerAfter(m_fCorpseWait);
    Jump(StateDie_07, StateDie_09, FALSE, EBegin());
    return TRUE;
  }
  const FLOAT fSize = FLOAT(m_iExplosionsLeft) * m_fStretch * BurstSize;
  // One draw per statement keeps their order fixed: C++ leaves the order in which function
  // arguments are evaluated open, so draws written inside the constructor call could change axes.
  const FLOAT u = FRnd();
  const FLOAT v = FRnd();
  const FLOAT w = FRnd();
  const FLOAT3D vAt = GetPlacement().pl_PositionVector +
                      FLOAT3D(0.3f + 0.1f * u, 1.0f + 0.5f * v, 0.3f + 0.1f * w) * m_fStretch;
  SpawnBasicEffect(CPlacement3D(vAt, ANGLE3D(0.0f, 0.0f, 0.0f)),
                   MakeEffect(BET_CANNON, FLOAT3D(fSize, fSize, fSize), White));
  // The shakes weaken with the bursts, from 19 / 4 = 4.75 down to 0.25, after the 5 of the main
  // explosion.
  ShakeScreen(_pTimer->CurrentTick(), FLOAT(m_iExplosionsLeft) / 4.0f, FALSE);
  SetTimerAfter(0.05f + 0.2f * FRnd());
  Jump(StateDie_07, StateDie_08, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b001e_Die_10(const CEntityEvent &) {
  SendToTarget(m_penEndDeathTarget, EET_TRIGGER, m_penKiller);
  EDeath eDeath;
  eDeath.eLastDamage.penInflictor = m_penDeathInflictor;
  // FALSE asks for the base's own state and not its override. The override is this class's Die,
  // which would start the whole death again.
  Jump(StateDie_10, CEnemyBase::StateDie, FALSE, eDeath);
  return TRUE;
}

// --- the death teleport ---

BOOL CSummoner::DeathTeleport(const CEntityEvent &) {
  // Up from the start of the animation until DeathTeleport_06; RenderParticles also holds back the
  // staff sparks while it is set.
  m_bInvulnerable = TRUE;
  StartModelAnim(ANIM_DISAPPEAR, OnceAnim);
  SetTimerAfter(GetAnimLength(ANIM_DISAPPEAR));
  Jump(StateDeathTeleport, StateDeathTeleport_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b0023_DeathTeleport_02(const CEntityEvent &) {
  DisappearEffects();
  SwitchToEditorModel();
  SetMaterial(FALSE);
  // A flame is a child entity of its own and would go on burning in the air where the body has
  // vanished.
  if (CEntity *penFlame = GetChildOfClass(CLASSNAME_FLAME)) penFlame->Destroy();
  SetTimerAfter(DeathTeleportHidden);
  Jump(StateDeathTeleport_02, StateDeathTeleport_03, FALSE, EBegin());
  return TRUE;
}

// A death marker gone since the start leaves the summoner where it is.
BOOL CSummoner::H0x015b0025_DeathTeleport_04(const CEntityEvent &) {
  const CEntity *penMarker = m_penDeathMarker.get();
  TeleportTo(penMarker != nullptr && !penMarker->IsDestroyed() ? penMarker->GetPlacement().pl_PositionVector
                                                               : GetPlacement().pl_PositionVector);
  AppearEffects();
  SetTimerAfter(DeathTeleportShown);
  Jump(StateDeathTeleport_04, StateDeathTeleport_05, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b0027_DeathTeleport_06(const CEntityEvent &) {
  // Body, solidity and vulnerability return together, half a second after the effects, and the
  // model is back before its appearing animation starts.
  SwitchToModel();
  SetMaterial(TRUE);
  m_bInvulnerable = FALSE;
  StartModelAnim(ANIM_APPEAR, OnceAnim);
  SetTimerAfter(GetAnimLength(ANIM_APPEAR));
  Jump(StateDeathTeleport_06, StateDeathTeleport_07, FALSE, EBegin());
  return TRUE;
}

// --- its parts ---

CEntity *CSummoner::ChooseKiller(CEntity *penInflictor) {
  // An inflictor that is no player is not traced to whoever caused it; the choice passes on to the
  // enemy.
  if (CEntity::IsDerivedFromClass(penInflictor, CLASSNAME_PLAYER)) return penInflictor;
  if (CEntity::IsDerivedFromClass(m_penEnemy, CLASSNAME_PLAYER)) return m_penEnemy;
  return FixupCausedToPlayer(this, m_penEnemy, FALSE);
}

// Only projectiles still in flight are taken back: one that has landed has brought its enemy, which stays
// counted and dies with the others.
void CSummoner::KillEnemiesInArea(CEntity *penInflictor) {
  const CAreaMarker *penArea = VX_AS(CAreaMarker, m_penControlArea);
  if (penArea == nullptr) return;
  FLOATaabbox3D box;
  penArea->GetAreaBox(box);
  // A projectile's invisible model may give it no box to be found by: its position in the area is enough.
  std::vector<CEntity *> apenNear;
  std::vector<CEntity *> apenInside;
  GetWorld()->FindEntitiesNearBox(box, apenNear);
  GetWorld()->FindEntitiesInBox(box, apenInside);
  // Merged without duplicates, since an enemy found by both searches would otherwise be sent two
  // deaths.
  for (CEntity *pen : apenInside)
    if (std::find(apenNear.begin(), apenNear.end(), pen) == apenNear.end()) apenNear.push_back(pen);
  for (CEntity *pen : apenNear) {
    if (pen->IsDestroyed()) continue;
    const FLOAT3D vAt = pen->GetPlacement().pl_PositionVector;
    if (LiveArenaEnemy(pen) != nullptr) {
      EDeath eDeath;
      eDeath.eLastDamage.penInflictor = penInflictor;
      eDeath.eLastDamage.vDirection = vAt;
      eDeath.eLastDamage.vHitPoint = vAt;
      eDeath.eLastDamage.fAmount = ArenaDeathAmount;
      eDeath.eLastDamage.dmtType = DMT_CLOSERANGE;
      // A death sent directly does not go through ReceiveDamage, so no damage filter of the enemy
      // can refuse it.
      pen->SendEvent(eDeath);
      continue;
    }
    const CSpawnerProjectile *penProjectile = VX_AS(CSpawnerProjectile, pen);
    if (penProjectile == nullptr || penProjectile->m_bSpawned) continue;
    SpawnBasicEffect(CPlacement3D(vAt, ANGLE3D(0.0f, 0.0f, 0.0f)),
                     MakeEffect(BET_CANNON, ProjectileFlashStretch, White));
    pen->Destroy();
    // Takes back the count ThrowFromGroup added at the throw, or the totals would wait for an
    // enemy that never lands.
    AdjustEnemyCounts(-1);
  }
}

void CSummoner::ShakeScreen(TIME tmStart, FLOAT fStrength, BOOL bFadeIn) {
  ScreenShake ss;
  ss.ss_tmStart = tmStart;
  ss.ss_vPos = GetPlacement().pl_PositionVector;
  ss.ss_fFalloff = ShakeFalloff;
  ss.ss_fFade = ShakeFade;
  ss.ss_fIntensityZ = 0.0f;
  ss.ss_fFrequencyZ = 5.0f;
  // One strength drives both movements: the explosion's 5 gives 0.5 here and 12.5 for B, the
  // tremor's 0.25 gives 0.025 and 0.625.
  ss.ss_fIntensityY = 0.1f * fStrength;
  ss.ss_fFrequencyY = 5.0f;
  ss.ss_fIntensityB = 2.5f * fStrength;
  ss.ss_fFrequencyB = 7.2f;
  ss.ss_bFadeIn = bFadeIn;
  StartScreenShake(this, ss);
}

void CSummoner::ExplosionDebris() {
  // Sets what the pieces spawned after it have in common, so it has to come before the loop.
  Debris_Begin(EIBT_FLESH, DebrisBloodTrail, BET_BLOODSTAIN, 1.0f, FLOAT3D(0.0f, 10.0f, 0.0f),
               FLOAT3D(0.0f, 0.0f, 0.0f), 5.0f, 2.0f, 0xFFFFFF00UL);
  for (INDEX i = 0; i < DebrisPieces; i++) {
    const FLOAT u = FRnd();
    const FLOAT v = FRnd();
    const FLOAT w = FRnd();
    const FLOAT3D vOffset = FLOAT3D(0.3f + 0.1f * u, 1.0f + 0.5f * v, 0.3f + 0.1f * w) * 1.5f * m_fStretch;
    const FLOAT a1 = 360.0f * FRnd();
    const FLOAT a2 = 360.0f * FRnd();
    const FLOAT a3 = 360.0f * FRnd();
    const ANGLE3D aAngles(a1, a2, a3);
    FLOAT3D vDirection = vOffset;
    vDirection.SafeNormalize();
    // Squaring a height between 0 and 1 flattens the throw. An offset in proportion 0.35, 1.25,
    // 0.35 normalizes to about 0.26, 0.93, 0.26 and its height becomes 0.86; the vector is then
    // about 0.94 long, so the piece leaves at 66 rather than 70.
    vDirection(2) *= vDirection(2);
    const CPlacement3D pl(GetPlacement().pl_PositionVector + vOffset, aAngles);
    // The cloth models' ids follow one another, so the remainder takes them in turn, five of each
    // in 15 rounds. A piece of flesh leaves from the same place in each round.
    Debris_Spawn_Independent(this, this, MODEL_DEBRIS01 + i % ClothModels, TEXTURE_SUMMONER, 0, 0, 0, 0,
                             m_fStretch, pl, vDirection * DebrisSpeed, aAngles);
    Debris_Spawn_Independent(this, this, MODEL_DEBRIS_FLESH, TEXTURE_DEBRIS_FLESH, 0, 0, 0, 0,
                             m_fStretch * FleshSize, pl, vDirection * DebrisSpeed, aAngles);
  }
}
