// Input packets composed from the control block for the player of a character.
#include "Support/TestLibrary.h"
#include "player/Player.h"
#include "player/PlayerControls.h"

#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <dlfcn.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Buttons are set in the global control block, axis input travels in the packet itself, and
// ctl_ComposeActionPacket turns both into a finished packet. The tests compare that packet with
// the composed totals stored on the player entity in slot 0. Rotations add up over the calls
// within a test, so expected angles are running totals, while translation is worked out anew per
// call. The block, the click time and the speed settings are globals that outlive a test, so they
// are reset or restored. The last two tests need no player and look at the library's exports and
// its sorting callback.
class ControlsTest : public LibraryTest {
protected:
  CWorld wo;
  CPlayer *ppl = nullptr;
  CPlayerCharacter pc{"Tester", "Blue"};
  ControlState &cs = _ctlControlState;

  void SetUp() override {
    LibraryTest::SetUp();
    cs = ControlState{};
    // Places the previous press ten seconds before time zero, far outside the 0.5 s double-click
    // window, so the first press of a test counts as a single click.
    LastUseClickTime = -10.0f;
    ppl = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    // The player must carry the character that Compose passes; with a different one the composer
    // leaves this player's totals alone.
    ppl->en_pcCharacter = pc;
    wo.SetPlayerEntity(0, ppl);
  }
  void TearDown() override { cs = ControlState{}; }

  // The composer edits the packet in place. Taking it by value keeps the caller's packet unchanged
  // and hands the result back separately.
  CPlayerAction Compose(INDEX iFlag = 0, CPlayerAction pa = CPlayerAction()) {
    ctl_ComposeActionPacket(pc, pa, iFlag);
    return pa;
  }
};

// What one composition adds for a held button: the turning speed times the length of one tick.
constexpr FLOAT TurnStepH = 300.0f * CTimer::TickQuantum;
constexpr FLOAT TurnStepP = 150.0f * CTimer::TickQuantum;

TEST_F(ControlsTest, EachButtonSetsItsBits) {
  struct Case {
    INDEX ControlState::*pbButton;
    ULONG ulBits;
  };
  // ctl_bUse raises three bits at once: 0x1220 is 0x1000 + 0x200 + 0x20.
  const Case acase[] = {
      {&ControlState::ctl_bFire, ButtonFire},
      {&ControlState::ctl_bReload, ButtonReload},
      {&ControlState::ctl_bWeaponNext, ButtonWeaponNext},
      {&ControlState::ctl_bWeaponPrev, ButtonWeaponPrev},
      {&ControlState::ctl_bWeaponFlip, ButtonWeaponFlip},
      {&ControlState::ctl_bUse, 0x1220},
      {&ControlState::ctl_bComputer, ButtonComputer},
      {&ControlState::ctl_b3rdPersonView, ButtonThirdPerson},
      {&ControlState::ctl_bCenterView, ButtonCenterView},
      {&ControlState::ctl_bSniperZoomIn, ButtonSniperZoomIn},
      {&ControlState::ctl_bSniperZoomOut, ButtonSniperZoomOut},
      {&ControlState::ctl_bFireBomb, ButtonFireBomb},
  };
  for (const Case &c : acase) {
    // Without the reset, buttons from earlier cases would stay held and the exact comparison would
    // fail.
    cs = ControlState{};
    cs.*c.pbButton = 1;
    EXPECT_EQ(Compose().pa_ulButtons, c.ulBits) << std::hex << c.ulBits;
  }
}

TEST_F(ControlsTest, LowestSelectedWeaponGoesIntoBits14To18) {
  struct Case {
    std::vector<INDEX> aiSet;
    ULONG ulField;
  };
  // Slots 0 and 30 never win: {0, 30, 7} gives 7, although 0 is the lowest index set. A result of
  // 0 therefore means that no usable weapon was selected.
  const Case acase[] = {
      {{3}, 3}, {{5, 2}, 2}, {{29}, 29}, {{0}, 0}, {{30}, 0}, {{0, 30, 7}, 7}, {{}, 0},
  };
  for (const Case &c : acase) {
    cs = ControlState{};
    for (INDEX i : c.aiSet)
      cs.ctl_bSelectWeapon[i] = 1;
    cs.ctl_bFireBomb = 1;
    const ULONG ul = Compose().pa_ulButtons;
    EXPECT_EQ((ul & SelectedWeaponField) >> SelectedWeaponShift, c.ulField) << c.ulField;
    // With the weapon field and the bomb button masked out nothing may remain, so a number
    // spilling over into neighbouring bits is caught.
    EXPECT_EQ(ul & ~(SelectedWeaponField | ButtonFireBomb), 0u);
  }
}

