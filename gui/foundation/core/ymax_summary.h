// The annual-maximum summary of one design site, from which the
// recurrence-uncertainty control file takes its per-site values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/case_model.h"

namespace tg::gui {

struct YmaxSummary {
  int32_t Simulation_length = 10000;  // years
  int32_t Recurrence_period = 50;     // years
  std::string SiteName;
  int32_t N_real = 0;
  double Sigma_N_real = 0.0;
  int32_t N_flat = 0;
  double Sigma_N_flat = 0.0;
  // Each list holds one entry; only that entry is used.
  std::vector<YmaxQuantile> Quantile = {YmaxQuantile()};      // F, EtV, EtV0, theta
  std::vector<YmaxQuantile> Data_index_0 = {YmaxQuantile()};  // the row of the data index
  std::vector<YmaxQuantile> Data_index_1 = {YmaxQuantile()};  // the row after it
};

}  // namespace tg::gui
