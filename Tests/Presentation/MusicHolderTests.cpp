// The music holder: the fuss list the enemies keep, the music chosen by the fuss score, the cross-fading
// channels, forced tracks, and the level's counts.
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "common/ClassNames.h"
#include "common/EntityFrame.h"
#include "enemies/Woman.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/EnemySpawner.h"
#include "level/Trigger.h"
#include "presentation/MusicChanger.h"
#include "presentation/MusicHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

namespace {

class MusicHolderTest : public LibraryTest {
protected:
  CWorld wo;
  CMusicHolder *m_penHolder = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    _pClassRegistry->RegisterClass("Classes\\FussEnemy.ecl", &CWaitingEnemy_DLLClass);
    _pNetwork->ResetSession();
    _pSound->SetSoundLength(CTFileName("Music\\Event.ogg"), 1.0f);
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
    _pClassRegistry->UnregisterClass("Classes\\FussEnemy.ecl");
  }
  CMusicHolder *NewHolder() {
    m_penHolder = static_cast<CMusicHolder *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MusicHolder.ecl")));
    m_penHolder->m_fnmMusicLight = CTFileName("Music\\Light.ogg");
    m_penHolder->m_fnmMusicMedium = CTFileName("Music\\Medium.ogg");
    m_penHolder->m_fnmMusicHeavy = CTFileName("Music\\Heavy.ogg");
    m_penHolder->Initialize();
    return m_penHolder;
  }
  CWaitingEnemy *NewEnemy(FLOAT fScore, BOOL bTemplate = FALSE) {
    CWaitingEnemy *pen =
        static_cast<CWaitingEnemy *>(wo.CreateEntity_t(CPlacement3D(), &CWaitingEnemy_DLLClass));
    pen->m_iScore = fScore;
    pen->m_bTemplate = bTemplate;
    pen->Initialize();
    return pen;
  }
  void ChangeMusic(MusicType mt, const char *strFile, BOOL bForce) {
    EChangeMusic eChange;
    eChange.mtType = mt;
    eChange.fnMusic = CTFileName(strFile);
    eChange.fVolume = 1.0f;
    eChange.iForceStart = bForce;
    m_penHolder->SendEvent(eChange);
    wo.HandleSentEvents();
  }
  // Runs the holder's steps until the time, with the enemies making fuss all along.
  void RunWithFuss(TIME tmUntil, const std::vector<CWaitingEnemy *> &apen) {
    while (wo.CurrentTime() < tmUntil - 0.001f) {
      for (CWaitingEnemy *pen : apen)
        pen->AddToFuss();
      wo.RunTicks(1);
    }
  }
};

TEST_F(MusicHolderTest, TheLightTrackStartsAtOnce) {
  _pSound->ClearRecords();
  NewHolder();
  wo.RunUntil(0.5f);
  // The recorder shows each track played by the holder, paused at once, and the light one resumed.
  const std::vector<const CSoundRecord *> apsrLight = _pSound->FindPlays(CTFileName("Music\\Light.ogg"));
  ASSERT_EQ(apsrLight.size(), 1u);
  EXPECT_EQ(apsrLight[0]->sr_ulFlags, SOF_MUSIC | SOF_KEEPONPAUSE | SOF_LOOP);
  EXPECT_EQ(apsrLight[0]->sr_strOwnerClass, "MusicHolder");
  EXPECT_EQ(_pSound->FindPlays(CTFileName("Music\\Heavy.ogg")).size(), 1u);
  INDEX ctResumed = 0;
  for (const CSoundRecord &sr : _pSound->GetRecords()) {
    ctResumed +=
        sr.sr_eAction == CSoundRecord::SRA_RESUME && sr.sr_fnmSound == CTFileName("Music\\Light.ogg");
  }
  EXPECT_EQ(ctResumed, 1);
  CSoundObject &soLight = m_penHolder->m_asoMusic[MT_LIGHT][0];
  EXPECT_TRUE(soLight.IsPlaying());
  EXPECT_FALSE(soLight.IsPaused());
  EXPECT_EQ(soLight.so_ulFlags & SOF_LOOP, SOF_LOOP);
  EXPECT_GT(m_penHolder->m_afCurrentVolume[MT_LIGHT][0], 0.98f);
  // The others wait, paused, at the low level.
  EXPECT_TRUE(m_penHolder->m_asoMusic[MT_HEAVY][0].IsPaused());
  EXPECT_FLOAT_EQ(m_penHolder->m_afCurrentVolume[MT_HEAVY][0], 0.02f);
  EXPECT_FALSE(m_penHolder->m_asoMusic[MT_EVENT][0].IsPlaying());
  EXPECT_EQ(m_penHolder->m_aiSubChannel[MT_EVENT], 1);
}

