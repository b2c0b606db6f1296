// Saved worlds: a world saved mid-run and loaded goes on exactly as the original; damaged saves load nothing.
#include "PhysicsFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/Network/CRC.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Physics.h>
#include <Engine/World/SavedWorld.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace PersistenceTestClasses {

using PhysicsTestClasses::ulBodyFlags;
constexpr ULONG ulDoorFlags = ECF_BRUSH | ECF_TEST(1);
constexpr SLONG STATE_Box_Walk = 0x07CB0001;
constexpr SLONG STATE_Door_Move = 0x07CC0001;

// A box that turns back every m_tmTurn seconds: timers, states and a property carry on across the save.
class CPersistBox : public CMovableModelEntity {
public:
  FLOAT m_tmTurn = 0.7f;
  CEntityPointer m_penTarget;
  // The time the world showed while the box was read from a save.
  TIME m_tmRead = -1.0f;
  // Boxes alive in the process, so that a test sees one that is never freed.
  static inline INDEX ctLive = 0;

  CPersistBox() { ctLive++; }
  ~CPersistBox() override { ctLive--; }
  void Read_t(CTStream *pstr) override {
    CMovableModelEntity::Read_t(pstr);
    m_tmRead = _pTimer->CurrentTick();
  }

  BOOL Main(const CEntityEvent &) {
    SetTimerAfter(m_tmTurn);
    Jump(1, STATE_Box_Walk, FALSE, EBegin());
    return TRUE;
  }
  BOOL H0x07cb0001_Main_01(const CEntityEvent &ee) {
    if (ee.ee_slEvent != EVENTCODE_ETimer) return TRUE;
    SetDesiredTranslation(-GetDesiredTranslation());
    SetTimerAfter(m_tmTurn);
    return TRUE;
  }
};

// A platform going up and down.
class CPersistDoor : public CMovableBrushEntity {
public:
  BOOL Main(const CEntityEvent &) {
    SetTimerAfter(0.8f);
    Jump(1, STATE_Door_Move, FALSE, EBegin());
    return TRUE;
  }
  BOOL H0x07cc0001_Main_01(const CEntityEvent &ee) {
    if (ee.ee_slEvent != EVENTCODE_ETimer) return TRUE;
    SetDesiredTranslation(-GetDesiredTranslation());
    SetTimerAfter(0.8f);
    return TRUE;
  }
};

class CPersistPlayer : public CPlayerEntity {
public:
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_PROPERTIES(CPersistBox){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x7CB0001, m_tmTurn, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x7CB0002, m_penTarget, "", 0, 0),
};
VX_NO_COMPONENTS(CPersistBox);
VX_STATES(CPersistBox){
    VX_STATE(1, -1, Main),
    VX_STATE(STATE_Box_Walk, -1, H0x07cb0001_Main_01),
};
VX_CLASS_RECORD_PLAIN(CPersistBox, VX_PROPERTY_COUNT(CPersistBox), 0, CMovableModelEntity_DLLClass,
                      "Persist Box", "", TCI_PERSIST_BOX);

VX_NO_PROPERTIES(CPersistDoor);
VX_NO_COMPONENTS(CPersistDoor);
VX_STATES(CPersistDoor){
    VX_STATE(1, -1, Main),
    VX_STATE(STATE_Door_Move, -1, H0x07cc0001_Main_01),
};
VX_CLASS_RECORD_PLAIN(CPersistDoor, 0, 0, CMovableBrushEntity_DLLClass, "Persist Door", "", TCI_PERSIST_DOOR);

VX_TEST_DOUBLE_RECORD(CPersistPlayer, CPlayerEntity_DLLClass, "Persist Player", TCI_PERSIST_PLAYER);

} // namespace PersistenceTestClasses

namespace {

using namespace PersistenceTestClasses;

const char *const _strBoxClass = "Classes\\PersistBox.ecl";
const char *const _strDoorClass = "Classes\\PersistDoor.ecl";
const char *const _strPlayerClass = "Classes\\PersistPlayer.ecl";
const char *const _strSaveName = "saved game test";

class Persistence : public ::testing::Test {
protected:
  CWorld wo;

