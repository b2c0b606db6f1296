#pragma once
// A small arena for the air elemental: a wide floor, a player for it to fight, and recorders for its ten
// health-mark triggers that keep the order they were set off in.
#include "BossFixture.h"
#include "bosses/AirElemental.h"

#include <Engine/World/Damage.h>

#include <vector>

namespace BossTestClasses {

// Adds its mark to the log it is given at each trigger.
class CAirMarkRecorder : public CEntity {
public:
  INDEX m_iMark = -1;
  std::vector<INDEX> *m_paiLog = nullptr;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_ETrigger && m_paiLog != nullptr) m_paiLog->push_back(m_iMark);
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_DECLARE_CLASS_RECORD(CAirMarkRecorder);

} // namespace BossTestClasses

class AirElementalTest : public DevilTest {
protected:
  static constexpr FLOAT MaxHealth = 15000.0f;
  BossTestClasses::CBossTestPlayer *m_penPlayer = nullptr;
  // The marks set off, in order: 0 for 90 %, 9 for 5 %.
  std::vector<INDEX> m_aiMarks;

  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // The floor, and the player 60 m in front of where the elemental stands.
  void NewArena();
  // Placed with its defaults at the origin, facing the player, and started.
  CAirElemental *NewElemental(const FLOAT3D &vPos = FLOAT3D(0, 0, 0));
  // Triggered, and in its loop once its appearance has played.
  CAirElemental *NewAppearedElemental(const FLOAT3D &vPos = FLOAT3D(0, 0, 0));
  // A recorder on each of its health marks.
  void RecordMarks(CAirElemental *pen);
  void Hurt(CEntity *pen, CEntity *penInflictor, DamageType dmt, FLOAT fAmount) {
    pen->InflictDirectDamage(pen, penInflictor, dmt, fAmount, pen->GetPlacement().pl_PositionVector,
                             FLOAT3D(0, 0, 1));
  }
  // The player's explosion that takes its health to this share of the maximum.
  void HurtTo(CAirElemental *pen, FLOAT fShare) {
    Hurt(pen, m_penPlayer, DMT_EXPLOSION, pen->GetHealth() - fShare * MaxHealth);
  }
  // Runs until the growth under way has ended, at most the time given.
  void UntilGrown(CAirElemental *pen, TIME tmMost = 60.0f);
  static bool IsIn(const CEntity &en, SLONG slState) {
    for (INDEX i = 0; i < en.GetStateCount(); i++)
      if (en.GetStateAt(i) == slState) return true;
    return false;
  }
  // The live entities of a class.
  template <class Class> std::vector<Class *> All(CDLLEntityClass &dec) {
    std::vector<Class *> apen;
    for (CEntity *pen : wo.wo_apenEntities)
      if (!pen->IsDestroyed() && pen->GetClass() == &dec) apen.push_back(static_cast<Class *>(pen));
    return apen;
  }
};
