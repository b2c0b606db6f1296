// The crate rider: its set-up (blind whatever the designer said, slow, broken by a point of damage), its two
// riders' heads with the designer's textures or their own (and a file that cannot load), the drive sound by
// movement animation, its death and the killer's reward, no attack of its own; and the chargers and the crate
// rider saved at many ticks and loaded run on as the straight run.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "common/SessionProperties.h"
#include "enemies/ChainsawFreak.h"
#include "enemies/CrateRider.h"
#include "enemies/Zevizive.h"
#include "enemy_ai/EnemyMarker.h"
#include "projectiles/Debris.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cstddef>
#include <string>

namespace {

using namespace EnemiesTestClasses;

class CrateRiderTest : public EnemiesSavedTest {
protected:
  template <class SetUp> CCrateRider *NewCrateRider(const FLOAT3D &vPos, const SetUp &pSetUp) {
    return NewOf<CCrateRider>("Classes\\CrateRider.ecl", vPos, ANGLE3D(0, 0, 0), pSetUp);
  }
  CCrateRider *NewCrateRider(const FLOAT3D &vPos) {
    return NewCrateRider(vPos, [](CCrateRider &) {});
  }
  void Reset() {
    wo.Clear();
    _pSound->ClearRecords();
    NewFloor();
  }
  static CTextureData *HeadTexture(const CCrateRider *pen, INDEX iRider) {
    CModelObject *pmoRider = pen->GetRider(iRider);
    if (pmoRider == nullptr) return nullptr;
    CAttachmentModelObject *pamo = pmoRider->GetAttachmentModel(CCrateRider::HeadAttachment);
    return pamo != nullptr ? pamo->amo_moModelObject.mo_toTexture.GetData() : nullptr;
  }
  static INDEX PlaysOfFile(const char *strFile) {
    INDEX ct = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords())
      ct += sr.sr_fnmSound == CTFileName(strFile) && sr.sr_eAction == CSoundRecord::SRA_PLAY ? 1 : 0;
    return ct;
  }
};

// Placed with "Blind" off it is blind all the same; slow, broken by a point of damage, worth nothing, and it
// breaks into stone.
TEST_F(CrateRiderTest, SetsUpBlindSlowAndFragile) {
  CCrateRider *pen = NewCrateRider(FLOAT3D(0, 0, 0), [](CCrateRider &en) { en.m_bBlind = FALSE; });
  EXPECT_TRUE(pen->m_bBlind);
  EXPECT_EQ(pen->GetPhysicsFlags(), EPF_ENEMY_BREATHING);
  EXPECT_EQ(pen->GetCollisionFlags(), ECF_ENEMY_BODY);
  EXPECT_TRUE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 1.0f);
  EXPECT_FLOAT_EQ(pen->m_fMaxHealth, 1.0f);
  EXPECT_FLOAT_EQ(pen->en_tmMaxHoldBreath, 5.0f);
  for (FLOAT fSpeed : {pen->m_fWalkSpeed, pen->m_fAttackRunSpeed, pen->m_fCloseRunSpeed})
    EXPECT_FLOAT_EQ(fSpeed, 1.0f);
  for (ANGLE aTurn : {pen->m_aWalkRotateSpeed, pen->m_aAttackRotateSpeed, pen->m_aCloseRotateSpeed})
    EXPECT_FLOAT_EQ(aTurn, 30.0f);
  EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, 0.0f);
  EXPECT_TRUE(pen->m_bStoneDebris);
  EXPECT_EQ(pen->m_iBodyParts, 4);
  EXPECT_FLOAT_EQ(pen->m_fBlowUpStretch, 2.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, 0.0f);
  EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(1), 0.6f);
  EXPECT_FLOAT_EQ(static_cast<EntityInfo *>(pen->GetEntityInfo())->fBodyMass, 500.0f);
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName());
  EXPECT_EQ(pen->GetPlayerKillDescription("Scout", EDeath()), CTString("CrateRider killed Scout"));
}

