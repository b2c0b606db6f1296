/*
 * Reads the "particles" lines of a world file into one list shared by all worlds, and draws the
 * entries belonging to the world in view through particle functions looked up by symbol name. The
 * section reader fills the list, the render view pass walks it on each view, and the end call
 * drops one world's entries. Entries are told apart by their world pointer, so several worlds can
 * keep effects at once. Nothing is drawn until registration has added both the section and the
 * pass.
 */
#include "StandingEffects.h"

#include <Engine/Entities/EntityPointer.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cmath>
#include <dlfcn.h>
#include <vector>

namespace {

// The library's functions, found by their exported names (which carry their argument types: a function whose
// arguments changed is not found, rather than called wrongly).
using SmokeFn = void (*)(CEntity *, const FLOAT3D &, INDEX, FLOAT, FLOAT, FLOAT, FLOAT);
using SparksFn = void (*)(CEntity *, FLOAT, FLOAT, FLOAT, INDEX);
using LightningFn = void (*)(const FLOAT3D &, const FLOAT3D &, FLOAT);

// Gives null when no loaded library exports the symbol, so callers test the result before calling
// it.
template <class Function> Function Find(const char *strSymbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, strSymbol));
}

// The order matters: the reader uses these values as indexes into its table of expected forms.
enum EffectKind { EK_SMOKE, EK_SPARKS, EK_LIGHTNING };

struct CStandingEffect {
  CWorld *se_pwo;
  EffectKind se_ek;
  CEntityPointer se_pen;
  // Set for lightning only; it stays null for smoke and sparks, which stand at one entity.
  CEntityPointer se_penTo;
  // Smoke: life, spread, size, speed scale. Sparks: period, spread, height, count. Lightning: period.
  FLOAT se_afValues[4];
};

std::vector<CStandingEffect> _aseEffects;

// An effect that lasts a moment stands by starting again every period.
FLOAT LastStart(FLOAT tmNow, FLOAT fPeriod) {
  // Rounds the time down to a whole number of periods: at 7.3 s with a period of 2 s, floor(3.65)
  // is 3, so the last start was at 6 s. The period must be above 0, which the reader checks.
  return FLOAT(std::floor(tmNow / fPeriod)) * fPeriod;
}

void ReadParticles_t(CWorld &wo, const CWorldFileBlock &wfb) {
  std::vector<CStandingEffect> aseRead;
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
    // The code after each call relies on this not returning: a null entity or a short line would
    // otherwise be used further down.
    auto fail = [&](const char *strWhat) {
      WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "%s", strWhat);
    };
    const CTString &strKind = atok[0].wft_strText;
    CStandingEffect se{&wo, EK_SMOKE, CEntityPointer(), CEntityPointer(), {0, 0, 0, 0}};
    INDEX ctEntities = 1, ctValues = 4;
    if (strKind == "smoke") {
      se.se_ek = EK_SMOKE;
    } else if (strKind == "sparks") {
      se.se_ek = EK_SPARKS;
    } else if (strKind == "lightning") {
      se.se_ek = EK_LIGHTNING;
      ctEntities = 2;
      ctValues = 1;
    } else {
      fail("expected smoke, sparks or lightning");
    }
    // The keyword, the entities and the values: 1 + 1 + 4 = 6 tokens for smoke and sparks, 1 + 2 +
    // 1 = 4 for lightning.
    if ((INDEX)atok.size() != 1 + ctEntities + ctValues) {
      static const char *const astrForms[] = {"expected: smoke @entity life spread size speed",
                                              "expected: sparks @entity period spread height count",
                                              "expected: lightning @from @to period"};
      fail(astrForms[se.se_ek]);
    }
    for (INDEX i = 0; i < ctEntities; i++) {
      const CWorldFileToken &tok = atok[(size_t)(1 + i)];
      if (tok.wft_eKind != CWorldFileToken::WFT_REFERENCE) fail("expected an entity reference (@name)");
      CEntity *pen = wo.GetEntityWithName(tok.wft_strText);
      if (pen == nullptr) fail("no entity of the world has that name");
      (i == 0 ? se.se_pen : se.se_penTo) = pen;
    }
    for (INDEX i = 0; i < ctValues; i++) {
      const CWorldFileToken &tok = atok[(size_t)(1 + ctEntities + i)];
      char *pchEnd = nullptr;
      const double d =
          tok.wft_eKind == CWorldFileToken::WFT_NUMBER ? std::strtod(tok.wft_strText.c_str(), &pchEnd) : 0;
      // The end pointer stays null for a token that is not a number, so this one test also catches
      // a wrong kind.
      if (pchEnd == nullptr || *pchEnd != 0 || !std::isfinite(d)) fail("expected a number");
      se.se_afValues[i] = FLOAT(d);
    }
    // Periods, lives and sizes run the effects; counts stay within what the effects draw.
    if (!(se.se_afValues[0] > 0.0f)) {
      fail(se.se_ek == EK_SMOKE ? "the life must be above 0" : "the period must be above 0");
    }
    const INDEX iCount = 3;
    if (se.se_ek == EK_SPARKS && !(se.se_afValues[iCount] >= 0.0f && se.se_afValues[iCount] <= 1024.0f))
      fail("the count must be 0 to 1024");
    aseRead.push_back(se);
  }
  // Added only once the whole section has been read, so a bad line leaves none of its section's
  // effects behind.
  for (CStandingEffect &se : aseRead)
    _aseEffects.push_back(se);
}

