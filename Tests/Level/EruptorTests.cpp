// The eruptor: property repair, the random draws in their order, the projectiles' stretch, the cone of an
// active eruptor, straight and arc shots at a moving target, the shots no arc reaches, and a static target.
#include "LevelFixture.h"
#include "common/Global.h"
#include "level/Eruptor.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace LevelTestClasses;

class EruptorTest : public LevelTest {
protected:
  template <class Change> CEruptor *NewEruptor(const ANGLE3D &a, const Change &fnChange) {
    auto *pen =
        static_cast<CEruptor *>(wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), a), &CEruptor_DLLClass));
    fnChange(*pen);
    pen->Initialize();
    return pen;
  }
  CEruptor *NewEruptor(const ANGLE3D &a = ANGLE3D(0, 0, 0)) {
    return NewEruptor(a, [](CEruptor &) {});
  }
  std::vector<CProjectile *> Projectiles() const {
    std::vector<CProjectile *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (CProjectile *penProjectile = VX_AS(CProjectile, pen);
          penProjectile != nullptr && !pen->IsDestroyed())
        apen.push_back(penProjectile);
    }
    return apen;
  }
  // A body that moves by physics, at the position with the velocity.
  CLevelMonster *NewTarget(const FLOAT3D &vPos, const FLOAT3D &vVelocity) {
    CLevelMonster *pen = NewMonster(vPos);
    pen->SetPhysicsFlags(pen->GetPhysicsFlags() | EPF_MOVABLE);
    pen->en_vCurrentTranslationAbsolute = vVelocity;
    return pen;
  }
  void Trigger(CEruptor *pen, CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    Send(pen, eTrigger);
  }
  // The draws an entity would make next, the generator left as it was.
  std::vector<FLOAT> NextDraws(CEntity *pen, INDEX ct) {
    const ULONG ulSeed = wo.wo_ulRandomSeed;
    std::vector<FLOAT> af;
    for (INDEX i = 0; i < ct; i++)
      af.push_back(pen->FRnd());
    wo.SetSeed(ulSeed);
    return af;
  }
};

TEST_F(EruptorTest, PropertiesAreRepairedAtTheStart) {
  struct Case {
    FLOAT CEruptor::*pf;
    FLOAT fSet;
    FLOAT fRepaired;
  };
  const Case acases[] = {
      {&CEruptor::m_fTime, 0.0f, 0.05f},
      {&CEruptor::m_fTime, -2.0f, 0.05f},
      {&CEruptor::m_fTime, 2.0f, 2.0f},
      {&CEruptor::m_fMaxSpeed, 5.0f, 10.0f},
      {&CEruptor::m_fAngle, -5.0f, 0.0f},
      {&CEruptor::m_fStretchXErupt, -0.001f, 0.01f},
      {&CEruptor::m_fStretchYErupt, -250.0f, -100.0f},
      {&CEruptor::m_fStretchZErupt, -3.0f, -3.0f},
      {&CEruptor::m_fStretchAllErupt, -1.0f, 0.01f},
      {&CEruptor::m_fStretchAllErupt, 300.0f, 100.0f},
      {&CEruptor::m_fStretchWidthErupt, -0.5f, 0.0f},
      {&CEruptor::m_fStretchHeightErupt, 1.5f, 1.0f},
      {&CEruptor::m_fStretchDepthErupt, 0.3f, 0.3f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << "set " << c.fSet);
    CEruptor *pen = NewEruptor(ANGLE3D(0, 0, 0), [&c](CEruptor &en) { en.*c.pf = c.fSet; });
    EXPECT_FLOAT_EQ(pen->*c.pf, c.fRepaired);
    pen->Destroy();
  }
}

