// The weapon holder's state machine on a small world: the change, the fire loop, the reload, the stop and
// the fidget, driven by the events the player sends.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/World/World.h>

namespace {

class PlayerWeaponsStatesTest : public LibraryTest {
protected:
  CWorld wo;
  CPlayer *penPlayer = nullptr;
  CPlayerWeapons *pen = nullptr;

  void SetUp() override {
    LibraryTest::SetUp();
    penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    pen = static_cast<CPlayerWeapons *>(wo.CreateEntity_t(CPlacement3D(), &CPlayerWeapons_DLLClass));
    penPlayer->m_penWeaponsEntity = pen;
    EWeaponsInit eInit;
    eInit.penOwner = penPlayer;
    pen->Initialize(eInit);
    pen->InitializeWeapons(0, 0, 0, 0.0f);
  }
  void Send(const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  void Select(INDEX iWeapon) {
    ESelectWeapon eSelect;
    eSelect.iWeapon = iWeapon;
    Send(eSelect);
  }
  SLONG Top() const { return pen->GetStateAt(pen->GetStateCount() - 1); }
  void RunFor(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
};

TEST_F(PlayerWeaponsStatesTest, ChangeFromColtToKnifePutsDownAndBringsUp) {
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_COLT);
  EXPECT_EQ(Top(), CPlayerWeapons::StateIdle_01);
  Select(1);
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_KNIFE);
  EXPECT_FALSE(pen->m_bFireWeapon);
  EXPECT_EQ(Top(), CPlayerWeapons::StatePutDown_04);
  EXPECT_EQ(pen->m_iAnim, 6);
  RunFor(0.5f);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_KNIFE);
  EXPECT_EQ(Top(), CPlayerWeapons::StateBringUp_04);
  RunFor(0.5f);
  EXPECT_EQ(Top(), CPlayerWeapons::StateIdle_01);
}

} // namespace
