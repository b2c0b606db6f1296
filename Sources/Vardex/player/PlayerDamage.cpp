// How the player is hurt and dies: the engine's damage entry with armour, shields and the voice, the push
// and the blood of each hit, the blow-up into gibs, blood stains, the body description, the obituary and
// frag scoring, and the Death state that waits for the respawn.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "enemy_ai/EnemyBase.h"
#include "level/Camera.h"
#include "player/Player.h"
#include "player/PlayerActionMarker.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "player/PlayerView.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"
#include "projectiles/DebrisSpawning.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

namespace {

// Normal has no constant: PlayerDifficultyName gives its name to 1 and to other numbers not listed
// here.
constexpr INDEX SkillTourist = -1;
constexpr INDEX SkillEasy = 0;
constexpr INDEX SkillHard = 2;
constexpr INDEX SkillGravix = 3;

// The armour takes this share of a hit.
constexpr FLOAT ArmorShare = 2.0f / 3.0f;
// Enemies within this distance on each axis hear the player being hit.
constexpr FLOAT HitHearingRange = 10.0f;
constexpr FLOAT MaxImpactDamage = 5000.0f;
// Hits within this many ticks add up into one push.
constexpr INDEX ImpactTicks = 3;
// A new blood spray starts after this many ticks, or sooner once the summed damage passes
// BloodSprayDamage.
constexpr INDEX BloodSprayTicks = 8;
constexpr FLOAT BloodSprayDamage = 50.0f;
// The body mass at which a push is applied unscaled; lighter bodies are pushed harder.
constexpr FLOAT PushMass = 200.0f;
// A dead player's body flies three times farther.
constexpr FLOAT DeadPushFactor = 3.0f;
constexpr TIME WoundSoundDelay = 1.0f;
// A blow-up needs this much push summed within the impact ticks.
constexpr FLOAT BlowUpImpact = 70.0f;
constexpr FLOAT BlowUpMaxSpeed = 30.0f;
constexpr FLOAT StainNearPolygon = 0.5f;
constexpr FLOAT StainSpacing = 1.0f;
constexpr TIME RespawnDelay = 1.2f;
constexpr FLOAT DeadDensity = 400.0f;
// Blood kinds of the session.
constexpr INDEX BloodRed = 2;
constexpr INDEX BloodFruits = 3;

// The player's body by posture: a swimmer is half as heavy and has its spots at the origin.
const EntityInfo PlayerBodyStanding = {EIBT_FLESH, 80.0f, {0.0f, 1.7f, 0.0f}, {0.0f, 1.0f, 0.0f}};
const EntityInfo PlayerBodyCrouching = {EIBT_FLESH, 80.0f, {0.0f, 1.2f, 0.0f}, {0.0f, 0.7f, 0.0f}};
const EntityInfo PlayerBodySwimming = {EIBT_FLESH, 40.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

// The death animations: the player model's and its body attachment's.
struct DeathAnimation {
  INDEX da_iModel;
  INDEX da_iBody;
};
constexpr DeathAnimation DeathSwimming = {19, 33};
constexpr DeathAnimation DeathSpikes = {25, 39};
constexpr DeathAnimation DeathAbyss = {30, 56};
constexpr DeathAnimation DeathForwardHard = {23, 37};
constexpr DeathAnimation DeathForwardSoft = {24, 38};
constexpr DeathAnimation DeathBackwardHard = {21, 35};
constexpr DeathAnimation DeathBackwardSoft = {22, 36};
// How hard the last push must be for the strong fall.
constexpr FLOAT DeathHardPush = 10.0f;

bool IsOneOf(DamageType dmt, std::initializer_list<DamageType> admt) {
  return std::find(admt.begin(), admt.end(), dmt) != admt.end();
}

// An action marker whose "Action" is the teleport.
bool IsTeleportAction(const CEntity *pen) {
  const CPlayerActionMarker *penMarker = VX_AS(CPlayerActionMarker, pen);
  return penMarker != nullptr && penMarker->m_eAction == PAA_TELEPORT;
}

// Haptics play only on the machine where this player is local.
void PlayLocalEffect(CPlayer &pl, const char *strEffect) {
  if (_pNetwork->IsPlayerLocal(&pl)) Haptic_PlayEffect(strEffect);
}

} // namespace

// --- caps by difficulty ---

// Above 0 is Normal or harder; Tourist and Easy allow twice as much.
FLOAT TopHealth() {
  return GetSP()->sp_iSkill > 0 ? 200.0f : 300.0f;
}
FLOAT MaxHealth() {
  return GetSP()->sp_iSkill > 0 ? 100.0f : 200.0f;
}
FLOAT TopArmor() {
  return GetSP()->sp_iSkill > 0 ? 200.0f : 300.0f;
}
FLOAT MaxArmor() {
  return GetSP()->sp_iSkill > 0 ? 100.0f : 200.0f;
}

CTString PlayerDifficultyName() {
  const CSessionProperties &sp = *GetSP();
  // This mode's name replaces the skill's name, whatever the skill.
  if (sp.sp_bZedovaMode) return Translate("ETRSZedova");
  switch (sp.sp_iSkill) {
  case SkillTourist:
    return Translate("ETRSTourist");
  case SkillEasy:
    return Translate("ETRSEasy");
  case SkillHard:
    return Translate("ETRSHard");
  case SkillGravix:
    return Translate("ETRSGravix");
  default:
    return Translate("ETRSNormal");
  }
}

// --- the body ---

void *CPlayer::GetEntityInfo() {
  switch (m_psPosture) {
  case PlayerStateCrouch:
    return (void *)&PlayerBodyCrouching;
  case PlayerStateSwim:
  case PlayerStateDive:
    return (void *)&PlayerBodySwimming;
  default:
    return (void *)&PlayerBodyStanding;
  }
}

// --- damage ---

void CPlayer::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                            const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // The refusals come first, so a refused hit wears no armour and makes no sound. An accepted one
  // is scaled, split between armour and health, breaks a camera view, pushes the body, and reaches
  // the base class before the noise and the voice.
  const CSessionProperties &sp = *GetSP();
  const TIME tmNow = _pTimer->CurrentTick();
  const BOOL bSelf = penInflictor == this;
  // Own melee never hurts; own explosions only from Normal up.
  if (bSelf && IsOneOf(dmtType, {DMT_CLOSERANGE, DMT_CHAINSAW})) return;
  if (bSelf && IsOneOf(dmtType, {DMT_EXPLOSION, DMT_PROJECTILE, DMT_NUKE}) && sp.sp_iSkill <= 0) return;
  if (!IsConnected() || (cht_bGod && CheatsEnabled())) return;
  // Invulnerability does not stop a fall into the abyss or a telefrag.
  if (m_tmInvulnerableUntil > tmNow && !IsOneOf(dmtType, {DMT_ABYSS, DMT_TELEFRAG})) return;
  // The spawn shield has no such exceptions; a length of 0 turns it off.
  if (sp.sp_tmSpawnShield > 0.0f && tmNow - m_tmLastSpawn < sp.sp_tmSpawnShield) return;
  if (!bSelf && IsOfClass(penInflictor, CLASSNAME_PLAYER) && sp.sp_bCoopGame && !sp.sp_bTeamDamage) return;
  if (dmtType == DMT_HEAT && !(GetFlags() & ENF_ALIVE)) return;

