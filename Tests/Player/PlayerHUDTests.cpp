// The heads-up display drawn into recording ports: the primitives' geometry on ports of several aspects, the
// colour transitions and the jitter, the panels' rules, the boss bar's guards, the weapon strip, the sorted
// player list and the match information, snooping and the sniper scope.
#include "Support/PlayerArena.h"
#include "bosses/Devil.h"
#include "common/EntityFrame.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/EnemyCounter.h"
#include "player/HudPlayerList.h"
#include "player/PlayerHUD.h"
#include "presentation/MusicHolder.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Font.h>
#include <Engine/Graphics/Projection.h>

#include <cmath>
#include <memory>

namespace {

constexpr SLONG SessionFragOffset = 20;
constexpr SLONG SessionFragGoalOffset = 44;
constexpr SLONG SessionUnlimitedAmmoOffset = 84;

// Sets the display's frame state over a port as the panels' drawing does.
void BeginFrame(CDrawPort &dp, FLOAT fScale = 1.0f) {
  _hfsHud.hfs_pdp = &dp;
  _hfsHud.hfs_fWidth = (FLOAT)dp.GetWidth();
  _hfsHud.hfs_fHeight = (FLOAT)dp.GetHeight();
  _hfsHud.hfs_fUnit = _hfsHud.hfs_fWidth / 640.0f;
  _hfsHud.hfs_fScale = fScale;
  _hfsHud.hfs_ulAlpha = 0xFF;
  _hfsHud.hfs_tmNow = _pTimer->CurrentTick();
}

std::vector<CDrawCall> CallsOf(const CRaster &ra, DrawCallKind dck) {
  std::vector<CDrawCall> adc;
  for (const CDrawCall &dc : ra.ra_adcCalls)
    if (dc.dc_eKind == dck) adc.push_back(dc);
  return adc;
}

// The quads drawn with a texture, in order.
std::vector<CDrawCall> QuadsOf(const CRaster &ra, const CTextureObject *pto) {
  std::vector<CDrawCall> adc;
  const CTextureObject *ptoCurrent = nullptr;
  for (const CDrawCall &dc : ra.ra_adcCalls) {
    if (dc.dc_eKind == DCK_INIT_TEXTURE) ptoCurrent = dc.dc_ptoTexture;
    if (dc.dc_eKind == DCK_TEXTURE_QUAD && ptoCurrent == pto) adc.push_back(dc);
  }
  return adc;
}

const CDrawCall *TextCall(const CRaster &ra, const char *strText) {
  for (const CDrawCall &dc : ra.ra_adcCalls)
    if (dc.dc_eKind == DCK_TEXT && dc.dc_strText == strText) return &dc;
  return nullptr;
}

// A text of the panels, drawn in the display's own font (the list uses the display font).
const CDrawCall *PanelText(const CRaster &ra, const char *strText) {
  for (const CDrawCall &dc : ra.ra_adcCalls)
    if (dc.dc_eKind == DCK_TEXT && dc.dc_strText == strText && dc.dc_fnmFont == GetHudFont().GetName())
      return &dc;
  return nullptr;
}

TEST(HudPrimitivesTest, BarsGrowFromTheirSideOnPortsOfSeveralAspects) {
  EnsureLibraryLoaded();
  const INDEX aiSizes[][2] = {{640, 480}, {1280, 720}, {800, 600}, {320, 480}};
  for (const auto &aiSize : aiSizes) {
    CRaster ra(aiSize[0], aiSize[1]);
    CDrawPort dp(&ra);
    BeginFrame(dp);
    const FLOAT fUnit = (FLOAT)aiSize[0] / 640.0f;
    // Vertical positions scale with the width too: the virtual screen is 480 times the aspect factor high.
    const PIX pixX = (PIX)(fUnit * 320.0f), pixY = (PIX)(fUnit * 200.0f);
    const PIX pixW = (PIX)(10.0f * fUnit), pixH = (PIX)(20.0f * fUnit);
    const PIX pixLeft = pixX - pixW / 2, pixTop = pixY - pixH / 2;
    struct Case {
      INDEX iDirection;
      FLOAT fValue;
      PIX pixL, pixT, pixW, pixH;
    };
    const Case acCases[] = {
        {1, 0.0f, pixLeft, pixTop, 0, pixH},
        {1, 0.5f, pixLeft, pixTop, (PIX)(pixW * 0.5f), pixH},
        {2, 0.0f, pixLeft + pixW, pixTop, 0, pixH},
        {2, 0.5f, pixLeft + (PIX)std::ceil(pixW * 0.5f), pixTop, (PIX)(pixW * 0.5f), pixH},
        {3, 0.0f, pixLeft, pixTop, pixW, 0},
        {4, 0.0f, pixLeft, pixTop + pixH, pixW, 0},
        {4, 0.5f, pixLeft, pixTop + (PIX)std::ceil(pixH * 0.5f), pixW, (PIX)(pixH * 0.5f)},
        {4, 1.0f, pixLeft, pixTop, pixW, pixH},
        {0, 0.3f, pixLeft, pixTop, pixW, pixH},
        // Values out of [0, 1] stay inside the bar's box.
        {1, 2.5f, pixLeft, pixTop, pixW, pixH},
        {4, -1.0f, pixLeft, pixTop + pixH, pixW, 0},
        {1, NAN, pixLeft, pixTop, 0, pixH},
    };
    for (const Case &c : acCases) {
      SCOPED_TRACE(testing::Message() << aiSize[0] << "x" << aiSize[1] << " direction " << c.iDirection
                                      << " value " << c.fValue);
      ra.ra_adcCalls.clear();
      PutHudBar(320.0f, 200.0f, 10, 20, c.iDirection, 0x11223300, c.fValue);
      const std::vector<CDrawCall> adc = CallsOf(ra, DCK_FILL);
      ASSERT_EQ(adc.size(), 1u);
      EXPECT_EQ(adc[0].dc_fI0, (FLOAT)c.pixL);
      EXPECT_EQ(adc[0].dc_fJ0, (FLOAT)c.pixT);
      EXPECT_EQ(adc[0].dc_fI1 - adc[0].dc_fI0, (FLOAT)c.pixW);
      EXPECT_EQ(adc[0].dc_fJ1 - adc[0].dc_fJ0, (FLOAT)c.pixH);
      EXPECT_EQ(adc[0].dc_col, 0x112233FFU);
    }
  }
}

TEST(HudPrimitivesTest, IconsAndFramesScaleByTheWidthAndKeepTheirShape) {
  EnsureLibraryLoaded();
  CRaster ra(1280, 720);
  CDrawPort dp(&ra);
  BeginFrame(dp, 0.5f);
  // A 32-texel icon at half scale on a port twice as wide as the virtual screen: 32 pixels square.
  CTextureObject &toHealth = GetHudTexture(HT_HEALTH);
  ASSERT_EQ(toHealth.GetWidth(), 32);
  PutHudIcon(320.0f, 240.0f, &toHealth, 0xFFFFFF00, 1.0f, FALSE);
  std::vector<CDrawCall> adc = QuadsOf(ra, &toHealth);
  ASSERT_EQ(adc.size(), 1u);
  EXPECT_FLOAT_EQ(adc[0].dc_afI[2] - adc[0].dc_afI[0], 32.0f);
  EXPECT_FLOAT_EQ(adc[0].dc_afJ[2] - adc[0].dc_afJ[0], 32.0f);
  EXPECT_FLOAT_EQ(adc[0].dc_afI[0], 624.0f);
  EXPECT_FLOAT_EQ(adc[0].dc_afJ[0], 464.0f);

  // A frame: four corners of 8 units (at the scale), four edges and the centre, a pixel outside the box.
  ra.ra_adcCalls.clear();
  PutHudFrame(320.0f, 240.0f, 32.0f, 16.0f, 0x4C80BB00);
  adc = QuadsOf(ra, &GetHudTexture(HT_TILE));
  ASSERT_EQ(adc.size(), 9u);
  // Top left corner: from (640 - 32 - 1, 480 - 16 - 1), 8 pixels each way.
  EXPECT_FLOAT_EQ(adc[0].dc_afI[0], 607.0f);
  EXPECT_FLOAT_EQ(adc[0].dc_afJ[0], 463.0f);
  EXPECT_FLOAT_EQ(adc[0].dc_afI[2], 615.0f);
  EXPECT_FLOAT_EQ(adc[0].dc_afJ[2], 471.0f);
  // The bottom right corner mirrors the tile: its texture corner (0, 0) is at the frame's outer corner.
  EXPECT_FLOAT_EQ(adc[2].dc_afI[0], 673.0f);
  EXPECT_FLOAT_EQ(adc[2].dc_afJ[0], 497.0f);
  EXPECT_EQ(adc[8].dc_acol[0], 0x4C80BBFFU);
}

TEST(HudPrimitivesTest, TransitionColoursPickByThresholds) {
  EnsureLibraryLoaded();
  SetTransitionColours(0x11111111, 0x22222222, 0x33333333, 0x44444444, 0.5f, 0.25f);
  const struct {
    FLOAT fValue;
    COLOR col;
  } acCases[] = {{-1.0f, 0x44444400}, {0.2f, 0x44444400}, {0.25f, 0x33333300}, {0.5f, 0x33333300},
                 {0.51f, 0x22222200}, {1.0f, 0x22222200}, {1.01f, 0x11111100}};
  for (const auto &c : acCases) {
    EXPECT_EQ(PickTransitionColour(c.fValue), c.col) << c.fValue;
  }
}

TEST(HudPrimitivesTest, LowIconsBlinkTwiceASecond) {
  EnsureLibraryLoaded();
  CRaster ra(640, 480);
  CDrawPort dp(&ra);
  BeginFrame(dp);
  // A threshold of 0 still blinks at value 0.
  SetTransitionColours(0x6CFF6C00, 0xFFD70000, 0xFF800000, 0xFF000000, 0.5f, 0.0f);
  CTextureObject *pto = &GetHudTexture(HT_HEALTH);
  const struct {
    TIME tmNow;
    FLOAT fValue;
    BOOL bBlink;
    COLOR col;
  } acCases[] = {{0.25f, 0.0f, TRUE, 0x1F1F1FFF},
                 {0.5f, 0.0f, TRUE, 0xFFFFFFFF},
                 {0.75f, 0.0f, TRUE, 0x1F1F1FFF},
                 {0.25f, 0.0f, FALSE, 0xFFFFFFFF},
                 {0.25f, 0.1f, TRUE, 0xFFFFFFFF}};
  for (const auto &c : acCases) {
    ra.ra_adcCalls.clear();
    _hfsHud.hfs_tmNow = c.tmNow;
    PutHudIcon(100, 100, pto, 0xFFFFFF00, c.fValue, c.bBlink);
    EXPECT_EQ(QuadsOf(ra, pto).at(0).dc_acol[0], c.col) << c.tmNow << " " << c.fValue;
  }
}

class HudJitterTest : public LibraryTest {
protected:
  CRaster ra{1280, 960};
  CDrawPort dp{&ra};
  TIME m_tmSaved = 0.0f;
  void SetUp() override {
    LibraryTest::SetUp();
    m_tmSaved = _pTimer->tm_CurrentTick;
    BeginFrame(dp);
  }
  void TearDown() override { _pTimer->tm_CurrentTick = m_tmSaved; }
};

TEST_F(HudJitterTest, APanelShakesForTwoSecondsAfterItsValueChanged) {
  _pTimer->tm_CurrentTick = 5.0f;
  INDEX iLast = 100;
  TIME tmChanged = -9.0f;
  FLOAT fDX = 1, fDY = 1;
  // Unchanged since the library loaded: still.
  EXPECT_EQ(JitterHudPanel(5.0f, 100, iLast, tmChanged, fDX, fDY), 0U);
  EXPECT_EQ(fDX, 0.0f);
  EXPECT_EQ(fDY, 0.0f);
  // A change turns the text white and shakes by at most the amount in pixels at this width.
  const FLOAT fMost = 2.0f * 5.0f;
  EXPECT_EQ(JitterHudPanel(5.0f, 75, iLast, tmChanged, fDX, fDY), 0xFFFFFF00U);
  EXPECT_EQ(iLast, 75);
  EXPECT_EQ(tmChanged, 5.0f);
  _pTimer->tm_CurrentTick = 5.05f;
  EXPECT_EQ(JitterHudPanel(5.0f, 75, iLast, tmChanged, fDX, fDY), 0xFFFFFF00U);
  EXPECT_LE(std::fabs(fDX), fMost);
  EXPECT_LE(std::fabs(fDY), fMost);
  EXPECT_TRUE(fDX != 0.0f || fDY != 0.0f);
  _pTimer->tm_CurrentTick = 6.0f;
  EXPECT_EQ(JitterHudPanel(5.0f, 75, iLast, tmChanged, fDX, fDY), 0U);
  _pTimer->tm_CurrentTick = 7.1f;
  JitterHudPanel(5.0f, 75, iLast, tmChanged, fDX, fDY);
  EXPECT_EQ(fDX, 0.0f);
  EXPECT_EQ(fDY, 0.0f);
  // A clock that went backwards restarts the shake from there.
  _pTimer->tm_CurrentTick = 1.0f;
  EXPECT_EQ(JitterHudPanel(5.0f, 75, iLast, tmChanged, fDX, fDY), 0xFFFFFF00U);
  EXPECT_EQ(tmChanged, 1.0f);
}

// After an hour the shake's seed passes 32 bits; it wraps to its low 32 bits instead of overflowing.
TEST_F(HudJitterTest, TheShakeSeedWrapsAfterAnHourOfPlay) {
  for (const TIME tmNow : {3600.0f, 4000.0f, 86400.0f}) {
    _pTimer->tm_CurrentTick = tmNow;
    INDEX iLast = 0;
    TIME tmChanged = -9.0f;
    FLOAT fDX, fDY;
    JitterHudPanel(5.0f, 999, iLast, tmChanged, fDX, fDY);
    const FLOAT fMost = 2.0f * 5.0f;
    const DOUBLE dSeed = std::trunc((DOUBLE)(tmNow * 511.0f)) * fMost * 999.0;
    ASSERT_GT(dSeed, 2147483647.0);
    const SLONG slSeed = (SLONG)(ULONG)(SQUAD)std::fmod(std::trunc(dSeed), 4294967296.0);
    const FLOAT fExpectedX = ((FLOAT)((slSeed ^ (slSeed >> 9)) & 0x3FF) * 0.0009775f - 0.5f) * fMost;
    EXPECT_FLOAT_EQ(fDX, fExpectedX) << tmNow;
    EXPECT_LE(std::fabs(fDY), fMost);
  }
}

class PlayerHudTest : public PlayerArenaTest {
protected:
  CRaster ra{640, 480};
  CDrawPort dp{&ra};
  CPlayerWeapons *plw = nullptr;

