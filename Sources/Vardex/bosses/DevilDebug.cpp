// The final boss's console traces: the event loop's lines, the phase, power and attack-area trace, the
// animation trace and the one-shot dump of its data, printed while it is drawn.
#include "bosses/Devil.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>

namespace {
// The switches belong to the player's class hook, so they are read through the shell.
const char *const DebugSwitch = "cht_bDebugFinalBoss";
// Separate from the phase trace's switch, so either trace can run without the other.
const char *const AnimationsSwitch = "cht_bDebugFinalBossAnimations";
// The only switch this code also writes: PrintConsoleTraces puts it back to 0, so setting it once
// gives one dump.
const char *const DumpSwitch = "cht_bDumpFinalBossData";

// The attack area last printed, shared by all bosses: one trace follows the fight, whichever boss is drawn.
FLOAT3D _vLastPrintedAttackCentre(0.0f, 0.0f, 0.0f);
// Goes with the centre above: a change in either prints and stores both. Both start at zero, so an
// area that is still all zero prints no line.
FLOAT _fLastPrintedAttackRadius = 0.0f;

// The animation trace's "no next animation".
constexpr INDEX NoAnim = -1;

// Gives an enum value's name for a %s. A value the enum's list does not have yields a null name,
// which %s must not get, so it becomes an empty string.
template <class Enum> const char *NameOf(const CEntityPropertyEnumType &ept, Enum eValue) {
  const char *str = ept.NameForValue(eValue);
  return str != nullptr ? str : "";
}
// An entity as the dump shows it: its stable id, which stays the same from run to run and across a save,
// and its name.
ULONG IdOf(const CEntity *pen) {
  // 0 stands for no entity, so an empty pointer in the dump reads as id 0.
  return pen != nullptr ? pen->en_ulID : 0;
}
// A plain overload beside the enum template: it takes one argument, the entity, and replaces a
// null pointer with readable text so that the dump can pass its pointers unchecked.
const char *NameOf(const CEntity *pen) {
  return pen != nullptr ? pen->GetName().c_str() : "Null ptr, no name";
}
// Looks the name up through the model's animation data. A model without data, or an index for
// which the data gives no animation, yields an empty string, so the trace line still prints with a
// blank column.
const char *AnimName(const CModelObject &mo, INDEX iAnim) {
  const CAnimData *pad = mo.GetData();
  const CAnimInfo *pai = pad != nullptr ? pad->GetAnim(iAnim) : nullptr;
  return pai != nullptr ? pai->ai_strName.c_str() : "";
}
} // namespace

// Prints a line on every call while the switch is on. Nothing is compared with the last event, so
// the same event arriving twice gives two lines, unlike the traces below, which print changes
// only.
void CDevil::TraceEventLoop(const char *strEvent) const {
  if (_pShell->GetINDEX(DebugSwitch) == 0) return;
  CPrintF("Main loop, event: %s\n", strEvent);
}

// Called from AdjustShadingParameters, so the traces sample the boss when it is shaded, not when
// its values change. A state that is entered and left between two such calls leaves no line. The
// three switches are tested independently, and several outputs can come from one call.
void CDevil::PrintConsoleTraces() {
  if (_pShell->GetINDEX(DebugSwitch) != 0) TracePhase();
  if (_pShell->GetINDEX(AnimationsSwitch) != 0) TraceAnimations();
  if (_pShell->GetINDEX(DumpSwitch) != 0) {
    // Cleared before the dump, so the next call finds 0 and does not print it all again. The
    // switch is shared: with several bosses, the first one to get here takes the dump.
    _pShell->SetINDEX(DumpSwitch, 0);
    DumpData();
  }
}

// Prints each value only when it differs from the one last printed, and stores it along with the
// line, so a steady phase prints once and then stays quiet. State and power are remembered in the
// boss itself, the attack area in the variables shared by all bosses.
void CDevil::TracePhase() {
  if (m_dsDevilState != m_dsLastPrintedState) {
    m_dsLastPrintedState = m_dsDevilState;
    CPrintF("New devil state: %s\n", NameOf(DevilState_enum, m_dsDevilState));
  }
  if (m_dapAttackPower != m_dapLastPrintedPower) {
    m_dapLastPrintedPower = m_dapAttackPower;
    CPrintF("New attack power: %s\n", NameOf(DevilAttackPower_enum, m_dapAttackPower));
  }
  // An exact comparison is enough because the stored values are plain copies: unchanged members
  // compare equal, and any change, such as a radius going from 100 to 99.5, prints a new line.
  if (m_vStartPosition != _vLastPrintedAttackCentre || m_fAttackRadius != _fLastPrintedAttackRadius) {
    _vLastPrintedAttackCentre = m_vStartPosition;
    _fLastPrintedAttackRadius = m_fAttackRadius;
    // The vector's components are counted from 1, not 0.
    CPrintF("Coordinate of attack (%g, %g, %g), Radius of attack: %g\n", m_vStartPosition(1),
            m_vStartPosition(2), m_vStartPosition(3), m_fAttackRadius);
  }
}

