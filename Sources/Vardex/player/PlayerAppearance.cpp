// How a player looks from outside: its render model faded by appearing, the spawn shield, the connection and
// invisibility; the light it carries; the effects drawn around it from its three rings of launch data; and
// its voice's pitch.
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "player/ModelConfig.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Each time the model is wanted for drawing, the animator poses the player's own model, m_moRender
// is brought in line with it, and only that copy gets the opacity worked out from the timers.
// Effects work in two halves: the Add methods write a launch record with its start tick into a
// ring, and the Render methods later decide by age what is still drawn. A changed character is put
// on m_moRender too, after which the weapon has to be mirrored again. This mask tells whose view
// is being rendered, and a player compares it with its own bit.
ULONG _ulPlayerRenderingMask = 0;

namespace {

// A player fades in over this long after it appears.
constexpr TIME AppearFadeTime = 5.0f;
// The spawn shield blinks twice a second between three quarters and full opacity.
constexpr TIME SpawnBlinkPeriod = 0.5f;
// An unconnected player pulses slowly between transparent and half opacity.
constexpr TIME UnconnectedPulsePeriod = 2.0f;
// Invisibility: the last seconds pulse once a second; other viewers see the pulse only at the very end.
constexpr TIME InvisibleWarnTime = 3.0f;
constexpr TIME InvisibleOthersSeeTime = 1.28f;
// Alphas out of 255: the base plus the pulse at its peak, so the player sees itself between 85 and
// 254.
constexpr FLOAT InvisibleOwnAlpha = 85.0f;
constexpr FLOAT InvisibleOwnPulse = 169.0f;
// Others see a fainter 17, with the same peak of 254 once the pulse reaches them.
constexpr FLOAT InvisibleOthersAlpha = 17.0f;
constexpr FLOAT InvisibleOthersPulse = 237.0f;

constexpr RANGE PlayerLightHotSpot = 1.0f;
constexpr RANGE PlayerLightFallOff = 2.5f;
constexpr COLOR PlayerLightColor = 0xFFFFFF00UL;

// How long the melee sprays are drawn after they start, and how much weaker other viewers see them.
constexpr TIME BulletSprayTime = 1.25f;
constexpr TIME GoreSprayTime = 2.0f;
// Scales the direction of a bullet spray and the damage power of a gore spray.
constexpr FLOAT ThirdPersonSprayPower = 0.4f;

// The power-up glows others see on a player; both power-ups together glow in their own colour.
constexpr FLOAT PowerUpGlowSize = 0.15f;
constexpr FLOAT PowerUpGlowStep = 2.0f;
constexpr FLOAT PowerUpGlowOffset = 0.03f;
constexpr COLOR BothPowerUpsGlow = 0xFF00FF00UL;
constexpr COLOR InvulnerableGlow = 0x3333FF00UL;
constexpr COLOR DamageBoostGlow = 0xFF777700UL;
constexpr FLOAT AfterBurnerSize = 0.3f;
// Where a sniper shot's trail starts, from the bullet's source in the body's frame.
const FLOAT3D SniperResidueOffset(0.0f, 0.1f, -0.4f);

// Outside cooperative games the ambient light of a player is at least this bright (HSV value).
constexpr UBYTE MinAmbientValue = 22;

// Far enough back that a record with this start has outlived both spray times: -100 + 2 is below
// any game time from 0 on.
constexpr TIME FreeLaunchSlot = -100.0f;

// The alpha is the lowest byte of a colour. Clamping comes before the conversion, so a value such
// as 300 ends as 0xFF and cannot spill into the colour bytes.
COLOR WithAlpha(COLOR col, FLOAT fAlpha) {
  return (col & 0xFFFFFF00UL) | (ULONG)std::clamp(fAlpha, 0.0f, 255.0f);
}

// Next slot of a ring, wrapping.
INDEX Advance(INDEX &iNext) {
  // The slot before the step is handed out, and the index wraps from the last slot to 0. Nothing
  // checks whether the slot is still in use: when the ring is full, the oldest record is
  // overwritten.
  const INDEX iSlot = iNext;
  iNext = (iNext + 1) % PLAYER_LAUNCH_RING_SIZE;
  return iSlot;
}

} // namespace

