// The weapon holder's life and its links: start-up by its owner, the end, the checked owner and animator,
// and prediction.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/World/World.h>

namespace {

constexpr SLONG StateMainWait = 0x019200cf;

class PlayerWeaponsLifeTest : public LibraryTest {
protected:
  CWorld wo;
  template <class T> T *New(CDLLEntityClass &dec) {
    return static_cast<T *>(wo.CreateEntity_t(CPlacement3D(), &dec));
  }
  // A holder started by its owner, as the player does it.
  CPlayerWeapons *Started(CEntity *penOwner) {
    CPlayerWeapons *pen = New<CPlayerWeapons>(CPlayerWeapons_DLLClass);
    pen->SetPhysicsFlags(0x123);
    pen->SetCollisionFlags(0x456);
    EWeaponsInit eInit;
    eInit.penOwner = penOwner;
    pen->Initialize(eInit);
    return pen;
  }
};

TEST_F(PlayerWeaponsLifeTest, InitTakesTheOwnerSwitchesPhysicsOffAndWaits) {
  CPlayer *penPlayer = New<CPlayer>(CPlayer_DLLClass);
  CPlayerWeapons *pen = Started(penPlayer);
  EXPECT_EQ(pen->m_penPlayer, penPlayer);
  EXPECT_EQ(pen->GetPhysicsFlags(), 0UL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
  EXPECT_EQ(pen->GetFlags() & (ENF_NOTIFYLEVELCHANGE | ENF_CROSSESLEVELS),
            ENF_NOTIFYLEVELCHANGE | ENF_CROSSESLEVELS);
  // The outer wait calls the idle state at once.
  ASSERT_EQ(pen->GetStateCount(), 2);
  EXPECT_EQ(pen->GetStateAt(0), StateMainWait);
  EXPECT_EQ(pen->GetStateAt(1), CPlayerWeapons::StateIdle_01);
  // What the outer wait does not name passes on, and the holder stays.
  EXPECT_FALSE(pen->H0x019200cf_Main_01(EBoringWeapon()));
  pen->SendEvent(EBoringWeapon());
  wo.RunUntil(1.0f);
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_EQ(pen->GetStateAt(0), StateMainWait);
}

TEST_F(PlayerWeaponsLifeTest, EndDestroysTheHolder) {
  CEntityPointer penWeapons(Started(New<CPlayer>(CPlayer_DLLClass)));
  penWeapons->SendEvent(EEnd());
  wo.HandleSentEvents();
  EXPECT_TRUE(penWeapons->IsDestroyed());
}

TEST_F(PlayerWeaponsLifeTest, OwnerAndAnimatorAreNullUnlessOfTheirClass) {
  CPlayer *penPlayer = New<CPlayer>(CPlayer_DLLClass);
  CPlayerAnimator *penAnimator = New<CPlayerAnimator>(CPlayerAnimator_DLLClass);
  CPlayerWeapons *pen = New<CPlayerWeapons>(CPlayerWeapons_DLLClass);
  CPlayerWeapons *penOther = New<CPlayerWeapons>(CPlayerWeapons_DLLClass);

  pen->m_penPlayer = penPlayer;
  penPlayer->m_penAnimatorEntity = penAnimator;
  penPlayer->m_penWeaponsEntity = pen;
  EXPECT_EQ(pen->GetPlayer(), penPlayer);
  EXPECT_EQ(pen->GetAnimator(), penAnimator);
  EXPECT_EQ(penPlayer->GetPlayerWeapons(), pen);
  EXPECT_EQ(penPlayer->GetPlayerAnimator(), penAnimator);

  // A world file or saved game can swap the pointers for entities of other classes.
  penPlayer->m_penAnimatorEntity = penOther;
  penPlayer->m_penWeaponsEntity = penAnimator;
  EXPECT_EQ(pen->GetAnimator(), nullptr);
  EXPECT_EQ(penPlayer->GetPlayerWeapons(), nullptr);
  EXPECT_EQ(penPlayer->GetPlayerAnimator(), nullptr);
  pen->m_penPlayer = penOther;
  EXPECT_EQ(pen->GetPlayer(), nullptr);
  EXPECT_EQ(pen->GetAnimator(), nullptr);
  pen->m_penPlayer = nullptr;
  EXPECT_EQ(pen->GetPlayer(), nullptr);
}

TEST_F(PlayerWeaponsLifeTest, PredictionPairAndDependents) {
  CPlayer *penPlayer = New<CPlayer>(CPlayer_DLLClass);
  CPlayerWeapons *pen = New<CPlayerWeapons>(CPlayerWeapons_DLLClass);
  CPlayerWeapons *penPair = New<CPlayerWeapons>(CPlayerWeapons_DLLClass);
  CPlayerWeapons *penFlame = New<CPlayerWeapons>(CPlayerWeapons_DLLClass);
  EXPECT_EQ(pen->GetPredictionPair(), nullptr);
  pen->SetPredictionPair(penPair);
  EXPECT_EQ(pen->GetPredictionPair(), penPair);
  EXPECT_EQ(pen->m_penPrediction, penPair);

  // Without owner or flame nothing else is marked.
  pen->AddToPrediction();
  EXPECT_FALSE(penPlayer->GetFlags() & ENF_WILLBEPREDICTED);
  pen->m_penPlayer = penPlayer;
  pen->m_penFlame = penFlame;
  pen->AddDependentsToPrediction();
  EXPECT_TRUE(penPlayer->GetFlags() & ENF_WILLBEPREDICTED);
  EXPECT_TRUE(penFlame->GetFlags() & ENF_WILLBEPREDICTED);
  EXPECT_FALSE(penPair->GetFlags() & ENF_WILLBEPREDICTED);
}

} // namespace
