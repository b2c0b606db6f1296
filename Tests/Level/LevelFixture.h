#pragma once
// Small worlds for the level-logic classes: a player double and a monster double that walk by physics and
// record what reaches them, a receiver that records the events a chain sends, and a floor.
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Physics.h>
#include <Engine/World/World.h>

#include <string>
#include <vector>

namespace LevelTestClasses {

struct Received {
  SLONG re_slEvent;
  CEntity *re_penCause;
  INDEX re_iPoints;
  std::string re_strText;
};

// What every double keeps of the events and damage that reach it.
struct CRecord {
  std::vector<Received> rec_aReceived;
  struct Damage {
    CEntity *dm_penInflictor;
    DamageType dm_dmtType;
    FLOAT dm_fAmount;
    TIME dm_tm;
  };
  std::vector<Damage> rec_aDamage;
  void Keep(const CEntityEvent &ee);
  INDEX Count(SLONG slEvent) const;
  const Received *Last(SLONG slEvent) const;
};

// Walks where it is told; the class tests go by the display name "Player" (the touch field's tests walk the
// library's player instead).
class CLevelPlayer : public CPlayerEntity {
public:
  CRecord m_rec;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamage, const FLOAT3D &,
                     const FLOAT3D &) override;
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

class CLevelMonster : public CMovableModelEntity {
public:
  CRecord m_rec;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamage, const FLOAT3D &,
                     const FLOAT3D &) override;
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

class CLevelReceiver : public CEntity {
public:
  CRecord m_rec;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_DECLARE_CLASS_RECORD(CLevelPlayer);
VX_DECLARE_CLASS_RECORD(CLevelMonster);
VX_DECLARE_CLASS_RECORD(CLevelReceiver);

// A body of class 1 that collides with brushes and bodies; a player is of class 8 as well.
constexpr ULONG ulMonsterFlags = ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1);
constexpr ULONG ulPlayerFlags = ulMonsterFlags | ECF_CLASS(8);

} // namespace LevelTestClasses

class LevelTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override;
  void TearDown() override;

  LevelTestClasses::CLevelPlayer *NewPlayer(INDEX iSlot, const FLOAT3D &vPos);
  LevelTestClasses::CLevelMonster *NewMonster(const FLOAT3D &vPos);
  LevelTestClasses::CLevelReceiver *NewReceiver(const FLOAT3D &vPos);
  // An entity of a library class, with its defaults, not yet started.
  template <class Class> Class *New(const char *strClassFile, const FLOAT3D &vPos = FLOAT3D()) {
    return static_cast<Class *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), CTFileName(strClassFile)));
  }
  void Floor();
  // Sends and delivers.
  void Send(CEntity *pen, const CEntityEvent &ee);
  // Runs whole ticks until the world's time reaches the time.
  void RunTo(TIME tm);
};
