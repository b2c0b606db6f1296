#pragma once
// A lever, button or wheel the player uses from close by: a model holder with two positions. Turning it on
// plays its ON animations and sends the ON event; turning it off plays the OFF animations and sends the OFF
// event. A "Once" switch takes the player's use once (until level logic turns it off again), an "On/Off"
// switch toggles on every use. EStart and EStop force a position. While it is usable the player's use
// reaches it and the targeting text names it by its "Message".
#include "presentation/ModelHolder2.h"

enum SwitchType : INDEX {
  SWT_ONCE = 0,
  SWT_ONOFF = 1,
};
VX_DECLARE_ENUM(SwitchType);

// Switch states, in table order: the two moves (each plays its animations, sends its event and waits the
// model animation's length), the two modes' waits, and Main.
// clang-format off
#define CSwitch_STATES(PROCEDURE, WAIT)                   \
  PROCEDURE(WRITTEN, 0x00d10000, -1, TurnOn)              \
  WAIT(WRITTEN, 0x00d10001, TurnOn_01)                    \
  WAIT(RETURN, 0x00d10002, TurnOn_02, EReturn)            \
  PROCEDURE(WRITTEN, 0x00d10003, -1, TurnOff)             \
  WAIT(WRITTEN, 0x00d10004, TurnOff_01)                   \
  WAIT(RETURN, 0x00d10005, TurnOff_02, EReturn)           \
  PROCEDURE(WRITTEN, 0x00d10006, -1, OnceMode)            \
  WAIT(WRITTEN, 0x00d10007, OnceMode_01)                  \
  WAIT(RETURN, 0x00d10008, OnceMode_02, EVoid)            \
  PROCEDURE(WRITTEN, 0x00d10009, -1, OnOffMode)           \
  WAIT(WRITTEN, 0x00d1000a, OnOffMode_01)                 \
  WAIT(RETURN, 0x00d1000b, OnOffMode_02, EVoid)           \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CSwitch : public CModelHolder2 {
public:
  static constexpr ULONG ClassId = 209;

  // Properties, in table order.
  ANIMATION m_iModelONAnimation{};
  ANIMATION m_iTextureONAnimation{};
  ANIMATION m_iModelOFFAnimation{};
  ANIMATION m_iTextureOFFAnimation{};
  CEntityPointer m_penTarget;
  EventEType m_eetEvent{};
  EventEType m_eetOffEvent{};
  // Where the OFF event goes; "ON-OFF Target" when none.
  CEntityPointer m_penOffTarget;
  SwitchType m_swtType{};
  CTString m_strMessage;
  BOOL m_bSwitchON{};
  // The living entity that used it last, the cause of its events.
  CEntityPointer m_penCaused;
  // The player's use reaches it only while this is set.
  BOOL m_bUseable{};
  BOOL m_bInvisible{};

  CSwitch();
  ~CSwitch() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;

  VX_STATE_MEMBERS(CSwitch_STATES);

private:
  // A trigger counts as a use only from a living cause while the switch is usable.
  BOOL IsUse(const CEntityEvent &ee) const;
  // Plays the pair of animations once and gives the model animation's length.
  TIME PlayAnimations(ANIMATION iModel, ANIMATION iTexture);
  // The wait of a move: EDeath goes down to the mode, everything else is lost.
  BOOL MoveWait(const CEntityEvent &ee, SLONG slThisState, SLONG slDone);
};
VX_DECLARE_CLASS_RECORD(CSwitch);
