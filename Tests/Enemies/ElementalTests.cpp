// The elemental: its set-up by size and type, the repairs Main makes, the box and the plane it waits in and
// leaves as its attack begins, each size's ranged attack, the stomp with its damage and view shake, the
// damage filter, splitting into copies over a life and at death, the copies' flight and landing, and the
// large one's show of anger; saved while it fights and splits it runs on as straight.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "common/ClassNames.h"
#include "enemies/Elemental.h"
#include "particles/ParticleFrame.h"
#include "presentation/BackgroundViewer.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <functional>
#include <map>
#include <string>

namespace ElementalTestClasses {

// From 8 s on, hurts every large elemental once a second.
class CElementalHurter : public CRationalEntity {
public:
  static constexpr SLONG StateWait = TestStateId(TCI_ELEMENTAL_HURTER, 1);
  BOOL Main(const CEntityEvent &) {
    InitAsVoid();
    SetTimerAfter(8.0f);
    Jump(1, StateWait, FALSE, EBegin());
    return TRUE;
  }
  BOOL Wait(const CEntityEvent &ee) {
    if (ee.ee_slEvent != EVENTCODE_ETimer) return ee.ee_slEvent == EVENTCODE_EBegin;
    for (CEntity *pen : GetWorld()->wo_apenEntities) {
      const CElemental *penElemental = VX_AS(CElemental, pen);
      if (penElemental == nullptr || pen->IsDestroyed() || penElemental->m_EecChar != ELC_LARGE) continue;
      InflictDirectDamage(pen, this, DMT_EXPLOSION, 2500.0f, pen->GetPlacement().pl_PositionVector,
                          FLOAT3D(0, 0, 1));
    }
    SetTimerAfter(1.0f);
    return TRUE;
  }
};
VX_NO_PROPERTIES(CElementalHurter);
VX_NO_COMPONENTS(CElementalHurter);
VX_STATES(CElementalHurter){VX_STATE(1, -1, Main), VX_STATE(CElementalHurter::StateWait, -1, Wait)};
VX_CLASS_RECORD_PLAIN(CElementalHurter, 0, 0, CRationalEntity_DLLClass, "Elemental Hurter", "",
                      TCI_ELEMENTAL_HURTER);

} // namespace ElementalTestClasses

namespace {

using namespace EnemiesTestClasses;
using namespace ElementalTestClasses;

bool InState(const CEntity *pen, SLONG slFirst, SLONG slLast) {
  for (INDEX i = 0; i < pen->GetStateCount(); i++)
    if (pen->GetStateAt(i) >= slFirst && pen->GetStateAt(i) <= slLast) return true;
  return false;
}

std::vector<CElemental *> ElementalsOf(CWorld &wo) {
  std::vector<CElemental *> apen;
  for (CEntity *pen : wo.wo_apenEntities)
    if (!pen->IsDestroyed() && VX_AS(CElemental, pen) != nullptr)
      apen.push_back(static_cast<CElemental *>(pen));
  return apen;
}

// A projectile as it first showed: when, its type, where it started.
struct Shot {
  TIME sh_tmAt;
  ProjectileType sh_prt;
  FLOAT3D sh_vStart;
  FLOAT sh_fSpeed;
};

class ElementalTest : public EnemiesSavedTest {
protected:
  static constexpr const char *HurterClass = "Classes\\ElementalHurter.ecl";
  void SetUp() override {
    EnemiesSavedTest::SetUp();
    _pClassRegistry->RegisterClass(HurterClass, &CElementalHurter_DLLClass);
  }
  void TearDown() override {
    EnemiesSavedTest::TearDown();
    _pClassRegistry->UnregisterClass(HurterClass);
  }
  std::map<ULONG, Shot> m_mapShots;
  CWorldSettingsController *m_penWsc = nullptr;
  // The elemental whose shots are placed in its frame, and when it last set its next attack time.
  CElemental *m_penShooter = nullptr;
  TIME m_tmShootTimeSet = -1.0f;

