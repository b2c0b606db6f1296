/*
 * Drives a boss that does not walk: it waits unseen for a trigger, materialises, fights through
 * the base enemy loop and vanishes again when told to teleport. Main and its waits prepare the
 * model, count templates and markers and destroy the boss if the level lacks them, then hand over
 * to SummonerLoop, which stays at the bottom of the state stack. A reminder each second weighs the
 * live enemies in the control area against a limit that ReceiveDamage raises as health falls. The
 * outcome is kept in m_bFireOK, m_iSpawnScheme and m_bShouldTeleport, flags and a row number
 * shared between the states.
 */
#include "bosses/Summoner.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/LevelReports.h"
#include "common/Reminder.h"
#include "enemy_ai/EnemyMarker.h"
#include "level/AreaMarker.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <vector>

// One row per template slot: group g (1..3), slot s (1..6), id 347 << 8 | (10 (g + 1) + s).
#define VX_SUMMONER_TEMPLATE(g, s)                                                                           \
  VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B00 + 10 * ((g) + 1) + (s), m_apenTemplates[(g)-1][(s)-1],         \
              "Sum. Group0" #g " Template0" #s, 0, VISIBLE_COLOR)
// Lays out one group as its count followed by its six slots. Group 1 takes ids 0x15B14 to 0x15B1A
// and group 3 ends at 0x15B2E, so the groups overlap neither each other nor the rows around them.
// The group must be given as a plain digit, because it is also pasted into the property's name.
#define VX_SUMMONER_GROUP(g)                                                                                 \
  VX_PROPERTY(EPT_INDEX, nullptr, 0x15B00 + 10 * ((g) + 1), m_aiGroupCount[(g)-1], "", 0, 0),                \
      VX_SUMMONER_TEMPLATE(g, 1), VX_SUMMONER_TEMPLATE(g, 2), VX_SUMMONER_TEMPLATE(g, 3),                    \
      VX_SUMMONER_TEMPLATE(g, 4), VX_SUMMONER_TEMPLATE(g, 5), VX_SUMMONER_TEMPLATE(g, 6)

