// Basic effects: each type's times, sound and light; fading in and out; stains fitted onto walls; the blood
// kinds; the ways an effect ends early.
#include "ImpactFixture.h"
#include "level/MovingBrush.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>

#include <cmath>

using namespace ImpactTestClasses;

namespace {

class BasicEffectTest : public ImpactTest {};

// Rows run one after another in one world, so the clock keeps advancing and each row measures from
// its own start. A failed expectation names the row's type; a failed assertion ends the whole test
// and leaves later rows unchecked.
TEST_F(BasicEffectTest, EachTypeShowsSoundsLightsAndLivesByItsTable) {
  struct Row {
    BasicEffectType bet;
    // The table gives the stretch because some types derive values from it: the bomb's 0.5 goes
    // with a volume of 0.5, the teleport's 3 with a hot spot of 30.
    FLOAT3D vStretch;
    FLOAT fWait, fFade, fLinger;
    const char *strSound; // "" for none
    FLOAT fFallOff, fHotSpot, fVolume;
    FLOAT fLightFallOff; // 0 for no light
    COLOR colLight;
  } arows[] = {
      {BET_ROCKET, FLOAT3D(1, 1, 1), 0.95f, 0, 0, "Sounds\\Weapons\\_Explosion02.wav", 150, 3, 1, 12.5f,
       0x64646400},
      {BET_GRENADE, FLOAT3D(1, 1, 1), 0.95f, 0, 0, "Sounds\\Weapons\\_Explosion02.wav", 150, 3, 1, 12.5f,
       0xC8C8C800},
      {BET_ROCKET_PLANE, FLOAT3D(1, 1, 1), 0.95f, 0, 0, "", 0, 0, 0, 0, 0},
      {BET_SHOCKWAVE, FLOAT3D(1, 1, 1), 0.4f, 0.1f, 0, "", 0, 0, 0, 0, 0},
      {BET_LASERWAVE, FLOAT3D(1, 1, 1), 0.05f, 0.25f, 0, "", 0, 0, 0, 1.5f, 0x00400000},
      {BET_CANNON, FLOAT3D(1, 1, 1), 0.8f, 0, 0, "Sounds\\Weapons\\_Explosion02.wav", 150, 3, 1, 12.5f,
       0xC8C8C800},
      // Both lighter cannons sound at half volume; only one of them lights.
      {BET_LIGHT_CANNON, FLOAT3D(1, 1, 1), 0.8f, 0, 0, "Sounds\\Weapons\\_Explosion02.wav", 150, 3, 0.5f,
       12.5f, 0xC8C8C800},
      {BET_CANNON_NOLIGHT, FLOAT3D(1, 1, 1), 0.8f, 0, 0, "Sounds\\Weapons\\_Explosion02.wav", 150, 3, 0.5f, 0,
       0},
      {BET_CANNONSHOCKWAVE, FLOAT3D(1, 1, 1), 1.25f, 0.25f, 0, "", 0, 0, 0, 0, 0},
      // The teleport and the bomb carry as far as they are big.
      {BET_TELEPORT, FLOAT3D(2, 3, 1), 0.8f, 0, 0, "Sounds\\Misc\\Teleport.wav", 120, 30, 1, 0, 0},
      {BET_BOMB, FLOAT3D(0.5f, 0.5f, 0.5f), 0.95f, 0, 0, "Sounds\\Weapons\\_Explosion02.wav", 25, 5, 0.5f, 8,
       0x64646400},
      {BET_BULLETTRAIL, FLOAT3D(0.1f, 20, 1), 0.1f, 0, 0, "", 0, 0, 0, 0, 0},
      {BET_ZEROZ_SPLASH_FX, FLOAT3D(1, 1, 1), 0.95f, 0, 0, "Models\\Enemies\\Zeroz\\Sounds\\Death.wav", 50,
       10, 1, 0, 0},
      {BET_BLOODEXPLODE, FLOAT3D(1, 1, 1), 0.25f, 0.75f, 0, "Sounds\\Weapons\\_BulletHitFlesh.wav", 7.5f, 5,
       1, 0, 0},
      {BET_BULLETSTAINSTONE, FLOAT3D(0, 1, 0), 2, 2, 0, "Sounds\\Weapons\\_BulletHitWall.wav", 20, 10, 1, 0,
       0},
      {BET_BULLETSTAINSNOWNOSOUND, FLOAT3D(0, 1, 0), 2, 2, 0, "", 0, 0, 0, 0, 0},
      {BET_BULLETSTAINWATER, FLOAT3D(0, 1, 0), 0.5f, 0.5f, 1, "Sounds\\Weapons\\BulletHitWater.wav", 20, 10,
       1, 0, 0},
      {BET_EXPLOSION_DEBRIS, FLOAT3D(1, 1, 1), 0.95f, 0, 0, "", 0, 0, 0, 0, 0},
      {BET_EXPLOSION_SMOKE, FLOAT3D(1, 1, 1), 0.25f, 0, 8, "", 0, 0, 0, 0, 0},
      {BET_SUMMONERSTAREXPLOSION, FLOAT3D(1, 1, 1), 16, 0, 8, "", 0, 0, 0, 0, 0},
      {BET_DUST_FALL, FLOAT3D(1, 1, 1), 10, 0, 0, "", 0, 0, 0, 0, 0},
  };
  for (const Row &r : arows) {
    const TIME tmStart = wo.CurrentTime();
    // Plays of earlier rows must go first, or the count of exactly one below would include them.
    _pSound->ClearRecords();
    // The entity pointer keeps a reference, so the effect can still be asked whether it is
    // destroyed after it has ended.
    CEntityPointer pen = Spawn(r.bet, FLOAT3D(0, 10, 0), FLOAT3D(0, 1, 0), r.vStretch);
    CBasicEffect &be = *static_cast<CBasicEffect *>(pen.get());
    EXPECT_FLOAT_EQ(be.m_fWaitTime, r.fWait) << r.bet;
    EXPECT_FLOAT_EQ(be.m_fFadeTime, r.fFade) << r.bet;
    EXPECT_FLOAT_EQ(be.m_tmLingerTime, r.fLinger) << r.bet;
    const std::vector<const CSoundRecord *> apsr = _pSound->FindPlays();
    if (r.strSound[0] == 0) {
      EXPECT_TRUE(apsr.empty()) << r.bet;
      EXPECT_EQ(be.m_fSoundTime, 0.0f) << r.bet;
    } else {
      // An assertion rather than an expectation, because the next lines read the first element.
      ASSERT_EQ(apsr.size(), 1u) << r.bet;
      EXPECT_EQ(apsr[0]->sr_fnmSound, CTFileName(r.strSound)) << r.bet;
      EXPECT_FLOAT_EQ(apsr[0]->sr_fFalloff, r.fFallOff) << r.bet;
      EXPECT_FLOAT_EQ(apsr[0]->sr_fHotSpot, r.fHotSpot) << r.bet;
      EXPECT_FLOAT_EQ(apsr[0]->sr_f3DVolume, r.fVolume) << r.bet;
      // No length was set for these sounds, so the library's default is what the effect must have
      // picked up while spawning.
      EXPECT_EQ(be.m_fSoundTime, CSoundLibrary::DefaultSoundLength) << r.bet;
    }
    CLightSource *pls = be.GetLightSource();
    EXPECT_EQ(pls != nullptr, r.fLightFallOff > 0) << r.bet;
    if (pls != nullptr) {
      EXPECT_EQ(pls->ls_rFallOff, r.fLightFallOff) << r.bet;
      EXPECT_EQ(pls->ls_colColor, r.colLight) << r.bet;
      EXPECT_EQ(pls->ls_ulFlags, 0xA0UL) << r.bet;
    }
    // It lives through its times, and at least as long as its sound, then ends by itself.
    const TIME tmLife = std::max(r.fWait + r.fFade, be.m_fSoundTime) + r.fLinger;
    // The linger comes on top of whichever is longer, the sound or wait plus fade. Smoke has no
    // sound, so 0.25 + 0 + 8 gives 8.25 s: still there at 8.15, gone at 8.35. The 0.1 s either
    // side leaves room for whole ticks.
    RunTo(tmStart + tmLife - 0.1f);
    EXPECT_FALSE(pen->IsDestroyed()) << r.bet;
    RunTo(tmStart + tmLife + 0.1f);
    EXPECT_TRUE(pen->IsDestroyed()) << r.bet;
  }
}

TEST_F(BasicEffectTest, TypesWithoutSetUpEndAtOnce) {
  // The numbers are cast straight to the type. The clock is not run after the spawn, so the effect
  // must already have ended inside it.
  for (INDEX i : {0, 8, 9, 23, 51, 99}) {
    CEntityPointer pen = Spawn((BasicEffectType)i, FLOAT3D(0, 10, 0));
    EXPECT_TRUE(pen->IsDestroyed()) << i;
  }
}

TEST_F(BasicEffectTest, ASoundLongerThanTheEffectHidesTheModelAndPlaysOut) {
  const CTFileName fnmExplosion("Sounds\\Weapons\\_Explosion02.wav");
  // Must come before the spawn, since the effect takes the sound's length as it is set up. A
  // rocket waits 0.95 s, so its model goes between 0.9 and 1.0, while the effect itself lasts
  // until the sound ends at 2.5.
  _pSound->SetSoundLength(fnmExplosion, 2.5f);
  CEntityPointer pen = Spawn(BET_ROCKET, FLOAT3D(0, 10, 0));
  RunTo(0.9f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  RunTo(1.0f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  RunTo(2.4f);
  EXPECT_FALSE(pen->IsDestroyed());
  RunTo(2.6f);
  EXPECT_TRUE(pen->IsDestroyed());
  // The sound library is shared with the other tests, and the table test counts on the default
  // length for this same file.
  _pSound->SetSoundLength(fnmExplosion, CSoundLibrary::DefaultSoundLength);
}

TEST_F(BasicEffectTest, FadesOutFromItsAlphaAndGrowsInOverItsWait) {
  CBasicEffect &be =
      *Spawn(BET_BULLETSTAINSTONENOSOUND, FLOAT3D(0, 10, 0), FLOAT3D(0, 1, 0), FLOAT3D(0, 1, 0));
  FLOAT3D vLight;
  COLOR colLight = 0, colAmbient = 0;
  // At 3 s a stain that waits 2 s and then fades for 2 s is halfway out: half of 255 is 127.
  RunTo(3.0f);
  ASSERT_TRUE(be.m_bFading);
  // The alpha is written to the model's colour only when the shading is asked for, so this call
  // has to come before each reading.
  be.AdjustShadingParameters(vLight, colLight, colAmbient);
  EXPECT_EQ(AlphaOf(be.GetModelObject()->GetModelColor()), 127);

  // A growing stain reaches full alpha over its wait divided by its speed; without a wait it is there at
  // once.
  CBasicEffect &beGrow = *Spawn(BET_BLOODSTAINGROW, FLOAT3D(0, 10, 0));
  // The tick chosen below depends on this speed: full alpha comes at a quarter of the wait, so an
  // eighth of it is the halfway point, alpha 127.
  ASSERT_EQ(beGrow.m_fFadeInSpeed, 4.0f);
  const TIME tmSpawn = beGrow.m_tmSpawnTime;
  const FLOAT fWait = beGrow.m_fWaitTime;
  // The clock is set by hand and the world is not ticked, so only the shading sees the new time.
  _pTimer->tm_CurrentTick = tmSpawn + fWait / 8.0f;
  beGrow.AdjustShadingParameters(vLight, colLight, colAmbient);
  EXPECT_NEAR(AlphaOf(beGrow.GetModelObject()->GetModelColor()), 127, 1);
  // Zero would divide by zero and a negative wait would give a negative share, so both must count
  // as fully grown.
  for (FLOAT fNoWait : {0.0f, -1.0f}) {
    beGrow.m_fWaitTime = fNoWait;
    beGrow.AdjustShadingParameters(vLight, colLight, colAmbient);
    EXPECT_EQ(AlphaOf(beGrow.GetModelObject()->GetModelColor()), 255) << fNoWait;
  }
}

TEST_F(BasicEffectTest, StainsFitNearAWallAndShrinkNearItsEdge) {
  // A wall whose front face (z = 0) is a 10 x 10 square; a 4 m stain (the cannon stain stretched by 2).
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -1), FLOAT3D(5, 10, 0)));
  // The first two rows bracket the reach from the wall, between 0.2 and 0.4 m. At x = 4.6 the edge
  // is 0.4 m away, which leaves room for 0.8 m, less than a quarter of the 4 m stain, so it is not
  // fitted.
  struct Row {
    FLOAT3D vPosition;
    FLOAT3D vStretch;
    bool bFitted;
    FLOAT fStretch; // the fitted stretch
  } arows[] = {
      {FLOAT3D(0, 5, 0.2f), FLOAT3D(2, 2, 2), true, 2},
      {FLOAT3D(0, 5, 0.4f), FLOAT3D(2, 2, 2), false, 0},
      // 1 m from the edge: 2 x 1 is still a quarter of 4, so it fits at half its size.
      {FLOAT3D(4, 5, 0.1f), FLOAT3D(2, 2, 2), true, 1},
      {FLOAT3D(4.6f, 5, 0.1f), FLOAT3D(2, 2, 2), false, 0},
      // A stain of no size does not fit anywhere.
      {FLOAT3D(0, 5, 0.1f), FLOAT3D(0, 0, 0), false, 0},
  };
  for (const Row &r : arows) {
    CBasicEffect &be = *Spawn(BET_CANNONEXPLOSIONSTAIN, r.vPosition, FLOAT3D(0, 0, 1), r.vStretch);
    // A stain that does not fit is not destroyed at this point: it stays without a visible model
    // and without a parent.
    EXPECT_EQ(be.GetRenderType(), r.bFitted ? RT_MODEL : RT_EDITORMODEL) << r.vPosition(1);
    EXPECT_EQ(be.GetParent(), r.bFitted ? penWall : nullptr) << r.vPosition(1);
    if (r.bFitted) {
      EXPECT_NEAR(be.m_vStretch(1), r.fStretch, 1e-4f) << r.vPosition(1);
    }
  }
}

