// Designers' events to a target or into a box, flags from a three-way choice, and whom a chain is credited
// to.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "common/Marker.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Shell.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <vector>

namespace TargetEventsTestClasses {

// Keeps every event it receives, with the cause of a start or a trigger.
class CTargetEventsReceiver : public CEntity {
public:
  // One entry for each event, in order of arrival. The cause is null both for events that carry
  // none and for a start or trigger sent without one.
  struct Received {
    SLONG slEvent;
    CEntity *penCauser;
  };
  std::vector<Received> m_aReceived;
  BOOL Main(const CEntityEvent &) { return TRUE; }
  // Overriding HandleEvent catches events before any state could turn them down, so an empty list
  // means that nothing was delivered.
  BOOL HandleEvent(const CEntityEvent &ee) override {
    CEntity *penCauser = nullptr;
    // The event's code is checked before the cast, because the base event type has no cause to
    // read.
    if (ee.ee_slEvent == EVENTCODE_EStart) penCauser = static_cast<const EStart &>(ee).penCauser;
    if (ee.ee_slEvent == EVENTCODE_ETrigger) penCauser = static_cast<const ETrigger &>(ee).penCauser;
    m_aReceived.push_back({ee.ee_slEvent, penCauser});
    return TRUE;
  }
};
VX_TEST_DOUBLE_RECORD(CTargetEventsReceiver, CEntity_DLLClass, "Target Events Receiver",
                      TCI_TARGET_EVENTS_RECEIVER);

// Marks a table entry for which no event is expected; the test then checks for an empty list
// instead of comparing codes.
constexpr SLONG NOTHING = -1;

class TargetEventsTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
  }
  // The shell variable and the session block are global, so a setting left on would make later
  // tests print warnings.
  void TearDown() override {
    _pShell->SetINDEX("ent_bReportBrokenChains", 0);
    _pNetwork->ResetSession();
  }
  // Initialize leaves no entry in m_aReceived, which lets a test count received events without
  // clearing the list first.
  CTargetEventsReceiver *NewReceiver(const FLOAT3D &vPos) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CTargetEventsReceiver_DLLClass);
    pen->Initialize();
    return static_cast<CTargetEventsReceiver *>(pen);
  }
  // A slot's entity of the engine's player class, of a class of its own.
  CPlayerEntity *NewPlayer(INDEX iSlot, const FLOAT3D &vPos) {
    return InSlot(iSlot, wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CSlotPlayer_DLLClass));
  }
  // The library's player, not started: the credit goes by its class.
  CPlayerEntity *NewLibraryPlayer(INDEX iSlot, const FLOAT3D &vPos) {
    return InSlot(iSlot, wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), CTFileName("Classes\\Player.ecl")));
  }
  // Puts the entity in the slot where the search for the nearest player looks. The cast is
  // unchecked, so the entity must be of a class derived from CPlayerEntity.
  CPlayerEntity *InSlot(INDEX iSlot, CEntity *pen) {
    CPlayerEntity *penPlayer = static_cast<CPlayerEntity *>(pen);
    wo.SetPlayerEntity(iSlot, penPlayer);
    return penPlayer;
  }
  // Distances to the players are measured from this entity, and its name is the one the broken
  // chain warning prints.
  CMarker *NewRelay(const FLOAT3D &vPos) {
    CMarker *pen = static_cast<CMarker *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), CTFileName("Classes\\Marker.ecl")));
    pen->m_strName = "Relay";
    return pen;
  }
};