  void SetUp() override {
    _pClassRegistry->RegisterClass(_strBoxClass, &CPersistBox_DLLClass);
    _pClassRegistry->RegisterClass(_strDoorClass, &CPersistDoor_DLLClass);
    _pClassRegistry->RegisterClass(_strPlayerClass, &CPersistPlayer_DLLClass);
  }
  void TearDown() override {
    wo.Clear();
    _pClassRegistry->UnregisterClass(_strBoxClass);
    _pClassRegistry->UnregisterClass(_strDoorClass);
    _pClassRegistry->UnregisterClass(_strPlayerClass);
  }

  CPersistBox *Box(const FLOAT3D &vPos, const FLOAT3D &vDesired, FLOAT fDensity = 5000.0f,
                   TIME tmTurn = 0.7f) {
    auto *pen = static_cast<CPersistBox *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), _strBoxClass));
    pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
    pen->SetCollisionFlags(ulBodyFlags);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 1.6f, 0.4f)),
                             FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 0.9f, 0.4f))};
    pen->en_fDensity = fDensity;
    pen->SetDesiredTranslation(vDesired);
    pen->m_tmTurn = tmTurn;
    pen->Initialize();
    pen->en_RenderType = RT_MODEL;
    return pen;
  }

  // Floor, ramp, a pool of water, a platform going up and down with a box on it, walkers, a faller, a
  // swimmer, a bouncing projectile and a player.
  void BuildWorld() {
    wo.wo_strName = "Persist";
    wo.wo_fsGravity = CForceStrength{FLOAT3D(0.0f, -1.0f, 0.0f), 25.0f};
    wo.wo_astSurfaceTypes = {CSurfaceType{"Standard"}, CSurfaceType{"Ice", 0.1f, 0.25f, 0.7f, 0x4}};
    wo.wo_actContentTypes = {CContentType{"Air", CTF_BREATHABLE},
                             CContentType{"Water", CTF_WATER | CTF_SWIMMABLE, 1000.0f, 2.0f, 7.0f, 0.5f}};
    wo.wo_aetEnvironmentTypes = {CEnvironmentType{"Hall", 3, 12.0f}};
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-30, -1, -30), FLOAT3D(30, 0, 30)), 0));
    // A ramp rising along +x to 3 m over 6 m.
    wo.AddBrush({CBrushFace{FLOATplane3D(FLOAT3D(0, -1, 0), 0.0f), 1, 0},
                 CBrushFace{FLOATplane3D(FLOAT3D(1, 0, 0), 6.0f), 1, 0},
                 CBrushFace{FLOATplane3D(FLOAT3D(0, 0, 1), 2.0f), 1, 0},
                 CBrushFace{FLOATplane3D(FLOAT3D(0, 0, -1), 2.0f), 1, 0},
                 CBrushFace{FLOATplane3D(FLOAT3D(-0.5f, 1, 0), 0.0f), 1, BPOF_SHOOTTHRU}});
    wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-15, 0, -5), FLOAT3D(-5, 3, 5))), 1, 0);

    auto *penDoor = static_cast<CPersistDoor *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(12, 0.5f, 0), ANGLE3D()), _strDoorClass));
    penDoor->InitAsBrush();
    penDoor->SetCollisionFlags(ulDoorFlags);
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-1.5f, 0, -1.5f), FLOAT3D(1.5f, 0.5f, 1.5f))),
                penDoor);
    penDoor->SetDesiredTranslation(FLOAT3D(0, 1.0f, 0));
    penDoor->Initialize();

    Box(FLOAT3D(-2, 0.01f, 8), FLOAT3D(2.5f, 0, 0.5f));             // walker on the floor
    Box(FLOAT3D(-1, 0.01f, 0), FLOAT3D(3.0f, 0, 0), 5000.0f, 3.0f); // walker up the ramp
    Box(FLOAT3D(4, 6.0f, -8), FLOAT3D());                           // faller
    Box(FLOAT3D(-10, 0.5f, 0), FLOAT3D(1.5f, 0, 1), 800);           // swimmer, lighter than water
    Box(FLOAT3D(12, 1.01f, 0), FLOAT3D());                          // rider on the platform
    CPersistBox *penProjectile = Box(FLOAT3D(0, 2.0f, 12), FLOAT3D());
    penProjectile->LaunchAsFreeProjectile(FLOAT3D(4.0f, 6.0f, -3.0f), nullptr);
    penProjectile->en_fBounceDampNormal = 0.6f;

    auto *penPlayer = static_cast<CPersistPlayer *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(5, 0.01f, 10), ANGLE3D(30, 0, 0)), _strPlayerClass));
    penPlayer->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY);
    penPlayer->SetCollisionFlags(ulBodyFlags);
    penPlayer->en_pcCharacter = CPlayerCharacter("Persist Player", "Blue");
    penPlayer->en_pcCharacter.GetSettings().SetModelName("Soldier");
    penPlayer->en_tmPing = 0.125f;
    penPlayer->en_plViewpoint = CPlacement3D(FLOAT3D(0, 1.7f, 0), ANGLE3D(0, -10, 0));
    penPlayer->en_plLastViewpoint = CPlacement3D(FLOAT3D(0, 1.6f, 0), ANGLE3D(0, -5, 0));
    penPlayer->SetPredictable(TRUE);
    penPlayer->Initialize();
    wo.SetPlayerEntity(0, penPlayer);
    CPlayerAction pa;
    pa.pa_ulButtons = 0x5;
    wo.SetPlayerAction(0, pa);
  }

  static std::vector<UBYTE> Save(CWorld &woSave) {
    CTMemoryStream strm(_strSaveName);
    woSave.Save_t(strm);
    return strm.GetBytes();
  }
  static void Load(CWorld &woLoad, const std::vector<UBYTE> &aub) {
    CTMemoryStream strm(_strSaveName);
    strm.SetBytes(aub);
    woLoad.Load_t(strm);
  }
  // Loading must fail with an error that names the stream and holds the text.
  static void ExpectLoadFails(CWorld &woTarget, const std::vector<UBYTE> &aub, const char *strText) {
    try {
      Load(woTarget, aub);
      ADD_FAILURE() << "loaded";
    } catch (const CTString &strError) {
      EXPECT_NE(strError.str_String.find(_strSaveName), std::string::npos) << strError.c_str();
      EXPECT_NE(strError.str_String.find(strText), std::string::npos) << strError.c_str();
    }
  }
  static ULONG Checksum(CWorld &woSum) {
    ULONG ulCRC;
    CRC_Start(ulCRC);
    woSum.ChecksumForSync(ulCRC, 1);
    return ulCRC;
  }
};

