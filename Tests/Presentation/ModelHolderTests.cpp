// The placed model: its set-up (textures a changed model brings, loads that fail), stretch, fade, shading,
// damage by type and over ticks, hit sprays, the chain saw, breaking and the quiet removal, animation
// changes, its statistics row, and a break saved and continued.
#include "ModelHolderFixture.h"
#include "Support/SaveContinue.h"
#include "common/ClassNames.h"
#include "common/EntityInfo.h"
#include "level/AnimationChanger.h"
#include "presentation/BackgroundViewer.h"
#include "projectiles/BloodSpray.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>
#include <Engine/World/WorldFile.h>

#include <cmath>
#include <set>

using namespace ModelHolderTestClasses;

namespace {

constexpr const char *BoxModel = "Models\\Tests\\HolderBox.mdl";
constexpr const char *BoxTexture = "Models\\Tests\\HolderBox.tex";
constexpr const char *BallModel = "Models\\Tests\\HolderBall.mdl";
constexpr const char *BallTexture = "Models\\Tests\\HolderBall.tex";
constexpr const char *OtherTexture = "Models\\Tests\\HolderOther.tex";

class ModelHolder2Test : public ModelHolderTest {
protected:
  void SetUp() override {
    ModelHolderTest::SetUp();
    Describe(BoxModel, {{"texture", BoxTexture}, {"anim", "2", "1", "10"}});
    Describe(BallModel, {{"texture", BallTexture}});
    for (const char *strTexture : {BoxTexture, BallTexture, OtherTexture})
      Describe(strTexture, {{"anim", "1", "1", "10"}});
  }
  CModelHolder2 *BoxHolder(CEntity *penDestruction = nullptr) {
    CModelHolder2 *pen = NewHolder(FLOAT3D(0, 0, 0), penDestruction);
    pen->m_fnModel = CTFileName(BoxModel);
    pen->m_fnTexture = CTFileName(OtherTexture);
    return pen;
  }
  // A started destruction of wooden things with the health given.
  CModelDestruction *Destruction(FLOAT fHealth, EntityInfoBodyType eibt = EIBT_WOOD) {
    CModelDestruction *pen = NewDestruction(FLOAT3D(0, 0, -50));
    pen->m_fHealth = fHealth;
    pen->m_eibtBodyType = eibt;
    pen->m_ctDustsOnBreak = 0;
    return Started(pen);
  }
  void Hit(CModelHolder2 *pen, DamageType dmt, FLOAT fAmount, const FLOAT3D &vDirection = FLOAT3D(1, 0, 0),
           const FLOAT3D &vHitPoint = FLOAT3D(0, 1, 0), CEntity *penInflictor = nullptr) {
    pen->ReceiveDamage(penInflictor, dmt, fAmount, vHitPoint, vDirection);
  }
};

// A loaded holder keeps the textures it has; a designer who changes the model gets the new model's own.
TEST_F(ModelHolder2Test, AChangedModelTakesItsOwnTextures) {
  CModelHolder2 *pen = Started(BoxHolder());
  EXPECT_EQ(pen->m_fnTexture, CTFileName(OtherTexture));
  EXPECT_EQ(pen->GetModelObject()->mo_toTexture.GetName(), CTFileName(OtherTexture));
  EXPECT_EQ(pen->m_strDescription, "HolderBox,HolderOther undestroyable");

  pen->m_fnModel = CTFileName(BallModel);
  pen->InitModelHolder();
  EXPECT_EQ(pen->m_fnTexture, CTFileName(BallTexture));
  EXPECT_EQ(pen->GetModelObject()->mo_toTexture.GetName(), CTFileName(BallTexture));
  EXPECT_EQ(pen->m_fnReflection, CTFileName());
  // The same model again changes nothing.
  pen->m_fnTexture = CTFileName(OtherTexture);
  pen->InitModelHolder();
  EXPECT_EQ(pen->m_fnTexture, CTFileName(OtherTexture));
}

// A file that is missing or outside the data folder warns; the holder goes on without it, and a texture that
// fails skips the textures after it.
TEST_F(ModelHolder2Test, FilesThatDoNotLoadWarnAndTheHolderGoesOn) {
  struct Case {
    const char *strWhat;
    void (*pSet)(CModelHolder2 &mh);
    const char *strWarning;
  };
  const Case acases[] = {
      {"texture outside", [](CModelHolder2 &mh) { mh.m_fnTexture = CTFileName("..\\Outside.tex"); },
       "Outside.tex"},
      {"missing texture", [](CModelHolder2 &mh) { mh.m_fnTexture = CTFileName("Models\\Tests\\Gone.tex"); },
       "Cannot open file 'Models\\Tests\\Gone.tex'"},
      {"missing light animation",
       [](CModelHolder2 &mh) { mh.m_fnmLightAnimation = CTFileName("Animations\\Tests\\Gone.ani"); },
       "Cannot load 'Animations\\Tests\\Gone.ani'"},
      {"light animation outside",
       [](CModelHolder2 &mh) { mh.m_fnmLightAnimation = CTFileName("..\\..\\Gone.ani"); }, "Gone.ani"},
      {"model outside", [](CModelHolder2 &mh) { mh.m_fnModel = CTFileName("..\\Outside.mdl"); },
       "Cannot load model '..\\Outside.mdl'"},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    _pConsole->Clear();
    CModelHolder2 *pen = BoxHolder();
    pen->m_fnBump = CTFileName(BoxTexture);
    c.pSet(*pen);
    Started(pen);
    EXPECT_TRUE(Printed(c.strWarning)) << _pConsole->con_strLog.str_String;
    ASSERT_NE(pen->GetModelObject(), nullptr);
    EXPECT_EQ(pen->GetStateAt(0), CModelHolder2::StateMain_01);
    const bool bTextureFailed = pen->m_fnTexture != CTFileName(OtherTexture);
    EXPECT_EQ(pen->GetModelObject()->mo_toBump.GetData() == nullptr, bTextureFailed);
    EXPECT_FALSE(pen->m_aoLightAnimation.HasData());
    EXPECT_TRUE(pen->m_fnmLightAnimation.IsEmpty());
  }
}

// Each axis keeps 0.01 to 1000 by its size and its sign (a negative x mirrors); "StretchAll" is kept
// positive.
TEST_F(ModelHolder2Test, StretchIsClamped) {
  struct Case {
    FLOAT fAll, fX;
    FLOAT fAllKept, fXKept;
  };
  const Case acases[] = {
      {1, -0.005f, 1, 0.01f}, {1, -2, 1, -2},    {1, 5000, 1, 1000},
      {1, -5000, 1, -1000},   {-3, 1, 0.01f, 1}, {2000, 0.5f, 1000, 0.5f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.fX);
    CModelHolder2 *pen = BoxHolder();
    pen->m_fStretchAll = c.fAll;
    pen->m_fStretchX = c.fX;
    pen->m_fStretchY = 3.0f;
    Started(pen);
    EXPECT_FLOAT_EQ(pen->m_fStretchAll, c.fAllKept);
    EXPECT_FLOAT_EQ(pen->m_fStretchX, c.fXKept);
    const FLOAT3D vStretch = pen->GetModelObject()->GetStretch();
    EXPECT_FLOAT_EQ(vStretch(1), c.fAllKept * c.fXKept);
    EXPECT_FLOAT_EQ(vStretch(2), c.fAllKept * 3.0f);
  }
}

// The order to stretch at random draws x, y, z and the factor of all, once; the factors stay for later
// set-ups.
TEST_F(ModelHolder2Test, RandomStretchIsDrawnOnceAndKept) {
  constexpr ULONG ulSeed = 0x51A7E;
  std::vector<FLOAT> afDraws;
  {
    CWorld woTwin;
    woTwin.SetSeed(ulSeed);
    CEntity *penTwin = woTwin.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass);
    for (INDEX i = 0; i < 4; i++)
      afDraws.push_back(penTwin->FRnd());
  }
  wo.SetSeed(ulSeed);
  CModelHolder2 *pen = BoxHolder();
  pen->m_bRandomStretch = TRUE;
  pen->m_fStretchRndX = 0.5f;
  pen->m_fStretchRndY = 2.0f; // clamped to 1
  pen->m_fStretchRndZ = 0.0f;
  pen->m_fStretchRndAll = 0.25f;
  Started(pen);
  EXPECT_FALSE(pen->m_bRandomStretch);
  EXPECT_FLOAT_EQ(pen->m_fStretchRndY, 1.0f);
  const FLOAT fAll = 1.0f + 0.25f * (2.0f * afDraws[3] - 1.0f);
  const FLOAT3D vExpected((1.0f + 0.5f * (2.0f * afDraws[0] - 1.0f)) * fAll,
                          (1.0f + 1.0f * (2.0f * afDraws[1] - 1.0f)) * fAll, fAll);
  EXPECT_FLOAT_EQ(pen->m_vRandomStretch(1), vExpected(1));
  EXPECT_FLOAT_EQ(pen->m_vRandomStretch(2), vExpected(2));
  EXPECT_FLOAT_EQ(pen->m_vRandomStretch(3), vExpected(3));
  pen->InitModelHolder();
  EXPECT_FLOAT_EQ(pen->m_vRandomStretch(1), vExpected(1));
  EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(2), vExpected(2));
}

