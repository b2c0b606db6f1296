/*
 * Builds a pickup that holds eight kinds of ammunition at once and offers them in a single event.
 * One table ties each count to its limit, name and worth, and the defaults, clamping, description
 * and total worth are all loops over it. Main clamps the counts before anything is built from
 * them, sets up the look and description, and enters the item loop of CItem. The pack type chooses
 * only the model, texture and first word of the description; what the pack holds depends on the
 * counts alone.
 */
#include "items/AmmoPack.h"

#include "common/SessionProperties.h"
#include "particles/Particles.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>

VX_ENUM_VALUES(AmmoPackType){
    {APT_CUSTOM, "Custom pack"},
    {APT_GRAVIX, "Gravix pack"},
};
VX_DEFINE_ENUM(AmmoPackType);

// The counts can be set for each pack separately, so they may hold any number until ClampCounts
// has run.
VX_PROPERTIES(CAmmoPack){
    VX_PROPERTY(EPT_ENUM, &AmmoPackType_enum, 0x32601, m_aptPackType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3260a, m_iShells, "Shells", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3260b, m_iBullets, "Bullets", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3260c, m_iRockets, "Rockets", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3260d, m_iGrenades, "Grenades", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3260e, m_iNapalm, "Napalm", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3260f, m_iElectricity, "Electricity", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x32610, m_iIronBalls, "Iron balls", 'I', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x32611, m_iSniperBullets, "Sniper bullets", 'N', VISIBLE_COLOR),
};
VX_COMPONENTS(CAmmoPack){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\Item.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BACKPACK, "EFNMModels\\Items\\PowerUps\\BackPack\\BackPack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BACKPACK, "EFNMModels\\Items\\PowerUps\\BackPack\\BackPack.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRAVIXPACK, "EFNMModels\\Items\\PowerUps\\GravixPack\\GravixPack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRAVIXPACK, "EFNMModels\\Items\\PowerUps\\GravixPack\\GravixPack.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Items\\Flares\\Flare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Items\\Flares\\Flare.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_PICK, "EFNMSounds\\Items\\Ammo.wav"),
};
VX_STATE_TABLE(CAmmoPack);
VX_CLASS_RECORD_PLAIN(CAmmoPack, VX_PROPERTY_COUNT(CAmmoPack), VX_COMPONENT_COUNT(CAmmoPack), CItem_DLLClass,
                      "Ammo Pack", "Thumbnails\\AmmoPack.tbn", 806);

namespace {

// Each count of a pack, in the event's order: its member, what a pack holds at most, its name in the
// description and its worth per unit in the world statistics.
struct CPackCount {
  // A pointer to member, so that one loop can reach each count as this->*pc.pc_piCount.
  INDEX CAmmoPack::*pc_piCount;
  INDEX pc_iMax;
  const char *pc_strName;
  INDEX pc_iWorth;
};
// A new kind of ammunition needs a row here, but also a property, a place in the statistics text
// and a line in ItemCollected, since those name the counts one by one. The row order sets the
// order of names in the description.
const CPackCount _apcCounts[] = {
    {&CAmmoPack::m_iShells, 100, "Shells", 70},
    {&CAmmoPack::m_iBullets, 500, "Bullets", 10},
    {&CAmmoPack::m_iRockets, 50, "Rockets", 150},
    {&CAmmoPack::m_iGrenades, 50, "Grenades", 150},
    {&CAmmoPack::m_iNapalm, 500, "Napalm", 200},
    {&CAmmoPack::m_iElectricity, 400, "Electricity", 250},
    {&CAmmoPack::m_iIronBalls, 30, "Iron balls", 700},
    {&CAmmoPack::m_iSniperBullets, 50, "Sniper bullets", 200},
};

constexpr INDEX HolderAnim = 2;
constexpr INDEX CollisionBox = 1;
constexpr FLOAT RespawnWait = 30.0f;
// These looks are shared by both pack types. They equal the figures in the old pack rows of
// AmmoItem.cpp, but the two sets are not linked, so a change here does not reach those items.
const FLOAT3D FlarePosition(0.0f, 0.75f, 0.0f);
const FLOAT3D FlareStretch(2.0f, 2.0f, 1.3f);
constexpr FLOAT PackStretch = 0.5f;
constexpr FLOAT SparklesSize = 1.5f;
constexpr FLOAT SparklesHeight = 1.25f;
constexpr INDEX Sparkles = 10;

} // namespace

CAmmoPack::CAmmoPack() = default;
CAmmoPack::~CAmmoPack() = default;

void CAmmoPack::Precache() {
  GetClass()->PrecacheSound(SOUND_PICK);
}

void CAmmoPack::SetDefaultProperties() {
  m_aptPackType = APT_CUSTOM;
  // A new pack starts full: each count gets its maximum, for example 100 shells and 500 bullets.
  for (const CPackCount &pc : _apcCounts)
    this->*pc.pc_piCount = pc.pc_iMax;
  CItem::SetDefaultProperties();
}

