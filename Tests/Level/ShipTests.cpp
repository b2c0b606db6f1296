// Ships on their routes of ship markers: arrival, turning, rocking, what markers set, harbours, the route's
// end, the start by a player's touch, the warnings, block damage, a player riding a rocking ship, and a
// voyage saved and continued.
#include "LevelFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/Marker.h"
#include "level/Ship.h"
#include "level/ShipMarker.h"
#include "level/Trigger.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <string>
#include <vector>

namespace LevelTestClasses {

// A sail: a model whose animations the ship plays.
class CShipSail : public CMovableModelEntity {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    SetModel(CTFileName("Models\\Ships\\Sail.mdl"));
    return TRUE;
  }
};
VX_DECLARE_CLASS_RECORD(CShipSail);
VX_TEST_DOUBLE_RECORD(CShipSail, CMovableModelEntity_DLLClass, "Ship Sail", TCI_SHIP_SAIL);

} // namespace LevelTestClasses

namespace {

using namespace LevelTestClasses;

const char *const _strSailClass = "Classes\\ShipSail.ecl";
const char *const _strShipRiderClass = "Classes\\ShipRider.ecl";

// The deck: 4 m wide, 8 m long, its top at the ship's position.
const FLOATaabbox3D _boxDeck(FLOAT3D(-2, -0.5f, -4), FLOAT3D(2, 0, 4));

CShipMarker *NewShipMarker(CWorld &wo, const FLOAT3D &v) {
  return static_cast<CShipMarker *>(
      wo.CreateEntity_t(CPlacement3D(v, ANGLE3D()), CTFileName("Classes\\ShipMarker.ecl")));
}

// Markers at the positions, each the next one's predecessor, started.
std::vector<CShipMarker *> NewShipRoute(CWorld &wo, const std::vector<FLOAT3D> &av) {
  std::vector<CShipMarker *> apsm;
  for (const FLOAT3D &v : av)
    apsm.push_back(NewShipMarker(wo, v));
  for (size_t i = 0; i + 1 < apsm.size(); i++)
    apsm[i]->m_penTarget = apsm[i + 1];
  for (CShipMarker *psm : apsm)
    psm->Initialize();
  return apsm;
}

class ShipTest : public LevelTest {
protected:
  CEntity *penSail = nullptr;

  // A ship at the position, sailing for the target, with a sail unless told otherwise; started, its deck
  // added.
  CShip *NewShip(const CPlacement3D &pl, CEntity *penTarget, bool bSail = true) {
    CShip *pen = static_cast<CShip *>(wo.CreateEntity_t(pl, CTFileName("Classes\\Ship.ecl")));
    pen->m_penTarget = penTarget;
    if (bSail) {
      penSail = wo.CreateEntity_t(pl, &CShipSail_DLLClass);
      penSail->Initialize();
      pen->m_penSail = penSail;
      pen->m_iSailUpAnim = 1;
      pen->m_iSailDownAnim = 2;
      pen->m_iSailSailAnim = 3;
      pen->m_iSailWaveingAnim = 4;
    }
    pen->Initialize();
    wo.AddBrush(CBrush::BoxFaces(_boxDeck), pen);
    return pen;
  }
  CShip *ShipAt(const FLOAT3D &v, CEntity *penTarget, bool bSail = true) {
    return NewShip(CPlacement3D(v, ANGLE3D()), penTarget, bSail);
  }
  FLOAT3D Pos(const CEntity *pen) const { return pen->GetPlacement().pl_PositionVector; }
  // A marker of another class than the ship's, started.
  CMarker *PlainMarker(const FLOAT3D &v, const char *strName) {
    CMarker *pen = static_cast<CMarker *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D()), CTFileName("Classes\\Marker.ecl")));
    pen->m_strName = strName;
    pen->Initialize();
    return pen;
  }
  INDEX SailAnim() const { return penSail->GetModelObject()->ao_iCurrentAnim; }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> astr;
    for (const CTString &str : _pConsole->con_astrWarnings)
      astr.emplace_back(str.c_str());
    return astr;
  }
  static bool Warned(const std::string &strText) {
    for (const std::string &str : Warnings()) {
      if (str.find(strText) != std::string::npos) return true;
    }
    return false;
  }
};

