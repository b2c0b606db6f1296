#include "weapons/PlayerWeapons.h"

#include "player/Player.h"

// Rows stand as the class has always listed them; ids are not sorted.
VX_PROPERTIES(CPlayerWeapons){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19201, m_penPlayer, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19202, m_bFireWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19203, m_bHasAmmo, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WeaponType_enum, 0x19204, m_iCurrentWeapon, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WeaponType_enum, 0x19205, m_iWantedWeapon, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WeaponType_enum, 0x19206, m_iPreviousWeapon, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1920B, m_iAvailableWeapons, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1920C, m_bChangeWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1920D, m_bReloadWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1920E, m_bMirrorFire, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1920F, m_iAnim, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19210, m_fAnimWaitTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19211, m_tmRangeSoundSpawned, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19217, m_bSpareFlag, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19218, m_fSniperFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1921C, m_fSniperLastFOV, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x19212, m_strTargetText, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19213, m_tmAimStarted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19214, m_tmShowNameUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19215, m_tmSnoopingStarted, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19216, m_penSnooped, "", 0, 0),
    VX_PROPERTY(EPT_MODELOBJECT, nullptr, 0x19219, m_moWeapon, "", 0, 0),
    VX_PROPERTY(EPT_MODELOBJECT, nullptr, 0x1921A, m_moWeaponSecond, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1921B, m_tmWeaponSelect, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1921E, m_penRayHit, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1921F, m_fRayHitDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19220, m_fTargetHealth, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19221, m_vRayHit, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19222, m_vRayHitLast, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19223, m_vBulletSource, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19224, m_vBulletTarget, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19228, m_iBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19229, m_iMaxBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922A, m_iShells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922B, m_iMaxShells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922C, m_iRockets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922D, m_iMaxRockets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922E, m_iGrenades, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1922F, m_iMaxGrenades, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19230, m_iNapalm, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19231, m_iMaxNapalm, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19232, m_iCells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19233, m_iMaxCells, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19234, m_iCannonballs, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19235, m_iMaxCannonballs, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19236, m_iSniperBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19237, m_iMaxSniperBullets, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192D2, m_iKnifeStance, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192D7, m_iColtBullets, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192DC, m_aMinigunRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192DD, m_aMinigunLastRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192DE, m_aMinigunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x192E6, m_vFarMark, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192E7, m_iBulletsOnFireStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192E9, m_fSniperMaxFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192EA, m_fSniperMinFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192EB, m_fSniperZoomStep, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x192EC, m_bSniping, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192ED, m_fSniperFirstZoomFOV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x192EE, m_tmLastSniperFire, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x192F0, m_penFlame, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192F5, m_iLaserBarrel, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192FB, m_iFlare, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x192FC, m_iSecondFlare, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19304, m_fChargePullOld, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19305, m_fChargePull, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19306, m_tmChargeStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1930E, m_tmFlamerStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1930F, m_tmFlamerStop, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19310, m_tmLastChainsawSpray, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x192FF, m_penPrediction, "", 0, 0),
};
VX_COMPONENTS(CPlayerWeapons){
    VX_COMPONENT(ECT_CLASS, 0x19201, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19202, "EFNMClasses\\Bullet.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19203, "EFNMClasses\\PlayerWeaponsEffects.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19204, "EFNMClasses\\Pipebomb.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19205, "EFNMClasses\\SpiritBeamRay.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19206, "EFNMClasses\\CannonBall.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19207, "EFNMClasses\\WeaponItem.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19208, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1920A, "EFNMModels\\Weapons\\Hand.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19214, "EFNMModels\\Weapons\\Knife\\KnifeItem.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19215, "EFNMModels\\Weapons\\Knife\\KnifeItem.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19216, "EFNMModels\\Weapons\\Knife\\Knife.mdl"),
    VX_COMPONENT(ECT_SOUND, 0x19217, "EFNMModels\\Weapons\\Knife\\Sounds\\Back.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19218, "EFNMModels\\Weapons\\Knife\\Sounds\\High.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19219, "EFNMModels\\Weapons\\Knife\\Sounds\\Long.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1921A, "EFNMModels\\Weapons\\Knife\\Sounds\\Low.wav"),
    VX_COMPONENT(ECT_MODEL, 0x1921E, "EFNMModels\\Weapons\\Colt\\Colt.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1921F, "EFNMModels\\Weapons\\Colt\\ColtCock.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19220, "EFNMModels\\Weapons\\Colt\\ColtMain.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19221, "EFNMModels\\Weapons\\Colt\\ColtBullets.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19222, "EFNMModels\\Weapons\\Colt\\ColtMain.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19223, "EFNMModels\\Weapons\\Colt\\ColtCock.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19224, "EFNMModels\\Weapons\\Colt\\ColtBullets.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19225, "EFNMModels\\Weapons\\Colt\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19226, "EFNMModels\\Weapons\\Colt\\Sounds\\Reload.wav"),
    VX_COMPONENT(ECT_MODEL, 0x19228, "EFNMModels\\Weapons\\SingleShotgun\\SingleShotgun.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19229, "EFNMModels\\Weapons\\SingleShotgun\\Slider.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1922A, "EFNMModels\\Weapons\\SingleShotgun\\Handle.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1922B, "EFNMModels\\Weapons\\SingleShotgun\\Barrels.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1922C, "EFNMModels\\Weapons\\SingleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1922D, "EFNMModels\\Weapons\\SingleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_SOUND, 0x1922E, "EFNMModels\\Weapons\\SingleShotgun\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, 0x19232, "EFNMModels\\Weapons\\DoubleShotgun\\DoubleShotgun.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19233, "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunhandle.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19234, "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunbarrels.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19235, "EFNMModels\\Weapons\\DoubleShotgun\\Ammo.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19236, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19237, "EFNMModels\\Weapons\\DoubleShotgun\\HandWithAmmo.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19238, "EFNMModels\\Weapons\\DoubleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19239, "EFNMModels\\Weapons\\DoubleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1923A, "EFNMModels\\Weapons\\DoubleShotgun\\Ammo.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1923B, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.tex"),
    VX_COMPONENT(ECT_SOUND, 0x1923C, "EFNMModels\\Weapons\\DoubleShotgun\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1923D, "EFNMModels\\Weapons\\DoubleShotgun\\Sounds\\Reload.wav"),
    VX_COMPONENT(ECT_MODEL, 0x19246, "EFNMModels\\Weapons\\TommyGun\\TommyGun.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19247, "EFNMModels\\Weapons\\TommyGun\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19248, "EFNMModels\\Weapons\\TommyGun\\Slider.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19249, "EFNMModels\\Weapons\\TommyGun\\Body.tex"),
    VX_COMPONENT(ECT_SOUND, 0x1924A, "EFNMModels\\Weapons\\TommyGun\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, 0x19250, "EFNMModels\\Weapons\\MiniGun\\MiniGun.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19251, "EFNMModels\\Weapons\\MiniGun\\Barrels.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19252, "EFNMModels\\Weapons\\MiniGun\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19253, "EFNMModels\\Weapons\\MiniGun\\Engine.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19254, "EFNMModels\\Weapons\\MiniGun\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19263, "EFNMModels\\Weapons\\MiniGun\\Barrels.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19255, "EFNMModels\\Weapons\\MiniGun\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19256, "EFNMModels\\Weapons\\MiniGun\\Sounds\\Rotate.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19257, "EFNMModels\\Weapons\\MiniGun\\Sounds\\RotateUp.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19258, "EFNMModels\\Weapons\\MiniGun\\Sounds\\RotateDown.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19259, "EFNMModels\\Weapons\\MiniGun\\Sounds\\Click.wav"),
    VX_COMPONENT(ECT_MODEL, 0x1925A, "EFNMModels\\Weapons\\RocketLauncher\\RocketLauncher.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1925B, "EFNMModels\\Weapons\\RocketLauncher\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1925C, "EFNMModels\\Weapons\\RocketLauncher\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1925D, "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1925E, "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1925F, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19260, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19261, "EFNMModels\\Weapons\\RocketLauncher\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, 0x19264, "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeLauncher.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19265, "EFNMModels\\Weapons\\GrenadeLauncher\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19266, "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19267, "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeBack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19268, "EFNMModels\\Weapons\\GrenadeLauncher\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19269, "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.tex"),
    VX_COMPONENT(ECT_SOUND, 0x1926A, "EFNMModels\\Weapons\\GrenadeLauncher\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, 0x1926E, "EFNMModelsZT\\Weapons\\Sniper\\Sniper.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1926F, "EFNMModelsZT\\Weapons\\Sniper\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19270, "EFNMModelsZT\\Weapons\\Sniper\\Body.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19271, "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_MODEL, 0x19282, "EFNMModelsZT\\Weapons\\Flamer\\Flamer.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19283, "EFNMModelsZT\\Weapons\\Flamer\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19284, "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19285, "EFNMModelsZT\\Weapons\\Flamer\\Flame.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19286, "EFNMModelsZT\\Weapons\\Flamer\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19287, "EFNMModelsZT\\Effects\\Flame\\Flame.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19288, "EFNMModelsZT\\Weapons\\Flamer\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19289, "EFNMModelsZT\\Weapons\\Flamer\\Sounds\\Start.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1928A, "EFNMModelsZT\\Weapons\\Flamer\\Sounds\\Stop.wav"),
    VX_COMPONENT(ECT_TEXTURE, 0x1928B, "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1928C, "EFNMModels\\Weapons\\Laser\\Laser.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1928D, "EFNMModels\\Weapons\\Laser\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1928E, "EFNMModels\\Weapons\\Laser\\Barrel.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19290, "EFNMModels\\Weapons\\Laser\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19291, "EFNMModels\\Weapons\\Laser\\Barrel.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19292, "EFNMModels\\Weapons\\Laser\\Sounds\\_Fire.wav"),
    VX_COMPONENT(ECT_MODEL, 0x19296, "EFNMModelsZT\\Weapons\\Chainsaw\\Chainsaw.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19297, "EFNMModelsZT\\Weapons\\Chainsaw\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19298, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x192A0, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19299, "EFNMModelsZT\\Weapons\\Chainsaw\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1929A, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192A1, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.tex"),
    VX_COMPONENT(ECT_SOUND, 0x1929B, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1929C, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\BeginFire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1929D, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\EndFire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1929E, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\BringUp.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1929F, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, 0x192A2, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\BringDown.wav"),
    VX_COMPONENT(ECT_MODEL, 0x192AA, "EFNMModels\\Weapons\\Cannon\\Cannon.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x192AB, "EFNMModels\\Weapons\\Cannon\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x192AD, "EFNMModels\\Weapons\\Cannon\\Body.tex"),
    VX_COMPONENT(ECT_SOUND, 0x192AE, "EFNMModels\\Weapons\\Cannon\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, 0x192AF, "EFNMModels\\Weapons\\Cannon\\Sounds\\Prepare.wav"),
    VX_COMPONENT(ECT_TEXTURE, 0x192C8, "EFNMModels\\ReflectionTextures\\BWRiples01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192C9, "EFNMModels\\ReflectionTextures\\BWRiples02.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192CA, "EFNMModels\\ReflectionTextures\\LightMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192CB, "EFNMModels\\ReflectionTextures\\LightBlueMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192CC, "EFNMModels\\ReflectionTextures\\DarkMetal.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192CD, "EFNMModels\\ReflectionTextures\\Purple01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192D2, "EFNMModels\\SpecularTextures\\Weak.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192D3, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x192D4, "EFNMModels\\SpecularTextures\\Strong.tex"),
    VX_COMPONENT(ECT_MODEL, 0x192FA, "EFNMModels\\Effects\\Weapons\\Flare01\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x192FB, "EFNMModels\\Effects\\Weapons\\Flare01\\Flare.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19318, "EFNMSounds\\Misc\\Silence.wav"),
};
VX_STATES(CPlayerWeapons){
    VX_STATE(0x01920007, -1, ChangeWeapon),
    VX_STATE(0x01920008, -1, H0x01920008_ChangeWeapon_01),
    VX_STATE(0x01920009, -1, H0x01920009_ChangeWeapon_02),
    VX_STATE(0x0192000a, -1, H0x0192000a_ChangeWeapon_03),
    VX_STATE(0x0192000b, -1, H0x0192000b_ChangeWeapon_04),
    VX_STATE(0x0192000c, -1, H0x0192000c_ChangeWeapon_05),
    VX_STATE(0x0192000d, -1, H0x0192000d_ChangeWeapon_06),
    VX_STATE(0x0192000e, -1, H0x0192000e_ChangeWeapon_07),
    VX_STATE(0x0192000f, -1, H0x0192000f_ChangeWeapon_08),
    VX_STATE(0x01920010, -1, H0x01920010_ChangeWeapon_09),
    VX_STATE(0x01920011, -1, PutDown),
    VX_STATE(0x01920012, -1, H0x01920012_PutDown_01),
    VX_STATE(0x01920013, -1, H0x01920013_PutDown_02),
    VX_STATE(0x01920014, -1, H0x01920014_PutDown_03),
    VX_STATE(0x01920015, -1, H0x01920015_PutDown_04),
    VX_STATE(0x01920016, -1, H0x01920016_PutDown_05),
    VX_STATE(0x01920017, -1, BringUp),
    VX_STATE(0x01920018, -1, H0x01920018_BringUp_01),
    VX_STATE(0x01920019, -1, H0x01920019_BringUp_02),
    VX_STATE(0x0192001a, -1, H0x0192001a_BringUp_03),
    VX_STATE(0x0192001b, -1, H0x0192001b_BringUp_04),
    VX_STATE(0x0192001c, -1, H0x0192001c_BringUp_05),
    VX_STATE(0x0192001d, -1, Fire),
    VX_STATE(0x0192001e, -1, H0x0192001e_Fire_01),
    VX_STATE(0x0192001f, -1, H0x0192001f_Fire_02),
    VX_STATE(0x01920020, -1, H0x01920020_Fire_03),
    VX_STATE(0x01920021, -1, H0x01920021_Fire_04),
    VX_STATE(0x01920022, -1, H0x01920022_Fire_05),
    VX_STATE(0x01920023, -1, H0x01920023_Fire_06),
    VX_STATE(0x01920024, -1, H0x01920024_Fire_07),
    VX_STATE(0x01920025, -1, H0x01920025_Fire_08),
    VX_STATE(0x01920026, -1, H0x01920026_Fire_09),
    VX_STATE(0x01920027, -1, H0x01920027_Fire_10),
    VX_STATE(0x01920028, -1, H0x01920028_Fire_11),
    VX_STATE(0x01920029, -1, H0x01920029_Fire_12),
    VX_STATE(0x0192002a, -1, H0x0192002a_Fire_13),
    VX_STATE(0x0192002b, -1, H0x0192002b_Fire_14),
    VX_STATE(0x0192002c, -1, H0x0192002c_Fire_15),
    VX_STATE(0x0192002d, -1, H0x0192002d_Fire_16),
    VX_STATE(0x0192002e, -1, SwingKnife),
    VX_STATE(0x0192002f, -1, H0x0192002f_SwingKnife_01),
    VX_STATE(0x01920030, -1, H0x01920030_SwingKnife_02),
    VX_STATE(0x01920031, -1, H0x01920031_SwingKnife_03),
    VX_STATE(0x01920032, -1, H0x01920032_SwingKnife_04),
    VX_STATE(0x01920033, -1, H0x01920033_SwingKnife_05),
    VX_STATE(0x01920034, -1, H0x01920034_SwingKnife_06),
    VX_STATE(0x01920035, -1, H0x01920035_SwingKnife_07),
    VX_STATE(0x01920036, -1, H0x01920036_SwingKnife_08),
    VX_STATE(0x01920037, -1, H0x01920037_SwingKnife_09),
    VX_STATE(0x01920038, -1, H0x01920038_SwingKnife_10),
    VX_STATE(0x01920039, -1, H0x01920039_SwingKnife_11),
    VX_STATE(0x0192003a, -1, H0x0192003a_SwingKnife_12),
    VX_STATE(0x0192003b, -1, FireColt),
    VX_STATE(0x0192003c, -1, H0x0192003c_FireColt_01),
    VX_STATE(0x0192003d, -1, H0x0192003d_FireColt_02),
    VX_STATE(0x0192003e, -1, ReloadColt),
    VX_STATE(0x0192003f, -1, H0x0192003f_ReloadColt_01),
    VX_STATE(0x01920040, -1, H0x01920040_ReloadColt_02),
    VX_STATE(0x01920041, -1, FireDoubleColt),
    VX_STATE(0x01920042, -1, H0x01920042_FireDoubleColt_01),
    VX_STATE(0x01920043, -1, H0x01920043_FireDoubleColt_02),
    VX_STATE(0x01920044, -1, H0x01920044_FireDoubleColt_03),
    VX_STATE(0x01920045, -1, H0x01920045_FireDoubleColt_04),
    VX_STATE(0x01920046, -1, ReloadDoubleColt),
    VX_STATE(0x01920047, -1, H0x01920047_ReloadDoubleColt_01),
    VX_STATE(0x01920048, -1, H0x01920048_ReloadDoubleColt_02),
    VX_STATE(0x01920049, -1, H0x01920049_ReloadDoubleColt_03),
    VX_STATE(0x0192004a, -1, H0x0192004a_ReloadDoubleColt_04),
    VX_STATE(0x0192004b, -1, FireSingleShotgun),
    VX_STATE(0x0192004c, -1, H0x0192004c_FireSingleShotgun_01),
    VX_STATE(0x0192004d, -1, H0x0192004d_FireSingleShotgun_02),
    VX_STATE(0x0192004e, -1, H0x0192004e_FireSingleShotgun_03),
    VX_STATE(0x0192004f, -1, H0x0192004f_FireSingleShotgun_04),
    VX_STATE(0x01920050, -1, H0x01920050_FireSingleShotgun_05),
    VX_STATE(0x01920051, -1, H0x01920051_FireSingleShotgun_06),
    VX_STATE(0x01920052, -1, FireDoubleShotgun),
    VX_STATE(0x01920053, -1, H0x01920053_FireDoubleShotgun_01),
    VX_STATE(0x01920054, -1, H0x01920054_FireDoubleShotgun_02),
    VX_STATE(0x01920055, -1, H0x01920055_FireDoubleShotgun_03),
    VX_STATE(0x01920056, -1, H0x01920056_FireDoubleShotgun_04),
    VX_STATE(0x01920057, -1, H0x01920057_FireDoubleShotgun_05),
    VX_STATE(0x01920058, -1, H0x01920058_FireDoubleShotgun_06),
    VX_STATE(0x01920059, -1, TommyGunStart),
    VX_STATE(0x0192005a, -1, TommyGunStop),
    VX_STATE(0x0192005b, -1, FireTommyGun),
    VX_STATE(0x0192005c, -1, H0x0192005c_FireTommyGun_01),
    VX_STATE(0x0192005d, -1, H0x0192005d_FireTommyGun_02),
    VX_STATE(0x0192005e, -1, H0x0192005e_FireTommyGun_03),
    VX_STATE(0x0192005f, -1, H0x0192005f_FireTommyGun_04),
    VX_STATE(0x01920060, -1, FireSniper),
    VX_STATE(0x01920061, -1, H0x01920061_FireSniper_01),
    VX_STATE(0x01920062, -1, H0x01920062_FireSniper_02),
    VX_STATE(0x01920063, -1, H0x01920063_FireSniper_03),
    VX_STATE(0x01920064, -1, H0x01920064_FireSniper_04),
    VX_STATE(0x01920065, -1, H0x01920065_FireSniper_05),
    VX_STATE(0x01920066, -1, H0x01920066_FireSniper_06),
    VX_STATE(0x01920067, -1, MiniGunSpinUp),
    VX_STATE(0x01920068, -1, H0x01920068_MiniGunSpinUp_01),
    VX_STATE(0x01920069, -1, H0x01920069_MiniGunSpinUp_02),
    VX_STATE(0x0192006a, -1, H0x0192006a_MiniGunSpinUp_03),
    VX_STATE(0x0192006b, -1, H0x0192006b_MiniGunSpinUp_04),
    VX_STATE(0x0192006c, -1, MiniGunFire),
    VX_STATE(0x0192006d, -1, H0x0192006d_MiniGunFire_01),
    VX_STATE(0x0192006e, -1, H0x0192006e_MiniGunFire_02),
    VX_STATE(0x0192006f, -1, H0x0192006f_MiniGunFire_03),
    VX_STATE(0x01920070, -1, H0x01920070_MiniGunFire_04),
    VX_STATE(0x01920071, -1, MiniGunSpinDown),
    VX_STATE(0x01920072, -1, H0x01920072_MiniGunSpinDown_01),
    VX_STATE(0x01920073, -1, H0x01920073_MiniGunSpinDown_02),
    VX_STATE(0x01920074, -1, H0x01920074_MiniGunSpinDown_03),
    VX_STATE(0x01920075, -1, H0x01920075_MiniGunSpinDown_04),
    VX_STATE(0x01920076, -1, H0x01920076_MiniGunSpinDown_05),
    VX_STATE(0x01920077, -1, H0x01920077_MiniGunSpinDown_06),
    VX_STATE(0x01920078, -1, H0x01920078_MiniGunSpinDown_07),
    VX_STATE(0x01920079, -1, H0x01920079_MiniGunSpinDown_08),
    VX_STATE(0x0192007a, -1, H0x0192007a_MiniGunSpinDown_09),
    VX_STATE(0x0192007b, -1, FireRocketLauncher),
    VX_STATE(0x0192007c, -1, H0x0192007c_FireRocketLauncher_01),
    VX_STATE(0x0192007d, -1, H0x0192007d_FireRocketLauncher_02),
    VX_STATE(0x0192007e, -1, H0x0192007e_FireRocketLauncher_03),
    VX_STATE(0x0192007f, -1, H0x0192007f_FireRocketLauncher_04),
    VX_STATE(0x01920080, -1, H0x01920080_FireRocketLauncher_05),
    VX_STATE(0x01920081, -1, H0x01920081_FireRocketLauncher_06),
    VX_STATE(0x01920082, -1, FireGrenadeLauncher),
    VX_STATE(0x01920083, -1, H0x01920083_FireGrenadeLauncher_01),
    VX_STATE(0x01920084, -1, H0x01920084_FireGrenadeLauncher_02),
    VX_STATE(0x01920085, -1, H0x01920085_FireGrenadeLauncher_03),
    VX_STATE(0x01920086, -1, H0x01920086_FireGrenadeLauncher_04),
    VX_STATE(0x01920087, -1, H0x01920087_FireGrenadeLauncher_05),
    VX_STATE(0x01920088, -1, H0x01920088_FireGrenadeLauncher_06),
    VX_STATE(0x01920089, -1, H0x01920089_FireGrenadeLauncher_07),
    VX_STATE(0x0192008a, -1, H0x0192008a_FireGrenadeLauncher_08),
    VX_STATE(0x0192008b, -1, H0x0192008b_FireGrenadeLauncher_09),
    VX_STATE(0x0192008c, -1, H0x0192008c_FireGrenadeLauncher_10),
    VX_STATE(0x0192008d, -1, H0x0192008d_FireGrenadeLauncher_11),
    VX_STATE(0x0192008e, -1, H0x0192008e_FireGrenadeLauncher_12),
    VX_STATE(0x0192008f, -1, H0x0192008f_FireGrenadeLauncher_13),
    VX_STATE(0x01920090, -1, H0x01920090_FireGrenadeLauncher_14),
    VX_STATE(0x01920091, -1, H0x01920091_FireGrenadeLauncher_15),
    VX_STATE(0x01920092, -1, FlamerStart),
    VX_STATE(0x01920093, -1, H0x01920093_FlamerStart_01),
    VX_STATE(0x01920094, -1, H0x01920094_FlamerStart_02),
    VX_STATE(0x01920095, -1, H0x01920095_FlamerStart_03),
    VX_STATE(0x01920096, -1, H0x01920096_FlamerStart_04),
    VX_STATE(0x01920097, -1, FlamerFire),
    VX_STATE(0x01920098, -1, H0x01920098_FlamerFire_01),
    VX_STATE(0x01920099, -1, H0x01920099_FlamerFire_02),
    VX_STATE(0x0192009a, -1, H0x0192009a_FlamerFire_03),
    VX_STATE(0x0192009b, -1, H0x0192009b_FlamerFire_04),
    VX_STATE(0x0192009c, -1, FlamerStop),
    VX_STATE(0x0192009d, -1, H0x0192009d_FlamerStop_01),
    VX_STATE(0x0192009e, -1, H0x0192009e_FlamerStop_02),
    VX_STATE(0x0192009f, -1, ChainsawFire),
    VX_STATE(0x019200a0, -1, H0x019200a0_ChainsawFire_01),
    VX_STATE(0x019200a1, -1, H0x019200a1_ChainsawFire_02),
    VX_STATE(0x019200a2, -1, H0x019200a2_ChainsawFire_03),
    VX_STATE(0x019200a3, -1, H0x019200a3_ChainsawFire_04),
    VX_STATE(0x019200a4, -1, H0x019200a4_ChainsawFire_05),
    VX_STATE(0x019200a5, -1, H0x019200a5_ChainsawFire_06),
    VX_STATE(0x019200a6, -1, H0x019200a6_ChainsawFire_07),
    VX_STATE(0x019200a7, -1, H0x019200a7_ChainsawFire_08),
    VX_STATE(0x019200a8, -1, ChainsawBringUp),
    VX_STATE(0x019200a9, -1, H0x019200a9_ChainsawBringUp_01),
    VX_STATE(0x019200aa, -1, H0x019200aa_ChainsawBringUp_02),
    VX_STATE(0x019200ab, -1, FireLaser),
    VX_STATE(0x019200ac, -1, H0x019200ac_FireLaser_01),
    VX_STATE(0x019200ad, -1, H0x019200ad_FireLaser_02),
    VX_STATE(0x019200ae, -1, H0x019200ae_FireLaser_03),
    VX_STATE(0x019200af, -1, H0x019200af_FireLaser_04),
    VX_STATE(0x019200b0, -1, CannonFireStart),
    VX_STATE(0x019200b1, -1, H0x019200b1_CannonFireStart_01),
    VX_STATE(0x019200b2, -1, H0x019200b2_CannonFireStart_02),
    VX_STATE(0x019200b3, -1, H0x019200b3_CannonFireStart_03),
    VX_STATE(0x019200b4, -1, H0x019200b4_CannonFireStart_04),
    VX_STATE(0x019200b5, -1, H0x019200b5_CannonFireStart_05),
    VX_STATE(0x019200b6, -1, H0x019200b6_CannonFireStart_06),
    VX_STATE(0x019200b7, -1, H0x019200b7_CannonFireStart_07),
    VX_STATE(0x019200b8, -1, H0x019200b8_CannonFireStart_08),
    VX_STATE(0x019200b9, -1, H0x019200b9_CannonFireStart_09),
    VX_STATE(0x019200ba, -1, H0x019200ba_CannonFireStart_10),
    VX_STATE(0x019200bb, -1, Reload),
    VX_STATE(0x019200bc, -1, H0x019200bc_Reload_01),
    VX_STATE(0x019200bd, -1, H0x019200bd_Reload_02),
    VX_STATE(0x019200be, -1, H0x019200be_Reload_03),
    VX_STATE(0x019200bf, -1, H0x019200bf_Reload_04),
    VX_STATE(0x019200c0, -1, H0x019200c0_Reload_05),
    VX_STATE(0x019200c1, -1, H0x019200c1_Reload_06),
    VX_STATE(0x019200c2, -1, H0x019200c2_Reload_07),
    VX_STATE(0x019200c3, -1, ChangeKnifeStand),
    VX_STATE(0x019200c4, -1, ChangeToIronCannon),
    VX_STATE(0x019200c5, -1, BoringWeaponAnimation),
    VX_STATE(0x019200c6, -1, H0x019200c6_BoringWeaponAnimation_01),
    VX_STATE(0x019200c7, -1, H0x019200c7_BoringWeaponAnimation_02),
    VX_STATE(0x019200c8, -1, H0x019200c8_BoringWeaponAnimation_03),
    VX_STATE(0x019200c9, -1, Idle),
    VX_STATE(0x019200ca, -1, H0x019200ca_Idle_01),
    VX_STATE(0x019200cb, -1, H0x019200cb_Idle_02),
    VX_STATE(0x019200cc, -1, Stopped),
    VX_STATE(0x019200cd, -1, H0x019200cd_Stopped_01),
    VX_STATE(0x019200ce, -1, H0x019200ce_Stopped_02),
    VX_STATE(1, -1, Main),
    VX_STATE(0x019200cf, -1, H0x019200cf_Main_01),
    VX_STATE(0x019200d0, -1, H0x019200d0_Main_02),
};
// The class-level set-up runs from the player's class hook, so the weapons' own hooks have no work.
VX_CLASS_RECORD_PLAIN(CPlayerWeapons, VX_PROPERTY_COUNT(CPlayerWeapons), VX_COMPONENT_COUNT(CPlayerWeapons),
                      CRationalEntity_DLLClass, "Player Weapons", "", 402);

VX_DEFINE_EVENT(EWeaponsInit, EVENTCODE_EWeaponsInit)
VX_DEFINE_EVENT(ESelectWeapon, EVENTCODE_ESelectWeapon)
VX_DEFINE_EVENT(EBoringWeapon, EVENTCODE_EBoringWeapon)
VX_DEFINE_EVENT(EFireWeapon, EVENTCODE_EFireWeapon)
VX_DEFINE_EVENT(EReleaseWeapon, EVENTCODE_EReleaseWeapon)
VX_DEFINE_EVENT(EReloadWeapon, EVENTCODE_EReloadWeapon)
VX_DEFINE_EVENT(EWeaponChanged, EVENTCODE_EWeaponChanged)

// The editor shows these values by number.
// clang-format off
VX_ENUM_VALUES(WeaponType){
    {WEAPON_NONE, ""},
    {WEAPON_KNIFE, ""},
    {WEAPON_COLT, ""},
    {WEAPON_DOUBLECOLT, ""},
    {WEAPON_SINGLESHOTGUN, ""},
    {WEAPON_DOUBLESHOTGUN, ""},
    {WEAPON_TOMMYGUN, ""},
    {WEAPON_MINIGUN, ""},
    {WEAPON_ROCKETLAUNCHER, ""},
    {WEAPON_GRENADELAUNCHER, ""},
    {WEAPON_CHAINSAW, ""},
    {WEAPON_FLAMER, ""},
    {WEAPON_LASER, ""},
    {WEAPON_SNIPER, ""},
    {WEAPON_IRONCANNON, ""},
    {WEAPON_LAST, ""},
};
// clang-format on
VX_DEFINE_ENUM(WeaponType);

CPlayerWeapons::CPlayerWeapons() = default;
CPlayerWeapons::~CPlayerWeapons() = default;

void CPlayerWeapons::SetDefaultProperties() {
  m_penPlayer = nullptr;
  m_bFireWeapon = FALSE;
  m_bHasAmmo = FALSE;
  m_iCurrentWeapon = WEAPON_KNIFE;
  m_iWantedWeapon = WEAPON_KNIFE;
  m_iPreviousWeapon = WEAPON_KNIFE;
  m_iAvailableWeapons = 1;
  m_bChangeWeapon = FALSE;
  m_bReloadWeapon = FALSE;
  m_bMirrorFire = FALSE;
  m_iAnim = 0;
  m_fAnimWaitTime = 0.0f;
  m_tmRangeSoundSpawned = 0.0f;
  m_bSpareFlag = FALSE;
  m_fSniperFOV = 90.0f;
  m_fSniperLastFOV = 90.0f;
  m_strTargetText = "";
  m_tmAimStarted = -99.0f;
  m_tmShowNameUntil = -99.0f;
  m_tmSnoopingStarted = -99.0f;
  m_penSnooped = nullptr;
  m_moWeapon.SetData(nullptr);
  m_moWeaponSecond.SetData(nullptr);
  m_tmWeaponSelect = 0.0f;
  m_penRayHit = nullptr;
  m_fRayHitDistance = 100.0f;
  m_fTargetHealth = 0.0f;
  m_vRayHit = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vRayHitLast = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vBulletSource = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vBulletTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_iBullets = 0;
  m_iMaxBullets = 500;
  m_iShells = 0;
  m_iMaxShells = 100;
  m_iRockets = 0;
  m_iMaxRockets = 50;
  m_iGrenades = 0;
  m_iMaxGrenades = 50;
  m_iNapalm = 0;
  m_iMaxNapalm = 500;
  m_iCells = 0;
  m_iMaxCells = 400;
  m_iCannonballs = 0;
  m_iMaxCannonballs = 30;
  m_iSniperBullets = 0;
  m_iMaxSniperBullets = 50;
  m_iKnifeStance = 1;
  m_iColtBullets = 6;
  m_aMinigunRotation = 0.0f;
  m_aMinigunLastRotation = 0.0f;
  m_aMinigunSpeed = 0.0f;
  m_vFarMark = FLOAT3D(32000.0f, 32000.0f, 32000.0f);
  m_iBulletsOnFireStart = 0;
  m_fSniperMaxFOV = 90.0f;
  m_fSniperMinFOV = 14.2f;
  m_fSniperZoomStep = 2.0f;
  m_bSniping = FALSE;
  m_fSniperFirstZoomFOV = 53.1f;
  m_tmLastSniperFire = 0.0f;
  m_penFlame = nullptr;
  m_iLaserBarrel = 0;
  m_iFlare = 1;
  m_iSecondFlare = 1;
  m_fChargePullOld = 0.0f;
  m_fChargePull = 0.0f;
  m_tmChargeStart = 0.0f;
  m_tmFlamerStart = 1000000.0f;
  m_tmFlamerStop = 1000000000.0f;
  m_tmLastChainsawSpray = 0.0f;
  m_penPrediction = nullptr;
  CRationalEntity::SetDefaultProperties();
}

// A world file or saved game can point m_penPlayer at any entity, so the class is checked.
CPlayer *CPlayerWeapons::GetPlayer() const {
  CEntity *pen = m_penPlayer.get();
  return IsOfClass(pen, "Player") ? static_cast<CPlayer *>(pen) : nullptr;
}

CPlayerAnimator *CPlayerWeapons::GetAnimator() const {
  const CPlayer *penPlayer = GetPlayer();
  return penPlayer != nullptr ? penPlayer->GetPlayerAnimator() : nullptr;
}

CEntity *CPlayerWeapons::GetPredictionPair() {
  return m_penPrediction.get();
}

void CPlayerWeapons::SetPredictionPair(CEntity *penPair) {
  m_penPrediction = penPair;
}

void CPlayerWeapons::AddDependentsToPrediction() {
  if (m_penPlayer != nullptr) m_penPlayer->AddToPrediction();
  if (m_penFlame != nullptr) m_penFlame->AddToPrediction();
}

namespace {
constexpr SLONG StateMainWait = 0x019200cf;
constexpr SLONG StateMainEnd = 0x019200d0;
} // namespace

BOOL CPlayerWeapons::Main(const CEntityEvent &ee) {
  // Started with anything but its init event (a world file can do that), it has no owner.
  if (ee.ee_slEvent == EVENTCODE_EWeaponsInit) m_penPlayer = static_cast<const EWeaponsInit &>(ee).penOwner;
  InitAsVoid();
  SetFlags(GetFlags() | ENF_NOTIFYLEVELCHANGE | ENF_CROSSESLEVELS);
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  Jump(1, StateMainWait, FALSE, EBegin());
  return TRUE;
}

// The outer wait: what the running procedure does not take ends here.
BOOL CPlayerWeapons::H0x019200cf_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EEnd:
    UnsetTimer();
    Jump(StateMainWait, StateMainEnd, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CPlayerWeapons::H0x019200d0_Main_02(const CEntityEvent &) {
  Destroy();
  Return(StateMainEnd, EVoid());
  return TRUE;
}

// States whose behaviour comes with their procedures pass every event on until then.
#define VX_PASS_ON(Handler)                                                                                  \
  BOOL CPlayerWeapons::Handler(const CEntityEvent &) {                                                       \
    return FALSE;                                                                                            \
  }
// clang-format off
VX_PASS_ON(ChangeWeapon)
VX_PASS_ON(H0x01920008_ChangeWeapon_01)
VX_PASS_ON(H0x01920009_ChangeWeapon_02)
VX_PASS_ON(H0x0192000a_ChangeWeapon_03)
VX_PASS_ON(H0x0192000b_ChangeWeapon_04)
VX_PASS_ON(H0x0192000c_ChangeWeapon_05)
VX_PASS_ON(H0x0192000d_ChangeWeapon_06)
VX_PASS_ON(H0x0192000e_ChangeWeapon_07)
VX_PASS_ON(H0x0192000f_ChangeWeapon_08)
VX_PASS_ON(H0x01920010_ChangeWeapon_09)
VX_PASS_ON(PutDown)
VX_PASS_ON(H0x01920012_PutDown_01)
VX_PASS_ON(H0x01920013_PutDown_02)
VX_PASS_ON(H0x01920014_PutDown_03)
VX_PASS_ON(H0x01920015_PutDown_04)
VX_PASS_ON(H0x01920016_PutDown_05)
VX_PASS_ON(BringUp)
VX_PASS_ON(H0x01920018_BringUp_01)
VX_PASS_ON(H0x01920019_BringUp_02)
VX_PASS_ON(H0x0192001a_BringUp_03)
VX_PASS_ON(H0x0192001b_BringUp_04)
VX_PASS_ON(H0x0192001c_BringUp_05)
VX_PASS_ON(Fire)
VX_PASS_ON(H0x0192001e_Fire_01)
VX_PASS_ON(H0x0192001f_Fire_02)
VX_PASS_ON(H0x01920020_Fire_03)
VX_PASS_ON(H0x01920021_Fire_04)
VX_PASS_ON(H0x01920022_Fire_05)
VX_PASS_ON(H0x01920023_Fire_06)
VX_PASS_ON(H0x01920024_Fire_07)
VX_PASS_ON(H0x01920025_Fire_08)
VX_PASS_ON(H0x01920026_Fire_09)
VX_PASS_ON(H0x01920027_Fire_10)
VX_PASS_ON(H0x01920028_Fire_11)
VX_PASS_ON(H0x01920029_Fire_12)
VX_PASS_ON(H0x0192002a_Fire_13)
VX_PASS_ON(H0x0192002b_Fire_14)
VX_PASS_ON(H0x0192002c_Fire_15)
VX_PASS_ON(H0x0192002d_Fire_16)
VX_PASS_ON(SwingKnife)
VX_PASS_ON(H0x0192002f_SwingKnife_01)
VX_PASS_ON(H0x01920030_SwingKnife_02)
VX_PASS_ON(H0x01920031_SwingKnife_03)
VX_PASS_ON(H0x01920032_SwingKnife_04)
VX_PASS_ON(H0x01920033_SwingKnife_05)
VX_PASS_ON(H0x01920034_SwingKnife_06)
VX_PASS_ON(H0x01920035_SwingKnife_07)
VX_PASS_ON(H0x01920036_SwingKnife_08)
VX_PASS_ON(H0x01920037_SwingKnife_09)
VX_PASS_ON(H0x01920038_SwingKnife_10)
VX_PASS_ON(H0x01920039_SwingKnife_11)
VX_PASS_ON(H0x0192003a_SwingKnife_12)
VX_PASS_ON(FireColt)
VX_PASS_ON(H0x0192003c_FireColt_01)
VX_PASS_ON(H0x0192003d_FireColt_02)
VX_PASS_ON(ReloadColt)
VX_PASS_ON(H0x0192003f_ReloadColt_01)
VX_PASS_ON(H0x01920040_ReloadColt_02)
VX_PASS_ON(FireDoubleColt)
VX_PASS_ON(H0x01920042_FireDoubleColt_01)
VX_PASS_ON(H0x01920043_FireDoubleColt_02)
VX_PASS_ON(H0x01920044_FireDoubleColt_03)
VX_PASS_ON(H0x01920045_FireDoubleColt_04)
VX_PASS_ON(ReloadDoubleColt)
VX_PASS_ON(H0x01920047_ReloadDoubleColt_01)
VX_PASS_ON(H0x01920048_ReloadDoubleColt_02)
VX_PASS_ON(H0x01920049_ReloadDoubleColt_03)
VX_PASS_ON(H0x0192004a_ReloadDoubleColt_04)
VX_PASS_ON(FireSingleShotgun)
VX_PASS_ON(H0x0192004c_FireSingleShotgun_01)
VX_PASS_ON(H0x0192004d_FireSingleShotgun_02)
VX_PASS_ON(H0x0192004e_FireSingleShotgun_03)
VX_PASS_ON(H0x0192004f_FireSingleShotgun_04)
VX_PASS_ON(H0x01920050_FireSingleShotgun_05)
VX_PASS_ON(H0x01920051_FireSingleShotgun_06)
VX_PASS_ON(FireDoubleShotgun)
VX_PASS_ON(H0x01920053_FireDoubleShotgun_01)
VX_PASS_ON(H0x01920054_FireDoubleShotgun_02)
VX_PASS_ON(H0x01920055_FireDoubleShotgun_03)
VX_PASS_ON(H0x01920056_FireDoubleShotgun_04)
VX_PASS_ON(H0x01920057_FireDoubleShotgun_05)
VX_PASS_ON(H0x01920058_FireDoubleShotgun_06)
VX_PASS_ON(TommyGunStart)
VX_PASS_ON(TommyGunStop)
VX_PASS_ON(FireTommyGun)
VX_PASS_ON(H0x0192005c_FireTommyGun_01)
VX_PASS_ON(H0x0192005d_FireTommyGun_02)
VX_PASS_ON(H0x0192005e_FireTommyGun_03)
VX_PASS_ON(H0x0192005f_FireTommyGun_04)
VX_PASS_ON(FireSniper)
VX_PASS_ON(H0x01920061_FireSniper_01)
VX_PASS_ON(H0x01920062_FireSniper_02)
VX_PASS_ON(H0x01920063_FireSniper_03)
VX_PASS_ON(H0x01920064_FireSniper_04)
VX_PASS_ON(H0x01920065_FireSniper_05)
VX_PASS_ON(H0x01920066_FireSniper_06)
VX_PASS_ON(MiniGunSpinUp)
VX_PASS_ON(H0x01920068_MiniGunSpinUp_01)
VX_PASS_ON(H0x01920069_MiniGunSpinUp_02)
VX_PASS_ON(H0x0192006a_MiniGunSpinUp_03)
VX_PASS_ON(H0x0192006b_MiniGunSpinUp_04)
VX_PASS_ON(MiniGunFire)
VX_PASS_ON(H0x0192006d_MiniGunFire_01)
VX_PASS_ON(H0x0192006e_MiniGunFire_02)
VX_PASS_ON(H0x0192006f_MiniGunFire_03)
VX_PASS_ON(H0x01920070_MiniGunFire_04)
VX_PASS_ON(MiniGunSpinDown)
VX_PASS_ON(H0x01920072_MiniGunSpinDown_01)
VX_PASS_ON(H0x01920073_MiniGunSpinDown_02)
VX_PASS_ON(H0x01920074_MiniGunSpinDown_03)
VX_PASS_ON(H0x01920075_MiniGunSpinDown_04)
VX_PASS_ON(H0x01920076_MiniGunSpinDown_05)
VX_PASS_ON(H0x01920077_MiniGunSpinDown_06)
VX_PASS_ON(H0x01920078_MiniGunSpinDown_07)
VX_PASS_ON(H0x01920079_MiniGunSpinDown_08)
VX_PASS_ON(H0x0192007a_MiniGunSpinDown_09)
VX_PASS_ON(FireRocketLauncher)
VX_PASS_ON(H0x0192007c_FireRocketLauncher_01)
VX_PASS_ON(H0x0192007d_FireRocketLauncher_02)
VX_PASS_ON(H0x0192007e_FireRocketLauncher_03)
VX_PASS_ON(H0x0192007f_FireRocketLauncher_04)
VX_PASS_ON(H0x01920080_FireRocketLauncher_05)
VX_PASS_ON(H0x01920081_FireRocketLauncher_06)
VX_PASS_ON(FireGrenadeLauncher)
VX_PASS_ON(H0x01920083_FireGrenadeLauncher_01)
VX_PASS_ON(H0x01920084_FireGrenadeLauncher_02)
VX_PASS_ON(H0x01920085_FireGrenadeLauncher_03)
VX_PASS_ON(H0x01920086_FireGrenadeLauncher_04)
VX_PASS_ON(H0x01920087_FireGrenadeLauncher_05)
VX_PASS_ON(H0x01920088_FireGrenadeLauncher_06)
VX_PASS_ON(H0x01920089_FireGrenadeLauncher_07)
VX_PASS_ON(H0x0192008a_FireGrenadeLauncher_08)
VX_PASS_ON(H0x0192008b_FireGrenadeLauncher_09)
VX_PASS_ON(H0x0192008c_FireGrenadeLauncher_10)
VX_PASS_ON(H0x0192008d_FireGrenadeLauncher_11)
VX_PASS_ON(H0x0192008e_FireGrenadeLauncher_12)
VX_PASS_ON(H0x0192008f_FireGrenadeLauncher_13)
VX_PASS_ON(H0x01920090_FireGrenadeLauncher_14)
VX_PASS_ON(H0x01920091_FireGrenadeLauncher_15)
VX_PASS_ON(FlamerStart)
VX_PASS_ON(H0x01920093_FlamerStart_01)
VX_PASS_ON(H0x01920094_FlamerStart_02)
VX_PASS_ON(H0x01920095_FlamerStart_03)
VX_PASS_ON(H0x01920096_FlamerStart_04)
VX_PASS_ON(FlamerFire)
VX_PASS_ON(H0x01920098_FlamerFire_01)
VX_PASS_ON(H0x01920099_FlamerFire_02)
VX_PASS_ON(H0x0192009a_FlamerFire_03)
VX_PASS_ON(H0x0192009b_FlamerFire_04)
VX_PASS_ON(FlamerStop)
VX_PASS_ON(H0x0192009d_FlamerStop_01)
VX_PASS_ON(H0x0192009e_FlamerStop_02)
VX_PASS_ON(ChainsawFire)
VX_PASS_ON(H0x019200a0_ChainsawFire_01)
VX_PASS_ON(H0x019200a1_ChainsawFire_02)
VX_PASS_ON(H0x019200a2_ChainsawFire_03)
VX_PASS_ON(H0x019200a3_ChainsawFire_04)
VX_PASS_ON(H0x019200a4_ChainsawFire_05)
VX_PASS_ON(H0x019200a5_ChainsawFire_06)
VX_PASS_ON(H0x019200a6_ChainsawFire_07)
VX_PASS_ON(H0x019200a7_ChainsawFire_08)
VX_PASS_ON(ChainsawBringUp)
VX_PASS_ON(H0x019200a9_ChainsawBringUp_01)
VX_PASS_ON(H0x019200aa_ChainsawBringUp_02)
VX_PASS_ON(FireLaser)
VX_PASS_ON(H0x019200ac_FireLaser_01)
VX_PASS_ON(H0x019200ad_FireLaser_02)
VX_PASS_ON(H0x019200ae_FireLaser_03)
VX_PASS_ON(H0x019200af_FireLaser_04)
VX_PASS_ON(CannonFireStart)
VX_PASS_ON(H0x019200b1_CannonFireStart_01)
VX_PASS_ON(H0x019200b2_CannonFireStart_02)
VX_PASS_ON(H0x019200b3_CannonFireStart_03)
VX_PASS_ON(H0x019200b4_CannonFireStart_04)
VX_PASS_ON(H0x019200b5_CannonFireStart_05)
VX_PASS_ON(H0x019200b6_CannonFireStart_06)
VX_PASS_ON(H0x019200b7_CannonFireStart_07)
VX_PASS_ON(H0x019200b8_CannonFireStart_08)
VX_PASS_ON(H0x019200b9_CannonFireStart_09)
VX_PASS_ON(H0x019200ba_CannonFireStart_10)
VX_PASS_ON(Reload)
VX_PASS_ON(H0x019200bc_Reload_01)
VX_PASS_ON(H0x019200bd_Reload_02)
VX_PASS_ON(H0x019200be_Reload_03)
VX_PASS_ON(H0x019200bf_Reload_04)
VX_PASS_ON(H0x019200c0_Reload_05)
VX_PASS_ON(H0x019200c1_Reload_06)
VX_PASS_ON(H0x019200c2_Reload_07)
VX_PASS_ON(ChangeKnifeStand)
VX_PASS_ON(ChangeToIronCannon)
VX_PASS_ON(BoringWeaponAnimation)
VX_PASS_ON(H0x019200c6_BoringWeaponAnimation_01)
VX_PASS_ON(H0x019200c7_BoringWeaponAnimation_02)
VX_PASS_ON(H0x019200c8_BoringWeaponAnimation_03)
VX_PASS_ON(Idle)
VX_PASS_ON(H0x019200ca_Idle_01)
VX_PASS_ON(H0x019200cb_Idle_02)
VX_PASS_ON(Stopped)
VX_PASS_ON(H0x019200cd_Stopped_01)
VX_PASS_ON(H0x019200ce_Stopped_02)
// clang-format on