// Each rider sits at its position of the crate and wears its head; a head takes the designer's texture when
// it loads, else (none named, missing, outside the data folder, a name full of format marks) the rider's
// own, and a file that cannot load says why on the console.
TEST_F(CrateRiderTest, HeadsWearTheDesignersTexturesOrTheRidersOwn) {
  _pResourceStock->Describe_t(CTFileName("Models\\Tests\\RedHead.tex"), {{"size", "32", "32"}}, "test", 1);
  struct Case {
    const char *strHead0;
    const char *strHead1;
    // The file each head wears; none for the rider's own.
    const char *strWorn0;
    const char *strWorn1;
    bool bPrinted;
  } const acCases[] = {
      {"", "", nullptr, nullptr, false},
      {"Models\\Tests\\RedHead.tex", "", "Models\\Tests\\RedHead.tex", nullptr, false},
      {"", "Models\\Tests\\RedHead.tex", nullptr, "Models\\Tests\\RedHead.tex", false},
      {"Models\\NoSuchHead.tex", "..\\..\\etc\\passwd", nullptr, nullptr, true},
      {"%s%n%s.tex", "Models\\Tests\\RedHead.tex", nullptr, "Models\\Tests\\RedHead.tex", true},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::string(c.strHead0) + " / " + c.strHead1);
    _pConsole->Clear();
    CCrateRider *pen = NewCrateRider(FLOAT3D(0, 0, 0), [&](CCrateRider &en) {
      en.m_fnmHeadTex0 = CTFileName(c.strHead0);
      en.m_fnmHeadTex1 = CTFileName(c.strHead1);
    });
    CTextureData *ptdOwn = pen->GetTextureDataForComponent(CCrateRider::TEXTURE_RIDER);
    const char *astrWorn[CCrateRider::Riders] = {c.strWorn0, c.strWorn1};
    for (INDEX iRider = 0; iRider < CCrateRider::Riders; iRider++) {
      CModelObject *pmoRider = pen->GetRider(iRider);
      ASSERT_NE(pmoRider, nullptr) << iRider;
      EXPECT_EQ(pmoRider->GetData(), pen->GetModelDataForComponent(CCrateRider::MODEL_RIDER));
      EXPECT_EQ(pmoRider->mo_toTexture.GetData(), ptdOwn);
      CTextureData *ptdHead = HeadTexture(pen, iRider);
      ASSERT_NE(ptdHead, nullptr) << iRider;
      if (astrWorn[iRider] == nullptr) {
        EXPECT_EQ(ptdHead, ptdOwn) << iRider;
      } else {
        EXPECT_EQ(ptdHead->GetName(), CTFileName(astrWorn[iRider])) << iRider;
      }
    }
    const bool bPrinted = _pConsole->con_strLog.str_String.find("Cannot open file") != std::string::npos;
    EXPECT_EQ(bPrinted, c.bPrinted) << _pConsole->con_strLog.c_str();
    pen->Destroy();
  }
}

// Its precache keeps the heads' textures and the drive sound the designer named; a sound outside the data
// folder is kept not.
TEST_F(CrateRiderTest, PrecacheKeepsTheHeadsAndTheDriveSound) {
  CCrateRider *pen = NewCrateRider(FLOAT3D(0, 0, 0), [](CCrateRider &en) {
    en.m_fnmHeadTex0 = CTFileName("Models\\Tests\\LeftHead.tex");
    en.m_fnmHeadTex1 = CTFileName("Models\\Tests\\RightHead.tex");
    en.m_fnmDriveSound = CTFileName("Sounds\\Tests\\Drive.wav");
  });
  pen->Precache();
  ASSERT_NE(pen->m_aptHeadTex0.GetData(), nullptr);
  EXPECT_EQ(pen->m_aptHeadTex0.GetData()->GetName(), CTFileName("Models\\Tests\\LeftHead.tex"));
  ASSERT_NE(pen->m_aptHeadTex1.GetData(), nullptr);
  EXPECT_EQ(pen->m_aptHeadTex1.GetData()->GetName(), CTFileName("Models\\Tests\\RightHead.tex"));
  ASSERT_NE(pen->m_apsDriveSound.GetData(), nullptr);
  EXPECT_EQ(pen->m_apsDriveSound.GetData()->GetName(), CTFileName("Sounds\\Tests\\Drive.wav"));
  pen->m_fnmDriveSound = CTFileName("..\\Drive.wav");
  pen->Precache();
  EXPECT_EQ(pen->m_apsDriveSound.GetData(), nullptr);
}

