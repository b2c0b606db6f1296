// Targeting in a small arena: what the ray finds each tick, the crosshair's size and colour drawn into a
// recording port, the target's text, snooping on a player kept in the crosshair, prompts at switches and
// the prediction given to targets.
#include "Support/PlayerArena.h"
#include "Support/TestClassIds.h"
#include "Support/TestDoubles.h"
#include "common/EntityFrame.h"
#include "enemy_ai/EnemyBase.h"
#include "level/MovingBrush.h"
#include "level/Switch.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Projection.h>

namespace {

// A second player 8 m in front of the tester, at a start of its own: each takes the start farthest from the
// other.
constexpr const char *VictimText =
    "entity \"Player Marker\"\n  position 0 0 -8\n  start\nend\n"
    "player \"Victim\"\n  slot 1\n  position 0 0 -8\n  angles 0 0 0\n  model \"GravixTarro\"\n"
    "  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n";

class PlayerWeaponsTargetingTest : public PlayerArenaTest {
protected:
  CPlayerWeapons *plw = nullptr;
  CRaster ra{640, 480};
  CDrawPort dp{&ra};
  CPerspectiveProjection3D pr;

  void SetUp() override {
    PlayerArenaTest::SetUp();
    _pClassRegistry->RegisterClass("Classes\\TargetingTestEnemy.ecl", &CWaitingEnemy_DLLClass);
  }
  void TearDown() override {
    PlayerArenaTest::TearDown();
    _pClassRegistry->UnregisterClass("Classes\\TargetingTestEnemy.ecl");
    hud_bCrosshairColoring = 1;
    hud_fCrosshairScale = 1.0f;
    hud_fCrosshairRatio = 0.5f;
  }
  void Start(const std::string &strExtra = "") {
    Arena(FLOAT3D(0, 0, 0), strExtra);
    plw = pen->GetPlayerWeapons();
  }
  // A body on the aim line with a given share of its health.
  CWaitingEnemy *AddEnemy(const FLOAT3D &vAt) {
    auto *penEnemy = static_cast<CWaitingEnemy *>(
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), &CWaitingEnemy_DLLClass));
    penEnemy->SetBody(FLOATaabbox3D(FLOAT3D(-0.5f, -2.0f, -0.5f), FLOAT3D(0.5f, 2.0f, 0.5f)));
    penEnemy->m_fStartMaxHealth = 100.0f;
    penEnemy->m_fStartHealth = 100.0f;
    penEnemy->Initialize();
    return penEnemy;
  }
  template <class Entity> Entity *Add(CDLLEntityClass &dec, const FLOAT3D &vAt) {
    auto *penNew = static_cast<Entity *>(wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), &dec));
    penNew->Initialize();
    return penNew;
  }
  // Draws the crosshair from the eyes and gives the quad drawn, if any.
  const CDrawCall *Crosshair() {
    ra.ra_adcCalls.clear();
    CPlacement3D plView = pen->en_plViewpoint;
    plView.RelativeToAbsolute(pen->GetPlacement());
    pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(640, 480));
    plw->RenderCrosshair(pr, &dp, plView);
    for (const CDrawCall &dc : ra.ra_adcCalls)
      if (dc.dc_eKind == DCK_TEXTURE_QUAD) return &dc;
    return nullptr;
  }
  static FLOAT Size(const CDrawCall &dc) { return dc.dc_afI[2] - dc.dc_afI[0]; }
  INDEX Texts(const char *strText) const {
    INDEX ct = 0;
    for (const CDrawCall &dc : ra.ra_adcCalls)
      if (dc.dc_eKind == DCK_TEXT && dc.dc_strText == strText) ct++;
    return ct;
  }
};

