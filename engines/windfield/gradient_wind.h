// Gradient wind of a moving typhoon, the inertial-stability terms of the
// boundary-layer model and the angle routines shared by the wind engines
// (Gale5 and GaleGround). No state: safe to call from several threads.
#pragma once

namespace tg::windfield {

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
// negative discriminant throws tg::Error::fatal with the line
// "ERROR in cal_ug (d<0.0)" (exit code 255).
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
inline double compass_from_math(double d) {
  return d > -90.0 ? 360.0 - d - 90.0 : 360.0 - d - 450.0;
}

}  // namespace tg::windfield
