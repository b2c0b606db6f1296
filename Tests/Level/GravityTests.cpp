// Gravity markers and routers: each shape's pull inside the hot spot, in the fall-off and beyond, the
// degenerate fall-offs and points, the router's switch and its start check, and a body falling through a
// world base's sector as the router is switched.
#include "LevelFixture.h"
#include "level/GravityMarker.h"
#include "level/GravityRouter.h"
#include "level/WorldBase.h"
#include "presentation/FogMarker.h"

#include <Engine/Base/Console.h>
#include <Engine/World/Sectors.h>

#include <cmath>
#include <string>

namespace {

class GravityTest : public LevelTest {
protected:
  CGravityMarker *NewMarker(GravityType gt, FLOAT fStrength, FLOAT fFallOff, FLOAT fHotSpot,
                            const CPlacement3D &pl = CPlacement3D()) {
    CGravityMarker *pen = New<CGravityMarker>("Classes\\GravityMarker.ecl");
    pen->SetPlacement(pl);
    pen->m_gtType = gt;
    pen->m_fStrength = fStrength;
    pen->m_rFallOff = fFallOff;
    pen->m_rHotSpot = fHotSpot;
    pen->m_rTorusR = 10.0f;
    pen->Initialize();
    return pen;
  }
  static CForceStrength Gravity(CEntity *pen, const FLOAT3D &vPoint) {
    CForceStrength fsGravity{FLOAT3D(9, 9, 9), 9, 9}, fsField;
    pen->GetForce(0, vPoint, fsGravity, fsField);
    return fsGravity;
  }
};

// The two directions agree within rounding.
::testing::AssertionResult Near(const FLOAT3D &v, const FLOAT3D &vWanted) {
  if ((v - vWanted).Length() < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << v(1) << ", " << v(2) << ", " << v(3) << ") is not ("
                                       << vWanted(1) << ", " << vWanted(2) << ", " << vWanted(3) << ")";
}

// Strength 2 with "FallOff" 100 and "HotSpot" 20: 60 up to 20 m from the pull's origin, falling linearly to
// nothing at 100 m. The marker stands at (0, 10, 0), its up axis turned to +x for the parallel case.
TEST_F(GravityTest, EachShapeFallsOffLinearly) {
  struct Case {
    const char *strCase;
    GravityType gt;
    FLOAT3D vPoint;
    FLOAT3D vDirection;
    FLOAT fAcceleration;
  };
  const FLOAT3D c(0, 10, 0);
  const Case aCases[] = {
      // Parallel: pulls along the marker's down axis, -x here; the distance is signed along the pull.
      {"parallel, behind the marker", GT_PARALLEL, c + FLOAT3D(30, 0, 0), FLOAT3D(-1, 0, 0), 60},
      {"parallel, in the hot spot", GT_PARALLEL, c + FLOAT3D(-10, 3, 0), FLOAT3D(-1, 0, 0), 60},
      {"parallel, in the fall-off", GT_PARALLEL, c + FLOAT3D(-60, 0, 0), FLOAT3D(-1, 0, 0), 30},
      {"parallel, beyond", GT_PARALLEL, c + FLOAT3D(-150, 0, 0), FLOAT3D(-1, 0, 0), 0},
      {"central, in the hot spot", GT_CENTRAL, c + FLOAT3D(0, 0, 10), FLOAT3D(0, 0, -1), 60},
      {"central, in the fall-off", GT_CENTRAL, c + FLOAT3D(0, -60, 0), FLOAT3D(0, 1, 0), 30},
      {"central, beyond", GT_CENTRAL, c + FLOAT3D(100, 0, 0), FLOAT3D(-1, 0, 0), 0},
      // Cylindrical: toward the vertical axis through the marker, height not counting.
      {"cylindrical, in the hot spot", GT_CYLINDRICAL, c + FLOAT3D(5, 500, 0), FLOAT3D(-1, 0, 0), 60},
      {"cylindrical, in the fall-off", GT_CYLINDRICAL, c + FLOAT3D(0, -40, 60), FLOAT3D(0, 0, -1), 30},
      {"cylindrical, beyond", GT_CYLINDRICAL, c + FLOAT3D(0, 0, 120), FLOAT3D(0, 0, -1), 0},
      // Torus (ring radius 10 about the vertical axis): away from the nearest point of the ring.
      {"torus, in the hot spot", GT_TORUS, c + FLOAT3D(15, 0, 0), FLOAT3D(1, 0, 0), 60},
      {"torus, in the fall-off", GT_TORUS, c + FLOAT3D(0, 60, 10), FLOAT3D(0, 1, 0), 30},
      {"torus, beyond", GT_TORUS, c + FLOAT3D(0, -200, 10), FLOAT3D(0, -1, 0), 0},
  };
  for (const Case &cs : aCases) {
    SCOPED_TRACE(cs.strCase);
    const ANGLE3D a = cs.gt == GT_PARALLEL ? ANGLE3D(0, 0, -90) : ANGLE3D(0, 0, 0);
    CGravityMarker *pen = NewMarker(cs.gt, 2.0f, 100.0f, 20.0f, CPlacement3D(c, a));
    const CForceStrength fs = Gravity(pen, cs.vPoint);
    EXPECT_TRUE(Near(fs.fs_vDirection, cs.vDirection));
    EXPECT_NEAR(fs.fs_fAcceleration, cs.fAcceleration, 1e-3f);
    EXPECT_EQ(fs.fs_fVelocity, 70.0f);
  }
}

// "FallOff" at or inside "HotSpot" has no slope: full strength below "FallOff" and none from it on, never
// NaN (with the defaults the slope once was infinite and its product with 0 at the fall-off distance NaN).
TEST_F(GravityTest, AFallOffWithoutWidthIsAStep) {
  struct Case {
    FLOAT fFallOff, fHotSpot, fDistance, fAcceleration;
  };
  const Case aCases[] = {
      {50, 50, 49.9f, 30}, {50, 50, 50, 0}, {50, 50, 80, 0}, {30, 60, 29, 30}, {30, 60, 45, 0},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(std::to_string(c.fFallOff) + " " + std::to_string(c.fHotSpot) + " at " +
                 std::to_string(c.fDistance));
    CGravityMarker *pen = NewMarker(GT_CENTRAL, 1.0f, c.fFallOff, c.fHotSpot);
    const CForceStrength fs = Gravity(pen, FLOAT3D(c.fDistance, 0, 0));
    EXPECT_TRUE(std::isfinite(pen->m_fStep));
    EXPECT_EQ(fs.fs_fAcceleration, c.fAcceleration);
  }
}

// The points where a pull has no direction: at a central marker the direction is the unnormalised offset
// (kept as it was), on a torus marker's axis the marker's x axis picks the ring's point; nothing is NaN.
TEST_F(GravityTest, PointsWithoutADirectionGetADefinedOne) {
  CGravityMarker *penCentral =
      NewMarker(GT_CENTRAL, 1.0f, 50.0f, 50.0f, CPlacement3D(FLOAT3D(0, 5, 0), ANGLE3D()));
  const CForceStrength fsCentre = Gravity(penCentral, FLOAT3D(0.005f, 5, 0));
  EXPECT_TRUE(Near(fsCentre.fs_vDirection, FLOAT3D(-0.005f, 0, 0)));
  EXPECT_EQ(fsCentre.fs_fAcceleration, 30.0f);

  // Turned by a heading of 90 degrees its x axis is the world's -z: the ring's point there is (0, 0, -10).
  CGravityMarker *penTorus =
      NewMarker(GT_TORUS, 1.0f, 50.0f, 20.0f, CPlacement3D(FLOAT3D(), ANGLE3D(90, 0, 0)));
  const CForceStrength fsAxis = Gravity(penTorus, FLOAT3D(0, 0, 0));
  const FLOAT3D vX = penTorus->GetRotationMatrix().GetColumn(1);
  EXPECT_TRUE(Near(fsAxis.fs_vDirection, -vX));
  EXPECT_EQ(fsAxis.fs_fAcceleration, 30.0f);
  for (INDEX i = 1; i <= 3; i++)
    EXPECT_TRUE(std::isfinite(Gravity(penTorus, FLOAT3D(0, 7, 0)).fs_vDirection(i)));
}

// "Strength" 0 pulls with nothing and counts as positive; a negative one reverses the pull; a type out of
// the enumeration pulls down at full strength; the field part comes from the force-field properties.
TEST_F(GravityTest, StrengthSignOtherTypesAndTheField) {
  CGravityMarker *penNone = NewMarker(GT_CENTRAL, 0.0f, 50.0f, 20.0f);
  EXPECT_EQ(penNone->m_fSign, 1.0f);
  EXPECT_EQ(Gravity(penNone, FLOAT3D(10, 0, 0)).fs_fAcceleration, 0.0f);
  CGravityMarker *penPush = NewMarker(GT_CENTRAL, -1.0f, 50.0f, 20.0f);
  EXPECT_TRUE(Near(Gravity(penPush, FLOAT3D(10, 0, 0)).fs_vDirection, FLOAT3D(1, 0, 0)));
  EXPECT_EQ(Gravity(penPush, FLOAT3D(10, 0, 0)).fs_fAcceleration, 30.0f);
  CGravityMarker *penOdd = NewMarker(GravityType(7), 0.5f, 50.0f, 20.0f);
  const CForceStrength fsOdd = Gravity(penOdd, FLOAT3D(1000, 0, 0));
  EXPECT_EQ(fsOdd.fs_vDirection, FLOAT3D(0, -1, 0));
  EXPECT_EQ(fsOdd.fs_fAcceleration, 15.0f);

  CGravityMarker *pen = New<CGravityMarker>("Classes\\GravityMarker.ecl");
  pen->m_aForceDir = ANGLE3D(90, 0, 0);
  pen->m_fForceA = 4.0f;
  pen->m_fForceV = 12.0f;
  pen->Initialize();
  FLOAT3D vWanted;
  AnglesToDirectionVector(ANGLE3D(90, 0, 0), vWanted);
  CForceStrength fsGravity, fsField;
  pen->GetForce(3, FLOAT3D(), fsGravity, fsField);
  EXPECT_EQ(fsField.fs_vDirection, vWanted);
  EXPECT_EQ(fsField.fs_fAcceleration, 4.0f);
  EXPECT_EQ(fsField.fs_fVelocity, 12.0f);
  EXPECT_EQ(std::string(pen->GetName().c_str()), "Gravity Marker");
  EXPECT_EQ(std::string(pen->GetForceName(5).c_str()), "Gravity Marker");
}

// A triggered marker points its router to itself; the router then answers with that marker's field, tells
// the engine, and writes nothing while it has no gravity marker.
TEST_F(GravityTest, TriggeringAMarkerSwitchesItsRouter) {
  CGravityRouter *penRouter = New<CGravityRouter>("Classes\\GravityRouter.ecl");
  penRouter->Initialize();
  EXPECT_EQ(std::string(penRouter->GetForceName(0).c_str()), "Gravity Router");
  EXPECT_EQ(penRouter->GetForceController(4), penRouter);
  EXPECT_EQ(Gravity(penRouter, FLOAT3D()).fs_fAcceleration, 9.0f);

  CGravityMarker *penWeak = NewMarker(GT_PARALLEL, 0.25f, 50.0f, 50.0f);
  penWeak->m_penTarget = penRouter;
  const ULONG ulChangesBefore = wo.wo_ulGravityChanges;
  Send(penWeak, ETrigger());
  EXPECT_EQ(penRouter->m_penTarget.get(), penWeak);
  EXPECT_EQ(wo.wo_ulGravityChanges, ulChangesBefore + 1);
  const CForceStrength fs = Gravity(penRouter, FLOAT3D(0, -10, 0));
  EXPECT_EQ(fs.fs_fAcceleration, 7.5f);
  EXPECT_EQ(fs.fs_vDirection, FLOAT3D(0, -1, 0));
  // A marker with no target takes the trigger and sends nothing.
  CGravityMarker *penLonely = NewMarker(GT_PARALLEL, 1.0f, 50.0f, 50.0f);
  EXPECT_TRUE(penLonely->HandleEvent(ETrigger()));
  EXPECT_FALSE(penLonely->HandleEvent(EVoid()));
  EXPECT_EQ(penRouter->m_penTarget.get(), penWeak);
}

// A router started with a target of another class warns, naming it, and clears it.
TEST_F(GravityTest, ARouterClearsATargetOfAnotherClass) {
  CFogMarker *penFog = New<CFogMarker>("Classes\\FogMarker.ecl");
  penFog->m_strName = "Mist";
  penFog->Initialize();
  CGravityRouter *penRouter = New<CGravityRouter>("Classes\\GravityRouter.ecl");
  penRouter->m_strName = "Switch";
  penRouter->m_penTarget = penFog;
  penRouter->Initialize();
  EXPECT_EQ(penRouter->m_penTarget.get(), nullptr);
  const std::string strLog = _pConsole->con_strLog.c_str();
  EXPECT_NE(strLog.find("Entity 'Mist' is not of Gravity Marker class!"), std::string::npos) << strLog;
  EXPECT_NE(strLog.find("Switch"), std::string::npos) << strLog;
}

// A body in a world base's sector falls by the gravity slot's router, lands on the world base's floor (which
// it stands on as on an entity), and falls more slowly once the router is switched to a weaker marker.
TEST_F(GravityTest, ABodyFallsByTheRoutedGravity) {
  CGravityMarker *penStrong = NewMarker(GT_PARALLEL, 1.0f, 1000.0f, 1000.0f);
  CGravityMarker *penWeak = NewMarker(GT_PARALLEL, 0.25f, 1000.0f, 1000.0f);
  CGravityRouter *penRouter = New<CGravityRouter>("Classes\\GravityRouter.ecl");
  penRouter->m_penTarget = penStrong;
  penRouter->Initialize();
  penWeak->m_penTarget = penRouter;
  CWorldBase *penBase = New<CWorldBase>("Classes\\WorldBase.ecl");
  penBase->m_apenGravity[2] = penRouter;
  penBase->Initialize();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-20, -1, -20), FLOAT3D(20, 0, 20))), penBase);
  CBrushSector *pbsc = wo.AddSector(
      CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-20, 0, -20), FLOAT3D(20, 200, 20))), 0, 0, penBase);
  pbsc->bsc_penForce = penBase;
  pbsc->bsc_iForceType = CWorldBase::ctStandardForces + 2;

  LevelTestClasses::CLevelMonster *pen = NewMonster(FLOAT3D(0, 100, 0));
  RunTo(1.0f);
  // Twenty ticks at 30 m/s² from rest.
  EXPECT_NEAR(pen->en_vCurrentTranslationAbsolute(2), -30.0f, 0.01f);
  Send(penWeak, ETrigger());
  const FLOAT fHeightAtSwitch = pen->GetPlacement().pl_PositionVector(2);
  RunTo(2.0f);
  EXPECT_NEAR(pen->en_vCurrentTranslationAbsolute(2), -37.5f, 0.01f);
  EXPECT_LT(pen->GetPlacement().pl_PositionVector(2), fHeightAtSwitch);
  RunTo(10.0f);
  EXPECT_TRUE(pen->en_bOnGround);
  EXPECT_EQ(pen->en_penReference.get(), penBase);
}

} // namespace