// Closer than five ticks of travel (speed 10: 2.5 m) the ship has arrived and takes the next marker.
TEST_F(ShipTest, AShipWithinFiveTicksOfTravelHasArrived) {
  struct Case {
    FLOAT fDistance;
    bool bArrived;
  };
  for (const Case &c : {Case{2.4f, true}, Case{2.6f, false}}) {
    SCOPED_TRACE(c.fDistance);
    const std::vector<CShipMarker *> apsm =
        NewShipRoute(wo, {FLOAT3D(0, 0, -c.fDistance), FLOAT3D(0, 0, -40)});
    CShip *pen = ShipAt(FLOAT3D(), apsm[0]);
    pen->m_bMoving = TRUE;
    pen->SteerToTarget();
    EXPECT_EQ(pen->m_penTarget.get(), c.bArrived ? apsm[1] : apsm[0]);
    wo.Clear();
  }
}

// The heading rate is the heading error, wrapped and clamped to "Rotation [deg/s]"; it sails straight ahead.
TEST_F(ShipTest, TheShipTurnsByItsHeadingErrorUpToItsRotation) {
  struct Case {
    ANGLE aError;
    ANGLE aRate;
  };
  for (const Case &c : {Case{100, 30}, Case{10, 10}, Case{-100, -30}, Case{-10, -10}, Case{270, -30}}) {
    SCOPED_TRACE(c.aError);
    FLOAT3D vDir;
    AnglesToDirectionVector(ANGLE3D(20.0f + c.aError, 0, 0), vDir);
    CShipMarker *psm = NewShipRoute(wo, {vDir * 50.0f})[0];
    CShip *pen = NewShip(CPlacement3D(FLOAT3D(), ANGLE3D(20, 0, 0)), psm);
    pen->m_bMoving = TRUE;
    pen->SteerToTarget();
    EXPECT_NEAR(pen->en_aDesiredRotationRelative(1), c.aRate, 1e-3f);
    EXPECT_EQ(pen->en_aDesiredRotationRelative(2), 0.0f);
    EXPECT_EQ(pen->en_vDesiredTranslationRelative, FLOAT3D(0, 0, -10));
    wo.Clear();
  }
}

// Rocking V x sqrt(A^2 - b^2), at least 2 degrees a second, turning back near an end of the swing while still
// going outward.
TEST_F(ShipTest, TheRockingRateFollowsTheBankingAngle) {
  struct Case {
    FLOAT fV, fA;
    ANGLE aBanking;
    FLOAT fSign;
    FLOAT fRate;
    FLOAT fSignAfter;
  };
  const Case ac[] = {
      {10, 10, 0, 1, 100, 1},  {10, 10, 6, 1, 80, 1},    {10, 10, -6, -1, -80, -1}, {10, 10, 10, 1, -2, -1},
      {10, 10, -10, 1, 2, 1},  {10, 10, 12, 1, -2, -1},  {0, 10, 5, 1, 0, 1},       {1, 0, 0, 1, 2, 1},
      {1, 0, 0.5f, 1, -2, -1}, {1, 0, 0.5f, -1, -2, -1},
  };
  CShip *pen = ShipAt(FLOAT3D(), nullptr);
  for (const Case &c : ac) {
    SCOPED_TRACE(testing::Message() << c.fV << " " << c.fA << " " << c.aBanking << " " << c.fSign);
    pen->m_fRockingV = c.fV;
    pen->m_fRockingA = c.fA;
    pen->m_fRockSign = c.fSign;
    pen->SetPlacement(CPlacement3D(FLOAT3D(), ANGLE3D(0, 0, c.aBanking)));
    EXPECT_NEAR(pen->RockingSpeed(), c.fRate, 1e-3f);
    EXPECT_EQ(pen->m_fRockSign, c.fSignAfter);
  }
}

