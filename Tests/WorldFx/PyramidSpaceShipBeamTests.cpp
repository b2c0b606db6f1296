// The pyramid space ship's orders, plates and killing beam: triggers by state, the re-routing of a ship
// never started, the beam's damage and event to the body on its ray, the harmless beam, the falling rings,
// the flare's flicker and the beam's fade, holders that are missing or of another class, the automatic
// sequence's two beams, and a beam saved and continued.
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/Light.h"
#include "presentation/ModelHolder2.h"
#include "world_fx/Effector.h"
#include "world_fx/PyramidSpaceShip.h"
#include "world_fx/PyramidSpaceShipMarker.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <set>
#include <vector>

namespace PyramidSpaceShipBeamTestClasses {

// A body the beam can strike: it keeps the damage it takes and when the beam's event reaches it.
class CBeamVictim : public CEntity {
public:
  std::vector<FLOAT> m_afDamage;
  std::vector<DamageType> m_admtType;
  std::vector<TIME> m_atmHitByBeam;
  void ReceiveDamage(CEntity *, DamageType dmtType, FLOAT fAmount, const FLOAT3D &,
                     const FLOAT3D &) override {
    m_afDamage.push_back(fAmount);
    m_admtType.push_back(dmtType);
  }
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_EHitBySpaceShipBeam) return FALSE;
    m_atmHitByBeam.push_back(_pTimer->CurrentTick());
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-2, 0, -2), FLOAT3D(2, 10, 2))};
    return TRUE;
  }
};
VX_TEST_DOUBLE_RECORD(CBeamVictim, CEntity_DLLClass, "BeamVictim", TCI_BEAM_VICTIM);

} // namespace PyramidSpaceShipBeamTestClasses

namespace {

using namespace PyramidSpaceShipBeamTestClasses;

// The ship 300 above the ground, the target marker on the ground under it, the victim standing on the target,
// the two holders in the beam's way.
class PyramidSpaceShipBeamTest : public ClockedWorldTest {
protected:
  CPyramidSpaceShip *m_penShip = nullptr;
  CBeamVictim *m_penVictim = nullptr;
  CEntity *m_penTarget = nullptr;
  CModelHolder2 *m_penBeam = nullptr;
  CModelHolder2 *m_penFlare = nullptr;

