// Santa: its set-up from its model configuration (and going on without one), the drop interval, the slot
// drawn among the filled ones, deleted and refused templates, where the copy appears, no turning on its
// attacker, no wound, no blow-up and no stain; saved between drops it runs on as straight.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "common/SessionProperties.h"
#include "enemies/Santa.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace SantaTestClasses {

// An item template: what Santa copies, told apart by its label.
class CSantaTemplate : public CRationalEntity {
public:
  INDEX m_iLabel{};
  void SetDefaultProperties() override {
    m_iLabel = 0;
    CRationalEntity::SetDefaultProperties();
  }
  BOOL Main(const CEntityEvent &) {
    InitAsVoid();
    return TRUE;
  }
};
VX_PROPERTIES(CSantaTemplate){
    VX_PROPERTY(EPT_INDEX, nullptr, (TCI_SANTA_TEMPLATE << 8) | 1, m_iLabel, "Label", 0, 0),
};
VX_NO_COMPONENTS(CSantaTemplate);
VX_STATES(CSantaTemplate){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CSantaTemplate, VX_PROPERTY_COUNT(CSantaTemplate), 0, CRationalEntity_DLLClass,
                      "Santa Template", "", TCI_SANTA_TEMPLATE);

// Hurts every Santa a little each 0.4 s.
class CSantaHurter : public CRationalEntity {
public:
  static constexpr SLONG StateWait = TestStateId(TCI_SANTA_HURTER, 1);
  BOOL Main(const CEntityEvent &) {
    InitAsVoid();
    SetTimerAfter(0.4f);
    Jump(1, StateWait, FALSE, EBegin());
    return TRUE;
  }
  BOOL Wait(const CEntityEvent &ee) {
    if (ee.ee_slEvent != EVENTCODE_ETimer) return ee.ee_slEvent == EVENTCODE_EBegin;
    // Chosen first: the drops add entities to the world.
    std::vector<CEntity *> apenSantas;
    for (CEntity *pen : GetWorld()->wo_apenEntities)
      if (VX_AS(CSanta, pen) != nullptr && !pen->IsDestroyed()) apenSantas.push_back(pen);
    for (CEntity *pen : apenSantas)
      InflictDirectDamage(pen, this, DMT_BULLET, 5.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
    SetTimerAfter(0.4f);
    Jump(StateWait, StateWait, FALSE, EBegin());
    return TRUE;
  }
};
VX_NO_PROPERTIES(CSantaHurter);
VX_NO_COMPONENTS(CSantaHurter);
VX_STATES(CSantaHurter){VX_STATE(1, -1, Main), VX_STATE(CSantaHurter::StateWait, -1, Wait)};
VX_CLASS_RECORD_PLAIN(CSantaHurter, 0, 0, CRationalEntity_DLLClass, "Santa Hurter", "", TCI_SANTA_HURTER);

} // namespace SantaTestClasses

namespace {

using namespace EnemiesTestClasses;
using namespace SantaTestClasses;

class SantaTest : public EnemiesSavedTest {
protected:
  static constexpr const char *TemplateClass = "Classes\\SantaTemplate.ecl";
  static constexpr const char *HurterClass = "Classes\\SantaHurter.ecl";
  void SetUp() override {
    EnemiesSavedTest::SetUp();
    _pClassRegistry->RegisterClass(TemplateClass, &CSantaTemplate_DLLClass);
    _pClassRegistry->RegisterClass(HurterClass, &CSantaHurter_DLLClass);
  }
  void TearDown() override {
    EnemiesSavedTest::TearDown();
    _pClassRegistry->UnregisterClass(TemplateClass);
    _pClassRegistry->UnregisterClass(HurterClass);
  }
  CSanta *NewSanta(const FLOAT3D &vPos, const ANGLE3D &aAngles = ANGLE3D(0, 0, 0),
                   std::initializer_list<std::pair<INDEX, CEntity *>> aTemplates = {},
                   TIME tmInterval = 1.0f) {
    return NewOf<CSanta>("Classes\\Santa.ecl", vPos, aAngles, [&](CSanta &en) {
      en.m_fSantaHealth = 250.0f;
      en.m_tmMinSpawnInterval = tmInterval;
      for (const auto &[iSlot, pen] : aTemplates)
        en.Template(iSlot) = pen;
    });
  }
  CSantaTemplate *NewTemplate(INDEX iLabel, const FLOAT3D &vPos = FLOAT3D(50, 0, 50)) {
    auto *pen = static_cast<CSantaTemplate *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CSantaTemplate_DLLClass));
    pen->m_iLabel = iLabel;
    pen->Initialize();
    return pen;
  }
  // The copies of templates in the world, besides the templates themselves, by label.
  std::vector<CSantaTemplate *> Copies(const std::vector<CEntity *> &apenTemplates) const {
    std::vector<CSantaTemplate *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (pen->IsDestroyed() || pen->GetClass() != &CSantaTemplate_DLLClass) continue;
      if (std::find(apenTemplates.begin(), apenTemplates.end(), pen) != apenTemplates.end()) continue;
      apen.push_back(static_cast<CSantaTemplate *>(pen));
    }
    return apen;
  }
  void Hit(CSanta *pen, FLOAT fDamage = 10.0f, CEntity *penBy = nullptr) {
    CEntity *penInflictor = penBy != nullptr ? penBy : NewInflictor(FLOAT3D(0, 0, 30));
    penInflictor->InflictDirectDamage(pen, penInflictor, DMT_BULLET, fDamage, FLOAT3D(0, 1, 0),
                                      FLOAT3D(0, 0, -1));
  }
  void Reset() {
    wo.Clear();
    NewFloor();
    _pSound->ClearRecords();
  }
};

