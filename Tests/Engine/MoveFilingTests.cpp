// A body moved by its physics is filed by the box its move read: the grid must hold it exactly as filing it
// afresh would, whatever gives the body its boxes and whatever it does to them as it is placed.
#include "PhysicsFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/RangeQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace PhysicsTestClasses;

namespace PhysicsTestClasses {
// Its bounding box reaches 1 m further than its collision box (CastRayTests.cpp).
VX_DECLARE_CLASS_RECORD(CWideModelBody);
} // namespace PhysicsTestClasses

namespace MoveFilingTestClasses {

// A body that, as it is placed and before the engine files it, now and then takes another box list (which
// tells the grid) or another of its boxes without telling anyone.
class CFilingSwapBody : public CPhysBody {
public:
  INDEX m_ctPlaced = 0;
  INDEX m_iSwapListEvery = 0, m_iSwitchBoxEvery = 0;
  void SetPlacement_internal(const CPlacement3D &pl, const FLOATmatrix3D &m, BOOL bNear) override {
    m_ctPlaced++;
    if (m_iSwapListEvery > 0 && m_ctPlaced % m_iSwapListEvery == 0) {
      const FLOAT fHalf = m_ctPlaced % (2 * m_iSwapListEvery) == 0 ? 0.5f : 1.5f;
      en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-fHalf, 0.0f, -fHalf), FLOAT3D(fHalf, 1.8f, fHalf)),
                          FLOATaabbox3D(FLOAT3D(-fHalf, 0.0f, -fHalf), FLOAT3D(fHalf, 1.0f, fHalf))};
    }
    if (m_iSwitchBoxEvery > 0 && m_ctPlaced % m_iSwitchBoxEvery == 0) en_iCollisionBox = 1 - en_iCollisionBox;
    CPhysBody::SetPlacement_internal(pl, m, bNear);
  }
};
VX_TEST_DOUBLE_RECORD(CFilingSwapBody, CPhysBody_DLLClass, "Filing Swap Body", TCI_FILING_SWAP_BODY);

} // namespace MoveFilingTestClasses

using namespace MoveFilingTestClasses;

namespace {

bool SameBits(const FLOATaabbox3D &a, const FLOATaabbox3D &b) {
  return std::memcmp(&a, &b, sizeof(FLOATaabbox3D)) == 0;
}

bool Holds(const std::vector<CEntity *> &apen, const CEntity *pen) {
  return std::find(apen.begin(), apen.end(), pen) != apen.end();
}

} // namespace

class MoveFilingTest : public PhysicsWorldTest {
protected:
  std::shared_ptr<CModelData> m_pmd;

  // The grid holds the body as a filing afresh would: its collision box to the bit, its near box (bounding
  // box joined with the position) found at each corner and missed a FLOAT step beyond, and a filing of it now
  // changes nothing.
  void ExpectFiledAfresh(CEntity *pen, const std::string &strWhat) {
    CSpatialGrid &sg = wo.wo_sgGrid;
    const FLOATaabbox3D boxCollision = pen->GetCollisionBoxAbsolute();
    std::vector<CEntity *> apen;
    std::vector<FLOATaabbox3D> abox;
    std::vector<ULONG> aulFlags;
    sg.FindCollidingBoxes(boxCollision, true, apen, abox, aulFlags);
    const auto it = std::find(apen.begin(), apen.end(), pen);
    ASSERT_NE(it, apen.end()) << strWhat;
    EXPECT_TRUE(SameBits(abox[(size_t)(it - apen.begin())], boxCollision)) << strWhat;

    FLOATaabbox3D boxNear = pen->GetBoundingBox();
    boxNear |= pen->GetPlacement().pl_PositionVector;
    constexpr FLOAT fHuge = std::numeric_limits<FLOAT>::infinity();
    for (INDEX iAxis = 1; iAxis <= 3; iAxis++) {
      wo.FindEntitiesNearBox(FLOATaabbox3D(boxNear.Min()), apen);
      EXPECT_TRUE(Holds(apen, pen)) << strWhat;
      wo.FindEntitiesNearBox(FLOATaabbox3D(boxNear.Max()), apen);
      EXPECT_TRUE(Holds(apen, pen)) << strWhat;
      FLOAT3D vBelow = boxNear.Min(), vAbove = boxNear.Max();
      vBelow(iAxis) = std::nextafter(vBelow(iAxis), -fHuge);
      vAbove(iAxis) = std::nextafter(vAbove(iAxis), fHuge);
      wo.FindEntitiesNearBox(FLOATaabbox3D(vBelow), apen);
      EXPECT_FALSE(Holds(apen, pen)) << strWhat << " axis " << iAxis;
      wo.FindEntitiesNearBox(FLOATaabbox3D(vAbove), apen);
      EXPECT_FALSE(Holds(apen, pen)) << strWhat << " axis " << iAxis;
    }

    const UQUAD ullStamp = sg.Stamp();
    const ULONG ulChanges = sg.Changes();
    sg.Update(pen);
    EXPECT_EQ(sg.Stamp(), ullStamp) << strWhat;
    EXPECT_EQ(sg.Changes(), ulChanges) << strWhat;
  }

public:
  // A model whose frame box reaches further than its collision box.
  void GiveWideModel(CEntity *pen) {
    m_pmd = std::make_shared<CModelData>();
    m_pmd->md_aboxCollision.push_back(FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 1.6f, 0.4f)));
    m_pmd->md_astrCollisionNames.push_back("Default");
    m_pmd->md_boxFrames = FLOATaabbox3D(FLOAT3D(-1.3f, 0.0f, -0.9f), FLOAT3D(1.3f, 2.1f, 0.9f));
    m_pmd->ad_aAnims.push_back(CAnimInfo{"Default", 1.0f, 10, {}});
    pen->en_aboxCollision.clear();
    pen->InitAsModel();
    pen->GetModelObject()->SetData(m_pmd.get());
  }
};

