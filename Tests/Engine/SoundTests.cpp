// Sound objects in game time, the recorder, the listener, sound properties and force feedback.
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <gtest/gtest.h>

#include <limits>

namespace SoundTestClasses {

constexpr ULONG SOUND_Fire = (985 << 8) | 1;
constexpr ULONG SOUND_Hum = (985 << 8) | 2;
// Equal to SOUND_Fire, which does no harm: one number is looked up among the properties and the
// other among the components.
constexpr ULONG PROPERTY_Sound = (985 << 8) | 1;

class CSoundMaker : public CRationalEntity {
public:
  CSoundObject m_soSound;
  // The owner has to be this very entity, because the recorder takes the owner's ID and class name
  // from it.
  void SetDefaultProperties() override {
    m_soSound.SetOwner(this);
    m_soSound.Stop_internal();
    CRationalEntity::SetDefaultProperties();
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_PROPERTIES(CSoundMaker){
    // The save test reads this row by index, as CSoundMaker_Properties::aep[0], so a row put
    // before it would change the text that test compares.
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, PROPERTY_Sound, m_soSound, "", 0, 0),
};
VX_COMPONENTS(CSoundMaker){
    // The tests set lengths and search records under the name without the EFNM prefix, as in
    // Sounds\Fire.wav.
    VX_COMPONENT(ECT_SOUND, SOUND_Fire, "EFNMSounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_Hum, "EFNMSounds\\Hum.wav"),
};
VX_STATES(CSoundMaker){
    VX_STATE(1, -1, Main),
};
VX_CLASS_RECORD_PLAIN(CSoundMaker, VX_PROPERTY_COUNT(CSoundMaker), VX_COMPONENT_COUNT(CSoundMaker),
                      CRationalEntity_DLLClass, "Sound Maker", "", TCI_SOUND_MAKER);

const char *const _strClassFile = "Classes\\SoundMaker.ecl";

class SoundTest : public ::testing::Test {
protected:
  CWorld m_wo;
  CSoundMaker *m_pen = nullptr;

  // The registry, console, sound library and haptics are globals shared by the tests. Clearing
  // them first lets a test count records and warnings from zero and keeps a length set by an
  // earlier test from leaking into this one.
  void SetUp() override {
    _pClassRegistry->RegisterClass(_strClassFile, &CSoundMaker_DLLClass);
    _pConsole->Clear();
    _pSound->ClearRecords();
    _pSound->ForgetSoundLengths();
    _pHaptics->Clear();
    m_pen = Make(m_wo, FLOAT3D(0.0f, 0.0f, 0.0f));
  }
  // The world is a member and outlives TearDown, so it is emptied here, before the class its
  // entities belong to is unregistered.
  void TearDown() override {
    m_wo.Clear();
    _pSound->ClearRecords();
    _pSound->ForgetSoundLengths();
    _pClassRegistry->UnregisterClass(_strClassFile);
  }
  static CSoundMaker *Make(CWorld &wo, const FLOAT3D &vPosition) {
    return static_cast<CSoundMaker *>(
        wo.CreateEntity_t(CPlacement3D(vPosition, ANGLE3D(0.0f, 0.0f, 0.0f)), &CSoundMaker_DLLClass));
  }
};

TEST_F(SoundTest, PlayingEndsAfterTheLengthUnlessLooping) {
  struct Case {
    const char *strWhat;
    TIME tmLength;
    ULONG ulFlags;
    FLOAT fPitch;
    INDEX ctTicksStillPlaying; // the sound plays after this many ticks and has stopped one tick later
  };
  // A tick is 0.05 s, so 1 s ends at tick 20 and 0.35 s at tick 7. Pitch divides the length: 1 s
  // at pitch 2 lasts 0.5 s, or 10 ticks, and 0.5 s at pitch 0.5 lasts 1 s, or 20 ticks.
  const Case acase[] = {
      {"single 3-D sound of 1 s", 1.0f, 6, 1.0f, 19},
      {"single sound of 0.35 s", 0.35f, 2, 1.0f, 6},
      {"double pitch halves the time", 1.0f, 2, 2.0f, 9},
      {"half pitch doubles it", 0.5f, 2, 0.5f, 19},
  };
  for (const Case &c : acase) {
    SCOPED_TRACE(c.strWhat);
    // The cases share one sound object and one file, so length and pitch are set afresh before
    // each play.
    _pSound->SetSoundLength("Sounds\\Fire.wav", c.tmLength);
    m_pen->m_soSound.SetPitch(c.fPitch);
    m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, c.ulFlags);
    EXPECT_TRUE(m_pen->m_soSound.IsPlaying());
    m_wo.RunTicks(c.ctTicksStillPlaying);
    EXPECT_TRUE(m_pen->m_soSound.IsPlaying());
    m_wo.Tick();
    EXPECT_FALSE(m_pen->m_soSound.IsPlaying());
  }
  // The same sound looping (flags 7) still plays long after its length, until stopped.
  m_pen->m_soSound.SetPitch(1.0f);
  // The file still has the 0.5 s of the last case, so the 200 ticks, 10 s, cover it twenty times.
  // Flags 7 are the 6 of the first case plus the bit 1 that makes a sound loop.
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 7);
  m_wo.RunTicks(200);
  EXPECT_TRUE(m_pen->m_soSound.IsPlaying());
  m_pen->m_soSound.Stop();
  EXPECT_FALSE(m_pen->m_soSound.IsPlaying());
}

TEST_F(SoundTest, APitchChangeWhilePlayingChangesOnlyTheRestOfTheSound) {
  _pSound->SetSoundLength("Sounds\\Fire.wav", 1.0f);
  m_pen->m_soSound.SetPitch(1.0f);
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 2);
  m_wo.RunTicks(10);
  EXPECT_NEAR(m_pen->m_soSound.GetPlayedTime(), 0.5f, 1e-4f);
  // The second half at double pitch takes a quarter of a second.
  m_pen->m_soSound.SetPitch(2.0f);
  // The new pitch must not be applied to the time already played: 0.5 s counted again at pitch 2
  // would give 1 s and end the sound here.
  EXPECT_NEAR(m_pen->m_soSound.GetPlayedTime(), 0.5f, 1e-4f);
  m_wo.RunTicks(4);
  EXPECT_TRUE(m_pen->m_soSound.IsPlaying());
  // Four ticks are 0.2 s of game time, which at pitch 2 plays 0.4 s more: 0.5 + 0.4 = 0.9. The
  // fifth tick reaches 1.0, the whole length.
  EXPECT_NEAR(m_pen->m_soSound.GetPlayedTime(), 0.9f, 1e-4f);
  m_wo.Tick();
  EXPECT_FALSE(m_pen->m_soSound.IsPlaying());
}

