// The summoner's summoning, once per stay: in full, group by group, while the arena's fuss allows it, else
// a laugh and a few enemies of the last group in use. The summoned are thrown as spawner projectiles that
// turn into copies of the templates where they land.
#include "bosses/Summoner.h"

#include "common/ClassNames.h"
#include "common/PlayerTotals.h"
#include "enemy_ai/EnemyMarker.h"
#include "presentation/MusicHolder.h"
#include "projectiles/SpawnerProjectile.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <algorithm>

namespace {

// The teleport order comes this long after a summoning, and up to a second later.
constexpr TIME TeleportAfterSummoning = 3.0f;
// The enemies leave the staff this far into the summoning animation.
constexpr TIME SummonLead = 1.9f;
constexpr TIME LaughLength = 1.0f;
constexpr TIME SmallSummoningTail = 1.0f;
constexpr ULONG OnceAnim = 32;
constexpr INDEX QuoteCount = 9;
// The small summoning fills the arena up to this many enemies, two at a time; the late rows count extra.
constexpr INDEX SmallSummoningCrowd = 6;
constexpr INDEX FirstLateRow = 3;
// The staff's tip in the model, before the stretch; the throws leave it 25 to 35 degrees up.
const FLOAT3D LaunchOffset(0.131292f, 1.61069f, -0.314068f);
constexpr ANGLE LaunchPitch = 25.0f;
constexpr ANGLE LaunchPitchSpread = 10.0f;
constexpr FLOAT PointLift = 0.05f;

// Holds a row number outside the table to the nearest row, so -1 reads row 0 and 6 reads row 5.
INDEX ClampedRow(INDEX iSpawnScheme) {
  return std::clamp(iSpawnScheme, INDEX(0), CSummoner::SpawnSchemeCount - 1);
}

// An unset slot is null, but a template destroyed during play can leave its pointer set, so both
// are checked.
BOOL IsLiveTemplate(const CEntityPointer &pen) {
  return pen != nullptr && !pen->IsDestroyed();
}

} // namespace

// --- the procedure ---