// Rows with a name and VISIBLE_COLOR are set in the level; those with an empty name hold running
// state. The ids do not follow the row order: 0x15B4E, for one, stands before 0x15B47. A new row
// therefore needs an id checked against the whole table, the group macros included.
VX_PROPERTIES(CSummoner){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B01, m_bInvulnerable, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B02, m_penBeginDeathTarget, "Sum. Begin Death Target", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B03, m_penEndDeathTarget, "Sum. End Death Target", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B04, m_penExplodeTarget, "Sum. Explode Target", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B05, m_bShouldTeleport, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B06, m_fFireTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B07, m_fImmaterialDuration, "Sum. Immaterial Duration", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B08, m_fCorporealDuration, "Sum. Corporeal Duration", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B09, m_tmMaterialized, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B0A, m_fStretch, "Sum. Stretch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B0B, m_iSpareCount, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B0C, m_penControlArea, "Sum. Control Area", 0, VISIBLE_COLOR),
    VX_SUMMONER_GROUP(1),
    VX_SUMMONER_GROUP(2),
    VX_SUMMONER_GROUP(3),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B3C, m_penTeleportMarker, "Sum. Teleport marker", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B3D, m_iTeleportMarkersCount, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B41, m_penSpawnMarker, "Sum. Enemy spawn marker", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B42, m_iSpawnMarkersCount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B43, m_fSpareRatio, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B46, m_fFuss, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B4E, m_iCrowdIndex, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B47, m_fMaxCurrentFuss, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B48, m_fMaxBeginFuss, "Sum. Max Begin Fuss", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B49, m_fMaxEndFuss, "Sum. Max End Fuss", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B4B, m_iSpawnScheme, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B4C, m_bFireOK, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B4F, m_bFired, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B4D, m_fDamageSinceLastSpawn, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B58, m_bExploded, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15B5A, m_bDying, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B5C, m_tmExplosion, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B5D, m_fCorpseWait, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B5E, m_penDeathInflictor, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B6F, m_penKiller, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15B5F, m_vDeathPosition, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15B60, m_penDeathMarker, "Sum. Death marker", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B64, m_iExplosionsLeft, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15B66, m_iQuoteCounter, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B6E, m_tmDisappearStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15B78, m_tmLastEmission, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15B96, m_soVoice, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15B97, m_soEffect, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15B98, m_soQuote, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15B99, m_soMaterialize, "", 0, 0),
};
// The quote constants run from 01 to 09 without gaps, but the sound files behind them do not:
// SOUND_QUOTE01 is Quote03.wav and SOUND_QUOTE09 is Quote16.wav. Match a quote by its row here,
// not by its number.
VX_COMPONENTS(CSummoner){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_SPAWNER_PROJECTILE, "EFNMClasses\\SpawnerProjectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_EFFECTOR, "EFNMClasses\\Effector.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SUMMONER, "EFNMModelsZT\\Enemies\\Summoner\\Summoner.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SUMMONER, "EFNMModelsZT\\Enemies\\Summoner\\Summoner.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_STAFF, "EFNMModelsZT\\Enemies\\Summoner\\Staff.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STAFF, "EFNMModelsZT\\Enemies\\Summoner\\Staff.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS01, "EFNMModelsZT\\Enemies\\Summoner\\Debris\\Cloth01.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS02, "EFNMModelsZT\\Enemies\\Summoner\\Debris\\Cloth02.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS03, "EFNMModelsZT\\Enemies\\Summoner\\Debris\\Cloth03.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_FLESH, "EFNMModels\\Effects\\Debris\\Flesh\\Flesh.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DEBRIS_FLESH, "EFNMModels\\Effects\\Debris\\Flesh\\FleshRed.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_LAUGH, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Laugh.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_EXPLODE, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Explode.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_TREMORS, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Tremors.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LASTWORDS, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\LastWords.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MATERIALIZE, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Materialize.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CHIMES, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Chimes.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_TELEPORT, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Teleport.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE01, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote03.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE02, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote05.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE03, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote07.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE04, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote08.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE05, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote10.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE06, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote11.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE07, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote14.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE08, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote15.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_QUOTE09, "EFNMModelsZT\\Enemies\\Summoner\\Sounds\\Quote16.wav"),
};
VX_STATE_TABLE(CSummoner);
// The class number 347 is 0x15B, the upper part of every property id above, so the two must change
// together.
VX_CLASS_RECORD_PLAIN(CSummoner, VX_PROPERTY_COUNT(CSummoner), VX_COMPONENT_COUNT(CSummoner),
                      CEnemyBase_DLLClass, CLASSNAME_SUMMONER, "Thumbnails\\Summoner.tbn", 347);

VX_DEFINE_EVENT(ESummonerTeleport, EVENTCODE_ESummonerTeleport)

const CSummoner::SpawnScheme CSummoner::aSpawnSchemes[SpawnSchemeCount] = {
    {100, {4, 0, 0}, {7, 0, 0}}, {90, {3, 2, 0}, {5, 4, 0}}, {70, {3, 3, 0}, {4, 4, 0}},
    {50, {1, 3, 1}, {3, 5, 1}},  {30, {1, 2, 2}, {2, 3, 2}}, {15, {1, 2, 2}, {1, 4, 3}},
};

namespace {

// Main gives this both as the health and as m_fMaxHealth, so the percentages and shares below are
// taken of 15000.
constexpr FLOAT SummonerHealth = 15000.0f;
constexpr FLOAT SummonerScore = 1000000.0f;
// Far above the full health of 15000, so the damage needed to count as a wound is more than the
// boss can lose.
constexpr FLOAT NeverWounded = 1000000.0f;
constexpr FLOAT SummonerDensity = 10000.0f;
constexpr ANGLE SummonerRotateSpeed = 270.0f;
// The fuss: below this share of the limit the summoner may summon in full again, and so it may once it has
// lost this share of its health since its last full summoning.
constexpr FLOAT CalmFussShare = 0.4f;
// Of 15000 health this is 1050 points.
constexpr FLOAT HurtHealthShare = 0.07f;
// Seconds between two counts of the fuss, and so also the step at which the end of the corporeal
// time is noticed.
constexpr TIME FussPeriod = 1.0f;
// Its voices carry across the arena; the materialisation louder.
constexpr FLOAT SoundFallOff = 1500.0f;
constexpr FLOAT SoundHotSpot = 1000.0f;
constexpr FLOAT VoiceVolume = 2.0f;
constexpr FLOAT MaterializeVolume = 3.0f;
// The model starts its standing and moving animation this way, and its own procedures' animations so.
constexpr ULONG LoopingAnim = 6;
constexpr ULONG OnceAnim = 32;
constexpr COLOR NeverDarkened = 0xFFFFFFFFUL;

const EntityInfo _eiSummoner = {EIBT_FLESH, 1500.0f, {0.0f, 11.9f, 0.0f}, {0.0f, 7.0f, 0.0f}};

// Accepts only an enemy that is flagged as a template; an entity of another class fails the cast
// and is refused.
BOOL IsTemplateEnemy(const CEntity *pen) {
  const CEnemyBase *penEnemy = VX_AS(CEnemyBase, pen);
  return penEnemy != nullptr && penEnemy->m_bTemplate;
}

} // namespace

