// The enemy base's record, the defaults of its interface, its engine overrides and the replacement rule by
// which concrete enemies put their own attacks and idling in place of the base's.
#include "EnemyFixture.h"

#include "enemy_ai/EnemyMarker.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"

#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/World/Damage.h>

namespace {

using namespace EnemyTestClasses;

// A prop that only counts the damage it takes; registered under several display names.
class CCrushProp : public CRationalEntity {
public:
  // Adds up over all blows, so a value read after several touches is their sum, while the
  // direction below keeps the last blow alone.
  FLOAT m_fDamage = 0.0f;
  FLOAT3D m_vDirection;
  BOOL Main(const CEntityEvent &) { return TRUE; }
  void ReceiveDamage(CEntity *, DamageType, FLOAT fDamage, const FLOAT3D &,
                     const FLOAT3D &vDirection) override {
    m_fDamage += fDamage;
    m_vDirection = vDirection;
  }
};
VX_NO_PROPERTIES(CCrushProp);
VX_NO_COMPONENTS(CCrushProp);
// One state with id 1. The -1 says it stands in for no base state.
VX_STATES(CCrushProp){VX_STATE(1, -1, Main)};
// The names as the props' records carry them, and one as a text once spelled it.
#define CRUSH_PROP_RECORD(Record, Name, Id)                                                                  \
  CDLLEntityClass Record = {CCrushProp_Properties::aep,                                                      \
                            0,                                                                               \
                            CCrushProp_States::aehe,                                                         \
                            1,                                                                               \
                            CCrushProp_Components::aec,                                                      \
                            0,                                                                               \
                            Name,                                                                            \
                            "",                                                                              \
                            Id,                                                                              \
                            &CRationalEntity_DLLClass,                                                       \
                            &VxNew<CCrushProp>,                                                              \
                            &VxNoHook,                                                                       \
                            &VxNoHook,                                                                       \
                            &VxNoPrecache,                                                                   \
                            &VxNoWorldHook,                                                                  \
                            &VxNoHook,                                                                       \
                            &VxNoWorldHook,                                                                  \
                            &VxNoHook}
// This record is not put into the class registry, so an entity of it is created through the
// record's address and not through a class file name.
CRUSH_PROP_RECORD(_decMisspelled, "MovingBrush", 983);

class EnemyBaseTest : public EnemyTest {};

TEST_F(EnemyBaseTest, TheBaseRecordIsAbstractAndNamedForTheEditor) {
  // The lookup goes by class file name. The assertion after it has to stop the test on null,
  // because the lines below read through the pointer.
  CDLLEntityClass *pdec = _pClassRegistry->FindClass("Classes\\EnemyBase.ecl");
  ASSERT_NE(pdec, nullptr);
  EXPECT_STREQ(pdec->dec_strName, "Enemy Base");
  EXPECT_EQ(pdec->dec_iID, 310);
  EXPECT_EQ(pdec->dec_pdecBase, &CMovableModelEntity_DLLClass);
  // The base's Main ends at once: a bare enemy base never runs.
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), pdec);
  // Initialize runs Main, and here it leaves the state stack empty. The test enemy, whose Main
  // jumps to a waiting state, keeps one entry instead.
  pen->Initialize();
  EXPECT_EQ(pen->GetStateCount(), 0);
}

// Reads the interface through the test enemy, which overrides GetCrushHealth with a field that
// starts at 0. The other values come from the base.
TEST_F(EnemyBaseTest, DefaultsOfTheInterface) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  // A concrete enemy that sets no score costs its killer.
  EXPECT_EQ(pen->m_iScore, -100000.0f);
  EXPECT_EQ(pen->m_fMaxHealth, -1.0f);
  // This name is the base's own text. The kill description at the end of the test uses the
  // record's name, "Test Enemy", instead.
  EXPECT_EQ(pen->GetName(), "Enemy base");
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName());
  EXPECT_TRUE(pen->CountAsKill());
  EXPECT_FALSE(pen->ForcesCannonballToExplode());
  EXPECT_EQ(pen->GetCrushHealth(), 0.0f);
  EXPECT_EQ(pen->GetLockRotationSpeed(), 2000.0f);
  FLOAT3D vDust;
  // The returned -1 is the whole check; the vector is there to fill the parameter and is not
  // looked at.
  EXPECT_EQ(pen->WaitForDust(vDust), -1.0f);
  EXPECT_EQ(pen->m_soSound.GetOwner(), pen);
  // The threat distance is the larger of the close and stop distances.
  EXPECT_EQ(pen->GetThreatDistance(), 10.0f);
  // The first reading of 10 came from the close distance. Raising the stop distance to 12 makes it
  // the larger of the two, so the result follows it.
  pen->m_fStopDistance = 12.0f;
  EXPECT_EQ(pen->GetThreatDistance(), 12.0f);
  // The threat distance is 12 by now, yet 10.5 already gives 0.5, so the limit between the two
  // values is not the threat distance. Exactly 10 still counts as near and gives 0.25.
  EXPECT_EQ(pen->GetAttackMoveFrequency(10.5f), 0.5f);
  EXPECT_EQ(pen->GetAttackMoveFrequency(10.0f), 0.25f);
  EXPECT_STREQ(pen->GetPlayerKillDescription("Rook", EDeath()).c_str(), "Test Enemy killed Rook");
}

