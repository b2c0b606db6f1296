// Models: animation clocks, the wait for a started animation, attachments, persistence, missing resources and
// descriptions.
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <limits>

namespace ModelTestClasses {

// The same constant is passed to Call in Main and registered in the state table below, which is
// how the wait finds the handler to come back to. Changing it in one place only breaks that link.
constexpr SLONG STATE_Main_AfterWait = 0x03E00001;

// Starts animation 1 smoothly over a looping animation 0 and waits for it through the engine's procedure.
class CAnimated : public CMovableModelEntity {
public:
  CModelObject m_moProp;
  // Negative until the wait has returned, since no tick has a negative time. The test reads it as
  // "still waiting" at 0.6 s.
  TIME m_tmReturned = -1.0f;
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    SetModel(CTFileName("Models\\Test\\Beast.mdl"));
    // The looping animation has to be playing before the smooth start below, because the end of
    // its current loop decides when animation 1 begins.
    StartModelAnim(0, AOF_LOOPING);
    StartModelAnim(1, AOF_SMOOTHCHANGE);
    // Main does not block here: the wait runs as a called state, and its end arrives later as an
    // event at STATE_Main_AfterWait.
    Call(STATE_Main_AfterWait, 0x00020001, FALSE, EVoid());
    return TRUE;
  }
  BOOL H0x03e00001_Main_01(const CEntityEvent &ee) {
    // Only the return event records a time. Any other event delivered to this state is accepted
    // without touching the field, so it can't be mistaken for the end of the wait.
    if (ee.ee_slEvent == EVENTCODE_EReturn) m_tmReturned = _pTimer->CurrentTick();
    return TRUE;
  }
};

// Saving, loading and copying through PropertyIO go by this table. The model is its sole entry, so
// the persistence test can name it as aep[0].
VX_PROPERTIES(CAnimated){
    VX_PROPERTY(CEntityProperty::EPT_MODELOBJECT, nullptr, 0x03E00001, m_moProp, "Prop model", 0, 0),
};
VX_NO_COMPONENTS(CAnimated);
VX_STATES(CAnimated){
    VX_STATE(1, -1, Main),
    VX_STATE(STATE_Main_AfterWait, -1, H0x03e00001_Main_01),
};
VX_CLASS_RECORD_PLAIN(CAnimated, VX_PROPERTY_COUNT(CAnimated), 0, CMovableModelEntity_DLLClass, "Animated",
                      "", TCI_ANIMATED);

// Each test gets a fresh world and the same described model, so times, warning counts and loaded
// counts start from a known state.
class ModelTest : public ::testing::Test {
protected:
  CWorld wo;
  void SetUp() override {
    // Both clears come before the description: the stock must not keep what an earlier test
    // described or loaded, and one test expects exactly one console warning.
    _pConsole->Clear();
    _pResourceStock->Clear();
    // Animation 0 lasts 0.6 s, animation 1 0.45 s; three attachment positions.
    _pResourceStock->Describe_t(CTFileName("Models\\Test\\Beast.mdl"),
                                {{"anim", "0", "0.6", "12"},
                                 {"anim", "1", "0.45", "9", "Attack"},
                                 {"box", "0", "-1", "0", "-1", "1", "3", "1"},
                                 {"attachments", "3"}},
                                "test", 1);
  }
};

TEST_F(ModelTest, OnceAnimationFinishesAtItsLength) {
  CModelObject mo;
  mo.SetData_t(CTFileName("Models\\Test\\Beast.mdl"));
  EXPECT_EQ(mo.GetAnimsCt(), 2);
  EXPECT_FLOAT_EQ(mo.GetAnimLength(1), 0.45f);
  // With two animations, index 5 is out of range and gives length zero instead of an error.
  EXPECT_FLOAT_EQ(mo.GetAnimLength(5), 0.0f);
  mo.PlayAnim(1, 0);
  // -1 means not finished yet, and it also keeps the loop going. The limit of 20 ticks ends the
  // loop if the animation never finishes, and the check below then fails on -1.
  INDEX iFinished = -1;
  for (INDEX iTick = 1; iTick <= 20 && iFinished < 0; iTick++) {
    wo.Tick();
    if (mo.IsAnimFinished()) iFinished = iTick;
  }
  EXPECT_EQ(iFinished, 9); // 0.45 s
  mo.PlayAnim(0, AOF_LOOPING);
  // 40 ticks of 0.05 s make 2 s, more than three rounds of the 0.6 s loop, so a looping animation
  // that could finish would have done so.
  wo.RunTicks(40);
  EXPECT_FALSE(mo.IsAnimFinished());
}

