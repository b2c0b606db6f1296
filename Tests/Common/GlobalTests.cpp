/*
 * Checks the global events, enum tables and class record against values written out by hand, so a
 * changed code, name or range shows up. GlobalEventCases lists the events behind type-erased
 * functions, and two tests walk that list: one copies each event, the other feeds each to a
 * CGlobal entity. Further event tests follow an entity's reference count, since an event holds the
 * entity it points to. The enum tests walk two tables, one of counts and ranges and one of exact
 * names. Worlds are declared ahead of the events that point into them, so the events are destroyed
 * first.
 */
#include "common/Global.h"

#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

// One global event: how to make it with every field off its default, and how to compare two of them.
struct EventCase {
  const char *strName;
  // The expected code as a literal number, so that renumbering an event fails the test.
  SLONG slCode;
  // False for an event without fields, whose copies are equal whatever happens.
  bool bHasFields;
  std::function<std::unique_ptr<CEntityEvent>()> makeDefault;
  std::function<std::unique_ptr<CEntityEvent>(CEntity *pen)> make;
  // Both arguments must be the Event type the case was built for, as the casts inside are
  // unchecked.
  std::function<bool(const CEntityEvent &, const CEntityEvent &)> fieldsEqual;
};

// Builds a case for one event type. Fill sets the fields, given an entity to point at; Fields
// returns them as a tuple of references. The type is known only inside the lambdas, so the tests
// can treat all events alike through CEntityEvent.
template <class Event, class Fill, class Fields>
EventCase Case(const char *strName, SLONG slCode, Fill fill, Fields fields) {
  EventCase ec;
  ec.strName = strName;
  ec.slCode = slCode;
  // The call sits inside decltype and is never run; only the size of the tuple type it would
  // return is used.
  ec.bHasFields = std::tuple_size_v<decltype(fields(Event()))> > 0;
  ec.makeDefault = [] { return std::unique_ptr<CEntityEvent>(std::make_unique<Event>()); };
  ec.make = [fill](CEntity *pen) {
    auto pee = std::make_unique<Event>();
    fill(*pee, pen);
    return std::unique_ptr<CEntityEvent>(std::move(pee));
  };
  // Tuples of references compare the fields they refer to, not addresses, and both events outlive
  // the comparison.
  ec.fieldsEqual = [fields](const CEntityEvent &eeA, const CEntityEvent &eeB) {
    return fields(static_cast<const Event &>(eeA)) == fields(static_cast<const Event &>(eeB));
  };
  return ec;
}

// For events without fields: the empty tuple makes bHasFields false, so the check against the
// defaults is skipped.
template <class Event> EventCase PlainCase(const char *strName, SLONG slCode) {
  return Case<Event>(
      strName, slCode, [](Event &, CEntity *) {}, [](const Event &) { return std::tuple<>(); });
}

template <class Event> EventCase CauserCase(const char *strName, SLONG slCode) {
  return Case<Event>(
      strName, slCode, [](Event &ee, CEntity *pen) { ee.penCauser = pen; },
      [](const Event &ee) { return std::tie(ee.penCauser); });
}

template <class Event> EventCase HolderCase(const char *strName, SLONG slCode) {
  return Case<Event>(
      strName, slCode,
      [](Event &ee, CEntity *pen) {
        ee.bStart = TRUE;
        ee.penHolder = pen;
      },
      [](const Event &ee) { return std::tie(ee.bStart, ee.penHolder); });
}

template <class Event> EventCase MessageFileCase(const char *strName, SLONG slCode) {
  return Case<Event>(
      strName, slCode, [](Event &ee, CEntity *) { ee.fnmMessage = "Data\\Messages\\Test.txt"; },
      [](const Event &ee) { return std::tie(ee.fnmMessage); });
}

