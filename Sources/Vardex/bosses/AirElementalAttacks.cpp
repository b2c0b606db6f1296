// The air elemental's attacks, by turns: a volley of five wind blasts sweeping across its enemy, when the
// pause since the last has passed, else three twisters thrown on arcs around the enemy.
#include "bosses/AirElemental.h"

#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "projectiles/Twister.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <algorithm>

namespace {

constexpr ULONG OnceAnim = 4;
constexpr ULONG AfterAttackAnim = 10;
constexpr TIME WindBlastWindUp = 1.8f;
constexpr TIME WindBlastSpacing = 0.1f;
// The volley's animation goes on this long past the wind-up; the throw's past its wait.
constexpr TIME WindBlastAnimCut = 1.75f;
// This serves twice: as the wait before the throw, and taken off the animation's length to get the
// wait after it.
constexpr TIME TwisterWindUp = 4.0f;
constexpr TIME AfterAttackWait = 0.05f;
constexpr ANGLE WindBlastFirstHeading = 30.0f;
constexpr ANGLE WindBlastHeadingStep = 10.0f;
// Twisters against a moving enemy are thrown onto its way, at most this fast a way.
constexpr FLOAT TwisterLeadSpeed = 15.0f;
constexpr FLOAT ShootHeightBelowAim = 2.0f;
const FLOAT3D TwisterLaunchOffset(-0.04f, 0.91f, -1.06f);

// A missing model gives 0, so a wait computed from it goes negative, and the callers raise it to
// 0.
FLOAT AnimLength(const CAttachmentModelObject *pamo, INDEX iAnim) {
  return pamo != nullptr ? pamo->amo_moModelObject.GetAnimLength(iAnim) : 0.0f;
}

} // namespace

// The step of 0.25 spreads five blasts from the begin point (blast 0) to the end point (blast 4),
// with blast 2 midway, so it has to change along with WindBlastsPerVolley.
FLOAT3D CAirElemental::WindBlastOffset(INDEX iBlast) const {
  return LerpVector(m_vWindBlastFirePosBegin, m_vWindBlastFirePosEnd, 0.25f * FLOAT(iBlast)) *
         m_fAttSizeCurrent;
}

// Blasts 0 to 4 head 30, 20, 10, 0 and -10 degrees.
ANGLE CAirElemental::WindBlastHeading(INDEX iBlast) {
  return WindBlastFirstHeading - WindBlastHeadingStep * FLOAT(iBlast);
}

void CAirElemental::FireWindBlast(INDEX iBlast) {
  ShootProjectile(PRT_AIRELEMENTAL_WIND, WindBlastOffset(iBlast), ANGLE3D(WindBlastHeading(iBlast), 0, 0));
}

// Fills three slots with offsets from the enemy's position, in world axes; LaunchTwister adds that
// position back. It reads m_penEnemy unchecked, so the caller has to make sure there is one.
void CAirElemental::TwisterOffsets(FLOAT3D avOffsets[TwistersPerThrow]) {
  const FLOAT3D vEnemy = m_penEnemy->GetPlacement().pl_PositionVector;
  const FLOAT3D vToElemental = FLOAT3D(GetPlacement().pl_PositionVector - vEnemy).SafeNormalize();
  const CMovableEntity *penMoving = dynamic_cast<const CMovableEntity *>(m_penEnemy.get());
  FLOAT3D vSpeed = penMoving != nullptr ? penMoving->en_vCurrentTranslationAbsolute : FLOAT3D(0, 0, 0);

  if (vSpeed.Length() == 0.0f) {
    // One between the enemy and the elemental, one to each side of the enemy.
    const FLOATmatrix3D &mEnemy = m_penEnemy->GetRotationMatrix();
    avOffsets[0] = vToElemental * (5.0f + 10.0f * FRnd());
    // C++ fixes no order for random draws inside one constructor call, so these two have
    // statements of their own. The twister lands 15 to 20 units to the enemy's left and up to 10
    // before or behind it.
    const FLOAT fLeft = -(15.0f + 5.0f * FRnd());
    const FLOAT fAlong = (FRnd() - 0.5f) * 20.0f;
    avOffsets[1] = mEnemy * FLOAT3D(fLeft, 0.0f, fAlong);
    avOffsets[2] = mEnemy * FLOAT3D(15.0f + 5.0f * FRnd(), 0.0f, 20.0f);
    return;
  }
  // An enemy at speed 20 is led as if it went 15, so the lead stays within 45 units, 15 for at
  // most 3 seconds.
  if (vSpeed.Length() > TwisterLeadSpeed) vSpeed = FLOAT3D(vSpeed).SafeNormalize() * TwisterLeadSpeed;
  const FLOAT fLead = 2.0f + FRnd();
  const FLOAT fBack = 15.0f + 5.0f * FRnd();
  // This is the enemy's way over the next 2 to 3 seconds, drawn 15 to 20 units toward the
  // elemental.
  const FLOAT3D vAhead = vSpeed * fLead + vToElemental * fBack;
  avOffsets[0] = vAhead;
  avOffsets[1] = FLOAT3D(0.0f, 0.0f, 0.0f);
  const FLOAT fSide = 5.0f + 5.0f * FRnd();
  // The shift from the first twister is along the world's axes, not the enemy's: 5 to 10 on x and
  // -15 to -20 on z.
  avOffsets[2] = vAhead + FLOAT3D(fSide, 0.0f, -15.0f - 5.0f * FRnd());
}

