// The damager: whom it hurts and whom it credits, its repeat guard, and its description.
#include "LevelFixture.h"
#include "level/Damager.h"

namespace {

using namespace LevelTestClasses;

class DamagerTest : public LevelTest {
protected:
  // The damager takes any entity: a body that triggers it, and a monster it may be set to hurt.
  CLevelMonster *m_penCauser = nullptr;
  CLevelMonster *m_penMonster = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    m_penCauser = NewMonster(FLOAT3D(0, 0, 0));
    m_penMonster = NewMonster(FLOAT3D(5, 0, 0));
  }
  CDamager *NewDamager(CEntity *penToDamage, BOOL bFromTriggerer) {
    CDamager *pen = New<CDamager>("Classes\\Damager.ecl");
    pen->m_penToDamage = penToDamage;
    pen->m_bDamageFromTriggerer = bFromTriggerer;
    pen->m_fAmmount = 25.0f;
    pen->Initialize();
    return pen;
  }
  void TriggerBy(CEntity *pen, CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    Send(pen, eTrigger);
  }
};

// The victim is the fixed entity, else the cause; the inflictor the cause with "DamageFromTriggerer" (none
// when the trigger had none), else the damager.
TEST_F(DamagerTest, VictimAndInflictor) {
  enum Who { NOBODY, CAUSER, MONSTER, DAMAGER };
  struct Case {
    const char *strCase;
    Who eFixed;
    BOOL bFromTriggerer;
    Who eCause;
    Who eVictim;
    Who eInflictor;
  };
  const Case aCases[] = {
      {"the cause, by the damager", NOBODY, FALSE, CAUSER, CAUSER, DAMAGER},
      {"the cause, by itself", NOBODY, TRUE, CAUSER, CAUSER, CAUSER},
      {"fixed, by the cause", MONSTER, TRUE, CAUSER, MONSTER, CAUSER},
      {"fixed, by an empty cause", MONSTER, TRUE, NOBODY, MONSTER, NOBODY},
      {"fixed, by the damager", MONSTER, FALSE, NOBODY, MONSTER, DAMAGER},
      {"nobody to hurt", NOBODY, FALSE, NOBODY, NOBODY, NOBODY},
      {"nobody to hurt, by the cause", NOBODY, TRUE, NOBODY, NOBODY, NOBODY},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strCase);
    m_penCauser->m_rec = CRecord();
    m_penMonster->m_rec = CRecord();
    auto who = [&](Who e, CEntity *penDamager) -> CEntity * {
      return e == CAUSER    ? static_cast<CEntity *>(m_penCauser)
             : e == MONSTER ? static_cast<CEntity *>(m_penMonster)
             : e == DAMAGER ? penDamager
                            : nullptr;
    };
    CDamager *pen = NewDamager(who(c.eFixed, nullptr), c.bFromTriggerer);
    TriggerBy(pen, who(c.eCause, pen));
    const size_t ctCauser = m_penCauser->m_rec.rec_aDamage.size();
    const size_t ctMonster = m_penMonster->m_rec.rec_aDamage.size();
    EXPECT_EQ(ctCauser, c.eVictim == CAUSER ? 1u : 0u);
    EXPECT_EQ(ctMonster, c.eVictim == MONSTER ? 1u : 0u);
    const std::vector<CRecord::Damage> &adm =
        c.eVictim == CAUSER ? m_penCauser->m_rec.rec_aDamage : m_penMonster->m_rec.rec_aDamage;
    if (c.eVictim == NOBODY || adm.empty()) continue;
    EXPECT_EQ(adm[0].dm_penInflictor, who(c.eInflictor, pen));
    EXPECT_EQ(adm[0].dm_dmtType, DMT_ABYSS);
    EXPECT_EQ(adm[0].dm_fAmount, 25.0f);
  }
}

// The same victim at most once per 0.1 second; two victims within it are both hurt.
TEST_F(DamagerTest, RepeatGuard) {
  CDamager *pen = NewDamager(nullptr, FALSE);
  RunTo(1.0f);
  TriggerBy(pen, m_penCauser);
  TriggerBy(pen, m_penCauser);
  wo.RunTicks(1);
  TriggerBy(pen, m_penCauser);
  EXPECT_EQ(m_penCauser->m_rec.rec_aDamage.size(), 1u);
  TriggerBy(pen, m_penMonster);
  EXPECT_EQ(m_penMonster->m_rec.rec_aDamage.size(), 1u);
  wo.RunTicks(2);
  TriggerBy(pen, m_penCauser);
  EXPECT_EQ(m_penCauser->m_rec.rec_aDamage.size(), 2u);
}

// The description: the type's name, a colon and the amount in its shortest form.
TEST_F(DamagerTest, Description) {
  CDamager *pen = New<CDamager>("Classes\\Damager.ecl");
  pen->Initialize();
  EXPECT_STREQ(pen->GetDescription().c_str(), "Abyss:1000");
  CDamager *penBullet = New<CDamager>("Classes\\Damager.ecl");
  penBullet->m_dmtType = DMT_BULLET;
  penBullet->m_fAmmount = 12.5f;
  penBullet->Initialize();
  EXPECT_STREQ(penBullet->GetDescription().c_str(), "Bullet:12.5");
}

} // namespace