// The speed is drawn first, then the pitch, then the heading; then the stretch factors x, y and z. Each
// factor stays within its fraction of 1.
TEST_F(EruptorTest, ARandomEruptionDrawsInItsOrder) {
  CEruptor *pen = NewEruptor(ANGLE3D(30, 10, 0), [](CEruptor &en) {
    en.m_bRandomStretchErupt = TRUE;
    en.m_fStretchAllErupt = 2.0f;
    en.m_fStretchYErupt = 3.0f;
  });
  // The projectile's own stretch, launched without the eruptor's.
  pen->m_bRandomStretchErupt = FALSE;
  pen->LaunchEruption(pen->GetPlacement(), 10.0f);
  ASSERT_EQ(Projectiles().size(), 1u);
  FLOAT3D vOwn = Projectiles()[0]->GetModelObject()->GetStretch();
  vOwn = FLOAT3D(vOwn(1) / 2.0f, vOwn(2) / 6.0f, vOwn(3) / 2.0f);
  Projectiles()[0]->Destroy();
  pen->m_bRandomStretchErupt = TRUE;

  wo.SetSeed(12345);
  const std::vector<FLOAT> afAll = NextDraws(pen, 12);
  const std::vector<FLOAT> af(afAll.begin(), afAll.begin() + 3);
  pen->EruptRandom();
  ASSERT_EQ(Projectiles().size(), 1u);
  CProjectile *penShot = Projectiles()[0];
  EXPECT_FLOAT_EQ(penShot->m_fLaunchSpeed, 10.0f + af[0] * 10.0f);
  CPlacement3D plExpected(FLOAT3D(0, 0, 0), ANGLE3D((2 * af[2] - 1) * 45.0f, (2 * af[1] - 1) * 45.0f, 0));
  plExpected.RelativeToAbsolute(pen->GetPlacement());
  FLOAT3D vExpected, vShot;
  AnglesToDirectionVector(plExpected.pl_OrientationAngle, vExpected);
  AnglesToDirectionVector(penShot->GetPlacement().pl_OrientationAngle, vShot);
  EXPECT_LT((vExpected - vShot).Length(), 1e-4f);

  // The factors as the three draws after the launch give them.
  const FLOAT3D vStretch = penShot->GetModelObject()->GetStretch();
  const FLOAT3D vFactors(vStretch(1) / (2.0f * vOwn(1)), vStretch(2) / (6.0f * vOwn(2)),
                         vStretch(3) / (2.0f * vOwn(3)));
  for (INDEX i = 1; i <= 3; i++) {
    EXPECT_GE(vFactors(i), 0.8f - 1e-5f);
    EXPECT_LE(vFactors(i), 1.2f + 1e-5f);
  }
  // They are three draws in a row, x, y then z, after the projectile's own set-up has drawn what it needs.
  bool bFound = false;
  for (size_t k = 3; k + 2 < afAll.size() && !bFound; k++) {
    bFound = true;
    for (INDEX i = 1; i <= 3; i++)
      bFound = bFound && std::fabs(vFactors(i) - (1.0f + 0.2f * (2.0f * afAll[k + i - 1] - 1.0f))) < 1e-4f;
  }
  EXPECT_TRUE(bFound);
}

