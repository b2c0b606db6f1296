/*
 * Runs a whirlwind from an ETwister event to its end and passes the bodies it meets to spinners.
 * Main sizes the model and derives lift and reach from the size; after a short random delay
 * Main_02 starts sound, spin and growth, and Main_04 picks a random course. From then on Main_07
 * sets a new turn rate and Main_05 waits it out, calling Catch for each body passed, while
 * PreMoving bends the course on every move. Once the end time is over, Main_08 starts the fade,
 * whose start and length AdjustShadingParameters and RenderParticles read, and Main_10 destroys
 * the entity.
 */
#include "projectiles/Twister.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "common/GrowthRatio.h"
#include "particles/Particles.h"
#include "projectiles/Projectile.h"
#include "projectiles/Spinner.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

VX_PROPERTIES(CTwister){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1FB01, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB02, m_fSize, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1FB03, m_vTravelSpeed, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1FB04, m_iDirection, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1FB05, m_bGrowIn, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB06, m_tmLastTurnTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1FB07, m_aTurnSpeed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1FB08, m_bMoving, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1FB09, m_bMovesFreely, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1FB0A, m_vSpareVector1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1FB0B, m_vSpareVector2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB0C, m_tmEndTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB0D, m_fReach, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB0E, m_fReach2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB0F, m_fLiftBase, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB10, m_fHalfReach, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1FB14, m_bFading, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB15, m_tmFadeStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB16, m_tmFadeTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FB17, m_tmStartTime, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1FB32, m_soSpinSound, "", 0, 0),
};
VX_COMPONENTS(CTwister){
    VX_COMPONENT(ECT_CLASS, CLASS_SPINNER, "EFNMClasses\\Spinner.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_TWISTER, "EFNMModelsZT\\Enemies\\AirElemental\\Twister.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TWISTER, "EFNMModelsZT\\Enemies\\AirElemental\\Twister.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_SPIN, "EFNMModelsZT\\Enemies\\AirElemental\\Sounds\\TwisterSpin.wav"),
};
VX_STATE_TABLE(CTwister);
VX_CLASS_RECORD(CTwister, VX_PROPERTY_COUNT(CTwister), VX_COMPONENT_COUNT(CTwister),
                CMovableModelEntity_DLLClass, CLASSNAME_TWISTER, "", 507, &VxNoHook, &VxNoHook,
                &PrecacheTwister, &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(ETwister, EVENTCODE_ETwister)

namespace {

constexpr ULONG GrowInAnimFlags = 12UL;
constexpr SLONG SpinSoundFlags = 3;
// A size at or below zero would make the lift and the reach no numbers; the twister keeps a small one.
constexpr FLOAT SmallestSize = 0.01f;
constexpr TIME FadeOutTime = 2.0f;
constexpr FLOAT CatchDamage = 2.0f;

EntityInfo _eiTwister = {EIBT_AIR, 0.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 0.75f, 0.0f}};

// How a caught kind of body is spun: spin speed (times the reversed spin sense), time and lift.
struct SpinRow {
  FLOAT sr_fSpin;
  TIME sr_tmSpin;
  FLOAT sr_fLiftFactor;
};
constexpr SpinRow HeavyProjectileSpin = {250.0f, 2.5f, 0.75f};
constexpr SpinRow ProjectileSpin = {180.0f, 1.5f, 0.2f};
constexpr SpinRow CannonBallSpin = {500.0f, 0.2f, 3.0f};
// The time covers toss and immunity together, and the zero lift is overwritten with a random
// factor in Catch.
constexpr SpinRow PlayerSpin = {220.0f, 3.0f, 0.0f};
constexpr SpinRow BodySpin = {180.0f, 0.5f, 1.0f};

// A type not listed here gets the lighter ProjectileSpin row, so a new heavy projectile has to be
// added to the list.
bool IsHeavyProjectile(ProjectileType prt) {
  switch (prt) {
  case PRT_GRENADE:
  case PRT_HEADMAN_BOMBER:
  case PRT_LAVA_COMET:
  case PRT_BEAST_PROJECTILE:
  case PRT_BEAST_BIG_PROJECTILE:
  case PRT_DEMON_FIREBALL:
  case PRT_SHOOTER_FIREBALL:
    return true;
  default:
    return false;
  }
}

bool IsProjectileOfType(CEntity *pen, ProjectileType prt) {
  const CProjectile *penProjectile = VX_AS(CProjectile, pen);
  return penProjectile != nullptr && penProjectile->m_prtType == prt;
}

} // namespace

void PrecacheTwister(CDLLEntityClass *pdec, INDEX) {
  pdec->PrecacheClass(CTwister::CLASS_SPINNER);
  pdec->PrecacheModel(CTwister::MODEL_TWISTER);
  pdec->PrecacheTexture(CTwister::TEXTURE_TWISTER);
  pdec->PrecacheSound(CTwister::SOUND_SPIN);
}

CTwister::CTwister() = default;
CTwister::~CTwister() = default;

void CTwister::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_fSize = 1.0f;
  m_vTravelSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_iDirection = 1;
  m_bGrowIn = TRUE;
  m_tmLastTurnTime = 0.0f;
  m_aTurnSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_bMoving = FALSE;
  m_bMovesFreely = TRUE;
  m_vSpareVector1 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vSpareVector2 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmEndTime = 0.0f;
  m_fReach = 0.0f;
  m_fReach2 = 0.0f;
  m_fLiftBase = 0.0f;
  m_fHalfReach = 0.0f;
  m_bFading = FALSE;
  // A million seconds is more than eleven days, so the fade start handed to the particles lies far
  // in the future until Main_08 sets the real one.
  m_tmFadeStart = 1000000.0f;
  m_tmFadeTime = FadeOutTime;
  m_tmStartTime = 0.0f;
  VX_OWN_SOUND_OBJECTS(CTwister);
  CMovableModelEntity::SetDefaultProperties();
}

