/*
 * Binds the keys of the control group to the fields of one struct and, once these are filled,
 * stops the run on a site height or roughness length outside its range.
 */
#include "galeground/vground_parameters.h"

#include <fmt/format.h>

#include "common/control_value.h"
#include "windfield/site_limits.h"

namespace tg::galeground {

GroupSpec vground_group_spec(VgroundParameters& p) {
  GroupSpec group("VGROUND_PARAMETERS");
  group.add("PART3_RESULTPATH", p.PART3_RESULTPATH)
      .add("FITTING_YEAR_BEGIN", p.FITTING_YEAR_BEGIN)
      .add("OZ", p.OZ)
      .add("Z0", p.Z0)
      .add("FZ0", p.FZ0)
      .add("FADJ", p.FADJ);
  return group;
}

// Both ranges are tested in negated form, so a NaN, for which each comparison is false, also stops
// the run.
void check_vground_parameters(const VgroundParameters& p, const std::string& control_file) {
  using windfield::kMaxHeight;
  using windfield::kMaxRoughness;
  // OZ not above 0 stands for the station height; a given height is a site's.
  if (!(p.OZ < kMaxHeight)) {
    control_value_stop(
        control_file, "OZ",
        fmt::format("{} is not below {} m (0 or less: the station height)", p.OZ, kMaxHeight));
  }
  if (!(p.Z0 > 0 && p.Z0 < kMaxRoughness)) {
    control_value_stop(
        control_file, "Z0",
        fmt::format("{} is not a roughness length above 0 and below {} m", p.Z0, kMaxRoughness));
  }
}

}  // namespace tg::galeground
