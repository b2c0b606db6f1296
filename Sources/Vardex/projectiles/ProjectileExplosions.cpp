// The projectile's explosions: the effects, sprays and range sound a type leaves when its flight is over,
// and the pieces some types split into.
#include "projectiles/Projectile.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"

#include <Engine/World/Brush.h>

namespace {

// Wall effects are left only on a polygon this near.
constexpr FLOAT WallEffectReach = 3.5f;
// The lifted effect stands this share of the normal off the wall.
constexpr FLOAT WallLift = 1.0f / 50.0f;
constexpr COLOR White = 0xFFFFFFFFUL;
constexpr COLOR BeastGreen = 0x00FF00FFUL;
constexpr COLOR LaserWaveColor = 0x7F0000FFUL;
const FLOAT3D PieceSprayDirection(0.0f, -0.5f, 0.0f);

FLOAT3D Uniform(FLOAT f) {
  return FLOAT3D(f, f, f);
}

} // namespace

void CProjectile::ExplodeByType() {
  switch (m_prtType) {
  case PRT_ROCKET:
    PlayerRocketExplosion();
    break;
  case PRT_GRENADE:
    PlayerGrenadeExplosion();
    break;
  case PRT_LASER_RAY:
    PlayerLaserWave();
    break;
  case PRT_WALKER_ROCKET:
    WalkerRocketExplosion();
    break;
  case PRT_HEADMAN_BOMBER:
    HeadmanBomberExplosion();
    break;
  case PRT_LAVAMAN_BIG_BOMB:
    LavamanBombExplosion();
    break;
  case PRT_LAVAMAN_BOMB:
  case PRT_LAVA_COMET:
    LavamanBombDebrisExplosion();
    break;
  case PRT_CYBORG_BOMB:
    CyborgBombExplosion();
    break;
  case PRT_BEAST_PROJECTILE:
    BeastProjectileExplosion();
    break;
  case PRT_BEAST_BIG_PROJECTILE:
    BeastBigProjectileExplosion();
    break;
  case PRT_BEAST_DEBRIS:
    BeastDebrisExplosion();
    break;
  case PRT_BEAST_BIG_DEBRIS:
    BeastBigDebrisExplosion();
    break;
  case PRT_DEVIL_ROCKET:
    DevilRocketExplosion();
    break;
  case PRT_DEVIL_GUIDED_PROJECTILE:
    DevilGuidedProjectileExplosion();
    break;
  case PRT_GUFFY_PROJECTILE:
    GuffyProjectileExplosion();
    break;
  case PRT_DEMON_FIREBALL:
    DemonFireballExplosion();
    break;
  case PRT_SHOOTER_WOODEN_DART:
    ShooterWoodenDartExplosion();
    break;
  case PRT_SHOOTER_FIREBALL:
    ShooterFireballExplosion();
    break;
  case PRT_LARVA_PLASMA:
    LarvaPlasmaExplosion();
    break;
  case PRT_LARVA_TAIL_PROJECTILE:
    LarvaTailExplosion();
    break;
  case PRT_METEOR:
    MeteorExplosion();
    break;
  default:
    break;
  }
}

// --- parts ---

void CProjectile::SpawnEffect(const CPlacement3D &plEffect, const ESpawnEffect &eSpawnEffect) {
  CEntity *penEffect = CreateEntity(plEffect, CLASS_BASIC_EFFECT);
  if (penEffect != nullptr) penEffect->Initialize(eSpawnEffect);
}

// The effects on the nearest wall, when there is one near: each with the wall's normal, at the nearest
// point, the one of type iLifted a little off it.
void CProjectile::SpawnWallEffects(ESpawnEffect &eSpawnEffect, std::initializer_list<INDEX> aiTypes,
                                   INDEX iLifted) {
  FLOAT3D vPoint;
  FLOATplane3D plPlane;
  FLOAT fDistanceToEdge;
  if (GetNearestPolygon(vPoint, plPlane, fDistanceToEdge) == nullptr) return;
  if ((vPoint - GetPlacement().pl_PositionVector).Length() >= WallEffectReach) return;
  const FLOAT3D vNormal = plPlane.Normal();
  eSpawnEffect.vNormal = vNormal;
  for (INDEX iType : aiTypes) {
    eSpawnEffect.betType = (BasicEffectType)iType;
    const FLOAT3D vAt = iType == iLifted ? vPoint + vNormal * WallLift : vPoint;
    SpawnEffect(CPlacement3D(vAt, ANGLE3D(0.0f, 0.0f, 0.0f)), eSpawnEffect);
  }
}

