// The hit-scan weapons fired at a body ahead: the bullet's damage in and outside cooperative play, the colt
// magazine and its reload, the sounds and the range sound that wakes enemies.
#include "PlayerWeaponsFixture.h"
#include "Support/TestDoubles.h"
#include "common/EntityFrame.h"
#include "enemy_ai/EnemyBase.h"
#include "player/PlayerHooks.h"
#include "projectiles/Bullet.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

namespace {

using W = CPlayerWeapons;

class PlayerWeaponsBulletsTest : public PlayerWeaponsFixture {
protected:
  // An enemy with a large body straight ahead of the player, counting the noises it hears.
  CWaitingEnemy *penEnemy = nullptr;
  void SetUp() override {
    PlayerWeaponsFixture::SetUp();
    _pClassRegistry->RegisterClass("Classes\\BulletTestEnemy.ecl", &CWaitingEnemy_DLLClass);
    Start();
    penEnemy = static_cast<CWaitingEnemy *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 1, -10), ANGLE3D(0, 0, 0)), &CWaitingEnemy_DLLClass));
    penEnemy->SetBody(FLOATaabbox3D(FLOAT3D(-3.0f, -3.0f, -1.0f), FLOAT3D(3.0f, 3.0f, 1.0f)));
    penEnemy->m_fStartHealth = 1000.0f;
    penEnemy->Initialize();
  }
  void TearDown() override {
    wo.Clear();
    _pClassRegistry->UnregisterClass("Classes\\BulletTestEnemy.ecl");
    PlayerWeaponsFixture::TearDown();
  }
  // Holds fire for one shot, then lets go and lets the shot and the weapon settle.
  void OneShot() {
    Send(EFireWeapon());
    Send(EReleaseWeapon());
    RunFor(3.0f);
  }
  FLOAT DamageDone() const { return 1000.0f - penEnemy->GetHealth(); }
};

TEST_F(PlayerWeaponsBulletsTest, ColtShotHitsTheBodyAheadAndWakesIt) {
  FLOAT afDamage[2] = {};
  for (BOOL bCoop : {FALSE, TRUE}) {
    SCOPED_TRACE(bCoop);
    sp.sp_bCoopGame = bCoop;
    penEnemy->SetHealth(1000.0f);
    penEnemy->m_ctSounds = 0;
    pen->m_tmRangeSoundSpawned = -1.0f;
    Send(EFireWeapon());
    EXPECT_EQ(Top(), W::StateFireColt_01);
    EXPECT_EQ(pen->m_iColtBullets, 5);
    EXPECT_TRUE(penPlayer->m_soWeaponSound1.IsPlaying());
    EXPECT_EQ(penEnemy->m_ctSounds, 1);
    afDamage[bCoop] = DamageDone();
    Send(EReleaseWeapon());
    RunFor(3.0f);
    EXPECT_EQ(Top(), W::StateIdle_01);
    pen->m_iColtBullets = 6;
  }
  EXPECT_GT(afDamage[1], 0.0f);
  // Twice the damage outside cooperative play.
  EXPECT_FLOAT_EQ(afDamage[0], 2.0f * afDamage[1]);
}

// Whatever fires, one noise per half second: a shot 0.4 s after the last one wakes nobody.
TEST_F(PlayerWeaponsBulletsTest, RangeSoundIsSentAtMostEveryHalfSecond) {
  RunFor(1.0f);
  pen->SpawnRangeSound(50.0f);
  wo.HandleSentEvents();
  EXPECT_EQ(penEnemy->m_ctSounds, 1);
  RunFor(0.4f);
  pen->SpawnRangeSound(40.0f);
  wo.HandleSentEvents();
  EXPECT_EQ(penEnemy->m_ctSounds, 1);
  RunFor(0.2f);
  pen->SpawnRangeSound(40.0f);
  wo.HandleSentEvents();
  EXPECT_EQ(penEnemy->m_ctSounds, 2);
  // Out of range nobody hears it.
  RunFor(1.0f);
  pen->SpawnRangeSound(5.0f);
  wo.HandleSentEvents();
  EXPECT_EQ(penEnemy->m_ctSounds, 2);
}

