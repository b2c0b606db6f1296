// The final boss's end: its healing by health band and its fast regeneration, the pause after each hit of the
// space ship's beam and the wound it holds while the beam keeps hitting, the console's kill switch, its own
// death with the screen's glare, and the console traces and dump printed while it is drawn.
#include "BossFixture.h"
#include "common/SessionProperties.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <string>
#include <vector>

namespace {

class DevilRegenerationTest : public DevilTest {
protected:
  void TearDown() override {
    for (const char *str : {"cht_bKillFinalBoss", "cht_bDumpFinalBossData", "cht_bDebugFinalBossAnimations"})
      _pShell->SetINDEX(str, 0);
    DevilTest::TearDown();
  }
  // An intro figure: it only stands and heals, nothing else touches its health.
  CDevil *Standing(FLOAT fHealth) {
    CDevil *pen = NewDevil(TRUE);
    Run(0.2f);
    pen->SetHealth(fHealth);
    return pen;
  }
  // A boss in the pyramid fight, where it can be hurt, with a player far away.
  CDevil *InThePyramid() {
    Floor();
    NewPlayer(FLOAT3D(0, 0, -400));
    CDevil *pen = NewDevil();
    Run(0.2f);
    Send(pen, ETrigger());
    Send(pen, EEnvironmentStart());
    Run(0.2f);
    EXPECT_EQ(pen->m_dsDevilState, DS_PYRAMID_FIGHT);
    return pen;
  }
  // The world's settings controller, found through its background viewer.
  CWorldSettingsController *Controller() {
    LoadWorldText_t(wo,
                    "entity \"WorldSettingsController\"\n  name \"wsc\"\n  start\nend\n"
                    "entity \"Background Viewer\"\n  name \"bv\"\n  \"World settings controller\" = @wsc\n"
                    "  start\nend\n",
                    "devil.world");
    return VX_AS(CWorldSettingsController, wo.GetEntityWithName("wsc"));
  }
  // The boss's animation after each tick over the span.
  std::vector<INDEX> AnimsOver(CDevil *pen, TIME tmSpan,
                               const std::function<void(INDEX)> &pEachTick = nullptr) {
    std::vector<INDEX> ai;
    const TIME tmEnd = wo.CurrentTime() + tmSpan;
    for (INDEX iTick = 0; wo.CurrentTime() < tmEnd - 0.001f; iTick++) {
      if (pEachTick) pEachTick(iTick);
      wo.Tick();
      ai.push_back(pen->GetModelObject()->GetAnim());
    }
    return ai;
  }
  // The animations in order, each once per stretch it lasts.
  static std::vector<INDEX> Stretches(const std::vector<INDEX> &ai) {
    std::vector<INDEX> aiStretches;
    for (INDEX i : ai) {
      if (aiStretches.empty() || aiStretches.back() != i) aiStretches.push_back(i);
    }
    return aiStretches;
  }
  static void Draw(CDevil *pen) {
    FLOAT3D vLight;
    COLOR colLight, colAmbient;
    pen->AdjustShadingParameters(vLight, colLight, colAmbient);
  }
  static CSessionProperties &Session() {
    return *static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties());
  }
};

// The healing of one tick by health band; at and above 15000 none, and below 5000 an order to regenerate
// instead.
TEST_F(DevilRegenerationTest, HealsByHealthBand) {
  struct Case {
    FLOAT fHealth;
    FLOAT fPerSecond;
  };
  const Case acCases[] = {
      {5000.0f, 221.925f}, {7499.0f, 221.925f}, {7500.0f, 135.0f}, {9999.0f, 135.0f},
      {10000.0f, 45.0f},   {14999.0f, 45.0f},   {15000.0f, 0.0f},  {20000.0f, 0.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.fHealth);
    wo.Clear();
    CDevil *pen = Standing(c.fHealth);
    wo.Tick();
    EXPECT_NEAR(pen->GetHealth() - c.fHealth, c.fPerSecond * CTimer::TickQuantum, 1e-3f);
    EXPECT_NE(pen->m_dsDevilState, DS_REGENERATION_IMPULSE);
  }
}