BOOL CTwister::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  CModelObject *pmo = GetModelObject();
  if (m_bFading && pmo != nullptr) {
    // Clamped at zero because a frame may be drawn after the fade has run out, and converting a
    // negative float to an unsigned number is undefined.
    const TIME tmLeft = std::max(m_tmFadeStart + m_tmFadeTime - _pTimer->CurrentTick(), 0.0f);
    // Falls in a straight line from 255 to 0: with a fade time of 2 s and 1 s left it is 127. The
    // fade time is a divisor and must not be zero.
    const ULONG ulAlpha = (ULONG)(255.0f * tmLeft / m_tmFadeTime);
    // Replaces the low byte, the alpha, and keeps the model's red, green and blue.
    pmo->SetModelColor((pmo->GetModelColor() & 0xFFFFFF00UL) | (ulAlpha & 0xFFUL));
  }
  return CMovableModelEntity::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CTwister::RenderParticles() {
  if (m_bMovesFreely) {
    Particles_Twister(this, m_fSize / 15.0f, m_tmStartTime, m_tmFadeStart, 1.0f);
    return;
  }
  // The air elemental that carries a twister grows, and the twister's particles with it.
  const FLOAT fGrowth = 1.0f + 6.0f * AirElementalGrowthRatio(GetParent());
  // With a growth ratio of 0.5 fGrowth is 4, so a twister of size 15 passes a scale of 4 and a
  // last argument of 2.
  Particles_Twister(this, fGrowth * m_fSize / 15.0f, m_tmStartTime, m_tmFadeStart, 0.5f * fGrowth);
}

// The empty override swallows the hit before the base class can take health from it.
void CTwister::ReceiveDamage(CEntity *, DamageType, FLOAT, const FLOAT3D &, const FLOAT3D &) {}

// One row serves all twisters, so a change made through this pointer would show in each of them.
void *CTwister::GetEntityInfo() {
  return &_eiTwister;
}

// Turns the course by the rate times the time since the last call: 10 degrees a second over 0.05 s
// gives half a degree. Rotation leaves the length alone, so the speed stays as Main_04 chose it.
// The new speed is set before the base class prepares the move, so that it counts for this very
// move.
void CTwister::PreMoving() {
  if (m_bMoving) {
    const TIME tmNow = _pTimer->CurrentTick();
    const FLOAT3D aTurn = m_aTurnSpeed * (tmNow - m_tmLastTurnTime);
    FLOATmatrix3D mTurn;
    MakeRotationMatrix(mTurn, ANGLE3D(aTurn(1), aTurn(2), aTurn(3)));
    m_vTravelSpeed = mTurn * m_vTravelSpeed;
    SetDesiredTranslation(m_vTravelSpeed);
    // Without this the next call would turn the course again for time already used.
    m_tmLastTurnTime = tmNow;
  }
  CMovableModelEntity::PreMoving();
}

