// The summoner: its checks of the level data, its start, the damage filter and the rows and limits the
// damage sets, the fuss count, the teleport's draws, its staff particles through a save, and its marker.
#include "SummonerFixture.h"

#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "projectiles/BasicEffect.h"
#include "world_fx/Effector.h"

#include <Engine/Base/Stream.h>
#include <Engine/World/Damage.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

using namespace BossTestClasses;

// The hit point is the victim's own position and the direction a fixed +z, so hits differ only in
// inflictor, type and amount. A null inflictor is passed through as it is, and the damage filter
// test uses that.
void Hurt(CEntity *pen, CEntity *penInflictor, DamageType dmt, FLOAT fAmount) {
  pen->InflictDirectDamage(pen, penInflictor, dmt, fAmount, pen->GetPlacement().pl_PositionVector,
                           FLOAT3D(0, 0, 1));
}

// The checks run in the order spawn marker, teleport marker, death marker, area, templates, and
// stop at the first failure. A case with several pieces missing must therefore log just one
// "Destroying boss" line, naming the earliest missing piece.
TEST_F(SummonerTest, EachMissingPieceOfLevelDataIsNamedInItsOrderAndTheBossDestroysItself) {
  const struct {
    const char *strWhat;
    std::function<void(CSummoner &)> fnBreak;
    const char *strWarning;
  } acCases[] = {
      {"all missing",
       [](CSummoner &en) {
         // With all four gone, only the spawn marker may be named, because it is checked first.
         en.m_penSpawnMarker = nullptr;
         en.m_penTeleportMarker = nullptr;
         en.m_penDeathMarker = nullptr;
         en.m_penControlArea = nullptr;
       },
       "No valid Spawn Marker for Summoner boss! Destroying boss..."},
      {"teleport and later", [](CSummoner &en) { en.m_penTeleportMarker = en.m_penControlArea = nullptr; },
       "No valid Teleport Marker for Summoner boss! Destroying boss..."},
      {"death and area", [](CSummoner &en) { en.m_penDeathMarker = en.m_penControlArea = nullptr; },
       "No valid Death Marker for Summoner boss! Destroying boss..."},
      {"area", [](CSummoner &en) { en.m_penControlArea = nullptr; },
       "No valid Area Marker for Summoner boss! Destroying boss..."},
      {"group 2 empty", [](CSummoner &en) { en.m_apenTemplates[1][3] = nullptr; },
       "At least one template in each group required! Destroying boss..."},
  };
  NewArena();
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    // The line counts below run over the whole log, so the previous case's "Destroying boss" line
    // would make the count 2.
    _pConsole->Clear();
    CSummoner *pen = PlaceSummoner();
    // Held, so that the destroyed entity stays readable.
    const CEntityPointer penHeld(pen);
    // The data is broken between placing and Initialize(), so the summoner's start already finds
    // it missing. In the last case, slot 3 holds the only template of the group at index 1, so
    // clearing it empties the group.
    c.fnBreak(*pen);
    pen->Initialize();
    Run(0.2f);
    EXPECT_TRUE(pen->IsDestroyed());
    EXPECT_EQ(_pConsole->CountLinesWith("Destroying boss"), 1) << _pConsole->con_strLog.str_String;
    EXPECT_EQ(_pConsole->CountLinesWith(c.strWarning), 1) << _pConsole->con_strLog.str_String;
  }
}

