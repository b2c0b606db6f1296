// The shooter: each type's launch along its facing, the flame burst's chain and a burst of no length, the
// ball's power and size limits, continuous firing and its end, the hit sprays at most every eight ticks,
// shooters that do not hurt each other, one without health that nothing hurts, and its death through the
// model holder's or by itself.
#include "CannonFixture.h"
#include "bosses/Shooter.h"
#include "presentation/ModelDestruction.h"
#include "presentation/SoundHolder.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/CannonBall.h"
#include "projectiles/Projectile.h"

#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

namespace {

class ShooterTest : public CannonTest {
protected:
  // Facing -x; set up by the caller, then started.
  template <class SetUp> CShooter *NewShooter(const FLOAT3D &vPos, const SetUp &pSetUp) {
    auto *pen =
        static_cast<CShooter *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(90, 0, 0)), &CShooter_DLLClass));
    pSetUp(*pen);
    pen->Initialize();
    return pen;
  }
  CShooter *NewShooter(FireType fit = FIT_WOODEN_DART) {
    return NewShooter(FLOAT3D(0, 1, 0), [fit](CShooter &en) { en.m_fitType = fit; });
  }
  CModelDestruction *NewDestruction() {
    auto *pen = static_cast<CModelDestruction *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 10, 0), ANGLE3D(0, 0, 0)), &CModelDestruction_DLLClass));
    pen->m_sptType = SPT_WOOD;
    pen->Initialize();
    return pen;
  }
  std::vector<CProjectile *> Projectiles() const {
    std::vector<CProjectile *> apen;
    for (CEntity *pen : EntitiesOf(CProjectile_DLLClass))
      apen.push_back(static_cast<CProjectile *>(pen));
    return apen;
  }
};

// Default animations last a second: the shot leaves a second after the trigger, from the shooter's origin
// along its facing.
TEST_F(ShooterTest, EachTypeLeavesAlongTheShootersFacingAfterThePreFireAnimation) {
  const struct {
    FireType fit;
    ProjectileType prt;
  } acCases[] = {{FIT_WOODEN_DART, PRT_SHOOTER_WOODEN_DART}, {FIT_FIREBALL, PRT_SHOOTER_FIREBALL}};
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.fit);
    wo.Clear();
    CShooter *pen = NewShooter(c.fit);
    Run(0.1f);
    Send(pen, ETrigger());
    Run(0.9f);
    EXPECT_TRUE(Projectiles().empty());
    Run(0.15f);
    const std::vector<CProjectile *> apen = Projectiles();
    ASSERT_EQ(apen.size(), 1u);
    EXPECT_EQ(apen[0]->m_prtType, c.prt);
    EXPECT_EQ(apen[0]->m_penLauncher, pen);
  }
}

TEST_F(ShooterTest, AnIronBallFliesAtItsLimitedPowerPlusTenWithItsLimitedSize) {
  const struct {
    FLOAT fPower, fSize, fSpeed, fBallSize;
  } acCases[] = {{10.0f, 1.0f, 20.0f, 1.0f}, {150.0f, 20.0f, 110.0f, 10.0f}, {-5.0f, 0.0f, 10.0f, 0.1f}};
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.fPower);
    wo.Clear();
    CShooter *pen = NewShooter(FLOAT3D(0, 1, 0), [&c](CShooter &en) {
      en.m_fitType = FIT_IRONBALL;
      en.m_fCannonBallPower = c.fPower;
      en.m_fCannonBallSize = c.fSize;
    });
    Run(0.1f);
    Send(pen, ETrigger());
    Run(1.05f);
    const std::vector<CEntity *> apen = EntitiesOf(CCannonBall_DLLClass);
    ASSERT_EQ(apen.size(), 1u);
    const CCannonBall *penBall = static_cast<const CCannonBall *>(apen[0]);
    EXPECT_EQ(penBall->m_fLaunchSpeed, c.fSpeed);
    EXPECT_EQ(penBall->m_fSize, c.fBallSize);
  }
}

// Nothing is made, but the sound and the two animations take their time as for a real shot.
TEST_F(ShooterTest, AShooterOfNothingStillPlaysItsSoundAndAnimations) {
  CSoundHolder *penSound = static_cast<CSoundHolder *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 5, 0), ANGLE3D(0, 0, 0)), &CSoundHolder_DLLClass));
  penSound->m_fnSound = CTFileName("Sounds\\Demo\\Dart.wav");
  penSound->Initialize();
  CShooter *pen = NewShooter(FLOAT3D(0, 1, 0), [penSound](CShooter &en) {
    en.m_fitType = FIT_NONE;
    en.m_penSoundLaunch = penSound;
  });
  Run(0.6f);
  _pSound->ClearRecords();
  Send(pen, ETrigger());
  Run(2.1f);
  EXPECT_TRUE(Projectiles().empty());
  INDEX ctPlays = 0;
  for (const CSoundRecord &sr : _pSound->GetRecords())
    if (sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_fnmSound == CTFileName("Sounds\\Demo\\Dart.wav"))
      ctPlays++;
  EXPECT_EQ(ctPlays, 1);
  // The shot is over: a new trigger starts another.
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CShooter::StateShooterMainLoop_01);
}

