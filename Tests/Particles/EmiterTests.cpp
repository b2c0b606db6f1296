// Emanating particles: the tick step (gravity, spin, swap-removal of the dead), the saved chunk and its
// damaged counts, and the drawing functions of the three emitter types.
#include "Support/ParticleFixture.h"

#include "particles/Emiter.h"

#include <Engine/Base/Stream.h>
#include <Engine/Models/Resources.h>

#include <cstring>

namespace {
// A particle alive from its birth for its life, at a position, falling from rest.
void Add(CEmiter &em, const FLOAT3D &vPos, TIME tmBirth, TIME tmLife, FLOAT fSize = 1.0f,
         COLOR col = 0xFFFFFFFFUL) {
  // The start speed is zero, so motion in a step comes from gravity alone. The fixed angle of 10
  // and spin of 90 a second are what the rotation checks below count on.
  em.AddParticle(vPos, FLOAT3D(0, 0, 0), 10.0f, 90.0f, tmBirth, tmLife, fSize, col);
}

// Copies the bytes out rather than casting, since an offset into the buffer need not be aligned.
// Nothing checks the range, so the caller asserts the buffer's size first.
SLONG ReadSlong(const std::vector<UBYTE> &aub, size_t iOffset) {
  SLONG sl = 0;
  std::memcpy(&sl, aub.data() + iOffset, sizeof(sl));
  return sl;
}
} // namespace

// Each test starts with an emitter already initialised for an owner that does not move under
// gravity, so em_vG is 10 downward; the step tests take their expected speeds from that.
class EmiterTest : public ParticleTest {
protected:
  CEmiter em;
  void SetUp() override {
    ParticleTest::SetUp();
    em.Initialize(Spawn(FLOAT3D(0, 0, 0)));
  }
};

TEST_F(EmiterTest, ConstructionAndInitialisationTakeTheOwnersGravityAndTheTick) {
  const CEmiter emNew;
  EXPECT_EQ(emNew.em_iEmiterType, ET_AIR_ELEMENTAL);
  EXPECT_FALSE(emNew.em_bInitialized);
  EXPECT_EQ(emNew.em_tmStart, -1.0f);
  EXPECT_EQ(emNew.em_vG, FLOAT3D(0, 1, 0));
  EXPECT_EQ(emNew.em_colGlobal, 0xFFFFFFFFUL);
  const CEmittedParticle ep;
  // A birth of -1 marks a particle as not yet born, so one left at its defaults is neither stepped
  // nor drawn.
  EXPECT_EQ(ep.ep_tmEmitted, -1.0f);
  EXPECT_EQ(ep.ep_colColor, 0xFFFFFFFFUL);

  // An owner that does not move under gravity gives 10 downward; one that does gives its own.
  CMovableModelEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  EXPECT_EQ(CEmiter::GetGravity(pen), FLOAT3D(0, -10, 0));
  // The flag makes GetGravity turn from the fixed 10 to the entity's own values: direction (1, 0,
  // 0) times strength 4 gives (4, 0, 0).
  pen->SetPhysicsFlags(pen->GetPhysicsFlags() | EPF_MOVABLE);
  pen->en_vGravityDir = FLOAT3D(1, 0, 0);
  pen->en_fGravityA = 4.0f;
  EXPECT_EQ(CEmiter::GetGravity(pen), FLOAT3D(4, 0, 0));

  // Initialising again keeps the particles and starts now, at gradient row 0.
  Add(em, FLOAT3D(0, 0, 0), 0.0f, 1.0f);
  // A row other than 0, so that the reset by the second Initialize shows.
  em.em_iGlobal = 3;
  SetTime(2.5f);
  em.Initialize(pen);
  EXPECT_TRUE(em.em_bInitialized);
  EXPECT_EQ(em.em_tmStart, 2.5f);
  EXPECT_EQ(em.em_iGlobal, 0);
  EXPECT_EQ(em.em_vG, FLOAT3D(4, 0, 0));
  EXPECT_EQ(em.em_aepParticles.size(), 1u);
}

