/*
 * Turns one hit into a spray that draws itself until its time is up. Main copies the event into
 * fields, measures the owner's box and gravity a single time and starts the life timer. From then
 * on RenderParticles works from those stored fields and the spawn time, so later changes to the
 * owner's box or gravity do not alter a spray in progress. When the timer fires, Main_02 destroys
 * the entity.
 */
#include "projectiles/BloodSpray.h"

#include "particles/Particles.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>

// The hexadecimal numbers identify the fields, and they have gaps at 04 and 07. Give a new field a
// number of its own and leave the existing ones as they are.
VX_PROPERTIES(CBloodSpray){
    VX_PROPERTY(EPT_ENUM, &SprayParticlesType_enum, 0x25B01, m_sptType, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25B02, m_tmSpawnTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25B03, m_vDirection, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25B05, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25B06, m_fDamagePower, "", 0, 0),
    VX_PROPERTY(EPT_FLOATAABBOX3D, nullptr, 0x25B08, m_boxOwnerBox, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25B09, m_vGravityDirection, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25B0A, m_fGravityAcceleration, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25B0B, m_fLaunchFactor, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25B0C, m_colTintColor, "", 0, 0),
    VX_PROPERTY(EPT_FLOATAABBOX3D, nullptr, 0x25B0D, m_boxModelBox, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25B0E, m_colSprayColor, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25BFF, m_penPrediction, "", 0, 0),
};
// The axis marker is for the world editor: Main sets the entity up as an editor model, so in the
// game only the particles are seen.
VX_COMPONENTS(CBloodSpray){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CBloodSpray);
VX_CLASS_RECORD_PLAIN(CBloodSpray, VX_PROPERTY_COUNT(CBloodSpray), VX_COMPONENT_COUNT(CBloodSpray),
                      CRationalEntity_DLLClass, "Blood Spray", "", 603);

VX_DEFINE_EVENT(ESpawnSpray, EVENTCODE_ESpawnSpray)

namespace {

// Every spray lives this long, whatever it sprays.
constexpr TIME SprayLife = 4.0f;
// A body that cannot be kicked sprays down its own axis at this acceleration.
constexpr FLOAT StaticGravityAcceleration = 30.0f;
// A box two hundredths of a unit wide that gives both box fields a valid extent before Main has
// measured the owner.
const FLOATaabbox3D BoxTiny(FLOAT3D(-0.01f, -0.01f, -0.01f), FLOAT3D(0.01f, 0.01f, 0.01f));

// Scales both corners about the model's origin, axis by axis. The absolute value matters for
// mirrored models, which have a negative stretch: with -1.5, a side from -1 to 2 becomes -1.5 to
// 3, where the plain product would give 1.5 to -3 and turn the box inside out.
FLOATaabbox3D ScaleBox(const FLOATaabbox3D &box, const FLOAT3D &vScale) {
  FLOAT3D vMin = box.Min(), vMax = box.Max();
  // Engine vectors count their components from 1.
  for (INDEX i = 1; i <= 3; i++) {
    vMin(i) *= Abs(vScale(i));
    vMax(i) *= Abs(vScale(i));
  }
  return FLOATaabbox3D(vMin, vMax);
}

} // namespace

CBloodSpray::CBloodSpray() = default;
CBloodSpray::~CBloodSpray() = default;

void CBloodSpray::SetDefaultProperties() {
  m_sptType = SPT_NONE;
  m_tmSpawnTime = 0.0f;
  m_vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_penOwner = nullptr;
  m_fDamagePower = 1.0f;
  m_boxOwnerBox = BoxTiny;
  m_vGravityDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fGravityAcceleration = 0.0f;
  m_fLaunchFactor = 1.0f;
  m_colTintColor = 0xFFFFFFFFUL;
  m_boxModelBox = BoxTiny;
  m_colSprayColor = 0xFFFFFFFFUL;
  m_penPrediction = nullptr;
  CRationalEntity::SetDefaultProperties();
}

CEntity *CBloodSpray::GetPredictionPair() {
  return m_penPrediction.get();
}

void CBloodSpray::SetPredictionPair(CEntity *penPair) {
  m_penPrediction = penPair;
}

