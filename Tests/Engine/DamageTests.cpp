// Direct and range damage: the fall-off law, who is hit and how hard, EDamage and the single EDeath.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/World/Damage.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace DamageTestClasses {

// Keeps every damage event it receives; optionally shaped by a box around its position.
class CVictim : public CRationalEntity {
public:
  FLOAT3D m_vHalfSize;
  std::vector<EDamage> m_aeDamages;
  std::vector<EDeath> m_aeDeaths;

  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EDamage) m_aeDamages.push_back(static_cast<const EDamage &>(ee));
    if (ee.ee_slEvent == EVENTCODE_EDeath) m_aeDeaths.push_back(static_cast<const EDeath &>(ee));
    return FALSE;
  }
  FLOATaabbox3D GetBoundingBox() const override {
    const FLOAT3D &v = GetPlacement().pl_PositionVector;
    return FLOATaabbox3D(v - m_vHalfSize, v + m_vHalfSize);
  }
  // The kept events hold the inflictors, this entity among them: let go of them when it ends.
  void OnEnd() override {
    m_aeDamages.clear();
    m_aeDeaths.clear();
    CRationalEntity::OnEnd();
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_TEST_DOUBLE_RECORD(CVictim, CRationalEntity_DLLClass, "Damage Victim", TCI_VICTIM);

// A body with the engine's own bounding box: its collision box, 1.8 tall, standing on its position.
class CTallBody : public CRationalEntity {
public:
  std::vector<EDamage> m_aeDamages;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EDamage) m_aeDamages.push_back(static_cast<const EDamage &>(ee));
    return FALSE;
  }
  void OnEnd() override {
    m_aeDamages.clear();
    CRationalEntity::OnEnd();
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_TEST_DOUBLE_RECORD(CTallBody, CRationalEntity_DLLClass, "Tall Body", TCI_TALL_BODY);

// Collision flags of a body: a model that collides with brushes and models.
constexpr ULONG BodyCollision = 0x37C02UL;

class DamageTest : public ::testing::Test {
protected:
  CWorld wo;
  CVictim *Spawn(const FLOAT3D &vPos, FLOAT fHealth, ULONG ulCollision = BodyCollision) {
    CVictim *pen =
        static_cast<CVictim *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CVictim_DLLClass));
    pen->SetCollisionFlags(ulCollision);
    pen->SetHealth(fHealth);
    pen->Initialize(EVoid());
    return pen;
  }
};

TEST(RangeDamageAmountTest, FullInHotSpotLinearToZeroAtFallOff) {
  struct Case {
    FLOAT fDistance, fHotSpot, fFallOff, fExpected;
  } acases[] = {
      {0.0f, 2.0f, 10.0f, 100.0f}, {1.0f, 2.0f, 10.0f, 100.0f}, {2.0f, 2.0f, 10.0f, 100.0f},
      {6.0f, 2.0f, 10.0f, 50.0f},  {8.0f, 2.0f, 10.0f, 25.0f},  {10.0f, 2.0f, 10.0f, 0.0f},
      {12.0f, 2.0f, 10.0f, 0.0f},  {5.0f, 5.0f, 5.0f, 100.0f},  {5.01f, 5.0f, 5.0f, 0.0f},
      {3.0f, 5.0f, 2.0f, 100.0f}, // a fall-off inside the hot spot cuts nothing off the hot spot
      {1.0f, 0.0f, 4.0f, 75.0f},
  };
  for (const Case &c : acases) {
    EXPECT_FLOAT_EQ(RangeDamageAmount(100.0f, c.fDistance, c.fHotSpot, c.fFallOff), c.fExpected)
        << "distance " << c.fDistance << " hot spot " << c.fHotSpot << " fall-off " << c.fFallOff;
  }
}