// --- the render model ---

CModelObject *CPlayer::GetModelForRendering() {
  // Before initialisation the render model is not used, and the plain model is drawn without any
  // fading.
  if (!(m_ulPlayerFlags & PLF_INITIALISED)) return GetModelObject();
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();

  CPlayerAnimator *penAnimator = GetPlayerAnimator();
  if (penAnimator != nullptr) {
    CPlacement3D plView;
    // The view is taken between the last two ticks, so that body and head turn smoothly between
    // them.
    plView.Lerp(en_plLastViewpoint, en_plViewpoint, _pTimer->GetLerpFactor());
    penAnimator->BodyAndHeadOrientation(plView);
    penAnimator->OnPreRender();
  }
  // Must follow the animator's calls above, or the copy would show the pose and flares of the
  // previous frame.
  if (GetModelObject() != nullptr) m_moRender.Synchronize(*GetModelObject());
  if ((m_ulPlayerFlags & PLF_RESYNCWEAPON) || m_bResyncWeaponAfterLoad) {
    // Both requests are answered by one sync and dropped beforehand; they are dropped even if
    // there is no animator.
    m_ulPlayerFlags &= ~PLF_RESYNCWEAPON;
    m_bResyncWeaponAfterLoad = false;
    if (penAnimator != nullptr) penAnimator->SyncWeapon();
  }

  FLOAT fOpacity = 1.0f;
  // A start of 0 means no fade. One second after the start the factor is 0.2, and from five
  // seconds on it stays 1.
  if (m_tmAppearFade != 0.0f) fOpacity *= std::clamp((tmNow - m_tmAppearFade) / AppearFadeTime, 0.0f, 1.0f);
  const TIME tmShield = GetSP()->sp_tmSpawnShield;
  const TIME tmSinceSpawn = tmNow - m_tmLastSpawn;
  if (tmShield > 0.0f && tmSinceSpawn < tmShield) {
    // The angle is in degrees. The factor swings around 0.75: 1.0 at an eighth of a second after
    // the spawn, 0.5 at three eighths.
    fOpacity *= 0.75f + 0.25f * Sin(tmSinceSpawn / SpawnBlinkPeriod * 360.0f);
  }
  FLOAT fAlpha = fOpacity * 255.0f;

  if (m_ulPlayerFlags & PLF_UNCONNECTED) {
    // Between 0 and 0.5, on top of the fade and the shield. This case comes first, so an
    // unconnected player pulses even while invisible.
    fOpacity *= 0.25f + 0.25f * Sin(tmNow / UnconnectedPulsePeriod * 360.0f);
    fAlpha = fOpacity * 255.0f;
  } else if (m_tmInvisibleUntil > tmNow) {
    const TIME tmLeft = m_tmInvisibleUntil - tmNow;
    // Here the angle is in radians. The pulse is 0 at whole seconds left and 1 at the halves, so
    // it sets in at three seconds without a jump and peaks at 2.5, 1.5 and 0.5.
    const FLOAT fPulse = tmLeft < InvisibleWarnTime ? 0.5f - 0.5f * std::cos(tmLeft * 2.0f * PI) : 0.0f;
    // True only in the view of this player alone. Invisibility replaces the alpha outright, so
    // fade and shield do not count here.
    if (_ulPlayerRenderingMask == RenderingBit()) {
      fAlpha = InvisibleOwnAlpha + InvisibleOwnPulse * fPulse;
    } else if (tmLeft < InvisibleOthersSeeTime) {
      fAlpha = InvisibleOthersAlpha + InvisibleOthersPulse * fPulse;
    } else {
      fAlpha = InvisibleOthersAlpha;
    }
  }
  // Only the alpha changes; the colour stays as the synchronized model has it.
  m_moRender.mo_colBlendColor = WithAlpha(m_moRender.mo_colBlendColor, fAlpha);
  return &m_moRender;
}

// --- the light ---

CLightSource *CPlayer::GetLightSource() {
  // A predictor is a temporary double of the player, and a light on it would shine in addition to
  // the real one.
  return IsPredictor() ? nullptr : &m_lsLight;
}