// Runs for each drawn frame, so it takes the placement interpolated between ticks; the tick
// placement would make the source of the spray jump.
void CBloodSpray::RenderParticles() {
  CPlacement3D plLerped;
  GetLerpedPlacement(plLerped);
  const FLOAT3D &vPos = plLerped.pl_PositionVector;
  // Binds what the blood-like sprays have in common, so that the cases below vary only the kind,
  // gravity, power and colour.
  auto blood = [&](SprayParticlesType spt, FLOAT fGravityAcc, FLOAT fPower, COLOR col) {
    Particles_BloodSpray(spt, vPos, m_vGravityDirection, fGravityAcc, m_boxOwnerBox, m_vDirection,
                         m_tmSpawnTime, fPower, col);
  };
  auto sparks = [&]() { Particles_ElectricitySparks(this, m_tmSpawnTime, 5.0f, 0.0f, 32); };
  switch (m_sptType) {
  case SPT_BLOOD:
  case SPT_BONES:
  case SPT_FEATHER:
  case SPT_STONES:
  case SPT_WOOD:
  case SPT_SLIME:
  case SPT_LAVASTONES:
  case SPT_BEASTPROJECTILESPRAY:
  case SPT_SMALLLAVASTONES:
  case SPT_AIR:
  case SPT_GOO:
    blood(m_sptType, m_fGravityAcceleration, m_fDamagePower, m_colSprayColor);
    break;
  case SPT_ELECTRICITYSPARKS:
    Particles_MetalParts(this, m_tmSpawnTime, m_boxOwnerBox, m_fDamagePower);
    Particles_DamageSmoke(this, m_tmSpawnTime, m_boxOwnerBox, m_fDamagePower);
    // Blood is secondary to the metal and sparks here: a damage power of 2 sprays blood at 1, in
    // plain white instead of the spray's own colour.
    blood(SPT_BLOOD, m_fGravityAcceleration, m_fDamagePower / 2.0f, 0xFFFFFFFFUL);
    sparks();
    break;
  case SPT_ELECTRICITYNOBLOOD:
    Particles_MetalParts(this, m_tmSpawnTime, m_boxOwnerBox, m_fDamagePower);
    Particles_DamageSmoke(this, m_tmSpawnTime, m_boxOwnerBox, m_fDamagePower);
    sparks();
    break;
  case SPT_PLASMA:
    blood(SPT_PLASMA, m_fGravityAcceleration, m_fDamagePower, 0xFFFFFFFFUL);
    Particles_DamageSmoke(this, m_tmSpawnTime, m_boxOwnerBox, m_fDamagePower);
    sparks();
    break;
  case SPT_TREE01:
    // A tree sheds wood and leaves, both falling slower than the owner's gravity would have it: at
    // 30 the wood gets 20 and the leaves 15. With a damage power of 2 and a launch factor of 1.5
    // the leaves fly off at 3.
    blood(SPT_WOOD, m_fGravityAcceleration / 1.5f, m_fDamagePower / 2.0f, m_colSprayColor);
    Particles_Leaves(m_penOwner.get(), m_boxModelBox, vPos, m_fDamagePower, m_fDamagePower * m_fLaunchFactor,
                     m_vGravityDirection, m_fGravityAcceleration / 2.0f, m_tmSpawnTime,
                     MulColors(m_colTintColor, m_colSprayColor));
    break;
  case SPT_COLOREDSTONE:
    blood(SPT_COLOREDSTONE, m_fGravityAcceleration, m_fDamagePower,
          MulColors(m_colTintColor, m_colSprayColor));
    break;
  // SPT_NONE ends up here and draws nothing.
  default:
    break;
  }
}

BOOL CBloodSpray::Main(const CEntityEvent &ee) {
  // With any other event the defaults stay in place. Their owner is null, so the check further
  // down destroys the entity at once.
  ESpawnSpray eSpawn;
  if (ee.ee_slEvent == EVENTCODE_ESpawnSpray) eSpawn = static_cast<const ESpawnSpray &>(ee);

  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetPredictable(TRUE);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);

  m_sptType = eSpawn.sptType;
  m_vDirection = eSpawn.vDirection;
  m_penOwner = eSpawn.penOwner;
  m_fDamagePower = eSpawn.fDamagePower;
  m_fLaunchFactor = eSpawn.fLaunchPower;
  m_colTintColor = eSpawn.colCentralColor;
  m_colSprayColor = eSpawn.colBurnColor;
  // The particle functions are given this time with each frame, so it has to be set once and then
  // left alone.
  m_tmSpawnTime = _pTimer->CurrentTick();

  CEntity *penOwner = m_penOwner.get();
  // A destroyed owner has let its model go: nothing to spray from.
  if (penOwner == nullptr || penOwner->IsDestroyed() || penOwner->GetModelObject() == nullptr) {
    Destroy();
    // The state procedure has to end together with the entity; going on would start a timer and a
    // wait for a destroyed spray.
    Return(StateMain, EVoid());
    return TRUE;
  }

  if (penOwner->GetRenderType() == RT_MODELINSTANCE && penOwner->GetModelInstance() != nullptr) {
    // A model instance supplies its current collision box directly, and neither the stretch nor
    // the size multiplier is applied to it.
    penOwner->GetModelInstance()->GetCurrentColisionBox(m_boxOwnerBox);
  } else {
    const CModelObject &mo = *penOwner->GetModelObject();
    // The model's own frame box, before its stretch: the spray scales it.
    const FLOATaabbox3D boxFrame =
        mo.GetData() != nullptr ? mo.GetData()->md_boxFrames : FLOATaabbox3D(FLOAT3D());
    const FLOAT3D vStretch = mo.mo_Stretch;
    // Two boxes come from one frame box: with a half-width of 1, a stretch of 2 and a size
    // multiplier of 0.5, the spray's source gets 1 while the model box used for leaves keeps the
    // full 2.
    m_boxOwnerBox = ScaleBox(boxFrame, vStretch * eSpawn.fSizeMultiplier);
    m_boxModelBox = ScaleBox(boxFrame, vStretch);
  }

  CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(penOwner);
  // Both tests are needed: the flag says that the body is moved by physics, and the cast gives
  // access to its gravity fields.
  if ((penOwner->GetPhysicsFlags() & EPF_MOVABLE) && penMovable != nullptr) {
    m_vGravityDirection = penMovable->en_vGravityDir;
    m_fGravityAcceleration = penMovable->en_fGravityA;
  } else {
    const FLOATmatrix3D &m = penOwner->GetRotationMatrix();
    // The second column of the rotation matrix is the body's up axis, so its negative points down:
    // (0, -1, 0) for an upright body.
    m_vGravityDirection = -FLOAT3D(m(1, 2), m(2, 2), m(3, 2));
    m_fGravityAcceleration = StaticGravityAcceleration;
  }

  SetTimerAfter(SprayLife);
  // Main_01 is a timer row in the state list. It waits for the timer set just above and then leads
  // to Main_02.
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CBloodSpray::H0x025b0002_Main_02(const CEntityEvent &) {
  Destroy();
  Return(StateMain_02, EVoid());
  return TRUE;
}
