// The final boss's script: the walk through the city along its markers with the action of each (walking,
// rising, roaring, smashing and punching buildings, hitting the ground, waiting), the small animation
// procedures the attacks share, the weapon grabs and the jump or teleport into the pyramid.
#include "bosses/Devil.h"

#include "bosses/DevilMarker.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "world_fx/Effector.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>

namespace {

// The script's voice carries across the city, louder than in the fight.
constexpr FLOAT ScriptSoundFallOff = 1000.0f;
constexpr FLOAT ScriptSoundHotSpot = 500.0f;
constexpr FLOAT ScriptSoundVolume = 3.0f;
// A walk to a marker: the steering's period and speeds, the time it may take beyond the straight walk, and
// how near counts as there (four periods' way).
constexpr TIME WalkFrequency = 0.25f;
constexpr FLOAT WalkSpeed = 15.0f;
constexpr ANGLE WalkRotateSpeed = 60.0f;
constexpr TIME WalkSpareTime = 5.0f;
constexpr FLOAT WalkArrivedPeriods = 4.0f;
// The animations that end a little before their length, so that the next one blends in.
constexpr TIME AnimBlend = 0.1f;
// The ground blow: when it lands, its shake and the effect it leaves.
constexpr TIME HitGroundLands = 1.44f;
constexpr FLOAT HitGroundShake = 5.0f;
const FLOAT3D HitGroundDirection(0.0f, 2.0f, 0.0f);
constexpr TIME HitGroundEffectLife = 6.0f;
constexpr FLOAT HitGroundEffectSize = 1.0f;
// A grab takes the weapons this long after its animation has started.
constexpr TIME GrabTakes = 0.84f;
// The jump: the flight until the landing, the turn after it, and the landing's far shake.
constexpr TIME JumpFlight = 7.0f;
constexpr TIME JumpTurnFor = 0.7f;
constexpr ANGLE JumpTurnSpeed = 50.0f;
constexpr FLOAT JumpLandingShake = 1.5f;
constexpr TIME JumpLandedAt = 7.335f;
// The pyramid fight: medium power, roaming within a million units of the start, at this run speed.
constexpr FLOAT PyramidAttackRadius = 1000000.0f;
constexpr FLOAT PyramidAttackRunSpeed = 8.0f;
// The roars, by the parity of a random draw.
constexpr INDEX ANIM_ROAR_ODD = 3;
constexpr INDEX ANIM_ROAR_EVEN = 4;
// The script's own animations.
constexpr INDEX ANIM_RISE = 2;
constexpr INDEX ANIM_CELEBRATE = 5;
constexpr INDEX ANIM_PUNCH = 6;
constexpr INDEX ANIM_SMASH = 7;
constexpr INDEX ANIM_GRAB_LOWER = 8;
constexpr INDEX ANIM_GRAB_UPPER = 9;
constexpr INDEX ANIM_HIT_GROUND = 16;
constexpr INDEX ANIM_JUMP_INTO_PYRAMID = 24;
// Where the weapons sit on the model.
constexpr INDEX WeaponLaser = 0;
constexpr INDEX WeaponProjectileGun = 1;
constexpr INDEX WeaponElectricityGun = 2;
constexpr INDEX WeaponRocketLauncher = 3;
constexpr FLOAT ModelStretch = 50.0f;

} // namespace

// A blow at a building: its animation and sound, and when and in which direction each of the marker's two
// destroy targets falls.
struct CDevil::Blow {
  INDEX bl_iAnim;
  ULONG bl_idSound;
  TIME bl_tmSound;
  TIME bl_tmFirst;
  TIME bl_tmSecond;
  FLOAT3D bl_vFirst;
  FLOAT3D bl_vSecond;
};

const CDevil::Blow &CDevil::BlowOf(SLONG slProcedure) {
  static const Blow blSmash = {ANIM_SMASH,
                               SOUND_SMASH,
                               0.05f,
                               0.7f,
                               1.8f,
                               FLOAT3D(-0.125f, 0.0f, -0.5f),
                               FLOAT3D(-0.125f, 0.0f, -0.5f)};
  static const Blow blPunch = {ANIM_PUNCH,
                               SOUND_PUNCH,
                               0.05f,
                               0.8f,
                               1.7f,
                               FLOAT3D(-0.125f, 0.0f, -0.5f),
                               FLOAT3D(0.125f, 0.0f, -0.5f)};
  return slProcedure == StateSmash ? blSmash : blPunch;
}

