// How a projectile shows itself: its light, the fade-in of its model, its trail, and the flame stream that a
// chain of flames draws toward the weapon's nozzle.
#include "projectiles/Projectile.h"

#include "common/ClassNames.h"
#include "common/LensFlares.h"
#include "particles/Particles.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

namespace {

// A light without a lens flare.
constexpr INDEX NoLensFlare = -1;

// One row lights several types at once. The list refers to an array it does not own; that array
// lives as long as the table because the rows are built in place there, so a LightRow should not
// be copied out of a temporary.
struct LightRow {
  std::initializer_list<ProjectileType> lr_aprtTypes;
  COLOR lr_colColor;
  FLOAT lr_fFallOff;
  FLOAT lr_fHotSpot;
  // A LensFlareIndex, or NoLensFlare.
  INDEX lr_iFlare;
};

// The rockets' colour is that of a live light; their dark one is below.
const LightRow _alrLights[] = {
    {{PRT_ROCKET, PRT_WALKER_ROCKET, PRT_DEVIL_ROCKET},
     0xA0A080FFUL,
     5.0f,
     0.0f,
     LFI_YELLOW_STAR_RED_RING_FAR},
    {{PRT_GRENADE}, 0x2F1F0F00UL, 2.0f, 0.2f, LFI_YELLOW_STAR_RED_RING_FAR},
    {{PRT_FLAME, PRT_SHOOTER_FLAME}, 0x7F3F0000UL, 1.0f, 0.0f, NoLensFlare},
    {{PRT_LASER_RAY}, 0x003F0000UL, 1.5f, 0.0f, NoLensFlare},
    {{PRT_CATMAN_FIRE}, 0x0000FF00UL, 3.5f, 0.0f, LFI_FLARE12_FAR},
    {{PRT_HEADMAN_ROCKETMAN}, 0xFFFF0000UL, 1.5f, 0.0f, NoLensFlare},
    {{PRT_WOMAN_FIRE}, 0xFFFFFF00UL, 3.5f, 0.0f, LFI_FLARE12_FAR},
    {{PRT_DRAGONMAN_FIRE}, 0xFFFF0000UL, 3.5f, 0.0f, LFI_YELLOW_BUBBLE},
    {{PRT_DRAGONMAN_STRONG_FIRE}, 0xFF000000UL, 3.5f, 0.0f, LFI_POWER},
    {{PRT_HUANMAN_FIRE, PRT_FISHMAN_FIRE, PRT_MANTAMAN_FIRE}, 0x7F7FFF00UL, 2.0f, 0.0f, NoLensFlare},
    {{PRT_CYBORG_LASER}, 0x00007F00UL, 1.5f, 0.0f, NoLensFlare},
    {{PRT_DEVIL_LASER}, 0x00007F00UL, 5.0f, 0.0f, LFI_YELLOW_STAR_RED_RING_FAR},
    {{PRT_GRUNT_PROJECTILE_SOL, PRT_GRUNT_PROJECTILE_COM}, 0x3F000000UL, 1.5f, 0.0f, NoLensFlare},
    {{PRT_GUFFY_PROJECTILE}, 0x0000FF00UL, 1.5f, 0.0f, NoLensFlare},
    {{PRT_SHOOTER_FIREBALL}, 0x7F3F0000UL, 5.0f, 0.0f, LFI_YELLOW_STAR_RED_RING_FAR},
    {{PRT_LARVA_PLASMA}, 0x00007F00UL, 5.0f, 0.0f, LFI_FLARE12_FAR},
};
// Takes the place of the row's colour when SetupLightSource is called with bLive false. Falloff,
// hot spot and flare still come from the rocket row.
constexpr COLOR DarkRocketLight = 0x000000FFUL;
// Given to the light of any type, so no projectile light casts shadows.
constexpr ULONG ProjectileLightFlags = LSF_NOSHADOWS | LSF_DYNAMIC;

// Walks the table in order, so the first row that lists a type wins. Returns null for a type in no
// row, such as PRT_HEADMAN_BOMBER. A type whose set-up row has the Light flag needs a row here,
// since its colour and falloff have no other source.
const LightRow *FindLight(ProjectileType prt) {
  for (const LightRow &lr : _alrLights) {
    for (ProjectileType prtRow : lr.lr_aprtTypes) {
      if (prtRow == prt) return &lr;
    }
  }
  return nullptr;
}

// Repeats the types of the first light row. A new rocket has to join both lists, or its light
// would ignore bLive.
bool IsRocket(ProjectileType prt) {
  return prt == PRT_ROCKET || prt == PRT_WALKER_ROCKET || prt == PRT_DEVIL_ROCKET;
}

// Gives the flame stream a direction at the nozzle, where there is a placement but no speed to
// take it from.
FLOAT3D DirectionOfAngles(const CPlacement3D &pl) {
  FLOAT3D v;
  AnglesToDirectionVector(pl.pl_OrientationAngle, v);
  return v;
}

// A chain link can still point at an entity that is already flagged as deleted, so the flame
// drawing tests for this as well as for null.
bool IsBeingDeleted(const CEntity *pen) {
  return (pen->GetFlags() & ENF_DELETED) != 0;
}

} // namespace

