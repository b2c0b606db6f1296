// The projectile weapons fired by the real weapon holder: the grenade launcher's and the cannon's charge and
// power, the rocket launcher's ammunition, the flamer's chain of flames, the laser's barrels, and the
// minigun after a grenade charge.
#include "PlayerWeaponsFixture.h"
#include "Support/PlayerArena.h"
#include "player/PlayerAnimator.h"
#include "projectiles/CannonBall.h"
#include "projectiles/Projectile.h"

#include <Engine/Base/Console.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

namespace {

using W = CPlayerWeapons;

class PlayerWeaponsLaunchersTest : public PlayerWeaponsFixture {
protected:
  void SetUp() override {
    PlayerWeaponsFixture::SetUp();
    _pSound->ClearRecords();
    Start();
  }
  void TearDown() override {
    wo.Clear();
    PlayerWeaponsFixture::TearDown();
  }
  void Take(WeaponType wt) {
    pen->m_iAvailableWeapons |= 1 << (wt - 1);
    pen->m_iCurrentWeapon = pen->m_iWantedWeapon = wt;
    pen->SetCurrentWeaponModel();
  }
  // Live entities of the class, made since the last call of Forget.
  template <class Class> std::vector<Class *> All() const {
    std::vector<Class *> apen;
    for (CEntity *penAny : wo.wo_apenEntities) {
      auto *penOne = dynamic_cast<Class *>(penAny);
      if (penOne != nullptr && !penOne->IsDestroyed() && penOne->en_ulID > m_ulForgotten)
        apen.push_back(penOne);
    }
    return apen;
  }
  void Forget() {
    for (CEntity *penAny : wo.wo_apenEntities)
      m_ulForgotten = std::max(m_ulForgotten, (ULONG)penAny->en_ulID);
  }
  ULONG m_ulForgotten = 0;
  // The sound objects the plays of a sound went to, in order.
  static std::vector<const CSoundObject *> PlayedOn(const char *strSound) {
    std::vector<const CSoundObject *> apso;
    for (const CSoundRecord *psr : _pSound->FindPlays(CTFileName(strSound)))
      apso.push_back(psr->sr_psoObject);
    return apso;
  }
};

// A release reaches the charge only while it waits for a tick: the shortest charge is one tick, power 1. A
// long hold is cut at 0.75 s (let go here before the launcher's pause ends, so that no second grenade
// follows), the weapon drawn back meanwhile and springing forward after.
TEST_F(PlayerWeaponsLaunchersTest, GrenadeSpeedGrowsWithTheCharge) {
  struct Case {
    TIME tmHold;
    FLOAT fSpeed;
  };
  // The release is seen a tick after it is sent.
  for (const Case &c : {Case{0.0f, 25.0f}, Case{0.3f, 20.0f + 5 * 7}, Case{0.9f, 20.0f + 5 * 15}}) {
    SCOPED_TRACE(c.tmHold);
    Forget();
    Take(WEAPON_GRENADELAUNCHER);
    pen->m_iGrenades = 5;
    Send(EFireWeapon());
    RunFor(c.tmHold);
    if (c.tmHold > 0.2f && c.tmHold < 0.75f) {
      EXPECT_GT(pen->m_fChargePull + pen->m_fChargePullOld, 0.0f);
    }
    Send(EReleaseWeapon());
    RunFor(1.0f);
    const std::vector<CProjectile *> apenGrenades = All<CProjectile>();
    ASSERT_EQ(apenGrenades.size(), 1U);
    EXPECT_EQ(apenGrenades[0]->m_prtType, PRT_GRENADE);
    EXPECT_FLOAT_EQ(apenGrenades[0]->m_fLaunchSpeed, c.fSpeed);
    EXPECT_EQ(pen->m_iGrenades, 4);
    EXPECT_EQ(pen->m_fChargePull, 0.0f);
    EXPECT_EQ(pen->m_tmChargeStart, 0.0f);
    EXPECT_EQ(Top(), W::StateIdle_01);
  }
}

// The player's own presses and releases, tick by tick: a hold of n ticks throws in the nth tick after the
// press, as the release is seen by that tick's charge step, at the speed of n ticks (the grenade launcher's
// cut at 15, 0.75 s); the kth charge tick draws the weapon back by step / (k + 2).
class LauncherChargeTest : public PlayerArenaTest {};

TEST_F(LauncherChargeTest, ChargeOverTicksHeldGivesSpeedAndPullBack) {
  struct Weapon {
    WeaponType wt;
    FLOAT fStep;
    INDEX ctCut;
    FLOAT fBase, fPerTick;
  };
  for (const Weapon &w : {Weapon{WEAPON_GRENADELAUNCHER, 0.125f, 15, 20.0f, 5.0f},
                          Weapon{WEAPON_IRONCANNON, 0.25f, 20, 60.0f, 4.0f}}) {
    for (INDEX ctHeld = 1; ctHeld <= 16; ctHeld++) {
      SCOPED_TRACE(testing::Message() << "weapon " << w.wt << ", held " << ctHeld);
      wo.Clear();
      Arena(FLOAT3D(0, 0, 0));
      CPlayerWeapons *plw = pen->GetPlayerWeapons();
      plw->m_iAvailableWeapons |= 1 << (w.wt - 1);
      plw->m_iCurrentWeapon = plw->m_iWantedWeapon = w.wt;
      plw->SetCurrentWeaponModel();
      plw->m_iGrenades = plw->m_iCannonballs = 5;
      // What was launched, and in which tick after the press.
      auto Launched = [&]() -> FLOAT {
        for (CEntity *penAny : wo.wo_apenEntities) {
          if (auto *penGrenade = dynamic_cast<CProjectile *>(penAny)) return penGrenade->m_fLaunchSpeed;
          if (auto *penBall = dynamic_cast<CCannonBall *>(penAny)) return penBall->m_fLaunchSpeed;
        }
        return -1.0f;
      };
      const INDEX ctThrowTick = std::min(ctHeld, w.ctCut);
      FLOAT fPull = 0.0f;
      for (INDEX iTick = 0; iTick <= ctThrowTick; iTick++) {
        Tick(FLOAT3D(0, 0, 0), iTick < ctHeld ? ButtonFire : 0);
        if (iTick > 0) {
          fPull += w.fStep / (FLOAT)(iTick + 2);
          EXPECT_NEAR(plw->m_fChargePull, fPull, 1e-5f) << "tick " << iTick;
        }
        if (iTick < ctThrowTick) {
          ASSERT_EQ(Launched(), -1.0f) << "tick " << iTick;
        }
      }
      EXPECT_FLOAT_EQ(Launched(), w.fBase + w.fPerTick * (FLOAT)ctThrowTick);
    }
  }
}

// A blast at the player's feet hurts the player, not the weapon holder and the animator it owns there.
TEST_F(LauncherChargeTest, ABlastHurtsThePlayerAndNotItsHelpers) {
  Arena(FLOAT3D(0, 0, 0));
  wo.wo_bLogDamage = true;
  _pConsole->Clear();
  CLiveEntity *apenHelpers[] = {pen->GetPlayerWeapons(), pen->GetPlayerAnimator()};
  pen->InflictRangeDamage(nullptr, DMT_EXPLOSION, 10.0f, Pos(), 4.0f, 8.0f);
  wo.HandleSentEvents();
  EXPECT_EQ(_pConsole->CountLinesWith("Damage 10.0 Explosion to Player "), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Damage 10.0 Explosion"), 1);
  for (CLiveEntity *penHelper : apenHelpers) {
    ASSERT_NE(penHelper, nullptr);
    EXPECT_EQ(penHelper->GetHealth(), 0.0f) << penHelper->GetClass()->dec_strName;
  }
}

// The charge steps shrink as 0.125 / (k + 2); the spring back grows tenfold a tick.
TEST_F(PlayerWeaponsLaunchersTest, GrenadeChargeDrawsTheWeaponBackInShrinkingSteps) {
  Take(WEAPON_GRENADELAUNCHER);
  pen->m_iGrenades = 5;
  Send(EFireWeapon());
  FLOAT fExpected = 0.0f;
  for (INDEX k = 1; k <= 4; k++) {
    RunFor(CTimer::TickQuantum);
    fExpected += 0.125f / (k + 2);
    EXPECT_NEAR(pen->m_fChargePull, fExpected, 1e-5f) << k;
  }
}

TEST_F(PlayerWeaponsLaunchersTest, LastRocketIsLaunchedAndANewWeaponChosen) {
  Take(WEAPON_ROCKETLAUNCHER);
  pen->m_iRockets = 1;
  pen->m_iBullets = 50;
  pen->m_iAvailableWeapons |= 1 << (WEAPON_TOMMYGUN - 1);
  Send(EFireWeapon());
  EXPECT_EQ(pen->m_iRockets, 0);
  const std::vector<CProjectile *> apenRockets = All<CProjectile>();
  ASSERT_EQ(apenRockets.size(), 1U);
  EXPECT_EQ(apenRockets[0]->m_prtType, PRT_ROCKET);
  EXPECT_EQ(apenRockets[0]->m_penLauncher, penPlayer);
  EXPECT_EQ(PlayedOn("Models\\Weapons\\RocketLauncher\\Sounds\\_Fire.wav").size(), 1U);
  Send(EReleaseWeapon());
  RunFor(2.0f);
  EXPECT_NE(pen->m_iWantedWeapon, WEAPON_ROCKETLAUNCHER);
  // An empty launcher fires nothing.
  _pSound->ClearRecords();
  Take(WEAPON_ROCKETLAUNCHER);
  Send(EFireWeapon());
  Send(EReleaseWeapon());
  RunFor(1.0f);
  EXPECT_EQ(PlayedOn("Models\\Weapons\\RocketLauncher\\Sounds\\_Fire.wav").size(), 0U);
}

// Ten flames a second after the start's, each older one tied to the next newer and the newest to the
// nozzle; the stop throws one more free of charge and unties the last.
TEST_F(PlayerWeaponsLaunchersTest, FlamerThrowsAChainOfFlames) {
  Take(WEAPON_FLAMER);
  pen->m_iNapalm = 100;
  Send(EFireWeapon());
  RunFor(pen->m_moWeapon.GetAnimLength(1) + 0.05f + 0.45f);
  std::vector<CProjectile *> apenFlames = All<CProjectile>();
  ASSERT_GE(apenFlames.size(), 5U);
  CProjectile *penNewest = static_cast<CProjectile *>(pen->m_penFlame.get());
  ASSERT_NE(penNewest, nullptr);
  EXPECT_EQ(penNewest->m_penChainLink, pen);
  INDEX ctLinkedToNewer = 0;
  for (CProjectile *penFlame : apenFlames)
    if (penFlame != penNewest && dynamic_cast<CProjectile *>(penFlame->m_penChainLink.get()) != nullptr)
      ctLinkedToNewer++;
  EXPECT_EQ(ctLinkedToNewer, (INDEX)apenFlames.size() - 1);
  const INDEX iNapalmBefore = pen->m_iNapalm;
  const size_t ctBefore = apenFlames.size();
  Send(EReleaseWeapon());
  RunFor(0.1f);
  EXPECT_EQ(All<CProjectile>().size(), ctBefore + 1);
  EXPECT_EQ(pen->m_iNapalm, iNapalmBefore);
  EXPECT_EQ(pen->m_penFlame, nullptr);
  RunFor(2.0f);
  EXPECT_EQ(Top(), W::StateIdle_01);
}

// With one napalm left the start's flame spends it, the loop does not run, the stop's flame still goes and
// a new weapon is chosen.
TEST_F(PlayerWeaponsLaunchersTest, FlamerWithOneNapalmLeft) {
  Take(WEAPON_FLAMER);
  pen->m_iNapalm = 1;
  Send(EFireWeapon());
  RunFor(pen->m_moWeapon.GetAnimLength(1) + 0.15f);
  EXPECT_EQ(pen->m_iNapalm, 0);
  EXPECT_EQ(All<CProjectile>().size(), 2U);
  RunFor(3.0f);
  EXPECT_NE(pen->m_iWantedWeapon, WEAPON_FLAMER);
}

// The barrels fire in turn, each on its own sound object: A, C, D, B.
TEST_F(PlayerWeaponsLaunchersTest, LaserBarrelsTakeTurns) {
  Take(WEAPON_LASER);
  pen->m_iCells = 50;
  Send(EFireWeapon());
  RunFor(0.5f);
  Send(EReleaseWeapon());
  RunFor(0.5f);
  const std::vector<const CSoundObject *> apso = PlayedOn("Models\\Weapons\\Laser\\Sounds\\_Fire.wav");
  ASSERT_GE(apso.size(), 5U);
  const CSoundObject *apsoOrder[4] = {&penPlayer->m_soWeaponSound1, &penPlayer->m_soWeaponSound3,
                                      &penPlayer->m_soWeaponSound4, &penPlayer->m_soWeaponSound2};
  for (size_t i = 0; i < apso.size(); i++)
    EXPECT_EQ(apso[i], apsoOrder[i % 4]) << i;
  EXPECT_EQ(pen->m_iCells, 50 - (INDEX)apso.size());
  EXPECT_EQ(All<CProjectile>().size(), apso.size());
}

// The cannon's speed grows by 4 a tick held; an odd count charges on A and fires on C, an even one on B and
// D.
TEST_F(PlayerWeaponsLaunchersTest, CannonChargeSetsSpeedAndAlternatesSoundObjects) {
  struct Case {
    INDEX ctBalls;
    TIME tmHold;
    FLOAT fSpeed;
    CSoundObject CPlayer::*psoCharge;
    CSoundObject CPlayer::*psoShot;
  };
  const Case acCases[] = {
      {3, 0.4f, 60.0f + 4 * 9, &CPlayer::m_soWeaponSound1, &CPlayer::m_soWeaponSound3},
      // Cut at a second; let go during the recoil, so that no second charge starts.
      {4, 1.1f, 60.0f + 4 * 20, &CPlayer::m_soWeaponSound2, &CPlayer::m_soWeaponSound4},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.ctBalls);
    Forget();
    _pSound->ClearRecords();
    Take(WEAPON_IRONCANNON);
    pen->m_iCannonballs = c.ctBalls;
    Send(EFireWeapon());
    RunFor(c.tmHold);
    Send(EReleaseWeapon());
    RunFor(3.0f);
    const std::vector<CCannonBall *> apenBalls = All<CCannonBall>();
    ASSERT_EQ(apenBalls.size(), 1U);
    EXPECT_NEAR(apenBalls[0]->m_fLaunchSpeed, c.fSpeed, 4.01f);
    EXPECT_EQ(pen->m_iCannonballs, c.ctBalls - 1);
    EXPECT_EQ(PlayedOn("Models\\Weapons\\Cannon\\Sounds\\Prepare.wav"),
              std::vector<const CSoundObject *>{&(penPlayer->*c.psoCharge)});
    EXPECT_EQ(PlayedOn("Models\\Weapons\\Cannon\\Sounds\\Fire.wav"),
              std::vector<const CSoundObject *>{&(penPlayer->*c.psoShot)});
    EXPECT_EQ(Top(), W::StateIdle_01);
  }
}

// The cannon put away during its charge fires nothing.
TEST_F(PlayerWeaponsLaunchersTest, CannonChangedDuringTheChargeFiresNothing) {
  Take(WEAPON_IRONCANNON);
  pen->m_iCannonballs = 3;
  Send(EFireWeapon());
  RunFor(0.2f);
  pen->m_iCurrentWeapon = WEAPON_COLT;
  Send(EReleaseWeapon());
  RunFor(1.0f);
  EXPECT_TRUE(All<CCannonBall>().empty());
  EXPECT_EQ(pen->m_iCannonballs, 3);
}

// The grenade launcher leaves its charge time in the minigun's saved speed; the minigun drawn after it still
// spins up from rest.
TEST_F(PlayerWeaponsLaunchersTest, MinigunAfterAGrenadeChargeSpinsUpFromRest) {
  RunFor(1.0f);
  Take(WEAPON_GRENADELAUNCHER);
  pen->m_iGrenades = 5;
  Send(EFireWeapon());
  RunFor(0.3f);
  Send(EReleaseWeapon());
  RunFor(1.0f);
  EXPECT_GT(pen->m_aMinigunSpeed, 0.0f);
  pen->m_iAvailableWeapons |= 1 << (WEAPON_MINIGUN - 1);
  pen->m_iBullets = 100;
  // The next weapon down the order from the grenade launcher.
  Select(-2);
  RunFor(3.0f);
  ASSERT_EQ(pen->m_iCurrentWeapon, WEAPON_MINIGUN);
  EXPECT_EQ(pen->m_aMinigunSpeed, 0.0f);
}

} // namespace
