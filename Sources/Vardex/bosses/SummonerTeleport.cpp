// The summoner's teleport: it dissolves, stays hidden and immaterial a while, and reappears on the disc of
// one of its markers that no player stands on, facing its enemy.
#include "bosses/Summoner.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "world_fx/Effector.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

namespace {

// The disappearing animation is left this much before its end.
constexpr TIME DisappearCut = 0.2f;
// Points are raised off the ground by this much.
constexpr FLOAT PointLift = 0.05f;
// A player nearer than this to a point stands on it; a point is drawn again at most this many times.
constexpr FLOAT PlayerStandsWithin = 1.0f;
constexpr INDEX RedrawsAtMost = 10;
// The dust that falls where it dissolves, at three heights.
constexpr FLOAT DustHeights[] = {4.0f, 8.0f, 12.0f};
const FLOAT3D DustStretch(3.0f, 3.0f, 3.0f);
const FLOAT3D AppearStretch(5.0f, 5.0f, 5.0f);
constexpr COLOR AppearDebrisColors[] = {0xFF7FFFFFUL, 0xFF00FFFFUL, 0x7FFFFFFFUL};
constexpr COLOR AppearFlashColor = 0x00FFFFFFUL;
constexpr ULONG DisappearAnim = 0;
constexpr ULONG OnceAnim = 32;
// The lightning of an appearance: up to the sky within 15 degrees of the vertical.
constexpr FLOAT LightningLength = 512.0f;
constexpr ANGLE LightningSpread = 30.0f;
// Its stroke: 32 rays 24 m wide for half a second.
constexpr FLOAT LightningLife = 0.5f;
constexpr FLOAT LightningSize = 24.0f;
constexpr INDEX LightningRays = 32;

} // namespace

// --- the procedures ---

