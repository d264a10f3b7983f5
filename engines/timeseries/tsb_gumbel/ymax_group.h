// The group YMAX_PARAMETER of a site's ymax.dat (as TSB_Rirud1 writes it),
// read by TSB_Gumbel and TSB_Phase3.
#pragma once

#include <cstdint>

#include "common/control_group.h"

namespace tg::ts {

struct YmaxParameters {
  int32_t YMAX_YEAR_NUM = 0;           // years of the sample
  int32_t N_NON0_TY = 0, N_NON0_SW = 0;
  float AVERAGE_V_TY = 0, SIGMA_U_TY = 0, THETA_TY = 0;  // typhoon maxima (m/s, degrees)
  float AVERAGE_V_SW = 0, SIGMA_U_SW = 0, THETA_SW = 0;  // seasonal maxima
  double T_C = 0, T_T = 0, T_E = 0;    // minute counts, read and not used
  float R_T = 0, R_E = 0;
};

GroupSpec ymax_group_spec(YmaxParameters& y);

}  // namespace tg::ts
