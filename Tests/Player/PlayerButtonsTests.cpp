// A living player's buttons on small arenas: weapon events from button edges, the sniper zoom, the bomb, use
// and the computer; and the cheats, with the session allowing them and not.
#include "Support/DoubleRecord.h"
#include "Support/PlayerArena.h"
#include "Support/TestClassIds.h"
#include "Support/TestDoubles.h"
#include "bosses/Devil.h"
#include "common/EntityFrame.h"
#include "level/MovingBrush.h"
#include "level/Switch.h"

#include <Engine/Entities/ClassRegistry.h>

#include <utility>
#include <vector>

namespace {

// The weapon holder, recording what the player tells it.
class CWeaponsRecorder : public CPlayerWeapons {
public:
  // Pairs of event code and weapon number. Events other than a selection carry no number and are
  // stored with 0.
  std::vector<std::pair<SLONG, INDEX>> m_aeEvents;
  // The event code is matched before the cast, since it alone tells which event type the reference
  // really is. Nothing is handed on to the base class, so a recorded selection or shot changes no
  // weapon state here, and tests set fields such as m_iCurrentWeapon by hand.
  BOOL HandleEvent(const CEntityEvent &ee) override {
    switch (ee.ee_slEvent) {
    case EVENTCODE_ESelectWeapon:
      m_aeEvents.emplace_back(ee.ee_slEvent, static_cast<const ESelectWeapon &>(ee).iWeapon);
      break;
    case EVENTCODE_EFireWeapon:
    case EVENTCODE_EReleaseWeapon:
    case EVENTCODE_EReloadWeapon:
      m_aeEvents.emplace_back(ee.ee_slEvent, 0);
      break;
    default:
      break;
    }
    return FALSE;
  }
};
VX_TEST_DOUBLE_RECORD(CWeaponsRecorder, CPlayerWeapons_DLLClass, "Player Weapons", TCI_WEAPONS_RECORDER);

// An entity that only waits: the bomb.
class CQuietEntity : public CRationalEntity {
public:
  BOOL HandleEvent(const CEntityEvent &) override { return TRUE; }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CQuietEntity, CRationalEntity_DLLClass, "Quiet Entity", TCI_QUIET_ENTITY);

// Places a weapon number in its field of the button word, to be combined with plain buttons by OR.
// Selected(0) is 0, the same as no selection.
constexpr ULONG Selected(INDEX iWeapon) {
  return (ULONG)iWeapon << SelectedWeaponShift;
}

class PlayerButtonsTest : public PlayerArenaTest {
protected:
  void SetUp() override {
    PlayerArenaTest::SetUp();
    // Both doubles are registered before Arena is called, because Weapons() casts the player's
    // holder to the recorder without a check.
    _pClassRegistry->RegisterClass("Classes\\PlayerWeapons.ecl", &CWeaponsRecorder_DLLClass);
    _pClassRegistry->RegisterClass("Classes\\GravixBomb.ecl", &CQuietEntity_DLLClass);
    Arena(FLOAT3D(0, 0, 0));
    // This global outlives a test. It is cleared here and in TearDown because tests read nullptr
    // as "no computer was opened".
    cmp_ppenPlayer = nullptr;
  }
  void TearDown() override {
    // The base goes first, so the arena is taken down while the two class paths are still
    // registered.
    PlayerArenaTest::TearDown();
    _pClassRegistry->UnregisterClass("Classes\\PlayerWeapons.ecl");
    _pClassRegistry->UnregisterClass("Classes\\GravixBomb.ecl");
    cmp_ppenPlayer = nullptr;
  }
  CWeaponsRecorder &Weapons() { return *static_cast<CWeaponsRecorder *>(pen->m_penWeaponsEntity.get()); }
  // One tick with the buttons down and one with none, giving both a press edge and a release edge.
  // The release also lets the next Press of the same button count as a new press.
  void Press(ULONG ulButtons) {
    Tick(FLOAT3D(0, 0, 0), ulButtons);
    Tick();
  }
  // Type has to be the class that dec describes, since the cast is unchecked. Every entity lands
  // on the same spot, so a test that needs a distance must supply it itself.
  template <class Type> Type *Spawn(CDLLEntityClass &dec) {
    Type *penNew = static_cast<Type *>(wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -1), ANGLE3D()), &dec));
    penNew->Initialize();
    return penNew;
  }
  // Destroyed entities may still be listed in the world, so they are left out. The condition adds
  // 0 or 1 for each entry.
  INDEX CountOfClass(const char *strClass) const {
    INDEX ct = 0;
    for (CEntity *penAny : wo.wo_apenEntities)
      ct += CEntity::IsOfClass(penAny, strClass) && !penAny->IsDestroyed();
    return ct;
  }
};

