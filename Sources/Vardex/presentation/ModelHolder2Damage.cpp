// The model holder's life: Main's wait, the damage that adds up to a push, the hit sprays, the chain saw's
// cut, burning, and the break that leaves debris, dust and a replacement.
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "common/LevelReports.h"
#include "common/TargetEvents.h"
#include "level/AnimationChanger.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"
#include "projectiles/BloodSpray.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>

namespace {
// Hits this many ticks apart or more start the push afresh.
constexpr FLOAT PushTicks = 3.0f;
// A spray comes at most this many ticks after the last one, unless the damage since then passes SprayDamage.
constexpr FLOAT SprayTicks = 8.0f;
constexpr FLOAT SprayDamage = 50.0f;
// A hit larger than this since the last spray gives the strongest spray.
constexpr FLOAT StrongHit = 10.0f;
// Burning greys the holder by this much a hit, down to DarkestBurn.
constexpr INDEX BurnStep = 4;
constexpr INDEX DarkestBurn = 32;
// A hit direction weaker than this (the sum of its absolute components) pushes straight up.
constexpr FLOAT WeakDirection = 0.5f;

bool TicksPassed(TIME tmSince, FLOAT fTicks) {
  // Times are sums of the quantum: a hair below the count still counts as the count.
  return tmSince >= (fTicks - 0.001f) * CTimer::TickQuantum;
}

bool PushesHard(DamageType dmt) {
  return dmt == DMT_EXPLOSION || dmt == DMT_IMPACT || dmt == DMT_NUKE;
}

bool Explodes(DamageType dmt) {
  return dmt == DMT_EXPLOSION || dmt == DMT_CANNONBALL || dmt == DMT_NUKE;
}

} // namespace

void CModelHolder2::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                  const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  CModelDestruction *pmd = GetDestruction();
  if (pmd == nullptr) return;

  if (dmtType == DMT_BURNING) {
    UBYTE ubR, ubG, ubB, ubA;
    ColorToRGBA(m_colBurning, ubR, ubG, ubB, ubA);
    const UBYTE ubGrey = UBYTE(Max(INDEX(ubR) - BurnStep, DarkestBurn));
    m_colBurning = RGBAToColor(ubGrey, ubGrey, ubGrey, ubA);
  }

  const FLOAT fDamage = fDamageAmmount * DamageStrength(pmd->m_eibtBodyType, dmtType);
  if (fDamage == 0.0f) return;

  FLOAT fPush = PushesHard(dmtType) ? fDamage * 1.5f : fDamage;
  // Cuts and fire do not push; nor do bullets against rock.
  if (dmtType == DMT_CLOSERANGE || dmtType == DMT_CHAINSAW || dmtType == DMT_BURNING ||
      (dmtType == DMT_BULLET && pmd->m_eibtBodyType == EIBT_ROCK)) {
    fPush = 0.0f;
  }

  const TIME tmNow = _pTimer->CurrentTick();
  if (TicksPassed(tmNow - m_tmLastDamage, PushTicks)) m_vDamage = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmLastDamage = tmNow;
  m_penLastDamager = penInflictor;

  const FLOAT fStrength = std::fabs(vDirection(1)) + std::fabs(vDirection(2)) + std::fabs(vDirection(3));
  const FLOAT3D vPush = fStrength > WeakDirection ? vDirection : FLOAT3D(0.0f, 1.0f, 0.0f);
  m_vDamage += vPush * fPush;

  if (GetHealth() < m_vDamage.Length() && (!pmd->m_bRequireExplosion || Explodes(dmtType))) {
    SendEvent(EDeath());
    m_dmtLastDamageType = dmtType;
  }

  m_fMaxDamageAmmount = Max(m_fMaxDamageAmmount, fDamageAmmount);

  if (dmtType != DMT_BURNING && dmtType != DMT_CHAINSAW &&
      (TicksPassed(tmNow - m_tmSpraySpawned, SprayTicks) || fDamage + m_fSprayDamage > SprayDamage)) {
    SpawnHitSpray(*pmd, fDamage, vHitPoint, vDirection);
  }

  if (dmtType == DMT_CHAINSAW && m_fChainSawCutDamage > 0.0f) {
    m_fChainSawCutDamage -= fDamageAmmount;
    if (m_fChainSawCutDamage <= 0.0f) {
      SendEvent(EDeath());
      m_dmtLastDamageType = DMT_CHAINSAW;
    }
  }

  m_fSprayDamage += fDamage;
}

void CModelHolder2::SpawnHitSpray(CModelDestruction &md, FLOAT fDamage, const FLOAT3D &vHitPoint,
                                  const FLOAT3D &vDirection) {
  // The hit mirrored off an upright cylinder through the hit point, lifted by half the up axis. A hit on the
  // axis itself has no outward normal: its direction goes on unmirrored.
  const FLOAT3D vUp = GetRotationMatrix().GetColumn(2);
  const FLOAT3D vFromAxis = vHitPoint - GetPlacement().pl_PositionVector;
  FLOAT3D vNormal = vFromAxis - vUp * (vFromAxis % vUp);
  FLOAT3D vSpray = vDirection;
  if (vNormal.Length() > 1e-4f) {
    vNormal.Normalize();
    vSpray = vDirection - vNormal * (2.0f * (vDirection % vNormal));
  }
  vSpray += vUp * 0.5f;

  CEntity *penSpray = CreateEntity(CPlacement3D(vHitPoint, ANGLE3D(0.0f, 0.0f, 0.0f)), CLASS_BLOOD_SPRAY);
  if (penSpray != nullptr) {
    m_penSpray = penSpray;
    penSpray->SetParent(this);
    ESpawnSpray eSpawn;
    eSpawn.sptType = md.m_sptType;
    eSpawn.fDamagePower = m_fMaxDamageAmmount > StrongHit          ? 3.0f
                          : fDamage + m_fSprayDamage > SprayDamage ? 2.0f
                                                                   : 1.0f;
    eSpawn.fSizeMultiplier = md.m_fParticleSize;
    eSpawn.vDirection = vSpray;
    eSpawn.penOwner = this;
    eSpawn.colCentralColor = md.m_colParticles;
    eSpawn.fLaunchPower = md.m_fParticleLaunchPower;
    eSpawn.colBurnColor = m_colBurning;
    penSpray->Initialize(eSpawn);
  }
  m_tmSpraySpawned = _pTimer->CurrentTick();
  m_fSprayDamage = 0.0f;
  m_fMaxDamageAmmount = 0.0f;
}

