// The knife and the chainsaw cut in a small arena: which of the fan's rays finds the target, the back-stab
// among players, the sprays and shakes, the chainsaw's cut rate and the knife's second try.
#include "Support/DoubleRecord.h"
#include "Support/PlayerArena.h"
#include "Support/TestDoubles.h"
#include "common/ClassNames.h"
#include "common/EntityFrame.h"
#include "enemy_ai/EnemyBase.h"

#include <Engine/Entities/ClassRegistry.h>

namespace MeleeTestClasses {

// The waiting enemy under the walker's class name, which the chainsaw sprays with sparks.
class CMeleeTestWalker : public CWaitingEnemy {};
VX_TEST_DOUBLE_RECORD(CMeleeTestWalker, CWaitingEnemy_DLLClass, CLASSNAME_WALKER, TCI_MELEE_TEST_WALKER);

} // namespace MeleeTestClasses

namespace {

using namespace MeleeTestClasses;
using W = CPlayerWeapons;

class PlayerWeaponsMeleeTest : public PlayerArenaTest {
protected:
  CPlayerWeapons *plw = nullptr;
  // Where the cuts start, the weapon's position on the eye plane.
  FLOAT3D vO;

  void SetUp() override {
    PlayerArenaTest::SetUp();
    _pClassRegistry->RegisterClass("Classes\\MeleeTestEnemy.ecl", &CWaitingEnemy_DLLClass);
    _pClassRegistry->RegisterClass("Classes\\MeleeTestWalker.ecl", &CMeleeTestWalker_DLLClass);
  }
  void TearDown() override {
    PlayerArenaTest::TearDown();
    _pClassRegistry->UnregisterClass("Classes\\MeleeTestEnemy.ecl");
    _pClassRegistry->UnregisterClass("Classes\\MeleeTestWalker.ecl");
  }
  // The arena with the weapon in hand, whose model and place set where the cuts start.
  void Start(const std::string &strExtra = "", WeaponType wt = WEAPON_KNIFE,
             const FLOAT3D &vStart = FLOAT3D(0, 0, 0)) {
    Arena(vStart, strExtra);
    plw = pen->GetPlayerWeapons();
    plw->m_iAvailableWeapons |= 1 << (wt - 1);
    plw->m_iCurrentWeapon = plw->m_iWantedWeapon = wt;
    plw->SetCurrentWeaponModel();
    CPlacement3D plCut;
    plw->CalcWeaponPosition(FLOAT3D(0, 0, 0), plCut, TRUE);
    vO = plCut.pl_PositionVector;
    wo.wo_bLogDamage = true;
    _pConsole->Clear();
  }
  // A wall across the centre ray, fAhead metres ahead of the cut's start. The rays are thick: a ray's
  // sphere touches what lies within the thickness of it.
  std::string Wall(FLOAT fAhead) const {
    return "brush\n  surface 0\n  box -0.2 0 " + std::to_string(vO(3) - fAhead - 0.2f) + " 0.3 4 " +
           std::to_string(vO(3) - fAhead) + "\nend\n";
  }
  // A small body with plenty of health, placed where a ray of the fan passes.
  CWaitingEnemy *AddEnemy(const FLOAT3D &vFromCut, CDLLEntityClass &dec = CWaitingEnemy_DLLClass) {
    auto *penEnemy =
        static_cast<CWaitingEnemy *>(wo.CreateEntity_t(CPlacement3D(vO + vFromCut, ANGLE3D(0, 0, 0)), &dec));
    penEnemy->SetBody(FLOATaabbox3D(FLOAT3D(-0.2f, -0.2f, -0.2f), FLOAT3D(0.2f, 0.2f, 0.2f)));
    penEnemy->m_fStartHealth = 1000.0f;
    penEnemy->Initialize();
    return penEnemy;
  }
  static FLOAT Taken(const CEntity *pen) {
    return 1000.0f - static_cast<const CLiveEntity *>(pen)->GetHealth();
  }
  const GoreSprayLaunchData &LastGore() const {
    return pen
        ->m_agsldGoreSprays[(pen->m_iNextGoreSpray + PLAYER_LAUNCH_RING_SIZE - 1) % PLAYER_LAUNCH_RING_SIZE];
  }
};

// The eye plane is found before the wall is built, so the wall's place is known only after a first start.
TEST_F(PlayerWeaponsMeleeTest, KnifeCentreOnAWallCutsTheWallOnly) {
  Start();
  const std::string strWall = Wall(1.0f);
  for (BOOL bWall : {TRUE, FALSE}) {
    SCOPED_TRACE(bWall);
    wo.Clear();
    Start(bWall ? strWall : "");
    // On the right-hand ray, halfway out.
    CWaitingEnemy *penEnemy = AddEnemy(FLOAT3D(1.0f, 0.0f, -1.5f));
    const INDEX iSpraysBefore = pen->m_iNextBulletSpray;
    EXPECT_TRUE(plw->CutWithKnife(0, 0, 3, 2, 0.5f, 50));
    if (bWall) {
      EXPECT_EQ(Taken(penEnemy), 0.0f);
      // Sparks from the ray's end, thrown back off the wall.
      EXPECT_EQ(pen->m_iNextBulletSpray, iSpraysBefore + 1);
      const BulletSprayLaunchData &bsl = pen->m_absldBulletSprays[iSpraysBefore % PLAYER_LAUNCH_RING_SIZE];
      EXPECT_NEAR(bsl.bsl_vPosition(3), vO(3) - 3.0f, 1e-3f);
      EXPECT_GT(bsl.bsl_vDirection(3), 0.0f);
    } else {
      EXPECT_EQ(Taken(penEnemy), 50.0f);
      EXPECT_EQ(pen->m_iNextBulletSpray, iSpraysBefore);
    }
  }
}

// The centre finds nothing; of the upper and right rays' targets the nearer one is cut.
TEST_F(PlayerWeaponsMeleeTest, KnifeSideRaysCutTheNearerTarget) {
  Start();
  CWaitingEnemy *penFar = AddEnemy(FLOAT3D(0.0f, 1.6f, -2.4f));
  CWaitingEnemy *penNear = AddEnemy(FLOAT3D(1.0f, 0.0f, -1.5f));
  EXPECT_TRUE(plw->CutWithKnife(0, 0, 3, 2, 0.5f, 50));
  EXPECT_EQ(Taken(penFar), 0.0f);
  EXPECT_EQ(Taken(penNear), 50.0f);
  // A model hit by a side ray leaves no gore: only the centre ray sprays.
  EXPECT_EQ(pen->m_iNextGoreSpray, 0);
}

TEST_F(PlayerWeaponsMeleeTest, KnifeBackstabsOnlyPlayersOutsideCooperativePlay) {
  struct Case {
    BOOL bCoop;
    FLOAT fVictimHeading;
    const char *strDamage;
    INDEX ctMessages;
  };
  const Case acCases[] = {
      {FALSE, 0.0f, "Damage 200.0 Close range to Player", 1},  // its back turned
      {FALSE, 40.0f, "Damage 200.0 Close range to Player", 1}, // within 50 degrees of it
      {FALSE, 60.0f, "Damage 50.0 Close range to Player", 0},
      {FALSE, 180.0f, "Damage 50.0 Close range to Player", 0}, // face to face
      {TRUE, 0.0f, "Damage 100.0 Close range to Player", 0},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.fVictimHeading);
    wo.Clear();
    _pNetwork->ResetSession();
    SetSession(SessionCoopOffset, c.bCoop);
    Start("player \"Victim\"\n  slot 1\n  position 0 0 -1.5\n  angles " + std::to_string(c.fVictimHeading) +
          " 0 0\n  model \"GravixTarro\"\n  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n");
    // The victim took its start too: it is put back in front of the tester.
    Place(1, FLOAT3D(0, 0, -1.5f), c.fVictimHeading);
    wo.wo_astrLogEventClasses.push_back("Player");
    EXPECT_TRUE(plw->CutWithKnife(0, 0, 3, 2, 0.5f, plw->KnifeDamage()));
    wo.HandleSentEvents();
    EXPECT_EQ(_pConsole->CountLinesWith(c.strDamage), 1) << c.strDamage;
    EXPECT_EQ(_pConsole->CountLinesWith("Event ECenterMessage to Player"), c.ctMessages);
  }
}

