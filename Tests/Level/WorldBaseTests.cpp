// The world base: its numbered answers (forces, fogs, hazes, mirrors, gradients) from its standard tables and
// its slots, what each slot accepts, its description and flags, and the shadows it has uncached.
#include "LevelFixture.h"
#include "level/GravityMarker.h"
#include "level/GravityRouter.h"
#include "level/WorldBase.h"
#include "particles/ParticleFrame.h"
#include "presentation/FogMarker.h"
#include "presentation/GradientMarker.h"
#include "presentation/HazeMarker.h"
#include "presentation/MirrorMarker.h"

#include <Engine/Entities/PhysicsEvents.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

class WorldBaseTest : public LevelTest {
protected:
  CWorldBase *m_penBase = nullptr;
  CGravityMarker *m_penGravity = nullptr;
  CGravityRouter *m_penRouter = nullptr;
  CFogMarker *m_penFog = nullptr;
  CHazeMarker *m_penHaze = nullptr;
  CMirrorMarker *m_penMirror = nullptr;
  CGradientMarker *m_penGradient = nullptr;

  template <class Class> Class *Marker(const char *strClassFile, const char *strName) {
    Class *pen = New<Class>(strClassFile);
    pen->m_strName = strName;
    pen->Initialize();
    return pen;
  }
  void SetUp() override {
    LevelTest::SetUp();
    m_penGravity = Marker<CGravityMarker>("Classes\\GravityMarker.ecl", "Down");
    m_penRouter = Marker<CGravityRouter>("Classes\\GravityRouter.ecl", "Switch");
    m_penFog = Marker<CFogMarker>("Classes\\FogMarker.ecl", "Mist");
    m_penHaze = Marker<CHazeMarker>("Classes\\HazeMarker.ecl", "Dust");
    m_penMirror = Marker<CMirrorMarker>("Classes\\MirrorMarker.ecl", "Portal");
    m_penGradient = Marker<CGradientMarker>("Classes\\GradientMarker.ecl", "Dusk");
    m_penBase = New<CWorldBase>("Classes\\WorldBase.ecl");
    // The first slot of each group and the last of some, the others empty.
    m_penBase->m_apenGravity[0] = m_penGravity;
    m_penBase->m_apenGravity[1] = m_penRouter;
    m_penBase->m_apenFog[0] = m_penFog;
    m_penBase->m_apenFog[9] = m_penFog;
    m_penBase->m_apenHaze[0] = m_penHaze;
    m_penBase->m_apenMirror[0] = m_penMirror;
    m_penBase->m_apenGradient[0] = m_penGradient;
    m_penBase->m_apenGradient[19] = m_penGradient;
    m_penBase->Initialize();
  }
};

TEST_F(WorldBaseTest, ForceNumbers) {
  enum Controller { NONE, ROUTER };
  struct Case {
    INDEX iForce;
    const char *strName;
    FLOAT3D vDirection;
    FLOAT fAcceleration, fVelocity;
    Controller eController;
  };
  const Case aCases[] = {
      {0, "Normal D", FLOAT3D(0, -1, 0), 30, 70, NONE},
      {3, "Normal S", FLOAT3D(0, 0, 1), 30, 70, NONE},
      {5, "Normal W", FLOAT3D(1, 0, 0), 30, 70, NONE},
      {6, "ZeroG", FLOAT3D(1, 0, 0), 0, 0, NONE},
      {9, "Unused", FLOAT3D(1, 0, 0), 0, 0, NONE},
      // The marker of slot 0 (parallel, down, full strength at the point); a router answers for itself.
      {10, "Down", FLOAT3D(0, -1, 0), 30, 70, NONE},
      {11, "Switch", FLOAT3D(7, 7, 7), 7, 7, ROUTER},
      // Empty slots and numbers out of range: the fallback force.
      {19, "Marker not set", FLOAT3D(1, 0, 0), 30, 70, NONE},
      {20, "", FLOAT3D(1, 0, 0), 30, 70, NONE},
      {25, "", FLOAT3D(1, 0, 0), 30, 70, NONE},
      {-1, "", FLOAT3D(1, 0, 0), 30, 70, NONE},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.iForce);
    EXPECT_EQ(std::string(m_penBase->GetForceName(c.iForce).c_str()), c.strName);
    // The router has no marker to route to: it writes nothing, so the caller's values stay.
    CForceStrength fsGravity{FLOAT3D(7, 7, 7), 7, 7}, fsField{FLOAT3D(5, 5, 5), 5, 5};
    m_penBase->GetForce(c.iForce, FLOAT3D(0, 10, 0), fsGravity, fsField);
    EXPECT_EQ(fsGravity.fs_vDirection, c.vDirection);
    EXPECT_EQ(fsGravity.fs_fAcceleration, c.fAcceleration);
    EXPECT_EQ(fsGravity.fs_fVelocity, c.fVelocity);
    if (c.iForce == 11) {
      EXPECT_EQ(fsField.fs_fAcceleration, 5.0f);
    } else {
      // The standard rows and the fallback clear the field's strength only; a marker writes its field.
      EXPECT_EQ(fsField.fs_fAcceleration, 0.0f);
      EXPECT_EQ(fsField.fs_fVelocity, 0.0f);
    }
    EXPECT_EQ(m_penBase->GetForceController(c.iForce), c.eController == ROUTER ? m_penRouter : nullptr);
  }
}

