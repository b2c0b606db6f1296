// Damage, death and blow-up: scaling and knock-back by the body, bursts, burning and shading, the killer's
// reward, the death sequence, and debris by the session's blood kind.
#include "MinimalEnemy.h"

#include "player/PlayerHooks.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/Debris.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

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
    CScoringPlayer *penShooter = NewScoringPlayer(0, FLOAT3D(0, 1, -900));
    CScoringPlayer *penTarget = NewScoringPlayer(1, FLOAT3D(0, 1, -800));
    CScoringPlayer *penNearest = NewScoringPlayer(2, FLOAT3D(0, 1, -30));
    CScoringPlayer *apen[] = {penShooter, penTarget, penNearest};
    CEnemyTestBlocker *penOtherEnemy = NewBlocker(FLOAT3D(20, 0, 20));
    CEnemyTestBlocker *penTold = NewBlocker(FLOAT3D(-20, 0, 20));
    NewFloor();
    CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
    pen->m_penDeathTarget = penTold;
    pen->Initialize();
    Run(0.2f);
    // Without a target of its own: the watcher may have found it one meanwhile.
    if (c.bHasTarget) {
      pen->SetTargetHard(penTarget);
    } else {
      pen->SetTargetNone();
    }
    Hurt(pen, c.bPlayerHits ? (CEntity *)penShooter : penOtherEnemy, DMT_BULLET, 1000.0f);
    for (INDEX i = 0; i < 3; i++) {
      EXPECT_EQ(apen[i]->m_iScore, i == c.iRewarded ? 500 : 0) << i;
      EXPECT_EQ(apen[i]->m_ctKills, i == c.iRewarded ? 1 : 0) << i;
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

} // namespace