// --- the helpers ---

CDevilMarker *CDevil::GetActionMarker() const {
  return VX_AS(CDevilMarker, m_penAction.get());
}

void CDevil::ChooseAnger() {
  if (IRnd() & 1) {
    m_iAngerAnim = ANIM_ROAR_ODD;
    m_iAngerSound = SOUND_ANGER01;
  } else {
    m_iAngerAnim = ANIM_ROAR_EVEN;
    m_iAngerSound = SOUND_ANGER02;
  }
}

void CDevil::SetScriptPhysics() {
  SetPhysicsFlags(EPF_BOSS_SCRIPTED);
  SetCollisionFlags(ECF_BOSS_SCRIPTED);
}

void CDevil::SetFightPhysics() {
  SetPhysicsFlags(EPF_BOSS_FIGHT);
  SetCollisionFlags(ECF_BOSS_FIGHT);
}

void CDevil::AttachLowerWeapons() {
  CModelObject &mo = *GetModelObject();
  AddAttachmentToModel(this, mo, WeaponLaser, MODEL_LASER, TEXTURE_LASER, 0, 0, 0);
  AddAttachmentToModel(this, mo, WeaponProjectileGun, MODEL_PROJECTILE_GUN, TEXTURE_PROJECTILE_GUN, 0, 0, 0);
  mo.StretchModel(FLOAT3D(ModelStretch, ModelStretch, ModelStretch));
}

void CDevil::AttachUpperWeapons() {
  CModelObject &mo = *GetModelObject();
  AddAttachmentToModel(this, mo, WeaponRocketLauncher, MODEL_ROCKET_LAUNCHER, TEXTURE_ROCKET_LAUNCHER, 0, 0,
                       0);
  AddAttachmentToModel(this, mo, WeaponElectricityGun, MODEL_ELECTRICITY_GUN, TEXTURE_ELECTRICITY_GUN, 0, 0,
                       0);
  mo.StretchModel(FLOAT3D(ModelStretch, ModelStretch, ModelStretch));
}

void CDevil::RemoveWeapons() {
  CModelObject &mo = *GetModelObject();
  for (INDEX iWeapon : {WeaponLaser, WeaponProjectileGun, WeaponElectricityGun, WeaponRocketLauncher})
    RemoveAttachmentFromModel(mo, iWeapon);
}

void CDevil::EnterPyramidFight() {
  m_dsDevilState = DS_PYRAMID_FIGHT;
  m_dapAttackPower = DAP_MEDIUM_POWER_ATTACK;
  m_fAttackRadius = PyramidAttackRadius;
  m_fAttackRunSpeed = PyramidAttackRunSpeed;
}

// --- the script ---

BOOL CDevil::DestroyCity(const CEntityEvent &) {
  m_soSound.Set3DParameters(ScriptSoundFallOff, ScriptSoundHotSpot, ScriptSoundVolume, 1.0f);
  m_apenReachedThisTick.assign(1, m_penAction.get());
  m_iScriptTick = GetWorld() != nullptr ? GetWorld()->wo_iTick : 0;
  CarryOutAction();
  return TRUE;
}

