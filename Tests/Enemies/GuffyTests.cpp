// The guffy: its set-up with the mirrored gun, the pair of shots at one moment and the side rule, the long
// pause, immunity to its own kind, and its death by the push's direction.
#include "EnemiesFixture.h"
#include "enemies/Guffy.h"
#include "projectiles/Projectile.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <map>

namespace {

using namespace EnemiesTestClasses;

class GuffyTest : public EnemiesTest {
protected:
  // The guffy's shots by id: when each came and its heading.
  std::map<ULONG, std::pair<TIME, ANGLE>> m_mapShots;
  void SetUp() override {
    EnemiesTest::SetUp();
    NewFloor();
  }
  CGuffy *NewGuffy(const FLOAT3D &vPos, ANGLE aHeading = 0.0f) {
    return NewOf<CGuffy>("Classes\\Guffy.ecl", vPos, ANGLE3D(aHeading, 0, 0), [](CGuffy &) {});
  }
  void RunNoting(TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    while (wo.CurrentTime() + 0.025f < tmEnd) {
      wo.Tick();
      for (CEntity *pen : wo.wo_apenEntities) {
        const CProjectile *penShot = VX_AS(CProjectile, pen);
        if (penShot == nullptr || pen->IsDestroyed() || m_mapShots.contains(pen->en_ulID)) continue;
        if (penShot->m_prtType != PRT_GUFFY_PROJECTILE) continue;
        m_mapShots[pen->en_ulID] = {wo.CurrentTime(), penShot->GetPlacement().pl_OrientationAngle(1)};
      }
    }
  }
};

TEST_F(GuffyTest, SetsUpLargeWithAMirroredGun) {
  const CGuffy *pen = NewGuffy(FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000207UL);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 210.0f);
  EXPECT_FLOAT_EQ(pen->m_fMaxHealth, 210.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, 3000.0f);
  EXPECT_FLOAT_EQ(pen->m_fAttackDistance, 150.0f);
  EXPECT_FLOAT_EQ(pen->m_fStopDistance, 25.0f);
  EXPECT_FLOAT_EQ(pen->m_fDamageWounded, 100.0f);
  EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, 10000.0f);
  EXPECT_FLOAT_EQ(pen->m_fStepHeight, 4.0f);
  EXPECT_FLOAT_EQ(pen->m_fSize, 1.5f);
  EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(1), 1.5f);
  const CAttachmentModelObject *pamo0 = pen->GetModelObject()->GetAttachmentModel(0);
  const CAttachmentModelObject *pamo1 = pen->GetModelObject()->GetAttachmentModel(1);
  ASSERT_NE(pamo0, nullptr);
  ASSERT_NE(pamo1, nullptr);
  EXPECT_LT(pamo0->amo_moModelObject.GetStretch()(1), 0.0f);
  EXPECT_GT(pamo1->amo_moModelObject.GetStretch()(1), 0.0f);
  // The spare values stay as they were set.
  EXPECT_EQ(pen->m_iSpareCount, 0);
  EXPECT_FALSE(pen->m_bSpare);
  EXPECT_FLOAT_EQ(pen->m_fSpare, 5.0f);
  EXPECT_FALSE(pen->m_bSecondSpare);
}

// Two shots at one moment, each with the fire sound on its own channel; the next pair 5 s on at the earliest.
TEST_F(GuffyTest, FiresAPairAtOneMomentThenPauses) {
  _pSound->ClearRecords();
  NewPlayer(0, FLOAT3D(0, 0, -40));
  NewGuffy(FLOAT3D(0, 0, 0));
  RunNoting(12.0f);
  std::map<TIME, INDEX> mapAt;
  for (const auto &[ulID, shot] : m_mapShots)
    mapAt[shot.first]++;
  ASSERT_GE(mapAt.size(), 2U);
  TIME tmLast = -100.0f;
  for (const auto &[tm, ct] : mapAt) {
    EXPECT_EQ(ct, 2) << tm;
    EXPECT_GE(tm - tmLast, 5.0f - 0.001f);
    tmLast = tm;
  }
  INDEX ctFire = 0;
  for (const CSoundRecord &sr : _pSound->GetRecords())
    ctFire += sr.sr_fnmSound == CTFileName("ModelsZT\\Enemies\\Guffy\\Sounds\\Fire.wav") ? 1 : 0;
  EXPECT_EQ(ctFire, (INDEX)m_mapShots.size());
}

