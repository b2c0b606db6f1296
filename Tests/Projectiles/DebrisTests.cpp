// Debris pieces: their physics by body type, the first landing, stains along walls, robots, damage and the
// fade.
#include "ImpactFixture.h"
#include "presentation/ModelHolder2.h"
#include "presentation/SoundHolder.h"
#include "projectiles/Debris.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cmath>

using namespace ImpactTestClasses;

namespace {

// The source lends its model to the pieces and acts as the inflictor of damage. It stands 50 m
// down, out of the way of the floors the tests build.
class DebrisPieceTest : public ImpactTest {
protected:
  CTarget *penSource = nullptr;
  void SetUp() override {
    ImpactTest::SetUp();
    penSource = AddTarget(FLOAT3D(0, -50, 0), nullptr);
  }
  // Fills the spawn event by hand instead of going through the spawn functions, so a test controls
  // each value directly. The piece is not launched: a test that wants a starting speed launches it
  // afterwards. The model comes from penSource, so SetUp must have run.
  CDebris *MakePiece(const FLOAT3D &vPosition, EntityInfoBodyType eibt, FLOAT fSize = 0.2f,
                     BasicEffectType betStain = BET_NONE, FLOAT fDust = 0.0f,
                     BOOL bSimpleAfterTouch = FALSE) {
    CDebris *pen =
        static_cast<CDebris *>(wo.CreateEntity_t(CPlacement3D(vPosition, ANGLE3D()), &CDebris_DLLClass));
    ESpawnDebris eSpawn;
    eSpawn.eibtBodyType = eibt;
    eSpawn.pmdModel = penSource->GetModelObject()->GetData();
    eSpawn.fSize = fSize;
    eSpawn.vStretch = FLOAT3D(1, 1, 1);
    eSpawn.betStain = betStain;
    eSpawn.colDebris = 0x80808000UL;
    eSpawn.fDustStretch = fDust;
    eSpawn.bImmaterialSoon = bSimpleAfterTouch;
    pen->Initialize(eSpawn);
    return pen;
  }
  // Delivers a touch without physical contact, so the piece may be anywhere. SendEvent only queues
  // the event; handling the queue here lets callers check the outcome at once.
  void Touch(CEntity *pen, CEntity *penOther) {
    ETouch eTouch;
    eTouch.penOther = penOther;
    pen->SendEvent(eTouch);
    wo.HandleSentEvents();
  }
  INDEX CountEffects(BasicEffectType bet) const {
    INDEX ct = 0;
    for (CBasicEffect *pen : Effects())
      ct += pen->m_betType == bet ? 1 : 0;
    return ct;
  }
};

TEST_F(DebrisPieceTest, BodyTypeGivesDensityAndBounce) {
  struct Row {
    EntityInfoBodyType eibt;
    FLOAT fDensity, fBounceParallel, fBounceNormal;
  } arows[] = {
      {EIBT_WOOD, 500, 0.5f, 0.15f},    {EIBT_ICE, 500, 0.5f, 0.15f},    {EIBT_ROCK, 5000, 0.5f, 0.15f},
      {EIBT_FLESH, 5000, 0.75f, 0.25f}, {EIBT_ROBOT, 5000, 0.5f, 0.15f},
  };
  for (const Row &r : arows) {
    CDebris &piece = *MakePiece(FLOAT3D(0, 10, 0), r.eibt);
    EXPECT_EQ(piece.en_fDensity, r.fDensity) << r.eibt;
    EXPECT_EQ(piece.en_fBounceDampParallel, r.fBounceParallel) << r.eibt;
    EXPECT_EQ(piece.en_fBounceDampNormal, r.fBounceNormal) << r.eibt;
    EXPECT_EQ(piece.GetHealth(), 25.0f);
    // The start value lies far outside the test area, so the first touch counts as more than three
    // metres from the last stain and can leave one.
    EXPECT_EQ(piece.m_vLastStainPosition, FLOAT3D(32000, 32000, 32000));
    // Opaque whatever colour it was given.
    EXPECT_EQ(piece.GetModelObject()->GetModelColor(), 0x808080FFUL);
  }
}

TEST_F(DebrisPieceTest, ABigPieceCollidesWithModelsUntilATouchMakesItSimple) {
  CWall *penFloor = AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  CDebris &small = *MakePiece(FLOAT3D(0, 5, 0), EIBT_ROCK, 0.2f);
  EXPECT_EQ(small.GetCollisionFlags(), 0x420UL);
  // The piece hangs 5 m up and is touched by hand, so the change of flags comes from the event
  // alone. Afterwards they equal those the small piece had from the start.
  CDebris &big = *MakePiece(FLOAT3D(0, 5, 0), EIBT_ROCK, 1.0f, BET_NONE, 0, TRUE);
  EXPECT_EQ(big.GetCollisionFlags(), 0x37C02UL);
  Touch(&big, penFloor);
  EXPECT_EQ(big.GetCollisionFlags(), 0x420UL);
}

TEST_F(DebrisPieceTest, AFallingPieceLandsRaisesDustAndStainsTheFloor) {
  AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  CDebris &piece = *MakePiece(FLOAT3D(0, 3, 0), EIBT_FLESH, 0.2f, BET_BLOODSTAIN, 1.0f);
  // At 2 m/s the piece covers at most 3 m in the 1.5 seconds run. A new stain needs more than 3 m,
  // so a single one is expected even if the piece bounces.
  piece.LaunchAsFreeProjectile(FLOAT3D(0, 0, -2), nullptr);
  RunTo(1.5f);
  EXPECT_TRUE(piece.m_bLanded);
  EXPECT_EQ(CountEffects(BET_DUST_FALL), 1);
  EXPECT_EQ(piece.m_iStainCount, 1);
  EXPECT_EQ(CountEffects(BET_BLOODSTAIN), 1);
}

// At its first landing a piece copies its template's children there: a sound holder among them plays its
// sound where the piece lands.
TEST_F(DebrisPieceTest, ALandingPlaysTheTemplatesSoundHolderThere) {
  AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  // The template stands at x = 20 and the piece falls at x = 0, so the recorded position tells the
  // original sound holder from its copy.
  CEntity *penTemplate =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 0, 0), ANGLE3D()), &CModelHolder2_DLLClass);
  penTemplate->Initialize();
  CSoundHolder *penSound = static_cast<CSoundHolder *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 0, 0), ANGLE3D()), &CSoundHolder_DLLClass));
  penSound->m_fnSound = CTFileName("Sounds\\Tests\\Thud.wav");
  penSound->m_bLoop = FALSE;
  penSound->Initialize();
  penSound->SetParent(penTemplate);
  // Past the half second in which a placed sound waits for the level to begin.
  RunTo(0.6f);
  CDebris &piece = *MakePiece(FLOAT3D(0, 3, 0), EIBT_WOOD);
  // The spawn event built by MakePiece carries no template, so it is set here, before the piece
  // has had time to land.
  piece.m_penTemplate = penTemplate;
  // Drops the plays recorded so far, including any by the original holder, so that the one found
  // later belongs to the landing.
  _pSound->ClearRecords();
  RunTo(2.0f);
  ASSERT_TRUE(piece.m_bLanded);
  const std::vector<const CSoundRecord *> apsr = _pSound->FindPlays(CTFileName("Sounds\\Tests\\Thud.wav"));
  ASSERT_EQ(apsr.size(), 1U);
  EXPECT_LT(std::fabs(apsr[0]->sr_vOwnerPosition(1)), 1e-3f);
  // A different owner id shows that a copy played the sound, not the template's own child moved to
  // the spot.
  EXPECT_NE(apsr[0]->sr_ulOwnerID, penSound->en_ulID);
}