// Fuss score and the music it leaves, step by step; heavy music never steps down to medium.
TEST_F(MusicHolderTest, TheScoreChoosesTheMusic) {
  NewHolder();
  CWaitingEnemy *penSmall = NewEnemy(500.0f);
  CWaitingEnemy *penBig = NewEnemy(1000.0f);
  wo.RunUntil(0.5f);
  RunWithFuss(1.0f, {penSmall});
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_MEDIUM);
  RunWithFuss(1.5f, {penSmall, penBig});
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_HEAVY);
  penBig->RemoveFromFuss();
  RunWithFuss(2.0f, {penSmall});
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_HEAVY);
  penSmall->RemoveFromFuss();
  wo.RunUntil(2.5f);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_LIGHT);
  // 1500 while light goes straight to heavy.
  RunWithFuss(3.0f, {penSmall, penBig});
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_HEAVY);
  // Heavy fades in, light fades out to a pause.
  RunWithFuss(6.0f, {penSmall, penBig});
  EXPECT_FALSE(m_penHolder->m_asoMusic[MT_HEAVY][0].IsPaused());
  EXPECT_GT(m_penHolder->m_afCurrentVolume[MT_HEAVY][0], 0.98f);
  EXPECT_TRUE(m_penHolder->m_asoMusic[MT_LIGHT][0].IsPaused());
}

TEST_F(MusicHolderTest, QuietEnemiesLeaveTheList) {
  NewHolder();
  CWaitingEnemy *pen = NewEnemy(500.0f);
  CWaitingEnemy *penOther = NewEnemy(50.0f);
  wo.RunUntil(0.5f);
  pen->AddToFuss();
  penOther->AddToFuss();
  EXPECT_EQ(pen->m_penMainMusicHolder.get(), m_penHolder);
  ASSERT_EQ(m_penHolder->m_cenFussMakers.size(), 2u);
  // The other keeps making fuss; the first made its last at 0.5 s.
  RunWithFuss(10.5f, {penOther});
  EXPECT_EQ(m_penHolder->m_cenFussMakers.size(), 2u);
  RunWithFuss(10.7f, {penOther});
  ASSERT_EQ(m_penHolder->m_cenFussMakers.size(), 1u);
  EXPECT_EQ(m_penHolder->m_cenFussMakers[0].get(), penOther);
  EXPECT_EQ(pen->m_penMainMusicHolder, nullptr);
}

// One boss registers; a second leaving while the first is registered says so and clears it.
TEST_F(MusicHolderTest, OneBossAtATime) {
  NewHolder();
  CWaitingEnemy *penBoss = NewEnemy(100.0f);
  CWaitingEnemy *penSecond = NewEnemy(100.0f);
  penBoss->m_bBoss = TRUE;
  penSecond->m_bBoss = TRUE;
  penBoss->AddToFuss();
  EXPECT_EQ(m_penHolder->m_penBoss.get(), penBoss);
  penSecond->AddToFuss();
  EXPECT_EQ(m_penHolder->m_penBoss.get(), penSecond);
  penBoss->RemoveFromFuss();
  EXPECT_EQ(_pConsole->CountLinesWith("More than one boss active!"), 1);
  EXPECT_EQ(m_penHolder->m_penBoss, nullptr);
  EXPECT_EQ(m_penHolder->m_cenFussMakers.size(), 1u);
}

// Only a boss leaving while the holder names another boss says so: the one boss leaving, or the last of two
// after the first cleared the holder's boss, says nothing.
TEST_F(MusicHolderTest, ABossLeavingWhileNoOtherIsNamedSaysNothing) {
  NewHolder();
  CWaitingEnemy *penOnly = NewEnemy(100.0f);
  penOnly->m_bBoss = TRUE;
  penOnly->AddToFuss();
  penOnly->RemoveFromFuss();
  EXPECT_EQ(_pConsole->CountLinesWith("More than one boss active!"), 0);

  CWaitingEnemy *penFirst = NewEnemy(100.0f);
  CWaitingEnemy *penSecond = NewEnemy(100.0f);
  penFirst->m_bBoss = TRUE;
  penSecond->m_bBoss = TRUE;
  penFirst->AddToFuss();
  penSecond->AddToFuss();
  penFirst->RemoveFromFuss();
  ASSERT_EQ(m_penHolder->m_penBoss, nullptr);
  penSecond->RemoveFromFuss();
  EXPECT_EQ(_pConsole->CountLinesWith("More than one boss active!"), 1);
  EXPECT_TRUE(m_penHolder->m_cenFussMakers.empty());
}