// Below 5000 the boss orders itself the fast regeneration, which adds 10000 over four seconds whatever the
// maximum, rests the healing meanwhile, and gives the phase back at its end.
TEST_F(DevilRegenerationTest, LowHealthRegeneratesTenThousandInFourSeconds) {
  CDevil *pen = Standing(4999.0f);
  pen->m_fMaxHealth = 1000.0f;
  wo.Tick();
  wo.Tick();
  EXPECT_EQ(pen->m_dsDevilState, DS_REGENERATION_IMPULSE);
  EXPECT_EQ(pen->m_dsStateBeforeRegeneration, DS_NOT_EXISTING);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 28);
  const TIME tmStart = pen->m_tmRegenerationStart;
  EXPECT_NEAR(pen->m_tmRegenerationStop, tmStart + 2.5f, 1e-4f);
  Run(3.0f);
  EXPECT_EQ(pen->m_dsDevilState, DS_REGENERATION_IMPULSE);
  Run(1.2f);
  EXPECT_EQ(pen->m_dsDevilState, DS_NOT_EXISTING);
  // 80 ticks of 125 from just under 5000 end just under 15000, and the band's healing tops it up to 15000.
  EXPECT_NEAR(pen->GetHealth(), 15000.0f, 2.5f);
  const FLOAT fFull = pen->GetHealth();
  Run(1.0f);
  EXPECT_EQ(pen->GetHealth(), fFull);
}

// After each beam hit the healing rests for half a second: 0.4 s after it none, from 0.5 s on again.
TEST_F(DevilRegenerationTest, ABeamHitPausesTheHealingForHalfASecond) {
  CDevil *pen = Standing(10000.0f);
  const TIME tmHit = wo.CurrentTime();
  pen->m_tmHitBySpaceShipBeam = tmHit;
  std::vector<TIME> atmHealed;
  for (INDEX i = 0; i < 14; i++) {
    const FLOAT fBefore = pen->GetHealth();
    wo.Tick();
    if (pen->GetHealth() > fBefore) atmHealed.push_back(wo.CurrentTime() - tmHit);
  }
  ASSERT_FALSE(atmHealed.empty());
  EXPECT_NEAR(atmHealed.front(), 0.5f, 0.01f);
  EXPECT_EQ(atmHealed.size(), 5u);
}

// A single hit: the wound's start, the held wound for at least 0.1 s, its end and the idle stand; hits that
// keep coming hold the wound until 0.1 s after the last, each keeping the healing paused.
TEST_F(DevilRegenerationTest, TheBeamHoldsTheBossInItsWound) {
  for (INDEX ctHits : {1, 20}) {
    SCOPED_TRACE(ctHits);
    wo.Clear();
    CDevil *pen = InThePyramid();
    TIME tmLastHit = -1.0f;
    const TIME tmFirst = wo.CurrentTime();
    std::vector<INDEX> aiHeld;
    const std::vector<INDEX> ai = AnimsOver(pen, 5.0f, [&](INDEX iTick) {
      if (iTick < ctHits) {
        pen->SendEvent(EHitBySpaceShipBeam());
        tmLastHit = wo.CurrentTime();
      }
    });
    // The idle stand it ends with gives way at once to the fight's walk.
    const std::vector<INDEX> aiStretches = Stretches(ai);
    ASSERT_GE(aiStretches.size(), 3u);
    EXPECT_EQ(std::vector<INDEX>(aiStretches.begin(), aiStretches.begin() + 3),
              (std::vector<INDEX>{25, 26, 27}));
    // The hold lasts from the start's end to 0.1 s after the last hit.
    const TIME tmStartLength = pen->GetModelObject()->GetAnimLength(25);
    const TIME tmHoldEnd = std::max(tmFirst + tmStartLength, tmLastHit + 0.1f);
    const size_t ctHeld = std::count(ai.begin(), ai.end(), 26);
    EXPECT_NEAR(ctHeld * CTimer::TickQuantum, tmHoldEnd - (tmFirst + tmStartLength - 0.1f), 0.11f);
    EXPECT_NEAR(pen->m_tmHitBySpaceShipBeam, tmLastHit + CTimer::TickQuantum, 0.06f);
    // Back to fighting.
    EXPECT_EQ(pen->GetStateAt(1), CEnemyBase::StateStandardBehavior_01);
  }
}

// A beam that hits during the fast regeneration ends it; the boss takes back its phase, where it can be hurt.
TEST_F(DevilRegenerationTest, AHitDuringTheRegenerationGivesThePhaseBack) {
  CDevil *pen = InThePyramid();
  pen->SetHealth(4000.0f);
  Run(0.2f);
  ASSERT_EQ(pen->m_dsDevilState, DS_REGENERATION_IMPULSE);
  Send(pen, EHitBySpaceShipBeam());
  EXPECT_EQ(pen->m_dsDevilState, DS_PYRAMID_FIGHT);
  const FLOAT fBefore = pen->GetHealth();
  pen->InflictDirectDamage(pen, wo.GetPlayerEntity(0), DMT_BULLET, 100.0f, FLOAT3D(0, 0, 0),
                           FLOAT3D(0, 0, 1));
  EXPECT_FLOAT_EQ(pen->GetHealth(), fBefore - 100.0f);
}