  void SetUp() override { PlayerArenaTest::SetUp(); }
  void TearDown() override {
    PlayerArenaTest::TearDown();
    hud_fScaling = 1.0f;
    hud_tmWeaponsOnScreen = 3.0f;
    hud_iSortPlayers = -1;
    hud_bShowInfo = 1;
    hud_bDumpStateStack = 0;
    SetStateStackEntity(nullptr);
  }
  void Start(const std::string &strExtra = "") {
    Arena(FLOAT3D(0, 0, 0), strExtra);
    plw = pen->GetPlayerWeapons();
    // Out of the weapon strip's time after the start.
    plw->m_tmWeaponSelect = -100.0f;
  }
  void Draw(CPlayer *penShown = nullptr, BOOL bSnooping = FALSE) {
    ra.ra_adcCalls.clear();
    RenderPlayerHud(penShown != nullptr ? penShown : pen, &dp, bSnooping, pen);
  }
  INDEX Quads(INDEX iTexture) const { return (INDEX)QuadsOf(ra, &GetHudTexture(iTexture)).size(); }
  CPlayer *Other(INDEX iSlot) const { return static_cast<CPlayer *>(wo.GetPlayerEntity(iSlot)); }
};

std::string PlayerText(const char *strName, INDEX iSlot, FLOAT fX) {
  return "player \"" + std::string(strName) + "\"\n  slot " + std::to_string(iSlot) + "\n  position " +
         std::to_string(fX) +
         " 0 -8\n  model \"GravixTarro\"\n"
         "  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n";
}

TEST_F(PlayerHudTest, HealthNeverShowsNegativeAndArmourPicksItsIcon) {
  Start();
  pen->SetHealth(-5.0f);
  pen->m_fArmor = 0.0f;
  Draw();
  EXPECT_NE(TextCall(ra, "0"), nullptr);
  EXPECT_EQ(Quads(HT_ARMOR_SMALL) + Quads(HT_ARMOR_MEDIUM) + Quads(HT_ARMOR_STRONG), 0);
  pen->SetHealth(42.2f);
  Draw();
  EXPECT_NE(TextCall(ra, "43"), nullptr);
  const struct {
    FLOAT fArmour;
    INDEX iIcon;
    const char *strText;
  } acCases[] = {
      {50.5f, HT_ARMOR_SMALL, "51"}, {50.6f, HT_ARMOR_MEDIUM, "51"}, {100.6f, HT_ARMOR_STRONG, "101"}};
  for (const auto &c : acCases) {
    pen->m_fArmor = c.fArmour;
    Draw();
    EXPECT_EQ(Quads(c.iIcon), 1) << c.fArmour;
    EXPECT_NE(TextCall(ra, c.strText), nullptr) << c.fArmour;
  }
}

TEST_F(PlayerHudTest, AmmunitionPanelsFollowScaleAndUnlimitedAmmunition) {
  Start();
  plw->m_iAvailableWeapons |= 1 << (WEAPON_TOMMYGUN - 1);
  plw->m_iCurrentWeapon = WEAPON_TOMMYGUN;
  plw->m_iBullets = 120;
  const INDEX iBulletsIcon = HT_AMMO_FIRST + 1;
  // The count's own icon and the list's entry.
  Draw();
  EXPECT_NE(TextCall(ra, "120"), nullptr);
  EXPECT_EQ(Quads(iBulletsIcon), 2);
  // Larger than full size the count has no ammunition icon.
  hud_fScaling = 1.2f;
  Draw();
  EXPECT_EQ(Quads(iBulletsIcon), 1);
  hud_fScaling = 1.0f;
  // Unlimited: only the weapon's icon, no count and no list.
  SetSession(SessionUnlimitedAmmoOffset, 1);
  Draw();
  EXPECT_EQ(TextCall(ra, "120"), nullptr);
  EXPECT_EQ(Quads(iBulletsIcon), 0);
  EXPECT_EQ(Quads(HT_WEAPON_TOMMYGUN), 1);
}

TEST_F(PlayerHudTest, WeaponStripHasNoDoubleColtSlotAndHidesWithItsTime) {
  Start();
  plw->m_iAvailableWeapons =
      (1 << (WEAPON_KNIFE - 1)) | (1 << (WEAPON_COLT - 1)) | (1 << (WEAPON_DOUBLECOLT - 1));
  plw->m_iCurrentWeapon = WEAPON_KNIFE;
  plw->m_iWantedWeapon = WEAPON_DOUBLECOLT;
  plw->m_tmWeaponSelect = _pTimer->CurrentTick();
  Draw();
  // Knife and colt slots; the colt's is lit for the double colt.
  EXPECT_EQ(Quads(HT_WEAPON_KNIFE), 2); // the strip's and the bottom panel's
  const std::vector<CDrawCall> adcColt = QuadsOf(ra, &GetHudTexture(HT_WEAPON_COLT));
  ASSERT_EQ(adcColt.size(), 1u);
  EXPECT_EQ(adcColt[0].dc_acol[0] & 0xFFFFFF00, 0xFFCC0000U);
  hud_tmWeaponsOnScreen = 0.0f;
  Draw();
  EXPECT_EQ(Quads(HT_WEAPON_COLT), 0);
  // Above ten seconds acts as ten.
  hud_tmWeaponsOnScreen = 60.0f;
  plw->m_tmWeaponSelect = _pTimer->CurrentTick() - 11.0f;
  Draw();
  EXPECT_EQ(hud_tmWeaponsOnScreen, 10.0f);
  EXPECT_EQ(Quads(HT_WEAPON_COLT), 0);
}

TEST_F(PlayerHudTest, OneBombShowsARedBarAndALastBombFadesOut) {
  Start();
  pen->m_iBombs = 1;
  Draw();
  ASSERT_EQ(Quads(HT_BOMB), 1);
  INDEX ctRed = 0;
  for (const CDrawCall &dc : CallsOf(ra, DCK_FILL))
    if ((dc.dc_col & 0xFFFFFF00) == 0xFF000000) ctRed++;
  EXPECT_EQ(ctRed, 1);
  // Just after the last one went off the panel still shows it.
  pen->m_iBombs = 0;
  pen->m_tmLastBomb = _pTimer->CurrentTick() - 0.5f;
  Draw();
  EXPECT_EQ(Quads(HT_BOMB), 1);
  pen->m_tmLastBomb = _pTimer->CurrentTick() - 2.0f;
  Draw();
  EXPECT_EQ(Quads(HT_BOMB), 0);
}

// The boss bar divides by the counter's start or the boss's maximum health: none for 0 or less, and never
// wider than its box.
TEST_F(PlayerHudTest, BossBarNeedsAPositiveDenominatorAndStaysInItsBox) {
  Start();
  auto *penMusic = static_cast<CMusicHolder *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CMusicHolder_DLLClass));
  auto *penCounter = static_cast<CEnemyCounter *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CEnemyCounter_DLLClass));
  penMusic->m_penCounter = penCounter;
  pen->m_penMusic = penMusic;
  // The bar's full width at the top's half scale.
  const PIX pixFull = (PIX)(16.0f * 16.0f * 0.995f);
  auto barWidth = [&]() -> PIX {
    for (const CDrawCall &dc : CallsOf(ra, DCK_FILL))
      if (dc.dc_fJ0 < 100.0f) return (PIX)(dc.dc_fI1 - dc.dc_fI0);
    return -1;
  };
  const struct {
    INDEX iFrom, iLeft;
    PIX pixWidth;
  } acCases[] = {{10, 5, (PIX)(pixFull * 0.5f)}, {0, 5, -1}, {-3, 5, -1}, {2, 5, pixFull}, {10, 0, -1}};
  for (const auto &c : acCases) {
    penCounter->m_iCountFrom = c.iFrom;
    penCounter->m_iCount = c.iLeft;
    Draw();
    EXPECT_EQ(barWidth(), c.pixWidth) << c.iFrom << " " << c.iLeft;
  }
  // The boss's health over its maximum, under the same guards.
  penMusic->m_penCounter = nullptr;
  // The final boss, alive, with the maximum health the test gives it.
  auto *penBoss = static_cast<CDevil *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -15), ANGLE3D(0, 0, 0)), &CDevil_DLLClass));
  penBoss->Initialize();
  penMusic->m_penBoss = penBoss;
  const struct {
    FLOAT fMax, fHealth;
    PIX pixWidth;
  } acBoss[] = {{100, 50, (PIX)(pixFull * 0.5f)}, {0, 50, -1}, {100, 150, pixFull}};
  for (const auto &c : acBoss) {
    penBoss->m_fMaxHealth = c.fMax;
    penBoss->SetHealth(c.fHealth);
    Draw();
    EXPECT_EQ(barWidth(), c.pixWidth) << c.fMax << " " << c.fHealth;
  }
}

