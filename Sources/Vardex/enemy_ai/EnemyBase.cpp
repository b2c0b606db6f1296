/*
 * Registers the shared enemy type with the engine and supplies the neutral answers that a concrete
 * enemy starts from. The property and component tables tie ids to members and resources;
 * SetDefaultProperties fills those members, and Precache loads resources through the same
 * component ids. Editor, statistics, memory and prediction queries then read the members directly.
 * The virtual defaults below them do nothing or give a mild value, so a derived class overrides
 * just what differs. The state procedures at the end finish at once or jump on, which lets the
 * behaviour machine run even where an enemy has no attack of its own.
 */
#include "enemy_ai/EnemyBase.h"

#include "common/ClassNames.h"
#include "enemy_ai/Watcher.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Base/Stream.h>
#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

// An id does not follow from a row's position: 0x1361D comes right after 0x13609. A new property
// therefore needs an id not yet used anywhere in this table, and an existing id must stay with its
// member, or a saved value would load into another one. The type tag follows the member's real
// type, not its prefix: m_iScore is a FLOAT and is listed as EPT_FLOAT. Rows with an empty label
// have 0 for both shortcut and colour.
VX_PROPERTIES(CEnemyBase){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13601, m_penWatcher, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x13602, m_vStartPosition, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13603, m_penEnemy, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &TargetType_enum, 0x13604, m_ttTarget, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x13605, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x13606, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x13607, m_soSound, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x13608, m_vStartDirection, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13609, m_bOnStartPosition, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1361D, m_fFallHeight, "Fall height", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1361F, m_fStepHeight, "Step height", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x13611, m_fSenseRange, "Sense Range", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1361C, m_fViewAngle, "View angle", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1360A, m_fWalkSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1360B, m_aWalkRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1360C, m_fAttackRunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1360D, m_aAttackRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1360E, m_fCloseRunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1360F, m_aCloseRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13614, m_fAttackDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13615, m_fCloseDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13616, m_fAttackFireTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13617, m_fCloseFireTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13618, m_fStopDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13619, m_fIgnoreRange, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1361A, m_fLockOnEnemyTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13628, m_fBlowUpAmount, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x13629, m_iBodyParts, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1362A, m_fDamageWounded, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1362B, m_vDamageSum, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1362C, m_tmLastDamage, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1362E, m_bStoneDebris, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1362F, m_fBlowUpStretch, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13685, m_fMoveTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x13634, m_vDesiredPosition, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &DestinationType_enum, 0x13635, m_dtDestination, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1363B, m_penPathMarker, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x13612, m_vPlayerSpotted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13636, m_fMoveFrequency, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13637, m_fMoveSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x13638, m_aRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13639, m_fLockStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1363A, m_fLastEnemyDistance, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13682, m_bFadeOut, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13683, m_fFadeStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13684, m_fFadeTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1363C, m_fShootTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1363D, m_fDamageLeft, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1363E, m_iChargeHitAnimation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1363F, m_fChargeHitDamage, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13640, m_fChargeHitAngle, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13641, m_fChargeHitSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13653, m_penSpawner, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13654, m_penDeathTarget, "Death target", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x13655, m_eetDeathType, "Death event type", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13656, m_bTemplate, "Template", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x13658, m_fAttackRadius, "Radius of attack", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x13659, m_colColor, "Color", 'L', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1365A, m_bDeaf, "Deaf", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1365B, m_bBlind, "Blind", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1365C, m_tmGiveUp, "Give up time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1365D, m_tmReflexMin, "Reflex Min", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1365E, m_tmReflexMax, "Reflex Max", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1365F, m_fActivityRange, "Activity Range", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1366A, m_bApplyRandomStretch, "Apply random stretch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1366B, m_fRandomStretchFactor, "Random stretch factor", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1366C, m_fStretchMultiplier, "Stretch multiplier", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1366D, m_fRandomStretchMultiplier, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13678, m_penMarker, "Marker", 'M', 0xFF0000FF),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1368C, m_penMainMusicHolder, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1368D, m_tmLastFussTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1368E, m_iScore, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1368F, m_fMaxHealth, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13690, m_bBoss, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13691, m_fSpiritStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13692, m_tmSpraySpawned, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13693, m_fSprayDamage, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13694, m_penSpray, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13695, m_fMaxDamageAmmount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x13696, m_vLastStain, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &SprayParticlesType_enum, 0x13697, m_sptType, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x136A0, m_penTacticsHolder, "Tactics Holder", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x136A1, m_bTacticActive, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x136A2, m_tmTacticsActivation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x136A3, m_vTacticsStartPosition, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x136A5, m_fTacticVar1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x136A6, m_fTacticVar2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x136A7, m_fTacticVar3, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x136A8, m_fTacticVar4, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x136A9, m_fTacticVar5, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x136AA, m_bTacticsStartOnSense, "Tactics start on sense", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x136B4, m_colBurning, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x136B5, m_bResizeAttachments, "Stretch attachments", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x136FF, m_penPredictionPair, "", 0, 0),
};
// Component ids are numbered apart from property ids, so CLASS_WATCHER and m_penWatcher can both
// be 0x13601. A new resource needs an enumerator in the header and a row here, and its kind must
// suit the call that loads it: ECT_MODEL for PrecacheModel, ECT_TEXTURE for PrecacheTexture,
// ECT_CLASS for PrecacheClass.
VX_COMPONENTS(CEnemyBase){
    VX_COMPONENT(ECT_CLASS, CLASS_WATCHER, "EFNMClasses\\Watcher.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_DEBRIS, "EFNMClasses\\Debris.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLESH, "EFNMModels\\Effects\\Debris\\Flesh\\Flesh.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLESH_APPLE, "EFNMModels\\Effects\\Debris\\Fruits\\Apple.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLESH_BANANA, "EFNMModels\\Effects\\Debris\\Fruits\\Banana.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLESH_BURGER, "EFNMModels\\Effects\\Debris\\Fruits\\CheeseBurger.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLESH_LOLLY, "EFNMModels\\Effects\\Debris\\Fruits\\LollyPop.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLESH_ORANGE, "EFNMModels\\Effects\\Debris\\Fruits\\Orange.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_RED, "EFNMModels\\Effects\\Debris\\Flesh\\FleshRed.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_GREEN, "EFNMModels\\Effects\\Debris\\Flesh\\FleshGreen.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_APPLE, "EFNMModels\\Effects\\Debris\\Fruits\\Apple.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_BANANA, "EFNMModels\\Effects\\Debris\\Fruits\\Banana.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_BURGER, "EFNMModels\\Effects\\Debris\\Fruits\\CheeseBurger.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_LOLLY, "EFNMModels\\Effects\\Debris\\Fruits\\LollyPop.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLESH_ORANGE, "EFNMModels\\Effects\\Debris\\Fruits\\Orange.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_MACHINE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MACHINE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.tex"),
};
VX_STATE_TABLE(CEnemyBase);
// The number 310 is 0x136 in hexadecimal, the leading digits of the ids in both tables: 0x136 *
// 0x100 + 1 gives 0x13601. The event codes start with it too, as 0x136 * 0x10000 gives 0x01360000.
// The two counts are taken from the tables, so adding a row needs no number changed here.
VX_CLASS_RECORD_PLAIN(CEnemyBase, VX_PROPERTY_COUNT(CEnemyBase), VX_COMPONENT_COUNT(CEnemyBase),
                      CMovableModelEntity_DLLClass, CLASSNAME_ENEMY_BASE, "", 310);