TEST(DamageTypeTest, NamesForListing) {
  EXPECT_STREQ(DamageTypeName(DMT_EXPLOSION), "Explosion");
  EXPECT_STREQ(DamageTypeName(DMT_BULLET), "Bullet");
  EXPECT_STREQ(DamageTypeName(DMT_TELEFRAG), "Telefrag");
  EXPECT_STREQ(DamageTypeName(DMT_CHAINSAW), "Chainsaw");
  EXPECT_STREQ(DamageTypeName((DamageType)99), "");
  SLONG slValue = 0;
  ASSERT_TRUE(DamageType_enum.ValueForName("Drowning", slValue));
  EXPECT_EQ(slValue, 5);
  // Every code from 1 to 18 has a distinct name.
  for (INDEX i = 1; i <= 18; i++) {
    EXPECT_STRNE(DamageTypeName((DamageType)i), "") << i;
    for (INDEX j = 1; j < i; j++)
      EXPECT_STRNE(DamageTypeName((DamageType)i), DamageTypeName((DamageType)j));
  }
}

TEST_F(DamageTest, RangeDamageByDistanceReachesTheInflictorAndNothingBeyond) {
  // Blast at the origin, 100 points, hot spot 2, fall-off 10.
  CVictim *penInflictor = Spawn(FLOAT3D(0, 0, 0), 1000);
  struct Case {
    FLOAT3D vPos;
    FLOAT fExpected;
  } acases[] = {
      {FLOAT3D(1.5f, 0, 0), 100.0f}, {FLOAT3D(0, -2, 0), 100.0f}, {FLOAT3D(0, 0, 6), 50.0f},
      {FLOAT3D(0, 8, 0), 25.0f},     {FLOAT3D(10, 0, 0), 0.0f},   {FLOAT3D(-30, 0, 0), 0.0f},
  };
  std::vector<CVictim *> apen;
  for (const Case &c : acases)
    apen.push_back(Spawn(c.vPos, 1000));
  // Its box reaches to 1 from the centre, though its position lies at 11: it is hit in full.
  CVictim *penLarge = Spawn(FLOAT3D(11, 0, 0), 1000);
  penLarge->m_vHalfSize = FLOAT3D(10, 1, 1);
  wo.wo_sgGrid.Update(penLarge);

  penInflictor->InflictRangeDamage(penInflictor, DMT_EXPLOSION, 100.0f, FLOAT3D(0, 0, 0), 2.0f, 10.0f);
  wo.HandleSentEvents();

  EXPECT_FLOAT_EQ(penInflictor->GetHealth(), 900.0f);
  ASSERT_EQ(penInflictor->m_aeDamages.size(), 1u);
  // At the centre itself the push goes straight up.
  EXPECT_EQ(penInflictor->m_aeDamages[0].vDirection, FLOAT3D(0, 1, 0));
  for (size_t i = 0; i < apen.size(); i++) {
    EXPECT_FLOAT_EQ(apen[i]->GetHealth(), 1000.0f - acases[i].fExpected) << "victim " << i;
    EXPECT_EQ(apen[i]->m_aeDamages.size(), acases[i].fExpected > 0.0f ? 1u : 0u) << "victim " << i;
  }
  const EDamage &eDamage = apen[2]->m_aeDamages.at(0);
  EXPECT_EQ(eDamage.penInflictor.get(), penInflictor);
  EXPECT_EQ(eDamage.dmtType, DMT_EXPLOSION);
  EXPECT_FLOAT_EQ(eDamage.fAmount, 50.0f);
  EXPECT_EQ(eDamage.vHitPoint, FLOAT3D(0, 0, 6));
  EXPECT_EQ(eDamage.vDirection, FLOAT3D(0, 0, 1));

  EXPECT_FLOAT_EQ(penLarge->GetHealth(), 900.0f);
  ASSERT_EQ(penLarge->m_aeDamages.size(), 1u);
  // Hit where the box is nearest the centre, pushed from the centre toward its position.
  EXPECT_EQ(penLarge->m_aeDamages[0].vHitPoint, FLOAT3D(1, 0, 0));
  EXPECT_EQ(penLarge->m_aeDamages[0].vDirection, FLOAT3D(1, 0, 0));
}