// Each moving animation plays the drive sound on the main sound object, and standing stops it; without a
// drive sound the crate moves silently. The riders ride along.
TEST_F(CrateRiderTest, TheDriveSoundGoesWithTheMovingAnimations) {
  struct Case {
    const char *strName;
    void (CCrateRider::*pAnim)();
  } const acCases[] = {
      {"walking", &CCrateRider::WalkingAnim},
      {"running", &CCrateRider::RunningAnim},
      {"rotating", &CCrateRider::RotatingAnim},
  };
  for (const char *strSound : {"Sounds\\Tests\\Drive.wav", ""}) {
    for (const Case &c : acCases) {
      SCOPED_TRACE(std::string(c.strName) + " " + strSound);
      CCrateRider *pen = NewCrateRider(FLOAT3D(0, 0, 0),
                                       [&](CCrateRider &en) { en.m_fnmDriveSound = CTFileName(strSound); });
      _pSound->ClearRecords();
      _pConsole->Clear();
      (pen->*c.pAnim)();
      EXPECT_EQ(pen->GetModelObject()->GetAnim(), CCrateRider::ANIM_CRATE_MOVE);
      EXPECT_EQ(pen->GetRider(0)->GetAnim(), CCrateRider::ANIM_RIDER0_MOVE);
      EXPECT_EQ(pen->GetRider(1)->GetAnim(), CCrateRider::ANIM_RIDER1_MOVE);
      if (strSound[0] != '\0') {
        EXPECT_EQ(PlaysOfFile(strSound), 1);
        EXPECT_TRUE(pen->m_soSound.IsPlaying());
      } else {
        EXPECT_TRUE(_pSound->GetRecords().empty());
        EXPECT_TRUE(_pConsole->con_astrWarnings.empty());
      }
      pen->StandingAnim();
      EXPECT_FALSE(pen->m_soSound.IsPlaying());
      EXPECT_EQ(pen->GetModelObject()->GetAnim(), CCrateRider::ANIM_CRATE_STAND);
      EXPECT_EQ(pen->GetRider(0)->GetAnim(), CCrateRider::ANIM_RIDER0_STAND);
      EXPECT_EQ(pen->GetRider(1)->GetAnim(), CCrateRider::ANIM_RIDER1_STAND);
      pen->Destroy();
    }
  }
}

// Driving its route of markers, it plays its drive sound.
TEST_F(CrateRiderTest, DrivesItsRouteWithTheDriveSound) {
  CEntity *penEnd = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -20), ANGLE3D(0, 0, 0)),
                                      CTFileName("Classes\\EnemyMarker.ecl"));
  penEnd->Initialize();
  auto *penStart = static_cast<CEnemyMarker *>(wo.CreateEntity_t(
      CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\EnemyMarker.ecl")));
  penStart->m_penTarget = penEnd;
  penStart->Initialize();
  CCrateRider *pen = NewCrateRider(FLOAT3D(0, 0, 0), [&](CCrateRider &en) {
    en.m_penMarker = penStart;
    en.m_fnmDriveSound = CTFileName("Sounds\\Tests\\Drive.wav");
  });
  Run(4.0f);
  EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -2.0f);
  EXPECT_GT(PlaysOfFile("Sounds\\Tests\\Drive.wav"), 0);
}