// A marker's values replace the ship's where they are not negative; its rocking blends in over its time.
TEST_F(ShipTest, AMarkerSetsTheNextLegAndBlendsTheRocking) {
  const std::vector<CShipMarker *> apsm = NewShipRoute(wo, {FLOAT3D(0, 0, -1), FLOAT3D(0, 0, -40)});
  CShipMarker *psm = apsm[0];
  // All defaults: only the acceleration changes; the rocking blends from itself to itself.
  CShip *pen = ShipAt(FLOAT3D(), psm);
  pen->m_fAcceleration = 3;
  pen->m_bMoving = TRUE;
  pen->SteerToTarget();
  EXPECT_EQ(pen->m_fSpeed, 10.0f);
  EXPECT_EQ(pen->m_fRotation, 30.0f);
  EXPECT_EQ(pen->m_fAcceleration, 10.0f);
  EXPECT_EQ(pen->m_fNextRockingV, pen->m_fOriginalRockingV);
  EXPECT_EQ(pen->m_fNextRockingA, pen->m_fOriginalRockingA);
  EXPECT_EQ(pen->m_tmRockingChange, 3.0f);
  wo.Clear();

  const std::vector<CShipMarker *> apsm2 = NewShipRoute(wo, {FLOAT3D(0, 0, -1), FLOAT3D(0, 0, -400)});
  apsm2[0]->m_fSpeed = 4;
  apsm2[0]->m_fRotation = 12;
  apsm2[0]->m_fAcceleration = 2;
  apsm2[0]->m_fRockingV = 2;
  apsm2[0]->m_fRockingA = 30;
  apsm2[0]->m_tmRockingChange = 2;
  pen = ShipAt(FLOAT3D(), apsm2[0]);
  pen->m_fRockingV = 1;
  pen->m_fRockingA = 10;
  wo.RunTicks(4);
  pen->m_bMoving = TRUE;
  pen->SteerToTarget();
  EXPECT_EQ(pen->m_penTarget.get(), apsm2[1]);
  EXPECT_EQ(pen->m_fSpeed, 4.0f);
  EXPECT_EQ(pen->m_fRotation, 12.0f);
  EXPECT_EQ(pen->m_fAcceleration, 2.0f);
  EXPECT_EQ(pen->en_fAcceleration, 2.0f);
  const TIME tmChange = pen->m_tmRockingChangeStart;
  EXPECT_EQ(tmChange, wo.CurrentTime());
  RunTo(tmChange + 1.0f);
  EXPECT_NEAR(pen->m_fRockingV, 1.5f, 1e-4f);
  EXPECT_NEAR(pen->m_fRockingA, 20.0f, 1e-3f);
  // The blend's last step, a tick before its end, is where the rocking stays.
  RunTo(tmChange + 3.0f);
  EXPECT_NEAR(pen->m_fRockingV, 1.975f, 1e-4f);
  EXPECT_NEAR(pen->m_fRockingA, 29.5f, 1e-3f);
}

// The whole voyage: the sail rolls down and waves; the ship waits until started, sails its markers, stops in
// the harbour rolling the sail up, sets out again on a trigger and a start, and stops at the route's end.
TEST_F(ShipTest, AShipSailsToItsHarbourWaitsThereAndSailsOnToTheRoutesEnd) {
  const std::vector<CShipMarker *> apsm =
      NewShipRoute(wo, {FLOAT3D(0, 0, -20), FLOAT3D(-10, 0, -40), FLOAT3D(-10, 0, -70)});
  apsm[1]->m_bHarbor = TRUE;
  CShip *pen = ShipAt(FLOAT3D(), apsm[0]);
  const TIME tmDown = penSail->GetModelObject()->GetAnimLength(2);
  RunTo(0.1f);
  EXPECT_EQ(SailAnim(), 2);
  RunTo(0.2f + tmDown);
  EXPECT_EQ(SailAnim(), 4);
  EXPECT_TRUE((penSail->GetModelObject()->ao_ulFlags & AOF_LOOPING) != 0);
  // Not sailing before the start: it only rocks where it is.
  RunTo(3.0f);
  EXPECT_EQ(Pos(pen), FLOAT3D());
  EXPECT_EQ(pen->en_aDesiredRotationRelative(1), 0.0f);
  Send(pen, EStart());
  EXPECT_EQ(SailAnim(), 3);
  EXPECT_TRUE(pen->m_bMoving);
  RunTo(12.0f);
  // In the harbour: stopped near it, the sail rolled up, its target moved on.
  EXPECT_FALSE(pen->m_bMoving);
  EXPECT_LT((Pos(pen) - apsm[1]->GetPlacement().pl_PositionVector).Length(), 2.5f);
  EXPECT_EQ(pen->m_penTarget.get(), apsm[2]);
  EXPECT_EQ(SailAnim(), 1);
  const FLOAT3D vInHarbour = Pos(pen);
  RunTo(14.0f);
  EXPECT_EQ(Pos(pen), vInHarbour);
  // A start does nothing in the harbour; a trigger rolls the sail down, and a start then sets out.
  Send(pen, EStart());
  EXPECT_EQ(SailAnim(), 1);
  Send(pen, ETrigger());
  EXPECT_EQ(SailAnim(), 2);
  RunTo(15.0f + tmDown);
  Send(pen, EStart());
  RunTo(22.0f);
  EXPECT_FALSE(pen->m_bMoving);
  EXPECT_LT((Pos(pen) - apsm[2]->GetPlacement().pl_PositionVector).Length(), 2.5f);
  EXPECT_EQ(pen->m_penTarget.get(), apsm[2]);
  const FLOAT3D vAtEnd = Pos(pen);
  RunTo(24.0f);
  EXPECT_EQ(Pos(pen), vAtEnd);
  EXPECT_TRUE(Warnings().empty()) << testing::PrintToString(Warnings());
}

