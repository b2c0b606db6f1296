// Range queries through the world's grid answer exactly what a walk over every entity answers, in creation
// order.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Stream.h>
#include <Engine/Entities/CollisionFlags.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Damage.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace RangeQueryTestClasses {

std::vector<ULONG> _aulReceived;
constexpr SLONG EVENTCODE_EProbe = 0x03E40000;

class EProbe : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EProbe);
};
VX_DEFINE_EVENT(EProbe, EVENTCODE_EProbe)

// A box of any size around its position; logs the probes it receives.
class CProbe : public CRationalEntity {
public:
  FLOAT3D m_vHalfSize;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EProbe) _aulReceived.push_back(en_ulID);
    return FALSE;
  }
  FLOATaabbox3D GetBoundingBox() const override {
    const FLOAT3D &v = GetPlacement().pl_PositionVector;
    return FLOATaabbox3D(v - m_vHalfSize, v + m_vHalfSize);
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_TEST_DOUBLE_RECORD(CProbe, CRationalEntity_DLLClass, "Range Probe", TCI_PROBE);

FLOATaabbox3D BoxOf(const CEntity *pen) {
  FLOATaabbox3D box = pen->GetBoundingBox();
  box |= pen->GetPlacement().pl_PositionVector;
  return box;
}

class RangeQueryTest : public ::testing::Test {
protected:
  CWorld wo;
  std::mt19937 rng{1234567u};

  FLOAT Uniform(FLOAT fMin, FLOAT fMax) { return std::uniform_real_distribution<FLOAT>(fMin, fMax)(rng); }
  FLOAT3D RandomPoint(FLOAT fExtent) {
    return FLOAT3D(Uniform(-fExtent, fExtent), Uniform(-fExtent, fExtent), Uniform(-fExtent, fExtent));
  }
  FLOAT3D RandomHalfSize() {
    // Mostly small bodies, some spanning many cells.
    const FLOAT fSize = Uniform(0.0f, 1.0f) < 0.1f ? Uniform(20.0f, 150.0f) : Uniform(0.0f, 3.0f);
    return FLOAT3D(fSize, Uniform(0.0f, fSize), fSize);
  }
  CProbe *Spawn(const FLOAT3D &vPos, const FLOAT3D &vHalfSize) {
    CProbe *pen = static_cast<CProbe *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CProbe_DLLClass));
    pen->m_vHalfSize = vHalfSize;
    wo.wo_sgGrid.Update(pen);
    pen->Initialize(EVoid());
    return pen;
  }
  void MoveTo(CEntity *pen, const FLOAT3D &vPos) { pen->SetPlacement(CPlacement3D(vPos, ANGLE3D())); }
  bool RayHits(const FLOAT3D &vFrom, const FLOAT3D &vTo, const CEntity *pen) {
    CCastRay cr(nullptr, vFrom, vTo);
    wo.CastRay(cr);
    return cr.cr_penHit == pen;
  }

  template <class Test> std::vector<CEntity *> BruteForce(Test test) {
    std::vector<CEntity *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (test(pen)) apen.push_back(pen);
    }
    return apen;
  }
};

