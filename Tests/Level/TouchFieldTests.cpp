// The touch field: enter and exit events as bodies walk through its brush, players only, blocking, the
// projectile rule, and switching it off during the exit wait.
#include "LevelFixture.h"
#include "Support/PlayerArena.h"
#include "level/TouchField.h"
#include "projectiles/Projectile.h"

#include <Engine/Entities/FieldSettings.h>

namespace {

using namespace LevelTestClasses;

class TouchFieldTest : public LevelTest {
protected:
  CLevelReceiver *m_penEnter = nullptr;
  CLevelReceiver *m_penExit = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    Floor();
    m_penEnter = NewReceiver(FLOAT3D(0, 0, 30));
    m_penExit = NewReceiver(FLOAT3D(0, 0, 31));
  }
  // A field over x from 4 to 6, across the bodies' way along +x.
  CTouchField *NewField(FLOAT tmExitCheck, BOOL bPlayersOnly = TRUE, BOOL bBlock = FALSE) {
    CTouchField *pen = New<CTouchField>("Classes\\TouchField.ecl", FLOAT3D(5, 0, 0));
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-1, 0, -3), FLOAT3D(1, 3, 3))), pen);
    pen->m_penEnter = m_penEnter;
    pen->m_penExit = m_penExit;
    pen->m_tmExitCheck = tmExitCheck;
    pen->m_bPlayersOnly = bPlayersOnly;
    pen->m_bBlockNonPlayers = bBlock;
    pen->Initialize();
    return pen;
  }
  // The library's player, joined in the slot and standing at the position; it walks by its input.
  CPlayer *NewPlayer(INDEX iSlot, const FLOAT3D &vPos) { return JoinPlayerAt(wo, iSlot, vPos); }
  static void Walk(CLevelMonster *pen, FLOAT fSpeed) { pen->SetDesiredTranslation(FLOAT3D(fSpeed, 0, 0)); }
  // Sideways, as it faces -z: along +x; an input of 3 walks it at about 4 m/s.
  void Walk(CPlayer *pen, FLOAT fSpeed) {
    CPlayerAction pa;
    pa.pa_vTranslation = FLOAT3D(fSpeed, 0, 0);
    for (INDEX iSlot = 0; iSlot < wo.GetMaxPlayers(); iSlot++)
      if (wo.GetPlayerEntity(iSlot) == pen) wo.SetPlayerAction(iSlot, pa);
  }
  void RunFor(TIME tm) { RunTo(wo.CurrentTime() + tm); }
  static FLOAT X(const CEntity *pen) { return pen->GetPlacement().pl_PositionVector(1); }
  INDEX Enters() const { return m_penEnter->m_rec.Count(EVENTCODE_ETrigger); }
  INDEX Exits() const { return m_penExit->m_rec.Count(EVENTCODE_ETrigger); }
};

// With an exit check: one enter event as the player walks in, nothing while it is inside, one exit event with
// it as the cause within the check time after it has left.
TEST_F(TouchFieldTest, OneEnterThenOneExitAfterLeaving) {
  CTouchField *penField = NewField(0.5f);
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  Walk(penPlayer, 3.0f);
  TIME tmLeft = -1.0f;
  const TIME tmEnd = wo.CurrentTime() + 4.0f;
  while (wo.CurrentTime() < tmEnd) {
    wo.RunTicks(1);
    if (tmLeft < 0.0f && X(penPlayer) - 0.5f > 6.0f) tmLeft = wo.CurrentTime();
    if (tmLeft < 0.0f) {
      EXPECT_EQ(Exits(), 0);
    }
  }
  ASSERT_GT(tmLeft, 0.0f);
  EXPECT_EQ(Enters(), 1);
  EXPECT_EQ(m_penEnter->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penPlayer);
  ASSERT_EQ(Exits(), 1);
  EXPECT_EQ(m_penExit->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penPlayer);
  EXPECT_TRUE(penField->m_bActive);
}

// Without an exit check every tick of passing sends the enter event again, and no exit event comes.
TEST_F(TouchFieldTest, NoExitCheckEntersEachPass) {
  NewField(0.0f);
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  Walk(penPlayer, 3.0f);
  RunFor(4.0f);
  EXPECT_GT(Enters(), 5);
  EXPECT_EQ(Exits(), 0);
}

// Two players: the exit event waits until neither touches the field, and names the last one found.
TEST_F(TouchFieldTest, TwoPlayersExitWhenBothHaveLeft) {
  NewField(0.5f);
  CPlayer *penFirst = NewPlayer(0, FLOAT3D(0, 0, -1.5f));
  CPlayer *penSecond = NewPlayer(1, FLOAT3D(0, 0, 1.5f));
  Walk(penFirst, 3.0f);
  Walk(penSecond, 3.0f);
  RunFor(1.2f);
  // Both inside; the first walks on out, the second stays.
  Walk(penSecond, 0.0f);
  RunFor(3.0f);
  EXPECT_EQ(Enters(), 1);
  EXPECT_EQ(Exits(), 0);
  Walk(penSecond, 3.0f);
  RunFor(3.0f);
  ASSERT_EQ(Exits(), 1);
  EXPECT_EQ(m_penExit->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penSecond);
}

