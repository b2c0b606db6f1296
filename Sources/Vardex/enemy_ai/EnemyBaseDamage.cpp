// Where a shot ends: damage with blood, knock-back and the blow-up share, the wound reaction, death with the
// killer's reward, the death sequence, stains, blowing up into debris, and the shading of a hurt or dead
// body.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/LibraryVariables.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "enemy_ai/EnemyBase.h"
#include "particles/Particles.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/DebrisSpawning.h"
#include "projectiles/Flame.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// Hits closer together than this many ticks add up into one burst.
constexpr FLOAT BurstTicks = 3.0f;
// Blood sprays come at most once in this many ticks, unless the damage since the last one is large.
constexpr FLOAT SprayTicks = 8.0f;
constexpr FLOAT SprayDamageLarge = 50.0f;
// Compared with a single hit before scaling, whereas SprayDamageLarge is compared with the scaled
// damage summed since the last spray.
constexpr FLOAT SprayHitLarge = 10.0f;
// The knock-back per unit of mass; a dead body takes a third of it.
constexpr FLOAT KnockBackStrength = 300.0f;
// Burning darkens the body down to this grey.
constexpr INDEX BurnDarkestGrey = 32;
// A stain needs a floor this near, and this far from the last stain.
constexpr FLOAT StainFloorDistance = 0.5f;
constexpr FLOAT StainSpacing = 1.0f;
// The death sequence: after the death animation, a stain grows and the body waits, fades, and stays on.
constexpr TIME CorpseWait = 2.0f;
constexpr TIME CorpseFadeTime = 1.0f;
constexpr TIME CorpseLinger = 6.0f;
// Lengths below this count as zero, which keeps the divisions by a length or its root defined.
constexpr FLOAT TinyLength = 0.000001f;
// The session's blood kinds that change the flesh: red, and fruit instead of flesh.
constexpr INDEX BloodKindRed = 2;
constexpr INDEX BloodKindFruit = 3;

// The result can be null, so callers check it before reading body type or mass.
const EntityInfo *BodyInfo(CEntity *pen) {
  return static_cast<const EntityInfo *>(pen->GetEntityInfo());
}

// The share feeds only m_vDamageSum, which drives knock-back and blowing up; health loses the full
// damage. A hit of 40 counts as 60 from an explosion, 4 from a chainsaw and 0.0004 from burning,
// so fire hardly ever blows a body apart.
FLOAT BlowUpShare(DamageType dmtType, FLOAT fDamage) {
  switch (dmtType) {
  case DMT_EXPLOSION:
  case DMT_IMPACT:
  case DMT_NUKE:
    return fDamage * 1.5f;
  case DMT_CLOSERANGE:
  case DMT_DROWNING:
  case DMT_CHAINSAW:
    return fDamage / 10.0f;
  case DMT_BURNING:
    return fDamage / 100000.0f;
  default:
    return fDamage;
  }
}

// Returns null when the effect could not be created, so a caller that goes on to use the effect
// must check.
CEntity *SpawnEffect(CEnemyBase *pen, const CPlacement3D &pl, const ESpawnEffect &eSpawn) {
  CEntity *penEffect = pen->CreateEntity(pl, CEnemyBase::CLASS_BASIC_EFFECT);
  if (penEffect != nullptr) penEffect->Initialize(eSpawn);
  return penEffect;
}
} // namespace

// --- receiving damage ---

