#include "player/Player.h"

#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

VX_PROPERTIES(CPlayer){
    VX_PROPERTY(EPT_STRING, nullptr, 0x19101, m_strLastName, "Name", 0, 0x7F0000FF),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x19102, m_ulPreviousButtons, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19103, m_fArmor, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x19104, m_strLinkGroup, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19105, m_ulHeldKeys, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19106, m_fSpawnMaxHealth, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19107, m_ulPlayerFlags, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19110, m_penWeaponsEntity, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19111, m_penAnimatorEntity, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19112, m_penViewEntity, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19113, m_penThirdPersonView, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19114, m_iViewKind, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19115, m_iSavedViewKind, "", 0, 0),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0x1911A, m_aoLight, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1911B, m_fWoundStrength, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1911C, m_tmLastWound, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1911D, m_tmWoundSound, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19121, m_iGenderIndex, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &PlayerState_enum, 0x19122, m_psPosture, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19123, m_tmAirborne, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19124, m_tmSurfaceSwimStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1912D, m_tmWaterLeft, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19125, m_tmLastStepSound, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19126, m_bNextStepLeft, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19127, m_tmNextBubbles, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1912B, m_tmLastBreath, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19128, m_penActiveCamera, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x19129, m_strOverlayText, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1912A, m_tmOverlayTextEnd, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19130, m_bAnnounceWaiting, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1912F, m_tmUsePrompt, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19131, m_tmAnnounceDue, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19132, m_bComputerOpened, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19139, m_tmAnnounceStarted, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1912C, m_penMusic, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19133, m_tmLastImpact, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19134, m_fImpactPeak, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19135, m_vImpactDirection, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19136, m_tmLastBloodSpray, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19137, m_fBloodSprayDamage, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19138, m_penBloodSpray, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1913C, m_soWeaponSound1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1913D, m_soWeaponSound2, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1913E, m_soWeaponSound3, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1913F, m_soWeaponSound4, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x19140, m_soAction, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x19141, m_soPowerUpWarning, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x19146, m_soVoice, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x19147, m_soStepLeft, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x19148, m_soStepRight, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x19149, m_soWaterSplash, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1914A, m_soUnderwaterLoop, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1914B, m_soBubbles, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1914C, m_soComputer, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1914D, m_soFanfare, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1914E, m_soVoiceMessage, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1914F, m_soZoom, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19151, m_iMana, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1915E, m_fManaFraction, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19154, m_iHiScoreTarget, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19155, m_iHiScoreBeaten, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19159, m_tmAverageLatency, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19158, m_tmLatencySnapshot, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19157, m_tmLatencySum, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19156, m_ctLatencySamples, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19160, m_bLevelFinished, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19161, m_bGameFinished, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19162, m_iRespawnState, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19163, m_tmLastSpawn, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19164, m_vDeathPosition, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19165, m_aDeathOrientation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19167, m_tmLevelStatTime, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19169, m_iLevelStatValue, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1916A, m_iLevelStartRealTime, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1916B, m_iLevelEndRealTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1916C, m_tmGameStartGameTime, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x1915D, m_strLastLevelStats, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1916E, m_penCurrentActionMarker, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1916F, m_fAutoMoveSpeed, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19170, m_iStoredWeapon, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19171, m_vAutoTranslation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19172, m_tmAppearStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19173, m_tmAppearFade, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19178, m_tmPickupNotice, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x19179, m_strPickupName, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1917A, m_fPickupAmount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1917B, m_fPickupValue, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19182, m_iShownHealth, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19183, m_iShownArmor, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19184, m_iShownAmmo, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19187, m_tmHealthChanged, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19188, m_tmArmorChanged, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19189, m_tmAmmoChanged, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1918A, m_tmAutoMinigunStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19196, m_vStainPosition, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x19197, m_aAppliedRotation, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x19198, m_aAppliedViewRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x19199, m_vSpareVector, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x1919A, m_aComposedRotation, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x1919B, m_aComposedViewRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1919C, m_vComposedTranslation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A0, m_tmInvisibleUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A1, m_tmInvulnerableUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A2, m_tmDamageBoostUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A3, m_tmSpeedBoostUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A6, m_tmInvisibleDuration, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A7, m_tmInvulnerableDuration, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A8, m_tmDamageBoostDuration, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191A9, m_tmSpeedBoostDuration, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191B4, m_tmShakeEnd, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191B5, m_fShakeAmplitude, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191B6, m_fShakeSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191B7, m_fShakeOffsetX, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191B8, m_fShakeOffsetZ, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x191BE, m_iBombs, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x191BF, m_iBombsBeforeLast, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x191C0, m_tmLastBomb, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x191FF, m_penPredictionPair, "", 0, 0),
};
// Classes and shared effects, the male voice, then the female voice at the male number plus 100.
VX_COMPONENTS(CPlayer){
    VX_COMPONENT(ECT_CLASS, 0x19101, "EFNMClasses\\PlayerWeapons.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19102, "EFNMClasses\\PlayerAnimator.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19103, "EFNMClasses\\PlayerView.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19104, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19105, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, 0x19106, "EFNMClasses\\GravixBomb.ecl"),
    VX_COMPONENT(ECT_SOUND, 0x191C8, "EFNMSounds\\Misc\\Silence.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191C9, "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\Zoom.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191CE, "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\QuickZoom.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191CA, "EFNMSounds\\Player\\Info.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191CB, "EFNMSounds\\Player\\Underwater.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191CC, "EFNMSounds\\Player\\Bubbles.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191CD, "EFNMSoundsZT\\Player\\PowerUpBeep.wav"),
    VX_COMPONENT(ECT_MODEL, 0x191D2, "EFNMModels\\Effects\\Debris\\Flesh\\Flesh.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x191D3, "EFNMModels\\Effects\\Debris\\Fruits\\Apple.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x191D4, "EFNMModels\\Effects\\Debris\\Fruits\\Banana.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x191D5, "EFNMModels\\Effects\\Debris\\Fruits\\CheeseBurger.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x191D6, "EFNMModels\\Effects\\Debris\\Fruits\\LollyPop.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x191D7, "EFNMModels\\Effects\\Debris\\Fruits\\Orange.mdl"),
    VX_COMPONENT(ECT_TEXTURE, 0x191DC, "EFNMModels\\Effects\\Debris\\Flesh\\FleshRed.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x191DD, "EFNMModels\\Effects\\Debris\\Flesh\\FleshGreen.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x191DE, "EFNMModels\\Effects\\Debris\\Fruits\\Apple.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x191DF, "EFNMModels\\Effects\\Debris\\Fruits\\Banana.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x191E0, "EFNMModels\\Effects\\Debris\\Fruits\\CheeseBurger.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x191E1, "EFNMModels\\Effects\\Debris\\Fruits\\LollyPop.tex"),
    VX_COMPONENT(ECT_TEXTURE, 0x191E2, "EFNMModels\\Effects\\Debris\\Fruits\\Orange.tex"),
    VX_COMPONENT(ECT_SOUND, 0x19132, "EFNMSounds\\Player\\WaterEnter.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19133, "EFNMSounds\\Player\\WaterLeave.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19134, "EFNMSounds\\Player\\WalkL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19135, "EFNMSounds\\Player\\WalkR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19136, "EFNMSounds\\Player\\SwimL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19137, "EFNMSounds\\Player\\SwimR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19138, "EFNMSounds\\Player\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19139, "EFNMSounds\\Player\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1913A, "EFNMSounds\\Player\\DiveIn.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1913B, "EFNMSounds\\Player\\DiveOut.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1913C, "EFNMSounds\\Player\\Drown.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1913D, "EFNMSounds\\Player\\Inhale00.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1913E, "EFNMSounds\\Player\\Jump.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1913F, "EFNMSounds\\Player\\Land.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19142, "EFNMSounds\\Player\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19143, "EFNMSounds\\Player\\DeathWater.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19146, "EFNMSounds\\Player\\WalkWaterL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19147, "EFNMSounds\\Player\\WalkWaterR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19148, "EFNMSounds\\Player\\Inhale01.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19149, "EFNMSounds\\Player\\Inhale02.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1914B, "EFNMSounds\\Player\\WalkSandL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1914C, "EFNMSounds\\Player\\WalkSandR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19150, "EFNMSounds\\Player\\WoundWeak.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19151, "EFNMSounds\\Player\\WoundMedium.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19152, "EFNMSounds\\Player\\WoundStrong.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19155, "EFNMSounds\\Player\\WoundWater.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19156, "EFNMSoundsZT\\Player\\WalkGrassL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19157, "EFNMSoundsZT\\Player\\WalkGrassR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19158, "EFNMSoundsZT\\Player\\WalkWoodL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19159, "EFNMSoundsZT\\Player\\WalkWoodR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1915A, "EFNMSoundsZT\\Player\\WalkSnowL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1915B, "EFNMSoundsZT\\Player\\WalkSnowR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1915C, "EFNMSoundsZT\\Player\\BlowUp.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19196, "EFNMSoundsZT\\Player\\Female\\WaterEnter.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19197, "EFNMSoundsZT\\Player\\Female\\WaterLeave.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19198, "EFNMSoundsZT\\Player\\Female\\WalkL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x19199, "EFNMSoundsZT\\Player\\Female\\WalkR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1919A, "EFNMSoundsZT\\Player\\Female\\SwimL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1919B, "EFNMSoundsZT\\Player\\Female\\SwimR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1919C, "EFNMSoundsZT\\Player\\Female\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1919D, "EFNMSoundsZT\\Player\\Female\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1919E, "EFNMSoundsZT\\Player\\Female\\DiveIn.wav"),
    VX_COMPONENT(ECT_SOUND, 0x1919F, "EFNMSoundsZT\\Player\\Female\\DiveOut.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191A0, "EFNMSoundsZT\\Player\\Female\\Drown.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191A1, "EFNMSoundsZT\\Player\\Female\\Inhale00.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191A2, "EFNMSoundsZT\\Player\\Female\\Jump.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191A3, "EFNMSoundsZT\\Player\\Female\\Land.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191A6, "EFNMSoundsZT\\Player\\Female\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191A7, "EFNMSoundsZT\\Player\\Female\\DeathWater.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191AA, "EFNMSoundsZT\\Player\\Female\\WalkWaterL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191AB, "EFNMSoundsZT\\Player\\Female\\WalkWaterR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191AC, "EFNMSoundsZT\\Player\\Female\\Inhale01.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191AD, "EFNMSoundsZT\\Player\\Female\\Inhale02.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191AF, "EFNMSoundsZT\\Player\\Female\\WalkSandL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191B0, "EFNMSoundsZT\\Player\\Female\\WalkSandR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191B4, "EFNMSoundsZT\\Player\\Female\\WoundWeak.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191B5, "EFNMSoundsZT\\Player\\Female\\WoundMedium.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191B6, "EFNMSoundsZT\\Player\\Female\\WoundStrong.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191B9, "EFNMSoundsZT\\Player\\Female\\WoundWater.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191BA, "EFNMSoundsZT\\Player\\Female\\WalkGrassL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191BB, "EFNMSoundsZT\\Player\\Female\\WalkGrassR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191BC, "EFNMSoundsZT\\Player\\Female\\WalkWoodL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191BD, "EFNMSoundsZT\\Player\\Female\\WalkWoodR.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191BE, "EFNMSoundsZT\\Player\\Female\\WalkSnowL.wav"),
    VX_COMPONENT(ECT_SOUND, 0x191BF, "EFNMSoundsZT\\Player\\Female\\WalkSnowR.wav"),
};
VX_STATES(CPlayer){
    VX_STATE(0x01910005, -1, Wounded),
    VX_STATE(0x01910006, -1, WorldChange),
    VX_STATE(0x01910007, -1, WorldChangeDead),
    VX_STATE(0x01910008, -1, H0x01910008_WorldChangeDead_01),
    VX_STATE(0x01910009, -1, H0x01910009_WorldChangeDead_02),
    VX_STATE(0x0191000a, -1, Death),
    VX_STATE(0x0191000b, -1, H0x0191000b_Death_01),
    VX_STATE(0x0191000c, -1, H0x0191000c_Death_02),
    VX_STATE(0x0191000d, -1, TheEnd),
    VX_STATE(0x0191000e, -1, H0x0191000e_TheEnd_01),
    VX_STATE(0x0191000f, -1, H0x0191000f_TheEnd_02),
    VX_STATE(0x01910010, -1, FirstInit),
    VX_STATE(0x01910011, -1, Rebirth),
    VX_STATE(0x01910012, -1, AutoGoToMarker),
    VX_STATE(0x01910013, -1, H0x01910013_AutoGoToMarker_01),
    VX_STATE(0x01910014, -1, H0x01910014_AutoGoToMarker_02),
    VX_STATE(0x01910015, -1, H0x01910015_AutoGoToMarker_03),
    VX_STATE(0x01910016, -1, H0x01910016_AutoGoToMarker_04),
    VX_STATE(0x01910017, -1, AutoGoToMarkerAndStop),
    VX_STATE(0x01910018, -1, H0x01910018_AutoGoToMarkerAndStop_01),
    VX_STATE(0x01910019, -1, H0x01910019_AutoGoToMarkerAndStop_02),
    VX_STATE(0x0191001a, -1, H0x0191001a_AutoGoToMarkerAndStop_03),
    VX_STATE(0x0191001b, -1, H0x0191001b_AutoGoToMarkerAndStop_04),
    VX_STATE(0x0191001c, -1, AutoUseItem),
    VX_STATE(0x0191001d, -1, H0x0191001d_AutoUseItem_01),
    VX_STATE(0x0191001e, -1, H0x0191001e_AutoUseItem_02),
    VX_STATE(0x0191001f, -1, H0x0191001f_AutoUseItem_03),
    VX_STATE(0x01910020, -1, H0x01910020_AutoUseItem_04),
    VX_STATE(0x01910021, -1, H0x01910021_AutoUseItem_05),
    VX_STATE(0x01910022, -1, H0x01910022_AutoUseItem_06),
    VX_STATE(0x01910023, -1, AutoPickItem),
    VX_STATE(0x01910024, -1, H0x01910024_AutoPickItem_01),
    VX_STATE(0x01910025, -1, H0x01910025_AutoPickItem_02),
    VX_STATE(0x01910026, -1, H0x01910026_AutoPickItem_03),
    VX_STATE(0x01910027, -1, H0x01910027_AutoPickItem_04),
    VX_STATE(0x01910028, -1, AutoFallDown),
    VX_STATE(0x01910029, -1, H0x01910029_AutoFallDown_01),
    VX_STATE(0x0191002a, -1, H0x0191002a_AutoFallDown_02),
    VX_STATE(0x0191002b, -1, AutoFallToAbys),
    VX_STATE(0x0191002c, -1, H0x0191002c_AutoFallToAbys_01),
    VX_STATE(0x0191002d, -1, H0x0191002d_AutoFallToAbys_02),
    VX_STATE(0x0191002e, -1, AutoLookAround),
    VX_STATE(0x0191002f, -1, H0x0191002f_AutoLookAround_01),
    VX_STATE(0x01910030, -1, H0x01910030_AutoLookAround_02),
    VX_STATE(0x01910031, -1, H0x01910031_AutoLookAround_03),
    VX_STATE(0x01910032, -1, H0x01910032_AutoLookAround_04),
    VX_STATE(0x01910033, -1, AutoTeleport),
    VX_STATE(0x01910034, -1, AutoAppear),
    VX_STATE(0x01910035, -1, H0x01910035_AutoAppear_01),
    VX_STATE(0x01910036, -1, H0x01910036_AutoAppear_02),
    VX_STATE(0x01910037, -1, H0x01910037_AutoAppear_03),
    VX_STATE(0x01910038, -1, H0x01910038_AutoAppear_04),
    VX_STATE(0x01910039, -1, H0x01910039_AutoAppear_05),
    VX_STATE(0x0191003a, -1, H0x0191003a_AutoAppear_06),
    VX_STATE(0x0191003b, -1, H0x0191003b_AutoAppear_07),
    VX_STATE(0x0191003c, -1, H0x0191003c_AutoAppear_08),
    VX_STATE(0x0191003d, -1, TravellingInBeam),
    VX_STATE(0x0191003e, -1, H0x0191003e_TravellingInBeam_01),
    VX_STATE(0x0191003f, -1, H0x0191003f_TravellingInBeam_02),
    VX_STATE(0x01910040, -1, LogoFireMinigun),
    VX_STATE(0x01910041, -1, H0x01910041_LogoFireMinigun_01),
    VX_STATE(0x01910042, -1, H0x01910042_LogoFireMinigun_02),
    VX_STATE(0x01910043, -1, H0x01910043_LogoFireMinigun_03),
    VX_STATE(0x01910044, -1, H0x01910044_LogoFireMinigun_04),
    VX_STATE(0x01910045, -1, H0x01910045_LogoFireMinigun_05),
    VX_STATE(0x01910046, -1, H0x01910046_LogoFireMinigun_06),
    VX_STATE(0x01910047, -1, H0x01910047_LogoFireMinigun_07),
    VX_STATE(0x01910048, -1, H0x01910048_LogoFireMinigun_08),
    VX_STATE(0x01910049, -1, AutoStoreWeapon),
    VX_STATE(0x0191004a, -1, H0x0191004a_AutoStoreWeapon_01),
    VX_STATE(0x0191004b, -1, H0x0191004b_AutoStoreWeapon_02),
    VX_STATE(0x0191004c, -1, H0x0191004c_AutoStoreWeapon_03),
    VX_STATE(0x0191004d, -1, H0x0191004d_AutoStoreWeapon_04),
    VX_STATE(0x0191004e, -1, DoAutoActions),
    VX_STATE(0x0191004f, -1, H0x0191004f_DoAutoActions_01),
    VX_STATE(0x01910050, -1, H0x01910050_DoAutoActions_02),
    VX_STATE(0x01910051, -1, H0x01910051_DoAutoActions_03),
    VX_STATE(0x01910052, -1, H0x01910052_DoAutoActions_04),
    VX_STATE(0x01910053, -1, H0x01910053_DoAutoActions_05),
    VX_STATE(0x01910054, -1, H0x01910054_DoAutoActions_06),
    VX_STATE(0x01910055, -1, H0x01910055_DoAutoActions_07),
    VX_STATE(0x01910056, -1, H0x01910056_DoAutoActions_08),
    VX_STATE(0x01910057, -1, H0x01910057_DoAutoActions_09),
    VX_STATE(0x01910058, -1, H0x01910058_DoAutoActions_10),
    VX_STATE(0x01910059, -1, H0x01910059_DoAutoActions_11),
    VX_STATE(0x0191005a, -1, H0x0191005a_DoAutoActions_12),
    VX_STATE(0x0191005b, -1, H0x0191005b_DoAutoActions_13),
    VX_STATE(0x0191005c, -1, H0x0191005c_DoAutoActions_14),
    VX_STATE(0x0191005d, -1, H0x0191005d_DoAutoActions_15),
    VX_STATE(0x0191005e, -1, H0x0191005e_DoAutoActions_16),
    VX_STATE(0x0191005f, -1, H0x0191005f_DoAutoActions_17),
    VX_STATE(0x01910060, -1, H0x01910060_DoAutoActions_18),
    VX_STATE(0x01910061, -1, H0x01910061_DoAutoActions_19),
    VX_STATE(0x01910062, -1, H0x01910062_DoAutoActions_20),
    VX_STATE(0x01910063, -1, H0x01910063_DoAutoActions_21),
    VX_STATE(0x01910064, -1, H0x01910064_DoAutoActions_22),
    VX_STATE(0x01910065, -1, H0x01910065_DoAutoActions_23),
    VX_STATE(0x01910066, -1, H0x01910066_DoAutoActions_24),
    VX_STATE(0x01910067, -1, H0x01910067_DoAutoActions_25),
    VX_STATE(0x01910068, -1, H0x01910068_DoAutoActions_26),
    VX_STATE(0x01910069, -1, H0x01910069_DoAutoActions_27),
    VX_STATE(0x0191006a, -1, H0x0191006a_DoAutoActions_28),
    VX_STATE(0x0191006b, -1, H0x0191006b_DoAutoActions_29),
    VX_STATE(0x0191006c, -1, H0x0191006c_DoAutoActions_30),
    VX_STATE(0x0191006d, -1, H0x0191006d_DoAutoActions_31),
    VX_STATE(0x0191006e, -1, H0x0191006e_DoAutoActions_32),
    VX_STATE(0x0191006f, -1, H0x0191006f_DoAutoActions_33),
    VX_STATE(0x01910070, -1, H0x01910070_DoAutoActions_34),
    VX_STATE(0x01910071, -1, H0x01910071_DoAutoActions_35),
    VX_STATE(0x01910072, -1, H0x01910072_DoAutoActions_36),
    VX_STATE(0x01910073, -1, H0x01910073_DoAutoActions_37),
    VX_STATE(0x01910074, -1, H0x01910074_DoAutoActions_38),
    VX_STATE(0x01910075, -1, H0x01910075_DoAutoActions_39),
    VX_STATE(0x01910076, -1, H0x01910076_DoAutoActions_40),
    VX_STATE(0x01910077, -1, H0x01910077_DoAutoActions_41),
    VX_STATE(0x01910078, -1, H0x01910078_DoAutoActions_42),
    VX_STATE(0x01910079, -1, H0x01910079_DoAutoActions_43),
    VX_STATE(0x0191007a, -1, H0x0191007a_DoAutoActions_44),
    VX_STATE(0x0191007b, -1, H0x0191007b_DoAutoActions_45),
    VX_STATE(0x0191007c, -1, H0x0191007c_DoAutoActions_46),
    VX_STATE(0x0191007d, -1, H0x0191007d_DoAutoActions_47),
    VX_STATE(0x0191007e, -1, H0x0191007e_DoAutoActions_48),
    VX_STATE(0x0191007f, -1, H0x0191007f_DoAutoActions_49),
    VX_STATE(0x01910080, -1, H0x01910080_DoAutoActions_50),
    VX_STATE(0x01910081, -1, H0x01910081_DoAutoActions_51),
    VX_STATE(0x01910082, -1, H0x01910082_DoAutoActions_52),
    VX_STATE(0x01910083, -1, H0x01910083_DoAutoActions_53),
    VX_STATE(0x01910084, -1, H0x01910084_DoAutoActions_54),
    VX_STATE(0x01910085, -1, H0x01910085_DoAutoActions_55),
    VX_STATE(0x01910086, -1, H0x01910086_DoAutoActions_56),
    VX_STATE(0x01910087, -1, H0x01910087_DoAutoActions_57),
    VX_STATE(0x01910088, -1, H0x01910088_DoAutoActions_58),
    VX_STATE(0x01910089, -1, H0x01910089_DoAutoActions_59),
    VX_STATE(0x0191008a, -1, H0x0191008a_DoAutoActions_60),
    VX_STATE(0x0191008b, -1, H0x0191008b_DoAutoActions_61),
    VX_STATE(0x0191008c, -1, H0x0191008c_DoAutoActions_62),
    VX_STATE(0x0191008d, -1, H0x0191008d_DoAutoActions_63),
    VX_STATE(0x0191008e, -1, H0x0191008e_DoAutoActions_64),
    VX_STATE(0x0191008f, -1, H0x0191008f_DoAutoActions_65),
    VX_STATE(0x01910090, -1, H0x01910090_DoAutoActions_66),
    VX_STATE(0x01910091, -1, H0x01910091_DoAutoActions_67),
    VX_STATE(0x01910092, -1, H0x01910092_DoAutoActions_68),
    VX_STATE(0x01910093, -1, H0x01910093_DoAutoActions_69),
    VX_STATE(0x01910094, -1, H0x01910094_DoAutoActions_70),
    VX_STATE(0x01910095, -1, H0x01910095_DoAutoActions_71),
    VX_STATE(0x01910096, -1, H0x01910096_DoAutoActions_72),
    VX_STATE(0x01910097, -1, H0x01910097_DoAutoActions_73),
    VX_STATE(0x01910098, -1, H0x01910098_DoAutoActions_74),
    VX_STATE(0x01910099, -1, H0x01910099_DoAutoActions_75),
    VX_STATE(0x0191009a, -1, H0x0191009a_DoAutoActions_76),
    VX_STATE(0x0191009b, -1, H0x0191009b_DoAutoActions_77),
    VX_STATE(0x0191009c, -1, H0x0191009c_DoAutoActions_78),
    VX_STATE(0x0191009d, -1, H0x0191009d_DoAutoActions_79),
    VX_STATE(0x0191009e, -1, H0x0191009e_DoAutoActions_80),
    VX_STATE(0x0191009f, -1, H0x0191009f_DoAutoActions_81),
    VX_STATE(0x019100a0, -1, H0x019100a0_DoAutoActions_82),
    VX_STATE(0x019100a1, -1, H0x019100a1_DoAutoActions_83),
    VX_STATE(0x019100a2, -1, H0x019100a2_DoAutoActions_84),
    VX_STATE(0x019100a3, -1, H0x019100a3_DoAutoActions_85),
    VX_STATE(1, -1, Main),
    VX_STATE(0x019100a4, -1, H0x019100a4_Main_01),
    VX_STATE(0x019100a5, -1, H0x019100a5_Main_02),
    VX_STATE(0x019100a6, -1, H0x019100a6_Main_03),
    VX_STATE(0x019100a7, -1, H0x019100a7_Main_04),
};
VX_CLASS_RECORD(CPlayer, VX_PROPERTY_COUNT(CPlayer), VX_COMPONENT_COUNT(CPlayer), CPlayerEntity_DLLClass,
                "Player", "", 401, &CPlayer_ClassInitHook, &CPlayer_ClassEndHook, &VxNoPrecache,
                &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(ECameraStart, EVENTCODE_ECameraStart)
VX_DEFINE_EVENT(ECameraStop, EVENTCODE_ECameraStop)
VX_DEFINE_EVENT(ERebirth, EVENTCODE_ERebirth)
VX_DEFINE_EVENT(EDisconnected, EVENTCODE_EDisconnected)
VX_DEFINE_EVENT(EAutoAction, EVENTCODE_EAutoAction)

// The editor shows these values by number.
VX_ENUM_VALUES(PlayerState){
    {PlayerStateStand, ""}, {PlayerStateCrouch, ""}, {PlayerStateSwim, ""},
    {PlayerStateDive, ""},  {PlayerStateFall, ""},
};
VX_DEFINE_ENUM(PlayerState);
VX_ENUM_VALUES(PlayerViewType){
    {PVT_OWNEYES, ""},
    {PVT_DEATHVIEW, ""},
    {PVT_SCENECAMERA, ""},
    {PVT_THIRDPERSON, ""},
};
VX_DEFINE_ENUM(PlayerViewType);

// Every member starts empty; the rings' default records are free slots.
CPlayer::CPlayer() = default;
CPlayer::~CPlayer() = default;

void CPlayer::SetDefaultProperties() {
  m_strLastName = "<unnamed player>";
  m_ulPreviousButtons = 0;
  m_fArmor = 0.0f;
  m_strLinkGroup = "";
  m_ulHeldKeys = 0;
  m_fSpawnMaxHealth = 1.0f;
  m_ulPlayerFlags = 0;
  m_penWeaponsEntity = nullptr;
  m_penAnimatorEntity = nullptr;
  m_penViewEntity = nullptr;
  m_penThirdPersonView = nullptr;
  m_iViewKind = 0;
  m_iSavedViewKind = 0;
  m_aoLight.SetData(nullptr);
  m_fWoundStrength = 0.0f;
  m_tmLastWound = 0.0f;
  m_tmWoundSound = 0.0f;
  m_iGenderIndex = 0;
  m_psPosture = PlayerStateStand;
  m_tmAirborne = 0.0f;
  m_tmSurfaceSwimStart = 0.0f;
  m_tmWaterLeft = 0.0f;
  m_tmLastStepSound = 0.0f;
  m_bNextStepLeft = TRUE;
  m_tmNextBubbles = 0.0f;
  m_tmLastBreath = 0.0f;
  m_penActiveCamera = nullptr;
  m_strOverlayText = "";
  m_tmOverlayTextEnd = 0.0f;
  m_bAnnounceWaiting = FALSE;
  m_tmUsePrompt = 0.0f;
  m_tmAnnounceDue = 0.0f;
  m_bComputerOpened = FALSE;
  m_tmAnnounceStarted = -100.0f;
  m_penMusic = nullptr;
  m_tmLastImpact = -1.0f;
  m_fImpactPeak = 0.0f;
  m_vImpactDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmLastBloodSpray = -1.0f;
  m_fBloodSprayDamage = 0.0f;
  m_penBloodSpray = nullptr;
  m_soWeaponSound1.SetOwner(this);
  m_soWeaponSound1.Stop_internal();
  m_soWeaponSound2.SetOwner(this);
  m_soWeaponSound2.Stop_internal();
  m_soWeaponSound3.SetOwner(this);
  m_soWeaponSound3.Stop_internal();
  m_soWeaponSound4.SetOwner(this);
  m_soWeaponSound4.Stop_internal();
  m_soAction.SetOwner(this);
  m_soAction.Stop_internal();
  m_soPowerUpWarning.SetOwner(this);
  m_soPowerUpWarning.Stop_internal();
  m_soVoice.SetOwner(this);
  m_soVoice.Stop_internal();
  m_soStepLeft.SetOwner(this);
  m_soStepLeft.Stop_internal();
  m_soStepRight.SetOwner(this);
  m_soStepRight.Stop_internal();
  m_soWaterSplash.SetOwner(this);
  m_soWaterSplash.Stop_internal();
  m_soUnderwaterLoop.SetOwner(this);
  m_soUnderwaterLoop.Stop_internal();
  m_soBubbles.SetOwner(this);
  m_soBubbles.Stop_internal();
  m_soComputer.SetOwner(this);
  m_soComputer.Stop_internal();
  m_soFanfare.SetOwner(this);
  m_soFanfare.Stop_internal();
  m_soVoiceMessage.SetOwner(this);
  m_soVoiceMessage.Stop_internal();
  m_soZoom.SetOwner(this);
  m_soZoom.Stop_internal();
  m_iMana = 0;
  m_fManaFraction = 0.0f;
  m_iHiScoreTarget = 0;
  m_iHiScoreBeaten = 0;
  m_tmAverageLatency = 0.0f;
  m_tmLatencySnapshot = 0.0f;
  m_tmLatencySum = 0.0f;
  m_ctLatencySamples = 0;
  m_bLevelFinished = FALSE;
  m_bGameFinished = FALSE;
  m_iRespawnState = 0;
  m_tmLastSpawn = 0.0f;
  m_vDeathPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_aDeathOrientation = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmLevelStatTime = 0.0f;
  m_iLevelStatValue = 0;
  m_iLevelStartRealTime = 0;
  m_iLevelEndRealTime = 0;
  m_tmGameStartGameTime = 0.0f;
  m_strLastLevelStats = "";
  m_penCurrentActionMarker = nullptr;
  m_fAutoMoveSpeed = 0.0f;
  m_iStoredWeapon = 0;
  m_vAutoTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmAppearStart = 0.0f;
  m_tmAppearFade = 0.0f;
  m_tmPickupNotice = -10000.0f;
  m_strPickupName = "";
  m_fPickupAmount = 0.0f;
  m_fPickupValue = 0.0f;
  m_iShownHealth = 0;
  m_iShownArmor = 0;
  m_iShownAmmo = 0;
  m_tmHealthChanged = -9.0f;
  m_tmArmorChanged = -9.0f;
  m_tmAmmoChanged = -9.0f;
  m_tmAutoMinigunStart = -1.0f;
  m_vStainPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_aAppliedRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_aAppliedViewRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_vSpareVector = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_aComposedRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_aComposedViewRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_vComposedTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmInvisibleUntil = 0.0f;
  m_tmInvulnerableUntil = 0.0f;
  m_tmDamageBoostUntil = 0.0f;
  m_tmSpeedBoostUntil = 0.0f;
  m_tmInvisibleDuration = 30.0f;
  m_tmInvulnerableDuration = 30.0f;
  m_tmDamageBoostDuration = 40.0f;
  m_tmSpeedBoostDuration = 20.0f;
  m_tmShakeEnd = 0.0f;
  m_fShakeAmplitude = 1.0f;
  m_fShakeSpeed = 1.0f;
  m_fShakeOffsetX = 0.0f;
  m_fShakeOffsetZ = 0.0f;
  m_iBombs = 0;
  m_iBombsBeforeLast = 0;
  m_tmLastBomb = -10.0f;
  m_penPredictionPair = nullptr;
  CPlayerEntity::SetDefaultProperties();
}

// World files and saved games can point these properties at any entity, so the class is checked.
CPlayerWeapons *CPlayer::GetPlayerWeapons() const {
  CEntity *pen = m_penWeaponsEntity.get();
  return IsOfClass(pen, "Player Weapons") ? static_cast<CPlayerWeapons *>(pen) : nullptr;
}

CPlayerAnimator *CPlayer::GetPlayerAnimator() const {
  CEntity *pen = m_penAnimatorEntity.get();
  return IsOfClass(pen, "Player Animator") ? static_cast<CPlayerAnimator *>(pen) : nullptr;
}

// States whose behaviour comes with their procedures pass every event on until then.
#define VX_PASS_ON(Handler)                                                                                  \
  BOOL CPlayer::Handler(const CEntityEvent &) {                                                              \
    return FALSE;                                                                                            \
  }
// The main loop calls Wounded on every hit; it returns at once, so that the calls do not pile up on the
// state stack.
BOOL CPlayer::Wounded(const CEntityEvent &) {
  Return(0x01910005, EVoid());
  return TRUE;
}
// clang-format off
VX_PASS_ON(WorldChange)
VX_PASS_ON(WorldChangeDead)
VX_PASS_ON(H0x01910008_WorldChangeDead_01)
VX_PASS_ON(H0x01910009_WorldChangeDead_02)
VX_PASS_ON(Death)
VX_PASS_ON(H0x0191000b_Death_01)
VX_PASS_ON(H0x0191000c_Death_02)
VX_PASS_ON(TheEnd)
VX_PASS_ON(H0x0191000e_TheEnd_01)
VX_PASS_ON(H0x0191000f_TheEnd_02)
VX_PASS_ON(AutoGoToMarker)
VX_PASS_ON(H0x01910013_AutoGoToMarker_01)
VX_PASS_ON(H0x01910014_AutoGoToMarker_02)
VX_PASS_ON(H0x01910015_AutoGoToMarker_03)
VX_PASS_ON(H0x01910016_AutoGoToMarker_04)
VX_PASS_ON(AutoGoToMarkerAndStop)
VX_PASS_ON(H0x01910018_AutoGoToMarkerAndStop_01)
VX_PASS_ON(H0x01910019_AutoGoToMarkerAndStop_02)
VX_PASS_ON(H0x0191001a_AutoGoToMarkerAndStop_03)
VX_PASS_ON(H0x0191001b_AutoGoToMarkerAndStop_04)
VX_PASS_ON(AutoUseItem)
VX_PASS_ON(H0x0191001d_AutoUseItem_01)
VX_PASS_ON(H0x0191001e_AutoUseItem_02)
VX_PASS_ON(H0x0191001f_AutoUseItem_03)
VX_PASS_ON(H0x01910020_AutoUseItem_04)
VX_PASS_ON(H0x01910021_AutoUseItem_05)
VX_PASS_ON(H0x01910022_AutoUseItem_06)
VX_PASS_ON(AutoPickItem)
VX_PASS_ON(H0x01910024_AutoPickItem_01)
VX_PASS_ON(H0x01910025_AutoPickItem_02)
VX_PASS_ON(H0x01910026_AutoPickItem_03)
VX_PASS_ON(H0x01910027_AutoPickItem_04)
VX_PASS_ON(AutoFallDown)
VX_PASS_ON(H0x01910029_AutoFallDown_01)
VX_PASS_ON(H0x0191002a_AutoFallDown_02)
VX_PASS_ON(AutoFallToAbys)
VX_PASS_ON(H0x0191002c_AutoFallToAbys_01)
VX_PASS_ON(H0x0191002d_AutoFallToAbys_02)
VX_PASS_ON(AutoLookAround)
VX_PASS_ON(H0x0191002f_AutoLookAround_01)
VX_PASS_ON(H0x01910030_AutoLookAround_02)
VX_PASS_ON(H0x01910031_AutoLookAround_03)
VX_PASS_ON(H0x01910032_AutoLookAround_04)
VX_PASS_ON(AutoTeleport)
VX_PASS_ON(AutoAppear)
VX_PASS_ON(H0x01910035_AutoAppear_01)
VX_PASS_ON(H0x01910036_AutoAppear_02)
VX_PASS_ON(H0x01910037_AutoAppear_03)
VX_PASS_ON(H0x01910038_AutoAppear_04)
VX_PASS_ON(H0x01910039_AutoAppear_05)
VX_PASS_ON(H0x0191003a_AutoAppear_06)
VX_PASS_ON(H0x0191003b_AutoAppear_07)
VX_PASS_ON(H0x0191003c_AutoAppear_08)
VX_PASS_ON(TravellingInBeam)
VX_PASS_ON(H0x0191003e_TravellingInBeam_01)
VX_PASS_ON(H0x0191003f_TravellingInBeam_02)
VX_PASS_ON(LogoFireMinigun)
VX_PASS_ON(H0x01910041_LogoFireMinigun_01)
VX_PASS_ON(H0x01910042_LogoFireMinigun_02)
VX_PASS_ON(H0x01910043_LogoFireMinigun_03)
VX_PASS_ON(H0x01910044_LogoFireMinigun_04)
VX_PASS_ON(H0x01910045_LogoFireMinigun_05)
VX_PASS_ON(H0x01910046_LogoFireMinigun_06)
VX_PASS_ON(H0x01910047_LogoFireMinigun_07)
VX_PASS_ON(H0x01910048_LogoFireMinigun_08)
VX_PASS_ON(AutoStoreWeapon)
VX_PASS_ON(H0x0191004a_AutoStoreWeapon_01)
VX_PASS_ON(H0x0191004b_AutoStoreWeapon_02)
VX_PASS_ON(H0x0191004c_AutoStoreWeapon_03)
VX_PASS_ON(H0x0191004d_AutoStoreWeapon_04)
VX_PASS_ON(DoAutoActions)
VX_PASS_ON(H0x0191004f_DoAutoActions_01)
VX_PASS_ON(H0x01910050_DoAutoActions_02)
VX_PASS_ON(H0x01910051_DoAutoActions_03)
VX_PASS_ON(H0x01910052_DoAutoActions_04)
VX_PASS_ON(H0x01910053_DoAutoActions_05)
VX_PASS_ON(H0x01910054_DoAutoActions_06)
VX_PASS_ON(H0x01910055_DoAutoActions_07)
VX_PASS_ON(H0x01910056_DoAutoActions_08)
VX_PASS_ON(H0x01910057_DoAutoActions_09)
VX_PASS_ON(H0x01910058_DoAutoActions_10)
VX_PASS_ON(H0x01910059_DoAutoActions_11)
VX_PASS_ON(H0x0191005a_DoAutoActions_12)
VX_PASS_ON(H0x0191005b_DoAutoActions_13)
VX_PASS_ON(H0x0191005c_DoAutoActions_14)
VX_PASS_ON(H0x0191005d_DoAutoActions_15)
VX_PASS_ON(H0x0191005e_DoAutoActions_16)
VX_PASS_ON(H0x0191005f_DoAutoActions_17)
VX_PASS_ON(H0x01910060_DoAutoActions_18)
VX_PASS_ON(H0x01910061_DoAutoActions_19)
VX_PASS_ON(H0x01910062_DoAutoActions_20)
VX_PASS_ON(H0x01910063_DoAutoActions_21)
VX_PASS_ON(H0x01910064_DoAutoActions_22)
VX_PASS_ON(H0x01910065_DoAutoActions_23)
VX_PASS_ON(H0x01910066_DoAutoActions_24)
VX_PASS_ON(H0x01910067_DoAutoActions_25)
VX_PASS_ON(H0x01910068_DoAutoActions_26)
VX_PASS_ON(H0x01910069_DoAutoActions_27)
VX_PASS_ON(H0x0191006a_DoAutoActions_28)
VX_PASS_ON(H0x0191006b_DoAutoActions_29)
VX_PASS_ON(H0x0191006c_DoAutoActions_30)
VX_PASS_ON(H0x0191006d_DoAutoActions_31)
VX_PASS_ON(H0x0191006e_DoAutoActions_32)
VX_PASS_ON(H0x0191006f_DoAutoActions_33)
VX_PASS_ON(H0x01910070_DoAutoActions_34)
VX_PASS_ON(H0x01910071_DoAutoActions_35)
VX_PASS_ON(H0x01910072_DoAutoActions_36)
VX_PASS_ON(H0x01910073_DoAutoActions_37)
VX_PASS_ON(H0x01910074_DoAutoActions_38)
VX_PASS_ON(H0x01910075_DoAutoActions_39)
VX_PASS_ON(H0x01910076_DoAutoActions_40)
VX_PASS_ON(H0x01910077_DoAutoActions_41)
VX_PASS_ON(H0x01910078_DoAutoActions_42)
VX_PASS_ON(H0x01910079_DoAutoActions_43)
VX_PASS_ON(H0x0191007a_DoAutoActions_44)
VX_PASS_ON(H0x0191007b_DoAutoActions_45)
VX_PASS_ON(H0x0191007c_DoAutoActions_46)
VX_PASS_ON(H0x0191007d_DoAutoActions_47)
VX_PASS_ON(H0x0191007e_DoAutoActions_48)
VX_PASS_ON(H0x0191007f_DoAutoActions_49)
VX_PASS_ON(H0x01910080_DoAutoActions_50)
VX_PASS_ON(H0x01910081_DoAutoActions_51)
VX_PASS_ON(H0x01910082_DoAutoActions_52)
VX_PASS_ON(H0x01910083_DoAutoActions_53)
VX_PASS_ON(H0x01910084_DoAutoActions_54)
VX_PASS_ON(H0x01910085_DoAutoActions_55)
VX_PASS_ON(H0x01910086_DoAutoActions_56)
VX_PASS_ON(H0x01910087_DoAutoActions_57)
VX_PASS_ON(H0x01910088_DoAutoActions_58)
VX_PASS_ON(H0x01910089_DoAutoActions_59)
VX_PASS_ON(H0x0191008a_DoAutoActions_60)
VX_PASS_ON(H0x0191008b_DoAutoActions_61)
VX_PASS_ON(H0x0191008c_DoAutoActions_62)
VX_PASS_ON(H0x0191008d_DoAutoActions_63)
VX_PASS_ON(H0x0191008e_DoAutoActions_64)
VX_PASS_ON(H0x0191008f_DoAutoActions_65)
VX_PASS_ON(H0x01910090_DoAutoActions_66)
VX_PASS_ON(H0x01910091_DoAutoActions_67)
VX_PASS_ON(H0x01910092_DoAutoActions_68)
VX_PASS_ON(H0x01910093_DoAutoActions_69)
VX_PASS_ON(H0x01910094_DoAutoActions_70)
VX_PASS_ON(H0x01910095_DoAutoActions_71)
VX_PASS_ON(H0x01910096_DoAutoActions_72)
VX_PASS_ON(H0x01910097_DoAutoActions_73)
VX_PASS_ON(H0x01910098_DoAutoActions_74)
VX_PASS_ON(H0x01910099_DoAutoActions_75)
VX_PASS_ON(H0x0191009a_DoAutoActions_76)
VX_PASS_ON(H0x0191009b_DoAutoActions_77)
VX_PASS_ON(H0x0191009c_DoAutoActions_78)
VX_PASS_ON(H0x0191009d_DoAutoActions_79)
VX_PASS_ON(H0x0191009e_DoAutoActions_80)
VX_PASS_ON(H0x0191009f_DoAutoActions_81)
VX_PASS_ON(H0x019100a0_DoAutoActions_82)
VX_PASS_ON(H0x019100a1_DoAutoActions_83)
VX_PASS_ON(H0x019100a2_DoAutoActions_84)
VX_PASS_ON(H0x019100a3_DoAutoActions_85)
// clang-format on
