// Damage, death and blow-up: scaling and knock-back by the body, bursts, burning and shading, the killer's
// reward, the death sequence, and debris by the session's blood kind.
#include "MinimalEnemy.h"
#include "Support/PlayerArena.h"

#include "common/LibraryVariables.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/Debris.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <string>

namespace {

using namespace EnemyTestClasses;

// Byte offsets of the session fields these tests set.
constexpr SLONG SessionPulsingOffset = 36;
constexpr SLONG SessionBloodKindOffset = 136;
constexpr SLONG SessionBlowUpsOffset = 140;

class DamageTest : public MinimalEnemyTest {
protected:
  // An awake enemy standing on the floor, with no target.
  CMinimalEnemy *Standing(const EntityInfo *pei = &CMinimalEnemy::eiBody) {
    NewFloor();
    CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
    pen->m_pei = pei;
    pen->Initialize();
    Run(0.2f);
    return pen;
  }
  void Hurt(CMinimalEnemy *pen, CEntity *penBy, DamageType dmt, FLOAT fAmount,
            const FLOAT3D &vDirection = FLOAT3D(0, 0, -1)) {
    pen->InflictDirectDamage(pen, penBy, dmt, fAmount,
                             pen->GetPlacement().pl_PositionVector + FLOAT3D(0, 1, 0), vDirection);
    Deliver();
  }
  template <class Class> std::vector<Class *> All(const char *strClass) {
    std::vector<Class *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, strClass)) apen.push_back(static_cast<Class *>(pen));
    }
    return apen;
  }
  std::vector<CDebris *> Debris() { return All<CDebris>("Debris"); }
};

TEST_F(DamageTest, TheBodyScalesTheDamageAndItsMassTheKnockBack) {
  static const EntityInfo eiWeightless = {EIBT_FLESH, 0.0f, {0, 1.8f, 0}, {0, 1, 0}};
  struct Case {
    const EntityInfo *pei;
    FLOAT fFactor;
    BOOL bPushed;
  } acases[] = {
      {&CMinimalEnemy::eiBody, DamageStrength(EIBT_FLESH, DMT_BULLET), TRUE},
      // A body that describes nothing of itself takes the damage unscaled and is not pushed.
      {nullptr, 1.0f, FALSE},
      {&eiWeightless, DamageStrength(EIBT_FLESH, DMT_BULLET), FALSE},
  };
  for (const Case &c : acases) {
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    CMinimalEnemy *pen = Standing(c.pei);
    pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 0);
    Hurt(pen, penRock, DMT_BULLET, 10.0f);
    EXPECT_FLOAT_EQ(pen->GetHealth(), 100.0f - 10.0f * c.fFactor) << (c.pei != nullptr);
    const FLOAT3D vSpeed = pen->en_vCurrentTranslationAbsolute;
    EXPECT_TRUE(std::isfinite(vSpeed(1)) && std::isfinite(vSpeed(2)) && std::isfinite(vSpeed(3)));
    EXPECT_EQ(vSpeed.Length() > 0.0f, (bool)c.bPushed) << (c.pei != nullptr);
    wo.Clear();
  }
}

TEST_F(DamageTest, BloodSpraysFromAHitAtMostOnceInEightTicksUnlessTheDamageMountsAndNeverFromAChainsaw) {
  CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
  CMinimalEnemy *pen = Standing();
  Run(1.0f);
  Hurt(pen, penRock, DMT_BULLET, 1.0f);
  ASSERT_EQ(All<CBloodSpray>("Blood Spray").size(), 1u);
  EXPECT_EQ(All<CBloodSpray>("Blood Spray").front()->GetParent(), pen);
  Run(CTimer::TickQuantum * 2);
  Hurt(pen, penRock, DMT_BULLET, 1.0f);
  EXPECT_EQ(All<CBloodSpray>("Blood Spray").size(), 1u);
  Hurt(pen, penRock, DMT_BULLET, 60.0f);
  EXPECT_EQ(All<CBloodSpray>("Blood Spray").size(), 2u);
  Run(1.0f);
  Hurt(pen, penRock, DMT_CHAINSAW, 1.0f);
  EXPECT_EQ(All<CBloodSpray>("Blood Spray").size(), 2u);
}

