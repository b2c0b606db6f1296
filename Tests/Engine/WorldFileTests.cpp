/*
 * Checks the loading of worlds from text: a test hands a text to LoadWorldText_t, or a file to
 * LoadWorldFile_t, and looks at the entities, world fields, error string or console lines that
 * come of it. The texts make entities of a class put together here by hand, whose property table
 * ties names and ids to member offsets, so a value written in the text is read back straight from
 * the C++ member. The fixture registers that class before a test and unregisters it once the world
 * is empty again. Errors are thrown as CTStrings that begin with the source name and line. Loading
 * needs an empty world, so a test clears it after a load that succeeded before it loads again.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <unistd.h>
#include <vector>

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// Outlives the single test, so SetUp must zero it; otherwise the start orders expected below would
// depend on which tests ran before.
INDEX _ctStarted = 0;

// A small class with one property of each kind the reader handles, plus a model row it must refuse.
class CWfTest : public CRationalEntity {
public:
  CTString m_strName;
  FLOAT m_fWait = 0.0f;
  INDEX m_iCount = 0;
  BOOL m_bFlag = FALSE;
  COLOR m_colColor = 0;
  // Holds the value of the enum entry, not its name: "Stop event" in a text arrives here as 1.
  INDEX m_eType = 0;
  ULONG m_ulBits = 0;
  CEntityPointer m_penTarget;
  FLOAT3D m_vOffset;
  // Not touched by SetDefaultProperties, like the spot, the model file and the message, so these
  // keep what their own constructors give.
  FLOATaabbox3D m_boxArea;
  CPlacement3D m_plSpot;
  CTFileName m_fnmModel;
  CTString m_strMessage;
  // Its property row has an empty name, so a text reaches it by id 0x3DE0E instead.
  FLOAT m_fHidden = 0.0f;
  // Stands where a model object would; the reader must never write it.
  UBYTE m_aubModel[16] = {};
  // Rank among the started entities, counted from 1; 0 means it was never started.
  INDEX m_iStartOrder = 0;

  // The defaults differ on purpose from the member initialisers (wait 1 against 0, count 3 against
  // 0, hidden 9 against 0), so a test can tell that creating an entity ran this and that the
  // reader left unmentioned members alone.
  void SetDefaultProperties() override {
    m_strName = "";
    m_fWait = 1.0f;
    m_iCount = 3;
    m_bFlag = FALSE;
    m_colColor = 0x7F0000FF;
    m_eType = 0;
    m_ulBits = 0;
    m_penTarget = nullptr;
    m_vOffset = FLOAT3D(0, 0, 0);
    m_fHidden = 9.0f;
    CRationalEntity::SetDefaultProperties();
  }

  BOOL Main(const CEntityEvent &) {
    // Incremented before it is stored, so the first entity started gets 1 and 0 stays free for
    // those not started.
    m_iStartOrder = ++_ctStarted;
    return TRUE;
  }

  // Shades its model with its colour as the light, and no ambient.
  BOOL AdjustShadingParameters(FLOAT3D &, COLOR &colLight, COLOR &colAmbient) override {
    colLight = m_colColor;
    // The direction is left as the caller passed it in, so a log of the shading shows the caller's
    // direction beside this light and ambient.
    colAmbient = 0;
    return TRUE;
  }
};

// A text may give the value, the name, or both if they agree: 2 "Third" loads, while 1 "Third" and
// a bare 9 are refused.
CEntityPropertyEnumValue _aepevType[] = {{0, "Start event"}, {1, "Stop event"}, {2, "Third"}};
CEntityPropertyEnumType _epetType = {_aepevType, (INDEX)ARRAYCOUNT(_aepevType)};
// Here the values are bit numbers, not masks: "Red" | "Blue" is bits 0 and 2, which makes 1 + 4 =
// 5.
CEntityPropertyEnumValue _aepevBits[] = {{0, "Red"}, {1, "Green"}, {2, "Blue"}};
CEntityPropertyEnumType _epetBits = {_aepevBits, (INDEX)ARRAYCOUNT(_aepevBits)};

#define WF_ROW(Type, Enum, Id, Member, Name)                                                                 \
  CEntityProperty(CEntityProperty::Type, Enum, Id, (SLONG)offsetof(CWfTest, Member), Name, 0, 0, 0)
// Ids and names are both keys for the reader, so a new row needs its own. The "Name" row is also
// what the keyword 'name' sets, which is why giving both in one block is an error.
CEntityProperty _aepWfTest[] = {
    WF_ROW(EPT_STRING, nullptr, 0x3DE01, m_strName, "Name"),
    WF_ROW(EPT_FLOAT, nullptr, 0x3DE02, m_fWait, "Wait"),
    WF_ROW(EPT_INDEX, nullptr, 0x3DE03, m_iCount, "Count"),
    WF_ROW(EPT_BOOL, nullptr, 0x3DE04, m_bFlag, "Flag"),
    WF_ROW(EPT_COLOR, nullptr, 0x3DE05, m_colColor, "Color"),
    WF_ROW(EPT_ENUM, &_epetType, 0x3DE06, m_eType, "Type"),
    WF_ROW(EPT_FLAGS, &_epetBits, 0x3DE07, m_ulBits, "Bits"),
    WF_ROW(EPT_ENTITYPTR, nullptr, 0x3DE08, m_penTarget, "Target"),
    WF_ROW(EPT_FLOAT3D, nullptr, 0x3DE09, m_vOffset, "Offset"),
    WF_ROW(EPT_FLOATAABBOX3D, nullptr, 0x3DE0A, m_boxArea, "Area"),
    WF_ROW(EPT_PLACEMENT3D, nullptr, 0x3DE0B, m_plSpot, "Spot"),
    WF_ROW(EPT_FILENAME, nullptr, 0x3DE0C, m_fnmModel, "Model file"),
    WF_ROW(EPT_STRING, nullptr, 0x3DE0D, m_strMessage, "Message"),
    WF_ROW(EPT_FLOAT, nullptr, 0x3DE0E, m_fHidden, ""),
    WF_ROW(EPT_MODELOBJECT, nullptr, 0x3DE0F, m_aubModel, "Model"),
};
#undef WF_ROW
// An array cannot have zero elements in C++, so there is one blank component, and the class record
// below gives the count as 0.
CEntityComponent _aecWfTest[1] = {CEntityComponent()};
// The cast turns a pointer to a member of CWfTest into the handler type the table shares among
// classes; calling it is valid only on an object that really is a CWfTest.
CEventHandlerEntry _aeheWfTest[] = {{1, -1, static_cast<CEntityHandler>(&CWfTest::Main), "", "Main"}};

// The class record takes its hooks as function pointers. This class has nothing to do in them, so
// empty functions fill the places.
void NoHook() {}
void NoPrecache(CDLLEntityClass *, INDEX) {}
void NoWorldHook(CWorld *) {}

// Filled by position, so the entries must keep the order of the record's fields. The registry is
// handed a pointer to this object, which therefore has to live as long as the registration; being
// global, it does.
CDLLEntityClass _decWfTest = {_aepWfTest,
                              (INDEX)ARRAYCOUNT(_aepWfTest),
                              _aeheWfTest,
                              (INDEX)ARRAYCOUNT(_aeheWfTest),
                              _aecWfTest,
                              0,
                              "WfTest",
                              "",
                              990,
                              &CRationalEntity_DLLClass,
                              &NewEntityOfClass<CWfTest>,
                              &NoHook,
                              &NoHook,
                              &NoPrecache,
                              &NoWorldHook,
                              &NoHook,
                              &NoWorldHook,
                              &NoHook};

// The key the class is registered under. A text can name the class by this or by its display name
// "WfTest".
const char *const _strClassFile = "Classes\\WfTest.ecl";

class WorldFile : public testing::Test {
protected:
  CWorld m_wo;

  void SetUp() override {
    _pClassRegistry->RegisterClass(_strClassFile, &_decWfTest);
    _ctStarted = 0;
  }
  void TearDown() override {
    // The world is emptied first, so that no entity of the class is left when its record goes out
    // of the registry.
    m_wo.Clear();
    _pClassRegistry->UnregisterClass(_strClassFile);
  }
  // Entities stand in the order of their blocks in the text. Neither the index nor the class is
  // checked, so assert the count first and ask only for entities of CWfTest.
  CWfTest *Entity(INDEX i) { return static_cast<CWfTest *>(m_wo.wo_apenEntities[(size_t)i]); }
  // The error text a load throws; empty when it loads.
  CTString LoadError(const CTString &strText) {
    // Only a CTString is taken as a load error; an exception of another type goes on to the test
    // framework and fails the test. After a success the loaded entities stay in the world, and the
    // caller has to clear them before the next load.
    try {
      LoadWorldText_t(m_wo, strText, "t.wld");
    } catch (const CTString &strError) {
      return strError;
    }
    return "";
  }
};

TEST_F(WorldFile, LoadsValuesReferencesAndStarts) {
  // One text uses each way of writing a value: with and without brackets and commas, by name and
  // by id, numbers as well as names for enums and flags, and trailing comments. Entity "a" refers
  // to "b" before its block has come, so references can be settled only when the blocks are known.
  LoadWorldText_t(m_wo, R"(# a comment line
world "Test world"
seed 77
entity "WfTest"             # by display name
  name "a"
  position (1, 2, 3)
  angles 90 0 0
  "Wait" = 2.5
  "Count" = -7
  "Flag" = TRUE
  "Color" = 0xFF0000FF
  "Type" = "Stop event"
  "Bits" = "Red" | "Blue"
  "Target" = @b             # points forward
  "Offset" = (1, -2, 3.5)
  "Area" = (4 5 6) (1 2 3)
  "Spot" = 1 2 3 90 0 0
  "Model file" = "Models\Axis.mdl"
  "Message" = "say \"hi\" \\ # not a comment"
  id 0x3DE0E = 4.25
  start
end
entity "Classes\WfTest.ecl"
  "Name" = "b"
  "Target" = @a
  "Type" = 2 "Third"
  "Flag" = 0
end
entity "WfTest"
  name "a"
  "Target" = @a             # duplicate names: the first entity wins
end
start @b
)",
                  "t.wld");

  ASSERT_EQ(m_wo.GetEntitiesCount(), 3);
  EXPECT_EQ(m_wo.wo_strName, "Test world");
  EXPECT_EQ(m_wo.wo_ulRandomSeed, 77u);

  CWfTest *penA = Entity(0);
  CWfTest *penB = Entity(1);
  CWfTest *penC = Entity(2);
  EXPECT_EQ(penA->GetName(), "a");
  EXPECT_EQ(penA->GetPlacement().pl_PositionVector, FLOAT3D(1, 2, 3));
  EXPECT_EQ(penA->GetPlacement().pl_OrientationAngle, ANGLE3D(90, 0, 0));
  EXPECT_FLOAT_EQ(penA->m_fWait, 2.5f);
  EXPECT_EQ(penA->m_iCount, -7);
  EXPECT_EQ(penA->m_bFlag, TRUE);
  EXPECT_EQ(penA->m_colColor, 0xFF0000FFu);
  EXPECT_EQ(penA->m_eType, 1);
  EXPECT_EQ(penA->m_ulBits, 0x5u);
  // The forward reference; "b" points back to "a" below, so the two also form a ring.
  EXPECT_EQ(penA->m_penTarget.get(), penB);
  EXPECT_EQ(penA->m_vOffset, FLOAT3D(1, -2, 3.5f));
  // The text gives the far corner first, (4 5 6) then (1 2 3), and the box still comes out with
  // its minimum and maximum in order.
  EXPECT_EQ(penA->m_boxArea.Min(), FLOAT3D(1, 2, 3));
  EXPECT_EQ(penA->m_boxArea.Max(), FLOAT3D(4, 5, 6));
  EXPECT_EQ(penA->m_plSpot, CPlacement3D(FLOAT3D(1, 2, 3), ANGLE3D(90, 0, 0)));
  // A single backslash before an ordinary letter stays as it is in a quoted string, so file names
  // need no doubling.
  EXPECT_EQ(penA->m_fnmModel, "Models\\Axis.mdl");
  EXPECT_EQ(penA->m_strMessage, "say \"hi\" \\ # not a comment");
  EXPECT_FLOAT_EQ(penA->m_fHidden, 4.25f);

  // Values the file does not give keep their defaults.
  EXPECT_EQ(penB->GetName(), "b");
  EXPECT_FLOAT_EQ(penB->m_fWait, 1.0f);
  EXPECT_EQ(penB->m_colColor, 0x7F0000FFu);
  EXPECT_FLOAT_EQ(penB->m_fHidden, 9.0f);
  EXPECT_EQ(penB->m_penTarget.get(), penA);
  EXPECT_EQ(penB->m_eType, 2);
  EXPECT_EQ(penB->m_bFlag, FALSE);
  // The third entity is itself named "a", yet its @a leads to the first of that name and not to
  // itself.
  EXPECT_EQ(penC->m_penTarget.get(), penA);

  // Started in file order whichever way they were marked; the third is not started at all.
  EXPECT_EQ(penA->m_iStartOrder, 1);
  // "b" is started by the line 'start @b' after the blocks, "a" by the word inside its own block.
  EXPECT_EQ(penB->m_iStartOrder, 2);
  EXPECT_EQ(penC->m_iStartOrder, 0);
  // Starting puts the entity in its first state; one that was only loaded has none.
  EXPECT_EQ(penA->GetStateCount(), 1);
  EXPECT_EQ(penC->GetStateCount(), 0);
}

struct MalformedCase {
  const char *mc_strText;
  // Source name and line, counted from 1 with blank lines included. It must open the message. A
  // block without its 'end' is reported at the line that opens it, not where the text runs out.
  const char *mc_strPrefix;
  // May stand anywhere in the message, so the wording around it is free to change.
  const char *mc_strFragment;
};

const MalformedCase _amcMalformed[] = {
    {"entity \"Nope\"\nend\n", "t.wld:1: ", "unknown class \"Nope\""},
    {"entity \"Classes\\Nope.ecl\"\nend\n", "t.wld:1: ", "unknown class file \"Classes\\Nope.ecl\""},
    {"entity \"WfTest\"\n  \"Wat\" = 1\nend\n", "t.wld:2: ", "class \"WfTest\" has no property \"Wat\""},
    {"entity \"WfTest\"\n  id 0x3DEFF = 1\nend\n", "t.wld:2: ", "no property with id 0x3DEFF"},
    {"entity \"WfTest\"\n  \"Flag\" = 2\nend\n", "t.wld:2: ", "expected TRUE, FALSE, 1 or 0 for \"Flag\""},
    {"entity \"WfTest\"\n  \"Wait\" = \"x\"\nend\n", "t.wld:2: ", "expected a number for \"Wait\""},
    {"entity \"WfTest\"\n  \"Count\" = 1.5\nend\n", "t.wld:2: ", "expected a whole number for \"Count\""},
    {"entity \"WfTest\"\n  \"Color\" = -1\nend\n", "t.wld:2: ", "out of range"},
    {"entity \"WfTest\"\n  \"Type\" = \"Bogus\"\nend\n", "t.wld:2: ", "has no value \"Bogus\""},
    {"entity \"WfTest\"\n  \"Type\" = 9\nend\n", "t.wld:2: ", "9 is not a value of \"Type\""},
    {"entity \"WfTest\"\n  \"Wait\" = 1\n  \"Type\" = 1 \"Third\"\nend\n",
     "t.wld:3: ", "value 1 and name \"Third\" of \"Type\" disagree"},
    {"entity \"WfTest\"\n  \"Bits\" = \"Red\" | \"Pink\"\nend\n", "t.wld:2: ", "has no bit \"Pink\""},
    {"entity \"WfTest\"\n  \"Offset\" = (1, 2)\nend\n", "t.wld:2: ", "expected 3 numbers for \"Offset\""},
    {"entity \"WfTest\"\n  \"Offset\" = (1 2 3\nend\n", "t.wld:2: ", "expected ')'"},
    {"entity \"WfTest\"\n  \"Target\" = b\nend\n", "t.wld:2: ", "expected @name or none"},
    {"entity \"WfTest\"\n  \"Model\" = \"x\"\nend\n", "t.wld:2: ", "is of type model"},
    {"entity \"WfTest\"\n  \"Wait\" = 1\n  \"Wait\" = 2\nend\n", "t.wld:3: ", "set twice (first at line 2)"},
    {"entity \"WfTest\"\n\n  \"Message\" = \"open\nend\n", "t.wld:3: ", "unterminated string"},
    {"entity \"WfTest\"\n  \"Wait\" = 1\n", "t.wld:1: ", "missing 'end'"},
    {"entity \"WfTest\"\nentity \"WfTest\"\nend\n", "t.wld:2: ", "expected 'end' of the entity block"},
    {"entity \"WfTest\"\n  colour 1\nend\n", "t.wld:2: ", "unknown keyword 'colour' in an entity block"},
    {"world \"w\"\ngadget 1 2 3\n", "t.wld:2: ", "unknown keyword 'gadget'"},
    {"end\n", "t.wld:1: ", "'end' without a block"},
    {"seed 12x\n", "t.wld:1: ", "bad number '12x'"},
    {"seed 1\nseed 2\n", "t.wld:2: ", "'seed' given twice"},
    {"world Demo\n", "t.wld:1: ", "expected the world's name in quotes"},
    // Everything before the bad reference was valid: still nothing may be loaded.
    {"entity \"WfTest\"\n  name \"a\"\n  start\nend\nentity \"WfTest\"\n  \"Target\" = @ghost\nend\n",
     "t.wld:6: ", "no entity is named \"ghost\""},
    {"entity \"WfTest\"\nend\nstart @nobody\n", "t.wld:3: ", "no entity is named \"nobody\""},
    {"entity \"WfTest\"\n  name \"a\"\n  \"Name\" = \"b\"\nend\n",
     "t.wld:3: ", "already given by 'name' at line 2"},
};

TEST_F(WorldFile, MalformedInputNamesTheLineAndLoadsNothing) {
  // A name the texts do not use. The case that sets world "w" and then fails at 'gadget' would
  // show here if values were written to the world while the text was still being read.
  m_wo.wo_strName = "before";
  for (const MalformedCase &mc : _amcMalformed) {
    SCOPED_TRACE(mc.mc_strText);
    const CTString strError = LoadError(mc.mc_strText);
    EXPECT_TRUE(strError.HasPrefix(mc.mc_strPrefix)) << strError.c_str();
    EXPECT_GE(strError.FindSubstr(mc.mc_strFragment), 0) << strError.c_str();
    // The world is not cleared between the cases, so one that left an entity behind would make
    // those after it fail too.
    EXPECT_EQ(m_wo.GetEntitiesCount(), 0);
    EXPECT_EQ(m_wo.wo_strName, "before");
  }
  // The case with @ghost has a valid entity marked 'start' ahead of the bad reference; it must not
  // have run either.
  EXPECT_EQ(_ctStarted, 0);
}

// Whole numbers load to the last value their kind holds and are refused one past it.
TEST_F(WorldFile, NumbersLoadUpToTheirLimitsAndOnePastIsRefused) {
  // Seed and color hold 0 to 4294967295, the count -2147483648 to 2147483647. A negative seed is
  // refused rather than wrapped round, and the seed of twenty digits is too big even for 64 bits,
  // so an overflow while reading the digits has to be noticed as well.
  struct Case {
    const char *strText;
    bool bLoads;
  } acases[] = {
      {"seed 4294967295\n", true},
      {"seed 0xFFFFFFFF\n", true},
      {"seed 4294967296\n", false},
      {"seed -1\n", false},
      {"seed 99999999999999999999\n", false},
      {"entity \"WfTest\"\n  \"Count\" = 2147483647\nend\n", true},
      {"entity \"WfTest\"\n  \"Count\" = -2147483648\nend\n", true},
      {"entity \"WfTest\"\n  \"Count\" = 2147483648\nend\n", false},
      {"entity \"WfTest\"\n  \"Count\" = -2147483649\nend\n", false},
      {"entity \"WfTest\"\n  \"Color\" = 0xFFFFFFFF\nend\n", true},
      {"entity \"WfTest\"\n  \"Color\" = 0x100000000\nend\n", false},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strText);
    // A case that loaded leaves its entity, and the next load would be refused for that instead of
    // for its number.
    m_wo.Clear();
    const CTString strError = LoadError(c.strText);
    EXPECT_EQ(strError.IsEmpty(), c.bLoads) << strError.c_str();
    if (!c.bLoads) {
      EXPECT_TRUE(strError.HasPrefix("t.wld:")) << strError.c_str();
      continue;
    }
    // Both seeds that load are the same number, once decimal and once hexadecimal, so one expected
    // value serves.
    if (CTString(c.strText).HasPrefix("seed")) {
      EXPECT_EQ(m_wo.wo_ulRandomSeed, 0xFFFFFFFFu);
    }
  }
  m_wo.Clear();
  // The loop only saw that the entity texts load; this looks at the stored values, at the lowest
  // count and the highest color.
  LoadWorldText_t(m_wo, "entity \"WfTest\"\n  \"Count\" = -2147483648\n  \"Color\" = 0xFFFFFFFF\nend\n",
                  "t.wld");
  EXPECT_EQ(Entity(0)->m_iCount, std::numeric_limits<INDEX>::min());
  EXPECT_EQ(Entity(0)->m_colColor, 0xFFFFFFFFu);
}

// A NUL or other control byte in a file is named escaped; printed as it is, it would cut the message short.
TEST_F(WorldFile, ControlBytesAreShownEscaped) {
  // Kept as std::string with a length given by hand, because building one from the bare literal
  // would stop at the first NUL.
  struct Case {
    std::string strText;
    const char *strError;
  } aCases[] = {
      {std::string("world \"W\"\n\0\0\n", 13), "t.wld:2: unexpected character '\\x00'"},
      {std::string("world \"a\0b\"\n", 12), "t.wld:1: control character '\\x00' in a string"},
      {std::string("entity \"WfTest\"\n  \"Wait\" = \x01\nend\n", 30),
       "t.wld:2: unexpected character '\\x01'"},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strError);
    // The whole message is compared, so text lost after the control byte would show.
    EXPECT_EQ(LoadError(CTString(c.strText)), c.strError);
    EXPECT_EQ(m_wo.GetEntitiesCount(), 0);
  }
}

TEST_F(WorldFile, SharedDisplayNameAsksForTheClassFile) {
  // A copy differs from the original only in its address and the file it is registered under; the
  // display name is the same, so "WfTest" alone no longer picks one class.
  CDLLEntityClass decTwin = _decWfTest;
  _pClassRegistry->RegisterClass("Classes\\WfTwin.ecl", &decTwin);
  EXPECT_GE(LoadError("entity \"WfTest\"\nend\n").FindSubstr("t.wld:1: several classes are named \"WfTest\""),
            0);
  LoadWorldText_t(m_wo, "entity \"Classes\\WfTwin.ecl\"\nend\n", "t.wld");
  ASSERT_EQ(m_wo.GetEntitiesCount(), 1);
  // Told apart by address, since the two records have equal contents.
  EXPECT_EQ(m_wo.wo_apenEntities[0]->GetClass(), &decTwin);
  // The entity's class is the local record, so it must be gone before the record is unregistered
  // and goes out of scope.
  m_wo.Clear();
  _pClassRegistry->UnregisterClass("Classes\\WfTwin.ecl");
}

TEST_F(WorldFile, RegisteredSectionsGetTheirBlockAfterTheEntities) {
  std::vector<INDEX> aiLines;
  // Starts at -1 so that a handler never called differs from one called in a world with no
  // entities.
  INDEX ctEntitiesSeen = -1;
  // The handler holds references to this test's locals while the registration is global, so it
  // must be unregistered before the test ends.
  RegisterWorldFileSection("marks", [&](CWorld &wo, const CWorldFileBlock &wfb) {
    ctEntitiesSeen = wo.GetEntitiesCount();
    EXPECT_EQ(wfb.Keyword(), "marks");
    for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
      aiLines.push_back(wfl.wfl_iLine);
      // Blank lines do not come into the body, so each line has a first token to look at.
      if (wfl.wfl_atokTokens[0].wft_strText == "bad")
        WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "bad mark");
    }
  });
  // The last argument, false, makes this a section of one line: it has no body and needs no 'end'.
  // The header's two tokens are the keyword and the 3.
  RegisterWorldFileSection(
      "flag",
      [](CWorld &, const CWorldFileBlock &wfb) {
        EXPECT_EQ(wfb.wfb_wflHeader.wfl_atokTokens.size(), 2u);
        EXPECT_TRUE(wfb.wfb_awflBody.empty());
      },
      false);

  LoadWorldText_t(m_wo, "marks\n  one \"x\" = 1\n\n  two @a\nend\nflag 3\nentity \"WfTest\"\nend\n", "t.wld");
  // "marks" stands before the entity in the text, yet its handler already sees the entity.
  EXPECT_EQ(ctEntitiesSeen, 1);
  EXPECT_EQ(aiLines, (std::vector<INDEX>{2, 4}));

  // A handler's error comes after the entities were made: they are removed again.
  m_wo.Clear();
  const CTString strError = LoadError("entity \"WfTest\"\n  start\nend\nmarks\n  bad\nend\n");
  EXPECT_EQ(strError, "t.wld:5: bad mark");
  EXPECT_EQ(m_wo.GetEntitiesCount(), 0);
  // The entity was marked 'start', so this also shows that starts wait until the section handlers
  // have succeeded.
  EXPECT_EQ(_ctStarted, 0);
  EXPECT_GE(LoadError("marks\n  one\n").FindSubstr("t.wld:1: missing 'end' of the marks block"), 0);

  UnregisterWorldFileSection("marks");
  UnregisterWorldFileSection("flag");
  EXPECT_GE(LoadError("flag 3\n").FindSubstr("t.wld:1: unknown keyword 'flag'"), 0);
}

TEST_F(WorldFile, ReadsFilesThroughTheFileSystem) {
  namespace fs = std::filesystem;
  // The process id keeps test programs that run at the same time out of each other's directory.
  const fs::path pathRoot = fs::temp_directory_path() / ("vardex_worldfile_" + std::to_string(getpid()));
  fs::create_directories(pathRoot);
  // The root is shared by the whole program, so it is remembered here and put back at the end.
  const CTString strOldRoot = _pFileSystem->GetRoot();
  _pFileSystem->SetRoot(pathRoot.string());
  {
    CTFileStream strm;
    strm.Create_t("Worlds\\Tiny.wld");
    // Lines end in \r\n, and the \r must be taken as part of the line end, not as an unexpected
    // character or as part of a value.
    strm.PutString_t("world \"Tiny\"\r\nentity \"WfTest\"\r\n  \"Wait\" = 0.5\r\nend\r\n");
    strm.Flush_t();
  }
  LoadWorldFile_t(m_wo, "Worlds\\Tiny.wld");
  ASSERT_EQ(m_wo.GetEntitiesCount(), 1);
  EXPECT_FLOAT_EQ(Entity(0)->m_fWait, 0.5f);
  EXPECT_EQ(m_wo.wo_fnmFileName, "Worlds\\Tiny.wld");
  EXPECT_EQ(m_wo.wo_strName, "Tiny");

  // Loading needs an empty world.
  EXPECT_THROW(LoadWorldFile_t(m_wo, "Worlds\\Tiny.wld"), CTString);
  // The refused load does not empty the world that was there.
  EXPECT_EQ(m_wo.GetEntitiesCount(), 1);
  // Without this the next load would throw for the world not being empty, and the missing file
  // would go untested.
  m_wo.Clear();
  EXPECT_THROW(LoadWorldFile_t(m_wo, "Worlds\\Missing.wld"), CTString);
  EXPECT_EQ(m_wo.GetEntitiesCount(), 0);

  _pFileSystem->SetRoot(strOldRoot);
  fs::remove_all(pathRoot);
}

} // namespace

namespace {

TEST_F(WorldFile, LogLinesPrintEventsToTheClassAndRejectWhatTheyDoNotKnow) {
  ASSERT_EQ(
      LoadError("log events \"WfTest\"\nlog sounds\nlog players\nentity \"WfTest\"\n  name \"a\"\nend\n"),
      "");
  EXPECT_TRUE(m_wo.wo_bLogSounds);
  EXPECT_TRUE(m_wo.wo_bLogPlayers);
  // Counting starts from here, so lines written by the load do not matter.
  _pConsole->Clear();
  m_wo.wo_apenEntities[0]->SendEvent(EBegin());
  // The event sent is handled here, and the line is looked for after that.
  m_wo.HandleSentEvents();
  EXPECT_EQ(_pConsole->CountLinesWith("Event EBegin to WfTest "), 1);
  for (const char *strText : {"log\n", "log everything\n", "log events\n", "log events \"\"\n",
                              "log sounds now\n", "log damage 2\n", "log throws\n", "log throws \"\"\n"}) {
    m_wo.Clear();
    EXPECT_GE(
        LoadError(strText).FindSubstr(
            "t.wld:1: expected: log sounds, log players, log damage, log events \"<class>\" or log throws"),
        0)
        << strText;
  }
}

// A free launch of an entity of the class prints its speed and launcher; other launches print nothing.
TEST_F(WorldFile, LogThrowsPrintsEachFreeLaunchOfTheClass) {
  ASSERT_EQ(LoadError("log throws \"Movable Entity\"\n"), "");
  auto *pen = static_cast<CMovableEntity *>(m_wo.CreateEntity_t(CPlacement3D(), &CMovableEntity_DLLClass));
  auto *penBy = static_cast<CMovableEntity *>(m_wo.CreateEntity_t(CPlacement3D(), &CMovableEntity_DLLClass));
  _pConsole->Clear();
  // The speed is the length of the velocity: the root of 3 * 3 + 4 * 4 is 5, printed as 5.00.
  pen->LaunchAsFreeProjectile(FLOAT3D(0, 3, -4), penBy);
  pen->LaunchAsPropelledProjectile(FLOAT3D(0, 0, -10), penBy);
  EXPECT_EQ(_pConsole->CountLinesWith("thrown"), 1);
  CTString strLine;
  strLine.PrintF("Movable Entity %u thrown at 5.00 m/s by Movable Entity %u", (unsigned)pen->en_ulID,
                 (unsigned)penBy->en_ulID);
  EXPECT_EQ(_pConsole->CountLinesWith(strLine.c_str()), 1);
  m_wo.Clear();
  ASSERT_EQ(LoadError("log throws \"WfTest\"\n"), "");
  pen = static_cast<CMovableEntity *>(m_wo.CreateEntity_t(CPlacement3D(), &CMovableEntity_DLLClass));
  pen->LaunchAsFreeProjectile(FLOAT3D(0, 3, -4), nullptr);
  // The console was not cleared, so the 1 is the line from the first half; this launch, by an
  // entity of another class than the one logged, added none.
  EXPECT_EQ(_pConsole->CountLinesWith("thrown"), 1);
}

// A property of the class is printed at the end of each tick it changed in; an entity's first tick shows
// nothing, and a tick without a change prints nothing.
TEST_F(WorldFile, LogChangesPrintsEachChangeOfTheProperty) {
  // Id 0x3DE02 is the row of m_fWait, which is changed below.
  ASSERT_EQ(LoadError("log changes \"WfTest\" id 0x3DE02\nentity \"WfTest\"\n  name \"a\"\nend\n"), "");
  auto *pen = static_cast<CWfTest *>(m_wo.wo_apenEntities[0]);
  _pConsole->Clear();
  m_wo.RunTicks(1);
  EXPECT_EQ(_pConsole->CountLinesWith("property"), 0);
  pen->m_fWait = 2.5f;
  // Two ticks after one change: the first prints it, the second finds the value as it was and must
  // stay silent.
  m_wo.RunTicks(2);
  CTString strLine;
  strLine.PrintF("WfTest %u property 0x3DE02 = 2.5", (unsigned)pen->en_ulID);
  EXPECT_EQ(_pConsole->CountLinesWith(strLine.c_str()), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("property"), 1);
  for (const char *strText :
       {"log changes \"WfTest\"\n", "log changes \"WfTest\" id\n", "log changes \"WfTest\" id -2\n",
        "log changes \"WfTest\" id 1.5\n", "log changes \"WfTest\" 2\n", "log changes \"\" id 2\n"}) {
    m_wo.Clear();
    EXPECT_GE(LoadError(strText).FindSubstr("t.wld:1: expected: "), 0) << strText;
  }
}

// An entity of the class prints its start where it stands and its end; other classes print nothing.
TEST_F(WorldFile, LogLivesPrintsEachStartAndEndOfTheClass) {
  ASSERT_EQ(LoadError("log lives \"Movable Entity\"\nentity \"WfTest\"\n  name \"a\"\n  start\nend\n"), "");
  EXPECT_EQ(_pConsole->CountLinesWith("starts at"), 0);
  CEntity *pen =
      m_wo.CreateEntity_t(CPlacement3D(FLOAT3D(1, 2, 3), ANGLE3D(0, 0, 0)), &CMovableEntity_DLLClass);
  // Creating the entity does not start it; this does. The position given at creation comes back in
  // the line with two decimals.
  pen->Initialize();
  CTString strStart;
  strStart.PrintF("Movable Entity %u starts at (1.00, 2.00, 3.00)", (unsigned)pen->en_ulID);
  EXPECT_EQ(_pConsole->CountLinesWith(strStart.c_str()), 1);
  // The entity of the class that is not logged goes first, so that an end printed for it would be
  // seen.
  m_wo.wo_apenEntities[0]->Destroy();
  EXPECT_EQ(_pConsole->CountLinesWith(" ends"), 0);
  _pConsole->Clear();
  pen->Destroy();
  CTString strEnd;
  strEnd.PrintF("Movable Entity %u ends", (unsigned)pen->en_ulID);
  EXPECT_EQ(_pConsole->CountLinesWith(strEnd.c_str()), 1);
  m_wo.Clear();
  EXPECT_GE(LoadError("log lives\n").FindSubstr("t.wld:1: expected: "), 0);
}

// The shading shows on whole seconds only: the first time there, then only where it has changed since.
TEST_F(WorldFile, LogShadingPrintsTheModelsShadingOnWholeSeconds) {
  ASSERT_EQ(LoadError("log shading \"WfTest\"\nentity \"WfTest\"\n  name \"a\"\nend\n"), "");
  auto *pen = static_cast<CWfTest *>(m_wo.wo_apenEntities[0]);
  _pConsole->Clear();
  // A second is 20 ticks, so 19 stop just short of the first whole one and the next tick reaches
  // it.
  m_wo.RunTicks(19);
  EXPECT_EQ(_pConsole->CountLinesWith("shading"), 0);
  m_wo.RunTicks(1);
  CTString strLine;
  // The light is the default color from SetDefaultProperties, as the text gives none.
  strLine.PrintF("WfTest %u shading: light 0x7F0000FF, ambient 0x00000000, direction (0.50, -1.00, -0.30)",
                 (unsigned)pen->en_ulID);
  EXPECT_EQ(_pConsole->CountLinesWith(strLine.c_str()), 1);
  // A change between whole seconds waits for the next; the same shading again prints nothing.
  m_wo.RunTicks(5);
  // Changed at tick 25; nothing shows up to tick 39, the line comes at 40, and the 20 ticks after
  // that, to 60, add none.
  pen->m_colColor = 0x00FF00FF;
  m_wo.RunTicks(14);
  EXPECT_EQ(_pConsole->CountLinesWith("shading"), 1);
  m_wo.RunTicks(1);
  EXPECT_EQ(_pConsole->CountLinesWith("shading: light 0x00FF00FF"), 1);
  m_wo.RunTicks(20);
  EXPECT_EQ(_pConsole->CountLinesWith("shading"), 2);
  m_wo.Clear();
  EXPECT_GE(LoadError("log shading\n").FindSubstr("t.wld:1: expected: "), 0);
}

// Direct and range damage alike print after the victim took them, with the health it has left.
TEST_F(WorldFile, LogDamagePrintsEveryDamageWithTheHealthLeft) {
  ASSERT_EQ(LoadError("log damage\nentity \"WfTest\"\n  name \"a\"\nend\nentity \"WfTest\"\n  name \"b\"\n"
                      "  position 4 0 0\nend\n"),
            "");
  ASSERT_TRUE(m_wo.wo_bLogDamage);
  CEntity *penA = m_wo.wo_apenEntities[0];
  auto *penB = static_cast<CLiveEntity *>(m_wo.wo_apenEntities[1]);
  penB->SetHealth(50.0f);
  // A body, which blasts reach.
  penB->SetCollisionFlags(0x37C02UL);
  _pConsole->Clear();
  // 50 - 10 leaves the 40 in the line, so the health is read after the damage is taken.
  penA->InflictDirectDamage(penB, penA, DMT_BULLET, 10.0f, FLOAT3D(4, 0, 0), FLOAT3D(1, 0, 0));
  CTString strLine;
  strLine.PrintF("Damage 10.0 Bullet to WfTest %u from WfTest %u, health 40.0", (unsigned)penB->en_ulID,
                 (unsigned)penA->en_ulID);
  EXPECT_EQ(_pConsole->CountLinesWith(strLine.c_str()), 1);
  // The blast is centred where "b" stands, so it takes the full 30 and 40 - 30 leaves 10. With no
  // inflictor given, the line says "nobody".
  penA->InflictRangeDamage(nullptr, DMT_EXPLOSION, 30.0f, FLOAT3D(4, 0, 0), 1.0f, 2.0f);
  strLine.PrintF("Damage 30.0 Explosion to WfTest %u from nobody, health 10.0", (unsigned)penB->en_ulID);
  EXPECT_EQ(_pConsole->CountLinesWith(strLine.c_str()), 1);
}

} // namespace