  // A factor above 1 makes others hit harder, not the player's own blasts.
  FLOAT fAmount = fDamageAmmount;
  // With a factor of 2 an enemy's 20 becomes 40 while the player's own 20 stays; with 0.5 both
  // become 10.
  if (!(sp.sp_fDamageToPlayers > 1.0f && bSelf)) fAmount *= sp.sp_fDamageToPlayers;
  // Written as a negation so that an amount that is not a number is refused along with zero and
  // negative ones.
  if (!(fAmount > 0.0f)) return;

  FLOAT fHealthShare = fAmount;
  // Drowning goes past the armour. Otherwise what the armour cannot cover returns to the health: a
  // hit of 30 on armour 10 asks 20 of it, leaves it at -10, and so costs 20 health and all the
  // armour.
  if (dmtType != DMT_DROWNING) {
    const FLOAT fArmorShare = fAmount * ArmorShare;
    fHealthShare = fAmount - fArmorShare;
    m_fArmor -= fArmorShare;
    if (m_fArmor < 0.0f) {
      fHealthShare -= m_fArmor;
      m_fArmor = 0.0f;
    }
  }

  // A hit ends a camera view. A camera with a break target triggers that target and leaves the
  // rest to it; otherwise the view is dropped here.
  if (fHealthShare > 0.0f && m_penActiveCamera != nullptr) {
    const CCamera *penCamera = VX_AS(CCamera, m_penActiveCamera.get());
    if (penCamera != nullptr && penCamera->m_penOnBreak != nullptr) {
      SendToTarget(penCamera->m_penOnBreak.get(), EET_TRIGGER, this);
    } else {
      m_penActiveCamera = nullptr;
    }
  }
  // An automatic action wears the armour but keeps the player alive.
  if (m_penCurrentActionMarker != nullptr) return;

