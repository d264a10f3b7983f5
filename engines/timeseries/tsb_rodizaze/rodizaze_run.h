// TSB_RodizAze's control group and its run: the uncertainty of each site's
// composed recurrence wind speed, one result row per site.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/control_group.h"
#include "common/engine_frame.h"

namespace tg::rodizaze {

inline constexpr int32_t kMaxSites = 1000;

// One part of the composition: j = 1 typhoon, 2 seasonal.
struct Component {
  int32_t N = 0;         // sample size; below 1: no sampling uncertainty
  float SIGMA_N = 0;     // standard deviation of the annual maxima (m/s)
  float U = 0;           // recurrence wind speed (m/s)
  float THETA_D = 0;     // direction (degrees)
  float AVERAGE_V = 0;   // mean of the annual maxima (m/s)
  float Y = 999.0f;      // reduced variate (computed for j = 2 in MCP)
  float SIGMA_U_P2 = 0;  // variance of the quantile (computed)
  float SIGMA_U = 0;     // its square root (computed)
  float U_RESULT = 0;    // U plus its uncertainty (computed)
};

struct Site {
  std::string LABEL;
  std::string COMPOSITION_RESULT_FILE;  // relative to RESULTPATH
  std::array<Component, 2> COMPONENT;
  // Computed.
  float GAMMA_P = 0, SIGMA_P = 0, SIGMA_T = 0, ALPHA = 0, SIGMA_C = 0, U_C = 0, U_C_RESULT = 0,
        THETA_C = 0;
};

struct RodizAzeParameters {
  std::string RESULTPATH;
  int32_t TDB_PERIOD = 47;         // years of the typhoon database
  int32_t RECURRENCE_PERIOD = 50;  // T (years)
  int32_t CALC_KIND = 1;           // 1 MCS (simulated maxima), 2 MCP (modified Gumbel)
  bool IS_CONSIDER_SIGMAP = false;
  float GAMMAE = 0.5772157f;
  float MOVINGAVARAGERANGE = 1.0f;  // m/s; 0 or less: no direction average
  int32_t TU_SITE_NUM = 0;
  std::array<Site, kMaxSites> TU_SITE;
};

GroupSpec rodizaze_group_spec(RodizAzeParameters& p);

// Runs every site and writes <RESULTPATH><base>_result.dat, base being the
// control file's name without extension.
void run_rodizaze(const EngineFrame& frame, RodizAzeParameters& p);

}  // namespace tg::rodizaze
