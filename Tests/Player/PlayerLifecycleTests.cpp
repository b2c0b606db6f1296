// The player's life in a small world: start-up with its helpers, the main loop's routing, connection,
// leaving, latency and sync checks.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Stream.h>
#include <Engine/Network/CRC.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Damage.h>
#include <Engine/World/World.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Stands in for a helper class: keeps the event it was started with.
class CInitRecorder : public CMovableEntity {
public:
  // -1 means that no event has arrived yet; Main uses it to tell the starting event from later
  // ones.
  SLONG m_slInitEvent = -1;
  // Filled only by the two init events; any other starting event leaves it null.
  CEntityPointer m_penOwner;
  BOOL Main(const CEntityEvent &ee);
};

VX_TEST_DOUBLE_RECORD(CInitRecorder, CMovableEntity_DLLClass, "Init Recorder", TCI_INIT_RECORDER);

BOOL CInitRecorder::Main(const CEntityEvent &ee) {
  // Main stays its state, so later events arrive here too.
  if (m_slInitEvent != -1) return FALSE;
  m_slInitEvent = ee.ee_slEvent;
  // The owner has another name in each event, so the cast has to follow the event code; a cast to
  // the wrong type would read the field from the wrong layout.
  if (ee.ee_slEvent == EVENTCODE_EWeaponsInit) m_penOwner = static_cast<const EWeaponsInit &>(ee).penOwner;
  if (ee.ee_slEvent == EVENTCODE_EAnimatorInit) m_penOwner = static_cast<const EAnimatorInit &>(ee).penPlayer;
  return TRUE;
}

// The session's properties are set by offset, so this number must agree with the place where the
// player reads its mana per point.
constexpr SLONG SessionManaPerPointOffset = 108;

class PlayerLifecycleTest : public LibraryTest {
protected:
  CWorld wo;

  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
    // Four slots, because the test of handed-over keys fills 0 to 3.
    wo.SetMaxPlayers(4);
  }
  void TearDown() override { _pNetwork->ResetSession(); }

  // A player in a slot, with a model so that it can join; started at once.
  CPlayer *NewPlayer(INDEX iSlot, const char *strName = "Tester") {
    CPlayer *pen = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    pen->en_pcCharacter = CPlayerCharacter(strName, "");
    wo.SetPlayerEntity(iSlot, pen);
    pen->SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
    // Initialize comes last because it starts the player: one that has no model by then is given
    // the default appearance instead.
    pen->Initialize();
    return pen;
  }
  // Through the start-up wait into the main loop.
  CPlayer *JoinedPlayer(INDEX iSlot, const char *strName = "Tester") {
    CPlayer *pen = NewPlayer(iSlot, strName);
    // Counted from the current time, so that players can join one after another; 0.25 s outlasts
    // the 0.2 s wait.
    wo.RunUntil(wo.CurrentTime() + 0.25f);
    return pen;
  }
  // SendEvent only queues the event. Handling it at once lets a test check the result on its next
  // line with no tick in between.
  void Send(CPlayer *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
};

