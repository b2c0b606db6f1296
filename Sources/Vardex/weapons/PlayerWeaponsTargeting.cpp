// Targeting: each tick a ray from the weapon's firing point finds what the player aims at. It sizes and
// colours the crosshair, names a targeted player, prompts at switches and message holders, starts snooping
// on a player kept in the crosshair and widens prediction for targets.
#include "common/ClassNames.h"
#include "weapons/PlayerWeapons.h"

#include "common/SessionProperties.h"
#include "enemy_ai/EnemyBase.h"
#include "level/MovingBrush.h"
#include "level/Switch.h"
#include "player/Player.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Font.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <string>

namespace {

constexpr INDEX ViewThirdPerson = 3;
constexpr FLOAT MissDistance = 50.0f;
constexpr FLOAT SwitchPromptDistance = 2.0f;
constexpr TIME NameShowTime = 1.5f;
// As long as the fade in RenderCrosshair, so a prompt is at full strength only while it is renewed
// each tick and starts to fade as soon as the player looks away.
constexpr TIME PromptShowTime = 0.5f;
// The low byte of the crosshair and target text colours is the alpha and must stay zero, because
// RenderCrosshair ORs the opacity into it. CoordinatesColour carries full alpha because it is
// drawn as it stands.
constexpr COLOR CrosshairWhite = 0xFFFFFF00;
constexpr COLOR CrosshairRed = 0xFF000000;
constexpr COLOR CrosshairYellow = 0xFFFF0000;
constexpr COLOR CrosshairGreen = 0x00FF0000;
constexpr COLOR TargetTextColour = 0x5C7A9900;
constexpr COLOR CoordinatesColour = 0xFFFFFFFF;
// Past this a coordinate is not worth showing.
constexpr FLOAT CoordinatesLimit = 100000.0f;

// The crosshair picture in CrosshairTexture; a failed load keeps its number, so it is tried again only when
// the setting changes.
INDEX _iCrosshairLoaded = -1;

BOOL IsLocalPlayer(CEntity *pen) {
  return pen != nullptr && _pNetwork->IsPlayerLocal(pen);
}

} // namespace

// Casts one ray and leaves its result in members that RenderCrosshair reads later. The hit falls
// into one of three cases: something alive, something else, or nothing. Each case decides whether
// the aim timer behind snooping keeps running; only a living player lets it.
void CPlayerWeapons::UpdateTargetingInfo() {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr || penPlayer->GetWorld() == nullptr) return;
  // The weapon number indexes the view tables directly, so it is clamped to their bounds first.
  const INDEX iWeapon = Clamp((INDEX)m_iCurrentWeapon, (INDEX)0, (INDEX)(WeaponViewTableSize - 1));
  FLOAT3D vOffset(WeaponViewFireX[iWeapon], WeaponViewFireY[iWeapon], 0.0f);
  if (penPlayer->m_iViewKind == ViewThirdPerson) vOffset = FLOAT3D(0.0f, 0.0f, 0.0f);
  CPlacement3D plRay;
  CalcWeaponPosition(vOffset, plRay, FALSE);

  // The player is the ray's origin entity, so the ray does not stop at the one who aims. Models
  // are tested by their collision boxes, not by their polygons.
  CCastRay crRay(penPlayer, plRay);
  crRay.cr_bHitPortals = FALSE;
  crRay.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  crRay.cr_bPhysical = FALSE;
  penPlayer->GetWorld()->CastRay(crRay);

  // The old point has to be saved before the new one overwrites it.
  m_vRayHitLast = m_vRayHit;
  m_vRayHit = crRay.cr_vHit;
  m_penRayHit = crRay.cr_penHit;
  m_fRayHitDistance = crRay.cr_fHitDistance;
  // Cleared on each tick, so a target without a health share leaves the crosshair white instead of
  // keeping the last target's colour.
  m_fTargetHealth = 0.0f;
  const TIME tmNow = _pTimer->CurrentTick();

  CEntity *penHit = crRay.cr_penHit;
  if (penHit != nullptr && (penHit->GetFlags() & ENF_ALIVE)) {
    CheckTargetPrediction(penHit);
    if (const CPlayer *penTarget = VX_AS(CPlayer, penHit)) {
      const CPlayer &plTarget = *penTarget;
      // Zero means that no aim is running. The start is stamped only then, so later ticks on a
      // player measure the time since the first one.
      if (m_tmAimStarted == 0.0f) {
        m_penSnooped = penHit;
        m_tmAimStarted = tmNow;
      }
      // A maximum of zero leaves the share at zero and avoids the division.
      if (plTarget.m_fSpawnMaxHealth > 0.0f)
        m_fTargetHealth = plTarget.GetHealth() / plTarget.m_fSpawnMaxHealth;
      m_strTargetText = plTarget.GetPlayerName();
      if (GetSP()->sp_iPlayMode == 1) {
        CTString strMana;
        strMana.PrintF(" (%d)", (int)plTarget.m_iMana);
        m_strTargetText += strMana;
      }
      // The text is prepared either way; only this deadline makes it visible.
      if (hud_bShowPlayerName) m_tmShowNameUntil = tmNow + NameShowTime;
    } else {
      m_tmAimStarted = 0.0f;
    }
    if (const CEnemyBase *penEnemy = VX_AS(CEnemyBase, penHit)) {
      const CEnemyBase &enEnemy = *penEnemy;
      if (enEnemy.m_fMaxHealth > 0.0f) m_fTargetHealth = enEnemy.GetHealth() / enEnemy.m_fMaxHealth;
    }
    // Firing ends the wait for snooping.
    if (m_bFireWeapon) m_tmAimStarted = 0.0f;
  } else if (penHit != nullptr) {
    m_tmAimStarted = 0.0f;
    // A brush linked to a switch stands in for it: the checks below then look at the switch, while
    // m_penRayHit and the distance still belong to the brush.
    if (const CMovingBrush *penBrush = VX_AS(CMovingBrush, penHit)) {
      if (penBrush->m_penSwitch != nullptr) penHit = penBrush->m_penSwitch.get();
    }
    const CSwitch *penSwitch = VX_AS(CSwitch, penHit);
    if (penSwitch != nullptr && m_fRayHitDistance < SwitchPromptDistance && penSwitch->m_bUseable) {
      m_strTargetText = !penSwitch->m_strMessage.IsEmpty() ? penSwitch->m_strMessage : Translate("ETRSUse");
      m_tmShowNameUntil = tmNow + PromptShowTime;
    }
    // Runs after the switch check, so an analysable message replaces the switch's text when both
    // apply.
    if (penPlayer->AnalysableMessage(penHit, m_fRayHitDistance) != nullptr) {
      m_strTargetText = Translate("ETRSAnalyze");
      m_tmShowNameUntil = tmNow + PromptShowTime;
    }
  } else {
    m_tmAimStarted = 0.0f;
    FLOAT3D vAlong = crRay.cr_vTarget - crRay.cr_vOrigin;
    vAlong.SafeNormalize();
    m_vRayHit = crRay.cr_vOrigin + vAlong * MissDistance;
  }

  // With a delay of 1 second and an aim begun at 10.0, the condition first holds after 11.0. It
  // then holds on every further tick of the same aim, which keeps renewing the snooping start. A
  // delay of zero turns this off.
  if (m_tmAimStarted > 0.0f && plr_tmSnoopingDelay > 0.0f && tmNow - m_tmAimStarted > plr_tmSnoopingDelay) {
    m_tmSnoopingStarted = tmNow;
  }
}

