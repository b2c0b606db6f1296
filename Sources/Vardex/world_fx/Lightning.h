#pragma once
// One bolt aimed from the entity at a marker. Each trigger strikes: thunder from its table (at once, or after
// the sound delay), a flash of the whole world through the world settings controller, an animation on its
// light, and the bolt drawn for a second and a half.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Lightning states, in table order: Strike waits the thunder's lead-in, flashes, waits the sound delay and
// then the rest of the thunder, taking nothing meanwhile.
// clang-format off
#define CLightning_STATES(PROCEDURE, WAIT)              \
  PROCEDURE(WRITTEN, 0x025f0000, -1, Strike)            \
  WAIT(TIMER, 0x025f0001, Strike_01, StateStrike_02)    \
  WAIT(WRITTEN, 0x025f0002, Strike_02)                  \
  WAIT(TIMER, 0x025f0003, Strike_03, StateStrike_04)    \
  WAIT(WRITTEN, 0x025f0004, Strike_04)                  \
  WAIT(WRITTEN, 0x025f0005, Strike_05)                  \
  PROCEDURE(WRITTEN, 1, -1, Main)                       \
  WAIT(TIMER, 0x025f0006, Main_01, StateMain_02)        \
  WAIT(WRITTEN, 0x025f0007, Main_02)                    \
  WAIT(RETURN, 0x025f0008, Main_03, EVoid)
// clang-format on

class VARDEX_API CLightning : public CMovableModelEntity {
public:
  static constexpr ULONG ClassId = 607;
  // How long a bolt shows after its flash.
  static constexpr TIME BoltTime = 1.5f;
  enum Component : ULONG {
    MODEL_TELEPORT = 0x25F01,
    TEXTURE_BOUNDING_BOX = 0x25F02,
    SOUND_THUNDER1 = 0x25F03,
    SOUND_THUNDER2 = 0x25F04,
    SOUND_THUNDER3 = 0x25F05,
  };

  CEntityPointer m_penTarget;
  CEntityPointer m_penWSC;
  CTString m_strName;
  // Level time of the last flash; -1 before the first.
  FLOAT m_tmBoltStart{};
  CSoundObject m_soThunder;
  BOOL m_bBackground{};
  CEntityPointer m_penLight;
  ANIMATION m_iLightAnim{};
  // The thunder table's row of the strike.
  INDEX m_iThunder{};
  // The flash's strength, 0 to 1, and the thunder's loudness with it.
  FLOAT m_fLightningPower{};
  // Seconds from the flash to the thunder; 0 plays the thunder with the strike.
  FLOAT m_fSoundDelay{};

  CLightning();
  ~CLightning() override;
  void Precache() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;
  void RenderParticles() override;

  VX_STATE_MEMBERS(CLightning_STATES);

private:
  // The flash: the world's, the bolt's and the light's.
  void Flash();
  // What is left of the thunder after its lead-in.
  TIME ThunderRest();
};
VX_DECLARE_CLASS_RECORD(CLightning);