void CEnemyBase::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                               const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (m_bTemplate) return;
  // A body that describes nothing of itself takes damage unscaled and is not pushed.
  const EntityInfo *pei = BodyInfo(this);
  const FLOAT fStrength = pei != nullptr ? DamageStrength(pei->iBodyType, dmtType) : 1.0f;
  const FLOAT fDamage = fDamageAmmount * fStrength * GetGameDamageMultiplier();
  // A hit scaled down to nothing leaves no trace: it neither prolongs a burst nor counts towards a
  // spray.
  if (fDamage == 0.0f) return;

  const FLOAT fBlowUp = BlowUpShare(dmtType, fDamage);
  // The grey level is read back from the top byte and lowered by the share of full health burnt
  // away. With a maximum of 100, a burn of 20 takes 255 down to about 204. The lowest byte, the
  // alpha, is kept.
  if (dmtType == DMT_BURNING && m_fMaxHealth > 0.0f) {
    const INDEX iRed = INDEX((m_colBurning >> 24) & 0xFF);
    const INDEX iDarker = ClampedCast<INDEX>(iRed - fDamage / m_fMaxHealth * 255.0f);
    const ULONG ulGrey = ULONG(Clamp(iDarker, BurnDarkestGrey, INDEX(255)));
    m_colBurning = (ulGrey << 24) | (ulGrey << 16) | (ulGrey << 8) | (m_colBurning & 0xFF);
  }

  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow - m_tmLastDamage >= CTimer::TickQuantum * BurstTicks) m_vDamageSum = FLOAT3D(0, 0, 0);
  m_tmLastDamage = tmNow;

  const FLOAT3D vGravity = en_vGravityDir;
  // A hit with almost no direction pushes straight up, against gravity.
  const FLOAT3D vPush = std::fabs(vDirection(1)) + std::fabs(vDirection(2)) + std::fabs(vDirection(3)) > 0.5f
                            ? vDirection
                            : -vGravity;
  // Taken after the reset above, so the push of a burst that has ended is not taken back.
  const FLOAT3D vOldSum = m_vDamageSum;
  // Half of gravity is subtracted to lift the push. A level hit along X with a share of 40, under
  // gravity (0, -1, 0), adds (40, 20, 0).
  m_vDamageSum += (vPush - vGravity / 2.0f) * fBlowUp;

  // The burst pushes with the square root of the accumulated damage: take back the old push, give the new.
  if (pei != nullptr && pei->fBodyMass > 0.0f) {
    FLOAT fKnock = KnockBackStrength / pei->fBodyMass;
    if (!(GetFlags() & ENF_ALIVE)) fKnock /= 3.0f;
    const FLOAT fOld = vOldSum.Length();
    // Dividing by the root of the length leaves a vector as long as that root. When the sum grows
    // from 100 to 225 in one direction, a push of 10 is taken back and one of 15 given, each times
    // fKnock, so many small hits push no harder than one large one.
    if (fOld > TinyLength) GiveImpulseTranslationAbsolute(-vOldSum / std::sqrt(fOld) * fKnock);
    const FLOAT fNew = m_vDamageSum.Length();
    if (fNew > TinyLength) GiveImpulseTranslationAbsolute(m_vDamageSum / std::sqrt(fNew) * fKnock);
  }

  m_fMaxDamageAmmount = Max(m_fMaxDamageAmmount, fDamageAmmount);

  const BOOL bSprayDue = tmNow - CTimer::TickQuantum * SprayTicks >= m_tmSpraySpawned ||
                         fDamage + m_fSprayDamage > SprayDamageLarge;
  // Once the body has begun to fade it no longer bleeds, and a burning body stops when its health
  // is below zero. The health read here is still the one from before this hit.
  if (bSprayDue && m_fSpiritStartTime == 0.0f && dmtType != DMT_CHAINSAW &&
      (dmtType != DMT_BURNING || GetHealth() >= 0.0f)) {
    CEntity *penSpray = CreateEntity(CPlacement3D(vHitPoint, ANGLE3D(0, 0, 0)), CLASS_BLOOD_SPRAY);
    m_penSpray = penSpray;
    if (penSpray != nullptr) {
      if (m_sptType != SPT_ELECTRICITYSPARKS) penSpray->SetParent(this);
      ESpawnSpray eSpawn;
      eSpawn.sptType = m_sptType;
      // One hit above 10 since the last spray gives full power. Power 2 is for small hits that add
      // up: six hits of 9, unscaled, make 54.
      eSpawn.fDamagePower = m_fMaxDamageAmmount > SprayHitLarge           ? 3.0f
                            : fDamage + m_fSprayDamage > SprayDamageLarge ? 2.0f
                                                                          : 1.0f;
      eSpawn.fSizeMultiplier = 1.0f;
      eSpawn.colCentralColor = 0xFFFFFFFF;
      eSpawn.penOwner = this;
      eSpawn.vDirection = DamageSprayDirection(vHitPoint, vDirection);
      penSpray->Initialize(eSpawn);
    }
    // The spray's counters restart even if the entity could not be created. This hit is added
    // after the reset, so it already counts towards the next spray.
    m_tmSpraySpawned = tmNow;
    m_fSprayDamage = 0.0f;
    m_fMaxDamageAmmount = 0.0f;
  }
  m_fSprayDamage += fDamage;

  // The base class gets the scaled damage and comes last: if this blow kills, Die decides about
  // blowing up from the m_vDamageSum updated above.
  CMovableModelEntity::ReceiveDamage(penInflictor, dmtType, fDamage, vHitPoint, vDirection);
}