TEST_F(PlayerHudTest, FragListSortsByFragsThenFewerDeathsAndGivesTheLeaderColours) {
  Start(PlayerText("Ann", 1, -2) + PlayerText("Bob", 2, 2));
  SetSession(SessionFragOffset, 1);
  SetSession(SessionFragGoalOffset, 10);
  CPlayer *penAnn = Other(1), *penBob = Other(2);
  ASSERT_NE(penAnn, nullptr);
  ASSERT_NE(penBob, nullptr);
  penAnn->m_statsGame.iKills = 5;
  penAnn->m_statsGame.iDeaths = 2;
  penBob->m_statsGame.iKills = 5;
  penBob->m_statsGame.iDeaths = 1;
  pen->m_statsGame.iKills = 3;
  pen->m_statsGame.iDeaths = 4;
  penAnn->m_statsLevel.iKills = 4;
  Draw();
  const CDrawCall *pdcAnn = TextCall(ra, "Ann^r:"), *pdcBob = TextCall(ra, "Bob^r:"),
                  *pdcMe = TextCall(ra, "Tester^r:");
  ASSERT_TRUE(pdcAnn != nullptr && pdcBob != nullptr && pdcMe != nullptr);
  EXPECT_LT(pdcBob->dc_fJ0, pdcAnn->dc_fJ0);
  EXPECT_LT(pdcAnn->dc_fJ0, pdcMe->dc_fJ0);
  // Others have more frags but fewer deaths: the frags panel is grey, the deaths panel white.
  const CDrawCall *pdcFrags = PanelText(ra, "3"), *pdcDeaths = PanelText(ra, "4");
  ASSERT_TRUE(pdcFrags != nullptr && pdcDeaths != nullptr);
  EXPECT_EQ(pdcFrags->dc_col & 0xFFFFFF00, 0xBFBFBF00U);
  EXPECT_EQ(pdcDeaths->dc_col & 0xFFFFFF00, 0xFFFFFF00U);
  // The best level frags are 4 of a goal of 10.
  EXPECT_NE(TextCall(ra, "^cFFFFFFFRAGS LEFT: 6\n"), nullptr);
}