TEST_F(EmiterTest, AStepMovesLivingParticlesUnderGravityAndKeepsUnbornOnes) {
  const FLOAT dt = CTimer::TickQuantum;
  Add(em, FLOAT3D(1, 2, 3), 0.0f, 1.0f, 1.0f, 0x11223344UL);
  // Its life would have ended at -1, well before the step at 0.5. A step that looked only at the
  // end of life would remove it, so the birth has to be tested first.
  Add(em, FLOAT3D(5, 5, 5), -1.0f, 0.0f);
  // Differs from the colour given to AddParticle, so the last colour checked below can only have
  // been copied from the current one during the step.
  em.em_aepParticles[0].ep_colColor = 0x55667788UL;
  SetTime(0.5f);
  // The clock only decides which particles are alive. However far it has jumped, one call moves
  // them by a single TickQuantum.
  em.AnimateParticles();
  ASSERT_EQ(em.em_aepParticles.size(), 2u);
  const CEmittedParticle &ep = em.em_aepParticles[0];
  EXPECT_EQ(ep.ep_vLastPos, FLOAT3D(1, 2, 3));
  EXPECT_FLOAT_EQ(ep.ep_vSpeed(2), -10.0f * dt);
  // The position takes the new speed.
  EXPECT_FLOAT_EQ(ep.ep_vPos(2), 2.0f - 10.0f * dt * dt);
  // The last values are those from before the step; the drawing functions blend from them to the
  // current ones between ticks.
  EXPECT_FLOAT_EQ(ep.ep_fLastRot, 10.0f);
  EXPECT_FLOAT_EQ(ep.ep_fRot, 10.0f + 90.0f * dt);
  EXPECT_EQ(ep.ep_colLastColor, 0x55667788UL);
  // A particle not alive yet stays as it was, however long ago its life would have ended.
  EXPECT_EQ(em.em_aepParticles[1].ep_vPos, FLOAT3D(5, 5, 5));
  EXPECT_EQ(em.em_aepParticles[1].ep_vLastPos, FLOAT3D(5, 5, 5));
}

TEST_F(EmiterTest, AParticleLivesThroughItsLastTickAndTheDeadAreReplacedByTheLast) {
  // Dies at 1.0, lives to 2.0, dies at 1.0.
  Add(em, FLOAT3D(0, 0, 0), 0.0f, 1.0f);
  // The x positions 0, 7 and 9 tell the particles apart after they change slots, as gravity acts
  // along y only.
  Add(em, FLOAT3D(7, 0, 0), 0.0f, 2.0f);
  Add(em, FLOAT3D(9, 0, 0), 0.0f, 1.0f);
  SetTime(1.0f);
  // At 1.0 the age of two of them equals their life exactly, and that still counts as alive: all
  // three must stay and fall.
  em.AnimateParticles();
  ASSERT_EQ(em.em_aepParticles.size(), 3u);
  for (const CEmittedParticle &ep : em.em_aepParticles)
    EXPECT_LT(ep.ep_vPos(2), 0.0f);

  // The first and the last die together: the last moves into the first's slot and is removed there, and the
  // survivor, moved into slot 0 in turn, is stepped in the same call.
  SetTime(1.05f);
  // Slot 0 is looked at three times: it holds x = 0 (dead), then x = 9 (dead), then x = 7, which
  // lives to 2.0. Moving on to the next slot after a removal would leave the second dead particle
  // in place.
  em.AnimateParticles();
  ASSERT_EQ(em.em_aepParticles.size(), 1u);
  EXPECT_EQ(em.em_aepParticles[0].ep_vPos(1), 7.0f);
  // Two calls at -10 a second squared for a tick each make -20 ticks' worth, so the survivor was
  // stepped exactly once in each call despite being moved.
  EXPECT_FLOAT_EQ(em.em_aepParticles[0].ep_vSpeed(2), -20.0f * CTimer::TickQuantum);
}

