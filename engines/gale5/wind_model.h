// Gradient wind of a moving typhoon and the direction routines of the site
// wind model. No state: safe to call from several threads. Output only on
// faults: cal_ug's fatal line, interp_sector36's warning for a negative
// roughness.
#pragma once

#include <span>

#include "site.h"

namespace tg::gale5 {

inline constexpr double kPi = 3.141592653589793;
// Air density of the gradient-wind balance, kg/m^3.
inline constexpr double kAirDensity = 1.2;
// Smallest distance from the centre, m (single-precision 1e-6 widened).
inline constexpr double kMinDistance = 9.999999974752427e-7;

// Gradient wind and the inertial-stability terms of the boundary-layer model.
struct GradientWind {
  double ug = 0;  // gradient wind speed, m/s
  double vr = 0;  // radial component, always 0
  double I = 0;   // inertial stability, 1/s
  double xi = 0;  // ratio sqrt(B) / sqrt(A)
};

// Gradient wind at distance r (m) from a centre with pressure depth dp (Pa),
// radius of maximum wind rm (m), moving at c (m/s); f Coriolis parameter
// (1/s); angle = heading minus the direction from the centre to the point
// (radians). r is raised in place to 0.05*rm and then to kMinDistance. A
// negative discriminant prints "ERROR in cal_ug (d<0.0)" and ends the process
// with exit code 255.
GradientWind cal_ug(double& r, double f, double dp, double rm, double c, double angle);

struct Stability {
  double I = 0;
  double xi = 0;
};
// The stability terms for a known gradient wind ug: r is raised only to
// kMinDistance; where A <= 0 its root is taken as 9.999999747378752e-6.
Stability cal_ug_nochk(double ug, double& r, double f, double dp, double rm, double c,
                       double angle);

// Wraps a into (-b, b] for b > 0 by adding or subtracting 2b; a magnitude far
// beyond b is reduced by a remainder first, and a non-finite a becomes NaN,
// so the call always ends. b <= 0 leaves a unchanged.
void wrap_symmetric(double& a, double b);

// Compass direction the wind comes from (degrees clockwise from north, in
// [0, 360) for math angles in (-180, 180]) of a math angle in degrees
// (counterclockwise from east, the direction the wind blows towards).
inline double compass_from_math(double d) { return d > -90.0 ? 360.0 - d - 90.0 : 360.0 - d - 450.0; }

// Roughness at a wind direction by linear interpolation between the 10-degree
// sectors of the table. `direction` is a math angle in degrees on entry and
// its compass form on return. A negative result prints "z12 < 0 !!!" and the
// sector line and is returned unchanged (tables checked at reading cannot
// give one).
double interp_sector36(double& direction, const RoughnessTable& table);

// Bisection in n ascending or descending values (table[0..n-1] are rows
// 1..n): the 1-based lower row of the pair that brackets x; 1 when x equals
// row 1, n-1 when x equals row n, otherwise capped at 16. 0 means x lies
// before row 1 of an ascending table.
int locate_capped(std::span<const float> table, float x);

}  // namespace tg::gale5
