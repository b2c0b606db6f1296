#include "world_fx/Effector.h"

VX_ENUM_VALUES(EffectorEffectType){
    {EFT_NONE, "None"},
    {EFT_DESTROY_OBELISK, "Destroy obelisk"},
    {EFT_DESTROY_PYLON, "Destroy pylon"},
    {EFT_HIT_GROUND, "Hit ground"},
    {EFT_LIGHTNING, "Lightning"},
    {EFT_SIZING_BIG_BLUE_FLARE, "Sizing big blue flare"},
    {EFT_SIZING_RING_FLARE, "Sizing ring flare"},
    {EFT_MOVING_RING, "Moving ring"},
    {EFT_PORTAL_LIGHTNING, "Portal lightnings"},
    {EFT_MORPH_MODELS, "Morph two models"},
    {EFT_DISAPPEAR_MODEL, "Disappear model"},
    {EFT_APPEAR_MODEL, "Appear model"},
    {EFT_DISAPPEAR_MODEL_NOW, "Disappear model now"},
    {EFT_APPEAR_MODEL_NOW, "Appear model now"},
};
VX_DEFINE_ENUM(EffectorEffectType);

VX_DEFINE_EVENT(ESpawnEffector, EVENTCODE_ESpawnEffector)
