// The worker of GaleGround: the winds of the listed historical typhoons at
// the station, their maxima per typhoon and per year, and per-point tables.
#pragma once

#include <string>

#include "common/general.h"
#include "galeground/vground_parameters.h"

namespace tg::galeground {

// Result folder names under PART3_RESULTPATH, one spelling each.
inline constexpr const char* kAnmaxFolder = "anmaxV/";
inline constexpr const char* kEachTyphoonFolder = "EachTyphoon/";

// All four folders end in '/'. Uses STATION_ID and the GOI_ date of GENERAL
// and FITTING_YEAR_BEGIN, OZ and Z0 of VGROUND_PARAMETERS. The list, the
// station, every track and every wind come first; the result files are
// replaced only when all of them are sound, so a run that stops on its input
// leaves an earlier run's results byte for byte. Stops with code 2 naming
// the control file and the key for a FITTING_YEAR_BEGIN after the list's
// last year and for a site height not above the displacement height; a wind
// that is not finite or too large for its fields is error stop -1 naming the
// track and the point.
void annual_max_wind(const std::string& work_folder, const std::string& y2out_path,
                     const std::string& rdsct_path, const std::string& part3_result_path,
                     const GeneralGroup& g, const VgroundParameters& p, const std::string& control_file);

// GaleGround's main program; returns the exit code.
int vground_main(int argc, char** argv);

}  // namespace tg::galeground