// What each type sends to one target and into a box, and whether the cause goes along.
TEST_F(TargetEventsTest, EachTypeSendsItsEventToATargetAndIntoABox) {
  struct Case {
    // A plain number and not the enum, so the table can also hold values that send nothing, such
    // as 13 and -1.
    INDEX iType;
    SLONG slToTarget;
    SLONG slInRange;
  };
  // Target and box get the same event except for type 12, which goes to a target but never into a
  // box. Types 3, 13 and -1 send nothing either way.
  const Case acases[] = {
      {0, EVENTCODE_EStart, EVENTCODE_EStart},
      {1, EVENTCODE_EStop, EVENTCODE_EStop},
      {2, EVENTCODE_ETrigger, EVENTCODE_ETrigger},
      {3, NOTHING, NOTHING},
      {4, EVENTCODE_EActivate, EVENTCODE_EActivate},
      {5, EVENTCODE_EDeactivate, EVENTCODE_EDeactivate},
      {6, EVENTCODE_EEnvironmentStart, EVENTCODE_EEnvironmentStart},
      {7, EVENTCODE_EEnvironmentStop, EVENTCODE_EEnvironmentStop},
      {8, EVENTCODE_EStartAttack, EVENTCODE_EStartAttack},
      {9, EVENTCODE_EStopAttack, EVENTCODE_EStopAttack},
      {10, EVENTCODE_EStopBlindness, EVENTCODE_EStopBlindness},
      {11, EVENTCODE_EStopDeafness, EVENTCODE_EStopDeafness},
      {12, EVENTCODE_ETeleportMovingBrush, NOTHING},
      {13, NOTHING, NOTHING},
      {-1, NOTHING, NOTHING},
  };
  CTargetEventsReceiver *penCause = NewReceiver(FLOAT3D(50, 0, 0));
  CTargetEventsReceiver *penTarget = NewReceiver(FLOAT3D(0, 0, 0));
  CTargetEventsReceiver *penInBox1 = NewReceiver(FLOAT3D(10, 0, 0));
  CTargetEventsReceiver *penInBox2 = NewReceiver(FLOAT3D(12, 1, 1));
  CTargetEventsReceiver *penOutside = NewReceiver(FLOAT3D(20, 0, 0));
  // Spans x from 9 to 13 and y and z from -2 to 2, so (10, 0, 0) and (12, 1, 1) are inside. The
  // target at x = 0, the outsider at 20 and the cause at 50 are not, so the target gets only what
  // is sent to it directly.
  const FLOATaabbox3D boxRange(FLOAT3D(9, -2, -2), FLOAT3D(13, 2, 2));
  for (const Case &c : acases) {
    SCOPED_TRACE(c.iType);
    // Starts the counts afresh for each type. The cast holds only while every entity in this world
    // is a receiver; a marker or a player added to this test would break it.
    for (CEntity *pen : wo.wo_apenEntities)
      static_cast<CTargetEventsReceiver *>(pen)->m_aReceived.clear();

    SendToTarget(penTarget, (EventEType)c.iType, penCause);
    SendInRange(penCause, (EventEType)c.iType, boxRange);
    // Events are delivered here, so the lists must not be read before this call.
    wo.HandleSentEvents();

    if (c.slToTarget == NOTHING) {
      EXPECT_TRUE(penTarget->m_aReceived.empty());
    } else {
      // Stops the test on a wrong count, since the next lines read the first entry.
      ASSERT_EQ(penTarget->m_aReceived.size(), 1u);
      EXPECT_EQ(penTarget->m_aReceived[0].slEvent, c.slToTarget);
      // Only a start and a trigger have a cause to carry; for the other events the receiver
      // records null.
      const bool bCarriesCause = c.slToTarget == EVENTCODE_EStart || c.slToTarget == EVENTCODE_ETrigger;
      EXPECT_EQ(penTarget->m_aReceived[0].penCauser, bCarriesCause ? penCause : nullptr);
    }
    for (CTargetEventsReceiver *pen : {penInBox1, penInBox2}) {
      if (c.slInRange == NOTHING) {
        EXPECT_TRUE(pen->m_aReceived.empty());
      } else {
        ASSERT_EQ(pen->m_aReceived.size(), 1u);
        EXPECT_EQ(pen->m_aReceived[0].slEvent, c.slInRange);
        // A box never passes a cause on.
        EXPECT_EQ(pen->m_aReceived[0].penCauser, nullptr);
      }
    }
    EXPECT_TRUE(penOutside->m_aReceived.empty());
    // The entity given to SendInRange as the sender gets nothing itself, as it stands outside the
    // box.
    EXPECT_TRUE(penCause->m_aReceived.empty());
  }
}