// Builds a whole light on the stack and hands it over in one step, so a second call replaces the
// earlier settings. It reads m_prtType, which must be set by then. With bLive false PRT_ROCKET
// gets the dark colour but keeps its falloff of 5, while a grenade's light is the same either way.
void CProjectile::SetupLightSource(BOOL bLive) {
  CLightSource lsNew;
  // Every setting the type does not give is zero.
  lsNew.ls_ulFlags = ProjectileLightFlags;
  lsNew.ls_rHotSpot = 0.0f;
  lsNew.ls_fNearClipDistance = 0.0f;
  lsNew.ls_fFarClipDistance = 0.0f;
  lsNew.ls_plftLensFlare = nullptr;
  if (const LightRow *plr = FindLight(m_prtType)) {
    lsNew.ls_colColor = plr->lr_colColor;
    if (IsRocket(m_prtType) && !bLive) lsNew.ls_colColor = DarkRocketLight;
    lsNew.ls_rFallOff = plr->lr_fFallOff;
    lsNew.ls_rHotSpot = plr->lr_fHotSpot;
    // Rows without a flare pass NoLensFlare through here too, so the lookup has to accept -1.
    lsNew.ls_plftLensFlare = LensFlareForLight(plr->lr_iFlare);
  }
  // The light points back at its owner. Copy has to replace this pointer for the same reason.
  lsNew.ls_penEntity = this;
  m_lsLightSource.SetLightSource(lsNew);
}

// Null means no light. The predictor test stands beside the flag that Copy clears, so a predictor
// gives no light even if its flag is set.
CLightSource *CProjectile::GetLightSource() {
  if (!m_bHasLight || IsPredictor()) return nullptr;
  return &m_lsLightSource;
}

void CProjectile::Copy(CEntity &enOther, ULONG ulFlags) {
  CMovableModelEntity::Copy(enOther, ulFlags);
  // Predictor copies give no light.
  if (ulFlags & COPY_PREDICTOR) m_bHasLight = FALSE;
  // Tested after the base copy and the predictor's reset, so a predictor skips the light copy
  // altogether.
  if (m_bHasLight) {
    // Works on a local copy so that the owner can be changed before the light is set; otherwise
    // the new projectile's light would still name the other one. The cast is unchecked: enOther
    // must be a projectile.
    CLightSource lsCopy = static_cast<CProjectile &>(enOther).m_lsLightSource;
    lsCopy.ls_penEntity = this;
    m_lsLightSource.SetLightSource(lsCopy);
  }
}

void CProjectile::Read_t(CTStream *pstr) {
  CMovableModelEntity::Read_t(pstr);
  // The light is rebuilt from the type, not taken from the stream, so this must follow the base
  // read that restores the entity's state.
  if (m_bHasLight) SetupLightSource(TRUE);
}

