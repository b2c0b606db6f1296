// The big head: no damage of its own, the greeting within reach and what it turns off, the interest it
// regains, sleeping and waking, the walk sound by kind, a head texture that cannot load, and no computer
// message for its killer.
#include "EnemiesFixture.h"
#include "enemies/BigHead.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

namespace {

using namespace EnemiesTestClasses;

class BigHeadTest : public EnemiesTest {
protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    _pSound->ClearRecords();
    NewFloor();
  }
  template <class SetUp> CBigHead *NewBigHead(const FLOAT3D &vPos, const SetUp &pSetUp) {
    return NewOf<CBigHead>("Classes\\BigHead.ecl", vPos, ANGLE3D(0, 0, 0), pSetUp);
  }
  CBigHead *NewBigHead(const FLOAT3D &vPos) {
    return NewBigHead(vPos, [](CBigHead &) {});
  }
  static void Hold(CBigHead *pen) {
    pen->m_fAttackRunSpeed = pen->m_fCloseRunSpeed = pen->m_fWalkSpeed = 0.0f;
  }
  static INDEX CountSounds(const char *strFile) {
    INDEX ct = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords())
      ct += sr.sr_fnmSound == CTFileName(strFile) && sr.sr_eAction == CSoundRecord::SRA_PLAY ? 1 : 0;
    return ct;
  }
  static bool Greeted(const CBigHead *pen) { return pen->m_tmLastGreetTime > -100.0f; }
};

// Within 5.5 it greets once, goes blind and deaf and drops its target; farther it does not greet. Never any
// damage.
TEST_F(BigHeadTest, GreetsWithinReachAndLosesInterest) {
  struct Case {
    FLOAT fAhead;
    bool bGreets;
  } const acCases[] = {{4.0f, true}, {8.0f, false}};
  for (const Case &c : acCases) {
    wo.Clear();
    _pSound->ClearRecords();
    NewFloor();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fAhead));
    CBigHead *pen = NewBigHead(
        FLOAT3D(0, 0, 0), [](CBigHead &en) { en.m_fnmNameSound = CTFileName("Sounds\\Names\\Bob.wav"); });
    EXPECT_TRUE(pen->m_bBlind);
    EXPECT_FLOAT_EQ(pen->m_fSenseRange, 10.0f);
    Hold(pen);
    Run(6.0f);
    EXPECT_EQ(Greeted(pen), c.bGreets) << c.fAhead;
    EXPECT_EQ(CountSounds("Sounds\\Names\\Bob.wav"), c.bGreets ? 1 : 0);
    if (c.bGreets) {
      EXPECT_TRUE(pen->m_bBlind);
      EXPECT_TRUE(pen->m_bDeaf);
      EXPECT_FLOAT_EQ(pen->m_fSenseRange, 0.0f);
      EXPECT_EQ(pen->m_penEnemy, nullptr);
    }
    EXPECT_TRUE(penPlayer->m_afDamage.empty());
  }
}

// More than 30 s after its greeting a walking big head senses and hears again, still blind; not sooner, and
// never when it ignores players.
TEST_F(BigHeadTest, InterestRegainedAfterItsTime) {
  struct Case {
    TIME tmSince;
    BOOL bIgnore;
    bool bRegains;
  } const acCases[] = {{31.0f, FALSE, true}, {20.0f, FALSE, false}, {31.0f, TRUE, false}};
  for (const Case &c : acCases) {
    CBigHead *pen = NewBigHead(FLOAT3D(0, 0, 0), [&](CBigHead &en) { en.m_bIgnorePlayer = c.bIgnore; });
    Run(40.0f);
    pen->m_tmLastGreetTime = _pTimer->CurrentTick() - c.tmSince;
    pen->m_fSenseRange = 0.0f;
    pen->m_bDeaf = TRUE;
    pen->WalkingAnim();
    EXPECT_EQ(pen->m_fSenseRange == 10.0f, c.bRegains) << c.tmSince << " " << c.bIgnore;
    EXPECT_EQ(pen->m_bDeaf == FALSE, c.bRegains);
    EXPECT_TRUE(pen->m_bBlind);
    pen->Destroy();
  }
}

// Asleep it greets nobody; a trigger wakes it and it greets; a death while asleep kills it at once.
TEST_F(BigHeadTest, SleepsUntilTriggeredAndDiesInItsSleep) {
  NewPlayer(0, FLOAT3D(0, 0, -4));
  CBigHead *pen = NewBigHead(FLOAT3D(0, 0, 0), [](CBigHead &en) { en.m_bSleeping = TRUE; });
  CBigHead *penDying = NewBigHead(FLOAT3D(20, 0, 0), [](CBigHead &en) { en.m_bSleeping = TRUE; });
  Hold(pen);
  Run(4.0f);
  EXPECT_FALSE(Greeted(pen));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CBigHead::ANIM_SLEEP);
  pen->SendEvent(ETrigger());
  Deliver();
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CBigHead::ANIM_WAKE_UP);
  EXPECT_EQ(CountSounds("Models\\Enemies\\Zedova\\Sounds\\Sight.wav"), 1);
  Run(6.0f);
  EXPECT_TRUE(Greeted(pen));
  CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(25, 0, 0));
  penInflictor->InflictDirectDamage(penDying, penInflictor, DMT_CLOSERANGE, 100.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(-1, 0, 0));
  Run(0.2f);
  EXPECT_EQ(penDying->GetFlags() & ENF_ALIVE, 0UL);
  EXPECT_EQ(penDying->GetModelObject()->GetAnim(), CBigHead::ANIM_DEATH);
}

