// The music changer end to end with the level's music holder: a forced event track, an unforced change that
// waits for its type, an empty file, a level without a holder, and the copier that shares its class id.
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "level/Copier.h"
#include "presentation/MusicChanger.h"
#include "presentation/MusicHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/World.h>

#include <string>

namespace {

class MusicChangerTest : public LibraryTest {
protected:
  CWorld wo;
  CMusicHolder *m_penHolder = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    _pClassRegistry->RegisterClass("Classes\\ChangerFussEnemy.ecl", &CWaitingEnemy_DLLClass);
    _pNetwork->ResetSession();
    _pSound->ClearRecords();
    _pSound->SetSoundLength(CTFileName("Music\\Fanfare.ogg"), 1.0f);
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
    _pClassRegistry->UnregisterClass("Classes\\ChangerFussEnemy.ecl");
  }
  void NewHolder() {
    m_penHolder = static_cast<CMusicHolder *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MusicHolder.ecl")));
    m_penHolder->m_fnmMusicLight = CTFileName("Music\\Light.ogg");
    m_penHolder->m_fnmMusicHeavy = CTFileName("Music\\Heavy.ogg");
    m_penHolder->Initialize();
  }
  // A changer with its defaults but for the file.
  CMusicChanger *NewChanger(const char *strMusic) {
    CMusicChanger *pen = static_cast<CMusicChanger *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MusicChanger.ecl")));
    pen->m_fnMusic = CTFileName(strMusic);
    return pen;
  }
  void Trigger(CEntity *pen) {
    pen->SendEvent(ETrigger());
    wo.HandleSentEvents();
  }
  static INDEX Plays(const char *strFile) { return (INDEX)_pSound->FindPlays(CTFileName(strFile)).size(); }
  static std::string HandlerNow(const CEntity *pen) {
    return pen->GetClass()->HandlerNameForState(pen->GetStateAt(pen->GetStateCount() - 1));
  }
};

// With its defaults a triggered changer puts its file on the event type and makes it current: the track
// plays once at once, and when it is over the holder returns to light music.
TEST_F(MusicChangerTest, ByDefaultATriggerPlaysTheFileOnceAsEventMusic) {
  NewHolder();
  CMusicChanger *pen = NewChanger("Music\\Fanfare.ogg");
  pen->Initialize();
  EXPECT_EQ(std::string(pen->GetDescription().c_str()), "event: Fanfare (1)");
  wo.RunUntil(0.5f);
  Trigger(pen);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_EVENT);
  ASSERT_EQ(Plays("Music\\Fanfare.ogg"), 1);
  EXPECT_EQ(_pSound->FindPlays(CTFileName("Music\\Fanfare.ogg"))[0]->sr_ulFlags, SOF_MUSIC);
  EXPECT_FLOAT_EQ(m_penHolder->m_fVolumeEvent, 1.0f);
  wo.RunUntil(1.0f);
  EXPECT_FALSE(m_penHolder->m_asoMusic[MT_EVENT][0].IsPaused());
  wo.RunUntil(2.0f);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_LIGHT);
  // It can be triggered again.
  Trigger(pen);
  EXPECT_EQ(Plays("Music\\Fanfare.ogg"), 2);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_EVENT);
}

// Without "Force start" a change of the heavy track only replaces it: light plays on, and the new track is
// heard once the fuss score asks for heavy music.
TEST_F(MusicChangerTest, AnUnforcedChangeWaitsForItsType) {
  NewHolder();
  CMusicChanger *pen = NewChanger("Music\\Battle.ogg");
  pen->m_mtType = MT_HEAVY;
  pen->m_bForceStart = FALSE;
  pen->m_fVolume = 0.5f;
  pen->Initialize();
  CWaitingEnemy *penEnemy =
      static_cast<CWaitingEnemy *>(wo.CreateEntity_t(CPlacement3D(), &CWaitingEnemy_DLLClass));
  penEnemy->m_iScore = 2000.0f;
  penEnemy->Initialize();
  wo.RunUntil(0.5f);
  Trigger(pen);
  wo.RunUntil(1.0f);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_LIGHT);
  const INDEX iNew = m_penHolder->SubChannel(MT_HEAVY);
  CSoundObject &soNew = m_penHolder->m_asoMusic[MT_HEAVY][iNew];
  ASSERT_EQ(Plays("Music\\Battle.ogg"), 1);
  EXPECT_TRUE(soNew.IsPaused());
  EXPECT_FLOAT_EQ(m_penHolder->m_fVolumeHeavy, 0.5f);
  while (wo.CurrentTime() < 3.0f) {
    penEnemy->AddToFuss();
    wo.RunTicks(1);
  }
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_HEAVY);
  EXPECT_FALSE(soNew.IsPaused());
  EXPECT_GT(m_penHolder->m_afCurrentVolume[MT_HEAVY][iNew], 0.98f);
  EXPECT_NEAR(soNew.so_fLeftVolume, 0.5f * m_penHolder->m_afCurrentVolume[MT_HEAVY][iNew], 1e-5f);
  // The heavy track of the level's start fades out.
  EXPECT_TRUE(m_penHolder->m_asoMusic[MT_HEAVY][1 - iNew].IsPaused());
}

