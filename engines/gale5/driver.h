// The driver of Gale5 and its steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gale5/part5_parameters.h"

namespace tg::gale5 {

// Reads the typhoon counts, rebuilds the time-history file when
// TIMEHIS_RUN_FLAG is 1, then runs every design site.
void calug_p13(const Gale5Run& run);

// Turns the simulated closest-approach parameters into the time-history file.
void step1(const Gale5Run& run, const std::vector<int32_t>& counts,
           const std::string& time_history);

// site_wind for the sites 1..N_SITE over the time-history file, on
// run_threads() threads, with the files and console text of running them one
// after another. All sites' inputs are read first, in site order (the driver
// has checked them before anything was written); a site whose inputs fail
// all the same stops the run after the sites before it are done.
void run_design_sites(const Gale5Run& run, const std::vector<int32_t>& counts,
                      const std::string& time_history);

}  // namespace tg::gale5
