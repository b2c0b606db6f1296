// The external views: the third-person view the player toggles and a frozen death view, in a small arena
// with walls where the test puts them.
#include "Support/PlayerArena.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "player/PlayerView.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>

#include <cmath>

namespace {

INDEX CountEntitiesOfClass(const CWorld &wo, const char *strClass) {
  INDEX ct = 0;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (CEntity::IsOfClass(pen, strClass) && !(pen->GetFlags() & ENF_DELETED)) ct++;
  }
  return ct;
}

class PlayerViewTest : public PlayerArenaTest {
protected:
  CPlayerView *ThirdPerson() const { return static_cast<CPlayerView *>(pen->m_penThirdPersonView.get()); }
  FLOAT3D Eyes() const {
    FLOAT3D v;
    const EntityInfo *pei = static_cast<const EntityInfo *>(pen->GetEntityInfo());
    GetEntityInfoPosition(pen, pei != nullptr ? pei->vEyeSpot : nullptr, v);
    return v;
  }
  // A wall across the arena behind the player (who looks along -z), its face fDistance behind the eyes.
  static std::string WallBehind(FLOAT fDistance) {
    const std::string strZ = std::to_string(fDistance);
    return "brush\n  box -20 0 " + strZ + " 20 10 " + std::to_string(fDistance + 1.0f) + "\nend\n";
  }
};

TEST_F(PlayerViewTest, TheButtonTogglesAThirdPersonViewStandingClearOfTheBody) {
  Arena(FLOAT3D(0, 0, 0));
  Tick(FLOAT3D(0, 0, 0), ButtonThirdPerson);
  ASSERT_NE(ThirdPerson(), nullptr);
  EXPECT_EQ(pen->m_iViewKind, PVT_THIRDPERSON);
  EXPECT_EQ(ThirdPerson()->m_iViewMode, VT_3RDPERSONVIEW);
  Ticks(2);
  // Nothing in the way: the whole distance, behind and above the eyes, the view turned to what the weapons
  // aim at.
  CPlayerView *penView = ThirdPerson();
  EXPECT_FLOAT_EQ(penView->m_fCameraDistance, 4.2f);
  const FLOAT3D vView = penView->GetPlacement().pl_PositionVector;
  EXPECT_NEAR((vView - Eyes()).Length(), 4.2f, 1e-3f);
  EXPECT_GT(vView(3), Eyes()(3) + 3.0f);
  EXPECT_GT(vView(2), Eyes()(2));
  FLOAT3D vForward;
  AnglesToDirectionVector(penView->GetPlacement().pl_OrientationAngle, vForward);
  const FLOAT3D vToAim = (pen->GetPlayerWeapons()->m_vRayHit - vView).SafeNormalize();
  EXPECT_GT(vForward % vToAim, 0.9999f);

  Ticks(10);
  Tick(FLOAT3D(0, 0, 0), ButtonThirdPerson);
  EXPECT_EQ(pen->m_iViewKind, PVT_OWNEYES);
  EXPECT_EQ(pen->m_penThirdPersonView, nullptr);
  Ticks(2);
  EXPECT_EQ(CountEntitiesOfClass(wo, "Player View"), 0);
}

TEST_F(PlayerViewTest, WallsPullTheViewInAndNeverPastTheEyes) {
  struct Case {
    FLOAT fWall;
  };
  for (const Case &c : {Case{3.0f}, Case{1.5f}, Case{0.6f}}) {
    SCOPED_TRACE(c.fWall);
    Arena(FLOAT3D(0, 0, 0), WallBehind(c.fWall));
    pen->ChangePlayerView();
    Ticks(2);
    CPlayerView *penView = ThirdPerson();
    ASSERT_NE(penView, nullptr);
    // The probe hits no nearer than the wall's own distance; a wall faced nearly head-on pulls a further
    // quarter metre in.
    const FLOAT fLimit = std::max(c.fWall / std::cos(RadAngle(AngleDeg(12.0f))) - 0.5f - 0.2f, 0.0f);
    EXPECT_GE(penView->m_fCameraDistance, 0.0f);
    EXPECT_LE(penView->m_fCameraDistance, fLimit + 1e-3f);
    const FLOAT3D vView = penView->GetPlacement().pl_PositionVector;
    EXPECT_NEAR((vView - Eyes()).Length(), penView->m_fCameraDistance, 1e-3f);
    EXPECT_LT(vView(3), c.fWall);
    wo.Clear();
  }
}

TEST_F(PlayerViewTest, TheLookAtStaysValidWhenTheAimPointIsOnTheViewOrBelowIt) {
  Arena(FLOAT3D(0, 0, 0));
  pen->ChangePlayerView();
  Ticks(2);
  CPlayerView *penView = ThirdPerson();
  ASSERT_NE(penView, nullptr);
  const FLOAT3D vView = penView->GetPlacement().pl_PositionVector;

  pen->GetPlayerWeapons()->m_vRayHit = vView;
  penView->SetCameraPosition();
  EXPECT_EQ(penView->m_vBackAxis, FLOAT3D(0.0f, 1.0f, 0.0f));

  // Straight below: the back axis is nearly the view's up, so the orientation is built from its back.
  pen->GetPlayerWeapons()->m_vRayHit = vView - FLOAT3D(0.0f, 10.0f, 0.0f);
  penView->SetCameraPosition();
  EXPECT_NEAR(penView->m_vBackAxis(2), 1.0f, 1e-4f);
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, penView->GetPlacement().pl_OrientationAngle);
  const FLOAT3D vBack = m.GetColumn(3);
  for (INDEX i = 1; i <= 3; i++) {
    EXPECT_TRUE(std::isfinite(penView->GetPlacement().pl_OrientationAngle(i)));
    EXPECT_NEAR(vBack(i), penView->m_vBackAxis(i), 1e-3f);
  }
}

TEST_F(PlayerViewTest, AFrozenDeathViewStaysAndLooksDownWhileItsDistanceFollowsTheBody) {
  Arena(FLOAT3D(0, 0, 0));
  const FLOAT3D vAt(0.0f, 5.0f, 3.0f);
  CEntity *penView =
      wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(30.0f, 0.0f, 0.0f)), CTFileName("Classes\\PlayerView.ecl"));
  EViewInit eInit;
  eInit.penOwner = pen;
  eInit.vtViewType = VT_PLAYERDEATH;
  eInit.bFrozen = TRUE;
  penView->Initialize(eInit);
  pen->m_penViewEntity = penView;
  Ticks(2);
  Ticks(10, FLOAT3D(0.0f, 0.0f, -5.0f));
  CPlayerView *penDeathView = static_cast<CPlayerView *>(penView);
  EXPECT_EQ(penDeathView->GetPlacement().pl_PositionVector, vAt);
  EXPECT_EQ(penDeathView->GetPlacement().pl_OrientationAngle, ANGLE3D(0.0f, -90.0f, 0.0f));
  EXPECT_LT(Pos()(3), -1.0f);
  EXPECT_NEAR(penDeathView->m_fCameraDistance, (vAt - Pos()).Length(), 1e-3f);
  penView->SendEvent(EEnd());
  pen->m_penViewEntity = nullptr;
  Ticks(1);
  EXPECT_EQ(CountEntitiesOfClass(wo, "Player View"), 0);
}

} // namespace