CSummoner::CSummoner() = default;
CSummoner::~CSummoner() = default;

// Sets this class's own members first and the base's defaults last. Several values are only
// placeholders until Main_02 or the first hit works them out: the group and marker counts, the
// current fuss limit and the summoning row.
void CSummoner::SetDefaultProperties() {
  m_bInvulnerable = FALSE;
  m_penBeginDeathTarget = nullptr;
  m_penEndDeathTarget = nullptr;
  m_penExplodeTarget = nullptr;
  m_bShouldTeleport = FALSE;
  // Main copies this into both the attack and the close fire time, so the boss fires at the same
  // pace at either distance.
  m_fFireTime = 3.0f;
  m_fImmaterialDuration = 5.0f;
  m_fCorporealDuration = 5.0f;
  m_tmMaterialized = 0.0f;
  m_fStretch = 7.0f;
  m_iSpareCount = 1;
  m_penControlArea = nullptr;
  for (INDEX iGroup = 0; iGroup < GroupCount; iGroup++) {
    m_aiGroupCount[iGroup] = 0;
    for (CEntityPointer &pen : m_apenTemplates[iGroup])
      pen = nullptr;
  }
  m_penTeleportMarker = nullptr;
  m_iTeleportMarkersCount = 0;
  m_penSpawnMarker = nullptr;
  m_iSpawnMarkersCount = 0;
  m_fSpareRatio = 0.0f;
  m_fFuss = 0.0f;
  m_iCrowdIndex = 0;
  m_fMaxCurrentFuss = 0.0f;
  // The ends of the fuss limit: the first holds at full health, the second is reached as health
  // falls to zero.
  m_fMaxBeginFuss = 10000.0f;
  m_fMaxEndFuss = 60000.0f;
  m_iSpawnScheme = 0;
  m_bFireOK = TRUE;
  m_bFired = FALSE;
  m_fDamageSinceLastSpawn = 0.0f;
  m_bExploded = FALSE;
  m_bDying = FALSE;
  m_tmExplosion = 0.0f;
  m_fCorpseWait = 0.0f;
  m_penDeathInflictor = nullptr;
  m_penKiller = nullptr;
  m_vDeathPosition = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_penDeathMarker = nullptr;
  m_iExplosionsLeft = 0;
  m_iQuoteCounter = 0;
  // Far in the past, so a time measured from it is already long over before the first
  // disappearance.
  m_tmDisappearStart = -1000000.0f;
  m_tmLastEmission = 0.0f;
  VX_OWN_SOUND_OBJECTS(CSummoner);
  CEnemyBase::SetDefaultProperties();
}

// --- engine overrides ---

void CSummoner::Read_t(CTStream *pstr) {
  // The base part comes first and the emitter after it, in the same order as Write_t puts them.
  // Changing one side alone would make the emitter read from the wrong place in the stream.
  CEnemyBase::Read_t(pstr);
  m_emEmiter.Read_t(*pstr);
}

void CSummoner::Write_t(CTStream *pstr) {
  CEnemyBase::Write_t(pstr);
  m_emEmiter.Write_t(*pstr);
}

