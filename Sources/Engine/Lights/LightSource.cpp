/*
 * Copies light descriptions into light sources, records each hand-over, and collects the lights of
 * a world. Both setters go through HandOver and differ in the discard flag they record. The record
 * goes to whichever recorder _pLightRecorder points at, initially the one defined here.
 */
#include <Engine/Base/Console.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Lights/LensFlare.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

static CLightRecorder _lrDefault;
CLightRecorder *_pLightRecorder = &_lrDefault;

CLightSource *CEntity::GetLightSource() {
  return nullptr;
}

void CLightSource::SetLightSource(const CLightSource &lsNew) {
  HandOver(lsNew, true);
}

void CLightSource::SetLightSourceWithNoDiscarding(const CLightSource &lsNew) {
  HandOver(lsNew, false);
}

// A missing entity or an empty flare type only brings a warning: the copy and the record are still
// made, with entity ID 0 when there is no entity.
void CLightSource::HandOver(const CLightSource &lsNew, bool bDiscard) {
  if (lsNew.ls_penEntity == nullptr) WarningMessage("A light source was handed over without its entity");
  if (lsNew.ls_plftLensFlare != nullptr && lsNew.ls_plftLensFlare->FlaresCount() == 0) {
    const CDLLEntityClass *pdec = lsNew.ls_penEntity != nullptr ? lsNew.ls_penEntity->GetClass() : nullptr;
    WarningMessage("Light source of '%s' names a lens flare type that has no elements",
                   pdec != nullptr ? pdec->dec_strName : "?");
  }
  *this = lsNew;
  CLightHandOver lho;
  lho.lho_tmTime = _pTimer->CurrentTick();
  lho.lho_ulEntityID = lsNew.ls_penEntity != nullptr ? lsNew.ls_penEntity->en_ulID : 0;
  lho.lho_plsTarget = this;
  lho.lho_lsDescription = lsNew;
  lho.lho_bDiscarded = bDiscard;
  _pLightRecorder->lr_alhoHandOvers.push_back(lho);
}

// Destroyed entities and those whose GetLightSource gives null are skipped, so the result holds no
// null pointers.
std::vector<CLightSource *> GatherLightSources(CWorld &wo) {
  std::vector<CLightSource *> apls;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (pen->IsDestroyed()) continue;
    if (CLightSource *pls = pen->GetLightSource()) apls.push_back(pls);
  }
  return apls;
}