// Sets how far ahead a target is predicted. Both sides are first traced from predictor copies back
// to the entities they predict, so the times land on the real ones and the local player test is
// made on them.
void CPlayerWeapons::CheckTargetPrediction(CEntity *penTarget) {
  if (penTarget == nullptr || !penTarget->IsPredictable()) return;
  CEntity *penOwn = m_penPlayer.get();
  if (IsPredictor() && penOwn != nullptr) {
    if (CEntity *penPredicted = penOwn->GetPredicted()) penOwn = penPredicted;
  }
  if (penOwn == nullptr) return;
  if (penTarget->IsPredictor()) {
    if (CEntity *penPredicted = penTarget->GetPredicted()) penTarget = penPredicted;
  }
  if (IsOfClass(penTarget, CLASSNAME_PLAYER)) {
    // Between allies only the local shooter's view matters. Between opponents it works both ways:
    // a local shooter widens prediction for the target, and a local target widens it for the one
    // aiming at them.
    if (GetSP()->sp_bCoopGame) {
      if (cli_tmPredictAlly > 0.0f && IsLocalPlayer(penOwn)) penTarget->SetPredictionTime(cli_tmPredictAlly);
    } else if (cli_tmPredictFoe > 0.0f) {
      if (IsLocalPlayer(penOwn)) penTarget->SetPredictionTime(cli_tmPredictFoe);
      if (IsLocalPlayer(penTarget)) penOwn->SetPredictionTime(cli_tmPredictFoe);
    }
  } else if (cli_tmPredictEnemy > 0.0f && IsDerivedFromClass(penTarget, CLASSNAME_ENEMY_BASE) &&
             IsLocalPlayer(penOwn)) {
    penTarget->SetPredictionTime(cli_tmPredictEnemy);
  }
}

