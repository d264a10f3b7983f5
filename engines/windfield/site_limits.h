// Limits of a site as the wind engines (Gale5, GaleGround) take it: its
// height above ground, the roughness length of the ground around it, the
// random variation of the averaging-time correction and the search radius of
// the typhoons. The desktop side's checks of a case take the same values.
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

// The sigma of the random variation stays below 100 m/s (exclusive) and at
// most the wind itself (a relative sigma of 1, inclusive), so that the varied
// wind, times speed-up ratio and gust factor, keeps to its step-row field. A
// track can never leave a circle of half the Earth's circumference (about
// 20000 km, inclusive), so a larger search radius would follow every typhoon
// to the track limits.
inline constexpr double kMaxSigmaSpeed = 100.0;  // m/s
inline constexpr double kMaxSigmaRatio = 1.0;
inline constexpr float kMaxDsmax = 20000.0f;  // km

// A site's direction table as Gale5 takes it and the desktop side shows it.
// A speed-up ratio is at least 0 (a negative one reverses the wind), a gust
// factor at least 1 (the peak wind is never below the mean), and both are
// below kMaxSpeedUp: the gradient wind stays below about 400 m/s for the
// typhoons the simulation allows, the random variation adds at most about six
// sigmas, and ratio and gust factor then keep the converted and peak winds
// inside the step rows' fields (F12.6). Directions and deflections are
// degrees: a direction lies in kMinDirection to kMaxDirection, a deflection
// is at most a turn either way.
inline constexpr double kMaxSpeedUp = 10.0;
inline constexpr double kMinGustFactor = 1.0;
inline constexpr double kMinDirection = -360.0;
inline constexpr double kMaxDirection = 720.0;
inline constexpr double kMaxDeflection = 360.0;
// The editors' mark of a value never entered is -99999.99 (-9999.99 in older
// files): a value at or below this is that mark, never a measurement.
inline constexpr double kMissingMarkAtOrBelow = -9999.98;

}  // namespace tg::windfield
