#pragma once
// What the holders of texts and pictures over the player's view have in common. Each is placed as the
// editor's message marker and reads its file a moment after it starts; a file that does not read ends it,
// and it never shows. Then it waits for EStart and EStop; started, it registers with the world settings
// controller (which has the player's view call its render entry) by its own event. Two kinds follow:
// - a fading holder (the text effect, the picture) fades in, and out when stopped or after its "Auto fade
//   out time", then unregisters; it waits for further starts;
// - a clocked holder (the scroll, the credits) runs its own clock at real-time pace until the clock ends or
//   it is stopped; then it unregisters, lets its content go, triggers its end target and ends. It runs once.
//
// A holder class derives from CScreenHolder (or CScreenTextHolder, for a text file kept as lines) and from
// CScreenFade or CScreenClock, names its states with VX_FADING_SCREEN_STATES or VX_CLOCKED_SCREEN_STATES,
// and gives: its marker components MODEL_MARKER and TEXTURE_MARKER; its event, as Announcement;
// ReadContent() (reads the file; FALSE ends the holder) and DropContent(), which CScreenTextHolder has; a
// clocked holder its clock procedure (written: it goes on to the clock's check) and ClockRunsOn().
#include "common/EntityFrame.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/SessionProperties.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/World/Timer.h>

#include <vector>

class CDrawPort;