TEST_F(TargetEventsTest, StartWithoutACauseAndNoTarget) {
  CTargetEventsReceiver *penTarget = NewReceiver(FLOAT3D(0, 0, 0));
  SendToTarget(penTarget, EET_START, nullptr);
  // A null target is passed over, and the event does not fall back to the cause: penTarget is the
  // cause here, and it still ends with one entry.
  SendToTarget(nullptr, EET_START, penTarget);
  wo.HandleSentEvents();
  ASSERT_EQ(penTarget->m_aReceived.size(), 1u);
  EXPECT_EQ(penTarget->m_aReceived[0].slEvent, EVENTCODE_EStart);
  EXPECT_EQ(penTarget->m_aReceived[0].penCauser, nullptr);
}

TEST_F(TargetEventsTest, BoolETypeSetsClearsOrLeavesTheFlag) {
  struct Case {
    BOOL bBefore;
    INDEX iBet;
    BOOL bAfter;
  };
  // Choice 0 sets the flag, 1 clears it and 2 leaves it. A flag of 7 stays 7, so leaving it does
  // not turn it into TRUE, and the unlisted choice 9 changes nothing either.
  const Case acases[] = {
      {FALSE, 0, TRUE},  {TRUE, 0, TRUE}, {FALSE, 1, FALSE}, {TRUE, 1, FALSE},
      {FALSE, 2, FALSE}, {TRUE, 2, TRUE}, {7, 2, 7},         {TRUE, 9, TRUE},
  };
  for (const Case &c : acases) {
    // The function changes its argument in place, so each case works on a copy of the table's
    // value.
    BOOL b = c.bBefore;
    SetBoolFromBoolEType(b, (BoolEType)c.iBet);
    EXPECT_EQ(b, c.bAfter) << c.bBefore << " " << c.iBet;
  }
}

// The library's player is its own credit, however far; an entity of another class in a player's slot is
// credited as any other cause is, to the nearest player.
TEST_F(TargetEventsTest, APlayerCauseIsItsOwnCredit) {
  CMarker *penRelay = NewRelay(FLOAT3D(0, 0, 0));
  CPlayerEntity *penNear = NewPlayer(0, FLOAT3D(1, 0, 0));
  // At 100 m against 1 m for the player in slot 0, so a choice by distance would give the wrong
  // player.
  CPlayerEntity *penFar = NewLibraryPlayer(1, FLOAT3D(100, 0, 0));
  CPlayerEntity *penOtherClass = NewPlayer(2, FLOAT3D(50, 0, 0));
  _pShell->SetINDEX("ent_bReportBrokenChains", 1);
  // The variable and the flag are both on, so the empty log checked next is due to the player
  // found and not to warnings being off.
  EXPECT_EQ(FixupCausedToPlayer(penRelay, penFar, TRUE), penFar);
  // A found player is no broken chain.
  EXPECT_EQ(_pConsole->con_strLog.FindSubstr("Triggering chain broken"), -1);
  // This cause is in a slot too, 50 m away, but gets no credit of its own: the player at 1 m is
  // nearer.
  EXPECT_EQ(FixupCausedToPlayer(penRelay, penOtherClass, FALSE), penNear);
}

TEST_F(TargetEventsTest, OtherCausesAreCreditedToTheNearestPlayer) {
  CMarker *penRelay = NewRelay(FLOAT3D(0, 0, 0));
  // Nearer to the relay than any player, yet not a candidate, because it is in no player slot.
  CTargetEventsReceiver *penEnemy = NewReceiver(FLOAT3D(1, 0, 0));
  NewPlayer(0, FLOAT3D(30, 0, 0));
  // The players are 30, 5 and 8 away along different axes, so slot 2 wins. Slot 1 is left empty
  // and has to be skipped without ending the search.
  CPlayerEntity *penNear = NewPlayer(2, FLOAT3D(0, 0, -5));
  NewPlayer(3, FLOAT3D(0, 8, 0));
  EXPECT_EQ(FixupCausedToPlayer(penRelay, penEnemy, FALSE), penNear);
  EXPECT_EQ(FixupCausedToPlayer(penRelay, nullptr, FALSE), penNear);
}