TEST_F(RangeQueryTest, GridAnswersEqualAFullScanThroughMovesAndDestroys) {
  // Every other entity collides, so that the colliders' cells fill, empty and refill with the moves.
  constexpr ULONG ulColliding = ECF_CLASS(1) | ECF_TEST(1);
  for (INDEX i = 0; i < 300; i++) {
    CProbe *pen = Spawn(RandomPoint(200), RandomHalfSize());
    if (i % 2 == 0) pen->SetCollisionFlags(ulColliding);
  }
  std::vector<CEntity *> apen;
  std::vector<FLOATaabbox3D> aboxColliding;
  std::vector<ULONG> aulFlags;
  for (INDEX iRound = 0; iRound < 12; iRound++) {
    // Moves (some far, some a little), box changes, destroys and new entities between the rounds.
    std::vector<CEntity *> apenAll = wo.wo_apenEntities;
    for (CEntity *pen : apenAll) {
      const FLOAT fRoll = Uniform(0.0f, 1.0f);
      if (fRoll < 0.3f)
        MoveTo(pen, RandomPoint(200));
      else if (fRoll < 0.6f)
        MoveTo(pen, pen->GetPlacement().pl_PositionVector + RandomPoint(5));
      else if (fRoll < 0.65f) {
        static_cast<CProbe *>(pen)->m_vHalfSize = RandomHalfSize();
        wo.wo_sgGrid.Update(pen);
      } else if (fRoll < 0.7f) {
        pen->Destroy();
      } else if (fRoll < 0.75f) {
        pen->SetCollisionFlags(pen->GetCollisionFlags() != 0 ? 0 : ulColliding);
      } else if (fRoll < 0.8f) {
        // Letting a class pass or no longer, the entity keeping its other flags and its place.
        pen->SetCollisionFlags(pen->GetCollisionFlags() ^ ECF_PASS(pen->en_ulID % 10));
      }
    }
    // The classes let pass are those of the entities as they are now, however they came by their flags.
    ULONG ulPassed = 0;
    for (const CEntity *pen : wo.wo_apenEntities)
      if (!pen->IsDestroyed()) ulPassed |= (pen->GetCollisionFlags() >> ECF_PASS_SHIFT) & ECF_IS_MASK;
    EXPECT_EQ(wo.wo_sgGrid.PassedClasses(), ulPassed) << "round " << iRound;
    for (INDEX i = 0; i < 20; i++)
      Spawn(RandomPoint(200), RandomHalfSize());
    // One entity goes to where no cell can hold it.
    if (iRound == 3) MoveTo(wo.wo_apenEntities[5], FLOAT3D(3e38f, 0, 0));

    for (INDEX iQuery = 0; iQuery < 30; iQuery++) {
      const FLOAT fExtent = iQuery == 0 ? 1e6f : iQuery < 5 ? Uniform(50, 300) : Uniform(0, 30);
      const FLOATaabbox3D box(RandomPoint(220), RandomPoint(220) * (fExtent / 220.0f));
      const FLOATaabbox3D boxQuery(box.Center() - box.Size() * 0.5f, box.Center() + box.Size() * 0.5f);

      wo.FindEntitiesInBox(boxQuery, apen);
      EXPECT_EQ(apen, BruteForce([&](CEntity *pen) {
                  return boxQuery.HasContactWith(pen->GetPlacement().pl_PositionVector);
                }))
          << "round " << iRound << " query " << iQuery;
      wo.FindEntitiesNearBox(boxQuery, apen);
      EXPECT_EQ(apen, BruteForce([&](CEntity *pen) { return boxQuery.HasContactWith(BoxOf(pen)); }))
          << "round " << iRound << " query " << iQuery;
      // Colliders by the box they are filed by, which holds their collision box.
      wo.wo_sgGrid.FindCollidingBoxes(boxQuery, true, apen, aboxColliding, aulFlags);
      EXPECT_EQ(apen, BruteForce([&](CEntity *pen) {
                  FLOATaabbox3D boxFiled = BoxOf(pen);
                  boxFiled |= pen->GetCollisionBoxAbsolute();
                  return pen->GetCollisionFlags() != 0 && boxQuery.HasContactWith(boxFiled);
                }))
          << "round " << iRound << " query " << iQuery;
      for (size_t i = 0; i < apen.size() && i < aboxColliding.size(); i++)
        EXPECT_EQ(aboxColliding[i], apen[i]->GetCollisionBoxAbsolute());

      const FLOAT3D vCenter = RandomPoint(200);
      const FLOAT fRadius = Uniform(0, iQuery < 5 ? 150.0f : 25.0f);
      wo.FindEntitiesInSphere(vCenter, fRadius, apen);
      EXPECT_EQ(apen, BruteForce([&](CEntity *pen) {
                  FLOAT3D vNearest;
                  return DistanceToBox(vCenter, BoxOf(pen), vNearest) <= fRadius;
                }))
          << "round " << iRound << " query " << iQuery;
    }
    wo.Tick();
  }
  EXPECT_EQ(wo.wo_sgGrid.Count(), wo.GetEntitiesCount());
}