bool SameBits(const void *pv0, const void *pv1, size_t ct) {
  return std::memcmp(pv0, pv1, ct) == 0;
}

// Both worlds' movers, entity by entity: position, angles, velocity and states, bit for bit.
void ExpectSameMotion(const CWorld &wo0, const CWorld &wo1) {
  ASSERT_EQ(wo0.GetEntitiesCount(), wo1.GetEntitiesCount());
  for (INDEX i = 0; i < wo0.GetEntitiesCount(); i++) {
    const auto *pen0 = dynamic_cast<const CMovableEntity *>(wo0.wo_apenEntities[(size_t)i]);
    const auto *pen1 = dynamic_cast<const CMovableEntity *>(wo1.wo_apenEntities[(size_t)i]);
    ASSERT_NE(pen0, nullptr);
    ASSERT_NE(pen1, nullptr);
    SCOPED_TRACE("entity " + std::to_string(pen0->en_ulID));
    EXPECT_EQ(pen0->en_ulID, pen1->en_ulID);
    EXPECT_TRUE(SameBits(&pen0->GetPlacement(), &pen1->GetPlacement(), sizeof(CPlacement3D)));
    EXPECT_TRUE(SameBits(&pen0->en_vCurrentTranslationAbsolute, &pen1->en_vCurrentTranslationAbsolute,
                         sizeof(FLOAT3D)));
    EXPECT_EQ(pen0->en_aslStateStack, pen1->en_aslStateStack);
    EXPECT_EQ(pen0->IsOnGround(), pen1->IsOnGround());
  }
}

