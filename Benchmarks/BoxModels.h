#pragma once
// Models for the benchmarks' model forms: data whose collision box and frame box are a given box, as the
// library's entities take their boxes from their models.
#include <Engine/Entities/Entity.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <memory>
#include <vector>

// Data kept for the whole run (model objects do not own data made outside the stock).
inline CModelData *BoxModelData(const FLOATaabbox3D &box) {
  static std::vector<std::shared_ptr<CModelData>> apmd;
  for (const std::shared_ptr<CModelData> &pmd : apmd) {
    if (pmd->md_boxFrames == box) return pmd.get();
  }
  auto pmd = std::make_shared<CModelData>();
  pmd->md_aboxCollision.push_back(box);
  pmd->md_astrCollisionNames.push_back("Default");
  pmd->md_boxFrames = box;
  pmd->ad_aAnims.push_back(CAnimInfo{"Default", 1.0f, 10, {}});
  apmd.push_back(pmd);
  return pmd.get();
}

// Shows the entity as a model (an editor model for markers) whose boxes are the box.
inline void GiveBoxModel(CEntity *pen, const FLOATaabbox3D &box, bool bEditorModel = false) {
  if (bEditorModel) {
    pen->InitAsEditorModel();
  } else {
    pen->InitAsModel();
  }
  pen->GetModelObject()->SetData(BoxModelData(box));
}

// The box of the library's markers (the stand-in model's).
inline FLOATaabbox3D MarkerBox() {
  return FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 2.0f, 0.5f));
}

// A tick by itself, so that callgrind can count the instructions of the measured ticks alone
// (--toggle-collect=MeasuredTick*).
__attribute__((noinline)) inline void MeasuredTick(CWorld &wo) {
  wo.Tick();
}