// Works out which animation is visible and which one waits behind it, and prints the pair when
// either changes.
void CDevil::TraceAnimations() {
  const CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  // A smooth change starts the new animation a little ahead: until then the old one is still shown.
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  // The usual case: the current animation has already started, so it is the one shown and nothing
  // waits.
  INDEX iShown = pmo->ao_iCurrentAnim;
  INDEX iNext = NoAnim;
  // With a start time of 10.2 and a drawn moment of 10.1, the last animation is still shown and
  // the current one is next. From 10.2 on the test fails and the current one is shown with no
  // next. One smooth change therefore gives two lines, if the boss is drawn in both spans.
  if (pmo->ao_tmAnimStart > tmNow) {
    iShown = pmo->ao_iLastAnim;
    iNext = pmo->ao_iCurrentAnim;
  }
  // Both indices count: at the end of a smooth change the next one falls back to NoAnim while the
  // shown one moves on. An animation restarted with the same pair prints nothing.
  if (iShown != m_iLastPrintedAnim || iNext != m_iLastPrintedNextAnim) {
    CPrintF("Time: %-10g %20s, %s\n", tmNow, AnimName(*pmo, iShown),
            iNext != NoAnim ? AnimName(*pmo, iNext) : ".....");
  }
  m_iLastPrintedAnim = iShown;
  m_iLastPrintedNextAnim = iNext;
}