TEST_F(EmiterTest, TheChunkRoundTripsWithItsLayout) {
  em.em_iEmiterType = ET_FIREWORKS01;
  em.em_tmStart = 3.0f;
  em.em_fReserved = 0.25f;
  em.em_vG = FLOAT3D(0, -7, 1);
  em.em_colGlobal = 0x80FF40FFUL;
  em.em_iGlobal = 5;
  Add(em, FLOAT3D(1, 2, 3), 4.0f, 2.0f, 0.5f, 0xFF0000FFUL);
  Add(em, FLOAT3D(4, 5, 6), -1.0f, 1.0f);
  CTMemoryStream strm;
  // The numbers before and after the chunk show that it can start in mid-stream and that reading
  // stops exactly at its end.
  strm.Write_t(SLONG(77));
  em.Write_t(strm);
  strm.Write_t(SLONG(88));
  const std::vector<UBYTE> &aub = strm.GetBytes();
  // 4 bytes for the leading number, a 40-byte header, two records of 68 and 4 for the trailing
  // number: 184. The header starts at offset 4 and the first record at 44, from which the offsets
  // below follow.
  ASSERT_EQ(aub.size(), 4u + 40u + 2u * 68u + 4u);
  EXPECT_EQ(std::memcmp(aub.data() + 4, "EMT0", 4), 0);
  EXPECT_EQ(ReadSlong(aub, 8), 2);
  EXPECT_EQ(ReadSlong(aub, 12), ET_FIREWORKS01);
  EXPECT_EQ(ReadSlong(aub, 40), 5);
  // A particle record: its birth time at 56, its size at 64.
  FLOAT fBirth = 0.0f;
  std::memcpy(&fBirth, aub.data() + 44 + 56, 4);
  EXPECT_EQ(fBirth, 4.0f);

  strm.SetPos_t(0);
  SLONG sl = 0;
  strm.Read_t(sl);
  CEmiter emRead;
  emRead.Read_t(strm);
  strm.Read_t(sl);
  EXPECT_EQ(sl, 88);
  EXPECT_TRUE(emRead.em_bInitialized);
  EXPECT_EQ(emRead.em_iEmiterType, ET_FIREWORKS01);
  EXPECT_EQ(emRead.em_tmStart, 3.0f);
  EXPECT_EQ(emRead.em_fReserved, 0.25f);
  EXPECT_EQ(emRead.em_vG, FLOAT3D(0, -7, 1));
  EXPECT_EQ(emRead.em_colGlobal, 0x80FF40FFUL);
  EXPECT_EQ(emRead.em_iGlobal, 5);
  ASSERT_EQ(emRead.em_aepParticles.size(), 2u);
  // Compares memory rather than fields, so it relies on CEmittedParticle taking up the same 68
  // bytes as its saved record. A field added to the type changes the chunk's layout too.
  EXPECT_EQ(std::memcmp(emRead.em_aepParticles.data(), em.em_aepParticles.data(), 2 * 68), 0);
}

TEST_F(EmiterTest, AnEmitterNotInitialisedSavesNothingAndLoadingPassesOverOtherChunks) {
  const CEmiter emIdle;
  CTMemoryStream strm;
  emIdle.Write_t(strm);
  EXPECT_EQ(strm.GetStreamSize(), 0);
  // The ID of some other chunk. Read_t has to leave the position at 0 after seeing it, so that the
  // chunk's own reader can still find it.
  strm.WriteID_t("MSGS");
  strm.SetPos_t(0);
  CEmiter emRead;
  emRead.Read_t(strm);
  EXPECT_EQ(strm.GetPos_t(), 0);
  EXPECT_FALSE(emRead.em_bInitialized);
  // At the stream's end too.
  CTMemoryStream strmEmpty;
  emRead.Read_t(strmEmpty);
  EXPECT_FALSE(emRead.em_bInitialized);
}

