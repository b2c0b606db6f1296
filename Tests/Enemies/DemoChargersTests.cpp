// The demo world's chargers and crate rider as the host runs them: from its pen the zevizive goes for the
// demo player and breaks the crate it runs into, the chainsaw freak follows with its saw running from two
// seconds into its attack, and the crate rider drives its route with its drive sound and its second rider's
// blue head.
#include "EnemiesFixture.h"
#include "Support/HostSections.h"
#include "enemies/ChainsawFreak.h"
#include "enemies/CrateRider.h"
#include "enemies/Zevizive.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

namespace {

class DemoChargersTest : public EnemiesTestClasses::EnemiesTest {
protected:
  void RunTo(TIME tm) {
    while (wo.CurrentTime() < tm - CTimer::TickQuantum / 2) {
      wo.Tick();
    }
  }
};

TEST_F(DemoChargersTest, TheZeviziveBreaksTheCrateTheFreakSawsAndTheCrateDrives) {
  const HostSections::CHostSections hs;
  _pSound->ClearRecords();
  LoadWorldFile_t(wo, CTFileName("Worlds\\Demo.world"));
  CZevizive *penZevizive = VX_AS(CZevizive, wo.GetEntityWithName("Zevizive"));
  CChainsawFreak *penFreak = VX_AS(CChainsawFreak, wo.GetEntityWithName("Chainsaw Freak"));
  CCrateRider *penCrate = VX_AS(CCrateRider, wo.GetEntityWithName("Crate Rider"));
  const CEntityPointer penPenCrate(wo.GetEntityWithName("Pen Crate"));
  ASSERT_NE(penZevizive, nullptr);
  ASSERT_NE(penFreak, nullptr);
  ASSERT_NE(penCrate, nullptr);
  ASSERT_NE(penPenCrate, nullptr);
  const FLOAT3D vCrateStart = penCrate->GetPlacement().pl_PositionVector;

  RunTo(1.0f);
  CEntity *penPlayer = wo.GetPlayerEntity(0);
  EXPECT_EQ(penZevizive->m_penEnemy.get(), penPlayer);
  EXPECT_TRUE(penPenCrate->IsDestroyed());
  EXPECT_EQ(penFreak->m_penEnemy.get(), penPlayer);
  EXPECT_TRUE(penFreak->m_bAttacking);
  EXPECT_FALSE(penFreak->m_bRunSoundPlaying);

  RunTo(3.0f);
  EXPECT_TRUE(penFreak->m_bRunSoundPlaying);
  EXPECT_TRUE(penFreak->m_soRunSound.IsPlaying());

  RunTo(10.0f);
  EXPECT_GT((penCrate->GetPlacement().pl_PositionVector - vCrateStart).Length(), 3.0f);
  EXPECT_FALSE(PlaysOf("Sounds\\Demo\\CrateDrive.wav").empty());
  CModelObject *pmoRider = penCrate->GetRider(1);
  ASSERT_NE(pmoRider, nullptr);
  CAttachmentModelObject *pamoHead = pmoRider->GetAttachmentModel(CCrateRider::HeadAttachment);
  ASSERT_NE(pamoHead, nullptr);
  EXPECT_EQ(pamoHead->amo_moModelObject.mo_toTexture.GetName(),
            CTFileName("Models\\CutSequences\\CrateRider\\HeadBlue.tex"));
}

} // namespace