TEST_F(ModelTest, EngineWaitReturnsWhenTheSmoothlyStartedAnimationTakesEffect) {
  auto *pen = static_cast<CAnimated *>(wo.CreateEntity_t(CPlacement3D(), &CAnimated_DLLClass));
  // One tick first, so that the animation starts at 0.05 s and not at zero. A start time measured
  // from zero would then give 0.6 s and fail the check.
  wo.Tick();
  pen->Initialize(EVoid());
  // Animation 0 began at 0.05 s and loops each 0.6 s: the new one starts at 0.65 s.
  EXPECT_FLOAT_EQ(pen->GetModelObject()->ao_tmAnimStart, 0.65f);
  // Animation 1 is already requested, but its start lies in the future, so animation 0 is still
  // the one being shown.
  EXPECT_EQ(pen->GetModelObject()->GetLastAnim(), 0);
  // The two stops bracket the expected return: at 0.6 s the wait must still be running, and by 0.7
  // s it must have ended at 0.65 s.
  wo.RunUntil(0.6f);
  EXPECT_LT(pen->m_tmReturned, 0.0f);
  wo.RunUntil(0.7f);
  EXPECT_NEAR(pen->m_tmReturned, 0.65f, 0.001f);
  // The called wait has left the state stack, and the state it returned to is the one that
  // remains.
  EXPECT_EQ(pen->GetStateCount(), 1);
}

TEST_F(ModelTest, AttachmentsPresentAndAbsent) {
  CModelObject mo;
  mo.SetData_t(CTFileName("Models\\Test\\Beast.mdl"));
  EXPECT_EQ(mo.AddAttachmentModel(3), nullptr); // the model has positions 0..2
  CAttachmentModelObject *pamo = mo.AddAttachmentModel(0);
  ASSERT_NE(pamo, nullptr);
  pamo->amo_moModelObject.SetData_t(CTFileName("Models\\Test\\Beast.mdl"));
  // An attached model is a full model object with positions of its own, which gives the list
  // lookup below a second level to reach.
  EXPECT_NE(pamo->amo_moModelObject.AddAttachmentModel(0), nullptr);
  // The list is a path: position 0 of mo, then position 0 of the model attached there.
  EXPECT_NE(mo.GetAttachmentModelList({0, 0}), nullptr);
  EXPECT_EQ(mo.GetAttachmentModel(1), nullptr);
  mo.RemoveAttachmentModel(0);
  EXPECT_EQ(mo.GetAttachmentModel(0), nullptr);
}