  // The push must be summed before the damage that may kill, because Death picks the fall and the
  // blow-up from m_vImpactDirection.
  DamageImpact(dmtType, fHealthShare, vHitPoint, vDirection);
  CPlayerEntity::ReceiveDamage(penInflictor, dmtType, fHealthShare, vHitPoint, vDirection);
  const BOOL bAlive = (GetFlags() & ENF_ALIVE) != 0;
  // The whole hit counts here, including the armour's part, so an armoured player still cries out.
  if (fAmount > 1.0f && bAlive) {
    m_fWoundStrength += fAmount;
    m_tmLastWound = tmNow;
  }

  ESound eSound;
  eSound.stSound = SOUND_PLAYERNOISE;
  eSound.penOwner = this;
  const FLOAT3D vRange(HitHearingRange, HitHearingRange, HitHearingRange);
  const FLOAT3D &vPos = GetPlacement().pl_PositionVector;
  SendEventInRange(eSound, FLOATaabbox3D(vPos - vRange, vPos + vRange));

  if (dmtType == DMT_DROWNING) {
    // Drowning has its own cry and bubbles and returns before the wound sounds, so their delay
    // does not apply to it.
    SetRandomMouthPitch(0.9f, 1.1f);
    PlaySound(m_soVoice, GenderSound(SOUND_DROWN), SOF_3D);
    PlayLocalEffect(*this, "WoundWater");
    m_tmLastBreath = tmNow;
    m_soBubbles.Set3DParameters(25.0f, 5.0f, 2.0f, Lerp(0.5f, 1.5f, FRnd()));
    PlaySound(m_soBubbles, SOUND_BUBBLES, SoundLocal);
    SpawnBubbles(10 + (INDEX)(FRnd() * 10.0f));
    return;
  }
  if (m_fWoundStrength <= 1.0f || !bAlive) return;
  // Chosen by the summed strength, not by the last hit: below 5 weak, below 25 medium, otherwise
  // strong. Hits of 3 and 4 still summed give 7 and the medium cry. Diving overrides all three.
  Component eWound = SOUND_WOUND_STRONG;
  const char *strEffect = "WoundStrong";
  if (m_psPosture == PlayerStateDive) {
    eWound = SOUND_WOUND_WATER;
    strEffect = "WoundWater";
  } else if (m_fWoundStrength < 5.0f) {
    eWound = SOUND_WOUND_WEAK;
    strEffect = "WoundWeak";
  } else if (m_fWoundStrength < 25.0f) {
    eWound = SOUND_WOUND_MEDIUM;
    strEffect = "WoundMedium";
  }
  SetRandomMouthPitch(0.9f, 1.1f);
  // The cry and the haptic effect share this delay, so rapid hits do not restart the voice.
  if (tmNow - m_tmWoundSound > WoundSoundDelay) {
    PlaySound(m_soVoice, GenderSound(eWound), SOF_3D);
    m_tmWoundSound = tmNow;
    PlayLocalEffect(*this, strEffect);
  }
}