// The spray's power: 3 after a hit above 10 since the last spray, else 2 when the damage since then mounts
// above 50, else 1. Each row: the first hit after a pause, the hits that follow at once, and the two sprays'
// powers.
TEST_F(DamageTest, TheSpraysPowerFollowsTheHardestHitAndTheMountingDamage) {
  struct Case {
    FLOAT fFirst, fThen;
    FLOAT fFirstPower, fSecondPower;
  } acases[] = {{11.0f, 10.0f, 3.0f, 2.0f}, {11.0f, 11.0f, 3.0f, 3.0f}, {1.0f, 1.0f, 1.0f, 2.0f}};
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.fFirst << " " << c.fThen);
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    CMinimalEnemy *pen = Standing();
    pen->SetHealth(1e6f);
    Run(1.0f);
    Hurt(pen, penRock, DMT_BULLET, c.fFirst);
    ASSERT_EQ(All<CBloodSpray>("Blood Spray").size(), 1u);
    EXPECT_FLOAT_EQ(All<CBloodSpray>("Blood Spray")[0]->m_fDamagePower, c.fFirstPower);
    // Within the eight ticks only mounting damage brings the next spray.
    for (INDEX i = 0; i < 1000 && All<CBloodSpray>("Blood Spray").size() == 1u; i++)
      Hurt(pen, penRock, DMT_BULLET, c.fThen);
    const std::vector<CBloodSpray *> apenSprays = All<CBloodSpray>("Blood Spray");
    ASSERT_EQ(apenSprays.size(), 2u);
    EXPECT_FLOAT_EQ(apenSprays[1]->m_fDamagePower, c.fSecondPower);
    wo.Clear();
  }
}

// The spill mirrors the shot at the body's side, the side's world X counting a fifth, and rises half a
// gravity.
TEST_F(DamageTest, TheSprayMirrorsTheShotAtTheBodysSide) {
  struct Case {
    FLOAT3D vHitOffset;
    FLOAT3D vDirection;
    FLOAT3D vSpill;
  } acases[] = {
      // Hit on the top: no side in the gravity plane, taken as facing -z.
      {FLOAT3D(0, 1, 0), FLOAT3D(0, 0, -1), FLOAT3D(0, 0.5f, 1)},
      {FLOAT3D(1, 1, 0), FLOAT3D(-1, 0, 0), FLOAT3D(-0.92f, 0.5f, 0)},
      {FLOAT3D(0, 1, 2), FLOAT3D(0, 0, -1), FLOAT3D(0, 0.5f, 1)},
  };
  for (const Case &c : acases) {
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    CMinimalEnemy *pen = Standing();
    Run(1.0f);
    pen->InflictDirectDamage(pen, penRock, DMT_BULLET, 1.0f,
                             pen->GetPlacement().pl_PositionVector + c.vHitOffset, c.vDirection);
    Deliver();
    const std::vector<CBloodSpray *> apenSprays = All<CBloodSpray>("Blood Spray");
    ASSERT_EQ(apenSprays.size(), 1u);
    for (INDEX i = 1; i <= 3; i++)
      EXPECT_NEAR(apenSprays[0]->m_vDirection(i), c.vSpill(i), 1e-5f) << c.vHitOffset(1) << " axis " << i;
    wo.Clear();
  }
}

TEST_F(DamageTest, AStainNeedsTheFloorNearAndKeepsAMetreFromTheLastOne) {
  CMinimalEnemy *pen = Standing();
  struct Case {
    FLOAT3D vAt;
    BOOL bLeft;
  } acases[] = {
      // The first needs no earlier one, even beside the world's origin.
      {FLOAT3D(0.5f, 0, 0), TRUE},
      {FLOAT3D(1, 0, 0), FALSE},
      {FLOAT3D(5, 0, 5), TRUE},
      {FLOAT3D(5.5f, 0, 5), FALSE},
      {FLOAT3D(7, 0, 5), TRUE},
      // The floor 1 m below is too far.
      {FLOAT3D(12, 1, 5), FALSE},
  };
  for (const Case &c : acases) {
    pen->SetPlacement(CPlacement3D(c.vAt, ANGLE3D(0, 0, 0)));
    const FLOAT3D vLast = pen->m_vLastStain;
    pen->LeaveStain(TRUE);
    const FLOAT3D vFloor(c.vAt(1), 0, c.vAt(3));
    EXPECT_EQ(pen->m_vLastStain, c.bLeft ? vFloor : vLast) << c.vAt(1) << " " << c.vAt(2);
  }
}