// One row per event, with codes running from 0x00 to 0x19 without a gap. A new event needs a row
// here and a higher count in CodesAndCopiesOfEveryEvent.
std::vector<EventCase> GlobalEventCases() {
  return {
      PlainCase<EStop>("EStop", 0x00),
      CauserCase<EStart>("EStart", 0x01),
      PlainCase<EActivate>("EActivate", 0x02),
      PlainCase<EDeactivate>("EDeactivate", 0x03),
      PlainCase<EEnvironmentStart>("EEnvironmentStart", 0x04),
      PlainCase<EEnvironmentStop>("EEnvironmentStop", 0x05),
      PlainCase<EEnd>("EEnd", 0x06),
      CauserCase<ETrigger>("ETrigger", 0x07),
      PlainCase<ETeleportMovingBrush>("ETeleportMovingBrush", 0x08),
      Case<EReminder>(
          "EReminder", 0x09, [](EReminder &ee, CEntity *) { ee.iValue = -7; },
          [](const EReminder &ee) { return std::tie(ee.iValue); }),
      PlainCase<EStartAttack>("EStartAttack", 0x0A),
      PlainCase<EStopAttack>("EStopAttack", 0x0B),
      PlainCase<EStopBlindness>("EStopBlindness", 0x0C),
      PlainCase<EStopDeafness>("EStopDeafness", 0x0D),
      Case<EReceiveScore>(
          "EReceiveScore", 0x0E, [](EReceiveScore &ee, CEntity *) { ee.iPoints = 1500; },
          [](const EReceiveScore &ee) { return std::tie(ee.iPoints); }),
      PlainCase<EKilledEnemy>("EKilledEnemy", 0x0F),
      PlainCase<ESecretFound>("ESecretFound", 0x10),
      Case<ESound>(
          "ESound", 0x11,
          [](ESound &ee, CEntity *pen) {
            ee.stSound = SOUND_PLAYERNOISE;
            ee.penOwner = pen;
          },
          [](const ESound &ee) { return std::tie(ee.stSound, ee.penOwner); }),
      HolderCase<EScroll>("EScroll", 0x12),
      HolderCase<ETextFX>("ETextFX", 0x13),
      HolderCase<EHudPicFX>("EHudPicFX", 0x14),
      HolderCase<ECredits>("ECredits", 0x15),
      Case<ECenterMessage>(
          "ECenterMessage", 0x16,
          [](ECenterMessage &ee, CEntity *) {
            ee.strMessage = "The gate is open";
            ee.tmLength = 3.5f;
            ee.msSound = MSS_INFO;
          },
          [](const ECenterMessage &ee) { return std::tie(ee.strMessage, ee.tmLength, ee.msSound); }),
      MessageFileCase<EComputerMessage>("EComputerMessage", 0x17),
      MessageFileCase<EVoiceMessage>("EVoiceMessage", 0x18),
      PlainCase<EHitBySpaceShipBeam>("EHitBySpaceShipBeam", 0x19),
  };
}

} // namespace

TEST(GlobalEvents, CodesAndCopiesOfEveryEvent) {
  CWorld wo;
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CEntity_DLLClass);
  const std::vector<EventCase> aec = GlobalEventCases();
  // Codes 0x00 to 0x19 make 26 events; a row dropped from the list would otherwise go unnoticed.
  ASSERT_EQ(aec.size(), 26u);
  for (const EventCase &ec : aec) {
    SCOPED_TRACE(ec.strName);
    std::unique_ptr<CEntityEvent> peeDefault = ec.makeDefault();
    std::unique_ptr<CEntityEvent> pee = ec.make(pen);
    EXPECT_EQ(pee->ee_slEvent, ec.slCode);
    // Fields off their defaults, or an equal copy would prove nothing.
    if (ec.bHasFields) {
      // The tuples are compared whole, so a single changed field is enough to pass. A fill
      // function must therefore set every field itself if the copy of each is to be tested.
      EXPECT_FALSE(ec.fieldsEqual(*pee, *peeDefault));
    }
    // The caller owns what MakeCopy returns, so it goes straight into a unique_ptr.
    std::unique_ptr<CEntityEvent> peeCopy(pee->MakeCopy());
    ASSERT_NE(peeCopy, nullptr);
    // Through a reference to the polymorphic base, typeid gives the real type, so a copy cut down
    // to CEntityEvent would fail.
    const CEntityEvent &eeCopy = *peeCopy, &eeOriginal = *pee;
    EXPECT_EQ(typeid(eeCopy), typeid(eeOriginal));
    EXPECT_EQ(peeCopy->ee_slEvent, ec.slCode);
    EXPECT_TRUE(ec.fieldsEqual(*peeCopy, *pee));
  }
  // Every event has let go of the entity again; only the world holds it.
  EXPECT_EQ(pen->en_ctReferences, 1);
}

TEST(GlobalEvents, DefaultsAreZero) {
  const ECenterMessage eMessage;
  EXPECT_EQ(eMessage.ee_slEvent, EVENTCODE_ECenterMessage);
  EXPECT_TRUE(eMessage.strMessage.IsEmpty());
  EXPECT_EQ(eMessage.tmLength, 0.0f);
  EXPECT_EQ(eMessage.msSound, 0);

  const ESound eSound;
  EXPECT_EQ(eSound.stSound, 0);
  // The entity pointer starts out null, so a new event holds no entity.
  EXPECT_EQ(eSound.penOwner.get(), nullptr);
  EXPECT_TRUE(EVoiceMessage().fnmMessage.IsEmpty());
  EXPECT_EQ(EScroll().bStart, FALSE);
}

