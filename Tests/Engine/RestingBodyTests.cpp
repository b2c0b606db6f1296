// Resting bodies: each world runs twice, with sleeping bodies and without, and every entity's state and every
// event must come out the same bit for bit at every tick while bodies land, rest, and are woken.
#include "PhysicsFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"

#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cstring>
#include <functional>
#include <string>

using namespace PhysicsTestClasses;

namespace PhysicsTestClasses {
// A body that stretches its model in its own move at a given tick, after the tick's first collision query:
// a change the grid hears of only at the next tick.
class CStretchingBody : public CPhysBody {
public:
  INDEX m_iStretchTick = -1;
  FLOAT3D m_vStretch;
  void DoMoving() override {
    CPhysBody::DoMoving();
    if (GetWorld()->wo_iTick == m_iStretchTick) GetModelObject()->StretchSingleModel(m_vStretch);
  }
};
VX_DECLARE_CLASS_RECORD(CStretchingBody);
VX_TEST_DOUBLE_RECORD(CStretchingBody, CPhysBody_DLLClass, "Stretching Body", TCI_STRETCHING_BODY);
// A body that destroys itself at a given tick after every mover has moved (as a shot that explodes), so
// that it is released at the end of that tick.
class CVanishingBody : public CPhysBody {
public:
  INDEX m_iVanishTick = -1;
  void PostMoving() override {
    CPhysBody::PostMoving();
    if (GetWorld()->wo_iTick == m_iVanishTick) Destroy();
  }
};
VX_DECLARE_CLASS_RECORD(CVanishingBody);
VX_TEST_DOUBLE_RECORD(CVanishingBody, CPhysBody_DLLClass, "Vanishing Body", TCI_VANISHING_BODY);
} // namespace PhysicsTestClasses

namespace {

constexpr ULONG ulNonBreathable = 0;

void PutBits(std::string &str, const void *pv, size_t ct) {
  static const char achHex[] = "0123456789abcdef";
  const auto *pub = static_cast<const UBYTE *>(pv);
  for (size_t i = 0; i < ct; i++) {
    str += achHex[pub[i] >> 4];
    str += achHex[pub[i] & 15];
  }
  str += ' ';
}
template <class Type> void Put(std::string &str, const Type &value) {
  PutBits(str, &value, sizeof(Type));
}
ULONG IdOf(const CEntity *pen) {
  return pen != nullptr ? pen->en_ulID : 0;
}
// The logged events keep bare pointers, which may outlive their entities: looked up, never read.
ULONG IdInWorld(const CWorld &wo, const CEntity *pen) {
  for (const CEntity *penIn : wo.wo_apenEntities) {
    if (penIn == pen) return penIn->en_ulID;
  }
  return pen != nullptr ? ~0u : 0;
}

// Everything a step or a handler can change of an entity, as bits; entities by id.
std::string EntityState(const CEntity &en) {
  std::string str;
  Put(str, en.en_ulID);
  Put(str, en.en_ulFlags);
  Put(str, en.en_plPlacement);
  Put(str, en.en_mRotation);
  Put(str, en.en_ulCollisionFlags);
  Put(str, en.en_ulPhysicsFlags);
  Put(str, en.en_iCollisionBox);
  const auto *penMovable = dynamic_cast<const CMovableEntity *>(&en);
  if (penMovable != nullptr) {
    const CMovableEntity &em = *penMovable;
    Put(str, em.en_vDesiredTranslationRelative);
    Put(str, em.en_aDesiredRotationRelative);
    Put(str, em.en_vCurrentTranslationAbsolute);
    Put(str, em.en_aCurrentRotationAbsolute);
    Put(str, em.en_plLastPlacement);
    Put(str, em.en_vGravityDir);
    Put(str, em.en_fGravityA);
    Put(str, IdOf(em.en_penReference.get()));
    Put(str, em.en_pbpoStandOn != nullptr);
    Put(str, em.en_vReferencePlane);
    Put(str, em.en_bOnGround);
    Put(str, em.en_tmJumped);
    Put(str, em.en_iUpContent);
    Put(str, em.en_iDnContent);
    Put(str, em.en_fImmersionFactor);
    Put(str, em.en_tmLastBreathed);
    Put(str, em.en_tmLastDrowningDamage);
    Put(str, em.en_vMovedLastTick);
    Put(str, em.en_iWantedCollisionBox);
  }
  if (const auto *penBody = dynamic_cast<const CPhysBody *>(&en)) {
    Put(str, penBody->m_fDamage);
    for (const LoggedEvent &le : penBody->m_aleEvents) {
      Put(str, le.le_slEvent);
      Put(str, IdInWorld(*en.GetWorld(), le.le_penOther));
      Put(str, le.le_vNormal);
      Put(str, le.le_fValue);
    }
  }
  if (const auto *penPlatform = dynamic_cast<const CPhysPlatform *>(&en)) {
    for (SLONG slEvent : penPlatform->m_aslEvents)
      Put(str, slEvent);
  }
  return str;
}

std::string WorldState(const CWorld &wo) {
  std::string str;
  for (const CEntity *pen : wo.wo_apenEntities)
    str += EntityState(*pen) + "\n";
  return str;
}

// A world with sleeping bodies on or off: built, then acted on after each tick.
class RestingBodyTest : public PhysicsWorldTest {
public:
  // The worlds are built and acted on by lambdas, which see the fixture from outside.
  using PhysicsWorldTest::Body;
  using PhysicsWorldTest::Floor;
  using PhysicsWorldTest::Pos;
  using PhysicsWorldTest::wo;
  using Act = std::function<void(RestingBodyTest &t, INDEX iTick)>;
  // Which bodies rested at each tick of the last run (bodies by creation index), for what the test expects.
  std::vector<std::vector<bool>> m_aabResting;