// Thrown along the floor, a piece slides on after it lands and is told of the floor all the way: it leaves a
// trail of stains three metres apart, not one where it came down.
TEST_F(DebrisPieceTest, APieceSlidingAlongTheFloorLeavesATrailOfStains) {
  AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  CDebris &piece = *MakePiece(FLOAT3D(0, 0.3f, 0), EIBT_ROCK, 0.2f, BET_EXPLOSIONSTAIN);
  piece.LaunchAsFreeProjectile(FLOAT3D(8, 0, 0), nullptr);
  // At 8 m/s the piece could cover 12 m in this time if nothing slowed it. Three stains need just
  // over 6 m, which leaves room for friction and bounces.
  RunTo(1.5f);
  EXPECT_TRUE(piece.m_bLanded);
  EXPECT_GE(piece.m_iStainCount, 3);
  std::vector<FLOAT> afAt;
  for (CBasicEffect *pen : Effects())
    if (pen->m_betType == BET_EXPLOSIONSTAIN) afAt.push_back(pen->GetPlacement().pl_PositionVector(1));
  ASSERT_EQ((INDEX)afAt.size(), piece.m_iStainCount);
  // Compares neighbours without sorting, so it relies on Effects listing the stains in the order
  // they were made, along +x.
  for (size_t i = 1; i < afAt.size(); i++)
    EXPECT_GT(afAt[i] - afAt[i - 1], 3.0f) << i;
}

