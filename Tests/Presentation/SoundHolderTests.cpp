// The placed sound: its corrected ranges and volume, the play flags, the start by itself at and after the
// level's start, starts and stops by events, the end, a file outside the data folder, and a broken parent.
#include "ModelHolderFixture.h"

#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

using namespace ModelHolderTestClasses;

namespace {

constexpr const char *Hum = "Sounds\\Tests\\Hum.wav";

class SoundHolderTest : public ModelHolderTest {
protected:
  void SetUp() override {
    ModelHolderTest::SetUp();
    _pSound->ClearRecords();
  }
  CSoundHolder *NewSound(const char *strFile = Hum) {
    CSoundHolder *pen = static_cast<CSoundHolder *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CSoundHolder_DLLClass));
    pen->m_fnSound = CTFileName(strFile);
    return pen;
  }
  static INDEX Plays(const char *strFile = Hum) {
    return (INDEX)_pSound->FindPlays(CTFileName(strFile)).size();
  }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
};

// A hot spot below 0 is 0, a fall-off below the hot spot is the hot spot, the volume stays 0 to 4; the flags
// are 3-D always, with loop, surround and volumetric as asked.
TEST_F(SoundHolderTest, RangesVolumeAndFlags) {
  struct Case {
    FLOAT fFallOff, fHotSpot, fVolume;
    BOOL bLoop, bSurround, bVolumetric;
    FLOAT fFallOffPlayed, fHotSpotPlayed, fVolumePlayed;
    ULONG ulFlags;
  };
  const Case acases[] = {
      {50, 80, 1, TRUE, FALSE, TRUE, 80, 80, 1, SOF_3D | SOF_LOOP | SOF_VOLUMETRIC},
      {20, -5, 6, FALSE, TRUE, FALSE, 20, 0, 4, SOF_3D | SOF_SURROUND},
      {100, 50, -1, FALSE, FALSE, FALSE, 100, 50, 0, SOF_3D},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.ulFlags);
    _pSound->ClearRecords();
    CSoundHolder *pen = NewSound();
    pen->m_rFallOff = c.fFallOff;
    pen->m_rHotSpot = c.fHotSpot;
    pen->m_fVolume = c.fVolume;
    pen->m_bLoop = c.bLoop;
    pen->m_bSurround = c.bSurround;
    pen->m_bVolumetric = c.bVolumetric;
    Started(pen);
    wo.RunTicks(10);
    Send(pen, EStart());
    const std::vector<const CSoundRecord *> apsr = _pSound->FindPlays(CTFileName(Hum));
    ASSERT_EQ(apsr.size(), 1U);
    EXPECT_EQ(apsr[0]->sr_fFalloff, c.fFallOffPlayed);
    EXPECT_EQ(apsr[0]->sr_fHotSpot, c.fHotSpotPlayed);
    EXPECT_EQ(apsr[0]->sr_f3DVolume, c.fVolumePlayed);
    EXPECT_EQ(apsr[0]->sr_ulFlags, c.ulFlags);
    EXPECT_EQ(pen->m_strDescription, "Hum");
  }
}

// Placed in the level it starts by itself half a second in; made during play, at once; without "Auto start"
// never.
TEST_F(SoundHolderTest, AutoStartAtAndAfterTheLevelsStart) {
  CSoundHolder *pen = NewSound();
  pen->m_bAutoStart = TRUE;
  Started(pen);
  CSoundHolder *penQuiet = NewSound("Sounds\\Tests\\Quiet.wav");
  Started(penQuiet);
  wo.RunTicks(9);
  EXPECT_EQ(Plays(), 0);
  wo.RunTicks(1);
  EXPECT_EQ(Plays(), 1);
  EXPECT_EQ(_pSound->FindPlays(CTFileName(Hum))[0]->sr_tmTime, 0.5f);
  CSoundHolder *penLater = NewSound("Sounds\\Tests\\Later.wav");
  penLater->m_bAutoStart = TRUE;
  Started(penLater);
  EXPECT_EQ(Plays("Sounds\\Tests\\Later.wav"), 1);
  wo.RunTicks(20);
  EXPECT_EQ(Plays("Sounds\\Tests\\Quiet.wav"), 0);
}

// Started, stopped and started again after a single play is over; the end removes the holder.
TEST_F(SoundHolderTest, StartsStopsAndEnds) {
  CSoundHolder *pen = NewSound();
  pen->m_bLoop = FALSE;
  Started(pen);
  wo.RunTicks(10);
  Send(pen, EStart());
  EXPECT_TRUE(pen->m_soSound.IsPlaying());
  Send(pen, EStop());
  EXPECT_FALSE(pen->m_soSound.IsPlaying());
  Send(pen, EStart());
  wo.RunTicks(30);
  EXPECT_FALSE(pen->m_soSound.IsPlaying());
  Send(pen, EStart());
  EXPECT_EQ(Plays(), 3);
  Send(pen, EEnd());
  EXPECT_TRUE(pen->IsDestroyed());
}

// A sound named outside the data folder warns and plays nothing; the holder goes on waiting.
TEST_F(SoundHolderTest, ASoundOutsideTheDataFolderPlaysNothing) {
  CSoundHolder *pen = NewSound("..\\Outside.wav");
  Started(pen);
  wo.RunTicks(10);
  Send(pen, EStart());
  EXPECT_EQ(Plays("..\\Outside.wav"), 0);
  EXPECT_TRUE(Printed("Outside.wav")) << _pConsole->con_strLog.str_String;
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CSoundHolder::StateMain_04);
}

// When what it hangs on breaks, a "Destroyable" holder falls silent; either kind takes no event after it.
TEST_F(SoundHolderTest, ABrokenParentEndsItsEvents) {
  for (BOOL bDestroyable : {TRUE, FALSE}) {
    SCOPED_TRACE(bDestroyable);
    _pSound->ClearRecords();
    CSoundHolder *pen = NewSound();
    pen->m_bDestroyable = bDestroyable;
    Started(pen);
    wo.RunTicks(10);
    Send(pen, EStart());
    Send(pen, ERangeModelDestruction());
    EXPECT_EQ(pen->m_soSound.IsPlaying(), !bDestroyable);
    Send(pen, EStop());
    EXPECT_EQ(pen->m_soSound.IsPlaying(), !bDestroyable);
    Send(pen, EStart());
    EXPECT_EQ(Plays(), 1);
  }
}

// The editor's stretch widens both ranges; the precache keeps the sound by name.
TEST_F(SoundHolderTest, StretchAndPrecache) {
  CSoundHolder *pen = NewSound();
  pen->MirrorAndStretch(2.0f, TRUE);
  EXPECT_EQ(pen->m_rFallOff, 200.0f);
  EXPECT_EQ(pen->m_rHotSpot, 100.0f);
  pen->Precache();
  ASSERT_NE(pen->m_aps.GetData(), nullptr);
  EXPECT_EQ(pen->m_aps.GetData()->GetName(), CTFileName(Hum));
  pen->m_fnSound = CTFileName("..\\Outside.wav");
  pen->Precache();
  EXPECT_EQ(pen->m_aps.GetData(), nullptr);
}

} // namespace
