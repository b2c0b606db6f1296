/*
 * Plays the level's music, choosing among light, medium and heavy by the summed score of the
 * enemies making fuss, with event and continuous music set from outside. Each type has two sound
 * channels, so a new track can fade in on one while the old fades out on the other. After the
 * start-up states the holder circles through Main_07, which arms the timer, Main_05, which waits
 * for it or for EChangeMusic, and Main_06, which runs MusicStep. It also counts the level's
 * enemies and secrets once at the start.
 */
#include "presentation/MusicHolder.h"

#include "common/ClassNames.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/EnemySpawner.h"
#include "level/Trigger.h"
#include "presentation/MusicChanger.h"

#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <vector>

// One row for each channel of a type: the fade level, then the sound.
#define MUSIC_CHANNEL_ROWS(Type, Id0, Id1)                                                                   \
  VX_PROPERTY(EPT_FLOAT, nullptr, Id0, m_afCurrentVolume[Type][0], "", 0, 0),                                \
      VX_PROPERTY(EPT_FLOAT, nullptr, Id1, m_afCurrentVolume[Type][1], "", 0, 0)
#define MUSIC_SOUND_ROWS(Type, Id0, Id1)                                                                     \
  VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, Id0, m_asoMusic[Type][0], "", 0, 0),                                 \
      VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, Id1, m_asoMusic[Type][1], "", 0, 0)

// The running state has rows beside the settings: current type, fade levels, sounds and chosen
// channels. The list of fuss makers has none.
VX_PROPERTIES(CMusicHolder){
    VX_PROPERTY(EPT_STRING, nullptr, 0xDE01, m_strName, "", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE02, m_fScoreMedium, "Score Medium", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE03, m_fScoreHeavy, "Score Heavy", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xDE0A, m_fnmMusicLight, "Music Light", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xDE0B, m_fnmMusicMedium, "Music Medium", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xDE0C, m_fnmMusicHeavy, "Music Heavy", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xDE0D, m_fnmMusicEvent, "", 0, 0),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xDE0E, m_fnmMusicContinuous, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE14, m_fVolumeLight, "Volume Light", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE15, m_fVolumeMedium, "Volume Medium", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE16, m_fVolumeHeavy, "Volume Heavy", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE17, m_fVolumeEvent, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE18, m_fVolumeContinuous, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDE64, m_penBoss, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDE66, m_penCounter, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDE68, m_ctEnemiesInWorld, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDE69, m_penRespawnMarker, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDE6A, m_ctSecretsInWorld, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDE65, m_tmFade, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &MusicType_enum, 0xDE67, m_mtCurrentMusic, "", 0, 0),
    MUSIC_CHANNEL_ROWS(MT_LIGHT, 0xDE6E, 0xDED2),
    MUSIC_CHANNEL_ROWS(MT_MEDIUM, 0xDE6F, 0xDED3),
    MUSIC_CHANNEL_ROWS(MT_HEAVY, 0xDE70, 0xDED4),
    MUSIC_CHANNEL_ROWS(MT_EVENT, 0xDE71, 0xDED5),
    MUSIC_CHANNEL_ROWS(MT_CONTINUOUS, 0xDE72, 0xDED6),
    MUSIC_SOUND_ROWS(MT_LIGHT, 0xDE78, 0xDEDC),
    MUSIC_SOUND_ROWS(MT_MEDIUM, 0xDE79, 0xDEDD),
    MUSIC_SOUND_ROWS(MT_HEAVY, 0xDE7A, 0xDEDE),
    MUSIC_SOUND_ROWS(MT_EVENT, 0xDE7B, 0xDEDF),
    MUSIC_SOUND_ROWS(MT_CONTINUOUS, 0xDE7C, 0xDEE0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDE82, m_aiSubChannel[MT_LIGHT], "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDE83, m_aiSubChannel[MT_MEDIUM], "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDE84, m_aiSubChannel[MT_HEAVY], "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDE85, m_aiSubChannel[MT_EVENT], "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDE86, m_aiSubChannel[MT_CONTINUOUS], "", 0, 0),
};
VX_COMPONENTS(CMusicHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\MusicHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\MusicHolder.tex"),
};
VX_STATE_TABLE(CMusicHolder);
VX_CLASS_RECORD_PLAIN(CMusicHolder, VX_PROPERTY_COUNT(CMusicHolder), VX_COMPONENT_COUNT(CMusicHolder),
                      CRationalEntity_DLLClass, CLASSNAME_MUSIC_HOLDER, "Thumbnails\\MusicHolder.tbn", 222);