  CElemental *NewElemental(ElementalCharacter elc, ElementalState els, const FLOAT3D &vPos,
                           const std::function<void(CElemental &)> &pSetUp = nullptr) {
    return NewOf<CElemental>("Classes\\Elemental.ecl", vPos, ANGLE3D(0, 0, 0), [&](CElemental &en) {
      en.m_EecChar = elc;
      en.m_EesState = els;
      if (pSetUp) pSetUp(en);
    });
  }
  void AddController() {
    auto *penViewer = static_cast<CBackgroundViewer *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
    m_penWsc = static_cast<CWorldSettingsController *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
    m_penWsc->Initialize();
    penViewer->m_penWorldSettingsController = m_penWsc;
    penViewer->Initialize();
    wo.SetBackgroundViewer(penViewer);
  }
  // Runs tick by tick until the elemental is in one of the states, at most tmMax; false when it never was.
  bool RunUntilIn(const CEntity *pen, SLONG slFirst, SLONG slLast, TIME tmMax) {
    const TIME tmEnd = wo.CurrentTime() + tmMax;
    while (wo.CurrentTime() < tmEnd) {
      if (InState(pen, slFirst, slLast)) return true;
      TickNoting();
    }
    return InState(pen, slFirst, slLast);
  }
  void TickNoting() {
    const CPlacement3D plShooter = m_penShooter != nullptr ? m_penShooter->GetPlacement() : CPlacement3D();
    const TIME tmShoot = m_penShooter != nullptr ? m_penShooter->m_fShootTime : 0.0f;
    wo.Tick();
    if (m_penShooter != nullptr && m_penShooter->m_fShootTime != tmShoot)
      m_tmShootTimeSet = _pTimer->CurrentTick();
    for (CEntity *penAny : wo.wo_apenEntities) {
      if (penAny->IsDestroyed() || m_mapShots.contains(penAny->en_ulID)) continue;
      const CProjectile *penShot = VX_AS(CProjectile, penAny);
      if (penShot == nullptr) continue;
      // A shot has flown one tick when it first shows: where it started, in the shooter's frame.
      CPlacement3D plStart(penShot->GetPlacement().pl_PositionVector -
                               penShot->en_vCurrentTranslationAbsolute * CTimer::TickQuantum,
                           ANGLE3D(0, 0, 0));
      plStart.AbsoluteToRelative(plShooter);
      m_mapShots[penAny->en_ulID] = {_pTimer->CurrentTick(), penShot->m_prtType, plStart.pl_PositionVector,
                                     penShot->en_vCurrentTranslationAbsolute.Length()};
    }
  }
  void RunNoting(TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    while (wo.CurrentTime() + 0.025f < tmEnd)
      TickNoting();
  }
  std::vector<Shot> ShotsInOrder() const {
    std::vector<Shot> ash;
    for (const auto &[ulID, sh] : m_mapShots)
      ash.push_back(sh);
    std::sort(ash.begin(), ash.end(), [](const Shot &a, const Shot &b) { return a.sh_tmAt < b.sh_tmAt; });
    return ash;
  }
  void Hurt(CEntity *pen, DamageType dmt, FLOAT fDamage, CEntity *penInflictor = nullptr) {
    if (penInflictor == nullptr)
      penInflictor = NewInflictor(pen->GetPlacement().pl_PositionVector + FLOAT3D(5, 0, 0));
    penInflictor->InflictDirectDamage(pen, penInflictor, dmt, fDamage, pen->GetPlacement().pl_PositionVector,
                                      FLOAT3D(-1, 0, 0));
  }
  void Reset() {
    wo.Clear();
    NewFloor();
    m_mapShots.clear();
    m_penWsc = nullptr;
    m_penShooter = nullptr;
    m_tmShootTimeSet = -1.0f;
    _pSound->ClearRecords();
    _pConsole->Clear();
  }
  static INDEX FlameCalls(CElemental *pen) {
    _aprcParticleCalls.clear();
    pen->RenderParticles();
    const INDEX ct = (INDEX)_aprcParticleCalls.size();
    _aprcParticleCalls.clear();
    return ct;
  }
};

// --- set-up ---

// By size: health, split step, body, statistics words, stretch and worth; every type becomes lava, and a
// character past the three takes the small one's values with the model's own size.
TEST_F(ElementalTest, SetsUpBySizeAndType) {
  struct Case {
    ElementalType elt;
    INDEX iChar;
    FLOAT fHealth, fSplit, fStretch, fMass, fAim, fScore, fClose;
    BOOL bBoss;
    SprayParticlesType spt;
    const char *strStatistics;
  } const acCases[] = {
      {ELT_AIR, ELC_SMALL, 100, 1000000, 1.5f, 2000, 1.5f, 500, 10, FALSE, SPT_LAVASTONES,
       "Elemental Lava Small"},
      {ELT_STONE, ELC_BIG, 800, 500, 5, 2800, 5, 2500, 20, FALSE, SPT_LAVASTONES, "Elemental Lava Big"},
      {ELT_LAVA, ELC_LARGE, 10000, 2000, 40, 11200, 40, 50000, 60, TRUE, SPT_SMALLLAVASTONES,
       "Elemental Lava Large"},
      {ELT_WATER, 7, 100, 1000000, 1, 2000, 1.5f, 500, 10, FALSE, SPT_LAVASTONES, "Elemental Lava"},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strStatistics);
    CElemental *pen = NewElemental(ElementalCharacter(c.iChar), ELS_NORMAL, FLOAT3D(0, 0, 0),
                                   [&](CElemental &en) { en.m_EetType = c.elt; });
    EXPECT_EQ(pen->m_EetType, ELT_LAVA);
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth);
    EXPECT_FLOAT_EQ(pen->m_fMaxHealth, c.fHealth);
    EXPECT_FLOAT_EQ(pen->m_fDamagePerSplit, c.fSplit);
    EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(2), c.fStretch);
    EXPECT_FLOAT_EQ(pen->m_fCloseDistance, c.fClose);
    EXPECT_FLOAT_EQ(pen->m_iScore, c.fScore);
    EXPECT_EQ(pen->m_bBoss, c.bBoss);
    EXPECT_EQ(pen->m_sptType, c.spt);
    const EntityInfo *pei = static_cast<const EntityInfo *>(pen->GetEntityInfo());
    EXPECT_EQ(pei->iBodyType, EIBT_FIRE);
    EXPECT_FLOAT_EQ(pei->fBodyMass, c.fMass);
    EXPECT_FLOAT_EQ(pei->vAimSpot[1], c.fAim);
    CEntityStat es;
    pen->FillEntityStatistics(&es);
    EXPECT_EQ(es.es_strName, CTString(c.strStatistics));
    EXPECT_EQ(pen->GetPhysicsFlags(), EPF_ENEMY_WALKING);
    EXPECT_FLOAT_EQ(pen->m_fDamageWounded, 1000000.0f);
    EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, 1e30f);
    EXPECT_FLOAT_EQ(pen->en_fDensity, 10000.0f);
    // Awake, it carries its flares.
    for (INDEX iFlare : {CElemental::BodyFlare, CElemental::LeftHandFlare, CElemental::RightHandFlare})
      EXPECT_NE(pen->GetModelObject()->GetAttachmentModel(iFlare), nullptr) << iFlare;
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), CElemental::ANIM_STAND);
    EXPECT_TRUE(pen->CountAsKill());
    EXPECT_EQ(pen->GetComputerMessageName(), CTFileName("Data\\Messages\\Enemies\\ElementalLava.txt"));
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", EDeath()), CTString("Scout was killed by a Lava Golem"));
    Reset();
  }
}