TEST_F(SoundTest, APausedSoundKeepsItsPositionAndCountsAsPlaying) {
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 2); // 1 s
  m_wo.RunTicks(10);
  m_pen->m_soSound.Pause();
  // The 2 s of pause are longer than the sound itself, so it would have ended if paused time
  // counted.
  m_wo.RunTicks(40);
  EXPECT_TRUE(m_pen->m_soSound.IsPlaying());
  EXPECT_TRUE(m_pen->m_soSound.IsPaused());
  EXPECT_NEAR(m_pen->m_soSound.GetPlayedTime(), 0.5f, 1e-4f);
  m_pen->m_soSound.Resume();
  EXPECT_FALSE(m_pen->m_soSound.IsPaused());
  // Ten ticks were played before the pause; nine more make 19, one short of the 20 that 1 s takes.
  m_wo.RunTicks(9);
  EXPECT_TRUE(m_pen->m_soSound.IsPlaying());
  m_wo.Tick();
  EXPECT_FALSE(m_pen->m_soSound.IsPlaying());
  // Stopping a sound that has ended records nothing.
  m_pen->m_soSound.Stop();
  std::vector<CSoundRecord::Action> aeActions;
  for (const CSoundRecord &sr : _pSound->GetRecords())
    aeActions.push_back(sr.sr_eAction);
  // The list has no stop at all: neither running out nor the late Stop adds a record.
  EXPECT_EQ(aeActions, (std::vector<CSoundRecord::Action>{CSoundRecord::SRA_PLAY, CSoundRecord::SRA_PAUSE,
                                                          CSoundRecord::SRA_RESUME}));
}

