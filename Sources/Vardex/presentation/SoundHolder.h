#pragma once
// A placed sound: a file played at the holder with a fall-off and hot spot, looping or once, started and
// stopped by events, or by itself as the level begins. A "Destroyable" one falls silent for good when the
// model it hangs on breaks.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Sound/SoundLibrary.h>

// Sound holder states, in table order: a holder placed in the level waits half a second for the level to
// begin, one made during play waits at once; the wait ends at EEnd, which removes the holder.
// clang-format off
#define CSoundHolder_STATES(PROCEDURE, WAIT)        \
  PROCEDURE(WRITTEN, 1, -1, Main)                   \
  WAIT(TIMER, 0x00cc0000, Main_01, StateMain_02)    \
  WAIT(GOTO, 0x00cc0001, Main_02, StateMain_03)     \
  WAIT(WRITTEN, 0x00cc0002, Main_03)                \
  WAIT(WRITTEN, 0x00cc0003, Main_04)                \
  WAIT(WRITTEN, 0x00cc0004, Main_05)
// clang-format on

class VARDEX_API CSoundHolder : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 204;
  enum Component : ULONG {
    MODEL_MARKER = 0xCC01,
    TEXTURE_MARKER = 0xCC02,
  };
  static constexpr FLOAT MaxVolume = 4.0f;
  // The sound a new holder plays until the designer names its own.
  static constexpr const char *DefaultSound = "Sounds\\Default.wav";

  // Properties, in table order.
  CTFileName m_fnSound;
  // Silent beyond the fall-off, at full volume within the hot spot.
  FLOAT m_rFallOff{};
  FLOAT m_rHotSpot{};
  FLOAT m_fVolume{};
  BOOL m_bLoop{};
  BOOL m_bSurround{};
  BOOL m_bVolumetric{};
  CTString m_strName;
  // The file name part of "Sound", set by Main.
  CTString m_strDescription;
  BOOL m_bAutoStart{};
  // The play flags Main builds from the switches above.
  INDEX m_iPlayType{};
  CSoundObject m_soSound;
  BOOL m_bDestroyable{};

  // Keeps "Sound" loaded while the holder lives.
  CAutoPrecacheSound m_aps;

  CSoundHolder();
  ~CSoundHolder() override;
  void SetDefaultProperties() override;
  void Precache() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  void MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) override;

  VX_STATE_MEMBERS(CSoundHolder_STATES);

private:
  void Play();
};
VX_DECLARE_CLASS_RECORD(CSoundHolder);