BOOL CSummoner::Fire(const CEntityEvent &) {
  if (m_bFired) {
    Return(StateFire, EReturn());
    return TRUE;
  }
  // The flag picks the path: Fire_01 to Fire_04 summon in full, Fire_05 to Fire_10 laugh first and
  // summon a few. Both order the teleport and set m_bFired, which makes a further call return at
  // once.
  if (m_bFireOK) {
    PlayNextQuote();
    StartModelAnim(ANIM_SUMMON, OnceAnim);
    SetTimerAfter(SummonLead);
    Jump(StateFire, StateFire_01, FALSE, EBegin());
    return TRUE;
  }
  PlaySound(m_soVoice, SOUND_LAUGH, SoundSingle);
  SetTimerAfter(LaughLength);
  Jump(StateFire, StateFire_05, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b0006_Fire_02(const CEntityEvent &) {
  FullSummoning();
  // What is left of the animation after the lead: one of 3 s leaves 1.1 s.
  SetTimerAfter(std::max(GetAnimLength(ANIM_SUMMON) - SummonLead, 0.0f));
  Jump(StateFire_02, StateFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b0008_Fire_04(const CEntityEvent &) {
  StartModelAnim(ANIM_STAND, OnceAnim);
  ESummonerTeleport eTeleport;
  eTeleport.fWait = TeleportAfterSummoning + FRnd();
  SendEvent(eTeleport);
  m_bFired = TRUE;
  Return(StateFire_04, EReturn());
  return TRUE;
}

BOOL CSummoner::H0x015b000a_Fire_06(const CEntityEvent &) {
  StartModelAnim(ANIM_SUMMON, OnceAnim);
  PlayNextQuote();
  SetTimerAfter(SummonLead);
  Jump(StateFire_06, StateFire_07, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b000c_Fire_08(const CEntityEvent &) {
  SmallSummoning();
  ESummonerTeleport eTeleport;
  eTeleport.fWait = TeleportAfterSummoning + FRnd();
  // Ordered before the closing second, whereas Fire_04 orders it once the animation is over.
  SendEvent(eTeleport);
  SetTimerAfter(SmallSummoningTail);
  Jump(StateFire_08, StateFire_09, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b000e_Fire_10(const CEntityEvent &) {
  m_bFired = TRUE;
  Return(StateFire_10, EReturn());
  return TRUE;
}

// --- the summonings ---

void CSummoner::PlayNextQuote() {
  // The remainder keeps the sign of the counter in C++, so a negative one is lifted back into
  // range: -1 gives -1, then 8, which is a valid quote.
  const INDEX iQuote = ((m_iQuoteCounter % QuoteCount) + QuoteCount) % QuoteCount;
  PlaySound(m_soQuote, SOUND_QUOTE01 + iQuote, SoundSingle);
  m_iQuoteCounter++;
}

// A template destroyed since the start is passed over, so that no throw is wasted on it.
CEntity *CSummoner::PickTemplate(INDEX iGroup) {
  const auto &apenGroup = m_apenTemplates[iGroup];
  const INDEX ctLive = INDEX(std::count_if(std::begin(apenGroup), std::end(apenGroup), IsLiveTemplate));
  if (ctLive == 0) return nullptr;
  // Drawn over the live slots alone: with slots 0, 2 and 5 live, a draw of 1 passes slot 0 and
  // returns slot 2. A template set in two slots counts twice. The check for none above also keeps
  // this from dividing by zero.
  INDEX iPick = INDEX(IRnd() % ULONG(ctLive));
  for (const CEntityPointer &pen : apenGroup) {
    if (!IsLiveTemplate(pen)) continue;
    if (iPick-- == 0) return pen.get();
  }
  return nullptr;
}

FLOAT3D CSummoner::RandomSpawnPoint() {
  const INDEX iSteps = m_iSpawnMarkersCount > 0 ? INDEX(IRnd() % ULONG(m_iSpawnMarkersCount)) : 0;
  CEntity *penMarker = MarkerAlongChain(m_penSpawnMarker, iSteps);
  const CEnemyMarker *penEnemyMarker = VX_AS(CEnemyMarker, penMarker);
  const FLOAT fRange = penEnemyMarker != nullptr ? penEnemyMarker->m_fMarkerRange : 0.0f;
  // Even along the radius, not over the area, so the points crowd towards the centre: half of them
  // fall within half the range, a quarter of the disc.
  const FLOAT fDistance = FRnd() * fRange;
  const ANGLE aAngle = FRnd() * 360.0f;
  const FLOAT3D vCentre =
      penMarker != nullptr ? penMarker->GetPlacement().pl_PositionVector : GetPlacement().pl_PositionVector;
  return vCentre + FLOAT3D(Cos(aAngle) * fDistance, PointLift, Sin(aAngle) * fDistance);
}

void CSummoner::LaunchSpawner(const FLOAT3D &vPoint, CEntity *penTemplate) {
  FLOAT3D vOffset = LaunchOffset * m_fStretch;
  const FLOAT3D vShooting = GetPlacement().pl_PositionVector + GetRotationMatrix() * vOffset;
  const ANGLE aPitch = LaunchPitch + FRnd() * LaunchPitchSpread;
  FLOAT fLaunchSpeed = 0.0f;
  FLOAT fRelativeHdg = 0.0f;
  // The pitch is already drawn; this finds the speed and heading that bring an arc of that pitch
  // down on the point, which stands still and so has no speed. The same offset must go into the
  // placement below, or the projectile would start elsewhere than the arc was worked out for.
  CalculateAngularLaunchParams(vShooting, 0.0f, vPoint, FLOAT3D(0.0f, 0.0f, 0.0f), aPitch, fLaunchSpeed,
                               fRelativeHdg);
  ANGLE3D aOffset(fRelativeHdg, aPitch, 0.0f);
  CPlacement3D plProjectile;
  PrepareFreeFlyingProjectile(plProjectile, vPoint, vOffset, aOffset);
  CEntity *pen = CreateEntity(plProjectile, CLASS_SPAWNER_PROJECTILE);
  if (pen == nullptr) return;
  ESpawnerProjectile eInit;
  eInit.penOwner = this;
  eInit.penTemplate = penTemplate;
  pen->Initialize(eInit);
  if (auto *penMovable = dynamic_cast<CMovableEntity *>(pen))
    penMovable->LaunchAsFreeProjectile(FLOAT3D(0.0f, 0.0f, -fLaunchSpeed), this);
}

void CSummoner::AdjustEnemyCounts(INDEX iDifference) {
  if (CMusicHolder *penMusic = FindMusicHolder())
    penMusic->m_ctEnemiesInWorld = ClampedAdd(penMusic->m_ctEnemiesInWorld, iDifference);
  for (INDEX iPlayer = 0; iPlayer < GetMaxPlayers(); iPlayer++)
    AdjustPlayerKillTotals(GetPlayerEntity(iPlayer), iDifference);
}

CEntity *CSummoner::ThrowFromGroup(INDEX iGroup) {
  CEntity *penTemplate = PickTemplate(iGroup);
  if (penTemplate == nullptr) return nullptr;
  LaunchSpawner(RandomSpawnPoint(), penTemplate);
  // Counted at the throw and not at the landing, so an enemy in flight is already part of the
  // totals.
  AdjustEnemyCounts(+1);
  return penTemplate;
}

// The crowd factor weighs the enemies present and those thrown so far together.
void CSummoner::FullSummoning() {
  PlaySound(m_soEffect, SOUND_FIRE, SoundSingle);
  INDEX ctPresent = 0;
  FLOAT fPresentScore = 0.0f;
  CountEnemiesInArea(ctPresent, fPresentScore);
  const SpawnScheme &ss = aSpawnSchemes[ClampedRow(m_iSpawnScheme)];
  INDEX ctThrown = 0;
  FLOAT fThrownScore = 0.0f;
  for (INDEX iGroup = 0; iGroup < GroupCount; iGroup++) {
    const INDEX ctMin = ss.ss_aiMin[iGroup];
    // Both ends are included: 2 and 4 give 2, 3 or 4, and equal ends give exactly that number. A
    // row's most must not be below its least, as one less would divide by zero.
    const INDEX ctToThrow = ctMin + INDEX(IRnd() % ULONG(ss.ss_aiMax[iGroup] - ctMin + 1));
    for (INDEX i = 0; i < ctToThrow; i++) {
      CEntity *penTemplate = ThrowFromGroup(iGroup);
      if (penTemplate == nullptr) break;
      // The cast is unchecked and relies on the template slots holding nothing but enemies.
      fThrownScore += static_cast<CEnemyBase *>(penTemplate)->m_iScore;
      ctThrown++;
      // Tested after the throw, and it leaves only this group, so the next may still throw one
      // past the limit. With 4 present worth 3000, a first throw worth 1000 gives 4000 * 1.45,
      // about 5800: a limit of 5000 ends the group there.
      if ((fThrownScore + fPresentScore) * CrowdFactor(ctThrown + ctPresent) > m_fMaxCurrentFuss) break;
    }
  }
  m_fDamageSinceLastSpawn = 0.0f;
}

INDEX CSummoner::LastGroupInUse(INDEX iSpawnScheme) {
  const SpawnScheme &ss = aSpawnSchemes[ClampedRow(iSpawnScheme)];
  INDEX iLast = 0;
  for (INDEX iGroup = 0; iGroup < GroupCount; iGroup++)
    if (ss.ss_aiMax[iGroup] > 0) iLast = iGroup;
  return iLast;
}

INDEX CSummoner::SmallSummoningCount(INDEX ctPresent, INDEX iSpawnScheme) {
  const INDEX iRow = ClampedRow(iSpawnScheme);
  if (iRow > FirstLateRow) ctPresent += iRow - FirstLateRow;
  if (ctPresent >= SmallSummoningCrowd) return 1;
  // Half of the free places, rounded up: none present gives 3, three give 2, five give 1. In row 5
  // two are added, so an empty arena gets (6 - 2 + 1) / 2 = 2. A full arena still gets one.
  return (SmallSummoningCrowd - ctPresent + 1) / 2;
}

void CSummoner::SmallSummoning() {
  PlaySound(m_soEffect, SOUND_FIRE, SoundSingle);
  INDEX ctPresent = 0;
  FLOAT fPresentScore = 0.0f;
  CountEnemiesInArea(ctPresent, fPresentScore);
  const INDEX iGroup = LastGroupInUse(m_iSpawnScheme);
  const INDEX ctToThrow = SmallSummoningCount(ctPresent, m_iSpawnScheme);
  for (INDEX i = 0; i < ctToThrow; i++)
    if (ThrowFromGroup(iGroup) == nullptr) break;
}
