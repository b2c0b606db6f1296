// The player animator's precache of the weapon attachments it hangs on the player model.
#include "Support/TestLibrary.h"
#include "player/PlayerAnimator.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/Resources.h>

#include <string>

namespace {

class AnimatorPrecacheTest : public LibraryTest {
protected:
  void TearDown() override { _pResourceStock->ClearPrecached(); }
  static INDEX CountFor(ULONG ulWeaponBits) {
    _pResourceStock->ClearPrecached();
    CPlayerAnimator::PrecacheWeaponAttachments(ulWeaponBits);
    return _pResourceStock->GetPrecachedCount();
  }
};

TEST_F(AnimatorPrecacheTest, EachWeaponBitAddsTheFilesItsTreeAttaches) {
  // Seven reflection and three specular textures, the flare's model and texture, the carried item's model
  // and texture, the two ejected shells' models and textures; the reminder class keeps nothing.
  const INDEX ctShared = CountFor(0);
  EXPECT_EQ(ctShared, 18);
  struct Case {
    ULONG ulBit;
    INDEX ctOwn;
  } aCases[] = {
      {0x1, 2},  {0x2, 7},   {0x4, 0},   {0x8, 6},   {0x10, 7},  {0x20, 4},   {0x40, 6},
      {0x80, 7}, {0x100, 6}, {0x200, 7}, {0x400, 6}, {0x800, 5}, {0x1000, 3}, {0x2000, 3},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.ulBit);
    EXPECT_EQ(CountFor(c.ulBit), ctShared + c.ctOwn);
  }
  // Bits above the cannon's name no weapon.
  EXPECT_EQ(CountFor(~ULONG(0x3FFF)), ctShared);
  _pConsole->Clear();
  CountFor(0x3FFF);
  for (const CTString &str : _pConsole->con_astrWarnings) {
    EXPECT_EQ(str.str_String.find("component"), std::string::npos) << str;
  }
}

} // namespace
