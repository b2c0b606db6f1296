// Debris: the shared burst parameters, the three spawn variants, their sizes, launch speeds and spins.
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "presentation/ModelHolder2.h"
#include "projectiles/Debris.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <vector>

namespace DebrisTestClasses {

// A thrower with a model and a texture set among its components.
class CThrower : public CMovableModelEntity {
public:
  // MakeThrower calls Initialize, which starts this state, so a thrower it returns already has its
  // model. The first test relies on that: the piece's height of 1 m is measured from this model's
  // box.
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    SetModel(1);
    return TRUE;
  }
};
VX_NO_PROPERTIES(CThrower);
// The numbers are the component ids that SpawnFromThrower passes on: 1 for the model, then 2 to 5
// for texture, reflection, specular and bump, in that order. Renumbering an entry here means
// changing that call and the expected ids in the tests.
VX_COMPONENTS(CThrower){
    VX_COMPONENT(ECT_MODEL, 1, "EFNMModels\\Tests\\Piece.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 2, "EFNMModels\\Tests\\Piece.tex"),
    VX_COMPONENT(ECT_TEXTURE, 3, "EFNMModels\\Tests\\Reflection.tex"),
    VX_COMPONENT(ECT_TEXTURE, 4, "EFNMModels\\Tests\\Specular.tex"),
    VX_COMPONENT(ECT_TEXTURE, 5, "EFNMModels\\Tests\\Bump.tex"),
};
VX_STATES(CThrower){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CThrower, 0, VX_COMPONENT_COUNT(CThrower), CMovableModelEntity_DLLClass, "Thrower", "",
                      TCI_THROWER);

} // namespace DebrisTestClasses

using namespace DebrisTestClasses;

namespace {

// Compares by the length of the difference, so it suits results of float arithmetic. It does not
// wrap angles: -180 and 180 degrees count as far apart.
bool Near(const FLOAT3D &v0, const FLOAT3D &v1) {
  return (v0 - v1).Length() < 1e-4f;
}

// Each test gets a new world with one thrower 10 m along x. The burst parameters set by
// Debris_Begin live outside the fixture, so a test that spawns from a burst calls Debris_Begin
// itself.
class DebrisTest : public LibraryTest {
protected:
  static constexpr ULONG Seed = 0x5EED1234;
  CWorld wo;
  CThrower *penThrower = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    penThrower = MakeThrower(CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D()));
  }
  // Runs after a failed test as well, and puts back the class that the missing-class test replaces
  // with null. Without it the registration would stay null for whichever test runs next.
  void TearDown() override { _pClassRegistry->RegisterClass("Classes\\Debris.ecl", &CDebris_DLLClass); }

  // The entity must be initialized here, since creating it does not set its model.
  CThrower *MakeThrower(const CPlacement3D &pl) {
    CThrower *pen = static_cast<CThrower *>(wo.CreateEntity_t(pl, &CThrower_DLLClass));
    pen->Initialize();
    return pen;
  }
  // The pointer passed in is often a temporary that dies at the end of the caller's statement. The
  // reference is still used after that, which relies on the world keeping the piece.
  static CDebris &Piece(const CEntityPointer &pen) {
    EXPECT_NE(pen.get(), nullptr);
    return *static_cast<CDebris *>(pen.get());
  }
  static const CModelObject &Model(const CDebris &piece) { return *piece.GetModelObject(); }
  // Looks through the world's own list rather than at returned pointers, so it also finds a piece
  // left behind by a spawn that threw or returned nothing.
  INDEX CountPieces() const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      ct += CEntity::IsOfClass(pen, "Debris") ? 1 : 0;
    return ct;
  }
  // The next numbers the world's generator gives from the seed, as an entity's FRnd draws them.
  static std::vector<FLOAT> Draws(ULONG ulSeed, INDEX ct) {
    // A second world is used so that reading the numbers ahead does not advance the generator of
    // the world under test.
    CWorld woTwin;
    woTwin.SetSeed(ulSeed);
    // FRnd is called on an entity, so the twin needs one, whatever its class. Element i of the
    // result is the draw number i after seeding.
    CEntity *pen = woTwin.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass);
    std::vector<FLOAT> af;
    for (INDEX i = 0; i < ct; i++)
      af.push_back(pen->FRnd());
    return af;
  }
  // The same entity serves as both spawner and source of the components. The three halves place
  // the piece at the middle of its box: with a box from 0 to 2 m high, that is 1 m above the
  // thrower's origin.
  CEntityPointer SpawnFromThrower(CEntity *pen, FLOAT fSize) {
    return Debris_Spawn(pen, pen, 1, 2, 3, 4, 5, 7, fSize, FLOAT3D(0.5f, 0.5f, 0.5f));
  }
};