TEST_F(SoundTest, TheRecorderShowsFileFlagsParametersOwnerAndTime) {
  m_wo.RunTicks(4);
  // The parameters are set before the play because the play's record is where they are checked.
  m_pen->m_soSound.Set3DParameters(50.0f, 5.0f, 1.0f, 0.9f);
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 6);
  m_pen->m_soSound.Stop();
  m_pen->PlaySound(m_pen->m_soSound, "Sounds\\Player\\Info.wav", 22);

  const std::vector<CSoundRecord> &asr = _pSound->GetRecords();
  // A play, a stop and a second play, in that order; the second play names its file directly
  // instead of a component.
  ASSERT_EQ(asr.size(), 3u);
  const CSoundRecord &sr = asr[0];
  EXPECT_EQ(sr.sr_eAction, CSoundRecord::SRA_PLAY);
  EXPECT_EQ(sr.sr_fnmSound, "Sounds\\Fire.wav");
  EXPECT_EQ(sr.sr_ulFlags, 6u);
  EXPECT_FLOAT_EQ(sr.sr_fFalloff, 50.0f);
  EXPECT_FLOAT_EQ(sr.sr_fHotSpot, 5.0f);
  EXPECT_FLOAT_EQ(sr.sr_f3DVolume, 1.0f);
  EXPECT_FLOAT_EQ(sr.sr_fPitch, 0.9f);
  EXPECT_EQ(sr.sr_ulOwnerID, m_pen->en_ulID);
  // The name given in the class record, not the C++ name CSoundMaker.
  EXPECT_EQ(sr.sr_strOwnerClass, "Sound Maker");
  EXPECT_EQ(sr.sr_psoObject, &m_pen->m_soSound);
  // Four ticks of 0.05 s ran before the play.
  EXPECT_NEAR(sr.sr_tmTime, 0.2f, 1e-5f);
  EXPECT_EQ(asr[1].sr_eAction, CSoundRecord::SRA_STOP);
  EXPECT_EQ(asr[2].sr_fnmSound, "Sounds\\Player\\Info.wav");
  EXPECT_EQ(asr[2].sr_ulFlags, 22u);
  EXPECT_EQ(_pSound->FindPlays("Sounds\\Fire.wav").size(), 1u);
}

TEST_F(SoundTest, BadSoundsWarnAndPlayNothing) {
  m_pen->PlaySound(m_pen->m_soSound, 0x7777, 2);
  m_pen->PlaySound(m_pen->m_soSound, CTFileName(), 2);
  EXPECT_FALSE(m_pen->m_soSound.IsPlaying());
  EXPECT_FLOAT_EQ(m_pen->GetSoundLength(0x7777), 0.0f);
  EXPECT_TRUE(_pSound->GetRecords().empty());
  // Three bad requests, two plays and one length query, stand against three warnings, while the
  // recorder stays empty.
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 3u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("'Sound Maker' has no sound component 0x7777"), -1);
}

TEST_F(SoundTest, WorldFilesDescribeSoundLengths) {
  CWorld wo;
  // The text is loaded into another world than the one m_pen lives in. The length still reaches
  // m_pen because lengths belong to the shared sound library, not to a world.
  LoadWorldText_t(wo, "sound \"Sounds\\Hum.wav\" length 2.5\n", "lengths.wld");
  EXPECT_FLOAT_EQ(m_pen->GetSoundLength(SOUND_Hum), 2.5f);
  EXPECT_FLOAT_EQ(m_pen->GetSoundLength(SOUND_Fire), CSoundLibrary::DefaultSoundLength);

  // In turn: the word length is left out, the length is zero, and the file name has no quotes.
  const char *const astrBad[] = {
      "sound \"Sounds\\Hum.wav\" 2.5\n",
      "sound \"Sounds\\Hum.wav\" length 0\n",
      "sound Hum length 1\n",
  };
  for (const char *strBad : astrBad) {
    SCOPED_TRACE(strBad);
    CWorld woBad;
    try {
      LoadWorldText_t(woBad, strBad, "bad.wld");
      // Reached only when the load did not throw, which is the failure here.
      ADD_FAILURE() << "loaded";
    } catch (const CTString &strError) {
      EXPECT_TRUE(strError.HasPrefix("bad.wld:1: ")) << strError.c_str();
    }
  }
  // The second bad line gave Hum.wav a length of 0; the 2.5 still standing shows that a refused
  // line leaves the library as it was.
  EXPECT_FLOAT_EQ(m_pen->GetSoundLength(SOUND_Hum), 2.5f);
}