BOOL CProjectile::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  // Not drawn at first, so that it does not show inside the weapon.
  if (CModelObject *pmo = GetModelObject()) {
    // The change is a switch, not a gradual blend: with a start time of 10 and a fade-in time of
    // 0.05 the model stays hidden until 10.05. A fade-in time of 0 shows it from the start.
    const bool bHidden = _pTimer->GetLerpedCurrentTick() < m_fStartTime + m_tmFadeInTime;
    pmo->SetModelColor(bHidden ? 0x00000000UL : 0xFFFFFFFFUL);
  }
  return CMovableModelEntity::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

// Picks the trail by type; the numbers mostly scale one shared effect, as in the rocket trail at 8
// for the devil's rocket and 0.25 for the dart. A type without a case draws no particles.
void CProjectile::RenderParticles() {
  const FLOAT3D &vSpeed = en_vCurrentTranslationAbsolute;
  switch (m_prtType) {
  case PRT_ROCKET:
  case PRT_WALKER_ROCKET:
  case PRT_CATMAN_FIRE:
    Particles_RocketTrail(this, 1.0f);
    break;
  case PRT_DEVIL_ROCKET:
    Particles_RocketTrail(this, 8.0f);
    break;
  case PRT_SHOOTER_WOODEN_DART:
    Particles_RocketTrail(this, 0.25f);
    break;
  case PRT_GRENADE:
    // The effect's strength follows the present speed: 70 gives 0.5, and a grenade at rest gives
    // 0.
    Particles_CannonBall(this, vSpeed.Length() / 140.0f);
    break;
  case PRT_HEADMAN_FIRECRACKER:
    Particles_FirecrackerTrail(this);
    break;
  case PRT_HEADMAN_ROCKETMAN:
  case PRT_SHOOTER_FIREBALL:
    Particles_Fireball01Trail(this);
    break;
  case PRT_HEADMAN_BOMBER:
    Particles_BombTrail(this);
    break;
  case PRT_LAVAMAN_BIG_BOMB:
    Particles_LavaBombTrail(this, 4.0f);
    break;
  case PRT_LAVAMAN_BOMB:
    Particles_LavaBombTrail(this, 1.0f);
    break;
  case PRT_LAVA_COMET:
    Particles_LavaTrail(this);
    break;
  case PRT_BEAST_PROJECTILE:
    Particles_BeastProjectileTrail(this, 2.0f, 0.25f, 48);
    break;
  case PRT_BEAST_BIG_PROJECTILE:
  case PRT_DEMON_FIREBALL:
    Particles_BeastBigProjectileTrail(this, 4.0f, 0.25f, 0.0f, 64);
    Particles_AfterBurner(this, m_fStartTime, 1.0f, 0);
    break;
  case PRT_DEVIL_GUIDED_PROJECTILE:
    Particles_BeastBigProjectileTrail(this, 6.0f, 0.375f, 0.0f, 64);
    break;
  case PRT_BEAST_DEBRIS:
    Particles_BeastProjectileDebrisTrail(this, 0.2f);
    break;
  case PRT_BEAST_BIG_DEBRIS:
    Particles_BeastProjectileDebrisTrail(this, 0.25f);
    break;
  case PRT_AIRELEMENTAL_WIND:
    Particles_Windblast(this, m_fStretch / 4.0f, m_fStartTime + 3.0f);
    break;
  case PRT_AFTERBURNER_DEBRIS:
    Particles_AfterBurner(this, m_fStartTime, m_fStretch, 0);
    break;
  case PRT_METEOR:
    Particles_MeteorTrail(this, m_fStretch, 1.0f, vSpeed);
    Particles_AfterBurner(this, m_fStartTime, m_fStretch * 4.0f, 2);
    break;
  case PRT_FLAME:
    DrawFlameStream();
    break;
  case PRT_SHOOTER_FLAME:
    DrawShooterFlame();
    break;
  default:
    break;
  }
}

// Divides by the length only when it is above zero, so a stopped flame does not divide by zero. A
// speed of (0, 0, -25) gives (0, 0, -1).
FLOAT3D CProjectile::FlightDirection() const {
  const FLOAT fSpeed = en_vCurrentTranslationAbsolute.Length();
  if (fSpeed > 0.0f) return en_vCurrentTranslationAbsolute / fSpeed;
  // At rest (a lingering flame): the way it last flew.
  return m_vLastFlightDirection;
}

