#pragma once
// The animations that the cut sequences play on the player's legs and body, by the model files' numbers.
#include "player/Player.h"

#include <Engine/Models/ModelObject.h>

// The body is attachment 0 of the player's model.
inline CModelObject *AutoBodyModel(const CPlayer &pl) {
  CModelObject *pmo = pl.GetModelObject();
  if (pmo == nullptr) return nullptr;
  CAttachmentModelObject *pamo = pmo->GetAttachmentModel(0);
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

inline void AutoBodyAnimation(const CPlayer &pl, INDEX iAnim, ULONG ulFlags) {
  if (CModelObject *pmo = AutoBodyModel(pl)) pmo->PlayAnim(iAnim, ulFlags);
}

inline TIME AutoBodyAnimationLength(const CPlayer &pl) {
  const CModelObject *pmo = AutoBodyModel(pl);
  return pmo != nullptr ? pmo->GetCurrentAnimLength() : 0.0f;
}

inline TIME AutoPlayerAnimationLength(const CPlayer &pl) {
  const CModelObject *pmo = pl.GetModelObject();
  return pmo != nullptr ? pmo->GetCurrentAnimLength() : 0.0f;
}
