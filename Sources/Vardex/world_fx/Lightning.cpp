/*
 * Runs a lightning strike for a trigger: it picks a thunder, flashes, and holds until the sound's
 * time is up. Main checks the controller and the target and ends for good if either is missing or
 * the target has the wrong class; otherwise Main_02 waits for triggers and calls Strike. Strike
 * leaves its choice in m_iThunder, from which the later states take the sound and its length.
 * Flash stamps m_tmBoltStart, and RenderParticles decides from that stamp whether the bolt is
 * visible.
 */
#include "world_fx/Lightning.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "common/SessionProperties.h"
#include "level/AnimationChanger.h"
#include "particles/Particles.h"
#include "presentation/Light.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cstddef>

constexpr COLOR MarkerColor = 0x0000FFFFUL;
constexpr COLOR LightColor = 0x00FFFFFFUL;

VX_PROPERTIES(CLightning){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25F01, m_penTarget, "Target", 'T', MarkerColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25F02, m_penWSC, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x25F03, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25F04, m_tmBoltStart, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x25F05, m_soThunder, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25F06, m_bBackground, "Background", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x25F07, m_penLight, "Light", 'L', LightColor),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x25F08, m_iLightAnim, "Light Animation", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x25F09, m_iThunder, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25F0A, m_fLightningPower, "Lightning power", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25F0B, m_fSoundDelay, "Sound delay", 'D', VISIBLE_COLOR),
};
VX_COMPONENTS(CLightning){
    VX_COMPONENT(ECT_MODEL, MODEL_TELEPORT, "EFNMModels\\Editor\\Teleport.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOUNDING_BOX, "EFNMModels\\Editor\\BoundingBox.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_THUNDER1, "EFNMSounds\\Environment\\Thunders\\Thunder1.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_THUNDER2, "EFNMSounds\\Environment\\Thunders\\Thunder2.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_THUNDER3, "EFNMSounds\\Environment\\Thunders\\Thunder3.wav"),
};
VX_STATE_TABLE(CLightning);
VX_CLASS_RECORD_PLAIN(CLightning, VX_PROPERTY_COUNT(CLightning), VX_COMPONENT_COUNT(CLightning),
                      CMovableModelEntity_DLLClass, CLASSNAME_LIGHTNING, "Thumbnails\\Lightning.tbn",
                      CLightning::ClassId);

namespace {

// The thunders: a sound and how long it rumbles before the flash.
struct Thunder {
  ULONG th_ulSound;
  TIME th_tmLeadIn;
};
constexpr Thunder _athThunders[] = {
    {CLightning::SOUND_THUNDER1, 0.6f},
    {CLightning::SOUND_THUNDER2, 0.0f},
    {CLightning::SOUND_THUNDER3, 0.0f},
};
// A delayed thunder is always the first one, whose rumble comes before the flash.
constexpr INDEX DelayedThunder = 0;

const Thunder &ThunderOf(INDEX iRow) {
  // A row outside the table is pulled to its nearest end, so -1 gives row 0 and 5 gives row 2, and
  // the lookup stays inside the array.
  return _athThunders[Clamp(iRow, INDEX(0), INDEX(ARRAYCOUNT(_athThunders)) - 1)];
}

} // namespace

CLightning::CLightning() = default;
CLightning::~CLightning() = default;

void CLightning::Precache() {
  CMovableModelEntity::Precache();
  // Which thunder plays is settled only at the strike, so all three are loaded beforehand.
  GetClass()->PrecacheSounds({SOUND_THUNDER1, SOUND_THUNDER2, SOUND_THUNDER3});
}

void CLightning::SetDefaultProperties() {
  m_penTarget = nullptr;
  m_penWSC = nullptr;
  m_strName = "Lightning";
  m_tmBoltStart = -1.0f;
  VX_OWN_SOUND_OBJECTS(CLightning);
  m_bBackground = FALSE;
  m_penLight = nullptr;
  m_iLightAnim = 0;
  m_iThunder = 0;
  m_fLightningPower = 1.0f;
  m_fSoundDelay = 0.0f;
  CMovableModelEntity::SetDefaultProperties();
}

const CTString &CLightning::GetName() const {
  return m_strName;
}

BOOL CLightning::IsTargetable() const {
  return TRUE;
}

CAnimData *CLightning::GetAnimData(SLONG slPropertyOffset) {
  // Only the light animation property has data to offer, and only with a light set; other offsets
  // get null without asking the base class.
  if (slPropertyOffset != (SLONG)offsetof(CLightning, m_iLightAnim) || m_penLight == nullptr) return nullptr;
  if (CLight *penLight = VX_AS(CLight, m_penLight);
      penLight != nullptr && IsOfClass(penLight, CLASSNAME_LIGHT)) {
    return penLight->m_aoLightAnimation.GetData();
  }
  ReportLevelData(
      this, "Light",
      FormatString(Translate("ETRSTarget '%s' is not of light class!"), m_penLight->GetName().c_str()), "");
  return nullptr;
}

void CLightning::RenderParticles() {
  if (m_penTarget == nullptr) return;
  // The interpolated time also moves between ticks, so the bolt's age grows smoothly from frame to
  // frame. Both limits are exclusive: at an age of exactly 0 or 1.5 nothing is drawn.
  const TIME t = _pTimer->GetLerpedCurrentTick() - m_tmBoltStart;
  if (t > 0.0f && t < BoltTime) {
    Particles_Lightning(GetPlacement().pl_PositionVector, m_penTarget->GetPlacement().pl_PositionVector,
                        m_tmBoltStart);
  }
}

