// TSB_Phase3's control group and its run: per site, the simulated typhoon
// annual maxima composed with the seasonal annual maxima.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/control_group.h"
#include "common/engine_frame.h"

namespace tg::phase3 {

inline constexpr int32_t kMaxSites = 1000;

struct SiteInfo {
  std::string LABEL;                   // not used
  std::string YMAX_FILE;               // the site's ymax.dat
  std::string SIMULATION_RESULT_FILE;  // the sorted simulation result
  std::string OUTPUT_FILE;             // the composition table written
};

struct Phase3Parameters {
  std::string DESCRIPTION;  // not used
  // Which speed and direction pair of the simulation result: 1 ymxg,
  // 2 ymxgAve, 3 ymx, 4 ymxAve, 5 con_ymx, 6 conymxAve.
  int32_t U_KIND = 6;
  int32_t SITE_NUM = 0;
  std::array<SiteInfo, kMaxSites> SITE_INFO;
  int32_t RECURRENCE_PERIOD = 50;  // not used
  bool ISCONSIDERATION = true;     // not used
  std::string TYPHOON_CASE_FILE;   // not used
  std::string OUTPUT_FOLDER;       // existing; site paths resolve in it
};

GroupSpec phase3_group_spec(Phase3Parameters& p);

// Checks the control values (SITE_NUM 0..1000, U_KIND 1..6,
// RECURRENCE_PERIOD >= 2) and every result name against the inputs and the
// other results, then runs every site. A site that cannot be completed prints
// its message and the run goes on. At the end every completed site's table
// replaces its earlier one whole and every failed site's earlier table is
// removed; then, when a site failed, the failed sites are named on the
// console and the first failure ends the run with its code, path and line
// (never exit code 0).
void run_phase3(const EngineFrame& frame, Phase3Parameters& p);

}  // namespace tg::phase3