// The fade's distances as mip factors: a length past the distance is the distance; past the fade's end the
// model is not drawn, within it its alpha falls; every factor then takes "Mip Mul" and "Mip Add".
TEST_F(ModelHolder2Test, TheFadeAndTheMipFactor) {
  CModelHolder2 *pen = BoxHolder();
  pen->m_fMipFadeDist = 20.0f;
  pen->m_fMipFadeLen = 50.0f;
  pen->m_fMipMul = 2.0f;
  pen->m_fMipAdd = 0.5f;
  Started(pen);
  EXPECT_FLOAT_EQ(pen->m_fMipFadeLen, 20.0f);
  // 20 m is 64 units of the standard view, 40 m 128.
  EXPECT_FLOAT_EQ(pen->m_fMipFadeDistLog, 6.0f);
  EXPECT_FLOAT_EQ(pen->m_fMipFadeLenLog, 1.0f);
  FLOAT fMip = 6.5f;
  pen->AdjustMipFactor(fMip);
  EXPECT_GE(fMip, 1e30f);
  fMip = 5.5f;
  pen->AdjustMipFactor(fMip);
  EXPECT_EQ(AlphaOf(pen->GetModelObject()->GetModelColor()), 127);
  EXPECT_FLOAT_EQ(fMip, 11.5f);
  for (FLOAT fDistance : {-1.0f, 0.0f}) {
    CModelHolder2 *penNoFade = BoxHolder();
    penNoFade->m_fMipFadeDist = fDistance;
    Started(penNoFade);
    EXPECT_EQ(penNoFade->m_fMipFadeDistLog, 0.0f);
    fMip = 9.0f;
    penNoFade->AdjustMipFactor(fMip);
    EXPECT_FLOAT_EQ(fMip, 9.0f);
    EXPECT_EQ(AlphaOf(penNoFade->GetModelObject()->GetModelColor()), 255);
  }
}