// A piece lying under water does not drown: it keeps its health until it fades.
TEST_F(DebrisPieceTest, APieceUnderWaterDoesNotDrown) {
  // Only the first content type is breathable. The sector added below uses index 1, water, and is
  // 3 m high, so the piece at 1 m starts submerged.
  wo.wo_actContentTypes = {CContentType{"Air", CTF_BREATHABLE},
                           CContentType{"Water", CTF_WATER | CTF_SWIMMABLE, 1000.0f, 1.0f, 10.0f, 1.0f}};
  AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-5, 0, -5), FLOAT3D(5, 3, 5))), 1);
  CEntityPointer pen = MakePiece(FLOAT3D(0, 1, 0), EIBT_ROCK);
  static_cast<CDebris *>(pen.get())->LaunchAsFreeProjectile(FLOAT3D(0, 0, 0), nullptr);
  // The fade starts after 3 seconds at the earliest and lasts 5, so no piece ends before 8. At 7.5
  // it must still exist, whatever life it drew.
  RunTo(7.5f);
  ASSERT_FALSE(pen->IsDestroyed());
  EXPECT_EQ(static_cast<CDebris *>(pen.get())->GetHealth(), 25.0f);
}

TEST_F(DebrisPieceTest, StainsComeEveryThreeMetresAndAtMostSix) {
  CWall *penFloor = AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  CDebris &piece = *MakePiece(FLOAT3D(0, 0.2f, 0), EIBT_ROCK, 0.2f, BET_EXPLOSIONSTAIN);
  INDEX ctStainsAtTen = 0;
  for (INDEX i = 0; i <= 40; i++) {
    // Each step is half a metre. A stain needs more than 3 m from the last, so 3.0 is not enough
    // and the second comes at 3.5.
    piece.SetPlacement(CPlacement3D(FLOAT3D(0.5f * i, 0.2f, 0), ANGLE3D()));
    Touch(&piece, penFloor);
    // Step 20 is at x = 10, after the stains at 0, 3.5 and 7 m and before the one at 10.5.
    if (i == 20) ctStainsAtTen = piece.m_iStainCount;
  }
  // At 0, 3.5, 7 and 10.5 m... the first ten metres hold three, the rest stops at six.
  EXPECT_EQ(ctStainsAtTen, 3);
  EXPECT_EQ(piece.m_iStainCount, 6);
  EXPECT_EQ(CountEffects(BET_EXPLOSIONSTAIN), 6);
  // Far above every wall, a touch leaves nothing.
  CDebris &high = *MakePiece(FLOAT3D(0, 10, 0), EIBT_ROCK, 0.2f, BET_EXPLOSIONSTAIN);
  Touch(&high, penFloor);
  EXPECT_EQ(high.m_iStainCount, 0);
}