// Sums the push of hits that come close together, moves the body by it and starts blood sprays.
// Kinds of damage that do not move the body still add to the sum, which Death and ShouldBlowUp
// read.
void CPlayer::DamageImpact(DamageType dmtType, FLOAT fDamageAmmount, const FLOAT3D &vHitPoint,
                           const FLOAT3D &vDirection) {
  // A blown-up player no longer renders as a model, so later hits neither push it nor make it
  // bleed.
  if (GetRenderType() != RT_MODEL || IsOneOf(dmtType, {DMT_ABYSS, DMT_SPIKES})) return;
  const FLOAT fAmount = Clamp(fDamageAmmount, 0.0f, MaxImpactDamage);
  FLOAT fKick = fAmount;
  // An explosion of 40 counts as a kick of 60, a melee hit of 40 as 4.
  if (IsOneOf(dmtType, {DMT_EXPLOSION, DMT_IMPACT, DMT_NUKE})) fKick *= 1.5f;
  if (IsOneOf(dmtType, {DMT_CLOSERANGE, DMT_DROWNING, DMT_CHAINSAW})) fKick /= 10.0f;

  const TIME tmNow = _pTimer->CurrentTick();
  // The time is renewed by each hit, so a steady stream of hits keeps adding to one push for
  // longer than three ticks in all.
  if (tmNow - m_tmLastImpact >= CTimer::TickQuantum * ImpactTicks)
    m_vImpactDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmLastImpact = tmNow;
  // A direction shorter than half a unit counts as none, and the push goes up, against gravity.
  const FLOAT3D vPush = vDirection.Length() > 0.5f ? vDirection : -en_vGravityDir;
  const FLOAT3D vOldImpulse = m_vImpactDirection;
  m_vImpactDirection += vPush * fKick;

  // A standing body of 80 gets 200 / 80 = 2.5, a swimmer of 40 gets 5.
  FLOAT fMassFactor = PushMass / static_cast<const EntityInfo *>(GetEntityInfo())->fBodyMass;
  if (!(GetFlags() & ENF_ALIVE)) fMassFactor /= DeadPushFactor;
  if (!IsOneOf(dmtType,
               {DMT_CLOSERANGE, DMT_DROWNING, DMT_IMPACT, DMT_SQUASHING, DMT_BURNING, DMT_CHAINSAW})) {
    // The push of the earlier hits is taken back and given again as one that grows with the square root of
    // the summed damage. Hits that cancel out leave no direction to push along.
    const FLOAT fOld = vOldImpulse.Length();
    // Two equal kicks of 50 on a standing player: the first gives 50 / sqrt(50) * 2.5, about 17.7.
    // The second takes that back and gives 100 / sqrt(100) * 2.5 = 25. The zero tests avoid a
    // division by zero.
    if (fOld > 0.0f) GiveImpulseTranslationAbsolute(-vOldImpulse / std::sqrt(fOld) * fMassFactor);
    const FLOAT fNew = m_vImpactDirection.Length();
    if (fNew > 0.0f) GiveImpulseTranslationAbsolute(m_vImpactDirection / std::sqrt(fNew) * fMassFactor);
  }

  // The strongest hit since the last spray sets the power of the next one.
  if (fAmount > m_fImpactPeak) m_fImpactPeak = fAmount;
  // Either enough time has passed, or this hit brings the sum above 50. Smaller hits in between
  // are only summed.
  if (tmNow - m_tmLastBloodSpray >= CTimer::TickQuantum * BloodSprayTicks ||
      fAmount + m_fBloodSprayDamage > BloodSprayDamage) {
    CEntity *penSpray = CreateEntity(CPlacement3D(vHitPoint, ANGLE3D(0.0f, 0.0f, 0.0f)), CLASS_BLOOD_SPRAY);
    m_penBloodSpray = penSpray;
    if (penSpray != nullptr) {
      penSpray->SetParent(this);
      ESpawnSpray eSpawn;
      eSpawn.sptType = SPT_BLOOD;
      // Power 3 if one hit was above 10, else 2 if small hits added up past 50, else 1.
      eSpawn.fDamagePower =
          m_fImpactPeak > 10.0f ? 3.0f : (fAmount + m_fBloodSprayDamage > BloodSprayDamage ? 2.0f : 1.0f);
      eSpawn.fSizeMultiplier = 1.0f;
      eSpawn.colCentralColor = 0xFFFFFFFF;
      eSpawn.penOwner = this;
      // Blood spills off the side of the body that was hit.
      FLOAT3D vSide = vHitPoint - GetPlacement().pl_PositionVector;
      // The part along gravity is removed, so the side is horizontal. SafeNormalize is used
      // because a hit straight above or below leaves almost no length.
      vSide -= en_vGravityDir * (vSide % en_vGravityDir);
      vSide.SafeNormalize();
      vSide(1) /= 5.0f;
      // Mirrors the hit's direction at the struck side and lifts it. A shot along (0, 0, -1) into
      // the side (0, 0, 1) gives (0, 0, 1), and with gravity (0, -1, 0) the blood flies along (0,
      // 0.5, 1).
      eSpawn.vDirection = vDirection - vSide * (2.0f * (vDirection % vSide)) - en_vGravityDir * 0.5f;
      penSpray->Initialize(eSpawn);
    }
    m_tmLastBloodSpray = tmNow;
    m_fBloodSprayDamage = 0.0f;
    m_fImpactPeak = 0.0f;
  }
  // Added after the reset, so the hit that started a spray also counts towards the next.
  m_fBloodSprayDamage += fAmount;
}

// --- blowing up and stains ---

BOOL CPlayer::ShouldBlowUp() {
  return GetSP()->sp_bBlowUps && GetHealth() <= 0.0f && m_vImpactDirection.Length() > BlowUpImpact &&
         GetRenderType() == RT_MODEL;
}

