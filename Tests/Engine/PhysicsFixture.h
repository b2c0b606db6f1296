/*
 * Tests derive from the fixture, fill its one world with brushes and bodies, and read back what
 * happened to them. The entities take in events and log them instead of acting on them, so a test
 * checks the log after the world has run. Logs only grow here, so a test that looks at one phase
 * must clear them or compare counts.
 */
#pragma once
// Small worlds for the physics, geometry and ray tests: a box body that records the events it gets, a
// platform brush entity, and helpers to build brushes.
#include "common/EntityFrame.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Physics.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <vector>

namespace PhysicsTestClasses {

// Collision flags of the test bodies: class 1, colliding with brushes and class 1; a trigger of class 4 that
// lets class 1 pass.
constexpr ULONG ulBodyFlags = ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1);
constexpr ULONG ulTriggerFlags = ECF_CLASS(4) | ECF_PASS(1);
// A brush that tests against class 1, the class the bodies carry.
constexpr ULONG ulPlatformFlags = ECF_BRUSH | ECF_TEST(1);

// Fields that an event does not fill stay null or zero. The entity pointer is raw and does not
// keep its entity alive.
struct LoggedEvent {
  SLONG le_slEvent;
  CEntity *le_penOther;
  FLOAT3D le_vNormal;
  // For EPass 1 if this body moved and 0 if not; for EBreath the breath delay.
  FLOAT le_fValue;
};

class CPhysBody : public CMovableModelEntity {
public:
  std::vector<LoggedEvent> m_aleEvents;
  FLOAT m_fDamage = 0.0f;
  // Stays -1 until the first damage arrives.
  INDEX m_iLastDamageType = -1;

  // The inherited handler is not called, so an event is logged and goes no further. The code is
  // compared before each cast, as the cast itself checks nothing.
  BOOL HandleEvent(const CEntityEvent &ee) override {
    LoggedEvent le{ee.ee_slEvent, nullptr, FLOAT3D(), 0.0f};
    if (ee.ee_slEvent == EVENTCODE_ETouch) {
      le.le_penOther = static_cast<const ETouch &>(ee).penOther.get();
      le.le_vNormal = static_cast<const ETouch &>(ee).plCollision.Normal();
    } else if (ee.ee_slEvent == EVENTCODE_EPass) {
      le.le_penOther = static_cast<const EPass &>(ee).penOther.get();
      le.le_fValue = static_cast<const EPass &>(ee).bThisMoved ? 1.0f : 0.0f;
    } else if (ee.ee_slEvent == EVENTCODE_EBlock) {
      le.le_penOther = static_cast<const EBlock &>(ee).penOther.get();
    } else if (ee.ee_slEvent == EVENTCODE_EBreath) {
      le.le_fValue = static_cast<const EBreath &>(ee).fBreathDelay;
    }
    m_aleEvents.push_back(le);
    return TRUE;
  }
  // Adds up the damage and leaves health alone, so repeated hits show as their sum.
  void ReceiveDamage(CEntity *, DamageType dmtType, FLOAT fDamage, const FLOAT3D &,
                     const FLOAT3D &) override {
    m_fDamage += fDamage;
    m_iLastDamageType = dmtType;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
  INDEX CountEvents(SLONG slEvent) const {
    INDEX ct = 0;
    for (const LoggedEvent &le : m_aleEvents)
      ct += le.le_slEvent == slEvent;
    return ct;
  }
  // The result points into the vector, so the next logged event may invalidate it.
  const LoggedEvent *FirstEvent(SLONG slEvent) const {
    for (const LoggedEvent &le : m_aleEvents) {
      if (le.le_slEvent == slEvent) return &le;
    }
    return nullptr;
  }
};

class CPhysPlatform : public CMovableBrushEntity {
public:
  std::vector<SLONG> m_aslEvents;
  // The plane of the last EBlock.
  FLOATplane3D m_plBlock;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    m_aslEvents.push_back(ee.ee_slEvent);
    if (ee.ee_slEvent == EVENTCODE_EBlock) m_plBlock = static_cast<const EBlock &>(ee).plCollision;
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_DECLARE_CLASS_RECORD(CPhysBody);
VX_DECLARE_CLASS_RECORD(CPhysPlatform);

} // namespace PhysicsTestClasses

class PhysicsWorldTest : public ::testing::Test {
protected:
  CWorld wo;

  // A fixed box brush.
  CBrush *Box(FLOAT x0, FLOAT y0, FLOAT z0, FLOAT x1, FLOAT y1, FLOAT z1, INDEX iSurface = 0,
              ULONG ulFlags = 0) {
    return wo.AddBrush(
        CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(x0, y0, z0), FLOAT3D(x1, y1, z1)), iSurface, ulFlags));
  }
  // A floor whose top is at y = 0.
  CBrush *Floor() { return Box(-50, -1, -50, 50, 0, 50, 3); }
  // The origin is at the feet: both collision boxes start at y = 0, so a body placed at height 0
  // just touches the top of Floor().
  PhysicsTestClasses::CPhysBody *Body(const FLOAT3D &vPos, ULONG ulPhysics = 0x3) {
    auto *pen = static_cast<PhysicsTestClasses::CPhysBody *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &PhysicsTestClasses::CPhysBody_DLLClass));
    pen->SetPhysicsFlags(ulPhysics);
    pen->SetCollisionFlags(PhysicsTestClasses::ulBodyFlags);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f)),
                             FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.0f, 0.5f))};
    pen->InitAsVoid();
    // Set after InitAsVoid so that this render type is the one that stays.
    pen->en_RenderType = RT_MODEL;
    return pen;
  }
  FLOAT3D Pos(const CEntity *pen) const { return pen->GetPlacement().pl_PositionVector; }
};
