// Each projectile type's set-up: its model, launch, flight, damage, flags, lingering and health as a shooter
// sees them right after the launch, and the damage that depends on the game mode or the difficulty.
#include "ProjectileFixture.h"

#include <Engine/Models/Resources.h>

#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>

#include "enemy_ai/EnemyBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace ProjectileTestClasses;

namespace {

// Component n of the projectile class.
ULONG Component(INDEX n) {
  // The class number sits above the low eight bits and n fills them: n = 5 gives 501 * 256 + 5 =
  // 128261. So n must stay below 256, or it would spill into the class number; the highest one in
  // the table is 221.
  return (501UL << 8) | (ULONG)n;
}

// Searches the class's component table from the start. An id that is not in it gives a default
// file name instead of an error, so a wrong number in a row shows up as a name that does not
// match.
CTFileName ComponentFile(ULONG ulId) {
  for (INDEX i = 0; i < CProjectile_DLLClass.dec_ctComponents; i++) {
    const CEntityComponent &ec = CProjectile_DLLClass.dec_aecComponents[i];
    if (ec.ec_ulId == ulId) return ec.FileName();
  }
  return CTFileName();
}

// The flags that several types share, kept once and named by a letter in the rows. Both masks are
// compared whole, so one flag too many fails just like one too few.
struct FlagGroup {
  char fg_chGroup;
  ULONG fg_ulPhysics;
  ULONG fg_ulCollision;
};
// The eight groups use only two collision masks between them. A and D have the same physics flags
// and differ in collision alone, and so do F and C, and H and E.
constexpr FlagGroup _afgGroups[] = {
    {'A', 0xA0000204, 0x00A3AC08}, {'B', 0x60000206, 0x00A3AC08}, {'C', 0x20000204, 0x00238C04},
    {'D', 0xA0000204, 0x00238C04}, {'E', 0x20000207, 0x00238C04}, {'F', 0x20000204, 0x00A3AC08},
    {'G', 0x20000206, 0x00238C04}, {'H', 0x20000207, 0x00A3AC08},
};

// The speed of the launch event the tests give, for the types that fly at it.
constexpr FLOAT GivenSpeed = 20.0f;
// AtGiven is read in the speed column and None in the health column. They share the value -1,
// which is no trouble as long as each stays in its own column. The marker for the blast goes in
// the lingering column, where no real time is negative.
constexpr FLOAT AtGiven = -1.0f;
constexpr FLOAT None = -1.0f;
// The meteor lingers while its blast plays.
constexpr FLOAT BlastLength = -2.0f;

// One row of the table below: what a type must look like right after its launch. The other tests
// here use the rows as the list of types that have a set-up, so a new row is picked up by them
// too.
struct SetupCase {
  ProjectileType prt;
  char chGroup;
  // Model and texture are component numbers, turned into ids by Component(). A texture of 0 means
  // that the row makes no claim about it and the check is skipped.
  INDEX iModel;
  INDEX iTexture;
  // Free flight starts at a speed, propelled flight keeps one; the grenade's lob adds 5 m/s upward.
  bool bFree;
  // In m/s, or AtGiven for a type that takes its speed from the launch event.
  FLOAT fSpeed;
  ProjectileMovingType pmt;
  FLOAT fFlyTime;
  // In a cooperative game at normal difficulty.
  FLOAT fDirect;
  FLOAT fRange;
  // One letter for each switch that must be on: E explodes, L has a light, S can hit its own type,
  // D hits when it is killed. A letter left out means that the switch must be off.
  const char *strFlags;
  // Seconds the projectile stays after its hit, or BlastLength for a time worked out from the
  // sound.
  FLOAT fLinger;
  FLOAT fHealth;
};

// clang-format off
const SetupCase _ascSetups[] = {
    {PRT_ROCKET, 'A', 5, 6, false, 30, MoveFly, 30, 100, 50, "ELSD", 1.125f, 5},
    {PRT_WALKER_ROCKET, 'A', 5, 6, false, 30, MoveFly, 30, 100, 50, "ELSD", 1.125f, 5},
    {PRT_GRENADE, 'B', 10, 11, true, AtGiven, MoveSlide, 3, 75, 100, "ELSD", 0, 20},
    {PRT_FLAME, 'C', 15, 0, false, 25, MoveSlide, 1, 10, 0, "L", 0.3f, None},
    {PRT_LASER_RAY, 'A', 50, 51, false, 120, MoveFly, 3, 20, 0, "L", 0, None},
    {PRT_CATMAN_FIRE, 'D', 20, 21, false, 15, MoveFly, 5, 5, 0, "L", 0, None},
    {PRT_HEADMAN_FIRECRACKER, 'E', 30, 31, false, 25, MoveSlide, 5, 4, 0, "", 0, None},
    {PRT_HEADMAN_ROCKETMAN, 'D', 32, 33, false, 30, MoveFly, 5, 5, 0, "L", 0, None},
    {PRT_HEADMAN_BOMBER, 'B', 36, 37, true, AtGiven, MoveFly, 2.5f, 10, 15, "ESD", 0, 5},
    {PRT_BONEMAN_FIRE, 'D', 60, 61, false, 30, MoveSlide, 5, 10, 0, "", 0, None},
    {PRT_WOMAN_FIRE, 'D', 65, 66, false, 30, MoveFly, 5, 8, 0, "L", 0, None},
    {PRT_DRAGONMAN_FIRE, 'C', 70, 71, false, 30, MoveFly, 5, 7, 0, "L", 0, None},
    {PRT_DRAGONMAN_STRONG_FIRE, 'C', 70, 72, false, 40, MoveFly, 5, 14, 0, "L", 0, None},
    {PRT_STONEMAN_FIRE, 'F', 80, 90, false, 30, MoveSlide, 5, 7, 0, "D", 0, 10},
    {PRT_STONEMAN_BIG_FIRE, 'F', 80, 90, false, 50, MoveSlide, 5, 12.5f, 0, "D", 0, 20},
    {PRT_STONEMAN_LARGE_FIRE, 'F', 80, 90, false, 80, MoveSlide, 5, 20, 0, "D", 0, 40},
    {PRT_LAVAMAN_STONE, 'F', 85, 95, false, 30, MoveSlide, 5, 7, 0, "D", 0, 10},
    {PRT_ICEMAN_FIRE, 'F', 81, 91, false, 30, MoveSlide, 5, 7, 0, "D", 0, 10},
    {PRT_ICEMAN_BIG_FIRE, 'F', 81, 91, false, 50, MoveSlide, 5, 12.5f, 0, "D", 0, 20},
    {PRT_ICEMAN_LARGE_FIRE, 'F', 81, 91, false, 80, MoveSlide, 5, 20, 0, "D", 0, 40},
    {PRT_LAVAMAN_BIG_BOMB, 'B', 83, 93, true, AtGiven, MoveFly, 20, 20, 10, "ED", 4, 30},
    {PRT_LAVAMAN_BOMB, 'B', 83, 93, true, AtGiven, MoveFly, 20, 10, 5, "ED", 4, 10},
    {PRT_HUANMAN_FIRE, 'D', 105, 106, false, 30, MoveFly, 5, 10, 0, "L", 0, None},
    {PRT_FISHMAN_FIRE, 'D', 110, 111, false, 30, MoveFly, 5, 5, 0, "L", 0, None},
    {PRT_MANTAMAN_FIRE, 'D', 120, 121, false, 35, MoveFly, 5, 7, 0, "L", 0, None},
    {PRT_CYBORG_LASER, 'D', 130, 132, false, 60, MoveFly, 4, 5, 0, "L", 0, None},
    {PRT_CYBORG_BOMB, 'B', 133, 134, true, AtGiven, MoveFly, 2.5f, 10, 15, "ESD", 0, 5},
    {PRT_LAVA_COMET, 'G', 40, 41, true, AtGiven, MoveFly, 5, 5, 5, "E", 0, None},
    {PRT_BEAST_PROJECTILE, 'F', 140, 141, false, 60, MoveGuided, 10, 10, 0, "D", 0, 10},
    {PRT_BEAST_BIG_PROJECTILE, 'F', 140, 142, false, 60, MoveGuidedFast, 10, 20, 0, "", 0, 10000},
    {PRT_BEAST_DEBRIS, 'B', 140, 141, true, 20, MoveFly, 10, 0, 0, "D", 0, 1},
    {PRT_BEAST_BIG_DEBRIS, 'B', 140, 142, true, 20, MoveFly, 10, 0, 0, "D", 0, 1},
    {PRT_DEVIL_LASER, 'D', 130, 132, false, 100, MoveFly, 5, 10, 0, "L", 0, None},
    {PRT_DEVIL_ROCKET, 'A', 5, 6, false, 60, MoveFly, 50, 50, 50, "ELSD", 1.125f, 25},
    {PRT_DEVIL_GUIDED_PROJECTILE, 'F', 140, 142, false, 80, MoveGuided, 20, 20, 0, "D", 0, 30},
    {PRT_GRUNT_PROJECTILE_SOL, 'D', 135, 136, false, 45, MoveFly, 3, 10, 0, "L", 0, None},
    {PRT_GRUNT_PROJECTILE_COM, 'D', 135, 137, false, 55, MoveFly, 3, 10, 0, "L", 0, None},
    {PRT_GUFFY_PROJECTILE, 'D', 170, 171, false, 50, MoveFly, 30, 10, 10, "EL", 1.125f, 10000},
    {PRT_DEMON_FIREBALL, 'F', 150, 151, false, 100, MoveGuidedFast, 12, 20, 0, "D", 0, 10000},
    {PRT_SHOOTER_WOODEN_DART, 'A', 160, 161, false, 30, MoveFly, 10, 10, 0, "D", 1.125f, 5},
    {PRT_SHOOTER_FIREBALL, 'A', 140, 142, false, 30, MoveFly, 10, 15, 0, "LD", 0.125f, 5},
    {PRT_SHOOTER_FLAME, 'A', 15, 0, false, 10, MoveFly, 1, 3, 0, "L", 0.3f, None},
    {PRT_LARVA_PLASMA, 'D', 174, 175, false, 60, MoveFlyRebounding, 30, 30, 30, "EL", 0.05f, 100},
    {PRT_LARVA_TAIL_PROJECTILE, 'H', 176, 177, false, 30, MoveGuidedSlide, 12, 10, 0, "D", 0, 10},
    {PRT_AIRELEMENTAL_WIND, 'E', 180, 181, false, 50, MoveSlide, 5, 20, 0, "", 0, None},
    {PRT_AFTERBURNER_DEBRIS, 'G', 220, 221, true, AtGiven, MoveFly, 10, 0, 0, "E", 2, None},
    {PRT_METEOR, 'A', 83, 93, false, AtGiven, MoveFly, 30, 100, 100, "ES", BlastLength, 100},
};
// clang-format on

bool HasFlag(const char *strFlags, char ch) {
  // The order of the letters in a row does not matter.
  return std::strchr(strFlags, ch) != nullptr;
}

// Launches each type at y = 100, away from everything else, and compares it with its row before
// any tick runs. The launcher is at rest, so it adds nothing to the flame's 25 m/s.
TEST_F(ProjectileTest, EveryTypeIsSetUpAsItsRowSays) {
  for (const SetupCase &c : _ascSetups) {
    SCOPED_TRACE(ProjectileType_enum.NameForValue(c.prt));
    CProjectile *pen =
        Launch(c.prt, CPlacement3D(FLOAT3D(0, 100, 0), ANGLE3D(0, 0, 0)), nullptr, GivenSpeed, 1.0f);
    CEntityPointer penKeep(pen);
    const FlagGroup *pfg = nullptr;
    for (const FlagGroup &fg : _afgGroups) {
      if (fg.fg_chGroup == c.chGroup) pfg = &fg;
    }
    // A row with a letter that no group has would leave this null; the test stops here instead of
    // reading through it.
    ASSERT_NE(pfg, nullptr);
    EXPECT_EQ(pen->GetPhysicsFlags(), pfg->fg_ulPhysics);
    EXPECT_EQ(pen->GetCollisionFlags(), pfg->fg_ulCollision);

    CModelObject *pmo = pen->GetModelObject();
    ASSERT_NE(pmo, nullptr);
    ASSERT_NE(pmo->GetData(), nullptr);
    // Compares file names, so the row is checked against the component table of the class and not
    // against another loaded copy.
    EXPECT_EQ(pmo->GetData()->GetName(), ComponentFile(Component(c.iModel)));
    if (c.iTexture != 0) {
      ASSERT_NE(pmo->mo_toTexture.GetData(), nullptr);
      EXPECT_EQ(pmo->mo_toTexture.GetData()->GetName(), ComponentFile(Component(c.iTexture)));
    }

    // AtGiven becomes the 20 m/s that the launch above passes in; other rows keep their own speed,
    // whatever the event says.
    const FLOAT fSpeed = c.fSpeed == AtGiven ? GivenSpeed : c.fSpeed;
    if (c.bFree) {
      // The lob is at right angles to the throw, so the grenade's speed is the root of 20 * 20 + 5
      // * 5, about 20.6 m/s. For the other free types the lob is 0 and the speed is the row's own.
      const FLOAT fLob = c.prt == PRT_GRENADE ? 5.0f : 0.0f;
      // A free projectile is thrown once, so its speed is in the current translation. A propelled
      // one is driven all the time, so its speed is in the desired translation.
      EXPECT_NEAR(pen->en_vCurrentTranslationAbsolute.Length(), std::hypot(fSpeed, fLob), 1e-3f);
      EXPECT_TRUE(pen->en_bFreeFlight);
    } else {
      EXPECT_NEAR(pen->GetDesiredTranslation().Length(), fSpeed, 1e-3f);
      EXPECT_FALSE(pen->en_bFreeFlight);
    }
    EXPECT_EQ(pen->m_pmtMovingType, c.pmt);
    EXPECT_FLOAT_EQ(pen->m_fFlyTime, c.fFlyTime);
    EXPECT_FLOAT_EQ(pen->m_fDirectDamage, c.fDirect);
    EXPECT_FLOAT_EQ(pen->m_fRangeDamage, c.fRange);
    // The four switches are compared both ways, so one that is on without its letter in the row
    // fails as well.
    EXPECT_EQ(pen->m_bExplode, HasFlag(c.strFlags, 'E'));
    EXPECT_EQ(pen->m_bHasLight, HasFlag(c.strFlags, 'L'));
    EXPECT_EQ(pen->m_bCanHitSameType, HasFlag(c.strFlags, 'S'));
    EXPECT_EQ(pen->m_bHitOnDeath, HasFlag(c.strFlags, 'D'));
    // The meteor must last as long as its blast can be heard, plus a quarter of a second, so its
    // time follows the sound file and is not fixed in the table.
    const FLOAT fLinger =
        c.fLinger == BlastLength ? pen->GetSoundLength(CProjectile::SOUND_METEOR_BLAST) + 0.25f : c.fLinger;
    EXPECT_FLOAT_EQ(pen->m_fLingerTime, fLinger);
    // The engine's default health stays where the row gives none.
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth == None ? 0.0f : c.fHealth);
    pen->Destroy();
  }
}

