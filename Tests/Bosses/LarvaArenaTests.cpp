// The larva's arena: the wall battery's sparks, damage steps and shutdown, and the floor charger's power
// checks, beam orders and drawing.
#include "BossFixture.h"
#include "Support/ParticleFixture.h"
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "bosses/MechaLarvaBattery.h"
#include "bosses/MechaLarvaCharger.h"
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "particles/ParticleFrame.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Damage.h>
#include <Engine/World/World.h>

#include <vector>

namespace {

// Small worlds of batteries and a charger, hit as a test says.
class LarvaArenaTest : public BossWorldTest {
protected:
  void SetUp() override {
    BossWorldTest::SetUp();
    _pSound->ClearRecords();
  }
  CMechaLarvaBattery *NewBattery(const FLOAT3D &vPos, FLOAT fHealth = 100.0f) {
    auto *pen = static_cast<CMechaLarvaBattery *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CMechaLarvaBattery_DLLClass));
    pen->m_fHealth = fHealth;
    pen->Initialize();
    return pen;
  }
  CMechaLarvaCharger *NewCharger(std::initializer_list<CEntity *> apenBatteries) {
    auto *pen = static_cast<CMechaLarvaCharger *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CMechaLarvaCharger_DLLClass));
    INDEX i = 0;
    for (CEntity *penBattery : apenBatteries)
      pen->m_apenBatteries[i++] = penBattery;
    pen->Initialize();
    return pen;
  }
  void Hit(CEntity *pen, FLOAT fDamage, DamageType dmt = DMT_BULLET) {
    pen->InflictDirectDamage(pen, nullptr, dmt, fDamage, pen->GetPlacement().pl_PositionVector,
                             FLOAT3D(0, 0, -1));
    wo.HandleSentEvents();
  }
  void RunTo(TIME tm) { wo.RunUntil(tm); }
  // The live entities of a class (effects end by themselves, so count them before the next tick).
  INDEX CountOf(const char *strClass) const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, strClass)) ct++;
    return ct;
  }
  static bool Has(const CEntity *pen, INDEX iAttachment) {
    return pen->GetModelObject()->GetAttachmentModel(iAttachment) != nullptr;
  }
  static INDEX PlaysOf(const char *strFile, ULONG *pulFlags = nullptr) {
    const auto aps = _pSound->FindPlays(CTFileName(strFile));
    if (pulFlags != nullptr && !aps.empty()) *pulFlags = aps.back()->sr_ulFlags;
    return (INDEX)aps.size();
  }
  static EActivateBeam Beam(BOOL bOn) {
    EActivateBeam e;
    e.bTurnOn = bOn;
    return e;
  }
};

constexpr const char *ShutdownSound =
    "ModelsZT\\Enemies\\MechaLarva\\Charger\\Sounds\\WallChargerShutdown.wav";
constexpr const char *HumSound = "ModelsZT\\Enemies\\MechaLarva\\Charger\\Sounds\\FloorChargerHum.wav";
constexpr const char *ChargerShutdownSound =
    "ModelsZT\\Enemies\\MechaLarva\\Charger\\Sounds\\FloorChargerShutdown.wav";

using B = CMechaLarvaBattery;

TEST_F(LarvaArenaTest, BatterySparksAtMostEveryEightTicksAndNeverFromBurning) {
  B *pen = NewBattery(FLOAT3D(0, 2, 0), 1000.0f);
  struct Shot {
    TIME tmAt;
    DamageType dmt;
    INDEX ctSpraysAfter;
  } aShots[] = {
      {1.00f, DMT_BULLET, 1},  // the first hit sparks
      {1.20f, DMT_BULLET, 1},  // four ticks later: none
      {1.35f, DMT_BULLET, 1},  // seven ticks: none yet
      {1.40f, DMT_BULLET, 2},  // eight ticks after the last spray
      {2.00f, DMT_BURNING, 2}, // fire never sparks ...
      {2.00f, DMT_BULLET, 3},  // ... nor does it count as a spray
      {2.05f, DMT_BURNING, 3},
  };
  for (const Shot &s : aShots) {
    SCOPED_TRACE(s.tmAt);
    RunTo(s.tmAt);
    Hit(pen, 1.0f, s.dmt);
    EXPECT_EQ(CountOf("Blood Spray"), s.ctSpraysAfter);
  }
  // The spray rides on the battery, sparks without blood, from it.
  const auto *penSpray = static_cast<const CBloodSpray *>(pen->m_penSpray.get());
  ASSERT_NE(penSpray, nullptr);
  EXPECT_EQ(penSpray->GetParent(), pen);
  EXPECT_EQ(penSpray->m_sptType, SPT_ELECTRICITYNOBLOOD);
  EXPECT_EQ(penSpray->m_penOwner.get(), pen);
}