// Range damage and the range queries measure to the body's own box, not to its feet: a blast centred inside a
// tall body hits it in full, one beside it by the distance to its side.
TEST_F(DamageTest, BlastsAndQueriesReachTheBodysOwnBox) {
  auto *penBody = static_cast<CTallBody *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), &CTallBody_DLLClass));
  penBody->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 1.8f, 0.4f))};
  penBody->SetCollisionFlags(BodyCollision);
  penBody->SetHealth(1000);
  penBody->Initialize(EVoid());
  EXPECT_EQ(penBody->GetBoundingBox(), FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 1.8f, 0.4f)));
  struct Case {
    const char *strWhere;
    FLOAT3D vCenter;
    FLOAT fAmount;
    FLOAT3D vHitPoint;
  } aCases[] = {
      // Hot spot 0.5, fall-off 4.5: the full 100 to 0.5, then 25 less per unit.
      {"inside, at the chest", FLOAT3D(0, 1.5f, 0), 100.0f, FLOAT3D(0, 1.5f, 0)},
      {"beside, at the chest", FLOAT3D(1.4f, 1.5f, 0), 87.5f, FLOAT3D(0.4f, 1.5f, 0)},
      {"above the head", FLOAT3D(0, 3.8f, 0), 62.5f, FLOAT3D(0, 1.8f, 0)},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strWhere);
    penBody->m_aeDamages.clear();
    penBody->InflictRangeDamage(nullptr, DMT_EXPLOSION, 100.0f, c.vCenter, 0.5f, 4.5f);
    wo.HandleSentEvents();
    ASSERT_EQ(penBody->m_aeDamages.size(), 1u);
    EXPECT_FLOAT_EQ(penBody->m_aeDamages[0].fAmount, c.fAmount);
    EXPECT_EQ(penBody->m_aeDamages[0].vHitPoint, c.vHitPoint);
  }
  // The head is within 1.5 of a point 1 above it, and a box over the head touches it.
  std::vector<CEntity *> apenFound;
  wo.FindEntitiesInSphere(FLOAT3D(0, 2.8f, 0), 1.5f, apenFound);
  EXPECT_EQ(apenFound, std::vector<CEntity *>{penBody});
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(-1, 1.7f, -1), FLOAT3D(1, 2.5f, 1)), apenFound);
  EXPECT_EQ(apenFound, std::vector<CEntity *>{penBody});
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(-1, 1.9f, -1), FLOAT3D(1, 2.5f, 1)), apenFound);
  EXPECT_TRUE(apenFound.empty());
}

// A blast reaches bodies only: a live entity that collides with nothing (a holder, an effect) is out of its
// reach, however near, and so is a field, a volume that bodies pass; direct damage still reaches them.
TEST_F(DamageTest, RangeDamageReachesOnlyBodies) {
  CVictim *penBody = Spawn(FLOAT3D(1, 0, 0), 100);
  CVictim *penHolder = Spawn(FLOAT3D(0, 0, 0), 100, 0);
  CVictim *penField = Spawn(FLOAT3D(0, 0, 1), 100);
  penField->InitAsFieldBrush();
  penBody->InflictRangeDamage(penBody, DMT_EXPLOSION, 50.0f, FLOAT3D(0, 0, 0), 2.0f, 4.0f);
  wo.HandleSentEvents();
  EXPECT_FLOAT_EQ(penBody->GetHealth(), 50.0f);
  EXPECT_FLOAT_EQ(penHolder->GetHealth(), 100.0f);
  EXPECT_TRUE(penHolder->m_aeDamages.empty());
  EXPECT_TRUE(penField->m_aeDamages.empty());
  penBody->InflictDirectDamage(penField, penBody, DMT_BULLET, 10.0f, FLOAT3D(), FLOAT3D());
  EXPECT_FLOAT_EQ(penField->GetHealth(), 90.0f);
  penBody->InflictDirectDamage(penHolder, penBody, DMT_BULLET, 10.0f, FLOAT3D(), FLOAT3D());
  EXPECT_FLOAT_EQ(penHolder->GetHealth(), 90.0f);
}