// The states of a fading holder, in table order; Hi is the upper half of their ids, the class id in four
// lower-case hexadecimal digits as the handlers' names carry it (0x00ef).
// clang-format off
#define VX_FADING_SCREEN_STATES(PROCEDURE, WAIT, Hi)                  \
  PROCEDURE(SCREEN_AUTO_FADE_OUT, Hi##0000, -1, AutoFadeOut)          \
  WAIT(TIMER, Hi##0001, AutoFadeOut_01, StateAutoFadeOut_02)          \
  WAIT(GOTO, Hi##0002, AutoFadeOut_02, StateFadeOut)                  \
  PROCEDURE(SCREEN_FADE_OUT, Hi##0003, -1, FadeOut)                   \
  WAIT(TIMER, Hi##0004, FadeOut_01, StateFadeOut_02)                  \
  WAIT(SCREEN, Hi##0005, FadeOut_02, FadedOut)                        \
  WAIT(RETURN, Hi##0006, FadeOut_03, EReturn)                         \
  PROCEDURE(SCREEN_MAIN, 1, -1, Main)                                 \
  WAIT(TIMER, Hi##0007, Main_01, StateMain_02)                        \
  WAIT(SCREEN, Hi##0008, Main_02, Read)                               \
  WAIT(SCREEN, Hi##0009, Main_03, WaitToFade)                         \
  WAIT(SCREEN, Hi##000a, Main_04, Drop)
// The states of a clocked holder, in table order: Clock names its clock procedure, EndTrigger the property
// triggered at the end.
#define VX_CLOCKED_SCREEN_STATES(PROCEDURE, WAIT, Hi, Clock, EndTrigger)                       \
  PROCEDURE(WRITTEN, Hi##0000, -1, Clock)                                                      \
  WAIT(TIMER, Hi##0001, Clock##_01, State##Clock##_02)                                         \
  WAIT(SCREEN, Hi##0002, Clock##_02, TickClock, State##Clock##_03)                             \
  WAIT(SCREEN, Hi##0003, Clock##_03, CheckClock, State##Clock##_01, State##Clock##_04)         \
  WAIT(RETURN, Hi##0004, Clock##_04, EStop)                                                    \
  PROCEDURE(SCREEN_MAIN, 1, -1, Main)                                                          \
  WAIT(TIMER, Hi##0005, Main_01, StateMain_02)                                                 \
  WAIT(SCREEN, Hi##0006, Main_02, Read)                                                        \
  WAIT(SCREEN, Hi##0007, Main_03, WaitForClock, State##Clock)                                  \
  WAIT(SCREEN, Hi##0008, Main_04, EndClock, EndTrigger)
// clang-format on

// The row kinds of those lists: the handler hands the holder, the event, its own state id and the row's
// further arguments to the rule of ScreenRules it names.
#define VX_SCREEN_RULE_BODY(Id, Rule, ...)                                                                   \
  (const CEntityEvent &ee) {                                                                                 \
    return ScreenRules::Rule(*this, ee, Id __VA_OPT__(, ) __VA_ARGS__);                                      \
  }
#define VX_STATE_BODY_SCREEN(Id, Rule, ...) VX_SCREEN_RULE_BODY(Id, Rule __VA_OPT__(, ) __VA_ARGS__)
#define VX_STATE_BODY_SCREEN_MAIN(Id) VX_SCREEN_RULE_BODY(Id, Main)
#define VX_STATE_BODY_SCREEN_AUTO_FADE_OUT(Id) VX_SCREEN_RULE_BODY(Id, AutoFadeOut)
#define VX_STATE_BODY_SCREEN_FADE_OUT(Id) VX_SCREEN_RULE_BODY(Id, FadeOut)

// The part every screen holder has: its name, the file it shows and the description made from that.
class VARDEX_API CScreenHolder : public CRationalEntity {
public:
  CTString m_strName;
  // Made from the file's name whenever it is asked for.
  mutable CTString m_strDescription;
  CTFileName m_fnmMessage;

  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;

protected:
  // The defaults of those three properties, for the class's SetDefaultProperties.
  void SetScreenDefaults(const char *strName);
};

// A holder of a text file, read once at the start and kept as lines with the holder (and in its saved game
// under its own chunk) until it lets it go.
class VARDEX_API CScreenTextHolder : public CScreenHolder {
public:
  BOOL m_bDataError{};
  std::vector<CTString> m_astrLines;

  void Read_t(CTStream *pstr) override;
  void Write_t(CTStream *pstr) override;
  void Copy(CEntity &enOther, ULONG ulFlags) override;

  // Read once: what the holder runs by and what it draws are the same text, whatever the file does later.
  BOOL ReadContent();
  void DropContent();

protected:
  explicit CScreenTextHolder(const char *strLinesChunkID);
  // Sets the display font up at the port's scale; the height of a line in pixels, at least 1 (a port too low
  // for a whole line still gets lines of a pixel).
  static INDEX SetUpLines(CDrawPort *pdp);

private:
  const char *m_strLinesChunkID;
};

// The fade of a holder that fades in when started and out when stopped.
struct VARDEX_API CScreenFade {
  // "Auto fade out time" that leaves the layer until it is stopped.
  static constexpr FLOAT NoAutoFadeOut = -1.0f;
  // The fade times of a holder not started yet, or not faded out since its start.
  static constexpr TIME NotYet = 1000000.0f;

  TIME m_tmFadeInStart{};
  TIME m_tmFadeOutStart{};
  FLOAT m_tmFadeInLen{};
  FLOAT m_tmFadeOutLen{};
  FLOAT m_tmAutoFadeOut{};

  void SetFadeDefaults();
  // Whether the layer shows at the tick, and with which alpha.
  BOOL FadeShows(TIME tmNow) const;
  UBYTE FadeAlpha(TIME tmNow) const;
};

// The clock of a clocked holder, in real seconds: slow motion does not slow it.
struct VARDEX_API CScreenClock {
  FLOAT m_fTime{};
  FLOAT m_fTimeOld{};

  void TickClock();
  // The clock where the rendered frame falls between the last two ticks.
  FLOAT ClockAtFrame() const;
};

// The holder's event to the world settings controller, when there is one: registered or no longer.
template <class Event> void AnnounceScreen(CEntity &enHolder, BOOL bStart) {
  CEntity *penWsc = GetWSCEntity(&enHolder);
  if (penWsc == nullptr) return;
  Event eAnnounce;
  eAnnounce.bStart = bStart;
  eAnnounce.penHolder = &enHolder;
  penWsc->SendEvent(eAnnounce);
}

// The end target of a clocked holder, if any, takes a trigger caused by the nearest player.
VARDEX_API void TriggerScreenEnd(CEntity &enHolder, CEntityPointer &penTarget);

// The state rules the rows name.
namespace ScreenRules {

constexpr TIME StartDelay = 0.05f;

template <class Holder> BOOL Main(Holder &en, const CEntityEvent &, SLONG slThis) {
  InitAsEditorMarker(&en, Holder::MODEL_MARKER, Holder::TEXTURE_MARKER);
  en.SetTimerAfter(StartDelay);
  en.Jump(slThis, Holder::StateMain_01, FALSE, EBegin());
  return TRUE;
}

// A holder whose file does not read ends: it never shows.
template <class Holder> BOOL Read(Holder &en, const CEntityEvent &, SLONG slThis) {
  if (!en.ReadContent()) {
    en.DropContent();
    en.Return(slThis, EVoid());
    return TRUE;
  }
  en.Jump(slThis, Holder::StateMain_03, FALSE, EBegin());
  return TRUE;
}

template <class Holder> BOOL Drop(Holder &en, const CEntityEvent &, SLONG slThis) {
  en.DropContent();
  en.Return(slThis, EVoid());
  return TRUE;
}

// --- fading ---

template <class Holder> BOOL WaitToFade(Holder &en, const CEntityEvent &ee, SLONG slThis) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
  case EVENTCODE_EReturn:
    return TRUE;
  case EVENTCODE_EStart:
    if (GetWSCEntity(&en) == nullptr) return TRUE;
    en.m_tmFadeInStart = _pTimer->CurrentTick();
    // A holder that faded out before shows again.
    en.m_tmFadeOutStart = CScreenFade::NotYet;
    AnnounceScreen<typename Holder::Announcement>(en, TRUE);
    if (en.m_tmAutoFadeOut != CScreenFade::NoAutoFadeOut) {
      en.Call(slThis, Holder::StateAutoFadeOut, FALSE, EVoid());
    } else {
      // A fade-out under way would unregister the layer just started again.
      en.UnsetTimer();
      en.Jump(slThis, slThis, FALSE, EBegin());
    }
    return TRUE;
  case EVENTCODE_EStop:
    en.Call(slThis, Holder::StateFadeOut, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

template <class Holder> BOOL AutoFadeOut(Holder &en, const CEntityEvent &, SLONG slThis) {
  en.SetTimerAfter(en.m_tmAutoFadeOut);
  en.Jump(slThis, Holder::StateAutoFadeOut_01, FALSE, EBegin());
  return TRUE;
}

template <class Holder> BOOL FadeOut(Holder &en, const CEntityEvent &, SLONG slThis) {
  en.m_tmFadeOutStart = _pTimer->CurrentTick();
  if (GetWSCEntity(&en) == nullptr) {
    en.Jump(slThis, Holder::StateFadeOut_03, FALSE, EInternal());
    return TRUE;
  }
  en.SetTimerAfter(en.m_tmFadeOutLen);
  en.Jump(slThis, Holder::StateFadeOut_01, FALSE, EBegin());
  return TRUE;
}

template <class Holder> BOOL FadedOut(Holder &en, const CEntityEvent &, SLONG slThis) {
  AnnounceScreen<typename Holder::Announcement>(en, FALSE);
  en.Jump(slThis, Holder::StateFadeOut_03, FALSE, EInternal());
  return TRUE;
}

// --- the clock ---

// Without a controller the clock and the end trigger still run; nothing is drawn.
template <class Holder> BOOL WaitForClock(Holder &en, const CEntityEvent &ee, SLONG slThis, SLONG slClock) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStart:
    if (GetWSCEntity(&en) != nullptr) {
      en.m_fTime = 0.0f;
      en.m_fTimeOld = 0.0f;
      AnnounceScreen<typename Holder::Announcement>(en, TRUE);
    }
    en.Call(slThis, slClock, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EStop:
    AnnounceScreen<typename Holder::Announcement>(en, FALSE);
    en.UnsetTimer();
    en.Jump(slThis, Holder::StateMain_04, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

template <class Holder> BOOL TickClock(Holder &en, const CEntityEvent &, SLONG slThis, SLONG slCheck) {
  en.TickClock();
  en.Jump(slThis, slCheck, FALSE, EInternal());
  return TRUE;
}

template <class Holder>
BOOL CheckClock(Holder &en, const CEntityEvent &, SLONG slThis, SLONG slWait, SLONG slEnd) {
  if (!en.ClockRunsOn()) {
    en.Jump(slThis, slEnd, FALSE, EInternal());
    return TRUE;
  }
  en.SetTimerAfter(_pTimer->TickQuantum);
  en.Jump(slThis, slWait, FALSE, EBegin());
  return TRUE;
}

template <class Holder>
BOOL EndClock(Holder &en, const CEntityEvent &, SLONG slThis, CEntityPointer &penEndTrigger) {
  en.DropContent();
  TriggerScreenEnd(en, penEndTrigger);
  en.Return(slThis, EVoid());
  return TRUE;
}

} // namespace ScreenRules