// The frame of an attachment down a chain: each position's offset stretched by its model, turned by the
// position's angles and the attachment's own placement; an absent link leaves the frame as it was.
TEST_F(ModelTest, AttachmentTransformationsFollowTheChain) {
  _pResourceStock->Describe_t(
      CTFileName("Models\\Test\\Arm.mdl"),
      {{"attachment", "0", "1", "2", "0", "90", "0", "0"}, {"attachment", "1", "0", "0", "4"}}, "test", 1);
  CModelObject mo;
  mo.SetData_t(CTFileName("Models\\Test\\Arm.mdl"));
  CAttachmentModelObject *pamo = mo.AddAttachmentModel(0);
  ASSERT_NE(pamo, nullptr);
  pamo->amo_moModelObject.SetData_t(CTFileName("Models\\Test\\Arm.mdl"));
  pamo->amo_plRelative.pl_PositionVector = FLOAT3D(0, 0, -1);
  // Position 1 is filled on the attached model but not on mo. The same index therefore succeeds in
  // the second step of the chain and fails at the end, where mo is asked for it.
  ASSERT_NE(pamo->amo_moModelObject.AddAttachmentModel(1), nullptr);
  // Set after the attachment exists, and for this model alone: the attached one keeps stretch 1.
  // The negative x mirrors, which shows whether the stretch reaches only the offset or the
  // rotation as well.
  mo.StretchSingleModel(FLOAT3D(-2, 2, 2));

  // The matrix and vector are both input and output: each call takes the frame of the parent model
  // and replaces it with the frame of the attachment. Identity and zero place mo at the origin.
  FLOATmatrix3D m = FLOATmatrix3D::Identity();
  FLOAT3D v(0, 0, 0);
  ASSERT_TRUE(mo.GetAttachmentTransformations(0, m, v));
  // The offset (1, 2, 0) plus the turned relative (0, 0, -1), heading 90: (1 - 1, 2, 0), mirrored and
  // doubled.
  FLOATmatrix3D mHeading;
  MakeRotationMatrixFast(mHeading, ANGLE3D(90, 0, 0));
  // Heading 90 turns (0, 0, -1) into (-1, 0, 0), so the sum is (0, 2, 0). After the stretch the
  // expected position is (0, 4, 0).
  const FLOAT3D vFirst = FLOAT3D(1, 2, 0) + mHeading * FLOAT3D(0, 0, -1);
  EXPECT_NEAR((v - FLOAT3D(-2 * vFirst(1), 2 * vFirst(2), 2 * vFirst(3))).Length(), 0.0f, 1e-5f);
  const FLOAT3D vAfterFirst = v;
  // On the attached model (stretch 1): its position 1 at (0, 0, 4), turned by the first link's heading.
  ASSERT_TRUE(pamo->amo_moModelObject.GetAttachmentTransformations(1, m, v));
  // The offset (0, 0, 4) turns into (4, 0, 0), so the position moves from (0, 4, 0) to (4, 4, 0).
  // A mirrored rotation or a stretch handed down from mo would give a different x.
  EXPECT_NEAR((v - (vAfterFirst + mHeading * FLOAT3D(0, 0, 4))).Length(), 0.0f, 1e-5f);
  const FLOAT3D vKept = v;
  // The exact comparison that follows is intended: a failed lookup must leave the vector
  // unwritten, not merely close to its old value.
  EXPECT_FALSE(mo.GetAttachmentTransformations(1, m, v));
  EXPECT_EQ(v, vKept);
}