TEST_F(EmiterTest, ACountThatIsNegativeOrPastTheStreamIsAStreamErrorAndLeavesTheEmitter) {
  Add(em, FLOAT3D(1, 1, 1), 0.0f, 1.0f);
  CTMemoryStream strmGood("saved emitter");
  em.Write_t(strmGood);
  const std::vector<UBYTE> aubGood = strmGood.GetBytes();
  // The good chunk holds one particle, 68 bytes after the header. A count of 2 needs 136, the
  // largest count overflows 32 bits once multiplied by 68, and the last case has the right count
  // but only 67 bytes left.
  struct Case {
    SLONG slCount;
    size_t ctDroppedBytes;
  } acases[] = {{-1, 0}, {2, 0}, {0x7FFFFFFF, 0}, {1, 1}};
  for (const Case &c : acases) {
    std::vector<UBYTE> aub = aubGood;
    // The count follows the four-byte ID; this chunk starts at offset 0 of the stream.
    std::memcpy(aub.data() + 4, &c.slCount, 4);
    aub.resize(aub.size() - c.ctDroppedBytes);
    CTMemoryStream strm("saved emitter");
    strm.SetBytes(aub);
    CEmiter emRead;
    // A particle already in the emitter must survive the failed read, so Read_t may replace
    // nothing before it has accepted the count.
    Add(emRead, FLOAT3D(3, 3, 3), 0.0f, 1.0f);
    try {
      emRead.Read_t(strm);
      ADD_FAILURE() << "count " << c.slCount << " was read";
    } catch (const CTString &strError) {
      // The message has to name the stream, so that a damaged file can be told from others.
      EXPECT_NE(std::string(strError.c_str()).find("saved emitter"), std::string::npos) << strError.c_str();
    }
    EXPECT_FALSE(emRead.em_bInitialized);
    ASSERT_EQ(emRead.em_aepParticles.size(), 1u);
    EXPECT_EQ(emRead.em_aepParticles[0].ep_vPos, FLOAT3D(3, 3, 3));
  }
}

// --- the drawing functions ---

class EmiterDrawTest : public EmiterTest {
protected:
  // Each shared texture with a copy of it as it was before SetRows changed it. Call SetRows once
  // per texture in a test: the copies go back in the order taken, so a second copy would bring
  // back the first call's rows.
  std::vector<std::pair<CTextureData *, CTextureData>> asaved;
  void TearDown() override {
    for (auto &[ptd, tdSaved] : asaved)
      *ptd = tdSaved;
    EmiterTest::TearDown();
  }
  // Gives a shared gradient rows of their own for the test (row r runs from colour r to white).
  void SetRows(ParticleTextureKey ptk, INDEX ctWidth, const std::vector<COLOR> &acolRowStarts) {
    CTextureData *ptd = ParticleTextureObject(ptk).GetData();
    asaved.emplace_back(ptd, *ptd);
    ptd->td_pixWidth = ctWidth;
    ptd->td_pixHeight = INDEX(acolRowStarts.size());
    ptd->td_aacolRowGradients.clear();
    for (COLOR col : acolRowStarts)
      ptd->td_aacolRowGradients.push_back({col, 0xFFFFFFFFUL});
    // Must come last: the texels are rebuilt from the size and the rows set above.
    ptd->MakeTexels();
  }
  // Expected colours are read from the texture itself, so the tests pin down which column and row
  // is used, not how the gradient is blended.
  COLOR Texel(ParticleTextureKey ptk, INDEX iColumn, INDEX iRow = 0) {
    return ParticleTextureObject(ptk).GetData()->GetTexel(iColumn, iRow);
  }
};