// A miss tries once more halfway through the wait; a hit waits it whole. Either way the swing ends with its
// animation. The player stands on a pillar, so that the lower ray finds no floor.
TEST_F(PlayerWeaponsMeleeTest, KnifeSwingTriesAgainAfterAMiss) {
  for (BOOL bTarget : {TRUE, FALSE}) {
    SCOPED_TRACE(bTarget);
    wo.Clear();
    Start("brush\n  box -0.4 0 -0.4 0.4 3 0.4\nend\n", WEAPON_KNIFE, FLOAT3D(0, 3, 0));
    if (bTarget) AddEnemy(FLOAT3D(0.0f, 0.0f, -1.5f));
    plw->SendEvent(EFireWeapon());
    wo.HandleSentEvents();
    const SLONG slTop = plw->GetStateAt(plw->GetStateCount() - 1);
    EXPECT_EQ(slTop, bTarget ? W::StateSwingKnife_01 : W::StateSwingKnife_03);
    EXPECT_TRUE(plw->m_iAnim == 4 || plw->m_iAnim == 5);
    EXPECT_EQ(plw->m_fAnimWaitTime, plw->m_iAnim == 4 ? 0.25f : 0.35f);
    plw->SendEvent(EReleaseWeapon());
    Idle(2.0f);
    EXPECT_EQ(plw->GetStateAt(plw->GetStateCount() - 1), W::StateIdle_01);
    // Fire is let go before the swing ends: one cut at the target, none more; a miss cuts air twice.
    EXPECT_EQ(_pConsole->CountLinesWith("Damage 50.0 Close range"), bTarget ? 1 : 0);
  }
}

