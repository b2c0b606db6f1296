// The knife and the chainsaw: a cut casts a small fan of thick rays from the weapon, damages one entity among
// what they hit and leaves sparks on walls or gore on models. The knife swings once a call; the chainsaw saws
// every 0.05 s while fire is held. Neither spends ammunition.
#include "common/ClassNames.h"
#include "weapons/PlayerWeapons.h"

#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "player/Player.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"
#include "weapons/PlayerWeaponsShots.h"

#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Brush.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <iterator>
#include <limits>

namespace {

using WeaponShots::CoopGame;

constexpr INDEX KnifeFireBodyAnim = 6;
constexpr INDEX ChainsawFireBodyAnim = 26;
constexpr FLOAT KnifeRange = 3.0f;
constexpr FLOAT KnifeWide = 2.0f;
constexpr FLOAT KnifeThickness = 0.5f;
constexpr FLOAT ChainsawRange = 3.0f;
constexpr FLOAT ChainsawWide = 2.0f;
constexpr FLOAT ChainsawThickness = 1.0f;
constexpr TIME ChainsawCutTime = 0.05f;
// Cuts come every 0.05 s but gore is limited by this interval: after a spray at 10.0 s, a cut at
// 10.15 s adds none and one at 10.25 s does.
constexpr TIME ChainsawSprayInterval = 0.2f;
// This is longer than the time between two cuts, so each cut renews the shake before the last one
// has run out.
constexpr TIME ChainsawShakeTime = 0.075f;
// The back of a player within 50 degrees of facing away from the attacker.
constexpr FLOAT BackstabCosine = 0.64279f;
// Outside cooperative games a knife cut of 50 becomes 200 from behind, before the player's damage
// multiplier is applied.
constexpr FLOAT BackstabFactor = 4.0f;
constexpr INDEX BladeAttachment = 1;
constexpr INDEX TeethAttachment = 0;

// Where a cut's rays start and the three axes they spread along.
struct CutFan {
  // The axes are not unit vectors: vForward is as long as the range, vRight and vUp as long as the
  // width, so a ray's end is found by adding them to the origin.
  FLOAT3D vOrigin;
  FLOAT3D vForward;
  FLOAT3D vRight;
  FLOAT3D vUp;
};

CutFan SetUpCut(CPlayerWeapons &plw, FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fWide) {
  CPlacement3D plCut;
  plw.CalcWeaponPosition(FLOAT3D(fX, fY, 0.0f), plCut, TRUE);
  FLOATmatrix3D mRot;
  MakeRotationMatrixFast(mRot, plCut.pl_OrientationAngle);
  CutFan cf;
  cf.vOrigin = plCut.pl_PositionVector;
  // The columns of the rotation matrix are the weapon's right, up and backward axes, hence the
  // minus for forward. Without rotation, range 3 and width 2 give forward (0, 0, -3), right (2, 0,
  // 0) and up (0, 2, 0). A side ray then ends at (2, 0, -3) and is about 3.6 long, a little more
  // than the range.
  cf.vRight = mRot.GetColumn(1) * fWide;
  cf.vUp = mRot.GetColumn(2) * fWide;
  cf.vForward = -mRot.GetColumn(3) * fRange;
  return cf;
}

// One thick ray of a cut; the player does not cut itself.
CCastRay CastCut(CPlayer *penPlayer, const FLOAT3D &vOrigin, const FLOAT3D &vEnd, FLOAT fThickness) {
  CCastRay crRay(penPlayer, vOrigin, vEnd);
  // Portals do not stop the ray, and models are tested by their collision box, which together with
  // the thickness makes a cut forgiving to aim. The world must exist; both cut methods check this
  // before they cast.
  crRay.cr_bHitPortals = FALSE;
  crRay.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  crRay.cr_fTestR = fThickness;
  penPlayer->GetWorld()->CastRay(crRay);
  return crRay;
}

// Brushes of the world have no entity; they are brushes all the same.
BOOL HitBrush(const CCastRay &crRay) {
  return crRay.cr_pbpoBrushPolygon != nullptr ||
         (crRay.cr_penHit != nullptr && crRay.cr_penHit->GetRenderType() == RT_BRUSH);
}

// The missing polygon is tested first, so a hit is never both brush and model. Entities drawn in
// some other way are neither and give no spray.
BOOL HitModel(const CCastRay &crRay) {
  return crRay.cr_pbpoBrushPolygon == nullptr && crRay.cr_penHit != nullptr &&
         crRay.cr_penHit->GetRenderType() == RT_MODEL;
}

// Sparks off the surface: from the ray's end, along the ray reflected on the polygon.
void SprayFromBrush(CPlayer &pl, const CCastRay &crRay, const FLOAT3D &vEnd, const FLOAT3D &vRay) {
  const CBrushPolygon *pbpo = crRay.cr_pbpoBrushPolygon;
  // A brush can be recognised by its entity alone, without a polygon; there is then no normal to
  // reflect on and no sparks are made.
  if (pbpo == nullptr) return;
  const FLOAT3D vNormal = pbpo->bpo_plPlane.Normal();
  // The part of the ray along the normal is turned round and the rest kept. For a floor with
  // normal (0, 1, 0), the ray (3, -1, 0) has a product of -1 and becomes (3, 1, 0).
  const FLOAT3D vReflected = vRay - vNormal * (2.0f * (vNormal % vRay));
  pl.AddBulletSpray(vEnd, EffectParticlesForSurface(pbpo->bpo_iSurfaceType), vReflected);
}

void SprayFromModel(CPlayer &pl, const CCastRay &crRay, const FLOAT3D &vEnd, SprayParticlesType sptType,
                    FLOAT fPower, COLOR col) {
  // The hit entity must not be null, which HitModel ensures for both callers. An entity without a
  // model object passes the box as it was constructed.
  FLOATaabbox3D boxHit;
  if (const CModelObject *pmo = crRay.cr_penHit->GetModelObject()) pmo->GetCurrentFrameBBox(boxHit);
  // The spray is given half a unit against gravity, so it rises from the wound whichever way down
  // is for the player.
  pl.AddGoreSpray(vEnd, crRay.cr_vHit, sptType, -pl.en_vGravityDir * 0.5f, boxHit, fPower, col);
}

// The gore a model holder gives when cut: none (false) unless it has a destruction, then the destruction's
// particles in the holder's (burnt) colour, mixed with the destruction's central colour for coloured stone
// when bMixStoneColour.
BOOL ModelHolderSpray(CEntity &enHolder, BOOL bMixStoneColour, SprayParticlesType &sptType, COLOR &col) {
  const CModelHolder2 *pmh = VX_AS(CModelHolder2, &enHolder);
  const CModelDestruction *pmd = pmh != nullptr ? pmh->GetDestruction() : nullptr;
  // On FALSE neither output has been written, so the caller's defaults remain and it must skip the
  // spray.
  if (pmd == nullptr) return FALSE;
  sptType = pmd->m_sptType;
  col = pmh->m_colBurning;
  if (bMixStoneColour && sptType == SPT_COLOREDSTONE) col = MulColors(col, pmd->m_colParticles);
  return TRUE;
}

// The chainsaw's gore by what it saws into; each later test overrides the earlier ones.
struct SawSpray {
  // These values stay in force for a target that matches no test; it still counts as sprayable,
  // with no particle type.
  SprayParticlesType sptType = SPT_NONE;
  FLOAT fPower = 4.0f;
  COLOR col = 0xFFFFFFFF;
};

BOOL ChainsawSprayFor(CEntity &enTarget, SawSpray &ss) {
  const CEntity *pen = &enTarget;
  // This is the one test that accepts derived classes; the following ones ask for the exact class.
  // An enemy that is also a boneman therefore ends with bones at power 6 instead of blood at 4,
  // and moving the tests would change that.
  if (CEntity::IsDerivedFromClass(pen, CLASSNAME_ENEMY_BASE)) ss.sptType = SPT_BLOOD;
  if (CEntity::IsOfClass(pen, CLASSNAME_BONEMAN)) {
    ss.sptType = SPT_BONES;
    ss.fPower = 6.0f;
  }
  if (CEntity::IsOfClass(pen, CLASSNAME_ZEROZ) || CEntity::IsOfClass(pen, CLASSNAME_BEAST))
    ss.sptType = SPT_SLIME;
  if (CEntity::IsOfClass(pen, CLASSNAME_WOMAN)) {
    ss.sptType = SPT_FEATHER;
    ss.fPower = 3.0f;
  }
  if (CEntity::IsOfClass(pen, CLASSNAME_ELEMENTAL)) {
    ss.sptType = SPT_LAVASTONES;
    ss.fPower = 3.0f;
  }
  if (CEntity::IsOfClass(pen, CLASSNAME_WALKER)) {
    ss.sptType = SPT_ELECTRICITYSPARKS;
    ss.fPower = 30.0f;
  }
  if (CEntity::IsOfClass(pen, CLASSNAME_AIR_ELEMENTAL)) {
    ss.sptType = SPT_AIR;
    ss.fPower = 6.0f;
  }
  if (CEntity::IsOfClass(pen, CLASSNAME_CANNON_ROTATING) ||
      CEntity::IsOfClass(pen, CLASSNAME_CANNON_STATIC)) {
    ss.sptType = SPT_WOOD;
  }
  if (CEntity::IsOfClass(pen, CLASSNAME_MODEL_HOLDER2)) {
    // Only here can the answer be FALSE: a holder without a destruction gives no gore. The power
    // keeps its default of 4.
    return ModelHolderSpray(enTarget, TRUE, ss.sptType, ss.col);
  }
  return TRUE;
}

} // namespace

