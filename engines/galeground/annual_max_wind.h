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
// and FITTING_YEAR_BEGIN, OZ and Z0 of VGROUND_PARAMETERS.
void annual_max_wind(const std::string& work_folder, const std::string& y2out_path,
                     const std::string& rdsct_path, const std::string& part3_result_path,
                     const GeneralGroup& g, const VgroundParameters& p);

// GaleGround's main program; returns the exit code.
int vground_main(int argc, char** argv);

}  // namespace tg::galeground