// The three event codes run from 0x01360000 to 0x01360002, and the state numbers go on from
// 0x01360003. The number after the last event thus already belongs to MoveToDestination and is not
// free for a fourth event.
VX_DEFINE_EVENT(ERestartAttack, EVENTCODE_ERestartAttack)
VX_DEFINE_EVENT(EReconsiderBehavior, EVENTCODE_EReconsiderBehavior)
VX_DEFINE_EVENT(EForceWound, EVENTCODE_EForceWound)

// The editor shows these values by number.
VX_ENUM_VALUES(TargetType){{TT_NONE, ""}, {TT_SOFT, ""}, {TT_HARD, ""}};
// The property table above already takes the address of TargetType_enum, which works because the
// header declares it. The value list has to stand before this definition and must gain a row
// whenever the enum gains a value.
VX_DEFINE_ENUM(TargetType);
VX_ENUM_VALUES(DestinationType){
    {DT_PLAYERCURRENT, ""}, {DT_PLAYERSPOTTED, ""}, {DT_PATHTEMPORARY, ""}, {DT_PATHPERSISTENT, ""}};
VX_DEFINE_ENUM(DestinationType);

// Construction leaves the properties at the zeros of their header initializers, not at usable
// defaults: m_fStretchMultiplier is 0 here and becomes 1 only in SetDefaultProperties.
CEnemyBase::CEnemyBase() = default;
CEnemyBase::~CEnemyBase() = default;