// Left immovable it fights where it stands: awake, never splitting; a fire count below one is reported once,
// with the entity named as it is, and mended. A movable one keeps whatever count it was given.
TEST_F(ElementalTest, AnImmovableOneIsRepaired) {
  struct Case {
    BOOL bMovable;
    INDEX iFireCount, iAfter;
    INDEX ctWarnings;
  } const acCases[] = {{FALSE, 0, 1, 1}, {FALSE, -3, 1, 1}, {FALSE, 2, 2, 0}, {TRUE, 0, 0, 0}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.bMovable) + " " + std::to_string(c.iFireCount));
    CElemental *pen = NewElemental(ELC_BIG, ELS_BOX, FLOAT3D(0, 0, 0), [&](CElemental &en) {
      en.m_bMovable = c.bMovable;
      en.m_iFireCount = c.iFireCount;
      en.m_strName = "Golem %s%n";
    });
    EXPECT_EQ(pen->m_iFireCount, c.iAfter);
    EXPECT_EQ(pen->m_EesCurrentState, c.bMovable ? ELS_BOX : ELS_NORMAL);
    EXPECT_EQ(pen->m_bSpawnWhenHarmed, c.bMovable);
    EXPECT_EQ(pen->m_bSpawnOnBlowUp, c.bMovable);
    INDEX ctWarnings = 0;
    for (const CTString &str : _pConsole->con_astrWarnings) {
      if (std::string(str.c_str()).find("Fire count must be greater than zero") == std::string::npos)
        continue;
      ctWarnings++;
      EXPECT_EQ(str, CTString("Elemental 'Golem %s%n' at (0, 0, 0), Fire count: Fire count must be greater "
                              "than zero (set to 1)"));
    }
    EXPECT_EQ(ctWarnings, c.ctWarnings) << _pConsole->con_strLog;
    Reset();
  }
}

// --- dormant in the box or the plane ---

// Dormant it takes no damage and burns with no flames, the plane one unseen; once it sees its target it
// rises (or appears) with the grow sound on its second channel, gets its flares and its flames, and only
// then attacks.
TEST_F(ElementalTest, LeavesTheBoxOrThePlaneAsItsAttackBegins) {
  InitParticles();
  struct Case {
    ElementalState els;
    INDEX iDormantAnim, iLeaveAnim;
    ULONG ulPhysics;
    RenderType rtDormant;
  } const acCases[] = {
      {ELS_BOX, CElemental::ANIM_BOX, CElemental::ANIM_WALK_BIG, EPF_ELEMENTAL_BOX, RT_MODEL},
      {ELS_PLANE, CElemental::ANIM_PLANE, CElemental::ANIM_APPEAR, EPF_MOVABLE, RT_EDITORMODEL}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.els);
    CElemental *pen = NewElemental(ELC_SMALL, c.els, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->GetPhysicsFlags(), c.ulPhysics);
    EXPECT_EQ(pen->GetRenderType(), c.rtDormant);
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), c.iDormantAnim);
    EXPECT_EQ(pen->GetModelObject()->GetAttachmentModel(CElemental::BodyFlare), nullptr);
    EXPECT_EQ(FlameCalls(pen), 0);
    Run(0.5f);
    Hurt(pen, DMT_EXPLOSION, 50.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(pen->GetHealth(), 100.0f);
    EXPECT_FALSE(InState(pen, CEnemyBase::StateBeWounded, CEnemyBase::StateBeWounded_02));

    NewPlayer(0, FLOAT3D(0, 0, -60));
    ASSERT_TRUE(RunUntilIn(pen, CElemental::StateRiseFromBox, CElemental::StateAppearFromPlane_02, 5.0f));
    const TIME tmLeave = wo.CurrentTime();
    EXPECT_EQ(pen->m_EesCurrentState, ELS_NORMAL);
    EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
    EXPECT_EQ(pen->GetPhysicsFlags(), EPF_ENEMY_WALKING);
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), c.iLeaveAnim);
    EXPECT_NE(pen->GetModelObject()->GetAttachmentModel(CElemental::BodyFlare), nullptr);
    ASSERT_EQ(PlaysOf("Grow.wav").size(), 1U);
    EXPECT_EQ(PlaysOf("Grow.wav")[0]->sr_psoObject, &pen->m_soSecond);
    EXPECT_GT(FlameCalls(pen), 0);
    // It attacks once the animation is over.
    ASSERT_TRUE(RunUntilIn(pen, CEnemyBase::StatePerformAttack, CEnemyBase::StatePerformAttack_04, 5.0f));
    EXPECT_NEAR(wo.CurrentTime() - tmLeave, pen->GetAnimLength(c.iLeaveAnim), 0.11f);
    Hurt(pen, DMT_EXPLOSION, 10.0f);
    EXPECT_FLOAT_EQ(pen->GetHealth(), 90.0f);
    Reset();
  }
  CloseParticles();
}

