/*
 * Swings a brush by one number, m_fSpeed, which becomes its desired banking rotation. Damage and
 * triggers add to that speed while m_bActive is set; PostMoving then damps it and pulls the brush
 * back toward zero banking after a move. Main sets the brush up and hands over to one state that
 * waits for events. Switching it off blocks new pushes, while a swing under way runs on until it
 * dies down.
 */
#include "level/Pendulum.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/Global.h"

#include <Engine/Math/Functions.h>

VX_PROPERTIES(CPendulum){
    VX_PROPERTY(EPT_STRING, nullptr, 0x6A01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6A02, m_bDynamicShadows, "Dynamic shadows", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6A03, m_fMaxAngle, "Maximum angle", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6A05, m_fSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6A06, m_fDampFactor, "Damp factor", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6A07, m_fPendulumFactor, "Pendulum factor", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6A08, m_fImpulseFactor, "Damage impulse factor", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6A09, m_fTriggerImpulse, "Impulse on trigger", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6A0A, m_bActive, "Active", 'A', VISIBLE_COLOR),
};
VX_NO_COMPONENTS(CPendulum);
VX_STATE_TABLE(CPendulum);
VX_CLASS_RECORD_PLAIN(CPendulum, VX_PROPERTY_COUNT(CPendulum), 0, CMovableBrushEntity_DLLClass,
                      CLASSNAME_PENDULUM, "Thumbnails\\Pendulum.tbn", 106);

// Beyond this banking (degrees) the pendulum is swinging and stays on the movers.
static constexpr ANGLE SWINGING_ANGLE = 1.0f;

CPendulum::CPendulum() = default;
CPendulum::~CPendulum() = default;

void CPendulum::SetDefaultProperties() {
  m_strName = "Pendulum";
  m_bDynamicShadows = FALSE;
  m_fMaxAngle = 60.0f;
  m_fSpeed = 0.0f;
  m_fDampFactor = 0.9f;
  m_fPendulumFactor = 1.0f;
  m_fImpulseFactor = 0.01f;
  m_fTriggerImpulse = 10.0f;
  m_bActive = TRUE;
  CMovableBrushEntity::SetDefaultProperties();
}

const CTString &CPendulum::GetName() const {
  return m_strName;
}

BOOL CPendulum::IsTargetable() const {
  return TRUE;
}

void CPendulum::ReceiveDamage(CEntity *, DamageType, FLOAT fDamageAmmount, const FLOAT3D &,
                              const FLOAT3D &vDirection) {
  if (!m_bActive) return;
  // Only the part of the hit across the pendulum's facing swings it.
  const FLOAT3D vSide = GetHeadingDirection(-90.0f);
  // The dot product scales the push: with the default factor, 100 damage straight along vSide adds
  // 1 degree per second, from the other side -1, and along the facing nothing.
  m_fSpeed += fDamageAmmount * m_fImpulseFactor * (vDirection % vSide);
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, m_fSpeed));
  // A push swings it also when nothing triggered it before, whatever took it off the movers.
  AddToMovers();
}

void CPendulum::PostMoving() {
  CMovableBrushEntity::PostMoving();
  const ANGLE aBanking = GetPlacement().pl_OrientationAngle(3);
  // With the defaults, a speed of 20 at 10 degrees of banking becomes 20 * 0.9 - 10 = 8.
  FLOAT fSpeed = m_fSpeed * m_fDampFactor - aBanking * m_fPendulumFactor;
  // Only outward motion is cut, so a pendulum past the limit can still fall back: its next speed
  // is 0 minus the pull.
  if (Abs(aBanking) > m_fMaxAngle && fSpeed * aBanking > 0.0f) fSpeed = 0.0f;
  m_fSpeed = fSpeed;
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, fSpeed));
  // At the top of a swing the speed can be near zero with the pull still to come, so the pendulum
  // must stay on the movers there.
  if (Abs(aBanking) > SWINGING_ANGLE) SetFlags(GetFlags() & ~ENF_OFFMOVERS);
}

BOOL CPendulum::Main(const CEntityEvent &) {
  InitAsBrush();
  SetPhysicsFlags(EPF_MOVING_BRUSH);
  SetCollisionFlags(ECF_MOVING_BRUSH);
  ULONG ulFlags = GetFlags() & ~ENF_ZONING;
  ulFlags = m_bDynamicShadows ? (ulFlags | ENF_DYNAMICSHADOWS) : (ulFlags & ~ENF_DYNAMICSHADOWS);
  SetFlags(ulFlags);
  UnsetTimer();
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPendulum::H0x006a0000_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EActivate:
    m_bActive = TRUE;
    return TRUE;
  case EVENTCODE_EDeactivate:
    m_bActive = FALSE;
    return TRUE;
  case EVENTCODE_ETrigger:
    if (m_bActive) {
      // Only the speed changes here; PostMoving turns it into rotation.
      m_fSpeed += m_fTriggerImpulse;
      AddToMovers();
    }
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CPendulum::H0x006a0001_Main_02(const CEntityEvent &) {
  Destroy();
  return TRUE;
}
