#pragma once
// Small worlds for the cannons: a floor that blocks sight as the level's geometry does, players that keep
// what they are sent and hit by, and something that hurts without being a player (the arena's stand-ins,
// registered under the cannons' class files).
#include "Support/TestClassIds.h"
#include "Support/TestDoubles.h"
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

} // namespace CannonTestClasses

class CannonTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override;
  void TearDown() override;
  void NewSolid(const FLOATaabbox3D &box);
  // A floor at y = 0, 400 m wide.
  void NewFloor() { NewSolid(FLOATaabbox3D(FLOAT3D(-200, -1, -200), FLOAT3D(200, 0, 200))); }
  CArenaPlayer *NewPlayer(INDEX iSlot, const FLOAT3D &vPos);
  CArenaInflictor *NewInflictor();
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