// The three shadings and the burn: the holder's own colours (scaled by its light animation, shaded by the
// controller when it asks), all light made ambient, or the engine's as they are; a burnt holder darkens them.
TEST_F(ModelHolder2Test, ShadingModesAndTheBurnTint) {
  Describe("Animations\\Tests\\Half.ani", {{"colors", "0", "1", "0x808080FF"}});
  struct Case {
    const char *strWhat;
    CustomShadingType cst;
    const char *strLightAnimation;
    BOOL bControllerShades;
    COLOR colBurn;
    ShadowType st;
    COLOR colLight, colAmbient;
    BOOL bAnswer;
  };
  constexpr COLOR colInLight = 0x20406000UL, colInAmbient = 0x10203000UL;
  const Case acases[] = {
      {"none", CST_NONE, "", FALSE, 0xFFFFFFFFUL, ST_CLUSTER, colInLight, colInAmbient, TRUE},
      {"none without shadows", CST_NONE, "", FALSE, 0xFFFFFFFFUL, ST_NONE, colInLight, colInAmbient, FALSE},
      {"constant", CST_CONSTANT_SHADING, "", FALSE, 0xFFFFFFFFUL, ST_CLUSTER, 0, 0x30609000UL, TRUE},
      {"own colours", CST_FULL_CUSTOMIZED, "", FALSE, 0xFFFFFFFFUL, ST_CLUSTER, 0xFF804000UL, 0x40404000UL,
       TRUE},
      {"own colours at half", CST_FULL_CUSTOMIZED, "Animations\\Tests\\Half.ani", FALSE, 0xFFFFFFFFUL,
       ST_CLUSTER, 0x80402000UL, 0x20202000UL, TRUE},
      {"shaded by the controller", CST_FULL_CUSTOMIZED, "", TRUE, 0xFFFFFFFFUL, ST_CLUSTER,
       MulColors(0xFF804000UL, 0x808080FFUL), MulColors(0x40404000UL, 0x808080FFUL), TRUE},
      {"burnt without shadows", CST_NONE, "", FALSE, 0xFBFBFBFFUL, ST_NONE,
       MulColors(colInLight, 0xFBFBFBFFUL), MulColors(colInAmbient, 0xFBFBFBFFUL), TRUE},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    if (c.bControllerShades) {
      CBackgroundViewer *penViewer = static_cast<CBackgroundViewer *>(
          wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
      CWorldSettingsController *penWsc = static_cast<CWorldSettingsController *>(
          wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
      penWsc->Initialize();
      penWsc->m_bApplyShadingToModels = TRUE;
      penViewer->m_penWorldSettingsController = penWsc;
      penViewer->Initialize();
      wo.SetBackgroundViewer(penViewer);
      wo.wo_atbTextureBlendings.resize(10);
      wo.wo_atbTextureBlendings[9].tb_colMultiply = 0x808080FFUL;
    }
    CModelHolder2 *pen = BoxHolder();
    pen->m_cstCustomShading = c.cst;
    pen->m_colLight = 0xFF804000UL;
    pen->m_colAmbient = 0x40404000UL;
    pen->m_aShadingDirection = ANGLE3D(90, 0, 0);
    pen->m_fnmLightAnimation = CTFileName(c.strLightAnimation);
    pen->m_stClusterShadows = c.st;
    Started(pen);
    pen->m_colBurning = c.colBurn;
    FLOAT3D vDirection(0, -1, 0);
    COLOR colLight = colInLight, colAmbient = colInAmbient;
    EXPECT_EQ(pen->AdjustShadingParameters(vDirection, colLight, colAmbient), c.bAnswer);
    EXPECT_EQ(colLight, c.colLight);
    EXPECT_EQ(colAmbient, c.colAmbient);
    if (c.cst == CST_FULL_CUSTOMIZED) {
      FLOAT3D vToward;
      AnglesToDirectionVector(ANGLE3D(90, 0, 0), vToward);
      EXPECT_LT((vDirection + vToward).Length(), 1e-5f);
    } else {
      EXPECT_EQ(vDirection, FLOAT3D(0, -1, 0));
    }
  }
}

// The push each kind of damage gives, and that fire greys a breakable holder.
TEST_F(ModelHolder2Test, DamageByType) {
  struct Case {
    DamageType dmt;
    EntityInfoBodyType eibt;
    FLOAT fPush;
  };
  const Case acases[] = {
      {DMT_BULLET, EIBT_WOOD, 30.0f},    {DMT_BULLET, EIBT_ROCK, 0.0f},
      {DMT_EXPLOSION, EIBT_WOOD, 45.0f}, {DMT_IMPACT, EIBT_WOOD, 45.0f},
      {DMT_NUKE, EIBT_ROCK, 45.0f},      {DMT_CANNONBALL, EIBT_ROCK, 30.0f},
      {DMT_CLOSERANGE, EIBT_WOOD, 0.0f}, {DMT_CHAINSAW, EIBT_WOOD, 0.0f},
      {DMT_BURNING, EIBT_WOOD, 0.0f},    {DMT_PROJECTILE, EIBT_METAL, 30.0f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(std::to_string(c.dmt) + " on " + std::to_string(c.eibt));
    CModelHolder2 *pen = Started(BoxHolder(Destruction(1000.0f, c.eibt)));
    Hit(pen, c.dmt, 30.0f);
    EXPECT_FLOAT_EQ(pen->m_vDamage.Length(), c.fPush * DamageStrength(c.eibt, c.dmt));
    EXPECT_EQ(pen->m_colBurning, c.dmt == DMT_BURNING ? 0xFBFBFBFFUL : 0xFFFFFFFFUL);
    EXPECT_EQ(pen->GetHealth(), 1000.0f);
  }
  // Burning greys it to 32 at the darkest, its alpha kept.
  CModelHolder2 *pen = Started(BoxHolder(Destruction(1000.0f)));
  pen->m_colBurning = 0x24242480UL;
  Hit(pen, DMT_BURNING, 1.0f);
  Hit(pen, DMT_BURNING, 1.0f);
  EXPECT_EQ(pen->m_colBurning, 0x20202080UL);
}

// Hits less than three ticks apart add up to one push, a weak direction pushing up; when the push passes the
// destruction's health the holder breaks, by explosions alone when the destruction requires them.
TEST_F(ModelHolder2Test, DamageAddsUpOverTicks) {
  CModelHolder2 *pen = Started(BoxHolder(Destruction(100.0f)));
  Hit(pen, DMT_BULLET, 30.0f, FLOAT3D(1, 0, 0));
  wo.RunTicks(2);
  Hit(pen, DMT_BULLET, 30.0f, FLOAT3D(0.1f, 0, 0));
  EXPECT_LT((pen->m_vDamage - FLOAT3D(30, 30, 0)).Length(), 1e-4f);
  wo.RunTicks(3);
  Hit(pen, DMT_BULLET, 30.0f, FLOAT3D(0, 0, 1));
  EXPECT_LT((pen->m_vDamage - FLOAT3D(0, 0, 30)).Length(), 1e-4f);
  Hit(pen, DMT_BULLET, 80.0f, FLOAT3D(0, 0, 1));
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->IsDestroyed());

  struct Case {
    DamageType dmt;
    BOOL bBreaks;
  };
  for (const Case &c : {Case{DMT_BULLET, FALSE}, Case{DMT_PROJECTILE, FALSE}, Case{DMT_EXPLOSION, TRUE},
                        Case{DMT_CANNONBALL, TRUE}, Case{DMT_NUKE, TRUE}}) {
    SCOPED_TRACE(c.dmt);
    CModelDestruction *penNeeds = Destruction(10.0f);
    penNeeds->m_bRequireExplosion = TRUE;
    CModelHolder2 *penTough = Started(BoxHolder(penNeeds));
    Hit(penTough, c.dmt, 100.0f);
    wo.HandleSentEvents();
    EXPECT_EQ(penTough->IsDestroyed(), c.bBreaks);
    if (c.bBreaks) {
      EXPECT_EQ(penTough->m_dmtLastDamageType, c.dmt);
    }
  }
}

// A spray comes at a hit after eight ticks or when the damage since the last passes 50, as strong as the
// largest hit since; it flies the hit mirrored off an upright cylinder through the hit point, lifted. A hit
// on the holder's own up axis (to within rounding) has no such mirror: it sprays along the hit.
TEST_F(ModelHolder2Test, HitSprays) {
  CModelDestruction *penDestruction = Destruction(1000.0f);
  penDestruction->m_sptType = SPT_WOOD;
  penDestruction->m_fParticleSize = 2.0f;
  CModelHolder2 *pen = Started(BoxHolder(penDestruction));
  wo.RunTicks(10);
  const FLOAT3D vRight(-1, 0, 0);
  Hit(pen, DMT_BULLET, 8.0f, vRight, FLOAT3D(1, 1, 0));
  CBloodSpray *penSpray = VX_AS(CBloodSpray, pen->m_penSpray);
  ASSERT_NE(penSpray, nullptr);
  EXPECT_EQ(penSpray->GetParent(), pen);
  EXPECT_EQ(penSpray->GetPlacement().pl_PositionVector, FLOAT3D(1, 1, 0));
  EXPECT_EQ(penSpray->m_sptType, SPT_WOOD);
  EXPECT_EQ(penSpray->m_fDamagePower, 1.0f);
  EXPECT_LT((penSpray->m_vDirection - FLOAT3D(1, 0.5f, 0)).Length(), 1e-5f);

  // Within the eight ticks only the sum of 50 brings the next, stronger for the larger hit.
  for (INDEX i = 0; i < 5; i++)
    Hit(pen, DMT_BULLET, 8.0f, vRight, FLOAT3D(1, 1, 0));
  EXPECT_EQ(pen->m_penSpray.get(), penSpray);
  Hit(pen, DMT_BULLET, 12.0f, vRight, FLOAT3D(0, 1, 1));
  CBloodSpray *penSecond = VX_AS(CBloodSpray, pen->m_penSpray);
  ASSERT_NE(penSecond, penSpray);
  EXPECT_EQ(penSecond->m_fDamagePower, 3.0f);

  wo.RunTicks(8);
  // A hair off the axis, as a hit's rounding leaves it.
  Hit(pen, DMT_BULLET, 8.0f, vRight, FLOAT3D(1e-6f, 1.5f, 0));
  CBloodSpray *penOnAxis = VX_AS(CBloodSpray, pen->m_penSpray);
  ASSERT_NE(penOnAxis, penSecond);
  EXPECT_LT((penOnAxis->m_vDirection - FLOAT3D(-1, 0.5f, 0)).Length(), 1e-5f);
  EXPECT_TRUE(std::isfinite(penOnAxis->m_vDirection.Length()));

  // Neither fire nor the chain saw sprays.
  wo.RunTicks(8);
  Hit(pen, DMT_BURNING, 60.0f);
  Hit(pen, DMT_CHAINSAW, 60.0f);
  EXPECT_EQ(pen->m_penSpray.get(), penOnAxis);
}

// A holder without a destruction takes nothing: no tint, no spray, no break; it counts with no health.
TEST_F(ModelHolder2Test, WithoutADestructionDamageDoesNothing) {
  CModelHolder2 *pen = Started(BoxHolder());
  wo.RunTicks(10);
  for (DamageType dmt : {DMT_BURNING, DMT_EXPLOSION, DMT_CHAINSAW})
    Hit(pen, dmt, 1000.0f);
  wo.HandleSentEvents();
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_EQ(pen->m_colBurning, 0xFFFFFFFFUL);
  EXPECT_EQ(pen->m_penSpray.get(), nullptr);
  CEntityStat es;
  EXPECT_TRUE(pen->FillEntityStatistics(&es));
  EXPECT_EQ(es.es_strName, "HolderBox, HolderOther");
  EXPECT_EQ(es.es_fValue, 0.0f);

  CModelDestruction *penDestruction = Destruction(70.0f);
  penDestruction->m_strName = "Splinters";
  CModelHolder2 *penBreakable = Started(BoxHolder(penDestruction));
  EXPECT_EQ(penBreakable->m_strDescription, "HolderBox,HolderOther -> Splinters");
  EXPECT_TRUE(penBreakable->FillEntityStatistics(&es));
  EXPECT_EQ(es.es_strName, "HolderBox, HolderOther (destroyable)");
  EXPECT_EQ(es.es_ctCount, 1);
  EXPECT_EQ(es.es_fValue, 70.0f);
}

// A destruction of the wrong class is reported and cleared: the holder is unbreakable.
TEST_F(ModelHolder2Test, ADestructionOfTheWrongClassIsCleared) {
  CChildRecorder *penWrong = NewRecorder();
  CModelHolder2 *pen = Started(BoxHolder(penWrong));
  EXPECT_TRUE(Printed("is wrong class!")) << _pConsole->con_strLog.str_String;
  EXPECT_EQ(pen->m_penDestruction.get(), nullptr);
}

// Breaking: the children are told, debris and dust fly, the replacement stands stretched and burnt like the
// holder, and the target is triggered in the name of the last attacker.
TEST_F(ModelHolder2Test, BreakingLeavesDebrisAReplacementAndTriggersTheTarget) {
  CModelHolder2 *penTemplate = Started(NewHolder(FLOAT3D(0, 0, 40)));
  penTemplate->m_fnModel = CTFileName(BallModel);
  CModelDestruction *penDestruction = NewDestruction(FLOAT3D(0, 0, -50));
  penDestruction->m_penModel0 = penTemplate;
  penDestruction->m_fHealth = 10.0f;
  penDestruction->m_ctDebris = 3;
  Started(penDestruction);
  CModelHolder2 *pen = BoxHolder(penDestruction);
  pen->SetPlacement(CPlacement3D(FLOAT3D(5, 0, 0), ANGLE3D(0, 0, 0)));
  pen->m_fStretchAll = 2.0f;
  CChildRecorder *penTarget = NewRecorder();
  pen->m_penDestroyTarget = penTarget;
  Started(pen);
  CChildRecorder *penChild = NewRecorder(pen);
  CChildRecorder *penAttacker = NewRecorder();
  pen->m_colBurning = 0x808080FFUL;
  Hit(pen, DMT_EXPLOSION, 100.0f, FLOAT3D(1, 0, 0), FLOAT3D(5, 1, 0), penAttacker);
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(penChild->Count(EVENTCODE_ERangeModelDestruction), 1);
  EXPECT_EQ(CountOfClass("Debris"), 3);
  EXPECT_EQ(CountOfClass("BasicEffect"), 1);
  EXPECT_EQ(penTarget->Count(EVENTCODE_ETrigger), 1);
  EXPECT_EQ(penTarget->m_penTriggeredBy, penAttacker);
  const std::vector<CEntity *> apenHolders = EntitiesOfClass(CLASSNAME_MODEL_HOLDER2);
  ASSERT_EQ(apenHolders.size(), 2U);
  const CModelHolder2 *penNew = static_cast<const CModelHolder2 *>(apenHolders[1]);
  EXPECT_EQ(penNew->GetPlacement().pl_PositionVector, FLOAT3D(5, 0, 0));
  EXPECT_EQ(penNew->GetModelObject()->GetStretch(), FLOAT3D(2, 2, 2));
  EXPECT_EQ(penNew->m_colBurning, 0x808080FFUL);
}

// A parent's destruction removes the holder quietly after passing it on: no debris, replacement or target.
TEST_F(ModelHolder2Test, ARangeDestructionRemovesTheHolderQuietly) {
  CModelHolder2 *penTemplate = Started(NewHolder(FLOAT3D(0, 0, 40)));
  CModelDestruction *penDestruction = NewDestruction(FLOAT3D(0, 0, -50));
  penDestruction->m_penModel0 = penTemplate;
  Started(penDestruction);
  CModelHolder2 *pen = BoxHolder(penDestruction);
  CChildRecorder *penTarget = NewRecorder();
  pen->m_penDestroyTarget = penTarget;
  Started(pen);
  CChildRecorder *penChild = NewRecorder(pen);
  pen->SendEvent(ERangeModelDestruction());
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(penChild->Count(EVENTCODE_ERangeModelDestruction), 1);
  EXPECT_EQ(CountOfClass("Debris"), 0);
  EXPECT_EQ(CountOfClass("BasicEffect"), 0);
  EXPECT_EQ(CountOfClass(CLASSNAME_MODEL_HOLDER2), 1);
  EXPECT_EQ(penTarget->Count(EVENTCODE_ETrigger), 0);
}

// The chain saw cuts through every stage at once when the replacements break too; any other break leaves the
// first replacement standing.
TEST_F(ModelHolder2Test, TheChainSawCutsThroughEveryStage) {
  struct Case {
    DamageType dmt;
    FLOAT fAmount;
    const char *strLeft;
  };
  for (const Case &c : {Case{DMT_CHAINSAW, 300.0f, "Models\\Tests\\StageLast.mdl"},
                        Case{DMT_EXPLOSION, 100.0f, "Models\\Tests\\StageMiddle.mdl"}}) {
    SCOPED_TRACE(c.dmt);
    wo.Clear();
    CModelHolder2 *penLast = NewHolder(FLOAT3D(0, 0, 40));
    penLast->m_fnModel = CTFileName("Models\\Tests\\StageLast.mdl");
    Started(penLast);
    CModelDestruction *penSecond = NewDestruction(FLOAT3D(0, 0, 50));
    penSecond->m_penModel0 = penLast;
    Started(penSecond);
    CModelHolder2 *penMiddle = NewHolder(FLOAT3D(0, 0, 60), penSecond);
    penMiddle->m_fnModel = CTFileName("Models\\Tests\\StageMiddle.mdl");
    Started(penMiddle);
    CModelDestruction *penFirst = NewDestruction(FLOAT3D(0, 0, 70));
    penFirst->m_penModel0 = penMiddle;
    penFirst->m_fHealth = 10.0f;
    Started(penFirst);
    CModelHolder2 *pen = Started(BoxHolder(penFirst));
    // The counter stops at 0: the cut that reaches it breaks the holder.
    Hit(pen, c.dmt, c.fAmount - 1.0f);
    wo.HandleSentEvents();
    EXPECT_EQ(pen->IsDestroyed(), c.dmt != DMT_CHAINSAW);
    if (!pen->IsDestroyed()) Hit(pen, c.dmt, 1.0f);
    wo.HandleSentEvents();
    EXPECT_TRUE(pen->IsDestroyed());
    const std::vector<CEntity *> apenHolders = EntitiesOfClass(CLASSNAME_MODEL_HOLDER2);
    ASSERT_EQ(apenHolders.size(), 3U);
    EXPECT_EQ(apenHolders[2]->GetModelObject()->GetName(), CTFileName(c.strLeft));
    EXPECT_EQ(apenHolders[2]->GetPlacement().pl_PositionVector, FLOAT3D(0, 0, 0));
  }
}

// An animation change stores the three numbers and plays each on what has data, looping by its flag.
TEST_F(ModelHolder2Test, AnAnimationChangePlaysWhatItOrders) {
  Describe("Animations\\Tests\\Flicker.ani", {{"anim", "1", "1", "4"}});
  CModelHolder2 *pen = BoxHolder();
  pen->m_fnmLightAnimation = CTFileName("Animations\\Tests\\Flicker.ani");
  Started(pen);
  EChangeAnim eChange;
  eChange.iModelAnim = 2;
  eChange.bModelLoop = TRUE;
  eChange.iTextureAnim = 1;
  eChange.iLightAnim = 1;
  eChange.bLightLoop = TRUE;
  pen->SendEvent(eChange);
  wo.HandleSentEvents();
  EXPECT_EQ(pen->m_iModelAnimation, 2);
  EXPECT_EQ(pen->m_iTextureAnimation, 1);
  EXPECT_EQ(pen->m_iLightAnimation, 1);
  const CModelObject &mo = *pen->GetModelObject();
  EXPECT_EQ(mo.GetAnim(), 2);
  EXPECT_EQ(mo.ao_ulFlags & AOF_LOOPING, AOF_LOOPING);
  EXPECT_EQ(mo.mo_toTexture.GetAnim(), 1);
  EXPECT_EQ(mo.mo_toTexture.ao_ulFlags & AOF_LOOPING, 0U);
  EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), 1);
  EXPECT_EQ(pen->m_aoLightAnimation.ao_ulFlags & AOF_LOOPING, AOF_LOOPING);
}

