// The fog, haze, mirror and gradient markers: each record from the properties and the placement, and the
// corrections their starts make.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/FogMarker.h"
#include "presentation/GradientMarker.h"
#include "presentation/HazeMarker.h"
#include "presentation/MirrorMarker.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <string>

namespace {

// The tests create a marker in a fresh world, set its properties, call Initialize so that the
// start can correct them, and then ask the marker for the parameter record it fills. Expected
// values are worked out from the placement and the properties, or are the defaults where a test
// sets nothing. Fog and haze are corrected at the start, whereas the gradient's height is
// corrected when its record is requested, and the mirror's exit is computed anew from the current
// time.
class EffectMarkerTest : public LibraryTest {
protected:
  CWorld wo;
  // The entity comes back uninitialized, so the caller can still set properties before its start
  // reads them. The cast is unchecked: Class must match the class file.
  template <class Class> Class *New(const char *strClassFile, const CPlacement3D &pl = CPlacement3D()) {
    return static_cast<Class *>(wo.CreateEntity_t(pl, CTFileName(strClassFile)));
  }
};

// The marker stands at height 40 along its up axis (turned to +z by a pitch of 90 degrees).
TEST_F(EffectMarkerTest, TheFogRecordFollowsTheMarkersUpAxis) {
  CFogMarker *pen =
      New<CFogMarker>("Classes\\FogMarker.ecl", CPlacement3D(FLOAT3D(3, -2, 40), ANGLE3D(0, 90, 0)));
  pen->m_colColor = 0x336699FFUL;
  pen->Initialize();
  CFogParameters fp;
  pen->GetFog(fp);
  const FLOAT3D vUp = pen->GetRotationMatrix().GetColumn(2);
  EXPECT_NEAR(vUp(3), 1.0f, 1e-5f);
  // The dot product gives the marker's height along its own up axis. With up at about (0,0,1) this
  // is 40, so the four heights are near 10, 30, 40 and 60; a record built on world y would start
  // from -2 instead.
  const FLOAT fH = vUp % FLOAT3D(3, -2, 40);
  EXPECT_EQ(fp.fp_vFogDir, vUp);
  EXPECT_FLOAT_EQ(fp.fp_fH0, fH - 30);
  EXPECT_FLOAT_EQ(fp.fp_fH1, fH - 10);
  EXPECT_FLOAT_EQ(fp.fp_fH2, fH);
  EXPECT_FLOAT_EQ(fp.fp_fH3, fH + 20);
  EXPECT_EQ(fp.fp_fFar, 100.0f);
  EXPECT_EQ(fp.fp_iSizeL, 32);
  EXPECT_EQ(fp.fp_iSizeH, 16);
  EXPECT_EQ(fp.fp_colColor, 0x336699FFu);
  EXPECT_EQ(fp.fp_atType, AT_EXP);
  EXPECT_FLOAT_EQ(fp.fp_fDensity, 0.1f);
  EXPECT_EQ(fp.fp_gtType, GT_CONSTANT);
  EXPECT_FLOAT_EQ(fp.fp_fGraduation, 0.1f);
  EXPECT_EQ(std::string(pen->GetFogName().c_str()), "Fog marker");
}

// What Main computes and corrects: the density and graduation from a percentage and distance by each law,
// the floors, the texture sizes. Percentages of 1 or more and a distance of 0 once gave infinite or NaN
// coefficients; the inputs are now taken within range and the results are always finite.
TEST_F(EffectMarkerTest, FogStartCorrectsItsProperties) {
  struct Case {
    const char *strCase;
    FogAttenuationType fa;
    FogGraduationType2 fg;
    FLOAT fPercentage, fDistance;
    FLOAT fDensity, fGraduation;
  };
  // Exponential: -ln(1 - 0.95) / 10 = 0.29957. Squared exponential: the root of 2.9957, over 10,
  // is 0.17308. Linear: 0.5 / 10 = 0.05. Full opacity has no finite logarithm, and 1.38023 matches
  // a percentage held at about 0.999999. A distance of 0 counts as 0.001, hence 0.5 / 0.001 = 500.
  // A negative percentage gives 0, which the density floor raises to 0.000001. Constant graduation
  // keeps its default of 0.1.
  const Case aCases[] = {
      {"exp", FA_EXP, FG_EXP, 0.95f, 10, 0.29957f, 0.29957f},
      {"linear", FA_LINEAR, FG_LINEAR, 0.5f, 10, 0.05f, 0.05f},
      {"exp2", FA_EXP2, FG_CONSTANT, 0.95f, 10, 0.17308f, 0.1f},
      {"full opacity", FA_EXP, FG_EXP, 1.0f, 10, 1.38023f, 1.38023f},
      {"beyond full", FA_EXP2, FG_EXP, 3.0f, 10, 0.37151f, 1.38023f},
      {"no distance", FA_LINEAR, FG_LINEAR, 0.5f, 0, 500.0f, 500.0f},
      {"negative", FA_LINEAR, FG_LINEAR, -0.5f, 10, 0.000001f, 0.0f},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strCase);
    CFogMarker *pen = New<CFogMarker>("Classes\\FogMarker.ecl");
    pen->m_faType = c.fa;
    pen->m_fgType = c.fg;
    // With the direct flags off, the start derives both coefficients from percentage and distance;
    // otherwise the property values themselves would be used.
    pen->m_bDensityDirect = FALSE;
    pen->m_bGraduationDirect = FALSE;
    pen->m_fDensityPercentage = pen->m_fGraduationPercentage = c.fPercentage;
    pen->m_fDensityDistance = pen->m_fGraduationDistance = c.fDistance;
    pen->Initialize();
    EXPECT_TRUE(std::isfinite(pen->m_fDensity));
    EXPECT_TRUE(std::isfinite(pen->m_fGraduation));
    EXPECT_NEAR(pen->m_fDensity, c.fDensity, c.fDensity * 1e-4f);
    // The added 1e-7 matters in the row that expects 0, where a purely relative tolerance would be
    // 0 too.
    EXPECT_NEAR(pen->m_fGraduation, c.fGraduation, c.fGraduation * 1e-4f + 1e-7f);
  }
  struct Size {
    INDEX iIn, iOut;
  };
  // Sizes go down to a power of two and stay within 2 to 256: 100 becomes 64, 1000 becomes 256,
  // and zero or negative input becomes 2.
  for (const Size &s : {Size{300, 256}, Size{100, 64}, Size{1000, 256}, Size{0, 2}, Size{1, 2}, Size{-5, 2},
                        Size{2, 2}, Size{256, 256}}) {
    SCOPED_TRACE(s.iIn);
    CFogMarker *pen = New<CFogMarker>("Classes\\FogMarker.ecl");
    pen->m_iSizeL = s.iIn;
    pen->m_iSizeH = s.iIn;
    pen->m_fDepth = 0.0f;
    pen->m_fDensity = -1.0f;
    pen->m_strName = "Valley";
    pen->Initialize();
    EXPECT_EQ(pen->m_iSizeL, s.iOut);
    EXPECT_EQ(pen->m_iSizeH, s.iOut);
    EXPECT_EQ(pen->m_fDepth, 0.001f);
    EXPECT_EQ(pen->m_fDensity, 0.000001f);
    EXPECT_EQ(std::string(pen->GetName().c_str()), "Valley");
  }
}

