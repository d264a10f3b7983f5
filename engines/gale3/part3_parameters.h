// The PART3_PARAMETERS control group of Gale3 and what every step shares.
#pragma once

#include <cstdint>
#include <string>

#include "common/control_group.h"
#include "common/general.h"

namespace tg::gale3 {

struct Part3Parameters {
  std::string RESULTPATH;  // result folder R, used as given after trimming
  int32_t SIMU_YEAR = 0;
  bool USE_ODM = false;
  bool OPTION_MIXED = false;
  float DS_MIN = 500.0f;
  float DP_MIN = 1.0e-5f;
  float RM_MIN = 1.0e-5f;
  float CC_MIN = 1.0e-5f;
  int32_t DB_PERIOD_BEGIN = 1961;
  int32_t DB_PERIOD_END = 2007;
  bool IS_MAKEFILEX1X2 = false;
  bool IS_ZFILECHECK = false;
  bool IS_EIGENV = false;
  bool IS_MODIFY = false;
};

// The group bound to `p`, as the control-file reader fills it.
GroupSpec part3_group_spec(Part3Parameters& p);

// What the driver hands every step: the folders, the station text and the
// control groups as read.
struct Gale3Run {
  std::string work_folder;  // ends in '/'
  std::string R;    // RESULTPATH trimmed, '\' turned into '/'; names are appended to it directly
  std::string sid;  // station-id text without blanks ("101")
  Part3Parameters p;
  GeneralGroup g;
};

// One spelling per folder name; the lookup is case-insensitive, so files
// written by other editions under another spelling are found as well.
inline constexpr const char* kStep5Folder = "step5/";
inline constexpr const char* kXCkFolder = "X-Ck/";
inline constexpr const char* kZCkFolder = "Z-Ck/";
inline constexpr const char* kStep4Folder = "step4/";
inline constexpr const char* kDirDsFolder = "DirDs/";
inline constexpr const char* kNonOdmFolder = "nonODMonly/";
inline constexpr const char* kLogFolder = "logfile/";
inline constexpr const char* kModifiedFolder = "modified/";

// R + folder, created when missing (error stop 4 on failure); returns the
// existing spelling when one matches without regard to case.
std::string step_folder(const Gale3Run& run, const char* folder);

}  // namespace tg::gale3