// "Players only" keeps monsters from causing anything; without it they enter like players.
TEST_F(TouchFieldTest, PlayersOnly) {
  for (BOOL bPlayersOnly : {TRUE, FALSE}) {
    SCOPED_TRACE(bPlayersOnly);
    wo.Clear();
    Floor();
    m_penEnter = NewReceiver(FLOAT3D(0, 0, 30));
    m_penExit = NewReceiver(FLOAT3D(0, 0, 31));
    NewField(0.5f, bPlayersOnly);
    CLevelMonster *penMonster = NewMonster(FLOAT3D(0, 0, 0));
    Walk(penMonster, 5.0f);
    RunTo(wo.CurrentTime() + 4.0f);
    EXPECT_GT(X(penMonster), 8.0f);
    EXPECT_EQ(Enters(), bPlayersOnly ? 0 : 1);
    EXPECT_EQ(Exits(), bPlayersOnly ? 0 : 1);
    if (!bPlayersOnly) {
      EXPECT_EQ(m_penExit->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penMonster);
    }
  }
}

// "Block non-players" stops a monster at the field as at a wall and lets the player through.
TEST_F(TouchFieldTest, BlockingHoldsMonstersBack) {
  NewField(0.5f, TRUE, TRUE);
  CLevelMonster *penMonster = NewMonster(FLOAT3D(0, 0, -1.5f));
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 1.5f));
  Walk(penMonster, 5.0f);
  Walk(penPlayer, 3.0f);
  RunFor(3.0f);
  EXPECT_LT(X(penMonster), 3.6f);
  EXPECT_GT(X(penPlayer), 8.0f);
  EXPECT_EQ(Enters(), 1);
  EXPECT_EQ(m_penEnter->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penPlayer);
}

// A blocking field stops the shots no player launched, those whose launcher is gone among them; a player's
// shot flies through. A field that does not block lets every shot through.
TEST_F(TouchFieldTest, ProjectileRule) {
  struct Case {
    const char *strCase;
    BOOL bBlock;
    bool bByPlayer;
    bool bLauncherGone;
    bool bStopped;
  };
  for (const Case &c :
       {Case{"monster's", TRUE, false, false, true}, Case{"player's", TRUE, true, false, false},
        Case{"gone player's", TRUE, true, true, true},
        Case{"monster's, no block", FALSE, false, false, false}}) {
    SCOPED_TRACE(c.strCase);
    wo.Clear();
    m_penEnter = NewReceiver(FLOAT3D(0, 0, 30));
    m_penExit = NewReceiver(FLOAT3D(0, 0, 31));
    NewField(0.0f, TRUE, c.bBlock);
    // The shot's launcher is told by its class alone: the library's player need not have joined.
    CEntity *penLauncher = c.bByPlayer ? wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 20), ANGLE3D()),
                                                           CTFileName("Classes\\Player.ecl"))
                                       : static_cast<CEntity *>(NewMonster(FLOAT3D(0, 0, 20)));
    CProjectile *penShot = static_cast<CProjectile *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D(-90, 0, 0)), &CProjectile_DLLClass));
    ELaunchProjectile eLaunch;
    eLaunch.penLauncher = penLauncher;
    eLaunch.prtType = PRT_ROCKET;
    penShot->Initialize(eLaunch);
    if (c.bLauncherGone) penLauncher->Destroy();
    CEntityPointer penKeep(penShot);
    RunTo(wo.CurrentTime() + 0.6f);
    const bool bStopped = penShot->IsDestroyed() || X(penShot) < 6.5f;
    EXPECT_EQ(bStopped, c.bStopped) << X(penShot);
    // Shots are no players: nothing is entered.
    EXPECT_EQ(Enters(), 0);
  }
}

// Switched off while it waits for the exit: no exit event; switched on again it waits for a new entry.
TEST_F(TouchFieldTest, DeactivationDuringTheExitWait) {
  CTouchField *penField = NewField(0.5f);
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  Walk(penPlayer, 3.0f);
  RunFor(1.2f);
  ASSERT_EQ(Enters(), 1);
  Send(penField, EDeactivate());
  EXPECT_FALSE(penField->m_bActive);
  RunFor(2.8f);
  EXPECT_EQ(Exits(), 0);
  Send(penField, EActivate());
  EXPECT_TRUE(penField->m_bActive);
  // Back through it.
  Walk(penPlayer, -3.0f);
  RunFor(4.0f);
  EXPECT_EQ(Enters(), 2);
  EXPECT_EQ(Exits(), 1);
}

// The editor's drawing settings: the field's texture and white, on the first request.
TEST_F(TouchFieldTest, FieldSettings) {
  CTouchField *penField = NewField(0.0f);
  CFieldSettings *pfs = penField->GetFieldSettings();
  ASSERT_NE(pfs, nullptr);
  EXPECT_EQ(pfs->fs_colColor, 0xFFFFFFFFUL);
  EXPECT_NE(pfs->fs_toTexture.GetData(), nullptr);
  EXPECT_EQ(penField->GetFieldSettings(), pfs);
}

} // namespace
