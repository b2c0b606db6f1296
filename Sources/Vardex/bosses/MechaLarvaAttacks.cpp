// The larva's attacks: plasma salvos from its arms' guns, offspring from its tail and, with both arms gone,
// its two lasers, with their reminders and their drawing.
//
// Until they are built the attack hands over to the enemy base's own, which attacks with nothing; the
// offspring reminder only looks for a player and comes again, and the laser reminders follow each other
// without casting rays or striking, so the lasers never turn on.
#include "bosses/MechaLarva.h"
#include "common/Reminder.h"

namespace {
constexpr TIME OffspringPeriod = 0.5f;
constexpr TIME LaserImpactsDelay = 0.35f;
constexpr TIME LasersOffDelay = 0.75f;
} // namespace

BOOL CMechaLarva::Fire(const CEntityEvent &ee) {
  Jump(StateFire, CEnemyBase::StateFire, FALSE, ee);
  return TRUE;
}

void CMechaLarva::OffspringStep() {
  FindPlayer();
  SpawnReminder(this, OffspringPeriod, REMINDER_OFFSPRING);
}

void CMechaLarva::LaserShotStep() {
  SpawnReminder(this, LaserImpactsDelay, REMINDER_LASER_IMPACTS);
}

void CMechaLarva::LaserImpactsStep() {
  SpawnReminder(this, LasersOffDelay, REMINDER_LASERS_OFF);
}

void CMechaLarva::LasersOffStep() {
  m_bLeftLaserOn = FALSE;
  m_bRightLaserOn = FALSE;
}

void CMechaLarva::RenderParticles() {
  CEnemyBase::RenderParticles();
}