TEST(GlobalEvents, ClearToDefaultResetsFieldsButNotTheCode) {
  ECenterMessage eMessage;
  eMessage.strMessage = "Find the key";
  eMessage.tmLength = 2.0f;
  eMessage.msSound = MSS_INFO;
  // Only the fields return to their defaults. The code tells receivers which event this is, so it
  // has to survive and the object can be filled again.
  ClearToDefault(eMessage);
  EXPECT_EQ(eMessage.ee_slEvent, EVENTCODE_ECenterMessage);
  EXPECT_TRUE(eMessage.strMessage.IsEmpty());
  EXPECT_EQ(eMessage.tmLength, 0.0f);
  EXPECT_EQ(eMessage.msSound, MSS_NONE);
}

// Follows the count through the test: 2 with world and event, 1 once the world lets go, 3 with two
// copies, then 2, 1 and 0 as the holders go one by one.
TEST(GlobalEvents, CopyOfStartKeepsADestroyedCauserAlive) {
  CWorld wo;
  CEntity *penCauser = wo.CreateEntity_t(CPlacement3D(), &CEntity_DLLClass);
  // Noted while the entity is surely alive, to compare with what is read through a copy later.
  const ULONG ulID = penCauser->en_ulID;
  auto peStart = std::make_unique<EStart>();
  peStart->penCauser = penCauser;
  EXPECT_EQ(penCauser->en_ctReferences, 2);

  // Destroyed elsewhere: once the tick has passed the world no longer holds it.
  penCauser->Destroy();
  wo.Tick();
  // From here the event alone keeps the entity alive; the test stops if that is not so, as
  // everything below reads it.
  ASSERT_EQ(penCauser->en_ctReferences, 1);

  // Both ways of copying are covered, the copy constructor and the virtual MakeCopy; each must
  // take its own reference.
  auto peCopy = std::make_unique<EStart>(*peStart);
  std::unique_ptr<CEntityEvent> peeHeapCopy(peStart->MakeCopy());
  EXPECT_EQ(penCauser->en_ctReferences, 3);

  // The original goes first; the copies still read a live object.
  peStart.reset();
  EXPECT_EQ(penCauser->en_ctReferences, 2);
  ASSERT_EQ(peCopy->penCauser.get(), penCauser);
  EXPECT_TRUE(peCopy->penCauser->IsDestroyed());
  EXPECT_EQ(peCopy->penCauser->en_ulID, ulID);

  peeHeapCopy.reset();
  EXPECT_EQ(penCauser->en_ctReferences, 1);
  EXPECT_TRUE(peCopy->penCauser->IsDestroyed());

  // Clearing the last copy frees the entity (AddressSanitizer sees any later use).
  ClearToDefault(*peCopy);
  // The raw penCauser now dangles, so only the event itself may be read from here on.
  EXPECT_EQ(peCopy->penCauser.get(), nullptr);
  EXPECT_EQ(peCopy->ee_slEvent, EVENTCODE_EStart);
}

TEST(GlobalEvents, AssigningAnEventToItselfKeepsItsEntity) {
  CWorld wo;
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CEntity_DLLClass);
  ETrigger eTrigger;
  eTrigger.penCauser = pen;
  // Both names are one object. Pointer and count must come through the assignment unchanged: one
  // reference for the world, one for the event.
  ETrigger &eSame = eTrigger;
  eTrigger = eSame;
  EXPECT_EQ(eTrigger.penCauser.get(), pen);
  EXPECT_EQ(pen->en_ctReferences, 2);
}