// The colour is the base plus the direction colours weighted by the view. Up is +y, east +x and
// north -z, so looking up gives 0x40000000 + 0x10101010 = 0x50101010. The diagonal view weighs its
// two axes by a half each, not by 0.707, and the view of length 2 weighs north fully, so length
// does not count. A zero vector has no direction and leaves the base alone.
TEST_F(EffectMarkerTest, TheHazeColourFollowsTheViewDirection) {
  CHazeMarker *pen = New<CHazeMarker>("Classes\\HazeMarker.ecl");
  pen->m_colBase = 0x10101010UL;
  pen->m_colUp = 0x40000000UL;
  pen->m_colEast = 0x00400000UL;
  pen->m_colNorth = 0x000040FFUL;
  pen->m_bVisibleFromOutside = TRUE;
  pen->Initialize();
  struct Case {
    FLOAT3D vView;
    COLOR col;
  };
  // MulColors of 0x40 and w: 0x40 * w / 255 on each channel.
  const Case aCases[] = {
      {FLOAT3D(0, 1, 0), 0x50101010u},
      {FLOAT3D(0, -1, 0), 0x10101010u},
      // Halved weights: 127 (truncated from 127.5) each, 0x40 * 127 / 255 = 0x1F or 0x20 by the rounding.
      {FLOAT3D(1, 1, 0),
       AddColors(AddColors(MulColors(0x40000000u, 0x7F7F7F7Fu), MulColors(0x00400000u, 0x7F7F7F7Fu)),
                 0x10101010u)},
      {FLOAT3D(0, 0, -2), AddColors(0x000040FFu, 0x10101010u)},
      {FLOAT3D(0, 0, 0), 0x10101010u},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(std::to_string(c.vView(1)) + " " + std::to_string(c.vView(2)) + " " +
                 std::to_string(c.vView(3)));
    CHazeParameters hp;
    FLOAT3D vView = c.vView;
    pen->GetHaze(hp, vView);
    EXPECT_EQ(hp.hp_colColor, c.col);
    EXPECT_EQ(hp.hp_ulFlags, HPF_VISIBLEFROMOUTSIDE);
    EXPECT_EQ(hp.hp_fNear, 100.0f);
    EXPECT_EQ(hp.hp_fFar, 1000.0f);
    EXPECT_EQ(hp.hp_iSize, 32);
    EXPECT_EQ(hp.hp_atType, AT_EXP);
    EXPECT_FLOAT_EQ(hp.hp_fDensity, 0.1f);
  }
}

