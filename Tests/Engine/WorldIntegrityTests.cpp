// The world keeps itself whole: destroyed entities take their geometry and prediction with them, predictors
// stay off the level's numbering and saves, timers fire once a tick, and crafted saves are refused.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Network/CRC.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Brush.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace WorldIntegrityTestClasses {

// Damages, saves, loads or ticks small worlds of simple entities and checks what is left of them.
// Two of the entity classes are registered under class file names for each test, so worlds can
// create them by name; the spinner is created straight from its class record. Saves pass through
// memory: Save returns a world's bytes, and Load reads them into another world. The fixture clears
// its own world before it unregisters the classes, while further worlds are local to a test and
// end with it.
constexpr SLONG EVENTCODE_EFail = 0x07580000;
constexpr SLONG STATE_Spin = 0x07580001;

class EFail : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EFail);
};
VX_DEFINE_EVENT(EFail, EVENTCODE_EFail)

// Keeps its prediction pair the way the library's classes do; fails fatally on EFail, counts everything else.
class CPiece : public CRationalEntity {
public:
  // Filled through SetPredictionPair when a predictor is made, and expected to be null on both
  // entities once the predictor is destroyed.
  CEntityPointer m_penPair;
  INDEX m_ctEvents = 0;
  CEntity *GetPredictionPair() override { return m_penPair.get(); }
  void SetPredictionPair(CEntity *penPair) override { m_penPair = penPair; }
  BOOL HandleEvent(const CEntityEvent &ee) override {
    // FatalError leaves by throwing CFatalError, so the count below it is not raised for a failing
    // event.
    if (ee.ee_slEvent == EVENTCODE_EFail) FatalError("piece %u failed", (unsigned)en_ulID);
    m_ctEvents++;
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CPiece, CRationalEntity_DLLClass, "Integrity Piece", TCI_PIECE);

// Sets its timer again to the current time every time it fires.
class CTimerSpinner : public CRationalEntity {
public:
  INDEX m_ctFired = 0;
  BOOL Main(const CEntityEvent &) {
    // Sets the first firing one tick ahead; every later one is set by Spin.
    SetTimerAfter(CTimer::TickQuantum);
    Jump(1, STATE_Spin, FALSE, EBegin());
    return TRUE;
  }
  BOOL Spin(const CEntityEvent &ee) {
    // The EBegin passed to Jump is not a timer event, so this check keeps it out of the count.
    if (ee.ee_slEvent == EVENTCODE_ETimer) {
      m_ctFired++;
      // A delay of zero makes the timer due at the current time again. It has to wait for the next
      // tick, or one tick could fire it over and over.
      SetTimerAfter(0.0f);
    }
    return TRUE;
  }
};
VX_NO_PROPERTIES(CTimerSpinner);
VX_NO_COMPONENTS(CTimerSpinner);
VX_STATES(CTimerSpinner){VX_STATE(1, -1, Main), VX_STATE(STATE_Spin, -1, Spin)};
VX_CLASS_RECORD_PLAIN(CTimerSpinner, 0, 0, CRationalEntity_DLLClass, "Integrity Spinner", "",
                      TCI_TIMER_SPINNER);

class CIntegrityWalker : public CMovableEntity {
public:
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CIntegrityWalker, CMovableEntity_DLLClass, "Integrity Walker", TCI_WALKER);

} // namespace WorldIntegrityTestClasses

