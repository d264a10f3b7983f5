// The comparison's control groups (NML_GENERAL, NML_TPDFILES,
// NML_TCORESITES) and the flow-solver project's case group (NML_CASEFILE),
// with their defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/control_group.h"
#include "ctpd/control_limits.h"
#include "ctpd/site_spec.h"

namespace tg::ctpd {

// Holds the settings of a comparison run, filled from its control file and, in site mode, from the
// solver project's case file. The general group is read first, because COMPARE_DATA_TYPE decides
// which follows: 1 takes tcore_sites, any other value tpd_files.
struct compare_general {
  float EXTRACT_HEIGHT_REF = 0;
  float EXTRACT_HEIGHT_PRED = 0;
  bool IS_DF_REF = false;
  bool IS_DF_PRED = false;
  // Columns count from 1; one beyond the loaded profile's columns ends the run.
  int32_t COL_Z_AGL = 1;
  int32_t COL_U = 2;
  int32_t COL_V = 3;
  int32_t COL_K = 6;
  std::string EXTRACT_REF_FILE_HEADER = "extract";
  std::string EXTRACT_PRED_FILE_HEADER = "extract";
  std::string PROGRESS_FILE_HEADER = "extract";
  std::string OUTPUT_FILE_HEADER = "extract";
  // Seconds; the peak factor 0.5 ln(60 / 3) is about 1.5.
  int32_t OBSERVATION_TIME = 60;
  int32_t EVALUATION_TIME = 3;
  float I_B = 0.1f;
  int32_t JUDGE_FLAG = 0;
  int32_t COMPARE_DATA_TYPE = 0;
  std::string DESCRIPTION;
  std::string OUTPUT_FOLDER;
  bool IS_PAUSE = true;
};

struct tpd_files {
  int32_t DIR_NUM = 0;
  // Either 1, that file serving every direction, or at least DIR_NUM.
  int32_t DIR_REF_NUM = 0;
  int32_t DIR_PRED_NUM = 0;
  std::vector<std::string> TPD_REF_FILE = std::vector<std::string>(kMaxDirections);
  std::vector<std::string> TPD_PRED_FILE = std::vector<std::string>(kMaxDirections);
};

struct tcore_sites {
  std::string BASIC_FOLDER;
  int32_t N_SITE = 1;
  site_spec REFERENCE_SITE;
  std::vector<site_spec> PREDICTION_SITE = std::vector<site_spec>(kMaxSites);
};

struct case_file {
  std::string PROJECT_NAME;
  std::string BASIC_H_FILE, DETAILED_H_FILE, BASIC_Z0_FILE, DETAILED_Z0_FILE;
  dms CENT_LON{0, 0, 0};
  dms CENT_LAT{0, 0, 0};
  float WE_LENGTH = 0, NS_LENGTH = 0;
  int32_t WD_TYPE = 0;
  int32_t N_WIND_DIRECTION = 16;
  // Slot i, from 0, must lie within 0.01 degrees of 360 / N_WIND_DIRECTION * i: with 16, slot 3 is
  // 67.5.
  std::vector<float> WIND_DIRECTION_ANGLE = std::vector<float>(kMaxDirections + 1, 0.0f);
  float MIN_DXY = 0, MAX_DXY = 0, MIN_DXY_RAD = 0, MESH_HRATIO = 0, MIN_DZ = 0, MESH_VRATIO = 0,
        FLAT_ROUGHNESS = 0;
  std::string XYCONF;
};

// The group reader fills g through the returned spec, so g must outlive it.
GroupSpec general_group_spec(compare_general& g);
GroupSpec tpd_files_group_spec(tpd_files& f);
GroupSpec tcore_sites_group_spec(tcore_sites& s);
GroupSpec case_file_group_spec(case_file& c);

}  // namespace tg::ctpd
