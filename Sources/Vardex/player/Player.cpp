/*
 * Registers the player entity with the engine and gives its saved state starting values. Two
 * tables tie numeric ids to members and to resource files, and the class record joins them with
 * the base class and the class hooks. SetDefaultProperties covers the members in the property
 * table and then runs the base class's defaults. Members outside that table keep the initialisers
 * from the header. The getters turn stored entity pointers into typed ones, and the gravix
 * multiplier compares a boost end time, zero by default, with the current tick.
 */
#include "player/Player.h"

#include "common/EntityInfo.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/World/Timer.h>

// A row gives the stored type, an enumeration table or null, the id, and the member. The stored
// type must fit the member's C++ type: TIME members use EPT_FLOAT, and 32-bit masks use EPT_INDEX
// or EPT_COLOR. Ids do not follow row order: 0x1912D stands between 0x19124 and 0x19125. A new row
// therefore needs an id that is free in the whole table, not the neighbour's plus one.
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
    // Component ids are counted apart from property ids, so 0x19101 can be this class here and
    // m_strLastName above. A voice sound passed to GenderSound needs a twin row 100 (0x64) further
    // on: SOUND_JUMP 0x1913E gives 0x191A2, SOUND_FEMALE_JUMP. The shared sounds limit the male
    // range: a male id of 0x19164 would land on 0x191C8, which is SOUND_SILENCE.
    VX_COMPONENT(ECT_CLASS, CLASS_PLAYER_WEAPONS, "EFNMClasses\\PlayerWeapons.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PLAYER_ANIMATOR, "EFNMClasses\\PlayerAnimator.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PLAYER_VIEW, "EFNMClasses\\PlayerView.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_GRAVIX_BOMB, "EFNMClasses\\GravixBomb.ecl"),
    VX_COMPONENT(ECT_SOUND, SOUND_SILENCE, "EFNMSounds\\Misc\\Silence.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SNIPER_ZOOM, "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\Zoom.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SNIPER_QUICK_ZOOM, "EFNMModelsZT\\Weapons\\Sniper\\Sounds\\QuickZoom.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_INFO, "EFNMSounds\\Player\\Info.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_UNDERWATER, "EFNMSounds\\Player\\Underwater.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BUBBLES, "EFNMSounds\\Player\\Bubbles.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_POWER_UP_BEEP, "EFNMSoundsZT\\Player\\PowerUpBeep.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLESH, "EFNMModels\\Effects\\Debris\\Flesh\\Flesh.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_APPLE, "EFNMModels\\Effects\\Debris\\Fruits\\Apple.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BANANA, "EFNMModels\\Effects\\Debris\\Fruits\\Banana.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHEESE_BURGER, "EFNMModels\\Effects\\Debris\\Fruits\\CheeseBurger.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_LOLLY_POP, "EFNMModels\\Effects\\Debris\\Fruits\\LollyPop.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ORANGE, "EFNMModels\\Effects\\Debris\\Fruits\\Orange.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_RED, "EFNMModels\\Effects\\Debris\\Flesh\\FleshRed.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_GREEN, "EFNMModels\\Effects\\Debris\\Flesh\\FleshGreen.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_APPLE, "EFNMModels\\Effects\\Debris\\Fruits\\Apple.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BANANA, "EFNMModels\\Effects\\Debris\\Fruits\\Banana.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHEESE_BURGER, "EFNMModels\\Effects\\Debris\\Fruits\\CheeseBurger.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LOLLY_POP, "EFNMModels\\Effects\\Debris\\Fruits\\LollyPop.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ORANGE, "EFNMModels\\Effects\\Debris\\Fruits\\Orange.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_WATER_ENTER, "EFNMSounds\\Player\\WaterEnter.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WATER_LEAVE, "EFNMSounds\\Player\\WaterLeave.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_L, "EFNMSounds\\Player\\WalkL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_R, "EFNMSounds\\Player\\WalkR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SWIM_L, "EFNMSounds\\Player\\SwimL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SWIM_R, "EFNMSounds\\Player\\SwimR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DIVE, "EFNMSounds\\Player\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DIVE_2, "EFNMSounds\\Player\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DIVE_IN, "EFNMSounds\\Player\\DiveIn.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DIVE_OUT, "EFNMSounds\\Player\\DiveOut.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DROWN, "EFNMSounds\\Player\\Drown.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_INHALE00, "EFNMSounds\\Player\\Inhale00.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_JUMP, "EFNMSounds\\Player\\Jump.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LAND, "EFNMSounds\\Player\\Land.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMSounds\\Player\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH_WATER, "EFNMSounds\\Player\\DeathWater.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_WATER_L, "EFNMSounds\\Player\\WalkWaterL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_WATER_R, "EFNMSounds\\Player\\WalkWaterR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_INHALE01, "EFNMSounds\\Player\\Inhale01.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_INHALE02, "EFNMSounds\\Player\\Inhale02.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_SAND_L, "EFNMSounds\\Player\\WalkSandL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_SAND_R, "EFNMSounds\\Player\\WalkSandR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND_WEAK, "EFNMSounds\\Player\\WoundWeak.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND_MEDIUM, "EFNMSounds\\Player\\WoundMedium.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND_STRONG, "EFNMSounds\\Player\\WoundStrong.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND_WATER, "EFNMSounds\\Player\\WoundWater.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_GRASS_L, "EFNMSoundsZT\\Player\\WalkGrassL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_GRASS_R, "EFNMSoundsZT\\Player\\WalkGrassR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_WOOD_L, "EFNMSoundsZT\\Player\\WalkWoodL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_WOOD_R, "EFNMSoundsZT\\Player\\WalkWoodR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_SNOW_L, "EFNMSoundsZT\\Player\\WalkSnowL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_SNOW_R, "EFNMSoundsZT\\Player\\WalkSnowR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BLOW_UP, "EFNMSoundsZT\\Player\\BlowUp.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WATER_ENTER, "EFNMSoundsZT\\Player\\Female\\WaterEnter.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WATER_LEAVE, "EFNMSoundsZT\\Player\\Female\\WaterLeave.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_L, "EFNMSoundsZT\\Player\\Female\\WalkL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_R, "EFNMSoundsZT\\Player\\Female\\WalkR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_SWIM_L, "EFNMSoundsZT\\Player\\Female\\SwimL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_SWIM_R, "EFNMSoundsZT\\Player\\Female\\SwimR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_DIVE, "EFNMSoundsZT\\Player\\Female\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_DIVE_2, "EFNMSoundsZT\\Player\\Female\\Dive.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_DIVE_IN, "EFNMSoundsZT\\Player\\Female\\DiveIn.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_DIVE_OUT, "EFNMSoundsZT\\Player\\Female\\DiveOut.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_DROWN, "EFNMSoundsZT\\Player\\Female\\Drown.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_INHALE00, "EFNMSoundsZT\\Player\\Female\\Inhale00.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_JUMP, "EFNMSoundsZT\\Player\\Female\\Jump.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_LAND, "EFNMSoundsZT\\Player\\Female\\Land.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_DEATH, "EFNMSoundsZT\\Player\\Female\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_DEATH_WATER, "EFNMSoundsZT\\Player\\Female\\DeathWater.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_WATER_L, "EFNMSoundsZT\\Player\\Female\\WalkWaterL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_WATER_R, "EFNMSoundsZT\\Player\\Female\\WalkWaterR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_INHALE01, "EFNMSoundsZT\\Player\\Female\\Inhale01.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_INHALE02, "EFNMSoundsZT\\Player\\Female\\Inhale02.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_SAND_L, "EFNMSoundsZT\\Player\\Female\\WalkSandL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_SAND_R, "EFNMSoundsZT\\Player\\Female\\WalkSandR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WOUND_WEAK, "EFNMSoundsZT\\Player\\Female\\WoundWeak.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WOUND_MEDIUM, "EFNMSoundsZT\\Player\\Female\\WoundMedium.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WOUND_STRONG, "EFNMSoundsZT\\Player\\Female\\WoundStrong.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WOUND_WATER, "EFNMSoundsZT\\Player\\Female\\WoundWater.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_GRASS_L, "EFNMSoundsZT\\Player\\Female\\WalkGrassL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_GRASS_R, "EFNMSoundsZT\\Player\\Female\\WalkGrassR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_WOOD_L, "EFNMSoundsZT\\Player\\Female\\WalkWoodL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_WOOD_R, "EFNMSoundsZT\\Player\\Female\\WalkWoodR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_SNOW_L, "EFNMSoundsZT\\Player\\Female\\WalkSnowL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FEMALE_WALK_SNOW_R, "EFNMSoundsZT\\Player\\Female\\WalkSnowR.wav"),
};
// The states are listed in CPlayer_STATES in the header, where procedures and their waits carry
// fixed numbers. Main has number 1, while the others continue the 0x0191 range of the event codes.
// A new state is added in that list, not here.
VX_STATE_TABLE(CPlayer);
// The row counts are derived from the two tables above, so adding a row needs no change here. The
// number 401 is 0x191, the prefix of the ids in this class: property 0x19101 is 0x191 times 256
// plus 1, and the event codes hold the same 0x191 in their upper 16 bits. Changing it alone would
// break that numbering.
VX_CLASS_RECORD(CPlayer, VX_PROPERTY_COUNT(CPlayer), VX_COMPONENT_COUNT(CPlayer), CPlayerEntity_DLLClass,
                "Player", "", 401, &CPlayer_ClassInitHook, &CPlayer_ClassEndHook, &VxNoPrecache,
                &VxNoWorldHook, &VxNoWorldHook);

// The five event codes run from 0x01910000 to 0x01910004, and the state numbers follow directly
// with Wounded at 0x01910005. A sixth event therefore cannot simply take the next number without
// sharing it with a state.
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
// The m_psPosture row in the property table takes the address of PlayerState_enum, so this
// enumeration has to stay defined as long as that row exists. The listed values must match the
// header's numbers 0 to 4, because the property stores the number and not the name.
VX_DEFINE_ENUM(PlayerState);
// The property table does not refer to this enumeration. m_iViewKind and m_iSavedViewKind are
// declared as INDEX and stored as EPT_INDEX with a null enumeration table.
VX_ENUM_VALUES(PlayerViewType){
    {PVT_OWNEYES, ""},
    {PVT_DEATHVIEW, ""},
    {PVT_SCENECAMERA, ""},
    {PVT_THIRDPERSON, ""},
};
VX_DEFINE_ENUM(PlayerViewType);

// Every member starts empty; the rings' default records are free slots.
CPlayer::CPlayer() = default;
// Nothing is released by hand. The strings, entity pointers, sound objects, render model and
// message vector are held by value, so their own destructors run here. A raw owning pointer added
// to the class would need explicit code in this place.
CPlayer::~CPlayer() = default;

// Assigns the members in the order of the property table, which makes a missing one easy to spot.
// A new property needs a line here as well as a table row, or it keeps the zero or empty value
// from its declaration. The launch rings, button masks, messages and statistics are not touched,
// so calling this on a used object does not clear them.
void CPlayer::SetDefaultProperties() {
  m_strLastName = "<unnamed player>";
  m_ulPreviousButtons = 0;
  m_fArmor = 0.0f;
  m_strLinkGroup = "";
  m_ulHeldKeys = 0;
  m_fSpawnMaxHealth = 1.0f;
  // With no bits set the player is not yet initialised, but it does count as connected:
  // IsConnected tests (0 & PLF_UNCONNECTED) == 0, which is TRUE. The unconnected state has to be
  // entered explicitly.
  m_ulPlayerFlags = 0;
  // The weapons and animator entities do not exist yet at this point. Code that runs before they
  // are created must expect GetPlayerWeapons and GetPlayerAnimator to have nothing to offer.
  m_penWeaponsEntity = nullptr;
  m_penAnimatorEntity = nullptr;
  m_penViewEntity = nullptr;
  m_penThirdPersonView = nullptr;
  m_iViewKind = 0;
  m_iSavedViewKind = 0;
  // An animation object cannot be assigned a plain value, so its data is detached instead. The
  // light has no animation to play until data is set.
  m_aoLight.SetData(nullptr);
  m_fWoundStrength = 0.0f;
  m_tmLastWound = 0.0f;
  m_tmWoundSound = 0.0f;
  // The index is a multiplier in GenderSound: 0 adds nothing and selects the male voice, 1 adds
  // 100 and selects the female one. Other values would lead to ids outside both voices, so the
  // member must stay 0 or 1.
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
  // A start time well before tick 0 means that no announcement looks recent at the beginning. At
  // tick 5 the time elapsed since this value is 105 seconds, whereas a default of 0 would look
  // like a start only 5 seconds ago.
  m_tmAnnounceStarted = -100.0f;
  m_penMusic = nullptr;
  // Minus one lies before the first tick, so it cannot be mistaken for an impact at tick 0. The
  // blood spray time below uses the same convention.
  m_tmLastImpact = -1.0f;
  m_fImpactPeak = 0.0f;
  m_vImpactDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmLastBloodSpray = -1.0f;
  m_fBloodSprayDamage = 0.0f;
  m_penBloodSpray = nullptr;
  // Handles the sixteen sound object properties in one step, since they have no plain value to
  // assign. The macro receives just the class name and stands where these members come in table
  // order, between the blood spray and the mana.
  VX_OWN_SOUND_OBJECTS(CPlayer);
  m_iMana = 0;
  m_fManaFraction = 0.0f;
  m_iHiScoreTarget = 0;
  m_iHiScoreBeaten = 0;
  m_tmAverageLatency = 0.0f;
  m_tmLatencySnapshot = 0.0f;
  // The sum and the sample count below form a running average, so they must be cleared together.
  // With a count of 0 there is no average to compute, and a division must wait for the first
  // sample.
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
  // The notice time lies so far in the past that no pickup can appear current, even though the
  // name and amounts below are already blank and zero.
  m_tmPickupNotice = -10000.0f;
  m_strPickupName = "";
  m_fPickupAmount = 0.0f;
  m_fPickupValue = 0.0f;
  m_iShownHealth = 0;
  m_iShownArmor = 0;
  m_iShownAmmo = 0;
  // Nine seconds before tick 0, so at the start of the game the health, armour and ammunition
  // values do not look as if they had just changed. A default of 0 would make all three appear
  // fresh on the first tick.
  m_tmHealthChanged = -9.0f;
  m_tmArmorChanged = -9.0f;
  m_tmAmmoChanged = -9.0f;
  // A negative value stands apart from real start times, which are not below zero.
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
  // End times are absolute game times, and 0 means no boost: GetGravixDamageMultiplier requires
  // the end time to be greater than the current tick, which 0 cannot be. The other three end times
  // here start at 0 as well.
  m_tmDamageBoostUntil = 0.0f;
  m_tmSpeedBoostUntil = 0.0f;
  // Durations are lengths in seconds, unlike the absolute end times above, and the two must not be
  // mixed. For example, a damage boost of 40 seconds that begins at tick 100 has the end time 140.
  m_tmInvisibleDuration = 30.0f;
  m_tmInvulnerableDuration = 30.0f;
  m_tmDamageBoostDuration = 40.0f;
  m_tmSpeedBoostDuration = 20.0f;
  m_tmShakeEnd = 0.0f;
  // Amplitude and speed start at 1 while both offsets and the end time are 0, so the neutral state
  // is expressed by the end time and offsets rather than by a zero strength.
  m_fShakeAmplitude = 1.0f;
  m_fShakeSpeed = 1.0f;
  m_fShakeOffsetX = 0.0f;
  m_fShakeOffsetZ = 0.0f;
  m_iBombs = 0;
  m_iBombsBeforeLast = 0;
  // The last bomb is dated ten seconds before tick 0, so a bomb at the very start is not measured
  // against one that was never used.
  m_tmLastBomb = -10.0f;
  m_penPredictionPair = nullptr;
  // The base class runs last, so its defaults for inherited members are not yet set while the
  // lines above execute. An inherited member given a value above this call could be overwritten by
  // it. A player-specific default for such a member belongs after this line.
  CPlayerEntity::SetDefaultProperties();
}

// World files and saved games can point these properties at any entity, so the class is checked.
CPlayerWeapons *CPlayer::GetPlayerWeapons() const {
  CEntity *pen = m_penWeaponsEntity.get();
  // An entity of another class gives null instead of a wrongly typed pointer, so callers must test
  // the result before using it. The stored pointer itself is left unchanged.
  return VX_AS(CPlayerWeapons, pen);
}

// Works like GetPlayerWeapons but on its own pointer. The two results are independent, so finding
// the weapons does not prove that the animator is there too.
CPlayerAnimator *CPlayer::GetPlayerAnimator() const {
  CEntity *pen = m_penAnimatorEntity.get();
  return VX_AS(CPlayerAnimator, pen);
}

// The main loop calls Wounded on every hit; it returns at once, so that the calls do not pile up on the
// state stack.
BOOL CPlayer::Wounded(const CEntityEvent &) {
  // Return has to name the state that is ending, here this one, so that the right entry leaves the
  // state stack. EVoid is the result handed to the caller and carries no data. The incoming event
  // is unnamed because nothing in it is used.
  Return(StateWounded, EVoid());
  // TRUE reports the event as handled; FALSE would tell the engine that this state did not take
  // it.
  return TRUE;
}

// Declared with the entity information helpers, which every damage dealer includes; it reads the player.
FLOAT GetGravixDamageMultiplier(CEntity *pen) {
  // The argument may be an entity of any class. One that is not a player, such as an enemy dealing
  // damage, gives null here and ends up with the neutral factor 1.
  const CPlayer *penPlayer = VX_AS(CPlayer, pen);
  // The null test comes first, so the boost time is read only from a real player. The comparison
  // is strict: with an end time of 140 the factor is 4 at tick 139.95 and back to 1 at tick 140. A
  // hit of 10 points multiplied by the result is thus 40 during the boost and 10 otherwise.
  return penPlayer != nullptr && penPlayer->m_tmDamageBoostUntil > _pTimer->CurrentTick() ? 4.0f : 1.0f;
}