TEST_F(PlayerButtonsTest, ButtonEdgesBecomeWeaponEvents) {
  using Events = std::vector<std::pair<SLONG, INDEX>>;
  // aulTicks holds the whole button word for each successive tick, and a repeated word means the
  // button is held. The expected events are compared in order as well as in content.
  struct Case {
    const char *strName;
    std::vector<ULONG> aulTicks;
    Events aeExpected;
  };
  // The number rows rule out looking at newly set bits alone. From 3 (011) to 5 (101) the only new
  // bit is 4, which would select weapon 4, and from 7 (111) to 3 (011) no bit is new, so nothing
  // would be selected. The negative numbers for next, previous and flip cannot clash with a real
  // weapon number.
  const Case acases[] = {
      {"fire held then released",
       {ButtonFire, ButtonFire, ButtonFire, 0},
       {{EVENTCODE_EFireWeapon, 0}, {EVENTCODE_EReleaseWeapon, 0}}},
      {"reload acts on release", {ButtonReload, ButtonReload, 0}, {{EVENTCODE_EReloadWeapon, 0}}},
      {"next, previous, flip",
       {ButtonWeaponNext, 0, ButtonWeaponPrev, 0, ButtonWeaponFlip, 0},
       {{EVENTCODE_ESelectWeapon, -1}, {EVENTCODE_ESelectWeapon, -2}, {EVENTCODE_ESelectWeapon, -3}}},
      {"a number from none", {Selected(5), Selected(5), 0}, {{EVENTCODE_ESelectWeapon, 5}}},
      // A change from one number to another selects the new number, whatever its bits.
      {"one number to another",
       {Selected(3), Selected(5), 0},
       {{EVENTCODE_ESelectWeapon, 3}, {EVENTCODE_ESelectWeapon, 5}}},
      {"a number with fewer bits",
       {Selected(7), Selected(3), Selected(3), 0},
       {{EVENTCODE_ESelectWeapon, 7}, {EVENTCODE_ESelectWeapon, 3}}},
      {"fire with a selection",
       {ButtonFire | Selected(2), 0},
       {{EVENTCODE_ESelectWeapon, 2}, {EVENTCODE_EFireWeapon, 0}, {EVENTCODE_EReleaseWeapon, 0}}},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strName);
    // A tick without buttons comes before the clearing, so any release event it causes is dropped
    // and the row starts with all buttons up.
    Tick();
    Weapons().m_aeEvents.clear();
    for (ULONG ulButtons : c.aulTicks)
      Tick(FLOAT3D(0, 0, 0), ulButtons);
    EXPECT_EQ(Weapons().m_aeEvents, c.aeExpected);
  }
}

TEST_F(PlayerButtonsTest, NextAndPreviousStepTheZoomWhileSniping) {
  CPlayerWeapons &plw = Weapons();
  plw.m_iCurrentWeapon = WEAPON_SNIPER;
  plw.m_bSniping = TRUE;
  // The starting view lies between the two values checked below: one step in gives 28, and two
  // steps out from there reach 90, where sniping ends.
  plw.m_fSniperFOV = 53.1f;
  pen->m_ulPlayerFlags |= PLF_SNIPERZOOMED;
  Weapons().m_aeEvents.clear();
  Press(ButtonWeaponPrev);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 28.0f);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_SNIPERZOOMED);
  EXPECT_EQ(Plays("ModelsZT\\Weapons\\Sniper\\Sounds\\QuickZoom.wav"), 1);
  Press(ButtonWeaponNext);
  Press(ButtonWeaponNext);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 90.0f);
  EXPECT_FALSE(plw.m_bSniping);
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_SNIPERZOOMED);
  // Covers all three presses so far: while sniping, the buttons are used up by the zoom and no
  // selection reaches the weapons.
  EXPECT_TRUE(Weapons().m_aeEvents.empty());
  // Out of the zoom the buttons select weapons again.
  Press(ButtonWeaponNext);
  // The extra parentheses keep the preprocessor from splitting the macro argument at the commas in
  // the type and the braces.
  EXPECT_EQ(Weapons().m_aeEvents, (std::vector<std::pair<SLONG, INDEX>>{{EVENTCODE_ESelectWeapon, -1}}));
}