// The shot's direction mirrored at the body's side, and raised.
FLOAT3D CEnemyBase::DamageSprayDirection(const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) const {
  const FLOAT3D vGravity = en_vGravityDir;
  FLOAT3D vSide = vHitPoint - GetPlacement().pl_PositionVector;
  // Removes the part along gravity, leaving the level direction from the body's origin to the hit.
  // A hit exactly above or below leaves nothing, hence the fixed direction on the next line.
  vSide -= vGravity * (vSide % vGravity);
  vSide = vSide.Length() < TinyLength ? FLOAT3D(0, 0, -1) : vSide.SafeNormalize();
  vSide(1) /= 5.0f;
  // A shot along (0, 0, -1) that hits the side facing (0, 0, 1) gives (0, 0, 1) plus 0.5 upwards:
  // the blood flies back towards where the shot came from.
  return vDirection - vSide * (2.0f * (vDirection % vSide)) - vGravity * 0.5f;
}

// --- blowing up ---

BOOL CEnemyBase::ShouldBlowUp() {
  // This class blows up whatever the session option, its health or the damage sum. The others need
  // the option, no health left, a burst above m_fBlowUpAmount and a body that has not begun to
  // fade. Die_01 asks at death and again for each hit on the corpse that reaches it.
  if (CEntity::IsOfClass(this, CLASSNAME_MECHA_LARVA)) return TRUE;
  if (!GetSP()->sp_bBlowUps || GetHealth() > 0.0f) return FALSE;
  return m_vDamageSum.Length() > m_fBlowUpAmount && m_fSpiritStartTime == 0.0f;
}

void CEnemyBase::BlowUpBase() {
  BlowUp();
}

