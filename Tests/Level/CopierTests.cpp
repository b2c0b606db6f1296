// The copier: what a trigger copies and where, the pause after a copy, the flash, telefrag, and the targets
// it refuses to copy.
#include "CopierTicker.h"
#include "LevelFixture.h"
#include "level/Copier.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>

namespace {

using namespace LevelTestClasses;

class CopierTest : public LevelTest {
protected:
  CLevelTicker *m_penTemplate = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    RegisterTickerClasses();
    Floor();
    m_penTemplate = static_cast<CLevelTicker *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(30, 0, 30), ANGLE3D()), &CLevelTicker_DLLClass));
    m_penTemplate->m_strLabel = "wave";
    m_penTemplate->Initialize();
  }
  void TearDown() override {
    LevelTest::TearDown();
    UnregisterTickerClasses();
  }
  CCopier *NewCopier(CEntity *penTarget, BOOL bSpawnEffect = TRUE, BOOL bTelefrag = TRUE) {
    CCopier *pen = New<CCopier>("Classes\\Copier.ecl", FLOAT3D(0, 0, 0));
    pen->SetPlacement(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(90, 0, 0)));
    pen->m_strName = "Wave";
    pen->m_penTarget = penTarget;
    pen->m_bSpawnEffect = bSpawnEffect;
    pen->m_bTelefrag = bTelefrag;
    pen->Initialize();
    return pen;
  }
  std::vector<CLevelTicker *> Copies() const {
    std::vector<CLevelTicker *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (pen != m_penTemplate && !pen->IsDestroyed() && pen->GetClass() == &CLevelTicker_DLLClass)
        apen.push_back(static_cast<CLevelTicker *>(pen));
    }
    return apen;
  }
  std::vector<CBasicEffect *> Flashes() const {
    std::vector<CBasicEffect *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      CBasicEffect *penEffect = VX_AS(CBasicEffect, pen);
      if (penEffect != nullptr && penEffect->m_betType == BET_TELEPORT) apen.push_back(penEffect);
    }
    return apen;
  }
};

// The copy stands 0.05 above the copier with its heading, with the template's properties, health and motion,
// and runs on from where the template stood: its ticks go on counting. The flash stands at the copier,
// sized by the copy's box (1.5 high: twice that).
TEST_F(CopierTest, TheCopyKeepsTheTemplateAndRunsOn) {
  m_penTemplate->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 0);
  m_penTemplate->SetHealth(37.0f);
  RunTo(0.5f);
  const INDEX iTicksAtCopy = m_penTemplate->m_iTicks;
  ASSERT_GT(iTicksAtCopy, 2);
  CCopier *pen = NewCopier(m_penTemplate);
  Send(pen, ETrigger());
  const std::vector<CLevelTicker *> apenCopies = Copies();
  ASSERT_EQ(apenCopies.size(), 1u);
  CLevelTicker *penCopy = apenCopies[0];
  EXPECT_EQ(penCopy->m_strLabel, "wave");
  EXPECT_EQ(penCopy->m_iTicks, iTicksAtCopy);
  EXPECT_EQ(penCopy->GetHealth(), 37.0f);
  EXPECT_EQ(penCopy->GetStateCount(), m_penTemplate->GetStateCount());
  EXPECT_EQ(penCopy->GetPlacement().pl_PositionVector, FLOAT3D(0, 0.05f, 0));
  EXPECT_EQ(penCopy->GetPlacement().pl_OrientationAngle, ANGLE3D(90, 0, 0));
  RunTo(1.0f);
  EXPECT_EQ(penCopy->m_iTicks, m_penTemplate->m_iTicks);
  EXPECT_GT(penCopy->m_iTicks, iTicksAtCopy);

  const std::vector<CBasicEffect *> apenFlashes = Flashes();
  ASSERT_EQ(apenFlashes.size(), 1u);
  EXPECT_EQ(apenFlashes[0]->GetPlacement().pl_PositionVector, FLOAT3D(0, 0, 0));
  EXPECT_FLOAT_EQ(apenFlashes[0]->m_vStretch(2), 3.0f);
}

