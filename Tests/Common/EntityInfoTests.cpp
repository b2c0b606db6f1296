// Body information: the standard records, the damage factor of each body, and the session's and a power-up's
// damage multipliers.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/EntityInfo.h"
#include "common/SessionProperties.h"
#include "player/Player.h"

#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

namespace EntityInfoTestClasses {

// A rational entity that is no player, used as the control in the power-up test; its Main accepts
// every event and does nothing.
class CPlainThing : public CRationalEntity {
public:
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CPlainThing, CRationalEntity_DLLClass, "Plain Thing", TCI_PLAIN_THING);

} // namespace EntityInfoTestClasses

using namespace EntityInfoTestClasses;

TEST(EntityInfoTest, StandardRecordsExistForBodyTypesOneToTen) {
  for (INDEX i = 1; i <= 10; i++) {
    // A missing record ends the test here, because the checks that follow read through the
    // pointer.
    const EntityInfo *pei = GetStdEntityInfo((EntityInfoBodyType)i);
    ASSERT_NE(pei, nullptr) << i;
    EXPECT_EQ(pei->iBodyType, i);
    EXPECT_EQ(pei->fBodyMass, 0.0f);
    for (INDEX j = 0; j < 3; j++) {
      EXPECT_EQ(pei->vEyeSpot[j], 0.0f);
      EXPECT_EQ(pei->vAimSpot[j], 0.0f);
    }
  }
  // The values just outside the range, 0 and 11, and two further off must give null, not a
  // neighbouring record.
  for (INDEX i : {-1, 0, 11, 100})
    EXPECT_EQ(GetStdEntityInfo((EntityInfoBodyType)i), nullptr) << i;
}

TEST(EntityInfoTest, DamageStrengthByBodyAndDamageType) {
  // One row per body with the exact factor for four damage kinds. Ice, for instance, takes burning
  // threefold and freezing not at all. Bodies 0 and 11 have no standard record, and still count as
  // fully hurt by everything.
  struct Row {
    INDEX iBody;
    FLOAT fCloseRange, fDrowning, fBurning, fFreezing;
  } arows[] = {
      {EIBT_FLESH, 1, 1, 1, 1},   {EIBT_WATER, 0, 0, 0, 1},  {EIBT_ROCK, 0, 1, 0, 0},
      {EIBT_FIRE, 0.5f, 1, 0, 1}, {EIBT_AIR, 0, 1, 0.5f, 1}, {EIBT_BONES, 1, 1, 1, 0},
      {EIBT_WOOD, 1, 1, 1, 0},    {EIBT_METAL, 0, 1, 0, 0},  {EIBT_ROBOT, 0.5f, 1, 0.5f, 0.5f},
      {EIBT_ICE, 0.5f, 1, 3, 0},  {0, 1, 1, 1, 1},           {11, 1, 1, 1, 1},
  };
  for (const Row &r : arows) {
    const EntityInfoBodyType eibt = (EntityInfoBodyType)r.iBody;
    EXPECT_EQ(DamageStrength(eibt, DMT_CLOSERANGE), r.fCloseRange) << r.iBody;
    EXPECT_EQ(DamageStrength(eibt, DMT_DROWNING), r.fDrowning) << r.iBody;
    EXPECT_EQ(DamageStrength(eibt, DMT_BURNING), r.fBurning) << r.iBody;
    EXPECT_EQ(DamageStrength(eibt, DMT_FREEZING), r.fFreezing) << r.iBody;
    // The other kinds, the chainsaw among them, hurt every body fully.
    for (DamageType dmt : {DMT_NONE, DMT_EXPLOSION, DMT_BULLET, DMT_ACID, DMT_CHAINSAW})
      EXPECT_EQ(DamageStrength(eibt, dmt), 1.0f) << r.iBody << " " << dmt;
  }
}