TEST_F(ControlsTest, HeldTurningButtonsTurnBySpeedTimesTickQuantumPerComposition) {
  cs.ctl_bTurnLeft = 1;
  cs.ctl_bLookUp = 1;
  cs.ctl_bTurnBankingRight = 1;
  Compose();
  // The second call adds a second step to the stored totals, hence the factor 2 below.
  const CPlayerAction pa = Compose();
  EXPECT_FLOAT_EQ(ppl->m_aComposedRotation(1), 2 * TurnStepH);
  EXPECT_FLOAT_EQ(ppl->m_aComposedRotation(3), -2 * TurnStepP);
  EXPECT_FLOAT_EQ(ppl->m_aComposedViewRotation(2), 2 * TurnStepP);
  // The packet carries the accumulated angle, not the step of this call.
  EXPECT_EQ(pa.pa_aRotation, ppl->m_aComposedRotation);
  EXPECT_EQ(pa.pa_aViewRotation, ppl->m_aComposedViewRotation);

  // Heading buttons subtract the other way; ctl_fButtonRotationSpeedH sets the step.
  cs = ControlState{};
  // Clearing the block leaves the player's totals as they were, so the right turn is subtracted
  // from the two left steps above. The view heading had no steps yet and starts from 0.
  cs.ctl_bTurnRight = 1;
  cs.ctl_bLookRight = 1;
  ctl_fButtonRotationSpeedH = 100.0f;
  Compose();
  // Put back before the checks, because TurnStepH assumes a speed of 300 in later tests.
  ctl_fButtonRotationSpeedH = 300.0f;
  EXPECT_FLOAT_EQ(ppl->m_aComposedRotation(1), 2 * TurnStepH - 100.0f * CTimer::TickQuantum);
  EXPECT_FLOAT_EQ(ppl->m_aComposedViewRotation(1), -100.0f * CTimer::TickQuantum);
}

TEST_F(ControlsTest, AxisInputIsAccumulatedAndScaledToSpeeds) {
  CPlayerAction pa;
  pa.pa_vTranslation = FLOAT3D(0.5f, 1.0f, -1.0f);
  pa.pa_aRotation = ANGLE3D(2.0f, 1.0f, 0.0f);
  pa.pa_aViewRotation = ANGLE3D(0.0f, 3.0f, 0.0f);
  pa = Compose(0, pa);
  // Axis values are fractions of full speed: 0.5 * 10 = 5, 1 * 11 = 11 and -1 * 10 = -10.
  EXPECT_EQ(pa.pa_vTranslation, FLOAT3D(5.0f, 11.0f, -10.0f));
  // The view turning is part of the body turning too.
  EXPECT_EQ(ppl->m_aComposedRotation, ANGLE3D(2.0f, 4.0f, 0.0f));
  EXPECT_EQ(ppl->m_aComposedViewRotation, ANGLE3D(0.0f, 3.0f, 0.0f));
  EXPECT_EQ(ppl->m_vComposedTranslation, FLOAT3D(5.0f, 11.0f, -10.0f));
  pa = CPlayerAction();
  pa.pa_vTranslation = FLOAT3D(0.0f, 0.0f, 0.5f);
  // Translation does not accumulate: 0.5 gives 5, with nothing left of the earlier -10.
  EXPECT_FLOAT_EQ(Compose(0, pa).pa_vTranslation(3), 5.0f);
}