TEST_F(PlayerWeaponsBulletsTest, ColtReloadsWhenTheMagazineRunsEmpty) {
  pen->m_iColtBullets = 1;
  Send(EFireWeapon());
  Send(EReleaseWeapon());
  EXPECT_EQ(pen->m_iColtBullets, 0);
  while (Top() == W::StateFireColt_01)
    RunFor(CTimer::TickQuantum);
  // The empty magazine turns the shot into the reload.
  EXPECT_EQ(Top(), W::StateReloadColt_01);
  EXPECT_TRUE(penPlayer->m_soWeaponSound2.IsPlaying());
  EXPECT_EQ(pen->m_moWeapon.GetAnim(), 9);
  RunFor(3.0f);
  EXPECT_EQ(pen->m_iColtBullets, 6);
  EXPECT_EQ(Top(), W::StateIdle_01);
}

TEST_F(PlayerWeaponsBulletsTest, ReloadOfAFullMagazineDoesNothing) {
  Send(EReloadWeapon());
  EXPECT_EQ(Top(), W::StateIdle_01);
  EXPECT_FALSE(penPlayer->m_soWeaponSound2.IsPlaying());
}

// Both guns fire and hit; only the right one takes a cartridge, and the last one reloads both.
TEST_F(PlayerWeaponsBulletsTest, DoubleColtFiresBothGunsOnOneCartridge) {
  pen->m_iAvailableWeapons |= 0x4;
  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_DOUBLECOLT;
  pen->m_iColtBullets = 1;
  Send(EFireWeapon());
  Send(EReleaseWeapon());
  EXPECT_EQ(Top(), W::StateFireDoubleColt_01);
  const FLOAT fRightGun = DamageDone();
  EXPECT_GT(fRightGun, 0.0f);
  while (Top() == W::StateFireDoubleColt_01)
    RunFor(CTimer::TickQuantum);
  EXPECT_EQ(Top(), W::StateFireDoubleColt_03);
  EXPECT_EQ(pen->m_iColtBullets, 0);
  EXPECT_EQ(pen->m_iSecondFlare, 2);
  EXPECT_FLOAT_EQ(DamageDone(), 2.0f * fRightGun);
  EXPECT_TRUE(penPlayer->m_soWeaponSound2.IsPlaying());
  // The guns reload one after the other, each with its own sound.
  while (Top() == W::StateFireDoubleColt_03)
    RunFor(CTimer::TickQuantum);
  EXPECT_EQ(Top(), W::StateReloadDoubleColt_01);
  EXPECT_TRUE(penPlayer->m_soWeaponSound3.IsPlaying());
  while (Top() == W::StateReloadDoubleColt_01)
    RunFor(CTimer::TickQuantum);
  EXPECT_EQ(Top(), W::StateReloadDoubleColt_03);
  EXPECT_TRUE(penPlayer->m_soWeaponSound4.IsPlaying());
  EXPECT_EQ(pen->m_moWeaponSecond.GetAnim(), 9);
  RunFor(5.0f);
  EXPECT_EQ(pen->m_iColtBullets, 6);
  EXPECT_EQ(Top(), W::StateIdle_01);
}

// The last shell fires all seven pellets, then another weapon is chosen; the puff of smoke goes into the
// ring.
TEST_F(PlayerWeaponsBulletsTest, SingleShotgunFiresItsLastShellAndChangesWeapon) {
  pen->m_iAvailableWeapons |= 0x8;
  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_SINGLESHOTGUN;
  pen->m_iShells = 1;
  const INDEX iNext = penPlayer->m_iNextShell;
  Send(EFireWeapon());
  Send(EReleaseWeapon());
  EXPECT_EQ(Top(), W::StateFireSingleShotgun_01);
  EXPECT_FLOAT_EQ(DamageDone(), 7 * 10.0f);
  EXPECT_EQ(pen->m_iShells, 0);
  EXPECT_EQ(penPlayer->m_asldShells[iNext].sld_shkKind, SHK_SMOKE_PUFF);
  EXPECT_EQ(penPlayer->m_iNextShell, (iNext + 1) % PLAYER_LAUNCH_RING_SIZE);
  RunFor(0.5f);
  // The spent shell after the first wait.
  EXPECT_EQ(penPlayer->m_asldShells[(iNext + 1) % PLAYER_LAUNCH_RING_SIZE].sld_shkKind, SHK_SHOTGUN_SHELL);
  RunFor(3.0f);
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_COLT);
}

