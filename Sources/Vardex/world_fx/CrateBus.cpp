/*
 * Runs a bus full of seated figures for a cut sequence, from its setup to its explosion. Main
 * builds the bus and seats the figures, waits briefly, prepares the parent's trail and then stays
 * in a state that answers events. A stop event calls BlowUp, which throws the heads, sets off
 * explosions, hides the bus and destroys it after a wait. The seat number ties the parts together:
 * it is the figure's attachment id, the index of its head texture and the source of its position
 * in SeatOffset.
 */
#include "world_fx/CrateBus.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "particles/Particles.h"
#include "presentation/ModelDestruction.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Debris.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

namespace {
constexpr COLOR BusColor = 0x7F0000FFUL;
// The figures' idles: the even seats choose from the first table, the odd ones from the second.
constexpr INDEX EvenSeatIdles[] = {30, 31, 32, 33, 34, 35};
constexpr INDEX OddSeatIdles[] = {36, 37, 38, 39, 40, 41, 42, 43};
// How far into its idle each figure starts at most, so that no two move in step.
constexpr TIME IdlePhaseSpread = 10.0f;
// After the blow-up, before the bus is gone.
constexpr TIME BlowUpWait = 2.0f;
// The thrown heads fly up from above their seats; the explosions go off lower.
constexpr FLOAT HeadThrowHeight = 3.0f;
constexpr FLOAT ExplosionHeight = 1.0f;
constexpr FLOAT HeadLaunchSpeed = 60.0f;
constexpr FLOAT HeadSpin = 200.0f;
constexpr FLOAT HeadDustStretch = 4.0f;
constexpr COLOR WhiteColor = 0xFFFFFFFFUL;
// The trail behind the parent: from the level's start, half size, the plain gradient.
constexpr FLOAT AfterBurnerStart = 0.0f;
constexpr FLOAT AfterBurnerSize = 0.5f;
constexpr INDEX AfterBurnerGradient = 0;
const char *const DebrisClassFile = "Classes\\Debris.ecl";
} // namespace

// The head textures run in seat order from 0x1600B, so entry i has the id 0x1600B + i: entry 23 is
// 0x16022. A row moved without its id would give a seat another seat's texture.
VX_PROPERTIES(CCrateBus){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x16001, m_bActive, "Active", 0, BusColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16002, m_fExplosionStretch, "Explosion Stretch", 'E', BusColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16003, m_fSpare, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x16004, m_strName, "Name", 'N', BusColor),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x16005, m_iHeadsLeft, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x16006, m_bAfterBurner, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16007, m_fStretch, "Stretch", 'S', BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1600B, m_afnHeadTexture[0], "Head texture 01", 'H', BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1600C, m_afnHeadTexture[1], "Head texture 02", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1600D, m_afnHeadTexture[2], "Head texture 03", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1600E, m_afnHeadTexture[3], "Head texture 04", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1600F, m_afnHeadTexture[4], "Head texture 05", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16010, m_afnHeadTexture[5], "Head texture 06", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16011, m_afnHeadTexture[6], "Head texture 07", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16012, m_afnHeadTexture[7], "Head texture 08", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16013, m_afnHeadTexture[8], "Head texture 09", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16014, m_afnHeadTexture[9], "Head texture 10", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16015, m_afnHeadTexture[10], "Head texture 11", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16016, m_afnHeadTexture[11], "Head texture 12", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16017, m_afnHeadTexture[12], "Head texture 13", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16018, m_afnHeadTexture[13], "Head texture 14", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16019, m_afnHeadTexture[14], "Head texture 15", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1601A, m_afnHeadTexture[15], "Head texture 16", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1601B, m_afnHeadTexture[16], "Head texture 17", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1601C, m_afnHeadTexture[17], "Head texture 18", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1601D, m_afnHeadTexture[18], "Head texture 19", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1601E, m_afnHeadTexture[19], "Head texture 20", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x1601F, m_afnHeadTexture[20], "Head texture 21", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16020, m_afnHeadTexture[21], "Head texture 22", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16021, m_afnHeadTexture[22], "Head texture 23", 0, BusColor),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x16022, m_afnHeadTexture[23], "Head texture 24", 0, BusColor),
};
VX_COMPONENTS(CCrateBus){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_SPAWNER_PROJECTILE, "EFNMClasses\\SpawnerProjectile.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FIGURE, "EFNMModelsZT\\Enemies\\Zedova\\Zedova.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FIGURE, "EFNMModelsZT\\Enemies\\Zedova\\Zedova.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BUS, "EFNMModelsZT\\CutSequences\\CrateBus\\CrateBus.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BUS, "EFNMModelsZT\\CutSequences\\CrateBus\\CrateBus.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEAD, "EFNMModelsZT\\Enemies\\Zedova\\Head.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HEAD, "EFNMModelsZT\\Enemies\\Zedova\\Head.tex"),
};
VX_STATE_TABLE(CCrateBus);
VX_CLASS_RECORD_PLAIN(CCrateBus, VX_PROPERTY_COUNT(CCrateBus), VX_COMPONENT_COUNT(CCrateBus),
                      CMovableModelEntity_DLLClass, CLASSNAME_CRATE_BUS, "Thumbnails\\Zedova.tbn",
                      CCrateBus::ClassId);