// A marker that is missing (no "Action", or a chain that ends early) ends the script as "Stop destroying"
// does.
void CDevil::CarryOutAction() {
  const CDevilMarker *penMarker = GetActionMarker();
  const DevilActionType dat = penMarker != nullptr ? penMarker->m_datType : DAT_STOP_DESTROYING;
  const SLONG slThis = StateDestroyCity_01;
  switch (dat) {
  case DAT_WALK:
    Call(slThis, StateWalkToActionMarker, FALSE, EVoid());
    break;
  case DAT_RISE:
    Call(slThis, StateRiseUp, FALSE, EVoid());
    break;
  case DAT_ROAR:
    ChooseAnger();
    Call(slThis, StateRoar, FALSE, EVoid());
    break;
  case DAT_HIT_GROUND:
    Call(slThis, StateHitGround, FALSE, EVoid());
    break;
  case DAT_JUMP:
    Jump(slThis, StateDestroyCity_02, FALSE, EInternal());
    break;
  case DAT_WAIT:
    Call(StateDestroyCity_04, StateWaitCurrentAnimEnd, FALSE, EVoid());
    break;
  case DAT_STOP_DESTROYING:
    Return(slThis, EReturn());
    break;
  case DAT_PUNCH:
    Call(slThis, StatePunch, FALSE, EVoid());
    break;
  case DAT_SMASH:
    Call(slThis, StateSmash, FALSE, EVoid());
    break;
  default:
    // What markers order only when triggered costs the script one idle cycle.
    StartModelAnim(ANIM_IDLE, 0);
    SetTimerAfter(GetAnimLength(ANIM_IDLE));
    Jump(slThis, StateDestroyCity_03, FALSE, EBegin());
    break;
  }
}

// On to the next marker, whose trigger fires before its action. Markers that take no time could lead the
// script round in one tick for ever: reaching one a second time in the same tick ends it.
BOOL CDevil::H0x014c000c_DestroyCity_02(const CEntityEvent &) {
  const CDevilMarker *penMarker = GetActionMarker();
  CEntity *penNext = penMarker != nullptr ? penMarker->m_penTarget.get() : nullptr;
  if (penNext != nullptr) {
    const INDEX iTick = GetWorld() != nullptr ? GetWorld()->wo_iTick : 0;
    if (iTick != m_iScriptTick) {
      m_iScriptTick = iTick;
      m_apenReachedThisTick.clear();
    }
    if (std::find(m_apenReachedThisTick.begin(), m_apenReachedThisTick.end(), penNext) !=
        m_apenReachedThisTick.end()) {
      ReportLevelData(penMarker, "Target",
                      CTString("The script comes back to '") + penNext->GetName() +
                          "' within one tick: markers that take no time make a loop",
                      "the script ends");
      m_apenReachedThisTick.clear();
      Return(StateDestroyCity_02, EReturn());
      return TRUE;
    }
    m_apenReachedThisTick.push_back(penNext);
  }
  m_penAction = penNext;
  if (const CDevilMarker *penNew = GetActionMarker()) {
    if (penNew->m_penTrigger != nullptr) penNew->m_penTrigger->SendEvent(ETrigger());
  }
  CarryOutAction();
  return TRUE;
}

// The wait: the running animation ends, then the marker's count of idle cycles; with none the script goes on
// at once (a timer set for now would only ring at the next tick).
BOOL CDevil::H0x014c000f_DestroyCity_05(const CEntityEvent &) {
  const CDevilMarker *penMarker = GetActionMarker();
  const INDEX ctIdles = penMarker != nullptr ? penMarker->m_ctWaitIdles : 0;
  StartModelAnim(ANIM_IDLE, 0);
  if (ctIdles <= 0) {
    Jump(StateDestroyCity_05, StateDestroyCity_02, FALSE, EInternal());
    return TRUE;
  }
  SetTimerAfter(ctIdles * GetAnimLength(ANIM_IDLE));
  Jump(StateDestroyCity_05, StateDestroyCity_03, FALSE, EBegin());
  return TRUE;
}

// --- the actions ---