TEST_F(DebrisTest, SpawnFillsTheEventFromTheBurstAndTheComponents) {
  // The entity size 3 multiplies the piece size 2 given to the spawn, hence the stretch of 6
  // below. The colour's low byte, 0x10, is its alpha and comes out as 0xFF.
  Debris_Begin(EIBT_BONES, DebrisBloodTrail, BET_BLOODSTAIN, 3.0f, FLOAT3D(0, 0, -10), FLOAT3D(1, 0, 0), 2.0f,
               3.0f, 0x80402010UL);
  CDebris &piece = Piece(SpawnFromThrower(penThrower, 2.0f));
  // The last state on the stack is the current one. Finding StateMain_01 there shows that the
  // piece has run its opening code before the spawn returns, with no tick in between.
  EXPECT_EQ(piece.GetStateAt(piece.GetStateCount() - 1), CDebris::StateMain_01);
  EXPECT_EQ(piece.m_iBodyType, EIBT_BONES);
  EXPECT_EQ(piece.m_dptTrailType, DebrisBloodTrail);
  EXPECT_EQ(piece.m_betStainType, BET_BLOODSTAIN);
  // The piece's colour is opaque whatever the burst gave.
  EXPECT_EQ(Model(piece).GetModelColor(), 0x804020FFUL);
  // Stops the test on a missing model, because the comparison that follows would also hold if both
  // sides were null.
  ASSERT_NE(Model(piece).GetData(), nullptr);
  EXPECT_EQ(Model(piece).GetData(), penThrower->GetModelDataForComponent(1));
  EXPECT_EQ(Model(piece).mo_toTexture.GetData(), penThrower->GetTextureDataForComponent(2));
  EXPECT_EQ(Model(piece).mo_toReflection.GetData(), penThrower->GetTextureDataForComponent(3));
  EXPECT_EQ(Model(piece).mo_toSpecular.GetData(), penThrower->GetTextureDataForComponent(4));
  EXPECT_EQ(Model(piece).mo_toBump.GetData(), penThrower->GetTextureDataForComponent(5));
  EXPECT_EQ(Model(piece).GetAnim(), 7);
  // Its size stretches the model alike on every axis.
  EXPECT_EQ(Model(piece).GetStretch(), FLOAT3D(6, 6, 6));
  EXPECT_FALSE(piece.m_bCustomShading);
  EXPECT_FALSE(piece.m_bSimpleCollisionAfterTouch);
  EXPECT_EQ(piece.m_penTemplate.get(), nullptr);
  // The middle of the thrower's box (the stand-in model's box runs from 0 to 2 m high), all angles 0.
  EXPECT_TRUE(Near(piece.GetPlacement().pl_PositionVector, FLOAT3D(10, 1, 0)));
  EXPECT_EQ(piece.GetPlacement().pl_OrientationAngle, ANGLE3D());
}