void DrawEffects(CWorld &wo, CEntity &enViewer, CAnyProjection3D &apr, CDrawPort &dp) {
  bool bAny = false;
  for (const CStandingEffect &se : _aseEffects)
    bAny |= se.se_pwo == &wo;
  if (!bAny || apr.IsEmpty()) return;
  static const auto pSmoke = Find<SmokeFn>("_Z15Particles_SmokeP7CEntityRK6VectorIfLi3EEiffff");
  static const auto pSparks = Find<SparksFn>("_Z27Particles_ElectricitySparksP7CEntityfffi");
  static const auto pLightning = Find<LightningFn>("_Z19Particles_LightningRK6VectorIfLi3EES2_f");
  // The mip factor below needs a prepared projection, so a copy is prepared with a default object
  // placement and the caller's own stays as it was.
  CAnyProjection3D aprPrepared = apr;
  aprPrepared->ObjectPlacementL() = CPlacement3D();
  aprPrepared->Prepare();
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  for (const CStandingEffect &se : _aseEffects) {
    // Skipping happens before the particle system is prepared, so each prepare below is matched by
    // its end.
    if (se.se_pwo != &wo || se.se_pen->IsDestroyed() ||
        (se.se_penTo != nullptr && se.se_penTo->IsDestroyed()))
      continue;
    const FLOAT3D &vAt = se.se_pen->GetPlacement().pl_PositionVector;
    Particle_PrepareSystem(&dp, apr);
    Particle_PrepareEntity(ParticleMipFactor(*aprPrepared, vAt), FALSE, FALSE, &enViewer);
    const FLOAT *af = se.se_afValues;
    switch (se.se_ek) {
    case EK_SMOKE:
      if (pSmoke != nullptr) pSmoke(se.se_pen.get(), FLOAT3D(0, 0, 0), 0, af[0], af[1], af[2], af[3]);
      break;
    case EK_SPARKS:
      if (pSparks != nullptr) pSparks(se.se_pen.get(), LastStart(tmNow, af[0]), af[1], af[2], INDEX(af[3]));
      break;
    case EK_LIGHTNING:
      if (pLightning != nullptr)
        pLightning(vAt, se.se_penTo->GetPlacement().pl_PositionVector, LastStart(tmNow, af[0]));
      break;
    }
    Particle_EndSystem();
  }
}
} // namespace

void RegisterStandingEffects() {
  RegisterWorldFileSection("particles", ReadParticles_t, true);
  // The static makes the pass be added once, however often this function is called.
  static const INDEX iPass = AddRenderViewPass(DrawEffects);
  (void)iPass;
}

void EndStandingEffects(CWorld &wo) {
  // Call this before the world's memory is freed: a later world at the same address would match
  // the old entries.
  std::erase_if(_aseEffects, [&](const CStandingEffect &se) { return se.se_pwo == &wo; });
}