TEST_F(PlayerButtonsTest, HoldingZoomNarrowsTheRifleDownToItsLeastFieldOfView) {
  CPlayerWeapons &plw = Weapons();
  plw.m_iCurrentWeapon = WEAPON_SNIPER;
  plw.m_bSniping = TRUE;
  plw.m_fSniperFOV = 20.0f;
  plw.m_fSniperMinFOV = 14.2f;
  // The view narrows by this much per tick: 20, 17.5, 15, and then 12.5, which is below the
  // minimum and becomes 14.2.
  plw.m_fSniperZoomStep = 2.5f;
  pen->m_ulPlayerFlags |= PLF_SNIPERZOOMED;
  const char *strSilence = "Sounds\\Misc\\Silence.wav";
  // The hold is taken from the buttons of one tick and narrows from the next.
  Tick(FLOAT3D(0, 0, 0), ButtonZoomHold);
  Tick(FLOAT3D(0, 0, 0), ButtonZoomHold);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 17.5f);
  // The last view trails the current one by a step while narrowing. At the minimum the two are
  // equal, as checked below.
  EXPECT_FLOAT_EQ(plw.m_fSniperLastFOV, 20.0f);
  Tick(FLOAT3D(0, 0, 0), ButtonZoomHold);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 15.0f);
  EXPECT_EQ(Plays(strSilence), 0);
  Tick(FLOAT3D(0, 0, 0), ButtonZoomHold);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 14.2f);
  EXPECT_FLOAT_EQ(plw.m_fSniperLastFOV, 14.2f);
  // The silence is played on the tick that reaches the minimum, not on the narrowing ticks before
  // it.
  EXPECT_EQ(Plays(strSilence), 1);
  // Letting go silences the zoom; the view stays where it got to.
  Tick();
  EXPECT_GT(Plays(strSilence), 1);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 14.2f);
  EXPECT_FALSE(pen->m_bZoomHold);
}

TEST_F(PlayerButtonsTest, TheBombGoesOffOnceInFourSecondsAndNotWithoutBombs) {
  pen->m_iBombs = 2;
  Press(ButtonFireBomb);
  EXPECT_EQ(pen->m_iBombs, 1);
  // Holds the count from before the throw, so it is one more than m_iBombs after each bomb.
  EXPECT_EQ(pen->m_iBombsBeforeLast, 2);
  EXPECT_EQ(CountOfClass("Quiet Entity"), 1);
  Idle(3.8f);
  Press(ButtonFireBomb);
  EXPECT_EQ(pen->m_iBombs, 1);
  // A refused press must not restart the wait. Since the first bomb 3.8 + 0.3 seconds have passed,
  // which is over four, but since the refused press little more than 0.3.
  Idle(0.3f);
  Press(ButtonFireBomb);
  EXPECT_EQ(pen->m_iBombs, 0);
  EXPECT_EQ(pen->m_iBombsBeforeLast, 1);
  Idle(4.1f);
  Press(ButtonFireBomb);
  EXPECT_EQ(pen->m_iBombs, 0);
  // Four presses gave two bombs: the second press came too early and the fourth found none left.
  EXPECT_EQ(CountOfClass("Quiet Entity"), 2);
}

TEST_F(PlayerButtonsTest, UseTriggersAUsableSwitchCloserThanTwoMetres) {
  struct Case {
    FLOAT fDistance;
    BOOL bUsable;
    INDEX ctTriggers;
  };
  // The limit is strict: 1.9 triggers and exactly 2.0 does not. The last row is well within reach,
  // so only the usable flag can stop it.
  const Case acases[] = {{1.9f, TRUE, 1}, {2.0f, TRUE, 0}, {1.0f, FALSE, 0}};
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.fDistance << " usable " << c.bUsable);
    CSwitch *penSwitch = Spawn<CSwitch>(CSwitch_DLLClass);
    penSwitch->m_bUseable = c.bUsable;
    // The ray's result is written by hand, so the distance from the table decides and not where
    // the switch stands. A new switch per row keeps an earlier row's m_bSwitchON out of the check.
    Weapons().m_penRayHit = penSwitch;
    Weapons().m_fRayHitDistance = c.fDistance;
    Press(ButtonUse);
    EXPECT_EQ(penSwitch->m_bSwitchON, c.ctTriggers == 1);
    EXPECT_EQ(penSwitch->m_penCaused, c.ctTriggers == 1 ? pen : nullptr);
    EXPECT_EQ(cmp_ppenPlayer, nullptr);
  }
}