TEST_F(SantaTest, SetsUpDressedByItsConfiguration) {
  CSanta *pen = NewSanta(FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000287UL);
  EXPECT_FLOAT_EQ(pen->en_fDensity, 3000.0f);
  EXPECT_FLOAT_EQ(pen->en_tmMaxHoldBreath, 25.0f);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 250.0f);
  EXPECT_FLOAT_EQ(pen->m_fMaxHealth, 250.0f);
  EXPECT_EQ(pen->GetModelObject()->GetName(), CTString("ModelsZT\\CutSequences\\Santa\\Santa.mdl"));
  EXPECT_GE(pen->m_fWalkSpeed, 2.25f);
  EXPECT_LT(pen->m_fWalkSpeed, 3.75f);
  EXPECT_GE(pen->m_aWalkRotateSpeed, 550.0f);
  EXPECT_LT(pen->m_aWalkRotateSpeed, 570.0f);
  EXPECT_GE(pen->m_fAttackRunSpeed, 4.5f);
  EXPECT_LT(pen->m_fAttackRunSpeed, 6.0f);
  EXPECT_FLOAT_EQ(pen->m_fAttackDistance, 150.0f);
  EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 5.0f);
  EXPECT_FLOAT_EQ(pen->m_fStopDistance, 4.5f);
  EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, 0.5f);
  EXPECT_FLOAT_EQ(pen->m_fIgnoreRange, 300.0f);
  EXPECT_FLOAT_EQ(pen->m_fDamageWounded, 1e10f);
  EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, 1e10f);
  EXPECT_EQ(pen->m_iBodyParts, 30);
  EXPECT_FLOAT_EQ(pen->m_iScore, 1000.0f);
  const EntityInfo *pei = static_cast<EntityInfo *>(pen->GetEntityInfo());
  EXPECT_EQ(pei->iBodyType, EIBT_AIR);
  EXPECT_FLOAT_EQ(pei->fBodyMass, 100.0f);
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName(""));
}

// A missing configuration, and a broken one whose line holds format marks, are told on the console with the
// reader's error as it is; Santa goes on without its model, and runs, is hurt and dies as ever.
TEST_F(SantaTest, WithoutItsConfigurationItTellsAndGoesOn) {
  std::stringstream ssCatalogue;
  ssCatalogue << std::ifstream(std::string(VARDEX_SOURCE_DIR) + "/Resources.txt").rdbuf();
  for (const bool bBroken : {false, true}) {
    SCOPED_TRACE(bBroken ? "broken" : "missing");
    const std::filesystem::path pathRoot =
        std::filesystem::temp_directory_path() / ("vardex_santa_" + std::to_string(::getpid()));
    std::filesystem::remove_all(pathRoot);
    std::filesystem::create_directories(pathRoot / "ModelsZT" / "CutSequences" / "Santa");
    std::ofstream(pathRoot / "Resources.txt") << ssCatalogue.str();
    if (bBroken) {
      std::ofstream(pathRoot / "ModelsZT" / "CutSequences" / "Santa" / "Santa.amc")
          << "Name: Santa\n{\n  Model: TFNM ModelsZT\\%s%n%d.mdl\n}\n";
    }
    _pFileSystem->SetRoot(pathRoot.string().c_str());
    _pConsole->Clear();
    CSanta *pen = NewSanta(FLOAT3D(0, 0, 0));
    _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
    std::filesystem::remove_all(pathRoot);
    const std::string strLog = _pConsole->con_strLog.c_str();
    EXPECT_NE(strLog.find("Santa.amc"), std::string::npos) << strLog;
    if (bBroken) {
      EXPECT_NE(strLog.find("(3)"), std::string::npos) << strLog;
      EXPECT_NE(strLog.find("%s%n%d"), std::string::npos) << strLog;
    }
    EXPECT_TRUE(pen->GetModelObject() == nullptr || pen->GetModelObject()->GetName().IsEmpty());
    EXPECT_FLOAT_EQ(pen->GetHealth(), 250.0f);
    Run(0.5f);
    Hit(pen, 1000.0f);
    Run(1.0f);
    EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
    EXPECT_EQ(PlaysOf("Santa\\Sounds\\Death.wav").size(), 1U);
    Reset();
  }
}

