// The final boss: the base states it replaces, its start as an intro figure and as a boss waiting for its
// trigger, its event loop's reactions from the city walk and from the fight, the damage filter by phase and
// the radius commands.
#include "BossFixture.h"

#include "common/EngineFlags.h"
#include "common/EntityInfo.h"

#include <Engine/Base/Stream.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>

#include <cstring>
#include <functional>

namespace {

using namespace BossTestClasses;

TEST_F(DevilTest, EachReplacedBaseStateResolvesToTheBossOnlyWithTheOverride) {
  const struct {
    SLONG slBase, slDevil;
  } acReplaced[] = {
      {CEnemyBase::StatePreMainLoop, CDevil::StatePreMainLoop},
      {CEnemyBase::StateBeWounded, CDevil::StateBeWounded},
      {CEnemyBase::StateHit, CDevil::StateHit},
      {CEnemyBase::StateInitializeAttack, CDevil::StateInitializeAttack},
      {CEnemyBase::StateFire, CDevil::StateFire},
      {CEnemyBase::StateStopAttack, CDevil::StateStopAttack},
      {CEnemyBase::StateDeath, CDevil::StateDeath},
  };
  for (const auto &c : acReplaced) {
    SCOPED_TRACE(c.slBase);
    EXPECT_EQ(CDevil_DLLClass.ResolveOverride(c.slBase), c.slDevil);
    // Without the override the base's own handler runs.
    const CEventHandlerEntry *peheBase = CDevil_DLLClass.HandlerForState(c.slBase);
    ASSERT_NE(peheBase, nullptr);
    EXPECT_EQ(peheBase->ehe_pHandler, CEnemyBase_DLLClass.HandlerForState(c.slBase)->ehe_pHandler);
    EXPECT_NE(peheBase->ehe_pHandler, CDevil_DLLClass.HandlerForState(c.slDevil)->ehe_pHandler);
  }
  // The main loop, the standard behaviour and Die stay the base's: the boss enters them by their own ids.
  for (SLONG sl : {CEnemyBase::StateMainLoop, CEnemyBase::StateStandardBehavior, CEnemyBase::StateDie})
    EXPECT_EQ(CDevil_DLLClass.ResolveOverride(sl), sl);
}

TEST_F(DevilTest, AnIntroFigureStandsAtOnceAndNeverStarts) {
  CDevil *pen = NewDevil(TRUE);
  // A twin left alone: both heal alike, so any difference is damage taken.
  CDevil *penTwin = NewDevil(TRUE);
  Run(0.2f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CDevil::ANIM_INTRO_POSE);
  EXPECT_EQ(pen->GetHealth(), penTwin->GetHealth());
  EXPECT_EQ(pen->m_fMaxHealth, 40000.0f);
  EXPECT_EQ(pen->m_iScore, 0.0f);
  // Only the event loop runs, and the phase stays "Not existing": no script, no fight, no damage.
  ASSERT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), CDevil::StateEventLoop_01);
  Send(pen, EBegin());
  Send(pen, ETrigger());
  pen->InflictDirectDamage(pen, nullptr, DMT_BULLET, 100.0f, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, 1));
  Run(0.5f);
  EXPECT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->m_dsDevilState, DS_NOT_EXISTING);
  EXPECT_EQ(pen->GetHealth(), penTwin->GetHealth());
}