// A description names the models at attachment positions, each with its texture or its own default, and
// theirs in turn; a model that names itself stops at the depth saved models may have; a bad line names
// itself.
TEST_F(ModelTest, AttachmentsTheDescriptionNames) {
  // Position 1 exists but is named by no attach line, and only position 2 gives a texture. The
  // checks below rely on both gaps.
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Cart.mdl"),
                              {{"attachments", "3"},
                               {"attach", "0", "Models\\Test\\Wheel.mdl"},
                               {"attach", "2", "Models\\Test\\Lamp.mdl", "Models\\Test\\Lit.tex"}},
                              "test", 1);
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Wheel.mdl"),
                              {{"attachments", "1"},
                               {"attach", "0", "Models\\Test\\Hub.mdl"},
                               {"texture", "Models\\Test\\Rubber.tex"}},
                              "test", 1);
  // The model attaches itself, so only a depth limit can end the expansion.
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Mirror.mdl"),
                              {{"attachments", "1"}, {"attach", "0", "Models\\Test\\Mirror.mdl"}}, "test", 1);
  CModelObject mo;
  mo.SetData_t(CTFileName("Models\\Test\\Cart.mdl"));
  // Attached by hand at a position the description doesn't fill. AutoSetAttachments has to remove
  // it, so the result depends on the description and not on what was attached before.
  mo.AddAttachmentModel(1);
  mo.AutoSetAttachments();
  EXPECT_EQ(mo.GetAttachmentModel(1), nullptr);
  ASSERT_NE(mo.GetAttachmentModel(0), nullptr);
  const CModelObject &moWheel = mo.GetAttachmentModel(0)->amo_moModelObject;
  EXPECT_EQ(moWheel.GetName(), CTFileName("Models\\Test\\Wheel.mdl"));
  // The attach line for the wheel gives no texture, so the texture line in the wheel's own
  // description applies.
  EXPECT_EQ(moWheel.mo_toTexture.GetName(), CTFileName("Models\\Test\\Rubber.tex"));
  ASSERT_NE(mo.GetAttachmentModelList({0, 0}), nullptr);
  EXPECT_EQ(mo.GetAttachmentModelList({0, 0})->GetName(), CTFileName("Models\\Test\\Hub.mdl"));
  ASSERT_NE(mo.GetAttachmentModel(2), nullptr);
  // Here the texture on the attach line is used.
  EXPECT_EQ(mo.GetAttachmentModel(2)->amo_moModelObject.mo_toTexture.GetName(),
            CTFileName("Models\\Test\\Lit.tex"));

  CModelObject moMirror;
  moMirror.SetData_t(CTFileName("Models\\Test\\Mirror.mdl"));
  moMirror.AutoSetAttachments();
  INDEX ctDepth = 0;
  // Follows position 0 from model to model and counts the links until one has nothing attached.
  for (const CModelObject *pmo = &moMirror; pmo->GetAttachmentModel(0) != nullptr;
       pmo = &pmo->GetAttachmentModel(0)->amo_moModelObject) {
    ctDepth++;
  }
  EXPECT_EQ(ctDepth, CModelObject::MaxAutoAttachmentDepth);

  try {
    // An attach line without a model name is malformed. Its number comes from the first line
    // number passed in, here 4, plus its place in the list, here 0.
    _pResourceStock->Describe_t(CTFileName("Models\\Test\\Cart.mdl"), {{"attach", "0"}}, "cart.txt", 4);
    ADD_FAILURE() << "no error";
  } catch (const CTString &strError) {
    EXPECT_NE(strError.str_String.find("cart.txt:4"), std::string::npos) << strError.str_String;
  }
}

// A precache record keeps its texture loaded while it lives, and lets it go for the next file it names.
TEST_F(ModelTest, APrecacheRecordKeepsItsTexture) {
  // Counts are compared with this starting value, so the test doesn't depend on what else is
  // loaded.
  const INDEX ctBefore = _pResourceStock->GetLoadedCount(CResourceStock::RK_TEXTURE);
  {
    CAutoPrecacheTexture apt;
    apt.Precache(CTFileName("Models\\Test\\Kept.tex"));
    ASSERT_NE(apt.GetData(), nullptr);
    EXPECT_EQ(apt.GetData()->GetName(), CTFileName("Models\\Test\\Kept.tex"));
    EXPECT_EQ(_pResourceStock->GetLoadedCount(CResourceStock::RK_TEXTURE), ctBefore + 1);
    // Naming no file drops the record's hold, and the count falls back at once.
    apt.Precache(CTFileName());
    EXPECT_EQ(apt.GetData(), nullptr);
    EXPECT_EQ(_pResourceStock->GetLoadedCount(CResourceStock::RK_TEXTURE), ctBefore);
    // Loaded again so that the record still holds a texture when the scope ends. Without this, the
    // last check would pass even if destruction released nothing.
    apt.Precache(CTFileName("Models\\Test\\Kept.tex"));
  }
  EXPECT_EQ(_pResourceStock->GetLoadedCount(CResourceStock::RK_TEXTURE), ctBefore);
}

