// How a player looks from outside: its render model faded by appearing, the spawn shield, the connection and
// invisibility; the light it carries; the effects drawn around it from its three rings of launch data; and
// its voice's pitch.
#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"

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
constexpr FLOAT InvisibleOwnAlpha = 85.0f;
constexpr FLOAT InvisibleOwnPulse = 169.0f;
constexpr FLOAT InvisibleOthersAlpha = 17.0f;
constexpr FLOAT InvisibleOthersPulse = 237.0f;

// The light a player carries.
constexpr ULONG PlayerLightFlags = 0xA0;
constexpr RANGE PlayerLightHotSpot = 1.0f;
constexpr RANGE PlayerLightFallOff = 2.5f;
constexpr COLOR PlayerLightColor = 0xFFFFFF00UL;

// How long the melee sprays are drawn after they start, and how much weaker other viewers see them.
constexpr TIME BulletSprayTime = 1.25f;
constexpr TIME GoreSprayTime = 2.0f;
constexpr FLOAT ThirdPersonSprayPower = 0.4f;

constexpr INDEX ShellKindBubble = 2;
constexpr TIME FreeLaunchSlot = -100.0f;

COLOR WithAlpha(COLOR col, FLOAT fAlpha) {
  return (col & 0xFFFFFF00UL) | (ULONG)std::clamp(fAlpha, 0.0f, 255.0f);
}

// Next slot of a ring, wrapping.
INDEX Advance(INDEX &iNext) {
  const INDEX iSlot = iNext;
  iNext = (iNext + 1) % PLAYER_LAUNCH_RING_SIZE;
  return iSlot;
}

} // namespace

// --- the render model ---

CModelObject *CPlayer::GetModelForRendering() {
  if (!(m_ulPlayerFlags & PLF_INITIALISED)) return GetModelObject();
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();

  CPlayerAnimator *penAnimator = GetPlayerAnimator();
  if (penAnimator != nullptr) {
    CPlacement3D plView;
    plView.Lerp(en_plLastViewpoint, en_plViewpoint, _pTimer->GetLerpFactor());
    penAnimator->BodyAndHeadOrientation(plView);
    penAnimator->OnPreRender();
  }
  if (GetModelObject() != nullptr) m_moRender.Synchronize(*GetModelObject());
  if (m_ulPlayerFlags & PLF_RESYNCWEAPON) {
    m_ulPlayerFlags &= ~PLF_RESYNCWEAPON;
    if (penAnimator != nullptr) penAnimator->SyncWeapon();
  }

  FLOAT fOpacity = 1.0f;
  if (m_tmAppearFade != 0.0f) fOpacity *= std::clamp((tmNow - m_tmAppearFade) / AppearFadeTime, 0.0f, 1.0f);
  const TIME tmShield = GetSP()->sp_tmSpawnShield;
  const TIME tmSinceSpawn = tmNow - m_tmLastSpawn;
  if (tmShield > 0.0f && tmSinceSpawn < tmShield) {
    fOpacity *= 0.75f + 0.25f * Sin(tmSinceSpawn / SpawnBlinkPeriod * 360.0f);
  }
  FLOAT fAlpha = fOpacity * 255.0f;

  if (m_ulPlayerFlags & PLF_UNCONNECTED) {
    fOpacity *= 0.25f + 0.25f * Sin(tmNow / UnconnectedPulsePeriod * 360.0f);
    fAlpha = fOpacity * 255.0f;
  } else if (m_tmInvisibleUntil > tmNow) {
    const TIME tmLeft = m_tmInvisibleUntil - tmNow;
    const FLOAT fPulse = tmLeft < InvisibleWarnTime ? 0.5f - 0.5f * std::cos(tmLeft * 2.0f * PI) : 0.0f;
    if (_ulPlayerRenderingMask == (1UL << GetMyPlayerIndex())) {
      fAlpha = InvisibleOwnAlpha + InvisibleOwnPulse * fPulse;
    } else if (tmLeft < InvisibleOthersSeeTime) {
      fAlpha = InvisibleOthersAlpha + InvisibleOthersPulse * fPulse;
    } else {
      fAlpha = InvisibleOthersAlpha;
    }
  }
  m_moRender.mo_colBlendColor = WithAlpha(m_moRender.mo_colBlendColor, fAlpha);
  return &m_moRender;
}

