/*
 * Hands out one CSoundData per file name, holding the sound's length, and logs what sound objects
 * do. Sound objects keep the plain pointers that ObtainSound returns, so the library must outlive
 * them and entries must stay in the map. A length is DefaultSoundLength until a sound line in a
 * world file, or another caller of SetSoundLength, replaces it. Listeners are kept for one tick at
 * a time.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

static CSoundLibrary _slDefault;
CSoundLibrary *_pSound = &_slDefault;

const char *CSoundRecord::ActionName(Action eAction) {
  switch (eAction) {
  case SRA_PLAY:
    return "play";
  case SRA_STOP:
    return "stop";
  case SRA_PAUSE:
    return "pause";
  case SRA_RESUME:
    return "resume";
  }
  return "?";
}

namespace {
// World files describe sounds with  sound "Sounds\Fire.wav" length 2.5
void ReadSoundSection_t(CWorld &, const CWorldFileBlock &wfb) {
  const CWorldFileLine &wfl = wfb.wfb_wflHeader;
  const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
  // The count is tested first, which keeps the token indexes below in range; token 0 is the
  // keyword itself.
  if (atok.size() != 4 || atok[1].wft_eKind != CWorldFileToken::WFT_STRING || atok[1].wft_strText.IsEmpty() ||
      atok[2].wft_eKind != CWorldFileToken::WFT_WORD || !(atok[2].wft_strText == "length") ||
      atok[3].wft_eKind != CWorldFileToken::WFT_NUMBER) {
    WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "expected: sound \"<file>\" length <seconds>");
  }
  const FLOAT fLength =
      ReadWorldFileFloat_t(wfb.wfb_strSourceName, wfl.wfl_iLine, atok[3].wft_strText, "a length in seconds");
  // Written as a negation so that NaN is refused along with 0 and negative lengths.
  if (!(fLength > 0.0f)) {
    WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "a sound's length must be above 0, not %s",
                     atok[3].wft_strText.c_str());
  }
  _pSound->SetSoundLength(CTFileName(atok[1].wft_strText), fLength);
}
} // namespace

CSoundLibrary::CSoundLibrary() {
  // Only the engine's own library owns the world-file keyword.
  if (this == &_slDefault) RegisterWorldFileSection("sound", &ReadSoundSection_t, false);
}

CSoundData *CSoundLibrary::ObtainSound(const CTFileName &fnmSound) {
  // Indexing adds an empty slot for a new name, which is filled below. Each entry is allocated on
  // its own, so its address holds while the map grows.
  std::unique_ptr<CSoundData> &psd = sl_mapData[fnmSound];
  if (psd == nullptr) {
    psd = std::make_unique<CSoundData>();
    psd->sd_fnmFileName = fnmSound;
    psd->sd_tmLength = DefaultSoundLength;
  }
  return psd.get();
}

void CSoundLibrary::SetSoundLength(const CTFileName &fnmSound, TIME tmLength) {
  ObtainSound(fnmSound)->sd_tmLength = tmLength;
}

// Asking about an unknown sound also creates its entry, with the default length.
TIME CSoundLibrary::GetSoundLength(const CTFileName &fnmSound) {
  return ObtainSound(fnmSound)->sd_tmLength;
}

// This reaches sounds that are already playing, since IsPlaying reads the length afresh on each
// call.
void CSoundLibrary::ForgetSoundLengths() {
  // The data stay: sound objects point at them.
  for (auto &[strName, psd] : sl_mapData)
    psd->sd_tmLength = DefaultSoundLength;
}

void CSoundLibrary::Listen(const CSoundListener &sli) {
  const TIME tmNow = _pTimer->CurrentTick();
  // The first call in a new tick drops the listeners of the previous one. Two calls at tick time
  // 1.0 leave two listeners; the next call, at 1.05, leaves one.
  if (tmNow != sl_tmListenFrame) {
    sl_asliListeners.clear();
    sl_tmListenFrame = tmNow;
  }
  sl_asliListeners.push_back(sli);
}

// Copies the object's values, so the record still tells what was true at that moment after the
// object changes. Sound and owner fields keep their defaults when the object has none.
void CSoundLibrary::Record(CSoundRecord::Action eAction, const CSoundObject &so) {
  CSoundRecord sr;
  sr.sr_eAction = eAction;
  sr.sr_tmTime = so.CurrentTime();
  if (so.so_psdData != nullptr) sr.sr_fnmSound = so.so_psdData->sd_fnmFileName;
  sr.sr_ulFlags = so.so_ulFlags;
  sr.sr_fFalloff = so.so_fFalloff;
  sr.sr_fHotSpot = so.so_fHotSpot;
  sr.sr_f3DVolume = so.so_f3DVolume;
  sr.sr_fPitch = so.so_fPitch;
  sr.sr_fLeftVolume = so.so_fLeftVolume;
  sr.sr_fRightVolume = so.so_fRightVolume;
  if (const CEntity *pen = so.so_penEntity) {
    sr.sr_ulOwnerID = pen->en_ulID;
    sr.sr_strOwnerClass = pen->GetClass() != nullptr ? pen->GetClass()->dec_strName : "";
    sr.sr_vOwnerPosition = pen->GetPlacement().pl_PositionVector;
  }
  sr.sr_psoObject = &so;
  sl_asrRecords.push_back(sr);
  const CEntity *penOwner = so.so_penEntity;
  if (eAction == CSoundRecord::SRA_PLAY && penOwner != nullptr && penOwner->GetWorld() != nullptr &&
      penOwner->GetWorld()->wo_bLogSounds) {
    CPrintF("Sound \"%s\" from %s %u\n", sr.sr_fnmSound.c_str(), sr.sr_strOwnerClass.c_str(),
            (unsigned)sr.sr_ulOwnerID);
  }
}

// An empty name matches every play. The pointers lead into the log itself, so use them before the
// log changes.
std::vector<const CSoundRecord *> CSoundLibrary::FindPlays(const CTFileName &fnmSound) const {
  std::vector<const CSoundRecord *> apsr;
  for (const CSoundRecord &sr : sl_asrRecords) {
    if (sr.sr_eAction == CSoundRecord::SRA_PLAY && (fnmSound.IsEmpty() || sr.sr_fnmSound == fnmSound)) {
      apsr.push_back(&sr);
    }
  }
  return apsr;
}

void CAutoPrecacheSound::Precache(const CTFileName &fnm) {
  // Cleared first, so an empty or refused name leaves no sound from an earlier call.
  aps_psd = nullptr;
  if (fnm.IsEmpty()) return;
  try {
    _pFileSystem->Normalize_t(fnm);
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
    return;
  }
  aps_psd = _pSound->ObtainSound(fnm);
}
