#include "ScriptedShots.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/EntityPointer.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <vector>

// The library's enumerations Debris_Begin takes, by their own names and underlying type, so that the call
// goes through the function's own type (the function sanitizer checks it).
enum EntityInfoBodyType : INDEX;
enum DebrisParticlesType : INDEX;
enum BasicEffectType : INDEX;

namespace {

// The library's members and functions, found by their exported names (a signature that changed is not found,
// rather than called wrongly). Members take the entity as their first argument.
using DestroyFn = void (*)(CEntity *);
using SetDamageFn = void (*)(CEntity *, FLOAT);
using CalcTargetFn = void (*)(CEntity *, FLOAT);
using LaunchFn = void (*)(CEntity *, BOOL, BOOL, BOOL);
using DebrisBeginFn = void (*)(EntityInfoBodyType, DebrisParticlesType, BasicEffectType, FLOAT,
                               const FLOAT3D &, const FLOAT3D &, FLOAT, FLOAT, COLOR);
using DebrisSpawnFn = CEntityPointer (*)(CEntity *, CEntity *, SLONG, SLONG, SLONG, SLONG, SLONG, INDEX,
                                         FLOAT, const FLOAT3D &);

template <class Function> Function Find(const char *strSymbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, strSymbol));
}

// Ids the library gives its classes' tables: the bullet's hit point, the basic effect's type, the marker's
// model and texture components (what a debris piece from a marker is made of).
constexpr ULONG BulletHitPointId = 0x1F606;
constexpr ULONG EffectTypeId = 0x25901;
constexpr SLONG MarkerModel = 0xCA01, MarkerTexture = 0xCA02;
// The burst: stone pieces with a smoke trail that leave burned stains, thrown up and apart at a few m/s.
constexpr EntityInfoBodyType BodyStone = EntityInfoBodyType(3);
constexpr DebrisParticlesType TrailSmoke = DebrisParticlesType(2);
constexpr BasicEffectType StainExplosion = BasicEffectType(5);
constexpr FLOAT BulletReachBeyond = 5.0f;

enum ShotKind { SK_BULLET, SK_DEBRIS };

struct CScriptedShot {
  CWorld *ss_pwo;
  ShotKind ss_sk;
  CEntityPointer ss_pen;
  CEntityPointer ss_penTo;
  FLOAT ss_tmAt;
  // Bullet: damage. Debris: the count of pieces.
  FLOAT ss_fValue;
  bool ss_bFired;
};

std::vector<CScriptedShot> _assShots;

const char *EnumName(const CEntityProperty &ep, INDEX iValue) {
  if (ep.ep_pepetEnum == nullptr) return "?";
  for (INDEX i = 0; i < ep.ep_pepetEnum->epet_ctValues; i++) {
    if (ep.ep_pepetEnum->epet_aepevValues[i].epev_slValue == iValue)
      return ep.ep_pepetEnum->epet_aepevValues[i].epev_strName;
  }
  return "?";
}

// The effects the shot left: the basic effects made since the id given, by type.
CTString EffectsSince(CWorld &wo, ULONG ulFirstID) {
  CTString strEffects;
  INDEX ct = 0;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (pen->en_ulID < ulFirstID || pen->IsDestroyed() || !CEntity::IsOfClass(pen, "BasicEffect")) continue;
    const CEntityProperty *pep = pen->GetClass()->PropertyForId(EffectTypeId);
    if (pep == nullptr) continue;
    strEffects += CTString(ct++ == 0 ? "" : ", ") + EnumName(*pep, pep->ValueIn<INDEX>(pen));
  }
  return ct == 0 ? CTString("nothing") : strEffects;
}

void FireBullet(CWorld &wo, const CScriptedShot &ss) {
  static const auto pDestroy = Find<DestroyFn>("_ZN7CBullet13DestroyBulletEv");
  static const auto pSetDamage = Find<SetDamageFn>("_ZN7CBullet9SetDamageEf");
  static const auto pCalcTarget = Find<CalcTargetFn>("_ZN7CBullet10CalcTargetEf");
  static const auto pLaunch = Find<LaunchFn>("_ZN7CBullet12LaunchBulletEiii");
  if (pDestroy == nullptr || pSetDamage == nullptr || pCalcTarget == nullptr || pLaunch == nullptr) return;
  const FLOAT3D vFrom = ss.ss_pen->GetPlacement().pl_PositionVector;
  const FLOAT3D vTo = ss.ss_penTo->GetPlacement().pl_PositionVector;
  CPlacement3D plMuzzle(vFrom, ANGLE3D());
  DirectionVectorToAnglesNoSnap(vTo - vFrom, plMuzzle.pl_OrientationAngle);
  const ULONG ulFirstID = wo.wo_ulNextEntityID;
  CEntity *penBullet = wo.CreateEntity_t(plMuzzle, CTFileName("Classes\\Bullet.ecl"));
  // Started without its init event: no owner, the damage set below.
  penBullet->Initialize();
  pSetDamage(penBullet, ss.ss_fValue);
  pCalcTarget(penBullet, (vTo - vFrom).Length() + BulletReachBeyond);
  pLaunch(penBullet, TRUE, FALSE, TRUE);
  const CEntityProperty *pepHit = penBullet->GetClass()->PropertyForId(BulletHitPointId);
  const FLOAT3D vHit = pepHit != nullptr ? pepHit->ValueIn<FLOAT3D>(penBullet) : FLOAT3D(0, 0, 0);
  pDestroy(penBullet);
  CPrintF("Bullet from '%s' toward '%s' hit (%.2f, %.2f, %.2f) and left: %s\n", ss.ss_pen->GetName().c_str(),
          ss.ss_penTo->GetName().c_str(), (double)vHit(1), (double)vHit(2), (double)vHit(3),
          EffectsSince(wo, ulFirstID).c_str());
}