// Every 0.05 s a flame, each linked to the next and the newest to the shooter until the burst ends.
TEST_F(ShooterTest, AFlameBurstChainsItsFlamesToTheShooterAndLetsGoAtItsEnd) {
  CShooter *pen = NewShooter(FLOAT3D(0, 1, 0), [](CShooter &en) {
    en.m_fitType = FIT_FIRE;
    en.m_tmFlameBurstDuration = 0.3f;
  });
  Run(0.1f);
  Send(pen, ETrigger());
  Run(0.2f);
  std::vector<CProjectile *> apen = Projectiles();
  ASSERT_GE(apen.size(), 2u);
  for (size_t i = 0; i + 1 < apen.size(); i++)
    EXPECT_EQ(apen[i]->m_penChainLink, apen[i + 1]);
  EXPECT_EQ(apen.back()->m_penChainLink, pen);
  EXPECT_EQ(pen->m_penLastFlame, apen.back());
  Run(0.3f);
  apen = Projectiles();
  ASSERT_FALSE(apen.empty());
  EXPECT_EQ(pen->m_penLastFlame->GetClass(), &CProjectile_DLLClass);
  EXPECT_EQ(static_cast<CProjectile *>(pen->m_penLastFlame.get())->m_penChainLink, nullptr);
}

TEST_F(ShooterTest, AFlameBurstOfNoLengthLaunchesNothingAndEndsAtOnce) {
  CShooter *pen = NewShooter(FLOAT3D(0, 1, 0), [](CShooter &en) {
    en.m_fitType = FIT_FIRE;
    en.m_tmFlameBurstDuration = 0.0f;
  });
  Run(0.1f);
  Send(pen, ETrigger());
  EXPECT_TRUE(Projectiles().empty());
  EXPECT_EQ(pen->m_penLastFlame, nullptr);
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CShooter::StateShooterMainLoop_01);
}

// Activated it fires every period after each shot; deactivated it ends after the shot and the period under
// way; a trigger while it fires on is ignored.
TEST_F(ShooterTest, ContinuousFiringKeepsItsPeriodAndEndsAfterTheShotUnderWay) {
  CShooter *pen = NewShooter(FLOAT3D(0, 1, 0), [](CShooter &en) { en.m_fShootingPeriod = 0.5f; });
  Run(0.1f);
  Send(pen, EActivate());
  std::vector<TIME> atmShots;
  size_t ct = 0;
  for (INDEX iTick = 0; iTick < 130; iTick++) {
    if (iTick == 30) Send(pen, ETrigger());
    if (iTick == 100) Send(pen, EDeactivate());
    Run(CTimer::TickQuantum);
    if (Projectiles().size() > ct) atmShots.push_back(wo.CurrentTime());
    ct = Projectiles().size();
  }
  // Each shot takes its two animations (2 s) and the period.
  ASSERT_GE(atmShots.size(), 3u);
  EXPECT_NEAR(atmShots[1] - atmShots[0], 2.5f, 0.001f);
  EXPECT_NEAR(atmShots[2] - atmShots[1], 2.5f, 0.001f);
  EXPECT_FALSE(pen->m_bFiring);
  const size_t ctAtEnd = Projectiles().size();
  Run(5.0f);
  EXPECT_EQ(Projectiles().size(), ctAtEnd);
}

TEST_F(ShooterTest, HitsSprayAtMostEveryEightTicksOnlyWithADestruction) {
  CModelDestruction *penDestruction = NewDestruction();
  CShooter *penBreakable = NewShooter(FLOAT3D(0, 1, 0), [penDestruction](CShooter &en) {
    en.m_fHealth = 1000.0f;
    en.m_penDestruction = penDestruction;
  });
  CShooter *penPlain = NewShooter(FLOAT3D(10, 1, 0), [](CShooter &en) { en.m_fHealth = 1000.0f; });
  CEntity *penInflictor = NewInflictor();
  // The last spray counts from the world's start: a second in, the first hit sprays.
  Run(1.0f);
  for (INDEX iTick = 0; iTick < 10; iTick++) {
    for (CShooter *pen : {penBreakable, penPlain}) {
      penInflictor->InflictDirectDamage(pen, penInflictor, DMT_BULLET, 1.0f,
                                        pen->GetPlacement().pl_PositionVector, FLOAT3D(1, 0, 0));
    }
    Run(CTimer::TickQuantum);
  }
  // At the first hit and eight ticks later.
  EXPECT_EQ(EntitiesOf(CBloodSpray_DLLClass).size(), 2u);
  EXPECT_EQ(penBreakable->GetHealth(), 990.0f);
  EXPECT_EQ(penPlain->GetHealth(), 990.0f);
}

