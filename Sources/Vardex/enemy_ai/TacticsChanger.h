#pragma once
// A level object that, when triggered, writes its own tactic into a tactics holder and stamps the holder, so
// that the holder's enemies start the new tactic.
#include "enemy_ai/TacticsHolder.h"

// Tactics changer states, in table order.
// clang-format off
#define CTacticsChanger_STATES(PROCEDURE, WAIT)  \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x00ec0000, Main_00, StateMain_01) \
  WAIT(GOTO, 0x00ec0001, Main_01, StateMain_06)  \
  WAIT(WRITTEN, 0x00ec0002, Main_02)             \
  WAIT(WRITTEN, 0x00ec0003, Main_03)             \
  WAIT(TIMER, 0x00ec0004, Main_04, StateMain_05) \
  WAIT(GOTO, 0x00ec0005, Main_05, StateMain_06)  \
  WAIT(WRITTEN, 0x00ec0006, Main_06)             \
  WAIT(WRITTEN, 0x00ec0007, Main_07)
// clang-format on

class VARDEX_API CTacticsChanger : public CTacticsEntity {
public:
  enum Component : ULONG {
    MODEL_CHANGER = 0xEC01,
    TEXTURE_CHANGER = 0xEC02,
  };

  CEntityPointer m_penTacticsHolder;

  CTacticsChanger();
  ~CTacticsChanger() override;
  void SetDefaultProperties() override;

  // Writes the tactic into the holder and stamps it; a holder of another class is reported and left alone.
  void ChangeTactics();

  VX_STATE_MEMBERS(CTacticsChanger_STATES);
};
VX_DECLARE_CLASS_RECORD(CTacticsChanger);