TEST_F(Persistence, LoadedWorldContinuesBitForBit) {
  BuildWorld();
  wo.RunTicks(23);
  // The scene is doing what it should when it is saved: someone stands on the ramp, someone swims, the
  // platform carries its rider.
  const auto *penRamp = static_cast<const CMovableEntity *>(wo.wo_apenEntities[2]);
  const auto *penSwimmer = static_cast<const CMovableEntity *>(wo.wo_apenEntities[4]);
  const auto *penRider = static_cast<const CMovableEntity *>(wo.wo_apenEntities[5]);
  ASSERT_NE(penRamp->en_pbpoStandOn, nullptr);
  ASSERT_EQ(penRamp->en_pbpoStandOn->bpo_pbrBrush, wo.wo_abrBrushes[1].get());
  ASSERT_GT(penSwimmer->en_fImmersionFactor, 0.0f);
  ASSERT_EQ(penRider->en_penReference.get(), wo.wo_apenEntities[0]);

  const std::vector<UBYTE> aubSaved = Save(wo);
  CWorld woLoaded;
  Load(woLoaded, aubSaved);

  EXPECT_EQ(Checksum(woLoaded), Checksum(wo));
  ExpectSameMotion(wo, woLoaded);
  // Everything saved comes back: the loaded world saves to the same bytes.
  EXPECT_TRUE(Save(woLoaded) == aubSaved);
  // Pointers come back as the loaded world's own.
  const auto *penRampLoaded = static_cast<const CMovableEntity *>(woLoaded.wo_apenEntities[2]);
  ASSERT_NE(penRampLoaded->en_pbpoStandOn, nullptr);
  EXPECT_EQ(penRampLoaded->en_pbpoStandOn, &woLoaded.wo_abrBrushes[1]->br_abpoPolygons[4]);
  EXPECT_EQ(woLoaded.wo_abrBrushes[2]->br_penEntity.get(), woLoaded.wo_apenEntities[0]);
  const auto *penPlayer = static_cast<const CPlayerEntity *>(woLoaded.GetPlayerEntity(0));
  ASSERT_NE(penPlayer, nullptr);
  EXPECT_EQ(penPlayer->GetCharacter(), CPlayerCharacter("Persist Player", "Blue"));
  EXPECT_EQ(penPlayer->GetCharacter().GetSettings().GetModelName(), "Soldier");
  EXPECT_EQ(penPlayer->en_tmPing, 0.125f);
  EXPECT_EQ(penPlayer->en_plViewpoint, CPlacement3D(FLOAT3D(0, 1.7f, 0), ANGLE3D(0, -10, 0)));
  EXPECT_EQ(penPlayer->en_plLastViewpoint, CPlacement3D(FLOAT3D(0, 1.6f, 0), ANGLE3D(0, -5, 0)));
  EXPECT_TRUE(penPlayer->IsPredictable());
  EXPECT_EQ(woLoaded.wo_sgGrid.Count(), woLoaded.GetEntitiesCount());
  std::vector<CEntity *> apenNear0, apenNear1;
  wo.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 14.0f, apenNear0);
  woLoaded.FindEntitiesInSphere(FLOAT3D(0, 0, 0), 14.0f, apenNear1);
  ASSERT_EQ(apenNear0.size(), apenNear1.size());
  for (size_t i = 0; i < apenNear0.size(); i++)
    EXPECT_EQ(apenNear0[i]->en_ulID, apenNear1[i]->en_ulID);

  // Long enough for timers to turn the walkers and the platform, the projectile to bounce, the faller to
  // land.
  wo.RunTicks(60);
  woLoaded.RunTicks(60);
  ExpectSameMotion(wo, woLoaded);
  EXPECT_EQ(Checksum(woLoaded), Checksum(wo));
  EXPECT_TRUE(Save(woLoaded) == Save(wo));
}

