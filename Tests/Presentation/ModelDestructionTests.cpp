// The model destruction: its replacements counted up to the first gap and drawn from those, the debris of
// each kind, the dust clouds' heights, custom pieces and breaking sounds from its children, its description.
#include "ModelHolderFixture.h"
#include "common/ClassNames.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Debris.h"

#include <set>

using namespace ModelHolderTestClasses;

namespace {

class ModelDestructionTest : public ModelHolderTest {
protected:
  // A holder 10 m high at the position, started, broken by the destruction.
  CModelHolder2 *BreakTenHigh(CModelDestruction *penDestruction, const FLOAT3D &vAt = FLOAT3D(0, 0, 0)) {
    Describe("Models\\Tests\\TenHigh.mdl", {{"box", "0", "-1", "0", "-1", "1", "10", "1"}});
    CModelHolder2 *pen = NewHolder(vAt, penDestruction);
    pen->m_fnModel = CTFileName("Models\\Tests\\TenHigh.mdl");
    Started(pen);
    penDestruction->SpawnDebris(pen);
    return pen;
  }
};

// "Model 0" and "Model 2" set, "Model 1" empty: one model counts, and only it is ever picked; none, none.
TEST_F(ModelDestructionTest, ModelsCountUpToTheFirstGap) {
  CModelDestruction *pen = NewDestruction();
  CModelHolder2 *penFirst = Started(NewHolder());
  CModelHolder2 *penThird = Started(NewHolder());
  EXPECT_EQ(pen->GetModelsCount(), 0);
  EXPECT_EQ(pen->PickNextModel(), nullptr);
  EXPECT_EQ(pen->GetDescription(), "(50): no more");
  pen->m_penModel0 = penFirst;
  pen->m_penModel2 = penThird;
  EXPECT_EQ(pen->GetModelsCount(), 1);
  for (INDEX i = 0; i < 20; i++)
    EXPECT_EQ(pen->PickNextModel(), penFirst);
  EXPECT_EQ(pen->GetModel(4), penFirst);
  pen->m_penModel1 = penThird;
  EXPECT_EQ(pen->GetModelsCount(), 3);
  std::set<CEntity *> setPicked;
  for (INDEX i = 0; i < 60; i++)
    setPicked.insert(pen->PickNextModel());
  EXPECT_EQ(setPicked.size(), 2U);
  penFirst->m_strName = "Plank";
  EXPECT_EQ(pen->GetDescription(), "(50): Plank,...(3)");
}

// A replacement that is not a model holder is reported and cleared at the start, hiding those after it.
TEST_F(ModelDestructionTest, AReplacementThatIsNoHolderIsCleared) {
  CModelDestruction *pen = NewDestruction();
  CChildRecorder *penWrong = NewRecorder();
  pen->m_penModel0 = Started(NewHolder());
  pen->m_penModel1 = penWrong;
  pen->m_penModel2 = Started(NewHolder());
  Started(pen);
  EXPECT_TRUE(Printed("is not ModelHolder2!")) << _pConsole->con_strLog.str_String;
  EXPECT_EQ(pen->m_penModel1.get(), nullptr);
  EXPECT_EQ(pen->GetModelsCount(), 1);
}

// Stone and wood give "Debris Count" pieces, a palm always seven; the pieces come from the destruction's own
// models.
TEST_F(ModelDestructionTest, DebrisByKind) {
  struct Case {
    DestructionDebrisType ddt;
    INDEX ctDebris;
    INDEX ctPieces;
    SLONG idModel;
  };
  const Case acases[] = {
      {DDT_STONE, 4, 4, CModelDestruction::MODEL_STONE}, {DDT_STONE, 0, 0, CModelDestruction::MODEL_STONE},
      {DDT_WOOD, 2, 2, CModelDestruction::MODEL_WOOD},   {DDT_PALM, 0, 7, CModelDestruction::MODEL_WOOD},
      {DDT_PALM, 20, 7, CModelDestruction::MODEL_WOOD},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(std::to_string(c.ddt) + " " + std::to_string(c.ctDebris));
    wo.Clear();
    CModelDestruction *pen = NewDestruction();
    pen->m_eDebrisType = c.ddt;
    pen->m_ctDebris = c.ctDebris;
    pen->m_ctDustsOnBreak = 0;
    Started(pen);
    BreakTenHigh(pen);
    const std::vector<CEntity *> apenPieces = EntitiesOfClass("Debris");
    EXPECT_EQ((INDEX)apenPieces.size(), c.ctPieces);
    for (CEntity *penPiece : apenPieces)
      EXPECT_EQ(penPiece->GetModelObject()->GetData(), pen->GetModelDataForComponent(c.idModel));
  }
}

// Three clouds between 0.1 and 0.6 of a holder 10 m high stand at 1, 2.67 and 4.33 m; none with a count of 0.
TEST_F(ModelDestructionTest, DustCloudsRiseInSteps) {
  CModelDestruction *pen = NewDestruction();
  pen->m_ctDebris = 0;
  pen->m_ctDustsOnBreak = 3;
  Started(pen);
  BreakTenHigh(pen, FLOAT3D(2, 1, 0));
  const std::vector<CEntity *> apenDust = EntitiesOfClass("BasicEffect");
  ASSERT_EQ(apenDust.size(), 3U);
  const FLOAT afHeights[] = {1.0f, 2.0f + 2.0f / 3.0f, 4.0f + 1.0f / 3.0f};
  for (size_t i = 0; i < 3; i++) {
    EXPECT_NEAR(apenDust[i]->GetPlacement().pl_PositionVector(2), 1.0f + afHeights[i], 1e-4f);
    EXPECT_EQ(static_cast<CBasicEffect *>(apenDust[i])->m_betType, BET_DUST_FALL);
  }
  wo.Clear();
  CModelDestruction *penNone = NewDestruction();
  penNone->m_ctDebris = 0;
  penNone->m_ctDustsOnBreak = 0;
  Started(penNone);
  BreakTenHigh(penNone);
  EXPECT_EQ(CountOfClass("BasicEffect"), 0);
}

// Custom debris: each child holder becomes a piece around the broken holder, its arrangement scaled with the
// holder; each child sound holder plays once where each holder breaks.
TEST_F(ModelDestructionTest, ChildrenGiveCustomPiecesAndBreakingSounds) {
  CModelDestruction *pen = NewDestruction(FLOAT3D(100, 0, 0));
  pen->m_eDebrisType = DDT_CHILDREN_CUSTOM;
  pen->m_ctDustsOnBreak = 0;
  CModelHolder2 *penPiece = Started(NewHolder(FLOAT3D(101, 0, 0)));
  penPiece->SetParent(pen);
  CSoundHolder *penSound = static_cast<CSoundHolder *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(100, 0, 0), ANGLE3D(0, 0, 0)), &CSoundHolder_DLLClass));
  penSound->m_fnSound = CTFileName("Sounds\\Tests\\Crack.wav");
  penSound->m_bLoop = FALSE;
  Started(penSound);
  penSound->SetParent(pen);
  Started(pen);
  // Past the half second in which a placed sound waits for the level to begin.
  wo.RunTicks(10);
  _pSound->ClearRecords();
  for (FLOAT fX : {0.0f, 20.0f}) {
    CModelHolder2 *penBroken = NewHolder(FLOAT3D(fX, 0, 0), pen);
    penBroken->m_fStretchAll = 3.0f;
    Started(penBroken);
    pen->SpawnDebris(penBroken);
  }
  wo.HandleSentEvents();
  const std::vector<CEntity *> apenPieces = EntitiesOfClass("Debris");
  ASSERT_EQ(apenPieces.size(), 2U);
  // One metre right of the destruction is three right of a holder three times as large.
  EXPECT_LT((apenPieces[0]->GetPlacement().pl_PositionVector - FLOAT3D(3, 0, 0)).Length(), 1e-4f);
  EXPECT_LT((apenPieces[1]->GetPlacement().pl_PositionVector - FLOAT3D(23, 0, 0)).Length(), 1e-4f);
  EXPECT_EQ(static_cast<CDebris *>(apenPieces[0])->m_penTemplate.get(), penPiece);
  const std::vector<const CSoundRecord *> apsr = _pSound->FindPlays(CTFileName("Sounds\\Tests\\Crack.wav"));
  ASSERT_EQ(apsr.size(), 2U);
  EXPECT_EQ(apsr[0]->sr_vOwnerPosition, FLOAT3D(0, 0, 0));
  EXPECT_EQ(apsr[1]->sr_vOwnerPosition, FLOAT3D(20, 0, 0));
  // The sounds' copies stand on their own.
  for (CEntity *penCopy : EntitiesOfClass(CLASSNAME_SOUND_HOLDER)) {
    if (penCopy != penSound) {
      EXPECT_EQ(penCopy->GetParent(), nullptr);
    }
  }
}

} // namespace