// Health after each hit, and what shows: the beam goes at 66, the plasma beam at 33, each with its
// animation and three blasts; a hit that crosses both shows only the first. Its own blasts do not hurt it.
TEST_F(LarvaArenaTest, BatteryShowsEachDamageStepItsHitCrossesFirst) {
  struct Case {
    const char *strWhat;
    std::vector<FLOAT> afHits;
    FLOAT fHealth;
    bool bBeam, bPlasma;
    INDEX iAnim;
    INDEX ctBlasts;
  } aCases[] = {
      {"a scratch", {10}, 90, true, true, B::ANIM_IDLE, 0},
      {"past 66", {40}, 60, false, true, B::ANIM_FIRST_DAMAGE, 3},
      {"then past 33", {40, 30}, 30, false, false, B::ANIM_SECOND_DAMAGE, 6},
      {"onto 66 exactly", {34}, 66, false, true, B::ANIM_FIRST_DAMAGE, 3},
      {"both at once", {70}, 30, false, true, B::ANIM_FIRST_DAMAGE, 3},
      {"both at once, then below", {70, 5}, 25, false, true, B::ANIM_FIRST_DAMAGE, 3},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    B *pen = NewBattery(FLOAT3D(0, 2, 0));
    // A body beside it takes the blasts' range damage.
    auto *penBody = static_cast<CWaitingEnemy *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(3, 2, 0), ANGLE3D(0, 0, 0)), &CWaitingEnemy_DLLClass));
    penBody->m_fStartHealth = 1000.0f;
    penBody->Initialize();
    penBody->SetCollisionFlags(ECF_LARVA_BATTERY);
    Run(0.2f);
    ASSERT_TRUE(Has(pen, B::ATTACHMENT_BEAM));
    for (FLOAT f : c.afHits)
      Hit(pen, f);
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth);
    EXPECT_EQ(Has(pen, B::ATTACHMENT_BEAM), c.bBeam);
    EXPECT_EQ(Has(pen, B::ATTACHMENT_PLASMA_BEAM), c.bPlasma);
    EXPECT_TRUE(Has(pen, B::ATTACHMENT_ELECTRICITY_1));
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), c.iAnim);
    EXPECT_EQ(CountOf("BasicEffect"), c.ctBlasts);
    EXPECT_EQ(penBody->GetHealth() < 1000.0f, c.ctBlasts > 0);
    EXPECT_TRUE(pen->m_bActive);
  }
}

TEST_F(LarvaArenaTest, BatteryShutsDownStaysAndTakesDamageUntilBelowZero) {
  B *pen = NewBattery(FLOAT3D(0, 2, 0));
  Run(0.2f);
  Hit(pen, 40.0f);
  Hit(pen, 30.0f);
  Hit(pen, 30.0f);
  // Its health is gone: it shuts down, blasts a last time and idles on.
  EXPECT_FALSE(pen->m_bActive);
  EXPECT_FALSE(Has(pen, B::ATTACHMENT_ELECTRICITY_1));
  EXPECT_FALSE(Has(pen, B::ATTACHMENT_ELECTRICITY_2));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), B::ANIM_SHUTDOWN);
  ULONG ulFlags = 0;
  EXPECT_EQ(PlaysOf(ShutdownSound, &ulFlags), 1);
  EXPECT_EQ(ulFlags, (ULONG)SOF_3D);
  EXPECT_EQ(CountOf("BasicEffect"), 9);
  EXPECT_EQ(pen->GetStateAt(0), B::StateShutdown_02);
  // At 0 it still takes damage; below 0 nothing more happens.
  Hit(pen, 5.0f);
  EXPECT_FLOAT_EQ(pen->GetHealth(), -5.0f);
  Hit(pen, 5.0f);
  EXPECT_FLOAT_EQ(pen->GetHealth(), -5.0f);
  Run(5.0f);
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_EQ(pen->GetStateAt(0), B::StateShutdown_02);
  EXPECT_EQ(PlaysOf(ShutdownSound), 1);
}