void CAmmoPack::RenderParticles() {
  if (GetRenderType() != RT_MODEL || GetSP()->sp_iPlayMode > 0 || !ShowItemParticles()) return;
  Particles_Spiral(this, SparklesSize, SparklesHeight, PT_STAR04, Sparkles);
}

BOOL CAmmoPack::FillEntityStatistics(CEntityStat *pes) {
  pes->es_strName =
      FormatString("Back pack: %d Shells, %d Bullets, %d Rockets, %d Grenades, %d Napalm, "
                   "%d Electricity, %d Iron balls, %d Sniper bullets",
                   (int)m_iShells, (int)m_iBullets, (int)m_iRockets, (int)m_iGrenades, (int)m_iNapalm,
                   (int)m_iElectricity, (int)m_iIronBalls, (int)m_iSniperBullets);
  pes->es_ctCount = 1;
  // The pack counts as one unit whatever it holds; the single counts appear only in the name.
  pes->es_ctAmmount = 1;
  INDEX iWorth = 0;
  for (const CPackCount &pc : _apcCounts)
    iWorth += this->*pc.pc_piCount * pc.pc_iWorth;
  pes->es_fValue = (FLOAT)iWorth;
  pes->es_iScore = 0;
  return TRUE;
}

void CAmmoPack::AdjustDifficulty() {
  // The session's ammunition factor is not applied to the counts. A pack with a target stays even
  // when ammunition is unlimited.
  if (GetSP()->sp_bUnlimitedAmmo && m_penTarget == nullptr) Destroy();
}

void CAmmoPack::ClampCounts() {
  // Brings each count into the range from 0 to its maximum: -5 shells become 0, and 900 bullets
  // become 500. The cast gives Clamp arguments of one type.
  for (const CPackCount &pc : _apcCounts)
    this->*pc.pc_piCount = Clamp(this->*pc.pc_piCount, (INDEX)0, pc.pc_iMax);
}

void CAmmoPack::SetupPack() {
  // Any other type value gets no model, flare or first word, yet the value, respawn wait and list
  // of counts below are still set.
  if (m_aptPackType == APT_CUSTOM || m_aptPackType == APT_GRAVIX) {
    const bool bCustom = m_aptPackType == APT_CUSTOM;
    m_strDescription = bCustom ? "Custom:" : "Gravix:";
    AddItem(bCustom ? MODEL_BACKPACK : MODEL_GRAVIXPACK, bCustom ? TEXTURE_BACKPACK : TEXTURE_GRAVIXPACK, 0,
            0, 0);
    AddFlare(MODEL_FLARE, TEXTURE_FLARE, FlarePosition, FlareStretch);
    StretchItem(FLOAT3D(PackStretch, PackStretch, PackStretch));
  }
  m_fValue = 1.0f;
  SetRespawnWait(RespawnWait);
  // The description is data here, never the format.
  for (const CPackCount &pc : _apcCounts) {
    const INDEX iCount = this->*pc.pc_piCount;
    // Each pass appends to the text so far, so the first word has to be set before the loop.
    // Counts of zero are left out: a custom pack with 10 shells and 5 rockets reads "Custom::
    // Shells (10): Rockets (5)".
    if (iCount != 0) {
      m_strDescription = FormatString("%s: %s (%d)", m_strDescription.c_str(), pc.pc_strName, (int)iCount);
    }
  }
}

BOOL CAmmoPack::Main(const CEntityEvent &) {
  // Runs first, so that the description, the statistics and the pickup event all work with counts
  // in range.
  ClampCounts();
  InitializeItem();
  SetHolder(HolderAnim, CollisionBox);
  SetupPack();
  Jump(StateMain, CItem::StateItemLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CAmmoPack::ItemCollected(const CEntityEvent &ee) {
  // Relies on the event being an EPass, as the cast does not check it.
  CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
  EAmmoPackItem ePack;
  // Copies the counts into the event and leaves the pack's own unchanged, so a pack that stays or
  // respawns can offer the same contents again.
  ePack.iShells = m_iShells;
  ePack.iBullets = m_iBullets;
  ePack.iRockets = m_iRockets;
  ePack.iGrenades = m_iGrenades;
  ePack.iNapalm = m_iNapalm;
  ePack.iElectricity = m_iElectricity;
  ePack.iIronBalls = m_iIronBalls;
  ePack.iSniperBullets = m_iSniperBullets;
  // Passes the state to return from along with the offer, so OfferItem handles both a refusal and
  // a pickup. The pack remains for others only if the session keeps ammunition items and IsPlain
  // agrees.
  return OfferItem(StateItemCollected, penPasser, ePack, GetSP()->sp_bAmmoItemsRemain && IsPlain(), nullptr,
                   SOUND_PICK, 1.0f);
}