// Loads what the fight uses ahead of time, so that its first use does not stall the game. A new
// model, texture or sound in the component table needs an entry here as well.
void CSummoner::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheClass(CLASS_BLOOD_SPRAY);
  pdec->PrecacheClass(CLASS_SPAWNER_PROJECTILE);
  pdec->PrecacheClass(CLASS_BASIC_EFFECT, BET_CANNON);
  pdec->PrecacheModels(
      {MODEL_SUMMONER, MODEL_STAFF, MODEL_DEBRIS01, MODEL_DEBRIS02, MODEL_DEBRIS03, MODEL_DEBRIS_FLESH});
  pdec->PrecacheTextures({TEXTURE_SUMMONER, TEXTURE_STAFF, TEXTURE_DEBRIS_FLESH});
  pdec->PrecacheSounds({SOUND_LAUGH, SOUND_EXPLODE, SOUND_TREMORS, SOUND_DEATH, SOUND_LASTWORDS, SOUND_FIRE,
                        SOUND_CHIMES, SOUND_MATERIALIZE, SOUND_TELEPORT, SOUND_QUOTE01, SOUND_QUOTE02,
                        SOUND_QUOTE03, SOUND_QUOTE04, SOUND_QUOTE05, SOUND_QUOTE06, SOUND_QUOTE07,
                        SOUND_QUOTE08, SOUND_QUOTE09});
}

// Tells which property is being set by its byte offset in the object, and checks the class of the
// entity offered for it.
BOOL CSummoner::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  const SLONG slTemplates = (SLONG)offsetof(CSummoner, m_apenTemplates);
  // The template slots are one array, so a range of offsets covers them all instead of a test for
  // each slot.
  if (slPropertyOffset >= slTemplates && slPropertyOffset < slTemplates + (SLONG)sizeof(m_apenTemplates)) {
    return IsTemplateEnemy(penTarget);
  }
  if (slPropertyOffset == (SLONG)offsetof(CSummoner, m_penControlArea)) {
    return VX_AS(CAreaMarker, penTarget) != nullptr;
  }
  if (slPropertyOffset == (SLONG)offsetof(CSummoner, m_penTeleportMarker) ||
      slPropertyOffset == (SLONG)offsetof(CSummoner, m_penDeathMarker)) {
    return VX_AS(CSummonerMarker, penTarget) != nullptr;
  }
  if (slPropertyOffset == (SLONG)offsetof(CSummoner, m_penSpawnMarker)) {
    return VX_AS(CEnemyMarker, penTarget) != nullptr;
  }
  // Properties not tested above, the three death and explosion targets among them, are left to the
  // base's rule.
  return CEnemyBase::IsTargetValid(slPropertyOffset, penTarget);
}

// Takes damage only from a player as inflictor, never while invulnerable and never from a
// telefrag. An accepted hit goes through the base, and what it really cost then sets the summoning
// row and the fuss limit.
void CSummoner::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                              const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (m_bInvulnerable || !CEntity::IsDerivedFromClass(penInflictor, CLASSNAME_PLAYER) ||
      dmtType == DMT_TELEFRAG)
    return;
  // Cannon balls do half damage, halved before the base sees the amount.
  if (dmtType == DMT_CANNONBALL) fDamageAmmount /= 2.0f;

  // Health is read on both sides of the base's call, so the sum since the last spawn grows by what
  // was actually lost, whatever the base makes of the amount passed in.
  const FLOAT fBefore = GetHealth();
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
  const FLOAT fAfter = GetHealth();
  m_fDamageSinceLastSpawn += fBefore - fAfter;

  // The last mark the hit crosses picks the summoning row.
  for (INDEX iRow = 0; iRow < SpawnSchemeCount; iRow++) {
    const FLOAT fMark = FLOAT(aSpawnSchemes[iRow].ss_iHealthPercent) * m_fMaxHealth / 100.0f;
    // The mark itself belongs to the health before the hit, so the first loss from full health
    // picks row 0. A blow from 13600 to 10000 crosses the marks at 13500 and 10500, rows 1 and 2,
    // and row 2 stays. A hit that crosses none leaves the row as it was.
    if (fAfter < fMark && fMark <= fBefore) m_iSpawnScheme = iRow;
  }
  // The limit grows in a straight line with the health lost. With the default ends, 7500 of 15000
  // health gives 10000 + 0.5 * 50000 = 35000.
  m_fMaxCurrentFuss = m_fMaxBeginFuss + (1.0f - fAfter / m_fMaxHealth) * (m_fMaxEndFuss - m_fMaxBeginFuss);
  // Done after the base has handled the hit, so that any darkening it applied is undone.
  m_colBurning = NeverDarkened;
}