// The kill switch acts only in a session whose enemies keep to one player: it clears itself and the boss
// dies. Without that flag it does nothing and stays set.
TEST_F(DevilRegenerationTest, TheKillSwitchKillsOnlyWithItsSessionFlag) {
  for (BOOL bSolo : {FALSE, TRUE}) {
    SCOPED_TRACE(bSolo ? "solo" : "not solo");
    wo.Clear();
    CDevil *pen = InThePyramid();
    Session().sp_bSoloGame = bSolo;
    _pShell->SetINDEX("cht_bKillFinalBoss", 1);
    Run(0.2f);
    EXPECT_EQ(_pShell->GetINDEX("cht_bKillFinalBoss"), bSolo ? 0 : 1);
    EXPECT_EQ((pen->GetFlags() & ENF_ALIVE) == 0, bSolo);
    if (bSolo) {
      EXPECT_EQ(pen->GetHealth(), -1.0f);
      // Its own death follows: the fall, then the particles.
      Run(std::max(pen->GetModelObject()->GetAnimLength(CDevil::ANIM_DEATH), 4.66f) + 0.2f);
      EXPECT_GT(pen->m_tmDeathTime, 0.0f);
    } else {
      EXPECT_GT(pen->GetHealth(), 0.0f);
    }
    _pShell->SetINDEX("cht_bKillFinalBoss", 0);
  }
}

// Its own death: the fall, then the particles and the screen's glare written to the controller, then the
// vanishing; at the end the base's death sequence destroys it.
TEST_F(DevilRegenerationTest, DeathGlaresAndVanishes) {
  CWorldSettingsController *penWsc = Controller();
  ASSERT_NE(penWsc, nullptr);
  CDevil *pen = InThePyramid();
  const FLOAT fHealth = pen->GetHealth();
  const TIME tmKill = wo.CurrentTime();
  pen->InflictDirectDamage(pen, wo.GetPlayerEntity(0), DMT_BULLET, fHealth + 1.0f, FLOAT3D(0, 0, 0),
                           FLOAT3D(0, 0, 1));
  Run(0.1f);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CDevil::ANIM_DEATH);
  EXPECT_EQ(pen->m_tmDeathTime, -1.0f);
  const TIME tmFall = pen->GetModelObject()->GetAnimLength(CDevil::ANIM_DEATH);
  Run(std::max(tmFall, 4.66f) + 0.1f);
  EXPECT_NEAR(pen->m_tmDeathTime, tmKill + std::max(tmFall, 4.66f), 0.11f);
  EXPECT_EQ(penWsc->m_colGlaring, 0xFFFFFF00UL);
  EXPECT_NEAR(penWsc->m_tmGlaringStarted, pen->m_tmDeathTime + 1.5f, 1e-4f);
  EXPECT_NEAR(penWsc->m_tmGlaringEnded, penWsc->m_tmGlaringStarted + 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(penWsc->m_fGlaringFadeInRatio, 0.2f);
  EXPECT_FLOAT_EQ(penWsc->m_fGlaringFadeOutRatio, 0.7f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  Run(1.5f + 0.25f + 0.1f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  CEntityPointer penKept(pen);
  Run(60.0f);
  EXPECT_TRUE(penKept->IsDestroyed());
}

// Dead, the boss takes nothing more from the space ship's beam, which goes on hitting it (damage, then the
// beam's event, every tick) until it ends; its death runs on as without the beam.
TEST_F(DevilRegenerationTest, ADeadBossIgnoresTheBeam) {
  CDevil *pen = InThePyramid();
  CEntity *penShip = wo.GetPlayerEntity(0);
  pen->InflictDirectDamage(pen, penShip, DMT_BULLET, pen->GetHealth() + 1.0f, FLOAT3D(0, 0, 0),
                           FLOAT3D(0, 0, 1));
  const FLOAT fDead = pen->GetHealth();
  ASSERT_LE(fDead, 0.0f);
  for (INDEX iTick = 0; iTick < 40; iTick++) {
    pen->InflictDirectDamage(pen, penShip, DMT_BULLET, 62.5f, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, 1));
    pen->SendEvent(EHitBySpaceShipBeam());
    wo.Tick();
    ASSERT_FLOAT_EQ(pen->GetHealth(), fDead) << iTick;
  }
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CDevil::ANIM_DEATH);
  CEntityPointer penKept(pen);
  Run(60.0f);
  EXPECT_TRUE(penKept->IsDestroyed());
}