TEST_F(Persistence, AWorldSavedWhileABodyDrownsGoesOnDrowningItAlike) {
  wo.wo_actContentTypes = {CContentType{"Air", CTF_BREATHABLE},
                           CContentType{"Water", CTF_WATER | CTF_SWIMMABLE, 1000.0f, 2.0f, 4.0f, 0.35f}};
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-10, -1, -10), FLOAT3D(10, 0, 10)), 0));
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-5, 0, -5), FLOAT3D(5, 4, 5))), 1, 0);
  CPersistBox *pen = Box(FLOAT3D(0, 0.01f, 0), FLOAT3D(0.5f, 0, 0), 5000.0f, 1.0f);
  pen->SetPhysicsFlags(pen->GetPhysicsFlags() | EPF_BREATHES);
  pen->en_tmMaxHoldBreath = 0.5f;
  pen->SetHealth(100.0f);
  // Saved between two drowning hits.
  wo.RunTicks(17);
  ASSERT_LT(pen->GetHealth(), 100.0f);
  CWorld woLoaded;
  Load(woLoaded, Save(wo));
  wo.RunTicks(40);
  woLoaded.RunTicks(40);
  const auto *penLoaded = static_cast<const CPersistBox *>(woLoaded.wo_apenEntities[0]);
  EXPECT_LT(pen->GetHealth(), 100.0f - 4.0f * 5.0f);
  EXPECT_TRUE(SameBits(&pen->en_fHealth, &penLoaded->en_fHealth, sizeof(FLOAT)));
  EXPECT_TRUE(SameBits(&pen->en_tmLastDrowningDamage, &penLoaded->en_tmLastDrowningDamage, sizeof(TIME)));
  ExpectSameMotion(wo, woLoaded);
}

// Each case damages a good save one way; the load must fail naming the stream and leave the world empty.
struct DamageCase {
  const char *dc_strName;
  // Cut the stream to this many bytes (negative: from the end), or keep it whole when INT32_MIN.
  SLONG dc_slCutAt;
  // Flip a byte at this offset (negative: from the end), none when INT32_MIN.
  SLONG dc_slFlipAt;
  // Recompute the checksum afterwards, so that the damage reaches the parts behind it.
  bool dc_bFixChecksum;
};

constexpr SLONG None = INT32_MIN;
// The body starts after id, version, size and checksum; the entity count follows the name "Persist", the
// empty file name, the tick, the seed and the next id.
constexpr SLONG slBody = 16;
constexpr SLONG slEntityCount = slBody + 4 + 7 + 4 + 12;

const DamageCase _adcCases[] = {
    {"empty", 0, None, false},
    {"cut inside the id", 3, None, false},
    {"cut after the header", slBody, None, false},
    {"cut in the middle", 400, None, false},
    {"last byte missing", -1, None, false},
    {"chunk id", None, 0, false},
    {"version", None, 4, false},
    {"body size", None, 10, false},
    {"checksum", None, 12, false},
    {"a byte of the body", None, 300, false},
    {"the world's end", None, -2, false},
    {"entity count past the data", None, slEntityCount + 3, true},
    {"entity count negative", None, slEntityCount + 3, true},
    {"class name length", None, slEntityCount + 4, true},
    {"end chunk id", None, -1, true},
};

