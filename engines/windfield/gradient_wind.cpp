// Gradient wind of a moving typhoon and the angle routines.
#include "windfield/gradient_wind.h"

#include <cmath>
#include <limits>

#include "common/error.h"
#include "common/free_format.h"

namespace tg::windfield {

namespace {

// Radial derivatives of the pressure field p(r) = pc + dp*exp(-rm/r).
struct PressureSlope {
  double P1;  // dp/dr
  double P2;  // d2p/dr2
};

PressureSlope pressure_slope(double r, double dp, double rm) {
  const double x = rm / r;
  const double e = std::exp(-x);
  return {dp * e * x / r, dp * e * x / (r * r) * (x - 2.0)};
}

}  // namespace

// Gradient-wind balance of a moving vortex, solved as the positive root of
// ug^2 + (r f - K) ug - r P1 / rho = 0.
GradientWind cal_ug(double& r, double f, double dp, double rm, double c, double angle) {
  if (r <= 0.05 * rm) r = 0.05 * rm;
  if (r < kMinDistance) r = kMinDistance;
  const auto [P1, P2] = pressure_slope(r, dp, rm);
  const double K = c * std::sin(angle);
  const double h = (r * f - K) * 0.5;
  const double D = h * h + r * P1 / kAirDensity;
  if (D < 0) throw Error::fatal({(FreeLine() << "ERROR in cal_ug (d<0.0)").str()});
  GradientWind w;
  w.ug = -h + std::sqrt(D);
  w.vr = 0.0;
  const double dV =
      (-f * w.ug + P1 / kAirDensity + r * P2 / kAirDensity) / (2.0 * w.ug + f * r - K);
  const double A = f + w.ug / r + dV;
  const double B = f + 2.0 * w.ug / r;
  w.I = std::sqrt(B) * std::sqrt(A);
  w.xi = std::sqrt(B) / std::sqrt(A);
  return w;
}

Stability cal_ug_nochk(double ug, double& r, double f, double dp, double rm, double c,
                       double angle) {
  if (r < kMinDistance) r = kMinDistance;
  const auto [P1, P2] = pressure_slope(r, dp, rm);
  const double K = c * std::sin(angle);
  const double dV = (-f * ug + P1 / kAirDensity + r * P2 / kAirDensity) / (2.0 * ug + f * r - K);
  const double A = f + ug / r + dV;
  const double s = A > 0 ? std::sqrt(A) : 9.999999747378752e-6;
  const double B = f + 2.0 * ug / r;
  return {std::sqrt(B) * s, std::sqrt(B) / s};
}

void wrap_symmetric(double& a, double b) {
  if (!(b > 0)) return;
  if (!std::isfinite(a)) {
    a = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  // The loop below takes a few turns for angles near the interval; far out
  // (or where 2b would vanish against a) a remainder brings a into [-b, b].
  if (std::fabs(a) > 64.0 * b) a = std::remainder(a, 2.0 * b);
  for (;;) {
    if (a <= -b) {
      a += 2.0 * b;
    } else if (a > b) {
      a -= 2.0 * b;
    } else {
      return;
    }
  }
}

}  // namespace tg::windfield
