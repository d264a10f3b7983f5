// Running prepared sites over the shared steps, many at a time: each site's
// steps on one thread, and its rows formatted and written there or, once no
// site is left to start, by a spare thread; the console text of the sites is
// printed in site order, so a run reads as if the sites ran one after another.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "gale5/site_inputs.h"
#include "gale5/station_steps.h"

namespace tg::gale5 {

// One site, ready to run.
struct SitePlan {
  int32_t index = 0;  // site number, from 1
  SiteModel model;
  std::string output_file;  // OUTPUT_FILE, as it is created
  std::string ymx_file;     // annual maxima
  std::string tymx_file;    // per-typhoon maxima
  // Which of its files the site writes. A file that a later site writes as
  // well is left to that site, which would replace it anyway; Sg_log.txt is
  // written by the last site only.
  bool write_output = true;
  bool write_sg_log = false;
  bool write_ymx = true;
  bool write_tymx = true;
  std::string console;  // the site's text before its steps
};

struct SiteRunInputs {
  const StationSteps* shared = nullptr;
  const std::vector<int32_t>* counts = nullptr;  // typhoons per year
  std::string sg_log;                            // path of Sg_log.txt
};

// One site over every step; `deviates` are its standard normal deviates, one
// per step. Returns the failure of a file that could not be written. Returns
// early, with no failure, when `stop` is set.
InputFailure run_site(SitePlan& plan, const SiteRunInputs& in, const float* deviates,
                      const std::atomic<bool>& stop);

// Runs the plans on up to `threads` threads (at most two a site). As each
// site is done, in site order, prints its console text, the progress lines
// and "---> writing output file". A site whose files could not be written
// stops the run (error stop 1 naming the file) once the sites before it are
// printed.
void run_sites(std::vector<SitePlan>& plans, const SiteRunInputs& in, int threads);

}  // namespace tg::gale5
