/*
 * Tracks playback by arithmetic on game time. An object stores a position and the time at which it
 * was valid, the mark; the present position is worked out on request, and no update per tick is
 * needed. Whatever changes the speed of play must therefore move the mark first, as Pause and
 * SetPitch do. Play, Stop, Pause and Resume are logged in the sound library. The end of the file
 * registers the type, so that sound objects can be saved, loaded, copied and described as entity
 * properties.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

namespace {
// A tick's time is a float product; a sound that ends exactly at a tick has ended at that tick.
constexpr TIME tmEndTolerance = 1e-4f;
} // namespace

// Uses the clock of the owner's world when there is one, and the global timer otherwise.
TIME CSoundObject::CurrentTime() const {
  if (so_penEntity != nullptr && so_penEntity->GetWorld() != nullptr)
    return so_penEntity->GetWorld()->CurrentTime();
  return _pTimer->CurrentTick();
}

// With position 1 at mark 10, pitch 2 and a clock at 10.5, the result is 1 + 0.5 * 2 = 2. A clock
// behind the mark counts as no time passed. For a looping sound the result grows past the sound's
// length.
TIME CSoundObject::GetPlayedTime() const {
  if (!so_bStarted) return 0.0f;
  if (so_bPaused) return so_tmPositionAtMark;
  return so_tmPositionAtMark + std::max(CurrentTime() - so_tmMark, 0.0f) * so_fPitch;
}

void CSoundObject::MarkNow() {
  // Must come before the mark moves, because GetPlayedTime measures from the old mark; the other
  // order would lose the time played since.
  so_tmPositionAtMark = GetPlayedTime();
  so_tmMark = CurrentTime();
}

// Null data stops the object. A sound that is already playing starts over from 0, and no stop is
// logged for it.
void CSoundObject::Play(CSoundData *psdData, ULONG ulFlags) {
  if (psdData == nullptr) {
    Stop();
    return;
  }
  so_psdData = psdData;
  so_ulFlags = ulFlags;
  so_bStarted = true;
  so_bPaused = false;
  so_tmMark = CurrentTime();
  so_tmPositionAtMark = 0.0f;
  _pSound->Record(CSoundRecord::SRA_PLAY, *this);
}

// An empty or refused name only warns and leaves the current sound playing, unlike null data in
// the overload above.
void CSoundObject::Play(const CTFileName &fnmSound, ULONG ulFlags) {
  if (fnmSound.IsEmpty()) {
    WarningMessage("Cannot play a sound without a file name");
    return;
  }
  // Sound files are named inside the data folder like every other resource.
  try {
    _pFileSystem->Normalize_t(fnmSound);
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
    return;
  }
  Play(_pSound->ObtainSound(fnmSound), ulFlags);
}

void CSoundObject::Stop() {
  // Only a sound that still plays has anything to stop; a new entity's defaults stop idle objects.
  if (IsPlaying()) _pSound->Record(CSoundRecord::SRA_STOP, *this);
  Stop_internal();
}

// Keeps the sound data and flags, so GetDescription can still name a stopped sound.
void CSoundObject::Stop_internal() {
  so_bStarted = false;
  so_bPaused = false;
  so_tmPositionAtMark = 0.0f;
}

void CSoundObject::Pause() {
  if (!IsPlaying() || so_bPaused) return;
  // Has to run before the paused flag is set: once paused, GetPlayedTime returns the stored
  // position, and the time since the last mark would be dropped.
  MarkNow();
  so_bPaused = true;
  _pSound->Record(CSoundRecord::SRA_PAUSE, *this);
}

void CSoundObject::Resume() {
  if (!IsPaused()) return;
  // Moving the mark to now leaves the pause out: a sound paused at 1.5 for ten seconds goes on
  // from 1.5.
  so_tmMark = CurrentTime();
  so_bPaused = false;
  _pSound->Record(CSoundRecord::SRA_RESUME, *this);
}

// A paused sound still counts as playing, and a looping one does until it is stopped. Otherwise
// the position decides: a sound of length 2.5 has ended once it reaches about 2.4999.
BOOL CSoundObject::IsPlaying() const {
  if (!so_bStarted || so_psdData == nullptr) return FALSE;
  if (so_ulFlags & SOF_LOOP) return TRUE;
  return GetPlayedTime() < so_psdData->sd_tmLength - tmEndTolerance;
}

void CSoundObject::Set3DParameters(FLOAT fFalloff, FLOAT fHotSpot, FLOAT fVolume, FLOAT fPitch) {
  so_fFalloff = fFalloff;
  so_fHotSpot = fHotSpot;
  so_f3DVolume = fVolume;
  SetPitch(fPitch);
}

void CSoundObject::SetVolume(FLOAT fLeft, FLOAT fRight) {
  so_fLeftVolume = fLeft;
  so_fRightVolume = fRight;
}

void CSoundObject::SetPitch(FLOAT fPitch) {
  // The position so far was played at the old pitch.
  MarkNow();
  // Pitch is the speed of play: one second at 1 and then one second at 2 reach position 3. A
  // negative pitch becomes 0, which holds the position still.
  so_fPitch = std::max(fPitch, 0.0f);
}

// Full volume up to the hot spot, then a straight line down to silence at the falloff distance.
// With volume 1, hot spot 10 and falloff 50, a listener at distance 30 gets (50 - 30) / (50 - 10)
// = 0.5.
FLOAT CSoundObject::GetAudibleVolume(const FLOAT3D &vListener) const {
  if (!IsPlaying() || so_bPaused) return 0.0f;
  const FLOAT fVolume = so_f3DVolume * std::max(so_fLeftVolume, so_fRightVolume);
  // Without the 3D flag or an owner there is no distance to measure, so the volume is used as it
  // is.
  if (!(so_ulFlags & SOF_3D) || so_penEntity == nullptr) return fVolume;
  const FLOAT fDistance = (so_penEntity->GetPlacement().pl_PositionVector - vListener).Length();
  if (fDistance <= so_fHotSpot) return fVolume;
  // The second test keeps the divisor below above zero when the falloff does not lie beyond the
  // hot spot.
  if (fDistance >= so_fFalloff || so_fFalloff <= so_fHotSpot) return 0.0f;
  return fVolume * (so_fFalloff - fDistance) / (so_fFalloff - so_fHotSpot);
}

// The owner is left out on purpose of the copy, so the target stays with its own entity; nothing
// is logged either.
void CSoundObject::Copy(const CSoundObject &soOther) {
  if (&soOther == this) return;
  so_psdData = soOther.so_psdData;
  so_ulFlags = soOther.so_ulFlags;
  so_bStarted = soOther.so_bStarted;
  so_bPaused = soOther.so_bPaused;
  so_tmMark = soOther.so_tmMark;
  so_tmPositionAtMark = soOther.so_tmPositionAtMark;
  so_fFalloff = soOther.so_fFalloff;
  so_fHotSpot = soOther.so_fHotSpot;
  so_f3DVolume = soOther.so_f3DVolume;
  so_fPitch = soOther.so_fPitch;
  so_fLeftVolume = soOther.so_fLeftVolume;
  so_fRightVolume = soOther.so_fRightVolume;
}

// Times are absolute game times; a loaded world resumes at its saved time, so a sound resumes where it was.
void CSoundObject::Write_t(CTStream &strm) const {
  // Read_t expects exactly this order. The sound is saved by file name, since its pointer means
  // nothing in another run.
  strm.WriteID_t("SNDO");
  strm.Write_t(so_psdData != nullptr ? so_psdData->sd_fnmFileName : CTFileName());
  strm.Write_t((ULONG)so_ulFlags);
  strm.Write_t((UBYTE)so_bStarted);
  strm.Write_t((UBYTE)so_bPaused);
  strm.Write_t(so_tmMark);
  strm.Write_t(so_tmPositionAtMark);
  strm.Write_t(so_fFalloff);
  strm.Write_t(so_fHotSpot);
  strm.Write_t(so_f3DVolume);
  strm.Write_t(so_fPitch);
  strm.Write_t(so_fLeftVolume);
  strm.Write_t(so_fRightVolume);
}

void CSoundObject::Read_t(CTStream &strm) {
  strm.ExpectID_t("SNDO");
  CTFileName fnmSound;
  ULONG ulFlags = 0;
  UBYTE ubStarted = 0, ubPaused = 0;
  CSoundObject soRead;
  strm.Read_t(fnmSound);
  strm.Read_t(ulFlags);
  strm.Read_t(ubStarted);
  strm.Read_t(ubPaused);
  strm.Read_t(soRead.so_tmMark);
  strm.Read_t(soRead.so_tmPositionAtMark);
  strm.Read_t(soRead.so_fFalloff);
  strm.Read_t(soRead.so_fHotSpot);
  strm.Read_t(soRead.so_f3DVolume);
  strm.Read_t(soRead.so_fPitch);
  strm.Read_t(soRead.so_fLeftVolume);
  strm.Read_t(soRead.so_fRightVolume);
  const bool bFinite = std::isfinite(soRead.so_tmMark) && std::isfinite(soRead.so_tmPositionAtMark) &&
                       std::isfinite(soRead.so_fFalloff) && std::isfinite(soRead.so_fHotSpot) &&
                       std::isfinite(soRead.so_f3DVolume) && std::isfinite(soRead.so_fPitch) &&
                       std::isfinite(soRead.so_fLeftVolume) && std::isfinite(soRead.so_fRightVolume);
  // The flag bytes must be 0 or 1, and a started sound must have a name. Infinite or NaN values
  // are refused because later position and volume arithmetic would spread them.
  if (ubStarted > 1 || ubPaused > 1 || (ubStarted && fnmSound.IsEmpty()) || !bFinite) {
    ThrowF_t("Bad sound object data in %s", strm.GetDescription().c_str());
  }
  // Everything read: only now does the object change, so a damaged stream leaves it as it was.
  soRead.so_psdData = fnmSound.IsEmpty() ? nullptr : _pSound->ObtainSound(fnmSound);
  soRead.so_ulFlags = ulFlags;
  soRead.so_bStarted = ubStarted != 0;
  soRead.so_bPaused = ubPaused != 0;
  Copy(soRead);
}

CTString CSoundObject::GetDescription() const {
  if (so_psdData == nullptr) return "none";
  // IsPlaying is also true while paused, so the pause is told apart only after that test.
  const char *strState = !IsPlaying() ? "stopped" : (so_bPaused ? "paused" : "playing");
  return FormatString("\"%s\" 0x%X %s (%g, %g, %g, %g)", so_psdData->sd_fnmFileName.c_str(),
                      (unsigned)so_ulFlags, strState, so_fFalloff, so_fHotSpot, so_f3DVolume, so_fPitch);
}

namespace {
// The initializer runs at program start and does the registration; the constant exists only to
// trigger it. Each callback casts its untyped pointer, which must therefore point at a
// CSoundObject.
const bool _bSoundObjectPropertyRegistered = [] {
  PropertyIO::RegisterObjectPropertyType(
      CEntityProperty::EPT_SOUNDOBJECT,
      PropertyIO::ObjectPropertyType{
          [](const void *pvValue, CTStream &strm) {
            static_cast<const CSoundObject *>(pvValue)->Write_t(strm);
          },
          [](void *pvValue, CTStream &strm) { static_cast<CSoundObject *>(pvValue)->Read_t(strm); },
          [](void *pvTarget, const void *pvSource) {
            static_cast<CSoundObject *>(pvTarget)->Copy(*static_cast<const CSoundObject *>(pvSource));
          },
          [](const void *pvValue) { return static_cast<const CSoundObject *>(pvValue)->GetDescription(); },
          sizeof(CSoundObject)});
  return true;
}();
} // namespace
