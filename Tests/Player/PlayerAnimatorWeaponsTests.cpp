// The weapon on the player's body as others see it: the trees hung for the weapon in hand, their mirror in
// the render body, the swap on a weapon change, and the one-tick muzzle flare.
#include "Support/PlayerArena.h"
#include "player/PlayerAnimator.h"

#include <Engine/Models/ModelObject.h>

#include <set>

namespace {

class PlayerAnimatorWeaponsTest : public PlayerArenaTest {
protected:
  CPlayerAnimator *pan = nullptr;

  void SetUp() override {
    PlayerArenaTest::SetUp();
    Arena(FLOAT3D(0, 0, 0));
    pan = pen->GetPlayerAnimator();
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(pan->GetBody(), nullptr);
    ASSERT_NE(pan->GetBodyRen(), nullptr);
  }
  void Hold(INDEX iWeapon) {
    pan->RemoveWeapon();
    pen->GetPlayerWeapons()->m_iCurrentWeapon = (WeaponType)iWeapon;
    pan->SetWeapon();
  }
  static bool Has(CModelObject *pmo, INDEX i) { return pmo->GetAttachmentModel(i) != nullptr; }
  CModelObject *Flare() {
    CModelObject *pmo = pan->GetBody()->GetAttachmentModelList({1, 0, 0});
    return pmo;
  }
};

// The animator starts while the holder still has the knife in hand; the spawn's colt replaces it on the body.
TEST_F(PlayerAnimatorWeaponsTest, TheBodyCarriesTheColtItSpawnsWithNotTheKnife) {
  EXPECT_EQ(pan->m_iShownWeapon, WEAPON_COLT);
  for (CModelObject *pmo : {pan->GetBody(), pan->GetBodyRen()}) {
    EXPECT_TRUE(Has(pmo, 1));
    EXPECT_FALSE(Has(pmo, 2));
  }
}

TEST_F(PlayerAnimatorWeaponsTest, TheColtHangsOnTheBodyWithItsPartsAndFlareAndIsMirroredForRendering) {
  Hold(WEAPON_COLT);
  EXPECT_EQ(pan->m_iShownWeapon, WEAPON_COLT);
  CAttachmentModelObject *pamo = pan->GetBody()->GetAttachmentModel(1);
  ASSERT_NE(pamo, nullptr);
  EXPECT_EQ(pamo->amo_moModelObject.GetName(), CTFileName("Models\\Weapons\\Colt\\ColtItem.mdl"));
  for (INDEX i : {0, 1, 2})
    EXPECT_TRUE(Has(&pamo->amo_moModelObject, i)) << i;
  ASSERT_NE(Flare(), nullptr);
  EXPECT_EQ(Flare()->GetName(), CTFileName("Models\\Effects\\Weapons\\Flare02\\Flare.mdl"));
  // The render body carries the same tree.
  CModelObject *pmoRen = pan->GetBodyRen()->GetAttachmentModelList({1, 0, 0});
  ASSERT_NE(pmoRen, nullptr);
  EXPECT_EQ(pmoRen->GetName(), Flare()->GetName());
  EXPECT_FALSE(Has(pan->GetBodyRen(), 12));
}

TEST_F(PlayerAnimatorWeaponsTest, RemovingTakesOffWhatTheShownWeaponHung) {
  // Nothing shown yet: nothing removed.
  pan->RemoveWeapon();
  pan->m_iShownWeapon = -1;
  pan->AddAttachmentModel(pan->GetBody(), 1, CPlayerAnimator::MODEL_COLT_ITEM, 0, 0, 0, 0);
  pan->RemoveWeapon();
  EXPECT_TRUE(Has(pan->GetBody(), 1));

  Hold(WEAPON_DOUBLECOLT);
  EXPECT_TRUE(Has(pan->GetBody(), 12));
  EXPECT_TRUE(Has(pan->GetBody(), 1));
  EXPECT_TRUE(Has(pan->GetBodyRen(), 12));
  Hold(WEAPON_NONE);
  EXPECT_FALSE(Has(pan->GetBody(), 12));
  EXPECT_FALSE(Has(pan->GetBody(), 1));
  EXPECT_FALSE(Has(pan->GetBodyRen(), 12));
  EXPECT_FALSE(Has(pan->GetBodyRen(), 1));
}

TEST_F(PlayerAnimatorWeaponsTest, AFiredFlareShowsForOneTick) {
  Hold(WEAPON_COLT);
  pan->HideFlare(1, 0, 0);
  EXPECT_EQ(Flare()->GetStretch(), FLOAT3D(0, 0, 0));
  pan->m_iFlareState = 2;
  pan->OnPreRender();
  EXPECT_EQ(pan->m_iFlareState, 1);
  EXPECT_EQ(Flare()->GetStretch(), FLOAT3D(1, 1, 1));
  // Frames within the tick keep it.
  pan->OnPreRender();
  EXPECT_EQ(Flare()->GetStretch(), FLOAT3D(1, 1, 1));
  Ticks(2);
  pan->OnPreRender();
  EXPECT_EQ(Flare()->GetStretch(), FLOAT3D(0, 0, 0));
}

// Each flash turns the flare on the body to an angle of its own within a circle, whatever the C library's
// rand() range.
TEST_F(PlayerAnimatorWeaponsTest, EachFlareFlashTurnsWithinACircle) {
  Hold(WEAPON_COLT);
  CModelObject *pmoColt = pan->GetBody()->GetAttachmentModelList({1, 0});
  ASSERT_NE(pmoColt, nullptr);
  std::set<FLOAT> setAngles;
  for (INDEX i = 0; i < 32; i++) {
    pan->ShowFlare(1, 0, 0);
    const FLOAT fAngle = pmoColt->GetAttachmentModel(0)->amo_plRelative.pl_OrientationAngle(3);
    EXPECT_GE(fAngle, 0.0f) << i;
    EXPECT_LE(fAngle, 360.0f) << i;
    setAngles.insert(fAngle);
  }
  EXPECT_GT(setAngles.size(), 16u);
}

TEST_F(PlayerAnimatorWeaponsTest, DrawingAWeaponHoldsTheBodyUntilItsReminder) {
  pen->GetPlayerWeapons()->m_iCurrentWeapon = WEAPON_COLT;
  pan->BodyPullAnimation();
  EXPECT_TRUE(pan->m_bChangingWeapon);
  EXPECT_EQ(pan->GetBody()->GetAnim(), 3);
  pan->BodyStillAnimation();
  EXPECT_EQ(pan->GetBody()->GetAnim(), 3);
  Idle(1.1f);
  EXPECT_FALSE(pan->m_bChangingWeapon);

  // A carried item goes on attachment 13 and comes off again.
  pan->SetItem(nullptr);
  EXPECT_TRUE(Has(pan->GetBodyRen(), 13));
  pan->BodyRemoveItem();
  EXPECT_FALSE(Has(pan->GetBodyRen(), 13));
}

} // namespace