void CEnemyBase::BlowUp() {
  BlowUpNotify();
  FLOAT3D vSpeed = m_vDamageSum;
  const FLOAT fSum = vSpeed.Length();
  if (fSum > TinyLength) {
    // Only the damage beyond the blow-up threshold drives the pieces. A sum of 150 with a
    // threshold of 50 leaves 100, its root gives a speed of 10, and the factor below makes that
    // 7.5.
    vSpeed *= 1.0f - m_fBlowUpAmount / fSum;
    const FLOAT fLeft = vSpeed.Length();
    if (fLeft > TinyLength) vSpeed /= std::sqrt(fLeft);
  }
  vSpeed *= 0.75f;
  FLOAT3D vSpawnerSpeed = en_vCurrentTranslationAbsolute;
  // The pieces inherit only the body's level speed, not its fall or jump.
  vSpawnerSpeed -= en_vGravityDir * (vSpawnerSpeed % en_vGravityDir);

  const CSessionProperties *psp = GetSP();
  if (psp->sp_bBlowUps && !m_bStoneDebris) {
    const SLONG idTexture = psp->sp_iBloodKind == BloodKindRed ? TEXTURE_FLESH_RED : TEXTURE_FLESH_GREEN;
    Debris_Begin(EIBT_FLESH, DebrisBloodTrail, BET_BLOODSTAIN, m_fBlowUpStretch, vSpeed, vSpawnerSpeed, 1.0f,
                 0.0f, 0xFFFFFF00);
    static const SLONG aidFruits[5][2] = {{MODEL_FLESH_ORANGE, TEXTURE_FLESH_ORANGE},
                                          {MODEL_FLESH_APPLE, TEXTURE_FLESH_APPLE},
                                          {MODEL_FLESH_BANANA, TEXTURE_FLESH_BANANA},
                                          {MODEL_FLESH_BURGER, TEXTURE_FLESH_BURGER},
                                          {MODEL_FLESH_LOLLY, TEXTURE_FLESH_LOLLY}};
    for (INDEX iDebris = 0; iDebris < m_iBodyParts; iDebris++) {
      SLONG idModel = MODEL_FLESH;
      SLONG idPieceTexture = idTexture;
      if (psp->sp_iBloodKind == BloodKindFruit) {
        // The fruit is drawn anew for each piece, so one body can scatter several kinds.
        const ULONG ulFruit = IRnd() % 5;
        idModel = aidFruits[ulFruit][0];
        idPieceTexture = aidFruits[ulFruit][1];
      }
      // Each axis gets its own factor between 0.2 and 0.8, so pieces of the same model differ in
      // shape.
      const FLOAT3D vRatio(0.2f + 0.6f * FRnd(), 0.2f + 0.6f * FRnd(), 0.2f + 0.6f * FRnd());
      Debris_Spawn(this, this, idModel, idPieceTexture, 0, 0, 0, IRnd() % 4, 0.5f, vRatio);
    }
    LeaveStain(FALSE);
  } else if (psp->sp_bBlowUps) {
    // Debris_Begin sets what the following Debris_Spawn calls share, so it has to come before the
    // loop. This branch adds a bomb effect scaled with m_fBlowUpStretch and leaves no blood stain.
    Debris_Begin(EIBT_ROBOT, DebrisSmokeTrail, BET_EXPLOSIONSTAIN, m_fBlowUpStretch, vSpeed, vSpawnerSpeed,
                 1.0f, 0.0f, 0xFFFFFF00);
    for (INDEX iDebris = 0; iDebris < m_iBodyParts; iDebris++) {
      const FLOAT3D vRatio(0.2f + 0.6f * FRnd(), 0.2f + 0.6f * FRnd(), 0.2f + 0.6f * FRnd());
      Debris_Spawn(this, this, MODEL_MACHINE, TEXTURE_MACHINE, 0, 0, 0, IRnd() % 4, 0.2f, vRatio);
    }
    ESpawnEffect eBomb;
    eBomb.betType = BET_BOMB;
    eBomb.vStretch = FLOAT3D(1, 1, 1) * (0.3f * m_fBlowUpStretch);
    eBomb.colMultiplier = 0xFFFFFFFF;
    SpawnEffect(this, GetPlacement(), eBomb);
  }
  // The entity outlives its body for a moment: it loses its model, physics and collision here, and
  // H0x01360054_Die_02 destroys it.
  SwitchToEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
}

// --- stains ---

void CEnemyBase::LeaveStain(BOOL bGrow) {
  FLOAT3D vPoint;
  FLOATplane3D plPlane;
  if (GetNearestPolygon(vPoint, plPlane) == nullptr) return;
  // Measured from the body's origin, so an enemy in the air leaves no stain.
  if ((vPoint - GetPlacement().pl_PositionVector).Length() > StainFloorDistance) return;
  if ((m_vLastStain - vPoint).Length() <= StainSpacing) return;
  // Both kinds of stain share this position, so a growing stain also needs its distance from the
  // last plain one. It is stored only once all the checks have passed.
  m_vLastStain = vPoint;
  const FLOAT fSize = GetBoundingBox().Size().Length();
  ESpawnEffect eStain;
  eStain.colMultiplier = 0xFFFFFFFF;
  eStain.vNormal = (FLOAT3D)plPlane;
  eStain.vDirection = FLOAT3D(0, 0, 0);
  if (bGrow) {
    eStain.betType = BET_BLOODSTAINGROW;
    eStain.vStretch = FLOAT3D(fSize * 1.5f, fSize * 1.5f, 1.0f);
  } else {
    eStain.betType = BET_BLOODSTAIN;
    eStain.vStretch = FLOAT3D(fSize * 0.75f, fSize * 0.75f, 1.0f);
  }
  // The stain floats 0.01 to 0.03 above the surface. The random part keeps overlapping stains out
  // of one plane, where they would flicker.
  const FLOAT3D vAt = vPoint + (FLOAT3D)plPlane / 50.0f * (FRnd() + 0.5f);
  SpawnEffect(this, CPlacement3D(vAt, ANGLE3D(0, 0, 0)), eStain);
}

