/*
 * Takes hold of one movable body through an ESpinnerInit event and steers it from outside, tick by
 * tick, by writing its velocity and its desired speeds. Main checks the body, fixes the lift
 * vector and the end time, then jumps into a loop: Main_03 acts on the body, waits one tick in
 * Main_01 and comes back through Main_02. At the end time Main_04 stops the rotation; other bodies
 * are released at once, a player after a further wait. The twister parents this entity to the body
 * and refuses bodies that already have such a child, so the spinner's own lifetime is the time of
 * immunity.
 */
#include "projectiles/Spinner.h"

#include "common/ClassNames.h"

#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <algorithm>

VX_PROPERTIES(CSpinner){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15C01, m_penCaught, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15C02, m_aSpinSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15C03, m_vLift, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15C04, m_tmEndTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15C05, m_vLastVelocity, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15C06, m_bPlayerMode, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15C07, m_tmImmunityTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15C0A, m_tmStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15C0B, m_vForwardSpeed, "", 0, 0),
};
VX_NO_COMPONENTS(CSpinner);
VX_STATE_TABLE(CSpinner);
VX_CLASS_RECORD_PLAIN(CSpinner, VX_PROPERTY_COUNT(CSpinner), 0, CRationalEntity_DLLClass, CLASSNAME_SPINNER,
                      "", 348);

VX_DEFINE_EVENT(ESpinnerInit, EVENTCODE_ESpinnerInit)

namespace {

// Floor for the wait after a player's toss, so that Main_04 sets its timer to a positive time even
// when the player's spin time is as long as the whole.
constexpr TIME ShortestImmunity = 0.01f;
constexpr ANGLE LiftTilt = 30.0f;

} // namespace

CSpinner::CSpinner() = default;
CSpinner::~CSpinner() = default;

void CSpinner::SetDefaultProperties() {
  m_penCaught = nullptr;
  m_aSpinSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vLift = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmEndTime = 0.0f;
  m_vLastVelocity = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_bPlayerMode = FALSE;
  m_tmImmunityTime = 0.0f;
  m_tmStartTime = 0.0f;
  m_vForwardSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  CRationalEntity::SetDefaultProperties();
}

// Cast anew at each use; the result is null when the pointer is empty or holds something that
// cannot move, and the callers then destroy the spinner.
CMovableEntity *CSpinner::Caught() const {
  return dynamic_cast<CMovableEntity *>(m_penCaught.get());
}

BOOL CSpinner::Main(const CEntityEvent &ee) {
  const ESpinnerInit *peInit = dynamic_cast<const ESpinnerInit *>(&ee);
  CMovableEntity *penCaught =
      peInit != nullptr ? dynamic_cast<CMovableEntity *>(peInit->penCaught.get()) : nullptr;
  // The later states write the body's velocity, which needs a movable body. The twister checks
  // IsDestroyed after Initialize because of this early end.
  if (penCaught == nullptr || !(penCaught->GetPhysicsFlags() & EPF_MOVABLE)) {
    Destroy();
    return TRUE;
  }
  m_penCaught = penCaught;
  m_aSpinSpeed = peInit->aSpin;
  m_bPlayerMode = peInit->bPlayerMode;
  if (m_bPlayerMode) {
    // The total less the toss is what remains as immunity: the twister sends 3 s in all and a toss
    // of 1.4 to 1.9 s, which leaves 1.1 to 1.6 s.
    m_tmImmunityTime = peInit->tmSpinTime - peInit->tmPlayerSpinTime;
    if (m_tmImmunityTime <= 0.0f) m_tmImmunityTime = ShortestImmunity;
  }
  // Keeps the length of the velocity, not its direction: a body caught at (3, 0, 4) gives (0, 0,
  // 5).
  m_vForwardSpeed = FLOAT3D(0.0f, 0.0f, penCaught->en_vCurrentTranslationAbsolute.Length());
  InitAsVoid();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  const TIME tmNow = _pTimer->CurrentTick();
  m_tmEndTime = tmNow + (m_bPlayerMode ? peInit->tmPlayerSpinTime : peInit->tmSpinTime);
  m_tmStartTime = tmNow;
  // Up along the twister, tilted up to 30 degrees in a random heading; straight up without a twister.
  const CEntity *penTwister = peInit->penTwister.get();
  // Matrix columns count from 1, so column 2 is the twister's own Y axis.
  const FLOAT3D vUp = penTwister != nullptr ? penTwister->GetRotationMatrix().GetColumn(2) : FLOAT3D(0, 1, 0);
  const FLOAT fHeading = 360.0f * FRnd();
  const FLOAT fPitch = LiftTilt * FRnd();
  FLOATmatrix3D mTilt;
  MakeRotationMatrixFast(mTilt, ANGLE3D(fHeading, fPitch, 0.0f));
  m_vLift = mTilt * (vUp * peInit->fLiftSpeed);
  Jump(StateMain, StateMain_03, FALSE, EInternal());
  return TRUE;
}

BOOL CSpinner::H0x015c0003_Main_03(const CEntityEvent &) {
  // Tested before the body is touched, so the tick that reaches the end time adds no more lift.
  if (_pTimer->CurrentTick() >= m_tmEndTime) {
    Jump(StateMain_03, StateMain_04, FALSE, EInternal());
    return TRUE;
  }
  CMovableEntity *penCaught = Caught();
  // The body can die between two ticks while it is being spun, so it is looked up and checked on
  // each pass.
  if (penCaught == nullptr || penCaught->IsDestroyed()) {
    Destroy();
    return TRUE;
  }
  FLOAT3D &vVelocity = penCaught->en_vCurrentTranslationAbsolute;
  // Lifted again whenever something else moved it; else carried on at the speed it was caught with.
  if (vVelocity != m_vLastVelocity || vVelocity == FLOAT3D(0.0f, 0.0f, 0.0f)) {
    // The reference writes straight into the body's velocity. The sum is remembered, so the next
    // tick can tell whether anything changed it: with a lift of 4 upwards a resting body gets (0,
    // 4, 0), and if it still has exactly that a tick later, no second lift is added.
    vVelocity += m_vLift;
    m_vLastVelocity = vVelocity;
  } else {
    penCaught->SetDesiredTranslation(m_vForwardSpeed);
  }
  if (!m_bPlayerMode)
    penCaught->SetDesiredRotation(ANGLE3D(m_aSpinSpeed(1), m_aSpinSpeed(2), m_aSpinSpeed(3)));
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMain_03, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSpinner::H0x015c0004_Main_04(const CEntityEvent &) {
  CMovableEntity *penCaught = Caught();
  if (penCaught == nullptr || penCaught->IsDestroyed()) {
    Destroy();
    return TRUE;
  }
  // A desired rotation outlives the spinner, so it has to be cleared before the body is let go.
  penCaught->SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
  if (!m_bPlayerMode) {
    Jump(StateMain_04, StateMain_07, FALSE, EInternal());
    return TRUE;
  }
  penCaught->SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  // The spinner stays on as the player's child without acting; that child is what keeps twisters
  // from catching the player again.
  SetTimerAfter(m_tmImmunityTime);
  Jump(StateMain_04, StateMain_05, FALSE, EBegin());
  return TRUE;
}

BOOL CSpinner::H0x015c0007_Main_07(const CEntityEvent &) {
  Destroy();
  return TRUE;
}