TEST_F(EffectMarkerTest, HazeStartCorrectsItsProperties) {
  CHazeMarker *pen = New<CHazeMarker>("Classes\\HazeMarker.ecl");
  pen->m_fNear = 2000.0f;
  pen->m_iSize = 257;
  pen->m_fDensity = 0.0f;
  pen->Initialize();
  // Near is held just under the default far distance of 1000, so the range between them never
  // becomes empty or reversed.
  EXPECT_FLOAT_EQ(pen->m_fNear, 999.9995f);
  EXPECT_EQ(pen->m_iSize, 256);
  EXPECT_EQ(pen->m_fDensity, 0.000001f);
  EXPECT_EQ(std::string(pen->GetHazeName().c_str()), "Haze marker");
  CHazeMarker *penSmall = New<CHazeMarker>("Classes\\HazeMarker.ecl");
  penSmall->m_iSize = 1;
  penSmall->m_fNear = -5.0f;
  penSmall->m_fFar = -1.0f;
  penSmall->Initialize();
  EXPECT_EQ(penSmall->m_iSize, 2);
  // A negative far distance is raised to 0.001 and a negative near one to 0, which keeps near
  // below far here as well.
  EXPECT_EQ(penSmall->m_fFar, 0.001f);
  EXPECT_EQ(penSmall->m_fNear, 0.0f);
}

TEST_F(EffectMarkerTest, AMirrorMarkerWarpsToItsTarget) {
  CMirrorMarker *penExit =
      New<CMirrorMarker>("Classes\\MirrorMarker.ecl", CPlacement3D(FLOAT3D(50, 0, 0), ANGLE3D(45, 0, 0)));
  penExit->Initialize();
  CMirrorMarker *penIn =
      New<CMirrorMarker>("Classes\\MirrorMarker.ecl", CPlacement3D(FLOAT3D(0, 2, 0), ANGLE3D()));
  // The target has to be set before Initialize, since the start picks the model by whether there
  // is one.
  penIn->m_penTarget = penExit;
  penIn->Initialize();
  EXPECT_EQ(std::string(penIn->GetMirrorName().c_str()), "Mirror marker");
  // The entrance look for the one with a target, the exit look for the other.
  EXPECT_NE(std::string(penIn->GetModelObject()->GetName().c_str()).find("WarpEntrance"), std::string::npos);
  EXPECT_NE(std::string(penExit->GetModelObject()->GetName().c_str()).find("WarpExit"), std::string::npos);
  CMirrorParameters mp;
  penIn->GetMirror(mp);
  EXPECT_EQ(mp.mp_ulMirrorType, WRT_WARP);
  EXPECT_EQ(mp.mp_plWarpIn.pl_PositionVector, FLOAT3D(0, 2, 0));
  EXPECT_EQ(mp.mp_plWarpOut.pl_PositionVector, FLOAT3D(50, 0, 0));
  EXPECT_EQ(mp.mp_plWarpOut.pl_OrientationAngle, ANGLE3D(45, 0, 0));
  EXPECT_EQ(mp.mp_penWarpViewer.get(), penExit);
  // The rotation is left at its default here, and the field of view stays -1; twirling is what
  // replaces it with an angle.
  EXPECT_EQ(mp.mp_fWarpFOV, -1.0f);
  // Without a target both ends are the marker itself.
  CMirrorParameters mpSelf;
  penExit->GetMirror(mpSelf);
  EXPECT_EQ(mpSelf.mp_plWarpIn.pl_PositionVector, FLOAT3D(50, 0, 0));
  EXPECT_EQ(mpSelf.mp_plWarpOut.pl_PositionVector, FLOAT3D(50, 0, 0));
  EXPECT_EQ(mpSelf.mp_penWarpViewer.get(), penExit);
}

