// The weapon holder's state machine, driven by the events the player sends: the change, the fire loop, the
// reload, the stop and the fidget. The per-weapon fire procedures stand in as one-tick shots.
#include "PlayerWeaponsFixture.h"

#include "common/Global.h"
#include "weapons/PlayerWeaponsClass.h"

namespace {

using W = CPlayerWeapons;

class PlayerWeaponsStatesTest : public PlayerWeaponsFixture {
protected:
  void SetUp() override {
    PlayerWeaponsFixture::SetUp();
    Start();
  }
};

TEST_F(PlayerWeaponsStatesTest, SpawnHoldsTheColtWithoutAChange) {
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_COLT);
  EXPECT_EQ(wpn_iCurrent, WEAPON_COLT);
  EXPECT_EQ(Top(), W::StateIdle_01);
  EXPECT_EQ(pen->m_moWeapon.GetAnim(), 4);
}

TEST_F(PlayerWeaponsStatesTest, ChangePutsTheOldWeaponDownThenBringsTheNewOneUp) {
  pen->m_iColtBullets = 2;
  Select(1);
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_KNIFE);
  EXPECT_EQ(Top(), W::StatePutDown_04);
  EXPECT_EQ(pen->m_iAnim, 6);
  EXPECT_EQ(pen->m_iColtBullets, 6);
  // A selection during the put-down counts when the new weapon is taken.
  Select(2);
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_COLT);
  Select(1);
  RunFor(0.5f);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_KNIFE);
  EXPECT_EQ(pen->m_iPreviousWeapon, WEAPON_COLT);
  EXPECT_EQ(Top(), W::StateBringUp_04);
  EXPECT_EQ(pen->m_moWeapon.GetName(), CTFileName("Models\\Weapons\\Knife\\Knife.mdl"));
  RunFor(0.5f);
  EXPECT_EQ(Top(), W::StateIdle_01);
  EXPECT_EQ(pen->m_moWeapon.GetAnim(), 3);
}

TEST_F(PlayerWeaponsStatesTest, SecondColtJoinsAndLeavesWithoutPuttingTheFirstAway) {
  pen->m_iAvailableWeapons |= 0x4;
  pen->m_iColtBullets = 3;
  Select(2);
  // No put-down: the double colt is current at once and only the second gun is brought up.
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_DOUBLECOLT);
  EXPECT_EQ(Top(), W::StateBringUp_01);
  RunFor(1.0f);
  EXPECT_EQ(Top(), W::StateIdle_01);
  Select(2);
  EXPECT_EQ(Top(), W::StatePutDown_01);
  RunFor(1.0f);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_COLT);
  EXPECT_EQ(pen->m_iColtBullets, 3);
}

TEST_F(PlayerWeaponsStatesTest, FireWithoutAmmunitionChangesToTheBestWeaponAndKeepsFiring) {
  pen->m_iAvailableWeapons |= 0x8;
  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_SINGLESHOTGUN;
  Send(EFireWeapon());
  EXPECT_TRUE(pen->m_bFireWeapon);
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_COLT);
  EXPECT_EQ(Top(), W::StatePutDown_04);
  RunFor(2.0f);
  // Fire is still held, so the colt fires once it is up.
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_COLT);
  EXPECT_EQ(Top(), W::StateFireColt_01);
}

TEST_F(PlayerWeaponsStatesTest, FireLoopEndsAtReleaseOrSelection) {
  Send(EFireWeapon());
  EXPECT_EQ(Top(), W::StateFireColt_01);
  EXPECT_EQ(pen->GetStateAt(1), W::StateFire_13);
  // A second press is only recorded by the outer wait.
  Send(EFireWeapon());
  EXPECT_EQ(pen->GetStateCount(), 3);
  RunFor(0.2f);
  EXPECT_EQ(Top(), W::StateFireColt_01);
  Send(EReleaseWeapon());
  EXPECT_FALSE(pen->m_bFireWeapon);
  // The shot in progress ends first.
  RunFor(1.0f);
  EXPECT_EQ(Top(), W::StateIdle_01);

  // A selection while firing sets the change, which ends the loop; the idle wait then starts the change.
  Send(EFireWeapon());
  Select(1);
  EXPECT_TRUE(pen->m_bChangeWeapon);
  EXPECT_FALSE(pen->HoldingFire());
  RunFor(1.0f);
  EXPECT_EQ(Top(), W::StatePutDown_04);
}

TEST_F(PlayerWeaponsStatesTest, ReloadCallsTheColtsReloadAndOnlyClearsOthers) {
  pen->m_iColtBullets = 2;
  Send(EReloadWeapon());
  EXPECT_EQ(Top(), W::StateReloadColt_01);
  EXPECT_FALSE(pen->m_bReloadWeapon);
  RunFor(0.1f);
  EXPECT_EQ(Top(), W::StateIdle_01);

  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_SINGLESHOTGUN;
  Send(EReloadWeapon());
  EXPECT_FALSE(pen->m_bReloadWeapon);
  EXPECT_EQ(Top(), W::StateIdle_01);
}

TEST_F(PlayerWeaponsStatesTest, StoppedSwallowsRequestsUntilStart) {
  Send(EStop());
  EXPECT_EQ(Top(), W::StateStopped_01);
  EXPECT_EQ(pen->GetStateCount(), 2);
  Select(1);
  Send(EFireWeapon());
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_COLT);
  EXPECT_FALSE(pen->m_bFireWeapon);
  Send(EStart());
  EXPECT_EQ(Top(), W::StateIdle_01);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_COLT);
}

TEST_F(PlayerWeaponsStatesTest, FidgetPlaysWhileIdleOnly) {
  Send(EBoringWeapon());
  EXPECT_EQ(Top(), W::StateBoringWeaponAnimation_01);
  const INDEX iAnim = pen->m_moWeapon.GetAnim();
  EXPECT_TRUE(iAnim == 7 || iAnim == 8) << iAnim;
  RunFor(1.5f);
  EXPECT_EQ(Top(), W::StateIdle_01);
  // While firing no wait takes it.
  Send(EFireWeapon());
  Send(EBoringWeapon());
  EXPECT_EQ(Top(), W::StateFireColt_01);
}

// The grenade launcher and the cannon keep their charge in the minigun's saved barrel speed; the minigun
// starts with its barrels still whenever it is brought up.
TEST_F(PlayerWeaponsStatesTest, MinigunComesUpWithItsBarrelsStill) {
  pen->m_iAvailableWeapons |= 0x40;
  pen->m_iBullets = 50;
  pen->m_aMinigunSpeed = 600.0f;
  Select(4);
  RunFor(1.0f);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_MINIGUN);
  EXPECT_EQ(pen->m_aMinigunSpeed, 0.0f);
}

} // namespace