BOOL CSummoner::Disappear(const CEntityEvent &) {
  m_bInvulnerable = TRUE;
  StartModelAnim(ANIM_DISAPPEAR, DisappearAnim);
  m_tmDisappearStart = _pTimer->CurrentTick();
  PlaySound(m_soEffect, SOUND_TELEPORT, SoundSingle);
  SetTimerAfter(GetAnimLength(ANIM_DISAPPEAR) - DisappearCut);
  Jump(StateDisappear, StateDisappear_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::Reappear(const CEntityEvent &) {
  DisappearEffects();
  SwitchToEditorModel();
  SetMaterial(FALSE);
  if (CEntity *penFlame = GetChildOfClass(CLASSNAME_FLAME)) penFlame->Destroy();
  SetTimerAfter(2.0f * FRnd() + m_fImmaterialDuration - 1.0f);
  Jump(StateReappear, StateReappear_01, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b0030_Reappear_02(const CEntityEvent &) {
  TeleportTo(DrawTeleportPoint());
  AppearEffects();
  SwitchToModel();
  SetMaterial(TRUE);
  m_bShouldTeleport = FALSE;
  m_tmMaterialized = _pTimer->CurrentTick();
  m_bFired = FALSE;
  m_bInvulnerable = FALSE;
  PlaySound(m_soMaterialize, SOUND_MATERIALIZE, SoundSingle);
  StartModelAnim(ANIM_APPEAR, OnceAnim);
  SetTimerAfter(GetAnimLength(ANIM_APPEAR));
  Jump(StateReappear_02, StateReappear_03, FALSE, EBegin());
  return TRUE;
}

BOOL CSummoner::H0x015b0032_Reappear_04(const CEntityEvent &) {
  UnsetTimer();
  SendEvent(EBegin());
  Return(StateReappear_04, EReturn());
  return TRUE;
}

// --- the destination ---

FLOAT3D CSummoner::PointOnMarkerDisc(CEntity *penMarker, FLOAT fRange) {
  const FLOAT fDistance = FRnd() * fRange;
  const ANGLE aAngle = FRnd() * 360.0f;
  return penMarker->GetPlacement().pl_PositionVector +
         FLOAT3D(Cos(aAngle) * fDistance, PointLift, Sin(aAngle) * fDistance);
}

FLOAT3D CSummoner::DrawTeleportPoint() {
  FLOAT3D vPoint = GetPlacement().pl_PositionVector;
  for (INDEX iDraw = 0; iDraw <= RedrawsAtMost; iDraw++) {
    const INDEX iSteps = m_iTeleportMarkersCount > 0 ? INDEX(IRnd() % ULONG(m_iTeleportMarkersCount)) : 0;
    CSummonerMarker *penMarker = VX_AS(CSummonerMarker, MarkerAlongChain(m_penTeleportMarker, iSteps));
    // A marker gone since the start leaves the summoner where it is.
    if (penMarker == nullptr) return vPoint;
    vPoint = PointOnMarkerDisc(penMarker, penMarker->m_fMarkerRange);
    BOOL bTaken = FALSE;
    for (INDEX iPlayer = 0; iPlayer < GetMaxPlayers(); iPlayer++) {
      CEntity *penPlayer = GetPlayerEntity(iPlayer);
      if (penPlayer != nullptr &&
          (penPlayer->GetPlacement().pl_PositionVector - vPoint).Length() < PlayerStandsWithin) {
        bTaken = TRUE;
      }
    }
    if (!bTaken) break;
  }
  return vPoint;
}

void CSummoner::TeleportTo(const FLOAT3D &vPoint) {
  const FLOAT3D vFaced =
      m_penEnemy != nullptr ? m_penEnemy->GetPlacement().pl_PositionVector : m_vPlayerSpotted;
  FLOAT3D vToFaced = vFaced - vPoint;
  vToFaced(2) = 0.0f;
  ANGLE3D aFacing(GetPlacement().pl_OrientationAngle(1), 0.0f, 0.0f);
  if (vToFaced.Length() > 0.0f) {
    DirectionVectorToAngles(vToFaced.Normalize(), aFacing);
    aFacing(2) = 0.0f;
    aFacing(3) = 0.0f;
  }
  Teleport(CPlacement3D(vPoint, aFacing), TRUE);
}

// --- the effects ---

ESpawnEffect CSummoner::MakeEffect(BasicEffectType bet, const FLOAT3D &vStretch, COLOR col) {
  ESpawnEffect eSpawn;
  eSpawn.betType = bet;
  eSpawn.vNormal = FLOAT3D(0.0f, 1.0f, 0.0f);
  eSpawn.vStretch = vStretch;
  eSpawn.colMultiplier = col;
  return eSpawn;
}

void CSummoner::SpawnBasicEffect(const CPlacement3D &pl, const ESpawnEffect &eSpawn) {
  if (CEntity *penEffect = CreateEntity(pl, CLASS_BASIC_EFFECT)) penEffect->Initialize(eSpawn);
}

void CSummoner::DisappearEffects() {
  const ESpawnEffect eSpawn = MakeEffect(BET_DUST_FALL, DustStretch, C_WHITE | CT_OPAQUE);
  for (FLOAT fHeight : DustHeights) {
    CPlacement3D pl = GetPlacement();
    pl.pl_PositionVector(2) += fHeight;
    SpawnBasicEffect(pl, eSpawn);
  }
}

void CSummoner::AppearEffects() {
  const CPlacement3D pl = GetPlacement();
  for (COLOR col : AppearDebrisColors)
    SpawnBasicEffect(pl, MakeEffect(BET_EXPLOSION_DEBRIS, AppearStretch, col));
  SpawnBasicEffect(pl, MakeEffect(BET_CANNON, AppearStretch, AppearFlashColor));
  ESpawnEffector eLightning;
  eLightning.eType = EFT_LIGHTNING;
  eLightning.vDestination = LightningStrokeEnd(pl.pl_PositionVector);
  eLightning.tmLifeTime = LightningLife;
  eLightning.fSize = LightningSize;
  eLightning.ctCount = LightningRays;
  if (CEntity *penEffector = CreateEntity(pl, CLASS_EFFECTOR)) penEffector->Initialize(eLightning);
}

FLOAT3D CSummoner::LightningStrokeEnd(const FLOAT3D &vFrom) {
  const ANGLE3D aStroke(0.0f, 90.0f + (FRnd() - 0.5f) * LightningSpread, (FRnd() - 0.5f) * LightningSpread);
  FLOAT3D vDirection;
  AnglesToDirectionVector(aStroke, vDirection);
  return vFrom + vDirection * LightningLength;
}