// The music changer shows these names in its description.
VX_ENUM_VALUES(MusicType){
    {MT_LIGHT, "light"}, {MT_MEDIUM, "medium"},         {MT_HEAVY, "heavy"},
    {MT_EVENT, "event"}, {MT_CONTINUOUS, "continuous"},
};
VX_DEFINE_ENUM(MusicType);

// A fade runs between these levels; 49 is their ratio.
static constexpr FLOAT FADE_LEVEL_LOW = 0.02f;
static constexpr FLOAT FADE_LEVEL_HIGH = 0.98f;
// An enemy that made no fuss for this long leaves the list.
static constexpr TIME FUSS_TIMEOUT = 10.0f;
static constexpr TIME STEP_TIME = 0.1f;
// The list grows by this many places at a time.
static constexpr size_t FUSS_LIST_STEP = 256;
// Play flags: the event track once as music, every other track looping on while the game pauses.
static constexpr ULONG PLAY_ONCE = SOF_MUSIC;
static constexpr ULONG PLAY_LOOPING = SOF_MUSIC | SOF_KEEPONPAUSE | SOF_LOOP;

CMusicHolder::CMusicHolder() = default;
CMusicHolder::~CMusicHolder() = default;

void CMusicHolder::SetDefaultProperties() {
  m_strName = "MusicHolder";
  m_fScoreMedium = 100.0f;
  m_fScoreHeavy = 1000.0f;
  m_fnmMusicLight = CTFileName();
  m_fnmMusicMedium = CTFileName();
  m_fnmMusicHeavy = CTFileName();
  m_fnmMusicEvent = CTFileName();
  m_fnmMusicContinuous = CTFileName();
  m_fVolumeLight = 1.0f;
  m_fVolumeMedium = 1.0f;
  m_fVolumeHeavy = 1.0f;
  m_fVolumeEvent = 1.0f;
  m_fVolumeContinuous = 1.0f;
  m_penBoss = nullptr;
  m_penCounter = nullptr;
  m_ctEnemiesInWorld = 0;
  m_penRespawnMarker = nullptr;
  m_ctSecretsInWorld = 0;
  m_tmFade = 1.0f;
  m_mtCurrentMusic = MT_LIGHT;
  for (INDEX iType = 0; iType < MUSIC_TYPES; iType++) {
    m_afCurrentVolume[iType][0] = 1.0f;
    m_afCurrentVolume[iType][1] = 1.0f;
    // Starting on channel 1 makes the first track of a type land on channel 0, since
    // ChangeMusicChannel flips before it plays. Main_02 relies on this.
    m_aiSubChannel[iType] = 1;
  }
  VX_OWN_SOUND_OBJECTS(CMusicHolder);
  CRationalEntity::SetDefaultProperties();
}

const CTString &CMusicHolder::GetName() const {
  return m_strName;
}

BOOL CMusicHolder::IsTargetable() const {
  return TRUE;
}

BOOL CMusicHolder::IsImportant() const {
  return TRUE;
}

// Only enemies make fuss: the list is read as enemies.
void CMusicHolder::AddFussMaker(CEntity *pen) {
  if (!CEntity::IsDerivedFromClass(pen, CLASSNAME_ENEMY_BASE)) return;
  // Room is reserved only when the list is full, so 256 more enemies can join before it has to
  // move again. Duplicates are not looked for: an enemy added twice counts its score twice.
  if (m_cenFussMakers.size() == m_cenFussMakers.capacity()) {
    m_cenFussMakers.reserve(m_cenFussMakers.size() + FUSS_LIST_STEP);
  }
  m_cenFussMakers.emplace_back(pen);
}

// The last entry fills the gap, so the order of the list is not kept. Only the first match goes,
// and an enemy that is not listed changes nothing.
void CMusicHolder::RemoveFussMaker(CEntity *pen) {
  for (size_t i = 0; i < m_cenFussMakers.size(); i++) {
    if (m_cenFussMakers[i].get() != pen) continue;
    m_cenFussMakers[i] = m_cenFussMakers.back();
    m_cenFussMakers.pop_back();
    return;
  }
}

namespace {
// The enemies a spawner's template stands for: itself, and what it carries.
INDEX EnemiesOf(const CEntity *penTemplate) {
  // A template that is not an enemy counts as one.
  const CEnemyBase *penEnemy = VX_AS(CEnemyBase, penTemplate);
  return penEnemy != nullptr ? penEnemy->EnemiesCounted() : 1;
}
} // namespace