TEST_F(PlayerLifecycleTest, StartUpCreatesTheHelpersWithTheirInitEventsAndEntersTheLoop) {
  // Registered under the helpers' own file names, the recorder is created in place of both of them
  // when the player starts up.
  _pClassRegistry->RegisterClass("Classes\\PlayerWeapons.ecl", &CInitRecorder_DLLClass);
  _pClassRegistry->RegisterClass("Classes\\PlayerAnimator.ecl", &CInitRecorder_DLLClass);
  CPlayer *pen = NewPlayer(0);
  // Nothing is made during the first 0.2 s.
  wo.RunUntil(0.1f);
  EXPECT_EQ(pen->m_penWeaponsEntity, nullptr);
  wo.RunUntil(0.25f);
  // The names are given back as soon as the helpers exist and before the first ASSERT. A failed
  // ASSERT leaves the test at once, and later tests would then get recorders for helpers.
  _pClassRegistry->UnregisterClass("Classes\\PlayerWeapons.ecl");
  _pClassRegistry->UnregisterClass("Classes\\PlayerAnimator.ecl");

  auto *penWeapons = dynamic_cast<CInitRecorder *>(pen->m_penWeaponsEntity.get());
  auto *penAnimator = dynamic_cast<CInitRecorder *>(pen->m_penAnimatorEntity.get());
  ASSERT_NE(penWeapons, nullptr);
  ASSERT_NE(penAnimator, nullptr);
  EXPECT_EQ(penWeapons->m_slInitEvent, EVENTCODE_EWeaponsInit);
  EXPECT_EQ(penWeapons->m_penOwner, pen);
  EXPECT_EQ(penAnimator->m_slInitEvent, EVENTCODE_EAnimatorInit);
  EXPECT_EQ(penAnimator->m_penOwner, pen);

  // FirstInit ran from the loop and gave control back to it.
  ASSERT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), CPlayer::StateMain_03);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_INITIALISED);
  EXPECT_TRUE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  // The lowest two physics bits and the collision bits 0xc00 are left out of both sides here; the
  // test of a tick without action compares the full values after SetConnected.
  EXPECT_EQ(pen->GetPhysicsFlags() & ~0x3UL, 0x40000287UL & ~0x3UL);
  EXPECT_EQ(pen->GetCollisionFlags() & ~0xc00UL, 0x37d02UL & ~0xc00UL);
  EXPECT_FLOAT_EQ(pen->en_tmMaxHoldBreath, 60.0f);
  EXPECT_FLOAT_EQ(pen->m_soVoice.so_fFalloff, 50.0f);
  EXPECT_FLOAT_EQ(pen->m_soStepLeft.so_fHotSpot, 2.0f);
  EXPECT_FLOAT_EQ(pen->m_soZoom.so_fFalloff, 25.0f);
  EXPECT_TRUE(pen->m_aoLight.HasData());
  EXPECT_EQ(pen->m_aoLight.ao_iCurrentAnim, 5);
  // A failure prints the console log, so that the warning itself can be read.
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty()) << _pConsole->con_strLog.c_str();
}

// The level's start time is the session's calendar, not the machine's clock, so that a run repeats.
TEST_F(PlayerLifecycleTest, TheLevelStartTimeComesFromTheSessionCalendar) {
  _pNetwork->SetCalendarStart(1700000000);
  CPlayer *penFirst = NewPlayer(0, "First");
  EXPECT_EQ(penFirst->m_iLevelStartRealTime, 1700000000);
  // Forty ticks make 2 s, so the second player's start is two above the first: the calendar moves
  // on with the world.
  wo.RunTicks(40);
  CPlayer *penLater = NewPlayer(1, "Later");
  EXPECT_EQ(penLater->m_iLevelStartRealTime, 1700000002);
}

TEST_F(PlayerLifecycleTest, TheRealHelperClassesAreCreated) {
  CPlayer *pen = JoinedPlayer(0);
  // The name asked for is the class's own, with a space, not the file name it is registered under.
  EXPECT_TRUE(CEntity::IsOfClass(pen->m_penWeaponsEntity.get(), "Player Weapons"));
  EXPECT_TRUE(CEntity::IsOfClass(pen->m_penAnimatorEntity.get(), "Player Animator"));
}

TEST_F(PlayerLifecycleTest, APlayerWithoutAModelGetsTheDefaultAppearanceAndJoins) {
  // Built by hand because NewPlayer gives a model before it calls Initialize, and this test needs
  // a player without one.
  CPlayer *pen = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
  wo.SetPlayerEntity(0, pen);
  pen->Initialize();
  ASSERT_NE(pen->GetModelObject(), nullptr);
  ASSERT_NE(pen->GetModelObject()->GetData(), nullptr);
  EXPECT_EQ(pen->GetModelObject()->GetName().FileName(), "Player");
  // No character settings: the render model falls back to the default appearance too.
  ASSERT_NE(pen->m_moRender.GetData(), nullptr);
  EXPECT_EQ(pen->m_moRender.GetName(), pen->GetModelObject()->GetName());
  EXPECT_EQ(pen->m_iGenderIndex, 0);
  wo.RunUntil(1.0f);
  ASSERT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), CPlayer::StateMain_03);
  EXPECT_TRUE(CEntity::IsOfClass(pen->m_penWeaponsEntity.get(), "Player Weapons"));
}

TEST_F(PlayerLifecycleTest, DisconnectedDuringTheStartUpWaitLeavesWithoutHelpers) {
  CPlayer *pen = NewPlayer(0);
  // Keeps the player readable after it has left the world.
  CEntityPointer penKeep(pen);
  // Sent before any time has passed, so it reaches the player during its wait.
  Send(pen, EDisconnected());
  // Running well past the 0.2 s shows that the wait does not end later and make helpers after all.
  wo.RunUntil(0.5f);
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(pen->m_penWeaponsEntity, nullptr);
  EXPECT_EQ(wo.GetEntitiesCount(), 0);
}