TEST_F(PlayerHudTest, CooperativeListFallsBackToScoreAndSumsIt) {
  Start(PlayerText("Ann", 1, -2));
  SetSession(SessionCoopOffset, 1);
  CPlayer *penAnn = Other(1);
  penAnn->m_statsGame.iScore = 700;
  pen->m_statsGame.iScore = 50;
  penAnn->SetHealth(-20.0f);
  hud_iSortPlayers = 6;
  Draw();
  // Deaths make no sense among allies: the list sorts by score.
  const CDrawCall *pdcAnn = TextCall(ra, "Ann^r:"), *pdcMe = TextCall(ra, "Tester^r:");
  ASSERT_TRUE(pdcAnn != nullptr && pdcMe != nullptr);
  EXPECT_LT(pdcAnn->dc_fJ0, pdcMe->dc_fJ0);
  // A dead ally shows 0 health in red; the top-left panel shows the team's score.
  bool bRedZero = false;
  for (const CDrawCall &dc : CallsOf(ra, DCK_TEXT))
    bRedZero |= dc.dc_strText == "0" && (dc.dc_col & 0xFFFFFF00) == 0xFF3F3F00;
  EXPECT_TRUE(bRedZero);
  EXPECT_NE(PanelText(ra, "750"), nullptr);
  // Rows are still evaluated when not drawn.
  hud_iShowPlayers = 0;
  Draw();
  EXPECT_EQ(TextCall(ra, "Ann^r:"), nullptr);
  EXPECT_NE(PanelText(ra, "750"), nullptr);
  hud_iShowPlayers = -1;
}

