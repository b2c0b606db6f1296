// Where the flamer's stream leaves the weapon, for the flame projectiles that draw it.
#include "weapons/PlayerWeapons.h"
#include "weapons/PlayerWeaponsClass.h"

void CPlayerWeapons::GetFlamerSourcePlacement(CPlacement3D &plSource, CPlacement3D &plInFrontOfPipe) {
  CalcLerpedWeaponPosition(FLOAT3D(WeaponViewFireX[WEAPON_FLAMER], WeaponViewFireY[WEAPON_FLAMER], -0.15f),
                           plSource, FALSE);
  plInFrontOfPipe = plSource;
  FLOAT3D vAhead;
  AnglesToDirectionVector(plSource.pl_OrientationAngle, vAhead);
  plInFrontOfPipe.pl_PositionVector += vAhead;
}