TEST_F(EmiterDrawTest, AnUnknownTypeDrawsNothingAndUnbornParticlesAreNotDrawn) {
  Add(em, FLOAT3D(0, 0, 0), 0.0f, 1.0f);
  Add(em, FLOAT3D(0, 0, 0), -1.0f, 1.0f);
  for (INDEX iType : {ET_AIR_ELEMENTAL, ET_SUMMONER_STAFF, ET_FIREWORKS01}) {
    _aprcParticleCalls.clear();
    em.em_iEmiterType = iType;
    em.RenderParticles();
    EXPECT_EQ(Squares(), 1) << iType;
  }
  _aprcParticleCalls.clear();
  // None of the three types known to RenderParticles.
  em.em_iEmiterType = 4;
  em.RenderParticles();
  EXPECT_TRUE(_aprcParticleCalls.empty());
}

TEST_F(EmiterDrawTest, StaffSparksRunThroughTheGradientOverTheirLifeAtTheLerpedPlace) {
  SetRows(PTK_SUMMONER_STAFF_GRADIENT, 256, {0x000000FFUL});
  em.em_iEmiterType = ET_SUMMONER_STAFF;
  Add(em, FLOAT3D(0, 0, 0), 2.0f, 1.0f, 0.3f);
  // Only the current place and angle are set; the last ones keep the values from Add, (0, 0, 0)
  // and 10. At a lerp factor of 0.5 that gives x = 1 and an angle of 20.
  em.em_aepParticles[0].ep_vPos = FLOAT3D(2, 0, 0);
  em.em_aepParticles[0].ep_fRot = 30.0f;
  struct Case {
    TIME tmNow;
    INDEX iColumn;
  } acases[] = {{2.0f, 0}, {2.5f, 127}, {3.0f, 255}, {9.0f, 255}};
  // The column is the lived share of the life times 255, cut to a whole number: at 2.5 it is 0.5 *
  // 255 = 127. Drawing removes nothing, so at 9.0 the particle is still drawn, held at the last
  // column.
  for (const Case &c : acases) {
    _aprcParticleCalls.clear();
    SetTime(c.tmNow);
    _pTimer->tm_fLerpFactor = 1.0f;
    em.RenderParticles();
    auto apc = Calls("Particle_RenderSquare");
    ASSERT_EQ(apc.size(), 1u);
    EXPECT_EQ(apc[0]->pc_col, Texel(PTK_SUMMONER_STAFF_GRADIENT, c.iColumn)) << c.tmNow;
  }
  // Half way between ticks the spark is drawn half way from its last place and turn.
  _aprcParticleCalls.clear();
  _pTimer->tm_fLerpFactor = 0.5f;
  em.RenderParticles();
  auto apc = Calls("Particle_RenderSquare");
  EXPECT_EQ(apc[0]->pc_avPoints[0], FLOAT3D(1, 0, 0));
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], 0.3f);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[1], 20.0f);
  EXPECT_EQ(Textures().front(), Tex(PTK_ITEM_STAR01));
}