CCrateBus::CCrateBus() = default;
CCrateBus::~CCrateBus() = default;

void CCrateBus::SetDefaultProperties() {
  m_bActive = TRUE;
  m_fExplosionStretch = 1.0f;
  m_fSpare = 0.0f;
  m_strName = "Crate bus";
  m_iHeadsLeft = 0;
  m_bAfterBurner = FALSE;
  m_fStretch = 1.0f;
  for (CTFileName &fnm : m_afnHeadTexture)
    fnm = CTFileName();
  CMovableModelEntity::SetDefaultProperties();
}

// Loads the bomb effect and the head texture ahead of time, so the blow-up does not have to fetch
// them in the middle of play.
void CCrateBus::Precache() {
  CMovableModelEntity::Precache();
  GetClass()->PrecacheClass(CLASS_BASIC_EFFECT, BET_BOMB);
  GetClass()->PrecacheTexture(TEXTURE_HEAD);
}

// Names CEntity's version outright, which bypasses any override in the movable classes between.
void CCrateBus::GetLerpedPlacement(CPlacement3D &plLerped) const {
  CEntity::GetLerpedPlacement(plLerped);
}

const CTString &CCrateBus::GetName() const {
  return m_strName;
}

BOOL CCrateBus::IsTargetable() const {
  return TRUE;
}

BOOL CCrateBus::IsImportant() const {
  return TRUE;
}

// The trail is drawn for the parent and not for the bus itself, and only once the environment
// start event has set the flag.
void CCrateBus::RenderParticles() {
  CEntity *penParent = GetParent();
  if (m_bAfterBurner && penParent != nullptr)
    Particles_AfterBurner(penParent, AfterBurnerStart, AfterBurnerSize, AfterBurnerGradient);
}

// Places two columns at x -1 and +1, with rows 2.8 apart starting at -14.5. Figure 5 is odd and in
// row 2, so it sits at x 1 and z 5.6 - 14.5 = -8.9. The result is for an unstretched bus; callers
// multiply it by m_fStretch.
FLOAT3D CCrateBus::SeatOffset(INDEX iFigure, FLOAT fHeight) {
  return FLOAT3D(2.0f * FLOAT(iFigure % 2) - 1.0f, fHeight, 2.8f * FLOAT(iFigure / 2) - 14.5f);
}