TEST_F(PlayerLifecycleTest, ScoreCountsUnscaledAndManaByTheSessionMultiplier) {
  struct Case {
    FLOAT fManaPerPoint;
    INDEX iPoints;
    // Mana gained is the points times the multiplier, cut to a whole number: 3 x 0.5 = 1.5 gives
    // 1, while 5 x 2 gives 10.
    INDEX iMana;
  } aCases[] = {{0.5f, 3, 1}, {2.0f, 5, 10}, {0.0f, 7, 0}};
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.fManaPerPoint);
    _pNetwork->SetSessionPropertyFLOAT(SessionManaPerPointOffset, c.fManaPerPoint);
    CPlayer *pen = JoinedPlayer(0);
    // Compared as a gain, so that mana the player already has after joining does not matter.
    const INDEX iManaBefore = pen->m_iMana;
    EReceiveScore eScore;
    eScore.iPoints = c.iPoints;
    Send(pen, eScore);
    EXPECT_EQ(pen->m_statsLevel.iScore, c.iPoints);
    EXPECT_EQ(pen->m_statsGame.iScore, c.iPoints);
    // The level total is a separate record that a score event leaves alone.
    EXPECT_EQ(pen->m_statsLevelTotal.iScore, 0);
    EXPECT_EQ(pen->m_iMana - iManaBefore, c.iMana);
    // Empties slot 0 for the next row's player, who also starts with fresh statistics.
    wo.Clear();
  }
}

// Mana comes from floats (the fraction a still player gathers, the session's mana per point): one that is not
// finite adds nothing and one too large for an integer takes mana to its limit, never round it.
TEST_F(PlayerLifecycleTest, ManaStaysWholeWhateverFloatsFeedIt) {
  constexpr INDEX iMax = std::numeric_limits<INDEX>::max();
  const FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN();
  const FLOAT fInf = std::numeric_limits<FLOAT>::infinity();
  struct Case {
    const char *strWhat;
    INDEX iManaBefore;
    FLOAT fFraction;
    FLOAT fManaPerPoint;
    INDEX iManaAfter;
    bool bScoreAddsNothing = false; // then iManaAfter is ignored: the score leaves what the tick left
  } aCases[] = {
      {"NaN fraction", 7, fNaN, 1.0f, 7 + 5},
      {"infinite fraction", 7, fInf, 1.0f, 7 + 5},
      {"huge fraction", 7, 1e20f, 1.0f, iMax},
      {"negative huge fraction", -7, -1e20f, 1.0f, std::numeric_limits<INDEX>::min() + 5},
      {"fraction past the limit", iMax - 1, 5.0f, 0.0f, iMax},
      {"NaN mana per point", 7, 0.0f, fNaN, 0, true},
      {"huge mana per point", 7, 0.0f, 1e30f, iMax},
  };
  // Each row feeds mana twice: the tick turns the fraction into mana, then a score of 5 adds 5
  // times the mana per point. With the huge fraction the tick already reaches the limit and the
  // score must hold it there, not wrap. With the negative one the tick goes to the minimum and the
  // score lifts it by 5. A NaN fraction adds nothing, so 7 + 5 = 12.
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strWhat);
    _pNetwork->SetSessionPropertyFLOAT(SessionManaPerPointOffset, c.fManaPerPoint);
    CPlayer *pen = JoinedPlayer(0);
    pen->m_iMana = c.iManaBefore;
    pen->m_fManaFraction = c.fFraction;
    wo.Tick();
    // Taken between the two feeds: the row with NaN mana per point is compared with this value,
    // since there the score must change nothing.
    const INDEX iManaAfterTick = pen->m_iMana;
    EReceiveScore eScore;
    eScore.iPoints = 5;
    Send(pen, eScore);
    EXPECT_EQ(pen->m_iMana, c.bScoreAddsNothing ? iManaAfterTick : c.iManaAfter);
    wo.Clear();
  }
}

