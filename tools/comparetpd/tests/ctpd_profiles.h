// Site profiles for the comparison engine in the tests that run it: a uniform
// profile of seven levels and the location of a site.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "ctpd/name_texts.h"
#include "ctpd/site_profile_file.h"

namespace tg::comparetpd::testing {

// Seven levels, 10 m apart: wind speed 10 * ratio, turned by `theta` degrees
// from the mesh's x axis.
inline std::string Profile(double ratio, double theta) {
  ctpd::site_profile p;
  p.resize(7);
  const double rad = theta * std::numbers::pi / 180.0;
  for (std::size_t l = 0; l < 7; ++l) {
    p.z_agl[l] = float(10 * l);
    p.z_asl[l] = float(40 + 10 * l);
    p.u[l] = float(10 * ratio * std::cos(rad));
    p.v[l] = float(10 * ratio * std::sin(rad));
    p.tke[l] = 0.5f;
  }
  return ctpd::format_site_profile(p);
}

inline ctpd::location_spec At(const ctpd::dms& lat, const ctpd::dms& lon) {
  ctpd::location_spec l;
  l.lat = lat;
  l.lon = lon;
  return l;
}

}  // namespace tg::comparetpd::testing