// Rays pass through the fires, lasers, flames and the wind blast; every other type stops them.
TEST_F(ProjectileTest, OnlyFiresLasersFlamesAndTheWindBlastAreSeeThrough) {
  // The complete list of see-through types. A type with a set-up row that is not named here is
  // expected to stop rays, so a new see-through type must be added.
  const ProjectileType aprtSeeThrough[] = {PRT_FLAME,
                                           PRT_LASER_RAY,
                                           PRT_CATMAN_FIRE,
                                           PRT_HEADMAN_FIRECRACKER,
                                           PRT_HEADMAN_ROCKETMAN,
                                           PRT_BONEMAN_FIRE,
                                           PRT_WOMAN_FIRE,
                                           PRT_DRAGONMAN_FIRE,
                                           PRT_DRAGONMAN_STRONG_FIRE,
                                           PRT_HUANMAN_FIRE,
                                           PRT_FISHMAN_FIRE,
                                           PRT_MANTAMAN_FIRE,
                                           PRT_CYBORG_LASER,
                                           PRT_DEVIL_LASER,
                                           PRT_GRUNT_PROJECTILE_SOL,
                                           PRT_GRUNT_PROJECTILE_COM,
                                           PRT_SHOOTER_FLAME,
                                           PRT_AIRELEMENTAL_WIND};
  for (const SetupCase &c : _ascSetups) {
    SCOPED_TRACE(ProjectileType_enum.NameForValue(c.prt));
    CProjectile *pen = LaunchAt(c.prt, FLOAT3D(0, 100, 0));
    const bool bSeeThrough =
        std::find(std::begin(aprtSeeThrough), std::end(aprtSeeThrough), c.prt) != std::end(aprtSeeThrough);
    // The flag is one bit among others, so the result is turned into a yes or no before the
    // comparison.
    EXPECT_EQ((pen->GetFlags() & ENF_SEETHROUGH) != 0, bSeeThrough);
    pen->Destroy();
  }
}