// Returns null when the bus has no model or the seat is empty, as it is after ThrowHead.
CModelObject *CCrateBus::GetFigure(INDEX iFigure) const {
  CModelObject *pmo = GetModelObject();
  CAttachmentModelObject *pamo = pmo != nullptr ? pmo->GetAttachmentModel(iFigure) : nullptr;
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// The head hangs on the figure and not on the bus, so removing a figure takes its head along.
CModelObject *CCrateBus::GetHead(INDEX iFigure) const {
  CModelObject *pmoFigure = GetFigure(iFigure);
  CAttachmentModelObject *pamo =
      pmoFigure != nullptr ? pmoFigure->GetAttachmentModel(HeadAttachment) : nullptr;
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// The head textures are level data: loaded through the resource files, inside the data folder only; a file
// that does not load says why on the console and leaves the head its own texture.
void CCrateBus::InitializeHeads() {
  // The model is used without a check, so SetModel must have run before, as it does in Main.
  CModelObject &mo = *GetModelObject();
  // Starts from empty seats, so running this again does not add a second set of figures.
  mo.RemoveAllAttachmentModels();
  for (INDEX i = 0; i < Figures; i++) {
    AddAttachmentToModel(this, mo, i, MODEL_FIGURE, TEXTURE_FIGURE, 0, 0, 0);
    CModelObject *pmoFigure = GetFigure(i);
    if (pmoFigure == nullptr) continue;
    AddAttachmentToModel(this, *pmoFigure, HeadAttachment, MODEL_HEAD, TEXTURE_HEAD, 0, 0, 0);
    CModelObject *pmoHead = GetHead(i);
    if (pmoHead == nullptr) continue;
    if (!m_afnHeadTexture[i].IsEmpty()) SetTextureFromFile(*pmoHead, m_afnHeadTexture[i]);
    // Both draws are made for every figure, in this order, whichever table it takes.
    const INDEX iEven = INDEX(IRnd() % ARRAYCOUNT(EvenSeatIdles));
    // A draw of 20 would give 20 % 6 = 2 and idle 32 on an even seat, or 20 % 8 = 4 and idle 40 on
    // an odd one.
    const INDEX iOdd = INDEX(IRnd() % ARRAYCOUNT(OddSeatIdles));
    pmoFigure->PlayAnim(i % 2 != 0 ? OddSeatIdles[iOdd] : EvenSeatIdles[iEven], AOF_LOOPING);
    // Started a random while ago: a start ahead of now would hold the figure still until then.
    pmoFigure->OffsetPhase(IdlePhaseSpread * FRnd());
  }
}

// Replaces a seated figure with a flying head: a debris entity is created above the seat, given
// the head's model and launched. The whole figure then leaves the bus, even when no debris could
// be created.
void CCrateBus::ThrowHead(INDEX iFigure) {
  const FLOAT fHeight = FRnd() + HeadThrowHeight + m_fStretch;
  const FLOAT3D vAt = GetPlacement().pl_PositionVector + SeatOffset(iFigure, fHeight) * m_fStretch;
  CEntity *penDebris =
      GetWorld()->CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), CTFileName(DebrisClassFile));
  if (penDebris != nullptr) {
    ESpawnDebris eSpawn;
    eSpawn.eibtBodyType = EIBT_FLESH;
    eSpawn.pmdModel = GetModelDataForComponent(MODEL_HEAD);
    eSpawn.fSize = m_fStretch;
    eSpawn.ptdTexture = GetTextureDataForComponent(TEXTURE_HEAD);
    eSpawn.iModelAnim = 0;
    eSpawn.dptParticles = DebrisAfterBurner;
    eSpawn.betStain = BET_BLOODSTAINGROW;
    eSpawn.colDebris = WhiteColor;
    eSpawn.fDustStretch = HeadDustStretch;
    eSpawn.vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
    penDebris->Initialize(eSpawn);
    // Launching and spinning need the movable interface, so debris of another kind would simply
    // stay where it was created.
    if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(penDebris)) {
      // The draws in this order: the launch's three, then the spin's three.
      const FLOAT r1 = FRnd(), r2 = FRnd(), r3 = FRnd();
      // Sideways speeds lie between -30 and 30, while the upward one lies between 15 and 60, so a
      // head never starts downwards. Swapping the draws would change the flight for the same
      // random sequence.
      penMovable->LaunchAsFreeProjectile(FLOAT3D(r3 - 0.5f, 0.75f * r2 + 0.25f, r1 - 0.5f) * HeadLaunchSpeed,
                                         this);
      const FLOAT s1 = FRnd(), s2 = FRnd(), s3 = FRnd();
      // Each axis turns at between -100 and 100.
      penMovable->SetDesiredRotation(ANGLE3D(s3 - 0.5f, s2 - 0.5f, s1 - 0.5f) * HeadSpin);
    }
  }
  GetModelObject()->RemoveAttachmentModel(iFigure);
}