// Draws from what UpdateTargetingInfo stored, in three independent steps: the crosshair, the
// fading target text and the coordinates. Without a crosshair picture the two texts are still
// drawn.
void CPlayerWeapons::RenderCrosshair(CProjection3D &prProjection, CDrawPort *pdp,
                                     CPlacement3D &plViewSource) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr || pdp == nullptr) return;
  // The setting counts from -1: -1 becomes 0, which draws no crosshair, and 0 becomes 1, which
  // loads Crosshair1.tex.
  INDEX iCrosshair = (INDEX)penPlayer->en_pcCharacter.GetSettings().ps_iCrossHairType + 1;
  if (iCrosshair <= 0) {
    iCrosshair = 0;
    _iCrosshairLoaded = 0;
  } else if (iCrosshair != _iCrosshairLoaded) {
    _iCrosshairLoaded = iCrosshair;
    CTString strFile;
    strFile.PrintF("Textures\\Interface\\Crosshairs\\Crosshair%d.tex", (int)iCrosshair);
    try {
      CrosshairTexture.SetData_t(CTFileName(strFile));
    } catch (const CTString &strError) {
      CPrintF("%s\n", strError.c_str());
      return;
    }
  }

  const FLOAT fW = (FLOAT)pdp->GetWidth(), fH = (FLOAT)pdp->GetHeight();
  COLOR colCrosshair = CrosshairWhite;
  const TIME tmNow = _pTimer->CurrentTick();
  FLOAT fDistance = m_fRayHitDistance;
  FLOAT3D vOnScreen(0.0f, 0.0f, 0.0f);
  if (m_penRayHit != nullptr) {
    prProjection.ViewerPlacementL() = plViewSource;
    // The hit point is already in world coordinates, so the object placement is the identity.
    // Prepare must come after both placements and before the projection.
    prProjection.ObjectPlacementL() = CPlacement3D(FLOAT3D(0.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
    prProjection.Prepare();
    prProjection.ProjectCoordinate(m_vRayHit, vOnScreen);
    if (hud_bCrosshairColoring && m_fTargetHealth > 0.0f) {
      // A target with 30 of 120 health has a share of 0.25, which is no longer red but yellow;
      // from 0.6 up it is green.
      if (m_fTargetHealth < 0.25f) {
        colCrosshair = CrosshairRed;
      } else if (m_fTargetHealth < 0.6f) {
        colCrosshair = CrosshairYellow;
      } else {
        colCrosshair = CrosshairGreen;
      }
    }
  } else {
    vOnScreen = FLOAT3D(fW / 2.0f, fH / 2.0f, 0.0f);
    // With nothing hit, the crosshair takes its size for the far end of the range.
    fDistance = 100.0f;
  }
  if (hud_bCrosshairFixed || penPlayer->m_iViewKind == ViewThirdPerson) {
    vOnScreen = FLOAT3D(fW / 2.0f, fH / 2.0f, 0.0f);
  }

  // The settings themselves are clamped and written back, so a value out of range is corrected for
  // good and not just for this frame.
  hud_fCrosshairScale = Clamp(hud_fCrosshairScale, 0.1f, 2.0f);
  hud_fCrosshairRatio = Clamp(hud_fCrosshairRatio, 0.1f, 1.0f);
  hud_fCrosshairOpacity = Clamp(hud_fCrosshairOpacity, 0.1f, 1.0f);
  const ULONG ulAlpha = (ULONG)std::lround(hud_fCrosshairOpacity * 255.0f);

  if (iCrosshair > 0) {
    // Maps distance 1 to 0 and distance 100 to 1. On a screen 1280 wide the unit is 2, so with
    // scale 1 and ratio 0.5 the radius shrinks from 32 pixels close up to 16 far away.
    const FLOAT fFar = (Clamp(fDistance, 1.0f, 100.0f) - 1.0f) / 99.0f;
    const FLOAT fUnit = fW / 640.0f;
    const FLOAT fRadius = Lerp(fUnit, fUnit * hud_fCrosshairRatio, fFar) * 16.0f * hud_fCrosshairScale;
    // Screen points count from the bottom; a screen point out of range stays off the picture.
    const FLOAT fI = (FLOAT)ClampedCast<INDEX>(std::trunc(vOnScreen(1)));
    const FLOAT fJ = fH - (FLOAT)ClampedCast<INDEX>(std::trunc(vOnScreen(2)));
    pdp->InitTexture(&CrosshairTexture);
    pdp->AddTexture(fI - fRadius, fJ - fRadius, fI + fRadius, fJ + fRadius, colCrosshair | ulAlpha);
    pdp->FlushRenderingQueue();
  }

  if (m_tmShowNameUntil - tmNow > 0.0f) {
    pdp->SetFont(_pfdDisplayFont);
    pdp->SetTextScaling(fW / 640.0f);
    pdp->SetTextAspect(1.0f);
    // The text fades out during its last half second.
    const FLOAT fFade = Clamp((m_tmShowNameUntil - tmNow) * 2.0f, 0.0f, 1.0f);
    pdp->PutTextC(m_strTargetText, (PIX)(fW * 0.5f), (PIX)(fH * 0.75f),
                  TargetTextColour | (ULONG)(fFade * (FLOAT)ulAlpha));
  }

  if (hud_bShowCoords && m_vRayHit.MaxNorm() < CoordinatesLimit) {
    CTString strCoords;
    strCoords.PrintF("%.0f,%.0f,%.0f", m_vRayHit(1), m_vRayHit(2), m_vRayHit(3));
    pdp->SetFont(_pfdDisplayFont);
    pdp->SetTextAspect(1.0f);
    pdp->SetTextScaling(fW / 640.0f);
    pdp->PutTextC(strCoords, (PIX)(fW * 0.5f), (PIX)(fH * 0.1f), CoordinatesColour);
  }
}