TEST_F(ModelTest, ModelPropertySurvivesSaveLoadAndCopy) {
  auto *pen = static_cast<CAnimated *>(wo.CreateEntity_t(CPlacement3D(), &CAnimated_DLLClass));
  pen->m_moProp.SetData_t(CTFileName("Models\\Test\\Beast.mdl"));
  pen->m_moProp.PlayAnim(1, AOF_LOOPING);
  // Stretched before the attachment is added, so the attachment's placement is set on its own
  // afterwards.
  pen->m_moProp.StretchModel(FLOAT3D(2.0f, 2.0f, 2.0f));
  // The pointer is used unchecked because the described model has positions 0 to 2. The vector's
  // second component, set here, is the one read back below as index 2, since indices start at 1.
  pen->m_moProp.AddAttachmentModel(2)->amo_plRelative.pl_PositionVector = FLOAT3D(0.0f, 1.5f, 0.0f);
  CTMemoryStream strm;
  PropertyIO::WriteProperties_t(pen, strm);
  auto *penLoaded = static_cast<CAnimated *>(wo.CreateEntity_t(CPlacement3D(), &CAnimated_DLLClass));
  // Writing leaves the stream at its end, so it must be rewound before the properties can be read.
  strm.SetPos_t(0);
  PropertyIO::ReadProperties_t(penLoaded, strm, nullptr);
  auto *penCopy = static_cast<CAnimated *>(wo.CreateEntity_t(CPlacement3D(), &CAnimated_DLLClass));
  PropertyIO::CopyProperties(penCopy, pen);
  // The loaded entity and the copied one go through the same checks, so the two paths can't drift
  // apart in what they preserve.
  for (CAnimated *penOther : {penLoaded, penCopy}) {
    const CModelObject &mo = penOther->m_moProp;
    EXPECT_EQ(mo.GetName(), CTString("Models\\Test\\Beast.mdl"));
    EXPECT_EQ(mo.GetAnim(), 1);
    EXPECT_FLOAT_EQ(mo.GetStretch()(2), 2.0f);
    ASSERT_NE(mo.GetAttachmentModel(2), nullptr);
    EXPECT_FLOAT_EQ(mo.GetAttachmentModel(2)->amo_plRelative.pl_PositionVector(2), 1.5f);
    // Comparing the property as text also covers what the separate checks above leave out, as far
    // as that text shows it.
    EXPECT_EQ(PropertyIO::ValueText(penOther, CAnimated_Properties::aep[0]),
              PropertyIO::ValueText(pen, CAnimated_Properties::aep[0]));
  }
}

// A saved model whose stretch or attachment placement is not finite is damage, refused with the stream's
// name.
TEST_F(ModelTest, ModelPropertiesThatAreNotFiniteAreDamage) {
  const FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN();
  // Each case damages one number through a lambda without captures, which converts to the plain
  // function pointer stored here.
  struct Case {
    const char *strWhat;
    void (*pDamage)(CModelObject &mo, FLOAT f);
  } aCases[] = {
      {"stretch",
       [](CModelObject &mo, FLOAT f) {
         // Only the third component is replaced. The other two stay finite, so a check of the
         // first component alone would not catch the damage.
         FLOAT3D v = mo.GetStretch();
         v(3) = f;
         mo.StretchSingleModel(v);
       }},
      {"attachment", [](CModelObject &mo,
                        FLOAT f) { mo.AddAttachmentModel(2)->amo_plRelative.pl_OrientationAngle(2) = f; }},
      {"animation start", [](CModelObject &mo, FLOAT f) { mo.ao_tmAnimStart = f; }},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strWhat);
    auto *pen = static_cast<CAnimated *>(wo.CreateEntity_t(CPlacement3D(), &CAnimated_DLLClass));
    pen->m_moProp.SetData_t(CTFileName("Models\\Test\\Beast.mdl"));
    // Applied after the model data is set, because the attachment case needs a model that has
    // position 2.
    c.pDamage(pen->m_moProp, fNaN);
    // The stream is given a name so that the error can be matched against it.
    CTMemoryStream strm("model save");
    PropertyIO::WriteProperties_t(pen, strm);
    auto *penLoaded = static_cast<CAnimated *>(wo.CreateEntity_t(CPlacement3D(), &CAnimated_DLLClass));
    strm.SetPos_t(0);
    try {
      PropertyIO::ReadProperties_t(penLoaded, strm, nullptr);
      // Reached only if reading threw nothing. Each case uses new entities and a new stream, so
      // one failing case does not affect the next.
      ADD_FAILURE() << "loaded";
    } catch (const CTString &strError) {
      EXPECT_GE(strError.FindSubstr("Bad number"), 0) << strError.c_str();
      EXPECT_GE(strError.FindSubstr("model save"), 0) << strError.c_str();
    }
  }
}