TEST_F(PlayerHudTest, MatchInformationIsEmptyWithoutLimits) {
  Start(PlayerText("Ann", 1, -2));
  Draw();
  EXPECT_NE(TextCall(ra, ""), nullptr);
  EXPECT_EQ(TextCall(ra, "^cFFFFFFFRAGS LEFT: 10\n"), nullptr);
}

TEST_F(PlayerHudTest, SnoopedDisplayIsTheOtherPlayersAndBlinks) {
  Start(PlayerText("Ann", 1, 0));
  CPlayer *penAnn = Other(1);
  penAnn->m_fArmor = 77.0f;
  pen->m_fArmor = 0.0f;
  plw->m_penSnooped = penAnn;
  plw->m_tmSnoopingStarted = _pTimer->CurrentTick();
  CPerspectiveProjection3D pr;
  pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(640, 480));
  ra.ra_adcCalls.clear();
  pen->RenderHUD(pr, &dp, FLOAT3D(0, -1, 0), 0xFFFFFFFF, 0x333333FF, TRUE, 0);
  EXPECT_NE(TextCall(ra, "77"), nullptr);
  const std::vector<CDrawCall> adcFrames = QuadsOf(ra, &GetHudTexture(HT_TILE));
  ASSERT_FALSE(adcFrames.empty());
  const COLOR colFrame = adcFrames[0].dc_acol[0] & 0xFFFFFF00;
  EXPECT_TRUE(colFrame == 0xEE9C0000 || colFrame == 0x9B4B0000) << std::hex << colFrame;
  // Once the snooping is older than its time, the own display is back; without info only the crosshair.
  plw->m_tmSnoopingStarted = _pTimer->CurrentTick() - 2.0f;
  ra.ra_adcCalls.clear();
  pen->RenderHUD(pr, &dp, FLOAT3D(0, -1, 0), 0xFFFFFFFF, 0x333333FF, TRUE, 0);
  EXPECT_EQ(TextCall(ra, "77"), nullptr);
  EXPECT_EQ(QuadsOf(ra, &GetHudTexture(HT_TILE)).at(0).dc_acol[0] & 0xFFFFFF00, HudBorderColour);
  hud_bShowInfo = 0;
  ra.ra_adcCalls.clear();
  pen->RenderHUD(pr, &dp, FLOAT3D(0, -1, 0), 0xFFFFFFFF, 0x333333FF, TRUE, 0);
  EXPECT_TRUE(QuadsOf(ra, &GetHudTexture(HT_TILE)).empty());
  EXPECT_FALSE(QuadsOf(ra, &CrosshairTexture).empty());
}