  void SetUp() override {
    ClockedWorldTest::SetUp();
    _pNetwork->ResetSession();
  }
  CModelHolder2 *NewHolder(const FLOAT3D &v) {
    auto *pen = static_cast<CModelHolder2 *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), CTFileName("Classes\\ModelHolder2.ecl")));
    pen->Initialize();
    return pen;
  }
  // The whole scene; the ship is started last, so that it names what is there.
  void Scene(BOOL bWithVictim = TRUE) {
    m_penTarget = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)),
                                    CTFileName("Classes\\PyramidSpaceShipMarker.ecl"));
    m_penTarget->Initialize();
    if (bWithVictim) {
      m_penVictim = static_cast<CBeamVictim *>(
          wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CBeamVictim_DLLClass));
      m_penVictim->Initialize();
    }
    // Where a level has them: the beam's model along the beam, the flare just above what it strikes.
    m_penBeam = NewHolder(FLOAT3D(0, 150, 0));
    m_penFlare = NewHolder(FLOAT3D(0, 12, 0));
    m_penShip = static_cast<CPyramidSpaceShip *>(wo.CreateEntity_t(
        CPlacement3D(FLOAT3D(0, 300, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\PyramidSpaceShip.ecl")));
    m_penShip->m_penBeamHitTarget = m_penTarget;
    m_penShip->m_penBeamHolder = m_penBeam;
    m_penShip->m_penHitPlaceFlare = m_penFlare;
    m_penShip->Initialize();
    // Past the start delay, into the main loop.
    Run(0.3f);
  }
  void Run(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  BOOL HasAttachment(INDEX i) const { return m_penShip->GetModelObject()->GetAttachmentModel(i) != nullptr; }
  // The effectors of a type there are now.
  std::vector<CEffector *> Effectors(EffectorEffectType eType) const {
    std::vector<CEffector *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      auto *penEffector = VX_AS(CEffector, pen);
      if (penEffector != nullptr && !penEffector->IsDestroyed() && penEffector->m_eType == eType)
        apen.push_back(penEffector);
    }
    return apen;
  }
  // Runs tick by tick, calling the observer after each.
  template <class Observe> void Watch(TIME tm, const Observe &pObserve) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    while (wo.CurrentTime() < tmEnd - 0.001f) {
      wo.Tick();
      pObserve();
    }
  }
  static UBYTE Alpha(const CEntity *pen) { return UBYTE(pen->GetModelObject()->mo_colBlendColor & 0xFF); }
  void Shade() {
    FLOAT3D vLight;
    COLOR colLight, colAmbient;
    EXPECT_FALSE(m_penShip->AdjustShadingParameters(vLight, colLight, colAmbient));
  }
};

// Only a ship stopped at its destination opens its plates, and only open plates fire; a trigger in any other
// state changes nothing.
TEST_F(PyramidSpaceShipBeamTest, TriggersActByState) {
  struct Case {
    PSSState eState;
    PSSState eAfter;
    BOOL bPlatesOpen;
    BOOL bFiring;
  };
  const Case acCases[] = {
      {PSSS_IDLE, PSSS_IDLE, FALSE, FALSE},
      {PSSS_MOVING, PSSS_MOVING, FALSE, FALSE},
      {PSSS_REACHED_DESTINATION, PSSS_KILLING_BEAM_FIREING, TRUE, FALSE},
      {PSSS_KILLING_BEAM_FIREING, PSSS_KILLING_BEAM_FIREING, FALSE, TRUE},
      {PSSS_KILLING_BEAM_DEACTIVATED, PSSS_KILLING_BEAM_DEACTIVATED, FALSE, TRUE},
      {PSSS_DOORS_CLOSED, PSSS_DOORS_CLOSED, FALSE, FALSE},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(PSSState_enum.NameForValue(c.eState));
    wo.Clear();
    Scene();
    m_penShip->m_eState = c.eState;
    Send(m_penShip, ETrigger());
    Run(0.1f);
    EXPECT_EQ(m_penShip->m_eState, c.eAfter);
    EXPECT_EQ(HasAttachment(11), c.bPlatesOpen);
    EXPECT_EQ(HasAttachment(1), c.bPlatesOpen);
    EXPECT_EQ(HasAttachment(2), c.bPlatesOpen);
    // A beam on its way runs above the main loop.
    EXPECT_EQ(m_penShip->GetStateCount() > 1, c.bFiring);
    EXPECT_EQ(m_penShip->m_bHarmlessBeam, c.eState == PSSS_KILLING_BEAM_DEACTIVATED);
  }
}

// Opening the plates changes the animations of the ship's own lights named "Pulsating" and "Motors", looping;
// other lights, other children and lights elsewhere keep theirs.
TEST_F(PyramidSpaceShipBeamTest, OpenPlatesChangeTheShipsOwnLights) {
  Scene();
  auto NewLight = [&](const char *strName, BOOL bChild) {
    auto *pen = static_cast<CLight *>(wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 300, 0), ANGLE3D(0, 0, 0)),
                                                        CTFileName("Classes\\Light.ecl")));
    pen->m_strName = strName;
    pen->Initialize();
    if (bChild) pen->SetParent(m_penShip);
    return pen;
  };
  CLight *penPulsating = NewLight("Pulsating", TRUE);
  CLight *penMotors = NewLight("Motors", TRUE);
  CLight *penOther = NewLight("Other", TRUE);
  CLight *penElsewhere = NewLight("Pulsating", FALSE);
  const INDEX iBefore = penOther->m_iLightAnimation;
  m_penShip->m_eState = PSSS_REACHED_DESTINATION;
  Send(m_penShip, ETrigger());
  EXPECT_EQ(penPulsating->m_iLightAnimation, 3);
  EXPECT_EQ(penMotors->m_iLightAnimation, 4);
  EXPECT_EQ(penOther->m_iLightAnimation, iBefore);
  EXPECT_EQ(penElsewhere->m_iLightAnimation, iBefore);
}

