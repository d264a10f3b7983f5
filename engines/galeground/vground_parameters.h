// The VGROUND_PARAMETERS control group of GaleGround.
#pragma once

#include <cstdint>
#include <string>

#include "common/control_group.h"

namespace tg::galeground {

struct VgroundParameters {
  std::string PART3_RESULTPATH;       // root of every result of the engine
  int32_t FITTING_YEAR_BEGIN = 1961;  // first year the annual-maximum file may start with
  double OZ = double(28.2f);          // site height (m); > 0 replaces the station height
  double Z0 = double(0.01f);          // roughness length (m), used for the displacement height only
  std::string FZ0;                    // accepted, not used
  std::string FADJ;                   // accepted, not used
};

// The group bound to `p`, as the control-file reader fills it.
GroupSpec vground_group_spec(VgroundParameters& p);

// Stops with code 2 naming the control file and the key when a value is one
// the computation cannot use: OZ not below kMaxHeight (a value not above 0
// takes the station height), Z0 outside 0 < Z0 < kMaxRoughness.
void check_vground_parameters(const VgroundParameters& p, const std::string& control_file);

}  // namespace tg::galeground