// Each flame draws the one segment from itself to its link, which is a younger flame or the
// weapons. In a chain A, B, C, weapons, A draws to B, B draws to the point ahead of the nozzle
// instead of to C, and C draws from that point back to the nozzle.
void CProjectile::DrawFlameStream() {
  CEntity *penLink = m_penChainLink.get();
  if (penLink == nullptr || IsBeingDeleted(penLink)) return;
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fAge = tmNow - m_fStartTime;
  CPlacement3D plThis;
  GetLerpedPlacement(plThis);
  // The weapons' player, when it is alive: the stream's weapon segments are drawn only then.
  auto aliveWeapons = [](CEntity *penWeapons) -> CPlayerWeapons * {
    // Gives null when the entity is no player weapons, has no player or its player is dead, so
    // callers need one test.
    CPlayerWeapons *penpw = VX_AS(CPlayerWeapons, penWeapons);
    if (penpw == nullptr) return nullptr;
    CPlayer *penPlayer = penpw->GetPlayer();
    return penPlayer != nullptr && (penPlayer->GetFlags() & ENF_ALIVE) ? penpw : nullptr;
  };

  if (CProjectile *penNext = VX_AS(CProjectile, penLink)) {
    // The next flame is the youngest, so this segment ends at the nozzle's moving point and keeps
    // the stream joined to a weapon that turns.
    if (IsOfClass(penNext->m_penChainLink.get(), CLASSNAME_PLAYER_WEAPONS)) {
      CPlayerWeapons *penpw = aliveWeapons(penNext->m_penChainLink.get());
      if (penpw == nullptr) return;
      CPlacement3D plSource, plAhead;
      penpw->GetFlamerSourcePlacement(plSource, plAhead);
      // The far end has the fixed age 0.05, the same age at which the nozzle segment begins, so
      // the two meet without a jump.
      Particles_FlameThrower(plThis, plAhead, FlightDirection(), DirectionOfAngles(plAhead), fAge, 0.05f,
                             (INDEX)en_ulID, FALSE);
      return;
    }
    CPlacement3D plNext;
    penNext->GetLerpedPlacement(plNext);
    // Both ends carry their own direction and age, so neighbouring segments agree at the flame
    // they share.
    Particles_FlameThrower(plThis, plNext, FlightDirection(), penNext->FlightDirection(), fAge,
                           tmNow - penNext->m_fStartTime, (INDEX)en_ulID, FALSE);
    return;
  }
  // The youngest flame: the short segment at the nozzle and the nozzle's burst.
  if (CPlayerWeapons *penpw = aliveWeapons(penLink)) {
    CPlacement3D plSource, plAhead;
    penpw->GetFlamerSourcePlacement(plSource, plAhead);
    Particles_FlameThrower(plAhead, plSource, DirectionOfAngles(plAhead), DirectionOfAngles(plSource), 0.05f,
                           0.0f, (INDEX)en_ulID, TRUE);
    Particles_FlameThrowerStart(plSource, penpw->m_tmFlamerStart, penpw->m_tmFlamerStop);
  }
}

// The same chain as the player's stream, but its last link is the shooter itself, whose own
// placement ends the stream at age 0. A link of another class draws nothing.
void CProjectile::DrawShooterFlame() {
  CEntity *penLink = m_penChainLink.get();
  if (penLink == nullptr || IsBeingDeleted(penLink)) return;
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  CPlacement3D plThis;
  GetLerpedPlacement(plThis);
  if (CProjectile *penNext = VX_AS(CProjectile, penLink)) {
    CPlacement3D plNext;
    penNext->GetLerpedPlacement(plNext);
    Particles_ShooterFlame(plThis, plNext, tmNow - m_fStartTime, tmNow - penNext->m_fStartTime);
  } else if (IsOfClass(penLink, CLASSNAME_SHOOTER)) {
    Particles_ShooterFlame(plThis, penLink->GetPlacement(), tmNow - m_fStartTime, 0.0f);
  }
}
