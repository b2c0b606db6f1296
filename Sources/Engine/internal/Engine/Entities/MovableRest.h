#pragma once
// Resting bodies: a body that a full step left exactly as it was, with nothing around it changing, would be
// left so by every later step; it sleeps, and its sleeping step writes what the full step would write.
#include <Engine/Entities/MovableEntity.h>

// Made at the start of MoveByPhysics. When the body sleeps, the guard has taken its step (Rests); else, when
// the body may be coming to rest, it looks at what the full step left as the step ends and puts the body to
// sleep when the step changed nothing.
class CRestWatch {
public:
  // Most bodies move: one with no rest state yet that is not standing on ground comes to no rest (the first
  // look at what may rest, in MovableRest.cpp), and is passed over here.
  explicit CRestWatch(CMovableEntity &en) : rw_en(en) {
    if (en.en_prsRest != nullptr || (en.en_bOnGround && StandsStill(en.en_vCurrentTranslationAbsolute)))
      Look();
  }
  ~CRestWatch() {
    if (rw_bWatching) Watched();
  }
  CRestWatch(const CRestWatch &) = delete;
  CRestWatch &operator=(const CRestWatch &) = delete;
  bool Rests() const { return rw_bRested; }

private:
  static bool StandsStill(const FLOAT3D &v) { return v(1) == 0.0f && v(2) == 0.0f && v(3) == 0.0f; }
  void Look();
  void Watched();
  CMovableEntity &rw_en;
  bool rw_bRested = false;
  bool rw_bWatching = false;
};