// The waiting state is checked twice, before and after a hit and two foreign events, so that the
// trigger alone can account for the changes that follow it.
TEST_F(SummonerTest, ItCountsItsTemplatesAndChainsAndWaitsInvisibleAndImmaterialUntilItsTrigger) {
  NewArena();
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = NewSummoner();
  ASSERT_FALSE(pen->IsDestroyed());
  // The expected counts mirror the fixture's level: one template in each of the three groups, two
  // chained spawn markers and three chained teleport markers.
  EXPECT_EQ(pen->m_aiGroupCount[0], 1);
  EXPECT_EQ(pen->m_aiGroupCount[1], 1);
  EXPECT_EQ(pen->m_aiGroupCount[2], 1);
  EXPECT_EQ(pen->m_iSpawnMarkersCount, 2);
  EXPECT_EQ(pen->m_iTeleportMarkersCount, 3);
  EXPECT_EQ(pen->m_fMaxCurrentFuss, 10000.0f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
  EXPECT_TRUE(pen->m_bInvulnerable);
  // Nothing but the trigger starts it: not a hit, not another event.
  Hurt(pen, penPlayer, DMT_BULLET, 100.0f);
  // Neither event may move the state machine: after three seconds the bottom state must still be
  // StateMain_03.
  Send(pen, EBegin());
  Send(pen, EStart());
  Run(3.0f);
  // Immaterial, it hangs where it was placed rather than fall through the floor.
  EXPECT_EQ(pen->GetPlacement().pl_PositionVector, FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetHealth(), 15000.0f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetStateAt(0), CSummoner::StateMain_03);

  // The render type, collision flags, vulnerability and animation are read with no Run() in
  // between, so the trigger must change them while it is being handled, not on a later tick.
  Send(pen, ETrigger());
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_EQ(pen->GetCollisionFlags(), ECF_BOSS_FIGHT);
  EXPECT_FALSE(pen->m_bInvulnerable);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CSummoner::ANIM_APPEAR);
  // The extra 0.1 s carries the run past the end of the appearance animation, after which the
  // summoner's own loop takes over the bottom of the state stack.
  Run(pen->GetAnimLength(CSummoner::ANIM_APPEAR) + 0.1f);
  EXPECT_EQ(pen->GetStateAt(0), CSummoner::StateSummonerLoop_01);
  // The base main loop runs above the summoner's own.
  EXPECT_GT(pen->GetStateCount(), 1);
  // This is the same hit that took nothing before the trigger, so a loss of health now shows that
  // the invulnerability has ended.
  Hurt(pen, penPlayer, DMT_BULLET, 100.0f);
  EXPECT_LT(pen->GetHealth(), 15000.0f);
}

// Its appearance strikes a lightning from where it stands 512 m up to the sky, within 15 degrees of the
// vertical: 32 rays 24 m wide for half a second, which end by themselves.
TEST_F(SummonerTest, ItsAppearanceStrikesALightningUpToTheSky) {
  NewArena();
  NewPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = NewSummoner();
  Send(pen, ETrigger());
  // The lightning is looked up straight after the trigger, before any time has run, so its
  // placement can be compared exactly with the summoner's.
  const std::vector<CEffector *> apenLightnings = LiveEntities<CEffector>(wo, CEffector_DLLClass);
  ASSERT_EQ(apenLightnings.size(), 1u);
  const CEffector &enLightning = *apenLightnings[0];
  EXPECT_EQ(enLightning.m_eType, EFT_LIGHTNING);
  EXPECT_EQ(enLightning.GetPlacement(), pen->GetPlacement());
  EXPECT_EQ(enLightning.m_tmLifeTime, 0.5f);
  EXPECT_EQ(enLightning.m_fSize, 24.0f);
  EXPECT_EQ(enLightning.m_ctCount, 32);
  const FLOAT3D vStroke = enLightning.m_vDestination - pen->GetPlacement().pl_PositionVector;
  EXPECT_NEAR(vStroke.Length(), 512.0f, 1e-2f);
  // The vertical part divided by the length is the cosine of the tilt. At 15 degrees it is about
  // 0.966, so a stroke of 512 m must rise at least 494 m or so.
  EXPECT_GE(vStroke(2) / vStroke.Length(), std::cos(15.0f * 3.14159265f / 180.0f) - 1e-4f);
  const CEntityPointer penKept(apenLightnings[0]);
  // One second is twice the lightning's life time of 0.5 s, which leaves room for it to end by
  // itself.
  Run(1.0f);
  EXPECT_TRUE(penKept->IsDestroyed());
}