// Until its trigger the boss is an editor model in its waiting pose, whatever reaches it; the trigger shows
// it and starts the script, which without a marker ends at once and hands over to the fight.
TEST_F(DevilTest, AWaitingBossStartsOnlyOnItsTrigger) {
  Floor();
  NewPlayer(FLOAT3D(0, 0, -200));
  CDevil *pen = NewDevil();
  Run(0.5f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CDevil::ANIM_WAIT_FOR_TRIGGER);
  EXPECT_EQ(pen->GetHealth(), 40000.0f);
  EXPECT_EQ(pen->GetPhysicsFlags(), EPF_BOSS_SCRIPTED);
  EXPECT_EQ(pen->GetCollisionFlags(), ECF_BOSS_SCRIPTED);
  EXPECT_EQ(pen->GetTimerTime(), -1.0f);
  Send(pen, EBegin());
  Send(pen, Command(DC_GRAB_LOWER_WEAPONS));
  Send(pen, EEnvironmentStart());
  Run(1.0f);
  EXPECT_EQ(StateAt(*pen, 0), CDevil::StateMain_03);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->m_dsDevilState, DS_NOT_EXISTING);

  Send(pen, ETrigger());
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_EQ(StateAt(*pen, 0), CDevil::StateEventLoop_01);
  EXPECT_EQ(pen->m_dsDevilState, DS_ENEMY);
  EXPECT_EQ(pen->m_dapAttackPower, DAP_PLAYER_HUNT);
  // The base's main loop takes up the fight with the fight physics and the nearest player as its target.
  Run(0.2f);
  EXPECT_TRUE(pen->m_bWasOnceInMainLoop);
  EXPECT_EQ(StateAt(*pen, 1), CEnemyBase::StateStandardBehavior_01);
  EXPECT_EQ(pen->GetPhysicsFlags(), EPF_BOSS_FIGHT);
  EXPECT_EQ(pen->GetCollisionFlags(), ECF_BOSS_FIGHT);
  EXPECT_EQ(pen->m_penEnemy.get(), wo.GetPlayerEntity(0));
  EXPECT_NE(pen->m_penWatcher, nullptr);
}