BOOL CDevil::WalkToActionMarker(const CEntityEvent &) {
  Call(StateWalkToActionMarker_01, StateWaitCurrentAnimEnd, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0005_WalkToActionMarker_02(const CEntityEvent &) {
  WalkingAnim();
  if (m_penAction != nullptr) m_vDesiredPosition = m_penAction->GetPlacement().pl_PositionVector;
  m_fMoveFrequency = WalkFrequency;
  m_fMoveSpeed = WalkSpeed;
  m_aRotateSpeed = WalkRotateSpeed;
  m_fMoveTime = _pTimer->CurrentTick() + CalcDistanceInPlaneToDestination() / m_fMoveSpeed + WalkSpareTime;
  Jump(StateWalkToActionMarker_02, StateWalkToActionMarker_03, FALSE, EInternal());
  return TRUE;
}

BOOL CDevil::H0x014c0006_WalkToActionMarker_03(const CEntityEvent &) {
  if (CalcDistanceInPlaneToDestination() <= m_fMoveSpeed * m_fMoveFrequency * WalkArrivedPeriods ||
      _pTimer->CurrentTick() >= m_fMoveTime) {
    StopMoving();
    Return(StateWalkToActionMarker_03, EReturn());
    return TRUE;
  }
  SetTimerAfter(m_fMoveFrequency);
  Jump(StateWalkToActionMarker_03, StateWalkToActionMarker_04, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0007_WalkToActionMarker_04(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    MovementAnimation(SetDesiredMovement());
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateWalkToActionMarker_04, StateWalkToActionMarker_03, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// The rise plays on into the next action, whose own waits let it finish.
BOOL CDevil::RiseUp(const CEntityEvent &) {
  Call(StateRiseUp_01, StateWaitCurrentAnimEnd, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0053_RiseUp_02(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_GETUP, SOF_3D);
  StartModelAnim(ANIM_RISE, 0);
  Return(StateRiseUp_02, EReturn());
  return TRUE;
}

BOOL CDevil::Smash(const CEntityEvent &) {
  BlowStep(StateSmash, 0);
  return TRUE;
}
BOOL CDevil::H0x014c0070_Smash_02(const CEntityEvent &) {
  BlowStep(StateSmash, 1);
  return TRUE;
}
BOOL CDevil::H0x014c0072_Smash_04(const CEntityEvent &) {
  BlowStep(StateSmash, 2);
  return TRUE;
}
BOOL CDevil::H0x014c0074_Smash_06(const CEntityEvent &) {
  BlowStep(StateSmash, 3);
  return TRUE;
}
BOOL CDevil::H0x014c0076_Smash_08(const CEntityEvent &) {
  BlowStep(StateSmash, 4);
  return TRUE;
}
BOOL CDevil::H0x014c0078_Smash_10(const CEntityEvent &) {
  BlowStep(StateSmash, 5);
  return TRUE;
}

BOOL CDevil::Punch(const CEntityEvent &) {
  BlowStep(StatePunch, 0);
  return TRUE;
}
BOOL CDevil::H0x014c007b_Punch_02(const CEntityEvent &) {
  BlowStep(StatePunch, 1);
  return TRUE;
}
BOOL CDevil::H0x014c007d_Punch_04(const CEntityEvent &) {
  BlowStep(StatePunch, 2);
  return TRUE;
}
BOOL CDevil::H0x014c007f_Punch_06(const CEntityEvent &) {
  BlowStep(StatePunch, 3);
  return TRUE;
}
BOOL CDevil::H0x014c0081_Punch_08(const CEntityEvent &) {
  BlowStep(StatePunch, 4);
  return TRUE;
}
BOOL CDevil::H0x014c0083_Punch_10(const CEntityEvent &) {
  BlowStep(StatePunch, 5);
  return TRUE;
}

// Step n runs in the procedure's state 2n and goes on through the wait after it (the states are laid out
// alike for both blows).
void CDevil::BlowStep(SLONG slProcedure, INDEX iStep) {
  const Blow &bl = BlowOf(slProcedure);
  const SLONG slThis = slProcedure + 2 * iStep;
  const SLONG slWait = slThis + 1;
  auto KnockDown = [this](const CEntityPointer &penTarget, const FLOAT3D &vDirection) {
    if (penTarget == nullptr) return;
    EBrushDestroyedByDevil eDestroyed;
    eDestroyed.vDirection = vDirection;
    penTarget->SendEvent(eDestroyed);
  };
  const CDevilMarker *penMarker = GetActionMarker();
  switch (iStep) {
  case 0:
    StartModelAnim(ANIM_WALK_STOP, AOF_SMOOTHCHANGE);
    Call(slWait, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
    break;
  case 1:
    StartModelAnim(bl.bl_iAnim, AOF_SMOOTHCHANGE);
    Call(slWait, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
    break;
  case 2:
    SetTimerAfter(bl.bl_tmSound);
    Jump(slThis, slWait, FALSE, EBegin());
    break;
  case 3:
    PlaySound(m_soSound, bl.bl_idSound, SOF_3D);
    SetTimerAfter(bl.bl_tmFirst);
    Jump(slThis, slWait, FALSE, EBegin());
    break;
  case 4:
    if (penMarker != nullptr) KnockDown(penMarker->m_penDestroyTarget0, bl.bl_vFirst);
    SetTimerAfter(bl.bl_tmSecond);
    Jump(slThis, slWait, FALSE, EBegin());
    break;
  default:
    if (penMarker != nullptr) KnockDown(penMarker->m_penDestroyTarget1, bl.bl_vSecond);
    Return(slThis, EReturn());
    break;
  }
}

BOOL CDevil::HitGround(const CEntityEvent &) {
  Call(StateHitGround_01, StateStopWalking, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0086_HitGround_02(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_ATTACK_CLOSE, SOF_3D);
  StartModelAnim(ANIM_HIT_GROUND, AOF_SMOOTHCHANGE);
  SetTimerAfter(HitGroundLands);
  Jump(StateHitGround_02, StateHitGround_03, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0088_HitGround_04(const CEntityEvent &) {
  ScreenShake(_pTimer->CurrentTick(), HitGroundShake);
  ESpawnEffector eSpawn;
  eSpawn.eType = EFT_HIT_GROUND;
  eSpawn.vDirection = HitGroundDirection;
  eSpawn.tmLifeTime = HitGroundEffectLife;
  eSpawn.fSize = HitGroundEffectSize;
  if (CEntity *penEffector = CreateEntity(GetPlacement(), CLASS_EFFECTOR)) penEffector->Initialize(eSpawn);
  Return(StateHitGround_04, EReturn());
  return TRUE;
}

// --- the small animation procedures ---

// Returns near the end of the running animation: two ticks before it, or at once when less is left. Times
// within a hair of a whole tick count as that tick, so that the same wait does not come out a tick apart by
// the rounding of the level time it falls at.
BOOL CDevil::WaitCurrentAnimEnd(const CEntityEvent &) {
  SetTimerAfter(_pTimer->TickQuantum);
  Jump(StateWaitCurrentAnimEnd, StateWaitCurrentAnimEnd_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0034_WaitCurrentAnimEnd_02(const CEntityEvent &) {
  const CModelObject *pmo = GetModelObject();
  const TIME tmTick = _pTimer->TickQuantum;
  const TIME tmHair = tmTick * 0.001f;
  const TIME tmLeft = pmo != nullptr ? pmo->GetCurrentAnimLength() - pmo->GetPassedTime() : 0.0f;
  const TIME tmWait = tmLeft - 2.0f * tmTick;
  if (tmLeft <= tmTick + tmHair || tmWait < tmTick - tmHair) {
    Return(StateWaitCurrentAnimEnd_02, EReturn());
    return TRUE;
  }
  SetTimerAfter(tmWait);
  Jump(StateWaitCurrentAnimEnd_02, StateWaitCurrentAnimEnd_03, FALSE, EBegin());
  return TRUE;
}

// From the walk loop the boss first steps to a halt.
BOOL CDevil::StopWalking(const CEntityEvent &) {
  const CModelObject *pmo = GetModelObject();
  if (pmo != nullptr && pmo->GetAnim() == ANIM_WALK) {
    Call(StateStopWalking_01, StateWaitCurrentAnimEnd, FALSE, EVoid());
  } else {
    Jump(StateStopWalking, StateStopWalking_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDevil::H0x014c003b_StopWalking_02(const CEntityEvent &) {
  StepToAHalt(StateStopWalking_02, StateStopWalking_03);
  return TRUE;
}

BOOL CDevil::H0x014c003d_StopWalking_04(const CEntityEvent &) {
  Call(StateStopWalking_05, StateWaitCurrentAnimEnd, FALSE, EVoid());
  return TRUE;
}

// For the attacks: a walk (or its start) steps to a halt, an idle plays out, anything else is left as it is.
BOOL CDevil::FinishWalkOrIdle(const CEntityEvent &) {
  const CModelObject *pmo = GetModelObject();
  const INDEX iAnim = pmo != nullptr ? pmo->GetAnim() : -1;
  if (iAnim == ANIM_WALK || iAnim == ANIM_WALK_START) {
    Call(StateFinishWalkOrIdle_01, StateWaitCurrentAnimEnd, FALSE, EVoid());
  } else if (iAnim == ANIM_IDLE) {
    Call(StateFinishWalkOrIdle_05, StateWaitCurrentAnimEnd, FALSE, EVoid());
  } else {
    Return(StateFinishWalkOrIdle, EReturn());
  }
  return TRUE;
}

BOOL CDevil::H0x014c0043_FinishWalkOrIdle_02(const CEntityEvent &) {
  StepToAHalt(StateFinishWalkOrIdle_02, StateFinishWalkOrIdle_03);
  return TRUE;
}

void CDevil::StepToAHalt(SLONG slThis, SLONG slWait) {
  StartModelAnim(ANIM_WALK_STOP, AOF_SMOOTHCHANGE);
  SetTimerAfter(GetAnimLength(ANIM_WALK_STOP) - AnimBlend);
  Jump(slThis, slWait, FALSE, EBegin());
}

BOOL CDevil::Celebrate(const CEntityEvent &) {
  Call(StateCelebrate_01, StateStopWalking, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0056_Celebrate_02(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_CELEBRATE01, SOF_3D);
  StartModelAnim(ANIM_CELEBRATE, AOF_SMOOTHCHANGE);
  SetTimerAfter(GetAnimLength(ANIM_CELEBRATE) - AnimBlend);
  Jump(StateCelebrate_02, StateCelebrate_03, FALSE, EBegin());
  return TRUE;
}

// The roar last chosen (ChooseAnger).
BOOL CDevil::Roar(const CEntityEvent &) {
  Call(StateRoar_01, StateStopWalking, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c005b_Roar_02(const CEntityEvent &) {
  StartModelAnim(m_iAngerAnim, AOF_SMOOTHCHANGE);
  Call(StateRoar_03, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c005d_Roar_04(const CEntityEvent &) {
  PlaySound(m_soSound, m_iAngerSound, SOF_3D);
  SetTimerAfter(GetAnimLength(m_iAngerAnim) - AnimBlend);
  Jump(StateRoar_04, StateRoar_05, FALSE, EBegin());
  return TRUE;
}

// --- the weapon grabs ---

BOOL CDevil::GrabLowerWeapons(const CEntityEvent &) {
  Call(StateGrabLowerWeapons_01, StateStopWalking, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c008b_GrabLowerWeapons_02(const CEntityEvent &) {
  StartModelAnim(ANIM_GRAB_LOWER, AOF_SMOOTHCHANGE);
  Call(StateGrabLowerWeapons_03, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c008d_GrabLowerWeapons_04(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_GRAB_WEAPONS_LOWER, SOF_3D);
  SetTimerAfter(GrabTakes);
  Jump(StateGrabLowerWeapons_04, StateGrabLowerWeapons_05, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c008f_GrabLowerWeapons_06(const CEntityEvent &) {
  AttachLowerWeapons();
  WalkingAnim();
  Call(StateGrabLowerWeapons_07, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::GrabBothWeapons(const CEntityEvent &) {
  Call(StateGrabBothWeapons_01, StateStopWalking, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c009d_GrabBothWeapons_02(const CEntityEvent &) {
  StartModelAnim(ANIM_GRAB_LOWER, AOF_SMOOTHCHANGE);
  Call(StateGrabBothWeapons_03, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c009f_GrabBothWeapons_04(const CEntityEvent &) {
  PlaySound(m_soGrabLower, SOUND_GRAB_WEAPONS_LOWER, SOF_3D);
  SetTimerAfter(GrabTakes);
  Jump(StateGrabBothWeapons_04, StateGrabBothWeapons_05, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c00a1_GrabBothWeapons_06(const CEntityEvent &) {
  AttachLowerWeapons();
  StartModelAnim(ANIM_GRAB_UPPER, AOF_SMOOTHCHANGE);
  Call(StateGrabBothWeapons_07, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c00a3_GrabBothWeapons_08(const CEntityEvent &) {
  PlaySound(m_soGrabUpper, SOUND_GRAB_WEAPONS_UPPER, SOF_3D);
  SetTimerAfter(GrabTakes);
  Jump(StateGrabBothWeapons_08, StateGrabBothWeapons_09, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c00a5_GrabBothWeapons_10(const CEntityEvent &) {
  AttachUpperWeapons();
  m_bHasUpperWeapons = TRUE;
  WalkingAnim();
  Call(StateGrabBothWeapons_11, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

// --- into the pyramid ---

// The event loop has set the phase, started the idle and kept the ordering marker's placement.
BOOL CDevil::JumpIntoPyramid(const CEntityEvent &) {
  SetScriptPhysics();
  StopMoving();
  RemoveWeapons();
  SetTargetNone();
  SetPlacement(m_plPyramidTarget);
  StartModelAnim(ANIM_JUMP_INTO_PYRAMID, 0);
  PlaySound(m_soEnter, SOUND_ENTER, SOF_3D);
  SetTimerAfter(JumpFlight);
  Jump(StateJumpIntoPyramid, StateJumpIntoPyramid_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c0117_JumpIntoPyramid_02(const CEntityEvent &) {
  m_tmPhaseStart = _pTimer->CurrentTick();
  Jump(StateJumpIntoPyramid_02, StateJumpIntoPyramid_03, FALSE, EInternal());
  return TRUE;
}

// Landed, it turns a little to its left each tick, then the ground shakes far around.
BOOL CDevil::H0x014c0118_JumpIntoPyramid_03(const CEntityEvent &) {
  const TIME tmTick = _pTimer->TickQuantum;
  if (_pTimer->CurrentTick() < m_tmPhaseStart + JumpTurnFor) {
    CPlacement3D pl = GetPlacement();
    pl.pl_OrientationAngle(1) -= JumpTurnSpeed * tmTick;
    SetPlacement(pl);
    SetTimerAfter(tmTick);
    Jump(StateJumpIntoPyramid_03, StateJumpIntoPyramid_04, FALSE, EBegin());
    return TRUE;
  }
  ScreenShakeFar(_pTimer->CurrentTick(), JumpLandingShake);
  SetTimerAfter(GetAnimLength(ANIM_JUMP_INTO_PYRAMID) - JumpLandedAt - tmTick);
  Jump(StateJumpIntoPyramid_03, StateJumpIntoPyramid_05, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c011b_JumpIntoPyramid_06(const CEntityEvent &) {
  LandingRoar(StateJumpIntoPyramid_06, StateJumpIntoPyramid_07);
  return TRUE;
}

void CDevil::LandingRoar(SLONG slThis, SLONG slWait) {
  ChooseAnger();
  StartModelAnim(m_iAngerAnim, 0);
  PlaySound(m_soSound, m_iAngerSound, SOF_3D);
  SetTimerAfter(GetAnimLength(m_iAngerAnim) - AnimBlend);
  Jump(slThis, slWait, FALSE, EBegin());
}

BOOL CDevil::H0x014c011d_JumpIntoPyramid_08(const CEntityEvent &) {
  StopMoving();
  StopRotating();
  SetFightPhysics();
  Call(StateJumpIntoPyramid_09, StateGrabBothWeapons, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c011f_JumpIntoPyramid_10(const CEntityEvent &) {
  EnterPyramidFight();
  Return(StateJumpIntoPyramid_10, EReturn());
  return TRUE;
}

BOOL CDevil::TeleportIntoPyramid(const CEntityEvent &) {
  RemoveWeapons();
  SetTargetNone();
  Teleport(m_plPyramidTarget, FALSE);
  StopMoving();
  StopRotating();
  LandingRoar(StateTeleportIntoPyramid, StateTeleportIntoPyramid_01);
  return TRUE;
}

BOOL CDevil::H0x014c0124_TeleportIntoPyramid_02(const CEntityEvent &) {
  SetFightPhysics();
  Call(StateTeleportIntoPyramid_03, StateGrabBothWeapons, FALSE, EVoid());
  return TRUE;
}

BOOL CDevil::H0x014c0126_TeleportIntoPyramid_04(const CEntityEvent &) {
  EnterPyramidFight();
  Return(StateTeleportIntoPyramid_04, EReturn());
  return TRUE;
}
