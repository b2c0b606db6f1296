// What the explosions leave: effects at the projectile and on a near wall, sprays, the meteor's blast, and
// the pieces lava bombs and beast projectiles split into.
#include "ProjectileFixture.h"
#include "projectiles/BloodSpray.h"

#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/World.h>

#include <cmath>

using namespace ImpactTestClasses;
using namespace ProjectileTestClasses;

namespace {

// Counts taken from this list cover the whole world, so tests clear away what earlier runs left.
std::vector<CBloodSpray *> Sprays(const CWorld &wo) {
  std::vector<CBloodSpray *> apen;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, "Blood Spray"))
      apen.push_back(static_cast<CBloodSpray *>(pen));
  }
  return apen;
}

// The pieces of a type that a projectile's explosion launched.
std::vector<CProjectile *> Pieces(const std::vector<CProjectile *> &apen, ProjectileType prt,
                                  CEntity *penParent) {
  std::vector<CProjectile *> apenPieces;
  for (CProjectile *pen : apen) {
    // The exploding projectile is the launcher of its pieces, which tells them from pieces of
    // other runs.
    if (pen->m_prtType == prt && pen->m_penLauncher.get() == penParent) apenPieces.push_back(pen);
  }
  return apenPieces;
}

// The lists are compared in order, so a case also fixes the sequence in which the effects appear.
// A laser ray leaves a mark only on a wall, and the last case leaves nothing even beside one.
TEST_F(ProjectileTest, ExplosionsLeaveTheirEffectsAndWallMarksOnlyNearAWall) {
  struct Case {
    ProjectileType prt;
    bool bWall;
    std::vector<BasicEffectType> abet;
  };
  const Case acCases[] = {
      {PRT_GRENADE, false, {BET_GRENADE}},
      {PRT_GRENADE, true, {BET_GRENADE, BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_GRENADE_PLANE}},
      {PRT_HEADMAN_BOMBER, true, {BET_BOMB, BET_EXPLOSIONSTAIN, BET_GRENADE_PLANE}},
      {PRT_LASER_RAY, false, {}},
      {PRT_LASER_RAY, true, {BET_LASERWAVE}},
      {PRT_CATMAN_FIRE, true, {}},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(testing::Message() << ProjectileType_enum.NameForValue(c.prt) << " wall " << c.bWall);
    // The wall's face is at z = -3 and the projectile at z = -2. It must be in place before the
    // launch, for the explosion to find it.
    if (c.bWall) AddWall(FLOATaabbox3D(FLOAT3D(-10, -10, -4), FLOAT3D(10, 10, -3)));
    // Ended where it stands: 1 m from the wall when there is one.
    CProjectile *pen = LaunchAt(c.prt, FLOAT3D(0, 1, -2), nullptr, 0.0f);
    CEntityPointer penKeep(pen);
    // Setting the timer to now ends the flight at the next step. Without physics and speed the
    // projectile cannot drift from its metre's distance before that.
    pen->SetTimerAt(wo.CurrentTime());
    pen->SetPhysicsFlags(0);
    pen->ForceFullStop();
    RunFor(0.1f);
    EXPECT_EQ(EffectTypes(), c.abet);
    for (CBasicEffect *penEffect : Effects())
      penEffect->Destroy();
    pen->Destroy();
    // Effects, projectile and wall must all go: a leftover effect would join the next case's list,
    // and a leftover wall would give marks to a case meant for open air.
    wo.ClearGeometry();
    RunFor(0.05f);
  }
}

TEST_F(ProjectileTest, WallMarksLieOnTheWallAndThePlaneExplosionJustOffIt) {
  AddWall(FLOATaabbox3D(FLOAT3D(-10, -10, -4), FLOAT3D(10, 10, -3)));
  CProjectile *pen = LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, -1));
  CEntityPointer penKeep(pen);
  RunFor(0.2f);
  const std::vector<CBasicEffect *> apenEffects = Effects();
  // The first three are the explosion, its debris and its smoke; the marks on the wall are numbers
  // 3 to 5.
  ASSERT_EQ(apenEffects.size(), 6u);
  for (INDEX i = 3; i < 6; i++) {
    // Only the last, the plane explosion, is lifted, by 1 / 50 = 0.02 m to z = -2.98. The stain
    // and the shock wave lie at -3 exactly.
    const FLOAT fLift = i == 5 ? 1.0f / 50.0f : 0.0f;
    EXPECT_NEAR(apenEffects[(size_t)i]->GetPlacement().pl_PositionVector(3), -3.0f + fLift, 1e-4f);
    EXPECT_NEAR(apenEffects[(size_t)i]->m_vNormal(3), 1.0f, 1e-4f);
  }
}