// Activated with the defaults it throws a lava comet every second at 10 to 20 m/s within 45 degrees of its
// facing in heading and pitch, until it is stopped.
TEST_F(EruptorTest, AnActiveEruptorThrowsWithinItsCone) {
  CEruptor *pen = NewEruptor(ANGLE3D(90, 0, 0));
  RunTo(2.0f);
  EXPECT_TRUE(Projectiles().empty());
  Send(pen, EEnvironmentStart());
  const TIME tmStart = wo.CurrentTime();
  // Every projectile seen, so that those that have fallen out of the world still count.
  std::vector<CEntityPointer> apenSeen;
  auto SeeNew = [&]() {
    std::vector<CProjectile *> apenNew;
    for (CProjectile *penShot : Projectiles()) {
      if (std::find(apenSeen.begin(), apenSeen.end(), penShot) == apenSeen.end()) apenNew.push_back(penShot);
    }
    apenSeen.insert(apenSeen.end(), apenNew.begin(), apenNew.end());
    return apenNew;
  };
  for (INDEX i = 1; i <= 4; i++) {
    RunTo(tmStart + i - 0.1f);
    EXPECT_TRUE(SeeNew().empty());
    RunTo(tmStart + i + 0.01f);
    const std::vector<CProjectile *> apenNew = SeeNew();
    ASSERT_EQ(apenNew.size(), 1u);
    CProjectile *penShot = apenNew[0];
    EXPECT_EQ(penShot->m_prtType, PRT_LAVA_COMET);
    EXPECT_EQ(penShot->m_penLauncher, pen);
    EXPECT_GE(penShot->m_fLaunchSpeed, 10.0f);
    EXPECT_LE(penShot->m_fLaunchSpeed, 20.0f);
    CPlacement3D plRelative = penShot->GetPlacement();
    plRelative.AbsoluteToRelative(pen->GetPlacement());
    EXPECT_LE(std::fabs(NormalizeAngle(plRelative.pl_OrientationAngle(1))), 45.0f + 1e-3f);
    EXPECT_LE(std::fabs(plRelative.pl_OrientationAngle(2)), 45.0f + 1e-3f);
  }
  Send(pen, EEnvironmentStop());
  RunTo(wo.CurrentTime() + 2.0f);
  EXPECT_TRUE(SeeNew().empty());
}

// A straight shot aims at where the target is; an arc shot leads it: flying the arc's time it arrives where
// the target has moved to.
TEST_F(EruptorTest, StraightAndArcShotsAtAMovingTarget) {
  const FLOAT3D vTarget(4, 1, -20), vVelocity(3, 0, 0);
  for (BOOL bArc : {FALSE, TRUE}) {
    SCOPED_TRACE(bArc);
    CEruptor *pen = NewEruptor(ANGLE3D(0, 30, 0), [bArc](CEruptor &en) { en.m_bShootInArc = bArc; });
    CLevelMonster *penTarget = NewTarget(vTarget, vVelocity);
    Trigger(pen, penTarget);
    ASSERT_EQ(Projectiles().size(), 1u);
    CProjectile *penShot = Projectiles()[0];
    const ANGLE3D aShot = penShot->GetPlacement().pl_OrientationAngle;
    if (!bArc) {
      ANGLE3D aTo;
      DirectionVectorToAngles(vTarget, aTo);
      EXPECT_NEAR(aShot(1), aTo(1), 1e-3f);
      EXPECT_NEAR(aShot(2), aTo(2), 1e-3f);
      EXPECT_GE(penShot->m_fLaunchSpeed, 10.0f);
      EXPECT_LE(penShot->m_fLaunchSpeed, 20.0f);
    } else {
      // Launched at the eruptor's pitch; where the arc lands after its time, the target is.
      EXPECT_FLOAT_EQ(aShot(2), 30.0f);
      const FLOAT fSpeed = penShot->m_fLaunchSpeed;
      FLOAT3D vFlat;
      AnglesToDirectionVector(ANGLE3D(aShot(1), 0, 0), vFlat);
      const FLOAT3D vLead =
          vTarget + vVelocity * (FLOAT)std::sqrt(2.0f * (TanFast(30) * 20.5f - 1.0f) / 30.0f);
      const FLOAT fH = FLOAT3D(vLead(1), 0, vLead(3)).Length();
      const TIME t = fH / (fSpeed * Cos(30));
      const FLOAT3D vLanded = vFlat * fH + FLOAT3D(0, fSpeed * Sin(30) * t - 15.0f * t * t, 0);
      const FLOAT3D vThere = vTarget + vVelocity * t;
      EXPECT_LT((vLanded - vThere).Length(), 0.5f) << vLanded(1) << " " << vLanded(2) << " " << vLanded(3);
    }
    penShot->Destroy();
    penTarget->Destroy();
    pen->Destroy();
  }
}