TEST_F(PlayerLifecycleTest, KillsSecretsAndMessagesReachTheStatisticsAndTheOverlay) {
  CPlayer *pen = JoinedPlayer(0);
  Send(pen, EKilledEnemy());
  // Two kills against one secret, so that swapped counters would show.
  Send(pen, EKilledEnemy());
  Send(pen, ESecretFound());
  EXPECT_EQ(pen->m_statsLevel.iKills, 2);
  EXPECT_EQ(pen->m_statsGame.iKills, 2);
  EXPECT_EQ(pen->m_statsLevel.iSecrets, 1);
  EXPECT_EQ(pen->m_statsGame.iSecrets, 1);

  ECenterMessage eMessage;
  eMessage.strMessage = "Behind you";
  eMessage.tmLength = 3.0f;
  eMessage.msSound = MSS_INFO;
  // Read before the event is sent; Send lets no time pass, so the end of the text is exactly 3 s
  // after this.
  const TIME tmNow = wo.CurrentTime();
  Send(pen, eMessage);
  EXPECT_STREQ(pen->m_strOverlayText.c_str(), "Behind you");
  EXPECT_FLOAT_EQ(pen->m_tmOverlayTextEnd, tmNow + 3.0f);
  // The ASSERT protects the next line, which reads the name through this pointer.
  ASSERT_NE(pen->m_soComputer.so_psdData, nullptr);
  EXPECT_EQ(std::string(pen->m_soComputer.so_psdData->GetName().c_str()), "Sounds\\Player\\Info.wav");
  EXPECT_EQ(pen->m_soComputer.so_ulFlags, 22UL);
}

// The handler is called directly, because its answer is lost when an event goes through SendEvent.
// TRUE means that the loop has dealt with the event, FALSE that it is left for others.
TEST_F(PlayerLifecycleTest, TheLoopConsumesWhatItHandlesAndPassesTheRestOn) {
  CPlayer *pen = JoinedPlayer(0);
  struct Case {
    SLONG slCode;
    BOOL bConsumed;
  } aCases[] = {{EVENTCODE_EEnd, TRUE},          {EVENTCODE_EComputerMessage, TRUE},
                {EVENTCODE_EVoiceMessage, TRUE}, {EVENTCODE_EKilledEnemy, TRUE},
                {EVENTCODE_EVoid, FALSE},        {EVENTCODE_EReturn, FALSE},
                {EVENTCODE_ETrigger, FALSE},     {EVENTCODE_EReminder, FALSE}};
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.slCode);
    CEntityEvent ee(c.slCode);
    // Only the code is read for these events, so a bare event stands for each.
    if (c.slCode == EVENTCODE_EComputerMessage || c.slCode == EVENTCODE_EVoiceMessage) {
      // The handler needs the message's own fields for these two codes, so a bare event will not
      // do. The voice case uses the same object with only its code changed, which relies on both
      // events being laid out alike.
      EComputerMessage eMessage;
      eMessage.ee_slEvent = c.slCode;
      EXPECT_EQ(pen->H0x019100a6_Main_03(eMessage), c.bConsumed);
    } else {
      EXPECT_EQ(pen->H0x019100a6_Main_03(ee), c.bConsumed);
    }
  }
}

TEST_F(PlayerLifecycleTest, AWeaponChangeEndsTheSniperZoom) {
  CPlayer *pen = JoinedPlayer(0);
  // The zoom is recorded in two places, the player's flag and m_bSniping on the weapons, and a
  // weapon change must clear both.
  pen->m_ulPlayerFlags |= PLF_SNIPERZOOMED;
  pen->GetPlayerWeapons()->m_bSniping = TRUE;
  Send(pen, EWeaponChanged());
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_SNIPERZOOMED);
  EXPECT_FALSE(pen->GetPlayerWeapons()->m_bSniping);
  ASSERT_NE(pen->m_soZoom.so_psdData, nullptr);
  // The zoom sound is ended by playing silence on the same sound object.
  EXPECT_EQ(std::string(pen->m_soZoom.so_psdData->GetName().c_str()), "Sounds\\Misc\\Silence.wav");
}

TEST_F(PlayerLifecycleTest, DamageCallsWoundedAndTheLoopGoesOn) {
  CPlayer *pen = JoinedPlayer(0);
  // Enough health for three hits of 10, so the hits wound and do not kill.
  pen->SetHealth(100.0f);
  const SLONG slLoop = pen->GetStateAt(0);
  // Every hit calls Wounded, which returns to the loop; calls must not pile up.
  for (INDEX i = 0; i < 3; i++) {
    pen->InflictDirectDamage(pen, nullptr, DMT_BULLET, 10.0f, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -1));
    // Handled after each hit, so every call has the chance to return before the next hit; one that
    // stayed open would raise the state count above 1.
    wo.HandleSentEvents();
  }
  ASSERT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), slLoop);
  EReceiveScore eScore;
  eScore.iPoints = 4;
  // An event that the loop handles shows that it still listens and does not merely sit on the
  // stack.
  Send(pen, eScore);
  EXPECT_EQ(pen->m_statsLevel.iScore, 4);
}