  CPhysPlatform *Platform(const FLOATaabbox3D &box) {
    auto *pen = static_cast<CPhysPlatform *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), &CPhysPlatform_DLLClass));
    pen->InitAsBrush();
    pen->SetCollisionFlags(ulPlatformFlags);
    wo.AddBrush(CBrush::BoxFaces(box), pen);
    return pen;
  }
  CPhysBody *BodyAt(INDEX i) { return dynamic_cast<CPhysBody *>(wo.wo_apenEntities[(size_t)i]); }

  std::vector<std::string> Run(bool bSleep, const std::function<void(RestingBodyTest &t)> &build,
                               const Act &act, INDEX ctTicks) {
    wo.Clear();
    wo.ClearGeometry();
    wo.wo_iTick = 0;
    wo.wo_ulNextEntityID = 1;
    wo.wo_bSleepingBodies = bSleep;
    build(*this);
    std::vector<std::string> astr;
    m_aabResting.clear();
    for (INDEX iTick = 0; iTick < ctTicks; iTick++) {
      wo.Tick();
      astr.push_back(WorldState(wo));
      std::vector<bool> ab;
      for (CEntity *pen : wo.wo_apenEntities) {
        const auto *penMovable = dynamic_cast<const CMovableEntity *>(pen);
        ab.push_back(penMovable != nullptr && penMovable->IsResting());
      }
      m_aabResting.push_back(ab);
      act(*this, iTick);
    }
    return astr;
  }
  // Runs both ways and compares every tick; the resting record is the sleeping run's.
  void ExpectSameBothWays(const std::function<void(RestingBodyTest &t)> &build, const Act &act,
                          INDEX ctTicks) {
    const std::vector<std::string> astrAwake = Run(false, build, act, ctTicks);
    const std::vector<std::string> astrAsleep = Run(true, build, act, ctTicks);
    for (INDEX iTick = 0; iTick < ctTicks; iTick++) {
      ASSERT_EQ(astrAsleep[(size_t)iTick], astrAwake[(size_t)iTick]) << "at tick " << iTick;
    }
  }
  bool RestedAt(INDEX iTick, INDEX iEntity) const {
    const std::vector<bool> &ab = m_aabResting[(size_t)iTick];
    return iEntity < (INDEX)ab.size() && ab[(size_t)iEntity];
  }
};

} // namespace

