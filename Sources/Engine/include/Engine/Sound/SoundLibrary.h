#pragma once
#include <Engine/Math/Matrix.h>
#include <Engine/Sound/SoundObject.h>

#include <map>
#include <memory>
#include <vector>

// Where the game hears from: handed to the sound library by the view each rendered frame.
class ENGINE_API CSoundListener {
public:
  FLOAT3D sli_vPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOATmatrix3D sli_mRotation;
  FLOAT3D sli_vSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT sli_fVolume = 1.0f;
  // Muffling of what is heard, 0 for none (20 while the listener is under water).
  FLOAT sli_fFilter = 0.0f;
  // The entity listening; valid for the frame it was given in.
  CEntity *sli_penEntity = nullptr;
  INDEX sli_iEnvironmentType = 0;
  FLOAT sli_fEnvironmentSize = 0.0f;
};

// One thing that happened on a sound object, in the order it happened.
struct ENGINE_API CSoundRecord {
  enum Action : INDEX { SRA_PLAY = 0, SRA_STOP = 1, SRA_PAUSE = 2, SRA_RESUME = 3 };
  Action sr_eAction = SRA_PLAY;
  TIME sr_tmTime = 0.0f;
  CTFileName sr_fnmSound;
  ULONG sr_ulFlags = 0;
  FLOAT sr_fFalloff = 0.0f;
  FLOAT sr_fHotSpot = 0.0f;
  FLOAT sr_f3DVolume = 1.0f;
  FLOAT sr_fPitch = 1.0f;
  FLOAT sr_fLeftVolume = 1.0f;
  FLOAT sr_fRightVolume = 1.0f;
  // The owner by id and class (0 and "" for an object without one), and where it stood.
  ULONG sr_ulOwnerID = 0;
  CTString sr_strOwnerClass;
  FLOAT3D sr_vOwnerPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  // Which object it was; for comparing only, the object may be gone.
  const CSoundObject *sr_psoObject = nullptr;

  static const char *ActionName(Action eAction);
};

// The sound library: the registry of sound data with their lengths, the listeners of the current frame
// and the recorder of every play, stop, pause and resume.
class ENGINE_API CSoundLibrary {
public:
  static constexpr TIME DefaultSoundLength = 1.0f;

  CSoundLibrary();
  CSoundLibrary(const CSoundLibrary &) = delete;
  CSoundLibrary &operator=(const CSoundLibrary &) = delete;

  // --- sound data ---
  // The data of a sound file; made on first use with the default length. The pointer lives for the run.
  CSoundData *ObtainSound(const CTFileName &fnmSound);
  // Describes a sound's length; objects playing it follow the new length.
  void SetSoundLength(const CTFileName &fnmSound, TIME tmLength);
  TIME GetSoundLength(const CTFileName &fnmSound);
  // Back to no descriptions: every sound has the default length again.
  void ForgetSoundLengths();

  // --- listeners ---
  // Hears from the listener for this frame; the first call of a new game time starts a new frame.
  void Listen(const CSoundListener &sli);
  const std::vector<CSoundListener> &GetListeners() const { return sl_asliListeners; }

  // --- recorder ---
  void Record(CSoundRecord::Action eAction, const CSoundObject &so);
  const std::vector<CSoundRecord> &GetRecords() const { return sl_asrRecords; }
  void ClearRecords() { sl_asrRecords.clear(); }
  // Records of plays of a file (all plays for an empty name).
  std::vector<const CSoundRecord *> FindPlays(const CTFileName &fnmSound = CTFileName()) const;

private:
  std::map<CTString, std::unique_ptr<CSoundData>> sl_mapData;
  std::vector<CSoundListener> sl_asliListeners;
  TIME sl_tmListenFrame = -1.0f;
  std::vector<CSoundRecord> sl_asrRecords;
};

ENGINE_API extern CSoundLibrary *_pSound;

// Keeps a sound file loaded for as long as it lives: Precache names the file (the one named before is let
// go). An empty name holds nothing; a name outside the data folder holds nothing and warns, as a play of it
// would.
class ENGINE_API CAutoPrecacheSound {
public:
  void Precache(const CTFileName &fnm);
  CSoundData *GetData() const { return aps_psd; }

private:
  CSoundData *aps_psd = nullptr;
};