// The editor's questions: the animations of the model, its texture and its light animation for the three
// animation properties, of "Model 0"'s model for the destruction's start animation; the classification
// stretch, the tessellation; a mirror and stretch by the editor.
TEST_F(ModelHolder2Test, WhatTheEditorAsks) {
  Describe("Animations\\Tests\\Glow.ani", {{"anim", "3", "1", "4"}});
  CModelHolder2 *pen = BoxHolder();
  pen->m_fnmLightAnimation = CTFileName("Animations\\Tests\\Glow.ani");
  pen->m_fClassificationStretch = 2.5f;
  pen->m_fMaxTessellationLevel = 3.0f;
  Started(pen);
  const CModelObject &mo = *pen->GetModelObject();
  EXPECT_EQ(pen->GetAnimData(offsetof(CModelHolder2, m_iModelAnimation)), mo.GetData());
  EXPECT_EQ(pen->GetAnimData(offsetof(CModelHolder2, m_iTextureAnimation)), mo.mo_toTexture.GetData());
  EXPECT_EQ(pen->GetAnimData(offsetof(CModelHolder2, m_iLightAnimation)), pen->m_aoLightAnimation.GetData());
  EXPECT_NE(pen->m_aoLightAnimation.GetData(), nullptr);
  EXPECT_EQ(pen->GetAnimData(offsetof(CModelHolder2, m_fStretchAll)), nullptr);
  EXPECT_EQ(pen->GetClassificationBoxStretch(), FLOAT3D(2.5f, 2.5f, 2.5f));
  EXPECT_EQ(pen->GetMaxTessellationLevel(), 3.0f);
  pen->m_fStretchX = 2.0f;
  pen->MirrorAndStretch(1.5f, TRUE);
  EXPECT_EQ(pen->m_fStretchAll, 1.5f);
  EXPECT_EQ(pen->m_fStretchX, -2.0f);
  CModelDestruction *penDestruction = NewDestruction();
  EXPECT_EQ(penDestruction->GetAnimData(offsetof(CModelDestruction, m_iStartAnim)), nullptr);
  penDestruction->m_penModel0 = pen;
  EXPECT_EQ(penDestruction->GetAnimData(offsetof(CModelDestruction, m_iStartAnim)), mo.GetData());
}