TEST_F(DebrisTest, SpawnSpeedAndSpinComeFromTheSeededDraws) {
  // vUp is the thrower's own up axis in world space. Banking by 90 degrees turns it from +y to -x,
  // which shows whether the upward push follows the thrower or the world.
  struct Case {
    FLOAT3D vSpeed;
    ANGLE3D aThrower;
    FLOAT3D vUp;
  } acases[] = {
      {FLOAT3D(0, 0, -10), ANGLE3D(0, 0, 0), FLOAT3D(0, 1, 0)},
      {FLOAT3D(0, 0, -10), ANGLE3D(0, 0, 90), FLOAT3D(-1, 0, 0)},
      // No speed: no random spread, but the spin is drawn all the same.
      {FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 90), FLOAT3D(-1, 0, 0)},
  };
  for (const Case &c : acases) {
    CThrower *pen = MakeThrower(CPlacement3D(FLOAT3D(0, 5, 0), c.aThrower));
    Debris_Begin(EIBT_FLESH, DebrisNoTrail, BET_NONE, 3.0f, c.vSpeed, FLOAT3D(1, 0, 0), 2.0f, 4.0f, 0);
    // Seeding comes after the thrower is made and directly before the spawn, so nothing else can
    // use up a number and shift the sequence. Of the seven draws, 0 is the life, 1 to 3 the spread
    // and 4 to 6 the spin.
    wo.SetSeed(Seed);
    // The piece draws its life when it starts, before the thrower draws its speed and spin.
    const std::vector<FLOAT> af = Draws(Seed, 7);
    CDebris &piece = Piece(SpawnFromThrower(pen, 1.0f));
    // The spread is entity size times cone factor, 3 * 2 = 6. A draw of 0.75 then adds (1.5 - 1) *
    // 6 = 3 m/s on its axis.
    const FLOAT fSpread = c.vSpeed.Length() > 0 ? 3.0f * 2.0f : 0.0f;
    const FLOAT3D vRandom((2 * af[1] - 1) * fSpread, (2 * af[2] - 1) * fSpread, (2 * af[3] - 1) * fSpread);
    // The sum is the spawner's speed, the burst speed, the spread and the push along the thrower's
    // up axis. Leaving out the spread, the first case gives (1, 4, -10) and the second (-3, 0,
    // -10): the bank turns the push but not the burst speed.
    const FLOAT3D vExpected = FLOAT3D(1, 0, 0) + c.vSpeed + vRandom + c.vUp * 4.0f;
    EXPECT_TRUE(Near(piece.en_vCurrentTranslationAbsolute, vExpected)) << c.aThrower(3) << " " << c.vSpeed(3);
    EXPECT_TRUE(piece.en_bFreeFlight);
    EXPECT_EQ(piece.en_penLauncher.get(), pen);
    // Maps a draw from 0 to 1 onto -180 to 180 degrees per second, so 0.25 gives -90.
    const ANGLE3D aSpin(360 * af[4] - 180, 360 * af[5] - 180, 360 * af[6] - 180);
    // The life is 3 seconds plus twice the first draw, so a draw of 0.5 sets the timer 4 seconds
    // ahead.
    EXPECT_NEAR(piece.GetTimerTime(), wo.CurrentTime() + 3.0f + 2.0f * af[0], 1e-4f);
    EXPECT_TRUE(Near(piece.GetDesiredRotation(), aSpin));
  }
}

TEST_F(DebrisTest, SizeZeroIsOneForSpawnAndZeroForIndependent) {
  Debris_Begin(EIBT_ROCK, DebrisSmokeTrail, BET_NONE, 3.0f, FLOAT3D(), FLOAT3D(), 0, 0, 0);
  // Zero is a special case here: plain scaling would give 0 * 3 = 0, but the stretch is exactly 1,
  // without the entity size.
  EXPECT_EQ(Model(Piece(SpawnFromThrower(penThrower, 0.0f))).GetStretch()(1), 1.0f);
  EXPECT_EQ(Model(Piece(SpawnFromThrower(penThrower, 2.0f))).GetStretch()(1), 6.0f);
  const CPlacement3D pl(FLOAT3D(1, 2, 3), ANGLE3D());
  // The independent variant takes the size as given, so zero stays zero and the model has no
  // extent.
  EXPECT_EQ(Model(Piece(Debris_Spawn_Independent(penThrower, penThrower, 1, 2, 0, 0, 0, 0, 0.0f, pl,
                                                 FLOAT3D(), ANGLE3D())))
                .GetStretch()(1),
            0.0f);
  // Unscaled by the entity size.
  EXPECT_EQ(Model(Piece(Debris_Spawn_Independent(penThrower, penThrower, 1, 2, 0, 0, 0, 0, 2.0f, pl,
                                                 FLOAT3D(), ANGLE3D())))
                .GetStretch()(1),
            2.0f);
}

