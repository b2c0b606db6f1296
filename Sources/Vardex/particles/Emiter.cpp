/*
 * Runs a set of short-lived particles and stores it in a stream. Initialize fixes the gravity and
 * start time, AddParticle appends records, and AnimateParticles advances them by one tick while
 * compacting the array. Each step keeps the previous position and rotation beside the new ones, so
 * that the drawing functions chosen in RenderParticles can interpolate between ticks. Write_t and
 * Read_t must handle the same fields in the same order.
 */
#include "particles/Emiter.h"

#include "particles/Particles.h"

#include <Engine/Base/Console.h>
#include <Engine/World/Timer.h>

namespace {
constexpr const char *EmiterChunkID = "EMT0";
// The particle array grows by this many records at a time.
constexpr size_t ParticleAllocationStep = 256;
// Gravity of an owner that does not move under gravity of its own.
const FLOAT3D DefaultGravity(0.0f, -10.0f, 0.0f);
} // namespace

void CEmittedParticle::Write_t(CTStream &strm) const {
  strm.WriteRawChunk_t(this, EmittedParticleBytes);
}

void CEmittedParticle::Read_t(CTStream &strm) {
  strm.ReadRawChunk_t(this, EmittedParticleBytes);
}

// Gravity is sampled once here, so a later change in the owner's gravity does not reach the
// particles through this class. The type and global colour are kept, but em_iGlobal returns to 0,
// so a caller must set it afterwards.
void CEmiter::Initialize(CEntity *penOwner) {
  em_vG = GetGravity(penOwner);
  em_bInitialized = TRUE;
  em_tmStart = _pTimer->CurrentTick();
  em_iGlobal = 0;
}

// Direction times acceleration gives the vector; a null entity, one without the flag or one that
// fails the cast gets the default.
FLOAT3D CEmiter::GetGravity(CEntity *pen) {
  if (pen != nullptr && (pen->GetPhysicsFlags() & EPF_MOVABLE)) {
    if (const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(pen)) {
      return penMovable->en_vGravityDir * penMovable->en_fGravityA;
    }
  }
  return DefaultGravity;
}

void CEmiter::AddParticle(const FLOAT3D &vPos, const FLOAT3D &vSpeed, FLOAT fRot, FLOAT fRotSpeed,
                          TIME tmBirth, TIME tmLife, FLOAT fStretch, COLOR colColor) {
  if (em_aepParticles.size() == em_aepParticles.capacity()) {
    em_aepParticles.reserve(em_aepParticles.capacity() + ParticleAllocationStep);
  }
  CEmittedParticle ep;
  // Last and current values start equal, so interpolation holds a new particle at its starting
  // place until its first step.
  ep.ep_vLastPos = vPos;
  ep.ep_vPos = vPos;
  ep.ep_fLastRot = fRot;
  ep.ep_fRot = fRot;
  ep.ep_fRotSpeed = fRotSpeed;
  ep.ep_vSpeed = vSpeed;
  ep.ep_colLastColor = colColor;
  ep.ep_colColor = colColor;
  ep.ep_tmEmitted = tmBirth;
  ep.ep_tmLife = tmLife;
  ep.ep_fStretch = fStretch;
  em_aepParticles.push_back(ep);
}

void CEmiter::AnimateParticles() {
  const TIME tmNow = _pTimer->CurrentTick();
  const FLOAT fDT = CTimer::TickQuantum;
  size_t ct = em_aepParticles.size();
  for (size_t i = 0; i < ct;) {
    CEmittedParticle &ep = em_aepParticles[i];
    if (ep.ep_tmEmitted < 0.0f) {
      i++;
      continue;
    }
    // A dead particle takes the last one's place, which is then examined in this same step.
    if (ep.ep_tmEmitted + ep.ep_tmLife < tmNow) {
      // Array order is not preserved. If the dead particle is itself the last, it is copied onto
      // itself and the lower count ends the loop.
      ep = em_aepParticles[ct - 1];
      ct--;
      continue;
    }
    ep.ep_vLastPos = ep.ep_vPos;
    // Speed changes before position, so this tick's gravity already counts in this tick's move.
    ep.ep_vSpeed += em_vG * fDT;
    ep.ep_vPos += ep.ep_vSpeed * fDT;
    ep.ep_fLastRot = ep.ep_fRot;
    ep.ep_fRot += ep.ep_fRotSpeed * fDT;
    ep.ep_colLastColor = ep.ep_colColor;
    i++;
  }
  // The records past the count are dropped; the array keeps its memory.
  em_aepParticles.resize(ct);
}

void CEmiter::RenderParticles() {
  switch (em_iEmiterType) {
  case ET_AIR_ELEMENTAL:
    Particles_AirElementalBlow(*this);
    break;
  case ET_SUMMONER_STAFF:
    Particles_SummonerStaff(*this);
    break;
  case ET_FIREWORKS01:
    Particles_Fireworks01(*this);
    break;
  // Read_t accepts any type number from the stream, so unknown values must end here harmlessly.
  default:
    break;
  }
}

void CEmiter::Write_t(CTStream &strm) const {
  if (!em_bInitialized) return;
  strm.WriteID_t(EmiterChunkID);
  strm.Write_t(SLONG(em_aepParticles.size()));
  strm.Write_t(SLONG(em_iEmiterType));
  strm.Write_t(FLOAT(em_tmStart));
  strm.Write_t(em_fReserved);
  strm.WriteRawChunk_t(&em_vG, sizeof(em_vG));
  strm.Write_t(ULONG(em_colGlobal));
  strm.Write_t(SLONG(em_iGlobal));
  for (const CEmittedParticle &ep : em_aepParticles)
    ep.Write_t(strm);
}

void CEmiter::Read_t(CTStream &strm) {
  if (strm.PeekID_t() != EmiterChunkID) return;
  strm.GetID_t();
  // Everything is read into locals first, so a stream error midway leaves the emitter unchanged.
  SLONG ctParticles = 0, slType = 0, slGradient = 0;
  FLOAT fStart = 0.0f, fReserved = 0.0f;
  FLOAT3D vG;
  ULONG ulColor = 0;
  strm.Read_t(ctParticles);
  strm.Read_t(slType);
  strm.Read_t(fStart);
  strm.Read_t(fReserved);
  strm.ReadRawChunk_t(&vG, sizeof(vG));
  strm.Read_t(ulColor);
  strm.Read_t(slGradient);
  // The count comes from the stream: it must fit in what is left of it before anything is allocated.
  const SLONG slLeft = strm.GetStreamSize() - strm.GetPos_t();
  // Dividing avoids the overflow that multiplying the count could cause: with 200 bytes left, 200
  // / 68 allows 2 particles and 3 is refused.
  if (ctParticles < 0 || ctParticles > slLeft / EmittedParticleBytes) {
    ThrowF_t("Bad emitted particle count %d in %s", int(ctParticles), strm.GetDescription().c_str());
  }
  std::vector<CEmittedParticle> aepRead(static_cast<size_t>(ctParticles));
  for (CEmittedParticle &ep : aepRead)
    ep.Read_t(strm);
  em_iEmiterType = slType;
  em_tmStart = fStart;
  em_fReserved = fReserved;
  em_vG = vG;
  em_colGlobal = ulColor;
  em_iGlobal = slGradient;
  em_bInitialized = TRUE;
  // Loaded particles are appended to those already held, not exchanged for them.
  em_aepParticles.insert(em_aepParticles.end(), aepRead.begin(), aepRead.end());
}
