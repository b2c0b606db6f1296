#pragma once
// Small worlds for the cannons: a floor that blocks sight as the level's geometry does, players that keep
// what they are sent and hit by, and something that hurts without being a player.
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "bosses/CannonRotating.h"
#include "bosses/CannonStatic.h"
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "common/Global.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

#include <vector>

namespace CannonTestClasses {

inline constexpr const char *PlayerClass = "Classes\\CannonPlayer.ecl";
inline constexpr const char *GeometryClass = "Classes\\CannonGeometry.ecl";
inline constexpr const char *InflictorClass = "Classes\\CannonInflictor.ecl";

// A standing player body that keeps its score, kills, messages and the damage it takes.
class CCannonPlayer : public CPlayerEntity {
public:
  static EntityInfo eiBody;
  INDEX m_iScore = 0;
  INDEX m_ctKills = 0;
  std::vector<CTFileName> m_afnmMessages;
  std::vector<DamageType> m_admtDamage;
  void *GetEntityInfo() override { return &eiBody; }
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EReceiveScore) m_iScore += static_cast<const EReceiveScore &>(ee).iPoints;
    if (ee.ee_slEvent == EVENTCODE_EKilledEnemy) m_ctKills++;
    if (ee.ee_slEvent == EVENTCODE_EComputerMessage)
      m_afnmMessages.push_back(static_cast<const EComputerMessage &>(ee).fnmMessage);
    return CPlayerEntity::HandleEvent(ee);
  }
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamage, const FLOAT3D &vHitPoint,
                     const FLOAT3D &vDirection) override {
    m_admtDamage.push_back(dmtType);
    CPlayerEntity::ReceiveDamage(penInflictor, dmtType, fDamage, vHitPoint, vDirection);
  }
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
    SetCollisionFlags(ECF_PLAYER_BODY);
    SetFlags(GetFlags() | ENF_ALIVE);
    SetHealth(100000.0f);
    return TRUE;
  }
};

// Level geometry the way the world's base entity owns it.
class CCannonGeometry : public CEntity {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsBrush();
    SetCollisionFlags(0x1UL | (0x3FFUL << 10));
    return TRUE;
  }
};

// Hurts without being a player or an enemy.
class CCannonInflictor : public CRationalEntity {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsVoid();
    return TRUE;
  }
};

VX_DECLARE_CLASS_RECORD(CCannonPlayer);
VX_DECLARE_CLASS_RECORD(CCannonGeometry);
VX_DECLARE_CLASS_RECORD(CCannonInflictor);

} // namespace CannonTestClasses

class CannonTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override;
  void TearDown() override;
  void NewSolid(const FLOATaabbox3D &box);
  // A floor at y = 0, 400 m wide.
  void NewFloor() { NewSolid(FLOATaabbox3D(FLOAT3D(-200, -1, -200), FLOAT3D(200, 0, 200))); }
  CannonTestClasses::CCannonPlayer *NewPlayer(INDEX iSlot, const FLOAT3D &vPos);
  CannonTestClasses::CCannonInflictor *NewInflictor();
  // Placed facing -z with its defaults, set up by the caller, then started.
  template <class Cannon, class SetUp>
  Cannon *NewCannon(CDLLEntityClass &dec, const FLOAT3D &vPos, const SetUp &pSetUp) {
    Cannon *pen = static_cast<Cannon *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &dec));
    pSetUp(*pen);
    pen->Initialize();
    return pen;
  }
  CCannonRotating *NewRotating(const FLOAT3D &vPos = FLOAT3D(0, 0, 0)) {
    return NewCannon<CCannonRotating>(CCannonRotating_DLLClass, vPos, [](CCannonRotating &) {});
  }
  CCannonStatic *NewStatic(const FLOAT3D &vPos = FLOAT3D(0, 0, 0)) {
    return NewCannon<CCannonStatic>(CCannonStatic_DLLClass, vPos, [](CCannonStatic &) {});
  }
  void Run(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  // The entities of a class now in the world.
  std::vector<CEntity *> EntitiesOf(const CDLLEntityClass &dec) const;
};