// The event loop's reactions, from the city walk (the boss walks to its script marker) and from the fight
// (after a grab the base's behaviour runs above the loop). A call from the loop ends what ran above it; when
// the called procedure returns (the pyramid's after the landing and the grab, the beam's wound and the
// regeneration after their time), the loop goes back to
// fighting.
TEST_F(DevilTest, TheEventLoopCallsByEventAndGoesBackToFighting) {
  enum Road { CITY, FIGHT };
  // What stands above the loop afterwards.
  enum Above { WALK, FIGHTING, DYING };
  struct Case {
    const char *strWhat;
    Road rFrom;
    std::function<void(CDevil &, CDevilMarker &)> pSend;
    const char *strTrace; // the loop's first line, nullptr for none
    Above aAfter;
    DevilState dsAfter;
    DevilAttackPower dapAfter;
  };
  auto Sending = [this](auto ee) { return [this, ee](CDevil &en, CDevilMarker &) { Send(&en, ee); }; };
  auto Commanding = [this](DevilCommandType dc) {
    return [this, dc](CDevil &en, CDevilMarker &m) { Send(&en, Command(dc, &m)); };
  };
  const Case acCases[] = {
      {"trigger", CITY, Sending(ETrigger()), "Trigger", WALK, DS_DESTROYING_CITY, DAP_PLAYER_HUNT},
      {"grab", CITY, Commanding(DC_GRAB_LOWER_WEAPONS), "Devil command: Grab lower weapons", FIGHTING,
       DS_ENEMY, DAP_LOW_POWER_ATTACK},
      {"next action", CITY, Commanding(DC_FORCE_ACTION), "Devil command: Force next action", WALK,
       DS_DESTROYING_CITY, DAP_PLAYER_HUNT},
      {"stop moving", CITY, Commanding(DC_STOP_MOVING), "Devil command: Stop moving", WALK,
       DS_DESTROYING_CITY, DAP_PLAYER_HUNT},
      {"stop attacking", CITY, Commanding(DC_STOP_ATTACK), "Devil command: Stop attacking", WALK,
       DS_DESTROYING_CITY, DAP_PLAYER_HUNT},
      {"radius", CITY, Commanding(DC_FORCE_ATTACK_RADIUS), "Devil command: Force attack radius", WALK,
       DS_DESTROYING_CITY, DAP_PLAYER_HUNT},
      {"jump", CITY, Commanding(DC_JUMP_INTO_PYRAMID), "Devil command: Jump into pyramid", FIGHTING,
       DS_PYRAMID_FIGHT, DAP_MEDIUM_POWER_ATTACK},
      {"teleport", CITY, Commanding(DC_TELEPORT_INTO_PYRAMID), "Devil command: Teleport into pyramid",
       FIGHTING, DS_PYRAMID_FIGHT, DAP_MEDIUM_POWER_ATTACK},
      // The city phase ends with the first return of a called procedure.
      {"beam", CITY, Sending(EHitBySpaceShipBeam()), "Hit by space ship beam", FIGHTING, DS_ENEMY,
       DAP_PLAYER_HUNT},
      {"regeneration", CITY, Sending(ERegenerationImpuls()), "Regeneration impulse", FIGHTING, DS_ENEMY,
       DAP_PLAYER_HUNT},
      {"environment", CITY, Sending(EEnvironmentStart()), nullptr, FIGHTING, DS_PYRAMID_FIGHT,
       DAP_PLAYER_HUNT},
      {"death", CITY, Sending(EDeath()), "Death", DYING, DS_DESTROYING_CITY, DAP_PLAYER_HUNT},
      // From the fight the events pass the base's waits down to the loop.
      {"fight: next action", FIGHT, Commanding(DC_FORCE_ACTION), "Devil command: Force next action", WALK,
       DS_ENEMY, DAP_LOW_POWER_ATTACK},
      {"fight: jump", FIGHT, Commanding(DC_JUMP_INTO_PYRAMID), "Devil command: Jump into pyramid", FIGHTING,
       DS_PYRAMID_FIGHT, DAP_MEDIUM_POWER_ATTACK},
      {"fight: beam", FIGHT, Sending(EHitBySpaceShipBeam()), "Hit by space ship beam", FIGHTING, DS_ENEMY,
       DAP_LOW_POWER_ATTACK},
      {"fight: regeneration", FIGHT, Sending(ERegenerationImpuls()), "Regeneration impulse", FIGHTING,
       DS_ENEMY, DAP_LOW_POWER_ATTACK},
      {"fight: stop moving", FIGHT, Commanding(DC_STOP_MOVING), "Devil command: Stop moving", FIGHTING,
       DS_ENEMY, DAP_LOW_POWER_ATTACK},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    Floor();
    NewPlayer(FLOAT3D(0, 0, -300));
    CDevilMarker *penWalk = NewMarker(FLOAT3D(0, 0, -50), DAT_WALK);
    CDevilMarker *penPyramid = NewMarker(FLOAT3D(100, 0, 0), DAT_JUMP_INTO_PYRAMID);
    CDevil *pen = PlaceDevil();
    pen->m_penAction = penWalk;
    pen->Initialize();
    Run(0.2f);
    Send(pen, ETrigger());
    if (c.rFrom == FIGHT) Send(pen, Command(DC_GRAB_LOWER_WEAPONS));
    Run(c.rFrom == CITY ? 0.5f : 8.0f);
    ASSERT_EQ(StateAt(*pen, 1), c.rFrom == CITY ? SLONG(CDevil::StateDestroyCity_01)
                                                : SLONG(CEnemyBase::StateStandardBehavior_01));

    _pShell->SetINDEX("cht_bDebugFinalBoss", 1);
    _pConsole->Clear();
    c.pSend(*pen, *penPyramid);
    _pShell->SetINDEX("cht_bDebugFinalBoss", 0);
    // The pyramid orders set the boss on the marker that gave them.
    const bool bIntoPyramid = c.strTrace != nullptr && std::strstr(c.strTrace, "into pyramid") != nullptr;
    if (bIntoPyramid) {
      EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(1), 100.0f, 1.0f);
    }
    Run(c.aAfter == FIGHTING ? 20.0f : 0.2f);
    if (c.strTrace != nullptr) {
      EXPECT_EQ(_pConsole->con_strLog.str_String.rfind(CTString("Main loop, event: ") + c.strTrace + "\n", 0),
                0u)
          << _pConsole->con_strLog.str_String;
    } else {
      EXPECT_EQ(_pConsole->CountLinesWith("Main loop"), 0);
    }
    switch (c.aAfter) {
    case WALK:
      EXPECT_EQ(StateAt(*pen, 0), CDevil::StateEventLoop_01);
      EXPECT_TRUE(InScript(*pen)) << std::hex << StateAt(*pen, 1);
      break;
    case FIGHTING:
      EXPECT_EQ(StateAt(*pen, 0), CDevil::StateEventLoop_01);
      EXPECT_EQ(StateAt(*pen, 1), CEnemyBase::StateStandardBehavior_01);
      break;
    case DYING:
      EXPECT_EQ(StateAt(*pen, 0), CEnemyBase::StateDie_01);
      EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
      break;
    }
    EXPECT_EQ(pen->m_dsDevilState, c.dsAfter);
    EXPECT_EQ(pen->m_dapAttackPower, c.dapAfter);
    if (bIntoPyramid) {
      EXPECT_EQ(pen->m_fAttackRadius, 1000000.0f);
    }
  }
}