// Something else that carries the holder's name is no holder.
TEST_F(MusicHolderTest, WithoutAHolderNobodyJoins) {
  CWaitingEnemy *penDecoy = NewEnemy(0.0f);
  penDecoy->m_strName = "MusicHolder";
  CWaitingEnemy *pen = NewEnemy(100.0f);
  pen->AddToFuss();
  EXPECT_EQ(pen->m_penMainMusicHolder, nullptr);
  EXPECT_EQ(pen->m_tmLastFussTime, _pTimer->CurrentTick());
  pen->RemoveFromFuss();
  NewHolder();
  pen->AddToFuss();
  EXPECT_EQ(m_penHolder->m_cenFussMakers.size(), 1u);
}

// The list is not saved: a loaded enemy that was in it joins again.
TEST_F(MusicHolderTest, ALoadedEnemyRejoinsTheList) {
  NewHolder();
  CWaitingEnemy *pen = NewEnemy(100.0f);
  pen->AddToFuss();
  CTMemoryStream strm;
  wo.Save_t(strm);
  strm.SetPos_t(0);
  wo.Clear();
  CWorld woLoaded;
  woLoaded.Load_t(strm);
  CMusicHolder *penLoadedHolder = static_cast<CMusicHolder *>(woLoaded.GetEntityWithName("MusicHolder"));
  ASSERT_NE(penLoadedHolder, nullptr);
  ASSERT_EQ(penLoadedHolder->m_cenFussMakers.size(), 1u);
  EXPECT_EQ(penLoadedHolder->m_cenFussMakers[0]->GetClass(), &CWaitingEnemy_DLLClass);
}

TEST_F(MusicHolderTest, AForcedEventTrackPlaysOnceThenLightReturns) {
  _pSound->ClearRecords();
  NewHolder();
  wo.RunUntil(0.5f);
  ChangeMusic(MT_EVENT, "Music\\Event.ogg", TRUE);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_EVENT);
  ASSERT_EQ(_pSound->FindPlays(CTFileName("Music\\Event.ogg")).size(), 1u);
  EXPECT_EQ(_pSound->FindPlays(CTFileName("Music\\Event.ogg"))[0]->sr_ulFlags, SOF_MUSIC);
  EXPECT_EQ(m_penHolder->m_aiSubChannel[MT_EVENT], 0);
  EXPECT_EQ(m_penHolder->m_asoMusic[MT_EVENT][0].so_ulFlags & SOF_LOOP, 0u);
  wo.RunUntil(1.0f);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_EVENT);
  EXPECT_FALSE(m_penHolder->m_asoMusic[MT_EVENT][0].IsPaused());
  wo.RunUntil(2.0f);
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_LIGHT);
}

TEST_F(MusicHolderTest, AContinuousTrackStaysWhateverTheScore) {
  NewHolder();
  CWaitingEnemy *pen = NewEnemy(5000.0f);
  wo.RunUntil(0.5f);
  ChangeMusic(MT_CONTINUOUS, "Music\\Continuous.ogg", TRUE);
  RunWithFuss(2.0f, {pen});
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_CONTINUOUS);
  ChangeMusic(MT_LIGHT, "", TRUE);
  RunWithFuss(2.5f, {pen});
  EXPECT_EQ(m_penHolder->m_mtCurrentMusic, MT_HEAVY);
}