// Bodies land and come to rest, then each is woken its own way: an impulse, a desired move, a speed
// written directly, a body dropped on it, a body walking into it, a pass box moved over it.
TEST_F(RestingBodyTest, BodiesWokenByWhatReachesThemStepAsAwakeOnes) {
  const auto build = [](RestingBodyTest &t) {
    t.Floor();
    for (INDEX i = 0; i < 7; i++)
      t.Body(FLOAT3D(-18.0f + 6.0f * (FLOAT)i, 0.3f + 0.7f * (FLOAT)i, 0.0f));
    // A pass box off to the side, moved over body 6 later.
    CPhysBody *penTrigger = t.Body(FLOAT3D(30, 0.01f, 20), 0);
    penTrigger->SetCollisionFlags(ulTriggerFlags);
  };
  const auto act = [](RestingBodyTest &t, INDEX iTick) {
    switch (iTick) {
    case 40:
      t.BodyAt(0)->GiveImpulseTranslationAbsolute(FLOAT3D(0, 6, 1));
      break;
    case 45:
      t.BodyAt(1)->SetDesiredTranslation(FLOAT3D(0, 0, -3));
      break;
    case 50:
      t.BodyAt(1)->SetDesiredTranslation(FLOAT3D());
      break;
    // Library code writes the speed without a word.
    case 55:
      t.BodyAt(2)->en_vCurrentTranslationAbsolute = FLOAT3D(2, 0, 0);
      break;
    case 60:
      t.Body(t.Pos(t.BodyAt(3)) + FLOAT3D(0.2f, 4.0f, 0.0f));
      break;
    case 65:
      t.BodyAt(5)->SetDesiredTranslation(FLOAT3D(-5, 0, 0));
      break;
    case 75:
      t.BodyAt(5)->SetDesiredTranslation(FLOAT3D());
      break;
    case 80:
      t.BodyAt(7)->SetPlacement(CPlacement3D(t.Pos(t.BodyAt(6)) + FLOAT3D(0.3f, 0, 0), ANGLE3D()));
      break;
    // Put back on the movers by a class (a pendulum pushed, a kick): it is awake for its next step.
    case 85: {
      const bool bWasResting = t.BodyAt(4)->IsResting();
      t.BodyAt(4)->AddToMovers();
      EXPECT_EQ(bWasResting, t.wo.wo_bSleepingBodies);
      EXPECT_FALSE(t.BodyAt(4)->IsResting());
      break;
    }
    default:
      break;
    }
  };
  ExpectSameBothWays(build, act, 120);
  // They did sleep, and were woken.
  for (INDEX i = 0; i < 7; i++)
    EXPECT_TRUE(RestedAt(38, i)) << "body " << i;
  EXPECT_FALSE(RestedAt(41, 0));
  EXPECT_FALSE(RestedAt(46, 1));
  EXPECT_FALSE(RestedAt(56, 2));
  EXPECT_FALSE(RestedAt(81, 6));
  EXPECT_GT(BodyAt(6)->CountEvents(EVENTCODE_EPass), 0);
  // Back at rest after the wake-ups.
  EXPECT_TRUE(RestedAt(119, 0));
  EXPECT_TRUE(RestedAt(119, 2));
}