void *CSummoner::GetEntityInfo() {
  // One constant record serves all summoners. The cast only fits the engine's return type; a
  // caller must not write through the pointer.
  return const_cast<EntityInfo *>(&_eiSummoner);
}

// --- the enemy interface ---

CTString CSummoner::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  CTString str;
  str.PrintF(Translate("ETRSThe Summoner unsummoned %s").c_str(), strPlayerName.c_str());
  return str;
}

const CTFileName &CSummoner::GetComputerMessageName() const {
  // Built on the first call and kept, so the reference returned stays valid.
  static const CTFileName fnm("EFNMDataZT\\Messages\\Enemies\\Summoner.txt", MARKER_LENGTH);
  return fnm;
}

void CSummoner::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopingAnim);
}
void CSummoner::StandingAnimFight() {
  StartModelAnim(ANIM_STAND, LoopingAnim);
}
void CSummoner::WalkingAnim() {
  // Walking, running and rotating all show the standing animation, since Main sets every movement
  // speed to zero and the boss only turns.
  StartModelAnim(ANIM_STAND, LoopingAnim);
}
void CSummoner::RunningAnim() {
  WalkingAnim();
}
void CSummoner::RotatingAnim() {
  WalkingAnim();
}
// Left empty on purpose of the override: the boss makes no idle sound.
void CSummoner::IdleSound() {}

// --- the fuss ---

const CEnemyBase *CSummoner::LiveArenaEnemy(const CEntity *pen) {
  const CEnemyBase *penEnemy = VX_AS(CEnemyBase, pen);
  // Summoners, this one included, and templates are left out, as their scores would otherwise add
  // to the fuss without being part of the summoned crowd.
  if (penEnemy == nullptr || CEntity::IsOfClass(pen, CLASSNAME_SUMMONER) || penEnemy->m_bTemplate)
    return nullptr;
  return (pen->GetFlags() & ENF_ALIVE) ? penEnemy : nullptr;
}

// The crowd factor's k is the number of enemies counted: the fuss of a crowd weighs more than the same score
// in a few strong enemies. (The crowd index property stays 0 and is only kept in the record.)
FLOAT CSummoner::CrowdFactor(INDEX ctEnemies) {
  // One enemy gives 0.995 + 0.005 = 1, so its score counts as it is. Ten give 10 to the power 2.8,
  // about 631, and a factor of about 4.15.
  const FLOAT fPower = ctEnemies > 0 ? FLOAT(std::pow(DOUBLE(ctEnemies), 2.8)) : 0.0f;
  return 0.995f + 0.005f * fPower;
}

// Adds up the number and the scores of the live enemies that the world finds near the control
// area's box. Both results are cleared first, so a missing area gives zero for each.
void CSummoner::CountEnemiesInArea(INDEX &ctEnemies, FLOAT &fScore) {
  ctEnemies = 0;
  fScore = 0.0f;
  const CAreaMarker *penArea = VX_AS(CAreaMarker, m_penControlArea);
  if (penArea == nullptr) return;
  FLOATaabbox3D box;
  penArea->GetAreaBox(box);
  std::vector<CEntity *> apenNear;
  GetWorld()->FindEntitiesNearBox(box, apenNear);
  for (CEntity *pen : apenNear) {
    if (const CEnemyBase *penEnemy = LiveArenaEnemy(pen)) {
      ctEnemies++;
      fScore += penEnemy->m_iScore;
    }
  }
}

