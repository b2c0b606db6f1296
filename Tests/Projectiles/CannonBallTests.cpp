// Cannon balls: the impact against a body's health, crushing through, bounces and their sound, explosions of
// the iron and the nuke ball, and what ends a flight.
#include "ImpactFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "bosses/Devil.h"
#include "common/ClassNames.h"
#include "enemy_ai/EnemyBase.h"
#include "level/MovingBrush.h"
#include "player/Player.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"
#include "projectiles/CannonBall.h"

#include <Engine/Entities/PhysicsEvents.h>

#include <algorithm>
#include <map>

namespace CannonBallTestClasses {

// A body the ball passes through (collision class 1), kickable, with health that damage lowers.
class CBallBody : public CMovableModelEntity {
public:
  std::vector<FLOAT> m_afDamage;
  std::vector<DamageType> m_admtTypes;
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
    SetCollisionFlags(0x2UL);
    SetPhysicsFlags(EPF_MOVABLE);
    return TRUE;
  }
  void ReceiveDamage(CEntity *penInflictor, DamageType dmt, FLOAT fAmount, const FLOAT3D &vHit,
                     const FLOAT3D &vDirection) override {
    m_afDamage.push_back(fAmount);
    m_admtTypes.push_back(dmt);
    CMovableModelEntity::ReceiveDamage(penInflictor, dmt, fAmount, vHit, vDirection);
  }
};

// A placed model: it does not move under physics, but the ball always explodes on it.

} // namespace CannonBallTestClasses

using namespace CannonBallTestClasses;
using namespace ImpactTestClasses;

VX_TEST_DOUBLE_RECORD(CBallBody, CMovableModelEntity_DLLClass, "Ball Test Body", TCI_BALL_BODY);