namespace {

using namespace WorldIntegrityTestClasses;

const char *const _strPieceClass = "Classes\\IntegrityPiece.ecl";
const char *const _strWalkerClass = "Classes\\IntegrityWalker.ecl";
const char *const _strSaveName = "integrity save";

std::vector<UBYTE> Save(CWorld &wo) {
  CTMemoryStream strm(_strSaveName);
  wo.Save_t(strm);
  return strm.GetBytes();
}

void Load(CWorld &wo, const std::vector<UBYTE> &aub) {
  CTMemoryStream strm(_strSaveName);
  // The stream carries the same name as the one in Save. A failed load throws a CTString to the
  // caller, and its text is expected to contain that name.
  strm.SetBytes(aub);
  wo.Load_t(strm);
}

class WorldIntegrity : public ::testing::Test {
protected:
  CWorld wo;
  void SetUp() override {
    // Warnings left by an earlier test would fail the timer test, which expects an empty list.
    _pConsole->Clear();
    _pClassRegistry->RegisterClass(_strPieceClass, &CPiece_DLLClass);
    _pClassRegistry->RegisterClass(_strWalkerClass, &CIntegrityWalker_DLLClass);
  }
  void TearDown() override {
    // The member world is destroyed only after TearDown, so without this its entities would
    // outlive the registration of their classes.
    wo.Clear();
    _pClassRegistry->UnregisterClass(_strPieceClass);
    _pClassRegistry->UnregisterClass(_strWalkerClass);
  }
  CPiece *Piece(CWorld &woIn) {
    // The unchecked cast holds because SetUp registers CPiece's record under this name.
    return static_cast<CPiece *>(woIn.CreateEntity_t(CPlacement3D(), _strPieceClass));
  }
};

TEST_F(WorldIntegrity, CraftedSavesAreRefusedAndTheSourceStillClears) {
  struct Case {
    const char *c_strName;
    std::function<void(CEntity *)> c_pCraft;
  } acases[] = {
      {"entity flagged destroyed", [](CEntity *pen) { pen->en_ulFlags |= ENF_DELETED; }},
      {"id among the predictors'", [](CEntity *pen) { pen->en_ulID = CWorld::FirstPredictorID; }},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.c_strName);
    std::vector<UBYTE> aub;
    {
      CWorld woSource;
      Piece(woSource);
      // Only the second piece is crafted. The first stays sound, so a load may get past it before
      // it meets the bad one.
      c.c_pCraft(Piece(woSource));
      aub = Save(woSource);
      // Clearing must end even for an entity flagged destroyed without Destroy.
      woSource.Clear();
      EXPECT_EQ(woSource.GetEntitiesCount(), 0);
    }
    CWorld woTarget;
    try {
      Load(woTarget, aub);
      ADD_FAILURE() << "loaded";
    } catch (const CTString &strError) {
      EXPECT_NE(strError.FindSubstr(_strSaveName), -1) << strError.c_str();
    }
    // A refused load must leave nothing behind, not even the sound first piece.
    EXPECT_EQ(woTarget.GetEntitiesCount(), 0);
  }
}

TEST_F(WorldIntegrity, LoadedNextIdIsAboveEveryLoadedId) {
  Piece(wo);
  Piece(wo);
  const ULONG ulHighest = Piece(wo)->en_ulID;
  // A damaged counter would hand out a taken id after the load.
  wo.wo_ulNextEntityID = 1;
  CWorld woLoaded;
  Load(woLoaded, Save(wo));
  // If the highest loaded id were 3, the new piece must get 4, whatever the saved counter says.
  EXPECT_EQ(Piece(woLoaded)->en_ulID, ulHighest + 1);
}

TEST_F(WorldIntegrity, ChildrenKeepTheirOrderThroughASave) {
  CPiece *penParent = Piece(wo);
  CPiece *penA = Piece(wo);
  CPiece *penB = Piece(wo);
  CPiece *penC = Piece(wo);
  // Not creation order.
  for (CPiece *pen : {penC, penA, penB})
    pen->SetParent(penParent);
  CWorld woLoaded;
  Load(woLoaded, Save(wo));
  std::vector<ULONG> aulChildren;
  // The parent is looked up by id because the loaded world holds new objects; ids are what the two
  // worlds share.
  for (CEntity *pen : woLoaded.EntityFromID(penParent->en_ulID)->en_apenChildren)
    aulChildren.push_back(pen->en_ulID);
  // Creation order would give A, B, C; the order of attachment gives C, A, B.
  EXPECT_EQ(aulChildren, (std::vector<ULONG>{penC->en_ulID, penA->en_ulID, penB->en_ulID}));
}

