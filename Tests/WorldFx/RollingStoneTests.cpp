// The rolling stone: the coupling of speed and spin at a contact (a slide, a spin, a stone at rest, a spin
// about the normal, no stretch), the spin taken back from a rotation, contact damage, the bounce and rolling
// sounds, the spin over ticks and between them, the push, and a stone rolling on a floor into a wall: the
// bounce, the break on a hard hit with its debris and death target, and the roll saved and continued.
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "world_fx/RollingStone.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Math/Quaternion.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cmath>
#include <string>
#include <vector>

namespace RollingStoneTestClasses {

// Records the damage it takes.
class CStoneVictim : public CEntity {
public:
  std::vector<FLOAT> m_afDamage;
  std::vector<DamageType> m_admtType;
  void ReceiveDamage(CEntity *, DamageType dmtType, FLOAT fAmount, const FLOAT3D &,
                     const FLOAT3D &) override {
    m_afDamage.push_back(fAmount);
    m_admtType.push_back(dmtType);
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CStoneVictim, CEntity_DLLClass, "StoneVictim", TCI_STONE_VICTIM);

// Counts the triggers it is sent.
class CStoneDeathTarget : public CEntity {
public:
  INDEX m_ctTriggered = 0;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_ETrigger) return FALSE;
    m_ctTriggered++;
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CStoneDeathTarget, CEntity_DLLClass, "StoneDeathTarget", TCI_STONE_DEATH_TARGET);

} // namespace RollingStoneTestClasses