// With a first random animation it starts one of the animations from there on, drawn, its phase drawn too.
TEST_F(ModelHolder2Test, ARandomFirstAnimation) {
  std::set<INDEX> setAnims;
  for (INDEX i = 0; i < 30; i++) {
    CModelHolder2 *pen = BoxHolder();
    pen->m_iFirstRandomAnimation = 1;
    Started(pen);
    setAnims.insert(pen->GetModelObject()->GetAnim());
  }
  EXPECT_EQ(setAnims, (std::set<INDEX>{1, 2}));
  CModelHolder2 *pen = Started(BoxHolder());
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 0);
  EXPECT_EQ(pen->GetModelObject()->ao_tmAnimStart, 0.0f);
}

// Deactivated it is an editor model without collision; activated again it is solid when it collides.
TEST_F(ModelHolder2Test, ActivityShowsAndHidesTheModel) {
  CModelHolder2 *pen = BoxHolder();
  pen->m_bColliding = TRUE;
  Started(pen);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_NE(pen->GetCollisionFlags(), 0U);
  pen->SendEvent(EDeactivate());
  wo.HandleSentEvents();
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0U);
  EXPECT_FALSE(pen->m_bActive);
  pen->SendEvent(EActivate());
  wo.HandleSentEvents();
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_NE(pen->GetCollisionFlags(), 0U);
  EXPECT_TRUE(pen->m_bActive);
}