// What a body stands on changes: its platform moves away, a platform moves in under a body, the owner of
// the brush it stands on is destroyed.
TEST_F(RestingBodyTest, ChangesOfTheGroundWakeBodies) {
  const auto build = [](RestingBodyTest &t) {
    t.Floor();
    // 0 floor is no entity; entities: platform A, body on it, platform B, body on it, platform C, body
    // beside it on the floor.
    t.Platform(FLOATaabbox3D(FLOAT3D(-12, 0, -2), FLOAT3D(-8, 1, 2)));
    t.Body(FLOAT3D(-10, 1.2f, 0));
    t.Platform(FLOATaabbox3D(FLOAT3D(0, 0, -2), FLOAT3D(4, 1, 2)));
    t.Body(FLOAT3D(2, 1.2f, 0));
    t.Platform(FLOATaabbox3D(FLOAT3D(10, 2, -2), FLOAT3D(14, 2.5f, 2)));
    t.Body(FLOAT3D(20, 0.2f, 0));
    // A low slab that slides in under a body resting on the floor.
    t.Platform(FLOATaabbox3D(FLOAT3D(26, 0, -2), FLOAT3D(28, 0.3f, 2)));
    t.Body(FLOAT3D(30, 0.2f, 0));
  };
  const auto act = [](RestingBodyTest &t, INDEX iTick) {
    // By id: a destroyed entity leaves the list.
    auto platform = [&](ULONG ulID) { return static_cast<CPhysPlatform *>(t.wo.EntityFromID(ulID)); };
    switch (iTick) {
    // A moves off, carrying its body, then stops.
    case 30:
      platform(1)->SetDesiredTranslation(FLOAT3D(0, 0, 6));
      break;
    case 40:
      platform(1)->SetDesiredTranslation(FLOAT3D());
      break;
    // B's owner goes.
    case 50:
      platform(3)->Destroy();
      break;
    // C, raised, slides over to hang above the body beside it, then stops.
    case 60:
      platform(5)->SetDesiredTranslation(FLOAT3D(4, 0, 0));
      break;
    case 70:
      platform(5)->SetDesiredTranslation(FLOAT3D());
      platform(7)->SetDesiredTranslation(FLOAT3D(3, 0, 0));
      break;
    case 90:
      platform(7)->SetDesiredTranslation(FLOAT3D());
      break;
    default:
      break;
    }
  };
  ExpectSameBothWays(build, act, 110);
  EXPECT_TRUE(RestedAt(28, 1));
  EXPECT_TRUE(RestedAt(28, 3));
  EXPECT_TRUE(RestedAt(28, 5));
  EXPECT_TRUE(RestedAt(28, 7));
  // Carried along: each carrying wakes it, and the step after it finds it at rest again.
  EXPECT_NEAR(Pos(wo.EntityFromID(2))(3), 3.0f, 1e-3f);
  EXPECT_FALSE(RestedAt(51, 3));
  EXPECT_LT(Pos(wo.EntityFromID(4))(2), 0.5f);
  // The slab came under the last body: it was pushed along or rides on the slab.
  const FLOAT3D vSlid = Pos(wo.EntityFromID(8));
  EXPECT_TRUE(vSlid(1) > 30.1f || vSlid(2) > 0.25f) << vSlid(1) << " " << vSlid(2);
}

// Breath: a body at rest breathes each tick as an awake one does; a breath held (library code writing the
// time) gives the same breath event; a body in air it cannot breathe drowns the same.
TEST_F(RestingBodyTest, BreathAndDrowningStayInStep) {
  const auto build = [](RestingBodyTest &t) {
    t.Floor();
    t.wo.wo_actContentTypes = {CContentType{"Air", CTF_BREATHABLE, 0.0f, 0.0f, 0.0f, 1.0f},
                               CContentType{"Smoke", ulNonBreathable, 0.0f, 0.0f, 0.5f, 2.0f}};
    t.wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 20, 50))), 0);
    t.wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(10, -1, -5), FLOAT3D(20, 5, 5))), 1);
    t.Body(FLOAT3D(0, 0.2f, 0), 0x3 | EPF_BREATHES);
    CPhysBody *penSmoke = t.Body(FLOAT3D(15, 0.2f, 0), 0x3 | EPF_BREATHES);
    penSmoke->en_tmMaxHoldBreath = 1.0f;
  };
  const auto act = [](RestingBodyTest &t, INDEX iTick) {
    if (iTick == 30) t.BodyAt(0)->en_tmLastBreathed = t.wo.CurrentTime() - 2.0f;
    if (iTick == 50) t.BodyAt(0)->en_tmMaxHoldBreath = 0.5f;
  };
  ExpectSameBothWays(build, act, 90);
  EXPECT_TRUE(RestedAt(28, 0));
  EXPECT_FALSE(RestedAt(28, 1));
  EXPECT_EQ(BodyAt(0)->CountEvents(EVENTCODE_EBreath), 1);
  EXPECT_GT(BodyAt(1)->m_fDamage, 0.0f);
}

// Many bodies at rest among a few that keep moving through them: the grids' stamps wake just those that are
// reached, and the runs stay the same.
TEST_F(RestingBodyTest, MoversAmongSleepersStayInStep) {
  const auto build = [](RestingBodyTest &t) {
    t.Floor();
    for (INDEX x = 0; x < 8; x++) {
      for (INDEX z = 0; z < 8; z++)
        t.Body(FLOAT3D(-28.0f + 8.0f * (FLOAT)x, 0.5f, -28.0f + 8.0f * (FLOAT)z));
    }
  };
  const auto act = [](RestingBodyTest &t, INDEX iTick) {
    // Three walk across the rows, pushing into the bodies in their way, then turn.
    if (iTick == 20) {
      for (INDEX i = 0; i < 3; i++)
        t.BodyAt(i * 3)->SetDesiredTranslation(FLOAT3D(4.0f, 0, 0.2f * (FLOAT)(i - 1)));
    }
    if (iTick == 80) {
      for (INDEX i = 0; i < 3; i++)
        t.BodyAt(i * 3)->SetDesiredTranslation(FLOAT3D(0.5f, 0, 4.0f));
    }
  };
  ExpectSameBothWays(build, act, 140);
  INDEX ctResting = 0;
  for (INDEX i = 0; i < 64; i++)
    ctResting += RestedAt(139, i);
  EXPECT_GT(ctResting, 40);
  EXPECT_GT(BodyAt(0)->CountEvents(EVENTCODE_ETouch), 0);
}

// Boxes that come from models change without telling the grid: a sleeping body reads its neighbours' and
// wakes when one grows into it.
TEST_F(RestingBodyTest, ANeighbourWhoseModelGrowsWakesTheBody) {
  const auto build = [](RestingBodyTest &t) {
    t.Floor();
    // A pass box shaped by its model, moving before the body, which it grows over in its own move.
    auto *penTrigger = static_cast<CStretchingBody *>(
        t.wo.CreateEntity_t(CPlacement3D(FLOAT3D(2.5f, 0.01f, 0), ANGLE3D()), &CStretchingBody_DLLClass));
    penTrigger->SetCollisionFlags(ulTriggerFlags);
    penTrigger->InitAsModel();
    penTrigger->SetModel(CTFileName("Models\\Test\\RestingCrate.mdl"));
    penTrigger->m_iStretchTick = 31;
    penTrigger->m_vStretch = FLOAT3D(12.0f, 1.0f, 4.0f);
    t.Body(FLOAT3D(0, 0.1f, 0));
  };
  ExpectSameBothWays(
      build, [](RestingBodyTest &, INDEX) {}, 60);
  EXPECT_TRUE(RestedAt(28, 1));
  EXPECT_GT(BodyAt(1)->CountEvents(EVENTCODE_EPass), 0);
}

// Entities shaped by their models near a sleeping body, a little way off in the same grid cell, are
// destroyed in a tick after it stepped and released at the tick's end: the body never reads one that went
// (the sanitizer tells), and steps as an awake one does.
TEST_F(RestingBodyTest, ShapedNeighboursThatGoAreNeverReadAgain) {
  const auto build = [](RestingBodyTest &t) {
    t.Floor();
    t.Body(FLOAT3D(2, 0.1f, 2));
    INDEX iVanishTick = 30;
    for (FLOAT x : {7.0f, 10.0f, 13.0f}) {
      auto *pen = static_cast<CVanishingBody *>(
          t.wo.CreateEntity_t(CPlacement3D(FLOAT3D(x, 0.01f, 2), ANGLE3D()), &CVanishingBody_DLLClass));
      pen->SetCollisionFlags(ulBodyFlags);
      pen->InitAsModel();
      pen->SetModel(CTFileName("Models\\Test\\RestingCrate.mdl"));
      pen->m_iVanishTick = iVanishTick;
      iVanishTick += 5;
    }
  };
  ExpectSameBothWays(
      build, [](RestingBodyTest &, INDEX) {}, 50);
  EXPECT_TRUE(RestedAt(28, 0));
  EXPECT_TRUE(RestedAt(49, 0));
  EXPECT_EQ(wo.GetEntitiesCount(), 1);
}