class DamageMultiplierTest : public LibraryTest {
protected:
  // The live session properties, writable here so that a case can set toughness and skill; fetched
  // after the reset in SetUp.
  CSessionProperties *psp = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
    psp = const_cast<CSessionProperties *>(GetSP());
  }
  // Session and timer are global and outlive the test's world. The power-up test, for one, leaves
  // the tick at 12.
  void TearDown() override {
    _pNetwork->ResetSession();
    _pTimer->tm_CurrentTick = 0.0f;
  }
  // Puts a new player entity in each slot from 0 to ctPlayers - 1; with 0 the slots are left
  // alone.
  static void FillSlots(CWorld &wo, INDEX ctPlayers) {
    for (INDEX i = 0; i < ctPlayers; i++)
      wo.SetPlayerEntity(
          i, static_cast<CPlayerEntity *>(wo.CreateEntity_t(CPlacement3D(), &CPlayerEntity_DLLClass)));
  }
};

TEST_F(DamageMultiplierTest, GameMultiplierBySessionAndDifficulty) {
  // The expected values fit 1 / ((1 + toughness) * (1 + perPlayer * (players - 1))), doubled at
  // skill -1. With 1, 0.5 and three players that is 1 / (2 * 2) = 0.25, or 0.5 at skill -1. No
  // players counts like one, and negative toughness changes nothing.
  struct Case {
    FLOAT fToughness, fPerPlayer;
    INDEX iSkill, ctPlayers;
    FLOAT fExpected;
  } acases[] = {
      {0, 0, 0, 1, 1.0f},     {0, 0, 3, 4, 1.0f},     {0, 0, -1, 1, 2.0f},   {1, 0, 1, 1, 0.5f},
      {1, 0.5f, 1, 3, 0.25f}, {1, 0.5f, -1, 3, 0.5f}, {0, 0.5f, 1, 1, 1.0f}, {0, 0.5f, 1, 0, 1.0f},
      {0, 1, 2, 2, 0.5f},     {-1, -1, 2, 3, 1.0f},
  };
  for (const Case &c : acases) {
    // Each case starts from a reset session and a new world, which must be the session's current
    // one before its slots are filled.
    _pNetwork->ResetSession();
    CWorld wo;
    ASSERT_EQ(_pNetwork->ga_pwoWorld, &wo);
    FillSlots(wo, c.ctPlayers);
    psp->sp_fEnemyToughness = c.fToughness;
    psp->sp_fEnemyToughnessPerPlayer = c.fPerPlayer;
    psp->sp_iSkill = c.iSkill;
    EXPECT_FLOAT_EQ(GetGameDamageMultiplier(), c.fExpected)
        << c.fToughness << " " << c.fPerPlayer << " skill " << c.iSkill << " players " << c.ctPlayers;
  }
}

TEST_F(DamageMultiplierTest, PowerUpQuadruplesAPlayersDamageUntilItsEnd) {
  CWorld wo;
  CPlayer *penPlayer =
      static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Player.ecl")));
  CEntity *penOther = wo.CreateEntity_t(CPlacement3D(), &CPlainThing_DLLClass);
  // The end time is exclusive: at 9.95 the factor is still 4, at exactly 10 it is back to 1.
  penPlayer->m_tmDamageBoostUntil = 10.0f;
  struct Case {
    TIME tmNow;
    FLOAT fPlayer;
  } acases[] = {{0.0f, 4.0f}, {9.95f, 4.0f}, {10.0f, 1.0f}, {12.0f, 1.0f}};
  for (const Case &c : acases) {
    _pTimer->tm_CurrentTick = c.tmNow;
    EXPECT_EQ(GetGravixDamageMultiplier(penPlayer), c.fPlayer) << c.tmNow;
    // An entity that is no player keeps factor 1 even while the player's boost runs.
    EXPECT_EQ(GetGravixDamageMultiplier(penOther), 1.0f) << c.tmNow;
  }
  // With no entity at all the factor is 1 as well.
  EXPECT_EQ(GetGravixDamageMultiplier(nullptr), 1.0f);
}