// An empty "Music" only sets the type's volume: no track is played, the light track plays on.
TEST_F(MusicChangerTest, AnEmptyFileOnlySetsTheVolume) {
  NewHolder();
  CMusicChanger *pen = NewChanger("");
  pen->m_mtType = MT_LIGHT;
  pen->m_fVolume = 0.25f;
  pen->Initialize();
  wo.RunUntil(0.5f);
  const INDEX ctPlays = (INDEX)_pSound->FindPlays(CTFileName()).size();
  const INDEX iChannel = m_penHolder->SubChannel(MT_LIGHT);
  Trigger(pen);
  wo.RunUntil(1.0f);
  EXPECT_EQ((INDEX)_pSound->FindPlays(CTFileName()).size(), ctPlays);
  EXPECT_EQ(m_penHolder->SubChannel(MT_LIGHT), iChannel);
  EXPECT_FLOAT_EQ(m_penHolder->m_fVolumeLight, 0.25f);
  const CSoundObject &soLight = m_penHolder->m_asoMusic[MT_LIGHT][iChannel];
  EXPECT_TRUE(soLight.IsPlaying());
  EXPECT_NEAR(soLight.so_fLeftVolume, 0.25f * m_penHolder->m_afCurrentVolume[MT_LIGHT][iChannel], 1e-5f);
}

// Without a music holder each trigger says so and nothing else happens; something else by the holder's
// name is no holder.
TEST_F(MusicChangerTest, WithoutAHolderEachTriggerSaysSo) {
  CWaitingEnemy *penDecoy =
      static_cast<CWaitingEnemy *>(wo.CreateEntity_t(CPlacement3D(), &CWaitingEnemy_DLLClass));
  penDecoy->m_strName = "MusicHolder";
  penDecoy->Initialize();
  CMusicChanger *pen = NewChanger("Music\\Fanfare.ogg");
  pen->Initialize();
  wo.RunUntil(0.5f);
  Trigger(pen);
  Trigger(pen);
  EXPECT_EQ(_pConsole->CountLinesWith("No MusicHolder on this level, cannot change music!"), 2);
  EXPECT_EQ(Plays("Music\\Fanfare.ogg"), 0);
  EXPECT_EQ(HandlerNow(pen), "H0x00e10002_Main_03");
}

// The copier shares the changer's class id and so its state ids: 0x00e10002 is the changer's wait for
// triggers and the copier's pause after a copy. Each entity runs the states of its own class, in a world
// loaded from a save as well: a copier in its pause drops a trigger and changes no music.
TEST_F(MusicChangerTest, TheCopierWithTheSameIdsRunsItsOwnStates) {
  NewHolder();
  CMusicChanger *penChanger = NewChanger("Music\\Fanfare.ogg");
  penChanger->Initialize();
  CEntity *penTemplate = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, -50, 0), ANGLE3D(0, 0, 0)),
                                           CTFileName("Classes\\ChangerFussEnemy.ecl"));
  penTemplate->Initialize();
  CCopier *penCopier = static_cast<CCopier *>(wo.CreateEntity_t(
      CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Copier.ecl")));
  penCopier->m_penTarget = penTemplate;
  penCopier->Initialize();
  ASSERT_EQ(penCopier->GetClass()->dec_iID, penChanger->GetClass()->dec_iID);
  const auto Copies = [&] {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      if (pen != penTemplate && !pen->IsDestroyed() && pen->GetClass() == penTemplate->GetClass()) ct++;
    return ct;
  };
  wo.RunUntil(0.5f);
  Trigger(penCopier);
  ASSERT_EQ(Copies(), 1);
  ASSERT_EQ(penCopier->GetStateAt(penCopier->GetStateCount() - 1), CCopier::StateMain_03);
  ASSERT_EQ(penChanger->GetStateAt(penChanger->GetStateCount() - 1), CMusicChanger::StateMain_03);
  Trigger(penCopier);
  Trigger(penChanger);
  EXPECT_EQ(Copies(), 1);
  EXPECT_EQ(Plays("Music\\Fanfare.ogg"), 1);

  CTMemoryStream strm("changer and copier");
  wo.Save_t(strm);
  strm.SetPos_t(0);
  const ULONG ulChanger = penChanger->en_ulID, ulCopier = penCopier->en_ulID,
              ulTemplate = penTemplate->en_ulID;
  wo.Clear();
  wo.Load_t(strm);
  CEntity *penLoadedChanger = wo.EntityFromID(ulChanger);
  CEntity *penLoadedCopier = wo.EntityFromID(ulCopier);
  penTemplate = wo.EntityFromID(ulTemplate);
  ASSERT_NE(penLoadedChanger, nullptr);
  ASSERT_NE(penLoadedCopier, nullptr);
  ASSERT_NE(penTemplate, nullptr);
  Trigger(penLoadedCopier);
  EXPECT_EQ(Copies(), 1);
  EXPECT_EQ(Plays("Music\\Fanfare.ogg"), 1);
  wo.RunUntil(wo.CurrentTime() + 0.3f);
  Trigger(penLoadedCopier);
  Trigger(penLoadedChanger);
  EXPECT_EQ(Copies(), 2);
  EXPECT_EQ(Plays("Music\\Fanfare.ogg"), 2);
}

} // namespace