// Decides whether the summoner may summon in full. Between the two thresholds the earlier answer
// stands, which keeps it from flickering as single enemies come and go.
void CSummoner::CountFuss() {
  INDEX ctEnemies = 0;
  // The member itself receives the plain score sum and is multiplied by the crowd factor on the
  // next line. Ten enemies worth 300 each come to 3000 * 4.15, about 12450, which is over the
  // starting limit of 10000.
  CountEnemiesInArea(ctEnemies, m_fFuss);
  m_fFuss *= CrowdFactor(ctEnemies);
  // Being over the limit is tested first, so heavy damage does not allow a full summoning into an
  // overfull arena. At a limit of 10000 the permission goes above 10000 and returns below 4000, or
  // sooner once more than 1050 health has been lost.
  if (m_fFuss > m_fMaxCurrentFuss) {
    m_bFireOK = FALSE;
  } else if (m_fFuss < CalmFussShare * m_fMaxCurrentFuss ||
             HurtHealthShare * m_fMaxHealth < m_fDamageSinceLastSpawn) {
    m_bFireOK = TRUE;
  }
}

// Follows the targets for the given number of steps. A chain that ends early gives its last
// marker, so five steps along three markers give the third, while a closed chain is simply walked
// round again. The result is null only if the first marker is.
CEntity *CSummoner::MarkerAlongChain(CEntity *penFirst, INDEX iSteps) {
  CEntity *pen = penFirst;
  for (INDEX i = 0; i < iSteps && pen != nullptr && pen->GetTarget() != nullptr; i++)
    pen = pen->GetTarget();
  return pen;
}

// Switches between the solid boss and one that nothing collides with. Gravity goes together with
// collision, as a body without collision would otherwise fall through the floor.
void CSummoner::SetMaterial(BOOL bMaterial) {
  if (bMaterial) {
    SetPhysicsFlags(EPF_BOSS_FIGHT);
    SetCollisionFlags(ECF_BOSS_FIGHT);
    return;
  }
  SetPhysicsFlags(EPF_BOSS_FIGHT & ~EPF_TRANSLATEDBYGRAVITY);
  SetCollisionFlags(0);
  // Clears the speed left from before, so the immaterial boss does not drift away.
  en_vCurrentTranslationAbsolute = FLOAT3D(0.0f, 0.0f, 0.0f);
}

// --- start-up ---

// A chain may lead back into itself; it ends at the first marker met again, or at one of another class.
INDEX CSummoner::CountMarkerChain(CEntity *penFirst, const char *strProperty, const char *strClass) {
  // Holds the markers already passed. A chain A, B, C that leads back to B counts as 3 and stops
  // there, where following the targets alone would never end.
  std::set<const CEntity *> setCounted;
  INDEX ctMarkers = 0;
  for (CEntity *pen = penFirst; pen != nullptr; pen = pen->GetTarget()) {
    // A wrong class or a loop is only reported; the count up to that point stands and the boss
    // goes on.
    if (!CEntity::IsDerivedFromClass(pen, strClass)) {
      CTString strProblem;
      strProblem.PrintF("Marker '%s' in the chain is not of %s class!", pen->GetName().c_str(), strClass);
      ReportLevelData(this, strProperty, strProblem, "chain ends before it");
      break;
    }
    if (!setCounted.insert(pen).second) {
      CTString strProblem;
      strProblem.PrintF("Marker chain leads back to '%s'!", pen->GetName().c_str());
      ReportLevelData(this, strProperty, strProblem, "counted once");
      break;
    }
    ctMarkers++;
  }
  return ctMarkers;
}

// Expects the group counts to be filled in already. One problem is reported at a time, and the
// groups are looked at only when all four markers are present. On FALSE the caller destroys the
// boss.
BOOL CSummoner::ValidateLevelData() {
  const char *strProblem = nullptr;
  if (m_penSpawnMarker == nullptr) {
    strProblem = "No valid Spawn Marker for Summoner boss! Destroying boss...";
  } else if (m_penTeleportMarker == nullptr) {
    strProblem = "No valid Teleport Marker for Summoner boss! Destroying boss...";
  } else if (m_penDeathMarker == nullptr) {
    strProblem = "No valid Death Marker for Summoner boss! Destroying boss...";
  } else if (m_penControlArea == nullptr) {
    strProblem = "No valid Area Marker for Summoner boss! Destroying boss...";
  } else {
    for (INDEX iGroup = 0; iGroup < GroupCount; iGroup++) {
      if (m_aiGroupCount[iGroup] == 0)
        strProblem = "At least one template in each group required! Destroying boss...";
    }
  }
  if (strProblem == nullptr) return TRUE;
  WarningMessage("%s", Translate(CTString("ETRS") + strProblem).c_str());
  return FALSE;
}