TEST_F(BasicEffectTest, StopAndADestroyedBrushEndAnEffectAtOnce) {
  AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -1), FLOAT3D(5, 10, 0)));
  for (SLONG slEvent : {(SLONG)EVENTCODE_EStop, (SLONG)EVENTCODE_EBrushDestroyed}) {
    CEntityPointer pen = Spawn(BET_EXPLOSIONSTAIN, FLOAT3D(0, 5, 0.1f), FLOAT3D(0, 0, 1));
    // Counted from the current time, because the second event's pass starts where the first left
    // off. Six seconds bring the stain into its fade, which the assertion confirms.
    RunTo(wo.CurrentTime() + 6.0f);
    ASSERT_TRUE(static_cast<CBasicEffect *>(pen.get())->m_bFading);
    pen->SendEvent(CEntityEvent(slEvent));
    // Sent events wait in a queue until this call. It does not advance the clock, so the end comes
    // from the event and not from the fade running out.
    wo.HandleSentEvents();
    EXPECT_TRUE(pen->IsDestroyed()) << slEvent;
  }
}

TEST_F(BasicEffectTest, BloodFollowsTheSessionsKind) {
  const COLOR colRed = 0xFA1414FFUL, colGreen = 0x00FA00FFUL;
  // Off: nothing is left of any blood type.
  BloodKind() = 0;
  for (BasicEffectType bet :
       {BET_BLOODSPILL, BET_BLOODSTAIN, BET_BLOODSTAINGROW, BET_ZEROZ_STAIN, BET_BLOODEXPLODE})
    EXPECT_TRUE(Spawn(bet, FLOAT3D(0, 10, 0), FLOAT3D(0, 1, 0), FLOAT3D(1, 1, 1), colRed)->IsDestroyed())
        << bet;
  // Flowers: opaque white whatever the event's colour.
  BloodKind() = 3;
  for (BasicEffectType bet :
       {BET_BLOODSPILL, BET_BLOODSTAIN, BET_BLOODSTAINGROW, BET_ZEROZ_STAIN, BET_BLOODEXPLODE}) {
    // An arbitrary colour far from white, so an effect that passed it through would be caught.
    CBasicEffect &be = *Spawn(bet, FLOAT3D(0, 10, 0), FLOAT3D(0, 1, 0), FLOAT3D(1, 1, 1), 0x12345678UL);
    const CTFileName fnm = be.GetModelObject()->mo_toTexture.GetName();
    EXPECT_NE(fnm.FindSubstr("Flowers"), -1) << bet << " " << fnm.c_str();
    // The OR fills the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(be.GetModelObject()->GetModelColor() | 0xFF, 0xFFFFFFFFUL) << bet;
  }
  // Red: a spill takes the shooter's colour, a stain is red, and the Zeroz's is green all the same.
  BloodKind() = 2;
  // Green is passed while the session says red, to tell the event's colour from the session's. The
  // green session below does the reverse with red.
  EXPECT_EQ(Spawn(BET_BLOODSPILL, FLOAT3D(0, 10, 0), FLOAT3D(0, 1, 0), FLOAT3D(1, 1, 1), colGreen)
                ->GetModelObject()
                ->GetModelColor(),
            colGreen);
  EXPECT_EQ(Spawn(BET_BLOODSTAIN, FLOAT3D(0, 10, 0))->GetModelObject()->GetModelColor(), colRed);
  EXPECT_EQ(Spawn(BET_ZEROZ_STAIN, FLOAT3D(0, 10, 0))->GetModelObject()->GetModelColor(), colGreen);
  // Green: every kind of blood is green.
  BloodKind() = 1;
  EXPECT_EQ(Spawn(BET_BLOODSPILL, FLOAT3D(0, 10, 0), FLOAT3D(0, 1, 0), FLOAT3D(1, 1, 1), colRed)
                ->GetModelObject()
                ->GetModelColor(),
            colGreen);
}