// A normal big head has no walk sound; a zombie or saint plays its own at most once per frequency, and any
// other sound of it lets the next one come at once.
TEST_F(BigHeadTest, WalkSoundByKind) {
  struct Case {
    BigHeadType bht;
    const char *strSound;
  } const acCases[] = {{BHT_NORMAL, nullptr},
                       {BHT_ZOMBIE, "ModelsZT\\Enemies\\Zedova\\Sounds\\ComeToDaddy.wav"},
                       {BHT_SAINT, "ModelsZT\\Enemies\\Zedova\\Sounds\\PeaceWithYou.wav"}};
  for (const Case &c : acCases) {
    CBigHead *pen = NewBigHead(FLOAT3D(0, 0, 0), [&](CBigHead &en) { en.m_bhtType = c.bht; });
    _pSound->ClearRecords();
    pen->WalkingAnim();
    pen->RunningAnim();
    Run(2.0f);
    pen->RotatingAnim();
    if (c.strSound == nullptr) {
      EXPECT_FALSE(pen->m_bWalkSoundPlaying);
      EXPECT_EQ(_pSound->GetRecords().size(), 0U) << _pSound->GetRecords()[0].sr_fnmSound.c_str();
      continue;
    }
    EXPECT_EQ(CountSounds(c.strSound), 1) << c.bht;
    pen->WoundSound();
    pen->RunningAnim();
    EXPECT_EQ(CountSounds(c.strSound), 2) << c.bht;
    Run(5.5f);
    pen->RunningAnim();
    EXPECT_EQ(CountSounds(c.strSound), 3) << c.bht;
    EXPECT_EQ(pen->GetModelObject()->GetAnim(),
              c.bht == BHT_ZOMBIE ? CBigHead::ANIM_WALK_ZOMBIE : CBigHead::ANIM_WALK_SAINT);
    pen->Destroy();
  }
}

// A head texture that is missing or outside the data folder prints its error and leaves the default head.
TEST_F(BigHeadTest, ABrokenHeadTextureLeavesTheDefault) {
  for (const char *strFile : {"Models\\NoSuchHead.tex", "..\\..\\etc\\passwd", "%s%n%s.tex"}) {
    _pConsole->Clear();
    CBigHead *pen =
        NewBigHead(FLOAT3D(0, 0, 0), [&](CBigHead &en) { en.m_fnmHeadTex = CTFileName(strFile); });
    const CAttachmentModelObject *pamo = pen->GetModelObject()->GetAttachmentModel(CBigHead::HeadAttachment);
    ASSERT_NE(pamo, nullptr);
    EXPECT_EQ(pamo->amo_moModelObject.mo_toTexture.GetData(),
              pen->GetTextureDataForComponent(CBigHead::TEXTURE_BIG_HEAD))
        << strFile;
    EXPECT_FALSE(_pConsole->con_strLog.IsEmpty()) << strFile;
    pen->Destroy();
  }
}

// Its precache keeps the designer's name sound and head texture; a name outside the data folder keeps no
// sound.
TEST_F(BigHeadTest, PrecacheKeepsTheNameSoundAndTheHeadTexture) {
  CBigHead *pen = NewBigHead(FLOAT3D(0, 0, 0), [](CBigHead &en) {
    en.m_fnmHeadTex = CTFileName("Models\\Tests\\PrecachedHead.tex");
    en.m_fnmNameSound = CTFileName("Sounds\\Tests\\Zedova.wav");
  });
  pen->Precache();
  ASSERT_NE(pen->m_aptHeadTexture.GetData(), nullptr);
  EXPECT_EQ(pen->m_aptHeadTexture.GetData()->GetName(), CTFileName("Models\\Tests\\PrecachedHead.tex"));
  ASSERT_NE(pen->m_apsNameSound.GetData(), nullptr);
  EXPECT_EQ(pen->m_apsNameSound.GetData()->GetName(), CTFileName("Sounds\\Tests\\Zedova.wav"));
  pen->m_fnmNameSound = CTFileName("..\\Zedova.wav");
  pen->Precache();
  EXPECT_EQ(pen->m_apsNameSound.GetData(), nullptr);
}

// It names no computer message, so its killer is sent none; it is worth no score.
TEST_F(BigHeadTest, NoComputerMessageAndNoScore) {
  CBigHead *pen = NewBigHead(FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName(""));
  EXPECT_FLOAT_EQ(pen->m_iScore, 0.0f);
}

// Killed by a player's shot before its behaviour began (in the tick it was placed, awake or asleep), or
// later, it dies all the same: its health's fall below zero is not lost in its start-up.
TEST_F(BigHeadTest, DiesOfAShotInItsFirstTick) {
  for (const BOOL bSleeping : {FALSE, TRUE}) {
    for (const INDEX ctTicks : {0, 1, 20}) {
      SCOPED_TRACE(testing::Message() << (bSleeping ? "asleep, " : "awake, ") << ctTicks << " ticks");
      wo.Clear();
      NewFloor();
      CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -4));
      CBigHead *pen = NewBigHead(FLOAT3D(0, 0, 0), [&](CBigHead &en) { en.m_bSleeping = bSleeping; });
      wo.RunTicks(ctTicks);
      penPlayer->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 100.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
      Run(0.5f);
      EXPECT_FLOAT_EQ(pen->GetHealth(), -80.0f);
      EXPECT_EQ(pen->GetFlags() & ENF_ALIVE, 0UL);
      EXPECT_EQ(pen->GetModelObject()->GetAnim(), CBigHead::ANIM_DEATH);
      // The shot's player is the killer.
      EXPECT_EQ(penPlayer->m_ctKills, 1);
    }
  }
}

} // namespace
