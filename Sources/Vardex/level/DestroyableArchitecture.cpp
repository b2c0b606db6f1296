/*
 * Breaks a brush in one of two ways. Ordinary damage passes the filter in ReceiveDamage to the
 * base class, and the resulting EDeath makes Main_01 call BlowUp, which throws stones.
 * EBrushDestroyedByDevil instead carries a blow direction, and Main_01 throws the modelled parts
 * of an obelisk or pylon and spawns an effector. m_fHealth doubles as a switch: both BlowUp and
 * ThrowParts set it to -1, after which ReceiveDamage ignores hits. Either way the wait ends in
 * Main_02, which returns from Main.
 */
#include "level/DestroyableArchitecture.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "level/ArchitectureEvents.h"
#include "level/MovingBrush.h"
#include "projectiles/Debris.h"

#include <Engine/World/Damage.h>

VX_PROPERTIES(CDestroyableArchitecture){
    VX_PROPERTY(EPT_STRING, nullptr, 0x6B01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6B02, m_fHealth, "Health", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EffectorEffectType_enum, 0x6B03, m_etType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x6B04, m_vDamageDir, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6B05, m_fStretch, "Stretch", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6B06, m_penGradient, "Gradient", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x6B0A, m_colDebrises, "Color of debrises", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x6B0B, m_ctDebrises, "Debris count", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6B0C, m_fCandyEffect, "Debris blow power", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6B0D, m_fCubeFactor, "Cube factor", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6B0E, m_bBlowupByDamager, "Blowup by Damager", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6B0F, m_fDustStretch, "Dust stretch", 0, VISIBLE_COLOR),
};
// The part tables below refer to these models by number, so an id changed here must be changed
// there too.
VX_COMPONENTS(CDestroyableArchitecture){
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_OBELISK, "EFNMModels\\CutSequences\\Obelisk\\Obelisk.tex"),
    VX_COMPONENT(ECT_MODEL, 0x6B0B, "EFNMModels\\CutSequences\\Obelisk\\Part01.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B0C, "EFNMModels\\CutSequences\\Obelisk\\Part02.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B0D, "EFNMModels\\CutSequences\\Obelisk\\Part03.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B0E, "EFNMModels\\CutSequences\\Obelisk\\Part04.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B0F, "EFNMModels\\CutSequences\\Obelisk\\Part05.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B10, "EFNMModels\\CutSequences\\Obelisk\\Part06.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B11, "EFNMModels\\CutSequences\\Obelisk\\Part07.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B12, "EFNMModels\\CutSequences\\Obelisk\\Part08.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B13, "EFNMModels\\CutSequences\\Obelisk\\Part09.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PYLON, "EFNMModels\\CutSequences\\Pylon\\Pylon.tex"),
    VX_COMPONENT(ECT_MODEL, 0x6B15, "EFNMModels\\CutSequences\\Pylon\\Part01.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B16, "EFNMModels\\CutSequences\\Pylon\\Part02.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B17, "EFNMModels\\CutSequences\\Pylon\\Part03.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B18, "EFNMModels\\CutSequences\\Pylon\\Part04.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B19, "EFNMModels\\CutSequences\\Pylon\\Part05.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B1A, "EFNMModels\\CutSequences\\Pylon\\Part06.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B1B, "EFNMModels\\CutSequences\\Pylon\\Part07.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B1C, "EFNMModels\\CutSequences\\Pylon\\Part08.mdl"),
    VX_COMPONENT(ECT_MODEL, 0x6B1D, "EFNMModels\\CutSequences\\Pylon\\Part09.mdl"),
    VX_COMPONENT(ECT_CLASS, CLASS_DEBRIS, "EFNMClasses\\Debris.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_EFFECTOR, "EFNMClasses\\Effector.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.tex"),
};
VX_STATE_TABLE(CDestroyableArchitecture);
VX_CLASS_RECORD_PLAIN(CDestroyableArchitecture, VX_PROPERTY_COUNT(CDestroyableArchitecture),
                      VX_COMPONENT_COUNT(CDestroyableArchitecture), CMovableBrushEntity_DLLClass,
                      CLASSNAME_DESTROYABLE_ARCHITECTURE, "Thumbnails\\DestroyableArchitecture.tbn", 107);

// Ordered from the top part down. The second coordinate is the height above the brush's position,
// and ThrowParts also derives launch and spin from it.
const CDestroyableArchitecture::CPart CDestroyableArchitecture::aObeliskParts[PARTS] = {
    {0x6B0B, TEXTURE_OBELISK, FLOAT3D(0.0f, 114.4989f, 0.0f)},
    {0x6B0C, TEXTURE_OBELISK, FLOAT3D(0.035f, 106.8628f, 0.0f)},
    {0x6B0D, TEXTURE_OBELISK, FLOAT3D(0.0f, 98.628f, 0.0f)},
    {0x6B0E, TEXTURE_OBELISK, FLOAT3D(0.0f, 90.4996f, 0.0f)},
    {0x6B0F, TEXTURE_OBELISK, FLOAT3D(0.0f, 82.174f, 0.0f)},
    {0x6B10, TEXTURE_OBELISK, FLOAT3D(0.0f, 71.0425f, 0.0f)},
    {0x6B11, TEXTURE_OBELISK, FLOAT3D(0.0f, 59.2f, 0.0f)},
    {0x6B12, TEXTURE_OBELISK, FLOAT3D(0.0f, 46.65f, 0.0f)},
    {0x6B13, TEXTURE_OBELISK, FLOAT3D(0.0f, 36.6f, 0.0f)},
};
// Not sorted by height: the parts spread sideways from about -23 to 22 and stand between about 28
// and 58 high.
const CDestroyableArchitecture::CPart CDestroyableArchitecture::aPylonParts[PARTS] = {
    {0x6B15, TEXTURE_PYLON, FLOAT3D(-17.3379f, 55.92f, 0.0f)},
    {0x6B16, TEXTURE_PYLON, FLOAT3D(-10.525f, 58.045f, 0.0f)},
    {0x6B17, TEXTURE_PYLON, FLOAT3D(-17.66f, 42.32f, 0.0f)},
    {0x6B18, TEXTURE_PYLON, FLOAT3D(-0.815f, 54.69f, 0.0f)},
    {0x6B19, TEXTURE_PYLON, FLOAT3D(14.795f, 51.65f, 0.0f)},
    {0x6B1A, TEXTURE_PYLON, FLOAT3D(0.02f, 36.18f, 0.0f)},
    {0x6B1B, TEXTURE_PYLON, FLOAT3D(-10.289f, 33.982f, 0.0f)},
    {0x6B1C, TEXTURE_PYLON, FLOAT3D(-22.9152f, 28.6205f, 0.0f)},
    {0x6B1D, TEXTURE_PYLON, FLOAT3D(21.932f, 47.2453f, 0.0f)},
};

namespace {

// The parts' launch and spin scale with how high a part stood, a part at this height (before "Stretch")
// counting as the top.
constexpr FLOAT PART_HEIGHT = 120.0f;
// Multiplies the launch vector after its height factor, so it is the speed for a vector of length
// 1 at a factor of 1.
constexpr FLOAT PART_LAUNCH = 160.0f;
// The draws are centred to run from -0.5 to 0.5, so the spin reaches at most 100 either way on an
// axis, and 150 for the pylon.
constexpr FLOAT OBELISK_SPIN = 200.0f;
constexpr FLOAT PYLON_SPIN = 300.0f;
// How long the effector plays the destruction.
constexpr FLOAT EFFECTOR_TIME = 6.0f;

// GetGradientName returns a reference, so its fixed texts live in statics that outlast the call.
const CTString &EmptyName() {
  static const CTString strEmpty;
  return strEmpty;
}
const CTString &MarkerNotSet() {
  static const CTString strNotSet = "Marker not set";
  return strNotSet;
}

} // namespace

CDestroyableArchitecture::CDestroyableArchitecture() = default;
CDestroyableArchitecture::~CDestroyableArchitecture() = default;

// Loads the stones, debris and effector for any type, but the part models just for the type chosen
// in m_etType. Another type has no part table and stops early.
void CDestroyableArchitecture::Precache() {
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheClass(CLASS_DEBRIS);
  pdec->PrecacheClass(CLASS_EFFECTOR);
  pdec->PrecacheModel(MODEL_STONE);
  pdec->PrecacheTexture(TEXTURE_STONE);
  const CPart *apa = m_etType == EFT_DESTROY_OBELISK ? aObeliskParts
                     : m_etType == EFT_DESTROY_PYLON ? aPylonParts
                                                     : nullptr;
  if (apa == nullptr) return;
  // One texture is enough, because all rows of a table share it.
  pdec->PrecacheTexture(apa[0].pa_idTexture);
  for (INDEX i = 0; i < PARTS; i++)
    pdec->PrecacheModel(apa[i].pa_idModel);
}

void CDestroyableArchitecture::SetDefaultProperties() {
  m_strName = "DestroyableArchitecture";
  // Damage cannot destroy the brush until the level gives it a health of 0 or more.
  m_fHealth = -1.0f;
  m_etType = EFT_DESTROY_OBELISK;
  m_vDamageDir = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fStretch = 1.0f;
  m_penGradient = nullptr;
  m_colDebrises = 0xFFFFFF00UL;
  m_ctDebrises = 12;
  m_fCandyEffect = 0.0f;
  m_fCubeFactor = 1.0f;
  m_bBlowupByDamager = FALSE;
  m_fDustStretch = 0.0f;
  CMovableBrushEntity::SetDefaultProperties();
}

SLONG CDestroyableArchitecture::GetUsedMemory() {
  // Adds what this class holds beyond its base, plus the characters of the name, which are stored
  // outside the object.
  return CMovableBrushEntity::GetUsedMemory() +
         (SLONG)(sizeof(CDestroyableArchitecture) - sizeof(CMovableBrushEntity)) + (SLONG)m_strName.Length();
}

const CTString &CDestroyableArchitecture::GetName() const {
  return m_strName;
}

BOOL CDestroyableArchitecture::IsTargetable() const {
  return TRUE;
}

// The offset tells which pointer property is being set. A null target is refused for every
// property, and those other than m_penGradient are left to the base class.
BOOL CDestroyableArchitecture::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  if (penTarget == nullptr) return FALSE;
  if (slPropertyOffset == (SLONG)offsetof(CDestroyableArchitecture, m_penGradient))
    return IsDerivedFromClass(penTarget, CLASSNAME_GRADIENT_MARKER);
  return CMovableBrushEntity::IsTargetValid(slPropertyOffset, penTarget);
}

// Slot 1 without a marker gives a visible hint instead of an empty name.
const CTString &CDestroyableArchitecture::GetGradientName(INDEX iGradient) {
  if (iGradient != 1) return EmptyName();
  if (m_penGradient != nullptr) return m_penGradient->GetName();
  return MarkerNotSet();
}

BOOL CDestroyableArchitecture::GetGradient(INDEX iGradient, CGradientParameters &gpGradient) {
  if (iGradient != 1 || m_penGradient == nullptr) return FALSE;
  // Slot 1 of this brush maps to gradient 0 of the marker. When FALSE is returned above,
  // gpGradient is left unwritten.
  return m_penGradient->GetGradient(0, gpGradient);
}

// Filters by damage type before the base class sees the hit. With m_bBlowupByDamager set,
// DMT_DAMAGER alone passes; without it, explosions, projectiles and cannonballs pass and
// DMT_DAMAGER is refused.
void CDestroyableArchitecture::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                             const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // Tests the m_fHealth property, not the running health set by SetHealth, so it stays open until
  // the brush breaks.
  if (m_fHealth < 0.0f) return;
  if (m_bBlowupByDamager) {
    if (dmtType != DMT_DAMAGER) return;
  } else if (dmtType != DMT_EXPLOSION && dmtType != DMT_PROJECTILE && dmtType != DMT_CANNONBALL) {
    return;
  }
  CMovableBrushEntity::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

// Reached through EDeath. The stones are thrown before LeaveBrushRemains changes the brush they
// come from.
void CDestroyableArchitecture::BlowUp() {
  // At least one stone, whatever the count says.
  const INDEX ctDebrises = m_ctDebrises > 0 ? m_ctDebrises : 1;
  ThrowBrushStones(this, ctDebrises, m_fCubeFactor, m_fCandyEffect, m_colDebrises, MODEL_STONE,
                   TEXTURE_STONE);
  // Lets entities attached to the brush react to its destruction; ThrowParts does the same on the
  // other path.
  SendToChildren(this, EBrushDestroyed());
  // Closes the gate in ReceiveDamage, so later hits cannot blow up the remains again.
  m_fHealth = -1.0f;
  LeaveBrushRemains(this);
  SendRangeModelDestruction(this);
}

// Creates one debris entity per table row where that part stood, then launches and spins it.
// Offsets are added along the world axes, without the brush's own orientation. A part that cannot
// be created is skipped and the rest still fly.
void CDestroyableArchitecture::ThrowParts(const CPart (&aParts)[PARTS], BOOL bPylon) {
  const FLOAT3D vBase = GetPlacement().pl_PositionVector;
  for (const CPart &pa : aParts) {
    // The stretched height as a share of 120. The top obelisk part at 114.4989 gives about 0.954
    // with a stretch of 1, and about 0.477 with a stretch of 0.5.
    const FLOAT c = pa.pa_vOffset(2) * m_fStretch / PART_HEIGHT;
    CEntity *penDebris =
        CreateEntity(CPlacement3D(vBase + pa.pa_vOffset * m_fStretch, ANGLE3D()), CLASS_DEBRIS);
    if (penDebris == nullptr) continue;
    ESpawnDebris eSpawn;
    eSpawn.eibtBodyType = EIBT_ROCK;
    eSpawn.pmdModel = GetModelDataForComponent(pa.pa_idModel);
    eSpawn.ptdTexture = GetTextureDataForComponent(pa.pa_idTexture);
    eSpawn.iModelAnim = 0;
    // The same factor scales the offsets above, so the parts keep fitting together at any stretch.
    eSpawn.fSize = m_fStretch;
    eSpawn.dptParticles = DebrisNoTrail;
    eSpawn.betStain = BET_NONE;
    eSpawn.colDebris = 0xFFFFFFFFUL;
    eSpawn.fDustStretch = m_fDustStretch;
    eSpawn.vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
    penDebris->Initialize(eSpawn);
    // CreateEntity returns a plain CEntity, while launching and spinning need a movable one.
    CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(penDebris);
    if (penMovable == nullptr) continue;
    // Each draw in its own order: the launch's two, then the spin's three.
    if (!bPylon) {
      // Separate variables fix the order of the draws. As constructor arguments their order would
      // be left open by C++, and the same random sequence could give different vectors.
      const FLOAT r1 = FRnd(), r2 = FRnd();
      // Sideways only, and stronger the lower the part stood: with a stretch of 1 the top part
      // gets at most about 3.7 on an axis, the lowest, at 36.6, about 55.6. The obelisk's base
      // bursts outward while its top drops nearly straight.
      penMovable->LaunchAsFreeProjectile(FLOAT3D(r1 - 0.5f, 0.0f, r2 - 0.5f) * (1.0f - c) * PART_LAUNCH,
                                         this);
      const FLOAT r3 = FRnd(), r4 = FRnd(), r5 = FRnd();
      // The middle angle, the pitch, fades with height in the same way; the other two do not
      // depend on it.
      penMovable->SetDesiredRotation(ANGLE3D(r3 - 0.5f, (r4 - 0.5f) * (1.0f - c), r5 - 0.5f) * OBELISK_SPIN);
    } else {
      const FLOAT r1 = FRnd(), r2 = FRnd();
      // Here higher parts fly faster, mostly along the blow, which counts double. For a blow of
      // (1, 0, 0) the part at 58.045 gets about 116 to 193 along x with a stretch of 1. The z draw
      // is not centred, so the scatter leans towards positive z.
      penMovable->LaunchAsFreeProjectile(
          (m_vDamageDir * 2.0f + FLOAT3D(r1 - 0.5f, 0.0f, r2)) * c * PART_LAUNCH, this);
      const FLOAT r3 = FRnd(), r4 = FRnd(), r5 = FRnd();
      penMovable->SetDesiredRotation(ANGLE3D(r3 - 0.5f, (r4 - 0.5f) * c, r5 - 0.5f) * PYLON_SPIN);
    }
  }
  SendToChildren(this, EBrushDestroyed());
  m_fHealth = -1.0f;
}

// Created at the brush's own placement. If creation fails, the destruction goes on without the
// effect.
void CDestroyableArchitecture::SpawnEffector(EffectorEffectType etType, const FLOAT3D &vDirection) {
  CEntity *penEffector = CreateEntity(GetPlacement(), CLASS_EFFECTOR);
  if (penEffector == nullptr) return;
  ESpawnEffector eSpawn;
  eSpawn.eType = etType;
  eSpawn.vDirection = vDirection;
  eSpawn.tmLifeTime = EFFECTOR_TIME;
  penEffector->Initialize(eSpawn);
}

BOOL CDestroyableArchitecture::Main(const CEntityEvent &) {
  InitAsBrush();
  SetPhysicsFlags(EPF_MOVING_BRUSH);
  SetCollisionFlags(ECF_MOVING_BRUSH);
  // Never zoning.
  SetFlags(GetFlags() & ~ENF_ZONING);
  // Copies the level's setting into the running health that damage is taken from; m_fHealth itself
  // stays as the switch.
  SetHealth(m_fHealth);
  UnsetTimer();
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Waits for whatever ends the brush. Each ending stops the timer and moves to Main_02, so the
// brush breaks at most once; events not listed are reported as unhandled.
BOOL CDestroyableArchitecture::H0x006b0000_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EBrushDestroyedByDevil:
    // Stored first, because ThrowParts reads it for the pylon's launch instead of taking it as an
    // argument.
    m_vDamageDir = static_cast<const EBrushDestroyedByDevil &>(ee).vDirection;
    if (m_etType == EFT_DESTROY_OBELISK) {
      ThrowParts(aObeliskParts, FALSE);
      LeaveBrushRemains(this);
      // The obelisk's parts scatter without regard to the blow, so its effector gets no direction
      // either.
      SpawnEffector(EFT_DESTROY_OBELISK, FLOAT3D(0.0f, 0.0f, 0.0f));
    } else if (m_etType == EFT_DESTROY_PYLON) {
      ThrowParts(aPylonParts, TRUE);
      SpawnEffector(EFT_DESTROY_PYLON, m_vDamageDir);
      LeaveBrushRemains(this);
    }
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EDeath:
    BlowUp();
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  // Ends the wait without stones, parts or effector.
  case EVENTCODE_EReturn:
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CDestroyableArchitecture::H0x006b0001_Main_02(const CEntityEvent &) {
  Return(StateMain_02, EVoid());
  return TRUE;
}