TEST_F(WorldBaseTest, StandardForceLeavesThePointAndFieldAlone) {
  CForceStrength fsGravity, fsField{FLOAT3D(5, 5, 5), 5, 5};
  EXPECT_EQ(m_penBase->GetStandardForce(1, FLOAT3D(), fsGravity, fsField), 1);
  EXPECT_EQ(fsGravity.fs_vDirection, FLOAT3D(0, 1, 0));
  EXPECT_EQ(fsField.fs_fAcceleration, 5.0f);
  CForceStrength fsUntouched{FLOAT3D(7, 7, 7), 7, 7};
  EXPECT_EQ(m_penBase->GetStandardForce(10, FLOAT3D(), fsUntouched, fsField), -1);
  EXPECT_EQ(fsUntouched.fs_fAcceleration, 7.0f);
}

TEST_F(WorldBaseTest, FogHazeMirrorAndGradientNumbers) {
  enum Query { FOG, HAZE, MIRROR, GRADIENT };
  struct Case {
    Query eQuery;
    INDEX iNumber;
    const char *strName;
    BOOL bAnswer;
  };
  const Case aCases[] = {
      {FOG, 0, "Mist", TRUE},
      {FOG, 9, "Mist", TRUE},
      {FOG, 5, "Marker not set", FALSE},
      {FOG, 10, "", FALSE},
      {FOG, -1, "", FALSE},
      {HAZE, 0, "Dust", TRUE},
      {HAZE, 4, "Marker not set", FALSE},
      {HAZE, 5, "", FALSE},
      {MIRROR, 0, "", FALSE},
      {MIRROR, 1, "std mirror 1", TRUE},
      {MIRROR, 3, "std mirror 3", TRUE},
      {MIRROR, 8, "std mirror 8", TRUE},
      {MIRROR, 9, "Portal", TRUE},
      {MIRROR, 13, "Marker not set", FALSE},
      {MIRROR, 14, "", FALSE},
      {MIRROR, -1, "", FALSE},
      {GRADIENT, 0, "", FALSE},
      {GRADIENT, 1, "Dusk", TRUE},
      {GRADIENT, 2, "Marker not set", FALSE},
      {GRADIENT, 20, "Dusk", TRUE},
      {GRADIENT, 21, "", FALSE},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(std::to_string(c.eQuery) + " " + std::to_string(c.iNumber));
    switch (c.eQuery) {
    case FOG: {
      CFogParameters fp;
      fp.fp_fFar = -7.0f;
      EXPECT_EQ(std::string(m_penBase->GetFogName(c.iNumber).c_str()), c.strName);
      EXPECT_EQ(m_penBase->GetFog(c.iNumber, fp), c.bAnswer);
      EXPECT_EQ(fp.fp_fFar, c.bAnswer ? 100.0f : -7.0f);
      break;
    }
    case HAZE: {
      CHazeParameters hp;
      FLOAT3D vView(0, 0, -1);
      EXPECT_EQ(std::string(m_penBase->GetHazeName(c.iNumber).c_str()), c.strName);
      EXPECT_EQ(m_penBase->GetHaze(c.iNumber, hp, vView), c.bAnswer);
      EXPECT_EQ(hp.hp_fFar, c.bAnswer ? 1000.0f : 0.0f);
      break;
    }
    case MIRROR: {
      CMirrorParameters mp;
      mp.mp_ulMirrorType = WarpType(7);
      mp.mp_fWarpFOV = 33.0f;
      EXPECT_EQ(std::string(m_penBase->GetMirrorName(c.iNumber).c_str()), c.strName);
      EXPECT_EQ(m_penBase->GetMirror(c.iNumber, mp), c.bAnswer);
      const bool bStandard = c.iNumber >= 1 && c.iNumber <= 8;
      // A standard mirror clears the warp flag alone; a marker makes a warp.
      EXPECT_EQ(mp.mp_ulMirrorType, !c.bAnswer ? WarpType(7) : bStandard ? WRT_MIRROR : WRT_WARP);
      EXPECT_EQ(mp.mp_fWarpFOV, c.bAnswer && !bStandard ? -1.0f : 33.0f);
      break;
    }
    case GRADIENT: {
      CGradientParameters gp;
      EXPECT_EQ(std::string(m_penBase->GetGradientName(c.iNumber).c_str()), c.strName);
      EXPECT_EQ(m_penBase->GetGradient(c.iNumber, gp), c.bAnswer);
      EXPECT_EQ(gp.gp_col1, c.bAnswer ? 0xFFFFFFFFu : 0u);
      break;
    }
    }
  }
}

TEST_F(WorldBaseTest, VisTweaksAndOpacity) {
  EXPECT_EQ(m_penBase->GetOpacity(), 1.0f);
  m_penBase->m_fOpacity = 0.25f;
  m_penBase->m_cbClassificationBits = 1UL << CB_20;
  m_penBase->m_vbVisibilityBits = (1UL << VB_00) | (1UL << VB_03);
  EXPECT_EQ(m_penBase->GetOpacity(), 0.25f);
  EXPECT_EQ(m_penBase->GetVisTweaks(), 0x100009u);
}

// By the property offered for: a slot of each group takes its own marker classes (a gravity slot a router
// too); any other entity property takes anything; no candidate is ever valid.
TEST_F(WorldBaseTest, EachSlotGroupTakesItsOwnMarkers) {
  auto offset = [&](const void *pv) {
    return (SLONG)(static_cast<const char *>(pv) - reinterpret_cast<const char *>(m_penBase));
  };
  CEntity *const apenCandidates[] = {m_penGravity, m_penRouter, m_penFog,
                                     m_penHaze,    m_penMirror, m_penGradient};
  struct Case {
    const char *strSlot;
    SLONG slOffset;
    BOOL abValid[6]; // in the candidates' order
  };
  const Case aCases[] = {
      {"Gravity 0", offset(&m_penBase->m_apenGravity[0]), {TRUE, TRUE, FALSE, FALSE, FALSE, FALSE}},
      {"Gravity 9", offset(&m_penBase->m_apenGravity[9]), {TRUE, TRUE, FALSE, FALSE, FALSE, FALSE}},
      {"Fog 3", offset(&m_penBase->m_apenFog[3]), {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
      {"Haze 4", offset(&m_penBase->m_apenHaze[4]), {FALSE, FALSE, FALSE, TRUE, FALSE, FALSE}},
      {"Mirror 0", offset(&m_penBase->m_apenMirror[0]), {FALSE, FALSE, FALSE, FALSE, TRUE, FALSE}},
      {"Gradient 19", offset(&m_penBase->m_apenGradient[19]), {FALSE, FALSE, FALSE, FALSE, FALSE, TRUE}},
      {"Name", offset(&m_penBase->m_strName), {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE}},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strSlot);
    for (size_t i = 0; i < 6; i++)
      EXPECT_EQ(m_penBase->IsTargetValid(c.slOffset, apenCandidates[i]), c.abValid[i]) << i;
    EXPECT_FALSE(m_penBase->IsTargetValid(c.slOffset, nullptr));
  }
}

// Main writes the description and brings the three flags in line with the booleans, other bits kept.
TEST_F(WorldBaseTest, DescriptionAndFlagsFromTheBooleans) {
  struct Case {
    BOOL bZoning, bBackground, bAnchored;
    const char *strDescription;
  };
  const Case aCases[] = {
      {FALSE, FALSE, FALSE, "non zoning"},
      {TRUE, FALSE, FALSE, "zoning"},
      {FALSE, TRUE, TRUE, "non zoning background anchored"},
      {TRUE, TRUE, FALSE, "zoning background"},
      {TRUE, FALSE, TRUE, "zoning anchored"},
  };
  const ULONG ulThree = ENF_ZONING | ENF_BACKGROUND | ENF_ANCHORED;
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strDescription);
    CWorldBase *pen = New<CWorldBase>("Classes\\WorldBase.ecl");
    pen->m_bZoning = c.bZoning;
    pen->m_bBackground = c.bBackground;
    pen->m_bAnchored = c.bAnchored;
    // Set beforehand, so that clearing shows; a bit of another meaning stays.
    pen->SetFlags(pen->GetFlags() | ulThree | ENF_CLUSTERSHADOWS);
    pen->Initialize();
    EXPECT_EQ(std::string(pen->GetDescription().c_str()), c.strDescription);
    const ULONG ulWanted = (c.bZoning ? ENF_ZONING : 0) | (c.bBackground ? ENF_BACKGROUND : 0) |
                           (c.bAnchored ? ENF_ANCHORED : 0);
    EXPECT_EQ(pen->GetFlags() & ulThree, ulWanted);
    EXPECT_NE(pen->GetFlags() & ENF_CLUSTERSHADOWS, 0u);
    EXPECT_EQ(pen->GetRenderType(), RT_BRUSH);
    EXPECT_EQ(pen->GetCollisionFlags(), 0x2F801u);
    EXPECT_EQ(pen->GetStateCount(), 0);
  }
}

// The engine's ETeleport makes it zoning and anchored, background as it was; it takes nothing else.
TEST_F(WorldBaseTest, TheTeleportEventMakesItZoningAndAnchored) {
  EXPECT_EQ(m_penBase->GetFlags() & (ENF_ZONING | ENF_ANCHORED | ENF_BACKGROUND), 0u);
  EXPECT_TRUE(m_penBase->HandleEvent(ETeleport()));
  EXPECT_EQ(m_penBase->GetFlags() & (ENF_ZONING | ENF_ANCHORED | ENF_BACKGROUND), ENF_ZONING | ENF_ANCHORED);
  EXPECT_TRUE(m_penBase->m_bZoning);
  EXPECT_TRUE(m_penBase->m_bAnchored);
  EXPECT_FALSE(m_penBase->m_bBackground);
  EXPECT_FALSE(m_penBase->HandleEvent(ETrigger()));
  EXPECT_FALSE(m_penBase->HandleEvent(EVoid()));
}

std::vector<INDEX> Uncached(const CWorld &wo, const CEntity *pen) {
  std::vector<INDEX> ai;
  for (const CWorld::CUncachedGradient &ug : wo.wo_augUncachedGradients) {
    if (ug.ug_ulEntityID == pen->en_ulID) ai.push_back(ug.ug_iGradient);
  }
  return ai;
}

// A marker in two slots uncaches both gradient numbers (slot k is gradient k + 1), one in none nothing; every
// world base is told, at the marker's start, each move and its end.
TEST_F(WorldBaseTest, GradientMarkersUncacheTheirSlotsOfEveryWorldBase) {
  CWorldBase *penOther = New<CWorldBase>("Classes\\WorldBase.ecl");
  penOther->m_apenGradient[4] = m_penGradient;
  penOther->Initialize();
  wo.wo_augUncachedGradients.clear();
  m_penBase->UncacheShadowsForGradientMarker(m_penGradient);
  EXPECT_EQ(Uncached(wo, m_penBase), (std::vector<INDEX>{1, 20}));
  m_penBase->UncacheShadowsForGradientMarker(m_penFog);
  EXPECT_EQ(Uncached(wo, m_penBase), (std::vector<INDEX>{1, 20}));

  wo.wo_augUncachedGradients.clear();
  m_penGradient->SetPlacement(CPlacement3D(FLOAT3D(0, 5, 0), ANGLE3D()));
  EXPECT_EQ(Uncached(wo, m_penBase), (std::vector<INDEX>{1, 20}));
  EXPECT_EQ(Uncached(wo, penOther), (std::vector<INDEX>{5}));
  m_penGradient->SetPlacement(CPlacement3D(FLOAT3D(0, 6, 0), ANGLE3D()));
  EXPECT_EQ(Uncached(wo, m_penBase), (std::vector<INDEX>{1, 20, 1, 20}));

  wo.wo_augUncachedGradients.clear();
  CGradientMarker *penUnused = Marker<CGradientMarker>("Classes\\GradientMarker.ecl", "Unused");
  EXPECT_TRUE(wo.wo_augUncachedGradients.empty());
  m_penGradient->Destroy();
  EXPECT_EQ(Uncached(wo, m_penBase), (std::vector<INDEX>{1, 20}));
  EXPECT_EQ(Uncached(wo, penOther), (std::vector<INDEX>{5}));
  (void)penUnused;
}

// The class's hooks hold the particle textures: the end releases them, the start loads them again (the
// engine starts the class as it loads the library, so they are there before any world).
TEST(WorldBaseClassTest, ItsClassHooksHoldTheParticleTextures) {
  EnsureLibraryLoaded();
  EXPECT_TRUE(ParticleTextureObject(PTK_SMOKE01).HasData());
  CWorldBase_DLLClass.dec_OnEndClass();
  EXPECT_FALSE(ParticleTextureObject(PTK_SMOKE01).HasData());
  CWorldBase_DLLClass.dec_OnInitClass();
  EXPECT_TRUE(ParticleTextureObject(PTK_SMOKE01).HasData());
}

} // namespace
