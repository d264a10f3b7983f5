// The surface wind model of one time step at the design sites.
//
// A step splits in two so that a run over many sites does the typhoon's work
// once per time step:
//   - gradient_step: everything that depends only on the typhoon's position
//     and the station (distance, azimuth, Coriolis parameter, gradient wind
//     and its direction). Compute it once per time step and share it.
//   - site_step: the site's own roughness iteration, profile, random variation
//     and direction-table corrections. Per site; it touches only its
//     SiteModel, so sites may run on separate threads.
// The random variation's deviate is drawn apart (step_normal_deviate): the
// generators are process-wide, so whoever runs sites decides the order of
// draws. With UNI_SEED_TYPE 0 and UNI_SEED reset to 0 before each site, every
// site draws the same sequence, so one deviate per time step may be shared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/geodesy.h"
#include "gale5/site.h"
#include "gale5/wind_model.h"

namespace tg::gale5 {

// Station position, radians, with what every step takes of it formed once.
struct StationPoint {
  StationPoint(double lat_rad = 0.0, double lon_rad = 0.0);
  double lat;
  double lon;
  FixedPoint point;  // the station as the steps' directions are taken towards it
  double f;          // Coriolis parameter at the station, 1/s
};
// From degrees (goi3_dp), converted with pi = 3.141592653589793.
StationPoint station_point(double lat_deg, double lon_deg);

// The typhoon at one time step, in the units of the model.
struct TyphoonAt {
  double lat = 0;      // centre latitude, radians
  double lon = 0;      // centre longitude, radians
  double dp = 0;       // pressure depth, Pa
  double rm = 0;       // radius of maximum wind, m
  double c = 0;        // translation speed, m/s
  double heading = 0;  // radians, counterclockwise from east
};
// From a time-history record: degrees, hPa, km, km/h, degrees.
TyphoonAt typhoon_from_record(double lat_deg, double lon_deg, double dp_hpa, double rm_km,
                              double c_kmh, double heading_deg);

// What the sites' part of a step takes of the shared part.
struct StepShare {
  double ug = 0;     // gradient wind speed, m/s (wind.ug)
  double g_raw = 0;  // atan2(ug, vr) + az, before the wrap
  double g = 0;      // gradient wind direction wrapped to (-pi, pi]
  // Terms of the roughness iteration that do not depend on the site.
  double ug_over_I = 0;      // ug / I
  double zg_factor = 0;      // 0.06f * ug / I
  double inflow_factor = 0;  // 100 * xi + 69
};

// The part of a step shared by all sites.
struct GradientStep : StepShare {
  double r = 0;       // distance centre to station, m, after cal_ug's floors
  double az = 0;      // direction centre -> station, radians ccw from east
  double f = 0;       // Coriolis parameter at the station, 1/s
  GradientWind wind;  // ug, vr, I, xi
};
GradientStep gradient_step(const StationPoint& station, const TyphoonAt& typhoon);

// The terms of a pass of the roughness iteration that depend on the step and
// the roughness z0 alone, not on the site: the mixing-layer height zg (m) and
// the inflow angle at the ground beta0 (radians).
struct RoughnessTerms {
  double zg = 0;
  double beta0 = 0;
};
RoughnessTerms roughness_terms(const StepShare& shared, double z0);

// Roughness terms of one step computed ahead for a few roughness values that
// several sites meet (a uniform table's value): terms[j] belongs to z0[j].
struct KnownRoughnessTerms {
  const double* z0 = nullptr;
  const RoughnessTerms* terms = nullptr;
  int count = 0;
};

// One step row of a site (names as in the result row).
struct SiteStep {
  double ug = 0;
  double g = 0;     // radians, wrapped
  double us = 0;    // surface wind at height z, m/s
  float usdir = 0;  // compass degrees the surface wind comes from
  double usn = 0;   // us with random variation
  float usdirn = 0;
  float convUs = 0;   // us times speed-up ratio
  float convDir = 0;  // deflected direction, 0..360
  float convUn = 0;
  float conveDirn = 0;
  double Up = 0;  // peak wind, computed in single precision
  double hiII = 0;
  double z = 0;  // effective height HEIGHT - d
  float varsigma = 0;
  float ranN = 0;
  double alpha = 0;  // power-law exponent
  int passes = 0;    // passes of the roughness iteration (1..100)
};

// The site's part of a step, with the standard normal deviate ranN of the
// step. Reads and updates site.z0.
// `known` may give the roughness terms of the step for some values of z0,
// as roughness_terms gives them.
void site_step(const StepShare& shared, SiteModel& site, float ranN, SiteStep& out,
               const KnownRoughnessTerms& known = {});

// The uniform deviate of the random variation: uniform_r276 when
// uni_seed_type is 0, else uniform_rand; always strictly inside (0, 1).
float step_uniform(int32_t uni_seed_type);
// inverse_normal(step_uniform(uni_seed_type)).
float step_normal_deviate(int32_t uni_seed_type);

// A whole step for one site: gradient_step, the deviate of the generator
// that uni_seed_type (GENERAL's UNI_SEED_TYPE) selects, site_step.
SiteStep site_wind_step(const StationPoint& station, const TyphoonAt& typhoon, SiteModel& site,
                        int32_t uni_seed_type);

// Check of a roughness table as it is read: every z0 must be positive and
// finite; otherwise error stop 2 naming the file and the direction (10*i).
// Never waits for Enter unless IS_PAUSE is true (the error stop's rule).
void require_positive_roughness(const RoughnessTable& table, std::string_view path);

// Appends one line to the anomaly log (opened, written, closed), then waits
// for Enter when IS_PAUSE is true. A log that cannot be opened is skipped.
void append_anomaly_line(const std::string& log_path, std::string_view line);

}  // namespace tg::gale5
