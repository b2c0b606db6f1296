// Navigation markers and the route search on small marker graphs, and the search against a plain
// transcription of its rules on random graphs.
#include "EnemyFixture.h"
#include "enemy_ai/NavigationMarker.h"

#include <Engine/World/Sectors.h>

#include <list>
#include <random>

using namespace EnemyTestClasses;

namespace {

class NavigationTest : public EnemyTest {
protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // One sector over the whole test area, so every marker is a candidate.
    wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-500, -50, -500), FLOAT3D(500, 50, 12000))), 0);
  }
  // A marker at the point; its targets are set before it starts, as the level loader would.
  CNavigationMarker *NewMarker(const FLOAT3D &vPos, std::vector<CEntity *> apenTargets = {}) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CNavigationMarker_DLLClass);
    CNavigationMarker *pnm = static_cast<CNavigationMarker *>(pen);
    for (size_t i = 0; i < apenTargets.size(); i++) {
      pnm->TargetPointer((INDEX)i) = apenTargets[i];
    }
    return pnm;
  }
  static void Start(std::vector<CNavigationMarker *> apnm) {
    for (CNavigationMarker *pnm : apnm)
      pnm->Initialize();
  }
  // The next marker from the current one towards the point, seen from an enemy at the source.
  CEntity *Next(CEntity *penThis, CEntity *penCurrent, const FLOAT3D &vDestination,
                FLOAT3D *pvPath = nullptr) {
    FLOAT3D vPath;
    CEntity *penMarker = penCurrent;
    PATH_FindNextMarker(penThis, penThis->GetPlacement().pl_PositionVector, vDestination, penMarker, vPath);
    if (pvPath != nullptr) *pvPath = vPath;
    return penMarker;
  }
  void ExpectNoNodes() {
    for (CEntity *pen : wo.wo_apenEntities) {
      if (!CEntity::IsOfClass(pen, "NavigationMarker")) continue;
      EXPECT_EQ(static_cast<CNavigationMarker *>(pen)->m_ppnNode, nullptr);
    }
  }
};

TEST_F(NavigationTest, StartingMakesLinksTwoWayAndClearsForeignTargets) {
  CNavigationMarker *pnmB = NewMarker(FLOAT3D(10, 0, 0));
  CEnemyTestBlocker *penBlocker = NewBlocker(FLOAT3D(50, 0, 50));
  CNavigationMarker *pnmA = NewMarker(FLOAT3D(0, 0, 0), {pnmB, penBlocker});
  // C's slots are all taken by others: A's link to C stays one-way.
  std::vector<CEntity *> apenFull;
  for (INDEX i = 0; i < 6; i++)
    apenFull.push_back(NewMarker(FLOAT3D(100 + 5.0f * i, 0, 100)));
  CNavigationMarker *pnmC = NewMarker(FLOAT3D(0, 0, 20), apenFull);
  pnmA->TargetPointer(2) = pnmC;
  Start({pnmA, pnmB, pnmC});

  EXPECT_EQ(pnmB->TargetPointer(0).get(), pnmA);
  EXPECT_EQ(pnmA->TargetPointer(1).get(), nullptr);
  for (INDEX i = 0; i < 6; i++)
    EXPECT_NE(pnmC->TargetPointer(i).get(), pnmA);
  EXPECT_EQ(pnmA->GetLink(6), nullptr);
  EXPECT_EQ(pnmA->GetName(), "Marker");
  EXPECT_FLOAT_EQ(pnmA->m_fMarkerRange, 1.0f);
}