// The set-up table covers one mode and one difficulty; these rows show what changes outside it. A
// rocket trades direct damage for range damage outside cooperative play, from 100 and 50 to 75 and
// 75, while the plasma and the flame just lose some.
TEST_F(ProjectileTest, SomeDamageDependsOnTheGameModeOrTheDifficulty) {
  struct Case {
    ProjectileType prt;
    BOOL bCoop;
    INDEX iSkill;
    FLOAT fDirect;
    FLOAT fRange;
  };
  // The step in difficulty lies between 0 and 1. The walker rocket falls from 100 and 50 to 40 and
  // 20, the same at 0 and at -1; the wooden dart and the shooter's fireball are halved, 10 to 5
  // and 15 to 7.5.
  const Case acCases[] = {
      {PRT_ROCKET, TRUE, 2, 100, 50},
      {PRT_ROCKET, FALSE, 2, 75, 75},
      {PRT_LARVA_PLASMA, TRUE, 2, 30, 30},
      {PRT_LARVA_PLASMA, FALSE, 2, 25, 25},
      {PRT_FLAME, TRUE, 2, 10, 0},
      {PRT_FLAME, FALSE, 2, 4, 0},
      {PRT_WALKER_ROCKET, TRUE, 1, 100, 50},
      {PRT_WALKER_ROCKET, TRUE, 0, 40, 20},
      {PRT_WALKER_ROCKET, TRUE, -1, 40, 20},
      {PRT_SHOOTER_WOODEN_DART, FALSE, 1, 10, 0},
      {PRT_SHOOTER_WOODEN_DART, FALSE, 0, 5, 0},
      {PRT_SHOOTER_FIREBALL, TRUE, 3, 15, 0},
      {PRT_SHOOTER_FIREBALL, TRUE, 0, 7.5f, 0},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(testing::Message() << ProjectileType_enum.NameForValue(c.prt) << " coop " << c.bCoop
                                    << " skill " << c.iSkill);
    // Mode and difficulty are set before the launch because the damage is worked out during it.
    sp.sp_bCoopGame = c.bCoop;
    sp.sp_iSkill = c.iSkill;
    CProjectile *pen = LaunchAt(c.prt, FLOAT3D(0, 100, 0));
    EXPECT_FLOAT_EQ(pen->m_fDirectDamage, c.fDirect);
    EXPECT_FLOAT_EQ(pen->m_fRangeDamage, c.fRange);
    pen->Destroy();
  }
}

// The launcher's speed is added only when it runs the way the flame goes: running back at 10 m/s
// and standing still both give 25 m/s, and running forward at 8 m/s gives 33 m/s. Without that a
// player could run into his own flames.
TEST_F(ProjectileTest, AFlameFromARunningLauncherFliesFasterButNeverSlower) {
  for (FLOAT fRun : {-10.0f, 0.0f, 8.0f}) {
    SCOPED_TRACE(fRun);
    // The launcher runs along -z, the way the flame is thrown.
    penLauncher->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -fRun);
    CProjectile *pen = LaunchAt(PRT_FLAME, FLOAT3D(0, 100, 0));
    EXPECT_FLOAT_EQ(pen->GetDesiredTranslation().Length(), 25.0f + std::max(fRun, 0.0f));
    pen->Destroy();
  }
}

// A type number that has no set-up must do no harm: it is never shown, has no flight time and is
// gone within 0.1 s. The debris is a named type, while 5 and 99 are bare numbers cast to the type.
TEST_F(ProjectileTest, ATypeWithoutASetUpEndsAtOnceWithoutDamage) {
  // Stands 1 m ahead of the launch, close enough to record damage if the projectile did any on its
  // way out.
  CBody *penBody = AddBody(FLOAT3D(0, 0, -1), nullptr);
  for (INDEX iType : {(INDEX)PRT_DEMON_FIREBALL_DEBRIS, (INDEX)5, (INDEX)99}) {
    SCOPED_TRACE(iType);
    CProjectile *pen = LaunchAt((ProjectileType)iType, FLOAT3D(0, 1, 0));
    CEntityPointer penKeep(pen);
    EXPECT_EQ(pen->GetRenderType(), RT_NONE);
    EXPECT_FLOAT_EQ(pen->m_fFlyTime, 0.0f);
    RunFor(0.1f);
    EXPECT_TRUE(pen->IsDestroyed());
  }
  EXPECT_TRUE(penBody->m_afDamage.empty());
  EXPECT_TRUE(Effects().empty());
}

