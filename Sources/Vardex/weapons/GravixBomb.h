#pragma once
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_EGravixBomb 0x01620000

// Sets a bomb off in the name of the player who pressed the button.
class VARDEX_API EGravixBomb : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EGravixBomb);
  CEntityPointer penOwner;
};
VX_DECLARE_EVENT_HELPERS(EGravixBomb);

// clang-format off
#define CGravixBomb_STATES(PROCEDURE, WAIT)      \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x01620001, Main_01, StateMain_02) \
  WAIT(WRITTEN, 0x01620002, Main_02)             \
  WAIT(TIMER, 0x01620003, Main_03, StateMain_04) \
  WAIT(WRITTEN, 0x01620004, Main_04)             \
  WAIT(TIMER, 0x01620005, Main_05, StateMain_06) \
  WAIT(GOTO, 0x01620006, Main_06, StateMain_07)  \
  WAIT(WRITTEN, 0x01620007, Main_07)
// clang-format on

// The invisible blast of the player's bomb: a sound, a white flash and two screen shakes, and every enemy
// within range but the bosses dealt more than its health, twice.
class VARDEX_API CGravixBomb : public CRationalEntity {
public:
  enum Component : ULONG {
    SOUND_BLOW = 0x16264,
  };

  CEntityPointer m_penOwner;
  CSoundObject m_soBlast;

  CGravixBomb();
  ~CGravixBomb() override;
  void SetDefaultProperties() override;

  void ScreenShake(TIME tmStart, FLOAT fIntensity, FLOAT fDecay, BOOL bRising);
  void Flash(TIME tmDelay, TIME tmDuration, FLOAT fFadeIn, FLOAT fFadeOut);
  void DamagePass();

  VX_STATE_MEMBERS(CGravixBomb_STATES);
};
VX_DECLARE_CLASS_RECORD(CGravixBomb);

extern "C" VARDEX_API void CGravixBomb_PrecacheHook(CDLLEntityClass *pdec, INDEX iUser);