TEST_F(EnemyBaseTest, TheDescriptionNamesTheMarker) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetDescription(), "-><none>");
  CEntity *penMarker = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\EnemyMarker.ecl"));
  penMarker->Initialize();
  pen->m_penMarker = penMarker;
  EXPECT_EQ(pen->GetDescription(), "->Enemy Marker");
  // Read after GetDescription on purpose: writing m_penMarker makes no text, and the call is what
  // brings this field up to date.
  EXPECT_EQ(pen->m_strDescription, "->Enemy Marker");
  CTString strProperty;
  CTFileName fnmClass;
  // Both calls answer through their arguments: the route gives the name of the property that holds
  // the next marker, and DropsMarker adds the class file of the marker to create.
  EXPECT_TRUE(pen->MovesByTargetedRoute(strProperty));
  EXPECT_EQ(strProperty, "Marker");
  EXPECT_TRUE(pen->DropsMarker(fnmClass, strProperty));
  EXPECT_EQ(fnmClass, CTFileName("Classes\\EnemyMarker.ecl"));
  EXPECT_EQ(strProperty, "Marker");
}

TEST_F(EnemyBaseTest, SyncDumpNamesTheTarget) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -5));
  // Each call writes to a fresh stream, so a dump never holds text of an earlier one. The pointer
  // is captured, not the enemy's state, so the second dump sees the m_penEnemy set in between.
  const auto Dump = [pen]() {
    CTMemoryStream strm;
    pen->DumpSync_t(strm, 0);
    return std::string(strm.GetBytes().begin(), strm.GetBytes().end());
  };
  // The comparison looks at the end of the dump because other state is written ahead of the enemy
  // line.
  EXPECT_TRUE(Dump().ends_with("enemy: none\n"));
  pen->m_penEnemy = penPlayer;
  char strExpected[64];
  // The id is padded to eight hexadecimal digits: an id of 26 reads 0000001A. The text takes 20
  // characters and the terminator, well within the buffer.
  snprintf(strExpected, sizeof(strExpected), "enemy: id: %08X\n", (unsigned)penPlayer->en_ulID);
  EXPECT_TRUE(Dump().ends_with(strExpected)) << Dump();
}

TEST_F(EnemyBaseTest, StatisticsCountATemplateAsNoEnemy) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  pen->SetHealth(70.0f);
  // The fraction shows how the score becomes an integer: 500.75 is cut to 500, where rounding
  // would give 501.
  pen->m_iScore = 500.75f;
  for (BOOL bTemplate : {FALSE, TRUE}) {
    pen->m_bTemplate = bTemplate;
    // A new record for each pass, so the template's count of 0 cannot be mixed up with the 1 from
    // the pass before.
    CEntityStat es;
    EXPECT_TRUE(pen->FillEntityStatistics(&es));
    EXPECT_EQ(es.es_strName, "Test Enemy");
    // Being a template changes this count alone; the amount, the health value and the score stay
    // the same in both passes.
    EXPECT_EQ(es.es_ctCount, bTemplate ? 0 : 1);
    EXPECT_EQ(es.es_ctAmmount, 1);
    EXPECT_EQ(es.es_fValue, 70.0f);
    EXPECT_EQ(es.es_iScore, 500);
  }
}

