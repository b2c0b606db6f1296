/*
 * Sets up a thrown model piece from its spawn event and carries it through flight, landing, fade
 * and removal. Main copies the event into the fields and the model, then hands over to a wait
 * state that answers touches, death and a timer. Brush touches there raise dust, release the
 * template's copies and leave stains, while the timer starts a fade that ends in removal. The
 * rendering and damage methods run beside the states and share only the fields, chiefly the spawn
 * time, the trail type and the fade times, so Main must fill these before it jumps.
 */
#include "projectiles/Debris.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "particles/Particles.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>

// Every member reset in SetDefaultProperties has an entry here under its own id, so a new field
// belongs in both places.
VX_PROPERTIES(CDebris){
    VX_PROPERTY(EPT_ENUM, &DebrisParticlesType_enum, 0x25A01, m_dptTrailType, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x25A02, m_iBodyType, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25A03, m_bFading, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25A04, m_fFadeStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25A05, m_fFadeTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25A06, m_vLastStainPosition, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &BasicEffectType_enum, 0x25A07, m_betStainType, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x25A08, m_iStainCount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25A09, m_tmSpawnTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25A0A, m_fSpare, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x25A0B, m_aLightDirection, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25A0C, m_bCustomShading, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25A0D, m_colAmbientColor, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25A0E, m_colLightColor, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25A0F, m_bSimpleCollisionAfterTouch, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25A10, m_fDustSize, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25A11, m_bLanded, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25A12, m_penTemplate, "", 0, 0),
};
VX_COMPONENTS(CDebris){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
};
VX_STATE_TABLE(CDebris);
VX_CLASS_RECORD_PLAIN(CDebris, VX_PROPERTY_COUNT(CDebris), VX_COMPONENT_COUNT(CDebris),
                      CMovableModelEntity_DLLClass, "Debris", "", 602);

VX_DEFINE_EVENT(ESpawnDebris, EVENTCODE_ESpawnDebris)

// The exported names are empty.
// clang-format off
VX_ENUM_VALUES(DebrisParticlesType){
    {DebrisNoTrail, ""},
    {DebrisBloodTrail, ""},
    {DebrisSmokeTrail, ""},
    {DebrisStarsTrail, ""},
    {DebrisBubbleTrail, ""},
    {DebrisAfterBurner, ""},
};
// clang-format on
VX_DEFINE_ENUM(DebrisParticlesType);

namespace {

constexpr FLOAT DebrisHealth = 25.0f;
// A piece larger than this collides with models as well.
constexpr FLOAT BigPieceSize = 0.5f;
// Serves both as the length of the alpha ramp and as the timer that ends it, so the piece is fully
// transparent when its time is up.
constexpr TIME FadeLength = 5.0f;
// Damage does nothing this soon after the spawn; nuke damage (the blast that threw it) for longer.
constexpr TIME DamageImmunity = 1.0f;
constexpr TIME NukeImmunity = 5.0f;
// Stains: at most this many, each this far from the last, and only this near the wall.
constexpr INDEX MaxStains = 6;
constexpr FLOAT StainSpacing = 3.0f;
constexpr FLOAT StainReach = 3.5f;
// The trail is drawn only while the piece moves at least this fast.
constexpr FLOAT TrailSpeed = 0.1f;
// Stands in for the last stain's position before there is one, so the spacing test passes for the
// first stain.
const FLOAT3D FarAway(32000.0f, 32000.0f, 32000.0f);

} // namespace

CDebris::CDebris() = default;
CDebris::~CDebris() = default;

void CDebris::SetDefaultProperties() {
  m_dptTrailType = DebrisNoTrail;
  m_iBodyType = 0;
  m_bFading = FALSE;
  m_fFadeStartTime = 0.0f;
  m_fFadeTime = 0.0f;
  m_vLastStainPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_betStainType = BET_NONE;
  m_iStainCount = 0;
  m_tmSpawnTime = 0.0f;
  m_fSpare = 1.0f;
  m_aLightDirection = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_bCustomShading = FALSE;
  m_colAmbientColor = 0xFFFFFFFFUL;
  m_colLightColor = 0xFFFFFFFFUL;
  m_bSimpleCollisionAfterTouch = FALSE;
  m_fDustSize = 0.0f;
  m_bLanded = FALSE;
  m_penTemplate = nullptr;
  CMovableModelEntity::SetDefaultProperties();
}