// A point of damage kills it; the killer gets no points but counts the kill. Where the session allows
// blow-ups it breaks into stone; where not, it stays whole on its standing animation.
TEST_F(CrateRiderTest, DiesAtTheFirstDamage) {
  for (const BOOL bBlowUps : {TRUE, FALSE}) {
    SCOPED_TRACE(bBlowUps ? "blow-ups" : "no blow-ups");
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), bBlowUps);
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -30));
    CCrateRider *pen = NewCrateRider(FLOAT3D(0, 0, 0));
    const CEntityPointer penKept(pen);
    Run(0.2f);
    penPlayer->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 1.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
    wo.Tick();
    EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
    EXPECT_EQ(penPlayer->m_ctKills, 1);
    EXPECT_EQ(penPlayer->m_iScore, 0);
    INDEX ctDebris = 0;
    for (CEntity *penAny : wo.wo_apenEntities)
      ctDebris += VX_AS(CDebris, penAny) != nullptr && !penAny->IsDestroyed() ? 1 : 0;
    if (bBlowUps) {
      EXPECT_GT(ctDebris, 0);
      EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
    } else {
      EXPECT_EQ(ctDebris, 0);
      EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
      EXPECT_EQ(pen->GetModelObject()->GetAnim(), CCrateRider::ANIM_CRATE_STAND);
    }
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), FALSE);
    Reset();
  }
}

// Even with a player for its target, right beside it, it never attacks.
TEST_F(CrateRiderTest, NeverAttacks) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -3));
  CCrateRider *pen = NewCrateRider(FLOAT3D(0, 0, 0));
  pen->SetTargetHard(penPlayer);
  pen->SendEvent(EReconsiderBehavior());
  Run(6.0f);
  EXPECT_TRUE(penPlayer->m_afDamage.empty());
  EXPECT_EQ(_pSound->GetRecords().size(), 0U);
}

// --- saved and continued ---

void MakeChargersAndCrate(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 200.0f, FLOAT3D(0, 0, -45));
  for (const auto &[strClass, vPos] : {std::pair{"Classes\\Zevizive.ecl", FLOAT3D(-10, 0, 0)},
                                       std::pair{"Classes\\ChainsawFreak.ecl", FLOAT3D(10, 0, 0)}}) {
    woMake.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName(strClass))->Initialize();
  }
  CEntity *penEnd = woMake.CreateEntity_t(CPlacement3D(FLOAT3D(60, 0, 40), ANGLE3D(0, 0, 0)),
                                          CTFileName("Classes\\EnemyMarker.ecl"));
  penEnd->Initialize();
  auto *penStart = static_cast<CEnemyMarker *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(60, 0, 60), ANGLE3D(0, 0, 0)), CTFileName("Classes\\EnemyMarker.ecl")));
  penStart->m_penTarget = penEnd;
  penStart->Initialize();
  auto *penCrate = static_cast<CCrateRider *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(60, 0, 60), ANGLE3D(0, 0, 0)), CTFileName("Classes\\CrateRider.ecl")));
  penCrate->m_penMarker = penStart;
  penCrate->m_fnmDriveSound = CTFileName("Sounds\\Tests\\Drive.wav");
  penCrate->m_fnmHeadTex1 = CTFileName("Models\\Tests\\RedHead.tex");
  penCrate->Initialize();
}

// Saved while they charge, gore, saw and drive, and loaded, the world runs on as the straight run.
TEST_F(CrateRiderTest, ChargersAndTheCrateRunOnAsStraight) {
  _pResourceStock->Describe_t(CTFileName("Models\\Tests\\RedHead.tex"), {{"size", "32", "32"}}, "test", 1);
  bool bCharged = false, bSawRunning = false;
  const std::vector<INDEX> aiSaveAt = SaveTicksWhere(&MakeChargersAndCrate, 160, 4, [&](const CEntity *pen) {
    const CEnemyRunInto *penCharger = VX_AS(CEnemyRunInto, pen);
    if (penCharger == nullptr) return VX_AS(CCrateRider, pen) != nullptr;
    bCharged |= InStateRange(pen, CEnemyRunInto::StateRunIntoEnemy, CEnemyRunInto::StateRunAwayFromEnemy_04);
    const CChainsawFreak *penFreak = VX_AS(CChainsawFreak, pen);
    bSawRunning |= penFreak != nullptr && penFreak->m_bRunSoundPlaying;
    return true;
  });
  EXPECT_TRUE(bCharged);
  EXPECT_TRUE(bSawRunning);
  ASSERT_FALSE(aiSaveAt.empty());
  SaveContinue::ExpectContinuesAsStraight(&MakeChargersAndCrate, 160, aiSaveAt);
}

} // namespace