namespace {

using namespace RollingStoneTestClasses;

constexpr FLOAT Pi = 3.14159265f;
const FLOAT3D Up(0.0f, 1.0f, 0.0f);

// A floor 40 m wide, a wall across it at z = -20 (facing +z), both the world base's; the stone 25 m from
// the wall.
std::string ArenaText(const std::string &strStoneProperties) {
  return std::string("entity \"WorldBase\"\n  name \"Ground\"\n  start\nend\n"
                     "brush @Ground\n  box -20 -2 -40 20 0 20\nend\n"
                     "brush @Ground\n  box -20 0 -21 20 10 -20\nend\n"
                     "entity \"RollingStone\"\n  name \"Stone\"\n  position 0 0.5 5\n") +
         strStoneProperties + "  start\nend\n";
}

class RollingStoneTest : public ClockedWorldTest {
protected:
  CRollingStone *Load(const std::string &strStoneProperties = "") {
    try {
      LoadWorldText_t(wo, CTString(ArenaText(strStoneProperties).c_str()), "stone.world");
    } catch (const CTString &strError) {
      ADD_FAILURE() << strError.c_str();
      return nullptr;
    }
    for (CEntity *pen : wo.wo_apenEntities) {
      if (CEntity::IsOfClass(pen, "RollingStone")) return VX_AS(CRollingStone, pen);
    }
    return nullptr;
  }
  template <class Double> Double *New(CDLLEntityClass &dec) {
    auto *pen = static_cast<Double *>(wo.CreateEntity_t(CPlacement3D(), &dec));
    pen->Initialize();
    return pen;
  }
  void Run(INDEX ctTicks) {
    for (INDEX i = 0; i < ctTicks; i++)
      wo.Tick();
  }
};

void ExpectNear(const FLOAT3D &v, const FLOAT3D &vExpected, FLOAT fTolerance) {
  for (INDEX i = 1; i <= 3; i++)
    EXPECT_NEAR(v(i), vExpected(i), fTolerance) << "axis " << i;
}

TEST(RollingStoneCoupling, SpeedAndSpinMeetAtTheRollingValue) {
  // From a slide, 5/7 of the speed stays; from a spin, 2/7 of it becomes speed; either way they then roll.
  struct Case {
    FLOAT fLinear, fAngular, fRadius, fLinearAfter;
  } acs[] = {{7.0f, 0.0f, 4.0f, 5.0f}, {0.0f, 7.0f, 2.0f, 4.0f}, {7.0f, 7.0f / 4.0f, 4.0f, 7.0f}};
  for (const Case &cs : acs) {
    FLOAT fLinear = cs.fLinear, fAngular = cs.fAngular;
    CoupleSpeeds(fLinear, fAngular, cs.fRadius);
    EXPECT_FLOAT_EQ(fLinear, cs.fLinearAfter);
    EXPECT_FLOAT_EQ(fAngular * cs.fRadius, fLinear);
  }
}

TEST(RollingStoneCoupling, TheSpinOfARotationStaysFiniteAtAndPastAWholeTurn) {
  // w rounded past 1 by a product of rotations reads as no spin, not NaN.
  struct Case {
    FLOATquat3D q;
    FLOAT fDegrees;
    FLOAT3D vAxis;
  } acs[] = {{FLOATquat3D(1.0000001f, 0.0f, 0.0f, 0.0f), 0.0f, FLOAT3D(1.0f, 0.0f, 0.0f)},
             {FLOATquat3D(-1.0000001f, 0.0f, 0.0f, 0.0f), 360.0f, FLOAT3D(1.0f, 0.0f, 0.0f)},
             {FLOATquat3D(std::cos(Pi / 4.0f), 0.0f, std::sin(Pi / 4.0f), 0.0f), 90.0f, Up}};
  for (const Case &cs : acs) {
    FLOAT3D vAxis;
    FLOAT fDegrees = -1.0f;
    RotationToSpin(cs.q, vAxis, fDegrees);
    EXPECT_NEAR(fDegrees, cs.fDegrees, 1e-3f);
    ExpectNear(vAxis, cs.vAxis, 1e-5f);
  }
}

TEST_F(RollingStoneTest, RollingOnAPlaneCouplesSlideAndSpin) {
  CRollingStone *pen = Load();
  ASSERT_NE(pen, nullptr);
  const FLOAT fRadius = 4.0f;
  const FLOAT AnySpin = -1.0f;
  struct Case {
    const char *strWhat;
    FLOAT fStretch;
    FLOAT3D vSpeed;
    FLOAT fSpin;
    FLOAT3D vAxis;
    FLOAT3D vSpeedAfter;
    FLOAT fSpinAfter;
    FLOAT3D vAxisAfter;
  } acs[] = {
      // A slide along x keeps 5/7 of its speed and rolls about -z... (x cross up is +z).
      {"slide", 1.0f, FLOAT3D(7.0f, 0.0f, 0.0f), 0.0f, FLOAT3D(0.0f, 0.0f, 1.0f), FLOAT3D(5.0f, 0.0f, 0.0f),
       5.0f / fRadius * 180.0f / Pi, FLOAT3D(0.0f, 0.0f, 1.0f)},
      // A spin about z drives the ball along up x z = +x with 2/7 of it, keeping 2/7 of the spin.
      {"spin", 1.0f, FLOAT3D(0.0f, 0.0f, 0.0f), 70.0f, FLOAT3D(0.0f, 0.0f, 1.0f),
       FLOAT3D(2.0f / 7.0f * 70.0f * Pi / 180.0f * fRadius, 0.0f, 0.0f), 20.0f, FLOAT3D(0.0f, 0.0f, 1.0f)},
      // Slower than 1 m/s and 1 degree a second: stopped.
      {"rest", 1.0f, FLOAT3D(0.5f, 0.0f, 0.5f), 0.5f, FLOAT3D(0.0f, 0.0f, 1.0f), FLOAT3D(0.0f, 0.0f, 0.0f),
       0.0f, FLOAT3D(0.0f, 0.0f, 1.0f)},
      // A spin about the normal drives nothing and is kept.
      {"spin about the normal", 1.0f, FLOAT3D(0.0f, 0.0f, 0.0f), 70.0f, Up, FLOAT3D(0.0f, 0.0f, 0.0f), 70.0f,
       Up},
      // Faster than a turn a second: the push of the default start speed keeps 5/7 and rolls at it, and a
      // stone rolling so fast rolls on as it was, its spin not read back as a slower one.
      {"fast slide", 1.0f, FLOAT3D(50.0f, 0.0f, 0.0f), 0.0f, FLOAT3D(0.0f, 0.0f, 1.0f),
       FLOAT3D(250.0f / 7.0f, 0.0f, 0.0f), 250.0f / 7.0f / fRadius * 180.0f / Pi, FLOAT3D(0.0f, 0.0f, 1.0f)},
      {"fast roll", 1.0f, FLOAT3D(250.0f / 7.0f, 0.0f, 0.0f), 250.0f / 7.0f / fRadius * 180.0f / Pi,
       FLOAT3D(0.0f, 0.0f, 1.0f), FLOAT3D(250.0f / 7.0f, 0.0f, 0.0f), 250.0f / 7.0f / fRadius * 180.0f / Pi,
       FLOAT3D(0.0f, 0.0f, 1.0f)},
      // No stretch rolls as the smallest ball, spinning many turns a second.
      {"no stretch", 0.0f, FLOAT3D(7.0f, 0.0f, 0.0f), 0.0f, FLOAT3D(0.0f, 0.0f, 1.0f),
       FLOAT3D(5.0f, 0.0f, 0.0f), AnySpin, FLOAT3D(0.0f, 0.0f, 0.0f)},
  };
  for (const Case &cs : acs) {
    SCOPED_TRACE(cs.strWhat);
    pen->m_fStretch = cs.fStretch;
    pen->en_vCurrentTranslationAbsolute = cs.vSpeed;
    pen->m_fRotationSpeed = cs.fSpin;
    pen->m_vRotationAxis = cs.vAxis;
    pen->RollOnPlane(Up);
    ExpectNear(pen->en_vCurrentTranslationAbsolute, cs.vSpeedAfter, 1e-4f);
    if (cs.fSpinAfter == AnySpin) {
      EXPECT_TRUE(std::isfinite(pen->m_fRotationSpeed));
      EXPECT_NEAR(pen->m_vRotationAxis.Length(), 1.0f, 1e-4f);
      continue;
    }
    EXPECT_NEAR(pen->m_fRotationSpeed, cs.fSpinAfter, cs.fSpinAfter * 1e-4f + 1e-4f);
    ExpectNear(pen->m_vRotationAxis, cs.vAxisAfter, 1e-4f);
  }
}

TEST_F(RollingStoneTest, ContactDamageGoesBySpeedOrIsFixedButNeverAtRest) {
  struct Case {
    BOOL bFixed;
    FLOAT fSpeed;
    std::vector<FLOAT> afDamage;
  } acs[] = {{FALSE, 0.0f, {0.0f}}, {FALSE, 20.0f, {2000.0f}}, {TRUE, 0.0f, {}}, {TRUE, 20.0f, {1000.0f}}};
  for (const Case &cs : acs) {
    SCOPED_TRACE(testing::Message() << "fixed " << cs.bFixed << ", speed " << cs.fSpeed);
    wo.Clear();
    CRollingStone *pen = Load(cs.bFixed ? "  \"Fixed damage\" = TRUE\n" : "");
    ASSERT_NE(pen, nullptr);
    CStoneVictim *penVictim = New<CStoneVictim>(CStoneVictim_DLLClass);
    // The stone rolls into the victim at that speed this tick.
    pen->en_vCurrentTranslationAbsolute = FLOAT3D(0.0f, 0.0f, -cs.fSpeed);
    pen->DoMoving();
    pen->OnTouch(penVictim, FLOAT3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(penVictim->m_afDamage, cs.afDamage);
    for (DamageType dmt : penVictim->m_admtType)
      EXPECT_EQ(dmt, DMT_CANNONBALL);
  }
}

TEST_F(RollingStoneTest, BounceSoundsGoBySpeedOverFiveChannelsInTurn) {
  CRollingStone *pen = Load("  \"Stretch\" = 2\n");
  ASSERT_NE(pen, nullptr);
  struct Case {
    FLOAT fSpeed;
    BOOL bPlays;
    FLOAT fVolume, fPitch;
  } acs[] = {{1.0f, FALSE, 0.0f, 0.0f},
             {2.0f, TRUE, 0.2f, 0.232f},
             {10.0f, TRUE, 2.0f, 1.0f},
             {30.0f, TRUE, 2.0f, 1.0f}};
  for (const Case &cs : acs) {
    const INDEX iChannel = pen->m_iNextBounceChannel;
    CSoundObject &so = pen->BounceChannel(iChannel);
    so.Stop();
    pen->PlayBounceSound(cs.fSpeed);
    EXPECT_EQ(so.IsPlaying(), cs.bPlays) << cs.fSpeed;
    if (!cs.bPlays) {
      EXPECT_EQ(pen->m_iNextBounceChannel, iChannel);
      continue;
    }
    EXPECT_EQ(pen->m_iNextBounceChannel, (iChannel + 1) % CRollingStone::BounceChannels);
    EXPECT_NEAR(so.so_f3DVolume, cs.fVolume, 1e-5f);
    EXPECT_NEAR(so.so_fPitch, cs.fPitch, 1e-5f);
    EXPECT_FLOAT_EQ(so.so_fFalloff, 400.0f);
    EXPECT_FLOAT_EQ(so.so_fHotSpot, 200.0f);
  }
  // Five overlap; the sixth takes the first channel again.
  for (INDEX i = 0; i < CRollingStone::BounceChannels; i++)
    pen->BounceChannel(i).Stop();
  pen->m_iNextBounceChannel = 0;
  for (INDEX i = 0; i < CRollingStone::BounceChannels; i++)
    pen->PlayBounceSound(10.0f);
  for (INDEX i = 0; i < CRollingStone::BounceChannels; i++)
    EXPECT_TRUE(pen->BounceChannel(i).IsPlaying()) << i;
  EXPECT_EQ(pen->m_iNextBounceChannel, 0);
}

TEST_F(RollingStoneTest, TheRollingSoundStartsOnceScalesAndStops) {
  CRollingStone *pen = Load();
  ASSERT_NE(pen, nullptr);
  pen->UpdateRollingSound(5.0f);
  EXPECT_TRUE(pen->m_bRollSoundPlaying);
  EXPECT_TRUE(pen->m_soRoll.IsPlaying());
  EXPECT_NEAR(pen->m_soRoll.so_f3DVolume, 1.0f, 1e-6f);
  EXPECT_NEAR(pen->m_soRoll.so_fPitch, 0.4f, 1e-6f);
  const TIME tmMark = pen->m_soRoll.so_tmMark;
  pen->UpdateRollingSound(2.0f);
  EXPECT_NEAR(pen->m_soRoll.so_f3DVolume, 0.2f, 1e-6f);
  EXPECT_EQ(pen->m_soRoll.so_tmMark, tmMark) << "the loop is not started again";
  pen->UpdateRollingSound(1.0f);
  EXPECT_FALSE(pen->m_bRollSoundPlaying);
  EXPECT_FALSE(pen->m_soRoll.IsPlaying());
}

TEST_F(RollingStoneTest, TheSpinTurnsTheStoneEachTickAndIsInterpolatedBetween) {
  // Far above the floor, nothing touches it: it spins at 90 degrees a second about y.
  CRollingStone *pen = Load();
  ASSERT_NE(pen, nullptr);
  Run(3);
  pen->m_vRotationAxis = Up;
  pen->m_fRotationSpeed = 90.0f;
  pen->en_vCurrentTranslationAbsolute = FLOAT3D(0.0f, 0.0f, 0.0f);
  CPlacement3D pl = pen->GetPlacement();
  pl.pl_PositionVector(2) = 8.0f;
  pen->SetPlacement(pl);
  const FLOATquat3D qStart = pen->m_qRotation;
  Run(4);
  const FLOAT fStep = 90.0f * CTimer::TickQuantum * Pi / 180.0f;
  auto Turned = [&](FLOAT fAngle) {
    return FLOATquat3D(std::cos(fAngle / 2.0f), 0.0f, std::sin(fAngle / 2.0f), 0.0f) * qStart;
  };
  const FLOATquat3D qNow = Turned(4.0f * fStep);
  EXPECT_NEAR(pen->m_qRotation % qNow, 1.0f, 1e-5f);
  EXPECT_NEAR(pen->m_qLastRotation % Turned(3.0f * fStep), 1.0f, 1e-5f);
  EXPECT_NEAR(pen->LerpedRotation(0.5f) % Turned(3.5f * fStep), 1.0f, 1e-5f);

  // The drawn stone takes the interpolated rotation.
  _pTimer->tm_fLerpFactor = 0.5f;
  FLOAT fMip = 3.0f;
  pen->AdjustMipFactor(fMip);
  EXPECT_EQ(fMip, 0.0f);
  CAttachmentModelObject *pamo = pen->GetModelObject()->GetAttachmentModel(0);
  ASSERT_NE(pamo, nullptr);
  FLOATmatrix3D m;
  MakeRotationMatrix(m, pamo->amo_plRelative.pl_OrientationAngle);
  FLOATquat3D qDrawn;
  qDrawn.FromMatrix(m);
  EXPECT_NEAR(std::fabs(qDrawn % Turned(3.5f * fStep)), 1.0f, 1e-4f);
}

TEST_F(RollingStoneTest, TheEnginesMovementTakesDecelerationAndBounceByMeaning) {
  const CRollingStone *pen = Load("  \"Bounce\" = 0.25\n  \"Deceleration\" = 0.75\n");
  ASSERT_NE(pen, nullptr);
  const CMovableEntity enDefault;
  EXPECT_EQ(pen->en_fAcceleration, 0.75f);
  EXPECT_EQ(pen->en_fDeceleration, 0.75f);
  EXPECT_EQ(pen->en_fBounceDampParallel, 0.25f);
  EXPECT_EQ(pen->en_fBounceDampNormal, 0.25f);
  EXPECT_EQ(pen->en_fCollisionSpeedLimit, 45.0f);
  EXPECT_EQ(pen->en_fCollisionDamageFactor, 10.0f);
  // The step heights are not movement dampings.
  EXPECT_EQ(pen->en_fStepUpHeight, enDefault.en_fStepUpHeight);
  EXPECT_EQ(pen->en_fStepDnHeight, enDefault.en_fStepDnHeight);
}

TEST_F(RollingStoneTest, EachTriggerPushesAgain) {
  CRollingStone *pen = Load("  \"Start Speed\" = 10\n  \"Start Direction\" = 90 0 0\n");
  ASSERT_NE(pen, nullptr);
  Run(5);
  FLOAT3D vDirection;
  AnglesToDirectionVector(ANGLE3D(90.0f, 0.0f, 0.0f), vDirection);
  pen->en_vCurrentTranslationAbsolute = FLOAT3D(0.0f, 0.0f, 0.0f);
  pen->SendEvent(ETrigger());
  pen->SendEvent(ETrigger());
  wo.HandleSentEvents();
  ExpectNear(pen->en_vCurrentTranslationAbsolute, vDirection * 20.0f, 1e-4f);
}

TEST_F(RollingStoneTest, PushedAlongTheFloorItRollsAndBouncesOffTheWall) {
  CRollingStone *pen = Load("  \"Start Speed\" = 20\n");
  ASSERT_NE(pen, nullptr);
  Run(10);
  pen->SendEvent(ETrigger());
  Run(6);
  // Rolling toward the wall: the spin matches the speed, about +x for a roll toward -z.
  const FLOAT fSpeed = pen->en_vCurrentTranslationAbsolute.Length();
  ASSERT_GT(fSpeed, 5.0f);
  EXPECT_LT(pen->en_vCurrentTranslationAbsolute(3), 0.0f);
  EXPECT_NEAR(pen->m_fRotationSpeed, fSpeed / pen->Radius() * 180.0f / Pi, 1.0f);
  EXPECT_GT(pen->m_vRotationAxis(1), 0.99f);
  EXPECT_TRUE(pen->m_bRollSoundPlaying);
  // Into the wall and back.
  Run(40);
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_GT(pen->en_vCurrentTranslationAbsolute(3), 0.0f);
  EXPECT_GT(pen->m_iNextBounceChannel, 0);
}

TEST_F(RollingStoneTest, AHardHitOnABrushBreaksItIntoDebrisAndTriggersItsDeathTarget) {
  CRollingStone *pen = Load("  \"Start Speed\" = 1500\n");
  ASSERT_NE(pen, nullptr);
  CStoneDeathTarget *penGrave = New<CStoneDeathTarget>(CStoneDeathTarget_DLLClass);
  pen->m_penDeathTarget = penGrave;
  Run(10);
  const INDEX ctBefore = wo.GetEntitiesCount();
  pen->SendEvent(ETrigger());
  Run(3);
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(penGrave->m_ctTriggered, 1);
  INDEX ctDebris = 0;
  for (INDEX i = 0; i < wo.GetEntitiesCount(); i++) {
    if (CEntity::IsOfClass(wo.wo_apenEntities[(size_t)i], "Debris")) ctDebris++;
  }
  EXPECT_EQ(ctDebris, 12);
  EXPECT_GE(wo.GetEntitiesCount(), ctBefore + 11);
}

TEST_F(RollingStoneTest, ARollSavedAndContinuedRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(woMake,
                    CTString((ArenaText("  \"Start Speed\" = 25\n") +
                              "entity \"Trigger\"\n  name \"Go\"\n  \"Target 01\" = @Stone\n"
                              "  \"Auto start\" = TRUE\n  \"Wait\" = 0.5\n  start\nend\n")
                                 .c_str()),
                    "stone.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 80, {5, 12, 20, 30, 45});
}

} // namespace
