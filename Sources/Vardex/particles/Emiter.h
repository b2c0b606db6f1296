#pragma once
// Emanating particles: a small system of particles an entity owns, each born at a moment, flying under the
// emitter's gravity, spinning, and dying after its life. The owner adds particles, steps the system once a
// tick, draws it each frame and saves it after its own data under the chunk "EMT0".
#include "common/EntityFrame.h"

#include <Engine/Base/Stream.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Vector.h>

#include <vector>

// One particle; saved games hold the record raw, so its fields, their order and widths are a file format.
struct VARDEX_API CEmittedParticle {
  FLOAT3D ep_vLastPos = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D ep_vPos = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT ep_fLastRot = 0.0f;
  FLOAT ep_fRot = 0.0f;
  FLOAT ep_fRotSpeed = 0.0f;
  FLOAT3D ep_vSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  COLOR ep_colLastColor = 0xFFFFFFFFUL;
  COLOR ep_colColor = 0xFFFFFFFFUL;
  // Negative: not alive yet, neither moved nor drawn.
  TIME ep_tmEmitted = -1.0f;
  TIME ep_tmLife = 1.0f;
  FLOAT ep_fStretch = 1.0f;

  void Write_t(CTStream &strm) const;
  void Read_t(CTStream &strm);
};
constexpr SLONG EmittedParticleBytes = 68;
static_assert(sizeof(CEmittedParticle) == EmittedParticleBytes);

// The drawing function an emitter's type selects.
enum EmiterType : INDEX {
  ET_AIR_ELEMENTAL = 1,
  ET_SUMMONER_STAFF = 2,
  ET_FIREWORKS01 = 3,
};

class VARDEX_API CEmiter {
public:
  INDEX em_iEmiterType = ET_AIR_ELEMENTAL;
  BOOL em_bInitialized = FALSE;
  TIME em_tmStart = -1.0f;
  // Saved and loaded; nothing reads it.
  FLOAT em_fReserved = 0.0f;
  FLOAT3D em_vG = FLOAT3D(0.0f, 1.0f, 0.0f);
  COLOR em_colGlobal = 0xFFFFFFFFUL;
  INDEX em_iGlobal = 0;
  std::vector<CEmittedParticle> em_aepParticles;

  // Takes the owner's gravity and starts now; particles already added stay.
  void Initialize(CEntity *penOwner);
  // The owner's own gravity when it moves under gravity (physics flag 0x200), else 10 downward.
  static FLOAT3D GetGravity(CEntity *pen);
  void AddParticle(const FLOAT3D &vPos, const FLOAT3D &vSpeed, FLOAT fRot, FLOAT fRotSpeed, TIME tmBirth,
                   TIME tmLife, FLOAT fStretch, COLOR colColor);
  // One tick: the living particles move, the dead ones are replaced by the last of the array.
  void AnimateParticles();
  // Through the drawing function of the type; any other type draws nothing.
  void RenderParticles();

  // The chunk "EMT0", written only by an initialised emitter.
  void Write_t(CTStream &strm) const;
  // Reads the chunk when it comes next and leaves the stream untouched otherwise. A particle count that is
  // negative or larger than what is left of the stream is a stream error, and the emitter is left as it was.
  void Read_t(CTStream &strm);
};