// The charger's event shares its code with the battery's shutdown state: a battery sent it stays as it is.
TEST_F(LarvaArenaTest, ABatteryTakesNoBeamOrder) {
  B *pen = NewBattery(FLOAT3D(0, 2, 0));
  Run(0.2f);
  const SLONG slState = pen->GetStateAt(0);
  Send(pen, Beam(TRUE));
  Send(pen, Beam(FALSE));
  Run(0.5f);
  EXPECT_TRUE(pen->m_bActive);
  EXPECT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), slState);
  EXPECT_TRUE(Has(pen, B::ATTACHMENT_ELECTRICITY_1));
  EXPECT_EQ(PlaysOf(ShutdownSound), 0);
}

// No power before the trigger; checked at the trigger and every half second while powered; the last battery's
// death is seen at the next check, which drops the beam; new batteries never power it again.
TEST_F(LarvaArenaTest, ChargerIsPoweredWhileABatteryLivesAndNeverAfter) {
  B *penA = NewBattery(FLOAT3D(-5, 2, 0));
  B *penB = NewBattery(FLOAT3D(5, 2, 0));
  CMechaLarvaCharger *pen = NewCharger({nullptr, penA, penB});
  Run(1.0f);
  EXPECT_FALSE(pen->m_bPowered);
  Send(pen, ETrigger());
  EXPECT_TRUE(pen->m_bPowered);
  EXPECT_TRUE(Has(pen, CMechaLarvaCharger::ATTACHMENT_SPARKS));
  ULONG ulFlags = 0;
  EXPECT_EQ(PlaysOf(HumSound, &ulFlags), 1);
  EXPECT_EQ(ulFlags, (ULONG)(SOF_3D | SOF_LOOP));
  Send(pen, Beam(TRUE));
  EXPECT_TRUE(pen->m_bBeamActive);

  // The checks come every half second from the trigger on.
  const TIME tmCheck = pen->GetTimerTime();
  Hit(penA, 200.0f);
  RunTo(tmCheck + 0.5f);
  EXPECT_TRUE(pen->m_bPowered);
  Hit(penB, 200.0f);
  RunTo(tmCheck + 0.95f);
  EXPECT_TRUE(pen->m_bPowered);
  EXPECT_TRUE(pen->m_bBeamActive);
  RunTo(tmCheck + 1.0f);
  EXPECT_FALSE(pen->m_bPowered);
  EXPECT_FALSE(pen->m_bBeamActive);
  EXPECT_FALSE(Has(pen, CMechaLarvaCharger::ATTACHMENT_BEAM));
  EXPECT_FALSE(Has(pen, CMechaLarvaCharger::ATTACHMENT_SPARKS));
  EXPECT_EQ(PlaysOf(ChargerShutdownSound), 1);

  pen->m_apenBatteries[5] = NewBattery(FLOAT3D(0, 2, 5));
  Run(2.0f);
  EXPECT_FALSE(pen->m_bPowered);
  EXPECT_EQ(PlaysOf(ChargerShutdownSound), 1);
  // It takes no damage at any time.
  Hit(pen, 1000.0f);
  pen->InflictRangeDamage(nullptr, DMT_EXPLOSION, 1000.0f, FLOAT3D(0, 0, 0), 10.0f, 20.0f);
  EXPECT_EQ(pen->GetHealth(), 0.0f);
  EXPECT_EQ(pen->GetStateAt(0), CMechaLarvaCharger::StateMain_05);
}

// A trigger that finds no live battery shuts it down at once: no slot set, a dead battery, or something that
// is not a battery (which counts as none).
TEST_F(LarvaArenaTest, ChargerTriggeredWithoutALiveBatteryShutsDownAtOnce) {
  enum Slot { NONE, DEAD, WRONG_CLASS };
  for (Slot s : {NONE, DEAD, WRONG_CLASS}) {
    SCOPED_TRACE(s);
    wo.Clear();
    _pSound->ClearRecords();
    CEntity *penSlot = nullptr;
    if (s == DEAD) {
      B *penBattery = NewBattery(FLOAT3D(0, 2, 5));
      Run(0.1f);
      Hit(penBattery, 200.0f);
      penSlot = penBattery;
    } else if (s == WRONG_CLASS) {
      penSlot = NewCharger({});
    }
    CMechaLarvaCharger *pen = NewCharger({penSlot});
    Run(0.2f);
    Send(pen, ETrigger());
    EXPECT_FALSE(pen->m_bPowered);
    EXPECT_FALSE(Has(pen, CMechaLarvaCharger::ATTACHMENT_SPARKS));
    EXPECT_EQ(PlaysOf(HumSound), 0);
    EXPECT_EQ(PlaysOf(ChargerShutdownSound), 1);
  }
}

