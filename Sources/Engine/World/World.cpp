#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cstdlib>

CWorld::CWorld() {
  _pTimer->tm_CurrentTick = 0.0f;
  _pTimer->tm_fLerpFactor = 1.0f;
  _pNetwork->WorldCreated(this);
  RunWorldInitHooks();
}

void CWorld::RunWorldInitHooks() {
  for (const CClassRegistry::Entry &e : _pClassRegistry->LibraryClasses()) {
    if (e.cre_pdec->dec_OnWorldInit != nullptr) e.cre_pdec->dec_OnWorldInit(this);
  }
}

void CWorld::RunWorldAnimationHooks() {
  for (const CClassRegistry::Entry &e : _pClassRegistry->LibraryClasses()) {
    if (e.cre_pdec->dec_OnWorldAnimate != nullptr) e.cre_pdec->dec_OnWorldAnimate(this);
  }
}

CWorld::~CWorld() {
  Clear();
  _pNetwork->WorldEnded(this);
}

void CWorld::Clear() {
  wo_aseSentEvents.clear();
  wo_iNextSentEvent = 0;
  wo_apisInputScripts.clear();
  wo_bLogSounds = false;
  wo_astrLogEventClasses.clear();
  wo_astrLogThrowClasses.clear();
  wo_astrLogLifeClasses.clear();
  wo_bLogPlayers = false;
  wo_bLogDamage = false;
  wo_alpsLoggedPlayers.clear();
  wo_alpLoggedProperties.clear();
  wo_augUncachedGradients.clear();
  ClearGeometry();
  // Destroy in reverse creation order; every entity lets go of the others first.
  while (!wo_apenEntities.empty()) {
    CEntity *pen = wo_apenEntities.back();
    // One already flagged destroyed (never through Destroy) would return at once and stay: take it out here.
    if (pen->IsDestroyed())
      RemoveDestroyed(pen);
    else
      pen->Destroy();
  }
  std::fill(wo_apenPlayers.begin(), wo_apenPlayers.end(), nullptr);
  wo_aseSentEvents.clear();
  wo_iNextSentEvent = 0;
  ReleaseDestroyed();
  wo_ulNextPredictorID = 0xFFFFFFFFu;
}

CWorld::CRestorePoint::CRestorePoint(const CWorld &wo)
    : rp_strName(wo.wo_strName), rp_fnmFileName(wo.wo_fnmFileName), rp_ulRandomSeed(wo.wo_ulRandomSeed),
      rp_ulNextEntityID(wo.wo_ulNextEntityID), rp_fsGravity(wo.wo_fsGravity), rp_ctSlots(wo.GetMaxPlayers()),
      rp_astSurfaceTypes(wo.wo_astSurfaceTypes), rp_actContentTypes(wo.wo_actContentTypes),
      rp_aetEnvironmentTypes(wo.wo_aetEnvironmentTypes), rp_apaActions(wo.wo_apaActions) {}

void CWorld::CRestorePoint::Restore(CWorld &wo) const {
  wo.Clear();
  wo.wo_strName = rp_strName;
  wo.wo_fnmFileName = rp_fnmFileName;
  wo.wo_ulRandomSeed = rp_ulRandomSeed;
  wo.wo_ulNextEntityID = rp_ulNextEntityID;
  wo.wo_fsGravity = rp_fsGravity;
  wo.wo_astSurfaceTypes = rp_astSurfaceTypes;
  wo.wo_actContentTypes = rp_actContentTypes;
  wo.wo_aetEnvironmentTypes = rp_aetEnvironmentTypes;
  wo.wo_apaActions = rp_apaActions;
  wo.SetMaxPlayers(rp_ctSlots);
  wo.wo_sgGrid.Clear();
}

CEntity *CWorld::CreateEntity_t(const CPlacement3D &pl, const CTFileName &fnmClass) {
  CDLLEntityClass *pdec = _pClassRegistry->FindClass(fnmClass);
  if (pdec == nullptr) ThrowF_t("Cannot find entity class '%s'", fnmClass.c_str());
  return CreateEntity_t(pl, pdec);
}

CEntity *CWorld::CreateEntity_t(const CPlacement3D &pl, CDLLEntityClass *pdec) {
  CEntity *pen = pdec->dec_New != nullptr ? pdec->dec_New() : nullptr;
  if (pen == nullptr) ThrowF_t("Cannot create entity of class '%s'", pdec->dec_strName);
  pen->en_pdecClass = pdec;
  pen->en_pwoWorld = this;
  pen->en_ulID = wo_ulNextEntityID++;
  pen->AddReference();
  wo_apenEntities.push_back(pen);
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(pen)) wo_apenMovers.push_back(penMovable);
  wo_sgGrid.Add(pen);
  pen->SetDefaultProperties();
  pen->SetPlacement(pl);
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(pen)) {
    penMovable->en_plLastPlacement = pen->en_plPlacement;
  }
  return pen;
}