TEST_F(DamageTest, HitsWithinThreeTicksMakeOneBurstAndAPauseStartsANewOne) {
  CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
  CMinimalEnemy *pen = Standing();
  Hurt(pen, penRock, DMT_BULLET, 1.0f, FLOAT3D(1, 0, 0));
  const FLOAT fOne = pen->m_vDamageSum.Length();
  Run(CTimer::TickQuantum * 2);
  Hurt(pen, penRock, DMT_BULLET, 1.0f, FLOAT3D(1, 0, 0));
  EXPECT_NEAR(pen->m_vDamageSum.Length(), 2.0f * fOne, 0.001f);
  Run(CTimer::TickQuantum * 3);
  Hurt(pen, penRock, DMT_BULLET, 1.0f, FLOAT3D(1, 0, 0));
  EXPECT_NEAR(pen->m_vDamageSum.Length(), fOne, 0.001f);
}

TEST_F(DamageTest, BurningDarkensTheBodyToAClampedGreyOnlyWithAFullHealth) {
  struct Case {
    FLOAT fMaxHealth;
    FLOAT fBurn;
    ULONG ulGrey;
  } acases[] = {{100.0f, 10.0f, 255 - 25}, {100.0f, 10000.0f, 32}, {0.0f, 10.0f, 255}, {-1.0f, 10.0f, 255}};
  for (const Case &c : acases) {
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    CMinimalEnemy *pen = Standing();
    pen->m_fMaxHealth = c.fMaxHealth;
    Hurt(pen, penRock, DMT_BURNING, c.fBurn / DamageStrength(EIBT_FLESH, DMT_BURNING));
    const ULONG ulRed = (pen->m_colBurning >> 24) & 0xFF;
    EXPECT_NEAR((FLOAT)ulRed, (FLOAT)c.ulGrey, 1.0f) << c.fMaxHealth << " " << c.fBurn;
    EXPECT_EQ((pen->m_colBurning >> 16) & 0xFF, ulRed);
    EXPECT_EQ(pen->m_colBurning & 0xFF, 0xFFu);
    wo.Clear();
  }
}

TEST_F(DamageTest, PulsingOpacityWithZeroSpansKeepsTheBodyVisible) {
  CMinimalEnemy *pen = Standing();
  _pNetwork->SetSessionPropertyLONG(SessionPulsingOffset, 1);
  const FLOAT fIn = ent_tmZedovaIn, fOut = ent_tmZedovaOut, fFade = ent_tmZedovaFade;
  ent_tmZedovaIn = ent_tmZedovaOut = ent_tmZedovaFade = 0.0f;
  Run(1.0f);
  FLOAT3D vLight(0, -1, 0);
  COLOR colLight = 0xFFFFFFFF, colAmbient = 0x808080FF;
  pen->AdjustShadingParameters(vLight, colLight, colAmbient);
  ent_tmZedovaIn = fIn;
  ent_tmZedovaOut = fOut;
  ent_tmZedovaFade = fFade;
  EXPECT_EQ(pen->GetModelObject()->GetModelColor(), 0xFFFFFFFFu);
}