// Sets up the boss as an invisible, immaterial but living entity with its health, ranges and
// model. Markers and templates are not touched here, but one tick later in Main_02.
BOOL CSummoner::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetMaterial(FALSE);
  SetFlags(GetFlags() | ENF_ALIVE);
  en_fDensity = SummonerDensity;

  m_fDamageWounded = NeverWounded;
  m_sptType = SPT_BLOOD;
  m_bBoss = TRUE;
  SetHealth(SummonerHealth);
  m_fMaxHealth = SummonerHealth;
  m_iBodyParts = 0;
  // With no speed in any mode the boss keeps its place, while the rotation speeds below still let
  // it turn to its enemy.
  m_fWalkSpeed = 0.0f;
  m_fAttackRunSpeed = 0.0f;
  m_fCloseRunSpeed = 0.0f;
  m_aWalkRotateSpeed = SummonerRotateSpeed;
  m_aAttackRotateSpeed = SummonerRotateSpeed;
  m_aCloseRotateSpeed = SummonerRotateSpeed;
  m_fAttackDistance = 500.0f;
  m_fCloseDistance = 50.0f;
  m_fStopDistance = 500.0f;
  m_fIgnoreRange = 600.0f;
  m_iScore = SummonerScore;
  m_fAttackFireTime = m_fFireTime;
  m_fCloseFireTime = m_fFireTime;

  StandingAnim();
  SetComponents(this, *GetModelObject(), MODEL_SUMMONER, TEXTURE_SUMMONER, 0, 0, 0);
  AddAttachmentToModel(this, *GetModelObject(), StaffAttachment, MODEL_STAFF, TEXTURE_STAFF, 0, 0, 0);
  GetModelObject()->StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
  // Must follow the stretch, so that the engine works with the model's final size.
  ModelChangeNotify();
  AddToMovers();
  SetTimerAfter(_pTimer->TickQuantum);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Counts the filled template slots, checks the level's data and measures both marker chains before
// waiting for the trigger. The counts must come before the check, which reads them.
BOOL CSummoner::H0x015b0037_Main_02(const CEntityEvent &) {
  m_emEmiter.Initialize(this);
  m_emEmiter.em_iEmiterType = ET_SUMMONER_STAFF;
  for (INDEX iGroup = 0; iGroup < GroupCount; iGroup++) {
    m_aiGroupCount[iGroup] = 0;
    for (const CEntityPointer &pen : m_apenTemplates[iGroup])
      if (pen != nullptr) m_aiGroupCount[iGroup]++;
  }
  if (!ValidateLevelData()) {
    // No jump follows, since the destroyed boss has no next state to wait in.
    Destroy();
    return TRUE;
  }
  m_iSpawnMarkersCount =
      CountMarkerChain(m_penSpawnMarker, "Sum. Enemy spawn marker", CLASSNAME_ENEMY_MARKER);
  m_iTeleportMarkersCount =
      CountMarkerChain(m_penTeleportMarker, "Sum. Teleport marker", CLASSNAME_SUMMONER_MARKER);
  m_iSpawnScheme = 0;
  m_fMaxCurrentFuss = m_fMaxBeginFuss;
  m_bDying = FALSE;
  m_tmExplosion = 0.0f;
  m_fCorpseWait = 0.0f;
  // Holds until the trigger arrives in Main_03.
  m_bInvulnerable = TRUE;
  m_bExploded = FALSE;
  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Until its trigger the summoner is an invisible editor model that nothing hurts; it takes every event.
BOOL CSummoner::H0x015b0038_Main_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_ETrigger) return TRUE;
  // The sounds get their range and volume before the first of them is played below.
  for (CSoundObject *pso : {&m_soVoice, &m_soEffect, &m_soQuote})
    pso->Set3DParameters(SoundFallOff, SoundHotSpot, VoiceVolume, 1.0f);
  m_soMaterialize.Set3DParameters(SoundFallOff, SoundHotSpot, MaterializeVolume, 1.0f);
  m_iQuoteCounter = 0;
  AppearEffects();
  SwitchToModel();
  // From here the boss is solid and can be hurt while its appearing animation still runs, which is
  // why the next wait also has to take a death.
  m_bInvulnerable = FALSE;
  SetMaterial(TRUE);
  PlaySound(m_soMaterialize, SOUND_MATERIALIZE, SoundSingle);
  StartModelAnim(ANIM_APPEAR, OnceAnim);
  SetTimerAfter(GetAnimLength(ANIM_APPEAR));
  Jump(StateMain_03, StateMain_04, FALSE, EBegin());
  return TRUE;
}