// --- shading and death particles ---

BOOL CEnemyBase::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  colAmbient = AddColors(colAmbient, m_colColor);
  const BOOL bSkeletal = GetRenderType() == RT_MODELINSTANCE || GetRenderType() == RT_EDITORMODELINSTANCE;
  auto modelColor = [&]() -> COLOR {
    if (bSkeletal) return GetModelInstance() != nullptr ? GetModelInstance()->mi_colModelColor : 0xFFFFFFFF;
    return GetModelObject() != nullptr ? GetModelObject()->GetModelColor() : 0xFFFFFFFF;
  };
  auto setModelColor = [&](COLOR col) {
    if (bSkeletal) {
      if (GetModelInstance() != nullptr) GetModelInstance()->mi_colModelColor = col;
    } else if (GetModelObject() != nullptr) {
      GetModelObject()->SetModelColor(col);
    }
  };
  if (m_bFadeOut) {
    const TIME tmLeft = Max(m_fFadeStartTime + m_fFadeTime - _pTimer->CurrentTick(), 0.0f);
    // The alpha follows the time left: with a fade of 1 second and 0.25 left it is 63. A fade time
    // of zero gives an invisible body instead of a division by zero.
    const FLOAT fRatio = m_fFadeTime > 0.0f ? Clamp(tmLeft / m_fFadeTime, 0.0f, 1.0f) : 0.0f;
    setModelColor((modelColor() & 0xFFFFFF00) | ULONG(fRatio * 255.0f));
  } else if (GetSP()->sp_bZedovaMode) {
    if (GetHealth() > 0.0f) {
      const FLOAT fFade = ent_tmZedovaFade;
      const FLOAT fSpan = fFade + ent_tmZedovaIn + fFade;
      const FLOAT fPeriod = fSpan + ent_tmZedovaOut;
      const TIME tm = _pTimer->GetLerpedCurrentTick();
      FLOAT fOpacity = 1.0f;
      // With no visible span or no period the body stays visible rather than vanish or divide by zero.
      if (tm > 0.1f && fSpan > 0.0f && fPeriod > 0.0f) {
        // The entity's number shifts the phase so that enemies do not fade in step. With a fade of
        // 1, an in time of 2 and an out time of 3, the cycle lasts 7 seconds, and the visible span
        // is its first 4, with a quarter of that span for each fade.
        const FLOAT fPhase = std::fmod(tm + en_ulID * 123.456f, fPeriod);
        fOpacity = TimeFadeRatio(fPhase, 0.0f, fSpan, fFade / fSpan, fFade / fSpan);
      }
      setModelColor(0xFFFFFF00 | ULONG(Clamp(fOpacity, 0.0f, 1.0f) * 255.0f));
    } else {
      setModelColor(0);
    }
  }
  // Pure white means no burn has darkened the body yet. Otherwise both lights are dimmed by the
  // grey that ReceiveDamage keeps.
  if (m_colBurning != 0xFFFFFFFF) {
    colLight = MulColors(colLight, m_colBurning);
    colAmbient = MulColors(colAmbient, m_colBurning);
  }
  return CMovableModelEntity::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CEnemyBase::RenderParticles() {
  // The start time stays zero until the corpse begins to fade, so it doubles as the switch for
  // these particles.
  if ((GetRenderType() == RT_MODEL || GetRenderType() == RT_MODELINSTANCE) && m_fSpiritStartTime != 0.0f) {
    Particles_Death(this, m_fSpiritStartTime);
  }
}

// --- the wound reaction ---

BOOL CEnemyBase::BeWounded(const CEntityEvent &ee) {
  StopMoving();
  // A wound can also be forced without a real hit; an event other than damage counts as an amount
  // of zero. The pause then lasts exactly as long as the animation chosen for the amount.
  const FLOAT fAmount = ee.ee_slEvent == EVENTCODE_EDamage ? static_cast<const EDamage &>(ee).fAmount : 0.0f;
  SetTimerAfter(GetAnimLength(AnimForDamage(fAmount)));
  Jump(StateBeWounded, StateBeWounded_01, FALSE, EBegin());
  return TRUE;
}