TEST_F(ModelTest, MissingResourcesWarnAndStandInWhileSetDataThrows) {
  CTString strError;
  try {
    CTextureObject to;
    to.SetData_t(CTFileName("Textures\\Missing.tex"));
  } catch (const CTString &str) {
    strError = str;
  }
  EXPECT_EQ(strError, CTString("Cannot open file 'Textures\\Missing.tex'"));
  // A model object asked directly throws, like the texture above. The entity's SetModel further
  // down reports failure by its result and a warning instead.
  EXPECT_THROW(CModelObject().SetData_t(CTFileName("Models\\Missing.mdl")), CTString);

  auto *pen = static_cast<CAnimated *>(wo.CreateEntity_t(CPlacement3D(), &CAnimated_DLLClass));
  pen->InitAsModel();
  EXPECT_FALSE(pen->SetModel(CTFileName("Models\\Missing2.mdl")));
  // Exactly one: the two direct attempts above threw and must not have added warnings of their
  // own.
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  // The stand-in: one animation of 1 s, the 1 x 2 x 1 box.
  EXPECT_EQ(pen->GetModelObject()->GetAnimsCt(), 1);
  EXPECT_FLOAT_EQ(pen->GetModelObject()->GetAnimLength(0), 1.0f);
  ASSERT_EQ(pen->GetModelCollisionBoxes().size(), 1u);
  EXPECT_FLOAT_EQ(pen->GetModelCollisionBoxes()[0].Size()(2), 2.0f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  pen->SwitchToEditorModel();
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
}

TEST_F(ModelTest, DescriptionOverridesDefaultsAndBadLinesNameTheLine) {
  // Holding the shared pointer across the later descriptions shows that they change the loaded
  // data in place, without a new object having to be obtained.
  std::shared_ptr<CModelData> pmd = _pResourceStock->ObtainModel(CTFileName("Models\\Test\\Beast.mdl"));
  EXPECT_TRUE(pmd->rd_bPresent);
  // The described box runs from 0 to 3 in y, so its height is 3.
  EXPECT_FLOAT_EQ(pmd->md_aboxCollision[0].Size()(2), 3.0f);
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Beast.mdl"), {{"anim", "0", "2.5", "50"}}, "test", 1);
  EXPECT_FLOAT_EQ(pmd->ad_aAnims[0].ai_fLength, 2.5f); // a loaded model follows its new description
  CTString strError;
  try {
    _pResourceStock->Describe_t(CTFileName("Models\\Test\\Beast.mdl"), {{}, {"anim", "0", "fast", "5"}},
                                "w.world", 7);
  } catch (const CTString &str) {
    strError = str;
  }
  EXPECT_EQ(strError, CTString("w.world:8: 'anim': expected a length in seconds, found 'fast'"));
  // The rejected description left the length from the previous one in force.
  EXPECT_FLOAT_EQ(pmd->ad_aAnims[0].ai_fLength, 2.5f);
}

// Asked again without restarting, the playing animation goes on; another animation, or one played once that
// has ended, starts anew.
TEST_F(ModelTest, NoRestartKeepsThePlayingAnimationGoing) {
  // Ticks are 0.05 s. Six ticks are 0.3 s, half of animation 0; four are 0.2 s, inside the 0.45 s
  // of animation 1; twelve are 0.6 s, past its end. The last two cases differ only in that, and so
  // separate a playing animation from an ended one.
  struct Case {
    INDEX iFirst;
    ULONG ulFirst;
    INDEX ctTicks;
    INDEX iSecond;
    ULONG ulSecond;
    BOOL bRestarted;
  } acases[] = {
      {0, AOF_LOOPING, 6, 0, AOF_LOOPING | AOF_NORESTART, FALSE},
      {0, AOF_LOOPING, 6, 0, AOF_LOOPING, TRUE},
      {0, AOF_LOOPING, 6, 1, AOF_NORESTART, TRUE},
      {1, 0, 4, 1, AOF_NORESTART, FALSE},
      {1, 0, 12, 1, AOF_NORESTART, TRUE},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.iFirst << " " << c.ulFirst << " " << c.ctTicks << " " << c.iSecond);
    CModelObject mo;
    mo.SetData_t(CTFileName("Models\\Test\\Beast.mdl"));
    mo.PlayAnim(c.iFirst, c.ulFirst);
    const TIME tmStarted = mo.ao_tmAnimStart;
    wo.RunTicks(c.ctTicks);
    mo.PlayAnim(c.iSecond, c.ulSecond);
    EXPECT_EQ(mo.GetAnim(), c.iSecond);
    // Every case runs at least four ticks, so the old start time and the current time differ and
    // the two outcomes can't be confused.
    EXPECT_FLOAT_EQ(mo.ao_tmAnimStart, c.bRestarted ? CAnimObject::Now() : tmStarted);
  }
}