TEST_F(DebrisTest, ABurstsParametersHoldUntilTheNextBegin) {
  Debris_Begin(EIBT_WOOD, DebrisStarsTrail, BET_EXPLOSIONSTAIN, 1.0f, FLOAT3D(), FLOAT3D(), 0, 0,
               0x11223344UL);
  // This piece is dropped unchecked. It is there to show that a spawn does not use up the burst's
  // parameters, since the two checked below come after it.
  SpawnFromThrower(penThrower, 1.0f);
  const CPlacement3D pl(FLOAT3D(1, 2, 3), ANGLE3D());
  for (const CEntityPointer &pen :
       {SpawnFromThrower(penThrower, 1.0f),
        Debris_Spawn_Independent(penThrower, penThrower, 1, 2, 0, 0, 0, 0, 1.0f, pl, FLOAT3D(), ANGLE3D())}) {
    const CDebris &piece = Piece(pen);
    EXPECT_EQ(piece.m_iBodyType, EIBT_WOOD);
    EXPECT_EQ(piece.m_dptTrailType, DebrisStarsTrail);
    EXPECT_EQ(piece.m_betStainType, BET_EXPLOSIONSTAIN);
    EXPECT_EQ(Model(piece).GetModelColor(), 0x112233FFUL);
  }
}

TEST_F(DebrisTest, IndependentPieceFliesInItsPlacementsFrame) {
  // The burst speed of 50 differs on purpose from the 10 given to the piece. The result of (-10,
  // 0, 0) shows that the piece's own speed is used, with no burst speed, spread or upward push
  // added.
  Debris_Begin(EIBT_METAL, DebrisNoTrail, BET_NONE, 5.0f, FLOAT3D(0, 0, -50), FLOAT3D(), 1, 1, 0);
  // Heading 90 turns the forward axis (-z) to -x.
  const CPlacement3D pl(FLOAT3D(1, 2, 3), ANGLE3D(90, 0, 0));
  CDebris &piece = Piece(Debris_Spawn_Independent(penThrower, penThrower, 1, 2, 3, 0, 0, 2, 1.0f, pl,
                                                  FLOAT3D(0, 0, -10), ANGLE3D(30, 60, 90)));
  EXPECT_EQ(piece.GetPlacement(), pl);
  EXPECT_TRUE(Near(piece.en_vCurrentTranslationAbsolute, FLOAT3D(-10, 0, 0)));
  // Unlike the speed, the spin is not turned by the placement and arrives as given.
  EXPECT_EQ(piece.GetDesiredRotation(), ANGLE3D(30, 60, 90));
  EXPECT_EQ(piece.en_penLauncher.get(), penThrower);
  // Component id 0 was passed for the specular texture, which leaves that slot empty.
  EXPECT_EQ(Model(piece).mo_toSpecular.GetData(), nullptr);
  EXPECT_EQ(Model(piece).GetAnim(), 2);
}

