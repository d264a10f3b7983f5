// The CALUCWSR_PARAMETERS control group of GaleWsr.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_group.h"

namespace tg::galewsr {

inline constexpr std::size_t kMaxTuSites = 1000;

// One wind-speed estimate of a site: 1 = R, 2 = F.
struct TuComponent {
  int32_t N = 0;         // sample size
  float SIGMA_N = 0;     // standard deviation of the sample
  float U = 0;           // recurrence wind speed (m/s)
  float THETA_D = 0;     // its direction
  float SIGMA_U_P2 = 0;  // computed: variance of the quantile
  float SIGMA_U = 0;     // computed: its standard error
  float SIGMA_P = 0;     // computed: database-length error
  float SIGMA_T = 0;     // computed: total error
  float U_RESULT = 0;    // computed: U plus the total error
};

struct TuSite {
  std::string LABEL;
  std::array<TuComponent, 2> COMPONENT;
  float GAMMA_P = 0;  // computed: relative error from the database length
  float THETA_D = 0;  // computed: direction of component 1
};

struct CalucwsrParameters {
  std::string RESULTPATH;
  int32_t TDB_PERIOD = 47;
  int32_t RECURRENCE_PERIOD = 50;
  bool IS_CONSIDER_SIGMAP = false;
  float GAMMAE = 0.5772157f;
  int32_t TU_SITE_NUM = 0;
  std::vector<TuSite> TU_SITE = std::vector<TuSite>(kMaxTuSites);  // TU_SITE(1) is [0]
};

// The group bound to `p`, as the control-file reader fills it.
GroupSpec calucwsr_group_spec(CalucwsrParameters& p);

}  // namespace tg::galewsr