TEST_F(TargetEventsTest, EqualDistancesGoToTheLowerSlot) {
  CMarker *penRelay = NewRelay(FLOAT3D(0, 0, 0));
  wo.SetMaxPlayers(4);
  // Both players are 6 away, so only the slot number decides, and slot 1 wins over slot 3.
  CPlayerEntity *penLower = NewPlayer(1, FLOAT3D(0, 0, 6));
  NewPlayer(3, FLOAT3D(6, 0, 0));
  EXPECT_EQ(FixupCausedToPlayer(penRelay, nullptr, FALSE), penLower);
}

TEST_F(TargetEventsTest, NoPlayerGivesNone) {
  CMarker *penRelay = NewRelay(FLOAT3D(0, 0, 0));
  EXPECT_EQ(FixupCausedToPlayer(penRelay, nullptr, FALSE), nullptr);
  // Slots without players.
  wo.SetMaxPlayers(3);
  // The relay is its own cause here; not being a player, it gets no credit.
  EXPECT_EQ(FixupCausedToPlayer(penRelay, penRelay, FALSE), nullptr);
  // A player that has gone leaves its slot empty.
  NewPlayer(1, FLOAT3D(2, 0, 0))->Destroy();
  // The slot must not keep pointing at the destroyed player, or the search would return an entity
  // that is gone.
  EXPECT_EQ(FixupCausedToPlayer(penRelay, nullptr, FALSE), nullptr);
}

// The warning names the entity, its description and its class file, once per call, whether or not a player
// is found; the console variable or an editor test session turns it on, the caller's flag allows it.
TEST_F(TargetEventsTest, BrokenChainWarning) {
  const CTString strWarning =
      "WARNING: Triggering chain broken, entity: Relay--><none>(Classes\\Marker.ecl)\n";
  struct Case {
    INDEX bReport;
    BOOL bEditorTest;
    BOOL bWarn;
    bool bWithPlayer;
    bool bPrinted;
  };
  // With the caller's flag on, either the variable or the editor test session is enough, and a
  // player in the slot does not silence the warning. With the flag off, nothing is printed even
  // when both are on.
  const Case acases[] = {
      {1, FALSE, TRUE, false, true},  {1, FALSE, TRUE, true, true},    {0, TRUE, TRUE, false, true},
      {0, FALSE, TRUE, false, false}, {1, FALSE, FALSE, false, false}, {1, TRUE, FALSE, true, false},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.bReport << c.bEditorTest << c.bWarn << c.bWithPlayer);
    // A new world for each case, so a player placed in one case cannot be found in the next.
    CWorld woCase;
    CMarker *penRelay =
        static_cast<CMarker *>(woCase.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl")));
    penRelay->m_strName = "Relay";
    CEntity *penPlayer = nullptr;
    if (c.bWithPlayer) {
      penPlayer = woCase.CreateEntity_t(CPlacement3D(), &CSlotPlayer_DLLClass);
      woCase.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
    }
    _pShell->SetINDEX("ent_bReportBrokenChains", c.bReport);
    // Offset 8 is the session's editor test field, the second of the two switches for the warning.
    _pNetwork->SetSessionPropertyLONG(8, c.bEditorTest);
    // The whole log is compared below, so anything printed up to here has to go first.
    _pConsole->Clear();

    // The result is the same with or without a warning: the slot's player, or null if the case has
    // none.
    EXPECT_EQ(FixupCausedToPlayer(penRelay, nullptr, c.bWarn), penPlayer);
    // Comparing the full log and not searching in it also catches a warning printed twice.
    EXPECT_EQ(_pConsole->con_strLog, c.bPrinted ? strWarning : CTString());
  }
}

} // namespace TargetEventsTestClasses