// Prints the boss's own data first and the enemy base's second, each block set off by blank lines.
// The labels are typed by hand, so a renamed member needs its label changed here too. It changes
// nothing in the boss.
void CDevil::DumpData() const {
  CPrintF("\n\n\n\n\n\n\n");
  CPrintF("Devil class data ...................\n");
  CPrintF("\n\n");
  CPrintF("Attack power: %s\n", NameOf(DevilAttackPower_enum, m_dapAttackPower));
  CPrintF("Devil state: %s\n", NameOf(DevilState_enum, m_dsDevilState));
  CPrintF("m_fFireTime = %g\n", m_fFireTime);
  CPrintF("m_iFiredProjectiles = %d\n", m_iFiredProjectiles);
  CPrintF("m_iToFireProjectiles = %d\n", m_iToFireProjectiles);
  CPrintF("m_tmLastPause = %g\n", m_tmLastPause);
  CPrintF("m_fPauseStretcher = %g\n", m_fPauseStretcher);
  CPrintF("m_tmLastAngry = %g\n", m_tmLastAngry);
  CPrintF("m_bHasUpperWeapons = %d\n", m_bHasUpperWeapons);
  CPrintF("m_fAdjustWeaponTime = %g\n", m_fAdjustWeaponTime);
  CPrintF("m_bWasOnceInMainLoop = %d\n", m_bWasOnceInMainLoop);
  CPrintF("m_tmHitBySpaceShipBeam = %g\n", m_tmHitBySpaceShipBeam);
  CPrintF("m_fLastWalkTime = %g\n", m_fLastWalkTime);
  // RenderParticles sets this start to EffectOff once the flames have stopped and died out, while
  // the stop time keeps its last value. A dump after the effect thus shows the off value here
  // beside an old stop time. Regeneration below works the same way.
  CPrintF("m_tmFireBreathStart = %g\n", m_tmFireBreathStart);
  CPrintF("m_tmFireBreathStop = %g\n", m_tmFireBreathStop);
  CPrintF("m_tmRegenerationStart = %g\n", m_tmRegenerationStart);
  CPrintF("m_tmRegenerationStop = %g\n", m_tmRegenerationStop);
  CPrintF("m_tmNextFXTime = %g\n", m_tmNextFXTime);
  // At -1 RenderParticles draws no death effect; other values are taken as the moment the effect
  // begins.
  CPrintF("m_tmDeathTime = %g\n", m_tmDeathTime);
  CPrintF("Health = %g\n", GetHealth());

  CPrintF("\n\n\n\n\n\n\n");
  CPrintF("Enemy base data ...................\n");
  CPrintF("\n\n");
  // Shown as a number, unlike the state and power; the cast gives %d the integer it expects.
  CPrintF("m_ttTarget (type): %d\n", (INDEX)m_ttTarget);
  CPrintF("m_penWatcher %x\n", IdOf(m_penWatcher.get()));
  CPrintF("m_penEnemy %x, enemy name: %s\n", IdOf(m_penEnemy.get()), NameOf(m_penEnemy.get()));
  // The same point that TracePhase prints as the centre of the attack; its radius follows further
  // down as m_fAttackRadius.
  CPrintF("m_vStartPosition (%g, %g, %g)\n", m_vStartPosition(1), m_vStartPosition(2), m_vStartPosition(3));
  CPrintF("m_vStartDirection (%g, %g, %g)\n", m_vStartDirection(1), m_vStartDirection(2),
          m_vStartDirection(3));
  CPrintF("m_bOnStartPosition = %d\n", m_bOnStartPosition);
  CPrintF("m_fFallHeight = %g\n", m_fFallHeight);
  CPrintF("m_fStepHeight = %g\n", m_fStepHeight);
  CPrintF("m_fSenseRange = %g\n", m_fSenseRange);
  CPrintF("m_fViewAngle = %g\n", m_fViewAngle);
  CPrintF("m_fWalkSpeed = %g\n", m_fWalkSpeed);
  CPrintF("m_aWalkRotateSpeed = %g\n", m_aWalkRotateSpeed);
  CPrintF("m_fAttackRunSpeed = %g\n", m_fAttackRunSpeed);
  CPrintF("m_aAttackRotateSpeed = %g\n", m_aAttackRotateSpeed);
  CPrintF("m_fCloseRunSpeed = %g\n", m_fCloseRunSpeed);
  CPrintF("m_aCloseRotateSpeed = %g\n", m_aCloseRotateSpeed);
  CPrintF("m_fAttackDistance = %g\n", m_fAttackDistance);
  CPrintF("m_fCloseDistance = %g\n", m_fCloseDistance);
  CPrintF("m_fAttackFireTime = %g\n", m_fAttackFireTime);
  CPrintF("m_fCloseFireTime = %g\n", m_fCloseFireTime);
  CPrintF("m_fStopDistance = %g\n", m_fStopDistance);
  CPrintF("m_fIgnoreRange = %g\n", m_fIgnoreRange);
  CPrintF("m_fLockOnEnemyTime = %g\n", m_fLockOnEnemyTime);
  CPrintF("m_fMoveTime = %g\n", m_fMoveTime);
  CPrintF("m_vDesiredPosition (%g, %g, %g)\n", m_vDesiredPosition(1), m_vDesiredPosition(2),
          m_vDesiredPosition(3));
  CPrintF("m_dtDestination: %s\n", NameOf(DestinationType_enum, m_dtDestination));
  CPrintF("m_penPathMarker %x\n", IdOf(m_penPathMarker.get()));
  CPrintF("m_vPlayerSpotted (%g, %g, %g)\n", m_vPlayerSpotted(1), m_vPlayerSpotted(2), m_vPlayerSpotted(3));
  CPrintF("m_fMoveFrequency = %g\n", m_fMoveFrequency);
  CPrintF("m_fMoveSpeed = %g\n", m_fMoveSpeed);
  CPrintF("m_aRotateSpeed = %g\n", m_aRotateSpeed);
  CPrintF("m_fLockStartTime = %g\n", m_fLockStartTime);
  // The enemy base keeps no last range; the line stays so that the dump reads as it always has.
  CPrintF("m_fRangeLast = %g\n", 0.0);
  CPrintF("m_fShootTime = %g\n", m_fShootTime);
  CPrintF("m_fAttackRadius = %g\n", m_fAttackRadius);
  CPrintF("m_tmGiveUp = %g\n", m_tmGiveUp);
  CPrintF("m_fActivityRange = %g\n", m_fActivityRange);
  CPrintF("m_penMarker %x, marker name: %s\n", IdOf(m_penMarker.get()), NameOf(m_penMarker.get()));
  CPrintF("m_penMainMusicHolder %x, MainMusicHolder name: %s\n", IdOf(m_penMainMusicHolder.get()),
          NameOf(m_penMainMusicHolder.get()));
  CPrintF("m_tmLastFussTime = %g\n", m_tmLastFussTime);
  // Brought to an INDEX first, since %d reads an argument of that size.
  CPrintF("m_iScore = %d\n", ClampedCast<INDEX>(m_iScore));
  CPrintF("m_fMaxHealth = %g\n", m_fMaxHealth);
  CPrintF("m_bBoss = %d\n", m_bBoss);
  CPrintF("m_fSpiritStartTime = %g\n", m_fSpiritStartTime);
  CPrintF("m_tmSpraySpawned = %g\n", m_tmSpraySpawned);
  CPrintF("m_fSprayDamage = %g\n", m_fSprayDamage);
  CPrintF("m_fMaxDamageAmmount  = %g\n", m_fMaxDamageAmmount);
}