TEST_F(PlayerLifecycleTest, ATickWithoutActionLeavesThePlayerUnconnectedUntilActionsArrive) {
  CPlayer *pen = JoinedPlayer(0);
  wo.WithholdPlayerAction(0);
  wo.RunTicks(1);
  EXPECT_FALSE(pen->IsConnected());
  // Both gravity bits go together, while the player stays movable.
  EXPECT_EQ(pen->GetPhysicsFlags() & (EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY), 0UL);
  EXPECT_TRUE(pen->GetPhysicsFlags() & EPF_MOVABLE);
  EXPECT_EQ(pen->GetCollisionFlags() & 0xc00UL, 0UL);
  // Out of gravity it hangs where it was: this world has no floor.
  const FLOAT3D vHeld = pen->GetPlacement().pl_PositionVector;
  wo.RunTicks(10);
  EXPECT_EQ(pen->GetPlacement().pl_PositionVector, vHeld);
  // Connecting again must bring back both flag words in full, including the gravity bits and the
  // 0xc00 that were just seen cleared.
  pen->SetConnected();
  EXPECT_TRUE(pen->IsConnected());
  EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000287UL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0x37d02UL);
}

TEST_F(PlayerLifecycleTest, LeavingHandsTheKeysToTheLastLivingPlayerAndEndsTheHelpers) {
  CPlayer *penLeaver = JoinedPlayer(0, "Leaver");
  CPlayer *penFirst = JoinedPlayer(1, "First");
  CPlayer *penLast = JoinedPlayer(2, "Last");
  CPlayer *penDead = JoinedPlayer(3, "Dead");
  // Only the flag is cleared, so the entity keeps slot 3. The heir is sought among the living: the
  // dead player is passed over, and slot 2 comes before slot 1 because it is the last one alive.
  penDead->SetFlags(penDead->GetFlags() & ~ENF_ALIVE);
  // These pointers keep the leaver and its helpers readable once they are destroyed, for the
  // checks at the end.
  CEntityPointer penKeep(penLeaver);
  CEntityPointer penWeapons = penLeaver->m_penWeaponsEntity;
  CEntityPointer penAnimator = penLeaver->m_penAnimatorEntity;
  // The two sets share no bit, so the result 0x5 | 0x2 = 0x7 shows that they are merged and that
  // the heir keeps the key it had.
  penLeaver->m_ulHeldKeys = 0x5;
  penLast->m_ulHeldKeys = 0x2;

  penLeaver->Disconnect();
  wo.HandleSentEvents();

  EXPECT_STREQ(penLeaver->m_strLastName.c_str(), "Leaver^r");
  EXPECT_EQ(penLast->m_ulHeldKeys, 0x7UL);
  EXPECT_EQ(penFirst->m_ulHeldKeys, 0UL);
  EXPECT_EQ(penDead->m_ulHeldKeys, 0UL);
  EXPECT_EQ(_pConsole->CountLinesWith("Leaver^r leaving, all keys transfered to Last^r"), 1);
  EXPECT_TRUE(penLeaver->IsDestroyed());
  EXPECT_TRUE(penWeapons->IsDestroyed());
  EXPECT_TRUE(penAnimator->IsDestroyed());
}

TEST_F(PlayerLifecycleTest, KeysOfTheLastPlayerAreLostWithoutAMessage) {
  CPlayer *pen = JoinedPlayer(0);
  CEntityPointer penKeep(pen);
  // A key is held, so the missing message below comes from there being no heir and not from empty
  // hands.
  pen->m_ulHeldKeys = 0x1;
  pen->Disconnect();
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(_pConsole->CountLinesWith("leaving"), 0);
}

