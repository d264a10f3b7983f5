// The PART5_PARAMETERS control group of Gale5 and the run-wide values the
// driver hands to its steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/control_group.h"
#include "common/general.h"
#include "gale5/site.h"

namespace tg::gale5 {

struct Part5Parameters {
  std::string PART3_RESULTPATH;  // blank: work folder + "Output_Part3/"
  int32_t SIMU_YEAR = 0;
  int32_t INPUT_FILE_TYPE = 1;   // 1 drc-af (modified), 2 dprma (modified), 3 dprma (nonODMonly)
  int32_t TIMEHIS_RUN_FLAG = 0;  // 1: rebuild the time-history file
  float DSMAX = 500.0f;          // km around the station within which tracks are followed
  int32_t N_SITE = 0;            // sites used, 0..kMaxSites
  std::vector<SITE> SITE_LIST = std::vector<SITE>(kMaxSites);  // key SITE, elements 1..1000
  bool IS_CALUG_P13 = false;
  std::string log_file = "Gale5.log";  // anomaly log in the work folder; not a key
};

// The group bound to `p`, as the control-file reader fills it.
GroupSpec part5_group_spec(Part5Parameters& p);

// N_SITE outside 0..kMaxSites or a negative SIMU_YEAR: error stop 2 naming
// the control file. The engine holds 1000 site records and sizes its tables
// from SIMU_YEAR, so neither may be taken as it stands.
void check_part5_bounds(const Part5Parameters& p, const std::string& control_file);

// What the driver hands every step.
struct Gale5Run {
  std::string work_folder;  // ends in '/'
  std::string R;    // PART3_RESULTPATH, trimmed, '\' turned into '/'; names are appended to it
  std::string sid;  // station-id text without blanks ("101")
  std::string control_file;  // for messages about its values
  Part5Parameters p;         // the control groups as read
  GeneralGroup g;
};

// Gale5's main program; returns the exit code.
int gale5_main(int argc, char** argv);

// One spelling per folder and file name; lookups ignore case, so the files of
// other editions are found under another spelling as well.
inline constexpr const char* kModifiedFolder = "modified/";
inline constexpr const char* kNonOdmFolder = "nonODMonly/";
inline constexpr const char* kDefaultResultFolder = "Output_Part3/";
inline constexpr const char* kControlFileName = "Gale5.tvi";
inline constexpr const char* kSgLogName = "Sg_log.txt";
inline constexpr const char* kTyidFileName = "fort.321";

}  // namespace tg::gale5