TEST_F(Persistence, DamagedSaveLoadsNothingAndNamesTheStream) {
  BuildWorld();
  wo.RunTicks(5);
  const std::vector<UBYTE> aubGood = Save(wo);
  for (const DamageCase &dc : _adcCases) {
    SCOPED_TRACE(dc.dc_strName);
    std::vector<UBYTE> aub = aubGood;
    if (dc.dc_slCutAt != None)
      aub.resize((size_t)(dc.dc_slCutAt >= 0 ? dc.dc_slCutAt : (SLONG)aub.size() + dc.dc_slCutAt));
    if (dc.dc_slFlipAt != None) {
      const size_t iAt = (size_t)(dc.dc_slFlipAt >= 0 ? dc.dc_slFlipAt : (SLONG)aub.size() + dc.dc_slFlipAt);
      aub[iAt] ^= std::string(dc.dc_strName) == "entity count negative" ? 0x80 : 0x41;
    }
    if (dc.dc_bFixChecksum) {
      ULONG ulCRC;
      CRC_Start(ulCRC);
      CRC_AddBlock(ulCRC, aub.data() + slBody, (SLONG)aub.size() - slBody);
      CRC_Finish(ulCRC);
      for (int i = 0; i < 4; i++)
        aub[12 + i] = (UBYTE)(ulCRC >> (8 * i));
    }
    CWorld woTarget;
    try {
      Load(woTarget, aub);
      ADD_FAILURE() << "loaded";
    } catch (const CTString &strError) {
      EXPECT_NE(strError.str_String.find(_strSaveName), std::string::npos) << strError.c_str();
    }
    EXPECT_EQ(woTarget.GetEntitiesCount(), 0);
    EXPECT_TRUE(woTarget.wo_abrBrushes.empty());
    EXPECT_TRUE(woTarget.wo_absSectors.empty());
    EXPECT_TRUE(woTarget.wo_actContentTypes.empty());
    EXPECT_TRUE(woTarget.wo_astSurfaceTypes.empty());
    EXPECT_EQ(woTarget.GetMaxPlayers(), 0);
    EXPECT_EQ(woTarget.wo_sgGrid.Count(), 0);
    EXPECT_EQ(woTarget.wo_iTick, 0);
  }
}

// A placement, a speed or a property that is not finite is damage as well: the world loads nothing, so no
// tick meets a NaN that a save brought in.
TEST_F(Persistence, NumbersThatAreNotFiniteAreDamage) {
  const FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN();
  const FLOAT fInf = std::numeric_limits<FLOAT>::infinity();
  struct Case {
    const char *strWhat;
    void (*pDamage)(CWorld &wo, FLOAT f);
  } aCases[] = {
      {"position",
       [](CWorld &wo, FLOAT f) { wo.wo_apenEntities[2]->en_plPlacement.pl_PositionVector(2) = f; }},
      {"angle",
       [](CWorld &wo, FLOAT f) { wo.wo_apenEntities[2]->en_plPlacement.pl_OrientationAngle(1) = f; }},
      {"speed",
       [](CWorld &wo, FLOAT f) {
         static_cast<CMovableEntity *>(wo.wo_apenEntities[2])->en_vCurrentTranslationAbsolute(3) = f;
       }},
      {"property",
       [](CWorld &wo, FLOAT f) { static_cast<CPersistBox *>(wo.wo_apenEntities[2])->m_tmTurn = f; }},
      {"player's viewpoint",
       [](CWorld &wo, FLOAT f) { wo.GetPlayerEntity(0)->en_plViewpoint.pl_PositionVector(1) = f; }},
  };
  for (const Case &c : aCases) {
    for (FLOAT f : {fNaN, fInf, -fInf}) {
      SCOPED_TRACE(std::string(c.strWhat) + " " + std::to_string(f));
      wo.Clear();
      BuildWorld();
      wo.RunTicks(2);
      c.pDamage(wo, f);
      const std::vector<UBYTE> aub = Save(wo);
      CWorld woTarget;
      try {
        Load(woTarget, aub);
        ADD_FAILURE() << "loaded";
      } catch (const CTString &strError) {
        EXPECT_NE(strError.str_String.find("Bad number"), std::string::npos) << strError.c_str();
        EXPECT_NE(strError.str_String.find(_strSaveName), std::string::npos) << strError.c_str();
      }
      EXPECT_EQ(woTarget.GetEntitiesCount(), 0);
      EXPECT_EQ(woTarget.GetMaxPlayers(), 0);
    }
  }
}

