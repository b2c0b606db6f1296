// The plain placed model (stretch, the texture a changed model brings, custom shading from a light animation)
// and the placed skeletal model (its axis fallback, signed stretch, shading modes, activation, removal with
// its parent, damage ignored).
#include "ModelHolderFixture.h"
#include "Support/SaveContinue.h"
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder.h"
#include "presentation/ModelHolder3.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>
#include <Engine/World/WorldFile.h>

#include <cmath>

using namespace ModelHolderTestClasses;

namespace PlainSkeletalHolderTests {

// Box and Tree each have a texture with their own base name, while Own.tex matches neither model.
// A holder's texture name therefore shows whether it was kept or taken from beside the model.
constexpr const char *BoxModel = "Models\\Tests\\Plain\\Box.mdl";
constexpr const char *BoxTexture = "Models\\Tests\\Plain\\Box.tex";
constexpr const char *TreeModel = "Models\\Tests\\Plain\\Tree.mdl";
constexpr const char *TreeTexture = "Models\\Tests\\Plain\\Tree.tex";
constexpr const char *OwnTexture = "Models\\Tests\\Plain\\Own.tex";
constexpr const char *SkaModel = "Models\\Tests\\Plain\\Figure.smc";

// Gives each test described models and textures and a clock at zero, plus makers for the two
// holder kinds. The makers return entities that are not yet started, because clamping, loading and
// fallback happen at the start: a test changes properties first and then calls Started.
class PlainSkeletalHolderTest : public ModelHolderTest {
protected:
  void SetUp() override {
    ModelHolderTest::SetUp();
    Describe(BoxModel, {{"texture", BoxTexture}});
    Describe(TreeModel, {{"texture", TreeTexture}});
    for (const char *strTexture : {BoxTexture, TreeTexture, OwnTexture})
      Describe(strTexture, {{"anim", "0", "1", "1"}});
    // The axis model is described along with the figure, since the fallback cases expect it to
    // load in place of a model that cannot be had.
    for (const char *strModel : {SkaModel, CModelHolder3::AxisModel})
      Describe(strModel, {{"box", "0", "-1", "0", "-1", "1", "2", "1"}});
    // The timer is global and the light animation test moves it to 1, so it is put back here,
    // before any holder is started.
    _pTimer->tm_CurrentTick = 0.0f;
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  // The texture is deliberately not the box's own: a start that replaced it with Box.tex would
  // show up in the texture test and in the description.
  CModelHolder *Plain() {
    auto *pen = static_cast<CModelHolder *>(wo.CreateEntity_t(CPlacement3D(), &CModelHolder_DLLClass));
    pen->m_fnModel = CTFileName(BoxModel);
    pen->m_fnTexture = CTFileName(OwnTexture);
    return pen;
  }
  CModelHolder3 *Skeletal() {
    auto *pen = static_cast<CModelHolder3 *>(wo.CreateEntity_t(CPlacement3D(), &CModelHolder3_DLLClass));
    pen->m_fnModel = CTFileName(SkaModel);
    return pen;
  }
};

// --- the plain holder ---

TEST_F(PlainSkeletalHolderTest, PlainStretchStaysWithinItsRangeAndNeverMirrors) {
  // Each axis is clamped to 0.01 to 100 before the common stretch is applied. So -2 becomes 0.01
  // and gives 0.01 * 0.5 = 0.005, 250 becomes 100 and gives 50, and 3 passes unchanged and gives
  // 1.5. The clamped axis values are written back to the properties.
  CModelHolder *pen = Plain();
  pen->m_fStretchX = -2.0f;
  pen->m_fStretchY = 250.0f;
  pen->m_fStretchZ = 3.0f;
  pen->m_fStretchAll = 0.5f;
  Started(pen);
  EXPECT_FLOAT_EQ(pen->m_fStretchX, 0.01f);
  EXPECT_FLOAT_EQ(pen->m_fStretchY, 100.0f);
  const FLOAT3D vStretch = pen->GetModelObject()->GetStretch();
  EXPECT_FLOAT_EQ(vStretch(1), 0.005f);
  EXPECT_FLOAT_EQ(vStretch(2), 50.0f);
  EXPECT_FLOAT_EQ(vStretch(3), 1.5f);
  EXPECT_EQ(pen->GetDescription(), CTString("Box,Own"));
}

// A holder just placed or loaded keeps its texture; one whose model the designer changes takes the texture
// of the same name beside the new model.
TEST_F(PlainSkeletalHolderTest, AChangedModelTakesTheTextureBesideIt) {
  CModelHolder *pen = Started(Plain());
  EXPECT_EQ(pen->m_fnTexture, CTFileName(OwnTexture));
  // Calling InitModelHolder again stands for an edit in the editor. Here the model differs from
  // the one of the previous set-up, so Tree.mdl brings Tree.tex and overrides the texture named
  // before.
  pen->m_fnModel = CTFileName(TreeModel);
  pen->InitModelHolder();
  EXPECT_EQ(pen->m_fnTexture, CTFileName(TreeTexture));
  EXPECT_EQ(pen->GetModelObject()->mo_toTexture.GetName(), CTFileName(TreeTexture));
  // The model is now the same as at the last set-up, so a texture chosen by hand after the model
  // change survives the next call.
  pen->m_fnTexture = CTFileName(OwnTexture);
  pen->InitModelHolder();
  EXPECT_EQ(pen->m_fnTexture, CTFileName(OwnTexture));
}

// The custom colours scaled by the light animation's frame: exactly the first frame at its start, exactly
// the second a frame later; the direction is the light's, reversed. Without custom shading nothing changes.
TEST_F(PlainSkeletalHolderTest, PlainCustomShadingFollowsTheLightAnimation) {
  // Two frames scale the holder's colours channel by channel, with 0xFF as one. In the first,
  // light 0xFF8040 times 0x808000 gives red 0x80, green 0x80 * 0x80 / 0xFF = 0x40 and blue 0,
  // hence 0x804000. In the second, green is 0x80 * 0x40 / 0xFF = 0x20, hence 0xFF2040.
  Describe("Animations\\Tests\\Plain\\Pulse.ani", {{"colors", "0", "1", "0x808000FF", "0xFF40FFFF"}});
  struct Case {
    const char *strWhat;
    BOOL bCustom;
    const char *strAnimation;
    TIME tm;
    COLOR colLight, colAmbient;
  };
  // The incoming colours differ from the holder's own ones, so a result equal to them proves that
  // the call left them alone.
  constexpr COLOR colInLight = 0x20406000UL, colInAmbient = 0x10203000UL;
  const Case acases[] = {
      {"engine's own", FALSE, "Animations\\Tests\\Plain\\Pulse.ani", 0.0f, colInLight, colInAmbient},
      {"own colours", TRUE, "", 0.0f, 0xFF804000UL, 0x40404000UL},
      {"first frame", TRUE, "Animations\\Tests\\Plain\\Pulse.ani", 0.0f, 0x80400000UL, 0x20200000UL},
      {"second frame", TRUE, "Animations\\Tests\\Plain\\Pulse.ani", 1.0f, 0xFF204000UL, 0x40104000UL},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    // The clock is at zero when the holder starts and moves to the case's time only afterwards, so
    // tm is the time since the start. Setting it before Started would move the animation's
    // beginning too.
    _pTimer->tm_CurrentTick = 0.0f;
    CModelHolder *pen = Plain();
    pen->m_bCustomShading = c.bCustom;
    pen->m_colLight = 0xFF804000UL;
    pen->m_colAmbient = 0x40404000UL;
    pen->m_aShadingDirection = ANGLE3D(90, 0, 0);
    pen->m_fnmLightAnimation = CTFileName(c.strAnimation);
    Started(pen);
    _pTimer->tm_CurrentTick = c.tm;
    FLOAT3D vDirection(0, -1, 0);
    COLOR colLight = colInLight, colAmbient = colInAmbient;
    EXPECT_TRUE(pen->AdjustShadingParameters(vDirection, colLight, colAmbient));
    EXPECT_EQ(colLight, c.colLight);
    EXPECT_EQ(colAmbient, c.colAmbient);
    if (c.bCustom) {
      FLOAT3D vToward;
      AnglesToDirectionVector(ANGLE3D(90, 0, 0), vToward);
      // The handed-back direction plus the vector of the shading angles must cancel out. The small
      // tolerance takes up the rounding of the trigonometry.
      EXPECT_LT((vDirection + vToward).Length(), 1e-5f);
    } else {
      EXPECT_EQ(vDirection, FLOAT3D(0, -1, 0));
    }
  }
}

// A light animation that is missing or outside the data folder is a warning; the holder goes on without it.
TEST_F(PlainSkeletalHolderTest, PlainLightAnimationThatDoesNotLoadIsAWarning) {
  for (const char *strFile : {"Animations\\Tests\\Plain\\Gone.ani", "..\\..\\Gone.ani"}) {
    SCOPED_TRACE(strFile);
    // The log is emptied for each file, otherwise the first file's warning would satisfy the check
    // for the second.
    _pConsole->con_strLog.str_String.clear();
    CModelHolder *pen = Plain();
    pen->m_bCustomShading = TRUE;
    pen->m_fnmLightAnimation = CTFileName(strFile);
    Started(pen);
    EXPECT_TRUE(Printed("Cannot load '")) << _pConsole->con_strLog.str_String;
    EXPECT_TRUE(pen->m_fnmLightAnimation.IsEmpty());
    FLOAT3D vDirection(0, -1, 0);
    COLOR colLight = 0, colAmbient = 0;
    pen->AdjustShadingParameters(vDirection, colLight, colAmbient);
    // With no animation to scale by, custom shading still replaces the incoming black with the
    // holder's light colour, unscaled.
    EXPECT_EQ(colLight, pen->m_colLight);
  }
}

// --- the skeletal holder ---

TEST_F(PlainSkeletalHolderTest, SkeletalModelFallsBackToTheAxis) {
  struct Case {
    const char *strWhat;
    const char *strModel;
    bool bWarns;
  };
  // An empty name is a normal state and gets the axis silently; a name that cannot be loaded gets
  // the same axis, but with a warning.
  const Case acases[] = {
      {"none named", "", false},
      {"missing", "Models\\Tests\\Plain\\Gone.smc", true},
      {"outside the data folder", "..\\..\\Gone.smc", true},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    _pConsole->con_strLog.str_String.clear();
    CModelHolder3 *pen = Skeletal();
    pen->m_fnModel = CTFileName(c.strModel);
    Started(pen);
    ASSERT_NE(pen->GetModelInstance(), nullptr);
    EXPECT_EQ(pen->GetModelInstance()->GetName(), CTFileName(CModelHolder3::AxisModel));
    EXPECT_EQ(Printed("Cannot load ska model '"), c.bWarns) << _pConsole->con_strLog.str_String;
    if (c.bWarns) {
      // Unlike the plain holder's light animation name, which is emptied on failure, the model
      // name that failed stays in the property while the axis is shown.
      EXPECT_EQ(pen->m_fnModel, CTFileName(c.strModel));
    } else {
      EXPECT_EQ(pen->GetDescription(), CTString("Axis"));
    }
  }
}

TEST_F(PlainSkeletalHolderTest, SkeletalStretchClampsKeepingTheSign) {
  CModelHolder3 *pen = Skeletal();
  // Magnitudes are held between 0.01 and 1000. -2 is in range and stays, -5000 becomes -1000 with
  // its sign, but -0.001 is below the least magnitude and comes out as positive 0.01.
  pen->m_vStretchXYZ = ANGLE3D(-2.0f, -0.001f, -5000.0f);
  pen->m_fStretchAll = 2000.0f;
  Started(pen);
  EXPECT_FLOAT_EQ(pen->m_vStretchXYZ(1), -2.0f);
  EXPECT_FLOAT_EQ(pen->m_vStretchXYZ(2), 0.01f);
  EXPECT_FLOAT_EQ(pen->m_vStretchXYZ(3), -1000.0f);
  EXPECT_FLOAT_EQ(pen->m_fStretchAll, 1000.0f);
  // The limits hold for the separate factors and not for their product: -2 * 1000 = -2000, 0.01 *
  // 1000 = 10 and -1000 * 1000 = -1000000.
  const FLOAT3D vStretch = pen->GetModelInstance()->mi_vStretch;
  EXPECT_FLOAT_EQ(vStretch(1), -2000.0f);
  EXPECT_FLOAT_EQ(vStretch(2), 10.0f);
  EXPECT_FLOAT_EQ(vStretch(3), -1000000.0f);
  // Mirroring flips the sign of the X stretch, -2 to 2, while the size factor goes into the common
  // stretch, 1000 * 0.5 = 500.
  pen->MirrorAndStretch(0.5f, TRUE);
  EXPECT_FLOAT_EQ(pen->m_vStretchXYZ(1), 2.0f);
  EXPECT_FLOAT_EQ(pen->m_fStretchAll, 500.0f);
}

TEST_F(PlainSkeletalHolderTest, SkeletalShadingModes) {
  // bAnswer is the expected return value, separate from the colours: the automatic mode without
  // shadows answers FALSE and yet leaves colours and direction as they came.
  struct Case {
    const char *strWhat;
    SkaCustomShadingType cst;
    SkaShadowType st;
    COLOR colLight, colAmbient;
    bool bOwnDirection;
    BOOL bAnswer;
  };
  // Chosen so that constant shading, which adds the light to the ambient and zeroes the light,
  // overflows one channel: 0x10 + 0x20 = 0x30, 0x50 + 0xC0 = 0x110 held at 0xFF, and 0x30 + 0x60 =
  // 0x90. Without the clamp the green would carry into the red.
  constexpr COLOR colInLight = 0x20C06000UL, colInAmbient = 0x10503000UL;
  const Case acases[] = {
      {"automatic", SCST_NONE, SST_CLUSTER, colInLight, colInAmbient, false, TRUE},
      {"automatic without shadows", SCST_NONE, SST_NONE, colInLight, colInAmbient, false, FALSE},
      {"constant, clamped", SCST_CONSTANT_SHADING, SST_POLYGONAL, 0, 0x30FF9000UL, false, TRUE},
      {"customized", SCST_FULL_CUSTOMIZED, SST_CLUSTER, 0xFF804000UL, 0x40404000UL, true, TRUE},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    CModelHolder3 *pen = Skeletal();
    pen->m_cstCustomShading = c.cst;
    pen->m_stClusterShadows = c.st;
    pen->m_colLight = 0xFF804000UL;
    pen->m_colAmbient = 0x40404000UL;
    pen->m_aShadingDirection = ANGLE3D(90, 0, 0);
    Started(pen);
    // The entity flag follows the shadow type alone, whatever the shading mode: polygonal shadows
    // and none both leave it clear.
    EXPECT_EQ((pen->GetFlags() & ENF_CLUSTERSHADOWS) != 0, c.st == SST_CLUSTER);
    FLOAT3D vDirection(0, -1, 0);
    COLOR colLight = colInLight, colAmbient = colInAmbient;
    EXPECT_EQ(pen->AdjustShadingParameters(vDirection, colLight, colAmbient), c.bAnswer);
    EXPECT_EQ(colLight, c.colLight);
    EXPECT_EQ(colAmbient, c.colAmbient);
    if (c.bOwnDirection) {
      FLOAT3D vToward;
      AnglesToDirectionVector(ANGLE3D(90, 0, 0), vToward);
      EXPECT_LT((vDirection + vToward).Length(), 1e-5f);
    } else {
      EXPECT_EQ(vDirection, FLOAT3D(0, -1, 0));
    }
  }
}

// An inactive holder is an editor model without collision until activated; deactivation takes it away again.
TEST_F(PlainSkeletalHolderTest, SkeletalActivationGivesAndTakesCollision) {
  CModelHolder3 *pen = Skeletal();
  pen->m_bActive = FALSE;
  // Collision is asked for from the beginning, so the zero flags below come from the holder being
  // inactive and not from this switch.
  pen->m_bColliding = TRUE;
  Started(pen);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODELINSTANCE);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
  pen->SendEvent(EActivate());
  // SendEvent only queues the event; the state changes when HandleSentEvents delivers it, so the
  // checks must come after that call.
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->m_bActive);
  EXPECT_EQ(pen->GetRenderType(), RT_MODELINSTANCE);
  EXPECT_EQ(pen->GetCollisionFlags(), ECF_MODEL_HOLDER);
  pen->SendEvent(EDeactivate());
  wo.HandleSentEvents();
  EXPECT_FALSE(pen->m_bActive);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODELINSTANCE);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
}

