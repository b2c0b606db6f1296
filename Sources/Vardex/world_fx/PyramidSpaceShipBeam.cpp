// The pyramid space ship's plates and killing beam.
//
// Until they are built: the beam's holders are left as they are, and its times keep their "off" defaults.
#include "world_fx/PyramidSpaceShip.h"

void CPyramidSpaceShip::HideBeam() {}

void CPyramidSpaceShip::HideHitPlaceFlare() {}