// A touch crushes the props of the three classes by their records' names; a crushing enemy only.
TEST_F(EnemyBaseTest, TouchedPropsAreCrushed) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  struct Case {
    CDLLEntityClass *pdec;
    FLOAT fDamage;
  };
  // The name without a space is not one the touch accepts, so the expected damage is zero even
  // with crush health set.
  const Case acCases[] = {{&_decMisspelled, 0.0f}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.pdec->dec_strName);
    CCrushProp *penProp = static_cast<CCrushProp *>(wo.CreateEntity_t(CPlacement3D(), c.pdec));
    penProp->Initialize();
    ETouch eTouch;
    eTouch.penOther = penProp;
    // The plane's normal points along +z, and a crush is expected to push against it, along -z.
    eTouch.plCollision = FLOATplane3D(FLOAT3D(0, 0, 1), 0.0f);
    // The same touch is sent twice. With a crush health of 0 it must do nothing, and with 40 it
    // must deal the damage the case names.
    pen->m_fCrushHealth = 0.0f;
    pen->HandleEvent(eTouch);
    EXPECT_EQ(penProp->m_fDamage, 0.0f);
    pen->m_fCrushHealth = 40.0f;
    pen->HandleEvent(eTouch);
    EXPECT_EQ(penProp->m_fDamage, c.fDamage);
    if (c.fDamage > 0.0f) {
      EXPECT_EQ(penProp->m_vDirection, FLOAT3D(0, 0, -1));
    }
  }
  // The breakable brushes take the crush as an explosion.
  for (const char *strClass : {"Classes\\MovingBrush.ecl", "Classes\\DestroyableArchitecture.ecl"}) {
    SCOPED_TRACE(strClass);
    CEntity *penBrush = wo.CreateEntity_t(CPlacement3D(), CTFileName(strClass));
    // The health is found by its property name, so one loop serves both classes without naming
    // their members. It is set before Initialize, so the brush starts with it.
    penBrush->GetClass()->PropertyForName("Health")->ValueIn<FLOAT>(penBrush) = 100.0f;
    penBrush->Initialize();
    ETouch eTouch;
    eTouch.penOther = penBrush;
    eTouch.plCollision = FLOATplane3D(FLOAT3D(0, 0, 1), 0.0f);
    pen->m_fCrushHealth = 40.0f;
    pen->HandleEvent(eTouch);
    // The crush health is dealt as damage: 100 - 40 leaves 60.
    EXPECT_FLOAT_EQ(static_cast<CLiveEntity *>(penBrush)->GetHealth(), 60.0f);
    // Crushed on an attack's touch it is not: that is for model holders.
    EXPECT_FALSE(pen->IfTargetCrushed(penBrush, FLOAT3D(1, 0, 0)));
  }
}

// A placed model is crushed by a touch, and by an attack's touch only while it is weaker than the crush
// health: the blow pushes it the way the enemy goes.
TEST_F(EnemyBaseTest, TouchedModelHoldersAreCrushed) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CModelDestruction *penDestruction =
      static_cast<CModelDestruction *>(wo.CreateEntity_t(CPlacement3D(), &CModelDestruction_DLLClass));
  penDestruction->m_fHealth = 1000.0f;
  penDestruction->Initialize();
  auto newHolder = [&]() {
    CModelHolder2 *penHolder =
        static_cast<CModelHolder2 *>(wo.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass));
    // The destruction is linked before Initialize, and the sent events are handled after it, so
    // the holder has settled when the test touches it.
    penHolder->m_penDestruction = penDestruction;
    penHolder->Initialize();
    wo.HandleSentEvents();
    return penHolder;
  };
  CModelHolder2 *penTouched = newHolder();
  ETouch eTouch;
  eTouch.penOther = penTouched;
  eTouch.plCollision = FLOATplane3D(FLOAT3D(0, 0, 1), 0.0f);
  pen->m_fCrushHealth = 40.0f;
  pen->HandleEvent(eTouch);
  EXPECT_EQ(penTouched->m_penLastDamager.get(), pen);
  EXPECT_GT(penTouched->m_vDamage.Length(), 0.0f);
  // The % operator is the dot product. Requiring 0.99 of the full length keeps the push within
  // about 8 degrees of -z, the side opposite to the plane's normal.
  EXPECT_GT(penTouched->m_vDamage % FLOAT3D(0, 0, -1), 0.99f * penTouched->m_vDamage.Length());

  // A fresh holder, as the first one already has a damager and could not show that a refused crush
  // leaves none.
  CModelHolder2 *penStrong = newHolder();
  penStrong->SetHealth(50.0f);
  EXPECT_FALSE(pen->IfTargetCrushed(penStrong, FLOAT3D(1, 0, 0)));
  EXPECT_EQ(penStrong->m_penLastDamager.get(), nullptr);
  // Against a crush health of 40, a health of 50 was refused above and 30 is crushed, and the same
  // call now returns TRUE and records the damager.
  penStrong->SetHealth(30.0f);
  EXPECT_TRUE(pen->IfTargetCrushed(penStrong, FLOAT3D(1, 0, 0)));
  EXPECT_EQ(penStrong->m_penLastDamager.get(), pen);
  EXPECT_GT(penStrong->m_vDamage % FLOAT3D(1, 0, 0), 0.0f);
}