// Aimed at a moving brush that names a switch, use reaches the switch.
TEST_F(PlayerButtonsTest, UseReachesTheSwitchAMovingBrushNames) {
  CSwitch *penSwitch = Spawn<CSwitch>(CSwitch_DLLClass);
  auto *penBrush = static_cast<CMovingBrush *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -1), ANGLE3D()), &CMovingBrush_DLLClass));
  // The ray will hit the brush and not the switch, so this pointer is the only link from the
  // player's aim to the switch.
  penBrush->m_penSwitch = penSwitch;
  Weapons().m_penRayHit = penBrush;
  Weapons().m_fRayHitDistance = 1.0f;
  Press(ButtonUse);
  EXPECT_TRUE(penSwitch->m_bSwitchON);
  EXPECT_EQ(penSwitch->m_penCaused, pen);
}

TEST_F(PlayerButtonsTest, UseOrComputerUsesWhatIsThereElseOpensTheComputer) {
  CSwitch *penSwitch = Spawn<CSwitch>(CSwitch_DLLClass);
  Weapons().m_penRayHit = penSwitch;
  Weapons().m_fRayHitDistance = 1.0f;
  // Both buttons go down together. With a usable switch in reach, use wins and the computer stays
  // closed.
  Press(ButtonUse | ButtonComputer);
  EXPECT_TRUE(penSwitch->m_bSwitchON);
  EXPECT_EQ(cmp_ppenPlayer, nullptr);
  EXPECT_FALSE(pen->m_bComputerOpened);
  Weapons().m_penRayHit = nullptr;
  // Any time other than 0 would do. It shows that opening the computer cancels a pending
  // announcement.
  pen->m_tmAnnounceDue = 50.0f;
  Press(ButtonUse | ButtonComputer);
  EXPECT_EQ(cmp_ppenPlayer, pen);
  EXPECT_TRUE(pen->m_bComputerOpened);
  EXPECT_EQ(pen->m_tmAnnounceDue, 0.0f);
}

TEST_F(PlayerButtonsTest, WithTheSniperRifleUseTogglesTheZoomAndNeverOpensTheComputer) {
  CPlayerWeapons &plw = Weapons();
  plw.m_iCurrentWeapon = WEAPON_SNIPER;
  plw.m_iWantedWeapon = WEAPON_SNIPER;
  // The two views the toggle moves between: the first zoom when it goes on, the maximum when it
  // goes off.
  plw.m_fSniperMaxFOV = 90.0f;
  plw.m_fSniperFirstZoomFOV = 53.1f;
  Press(ButtonUse | ButtonComputer);
  EXPECT_EQ(cmp_ppenPlayer, nullptr);
  EXPECT_TRUE(plw.m_bSniping);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_SNIPERZOOMED);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 53.1f);
  Press(ButtonUse);
  EXPECT_FALSE(plw.m_bSniping);
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_SNIPERZOOMED);
  EXPECT_FLOAT_EQ(plw.m_fSniperFOV, 90.0f);
}

TEST_F(PlayerButtonsTest, TheGameEndsAtItsLimitsAndOffersThePlayersComputer) {
  struct Case {
    SLONG slOffset;
    INDEX iLimit;
    INDEX iKills;
    INDEX iScore;
    bool bEnds;
  };
  // Where SetSession writes each limit in the session's properties.
  constexpr SLONG ScoreGoal = 40, FragGoal = 44, MatchMinutes = 48;
  // The score rows stand just below and exactly at the limit, so reaching it is enough. In the
  // frag rows 3 kills with score 0 end the game while 2 kills with score 99 do not, so kills alone
  // count there.
  const Case acases[] = {
      {ScoreGoal, 10, 0, 9, false}, {ScoreGoal, 10, 0, 10, true},   {FragGoal, 3, 3, 0, true},
      {FragGoal, 3, 2, 99, false},  {MatchMinutes, 1, 0, 0, false},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << "limit at " << c.slOffset << " " << c.iLimit);
    // Clears the finished state and the limit of the row before. Without it, the row with 2 kills
    // would follow a game that had already ended.
    _pNetwork->ResetSession();
    cmp_ppenPlayer = nullptr;
    SetSession(c.slOffset, c.iLimit);
    pen->m_statsLevel.iKills = c.iKills;
    pen->m_statsLevel.iScore = c.iScore;
    Tick();
    EXPECT_EQ(_pNetwork->IsGameFinished() != FALSE, c.bEnds);
    EXPECT_EQ(cmp_ppenPlayer, c.bEnds ? pen : nullptr);
  }
  // A minute of play reaches the time limit.
  Idle(60.0f);
  // Relies on the last table row, which leaves a one-minute limit set and the game still running.
  // Another row placed after it would break this check.
  EXPECT_TRUE(_pNetwork->IsGameFinished());
}

