/*
 * Sets up the arena, the boss and its trigger recorders for the air elemental's tests. NewArena
 * makes the player that HurtTo uses as inflictor, so it comes before any such hit. RecordMarks
 * needs an elemental already made, and UntilGrown follows a hit.
 */
#include "AirElementalFixture.h"
#include "Support/DoubleRecord.h"

#include "particles/Particles.h"

#include <Engine/Models/ModelObject.h>

#include <cstdlib>

namespace BossTestClasses {

VX_TEST_DOUBLE_RECORD(CAirMarkRecorder, CEntity_DLLClass, "Air Mark Recorder", TCI_AIR_MARK_RECORDER);

} // namespace BossTestClasses

using namespace BossTestClasses;

void AirElementalTest::SetUpTestSuite() {
  EnsureLibraryLoaded();
  // A fixed seed repeats the same std::rand sequence in each run.
  std::srand(1);
  InitParticles();
}

void AirElementalTest::TearDownTestSuite() {
  CloseParticles();
}

void AirElementalTest::NewArena() {
  Floor();
  m_penPlayer = NewPlayer(FLOAT3D(0, 0, -60));
}

CAirElemental *AirElementalTest::NewElemental(const FLOAT3D &vPos) {
  auto *pen = static_cast<CAirElemental *>(
      wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CAirElemental_DLLClass));
  pen->Initialize();
  Run(0.1f);
  return pen;
}

CAirElemental *AirElementalTest::NewAppearedElemental(const FLOAT3D &vPos) {
  CAirElemental *pen = NewElemental(vPos);
  Send(pen, ETrigger());
  // The extra 0.1 s carries it past the animation's end, until which damage is ignored.
  Run(pen->ElementalModel()->amo_moModelObject.GetAnimLength(CAirElemental::ANIM_APPEAR) + 0.1f);
  return pen;
}

void AirElementalTest::RecordMarks(CAirElemental *pen) {
  for (INDEX i = 0; i < CAirElemental::TriggerCount; i++) {
    auto *penRecorder = static_cast<CAirMarkRecorder *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 100), ANGLE3D(0, 0, 0)), &CAirMarkRecorder_DLLClass));
    penRecorder->m_iMark = i;
    // All recorders share the fixture's log, so its order is the order of triggering.
    penRecorder->m_paiLog = &m_aiMarks;
    penRecorder->Initialize();
    pen->m_apenTriggers[i] = penRecorder;
  }
}

void AirElementalTest::UntilGrown(CAirElemental *pen, TIME tmMost) {
  // Delivers a growth request still queued from a hit; otherwise the loop could end before the
  // growth begins.
  wo.HandleSentEvents();
  const TIME tmEnd = wo.CurrentTime() + tmMost;
  // Running out of time ends the wait silently, so callers check the size; 12.5 to 25 at speed 2
  // takes about 6.25 s.
  while (wo.CurrentTime() < tmEnd && (pen->m_bAttGrow || IsIn(*pen, CAirElemental::StateGrow_01) ||
                                      IsIn(*pen, CAirElemental::StateGrow_02)))
    wo.Tick();
}