namespace {

// Expected shape of an enum table: the number of rows and the first and last value. As values have
// no gaps, ctValues equals slLast - slFirst + 1.
struct EnumCase {
  const char *strName;
  const CEntityPropertyEnumType *pepet;
  INDEX ctValues;
  SLONG slFirst;
  SLONG slLast;
};

const EnumCase _aecEnums[] = {
    {"BoolEType", &BoolEType_enum, 3, 0, 2},
    {"EventEType", &EventEType_enum, 13, 0, 12},
    {"EntityInfoBodyType", &EntityInfoBodyType_enum, 10, 1, 10},
    {"MessageSound", &MessageSound_enum, 2, 0, 1},
    {"ParticleTexture", &ParticleTexture_enum, 15, 1, 15},
    {"SoundType", &SoundType_enum, 5, 0, 4},
    {"BulletHitType", &BulletHitType_enum, 11, 0, 10},
    {"EffectParticlesType", &EffectParticlesType_enum, 9, 0, 8},
    {"SprayParticlesType", &SprayParticlesType_enum, 17, 0, 16},
    {"WeaponBits", &WeaponBits_enum, 32, 0, 31},
    {"ClasificationBits", &ClasificationBits_enum, 16, 16, 31},
    {"VisibilityBits", &VisibilityBits_enum, 16, 0, 15},
};

struct EnumNameCase {
  const CEntityPropertyEnumType *pepet;
  SLONG slValue;
  const char *strName;
};

// Names are compared to the last character, trailing blanks and odd spellings included: "Rock "
// ends in a blank, "Ice" does not.
const EnumNameCase _aencNames[] = {
    {&BoolEType_enum, BET_IGNORE, "Ignore"},
    {&EventEType_enum, EET_IGNORE, "Don't send event"},
    {&EventEType_enum, EET_STARTATTACK, "OBSOLETE! - Start attack event"},
    {&EventEType_enum, EET_TELEPORTMOVINGBRUSH, "Teleport moving brush"},
    {&EntityInfoBodyType_enum, EIBT_FLESH, "Flesh"},
    {&EntityInfoBodyType_enum, EIBT_ROCK, "Rock "},
    {&EntityInfoBodyType_enum, EIBT_FIRE, "Fire "},
    {&EntityInfoBodyType_enum, EIBT_AIR, "Air  "},
    {&EntityInfoBodyType_enum, EIBT_WOOD, "Wood "},
    {&EntityInfoBodyType_enum, EIBT_ICE, "Ice"},
    {&MessageSound_enum, MSS_INFO, "Info"},
    {&ParticleTexture_enum, PT_BOUBBLE02, "Boubble02"},
    {&ParticleTexture_enum, PT_LAVAFLOW, "Lava flow"},
    {&SprayParticlesType_enum, SPT_ELECTRICITYNOBLOOD, "Electricity w/o blood"},
    {&SprayParticlesType_enum, SPT_COLOREDSTONE, "Colored stone"},
    {&WeaponBits_enum, WB_KNIFE, "Knife"},
    {&WeaponBits_enum, WB_IRONCANNON, "Ironcannon"},
    {&WeaponBits_enum, 14, ""},
    {&WeaponBits_enum, 31, ""},
    {&SoundType_enum, SOUND_PLAYERNOISE, ""},
    {&BulletHitType_enum, BHT_SNOW, ""},
    {&EffectParticlesType_enum, EPAT_SNOW, ""},
};

} // namespace

TEST(GlobalEnums, CountsAndValueRanges) {
  for (const EnumCase &ec : _aecEnums) {
    SCOPED_TRACE(ec.strName);
    // A wrong count stops the test, because the loop below uses the expected count to index the
    // table.
    ASSERT_EQ(ec.pepet->epet_ctValues, ec.ctValues);
    // Rows stand in value order, one per value, with no gaps.
    for (INDEX i = 0; i < ec.ctValues; i++) {
      EXPECT_EQ(ec.pepet->epet_aepevValues[i].epev_slValue, ec.slFirst + i);
      EXPECT_NE(ec.pepet->epet_aepevValues[i].epev_strName, nullptr);
    }
    // Checks the row of numbers itself too: for ClasificationBits, 16 + 16 - 1 must be 31.
    EXPECT_EQ(ec.pepet->epet_aepevValues[ec.ctValues - 1].epev_slValue, ec.slLast);
  }
}

TEST(GlobalEnums, ExactNames) {
  for (const EnumNameCase &enc : _aencNames) {
    // The closing bar makes trailing blanks visible in a failure message, as in "Rock |".
    SCOPED_TRACE(std::string(enc.strName) + "|");
    const char *strName = enc.pepet->NameForValue(enc.slValue);
    ASSERT_NE(strName, nullptr);
    EXPECT_STREQ(strName, enc.strName);
  }
}

TEST(GlobalEnums, BitSetsAreNamedByTwoDigitNumbers) {
  for (SLONG sl = 16; sl <= 31; sl++) {
    EXPECT_EQ(std::string(ClasificationBits_enum.NameForValue(sl)), "Bit " + std::to_string(sl));
  }
  for (SLONG sl = 0; sl <= 15; sl++) {
    // Values below 10 get a leading zero: 7 becomes "Bit 07", 12 stays "Bit 12".
    const std::string strExpected = std::string("Bit ") + (sl < 10 ? "0" : "") + std::to_string(sl);
    EXPECT_EQ(std::string(VisibilityBits_enum.NameForValue(sl)), strExpected);
  }
  // The two sets split the 32 bits between them, so each must return null for the nearest value
  // that belongs to the other.
  EXPECT_EQ(ClasificationBits_enum.NameForValue(15), nullptr);
  EXPECT_EQ(VisibilityBits_enum.NameForValue(16), nullptr);
}

