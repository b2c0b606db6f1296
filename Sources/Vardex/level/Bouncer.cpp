/*
 * Turns a brush into a jump pad and its settings into one FakeJump of the entity that touches it.
 * Main gives the brush its bouncer flags, settles the normal multiplier and ends. From then on
 * JumpFromBouncer only reads the settings, at each call, and writes nothing back to the bouncer.
 */
#include "level/Bouncer.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/Global.h"

#include <Engine/Math/Matrix.h>

VX_PROPERTIES(CBouncer){
    VX_PROPERTY(EPT_STRING, nullptr, 0x6901, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x6902, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6904, m_fSpeed, "Speed [m/s]", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x6905, m_aDirection, "Direction", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6906, m_tmControl, "Control time", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6907, m_bEntityMultipliersSet, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x690A, m_fMaxExitSpeed, "Max exit speed", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x690C, m_fNormalMultiplier, "Normal component multiplier", 'O',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x690D, m_fParallelMultiplier, "Parallel component multiplier", 'P',
                VISIBLE_COLOR),
};
VX_NO_COMPONENTS(CBouncer);
VX_STATE_TABLE(CBouncer);
VX_CLASS_RECORD_PLAIN(CBouncer, VX_PROPERTY_COUNT(CBouncer), 0, CRationalEntity_DLLClass, CLASSNAME_BOUNCER,
                      "Thumbnails\\Bouncer.tbn", 105);

CBouncer::CBouncer() = default;
CBouncer::~CBouncer() = default;

void CBouncer::SetDefaultProperties() {
  m_strName = "Bouncer";
  m_strDescription = "";
  m_fSpeed = 20.0f;
  // The second angle is the pitch, so the default throws straight up.
  m_aDirection = ANGLE3D(0.0f, 90.0f, 0.0f);
  m_tmControl = 5.0f;
  m_bEntityMultipliersSet = TRUE;
  m_fMaxExitSpeed = 200.0f;
  m_fNormalMultiplier = 1.0f;
  m_fParallelMultiplier = 0.0f;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CBouncer::GetName() const {
  return m_strName;
}

BOOL CBouncer::Main(const CEntityEvent &) {
  InitAsBrush();
  SetPhysicsFlags(EPF_BOUNCER);
  SetCollisionFlags(ECF_BOUNCER);
  // Setting the flag afterwards makes this happen once. Bouncers with the defaults have it set
  // already and keep their multiplier of 1.
  if (!m_bEntityMultipliersSet) {
    m_fNormalMultiplier = 0.0f;
    m_bEntityMultipliersSet = TRUE;
  }
  Return(StateMain, EVoid());
  return TRUE;
}

void JumpFromBouncer(CEntity *pen, CEntity *penBouncer) {
  CBouncer *pbo = VX_AS(CBouncer, penBouncer);
  // The cast gives null for an entity that is no bouncer, so a call with the wrong brush does
  // nothing.
  if (pen == nullptr || pbo == nullptr) return;
  if (pen->GetRenderType() != RT_MODEL || (pen->GetPhysicsFlags() & EPF_MOVABLE) == 0) return;
  // Only a movable entity has a movement to give the jump to, whatever flags another carries.
  CMovableEntity *pme = VxAs<CMovableEntity>(pen, CMovableEntity_DLLClass);
  // The reference is what the entity stands on or touches; one in mid-air has none and is not
  // thrown.
  if (pme == nullptr || pme->en_penReference == nullptr) return;
  FLOAT3D vDirection;
  AnglesToDirectionVector(pbo->m_aDirection, vDirection);
  // The present velocity goes in so that its parts along and across the jump can be weighed by the
  // multipliers. The parallel one is passed with its sign turned: a setting of 0.5 arrives as
  // -0.5.
  pme->FakeJump(pme->en_vCurrentTranslationAbsolute, vDirection, pbo->m_fSpeed, -pbo->m_fParallelMultiplier,
                pbo->m_fNormalMultiplier, pbo->m_fMaxExitSpeed, pbo->m_tmControl);
}