// Beyond "Er Angle" of its heading an arc shot is not fired; a straight shot passes in the cone and in its
// mirror behind the eruptor; a target with no physics to move by is never shot at.
TEST_F(EruptorTest, TheConeDecidesWhatIsShotAt) {
  struct Case {
    BOOL bArc;
    FLOAT3D vTarget;
    BOOL bMovable;
    BOOL bFired;
  };
  const Case acases[] = {
      {TRUE, FLOAT3D(0, 0, -20), TRUE, TRUE},    {TRUE, FLOAT3D(-20, 0, -10), TRUE, FALSE},
      {FALSE, FLOAT3D(0, 0, 20), TRUE, TRUE},    {FALSE, FLOAT3D(20, 0, 0), TRUE, FALSE},
      {FALSE, FLOAT3D(0, 0, -20), FALSE, FALSE}, {TRUE, FLOAT3D(0, 0, -20), FALSE, FALSE},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << "arc " << c.bArc << " at " << c.vTarget(1) << " " << c.vTarget(3));
    CEruptor *pen = NewEruptor(ANGLE3D(0, 20, 0), [&c](CEruptor &en) { en.m_bShootInArc = c.bArc; });
    CLevelMonster *penTarget = c.bMovable ? NewTarget(c.vTarget, FLOAT3D(0, 0, 0)) : NewMonster(c.vTarget);
    Trigger(pen, penTarget);
    EXPECT_EQ(Projectiles().size(), c.bFired ? 1u : 0u);
    for (CProjectile *penShot : Projectiles())
      penShot->Destroy();
    penTarget->Destroy();
    pen->Destroy();
  }
  // Without a cause nothing is shot.
  Trigger(NewEruptor(), nullptr);
  EXPECT_TRUE(Projectiles().empty());
}

// No finite speed reaches a target too high for the pitch, at a pitch that is not upward, or without a pull:
// then nothing is launched, rather than a shot of infinite or undefined speed.
TEST_F(EruptorTest, AnArcWithoutASolutionLaunchesNothing) {
  struct Case {
    const char *strName;
    ANGLE aPitch;
    FLOAT3D vTarget;
    FLOAT fGravity;
    bool bSolved;
  };
  const Case acases[] = {
      {"reachable", 30, FLOAT3D(0, 2, -20), 30, true},   {"too high", 30, FLOAT3D(0, 15, -20), 30, false},
      {"level pitch", 0, FLOAT3D(0, 1, -20), 30, false}, {"downward", -20, FLOAT3D(0, 0, -20), 30, false},
      {"no pull", 30, FLOAT3D(0, 0, -20), 0, false},     {"pushed up", 30, FLOAT3D(0, 0, -20), -30, false},
      {"on the spot", 30, FLOAT3D(0, 0, 0), 30, false},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strName);
    EruptorArcShot as{0.0f, 0.0f};
    const bool bSolved = SolveArcShot(FLOAT3D(0, 0, 0), c.aPitch, c.vTarget, FLOAT3D(0, 0, 0),
                                      FLOAT3D(0, -1, 0), c.fGravity, as);
    EXPECT_EQ(bSolved, c.bSolved);
    if (bSolved) {
      EXPECT_TRUE(std::isfinite(as.as_fSpeed) && as.as_fSpeed > 0.0f);
    }

    CEruptor *pen = NewEruptor(ANGLE3D(0, c.aPitch, 0));
    CLevelMonster *penTarget = NewTarget(c.vTarget, FLOAT3D(0, 0, 0));
    penTarget->en_fGravityA = c.fGravity;
    Trigger(pen, penTarget);
    const std::vector<CProjectile *> apen = Projectiles();
    ASSERT_EQ(apen.size(), c.bSolved ? 1u : 0u);
    for (CProjectile *penShot : apen) {
      EXPECT_TRUE(std::isfinite(penShot->m_fLaunchSpeed));
      penShot->Destroy();
    }
    penTarget->Destroy();
    pen->Destroy();
  }
}

} // namespace