// Resting bodies trust the stamps of the cells they lie over: every move of a collider stamps every stamp
// cell of the box it leaves and of the box it takes with a stamp newer than any before it (or, when they
// cannot be told, the large list's), small steps across faces, at negative and far coordinates, and boxes
// of many cells among them.
TEST_F(RangeQueryTest, AMoveStampsEveryCellItLeavesAndTakes) {
  const CSpatialGrid &sg = wo.wo_sgGrid;
  struct Case {
    FLOAT3D vStart, vHalfSize;
  };
  const Case acases[] = {
      {FLOAT3D(-9.9f, -3.1f, 5.3f), FLOAT3D(0.3f, 0.3f, 0.3f)},
      {FLOAT3D(14.2f, 0.5f, -17.0f), FLOAT3D(1.7f, 0.9f, 1.7f)},
      {FLOAT3D(-31.0f, 2.0f, -2.0f), FLOAT3D(5.0f, 5.0f, 5.0f)},
      {FLOAT3D(3.0f, -1.0f, 60.0f), FLOAT3D(13.9f, 1.0f, 1.0f)},
      {FLOAT3D(1.0e8f, 0.0f, -1.0e8f), FLOAT3D(2.0f, 2.0f, 2.0f)},
  };
  for (const Case &c : acases) {
    CProbe *pen = Spawn(c.vStart, c.vHalfSize);
    pen->SetCollisionFlags(ECF_CLASS(1));
    auto filingBox = [&]() { return BoxOf(pen) | pen->GetCollisionBoxAbsolute(); };
    FLOATaabbox3D boxOld = filingBox();
    for (INDEX iStep = 0; iStep < 40; iStep++) {
      // Ahead and back again, now and then a longer step.
      const FLOAT fStep = (iStep % 7 == 6 ? 3.1f : 0.37f) * (iStep / 10 % 2 == 0 ? 1.0f : -1.0f);
      const UQUAD ullBefore = sg.Stamp();
      MoveTo(pen, pen->GetPlacement().pl_PositionVector + FLOAT3D(fStep, fStep * 0.6f, -fStep * 0.8f));
      const FLOATaabbox3D boxNew = filingBox();
      // Cells are told whenever the two boxes joined span few enough of them.
      UWORD aiCells[512];
      if (sg.StampCellsNear(boxOld | boxNew, aiCells, 512) >= 0 && c.vStart(1) < 1e7f) {
        EXPECT_FALSE(sg.LastChangeIn(nullptr, 0) > ullBefore) << iStep;
      }
      for (const FLOATaabbox3D &box : {boxOld, boxNew}) {
        const INDEX ctCells = sg.StampCellsNear(box, aiCells, 512);
        if (ctCells < 0 || c.vStart(1) > 1e7f) {
          // Far out a move may be told by the large list's stamp, but never left unstamped.
          EXPECT_GT(sg.LastChangeIn(aiCells, std::max(ctCells, 0)), ullBefore) << iStep;
          continue;
        }
        for (INDEX i = 0; i < ctCells; i++)
          EXPECT_GT(sg.LastChangeIn(&aiCells[i], 1), ullBefore) << "step " << iStep << " cell " << i;
      }
      boxOld = boxNew;
    }
  }
}

