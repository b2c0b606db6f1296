// How a projectile shows itself: its light and lens flare by type, dark while a rocket lingers, none for
// predictors, back after a load; the model hidden at first; the flames of a stream drawn along their links.
#include "ProjectileFixture.h"
#include "bosses/Shooter.h"
#include "common/LensFlares.h"
#include "particles/Particles.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Stream.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Lights/LensFlare.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstdlib>

using namespace ImpactTestClasses;
using namespace ProjectileTestClasses;

namespace {

// With the shared particle textures, which the trails and flames draw with.
class ProjectileDrawTest : public ProjectileTest {
protected:
  // Runs once for the whole suite, as the textures are shared by its tests. The library has to be
  // loaded before the particles are initialized, and the fixed seed makes the random numbers
  // repeat from run to run.
  static void SetUpTestSuite() {
    EnsureLibraryLoaded();
    std::srand(1);
    InitParticles();
  }
  static void TearDownTestSuite() { CloseParticles(); }
  // The record of particle calls is global, so it is emptied here to count only what the test
  // itself draws.
  void SetUp() override {
    ProjectileTest::SetUp();
    _aprcParticleCalls.clear();
  }
  // Puts back the global state a test may have left changed. Drawing the queue is what empties it,
  // and that adds calls to the record, so the record is cleared after it and not before.
  void TearDown() override {
    _pTimer->tm_fLerpFactor = 1.0f;
    Particles_FlameThrowerQueue();
    _aprcParticleCalls.clear();
    ProjectileTest::TearDown();
  }
  // Counts the squares drawn since the record was last cleared. Sprites that are only queued are
  // not among them.
  static INDEX Squares() { return CountParticleCalls("Particle_RenderSquare"); }
};

// The same flags are expected of all types in the light table.
constexpr ULONG LightFlags = 0xA0;

// The table holds the same types that carry the letter L in the set-up table of
// ProjectileSetupTests.cpp, so a new type with a light needs a row in both. The light is read
// right after the launch, before any tick has run.
TEST_F(ProjectileTest, EachTypeCarriesItsOwnLight) {
  struct Case {
    ProjectileType prt;
    COLOR col;
    FLOAT fFallOff;
    FLOAT fHotSpot;
    // The library's lens-flare type, or -1 for none.
    INDEX iFlare;
  };
  const Case acCases[] = {
      {PRT_ROCKET, 0xA0A080FF, 5, 0, LFI_YELLOW_STAR_RED_RING_FAR},
      {PRT_WALKER_ROCKET, 0xA0A080FF, 5, 0, LFI_YELLOW_STAR_RED_RING_FAR},
      {PRT_DEVIL_ROCKET, 0xA0A080FF, 5, 0, LFI_YELLOW_STAR_RED_RING_FAR},
      {PRT_GRENADE, 0x2F1F0F00, 2, 0.2f, LFI_YELLOW_STAR_RED_RING_FAR},
      {PRT_FLAME, 0x7F3F0000, 1, 0, -1},
      {PRT_SHOOTER_FLAME, 0x7F3F0000, 1, 0, -1},
      {PRT_LASER_RAY, 0x003F0000, 1.5f, 0, -1},
      {PRT_CATMAN_FIRE, 0x0000FF00, 3.5f, 0, LFI_FLARE12_FAR},
      {PRT_HEADMAN_ROCKETMAN, 0xFFFF0000, 1.5f, 0, -1},
      {PRT_WOMAN_FIRE, 0xFFFFFF00, 3.5f, 0, LFI_FLARE12_FAR},
      {PRT_DRAGONMAN_FIRE, 0xFFFF0000, 3.5f, 0, LFI_YELLOW_BUBBLE},
      {PRT_DRAGONMAN_STRONG_FIRE, 0xFF000000, 3.5f, 0, LFI_POWER},
      {PRT_HUANMAN_FIRE, 0x7F7FFF00, 2, 0, -1},
      {PRT_FISHMAN_FIRE, 0x7F7FFF00, 2, 0, -1},
      {PRT_MANTAMAN_FIRE, 0x7F7FFF00, 2, 0, -1},
      {PRT_CYBORG_LASER, 0x00007F00, 1.5f, 0, -1},
      {PRT_DEVIL_LASER, 0x00007F00, 5, 0, LFI_YELLOW_STAR_RED_RING_FAR},
      {PRT_GRUNT_PROJECTILE_SOL, 0x3F000000, 1.5f, 0, -1},
      {PRT_GRUNT_PROJECTILE_COM, 0x3F000000, 1.5f, 0, -1},
      {PRT_GUFFY_PROJECTILE, 0x0000FF00, 1.5f, 0, -1},
      {PRT_SHOOTER_FIREBALL, 0x7F3F0000, 5, 0, LFI_YELLOW_STAR_RED_RING_FAR},
      {PRT_LARVA_PLASMA, 0x00007F00, 5, 0, LFI_FLARE12_FAR},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(ProjectileType_enum.NameForValue(c.prt));
    CProjectile *pen = LaunchAt(c.prt, FLOAT3D(0, 100, 0));
    const CLightSource *pls = pen->GetLightSource();
    ASSERT_NE(pls, nullptr);
    EXPECT_EQ(pls->ls_colColor, c.col);
    EXPECT_FLOAT_EQ(pls->ls_rFallOff, c.fFallOff);
    EXPECT_FLOAT_EQ(pls->ls_rHotSpot, c.fHotSpot);
    EXPECT_EQ(pls->ls_ulFlags, LightFlags);
    // The light must point back at its own projectile.
    EXPECT_EQ(pls->ls_penEntity, pen);
    if (c.iFlare < 0) {
      EXPECT_EQ(pls->ls_plftLensFlare, nullptr);
    } else {
      EXPECT_EQ(pls->ls_plftLensFlare, LensFlareTypeObject(c.iFlare));
      ASSERT_NE(pls->ls_plftLensFlare, nullptr);
      // A flare type that exists but holds no flares would draw nothing, so a non-null pointer is
      // not enough.
      EXPECT_GT(pls->ls_plftLensFlare->FlaresCount(), 0);
    }
    pen->Destroy();
  }
  // These types have no L in the set-up table and must give no light source at all, not merely a
  // dark one.
  for (ProjectileType prt : {PRT_HEADMAN_FIRECRACKER, PRT_BONEMAN_FIRE, PRT_BEAST_PROJECTILE, PRT_METEOR}) {
    CProjectile *pen = LaunchAt(prt, FLOAT3D(0, 100, 0));
    EXPECT_EQ(pen->GetLightSource(), nullptr);
    pen->Destroy();
  }
}

// The wall is 6 m ahead. The rocket at 30 m/s hits it after 0.2 s and lingers for 1.125 s; the
// flame at 25 m/s hits after 0.24 s and lingers for 0.3 s, until about 0.54 s. At 0.4 s both are
// therefore lingering, which the two state checks confirm before the lights are compared.
TEST_F(ProjectileTest, ARocketsLightGoesDarkWhileItLingersAndAFlamesStaysLit) {
  AddWall(FLOATaabbox3D(FLOAT3D(-10, -10, -8), FLOAT3D(10, 10, -6)));
  CProjectile *penRocket = LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, 0));
  CProjectile *penFlame = LaunchAt(PRT_FLAME, FLOAT3D(2, 1, 0));
  CEntityPointer penKeepRocket(penRocket), penKeepFlame(penFlame);
  RunFor(0.4f);
  ASSERT_EQ(penRocket->GetStateAt(0), CProjectile::StateMain_24);
  ASSERT_EQ(penFlame->GetStateAt(0), CProjectile::StateMain_24);
  // Only the color changes: the fall-off stays at the 5 the rocket was launched with.
  EXPECT_EQ(penRocket->GetLightSource()->ls_colColor, 0x000000FFUL);
  EXPECT_FLOAT_EQ(penRocket->GetLightSource()->ls_rFallOff, 5.0f);
  EXPECT_EQ(penFlame->GetLightSource()->ls_colColor, 0x7F3F0000UL);
}

// The light source is not taken over as it is by a copy or a save: a predictor must end up without
// one, and a loaded projectile must have a new one that belongs to it.
TEST_F(ProjectileTest, APredictorGivesNoLightAndALoadedGameLightsAgain) {
  CProjectile *pen = LaunchAt(PRT_ROCKET, FLOAT3D(0, 100, 0));
  CEntity *penPredictor = _pNetwork->CreatePredictor(pen);
  ASSERT_NE(penPredictor, nullptr);
  EXPECT_EQ(penPredictor->GetLightSource(), nullptr);
  EXPECT_NE(pen->GetLightSource(), nullptr);
  penPredictor->Destroy();

  // A world of the projectile alone, saved and loaded.
  CWorld woSaved;
  CEntity *penSaved =
      woSaved.CreateEntity_t(CPlacement3D(FLOAT3D(0, 100, 0), ANGLE3D()), &CProjectile_DLLClass);
  ELaunchProjectile eLaunch;
  eLaunch.prtType = PRT_ROCKET;
  // Only the type is set in the launch event, so the projectile refers to no launcher outside the
  // world being saved.
  penSaved->Initialize(eLaunch);
  CTMemoryStream strm;
  woSaved.Save_t(strm);
  // Writing left the stream at its end; loading has to start from the beginning.
  strm.SetPos_t(0);
  CWorld woLoaded;
  woLoaded.Load_t(strm);
  ASSERT_EQ(woLoaded.GetEntitiesCount(), 1);
  CProjectile *penLoaded = static_cast<CProjectile *>(woLoaded.wo_apenEntities[0]);
  ASSERT_NE(penLoaded, nullptr);
  const CLightSource *pls = penLoaded->GetLightSource();
  ASSERT_NE(pls, nullptr);
  EXPECT_EQ(pls->ls_colColor, 0xA0A080FFUL);
  // A pointer to the saved projectile here would mean that the light was carried over instead of
  // being made again.
  EXPECT_EQ(pls->ls_penEntity, penLoaded);
}

TEST_F(ProjectileTest, APlayersShotIsNotDrawnInsideTheWeapon) {
  struct Case {
    ProjectileType prt;
    FLOAT fLerp;
    bool bShown;
  };
  // One tick after the launch, drawn between the two ticks at the lerp factor.
  for (const Case &c : {Case{PRT_ROCKET, 0.5f, false}, Case{PRT_ROCKET, 1.0f, true},
                        Case{PRT_LASER_RAY, 0.4f, false}, Case{PRT_LASER_RAY, 0.6f, true}}) {
    SCOPED_TRACE(testing::Message() << ProjectileType_enum.NameForValue(c.prt) << " " << c.fLerp);
    CProjectile *pen = LaunchAt(c.prt, FLOAT3D(0, 100, 0));
    CEntityPointer penKeep(pen);
    RunFor(0.05f);
    _pTimer->tm_fLerpFactor = c.fLerp;
    FLOAT3D vLight;
    COLOR colLight = 0, colAmbient = 0;
    // The model's color is brought up to date by this call, made when the model is about to be
    // drawn. The light values passed in do not matter to the test.
    pen->AdjustShadingParameters(vLight, colLight, colAmbient);
    // The factor is global, so it is put back before anything else runs.
    _pTimer->tm_fLerpFactor = 1.0f;
    EXPECT_EQ(pen->GetModelObject()->GetModelColor(), c.bShown ? 0xFFFFFFFFUL : 0UL);
    pen->Destroy();
  }
}

// A player's flames go two ways to the screen: the stream segments wait in a queue for the
// viewer's pass, while the burst at the nozzle is drawn at once. The test follows both by
// comparing the queue's length with the number of squares drawn.
TEST_F(ProjectileDrawTest, AStreamOfFlamesIsDrawnAlongItsLinksToTheNozzle) {
  CPlayer *penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
  CPlayerWeapons *penWeapons =
      static_cast<CPlayerWeapons *>(wo.CreateEntity_t(CPlacement3D(), &CPlayerWeapons_DLLClass));
  penWeapons->m_penPlayer = penPlayer;
  // The flamer counts as firing from before the test begins until long after it ends.
  penWeapons->m_tmFlamerStart = -5.0f;
  penWeapons->m_tmFlamerStop = 1e9f;
  // The player is created but not initialized here, so the alive flag is set by hand; without it
  // the segments at the weapon would not be drawn.
  penPlayer->SetFlags(penPlayer->GetFlags() | ENF_ALIVE);
  // As the weapons link them: the older flame toward the younger, the youngest toward the weapons.
  CProjectile *penOlder = LaunchAt(PRT_FLAME, FLOAT3D(0, 100, 0), penPlayer);
  // Gives the older flame an age of 0.1 s, and with it a stream to fill with sprites.
  RunFor(0.1f);
  CProjectile *penYoungest = LaunchAt(PRT_FLAME, FLOAT3D(0, 100, 0), penPlayer);
  penOlder->m_penChainLink = penYoungest;
  penYoungest->m_penChainLink = penWeapons;

  // The youngest: the short segment at the nozzle (queued) and the nozzle's burst (drawn at once).
  penYoungest->RenderParticles();
  const INDEX ctNozzle = Particles_FlameThrowerQueueCount();
  EXPECT_EQ(ctNozzle, 6);
  EXPECT_GT(Squares(), 0);
  // The older: from itself to the point ahead of the nozzle, one sprite every hundredth of its age.
  _aprcParticleCalls.clear();
  penOlder->RenderParticles();
  EXPECT_EQ(Squares(), 0);
  // The queue still holds the youngest flame's six sprites, so the older one's show as growth
  // beyond that.
  EXPECT_GT(Particles_FlameThrowerQueueCount(), ctNozzle);
  // The viewer's pass draws the queue in one batch and empties it.
  const INDEX ctQueued = Particles_FlameThrowerQueueCount();
  Particles_FlameThrowerQueue();
  // The record was cleared before the older flame and that drew no squares, so each square counted
  // here comes from the queue.
  EXPECT_EQ(Squares(), ctQueued);
  EXPECT_EQ(Particles_FlameThrowerQueueCount(), 0);

  // A dead player's weapon segments are not drawn.
  penPlayer->SetFlags(penPlayer->GetFlags() & ~ENF_ALIVE);
  _aprcParticleCalls.clear();
  penYoungest->RenderParticles();
  penOlder->RenderParticles();
  // The youngest flame links to the weapons and the older one reaches them through it, so the
  // player's death silences both, the burst at the nozzle included.
  EXPECT_EQ(Squares(), 0);
  EXPECT_EQ(Particles_FlameThrowerQueueCount(), 0);
}

// The first drawing proves that the link works, so that the empty queue at the end can only come
// from the destroyed flame.
TEST_F(ProjectileDrawTest, AFlameWhoseLinkIsGoneDrawsNothing) {
  CProjectile *penOlder = LaunchAt(PRT_FLAME, FLOAT3D(0, 100, 0));
  CProjectile *penYounger = LaunchAt(PRT_FLAME, FLOAT3D(0, 100, 0));
  penOlder->m_penChainLink = penYounger;
  RunFor(0.1f);
  penOlder->RenderParticles();
  EXPECT_GT(Particles_FlameThrowerQueueCount(), 0);
  Particles_FlameThrowerQueue();
  penYounger->Destroy();
  // The link is set again after the destruction, so it points at a destroyed entity and is not
  // simply null. Drawing has to tell the two apart from a living link.
  penOlder->m_penChainLink = penYounger;
  penOlder->RenderParticles();
  EXPECT_EQ(Particles_FlameThrowerQueueCount(), 0);
}

// Unlike a player's flames, these are drawn at once and need no pass over the queue.
TEST_F(ProjectileDrawTest, AShootersFlamesAreDrawnFromFlameToFlameAndToTheShooter) {
  CEntity *penShooter =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 100, 2), ANGLE3D(0, 0, 0)), &CShooter_DLLClass);
  penShooter->Initialize();
  CProjectile *penOlder = LaunchAt(PRT_SHOOTER_FLAME, FLOAT3D(0, 100, 0), penShooter);
  RunFor(0.1f);
  CProjectile *penYounger = LaunchAt(PRT_SHOOTER_FLAME, FLOAT3D(0, 100, 0), penShooter);
  penOlder->m_penChainLink = penYounger;
  penYounger->m_penChainLink = penShooter;
  for (CProjectile *pen : {penOlder, penYounger}) {
    _aprcParticleCalls.clear();
    pen->RenderParticles();
    // Ten squares for the flame that is 0.1 s old and ten for the one just launched: the number
    // does not depend on the age.
    EXPECT_EQ(Squares(), 10);
  }
  // The shooter stopped firing: its last flame's link is cleared.
  penYounger->m_penChainLink = nullptr;
  _aprcParticleCalls.clear();
  penYounger->RenderParticles();
  EXPECT_EQ(Squares(), 0);
}

// The older flame has 4 m to the wall and covers them in 0.16 s at 25 m/s, so after 0.2 s it is
// stopped and lingering. Its current speed is then exactly zero and gives no direction, which is
// why the stream needs the remembered direction of flight.
TEST_F(ProjectileDrawTest, ALingeringFlameDrawsItsStreamTheWayItLastFlew) {
  AddWall(FLOATaabbox3D(FLOAT3D(-10, -10, -6), FLOAT3D(10, 10, -4)));
  CProjectile *penOlder = LaunchAt(PRT_FLAME, FLOAT3D(0, 1, 0));
  CProjectile *penYounger = LaunchAt(PRT_FLAME, FLOAT3D(0, 1, 1));
  CEntityPointer penKeepOlder(penOlder), penKeepYounger(penYounger);
  penOlder->m_penChainLink = penYounger;
  // The older flame hit the wall and lingers, stopped.
  RunFor(0.2f);
  ASSERT_EQ(penOlder->GetStateAt(0), CProjectile::StateMain_24);
  ASSERT_EQ(penOlder->en_vCurrentTranslationAbsolute.Length(), 0.0f);
  // Its stream leaves it the way it flew, along -z.
  EXPECT_NEAR(penOlder->FlightDirection()(3), -1.0f, 1e-4f);
  penOlder->RenderParticles();
  ASSERT_GT(Particles_FlameThrowerQueueCount(), 0);
  // The points are recorded only when the queue is drawn, so this comes before the loop that reads
  // them.
  Particles_FlameThrowerQueue();
  for (const CParticleCall &pc : _aprcParticleCalls) {
    // Other kinds of particle calls may be in the record; only the squares are looked at.
    if (pc.pc_strName != "Particle_RenderSquare") continue;
    for (INDEX i = 1; i <= 3; i++)
      EXPECT_TRUE(std::isfinite(pc.pc_avPoints[0](i)));
  }
}

} // namespace