TEST_F(LarvaArenaTest, ChargerBeamOrdersThatChangeNothingAreTaken) {
  CMechaLarvaCharger *pen = NewCharger({NewBattery(FLOAT3D(0, 2, 5))});
  Run(0.2f);
  // Before the trigger every order is ignored.
  Send(pen, Beam(TRUE));
  EXPECT_FALSE(pen->m_bBeamActive);
  Send(pen, ETrigger());
  Send(pen, Beam(FALSE));
  EXPECT_FALSE(pen->m_bBeamActive);
  EXPECT_FALSE(Has(pen, CMechaLarvaCharger::ATTACHMENT_BEAM));
  Send(pen, Beam(TRUE));
  const CAttachmentModelObject *pamo =
      pen->GetModelObject()->GetAttachmentModel(CMechaLarvaCharger::ATTACHMENT_BEAM);
  ASSERT_NE(pamo, nullptr);
  Send(pen, Beam(TRUE));
  EXPECT_TRUE(pen->m_bBeamActive);
  EXPECT_EQ(pen->GetModelObject()->GetAttachmentModel(CMechaLarvaCharger::ATTACHMENT_BEAM), pamo);
  EXPECT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->GetStateAt(0), CMechaLarvaCharger::StateMain_05);
  Send(pen, Beam(FALSE));
  Send(pen, Beam(FALSE));
  EXPECT_FALSE(pen->m_bBeamActive);
  EXPECT_FALSE(Has(pen, CMechaLarvaCharger::ATTACHMENT_BEAM));
  // The half-second checks go on through the orders.
  const TIME tmTimer = pen->GetTimerTime();
  Run(0.5f);
  EXPECT_GT(pen->GetTimerTime(), tmTimer);
  EXPECT_TRUE(pen->m_bPowered);
}

// What the battery and the charger draw: fire below the burning threshold, smoke once the health is gone; an
// arc and a glow to each live battery while the charger's beam is up.
class LarvaArenaDrawingTest : public ParticleTest {};

TEST_F(LarvaArenaDrawingTest, BatteryBurnsAndSmokesByItsHealth) {
  auto *pen = static_cast<B *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 2, 0), ANGLE3D(0, 0, 0)), &CMechaLarvaBattery_DLLClass));
  pen->Initialize();
  wo.RunUntil(0.2f);
  const struct {
    FLOAT fHealth;
    bool bFire, bSmoke;
  } aCases[] = {
      {100, false, false}, {66, false, false}, {65, true, false}, {0.5f, true, true}, {-10, true, true}};
  for (const auto &c : aCases) {
    SCOPED_TRACE(c.fHealth);
    _aprcParticleCalls.clear();
    pen->SetHealth(c.fHealth);
    pen->RenderParticles();
    const auto apto = Textures();
    EXPECT_EQ(std::count(apto.begin(), apto.end(), Tex(PTK_FIRE)) > 0, c.bFire);
    EXPECT_EQ(std::count(apto.begin(), apto.end(), Tex(PTK_CHIMNEY_SMOKE)) > 0, c.bSmoke);
  }
}

TEST_F(LarvaArenaDrawingTest, ChargerArcsToEachLiveBatteryWhileItsBeamIsUp) {
  auto NewBattery = [&](const FLOAT3D &v) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CMechaLarvaBattery_DLLClass);
    pen->Initialize();
    return static_cast<B *>(pen);
  };
  B *penA = NewBattery(FLOAT3D(-5, 2, 0));
  B *penB = NewBattery(FLOAT3D(5, 2, 0));
  auto *pen = static_cast<CMechaLarvaCharger *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CMechaLarvaCharger_DLLClass));
  pen->m_apenBatteries[0] = penA;
  pen->m_apenBatteries[3] = penB;
  pen->Initialize();
  wo.RunUntil(0.2f);
  pen->SendEvent(ETrigger());
  wo.HandleSentEvents();
  auto Arcs = [&] {
    _aprcParticleCalls.clear();
    pen->RenderParticles();
    const auto apto = Textures();
    return std::count(apto.begin(), apto.end(), Tex(PTK_RAY));
  };
  EXPECT_EQ(Arcs(), 0);
  EActivateBeam eUp;
  eUp.bTurnOn = TRUE;
  pen->SendEvent(eUp);
  wo.HandleSentEvents();
  EXPECT_EQ(Arcs(), 2);
  penB->m_bActive = FALSE;
  EXPECT_EQ(Arcs(), 1);
}

} // namespace