// Hurt twice within the interval it drops one copy and cries out once, though both hits take health; once
// the interval has passed it drops again.
TEST_F(SantaTest, DropsAtMostOncePerInterval) {
  CSantaTemplate *penTemplate = NewTemplate(1);
  CSanta *pen = NewSanta(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), {{0, penTemplate}});
  Run(0.2f);
  Hit(pen);
  Run(0.5f);
  Hit(pen);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 230.0f);
  EXPECT_EQ(Copies({penTemplate}).size(), 1U);
  EXPECT_EQ(PlaysOf("Santa\\Sounds\\Wound.wav").size(), 1U);
  Run(0.55f);
  Hit(pen);
  EXPECT_EQ(Copies({penTemplate}).size(), 2U);
  EXPECT_EQ(PlaysOf("Santa\\Sounds\\Wound.wav").size(), 2U);
}

// Without templates a hit still cries out and starts the interval anew, and drops nothing.
TEST_F(SantaTest, WithoutTemplatesItCriesOutAndRestartsTheInterval) {
  CSanta *pen = NewSanta(FLOAT3D(0, 0, 0));
  Run(0.2f);
  const INDEX ctBefore = wo.GetEntitiesCount();
  Hit(pen);
  EXPECT_EQ(PlaysOf("Santa\\Sounds\\Wound.wav").size(), 1U);
  EXPECT_NEAR(pen->m_tmLastDrop, wo.CurrentTime(), 0.051f);
  Run(0.5f);
  Hit(pen);
  EXPECT_EQ(PlaysOf("Santa\\Sounds\\Wound.wav").size(), 1U);
  // Only the two inflictors came.
  EXPECT_EQ(wo.GetEntitiesCount(), ctBefore + 2);
}

// The slot is drawn among the filled ones: with templates in slots 0 and 3 every drop copies one of them,
// both alike often; with one in slot 4 alone, every drop copies it.
TEST_F(SantaTest, DropsByTheFilledSlots) {
  CSantaTemplate *penFirst = NewTemplate(10);
  CSantaTemplate *penFourth = NewTemplate(13);
  CSanta *pen = NewSanta(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), {{0, penFirst}, {3, penFourth}}, 0.0f);
  Run(0.2f);
  constexpr INDEX ctHits = 40;
  for (INDEX i = 0; i < ctHits; i++)
    Hit(pen, 1.0f);
  const std::vector<CSantaTemplate *> apenCopies = Copies({penFirst, penFourth});
  ASSERT_EQ((INDEX)apenCopies.size(), ctHits);
  INDEX ctFirst = 0;
  for (const CSantaTemplate *penCopy : apenCopies)
    ctFirst += penCopy->m_iLabel == 10 ? 1 : 0;
  EXPECT_GE(ctFirst, 10);
  EXPECT_LE(ctFirst, ctHits - 10);
  Reset();

  CSantaTemplate *penLast = NewTemplate(14);
  pen = NewSanta(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), {{4, penLast}}, 0.0f);
  for (INDEX i = 0; i < 5; i++)
    Hit(pen, 1.0f);
  EXPECT_EQ(Copies({penLast}).size(), 5U);
}

// A deleted template is not copied; nor is a player or a world's singleton, which is told as the copier
// tells it.
TEST_F(SantaTest, DeletedAndRefusedTemplatesDropNothing) {
  CSantaTemplate *penGone = NewTemplate(1);
  CSanta *pen = NewSanta(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), {{0, penGone}}, 0.0f);
  penGone->Destroy();
  const INDEX ctBefore = wo.GetEntitiesCount();
  Hit(pen);
  EXPECT_EQ(wo.GetEntitiesCount(), ctBefore + 1);
  EXPECT_EQ(PlaysOf("Santa\\Sounds\\Wound.wav").size(), 1U);
  Reset();

  std::vector<CEntity *> apenRefused = {NewPlayer(0, FLOAT3D(0, 0, -400))};
  for (const char *strClass : {"Classes\\WorldSettingsController.ecl", "Classes\\MusicHolder.ecl"})
    apenRefused.push_back(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 5, 0), ANGLE3D()), CTFileName(strClass)));
  for (CEntity *penTemplate : apenRefused) {
    SCOPED_TRACE(penTemplate->GetClass()->dec_strName);
    pen = NewSanta(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), {{2, penTemplate}}, 0.0f);
    _pConsole->Clear();
    const INDEX ctWas = wo.GetEntitiesCount();
    Hit(pen);
    EXPECT_EQ(wo.GetEntitiesCount(), ctWas + 1);
    ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
    const std::string strWarning = _pConsole->con_astrWarnings[0].c_str();
    EXPECT_NE(strWarning.find("Item template 2: Template '"), std::string::npos) << strWarning;
    EXPECT_NE(strWarning.find("it is not copied (ignored)"), std::string::npos) << strWarning;
    pen->Destroy();
  }
}