TEST_F(PlayerHudTest, SniperScopeReadsDistanceAndZoomWhereThereIsRoom) {
  Start();
  plw->m_iCurrentWeapon = WEAPON_SNIPER;
  plw->m_bSniping = TRUE;
  plw->m_fSniperFOV = plw->m_fSniperLastFOV = 90.0f;
  plw->m_fRayHitDistance = 10000.0f;
  plw->m_tmLastSniperFire = _pTimer->CurrentTick() - 0.5f;
  const struct {
    INDEX iWidth;
    bool bReadouts;
    const CFontData *pfd;
  } acCases[] = {{600, false, nullptr}, {832, true, _pfdConsoleFont}, {833, true, _pfdDisplayFont}};
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.iWidth);
    CRaster raScope(c.iWidth, 600);
    CDrawPort dpScope(&raScope);
    RenderPlayerHud(pen, &dpScope, FALSE, pen);
    EXPECT_EQ(QuadsOf(raScope, &GetHudTexture(HT_SNIPER_MASK)).size(), 4u);
    const std::vector<CDrawCall> adcLed = QuadsOf(raScope, &GetHudTexture(HT_SNIPER_LED));
    ASSERT_EQ(adcLed.size(), 1u);
    EXPECT_EQ(adcLed[0].dc_acol[0], 0xFF4422DDU);
    const CDrawCall *pdcDistance = TextCall(raScope, "---.-");
    EXPECT_EQ(pdcDistance != nullptr, c.bReadouts);
    EXPECT_EQ(TextCall(raScope, "1.0x") != nullptr, c.bReadouts);
    if (pdcDistance != nullptr) {
      EXPECT_EQ(pdcDistance->dc_fnmFont, c.pfd->GetName());
    }
  }
  // A distance of exactly the largest shown is a number; the light is green after 1.25 s.
  plw->m_fRayHitDistance = 9999.9f;
  plw->m_tmLastSniperFire = _pTimer->CurrentTick() - 1.5f;
  Draw();
  EXPECT_NE(TextCall(ra, "9999.9"), nullptr);
  EXPECT_EQ(QuadsOf(ra, &GetHudTexture(HT_SNIPER_LED)).at(0).dc_acol[0], 0x44FF22BBU);
}