// Filters first, then picks a spin row by kind, creates the spinner and deals the damage last. A
// body that is refused takes no damage either.
void CTwister::Catch(CEntity *penCaught) {
  if (penCaught == nullptr || !(penCaught->GetRenderType() & 3) ||
      !(penCaught->GetPhysicsFlags() & EPF_MOVABLE))
    return;
  // The last test keeps a body from being caught twice: a living spinner hangs on it as a child,
  // and as long as it does, no twister takes or hurts the body.
  if (CEntity::IsOfClass(penCaught, CLASSNAME_AIR_ELEMENTAL) ||
      CEntity::IsOfClass(penCaught, CLASSNAME_TWISTER) ||
      CEntity::IsDerivedFromClass(penCaught, CLASSNAME_ITEM) ||
      IsProjectileOfType(penCaught, PRT_AIRELEMENTAL_WIND) ||
      penCaught->GetChildOfClass(CLASSNAME_SPINNER) != nullptr) {
    return;
  }

  // Bodies turn against the twister's own heading spin: a direction of +1 gives an ordinary body
  // -180 degrees a second, while Main_02 turns the model the positive way.
  const FLOAT fSense = -(FLOAT)m_iDirection;
  ESpinnerInit eInit;
  eInit.penCaught = penCaught;
  eInit.penTwister = this;
  // The fallback for whatever none of the tests below recognises, such as a walking enemy.
  SpinRow sr = BodySpin;
  if (const CProjectile *penProjectile = VX_AS(CProjectile, penCaught)) {
    sr = IsHeavyProjectile(penProjectile->m_prtType) ? HeavyProjectileSpin : ProjectileSpin;
  } else if (CEntity::IsOfClass(penCaught, CLASSNAME_CANNON_BALL)) {
    sr = CannonBallSpin;
  } else if (CEntity::IsOfClass(penCaught, CLASSNAME_PLAYER)) {
    sr = PlayerSpin;
    // Random between 0.4 and 0.8, so two tosses of a player differ in height.
    sr.sr_fLiftFactor = 0.4f + 0.4f * FRnd();
    eInit.bPlayerMode = TRUE;
    eInit.tmPlayerSpinTime = 1.4f + 0.5f * FRnd();
  }
  eInit.aSpin = FLOAT3D(sr.sr_fSpin * fSense, 0.0f, 0.0f);
  eInit.tmSpinTime = sr.sr_tmSpin;
  // The lift base is the square root of the size: at size 9 it is 3, so a cannon ball with factor
  // 3 gets a lift speed of 9 and a heavy projectile 2.25.
  eInit.fLiftSpeed = sr.sr_fLiftFactor * m_fLiftBase;

  if (CEntity *penSpinner = CreateEntity(penCaught->GetPlacement(), CLASS_SPINNER)) {
    penSpinner->Initialize(eInit);
    // Initialize runs the spinner's Main, which may destroy it at once, so it is parented
    // afterwards and only if it still exists.
    if (!penSpinner->IsDestroyed()) penSpinner->SetParent(penCaught);
  }
  FLOAT3D vDirection;
  AnglesToDirectionVector(GetPlacement().pl_OrientationAngle, vDirection);
  // The owner is named as the source of the damage, not the twister. This also happens when no
  // spinner could be created.
  InflictDirectDamage(penCaught, m_penOwner.get(), DMT_IMPACT, CatchDamage, GetPlacement().pl_PositionVector,
                      vDirection);
}

