#pragma once
// The animation clock shared by animation, texture and model objects.
#include <Engine/Models/Resources.h>

class CTStream;

// Animation flags. Without AOF_LOOPING an animation plays once and then holds its last frame.
#define AOF_PAUSED (1UL << 0)
#define AOF_LOOPING (1UL << 1)
// Asking for the animation that is already playing keeps it going instead of starting it again.
#define AOF_NORESTART (1UL << 2)
// The animation that plays finishes its current cycle first; the new one starts when it ends.
#define AOF_SMOOTHCHANGE (1UL << 3)

class ENGINE_API CAnimObject {
protected:
  // Set through SetData and the like, which tell DataChanged.
  std::shared_ptr<CAnimData> ao_pAnimData;
  // Called whenever the data may have changed (a model's boxes come from it).
  virtual void DataChanged() {}

public:
  INDEX ao_iCurrentAnim = 0;
  INDEX ao_iLastAnim = 0;
  ULONG ao_ulFlags = AOF_LOOPING;
  ULONG ao_ulLastFlags = AOF_LOOPING;
  // Start of the current animation (ahead of now while the last one plays out) and of the last one.
  TIME ao_tmAnimStart = 0.0f;
  TIME ao_tmLastAnimStart = 0.0f;

  CAnimObject() = default;
  CAnimObject(const CAnimObject &ao) { Copy(ao); }
  CAnimObject &operator=(const CAnimObject &ao) {
    Copy(ao);
    return *this;
  }
  virtual ~CAnimObject() = default;

  // Loads an animation file; throws its error text when the file is missing.
  void SetData_t(const CTFileName &fnm);
  // None clears the data.
  void SetData(CAnimData *pad);
  CAnimData *GetData() const { return ao_pAnimData.get(); }
  bool HasData() const { return ao_pAnimData != nullptr; }
  CTFileName GetName() const;

  void PlayAnim(INDEX iNew, ULONG ulFlags);
  // Starts an animation looping.
  void StartAnim(INDEX iNew) { PlayAnim(iNew, AOF_LOOPING); }
  void ResetAnim() { ao_tmAnimStart = Now(); }
  void PauseAnim() { ao_ulFlags |= AOF_PAUSED; }
  // Moves the phase of the current animation forward by the time.
  void OffsetPhase(TIME tm) { ao_tmAnimStart -= tm; }

  INDEX GetAnimsCt() const;
  INDEX GetAnim() const { return ao_iCurrentAnim; }
  INDEX GetLastAnim() const { return ao_iLastAnim; }
  // 0 for an animation the data does not have.
  FLOAT GetAnimLength(INDEX iAnim) const;
  FLOAT GetCurrentAnimLength() const { return GetAnimLength(ao_iCurrentAnim); }
  // Time since the current animation started (negative while it waits for the last one).
  TIME GetPassedTime() const { return Now() - ao_tmAnimStart; }
  // A once-played animation has run its length; a looping one never finishes.
  BOOL IsAnimFinished() const;
  // The two frames around now and how far between them.
  void GetFrame(INDEX &iFrame0, INDEX &iFrame1, FLOAT &fRatio) const;
  // The current frames' values as colours, blended.
  COLOR GetFrameColor() const;

  // Takes the animation state of another object (same animation, same start).
  void Synchronize(const CAnimObject &aoOther);
  virtual void Copy(const CAnimObject &aoOther);
  void WriteAnimState_t(CTStream &strm) const;
  void ReadAnimState_t(CTStream &strm);

  static TIME Now();
};