TEST_F(PlayerButtonsTest, AComputerMessageIsAnnouncedOnceInASinglePlayerGame) {
  SetSession(SessionSoloOffset, TRUE);
  for (const BOOL bComputerOpened : {FALSE, TRUE}) {
    SCOPED_TRACE(bComputerOpened);
    pen->m_bComputerOpened = bComputerOpened;
    pen->m_strOverlayText = "";
    // Due half a second ahead, so the two seconds of idling pass well beyond it.
    pen->m_tmAnnounceDue = _pTimer->CurrentTick() + 0.5f;
    Idle(2.0f);
    EXPECT_STREQ(pen->m_strOverlayText.c_str(), bComputerOpened ? "" : "Press USE to read the message!");
    // Holds in both passes: with the computer already open the text is not shown, but the
    // announcement is still used up.
    EXPECT_FALSE(pen->m_bAnnounceWaiting);
    EXPECT_EQ(pen->m_tmAnnounceDue, 0.0f);
  }
}

// --- cheats ---

class PlayerCheatsTest : public PlayerButtonsTest {
protected:
  void TearDown() override {
    // The cheats are globals and would carry over into the next test. The marker is reset to -1
    // and not 0, because 0 is a valid marker.
    for (INDEX *pi : {&cht_bFly, &cht_bGhost, &cht_bInvisible, &cht_bGiveAll, &cht_bKillAll, &cht_bOpen,
                      &cht_bAllMessages, &cht_bRefresh})
      *pi = 0;
    cht_iGoToMarker = -1;
    PlayerButtonsTest::TearDown();
  }
};

TEST_F(PlayerCheatsTest, CheatsWorkOnlyWhereTheSessionAllowsThem) {
  struct Case {
    INDEX iSessionKind;
    BOOL bEditorTest;
    bool bAllowed;
  };
  // Session kind 1 allows cheats by itself, and the editor test allows them under kind 0. Kinds 0
  // and 2 without it do not.
  const Case acases[] = {{1, FALSE, true}, {0, TRUE, true}, {0, FALSE, false}, {2, FALSE, false}};
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.iSessionKind << " editor " << c.bEditorTest);
    SetSession(SessionKindOffset, c.iSessionKind);
    SetSession(8, c.bEditorTest);
    pen->SetHealth(10.0f);
    cht_bRefresh = 1;
    cht_bInvisible = 1;
    cht_bGhost = 1;
    Tick();
    EXPECT_EQ(pen->GetHealth(), c.bAllowed ? 200.0f : 10.0f);
    // Refresh is a single request, set back to 0 once carried out. Where cheats are refused it
    // stays at 1, while the other two cheats are switches that hold until turned off.
    EXPECT_EQ(cht_bRefresh, c.bAllowed ? 0 : 1);
    EXPECT_EQ((pen->GetFlags() & ENF_INVISIBLE) != 0, c.bAllowed);
    // Comparing with the full mask checks both of its bits, so one bit left set or cleared by
    // mistake fails. The same goes for the collision mask below.
    EXPECT_EQ(pen->GetPhysicsFlags() & 0x3UL, c.bAllowed ? 0UL : 0x3UL);
    EXPECT_EQ(pen->GetCollisionFlags() & 0xc00UL, c.bAllowed ? 0UL : 0xc00UL);
    // Off again: gravity and collision come back.
    cht_bInvisible = 0;
    cht_bGhost = 0;
    Tick();
    EXPECT_EQ(pen->GetPhysicsFlags() & 0x3UL, 0x3UL);
    EXPECT_EQ(pen->GetCollisionFlags() & 0xc00UL, 0xc00UL);
    EXPECT_FALSE(pen->GetFlags() & ENF_INVISIBLE);
    cht_bRefresh = 0;
  }
  // A harder skill refreshes to 100.
  SetSession(SessionKindOffset, 1);
  SetSession(SessionSkillOffset, 2);
  cht_bRefresh = 1;
  Tick();
  // The last row was refused and left health at 10, so this is a rise to 100 and not a cut from
  // 200.
  EXPECT_EQ(pen->GetHealth(), 100.0f);
}

