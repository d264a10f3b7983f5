// TSB_Razez2's control group and its run: one site's observed typhoon annual
// maxima as a modified Gumbel table beside the seasonal Gumbel distribution,
// and two points of the seasonal line with the recurrence-period point.
#pragma once

#include <cstdint>
#include <string>

#include "common/control_group.h"
#include "common/engine_frame.h"

namespace tg::razez2 {

struct Razez2Parameters {
  std::string DESCRIPTION;         // not used
  std::string SITENAME;            // when not blank, "<SITENAME>_" prefixes the file names
  std::string YMAX_FILE;           // relative paths resolve in OUTPUT_FOLDER
  std::string OUTPUT_FOLDER;       // existing folder of the results; blank: the work folder
  int32_t RECURRENCE_PERIOD = 50;  // years, at least 2
  std::string SESONALWIND_FILE;    // not used
};

GroupSpec razez2_group_spec(Razez2Parameters& p);

// Checks the control values and the names of every input and result, then
// writes <SITENAME>_ObservationCyclone.csv (when the ymax file has years) and
// <SITENAME>_ExtratropicalCyclone_2point.csv, replacing the earlier results
// together once both are complete.
void run_razez2(const EngineFrame& frame, const Razez2Parameters& p);

// The seasonal Gumbel line at reduced variates -3 and 8 and at the recurrence
// period P: the value line of ExtratropicalCyclone_2point.csv (mean m and
// deviation s in m/s), without its line end.
std::string two_point_values(float m, float s, int32_t P);

}  // namespace tg::razez2
