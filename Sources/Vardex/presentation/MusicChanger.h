#pragma once
// A trigger target that orders the level's music holder to put a track on one of its types, and optionally
// to make that type current at once; its event is the one way to change the holder's tracks after the start.
#include "presentation/MusicHolder.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

#define EVENTCODE_EChangeMusic 0x00DE0000

class VARDEX_API EChangeMusic : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EChangeMusic);
  MusicType mtType = MT_LIGHT;
  CTFileName fnMusic;
  FLOAT fVolume = 0.0f;
  // Non-zero: the type becomes current at once.
  INDEX iForceStart = 0;
};
VX_DECLARE_EVENT_HELPERS(EChangeMusic);

// Music changer states, in table order. The copier has the same class id, so the same state ids: each
// entity's states are looked up in its own class's table.
// clang-format off
#define CMusicChanger_STATES(PROCEDURE, WAIT)             \
  PROCEDURE(WRITTEN, 1, -1, Main)                         \
  WAIT(TIMER, 0x00e10000, Main_01, StateMain_02)          \
  WAIT(GOTO, 0x00e10001, Main_02, StateMain_03, EBegin)   \
  WAIT(WRITTEN, 0x00e10002, Main_03)                      \
  WAIT(RETURN, 0x00e10003, Main_04, EVoid)
// clang-format on

class VARDEX_API CMusicChanger : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xE101,
    TEXTURE_MARKER = 0xE102,
  };

  CTString m_strName;
  CTString m_strDescription;
  CTFileName m_fnMusic;
  FLOAT m_fVolume{};
  MusicType m_mtType{};
  BOOL m_bForceStart{};

  CMusicChanger();
  ~CMusicChanger() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;

  // Sends the change to the level's music holder, or says that the level has none.
  void ChangeMusic();

  VX_STATE_MEMBERS(CMusicChanger_STATES);
};
VX_DECLARE_CLASS_RECORD(CMusicChanger);