// The body type is kept as a plain index and cast back here. The record comes from a const source,
// so callers must not write through the returned pointer.
void *CDebris::GetEntityInfo() {
  return const_cast<EntityInfo *>(GetStdEntityInfo((EntityInfoBodyType)m_iBodyType));
}

BOOL CDebris::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  if (m_bCustomShading) {
    colLight = m_colLightColor;
    colAmbient = m_colAmbientColor;
    FLOAT3D vDirection;
    AnglesToDirectionVector(m_aLightDirection, vDirection);
    vLightDirection = -vDirection;
  }
  CModelObject *pmo = GetModelObject();
  // The fade time is zero until Main_02 sets it, and the test keeps that zero out of the division
  // below.
  if (m_bFading && pmo != nullptr && m_fFadeTime > 0.0f) {
    // Alpha falls in a straight line from 255 to 0. With a start at 20 and a length of 5, tick 22
    // leaves 3 seconds, and 3 / 5 * 255 gives 153. Past the end the remainder is held at 0, so the
    // byte can't wrap.
    const FLOAT fRemaining = std::max(m_fFadeStartTime + m_fFadeTime - _pTimer->CurrentTick(), 0.0f);
    pmo->SetModelColor(
        SetAlpha(pmo->GetModelColor(), (UBYTE)(Clamp(fRemaining / m_fFadeTime, 0.0f, 1.0f) * 255.0f)));
  }
  return FALSE;
}

void CDebris::RenderParticles() {
  if (en_vCurrentTranslationAbsolute.Length() < TrailSpeed) return;
  switch (m_dptTrailType) {
  case DebrisBloodTrail:
    Particles_BloodTrail(this);
    break;
  case DebrisSmokeTrail:
    Particles_GrenadeTrail(this);
    break;
  case DebrisStarsTrail:
    Particles_ColoredStarsTrail(this);
    break;
  case DebrisBubbleTrail:
    Particles_BombTrail(this);
    break;
  case DebrisAfterBurner:
    Particles_AfterBurner(this, m_tmSpawnTime, 0.5f, 0);
    break;
  default:
    break;
  }
}

void CDebris::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                            const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // Age counts from the spawn time stored by Main. A piece 3 seconds old takes ordinary damage but
  // still ignores DMT_NUKE.
  const TIME tmAge = _pTimer->CurrentTick() - m_tmSpawnTime;
  if (tmAge < DamageImmunity) return;
  if (dmtType == DMT_NUKE && tmAge < NukeImmunity) return;
  CMovableModelEntity::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