// A lethal blow while it first appears must not be lost: the loop that would take it has not started yet.
BOOL CSummoner::H0x015b0039_Main_04(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    Jump(StateMain_04, StateMain_05, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EDeath:
    // The death skips Main_05, which would normally note this time, so it is noted here.
    m_tmMaterialized = _pTimer->CurrentTick();
    UnsetTimer();
    Jump(StateMain_04, StateDie, FALSE, ee);
    return TRUE;
  default:
    return ee.ee_slEvent == EVENTCODE_EBegin;
  }
}

BOOL CSummoner::H0x015b003a_Main_05(const CEntityEvent &) {
  // The start of the corporeal time, against which the loop measures when to teleport.
  m_tmMaterialized = _pTimer->CurrentTick();
  UnsetTimer();
  Jump(StateMain_05, StateSummonerLoop, FALSE, EVoid());
  return TRUE;
}

// --- the loop at the bottom of its stack ---

BOOL CSummoner::SummonerLoop(const CEntityEvent &) {
  // Starts the one-second clock. Each fuss reminder orders the next, so the counting goes on only
  // as long as each one is answered in the wait below.
  SpawnReminder(this, FussPeriod, ReminderFuss);
  Jump(StateSummonerLoop, StateSummonerLoop_01, FALSE, EBegin());
  return TRUE;
}

// The base main loop runs above this wait; a teleport called from here ends it, and the reappearance starts
// it again with the EBegin it sends.
BOOL CSummoner::H0x015b0034_SummonerLoop_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateSummonerLoop_01, CEnemyBase::StateMainLoop, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EReminder: {
    const INDEX iValue = static_cast<const EReminder &>(ee).iValue;
    if (iValue == ReminderFuss) {
      CountFuss();
      // Only raises the flag; no teleport starts here. As it is tested once a second, a duration
      // of 5 seconds may be overrun by up to about one more.
      if (_pTimer->CurrentTick() > m_tmMaterialized + m_fCorporealDuration) m_bShouldTeleport = TRUE;
      SpawnReminder(this, FussPeriod, ReminderFuss);
      return TRUE;
    }
    // A teleport ordered before the death may still come due, and must not pull a dying boss out
    // of its death.
    if (iValue == ReminderTeleport && !m_bDying) {
      Call(StateSummonerLoop_01, StateDisappear, FALSE, EVoid());
      return TRUE;
    }
    return FALSE;
  }
  // By type, not by code: the air elemental's growth carries the same one, and no wait.
  case EVENTCODE_ESummonerTeleport:
    if (const ESummonerTeleport *peTeleport = dynamic_cast<const ESummonerTeleport *>(&ee))
      SpawnReminder(this, peTeleport->fWait, ReminderTeleport);
    return TRUE;
  // A death while the base loop is not above (a blow as it reappears) reaches this far, and must not be lost.
  case EVENTCODE_EDeath:
    // A second death while already dying is swallowed, so the death sequence does not start over.
    if (!m_bDying) Jump(StateSummonerLoop_01, StateDie, FALSE, ee);
    return TRUE;
  default:
    return TRUE;
  }
}

// --- the base states it replaces ---

BOOL CSummoner::Hit(const CEntityEvent &) {
  // The base's attack goes straight to the summoner's own firing state, at whatever distance it
  // was chosen.
  Jump(StateHit, StateFire, FALSE, EVoid());
  return TRUE;
}

// Returns to its caller at once, for places where the base expects a state but the boss has
// nothing to do.
BOOL CSummoner::Nothing(const CEntityEvent &) {
  Return(StateNothing, EReturn());
  return TRUE;
}

BOOL CSummoner::PreMainLoop(const CEntityEvent &) {
  // Fills the base's preparation step with the state above, so the main loop goes on without
  // delay.
  Call(StatePreMainLoop_01, StateNothing, FALSE, EVoid());
  return TRUE;
}
