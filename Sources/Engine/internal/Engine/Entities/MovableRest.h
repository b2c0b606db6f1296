#pragma once
// Resting bodies: a body that a full step left exactly as it was, with nothing around it changing, would be
// left so by every later step; it sleeps, and its sleeping step writes what the full step would write.
#include <Engine/Entities/MovableEntity.h>

// Made at the start of MoveByPhysics. When the body sleeps, the guard has taken its step (Rests); else, when
// the body may be coming to rest, it looks at what the full step left as the step ends and puts the body to
// sleep when the step changed nothing.
class CRestWatch {
public:
  explicit CRestWatch(CMovableEntity &en);
  ~CRestWatch();
  CRestWatch(const CRestWatch &) = delete;
  CRestWatch &operator=(const CRestWatch &) = delete;
  bool Rests() const { return rw_bRested; }

private:
  CMovableEntity &rw_en;
  bool rw_bRested = false;
  bool rw_bWatching = false;
};