// The grid files an entity's collision box beside its bounding box, read once where the two are one: an
// entity whose bounding box stops being its collision box (shown as a brush) is still filed with the
// collision box it has where it now is.
TEST_F(RangeQueryTest, TheCollisionBoxIsFiledAsItIsOnceTheBoundingBoxIsAnother) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D()), &CEntity_DLLClass);
  pen->en_RenderType = RT_MODEL;
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.4f, 0, -0.4f), FLOAT3D(0.4f, 1, 0.4f))};
  pen->SetCollisionFlags(ECF_CLASS(1));
  MoveTo(pen, FLOAT3D(11, 0, 0));
  pen->InitAsBrush();
  MoveTo(pen, FLOAT3D(12, 0, 0));
  std::vector<CEntity *> apen;
  std::vector<FLOATaabbox3D> abox;
  std::vector<ULONG> aulFlags;
  wo.wo_sgGrid.FindCollidingBoxes(pen->GetCollisionBoxAbsolute(), true, apen, abox, aulFlags);
  ASSERT_EQ(apen, std::vector<CEntity *>{pen});
  EXPECT_EQ(abox[0], pen->GetCollisionBoxAbsolute());
}

TEST_F(RangeQueryTest, ABoxExactlyAtTheRadiusIsInside) {
  CProbe *penAt = Spawn(FLOAT3D(10, 0, 0), FLOAT3D(1, 1, 1));
  CProbe *penBeyond = Spawn(FLOAT3D(0, 0, -10.5f), FLOAT3D(1, 1, 1));
  std::vector<CEntity *> apen;
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.0f, apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{penAt});
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(-9, -9, -9), FLOAT3D(9, 9, 9)), apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{penAt});
  (void)penBeyond;
}

TEST_F(RangeQueryTest, AnEntityMadeInTheTickIsFoundAtItsNewBox) {
  // Bodies in many cells, so that queries go by cell.
  for (INDEX i = 0; i < 60; i++)
    Spawn(RandomPoint(300.0f), FLOAT3D(0.5f, 0.5f, 0.5f));
  wo.Tick();
  // Made and given its box, which reaches 40 m from its position, without a move.
  CProbe *pen =
      static_cast<CProbe *>(wo.CreateEntity_t(CPlacement3D(FLOAT3D(100, 0, 0), ANGLE3D()), &CProbe_DLLClass));
  pen->m_vHalfSize = FLOAT3D(40, 1, 1);
  std::vector<CEntity *> apen;
  wo.FindEntitiesInSphere(FLOAT3D(59.5f, 0, 0), 1.0f, apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(139, -1, -1), FLOAT3D(141, 1, 1)), apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
}

// After a first query of the tick, an entity made and given its box is still found by the second query of
// the same tick, at its new box.
TEST_F(RangeQueryTest, AnEntityMadeAfterTheTicksFirstQueryIsFoundByTheNext) {
  for (INDEX i = 0; i < 60; i++)
    Spawn(RandomPoint(300.0f), FLOAT3D(0.5f, 0.5f, 0.5f));
  wo.Tick();
  std::vector<CEntity *> apen;
  wo.FindEntitiesInSphere(FLOAT3D(59.5f, 0, 0), 1.0f, apen);
  const std::vector<CEntity *> apenBefore = apen;
  CProbe *pen =
      static_cast<CProbe *>(wo.CreateEntity_t(CPlacement3D(FLOAT3D(100, 0, 0), ANGLE3D()), &CProbe_DLLClass));
  pen->m_vHalfSize = FLOAT3D(40, 1, 1);
  wo.FindEntitiesInSphere(FLOAT3D(59.5f, 0, 0), 1.0f, apen);
  std::vector<CEntity *> apenExpected = apenBefore;
  apenExpected.push_back(pen);
  EXPECT_EQ(apen, apenExpected);
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(139, -1, -1), FLOAT3D(141, 1, 1)), apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
}

// The grid decides plain entities by the box it filed them with; boxes that change without a word (a
// provider's) and ones told by a change of what the entity is shown as must still be seen as they are now.
FLOATaabbox3D _boxProvided;
bool ProvideBox(const CEntity *, std::vector<FLOATaabbox3D> &abox) {
  abox = {_boxProvided};
  return true;
}