TEST_F(NavigationTest, RoutesOnSmallGraphs) {
  CTestEnemy *penEnemy = NewEnemy(FLOAT3D(0, 0, 1));
  // A corridor A - B - C.
  CNavigationMarker *pnmC = NewMarker(FLOAT3D(0, 0, -20));
  CNavigationMarker *pnmB = NewMarker(FLOAT3D(0, 0, -10), {pnmC});
  CNavigationMarker *pnmA = NewMarker(FLOAT3D(0, 0, 0), {pnmB});
  // A fork from A to D: through E (10 + 10) or through F (6 + 16), with D 18 m from A and no direct link.
  CNavigationMarker *pnmD = NewMarker(FLOAT3D(118, 0, 0));
  CNavigationMarker *pnmE = NewMarker(FLOAT3D(100 + 9, 0, 4.358899f), {pnmD});
  CNavigationMarker *pnmF = NewMarker(FLOAT3D(100 + 2.888889f, 0, -5.258738f), {pnmD});
  CNavigationMarker *pnmFork = NewMarker(FLOAT3D(100, 0, 0), {pnmF, pnmE});
  // A one-way link: G names H, whose six slots are full, so the search goes G to H only.
  std::vector<CEntity *> apenFull;
  for (INDEX i = 0; i < 6; i++)
    apenFull.push_back(NewMarker(FLOAT3D(-300, 0, 100 + 3.0f * i)));
  CNavigationMarker *pnmH = NewMarker(FLOAT3D(-200, 0, 10), apenFull);
  CNavigationMarker *pnmG = NewMarker(FLOAT3D(-200, 0, 0), {pnmH});
  // A dead end: a link behind an empty slot is not followed.
  CNavigationMarker *pnmJ = NewMarker(FLOAT3D(200, 0, 200));
  CNavigationMarker *pnmI = NewMarker(FLOAT3D(200, 0, 190));
  pnmI->TargetPointer(1) = pnmJ;
  Start({pnmC, pnmB, pnmA, pnmD, pnmE, pnmF, pnmFork, pnmH, pnmG, pnmJ, pnmI});
  ASSERT_EQ(pnmJ->TargetPointer(0).get(), pnmI);
  pnmJ->TargetPointer(0) = nullptr;

  FLOAT3D vPath;
  EXPECT_EQ(Next(penEnemy, pnmA, FLOAT3D(0, 0, -21), &vPath), pnmB);
  EXPECT_EQ(vPath, pnmB->GetPlacement().pl_PositionVector);
  EXPECT_EQ(Next(penEnemy, pnmB, FLOAT3D(0, 0, -21)), pnmC);
  EXPECT_EQ(Next(penEnemy, pnmFork, FLOAT3D(118, 0, 0)), pnmE);
  EXPECT_EQ(Next(penEnemy, pnmG, FLOAT3D(-200, 0, 11)), pnmH);
  // Back from H to G there is no link: no marker, and the enemy's own position.
  EXPECT_EQ(Next(penEnemy, pnmH, FLOAT3D(-200, 0, -1), &vPath), nullptr);
  EXPECT_EQ(vPath, FLOAT3D(0, 0, 1));
  EXPECT_EQ(Next(penEnemy, pnmI, FLOAT3D(200, 0, 201)), nullptr);
  // Unreachable: the corridor does not lead to the fork.
  EXPECT_EQ(Next(penEnemy, pnmA, FLOAT3D(118, 0, 0)), nullptr);
  // The goal is the current marker.
  EXPECT_EQ(Next(penEnemy, pnmC, FLOAT3D(0, 0, -21)), nullptr);
  // No current marker.
  EXPECT_EQ(Next(penEnemy, nullptr, FLOAT3D(0, 0, -21), &vPath), nullptr);
  EXPECT_EQ(vPath, FLOAT3D(0, 0, 1));
  ExpectNoNodes();
}

TEST_F(NavigationTest, FirstMarkerIsTheOneNearestTheSourceUnlessItIsAlsoTheGoal) {
  CTestEnemy *penEnemy = NewEnemy(FLOAT3D(0, 0, 0));
  CEntity *penMarker = nullptr;
  FLOAT3D vPath;
  PATH_FindFirstMarker(penEnemy, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -30), penMarker, vPath);
  EXPECT_EQ(penMarker, nullptr);
  EXPECT_EQ(vPath, FLOAT3D(0, 0, 0));

  // Two markers 2 m from the source: the first met wins.
  CNavigationMarker *pnmNear1 = NewMarker(FLOAT3D(2, 0, 0));
  CNavigationMarker *pnmNear2 = NewMarker(FLOAT3D(-2, 0, 0));
  Start({pnmNear1, pnmNear2});
  PATH_FindFirstMarker(penEnemy, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -30), penMarker, vPath);
  EXPECT_EQ(penMarker, nullptr);
  CNavigationMarker *pnmFar = NewMarker(FLOAT3D(0, 0, -30));
  Start({pnmFar});
  PATH_FindFirstMarker(penEnemy, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -30), penMarker, vPath);
  EXPECT_EQ(penMarker, pnmNear1);
  EXPECT_EQ(vPath, FLOAT3D(2, 0, 0));

  // Outside every sector nothing is a candidate.
  CTestEnemy *penOutside = NewEnemy(FLOAT3D(0, 1000, 0));
  PATH_FindFirstMarker(penOutside, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -30), penMarker, vPath);
  EXPECT_EQ(penMarker, nullptr);
}

// The search written out as plainly as its rules: an open list kept in key order, the newest of equal keys
// first, a node already open keeping its place when its cost drops. The library's search must give the same
// routes.
struct RefGraph {
  std::vector<FLOAT3D> rg_avPos;
  std::vector<std::array<INDEX, 6>> rg_aaiLinks;
};