// --- the light ---

CLightSource *CPlayer::GetLightSource() {
  return IsPredictor() ? nullptr : &m_lsLight;
}

void CPlayer::SetupLightSource() {
  CLightSource ls;
  ls.ls_ulFlags = PlayerLightFlags;
  ls.ls_rHotSpot = PlayerLightHotSpot;
  ls.ls_rFallOff = PlayerLightFallOff;
  ls.ls_colColor = PlayerLightColor;
  ls.ls_ubPolygonalMask = 0;
  ls.ls_plftLensFlare = nullptr;
  ls.ls_paoLightAnimation = &m_aoLight;
  ls.ls_penEntity = this;
  m_lsLight.SetLightSource(ls);
}

void CPlayer::PlayLightAnim(INDEX iAnim, ULONG ulFlags) {
  if (m_aoLight.HasData()) m_aoLight.PlayAnim(iAnim, ulFlags);
}

// --- the effects ---

void CPlayer::RenderParticles() {
  Particles_EmptyShells(this, m_asldShells);
  // Seen from its own eyes the player draws only what lies around the viewer.
  if (Particle_GetViewer() == this) {
    Particles_ViewerLocal(this);
    return;
  }
  RenderChainsawParticles(TRUE);
  // The power-up glows, the after-burner of the speed boost and the sniper residue come with their effects.
  if (m_tmAppearStart != 0.0f) Particles_Appearing(this, m_tmAppearStart);
}

void CPlayer::RenderChainsawParticles(BOOL bThirdPerson) {
  const FLOAT fPower = bThirdPerson ? ThirdPersonSprayPower : 1.0f;
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  for (const BulletSprayLaunchData &bsl : m_absldBulletSprays) {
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
    const FLOAT fR1 = FRnd(), fR2 = FRnd(), fR3 = FRnd(), fR4 = FRnd(), fR5 = FRnd();
    CPlacement3D pl(FLOAT3D((fR2 - 0.5f) * 0.25f, -0.25f, fR1 / 10.0f - 0.5f), ANGLE3D(0.0f, 0.0f, 0.0f));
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
  sld.sld_vSpeed = vSpeedRelative * m;
  sld.sld_vUp = m.GetColumn(2);
  sld.sld_tmStart = _pTimer->CurrentTick();
  sld.sld_iKind = ShellKindBubble;
}

void CPlayer::AddBulletSpray(const FLOAT3D &vPosition, EffectParticlesType eptType,
                             const FLOAT3D &vDirection) {
  BulletSprayLaunchData &bsl = m_absldBulletSprays[Advance(m_iNextBulletSpray)];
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
  gsl.gsl_vGravityDir = en_vGravityDir;
  gsl.gsl_fGravityA = en_fGravityA;
  gsl.gsl_sptKind = sptType;
  gsl.gsl_boxHit = boxHit;
  gsl.gsl_vSpillDirection = vSpilDirection;
  gsl.gsl_fDamagePower = fDamagePower;
  gsl.gsl_tmStart = _pTimer->CurrentTick();
  gsl.gsl_colBurn = colBurn;
}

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
  m_soVoice.Set3DParameters(50.0f, 10.0f, 1.0f, Lerp(fLow, fHigh, FRnd()));
}

void CPlayer::SetSpeakMouthPitch() {
  m_soVoiceMessage.Set3DParameters(50.0f, 10.0f, 2.0f, 1.0f);
}

// The appearance name may start with the voice it asks for; the marker is taken off the name.
void CPlayer::ParseGender(CTString &strName) {
  m_iGenderIndex = 0;
  for (const auto &[strMarker, iGender] : {std::pair<const char *, INDEX>{"#male#", 0}, {"#female#", 1}}) {
    if (strName.str_String.starts_with(strMarker)) {
      strName.str_String.erase(0, std::strlen(strMarker));
      m_iGenderIndex = iGender;
      return;
    }
  }
}

void CPlayer::FindMusicHolder() {
  if (m_penMusic == nullptr) m_penMusic = _pNetwork->GetEntityWithName("MusicHolder", 0);
}