// Every assignment is unconditional, so a derived class that wants another value for an inherited
// property must set it after calling this method; a value set before the call is overwritten. A
// property added to the table needs its line here as well, since the header gives it nothing but
// zero.
void CEnemyBase::SetDefaultProperties() {
  m_penWatcher = nullptr;
  m_vStartPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_penEnemy = nullptr;
  m_ttTarget = TT_NONE;
  m_strDescription = "Enemy base";
  m_strName = "Enemy base";
  // Stands in for an assignment to m_soSound, the one property in the table that gets no value by
  // name in this method.
  VX_OWN_SOUND_OBJECTS(CEnemyBase);
  m_vStartDirection = FLOAT3D(0.0f, 0.0f, -1.0f);
  m_bOnStartPosition = TRUE;
  m_fFallHeight = 8.0f;
  m_fStepHeight = -1.0f;
  m_fSenseRange = 0.0f;
  // The whole circle in degrees: half of it is 180, whose cosine is -1, and no direction has a
  // smaller cosine. A narrower view has to be asked for by the designer or the concrete enemy.
  m_fViewAngle = 360.0f;
  m_fWalkSpeed = 1.0f;
  m_aWalkRotateSpeed = 10.0f;
  m_fAttackRunSpeed = 1.0f;
  m_aAttackRotateSpeed = 10.0f;
  m_fCloseRunSpeed = 1.0f;
  m_aCloseRotateSpeed = 10.0f;
  m_fAttackDistance = 50.0f;
  m_fCloseDistance = 10.0f;
  m_fAttackFireTime = 2.0f;
  m_fCloseFireTime = 1.0f;
  m_fStopDistance = 0.0f;
  m_fIgnoreRange = 200.0f;
  m_fLockOnEnemyTime = 0.0f;
  m_fBlowUpAmount = 0.0f;
  m_iBodyParts = 4;
  m_fDamageWounded = 0.0f;
  m_vDamageSum = FLOAT3D(0.0f, 0.0f, 0.0f);
  // Lies 1000 seconds in the past even when the game clock is at 0, so the first hit does not look
  // as if it closely followed an earlier one. With 0 here, damage in a level's first moments
  // would.
  m_tmLastDamage = -1000.0f;
  m_bStoneDebris = FALSE;
  m_fBlowUpStretch = 2.0f;
  m_fMoveTime = 0.0f;
  m_vDesiredPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_dtDestination = DT_PLAYERCURRENT;
  m_penPathMarker = nullptr;
  m_vPlayerSpotted = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fMoveFrequency = 0.0f;
  m_fMoveSpeed = 0.0f;
  m_aRotateSpeed = 0.0f;
  m_fLockStartTime = 0.0f;
  m_fLastEnemyDistance = 0.0f;
  m_bFadeOut = FALSE;
  m_fFadeStartTime = 0.0f;
  m_fFadeTime = 0.0f;
  m_fShootTime = 0.0f;
  m_fDamageLeft = 0.0f;
  m_iChargeHitAnimation = 0;
  m_fChargeHitDamage = 0.0f;
  m_fChargeHitAngle = 0.0f;
  m_fChargeHitSpeed = 0.0f;
  m_penSpawner = nullptr;
  m_penDeathTarget = nullptr;
  m_eetDeathType = EET_TRIGGER;
  m_bTemplate = FALSE;
  // Has to be positive for WouldNotLeaveAttackRadius to be able to answer true. The default is so
  // wide that it hardly limits anything until a designer lowers it.
  m_fAttackRadius = 10000.0f;
  m_colColor = 0x00000000;
  m_bDeaf = FALSE;
  m_bBlind = FALSE;
  // Seconds counted from m_tmLastFussTime: with the last fuss at 20 and the default of 5, the
  // enemy may give up its target once the clock has passed 25.
  m_tmGiveUp = 5.0f;
  m_tmReflexMin = 0.0f;
  m_tmReflexMax = 0.0f;
  m_fActivityRange = 0.0f;
  m_bApplyRandomStretch = FALSE;
  m_fRandomStretchFactor = 0.1f;
  // Both stretch multipliers start at 1, the neutral factor of a product. A 0 in either would
  // shrink the product to nothing.
  m_fStretchMultiplier = 1.0f;
  m_fRandomStretchMultiplier = 1.0f;
  m_penMarker = nullptr;
  m_penMainMusicHolder = nullptr;
  m_tmLastFussTime = 0.0f;
  m_iScore = -100000.0f;
  m_fMaxHealth = -1.0f;
  m_bBoss = FALSE;
  m_fSpiritStartTime = 0.0f;
  m_tmSpraySpawned = 0.0f;
  m_fSprayDamage = 0.0f;
  m_penSpray = nullptr;
  m_fMaxDamageAmmount = 0.0f;
  // Out of every level's reach: the first stain keeps no distance from an earlier one.
  m_vLastStain = FLOAT3D(32000.0f, 32000.0f, 32000.0f);
  m_sptType = SPT_BLOOD;
  m_penTacticsHolder = nullptr;
  m_bTacticActive = FALSE;
  m_tmTacticsActivation = 0.0f;
  m_vTacticsStartPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fTacticVar1 = 0.0f;
  m_fTacticVar2 = 0.0f;
  m_fTacticVar3 = 0.0f;
  m_fTacticVar4 = 0.0f;
  m_fTacticVar5 = 0.0f;
  m_bTacticsStartOnSense = FALSE;
  // White with every channel full, so multiplying by it changes no colour; burning shows only
  // after this value has been lowered.
  m_colBurning = 0xFFFFFFFF;
  m_bResizeAttachments = FALSE;
  m_penPredictionPair = nullptr;
  CMovableModelEntity::SetDefaultProperties();
}