// A player stepping on the waving ship sets it out, another body does not; the player rides the rocking deck
// unhurt.
TEST_F(ShipTest, APlayerSteppingOnTheShipSetsItOutAndRidesIt) {
  const std::vector<CShipMarker *> apsm = NewShipRoute(wo, {FLOAT3D(0, 0, -30), FLOAT3D(0, 0, -60)});
  CShip *pen = ShipAt(FLOAT3D(0, 1, 0), apsm[0]);
  pen->m_fRockingV = 1;
  RunTo(2.0f);
  CLevelMonster *penMonster = NewMonster(FLOAT3D(1, 1.5f, 2));
  RunTo(3.0f);
  EXPECT_GT(penMonster->m_rec.Count(EVENTCODE_ETouch), 0);
  EXPECT_FALSE(pen->m_bMoving);
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(-1, 1.5f, 2));
  const FLOAT fHealth = penPlayer->GetHealth();
  RunTo(3.5f);
  EXPECT_TRUE(pen->m_bMoving);
  RunTo(6.0f);
  EXPECT_LT(Pos(pen)(3), -15.0f);
  EXPECT_EQ(penPlayer->GetHealth(), fHealth);
  EXPECT_EQ(penPlayer->en_penReference.get(), pen);
  EXPECT_NEAR(Pos(penPlayer)(3) - Pos(pen)(3), 2.0f, 0.3f);
}

TEST_F(ShipTest, ATargetOfAnotherClassOrASailThatIsNoModelIsReportedAndCleared) {
  CShipMarker *psm = NewShipRoute(wo, {FLOAT3D(0, 0, -20)})[0];
  CMarker *penOther = PlainMarker(FLOAT3D(), "Crate");
  _pConsole->Clear();
  CShip *pen = ShipAt(FLOAT3D(), penOther);
  EXPECT_EQ(pen->m_penTarget.get(), nullptr);
  EXPECT_TRUE(Warned("Target 'Crate' is not of ShipMarker class!"));
  wo.Clear();

  _pConsole->Clear();
  psm = NewShipRoute(wo, {FLOAT3D(0, 0, -20)})[0];
  penOther = PlainMarker(FLOAT3D(), "Crate");
  pen = static_cast<CShip *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Ship.ecl")));
  pen->m_penTarget = psm;
  pen->m_penSail = penOther;
  pen->Initialize();
  EXPECT_EQ(pen->m_penSail.get(), nullptr);
  EXPECT_TRUE(Warned("Sail 'Crate' is not a model!"));
  EXPECT_FALSE(Warned("Ship will not work without a valid sail!"));
  RunTo(0.2f);
  // Without a sail it does nothing at all.
  EXPECT_TRUE(Warned("Ship will not work without a valid sail!"));
  EXPECT_TRUE(pen->en_aslStateStack.empty());
  Send(pen, EStart());
  RunTo(2.0f);
  EXPECT_FALSE(pen->m_bMoving);
  EXPECT_EQ(Pos(pen)(3), 0.0f);
}

TEST_F(ShipTest, WhatBlocksTheShipIsHurt) {
  CShip *pen = ShipAt(FLOAT3D(), nullptr);
  CLevelMonster *penMonster = NewMonster(FLOAT3D(0, 0, -6));
  RunTo(0.5f);
  EBlock eBlock;
  eBlock.penOther = penMonster;
  eBlock.plCollision = FLOATplane3D(FLOAT3D(0, 0, -1), FLOAT3D(0, 0, -5));
  Send(pen, eBlock);
  ASSERT_EQ(penMonster->m_rec.rec_aDamage.size(), 1u);
  EXPECT_EQ(penMonster->m_rec.rec_aDamage[0].dm_dmtType, DMT_SQUASHING);
  EXPECT_EQ(penMonster->m_rec.rec_aDamage[0].dm_fAmount, 10.0f);
  EXPECT_EQ(penMonster->m_rec.rec_aDamage[0].dm_penInflictor, pen);
}