// Each row gives the share of ordinary flesh damage that must get through. The health lost and the
// damage counted towards the next full summoning must both equal it, so a refused hit may not
// advance that counter either.
TEST_F(SummonerTest, OnlyPlayersHurtItAndNeverWhileImmaterialOrByTelefragCannonBallsCountHalf) {
  NewArena();
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, 40));
  CSummonerTestEnemy *penEnemy = NewEnemy(FLOAT3D(30, 0, 30), 100.0f);
  CSummoner *pen = NewTriggeredSummoner();
  const struct {
    const char *strWhat;
    CEntity *penInflictor;
    DamageType dmt;
    BOOL bImmaterial;
    FLOAT fShare; // of the damage a flesh body takes of the type
  } acCases[] = {
      {"player's bullet", penPlayer, DMT_BULLET, FALSE, 1.0f},
      {"player's burning", penPlayer, DMT_BURNING, FALSE, 1.0f},
      {"player's cannon ball", penPlayer, DMT_CANNONBALL, FALSE, 0.5f},
      {"player's telefrag", penPlayer, DMT_TELEFRAG, FALSE, 0.0f},
      {"player's bullet while immaterial", penPlayer, DMT_BULLET, TRUE, 0.0f},
      {"an enemy's bullet", penEnemy, DMT_BULLET, FALSE, 0.0f},
      {"nobody's explosion", nullptr, DMT_EXPLOSION, FALSE, 0.0f},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    // Health and the damage counter are reset for each row, since both carry over from one hit to
    // the next and the losses are measured from 15000.
    pen->SetHealth(15000.0f);
    pen->m_bInvulnerable = c.bImmaterial;
    pen->m_fDamageSinceLastSpawn = 0.0f;
    Hurt(pen, c.penInflictor, c.dmt, 100.0f);
    // The type's strength against flesh and the game's multiplier are part of the expected value,
    // so the share shows only the summoner's own filter: 0.5 for a cannon ball means half of what
    // another flesh body would lose.
    const FLOAT fExpected = 100.0f * c.fShare * DamageStrength(EIBT_FLESH, c.dmt) * GetGameDamageMultiplier();
    EXPECT_FLOAT_EQ(15000.0f - pen->GetHealth(), fExpected);
    EXPECT_FLOAT_EQ(pen->m_fDamageSinceLastSpawn, fExpected);
    // Burning never darkens it.
    EXPECT_EQ(pen->m_colBurning, 0xFFFFFFFFUL);
  }
}

// Rows by health: 100, 90, 70, 50, 30, 15 %; the limit from 10000 at full health to 60000 at none.
TEST_F(SummonerTest, AHitPicksTheLastRowItCrossesAndRaisesTheFussLimit) {
  NewArena();
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = NewTriggeredSummoner();
  // Dividing the wanted loss by this factor cancels the scaling applied on the way in, so each hit
  // lands on the intended percentage.
  const FLOAT fScale = DamageStrength(EIBT_FLESH, DMT_BULLET) * GetGameDamageMultiplier();
  const struct {
    FLOAT fFromPercent, fToPercent;
    INDEX iSchemeBefore, iSchemeAfter;
  } acCases[] = {
      {95.0f, 65.0f, 0, 2},  // 90 and 70 crossed: the later wins
      {100.0f, 99.0f, 3, 0}, // the full-health mark is crossed by the first hit
      {71.0f, 70.5f, 1, 1},  // no mark crossed: the row stays
      {70.0f, 69.0f, 1, 2},  // a hit from exactly on a mark crosses it
      {40.0f, 10.0f, 0, 5},
  };
  // The last row crosses 30 % and then 15 %, which are rows 4 and 5, and must end on 5.
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.fFromPercent);
    // One percent of the full 15000 is 150. The first row starts at 14250 and loses 4500, which
    // leaves 9750, or 65 %.
    pen->SetHealth(150.0f * c.fFromPercent);
    // The row is set by hand so that a change shows. In the third case it must survive a hit that
    // crosses no mark.
    pen->m_iSpawnScheme = c.iSchemeBefore;
    Hurt(pen, penPlayer, DMT_BULLET, 150.0f * (c.fFromPercent - c.fToPercent) / fScale);
    EXPECT_EQ(pen->m_iSpawnScheme, c.iSchemeAfter);
    // The limit follows the health left after the hit: at 65 % it is 10000 + 0.35 * 50000 = 27500,
    // and at 10 % it is 55000.
    EXPECT_NEAR(pen->m_fMaxCurrentFuss, 10000.0f + (1.0f - c.fToPercent / 100.0f) * 50000.0f, 1.0f);
  }
}