// Both totals start from zero, so a second call would recount rather than add up. Enemy templates
// are skipped as entities and come in through their spawners instead: a spawner with a total of 5
// whose template counts as 2 adds 10.
void CMusicHolder::CountEnemiesAndSecrets() {
  m_ctEnemiesInWorld = 0;
  m_ctSecretsInWorld = 0;
  for (CEntity *pen : GetWorld()->wo_apenEntities) {
    if (pen->IsDestroyed()) continue;
    if (const CEnemyBase *penEnemy = VX_AS(CEnemyBase, pen)) {
      if (!penEnemy->m_bTemplate) m_ctEnemiesInWorld += penEnemy->EnemiesCounted();
    }
    // The enemies a spawner will still bring; a teleporter only moves enemies the level already has.
    if (const CEnemySpawner *penSpawner = VX_AS(CEnemySpawner, pen)) {
      if (penSpawner->m_estType != EST_TELEPORTER)
        m_ctEnemiesInWorld += penSpawner->m_ctTotal * EnemiesOf(penSpawner->m_penTarget.get());
    }
    // Each trigger that still has a score is a secret to find.
    if (const CTrigger *penTrigger = VX_AS(CTrigger, pen)) {
      if (penTrigger->m_fScore > 0.0f) m_ctSecretsInWorld++;
    }
  }
}

// Returns the property itself, not a copy. A value outside the list falls back to the light track,
// as it does in MusicVolume.
CTFileName &CMusicHolder::MusicFile(MusicType mt) {
  switch (mt) {
  case MT_MEDIUM:
    return m_fnmMusicMedium;
  case MT_HEAVY:
    return m_fnmMusicHeavy;
  case MT_EVENT:
    return m_fnmMusicEvent;
  case MT_CONTINUOUS:
    return m_fnmMusicContinuous;
  default:
    return m_fnmMusicLight;
  }
}

FLOAT &CMusicHolder::MusicVolume(MusicType mt) {
  switch (mt) {
  case MT_MEDIUM:
    return m_fVolumeMedium;
  case MT_HEAVY:
    return m_fVolumeHeavy;
  case MT_EVENT:
    return m_fVolumeEvent;
  case MT_CONTINUOUS:
    return m_fVolumeContinuous;
  default:
    return m_fVolumeLight;
  }
}

// Puts a new track on the type's idle channel, leaving the old one on the other to be faded out.
// An empty name changes the volume only and leaves the channels alone. The new track does not
// sound yet: it waits paused until FadeInChannel resumes it, which happens only while its type is
// current.
void CMusicHolder::ChangeMusicChannel(MusicType mt, const CTFileName &fnNewMusic, FLOAT fNewVolume) {
  const INDEX iType = (INDEX)mt;
  // The type can come from an event, and it indexes the arrays below.
  if (iType < 0 || iType >= MUSIC_TYPES) return;
  const BOOL bHasFile = fnNewMusic != "";
  if (bHasFile) m_aiSubChannel[iType] = 1 - SubChannel(iType);
  // Set before the early return so that a change without a track still takes effect. The volume
  // belongs to the type, so an old track still fading out on the other channel follows it too.
  MusicVolume(mt) = fNewVolume;
  if (!bHasFile) return;
  const INDEX iChannel = m_aiSubChannel[iType];
  CSoundObject &so = m_asoMusic[iType][iChannel];
  // Started first and paused after: both fade methods pass over a sound that is not playing, so a
  // track that was never started could not be faded in.
  PlaySoundA(so, fnNewMusic, mt == MT_EVENT ? PLAY_ONCE : PLAY_LOOPING);
  m_afCurrentVolume[iType][iChannel] = FADE_LEVEL_LOW;
  so.Pause();
  so.SetVolume(FADE_LEVEL_LOW, FADE_LEVEL_LOW);
}

// Runs one fade step for an audible channel. The level is kept apart from the type's volume, and
// their product is what the sound gets.
void CMusicHolder::FadeInChannel(INDEX iType, INDEX iChannel) {
  CSoundObject &so = m_asoMusic[iType][iChannel];
  if (!so.IsPlaying()) return;
  if (so.IsPaused()) so.Resume();
  FLOAT &fLevel = m_afCurrentVolume[iType][iChannel];
  if (fLevel < FADE_LEVEL_HIGH) {
    // The level grows by a constant ratio, so m_tmFade / TickQuantum steps lead from 0.02 to 0.98.
    // With a fade of two quanta the factor is the root of 49, which is 7: 0.02, 0.14, 0.98.
    // m_tmFade must stay above zero, as it divides here.
    const FLOAT fStep = std::pow(FADE_LEVEL_HIGH / FADE_LEVEL_LOW, CTimer::TickQuantum / m_tmFade);
    fLevel = Min(fLevel * fStep, 1.0f);
  }
  const FLOAT fVolume = fLevel * MusicVolume((MusicType)iType);
  // Applied even when the level has stopped rising, so a changed volume reaches a track that is
  // already fully in.
  so.SetVolume(fVolume, fVolume);
}