void CProjectile::SpawnSpray(CEntity *penOwner, SprayParticlesType sptType, FLOAT fDamagePower,
                             FLOAT fSizeMultiplier, const FLOAT3D &vDirection) {
  CEntity *penSpray = CreateEntity(penOwner->GetPlacement(), CLASS_BLOOD_SPRAY);
  if (penSpray == nullptr) return;
  penSpray->SetParent(penOwner);
  ESpawnSpray eSpawnSpray;
  eSpawnSpray.sptType = sptType;
  eSpawnSpray.fDamagePower = fDamagePower;
  eSpawnSpray.fSizeMultiplier = fSizeMultiplier;
  eSpawnSpray.vDirection = vDirection;
  eSpawnSpray.penOwner = penOwner;
  eSpawnSpray.colBurnColor = White;
  penSpray->Initialize(eSpawnSpray);
}

// A piece flies on as a projectile of its own, launched by the one that split.
CProjectile *CProjectile::SpawnSplit(const CPlacement3D &plPiece, ProjectileType prtType, FLOAT fSpeed) {
  CEntity *penPiece = CreateEntity(plPiece, CLASS_PROJECTILE);
  if (penPiece == nullptr) return nullptr;
  CEntityPointer penKeep(penPiece);
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = this;
  eLaunch.prtType = prtType;
  eLaunch.fSpeed = fSpeed;
  penPiece->Initialize(eLaunch);
  // A piece that hit at once has no spray of its own.
  return penPiece->IsDestroyed() ? nullptr : static_cast<CProjectile *>(penPiece);
}

// An effect at the projectile, with the event kept for the effects that follow it.
ESpawnEffect CProjectile::SpawnOwnEffect(BasicEffectType betType, FLOAT fStretch, COLOR col) {
  ESpawnEffect eSpawnEffect;
  eSpawnEffect.colMultiplier = col;
  eSpawnEffect.betType = betType;
  eSpawnEffect.vStretch = Uniform(fStretch);
  SpawnEffect(GetPlacement(), eSpawnEffect);
  return eSpawnEffect;
}

// Enemies hear a player's explosions.
void CProjectile::ExplosionRangeSound() {
  if (IsDerivedFromClass(m_penLauncher.get(), CLASSNAME_PLAYER)) {
    SpawnRangeSound(m_penLauncher.get(), this, SOUND_PLAYERNOISE, m_fSoundRange);
  }
}

// A flash of light at the projectile and its spray along where it flew.
void CProjectile::FlashAndSpray(FLOAT fStretch, COLOR colFlash, SprayParticlesType sptType, FLOAT fPower,
                                FLOAT fSize, const FLOAT3D &vDirection) {
  SpawnOwnEffect(BET_LIGHT_CANNON, fStretch, colFlash);
  SpawnSpray(this, sptType, fPower, fSize, vDirection);
}

// A grenade's burst, its noise and its marks on a near wall.
void CProjectile::GrenadeBlast(FLOAT fStretch) {
  ESpawnEffect eSpawnEffect = SpawnOwnEffect(BET_GRENADE, fStretch, White);
  ExplosionRangeSound();
  SpawnWallEffects(eSpawnEffect, {BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_GRENADE_PLANE}, BET_GRENADE_PLANE);
}

// A lava bomb's shock wave on a near wall (at the event's default stretch) and its flash.
void CProjectile::LavaBurst(FLOAT fStretch) {
  ESpawnEffect eSpawnEffect;
  eSpawnEffect.colMultiplier = White;
  SpawnWallEffects(eSpawnEffect, {BET_SHOCKWAVE}, -1);
  eSpawnEffect.betType = BET_LIGHT_CANNON;
  eSpawnEffect.vStretch = Uniform(fStretch);
  SpawnEffect(GetPlacement(), eSpawnEffect);
}

// --- the members ---