namespace {

constexpr FLOAT IronBlastDamage = 6.25f;
// The session field that scales damage done to players.
constexpr SLONG SessionDamageToPlayersOffset = 100;
constexpr FLOAT NukeBlastDamage = 76.92308f;

class CannonBallTest : public ImpactTest {
protected:
  CCannonBall *Launch(const CPlacement3D &pl, FLOAT fSpeed, CannonBallType cbt = IronBall,
                      CEntity *penLauncher = nullptr) {
    CEntity *pen = wo.CreateEntity_t(pl, &CCannonBall_DLLClass);
    ELaunchCannonBall eLaunch;
    eLaunch.penLauncher = penLauncher;
    eLaunch.cbtType = cbt;
    eLaunch.fLaunchSpeed = fSpeed;
    eLaunch.fSize = 1.0f;
    pen->Initialize(eLaunch);
    wo.HandleSentEvents();
    return static_cast<CCannonBall *>(pen);
  }
  template <class Body = CBallBody>
  Body *AddBody(const FLOAT3D &vPosition, FLOAT fHealth, CDLLEntityClass *pdec = &CBallBody_DLLClass) {
    Body *pen = static_cast<Body *>(wo.CreateEntity_t(CPlacement3D(vPosition, ANGLE3D()), pdec));
    pen->Initialize();
    pen->SetHealth(fHealth);
    return pen;
  }
  void Explode(CCannonBall *pen) {
    pen->SendEvent(EForceExplode());
    wo.HandleSentEvents();
  }
  // Every basic effect that has shown up, by type, watched tick by tick until the time.
  std::map<ULONG, BasicEffectType> m_mapSeen;
  std::map<BasicEffectType, INDEX> EffectsUntil(TIME tmEnd) {
    auto Look = [&]() {
      for (CBasicEffect *pen : Effects())
        m_mapSeen.emplace(pen->en_ulID, pen->m_betType);
    };
    Look();
    while (wo.CurrentTime() < tmEnd) {
      wo.Tick();
      Look();
    }
    std::map<BasicEffectType, INDEX> mapCounts;
    for (const auto &[ulID, bet] : m_mapSeen)
      mapCounts[bet]++;
    return mapCounts;
  }
};

TEST_F(CannonBallTest, TheImpactMeetsTheVictimsHealth) {
  CCannonBall &ball = *Launch(CPlacement3D(FLOAT3D(0, 50, 0), ANGLE3D()), 140.0f);
  CPlayer *penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
  // The final boss, which a ball never crushes through; in the pyramid fight it takes the damage whole.
  CDevil *penDevil = AddBody<CDevil>(FLOAT3D(0, 0, 0), 1.0f, &CDevil_DLLClass);
  penDevil->m_dsDevilState = DS_PYRAMID_FIGHT;
  struct Case {
    const char *strWhat;
    CEntity *pen;
    ULONG ulPhysics;
    FLOAT fHealth, fSpeed;
    BOOL bExplodes;
    FLOAT fDamage; // -1: none inflicted
  } acases[] = {
      {"killed: crushed through", AddBody(FLOAT3D(0, 0, 0), 100.0f), EPF_MOVABLE, 100.0f, 140.0f, FALSE,
       750.0f},
      {"faster does no more", AddBody(FLOAT3D(0, 0, 0), 100.0f), EPF_MOVABLE, 100.0f, 300.0f, FALSE, 750.0f},
      {"survives", AddBody(FLOAT3D(0, 0, 0), 1000.0f), EPF_MOVABLE, 1000.0f, 140.0f, TRUE, 750.0f},
      {"slow ball", AddBody(FLOAT3D(0, 0, 0), 100.0f), EPF_MOVABLE, 100.0f, 14.0f, TRUE, 75.0f},
      {"still and not a holder", AddBody(FLOAT3D(0, 0, 0), 1.0f), 0, 1.0f, 140.0f, FALSE, -1.0f},
      {"the final boss forces it", penDevil, EPF_MOVABLE, 1.0f, 140.0f, TRUE, 750.0f},
      // 100 health and 100 armour count as 300.
      {"player at 56 m/s", penPlayer, EPF_MOVABLE, 100.0f, 56.0f, TRUE, 300.0f},
      {"player at 57 m/s", penPlayer, EPF_MOVABLE, 100.0f, 57.0f, FALSE, 750.0f * 57.0f / 140.0f},
  };
  penPlayer->m_fArmor = 100.0f;
  // Players take the full damage of the session.
  _pNetwork->SetSessionPropertyFLOAT(SessionDamageToPlayersOffset, 1.0f);
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    CLiveEntity *penLive = static_cast<CLiveEntity *>(c.pen);
    penLive->SetHealth(c.fHealth);
    c.pen->SetPhysicsFlags(c.ulPhysics);
    ball.en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -c.fSpeed);
    const FLOAT fArmorBefore = penPlayer->m_fArmor;
    EXPECT_EQ(ball.BallTouchExplode(c.pen), c.bExplodes);
    if (c.fDamage < 0.0f) {
      EXPECT_EQ(penLive->GetHealth(), c.fHealth);
    } else if (c.pen == penPlayer) {
      // The player's armour takes two thirds of the hit while it lasts.
      const FLOAT fArmorShare = std::min(c.fDamage * 2.0f / 3.0f, fArmorBefore);
      EXPECT_NEAR(penLive->GetHealth(), c.fHealth - (c.fDamage - fArmorShare), 1e-2f);
    } else {
      EXPECT_NEAR(penLive->GetHealth(), c.fHealth - c.fDamage, 1e-2f);
    }
  }
  _pNetwork->SetSessionPropertyFLOAT(SessionDamageToPlayersOffset, 0.0f);
}

