// Limits of a site as the wind engines (Gale5, GaleGround) take it: its
// height above ground and the roughness length of the ground around it.
#pragma once

namespace tg::windfield {

// A site's height, m (exclusive): Gale5 writes it in the step rows in a field
// F7.3, and GaleGround's power law of the surface wind is meant for the
// boundary layer near the ground.
inline constexpr double kMaxHeight = 1000.0;

// A roughness length, m (exclusive). Towns and forests have lengths of a few
// metres; 100 m keeps every ground on Earth. Beyond it the displacement
// height 8.55 z0^0.86 (over 450 m) and the power-law exponent fitted to
// log10 z0 no longer describe a ground.
inline constexpr double kMaxRoughness = 100.0;

}  // namespace tg::windfield