// Commands are carried out in whatever phase the boss is in: an order to act at a marker during the pyramid
// fight walks the script again, and a death that comes after the death has begun is taken and forgotten.
TEST_F(DevilTest, CommandsActInAnyPhaseAndASecondDeathIsForgotten) {
  Floor();
  NewPlayer(FLOAT3D(0, 0, -300));
  CDevilMarker *penWalk = NewMarker(FLOAT3D(0, 0, -50), DAT_WALK);
  CDevil *pen = NewDevil();
  Run(0.2f);
  Send(pen, ETrigger());
  Send(pen, EEnvironmentStart());
  Run(0.5f);
  ASSERT_EQ(pen->m_dsDevilState, DS_PYRAMID_FIGHT);
  Send(pen, Command(DC_FORCE_ACTION, penWalk));
  EXPECT_EQ(pen->m_penAction.get(), penWalk);
  EXPECT_TRUE(InScript(*pen));
  EXPECT_EQ(pen->m_dsDevilState, DS_PYRAMID_FIGHT);

  // Taken by the loop while the walk holds, the death runs the base's Die; a second one changes nothing.
  pen->SetFlags(pen->GetFlags() & ~ENF_ALIVE);
  Send(pen, EDeath());
  EXPECT_EQ(StateAt(*pen, 0), CDevil::StateEventLoop_01);
  EXPECT_TRUE(InScript(*pen));
}

// Damage reaches the enemy base only in the city fight (at most half the health, none below 1000) and the
// pyramid fight, never as telefrag or from the boss itself.
TEST_F(DevilTest, DamageIsFilteredByPhase) {
  CDevil *pen = NewDevil();
  Run(0.2f);
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, -300));
  const struct {
    DevilState ds;
    FLOAT fHealth;
    DamageType dmt;
    bool bSelf;
    FLOAT fReaching; // before the body's and the session's factors
  } acCases[] = {
      {DS_ENEMY, 3000.0f, DMT_BULLET, false, 1500.0f},
      {DS_ENEMY, 1000.0f, DMT_EXPLOSION, false, 500.0f},
      {DS_ENEMY, 999.0f, DMT_BULLET, false, 0.0f},
      {DS_ENEMY, 3000.0f, DMT_TELEFRAG, false, 0.0f},
      {DS_ENEMY, 3000.0f, DMT_BULLET, true, 0.0f},
      {DS_PYRAMID_FIGHT, 3000.0f, DMT_BULLET, false, 10000.0f},
      {DS_PYRAMID_FIGHT, 3000.0f, DMT_TELEFRAG, false, 0.0f},
      {DS_NOT_EXISTING, 3000.0f, DMT_BULLET, false, 0.0f},
      {DS_DESTROYING_CITY, 3000.0f, DMT_BULLET, false, 0.0f},
      {DS_JUMPING_INTO_PYRAMID, 3000.0f, DMT_BULLET, false, 0.0f},
      {DS_REGENERATION_IMPULSE, 3000.0f, DMT_BULLET, false, 0.0f},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(testing::Message() << c.ds << " " << c.fHealth << " " << c.dmt << " " << c.bSelf);
    pen->m_dsDevilState = c.ds;
    pen->SetHealth(c.fHealth);
    const FLOAT fFactor = DamageStrength(EIBT_FLESH, c.dmt) * GetGameDamageMultiplier();
    CEntity *penInflictor = c.bSelf ? static_cast<CEntity *>(pen) : penPlayer;
    penInflictor->InflictDirectDamage(pen, penInflictor, c.dmt, 10000.0f, FLOAT3D(0, 50, 0),
                                      FLOAT3D(0, 0, 1));
    EXPECT_NEAR(pen->GetHealth(), c.fHealth - c.fReaching * fFactor, 0.01f);
  }
}