TEST_F(DamageTest, DeathOnceWithTheKillerAndTheKillingType) {
  CVictim *penKiller = Spawn(FLOAT3D(5, 0, 0), 100);
  CVictim *pen = Spawn(FLOAT3D(0, 0, 0), 30);
  struct Hit {
    DamageType dmt;
    FLOAT fAmount;
    FLOAT fHealthAfter;
    size_t ctDeaths;
  } ahits[] = {
      {DMT_BULLET, 12, 18, 0},
      {DMT_BULLET, 12, 6, 0},
      {DMT_CLOSERANGE, 12, -6, 1}, // dies here
      {DMT_EXPLOSION, 5, -11, 1},  // a dead body: EDamage only
  };
  for (size_t i = 0; i < std::size(ahits); i++) {
    penKiller->InflictDirectDamage(pen, penKiller, ahits[i].dmt, ahits[i].fAmount, FLOAT3D(0, 1, 0),
                                   FLOAT3D(-1, 0, 0));
    wo.HandleSentEvents();
    EXPECT_FLOAT_EQ(pen->GetHealth(), ahits[i].fHealthAfter) << "hit " << i;
    EXPECT_EQ(pen->m_aeDamages.size(), i + 1) << "hit " << i;
    EXPECT_EQ(pen->m_aeDeaths.size(), ahits[i].ctDeaths) << "hit " << i;
  }
  const EDamage &eLast = pen->m_aeDeaths.at(0).eLastDamage;
  EXPECT_EQ(eLast.penInflictor.get(), penKiller);
  EXPECT_EQ(eLast.dmtType, DMT_CLOSERANGE);
  EXPECT_FLOAT_EQ(eLast.fAmount, 12.0f);
  EXPECT_EQ(eLast.vHitPoint, FLOAT3D(0, 1, 0));
  EXPECT_EQ(eLast.vDirection, FLOAT3D(-1, 0, 0));
  const EDamage &eDamage = pen->m_aeDamages.at(3);
  EXPECT_EQ(eDamage.dmtType, DMT_EXPLOSION);
  EXPECT_FLOAT_EQ(eDamage.fAmount, 5.0f);
}

TEST_F(DamageTest, DamageWithoutInflictorAndOnTheDestroyed) {
  CVictim *pen = Spawn(FLOAT3D(0, 0, 0), 10);
  pen->InflictDirectDamage(pen, nullptr, DMT_DROWNING, 10, FLOAT3D(), FLOAT3D(0, 1, 0));
  wo.HandleSentEvents();
  ASSERT_EQ(pen->m_aeDeaths.size(), 1u);
  EXPECT_EQ(pen->m_aeDeaths[0].eLastDamage.penInflictor.get(), nullptr);
  EXPECT_EQ(pen->m_aeDeaths[0].eLastDamage.dmtType, DMT_DROWNING);

  CVictim *penGone = Spawn(FLOAT3D(1, 0, 0), 10);
  CEntityPointer penHold(penGone);
  penGone->Destroy();
  pen->InflictDirectDamage(penGone, pen, DMT_BULLET, 5, FLOAT3D(), FLOAT3D());
  pen->InflictRangeDamage(pen, DMT_EXPLOSION, 5, FLOAT3D(1, 0, 0), 1, 2);
  pen->InflictDirectDamage(nullptr, pen, DMT_BULLET, 5, FLOAT3D(), FLOAT3D());
  EXPECT_FLOAT_EQ(penGone->GetHealth(), 10.0f);
}

} // namespace DamageTestClasses