// The spray's power grows with the hit; its direction is the hit mirrored off the side it struck (the side's
// x shrunk to a fifth) and tipped up along the shooter's upright axis.
TEST_F(ShooterTest, ASpraysPowerFollowsTheHitAndItsDirectionIsMirroredOffTheStruckSide) {
  const struct {
    FLOAT fDamage, fPower;
  } acCases[] = {{25.0f, 1.0f}, {26.0f, 2.0f}, {50.0f, 2.0f}, {51.0f, 3.0f}};
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.fDamage);
    wo.Clear();
    CModelDestruction *penDestruction = NewDestruction();
    CShooter *pen = NewShooter(FLOAT3D(0, 1, 0), [penDestruction](CShooter &en) {
      en.m_fHealth = 1000.0f;
      en.m_penDestruction = penDestruction;
    });
    pen->SetPlacement(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D(0, 0, 0)));
    CEntity *penInflictor = NewInflictor();
    Run(1.0f);
    penInflictor->InflictDirectDamage(pen, penInflictor, DMT_BULLET, c.fDamage, FLOAT3D(1, 1, 0),
                                      FLOAT3D(-1, 0, 0));
    const std::vector<CEntity *> apen = EntitiesOf(CBloodSpray_DLLClass);
    ASSERT_EQ(apen.size(), 1u);
    const CBloodSpray *penSpray = static_cast<const CBloodSpray *>(apen[0]);
    EXPECT_EQ(penSpray->m_fDamagePower, c.fPower);
    EXPECT_NEAR(penSpray->m_vDirection(1), -0.92f, 1e-5f);
    EXPECT_NEAR(penSpray->m_vDirection(2), 0.5f, 1e-5f);
    EXPECT_NEAR(penSpray->m_vDirection(3), 0.0f, 1e-5f);
  }
}

TEST_F(ShooterTest, ShootersDoNotHurtEachOtherAndOneWithoutHealthIsNeverHurt) {
  CShooter *penHealthy = NewShooter(FLOAT3D(0, 1, 0), [](CShooter &en) { en.m_fHealth = 100.0f; });
  CShooter *penTough = NewShooter(FLOAT3D(10, 1, 0), [](CShooter &) {});
  CEntity *penInflictor = NewInflictor();
  Run(0.1f);
  EXPECT_TRUE(penTough->m_bIndestructible);
  EXPECT_EQ(penTough->GetHealth(), CShooter::IndestructibleHealth);
  penTough->InflictDirectDamage(penHealthy, penTough, DMT_PROJECTILE, 50.0f, FLOAT3D(0, 1, 0),
                                FLOAT3D(1, 0, 0));
  EXPECT_EQ(penHealthy->GetHealth(), 100.0f);
  penInflictor->InflictDirectDamage(penTough, penInflictor, DMT_EXPLOSION, 50000.0f, FLOAT3D(10, 1, 0),
                                    FLOAT3D(1, 0, 0));
  wo.HandleSentEvents();
  EXPECT_EQ(penTough->GetHealth(), CShooter::IndestructibleHealth);
  EXPECT_FALSE(penTough->IsDestroyed());
  penInflictor->InflictDirectDamage(penHealthy, penInflictor, DMT_EXPLOSION, 60.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(1, 0, 0));
  EXPECT_EQ(penHealthy->GetHealth(), 40.0f);
}

// With a destruction the holder's death breaks it into debris; without one it simply goes.
TEST_F(ShooterTest, ItDiesThroughTheHoldersDeathWithADestructionAndAloneWithout) {
  CModelDestruction *penDestruction = NewDestruction();
  CShooter *penBreakable = NewShooter(FLOAT3D(0, 1, 0), [penDestruction](CShooter &en) {
    en.m_fHealth = 10.0f;
    en.m_penDestruction = penDestruction;
  });
  CShooter *penPlain = NewShooter(FLOAT3D(10, 1, 0), [](CShooter &en) { en.m_fHealth = 10.0f; });
  CEntity *penInflictor = NewInflictor();
  Run(0.1f);
  const size_t ctDebrisBefore = EntitiesOf(CDebris_DLLClass).size();
  for (CShooter *pen : {penBreakable, penPlain})
    penInflictor->InflictDirectDamage(pen, penInflictor, DMT_EXPLOSION, 100.0f,
                                      pen->GetPlacement().pl_PositionVector, FLOAT3D(1, 0, 0));
  wo.HandleSentEvents();
  EXPECT_TRUE(penBreakable->IsDestroyed());
  EXPECT_TRUE(penPlain->IsDestroyed());
  EXPECT_GT(EntitiesOf(CDebris_DLLClass).size(), ctDebrisBefore + 0u);
}

TEST_F(ShooterTest, AWrongSoundOrDestructionIsReportedAndCleared) {
  CEntity *penWrong = NewInflictor();
  CShooter *pen = NewShooter(FLOAT3D(0, 1, 0), [penWrong](CShooter &en) {
    en.m_penSoundLaunch = penWrong;
    en.m_penDestruction = penWrong;
  });
  EXPECT_EQ(pen->m_penSoundLaunch, nullptr);
  EXPECT_EQ(pen->m_penDestruction, nullptr);
}

} // namespace
