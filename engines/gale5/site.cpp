// The design-site record and the per-site model.
#include "gale5/site.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/error_stop.h"

namespace tg::gale5 {

SITE& set_site_defaults(SITE& site) {
  site = SITE{};
  return site;
}

DirectionTable default_direction_table() {
  DirectionTable t;
  for (int i = 0; i < 16; ++i) {
    // Row 0 is 0 degrees and row 15 is 337.5, so the closing row becomes 360.
    t.direction[i] = 22.5f * static_cast<float>(i);
    t.ratio[i] = 1.0f;
    t.deflection[i] = 0.0f;
    t.turbulence[i] = 0.15f;
    t.gust[i] = 1.995f;
  }
  close_direction_table(t);
  return t;
}

void close_direction_table(DirectionTable& t) {
  const int n = t.rows;
  // Gives the last sector an upper end without wrapping: 337.5 to 360 in the default table. `rows`
  // may be at most 16, or index n leaves the arrays.
  t.direction[n] = t.direction[0] + 360.0f;
  t.ratio[n] = t.ratio[0];
  t.deflection[n] = t.deflection[0];
  t.turbulence[n] = t.turbulence[0];
  t.gust[n] = t.gust[0];
}

SiteModel prepare_site(const SITE& site, const RoughnessTable& roughness,
                       const DirectionTable& directions, std::string anomaly_log,
                       std::string_view site_label) {
  // A fresh model has d_known and alpha_known false, so nothing cached for another site is reused.
  SiteModel m;
  m.height = site.HEIGHT;
  m.displaced = site.FLAG_HI != 0;
  m.sigma_speed = site.SIGMA_SPEED;
  m.sigma_ratio = site.SIGMA_RATIO;
  m.hiII = m.displaced ? 0.16291689138585766 : 0.0;
  m.z0 = site.Z0;
  m.roughness = roughness;
  m.directions = directions;
  m.anomaly_log = std::move(anomaly_log);
  // The first entry must be positive because a uniform_z0 of 0 means the table is not uniform.
  if (roughness[0] > 0 &&
      std::all_of(roughness.begin(), roughness.end(), [&](double z) { return z == roughness[0]; }))
    m.uniform_z0 = roughness[0];
  m.directions_sorted = true;
  for (int i = 0; i + 1 < directions.rows; ++i)  // false as well for a direction that is not a number
    if (!(directions.direction[i] <= directions.direction[i + 1])) m.directions_sorted = false;

  // Every roughness the iteration can reach lies between two table entries,
  // so the largest entry gives the largest displacement.
  double d_max = 0;
  if (m.displaced) {
    const double z0_max = *std::max_element(roughness.begin(), roughness.end());
    // A largest entry of 1 m gives 8.55 m, leaving 3.75 m of a 12.3 m height; 2 m gives about 15.5
    // m and stops that site.
    d_max = 8.55 * std::pow(z0_max, 0.86);
  }
  // Without displacement d_max is 0, so this tests the height alone. The negated form also stops
  // on a NaN.
  if (!(m.height - d_max > 0)) {
    error_stop(kErrorInternal, 0,
               fmt::format("site {}: height {} m minus displacement {} m is not positive",
                           site_label, m.height, d_max));
  }
  return m;
}

}  // namespace tg::gale5