// --- the ranged attacks ---

// The large one throws two big bombs 0.95 s and 2.015 s after its throwing animation starts, on its third
// and second channels; the big one lobs a bomb and the small one shoots a stone on its main channel; each
// from its hand. After each the next attack is at least the attack fire time away, less than 1.2 times it.
TEST_F(ElementalTest, EachSizesRangedAttack) {
  struct Case {
    ElementalCharacter elc;
    FLOAT fDistance;
    std::vector<ProjectileType> aprt;
    std::vector<TIME> atmAfterStart;
    std::vector<FLOAT3D> avOffsets;
  } const acCases[] = {
      {ELC_LARGE,
       200,
       {PRT_LAVAMAN_BIG_BOMB, PRT_LAVAMAN_BIG_BOMB},
       {0.95f, 2.015f},
       {FLOAT3D(1.01069f, 0.989616f, -1.39743f) * 40.0f, FLOAT3D(-0.39656f, 1.08619f, -1.34373f) * 40.0f}},
      {ELC_BIG, 60, {PRT_LAVAMAN_BOMB}, {0.9f}, {FLOAT3D(-0.432948f, 1.51133f, -0.476662f) * 5.0f}},
      {ELC_SMALL, 40, {PRT_LAVAMAN_STONE}, {0.8f}, {FLOAT3D(-0.432948f, 1.51133f, -0.476662f) * 1.5f}},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.elc);
    NewPlayer(0, FLOAT3D(0, 0, -c.fDistance));
    CElemental *pen = NewElemental(c.elc, ELS_NORMAL, FLOAT3D(0, 0, 0));
    m_penShooter = pen;
    // The large one shows its anger first.
    ASSERT_TRUE(RunUntilIn(pen, CElemental::StateLavaFire, CElemental::StateLavaFire_19, 20.0f));
    EXPECT_TRUE(pen->m_bHasFired);
    // The throwing animation starts once the one before has ended its cycle.
    const TIME tmStart = _pTimer->CurrentTick() - pen->GetPassedTime();
    ASSERT_TRUE(RunUntilIn(pen, CEnemyBase::StatePerformAttack_01, CEnemyBase::StatePerformAttack_02, 6.0f));
    EXPECT_GE(pen->m_fShootTime - m_tmShootTimeSet, pen->m_fAttackFireTime - 0.001f);
    EXPECT_LT(pen->m_fShootTime - m_tmShootTimeSet, 1.2f * pen->m_fAttackFireTime);
    const std::vector<Shot> ash = ShotsInOrder();
    ASSERT_EQ(ash.size(), c.aprt.size());
    for (size_t i = 0; i < ash.size(); i++) {
      EXPECT_EQ(ash[i].sh_prt, c.aprt[i]) << i;
      EXPECT_NEAR(ash[i].sh_tmAt - tmStart, c.atmAfterStart[i], 0.06f) << i;
      EXPECT_NEAR((ash[i].sh_vStart - c.avOffsets[i]).Length(), 0.0f, 0.02f * c.avOffsets[i].Length()) << i;
    }
    const std::vector<const CSoundRecord *> apsr = PlaysOf("ElementalLava\\Sounds\\Fire.wav");
    ASSERT_EQ(apsr.size(), c.aprt.size());
    if (c.elc == ELC_LARGE) {
      EXPECT_EQ(apsr[0]->sr_psoObject, &pen->m_soThird);
      EXPECT_EQ(apsr[1]->sr_psoObject, &pen->m_soSecond);
    } else {
      EXPECT_EQ(apsr[0]->sr_psoObject, &pen->m_soSound);
    }
    Reset();
  }
}

// --- the stomp ---