void CProjectile::PlayerRocketExplosion() {
  ESpawnEffect eSpawnEffect = SpawnOwnEffect(BET_ROCKET, 1.0f, White);
  ExplosionRangeSound();
  eSpawnEffect.betType = BET_EXPLOSION_DEBRIS;
  SpawnEffect(GetPlacement(), eSpawnEffect);
  eSpawnEffect.betType = BET_EXPLOSION_SMOKE;
  SpawnEffect(GetPlacement(), eSpawnEffect);
  SpawnWallEffects(eSpawnEffect, {BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_ROCKET_PLANE}, BET_ROCKET_PLANE);
}

void CProjectile::WalkerRocketExplosion() {
  PlayerRocketExplosion();
}

void CProjectile::GuffyProjectileExplosion() {
  PlayerRocketExplosion();
}

void CProjectile::LarvaTailExplosion() {
  PlayerRocketExplosion();
}

void CProjectile::PlayerGrenadeExplosion() {
  GrenadeBlast(1.0f);
}

// A laser leaves its wave only on a wall near where it ended.
void CProjectile::PlayerLaserWave() {
  ESpawnEffect eSpawnEffect;
  eSpawnEffect.colMultiplier = LaserWaveColor;
  SpawnWallEffects(eSpawnEffect, {BET_LASERWAVE}, -1);
}

void CProjectile::HeadmanBomberExplosion() {
  ESpawnEffect eSpawnEffect = SpawnOwnEffect(BET_BOMB, 1.0f, White);
  SpawnWallEffects(eSpawnEffect, {BET_EXPLOSIONSTAIN, BET_GRENADE_PLANE}, BET_GRENADE_PLANE);
}

void CProjectile::CyborgBombExplosion() {
  HeadmanBomberExplosion();
}

// The devil's rocket bursts as a grenade does, twice the size.
void CProjectile::DevilRocketExplosion() {
  GrenadeBlast(2.0f);
}

void CProjectile::LavamanBombExplosion() {
  LavaBurst(4.0f);
  SpawnSpray(this, SPT_LAVASTONES, 4.0f, 0.5f, en_vCurrentTranslationAbsolute / 32.0f);

  // Three to five smaller bombs: a new bound before each piece.
  CEntity *penLauncher = m_penLauncher.get();
  const ANGLE3D aBase = penLauncher != nullptr ? penLauncher->GetPlacement().pl_OrientationAngle
                                               : GetPlacement().pl_OrientationAngle;
  for (INDEX ctPieces = 0; ctPieces < 3 + (INDEX)(IRnd() % 3); ctPieces++) {
    const FLOAT fHeading = (FRnd() - 0.5f) * 180.0f;
    const FLOAT fPitch = FRnd() * 40.0f + 10.0f;
    const FLOAT fSpeed = FRnd() * 50.0f + 10.0f;
    CPlacement3D plPiece(GetPlacement().pl_PositionVector + FLOAT3D(0.0f, 2.0f, 0.0f), aBase);
    plPiece.pl_OrientationAngle(1) += fHeading;
    plPiece.pl_OrientationAngle(2) = fPitch;
    CProjectile *penPiece = SpawnSplit(plPiece, PRT_LAVAMAN_BOMB, fSpeed);
    if (penPiece != nullptr) SpawnSpray(penPiece, SPT_LAVASTONES, 1.0f, 0.5f, PieceSprayDirection);
  }
}

void CProjectile::LavamanBombDebrisExplosion() {
  LavaBurst(2.0f);
  SpawnSpray(this, SPT_LAVASTONES, 2.0f, 4.0f, en_vCurrentTranslationAbsolute / 16.0f);
}

void CProjectile::BeastProjectileExplosion() {
  FlashAndSpray(1.25f, BeastGreen, SPT_BEASTPROJECTILESPRAY, 2.0f, 1.0f,
                en_vCurrentTranslationAbsolute / 64.0f);
  // Two pieces, symmetric about the heading.
  const FLOAT fHeading = (FRnd() - 0.5f) * 60.0f + 20.0f;
  for (INDEX iPiece = 0; iPiece < 2; iPiece++) {
    const FLOAT fPitch = FRnd() * 10.0f + 10.0f;
    const FLOAT fSpeed = FRnd() * 20.0f + 5.0f;
    CPlacement3D plPiece = GetPlacement();
    plPiece.pl_OrientationAngle(1) += iPiece == 0 ? fHeading : -fHeading;
    plPiece.pl_OrientationAngle(2) = fPitch;
    CProjectile *penPiece = SpawnSplit(plPiece, PRT_BEAST_DEBRIS, fSpeed);
    if (penPiece != nullptr) SpawnSpray(penPiece, SPT_BEASTPROJECTILESPRAY, 0.5f, 0.25f, PieceSprayDirection);
  }
}