BOOL CPlayer::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  if (cht_bDumpPlayerShading) {
    ANGLE3D aLight;
    // The direction is reversed for the printout, which gives the angles towards the light.
    DirectionVectorToAngles(-vLightDirection, aLight);
    UBYTE ubAR, ubAG, ubAB, ubLR, ubLG, ubLB;
    ColorToRGB(colAmbient, ubAR, ubAG, ubAB);
    ColorToRGB(colLight, ubLR, ubLG, ubLB);
    CPrintF("Ambient: %d,%d,%d, Color: %d,%d,%d, Direction HPB (%g,%g,%g)\n", ubAR, ubAG, ubAB, ubLR, ubLG,
            ubLB, (double)aLight(1), (double)aLight(2), (double)aLight(3));
  }
  if (!GetSP()->sp_bCoopGame) {
    UBYTE ubH, ubS, ubV;
    ColorToHSV(colAmbient, ubH, ubS, ubV);
    // Hue and saturation are kept: a value of 10 becomes 22, one of 30 stays.
    if (ubV < MinAmbientValue) colAmbient = HSVToColor(ubH, ubS, MinAmbientValue);
  }
  // The base class works on the raised ambient and decides the result.
  return CPlayerEntity::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CPlayer::SetupLightSource() {
  CLightSource ls;
  ls.ls_ulFlags = LSF_MOVING_NO_SHADOWS;
  ls.ls_rHotSpot = PlayerLightHotSpot;
  ls.ls_rFallOff = PlayerLightFallOff;
  ls.ls_colColor = PlayerLightColor;
  ls.ls_ubPolygonalMask = 0;
  ls.ls_plftLensFlare = nullptr;
  // The light keeps a pointer to m_aoLight, so PlayLightAnim changes its look without setting it
  // up again.
  ls.ls_paoLightAnimation = &m_aoLight;
  ls.ls_penEntity = this;
  m_lsLight.SetLightSource(ls);
}

void CPlayer::PlayLightAnim(INDEX iAnim, ULONG ulFlags) {
  // Without animation data loaded there is nothing to play, and the call is dropped.
  if (m_aoLight.HasData()) m_aoLight.PlayAnim(iAnim, ulFlags);
}

// --- the effects ---

void CPlayer::RenderParticles() {
  // Comes before the check of the viewer, so shells and bubbles are drawn in the player's own view
  // as well.
  Particles_EmptyShells(this, m_asldShells);
  // Seen from its own eyes the player draws only what lies around the viewer.
  if (Particle_GetViewer() == this) {
    Particles_ViewerLocal(this);
    return;
  }
  RenderChainsawParticles(TRUE);
  const TIME tmNow = _pTimer->CurrentTick();
  if (GetFlags() & ENF_ALIVE) {
    const BOOL bDamageBoost = m_tmDamageBoostUntil > tmNow;
    const BOOL bInvulnerable = m_tmInvulnerableUntil > tmNow;
    if (bDamageBoost && bInvulnerable) {
      // Lasts as long as the later of the two. With damage boost until 20 and invulnerability
      // until 30, the common glow shows before 20 and the invulnerable one after it.
      Particles_ModelGlow(this, Max(m_tmDamageBoostUntil, m_tmInvulnerableUntil), PT_STAR08, PowerUpGlowSize,
                          PowerUpGlowStep, PowerUpGlowOffset, BothPowerUpsGlow);
    } else if (bInvulnerable) {
      Particles_ModelGlow(this, m_tmInvulnerableUntil, PT_STAR05, PowerUpGlowSize, PowerUpGlowStep,
                          PowerUpGlowOffset, InvulnerableGlow);
    } else if (bDamageBoost) {
      Particles_ModelGlow(this, m_tmDamageBoostUntil, PT_STAR08, PowerUpGlowSize, PowerUpGlowStep,
                          PowerUpGlowOffset, DamageBoostGlow);
    }
    if (m_tmSpeedBoostUntil > tmNow) Particles_RunAfterBurner(this, m_tmSpeedBoostUntil, AfterBurnerSize, 0);
    RenderSniperResidue();
  }
  // Outside the test for being alive; a start of 0 means the player is not appearing.
  if (m_tmAppearStart != 0.0f) Particles_Appearing(this, m_tmAppearStart);
}