// The types listed are those that the set-up table gives a guided way of moving. They take the
// target from the enemy that launches them, during the launch itself.
TEST_F(ProjectileTest, GuidedTypesChaseTheTargetOfTheirEnemyLauncher) {
  CEnemyBase *penEnemy = static_cast<CEnemyBase *>(wo.CreateEntity_t(CPlacement3D(), &CEnemyBase_DLLClass));
  CBody *penPrey = AddBody(FLOAT3D(0, 0, -50), nullptr);
  // Has to be set before the first launch, since the checks follow the launch with no tick
  // between.
  penEnemy->m_penEnemy = penPrey;
  for (ProjectileType prt : {PRT_BEAST_PROJECTILE, PRT_BEAST_BIG_PROJECTILE, PRT_DEVIL_GUIDED_PROJECTILE,
                             PRT_DEMON_FIREBALL, PRT_LARVA_TAIL_PROJECTILE}) {
    SCOPED_TRACE(ProjectileType_enum.NameForValue(prt));
    CProjectile *pen = LaunchAt(prt, FLOAT3D(0, 100, 0), penEnemy);
    EXPECT_EQ(pen->m_penTarget.get(), penPrey);
    pen->Destroy();
  }
  // A launcher that is no enemy gives none.
  CProjectile *pen = LaunchAt(PRT_BEAST_PROJECTILE, FLOAT3D(0, 100, 0));
  // Nothing to chase is an allowed state, not an error: such a projectile flies straight on, as
  // the guided tests show.
  EXPECT_EQ(pen->m_penTarget.get(), nullptr);
}

} // namespace