// Reads m_penEnemy unchecked too. It returns null when the twister can't be created, and the throw
// then goes on with the next one.
CEntity *CAirElemental::LaunchTwister(const FLOAT3D &vOffset) {
  FLOAT3D vLaunchOffset = TwisterLaunchOffset * m_fAttSizeCurrent;
  const FLOAT3D vLaunch = GetPlacement().pl_PositionVector + GetRotationMatrix() * vLaunchOffset;
  const FLOAT3D vTarget = m_penEnemy->GetPlacement().pl_PositionVector + vOffset;
  const EntityInfo *pei = static_cast<const EntityInfo *>(m_penEnemy->GetEntityInfo());
  const FLOAT fShootHeight = (pei != nullptr ? pei->vAimSpot[1] : 0.0f) - ShootHeightBelowAim;

  FLOAT fSpeed = 0.0f, fHeading = 0.0f;
  // The target's speed goes in as zero because vOffset already holds the lead, which would
  // otherwise count twice.
  CalculateAngularLaunchParams(vLaunch, fShootHeight, vTarget, FLOAT3D(0, 0, 0), 0.0f, fSpeed, fHeading);
  CPlacement3D plTwister;
  ANGLE3D aTwister(fHeading, 0.0f, 0.0f);
  PrepareFreeFlyingProjectile(plTwister, vTarget, vLaunchOffset, aTwister);

  CEntity *penTwister = CreateEntity(plTwister, CLASS_TWISTER);
  if (penTwister == nullptr) return nullptr;
  ETwister eTwister;
  eTwister.penOwner = this;
  // At a current size of 50 this gives 13 to 23: 3 fixed, 10 from the elemental and up to 10 by
  // chance.
  eTwister.fSize = 10.0f * FRnd() + m_fAttSizeCurrent / 5.0f + 3.0f;
  eTwister.tmLifeTime = 20.0f + FRnd();
  eTwister.iSpinDirection = INDEX(Sgn(FRnd() - 0.5f));
  eTwister.bGrowIn = TRUE;
  // Thrown free, its particles keep the size it was made with.
  eTwister.bMovesFreely = TRUE;
  penTwister->Initialize(eTwister);
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(penTwister)) {
    penMovable->LaunchAsFreeProjectile(FLOAT3D(0.0f, 0.0f, -fSpeed), this);
  }
  return penTwister;
}

// --- the procedure ---

BOOL CAirElemental::Fire(const CEntityEvent &) {
  // The volley needs a tick later than m_tmWindNextFire; on the very tick it names, twisters are
  // still thrown.
  if (!(_pTimer->CurrentTick() > m_tmWindNextFire)) {
    Jump(StateFire, StateFire_10, FALSE, EInternal());
    return TRUE;
  }
  if (CAttachmentModelObject *pamo = ElementalModel())
    pamo->amo_moModelObject.PlayAnim(ANIM_WIND_BLAST, OnceAnim);
  m_iWind = 0;
  PlaySound(m_soFire, SOUND_BLAST_FIRE, SoundSingle);
  SetTimerAfter(WindBlastWindUp);
  Jump(StateFire, StateFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b0008_Fire_02(const CEntityEvent &) {
  if (m_iWind >= WindBlastsPerVolley) {
    Jump(StateFire_02, StateFire_05, FALSE, EInternal());
    return TRUE;
  }
  FireWindBlast(m_iWind);
  m_iWind++;
  SetTimerAfter(WindBlastSpacing);
  Jump(StateFire_02, StateFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b000b_Fire_05(const CEntityEvent &) {
  // The pause counts from the end of the volley and is drawn anew between the two limits. The
  // twister branch leaves this time alone, so throws go on until it has passed.
  m_tmWindNextFire = _pTimer->CurrentTick() + Lerp(m_fWindFireTimeMin, m_fWindFireTimeMax, FRnd());
  SetTimerAfter(std::max(AnimLength(ElementalModel(), ANIM_WIND_BLAST) - WindBlastAnimCut, 0.0f));
  Jump(StateFire_05, StateFire_06, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b000d_Fire_07(const CEntityEvent &) {
  if (CAttachmentModelObject *pamo = ElementalModel())
    pamo->amo_moModelObject.PlayAnim(ANIM_IDLE, AfterAttackAnim);
  SetTimerAfter(AfterAttackWait);
  Jump(StateFire_07, StateFire_08, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b0010_Fire_10(const CEntityEvent &) {
  if (CAttachmentModelObject *pamo = ElementalModel())
    pamo->amo_moModelObject.PlayAnim(ANIM_TWISTER, OnceAnim);
  PlaySound(m_soFire, SOUND_FIRE, SoundSingle);
  SetTimerAfter(TwisterWindUp);
  Jump(StateFire_10, StateFire_11, FALSE, EBegin());
  return TRUE;
}

// An enemy lost during the wind-up leaves nothing to throw at.
BOOL CAirElemental::H0x015b0012_Fire_12(const CEntityEvent &) {
  if (m_penEnemy != nullptr) {
    FLOAT3D avOffsets[TwistersPerThrow];
    TwisterOffsets(avOffsets);
    for (const FLOAT3D &vOffset : avOffsets)
      LaunchTwister(vOffset);
  }
  // The wait is kept even when nothing was thrown, so the animation still plays out. If it lasts
  // 5.5 seconds, 1.5 remain after the wind-up.
  SetTimerAfter(std::max(AnimLength(ElementalModel(), ANIM_TWISTER) - TwisterWindUp, 0.0f));
  Jump(StateFire_12, StateFire_13, FALSE, EBegin());
  return TRUE;
}

BOOL CAirElemental::H0x015b0014_Fire_14(const CEntityEvent &) {
  if (CAttachmentModelObject *pamo = ElementalModel())
    pamo->amo_moModelObject.PlayAnim(ANIM_IDLE, AfterAttackAnim);
  SetTimerAfter(AfterAttackWait);
  Jump(StateFire_14, StateFire_15, FALSE, EBegin());
  return TRUE;
}
