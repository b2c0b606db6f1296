#pragma once
// Small worlds for the larva boss: one sector over the arena, navigation markers linked as the level loader
// links them, a charger, players in their slots, and the larva placed, started or already fighting.
#include "BossFixture.h"
#include "Support/TestLibrary.h"
#include "bosses/MechaLarva.h"
#include "bosses/MechaLarvaCharger.h"
#include "common/Global.h"
#include "common/Reminder.h"
#include "enemy_ai/NavigationMarker.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Sectors.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <vector>

namespace BossTestClasses {

// Counts the triggers it is sent.
class CLarvaTriggerRecorder : public CEntity {
public:
  INDEX m_ctTriggers = 0;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_ETrigger) m_ctTriggers++;
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_DECLARE_CLASS_RECORD(CLarvaTriggerRecorder);

// A player for the larva to fight that keeps the points it is given.
class CLarvaScoredPlayer : public CBossTestPlayer {
public:
  INDEX m_iPoints = 0;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EReceiveScore) m_iPoints += static_cast<const EReceiveScore &>(ee).iPoints;
    return TRUE;
  }
};
VX_DECLARE_CLASS_RECORD(CLarvaScoredPlayer);

} // namespace BossTestClasses

// The larva flies this high over its markers.
constexpr FLOAT LarvaHeight = 5.0f;

class MechaLarvaTest : public BossWorldTest {
protected:
  void SetUp() override {
    BossWorldTest::SetUp();
    _pSound->ClearRecords();
    AddArenaSector();
  }
  // One sector over the arena, so that every marker is a candidate of every search.
  void AddArenaSector() {
    wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-500, -50, -500), FLOAT3D(500, 50, 500))), 0);
  }
  // The world emptied for the next case of a table.
  void NewArena() {
    wo.Clear();
    _pNetwork->ResetSession();
    AddArenaSector();
  }
  // Markers are linked before they start, as the level loader links them.
  CNavigationMarker *NewMarker(const FLOAT3D &vPos, std::vector<CEntity *> apenLinks = {}) {
    auto *pnm = static_cast<CNavigationMarker *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CNavigationMarker_DLLClass));
    for (size_t i = 0; i < apenLinks.size(); i++)
      pnm->TargetPointer((INDEX)i) = apenLinks[i];
    pnm->Initialize();
    return pnm;
  }
  CMechaLarvaCharger *NewCharger(const FLOAT3D &vPos) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CMechaLarvaCharger_DLLClass);
    pen->Initialize();
    return static_cast<CMechaLarvaCharger *>(pen);
  }
  // Placed with its first marker and its charger, before its start.
  CMechaLarva *PlaceLarva(const FLOAT3D &vPos, CEntity *penMarker, CEntity *penRecharger) {
    auto *pen = static_cast<CMechaLarva *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CMechaLarva_DLLClass));
    pen->m_penMarkerNew = penMarker;
    pen->m_penRecharger = penRecharger;
    return pen;
  }
  // Started, past its set-up check, not yet triggered.
  CMechaLarva *NewLarva(const FLOAT3D &vPos, CEntity *penMarker, CEntity *penRecharger) {
    CMechaLarva *pen = PlaceLarva(vPos, penMarker, penRecharger);
    pen->Initialize();
    Run(0.1f);
    return pen;
  }
  // On its first marker, triggered, and in its event loop.
  CMechaLarva *NewFightingLarva(CNavigationMarker *pnmFirst) {
    CMechaLarva *pen =
        NewLarva(pnmFirst->GetPlacement().pl_PositionVector, pnmFirst, NewCharger(FLOAT3D(0, 0, 0)));
    Send(pen, ETrigger());
    Run(0.1f);
    return pen;
  }
  static bool IsIn(const CEntity &en, SLONG slState) {
    for (INDEX i = 0; i < en.GetStateCount(); i++)
      if (en.GetStateAt(i) == slState) return true;
    return false;
  }
  INDEX RemindersOf(const CEntity *penOwner, INDEX iValue) const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities) {
      const CReminder *penReminder = VX_AS(CReminder, pen);
      if (penReminder != nullptr && !pen->IsDestroyed() && penReminder->m_penOwner.get() == penOwner &&
          penReminder->m_iValue == iValue)
        ct++;
    }
    return ct;
  }
  static EReminder Reminder(INDEX iValue) {
    EReminder e;
    e.iValue = iValue;
    return e;
  }
  static ELarvaRechargePose Pose(BOOL bStart) {
    ELarvaRechargePose e;
    e.bStart = bStart;
    return e;
  }
  static EActivateBeam Beam(BOOL bOn) {
    EActivateBeam e;
    e.bTurnOn = bOn;
    return e;
  }
  static ELarvaArmDestroyed Arm(INDEX iArm) {
    ELarvaArmDestroyed e;
    e.iArm = iArm;
    return e;
  }
  static FLOAT3D Pos(const CEntity *pen) { return pen->GetPlacement().pl_PositionVector; }
  BossTestClasses::CLarvaTriggerRecorder *NewRecorder() {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)),
                                     &BossTestClasses::CLarvaTriggerRecorder_DLLClass);
    pen->Initialize();
    return static_cast<BossTestClasses::CLarvaTriggerRecorder *>(pen);
  }
  INDEX CountOf(const char *strClass) const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, strClass)) ct++;
    return ct;
  }
};