// Others see a trail behind a sniper shot, for the tick it was fired in, outside cooperative games.
void CPlayer::RenderSniperResidue() {
  const CPlayerWeapons *penWeapons = GetPlayerWeapons();
  if (GetSP()->sp_bCoopGame || penWeapons == nullptr) return;
  // An exact comparison is enough for a time stamped with the current tick, and it ends the trail
  // as soon as the next tick begins.
  if (penWeapons->m_tmLastSniperFire != _pTimer->CurrentTick()) return;
  FLOATmatrix3D mBody;
  MakeRotationMatrixFast(mBody, GetPlacement().pl_OrientationAngle);
  FLOAT3D vOffset = SniperResidueOffset * mBody;
  if (const CModelObject *pmo = GetModelObject()) {
    if (const CAttachmentModelObject *pamo = pmo->GetAttachmentModel(0)) {
      FLOATmatrix3D mAttachment;
      // The body is turned against the player by its own attachment, so the offset takes that turn
      // too before it is added to the bullet's source.
      MakeRotationMatrixFast(mAttachment, pamo->amo_plRelative.pl_OrientationAngle);
      vOffset = vOffset * mAttachment;
    }
  }
  Particles_SniperResidue(this, penWeapons->m_vBulletSource + vOffset, penWeapons->m_vBulletTarget);
}

void CPlayer::RenderChainsawParticles(BOOL bThirdPerson) {
  const FLOAT fPower = bThirdPerson ? ThirdPersonSprayPower : 1.0f;
  // Age is measured between ticks, for smooth movement; the records themselves start on whole
  // ticks.
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  for (const BulletSprayLaunchData &bsl : m_absldBulletSprays) {
    // All slots are visited, and old or cleared ones drop out here: a spray started at 10 is drawn
    // until 11.25.
    if (bsl.bsl_tmStart + BulletSprayTime < tmNow) continue;
    Particles_BulletSpray(bsl.bsl_iRandomSeed, bsl.bsl_vPosition, bsl.bsl_vGravityDir, bsl.bsl_eptKind,
                          bsl.bsl_tmStart, bsl.bsl_vDirection * fPower, 1.0f);
  }
  for (const GoreSprayLaunchData &gsl : m_agsldGoreSprays) {
    if (gsl.gsl_tmStart + GoreSprayTime < tmNow) continue;
    Particles_BloodSpray(gsl.gsl_sptKind,
                         bThirdPerson ? gsl.gsl_vOtherViewPosition : gsl.gsl_vOwnViewPosition,
                         gsl.gsl_vGravityDir, gsl.gsl_fGravityA, gsl.gsl_boxHit, gsl.gsl_vSpillDirection,
                         gsl.gsl_tmStart, gsl.gsl_fDamagePower * fPower, gsl.gsl_colBurn);
  }
}

void CPlayer::SpawnBubbles(INDEX ctBubbles) {
  for (INDEX i = 0; i < ctBubbles; i++) {
    // Drawn one after another in declarations, which fixes their order; as arguments of one call
    // it would be left to the compiler, and machines in a network game could get different
    // bubbles.
    const FLOAT fR1 = FRnd(), fR2 = FRnd(), fR3 = FRnd(), fR4 = FRnd(), fR5 = FRnd();
    CPlacement3D pl(FLOAT3D((fR2 - 0.5f) * 0.25f, -0.25f, fR1 / 10.0f - 0.5f), ANGLE3D(0.0f, 0.0f, 0.0f));
    // From the view to the player and then to the world; the order cannot be swapped, as the
    // viewpoint is relative to the player.
    pl.RelativeToAbsolute(en_plViewpoint);
    pl.RelativeToAbsolute(GetPlacement());
    const FLOAT3D vSpeed((fR5 - 0.5f) * 0.25f, (fR4 - 0.5f) * 0.25f, (fR3 - 0.5f) * 0.25f);
    AddBouble(pl.pl_PositionVector, vSpeed);
  }
}

