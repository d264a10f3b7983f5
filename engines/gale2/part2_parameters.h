// The PART2_PARAMETERS control group of Gale2.
#pragma once

#include <cstdint>

#include "control_group.h"

namespace tg::gale2 {

struct Part2Parameters {
  float RSIM = 500.0f;  // search radius around the station, km
  float PC0 = 985.0f;   // central-pressure threshold, hPa
  int32_t DB_PERIOD_FLAG = 0;  // 1: only typhoons of DB_PERIOD_BEGIN..DB_PERIOD_END
  int32_t DB_PERIOD_BEGIN = 1951;
  int32_t DB_PERIOD_END = 2008;
  bool IS_COMPACT = false;  // false: read and check the input, then end
};

// The process-wide record.
Part2Parameters& part2();
void set_part2_defaults();
GroupSpec part2_group_spec();

}  // namespace tg::gale2