// The copy appears 1.5 above Santa along its up axis, turned as Santa is; the template stays where it was.
TEST_F(SantaTest, TheCopyAppearsAboveSantaTurnedAsItIs) {
  CSantaTemplate *penTemplate = NewTemplate(1, FLOAT3D(50, 2, 50));
  CSanta *pen = NewSanta(FLOAT3D(5, 0, 3), ANGLE3D(90, 0, 0), {{0, penTemplate}});
  Run(0.2f);
  const CPlacement3D plSanta = pen->GetPlacement();
  Hit(pen);
  const std::vector<CSantaTemplate *> apenCopies = Copies({penTemplate});
  ASSERT_EQ(apenCopies.size(), 1U);
  const CPlacement3D &plCopy = apenCopies[0]->GetPlacement();
  EXPECT_NEAR((plCopy.pl_PositionVector - plSanta.pl_PositionVector - FLOAT3D(0, 1.5f, 0)).Length(), 0.0f,
              1e-4f);
  EXPECT_NEAR(plCopy.pl_OrientationAngle(1), plSanta.pl_OrientationAngle(1), 1e-3f);
  EXPECT_EQ(penTemplate->GetPlacement().pl_PositionVector, FLOAT3D(50, 2, 50));
  EXPECT_EQ(apenCopies[0]->m_iLabel, 1);
}

// Hurt or touched by a player it does not see, Santa does not turn on it and plays no wound; its health
// falls by the damage as given, and at 0 it dies: the death sound, the editor model, no stain and, however
// hard it is hit and whatever the session allows, no blow-up.
TEST_F(SantaTest, NeverTurnsOnItsAttackerNorBlowsUpNorStains) {
  _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), TRUE);
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -400));
  CSanta *pen = NewSanta(FLOAT3D(0, 0, 0));
  Run(0.3f);
  Hit(pen, 30.0f, penPlayer);
  ETouch eTouch;
  eTouch.penOther = penPlayer;
  pen->SendEvent(eTouch);
  Run(0.5f);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 220.0f);
  EXPECT_EQ(pen->m_penEnemy.get(), nullptr);
  EXPECT_FALSE(InStateRange(pen, CEnemyBase::StateBeWounded, CEnemyBase::StateBeWounded));
  EXPECT_EQ(pen->en_vCurrentTranslationAbsolute.Length(), 0.0f);
  pen->StartRunningSound();
  Hit(pen, 1e6f, penPlayer);
  Run(0.5f);
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_TRUE(InStateRange(pen, CEnemyBase::StateDeathSequence, CEnemyBase::StateDeathSequence_08));
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0x37C02UL);
  EXPECT_FALSE(pen->m_soRunning.IsPlaying());
  EXPECT_EQ(PlaysOf("Santa\\Sounds\\Death.wav").size(), 1U);
  for (CEntity *penAny : wo.wo_apenEntities) {
    const CBasicEffect *penEffect = VX_AS(CBasicEffect, penAny);
    EXPECT_TRUE(penEffect == nullptr ||
                (penEffect->m_betType != BET_BLOODSTAIN && penEffect->m_betType != BET_BLOODSTAINGROW));
  }
  INDEX ctDebris = 0;
  for (CEntity *penAny : wo.wo_apenEntities)
    ctDebris += std::string(penAny->GetClass()->dec_strName) == "Debris" ? 1 : 0;
  EXPECT_EQ(ctDebris, 0);
  _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), FALSE);
}

// --- saved and continued ---

void MakeDrops(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 100.0f, FLOAT3D(0, 0, -30));
  auto *penTemplate = static_cast<CSantaTemplate *>(
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(60, 0, 60), ANGLE3D()), &CSantaTemplate_DLLClass));
  penTemplate->Initialize();
  auto *pen = static_cast<CSanta *>(
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), CTFileName("Classes\\Santa.ecl")));
  pen->m_penTemplate1 = penTemplate;
  pen->Initialize();
  woMake.CreateEntity_t(CPlacement3D(), &CSantaHurter_DLLClass)->Initialize();
}

TEST_F(SantaTest, SavedBetweenDropsItRunsOnAsStraight) {
  std::vector<INDEX> aiSaveAt;
  for (INDEX iTick = 3; iTick < 90; iTick += 7)
    aiSaveAt.push_back(iTick);
  SaveContinue::ExpectContinuesAsStraight(&MakeDrops, 90, aiSaveAt);
}

} // namespace