// A placed model stops every ball, however weak it is: a breakable one breaks, an unbreakable one takes
// nothing.
TEST_F(CannonBallTest, AModelHolderAlwaysStopsTheBall) {
  CCannonBall &ball = *Launch(CPlacement3D(FLOAT3D(0, 50, 0), ANGLE3D()), 140.0f);
  CEntity *penDestruction = wo.CreateEntity_t(CPlacement3D(), &CModelDestruction_DLLClass);
  penDestruction->Initialize();
  for (CEntity *penBreaks : {penDestruction, (CEntity *)nullptr}) {
    SCOPED_TRACE(penBreaks != nullptr ? "breakable" : "unbreakable");
    CModelHolder2 *penHolder =
        static_cast<CModelHolder2 *>(wo.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass));
    penHolder->m_penDestruction = penBreaks;
    penHolder->Initialize();
    wo.HandleSentEvents();
    const FLOAT fHealth = penHolder->GetHealth();
    ball.en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -140.0f);
    EXPECT_TRUE(ball.BallTouchExplode(penHolder));
    wo.HandleSentEvents();
    EXPECT_EQ(penHolder->IsDestroyed(), penBreaks != nullptr);
    EXPECT_EQ(penHolder->GetHealth(), fHealth);
  }
}

TEST_F(CannonBallTest, AFastBallCrushesThroughARowAndExplodesOnTheStrongOne) {
  // The ball flies 7 m a tick: the bodies stand where it ends its ticks, past the reach of its launch ray.
  std::vector<CBallBody *> apenWeak;
  for (FLOAT fZ : {-14.0f, -21.0f, -28.0f})
    apenWeak.push_back(AddBody(FLOAT3D(0, 9, fZ), 100.0f));
  CBallBody *penStrong = AddBody(FLOAT3D(0, 9, -35), 1000.0f);
  CCannonBall *pen = Launch(CPlacement3D(FLOAT3D(0, 10, 0), ANGLE3D()), 140.0f);
  CEntityPointer penBall(pen);
  wo.RunTicks(4);
  EXPECT_FALSE(penBall->IsDestroyed());
  wo.RunTicks(2);
  // Each weak body is hit once by the ball (the blast at the end reaches the last ones too).
  for (CBallBody *penBody : apenWeak) {
    ASSERT_FALSE(penBody->m_afDamage.empty());
    EXPECT_NEAR(penBody->m_afDamage[0], 750.0f, 1.0f);
    EXPECT_EQ(std::count(penBody->m_admtTypes.begin(), penBody->m_admtTypes.end(), DMT_CANNONBALL), 1);
  }
  ASSERT_FALSE(penStrong->m_afDamage.empty());
  EXPECT_NEAR(penStrong->m_afDamage[0], 750.0f, 1.0f);
  EXPECT_TRUE(penBall->IsDestroyed());
}

TEST_F(CannonBallTest, AnIronBallBlastsFourTimesAtOnce) {
  AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  CBallBody *penNear = AddBody(FLOAT3D(1, 0, 0), 1000.0f);
  CBallBody *penFar = AddBody(FLOAT3D(30, 0, 0), 1000.0f);
  CEntityPointer penBall(Launch(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()), 10.0f));
  Explode(static_cast<CCannonBall *>(penBall.get()));
  EXPECT_TRUE(penBall->IsDestroyed());
  std::map<BasicEffectType, INDEX> mapCounts;
  for (CBasicEffect *pen : Effects())
    mapCounts[pen->m_betType]++;
  const std::map<BasicEffectType, INDEX> mapExpected = {
      {BET_CANNON, 1}, {BET_CANNON_NOLIGHT, 3}, {BET_CANNONEXPLOSIONSTAIN, 1}, {BET_CANNONSHOCKWAVE, 1}};
  EXPECT_EQ(mapCounts, mapExpected);
  EXPECT_EQ(penNear->m_afDamage, std::vector<FLOAT>(4, IronBlastDamage));
  EXPECT_EQ(penNear->m_admtTypes, std::vector<DamageType>(4, DMT_NUKE));
  EXPECT_TRUE(penFar->m_afDamage.empty());
}