TEST_F(WorldIntegrity, PredictorsTakeNoLevelIdsAndAreNotSaved) {
  CWorld woServer;
  // The server world gets the same single piece but never a predictor, which makes it the
  // reference for ids and checksum below.
  Piece(woServer);
  CPiece *penOriginal = Piece(wo);
  // A counted pointer keeps the predictor readable after Destroy, when its own pair link is
  // checked.
  CEntityPointer penPredictor = _pNetwork->CreatePredictor(penOriginal);
  ASSERT_NE(penPredictor.get(), nullptr);
  EXPECT_GE(penPredictor->en_ulID, CWorld::FirstPredictorID);
  EXPECT_EQ(penOriginal->m_penPair.get(), penPredictor.get());

  // Only the original is saved, and with no link.
  CWorld woLoaded;
  Load(woLoaded, Save(wo));
  // Stops the test here on a wrong count, since the next lines index the first entity.
  ASSERT_EQ(woLoaded.GetEntitiesCount(), 1);
  EXPECT_EQ(woLoaded.wo_apenEntities[0]->en_penPredictor, nullptr);
  EXPECT_EQ(woLoaded.wo_apenEntities[0]->en_penPredicted, nullptr);

  // The predicting machine numbers and checksums its next entity as the server does.
  penPredictor->Destroy();
  EXPECT_EQ(penOriginal->m_penPair.get(), nullptr);
  EXPECT_EQ(static_cast<CPiece *>(penPredictor.get())->m_penPair.get(), nullptr);
  // Both worlds advance by one tick, so they can differ only through the predictor that one of
  // them had.
  wo.Tick();
  woServer.Tick();
  EXPECT_EQ(Piece(wo)->en_ulID, Piece(woServer)->en_ulID);
  ULONG ulClient, ulServer;
  CRC_Start(ulClient);
  CRC_Start(ulServer);
  wo.ChecksumForSync(ulClient, 0);
  woServer.ChecksumForSync(ulServer, 0);
  EXPECT_EQ(ulClient, ulServer);
}

TEST_F(WorldIntegrity, SavedOneSidedPredictionLinkIsDropped) {
  CPiece *penA = Piece(wo);
  CPiece *penB = Piece(wo);
  // Only A points to B; B has no link back, so the pair is inconsistent when saved.
  penA->en_penPredictor = penB;
  const std::vector<UBYTE> aub = Save(wo);
  // Undone once the bytes are taken, so the fixture's world is not cleared with the broken link.
  penA->en_penPredictor = nullptr;
  CWorld woLoaded;
  Load(woLoaded, aub);
  EXPECT_EQ(woLoaded.wo_apenEntities[0]->en_penPredictor, nullptr);
  // With the link kept, destroying A after B is gone would write through a dangling pointer.
  woLoaded.wo_apenEntities[1]->Destroy();
  woLoaded.Tick();
  woLoaded.wo_apenEntities[0]->Destroy();
  EXPECT_EQ(woLoaded.GetEntitiesCount(), 0);
}