// Clearing gives 0, while the named body types and particle textures both start at 1. A cleared
// value therefore has no name, and NameForValue returns null.
TEST(GlobalEnums, ClearedBodyTypeIsNoNamedBodyType) {
  EntityInfoBodyType eibt = EIBT_ROCK;
  ClearToDefault(eibt);
  EXPECT_EQ(eibt, 0);
  EXPECT_EQ(EntityInfoBodyType_enum.NameForValue(eibt), nullptr);
  ParticleTexture pt = PT_STAR03;
  ClearToDefault(pt);
  EXPECT_EQ(ParticleTexture_enum.NameForValue(pt), nullptr);
}

TEST(GlobalClass, RecordHasEmptyTablesAndOneMainState) {
  EXPECT_EQ(CGlobal_DLLClass.dec_iID, 0);
  EXPECT_STREQ(CGlobal_DLLClass.dec_strName, "");
  EXPECT_STREQ(CGlobal_DLLClass.dec_strThumbnail, "");
  // The class derives straight from CEntity, with no other record between.
  EXPECT_EQ(CGlobal_DLLClass.dec_pdecBase, &CEntity_DLLClass);
  EXPECT_EQ(CGlobal_DLLClass.dec_ctProperties, 0);
  EXPECT_EQ(CGlobal_DLLClass.dec_ctComponents, 0);
  // The empty tables still point at their one default row.
  ASSERT_NE(CGlobal_DLLClass.dec_aepProperties, nullptr);
  EXPECT_EQ(CGlobal_DLLClass.dec_aepProperties[0].ep_eptType, CEntityProperty::EPT_PARENT);
  ASSERT_NE(CGlobal_DLLClass.dec_aecComponents, nullptr);
  EXPECT_EQ(CGlobal_DLLClass.dec_aecComponents[0].ec_ectType, CEntityComponent::ECT_NONE);
  // Must hold before the handler row is read by index.
  ASSERT_EQ(CGlobal_DLLClass.dec_ctHandlers, 1);
  EXPECT_EQ(CGlobal_DLLClass.dec_aeheHandlers[0].ehe_slState, 1);
  EXPECT_EQ(CGlobal_DLLClass.dec_aeheHandlers[0].ehe_slBaseState, -1);
}

TEST(GlobalClass, MainConsumesEveryEventAndChangesNothing) {
  CWorld wo;
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CGlobal_DLLClass);
  // The cast shows that the record really creates a CGlobal, and gives access to Main for the
  // direct calls below.
  CGlobal *penGlobal = dynamic_cast<CGlobal *>(pen);
  ASSERT_NE(penGlobal, nullptr);
  // The state checks come after Initialize, and expect state 1 alone on the stack.
  pen->Initialize();
  ASSERT_EQ(pen->GetStateCount(), 1);
  ASSERT_EQ(pen->GetStateAt(0), 1);
  // Taken before any event arrives, as the value every later check compares with.
  const ULONG ulFlags = pen->GetFlags();

  std::vector<std::unique_ptr<CEntityEvent>> apee;
  for (const EventCase &ec : GlobalEventCases())
    apee.push_back(ec.make(pen));
  // Two engine events that are not in the list of global events.
  apee.push_back(std::make_unique<EBegin>());
  apee.push_back(std::make_unique<ETimer>());
  for (const auto &pee : apee) {
    SCOPED_TRACE(pee->ee_slEvent);
    // Each event goes in three ways: a direct call to Main, delivery at once, and the sent-event
    // queue, which HandleSentEvents empties before the state is checked.
    EXPECT_EQ(penGlobal->Main(*pee), TRUE);
    pen->DeliverEvent(*pee);
    pen->SendEvent(*pee);
    wo.HandleSentEvents();
    EXPECT_EQ(pen->GetStateCount(), 1);
    EXPECT_EQ(pen->GetStateAt(0), 1);
    EXPECT_EQ(pen->GetFlags(), ulFlags);
  }
  // Seven of the events point at the entity (EStart, ETrigger, ESound and the four with a holder),
  // so they must be freed before its count can be back to 1.
  apee.clear();
  // A tick lets a pending destruction take effect, so an entity destroyed by one of the events
  // would show up in the checks below.
  wo.Tick();
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_EQ(pen->en_ctReferences, 1);
  EXPECT_EQ(wo.GetEntitiesCount(), 1);
}