// Sets off three effects at one seat. The random height is drawn once, before the loop, so that
// they share the same spot, 1 to 2 units up before stretching.
void CCrateBus::SpawnExplosion(INDEX iFigure) {
  GetModelObject()->RemoveAttachmentModel(iFigure);
  m_iHeadsLeft--;
  const FLOAT3D vAt =
      GetPlacement().pl_PositionVector + SeatOffset(iFigure, FRnd() + ExplosionHeight) * m_fStretch;
  for (BasicEffectType bet : {BET_BOMB, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE}) {
    CEntity *penEffect = CreateEntity(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), CLASS_BASIC_EFFECT);
    // An effect that cannot be created is passed over and the others still appear.
    if (penEffect == nullptr) continue;
    ESpawnEffect eSpawn;
    eSpawn.betType = bet;
    eSpawn.vStretch = FLOAT3D(m_fExplosionStretch, m_fExplosionStretch, m_fExplosionStretch);
    eSpawn.colMultiplier = WhiteColor;
    penEffect->Initialize(eSpawn);
  }
}

// The order matters: models in range are told first, while the bus is still whole, then all heads
// are thrown, and the explosions follow on every ExplosionSeatStep-th seat.
BOOL CCrateBus::BlowUp(const CEntityEvent &) {
  SendRangeModelDestruction(this);
  for (INDEX i = 0; i < Figures; i++)
    ThrowHead(i);
  for (INDEX i = 0; i < Figures; i += ExplosionSeatStep)
    SpawnExplosion(i);
  // Hides the bus in play but keeps the entity alive until the timer runs out.
  SwitchToEditorModel();
  SetTimerAfter(BlowUpWait);
  Jump(StateBlowUp, StateBlowUp_01, FALSE, EBegin());
  return TRUE;
}

// Blown up, the bus takes every event while it waits to go: a second stop would throw its heads again, and an
// activation would show the wreck.
BOOL CCrateBus::H0x01600001_BlowUp_01(const CEntityEvent &ee) {
  // Only the timer leads on; other events are swallowed without effect.
  if (ee.ee_slEvent == EVENTCODE_ETimer) Jump(StateBlowUp_01, StateBlowUp_02, FALSE, EInternal());
  return TRUE;
}

BOOL CCrateBus::H0x01600002_BlowUp_02(const CEntityEvent &) {
  Destroy();
  Return(StateBlowUp_02, EVoid());
  return TRUE;
}

// An inactive bus is fully built too, just with an editor model, so a later activation only has to
// switch its appearance. The model has to be set before InitializeHeads, which attaches the
// figures to it.
BOOL CCrateBus::Main(const CEntityEvent &) {
  if (m_bActive) {
    InitAsModel();
  } else {
    InitAsEditorModel();
  }
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_BUS);
  SetModelMainTexture(TEXTURE_BUS);
  m_bAfterBurner = FALSE;
  InitializeHeads();
  GetModelObject()->StretchModel(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));
  // Announced once the model, its figures and its stretch are all settled.
  ModelChangeNotify();
  // The parent is looked up after this short wait and not here.
  SetTimerAfter(0.1f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// The parent's history of positions is kept from here on; a parent given later gets it when first drawn.
BOOL CCrateBus::H0x01600004_Main_02(const CEntityEvent &) {
  if (CEntity *penParent = GetParent()) Particles_AfterBurner_Prepare(penParent);
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// The bus lives until it blows up or the world ends; every event it does not name is taken here.
BOOL CCrateBus::H0x01600005_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStop:
    // BlowUp is entered as a called state, but it ends by destroying the bus, so normal event
    // handling is not taken up again.
    Call(StateMain_03, StateBlowUp, TRUE, EVoid());
    break;
  case EVENTCODE_EActivate:
    // Activation and deactivation change only the appearance and the flag; figures, idles and the
    // trail flag are left alone.
    SwitchToModel();
    m_bActive = TRUE;
    break;
  case EVENTCODE_EDeactivate:
    SwitchToEditorModel();
    m_bActive = FALSE;
    break;
  case EVENTCODE_EEnvironmentStart:
    // Stays set from here on, since only Main clears it; RenderParticles then draws the trail
    // whenever there is a parent.
    m_bAfterBurner = TRUE;
    break;
  default:
    break;
  }
  return TRUE;
}
