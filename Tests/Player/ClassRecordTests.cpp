// Another class is read through its members only after a test of its record: an entity of another class
// that carries the player's display name is never taken for the player.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/ClassNames.h"
#include "common/EntityInfo.h"
#include "player/Player.h"

#include <Engine/World/World.h>

namespace ClassRecordTestClasses {

// A small entity of its own class under the player's display name.
class CNamedLikePlayer : public CRationalEntity {
public:
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CNamedLikePlayer, CRationalEntity_DLLClass, CLASSNAME_PLAYER, TCI_NAMED_LIKE_PLAYER);

} // namespace ClassRecordTestClasses

namespace {

using namespace ClassRecordTestClasses;

class ClassRecordTest : public LibraryTest {
protected:
  CWorld wo;
  void TearDown() override { wo.Clear(); }
};

TEST_F(ClassRecordTest, OnlyThePlayersRecordMakesAPlayer) {
  CEntity *penNamed = wo.CreateEntity_t(CPlacement3D(), &CNamedLikePlayer_DLLClass);
  auto *penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
  ASSERT_TRUE(CEntity::IsOfClass(penNamed, CLASSNAME_PLAYER));
  EXPECT_EQ(VX_AS(CPlayer, penNamed), nullptr);
  EXPECT_EQ(VX_AS(CPlayer, penPlayer), penPlayer);
  // The damage boost is the player's: the same-named entity has none to read.
  penPlayer->m_tmDamageBoostUntil = wo.CurrentTime() + 10.0f;
  EXPECT_EQ(GetGravixDamageMultiplier(penPlayer), 4.0f);
  EXPECT_EQ(GetGravixDamageMultiplier(penNamed), 1.0f);
}

} // namespace