TEST_F(DebrisTest, TemplatePieceCopiesTheTemplatesModelAndTheHoldersShading) {
  CEntity *penTemplate = MakeThrower(CPlacement3D());
  // MakeThrower sets a model but no textures, so two are put on the template by hand. Reflection
  // stays unset, so the piece must come out without one.
  penTemplate->GetModelObject()->mo_toTexture.SetData(penTemplate->GetTextureDataForComponent(2));
  penTemplate->GetModelObject()->mo_toBump.SetData(penTemplate->GetTextureDataForComponent(5));
  penTemplate->StartModelAnim(0, 0);
  // Shading is copied for the value 1 alone. The case with 2 would fail if the code merely tested
  // for a value other than zero.
  struct Case {
    INDEX iCustomShading;
    BOOL bCopied;
  } acases[] = {{0, FALSE}, {1, TRUE}, {2, FALSE}};
  for (const Case &c : acases) {
    CModelHolder2 *penHolder =
        static_cast<CModelHolder2 *>(wo.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass));
    penHolder->m_cstCustomShading = (CustomShadingType)c.iCustomShading;
    penHolder->m_aShadingDirection = ANGLE3D(10, 20, 30);
    penHolder->m_colLight = 0xAABBCCDDUL;
    penHolder->m_colAmbient = 0x11223344UL;
    // Parameters of an earlier burst are not read.
    Debris_Begin(EIBT_FLESH, DebrisBloodTrail, BET_BLOODSTAIN, 9.0f, FLOAT3D(0, 0, -5), FLOAT3D(), 1, 1, 0);
    const CPlacement3D pl(FLOAT3D(0, 1, 0), ANGLE3D(90, 0, 0));
    CDebris &piece = Piece(Debris_Spawn_Template(
        EIBT_ICE, DebrisBubbleTrail, BET_DUST_FALL, penHolder, penThrower, penTemplate, FLOAT3D(1, 2, 3),
        7.0f, pl, FLOAT3D(0, 0, -10), ANGLE3D(5, 0, 0), TRUE, 0.5f, 0xFF00FFFFUL));
    EXPECT_EQ(piece.m_iBodyType, EIBT_ICE);
    EXPECT_EQ(piece.m_dptTrailType, DebrisBubbleTrail);
    EXPECT_EQ(piece.m_betStainType, BET_DUST_FALL);
    EXPECT_EQ(Model(piece).GetData(), penTemplate->GetModelObject()->GetData());
    EXPECT_EQ(Model(piece).mo_toTexture.GetData(), penTemplate->GetTextureDataForComponent(2));
    EXPECT_EQ(Model(piece).mo_toReflection.GetData(), nullptr);
    EXPECT_EQ(Model(piece).mo_toBump.GetData(), penTemplate->GetTextureDataForComponent(5));
    // The stretch is taken as given: the 7 passed beside it does not turn (1, 2, 3) into (7, 14,
    // 21).
    EXPECT_EQ(Model(piece).GetStretch(), FLOAT3D(1, 2, 3));
    EXPECT_EQ(Model(piece).GetModelColor(), 0xFF00FFFFUL);
    EXPECT_TRUE(piece.m_bSimpleCollisionAfterTouch);
    EXPECT_EQ(piece.m_fDustSize, 0.5f);
    EXPECT_EQ(piece.m_penTemplate.get(), penTemplate);
    EXPECT_EQ(piece.m_bCustomShading, c.bCopied) << c.iCustomShading;
    EXPECT_EQ(piece.m_aLightDirection, c.bCopied ? ANGLE3D(10, 20, 30) : ANGLE3D()) << c.iCustomShading;
    EXPECT_EQ(piece.m_colLightColor, c.bCopied ? 0xAABBCCDDUL : 0u) << c.iCustomShading;
    EXPECT_EQ(piece.m_colAmbientColor, c.bCopied ? 0x11223344UL : 0u) << c.iCustomShading;
    // The launch speed is absolute: the piece keeps it whatever its own orientation.
    EXPECT_EQ(piece.GetPlacement(), pl);
    // The placement has a heading of 90 degrees, which would turn this speed to (-10, 0, 0) in the
    // independent variant.
    EXPECT_TRUE(Near(piece.en_vCurrentTranslationAbsolute, FLOAT3D(0, 0, -10)));
    EXPECT_EQ(piece.GetDesiredRotation(), ANGLE3D(5, 0, 0));
  }
}

TEST_F(DebrisTest, TemplateWithoutAModelYieldsNothing) {
  CEntity *penHolder = wo.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass);
  // This holder is never given a model, so it stands for a template that exists but has nothing to
  // copy.
  CEntity *penBare = wo.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass);
  // Counted after both holders exist, so a difference at the end can come only from the spawn
  // calls.
  const INDEX ctBefore = wo.GetEntitiesCount();
  for (CEntity *penTemplate : {penBare, (CEntity *)nullptr}) {
    EXPECT_EQ(Debris_Spawn_Template(EIBT_ROCK, DebrisNoTrail, BET_NONE, penHolder, penHolder, penTemplate,
                                    FLOAT3D(1, 1, 1), 1, CPlacement3D(), FLOAT3D(), ANGLE3D(), FALSE, 0, 0)
                  .get(),
              nullptr);
  }
  EXPECT_EQ(wo.GetEntitiesCount(), ctBefore);
  EXPECT_EQ(CountPieces(), 0);
}

TEST_F(DebrisTest, AMissingClassThrowsTheEnginesError) {
  // With null registered under this name, the class cannot be found when a piece is created. The
  // thrower was made in SetUp and is not affected.
  _pClassRegistry->RegisterClass("Classes\\Debris.ecl", nullptr);
  Debris_Begin(EIBT_ROCK, DebrisNoTrail, BET_NONE, 1, FLOAT3D(), FLOAT3D(), 0, 0, 0);
  // The engine reports the failure by throwing a CTString, and the spawn lets it pass through to
  // its caller.
  EXPECT_THROW(SpawnFromThrower(penThrower, 1.0f), CTString);
  EXPECT_EQ(CountPieces(), 0);
}

} // namespace
