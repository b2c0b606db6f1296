// Reminders: wait, send the value back to the owner, destroy themselves.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "common/Reminder.h"

#include <Engine/World/World.h>

#include <utility>
#include <vector>

namespace ReminderTestClasses {

// An owner that keeps every reminder value it receives, with the time it arrived.
class CReminderOwner : public CRationalEntity {
public:
  // In order of arrival, not of spawning; the time is the world's clock when the event was
  // handled.
  std::vector<std::pair<INDEX, TIME>> m_aReceived;
  BOOL Main(const CEntityEvent &) { return TRUE; }
  // The event code is checked before the cast, since only an EReminder has iValue. Other events
  // are refused with FALSE and leave no entry.
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_EReminder) return FALSE;
    m_aReceived.emplace_back(static_cast<const EReminder &>(ee).iValue, GetWorld()->CurrentTime());
    return TRUE;
  }
};
VX_TEST_DOUBLE_RECORD(CReminderOwner, CRationalEntity_DLLClass, "Reminder Owner", TCI_REMINDER_OWNER);

class ReminderTest : public LibraryTest {
protected:
  CWorld wo;
  CReminderOwner *penOwner = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    penOwner = static_cast<CReminderOwner *>(wo.CreateEntity_t(CPlacement3D(), &CReminderOwner_DLLClass));
    penOwner->Initialize();
  }
  // Goes over the world's entity list, so a reminder that has destroyed itself must have left that
  // list for the count to fall.
  INDEX CountReminders() const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      ct += CEntity::IsOfClass(pen, "Reminder") ? 1 : 0;
    return ct;
  }
};

// The longer wait is spawned first, so the values must arrive in the order of their times: 3 at
// 0.2, then 7 at 0.5. A mix-up of the two reminders would show in either the value or the time.
TEST_F(ReminderTest, TwoRemindersForOneOwnerEachDeliverTheirOwnValue) {
  SpawnReminder(penOwner, 0.5f, 7);
  SpawnReminder(penOwner, 0.2f, 3);
  EXPECT_EQ(CountReminders(), 2);
  wo.RunUntil(1.0f);
  ASSERT_EQ(penOwner->m_aReceived.size(), 2u);
  EXPECT_EQ(penOwner->m_aReceived[0].first, 3);
  EXPECT_FLOAT_EQ(penOwner->m_aReceived[0].second, 0.2f);
  EXPECT_EQ(penOwner->m_aReceived[1].first, 7);
  EXPECT_FLOAT_EQ(penOwner->m_aReceived[1].second, 0.5f);
  EXPECT_EQ(CountReminders(), 0);
}

TEST_F(ReminderTest, NoWaitMeansNothingSentAndDestroyedAtOnce) {
  // Zero and a negative wait both count as no wait.
  for (FLOAT fWait : {0.0f, -1.0f}) {
    CEntityPointer penReminder = SpawnReminder(penOwner, fWait, 5);
    // Checked before any tick runs: the reminder has to end within the spawn call itself. The
    // ticks after it show that no event was left queued for the owner.
    EXPECT_TRUE(penReminder->IsDestroyed()) << fWait;
    wo.RunTicks(5);
    EXPECT_TRUE(penOwner->m_aReceived.empty()) << fWait;
  }
  EXPECT_EQ(CountReminders(), 0);
}

TEST_F(ReminderTest, WithoutAnOwnerNothingIsSentWhenTheTimeIsUp) {
  CEntityPointer penReminder = SpawnReminder(penOwner, 0.3f, 5);
  // The owner is taken away after the spawn, while the reminder is already waiting, so the missing
  // owner is met only when the time is up.
  static_cast<CReminder *>(penReminder.get())->m_penOwner = nullptr;
  // Just short of the 0.3 wait, to show that losing the owner does not end the reminder early.
  wo.RunUntil(0.25f);
  EXPECT_FALSE(penReminder->IsDestroyed());
  wo.RunUntil(0.3f);
  EXPECT_TRUE(penReminder->IsDestroyed());
  EXPECT_TRUE(penOwner->m_aReceived.empty());
}

TEST_F(ReminderTest, WaitPassesOtherEventsOn) {
  CEntityPointer penReminder = SpawnReminder(penOwner, 1.0f, 1);
  CReminder *pen = static_cast<CReminder *>(penReminder.get());
  // The state of Main's first wait: the upper half, 0x02bf, is the class id and the handler below
  // bears the same number in its name.
  EXPECT_EQ(pen->GetStateAt(0), 0x02bf0001);
  // The handler is called directly to read its answer: TRUE for the EBegin it takes, FALSE for
  // events it passes on, EReminder among them.
  EXPECT_TRUE(pen->H0x02bf0001_Main_01(EBegin()));
  EXPECT_FALSE(pen->H0x02bf0001_Main_01(EStart()));
  EXPECT_FALSE(pen->H0x02bf0001_Main_01(EReminder()));
  // The unhandled event leaves it waiting.
  pen->SendEvent(EStop());
  wo.RunTicks(1);
  EXPECT_EQ(pen->GetStateAt(0), 0x02bf0001);
}

TEST_F(ReminderTest, ReminderHoldsItsOwnReferenceOnTheOwner) {
  // Taken as a baseline, as others may already hold the owner; only the difference of one belongs
  // to the reminder.
  const INDEX ctBefore = penOwner->en_ctReferences;
  CEntityPointer penReminder = SpawnReminder(penOwner, 1.0f, 1);
  EXPECT_EQ(penOwner->en_ctReferences, ctBefore + 1);
  wo.RunUntil(1.0f);
  // The test's own pointer keeps the reminder object alive after its end, and with it possibly the
  // reference on the owner, so it is let go before the count.
  penReminder = nullptr;
  EXPECT_EQ(penOwner->en_ctReferences, ctBefore);
}

TEST_F(ReminderTest, MissingClassIsFatal) {
  // A null record under the class's name makes the lookup fail. The registry is shared beyond this
  // test, so the entry is taken out again below, after either outcome of the try block.
  _pClassRegistry->RegisterClass("Classes\\Reminder.ecl", nullptr);
  try {
    SpawnReminder(penOwner, 1.0f, 1);
    ADD_FAILURE() << "no fatal error";
  } catch (const CFatalError &fe) {
    EXPECT_EQ(fe.fe_strMessage.FindSubstr("Cannot create reminder entity class: "), 0)
        << fe.fe_strMessage.c_str();
    EXPECT_NE(fe.fe_strMessage.FindSubstr("Reminder.ecl"), -1) << fe.fe_strMessage.c_str();
  }
  _pClassRegistry->UnregisterClass("Classes\\Reminder.ecl");
  EXPECT_EQ(CountReminders(), 0);
}

} // namespace ReminderTestClasses

namespace ReminderTestClasses {

// A reminder started without its init event (as a world file can) sends nothing and ends.
TEST_F(ReminderTest, StartedWithoutItsInitEventItEnds) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Reminder.ecl"));
  pen->Initialize(EVoid());
  EXPECT_TRUE(pen->IsDestroyed());
  wo.RunTicks(2);
  EXPECT_TRUE(penOwner->m_aReceived.empty());
}

} // namespace ReminderTestClasses