TEST_F(MoveFilingTest, ABodyMovedByItsPhysicsIsFiledAsAFreshFilingWouldFileIt) {
  struct Case {
    const char *strWhat;
    CDLLEntityClass *pdec;
    std::function<void(MoveFilingTest &, CPhysBody *)> fnSetUp;
  };
  const Case acases[] = {
      {"box list", &CPhysBody_DLLClass, nullptr},
      {"bounding box wider than its collision box", &CWideModelBody_DLLClass, nullptr},
      {"boxes from its model", &CPhysBody_DLLClass,
       [](MoveFilingTest &t, CPhysBody *pen) { t.GiveWideModel(pen); }},
      {"box list changed as it is placed", &CFilingSwapBody_DLLClass,
       [](MoveFilingTest &, CPhysBody *pen) { static_cast<CFilingSwapBody *>(pen)->m_iSwapListEvery = 7; }},
      {"box switched untold as it is placed", &CFilingSwapBody_DLLClass,
       [](MoveFilingTest &, CPhysBody *pen) { static_cast<CFilingSwapBody *>(pen)->m_iSwitchBoxEvery = 5; }},
  };
  Floor();
  std::vector<CPhysBody *> apenBodies;
  for (size_t i = 0; i < std::size(acases); i++) {
    const Case &c = acases[i];
    // Apart, each across several cells of the grid in the run, on the floor and in the air.
    const FLOAT3D vStart(-40.0f + 3.0f * (FLOAT)i, i % 2 == 0 ? 0.0f : 6.0f, 40.0f - 5.0f * (FLOAT)i);
    auto *pen = static_cast<CPhysBody *>(wo.CreateEntity_t(CPlacement3D(vStart, ANGLE3D()), c.pdec));
    pen->SetPhysicsFlags(0x3);
    pen->SetCollisionFlags(ulBodyFlags);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f)),
                             FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.0f, 0.5f))};
    pen->InitAsVoid();
    pen->en_RenderType = RT_MODEL;
    if (c.fnSetUp) c.fnSetUp(*this, pen);
    pen->SetDesiredTranslation(FLOAT3D(9.0f, 0.0f, -7.0f));
    apenBodies.push_back(pen);
  }
  for (INDEX iTick = 0; iTick < 120; iTick++) {
    wo.Tick();
    for (size_t i = 0; i < apenBodies.size(); i++)
      ExpectFiledAfresh(apenBodies[i], std::string(acases[i].strWhat) + " tick " + std::to_string(iTick));
  }
  // They went somewhere: across cells, as the case needs.
  for (CPhysBody *pen : apenBodies)
    EXPECT_GT(Pos(pen)(1), 0.0f);
}