// Paused rather than stopped, so that a track faded in again goes on where it was.
void CMusicHolder::FadeOutChannel(INDEX iType, INDEX iChannel) {
  CSoundObject &so = m_asoMusic[iType][iChannel];
  if (!so.IsPlaying() || so.IsPaused()) return;
  FLOAT &fLevel = m_afCurrentVolume[iType][iChannel];
  // The level is tested before it is lowered, so the last audible step may end just under 0.02,
  // and the next call pauses the sound. A later fade-in climbs from that level.
  if (fLevel >= FADE_LEVEL_LOW) {
    fLevel *= std::pow(FADE_LEVEL_LOW / FADE_LEVEL_HIGH, CTimer::TickQuantum / m_tmFade);
    const FLOAT fVolume = fLevel * MusicVolume((MusicType)iType);
    so.SetVolume(fVolume, fVolume);
  } else {
    so.Pause();
  }
}

// The current type cross-fades between its two channels; any other type fades out on both. This
// has to be repeated for each type on each step, because a single call moves a fade by only one
// step.
void CMusicHolder::FadeOneType(INDEX iType) {
  const INDEX iCurrent = SubChannel(iType);
  if (iType == (INDEX)m_mtCurrentMusic) {
    FadeInChannel(iType, iCurrent);
    FadeOutChannel(iType, 1 - iCurrent);
  } else {
    FadeOutChannel(iType, 0);
    FadeOutChannel(iType, 1);
  }
}

// Drops the enemies that have been quiet too long, then adds up the scores of those left. An empty
// list gives 0, which MusicStep reads as the end of the fight.
INDEX CMusicHolder::UpdateFussList() {
  const TIME tmTooOld = _pTimer->CurrentTick() - FUSS_TIMEOUT;
  // Collected first: leaving changes the list.
  std::vector<CEntityPointer> apenQuiet;
  for (const CEntityPointer &pen : m_cenFussMakers) {
    // The unchecked cast holds because AddFussMaker lets only enemies in.
    CEnemyBase *penEnemy = static_cast<CEnemyBase *>(pen.get());
    // An enemy whose last fuss was exactly FUSS_TIMEOUT ago still stays; it must be older than
    // that to go.
    if (penEnemy->m_tmLastFussTime < tmTooOld) apenQuiet.push_back(pen);
  }
  for (const CEntityPointer &pen : apenQuiet) {
    static_cast<CEnemyBase *>(pen.get())->RemoveFromFuss();
  }
  INDEX iScore = 0;
  for (const CEntityPointer &pen : m_cenFussMakers) {
    // The sum is formed in DOUBLE and clamped on the way back, so large scores cannot overflow the
    // INDEX.
    iScore = ClampedCast<INDEX>((DOUBLE)iScore + static_cast<CEnemyBase *>(pen.get())->m_iScore);
  }
  return iScore;
}

// One step of the music: refresh the score, choose the type, choose the fade time, then move the
// fades. The order matters, since the fades use the type and time chosen just before them.
void CMusicHolder::MusicStep() {
  const INDEX iScore = UpdateFussList();
  // Falling back to light comes before the score is looked at, so a finished event track can give
  // way to medium or heavy within the same step.
  if (m_mtCurrentMusic == MT_EVENT && !m_asoMusic[MT_EVENT][0].IsPlaying() &&
      !m_asoMusic[MT_EVENT][1].IsPlaying()) {
    m_mtCurrentMusic = MT_LIGHT;
  }
  const FLOAT fScore = (FLOAT)iScore;
  // Music rises at a threshold but falls only at zero. With the defaults of 100 and 1000, a score
  // of 150 turns light into medium, a drop to 50 keeps medium, and 0 brings light back.
  switch (m_mtCurrentMusic) {
  case MT_HEAVY:
    // Heavy music never steps down to medium.
    if (fScore <= 0.0f) m_mtCurrentMusic = MT_LIGHT;
    break;
  case MT_MEDIUM:
    if (fScore <= 0.0f) {
      m_mtCurrentMusic = MT_LIGHT;
    } else if (fScore >= m_fScoreHeavy) {
      m_mtCurrentMusic = MT_HEAVY;
    }
    break;
  case MT_LIGHT:
    // The higher threshold is tested first, so light can go straight to heavy: 1200 would pass the
    // medium test as well.
    if (fScore >= m_fScoreHeavy) {
      m_mtCurrentMusic = MT_HEAVY;
    } else if (fScore >= m_fScoreMedium) {
      m_mtCurrentMusic = MT_MEDIUM;
    }
    break;
  // Event and continuous music ignore the score.
  default:
    break;
  }
  // The fade time follows the type just chosen and serves both directions, so going back to light
  // is the slowest change for the track leaving as well as for the one arriving.
  switch (m_mtCurrentMusic) {
  case MT_LIGHT:
    m_tmFade = 2.0f;
    break;
  case MT_MEDIUM:
  case MT_HEAVY:
    m_tmFade = 1.0f;
    break;
  default:
    m_tmFade = 0.5f;
    break;
  }
  for (INDEX iType = 0; iType < MUSIC_TYPES; iType++)
    FadeOneType(iType);
}