// The target's side: the whole metres along the guffy's x axis, truncated toward zero; straight ahead counts
// as the +x side.
TEST_F(GuffyTest, SecondShotTurnsAsideByTheTargetsSide) {
  struct Case {
    FLOAT fX;
    bool bRight;
  } const acCases[] = {{10.0f, true}, {0.0f, true}, {-0.9f, true}, {-1.5f, false}, {-10.0f, false}};
  for (const Case &c : acCases) {
    CGuffy *pen = NewGuffy(FLOAT3D(0, 0, 0));
    pen->m_penEnemy = NewPlayer(0, FLOAT3D(c.fX, 0, -30));
    EXPECT_EQ(pen->TargetOnRight() != FALSE, c.bRight) << c.fX;
    // Straight shots from each gun, then the pair: one of them turned 9 degrees from its gun's straight line.
    const FLOAT3D avGuns[2] = {FLOAT3D(-0.56f, 1.125f, -1.32f) * 1.5f, FLOAT3D(0.5f, 1.06f, -0.82f) * 1.5f};
    ANGLE aStraight[2], aTwin[2];
    for (INDEX i = 0; i < 2; i++)
      aStraight[i] = pen->ShootProjectile(PRT_GUFFY_PROJECTILE, avGuns[i], ANGLE3D(0, 0, 0))
                         ->GetPlacement()
                         .pl_OrientationAngle(1);
    const ULONG ulBefore = wo.wo_apenEntities.back()->en_ulID;
    pen->FireTwinShot();
    INDEX iShot = 0;
    for (CEntity *penShot : wo.wo_apenEntities)
      if (penShot->en_ulID > ulBefore && VX_AS(CProjectile, penShot) != nullptr && iShot < 2)
        aTwin[iShot++] = penShot->GetPlacement().pl_OrientationAngle(1);
    ASSERT_EQ(iShot, 2);
    EXPECT_NEAR(aTwin[0] - aStraight[0], c.bRight ? 0.0f : 9.0f, 0.01f) << c.fX;
    EXPECT_NEAR(aTwin[1] - aStraight[1], c.bRight ? -9.0f : 0.0f, 0.01f) << c.fX;
    wo.Clear();
    NewFloor();
  }
}

TEST_F(GuffyTest, NothingOfAGuffysHurtsAnother) {
  CGuffy *penShooter = NewGuffy(FLOAT3D(10, 0, 0));
  CGuffy *penVictim = NewGuffy(FLOAT3D(0, 0, 0));
  penShooter->InflictDirectDamage(penVictim, penShooter, DMT_PROJECTILE, 50.0f, FLOAT3D(0, 1, 0),
                                  FLOAT3D(-1, 0, 0));
  EXPECT_FLOAT_EQ(penVictim->GetHealth(), 210.0f);
  penShooter->InflictDirectDamage(penVictim, nullptr, DMT_PROJECTILE, 50.0f, FLOAT3D(0, 1, 0),
                                  FLOAT3D(-1, 0, 0));
  EXPECT_LT(penVictim->GetHealth(), 210.0f);
  EDeath eDeath;
  EXPECT_EQ(penVictim->GetPlayerKillDescription("Scout", eDeath), CTString("Guffy gunned Scout down"));
}

// Pushed along its heading it falls forward with dust after 1 s, against it backward with dust after 0.48 s.
TEST_F(GuffyTest, DeathAndDustFollowThePush) {
  struct Case {
    FLOAT3D vPush;
    INDEX iAnim;
    FLOAT fDust;
  } const acCases[] = {{FLOAT3D(0, 0, -5), CGuffy::ANIM_DEATH_FORWARD, 1.0f},
                       {FLOAT3D(0, 0, 5), CGuffy::ANIM_DEATH_BACKWARD, 0.48f}};
  for (const Case &c : acCases) {
    CGuffy *pen = NewGuffy(FLOAT3D(0, 0, 0));
    pen->m_vDamageSum = c.vPush;
    EXPECT_EQ(pen->AnimForDeath(), c.iAnim);
    FLOAT3D vStretch;
    EXPECT_FLOAT_EQ(pen->WaitForDust(vStretch), c.fDust);
    EXPECT_FLOAT_EQ(vStretch(3), 3.0f);
  }
}

} // namespace