TEST_F(PlayerHudTest, StateStackStacksUpwardsOutermostLowest) {
  Start();
  // Switched on from the console.
  _pShell->Execute("hud_bDumpStateStack = 1;");
  SetStateStackEntity(pen);
  Draw();
  std::vector<CDrawCall> adcLines;
  for (const CDrawCall &dc : CallsOf(ra, DCK_TEXT))
    if (dc.dc_strText.str_String.rfind("0x", 0) == 0) adcLines.push_back(dc);
  ASSERT_EQ((INDEX)adcLines.size(), pen->GetStateCount());
  ASSERT_GE(adcLines.size(), 1u);
  // Drawn from the innermost down; the last line drawn (position 0) is the lowest, above 83 % of the height.
  EXPECT_LT(adcLines.back().dc_fJ0, 480.0f * 0.83f);
  for (size_t i = 1; i < adcLines.size(); i++)
    EXPECT_GT(adcLines[i].dc_fJ0, adcLines[i - 1].dc_fJ0);
  const CDrawCall *pdcHead = nullptr;
  for (const CDrawCall &dc : ra.ra_adcCalls)
    if (dc.dc_eKind == DCK_TEXT && dc.dc_strText.str_String.rfind("-- stack of", 0) == 0) pdcHead = &dc;
  ASSERT_NE(pdcHead, nullptr);
  EXPECT_LT(pdcHead->dc_fJ0, adcLines.front().dc_fJ0);
}

} // namespace