// Three or four big pieces: a new bound before each piece.
void CProjectile::SplitIntoBigDebris(FLOAT fPiecePower, FLOAT fPieceSize) {
  for (INDEX ctPieces = 0; ctPieces < 3 + (INDEX)(IRnd() & 1); ctPieces++) {
    const FLOAT fHeading = (FRnd() - 0.5f) * 180.0f;
    const FLOAT fPitch = FRnd() * 40.0f + 10.0f;
    const FLOAT fSpeed = FRnd() * 50.0f + 10.0f;
    CPlacement3D plPiece = GetPlacement();
    plPiece.pl_OrientationAngle(1) += fHeading;
    plPiece.pl_OrientationAngle(2) += fPitch;
    CProjectile *penPiece = SpawnSplit(plPiece, PRT_BEAST_BIG_DEBRIS, fSpeed);
    if (penPiece != nullptr)
      SpawnSpray(penPiece, SPT_LAVASTONES, fPiecePower, fPieceSize, PieceSprayDirection);
  }
}

void CProjectile::BeastBigProjectileExplosion() {
  FlashAndSpray(2.0f, White, SPT_LAVASTONES, 4.0f, 0.5f, en_vCurrentTranslationAbsolute / 32.0f);
  SplitIntoBigDebris(1.0f, 0.5f);
}

void CProjectile::DevilGuidedProjectileExplosion() {
  FlashAndSpray(4.0f, White, SPT_LAVASTONES, 8.0f, 1.0f, en_vCurrentTranslationAbsolute / 32.0f);
  SplitIntoBigDebris(2.0f, 1.0f);
}

void CProjectile::BeastDebrisExplosion() {
  FlashAndSpray(0.75f, BeastGreen, SPT_BEASTPROJECTILESPRAY, 2.0f, 0.75f,
                en_vCurrentTranslationAbsolute / 64.0f);
}

void CProjectile::BeastBigDebrisExplosion() {
  FlashAndSpray(1.0f, White, SPT_LAVASTONES, 2.0f, 1.0f, en_vCurrentTranslationAbsolute / 64.0f);
}

void CProjectile::DemonFireballExplosion() {
  FlashAndSpray(2.0f, White, SPT_LAVASTONES, 4.0f, 0.5f, en_vCurrentTranslationAbsolute / 32.0f);
}

void CProjectile::LarvaPlasmaExplosion() {
  FlashAndSpray(2.0f, White, SPT_PLASMA, 1.0f, 0.25f, FLOAT3D(0.0f, 2.5f, 0.0f));
}

void CProjectile::MeteorExplosion() {
  SpawnSpray(this, SPT_LAVASTONES, 4.0f, 0.5f, en_vCurrentTranslationAbsolute / 32.0f);
  ESpawnEffect eSpawnEffect = SpawnOwnEffect(BET_CANNON, 5.0f, White);
  ExplosionRangeSound();
  eSpawnEffect.betType = BET_EXPLOSION_DEBRIS;
  SpawnEffect(GetPlacement(), eSpawnEffect);
  eSpawnEffect.betType = BET_EXPLOSION_SMOKE;
  SpawnEffect(GetPlacement(), eSpawnEffect);
  SpawnWallEffects(eSpawnEffect, {BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_ROCKET_PLANE}, BET_ROCKET_PLANE);
  m_soExplosionSound.Set3DParameters(150.0f, 10.0f, 1.5f, 1.0f);
  PlaySoundA(m_soExplosionSound, SOUND_METEOR_BLAST, SOF_3D);
}

void CProjectile::ShooterWoodenDartExplosion() {
  SpawnSpray(this, SPT_WOOD, 0.5f, 0.1f, -en_vCurrentTranslationAbsolute / 32.0f);
}

void CProjectile::ShooterFireballExplosion() {
  SpawnSpray(this, SPT_LAVASTONES, 1.0f, 0.5f, -en_vCurrentTranslationAbsolute / 32.0f);
}