void CPlayer::AddBouble(const FLOAT3D &vPosition, const FLOAT3D &vSpeedRelative) {
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, GetPlacement().pl_OrientationAngle);
  ShellLaunchData &sld = m_asldShells[Advance(m_iNextShell)];
  sld.sld_vPosition = vPosition;
  // The speed comes in the player's frame and is stored in the world's, so the bubble keeps its
  // course when the player turns.
  sld.sld_vSpeed = vSpeedRelative * m;
  sld.sld_vUp = m.GetColumn(2);
  sld.sld_tmStart = _pTimer->CurrentTick();
  sld.sld_shkKind = SHK_BUBBLE;
}

void CPlayer::AddBulletSpray(const FLOAT3D &vPosition, EffectParticlesType eptType,
                             const FLOAT3D &vDirection) {
  BulletSprayLaunchData &bsl = m_absldBulletSprays[Advance(m_iNextBulletSpray)];
  // Stored with the record so that each frame draws the same spray instead of a new random one.
  bsl.bsl_iRandomSeed = (INDEX)(FRnd() * 123456.0f);
  bsl.bsl_vPosition = vPosition;
  bsl.bsl_vGravityDir = en_vGravityDir;
  bsl.bsl_eptKind = eptType;
  bsl.bsl_tmStart = _pTimer->CurrentTick();
  bsl.bsl_vDirection = vDirection;
}

void CPlayer::AddGoreSpray(const FLOAT3D &vOwnViewPosition, const FLOAT3D &vOtherViewPosition,
                           SprayParticlesType sptType, const FLOAT3D &vSpilDirection,
                           const FLOATaabbox3D &boxHit, FLOAT fDamagePower, COLOR colBurn) {
  GoreSprayLaunchData &gsl = m_agsldGoreSprays[Advance(m_iNextGoreSpray)];
  gsl.gsl_vOwnViewPosition = vOwnViewPosition;
  gsl.gsl_vOtherViewPosition = vOtherViewPosition;
  // Gravity is taken at launch, so a spray already in the air is not bent when the player's
  // gravity changes.
  gsl.gsl_vGravityDir = en_vGravityDir;
  gsl.gsl_fGravityA = en_fGravityA;
  gsl.gsl_sptKind = sptType;
  gsl.gsl_boxHit = boxHit;
  gsl.gsl_vSpillDirection = vSpilDirection;
  gsl.gsl_fDamagePower = fDamagePower;
  gsl.gsl_tmStart = _pTimer->CurrentTick();
  gsl.gsl_colBurn = colBurn;
}

// Only the start times are reset; the other fields keep old values until the slot is launched
// again.
void CPlayer::ClearShellLaunchData() {
  m_iNextShell = 0;
  for (ShellLaunchData &sld : m_asldShells)
    sld.sld_tmStart = FreeLaunchSlot;
}

void CPlayer::ClearBulletSprayLaunchData() {
  m_iNextBulletSpray = 0;
  for (BulletSprayLaunchData &bsl : m_absldBulletSprays)
    bsl.bsl_tmStart = FreeLaunchSlot;
}

void CPlayer::ClearGoreSprayLaunchData() {
  m_iNextGoreSpray = 0;
  for (GoreSprayLaunchData &gsl : m_agsldGoreSprays)
    gsl.gsl_tmStart = FreeLaunchSlot;
}

// --- the voice ---

void CPlayer::SetDefaultMouthPitch() {
  m_soVoice.Set3DParameters(50.0f, 10.0f, 1.0f, 1.0f);
}

void CPlayer::SetRandomMouthPitch(FLOAT fLow, FLOAT fHigh) {
  // The last argument is the pitch: with limits 0.9 and 1.1 and a random 0.25 it becomes 0.95.
  m_soVoice.Set3DParameters(50.0f, 10.0f, 1.0f, Lerp(fLow, fHigh, FRnd()));
}

void CPlayer::SetSpeakMouthPitch() {
  // Acts on the sound of voice messages, separate from the one for the character's voice, and with
  // a third parameter of 2 instead of 1.
  m_soVoiceMessage.Set3DParameters(50.0f, 10.0f, 2.0f, 1.0f);
}