// A crate that is hit, breaks into custom pieces with a breaking sound and leaves its replacement, saved at
// ticks around each of those and run on.
TEST_F(ModelHolder2Test, ABreakSavedAndContinuedRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(
        woMake,
        "brush\n  box -10 -1 -10 10 0 10\nend\n"
        "entity \"ModelHolder2\"\n  name \"Piece\"\n  position 0 0 -30\n  start\nend\n"
        "entity \"SoundHolder\"\n  name \"Crack\"\n  position 0 0 -30\n"
        "  \"Sound\" = \"Sounds\\\\Tests\\\\Crack.wav\"\n  \"Looping\" = FALSE\n  start\nend\n"
        "entity \"ModelHolder2\"\n  name \"Remains\"\n  position 0 0 -40\n  start\nend\n"
        "entity \"ModelDestruction\"\n  name \"Splinters\"\n  position 0 0 -30\n"
        "  \"Model 0\" = @Remains\n  \"Health\" = 100\n  \"Body Type\" = 7\n"
        "  \"Debris\" = \"Custom (children)\"\n"
        "  \"Dusts Count\" = 2\n  start\nend\n"
        "entity \"ModelHolder2\"\n  name \"Crate\"\n  position 0 0 0\n  \"Colliding\" = TRUE\n"
        "  \"Destruction\" = @Splinters\n  start\nend\n"
        "entity \"Damager\"\n  name \"Knock\"\n  \"Entity to Damage\" = @Crate\n  \"Type\" = \"Bullet\"\n"
        "  \"Ammount\" = 55\n  start\nend\n"
        "entity \"Damager\"\n  name \"Blast\"\n  \"Entity to Damage\" = @Crate\n"
        "  \"Type\" = \"Explosion\"\n  \"Ammount\" = 80\n  start\nend\n"
        "entity \"Trigger\"\n  \"Target 01\" = @Knock\n  \"Auto start\" = TRUE\n  \"Wait\" = 0.3\n"
        "  start\nend\n"
        "entity \"Trigger\"\n  \"Target 01\" = @Blast\n  \"Auto start\" = TRUE\n  \"Wait\" = 0.6\n"
        "  start\nend\n",
        "crate.world");
    // The custom pieces are the destruction's children.
    woMake.GetEntityWithName("Piece")->SetParent(woMake.GetEntityWithName("Splinters"));
    woMake.GetEntityWithName("Crack")->SetParent(woMake.GetEntityWithName("Splinters"));
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 40, {4, 8, 12, 13, 14, 20});
  CWorld woRun;
  pMake(woRun);
  for (INDEX i = 0; i < 20; i++) {
    woRun.Tick();
  }
  EXPECT_EQ(woRun.GetEntityWithName("Crate"), nullptr);
  INDEX ctPieces = 0;
  for (CEntity *pen : woRun.wo_apenEntities)
    ctPieces += CEntity::IsOfClass(pen, "Debris") ? 1 : 0;
  EXPECT_EQ(ctPieces, 1);
  woRun.Clear();
}

} // namespace
