#pragma once
// A player and its weapon holder in a small world, with the session record at hand for the tests to change
// (and put back).
#include "Support/TestLibrary.h"
#include "common/SessionProperties.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/World/World.h>

class PlayerWeaponsFixture : public LibraryTest {
protected:
  CWorld wo;
  CPlayer *penPlayer = nullptr;
  CPlayerWeapons *pen = nullptr;
  CSessionProperties &sp = *const_cast<CSessionProperties *>(GetSP());
  CSessionProperties spSaved = sp;

  void SetUp() override {
    LibraryTest::SetUp();
    penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    pen = static_cast<CPlayerWeapons *>(wo.CreateEntity_t(CPlacement3D(), &CPlayerWeapons_DLLClass));
    penPlayer->m_penWeaponsEntity = pen;
    pen->m_penPlayer = penPlayer;
  }
  void TearDown() override {
    sp = spSaved;
    // Starting the holder puts its weapon into the shell's variable; other tests read its default.
    wpn_iCurrent = 0;
    LibraryTest::TearDown();
  }
  // The holder running as the player starts it, with the inventory of a spawn without a marker.
  void Start() {
    EWeaponsInit eInit;
    eInit.penOwner = penPlayer;
    pen->Initialize(eInit);
    pen->InitializeWeapons(0, 0, 0, 0.0f);
  }
  void Send(const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  void Select(INDEX iSelect) {
    ESelectWeapon eSelect;
    eSelect.iWeapon = iSelect;
    Send(eSelect);
  }
  SLONG Top() const { return pen->GetStateAt(pen->GetStateCount() - 1); }
  void RunFor(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
};
