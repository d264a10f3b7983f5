/*
 * Ties six control-file keys to the fields of one Part2Parameters, then judges the values once
 * they are read; p must outlive the reading.
 */
#include "gale2/part2_parameters.h"

#include "common/control_value.h"

namespace tg::gale2 {

GroupSpec part2_group_spec(Part2Parameters& p) {
  GroupSpec spec("PART2_PARAMETERS");
  spec.add("RSIM", p.RSIM)
      .add("PC0", p.PC0)
      .add("DB_PERIOD_FLAG", p.DB_PERIOD_FLAG)
      .add("DB_PERIOD_BEGIN", p.DB_PERIOD_BEGIN)
      .add("DB_PERIOD_END", p.DB_PERIOD_END)
      .add("IS_COMPACT", p.IS_COMPACT);
  return spec;
}

// A signed dx_min of -999.99 fills the seven characters; -999.995 could round to -1000.00, which
// needs eight.
void check_part2_parameters(const Part2Parameters& p, const std::string& control_file) {
  // The radius bounds every dx_min, written as %7.2f.
  if (!(p.RSIM > 0.0f && p.RSIM < 999.995f)) {
    control_value_stop(control_file, "RSIM",
                       fmt::format("{} km is not above 0 and below 999.995 km", p.RSIM));
  }
  // The negated test also catches a NaN.
  if (!(p.PC0 > 0.0f))
    control_value_stop(control_file, "PC0", fmt::format("{} hPa is not above 0", p.PC0));
  if (p.DB_PERIOD_FLAG == 1 && p.DB_PERIOD_BEGIN > p.DB_PERIOD_END) {
    control_value_stop(control_file, "DB_PERIOD_BEGIN", "after DB_PERIOD_END");
  }
}

}  // namespace tg::gale2
