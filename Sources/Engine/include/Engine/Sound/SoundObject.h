#pragma once
#include <Engine/Base/CTFileName.h>
#include <Engine/Math/Vector.h>

class CEntity;
class CTStream;

// Play flags. The loop bit decides how long a sound plays; the others are kept and recorded for whoever
// mixes (here: the tests and the host), and 3-D sounds are heard by distance from the listener.
#define SOF_NONE 0x0000UL
#define SOF_LOOP 0x0001UL
#define SOF_3D 0x0002UL
#define SOF_VOLUMETRIC 0x0004UL
#define SOF_SURROUND 0x0008UL
// Heard only by the owner's own listener (computer voice, power-up warnings).
#define SOF_LOCAL 0x0010UL
// Takes over from the sound playing on the object without a gap (a loop's end sound).
#define SOF_REPLACE 0x0020UL
#define SOF_MUSIC 0x0040UL
// Plays on while the game is paused (menus, music).
#define SOF_KEEPONPAUSE 0x0080UL
// Not muffled by the listener's filter (sounds under water).
#define SOF_NOFILTER 0x0100UL

// A sound resource. There are no sound files: a sound is known by its name and has a length, 1 s unless a
// description (CSoundLibrary::SetSoundLength, the world file's "sound" line) says otherwise.
class ENGINE_API CSoundData {
public:
  CTFileName sd_fnmFileName;
  TIME sd_tmLength = 1.0f;

  const CTFileName &GetName() const { return sd_fnmFileName; }
  TIME GetSecondsLength() const { return sd_tmLength; }
};

// One channel an entity plays sounds on. The play position runs in game time (the owner's world clock,
// scaled by the pitch, frozen while paused): a single sound stops playing when the position reaches its
// length, a looping one plays until stopped. Copies take the play state and parameters, never the owner.
class ENGINE_API CSoundObject {
public:
  // The entity that owns the object; not a counted reference, since the owner holds the object.
  CEntity *so_penEntity = nullptr;
  // The sound last played; the library keeps every sound data for the whole run.
  CSoundData *so_psdData = nullptr;
  ULONG so_ulFlags = SOF_NONE;
  // Set from Play until Stop; a finished single sound keeps it but no longer counts as playing.
  bool so_bStarted = false;
  bool so_bPaused = false;
  // The play position so_tmPositionAtMark was taken at game time so_tmMark.
  TIME so_tmMark = 0.0f;
  TIME so_tmPositionAtMark = 0.0f;
  // 3-D parameters: full volume within the hot spot, silence beyond the fall-off.
  FLOAT so_fFalloff = 0.0f;
  FLOAT so_fHotSpot = 0.0f;
  FLOAT so_f3DVolume = 1.0f;
  FLOAT so_fPitch = 1.0f;
  FLOAT so_fLeftVolume = 1.0f;
  FLOAT so_fRightVolume = 1.0f;

  CSoundObject() = default;
  CSoundObject(const CSoundObject &soOther) { Copy(soOther); }
  CSoundObject &operator=(const CSoundObject &soOther) {
    Copy(soOther);
    return *this;
  }
  ~CSoundObject() = default;

  void SetOwner(CEntity *penOwner) { so_penEntity = penOwner; }
  CEntity *GetOwner() const { return so_penEntity; }

  // Starts the sound from its beginning, ending whatever played on the object. A none data stops.
  void Play(CSoundData *psdData, ULONG ulFlags);
  // By file name, through the library's sound registry; an empty name warns and plays nothing.
  void Play(const CTFileName &fnmSound, ULONG ulFlags);
  void Stop();
  // The same without a record (the defaults of a new entity stop their objects this way).
  void Stop_internal();
  void Pause();
  void Resume();
  // Playing: started, not stopped and, for a single sound, not yet through its length. A paused sound that
  // has not ended counts as playing.
  BOOL IsPlaying() const;
  BOOL IsPaused() const { return so_bStarted && so_bPaused; }
  // Seconds of the sound played so far (whole loops included).
  TIME GetPlayedTime() const;

  void Set3DParameters(FLOAT fFalloff, FLOAT fHotSpot, FLOAT fVolume, FLOAT fPitch);
  void SetVolume(FLOAT fLeft, FLOAT fRight);
  void SetPitch(FLOAT fPitch);
  // How loud the listener at a point hears the object now: 0 when not playing; for 3-D sounds the volume
  // falls linearly from the hot spot to the fall-off distance from the owner.
  FLOAT GetAudibleVolume(const FLOAT3D &vListener) const;

  // Play state and parameters of another object; the owner stays.
  void Copy(const CSoundObject &soOther);
  void Write_t(CTStream &strm) const;
  void Read_t(CTStream &strm);
  // "\"Sounds\\Fire.wav\" 0x2 playing (50, 5, 1, 1)", or "none" for an object that never played.
  CTString GetDescription() const;

  // The game time the object's clock reads: its owner's world, else the engine's timer.
  TIME CurrentTime() const;

private:
  // Moves the mark to now, so that a change of pitch or pause applies from now on.
  void MarkNow();
};