TEST_F(DebrisPieceTest, ARobotPieceBlowsUpAtItsFirstLanding) {
  CWall *penFloor = AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  // Held through an entity pointer so that IsDestroyed can still be asked after the piece has
  // blown up.
  CEntityPointer pen = MakePiece(FLOAT3D(0, 0.2f, 0), EIBT_ROBOT);
  // Touching a model does nothing.
  Touch(pen.get(), penSource);
  EXPECT_FALSE(pen->IsDestroyed());
  Touch(pen.get(), penFloor);
  EXPECT_TRUE(pen->IsDestroyed());
  // An assertion, because the next line reads the first effect. The piece has no stain type, so
  // the bomb is the effect expected there.
  ASSERT_EQ(CountEffects(BET_BOMB), 1);
  EXPECT_EQ(Effects()[0]->m_vStretch, FLOAT3D(0.3f, 0.3f, 0.3f));
}

TEST_F(DebrisPieceTest, DamageCountsOnlyAfterTheFirstSecondAndNukesAfterFive) {
  CEntityPointer pen = MakePiece(FLOAT3D(0, 10, 0), EIBT_ROCK);
  CDebris &piece = *static_cast<CDebris *>(pen.get());
  // Without physics flags the piece stays in the air, so no fall or landing mixes with the damage.
  piece.SetPhysicsFlags(0);
  auto damage = [&](DamageType dmt, FLOAT fAmount) {
    piece.ReceiveDamage(penSource, dmt, fAmount, FLOAT3D(), FLOAT3D(0, -1, 0));
    wo.HandleSentEvents();
  };
  // The clock is set directly instead of run, so the piece's timers do not fire. It can be tested
  // at 5.5 seconds without having begun to fade.
  _pTimer->tm_CurrentTick = 0.5f;
  damage(DMT_BULLET, 10);
  EXPECT_EQ(piece.GetHealth(), 25.0f);
  _pTimer->tm_CurrentTick = 2.0f;
  damage(DMT_NUKE, 10);
  EXPECT_EQ(piece.GetHealth(), 25.0f);
  damage(DMT_BULLET, 10);
  EXPECT_EQ(piece.GetHealth(), 15.0f);
  _pTimer->tm_CurrentTick = 5.5f;
  // The piece has 15 health left after the bullet, so 20 destroys it once nukes count.
  damage(DMT_NUKE, 20);
  EXPECT_TRUE(pen->IsDestroyed());
}

TEST_F(DebrisPieceTest, AfterThreeToFiveSecondsItFadesForFiveAndEnds) {
  CEntityPointer pen = MakePiece(FLOAT3D(0, 10, 0), EIBT_ROCK);
  CDebris &piece = *static_cast<CDebris *>(pen.get());
  piece.SetPhysicsFlags(0);
  // The life is drawn at random, so the test reads the actual time from the piece and checks only
  // its range.
  const TIME tmFade = piece.GetTimerTime();
  EXPECT_GE(tmFade, 3.0f);
  EXPECT_LT(tmFade, 5.0f);
  RunTo(tmFade + 0.01f);
  ASSERT_TRUE(piece.m_bFading);
  EXPECT_EQ(piece.m_fFadeTime, 5.0f);
  // Halfway through the fade, 2.5 of 5 seconds, half the opacity is left: 255 * 0.5 = 127.5, cut
  // to 127.
  _pTimer->tm_CurrentTick = piece.m_fFadeStartTime + 2.5f;
  FLOAT3D vLight;
  COLOR colLight = 0, colAmbient = 0;
  // The faded alpha is written to the model's colour in this call, so it must come before the
  // colour is read. The light arguments are needed only to make the call.
  piece.AdjustShadingParameters(vLight, colLight, colAmbient);
  EXPECT_EQ(AlphaOf(piece.GetModelObject()->GetModelColor()), 127);
  // The checks at 4.9 and 5.1 seconds bracket the end of the fade, allowing for the length of a
  // tick.
  RunTo(piece.m_fFadeStartTime + 4.9f);
  EXPECT_FALSE(pen->IsDestroyed());
  RunTo(piece.m_fFadeStartTime + 5.1f);
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace
