#pragma once
// The level's music director and meeting point: it plays light, medium or heavy music by how much fuss the
// enemies in combat make, an event track once and a continuous track on request, each type on two channels
// that cross-fade; it keeps the list of enemies in combat, the boss and enemy counter whose bars the heads-up
// display draws, and the level's totals of enemies and secrets.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Sound/SoundObject.h>

#include <vector>

// The holder's kinds of music.
enum MusicType : INDEX {
  MT_LIGHT = 0,
  MT_MEDIUM = 1,
  MT_HEAVY = 2,
  MT_EVENT = 3,
  MT_CONTINUOUS = 4,
};
VX_DECLARE_ENUM(MusicType);

#define MUSIC_TYPES 5
#define MUSIC_CHANNELS 2

// Music holder states, in table order.
// clang-format off
#define CMusicHolder_STATES(PROCEDURE, WAIT)     \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x00de0001, Main_01, StateMain_02) \
  WAIT(WRITTEN, 0x00de0002, Main_02)             \
  WAIT(TIMER, 0x00de0003, Main_03, StateMain_04) \
  WAIT(WRITTEN, 0x00de0004, Main_04)             \
  WAIT(WRITTEN, 0x00de0005, Main_05)             \
  WAIT(WRITTEN, 0x00de0006, Main_06)             \
  WAIT(WRITTEN, 0x00de0007, Main_07)             \
  WAIT(RETURN, 0x00de0008, Main_08, EVoid)
// clang-format on

class VARDEX_API CMusicHolder : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xDE01,
    TEXTURE_MARKER = 0xDE02,
  };

  CTString m_strName;
  FLOAT m_fScoreMedium{};
  FLOAT m_fScoreHeavy{};
  CTFileName m_fnmMusicLight;
  CTFileName m_fnmMusicMedium;
  CTFileName m_fnmMusicHeavy;
  CTFileName m_fnmMusicEvent;
  CTFileName m_fnmMusicContinuous;
  FLOAT m_fVolumeLight{};
  FLOAT m_fVolumeMedium{};
  FLOAT m_fVolumeHeavy{};
  FLOAT m_fVolumeEvent{};
  FLOAT m_fVolumeContinuous{};
  CEntityPointer m_penBoss;
  CEntityPointer m_penCounter;
  INDEX m_ctEnemiesInWorld{};
  CEntityPointer m_penRespawnMarker;
  INDEX m_ctSecretsInWorld{};
  TIME m_tmFade{};
  MusicType m_mtCurrentMusic{};
  // Fade level 0..1 and sound of each type's two channels.
  FLOAT m_afCurrentVolume[MUSIC_TYPES][MUSIC_CHANNELS]{};
  CSoundObject m_asoMusic[MUSIC_TYPES][MUSIC_CHANNELS];
  // Which channel of each type holds its current track.
  INDEX m_aiSubChannel[MUSIC_TYPES]{};

  // The enemies in combat, kept by the enemies themselves; not saved, a loaded enemy joins again.
  std::vector<CEntityPointer> m_cenFussMakers;

  CMusicHolder();
  ~CMusicHolder() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;

  // Recounts the level's enemies and secrets.
  void CountEnemiesAndSecrets();
  // The fuss list: an enemy joins at the end; one that leaves gives its slot to the last.
  void AddFussMaker(CEntity *pen);
  void RemoveFussMaker(CEntity *pen);

  CTFileName &MusicFile(MusicType mt);
  FLOAT &MusicVolume(MusicType mt);
  // Puts a track on the type's other channel, paused at a low level until a fade step brings it in; an empty
  // file only sets the volume.
  void ChangeMusicChannel(MusicType mt, const CTFileName &fnNewMusic, FLOAT fNewVolume);
  // The type's current channel, 0 or 1: a world or saved game may hold any number there.
  INDEX SubChannel(INDEX iType) const { return m_aiSubChannel[iType] == 0 ? 0 : 1; }
  void FadeInChannel(INDEX iType, INDEX iChannel);
  void FadeOutChannel(INDEX iType, INDEX iChannel);
  void FadeOneType(INDEX iType);
  // Drops enemies that made no fuss for a while and sums the score of the rest.
  INDEX UpdateFussList();
  // One step of the main loop: the fuss list, the choice of music and the fades.
  void MusicStep();

  VX_STATE_MEMBERS(CMusicHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CMusicHolder);

// The level's music holder, the first entity named "MusicHolder" that is one; none when the level has none.
VARDEX_API CMusicHolder *FindMusicHolder();