// Damage and death leave it standing; the breaking of what it hangs on removes it after its children hear.
TEST_F(PlainSkeletalHolderTest, SkeletalIgnoresDamageAndGoesWithItsParent) {
  CModelHolder3 *pen = Started(Skeletal());
  pen->ReceiveDamage(nullptr, DMT_EXPLOSION, 10000.0f, FLOAT3D(0, 0, 0), FLOAT3D(0, -1, 0));
  pen->SendEvent(EDeath());
  wo.HandleSentEvents();
  EXPECT_FALSE(pen->IsDestroyed());
  // The recorder hangs on the holder before the destruction event is sent. Its count of one shows
  // that the event was passed on exactly once, although the holder itself is gone by then.
  CChildRecorder *penChild = NewRecorder(pen);
  pen->SendEvent(ERangeModelDestruction());
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(penChild->Count(EVENTCODE_ERangeModelDestruction), 1);
}

} // namespace PlainSkeletalHolderTests

namespace PlainSkeletalHolderTests {

// A plain holder with an animated custom shading and a skeletal one a trigger activates, saved before and
// after the activation and run on.
TEST_F(PlainSkeletalHolderTest, HoldersSavedAndContinuedRunOnAsStraight) {
  SaveContinue::CHostSections hs;
  // The world is built by a function so that the compared runs and the separate run below begin
  // from the same text. Figure stands before the Trigger that names it as a target.
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(woMake,
                    "entity \"ModelHolder\"\n  name \"Lamp\"\n  position 0 0 -10\n"
                    "  \"Custom shading\" = TRUE\n  \"Light animation file\" = "
                    "\"Animations\\\\Tests\\\\Plain\\\\Pulse.ani\"\n  start\nend\n"
                    "entity \"ModelHolder3\"\n  name \"Figure\"\n  position 0 0 0\n"
                    "  \"Model file (.smc)\" = \"Models\\\\Tests\\\\Plain\\\\Figure.smc\"\n"
                    "  \"Active\" = FALSE\n  \"Collision\" = TRUE\n  start\nend\n"
                    "entity \"Trigger\"\n  \"Target 01\" = @Figure\n"
                    "  \"Event type Target 01\" = \"Activate event\"\n  \"Auto start\" = TRUE\n"
                    "  \"Wait\" = 0.3\n  start\nend\n",
                    "holders.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 20, {2, 5, 8});
  // Equal runs alone would also result if the Trigger never fired. This extra run proves that
  // within ten ticks the 0.3 wait is over and the holder has become active and solid.
  CWorld woRun;
  pMake(woRun);
  for (INDEX i = 0; i < 10; i++) {
    woRun.Tick();
  }
  auto *pen = static_cast<CModelHolder3 *>(woRun.GetEntityWithName("Figure"));
  ASSERT_NE(pen, nullptr);
  EXPECT_TRUE(pen->m_bActive);
  EXPECT_EQ(pen->GetCollisionFlags(), ECF_MODEL_HOLDER);
}

} // namespace PlainSkeletalHolderTests
