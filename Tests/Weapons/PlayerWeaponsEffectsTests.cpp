// Ejected shells: thrown from their owner with a slightly random speed, gone after their lifetime.
#include "Support/TestLibrary.h"
#include "weapons/PlayerWeaponsEffects.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

namespace {

// Spawns shell effects in a world of the test's own, initialises them by type and moves that
// world's clock to see when each is destroyed.
class PlayerWeaponsEffectsTest : public LibraryTest {
protected:
  CWorld wo;
  // The tests query the entity after its end, so it is held by CEntityPointer.
  CEntityPointer Shell(INDEX iType) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CPlayerWeaponsEffects_DLLClass);
    EWeaponEffectInit eInit;
    eInit.eShellType = (WeaponEffectType)iType;
    pen->Initialize(eInit);
    return CEntityPointer(pen);
  }
};

TEST_F(PlayerWeaponsEffectsTest, ShellsLiveTheirLifetime) {
  struct Case {
    INDEX iType;
    TIME tmLife;
  } aCases[] = {{WET_SHOTGUNSHELL, 1.5f}, {WET_MACHINEGUNSHELL, 0.5f}};
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.iType);
    // Both cases share one clock, so times count from here: the second case starts 1.6 s after the
    // first.
    const TIME tmStart = wo.CurrentTime();
    CEntityPointer pen = Shell(c.iType);
    auto *penShell = static_cast<CPlayerWeaponsEffects *>(pen.get());
    // Read before the clock moves, so this is the launch speed.
    const FLOAT3D v = penShell->en_vCurrentTranslationAbsolute;
    EXPECT_TRUE(v(1) >= 2.0f && v(1) < 3.0f) << v(1);
    EXPECT_TRUE(v(2) >= 5.0f && v(2) < 6.0f) << v(2);
    // The open end is at -3 because the random part is subtracted from -2.
    EXPECT_TRUE(v(3) > -3.0f && v(3) <= -2.0f) << v(3);
    EXPECT_EQ(penShell->GetModelObject()->GetStretch(), FLOAT3D(0.5f, 0.5f, 0.5f));
    wo.RunUntil(tmStart + c.tmLife - 0.1f);
    EXPECT_FALSE(pen->IsDestroyed());
    wo.RunUntil(tmStart + c.tmLife + 0.1f);
    EXPECT_TRUE(pen->IsDestroyed());
  }
}

TEST_F(PlayerWeaponsEffectsTest, UnknownShellTypeEndsAtOnce) {
  // No time is run: the end must come during Initialize.
  CEntityPointer pen = Shell(5);
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace
