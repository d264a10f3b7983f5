// The surface wind model of one time step: the gradient wind at the station,
// then per site the direction-dependent roughness iteration, the power-law
// profile, the random variation and the direction-table corrections.
#include "gale5/surface_wind.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <span>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/geodesy.h"
#include "common/random.h"
#include "common/special_functions.h"

namespace tg::gale5 {

namespace {

constexpr double kDegToRad = kPi / 180.0;
// Earth's rotation rate, 1/s; f = 2 * omega * sin(latitude).
constexpr double kOmega = 7.29e-5;

// Constants of the boundary-layer relations: single-precision values widened.
constexpr double kRoFloor = 1.100000023841858;
constexpr double kZgCoef = 0.05999999865889549;
constexpr double kZgExp = -1.4500000476837158;
constexpr double kInflowExp = -1.13;
constexpr double kInflowSlope = 0.4000000059604645;
constexpr double kInflowPow = 1.100000023841858;
constexpr double kChangeTol = 9.999999747378752e-6;
constexpr int kMaxPasses = 100;

// Inflow factor above the mixing layer (z >= zg).
const double kInflowTop = std::pow(1.0 - kInflowSlope, kInflowPow);

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Power-law exponent from the roughness length.
double profile_exponent(double z0) {
  const double L = std::log10(z0);
  return 0.09000000357627869 * L + 0.27000001072883606 + 0.017999999225139618 * (L * L) +
         0.0015999999595806003 * (L * L * L);
}

// A column of the direction table at compass direction x: linear between the
// bracketing rows; the closing row (row n+1 of n data rows) closes the
// circle. A direction before row 1 (a table that starts above 0) is taken a
// turn later, between rows n and n+1.
struct Bracket {
  int j;    // 0-based lower row
  float x;  // direction, shifted a turn when it lay before row 1
};
// locate_capped on the n data rows of a table in non-decreasing order: the
// bisection ends on the last row at or below x, so counting those rows gives
// the same row. The count runs over all 16 places with the rows past n
// masked off: a loop of fixed length, which the compiler unrolls.
int locate_sorted(const DirectionTable& t, float x) {
  const int n = t.rows;
  int lo = 0;
  for (int i = 0; i < DirectionTable::kMaxDataRows; ++i)
    lo += (i < n) & (t.direction[i] <= x) ? 1 : 0;
  if (x == t.direction[0]) return 1;
  if (x == t.direction[n - 1]) return n - 1;
  return lo;
}
Bracket bracket(const DirectionTable& t, bool sorted, float x) {
  int j = sorted ? locate_sorted(t, x)
                 : locate_capped(std::span<const float>(t.direction.data(), t.rows), x);
  if (j == 0) {
    x += 360.0f;
    j = t.rows;
  }
  return {j - 1, x};
}
float column_at(const DirectionTable& t, const std::array<float, DirectionTable::kRows>& v,
                const Bracket& b) {
  const int j = b.j;
  return v[j] + (b.x - t.direction[j]) * (v[j + 1] - v[j]) / (t.direction[j + 1] - t.direction[j]);
}

float deflected(float dir, float deflection) {
  float d = dir - deflection;
  if (d > 360.0f) {
    d -= 360.0f;
  } else if (d < 0.0f) {
    d += 360.0f;
  }
  return d;
}

}  // namespace

StationPoint::StationPoint(double lat_rad, double lon_rad)
    : lat(lat_rad),
      lon(lon_rad),
      point(lat_rad, lon_rad),
      f((kOmega + kOmega) * std::sin(lat_rad)) {}

StationPoint station_point(double lat_deg, double lon_deg) {
  return {lat_deg * kDegToRad, lon_deg * kDegToRad};
}

TyphoonAt typhoon_from_record(double lat_deg, double lon_deg, double dp_hpa, double rm_km,
                              double c_kmh, double heading_deg) {
  return {lat_deg * kDegToRad, lon_deg * kDegToRad, dp_hpa * 100.0,
          rm_km * 1000.0,      c_kmh / 3.6,         heading_deg * kDegToRad};
}

GradientStep gradient_step(const StationPoint& station, const TyphoonAt& typhoon) {
  GradientStep s;
  s.r = ddistnc(typhoon.lat, typhoon.lon, station.lat, station.lon);
  s.az = dazmth2(typhoon.lat, typhoon.lon, station.point);
  s.f = station.f;
  s.wind = cal_ug(s.r, s.f, typhoon.dp, typhoon.rm, typhoon.c, typhoon.heading - s.az);
  // A quarter turn counterclockwise from az for any positive ug (vr is 0).
  s.ug = s.wind.ug;
  s.g_raw = std::atan2(s.wind.ug, s.wind.vr) + s.az;
  s.g = s.g_raw;
  wrap_symmetric(s.g, kPi);
  s.ug_over_I = s.wind.ug / s.wind.I;
  s.zg_factor = kZgCoef * s.wind.ug / s.wind.I;
  s.inflow_factor = 100.0 * s.wind.xi + 69.0;
  return s;
}

RoughnessTerms roughness_terms(const StepShare& shared, double z0) {
  double Ro = shared.ug_over_I / z0;
  if (Ro < 1.0) Ro = kRoFloor;
  const double log_ro = std::log10(Ro);
  RoughnessTerms t;
  t.zg = shared.zg_factor * std::pow(log_ro, kZgExp);
  t.beta0 = shared.inflow_factor * std::pow(log_ro, kInflowExp) / 180.0 * kPi;
  return t;
}

void site_step(const StepShare& shared, SiteModel& site, float ranN, SiteStep& out,
               const KnownRoughnessTerms& known) {
  const double ug = shared.ug;

  // Roughness iteration: the surface direction picks the roughness, which
  // sets the mixing layer and the inflow angle, until the direction settles.
  // Only the direction feeds the next pass, so the profile exponent and the
  // speed are taken once, from the last pass.
  double z0 = site.z0;
  double z0_used = z0;
  double z = site.height;
  double zg = 0;
  double s = 0;
  double s_prev = 0;
  double change = 1.0;
  int n = 0;
  do {
    ++n;
    z0_used = z0;
    int j = 0;
    while (j < known.count && !same_bits(known.z0[j], z0)) ++j;
    const RoughnessTerms terms = j < known.count ? known.terms[j] : roughness_terms(shared, z0);
    zg = terms.zg;
    if (site.displaced && (!site.d_known || !same_bits(site.d_z0, z0))) {
      site.d = 8.55 * std::pow(z0, 0.86);
      site.d_z0 = z0;
      site.d_known = true;
    }
    const double d = site.displaced ? site.d : 0.0;
    z = site.height - d;
    const double beta0 = terms.beta0;
    const double q = z < zg ? std::pow(1.0 - kInflowSlope * z / zg, kInflowPow) : kInflowTop;
    s = shared.g_raw + beta0 * q;
    if (shared.g_raw > 10.0) append_anomaly_line(site.anomaly_log, "cal_speed Error ugdir > 10");
    wrap_symmetric(s, kPi);
    double s_deg = s * 180.0 / kPi;
    // A uniform table gives its value for every direction that is a number.
    z0 = site.uniform_z0 > 0 && std::isfinite(s_deg) ? site.uniform_z0
                                                     : interp_sector36(s_deg, site.roughness);
    if (n > 1) change = s - s_prev;
    s_prev = s;
    // A pass on the roughness this pass used would repeat it bit for bit:
    // its direction would not change, which ends the iteration. (Not where
    // a pass writes a line: the anomaly log, the warning of a negative z0.)
    if (n != kMaxPasses && !(std::fabs(change) < kChangeTol) && same_bits(z0, z0_used) &&
        !std::isnan(s) && !(z0 < 0) && !(shared.g_raw > 10.0)) {
      ++n;
      break;
    }
  } while (n != kMaxPasses && !(std::fabs(change) < kChangeTol));
  site.z0 = z0;

  if (!site.alpha_known || !same_bits(site.alpha_z0, z0_used)) {
    site.alpha = profile_exponent(z0_used);
    site.alpha_z0 = z0_used;
    site.alpha_known = true;
  }
  const double alpha = site.alpha;
  const double us = z < zg ? ug * std::pow(z / zg, alpha) : ug;

  // Random variation: sigma of the site, at least SIGMA_SPEED.
  const float varsigma = static_cast<float>(std::max(us * site.sigma_ratio, site.sigma_speed));
  double usn = static_cast<double>(varsigma * ranN) + us;
  if (usn <= 0.0) usn = 1.0;

  const float usdir = static_cast<float>(compass_from_math(s * 180.0 / kPi));
  const float usdirn = usdir;

  const DirectionTable& t = site.directions;
  const Bracket at_us = bracket(t, site.directions_sorted, usdir);
  const Bracket& at_usn = at_us;  // usdirn equals usdir
  const float convUs = static_cast<float>(us * static_cast<double>(column_at(t, t.ratio, at_us)));
  const float convDir = deflected(usdir, column_at(t, t.deflection, at_us));
  const float convUn = static_cast<float>(usn * static_cast<double>(column_at(t, t.ratio, at_usn)));
  const float conveDirn = deflected(usdirn, column_at(t, t.deflection, at_usn));
  const float Gf = column_at(t, t.gust, bracket(t, site.directions_sorted, conveDirn));
  const float Up = convUn * std::sqrt(Gf);

  out.ug = ug;
  out.g = shared.g;
  out.us = us;
  out.usdir = usdir;
  out.usn = usn;
  out.usdirn = usdirn;
  out.convUs = convUs;
  out.convDir = convDir;
  out.convUn = convUn;
  out.conveDirn = conveDirn;
  out.Up = static_cast<double>(Up);
  out.hiII = site.hiII;
  out.z = z;
  out.varsigma = varsigma;
  out.ranN = ranN;
  out.alpha = alpha;
  out.passes = n;
}

float step_uniform(int32_t uni_seed_type) {
  return uni_seed_type == 0 ? uniform_r276() : uniform_rand();
}

float step_normal_deviate(int32_t uni_seed_type) {
  return inverse_normal(step_uniform(uni_seed_type));
}

SiteStep site_wind_step(const StationPoint& station, const TyphoonAt& typhoon, SiteModel& site,
                        int32_t uni_seed_type) {
  const GradientStep shared = gradient_step(station, typhoon);
  SiteStep out;
  site_step(shared, site, step_normal_deviate(uni_seed_type), out);
  return out;
}

void require_positive_roughness(const RoughnessTable& table, std::string_view path) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double z0 = table[i];
    if (!(z0 > 0.0 && std::isfinite(z0))) {
      error_stop(
          kErrorRead, 0,
          fmt::format("{}: roughness {} at direction {} is not positive", path, z0, 10 * (i + 1)));
    }
  }
}

void append_anomaly_line(const std::string& log_path, std::string_view line) {
  {
    std::ofstream log(log_path, std::ios::app | std::ios::binary);
    if (log) log << line << '\n';
  }
  wait_for_enter_if_paused();
}

}  // namespace tg::gale5