BOOL CTwister::Main(const CEntityEvent &ee) {
  // By type, not by code: the spawner projectile's init event carries the same one.
  if (const ETwister *peInit = dynamic_cast<const ETwister *>(&ee)) {
    m_penOwner = peInit->penOwner;
    // Zero would cancel both the twister's own rotation and the spin of the caught bodies, since
    // both are multiplied by it.
    m_iDirection = peInit->iSpinDirection == 0 ? 1 : peInit->iSpinDirection;
    m_fSize = peInit->fSize;
    // The life counts from here, so the random delay and the grow-in are part of it. Without an
    // ETwister event the end time stays 0 and Main_07 goes to the fade on its first run.
    m_tmEndTime = _pTimer->CurrentTick() + peInit->tmLifeTime;
    m_bGrowIn = peInit->bGrowIn;
    m_bMovesFreely = peInit->bMovesFreely;
  }
  m_fSize = std::max(m_fSize, SmallestSize);
  InitAsEditorModel();
  SetPhysicsFlags(EPF_TWISTER);
  SetCollisionFlags(ECF_TWISTER);
  SetFlags(GetFlags() | ENF_SEETHROUGH);
  SetModel(MODEL_TWISTER);
  SetModelMainTexture(TEXTURE_TWISTER);
  // Ten times roughly the cube root of the size: size 8 gives a reach of about 20 and a half reach
  // of about 10.
  m_fReach = 10.0f * std::pow(m_fSize, 0.33333f);
  m_fReach2 = m_fReach;
  m_fHalfReach = m_fReach / 2.0f;
  m_fLiftBase = std::sqrt(m_fSize);
  // Needs the model set above, and has to come before ModelChangeNotify so that the notice covers
  // the stretched size.
  GetModelObject()->StretchModel(FLOAT3D(m_fSize, m_fSize, m_fSize));
  ModelChangeNotify();
  m_tmStartTime = _pTimer->CurrentTick();
  // A random wait of up to a quarter of a second spreads out the starts of twisters created
  // together.
  SetTimerAfter(0.25f * FRnd());
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CTwister::H0x01fb0002_Main_02(const CEntityEvent &) {
  m_soSpinSound.Set3DParameters(50.0f, 10.0f, 1.0f, 1.0f);
  PlaySound(m_soSpinSound, SOUND_SPIN, SpinSoundFlags);
  SetDesiredRotation(ANGLE3D((50.0f + 50.0f * FRnd()) * m_iDirection, 0.0f, 0.0f));
  if (m_bGrowIn) StartModelAnim(0, GrowInAnimFlags);
  // Waits for the length of animation 0 even when it was not started, so a twister that skips the
  // grow-in sets off no earlier. Bodies passed during this time are not caught.
  SetTimerAfter(GetModelObject()->GetAnimLength(0));
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Picks a speed of 5 to 10 in a random direction on the horizontal plane; the Y part is zero, so
// the course itself neither climbs nor sinks.
BOOL CTwister::H0x01fb0004_Main_04(const CEntityEvent &) {
  const FLOAT fSpeed = 5.0f + 5.0f * FRnd();
  const FLOAT fAngle = RadAngle(360.0f * FRnd());
  m_vTravelSpeed = FLOAT3D(std::cos(fAngle) * fSpeed, 0.0f, std::sin(fAngle) * fSpeed);
  // The switch PreMoving looks at: a carried twister leaves it off and is not driven along the
  // course, but goes through the same states.
  m_bMoving = m_bMovesFreely;
  Jump(StateMain_04, StateMain_07, FALSE, EInternal());
  return TRUE;
}

// Stays in this state across any number of passes, since catching makes no jump; the timer alone
// leads on to Main_07. Unknown events return FALSE, which reports them as not handled here.
BOOL CTwister::H0x01fb0005_Main_05(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateMain_05, StateMain_06, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EPass:
    Catch(static_cast<const EPass &>(ee).penOther.get());
    return TRUE;
  default:
    return FALSE;
  }
}

// The end time is looked at between two turns, not during one. As a turn lasts 2 to 4 s, the fade
// can begin up to 4 s after the end time.
BOOL CTwister::H0x01fb0007_Main_07(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow >= m_tmEndTime) {
    Jump(StateMain_07, StateMain_08, FALSE, EInternal());
    return TRUE;
  }
  // From 8 to 16 degrees a second and never negative, so the course bends the same way throughout
  // and changes in tightness alone.
  m_aTurnSpeed = FLOAT3D(8.0f + 8.0f * FRnd(), 0.0f, 0.0f);
  // On the first run the field is still 0, and PreMoving would otherwise turn the course by all
  // the time since then in one step.
  m_tmLastTurnTime = tmNow;
  SetTimerAfter(2.0f + 2.0f * FRnd());
  Jump(StateMain_07, StateMain_05, FALSE, EBegin());
  return TRUE;
}

// The moving switch stays on, so a fading twister drifts along its course, but it has left Main_05
// and catches nothing more.
BOOL CTwister::H0x01fb0008_Main_08(const CEntityEvent &) {
  m_tmFadeStart = _pTimer->CurrentTick();
  m_bFading = TRUE;
  m_tmFadeTime = FadeOutTime;
  // The wait equals the fade time, so the alpha reaches zero just as the entity is due to go.
  SetTimerAfter(FadeOutTime);
  Jump(StateMain_08, StateMain_09, FALSE, EBegin());
  return TRUE;
}

BOOL CTwister::H0x01fb000a_Main_10(const CEntityEvent &) {
  Destroy();
  return TRUE;
}