// The factor is 0.995 + 0.005 * n^2.8. One enemy gives exactly 1, six give about 1.75, and an
// empty area gives 0.995.
TEST_F(SummonerTest, TheCrowdFactorWeighsTheNumberOfEnemiesCounted) {
  EXPECT_FLOAT_EQ(CSummoner::CrowdFactor(0), 0.995f);
  EXPECT_FLOAT_EQ(CSummoner::CrowdFactor(1), 1.0f);
  EXPECT_NEAR(CSummoner::CrowdFactor(6), 0.995f + 0.005f * std::pow(6.0f, 2.8f), 1e-4f);
}

// With the limit at 10000: above it no full groups, below 40 % of it full groups again, and between the
// permission stays unless 7 % of the health went since the last full summoning.
TEST_F(SummonerTest, TheFussCountedInTheAreaSetsThePermissionToSummonInFull) {
  NewArena();
  CSummoner *pen = NewTriggeredSummoner();
  // The score given here does not matter, because each case below sets its own.
  CSummonerTestEnemy *penCounted = NewEnemy(FLOAT3D(30, 0, 30), 0.0f);
  // This enemy, the template and the dead one carry 50000 each, so counting even one of them by
  // mistake would push the fuss far over the limit and fail every case.
  CSummonerTestEnemy *penOutside = NewEnemy(FLOAT3D(300, 0, 30), 50000.0f);
  CSummonerTestEnemy *penTemplate = NewEnemy(FLOAT3D(-30, 0, 30), 50000.0f, TRUE);
  CSummonerTestEnemy *penDead = NewEnemy(FLOAT3D(-30, 0, -30), 50000.0f);
  penDead->SetFlags(penDead->GetFlags() & ~ENF_ALIVE);
  ASSERT_TRUE(penOutside && penTemplate);
  const struct {
    FLOAT fScore, fDamageSince;
    BOOL bBefore, bAfter;
  } acCases[] = {
      {5000.0f, 0.0f, FALSE, FALSE},    {5000.0f, 0.0f, TRUE, TRUE},    {5000.0f, 1000.0f, FALSE, FALSE},
      {5000.0f, 1100.0f, FALSE, TRUE},  {3999.0f, 0.0f, FALSE, TRUE},   {10001.0f, 0.0f, TRUE, FALSE},
      {10001.0f, 5000.0f, TRUE, FALSE}, {10000.0f, 0.0f, FALSE, FALSE},
  };
  // Of 15000 health, 7 % is 1050, so 1000 of damage leaves the permission refused and 1100 grants
  // it. A score of 3999 is just below 40 % of the limit and grants it with no damage at all. Above
  // the limit, even 5000 of damage does not help.
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.fScore);
    penCounted->m_iScore = c.fScore;
    // The limit is set again along with the other inputs, so each case depends on its own row
    // alone.
    pen->m_fMaxCurrentFuss = 10000.0f;
    pen->m_fDamageSinceLastSpawn = c.fDamageSince;
    pen->m_bFireOK = c.bBefore;
    // The count is called directly instead of waiting for its timer, so no time passes between
    // setting the inputs and reading the result.
    pen->CountFuss();
    // One enemy: a crowd factor of 1, and only it is counted.
    EXPECT_FLOAT_EQ(pen->m_fFuss, c.fScore);
    EXPECT_EQ(pen->m_bFireOK, c.bAfter);
  }
}

TEST_F(SummonerTest, ItCountsTheFussEverySecondOnceTriggered) {
  NewArena();
  CSummoner *pen = NewTriggeredSummoner();
  NewEnemy(FLOAT3D(30, 0, 30), 20000.0f);
  // Slightly more than a second is enough for one count. The enemy's 20000 is over the full-health
  // limit of 10000, so that count must also withdraw the permission.
  Run(1.1f);
  EXPECT_FLOAT_EQ(pen->m_fFuss, 20000.0f);
  EXPECT_FALSE(pen->m_bFireOK);
}