TEST_F(DamageTest, TheKillerIsTheLastPlayerToHitElseTheTargetElseTheNearestPlayer) {
  struct Case {
    BOOL bPlayerHits;
    BOOL bHasTarget;
    INDEX iRewarded;
  } acases[] = {{TRUE, TRUE, 0}, {FALSE, TRUE, 1}, {FALSE, FALSE, 2}};
  for (const Case &c : acases) {
    // The library's players, far away on floors of their own but the nearest.
    NewSolid(FLOATaabbox3D(FLOAT3D(-5, -1, -905), FLOAT3D(5, 0, -795)));
    CPlayer *penShooter = JoinPlayerAt(wo, 0, FLOAT3D(0, 0, -900));
    CPlayer *penTarget = JoinPlayerAt(wo, 1, FLOAT3D(0, 0, -800));
    CPlayer *penNearest = JoinPlayerAt(wo, 2, FLOAT3D(0, 0, -30));
    CPlayer *apen[] = {penShooter, penTarget, penNearest};
    for (CPlayer *penPlayer : apen)
      ASSERT_NE(penPlayer, nullptr);
    CEnemyTestBlocker *penOtherEnemy = NewBlocker(FLOAT3D(20, 0, 20));
    CEnemyTestBlocker *penTold = NewBlocker(FLOAT3D(-20, 0, 20));
    NewFloor();
    CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
    pen->m_penDeathTarget = penTold;
    pen->Initialize();
    Run(0.2f);
    for (CPlayer *penPlayer : apen)
      ASSERT_TRUE(penPlayer->m_ulPlayerFlags & PLF_INITIALISED);
    // Without a target of its own: the watcher may have found it one meanwhile.
    if (c.bHasTarget) {
      pen->SetTargetHard(penTarget);
    } else {
      pen->SetTargetNone();
    }
    Hurt(pen, c.bPlayerHits ? (CEntity *)penShooter : penOtherEnemy, DMT_BULLET, 1000.0f);
    wo.HandleSentEvents();
    for (INDEX i = 0; i < 3; i++) {
      EXPECT_EQ(apen[i]->m_statsLevel.iScore, i == c.iRewarded ? 500 : 0) << i;
      EXPECT_EQ(apen[i]->m_statsLevel.iKills, i == c.iRewarded ? 1 : 0) << i;
    }
    wo.Clear();
  }
}

TEST_F(DamageTest, ADeadBodyLiesFadesAndGoesAfterItsSequence) {
  CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
  CMinimalEnemy *pen = Standing();
  // Kept, to be asked after its end.
  const CEntityPointer penKept(pen);
  // Red blood, so that the stain stays.
  _pNetwork->SetSessionPropertyLONG(SessionBloodKindOffset, 2);
  Hurt(pen, penRock, DMT_BULLET, 1000.0f);
  EXPECT_TRUE(pen->GetFlags() & 0x40);
  EXPECT_EQ(pen->GetCollisionFlags(), 0x3420u);
  // Dying at the world's origin, it stains the floor there.
  INDEX ctStains = 0;
  for (CBasicEffect *penEffect : All<CBasicEffect>("BasicEffect"))
    if (penEffect->m_betType == BET_BLOODSTAIN) ctStains++;
  EXPECT_EQ(ctStains, 1);
  Run(2.1f);
  EXPECT_TRUE(pen->m_bFadeOut);
  EXPECT_GT(pen->m_fSpiritStartTime, 0.0f);
  EXPECT_EQ(pen->GetCollisionFlags(), 0x420u);
  Run(6.5f);
  EXPECT_FALSE(pen->IsDestroyed());
  Run(0.6f);
  EXPECT_TRUE(pen->IsDestroyed());
}

TEST_F(DamageTest, ABlowUpThrowsFruitRedOrGreenFleshByTheBloodKindAndNothingWhenForbidden) {
  struct Case {
    SLONG slBlowUps;
    SLONG slBloodKind;
    const char *strModel;
    const char *strTexture;
  } acases[] = {
      {1, 3, "Fruits", "Fruits"},
      {1, 2, "Flesh.mdl", "FleshRed.tex"},
      {1, 1, "Flesh.mdl", "FleshGreen.tex"},
      {0, 2, nullptr, nullptr},
  };
  for (const Case &c : acases) {
    _pNetwork->SetSessionPropertyLONG(SessionBlowUpsOffset, c.slBlowUps);
    _pNetwork->SetSessionPropertyLONG(SessionBloodKindOffset, c.slBloodKind);
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    CMinimalEnemy *pen = Standing();
    Hurt(pen, penRock, DMT_EXPLOSION, 1000.0f, FLOAT3D(0, 1, 0));
    const std::vector<CDebris *> apenDebris = Debris();
    if (c.strModel == nullptr) {
      EXPECT_TRUE(apenDebris.empty());
      EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
    } else {
      EXPECT_EQ(apenDebris.size(), (size_t)pen->m_iBodyParts) << c.slBloodKind;
      EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
      for (CDebris *penDebris : apenDebris) {
        const std::string strModel = penDebris->GetModelObject()->GetName().c_str();
        const std::string strTexture = penDebris->GetModelObject()->mo_toTexture.GetName().c_str();
        EXPECT_NE(strModel.find(c.strModel), std::string::npos) << strModel;
        EXPECT_NE(strTexture.find(c.strTexture), std::string::npos) << strTexture;
      }
    }
    wo.Clear();
  }
}

