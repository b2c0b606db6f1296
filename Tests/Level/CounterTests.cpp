// The counter: the countdown over ticks on the bit models with its rising tick, its restart and its single
// zero, and the edge values of its speed and start.
#include "LevelFixture.h"
#include "level/Counter.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

namespace {

using namespace LevelTestClasses;

class CounterTest : public LevelTest {
protected:
  CLevelReceiver *m_penZero = nullptr;
  std::vector<CLevelReceiver *> m_apenBits;
  void SetUp() override {
    LevelTest::SetUp();
    _pSound->ClearRecords();
    // Short ticks, so that each change of bit 0 can sound.
    _pSound->SetSoundLength(CTFileName("Sounds\\Menu\\Select.wav"), 0.01f);
    m_penZero = NewReceiver(FLOAT3D(0, 0, 5));
  }
  void TearDown() override {
    _pSound->ForgetSoundLengths();
    LevelTest::TearDown();
  }
  // A counter with textured bit models on its first ctBits bits, started and past its start-up delay.
  CCounter *NewCounter(INDEX iCountFrom, FLOAT fSpeed, INDEX ctBits = 3) {
    CCounter *pen = New<CCounter>("Classes\\Counter.ecl");
    pen->m_iCountFrom = iCountFrom;
    pen->m_fCountdownSpeed = fSpeed;
    pen->m_penZeroTarget = m_penZero;
    m_apenBits.clear();
    for (INDEX i = 0; i < ctBits; i++) {
      CLevelReceiver *penBit = NewReceiver(FLOAT3D((FLOAT)i, 2, 0));
      penBit->en_pmoModelObject = std::make_shared<CModelObject>();
      penBit->en_pmoModelObject->mo_toTexture.SetData(
          _pResourceStock->ObtainTexture(CTFileName("Models\\Editor\\Vector.tex")).get());
      pen->m_apenBit[i] = penBit;
      m_apenBits.push_back(penBit);
    }
    pen->Initialize();
    RunTo(wo.CurrentTime() + 0.2f);
    return pen;
  }
  // The value the bit models show.
  INDEX Shown() const {
    INDEX i = 0;
    for (size_t iBit = 0; iBit < m_apenBits.size(); iBit++)
      i |= m_apenBits[iBit]->en_pmoModelObject->mo_toTexture.GetAnim() << iBit;
    return i;
  }
  // Triggers it and follows it tick by tick to zero: the values shown, one per change, and the ticks taken.
  std::vector<INDEX> CountDown(CCounter *pen, INDEX &ctTicks) {
    Send(pen, ETrigger());
    std::vector<INDEX> ai{Shown()};
    for (ctTicks = 0; pen->m_fCount > 0.0f && ctTicks < 1000; ctTicks++) {
      wo.RunTicks(1);
      if (Shown() != ai.back()) ai.push_back(Shown());
    }
    return ai;
  }
  std::vector<FLOAT> TickPitches() const {
    std::vector<FLOAT> af;
    for (const CSoundRecord *psr : _pSound->FindPlays(CTFileName("Sounds\\Menu\\Select.wav")))
      af.push_back(psr->sr_fPitch);
    return af;
  }
};

// Over ticks: from 5 the bits show every value down to 0; the decrement grows from 0.01 to 1 a tick over the
// "Countdown speed", so the slow count takes far longer than a speed of 0 or less, which counts a whole step
// a tick; each change of bit 0 sounds the tick, higher each time.
TEST_F(CounterTest, CountsDownOverTicks) {
  struct Case {
    FLOAT fSpeed;
    INDEX ctMinTicks;
    INDEX ctMaxTicks;
  };
  for (const Case &c : {Case{12.0f, 40, 60}, Case{0.0f, 4, 4}, Case{-3.0f, 4, 4}}) {
    SCOPED_TRACE(c.fSpeed);
    _pSound->ClearRecords();
    m_penZero->m_rec = CRecord();
    CCounter *pen = NewCounter(5, c.fSpeed);
    EXPECT_EQ(Shown(), 5);
    _pSound->ClearRecords();
    INDEX ctTicks = 0;
    EXPECT_EQ(CountDown(pen, ctTicks), (std::vector<INDEX>{4, 3, 2, 1, 0}));
    EXPECT_GE(ctTicks, c.ctMinTicks);
    EXPECT_LE(ctTicks, c.ctMaxTicks);
    const std::vector<FLOAT> afPitch = TickPitches();
    // Bit 0 changes from 5 to 4, 3, 2, 1, 0.
    ASSERT_EQ(afPitch.size(), 5u);
    for (size_t i = 1; i < afPitch.size(); i++)
      EXPECT_GT(afPitch[i], afPitch[i - 1]);
    // Bit 0 clears while the count is still above 0 at a slow speed.
    EXPECT_GT(afPitch.back(), 2.5f);
    EXPECT_LE(afPitch.back(), 3.0f);
    wo.RunTicks(2);
    EXPECT_EQ(m_penZero->m_rec.Count(EVENTCODE_ETrigger), 1);
    EXPECT_EQ(m_penZero->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, nullptr);
  }
}

// A trigger during the countdown starts it again from the top; after zero, triggers do nothing.
TEST_F(CounterTest, RestartsAndZeroesOnce) {
  CCounter *pen = NewCounter(5, 12.0f);
  Send(pen, ETrigger());
  RunTo(wo.CurrentTime() + 1.5f);
  EXPECT_LT(pen->m_fCount, 4.0f);
  Send(pen, ETrigger());
  EXPECT_NEAR(pen->m_fCount, 4.99f, 1e-4f);
  RunTo(wo.CurrentTime() + 5.0f);
  EXPECT_EQ(pen->m_fCount, 0.0f);
  EXPECT_EQ(m_penZero->m_rec.Count(EVENTCODE_ETrigger), 1);
  Send(pen, ETrigger());
  RunTo(wo.CurrentTime() + 5.0f);
  EXPECT_EQ(pen->m_fCount, 0.0f);
  EXPECT_EQ(m_penZero->m_rec.Count(EVENTCODE_ETrigger), 1);
  EXPECT_EQ(pen->GetStateCount(), 0);
}

// A start of 0 or less is zero at once, at the top pitch, and the count never goes below 0; a start above
// 1023 counts from its full value and shows its ten lowest bits.
TEST_F(CounterTest, StartEdges) {
  for (INDEX iStart : {0, -5}) {
    SCOPED_TRACE(iStart);
    m_penZero->m_rec = CRecord();
    CCounter *pen = NewCounter(iStart, 12.0f);
    EXPECT_EQ(pen->m_fCount, 0.0f);
    Send(pen, ETrigger());
    wo.RunTicks(1);
    EXPECT_EQ(pen->m_fCount, 0.0f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(m_penZero->m_rec.Count(EVENTCODE_ETrigger), 1);
    EXPECT_FLOAT_EQ(pen->m_soTick.so_fPitch, 3.0f);
  }
  CCounter *pen = NewCounter(1030, 12.0f, 10);
  EXPECT_EQ(Shown(), 1030 & 1023);
  Send(pen, ETrigger());
  EXPECT_EQ(Shown(), 1029 & 1023);
  EXPECT_NEAR(pen->m_fCount, 1029.99f, 1e-3f);
}

// Bit rows whose entities have no model, or no textured one, are passed over.
TEST_F(CounterTest, UntexturedBitsAreSkipped) {
  CCounter *pen = New<CCounter>("Classes\\Counter.ecl");
  pen->m_iCountFrom = 3;
  pen->m_apenBit[0] = NewReceiver(FLOAT3D());
  CLevelReceiver *penBare = NewReceiver(FLOAT3D());
  penBare->en_pmoModelObject = std::make_shared<CModelObject>();
  pen->m_apenBit[1] = penBare;
  pen->Initialize();
  RunTo(0.3f);
  Send(pen, ETrigger());
  RunTo(1.0f);
  EXPECT_EQ(penBare->en_pmoModelObject->mo_toTexture.GetAnim(), 0);
  EXPECT_LT(pen->m_fCount, 3.0f);
}

} // namespace