void CPlayerWeapons::StopLocalEffect(const char *strEffect) {
  CPlayer *penPlayer = GetPlayer();
  // Haptics belong to the machine the player sits at, so other machines that run the same code
  // leave their devices alone.
  if (penPlayer != nullptr && _pNetwork->IsPlayerLocal(penPlayer)) Haptic_StopEffect(strEffect);
}

void CPlayerWeapons::ShakePlayerView(FLOAT fAmplitude) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  // Each call overwrites the shake in progress, so the latest cut decides its strength.
  penPlayer->m_fShakeAmplitude = fAmplitude;
  penPlayer->m_fShakeSpeed = 1.0f;
  penPlayer->m_tmShakeEnd = _pTimer->CurrentTick() + ChainsawShakeTime;
}

CModelObject *CPlayerWeapons::GetChainSawTeeth() {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return nullptr;
  CModelObject *pmo = penPlayer->GetModelObject();
  // Each number is an attachment on the model reached so far, starting from the player's own
  // model. A missing link sets pmo to null, which the next round catches, and after the last round
  // the null is returned.
  for (INDEX iAttachment : {0, 10, 1, 0}) {
    if (pmo == nullptr) return nullptr;
    CAttachmentModelObject *pamo = pmo->GetAttachmentModel(iAttachment);
    pmo = pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
  }
  return pmo;
}