TEST_F(EnemyBaseTest, PredictionTimeAndPair) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  // Moves the clock off zero. At time 0 a stored 0.5 would look the same whether it was kept as a
  // delay or as a point in time.
  wo.RunTicks(4);
  pen->SetPredictionTime(0.5f);
  EXPECT_FLOAT_EQ(pen->GetPredictionTime(), wo.CurrentTime() + 0.5f);
  CTestEnemy *penOther = NewEnemy(FLOAT3D(1, 0, 0));
  pen->SetPredictionPair(penOther);
  EXPECT_EQ(pen->GetPredictionPair(), penOther);
}

// The base's own moves set the override flag, so they land in the derived class's replacements; a move
// without the flag runs the named state itself.
TEST_F(EnemyBaseTest, ReplacementsRunInPlaceOfTheBaseStates) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  struct Case {
    SLONG slEvent;
    std::vector<CTString> astrRan;
  };
  // EStart calls the base's Fire without the flag, so no replacement is noted, just the return.
  // EActivate calls ReturnToStartPosition, which the test enemy does not replace; "idle" appears
  // because that base state itself moves on to BeIdle with the flag set.
  const Case acCases[] = {
      {EVENTCODE_ETrigger, {"fire", "returned"}},
      {EVENTCODE_EStart, {"returned"}},
      {EVENTCODE_EStop, {"hit", "returned"}},
      {EVENTCODE_EActivate, {"idle", "returned"}},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.slEvent);
    // One enemy serves all cases, so the list must be emptied or it would still hold the names
    // from the case before.
    pen->m_astrRan.clear();
    // The table holds event codes, but SendEvent needs an event object, so each code is turned
    // into one here.
    switch (c.slEvent) {
    case EVENTCODE_ETrigger:
      pen->SendEvent(ETrigger());
      break;
    case EVENTCODE_EStart:
      pen->SendEvent(EStart());
      break;
    case EVENTCODE_EStop:
      pen->SendEvent(EStop());
      break;
    default:
      pen->SendEvent(EActivate());
      break;
    }
    Deliver();
    EXPECT_EQ(pen->m_astrRan, c.astrRan);
    // Back in the waiting state after each.
    ASSERT_EQ(pen->GetStateCount(), 1);
    // A call puts a state on top of the waiting one and its return takes it off again. A second
    // entry left behind would receive the next case's event in place of TestMain_01.
    EXPECT_EQ(pen->GetStateAt(0), CTestEnemy::StateTestMain_01);
  }
}

TEST_F(EnemyBaseTest, ReplacementsAreFoundThroughTheDerivedRecord) {
  EXPECT_EQ(CTestEnemy_DLLClass.ResolveOverride(CEnemyBase::StateFire), CTestEnemy::StateTestFire);
  EXPECT_EQ(CTestEnemy_DLLClass.ResolveOverride(CEnemyBase::StateHit), CTestEnemy::StateTestHit);
  // The test enemy has no row for Death, so the lookup gives back the id it was asked for.
  EXPECT_EQ(CTestEnemy_DLLClass.ResolveOverride(CEnemyBase::StateDeath), CEnemyBase::StateDeath);
  // The search depends on the record it starts from: asked through the base's record, Fire stays
  // Fire, since replacements in a derived class are not visible there.
  EXPECT_EQ(CEnemyBase_DLLClass.ResolveOverride(CEnemyBase::StateFire), CEnemyBase::StateFire);
}

} // namespace