// Close up each size stomps: range damage of its own, a shockwave, and for the two larger ones a shake of
// every player's view within 450 m; without a world settings controller nothing shakes and the rest still
// happens. Without a target the stomp is centred on the elemental itself.
TEST_F(ElementalTest, TheStompsDamageAndShakeBySize) {
  struct Case {
    ElementalCharacter elc;
    FLOAT fDamage, fHotSpot, fFallOff, fShake, fShockwave;
  } const acCases[] = {
      {ELC_LARGE, 150, 7.5f, 60, 5, 10}, {ELC_BIG, 75, 5, 20, 2, 3}, {ELC_SMALL, 25, 2.5f, 10, 0, 1}};
  for (const Case &c : acCases) {
    for (const bool bController : {true, false}) {
      SCOPED_TRACE(std::to_string(c.elc) + (bController ? " with" : " without") + " a controller");
      if (bController) AddController();
      CElemental *pen = NewElemental(c.elc, ELS_NORMAL, FLOAT3D(0, 0, 0));
      // Bodies at the hot spot, halfway out and beyond the reach.
      CArenaPlayer *penNear = NewPlayer(0, FLOAT3D(0, 0, -c.fHotSpot * 0.5f));
      CArenaPlayer *penHalf = NewPlayer(1, FLOAT3D(0, 0, (c.fHotSpot + c.fFallOff) / 2.0f));
      CArenaPlayer *penFar = NewPlayer(2, FLOAT3D(c.fFallOff + 2.0f, 0, 0));
      Run(0.1f);
      pen->m_penEnemy = nullptr;
      wo.wo_iTick++;
      pen->StompDamage();
      Deliver();
      EXPECT_NEAR(penNear->TotalDamage(DMT_IMPACT), c.fDamage, 0.01f);
      EXPECT_GT(penHalf->TotalDamage(DMT_IMPACT), 0.0f);
      EXPECT_LT(penHalf->TotalDamage(DMT_IMPACT), c.fDamage);
      EXPECT_FLOAT_EQ(penFar->TotalDamage(DMT_IMPACT), 0.0f);
      // Its own stomp does not hurt it.
      EXPECT_FLOAT_EQ(pen->GetHealth(), pen->m_fMaxHealth);
      INDEX ctShockwaves = 0;
      for (CEntity *penAny : wo.wo_apenEntities) {
        const CBasicEffect *penEffect = VX_AS(CBasicEffect, penAny);
        if (penEffect == nullptr || penEffect->m_betType != BET_CANNONSHOCKWAVE) continue;
        ctShockwaves++;
        EXPECT_EQ(penEffect->m_vStretch, FLOAT3D(c.fShockwave, c.fShockwave, c.fShockwave));
        EXPECT_NEAR(penEffect->GetPlacement().pl_PositionVector(2), 0.1f, 0.001f);
      }
      EXPECT_EQ(ctShockwaves, 1);
      if (bController) {
        EXPECT_FLOAT_EQ(m_penWsc->m_tmShakeStarted, c.fShake > 0.0f ? _pTimer->CurrentTick() : -1.0f);
        if (c.fShake > 0.0f) {
          EXPECT_EQ(m_penWsc->m_vShakePos, pen->GetPlacement().pl_PositionVector);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeFalloff, 450.0f);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeFade, 3.0f);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeIntensityY, 0.1f * c.fShake);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeIntensityB, 2.5f * c.fShake);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeIntensityZ, 0.0f);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeFrequencyY, 5.0f);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeFrequencyZ, 5.0f);
          EXPECT_FLOAT_EQ(m_penWsc->m_fShakeFrequencyB, 7.2f);
          EXPECT_FALSE(m_penWsc->m_bShakeFadeIn);
        }
      }
      Reset();
    }
  }
}

// --- the damage filter ---

TEST_F(ElementalTest, TheDamageFilter) {
  struct Case {
    ElementalCharacter elc;
    bool bByElemental;
    DamageType dmt;
    FLOAT fDamage, fTaken;
  } const acCases[] = {
      {ELC_SMALL, true, DMT_EXPLOSION, 50, 0},  {ELC_LARGE, true, DMT_EXPLOSION, 50, 0},
      {ELC_LARGE, false, DMT_TELEFRAG, 500, 0}, {ELC_BIG, false, DMT_TELEFRAG, 500, 500},
      {ELC_BIG, false, DMT_BULLET, 150, 60},    {ELC_BIG, false, DMT_BULLET, 100, 100},
      {ELC_LARGE, false, DMT_BULLET, 150, 150}, {ELC_BIG, false, DMT_EXPLOSION, 150, 150},
      {ELC_SMALL, false, DMT_BULLET, 90, 90},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.elc) + " " + std::to_string(c.dmt) + " " + std::to_string(c.fDamage));
    CElemental *pen = NewElemental(c.elc, ELS_NORMAL, FLOAT3D(0, 0, 0));
    CEntity *penBy = c.bByElemental
                         ? static_cast<CEntity *>(NewElemental(ELC_SMALL, ELS_NORMAL, FLOAT3D(20, 0, 0)))
                         : NewInflictor(FLOAT3D(5, 0, 0));
    Hurt(pen, c.dmt, c.fDamage, penBy);
    EXPECT_NEAR(pen->m_fMaxHealth - pen->GetHealth(), c.fTaken, 0.01f);
    Reset();
  }
}

// --- splitting ---