TEST_F(PlayerWeaponsTargetingTest, CrosshairColourFollowsTheTargetsHealth) {
  Start();
  auto *penEnemy = AddEnemy(FLOAT3D(0, 1.7f, -10));
  struct Case {
    FLOAT fHealth;
    COLOR col;
  };
  for (const Case &c : {Case{70, 0x00FF00FF}, Case{30, 0xFFFF00FF}, Case{20, 0xFF0000FF}}) {
    SCOPED_TRACE(c.fHealth);
    penEnemy->SetHealth(c.fHealth);
    Tick();
    ASSERT_EQ(plw->m_penRayHit, penEnemy);
    EXPECT_FLOAT_EQ(plw->m_fTargetHealth, c.fHealth / 100.0f);
    const CDrawCall *pdc = Crosshair();
    ASSERT_NE(pdc, nullptr);
    EXPECT_EQ(pdc->dc_acol[0], c.col);
  }
  // Without colouring, and on a dead body, the crosshair stays white.
  hud_bCrosshairColoring = 0;
  EXPECT_EQ(Crosshair()->dc_acol[0], 0xFFFFFFFFU);
  hud_bCrosshairColoring = 1;
  penEnemy->SetFlags(penEnemy->GetFlags() & ~ENF_ALIVE);
  Tick();
  EXPECT_EQ(plw->m_fTargetHealth, 0.0f);
  EXPECT_EQ(Crosshair()->dc_acol[0], 0xFFFFFFFFU);
}

// Nearer than a metre the crosshair is full size; past 100 m, or aimed at nothing, it has the ratio's size
// and stands in the centre.
TEST_F(PlayerWeaponsTargetingTest, CrosshairSizeFollowsTheDistance) {
  Start();
  hud_fCrosshairScale = 1.5f;
  hud_fCrosshairRatio = 0.4f;
  Tick();
  ASSERT_EQ(plw->m_penRayHit, nullptr);
  const CDrawCall *pdc = Crosshair();
  ASSERT_NE(pdc, nullptr);
  EXPECT_NEAR(Size(*pdc), 2 * 0.4f * 16 * 1.5f, 1e-3f);
  EXPECT_NEAR((pdc->dc_afI[0] + pdc->dc_afI[2]) / 2, 320.0f, 1e-3f);
  EXPECT_NEAR((pdc->dc_afJ[0] + pdc->dc_afJ[2]) / 2, 240.0f, 1e-3f);
  AddEnemy(FLOAT3D(0, 1.7f, -1.0f));
  Tick();
  ASSERT_NE(plw->m_penRayHit, nullptr);
  ASSERT_LE(plw->m_fRayHitDistance, 1.0f);
  EXPECT_NEAR(Size(*Crosshair()), 2 * 16 * 1.5f, 1e-3f);
  // Values out of range are clamped and written back.
  hud_fCrosshairScale = 9.0f;
  Crosshair();
  EXPECT_EQ(hud_fCrosshairScale, 2.0f);
}

TEST_F(PlayerWeaponsTargetingTest, NoCrosshairPictureStillShowsTheTargetsName) {
  Start(VictimText);
  pen->en_pcCharacter.GetSettings().ps_iCrossHairType = -1;
  Tick();
  ASSERT_TRUE(CEntity::IsOfClass(plw->m_penRayHit, "Player"));
  EXPECT_EQ(plw->m_strTargetText, static_cast<CPlayer *>(plw->m_penRayHit.get())->GetPlayerName());
  EXPECT_EQ(Crosshair(), nullptr);
  EXPECT_EQ(Texts(plw->m_strTargetText.c_str()), 1);
}

