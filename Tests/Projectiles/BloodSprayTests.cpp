// Blood sprays: the owner's box and gravity measured once, four seconds of particles, and the sprays that end
// at once for want of an owner.
#include "ImpactFixture.h"
#include "Support/ParticleFixture.h"
#include "projectiles/BloodSpray.h"

#include <Engine/Models/ModelObject.h>

using namespace ImpactTestClasses;

namespace {

class BloodSprayTest : public ParticleTest {
protected:
  CEntity *MakeOwner(const CPlacement3D &pl, ULONG ulPhysicsFlags) {
    CEntity *pen = wo.CreateEntity_t(pl, &CTarget_DLLClass);
    pen->Initialize();
    pen->SetPhysicsFlags(ulPhysicsFlags);
    return pen;
  }
  CBloodSpray *Spray(CEntity *penOwner, SprayParticlesType spt, FLOAT fSizeFactor = 1.0f) {
    CBloodSpray *pen = static_cast<CBloodSpray *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()), &CBloodSpray_DLLClass));
    ESpawnSpray eSpawn;
    eSpawn.sptType = spt;
    eSpawn.fDamagePower = 2.0f;
    eSpawn.fSizeMultiplier = fSizeFactor;
    eSpawn.vDirection = FLOAT3D(0, 0, -1);
    eSpawn.penOwner = penOwner;
    eSpawn.colCentralColor = 0xFFFFFFFFUL;
    eSpawn.fLaunchPower = 1.0f;
    eSpawn.colBurnColor = 0xFF0000FFUL;
    pen->Initialize(eSpawn);
    return pen;
  }
};

TEST_F(BloodSprayTest, BoxesScaleByTheOwnersStretchAndTheSizeFactor) {
  CEntity *penOwner = MakeOwner(CPlacement3D(), 0);
  penOwner->GetModelObject()->StretchModel(FLOAT3D(2, 2, 2));
  CBloodSpray &spray = *Spray(penOwner, SPT_BLOOD, 1.5f);
  // The stand-in model's frame box runs from (-0.5, 0, -0.5) to (0.5, 2, 0.5).
  EXPECT_EQ(spray.m_boxOwnerBox.Min(), FLOAT3D(-1.5f, 0, -1.5f));
  EXPECT_EQ(spray.m_boxOwnerBox.Max(), FLOAT3D(1.5f, 6, 1.5f));
  EXPECT_EQ(spray.m_boxModelBox.Min(), FLOAT3D(-1, 0, -1));
  EXPECT_EQ(spray.m_boxModelBox.Max(), FLOAT3D(1, 4, 1));
}

TEST_F(BloodSprayTest, AStaticOwnerSpraysDownItsOwnAxisAMovableOneByItsGravity) {
  CBloodSpray &still = *Spray(MakeOwner(CPlacement3D(FLOAT3D(), ANGLE3D(0, 0, 90)), 0), SPT_STONES);
  EXPECT_NEAR((still.m_vGravityDirection - FLOAT3D(1, 0, 0)).Length(), 0.0f, 1e-4f);
  EXPECT_EQ(still.m_fGravityAcceleration, 30.0f);
  CMovableEntity *penMovable = static_cast<CMovableEntity *>(MakeOwner(CPlacement3D(), EPF_MOVABLE));
  penMovable->en_vGravityDir = FLOAT3D(0, 0, 1);
  penMovable->en_fGravityA = 12.0f;
  CBloodSpray &moving = *Spray(penMovable, SPT_STONES);
  EXPECT_EQ(moving.m_vGravityDirection, FLOAT3D(0, 0, 1));
  EXPECT_EQ(moving.m_fGravityAcceleration, 12.0f);
}

TEST_F(BloodSprayTest, ASprayWithoutAUsableOwnerEndsAtOnce) {
  EXPECT_TRUE(Spray(nullptr, SPT_BLOOD)->IsDestroyed());
  CEntity *penGone = MakeOwner(CPlacement3D(), 0);
  penGone->Destroy();
  EXPECT_TRUE(Spray(penGone, SPT_BLOOD)->IsDestroyed());
  CEntity *penVoid = wo.CreateEntity_t(CPlacement3D(), &CTarget_DLLClass);
  EXPECT_TRUE(Spray(penVoid, SPT_BLOOD)->IsDestroyed());
}

TEST_F(BloodSprayTest, DrawsItsParticlesForFourSecondsThenEnds) {
  CEntity *penOwner = MakeOwner(CPlacement3D(), 0);
  // Stones: blood would follow the session's kind.
  CEntityPointer pen = Spray(penOwner, SPT_STONES);
  CBloodSpray &spray = *static_cast<CBloodSpray *>(pen.get());
  SetTime(0.5f);
  spray.RenderParticles();
  const INDEX ctSquares = Squares();
  EXPECT_GT(ctSquares, 0);
  // What the spray draws is the blood spray from its own point with what it measured.
  _aprcParticleCalls.clear();
  Particles_BloodSpray(SPT_STONES, spray.GetPlacement().pl_PositionVector, spray.m_vGravityDirection,
                       spray.m_fGravityAcceleration, spray.m_boxOwnerBox, spray.m_vDirection,
                       spray.m_tmSpawnTime, spray.m_fDamagePower, spray.m_colSprayColor);
  EXPECT_EQ(Squares(), ctSquares);
  // The kinds with nothing to draw: none, and values past the last.
  for (INDEX i : {0, 17}) {
    _aprcParticleCalls.clear();
    Spray(penOwner, (SprayParticlesType)i)->RenderParticles();
    EXPECT_TRUE(_aprcParticleCalls.empty()) << i;
  }
  // Its owner may go; the spray lives on for its four seconds.
  penOwner->Destroy();
  wo.RunUntil(3.9f);
  EXPECT_FALSE(pen->IsDestroyed());
  wo.RunUntil(4.1f);
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace
