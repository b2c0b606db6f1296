#pragma once
// A level object that holds one tactic, by which the attacking enemies that name it approach along curves;
// triggering it makes every such enemy start the tactic afresh.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>

// How an enemy bends its approach (the parameters' meaning depends on the type).
enum TacticType : INDEX {
  TCT_NONE = 0,
  TCT_DAMP_ANGLE_STRAFE = 1,
  TCT_PARALLEL_RANDOM_DISTANCE = 2,
  TCT_STATIC_RANDOM_V_DISTANCE = 3,
};
VX_DECLARE_ENUM(TacticType);

// A holder's change time that switches the tactic off for its enemies.
#define TACTICS_CHANGE_TIME_OFF (-1.0f)
// A holder and a changer take at most one trigger in this time.
#define TACTICS_TRIGGER_PAUSE 0.1f

// What a holder and a changer share: a name, a description nothing fills, and the tactic.
class VARDEX_API CTacticsEntity : public CRationalEntity {
public:
  CTString m_strName;
  CTString m_strDescription;
  TacticType m_tctType{};
  FLOAT m_fParam1{};
  FLOAT m_fParam2{};
  FLOAT m_fParam3{};
  FLOAT m_fParam4{};
  FLOAT m_fParam5{};

  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;

protected:
  void SetTacticsDefaults(const char *strName);
  // The tactic into another holder or changer.
  void CopyTacticTo(CTacticsEntity &enOther) const;
  // Shown as an editor model with the class's two components.
  void InitAsTacticsMarker(SLONG idModel, SLONG idTexture);
};

// The shared rows, with the class's property id base (class id << 8).
#define TACTICS_PROPERTY_ROWS(IdBase)                                                                        \
  VX_PROPERTY(EPT_STRING, nullptr, (IdBase) | 0x01, m_strName, "Name", 'N', 0x7F0000FF),                     \
      VX_PROPERTY(EPT_STRING, nullptr, (IdBase) | 0x02, m_strDescription, "", 0, 0),                         \
      VX_PROPERTY(EPT_ENUM, &TacticType_enum, (IdBase) | 0x0A, m_tctType, "Type", 'Y', 0x7F0000FF),          \
      VX_PROPERTY(EPT_FLOAT, nullptr, (IdBase) | 0x0B, m_fParam1, "Parameter 1", 'D', 0x7F0000FF),           \
      VX_PROPERTY(EPT_FLOAT, nullptr, (IdBase) | 0x0C, m_fParam2, "Parameter 2", 'F', 0x7F0000FF),           \
      VX_PROPERTY(EPT_FLOAT, nullptr, (IdBase) | 0x0D, m_fParam3, "Parameter 3", 'G', 0x7F0000FF),           \
      VX_PROPERTY(EPT_FLOAT, nullptr, (IdBase) | 0x0E, m_fParam4, "Parameter 4", 'H', 0x7F0000FF),           \
      VX_PROPERTY(EPT_FLOAT, nullptr, (IdBase) | 0x0F, m_fParam5, "Parameter 5", 'J', 0x7F0000FF)

// Tactics holder states, in table order.
// clang-format off
#define CTacticsHolder_STATES(PROCEDURE, WAIT)   \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(WRITTEN, 0x00eb0000, Main_00)             \
  WAIT(WRITTEN, 0x00eb0001, Main_01)             \
  WAIT(TIMER, 0x00eb0002, Main_02, StateMain_03) \
  WAIT(GOTO, 0x00eb0003, Main_03, StateMain_04)  \
  WAIT(WRITTEN, 0x00eb0004, Main_04)             \
  WAIT(WRITTEN, 0x00eb0005, Main_05)
// clang-format on

class VARDEX_API CTacticsHolder : public CTacticsEntity {
public:
  enum Component : ULONG {
    MODEL_MANAGER = 0xEB01,
    TEXTURE_MANAGER = 0xEB02,
  };

  TIME m_tmLastActivation{};

  CTacticsHolder();
  ~CTacticsHolder() override;
  void SetDefaultProperties() override;

  VX_STATE_MEMBERS(CTacticsHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CTacticsHolder);