CEntity *CWorld::GetEntityWithName(const CTString &strName, INDEX iEntityWithThatName) const {
  INDEX ctFound = 0;
  for (CEntity *pen : wo_apenEntities) {
    // Predictors are this machine's copies, not entities of the level.
    if (!pen->IsPredictor() && pen->GetName() == strName && ctFound++ == iEntityWithThatName) return pen;
  }
  return nullptr;
}

INDEX CWorld::GetNumberOfEntitiesWithName(const CTString &strName) const {
  return (INDEX)std::count_if(wo_apenEntities.begin(), wo_apenEntities.end(), [&](CEntity *pen) {
    return pen->GetPredicted() == nullptr && pen->GetName() == strName;
  });
}

CEntity *CWorld::EntityFromID(ULONG ulID) const {
  for (CEntity *pen : wo_apenEntities) {
    if (pen->en_ulID == ulID) return pen;
  }
  return nullptr;
}

void CWorld::SetMaxPlayers(INDEX ctSlots) {
  wo_apenPlayers.resize((size_t)std::max(ctSlots, 0), nullptr);
}

void CWorld::SetPlayerEntity(INDEX iSlot, CPlayerEntity *pen) {
  if (iSlot < 0) return;
  if (iSlot >= GetMaxPlayers()) SetMaxPlayers(iSlot + 1);
  wo_apenPlayers[(size_t)iSlot] = pen;
  if (pen != nullptr) pen->en_iPlayerSlot = iSlot;
}

CPlayerEntity *CWorld::GetPlayerEntity(INDEX iSlot) const {
  if (iSlot < 0 || iSlot >= GetMaxPlayers()) return nullptr;
  return wo_apenPlayers[(size_t)iSlot];
}

void CWorld::QueueEvent(CEntity *penTarget, const CEntityEvent &ee) {
  if (penTarget == nullptr || penTarget->IsDestroyed()) return;
  CEntityEvent *peeCopy = const_cast<CEntityEvent &>(ee).MakeCopy();
  if (peeCopy == nullptr) return;
  wo_aseSentEvents.push_back(SentEvent{CEntityPointer(penTarget), std::unique_ptr<CEntityEvent>(peeCopy)});
}

void CWorld::HandleSentEvents() {
  if (wo_bHandlingEvents) return;
  wo_bHandlingEvents = true;
  // A handler that throws (a fatal error) must not leave the queue blocked.
  struct CHandlingGuard {
    bool &hg_bFlag;
    ~CHandlingGuard() { hg_bFlag = false; }
  } hgGuard{wo_bHandlingEvents};
  while (wo_iNextSentEvent < wo_aseSentEvents.size()) {
    // Taken out first: a handler's sends may move the queue's storage.
    SentEvent se = std::move(wo_aseSentEvents[wo_iNextSentEvent++]);
    // Events to an entity destroyed after they were sent are dropped.
    if (se.se_penTarget->IsDestroyed()) continue;
    if (!wo_astrLogEventClasses.empty()) LogEvent(*se.se_penTarget, *se.se_pee);
    se.se_penTarget->DeliverEvent(*se.se_pee);
  }
  wo_aseSentEvents.clear();
  wo_iNextSentEvent = 0;
}

TIME CWorld::CurrentTime() const {
  return (TIME)wo_iTick * CTimer::TickQuantum;
}

void CWorld::AddToTimers(CRationalEntity *pen) {
  if (pen->en_bTimerListed || pen->en_pwoWorld != this || pen->IsDestroyed()) return;
  pen->en_bTimerListed = true;
  wo_apenTimers.push_back(pen);
}

void CWorld::FireTimers() {
  // Times such as 0.15 s are not exact in floats; a timer within a hair of the tick counts as due.
  const TIME tmDue = CurrentTime() + CTimer::TickQuantum * 0.001f;
  // One snapshot per tick: a timer set while timers fire, even to a time already due, fires at the next tick.
  wo_adtDue.clear();
  for (size_t i = 0; i < wo_apenTimers.size();) {
    CRationalEntity *pen = wo_apenTimers[i];
    if (pen->en_timeTimer < 0.0f) {
      // Cleared: off the list until it is set again.
      pen->en_bTimerListed = false;
      wo_apenTimers[i] = wo_apenTimers.back();
      wo_apenTimers.pop_back();
      continue;
    }
    if (pen->en_timeTimer <= tmDue) {
      wo_adtDue.push_back(DueTimer{CEntityPointer(pen), pen->en_timeTimer, wo_sgGrid.CreationOrder(pen),
                                   pen->en_ulTimerChanges});
    }
    i++;
  }
  // Earliest first; timers due at the same time in creation order.
  std::sort(wo_adtDue.begin(), wo_adtDue.end(), [](const DueTimer &a, const DueTimer &b) {
    return a.dt_tmTimer < b.dt_tmTimer || (a.dt_tmTimer == b.dt_tmTimer && a.dt_ulOrder < b.dt_ulOrder);
  });
  for (DueTimer &dt : wo_adtDue) {
    CRationalEntity *penRational = static_cast<CRationalEntity *>(dt.dt_pen.get());
    // Destroyed, or its timer cleared or set again by an earlier handler of this tick.
    if (penRational->IsDestroyed() || penRational->en_timeTimer != dt.dt_tmTimer ||
        penRational->en_ulTimerChanges != dt.dt_ulChanges)
      continue;
    penRational->en_timeTimer = -1.0f;
    penRational->DeliverEvent(ETimer());
    HandleSentEvents();
  }
  wo_adtDue.clear();
}