// --- dying ---

BOOL CEnemyBase::Die(const CEntityEvent &ee) {
  // Cleared first, since ReceiveDamage uses this flag to give a dead body only a third of the
  // knock-back.
  SetFlags(GetFlags() & ~ENF_ALIVE);
  // The killer: the player that dealt the last blow, else the player the enemy fought, else the nearest.
  CEntity *penKiller = nullptr;
  if (ee.ee_slEvent == EVENTCODE_EDeath) {
    CEntity *penLast = static_cast<const EDeath &>(ee).eLastDamage.penInflictor;
    if (CEntity::IsOfClass(penLast, CLASSNAME_PLAYER)) penKiller = penLast;
  }
  if (penKiller == nullptr && CEntity::IsOfClass(m_penEnemy, CLASSNAME_PLAYER)) penKiller = m_penEnemy;
  if (penKiller == nullptr) penKiller = FixupCausedToPlayer(this, m_penEnemy, FALSE);

  // Without a killer there is no score, kill or message, but the watcher, death target and spawner
  // below are still told.
  if (penKiller != nullptr) {
    EReceiveScore eScore;
    eScore.iPoints = ClampedCast<INDEX>(m_iScore);
    penKiller->SendEvent(eScore);
    if (CountAsKill()) penKiller->SendEvent(EKilledEnemy());
    if (GetSP()->sp_bCoopGame && GetComputerMessageName() != "") {
      EComputerMessage eMessage;
      eMessage.fnmMessage = GetComputerMessageName();
      penKiller->SendEvent(eMessage);
    }
  }
  if (m_penWatcher != nullptr) {
    m_penWatcher->SendEvent(EStop());
    m_penWatcher->SendEvent(EEnd());
  }
  SendToTarget(m_penDeathTarget, m_eetDeathType, penKiller);
  if (m_penSpawner != nullptr) SendToTarget(m_penSpawner, EET_TRIGGER, this);
  // A timer left over from the interrupted procedure must not fire in the death states, which wait
  // on timers of their own.
  UnsetTimer();
  Jump(StateDie, StateDie_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360053_Die_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    if (ShouldBlowUp()) {
      BlowUpBase();
      Jump(StateDie_01, StateDie_02, FALSE, EInternal());
    } else {
      // Called rather than jumped to, so this state stays beneath the death sequence and receives
      // the damage that the states above leave unhandled.
      Call(StateDie_01, StateDeathSequence, TRUE, EVoid());
    }
    return TRUE;
  // Corpses can be blown apart.
  case EVENTCODE_EDamage:
    if (ShouldBlowUp()) {
      BlowUpBase();
      Jump(StateDie_01, StateDie_02, FALSE, EInternal());
    }
    return TRUE;
  case EVENTCODE_EEnd:
    Jump(StateDie_01, StateDie_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemyBase::H0x01360054_Die_02(const CEntityEvent &) {
  // Death does this too, but an enemy blown up at once never goes through Death.
  RemoveFromFuss();
  Destroy();
  return TRUE;
}

BOOL CEnemyBase::DeathSequence(const CEntityEvent &) {
  Call(StateDeathSequence_01, StateDeath, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyBase::H0x01360060_DeathSequence_01(const CEntityEvent &ee) {
  // Only the end of the death animation moves on. Everything else but the begin event is refused,
  // which lets hits on the corpse reach Die_01 below.
  if (ee.ee_slEvent != EVENTCODE_EEnd) return ee.ee_slEvent == EVENTCODE_EBegin;
  Jump(StateDeathSequence_01, StateDeathSequence_02, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x01360061_DeathSequence_02(const CEntityEvent &) {
  LeaveStain(TRUE);
  CEntity *penFlame = GetChildOfClass("Flame");
  if (penFlame != nullptr) {
    EStopFlaming eStop;
    eStop.bNow = FALSE;
    penFlame->SendEvent(eStop);
  }
  SetTimerAfter(CorpseWait);
  Jump(StateDeathSequence_02, StateDeathSequence_03, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360063_DeathSequence_04(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  // From here on the death particles show, blood sprays stop, and the damage sum can no longer
  // blow the corpse up.
  m_fSpiritStartTime = tmNow;
  m_fFadeStartTime = tmNow;
  m_fFadeTime = CorpseFadeTime;
  m_bFadeOut = TRUE;
  SetCollisionFlags(ECF_CORPSE_ON_BRUSHES);
  SetTimerAfter(m_fFadeTime);
  Jump(StateDeathSequence_04, StateDeathSequence_05, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360065_DeathSequence_06(const CEntityEvent &) {
  // The timers after the death animation add up to 9 seconds: 2 lying, 1 fading and 6 more in
  // which the death particles can still be drawn.
  SetTimerAfter(CorpseLinger);
  Jump(StateDeathSequence_06, StateDeathSequence_07, FALSE, EBegin());
  return TRUE;
}

// The tactic's working values are free once the enemy dies: they carry the dust cloud.
BOOL CEnemyBase::Death(const CEntityEvent &) {
  StopMoving();
  DeathSound();
  LeaveStain(FALSE);
  SetPhysicsFlags(EPF_DEAD_BODY);
  SetCollisionFlags(ECF_DEAD_BODY);
  SetFlags(GetFlags() | ENF_DEAD_BODY);
  RemoveFromFuss();
  DeathNotify();
  const INDEX iAnim = AnimForDeath();
  m_vTacticsStartPosition = FLOAT3D(1, 1, 1);
  // The borrowed values: m_vTacticsStartPosition is the cloud's stretch, m_fTacticVar4 its delay,
  // m_fTacticVar5 the time of death, and m_fTacticVar3 stays negative until the dust has been
  // spawned.
  m_fTacticVar4 = WaitForDust(m_vTacticsStartPosition);
  m_fTacticVar5 = _pTimer->CurrentTick();
  m_fTacticVar3 = -1.0f;
  // A negative delay means no dust, so one timer covers the whole animation. Otherwise Death_03
  // and Death_04 take turns every tick to watch for the landing.
  if (m_fTacticVar4 < 0.0f) {
    SetTimerAfter(GetAnimLength(iAnim));
    Jump(StateDeath, StateDeath_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateDeath, StateDeath_03, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x01360058_Death_03(const CEntityEvent &) {
  // Ends the loop once the animation's length has passed since death. A body that has not landed
  // by then raises no dust.
  if (m_fTacticVar5 + GetCurrentAnimLength() > _pTimer->CurrentTick()) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateDeath_03, StateDeath_04, FALSE, EBegin());
  } else {
    Jump(StateDeath_03, StateDeath_02, FALSE, EInternal());
  }
  return TRUE;
}

// The dust rises once the body lies on something and the delay has passed.
BOOL CEnemyBase::H0x01360059_Death_04(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_ETimer) return ee.ee_slEvent == EVENTCODE_EBegin;
  const TIME tmNow = _pTimer->CurrentTick();
  if (en_penReference != nullptr && tmNow >= m_fTacticVar5 + m_fTacticVar4 && m_fTacticVar3 < 0.0f) {
    CPlacement3D plDust = GetPlacement();
    // The cloud is raised with its height: a vertical stretch of 2 lifts it by 0.7.
    plDust.pl_PositionVector(2) += 0.35f * m_vTacticsStartPosition(2);
    ESpawnEffect eDust;
    eDust.betType = BET_DUST_FALL;
    eDust.vNormal = FLOAT3D(0, 1, 0);
    eDust.vStretch = m_vTacticsStartPosition;
    eDust.colMultiplier = 0xFFFFFFFF;
    CEntity *penDust = SpawnEffect(this, plDust, eDust);
    if (penDust != nullptr) penDust->SetParent(this);
    // Marks the dust as done, so later ticks of the loop do not spawn it again.
    m_fTacticVar3 = 1.0f;
  }
  Jump(StateDeath_04, StateDeath_03, FALSE, EInternal());
  return TRUE;
}