// Far from the sleepers a platform goes up and down and a body falls off the world faster than 30 m a tick:
// the sleepers sleep on through it all, and step as awake ones do.
TEST_F(RestingBodyTest, FarMoversLeaveSleepersAsleep) {
  const auto build = [](RestingBodyTest &t) {
    t.Floor();
    for (INDEX i = 0; i < 4; i++)
      t.Body(FLOAT3D(-30.0f + 3.0f * (FLOAT)i, 0.1f, 0.0f));
    t.Platform(FLOATaabbox3D(FLOAT3D(30, 0, -2), FLOAT3D(34, 1, 2)));
    // Off the floor's edge.
    t.Body(FLOAT3D(-70, 0, 0));
  };
  const auto act = [](RestingBodyTest &t, INDEX iTick) {
    auto *penPlatform = static_cast<CPhysPlatform *>(t.wo.wo_apenEntities[4]);
    if (iTick % 10 == 0) penPlatform->SetDesiredTranslation(FLOAT3D(0, iTick % 20 == 0 ? 2.0f : -2.0f, 0));
    if (iTick == 30)
      static_cast<CMovableEntity *>(t.wo.wo_apenEntities[5])->en_vCurrentTranslationAbsolute =
          FLOAT3D(0, -800, 0);
  };
  ExpectSameBothWays(build, act, 60);
  for (INDEX iTick = 25; iTick < 60; iTick++) {
    for (INDEX i = 0; i < 4; i++)
      EXPECT_TRUE(RestedAt(iTick, i)) << "body " << i << " at tick " << iTick;
  }
  EXPECT_LT(Pos(wo.wo_apenEntities[5])(2), -1000.0f);
}

// A world saved while bodies sleep loads with every body awake and goes on as the unsaved one.
TEST_F(RestingBodyTest, ASavedWorldWithSleepersGoesOnTheSame) {
  const CTFileName fnmClass("Classes\\RestingBody.ecl");
  _pClassRegistry->RegisterClass(fnmClass, &CPhysBody_DLLClass);
  struct CUnregister {
    const CTFileName &u_fnm;
    ~CUnregister() { _pClassRegistry->UnregisterClass(u_fnm); }
  } unregister{fnmClass};
  Floor();
  for (INDEX i = 0; i < 3; i++)
    Body(FLOAT3D(-6.0f + 6.0f * (FLOAT)i, 0.5f, 0.0f));
  wo.RunTicks(30);
  ASSERT_TRUE(BodyAt(0)->IsResting());
  CTMemoryStream strm("Temp\\Resting.sav");
  wo.Save_t(strm);
  const std::vector<UBYTE> aubSaved = strm.GetBytes();
  CWorld woLoaded;
  CTMemoryStream strmIn("Temp\\Resting.sav");
  strmIn.SetBytes(aubSaved);
  woLoaded.Load_t(strmIn);
  for (CEntity *pen : woLoaded.wo_apenEntities) {
    const auto *penMovable = dynamic_cast<const CMovableEntity *>(pen);
    EXPECT_TRUE(penMovable == nullptr || !penMovable->IsResting());
  }
  for (INDEX iTick = 0; iTick < 20; iTick++) {
    if (iTick == 10) {
      BodyAt(1)->GiveImpulseTranslationAbsolute(FLOAT3D(1, 4, 0));
      static_cast<CMovableEntity *>(woLoaded.wo_apenEntities[1])
          ->GiveImpulseTranslationAbsolute(FLOAT3D(1, 4, 0));
    }
    wo.Tick();
    woLoaded.Tick();
    ASSERT_EQ(woLoaded.GetEntitiesCount(), 3);
    for (INDEX i = 0; i < 3; i++) {
      const auto &en0 = *static_cast<CMovableEntity *>(wo.wo_apenEntities[(size_t)i]);
      const auto &en1 = *static_cast<CMovableEntity *>(woLoaded.wo_apenEntities[(size_t)i]);
      ASSERT_EQ(std::memcmp(&en0.en_plPlacement, &en1.en_plPlacement, sizeof(CPlacement3D)), 0) << iTick;
      ASSERT_EQ(std::memcmp(&en0.en_vCurrentTranslationAbsolute, &en1.en_vCurrentTranslationAbsolute,
                            sizeof(FLOAT3D)),
                0);
    }
  }
}