INDEX ReferenceNext(const RefGraph &rg, INDEX iStart, INDEX iGoal) {
  struct Node {
    INDEX iParent = -1;
    FLOAT fCost = 0, fEstimate = 0, fKey = 0;
    bool bOpen = false, bClosed = false;
  };
  std::vector<Node> an(rg.rg_avPos.size());
  auto Dist = [&](INDEX a, INDEX b) { return (rg.rg_avPos[a] - rg.rg_avPos[b]).Length(); };
  std::list<INDEX> liOpen;
  an[iStart].fEstimate = Dist(iStart, iGoal);
  an[iStart].fKey = an[iStart].fCost + an[iStart].fEstimate;
  an[iStart].bOpen = true;
  liOpen.push_back(iStart);
  bool bFound = false;
  while (!liOpen.empty()) {
    const INDEX iCur = liOpen.front();
    liOpen.pop_front();
    an[iCur].bOpen = false;
    an[iCur].bClosed = true;
    if (iCur == iGoal) {
      bFound = true;
      break;
    }
    for (INDEX i = 0; i < 6; i++) {
      const INDEX iLink = rg.rg_aaiLinks[iCur][i];
      if (iLink < 0) break;
      const FLOAT fCost = an[iCur].fCost + Dist(iCur, iLink);
      Node &n = an[iLink];
      if ((n.bOpen || n.bClosed) && fCost >= n.fCost) continue;
      n.iParent = iCur;
      n.fCost = fCost;
      n.fEstimate = Dist(iLink, iGoal);
      n.fKey = n.fCost + n.fEstimate;
      n.bClosed = false;
      if (!n.bOpen) {
        auto it = liOpen.begin();
        while (it != liOpen.end() && an[*it].fKey < n.fKey)
          ++it;
        liOpen.insert(it, iLink);
        n.bOpen = true;
      }
    }
  }
  if (!bFound) return -1;
  INDEX i = iGoal;
  while (an[i].iParent >= 0 && an[i].iParent != iStart)
    i = an[i].iParent;
  return i;
}

TEST_F(NavigationTest, SearchGivesTheReferenceRoutesOnRandomGraphs) {
  std::mt19937 rnd(20261226);
  CTestEnemy *penEnemy = NewEnemy(FLOAT3D(0, 0, 0));
  for (INDEX iGraph = 0; iGraph < 12; iGraph++) {
    const INDEX ctMarkers = 20 + (INDEX)(rnd() % 60);
    std::vector<CNavigationMarker *> apnm;
    // Positions on a coarse grid, so that many keys tie.
    for (INDEX i = 0; i < ctMarkers; i++) {
      apnm.push_back(
          NewMarker(FLOAT3D((FLOAT)(rnd() % 12) * 5, 0, (FLOAT)(rnd() % 12) * 5 + 1000 * iGraph + 500)));
    }
    for (CNavigationMarker *pnm : apnm) {
      const INDEX ctLinks = (INDEX)(rnd() % 4);
      for (INDEX i = 0; i < ctLinks; i++)
        pnm->TargetPointer((INDEX)(rnd() % 6)) = apnm[rnd() % apnm.size()];
    }
    Start(apnm);
    RefGraph rg;
    for (CNavigationMarker *pnm : apnm) {
      rg.rg_avPos.push_back(pnm->GetPlacement().pl_PositionVector);
      std::array<INDEX, 6> aiLinks;
      for (INDEX i = 0; i < 6; i++) {
        CNavigationMarker *pnmLink = pnm->GetLink(i);
        aiLinks[i] = -1;
        for (INDEX j = 0; j < ctMarkers; j++)
          if (apnm[j] == pnmLink) aiLinks[i] = j;
      }
      rg.rg_aaiLinks.push_back(aiLinks);
    }
    for (INDEX iStart = 0; iStart < ctMarkers; iStart++) {
      for (INDEX iGoal = 0; iGoal < ctMarkers; iGoal++) {
        if (iStart == iGoal) continue;
        // The goal is the marker nearest the destination: aim at the goal itself, unless another marker
        // shares its place.
        bool bShared = false;
        for (INDEX j = 0; j < ctMarkers; j++)
          bShared = bShared || (j != iGoal && rg.rg_avPos[j] == rg.rg_avPos[iGoal]);
        if (bShared || rg.rg_avPos[iStart] == rg.rg_avPos[iGoal]) continue;
        const INDEX iExpected = ReferenceNext(rg, iStart, iGoal);
        CEntity *penGot = Next(penEnemy, apnm[iStart], rg.rg_avPos[iGoal]);
        ASSERT_EQ(penGot, iExpected < 0 ? nullptr : apnm[iExpected])
            << "graph " << iGraph << " from " << iStart << " to " << iGoal;
      }
    }
    ExpectNoNodes();
  }
}

} // namespace