CModelObject *CPlayerWeapons::GetBladeTeeth() {
  // These are the teeth on the weapon model held here, two attachments deep, while
  // GetChainSawTeeth finds those on the player's model. The firing states animate both.
  CAttachmentModelObject *pamoBlade = m_moWeapon.GetAttachmentModel(BladeAttachment);
  if (pamoBlade == nullptr) return nullptr;
  CAttachmentModelObject *pamoTeeth = pamoBlade->amo_moModelObject.GetAttachmentModel(TeethAttachment);
  return pamoTeeth != nullptr ? &pamoTeeth->amo_moModelObject : nullptr;
}

BOOL CPlayerWeapons::CutWithKnife(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fWide, FLOAT fThickness,
                                  FLOAT fDamage) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr || penPlayer->GetWorld() == nullptr) return FALSE;
  const CutFan cf = SetUpCut(*this, fX, fY, fRange, fWide);
  const FLOAT3D vAhead = cf.vOrigin + cf.vForward;
  // The centre ray must stay first, because the loop treats index 0 as the one that sprays and may
  // end the search. The others go up, down, right and left of it.
  const FLOAT3D avEnds[] = {vAhead, vAhead + cf.vUp, vAhead - cf.vUp, vAhead + cf.vRight, vAhead - cf.vRight};

  // The hit is recorded apart from the target, since a ray that stops at the world itself hits
  // something without an entity.
  BOOL bHit = FALSE;
  CEntity *penTarget = nullptr;
  FLOAT fNearest = std::numeric_limits<FLOAT>::max();
  FLOAT3D vHitPoint(0.0f, 0.0f, 0.0f);
  FLOAT3D vDirection(0.0f, 0.0f, 0.0f);
  for (INDEX iRay = 0; iRay < (INDEX)std::size(avEnds); iRay++) {
    const CCastRay crRay = CastCut(penPlayer, cf.vOrigin, avEnds[iRay], fThickness);
    // The distance decides among the side rays: if the upper one hits at 2.5 and the left one at
    // 1.8, the left one's target takes the damage. Equal distances keep the earlier ray.
    if (crRay.HasHit() && crRay.cr_fHitDistance < fNearest) {
      bHit = TRUE;
      penTarget = crRay.cr_penHit;
      fNearest = crRay.cr_fHitDistance;
      vHitPoint = crRay.cr_vHit;
      vDirection = avEnds[iRay] - cf.vOrigin;
    }
    // The side rays only look for a target when the centre finds nothing.
    if (iRay != 0 || !crRay.HasHit()) continue;
    if (HitBrush(crRay)) {
      SprayFromBrush(*penPlayer, crRay, vAhead, vAhead - cf.vOrigin);
    } else if (HitModel(crRay)) {
      SprayParticlesType sptType = SPT_NONE;
      COLOR col = 0xFFFFFFFF;
      BOOL bSpray = TRUE;
      if (CEntity::IsOfClass(crRay.cr_penHit, CLASSNAME_MODEL_HOLDER2)) {
        // The knife passes FALSE, so coloured stone keeps the holder's own colour; the chainsaw
        // mixes in the colour of the destruction.
        bSpray = ModelHolderSpray(*crRay.cr_penHit, FALSE, sptType, col);
      }
      if (bSpray) SprayFromModel(*penPlayer, crRay, vAhead, sptType, 4.0f, col);
    }
    // Anything hit by the centre ray ends the search, even something that gives no spray, so a
    // nearer target at the side does not take the cut.
    break;
  }
  if (!bHit) return FALSE;

  if (penTarget != nullptr && !CoopGame() && CEntity::IsOfClass(penTarget, CLASSNAME_PLAYER)) {
    // The vector from attacker to victim is compared with the way the victim faces. Both looking
    // the same way gives 1, face to face gives -1. At 40 degrees the product is 0.77 and counts as
    // a stab in the back, at 60 degrees it is 0.5 and does not.
    FLOAT3D vToTarget =
        penTarget->GetPlacement().pl_PositionVector - penPlayer->GetPlacement().pl_PositionVector;
    // Both vectors must have unit length, or their product could not be compared with a cosine.
    vToTarget.SafeNormalize();
    FLOAT3D vFacing = FLOAT3D(0.0f, 0.0f, -1.0f) * penTarget->GetRotationMatrix();
    vFacing.SafeNormalize();
    if (vToTarget % vFacing > BackstabCosine) {
      PrintCenterMessage(this, m_penPlayer.get(), Translate("ETRSBackstab!"), 4.0f, MSS_NONE);
      fDamage *= BackstabFactor;
    }
  }
  // The player's multiplier comes last, so it also scales the damage of a backstab.
  fDamage *= GetGravixDamageMultiplier(m_penPlayer.get());
  InflictDirectDamage(penTarget, m_penPlayer.get(), DMT_CLOSERANGE, fDamage, vHitPoint, vDirection);
  return TRUE;
}