TEST_F(DamageTest, ACorpseHitHardDuringItsDeathBurstsAtOnce) {
  _pNetwork->SetSessionPropertyLONG(SessionBlowUpsOffset, 1);
  CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
  CMinimalEnemy *pen = Standing();
  const CEntityPointer penKept(pen);
  pen->m_fBlowUpAmount = 300.0f;
  Hurt(pen, penRock, DMT_BULLET, 101.0f, FLOAT3D(0, 0, 0));
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_TRUE(Debris().empty());
  Run(0.5f);
  Hurt(pen, penRock, DMT_EXPLOSION, 1000.0f, FLOAT3D(0, 1, 0));
  EXPECT_FALSE(Debris().empty());
  EXPECT_TRUE(pen->IsDestroyed());
}

// The blow-up share of a hit by its kind: explosions, impacts and nukes count half again, cutting and
// drowning a tenth, burning next to nothing; the push is along the hit and half a gravity up, or straight up
// for a hit with no direction.
TEST_F(DamageTest, TheBlowUpSumWeighsEachKindOfHit) {
  struct Case {
    DamageType dmt;
    FLOAT3D vDirection;
    FLOAT fShare;
  } acases[] = {
      {DMT_EXPLOSION, FLOAT3D(1, 0, 0), 1.5f},
      {DMT_IMPACT, FLOAT3D(1, 0, 0), 1.5f},
      {DMT_NUKE, FLOAT3D(1, 0, 0), 1.5f},
      {DMT_CLOSERANGE, FLOAT3D(1, 0, 0), 0.1f},
      {DMT_DROWNING, FLOAT3D(1, 0, 0), 0.1f},
      {DMT_CHAINSAW, FLOAT3D(1, 0, 0), 0.1f},
      {DMT_BURNING, FLOAT3D(1, 0, 0), 1e-5f},
      {DMT_BULLET, FLOAT3D(1, 0, 0), 1.0f},
      {DMT_EXPLOSION, FLOAT3D(0.2f, 0, 0.2f), 1.5f},
  };
  for (const Case &c : acases) {
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    CMinimalEnemy *pen = Standing();
    Hurt(pen, penRock, c.dmt, 10.0f / DamageStrength(EIBT_FLESH, c.dmt), c.vDirection);
    const FLOAT3D vPush = c.vDirection(1) > 0.5f ? FLOAT3D(1.0f, 0.5f, 0.0f) : FLOAT3D(0.0f, 1.5f, 0.0f);
    const FLOAT3D vExpected = vPush * (10.0f * c.fShare);
    for (INDEX i = 1; i <= 3; i++)
      EXPECT_NEAR(pen->m_vDamageSum(i), vExpected(i), 1e-4f * vExpected.Length()) << c.dmt << " axis " << i;
    wo.Clear();
  }
}

// The knock-back goes with the square root of the burst: a second hit at once takes back the first push and
// gives the whole burst's; a dead body goes a third as far.
TEST_F(DamageTest, TheKnockBackFollowsTheBurstAndADeadBodyGoesAThirdAsFar) {
  struct Case {
    BOOL bAlive;
    INDEX ctHits;
  } acases[] = {{TRUE, 1}, {TRUE, 2}, {FALSE, 1}};
  for (const Case &c : acases) {
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    CMinimalEnemy *pen = Standing();
    if (!c.bAlive) pen->SetFlags(pen->GetFlags() & ~ENF_ALIVE);
    pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 0);
    for (INDEX i = 0; i < c.ctHits; i++)
      Hurt(pen, penRock, DMT_BULLET, 10.0f / DamageStrength(EIBT_FLESH, DMT_BULLET), FLOAT3D(1, 0, 0));
    const FLOAT3D vBurst = FLOAT3D(1.0f, 0.5f, 0.0f) * (10.0f * c.ctHits);
    const FLOAT fKnock = 300.0f / CMinimalEnemy::eiBody.fBodyMass / (c.bAlive ? 1.0f : 3.0f);
    const FLOAT3D vExpected = vBurst / std::sqrt(vBurst.Length()) * fKnock;
    const FLOAT3D vSpeed = pen->en_vCurrentTranslationAbsolute;
    for (INDEX i = 1; i <= 3; i++)
      EXPECT_NEAR(vSpeed(i), vExpected(i), 1e-4f) << c.bAlive << " " << c.ctHits << " axis " << i;
    wo.Clear();
  }
}

