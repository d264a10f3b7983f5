// The site records of the comparison's control groups: a position in
// degrees, minutes and seconds (with its arc-minute form, filled in when the
// site is placed in a flow-solver mesh) and a site with its label.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ctpd/control_limits.h"
#include "ctpd/coordinates.h"

namespace tg::ctpd {

struct location_spec {
  std::string type;  // 8 characters; accepted, no effect
  dms lon{0, 0, 0};  // degrees, minutes, seconds of longitude, east positive
  dms lat{0, 0, 0};  // of latitude, north positive
  double mlon = 0;   // arc-minutes; set from lon when the site is placed
  double mlat = 0;
  float xq = 0, yq = 0;  // accepted, no effect
};

// Weibull parameters of one direction sector; accepted, no effect.
struct wd_params {
  float a = 0, k = 0, p = 0;
};

struct site_spec {
  std::string label;  // kLabelColumns wide; names a prediction site's outputs
  location_spec location;
  bool use_height_in_pow_file = false;  // the components below: accepted, no effect
  float height = 0;
  int32_t nest_grid_mode = 0;
  std::string type_of_height;      // 3 characters
  std::string pow_file;            // 256 characters
  std::array<wd_params, 17> wd{};  // sectors 0 to 16
};

}  // namespace tg::ctpd