// The wait for snooping starts only once the crosshair has rested on something else; keeping it on the
// player longer than the delay refreshes the snooping, and firing starts the wait again.
TEST_F(PlayerWeaponsTargetingTest, SnoopingNeedsTheCrosshairToRestOnAPlayer) {
  Start(VictimText);
  // Both players drop onto the floor from their starts, and the crosshair misses the victim for a tick: the
  // holder begins as fresh, its crosshair never yet on anything else.
  plw->m_tmAimStarted = -99.0f;
  Idle(1.5f);
  EXPECT_EQ(plw->m_tmAimStarted, -99.0f);
  EXPECT_LT(plw->m_tmSnoopingStarted, 0.0f);
  // Away and back.
  Tick(FLOAT3D(0, 0, 0), 0, ANGLE3D(1800, 0, 0));
  EXPECT_EQ(plw->m_tmAimStarted, 0.0f);
  Tick(FLOAT3D(0, 0, 0), 0, ANGLE3D(-1800, 0, 0));
  ASSERT_TRUE(CEntity::IsOfClass(plw->m_penRayHit, "Player"));
  const TIME tmAim = plw->m_tmAimStarted;
  EXPECT_GT(tmAim, 0.0f);
  EXPECT_EQ(plw->m_penSnooped, plw->m_penRayHit);
  Idle(0.9f);
  EXPECT_LT(plw->m_tmSnoopingStarted, 0.0f);
  Idle(0.2f);
  EXPECT_FLOAT_EQ(plw->m_tmSnoopingStarted, wo.CurrentTime());
  plw->m_bFireWeapon = TRUE;
  Tick();
  EXPECT_EQ(plw->m_tmAimStarted, 0.0f);
}

// The prompt names a usable switch by its message, within two metres, also through a moving brush (a door
// leaf, say) that names it; a switch in use prompts nothing.
TEST_F(PlayerWeaponsTargetingTest, SwitchPromptsOnlyWithinTwoMetres) {
  struct Case {
    FLOAT fAhead;
    const char *strMessage;
    BOOL bUseable;
    BOOL bThroughBrush;
    const char *strShown;
  };
  const Case acases[] = {
      {1.5f, "", TRUE, FALSE, "Use"},   {1.5f, "Open", TRUE, FALSE, "Open"}, {2.5f, "", TRUE, FALSE, ""},
      {1.5f, "Open", FALSE, FALSE, ""}, {1.5f, "Open", TRUE, TRUE, "Open"},  {2.5f, "Open", TRUE, TRUE, ""},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.fAhead << " " << c.strMessage << " usable " << c.bUseable
                                    << " brush " << c.bThroughBrush);
    wo.Clear();
    Start();
    plw->m_strTargetText = "";
    // Through a brush the switch stands aside, out of the ray.
    auto *penSwitch = Add<CSwitch>(CSwitch_DLLClass, c.bThroughBrush ? FLOAT3D(10, 1.7f, 0)
                                                                     : FLOAT3D(0, 1.7f, -c.fAhead - 0.2f));
    penSwitch->m_strMessage = c.strMessage;
    penSwitch->m_bUseable = c.bUseable;
    CEntity *penAimed = penSwitch;
    if (c.bThroughBrush) {
      auto *penBrush = static_cast<CMovingBrush *>(
          wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), &CMovingBrush_DLLClass));
      penBrush->m_penSwitch = penSwitch;
      wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-1, 0, -c.fAhead - 0.4f), FLOAT3D(1, 3, -c.fAhead))),
                  penBrush);
      penAimed = penBrush;
    }
    Tick();
    ASSERT_EQ(plw->m_penRayHit, penAimed);
    EXPECT_EQ(plw->m_strTargetText, c.strShown);
  }
}

// A predictable enemy in the crosshair of the local player gets the enemy prediction time.
TEST_F(PlayerWeaponsTargetingTest, TargetsArePredictedAhead) {
  Start();
  auto *penEnemy = AddEnemy(FLOAT3D(0, 1.7f, -10));
  Tick();
  EXPECT_EQ(penEnemy->GetPredictionTime(), 0.0f);
  penEnemy->SetPredictable(TRUE);
  Tick();
  // Enemies keep the time up to which they are predicted.
  EXPECT_FLOAT_EQ(penEnemy->GetPredictionTime(), wo.CurrentTime() + cli_tmPredictEnemy);
}

} // namespace