TEST_F(ProjectileTest, ABigLavaBombScattersThreeToFiveSmallerBombsThatBurstAgain) {
  // The number of pieces and their speeds vary from run to run, so the ranges are tried six times.
  for (INDEX iRun = 0; iRun < 6; iRun++) {
    SCOPED_TRACE(iRun);
    // 100 m up, nothing is near enough to be hit or to take a wall mark.
    CProjectile *pen = LaunchAt(PRT_LAVAMAN_BIG_BOMB, FLOAT3D(0, 100, 0), nullptr, 10.0f);
    CEntityPointer penKeep(pen);
    // Its own glowing stones fly with it.
    ASSERT_EQ(Sprays(wo).size(), 1u);
    pen->SetTimerAt(wo.CurrentTime());
    RunFor(0.05f);
    const std::vector<CProjectile *> apenPieces = Pieces(Projectiles(), PRT_LAVAMAN_BOMB, pen);
    EXPECT_GE(apenPieces.size(), 3u);
    EXPECT_LE(apenPieces.size(), 5u);
    // Thrown up from 2 m above the bomb at 10 to 60 m/s.
    for (CProjectile *penPiece : apenPieces) {
      // Half a metre below the 102 m they start from, to allow for movement within the 0.05 s run.
      EXPECT_GT(penPiece->GetPlacement().pl_PositionVector(2), 101.5f);
      EXPECT_GE(penPiece->m_fLaunchSpeed, 10.0f);
      EXPECT_LE(penPiece->m_fLaunchSpeed, 60.0f);
      EXPECT_GT(penPiece->en_vCurrentTranslationAbsolute(2), 0.0f);
    }
    // The bomb's stones, a flash with their sprays, and a spray for each piece.
    EXPECT_EQ(EffectTypes(), std::vector<BasicEffectType>{BET_LIGHT_CANNON});
    // One spray from the bomb's flight, one from the flash and one for each piece: four pieces
    // make six.
    EXPECT_EQ(Sprays(wo).size(), 2 + apenPieces.size());
    for (CProjectile *penPiece : apenPieces)
      penPiece->SetTimerAt(wo.CurrentTime());
    // The first flash has to go before the pieces burst, or it would be counted among theirs.
    for (CBasicEffect *penEffect : Effects())
      penEffect->Destroy();
    RunFor(0.05f);
    // Each piece burst with a smaller flash.
    EXPECT_EQ(EffectTypes().size(), apenPieces.size());
    for (CBasicEffect *penEffect : Effects()) {
      EXPECT_EQ(penEffect->m_betType, BET_LIGHT_CANNON);
      penEffect->Destroy();
    }
    wo.Clear();
    // The launcher went with the cleared world, and the next launch needs one.
    penLauncher = AddBody(FLOAT3D(50, 0, 50), nullptr);
  }
}

TEST_F(ProjectileTest, ABeastProjectileSplitsIntoTwoPiecesSymmetricAboutItsHeading) {
  CProjectile *pen = Launch(PRT_BEAST_PROJECTILE, CPlacement3D(FLOAT3D(0, 100, 0), ANGLE3D(30, 0, 0)));
  CEntityPointer penKeep(pen);
  // Its guided time is up at the next step.
  pen->m_fFlyTime = 0.0f;
  pen->SetTimerAt(wo.CurrentTime());
  RunFor(0.05f);
  // Read after the split, so that the pieces are measured against the heading the projectile had
  // at its end, not the 30 degrees it was launched with.
  const ANGLE aHeading = pen->GetPlacement().pl_OrientationAngle(1);
  const std::vector<CProjectile *> apenPieces = Pieces(Projectiles(), PRT_BEAST_DEBRIS, pen);
  ASSERT_EQ(apenPieces.size(), 2u);
  const ANGLE a0 = apenPieces[0]->GetPlacement().pl_OrientationAngle(1) - aHeading;
  const ANGLE a1 = apenPieces[1]->GetPlacement().pl_OrientationAngle(1) - aHeading;
  EXPECT_NEAR(a0, -a1, 1e-2f);
  // The projectile's spray and one for each piece.
  EXPECT_EQ(Sprays(wo).size(), 3u);
}

TEST_F(ProjectileTest, BigBeastProjectilesSplitIntoThreeOrFourBigPieces) {
  for (ProjectileType prt : {PRT_BEAST_BIG_PROJECTILE, PRT_DEVIL_GUIDED_PROJECTILE}) {
    // Whether three or four pieces come out varies, so each type is run four times.
    for (INDEX iRun = 0; iRun < 4; iRun++) {
      SCOPED_TRACE(testing::Message() << ProjectileType_enum.NameForValue(prt) << " " << iRun);
      CProjectile *pen = LaunchAt(prt, FLOAT3D(0, 100, 0));
      CEntityPointer penKeep(pen);
      pen->m_fFlyTime = 0.0f;
      pen->SetTimerAt(wo.CurrentTime());
      RunFor(0.05f);
      const size_t ctPieces = Pieces(Projectiles(), PRT_BEAST_BIG_DEBRIS, pen).size();
      EXPECT_GE(ctPieces, 3u);
      EXPECT_LE(ctPieces, 4u);
      wo.Clear();
      penLauncher = AddBody(FLOAT3D(50, 0, 50), nullptr);
    }
  }
}

TEST_F(ProjectileTest, TheMeteorStaysUnseenUntilItsBlastHasPlayed) {
  CProjectile *pen = Launch(PRT_METEOR, CPlacement3D(FLOAT3D(0, 100, 0), ANGLE3D()), nullptr, 50.0f, 2.0f);
  CEntityPointer penKeep(pen);
  pen->SetTimerAt(wo.CurrentTime());
  RunFor(0.05f);
  EXPECT_EQ(EffectTypes(),
            (std::vector<BasicEffectType>{BET_CANNON, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE}));
  ASSERT_TRUE(pen->m_soExplosionSound.IsPlaying());
  // The wait is taken from the sound itself, so the test holds whatever the length of the blast.
  const TIME tmBlast = pen->GetSoundLength(CProjectile::SOUND_METEOR_BLAST);
  RunFor(tmBlast);
  EXPECT_FALSE(pen->IsDestroyed());
  // Exploded but still there: it is drawn as an editor model only, so the sound can finish on an
  // entity the player does not see.
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  // A little time past the sound's end for the projectile to notice and go.
  RunFor(0.35f);
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace
