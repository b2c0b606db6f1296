// Destroyable architecture: what damage takes its health, its blow-up into stones, the final boss's
// knock-down as an obelisk or a pylon with the effector it starts, and its gradient slot.
#include "LevelFixture.h"
#include "common/EngineFlags.h"
#include "level/ArchitectureEvents.h"
#include "level/DestroyableArchitecture.h"
#include "level/MovingBrush.h"
#include "presentation/GradientMarker.h"
#include "projectiles/Debris.h"
#include "world_fx/Effector.h"

#include <Engine/World/Damage.h>

#include <vector>

namespace {

using namespace LevelTestClasses;

// Takes a destroyable architecture through damage and knock-down events and checks what it leaves
// in the world: stones or parts, an effector, its collision and its ended state stack. New creates
// the architecture and keeps it in the shared penArch, the test then sets its properties, and only
// then Start initializes it and gives it its brush. Tests that need a witness hang a receiver on
// it before the blow and read the events recorded there. A later New replaces penArch, so tests
// that loop over cases clear the world first.
class ArchitectureTest : public LevelTest {
protected:
  CDestroyableArchitecture *penArch = nullptr;
  // The effectors the knock-downs started.
  std::vector<CEffector *> Effectors() const { return LiveEntities<CEffector>(wo, CEffector_DLLClass); }
  // An architecture brush 2 x 4 x 2 at the position, not started.
  CDestroyableArchitecture *New(const FLOAT3D &v) {
    penArch = static_cast<CDestroyableArchitecture *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D()), CTFileName("Classes\\DestroyableArchitecture.ecl")));
    return penArch;
  }
  void Start() {
    penArch->Initialize();
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-1, 0, -1), FLOAT3D(1, 4, 1))), penArch);
  }
  // The list keeps the order of the world's entities; the parts test relies on it to match part i
  // with entry i of the table.
  std::vector<CDebris *> Debris() const {
    std::vector<CDebris *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (CDebris *penDebris = VX_AS(CDebris, pen)) apen.push_back(penDebris);
    }
    return apen;
  }
};

TEST_F(ArchitectureTest, OnlyExplosionsOrOnlyTheDamagerTakeItsHealth) {
  // fHealth is the health set before Start and fTaken what a hit of 10 must take from it. A health
  // of -1 must come out unchanged, even from an explosion that would otherwise count.
  struct Case {
    DamageType dmt;
    BOOL bByDamager;
    FLOAT fHealth, fTaken;
  };
  const Case acCases[] = {
      {DMT_BULLET, FALSE, 100, 0},      {DMT_EXPLOSION, FALSE, 100, 10}, {DMT_PROJECTILE, FALSE, 100, 10},
      {DMT_CANNONBALL, FALSE, 100, 10}, {DMT_EXPLOSION, TRUE, 100, 0},   {DMT_DAMAGER, TRUE, 100, 10},
      {DMT_DAMAGER, FALSE, 100, 0},     {DMT_EXPLOSION, FALSE, -1, 0},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(::testing::Message() << c.dmt << " " << c.bByDamager << " " << c.fHealth);
    wo.Clear();
    New(FLOAT3D());
    penArch->m_fHealth = c.fHealth;
    penArch->m_bBlowupByDamager = c.bByDamager;
    Start();
    // With 100 health the hit of 10 is never deadly, so the loss can be read from the health
    // without a blow-up.
    penArch->InflictDirectDamage(penArch, nullptr, c.dmt, 10.0f, FLOAT3D(), FLOAT3D());
    EXPECT_FLOAT_EQ(c.fHealth - penArch->GetHealth(), c.fTaken);
  }
}

TEST_F(ArchitectureTest, ItBlowsUpIntoAtLeastOneStoneAndTellsWhatHangsOnIt) {
  New(FLOAT3D());
  penArch->m_fHealth = 5.0f;
  // Even a count of zero must give one stone.
  penArch->m_ctDebrises = 0;
  Start();
  CLevelReceiver *penHanging = NewReceiver(FLOAT3D(0, 2, 1));
  penHanging->SetParent(penArch);
  penArch->InflictDirectDamage(penArch, nullptr, DMT_EXPLOSION, 10.0f, FLOAT3D(), FLOAT3D());
  // The blow-up runs on an event the damage sends, so the stones and the hanging receiver's
  // records are there only once sent events are handled.
  wo.HandleSentEvents();
  EXPECT_EQ(Debris().size(), 1u);
  ASSERT_EQ(penHanging->m_rec.rec_aReceived.size(), 2u);
  EXPECT_EQ(penHanging->m_rec.rec_aReceived[0].re_slEvent, EVENTCODE_EBrushDestroyed);
  EXPECT_EQ(penHanging->m_rec.rec_aReceived[1].re_slEvent, EVENTCODE_ERangeModelDestruction);
  EXPECT_EQ(penArch->GetCollisionFlags(), 0u);
  EXPECT_NE(penArch->GetFlags() & ENF_HIDDEN, 0u);
  EXPECT_TRUE(penArch->en_aslStateStack.empty());
}

// The nine parts stand where the table puts them, scaled by "Stretch", and fly and spin within what their
// height allows: the higher a part stood, the less an obelisk's is thrown and the more a pylon's.
TEST_F(ArchitectureTest, TheObeliskAndThePylonThrowTheirPartsAndStartTheEffector) {
  // fSpin is the whole width of the spin range in degrees, so a part turns at most half of it
  // either way: 100 for the obelisk, 150 for the pylon.
  struct Case {
    EffectorEffectType et;
    const CDestroyableArchitecture::CPart *apa;
    FLOAT fSpin;
  };
  const Case acCases[] = {
      {EFT_DESTROY_OBELISK, CDestroyableArchitecture::aObeliskParts, 200.0f},
      {EFT_DESTROY_PYLON, CDestroyableArchitecture::aPylonParts, 300.0f},
  };
  const FLOAT3D vBase(10, 0, -4);
  const FLOAT fStretch = 0.5f;
  const FLOAT3D vBlow(-0.125f, 0, -0.5f);
  for (const Case &c : acCases) {
    SCOPED_TRACE((INDEX)c.et);
    wo.Clear();
    New(vBase);
    penArch->m_etType = c.et;
    penArch->m_fStretch = fStretch;
    Start();
    CLevelReceiver *penHanging = NewReceiver(FLOAT3D(0, 2, 1));
    penHanging->SetParent(penArch);
    EBrushDestroyedByDevil eBlow;
    eBlow.vDirection = vBlow;
    Send(penArch, eBlow);
    const std::vector<CDebris *> apenParts = Debris();
    ASSERT_EQ(apenParts.size(), 9u);
    for (INDEX i = 0; i < 9; i++) {
      SCOPED_TRACE(i);
      const CDestroyableArchitecture::CPart &pa = c.apa[i];
      const CDebris &enPart = *apenParts[(size_t)i];
      EXPECT_EQ(enPart.GetPlacement().pl_PositionVector, vBase + pa.pa_vOffset * fStretch);
      // The part's height after stretching, as a share of 120. A part at 120 in the table stands
      // at 60 here and gets 0.5: an obelisk's then flies at most 0.5 * 0.5 * 160 = 40 along x or
      // z, while a pylon's gets -20 give or take 40 along x and from -80 to 0 along z.
      const FLOAT fC = pa.pa_vOffset(2) * fStretch / 120.0f;
      const FLOAT3D &v = enPart.en_vCurrentTranslationAbsolute;
      EXPECT_EQ(v(2), 0.0f);
      if (c.et == EFT_DESTROY_OBELISK) {
        EXPECT_LE(Abs(v(1)), 0.5f * (1.0f - fC) * 160.0f + 1e-3f);
        EXPECT_LE(Abs(v(3)), 0.5f * (1.0f - fC) * 160.0f + 1e-3f);
      } else {
        // Twice the blow, plus up to half a unit across and up to one along z.
        EXPECT_LE(Abs(v(1) - 2.0f * vBlow(1) * fC * 160.0f), 0.5f * fC * 160.0f + 1e-3f);
        EXPECT_GE(v(3), 2.0f * vBlow(3) * fC * 160.0f - 1e-3f);
        EXPECT_LE(v(3), (2.0f * vBlow(3) + 1.0f) * fC * 160.0f + 1e-3f);
      }
      const ANGLE3D &a = enPart.GetDesiredRotation();
      EXPECT_LE(Abs(a(1)), 0.5f * c.fSpin + 1e-3f);
      EXPECT_LE(Abs(a(3)), 0.5f * c.fSpin + 1e-3f);
      // Only the pitch depends on the height, in the same sense as the throw; heading and banking
      // keep the full range.
      const FLOAT fPitchScale = c.et == EFT_DESTROY_OBELISK ? 1.0f - fC : fC;
      EXPECT_LE(Abs(a(2)), 0.5f * fPitchScale * c.fSpin + 1e-3f);
    }
    const std::vector<CEffector *> apenEffectors = Effectors();
    ASSERT_EQ(apenEffectors.size(), 1u);
    EXPECT_EQ(apenEffectors[0]->m_eType, c.et);
    EXPECT_EQ(apenEffectors[0]->m_tmLifeTime, 6.0f);
    // Only the pylon's effector is given the blow's direction; the obelisk's keeps a zero vector.
    EXPECT_EQ(apenEffectors[0]->m_vDirection, c.et == EFT_DESTROY_PYLON ? vBlow : FLOAT3D(0, 0, 0));
    EXPECT_EQ(apenEffectors[0]->GetPlacement().pl_PositionVector, vBase);
    // No order to break: the parts are the architecture's own.
    ASSERT_EQ(penHanging->m_rec.rec_aReceived.size(), 1u);
    EXPECT_EQ(penHanging->m_rec.rec_aReceived[0].re_slEvent, EVENTCODE_EBrushDestroyed);
    EXPECT_EQ(penArch->GetCollisionFlags(), 0u);
    EXPECT_TRUE(penArch->en_aslStateStack.empty());
  }
}

TEST_F(ArchitectureTest, AKnockDownOfAnotherTypeOnlyEndsMain) {
  New(FLOAT3D());
  penArch->m_etType = EFT_LIGHTNING;
  penArch->m_fHealth = 5.0f;
  Start();
  Send(penArch, EBrushDestroyedByDevil());
  EXPECT_TRUE(penArch->en_aslStateStack.empty());
  EXPECT_TRUE(Debris().empty());
  EXPECT_TRUE(Effectors().empty());
  // Unlike a blow-up, this leaves the brush solid.
  EXPECT_EQ(penArch->GetCollisionFlags(), ECF_MOVING_BRUSH);
  // It no longer reacts: a blast takes its health but it does not blow up.
  penArch->InflictDirectDamage(penArch, nullptr, DMT_EXPLOSION, 10.0f, FLOAT3D(), FLOAT3D());
  // Without handling the sent events, the check for no stones would pass even if the architecture
  // still reacted.
  wo.HandleSentEvents();
  EXPECT_TRUE(Debris().empty());
}

TEST_F(ArchitectureTest, ItsGradientSlotTakesGradientMarkersAndNamesGradientOne) {
  New(FLOAT3D());
  EXPECT_STREQ(penArch->GetGradientName(0).c_str(), "");
  EXPECT_STREQ(penArch->GetGradientName(1).c_str(), "Marker not set");
  // Created through the world directly, since this fixture's own New makes architectures only.
  CGradientMarker *penMarker = static_cast<CGradientMarker *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\GradientMarker.ecl")));
  penMarker->m_strName = "Dusk";
  // The slot is named by the byte offset of its field, which is how IsTargetValid knows which
  // pointer is being set.
  const SLONG slGradient = (SLONG)offsetof(CDestroyableArchitecture, m_penGradient);
  EXPECT_TRUE(penArch->IsTargetValid(slGradient, penMarker));
  EXPECT_FALSE(penArch->IsTargetValid(slGradient, NewReceiver(FLOAT3D())));
  EXPECT_FALSE(penArch->IsTargetValid(slGradient, nullptr));
  penArch->m_penGradient = penMarker;
  EXPECT_STREQ(penArch->GetGradientName(1).c_str(), "Dusk");
  EXPECT_STREQ(penArch->GetGradientName(2).c_str(), "");
  CGradientParameters gp;
  // The architecture's gradient 1 is the marker's gradient 0. Both calls are handed the same gp,
  // so it is their returned results that are compared.
  EXPECT_EQ(penArch->GetGradient(1, gp), penMarker->GetGradient(0, gp));
  EXPECT_FALSE(penArch->GetGradient(2, gp));
}

} // namespace