// A re-routing marker sends a ship that was never activated nowhere; once activated, it re-routes it.
TEST_F(PyramidSpaceShipBeamTest, AForcedPathMovesOnlyAStartedShip) {
  Scene();
  auto NewMarker = [&](const FLOAT3D &v) {
    auto *pen = static_cast<CPyramidSpaceShipMarker *>(wo.CreateEntity_t(
        CPlacement3D(v, ANGLE3D(0, 0, 0)), CTFileName("Classes\\PyramidSpaceShipMarker.ecl")));
    pen->m_fDeltaTime = 1.0f;
    return pen;
  };
  CPyramidSpaceShipMarker *penA = NewMarker(FLOAT3D(0, 300, 0));
  CPyramidSpaceShipMarker *penB = NewMarker(FLOAT3D(50, 300, 0));
  penA->m_penTarget = penB;
  penB->m_penTarget = penA;
  penA->Initialize();
  penB->Initialize();
  EForcePathMarker eForce;
  eForce.penForcedPath = penA;
  Send(m_penShip, eForce);
  EXPECT_EQ(m_penShip->m_eState, PSSS_IDLE);
  EXPECT_FALSE(m_penShip->m_bMoving);
  EXPECT_EQ(m_penShip->m_penTarget, nullptr);

  Send(m_penShip, EActivate());
  EXPECT_EQ(m_penShip->GetRenderType(), RT_MODEL);
  Send(m_penShip, eForce);
  EXPECT_EQ(m_penShip->m_eState, PSSS_MOVING);
  EXPECT_TRUE(m_penShip->m_bMoving);
  EXPECT_EQ(m_penShip->m_penTarget.get(), penA);
  // A stop from the environment halts the flight where it is, the state kept.
  Run(0.5f);
  Send(m_penShip, EEnvironmentStop());
  const FLOAT3D vStopped = m_penShip->GetPlacement().pl_PositionVector;
  Run(0.5f);
  EXPECT_EQ(m_penShip->GetPlacement().pl_PositionVector, vStopped);
  EXPECT_EQ(m_penShip->m_eState, PSSS_MOVING);
}

// With the tick 0.05 and the damage multiplier 1 the beam deals 62.5 a tick as bullet damage, each hit
// followed by the beam's event; a ring falls every 0.5 s, 16 in all, about ten damage ticks each; one
// lightning strikes up from the target. After a deactivation the beam is harmless: no damage, no event, no
// lightning from the target, the rings fall still, and the plates close after it.
TEST_F(PyramidSpaceShipBeamTest, TheBeamHurtsWhatItsRayHitsUnlessHarmless) {
  for (BOOL bHarmless : {FALSE, TRUE}) {
    SCOPED_TRACE(bHarmless ? "harmless" : "killing");
    wo.Clear();
    Scene();
    m_penShip->m_eState = PSSS_REACHED_DESTINATION;
    const TIME tmOrder = wo.CurrentTime();
    Send(m_penShip, ETrigger());
    if (bHarmless) Send(m_penShip, EDeactivate());
    Send(m_penShip, ETrigger());
    std::set<ULONG> aulRings;
    std::set<ULONG> aulTargetLightnings;
    TIME tmBeamOn = -1.0f;
    Watch(25.0f, [&] {
      if (tmBeamOn < 0.0f && m_penShip->m_tmBeamStart > -1.0f) tmBeamOn = m_penShip->m_tmBeamStart;
      for (CEffector *pen : Effectors(EFT_MOVING_RING))
        aulRings.insert(pen->en_ulID);
      for (CEffector *pen : Effectors(EFT_LIGHTNING)) {
        if (pen->GetPlacement().pl_PositionVector == FLOAT3D(0, 0, 0))
          aulTargetLightnings.insert(pen->en_ulID);
      }
    });
    // The build-up: the probe, 2 s of warm-up, 1.5 s of rim lightnings and 1 s of the big flare.
    const TIME tmProbe = m_penShip->GetModelObject()->GetAnimLength(1);
    EXPECT_NEAR(tmBeamOn - tmOrder, tmProbe + 2.0f + 1.5f + 1.0f, 0.11f);
    EXPECT_EQ(aulRings.size(), 16u);
    EXPECT_EQ(m_penShip->m_fRingsSpawned, 16.0f);
    EXPECT_EQ(aulTargetLightnings.size(), bHarmless ? 0u : 1u);
    if (bHarmless) {
      EXPECT_TRUE(m_penVictim->m_afDamage.empty());
      EXPECT_TRUE(m_penVictim->m_atmHitByBeam.empty());
      // The harmless beam goes on as the plates' closing, and the ship flies away (here on no path).
      EXPECT_FALSE(HasAttachment(11));
      EXPECT_FALSE(HasAttachment(1));
      EXPECT_EQ(m_penShip->m_eState, PSSS_MOVING);
    } else {
      ASSERT_FALSE(m_penVictim->m_afDamage.empty());
      for (size_t i = 0; i < m_penVictim->m_afDamage.size(); i++) {
        EXPECT_FLOAT_EQ(m_penVictim->m_afDamage[i], 62.5f);
        EXPECT_EQ(m_penVictim->m_admtType[i], DMT_BULLET);
      }
      // 16 rounds of about ten ticks in 8 s of beam.
      EXPECT_GE(m_penVictim->m_afDamage.size(), 155u);
      EXPECT_LE(m_penVictim->m_afDamage.size(), 161u);
      EXPECT_EQ(m_penVictim->m_atmHitByBeam.size(), m_penVictim->m_afDamage.size());
      EXPECT_GE(m_penVictim->m_atmHitByBeam.front(), tmBeamOn);
      EXPECT_LE(m_penVictim->m_atmHitByBeam.back(), tmBeamOn + 8.5f);
      // A killing beam leaves the plates open for the next.
      EXPECT_TRUE(HasAttachment(11));
      EXPECT_EQ(m_penShip->m_eState, PSSS_KILLING_BEAM_FIREING);
    }
    // Back in the main loop, the beam's times off.
    EXPECT_EQ(m_penShip->GetStateCount(), 1);
    EXPECT_EQ(m_penShip->m_tmBeamStart, -1.0f);
    EXPECT_EQ(m_penShip->m_tmBeamFadeStart, -1.0f);
  }
}

// While the beam burns its flare flickers between 200 and 255; in the fade both fall with the beam to 0, as
// does the beam's sound, and the hidden holders are editor models again, the flare back to opaque white.
TEST_F(PyramidSpaceShipBeamTest, TheFlareFlickersAndFadesWithTheBeam) {
  Scene();
  m_penShip->m_eState = PSSS_KILLING_BEAM_FIREING;
  Send(m_penShip, ETrigger());
  EXPECT_EQ(m_penBeam->GetRenderType(), RT_EDITORMODEL);
  UBYTE ubLow = 255, ubHigh = 0;
  INDEX ctBurning = 0;
  std::vector<UBYTE> aubBeamFade;
  std::vector<UBYTE> aubFlareFade;
  std::vector<FLOAT> afVolume;
  BOOL bHidden = FALSE;
  Watch(20.0f, [&] {
    if (bHidden) return;
    Shade();
    if (m_penShip->m_tmBeamStart > -1.0f && m_penShip->m_tmBeamFadeStart == -1.0f) {
      EXPECT_EQ(m_penBeam->GetRenderType(), RT_MODEL);
      EXPECT_EQ(m_penFlare->GetRenderType(), RT_MODEL);
      EXPECT_EQ(Alpha(m_penBeam), 255);
      ubLow = std::min(ubLow, Alpha(m_penFlare));
      ubHigh = std::max(ubHigh, Alpha(m_penFlare));
      ctBurning++;
    } else if (m_penShip->m_tmBeamFadeStart > -1.0f) {
      afVolume.push_back(m_penShip->m_soBeam.so_f3DVolume);
      aubBeamFade.push_back(Alpha(m_penBeam));
      aubFlareFade.push_back(Alpha(m_penFlare));
    } else if (ctBurning > 0) {
      bHidden = TRUE;
      EXPECT_EQ(m_penBeam->GetRenderType(), RT_EDITORMODEL);
      EXPECT_EQ(m_penFlare->GetRenderType(), RT_EDITORMODEL);
      EXPECT_EQ(m_penFlare->GetModelObject()->mo_colBlendColor, 0xFFFFFFFFUL);
    }
  });
  EXPECT_TRUE(bHidden);
  EXPECT_GT(ctBurning, 150);
  EXPECT_GE(ubLow, 200);
  EXPECT_LT(ubLow, 215);
  EXPECT_GT(ubHigh, 240);
  ASSERT_GE(aubBeamFade.size(), 30u);
  EXPECT_TRUE(std::is_sorted(aubBeamFade.rbegin(), aubBeamFade.rend()));
  EXPECT_LE(aubBeamFade.back(), 13);
  for (size_t i = 0; i < aubFlareFade.size(); i++)
    EXPECT_LE(aubFlareFade[i], aubBeamFade[i]);
  // The beam's sound fades with it, from 2 to 0.
  EXPECT_TRUE(std::is_sorted(afVolume.rbegin(), afVolume.rend()));
  EXPECT_GT(afVolume.front(), 1.8f);
  EXPECT_LT(afVolume.back(), 0.15f);
}

// Holders that are missing or of another class are left alone, and without a target marker the beam shows
// only its build-up: no damage, no falling rings, no lightning from the target; the beam still runs its
// course.
TEST_F(PyramidSpaceShipBeamTest, MissingOrForeignHoldersAndTargetAreSkipped) {
  Scene();
  // The victim is no model holder: the beam must neither show nor tint it.
  m_penVictim->GetModelObject()->mo_colBlendColor = 0x12345678UL;
  m_penShip->m_penBeamHolder = m_penVictim;
  m_penShip->m_penHitPlaceFlare = nullptr;
  m_penShip->m_penBeamHitTarget = nullptr;
  m_penShip->m_eState = PSSS_KILLING_BEAM_FIREING;
  Send(m_penShip, ETrigger());
  size_t ctRings = 0;
  Watch(20.0f, [&] {
    Shade();
    ctRings += Effectors(EFT_MOVING_RING).size();
  });
  EXPECT_EQ(ctRings, 0u);
  EXPECT_TRUE(m_penVictim->m_afDamage.empty());
  EXPECT_EQ(m_penVictim->GetModelObject()->mo_colBlendColor, 0x12345678UL);
  EXPECT_EQ(m_penVictim->GetRenderType(), RT_MODEL);
  EXPECT_EQ(m_penShip->GetStateCount(), 1);
}

// The automatic sequence builds up at once and fires twice, the second beam harmless even with no wait
// between them; then the plates close and the ship takes its fly-away path (started twice in the closing
// tick, to the same effect).
TEST_F(PyramidSpaceShipBeamTest, TheAutomaticSequenceFiresTwiceThenLeaves) {
  Scene();
  m_penShip->m_fWaitAfterKillingBeam = 0.0f;
  const TIME tmStart = wo.CurrentTime();
  Send(m_penShip, EEnvironmentStart());
  EXPECT_EQ(m_penShip->GetRenderType(), RT_MODEL);
  EXPECT_TRUE(HasAttachment(11));
  std::vector<TIME> atmBeams;
  Watch(40.0f, [&] {
    if (m_penShip->m_tmBeamStart > -1.0f && (atmBeams.empty() || atmBeams.back() != m_penShip->m_tmBeamStart))
      atmBeams.push_back(m_penShip->m_tmBeamStart);
  });
  ASSERT_EQ(atmBeams.size(), 2u);
  // No build-up waits: the beam comes on in the tick of the order.
  EXPECT_NEAR(atmBeams[0], tmStart, 0.051f);
  // Between the beams: its 8 s, the 2 s fade, 2 s of rest and the probe's return.
  EXPECT_NEAR(atmBeams[1] - atmBeams[0], 8.0f + 2.0f + 2.0f + m_penShip->GetModelObject()->GetAnimLength(2),
              0.2f);
  ASSERT_FALSE(m_penVictim->m_atmHitByBeam.empty());
  EXPECT_LT(m_penVictim->m_atmHitByBeam.back(), atmBeams[1]);
  EXPECT_FALSE(HasAttachment(11));
  EXPECT_FALSE(m_penShip->m_bImmediate);
  EXPECT_EQ(m_penShip->m_eState, PSSS_MOVING);
  EXPECT_EQ(m_penShip->GetStateCount(), 1);
}

// A beam saved at any point of its course runs on as the straight run.
TEST_F(PyramidSpaceShipBeamTest, ABeamSavedMidWayRunsOnAsStraight) {
  auto MakeBeam = [](CWorld &woMade) {
    CEntity *penTarget = woMade.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)),
                                               CTFileName("Classes\\PyramidSpaceShipMarker.ecl"));
    penTarget->Initialize();
    // A colliding model holder stands in the beam: a body of the library's, which a saved world can name.
    auto *penVictim = static_cast<CModelHolder2 *>(woMade.CreateEntity_t(
        CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\ModelHolder2.ecl")));
    penVictim->m_bColliding = TRUE;
    penVictim->Initialize();
    auto *penShip = static_cast<CPyramidSpaceShip *>(woMade.CreateEntity_t(
        CPlacement3D(FLOAT3D(0, 300, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\PyramidSpaceShip.ecl")));
    penShip->m_penBeamHitTarget = penTarget;
    penShip->Initialize();
    // Into the main loop, which takes the orders.
    woMade.RunTicks(6);
    penShip->m_eState = PSSS_REACHED_DESTINATION;
    penShip->SendEvent(ETrigger());
    penShip->SendEvent(ETrigger());
  };
  SaveContinue::ExpectContinuesAsStraight(MakeBeam, 300, {3, 30, 110, 120, 121, 200, 280});
}

} // namespace
