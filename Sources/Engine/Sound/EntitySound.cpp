// The entity's sound operations: components are resolved through the entity's class and its bases.
#include <Engine/Base/Console.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Sound/SoundLibrary.h>

// Returns null after a warning when the entity has no class or the class has no such sound, so
// callers need only skip the work.
static const CEntityComponent *SoundComponent(const CEntity *pen, SLONG idSoundComponent) {
  const CDLLEntityClass *pdec = pen->GetClass();
  const CEntityComponent *pec =
      pdec != nullptr ? pdec->ComponentForTypeAndId(CEntityComponent::ECT_SOUND, (ULONG)idSoundComponent)
                      : nullptr;
  if (pec == nullptr) {
    WarningMessage("Class '%s' has no sound component 0x%X", pdec != nullptr ? pdec->dec_strName : "?",
                   (unsigned)idSoundComponent);
  }
  return pec;
}

void CEntity::PlaySound(CSoundObject &so, SLONG idSoundComponent, SLONG slPlayType) {
  // Set before Play, which takes its time from the owner's world and logs the owner. An owner set
  // earlier is kept, even if it is another entity.
  if (so.GetOwner() == nullptr) so.SetOwner(this);
  if (const CEntityComponent *pec = SoundComponent(this, idSoundComponent)) {
    so.Play(_pSound->ObtainSound(pec->FileName()), (ULONG)slPlayType);
  }
}

void CEntity::PlaySound(CSoundObject &so, const CTFileName &fnmSound, SLONG slPlayType) {
  if (so.GetOwner() == nullptr) so.SetOwner(this);
  so.Play(fnmSound, (ULONG)slPlayType);
}

// An unknown component gives 0, while a known file without a set length gives the library's
// default.
TIME CEntity::GetSoundLength(SLONG idSoundComponent) {
  const CEntityComponent *pec = SoundComponent(this, idSoundComponent);
  return pec != nullptr ? _pSound->GetSoundLength(pec->FileName()) : 0.0f;
}
