// The world's grids only choose what collision queries and ray casts test: a busy seeded world runs the same,
// bit for bit, with them and with a scan of every brush and entity.
#include "PhysicsFixture.h"

#include <Engine/World/CastRay.h>

#include <cstring>
#include <random>

using namespace PhysicsTestClasses;

namespace {

ULONG Bits(FLOAT f) {
  ULONG ul;
  std::memcpy(&ul, &f, sizeof(ul));
  return ul;
}

void LogVector(std::vector<ULONG> &aulLog, const FLOAT3D &v) {
  for (INDEX i = 1; i <= 3; i++)
    aulLog.push_back(Bits(v(i)));
}

ULONG IDOf(const CEntity *pen) {
  return pen != nullptr ? pen->en_ulID : 0;
}

// A brush's and polygon's place in the world, or none.
void LogPolygon(std::vector<ULONG> &aulLog, const CWorld &wo, const CBrushPolygon *pbpo) {
  for (size_t iBrush = 0; pbpo != nullptr && iBrush < wo.wo_abrBrushes.size(); iBrush++) {
    const std::vector<CBrushPolygon> &abpo = wo.wo_abrBrushes[iBrush]->br_abpoPolygons;
    if (pbpo >= abpo.data() && pbpo < abpo.data() + abpo.size()) {
      aulLog.push_back((ULONG)iBrush);
      aulLog.push_back((ULONG)(pbpo - abpo.data()));
      return;
    }
  }
  aulLog.push_back(pbpo == nullptr ? 0xFFFFFFFFu : 0xFFFFFFFEu);
}

BOOL AnyBody(CEntity *) {
  return TRUE;
}

BOOL OddIdBody(CEntity *pen) {
  return pen->en_ulID % 2 == 1;
}

// A seeded world of a few hundred bodies (walkers, projectiles, triggers, a few that fall through the floor,
// one larger than the grid's cells) among fixed brushes and, with bBrushEntities, moving platforms and fields
// (without them, a fixed brush is added while the bodies move), with ray casts every tick; the log holds
// positions, events and ray results as bits.
std::vector<ULONG> RunSeededWorld(bool bAccelerated, bool bBrushEntities) {
  CWorld wo;
  wo.wo_bAcceleratedQueries = bAccelerated;
  std::mt19937 rnd(1234);
  auto uniform = [&](FLOAT fMin, FLOAT fMax) {
    return std::uniform_real_distribution<FLOAT>(fMin, fMax)(rnd);
  };

  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-80, -1, -80), FLOAT3D(80, 0, 80)), 1));
  for (INDEX i = 0; i < 120; i++) {
    const FLOAT3D vMin(uniform(-78, 70), uniform(-0.5f, 1.0f), uniform(-78, 70));
    const FLOAT fSize = i % 10 == 0 ? uniform(15, 40) : uniform(0.5f, 6);
    const FLOATaabbox3D box(vMin, vMin + FLOAT3D(fSize, uniform(0.3f, 4), uniform(0.5f, 6)));
    std::vector<CBrushFace> abf = CBrush::BoxFaces(box, i % 3, i % 7 == 0 ? BPOF_PASSABLE : 0);
    // Some are ramps: a corner cut off by a slope.
    if (i % 4 == 1) {
      FLOAT3D vNormal(0.0f, 1.0f, 0.8f);
      vNormal.SafeNormalize();
      abf.push_back(CBrushFace{FLOATplane3D(vNormal, box.Center()), 2, 0});
    }
    wo.AddBrush(abf);
  }
  std::vector<CPhysPlatform *> apenPlatforms;
  for (INDEX i = 0; bBrushEntities && i < 4; i++) {
    auto *pen = static_cast<CPhysPlatform *>(wo.CreateEntity_t(
        CPlacement3D(FLOAT3D(uniform(-60, 60), 0.0f, uniform(-60, 60)), ANGLE3D()), &CPhysPlatform_DLLClass));
    pen->InitAsBrush();
    pen->SetCollisionFlags(ulPlatformFlags);
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-3, 0, -3), FLOAT3D(3, 0.5f, 3))), pen);
    apenPlatforms.push_back(pen);
  }
  std::vector<CPhysBody *> apenBodies;
  // Held, so that destroyed bodies can still be asked whether they are.
  std::vector<CEntityPointer> apenHeld;
  auto addBody = [&](INDEX i) {
    auto *pen = static_cast<CPhysBody *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(uniform(-75, 75), uniform(0.01f, 6), uniform(-75, 75)),
                                       ANGLE3D(uniform(0, 360), 0, 0)),
                          &CPhysBody_DLLClass));
    const FLOAT fHalf = uniform(0.2f, 1.2f), fHeight = uniform(0.5f, 2.5f);
    pen->en_aboxCollision = {
        FLOATaabbox3D(FLOAT3D(-fHalf, 0, -fHalf), FLOAT3D(fHalf, fHeight, fHalf)),
        FLOATaabbox3D(FLOAT3D(-fHalf, 0, -fHalf), FLOAT3D(fHalf, fHeight * 0.5f, fHalf))};
    pen->InitAsVoid();
    pen->en_RenderType = RT_MODEL;
    pen->SetPhysicsFlags(0x3);
    pen->SetCollisionFlags(ulBodyFlags);
    if (i % 15 == 3) {
      pen->SetPhysicsFlags(0);
      pen->SetCollisionFlags(ulTriggerFlags);
    } else if (i % 23 == 5) {
      // Not stopped by brushes: falls through the floor and away.
      pen->SetCollisionFlags(ECF_CLASS(1) | ECF_TEST(1));
    } else if (i % 9 == 2) {
      pen->LaunchAsFreeProjectile(FLOAT3D(uniform(-5, 5), uniform(2, 12), uniform(-30, -5)), nullptr);
    } else {
      pen->SetDesiredTranslation(FLOAT3D(uniform(-6, 6), 0, uniform(-6, 6)));
      pen->SetDesiredRotation(ANGLE3D(uniform(-60, 60), 0, 0));
    }
    apenBodies.push_back(pen);
    apenHeld.emplace_back(pen);
  };
  for (INDEX i = 0; i < 200; i++)
    addBody(i);
  // A body wider than the grid files by cell.
  apenBodies[7]->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-40, 0, -1), FLOAT3D(40, 0.4f, 1))};

  // Fields that stop and tell nothing, asked each tick who is inside: over open floor, over a corner, and one
  // of two brushes far apart.
  std::vector<CPhysPlatform *> apenFields;
  for (const FLOATaabbox3D &box : {FLOATaabbox3D(FLOAT3D(-30, 0, -30), FLOAT3D(0, 4, 0)),
                                   FLOATaabbox3D(FLOAT3D(50, -2, 50), FLOAT3D(80, 8, 80)),
                                   FLOATaabbox3D(FLOAT3D(-70, 0, 20), FLOAT3D(-60, 3, 30)),
                                   FLOATaabbox3D(FLOAT3D(20, 0, -70), FLOAT3D(40, 3, -60))}) {
    if (!bBrushEntities) break;
    const bool bSecondBrush = apenFields.size() == 3;
    if (!bSecondBrush) {
      apenFields.push_back(
          static_cast<CPhysPlatform *>(wo.CreateEntity_t(CPlacement3D(), &CPhysPlatform_DLLClass)));
    }
    wo.AddBrush(CBrush::BoxFaces(box), apenFields.back());
    apenFields.back()->InitAsFieldBrush();
    apenFields.back()->SetCollisionFlags(0);
  }

  std::vector<ULONG> aulLog;
  for (INDEX iTick = 0; iTick < 100; iTick++) {
    if (iTick % 20 == 0) {
      for (CPhysPlatform *pen : apenPlatforms)
        pen->SetDesiredTranslation(FLOAT3D(uniform(-3, 3), uniform(-0.5f, 1.5f), uniform(-3, 3)));
    }
    if (iTick % 10 == 5) {
      for (INDEX i = 0; i < 10; i++) {
        CPhysBody *pen = apenBodies[(size_t)(rnd() % apenBodies.size())];
        if (pen->IsDestroyed()) continue;
        pen->SetDesiredTranslation(FLOAT3D(uniform(-6, 6), uniform(-1, 4), uniform(-6, 6)));
        pen->ChangeCollisionBoxIndexWhenPossible((INDEX)(rnd() % 2));
      }
    }
    if (iTick == 30) {
      // Boxes changed without a move, bodies destroyed and new ones made between ticks.
      // The last body moves last in the tick: everyone before it must see its new box already.
      apenBodies.back()->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-20, 0, -20), FLOAT3D(20, 2, 20))};
      for (INDEX i = 40; i < 50; i++)
        apenBodies[(size_t)i]->Destroy();
      for (INDEX i = 200; i < 215; i++)
        addBody(i);
      // Where bodies walk: what they kept of the brushes around them is out of date.
      if (!bBrushEntities)
        wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-60, 0, -60), FLOAT3D(60, 0.3f, 60))));
    }
    wo.Tick();
    for (CPhysBody *pen : apenBodies) {
      if (pen->IsDestroyed()) continue;
      LogVector(aulLog, pen->GetPlacement().pl_PositionVector);
      for (const LoggedEvent &le : pen->m_aleEvents) {
        aulLog.push_back((ULONG)le.le_slEvent);
        aulLog.push_back(IDOf(le.le_penOther));
        LogVector(aulLog, le.le_vNormal);
      }
      pen->m_aleEvents.clear();
    }
    for (CPhysPlatform *pen : apenPlatforms) {
      LogVector(aulLog, pen->GetPlacement().pl_PositionVector);
      for (SLONG slEvent : pen->m_aslEvents)
        aulLog.push_back((ULONG)slEvent);
      pen->m_aslEvents.clear();
    }
    // The first inside, of all and of those with an odd id, with and without a hint.
    for (CPhysPlatform *penField : apenFields) {
      CPhysBody *penHint = apenBodies[(size_t)(rnd() % apenBodies.size())];
      for (CEntity *pen : {(CEntity *)nullptr, (CEntity *)penHint}) {
        aulLog.push_back(IDOf(penField->TouchingEntity(&AnyBody, pen)));
        aulLog.push_back(IDOf(penField->TouchingEntity(&OddIdBody, pen)));
      }
    }
    // Rays of every test type, thin and thick, short and across the whole world.
    for (INDEX iRay = 0; iRay < 20; iRay++) {
      CPhysBody *pen = apenBodies[(size_t)(rnd() % apenBodies.size())];
      if (pen->IsDestroyed()) continue;
      const FLOAT3D vFrom = pen->GetPlacement().pl_PositionVector + FLOAT3D(0, 1, 0);
      FLOAT3D vDir(uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1));
      vDir.SafeNormalize();
      CCastRay cr(pen, vFrom, vFrom + vDir * (iRay % 5 == 0 ? 300.0f : uniform(2, 60)));
      cr.cr_ttHitModels = iRay % 4;
      cr.cr_fTestR = iRay % 3 == 0 ? uniform(0.05f, 1.0f) : 0.0f;
      cr.cr_bHitPortals = iRay % 6 == 1;
      cr.cr_bPhysical = iRay % 5 == 2;
      wo.CastRay(cr);
      for (INDEX iCast = 0; iCast < 2; iCast++) {
        aulLog.push_back(IDOf(cr.cr_penHit));
        LogPolygon(aulLog, wo, cr.cr_pbpoBrushPolygon);
        aulLog.push_back(Bits(cr.cr_fHitDistance));
        LogVector(aulLog, cr.cr_plHitPlane.Normal());
        wo.ContinueCast(cr);
      }
    }
  }
  return aulLog;
}

} // namespace

TEST(AcceleratedQueries, ABusyWorldRunsTheSameWithTheGridsAsWithAFullScan) {
  // With brush entities, and with fixed brushes only, which movers keep from their neighbourhoods.
  for (bool bBrushEntities : {true, false}) {
    SCOPED_TRACE(bBrushEntities ? "with brush entities" : "fixed brushes only");
    const std::vector<ULONG> aulScanned = RunSeededWorld(false, bBrushEntities);
    const std::vector<ULONG> aulAccelerated = RunSeededWorld(true, bBrushEntities);
    ASSERT_EQ(aulScanned.size(), aulAccelerated.size());
    for (size_t i = 0; i < aulScanned.size(); i++)
      ASSERT_EQ(aulScanned[i], aulAccelerated[i]) << "first difference at log entry " << i;
    // The run must be busy for the comparison to mean anything.
    EXPECT_GT(aulScanned.size(), 100u * 200u * 3u);
  }
}