void CWorld::Tick() {
  // Seeded anew each tick: what was drawn between ticks (the frames drawn) or before a save does not carry
  // over, so a loaded world draws as the straight run.
  std::srand((unsigned)(wo_ulRandomSeed ^ ((ULONG)(wo_iTick + 1) * 2654435761UL)));
  wo_bCRandSeeded = true;
  HandleSentEvents();
  wo_iTick++;
  _pTimer->tm_CurrentTick = CurrentTime();
  _pTimer->tm_fLerpFactor = 1.0f;
  // Each player's input first, so that what it starts or ends counts in this tick (a press or a release seen
  // by the timers due now), then the timers, then every movable entity's moving steps in order.
  ApplyInputScripts();
  ApplyPlayerActions();
  HandleSentEvents();
  FireTimers();
  std::vector<CEntityPointer> &apenMovers = wo_apenMoving;
  apenMovers.assign(wo_apenMovers.begin(), wo_apenMovers.end());
  // An entity off the movers skips its moving steps; one that another's step puts back joins at the next
  // step.
  auto Moves = [](const CEntityPointer &pen) {
    return (pen->GetFlags() & (ENF_DELETED | ENF_OFFMOVERS)) == 0;
  };
  for (CEntityPointer &pen : apenMovers) {
    if (Moves(pen)) static_cast<CMovableEntity *>(pen.get())->PreMoving();
  }
  HandleSentEvents();
  for (CEntityPointer &pen : apenMovers) {
    if (Moves(pen)) static_cast<CMovableEntity *>(pen.get())->DoMoving();
  }
  HandleSentEvents();
  for (CEntityPointer &pen : apenMovers) {
    if (Moves(pen)) static_cast<CMovableEntity *>(pen.get())->PostMoving();
  }
  HandleSentEvents();
  if (wo_bLogPlayers) LogPlayers();
  if (!wo_alpLoggedProperties.empty()) LogProperties();
  apenMovers.clear();
  ReleaseDestroyed();
}

void CWorld::SeedCRand() {
  if (wo_bCRandSeeded) return;
  std::srand((unsigned)wo_ulRandomSeed);
  wo_bCRandSeeded = true;
}

void CWorld::RunTicks(INDEX ctTicks) {
  for (INDEX i = 0; i < ctTicks; i++)
    Tick();
}

void CWorld::RunUntil(TIME tmUntil) {
  while (CurrentTime() + CTimer::TickQuantum * 0.5f < tmUntil)
    Tick();
}

ULONG CWorld::Rnd() {
  // A 32-bit counter through an avalanche mix: every bit is usable, and the sequence depends only on the
  // seed.
  wo_ulRandomSeed += 0x9E3779B9u;
  ULONG z = wo_ulRandomSeed;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

void CWorld::RemoveDestroyed(CEntity *pen) {
  auto it = std::find(wo_apenEntities.begin(), wo_apenEntities.end(), pen);
  if (it == wo_apenEntities.end()) return;
  wo_apenEntities.erase(it);
  wo_sgGrid.Remove(pen);
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(pen)) std::erase(wo_apenMovers, penMovable);
  if (CRationalEntity *penRational = dynamic_cast<CRationalEntity *>(pen);
      penRational != nullptr && penRational->en_bTimerListed) {
    penRational->en_bTimerListed = false;
    std::erase(wo_apenTimers, penRational);
  }
  for (CPlayerEntity *&penPlayer : wo_apenPlayers) {
    if (penPlayer == pen) penPlayer = nullptr;
  }
  if (wo_penBackgroundViewer == pen) wo_penBackgroundViewer = nullptr;
  // The world's reference moves to the destroyed list; a handler may still be running on the entity.
  wo_apenDestroyed.push_back(pen);
}

void CWorld::ReleaseDestroyed() {
  if (!wo_apenDestroyed.empty()) RemoveDestroyedGeometry();
  std::vector<CEntity *> apen;
  apen.swap(wo_apenDestroyed);
  for (CEntity *pen : apen)
    pen->RemReference();
}