TEST_F(EffectMarkerTest, BankingAndTwirlingTurnTheExit) {
  CMirrorMarker *pen = New<CMirrorMarker>("Classes\\MirrorMarker.ecl");
  pen->m_wrRotation = WR_BANKING;
  pen->Initialize();
  wo.RunUntil(2.0f);
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  CMirrorParameters mp;
  pen->GetMirror(mp);
  CPlacement3D plWanted;
  // Banking turns the exit by 90 degrees a second, so at 2 s it stands at 180. Magnitudes are
  // compared because 180 and -180 are the same bank.
  plWanted.Rotate_Airplane(ANGLE3D(0, 0, t * 90.0f));
  EXPECT_NEAR(std::fabs(mp.mp_plWarpOut.pl_OrientationAngle(3)), std::fabs(plWanted.pl_OrientationAngle(3)),
              1e-3f);
  EXPECT_NEAR(t, 2.0f, 1e-4f);

  // The mode is changed on a running marker without a second Initialize, as GetMirror reads it at
  // each call. The 40 steps of 0.05 s sample the motion from 2.05 to 4 s, with the field of view
  // within 5 degrees of 90 and each exit angle within 5 of zero.
  pen->m_wrRotation = WR_TWIRLING;
  for (INDEX i = 0; i < 40; i++) {
    wo.RunUntil(2.0f + 0.05f * (i + 1));
    pen->GetMirror(mp);
    EXPECT_GE(mp.mp_fWarpFOV, 85.0f);
    EXPECT_LE(mp.mp_fWarpFOV, 95.0f);
    for (INDEX iAngle = 1; iAngle <= 3; iAngle++)
      EXPECT_LE(std::fabs(mp.mp_plWarpOut.pl_OrientationAngle(iAngle)), 5.0f + 1e-3f);
  }
}

// GetGradient itself corrects the height and writes it back to the property, so one marker serves
// all cases without a restart. A magnitude under 0.001 is widened to 0.001 with its sign kept, and
// zero counts as positive. This keeps the two ends apart: at y 12, a height of -0.0005 gives 12
// and 11.999.
TEST_F(EffectMarkerTest, TheGradientRecordAndItsHeightGuard) {
  CGradientMarker *pen =
      New<CGradientMarker>("Classes\\GradientMarker.ecl", CPlacement3D(FLOAT3D(0, 12, 0), ANGLE3D()));
  pen->Initialize();
  EXPECT_EQ(std::string(pen->GetGradientName().c_str()), "Gradient marker");
  struct Case {
    FLOAT fHeight, fKept;
  };
  for (const Case &c : {Case{0.0f, 0.001f}, Case{-0.0005f, -0.001f}, Case{0.0005f, 0.001f},
                        Case{0.002f, 0.002f}, Case{-5.0f, -5.0f}}) {
    SCOPED_TRACE(c.fHeight);
    pen->m_fHeight = c.fHeight;
    CGradientParameters gp;
    EXPECT_TRUE(pen->GetGradient(7, gp));
    EXPECT_EQ(pen->m_fHeight, c.fKept);
    EXPECT_EQ(gp.gp_vGradientDir, FLOAT3D(0, 1, 0));
    EXPECT_EQ(gp.gp_fH0, 12.0f);
    EXPECT_FLOAT_EQ(gp.gp_fH1, 12.0f + c.fKept);
    EXPECT_TRUE(gp.gp_bDark);
    EXPECT_EQ(gp.gp_col0, 0x7F7F7FFFu);
    EXPECT_EQ(gp.gp_col1, 0xFFFFFFFFu);
  }
}

} // namespace