TEST_F(PlayerLifecycleTest, LatencyAveragesPerPeriodAndKeepsThePreviousAverageWithoutSamples) {
  CPlayer *pen = JoinedPlayer(0);
  // Only the calls made here sample.
  wo.WithholdPlayerAction(0);
  // Actions during start-up may have left samples, so the count and the sum begin again from zero.
  pen->m_ctLatencySamples = 0;
  pen->m_tmLatencySum = 0.0f;
  // The period is a global setting; it is kept here and put back at the end for the tests that
  // follow.
  const FLOAT tmSnapshotBefore = hud_tmLatencySnapshot;
  hud_tmLatencySnapshot = 1.0f;
  // A period that closes with no samples keeps the average it had.
  pen->m_tmAverageLatency = 0.25f;
  // With a period of 1 s, a start 2 s ago makes the next call close it.
  pen->m_tmLatencySnapshot = _pNetwork->GetRealTime() - 2.0f;
  // The 0.9 closes the period and is not counted, so there is no sample to divide by and 0.25 has
  // to stay.
  pen->UpdateLatency(0.9f);
  EXPECT_FLOAT_EQ(pen->m_tmAverageLatency, 0.25f);
  EXPECT_EQ(pen->m_ctLatencySamples, 0);
  EXPECT_FLOAT_EQ(pen->m_tmLatencySnapshot, _pNetwork->GetRealTime());
  // Two samples in the period; the call that closes it is dropped.
  pen->UpdateLatency(0.1f);
  pen->UpdateLatency(0.3f);
  // 1.5 s is longer than the period. The period runs on the network's real time, so the test needs
  // that clock to advance along with the world.
  wo.RunUntil(wo.CurrentTime() + 1.5f);
  pen->UpdateLatency(5.0f);
  // (0.1 + 0.3) / 2 = 0.2; had the closing 5.0 been counted, the average would be 1.8.
  EXPECT_FLOAT_EQ(pen->m_tmAverageLatency, 0.2f);
  // The same average is also passed on to the global for display and to the engine's ping.
  EXPECT_FLOAT_EQ(net_tmLatencyAvg, 0.2f);
  EXPECT_FLOAT_EQ(pen->en_tmPing, 0.2f);
  hud_tmLatencySnapshot = tmSnapshotBefore;
}

TEST_F(PlayerLifecycleTest, SyncChecksCoverScoreManaAndArmour) {
  CPlayer *pen = JoinedPlayer(0);
  // Each call starts its own checksum, so an unchanged player gives the same number twice.
  auto Checksum = [&](INDEX iExtensive) {
    ULONG ulCRC;
    CRC_Start(ulCRC);
    pen->ChecksumForSync(ulCRC, iExtensive);
    return ulCRC;
  };
  const ULONG ulBasic = Checksum(0), ulExtensive = Checksum(1);
  pen->m_fManaFraction += 0.125f;
  // The fraction is covered by the extensive check only. The basic sum stays the same, which also
  // keeps ulBasic valid for the armour check below.
  EXPECT_EQ(Checksum(0), ulBasic);
  EXPECT_NE(Checksum(1), ulExtensive);
  pen->m_fArmor = 10.0f;
  EXPECT_NE(Checksum(0), ulBasic);

  pen->m_statsLevel.iScore = 3;
  pen->m_iMana = 7;
  pen->m_fManaFraction = 0.5f;
  CTMemoryStream strm;
  pen->DumpSync_t(strm, 1);
  const std::string strDump(strm.GetBytes().begin(), strm.GetBytes().end());
  // Floats are dumped as a number and as their bits in hex, so 0.5 appears with 3f000000 and 10
  // with 41200000. Two values that print alike can still be told apart by the bits.
  EXPECT_NE(strDump.find("Score: 3\nm_iMana:  7\nm_fManaFraction: 0.5(3f000000)\nm_fArmor: 10(41200000)\n"),
            std::string::npos)
      << strDump;
}

TEST_F(PlayerLifecycleTest, PredictionNamesAndDependents) {
  CPlayer *pen = JoinedPlayer(0);
  EXPECT_STREQ(pen->GetPredictName().c_str(), "no prediction");
  pen->AddToPrediction();
  EXPECT_STREQ(pen->GetPredictName().c_str(), "WILLBEPREDICTED");
  // The helpers must be predicted along with their player, so the mark has to reach both.
  pen->AddDependentsToPrediction();
  EXPECT_TRUE(pen->m_penWeaponsEntity->GetFlags() & ENF_WILLBEPREDICTED);
  EXPECT_TRUE(pen->m_penAnimatorEntity->GetFlags() & ENF_WILLBEPREDICTED);
  // The range comes from a global setting, which is put back after the check.
  const FLOAT fRangeBefore = cli_fPredictPlayersRange;
  cli_fPredictPlayersRange = 12.0f;
  EXPECT_FLOAT_EQ(pen->GetPredictionRange(), 12.0f);
  cli_fPredictPlayersRange = fRangeBefore;
  pen->SetPredictionTime(0.5f);
  // The argument counts from now, but what is stored is a moment in world time.
  EXPECT_FLOAT_EQ(pen->GetPredictionTime(), wo.CurrentTime() + 0.5f);
}

} // namespace