TEST_F(CannonBallTest, ANukeBallBlastsThirteenTimesOverTwoSeconds) {
  AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  CBallBody *penNear = AddBody(FLOAT3D(10, 0, 0), 100000.0f);
  CBallBody *penFar = AddBody(FLOAT3D(60, 0, 0), 100000.0f);
  CEntityPointer penBall(Launch(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()), 10.0f, NukeBall));
  Explode(static_cast<CCannonBall *>(penBall.get()));
  EXPECT_EQ(penNear->m_afDamage.size(), 1u);
  EffectsUntil(1.9f);
  EXPECT_FALSE(penBall->IsDestroyed());
  const std::map<BasicEffectType, INDEX> mapCounts = EffectsUntil(2.3f);
  EXPECT_TRUE(penBall->IsDestroyed());
  const std::map<BasicEffectType, INDEX> mapExpected = {
      {BET_CANNON, 1}, {BET_CANNON_NOLIGHT, 12}, {BET_CANNONEXPLOSIONSTAIN, 1}, {BET_CANNONSHOCKWAVE, 4}};
  EXPECT_EQ(mapCounts, mapExpected);
  ASSERT_EQ(penNear->m_afDamage.size(), 13u);
  FLOAT fTotal = 0.0f;
  for (FLOAT f : penNear->m_afDamage)
    fTotal += f;
  EXPECT_NEAR(fTotal, 13.0f * NukeBlastDamage, 0.1f);
  EXPECT_TRUE(penFar->m_afDamage.empty());
}

TEST_F(CannonBallTest, AFlyingBallMarksNoSurface) {
  CEntityPointer penBall(Launch(CPlacement3D(FLOAT3D(0, 20, 0), ANGLE3D()), 10.0f));
  Explode(static_cast<CCannonBall *>(penBall.get()));
  for (CBasicEffect *pen : Effects())
    EXPECT_TRUE(pen->m_betType == BET_CANNON || pen->m_betType == BET_CANNON_NOLIGHT) << pen->m_betType;
  EXPECT_EQ(Effects().size(), 4u);
}

TEST_F(CannonBallTest, AWallBouncesTheBallWithASound) {
  AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  // Down at 45 degrees, 20 m/s: 14 m/s into the floor, half of it back out.
  CEntityPointer penBall(Launch(CPlacement3D(FLOAT3D(0, 2, 0), ANGLE3D(0, -45, 0)), 20.0f));
  CCannonBall &ball = *static_cast<CCannonBall *>(penBall.get());
  const CTFileName fnmBounce("Models\\Weapons\\Cannon\\Sounds\\Bounce.wav");
  for (INDEX i = 0; i < 10 && _pSound->FindPlays(fnmBounce).empty(); i++)
    wo.Tick();
  const std::vector<const CSoundRecord *> apsr = _pSound->FindPlays(fnmBounce);
  ASSERT_EQ(apsr.size(), 1u);
  EXPECT_GT(apsr[0]->sr_f3DVolume, 0.9f);
  EXPECT_EQ(apsr[0]->sr_fFalloff, 70.0f);
  EXPECT_EQ(ball.m_iNextBounceChannel, 1);
  EXPECT_FALSE(ball.IsDestroyed());
  EXPECT_GT(ball.en_vCurrentTranslationAbsolute(2), 0.0f);

  // A soft touch is not heard, and keeps the channel for the next.
  ball.BounceSound(0.5f);
  EXPECT_EQ(_pSound->FindPlays(fnmBounce).size(), 1u);
  EXPECT_EQ(ball.m_iNextBounceChannel, 1);
  for (INDEX i = 0; i < 5; i++)
    ball.BounceSound(3.0f);
  EXPECT_EQ(ball.m_iNextBounceChannel, 1);
}