BOOL CPlayerWeapons::CutWithChainsaw(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fWide, FLOAT fThickness,
                                     FLOAT fDamage) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr || penPlayer->GetWorld() == nullptr) return FALSE;
  const CutFan cf = SetUpCut(*this, fX, fY, fRange, fWide);
  const FLOAT3D vAhead = cf.vOrigin + cf.vForward;
  // The saw spreads sideways only, with three rays to the knife's five. The centre is again first,
  // as it alone decides shake and spray.
  const FLOAT3D avEnds[] = {vAhead, vAhead + cf.vRight, vAhead - cf.vRight};

  BOOL bHit = FALSE;
  CEntity *penTarget = nullptr;
  FLOAT3D vHitPoint(0.0f, 0.0f, 0.0f);
  FLOAT3D vDirection(0.0f, 0.0f, 0.0f);
  for (INDEX iRay = 0; iRay < (INDEX)std::size(avEnds); iRay++) {
    const CCastRay crRay = CastCut(penPlayer, cf.vOrigin, avEnds[iRay], fThickness);
    // The last ray that hits wins, whatever its distance.
    if (crRay.HasHit()) {
      bHit = TRUE;
      penTarget = crRay.cr_penHit;
      vHitPoint = crRay.cr_vHit;
      // The direction is brought to unit length here, whereas the knife passes the full length of
      // its ray.
      vDirection = (avEnds[iRay] - cf.vOrigin).SafeNormalize();
    }
    if (iRay != 0) continue;
    // A miss shakes the view slightly and lets the side rays look for a target. A wall sparks and
    // shakes harder, but the side rays still go on, so an enemy next to the wall can take the
    // damage instead.
    if (!crRay.HasHit()) {
      ShakePlayerView(0.1f);
    } else if (HitBrush(crRay)) {
      SprayFromBrush(*penPlayer, crRay, vAhead, vAhead - cf.vOrigin);
      ShakePlayerView(0.85f);
    } else if (HitModel(crRay)) {
      const TIME tmNow = _pTimer->CurrentTick();
      if (tmNow > m_tmLastChainsawSpray + ChainsawSprayInterval) {
        // The time is noted before it is known whether the target gives gore, so a holder that
        // gives none uses up the interval as well.
        m_tmLastChainsawSpray = tmNow;
        SawSpray ss;
        if (ChainsawSprayFor(*crRay.cr_penHit, ss)) {
          SprayFromModel(*penPlayer, crRay, vAhead, ss.sptType, ss.fPower, ss.col);
        }
      }
      ShakePlayerView(1.1f);
      // A model in the centre ends the loop; otherwise a side ray that hits would take the damage
      // away from it.
      break;
    }
  }
  if (!bHit) return FALSE;
  InflictDirectDamage(penTarget, m_penPlayer.get(), DMT_CHAINSAW, fDamage, vHitPoint, vDirection);
  return TRUE;
}