// Without a target nothing is made, and the copier still pauses: a trigger 0.05 s later is lost even with a
// target; so is the second of two triggers 0.05 s apart. After the pause a trigger copies again.
TEST_F(CopierTest, TriggersWithinThePauseAreLost) {
  CCopier *pen = NewCopier(nullptr);
  Send(pen, ETrigger());
  EXPECT_TRUE(Copies().empty());
  pen->m_penTarget = m_penTemplate;
  wo.RunTicks(1);
  Send(pen, ETrigger());
  EXPECT_TRUE(Copies().empty());
  RunTo(0.3f);
  Send(pen, ETrigger());
  EXPECT_EQ(Copies().size(), 1u);
  wo.RunTicks(1);
  Send(pen, ETrigger());
  RunTo(0.6f);
  EXPECT_EQ(Copies().size(), 1u);
  Send(pen, ETrigger());
  EXPECT_EQ(Copies().size(), 2u);
}

// A destroyed template is not copied; without "Spawn Effect" there is no flash.
TEST_F(CopierTest, ADestroyedTemplateIsNotCopiedAndTheFlashIsOptional) {
  CCopier *penNoFlash = NewCopier(m_penTemplate, FALSE);
  Send(penNoFlash, ETrigger());
  EXPECT_EQ(Copies().size(), 1u);
  EXPECT_TRUE(Flashes().empty());
  RunTo(0.5f);
  m_penTemplate->Destroy();
  wo.HandleSentEvents();
  Send(penNoFlash, ETrigger());
  EXPECT_EQ(Copies().size(), 1u);
}

// With telefrag the copy kills what stands where it arrives; without, it leaves it unharmed.
TEST_F(CopierTest, TelefragOnAndOff) {
  for (BOOL bTelefrag : {TRUE, FALSE}) {
    SCOPED_TRACE(bTelefrag);
    CLevelMonster *penInTheWay = NewMonster(FLOAT3D(0, 0, 0));
    CCopier *pen = NewCopier(m_penTemplate, FALSE, bTelefrag);
    Send(pen, ETrigger());
    ASSERT_EQ(penInTheWay->m_rec.rec_aDamage.size(), bTelefrag ? 1u : 0u);
    if (bTelefrag) {
      EXPECT_EQ(penInTheWay->m_rec.rec_aDamage[0].dm_dmtType, DMT_TELEFRAG);
      EXPECT_GE(penInTheWay->m_rec.rec_aDamage[0].dm_fAmount, 1000.0f);
    }
    penInTheWay->Destroy();
    pen->Destroy();
  }
}

// A player, or an entity a world holds one of, is not copied: the copier says so, naming itself, and still
// pauses. A monster copies.
TEST_F(CopierTest, PlayersAndWorldSingletonsAreRefused) {
  std::vector<CEntity *> apenRefused = {NewPlayer(0, FLOAT3D(20, 0, 0)), NewWorldBase(wo)};
  for (const char *strClass : {"Classes\\BackgroundViewer.ecl", "Classes\\WorldSettingsController.ecl",
                               "Classes\\MusicHolder.ecl"}) {
    apenRefused.push_back(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 5, 0), ANGLE3D()), CTFileName(strClass)));
  }
  for (CEntity *penTarget : apenRefused) {
    SCOPED_TRACE(penTarget->GetClass()->dec_strName);
    const INDEX ctBefore = wo.GetEntitiesCount();
    CCopier *pen = NewCopier(penTarget);
    _pConsole->Clear();
    Send(pen, ETrigger());
    EXPECT_EQ(wo.GetEntitiesCount(), ctBefore + 1);
    ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
    const std::string strWarning = _pConsole->con_astrWarnings[0].c_str();
    EXPECT_NE(strWarning.find("Copier 'Wave' at (0, 0, 0), Target: Target '"), std::string::npos)
        << strWarning;
    EXPECT_NE(strWarning.find("it is not copied (ignored)"), std::string::npos) << strWarning;
    EXPECT_EQ(pen->GetStateCount(), 1);
    EXPECT_EQ(pen->en_aslStateStack[0], CCopier::StateMain_03);
    pen->Destroy();
  }
  CLevelMonster *penMonster = NewMonster(FLOAT3D(20, 0, 5));
  const INDEX ctBefore = wo.GetEntitiesCount();
  _pConsole->Clear();
  Send(NewCopier(penMonster, FALSE, FALSE), ETrigger());
  EXPECT_EQ(wo.GetEntitiesCount(), ctBefore + 2);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());
}

} // namespace
