// The control group NML_TSB_WCD of TSB_WCD.
#pragma once

#include <cstdint>
#include <string>

#include "common/control_group.h"

namespace tg::wcd {

struct WcdParameters {
  std::string DESCRIPTION;         // when not blank, it and "_" prefix the result name
  int32_t DATA_KIND = 1;           // 1 simulated series, 2 typhoon and seasonal records
  std::string TC_FILE;             // typhoon records
  std::string EC_FILE;             // seasonal records (kind 2)
  int32_t SIMU_YEAR = 10000;       // years the records cover
  int32_t HEADER_ROW_NUM = 1;      // header lines of each input
  int32_t WS_COLUMN = 13;          // 1-based position of the speed in a record
  int32_t WS_CLASS_NUM = 100;      // classes of fixed width (one more takes the rest)
  float WS_CLASS_WIDTH = 1.0F;     // m/s
  int32_t HEADER_ROW_NUM_TC = -1;  // negative: HEADER_ROW_NUM
  int32_t HEADER_ROW_NUM_EC = -1;
  int32_t WS_COLUMN_TC = -1;  // negative: WS_COLUMN
  int32_t WS_COLUMN_EC = -1;
  std::string OUTPUT_FOLDER;  // existing folder for the result
};

GroupSpec wcd_group_spec(WcdParameters& p);

}  // namespace tg::wcd
