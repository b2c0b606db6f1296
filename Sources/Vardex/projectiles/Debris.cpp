#include "projectiles/Debris.h"

VX_DEFINE_EVENT(ESpawnDebris, EVENTCODE_ESpawnDebris)

// The exported names are empty.
// clang-format off
VX_ENUM_VALUES(DebrisParticlesType){
    {DebrisNoTrail, ""},
    {DebrisBloodTrail, ""},
    {DebrisSmokeTrail, ""},
    {DebrisStarsTrail, ""},
    {DebrisBubbleTrail, ""},
    {DebrisAfterBurner, ""},
};
// clang-format on
VX_DEFINE_ENUM(DebrisParticlesType);
