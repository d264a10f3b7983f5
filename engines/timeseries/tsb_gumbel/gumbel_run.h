// TSB_Gumbel's control group and its run: per site, the modified Gumbel table
// of the typhoon annual maxima composed with the seasonal Gumbel distribution.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/control_group.h"
#include "common/engine_frame.h"

namespace tg::gumbel {

inline constexpr int32_t kMaxSites = 1000;

struct GumbelSite {
  std::string label;      // becomes part of the result file names
  std::string ymax_file;  // the site's ymax.dat
};

struct GumbelParameters {
  std::string RESULTPATH;                       // folder of the result files; blank: work folder
  int32_t TSBG_SITE_NUM = 0;                    // number of sites, 0 to 1000
  std::array<GumbelSite, kMaxSites> TSBG_SITE;  // TSBG_SITE(1..1000)
  float RECURRENCE_PERIOD = 50.0f;              // years, above 1
};

// The group TSB_GUMBEL_PARAMETERS bound to `p`.
GroupSpec gumbel_group_spec(GumbelParameters& p);

// Runs every site of `p` in the work folder of `frame`.
void run_gumbel(const EngineFrame& frame, const GumbelParameters& p);

}  // namespace tg::gumbel
