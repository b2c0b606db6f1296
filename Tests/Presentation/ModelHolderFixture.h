#pragma once
// Small worlds for the placed models, their destruction and the placed sounds: a destruction and holders made
// and started as a world file would make them, and a child that records what reaches it.
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"
#include "presentation/SoundHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <string>
#include <vector>

namespace ModelHolderTestClasses {

// Records the events that reach it and the cause of each trigger.
class CChildRecorder : public CRationalEntity {
public:
  std::vector<SLONG> m_aslEvents;
  CEntity *m_penTriggeredBy = nullptr;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL Main(const CEntityEvent &) { return TRUE; }
  INDEX Count(SLONG slEvent) const;
};
VX_DECLARE_CLASS_RECORD(CChildRecorder);

} // namespace ModelHolderTestClasses

class ModelHolderTest : public LibraryTest {
protected:
  CWorld wo;
  void TearDown() override { wo.Clear(); }

  CModelDestruction *NewDestruction(const FLOAT3D &vAt = FLOAT3D(0, 0, 0)) {
    return static_cast<CModelDestruction *>(
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), &CModelDestruction_DLLClass));
  }
  // A holder as the world file leaves it, not started.
  CModelHolder2 *NewHolder(const FLOAT3D &vAt = FLOAT3D(0, 0, 0), CEntity *penDestruction = nullptr) {
    CModelHolder2 *pen = static_cast<CModelHolder2 *>(
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), &CModelHolder2_DLLClass));
    pen->m_penDestruction = penDestruction;
    return pen;
  }
  // Started, with the events its start sends delivered.
  template <class Class> Class *Started(Class *pen) {
    pen->Initialize();
    wo.HandleSentEvents();
    return pen;
  }
  ModelHolderTestClasses::CChildRecorder *NewRecorder(CEntity *penParent = nullptr) {
    auto *pen = static_cast<ModelHolderTestClasses::CChildRecorder *>(
        wo.CreateEntity_t(CPlacement3D(), &ModelHolderTestClasses::CChildRecorder_DLLClass));
    pen->Initialize();
    if (penParent != nullptr) pen->SetParent(penParent);
    return pen;
  }
  INDEX CountOfClass(const char *strClass) const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      ct += CEntity::IsOfClass(pen, strClass) && !pen->IsDestroyed() ? 1 : 0;
    return ct;
  }
  std::vector<CEntity *> EntitiesOfClass(const char *strClass) const {
    std::vector<CEntity *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (CEntity::IsOfClass(pen, strClass) && !pen->IsDestroyed()) apen.push_back(pen);
    }
    return apen;
  }
  static bool Printed(const char *strText) {
    return _pConsole->con_strLog.str_String.find(strText) != std::string::npos;
  }
  // A description of a test resource, one line of words.
  static void Describe(const char *strFile, const std::vector<std::vector<CTString>> &aastrLines) {
    _pResourceStock->Describe_t(CTFileName(strFile), aastrLines, "test", 1);
  }
};