// Broken routes: a marker that goes while the ship sails for it stops the ship where it is (it sailed on
// straight for ever); a next marker of another class ends the route with a report; markers that lie where the
// ship is take it one marker further a step rather than recurse without end.
TEST_F(ShipTest, ABrokenRouteStopsTheShip) {
  std::vector<CShipMarker *> apsm = NewShipRoute(wo, {FLOAT3D(0, 0, -40), FLOAT3D(0, 0, -80)});
  CShip *pen = ShipAt(FLOAT3D(), apsm[0]);
  RunTo(2.0f);
  Send(pen, EStart());
  RunTo(2.5f);
  ASSERT_TRUE(pen->m_bMoving);
  apsm[0]->Destroy();
  RunTo(3.0f);
  EXPECT_FALSE(pen->m_bMoving);
  const FLOAT3D vStopped = Pos(pen);
  RunTo(4.0f);
  EXPECT_EQ(Pos(pen), vStopped);
  wo.Clear();

  _pConsole->Clear();
  apsm = NewShipRoute(wo, {FLOAT3D(0, 0, -1)});
  CMarker *penOther = PlainMarker(FLOAT3D(0, 0, -50), "Buoy");
  apsm[0]->m_penTarget = penOther;
  pen = ShipAt(FLOAT3D(), apsm[0]);
  pen->m_bMoving = TRUE;
  pen->SteerToTarget();
  EXPECT_FALSE(pen->m_bMoving);
  EXPECT_EQ(pen->m_penTarget.get(), apsm[0]);
  EXPECT_TRUE(Warned("Target 'Buoy' is not of ShipMarker class!"));
  wo.Clear();

  apsm = NewShipRoute(wo, {FLOAT3D(), FLOAT3D()});
  apsm[1]->m_penTarget = apsm[0];
  pen = ShipAt(FLOAT3D(), apsm[0]);
  pen->m_bMoving = TRUE;
  pen->SteerToTarget();
  EXPECT_EQ(pen->m_penTarget.get(), apsm[1]);
  pen->SteerToTarget();
  EXPECT_EQ(pen->m_penTarget.get(), apsm[0]);
}

void MakeVoyage(CWorld &wo) {
  const std::vector<CShipMarker *> apsm =
      NewShipRoute(wo, {FLOAT3D(0, 1, -20), FLOAT3D(-10, 1, -40), FLOAT3D(-10, 1, -70)});
  apsm[1]->m_bHarbor = TRUE;
  apsm[1]->m_fRockingV = 2;
  CEntity *penSail = wo.CreateEntity_t(CPlacement3D(), CTFileName(_strSailClass));
  penSail->Initialize();
  CShip *pen = static_cast<CShip *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()), CTFileName("Classes\\Ship.ecl")));
  pen->m_penTarget = apsm[0];
  pen->m_penSail = penSail;
  pen->m_fRockingV = 1;
  pen->m_iSailDownAnim = 1;
  pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(_boxDeck), pen);
  CEntity *penRider =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(1, 1.01f, 1), ANGLE3D()), CTFileName(_strShipRiderClass));
  CMovableEntity *pme = static_cast<CMovableEntity *>(penRider);
  pme->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
  pme->SetCollisionFlags(ulMonsterFlags);
  pme->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
  pme->InitAsVoid();
  pme->en_RenderType = RT_MODEL;
  // Started two seconds in, once the sail waves.
  CTrigger *penStarter =
      static_cast<CTrigger *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Trigger.ecl")));
  penStarter->m_apenTarget[0] = pen;
  penStarter->m_aeetEvent[0] = EET_START;
  penStarter->m_bAutoStart = TRUE;
  penStarter->m_fWaitTime = 2.0f;
  penStarter->Initialize();
}

class ShipSaveContinueTest : public LibraryTest {
protected:
  void SetUp() override {
    LibraryTest::SetUp();
    _pClassRegistry->RegisterClass(_strSailClass, &CShipSail_DLLClass);
    _pClassRegistry->RegisterClass(_strShipRiderClass, &CLevelMonster_DLLClass);
  }
  void TearDown() override {
    _pClassRegistry->UnregisterClass(_strSailClass);
    _pClassRegistry->UnregisterClass(_strShipRiderClass);
    LibraryTest::TearDown();
  }
};

TEST_F(ShipSaveContinueTest, AVoyageRunsOnAsStraight) {
  // The voyage reaches its harbour with the rider on board.
  {
    CWorld wo;
    MakeVoyage(wo);
    wo.RunTicks(200);
    CShip *pen = nullptr;
    for (CEntity *penAny : wo.wo_apenEntities) {
      if (CEntity::IsOfClass(penAny, CLASSNAME_SHIP)) pen = static_cast<CShip *>(penAny);
    }
    ASSERT_NE(pen, nullptr);
    EXPECT_FALSE(pen->m_bMoving);
    EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -35.0f);
    wo.Clear();
  }
  SaveContinue::ExpectContinuesAsStraight(MakeVoyage, 200, {1, 3, 10, 40, 90, 150});
}

} // namespace