TEST_F(ControlsTest, StrafingMovesSidewaysInsteadOfTurning) {
  cs.ctl_bStrafe = 1;
  cs.ctl_bTurnLeft = 1;
  cs.ctl_bTurnUp = 1;
  CPlayerAction pa;
  pa.pa_aRotation = ANGLE3D(0.25f, 0.0f, 0.0f);
  pa = Compose(0, pa);
  // The axis heading became -0.25 of full side speed, the button a full left step.
  EXPECT_FLOAT_EQ(pa.pa_vTranslation(1), -0.25f * PlayerSideSpeed - PlayerSideSpeed);
  // Axis and button heading were both spent on sideways movement, so none is left to turn the
  // body. Pitch is not affected by strafing.
  EXPECT_FLOAT_EQ(ppl->m_aComposedRotation(1), 0.0f);
  EXPECT_FLOAT_EQ(ppl->m_aComposedRotation(2), TurnStepP);
}

TEST_F(ControlsTest, WalkingHalvesForwardAndSidewaysButNotVertical) {
  cs.ctl_bWalk = 1;
  cs.ctl_bMoveForward = 1;
  cs.ctl_bMoveRight = 1;
  cs.ctl_bMoveUp = 1;
  // Forward is the negative third axis and right the positive first, which gives the signs here.
  EXPECT_EQ(Compose().pa_vTranslation, FLOAT3D(PlayerSideSpeed / 2, PlayerUpSpeed, -PlayerForwardSpeed / 2));
}