// --- the knife's swing ---

BOOL CPlayerWeapons::SwingKnife(const CEntityEvent &) {
  BodyFireAnimation(KnifeFireBodyAnim, 0);
  // Only in this stance are an animation and its wait chosen anew, by an even chance. In any other
  // stance both fields keep the values they already had.
  if (m_iKnifeStance == 1) {
    CPlayer *penPlayer = GetPlayer();
    if (IRnd() % 2 == 0) {
      m_iAnim = 4;
      m_fAnimWaitTime = 0.25f;
      if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound1, SOUND_KNIFE_BACK, SoundSingle);
    } else {
      m_iAnim = 5;
      m_fAnimWaitTime = 0.35f;
      if (penPlayer != nullptr) PlaySound(penPlayer->m_soWeaponSound2, SOUND_KNIFE_BACK, SoundSingle);
    }
    PlayLocalEffect("Knife_back");
  }
  m_moWeapon.PlayAnim(m_iAnim, 0);
  // The first cut is made at once. After a hit the whole wait follows; after a miss it is split
  // around a second cut, so a swing takes the same time either way.
  if (CutWithKnife(0.0f, 0.0f, KnifeRange, KnifeWide, KnifeThickness, KnifeDamage())) {
    SetTimerAfter(m_fAnimWaitTime);
    Jump(StateSwingKnife, StateSwingKnife_01, FALSE, EBegin());
  } else {
    Jump(StateSwingKnife, StateSwingKnife_09, FALSE, EInternal());
  }
  return TRUE;
}