void CPlayer::BlowUp() {
  const CSessionProperties &sp = *GetSP();
  const FLOAT fImpact = m_vImpactDirection.Length();
  // Relies on ShouldBlowUp: the push is above 70, so the division is defined and what remains
  // keeps its direction. Of a push of 170 there remains 100, which becomes a speed of 100 /
  // sqrt(100) * 0.75 = 7.5.
  FLOAT3D vSpeed = m_vImpactDirection - m_vImpactDirection * (BlowUpImpact / fImpact);
  const FLOAT fRest = vSpeed.Length();
  if (fRest > 0.0f) vSpeed = vSpeed / std::sqrt(fRest) * 0.75f;
  FLOAT3D vBodySpeed = en_vCurrentTranslationAbsolute;
  // The gibs inherit the body's speed without its part along gravity.
  vBodySpeed -= en_vGravityDir * (vBodySpeed % en_vGravityDir);

  // Blood kinds other than red use the green texture, except that fruits replace both model and
  // texture below.
  const Component eFlesh = sp.sp_iBloodKind == BloodRed ? TEXTURE_FLESH_RED : TEXTURE_FLESH_GREEN;
  Debris_Begin(EIBT_FLESH, DebrisBloodTrail, BET_BLOODSTAIN, 2.0f, vSpeed, vBodySpeed, 1.0f, 0.0f,
               0xFFFFFF00);
  // Pairs of a model and its texture. The number of rows must match the 5 that the random row is
  // taken from.
  static const Component aeFruits[][2] = {
      {MODEL_ORANGE, TEXTURE_ORANGE},       {MODEL_APPLE, TEXTURE_APPLE},
      {MODEL_BANANA, TEXTURE_BANANA},       {MODEL_CHEESE_BURGER, TEXTURE_CHEESE_BURGER},
      {MODEL_LOLLY_POP, TEXTURE_LOLLY_POP},
  };
  for (INDEX iPiece = 0; iPiece < 4; iPiece++) {
    Component eModel = MODEL_FLESH;
    Component eTexture = eFlesh;
    if (sp.sp_iBloodKind == BloodFruits) {
      const INDEX iFruit = (INDEX)(IRnd() % 5);
      eModel = aeFruits[iFruit][0];
      eTexture = aeFruits[iFruit][1];
    }
    const INDEX iAnim = (INDEX)(IRnd() & 3);
    // Drawn in separate statements because C++ does not fix the order in which arguments are
    // evaluated, and the sequence of random draws should not depend on it.
    const FLOAT fX = 0.2f + 0.6f * FRnd();
    const FLOAT fY = 0.2f + 0.6f * FRnd();
    const FLOAT fZ = 0.2f + 0.6f * FRnd();
    Debris_Spawn(this, this, eModel, eTexture, 0, 0, 0, iAnim, 0.5f, FLOAT3D(fX, fY, fZ));
  }
  LeaveStain(FALSE);
  PlaySound(m_soWaterSplash, SOUND_BLOW_UP, SOF_3D);
  // From here on the player is no longer rendered as a model, which keeps ShouldBlowUp from
  // allowing a second blow-up.
  SwitchToEditorModel();
  const FLOAT fSpeed = en_vCurrentTranslationAbsolute.Length();
  // Scales the whole vector, so the direction stays: a speed of 60 is multiplied by 0.5.
  if (fSpeed > BlowUpMaxSpeed) en_vCurrentTranslationAbsolute *= BlowUpMaxSpeed / fSpeed;
}

// Places a stain on the nearest polygon: a growing one under a whole body, a plain one after a
// blow-up. Nothing is made in mid-air or within StainSpacing of the last stain.
void CPlayer::LeaveStain(BOOL bGrow) {
  FLOAT3D vPoint;
  FLOATplane3D plPlane;
  FLOAT fDistanceToEdge = 0.0f;
  // Without a polygon vPoint and plPlane hold nothing usable, so this test must stay ahead of the
  // distance tests.
  if (GetNearestPolygon(vPoint, plPlane, fDistanceToEdge) == nullptr) return;
  if ((vPoint - GetPlacement().pl_PositionVector).Length() > StainNearPolygon) return;
  if ((vPoint - m_vStainPosition).Length() <= StainSpacing) return;
  m_vStainPosition = vPoint;

  // Sized by the bounding box's diagonal: a diagonal of 2 gives a growing stain of 3 or a plain
  // one of 1.5.
  const FLOAT fSize = GetBoundingBox().Size().Length() * (bGrow ? 1.5f : 0.75f);
  ESpawnEffect eSpawn;
  eSpawn.betType = bGrow ? BET_BLOODSTAINGROW : BET_BLOODSTAIN;
  eSpawn.vNormal = plPlane.Normal();
  eSpawn.vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  eSpawn.vStretch = FLOAT3D(fSize, fSize, 1.0f);
  eSpawn.colMultiplier = 0xFFFFFFFF;
  // Just off the surface, a little apart from earlier stains so that they do not flicker.
  const FLOAT3D vStain = vPoint + eSpawn.vNormal / 50.0f * (0.5f + FRnd());
  if (CEntity *penStain = CreateEntity(CPlacement3D(vStain, ANGLE3D(0.0f, 0.0f, 0.0f)), CLASS_BASIC_EFFECT)) {
    penStain->Initialize(eSpawn);
  }
}

