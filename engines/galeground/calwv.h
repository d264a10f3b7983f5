// Surface wind at the site from the gradient wind of one track point.
#pragma once

namespace tg::galeground {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kOmega = 7.29e-5;  // rotation rate of the earth (rad/s)
inline constexpr double kRho = 1.2;        // air density (kg/m3)

// Gradient wind of a moving typhoon and the inertial-stability terms of the
// boundary-layer model; this engine's build. Unlike the site-wind engine's it
// does not raise r to 0.05 rm (calwv has done so) and a negative discriminant
// is an error stop (-1, "ERROR in cal_ug (d<0.0)"). r is raised to 1e-6 m in
// place.
struct GradientWind {
  double ug = 0;  // gradient wind speed (m/s)
  double vr = 0;  // radial component, always 0
  double I = 0;   // inertial stability (1/s)
  double xi = 0;  // ratio sqrt(B)/sqrt(A)
};
GradientWind cal_ug(double& r, double f, double dp, double rm, double c, double angle);

// The boundary-layer reduction of a gradient wind `ug` with inertial stability
// I and ratio xi to height z over roughness z0 (steps shared by the measured
// and the varied wind). A Rossby number below 1.1 is reported on the console
// with `ro_tag` and on the error output, and raised to 1.1.
struct SurfaceReduction {
  double Ro = 0;     // Rossby number after the floor
  double zg = 0;     // gradient height (m)
  double alpha = 0;  // power-law exponent
  double beta = 0;   // inflow angle at the ground (radians)
  double us = 0;     // surface wind speed (m/s)
  double turn = 0;   // direction turn from the gradient direction at z (radians)
};
SurfaceReduction reduce_to_surface(double ug, double I, double xi, double z, double z0,
                                   const char* ro_tag);

// Power-law exponent of a roughness length.
double power_law_alpha(double z0);

struct CalwvInput {
  double site_lat = 0, site_lon = 0;      // radians
  double centre_lat = 0, centre_lon = 0;  // radians
  double dp = 0;                          // pressure depth (Pa)
  double rm = 0;                          // radius of maximum wind (m)
  double c = 0;                           // translation speed (m/s)
  double heading = 0;  // direction of motion (radians, counterclockwise from east)
  double z = 0;        // height above the displacement plane (m)
  double z0 = 0;       // roughness length (m)
};

struct CalwvResult {
  double ug = 0, ug_dir = 0;    // gradient wind, direction in (-pi, pi]
  double us = 0, us_dir = 0;    // surface wind
  double zg = 0, alpha = 0;     // gradient height and exponent of the measured wind
  double ug_n = 0;              // randomly varied gradient wind
  double usn = 0, usn_dir = 0;  // surface wind from the varied gradient wind
};

// Ug, Us and the varied Usn at the site for one track point. Takes exactly one
// draw of uniform_r276. Us = 0 is an error stop (-1, "ERROR us=0.0 (calwv)").
CalwvResult calwv(const CalwvInput& in);

}  // namespace tg::galeground
