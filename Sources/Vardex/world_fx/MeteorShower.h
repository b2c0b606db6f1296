#pragma once
// An editor-only marker that, while started (EEnvironmentStart, until EEnvironmentStop), rains meteors onto
// a ring around itself: each tick, by the density's chance, one meteor starts far back along the shooting
// direction and flies along it onto a random point of the ring.
#include "common/EntityFrame.h"
#include "projectiles/Projectile.h"

// Meteor shower states, in table order: the active loop (its tick wait, the next tick, the loop's head and
// its unreached end), the inactive wait, and Main with its start delay.
// clang-format off
#define CMeteorShower_STATES(PROCEDURE, WAIT)            \
  PROCEDURE(WRITTEN, 0x02670000, -1, Active)             \
  WAIT(WRITTEN, 0x02670001, Active_01)                   \
  WAIT(GOTO, 0x02670002, Active_02, StateActive_03)      \
  WAIT(WRITTEN, 0x02670003, Active_03)                   \
  WAIT(RETURN, 0x02670004, Active_04, EReturn)           \
  PROCEDURE(WRITTEN, 0x02670005, -1, Inactive)           \
  WAIT(WRITTEN, 0x02670006, Inactive_01)                 \
  WAIT(RETURN, 0x02670007, Inactive_02, EReturn)         \
  PROCEDURE(WRITTEN, 1, -1, Main)                        \
  WAIT(TIMER, 0x02670008, Main_01, StateMain_02)         \
  WAIT(GOTO, 0x02670009, Main_02, StateInactive)
// clang-format on

class VARDEX_API CMeteorShower : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 615;
  enum Component : ULONG {
    MODEL_MARKER = 0x26701,
    TEXTURE_MARKER = 0x26702,
    CLASS_PROJECTILE = 0x26705,
  };

  // Properties, in table order.
  CTString m_strName;
  ANGLE3D m_aAngle;
  INDEX m_iPerTickLaunchChance{};
  FLOAT m_fMinStretch{};
  FLOAT m_fMaxStretch{};
  RANGE m_rSafeArea{};
  RANGE m_rArea{};
  FLOAT m_fSpeed{};
  FLOAT m_fLaunchDistance{};

  CMeteorShower();
  ~CMeteorShower() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;

  // Keeps the least below the most for the stretch and the ring.
  void RepairProperties();
  // Whether a meteor falls this tick: "Density" is its chance in a hundred.
  BOOL DrawLaunch();
  // One meteor onto a random point of the ring.
  void LaunchMeteor();

  VX_STATE_MEMBERS(CMeteorShower_STATES);
};
VX_DECLARE_CLASS_RECORD(CMeteorShower);
