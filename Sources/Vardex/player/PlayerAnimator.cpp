#include "player/PlayerAnimator.h"

#include <vector>

VX_PROPERTIES(CPlayerAnimator){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19601, m_penOwnerPlayer, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19605, m_bOnGround, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19606, m_tmLastActivity, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19607, m_iSpare, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19608, m_bWaitLanding, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19609, m_bCrouching, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960A, m_ctCrouchDownWaits, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960B, m_ctRiseWaits, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960C, m_bChangingWeapon, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1960D, m_bSwimming, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1960E, m_iFlareState, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1960F, m_iSecondFlareState, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19610, m_bFiring, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19613, m_tmFiringEnd, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19611, m_tmFlareShown, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19612, m_bAnimationFrozen, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19614, m_vLastPlayerPosition, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19615, m_fLastEyesOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19616, m_fEyesOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19617, m_fEyesSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961B, m_fLastWeaponOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961C, m_fWeaponOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961D, m_fWeaponSpeed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1961E, m_bSwaying, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1961F, m_fLastSway, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19620, m_fSway, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19621, m_bSwayDown, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19622, m_bStrafingLeft, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19623, m_bStrafingRight, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19624, m_fLastLean, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19625, m_fLean, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19626, m_iShownWeapon, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19627, m_tmBodyAnimLength, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x196FF, m_penPredictionPair, "", 0, 0),
};
// The reminder class, then the weapon and item models hung on the body with their textures, the reflection
// and specular textures, and the muzzle flare.
VX_COMPONENTS(CPlayerAnimator){
    VX_COMPONENT(ECT_CLASS, 0x19601, "EFNMClasses\\Reminder.ecl"),
    VX_COMPONENT(ECT_MODEL, 0x19614, "EFNMModels\\Weapons\\Knife\\KnifeItem.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19616, "EFNMModels\\Weapons\\Knife\\KnifeItem.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1961E, "EFNMModels\\Weapons\\Colt\\ColtItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1961F, "EFNMModels\\Weapons\\Colt\\ColtCock.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19620, "EFNMModels\\Weapons\\Colt\\ColtMain.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19621, "EFNMModels\\Weapons\\Colt\\ColtBullets.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19622, "EFNMModels\\Weapons\\Colt\\ColtBullets.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19623, "EFNMModels\\Weapons\\Colt\\ColtMain.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19624, "EFNMModels\\Weapons\\Colt\\ColtCock.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19628, "EFNMModels\\Weapons\\SingleShotgun\\SingleShotgunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19629, "EFNMModels\\Weapons\\SingleShotgun\\Slider.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1962A, "EFNMModels\\Weapons\\SingleShotgun\\Handle.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1962B, "EFNMModels\\Weapons\\SingleShotgun\\Barrels.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1962C, "EFNMModels\\Weapons\\SingleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1962D, "EFNMModels\\Weapons\\SingleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19632, "EFNMModels\\Weapons\\DoubleShotgun\\DoubleShotgunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19633, "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunhandle.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19634, "EFNMModels\\Weapons\\DoubleShotgun\\Dshotgunbarrels.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19636, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19638, "EFNMModels\\Weapons\\DoubleShotgun\\Handle.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19639, "EFNMModels\\Weapons\\DoubleShotgun\\Barrels.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1963A, "EFNMModels\\Weapons\\DoubleShotgun\\Switch.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19646, "EFNMModels\\Weapons\\TommyGun\\TommyGunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19647, "EFNMModels\\Weapons\\TommyGun\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19648, "EFNMModels\\Weapons\\TommyGun\\Slider.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19649, "EFNMModels\\Weapons\\TommyGun\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19650, "EFNMModels\\Weapons\\MiniGun\\MiniGunItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19651, "EFNMModels\\Weapons\\MiniGun\\Barrels.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19652, "EFNMModels\\Weapons\\MiniGun\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19653, "EFNMModels\\Weapons\\MiniGun\\Engine.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19654, "EFNMModels\\Weapons\\MiniGun\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19663, "EFNMModels\\Weapons\\MiniGun\\Barrels.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1965A, "EFNMModels\\Weapons\\RocketLauncher\\RocketLauncherItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1965B, "EFNMModels\\Weapons\\RocketLauncher\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1965C, "EFNMModels\\Weapons\\RocketLauncher\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1965D, "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1965E, "EFNMModels\\Weapons\\RocketLauncher\\RotatingPart.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1965F, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19660, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19664, "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeLauncherItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19665, "EFNMModels\\Weapons\\GrenadeLauncher\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19666, "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19667, "EFNMModels\\Weapons\\GrenadeLauncher\\GrenadeBack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19668, "EFNMModels\\Weapons\\GrenadeLauncher\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19669, "EFNMModels\\Weapons\\GrenadeLauncher\\MovingPipe.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1966E, "EFNMModelsZT\\Weapons\\Sniper\\Sniper.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1966F, "EFNMModelsZT\\Weapons\\Sniper\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19670, "EFNMModelsZT\\Weapons\\Sniper\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19682, "EFNMModelsZT\\Weapons\\Flamer\\FlamerItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19683, "EFNMModelsZT\\Weapons\\Flamer\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19684, "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19685, "EFNMModelsZT\\Weapons\\Flamer\\Flame.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x19686, "EFNMModelsZT\\Weapons\\Flamer\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19687, "EFNMModelsZT\\Effects\\Flame\\Flame.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19688, "EFNMModelsZT\\Weapons\\Flamer\\FuelReservoir.tex"),
    VX_COMPONENT(ECT_MODEL, 0x1968C, "EFNMModels\\Weapons\\Laser\\LaserItem.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1968D, "EFNMModels\\Weapons\\Laser\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x1968E, "EFNMModels\\Weapons\\Laser\\Barrel.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1968F, "EFNMModels\\Weapons\\Laser\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x19690, "EFNMModels\\Weapons\\Laser\\Barrel.tex"),
    VX_COMPONENT(ECT_MODEL, 0x19696, "EFNMModelsZT\\Weapons\\Chainsaw\\ChainsawForPlayer.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19697, "EFNMModelsZT\\Weapons\\Chainsaw\\BodyForPlayer.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19698, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x19699, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x1969A, "EFNMModelsZT\\Weapons\\Chainsaw\\Body.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1969B, "EFNMModelsZT\\Weapons\\Chainsaw\\Blade.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x1969C, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.tex"),
    VX_COMPONENT(ECT_MODEL, 0x196AA, "EFNMModels\\Weapons\\Cannon\\Cannon.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x196AB, "EFNMModels\\Weapons\\Cannon\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x196AD, "EFNMModels\\Weapons\\Cannon\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, 0x196B4, "EFNMModels\\Ages\\Egypt\\Gods\\Amon\\AmonGold.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x196B5, "EFNMModels\\Ages\\Egypt\\Gods\\Amon\\AmonGold.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196C8, "EFNMModels\\ReflectionTextures\\BWRiples01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196C9, "EFNMModels\\ReflectionTextures\\BWRiples02.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196CA, "EFNMModels\\ReflectionTextures\\LightMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196CB, "EFNMModels\\ReflectionTextures\\LightBlueMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196CC, "EFNMModels\\ReflectionTextures\\DarkMetal.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196CD, "EFNMModels\\ReflectionTextures\\Purple01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196CE, "EFNMModels\\ReflectionTextures\\Gold01.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196D2, "EFNMModels\\SpecularTextures\\Weak.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196D3, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x196D4, "EFNMModels\\SpecularTextures\\Strong.tex"),
    VX_COMPONENT(ECT_MODEL, 0x196FA, "EFNMModels\\Effects\\Weapons\\Flare02\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x196FB, "EFNMModels\\Effects\\Weapons\\Flare02\\Flare.tex"),
};
VX_STATE_TABLE(CPlayerAnimator);
VX_CLASS_RECORD_PLAIN(CPlayerAnimator, VX_PROPERTY_COUNT(CPlayerAnimator),
                      VX_COMPONENT_COUNT(CPlayerAnimator), CRationalEntity_DLLClass, "Player Animator", "",
                      406);

VX_DEFINE_EVENT(EAnimatorInit, EVENTCODE_EAnimatorInit)

CPlayerAnimator::CPlayerAnimator() = default;
CPlayerAnimator::~CPlayerAnimator() = default;

void CPlayerAnimator::SetDefaultProperties() {
  m_penOwnerPlayer = nullptr;
  m_bOnGround = FALSE;
  m_tmLastActivity = 0.0f;
  m_iSpare = 0;
  m_bWaitLanding = FALSE;
  m_bCrouching = FALSE;
  m_ctCrouchDownWaits = 0;
  m_ctRiseWaits = 0;
  m_bChangingWeapon = FALSE;
  m_bSwimming = FALSE;
  m_iFlareState = 1;
  m_iSecondFlareState = 1;
  m_bFiring = FALSE;
  m_tmFiringEnd = -1.0f;
  m_tmFlareShown = -1.0f;
  m_bAnimationFrozen = FALSE;
  m_vLastPlayerPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fLastEyesOffset = 0.0f;
  m_fEyesOffset = 0.0f;
  m_fEyesSpeed = 0.0f;
  m_fLastWeaponOffset = 0.0f;
  m_fWeaponOffset = 0.0f;
  m_fWeaponSpeed = 0.0f;
  m_bSwaying = FALSE;
  m_fLastSway = 0.0f;
  m_fSway = 0.0f;
  m_bSwayDown = FALSE;
  m_bStrafingLeft = FALSE;
  m_bStrafingRight = FALSE;
  m_fLastLean = 0.0f;
  m_fLean = 0.0f;
  m_iShownWeapon = -1;
  m_tmBodyAnimLength = -1.0f;
  m_penPredictionPair = nullptr;
  CRationalEntity::SetDefaultProperties();
}

namespace {

struct AttachmentPrecache {
  ULONG ulBit;
  std::vector<ULONG> aulModels;
  std::vector<ULONG> aulTextures;
};
// The double colt has no bit here, the colt's covers it; the flamer's fuel-reservoir texture is not attached.
const AttachmentPrecache _aapWeapons[] = {
    {0x1, {0x19614}, {0x19616}},
    {0x2, {0x1961e, 0x1961f, 0x19620, 0x19621}, {0x19622, 0x19623, 0x19624}},
    {0x8, {0x19628, 0x19629, 0x1962a, 0x1962b}, {0x1962c, 0x1962d}},
    {0x10, {0x19632, 0x19633, 0x19634, 0x19636}, {0x19638, 0x19639, 0x1963a}},
    {0x20, {0x19646, 0x19647, 0x19648}, {0x19649}},
    {0x40, {0x19650, 0x19651, 0x19652, 0x19653}, {0x19654, 0x19663}},
    {0x80, {0x1965a, 0x1965b, 0x1965d, 0x1965f}, {0x1965c, 0x1965e, 0x19660}},
    {0x100, {0x19664, 0x19665, 0x19666, 0x19667}, {0x19668, 0x19669}},
    {0x200, {0x19696, 0x19697, 0x19698, 0x19699}, {0x1969a, 0x1969b, 0x1969c}},
    {0x400, {0x19682, 0x19683, 0x19684, 0x19685}, {0x19686, 0x19687}},
    {0x800, {0x1968c, 0x1968d, 0x1968e}, {0x1968f, 0x19690}},
    {0x1000, {0x1966e, 0x1966f}, {0x19670}},
    {0x2000, {0x196aa, 0x196ab}, {0x196ad}},
};

} // namespace

void CPlayerAnimator::PrecacheWeaponAttachments(ULONG ulWeaponBits) {
  CDLLEntityClass &dec = CPlayerAnimator_DLLClass;
  for (ULONG ulId = 0x196c8; ulId <= 0x196cd; ulId++)
    dec.PrecacheTexture(ulId);
  for (ULONG ulId = 0x196d2; ulId <= 0x196d4; ulId++)
    dec.PrecacheTexture(ulId);
  dec.PrecacheModel(0x196fa);
  dec.PrecacheTexture(0x196fb);
  dec.PrecacheModel(0x196b4);
  dec.PrecacheTexture(0x196b5);
  dec.PrecacheTexture(0x196ce);
  dec.PrecacheClass(0x19601);
  for (const AttachmentPrecache &ap : _aapWeapons) {
    if (!(ulWeaponBits & ap.ulBit)) continue;
    for (ULONG ulId : ap.aulModels)
      dec.PrecacheModel(ulId);
    for (ULONG ulId : ap.aulTextures)
      dec.PrecacheTexture(ulId);
  }
}

// The animation code comes with its own issue; until then the animator only takes its start-up event and
// passes every other event on.
BOOL CPlayerAnimator::Main(const CEntityEvent &ee) {
  return ee.ee_slEvent == EVENTCODE_EBegin;
}

BOOL CPlayerAnimator::ReminderAction(const CEntityEvent &) {
  return FALSE;
}

BOOL CPlayerAnimator::H0x01960002_Main_01(const CEntityEvent &) {
  return FALSE;
}

BOOL CPlayerAnimator::H0x01960003_Main_02(const CEntityEvent &) {
  return FALSE;
}