TEST_F(CannonBallTest, PointBlankTheLaunchRayHitsAndTheBallBlowsUpSoon) {
  CBallBody *penVictim = AddBody(FLOAT3D(0, 0, -2), 1000.0f);
  CEntityPointer penBall(Launch(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()), 140.0f));
  // Hit before its first move.
  ASSERT_EQ(penVictim->m_afDamage.size(), 1u);
  EXPECT_NEAR(penVictim->m_afDamage[0], 750.0f, 1e-3f);
  wo.Tick();
  EXPECT_FALSE(penBall->IsDestroyed());
  wo.Tick();
  EXPECT_TRUE(penBall->IsDestroyed());
}

TEST_F(CannonBallTest, TheLauncherIsSafeOnlyAsTheBallLeaves) {
  CBallBody *penLauncher = AddBody(FLOAT3D(100, 0, 0), 100000.0f);
  CEntityPointer penBall(Launch(CPlacement3D(FLOAT3D(0, 50, 0), ANGLE3D()), 10.0f, IronBall, penLauncher));
  EPass ePass;
  ePass.penOther = penLauncher;
  ePass.bThisMoved = TRUE;
  penBall->SendEvent(ePass);
  wo.HandleSentEvents();
  EXPECT_TRUE(penLauncher->m_afDamage.empty());
  RunTo(0.15f);
  penBall->SendEvent(ePass);
  wo.HandleSentEvents();
  ASSERT_EQ(penLauncher->m_afDamage.size(), 1u);
  // The launcher survives it, so the ball explodes, and its own blast does not reach that far.
  EXPECT_TRUE(penBall->IsDestroyed());
}

TEST_F(CannonBallTest, TwoBallsMeetingBothExplode) {
  CEntityPointer penLeft(Launch(CPlacement3D(FLOAT3D(-3, 20, 0), ANGLE3D(-90, 0, 0)), 30.0f));
  CEntityPointer penRight(Launch(CPlacement3D(FLOAT3D(3, 20, 0), ANGLE3D(90, 0, 0)), 30.0f));
  wo.RunTicks(4);
  EXPECT_TRUE(penLeft->IsDestroyed());
  EXPECT_TRUE(penRight->IsDestroyed());
}

TEST_F(CannonBallTest, WhatStopsTheBallMakesItExplode) {
  // Launched inside a wall: at once.
  AddWall(FLOATaabbox3D(FLOAT3D(20, 0, -5), FLOAT3D(30, 10, 5)));
  CEntityPointer penInside(Launch(CPlacement3D(FLOAT3D(25, 5, 0), ANGLE3D()), 10.0f));
  EXPECT_TRUE(penInside->IsDestroyed());
  // Dropped on a floor: it comes to rest and explodes.
  AddWall(FLOATaabbox3D(FLOAT3D(-5, -1, -5), FLOAT3D(5, 0, 5)));
  CEntityPointer penDropped(Launch(CPlacement3D(FLOAT3D(0, 0.5f, 0), ANGLE3D()), 0.0f));
  RunTo(1.0f);
  EXPECT_TRUE(penDropped->IsDestroyed());
  // A damageable door takes the impact, without the damage power-up, and stops the ball.
  constexpr FLOAT fDoorHealth = 1000.0f;
  CMovingBrush *penDoor =
      static_cast<CMovingBrush *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MovingBrush.ecl")));
  penDoor->m_fHealth = fDoorHealth;
  penDoor->Initialize();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-60, 0, -40), FLOAT3D(-40, 20, -39))), penDoor);
  CEntityPointer penAtDoor(Launch(CPlacement3D(FLOAT3D(-50, 10, -30), ANGLE3D()), 40.0f));
  wo.RunTicks(10);
  // The impact by the ball's speed as the touch arrives, after the engine's bounce.
  const FLOAT fTaken = fDoorHealth - penDoor->GetHealth();
  EXPECT_GT(fTaken, 80.0f);
  EXPECT_LT(fTaken, 40.0f / 140.0f * 750.0f);
  EXPECT_TRUE(penAtDoor->IsDestroyed());
}

} // namespace
