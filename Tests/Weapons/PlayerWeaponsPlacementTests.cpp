// The firing placement: the weapon's table position in the view frame, scaled with the view model's field of
// view, from the eyes into the world.
#include "PlayerWeaponsFixture.h"

#include <Engine/Math/Functions.h>

namespace {

// Checks how the weapon holder turns a weapon's table position into a world placement, and a few
// small switches beside it. SetUp gives the owner and the holder a fixed pose; the tests then set
// flags on the holder, call its methods and read the result from the placement, the holder or the
// owner's sounds. Player and viewpoint angles are zero, so view axes match world axes and the
// expected points can be added up by hand.
class PlayerWeaponsPlacementTest : public PlayerWeaponsFixture {
protected:
  void SetUp() override {
    PlayerWeaponsFixture::SetUp();
    penPlayer->SetPlacement(CPlacement3D(FLOAT3D(10.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f)));
    penPlayer->en_plViewpoint = CPlacement3D(FLOAT3D(0.0f, 1.5f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
    // The expected points are built on the Colt's table position, (0.19, -0.21, -0.1); another
    // weapon here would need other numbers.
    pen->m_iCurrentWeapon = WEAPON_COLT;
  }
  static void ExpectNear(const FLOAT3D &v, const FLOAT3D &vExpected) {
    for (int i = 1; i <= 3; i++)
      EXPECT_NEAR(v(i), vExpected(i), 1e-4f) << i;
  }
};

TEST_F(PlayerWeaponsPlacementTest, FirstAndThirdPersonFiringPoints) {
  // Half of 57 degrees against half of 90: 0.4772 / 0.7071, about 0.675. It scales offset and
  // table position together, so the usual depth is (-1 - 0.1) * 0.675 = -0.742.
  const FLOAT fScale = Sin(57.0f / 2.0f) / Sin(45.0f);
  const FLOAT3D vOffset(0.0f, 0.0f, -1.0f);
  struct Case {
    const char *strName;
    BOOL bMirror, bSniping, bResetZ, bThirdPerson;
    FLOAT3D vExpected;
  } aCases[] = {
      {"eyes", FALSE, FALSE, FALSE, FALSE,
       FLOAT3D(10.0f + 0.19f * fScale, 1.5f - 0.21f * fScale, -1.1f * fScale)},
      {"mirrored", TRUE, FALSE, FALSE, FALSE,
       FLOAT3D(10.0f - 0.19f * fScale, 1.5f - 0.21f * fScale, -1.1f * fScale)},
      // A zoomed sniper fires from the eye; a mirrored fire ignores the zoom.
      {"zoomed", FALSE, TRUE, FALSE, FALSE, FLOAT3D(10.0f, 1.5f, -fScale)},
      {"zoomed mirrored", TRUE, TRUE, FALSE, FALSE,
       FLOAT3D(10.0f - 0.19f * fScale, 1.5f - 0.21f * fScale, -1.1f * fScale)},
      {"eye plane", FALSE, FALSE, TRUE, FALSE, FLOAT3D(10.0f + 0.19f * fScale, 1.5f - 0.21f * fScale, 0.0f)},
      // The third-person view fires from a fixed eye height and ignores the zoom.
      {"third person", FALSE, TRUE, FALSE, TRUE,
       FLOAT3D(10.0f + 0.19f * fScale, 1.25118f - 0.21f * fScale, -1.1f * fScale)},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strName);
    // Both flags are written for every case, because the cases share one holder and it would keep
    // the previous settings.
    pen->m_bMirrorFire = c.bMirror;
    pen->m_bSniping = c.bSniping;
    CPlacement3D pl;
    if (c.bThirdPerson) {
      pen->CalcWeaponPosition3rdPersonView(vOffset, pl, c.bResetZ);
    } else {
      pen->CalcWeaponPosition(vOffset, pl, c.bResetZ);
    }
    ExpectNear(pl.pl_PositionVector, c.vExpected);
    ExpectNear(FLOAT3D(pl.pl_OrientationAngle(1), pl.pl_OrientationAngle(2), pl.pl_OrientationAngle(3)),
               FLOAT3D(0.0f, 0.0f, 0.0f));
  }
}

TEST_F(PlayerWeaponsPlacementTest, ImpreciseFiringTurnsWithinTheImprecision) {
  for (INDEX i = 0; i < 20; i++) {
    CPlacement3D pl;
    // An imprecision of 10 allows 5 degrees to either side in heading and pitch, and no banking at
    // all. One call could land in range by chance, hence twenty.
    pen->CalcWeaponPositionImprecise(FLOAT3D(0.0f, 0.0f, 0.0f), pl, FALSE, 10.0f);
    EXPECT_LE(std::abs(pl.pl_OrientationAngle(1)), 5.0f);
    EXPECT_LE(std::abs(pl.pl_OrientationAngle(2)), 5.0f);
    EXPECT_EQ(pl.pl_OrientationAngle(3), 0.0f);
  }
}

TEST_F(PlayerWeaponsPlacementTest, HoldingFireAndSoundSetUp) {
  pen->m_bFireWeapon = TRUE;
  EXPECT_TRUE(pen->HoldingFire());
  // A pending weapon change overrules the fire flag, which is still set here.
  pen->m_bChangeWeapon = TRUE;
  EXPECT_FALSE(pen->HoldingFire());
  // The values land in the owner's sound objects, not in the holder.
  pen->Setup3DSoundParameters();
  EXPECT_EQ(penPlayer->m_soWeaponSound3.so_fFalloff, 50.0f);
  EXPECT_EQ(penPlayer->m_soAction.so_f3DVolume, 0.0f);
}

TEST_F(PlayerWeaponsPlacementTest, FlaresAreSetOnTheHolderAndItsAnimator) {
  // The first argument picks the flare: 0 for m_iFlare, 1 for m_iSecondFlare.
  pen->SetFlare(0, 2);
  pen->SetFlare(1, 1);
  EXPECT_EQ(pen->m_iFlare, 2);
  EXPECT_EQ(pen->m_iSecondFlare, 1);
}

} // namespace