// Two changes of one type: the second file replaces the track that was there before both, and the first
// fades out.
TEST_F(MusicHolderTest, TwoChangesOfOneTypeSwapChannels) {
  NewHolder();
  wo.RunUntil(0.5f);
  ASSERT_EQ(m_penHolder->m_aiSubChannel[MT_LIGHT], 0);
  ChangeMusic(MT_LIGHT, "Music\\Second.ogg", FALSE);
  EXPECT_EQ(m_penHolder->m_aiSubChannel[MT_LIGHT], 1);
  ChangeMusic(MT_LIGHT, "Music\\Third.ogg", FALSE);
  EXPECT_EQ(m_penHolder->m_aiSubChannel[MT_LIGHT], 0);
  EXPECT_EQ(m_penHolder->m_asoMusic[MT_LIGHT][0].so_psdData->GetName(), CTFileName("Music\\Third.ogg"));
  wo.RunUntil(5.0f);
  EXPECT_FALSE(m_penHolder->m_asoMusic[MT_LIGHT][0].IsPaused());
  EXPECT_TRUE(m_penHolder->m_asoMusic[MT_LIGHT][1].IsPaused());
  // An empty file only sets the type's volume.
  ChangeMusic(MT_LIGHT, "", FALSE);
  EXPECT_EQ(m_penHolder->m_aiSubChannel[MT_LIGHT], 0);
}

TEST_F(MusicHolderTest, CountsTheLevelsEnemies) {
  NewEnemy(100.0f);
  NewEnemy(100.0f);
  NewEnemy(100.0f, TRUE);
  NewHolder();
  wo.RunUntil(0.5f);
  EXPECT_EQ(m_penHolder->m_ctEnemiesInWorld, 2);
  EXPECT_EQ(m_penHolder->m_ctSecretsInWorld, 0);
}

// A kamikaze carrier stands for two enemies, and so does each one a spawner of carriers will bring; a
// teleporter spawner brings none.
TEST_F(MusicHolderTest, CountsTheKamikazeACarrierBrings) {
  for (BOOL bCarrier : {TRUE, FALSE}) {
    CWoman *pen = static_cast<CWoman *>(wo.CreateEntity_t(CPlacement3D(), &CWoman_DLLClass));
    pen->m_bKamikazeCarrier = bCarrier;
    pen->Initialize();
  }
  CWoman *penTemplate = static_cast<CWoman *>(wo.CreateEntity_t(CPlacement3D(), &CWoman_DLLClass));
  penTemplate->m_bKamikazeCarrier = TRUE;
  penTemplate->m_bTemplate = TRUE;
  penTemplate->Initialize();
  struct Spawner {
    EnemySpawnerType est;
    INDEX ctTotal;
  };
  for (Spawner s : {Spawner{EST_RESPAWNER, 3}, Spawner{EST_TELEPORTER, 5}}) {
    CEnemySpawner *penSpawner = static_cast<CEnemySpawner *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\EnemySpawner.ecl")));
    penSpawner->m_estType = s.est;
    penSpawner->m_ctTotal = s.ctTotal;
    penSpawner->m_penTarget = penTemplate;
  }
  NewHolder();
  m_penHolder->CountEnemiesAndSecrets();
  EXPECT_EQ(m_penHolder->m_ctEnemiesInWorld, 2 + 1 + 3 * 2);
}

// Each trigger with a positive score is one secret; one whose score is given, or that has none, is not.
TEST_F(MusicHolderTest, CountsTheTriggersSecrets) {
  for (FLOAT fScore : {100.0f, 0.5f, 0.0f, -10.0f}) {
    CTrigger *pen =
        static_cast<CTrigger *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Trigger.ecl")));
    pen->m_fScore = fScore;
  }
  NewHolder();
  wo.RunUntil(0.5f);
  EXPECT_EQ(m_penHolder->m_ctSecretsInWorld, 2);
}

} // namespace

// A world or saved game may hold any number as a type's channel: it counts as channel 1 until a change
// swaps it to 0, and no step reads past the two channels.
TEST_F(MusicHolderTest, AChannelNumberFromAFileOtherThanZeroOrOneIsChannelOne) {
  NewHolder();
  wo.RunUntil(0.5f);
  m_penHolder->m_aiSubChannel[MT_LIGHT] = -2097086464;
  m_penHolder->m_aiSubChannel[MT_HEAVY] = 7;
  wo.RunUntil(1.0f);
  ChangeMusic(MT_LIGHT, "Music\\Second.ogg", FALSE);
  EXPECT_EQ(m_penHolder->m_aiSubChannel[MT_LIGHT], 0);
  EXPECT_EQ(m_penHolder->m_asoMusic[MT_LIGHT][0].so_psdData->GetName(), CTFileName("Music\\Second.ogg"));
  wo.RunUntil(5.0f);
  EXPECT_FALSE(m_penHolder->m_asoMusic[MT_LIGHT][0].IsPaused());
}