void CModelHolder2::ChangeAnimations(const EChangeAnim &eChange) {
  m_iModelAnimation = eChange.iModelAnim;
  m_iTextureAnimation = eChange.iTextureAnim;
  m_iLightAnimation = eChange.iLightAnim;
  if (m_aoLightAnimation.HasData()) {
    m_aoLightAnimation.PlayAnim(m_iLightAnimation, ChangeAnimFlags(eChange.bLightLoop));
  }
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  if (pmo->HasData()) pmo->PlayAnim(m_iModelAnimation, ChangeAnimFlags(eChange.bModelLoop));
  if (pmo->mo_toTexture.HasData()) {
    pmo->mo_toTexture.PlayAnim(m_iTextureAnimation, ChangeAnimFlags(eChange.bTextureLoop));
  }
}

// --- the states ---

BOOL CModelHolder2::Main(const CEntityEvent &) {
  InitModelHolder();
  SetUpMipFade();
  if (m_penDestruction != nullptr && GetDestruction() == nullptr) {
    ReportLevelData(this, "Destruction",
                    FormatString("Destruction '%s' is wrong class!", m_penDestruction->GetName().c_str()),
                    "cleared");
    m_penDestruction = nullptr;
  }
  SetTimerAt(-1.0f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// The holder's events for as long as it lives; every event is taken.
BOOL CModelHolder2::H0x00d20001_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    if (const CModelDestruction *pmd = GetDestruction()) SetHealth(pmd->m_fHealth);
    return TRUE;
  case EVENTCODE_EActivate:
    SwitchHolderActive(*this, TRUE, m_bColliding);
    m_bActive = TRUE;
    return TRUE;
  case EVENTCODE_EDeactivate:
    SwitchHolderActive(*this, FALSE, m_bColliding);
    m_bActive = FALSE;
    return TRUE;
  case EVENTCODE_EDeath:
    if (GetDestruction() != nullptr) Jump(StateMain_01, StateDie, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_ERangeModelDestruction:
    // What it hangs on has gone: it goes with what hangs on it, without debris, replacement or target.
    SendRangeModelDestruction(this);
    Destroy();
    return TRUE;
  case EVENTCODE_EChangeAnim:
    ChangeAnimations(static_cast<const EChangeAnim &>(ee));
    return TRUE;
  default:
    return TRUE;
  }
}

BOOL CModelHolder2::Die(const CEntityEvent &) {
  SendRangeModelDestruction(this);
  if (CModelDestruction *pmd = GetDestruction()) {
    pmd->SpawnDebris(this);
    PutReplacement(*pmd);
  }
  if (m_penDestroyTarget != nullptr)
    SendToTarget(m_penDestroyTarget.get(), EET_TRIGGER, m_penLastDamager.get());
  Destroy();
  Return(StateDie, EVoid());
  return TRUE;
}

void CModelHolder2::PutReplacement(CModelDestruction &md) {
  CEntity *penTemplate = md.PickNextModel();
  if (penTemplate == nullptr || GetWorld() == nullptr) return;
  CModelHolder2 *pmhNew = VX_AS(CModelHolder2, GetWorld()->CopyEntityInWorld(penTemplate, GetPlacement()));
  if (pmhNew == nullptr) return;
  CModelObject *pmo = GetModelObject();
  CModelObject *pmoNew = pmhNew->GetModelObject();
  if (pmo != nullptr && pmoNew != nullptr) {
    pmoNew->StretchModel(pmo->GetStretch());
    pmhNew->ModelChangeNotify();
  }
  pmhNew->m_colBurning = m_colBurning;
  pmhNew->m_fChainSawCutDamage = m_fChainSawCutDamage;
  if (md.m_iStartAnim != -1 && pmoNew != nullptr) pmoNew->PlayAnim(md.m_iStartAnim, 0);
  pmhNew->m_cstCustomShading = m_cstCustomShading;
  pmhNew->m_colLight = m_colLight;
  pmhNew->m_colAmbient = m_colAmbient;
  pmhNew->m_fMipFadeDistLog = m_fMipFadeDistLog;
  pmhNew->m_fMipFadeLenLog = m_fMipFadeLenLog;
  pmhNew->m_fMipAdd = m_fMipAdd;
  pmhNew->m_fMipMul = m_fMipMul;
  // A chain saw cuts through every stage at once.
  if (m_dmtLastDamageType == DMT_CHAINSAW) {
    pmhNew->m_fChainSawCutDamage = 0.0f;
    pmhNew->m_dmtLastDamageType = DMT_CHAINSAW;
    pmhNew->SendEvent(EDeath());
  }
}
