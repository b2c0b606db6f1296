// The music holder's list of enemies in combat: an enemy joins when it causes fuss and leaves when it dies or
// calms down.
#include "enemy_ai/EnemyBase.h"

#include "common/ClassNames.h"
#include "presentation/MusicHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/World/Timer.h>

// A saved game or the editor may have put anything into the property.
CMusicHolder *CEnemyBase::GetMusicHolder() const {
  CEntity *pen = m_penMainMusicHolder.get();
  return VX_AS(CMusicHolder, pen);
}

void CEnemyBase::AddToFuss() {
  if (!IsPredictor()) {
    if (m_penMainMusicHolder == nullptr) {
      CMusicHolder *penFound = FindMusicHolder();
      if (penFound != nullptr) {
        m_penMainMusicHolder = penFound;
        penFound->AddFussMaker(this);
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
  // Only another boss named by the holder is a conflict; a holder that names none has nothing to clear.
  if (m_bBoss && penHolder->m_penBoss != nullptr && penHolder->m_penBoss.get() != this) {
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