TEST_F(PlayerCheatsTest, GoToMarkerRebirthsOnceAndOnlyWithCheats) {
  // Makes the world log events sent to the player, which is how the rebirths are counted in the
  // console.
  wo.wo_astrLogEventClasses.push_back("Player");
  for (const BOOL bCoop : {FALSE, TRUE}) {
    SCOPED_TRACE(bCoop);
    SetSession(SessionCoopOffset, bCoop);
    // The pass before ended with cheats allowed, so they are taken away again before the marker is
    // set.
    SetSession(SessionKindOffset, 0);
    _pConsole->Clear();
    cht_iGoToMarker = 3;
    Ticks(5);
    EXPECT_EQ(_pConsole->CountLinesWith("Event ERebirth to Player"), 0);
    EXPECT_EQ(cht_iGoToMarker, 3);
    SetSession(SessionKindOffset, 1);
    Ticks(5);
    // Five ticks give just one rebirth, because the request is reset to -1 when it is taken.
    EXPECT_EQ(_pConsole->CountLinesWith("Event ERebirth to Player"), 1);
    EXPECT_EQ(cht_iGoToMarker, -1);
    // The respawn took the request.
    EXPECT_EQ(pen->m_iRequestedStartMarker, -1);
    // Marker 0 is a marker too.
    cht_iGoToMarker = 0;
    Ticks(2);
    // The console was not cleared in between, so this total includes the rebirth for marker 3.
    EXPECT_EQ(_pConsole->CountLinesWith("Event ERebirth to Player"), 2);
    EXPECT_EQ(pen->m_iRequestedStartMarker, -1);
  }
}

TEST_F(PlayerCheatsTest, KillAllSparesIdleEnemiesAndTheFinalBoss) {
  SetSession(SessionKindOffset, 1);
  CWaitingEnemy *penFighting = Spawn<CWaitingEnemy>(CWaitingEnemy_DLLClass);
  CWaitingEnemy *penIdle = Spawn<CWaitingEnemy>(CWaitingEnemy_DLLClass);
  CDevil *penDevil = Spawn<CDevil>(CDevil_DLLClass);
  // In the pyramid fight, where damage would reach it.
  penDevil->m_dsDevilState = DS_PYRAMID_FIGHT;
  CQuietEntity *penOther = Spawn<CQuietEntity>(CQuietEntity_DLLClass);
  for (CLiveEntity *penEach : std::initializer_list<CLiveEntity *>{penFighting, penIdle, penDevil, penOther})
    penEach->SetHealth(50.0f);
  // The enemy pointer is the only difference between the fighting and the idle enemy. The boss
  // gets one too, so it is spared for what it is and not for being idle.
  penFighting->m_penEnemy = pen;
  penDevil->m_penEnemy = pen;
  cht_bKillAll = 1;
  Tick();
  EXPECT_EQ(cht_bKillAll, 0);
  EXPECT_LE(penFighting->GetHealth(), 0.0f);
  EXPECT_EQ(penIdle->GetHealth(), 50.0f);
  EXPECT_EQ(penDevil->GetHealth(), 50.0f);
  // The quiet entity is alive but no enemy, so the cheat passes over it as well.
  EXPECT_EQ(penOther->GetHealth(), 50.0f);
}

TEST_F(PlayerCheatsTest, GiveAllFillsTheInventory) {
  SetSession(SessionKindOffset, 1);
  CPlayerWeapons &plw = Weapons();
  // The maximums are set by hand, and the checks below expect the ammunition to be filled exactly
  // to them.
  plw.m_iMaxBullets = 500;
  plw.m_iMaxSniperBullets = 50;
  cht_bGiveAll = 1;
  Tick();
  EXPECT_EQ(cht_bGiveAll, 0);
  // A mask with the lowest fourteen bits set, one bit for each weapon given.
  EXPECT_EQ(plw.m_iAvailableWeapons, 0x3fff);
  EXPECT_EQ(plw.m_iBullets, 500);
  EXPECT_EQ(plw.m_iSniperBullets, 50);
}

} // namespace