BOOL CDebris::Main(const CEntityEvent &ee) {
  ESpawnDebris eSpawn;
  // With another event the setup still runs, on the default values of ESpawnDebris.
  if (ee.ee_slEvent == EVENTCODE_ESpawnDebris) eSpawn = static_cast<const ESpawnDebris &>(ee);

  InitAsModel();
  SetPhysicsFlags(EPF_DEBRIS);
  SetCollisionFlags(ECF_CORPSE_ON_BRUSHES);
  SetFlags(GetFlags() | ENF_SEETHROUGH);
  SetHealth(DebrisHealth);

  en_fBounceDampParallel = 0.5f;
  en_fBounceDampNormal = 0.15f;
  en_fDensity = (eSpawn.eibtBodyType == EIBT_ICE || eSpawn.eibtBodyType == EIBT_WOOD) ? 500.0f : 5000.0f;
  // Flesh replaces both bounce factors set above, so this has to come after them.
  if (eSpawn.eibtBodyType == EIBT_FLESH) {
    en_fBounceDampParallel = 0.75f;
    en_fBounceDampNormal = 0.25f;
  }

  m_dptTrailType = eSpawn.dptParticles;
  if (m_dptTrailType == DebrisAfterBurner) Particles_AfterBurner_Prepare(this);
  m_betStainType = eSpawn.betStain;
  m_iBodyType = (INDEX)eSpawn.eibtBodyType;

  CModelObject &mo = *GetModelObject();
  mo.SetData(eSpawn.pmdModel);
  mo.mo_toTexture.SetData(eSpawn.ptdTexture);
  mo.mo_toReflection.SetData(eSpawn.ptdReflection);
  mo.mo_toSpecular.SetData(eSpawn.ptdSpecular);
  mo.mo_toBump.SetData(eSpawn.ptdBump);
  mo.PlayAnim(eSpawn.iModelAnim, AOF_LOOPING);
  // The overall size multiplies each axis of the stretch: size 2 with (1, 0.5, 1) gives (2, 1, 2).
  // Vector indices start at 1.
  FLOAT3D vStretch(eSpawn.fSize, eSpawn.fSize, eSpawn.fSize);
  for (INDEX i = 1; i <= 3; i++)
    vStretch(i) *= eSpawn.vStretch(i);
  mo.StretchModel(vStretch);
  // The spawn colour's own alpha is dropped, so the piece starts opaque and the fade has its whole
  // range.
  mo.SetModelColor(SetAlpha(eSpawn.colDebris, 255));

  m_bCustomShading = eSpawn.bCustomShading;
  if (m_bCustomShading) SetFlags(GetFlags() | ENF_CUSTOM_SHADING);
  m_aLightDirection = eSpawn.aShadingDirection;
  m_colAmbientColor = eSpawn.colCustomAmbient;
  m_colLightColor = eSpawn.colCustomDiffuse;
  m_bSimpleCollisionAfterTouch = eSpawn.bImmaterialSoon;
  m_fDustSize = eSpawn.fDustStretch;
  m_penTemplate = eSpawn.penTemplate;
  ModelChangeNotify();

  FLOATaabbox3D boxModel;
  mo.GetCurrentFrameBBox(boxModel);
  // The longest side of the frame's box decides. A side of 0.8 switches to the big debris flags
  // and raises the speed limit by 8; one of 0.4 keeps the brush-only flags and raises it by 4.
  const FLOAT fSize = boxModel.Size().MaxNorm();
  if (fSize > BigPieceSize) SetCollisionFlags(ECF_BIG_DEBRIS);
  en_fCollisionSpeedLimit += std::max(0.0f, 10.0f * fSize);

  m_bFading = FALSE;
  m_vLastStainPosition = FarAway;
  m_iStainCount = 0;
  m_tmSpawnTime = _pTimer->CurrentTick();
  m_bLanded = FALSE;

  // Gives 3 to 5 seconds before the fade, at random, so pieces thrown together don't vanish
  // together.
  SetTimerAfter(3.0f + 2.0f * FRnd());
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Waits out the piece's solid life. The timer leads on to the fade, while death removes the piece
// at once without one.
BOOL CDebris::H0x025a0001_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch: {
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    // Only brushes count as landing; touching a model gives no dust, stain or template copies.
    if (eTouch.penOther != nullptr && eTouch.penOther->GetRenderType() == RT_BRUSH) {
      LandOn();
      LeaveStain();
      // A robot piece bursts on its first brush touch, after the landing effects have been made.
      // It sends itself EDeath, so its removal goes through the case below.
      if (m_iBodyType == EIBT_ROBOT) {
        ESpawnEffect eBomb;
        eBomb.betType = BET_BOMB;
        eBomb.vStretch = FLOAT3D(0.3f, 0.3f, 0.3f);
        eBomb.colMultiplier = 0xFFFFFFFFUL;
        SpawnEffect(GetPlacement(), eBomb);
        SendEvent(EDeath());
        return TRUE;
      }
    }
    // Reached after a touch by anything, model or brush. It takes the big debris flags off a large
    // piece; a small one has the brush-only flags already.
    if (m_bSimpleCollisionAfterTouch) SetCollisionFlags(ECF_CORPSE_ON_BRUSHES);
    return TRUE;
  }
  case EVENTCODE_EDeath:
    Destroy();
    Return(StateMain_01, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

// Starts the fade and drops collision with models. The start time and length must be set along
// with the flag, because AdjustShadingParameters computes the alpha from all three.
BOOL CDebris::H0x025a0002_Main_02(const CEntityEvent &) {
  SetCollisionFlags(ECF_CORPSE_ON_BRUSHES);
  m_fFadeStartTime = _pTimer->CurrentTick();
  m_fFadeTime = FadeLength;
  m_bFading = TRUE;
  SetTimerAfter(FadeLength);
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CDebris::H0x025a0004_Main_04(const CEntityEvent &) {
  Destroy();
  Return(StateMain_04, EVoid());
  return TRUE;
}

// The first landing wakes the template's copies and raises dust.
void CDebris::LandOn() {
  // Later touches stop here, so a bouncing piece releases the copies and the dust once.
  if (m_bLanded) return;
  m_bLanded = TRUE;
  if (m_penTemplate != nullptr) {
    // The loop walks its own copy of the child list, so copying and detaching entities can't
    // disturb the iteration.
    const std::vector<CEntity *> apenChildren = m_penTemplate->en_apenChildren;
    for (CEntity *penChild : apenChildren) {
      // Copies appear where the piece landed, whatever the child's own placement, and are then cut
      // loose from any parent.
      CEntity *penCopy = GetWorld()->CopyEntityInWorld(penChild, GetPlacement(), TRUE);
      if (penCopy == nullptr) continue;
      penCopy->SetParent(nullptr);
      if (IsOfClass(penCopy, CLASSNAME_SOUND_HOLDER)) {
        penCopy->SendEvent(EStart());
      } else {
        penCopy->SendEvent(ETrigger());
      }
    }
  }
  if (m_fDustSize > 0.0f) {
    ESpawnEffect eDust;
    eDust.betType = BET_DUST_FALL;
    eDust.vNormal = FLOAT3D(0.0f, 1.0f, 0.0f);
    eDust.vStretch = FLOAT3D(m_fDustSize, m_fDustSize, m_fDustSize);
    eDust.colMultiplier = 0xFFFFFFFFUL;
    CPlacement3D plDust = GetPlacement();
    // Index 2 is the height: a dust size of 4 lifts the effect by 1.
    plDust.pl_PositionVector(2) += m_fDustSize * 0.25f;
    SpawnEffect(plDust, eDust);
  }
}

// Runs at each brush touch while the piece waits in Main_01, so the count and the spacing are what
// keep a rolling piece from covering the floor.
void CDebris::LeaveStain() {
  if (m_betStainType == BET_NONE || m_iStainCount >= MaxStains) return;
  FLOAT3D vNearest;
  FLOATplane3D plPlane;
  if (GetNearestPolygon(vNearest, plPlane) == nullptr) return;
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  // Spacing is measured between points on the surfaces, reach from the piece to the surface.
  // Failing either leaves the last position and the count unchanged.
  if (!((vNearest - m_vLastStainPosition).Length() > StainSpacing &&
        (vNearest - vPosition).Length() < StainReach))
    return;
  m_vLastStainPosition = vNearest;
  const FLOAT3D n = plPlane.Normal();
  const FLOAT3D &v = en_vCurrentTranslationAbsolute;
  ESpawnEffect eStain;
  eStain.betType = m_betStainType;
  eStain.vNormal = n;
  // Takes the part along the normal out of the velocity, leaving the slide along the surface. On a
  // floor with normal (0, 1, 0), a velocity of (3, -4, 0) gives (3, 0, 0).
  eStain.vDirection = v - n * (v % n);
  // Faster slides draw longer stains: a speed of 15 doubles the length, and anything up to 7.5
  // keeps it at 1.
  eStain.vStretch = FLOAT3D(1.0f, Clamp(eStain.vDirection.Length() / 7.5f, 1.0f, 15.0f), 1.0f);
  eStain.colMultiplier = 0xFFFFFFFFUL;
  // Lifts the stain 0.01 to 0.03 off the surface so it doesn't flicker against it; the random part
  // keeps overlapping stains from sharing a plane.
  SpawnEffect(CPlacement3D(vNearest + n / 50.0f * (FRnd() + 0.5f), ANGLE3D(0.0f, 0.0f, 0.0f)), eStain);
  m_iStainCount++;
}

void CDebris::SpawnEffect(const CPlacement3D &pl, const ESpawnEffect &eSpawn) {
  CEntity *penEffect = CreateEntity(pl, CLASS_BASIC_EFFECT);
  // The new entity gets its settings only through this call. If none could be created, the effect
  // is skipped and the piece carries on.
  if (penEffect != nullptr) penEffect->Initialize(eSpawn);
}