TEST_F(EmiterDrawTest, FireworksRunTheGradientTwiceAndKeepTheirRowInsideIt) {
  SetRows(PTK_FIREWORKS01_GRADIENT, 256, {0x000000FFUL, 0xFF0000FFUL, 0x00FF00FFUL});
  em.em_iEmiterType = ET_FIREWORKS01;
  em.em_colGlobal = 0xFFFFFFFFUL;
  Add(em, FLOAT3D(0, 0, 0), 2.0f, 2.0f);
  struct Case {
    INDEX iRow;
    TIME tmNow;
    INDEX iColumn;
    INDEX iTexelRow;
  } acases[] = {
      {1, 2.0f, 0, 1},  {1, 2.998f, 254, 1},        {1, 3.0f, 0, 1}, {1, 1.0f, 0, 1}, {1000, 2.0f, 0, 2},
      {-5, 2.0f, 0, 0}, {0x7FFFFFFF, 3.5f, 127, 2},
  };
  // The share of life is doubled and wraps at 1: at 2.998 it is 0.998, column 254; at 3.0 it is
  // back at column 0; at 3.5 it is half way through the second run, column 127. Before the birth
  // it is held at 0. Rows outside the three are held at the nearest one, so -5 reads row 0 and
  // 1000 reads row 2.
  for (const Case &c : acases) {
    _aprcParticleCalls.clear();
    em.em_iGlobal = c.iRow;
    SetTime(c.tmNow);
    em.RenderParticles();
    auto apc = Calls("Particle_RenderSquare");
    ASSERT_EQ(apc.size(), 1u);
    EXPECT_EQ(apc[0]->pc_col, Texel(PTK_FIREWORKS01_GRADIENT, c.iColumn, c.iTexelRow))
        << "row " << c.iRow << " at " << c.tmNow;
  }
  // The particle's and the emitter's colours tint the gradient.
  _aprcParticleCalls.clear();
  em.em_iGlobal = 0;
  em.em_colGlobal = 0xFF0000FFUL;
  SetTime(3.0f);
  em.RenderParticles();
  EXPECT_EQ(Calls("Particle_RenderSquare")[0]->pc_col,
            MulColors(Texel(PTK_FIREWORKS01_GRADIENT, 0, 0), 0xFF0000FFUL));
}