// --- death ---

void CPlayer::CheckDeathForRespawnInPlace(const EDeath &eDeath) {
  if (!GetSP()->sp_bRespawnWhereDied) return;
  const CEntity *penKiller = eDeath.eLastDamage.penInflictor.get();
  // Deaths by other causes do not mark the place, so a player who fell into the abyss is not
  // brought back there.
  if (!IsOfClass(penKiller, CLASSNAME_PLAYER) && !IsDerivedFromClass(penKiller, CLASSNAME_ENEMY_BASE)) return;
  m_ulPlayerFlags |= PLF_RESPAWNWHEREDIED;
  m_vDeathPosition = GetPlacement().pl_PositionVector;
  m_aDeathOrientation = GetPlacement().pl_OrientationAngle;
}

// The order of the tests matters: a suicide's killer is also of the player class, so the
// comparison with the victim has to come before the class test.
void PrintDeathMessage(CPlayer *penVictim, const EDeath &eDeath) {
  CEntity *penKiller = eDeath.eLastDamage.penInflictor.get();
  const DamageType dmt = eDeath.eLastDamage.dmtType;
  const CTString strVictim = penVictim->GetPlayerName();
  if (penKiller == nullptr) {
    CPrintF(Translate("ETRS%s is missing in action\n"), strVictim.c_str());
  } else if (penKiller == penVictim) {
    const char *strText = "ETRS%s has committed suicide\n";
    switch (dmt) {
    case DMT_EXPLOSION:
    case DMT_PROJECTILE:
      strText = "ETRS%s blew himself away\n";
      break;
    case DMT_DROWNING:
      strText = "ETRS%s drowned\n";
      break;
    case DMT_BURNING:
      strText = "ETRS%s burst into flames\n";
      break;
    case DMT_ACID:
      strText = "ETRS%s dissolved\n";
      break;
    case DMT_FREEZING:
      strText = "ETRS%s has frozen\n";
      break;
    case DMT_SPIKES:
      strText = "ETRS%s fell into a spike-hole\n";
      break;
    default:
      break;
    }
    CPrintF(Translate(strText), strVictim.c_str());
  } else if (CEntity::IsOfClass(penKiller, CLASSNAME_PLAYER)) {
    // These texts take two names, killer first, while those of the other branches take one; a new
    // text must keep the number and order of its branch.
    const char *strText = "ETRS%s killed %s\n";
    switch (dmt) {
    case DMT_TELEFRAG:
      strText = "ETRS%s telefragged %s\n";
      break;
    case DMT_CLOSERANGE:
    case DMT_CHAINSAW:
      strText = "ETRS%s cut %s into pieces\n";
      break;
    case DMT_BULLET:
      strText = "ETRS%s poured lead into %s\n";
      break;
    case DMT_EXPLOSION:
    case DMT_PROJECTILE:
      strText = "ETRS%s blew %s away\n";
      break;
    case DMT_CANNONBALL:
      strText = "ETRS%s smashed %s with a cannon\n";
      break;
    case DMT_NUKE:
      strText = "ETRS%s nuked %s\n";
      break;
    default:
      break;
    }
    CPrintF(Translate(strText), static_cast<CPlayer *>(penKiller)->GetPlayerName().c_str(),
            strVictim.c_str());
  } else if (CEntity::IsDerivedFromClass(penKiller, CLASSNAME_ENEMY_BASE)) {
    if (dmt == DMT_TELEFRAG) {
      CPrintF(Translate("ETRS%s was telefragged\n"), strVictim.c_str());
    } else {
      const CTString strKill =
          static_cast<CEnemyBase *>(penKiller)->GetPlayerKillDescription(strVictim, eDeath);
      // The enemy's text is passed as an argument, so a percent sign in it is not read as a
      // format.
      CPrintF("%s\n", strKill.c_str());
    }
  } else {
    const char *strText = "ETRS%s passed away\n";
    switch (dmt) {
    case DMT_IMPACT:
      strText = "ETRS%s swashed\n";
      break;
    case DMT_SQUASHING:
      strText = "ETRS%s was squashed\n";
      break;
    case DMT_SPIKES:
      strText = "ETRS%s was pierced\n";
      break;
    case DMT_ABYSS:
      strText = "ETRS%s went over the edge\n";
      break;
    case DMT_HEAT:
      strText = "ETRS%s stood in the sun for too long\n";
      break;
    default:
      break;
    }
    CPrintF(Translate(strText), strVictim.c_str());
  }
}