TEST_F(ControlsTest, CentreViewLevelsTheAxisPitch) {
  cs.ctl_bCenterView = 1;
  CPlayerAction pa;
  pa.pa_aRotation = ANGLE3D(1.0f, 5.0f, 0.0f);
  pa.pa_aViewRotation = ANGLE3D(0.0f, 2.0f, 0.0f);
  Compose(0, pa);
  // View pitch normally joins body pitch, which would make 5 + 2 = 7. Centring clears the sum,
  // while the heading and the separate view total survive.
  EXPECT_EQ(ppl->m_aComposedRotation, ANGLE3D(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(ppl->m_aComposedViewRotation, ANGLE3D(0.0f, 2.0f, 0.0f));
}

TEST_F(ControlsTest, WithTheFlagOnlyTheAxisTurningIsAccumulated) {
  cs.ctl_bFire = 1;
  cs.ctl_bTurnLeft = 1;
  cs.ctl_bMoveForward = 1;
  CPlayerAction pa;
  pa.pa_ulButtons = 0xABCD;
  pa.pa_aRotation = ANGLE3D(1.0f, 0.0f, 0.0f);
  pa = Compose(1, pa);
  // With the flag set the packet's own button bits pass through, and the held fire button is not
  // merged in.
  EXPECT_EQ(pa.pa_ulButtons, 0xABCDu);
  EXPECT_EQ(pa.pa_vTranslation, FLOAT3D(0.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(ppl->m_aComposedRotation(1), 1.0f);
  // The held button acts on the next call without the flag, once.
  pa = Compose();
  EXPECT_FLOAT_EQ(ppl->m_aComposedRotation(1), 1.0f + TurnStepH);
  EXPECT_EQ(pa.pa_ulButtons, ButtonFire);
}

TEST_F(ControlsTest, WithoutAPlayerOnlyTheAxisInputChanges) {
  CPlayerCharacter pcOther("Somebody", "Red");
  cs.ctl_bFire = 1;
  CPlayerAction pa;
  pa.pa_ulButtons = 0x77;
  pa.pa_vTranslation = FLOAT3D(0.0f, 0.0f, -1.0f);
  pa.pa_aRotation = ANGLE3D(1.0f, 0.0f, 0.0f);
  pa.pa_aViewRotation = ANGLE3D(2.0f, 0.0f, 0.0f);
  // Called directly because Compose would pass the fixture's own character.
  ctl_ComposeActionPacket(pcOther, pa, 0);
  EXPECT_EQ(pa.pa_ulButtons, 0x77u);
  EXPECT_EQ(pa.pa_vTranslation, FLOAT3D(0.0f, 0.0f, -PlayerForwardSpeed));
  // Even without a player the view turning is folded into the body turning: 1 + 2 = 3.
  EXPECT_EQ(pa.pa_aRotation, ANGLE3D(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(ppl->m_aComposedRotation, ANGLE3D(0.0f, 0.0f, 0.0f));
}

TEST_F(ControlsTest, UseOrComputerClicksOnceForUseAndTwiceForTheComputer) {
  // These two bits are reported as long as the button is held; the click bit comes with the press
  // alone.
  const ULONG ulHeld = ButtonZoomHold | ButtonSniperUse;
  cs.ctl_bUseOrComputer = 1;
  EXPECT_EQ(Compose().pa_ulButtons, ulHeld | ButtonUse);
  EXPECT_EQ(Compose().pa_ulButtons, ulHeld);
  EXPECT_EQ(cs.ctl_bUseOrComputerLast, 1);
  cs.ctl_bUseOrComputer = 0;
  EXPECT_EQ(Compose().pa_ulButtons, 0u);
  cs.ctl_bUseOrComputer = 1;
  EXPECT_EQ(Compose().pa_ulButtons, ulHeld | ButtonComputer);

  // Measured in real time from the previous press against ctl_tmComputerDoubleClick (0.5 s).
  const TIME tmNow = _pNetwork->GetRealTime();
  for (const auto &[tmAgo, ulClick] : {std::pair{0.6f, ButtonUse}, std::pair{0.4f, ButtonComputer}}) {
    cs.ctl_bUseOrComputer = 0;
    // A composition with the button up is needed first, otherwise the next one would see a held
    // button and produce no click.
    Compose();
    // Moves the previous press into the past instead of waiting: 0.6 s is too late for a double
    // click, 0.4 s is in time.
    LastUseClickTime = tmNow - tmAgo;
    cs.ctl_bUseOrComputer = 1;
    EXPECT_EQ(Compose().pa_ulButtons, ulHeld | ulClick) << tmAgo;
    // Either kind of click stores its own time as the start of the next interval.
    EXPECT_EQ(LastUseClickTime, tmNow);
  }
}

TEST_F(ControlsTest, SingleClickSettingOrNoDoubleClickTimeGivesUseAndComputer) {
  for (bool bSetting : {true, false}) {
    cs = ControlState{};
    // The two rounds separate the causes: first the character's flag with a normal 0.5 s window,
    // then no flag with a window of 0. Either one is enough for both clicks.
    ppl->en_pcCharacter.GetSettings().ps_ulFlags = bSetting ? PSF_SINGLECLICKUSE : 0;
    // Copied back so that the character handed to the composer has the same settings as the
    // player's.
    pc = ppl->en_pcCharacter;
    ctl_tmComputerDoubleClick = bSetting ? 0.5f : 0.0f;
    cs.ctl_bUseOrComputer = 1;
    EXPECT_EQ(Compose().pa_ulButtons, ButtonZoomHold | ButtonSniperUse | ButtonUse | ButtonComputer)
        << bSetting;
  }
  ctl_tmComputerDoubleClick = 0.5f;
}

TEST(ControlsExportTest, TheGameFindsTheBlockAndTheComposerUnmangled) {
  // dlsym looks for the plain name, so this fails if the function loses its C linkage.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "ctl_ComposeActionPacket"), (void *)&ctl_ComposeActionPacket);
  // The symbol is a pointer variable, so dlsym returns the address of the pointer and one
  // dereference leads to the block.
  void **ppvControls = static_cast<void **>(dlsym(RTLD_DEFAULT, "ctl_pvPlayerControls"));
  ASSERT_NE(ppvControls, nullptr);
  EXPECT_EQ(*ppvControls, (void *)&_ctlControlState);
  const SLONG *pslSize = static_cast<const SLONG *>(dlsym(RTLD_DEFAULT, "ctl_slPlayerControlsSize"));
  ASSERT_NE(pslSize, nullptr);
  EXPECT_EQ(*pslSize, 296);
}

TEST(ControlsExportTest, CompareFloatsDescendingSortsLargestFirst) {
  // Holds a negative value and a duplicate, so equal elements must also compare consistently.
  FLOAT af[] = {1.0f, -2.0f, 5.5f, 1.0f, 3.0f};
  std::qsort(af, 5, sizeof(FLOAT), &CompareFloatsDescending);
  EXPECT_EQ(std::vector<FLOAT>(af, af + 5), (std::vector<FLOAT>{5.5f, 3.0f, 1.0f, 1.0f, -2.0f}));
}

} // namespace
