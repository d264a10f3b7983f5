#include "galeground/vground_parameters.h"

#include "common/control_value.h"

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

void check_vground_parameters(const VgroundParameters& p, const std::string& control_file) {
  if (!(p.Z0 > 0)) control_value_stop(control_file, "Z0");
}

}  // namespace tg::galeground