// Others may carry the name too (a designer's typo, a copy); they are passed by.
CMusicHolder *FindMusicHolder() {
  // This is the name SetDefaultProperties gives the holder, and the search goes by name first and
  // class second. The first real holder found wins.
  const CTString strName("MusicHolder");
  const INDEX ct = _pNetwork->GetNumberOfEntitiesWithName(strName);
  for (INDEX i = 0; i < ct; i++) {
    CEntity *pen = _pNetwork->GetEntityWithName(strName, i);
    if (CMusicHolder *penMusic = VX_AS(CMusicHolder, pen)) return penMusic;
  }
  return nullptr;
}

// --- states ---

BOOL CMusicHolder::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // Leaves one tick between placing the marker and starting the tracks.
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Every type takes its track; the light one starts at once at nearly full volume.
BOOL CMusicHolder::H0x00de0002_Main_02(const CEntityEvent &) {
  for (INDEX iType = 0; iType < MUSIC_TYPES; iType++) {
    // A type with no file keeps its channel and volume and stays silent.
    ChangeMusicChannel((MusicType)iType, MusicFile((MusicType)iType), MusicVolume((MusicType)iType));
  }
  m_mtCurrentMusic = MT_LIGHT;
  // Channel 0 holds the light track, as the first flip goes from 1 to 0. Without a light track the
  // level is set but nothing sounds, since FadeInChannel returns at once.
  m_afCurrentVolume[MT_LIGHT][0] = 0.9604f;
  // With so short a fade, one step takes the level from 0.9604 to its cap of 1. The value is
  // temporary: MusicStep sets the fade time again before it next fades.
  m_tmFade = 0.01f;
  FadeOneType(MT_LIGHT);
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Counts once, then enters the loop at Main_07, so the first MusicStep comes only after a full
// wait.
BOOL CMusicHolder::H0x00de0004_Main_04(const CEntityEvent &) {
  CountEnemiesAndSecrets();
  Jump(StateMain_04, StateMain_07, FALSE, EInternal());
  return TRUE;
}

// The wait of the loop. Both the timer and a music change lead on to a step, so a change starts to
// fade at once instead of waiting for the rest of STEP_TIME.
BOOL CMusicHolder::H0x00de0005_Main_05(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(StateMain_05, StateMain_06, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EChangeMusic: {
    const EChangeMusic &eChange = static_cast<const EChangeMusic &>(ee);
    ChangeMusicChannel(eChange.mtType, eChange.fnMusic, eChange.fVolume);
    // The type is checked here as well as in ChangeMusicChannel, because m_mtCurrentMusic must
    // stay one of the listed types. A forced light, medium or heavy is still subject to the score
    // in the step that follows.
    if (eChange.iForceStart && eChange.mtType >= MT_LIGHT && eChange.mtType <= MT_CONTINUOUS) {
      m_mtCurrentMusic = eChange.mtType;
    }
    // The pending timer is cancelled, since Main_07 arms a fresh one after the step.
    UnsetTimer();
    Jump(StateMain_05, StateMain_06, FALSE, EInternal());
    return TRUE;
  }
  default:
    return FALSE;
  }
}

BOOL CMusicHolder::H0x00de0006_Main_06(const CEntityEvent &) {
  MusicStep();
  Jump(StateMain_06, StateMain_07, FALSE, EInternal());
  return TRUE;
}

// Arms the next wait only after the step is done, which keeps a single timer running however the
// last wait ended.
BOOL CMusicHolder::H0x00de0007_Main_07(const CEntityEvent &) {
  SetTimerAfter(STEP_TIME);
  Jump(StateMain_07, StateMain_05, FALSE, EBegin());
  return TRUE;
}