TEST_F(PlayerWeaponsBulletsTest, DoubleShotgunWithOneShellDoesNotFire) {
  pen->m_iAvailableWeapons |= 0x10;
  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_DOUBLESHOTGUN;
  pen->m_iShells = 1;
  Send(EFireWeapon());
  EXPECT_EQ(DamageDone(), 0.0f);
  EXPECT_EQ(pen->m_iShells, 1);
  EXPECT_NE(pen->m_iWantedWeapon, WEAPON_DOUBLESHOTGUN);
}

// Fourteen pellets on two shells; with the weapons hidden the ring is left alone.
TEST_F(PlayerWeaponsBulletsTest, DoubleShotgunBlastAndHiddenWeaponsWriteNoRecords) {
  pen->m_iAvailableWeapons |= 0x10;
  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_DOUBLESHOTGUN;
  pen->m_iShells = 10;
  const INDEX iSaved = hud_bShowWeapon;
  hud_bShowWeapon = 0;
  const INDEX iNext = penPlayer->m_iNextShell;
  Send(EFireWeapon());
  Send(EReleaseWeapon());
  hud_bShowWeapon = iSaved;
  EXPECT_FLOAT_EQ(DamageDone(), 14 * 10.0f);
  EXPECT_EQ(pen->m_iShells, 8);
  EXPECT_EQ(penPlayer->m_iNextShell, iNext);
  EXPECT_EQ(penPlayer->m_soWeaponSound1.so_fFalloff, 50.0f);
}

// Ten shots a second; at the stop one smoke trail for every six bullets fired, capped at a hundred bullets.
TEST_F(PlayerWeaponsBulletsTest, TommyGunBurstRateAndSmoke) {
  struct Case {
    INDEX iFrom, iTo, ctSmoke;
  };
  for (const Case &c : {Case{100, 40, 10}, Case{300, 0, 17}}) {
    SCOPED_TRACE(c.iFrom);
    pen->m_iAvailableWeapons |= 0x20;
    pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_TOMMYGUN;
    pen->m_iMaxBullets = 500;
    pen->m_iBullets = c.iFrom;
    const TIME tmStart = wo.CurrentTime();
    Send(EFireWeapon());
    EXPECT_EQ(pen->m_iBulletsOnFireStart, c.iFrom);
    while (pen->m_iBullets > c.iTo)
      RunFor(CTimer::TickQuantum);
    EXPECT_NEAR(wo.CurrentTime() - tmStart, (c.iFrom - c.iTo - 1) * 0.1f, 0.051f);
    Send(EReleaseWeapon());
    RunFor(0.5f);
    const INDEX iLast = penPlayer->m_iNextShell + PLAYER_LAUNCH_RING_SIZE;
    for (INDEX i = 1; i <= c.ctSmoke; i++)
      EXPECT_EQ(penPlayer->m_asldShells[(iLast - i) % PLAYER_LAUNCH_RING_SIZE].sld_shkKind, SHK_SMOKE_TRAIL)
          << i;
    EXPECT_NE(penPlayer->m_asldShells[(iLast - c.ctSmoke - 1) % PLAYER_LAUNCH_RING_SIZE].sld_shkKind,
              SHK_SMOKE_TRAIL);
    EXPECT_EQ(penPlayer->m_soWeaponSound1.so_f3DVolume, 0.0f);
    RunFor(3.0f);
  }
}