// An entity's model comes back whole: model, animation, textures, stretch, colour and attachments, and the
// collision box the stretched model gives.
TEST_F(Persistence, ModelsComeBackWhole) {
  BuildWorld();
  CPersistBox *pen = static_cast<CPersistBox *>(wo.wo_apenEntities[1]);
  pen->en_aboxCollision = {};
  pen->SetModel(CTFileName("Models\\Persist\\Ball.mdl"));
  CModelObject &mo = *pen->GetModelObject();
  mo.mo_toTexture.SetData(_pResourceStock->ObtainTexture(CTFileName("Models\\Persist\\Ball.tex")).get());
  mo.PlayAnim(0, AOF_LOOPING);
  mo.SetModelColor(0x80402010UL);
  CAttachmentModelObject *pamo = mo.AddAttachmentModel(3);
  ASSERT_NE(pamo, nullptr);
  pamo->amo_plRelative = CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D(90, 0, 0));
  pamo->amo_moModelObject.SetData(
      _pResourceStock->ObtainModel(CTFileName("Models\\Persist\\Spike.mdl")).get());
  mo.StretchModel(FLOAT3D(1.5f, 1.5f, 1.5f));
  pen->ModelChangeNotify();
  wo.RunTicks(3);
  const FLOATaabbox3D boxSaved = pen->GetCollisionBoxRelative(0);
  ASSERT_FLOAT_EQ(boxSaved.Size()(1), 1.5f);

  CWorld woLoaded;
  Load(woLoaded, Save(wo));
  const CEntity *penLoaded = woLoaded.wo_apenEntities[1];
  ASSERT_NE(penLoaded->GetModelObject(), nullptr);
  const CModelObject &moLoaded = *penLoaded->GetModelObject();
  EXPECT_EQ(moLoaded.GetText(), mo.GetText());
  EXPECT_EQ(moLoaded.mo_toTexture.GetName(), mo.mo_toTexture.GetName());
  EXPECT_EQ(moLoaded.GetStretch(), mo.GetStretch());
  EXPECT_EQ(moLoaded.GetModelColor(), mo.GetModelColor());
  EXPECT_EQ(moLoaded.ao_tmAnimStart, mo.ao_tmAnimStart);
  ASSERT_NE(moLoaded.GetAttachmentModel(3), nullptr);
  EXPECT_EQ(moLoaded.GetAttachmentModel(3)->amo_plRelative, pamo->amo_plRelative);
  EXPECT_EQ(moLoaded.GetAttachmentModel(3)->amo_moModelObject.GetStretch(), FLOAT3D(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(penLoaded->GetCollisionBoxRelative(0), boxSaved);
  // An entity without a model loads without one.
  EXPECT_EQ(woLoaded.wo_apenEntities[0]->GetModelObject(), nullptr);
}

// A link to an entity destroyed but not yet released (a property or the engine's own) is none in the save, in
// the sync checksum and in the dump alike, so the loaded world is the world that was saved.
TEST_F(Persistence, LinksToADestroyedEntityAreNoneSavedAsLoaded) {
  BuildWorld();
  wo.RunTicks(2);
  auto *penA = static_cast<CPersistBox *>(wo.wo_apenEntities[1]);
  CEntityPointer penB = wo.wo_apenEntities[2];
  penA->m_penTarget = penB;
  penA->en_penReference = penB;
  penB->Destroy();
  const std::vector<UBYTE> aub = Save(wo);
  CWorld woLoaded;
  Load(woLoaded, aub);
  const auto *penLoaded = static_cast<const CPersistBox *>(woLoaded.wo_apenEntities[1]);
  EXPECT_EQ(penLoaded->m_penTarget.get(), nullptr);
  EXPECT_EQ(penLoaded->en_penReference.get(), nullptr);
  EXPECT_EQ(Checksum(woLoaded), Checksum(wo));
  EXPECT_EQ(PropertyIO::ValueText(penA, *CPersistBox_DLLClass.PropertyForId(0x7CB0002)), "none");
  EXPECT_TRUE(Save(woLoaded) == aub);
}

// A save of an earlier layout is refused, saying so, rather than misread.
TEST_F(Persistence, ASaveOfAnEarlierVersionIsRefusedWithItsVersion) {
  BuildWorld();
  std::vector<UBYTE> aub = Save(wo);
  aub[4] = 3;
  CWorld woTarget;
  ExpectLoadFails(woTarget, aub, "earlier build (version 3");
  EXPECT_EQ(woTarget.GetEntitiesCount(), 0);
}

// What an entity reads of the time while it loads is the saved world's time, whatever the process ran before.
TEST_F(Persistence, EntitiesReadTheSavedTimeWhileTheyLoad) {
  BuildWorld();
  wo.RunTicks(23);
  const std::vector<UBYTE> aub = Save(wo);
  for (TIME tmBefore : {0.0f, 99.0f}) {
    SCOPED_TRACE(tmBefore);
    _pTimer->tm_CurrentTick = tmBefore;
    CWorld woLoaded;
    Load(woLoaded, aub);
    const auto *penBox = static_cast<const CPersistBox *>(woLoaded.wo_apenEntities[1]);
    EXPECT_EQ(penBox->m_tmRead, wo.CurrentTime());
    woLoaded.Clear();
  }
}

// A slot list that names one player twice, or names an entity that is not a player, is damage.
TEST_F(Persistence, PlayerSlotsNamingAPlayerTwiceOrANonPlayerAreDamage) {
  BuildWorld();
  CPlayerEntity *penPlayer = wo.GetPlayerEntity(0);
  struct Case {
    const char *strWhat;
    const char *strError;
  } aCases[] = {{"twice", "is named in slots 0 and 1"}, {"not a player", "which is not a player"}};
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strWhat);
    wo.SetPlayerEntity(1, penPlayer);
    std::vector<UBYTE> aub = Save(wo);
    if (std::string(c.strWhat) == "not a player") {
      // The slot list is its count, 2, and the two ids; the second is made a box's.
      const ULONG aulSlots[3] = {2, penPlayer->en_ulID, penPlayer->en_ulID};
      const UBYTE *pubSlots = reinterpret_cast<const UBYTE *>(aulSlots);
      auto it = std::search(aub.begin(), aub.end(), pubSlots, pubSlots + sizeof(aulSlots));
      ASSERT_NE(it, aub.end());
      const ULONG ulBox = wo.wo_apenEntities[1]->en_ulID;
      std::memcpy(&*(it + 8), &ulBox, sizeof(ulBox));
      ResealSavedWorld(aub);
    }
    CWorld woTarget;
    ExpectLoadFails(woTarget, aub, c.strError);
    EXPECT_EQ(woTarget.GetEntitiesCount(), 0);
    EXPECT_EQ(woTarget.GetMaxPlayers(), 0);
  }
}

