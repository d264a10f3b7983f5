// Gradient wind of a moving typhoon and the direction routines.
#include "wind_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console.h"

namespace tg::gale5 {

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
  if (D < 0) {
    console(FreeLine() << "ERROR in cal_ug (d<0.0)");
    engine_exit(255);
  }
  GradientWind w;
  w.ug = -h + std::sqrt(D);
  w.vr = 0.0;
  const double dV = (-f * w.ug + P1 / kAirDensity + r * P2 / kAirDensity) /
                    (2.0 * w.ug + f * r - K);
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

double interp_sector36(double& direction, const RoughnessTable& table) {
  direction = compass_from_math(direction);
  const double d = direction;
  // Sector k covers 10k..10(k+1) degrees; k = 36 stands for north, 0..10.
  // A compass value outside [0, 360) (360 itself by rounding, or an angle that
  // was not wrapped) is taken whole turns back, so the lookup stays within
  // the table.
  double dl = d;
  if (!(d >= 0.0 && d < 360.0)) {
    dl = std::fmod(d, 360.0);
    if (dl < 0.0) dl += 360.0;
    if (dl >= 360.0) dl = 0.0;
  }
  int k = 36;
  if (dl > 10.0) {
    k = static_cast<int>(dl / 10.0);
    if (10.0 * (k + 1) <= dl) ++k;
    if (10.0 * k > dl) --k;
    k = std::clamp(k, 1, 35);
  }
  double z0;
  if (k == 36) {
    z0 = table[35] + (table[0] - table[35]) * dl / 10.0;
  } else {
    z0 = table[k - 1] + (table[k] - table[k - 1]) * (dl - 10.0 * k) / 10.0;
  }
  if (z0 < 0) {
    console(FreeLine() << "z12 < 0 !!!");
    console(FreeLine() << int32_t{k} << table[k - 1] << z0);
  }
  return z0;
}

int locate_capped(std::span<const float> table, float x) {
  const int n = static_cast<int>(table.size());
  if (n == 0) return 0;
  int lo = 0;
  int hi = n + 1;
  const bool ascending = table[n - 1] >= table[0];
  while (hi - lo > 1) {
    const int m = (lo + hi) / 2;
    if ((x >= table[m - 1]) == ascending) {
      lo = m;
    } else {
      hi = m;
    }
  }
  if (x == table[0]) return 1;
  if (x == table[n - 1]) return n - 1;
  return std::min(lo, 16);
}

}  // namespace tg::gale5
