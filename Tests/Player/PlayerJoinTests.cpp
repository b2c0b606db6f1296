// The real player joining and leaving through the engine's client functions, and the engine hooks its life
// uses: the viewpoint, the level-change events.
#include "Support/TestLibrary.h"
#include "player/Player.h"

#include <Engine/Network/Clients.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

namespace {

// Players enter the world through ConnectPlayer_t and, in the first two tests, leave it through
// DisconnectPlayer. Join fills in the request for a slot and returns a player that has only begun
// its start-up; RunUntil then moves world time on until the main loop is reached. The network
// session is shared by the tests, so it is reset both before and after each one.
class PlayerJoinTest : public LibraryTest {
protected:
  CWorld wo;

  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
  }
  CPlayer *Join(INDEX iSlot, const char *strName) {
    CClientJoin cj;
    cj.cj_pcCharacter = CPlayerCharacter(strName, "");
    cj.cj_iSlot = iSlot;
    cj.cj_fnmBodyModel = CTFileName("Models\\Editor\\Axis.mdl");
    CPlayer *pen = dynamic_cast<CPlayer *>(ConnectPlayer_t(wo, cj));
    // An ASSERT cannot be used in a function that returns a value, so a failed join is recorded
    // here and null still goes back to the caller.
    EXPECT_NE(pen, nullptr);
    return pen;
  }
};

TEST_F(PlayerJoinTest, AJoinedPlayerEntersItsLoopAndLeavesThroughTheEngine) {
  CPlayer *pen = Join(1, "Joiner");
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(wo.GetPlayerEntity(1), pen);
  wo.RunUntil(0.25f);
  ASSERT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), CPlayer::StateMain_03);
  // The two pointers keep the entities readable after the world has let go of them.
  CEntityPointer penKeep(pen);
  CEntityPointer penWeapons = pen->m_penWeaponsEntity;
  ASSERT_NE(penWeapons, nullptr);

  DisconnectPlayer(wo, 1);
  EXPECT_STREQ(pen->m_strLastName.c_str(), "Joiner^r");
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_TRUE(penWeapons->IsDestroyed());
  EXPECT_EQ(wo.GetPlayerEntity(1), nullptr);
}

TEST_F(PlayerJoinTest, LeavingDuringTheStartUpWaitMakesNoHelpers) {
  CPlayer *pen = Join(0, "Early");
  CEntityPointer penKeep(pen);
  // No time has passed since the join, so the player is still waiting and has no helpers yet.
  DisconnectPlayer(wo, 0);
  wo.RunUntil(0.5f);
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(wo.GetEntitiesCount(), 0);
}

TEST_F(PlayerJoinTest, SpawningPutsTheEyesAtStandingHeightAndUnconnectingLevelsThem) {
  CPlayer *pen = Join(0, "Eyes");
  // The height and angles differ from what spawning sets, so the later checks cannot pass on
  // left-over values.
  pen->en_plViewpoint = CPlacement3D(FLOAT3D(0, 0.5f, 0), ANGLE3D(30, -10, 5));
  pen->en_plLastViewpoint = pen->en_plViewpoint;
  // Start-up runs the first spawn; no action arrives, so the player is unconnected after its movement.
  wo.WithholdPlayerAction(0);
  wo.RunUntil(0.25f);
  EXPECT_FALSE(pen->IsConnected());
  EXPECT_EQ(pen->en_plViewpoint.pl_PositionVector, FLOAT3D(0, 1.9f, 0));
  EXPECT_EQ(pen->en_plViewpoint.pl_OrientationAngle, ANGLE3D(0, 0, 0));
  EXPECT_EQ(pen->en_plLastViewpoint.pl_PositionVector, FLOAT3D(0, 1.9f, 0));

  pen->SetConnected();
  // The eyes are at 1.2 here, not at the standing 1.9, so that a reset of the height would show.
  pen->en_plViewpoint = CPlacement3D(FLOAT3D(0, 1.2f, 0), ANGLE3D(30, -10, 5));
  pen->en_plLastViewpoint = pen->en_plViewpoint;
  pen->SetUnconnected();
  // Only the angles are levelled; the eyes keep their height.
  EXPECT_EQ(pen->en_plViewpoint.pl_OrientationAngle, ANGLE3D(0, 0, 0));
  EXPECT_EQ(pen->en_plLastViewpoint.pl_OrientationAngle, ANGLE3D(0, 0, 0));
  EXPECT_EQ(pen->en_plViewpoint.pl_PositionVector, FLOAT3D(0, 1.2f, 0));
}

TEST_F(PlayerJoinTest, TheComingLevelChangeUnreadiesThePlayer) {
  CPlayer *pen = Join(0, "Traveller");
  wo.RunUntil(0.25f);
  pen->m_ulPlayerFlags |= PLF_LEVELTIMETAKEN;
  pen->SendEvent(CEntityEvent(EVENTCODE_EPreLevelChange));
  // SendEvent only queues the event; this call delivers it without letting time pass.
  wo.HandleSentEvents();
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_INITIALISED);
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_LEVELTIMETAKEN);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_LEVELCHANGE);
}

} // namespace
