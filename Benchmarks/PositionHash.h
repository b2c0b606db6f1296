#pragma once
// The bits of every entity's position, hashed: the label by which runs of a benchmark world in different
// builds of the engine are told to have come out the same.
#include <Engine/Entities/Entity.h>

#include <cstdio>
#include <cstring>
#include <string>

template <class Entities> std::string PositionHash(const Entities &apen) {
  ULONG ulHash = 2166136261u;
  for (const CEntity *pen : apen) {
    ULONG aul[3];
    std::memcpy(aul, &pen->GetPlacement().pl_PositionVector(1), sizeof(aul));
    for (ULONG ul : aul)
      ulHash = (ulHash ^ ul) * 16777619u;
  }
  char achHex[16];
  std::snprintf(achHex, sizeof(achHex), "%08x", (unsigned)ulHash);
  return achHex;
}