TEST_F(SoundTest, ASoundPropertySurvivesSaveLoadAndCopy) {
  _pSound->SetSoundLength("Sounds\\Hum.wav", 3.0f);
  m_pen->m_soSound.Set3DParameters(20.0f, 2.0f, 1.5f, 1.0f);
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Hum, 2);
  m_wo.RunTicks(20);

  CTMemoryStream strm;
  m_wo.Save_t(strm);
  // Saving leaves the stream at its end, so it is rewound before loading.
  strm.SetPos_t(0);
  CWorld woLoaded;
  woLoaded.Load_t(strm);
  ASSERT_EQ(woLoaded.GetEntitiesCount(), 1);
  CSoundMaker *penLoaded = static_cast<CSoundMaker *>(woLoaded.wo_apenEntities[0]);
  const CSoundMaker *penCopy = static_cast<CSoundMaker *>(m_wo.CopyEntity(m_pen, m_pen->GetPlacement()));

  // Both elements of the braced list need one type, hence the cast to a const pointer.
  for (const CSoundMaker *pen : {static_cast<const CSoundMaker *>(penLoaded), penCopy}) {
    const CSoundObject &so = pen->m_soSound;
    // The owner must be the new entity; a pointer taken over from the original would still name
    // m_pen.
    EXPECT_EQ(so.GetOwner(), pen);
    ASSERT_NE(so.so_psdData, nullptr);
    EXPECT_EQ(so.so_psdData->GetName(), "Sounds\\Hum.wav");
    EXPECT_EQ(so.so_ulFlags, 2u);
    EXPECT_FLOAT_EQ(so.so_fFalloff, 20.0f);
    EXPECT_FLOAT_EQ(so.so_f3DVolume, 1.5f);
    EXPECT_TRUE(so.IsPlaying());
    // Twenty ticks of 0.05 s were played before saving and copying, and both results carry that
    // position with them.
    EXPECT_NEAR(so.GetPlayedTime(), 1.0f, 1e-4f);
    // After the file, flags and state come fall-off, hot spot, volume and pitch, in the order
    // Set3DParameters takes them.
    EXPECT_EQ(PropertyIO::ValueText(pen, CSoundMaker_Properties::aep[0]),
              "\"Sounds\\Hum.wav\" 0x2 playing (20, 2, 1.5, 1)");
  }
  // The loaded sound goes on in the loaded world's time and ends with its length.
  woLoaded.RunTicks(39);
  EXPECT_TRUE(penLoaded->m_soSound.IsPlaying());
  woLoaded.Tick();
  EXPECT_FALSE(penLoaded->m_soSound.IsPlaying());
}

TEST_F(SoundTest, DamagedSoundDataIsRefusedAndChangesNothing) {
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 7);
  CTMemoryStream strm;
  m_pen->m_soSound.Write_t(strm);
  std::vector<UBYTE> aub = strm.GetBytes();
  CTMemoryStream strmShort;
  // Dropping the last three bytes makes the data run out partway through the read.
  strmShort.SetBytes(std::vector<UBYTE>(aub.begin(), aub.end() - 3));
  CSoundObject so;
  EXPECT_THROW(so.Read_t(strmShort), CTString);
  // The object was new, so null data means that the failed read kept nothing of what it had
  // already taken in.
  EXPECT_EQ(so.so_psdData, nullptr);
  EXPECT_FALSE(so.IsPlaying());

  // A volume that is not finite is damage too.
  m_pen->m_soSound.so_f3DVolume = std::numeric_limits<FLOAT>::quiet_NaN();
  CTMemoryStream strmNaN;
  m_pen->m_soSound.Write_t(strmNaN);
  strmNaN.SetPos_t(0);
  // The same object is read into again, and must still be untouched after this second failure.
  EXPECT_THROW(so.Read_t(strmNaN), CTString);
  EXPECT_FALSE(so.IsPlaying());
}

TEST_F(SoundTest, TheListenerHearsThreeDSoundsByDistance) {
  CSoundListener sli;
  sli.sli_vPosition = FLOAT3D(27.5f, 0.0f, 0.0f);
  sli.sli_fFilter = 20.0f;
  sli.sli_penEntity = m_pen;
  _pSound->Listen(sli);
  _pSound->Listen(sli);
  // Listeners gather within one tick. The first Listen after a tick starts a new list, so the
  // third call leaves one entry, not three.
  EXPECT_EQ(_pSound->GetListeners().size(), 2u);
  m_wo.Tick();
  _pSound->Listen(sli);
  ASSERT_EQ(_pSound->GetListeners().size(), 1u);
  EXPECT_FLOAT_EQ(_pSound->GetListeners()[0].sli_fFilter, 20.0f);

  m_pen->m_soSound.Set3DParameters(50.0f, 5.0f, 1.0f, 1.0f);
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 3);
  EXPECT_FLOAT_EQ(m_pen->m_soSound.GetAudibleVolume(FLOAT3D(3.0f, 0.0f, 0.0f)), 1.0f);
  // 27.5 lies halfway between hot spot 5 and fall-off 50: 1 - (27.5 - 5) / 45 = 0.5. Closer than
  // the hot spot the volume is full, and past the fall-off it is zero.
  EXPECT_FLOAT_EQ(m_pen->m_soSound.GetAudibleVolume(sli.sli_vPosition), 0.5f);
  // Three quarters of the way from the hot spot to the fall-off a quarter is left.
  EXPECT_FLOAT_EQ(m_pen->m_soSound.GetAudibleVolume(FLOAT3D(5.0f + 45.0f * 0.75f, 0.0f, 0.0f)), 0.25f);
  EXPECT_FLOAT_EQ(m_pen->m_soSound.GetAudibleVolume(FLOAT3D(60.0f, 0.0f, 0.0f)), 0.0f);
  // Without the 3-D bit distance does not matter.
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 1);
  EXPECT_FLOAT_EQ(m_pen->m_soSound.GetAudibleVolume(FLOAT3D(60.0f, 0.0f, 0.0f)), 1.0f);
}