// What a death counts in a game between players: the killer earns the victim's worth; a suicide or a death
// by the world costs it. Deaths count in every multi-player game, so that the frag tables that sort by them
// have them.
void CPlayer::ScoreDeath(const EDeath &eDeath) {
  const CSessionProperties &sp = *GetSP();
  PrintDeathMessage(this, eDeath);
  m_statsLevel.iDeaths += 1;
  m_statsGame.iDeaths += 1;
  // A cooperative game counts the death and nothing more; killer and victim keep their scores.
  if (sp.sp_bCoopGame) {
    CheckDeathForRespawnInPlace(eDeath);
    return;
  }
  CEntity *penKiller = eDeath.eLastDamage.penInflictor.get();
  // The victim is excluded because a suicide has a killer of the player class too.
  if (penKiller != this && IsOfClass(penKiller, CLASSNAME_PLAYER)) {
    EReceiveScore eScore;
    // The killer is told by events and changes its own score, while the victim's statistics are
    // written directly.
    eScore.iPoints = m_iMana;
    penKiller->SendEvent(eScore);
    penKiller->SendEvent(EKilledEnemy());
    if (!sp.sp_bFragScoring) {
      CPrintF(Translate("ETRS  %s: +%d points\n"), static_cast<CPlayer *>(penKiller)->GetPlayerName().c_str(),
              (int)m_iMana);
    }
    return;
  }
  // Both counts may go below zero: with a worth of 100, a score of 50 becomes -50 and 0 kills
  // become -1.
  m_statsLevel.iScore -= m_iMana;
  m_statsGame.iScore -= m_iMana;
  m_statsLevel.iKills -= 1;
  m_statsGame.iKills -= 1;
  if (!sp.sp_bFragScoring)
    CPrintF(Translate("ETRS  %s: -%d points\n"), GetPlayerName().c_str(), (int)m_iMana);
}

// Does the work of dying once, then jumps to Death_01, which waits. Firing, zoom, sounds and
// haptics are stopped first, then the death is scored, the body laid down and the death view made.
BOOL CPlayer::Death(const CEntityEvent &ee) {
  const EDeath &eDeath = static_cast<const EDeath &>(ee);
  const DamageType dmtLast = eDeath.eLastDamage.dmtType;
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(EReleaseWeapon());
  if (_pNetwork->IsPlayerLocal(this)) {
    for (const char *strEffect :
         {"ChainsawFire", "FlamethrowerFire", "ChainsawIdle", "SniperZoom", "Minigun_rotate"})
      Haptic_StopEffect(strEffect);
  }

  m_ulPlayerFlags &= ~PLF_SNIPERZOOMED;
  if (penWeapons != nullptr) {
    penWeapons->m_bSniping = FALSE;
    penWeapons->m_fSniperFOV = penWeapons->m_fSniperMaxFOV;
    penWeapons->m_fSniperLastFOV = penWeapons->m_fSniperMaxFOV;
    penWeapons->m_aMinigunLastRotation = penWeapons->m_aMinigunRotation;
  }
  PlaySound(m_soZoom, SOUND_SILENCE, SOF_3D);
  PlaySound(m_soAction, SOUND_SILENCE, SOF_3D);

  // A predictor is a temporary copy of the player; scoring there would count and print the same
  // death again.
  if (!GetSP()->sp_bSoloGame && !IsPredictor()) ScoreDeath(eDeath);

  // Saved now, because Death_01 replaces m_iViewKind with the death view as soon as it begins.
  m_iSavedViewKind = m_iViewKind;
  // Clearing this flag also silences further wound cries, and DamageImpact pushes the body three
  // times farther.
  SetFlags(GetFlags() & ~ENF_ALIVE);
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->RemoveWeapon();
  if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(EStop());
  if (!GetSP()->sp_bCoopGame && penWeapons != nullptr) penWeapons->DropWeapon();

  // Water comes first, then spikes and the abyss; only other deaths look at the push.
  DeathAnimation da = DeathForwardSoft;
  if (m_psPosture == PlayerStateSwim || m_psPosture == PlayerStateDive) {
    da = DeathSwimming;
  } else if (dmtLast == DMT_SPIKES) {
    da = DeathSpikes;
  } else if (dmtLast == DMT_ABYSS) {
    da = DeathAbyss;
  } else {
    // The part of the push along the player's heading. A shot from the front with a push of 15
    // gives -15, a hard fall backward. Without a push the result is 0, a soft fall forward.
    const FLOAT fFront = m_vImpactDirection % GetHeadingDirection(0.0f);
    const bool bHard = Abs(fFront) >= DeathHardPush;
    if (fFront >= 0.0f) {
      da = bHard ? DeathForwardHard : DeathForwardSoft;
    } else {
      da = bHard ? DeathBackwardHard : DeathBackwardSoft;
    }
  }
  en_plViewpoint.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  StartModelAnim(da.da_iModel, 0);
  if (CModelObject *pmo = GetModelObject()) {
    if (CAttachmentModelObject *pamo = pmo->GetAttachmentModel(0))
      pamo->amo_moModelObject.PlayAnim(da.da_iBody, 0);
  }

  SetPhysicsFlags(EPF_DEAD_BODY);
  SetCollisionFlags(ECF_DEAD_BODY);
  en_fDensity = DeadDensity;

  SetDefaultMouthPitch();
  const BOOL bDiving = m_psPosture == PlayerStateDive;
  PlaySound(m_soVoice, GenderSound(bDiving ? SOUND_DEATH_WATER : SOUND_DEATH), SOF_3D);
  PlayLocalEffect(*this, bDiving ? "DeathWater" : "Death");

  // An existing view entity is kept. After a fall into the abyss the new view starts frozen.
  if (m_penViewEntity == nullptr) {
    if (CEntity *penView = CreateEntity(GetPlacement(), CLASS_PLAYER_VIEW)) {
      m_penViewEntity = penView;
      EViewInit eInit;
      eInit.penOwner = this;
      eInit.penCamera = nullptr;
      eInit.vtViewType = VT_PLAYERDEATH;
      eInit.bFrozen = dmtLast == DMT_ABYSS;
      penView->Initialize(eInit);
    }
  }
  // A body that stays whole here can still be blown up by later hits in Death_01.
  if (ShouldBlowUp()) {
    BlowUp();
  } else {
    LeaveStain(TRUE);
  }

  // The respawn state stays 0 until the timer sets it to 1 after 1.2 s. Both are prepared before
  // the jump, since Death_01 takes the events from then on.
  m_iRespawnState = 0;
  SetTimerAfter(RespawnDelay);
  Jump(StateDeath, StateDeath_01, FALSE, EBegin());
  return TRUE;
}