TEST_F(PlayerWeaponsBulletsTest, SniperDamageByZoomAndTrailEnds) {
  struct Case {
    BOOL bZoomed, bCoop;
    FLOAT fDamage;
  };
  pen->m_iAvailableWeapons |= 0x1000;
  for (const Case &c :
       {Case{FALSE, FALSE, 30}, Case{TRUE, FALSE, 90}, Case{FALSE, TRUE, 75}, Case{TRUE, TRUE, 300}}) {
    SCOPED_TRACE(c.bZoomed * 2 + c.bCoop);
    sp.sp_bCoopGame = c.bCoop;
    pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_SNIPER;
    pen->m_iSniperBullets = 5;
    penEnemy->SetHealth(1000.0f);
    pen->m_bSniping = c.bZoomed;
    Send(EFireWeapon());
    Send(EReleaseWeapon());
    EXPECT_EQ(Top(), W::StateFireSniper_01);
    EXPECT_FLOAT_EQ(DamageDone(), c.fDamage);
    EXPECT_EQ(pen->m_iSniperBullets, 4);
    EXPECT_EQ(pen->m_tmLastSniperFire, wo.CurrentTime());
    // On the body's front, give or take the ray's width.
    EXPECT_NEAR(pen->m_vBulletTarget(3), -9.0f, 0.15f);
    RunFor(1.3f);
    EXPECT_NE(Top(), W::StateIdle_01);
    RunFor(0.1f);
    EXPECT_EQ(Top(), W::StateIdle_01);
  }
  // Into nothing the trail runs 500 m straight ahead.
  penEnemy->SetFlags(penEnemy->GetFlags() & ~ENF_ALIVE);
  penEnemy->en_aboxCollision.clear();
  pen->m_bSniping = TRUE;
  pen->m_iSniperBullets = 5;
  Send(EFireWeapon());
  Send(EReleaseWeapon());
  EXPECT_NEAR((pen->m_vBulletTarget - pen->m_vBulletSource).Length(), 500.0f, 0.01f);
}

// Half a second of spin-up without bullets, then one a tick; dry it spins on, and smoke follows the burst.
TEST_F(PlayerWeaponsBulletsTest, MinigunSpinsUpFiresEveryTickAndSpinsDry) {
  pen->m_iAvailableWeapons |= 0x40;
  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_MINIGUN;
  pen->m_iBullets = 25;
  Send(EFireWeapon());
  EXPECT_EQ(Top(), W::StateMiniGunSpinUp_01);
  RunFor(0.45f);
  EXPECT_EQ(pen->m_iBullets, 25);
  EXPECT_FLOAT_EQ(DamageDone(), 0.0f);
  while (Top() != W::StateMiniGunFire_01)
    RunFor(CTimer::TickQuantum);
  EXPECT_FLOAT_EQ(pen->m_aMinigunSpeed, 500.0f);
  EXPECT_EQ(pen->m_iBullets, 24);
  RunFor(10 * CTimer::TickQuantum);
  EXPECT_EQ(pen->m_iBullets, 14);
  EXPECT_FLOAT_EQ(DamageDone(), 11 * 10.0f);
  // Out of bullets the barrels keep turning; the burst's 25 bullets leave two trails.
  const INDEX iNext = penPlayer->m_iNextShell;
  RunFor(1.0f);
  EXPECT_EQ(pen->m_iBullets, 0);
  EXPECT_FALSE(pen->m_bHasAmmo);
  EXPECT_EQ(Top(), W::StateMiniGunFire_01);
  EXPECT_EQ((penPlayer->m_iNextShell - iNext + PLAYER_LAUNCH_RING_SIZE) % PLAYER_LAUNCH_RING_SIZE, 14 + 2);
  const ANGLE aBefore = pen->m_aMinigunRotation;
  RunFor(CTimer::TickQuantum);
  EXPECT_FLOAT_EQ(pen->m_aMinigunRotation - aBefore, 500.0f * CTimer::TickQuantum);
  // Released empty, the spin-down asks for another weapon, and the change stops the barrels at once.
  Send(EReleaseWeapon());
  RunFor(0.2f);
  EXPECT_EQ(pen->m_aMinigunSpeed, 0.0f);
  EXPECT_NE(pen->m_iWantedWeapon, WEAPON_MINIGUN);
}

TEST_F(PlayerWeaponsBulletsTest, MinigunSpinsDownSlowlyWithBulletsLeft) {
  pen->m_iAvailableWeapons |= 0x40;
  pen->m_iCurrentWeapon = pen->m_iWantedWeapon = WEAPON_MINIGUN;
  pen->m_iBullets = 100;
  Send(EFireWeapon());
  RunFor(1.0f);
  Send(EReleaseWeapon());
  RunFor(1.5f);
  EXPECT_NEAR(pen->m_aMinigunSpeed, 250.0f, 10.0f);
  RunFor(2.0f);
  EXPECT_EQ(pen->m_aMinigunSpeed, 0.0f);
  EXPECT_EQ(Top(), W::StateIdle_01);
}

} // namespace