// The bolt, the world and the light start from the same tick. The controller and the light may
// each be absent, and then that part of the flash is left out.
void CLightning::Flash() {
  const TIME tmNow = _pTimer->CurrentTick();
  m_tmBoltStart = tmNow;
  if (CWorldSettingsController *pwsc = VX_AS(CWorldSettingsController, m_penWSC)) {
    pwsc->m_tmLightningStart = tmNow;
    pwsc->m_fLightningPower = m_fLightningPower;
  }
  if (m_penLight != nullptr) {
    EChangeAnim eChange;
    eChange.iLightAnim = m_iLightAnim;
    // Without looping, the light plays its animation once for each strike.
    eChange.bLightLoop = FALSE;
    m_penLight->SendEvent(eChange);
  }
}

TIME CLightning::ThunderRest() {
  const Thunder &th = ThunderOf(m_iThunder);
  return GetSoundLength(th.th_ulSound) - th.th_tmLeadIn;
}

BOOL CLightning::Strike(const CEntityEvent &) {
  // The remainder is 0 or 1, so an immediate thunder is row 1 or 2; row 0 is kept for a strike
  // with a sound delay.
  m_iThunder = INDEX(IRnd() % 2) + 1;
  if (m_fSoundDelay != 0.0f) m_iThunder = DelayedThunder;
  // The volume follows the power, so 0.5 gives 0.75 on both channels and full power 1.5. Volume
  // and pitch are set here once, on the object that Strike_04 also plays, so they hold for a
  // delayed thunder too. The pitch varies from 0.9 to 1.2.
  m_soThunder.SetVolume(1.5f * m_fLightningPower, 1.5f * m_fLightningPower);
  m_soThunder.SetPitch(0.9f + 0.3f * FRnd());
  const Thunder &th = ThunderOf(m_iThunder);
  if (m_fSoundDelay == 0.0f) PlaySoundA(m_soThunder, th.th_ulSound, 0);
  // A delayed strike uses row 0 and so waits its 0.6 s before the flash: with a delay of 2 s the
  // flash comes 0.6 s after the trigger and the thunder at 2.6 s. Rows 1 and 2 have no lead-in and
  // go straight to the flash, without a timer.
  if (th.th_tmLeadIn > 0.0f) {
    SetTimerAfter(th.th_tmLeadIn);
    Jump(StateStrike, StateStrike_01, FALSE, EBegin());
  } else {
    Jump(StateStrike, StateStrike_02, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CLightning::H0x025f0002_Strike_02(const CEntityEvent &) {
  Flash();
  if (m_fSoundDelay != 0.0f) {
    SetTimerAfter(m_fSoundDelay);
    Jump(StateStrike_02, StateStrike_03, FALSE, EBegin());
  } else {
    // Without a delay the row is 1 or 2, whose lead-in is zero, so this wait is the sound's whole
    // length.
    SetTimerAfter(ThunderRest());
    Jump(StateStrike_02, StateStrike_05, FALSE, EBegin());
  }
  return TRUE;
}

// The delayed thunder.
BOOL CLightning::H0x025f0004_Strike_04(const CEntityEvent &) {
  PlaySoundA(m_soThunder, ThunderOf(m_iThunder).th_ulSound, 0);
  SetTimerAfter(ThunderRest());
  Jump(StateStrike_04, StateStrike_05, FALSE, EBegin());
  return TRUE;
}

// The rest of the thunder takes every event: a trigger now is lost.
BOOL CLightning::H0x025f0005_Strike_05(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETimer) {
    Return(StateStrike_05, EReturn());
  }
  return TRUE;
}

BOOL CLightning::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_TELEPORT, TEXTURE_BOUNDING_BOX);
  // The flag is cleared as well as set, so turning the property off takes effect when Main runs
  // again.
  SetFlags(m_bBackground ? GetFlags() | ENF_BACKGROUND : GetFlags() & ~ENF_BACKGROUND);
  m_penWSC = GetWSC(this);
  CEntity *penTarget = m_penTarget.get();
  // Lacking a controller or a target, the entity ends here without a report and answers no
  // triggers. A target of the wrong class ends it too, but is reported.
  if (m_penWSC == nullptr || penTarget == nullptr) {
    Return(StateMain, EVoid());
    return TRUE;
  }
  if (!IsOfClass(penTarget, CLASSNAME_MARKER)) {
    ReportLevelData(
        this, "Target",
        FormatString(Translate("ETRSTarget '%s' is not of Marker class!"), penTarget->GetName().c_str()),
        "no strikes");
    Return(StateMain, EVoid());
    return TRUE;
  }
  // The editor's model reaches from here to the marker.
  const FLOAT3D vToTarget = penTarget->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
  // A marker on the very same spot gives no direction, and dividing by its zero distance would
  // spoil the angles, so the orientation then stays as it was.
  if (vToTarget.Length() > 0.0f) {
    CPlacement3D pl = GetPlacement();
    DirectionVectorToAngles(vToTarget / vToTarget.Length(), pl.pl_OrientationAngle);
    SetPlacement(pl);
  }
  if (CModelObject *pmo = GetModelObject()) {
    // An entity faces along its negative z axis, hence the minus sign: a marker 20 away gives a z
    // stretch of -20.
    pmo->StretchModel(FLOAT3D(1.0f, 1.0f, -vToTarget.Length()));
    ModelChangeNotify();
  }
  // Limited before the first strike can happen, since Strike scales the volume by it and Flash
  // hands it to the controller unchecked.
  m_fLightningPower = Clamp(m_fLightningPower, 0.0f, 1.0f);
  SetTimerAfter(0.1f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CLightning::H0x025f0007_Main_02(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) Call(StateMain_02, StateStrike, FALSE, EVoid());
  return TRUE;
}
