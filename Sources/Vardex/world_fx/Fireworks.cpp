/*
 * Answers a trigger with a whizz and, when that sound has run its length, a bang and a ball of
 * sparks at a random point nearby. Main readies the emitter and then waits for triggers, each of
 * which calls Burst. Burst_02 only adds sparks to m_emParticles; their flight is worked out in
 * RenderParticles, which shares that emitter. The speed a spark keeps comes from its age, through
 * SparkSpeed.
 */
#include "world_fx/Fireworks.h"

#include "common/ClassNames.h"
#include "common/Rand15.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
constexpr COLOR FireworksColor = 0x7F0000FFUL;
// The sparks' flight: they leave at this speed and slow down by the boost law to the drift below.
constexpr FLOAT SparkLaunchSpeed = 32.0f;
constexpr FLOAT SparkDrift = 4.0f;
constexpr TIME BoostEnd = 6.0f;
constexpr FLOAT BoostBase = 0.421f;
constexpr FLOAT BoostFactor = 1.77f * 32.0f;
// The emitter's gravity while sparks are added and while they fly.
const FLOAT3D BurstGravity(0.0f, 0.0f, 0.0f);
const FLOAT3D FlightGravity(0.0f, -10.0f, 0.0f);
// The rows of the fireworks colour table.
constexpr INDEX ColorRows = 16;
} // namespace

VX_PROPERTIES(CFireworks){
    VX_PROPERTY(EPT_RANGE, nullptr, 0x26801, m_rRndRadius, "Random radius", 0, FireworksColor),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x2680A, m_soWhizz, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x2680B, m_soBang, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2680C, m_tmExplosion, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x26814, m_strName, "Name", 'N', FireworksColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26832, m_tmLastAnimated, "", 0, 0),
};
VX_COMPONENTS(CFireworks){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_WHIZZ, "EFNMSoundsZT\\Misc\\Whizz.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BANG, "EFNMSoundsZT\\Misc\\Firecrackers.wav"),
};
VX_STATE_TABLE(CFireworks);
VX_CLASS_RECORD_PLAIN(CFireworks, VX_PROPERTY_COUNT(CFireworks), VX_COMPONENT_COUNT(CFireworks),
                      CRationalEntity_DLLClass, CLASSNAME_FIREWORKS, "Thumbnails\\Eruptor.tbn", 616);

CFireworks::CFireworks() = default;
CFireworks::~CFireworks() = default;

void CFireworks::SetDefaultProperties() {
  m_rRndRadius = 50.0f;
  m_soWhizz.SetOwner(this);
  m_soBang.SetOwner(this);
  m_tmExplosion = 0.0f;
  m_strName = "";
  m_tmLastAnimated = 0.0f;
  CRationalEntity::SetDefaultProperties();
}

void CFireworks::Read_t(CTStream *pstr) {
  CRationalEntity::Read_t(pstr);
  // The emitter is not in the property table, so it is streamed by hand after the base class;
  // Write_t must keep the same order or saved data will not read back.
  m_emParticles.Read_t(*pstr);
}

void CFireworks::Write_t(CTStream *pstr) {
  CRationalEntity::Write_t(pstr);
  m_emParticles.Write_t(*pstr);
}

const CTString &CFireworks::GetName() const {
  return m_strName;
}

BOOL CFireworks::IsTargetable() const {
  return TRUE;
}

FLOAT CFireworks::SparkSpeed(TIME tmAge) {
  // The boost decays with age. At 0 s it is 56.64, giving 60.64 with the drift; at 1 s 23.85,
  // giving 27.85; at 2 s 10.04, giving 14.04. Just before 6 s about 0.32 is left, which is then
  // dropped so that only the drift of 4 remains. A slightly negative age, possible for a spark
  // born ahead of the tick, gives a little more than the speed at 0 s.
  const FLOAT fBoost = tmAge >= BoostEnd ? 0.0f : std::pow(BoostBase, tmAge) * BoostFactor;
  return fBoost + SparkDrift;
}

void CFireworks::RenderParticles() {
  const TIME tmNow = _pTimer->CurrentTick();
  // CurrentTick stands still between ticks, so further frames of the same tick skip the movement
  // and only draw.
  if (tmNow > m_tmLastAnimated) {
    // A burst leaves the emitter's gravity at zero, so the fall has to be put back before the
    // sparks are moved.
    m_emParticles.em_vG = FlightGravity;
    m_emParticles.AnimateParticles();
    m_tmLastAnimated = tmNow;
    for (CEmittedParticle &ep : m_emParticles.em_aepParticles) {
      // Entries with a negative emission time are passed over, so no age or speed is worked out
      // for them.
      if (ep.ep_tmEmitted < 0.0f) continue;
      FLOAT3D vDir = ep.ep_vSpeed;
      vDir.SafeNormalize();
      // Only the direction of the old velocity is kept. Gravity can therefore bend a spark's path,
      // but its pace follows from its age alone.
      ep.ep_vSpeed = vDir * SparkSpeed(tmNow - ep.ep_tmEmitted);
    }
  }
  m_emParticles.RenderParticles();
}

BOOL CFireworks::Burst(const CEntityEvent &) {
  PlaySound(m_soWhizz, SOUND_WHIZZ, 0);
  SetTimerAfter(GetSoundLength(SOUND_WHIZZ));
  Jump(StateBurst, StateBurst_01, FALSE, EBegin());
  return TRUE;
}

BOOL CFireworks::H0x02680002_Burst_02(const CEntityEvent &) {
  PlaySound(m_soBang, SOUND_BANG, 0);
  const FLOAT fX = RandUnit() - 0.5f;
  const FLOAT fY = RandUnit() - 0.5f;
  const FLOAT fZ = RandUnit() - 0.5f;
  // With RandUnit running from 0 to 1, each axis is shifted by at most half of m_rRndRadius, so
  // the default 50 spreads the centres through a cube reaching 25 to each side.
  const FLOAT3D vCentre = GetPlacement().pl_PositionVector + FLOAT3D(fX, fY, fZ) * m_rRndRadius;
  m_emParticles.em_vG = BurstGravity;
  m_emParticles.em_iGlobal = INDEX(FRnd() * ColorRows);
  m_emParticles.em_colGlobal = 0xFFFFFFFFUL;
  const TIME tmNow = _pTimer->CurrentTick();
  m_tmExplosion = tmNow;
  // Births are spread over two ticks with half a slot of jitter either way. With a tick of 0.05 s,
  // spark 0 is born within 0.0004 s of now and spark 64 about 0.05 s later.
  for (INDEX i = 0; i < SparksPerBurst; i++) {
    // The draws come in this order, so a burst repeats exactly from the same random state.
    const TIME tmBirth = tmNow + 2.0f * CTimer::TickQuantum * (FLOAT(i) + RandUnit() - 0.5f) / SparksPerBurst;
    // Lives run from 3 to 5 seconds, and the stretch below from about 2.19 to 2.81.
    const TIME tmLife = 4.0f + 2.0f * (RandUnit() - 0.5f);
    const FLOAT fStretch = 2.5f * (1.0f + 0.25f * (RandUnit() - 0.5f));
    const FLOAT fDirX = RandUnit() - 0.5f;
    const FLOAT fDirY = RandUnit() - 0.5f;
    const FLOAT fDirZ = RandUnit() - 0.5f;
    FLOAT3D vDir(fDirX, fDirY, fDirZ);
    vDir.SafeNormalize();
    const FLOAT fRotSpeed = (RandUnit() - 0.5f) * 360.0f;
    const FLOAT fRot = (RandUnit() - 0.5f) * 360.0f;
    m_emParticles.AddParticle(vCentre, vDir * SparkLaunchSpeed, fRot, fRotSpeed, tmBirth, tmLife, fStretch,
                              0xFFFFFFFFUL);
  }
  Return(StateBurst_02, EVoid());
  return TRUE;
}

BOOL CFireworks::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  GetModelObject()->StretchModel(FLOAT3D(4.0f, 4.0f, 4.0f));
  ModelChangeNotify();
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// The emitter is initialised and given its type before Main_03 begins to take triggers, so a burst
// does not add sparks to an unprepared emitter.
BOOL CFireworks::H0x02680004_Main_02(const CEntityEvent &) {
  m_emParticles.Initialize(this);
  m_emParticles.em_iEmiterType = ET_FIREWORKS01;
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Every event is taken here; a trigger during a whizz starts another burst at once.
BOOL CFireworks::H0x02680005_Main_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) Call(StateMain_03, StateBurst, TRUE, EVoid());
  return TRUE;
}

BOOL CFireworks::H0x02680006_Main_04(const CEntityEvent &) {
  Return(StateMain_04, EVoid());
  return TRUE;
}