TEST_F(BasicEffectTest, BulletHitsKeepTheRicochetAndTakeTheWallsGravity) {
  AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -1), FLOAT3D(5, 10, 0)));
  // The stretch argument carries a direction here, of unit length (0.36 + 0.64 = 1). It must come
  // through unchanged, with its zero component, even though the stain was fitted to the wall.
  CBasicEffect &be =
      *Spawn(BET_BULLETSTAINSANDNOSOUND, FLOAT3D(0, 5, 0.05f), FLOAT3D(0, 0, 1), FLOAT3D(0.6f, 0, 0.8f));
  EXPECT_EQ(be.GetRenderType(), RT_MODEL);
  EXPECT_EQ(be.m_vStretch, FLOAT3D(0.6f, 0, 0.8f));
  EXPECT_EQ(be.m_eptParticlesType, EPAT_SAND);
  EXPECT_EQ(be.m_vGravity, wo.wo_fsGravity.fs_vDirection);
  // Facing out of the wall.
  FLOAT3D vForward;
  AnglesToDirectionVector(be.GetPlacement().pl_OrientationAngle, vForward);
  // The direction has unit length, so a z of 1 leaves nothing for x and y.
  EXPECT_NEAR(vForward(3), 1.0f, 1e-4f);
}

} // namespace