// Frames blend toward the next: a looping animation's last frame toward its first, a once-played one holds
// its last frame.
TEST_F(ModelTest, ALoopingAnimationsLastFrameBlendsTowardItsFirst) {
  const CTFileName fnmPulse("Animations\\Test\\Pulse.ani");
  // Four frames of 0.1 s each, so a full loop takes 0.4 s and one tick is half a frame.
  _pResourceStock->Describe_t(
      fnmPulse, {{"colors", "0", "0.1", "0x000000FF", "0x400000FF", "0x800000FF", "0xC00000FF"}}, "test", 1);
  // After 7 ticks, 0.35 s, the time is halfway through frame 3. Looping blends 0xC0 toward the
  // 0x00 of frame 0 and gives 0x60; played once, both frames are 3 and the colour stays 0xC0.
  // After 9 ticks, 0.45 s, the loop has wrapped to 0.05 s, which gives the same 0x20 as one tick.
  struct Case {
    ULONG ulFlags;
    INDEX ctTicks;
    INDEX iFrame0, iFrame1;
    ULONG ulRed;
  } acases[] = {
      {AOF_LOOPING, 1, 0, 1, 0x20}, {AOF_LOOPING, 7, 3, 0, 0x60}, {AOF_LOOPING, 9, 0, 1, 0x20},
      {0, 1, 0, 1, 0x20},           {0, 7, 3, 3, 0xC0},
  };
  for (const Case &c : acases) {
    CAnimObject ao;
    ao.SetData_t(fnmPulse);
    ao.PlayAnim(0, c.ulFlags);
    wo.RunTicks(c.ctTicks);
    INDEX iFrame0, iFrame1;
    FLOAT fRatio;
    ao.GetFrame(iFrame0, iFrame1, fRatio);
    SCOPED_TRACE(testing::Message() << c.ulFlags << " " << c.ctTicks);
    EXPECT_EQ(iFrame0, c.iFrame0);
    EXPECT_EQ(iFrame1, c.iFrame1);
    // Converted to float before subtracting, since an unsigned difference would wrap when the
    // result is one below the expected value. The tolerance of 1 allows for rounding in the blend.
    EXPECT_NEAR((FLOAT)(ao.GetFrameColor() >> 24), (FLOAT)c.ulRed, 1.0f);
    // The low byte is 0xFF in all four frames, so blending must leave it exactly unchanged.
    EXPECT_EQ(ao.GetFrameColor() & 0xFF, 0xFFu);
  }
}

} // namespace ModelTestClasses
