// The PART2_PARAMETERS control group of Gale2.
#pragma once

#include <cstdint>
#include <string>

#include "common/control_group.h"

namespace tg::gale2 {

struct Part2Parameters {
  float RSIM = 500.0f;  // search radius around the station, km
  float PC0 = 985.0f;   // central-pressure threshold, hPa
  int32_t DB_PERIOD_FLAG = 0;  // 1: only typhoons of DB_PERIOD_BEGIN..DB_PERIOD_END
  int32_t DB_PERIOD_BEGIN = 1951;
  int32_t DB_PERIOD_END = 2008;
  bool IS_COMPACT = false;  // false: read and check the input, then end
};

// The group bound to `p`, as the control-file reader fills it.
GroupSpec part2_group_spec(Part2Parameters& p);

// Stops with code 2 naming the control file and the key for a value the run
// cannot use: RSIM not above 0 or too large for the %7.2f field of dx_min
// (999.995 km and more), PC0 not above 0, and, with DB_PERIOD_FLAG 1, a
// DB_PERIOD_BEGIN after DB_PERIOD_END.
void check_part2_parameters(const Part2Parameters& p, const std::string& control_file);

}  // namespace tg::gale2