// A circular chain is counted once round, with a report, and the start goes on.
TEST_F(SummonerTest, CircularMarkerChainsOfEachKindAreCountedOnceRoundAndReported) {
  NewArena();
  // Both loops are closed before the summoner starts, because the chains are walked and counted
  // during its start.
  m_apenTeleport[2]->m_penTarget = m_apenTeleport[0];
  m_apenSpawn[1]->m_penTarget = m_apenSpawn[0];
  CSummoner *pen = NewSummoner();
  ASSERT_FALSE(pen->IsDestroyed());
  EXPECT_EQ(pen->m_iTeleportMarkersCount, 3);
  EXPECT_EQ(pen->m_iSpawnMarkersCount, 2);
  // There must be one report for each loop, two in all. The next two checks make sure that each
  // kind of marker is named once.
  EXPECT_EQ(_pConsole->CountLinesWith("Marker chain leads back to"), 2) << _pConsole->con_strLog.str_String;
  EXPECT_EQ(_pConsole->CountLinesWith("Sum. Teleport marker"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Sum. Enemy spawn marker"), 1);
}

TEST_F(SummonerTest, AChainEndsBeforeAMarkerOfAnotherClass) {
  NewArena();
  // The second teleport marker now leads to a spawn marker. The chain ends at that link, so the
  // third teleport marker drops out too and the count is 2.
  m_apenTeleport[1]->m_penTarget = m_apenSpawn[0];
  CSummoner *pen = NewSummoner();
  EXPECT_EQ(pen->m_iTeleportMarkersCount, 2);
  EXPECT_EQ(_pConsole->CountLinesWith("is not of SummonerMarker class"), 1)
      << _pConsole->con_strLog.str_String;
}

// The test follows one order through its phases: the wait, the dissolving, the hidden time in
// which the summoner can be neither seen nor touched, and the reappearance that returns it to its
// fighting loop.
TEST_F(SummonerTest, ATeleportOrderDissolvesItThenItReappearsOnAMarkerFacingItsEnemyAndFightsOn) {
  NewArena();
  NewPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = NewTriggeredSummoner();
  pen->m_bFired = TRUE;
  const TIME tmOrdered = wo.CurrentTime();
  ESummonerTeleport eTeleport;
  eTeleport.fWait = 0.5f;
  Send(pen, eTeleport);
  // The order's wait of 0.5 s and the disappearance animation must both pass. The remaining 0.05 s
  // carries the run into the hidden phase.
  Run(0.55f + pen->GetAnimLength(CSummoner::ANIM_DISAPPEAR));
  EXPECT_TRUE(pen->m_bInvulnerable);
  // The dissolving is dated from the end of the wait, not from the moment of the order.
  EXPECT_EQ(pen->m_tmDisappearStart, tmOrdered + 0.5f);
  EXPECT_TRUE(IsIn(*pen, CSummoner::StateReappear_01));
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
  const FLOAT3D vHidden = pen->GetPlacement().pl_PositionVector;
  // Two seconds are still within the shortest hidden time, so the summoner must not have moved:
  // its place changes only when it reappears.
  Run(2.0f);
  EXPECT_EQ(pen->GetPlacement().pl_PositionVector, vHidden);
  // Hidden for the immaterial duration, plus or minus a second.
  Run(4.1f + pen->GetAnimLength(CSummoner::ANIM_APPEAR));
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_FALSE(pen->m_bInvulnerable);
  EXPECT_GT(pen->m_tmMaterialized, tmOrdered + 4.0f);
  // The summoner is put 5 cm above a marker, so that lift is subtracted before measuring. The 0.2
  // m tolerance leaves room for it to settle on the floor.
  const FLOAT3D vAt = pen->GetPlacement().pl_PositionVector;
  BOOL bOnMarker = FALSE;
  for (CSummonerMarker *penMarker : m_apenTeleport)
    bOnMarker |= (vAt - penMarker->GetPlacement().pl_PositionVector - FLOAT3D(0, 0.05f, 0)).Length() < 0.2f;
  EXPECT_TRUE(bOnMarker) << vAt(1) << " " << vAt(2) << " " << vAt(3);
  // The bottom state is the summoner's own loop again, with the base loop above it, as it was
  // after the first appearance.
  EXPECT_EQ(pen->GetStateAt(0), CSummoner::StateSummonerLoop_01);
  EXPECT_GT(pen->GetStateCount(), 1);
}

// Of the first two markers a player stands on the first one's point: a draw on it is drawn again, up to ten
// times (on a seeded world the second marker always comes up in time); with that marker alone the eleventh
// draw is kept.
TEST_F(SummonerTest, ATeleportAvoidsAPointAPlayerStandsOnUntilEveryDrawIsTaken) {
  NewArena();
  CSummoner *pen = NewSummoner();
  const FLOAT3D vTaken = m_apenTeleport[0]->GetPlacement().pl_PositionVector + FLOAT3D(0, 0.05f, 0);
  const FLOAT3D vFree = m_apenTeleport[1]->GetPlacement().pl_PositionVector + FLOAT3D(0, 0.05f, 0);
  // The player stands half a metre beside the point, so being near it is enough to make it taken.
  NewPlayer(vTaken + FLOAT3D(0.5f, 0, 0));
  // The count limits which markers are drawn. Lowering it to 2 leaves the third out, and lowering
  // it to 1 leaves only the taken one.
  pen->m_iTeleportMarkersCount = 2;
  // Twenty draws in a row make it very unlikely that the free point came up each time by chance
  // alone.
  for (INDEX i = 0; i < 20; i++)
    EXPECT_EQ(pen->DrawTeleportPoint(), vFree);
  // With no free marker to find, the call must still end and return a point, even though a player
  // stands there.
  pen->m_iTeleportMarkersCount = 1;
  EXPECT_EQ(pen->DrawTeleportPoint(), vTaken);
}

TEST_F(SummonerTest, AMarkerOfZeroRangeGivesItsOwnPointAndAWideOneADisc) {
  NewArena();
  CSummoner *pen = NewSummoner();
  CSummonerMarker *penWide = NewSummonerMarker(FLOAT3D(5, 2, 5), 4.0f);
  // A range of zero leaves no spread, so the result can be compared exactly: the marker's position
  // raised by 5 cm.
  EXPECT_EQ(pen->PointOnMarkerDisc(m_penDeath, m_penDeath->m_fMarkerRange), FLOAT3D(0, 0.05f, -30));
  for (INDEX i = 0; i < 50; i++) {
    const FLOAT3D v = pen->PointOnMarkerDisc(penWide, penWide->m_fMarkerRange);
    EXPECT_FLOAT_EQ(v(2), 2.05f);
    // The centre takes the drawn point's own height, so only the horizontal distance is held
    // against the range of 4 m.
    EXPECT_LE((v - FLOAT3D(5, v(2), 5)).Length(), 4.0f + 1e-4f);
  }
}

// A target is checked against the property it is meant for, and the property is identified by its
// byte offset in the class. Each block below takes one offset and tries an entity that fits and
// others that do not.
TEST_F(SummonerTest, ItsTargetsTakeOnlyTheirClassesAndTheMarkersChainOnlyToMarkers) {
  NewArena();
  CSummoner *pen = PlaceSummoner();
  CSummonerTestEnemy *penLive = NewEnemy(FLOAT3D(30, 0, 30), 100.0f);
  // The offset is that of a slot in the third group, yet the template offered comes from the
  // fixture's first entry, so a slot accepts templates whatever their group. A live enemy is
  // refused although it is of the same class.
  const SLONG slTemplate = SLONG(offsetof(CSummoner, m_apenTemplates[2][5]));
  EXPECT_TRUE(pen->IsTargetValid(slTemplate, m_apenTemplates[0]));
  EXPECT_FALSE(pen->IsTargetValid(slTemplate, penLive));
  EXPECT_FALSE(pen->IsTargetValid(slTemplate, m_penDeath));
  const SLONG slArea = SLONG(offsetof(CSummoner, m_penControlArea));
  EXPECT_TRUE(pen->IsTargetValid(slArea, m_penArea));
  EXPECT_FALSE(pen->IsTargetValid(slArea, m_penDeath));
  for (SLONG sl :
       {SLONG(offsetof(CSummoner, m_penTeleportMarker)), SLONG(offsetof(CSummoner, m_penDeathMarker))}) {
    EXPECT_TRUE(pen->IsTargetValid(sl, m_penDeath));
    EXPECT_FALSE(pen->IsTargetValid(sl, m_apenSpawn[0]));
  }
  const SLONG slSpawn = SLONG(offsetof(CSummoner, m_penSpawnMarker));
  EXPECT_TRUE(pen->IsTargetValid(slSpawn, m_apenSpawn[0]));
  EXPECT_FALSE(pen->IsTargetValid(slSpawn, m_penDeath));

  const SLONG slTarget = SLONG(offsetof(CSummonerMarker, m_penTarget));
  // Only a marker of the same class may follow in the chain, so both a spawn marker and the
  // summoner itself are refused.
  EXPECT_TRUE(m_penDeath->IsTargetValid(slTarget, m_apenTeleport[0]));
  EXPECT_FALSE(m_penDeath->IsTargetValid(slTarget, m_apenSpawn[0]));
  EXPECT_FALSE(m_penDeath->IsTargetValid(slTarget, pen));
  EXPECT_EQ(m_penDeath->GetName(), "SummonerMarker");
}

// The staff sparkles while it stands material, none while immaterial; a saved world keeps them.
TEST_F(SummonerTest, ItsStaffSparklesWhileMaterialAndASavedWorldKeepsTheSparks) {
  NewArena();
  CSummoner *pen = NewTriggeredSummoner();
  // Particles are emitted as time passes between renders, so each render is followed by a short
  // run. The sixth render, after the loop, brings the count to 12.
  for (INDEX i = 0; i < 5; i++) {
    pen->RenderParticles();
    Run(0.05f);
  }
  pen->RenderParticles();
  EXPECT_EQ(pen->m_emEmiter.em_aepParticles.size(), 12u);
  // While it is immaterial, another render after the same step may neither add sparks nor drop the
  // existing ones.
  pen->m_bInvulnerable = TRUE;
  Run(0.05f);
  pen->RenderParticles();
  EXPECT_EQ(pen->m_emEmiter.em_aepParticles.size(), 12u);
  pen->m_bInvulnerable = FALSE;

  CTMemoryStream strm("summoner");
  CWorld woLoaded;
  // Saving and loading report errors by throwing a CTString, which is turned into a test failure
  // that shows its text.
  try {
    wo.Save_t(strm);
    // The saved bytes go into a second stream, so that loading reads them from the beginning.
    CTMemoryStream strmIn("summoner");
    strmIn.SetBytes(strm.GetBytes());
    woLoaded.Load_t(strmIn);
  } catch (const CTString &strError) {
    FAIL() << strError.c_str();
  }
  CSummoner *penLoaded = nullptr;
  for (CEntity *penAny : woLoaded.wo_apenEntities)
    if (CSummoner *penSummoner = VX_AS(CSummoner, penAny)) penLoaded = penSummoner;
  ASSERT_NE(penLoaded, nullptr);
  // The loop below indexes both lists by the same number, so a difference in size has to end the
  // test here.
  ASSERT_EQ(penLoaded->m_emEmiter.em_aepParticles.size(), pen->m_emEmiter.em_aepParticles.size());
  EXPECT_EQ(penLoaded->m_emEmiter.em_iEmiterType, ET_SUMMONER_STAFF);
  for (size_t i = 0; i < pen->m_emEmiter.em_aepParticles.size(); i++) {
    // The particles are compared byte for byte, so each field must come back exactly, with no
    // tolerance for rounding.
    EXPECT_EQ(std::memcmp(&penLoaded->m_emEmiter.em_aepParticles[i], &pen->m_emEmiter.em_aepParticles[i],
                          sizeof(CEmittedParticle)),
              0);
  }
  woLoaded.Clear();
}

} // namespace