// The phase and power lines once per change, the attack area's once per change for all bosses, nothing for a
// boss that is not drawn; the animation trace once per change of the pair shown.
TEST_F(DevilRegenerationTest, TracesPrintOncePerChangeOfADrawnBoss) {
  CDevil *pen = Standing(20000.0f);
  CDevil *penOther = Standing(20000.0f);
  // An attack area no other test has printed: the last printed one is shared by all bosses.
  pen->m_vStartPosition = FLOAT3D(12.5f, 0, -7);
  pen->m_fAttackRadius = 99.0f;
  penOther->m_vStartPosition = pen->m_vStartPosition;
  penOther->m_fAttackRadius = pen->m_fAttackRadius;
  _pShell->SetINDEX("cht_bDebugFinalBoss", 1);
  _pConsole->Clear();
  Run(0.5f);
  EXPECT_EQ(_pConsole->CountLinesWith("New devil state"), 0);
  for (INDEX i = 0; i < 3; i++)
    Draw(pen);
  EXPECT_EQ(_pConsole->CountLinesWith("New devil state: Not existing"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("New attack power: Player hunt"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Coordinate of attack (12.5, 0, -7), Radius of attack: 99"), 1);
  // The other boss prints its own phase and power, but the attack area is the one printed last.
  Draw(penOther);
  EXPECT_EQ(_pConsole->CountLinesWith("New devil state"), 2);
  EXPECT_EQ(_pConsole->CountLinesWith("New attack power"), 2);
  EXPECT_EQ(_pConsole->CountLinesWith("Coordinate of attack"), 1);
  pen->m_dapAttackPower = DAP_FULL_POWER_ATTACK;
  pen->m_fAttackRadius = 50.0f;
  Draw(pen);
  Draw(pen);
  EXPECT_EQ(_pConsole->CountLinesWith("New attack power: Full power attack"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("New attack power"), 3);
  EXPECT_EQ(_pConsole->CountLinesWith("Coordinate of attack"), 2);
  _pShell->SetINDEX("cht_bDebugFinalBoss", 0);

  _pShell->SetINDEX("cht_bDebugFinalBossAnimations", 1);
  _pConsole->Clear();
  Draw(pen);
  Draw(pen);
  EXPECT_EQ(_pConsole->CountLinesWith("Time: "), 1);
  pen->StartModelAnim(CDevil::ANIM_IDLE, 0);
  Draw(pen);
  Draw(pen);
  EXPECT_EQ(_pConsole->CountLinesWith("Time: "), 2);
  EXPECT_EQ(_pConsole->CountLinesWith(", ....."), 2);
}

// The dump prints once per setting, from the first boss drawn, with entities by their stable ids and the
// score as an integer.
TEST_F(DevilRegenerationTest, TheDumpPrintsOncePerSetting) {
  CDevil *pen = Standing(20000.0f);
  CDevil *penOther = Standing(20000.0f);
  pen->m_penMarker = penOther;
  pen->m_iScore = 1234.9f;
  _pConsole->Clear();
  _pShell->SetINDEX("cht_bDumpFinalBossData", 1);
  Run(0.2f);
  EXPECT_EQ(_pConsole->CountLinesWith("Devil class data"), 0);
  Draw(pen);
  Draw(penOther);
  Draw(pen);
  EXPECT_EQ(_pShell->GetINDEX("cht_bDumpFinalBossData"), 0);
  EXPECT_EQ(_pConsole->CountLinesWith("Devil class data ..................."), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Enemy base data ..................."), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Health = 20000"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("m_iScore = 1234"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("m_penEnemy 0, enemy name: Null ptr, no name"), 1);
  CTString strMarker;
  strMarker.PrintF("m_penMarker %x, marker name: %s", penOther->en_ulID, penOther->GetName().c_str());
  EXPECT_EQ(_pConsole->CountLinesWith(strMarker.c_str()), 1) << _pConsole->con_strLog.str_String;
  _pShell->SetINDEX("cht_bDumpFinalBossData", 1);
  Draw(penOther);
  EXPECT_EQ(_pConsole->CountLinesWith("Devil class data"), 2);
}

} // namespace
