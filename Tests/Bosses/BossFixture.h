#pragma once
// Small worlds for the final boss: a player in a slot for it to fight, a floor, and a recorder of the
// commands its markers send.
#include "Support/PlayerClassBody.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "bosses/Devil.h"
#include "bosses/DevilMarker.h"
#include "player/Player.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Shell.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <vector>

namespace BossTestClasses {

// A standing body of the library's player class for the boss to take as its target.
class CBossTestPlayer : public CPlayerClassBody {};

// Keeps every final-boss command it is sent.
class CCommandRecorder : public CEntity {
public:
  std::vector<EDevilCommand> m_aeCommands;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EDevilCommand)
      m_aeCommands.push_back(static_cast<const EDevilCommand &>(ee));
    return TRUE;
  }
  // Drops the references the commands hold, as the end of an entity drops its table's.
  void OnEnd() override {
    m_aeCommands.clear();
    CEntity::OnEnd();
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_DECLARE_CLASS_RECORD(CBossTestPlayer);
VX_DECLARE_CLASS_RECORD(CCommandRecorder);

} // namespace BossTestClasses

// A world for a boss and what it fights, in a fresh session, with the ways a test drives it.
class BossWorldTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
  }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  void Run(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
  BossTestClasses::CBossTestPlayer *NewPlayer(const FLOAT3D &vPos, INDEX iSlot = 0) {
    return NewPlayerInSlot<BossTestClasses::CBossTestPlayer>(wo, BossTestClasses::CBossTestPlayer_DLLClass,
                                                             iSlot, vPos);
  }
};

class DevilTest : public BossWorldTest {
protected:
  // The state the procedure at a depth of the stack stands in; 0 beyond the top.
  static SLONG StateAt(const CEntity &en, INDEX iDepth) {
    return iDepth < en.GetStateCount() ? en.GetStateAt(iDepth) : 0;
  }
  // Whether the script runs right above the event loop (in one of DestroyCity's own states).
  static bool InScript(const CEntity &en) {
    const SLONG sl = StateAt(en, 1);
    return sl >= CDevil::StateDestroyCity && sl <= CDevil::StateDestroyCity_05;
  }
  CWorldSettingsController *penWsc = nullptr;
  // The world's settings controller, found through its background viewer, with no shake started.
  void Controller() {
    LoadWorldText_t(wo,
                    "entity \"WorldSettingsController\"\n  name \"wsc\"\n  start\nend\n"
                    "entity \"Background Viewer\"\n  name \"bv\"\n  \"World settings controller\" = @wsc\n"
                    "  start\nend\n",
                    "devil.world");
    penWsc = VX_AS(CWorldSettingsController, wo.GetEntityWithName("wsc"));
    penWsc->m_tmShakeStarted = -100.0f;
  }
  void TearDown() override {
    _pShell->SetINDEX("cht_bDebugFinalBoss", 0);
    BossWorldTest::TearDown();
  }
  // Placed with its defaults, set up by the caller, then started.
  CDevil *PlaceDevil(const FLOAT3D &vPos = FLOAT3D(0, 0, 0)) {
    return static_cast<CDevil *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CDevil_DLLClass));
  }
  CDevil *NewDevil(BOOL bIntro = FALSE) {
    CDevil *pen = PlaceDevil();
    pen->m_bForIntro = bIntro;
    pen->Initialize();
    return pen;
  }
  CDevilMarker *NewMarker(const FLOAT3D &vPos, DevilActionType dat = DAT_NONE) {
    auto *pen = static_cast<CDevilMarker *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CDevilMarker_DLLClass));
    pen->m_datType = dat;
    pen->Initialize();
    return pen;
  }
  void Floor() {
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-500, -1, -500), FLOAT3D(500, 0, 500))));
  }
  static EDevilCommand Command(DevilCommandType dc, CEntity *penEntity = nullptr) {
    EDevilCommand e;
    e.eCommand = dc;
    e.penEntity = penEntity;
    return e;
  }
};