// --- the character ---

void CPlayer::ValidateCharacter() {
  if (GetSP()->sp_bSoloGame) {
    // A solo game does not take the player's choice of model. The whole buffer is zeroed, since
    // CharacterChanged compares it to its full length.
    std::memset(en_pcCharacter.GetSettings().ps_achModelFile, 0, CPlayerSettings::ModelNameLength);
  }
}

void CPlayer::CharacterChanged(const CPlayerCharacter &pcNew) {
  // A full copy, because the messages and comparisons below need the old values after the member
  // is overwritten.
  const CPlayerCharacter pcOld = en_pcCharacter;
  en_pcCharacter = pcNew;
  // Before the comparisons, so that a model choice dropped in a solo game is not taken for a
  // change.
  ValidateCharacter();
  if (pcOld.pc_strName != en_pcCharacter.pc_strName) {
    CPrintF(Translate("ETRS%s is now known as %s\n").c_str(), pcOld.GetNameForPrinting().c_str(),
            en_pcCharacter.GetNameForPrinting().c_str());
  }
  if (pcOld.pc_strTeam != en_pcCharacter.pc_strTeam) {
    CPrintF(Translate("ETRS%s switched to team %s\n").c_str(), en_pcCharacter.GetNameForPrinting().c_str(),
            en_pcCharacter.GetTeamForPrinting().c_str());
  }
  const CPlayerSettings &psOld = pcOld.GetSettings();
  const CPlayerSettings &psNew = en_pcCharacter.GetSettings();
  if (std::memcmp(psOld.ps_achModelFile, psNew.ps_achModelFile, CPlayerSettings::ModelNameLength) != 0) {
    CTString strName;
    if (SetPlayerAppearance(&m_moRender, &en_pcCharacter, strName, FALSE)) {
      // Has to run before the message, as it takes the voice marker off the name that is printed.
      // On failure the gender stays as it was.
      ParseGender(strName);
      CPrintF(Translate("ETRS%s now appears as %s\n").c_str(), en_pcCharacter.GetNameForPrinting().c_str(),
              strName.c_str());
    } else {
      CPrintF(Translate("ETRSCannot change appearance for %s: setting '%s' is unavailable\n").c_str(),
              en_pcCharacter.GetNameForPrinting().c_str(), ModelConfigPath(psNew).c_str());
    }
    // Done in both cases: the appearance call works on m_moRender, whose body may no longer carry
    // the weapon.
    if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->SyncWeapon();
  }
  const BOOL bThirdPersonBefore = (psOld.ps_ulFlags & PSF_THIRDPERSONSTART) != 0;
  const BOOL bThirdPersonNow = (psNew.ps_ulFlags & PSF_THIRDPERSONSTART) != 0;
  // The view is toggled only if the setting itself changed and the player is still in the view it
  // used to ask for; one who has already switched by hand is left there.
  if ((bThirdPersonBefore && !bThirdPersonNow && m_iViewKind == PVT_THIRDPERSON) ||
      (!bThirdPersonBefore && bThirdPersonNow && m_iViewKind == PVT_OWNEYES)) {
    ChangePlayerView();
  }
}

// The appearance name may start with the voice it asks for; the marker is taken off the name.
void CPlayer::ParseGender(CTString &strName) {
  // A name without a marker gets the male voice.
  m_iGenderIndex = 0;
  for (const auto &[strMarker, iGender] : {std::pair<const char *, INDEX>{"#male#", 0}, {"#female#", 1}}) {
    // The leading # belongs to the marker, so "#female#" is not mistaken for "#male#".
    // "#female#Rider" becomes "Rider" with index 1.
    if (strName.str_String.starts_with(strMarker)) {
      strName.str_String.erase(0, std::strlen(strMarker));
      m_iGenderIndex = iGender;
      return;
    }
  }
}

void CPlayer::FindMusicHolder() {
  // Looked up once and kept; while none is found the pointer stays null, and the next call tries
  // again.
  if (m_penMusic == nullptr) m_penMusic = _pNetwork->GetEntityWithName("MusicHolder", 0);
}