// --- engine overrides ---

void CEnemyBase::Copy(CEntity &enOther, ULONG ulFlags) {
  // Copies nothing by itself. A field kept outside the property table, as m_tmPredictionTime is,
  // gets no treatment here and would need its own line if the copy had to carry it.
  CMovableModelEntity::Copy(enOther, ulFlags);
}

void CEnemyBase::Precache() {
  // The class of the actual entity, which may be a derived enemy's, while the ids used below are
  // the base's own. CLASS_PROJECTILE is not loaded here, so an enemy that shoots names its
  // projectile types in its own override.
  CDLLEntityClass *pdec = GetClass();
  for (ULONG ulModel : {MODEL_FLESH, MODEL_FLESH_APPLE, MODEL_FLESH_BANANA, MODEL_FLESH_BURGER,
                        MODEL_FLESH_LOLLY, MODEL_FLESH_ORANGE, MODEL_MACHINE}) {
    pdec->PrecacheModel(ulModel);
  }
  for (ULONG ulTexture : {TEXTURE_FLESH_RED, TEXTURE_FLESH_GREEN, TEXTURE_FLESH_APPLE, TEXTURE_FLESH_BANANA,
                          TEXTURE_FLESH_BURGER, TEXTURE_FLESH_LOLLY, TEXTURE_FLESH_ORANGE, TEXTURE_MACHINE}) {
    pdec->PrecacheTexture(ulTexture);
  }
  // The effect class is loaded once per effect type, because the second argument selects what that
  // type needs. A type spawned by the base but absent from this list would be loaded in the middle
  // of play.
  for (BasicEffectType betEffect :
       {BET_BLOODSPILL, BET_BLOODSTAIN, BET_BLOODSTAINGROW, BET_BLOODEXPLODE, BET_BOMB, BET_EXPLOSIONSTAIN}) {
    pdec->PrecacheClass(CLASS_BASIC_EFFECT, betEffect);
  }
  // Debris has no subtypes to choose from here, so -1 is passed where the effects above pass their
  // type.
  pdec->PrecacheClass(CLASS_DEBRIS, -1);
}

// Mixes in nothing beyond the base's data; the target that DumpSync_t prints does not enter the
// checksum at this level.
void CEnemyBase::ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) {
  CMovableModelEntity::ChecksumForSync(ulCRC, iExtensiveSyncCheck);
}

// Writes the base's dump first and then one line for the target, so that dumps from two machines
// can be compared line by line.
void CEnemyBase::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  CMovableModelEntity::DumpSync_t(strm, iExtensiveSyncCheck);
  strm.FPrintF_t("enemy: ");
  if (m_penEnemy != nullptr) {
    // The id is printed rather than the pointer, since addresses differ between machines while ids
    // can be compared. An id of 0x1234 gives "enemy: id: 00001234". The cast matches what %X
    // expects.
    strm.FPrintF_t("id: %08X\n", (unsigned)m_penEnemy->en_ulID);
  } else {
    strm.FPrintF_t("none\n");
  }
}

SLONG CEnemyBase::GetUsedMemory() {
  SLONG slUsed = CMovableModelEntity::GetUsedMemory();
  // Only the bytes this class adds are counted, because the base has already reported its own
  // part: with sizes of 3000 and 2000, 1000 are added. The size is that of CEnemyBase even for a
  // derived enemy, whose extra members its own override must add.
  slUsed += (SLONG)(sizeof(CEnemyBase) - sizeof(CMovableModelEntity));
  // Text held by the strings lies outside the object and is not part of sizeof. The description's
  // share changes with the last GetDescription call.
  slUsed += m_strDescription.Length() + m_strName.Length();
  return slUsed;
}

const CTString &CEnemyBase::GetName() const {
  return m_strName;
}

// Rebuilds the text on each call and returns a reference to the member, so a caller that wants to
// keep an earlier text must copy it. Reading m_strDescription directly can give an outdated text:
// until the first call it is still "Enemy base".
const CTString &CEnemyBase::GetDescription() const {
  if (m_penMarker != nullptr) {
    m_strDescription = "->" + m_penMarker->GetName();
  } else {
    m_strDescription = "-><none>";
  }
  return m_strDescription;
}

BOOL CEnemyBase::IsTargetable() const {
  return TRUE;
}

BOOL CEnemyBase::MovesByTargetedRoute(CTString &strTargetProperty) const {
  // Must equal the label of m_penMarker in the property table, as the property is handed over by
  // name. DropsMarker gives the same string, so renaming the label means changing all three
  // places.
  strTargetProperty = "Marker";
  return TRUE;
}

BOOL CEnemyBase::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\EnemyMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Marker";
  return TRUE;
}

CEntity *CEnemyBase::GetPredictionPair() {
  return m_penPredictionPair;
}

void CEnemyBase::SetPredictionPair(CEntity *penPair) {
  m_penPredictionPair = penPair;
}

// Takes a span but stores a point in time: at tick 12.0 an advance of 0.5 stores 12.5.
// GetPredictionTime returns that absolute time, not the span.
void CEnemyBase::SetPredictionTime(TIME tmAdvance) {
  m_tmPredictionTime = _pTimer->CurrentTick() + tmAdvance;
}

TIME CEnemyBase::GetPredictionTime() {
  return m_tmPredictionTime;
}

// Brings along the entities the enemy works with, so they are predicted together with it. Either
// can be missing, hence the tests; the target in m_penEnemy is not added here.
void CEnemyBase::AddDependentsToPrediction() {
  if (m_penSpray != nullptr) m_penSpray->AddToPrediction();
  if (m_penWatcher != nullptr) m_penWatcher->AddToPrediction();
}

// A template counts for no enemy, but its health and score still show.
BOOL CEnemyBase::FillEntityStatistics(CEntityStat *pes) {
  pes->es_strName = GetClass()->dec_strName;
  pes->es_ctCount = m_bTemplate ? 0 : 1;
  pes->es_ctAmmount = 1;
  pes->es_fValue = GetHealth();
  // The score is a float, and converting one that does not fit an integer is undefined in C++; the
  // clamp keeps the result in range. An enemy that never sets its score shows the default of
  // -100000.
  pes->es_iScore = ClampedCast<INDEX>(m_iScore);
  return TRUE;
}

// --- the enemy interface's defaults ---

CTString CEnemyBase::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  CTString str;
  // The arguments are matched by position, class name first and player second, so a translated
  // text must keep that order. The class name is used rather than m_strName, so a designer's name
  // for a single enemy does not appear.
  str.PrintF(Translate("ETRS%s killed %s").c_str(), GetClass()->dec_strName, strPlayerName.c_str());
  return str;
}