namespace {

// Works on the class's precache function alone, so it needs the library but no world and no
// launched projectile.
class ProjectilePrecacheTest : public LibraryTest {
protected:
  // The resource stock is global, so what was precached is dropped again for the tests that
  // follow.
  void TearDown() override { _pResourceStock->ClearPrecached(); }
  // The files precached for a type, the effect classes' own included.
  static INDEX CountFor(INDEX iType) {
    // Starts from an empty stock, so that the count belongs to this type alone and two types can
    // be compared.
    _pResourceStock->ClearPrecached();
    CProjectile_DLLClass.dec_OnPrecache(&CProjectile_DLLClass, iType);
    return _pResourceStock->GetPrecachedCount();
  }
};

// The number 99 has no set-up, so it shows the shared part alone: 6 + 3 = 9 files. The other
// counts are built on that nine.
TEST_F(ProjectilePrecacheTest, ATypePrecachesTheSharedTexturesAndWhatItUses) {
  // Six reflection and three specular textures for every type.
  EXPECT_EQ(CountFor(99), 9);
  // The debris has no set-up of its own, yet asking for it precaches as much as the fireball does.
  EXPECT_EQ(CountFor(PRT_DEMON_FIREBALL_DEBRIS), CountFor(PRT_DEMON_FIREBALL));
  EXPECT_EQ(CountFor(PRT_CATMAN_FIRE), 9 + 2);
  EXPECT_EQ(CountFor(PRT_HEADMAN_ROCKETMAN), 9 + 4);
  // A rocket's model, texture and sound, and the effects it leaves with their own files.
  EXPECT_GT(CountFor(PRT_ROCKET), 9 + 3);
  // Types that look alike precache the same number of files: the two rockets share model and
  // texture in the set-up table, and so do the two lava bombs.
  EXPECT_EQ(CountFor(PRT_WALKER_ROCKET), CountFor(PRT_ROCKET));
  EXPECT_EQ(CountFor(PRT_LAVAMAN_BOMB), CountFor(PRT_LAVAMAN_BIG_BOMB));
}

} // namespace
