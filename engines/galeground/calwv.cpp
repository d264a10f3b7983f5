/*
 * Computes the wind at the site for one track point. calwv solves the gradient wind with cal_ug
 * and brings it down to height z with reduce_to_surface, then adds a random deviate to the
 * gradient speed, takes new stability terms and reduces again. Both passes use the same radius r,
 * floored before the first. A completed call uses one random draw, so results depend on the order
 * of calls.
 */
#include "galeground/calwv.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/geodesy.h"
#include "common/random.h"
#include "common/special_functions.h"
#include "windfield/gradient_wind.h"

namespace tg::galeground {

namespace {

// Single-precision constants of the boundary-layer model, widened to double.
constexpr double kRoFloor = double(1.1f);
constexpr double kInflowWeight = double(0.4f);
constexpr double kInflowExponent = double(1.1f);
// Spread in m/s before division by (z/zg)^alpha, so it grows towards the ground: z/zg = 0.01 with
// alpha = 0.1492 gives 2.6 / 0.503, about 5.17.
constexpr double kSigmaScale = double(2.6f);
constexpr double kRMin = 9.999999974752427e-7;  // 1e-6 in single precision

}  // namespace

GradientWind cal_ug(double& r, double f, double dp, double rm, double c, double angle) {
  if (r < kRMin) r = kRMin;
  const double x = rm / r;
  const double e = std::exp(-x);
  const double p1 = dp * e * x / r;
  const double p2 = dp * e * x / (r * r) * (x - 2.0);
  const double k = c * std::sin(angle);
  // ug is the positive root of ug^2 + 2*h*ug - r*p1/rho = 0; p1 is the radial pressure gradient
  // and p2 its derivative.
  const double h = (r * f - k) * 0.5;
  const double d = h * h + r * p1 / kRho;
  if (d < 0) error_stop(kErrorInternal, 0, "ERROR in cal_ug (d<0.0)");
  GradientWind g;
  g.ug = -h + std::sqrt(d);
  g.vr = 0;
  // Slope of ug along r, from differentiating that same balance.
  const double dv = (-f * g.ug + p1 / kRho + r * p2 / kRho) / (2.0 * g.ug + f * r - k);
  const double a = f + g.ug / r + dv;
  const double b = f + 2.0 * g.ug / r;
  g.I = std::sqrt(b) * std::sqrt(a);
  g.xi = std::sqrt(b) / std::sqrt(a);
  return g;
}

double power_law_alpha(double z0) {
  // z0 = 0.01 gives l = -2 and 0.27 - 0.18 + 0.072 - 0.0128 = 0.1492.
  const double l = std::log10(z0);
  return 0.27 + 0.09 * l + 0.018 * l * l + 0.0016 * l * l * l;
}

SurfaceReduction reduce_to_surface(double ug, double I, double xi, double z, double z0,
                                   const char* ro_tag) {
  SurfaceReduction s;
  s.Ro = ug / (I * z0);
  if (s.Ro < 1.1) {
    console(FreeLine() << ro_tag << s.Ro);
    std::string err = (FreeLine() << "ERR ug,fl,z0=" << ug << I << z0).str();
    std::fputs((err + "\n").c_str(), stderr);
    // The logarithm must stay positive: the negative powers below are infinite at Ro = 1 and nan
    // under it.
    s.Ro = kRoFloor;
  }
  const double log_ro = std::log10(s.Ro);
  s.zg = 0.06 * ug / I * std::pow(log_ro, -1.45);
  s.alpha = power_law_alpha(z0);
  s.beta = (69.0 + 100.0 * xi) * std::pow(log_ro, -1.13) * kPi / 180.0;
  double top;  // the height the inflow angle is scaled to
  if (z >= s.zg) {
    s.us = ug;
    top = z;
  } else {
    s.us = ug * std::pow(z / s.zg, s.alpha);
    top = s.zg;
  }
  // z / top is at most 1, so the base stays at 0.6 or more; from zg upwards the turn is about 0.57
  // beta.
  s.turn = s.beta * std::pow(1.0 - kInflowWeight * z / top, kInflowExponent);
  return s;
}

CalwvResult calwv(const CalwvInput& in) {
  CalwvResult out;
  const double f = 2.0 * kOmega * std::sin(in.site_lat);

  double r = ddistnc(in.centre_lat, in.centre_lon, in.site_lat, in.site_lon);
  if (r <= 0.05 * in.rm) r = 0.05 * in.rm;
  const double a = dazmth(in.centre_lat, in.centre_lon, in.site_lat, in.site_lon);
  const double theta = in.heading - a;

  const GradientWind g = cal_ug(r, f, in.dp, in.rm, in.c, theta);
  out.ug = std::sqrt(g.ug * g.ug + g.vr * g.vr);
  out.ug_dir = a + std::atan2(g.ug, g.vr);

  const SurfaceReduction s = reduce_to_surface(out.ug, g.I, g.xi, in.z, in.z0, "Ro ");
  out.zg = s.zg;
  out.alpha = s.alpha;
  out.us = s.us;
  out.us_dir = out.ug_dir + s.turn;
  if (out.us == 0) error_stop(kErrorInternal, 0, "ERROR us=0.0 (calwv)");

  // Random variation of the gradient wind: sigma and its product with the
  // normal deviate are single precision, the sum double.
  const float sigma = float(kSigmaScale / std::pow(in.z / s.zg, s.alpha));
  const float u = uniform_r276();
  const float n = inverse_normal(u);
  out.ug_n = out.ug + double(sigma * n);
  if (out.ug_n <= 0) out.ug_n = 1.0;

  const windfield::Stability st =
      windfield::cal_ug_nochk(out.ug_n, r, f, in.dp, in.rm, in.c, theta);
  const SurfaceReduction sn = reduce_to_surface(out.ug_n, st.I, st.xi, in.z, in.z0, "Ron ");
  out.usn = sn.us;
  // The turn is added to the unvaried gradient direction: the deviate alters speed and inflow
  // angle only.
  out.usn_dir = out.ug_dir + sn.turn;

  windfield::wrap_symmetric(out.ug_dir, kPi);
  windfield::wrap_symmetric(out.us_dir, kPi);
  windfield::wrap_symmetric(out.usn_dir, kPi);
  return out;
}

}  // namespace tg::galeground