TEST_F(RangeQueryTest, PlainEntitiesAreFoundByTheBoxTheyHaveNow) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D()), &CEntity_DLLClass);
  std::vector<CEntity *> apen;
  // The default box reaches 0.25 m toward the centre.
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.8f, apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
  pen->InitAsBrush();
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.8f, apen);
  EXPECT_TRUE(apen.empty());
  pen->InitAsVoid();
  _boxProvided = FLOATaabbox3D(FLOAT3D(-0.1f, 0, -0.1f), FLOAT3D(0.1f, 0.2f, 0.1f));
  SetCollisionBoxProvider(ProvideBox);
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.8f, apen);
  EXPECT_TRUE(apen.empty());
  _boxProvided = FLOATaabbox3D(FLOAT3D(-1, 0, -1), FLOAT3D(1, 1, 1));
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.8f, apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(8.5f, 0, -1), FLOAT3D(9.5f, 1, 1)), apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
  SetCollisionBoxProvider(nullptr);
}

// A box list tells the grid as it changes: queries and rays later in the same tick see the new box, though
// the entity did not move and its old box is the one the grid last filed.
TEST_F(RangeQueryTest, ABoxListChangedInTheTickIsSeenAtOnce) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D()), &CEntity_DLLClass);
  pen->en_RenderType = RT_MODEL;
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.4f, 0, -0.4f), FLOAT3D(0.4f, 1, 0.4f))};
  wo.Tick();
  std::vector<CEntity *> apen;
  auto rayHits = [&]() { return RayHits(FLOAT3D(0, 0.5f, 0), FLOAT3D(8, 0.5f, 0), pen); };
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.0f, apen);
  EXPECT_TRUE(apen.empty());
  EXPECT_FALSE(rayHits());

  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-5, 0, -0.4f), FLOAT3D(0.4f, 1, 0.4f))};
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.0f, apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
  EXPECT_TRUE(rayHits());

  // Cleared, the entity has the small default box again.
  pen->en_aboxCollision.clear();
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(4, 0, -1), FLOAT3D(9, 1, 1)), apen);
  EXPECT_TRUE(apen.empty());
  EXPECT_FALSE(rayHits());
  pen->en_aboxCollision.push_back(FLOATaabbox3D(FLOAT3D(-3, 0, -0.4f), FLOAT3D(0.4f, 1, 0.4f)));
  wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(4, 0, -1), FLOAT3D(9, 1, 1)), apen);
  EXPECT_EQ(apen, std::vector<CEntity *>{pen});
  EXPECT_TRUE(rayHits());
}