FLOAT CEnemyBase::GetCrushHealth() {
  return 0.0f;
}
BOOL CEnemyBase::CountAsKill() {
  return TRUE;
}
INDEX CEnemyBase::EnemiesCounted() const {
  return 1;
}
BOOL CEnemyBase::ForcesCannonballToExplode() {
  return FALSE;
}
// Returns a reference to the very member it was given, so callers can write through it as well as
// read. An override must likewise return a lasting member, never a local value.
FLOAT &CEnemyBase::GetPropA(FLOAT &fProperty) {
  return fProperty;
}
FLOAT CEnemyBase::GetThreatDistance() {
  // With the defaults of 10 and 0 this gives 10; an enemy told to stop at 15 would get 15. Both
  // values pass through GetPropA, so a flying or diving variant compares the pair for its present
  // mode.
  return Max(GetPropA(m_fCloseDistance), GetPropA(m_fStopDistance));
}
// Requires a target: m_penEnemy is dereferenced without a test, so call it only while one is set.
// An override can aim the chase at a point other than the target's own position.
FLOAT3D CEnemyBase::PlayerDestinationPos() {
  return m_penEnemy->GetPlacement().pl_PositionVector;
}
const CTFileName &CEnemyBase::GetComputerMessageName() const {
  // Static because the method returns a reference, which must outlive the call; an override needs
  // a name that lasts just as long.
  static const CTFileName fnmNone;
  return fnmNone;
}
FLOAT CEnemyBase::GetAttackMoveFrequency(FLOAT fEnemyDistance) {
  // Despite the name the result is an interval, stored as a TIME in m_fMoveFrequency, so a close
  // enemy corrects its course twice as often. With a close distance of 10, a target at 10.1 gives
  // 0.5 and one at exactly 10 gives 0.25.
  return fEnemyDistance > GetPropA(m_fCloseDistance) ? 0.5f : 0.25f;
}

// What concrete enemies fill: animations and sounds, none in the base.
void CEnemyBase::StandingAnim() {}
void CEnemyBase::StandingAnimFight() {
  // Goes through the virtual call, so an enemy that overrides only StandingAnim uses that
  // animation in a fight too.
  StandingAnim();
}
void CEnemyBase::WalkingAnim() {}
void CEnemyBase::RunningAnim() {}
void CEnemyBase::RotatingAnim() {}
void CEnemyBase::ChargeAnim() {}
// Starts nothing, yet 0 is an ordinary animation number and not a sign for none: without an
// override the wait lasts as long as animation 0. AnimForDeath behaves the same way.
INDEX CEnemyBase::AnimForDamage(FLOAT) {
  return 0;
}
void CEnemyBase::BlowUpNotify() {}
INDEX CEnemyBase::AnimForDeath() {
  return 0;
}
// Leaves the stretch argument untouched, which is fine with -1 because no dust is made. An
// override that returns a delay must fill in the size as well.
FLOAT CEnemyBase::WaitForDust(FLOAT3D &) {
  return -1.0f;
}
void CEnemyBase::DeathNotify() {}
void CEnemyBase::IdleSound() {}
void CEnemyBase::SightSound() {}
void CEnemyBase::WoundSound() {}
void CEnemyBase::DeathSound() {}
FLOAT CEnemyBase::GetLockRotationSpeed() {
  // In degrees per second, so a full turn takes 360 / 2000 = 0.18 seconds and the enemy faces its
  // target almost at once.
  return 2000.0f;
}
void CEnemyBase::EnemyPostInit() {}

// --- the states the base writes itself ---

// Every base move to another procedure sets the override flag, so a derived class's replacement runs.
BOOL CEnemyBase::ReturnToStartPosition(const CEntityEvent &) {
  // The base does not walk back but becomes idle where it stands. A jump replaces the running
  // procedure instead of calling the next one, so control does not come back here when BeIdle
  // ends.
  Jump(StateReturnToStartPosition, StateBeIdle, TRUE, EVoid());
  return TRUE;
}

// The attacks of the base: none; concrete enemies replace them.
BOOL CEnemyBase::Hit(const CEntityEvent &) {
  // Ends the procedure as soon as it starts. EReturn is the event a waiting caller takes as the
  // end of the attack, so a replacement must finish with it too, or the caller keeps waiting.
  Return(StateHit, EReturn());
  return TRUE;
}

// Same contract as Hit: an enemy without a ranged attack returns to its caller with no time spent.
BOOL CEnemyBase::Fire(const CEntityEvent &) {
  Return(StateFire, EReturn());
  return TRUE;
}

// A place for a concrete enemy to act before its main loop; the base has nothing to do and returns
// immediately.
BOOL CEnemyBase::PreMainLoop(const CEntityEvent &) {
  Return(StatePreMainLoop, EReturn());
  return TRUE;
}

// The base never runs by itself: every concrete enemy has its own Main.
BOOL CEnemyBase::Main(const CEntityEvent &) {
  // Hands back EVoid, not the EReturn of the procedures above. Main is also the one state numbered
  // 1 in the table, apart from the class's own range of numbers.
  Return(StateMain, EVoid());
  return TRUE;
}