TEST_F(DevilTest, RadiusCommandsActEvenBeforeTheTrigger) {
  CDevil *pen = NewDevil();
  Run(0.2f);
  EDevilCommand eForce = Command(DC_FORCE_ATTACK_RADIUS);
  eForce.fRadius = 30.0f;
  eForce.vPosition = FLOAT3D(5, 6, 7);
  Send(pen, eForce);
  EXPECT_EQ(pen->m_fAttackRadius, 30.0f);
  EXPECT_EQ(pen->m_vStartPosition, FLOAT3D(5, 6, 7));
  // Each decrease takes 20 from a radius above 21.
  for (FLOAT fAfter : {10.0f, 10.0f}) {
    Send(pen, Command(DC_DECREASE_ATTACK_RADIUS));
    EXPECT_EQ(pen->m_fAttackRadius, fAfter);
  }
  const struct {
    FLOAT fBefore, fAfter;
  } acDecrease[] = {{21.0f, 21.0f}, {21.5f, 1.5f}, {100.0f, 80.0f}, {0.0f, 0.0f}};
  for (const auto &c : acDecrease) {
    pen->m_fAttackRadius = c.fBefore;
    Send(pen, Command(DC_DECREASE_ATTACK_RADIUS));
    EXPECT_EQ(pen->m_fAttackRadius, c.fAfter) << c.fBefore;
  }
  // Still waiting for its trigger.
  EXPECT_EQ(StateAt(*pen, 0), CDevil::StateMain_03);
}

// The light is no property: a loaded boss sets it up again, lit by its own animation object.
TEST_F(DevilTest, ALoadedBossHasItsLightAgain) {
  NewDevil();
  Run(0.2f);
  CTMemoryStream strm("devil");
  wo.Save_t(strm);
  CWorld woLoaded;
  CTMemoryStream strmIn("devil");
  strmIn.SetBytes(strm.GetBytes());
  woLoaded.Load_t(strmIn);
  CDevil *penLoaded = nullptr;
  for (CEntity *pen : woLoaded.wo_apenEntities)
    if (CDevil *penDevil = VX_AS(CDevil, pen)) penLoaded = penDevil;
  ASSERT_NE(penLoaded, nullptr);
  const CLightSource *pls = penLoaded->GetLightSource();
  ASSERT_NE(pls, nullptr);
  EXPECT_EQ(pls->ls_penEntity, penLoaded);
  EXPECT_EQ(pls->ls_paoLightAnimation, &penLoaded->m_aoLightAnimation);
  EXPECT_EQ(pls->ls_rFallOff, 8.0f);
  woLoaded.Clear();
}

TEST_F(DevilTest, BodyAndKillDescription) {
  CDevil *pen = NewDevil();
  const EntityInfo *pei = static_cast<const EntityInfo *>(pen->GetEntityInfo());
  ASSERT_NE(pei, nullptr);
  EXPECT_EQ(pei->iBodyType, EIBT_FLESH);
  EXPECT_EQ(pei->fBodyMass, 50000.0f);
  EXPECT_EQ(pei->vEyeSpot[1], 100.0f);
  EXPECT_EQ(pei->vAimSpot[1], 70.0f);
  EXPECT_EQ(pen->GetPlayerKillDescription("Scout", EDeath()), "Ziz Iza killed Scout");
  EXPECT_EQ(pen->GetCrushHealth(), 1000.0f);
  pen->m_aAttackRotateSpeed = 90.0f;
  EXPECT_EQ(pen->GetLockRotationSpeed(), 360.0f);
}

} // namespace