// While it lives a large or big one that has fired splits once per step of damage it has taken (at most one
// copy a hit); one that has not fired never does, and "Damage spawn" off keeps it whole. It fights a player
// too far to fire at; the hits come a second apart, each after the wound of the one before. The filter
// counts the steps by the health before the hit, the split by the health after it.
TEST_F(ElementalTest, SplitCountsOverALife) {
  struct Case {
    ElementalCharacter elc;
    BOOL bFired, bDamageSpawn;
    std::vector<FLOAT> afHits;
    std::vector<INDEX> actCopiesAfterHit;
  } const acCases[] = {
      {ELC_LARGE, TRUE, TRUE, {2500, 2500, 2500, 2400, 10}, {0, 1, 2, 3, 4}},
      // Past two steps at once: one copy, the next hit the next one.
      {ELC_LARGE, TRUE, TRUE, {4500, 10, 10}, {0, 1, 2}},
      {ELC_LARGE, FALSE, TRUE, {2500, 2500, 2500}, {0, 0, 0}},
      {ELC_LARGE, TRUE, FALSE, {2500, 2500, 2500}, {0, 0, 0}},
      {ELC_BIG, TRUE, TRUE, {300, 300, 10}, {0, 0, 1}},
      {ELC_BIG, TRUE, TRUE, {520, 10, 10}, {0, 1, 1}},
      {ELC_SMALL, TRUE, TRUE, {30, 30, 30}, {0, 0, 0}},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.elc) + " fired " + std::to_string(c.bFired) + " spawn " +
                 std::to_string(c.bDamageSpawn) + " first hit " + std::to_string(c.afHits[0]));
    CElemental *pen = NewElemental(c.elc, ELS_NORMAL, FLOAT3D(0, 0, 0),
                                   [&](CElemental &en) { en.m_bSpawnWhenHarmed = c.bDamageSpawn; });
    NewPlayer(0, FLOAT3D(0, 0, -1.5f * pen->m_fAttackDistance));
    ASSERT_TRUE(RunUntilIn(pen, CEnemyBase::StatePerformAttack, CEnemyBase::StatePerformAttack_04, 12.0f));
    pen->m_bHasFired = c.bFired;
    CArenaInflictor *penBy = NewInflictor(FLOAT3D(5, 0, 0));
    for (size_t iHit = 0; iHit < c.afHits.size(); iHit++) {
      Hurt(pen, DMT_EXPLOSION, c.afHits[iHit], penBy);
      Run(1.0f);
      EXPECT_EQ(pen->m_ctSplits, c.actCopiesAfterHit[iHit]) << iHit;
      EXPECT_EQ((INDEX)ElementalsOf(wo).size(), 1 + c.actCopiesAfterHit[iHit]) << iHit;
    }
    Reset();
  }
}

// A forced wound plays no wound sound; the framework's own wound does, and splits as well.
TEST_F(ElementalTest, AForcedWoundIsSilent) {
  CElemental *pen = NewElemental(ELC_BIG, ELS_NORMAL, FLOAT3D(0, 0, 0));
  Run(0.2f);
  pen->m_bHasFired = TRUE;
  // Out of an attack the framework's count is at 0: the first damage is a wound of its own, with its sound.
  Hurt(pen, DMT_EXPLOSION, 600.0f);
  Run(0.1f);
  EXPECT_EQ(PlaysOf("Wound.wav").size(), 1U);
  EXPECT_EQ(pen->m_ctSplits, 1);
  Run(1.0f);
  // Its wound count now at the threshold, the next split is forced, and silent.
  pen->m_fMaxHealth = 2000.0f;
  _pSound->ClearRecords();
  Hurt(pen, DMT_EXPLOSION, 10.0f);
  Run(0.1f);
  EXPECT_TRUE(InState(pen, CEnemyBase::StateBeWounded, CEnemyBase::StateBeWounded_02));
  EXPECT_EQ(PlaysOf("Wound.wav").size(), 0U);
  EXPECT_EQ(pen->m_ctSplits, 2);
}

// The copies: big ones of a large one, small ones of a big one, thrown out of the body in the box with the
// splitting one's target, density and colour and the class's defaults otherwise; they land, rise to attack,
// give their score and count as no kill. A large one's death splits off two more.
TEST_F(ElementalTest, TheCopiesAndTheDeathsSplits) {
  struct Case {
    ElementalCharacter elc, elcCopy;
    FLOAT fCopyHealth, fCopyStretch;
    INDEX ctAtDeath;
  } const acCases[] = {
      {ELC_LARGE, ELC_BIG, 800, 5, 2}, {ELC_BIG, ELC_SMALL, 100, 1.5f, 2}, {ELC_SMALL, ELC_SMALL, 0, 0, 0}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.elc);
    // A large one's copies fly far.
    NewSolid(FLOATaabbox3D(FLOAT3D(-1000, -2, -1000), FLOAT3D(1000, -1, 1000)));
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -150));
    CElemental *pen = NewElemental(c.elc, ELS_NORMAL, FLOAT3D(0, 0, 0), [&](CElemental &en) {
      en.m_bMovable = TRUE;
      en.m_bSpawnWhenHarmed = FALSE;
      en.m_colColor = 0x20304050;
      en.m_fDensity = 5000.0f;
    });
    // The large one's anger first.
    ASSERT_TRUE(
        RunUntilIn(pen, CEnemyBase::StateStandardBehavior, CEnemyBase::StateStandardBehavior_02, 10.0f));
    pen->m_penEnemy = penPlayer;
    Hurt(pen, DMT_EXPLOSION, pen->m_fMaxHealth + 10.0f, penPlayer);
    Run(0.3f);
    std::vector<CElemental *> apenCopies;
    for (CElemental *penCopy : ElementalsOf(wo))
      if (penCopy != pen) apenCopies.push_back(penCopy);
    ASSERT_EQ((INDEX)apenCopies.size(), c.ctAtDeath);
    for (CElemental *penCopy : apenCopies) {
      EXPECT_EQ(penCopy->m_EecChar, c.elcCopy);
      EXPECT_FLOAT_EQ(penCopy->GetHealth(), c.fCopyHealth);
      EXPECT_FLOAT_EQ(penCopy->GetModelObject()->GetStretch()(2), c.fCopyStretch);
      EXPECT_EQ(penCopy->m_EesCurrentState, ELS_BOX);
      EXPECT_EQ(penCopy->m_penEnemy, penPlayer);
      EXPECT_EQ(penCopy->m_colColor, 0x20304050UL);
      EXPECT_FLOAT_EQ(penCopy->m_fDensity, 5000.0f);
      EXPECT_TRUE(penCopy->m_bSpawnWhenHarmed);
      EXPECT_TRUE(penCopy->m_bSpawnOnBlowUp);
      EXPECT_TRUE(penCopy->m_bMovable);
      EXPECT_FALSE(penCopy->CountAsKill());
      EXPECT_EQ(penCopy->m_iCountsAsKill, 0);
    }
    EXPECT_EQ(penPlayer->m_ctKills, 1);
    if (apenCopies.empty()) {
      Reset();
      continue;
    }
    // In flight they take no damage; once landed they rise as their attack begins.
    CElemental *penCopy = apenCopies[0];
    ASSERT_TRUE(InState(penCopy, CElemental::StateWaitForLanding, CElemental::StateWaitForLanding_02));
    Hurt(penCopy, DMT_EXPLOSION, 10.0f);
    EXPECT_FLOAT_EQ(penCopy->GetHealth(), c.fCopyHealth);
    ASSERT_TRUE(RunUntilIn(penCopy, CElemental::StateRiseFromBox, CElemental::StateRiseFromBox_02, 11.0f));
    // It walks from where it came down, no longer bounced as a thrown body.
    Run(4.0f);
    EXPECT_FALSE(penCopy->en_bFreeFlight);
    EXPECT_LT(penCopy->GetPlacement().pl_PositionVector(2), 1.0f);
    // Killed, the copy gives its score and no kill.
    const INDEX iScore = penPlayer->m_iScore;
    Hurt(penCopy, DMT_EXPLOSION, 100000.0f, penPlayer);
    Run(0.2f);
    EXPECT_EQ(penPlayer->m_iScore - iScore, c.elcCopy == ELC_BIG ? 2500 : 500);
    EXPECT_EQ(penPlayer->m_ctKills, 1);
    Reset();
  }
}