void ThrowDebris(const CScriptedShot &ss) {
  static const auto pBegin = Find<DebrisBeginFn>(
      "_Z12Debris_Begin18EntityInfoBodyType19DebrisParticlesType15BasicEffectTypefRK6VectorIfLi3EES5_ffj");
  static const auto pSpawn = Find<DebrisSpawnFn>("_Z12Debris_SpawnP7CEntityS0_iiiiiifRK6VectorIfLi3EE");
  if (pBegin == nullptr || pSpawn == nullptr) return;
  CEntity *pen = ss.ss_pen.get();
  pBegin(BodyStone, TrailSmoke, StainExplosion, 1.0f, FLOAT3D(0, 4, 0), FLOAT3D(0, 0, 0), 1.5f, 2.0f,
         0x807060FFUL);
  const INDEX ctPieces = (INDEX)ss.ss_fValue;
  for (INDEX i = 0; i < ctPieces; i++)
    pSpawn(pen, pen, MarkerModel, MarkerTexture, 0, 0, 0, 0, 0.3f, FLOAT3D(0.5f, 0.5f, 0.5f));
  CPrintF("Debris burst of %d pieces from '%s'\n", (int)ctPieces, pen->GetName().c_str());
}

void ReadShots_t(CWorld &wo, const CWorldFileBlock &wfb) {
  std::vector<CScriptedShot> assRead;
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
    auto fail = [&](const char *strWhat) {
      WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "%s", strWhat);
    };
    CScriptedShot ss{&wo, SK_BULLET, CEntityPointer(), CEntityPointer(), 0.0f, 0.0f, false};
    INDEX ctEntities = 2;
    if (atok[0].wft_strText == "bullet") {
      ss.ss_sk = SK_BULLET;
    } else if (atok[0].wft_strText == "debris") {
      ss.ss_sk = SK_DEBRIS;
      ctEntities = 1;
    } else {
      fail("expected bullet or debris");
    }
    if ((INDEX)atok.size() != 1 + ctEntities + 2) {
      fail(ss.ss_sk == SK_BULLET ? "expected: bullet @from @toward time damage"
                                 : "expected: debris @from time count");
    }
    for (INDEX i = 0; i < ctEntities; i++) {
      const CWorldFileToken &tok = atok[(size_t)(1 + i)];
      if (tok.wft_eKind != CWorldFileToken::WFT_REFERENCE) fail("expected an entity reference (@name)");
      CEntity *pen = wo.GetEntityWithName(tok.wft_strText);
      if (pen == nullptr) fail("no entity of the world has that name");
      (i == 0 ? ss.ss_pen : ss.ss_penTo) = pen;
    }
    FLOAT af[2] = {0, 0};
    for (INDEX i = 0; i < 2; i++) {
      const CWorldFileToken &tok = atok[(size_t)(1 + ctEntities + i)];
      char *pchEnd = nullptr;
      const double d =
          tok.wft_eKind == CWorldFileToken::WFT_NUMBER ? std::strtod(tok.wft_strText.c_str(), &pchEnd) : 0;
      if (pchEnd == nullptr || *pchEnd != 0 || !std::isfinite(d)) fail("expected a number");
      // Times and damage are game sizes: a number past a million is a mistake, not a shot.
      if (std::fabs(d) > 1e6) fail("the number is too large");
      af[i] = FLOAT(d);
    }
    ss.ss_tmAt = af[0];
    ss.ss_fValue = af[1];
    if (!(ss.ss_tmAt >= 0.0f)) fail("the time must be 0 or more");
    if (ss.ss_sk == SK_BULLET && !(ss.ss_fValue >= 0.0f)) fail("the damage must be 0 or more");
    if (ss.ss_sk == SK_DEBRIS &&
        !(ss.ss_fValue >= 1.0f && ss.ss_fValue <= 64.0f && ss.ss_fValue == std::floor(ss.ss_fValue)))
      fail("the count must be a whole number from 1 to 64");
    if (ss.ss_sk == SK_BULLET && ss.ss_pen == ss.ss_penTo) fail("a bullet needs two entities");
    assRead.push_back(ss);
  }
  for (CScriptedShot &ss : assRead)
    _assShots.push_back(ss);
}

} // namespace

void RegisterScriptedShots() {
  RegisterWorldFileSection("shots", ReadShots_t, true);
}

void FireScriptedShots(CWorld &wo) {
  for (CScriptedShot &ss : _assShots) {
    if (ss.ss_pwo != &wo || ss.ss_bFired || wo.CurrentTime() + 0.001f < ss.ss_tmAt) continue;
    ss.ss_bFired = true;
    if (ss.ss_pen->IsDestroyed() || (ss.ss_penTo != nullptr && ss.ss_penTo->IsDestroyed())) continue;
    if (ss.ss_sk == SK_BULLET)
      FireBullet(wo, ss);
    else
      ThrowDebris(ss);
  }
  wo.HandleSentEvents();
}

void EndScriptedShots(CWorld &wo) {
  std::erase_if(_assShots, [&](const CScriptedShot &ss) { return ss.ss_pwo == &wo; });
}
