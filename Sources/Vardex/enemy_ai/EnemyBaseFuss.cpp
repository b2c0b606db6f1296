// The music holder's list of enemies in combat: an enemy joins when it causes fuss and leaves when it dies or
// calms down.
#include "enemy_ai/EnemyBase.h"

#include "common/ClassNames.h"
#include "presentation/MusicHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

// The entity named "MusicHolder" is used only when it is one.
CMusicHolder *CEnemyBase::GetMusicHolder() const {
  CEntity *pen = m_penMainMusicHolder.get();
  return CEntity::IsOfClass(pen, CLASSNAME_MUSIC_HOLDER) ? static_cast<CMusicHolder *>(pen) : nullptr;
}

void CEnemyBase::AddToFuss() {
  if (!IsPredictor()) {
    if (m_penMainMusicHolder == nullptr) {
      CEntity *pen = _pNetwork->GetEntityWithName("MusicHolder", 0);
      if (CEntity::IsOfClass(pen, CLASSNAME_MUSIC_HOLDER)) {
        m_penMainMusicHolder = pen;
        static_cast<CMusicHolder *>(pen)->AddFussMaker(this);
      }
    }
    CMusicHolder *penHolder = GetMusicHolder();
    if (penHolder != nullptr && m_bBoss) penHolder->m_penBoss = this;
  }
  m_tmLastFussTime = _pTimer->CurrentTick();
}

void CEnemyBase::RemoveFromFuss() {
  if (IsPredictor()) return;
  CMusicHolder *penHolder = GetMusicHolder();
  if (penHolder == nullptr) return;
  penHolder->RemoveFussMaker(this);
  if (m_bBoss && penHolder->m_penBoss.get() != this) {
    CPrintF("%s", Translate("ETRSMore than one boss active!\n").c_str());
    penHolder->m_penBoss = nullptr;
  }
  m_penMainMusicHolder = nullptr;
}

void CEnemyBase::Read_t(CTStream *pstr) {
  CMovableModelEntity::Read_t(pstr);
  CMusicHolder *penHolder = GetMusicHolder();
  if (penHolder != nullptr) penHolder->AddFussMaker(this);
}