// A copy ignores all until it touches the level's geometry, or until 10 s have passed wherever it is.
TEST_F(ElementalTest, TheLandingWaitAndItsTimeout) {
  for (const bool bFloor : {true, false}) {
    SCOPED_TRACE(bFloor ? "over the floor" : "over nothing");
    if (!bFloor) wo.Clear();
    CElemental *pen = NewElemental(ELC_SMALL, ELS_BOX, FLOAT3D(0, bFloor ? 3.0f : 3.0f, 0),
                                   [&](CElemental &en) { en.m_bSplitCopy = TRUE; });
    Run(0.2f);
    ASSERT_TRUE(InState(pen, CElemental::StateWaitForLanding_01, CElemental::StateWaitForLanding_01));
    EXPECT_EQ(pen->GetPhysicsFlags(), EPF_ENEMY_WALKING);
    // Triggered and hurt in flight, it takes no notice.
    pen->SendEvent(ETrigger());
    Hurt(pen, DMT_EXPLOSION, 10.0f);
    Run(0.1f);
    EXPECT_TRUE(InState(pen, CElemental::StateWaitForLanding_01, CElemental::StateWaitForLanding_01));
    const TIME tmStart = wo.CurrentTime();
    ASSERT_TRUE(
        RunUntilIn(pen, CEnemyBase::StateStandardBehavior, CEnemyBase::StateStandardBehavior_02, 12.0f));
    if (bFloor) {
      EXPECT_LT(wo.CurrentTime() - tmStart, 2.0f);
    } else {
      EXPECT_NEAR(wo.CurrentTime() - tmStart, 9.8f, 0.15f);
    }
    EXPECT_FALSE(pen->m_bSplitCopy);
    EXPECT_EQ(pen->m_iCountsAsKill, 0);
    Reset();
  }
}

// Once active a large one roars after 2 s and stomps twice, with no target at all, then burns on.
TEST_F(ElementalTest, TheLargeOnesAngerWithNoTarget) {
  AddController();
  CElemental *pen = NewElemental(ELC_LARGE, ELS_NORMAL, FLOAT3D(0, 0, 0));
  CArenaPlayer *penBystander = NewPlayer(0, FLOAT3D(0, 0, 30));
  const TIME tmStart = wo.CurrentTime();
  ASSERT_TRUE(RunUntilIn(pen, CElemental::StateShowAnger_01, CElemental::StateShowAnger_01, 1.0f));
  const TIME tmAngry = _pTimer->CurrentTick();
  ASSERT_EQ(PlaysOf("LavaBurn.wav").size(), 1U);
  EXPECT_EQ(PlaysOf("LavaBurn.wav")[0]->sr_psoObject, &pen->m_soBurning);
  ASSERT_TRUE(RunUntilIn(pen, CElemental::StateShowAnger_03, CElemental::StateShowAnger_03, 3.0f));
  EXPECT_EQ(pen->m_penEnemy, nullptr);
  ASSERT_EQ(PlaysOf("Anger.wav").size(), 1U);
  EXPECT_NEAR(PlaysOf("Anger.wav")[0]->sr_tmTime - tmAngry, 2.0f, 0.06f);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CElemental::ANIM_ANGER);
  ASSERT_TRUE(
      RunUntilIn(pen, CEnemyBase::StateStandardBehavior, CEnemyBase::StateStandardBehavior_02, 10.0f));
  const std::vector<const CSoundRecord *> apsrKicks = PlaysOf("Kick.wav");
  ASSERT_EQ(apsrKicks.size(), 2U);
  EXPECT_EQ(apsrKicks[0]->sr_psoObject, &pen->m_soSecond);
  EXPECT_EQ(apsrKicks[1]->sr_psoObject, &pen->m_soThird);
  EXPECT_NEAR(penBystander->TotalDamage(DMT_IMPACT), 2.0f * 150.0f * (60.0f - 30.0f) / (60.0f - 7.5f), 20.0f);
  EXPECT_GE(m_penWsc->m_tmShakeStarted, tmStart + 2.0f);
}

// Killed while it shows its anger it dies, and splits as it dies.
TEST_F(ElementalTest, KilledInItsAngerItDies) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -250));
  CElemental *pen = NewElemental(ELC_LARGE, ELS_NORMAL, FLOAT3D(0, 0, 0));
  ASSERT_TRUE(RunUntilIn(pen, CElemental::StateShowAnger_03, CElemental::StateShowAnger_03, 3.0f));
  Hurt(pen, DMT_EXPLOSION, 20000.0f, penPlayer);
  Run(0.2f);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_TRUE(InState(pen, CEnemyBase::StateDie, CEnemyBase::StateDie_02));
  EXPECT_EQ(penPlayer->m_ctKills, 1);
  EXPECT_EQ((INDEX)ElementalsOf(wo).size(), 3);
}

// --- faults ---

// A damage per split of 0 (from a saved game or a world file's id line) gives a defined count: an endless
// or undefined number of steps is none, a number too large for an integer the most; a negative one none.
TEST_F(ElementalTest, TheSplitCountIsDefinedForAnyDamagePerSplit) {
  struct Case {
    FLOAT fPerSplit, fHurt;
    INDEX ctSteps;
  } const acCases[] = {{0.0f, 100.0f, 0},
                       {0.0f, 0.0f, 0},
                       {-500.0f, 100.0f, 0},
                       {1e-30f, 100.0f, CElemental::MaxSplitSteps},
                       {500.0f, 600.0f, 1}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.fPerSplit) + " " + std::to_string(c.fHurt));
    CElemental *pen = NewElemental(ELC_BIG, ELS_NORMAL, FLOAT3D(0, 0, 0));
    pen->m_fDamagePerSplit = c.fPerSplit;
    pen->SetHealth(pen->m_fMaxHealth - c.fHurt);
    EXPECT_EQ(pen->SplitSteps(), c.ctSteps);
    Reset();
  }
}

// A blown-up elemental vanishes: no debris, nothing left to see or touch.
TEST_F(ElementalTest, ABlownUpOneVanishes) {
  CElemental *pen = NewElemental(ELC_BIG, ELS_NORMAL, FLOAT3D(0, 0, 0));
  const INDEX ctBefore = wo.GetEntitiesCount();
  pen->BlowUp();
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetPhysicsFlags(), 0UL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
  EXPECT_EQ(wo.GetEntitiesCount(), ctBefore);
}

// --- saved and continued ---

// A large one shows its anger, throws at a player, splits under a hurter's blows, and its copies fly, land
// and rise; saved at any of those moments the world runs on as straight.
void MakeSplittingFight(CWorld &woMake) {
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-500, -1, -500), FLOAT3D(500, 0, 500))), penFloor);
  CEntity *penPlayer =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -200), ANGLE3D(0, 0, 0)), &CArenaPlayer_DLLClass);
  penPlayer->Initialize();
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
  auto *pen = static_cast<CElemental *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Elemental.ecl")));
  pen->m_EecChar = ELC_LARGE;
  pen->Initialize();
  woMake.CreateEntity_t(CPlacement3D(), &CElementalHurter_DLLClass)->Initialize();
}

TEST_F(ElementalTest, SavedWhileItFightsAndSplitsItRunsOnAsStraight) {
  std::vector<INDEX> aiSaveAt;
  bool bAngry = false, bFiring = false, bFlying = false;
  {
    _pNetwork->ResetSession();
    CWorld woStraight;
    MakeSplittingFight(woStraight);
    for (INDEX iTick = 1; iTick <= 320; iTick++) {
      woStraight.Tick();
      for (CElemental *pen : ElementalsOf(woStraight)) {
        const bool bAnger = InState(pen, CElemental::StateShowAnger, CElemental::StateShowAnger_12);
        const bool bFire = InState(pen, CElemental::StateLavaFire, CElemental::StateLavaFire_19);
        const bool bFlight =
            InState(pen, CElemental::StateWaitForLanding, CElemental::StateWaitForLanding_02);
        bAngry |= bAnger;
        bFiring |= bFire;
        bFlying |= bFlight;
        if ((bAnger || bFire || bFlight) && iTick % 9 == 0) aiSaveAt.push_back(iTick);
      }
    }
    woStraight.Clear();
  }
  EXPECT_TRUE(bAngry);
  EXPECT_TRUE(bFiring);
  EXPECT_TRUE(bFlying);
  std::sort(aiSaveAt.begin(), aiSaveAt.end());
  aiSaveAt.erase(std::unique(aiSaveAt.begin(), aiSaveAt.end()), aiSaveAt.end());
  ASSERT_FALSE(aiSaveAt.empty());
  SaveContinue::ExpectContinuesAsStraight(&MakeSplittingFight, 320, aiSaveAt);
}

} // namespace