// An awake enemy reacts to a wound once the damage since its last reaction reaches its wound damage; with
// none every hit wounds.
TEST_F(DamageTest, AnAwakeEnemyIsWoundedEachTimeItsWoundDamageIsUsedUp) {
  struct Case {
    FLOAT fWoundDamage;
    INDEX ctWounds;
  } acases[] = {{0.0f, 7}, {30.0f, 3}, {25.0f, 3}, {35.0f, 2}};
  for (const Case &c : acases) {
    CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 200));
    CMinimalEnemy *pen = Standing();
    pen->SetHealth(1e6f);
    pen->m_fDamageWounded = c.fWoundDamage;
    pen->SendEvent(EStart());
    Deliver();
    ASSERT_TRUE(pen->IsIn(CEnemyBase::StateActive_01));
    // Seven hits of 10: the first wounds, then each that uses the wound damage up.
    for (INDEX i = 0; i < 7; i++)
      Hurt(pen, penPlayer, DMT_BULLET, 10.0f / DamageStrength(EIBT_FLESH, DMT_BULLET));
    EXPECT_EQ(pen->m_ctWoundSounds, c.ctWounds) << c.fWoundDamage;
    wo.Clear();
  }
}

// A death that raises dust raises it once, after its delay, at the body lifted by a third of the cloud's
// height and carried by the body, and only while the body lies on something.
TEST_F(DamageTest, ADeathRaisesItsDustOnceAfterTheDelayWhereTheBodyLies) {
  for (BOOL bOnFloor : {TRUE, FALSE}) {
    SCOPED_TRACE(bOnFloor);
    CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(20, 0, 20));
    if (bOnFloor) NewFloor();
    CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, bOnFloor ? 0.0f : 50.0f, 0));
    pen->m_tmDustDelay = 0.3f;
    pen->m_vDustSize = FLOAT3D(2, 4, 2);
    pen->Initialize();
    // The dust may come while the death's animation of a second lasts.
    _pResourceStock->Describe_t(CTFileName("Models\\Test\\Dying.mdl"), {{"anim", "0", "1", "10"}}, "test", 1);
    pen->SetModel(CTFileName("Models\\Test\\Dying.mdl"));
    Run(0.2f);
    // Held up in the air, the body never lies on anything.
    if (!bOnFloor) pen->SetPhysicsFlags(0);
    // Struck down, not thrown up.
    Hurt(pen, penRock, DMT_BULLET, 1000.0f, FLOAT3D(0, -1, 0));
    auto Dust = [&]() {
      std::vector<CBasicEffect *> apen;
      for (CBasicEffect *penEffect : All<CBasicEffect>("BasicEffect"))
        if (penEffect->m_betType == BET_DUST_FALL) apen.push_back(penEffect);
      return apen;
    };
    Run(0.2f);
    EXPECT_TRUE(Dust().empty());
    Run(0.5f);
    const std::vector<CBasicEffect *> apenDust = Dust();
    ASSERT_EQ(apenDust.size(), bOnFloor ? 1u : 0u);
    if (bOnFloor) {
      EXPECT_EQ(apenDust[0]->GetParent(), pen);
      EXPECT_EQ(apenDust[0]->m_vStretch, FLOAT3D(2, 4, 2));
      EXPECT_NEAR(apenDust[0]->GetPlacement().pl_PositionVector(2),
                  pen->GetPlacement().pl_PositionVector(2) + 1.4f, 0.01f);
    }
    wo.Clear();
  }
}

} // namespace