// Handles events while the player lies dead. TRUE means that an event is used up, even when
// nothing was done with it.
BOOL CPlayer::H0x0191000b_Death_01(const CEntityEvent &ee) {
  const CSessionProperties &sp = *GetSP();
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    m_iRespawnState = 1;
    return TRUE;
  case EVENTCODE_EBegin:
    m_iViewKind = PVT_DEATHVIEW;
    return TRUE;
  case EVENTCODE_EDamage:
    // A body that drops into the abyss after dying freezes its view too.
    if (static_cast<const EDamage &>(ee).dmtType == DMT_ABYSS) {
      if (CPlayerView *penView = dynamic_cast<CPlayerView *>(m_penViewEntity.get()))
        penView->m_bFrozen = TRUE;
    }
    // Hits on the corpse keep adding to the push, so a body that was whole at death can burst now.
    if (ShouldBlowUp()) BlowUp();
    return TRUE;
  case EVENTCODE_EAutoAction: {
    const CEntity *penMarker = static_cast<const EAutoAction &>(ee).penStartMarker.get();
    // Of the automatic actions a dead player follows teleports alone, and only in a cooperative
    // game with several players. Other actions are dropped.
    if (sp.sp_bCoopGame && !sp.sp_bSoloGame && IsTeleportAction(penMarker)) TeleportToAutoMarker(penMarker);
    return TRUE;
  }
  // Used up here, so a second death event is not scored again.
  case EVENTCODE_EDeath:
    return TRUE;
  case EVENTCODE_EEnd:
    // Only the real player leaves this state; a predictor swallows the event.
    if (IsPredictor()) return TRUE;
    // The end may come before the respawn delay is over, and the pending timer must not fire in
    // the next state.
    UnsetTimer();
    Jump(StateDeath_01, StateDeath_02, FALSE, EInternal());
    return TRUE;
  // FALSE leaves these to other handlers, so a player lying dead does not swallow points and kills
  // reported to it.
  case EVENTCODE_EReceiveScore:
  case EVENTCODE_EKilledEnemy:
  case EVENTCODE_EDisconnected:
  case EVENTCODE_EPreLevelChange:
  case EVENTCODE_EPostLevelChange:
    return FALSE;
  default:
    return TRUE;
  }
}
