#pragma once
// Doubles for the copier and world link tests: a template that counts a tick every tenth of a second by its
// timer (so a copy that runs on is seen counting), and an entity carrying the world base's display name.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/Entities/MovableEntity.h>

class CWorld;

namespace LevelTestClasses {

class CLevelTicker : public CMovableModelEntity {
public:
  INDEX m_iTicks{};
  CTString m_strLabel;
  void SetDefaultProperties() override;
  BOOL Main(const CEntityEvent &);
  BOOL H0x24220001_Main_01(const CEntityEvent &ee);
};

VX_DECLARE_CLASS_RECORD(CLevelTicker);

// Class files for the doubles, so that worlds holding them save and load.
void RegisterTickerClasses();
void UnregisterTickerClasses();
// A world base, as a level holds one.
CEntity *NewWorldBase(CWorld &wo);

} // namespace LevelTestClasses