// A load that fails after it made every entity frees them all, those that hold each other through the
// engine's links (a body standing on another, a projectile's launcher) too.
TEST_F(Persistence, AFailedLoadFreesEverythingItMade) {
  BuildWorld();
  auto *penA = static_cast<CPersistBox *>(wo.wo_apenEntities[1]);
  auto *penB = static_cast<CPersistBox *>(wo.wo_apenEntities[2]);
  penA->en_penReference = penB;
  penB->en_penLauncher = penA;
  std::vector<UBYTE> aub = Save(wo);
  aub.back() ^= 0x41;
  ResealSavedWorld(aub);
  const INDEX ctBoxes = CPersistBox::ctLive;
  {
    CWorld woTarget;
    EXPECT_THROW(Load(woTarget, aub), CTString);
    EXPECT_EQ(woTarget.GetEntitiesCount(), 0);
  }
  EXPECT_EQ(CPersistBox::ctLive, ctBoxes);
}

// A class gone since the save: the engine's own error, told with the stream's name.
TEST_F(Persistence, MissingClassIsReportedWithTheStream) {
  BuildWorld();
  const std::vector<UBYTE> aub = Save(wo);
  _pClassRegistry->RegisterClass(_strDoorClass, nullptr);
  CWorld woTarget;
  ExpectLoadFails(woTarget, aub, "PersistDoor");
  EXPECT_EQ(woTarget.GetEntitiesCount(), 0);
  EXPECT_TRUE(woTarget.wo_abrBrushes.empty());
}

} // namespace
