// The final boss's body: its light, footsteps, shakes, particles, animations and sounds.
//
// The light is set up here; the footsteps come with the rest of the body, and until then the boss takes the
// enemy base's animation, sound, shading and particle hooks.
#include "bosses/Devil.h"

#include "common/EngineFlags.h"

#include <Engine/Graphics/Color.h>

namespace {
constexpr RANGE LightHotSpot = 2.0f;
constexpr RANGE LightFallOff = 8.0f;
constexpr UBYTE LightGrey = 128;
} // namespace

void CDevil::SetupLightSource() {
  CLightSource ls;
  ls.ls_ulFlags = LSF_MOVING_NO_SHADOWS;
  ls.ls_rHotSpot = LightHotSpot;
  ls.ls_rFallOff = LightFallOff;
  ls.ls_colColor = RGBToColor(LightGrey, LightGrey, LightGrey);
  ls.ls_ubPolygonalMask = 0;
  ls.ls_plftLensFlare = nullptr;
  ls.ls_paoLightAnimation = &m_aoLightAnimation;
  ls.ls_penEntity = this;
  m_lsLightSource.SetLightSource(ls);
}

void CDevil::PlayLightAnim(INDEX iAnim, ULONG ulFlags) {
  if (m_aoLightAnimation.HasData()) m_aoLightAnimation.PlayAnim(iAnim, ulFlags);
}

void CDevil::FootStep() {}