TEST_F(EmiterDrawTest, WindPuffsGrowToTwiceTheirSizeAndTakeTheirFrameFromTheBirth) {
  em.em_iEmiterType = ET_AIR_ELEMENTAL;
  Add(em, FLOAT3D(0, 0, 0), 1.0f, 2.0f, 2.0f);
  for (TIME tm : {1.0f, 2.0f, 3.0f, 5.0f}) {
    _aprcParticleCalls.clear();
    SetTime(tm);
    em.RenderParticles();
    // With a size of 2 the puff is drawn at 3 at birth, 4.5 half way and 6 at the end of its life,
    // and stays at 6 afterwards.
    const FLOAT fRatio = Clamp((tm - 1.0f) / 2.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(Calls("Particle_RenderSquare")[0]->pc_afValues[0], (1.5f * fRatio + 1.5f) * 2.0f);
    // 123345 % 1024 is 465, which divides by 3, so the column is 1. The same column is expected at
    // all four times: a puff keeps its frame while it ages.
    const INDEX r = 123345 % 1024;
    EXPECT_EQ(Calls("Particle_SetTexturePart")[0]->pc_aiValues, (std::vector<INDEX>{128, 128, r % 3 + 1, 0}));
  }
  EXPECT_EQ(Textures().front(), Tex(PTK_TWISTER));
}

// --- model glows ---

class ModelGlowTest : public ParticleTest {
protected:
  CEntity *penGlowing = nullptr;
  void SetUp() override {
    ParticleTest::SetUp();
    // Five vertices a unit apart up the model's height, a unit out from its centre line.
    std::vector<std::vector<CTString>> aastr;
    for (INDEX i = 0; i < 5; i++)
      aastr.push_back({"vertex", "1", CTString(std::to_string(i).c_str()), "0"});
    // Has to precede SetModel below, which loads the model under this name.
    _pResourceStock->Describe_t(CTFileName("Models\\Test\\Glowing.mdl"), aastr, "test", 1);
    penGlowing = Spawn(FLOAT3D(0, 0, 0));
    penGlowing->InitAsModel();
    EXPECT_TRUE(penGlowing->SetModel(CTFileName("Models\\Test\\Glowing.mdl")));
  }
  void TearDown() override {
    ParticleTest::TearDown();
    // Drops the described model, so that it does not stay in the stock for later tests.
    _pResourceStock->Clear();
  }
  std::vector<FLOAT3D> GlowPlaces() {
    std::vector<FLOAT3D> av;
    for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
      av.push_back(pc->pc_avPoints[0]);
    return av;
  }
};

TEST_F(ModelGlowTest, TheStepPicksTheVerticesAndTheLastIsNeverDrawn) {
  struct Case {
    FLOAT fStep;
    std::vector<FLOAT> afHeights;
  } acases[] = {
      {2.0f, {0, 2}},
      {1.0f, {0, 1, 2, 3}},
      // A step below 1 would never advance; it counts as 1.
      {0.5f, {0, 1, 2, 3}},
      {0.0f, {0, 1, 2, 3}},
      {-4.0f, {0, 1, 2, 3}},
      {2.5f, {0, 2}},
  };
  for (const Case &c : acases) {
    _aprcParticleCalls.clear();
    // The end time lies far beyond the last five seconds, so no blinking affects these draws.
    Particles_ModelGlow(penGlowing, 1000000.0f, PT_STAR05, 0.15f, c.fStep, 0.0f, 0xFF00FF00UL);
    std::vector<FLOAT> afHeights;
    for (const FLOAT3D &v : GlowPlaces())
      afHeights.push_back(v(2));
    EXPECT_EQ(afHeights, c.afHeights) << c.fStep;
    // The vertices pass through this shared array, and each call has to leave it empty again.
    EXPECT_TRUE(StackArray.empty());
  }
  // The bare model object's glow, placed and turned by a placement.
  _aprcParticleCalls.clear();
  Particles_ModelGlow2(penGlowing->GetModelObject(), CPlacement3D(FLOAT3D(0, 10, 0), ANGLE3D(90, 0, 0)),
                       1000000.0f, PT_STAR05, 0.15f, 2.0f, 0.0f, 0xFF00FF00UL);
  const std::vector<FLOAT3D> av = GlowPlaces();
  ASSERT_EQ(av.size(), 2u);
  // The second glow is vertex 2: its height of 2 plus the placement's 10 gives 12.
  EXPECT_NEAR(av[1](2), 12.0f, 1e-4f);
  // The quarter turn carries the vertex's offset from x to z. Abs keeps the check independent of
  // the direction of the turn.
  EXPECT_NEAR(Abs(av[1](3)), 1.0f, 1e-4f);
}

TEST_F(ModelGlowTest, TheGlowBlinksInItsLastFiveSeconds) {
  SetTime(100.0f);
  struct Case {
    TIME tmEnd;
    ULONG ulAlpha;
  } acases[] = {
      {110.0f, 255},
      {104.4f, ULONG(std::lround((0.5f - std::cos(4.4f * 5.654867f) * 0.5f) * 255.0f))},
      {1000000.0f, 255},
  };
  // With 10 seconds left the glow is at full strength. With 4.4 left the cosine is about 0.969,
  // which gives an alpha of about 4 out of 255.
  for (const Case &c : acases) {
    _aprcParticleCalls.clear();
    Particles_ModelGlow(penGlowing, c.tmEnd, PT_STAR08, 0.15f, 2.0f, 0.03f, 0xFF777700UL);
    auto apc = Calls("Particle_RenderSquare");
    ASSERT_FALSE(apc.empty());
    // The tolerance of 1 allows for rounding the alpha to a whole number in a different way.
    EXPECT_NEAR(FLOAT(apc[0]->pc_col & 0xFF), FLOAT(c.ulAlpha), 1.0f) << c.tmEnd;
    // Blinking changes the alpha byte alone; the colour passed in stays as given.
    EXPECT_EQ(apc[0]->pc_col & 0xFFFFFF00UL, 0xFF777700UL);
  }
  EXPECT_EQ(Calls("Particle_PrepareTexture")[0]->pc_aiValues[0], INDEX(PBT_ADDALPHA));
  // An entity without a model shows no glow.
  _aprcParticleCalls.clear();
  Particles_ModelGlow(Spawn(FLOAT3D(0, 0, 0)), 110.0f, PT_STAR08, 0.15f, 2.0f, 0.03f, 0xFF777700UL);
  EXPECT_TRUE(_aprcParticleCalls.empty());
}