// Against a wall with an enemy on the right-hand ray the last hitting ray wins: the enemy is cut, and the
// wall still throws sparks and shakes the view.
TEST_F(PlayerWeaponsMeleeTest, ChainsawLastHittingRayWins) {
  Start("", WEAPON_CHAINSAW);
  const std::string strWall = Wall(3.0f);
  wo.Clear();
  Start(strWall, WEAPON_CHAINSAW);
  CWaitingEnemy *penEnemy = AddEnemy(FLOAT3D(1.8f, 0.0f, -2.7f));
  EXPECT_TRUE(plw->CutWithChainsaw(0, 0, 3, 2, 1, 12.5f));
  EXPECT_EQ(Taken(penEnemy), 12.5f);
  EXPECT_EQ(pen->m_iNextBulletSpray, 1);
  EXPECT_EQ(pen->m_fShakeAmplitude, 0.85f);
  // Nothing at all: no target, and the faint shake of sawing air.
  wo.Clear();
  Start("", WEAPON_CHAINSAW);
  EXPECT_FALSE(plw->CutWithChainsaw(0, 0, 3, 2, 1, 12.5f));
  EXPECT_EQ(pen->m_fShakeAmplitude, 0.1f);
  EXPECT_NEAR(pen->m_tmShakeEnd, wo.CurrentTime() + 0.075f, 1e-4f);
}

TEST_F(PlayerWeaponsMeleeTest, ChainsawSpraysAWalkerWithSparksAtMostEveryFifthOfASecond) {
  Start("", WEAPON_CHAINSAW);
  CWaitingEnemy *penWalker = AddEnemy(FLOAT3D(0.0f, 0.0f, -1.5f), CMeleeTestWalker_DLLClass);
  EXPECT_TRUE(plw->CutWithChainsaw(0, 0, 3, 2, 1, 12.5f));
  EXPECT_EQ(pen->m_iNextGoreSpray, 1);
  EXPECT_EQ(LastGore().gsl_sptKind, SPT_ELECTRICITYSPARKS);
  EXPECT_EQ(LastGore().gsl_fDamagePower, 30.0f);
  EXPECT_EQ(pen->m_fShakeAmplitude, 1.1f);
  Idle(0.15f);
  EXPECT_TRUE(plw->CutWithChainsaw(0, 0, 3, 2, 1, 12.5f));
  EXPECT_EQ(pen->m_iNextGoreSpray, 1);
  Idle(0.1f);
  EXPECT_TRUE(plw->CutWithChainsaw(0, 0, 3, 2, 1, 12.5f));
  EXPECT_EQ(pen->m_iNextGoreSpray, 2);
  EXPECT_EQ(Taken(penWalker), 3 * 12.5f);
  // An enemy of no listed class bleeds.
  penWalker->Destroy();
  AddEnemy(FLOAT3D(0.0f, 0.0f, -1.5f));
  Idle(0.25f);
  plw->CutWithChainsaw(0, 0, 3, 2, 1, 12.5f);
  EXPECT_EQ(LastGore().gsl_sptKind, SPT_BLOOD);
  EXPECT_EQ(LastGore().gsl_fDamagePower, 4.0f);
}

// After its start the chainsaw cuts every 0.05 s while fire is held: 250 hit points a second, 200 in
// cooperative play; let go, it stops and idles.
TEST_F(PlayerWeaponsMeleeTest, ChainsawCutsTwentyTimesASecond) {
  for (BOOL bCoop : {FALSE, TRUE}) {
    SCOPED_TRACE(bCoop);
    wo.Clear();
    _pNetwork->ResetSession();
    SetSession(SessionCoopOffset, bCoop);
    Start("", WEAPON_CHAINSAW);
    CWaitingEnemy *penEnemy = AddEnemy(FLOAT3D(0.0f, 0.0f, -1.5f));
    plw->SendEvent(EFireWeapon());
    wo.HandleSentEvents();
    EXPECT_EQ(plw->GetStateAt(plw->GetStateCount() - 1), W::StateChainsawFire_01);
    const TIME tmStart = ClampDn(plw->m_moWeapon.GetAnimLength(1) - 0.05f, 0.0f);
    Idle(tmStart + 1.0f);
    const FLOAT fCut = bCoop ? 10.0f : 12.5f;
    EXPECT_NEAR(Taken(penEnemy), 20 * fCut, fCut);
    EXPECT_EQ(plw->m_moWeapon.GetAnim(), 3);
    plw->SendEvent(EReleaseWeapon());
    const FLOAT fTaken = Taken(penEnemy);
    Idle(plw->m_moWeapon.GetAnimLength(2) + 0.2f);
    EXPECT_LE(Taken(penEnemy) - fTaken, fCut);
    EXPECT_EQ(plw->GetStateAt(plw->GetStateCount() - 1), W::StateIdle_01);
    EXPECT_GE(Plays("ModelsZT\\Weapons\\Chainsaw\\Sounds\\EndFire.wav"), 1);
  }
}

} // namespace