TEST_F(WorldIntegrity, GeometryOfADestroyedEntityGoesWithIt) {
  const ULONG ulQuery = ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1);
  // Lies inside the owned brush and one unit above the floor's top at y = 0, so only the owned
  // brush can block it.
  const FLOATaabbox3D boxInOwned(FLOAT3D(1, 1, 1), FLOAT3D(2, 2, 2));
  const FLOATaabbox3D boxInFixed(FLOAT3D(21, 1, 1), FLOAT3D(22, 2, 2));
  CBrush *pbrBefore = wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-10, -2, -10), FLOAT3D(10, 0, 10))));
  CEntity *penOwner = Piece(wo);
  penOwner->SetCollisionFlags(ECF_BRUSH | ECF_TEST(1));
  penOwner->InitAsBrush();
  CBrush *pbrOwned =
      wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(4, 4, 4))), penOwner);
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(4, 4, 4))), 0, 0, penOwner);
  // Filed after the owned brush: its index moves down when that goes.
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(20, 0, 0), FLOAT3D(24, 4, 4))));
  auto *penOnOwned = static_cast<CMovableEntity *>(wo.CreateEntity_t(CPlacement3D(), _strWalkerClass));
  auto *penOnFixed = static_cast<CMovableEntity *>(wo.CreateEntity_t(CPlacement3D(), _strWalkerClass));
  penOnOwned->en_pbpoStandOn = &pbrOwned->br_abpoPolygons[0];
  penOnFixed->en_pbpoStandOn = &pbrBefore->br_abpoPolygons[0];

  penOwner->Destroy();
  // No tick runs before the checks, so the walkers do not move and their polygon pointers can
  // change only through this removal.
  wo.RemoveDestroyedGeometry();
  EXPECT_EQ(wo.wo_abrBrushes.size(), 2u);
  EXPECT_TRUE(wo.wo_absSectors.empty());
  EXPECT_EQ(wo.wo_bgBrushGrid.Count(), 2);
  EXPECT_EQ(penOnOwned->en_pbpoStandOn, nullptr);
  EXPECT_EQ(penOnFixed->en_pbpoStandOn, &pbrBefore->br_abpoPolygons[0]);
  CWorldCollisionQuery cq(wo, nullptr, ulQuery);
  EXPECT_TRUE(cq.BoxFits(boxInOwned));
  // The last brush has moved from index 2 to 1, and the query must still find it there.
  EXPECT_FALSE(cq.BoxFits(boxInFixed));

  // Not back after a save either.
  CWorld woLoaded;
  Load(woLoaded, Save(wo));
  EXPECT_EQ(woLoaded.wo_abrBrushes.size(), 2u);
  EXPECT_TRUE(woLoaded.wo_absSectors.empty());
  CWorldCollisionQuery cqLoaded(woLoaded, nullptr, ulQuery);
  EXPECT_TRUE(cqLoaded.BoxFits(boxInOwned));
  EXPECT_FALSE(cqLoaded.BoxFits(boxInFixed));
}

TEST_F(WorldIntegrity, TheEndOfATickRemovesTheGeometryOfTheDestroyed) {
  CEntity *penOwner = Piece(wo);
  penOwner->InitAsBrush();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(4, 4, 4))), penOwner);
  penOwner->Destroy();
  // Kept until the tick ends, so polygon pointers found in it stay valid.
  EXPECT_EQ(wo.wo_abrBrushes.size(), 1u);
  wo.Tick();
  EXPECT_TRUE(wo.wo_abrBrushes.empty());
}

TEST_F(WorldIntegrity, ATimerSetToNowWhileFiringFiresAtTheNextTick) {
  auto *pen = static_cast<CTimerSpinner *>(wo.CreateEntity_t(CPlacement3D(), &CTimerSpinner_DLLClass));
  // Starts the state machine: Main has to run for the first timer to be set.
  pen->Initialize();
  wo.RunTicks(4);
  // The first timer fires in tick 1 and each reset fires one tick later, so ticks 1 to 4 give four
  // firings. Firing again within a tick would give more.
  EXPECT_EQ(pen->m_ctFired, 4);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());
}

TEST_F(WorldIntegrity, AHandlerThatThrowsLeavesTheQueueWorking) {
  CPiece *pen = Piece(wo);
  pen->SendEvent(EFail());
  EXPECT_THROW(wo.HandleSentEvents(), CFatalError);
  pen->SendEvent(EVoid());
  // Would throw again if the failed event were still queued.
  wo.HandleSentEvents();
  // EFail threw before it was counted, so only EVoid adds to the count.
  EXPECT_EQ(pen->m_ctEvents, 1);
}

} // namespace
