// The final boss's script marker: its name from its action, its description, and the command a trigger sends.
#include "BossFixture.h"

namespace {

using namespace BossTestClasses;

class DevilMarkerTest : public DevilTest {
protected:
  CCommandRecorder *NewRecorder() {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CCommandRecorder_DLLClass);
    pen->Initialize();
    return static_cast<CCommandRecorder *>(pen);
  }
};

TEST_F(DevilMarkerTest, TheNameTellsTheActionAfterEveryStartAndTheDescriptionTheNext) {
  CDevilMarker *penNext = NewMarker(FLOAT3D(0, 0, 0), DAT_WALK);
  auto *pen = static_cast<CDevilMarker *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(1, 0, 0), ANGLE3D()), &CDevilMarker_DLLClass));
  pen->m_strName = "Typed by the designer";
  pen->m_datType = DAT_HIT_GROUND;
  pen->Initialize();
  EXPECT_EQ(pen->m_strName, "Hit ground");
  EXPECT_EQ(pen->GetDescription(), "Hit ground (Hit ground)-><none>");
  pen->m_penTarget = penNext;
  pen->m_strName = "Smasher";
  EXPECT_EQ(pen->GetDescription(), "Smasher (Hit ground)->Walk");
  EXPECT_EQ(pen->m_strDescription, "Smasher (Hit ground)->Walk");
  pen->Initialize();
  EXPECT_EQ(pen->m_strName, "Hit ground");
  // An action the list does not have names nothing.
  pen->m_datType = DevilActionType(99);
  pen->Initialize();
  EXPECT_EQ(pen->m_strName, "");
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetStateCount(), 0);
}

// A trigger sends the boss one command for a command action and nothing for a script action; with no boss, or
// a "Next action" without a next marker, nothing is sent and the trigger is not taken.
TEST_F(DevilMarkerTest, ATriggerSendsTheCommandOfItsAction) {
  CCommandRecorder *penDevil = NewRecorder();
  CDevilMarker *penNext = NewMarker(FLOAT3D(0, 0, 0), DAT_WALK);
  const struct {
    DevilActionType dat;
    bool bDevil, bTarget;
    INDEX iCommand; // -1: none
    int iEntity;    // 0 none, 1 the marker itself, 2 its target
  } acCases[] = {
      {DAT_NEXT_ACTION, true, true, DC_FORCE_ACTION, 2},
      {DAT_NEXT_ACTION, true, false, -1, 0},
      {DAT_GRAB_LOWER_WEAPONS, true, false, DC_GRAB_LOWER_WEAPONS, 0},
      {DAT_STOP_MOVING, true, false, DC_STOP_MOVING, 0},
      {DAT_JUMP_INTO_PYRAMID, true, false, DC_JUMP_INTO_PYRAMID, 1},
      {DAT_TELEPORT_INTO_PYRAMID, true, true, DC_TELEPORT_INTO_PYRAMID, 1},
      {DAT_FORCE_ATTACK_RADIUS, true, false, DC_FORCE_ATTACK_RADIUS, 0},
      {DAT_DECREASE_ATTACK_RADIUS, true, false, DC_DECREASE_ATTACK_RADIUS, 0},
      {DAT_GRAB_LOWER_WEAPONS, false, false, -1, 0},
      {DAT_WALK, true, true, -1, 0},
      {DAT_SMASH, true, true, -1, 0},
      {DAT_STOP_DESTROYING, true, false, -1, 0},
      {DAT_NONE, true, false, -1, 0},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(testing::Message() << c.dat << " " << c.bDevil << " " << c.bTarget);
    CDevilMarker *pen = NewMarker(FLOAT3D(3, 4, 5), c.dat);
    pen->m_fAttackRadius = 250.0f;
    pen->m_penDevil = c.bDevil ? penDevil : nullptr;
    pen->m_penTarget = c.bTarget ? penNext : nullptr;
    penDevil->m_aeCommands.clear();
    EXPECT_EQ(pen->HandleEvent(ETrigger()), c.iCommand >= 0);
    wo.HandleSentEvents();
    if (c.iCommand < 0) {
      EXPECT_TRUE(penDevil->m_aeCommands.empty());
      continue;
    }
    ASSERT_EQ(penDevil->m_aeCommands.size(), 1u);
    const EDevilCommand &e = penDevil->m_aeCommands[0];
    EXPECT_EQ(e.eCommand, c.iCommand);
    CEntity *penExpected = c.iEntity == 1 ? static_cast<CEntity *>(pen) : c.iEntity == 2 ? penNext : nullptr;
    EXPECT_EQ(e.penEntity.get(), penExpected);
    // Only the radius order carries a radius and a place.
    const bool bRadius = c.dat == DAT_FORCE_ATTACK_RADIUS;
    EXPECT_EQ(e.fRadius, bRadius ? 250.0f : 0.0f);
    EXPECT_EQ(e.vPosition, bRadius ? FLOAT3D(3, 4, 5) : FLOAT3D(0, 0, 0));
  }
  // Nothing but a trigger is taken.
  CDevilMarker *pen = NewMarker(FLOAT3D(0, 0, 0), DAT_GRAB_LOWER_WEAPONS);
  pen->m_penDevil = penDevil;
  EXPECT_FALSE(pen->HandleEvent(EStart()));
}

// A triggered marker moves the real boss: the jump sets it on the marker's placement, and it fights there
// once it has landed.
TEST_F(DevilMarkerTest, AJumpMarkerLandsTheBossOnItself) {
  Floor();
  NewPlayer(FLOAT3D(0, 0, -300));
  CDevil *penDevil = NewDevil();
  CDevilMarker *pen = NewMarker(FLOAT3D(40, 0, 60), DAT_JUMP_INTO_PYRAMID);
  pen->m_penDevil = penDevil;
  Run(0.2f);
  Send(penDevil, ETrigger());
  Send(pen, ETrigger());
  EXPECT_EQ(penDevil->m_dsDevilState, DS_JUMPING_INTO_PYRAMID);
  EXPECT_EQ(penDevil->m_plPyramidTarget.pl_PositionVector, FLOAT3D(40, 0, 60));
  EXPECT_EQ(penDevil->GetPlacement().pl_PositionVector, FLOAT3D(40, 0, 60));
  Run(20.0f);
  EXPECT_EQ(penDevil->m_dsDevilState, DS_PYRAMID_FIGHT);
}

} // namespace