// The two sides keep their own volumes through the recorder, saving, loading and copying; the louder side is
// what the listener hears, unless the sound is paused.
TEST_F(SoundTest, APannedSoundKeepsEachSidesVolume) {
  m_pen->m_soSound.SetVolume(0.2f, 0.8f);
  m_pen->m_soSound.Set3DParameters(50.0f, 5.0f, 0.5f, 1.0f);
  m_pen->PlaySound(m_pen->m_soSound, SOUND_Fire, 1);
  ASSERT_EQ(_pSound->GetRecords().size(), 1u);
  EXPECT_FLOAT_EQ(_pSound->GetRecords()[0].sr_fLeftVolume, 0.2f);
  EXPECT_FLOAT_EQ(_pSound->GetRecords()[0].sr_fRightVolume, 0.8f);
  // The louder side times the volume: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(m_pen->m_soSound.GetAudibleVolume(FLOAT3D(0, 0, 0)), 0.4f);
  // Paused, nothing is heard though the sound still counts as playing.
  m_pen->m_soSound.Pause();
  EXPECT_FLOAT_EQ(m_pen->m_soSound.GetAudibleVolume(FLOAT3D(0, 0, 0)), 0.0f);
  m_pen->m_soSound.Resume();

  CTMemoryStream strm;
  m_wo.Save_t(strm);
  strm.SetPos_t(0);
  CWorld woLoaded;
  woLoaded.Load_t(strm);
  const CSoundMaker *penLoaded = static_cast<CSoundMaker *>(woLoaded.wo_apenEntities[0]);
  const CSoundMaker *penCopy = static_cast<CSoundMaker *>(m_wo.CopyEntity(m_pen, m_pen->GetPlacement()));
  for (const CSoundMaker *pen : {penLoaded, penCopy}) {
    EXPECT_FLOAT_EQ(pen->m_soSound.so_fLeftVolume, 0.2f);
    EXPECT_FLOAT_EQ(pen->m_soSound.so_fRightVolume, 0.8f);
  }
}

TEST_F(SoundTest, ForceFeedbackEffectsAreRecorded) {
  m_wo.RunTicks(2);
  Haptic_PlayEffect("Minigun_rotate");
  Haptic_PlayEffect("FlamethrowerFire");
  Haptic_StopEffect("Minigun_rotate");
  EXPECT_FALSE(_pHaptics->IsEffectRunning("Minigun_rotate"));
  EXPECT_TRUE(_pHaptics->IsEffectRunning("FlamethrowerFire"));
  // Without a name it stops whatever runs and is recorded as a single stop-all, which makes four
  // records in total.
  Haptic_StopEffect();
  EXPECT_FALSE(_pHaptics->IsEffectRunning("FlamethrowerFire"));

  const std::vector<CHapticRecord> &ahr = _pHaptics->hap_ahrRecords;
  ASSERT_EQ(ahr.size(), 4u);
  EXPECT_EQ(ahr[0].hr_eAction, CHapticRecord::HRA_PLAY);
  EXPECT_EQ(ahr[0].hr_strName, "Minigun_rotate");
  EXPECT_NEAR(ahr[0].hr_tmTime, 0.1f, 1e-5f);
  EXPECT_EQ(ahr[2].hr_eAction, CHapticRecord::HRA_STOP);
  EXPECT_EQ(ahr[3].hr_eAction, CHapticRecord::HRA_STOPALL);
  // Only the play counts, though the stop was recorded under the same name.
  EXPECT_EQ(_pHaptics->CountPlays("Minigun_rotate"), 1);
}

} // namespace SoundTestClasses
