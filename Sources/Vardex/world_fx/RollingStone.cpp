/*
 * Simulates a ball trap whose travel and bounces come from the engine's movement code while its
 * spin is worked out here. A trigger gives the push; each tick DoMoving saves the speed before the
 * move, and PostMoving couples speed and spin on the ground and advances the rotation. Touches go
 * through OnTouch, which deals damage by the saved speed and couples again. The spin is shown on
 * the attached stone model, not by turning the entity. The states set the stone up, arm it after a
 * short delay and serve events until it dies.
 */
#include "world_fx/RollingStone.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/TargetEvents.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

VX_PROPERTIES(CRollingStone){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25c01, m_fBounce, "Bounce", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25c02, m_fHealth, "Health", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25c03, m_fDamage, "Damage", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25c04, m_bFixedDamage, "Fixed damage", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25c05, m_fStretch, "Stretch", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25c06, m_fDeceleration, "Deceleration", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25c07, m_fStartSpeed, "Start Speed", 'Z', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x25c08, m_vStartDir, "Start Direction", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25c09, m_penDeathTarget, "Death target", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x25c14, m_soBounce0, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x25c15, m_soBounce1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x25c16, m_soBounce2, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x25c17, m_soBounce3, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x25c18, m_soBounce4, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x25c1e, m_iNextBounceChannel, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x25c1f, m_soRoll, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25c20, m_bRollSoundPlaying, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0x25c28, m_qRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0x25c29, m_qLastRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25c2a, m_fRotationSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25c2b, m_vRotationAxis, "", 0, 0),
};
VX_COMPONENTS(CRollingStone){
    VX_COMPONENT(ECT_MODEL, MODEL_ROLLINGSTONE,
                 "EFNMModels\\Ages\\Egypt\\Traps\\RollingStone\\RollingStone.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_STONESPHERE, "EFNMModels\\Ages\\Egypt\\Traps\\RollingStone\\Stone.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROLLINGSTONE,
                 "EFNMModels\\Ages\\Egypt\\Traps\\RollingStone\\Stone.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DETAIL, "EFNMModels\\Ages\\Egypt\\Traps\\RollingStone\\Detail.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_DEBRIS, "EFNMClasses\\Debris.ecl"),
    VX_COMPONENT(ECT_SOUND, SOUND_BOUNCE, "EFNMSounds\\Misc\\RollingStone.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ROLL, "EFNMSounds\\Misc\\RollingStoneEnvironment.wav"),
};
VX_STATE_TABLE(CRollingStone);
VX_CLASS_RECORD_PLAIN(CRollingStone, VX_PROPERTY_COUNT(CRollingStone), VX_COMPONENT_COUNT(CRollingStone),
                      CMovableModelEntity_DLLClass, CLASSNAME_ROLLING_STONE, "Thumbnails\\RollingStone.tbn",
                      CRollingStone::ClassId);

namespace {
constexpr INDEX AttachmentStone = 0;
constexpr FLOAT RadiusPerStretch = 4.0f;
constexpr FLOAT DamageSpeed = 10.0f;
// Along the contact normal, a hit faster than this against a brush breaks the stone.
constexpr FLOAT BreakingSpeed = 1000.0f;
constexpr FLOAT CollisionSpeedLimit = 45.0f;
constexpr FLOAT CollisionDamageFactor = 10.0f;
constexpr TIME StartDelay = 0.1f;
constexpr INDEX DebrisPieces = 12;
constexpr COLOR DebrisColor = 0xFFFFFF00UL;
// (0, 1, 0, 0): half a turn about x, where the stone model starts.
const FLOATquat3D StartRotation(0.0f, 1.0f, 0.0f, 0.0f);

// The axis must be of unit length, or the result is not a unit quaternion; the angle is in
// radians. An angle of pi about x gives (0, 1, 0, 0), which is StartRotation.
FLOATquat3D AxisRotation(const FLOAT3D &vAxis, FLOAT fAngle) {
  const FLOAT fSin = std::sin(fAngle * 0.5f);
  return FLOATquat3D(std::cos(fAngle * 0.5f), vAxis(1) * fSin, vAxis(2) * fSin, vAxis(3) * fSin);
}

FLOAT Deg(FLOAT fRad) {
  return fRad * 180.0f / FLOAT(PI);
}
FLOAT Rad(FLOAT fDeg) {
  return fDeg * FLOAT(PI) / 180.0f;
}
} // namespace

// The weights come from a solid ball's moment of inertia, 2/5 of its mass times the radius
// squared. With speed 7, no spin and radius 4 the speed becomes 5 and the spin 1.25; a second call
// leaves both alone, since (25 + 10) / 7 is 5 again.
void CoupleSpeeds(FLOAT &fLinear, FLOAT &fAngular, FLOAT fRadius) {
  fLinear = (5.0f * fLinear + 2.0f * fAngular * fRadius) / 7.0f;
  fAngular = fLinear / fRadius;
}

void RotationToSpin(const FLOATquat3D &q, FLOAT3D &vAxis, FLOAT &fDegreesPerSecond) {
  // Rounding can carry w a hair past 1, where acos and the root give NaN.
  const FLOAT fW = Clamp(q.q_w, -1.0f, 1.0f);
  // For a unit quaternion this is the sine of half the angle and also the length of the vector
  // part, so dividing by it gives a unit axis. Near 0 there is no usable axis and the x axis
  // stands in.
  const FLOAT fRoot = std::sqrt(1.0f - fW * fW);
  vAxis = fRoot < 0.001f ? FLOAT3D(1.0f, 0.0f, 0.0f) : FLOAT3D(q.q_x, q.q_y, q.q_z) / fRoot;
  // The result lies in 0..360 and carries no sign; the axis alone gives the direction. A w of 0
  // gives 180 degrees.
  fDegreesPerSecond = Deg(2.0f * std::acos(fW));
}

CRollingStone::CRollingStone() = default;
CRollingStone::~CRollingStone() = default;

void CRollingStone::SetDefaultProperties() {
  m_fBounce = 0.5f;
  m_fHealth = 400.0f;
  m_fDamage = 1000.0f;
  m_bFixedDamage = FALSE;
  m_fStretch = 1.0f;
  m_fDeceleration = 0.9f;
  m_fStartSpeed = 50.0f;
  m_vStartDir = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_penDeathTarget = nullptr;
  VX_OWN_SOUND_OBJECTS(CRollingStone);
  m_iNextBounceChannel = 0;
  m_bRollSoundPlaying = FALSE;
  m_qRotation = StartRotation;
  m_qLastRotation = StartRotation;
  m_fRotationSpeed = 0.0f;
  m_vRotationAxis = FLOAT3D(0.0f, 0.0f, 1.0f);
  CMovableModelEntity::SetDefaultProperties();
}

void CRollingStone::Precache() {
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheClass(CLASS_DEBRIS, -1);
  pdec->PrecacheModel(MODEL_STONE);
  pdec->PrecacheTexture(TEXTURE_STONE);
  pdec->PrecacheSound(SOUND_BOUNCE);
  pdec->PrecacheSound(SOUND_ROLL);
}

BOOL CRollingStone::IsTargetable() const {
  return TRUE;
}

FLOAT CRollingStone::Radius() const {
  return std::max(RadiusPerStretch * m_fStretch, SmallestRadius);
}

CSoundObject &CRollingStone::BounceChannel(INDEX iChannel) {
  CSoundObject *aso[BounceChannels] = {&m_soBounce0, &m_soBounce1, &m_soBounce2, &m_soBounce3, &m_soBounce4};
  return *aso[Clamp(iChannel, INDEX(0), INDEX(BounceChannels - 1))];
}

void CRollingStone::UpdateRollingSound(FLOAT fSpeed) {
  // Loudness grows with the square of the speed and the cube of the stretch. At stretch 1 the loop
  // starts at a speed of about 1.4 (loudness 2, volume 0.1), has full volume at about 4.5 and its
  // top pitch at 10.
  const FLOAT fLoudness = fSpeed * fSpeed * m_fStretch * m_fStretch * m_fStretch;
  const FLOAT fVolume = Clamp(fLoudness / 20.0f, 0.0f, 1.0f);
  const FLOAT fPitch = 0.2f + 0.8f * Clamp(fLoudness / 100.0f, 0.0f, 1.0f);
  if (fVolume >= 0.1f) {
    m_soRoll.Set3DParameters(200.0f * m_fStretch, 100.0f * m_fStretch, fVolume, fPitch);
    if (!m_bRollSoundPlaying) {
      PlaySound(m_soRoll, SOUND_ROLL, SoundLoop);
      m_bRollSoundPlaying = TRUE;
    }
  } else if (m_bRollSoundPlaying) {
    m_soRoll.Stop();
    m_bRollSoundPlaying = FALSE;
  }
}

void CRollingStone::PlayBounceSound(FLOAT fSpeed) {
  // Squaring drops the sign, so the direction of the speed does not matter. The volume reaches its
  // limit of 2 at a loudness of 40, and a knock slower than about 1.4 makes no sound and uses up
  // no channel.
  const FLOAT fLoudness = fSpeed * fSpeed;
  const FLOAT fVolume = Clamp(fLoudness / 20.0f, 0.0f, 2.0f);
  const FLOAT fPitch = 0.2f + 0.8f * Clamp(fLoudness / 100.0f, 0.0f, 1.0f);
  if (fVolume < 0.1f) return;
  CSoundObject &so = BounceChannel(m_iNextBounceChannel);
  m_iNextBounceChannel = (m_iNextBounceChannel + 1) % BounceChannels;
  so.Set3DParameters(200.0f * m_fStretch, 100.0f * m_fStretch, fVolume, fPitch);
  PlaySound(so, SOUND_BOUNCE, SoundSingle);
}

void CRollingStone::RollOnPlane(const FLOAT3D &vNormal) {
  FLOAT3D &v = en_vCurrentTranslationAbsolute;
  if (v.Length() < 1.0f && m_fRotationSpeed < 1.0f) {
    v = FLOAT3D(0.0f, 0.0f, 0.0f);
    m_fRotationSpeed = 0.0f;
    UpdateRollingSound(0.0f);
    return;
  }
  const FLOAT fRadius = Radius();
  // Here % is the dot product and * between two vectors the cross product. vN is the speed along
  // the normal, which the coupling leaves alone; vT is the speed along the plane.
  const FLOAT3D vN = vNormal * (v % vNormal);
  const FLOAT3D vT = v - vN;
  // A stone that still moves along the normal by 0.1 or more is bouncing rather than rolling, and
  // its rumble is silenced.
  const bool bContact = vN.Length() < 0.1f;
  UpdateRollingSound(bContact ? vT.Length() : 0.0f);

  // The way the present spin drives the ball along the plane; none when it spins about the normal itself,
  // and then the spin is left as it is.
  FLOAT3D vDrive = vNormal * m_vRotationAxis;
  const bool bDrives = vDrive.Length() > 1e-6f;
  if (bDrives) vDrive.Normalize();

  // The spin and the speed along the plane are coupled separately, each as if the other were 0,
  // and the results are added. A stone already rolling stays as it is: at speed 5, spin 1.25 and
  // radius 4, the spin yields speed 1.43 and spin 0.36, the speed yields 3.57 and 0.89, and the
  // sums are 5 and 1.25 again.
  FLOAT fLinear = 0.0f;
  FLOAT fAngular = Rad(m_fRotationSpeed);
  FLOAT3D vTangent = vT;
  FLOAT fTangent = vT.Length();
  FLOAT3D vNewAxis(1.0f, 0.0f, 0.0f);
  FLOAT fNewSpin = 0.0f;
  if (fTangent > 0.001f) {
    vTangent = vTangent / fTangent;
    vNewAxis = vTangent * vNormal;
    vNewAxis.Normalize();
  }
  if (bDrives && std::fabs(fAngular) > 0.01f) CoupleSpeeds(fLinear, fAngular, fRadius);
  if (std::fabs(fTangent) > 0.01f) CoupleSpeeds(fTangent, fNewSpin, fRadius);

  // The two spins are joined as the rotations they make in a second. Past half a turn a second they are
  // joined over a shorter time: a joined rotation of more than a whole turn reads back as a slower spin,
  // which would take the speed of a fast stone down with it at the next contact.
  const FLOAT fJoined = std::fabs(fAngular) + std::fabs(fNewSpin);
  // Spins of 2 pi in total give a span of 0.5, so the joined angles add up to no more than pi; the
  // division by the span at the end turns the result back into degrees a second.
  const FLOAT fSpan = fJoined > FLOAT(PI) ? FLOAT(PI) / fJoined : 1.0f;
  const FLOATquat3D q =
      AxisRotation(m_vRotationAxis, fAngular * fSpan) * AxisRotation(vNewAxis, fNewSpin * fSpan);
  v = vN + vTangent * fTangent + (bDrives ? vDrive * fLinear : FLOAT3D(0.0f, 0.0f, 0.0f));

  RotationToSpin(q, m_vRotationAxis, m_fRotationSpeed);
  m_fRotationSpeed /= fSpan;
}

void CRollingStone::DoMoving() {
  m_vHitSpeed = en_vCurrentTranslationAbsolute;
  CMovableModelEntity::DoMoving();
}

void CRollingStone::PostMoving() {
  CMovableModelEntity::PostMoving();
  // A reference entity means the stone rests on something, so it is coupled on each such tick
  // without needing a new touch. This comes before the rotation advances, so that this tick's turn
  // uses the new spin.
  if (en_penReference.get() != nullptr) RollOnPlane(en_vReferencePlane);
  m_qLastRotation = m_qRotation;
  // The tick's turn is multiplied on the left, so it is made about the world's axes, in which
  // m_vRotationAxis is given, and not about the stone's own.
  m_qRotation = AxisRotation(m_vRotationAxis, Rad(m_fRotationSpeed * CTimer::TickQuantum)) * m_qRotation;
  // Not interpolated while it is off the movers.
  if (GetFlags() & ENF_OFFMOVERS) m_qLastRotation = m_qRotation;
}

FLOATquat3D CRollingStone::LerpedRotation(FLOAT fLerpFactor) const {
  // Close rotations blend linearly, which shortens the quaternion: drawn unnormalised it would shrink the
  // stone.
  FLOATquat3D q = Slerp(fLerpFactor, m_qLastRotation, m_qRotation);
  return q.Normalize();
}

// Besides forcing the mip factor to 0, this sets the attached stone's angles from the timer's lerp
// factor, so the turning looks smooth between ticks. Without a model or an attachment only the mip
// factor is set.
void CRollingStone::AdjustMipFactor(FLOAT &fMipFactor) {
  fMipFactor = 0.0f;
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  CAttachmentModelObject *pamo = pmo->GetAttachmentModel(AttachmentStone);
  if (pamo == nullptr) return;
  FLOATmatrix3D m;
  LerpedRotation(_pTimer->GetLerpFactor()).ToMatrix(m);
  DecomposeRotationMatrixNoSnap(pamo->amo_plRelative.pl_OrientationAngle, m);
}

void CRollingStone::OnTouch(CEntity *penOther, const FLOAT3D &vNormal) {
  // Damage goes by the whole speed and not by the part along the normal, so a grazing touch hurts
  // as much as a head-on one. At speed 10 it is m_fDamage, at 50 five times that.
  const FLOAT fHitSpeed = m_vHitSpeed.Length();
  if (penOther != nullptr) {
    const FLOAT3D vAt = penOther->GetPlacement().pl_PositionVector;
    if (!m_bFixedDamage) {
      InflictDirectDamage(penOther, this, DMT_CANNONBALL, fHitSpeed / DamageSpeed * m_fDamage, vAt, vNormal);
    } else if (fHitSpeed != 0.0f) {
      InflictDirectDamage(penOther, this, DMT_CANNONBALL, m_fDamage, vAt, vNormal);
    }
  }
  RollOnPlane(vNormal);
  if (penOther != nullptr && (penOther->GetRenderType() & RT_BRUSH)) {
    // A knock as loud as the stone came in.
    PlayBounceSound(-(vNormal % m_vHitSpeed));
    if (-(m_vHitSpeed % vNormal) > BreakingSpeed) {
      // Twice the health the stone was armed with, 800 by default, so that a single such hit
      // exceeds what even an undamaged stone has.
      ReceiveDamage(penOther, DMT_IMPACT, 2.0f * m_fHealth, FLOAT3D(0.0f, 0.0f, 0.0f),
                    FLOAT3D(0.0f, 0.0f, 0.0f));
    }
  }
}

void CRollingStone::Push() {
  FLOAT3D vDirection;
  AnglesToDirectionVector(m_vStartDir, vDirection);
  GiveImpulseTranslationAbsolute(vDirection * m_fStartSpeed);
}

void CRollingStone::Die(CEntity *penKiller) {
  SendToTarget(m_penDeathTarget.get(), EET_TRIGGER, penKiller);
  const FLOAT3D vSize = GetBoundingBox().Size();
  const FLOAT fSize = std::max({vSize(1), vSize(2), vSize(3)});
  Debris_Begin(EIBT_ROCK, DebrisNoTrail, BET_NONE, fSize, FLOAT3D(1.0f, 2.0f, 3.0f),
               FLOAT3D(0.0f, 0.0f, 0.0f), 1.0f, 0.0f, DebrisColor);
  for (INDEX i = 0; i < DebrisPieces; i++) {
    // One statement each, so the draws keep their order.
    const INDEX iAnim = INDEX(IRnd() & 3);
    const FLOAT f1 = FRnd();
    const FLOAT f2 = FRnd();
    const FLOAT f3 = FRnd();
    Debris_Spawn(this, this, MODEL_STONE, TEXTURE_STONE, 0, 0, 0, iAnim, 0.15f,
                 FLOAT3D(0.1f + 0.8f * f1, 0.1f + 0.8f * f2, 0.1f + 0.8f * f3));
  }
}

// --- the states ---

BOOL CRollingStone::Main(const CEntityEvent &) {
  InitAsModel();
  SetPhysicsFlags(EPF_ROLLING_STONE);
  SetCollisionFlags(ECF_ROLLING_STONE);
  // Our engine bounces only what flies free.
  en_bFreeFlight = true;
  SetModel(MODEL_ROLLINGSTONE);
  SetModelMainTexture(TEXTURE_ROLLINGSTONE);
  CModelObject &mo = *GetModelObject();
  AddAttachmentToModel(this, mo, AttachmentStone, MODEL_STONESPHERE, TEXTURE_ROLLINGSTONE, 0, 0,
                       TEXTURE_DETAIL);
  mo.StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
  ModelChangeNotify();
  // By meaning: how fast it speeds up and slows down, both bounce dampings, and how hard a hit must be to
  // hurt it and how much it hurts.
  en_fAcceleration = m_fDeceleration;
  en_fDeceleration = m_fDeceleration;
  en_fBounceDampParallel = m_fBounce;
  en_fBounceDampNormal = m_fBounce;
  en_fCollisionSpeedLimit = CollisionSpeedLimit;
  en_fCollisionDamageFactor = CollisionDamageFactor;
  // The angles are cleared and the position stays. The stone's turning is kept in m_qRotation, and
  // an entity that was itself turned would add its own angles to those of the attachment.
  CPlacement3D pl = GetPlacement();
  pl.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  SetPlacement(pl);
  m_qRotation = StartRotation;
  m_qLastRotation = StartRotation;
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CRollingStone::H0x025c0001_Main_02(const CEntityEvent &) {
  SetHealth(m_fHealth);
  AddToMovers();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CRollingStone::H0x025c0002_Main_03(const CEntityEvent &ee) {
  // Returning TRUE without a jump keeps the stone in this wait, so it can be pushed and touched
  // again and again; death is what leads out of it.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger:
    Push();
    return TRUE;
  case EVENTCODE_ETouch: {
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    OnTouch(eTouch.penOther.get(), eTouch.plCollision.Normal());
    return TRUE;
  }
  case EVENTCODE_EDeath:
    // The inflictor of the last damage is passed on as the cause of the death trigger. Die runs
    // before Destroy because it measures the stone's bounding box and spawns the debris from it.
    Die(static_cast<const EDeath &>(ee).eLastDamage.penInflictor.get());
    Destroy();
    UnsetTimer();
    Jump(StateMain_03, StateMain_04, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CRollingStone::H0x025c0003_Main_04(const CEntityEvent &) {
  Destroy();
  Return(StateMain_04, EVoid());
  return TRUE;
}