// A model's box changes with its stretch or its data: the model tells the grid at once, so that sphere
// queries and rays later in the same tick see it as it is now, whichever way it changed, while plain
// entities beside it are decided by the boxes the grid filed.
TEST_F(RangeQueryTest, AModelChangedInTheTickIsSeenAtItsNewSize) {
  const CTFileName fnmCrate("Models\\Test\\RangeCrate.mdl"), fnmLarge("Models\\Test\\RangeCrateLarge.mdl");
  _pResourceStock->Describe_t(fnmCrate, {{"box", "0", "-0.5", "0", "-0.5", "0.5", "1", "0.5"}}, "test", 1);
  _pResourceStock->Describe_t(fnmLarge, {{"box", "0", "-1", "0", "-1", "1", "2", "1"}}, "test", 1);
  // Each way grows the crate to twice its size.
  const std::vector<std::pair<const char *, std::function<void(CModelObject &)>>> aChanges = {
      {"stretched", [](CModelObject &mo) { mo.StretchModel(FLOAT3D(2, 2, 2)); }},
      {"stretched relative", [](CModelObject &mo) { mo.StretchModelRelative(FLOAT3D(2, 2, 2)); }},
      {"stretched alone", [](CModelObject &mo) { mo.StretchSingleModel(FLOAT3D(2, 2, 2)); }},
      {"given other data",
       [&](CModelObject &mo) {
         CAnimObject &ao = mo;
         ao.SetData(_pResourceStock->ObtainModel(fnmLarge).get());
       }},
      {"copied",
       [&](CModelObject &mo) {
         CModelObject moOther;
         moOther.SetData_t(fnmCrate);
         moOther.StretchModel(FLOAT3D(2, 2, 2));
         mo = moOther;
       }},
      {"read",
       [&](CModelObject &mo) {
         CModelObject moOther;
         moOther.SetData_t(fnmLarge);
         CTMemoryStream strm("Temp\\Model.sav");
         moOther.Write_t(strm);
         CTMemoryStream strmIn("Temp\\Model.sav");
         strmIn.SetBytes(strm.GetBytes());
         mo.Read_t(strmIn);
       }},
      // Last, as it changes the data every row takes.
      {"described anew",
       [&](CModelObject &) {
         _pResourceStock->Describe_t(fnmCrate, {{"box", "0", "-1", "0", "-1", "1", "2", "1"}}, "test", 1);
       }},
  };
  for (const auto &[strChange, change] : aChanges) {
    SCOPED_TRACE(strChange);
    wo.Clear();
    CEntity *penModel = wo.CreateEntity_t(CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D()), &CEntity_DLLClass);
    penModel->InitAsModel();
    ASSERT_TRUE(penModel->SetModel(fnmCrate));
    // Plain probes filed in the same cells, inside and outside the radius.
    CProbe *penInside = Spawn(FLOAT3D(8.5f, 0, 1), FLOAT3D(0.2f, 0.2f, 0.2f));
    Spawn(FLOAT3D(11, 0, 1), FLOAT3D(0.2f, 0.2f, 0.2f));
    wo.Tick();
    std::vector<CEntity *> apen;
    auto rayHitsModel = [&]() { return RayHits(FLOAT3D(0, 0.5f, 0), FLOAT3D(9.2f, 0.5f, 0), penModel); };
    wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.2f, apen);
    EXPECT_EQ(apen, std::vector<CEntity *>{penInside});
    EXPECT_FALSE(rayHitsModel());

    change(*penModel->GetModelObject());
    wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 9.2f, apen);
    EXPECT_EQ(apen, (std::vector<CEntity *>{penModel, penInside}));
    EXPECT_TRUE(rayHitsModel());
    wo.FindEntitiesNearBox(FLOATaabbox3D(FLOAT3D(0, 0, -1), FLOAT3D(9.1f, 1, 1)), apen);
    EXPECT_EQ(apen, (std::vector<CEntity *>{penModel, penInside}));
  }
}

TEST_F(RangeQueryTest, SendEventInRangeReachesPositionsInTheBoxInCreationOrder) {
  _aulReceived.clear();
  CProbe *penSender = Spawn(FLOAT3D(0, 0, 0), FLOAT3D());
  struct Case {
    FLOAT3D vPos, vHalfSize;
    bool bReached;
  } acases[] = {
      {FLOAT3D(30, 0, 0), FLOAT3D(), true}, // created before the ones it is moved behind
      {FLOAT3D(5, 5, 5), FLOAT3D(), true},
      {FLOAT3D(10, 0, 0), FLOAT3D(), true}, // on a face
      {FLOAT3D(10.01f, 0, 0), FLOAT3D(), false},
      {FLOAT3D(50, 0, 0), FLOAT3D(45, 1, 1), false}, // box only
      {FLOAT3D(-9, -9, -9), FLOAT3D(100, 100, 100), true},
  };
  std::vector<ULONG> aulExpected{penSender->en_ulID};
  std::vector<CProbe *> apen;
  for (const Case &c : acases) {
    apen.push_back(Spawn(c.vPos, c.vHalfSize));
    if (c.bReached) aulExpected.push_back(apen.back()->en_ulID);
  }
  // Moving into the box does not change the order: creation order holds.
  MoveTo(apen[0], FLOAT3D(-3, 2, 0));
  CProbe *penGone = Spawn(FLOAT3D(1, 1, 1), FLOAT3D());
  penGone->Destroy();

  penSender->SendEventInRange(EProbe(), FLOATaabbox3D(FLOAT3D(-10, -10, -10), FLOAT3D(10, 10, 10)));
  wo.HandleSentEvents();
  EXPECT_EQ(_aulReceived, aulExpected);
}

} // namespace RangeQueryTestClasses