FLOAT CPlayerWeapons::KnifeDamage() const {
  return CoopGame() ? 100.0f : 50.0f;
}

// A miss tries once more halfway through the wait.
BOOL CPlayerWeapons::H0x01920037_SwingKnife_09(const CEntityEvent &) {
  // For a wait of 0.35 s the second cut comes after 0.175 s, and the _04 handler waits out the
  // other 0.175 s.
  SetTimerAfter(m_fAnimWaitTime / 2.0f);
  Jump(StateSwingKnife_09, StateSwingKnife_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920032_SwingKnife_04(const CEntityEvent &) {
  // The result is not used: the swing goes on in the same way whether or not the second try hits.
  CutWithKnife(0.0f, 0.0f, KnifeRange, KnifeWide, KnifeThickness, KnifeDamage());
  SetTimerAfter(m_fAnimWaitTime / 2.0f);
  Jump(StateSwingKnife_04, StateSwingKnife_05, FALSE, EBegin());
  return TRUE;
}

// The rest of the swing's animation, when it is a tick or more.
BOOL CPlayerWeapons::H0x01920036_SwingKnife_08(const CEntityEvent &) {
  // Both ways through the swing have used exactly m_fAnimWaitTime by now. With an animation of 0.6
  // s and a wait of 0.25 s, 0.35 s are left before the swing ends.
  const FLOAT fRest = m_moWeapon.GetAnimLength(m_iAnim) - m_fAnimWaitTime;
  if (fRest >= CTimer::TickQuantum) {
    SetTimerAfter(fRest);
    Jump(StateSwingKnife_08, StateSwingKnife_10, FALSE, EBegin());
  } else {
    Jump(StateSwingKnife_08, StateSwingKnife_12, FALSE, EInternal());
  }
  return TRUE;
}

// --- the chainsaw: start, saw while fire is held, stop, then idle ---

BOOL CPlayerWeapons::ChainsawFire(const CEntityEvent &) {
  if (CPlayer *penPlayer = GetPlayer()) {
    penPlayer->m_soWeaponSound1.Set3DParameters(50.0f, 5.0f, 1.5f, 1.0f);
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_CHAINSAW_BEGIN_FIRE, SoundSingle);
  }
  PlayLocalEffect("ChainsawBeginFire");
  m_moWeapon.PlayAnim(1, 0);
  // The saw loop waits one cut time before its first cut. Taking that off here makes the first cut
  // fall at the end of the start animation, and the clamp covers an animation shorter than a cut.
  SetTimerAfter(ClampDn(m_moWeapon.GetAnimLength(1) - ChainsawCutTime, 0.0f));
  Jump(StateChainsawFire, StateChainsawFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200a1_ChainsawFire_02(const CEntityEvent &) {
  BodyFireAnimation(ChainsawFireBodyAnim, 0);
  if (CModelObject *pmoTeeth = GetChainSawTeeth()) pmoTeeth->PlayAnim(1, AOF_LOOPING | AOF_NORESTART);
  if (CPlayer *penPlayer = GetPlayer()) {
    // The action sound is turned down to half while sawing, and the _06 handler brings it back to
    // 1.0. A new way out of the loop has to restore it too.
    penPlayer->m_soAction.Set3DParameters(30.0f, 3.0f, 0.5f, 1.0f);
    // The loop takes over the object on which the start sound was played, so it replaces that
    // sound.
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_CHAINSAW_FIRE, SoundLoopReplacing);
  }
  // The idle effect is stopped before the firing one starts; when sawing ends, the exchange is
  // made the other way round.
  StopLocalEffect("ChainsawIdle");
  PlayLocalEffect("ChainsawFire");
  m_moWeapon.PlayAnim(3, AOF_LOOPING | AOF_NORESTART);
  if (CModelObject *pmoTeeth = GetBladeTeeth()) pmoTeeth->PlayAnim(1, AOF_LOOPING);
  Jump(StateChainsawFire_02, StateChainsawFire_05, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200a4_ChainsawFire_05(const CEntityEvent &) {
  // Fire is tested before each wait, and the cut comes after it. Letting go during the start
  // animation thus ends the attack without a cut, while letting go during the wait still allows
  // one more.
  if (HoldingFire()) {
    SetTimerAfter(ChainsawCutTime);
    Jump(StateChainsawFire_05, StateChainsawFire_03, FALSE, EBegin());
  } else {
    Jump(StateChainsawFire_05, StateChainsawFire_06, FALSE, EInternal());
  }
  return TRUE;
}

// 200 hit points a second in a cooperative game, 250 otherwise.
BOOL CPlayerWeapons::H0x019200a3_ChainsawFire_04(const CEntityEvent &) {
  // Each cut carries its share of the damage per second: 0.05 x 200 = 10 in a cooperative game,
  // 0.05 x 250 = 12.5 otherwise. Changing the cut time therefore leaves the damage per second as
  // it is.
  CutWithChainsaw(0.0f, 0.0f, ChainsawRange, ChainsawWide, ChainsawThickness,
                  ChainsawCutTime * (CoopGame() ? 200.0f : 250.0f));
  Jump(StateChainsawFire_04, StateChainsawFire_05, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200a5_ChainsawFire_06(const CEntityEvent &) {
  if (CPlayer *penPlayer = GetPlayer()) {
    // The end sound is played on the object that holds the saw loop, and replacing the loop is
    // what silences it.
    PlaySound(penPlayer->m_soWeaponSound1, SOUND_CHAINSAW_END_FIRE, SoundReplacing);
    penPlayer->m_soAction.Set3DParameters(30.0f, 3.0f, 1.0f, 1.0f);
  }
  StopLocalEffect("ChainsawFire");
  PlayLocalEffect("ChainsawEnd");
  PlayLocalEffect("ChainsawIdle");
  m_moWeapon.PlayAnim(2, 0);
  SetTimerAfter(m_moWeapon.GetAnimLength(2));
  Jump(StateChainsawFire_06, StateChainsawFire_07, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x019200a7_ChainsawFire_08(const CEntityEvent &) {
  // The teeth of both models keep running through the stop animation and are set to animation 0
  // only here, before the weapon goes idle.
  if (CModelObject *pmoTeeth = GetBladeTeeth()) pmoTeeth->PlayAnim(0, 0);
  if (CModelObject *pmoTeeth = GetChainSawTeeth()) pmoTeeth->PlayAnim(0, 0);
  Jump(StateChainsawFire_08, StateIdle, FALSE, EVoid());
  return TRUE;
}

BOOL CPlayerWeapons::ChainsawBringUp(const CEntityEvent &) {
  // Bringing the saw up uses the same animation as the end of sawing, and the next state is
  // reached after its full length.
  m_moWeapon.PlayAnim(2, 0);
  SetTimerAfter(m_moWeapon.GetAnimLength(2));
  Jump(StateChainsawBringUp, StateChainsawBringUp_01, FALSE, EBegin());
  return TRUE;
}
